/*
 * Builds the fixed-width Appendix 8B records and writes one band's file. ReadAppendix8bFileInput
 * gathers every employee together with that band's share rows for each section.
 * WriteAppendix8BFile then writes the header, a detail record for each included employee, and the
 * trailer. Each detail record adds its section totals into one shared Appendix8bTotals, which the
 * trailer turns into 22 section totals and 4 grand totals, so every detail must be built before
 * the trailer. kSections fixes where each section's slots and totals sit, and those positions
 * chain end to end up to the 9300th character.
 */
#include "submission/text/appendix8b_file.h"

#include "submission/employee_rules.h"
#include "submission/field_coding.h"
#include "submission/text/text_records.h"

#include <algorithm>

namespace ye::submission {

namespace {

// Where one section sits in a detail record. FirstSlot + 15 * SlotWidth + 10 * TotalCount reaches
// the next section's FirstSlot: for A, 107 + 15 * 139 + 4 * 10 = 2232, which is B's start. D ends
// at 6792 + 2220 + 60 = 9072, where the grand totals begin.
struct SectionLayout {
    ShareSection Section;
    const char* Letter;
    int FirstSlot;   // position of slot 1
    int SlotWidth;   // 139 in section A, 148 otherwise
    int TotalCount;  // 4 in section A, 6 otherwise
    int FirstTotal;  // index of the section's first total in Appendix8bTotals::Sections
};

// FirstTotal is the running sum of the earlier TotalCounts (0, 4, 4 + 6, 10 + 6). The 22 Sections
// totals therefore hold A's four first, then six each for B, C and D.
const SectionLayout kSections[] = {{ShareSection::A, "A", 107, 139, 4, 0},
                                   {ShareSection::B, "B", 2232, 148, 6, 4},
                                   {ShareSection::C, "C", 4512, 148, 6, 10},
                                   {ShareSection::D, "D", 6792, 148, 6, 16}};

}  // namespace

std::string Appendix8bHeaderRecord(const Appendix8bFileInput& input, MessageLog& log) {
    const PayerParticulars& p = input.Payer;
    RecordBuilder r(Appendix8bRecordLength);
    r.Field(1, 1, "0");
    // Any company type other than "6" is written as "9". Likewise, at position 222 any batch
    // indicator other than "O" becomes "A".
    r.Field(2, 1, input.CompanyType == QLatin1String("6") ? "6" : "9");
    r.Field(3, 4, LeftField(QString::number(input.IncomeYear), 4));
    r.Field(7, 2, "13");
    r.Field(9, 1, Flag(p.PayerIdType));
    CheckPayerIdLength(p, log);
    r.Field(10, 12, PayerIdField(p));
    CheckAuthorisedPerson(p, log);
    r.Field(22, 30, LeftField(p.AuthorisedPerson, 30));
    r.Field(52, 30, LeftField(p.Designation, 30));
    r.Field(82, 60, LeftField(p.CompanyName, 60));
    r.Field(142, 20, LeftField(p.Telephone, 20));
    r.Field(162, 60, LeftField(p.Email, 60));
    r.Field(222, 1, input.BatchIndicator == QLatin1String("O") ? "O" : "A");
    r.Field(223, 8, DateField(input.BatchDate));
    r.Field(231, 8, DateOrBlanks(input.ErisDate));
    r.Field(239, 30, Filler(30));
    r.Field(269, 10, RightField(QStringLiteral("A8B"), 10));
    // Filler runs from position 279 to 9300, padding the header to the full record length.
    r.Field(279, 9022, Filler(9022));
    return r.Finish();
}

// Fills one employee's record and adds its section totals to totals, plus one to totals.Count. The
// caller passes the same totals to every detail record of the file and then to the trailer.
std::string Appendix8bDetailRecord(const Appendix8bFileInput& input, const Appendix8bEmployee& row,
                                   MessageLog& log, Appendix8bTotals& totals) {
    const SubmissionEmployee& e = row.Employee;
    const QString emp = e.EmpNo;
    RecordBuilder r(Appendix8bRecordLength);
    AmountWriter money(r, log, QStringLiteral("Employee ") + emp);
    r.Field(1, 1, "1");
    const IdNumber id = IdTypeAndNumber(e.NewIc, e.IncomeTaxAcNo, e.EmpPassAcNo, e.PassportNo);
    r.Field(2, 1, Flag(id.Type));
    r.Field(3, 12, LeftField(id.Number, 12));
    r.Field(15, 40, LeftField(e.Name, 40));
    r.Field(55, 40, Filler(40));
    // "999" stands when no nationality was found. A found but blank IRAS code is logged and still
    // written.
    QString nationality = QStringLiteral("999");
    if (e.NationalityFound) {
        nationality = e.NationalityIrasCode;
        if (nationality.trimmed().isEmpty())
            log.LogSubmissionError(QStringLiteral("Employee # ") + emp +
                                   QStringLiteral(" blank IRAS national_code ID : ") +
                                   e.NationalCode);
    }
    r.Field(95, 3, LeftField(nationality, 3));
    // A blank sex or an invalid birth date is logged, but the record is still built.
    if (e.Sex.trimmed().isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee No ") + emp +
                               QStringLiteral(" Sex cannot be blank !"));
    r.Field(98, 1, Flag(e.Sex));
    if (!e.Dob.isValid())
        log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                               QStringLiteral(" DOB cannot be blank!"));
    r.Field(99, 8, DateOrBlanks(e.Dob));

