/*
 * Builds and writes the IR8S file and the Appendix 8A file from the same crimson input.
 * WriteCrimsonIr8s walks the IR8S rows and writes an Ir8sGroup for each employee with a main
 * record who qualifies. LazyFile creates that file only when the first group arrives, so a run
 * with no groups removes any leftover file of that name. WriteCrimsonAppendix8a indexes the
 * Appendix 8A rows by employee code, then walks the run's employees in order and writes one
 * Appendix8aGroup for each row of an employee with benefit-in-kind income. Both writers number
 * groups from 1 in write order and end with the closing segment.
 */
#include "submission/crimson/ir8s_segments.h"

#include "submission/employee_rules.h"
#include "util/date.h"

#include <QHash>

namespace ye::submission::crimson {

using ir8a::Col;

namespace {

// Strips ASCII spaces only. "  AB " becomes "AB", and an all-space or empty string becomes empty.
QString Trimmed(const QString& s) {
    int first = 0;
    int last = static_cast<int>(s.size()) - 1;
    while (first <= last && s[first] == QLatin1Char(' ')) ++first;
    while (last >= first && s[last] == QLatin1Char(' ')) --last;
    return s.mid(first, last - first + 1);
}

// Used for AvRentEmployee in Appendix 8A qualifier 504, so a negative rent there is added as a
// positive amount.
Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}

// Every amount in these files passes its own width, usually 7, so there is no default.
Segment Moa(const char* qualifier, const QString& amount, int width) {
    return Segment("MOA").Code(qualifier).Fit(amount, width);
}

// Writes the date through Segment::Date, followed by the "102" code.
Segment Dtm102(const char* qualifier, const QDate& date) {
    return Segment("DTM").Code(qualifier).Date(date).Code("102");
}

// "Y  " for "T", "N  " for "F", three blanks for anything else.
const char* TrueFalse(const QString& flag) {
    if (flag == QLatin1String("T")) return "Y  ";
    if (flag == QLatin1String("F")) return "N  ";
    return "   ";
}

// Copies the main IR8A record, or a default record when there is none. Both writers skip employees
// without one before building a group.
ir8a::Ir8arRecord Main(const CrimsonEmployee& e) {
    return e.Main ? *e.Main : ir8a::Ir8arRecord();
}

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Gives the MOA qualifier for each of the six CPF amounts of a month, indexed the same way as the
// second index of Ir8sEmployee::Months.
const char* const kCpfQualifiers[] = {"400", "401", "402", "404", "405", "406"};

// A file that is written only when it has groups: created at the first group, or, when a
// file of that name is left from an earlier run and nothing is written now, removed.
class LazyFile {
public:
    // Only the output collection and the path are stored. No file is touched until Open.
    LazyFile(OutputFiles& files, const QString& path) : files_(files), path_(path) {}
    // On the first call, Open creates the file and writes the header. Later calls ignore header
    // and return the same writer, so closing code can call Open only to reach the writer.
    SegmentWriter& Open(const std::vector<Segment>& header) {
        if (!file_) {
            file_ = files_.Create(path_);
            writer_ = std::make_unique<SegmentWriter>(*file_);
            for (const Segment& s : header) writer_->Put(s);
        }
        return *writer_;
    }
    bool IsOpen() const { return file_ != nullptr; }
    // Does nothing when no group ever opened the file.
    void Close() {
        if (writer_) writer_->Close();
    }

private:
    OutputFiles& files_;
    QString path_;
    // writer_ is declared after file_, so it is destroyed before the file it was built on.
    std::unique_ptr<OutputFile> file_;
    std::unique_ptr<SegmentWriter> writer_;
};

// A blank or whitespace-only path is treated as success with nothing removed. A failed removal
// shows an error and returns false.
bool RemoveStale(OutputFiles& files, const QString& path, Prompter& prompter) {
    if (path.trimmed().isEmpty()) return true;
    if (files.Remove(path)) return true;
    prompter.Error(QStringLiteral("Cannot delete file ") + path);
    return false;
}

}  // namespace

