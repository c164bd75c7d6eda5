// The benefit-in-kind import and the share option import: whole files or nothing, employees
// the user may see, the master's spelling of their numbers, and the slots of share groups.

#include "records/benefit_import.h"
#include "records/share_records.h"
#include "tests/records/records_fixture.h"

using namespace ye;
using namespace ye::records;
using namespace ye::test;

namespace {

// A benefit line: the fields by position (1-based), the others empty.
QString BenefitLine(std::initializer_list<std::pair<int, QString>> fields) {
    QStringList f(49);
    for (const auto& [n, text] : fields) f[n - 1] = text;
    return f.join(",");
}

class ImportsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        Person("E1", QDate(2010, 1, 1));
        Person("E2", QDate(2010, 1, 1));
        Person("E3", QDate(2010, 1, 1));
        Person("E9", QDate(2010, 1, 1), {}, {}, {"BOB"});  // not seen by ANN
    }
    QStringList BenefitRows() {
        return Dump("SELECT * FROM IRDX8A ORDER BY EMPCODE, REC_ID",
                    {"EMPCODE", "REC_ID", "REC_COUNT_ID", "ADDR1", "OCCP_FROM", "OCCP_TO",
                     "$NO_OF_DAY", "$AV/RENT_EMPLOYER", "$DRIVER", "$TOTAL_BENEFIT",
                     "BENEFIT_REMARK", "FURNITURE_INDICATOR", "NO_OF_EMP_SHARE", "S45",
                     "OTHER_CONTRIBUTE", "TAX_REMARK"});
    }
    QStringList ShareRows() {
        return Dump("SELECT * FROM APPD8B ORDER BY EMP_NO, YEAR, GRPID, TYPE, INC_NO",
                    {"EMP_NO", "YEAR", "GRPID", "TYPE", "RCB_NO", "SHARE_TYPE", "DATE_SOG",
                     "DATE_ESO", "#PRICE_SO", "#NUM_SHARE_ACQ", "$EESOP", "$GROSS_NQTE",
                     "$GROSS_SOG", "REMARK1", "REMARK2"});
    }
};
YE_BOTH_STORES(ImportsTest);

TEST_P(ImportsTest, BenefitLinesUpdateOrCreateTheMainRowsOfVisibleEmployees) {
    Irdx(
        "E1", "O",
        {{"REC_COUNT_ID", 1}, {"BENEFIT_REMARK", "old"}, {"TOTAL_BENEFIT", V("50")}, {"S45", "Y"}});
    const QString file = WriteFile(
        "bik.csv", "EMPCODE,RESIDENCE,...\r\n" +
                       BenefitLine({{1, "E1"},
                                    {3, "1 Orchard Road"},
                                    {7, "01/03/2014"},
                                    {8, "31/3/2014"},
                                    {9, "31"},
                                    {10, "12000.50"},
                                    {24, "420"},
                                    {48, "P"},
                                    {49, "2"}}) +
                       "\r\n" + BenefitLine({{1, "e2"}, {3, "2 Lower Case Lane"}, {41, ""}}) +
                       "\r\n" + BenefitLine({{1, "E3"}, {41, "Car park"}, {10, ""}}) + "\r\n" +
                       BenefitLine({{1, "E9"}, {3, "Not for ANN"}}) + "\r\n" +
                       BenefitLine({{1, "NOBODY"}, {3, "Unknown"}}) + "\r\n");
    const auto r = WriteBenefitFile(Db(), session, recording, file, ImportEncoding::Utf8);
    ASSERT_TRUE(r.Done) << r.Listing.Problems().join("|").toStdString();
    EXPECT_EQ(r.Updated, 1);
    EXPECT_EQ(r.Inserted, 2);
    EXPECT_EQ(r.Skipped, 2);
    EXPECT_EQ(r.Listing.SkippedLines(),
              QStringList({"line 5, field EMPCODE: no employee E9 that you may see; the line is "
                           "skipped",
                           "line 6, field EMPCODE: no employee NOBODY that you may see; the line "
                           "is skipped"}));
    EXPECT_EQ(recording.Messages,
              QStringList({"Update Value In Kind record :E1", "Update Value In Kind record :E2",
                           "Update Value In Kind record :E3"}));
    // E1 keeps what the file does not set (S45); an empty remark field empties the remark.
    // New rows get the values of a new main row; the lower-case number is stored as E2.
    EXPECT_EQ(BenefitRows(),
              QStringList({"E1|O|1|1 Orchard Road|2014-03-01|2014-03-31|31.00|12000.50|420.00|"
                           "0.00||P|2|Y||",
                           "E2|O|1|2 Lower Case Lane|||0.00|0.00|0.00|0.00|NA||0|N|F|NA",
                           "E3|O|1||||0.00|0.00|0.00|0.00|Car park||0|N|F|NA"}));

    // The same file again gives the same rows, except that the remark of a row the first
    // import created is now updated from its empty field, as an update does.
    QStringList once = BenefitRows();
    ASSERT_TRUE(WriteBenefitFile(Db(), session, recording, file, ImportEncoding::Utf8).Done);
    once[1].replace("|NA||0|N|F|NA", "|||0|N|F|NA");
    EXPECT_EQ(BenefitRows(), once);
}

