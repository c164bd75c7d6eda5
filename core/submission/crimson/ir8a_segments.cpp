/*
 * Builds the segment groups of the IR8A file and its supplement file, and writes both files.
 * WriteCrimsonIr8a and WriteCrimsonIr8aSupplement share WriteIr8aLike, which checks the employee
 * count, writes the header and then calls a per-employee functor. That functor returns Ir8aGroup
 * or Ir8aSupplementGroup, or an empty vector to skip the employee. Each group function adds its
 * whole-dollar amounts to the shared Ir8aSegmentTotals and increments its Count, which also
 * numbers the next group. Ir8aTrailer turns those totals into the trailer before the closing
 * segment. Data problems are logged to the MessageLog, and the segments are still produced.
 */
#include "submission/crimson/ir8a_segments.h"

#include "submission/employee_rules.h"
#include "submission/text/text_records.h"
#include "util/date.h"

namespace ye::submission::crimson {

using ir8a::Col;

namespace {

// Strips only ASCII spaces from both ends, not tabs or other whitespace. For "  AB " the loops
// stop at first=2 and last=3, giving mid(2, 2) = "AB". An all-space string leaves first one past
// last, so mid gets a length of 0 and returns an empty string. An empty string gives last=-1 and
// also returns empty.
QString Trimmed(const QString& s) {
    int first = 0;
    int last = static_cast<int>(s.size()) - 1;
    while (first <= last && s[first] == QLatin1Char(' ')) ++first;
    while (last >= first && s[last] == QLatin1Char(' ')) --last;
    return s.mid(first, last - first + 1);
}

// A money segment whose amount text is fitted into width characters, 13 unless a caller asks
// otherwise.
Segment Moa(const char* qualifier, const QString& amount, int width = 13) {
    return Segment("MOA").Code(qualifier).Fit(amount, width);
}

// date8 goes in unchanged, so callers must pass exactly eight characters, either a date from
// DateOrBlanks or YearDay, or Blanks(8).
Segment Dtm(const char* qualifier, const std::string& date8) {
    return Segment("DTM").Code(qualifier).Raw(date8);
}

bool InYear(const QDate& d, int year) {
    return InIncomeYear(d, year);
}

// Plain concatenation, so YearDay(2014, "0101") is "20140101". monthDay must already be four
// characters.
std::string YearDay(int year, const char* monthDay) {
    return std::to_string(year) + monthDay;
}

// "YYYYMM" + the days of that month; nullopt when the text is not a period.
std::optional<std::string> PeriodLastDay(const QString& period) {
    // Trimming lets "201402 " with trailing spaces still count as a period. Other whitespace makes
    // the size check fail.
    const QString p = Trimmed(period);
    if (p.size() != 6) return std::nullopt;
    for (QChar ch : p)
        if (!ch.isDigit()) return std::nullopt;
    // After the digit check, only months 01–12 pass. So "201413" gives nullopt, as does "2014-2",
    // which fails on its non-digit.
    const int month = p.right(2).toInt();
    if (month < 1 || month > 12) return std::nullopt;
    // Appends the day count from MonthDays for that year and month. For "201402" this is
    // "20140228" when February has 28 days. Every count is at least 28, so the result is always
    // eight characters.
    return (p + QString::number(MonthDays(p.left(4).toInt(), month))).toStdString();
}

// The occupation of the NAD PE segment: the CODE description, "NONE" without a CODE row.
QString Occupation(const CrimsonEmployee& e) {
    return e.OccupationFound ? e.Employee.OccupationDescription : QStringLiteral("NONE");
}

// The NAD PE segment of the IR8A and supplement groups (595 characters).
Segment PersonSegment(const CrimsonEmployee& row, const QString& occupation,
                      const QString& idNumber, bool checkPostalCode, MessageLog& log) {
    // Both address lines and validation depend on two facts taken from the employee. One is
    // foreign status, where IsEaOld is "F" after trimming. The other is whether all three address
    // fields together are blank.
    const SubmissionEmployee& e = row.Employee;
    CheckCarriedTexts(e, log);
    const bool foreign = Trimmed(e.IsEaOld) == QLatin1String("F");
    const bool blank = Trimmed(e.Addr1 + e.Addr2 + e.Addr3).isEmpty();
    std::array<QString, 3> lines;
    // The three trimmed address fields are joined with commas, and WrappedAddress splits the
    // result into three lines. With a blank address, all three lines stay empty, and Fit still
    // pads them to 30.
    if (!blank)
        lines = WrappedAddress(Trimmed(e.Addr1) + "," + Trimmed(e.Addr2) + "," + Trimmed(e.Addr3));
    // The Ir8aSupplementGroup caller passes checkPostalCode=false, so only the main IR8A group
    // reports a missing local postal code. Foreign employees and employees without an address are
    // never checked.
    if (checkPostalCode && !blank && !foreign && Trimmed(e.PostalCode).isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee ") + e.EmpNo +
                               QStringLiteral(" Postal code cannot be blank!"));
    // For foreign employees, a missing nationality row and a nationality with an empty IRAS code
    // are reported separately. The segment is built either way.
    if (foreign) {
        if (!e.NationalityFound)
            log.LogSubmissionError(QStringLiteral("Employee No ") + e.EmpNo +
                                   QStringLiteral("  Invalid Country Code!"));
        else if (e.NationalityIrasCode.isEmpty())
            log.LogSubmissionError(QStringLiteral("Employee # ") + e.EmpNo +
                                   QStringLiteral(" blank IRAS Country ID : ") + e.NationalCode);
    }
    Segment s("NAD");
    // The record is fixed-width. Each Fit and Space contributes a set number of characters, so
    // changing one width moves every later field.
    s.Code("PE ").Fit(idNumber, 12).Space(29).Fit(occupation, 30).Space(40);
    s.Fit(lines[0], 30).Space(5).Fit(lines[1], 30).Space(5).Fit(lines[2], 30).Space(5);
    s.Fit(e.Name, 80);
    // Blank filler fields between the name and the postal code, kept as one list of widths so the
    // total length is easy to check.
    for (int width : {98, 10, 25, 32, 38, 3, 32, 5, 39}) s.Space(width);
    // The postal code is written, padded with '0', only for a local employee with an address. The
    // last three characters hold the nationality code only for a foreign employee. Each branch
    // keeps the record length constant.
    if (!foreign && !blank)
        s.Fit(e.PostalCode, 6, '0');
    else
        s.Space(6);
    if (foreign)
        s.Fit(e.NationalityIrasCode, 3);
    else
        s.Space(3);
    return s;
}

// RFF AWO: the nationality's IRAS code; an empty one is logged.
Segment NationalitySegment(const SubmissionEmployee& e, MessageLog& log) {
    // The code comes from NationalityCode. An empty code is logged, and the RFF AWO segment still
    // carries it fitted to three characters.
    const QString code = NationalityCode(e);
    if (code.isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee # ") + e.EmpNo +
                               QStringLiteral(" blank IRAS national_code ID : ") + e.NationalCode);
    return Segment("RFF").Code("AWO").Fit(code, 3);
}

Segment SexSegment(const SubmissionEmployee& e, MessageLog& log) {
    // A blank sex is logged. The field is then fitted from the untrimmed value, so spaces pass
    // through.
    if (Trimmed(e.Sex).isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee No ") + e.EmpNo +
                               QStringLiteral(" Sex cannot be blank !"));
    // The one-character field is followed by two literal blanks. This fills the same
    // three-character slot that the Fit(…, 3) segments fill.
    return Segment("RFF").Code("AWP").Fit(e.Sex, 1).Code("  ");
}

Segment AddressTypeSegment(const SubmissionEmployee& e) {
    // Follows the same foreign/blank rules as PersonSegment. "F" takes precedence even when an
    // address exists, "C" marks a non-blank address, and "N" covers everything else.
    QString type = QStringLiteral("N");
    if (Trimmed(e.IsEaOld) == QLatin1String("F"))
        type = QStringLiteral("F");
    else if (!Trimmed(e.Addr1 + e.Addr2 + e.Addr3).isEmpty())
        type = QStringLiteral("C");
    return Segment("RFF").Code("AWB").Fit(type, 1).Code("  ");
}

Segment DobSegment(const SubmissionEmployee& e, MessageLog& log) {
    // An invalid DOB is logged, and DTM 329 is still written with whatever DateOrBlanks produces
    // for it.
    if (!e.Dob.isValid())
        log.LogSubmissionError(QStringLiteral("Employee ") + e.EmpNo +
                               QStringLiteral(" DOB cannot be blank!"));
    return Dtm("329", DateOrBlanks(e.Dob));
}

bool LongService(const SubmissionEmployee& e, int incomeYear) {
    // True only when the effective hire date falls before 1969-01-01 and the termination date
    // falls inside the income year. An employee still working at year end is never flagged.
    const QDate hired = EffectiveHireDate(e.LinkedHireDate, e.HiredDate);
    return DateBefore(hired, QDate(1969, 1, 1)) && InYear(e.TerminationDate, incomeYear);
}

Segment FundNameSegment(const CrimsonInput& in, Money cpf) {
    Segment s("FTX");
    s.Code("AEW").Space(26);
    // Both callers pass the raw CPF column, not the truncated one. The fund name therefore appears
    // whenever any CPF amount exists. DesignatedFundName overrides the default name only when it
    // is non-empty.
    if (cpf.IsZero())
        s.Space(60);
    else
        s.Fit(in.DesignatedFundName.isEmpty() ? QStringLiteral("CENTRAL PROVIDENT FUND")
                                              : in.DesignatedFundName,
              60);
    return s;
}

}  // namespace

std::vector<Segment> Ir8aGroup(const CrimsonInput& in, const CrimsonEmployee& row, int n,
                               MessageLog& log, Ir8aSegmentTotals& totals) {
    const SubmissionEmployee& e = row.Employee;
    // The record is copied out of the optional. WriteCrimsonIr8a only calls this function when
    // Main is set, so the default record is just a fallback.
    const ir8a::Ir8arRecord ir = row.Main ? *row.Main : ir8a::Ir8arRecord();
    const Appendix8aMain& a = row.Appendix;
    const QString emp = e.EmpNo;
    const int year = in.IncomeYear;
    // amount returns raw column values, which are used for the yes/no flags and the checks. The
    // separate t lambda truncates the values that are written and totalled.
    auto amount = [&](Col c) { return ir.Get(c); };
    // Flag values are three characters wide, a letter and two blanks, to fill the RFF value slot.
    auto yesNo = [](bool y) { return y ? "Y  " : "N  "; };

    std::vector<Segment> out;
    // Reserves room for exactly the 58 segments pushed below. In order these are LIN, 16 RFF, NAD,
    // 27 MOA, 11 DTM and 2 FTX.
    out.reserve(58);
    out.push_back(Segment("LIN").Fit(QString::number(n), 4));
    out.push_back(Segment("RFF").Code("AWJ1  "));
    const QString idType = IdTypeCode(e, true, log);
    // A type "2" ID needs an income-tax number starting with F or G. A type "4" ID needs a blank
    // second character in the pass number. A mismatch is only logged, and the type code is still
    // written.
    if (idType == QLatin1String("2") && !e.IncomeTaxAcNo.startsWith(QLatin1Char('F')) &&
        !e.IncomeTaxAcNo.startsWith(QLatin1Char('G')))
        log.LogSubmissionError(QStringLiteral("Invalid Fin Number# Employee ID: ") + emp);
    if (idType == QLatin1String("4") && e.EmpPassAcNo.mid(1, 1) != QLatin1String(" "))
        log.LogSubmissionError(QStringLiteral("Invalid WP Number# Employee ID: ") + emp);
    out.push_back(Segment("RFF").Code("AWM").Fit(idType, 3));
    out.push_back(NationalitySegment(e, log));
    out.push_back(SexSegment(e, log));
    out.push_back(Segment("RFF").Code("AWQ").Code(yesNo(!amount(Col::VALUEINKIND).IsZero())));
    // An empty S45 value is written as "N". Any other value contributes its first character.
    out.push_back(a.S45.isEmpty() ? Segment("RFF").Code("AWRN  ")
                                  : Segment("RFF").Code("AWR").Fit(a.S45, 1).Code("  "));
    QString taxBorne;
    // A non-empty appendix value keeps only F, P or H, and anything else becomes N. An empty one
    // falls back to the year setting, where "T" maps to F. For example, an appendix value of "X"
    // gives N, and an empty value with a year setting of "T" gives F.
    if (!a.IncomeTax.isEmpty())
        taxBorne = (a.IncomeTax == "F" || a.IncomeTax == "P" || a.IncomeTax == "H")
                       ? a.IncomeTax
                       : QStringLiteral("N");
    else
        taxBorne =
            in.Year.IncomeTax == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("N");
    out.push_back(Segment("RFF").Code("AWS").Fit(taxBorne, 3));
    // GRATUITY2 is left out of this flag on purpose. It is reported separately as compensation in
    // AWU, AWD and MOA 373.
    const bool gratuity = !amount(Col::GRATUITY1).IsZero() || !amount(Col::GRATUITY3).IsZero() ||
                          !amount(Col::GRATUITY5).IsZero() || !amount(Col::GRATUITY4).IsZero();
    out.push_back(Segment("RFF").Code("AWT").Fit(gratuity ? "Y" : "N", 3));
    // The raw compensation amount drives the AWU flag, the AWD choice and MOA 373. Only a positive
    // amount is written in MOA 373, so a negative one appears there as "0".
    const Money compensation = amount(Col::GRATUITY2);
    out.push_back(Segment("RFF").Code("AWU").Code(yesNo(!compensation.IsZero())));
    out.push_back(Segment("RFF").Code(LongService(e, year) ? "AWVY  " : "AWVN  "));
    // Needs pay rows for the year and at least one of three things: a variance, a payment in lieu,
    // or a full refund. Without pay history the flag is always N.
    const bool ir8s =
        row.InPayHistory && (!amount(Col::VARIANCE).IsZero() ||
                             !amount(Col::PAYMENT_IN_LIEU).IsZero() || row.FullRefund);
    out.push_back(Segment("RFF").Code("AWW").Code(yesNo(ir8s)));
    const Money commission = amount(Col::COMMISSIONAMT);
    // With no commission, the value slot is three blanks. Otherwise it takes the first character
    // of the year's commission payment setting.
    out.push_back(commission.IsZero()
                      ? Segment("RFF").Code("AWX   ")
                      : Segment("RFF").Code("AWX").Fit(in.Year.CommPayment, 1).Code("  "));
    out.push_back(AddressTypeSegment(e));
    out.push_back(Segment("RFF").Code("AWC").Fit(a.ExemptInd.isEmpty() ? "N" : a.ExemptInd, 3));
    // There are three cases. No compensation gives a blank, compensation without a retrenchment
    // answer gives "N", and otherwise the first character of that answer is used.
    if (compensation.IsZero())
        out.push_back(Segment("RFF").Code("AWD   "));
    else if (Trimmed(a.RetrenchApproved).isEmpty())
        out.push_back(Segment("RFF").Code("AWDN  "));
    else
        out.push_back(Segment("RFF").Code("AWD").Fit(a.RetrenchApproved, 1).Code("  "));
    out.push_back(Segment("RFF").Code("AWE").Fit(BankLetter(e.BankId), 1).Code("  "));

    const QString occupation = Occupation(row);
    const QString idNumber = IdNumberText(e, true, log);
    // For ID type "6", the occupation must contain one of the listed words. The match is
    // case-insensitive through toUpper and works on substrings, so "SHIP DIRECTOR" passes. The
    // "NONE" placeholder always fails and is logged.
    if (idType == QLatin1String("6")) {
        const QString upper = occupation.toUpper();
        bool allowed = false;
        for (const char* word : {"DIRECTOR", "SEAMAN", "SEAMEN", "SEAFARER"})
            allowed = allowed || upper.contains(QLatin1String(word));
        if (!allowed)
            log.LogSubmissionError(
                QStringLiteral("Employee # ") + emp +
                QStringLiteral(" The occupation is not \"DIRECTOR/SEAMAN/SEAMEN/SEAFARER\" "));
    }
    // checkPostalCode is true only here, so the main IR8A group is the only place a missing postal
    // code is reported.
    out.push_back(PersonSegment(row, occupation, idNumber, true, log));

    auto t = [&](Col c) { return amount(c).TruncDollars(); };
    // Each written amount is truncated before it is summed. Gross is the sum of these truncated
    // parts, so it always equals the four written MOA amounts. It does not come from truncating
    // the sum of the raw values.
    const Money salary = t(Col::GROSSWAGE), bonus = t(Col::BONUS), others = t(Col::TOTAL),
                directorFee = t(Col::DIRECTORFEE);
    const Money gross = salary + bonus + others + directorFee;
    const Money donation = t(Col::FUNDAMT), cpf = t(Col::CPFEE), mbf = t(Col::MOSQ);
    const Money insurance = a.LifeInsurance.TruncDollars(), exempt = a.ExemptIncome.TruncDollars(),
                borneEr = a.IncBorneEr.TruncDollars(), borneEe = a.IncBorneEe.TruncDollars();
    // The director-fee check uses the raw amount. A fee below one dollar still requires the
    // approval date here, although DTM 162 further down tests the truncated fee.
    if (!amount(Col::DIRECTORFEE).IsZero() && !in.Year.DirectorApproval.isValid())
        log.LogSubmissionError(QStringLiteral("Director Fee is not zero, Director approval date "
                                              "cannot be blank !  Empcode : ") +
                               emp);
    auto w = [](Money m) { return WholeDollarsText(m); };
    out.push_back(Moa("128", w(gross)));
    out.push_back(Moa("367", w(donation)));
    out.push_back(Moa("368", w(cpf)));
    out.push_back(Moa("67 ", w(insurance)));
    out.push_back(Moa("776", w(salary)));
    out.push_back(Moa("369", w(bonus)));
    out.push_back(Moa("340", w(directorFee)));
    out.push_back(Moa("275", w(others)));
    out.push_back(Moa("265", w(t(Col::COMMISSIONAMT))));
    out.push_back(Moa("341", w(t(Col::PENSIONAMT))));
    out.push_back(Moa("342", w(t(Col::TRANSAMT))));
    out.push_back(Moa("343", w(t(Col::ENTERAMT))));
    out.push_back(Moa("344", w(t(Col::OTHERAMT))));
    out.push_back(Moa("345", w(t(Col::GRATUITYAMT))));
    out.push_back(Moa("346", w(a.Accrued1)));
    out.push_back(Moa("347", w(a.Accrued2)));
    out.push_back(Moa("348", w(a.FundPaidEmployer)));
    out.push_back(Moa("349", w(t(Col::VARIANCE))));
    out.push_back(Moa("350", w(t(Col::PROFIT))));
    out.push_back(Moa("351", w(t(Col::VALUEINKIND))));
    out.push_back(Moa("352", w(a.OverseaContEe)));
    out.push_back(Moa("366", w(mbf)));
    out.push_back(Moa("370", w(exempt)));
    out.push_back(Moa("371", w(borneEr)));
    out.push_back(Moa("372", w(borneEe)));
    // Writes the compensation amount only when it is positive, and "0" otherwise.
    out.push_back(Moa("373", compensation > Money() ? w(compensation) : QStringLiteral("0")));
    out.push_back(Moa("374", w(t(Col::PROFIT_BEFORE_2003))));

    // Hire and termination dates are worked out once and used for DTM 155–158. For example, with
    // year 2014, a hire on 2010-05-03 and a termination on 2014-06-30, 155 and 157 fall back
    // differently: 155 is "20140101" because the hire lies outside the year, while 157 is the real
    // hire date. 156 and 158 both carry 2014-06-30.
    const QDate hired = EffectiveHireDate(e.LinkedHireDate, e.HiredDate);
    const bool leftInYear = InYear(e.TerminationDate, year);
    out.push_back(DobSegment(e, log));
    out.push_back(Dtm("155", InYear(hired, year) ? DateOrBlanks(hired) : YearDay(year, "0101")));
    // Someone still employed at year end gets the year's last day in DTM 156 and blanks in DTM
    // 158.
    out.push_back(Dtm("156", leftInYear ? DateOrBlanks(e.TerminationDate) : YearDay(year, "1231")));
    out.push_back(Dtm("157", DateOrBlanks(hired)));
    out.push_back(Dtm("158", leftInYear ? DateOrBlanks(e.TerminationDate) : Blanks(8)));
    if (commission.IsZero()) {
        out.push_back(Dtm("159", Blanks(8)));
        out.push_back(Dtm("160", Blanks(8)));
    } else {
        // The start of the commission period is not validated. Its text plus "01" is fitted to
        // eight characters. Only the end period goes through PeriodLastDay, and an invalid end
        // period is logged and written as blanks.
        out.push_back(Dtm("159", FitText(in.Year.CommPeriod1 + "01", 8)));
        const auto last = PeriodLastDay(in.Year.CommPeriod2);
        if (!last)
            log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                                   QStringLiteral(" Invalid period of gross commission to : \"") +
                                   in.Year.CommPeriod2 + QStringLiteral("\" in Parameter Setup!"));
        out.push_back(Dtm("160", last ? *last : Blanks(8)));
    }
    out.push_back(Dtm("161", Blanks(8)));
    // The approval date is written only when it is valid and the truncated director fee is
    // non-zero.
    out.push_back(Dtm("162", in.Year.DirectorApproval.isValid() && !directorFee.IsZero()
                                 ? DateOrBlanks(in.Year.DirectorApproval)
                                 : Blanks(8)));
    // The retrenchment approval date appears only when the answer is "Y", in either case.
    out.push_back(Dtm("163", a.RetrenchApproved.toUpper() == QLatin1String("Y")
                                 ? DateOrBlanks(a.RetrenchApprDate)
                                 : Blanks(8)));
    out.push_back(Dtm("164", Blanks(8)));
    // Writes the fund description only when either accrued amount is non-zero. The blank branch
    // writes 26+60 spaces, so the segment keeps the same width.
    if (!a.Accrued1.IsZero() || !a.Accrued2.IsZero())
        out.push_back(Segment("FTX").Code("AEV").Space(26).Fit(row.FundDesc, 60));
    else
        out.push_back(Segment("FTX").Code("AEV").Space(86));
    out.push_back(FundNameSegment(in, amount(Col::CPFEE)));

