// The presealed form, the three lists and the spreadsheet export, on both stores.

#include "reports/print_dialog.h"
#include "reports/xlsx_export.h"
#include "tests/reports/report_fixture.h"

#include <QFile>
#include <QProcess>

using namespace ye;
using namespace ye::reports;
using namespace ye::test;

namespace {

// Adds nothing to ReportCompany; it gives the TEST_P cases a fixture name, which is then
// instantiated at the end of the file.
class Ir8aListsTest : public ReportCompany {};

// Gathers the text of every item called `name` from every page, in page order and then item order,
// so a column that runs over several pages compares as one list. Gives an empty list when no item
// has that name.
QStringList Column(const Document& doc, const QString& name) {
    QStringList out;
    for (const Page& p : doc.Pages)
        for (const auto& t : p.Texts)
            if (t.Name == name) out << t.Text;
    return out;
}

// A cell of the first worksheet of an .xlsx file, read with python's zipfile: "row:column"
// gives the cell's type and value as "t=... v=...".
QStringList SheetCells(const QString& path, const QStringList& cells) {
    // The script checks the archive with testzip and prints "rows=N" first. Then it prints one
    // line per requested reference: "ref none" when no cell matches, "ref s=..." for a
    // shared-string cell, with the index in <v> resolved through sharedStrings.xml, or "ref n=..."
    // with the raw value for any other cell type.
    const QString script = R"py(
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
sheet = z.read('xl/worksheets/sheet1.xml').decode()
strings = re.findall(r'<si><t[^>]*>([^<]*)</t></si>', z.read('xl/sharedStrings.xml').decode())
print('rows=%d' % len(re.findall(r'<row ', sheet)))
for ref in sys.argv[2:]:
    m = re.search(r'<c r="%s"([^>]*)>(.*?)</c>' % ref, sheet)
    if not m:
        print(ref + ' none'); continue
    t = re.search(r't="(\w+)"', m.group(1))
    v = re.search(r'<v>([^<]*)</v>', m.group(2)).group(1)
    if t and t.group(1) == 's':
        print(ref + ' s=' + strings[int(v)])
    else:
        print(ref + ' n=' + v)
)py";
    // The script runs as a child process with the path and cell references as argv; nothing reads
    // the exit code or standard error.
    QProcess p;
    p.start("python3", QStringList{"-c", script, path} + cells);
    // The return value of waitForFinished is ignored, so a timeout, a missing interpreter or a
    // failed assert shows up only as a short or empty list in the caller's EXPECT_EQ.
    p.waitForFinished(60000);
    // SkipEmptyParts drops the empty piece after the final newline, so the list is the rows line
    // plus one line per requested cell.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// With the presealed option, the form prints only the values onto preprinted stationery: four
// Letter pages, one per record, with each named item checked for its text and position.
TEST_P(Ir8aListsTest, PresealedFormPlacesTheValuesOnTheStationery) {
    PrintOptions o = Options();
    o.Presealed.Checked = true;
    const Document doc = Presealed(o);
    ASSERT_EQ(doc.Pages.size(), 4u);
    EXPECT_EQ(doc.Setup.Paper, PaperKind::Letter);
    const Page& p = doc.Pages[0];
    // Top and left edge inside the printable area (margins 6.35 mm), amounts right-aligned.
    const struct {
        const char* name;
        double top, left;
        const char* text;
    } values[] = {
        {"EmployerTaxRef", 21.7, 25.9, "200912345K"},
        {"EmployeeTaxRef", 22.2, 113.2, "S8012345A"},
        {"EmpName", 30.7, 25.9, "Tan Ah Kow"},
        {"Sex", 31.2, 142.3, "MALE"},
        {"Address3", 45.0, 25.9, "Singapore  (560123)"},
        {"Bank", 41.0, 160.6, "DBS BANK LTD"},
        {"NspText", 64.6, 78.1, "(Less NSP 35.50)"},
        {"GrossWage", 64.6, 173.0, "61,234.56"},
        {"DirectorApprovalDay", 82.0, 74.9, "31"},
        {"DirectorApprovalMonth", 82.0, 81.0, "03"},
        {"Transport", 90.0, 45.8, "1,200.00"},
        {"Entertainment", 90.0, 87.6, "0.00"},  // no "NA" rule for the entertainment allowance
        {"AllowanceTotal", 90.0, 169.1, "1,500.00"},
        {"CommissionFrom", 96.8, 54.0, "2014/01"},
        {"CommissionTo", 96.8, 81.2, "2014/12"},
        {"MonthlyDashes", 97.4, 102.7, ""},
        {"OtherThanMonthlyDashes", 97.4, 120.4, "----------------"},
        {"Compensation", 120.1, 39.2, "1,235"},  // whole dollars
        {"Gratuity", 111.4, 27.0, "1,000.00"},
        {"ApprovalObtained", 119.3, 93.1, "         ----"},
        {"ApprovalDate", 119.6, 132.3, "30/06/2014"},
        {"ServiceYears", 124.1, 125.1, "4.67"},
        {"ServiceLabel", 124.1, 143.4, " YR(S) "},
        {"AccruedTo1992", 140.8, 60.1, "NA"},
        {"AccruedFrom1993", 145.3, 158.0, "10.00"},
        {"TaxBorneIncome", 182.0, 162.7, "100.00"},
        {"TaxBorneFixed", 186.5, 162.7, ""},
        {"TaxBorneDashes", 186.3, 7.9, "    --"},  // own "P": the parameter "T" decides
        {"DesignatedFundDashes", 194.5, 66.4, "----------------------"},
        {"CpfFundName", 197.9, 49.5, "CENTRAL PROVIDENT FUND"},
        {"Cpf", 202.4, 181.2, "12,000.00"},
        {"Donations", 210.6, 177.5, "24.00"},
        {"CdacDashes", 212.2, 78.1, " "},
        {"SindaDashes", 212.2, 64.6, "---"},
        {"MendakiDashes", 212.2, 4.5, " --------------- "},
        {"OtherDonationsDashes", 212.2, 95.0, "---------"},
        {"LifeInsurance", 222.8, 177.0, "NA"},
        {"EmployerAddress2", 241.0, 40.5, "#20-01 International Plaza Singapore(079903)"},
        {"DeclarationDate", 246.9, 174.9, "10/02/2015"},
        {"EmployeeNumber", 2.9, 26.2, ""},
    };
    // ASSERT_NE ends the test at the first missing item so t is never dereferenced as null, and
    // every message is tagged with the item name so a failure names its field.
    for (const auto& v : values) {
        const TextItem* t = p.Find(v.name);
        ASSERT_NE(t, nullptr) << v.name;
        EXPECT_EQ(t->Text, QString::fromUtf8(v.text)) << v.name;
        // The tolerance is tight enough to demand exact placement: GrossWage must sit at 64.6 +
        // 6.35 = 70.95 mm from the top and 173.0 + 6.35 = 179.35 mm from the left.
        EXPECT_NEAR(t->Rect.top(), v.top + 6.35, 1e-9) << v.name;
        EXPECT_NEAR(t->Rect.left(), v.left + 6.35, 1e-9) << v.name;
    }
    // Only GrossWage is checked for right alignment; the loop above checks left edges only.
    EXPECT_EQ(p.Find("GrossWage")->Horizontal, Align::Right);
    EXPECT_EQ(p.TextOf("ComputerGeneratedStatement"),
              "This is a computer generated document. No Signature is required.");
    EXPECT_NE(p.Find("BankCaption"), nullptr);  // IR8E heading ticked
    // The overseas fund contribution has a line of its own, not the accrued amount's place.
    EXPECT_EQ(p.TextOf("OverseasFund"), "1,234.99");
    EXPECT_NE(p.Find("OverseasFund")->Rect.top(), p.Find("AccruedFrom1993")->Rect.top());
}

// Reverses three defaults: it drops the signature statement, unticks the IR8E heading and turns on
// the employee number. It then checks the second page, which holds a supplementary record, and the
// header items on the first page.
TEST_P(Ir8aListsTest, PresealedSupplementaryAndCommissionDashes) {
    PrintOptions o = Options();
    o.Presealed.Checked = true;
    o.RemoveSignatureStatement.Checked = true;
    o.Ir8eHeading.Checked = false;
    o.EmployeeNumber.Checked = true;
    Document doc = Presealed(o);
    const Page& l = doc.Pages[1];
    for (const char* name : {"Transport", "OtherAllowance", "AllowanceTotal", "RetirementFund",
                             "AccruedTo1992", "AccruedFrom1993", "ApprovalDate", "ReasonForPayment",
                             "BasisOfPayment", "TaxBorneIncome"})
        EXPECT_EQ(l.TextOf(name), "NA") << name;
    EXPECT_EQ(l.TextOf("ApprovalObtained"), " -----");
    EXPECT_EQ(l.TextOf("Donations"), "3.00");  // IRDX8A.VOL_EE for last year's record
    EXPECT_EQ(l.TextOf("SupplementaryMark"), "Supplementary");
    EXPECT_EQ(l.TextOf("MendakiDashes"), " --------------- ");
    EXPECT_EQ(l.TextOf("CdacDashes"), "---");  // ISCDAC "X" but last year's record
    EXPECT_EQ(l.TextOf("DesignatedFundDashes"), "");
    // With the option off, the first test expects this item to be empty; with it on, the number
    // gets the "Employee No : " prefix.
    EXPECT_EQ(doc.Pages[0].TextOf("EmployeeNumber"), "Employee No : E001");
    EXPECT_EQ(doc.Pages[0].Find("ComputerGeneratedStatement"), nullptr);
    EXPECT_EQ(doc.Pages[0].Find("BankCaption"), nullptr);

    // Commission of 500 paid other than monthly: only the dashes over "monthly".
    Execute(Db(), "UPDATE IR8APARA SET COMM_PAYMENT = 'O'");
    doc = Presealed(o);
    // This swaps the result of the first test, where the default parameter left MonthlyDashes
    // empty and filled OtherThanMonthlyDashes.
    EXPECT_EQ(doc.Pages[0].TextOf("MonthlyDashes"), "-----");
    EXPECT_EQ(doc.Pages[0].TextOf("OtherThanMonthlyDashes"), "");
    EXPECT_EQ(doc.Pages[2].TextOf("MonthlyDashes"), "");  // no commission
}

// FORM E fits all four records on one landscape Letter page. Remuneration is in whole dollars
// (61,234.56 prints as 61,235), so the totals are 61,235 + 30,000 = 91,235 and 12,000 + 800 =
// 12,800.
TEST_P(Ir8aListsTest, FormEListsEveryRecordWithGrandTotals) {
    PrintOptions o = Options(modes::FormE);
    const Document doc = Form(o);
    ASSERT_EQ(doc.Pages.size(), 1u);
    EXPECT_EQ(doc.Setup.Paper, PaperKind::Letter);
    EXPECT_TRUE(doc.Setup.Landscape);
    const Page& p = doc.Pages[0];
    EXPECT_TRUE(p.AllTexts().contains("RETURN OF EMPLOYEE REMUNERATION"));
    EXPECT_TRUE(p.AllTexts().contains("FORM E"));
    EXPECT_EQ(p.TextOf("CompanyName"), "Lim Engineering Pte Ltd");
    // Ordered by record type first: the three current-year records, then last year's.
    EXPECT_EQ(Column(doc, "EmpNo"), QStringList({"E001", "E002", "E003", "E001"}));
    EXPECT_EQ(Column(doc, "SeqNo"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(doc, "TaxRef"),
              QStringList({"S8012345A", "WP1234567", "K7654321", "S8012345A"}));
    // An empty entry means the record gives no NRIC or passport text, which the row for E003
    // (K7654321) does not.
    EXPECT_EQ(Column(doc, "NricPassport"), QStringList({"", "P999", "K7654321", ""}));
    EXPECT_EQ(Column(doc, "Remuneration"), QStringList({"61,235", "30,000", "0", "0"}));
    EXPECT_EQ(Column(doc, "Cpf"), QStringList({"12,000 ", "0 ", "0 ", "800 "}));
    EXPECT_EQ(Column(doc, "Cessation"), QStringList({"", "30/11/2014", "", ""}));
    // QStringList(2, text) builds two identical entries: the heading prints twice for the four
    // records.
    EXPECT_EQ(Column(doc, "TypeHeading"),
              QStringList(2, "SINGAPOREAN CITIZEN INCLUDING PERMANENT RESIDENT"));
    EXPECT_EQ(p.TextOf("TotalRemuneration"), "91,235");
    EXPECT_EQ(p.TextOf("TotalCpf"), "12,800");
    // FORM E ignores the type boxes.
    o.CurrentYearOnly.Checked = true;
    EXPECT_EQ(Column(Form(o), "EmpNo").size(), 4);
}

TEST_P(Ir8aListsTest, MedisaveReportAndRemunerationReport) {
    // The Medisave report is a portrait page that lists the same four records with three-decimal
    // amounts; a zero prints as ".000", with no leading digit.
    Document doc = Form(Options(modes::Medisave));
    ASSERT_EQ(doc.Pages.size(), 1u);
    EXPECT_FALSE(doc.Setup.Landscape);
    const Page& m = doc.Pages[0];
    EXPECT_TRUE(m.AllTexts().contains("MEDISAVE REPORT"));
    EXPECT_EQ(Column(doc, "Medisave"), QStringList({"100.000", ".000", ".000", ".000"}));
    EXPECT_EQ(Column(doc, "AdjuEr1"), QStringList({"12.500", ".000", ".000", ".000"}));
    EXPECT_EQ(m.TextOf("TotalAdjuEr2"), "7.000");
    EXPECT_EQ(m.TextOf("TotalVariance"), ".000");

    // Landscape mode gives the remuneration report on A4: GROSSWAGE has two decimals and no
    // grouping. The grand total is 61234.56 + 30000.00 = 91234.56 and the CPF total is 12000 + 800
    // = 12800.00.
    doc = Form(Options(modes::Landscape));
    EXPECT_EQ(doc.Setup.Paper, PaperKind::A4);
    EXPECT_TRUE(doc.Setup.Landscape);
    EXPECT_EQ(Column(doc, "EmployeeCount"), QStringList({"1", "2", "3"}));  // E001 has two records
    EXPECT_EQ(Column(doc, "GROSSWAGE"), QStringList({"61234.56", "0.00", "30000.00", "0.00"}));
    EXPECT_EQ(Column(doc, "GrandTotalGROSSWAGE"), QStringList({"91234.56"}));
    EXPECT_EQ(Column(doc, "GrandTotalCPFEE"), QStringList({"12800.00"}));
    // The NSP amount shows as a negative figure here, while the presealed form prints it as "(Less
    // NSP 35.50)".
    EXPECT_EQ(Column(doc, "NSPAMT").first(), "-35.50");
    EXPECT_TRUE(Column(doc, "CompanyHeading").isEmpty());  // no groupings in this mode

    // FORM E of a multi-company payroll: the remuneration report by company and department.
    session.SelectCompanyEnabled = true;
    doc = Form(Options(modes::FormE));
    EXPECT_EQ(Column(doc, "CompanyHeading"), QStringList({"Lim Engineering"}));
    EXPECT_EQ(Column(doc, "DepartmentHeading"), QStringList({"Administration", "Engineering"}));
    EXPECT_EQ(Column(doc, "CompanyTotalGROSSWAGE"), QStringList({"91234.56"}));
}

// The batch indicator picks the records: "O" writes a header row and three record rows, so the
// sheet reports rows=4.
TEST_P(Ir8aListsTest, SpreadsheetHoldsOneRowPerRecordOfTheBatch) {
    TempDir dir;
    int rows = 0;
    QString error;
    ASSERT_TRUE(WriteIr8aSpreadsheet(Db(), session, "O", dir.File("IRAS.xlsx"), &rows, &error))
        << error.toStdString();
    EXPECT_EQ(rows, 3);  // the amended supplementary record is of the other batch
    // Columns: A BATCH_IND, B TYPE, C EMP_NO, D EMP_NAME, L DOB (date), AA GROSSWAGE (amount).
    const QStringList cells =
        SheetCells(dir.File("IRAS.xlsx"), {"A1", "C2", "D2", "AA1", "AA3", "L2", "U3", "C4"});
    EXPECT_EQ(cells,
              QStringList({"rows=4", "A1 s=BATCH_IND", "C2 s=E002", "D2 s=John Smith",
                           "AA1 s=GROSSWAGE", "AA3 n=0", "L2 n=27396", "U3 n=49", "C4 s=E001"}))
        << cells.join("|").toStdString();
    // The same file is written again for batch "A": its one amended record replaces the earlier
    // contents, leaving the header and one row.
    ASSERT_TRUE(WriteIr8aSpreadsheet(Db(), session, "A", dir.File("IRAS.xlsx"), &rows, &error));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(SheetCells(dir.File("IRAS.xlsx"), {"C2"}), QStringList({"rows=2", "C2 s=E001"}));

    // A folder that does not exist: nothing is said to be exported.
    RecordingOutput output;
    ReportServices services{Db(), session, prompter, output, nullptr};
    PrintOptions o = Options();
    o.ExportPath = dir.File("no-such-folder/IRAS.xlsx");
    // A path inside a folder that does not exist makes the export return false, after exactly one
    // error prompt.
    EXPECT_FALSE(ExportIr8aSpreadsheet(services, o));
    EXPECT_EQ(prompter.Texts(PromptKind::Error).size(), 1);
    EXPECT_TRUE(prompter.Texts(PromptKind::Information).isEmpty());
    // A ".xls" target is written as ".xlsx", and the information message names the adjusted path,
    // not the requested one.
    o.ExportPath = dir.File("out.xls");
    EXPECT_TRUE(ExportIr8aSpreadsheet(services, o));
    EXPECT_EQ(prompter.Texts(PromptKind::Information),
              QStringList({"Excel file is exported. Filename : " + dir.File("out.xlsx")}));
    EXPECT_TRUE(QFile::exists(dir.File("out.xlsx")));
}

// The rules checked: an empty location gives IRAS.xlsx in the session's temp folder, and a path
// with no extension gets ".xlsx". Any ".xls" ending gets an "x" appended and keeps its case, while
// ".xlsx" and unrelated extensions are left as given.
TEST(SpreadsheetPath, DefaultFolderAndExtension) {
    SessionContext s;
    s.TempFolder = "/home/ann/TEMP";
    const struct {
        const char* location;
        const char* path;
    } cases[] = {{"", "/home/ann/TEMP/IRAS.xlsx"},
                 {"/data/iras", "/data/iras.xlsx"},
                 {"/data/IRAS.XLS", "/data/IRAS.XLSx"},
                 {"/data/iras.xlsx", "/data/iras.xlsx"},
                 {"/data/iras.csv", "/data/iras.csv"}};
    for (const auto& c : cases)
        EXPECT_EQ(SpreadsheetPath(c.location, s), QString(c.path)) << c.location;
}

// This instantiates the parameterised cases above; without an instantiation the TEST_P bodies
// would never run.
YE_BOTH_STORES(Ir8aListsTest);