std::vector<Segment> Ir8sGroup(const CrimsonInput& in, const Ir8sEmployee& row, int n,
                               MessageLog& log) {
    // row.Employee is dereferenced without a check, so every Ir8sEmployee must point at its
    // CrimsonEmployee.
    const CrimsonEmployee& c = *row.Employee;
    const SubmissionEmployee& e = c.Employee;
    const ir8a::Ir8arRecord ir = Main(c);
    std::vector<Segment> out;
    // Reserves room for exactly the 134 segments below. That is 8 opening segments, 12 months of
    // 7, a total block of 7, 2 dates, 2 amounts, a reference, and 3 refund slots of 10.
    out.reserve(134);
    out.push_back(Segment("LIN").Fit(QString::number(n), 4));
    out.push_back(Segment("RFF").Code("AWJ1  "));
    out.push_back(Segment("RFF").Code("AWM").Fit(IdTypeCode(e, true, log), 3));
    // Through TrueFalse, an unexpected flag value becomes three blanks, not N.
    out.push_back(Segment("RFF").Code("AYA").Code(TrueFalse(row.OverseaContribute)));
    out.push_back(
        Segment("RFF").Code("AYB").Code(row.IsCapping == QLatin1String("T") ? "Y  " : "N  "));
    QString recentPr;
    // An approval date on or before 31 December of the income year gives "Y", and a later one
    // gives "N". For example, with income year 2014, an approval on 2015-01-10 gives "N". With no
    // valid approval date the field stays empty.
    if (e.PrApproveDate.isValid())
        recentPr = e.PrApproveDate <= QDate(in.IncomeYear, 12, 31) ? QStringLiteral("Y")
                                                                   : QStringLiteral("N");
    out.push_back(Segment("RFF").Code("AYD").Fit(recentPr, 3));
    QString prContribution;
    // An explicit status wins. "T" becomes Y, "F" becomes N, and any other non-empty status leaves
    // the field empty. Only an empty status falls back to the levy, where "PR_ER" gives Y, and
    // that applies only when a PR approval date exists.
    if (!row.PrContStatus.isEmpty()) {
        if (row.PrContStatus == QLatin1String("T")) prContribution = QStringLiteral("Y");
        if (row.PrContStatus == QLatin1String("F")) prContribution = QStringLiteral("N");
    } else if (e.PrApproveDate.isValid()) {
        prContribution =
            e.FundLevy == QLatin1String("PR_ER") ? QStringLiteral("Y") : QStringLiteral("N");
    }
    out.push_back(Segment("RFF").Code("AYE").Fit(prContribution, 3));
    out.push_back(
        Segment("NAD").Code("PE ").Fit(IdNumberText(e, false, log), 12).Space(204).Fit(e.Name, 80));

    // The six running totals add up the reported monthly amounts before rounding, not the rounded
    // values written per month.
    std::array<Money, 6> totals{};
    for (int m = 0; m < 12; ++m) {
        out.push_back(Segment("LIN").Code(kMonths[m]));
        for (int k = 0; k < 6; ++k) {
            // ReportedMonthlyCpf converts each month's stored value before it is written and
            // totalled. Each month is written rounded to a whole number in seven characters.
            const Money v =
                ReportedMonthlyCpf(row.Months[static_cast<size_t>(m)][static_cast<size_t>(k)]);
            totals[static_cast<size_t>(k)] += v;
            out.push_back(Moa(kCpfQualifiers[k], v.RoundWhole().Text(0), 7));
        }
    }
    // The TTL block writes the unrounded sums through WholeDollarsText, so it can differ from
    // adding up the rounded monthly figures.
    out.push_back(Segment("LIN").Code("TTL"));
    for (int k = 0; k < 6; ++k)
        out.push_back(Moa(kCpfQualifiers[k], WholeDollarsText(totals[static_cast<size_t>(k)]), 7));
    out.push_back(Dtm102("500", row.OverseaFrom));
    out.push_back(Dtm102("501", row.OverseaTo));
    // Qualifier 408 is "0" only when both variance and payment in lieu are zero. Otherwise it
    // carries the payment in lieu, even when only the variance is non-zero.
    const bool noExcess = ir.Get(Col::VARIANCE).IsZero() && ir.Get(Col::PAYMENT_IN_LIEU).IsZero();
    out.push_back(Moa(
        "408", noExcess ? QStringLiteral("0") : WholeDollarsText(ir.Get(Col::PAYMENT_IN_LIEU)), 7));
    out.push_back(Moa("409", WholeDollarsText(ir.Get(Col::VOLEMPEE)), 7));
    out.push_back(Segment("RFF").Code("AWJ3"));

    // Three refund slots; a slot without a refund row of its own is all zeros and blank dates.
    for (size_t slot = 0; slot < 3; ++slot) {
        // Only the first three refund rows are written, and extra rows are ignored. Missing slots
        // use a default RefundRow, whose dates are written through Dtm102 like any other.
        const ir8a::RefundRow r = slot < row.Refunds.size() ? row.Refunds[slot] : ir8a::RefundRow();
        const Money amounts[] = {r.AddWages, r.ErRefund, r.ErInt, r.EeRefund, r.EeInt};
        bool allZero = true;
        for (const Money& a : amounts) allZero = allZero && a.IsZero();
        const char* qualifiers[] = {"410", "411", "412", "413", "414"};
        // When a slot has all five amounts at zero, each is written as the literal "0000000". A
        // slot with any non-zero amount writes all five as rounded whole numbers.
        for (int k = 0; k < 5; ++k)
            out.push_back(allZero ? Segment("MOA").Code(qualifiers[k]).Code("0000000")
                                  : Moa(qualifiers[k], amounts[k].RoundWhole().Text(0), 7));
        out.push_back(Dtm102("502", r.AddFromDate));
        out.push_back(Dtm102("503", r.AddToDate));
        out.push_back(Dtm102("504", r.AddPayDate));
        out.push_back(Dtm102("505", r.RefundErDate));
        out.push_back(Dtm102("506", r.RefundEeDate));
    }
    return out;
}