TEST_P(ImportsTest, EveryBadBenefitLineIsListedAndNothingChanges) {
    Irdx("E1", "O", {{"REC_COUNT_ID", 1}, {"ADDR1", "Kept"}});
    QString text = "heading\n";
    for (int i = 0; i < 5; ++i)
        text += BenefitLine({{1, i == 0 ? "E1" : QString("X%1").arg(i + 1)}}) + "\n";
    text += BenefitLine({{1, "E2"}, {10, "12,5x"}}) + "\n";  // line 7: an unquoted comma
    text += BenefitLine({{1, "E3"}, {9, "1.5"}, {49, "x"}, {7, "31/02/2014"}, {31, "Q"}}) + "\n";
    const QString file = WriteFile("bad.csv", text);
    const QStringList before = BenefitRows();
    const auto r = WriteBenefitFile(Db(), session, recording, file, ImportEncoding::Utf8);
    EXPECT_FALSE(r.Done);
    // X2 to X5 are unknown (skipped); every problem of every line is listed.
    EXPECT_EQ(r.Listing.Problems(),
              QStringList({"line 7: 50 fields, the layout has 49",
                           "line 8, field OCCP_FROM: \"31/02/2014\" is not a date (dd/mm/yyyy)",
                           "line 8, field NO_OF_DAY: \"1.5\" is not a whole number",
                           "line 8, field QHQ_STATUS: \"Q\" is not one of Y, N or blank",
                           "line 8, field NO_OF_EMP_SHARE: \"x\" is not a number"}));
    EXPECT_EQ(BenefitRows(), before);

    // A file that cannot be read, and a stop half way, change nothing either.
    EXPECT_TRUE(
        WriteBenefitFile(Db(), session, recording, dir.File("missing.csv"), ImportEncoding::Utf8)
            .FileFault.startsWith("Unable to read "));
    StoppingProgress stop(2);
    const QString good = WriteFile("good.csv", "h\n" + BenefitLine({{1, "E2"}, {3, "New"}}) + "\n" +
                                                   BenefitLine({{1, "E1"}, {3, "Changed"}}) + "\n");
    EXPECT_FALSE(WriteBenefitFile(Db(), session, stop, good, ImportEncoding::Utf8).Done);
    EXPECT_EQ(BenefitRows(), before);

    // The desktop: problems are shown and nothing is asked; No to the question writes nothing.
    ImportBenefitDetails(Db(), session, prompter, recording, file);
    ASSERT_EQ(prompter.Entries().size(), 1u);
    EXPECT_TRUE(prompter.Texts(PromptKind::Error)
                    .value(0)
                    .startsWith("5 problems; nothing was imported.\nline 7: 50 fields"));
    prompter.Clear();
    prompter.QueueAnswers({false});
    EXPECT_FALSE(ImportBenefitDetails(Db(), session, prompter, recording, good).Done);
    EXPECT_EQ(prompter.Texts(PromptKind::YesNo),
              QStringList({"1 employees will be updated, 1 added; 0 stored values will be "
                           "cleared. Import?\n\nE2 added\nE1 updated: ADDR1 \"Kept\" -> "
                           "\"Changed\""}));
    EXPECT_EQ(BenefitRows(), before);
}

