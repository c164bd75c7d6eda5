// The IR8A form and its variants as page models: which text stands in which box, for a full
// record, a supplementary one and records without amounts, on both stores.

#include "reports/ir8a_fields.h"
#include "reports/print_dialog.h"
#include "tests/reports/report_fixture.h"

using namespace ye;
using namespace ye::reports;
using namespace ye::test;

namespace {

// Adds nothing to ReportCompany. Each test below relies on its Form, Options, Read, Db, session
// and prompter. The tests are value-parameterised (TEST_P) and are registered for both stores by
// YE_BOTH_STORES at the end.
class Ir8aFormTest : public ReportCompany {};

// Asserts each named box holds its text.
void ExpectBoxes(const Page& page, std::initializer_list<std::pair<const char*, const char*>> boxes,
                 const char* label) {
    // ASSERT_NE inside a void helper returns only from this helper. A missing box stops the check
    // of the boxes after it in the same call, but the calling test goes on.
    for (const auto& [name, text] : boxes) {
        ASSERT_NE(page.Find(name), nullptr) << label << ": no box " << name;
        // The label is prefixed to every failure, so a failing box can be traced to its record
        // (for example "E001 C: box Bonus").
        EXPECT_EQ(page.TextOf(name), QString::fromUtf8(text)) << label << ": box " << name;
    }
}

// Returns false for a missing box, but EXPECT_NE records a failure first. Without that,
// EXPECT_FALSE(Struck(...)) would pass silently for a label that was never placed.
bool Struck(const Page& page, const char* name) {
    const TextItem* t = page.Find(name);
    EXPECT_NE(t, nullptr) << name;
    // The null check keeps a missing item from being dereferenced; the failure has already been
    // reported above.
    return t && t->StrikeOut;
}

}  // namespace

