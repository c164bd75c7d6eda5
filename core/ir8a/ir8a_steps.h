#pragma once
// The steps of the IR8A run after the pay history: benefits in kind (pay codes with a benefit
// field, Appendix 8A values, residence values), share option gains, linked employees, empty
// rows and the stored adjustments.

#include "ir8a/ir8a_run.h"

#include <QHash>
#include <vector>

namespace ye::ir8a {

// Every benefit pay code paid in the year leaves a line in IR8AREC under the employee's main row
// (REC_ID "O"): CODE the pay code, DESC its description, TOTAL the year's sum, UNIT and DAY 0.
// The lines of pay codes are rebuilt for every employee computed; lines of other codes (benefit
// items keyed in the payroll) and of other years stay.
class Ir8aYearSteps : public Ir8aSteps {
public:
    void Prepare(Ir8aRun& run) override;
    AppendixResult AppendixValues(Ir8aRun& run, const EmployeeRow& e, Ir8arRecord& c) override;
    void ShareGains(Ir8aRun& run, const EmployeeRow& e, Ir8arRecord& c) override;
    void ResidenceValues(Ir8aRun& run, const EmployeeRow& e) override;
    void MergeAndClean(Ir8aRun& run) override;
    int ApplyAdjustments(Ir8aRun& run) override;

private:
    struct BenefitCode {
        QString Code, Desc, Field;  // Field: the IRDX8A amount column, "" when BFIELD names none
        QString FieldAsKeyed;       // BFIELD as stored
        Money Amount;               // sum of the year, all companies
    };
    struct ShareRow {
        Money Gross;
        QDate Granted;
        QString ShareType;
    };
    void BenefitCodes(Ir8aRun& run, const EmployeeRow& e);

    QHash<QString, std::vector<BenefitCode>> benefitCodes_;  // by employee, in code order
    QHash<QString, QStringList> storedLines_;            // employee -> codes of his pay-code lines
    QHash<QString, std::pair<Money, Money>> voluntary_;  // employee -> sum NSPDAILY, sum NSPRATE
    QHash<QString, std::vector<std::pair<Money, Money>>>
        refunds_;  // employee -> (EE_REFUND, ER_REFUND)
    QHash<QString, std::vector<ShareRow>> shares_;
    bool computeResidence_ = false;
    std::vector<Row> mergePairs_;   // EMPMERGE, in (EMP_NO1, EMP_NO2) order
    std::vector<Row> adjustments_;  // IR8A_ADJ of the year, in the order they are applied
};

// The stored adjustments (IR8A_ADJ rows of the year, read with the run's sources) over the
// run's rows; returns the number of computed rows they changed. Only employees of the run are
// touched.
int ApplyAdjustments(Ir8aRun& run, const std::vector<Row>& adjustments);
// Linked employees (EMPMERGE rows read with the run's sources): the record of EMP_NO1 is added
// into that of EMP_NO2 and removed.
void MergeLinkedEmployees(Ir8aRun& run, const std::vector<Row>& pairs);
// Removes the rows without any reported amount; returns the number of rows kept.
int CleanupRecords(Ir8aRun& run);

// The "IRAS" action of the record editors: the employee alone is computed without merge and
// adjustments, and the amounts of his TYPE "C" record are returned as IR8A_ADJ column values
// (nullopt when he has no record; the run's messages were shown). The user's IR8AR rows are
// deleted afterwards, as the computation was only a means to the values. A database error
// propagates as DbError.
std::optional<QVariantMap> ComputedAdjustmentValues(Connection& c, const SessionContext& session,
                                                    Prompter& prompter, Progress& progress,
                                                    const QString& empNo);
// The same action for a stored IR8A_ADJ row (by AUTOINC): its employee's computed amounts
// replace the row's. False when nothing was copied.
bool CopyComputedAmountsToAdjustment(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, qint64 autoInc);

}  // namespace ye::ir8a
