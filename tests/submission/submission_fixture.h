/*
 * Builds on TestCompany a company ready for the income tax run. SetUp inserts the 2014 payroll and
 * IR8A parameters, a taxable allowance, the SG and MY nationality codes and the ENG occupation
 * code, then two employees, and fills the session as user ANN. Employee writes one employee row,
 * one EMPSERV row per user given, which decides who may see that employee, and twelve monthly pay
 * rows. Tests build windows from Db() and session after SetUp. Options, ReadAll, Touch and
 * ErrorLog let tests set output names and inspect files and ERRORLOG rows afterwards.
 */
#pragma once
// A small company ready for a submission run, on both stores: parameters of 2014, two
// employees with a year of pay seen by ANN (BOB sees E001 only), nationality and occupation
// codes.

#include "data/query.h"
#include "data/row_writer.h"
#include "submission/text/income_tax_run.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace ye::test {

class SubmissionCompany : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // If the base SetUp skipped the test or already failed, returning here keeps the inserts
        // from running against a store that is not ready.
        if (IsSkipped() || HasFailure()) return;
        Insert("PAYPARA1", {{"YEAR", "2014"},
                            {"COMPANY", "Run Co Pte Ltd"},
                            {"CO_REG", "199912345.K"},
                            {"CTEL_NO", "62345678"},
                            {"RESTDAY_TAX", 1}});
        Insert("IR8APARA", {{"YEAR", "2014"},
                            {"COMPANY_TYPE", "1"},
                            {"PAYER_ID", "7"},
                            {"AUTHORISED_PERSON", "Tan Boss"},
                            {"DESIGNATION", "Director"},
                            {"EMAIL_ADDR", "hr@run.sg"},
                            {"ALLW", 0},
                            {"INCLUDE1", "T"},
                            {"INCLUDE2", "T"}});
        Insert("IR8APARA", {{"YEAR", "9998"}, {"INCLUDE2", "T"}});
        Insert("ALLOWNCE", {{"ALLOW_CODE", "BON"}, {"YEAR", "2014"}, {"IS_TAX", 2.0}});
        Insert("CODE",
               {{"CODE", "SG"}, {"CATEGORY", "NAT"}, {"DESC", "Singaporean"}, {"N1CLAIM", "301"}});
        Insert("CODE",
               {{"CODE", "MY"}, {"CATEGORY", "NAT"}, {"DESC", "Malaysian"}, {"N1CLAIM", "303"}});
        Insert("CODE", {{"CODE", "ENG"}, {"CATEGORY", "OCU"}, {"DESC", "Engineer"}});
        Employee("E001", "S1234567D", "SG", "M", {"ANN", "BOB"});
        Employee("E002", "S7654321A", "MY", "F", {"ANN"});
        // Windows and runs receive this session; the print date 2015-02-10 is the date tests
        // expect on the error listing as 10/02/2015.
        session.UserId = "ANN";
        session.CompanyCode = "ABC";
        session.CompanyName = "Run Co Pte Ltd";
        session.PrintDate = QDate(2015, 2, 10);
    }

    // Birth and hire dates are the same for each employee. With BASIC 3000 and CPFEMPEE -600 each
    // month, a year of pay totals 36000 basic and -7200 employee CPF.
    void Employee(const char* no, const char* nric, const char* nationality, const char* sex,
                  std::initializer_list<const char*> users) {
        Insert("EMPLOYEE", {{"EMP_NO", no},
                            {"EMP_NAME", QString("Employee ") + no},
                            {"NEW_IC", nric},
                            {"NATIONAL_CODE", nationality},
                            {"SEX", sex},
                            {"DOB", QDate(1980, 5, 1)},
                            {"HIRED_DATE", QDate(2010, 1, 4)},
                            {"PAY_GROUP", "M"},
                            {"ADDR1", "1 Orchard Road"},
                            {"POSTAL_CODE", "238823"},
                            {"BANK_ID", "7171"},
                            {"DEPARTMENT_CODE", "HR"}});
        // One row per user in users: E001 gets rows for ANN and BOB, E002 only for ANN.
        for (const char* user : users)
            Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", user}, {"OCCUPATION", "ENG"}});
        // arg with width 2 and fill '0' pads the month, so m = 3 gives period 201403 and m = 12
        // gives 201412.
        for (int m = 1; m <= 12; ++m)
            Insert("P_HTRX", {{"EMPCODE", no},
                              {"PERIOD", QString("2014%1").arg(m, 2, 10, QChar('0'))},
                              {"CYCLE", "E"},
                              {"BASIC", 3000.0},
                              {"CPFEMPEE", -600.0},
                              {"TOTAL_NPL", 0}});
    }

    // Only Files is set, from the folder and company code ABC; every other option keeps its
    // default.
    submission::IncomeTaxOptions Options(const QString& folder) {
        submission::IncomeTaxOptions o;
        o.Files = submission::ChosenFolderFileNames(folder, "ABC");
        return o;
    }

    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        // A file that cannot be opened gives an empty array, so a missing file and an empty one
        // read alike.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    // Leaves the known content old plus CRLF at path, which a later read can compare against.
    // ASSERT_TRUE in a void helper returns from the helper only, not from the test.
    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("old\r\n");
    }

    // The query has no ORDER BY, so the order of the messages is whatever the store returns.
    QStringList ErrorLog(const QString& user) {
        QStringList out;
        for (const Row& r :
             SelectRows(Db(), "SELECT MSG FROM ERRORLOG WHERE USERID = :U", {{"U", user}}))
            out << r.Value("MSG").toString();
        return out;
    }

    // Filled by SetUp; a test may change fields, such as TempFolder, before it builds a window.
    SessionContext session;
};

}  // namespace ye::test