// Covers the first form of the default run, E001's current-year record, box by box.
TEST_P(Ir8aFormTest, FullRecordPrintsEveryBoxWhereTheFormPutsIt) {
    const Document doc = Form(Options());
    // One page per IR8A record, in the order the read returns them. TypeBoxesChooseTheRecords
    // relies on the same order.
    ASSERT_EQ(doc.Pages.size(), 4u);  // E001 C, E001 L, E002 C, E003 C
    EXPECT_EQ(doc.Title, "IR8A Report");
    const Page& p = doc.Pages[0];
    // With default options the heading reads FORM IR8E; Ir8eHeadingAndSignatureStatement shows it
    // becomes FORM IR8A when the heading box is unticked.
    ExpectBoxes(p,
                {{"FormName", "FORM IR8E"},
                 {"Title", "Return of Employee's Remuneration for the year ended 31 Dec 2014"},
                 {"AssessmentYear", "2015"},
                 {"AmendmentMark", ""},
                 {"SupplementaryMark", ""},
                 {"EmployeeNumber", ""},
                 {"EmployerTaxRef", "200912345K"},
                 {"EmployeeTaxRef", "S8012345A"},  // the NRIC wins over the income tax number
                 {"EmpName", "Tan Ah Kow"},
                 {"DateOfBirth", "15/03/1980"},
                 {"Sex", "Male"},
                 {"Nationality", "Singaporean"},
                 {"Designation", "Engineer"},
                 {"Bank", "DBS BANK LTD"},
                 {"Address1", "Blk 123 Ang Mo Kio Ave 3"},
                 {"Address3", "Singapore  (560123)"},
                 {"Commencement", ""},  // hired 2010: after 1968 and not the income year
                 {"Cessation", ""},
                 {"GrossWage", "61,234.56"},
                 {"NspText", "(Less NSP 35.50)"},
                 {"Bonus", "5,000.00"},
                 {"DirectorFee", "1,000.00"},
                 {"DirectorApproval", "31/03/2014"},
                 {"Transport", "1,200.00"},
                 {"Entertainment", "NA"},
                 {"OtherAllowance", "300.00"},
                 {"AllowanceTotal", "1,500.00"},
                 {"CommissionFrom", "201401"},
                 {"CommissionTo", "201412"},
                 {"Commission", "500.00"},
                 {"Pension", "NA"},
                 {"LumpSum", "2,234.56"},
                 {"Gratuity", "1,000.00"},
                 {"Compensation", "1,234.56"},
                 {"NoticePay", "NA"},
                 {"GratuityRemark", "Long service"},
                 {"ApprovalObtained", "Yes"},
                 {"ApprovalDate", "30/06/2014"},
                 {"ReasonForPayment", "Retrenchment"},
                 {"BasisOfPayment", "Two weeks per year of service"},
                 {"ServiceYears", "4.67"},
                 {"ServiceLabel", " YR(S) "},
                 {"RetirementFund", "Overseas Fund"},
                 {"AccruedTo1992", "NA"},
                 {"AccruedFrom1993", "10.00"},
                 {"OverseasFund", "1,234.00"},  // whole dollars, truncated
                 {"ExcessCpf", "NA"},
                 {"ShareGains", "2,500.00"},
                 {"BenefitsInKind", "800.00"},
                 {"Total", "7,534.56"},
                 {"TaxBorne", ""},  // the employee's own "P" blanks the parameter's "YES"
                 {"TaxBorneIncome", "100.00"},
                 {"TaxBorneFixed", "NA"},
                 {"Cpf", "12,000.00"},
                 {"CpfFundName", "CENTRAL PROVIDENT FUND"},
                 {"Donations", "24.00"},
                 {"Mosque", "5.00"},
                 {"LifeInsurance", "NA"},
                 {"EmployerName", "Lim Engineering Pte Ltd"},
                 {"EmployerAddress1", "10 Anson Road"},
                 {"EmployerAddress3", "Singapore (079903)"},
                 {"AuthorisedPerson", "Lim Bee Hoon"},
                 {"DeclarationDesignation", "Finance Director"},
                 {"TelNo", "6221 0000"},
                 {"DeclarationDate", "10/02/2015"},
                 {"Remark", "Bonus paid on 31/12/2014"}},
                "E001 C");
    // Struck-through choices.
    EXPECT_FALSE(Struck(p, "NricLabel"));
    // E001 is identified by NRIC, so the FIN choice is struck and the NRIC choice is not.
    EXPECT_TRUE(Struck(p, "FinLabel"));
    EXPECT_FALSE(Struck(p, "MonthlyLabel"));  // paid monthly ("M")
    // The payment-frequency pair is exclusive for a monthly employee: only the other choice is
    // struck.
    EXPECT_TRUE(Struck(p, "OtherThanMonthlyLabel"));
    // With the default FundChoice the CPF caption stays and the designated fund is struck;
    // EmployeeNumberPostalCodeDesignatedFundAndServiceYears checks the reverse.
    EXPECT_FALSE(Struck(p, "CpfLabel"));
    EXPECT_TRUE(Struck(p, "DesignatedFundLabel"));
    EXPECT_FALSE(Struck(p, "CdacLabel"));  // ISCDAC "X"
    // Only the CDAC box is ticked for E001, so every other donation choice must be struck.
    for (const char* name :
         {"MendakiLabel", "CommunityChestLabel", "SindaLabel", "EcfLabel", "OtherDonationsLabel"})
        EXPECT_TRUE(Struck(p, name)) << name;
    // SecondTaxNoteOnlyWithGainsBefore2003 shows the page that does get this note.
    EXPECT_EQ(p.Find("SecondTaxNote"), nullptr);  // no gains before 2003

    // Each value stands in the box of its caption.
    const struct {
        // Caption text as printed on the form; CellOf looks up the cell rectangle that holds it.
        const char* caption;
        // Name of the text item whose rectangle must lie inside that cell.
        const char* value;
    } cells[] = {{"Full Name of Employee as per NRIC/FIN", "EmpName"},
                 {"Date of Birth", "DateOfBirth"},
                 {"Nationality", "Nationality"},
                 {"Residential Address", "Address3"},
                 {"Designation", "Designation"},
                 {"Bank to which salary is credited", "Bank"},
                 {"Employer's Tax Ref.No./ UEN", "EmployerTaxRef"},
                 {"Date of Commencement", "Commencement"}};
    for (const auto& cell : cells) {
        // CellOf gives a null rectangle when the caption is not found. The ASSERT ends the test
        // there rather than comparing against an empty box.
        const QRectF box = CellOf(p, cell.caption);
        ASSERT_FALSE(box.isNull()) << cell.caption;
        // contains needs the whole value rectangle inside the cell, not just an overlap.
        EXPECT_TRUE(box.contains(p.Find(cell.value)->Rect)) << cell.caption;
    }
    // Amounts of the income section line up in the amount column at the right.
    for (const char* name : {"GrossWage", "Bonus", "AllowanceTotal", "Total", "Cpf"}) {
        // Right alignment together with a shared right edge lines up the decimal points, because
        // all amounts carry two decimals.
        EXPECT_EQ(p.Find(name)->Horizontal, Align::Right) << name;
        // The right edges must match GrossWage's to within 1e-9 in the page's units, so every
        // amount ends on the same column edge.
        EXPECT_NEAR(p.Find(name)->Rect.right(), p.Find("GrossWage")->Rect.right(), 1e-9) << name;
        // 150 is in the same units as the rectangles compared with PrintableMm (millimetres). It
        // keeps these amounts in the right-hand part of the sheet.
        EXPECT_GT(p.Find(name)->Rect.left(), 150.0) << name;
    }
    // Every text stays on the paper, inside the margins.
    for (const Page& page : doc.Pages)
        for (const auto& t : page.Texts)
            EXPECT_TRUE(doc.Setup.PrintableMm().contains(t.Rect)) << t.Text.toStdString();
}