TEST_P(ImportsTest, ShareLinesFillTheSlotsOfGroups) {
    // Rows of the year are replaced; those of other years and of other users' employees stay.
    Insert("APPD8B", {{"EMP_NO", "E1"}, {"YEAR", "2014"}, {"GRPID", 1}, {"TYPE", "A_ESOP"}});
    Insert("APPD8B", {{"EMP_NO", "E1"}, {"YEAR", "2013"}, {"GRPID", 1}, {"TYPE", "A_ESOP"}});
    Insert("APPD8B", {{"EMP_NO", "E9"}, {"YEAR", "2014"}, {"GRPID", 1}, {"TYPE", "A_ESOP"}});
    const QString file = WriteFile(
        "TAX.CSV", "TYPE,EMP,X,SHARE,X,GRANT,EXERCISE,PRICE,MKTSOG,MKTESO,NUM,NQTE,SOG,REM1,REM2\n"
                   "A_ESOP,e1,,ESOP,,01/02/2012,01/06/2014,1.234567,0,2.5,1000,0,0,,\n"
                   "A_ESOP,E1,,ESOP,,01/03/2012,01/06/2014,1,0,2,10,0,0,First remark,more\n"
                   "A_ESOP,E1,,ESOP,,01/04/2012,01/06/2014,1,0,2,20,0,0,Second remark,ignored\n"
                   "A_ESOP,E1,,ESOP,,01/05/2012,01/06/2014,1,0,2,30,0,0,,\n"
                   "B_EESOP,E1,,ESOW,,01/01/2013,01/07/2014,1,1.5,2.25,100,0,0,,\n"
                   "c_csop,E2,,esop,,01/01/2013,01/07/2014,1,1.5,2.25,100,0,0,,Short line\n"
                   "A_ESOP,E9,,ESOP,,01/01/2013,01/07/2014,1,1.5,2.25,100,0,0,,\n");
    const auto r = ImportShareRecords(Db(), session, prompter, recording, file);
    ASSERT_TRUE(r.Done) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(r.Lines, 6);
    EXPECT_EQ(r.Groups, 3);  // E1 groups 1 and 2, E2 group 1
    EXPECT_EQ(prompter.Texts(),
              QStringList({"Import Tax Data?",
                           "Employee# E9 Record not appended. line 8, field EMP_NO: no employee "
                           "E9 that you may see; the line is skipped",
                           " Import data completed"}));
    // Four A_ESOP lines: three slots of group 1, the fourth in group 2; each group has
    // thirteen rows.
    const auto count = [&](const char* where) {
        return SelectOne(Db(), QString("SELECT COUNT(*) AS N FROM APPD8B WHERE ") + where).Int("N");
    };
    EXPECT_EQ(count("EMP_NO = 'E1' AND YEAR = '2014' AND GRPID = 1"), 13);
    EXPECT_EQ(count("EMP_NO = 'E1' AND YEAR = '2014' AND GRPID = 2"), 13);
    EXPECT_EQ(count("EMP_NO = 'E2' AND YEAR = '2014'"), 13);
    EXPECT_EQ(count("YEAR = '2013'"), 1);
    EXPECT_EQ(count("EMP_NO = 'E9'"), 1);
    const QStringList filled =
        Dump("SELECT * FROM APPD8B WHERE YEAR = '2014' AND (DATE_SOG IS NOT NULL OR TYPE = 'REM') "
             "AND EMP_NO <> 'E9' ORDER BY EMP_NO, GRPID, TYPE, INC_NO",
             {"EMP_NO", "GRPID", "TYPE", "RCB_NO", "SHARE_TYPE", "DATE_SOG", "#PRICE_SO",
              "#NUM_SHARE_ACQ", "$EESOP", "$GROSS_NQTE", "$GROSS_SOG", "REMARK1", "REMARK2"});
    EXPECT_EQ(
        filled,
        QStringList({
            // The price is kept as given; the gain is cut to cents.
            "E1|1|A_ESOP|199912345K|ESOP|2012-02-01|1.234567|1000.000000|0.00|1265.43|1265.43||",
            "E1|1|A_ESOP|199912345K|ESOP|2012-03-01|1.000000|10.000000|0.00|10.00|10.00||",
            "E1|1|A_ESOP|199912345K|ESOP|2012-04-01|1.000000|20.000000|0.00|20.00|20.00||",
            // A line of another plan type in an existing group keeps its own type.
            "E1|1|B_EESOP|199912345K|ESOW|2013-01-01|1.000000|100.000000|75.00|50.00|125.00||",
            "E1|1|REM|199912345K|ESOP||0.000000|0.000000|0.00|0.00|0.00|First remark|more",
            "E1|2|A_ESOP|199912345K|ESOP|2012-05-01|1.000000|30.000000|0.00|30.00|30.00||",
            "E1|2|REM|199912345K|ESOP||0.000000|0.000000|0.00|0.00|0.00||",
            // Codes in lower case are stored in upper case.
            "E2|1|C_CSOP|199912345K|ESOP|2013-01-01|1.000000|100.000000|0.00|50.00|125.00||",
            "E2|1|REM|199912345K|ESOP||0.000000|0.000000|0.00|0.00|0.00||Short line",
        }));

    // The same file again gives the same rows.
    const QStringList once = ShareRows();
    ASSERT_TRUE(ImportShareRecords(Db(), session, prompter, recording, file).Done);
    EXPECT_EQ(ShareRows(), once);
}

