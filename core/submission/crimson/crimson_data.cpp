/*
 * Reads what the CrimsonLogic writers need, on top of the IR8A file input: header particulars,
 * plus per-employee look-ups read in bulk and keyed by employee number. These look-ups are the "L"
 * supplementary records, fund descriptions, occupation codes and pay-history presence.
 * Ir8sEmployees marks the employees who qualify for IR8S, then loads monthly CPF for those alone
 * in one call before reading it back per employee, so LoadMonthlyCpf must run before MonthlyCpfOf.
 * Appendix8aRowsOf keeps only the figures' rows with the given record id.
 */
#include "submission/crimson/crimson_data.h"

#include "data/query.h"
#include "submission/text/submission_data.h"

#include <QHash>
#include <QSet>

namespace ye::submission::crimson {

CrimsonInput ReadCrimsonInput(Connection& c, const SessionContext& session,
                              const TDataModule4& data, const QString& batchIndicator,
                              bool negateResults, const QDate& today) {
    Ir8aFileInput base = ReadIr8aFileInput(c, session, data, batchIndicator, negateResults, today);
    CrimsonInput in;
    in.IncomeYear = session.IncomeYear;
    in.Year = base.Year;
    in.Header.YearText = session.IncomeYearText;
    in.Header.Today = today;
    in.Header.BatchIndicator = batchIndicator;
    in.Header.Payer = base.Payer;
    // CO_REG comes from the payroll company record only when company selection is on and a filter
    // is set; otherwise it comes from Paypara1.
    const bool payrollCompany =
        session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty();
    in.Header.CoReg = (payrollCompany ? data.PayrollCompany() : data.Paypara1()).Text("CO_REG");
    // CompanyFound looks at Paypara1 alone, even when CO_REG was taken from the payroll company.
    in.Header.CompanyFound = !data.Paypara1().IsEmpty();
    in.Header.ErisDate = data.Ir8apara().Date("ERIS_DATE");

    // QHash::insert replaces an existing key, so if two "L" rows share an EMPCODE, the last one
    // read wins. Columns that are null in the row are left unset on the record.
    QHash<QString, ir8a::Ir8arRecord> supplement;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT * FROM IR8AR WHERE USERID = :USERID AND TYPE = 'L'"),
                    {{"USERID", session.UserId}})) {
        ir8a::Ir8arRecord rec;
        rec.EmpCode = r.Text("EMPCODE");
        rec.Type = r.Text("TYPE");
        for (int i = 0; i < ir8a::ColumnCount; ++i) {
            const auto col = static_cast<ir8a::Col>(i);
            const QString name = QString::fromLatin1(ir8a::ColumnName(col));
            if (!r.IsNull(name)) rec.Set(col, r.Amount(name));
        }
        supplement.insert(rec.EmpCode, rec);
    }
    QHash<QString, QString> fundDesc;
    // With negateResults nothing is inserted, so every FundDesc reads as an empty string through
    // value().
    if (!negateResults)
        for (const Row& r : SelectRows(c,
                                       QStringLiteral("SELECT EMPCODE, FUND_DESC FROM IRDX8A "
                                                      "WHERE YEAR = :YEAR AND REC_ID = 'O'"),
                                       {{"YEAR", session.IncomeYearText}}))
            fundDesc.insert(r.Text("EMPCODE"), r.Text("FUND_DESC"));
    QSet<QString> occupations;
    for (const Row& r :
         SelectRows(c, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'OCU'")))
        occupations.insert(r.Text("CODE"));
    // The year's pay-history totals hold an employee with pay rows of the run's company.
    QSet<QString> paid;
    // COALESCE lets a null COMPANY match the filter: with an empty filter, only rows whose COMPANY
    // is null or empty count.
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 "
                            "AND COALESCE(COMPANY, '') = :COMPANY"),
             {{"P1", data.Period1()},
              {"P2", data.Period2()},
              {"COMPANY", session.PayrollCompanyFilter}}))
        paid.insert(r.Text("EMPCODE"));

    in.Employees.reserve(base.Employees.size());
    // base.Employees is consumed here; each row's Employee is moved out, so base must not be read
    // afterwards.
    for (Ir8aEmployee& row : base.Employees) {
        CrimsonEmployee e;
        e.Main = row.Main;
        e.Appendix = row.Appendix;
        e.FullRefund = row.RefundWithInterest;
        const QString& no = row.Employee.EmpNo;
        if (const auto it = supplement.constFind(no); it != supplement.constEnd())
            e.Supplement = *it;
        e.FundDesc = fundDesc.value(no);
        e.InPayHistory = paid.contains(no);
        e.OccupationFound = occupations.contains(row.Employee.Occupation);
        // This move must stay after the look-ups, because no and Occupation refer into
        // row.Employee.
        e.Employee = std::move(row.Employee);
        in.Employees.push_back(std::move(e));
    }
    return in;
}

std::vector<Ir8sEmployee> Ir8sEmployees(EmployeeFigures& figures, const CrimsonInput& in) {
    std::vector<Ir8sEmployee> out;
    out.reserve(in.Employees.size());
    QStringList reported;
    for (const CrimsonEmployee& e : in.Employees) {
        Ir8sEmployee row;
        // The pointer refers into in.Employees, so it stays valid only while in lives and its
        // vector is not resized.
        row.Employee = &e;
        row.Qualifies = e.Main && figures.QualifiesForIr8s(e.Employee.EmpNo);
        if (row.Qualifies) reported << e.Employee.EmpNo;
        out.push_back(std::move(row));
    }
    // Only the qualifying employees' CPF is loaded, in one call, before the loop below reads it.
    figures.LoadMonthlyCpf(reported);
    for (Ir8sEmployee& row : out) {
        if (!row.Qualifies) continue;
        const QString& no = row.Employee->Employee.EmpNo;
        row.Months = figures.MonthlyCpfOf(no).Values;
        row.Refunds = figures.Refunds(no);
        const Ir8sParticulars p = figures.Particulars(no);
        row.OverseaContribute = p.OverseaContribute;
        row.IsCapping = p.IsCapping;
        row.PrContStatus = p.PrContStatus;
        row.OverseaFrom = p.OverseaFrom;
        row.OverseaTo = p.OverseaTo;
    }
    return out;
}

std::vector<Appendix8aRow> Appendix8aRowsOf(const EmployeeFigures& figures, const CrimsonInput& in,
                                            const QString& recordId) {
    std::vector<Appendix8aRow> out;
    // Output follows employee order, and within one employee the order the figures return.
    for (const CrimsonEmployee& e : in.Employees)
        for (const Appendix8aRow& r : figures.Appendix8aRows(e.Employee.EmpNo))
            if (r.RecId == recordId) out.push_back(r);
    return out;
}

}  // namespace ye::submission::crimson
