/*
 * Reads, from the database and from the parameter rows of TDataModule4, the inputs for the
 * IR8A-style text files: the submission's employees, the payer, the year parameters and, per
 * employee, the IR8AR record, the Appendix 8A main row and a refund flag. Each lookup table
 * (codes, merges, records, appendix rows, refunds) is read once into a hash keyed by code or
 * EMP_NO. These are joined in memory to the employee list, which keeps its EMP_NO order. The
 * overloads of ReadIr8aFileInput and ReadSupplementFileInput differ in the IR8AR TYPE ("C" or "L")
 * and in how appendix and refund data are read.
 */
#include "submission/text/submission_data.h"

#include "data/dialect.h"
#include "submission/employee_rules.h"

#include <QHash>
#include <QSet>

namespace ye::submission {

namespace {

// Columns that are NULL are never Set, so they keep the value a default Ir8arRecord holds.
ir8a::Ir8arRecord RecordOf(const Row& r) {
    ir8a::Ir8arRecord rec;
    rec.EmpCode = r.Text("EMPCODE");
    rec.Type = r.Text("TYPE");
    rec.BatchInd = r.Text("BATCH_IND");
    for (int i = 0; i < ir8a::ColumnCount; ++i) {
        const auto col = static_cast<ir8a::Col>(i);
        const QString name = QString::fromLatin1(ir8a::ColumnName(col));
        if (!r.IsNull(name)) rec.Set(col, r.Amount(name));
    }
    return rec;
}

// Exists is set for every row read here. Employees without a row get a default-constructed
// Appendix8aMain from QHash::value in the callers.
Appendix8aMain AppendixOf(const Row& r) {
    Appendix8aMain a;
    a.Exists = true;
    a.LifeInsurance = r.Amount("LIFE_INSURANCE");
    a.ExemptIncome = r.Amount("EXEMPT_INCOME");
    a.IncBorneEr = r.Amount("INC_BORNE_ER");
    a.IncBorneEe = r.Amount("INC_BORNE_EE");
    a.Accrued1 = r.Amount("ACCRUED_1");
    a.Accrued2 = r.Amount("ACCRUED_2");
    a.FundPaidEmployer = r.Amount("FUND_PAID_EMPLOYER");
    // This column is read as a float and converted, while the other amounts come through Amount.
    a.OverseaContEe = Money::FromDouble(r.Float("OVERSEA_CONT_EE"));
    a.S45 = r.Text("S45");
    a.IncomeTax = r.Text("INCOME_TAX");
    a.RetrenchApproved = r.Text("RETRENCH_APPROVED");
    a.ExemptInd = r.Text("EXEMPT_IND");
    a.RetireName = r.Text("RETIRE_NAME");
    a.RetrenchApprDate = r.Date("RETRENCH_APPR_DATE");
    return a;
}

}  // namespace

// DISTINCT is needed because the join with IR8AR can give one row per record TYPE for the same
// employee. The single USERID parameter binds both the EMPSERV and the IR8AR test.
std::vector<SubmissionEmployee>
ReadSubmissionEmployees(Connection& c, const SessionContext& session, const TDataModule4& data) {
    const SqlClause conditions = CombineClauses({session.SelectionClause, session.UserQueryClause});
    QVariantMap params = conditions.Params;
    params.insert(QStringLiteral("USERID"), session.UserId);
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT EMPLOYEE.EMP_NO, EMPLOYEE.ADDR1, EMPLOYEE.ADDR2, EMPLOYEE.ADDR3, "
            "EMPLOYEE.IS_EA_OLD, "
            "EMPLOYEE.FUND_LEVY, EMPLOYEE.NATIONAL_CODE, EMPLOYEE.POSTAL_CODE, EMPLOYEE.PAY_GROUP, "
            "EMPLOYEE.CATEGORY, EMPLOYEE.INCOME_TAX_AC_NO, EMPLOYEE.PR_APPROVE_DATE, "
            "EMPLOYEE.EMP_PASS_AC_NO, "
            "EMPLOYEE.PASSPORT_NO, EMPLOYEE.NEW_IC, EMPLOYEE.BANK_ID, EMPLOYEE.TERMINATION_DATE, "
            "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.HIRED_DATE, EMPLOYEE.EMP_NAME, EMPLOYEE.DOB, "
            "EMPLOYEE.SEX, "
            "EMPSERV.OCCUPATION AS OCCUPATION "
            "FROM EMPLOYEE, EMPSERV, IR8AR "
            "WHERE (EMPLOYEE.EMP_NO = EMPSERV.EMP_NO) AND (EMPLOYEE.EMP_NO = IR8AR.EMPCODE) AND "
            "(EMPSERV.USERID = :USERID) AND (IR8AR.USERID = :USERID)") +
        AndText(conditions) + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO");
    const auto rows = SelectRows(c, sql, params);