    // The employee's four grand totals across all sections: ordinary and early-grant gross amounts
    // not qualifying, then ordinary and early-grant gross gains.
    std::array<Money, 4> grand{};
    for (const SectionLayout& s : kSections) {
        const bool a = s.Section == ShareSection::A;
        const std::vector<ShareRow>& rows = row.Sections[static_cast<size_t>(s.Section)];
        // Ordinary and early-grant sums of the section amount, GROSS_NQTE and GROSS_SOG.
        Money amount[2], notQualifying[2], gains[2];
        // Only the first ShareSlots rows of a section are written and summed. Slot k starts at
        // FirstSlot + k * SlotWidth; for example, B's slot 3 starts at 2232 + 2 * 148 = 2528.
        for (int k = 0; k < ShareSlots; ++k) {
            const int at = s.FirstSlot + k * s.SlotWidth;
            const QString slot =
                QStringLiteral("section %1 slot %2 ").arg(QLatin1String(s.Letter)).arg(k + 1);
            // An unused slot keeps its full width so that later positions do not move. Text fields
            // are filled with blanks, and the four 12-digit and the two (in A) or three 9-digit
            // amount fields with zeros.
            if (k >= static_cast<int>(rows.size())) {
                r.Field(at, 1, " ");
                r.Field(at + 1, 12, Filler(12));
                r.Field(at + 13, 40, Filler(40));
                r.Field(at + 53, 4, Filler(4));
                r.Field(at + 57, 8, Filler(8));
                r.Field(at + 65, 8, Filler(8));
                for (int f = 0; f < 4; ++f) r.Field(at + 73 + 12 * f, 12, std::string(12, '0'));
                for (int f = 0; f < (a ? 2 : 3); ++f)
                    r.Field(at + 121 + 9 * f, 9, std::string(9, '0'));
                continue;
            }
            const ShareRow& x = rows[static_cast<size_t>(k)];
            const QString rcb = PayerRegistrationNumber(x.RcbNo);
            if (rcb.size() > MaxPayerIdLength) log.LogSubmissionError(PayerIdTooLongMessage(rcb));
            r.Field(at, 1, " ");
            r.Field(at + 1, 12, LeftField(rcb, 12));
            r.Field(at + 13, 40, LeftField(x.CompanyName, 40));
            r.Field(at + 53, 4, LeftField(x.ShareType, 4));
            r.Field(at + 57, 8, DateOrBlanks(x.DateSog));
            r.Field(at + 65, 8, DateOrBlanks(x.DateEso));
            // Four five-decimal amounts fill at+73 to at+120. Section A always reports zero for
            // the market value at grant.
            money.FiveDecimals(at + 73, 12, x.PriceSo, slot + QStringLiteral("exercise price"));
            money.FiveDecimals(at + 85, 12, a ? 0.0 : x.MktValSog,
                               slot + QStringLiteral("market value at grant"));
            money.FiveDecimals(at + 97, 12, x.MktValEso,
                               slot + QStringLiteral("market value at exercise"));
            money.FiveDecimals(at + 109, 12, x.NumShareAcq,
                               slot + QStringLiteral("number of shares"));
            // Section A has no gain field, so its two gross amounts start at at + 121 and its slot
            // ends at width 139. The other sections put the section amount first and end at 148.
            int next = at + 121;
            if (!a) {
                money.Cents(next, 9, x.SectionAmount(s.Section), slot + QStringLiteral("gain"));
                next += 9;
            }
            money.Cents(next, 9, x.GrossNqte,
                        slot + QStringLiteral("gross amount not qualifying for tax exemption"));
            money.Cents(next + 9, 9, x.GrossSog, slot + QStringLiteral("gross amount of gains"));
            // Index 1 collects early grants and index 0 ordinary ones, giving the ordinary/early
            // pairs that the totals list.
            const int early = x.EarlyGrant() ? 1 : 0;
            amount[early] += x.SectionAmount(s.Section);
            notQualifying[early] += x.GrossNqte;
            gains[early] += x.GrossSog;
        }
        // Section totals in field order. For B, C and D: amount ordinary, amount early, then the
        // not-qualifying pair and the gains pair (six in all). For A: only the last four.
        std::vector<Money> sums;
        if (!a) sums = {amount[0], amount[1]};
        sums.insert(sums.end(), {notQualifying[0], notQualifying[1], gains[0], gains[1]});
        // The totals follow the 15 slots, 10 characters each.
        int at = s.FirstSlot + ShareSlots * s.SlotWidth;
        for (int t = 0; t < s.TotalCount; ++t) {
            Money shown = sums[static_cast<size_t>(t)];
            // The ERIS gains of ordinary grants are never reported below zero.
            if (s.Section == ShareSection::D && t == 0 && shown.IsNegative()) shown = Money();
            money.Cents(at, 10, shown,
                        QStringLiteral("total %1%2").arg(QLatin1String(s.Letter)).arg(t + 1));
            // The file total takes the exact sum, even where D1 was shown as zero.
            totals.Sections[static_cast<size_t>(s.FirstTotal + t)] += sums[static_cast<size_t>(t)];
            at += 10;
        }
        grand[0] += notQualifying[0];
        grand[1] += notQualifying[1];
        grand[2] += gains[0];
        grand[3] += gains[1];
    }
    // The incorporation date is demanded only when the 15th ERIS row has a nonzero ERIS value. An
    // employee with fewer than 15 rows is not checked.
    const std::vector<ShareRow>& eris = row.Sections[static_cast<size_t>(ShareSection::D)];
    if (!input.ErisDate.isValid() && eris.size() >= static_cast<size_t>(ShareSlots) &&
        !eris[ShareSlots - 1].Eris.IsZero())
        log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                               QStringLiteral("ERIS Incorporation Date cannot be blank !"));
    // Four 11-character grand totals occupy positions 9072 to 9115, right after section D's
    // totals.
    for (int g = 0; g < 4; ++g)
        money.Cents(9072 + 11 * g, 11, grand[static_cast<size_t>(g)],
                    QStringLiteral("grand total %1").arg(g + 1));
    r.Field(9116, 135, Filler(135));
    r.Field(9251, 50, Filler(50));
    ++totals.Count;
    return r.Finish();
}