// Returns early when the run's whole employee list is over the limit, before the header is logged
// or any file is created or removed.
FileResult WriteCrimsonIr8s(OutputFiles& files, const QString& path, const CrimsonInput& in,
                            const std::vector<Ir8sEmployee>& employees, MessageLog& log,
                            Prompter& prompter, Progress& progress) {
    FileResult result;
    if (!EmployeeCountAllowed(in.Employees.size(), prompter)) {
        result.Outcome = FileOutcome::TooManyEmployees;
        return result;
    }
    // The header is checked once, with the file, even when no employee qualifies.
    const std::vector<Segment> header = HeaderSegments(MessageKind::Ir8s, in.Header, log);
    // The file is created only on the first qualifying group. Until then, a cancel or an empty
    // result leaves nothing on disk.
    LazyFile file(files, path);
    progress.Show(static_cast<int>(employees.size()), QString());
    for (const Ir8sEmployee& e : employees) {
        if (!progress.Step()) {
            result.Outcome = FileOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("IR8S Process Employee ") + e.Employee->Employee.EmpNo);
        // Every row takes a progress step and sets the message, but only employees with a main
        // record who qualify produce a group and a number.
        if (!e.Employee->Main || !e.Qualifies) continue;
        SegmentWriter& out = file.Open(header);
        // result.Count+1 numbers groups from 1 in write order. Count is incremented only after the
        // group is written.
        for (const Segment& s : Ir8sGroup(in, e, result.Count + 1, log)) out.Put(s);
        ++result.Count;
    }
    // The closing segment goes only into a file that was actually created. Open here only returns
    // the existing writer.
    if (file.IsOpen()) {
        file.Open(header).Put(ClosingSegment());
        file.Close();
        // An open file counts as Written unless the loop was cancelled. With no groups, the
        // outcome keeps the FileResult default.
        if (result.Outcome != FileOutcome::Cancelled) result.Outcome = FileOutcome::Written;
    } else {
        // With no groups, an old file at the same path is removed. A removal failure is shown to
        // the user but does not change the result.
        RemoveStale(files, path, prompter);
    }
    // This message is set in every case that gets past the employee-count check, cancellation
    // included.
    progress.SetMessage(QStringLiteral("File(IR8S) have been generated."));
    return result;
}