    // Count is incremented here. WriteIr8aLike reads it to number the next group and as the
    // trailer count. Only the twelve trailer sums are kept, so amounts such as commission or
    // pension are written but not totalled.
    ++totals.Count;
    totals.Amount += gross;
    totals.Salary += salary;
    totals.Bonus += bonus;
    totals.DirectorFee += directorFee;
    totals.Others += others;
    totals.Donation += donation;
    totals.Cpf += cpf;
    totals.Insurance += insurance;
    totals.Mbf += mbf;
    totals.Exempt += exempt;
    totals.BorneEr += borneEr;
    totals.BorneEe += borneEe;
    return out;
}

std::vector<Segment> Ir8aSupplementGroup(const CrimsonInput& in, const CrimsonEmployee& row, int n,
                                         MessageLog& log, Ir8aSegmentTotals& totals) {
    const SubmissionEmployee& e = row.Employee;
    // Reads the supplement record, not the main one. The supplement writer only calls this
    // function when that record exists and has a non-zero BONUS.
    const ir8a::Ir8arRecord ir = row.Supplement ? *row.Supplement : ir8a::Ir8arRecord();
    // Every date in this group refers to the year before the income year. With IncomeYear 2014,
    // DTM 155, 156 and 161 become "20130101", "20131231" and "20131231".
    const int prior = in.IncomeYear - 1;

    std::vector<Segment> out;
    out.reserve(58);
    out.push_back(Segment("LIN").Fit(QString::number(n), 4));
    out.push_back(Segment("RFF").Code("AWJ1  "));
    out.push_back(Segment("RFF").Code("AWM").Fit(IdTypeCode(e, true, log), 3));
    // As in the IR8A file: a permanent resident gets his own nationality's code, never the
    // withdrawn 300.
    out.push_back(NationalitySegment(e, log));
    out.push_back(SexSegment(e, log));
    // Every yes/no flag except AWV, and the AWS tax setting, is fixed at N or blank for the
    // supplement.
    out.push_back(Segment("RFF").Code("AWQN  "));
    out.push_back(Segment("RFF").Code("AWRN  "));
    out.push_back(
        Segment("RFF").Code("AWS").Fit(in.Year.IncomeTax == QLatin1String("T") ? "F" : "N", 3));
    out.push_back(Segment("RFF").Code("AWTN  "));
    out.push_back(Segment("RFF").Code("AWUN  "));
    out.push_back(Segment("RFF").Code(LongService(e, in.IncomeYear) ? "AWVY  " : "AWVN  "));
    out.push_back(Segment("RFF").Code("AWWN"));
    out.push_back(Segment("RFF").Code("AWX   "));
    out.push_back(AddressTypeSegment(e));
    out.push_back(Segment("RFF").Code("AWCN  "));
    out.push_back(Segment("RFF").Code("AWD   "));
    out.push_back(Segment("RFF").Code("AWE").Fit(BankLetter(e.BankId), 1).Code("  "));

    // Only the supplement logs a missing occupation. The main group quietly writes "NONE".
    if (!row.OccupationFound)
        log.LogSubmissionError(QStringLiteral("Employee ") + e.EmpNo +
                               QStringLiteral(" Occupation description cannot be blank!"));
    const QString idNumber = IdNumberText(e, true, log);
    // Postal-code checking is turned off for the supplement.
    out.push_back(PersonSegment(row, Occupation(row), idNumber, false, log));

    const Money bonus = ir.Get(Col::BONUS).TruncDollars();
    const Money cpf = ir.Get(Col::CPFEE).TruncDollars();
    const QString zero = QStringLiteral("0");
    // The qualifiers appear in the same order as the 27 MOA segments of Ir8aGroup. Only the bonus,
    // in both 128 and 369, and CPF, in 368, carry values, and every other qualifier gets "0". The
    // gross amount therefore equals the bonus.
    for (const char* q : {"128", "367", "368", "67 ", "776", "369", "340", "275", "265",
                          "341", "342", "343", "344", "345", "346", "347", "348", "349",
                          "350", "351", "352", "366", "370", "371", "372", "373", "374"}) {
        const std::string qualifier = q;
        if (qualifier == "128" || qualifier == "369")
            out.push_back(Moa(q, WholeDollarsText(bonus)));
        else if (qualifier == "368")
            out.push_back(Moa(q, WholeDollarsText(cpf)));
        else
            out.push_back(Moa(q, zero));
    }

    const QDate hired = EffectiveHireDate(e.LinkedHireDate, e.HiredDate);
    out.push_back(DobSegment(e, log));
    out.push_back(Dtm("155", YearDay(prior, "0101")));
    out.push_back(Dtm("156", YearDay(prior, "1231")));
    // The choice is reversed from Ir8aGroup's DTM 155. A hire inside the prior year is replaced by
    // that year's first day, and any other hire date is written unchanged.
    out.push_back(Dtm("157", InYear(hired, prior) ? YearDay(prior, "0101") : DateOrBlanks(hired)));
    out.push_back(
        Dtm("158", InYear(e.TerminationDate, prior) ? DateOrBlanks(e.TerminationDate) : Blanks(8)));
    out.push_back(Dtm("159", Blanks(8)));
    out.push_back(Dtm("160", Blanks(8)));
    out.push_back(Dtm("161", YearDay(prior, "1231")));
    out.push_back(Dtm("162", Blanks(8)));
    out.push_back(Dtm("163", Blanks(8)));
    out.push_back(Dtm("164", Blanks(8)));
    // With no accrued amounts, only 60 blanks follow the code, compared with 86 in the main
    // group's blank AEV segment.
    out.push_back(Segment("FTX").Code("AEV").Space(60));
    out.push_back(FundNameSegment(in, ir.Get(Col::CPFEE)));

    // Only Count, Amount, Bonus and Cpf grow for the supplement. Ir8aTrailer writes the other nine
    // totals as "0" when supplement is true.
    ++totals.Count;
    totals.Amount += bonus;
    totals.Bonus += bonus;
    totals.Cpf += cpf;
    return out;
}