// The count goes at position 2, then 26 fourteen-character totals run from 8 to 371, with filler
// up to 9300.
std::string Appendix8bTrailerRecord(const Appendix8bTotals& t, MessageLog& log) {
    RecordBuilder r(Appendix8bRecordLength);
    AmountWriter money(r, log, QStringLiteral("Appendix 8B trailer"));
    r.Field(1, 1, "2");
    r.Field(2, 6, LeftField(QString::number(t.Count), 6));
    const auto& s = t.Sections;
    // Grand totals from the section totals: A1 + B3 + C3 + D3 and so on.
    std::array<Money, 4> grand{};
    // Each grand total adds A's total g+1 to total g+3 of each of B, C and D. Since the section
    // totals are exact sums, this equals the sum of the detail records' grand totals.
    for (int g = 0; g < 4; ++g)
        grand[static_cast<size_t>(g)] =
            s[static_cast<size_t>(g)] + s[static_cast<size_t>(4 + 2 + g)] +
            s[static_cast<size_t>(10 + 2 + g)] + s[static_cast<size_t>(16 + 2 + g)];
    int at = 8;
    for (int i = 0; i < 22; ++i, at += 14)
        money.Cents(at, 14, s[static_cast<size_t>(i)], QStringLiteral("total %1").arg(i + 1));
    for (int g = 0; g < 4; ++g, at += 14)
        money.Cents(at, 14, grand[static_cast<size_t>(g)], QStringLiteral("total %1").arg(23 + g));
    r.Field(372, 8929, Filler(8929));
    return r.Finish();
}