TEST_P(ImportsTest, ABadShareFileChangesNothing) {
    Insert("APPD8B", {{"EMP_NO", "E1"},
                      {"YEAR", "2014"},
                      {"GRPID", 1},
                      {"TYPE", "A_ESOP"},
                      {"REMARK1", "kept"}});
    const QStringList before = ShareRows();
    const QString bad =
        WriteFile("bad.csv", "h\n"
                             "A_ESOP,E1,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,,\n"
                             "A_ESOP,E2,,ESOP,,01/02/2012,01/06/2014,1,0,two,10,0,0,,\n");
    EXPECT_FALSE(ImportShareRecords(Db(), session, prompter, recording, bad).Done);
    EXPECT_EQ(prompter.Texts().value(1),
              "1 problems; nothing was imported.\nEmployee# E2 Record not appended. line 3, "
              "field MKT_VAL_ESO: \"two\" is not a number");
    EXPECT_EQ(ShareRows(), before);

    prompter.Clear();
    EXPECT_FALSE(ImportShareRecords(Db(), session, prompter, recording, dir.File("no.csv")).Done);
    EXPECT_TRUE(prompter.Texts().value(1).startsWith("Unable to read "));
    EXPECT_EQ(ShareRows(), before);

    // No to "Import Tax Data?" reads nothing.
    prompter.Clear();
    prompter.QueueAnswers({false});
    const QString good =
        WriteFile("good.csv", "h\nA_ESOP,E1,,ESOP,,01/02/2012,01/06/2014,1,0,2,10,0,0,,\n");
    EXPECT_FALSE(ImportShareRecords(Db(), session, prompter, recording, good).Done);
    EXPECT_EQ(prompter.Texts(), QStringList{"Import Tax Data?"});
    EXPECT_EQ(ShareRows(), before);
}

}  // namespace