std::vector<Segment> Ir8aTrailer(const Ir8aSegmentTotals& t, bool supplement) {
    std::vector<Segment> out;
    // The count field is six characters wide, so the 9999-employee limit always fits.
    out.push_back(Segment("RFF").Code("AWJ2     "));
    out.push_back(Segment("RFF").Code("AWY").Fit(QString::number(t.Count), 6));
    // A total is written when kept is true or when this is not a supplement trailer. In a
    // supplement trailer only the Amount, Bonus and Cpf totals are written, and the rest become
    // "0".
    auto w = [&](Money m, bool kept) {
        return kept || !supplement ? WholeDollarsText(m) : QStringLiteral("0");
    };
    out.push_back(Moa("353", w(t.Amount, true)));
    out.push_back(Moa("354", w(t.Salary, false)));
    out.push_back(Moa("355", w(t.Bonus, true)));
    out.push_back(Moa("356", w(t.DirectorFee, false)));
    out.push_back(Moa("357", w(t.Others, false)));
    out.push_back(Moa("358", w(t.Donation, false)));
    out.push_back(Moa("359", w(t.Cpf, true)));
    out.push_back(Moa("360", w(t.Insurance, false)));
    out.push_back(Moa("361", w(t.Mbf, false)));
    out.push_back(Moa("362", w(t.Exempt, false)));
    out.push_back(Moa("363", w(t.BorneEr, false)));
    out.push_back(Moa("364", w(t.BorneEe, false)));
    return out;
}