// The second page of the default run is E001's supplementary (L) record.
TEST_P(Ir8aFormTest, SupplementaryRecordPrintsLastYearAndNaForCurrentYearItems) {
    const Document doc = Form(Options());
    const Page& l = doc.Pages[1];
    // The title and assessment year are one year earlier than on the C page (2013 and 2014). Items
    // the record lacks print NA, and the remark and NSP text are left blank.
    ExpectBoxes(l,
                {{"Title", "Return of Employee's Remuneration for the year ended 31 Dec 2013"},
                 {"AssessmentYear", "2014"},
                 {"SupplementaryMark", "Supplimentary"},
                 {"AmendmentMark", "(A)"},
                 {"Bonus", "4,000.00"},
                 {"Transport", "NA"},
                 {"AllowanceTotal", "100.00"},
                 {"ShareGains", "NA"},
                 {"Donations", "NA"},
                 {"OverseasFund", "NA"},
                 {"AccruedFrom1993", "NA"},
                 {"RetirementFund", ""},
                 {"TaxBorneIncome", "NA"},
                 {"Remark", ""},
                 {"NspText", ""},
                 {"Cpf", "800.00"}},
                "E001 L");
}

// Covers pages 3 and 4 (E002 and E003), whose records fall back to other identifiers and hold few
// or no amounts.
TEST_P(Ir8aFormTest, RecordsWithoutAmountsPrintNaAndTheIdentificationFallsBack) {
    const Document doc = Form(Options());
    const Page& e2 = doc.Pages[2];
    ExpectBoxes(
        e2,
        {{"EmployeeTaxRef", "WP1234567"},  // FIN without an income tax number: the work pass
         {"GrossWage", "30,000.00"},
         {"Designation", "XYZ"},          // no description: the code
         {"Commencement", "01/03/2014"},  // hired in the income year
         {"Cessation", "30/11/2014"},
         {"Sex", "Female"},
         {"Address3", ""},
         {"ServiceYears", ""},
         {"ServiceLabel", "NA "},
         {"CommissionFrom", ""},
         {"ApprovalObtained", ""},
         {"Cpf", "NA"}},
        "E002");
    // E002 carries a FIN, so the choices swap compared with E001: the NRIC choice is struck.
    EXPECT_TRUE(Struck(e2, "NricLabel"));
    EXPECT_FALSE(Struck(e2, "FinLabel"));
    EXPECT_TRUE(Struck(e2, "CpfLabel"));  // no CPF
    // When neither frequency choice is struck, the form leaves both choices open rather than
    // picking one.
    EXPECT_FALSE(Struck(e2, "MonthlyLabel"));
    EXPECT_FALSE(Struck(e2, "OtherThanMonthlyLabel"));

    // The fourth page is E003's current-year record, which has no amounts at all.
    const Page& e3 = doc.Pages[3];
    EXPECT_EQ(e3.TextOf("EmployeeTaxRef"), "K7654321");
    EXPECT_EQ(e3.TextOf("Commencement"), "01/01/1965");  // 1968 or earlier prints
    // Every amount box of a record without amounts must read NA rather than a zero.
    for (const char* name : {"GrossWage",      "Bonus",         "DirectorFee",
                             "Transport",      "Entertainment", "OtherAllowance",
                             "AllowanceTotal", "Commission",    "Pension",
                             "LumpSum",        "Gratuity",      "Compensation",
                             "ExcessCpf",      "ShareGains",    "BenefitsInKind",
                             "Total",          "Cpf",           "Donations",
                             "Mosque",         "OverseasFund",  "TaxBorneIncome",
                             "TaxBorneFixed"})
        EXPECT_EQ(e3.TextOf(name), "NA") << name;
    // With no IRDX8A row for E003, the employee's own answer is missing and the parameter's YES is
    // printed unchanged. Compare E001, whose "P" blanks it.
    EXPECT_EQ(e3.TextOf("TaxBorne"), "YES");  // the parameter's answer without an IRDX8A row
    // No director fee, so no approval date either.
    EXPECT_EQ(e3.TextOf("DirectorApproval"), "");
}

