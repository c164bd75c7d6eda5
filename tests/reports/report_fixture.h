/*
 * Builds a one-year company in the test store for the report tests: employer and IR8A parameters,
 * code descriptions, a bank, three employees each with a service row for user ANN, four IR8AR
 * records and two IRDX8A detail rows. SetUp runs the base setup first and inserts nothing if that
 * was skipped or failed, then points the session at ANN so the loaders see only these rows. Read
 * loads form data through the same call the report uses, with the fixture's session and prompter.
 * Form and Presealed turn that data into documents. RecordingOutput captures what a report hands
 * to printing or preview, and CellOf finds where a caption landed on a rendered page.
 */
#pragma once
// A company whose user ANN holds IR8A rows as a run leaves them, for the forms and lists:
//   E001 Tan Ah Kow (NRIC S8012345A, also an income tax number), a full current-year record
//        and a supplementary record of the amended batch; hired 2010, bank DBS.
//   E002 John Smith (FIN G1234567X, no income tax number, work pass WP1234567), hired and
//        gone in 2014, nothing but a salary.
//   E003 Passport Only (no NRIC, FIN or work pass), hired 1965, every amount 0.
// Employer: PAYPARA1 of 2014; IR8APARA with commission period 201401-201412 paid monthly.

#include "data/query.h"
#include "data/row_writer.h"
#include "reports/ir8a_form_data.h"
#include "reports/ir8a_report.h"
#include "reports/report_output.h"
#include "tests/support/test_store.h"
#include "tests/support/amounts.h"

#include <gtest/gtest.h>

namespace ye::test {

// Keeps what the report layer hands over: documents printed and previewed, in order.
class RecordingOutput : public reports::ReportOutput {
public:
    // Records the call and a copy of the document, then reports whatever PrintSucceeds says, so a
    // test can make printing fail.
    bool Print(const reports::Document& doc) override {
        Calls << "Print";
        Documents.push_back(doc);
        return PrintSucceeds;
    }
    // Preview has no result to fake; it is only recorded.
    void Preview(const reports::Document& doc) override {
        Calls << "Preview";
        Documents.push_back(doc);
    }
    // One entry per call, "Print" or "Preview". It is parallel to Documents, since both methods
    // append to both.
    QStringList Calls;
    std::vector<reports::Document> Documents;
    // Set to false before the report runs to make every Print call report failure.
    bool PrintSucceeds = true;
};

class ReportCompany : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // A skipped or failed base setup leaves no usable store, so nothing is inserted.
        if (IsSkipped() || HasFailure()) return;
        Insert("PAYPARA1", {{"YEAR", "2014"},
                            {"CO_REG", "200912345K"},
                            {"COMPANY", "Lim Engineering Pte Ltd"},
                            {"CADDR1", "10 Anson Road"},
                            {"CADDR2", "#20-01 International Plaza"},
                            {"CADDR3", "Singapore"},
                            {"CPOSTAL_CODE", "079903"},
                            {"CTEL_NO", "6221 0000"}});
        Insert("IR8APARA", {{"YEAR", "2014"},
                            {"AUTHORISED_PERSON", "Lim Bee Hoon"},
                            {"DESIGNATION", "Finance Director"},
                            {"COMM_PERIOD1", "201401"},
                            {"COMM_PERIOD2", "201412"},
                            {"COMM_PAYMENT", "M"},
                            {"DIRECTOR_APPROVAL", QDate(2014, 3, 31)},
                            {"INCOME_TAX", "T"},
                            {"1998_BONUS_DECLARED", QDate(2014, 12, 15)},
                            {"1997_BONUS_DECLARED", QDate(2013, 12, 16)}});
        // Descriptions looked up through the employees' codes. E002's occupation XYZ and E003's
        // empty occupation have no CODE row, so the lookup for them finds nothing.
        Insert("CODE", {{"CATEGORY", "OCU"}, {"CODE", "ENG"}, {"DESC", "Engineer"}});
        Insert("CODE", {{"CATEGORY", "NAT"}, {"CODE", "SG"}, {"DESC", "Singaporean"}});
        Insert("CODE", {{"CATEGORY", "DEP"}, {"CODE", "ENGR"}, {"DESC", "Engineering"}});
        Insert("CODE", {{"CATEGORY", "DEP"}, {"CODE", "ADM"}, {"DESC", "Administration"}});
        Insert("CODE", {{"CATEGORY", "COM"}, {"CODE", "LIM"}, {"DESC", "Lim Engineering"}});
        // Matched by E001's BANK_ID and BANK_BRANCH_CODE. No other employee names a bank.
        Insert("PAY_BANK",
               {{"BANK_ID", "7171"}, {"BANK_BRANCH", "001"}, {"BANK_NAME", "DBS BANK LTD"}});

