/*
 * Builds the fixed-width IR8S text file. ReadIr8sFileInput collects every employee of the
 * submission and, for those that qualify, loads the main record, particulars, monthly CPF and
 * refunds through EmployeeFigures. WriteIr8sFile then writes one header record and one detail
 * record per qualifying employee. Each record is assembled by a RecordBuilder of Ir8sRecordLength
 * characters, whose fields are placed by start position (from 1) and width. Amounts go through an
 * AmountWriter that reports to the MessageLog under the employee's label. The checks made here log
 * a problem and still build the record.
 */
#include "submission/text/ir8s_file.h"

#include "submission/employee_rules.h"
#include "submission/field_coding.h"
#include "submission/text/text_records.h"

namespace ye::submission {

namespace {

// "T" gives "Y", "F" gives "N", anything else a blank.
std::string TrueFalseFlag(const QString& value) {
    // Trimming lets " T " count as "T"; a lower-case "t" is not matched and gives a blank.
    const QString v = value.trimmed();
    if (v == QLatin1String("T")) return "Y";
    if (v == QLatin1String("F")) return "N";
    return " ";
}

// Labels for messages only, indexed by static_cast<int>(CpfColumn), so the entries follow that
// enum's numbering.
const char* const kColumnNames[CpfColumnCount] = {
    "ordinary wages",   "employer CPF on ordinary wages",   "employee CPF on ordinary wages",
    "additional wages", "employer CPF on additional wages", "employee CPF on additional wages"};

}  // namespace

// The fields run without gaps: 1+1+4 ends at 6, the payer ID sits at 8 to 19, the file type "IR8S"
// at 259 to 268, and 932 blanks bring the record to 1200 characters.
std::string Ir8sHeaderRecord(const Ir8sFileInput& input, MessageLog& log) {
    const PayerParticulars& p = input.Payer;
    RecordBuilder r(Ir8sRecordLength);
    r.Field(1, 1, "0");
    r.Field(2, 1, Flag(p.CompanyType));
    r.Field(3, 4, LeftField(QString::number(input.IncomeYear), 4));
    // A blank ID type is only logged; the field is still written from whatever Flag returns for
    // it.
    if (p.PayerIdType.trimmed().isEmpty())
        log.LogSubmissionError(QStringLiteral("Organization ID TYPE cannot be blank !"));
    r.Field(7, 1, Flag(p.PayerIdType));
    CheckPayerIdLength(p, log);
    r.Field(8, 12, PayerIdField(p));
    CheckAuthorisedPerson(p, log);
    r.Field(20, 30, LeftField(p.AuthorisedPerson, 30));
    r.Field(50, 30, LeftField(p.Designation, 30));
    r.Field(80, 60, LeftField(p.CompanyName, 60));
    r.Field(140, 20, LeftField(p.Telephone, 20));
    r.Field(160, 60, LeftField(p.Email, 60));
    // The IR8S batch is always an original one, whatever the dialog says.
    r.Field(220, 1, "O");
    r.Field(221, 8, DateField(input.BatchDate));
    r.Field(229, 30, Filler(30));
    r.Field(259, 10, LeftField(QStringLiteral("IR8S"), 10));
    r.Field(269, 932, Filler(932));
    return r.Finish();
}

// Layout after the name: the month block starts at 95, then the totals, then the indicators at
// 785, the refund slots at 819 and filler to 1200.
std::string Ir8sDetailRecord(const Ir8sFileInput& input, const Ir8sEmployee& row, MessageLog& log) {
    const SubmissionEmployee& e = row.Employee;
    const QString emp = e.EmpNo;
    RecordBuilder r(Ir8sRecordLength);
    AmountWriter money(r, log, QStringLiteral("Employee ") + emp);
    r.Field(1, 1, "1");
    const IdNumber id = IdTypeAndNumber(e.NewIc, e.IncomeTaxAcNo, e.EmpPassAcNo, e.PassportNo);
    if (id.Source == IdSource::None)
        log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                               QStringLiteral(" NRIC/Fin/Work Permit#/Passport# cannot be blank!"));
    r.Field(2, 1, Flag(id.Type));
    r.Field(3, 12, LeftField(id.Number, 12));
    r.Field(15, 40, LeftField(e.Name, 40));
    r.Field(55, 40, Filler(40));

