/*
 * Builds the Appendix 8A submission file. It writes a header record with the payer's particulars
 * and batch, then one detail record per residence row for each employee whose main IR8A record has
 * a nonzero value in kind. Each record is built field by field with RecordBuilder, and amounts are
 * written through AmountWriter. ReadAppendix8aFileInput gathers the employees and their rows from
 * the computed figures. WriteAppendix8AFile writes the records in order under the progress window,
 * then closes the file.
 */
#include "submission/text/appendix8a_file.h"

#include "submission/employee_rules.h"
#include "submission/field_coding.h"
#include "submission/text/text_records.h"

namespace ye::submission {

namespace {

// A whole number of days or passages, right-justified with zeros.
std::string WholeNumber(Money value, int width) {
    // Truncates to whole units, then right-justifies with zeros: 12.9 with width 3 gives "012". A
    // longer text keeps only its first width characters.
    return RightField(value.TruncDollars().Text(0), width, '0');
}

}  // namespace

std::string Appendix8aHeaderRecord(const Appendix8aFileInput& input, MessageLog& log) {
    const PayerParticulars& p = input.Payer;
    RecordBuilder r(Appendix8aRecordLength);
    r.Field(1, 1, "0");
    r.Field(2, 1, Flag(p.CompanyType));
    // A year of more than four digits keeps its first four.
    r.Field(3, 4, LeftField(QString::number(input.IncomeYear), 4));
    r.Field(7, 1, Flag(p.PayerIdType));
    CheckPayerIdLength(p, log);
    r.Field(8, 12, PayerIdField(p));
    CheckAuthorisedPerson(p, log);
    r.Field(20, 30, LeftField(p.AuthorisedPerson, 30));
    r.Field(50, 30, LeftField(p.Designation, 30));
    r.Field(80, 60, LeftField(p.CompanyName, 60));
    r.Field(140, 20, LeftField(p.Telephone, 20));
    r.Field(160, 60, LeftField(p.Email, 60));
    // Only exactly "O" gives an original batch; anything else is written as "A".
    r.Field(220, 1, input.BatchIndicator == QLatin1String("O") ? "O" : "A");
    r.Field(221, 8, DateField(input.BatchDate));
    r.Field(229, 30, Filler(30));
    r.Field(259, 10, LeftField(QStringLiteral("A8A"), 10));
    // The fields end at position 700, which must equal Appendix8aRecordLength or Finish throws.
    r.Field(269, 432, Filler(432));
    return r.Finish();
}

std::string Appendix8aDetailRecord(const Appendix8aFileInput& input, const SubmissionEmployee& e,
                                   const Appendix8aRow& a, MessageLog& log) {
    RecordBuilder r(Appendix8aRecordLength);
    // money writes the cents fields into r, given the log and this employee's label.
    AmountWriter money(r, log, QStringLiteral("Employee ") + e.EmpNo);
    r.Field(1, 1, "1");
    // IdTypeAndNumber picks the type flag and the number from the four identifiers.
    const IdNumber id = IdTypeAndNumber(e.NewIc, e.IncomeTaxAcNo, e.EmpPassAcNo, e.PassportNo);
    r.Field(2, 1, Flag(id.Type));
    r.Field(3, 12, LeftField(id.Number, 12));
    r.Field(15, 40, LeftField(e.Name, 40));
    r.Field(55, 40, Filler(40));

    // The residence address with its postal code at the end, wrapped like the employee's.
    const QString address =
        (a.Addr1 + QStringLiteral(" ") + a.Addr2.trimmed() + QStringLiteral(" ") +
         a.Addr3.trimmed() + QStringLiteral(" ") + a.Postal)
            .trimmed();
    // Wrapped at 29 characters into the three 30-character fields at 95, 125 and 155. Lines past
    // the third are dropped, and missing ones are written as blanks.
    const auto lines = WrapText(address, 29);
    for (int i = 0; i < 3; ++i)
        r.Field(95 + 30 * i, 30,
                LeftField(i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)]
                                                             : QString(),
                          30));
    r.Field(185, 8, DateOrBlanks(a.OccpFrom));
    r.Field(193, 8, DateOrBlanks(a.OccpTo));
    r.Field(201, 3, WholeNumber(a.NoOfDay, 3));

    const Money annualValue = ResidenceAnnualValue(a, input.IncomeYear);
    const Money base = annualValue > Money() ? annualValue : a.FurnitureRent;
    // The number sharing is written only when there is an annual value or, failing that, furniture
    // rent; otherwise the field is "00".
    r.Field(204, 2, base > Money() ? RightField(QString::number(a.NoOfEmpShare), 2, '0') : "00");
    money.Cents(206, 9, annualValue, QStringLiteral("annual value of premises"));
    r.Field(215, 1, Flag(a.FurnitureIndicator.left(1)));
    money.Cents(216, 9, a.FurnitureValue, QStringLiteral("value of furniture and fittings"));
    // Rent paid to the landlord is left blank when the premises have an annual value.
    if (annualValue > Money())
        r.Field(225, 9, Filler(9));
    else
        money.Cents(225, 9, a.FurnitureRent, QStringLiteral("rent paid to landlord"));
    // Example: with no annual value, no furniture value and rent of 500.00, the taxable value is
    // 500.00. With an annual value of 1,000.00 and furniture of 200.00, it is 1,200.00.
    if (a.FurnitureValue > Money() || annualValue > Money())
        money.Cents(234, 9, a.FurnitureValue + annualValue,
                    QStringLiteral("taxable value of place of residence"));
    else
        money.Cents(234, 9, a.FurnitureRent, QStringLiteral("taxable value of place of residence"));
    // Only AvRentEmployee is made positive: -300.00 and 50.00 give 350.00.
    const Money rentByEmployee =
        (a.AvRentEmployee.IsNegative() ? -a.AvRentEmployee : a.AvRentEmployee) + a.AvRentEmployee1;
    money.Cents(243, 9, rentByEmployee, QStringLiteral("rent paid by employee"));
    // The rounded value goes into the total, while the field is written from the unrounded value.
    const Money residence = a.ResidenceValue.RoundDecimals(2);
    money.Cents(252, 9, a.ResidenceValue, QStringLiteral("total taxable value of residence"));

    // Each item is truncated to dollars before adding: 10.60 and 5.70 give 15, not 16.
    auto whole = [](std::initializer_list<Money> items) {
        Money sum;
        for (Money m : items) sum += m.TruncDollars();
        return sum;
    };
    const Money utilities =
        whole({a.PublicUtilities, a.Suitcase, a.Tel, a.Pager, a.GolfBag, a.Camera});
    const Money driver = whole({a.Driver});
    const Money servant = whole({a.Upkeep, a.Servant});
    const Money housekeeping = utilities + driver + servant;
    money.Cents(261, 9, utilities, QStringLiteral("utilities"));
    money.Cents(270, 9, driver, QStringLiteral("driver"));
    money.Cents(279, 9, servant, QStringLiteral("servant"));
    money.Cents(288, 9, housekeeping, QStringLiteral("utilities and housekeeping"));
    // Rounded to cents for the total, while the fields at 297 to 315 are written from the
    // unrounded amounts.
    const Money hotel = (a.HotelAccommodation - a.HotelAmt).RoundDecimals(2);
    money.Cents(297, 9, a.HotelAccommodation, QStringLiteral("hotel accommodation"));
    money.Cents(306, 9, a.HotelAmt, QStringLiteral("paid for hotel accommodation"));
    money.Cents(315, 9, a.HotelAccommodation - a.HotelAmt,
                QStringLiteral("taxable hotel accommodation"));
    money.Cents(324, 9, a.CostOfHome, QStringLiteral("home leave passage"));
    r.Field(333, 2, WholeNumber(a.HomePassageSelf, 2));
    r.Field(335, 2, WholeNumber(a.HomePassageWife, 2));
    r.Field(337, 2, WholeNumber(a.HomePassageChild, 2));
    const QString qhq = a.QhqStatus.trimmed();
    r.Field(339, 1, qhq == QLatin1String("Y") || qhq == QLatin1String("N") ? Flag(qhq) : " ");

    const struct {
        Money Sum;
        const char* Name;
    } benefits[] = {
        {whole({a.InterestPayment, a.InterestPayment1}), "interest payment"},
        {whole({a.LifeInsurance, a.LifeInsurance1}), "life insurance"},
        {whole({a.FreeHoliday, a.FreeHoliday1}), "holidays"},
        {whole({a.EducationalExpense, a.EducationalExpense1}), "educational expenses"},
        {whole({a.NonMonetaryAward, a.NonMonetaryAward1}), "long service awards"},
        {whole({a.ClubFee, a.ClubFee1}), "club fees"},
        {whole({a.AssetGain, a.AssetGain1}), "gains from assets"},
        {whole({a.VehicleCost, a.VehicleCost1}), "cost of motor vehicle"},
        {whole({a.CarBenefit, a.CarBenefit1}), "car benefits"},
        {whole({a.OtherBenefit, a.OtherBenefit1}), "other benefits"},
    };
    // The total adds the values as written (in cents).
    Money total = residence + housekeeping + hotel + a.CostOfHome.RoundDecimals(2);
    // The ten benefits sit 9 apart starting at 340, the last at 421, so the total falls at 430.
    int position = 340;
    for (const auto& b : benefits) {
        money.Cents(position, 9, b.Sum, QString::fromLatin1(b.Name));
        total += b.Sum;
        position += 9;
    }
    money.Cents(430, 9, total, QStringLiteral("total value of benefits in kind"));
    r.Field(439, 212, Filler(212));
    r.Field(651, 50, Filler(50));
    return r.Finish();
}

