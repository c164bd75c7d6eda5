/*
 * Builds the fixed-width text of the CrimsonLogic submission files. Free helpers fit, pad and
 * format single values. Segment collects a tag and its fields into one string; Content upper-cases
 * it and Line cuts it into 255-byte lines ending in CR LF. HeaderSegments assembles the opening
 * segments of each message kind from HeaderInput and logs the company checks, and ClosingSegment
 * gives the last one. The identification helpers choose an employee's ID type and number by one
 * fixed precedence: an NRIC in NEW_IC, then the income tax number, the employment pass and the
 * passport.
 */
#include "submission/crimson/segments.h"

#include "submission/employee_rules.h"
#include "submission/field_coding.h"

namespace ye::submission::crimson {

namespace {

// Only space characters are cut, not tabs or other whitespace. An empty or all-blank value ends
// with first one past last, so mid gets length 0 and returns an empty string.
QString Trimmed(const QString& s) {
    int first = 0;
    int last = static_cast<int>(s.size()) - 1;
    while (first <= last && s[first] == QLatin1Char(' ')) ++first;
    while (last >= first && s[last] == QLatin1Char(' ')) --last;
    return s.mid(first, last - first + 1);
}

// Counts the characters after the first full stop: "0.00" gives 2 and "0" gives 0.
int MaskDecimals(const std::string& mask) {
    const auto dot = mask.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
}

// Without trimNric a leading blank hides the letter, so " S1234567A" does not count as an NRIC.
bool IsNric(const QString& newIc, bool trimNric) {
    const QString v = trimNric ? Trimmed(newIc) : newIc;
    return v.startsWith(QLatin1Char('S')) || v.startsWith(QLatin1Char('T'));
}

// A value made only of blanks counts as empty, so such a number is passed over in the ID
// precedence.
bool Filled(const QString& s) {
    return !Trimmed(s).isEmpty();
}

}  // namespace

// A negative width acts as 0 and gives an empty string. The cut counts bytes of the converted
// std::string, not QString characters. FitText("AB", 4, '0') gives "AB00".
std::string FitText(const QString& value, int width, char pad) {
    std::string s = FileText(value);
    const auto w = static_cast<size_t>(std::max(width, 0));
    if (s.size() >= w) return s.substr(0, w);
    return s + std::string(w - s.size(), pad);
}

// Only short values are padded on the left; a long value still keeps its first width bytes, not
// its last. FitTextRight("7", 3, '0') gives "007".
std::string FitTextRight(const QString& value, int width, char pad) {
    std::string s = FileText(value);
    const auto w = static_cast<size_t>(std::max(width, 0));
    if (s.size() >= w) return s.substr(0, w);
    return std::string(w - s.size(), pad) + s;
}

std::string Blanks(int width) {
    return std::string(static_cast<size_t>(std::max(width, 0)), ' ');
}

std::string DateOrBlanks(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toStdString() : Blanks(8);
}

// No sign character is written, and the decimals are capped at 4 whatever the mask says. If the
// formatted text does not end in a digit, a negative value is left without its overpunch.
std::string OverpunchAmount(const std::string& mask, Money x) {
    const Money magnitude = x.IsNegative() ? -x : x;
    std::string text = magnitude.Text(std::min(MaskDecimals(mask), 4)).toStdString();
    if (x.IsNegative() && !text.empty() && text.back() >= '0' && text.back() <= '9')
        text.back() = Overpunch(text.back() - '0');
    return text;
}

QString WholeDollarsText(Money x) {
    return x.TruncDollars().Text(0);
}

// The tag takes the whole tagWidth. For example, "UNB" fitted to 156 makes the data begin at byte
// 157 of the segment.
Segment::Segment(const char* tag, int tagWidth) {
    text_ = FitText(QString::fromLatin1(tag), tagWidth);
}

Segment& Segment::Code(const char* text) {
    text_ += text;
    return *this;
}

Segment& Segment::Fit(const QString& value, int width, char pad) {
    text_ += FitText(value, width, pad);
    return *this;
}

Segment& Segment::FitRight(const QString& value, int width, char pad) {
    text_ += FitTextRight(value, width, pad);
    return *this;
}

Segment& Segment::Text(const QString& value) {
    text_ += FileText(value);
    return *this;
}

Segment& Segment::Space(int width) {
    text_ += Blanks(width);
    return *this;
}

Segment& Segment::Date(const QDate& date) {
    text_ += DateOrBlanks(date);
    return *this;
}

Segment& Segment::Raw(const std::string& text) {
    text_ += text;
    return *this;
}

// Every lowercase ASCII letter is upper-cased, in data as well as in codes. Bytes of 0x80 and
// above pass unchanged.
std::string Segment::Content() const {
    std::string out = text_;
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        // Codes and qualifiers never hold control characters; data went through FitText.
        else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = ' ';
    }
    return out;
}