    // The totals are summed from the same reported values that are written per month, so each
    // total agrees with its twelve month fields.
    std::array<Money, CpfColumnCount> totals{};
    // Twelve months times six columns times 9 characters is 648, so the month block fills 95 to
    // 742. The six 7-character totals fill 743 to 784, which is where the fixed position 785 takes
    // over.
    int position = 95;
    for (int month = 1; month <= 12; ++month) {
        for (CpfColumn col : CpfColumns) {
            const Money v = ReportedMonthlyCpf(row.Months.Value(month, col));
            totals[static_cast<size_t>(col)] += v;
            // The months are written in cents in 9 characters; the totals below are written as
            // whole amounts in 7.
            money.Cents(position, 9, v,
                        QString::fromLatin1(kColumnNames[static_cast<int>(col)]) +
                            QStringLiteral(" of month %1").arg(month));
            position += 9;
        }
    }
    for (CpfColumn col : CpfColumns) {
        money.Whole(position, 7, totals[static_cast<size_t>(col)],
                    QStringLiteral("total ") +
                        QString::fromLatin1(kColumnNames[static_cast<int>(col)]));
        position += 7;
    }

    const Ir8sParticulars& p = row.Particulars;
    r.Field(785, 8, DateOrBlanks(p.OverseaFrom));
    r.Field(793, 8, DateOrBlanks(p.OverseaTo));
    r.Field(801, 1, TrueFalseFlag(p.OverseaContribute));
    r.Field(802, 1, TrueFalseFlag(p.IsCapping));
    const bool prApproved = e.PrApproveDate.isValid();
    // "Y" when the PR approval date falls on or after 1 January two years before the income year.
    // For income year 2015 that is any date from 2013-01-01. A missing (invalid) date gives "N".
    r.Field(803, 1, prApproved && e.PrApproveDate >= QDate(input.IncomeYear - 2, 1, 1) ? "Y" : "N");
    // An explicit PrContStatus wins, as T/F mapped to Y/N with anything else blank. Otherwise an
    // approved PR gets "Y" only when FundLevy is exactly "PR_ER". With neither, the field stays
    // blank.
    std::string prContribution = " ";
    if (!p.PrContStatus.trimmed().isEmpty())
        prContribution = TrueFalseFlag(p.PrContStatus);
    else if (prApproved)
        prContribution = e.FundLevy == QLatin1String("PR_ER") ? "Y" : "N";
    r.Field(804, 1, prContribution);

    const Money variance = row.Main.Get(ir8a::Col::VARIANCE);
    const Money inLieu = row.Main.Get(ir8a::Col::PAYMENT_IN_LIEU);
    // The field is blank only when both amounts are zero. If only the variance is non-zero, the
    // payment-in-lieu amount is still what is written, possibly zero.
    if (variance.IsZero() && inLieu.IsZero())
        r.Field(805, 7, Filler(7));
    else
        money.Whole(805, 7, inLieu, QStringLiteral("employer voluntary or excess CPF"));
    money.Whole(812, 7, row.Main.Get(ir8a::Col::VOLEMPEE),
                QStringLiteral("employee voluntary CPF"));