WriteResult WriteAppendix8AFile(OutputFile& out, const QString& fileName,
                                const Appendix8aFileInput& input, MessageLog& log,
                                Prompter& prompter, Progress& progress) {
    WriteResult result;
    const QString ready = QStringLiteral("Ready for writing..........") + fileName;
    progress.SetMessage(ready);
    // The check comes before the header, so an oversized list writes nothing and the file is not
    // closed here.
    if (input.Employees.size() > static_cast<size_t>(MaxSubmissionEmployees)) {
        prompter.Error(QStringLiteral("The maximun number of employee is 9999. Program exit !"));
        result.Outcome = WriteOutcome::TooManyEmployees;
        return result;
    }
    out.Write(Appendix8aHeaderRecord(input, log));
    // The progress range counts every employee, including those skipped below.
    progress.Show(static_cast<int>(input.Employees.size()), ready);
    for (const Appendix8aEmployee& employee : input.Employees) {
        // A cancel ends the loop, but the file is still closed below, so the records already
        // written stay whole.
        if (!progress.Step()) {
            result.Outcome = WriteOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("IRA8A Process Employee ") + employee.Employee.EmpNo);
        // Employees without a main record, or with zero value in kind, get no detail record. Count
        // counts records, one per row, not employees.
        if (!employee.HasMain || employee.ValueInKind.IsZero()) continue;
        for (const Appendix8aRow& row : employee.Rows) {
            out.Write(Appendix8aDetailRecord(input, employee.Employee, row, log));
            ++result.Count;
        }
    }
    out.Close();
    progress.SetMessage(QStringLiteral("File(Appendix 8A) have been generated."));
    return result;
}

Appendix8aFileInput ReadAppendix8aFileInput(const EmployeeFigures& figures,
                                            const std::vector<SubmissionEmployee>& employees,
                                            const PayerParticulars& payer, int incomeYear,
                                            const QString& batchIndicator, const QDate& today) {
    Appendix8aFileInput in;
    in.IncomeYear = incomeYear;
    in.BatchIndicator = batchIndicator;
    in.BatchDate = today;
    in.Payer = payer;
    in.Employees.reserve(employees.size());
    for (const SubmissionEmployee& e : employees) {
        Appendix8aEmployee row;
        row.Employee = e;
        if (const ir8a::Ir8arRecord* main = figures.MainRecord(e.EmpNo)) {
            row.HasMain = true;
            row.ValueInKind = main->Get(ir8a::Col::VALUEINKIND);
            // Rows are read only when the value in kind is nonzero. Every employee is still added,
            // so the writer's progress covers all of them.
            if (!row.ValueInKind.IsZero()) row.Rows = figures.Appendix8aRows(e.EmpNo);
        }
        in.Employees.push_back(std::move(row));
    }
    return in;
}

}  // namespace ye::submission