bool EmployeeCountAllowed(size_t count, Prompter& prompter) {
    // 9999 employees are accepted and 10000 are rejected. The error goes through the prompter, not
    // the MessageLog.
    if (count <= static_cast<size_t>(MaxCrimsonEmployees)) return true;
    prompter.Error(QStringLiteral("The maximun number of employee is 9999. Program exit !"));
    return false;
}

namespace {

template <typename Group>
SegmentResult WriteIr8aLike(OutputFile& file, const CrimsonInput& in, MessageLog& log,
                            Prompter& prompter, Progress& progress, MessageKind kind, Group group) {
    SegmentResult result;
    // The limit applies to every employee in the run, including those that will be skipped. When
    // it is exceeded, the file is closed with nothing written.
    if (!EmployeeCountAllowed(in.Employees.size(), prompter)) {
        file.Close();
        result.Outcome = SegmentOutcome::TooManyEmployees;
        return result;
    }
    SegmentWriter out(file);
    // The header is written before any employee, and HeaderSegments may log its own problems.
    for (const Segment& s : HeaderSegments(kind, in.Header, log)) out.Put(s);
    Ir8aSegmentTotals totals;
    // Progress is sized by the number of employees, not by the number of groups, so skipped
    // employees still take a step.
    progress.Show(static_cast<int>(in.Employees.size()), QString());
    for (const CrimsonEmployee& e : in.Employees) {
        // Cancelling stops the loop, but the trailer and closing segment are still written. A
        // cancelled file holds the groups finished so far with matching totals.
        if (!progress.Step()) {
            result.Outcome = SegmentOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("IR8A Process Employee ") + e.Employee.EmpNo);
        // The group number is the count so far plus one, so skipped employees use no numbers. For
        // example, with employees A (skipped), B and C, B gets 1 and C gets 2. A group function
        // must increment totals.Count or later groups would repeat the number.
        auto segments = group(e, totals.Count + 1, totals);
        for (const Segment& s : segments) out.Put(s);
    }
    // The trailer's supplement mode is chosen from the message kind.
    for (const Segment& s : Ir8aTrailer(totals, kind == MessageKind::Ir8aSupplement)) out.Put(s);
    out.Put(ClosingSegment());
    out.Close();
    // The returned Count is the number of groups written, not the number of employees stepped
    // through.
    result.Count = totals.Count;
    return result;
}

}  // namespace

