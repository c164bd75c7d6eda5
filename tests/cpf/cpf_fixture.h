#pragma once
// A small company for CPF recalculation tests, on either store: the year's parameters, pay
// codes, pay groups and the published rate rows, plus helpers to add employees, pay runs and
// YTDEMPL rows and to read the results back.

#include "app/session.h"
#include "cpf/cpf_recalc.h"
#include "data/query.h"
#include "tests/support/test_store.h"
#include "util/progress.h"
#include "util/prompter.h"
#include "tests/support/amounts.h"

#include <initializer_list>
#include <utility>

namespace ye::cpf::test {

using ye::test::M;

// The year's parameters (PAYPARA1 with the MASTER password "master-pass", IR8APARA), pay
// codes, the standard pay group's periods of 2014 and 2015 and the published rate rows filed
// under 2015 and 2016.
void FillCpfCompanyBase(Connection& c);

class CpfCompany : public ye::test::TestCompany {
protected:
    void SetUp() override;

    // Next-year bonuses reported for the income year: IR8APARA 2014 BONUS_PAID_1999 "T",
    // with PAYPARA1 and IR8APARA rows for 2015.
    void ReportNextYearBonuses();
    void AddEmployee(const QString& empNo, const QVariantMap& columns = {});
    // A P_HTRX run with its basic pay and the CPF the payroll deducted (employee negative).
    void AddRun(const QString& empNo, const QString& period, const QString& cycle,
                const char* basic, const char* employeeCpf, const char* employerCpf,
                const QVariantMap& columns = {});
    void AddLine(const QString& empNo, const QString& period, const QString& cycle,
                 const QString& code, const char* amount);
    void AddYtd(const QString& empNo, const QString& period, const QString& cycle,
                const QVariantMap& columns);

    Row YtdRow(const QString& empNo, const QString& period, const QString& cycle);
    bool HasYtdRow(const QString& empNo, const QString& period, const QString& cycle);
    // Every YTDEMPL row, in key order, as text: for comparing whole outcomes.
    QStringList YtdDump();
    // Checks the listed amount columns of a row exactly.
    void ExpectAmounts(const Row& row,
                       std::initializer_list<std::pair<const char*, const char*>> expected,
                       const char* what);

    // The user's employee rows, as the login prepares them.
    void PrepareUserRows();
    // Prepares the user's rows, then runs the recalculation.
    CpfRecalcResult Recalc(CpfRecalcOptions options = {});

    SessionContext Session;
    RecordingPrompter Prompter;
    SilentProgress Bar;
};

}  // namespace ye::cpf::test