// E001's overseas fund is stored as 1,234.99. By default it is cut to 1,234.00; ticking NoTruncate
// keeps the cents.
TEST_P(Ir8aFormTest, OverseasFundIsCutToDollarsUnlessTheBoxSaysNot) {
    const struct {
        bool noTruncate;
        const char* text;
    } cases[] = {{false, "1,234.00"}, {true, "1,234.99"}};
    for (const auto& c : cases) {
        PrintOptions o = Options();
        o.NoTruncate.Checked = c.noTruncate;
        // Pages[0] is E001's C form, the only record with an overseas fund amount.
        EXPECT_EQ(Form(o).Pages[0].TextOf("OverseasFund"), c.text) << c.noTruncate;
    }
}

// Two checkboxes decide which heading, statements, filing lines and signature label appear on the
// form.
TEST_P(Ir8aFormTest, Ir8eHeadingAndSignatureStatement) {
    const QString statement = "This is a computer generated document, no signature is required.";
    // Worked through the table: with IR8E on, the generated-document statement never shows,
    // whatever the remove box says. With IR8E off, it shows unless removed. The filing line, form
    // number, penalty line and signature label appear only without IR8E.
    const struct {
        bool ir8e, removeStatement;
        const char* formName;
        bool statementShown, ir8eStatementShown, filingShown, signatureShown;
    } cases[] = {
        {true, false, "FORM IR8E", false, true, false, false},
        {true, true, "FORM IR8E", false, true, false, false},
        {false, false, "FORM IR8A", true, false, true, true},
        {false, true, "FORM IR8A", false, false, true, true},
    };
    for (const auto& c : cases) {
        PrintOptions o = Options();
        o.Ir8eHeading.Checked = c.ir8e;
        o.RemoveSignatureStatement.Checked = c.removeStatement;
        // The page is copied, not referenced: Form(o) is a temporary, so a reference to one of its
        // pages would dangle after this statement.
        const Page p = Form(o).Pages[0];
        const std::string label = std::string("ir8e ") + (c.ir8e ? "on" : "off") + ", remove " +
                                  (c.removeStatement ? "on" : "off");
        EXPECT_EQ(p.TextOf("FormName"), c.formName) << label;
        // The statement is looked up by its text among all texts of the page rather than by a
        // name.
        EXPECT_EQ(p.AllTexts().contains(statement), c.statementShown) << label;
        EXPECT_EQ(p.Find("Ir8eStatement") != nullptr, c.ir8eStatementShown) << label;
        EXPECT_EQ(p.Find("FilingLine") != nullptr, c.filingShown) << label;
        // The form number and penalty line share the filing line's flag; all three appear
        // together.
        EXPECT_EQ(p.Find("FormNumber") != nullptr, c.filingShown) << label;
        EXPECT_EQ(p.Find("PenaltyLine") != nullptr, c.filingShown) << label;
        EXPECT_EQ(p.Find("SignatureLabel") != nullptr, c.signatureShown) << label;
    }
    // One more run without IR8E checks the wording of the filing line and the form number.
    PrintOptions o = Options();
    o.Ir8eHeading.Checked = false;
    const Page p = Form(o).Pages[0];
    // The due date and form number both come from the assessment year 2015, one year after income
    // year 2014.
    EXPECT_EQ(p.TextOf("FilingLine"), "Fill in this form and give it to your employee/pensioner by "
                                      "1 Mar 2015 for his submission together with his "
                                      "Income Tax Return");
    EXPECT_EQ(p.TextOf("FormNumber"), "IR8A(1/2015)");
}