std::vector<Segment> Appendix8aGroup(const CrimsonInput& in, const CrimsonEmployee& c,
                                     const Appendix8aRow& row, int n, MessageLog& log) {
    const SubmissionEmployee& e = c.Employee;
    std::vector<Segment> out;
    // Reserves room for exactly the 38 segments below: 5 opening segments, the NAD, 25 MOA, 5 QTY
    // and 2 DTM.
    out.reserve(38);
    out.push_back(Segment("LIN").Fit(QString::number(n), 4));
    out.push_back(Segment("RFF").Code("AWJ1  "));
    out.push_back(Segment("RFF").Code("AWM").Fit(IdTypeCode(e, true, log), 3));
    out.push_back(Segment("RFF").Code("AYA").Fit(row.QhqStatus, 1).Code("  "));
    out.push_back(Segment("RFF").Code("AWF").Fit(row.FurnitureIndicator, 1).Code("  "));
    std::array<QString, 3> lines;
    // Address lines are built only when there is a residence value and a first address line. The
    // trimmed address joined with commas gets the trimmed postal code appended before wrapping.
    if (!row.ResidenceValue.IsZero() && !row.Addr1.isEmpty())
        lines = WrappedAddress(Trimmed(row.Addr1 + "," + row.Addr2 + "," + row.Addr3) + "," +
                               Trimmed(row.Postal));
    out.push_back(Segment("NAD")
                      .Code("PE ")
                      .Fit(IdNumberText(e, false, log), 12)
                      .Space(29)
                      .Fit(lines[0], 30)
                      .Space(5)
                      .Fit(lines[1], 30)
                      .Space(5)
                      .Fit(lines[2], 30)
                      .Space(75)
                      .Fit(e.Name, 35)
                      .Space(35)
                      .Space(10));

    // A written amount goes through OverpunchAmount, and an unwritten one is "0". Both are fitted
    // to 11 characters.
    auto moa = [&](const char* q, Money v, bool written) {
        out.push_back(Segment("MOA").Code(q).Fit(
            written ? QString::fromLatin1(OverpunchAmount("0.00", v)) : QStringLiteral("0"), 11));
    };
    // Most qualifiers show their value only when it is above zero. Zero and negative values become
    // "0".
    auto positive = [&](const char* q, Money v) { moa(q, v, v > Money()); };
    // The annual value comes from ResidenceAnnualValue, which uses the row and the income year. It
    // decides 500, 502 and 503.
    const Money annual = ResidenceAnnualValue(row, in.IncomeYear);
    moa("500", annual, !annual.IsZero());
    positive("501", row.FurnitureValue);
    // Furniture rent is written in 502 only when there is no annual residence value. Otherwise 502
    // is written as "0".
    moa("502", annual.IsZero() ? row.FurnitureRent : Money(), annual.IsZero());
    const Money furnished = row.FurnitureValue + annual;
    // Qualifier 503 is always written. It shows furniture value plus annual value when that sum is
    // positive, and otherwise the furniture rent, even when that is zero or negative.
    moa("503", furnished > Money() ? furnished : row.FurnitureRent, true);
    positive("504", Abs(row.AvRentEmployee) + row.AvRentEmployee1);
    positive("505", row.ResidenceValue);
    // Each utility item is truncated before summing, so 506 and the household total 509 are sums
    // of whole-dollar parts. Driver is added to 509 untruncated.
    const Money utilities = row.PublicUtilities.TruncDollars() + row.Suitcase.TruncDollars() +
                            row.Tel.TruncDollars() + row.Pager.TruncDollars() +
                            row.GolfBag.TruncDollars() + row.Camera.TruncDollars();
    positive("506", utilities);
    positive("507", row.Driver);
    const Money upkeep = row.Upkeep.TruncDollars() + row.Servant.TruncDollars();
    positive("508", upkeep);
    const Money household = utilities + row.Driver + upkeep;
    positive("509", household);
    positive("510", row.HotelAccommodation);
    positive("511", row.HotelAmt);
    // A hotel amount larger than the accommodation makes this negative. Qualifier 512 then shows
    // "0", but the negative value still reduces total.
    const Money hotel = row.HotelAccommodation - row.HotelAmt;
    positive("512", hotel);
    positive("513", row.CostOfHome);
    // The grand total adds values that were written as "0" because they were not positive. For
    // example, a residence value of 1200, a household total of 300, a hotel difference of -100 and
    // other benefits of 50 give 1450.
    Money total = row.ResidenceValue + household + hotel + row.CostOfHome;
    const Money pairs[] = {row.InterestPayment + row.InterestPayment1,
                           row.LifeInsurance + row.LifeInsurance1,
                           row.FreeHoliday + row.FreeHoliday1,
                           row.EducationalExpense + row.EducationalExpense1,
                           row.NonMonetaryAward + row.NonMonetaryAward1,
                           row.ClubFee + row.ClubFee1,
                           row.AssetGain + row.AssetGain1,
                           row.VehicleCost + row.VehicleCost1,
                           row.CarBenefit + row.CarBenefit1};
    const char* qualifiers[] = {"514", "515", "516", "517", "518", "519", "520", "521", "522"};
    // Each of the nine benefit pairs adds its two parts. The pair is written only when positive,
    // but always added to total.
    for (size_t i = 0; i < 9; ++i) {
        positive(qualifiers[i], pairs[i]);
        total += pairs[i];
    }
    const Money other = row.OtherBenefit + row.OtherBenefit1;
    total += other;
    positive("523", total);
    positive("524", other);

    // Counts are stored as Money, written as whole numbers and fitted to three characters.
    auto qty = [&](const char* q, Money v) {
        out.push_back(Segment("QTY").Code(q).Fit(WholeDollarsText(v), 3));
    };
    qty("300", row.NoOfDay);
    qty("301", row.HomePassageSelf);
    qty("302", row.HomePassageWife);
    qty("303", row.HomePassageChild);
    // The employee share count is right-aligned, unlike the other QTY fields.
    out.push_back(Segment("QTY").Code("329").FitRight(QString::number(row.NoOfEmpShare), 3));
    // Occupation dates appear only when there is a residence value. Otherwise an invalid QDate is
    // passed, leaving Dtm102 to write whatever it produces for that.
    const bool occupied = !row.ResidenceValue.IsZero();
    out.push_back(Dtm102("600", occupied ? row.OccpFrom : QDate()));
    out.push_back(Dtm102("601", occupied ? row.OccpTo : QDate()));
    return out;
}