    // Three refund slots; a slot without a refund row holds zero amounts and blank dates.
    for (int slot = 0; slot < 3; ++slot) {
        // Slots beyond the refund rows get a default RefundRow; refund rows past the third are not
        // written.
        const ir8a::RefundRow f = slot < static_cast<int>(row.Refunds.size())
                                      ? row.Refunds[static_cast<size_t>(slot)]
                                      : ir8a::RefundRow();
        // Each slot takes 75 characters (7+8+8+8+7+7+8+7+7+8), giving 819, 894 and 969. The last
        // slot ends at 1043, which is why the filler starts at 1044.
        const int at = 819 + 75 * slot;
        const QString name = QStringLiteral("refund %1 ").arg(slot + 1);
        // Refund amounts are rounded to whole units before writing, unlike the main amounts above.
        money.Whole(at, 7, f.AddWages.RoundWhole(), name + QStringLiteral("additional wages"));
        r.Field(at + 7, 8, DateOrBlanks(f.AddFromDate));
        r.Field(at + 15, 8, DateOrBlanks(f.AddToDate));
        r.Field(at + 23, 8, DateOrBlanks(f.AddPayDate));
        money.Whole(at + 31, 7, f.ErRefund.RoundWhole(), name + QStringLiteral("to employer"));
        money.Whole(at + 38, 7, f.ErInt.RoundWhole(),
                    name + QStringLiteral("interest to employer"));
        r.Field(at + 45, 8, DateOrBlanks(f.RefundErDate));
        money.Whole(at + 53, 7, f.EeRefund.RoundWhole(), name + QStringLiteral("to employee"));
        money.Whole(at + 60, 7, f.EeInt.RoundWhole(),
                    name + QStringLiteral("interest to employee"));
        r.Field(at + 67, 8, DateOrBlanks(f.RefundEeDate));
    }
    r.Field(1044, 107, Filler(107));
    r.Field(1151, 50, Filler(50));
    return r.Finish();
}

WriteResult WriteIr8sFile(OutputFile& out, const QString& fileName, const Ir8sFileInput& input,
                          MessageLog& log, Prompter& prompter, Progress& progress) {
    WriteResult result;
    const QString ready = QStringLiteral("Ready for writing..........") + fileName;
    progress.SetMessage(ready);
    // The limit is checked before anything is written; this path returns Count 0 without writing
    // to or closing out.
    if (input.Employees.size() > static_cast<size_t>(MaxSubmissionEmployees)) {
        prompter.Error(QStringLiteral("The maximun number of employee is 9999. Program exit !"));
        result.Outcome = WriteOutcome::TooManyEmployees;
        return result;
    }
    out.Write(Ir8sHeaderRecord(input, log));
    // The range is all employees, qualifying or not, because each one takes a progress step before
    // the qualification test.
    progress.Show(static_cast<int>(input.Employees.size()), ready);
    for (const Ir8sEmployee& employee : input.Employees) {
        progress.SetMessage(QStringLiteral("IR8S Process Employee ") + employee.Employee.EmpNo);
        // On cancel, the loop ends but the file is still closed below, and Count holds the records
        // written so far.
        if (!progress.Step()) {
            result.Outcome = WriteOutcome::Cancelled;
            break;
        }
        if (!employee.Qualifies) continue;
        out.Write(Ir8sDetailRecord(input, employee, log));
        ++result.Count;
    }
    out.Close();
    progress.SetMessage(QStringLiteral("File(IR8S) have been generated."));
    return result;
}

// Two passes: the first records qualification and gathers the qualifying EMP_NOs. LoadMonthlyCpf
// then loads their monthly CPF in one call, before the second pass reads it back through
// MonthlyCpfOf.
Ir8sFileInput ReadIr8sFileInput(EmployeeFigures& figures,
                                const std::vector<SubmissionEmployee>& employees,
                                const PayerParticulars& payer, int incomeYear, const QDate& today) {
    Ir8sFileInput in;
    in.IncomeYear = incomeYear;
    in.BatchDate = today;
    in.Payer = payer;
    QStringList qualifying;
    in.Employees.reserve(employees.size());
    for (const SubmissionEmployee& e : employees) {
        Ir8sEmployee row;
        row.Employee = e;
        row.Qualifies = figures.QualifiesForIr8s(e.EmpNo);
        if (row.Qualifies) qualifying << e.EmpNo;
        in.Employees.push_back(std::move(row));
    }
    figures.LoadMonthlyCpf(qualifying);
    for (Ir8sEmployee& row : in.Employees) {
        // Non-qualifying employees keep default Main, Particulars, Months and Refunds; the writer
        // skips them anyway.
        if (!row.Qualifies) continue;
        const QString& emp = row.Employee.EmpNo;
        row.Main = *figures.MainRecord(emp);
        row.Particulars = figures.Particulars(emp);
        row.Months = figures.MonthlyCpfOf(emp);
        row.Refunds = figures.Refunds(emp);
    }
    return in;
}

}  // namespace ye::submission