    QHash<QString, QString> nationality;  // NAT code -> N1CLAIM
    QHash<QString, QString> occupation;   // OCU code -> DESC
    // Only NAT and OCU rows are fetched, so every row that is not NAT is treated as an occupation.
    for (const Row& r : SelectRows(
             c, QStringLiteral("SELECT CODE, CATEGORY, N1CLAIM, ") + QuoteName("DESC") +
                    QStringLiteral(" FROM CODE WHERE CATEGORY = 'NAT' OR CATEGORY = 'OCU'"))) {
        if (r.Text("CATEGORY") == QLatin1String("NAT"))
            nationality.insert(r.Text("CODE"), r.Text("N1CLAIM"));
        else
            occupation.insert(r.Text("CODE"), r.Text("DESC"));
    }
    // Rows are ordered by EMP_NO2, then EMP_NO1, and only the first per EMP_NO2 is kept. Given
    // rows (A, X, d1) and (B, X, d2), X gets d1.
    QHash<QString, QDate> linked;  // EMP_NO2 -> HIRED_DATE of its first row
    for (const Row& r : SelectRows(
             c, QStringLiteral(
                    "SELECT EMP_NO1, EMP_NO2, HIRED_DATE FROM EMPMERGE ORDER BY EMP_NO2, EMP_NO1")))
        if (!linked.contains(r.Text("EMP_NO2")))
            linked.insert(r.Text("EMP_NO2"), r.Date("HIRED_DATE"));

    std::vector<SubmissionEmployee> out;
    out.reserve(rows.size());
    for (const Row& r : rows) {
        SubmissionEmployee e;
        e.EmpNo = r.Text("EMP_NO");
        e.HiredDate = r.Date("HIRED_DATE");
        e.TerminationDate = r.Date("TERMINATION_DATE");
        // The year bounds depend on the pay group. Employees outside their year are dropped before
        // the rest of their fields are read.
        const auto [start, end] = data.YearBounds(r.Text("PAY_GROUP"));
        if (!EmployeeInYear(e.HiredDate, r.Date("LAST_PAYMENT_DATE"), e.TerminationDate, start,
                            end))
            continue;
        e.Name = r.Text("EMP_NAME");
        e.NewIc = r.Text("NEW_IC");
        e.IncomeTaxAcNo = r.Text("INCOME_TAX_AC_NO");
        e.EmpPassAcNo = r.Text("EMP_PASS_AC_NO");
        e.PassportNo = r.Text("PASSPORT_NO");
        e.Addr1 = r.Text("ADDR1");
        e.Addr2 = r.Text("ADDR2");
        e.Addr3 = r.Text("ADDR3");
        e.PostalCode = r.Text("POSTAL_CODE");
        e.IsEaOld = r.Text("IS_EA_OLD");
        e.FundLevy = r.Text("FUND_LEVY");
        e.Category = r.Text("CATEGORY");
        e.NationalCode = r.Text("NATIONAL_CODE");
        e.Sex = r.Text("SEX");
        e.BankId = r.Text("BANK_ID");
        e.Occupation = r.Text("OCCUPATION");
        e.Dob = r.Date("DOB");
        e.PrApproveDate = r.Date("PR_APPROVE_DATE");
        if (const auto it = linked.constFind(e.EmpNo); it != linked.constEnd())
            e.LinkedHireDate = *it;
        // NationalityFound is true whenever the code exists among the NAT rows, even if its
        // N1CLAIM is empty.
        if (const auto it = nationality.constFind(e.NationalCode); it != nationality.constEnd()) {
            e.NationalityFound = true;
            e.NationalityIrasCode = *it;
        }
        // An occupation code with no OCU row gives an empty description.
        e.OccupationDescription = occupation.value(e.Occupation);
        out.push_back(std::move(e));
    }
    return out;
}

// The company name and registration come from the payroll company row only when company selection
// is enabled and a filter is set; otherwise they come from Paypara1. The telephone always comes
// from Paypara1, and the remaining fields from Ir8apara.
PayerParticulars ReadPayer(const SessionContext& session, const TDataModule4& data) {
    const bool payrollCompany =
        session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty();
    const Row& payer = payrollCompany ? data.PayrollCompany() : data.Paypara1();
    PayerParticulars p;
    p.CompanyType = data.Ir8apara().Text("COMPANY_TYPE");
    p.PayerIdType = data.Ir8apara().Text("PAYER_ID");
    p.RegistrationNumber = PayerRegistrationNumber(payer.Text("CO_REG"));
    p.AuthorisedPerson = data.Ir8apara().Text("AUTHORISED_PERSON");
    p.Designation = data.Ir8apara().Text("DESIGNATION");
    p.CompanyName = payer.Text("COMPANY");
    p.Telephone = data.Paypara1().Text("CTEL_NO");
    p.Email = data.Ir8apara().Text("EMAIL_ADDR");
    return p;
}