FileResult WriteCrimsonAppendix8a(OutputFiles& files, const QString& path, const CrimsonInput& in,
                                  const std::vector<Appendix8aRow>& rows, bool anyBenefitInKind,
                                  MessageLog& log, Prompter& prompter, Progress& progress) {
    FileResult result;
    // With no benefit in kind or no rows, any old file is removed and a default result is
    // returned. This happens before the employee-count check.
    if (!anyBenefitInKind || rows.empty()) {
        RemoveStale(files, path, prompter);
        return result;
    }
    if (!EmployeeCountAllowed(in.Employees.size(), prompter)) {
        result.Outcome = FileOutcome::TooManyEmployees;
        return result;
    }
    // The index holds pointers into rows, so rows must stay alive for the whole write. Several
    // rows for one employee code keep their order and each becomes its own group.
    QHash<QString, std::vector<const Appendix8aRow*>> byEmployee;
    for (const Appendix8aRow& r : rows) byEmployee[r.EmpCode].push_back(&r);
    // Outcome is set to Written only once the file exists. Cancelling changes it to Cancelled but
    // still writes the closing segment.
    const auto file = files.Create(path);
    SegmentWriter out(*file);
    result.Outcome = FileOutcome::Written;
    for (const Segment& s : HeaderSegments(MessageKind::Appendix8a, in.Header, log)) out.Put(s);
    progress.Show(static_cast<int>(in.Employees.size()), QString());
    for (const CrimsonEmployee& e : in.Employees) {
        if (!progress.Step()) {
            result.Outcome = FileOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("IRA8A Process Employee ") + e.Employee.EmpNo);
        // Employees are written in the run's order, not in row order. Those without a main record
        // or with zero benefit-in-kind income write none of their rows.
        if (!e.Main || e.Main->Get(Col::VALUEINKIND).IsZero()) continue;
        // The lookup matches EmpCode to EmpNo exactly, with no trimming. Rows whose code matches
        // no written employee never appear, and ++result.Count numbers the first group 1.
        for (const Appendix8aRow* r : byEmployee.value(e.Employee.EmpNo))
            for (const Segment& s : Appendix8aGroup(in, e, *r, ++result.Count, log)) out.Put(s);
    }
    // The closing segment is written whether or not any group was.
    out.Put(ClosingSegment());
    out.Close();
    progress.SetMessage(QStringLiteral("File(Appendix 8A) have been generated."));
    return result;
}

}  // namespace ye::submission::crimson