WriteResult WriteAppendix8BFile(OutputFile& out, const QString& fileName,
                                const Appendix8bFileInput& input, MessageLog& log,
                                Prompter& prompter, Progress& progress) {
    WriteResult result;
    progress.SetMessage(QStringLiteral("Prepare for writing........please wait"));
    const QString ready = QStringLiteral("Ready for writing..........") + fileName;
    progress.SetMessage(ready);
    // More than MaxSubmissionEmployees returns before any record is written.
    if (input.Employees.size() > static_cast<size_t>(MaxSubmissionEmployees)) {
        prompter.Error(QStringLiteral("The maximun number of employee is 9999. Program exit !"));
        result.Outcome = WriteOutcome::TooManyEmployees;
        return result;
    }
    out.Write(Appendix8bHeaderRecord(input, log));
    // Progress spans every employee, included or not, so each one takes a step.
    progress.Show(static_cast<int>(input.Employees.size()), ready);
    Appendix8bTotals totals;
    for (const Appendix8bEmployee& employee : input.Employees) {
        // A refused step cancels the run. The loop stops, but the trailer is still written with
        // the details so far and out is closed, so Count reflects only those details.
        if (!progress.Step()) {
            result.Outcome = WriteOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("Process Employee ") + employee.Employee.EmpNo);
        // An employee with shares only in other bands is still included, and gets a record whose
        // slots are all blank.
        if (!employee.Included) continue;
        out.Write(Appendix8bDetailRecord(input, employee, log, totals));
    }
    out.Write(Appendix8bTrailerRecord(totals, log));
    out.Close();
    result.Count = totals.Count;
    return result;
}

// A dot counts as the extension only if it comes after the last separator of either kind. So
// "C:\out\A_APP8B.txt" with band 2 gives "C:\out\A_APP8B_2.TXT", while "out.d/FILE" gives
// "out.d/FILE_2.TXT".
QString Appendix8bBandFileName(const QString& baseName, int band) {
    const int slash = static_cast<int>(
        std::max(baseName.lastIndexOf(QLatin1Char('/')), baseName.lastIndexOf(QLatin1Char('\\'))));
    const int dot = static_cast<int>(baseName.lastIndexOf(QLatin1Char('.')));
    const QString stem = dot > slash ? baseName.left(dot) : baseName;
    return stem + QStringLiteral("_%1.TXT").arg(band);
}

// Keeps every employee in the given order. Share rows are read only for employees with shares, and
// only the given band's rows.
Appendix8bFileInput ReadAppendix8bFileInput(const EmployeeFigures& figures,
                                            const std::vector<SubmissionEmployee>& employees,
                                            const PayerParticulars& payer, const ShareBand& band,
                                            int incomeYear, const QString& batchIndicator,
                                            const QString& companyType, const QDate& erisDate,
                                            const QDate& today) {
    Appendix8bFileInput in;
    in.IncomeYear = incomeYear;
    in.Band = band;
    in.BatchIndicator = batchIndicator;
    in.BatchDate = today;
    in.CompanyType = companyType;
    in.ErisDate = erisDate;
    in.Payer = payer;
    in.Employees.reserve(employees.size());
    for (const SubmissionEmployee& e : employees) {
        Appendix8bEmployee row;
        row.Employee = e;
        row.Included = figures.HasShares(e.EmpNo);
        if (row.Included)
            for (ShareSection s : ShareSections)
                row.Sections[static_cast<size_t>(s)] = figures.SectionRows(e.EmpNo, s, band);
        in.Employees.push_back(std::move(row));
    }
    return in;
}

}  // namespace ye::submission