        // Occupation ENG and 4.67 years of service go to this employee's EMPSERV row, not to
        // EMPLOYEE.
        Employee({{"EMP_NO", "E001"},
                  {"EMP_NAME", "Tan Ah Kow"},
                  {"NEW_IC", "S8012345A"},
                  {"INCOME_TAX_AC_NO", "X9999"},
                  {"SEX", "M"},
                  {"DOB", QDate(1980, 3, 15)},
                  {"HIRED_DATE", QDate(2010, 5, 1)},
                  {"NATIONAL_CODE", "SG"},
                  {"ADDR1", "Blk 123 Ang Mo Kio Ave 3"},
                  {"ADDR2", "#05-67"},
                  {"ADDR3", "Singapore"},
                  {"POSTAL_CODE", "560123"},
                  {"DEPARTMENT_CODE", "ENGR"},
                  {"COST_CENTRE_CODE", "CC1"},
                  {"COMPANY_CODE", "LIM"},
                  {"BANK_ID", "7171"},
                  {"BANK_BRANCH_CODE", "001"}},
                 "ENG", 4.67);
        // No national code and an occupation with no CODE row; the termination and last-payment
        // fields are set to the same value.
        Employee({{"EMP_NO", "E002"},
                  {"EMP_NAME", "John Smith"},
                  {"NEW_IC", "G1234567X"},
                  {"EMP_PASS_AC_NO", "WP1234567"},
                  {"PASSPORT_NO", "P999"},
                  {"SEX", "F"},
                  {"DOB", QDate(1975, 1, 2)},
                  {"HIRED_DATE", QDate(2014, 3, 1)},
                  {"TERMINATION_DATE", QDate(2014, 11, 30)},
                  {"LAST_PAYMENT_DATE", QDate(2014, 11, 30)},
                  {"ADDR1", "1 Orchard Road"},
                  {"DEPARTMENT_CODE", "ADM"},
                  {"COST_CENTRE_CODE", "CC2"},
                  {"COMPANY_CODE", "LIM"}},
                 "XYZ", 0.75);
        // No NRIC, FIN or work pass, only a passport number. The fund account is an empty string
        // rather than absent.
        Employee({{"EMP_NO", "E003"},
                  {"EMP_NAME", "Passport Only"},
                  {"PASSPORT_NO", "K7654321"},
                  {"FUND_AC_NO", ""},
                  {"HIRED_DATE", QDate(1965, 1, 1)},
                  {"DEPARTMENT_CODE", "ADM"},
                  {"COMPANY_CODE", "LIM"}},
                 "", 49.0);

        // The current-year original record. GRATUITYAMT equals GRATUITY1 plus GRATUITY2 (1000 +
        // 1234.56 = 2234.56). NSPAMT is negative, and TOTAL is stored as written.
        Record("E001", "C",
               {{"BATCH_IND", "O"},
                {"GROSSWAGE", V("61234.56")},
                {"BONUS", V("5000")},
                {"DIRECTORFEE", V("1000")},
                {"COMMISSIONAMT", V("500")},
                {"TRANSAMT", V("1200")},
                {"ENTERAMT", V("0")},
                {"OTHERAMT", V("300")},
                {"NSPAMT", V("-35.50")},
                {"GRATUITYAMT", V("2234.56")},
                {"GRATUITY1", V("1000")},
                {"GRATUITY2", V("1234.56")},
                {"PROFIT", V("2500")},
                {"VALUEINKIND", V("800")},
                {"VARIANCE", V("0")},
                {"TOTAL", V("7534.56")},
                {"CPFEE", V("12000")},
                {"FUNDAMT", V("24")},
                {"MOSQ", V("5")},
                {"ISCDAC", "X"},
                {"OTHER_FUND", V("0")},
                {"FOOD", V("12.5")},
                {"LEAVEPAY", V("7")},
                {"VOLEMPER", V("100")}});
        // A second record for E001 of type L in batch A, carrying only a few amounts.
        Record("E001", "L",
               {{"BATCH_IND", "A"},
                {"BONUS", V("4000")},
                {"TRANSAMT", V("100")},
                {"PROFIT", V("50")},
                {"FUNDAMT", V("2")},
                {"CPFEE", V("800")},
                {"ISCDAC", "X"}});
        // A salary and nothing else; CPFEE is an explicit zero.
        Record("E002", "C", {{"BATCH_IND", "O"}, {"GROSSWAGE", V("30000")}, {"CPFEE", V("0")}});
        // Only the batch is set; every amount column is left to the store's default.
        Record("E003", "C", {{"BATCH_IND", "O"}});