// The two type boxes filter the records by TYPE, C for current year and L for supplementary.
TEST_P(Ir8aFormTest, TypeBoxesChooseTheRecords) {
    const struct {
        // The shown flag says whether the dialog displayed the boxes. It is the second member of
        // each option pair.
        bool supplementary, currentYear, shown;
        int mode;
        QStringList pages;  // EMP_NO/TYPE of each form
    } cases[] = {
        {false, false, true, 1, {"E001/C", "E001/L", "E002/C", "E003/C"}},
        {false, true, true, 1, {"E001/C", "E002/C", "E003/C"}},
        {true, false, true, 1, {"E001/L"}},
        {true, true, true, 1, {"E001/L"}},  // supplementary wins
        {true,
         true,
         false,
         1,
         {"E001/C", "E001/L", "E002/C", "E003/C"}},  // boxes the opener hid do not count
    };
    for (const auto& c : cases) {
        PrintOptions o = Options(c.mode);
        // Cases traced: no tick gives all four; current year only drops E001/L; supplementary
        // alone, or with current year, leaves only E001/L; boxes not shown are ignored.
        o.SupplementaryOnly = {c.supplementary, c.shown};
        o.CurrentYearOnly = {c.currentYear, c.shown};
        QStringList pages;
        // The record order is kept, so each list also checks the order of the forms.
        for (const FormRecord& r : Read(o).Records)
            pages << r.Data.Text("EMP_NO") + "/" + r.Data.Text("TYPE");
        EXPECT_EQ(pages, c.pages) << c.supplementary << c.currentYear << c.shown;
    }
}

TEST_P(Ir8aFormTest, RangePicksAndSortNarrowAndOrderTheForms) {
    auto empNos = [&](const PrintOptions& o) {
        QStringList out;
        for (const FormRecord& r : Read(o).Records) out << r.Data.Text("EMP_NO");
        return out;
    };
    PrintOptions o = Options();
    // From and To set to the same number select just that employee.
    o.EmployeeFrom = o.EmployeeTo = "E002";
    EXPECT_EQ(empNos(o), QStringList({"E002"}));
    o = Options();
    // Only E002 and E003 belong to department ADM.
    o.PickedDepartments = {"ADM"};
    EXPECT_EQ(empNos(o), QStringList({"E002", "E003"}));
    // Picked employees narrow the department pick further: E001 is outside ADM, so only E003
    // remains.
    o.PickedEmployees = {"E003", "E001"};
    EXPECT_EQ(empNos(o), QStringList({"E003"}));
    o = Options();
    // Cost centre CC1 holds only E001, whose two records (C and L) both print.
    o.PickedCostCentres = {"CC1"};
    EXPECT_EQ(empNos(o), QStringList({"E001", "E001"}));
    o = Options();
    // Sorting by name gives John Smith, Passport Only, then Tan Ah Kow's two forms.
    o.SortIndex = SortName;
    EXPECT_EQ(empNos(o), QStringList({"E002", "E003", "E001", "E001"}));  // John, Passport, Tan
    // The user's selection narrows them as well.
    session.SelectionClause = {"EMPLOYEE.SEX = :SEX", {{"SEX", "F"}}};
    EXPECT_EQ(empNos(Options()), QStringList({"E002"}));
}

TEST_P(Ir8aFormTest, EmployeeNumberPostalCodeDesignatedFundAndServiceYears) {
    PrintOptions o = Options();
    o.EmployeeNumber.Checked = true;
    o.PostalCode.Checked = true;
    // FundChoice 1 switches the fund name and the struck caption from CPF to the designated fund.
    o.FundChoice = 1;
    // NoServiceYears blanks the value and its label, where E001 otherwise shows 4.67 YR(S).
    o.NoServiceYears.Checked = true;
    const Page p = Form(o).Pages[0];
    EXPECT_EQ(p.TextOf("ServiceYears"), "");
    EXPECT_EQ(p.TextOf("ServiceLabel"), "");
    EXPECT_EQ(p.TextOf("EmployeeNumber"), "Employee No : E001");
    // The employee's address uses "Postal Code" while the employer's uses "POSTAL CODE"; both are
    // asserted as printed.
    EXPECT_EQ(p.TextOf("Address3"), "Singapore  Postal Code (560123)");
    EXPECT_EQ(p.TextOf("EmployerAddress3"), "Singapore POSTAL CODE (079903)");
    EXPECT_EQ(p.TextOf("CpfFundName"), "Designated Pension/Provident Fund");
    EXPECT_TRUE(Struck(p, "CpfLabel"));
    EXPECT_FALSE(Struck(p, "DesignatedFundLabel"));
}