// Content of 300 bytes gives (300 + 254) / 255 = 2 lines: 255 bytes, then 45 bytes padded with 210
// blanks, 514 bytes with both CR LF pairs. Empty content still gives one line of 255 blanks
// because of the max with 1. The min keeps the substr start inside the string.
std::string Segment::Line() const {
    const std::string content = Content();
    const auto width = static_cast<size_t>(CrimsonLineLength);
    const size_t lines = std::max<size_t>(1, (content.size() + width - 1) / width);
    std::string out;
    out.reserve(lines * (width + 2));
    for (size_t i = 0; i < lines; ++i) {
        const std::string piece = content.substr(std::min(i * width, content.size()), width);
        out += piece;
        out.append(width - piece.size(), ' ');
        out += "\r\n";
    }
    return out;
}

std::string RegistrationNoText(const QString& coReg) {
    return FitText(PayerRegistrationNumber(coReg), 12);
}

std::vector<Segment> HeaderSegments(MessageKind kind, const HeaderInput& in, MessageLog& log) {
    // IR8A and its supplement share one layout. The other kinds differ in identifier, message name
    // and several RFF codes, including whether a trailing blank follows.
    const bool ir8aLike = kind == MessageKind::Ir8a || kind == MessageKind::Ir8aSupplement;
    const bool app8b = kind == MessageKind::Appendix8b;
    const char* identifier = "IR8A";
    const char* message = "IREERN";
    switch (kind) {
    case MessageKind::Ir8a:
    case MessageKind::Ir8aSupplement:
        break;
    case MessageKind::Ir8s:
        identifier = "IR8S";
        message = "IRCPPF";
        break;
    case MessageKind::Appendix8a:
        identifier = "IRA8A";
        message = "IRVBIK";
        break;
    case MessageKind::Appendix8b:
        identifier = "IRA8B";
        message = "IRESOP";
        break;
    }
    const PayerParticulars& p = in.Payer;
    // Only exactly "O" marks an original; any other text, such as "o" or a blank, is written as an
    // amendment.
    const bool original = in.BatchIndicator == QLatin1String("O");

    std::vector<Segment> out;
    // The UNB tag is padded to 156 columns, so the identifier sits right after them.
    out.push_back(Segment("UNB", 156).Fit(QString::fromLatin1(identifier), 6));
    out.push_back(Segment("UNH", 19).Fit(QString::fromLatin1(message), 6).Code("011"));
    out.push_back(Segment("BGM").Code("938"));
    out.push_back(Segment("RFF").Code(ir8aLike ? "AWJ0 " : app8b ? "AWH0 " : "AWJ0"));
    if (ir8aLike)
        out.push_back(Segment("RFF").Code("AWK").Text(p.CompanyType).Code(" "));
    else
        out.push_back(Segment("RFF").Code(app8b ? "AWI" : "AWK").Text(p.CompanyType));
    if (ir8aLike) out.push_back(Segment("RFF").Code("AWL08"));
    if (app8b) out.push_back(Segment("RFF").Code("AWJ13"));
    const QString payerId = p.PayerIdType;
    if (ir8aLike)
        out.push_back(Segment("RFF").Code("AWM").Text(payerId).Code(" "));
    else if (app8b)
        out.push_back(payerId.isEmpty() ? Segment("RFF").Code("AWK0 ")
                                        : Segment("RFF").Code("AWK").Text(payerId).Code(" "));
    else
        out.push_back(payerId.isEmpty() ? Segment("RFF").Code("AWM0")
                                        : Segment("RFF").Code("AWM").Text(payerId));
    if (app8b)
        out.push_back(Segment("RFF").Code(original ? "AWLO" : "AWLA"));
    else
        out.push_back(Segment("RFF").Code(original ? "AWZO " : "AWZA "));

    QString year = in.YearText;
    // The supplement reports the year before the run's year: "2014" gives "2013".
    if (kind == MessageKind::Ir8aSupplement) year = QString::number(in.YearText.toInt() - 1);
    out.push_back(Segment("DTM").Code("441").Fit(year, 4).Space(4).Code("602"));
    out.push_back(Segment("DTM").Code("416").Date(in.Today).Code("102"));
    if (app8b) out.push_back(Segment("DTM").Code("417").Date(in.ErisDate).Code("102"));

    // Appendix 8A is the only kind that skips the company check. The company type and payer ID
    // type lists are checked for plain IR8A only, not for its supplement.
    if (kind != MessageKind::Appendix8a && !in.CompanyFound)
        log.LogSubmissionError(QStringLiteral("Company not found !"));
    if (kind == MessageKind::Ir8a) {
        static const QStringList companyTypes{"1", "4", "5", "6", "9"};
        static const QStringList payerIdTypes{"7", "8", "U", "A", "I", "C", "M", "G"};
        if (!companyTypes.contains(p.CompanyType))
            log.LogSubmissionError(QStringLiteral(
                "Invalid Payer Company Type!. Please select Company Type in Parameter Setup"));
        if (!payerIdTypes.contains(p.PayerIdType))
            log.LogSubmissionError(QStringLiteral(
                "Invalid Payer ID Type!. Please select Payer ID Type in Parameter Setup"));
    }
    // With the 5-byte tag this segment holds 5 + 3 + 12 + 239 + 60 + 10 + 50 + 30 = 409 bytes, so
    // Line writes it over two lines.
    out.push_back(Segment("NAD")
                      .Code("SE ")
                      .Raw(RegistrationNoText(in.CoReg))
                      .Space(239)
                      .Fit(p.CompanyName, 60)
                      .Space(10)
                      .Fit(p.Email, 50)
                      .Space(30));
    out.push_back(Segment("COM").Fit(p.Telephone, 20));
    return out;
}

