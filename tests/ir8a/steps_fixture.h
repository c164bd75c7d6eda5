/*
 * Builds the test fixtures for IR8A runs that follow the pay history. Ir8aPayrollTest writes
 * employees, pay headers and allowance lines into a test company, and reads IR8AR records back.
 * Ir8aStepsTest adds the year's parameter rows in SetUp, then drives one Ir8aRun with
 * Ir8aYearSteps per call to Run. The CPF-excess pairs reach that run through a GivenExcess member
 * that the test fills beforehand. A test inserts its rows, calls Run, then inspects the results
 * through Record, IrdxRow and Records.
 */
#pragma once
// A small payroll for the steps of the IR8A run after the pay history: the run with its year
// steps and a CPF-excess list given per employee, on both stores.

#include "data/query.h"
#include "data/row_writer.h"
#include "ir8a/ir8a_run.h"
#include "ir8a/ir8a_steps.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>
#include <map>

namespace ye::test {

// The excess list as the run reads it: (employee share, employer share) by employee.
class GivenExcess : public ir8a::CpfExcessSource {
public:
    // An employee missing from Rows gives nullopt, so the run sees no excess for them rather than
    // a pair of zeros.
    std::optional<std::pair<Money, Money>> VarianceOf(const QString& empNo) override {
        const auto it = Rows.find(empNo);
        if (it == Rows.end()) return std::nullopt;
        return it->second;
    }
    // Keyed by employee number and filled by the test before Run, because the run reads it through
    // a pointer to this object.
    std::map<QString, std::pair<Money, Money>> Rows;
};

// The pay history of a small company and the IR8A records read back: what every IR8A run
// test needs, whatever steps its run has.
class Ir8aPayrollTest : public TestCompany {
protected:
    // An employee of pay group "M" visible to users.
    void AddEmployee(const char* no, QDate hired, QDate terminated, QDate lastPaid,
                     std::initializer_list<const char*> users) {
        // Every employee gets pay group M and a name built from the number, so "E1" becomes
        // "Employee E1".
        Insert("EMPLOYEE", {{"EMP_NO", no},
                            {"EMP_NAME", QString("Employee ") + no},
                            {"HIRED_DATE", hired},
                            {"TERMINATION_DATE", terminated},
                            {"LAST_PAYMENT_DATE", lastPaid},
                            {"PAY_GROUP", "M"}});
        // Writes one EMPSERV row per listed user, linking the employee to that user; an empty list
        // links them to no user.
        for (const char* user : users) Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", user}});
    }
    void Pay(const char* emp, const QString& period, const char* basic, const char* cpfEmpee,
             const char* cycle = "E") {
        // Amounts arrive as text and go through M(...) to a double; TOTAL_NPL is always zero, and
        // the cycle defaults to "E".
        Insert("P_HTRX", {{"EMPCODE", emp},
                          {"PERIOD", period},
                          {"CYCLE", cycle},
                          {"BASIC", M(basic).ToDouble()},
                          {"CPFEMPEE", M(cpfEmpee).ToDouble()},
                          {"TOTAL_NPL", 0}});
    }
    void Line(const char* emp, const QString& period, const char* code, const char* amount,
              const char* cycle = "E") {
        // The amount text goes through M just as in Pay, and the cycle has the same default.
        Insert("P_DTRXAW", {{"EMPCODE", emp},
                            {"PERIOD", period},
                            {"CYCLE", cycle},
                            {"ALLW_DED_CODE", code},
                            {"AMOUNT", M(amount).ToDouble()}});
    }
    // Twelve monthly runs of 2014.
    void PayYear(const char* emp, const char* basic, const char* cpfEmpee) {
        // The month is zero-padded to two digits, so month 3 makes a period ending in "03" and
        // month 12 one ending in "12".
        for (int m = 1; m <= 12; ++m)
            Pay(emp, QString("2014%1").arg(m, 2, 10, QChar('0')), basic, cpfEmpee);
    }
    Row Record(const char* emp, const char* type = "C", const QString& user = "ANN") {
        // Returns the single row for one user, employee and type; the default user ANN is also the
        // user Run uses by default.
        return SelectOne(Db(),
                         "SELECT * FROM IR8AR WHERE USERID = :U AND EMPCODE = :E AND TYPE = :T",
                         {{"U", user}, {"E", emp}, {"T", type}});
    }
    void ExpectAmounts(const Row& r,
                       std::initializer_list<std::pair<const char*, const char*>> want,
                       const std::string& label) {
        // An ASSERT inside a helper returns only from the helper: on an empty row no column is
        // compared, and the calling test continues but is marked failed.
        ASSERT_FALSE(r.IsEmpty()) << label;
        // Each column is compared as Money, and on failure the actual value is printed through
        // Text(4) next to the label and column.
        for (const auto& [col, amount] : want)
            EXPECT_EQ(r.Amount(col), M(amount))
                << label << " " << col << " = " << r.Amount(col).Text(4).toStdString();
    }