// The customised form prints an address block for the employee above the standard form.
TEST_P(Ir8aFormTest, CustomisedFormAddsTheAddressBlock) {
    PrintOptions o = Options();
    o.CustomisedForm.Checked = true;
    o.Department.Checked = true;
    o.Ir8eHeading.Checked = false;
    // doc is not const because it is rebuilt below. The reference p must not be used after that
    // rebuild.
    Document doc = Form(o);
    const Page& p = doc.Pages[0];
    ExpectBoxes(
        p,
        {{"CustName", "Tan Ah Kow (E001)"},
         {"CustCompany", "Lim Engineering Pte Ltd"},
         {"CustDepartment", "Engineering"},
         {"CustAddress1", "Blk 123 Ang Mo Kio Ave 3"},
         {"CustAddress2", "#05-67"},
         {"CustAddress3", "Singapore (560123)"},
         // IRDX8A has no director approval date: the year of the 1998 bonus declaration.
         {"BonusCaption", "(non-contractual bonus declared on 2014 and/or contractual bonus)"},
         {"TitleLine1",
          "This Form will take about 10 minutes to complete. Please get ready the employee's "
          "personal particulars and details of his/her"},
         {"GrossWage", "61,234.56"}},
        "customised E001");
    // The address block comes first, above the form's own boxes.
    EXPECT_LT(p.Find("CustAddress3")->Rect.bottom(), p.Find("FormName")->Rect.top());
    // The second page is E001's L record, so its caption refers to 2013, the supplementary income
    // year.
    EXPECT_EQ(doc.Pages[1].TextOf("BonusCaption"),
              "(non-contractual bonus declared on 2013 and/or contractual bonus for servises "
              "rendered in  2013)");
    // An address without a second line moves the third line up.
    EXPECT_EQ(doc.Pages[2].TextOf("CustAddress2"), "");
    // The extra address block must still fit inside the printable area on every page.
    for (const Page& page : doc.Pages)
        for (const auto& t : page.Texts)
            EXPECT_TRUE(doc.Setup.PrintableMm().contains(t.Rect)) << t.Text.toStdString();

    // Second pass: the IR8E heading replaces the first title line and drops the signature label.
    // An unticked Department removes its box rather than blanking it.
    o.Ir8eHeading.Checked = true;
    o.Department.Checked = false;
    doc = Form(o);
    EXPECT_EQ(doc.Pages[0].TextOf("TitleLine1"),
              "The income and deductions printed on this statement are NOT REQUIRED to be reported "
              "in your tax form.");
    EXPECT_EQ(doc.Pages[0].Find("SignatureLabel"), nullptr);
    EXPECT_EQ(doc.Pages[0].Find("CustDepartment"), nullptr);
}

// Only E002 gets gains before 2003, so only its page (the third) carries the note.
TEST_P(Ir8aFormTest, SecondTaxNoteOnlyWithGainsBefore2003) {
    Execute(Db(), "UPDATE IR8AR SET PROFIT_BEFORE_2003 = 10 WHERE EMPCODE = 'E002'");
    const Document doc = Form(Options());
    EXPECT_EQ(doc.Pages[0].Find("SecondTaxNote"), nullptr);
    // Asserted first, so TextOf below runs only when the item exists.
    ASSERT_NE(doc.Pages[2].Find("SecondTaxNote"), nullptr);
    EXPECT_EQ(doc.Pages[2].TextOf("SecondTaxNote"),
              "If yes and fully borne by employer, DO NOT enter amount in (i) and (ii)");
}

// Removes the year parameters and filters on a payroll company that does not exist. Each lookup is
// reported, and printing goes on.
TEST_P(Ir8aFormTest, MissingYearRowsAreToldAndTheFormsStillPrint) {
    Execute(Db(), "DELETE FROM PAYPARA1");
    Execute(Db(), "DELETE FROM IR8APARA");
    // Enabling company selection makes the unmatched NOPE filter count, which produces the third
    // message.
    session.SelectCompanyEnabled = true;
    session.PayrollCompanyFilter = "NOPE";
    const Document doc = Form(Options());
    // The messages come in lookup order: company year, IR8A parameter year, then company name.
    EXPECT_EQ(prompter.Texts(), QStringList({"Company Year not found!", "IRPARA Year not found!",
                                             "Company Name not found !"}));
    ASSERT_EQ(doc.Pages.size(), 4u);
    // The employer particulars are blank while the employee amounts still print.
    EXPECT_EQ(doc.Pages[0].TextOf("EmployerName"), "");
    EXPECT_EQ(doc.Pages[0].TextOf("GrossWage"), "61,234.56");
}

