#pragma once
// TDataModule2: the CPF-excess list. For every employee the user sees it yields the
// contributions paid on additional wages beyond the year's ceiling (the variance) and its
// employee and employer shares. The IR8A run reads it through VarianceOf. Amounts x 10000.

#include "app/session.h"
#include "cpf/cpf_data.h"
#include "ir8a/ir8a_run.h"

#include <QHash>
#include <QSet>
#include <map>

namespace ye::ir8a {

struct ExcessMonth {
    QString Period;
    Money OwWage, AwWage, Paid, EmployeeCpf, EmployerCpf;
};

struct ExcessRow {
    QString EmpNo, Name, FundAcNo, FundLevy;
    QDate Dob, PrApproveDate, TerminationDate, LastPaymentDate;
    Money OwWage, AwWage, SumEmployeeCpf, SumEmployerCpf, Paid;  // sums of the year
    // Computed.
    Money Owaw, CpfMax, Variance, EmpeeVariance, EmperVariance;
    // Rate rows the computation needed and the rate table lacks ("No CPF rate row for ...").
    // With any, the variance is left at 0: it cannot be known.
    QStringList MissingRates;
    std::vector<ExcessMonth> Months;
};

class TDataModule2 : public CpfExcessSource {
public:
    TDataModule2(Connection& c, const SessionContext& session, Progress& progress);
    // Reads the list and the months; throws DbError.
    void Open();
    std::optional<std::pair<Money, Money>> VarianceOf(const QString& empNo) override;
    QStringList MessagesOf(const QString& empNo) override;
    // The computed row, nullptr when the employee is not on the list.
    const ExcessRow* Find(const QString& empNo);
    const std::map<QString, ExcessRow>& Rows() const { return rows_; }

    // The excess of one row (fills its computed columns). Public for the reports.
    void Compute(ExcessRow& row) const;

private:
    struct Due {
        Money Employee, Employer, Total, EmpeeVariance, EmperVariance;
        QStringList MissingRates;  // one per rate key and age band
        QSet<QString> MissingKeys;
    };
    void MonthlyExcess(const ExcessRow& row, Money v, Money cpfMax, Due& due) const;
    void MonthDue(const ExcessRow& row, const ExcessMonth& m, const Money* excess, Due& due) const;

    Connection& c_;
    const SessionContext& session_;
    Progress& progress_;
    std::map<QString, ExcessRow> rows_;
    QSet<QString> computed_;
    std::map<cpf::RateTable, std::vector<cpf::RateRow>> rates_;
    QHash<QString, std::pair<double, double>>
        voluntary_;  // EMP_NO + PERIOD -> ER_VOL, EE_VOL (percent)
};

}  // namespace ye::ir8a