YearParameters ReadYearParameters(const TDataModule4& data) {
    const Row& r = data.Ir8apara();
    YearParameters y;
    y.IncomeTax = r.Text("INCOME_TAX");
    y.CommPeriod1 = r.Text("COMM_PERIOD1");
    y.CommPeriod2 = r.Text("COMM_PERIOD2");
    y.CommPayment = r.Text("COMM_PAYMENT");
    y.BonusDeclared = r.Date("1998_BONUS_DECLARED");
    y.SupplementBonusDeclared = r.Date("1997_BONUS_DECLARED");
    y.DirectorApproval = r.Date("DIRECTOR_APPROVAL");
    return y;
}

Ir8aFileInput ReadIr8aFileInput(Connection& c, const SessionContext& session,
                                const TDataModule4& data, const QString& batchIndicator,
                                bool negateResults, const QDate& today) {
    return ReadIr8aFileInput(c, session, data, ReadSubmissionEmployees(c, session, data),
                             batchIndicator, negateResults, today);
}

namespace {

// Limited to the income year and REC_ID 'O'. If one EMPCODE has several rows, QHash::insert keeps
// the last one read.
QHash<QString, Appendix8aMain> AppendixMainRows(Connection& c, const SessionContext& session) {
    QHash<QString, Appendix8aMain> appendix;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT * FROM IRDX8A WHERE YEAR = :YEAR AND REC_ID = 'O'"),
                    {{"YEAR", session.IncomeYearText}}))
        appendix.insert(r.Text("EMPCODE"), AppendixOf(r));
    return appendix;
}

// Keyed by EMPCODE, so a second row of the same user, type and employee replaces the first.
QHash<QString, ir8a::Ir8arRecord> Records(Connection& c, const SessionContext& session,
                                          const QString& type) {
    QHash<QString, ir8a::Ir8arRecord> records;
    for (const Row& r : SelectRows(
             c, QStringLiteral("SELECT * FROM IR8AR WHERE USERID = :USERID AND TYPE = :TYPE"),
             {{"USERID", session.UserId}, {"TYPE", type}}))
        records.insert(r.Text("EMPCODE"), RecordOf(r));
    return records;
}

}  // namespace

Ir8aFileInput ReadIr8aFileInput(Connection& c, const SessionContext& session,
                                const TDataModule4& data, std::vector<SubmissionEmployee> employees,
                                const QString& batchIndicator, bool negateResults,
                                const QDate& today) {
    Ir8aFileInput in;
    in.IncomeYear = session.IncomeYear;
    in.BatchIndicator = batchIndicator;
    in.BatchDate = today;
    in.Payer = ReadPayer(session, data);
    in.Year = ReadYearParameters(data);

    const QHash<QString, ir8a::Ir8arRecord> records = Records(c, session, QStringLiteral("C"));
    QHash<QString, Appendix8aMain> appendix;
    // When results are negated, the appendix is not read, and every employee gets a default
    // Appendix8aMain.
    if (!negateResults) appendix = AppendixMainRows(c, session);
    QSet<QString> refunds;
    // An employee is flagged only by an IRREFUND row of the year in which all four amounts are
    // non-zero; a row with some of them zero does not count.
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT DISTINCT EMPCODE FROM IRREFUND WHERE YEAR1 = :YEAR "
                                   "AND ER_REFUND <> 0 AND EE_REFUND <> 0 AND ER_INT <> 0 "
                                   "AND EE_INT <> 0"),
                    {{"YEAR", session.IncomeYearText}}))
        refunds.insert(r.Text("EMPCODE"));

    for (SubmissionEmployee& e : employees) {
        Ir8aEmployee row;
        // An employee with no TYPE "C" record keeps a default Main.
        if (const auto it = records.constFind(e.EmpNo); it != records.constEnd()) row.Main = *it;
        row.Appendix = appendix.value(e.EmpNo);
        row.RefundWithInterest = refunds.contains(e.EmpNo);
        // The employee is moved only after e.EmpNo has served as the key for all three lookups.
        row.Employee = std::move(e);
        in.Employees.push_back(std::move(row));
    }
    return in;
}

// This reads TYPE "L" records and always reads the appendix. RefundWithInterest stays at its
// default because no refund query runs here.
Ir8aFileInput ReadSupplementFileInput(Connection& c, const SessionContext& session,
                                      const TDataModule4& data,
                                      std::vector<SubmissionEmployee> employees,
                                      const QString& batchIndicator, const QDate& today) {
    Ir8aFileInput in;
    in.Supplement = true;
    in.IncomeYear = session.IncomeYear;
    in.BatchIndicator = batchIndicator;
    in.BatchDate = today;
    in.Payer = ReadPayer(session, data);
    in.Year = ReadYearParameters(data);
    const QHash<QString, ir8a::Ir8arRecord> records = Records(c, session, QStringLiteral("L"));
    const QHash<QString, Appendix8aMain> appendix = AppendixMainRows(c, session);
    for (SubmissionEmployee& e : employees) {
        Ir8aEmployee row;
        if (const auto it = records.constFind(e.EmpNo); it != records.constEnd()) row.Main = *it;
        row.Appendix = appendix.value(e.EmpNo);
        row.Employee = std::move(e);
        in.Employees.push_back(std::move(row));
    }
    return in;
}

}  // namespace ye::submission