    // Shared by every Run call of a test, so the messages recorded across calls can be read
    // afterwards.
    RecordingPrompter prompter;
    SilentProgress progress;
};

class Ir8aStepsTest : public Ir8aPayrollTest {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // Returns early when the base fixture skipped or failed, so no parameter rows are written
        // into a store that is not ready.
        if (IsSkipped() || HasFailure()) return;
        Insert("PAYPARA1", {{"YEAR", "2014"}, {"COMPANY", "Steps Co"}, {"RESTDAY_TAX", 1}});
        Insert("PAYPARA", {{"COMPUTE_RESIDENCE", "T"}});
        Insert("IR8APARA", {{"YEAR", "2014"}, {"ALLW", 0}, {"INCLUDE1", "T"}, {"INCLUDE2", "T"}});
        Insert("IR8APARA", {{"YEAR", "9998"}, {"INCLUDE2", "T"}});
    }

    void Code(const char* code, const char* taxLine, const char* benefitField = "",
              const char* desc = "") {
        Insert("ALLOWNCE", {{"ALLOW_CODE", code},
                            {"YEAR", "2014"},
                            {"IS_TAX", QString(taxLine).toDouble()},
                            {"BFIELD", benefitField},
                            {"DESC", desc}});
    }
    void Employee(const char* no, std::initializer_list<const char*> users = {"ANN"}) {
        // Has a fixed hire date, no termination date and no last payment date, and is visible to
        // ANN unless other users are given.
        AddEmployee(no, QDate(2010, 1, 1), {}, {}, users);
    }
    // An IRDX8A row of 2014.
    void Irdx(const char* emp, const char* recId, QVariantMap values) {
        // The key columns are inserted last, so they override any EMPCODE, YEAR or REC_ID that the
        // caller put in values.
        values.insert("EMPCODE", emp);
        values.insert("YEAR", "2014");
        values.insert("REC_ID", recId);
        Insert("IRDX8A", values);
    }

    ir8a::Ir8aRunResult Run(const ir8a::Ir8aRunOptions& options = {}, const QString& user = "ANN") {
        // Each call builds a fresh session and a fresh Ir8aYearSteps but reuses the fixture's
        // prompter, progress and excess; a failed Create returns Failed with zero counts and never
        // starts the computation.
        SessionContext session;
        session.UserId = user;
        ir8a::Ir8aYearSteps steps;
        ir8a::Ir8aRun run(Db(), session, prompter, progress, &excess, &steps);
        run.Options = options;
        if (!run.Create()) return {ir8a::RunState::Failed, 0, 0, 0};
        return run.RunIr8aComputation();
    }
    Row IrdxRow(const char* emp, const char* recId, const char* year = "2014") {
        return SelectOne(Db(),
                         "SELECT * FROM IRDX8A WHERE EMPCODE = :E AND YEAR = :Y AND REC_ID = :R",
                         {{"E", emp}, {"Y", year}, {"R", recId}});
    }
    // The user's rows as "EMPCODE/TYPE/BATCH_IND", in key order.
    QStringList Records(const QString& user = "ANN") {
        QStringList out;
        // Sorted by EMPCODE and then TYPE, so the list can be compared directly; a row for
        // employee E1 with type C and batch indicator 1 reads "E1/C/1".
        for (const Row& r :
             SelectRows(Db(),
                        "SELECT EMPCODE, TYPE, BATCH_IND FROM IR8AR WHERE USERID = :U ORDER BY "
                        "EMPCODE, TYPE",
                        {{"U", user}}))
            out << r.Text("EMPCODE") + "/" + r.Text("TYPE") + "/" + r.Text("BATCH_IND");
        return out;
    }

    // Handed to the run by address, so entries added to Rows before Run reach VarianceOf.
    GivenExcess excess;
};

}  // namespace ye::test