Segment ClosingSegment() {
    return Segment("RES").Code("ZZ");
}

// The order of tests must stay the same as in IdNumberText, so that the type code and the number
// describe the same document.
QString IdTypeCode(const SubmissionEmployee& e, bool trimNric, MessageLog& log) {
    if (IsNric(e.NewIc, trimNric)) return QStringLiteral("1");
    if (Filled(e.IncomeTaxAcNo)) return QStringLiteral("2");
    if (Filled(e.EmpPassAcNo)) return QStringLiteral("4");
    if (Filled(e.PassportNo)) return QStringLiteral("6");
    log.LogSubmissionError(QStringLiteral("NRIC, FIN/Income Tax No, Employment Pass & Passport "
                                          "Number is empty. Employee ID: ") +
                           e.EmpNo);
    return {};
}

// When no earlier number is filled, the passport is used even if it is empty; PassportText then
// logs it.
QString IdNumberText(const SubmissionEmployee& e, bool trimNric, MessageLog& log) {
    if (IsNric(e.NewIc, trimNric))
        return PayeeIdText(trimNric ? Trimmed(e.NewIc) : e.NewIc, e.EmpNo, log);
    if (Filled(e.IncomeTaxAcNo)) return PayeeIdText(e.IncomeTaxAcNo, e.EmpNo, log);
    if (Filled(e.EmpPassAcNo)) return PayeeIdText(e.EmpPassAcNo, e.EmpNo, log);
    return PassportText(e.PassportNo, e.EmpNo, log);
}

// Numbers starting "8/0" are returned whole, neither cut nor checked. "S1234.567/A" is cut to
// "S1234.567/", loses "." and "/" to become "S1234567", and is logged because it has 8 characters.
QString PayeeIdText(const QString& id, const QString& empNo, MessageLog& log) {
    if (id.startsWith(QLatin1String("8/0"))) return id;
    QString result = id.left(10);
    result.remove(QLatin1Char('.'));
    result.remove(QLatin1Char('/'));
    if (result.size() != 9)
        log.LogSubmissionError(QStringLiteral("Employee # ") + empNo +
                               QStringLiteral(" Invalid payee ID : ") + result);
    return result;
}

QString PassportText(const QString& passport, const QString& empNo, MessageLog& log) {
    if (passport.isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee ") + empNo +
                               QStringLiteral(" passport cannot be blank !"));
    return passport;
}

QString NationalityCode(const SubmissionEmployee& e) {
    return e.NationalityFound ? e.NationalityIrasCode : QStringLiteral("999");
}

// Control characters become blanks before wrapping, so a stored line break acts as a space.
// Wrapped lines after the third are dropped, and missing lines stay empty.
std::array<QString, 3> WrappedAddress(const QString& text) {
    QString clean = text;
    for (QChar& ch : clean)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = QLatin1Char(' ');
    std::array<QString, 3> out;
    const auto lines = WrapText(clean, 29);
    for (size_t i = 0; i < out.size() && i < lines.size(); ++i) out[i] = lines[i];
    return out;
}

}  // namespace ye::submission::crimson