SegmentResult WriteCrimsonIr8a(OutputFile& out, const CrimsonInput& in, MessageLog& log,
                               Prompter& prompter, Progress& progress) {
    const SegmentResult r =
        WriteIr8aLike(out, in, log, prompter, progress, MessageKind::Ir8a,
                      [&](const CrimsonEmployee& e, int n, Ir8aSegmentTotals& totals) {
                          // Employees without a main IR8A record get no group and no number.
                          if (!e.Main) return std::vector<Segment>();
                          return Ir8aGroup(in, e, n, log, totals);
                      });
    // The completion message is also set after a cancellation. Only the employee-limit case skips
    // it.
    if (r.Outcome != SegmentOutcome::TooManyEmployees)
        progress.SetMessage(QStringLiteral("File(IR8A) have been generated."));
    return r;
}

SegmentResult WriteCrimsonIr8aSupplement(OutputFile& out, const CrimsonInput& in, MessageLog& log,
                                         Prompter& prompter, Progress& progress) {
    const SegmentResult r =
        WriteIr8aLike(out, in, log, prompter, progress, MessageKind::Ir8aSupplement,
                      [&](const CrimsonEmployee& e, int n, Ir8aSegmentTotals& totals) {
                          // The skip test uses the raw supplement BONUS, and an employee with no
                          // supplement record is always skipped.
                          if (!e.Supplement || e.Supplement->Get(Col::BONUS).IsZero())
                              return std::vector<Segment>();
                          return Ir8aSupplementGroup(in, e, n, log, totals);
                      });
    if (r.Outcome != SegmentOutcome::TooManyEmployees)
        progress.SetMessage(QStringLiteral("File (IR8A Supplementary) have been generated."));
    return r;
}

}  // namespace ye::submission::crimson