        // Extra form details for E001's record O: fund, retrenchment approval, lump-sum
        // descriptions and remarks.
        Insert("IRDX8A", {{"EMPCODE", "E001"},
                          {"YEAR", "2014"},
                          {"REC_ID", "O"},
                          {"FUND_PAID_EMPLOYER", V("1234.99")},
                          {"INC_BORNE_ER", V("100")},
                          {"RETRENCH_APPROVED", "Y"},
                          {"RETRENCH_APPR_DATE", QDate(2014, 6, 30)},
                          {"LUMPSUM_DESC1", "Retrenchment"},
                          {"LUMPSUM_DESC2", "Two weeks per year of service"},
                          {"REMARK", "Bonus paid on 31/12/2014"},
                          {"INCOME_TAX", "P"},
                          {"FUND_DESC", "Overseas Fund"},
                          {"ACCRUED_2", V("10")},
                          {"GRATUITY_REMARK", "Long service"},
                          {"VOL_EE", V("3")}});
        // A second detail row for the same employee and year that differs only in REC_ID.
        Insert(
            "IRDX8A",
            {{"EMPCODE", "E001"}, {"YEAR", "2014"}, {"REC_ID", "P"}, {"REMARK", "second place"}});

        // UserId must be ANN to match the USERID written on the IR8AR and EMPSERV rows.
        session.UserId = "ANN";
        session.CompanyName = "Lim Engineering Pte Ltd";
        session.PrintDate = QDate(2015, 2, 10);
    }

    // Each employee also gets an EMPSERV row under ANN, which carries the occupation code and the
    // length of service.
    void Employee(QVariantMap values, const char* occupation, double serviceYears) {
        const QString no = values.value("EMP_NO").toString();
        Insert("EMPLOYEE", values);
        Insert("EMPSERV", {{"EMP_NO", no},
                           {"USERID", "ANN"},
                           {"OCCUPATION", occupation},
                           {"LEN_OF_SVS_YRS", serviceYears}});
    }
    // USERID, EMPCODE and TYPE replace any same-named keys in values, so every record belongs to
    // ANN.
    void Record(const char* emp, const char* type, QVariantMap values) {
        values.insert("USERID", "ANN");
        values.insert("EMPCODE", emp);
        values.insert("TYPE", type);
        Insert("IR8AR", values);
    }

    // The form data as the IR8A report reads it.
    reports::FormData Read(const reports::PrintOptions& o,
                           reports::FormQueryKind kind = reports::FormQueryKind::Ir8aForm) {
        // If loading fails, the expectation shows what the prompter was told, and an empty
        // FormData is returned so the caller can go on.
        auto data = reports::LoadFormData(Db(), session, o, kind, prompter);
        EXPECT_TRUE(data.has_value()) << prompter.Texts().join("|").toStdString();
        return data ? *data : reports::FormData{};
    }
    reports::Document Form(const reports::PrintOptions& o) {
        // Reads with the default IR8A form query and builds with the same session.
        return reports::BuildIr8aDocument(Read(o), session);
    }
    reports::Document Presealed(const reports::PrintOptions& o) {
        // The presealed layout reads through its own query kind.
        return reports::BuildPresealedDocument(Read(o, reports::FormQueryKind::Presealed));
    }

    static reports::PrintOptions Options(int mode = 1) {
        reports::PrintOptions o;
        o.PrintMode = mode;
        // The four option boxes are shown only in mode 1; in any other mode all four are hidden.
        o.Presealed.Shown = o.Ir8eHeading.Shown = o.EmployeeNumber.Shown = o.PostalCode.Shown =
            mode == 1;
        // The range E001 to E003 covers all three employees of the fixture.
        o.EmployeeFrom = "E001";
        o.EmployeeTo = "E003";
        return o;
    }

    SessionContext session;
    RecordingPrompter prompter;
};

// The frame a caption stands in: the smallest box around the caption's centre.
inline QRectF CellOf(const reports::Page& page, const QString& caption) {
    QPointF centre;
    bool found = false;
    for (const auto& t : page.Texts)
        if (t.Text == caption) {
            // Only the first text with this caption is used.
            centre = t.Rect.center();
            found = true;
            break;
        }
    QRectF best;
    // An unknown caption gives a null rectangle.
    if (!found) return best;
    // Keeps the box of least area that contains the centre. A caption in a 100x20 cell inside a
    // 400x300 frame gives the cell, since 2000 < 120000. A null best takes the first containing
    // box.
    for (const auto& b : page.Boxes)
        if (b.Rect.contains(centre) &&
            (best.isNull() || b.Rect.width() * b.Rect.height() < best.width() * best.height()))
            best = b.Rect;
    return best;
}

}  // namespace ye::test
