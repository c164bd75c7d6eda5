// The two imports through yearend-cli on both stores, with files as spreadsheets and clerks
// write them: quoting, byte-order marks, encodings, .xlsx sheets, bad lines that must change
// nothing, the check that writes nothing, and the empty template.

#include "data/query.h"
#include "tests/reliability/cli_company.h"

#include <QFile>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace ye::test {
namespace {

// A benefit line: the fields by position (1-based), the others empty.
QStringList BenefitFields(std::initializer_list<std::pair<int, QString>> fields, int count = 49) {
    // QStringList(count) holds count empty strings, and positions must lie in 1..count;
    // BenefitFields({{1, "E001"}}, 50) gives 50 fields with only the first one set.
    QStringList f(count);
    for (const auto& [n, text] : fields) f[n - 1] = text;
    return f;
}

// A CSV line as a spreadsheet writes it: fields with a comma, a quote or a line break quoted,
// quotes doubled.
QByteArray CsvLine(const QStringList& fields) {
    QStringList out;
    for (QString f : fields) {
        // Doubling comes before wrapping, so the outer quotes stay single: Tower "A" becomes
        // "Tower ""A""". Fields with no comma, quote or line break go out unchanged.
        if (f.contains(',') || f.contains('"') || f.contains('\n')) {
            f.replace("\"", "\"\"");
            f = "\"" + f + "\"";
        }
        out << f;
    }
    // Every line ends in CR LF, the last one included, so callers can join lines by simple
    // concatenation.
    return out.join(",").toUtf8() + "\r\n";
}

// Only three heading names, yet the benefit data lines under it carry 49 fields and the tests
// expect those imports to succeed.
const char* const BenefitHeadingLine = "EMPCODE,RESIDENCE_VALUE,ADDR1\r\n";
// Fifteen names, the field count that the short-share-line case below says the layout has.
const char* const ShareHeadingLine =
    "TYPE,EMP,X,SHARE,X,GRANT,EXERCISE,PRICE,MKTSOG,MKTESO,NUM,NQTE,SOG,REM1,REM2\r\n";

class ImportFilesTest : public CliCompanyFixture {
protected:
    void SetUp() override {
        CliCompanyFixture::SetUp();
        if (IsSkipped() || HasFailure()) return;
        c = company->Open();
        ASSERT_TRUE(c);
        // Stored records the bad files must leave alone.
        Execute(*c, "INSERT INTO IRDX8A (EMPCODE, YEAR, REC_ID, REC_COUNT_ID, ADDR1, DRIVER, "
                    "BENEFIT_REMARK) VALUES ('E001', '2014', 'O', 1, 'Old address', 420, 'Kept')");
        // Seeds one share line for E001 and one for E003 through the CLI itself; the check test
        // later reports each as 1 stored share row. Share imports get --yes here and in the loop
        // below.
        ASSERT_EQ(Run({"--yes", "import-shares",
                       File("first.csv", QByteArray(ShareHeadingLine) +
                                             "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,"
                                             "0,First,\r\n"
                                             "B_EESOP,E003,,ESOW,,01/02/2013,01/06/2014,1,1.5,2,"
                                             "20,0,0,,\r\n")})
                      .exitCode,
                  0);
    }
    // Every CLI call goes through the company fixture with the same password argument.
    CliRun Run(const QStringList& args) { return company->Run(args, "master-pass"); }
    // Overwrites an earlier file of the same name, as the bad-case loop does with bad.csv each
    // round. A failed open is recorded as a test failure, but the path is still returned.
    QString File(const QString& name, const QByteArray& bytes) {
        QFile f(dir.File(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.File(name);
    }
    // Every column of every row of the two tables, as text (INC_NO, the share rows' counter,
    // left out when asked).
    QStringList Tables(bool withIncNo = true) {
        QStringList out;
        for (const char* sql :
             {"SELECT * FROM IRDX8A ORDER BY EMPCODE, YEAR, REC_ID",
              "SELECT * FROM APPD8B ORDER BY EMP_NO, YEAR, GRPID, TYPE, INC_NO"}) {
            for (const Row& r : SelectRows(*c, sql)) {
                QStringList values;
                for (int i = 0; i < r.Record().count(); ++i)
                    if (withIncNo || r.Record().fieldName(i).toUpper() != "INC_NO")
                        values << r.Record().value(i).toString();
                out << values.join("|");
            }
        }
        return out;
    }
    QString Text(const char* sql, const char* column) {
        return SelectOne(*c, sql).Value(column).toString();
    }
    // A column of the employee's benefit main row: an amount with 2 decimals, else as stored.
    QString Benefit(const char* emp, const char* column, bool amount = false) {
        const Row r =
            SelectOne(*c, "SELECT * FROM IRDX8A WHERE EMPCODE = :E AND REC_ID = 'O'", {{"E", emp}});
        // The main row is the one with REC_ID 'O'. With amount set, a stored 700 reads as
        // "700.00"; otherwise the column comes back as stored text.
        return amount ? r.Amount(column).Text(2) : r.Text(column);
    }

    std::unique_ptr<Connection> c;
    TempDir dir;
};
YE_BOTH_STORES(ImportFilesTest);

TEST_P(ImportFilesTest, QuotedFieldsKeepEveryLaterColumnInPlace) {
    QByteArray file = "\xEF\xBB\xBF";  // a byte-order mark, as spreadsheets save UTF-8
    file += BenefitHeadingLine;
    // Fields 3 and 41 contain commas, so CsvLine quotes them. If the parser split at those commas,
    // every later field would shift and field 43 would not land in OTHER_BENEFIT1.
    file += CsvLine(BenefitFields(
        {{1, "E001"}, {3, "BLK 123, #01-01"}, {41, "CAR, DRIVER"}, {43, "700"}, {44, "0"}}));
    // Field 3 holds quotes and a line break inside one quoted field, so this record spans two
    // physical lines.
    file += CsvLine(BenefitFields({{1, "E002"}, {3, "Tower \"A\"\nLevel 3"}, {17, "12.50"}}));
    const CliRun r = Run({"import-benefits", File("quoted.csv", file)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // E001 was stored in SetUp, so it counts as updated and E002 as inserted. Cleared=1 is E001's
    // stored DRIVER 420 blanked by the empty field 24.
    EXPECT_TRUE(r.out.endsWith("Updated=1 Inserted=1 Skipped=0 Cleared=1\n"))
        << r.out.toStdString();
    EXPECT_EQ(Benefit("E001", "ADDR1"), "BLK 123, #01-01");
    EXPECT_EQ(Benefit("E001", "BENEFIT_REMARK"), "CAR, DRIVER");
    EXPECT_EQ(Benefit("E001", "OTHER_BENEFIT1", true), "700.00");
    // An explicit 0 is stored as 0.00, like any other amount.
    EXPECT_EQ(Benefit("E001", "FURNITURE_RENT", true), "0.00");
    EXPECT_EQ(Benefit("E002", "ADDR1"), "Tower \"A\"\nLevel 3");
    EXPECT_EQ(Benefit("E002", "PUBLICUTILITIES", true), "12.50");
}

TEST_P(ImportFilesTest, ABadFileExitsOneNamingLineAndFieldAndChangesNoTable) {
    // One snapshot for all cases: every failing run and its --check run must leave both tables
    // equal to it.
    const QStringList before = Tables();
    const QByteArray good = CsvLine(BenefitFields({{1, "E002"}, {3, "Good line"}}));
    const QByteArray goodShare = "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,,\r\n";
    struct Case {
        const char* name;
        const char* command;
        QByteArray lines;
        QString problem;
    };
    // The Latin-1 and unclosed-quote lines are built by hand: "E001,,CAF\xC9" has 3 fields, and 46
    // more commas make 49. The duplicate case uses e001 after E001, so employee numbers are
    // compared without case.
    const std::vector<Case> cases{
        {"short line", "import-benefits", good + "E001,,Short\r\n",
         "line 3: 3 fields, the layout has 49"},
        {"long line", "import-benefits", good + CsvLine(BenefitFields({{1, "E001"}}, 50)),
         "line 3: 50 fields, the layout has 49"},
        {"negative amount", "import-benefits",
         good + CsvLine(BenefitFields({{1, "E001"}, {43, "-50000"}})),
         "line 3, field OTHER_BENEFIT1: \"-50000\" is negative"},
        {"three decimals", "import-benefits",
         good + CsvLine(BenefitFields({{1, "E001"}, {24, "1.005"}})),
         "line 3, field DRIVER: \"1.005\" has more than 2 decimals"},
        {"reversed occupation", "import-benefits",
         good + CsvLine(BenefitFields({{1, "E001"}, {7, "31/03/2014"}, {8, "01/03/2014"}})),
         "line 3, field OCCP_TO: 01/03/2014 is before From 31/03/2014"},
        {"occupation outside the year", "import-benefits",
         good + CsvLine(BenefitFields({{1, "E001"}, {7, "01/12/2013"}})),
         "line 3, field OCCP_FROM: \"01/12/2013\" is not in 2014"},
        {"duplicate employee", "import-benefits",
         good + CsvLine(BenefitFields({{1, "E001"}})) + CsvLine(BenefitFields({{1, "e001"}})),
         "line 4, field EMPCODE: a second line for employee E001"},
        {"Latin-1 byte", "import-benefits", good + "E001,,CAF\xC9" + QByteArray(46, ',') + "\r\n",
         "line 3, field ADDR1: not UTF-8 text"},
        {"unclosed quote", "import-benefits", good + "E001,\"open" + QByteArray(47, ',') + "\r\n",
         "line 3: a quoted field is not closed"},
        {"exercise before grant", "import-shares",
         goodShare + "A_ESOP,E001,,ESOP,,01/02/2012,01/01/2012,1,0,2,10,0,0,,\r\n",
         "Employee# E001 Record not appended. line 3, field DATE_ESO: 01/01/2012 is before the "
         "grant date 01/02/2012"},
        {"negative share count", "import-shares",
         goodShare + "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,-10,0,0,,\r\n",
         "Employee# E001 Record not appended. line 3, field NUM_SHARE_ACQ: \"-10\" is negative"},
        {"no shares", "import-shares",
         goodShare + "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,0,0,0,,\r\n",
         "line 3, field NUM_SHARE_ACQ: the number of shares must be above 0"},
        {"unknown TYPE", "import-shares",
         goodShare + "X_BAD,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,,\r\n",
         "Employee# E001 Record not appended. line 3, field TYPE: \"X_BAD\" is not one of "
         "A_ESOP, B_EESOP, C_CSOP, D_ERIS"},
        {"bad grant date", "import-shares",
         goodShare + "A_ESOP,E001,,ESOP,,32/01/2012,01/06/2014,1,0,2,10,0,0,,\r\n",
         "line 3, field DATE_SOG: \"32/01/2012\" is not a date (dd/mm/yyyy)"},
        {"short share line", "import-shares",
         goodShare + "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,Remark\r\n",
         "line 3: 14 fields, the layout has 15"},
    };
    for (const Case& t : cases) {
        // The command decides both the heading line and whether --yes is passed; the expected
        // problem only has to appear somewhere in stderr.
        const bool shares = QString(t.command) == "import-shares";
        const QString file =
            File("bad.csv", QByteArray(shares ? ShareHeadingLine : BenefitHeadingLine) + t.lines);
        const QStringList args =
            shares ? QStringList{"--yes", t.command, file} : QStringList{t.command, file};
        const CliRun r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << t.name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(t.problem)) << t.name << ": " << r.err.toStdString();
        // The summary wording is matched without case.
        EXPECT_TRUE(r.err.contains("nothing was imported", Qt::CaseInsensitive)) << t.name;
        EXPECT_EQ(Tables(), before) << t.name;
        // --check finds the same and writes nothing either.
        const CliRun check = Run({t.command, file, "--check"});
        EXPECT_EQ(check.exitCode, 1) << t.name;
        EXPECT_TRUE(check.err.contains(t.problem)) << t.name;
        EXPECT_EQ(Tables(), before) << t.name;
    }
    // The share import with a bad line kept E001's and E003's stored records.
    EXPECT_EQ(Text("SELECT COUNT(*) AS N FROM APPD8B WHERE EMP_NO = 'E001' AND DATE_SOG IS NOT "
                   "NULL",
                   "N"),
              "1");

    // Every problem of a file is listed, not only the first.
    const CliRun r =
        Run({"import-benefits",
             File("many.csv", QByteArray(BenefitHeadingLine) + "E001\r\n" +
                                  CsvLine(BenefitFields({{1, "E002"}, {24, "-1"}})) +
                                  CsvLine(BenefitFields({{1, "E003"}, {49, "two"}})))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "line 2: 1 fields, the layout has 49\n"
                     "line 3, field DRIVER: \"-1\" is negative\n"
                     "line 4, field NO_OF_EMP_SHARE: \"two\" is not a number\n"
                     "3 problems; nothing was imported.\n");
    EXPECT_EQ(Tables(), before);
}

TEST_P(ImportFilesTest, TheCheckListsWhatWouldChangeAndWritesNothing) {
    const QStringList before = Tables();
    const QString file = File(
        "check.csv", QByteArray(BenefitHeadingLine) +
                         CsvLine(BenefitFields({{1, "e001"}, {3, "New address"}, {41, "Kept"}})) +
                         CsvLine(BenefitFields({{1, "E002"}, {3, "Added"}})) +
                         CsvLine(BenefitFields({{1, "NOBODY"}})));
    // The check still exits 0 although NOBODY's line is skipped: an unknown employee is listed but
    // not counted as a problem.
    CliRun r = Run({"import-benefits", file, "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The skipped line is listed before the changes, and "e001" is reported as E001. Field 41
    // "Kept" equals the stored BENEFIT_REMARK, so no change is listed for it, while DRIVER 420 is
    // cleared by the blank field 24.
    EXPECT_EQ(r.out, "line 4, field EMPCODE: no employee NOBODY that you may see; the line is "
                     "skipped\n"
                     "E001 updated: ADDR1 \"Old address\" -> \"New address\"; DRIVER 420.00 -> "
                     "0.00 (cleared by a blank field)\n"
                     "E002 added\n"
                     "Updated=1 Inserted=1 Skipped=1 Cleared=1 (check only, nothing written)\n");
    EXPECT_EQ(Tables(), before);

    // E001 gets two A_ESOP lines with different grant dates and E002 one C_CSOP line. E003, seeded
    // in SetUp, has no line and would be removed. That gives Groups=2: one group for E001 and one
    // for E002.
    const QString shares =
        File("shares.csv", QByteArray(ShareHeadingLine) +
                               "A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,,\r\n"
                               "A_ESOP,E001,,ESOP,,01/03/2012,01/06/2014,1,0,2,20,0,0,,\r\n"
                               "C_CSOP,E002,,ESOP,,01/03/2012,01/06/2014,1,0,2,20,0,0,,\r\n");
    r = Run({"import-shares", shares, "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "E003 removed: 1 stored share rows, no line in the file\n"
                     "E001 updated: 1 stored share rows replaced by 2 lines in 1 groups\n"
                     "E002 added: 1 lines in 1 groups\n"
                     "Imported=3 Groups=2 NotAppended=0 Updated=1 Inserted=1 Removed=1 (check "
                     "only, nothing written)\n");
    EXPECT_EQ(Tables(), before);
}

TEST_P(ImportFilesTest, ADeclaredWindows1252FileIsConverted) {
    // Three fields so far plus 46 commas gives 49. The bytes \xC9 and \x80 are not valid UTF-8; as
    // windows-1252 they are the É and € the assertion below expects.
    const QByteArray line = "E002,,CAF\xC9 \x80 1" + QByteArray(46, ',') + "\r\n";
    const QString file = File("latin.csv", QByteArray(BenefitHeadingLine) + line);
    CliRun r = Run({"import-benefits", file});
    // Without --encoding the file is read as UTF-8 and rejected as a bad file, exit 1.
    EXPECT_EQ(r.exitCode, 1);
    r = Run({"import-benefits", file, "--encoding", "windows-1252"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Benefit("E002", "ADDR1"), QString::fromUtf8("CAF\u00C9 \u20AC 1"));
    // An unknown encoding name exits 2, apart from the 1 of a bad file.
    EXPECT_EQ(Run({"import-benefits", file, "--encoding", "ebcdic"}).exitCode, 2);
}

// Writes rows into the first sheet as a spreadsheet program would: numbers as numbers, dates
// as date cells (or as text when asked), empty cells left out.
void WriteSheet(const QString& path, const std::vector<QStringList>& rows, bool datesAsText) {
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int col = 0; col < rows[r].size(); ++col) {
            const QString v = rows[r][col];
            // Empty strings are skipped, so the cell is absent rather than an empty string cell.
            if (v.isEmpty()) continue;
            const QDate d = QDate::fromString(v, "dd/MM/yyyy");
            bool number = false;
            const double n = v.toDouble(&number);
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(col);
            // Row 0, the heading, always goes out as strings. In later rows a value that parses as
            // dd/MM/yyyy comes first: "01/03/2014" becomes a date cell for 2014-03-01 shown as
            // dd/mm/yyyy, unless datesAsText keeps it as text.
            if (r > 0 && d.isValid() && !datesAsText) {
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, column, &dt, dateFormat);
            } else if (r > 0 && number) {
                worksheet_write_number(sheet, row, column, n, nullptr);
            } else {
                worksheet_write_string(sheet, row, column, v.toUtf8().constData(), nullptr);
            }
        }
    }
    // workbook_close writes the file to disk and frees the workbook.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

TEST_P(ImportFilesTest, AnXlsxSheetGivesTheSameStoredRowsAsTheCsvFile) {
    QStringList heading = BenefitFields({{1, "EMPCODE"}, {2, "RESIDENCE_VALUE"}});
    // Names F3 to F49 fill the other heading cells, so the heading has 49 cells like the data
    // rows.
    for (int i = 3; i <= 49; ++i) heading[i - 1] = QString("F%1").arg(i);
    const std::vector<QStringList> benefits{
        heading,
        BenefitFields({{1, "E001"},
                       {3, "BLK 123, #01-01"},
                       {7, "01/03/2014"},
                       {8, "31/03/2014"},
                       {9, "31"},
                       {10, "12000.5"},
                       {24, "420.1"},
                       {48, "P"},
                       {49, "2"}}),
        BenefitFields({{1, "E002"}, {3, "Tower"}, {43, "0.3"}, {41, "CAR, DRIVER"}}),
    };
    const std::vector<QStringList> shares{
        QString(ShareHeadingLine).trimmed().split(","),
        QString("A_ESOP,E001,,ESOP,,01/02/2012,01/06/2014,1.25,0,2.5,1000,0,0,Rem,").split(","),
        QString("C_CSOP,E002,,ESOW,,01/01/2013,01/07/2014,1,1.5,2.25,100,0,0,,").split(","),
    };
    Execute(*c, "DELETE FROM IRDX8A");  // every row new, from either file
    QByteArray benefitCsv, shareCsv;
    for (const QStringList& row : benefits) benefitCsv += CsvLine(row);
    for (const QStringList& row : shares) shareCsv += CsvLine(row);
    ASSERT_EQ(Run({"import-benefits", File("b.csv", benefitCsv)}).exitCode, 0);
    ASSERT_EQ(Run({"--yes", "import-shares", File("s.csv", shareCsv)}).exitCode, 0);
    // INC_NO counts on between imports: the stored rows are compared without it.
    const auto stored = [&] { return Tables(false); };
    const QStringList fromCsv = stored();
    // Each round clears IRDX8A again so every benefit line is new once more. The share import
    // replaces the year's rows itself, so the stored rows must match the CSV run with dates as
    // cells and as text.
    for (const bool datesAsText : {false, true}) {
        Execute(*c, "DELETE FROM IRDX8A");
        WriteSheet(dir.File("b.xlsx"), benefits, datesAsText);
        WriteSheet(dir.File("s.xlsx"), shares, datesAsText);
        CliRun r = Run({"import-benefits", dir.File("b.xlsx")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        r = Run({"--yes", "import-shares", dir.File("s.xlsx")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(stored(), fromCsv) << "dates as text: " << datesAsText;
    }
    // A problem in a sheet names its row.
    std::vector<QStringList> bad = benefits;
    bad[2][42] = "-5";
    WriteSheet(dir.File("bad.xlsx"), bad, false);
    const CliRun r = Run({"import-benefits", dir.File("bad.xlsx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("line 3, field OTHER_BENEFIT1: \"-5\" is negative"))
        << r.err.toStdString();
}

TEST_P(ImportFilesTest, TheTemplateIsAnEmptyFileWithTheHeading) {
    const QString path = dir.File("template.csv");
    // --template only writes the file; the path need not exist beforehand.
    CliRun r = Run({"import-benefits", "--template", path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // trimmed drops the line ending before the split, so the heading yields one entry per layout
    // field, 49 in all.
    const QStringList heading = QString::fromUtf8(f.readAll()).trimmed().split(',');
    EXPECT_EQ(heading.size(), 49);
    EXPECT_EQ(heading.value(0), "EMPCODE");
    EXPECT_EQ(heading.value(42), "OTHER_BENEFIT1");
    EXPECT_EQ(heading.value(48), "NO_OF_EMP_SHARE");
    const QStringList before = Tables();
    // Importing the template, a heading with no lines, exits 0 with every count at zero and
    // changes no table.
    r = Run({"import-benefits", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Updated=0 Inserted=0 Skipped=0 Cleared=0\n");
    EXPECT_EQ(Tables(), before);
}

TEST_P(ImportFilesTest, ValuesTheEditorWouldMakeOtherwiseAreWarnedAndKept) {
    // Annual value 12,000.00 for the whole year, two sharers, partially furnished: the editor
    // makes the furniture 2,400.00 and the residence 8,400.00; the file says 0 and 5,000.00.
    const QString file =
        File("rules.csv", QByteArray(BenefitHeadingLine) + CsvLine(BenefitFields({{1, "E002"},
                                                                                  {2, "5000"},
                                                                                  {3, "Addr"},
                                                                                  {7, "01/01/2014"},
                                                                                  {8, "31/12/2014"},
                                                                                  {9, "365"},
                                                                                  {10, "12000"},
                                                                                  {48, "P"},
                                                                                  {49, "2"}})));
    const CliRun r = Run({"import-benefits", file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(
        "line 2, field FURNITURE_VALUE: warning: the file has 0.00, the editor's rules give "
        "2400.00\n"
        "line 2, field RESIDENCE_VALUE: warning: the file has 5000.00, the editor's rules give "
        "8400.00\n"))
        << r.out.toStdString();
    EXPECT_EQ(Benefit("E002", "RESIDENCE_VALUE", true), "5000.00");
}

}  // namespace
}  // namespace ye::test