// A second payroll company with its own registration number, name and postal code, and an empty
// third address line.
TEST_P(Ir8aFormTest, PayrollCompanyGivesTheEmployerParticulars) {
    Insert("Paypara2", {{"CODE", "SUB"},
                        {"CO_REG", "T09LL0001B"},
                        {"COMPANY", "Lim Services"},
                        {"CADDR1", "2 Shenton Way"},
                        {"CADDR3", ""},
                        {"CPOSTAL_CODE", "068804"}});
    // With selection enabled, the SUB filter takes the employer particulars from this Paypara2
    // row.
    session.SelectCompanyEnabled = true;
    session.PayrollCompanyFilter = "SUB";
    const Page p = Form(Options()).Pages[0];
    EXPECT_EQ(p.TextOf("EmployerTaxRef"), "T09LL0001B");
    EXPECT_EQ(p.TextOf("EmployerName"), "Lim Services");
    EXPECT_EQ(p.TextOf("EmployerAddress3"), " (068804)");  // no third line: the postal text alone
    EXPECT_EQ(p.TextOf("TelNo"), "6221 0000");             // always the year's PAYPARA1 row
}

// Dropping IRDX8A makes the read fail for both the plain and the presealed print.
TEST_P(Ir8aFormTest, ReadErrorPrintsNothing) {
    Execute(Db(), "DROP TABLE IRDX8A");
    RecordingOutput output;
    ReportServices services{Db(), session, prompter, output, nullptr};
    PrintOptions o = Options();
    // "P" would request a print, so an empty Calls proves that nothing was handed over.
    o.ActionLetter = "P";
    EXPECT_FALSE(PrintIr8aForms(services, o));
    EXPECT_FALSE(PrintPresealedIr8aForms(services, o));
    EXPECT_TRUE(output.Calls.isEmpty());
    // Two error prompts, one for each failed call.
    ASSERT_EQ(prompter.Texts(PromptKind::Error).size(), 2);
}

// Only "P" prints, and it then also previews; every other letter, including an empty one, previews
// only.
TEST_P(Ir8aFormTest, OutputChoiceOfTheActionButton) {
    const struct {
        const char* letter;
        QStringList calls;
    } cases[] = {
        {"P", {"Print", "Preview"}}, {"V", {"Preview"}}, {"G", {"Preview"}}, {"", {"Preview"}}};
    for (const auto& c : cases) {
        // A fresh recorder per case, so Calls holds only that case's calls.
        RecordingOutput output;
        ReportServices services{Db(), session, prompter, output, nullptr};
        PrintOptions o = Options();
        o.ActionLetter = c.letter;
        ASSERT_TRUE(PrintIr8aForms(services, o));
        EXPECT_EQ(output.Calls, c.calls) << c.letter;
        // The last document handed over holds all four forms.
        EXPECT_EQ(output.Documents.back().Pages.size(), 4u);
    }
    // A failed print still shows the preview.
    RecordingOutput failing;
    // The recorder reports the print as failed, to check that the preview still follows.
    failing.PrintSucceeds = false;
    ReportServices services{Db(), session, prompter, failing, nullptr};
    PrintOptions o = Options();
    o.ActionLetter = "P";
    // The return value is not checked here; only the order of calls matters.
    PrintIr8aForms(services, o);
    EXPECT_EQ(failing.Calls, QStringList({"Print", "Preview"}));
    // No record: said, nothing handed over.
    RecordingOutput none;
    ReportServices empty{Db(), session, prompter, none, nullptr};
    // E999 matches no record.
    o.EmployeeFrom = o.EmployeeTo = "E999";
    // The prompter is cleared first so that only the message of this call is compared.
    prompter.Clear();
    // An empty selection still returns true: it is reported to the user, not treated as a failure.
    EXPECT_TRUE(PrintIr8aForms(empty, o));
    EXPECT_TRUE(none.Calls.isEmpty());
    EXPECT_EQ(prompter.Texts(),
              QStringList({"There is no IR8A record to print for this selection."}));
}

// Registers every Ir8aFormTest test for both stores.
YE_BOTH_STORES(Ir8aFormTest);
