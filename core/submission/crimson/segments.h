#pragma once
// The CrimsonLogic submission files: segments of a three-letter tag fitted to its field
// followed by fixed-width data fields, no separators, upper-cased. The gateway reads lines of
// exactly 255 bytes followed by CR LF: a segment takes one line, blank-padded to 255, and a
// longer segment continues on as many further lines as it needs (each padded the same way), so
// every field keeps its position within the segment. Each file starts with the interchange header
// of its message kind (UNB, UNH, BGM, RFF, DTM, NAD SE, COM) and ends with the security segment
// "RES  ZZ". This header also holds the field helpers of the segments and the rules that identify
// an employee in them.

#include "submission/output_file.h"
#include "submission/text/ir8a_file.h"
#include "submission/text/validation_log.h"
#include "util/money.h"

#include <QDate>
#include <QString>
#include <array>
#include <string>
#include <vector>

namespace ye::submission::crimson {

// value fitted to width: padded on the right with pad, or cut to its first width characters.
// Not trimmed. Control characters become blanks first, so a segment never splits across lines.
std::string FitText(const QString& value, int width, char pad = ' ');
// As FitText, but a shorter value is padded on the left.
std::string FitTextRight(const QString& value, int width, char pad = ' ');
std::string Blanks(int width);
// "YYYYMMDD", or 8 blanks for a date that is not set.
std::string DateOrBlanks(const QDate& date);

// The absolute value formatted with the mask ("0", "0.00", ...; halves away from zero), the
// decimal point kept; for a negative value the last digit is replaced by its overpunch letter
// (0 "}", 1 "J" .. 9 "R"): -12.34 with "0.00" gives "12.3M".
std::string OverpunchAmount(const std::string& mask, Money x);
// Whole dollars truncated toward zero as a plain integer, "-" for negatives.
QString WholeDollarsText(Money x);

// The length of every physical line of a CrimsonLogic file, CR LF not counted.
inline constexpr int CrimsonLineLength = 255;

// One segment: the tag fitted to tagWidth (5 for most segments) and the data fields.
class Segment {
public:
    explicit Segment(const char* tag, int tagWidth = 5);
    // Fixed codes and qualifiers, exactly as given.
    Segment& Code(const char* text);
    Segment& Fit(const QString& value, int width, char pad = ' ');
    Segment& FitRight(const QString& value, int width, char pad = ' ');
    // A value as it stands (control characters as blanks), for one-character codes.
    Segment& Text(const QString& value);
    Segment& Space(int width);
    Segment& Date(const QDate& date);  // 8 characters
    Segment& Raw(const std::string& text);
    // The segment upper-cased (ASCII letters), control characters as blanks, no line end.
    std::string Content() const;
    // The segment as the file holds it: Content in pieces of 255 bytes, each blank-padded to
    // 255 and ended by CR LF (one line for a segment of up to 255 bytes).
    std::string Line() const;
    // The segment's own length (Content), not counting padding and line ends.
    int Length() const { return static_cast<int>(text_.size()); }

private:
    std::string text_;
};

// Where a writer puts its segments; counts the lines.
class SegmentWriter {
public:
    explicit SegmentWriter(OutputFile& out) : out_(out) {}
    void Put(const Segment& s) { out_.Write(s.Line()); }
    void Close() { out_.Close(); }

private:
    OutputFile& out_;
};

enum class MessageKind { Ir8a, Ir8aSupplement, Ir8s, Appendix8a, Appendix8b };

// What the header of every file carries.
struct HeaderInput {
    QString YearText;                              // the income year ("2014")
    QDate Today;                                   // date of the file (DTM 416)
    QString BatchIndicator = QStringLiteral("O");  // "O" original, anything else amendment
    PayerParticulars Payer;                        // company and IR8APARA particulars
    QString CoReg;                                 // CO_REG of the payer as stored
    bool CompanyFound = true;                      // the PAYPARA1 row of the year exists
    QDate ErisDate;                                // IR8APARA.ERIS_DATE (Appendix 8B)
};

// "12345678.AB" gives "12345678A": the part before the first full stop and the one character
// after it; fitted to 12.
std::string RegistrationNoText(const QString& coReg);

// The header segments of a file, with the company and header checks logged.
std::vector<Segment> HeaderSegments(MessageKind kind, const HeaderInput& input, MessageLog& log);
Segment ClosingSegment();

// Employee identification. NEW_IC counts as an NRIC when its first character is "S" or "T";
// with trimNric the value is trimmed first (leading blanks ignored).
// The ID type "1" NRIC, "2" FIN / income tax number, "4" employment pass, "6" passport, "" when
// every number is empty (logged).
QString IdTypeCode(const SubmissionEmployee& e, bool trimNric, MessageLog& log);
// The ID number of the NAD PE segment (not yet fitted).
QString IdNumberText(const SubmissionEmployee& e, bool trimNric, MessageLog& log);
// "8/0..." unchanged; otherwise the first ten characters without "." and "/", logged when the
// result is not nine characters long.
QString PayeeIdText(const QString& id, const QString& empNo, MessageLog& log);
// The passport number; an empty one is logged.
QString PassportText(const QString& passport, const QString& empNo, MessageLog& log);
// N1CLAIM of the employee's nationality, "999" when the code has no CODE row.
QString NationalityCode(const SubmissionEmployee& e);

// The three address lines of a segment: text wrapped at 29 characters by the shared rule of
// the submission files (WrapText), lines 1 to 3, control characters as blanks.
std::array<QString, 3> WrappedAddress(const QString& text);

}  // namespace ye::submission::crimson
