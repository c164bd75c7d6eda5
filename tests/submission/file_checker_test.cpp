// The file checker on a small file of 1200-character records and on CrimsonLogic lines.

#include "submission/text/file_checker.h"
#include "tests/support/test_store.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ye;
using namespace ye::submission;

namespace {

class FileCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("0") + QByteArray(1199, ' ') + "\r\n");
        f.write(QByteArray("11S1234567D   TAN") + QByteArray(1183, ' ') + "\r\n");
        f.write("2short\r\n");
    }
    // dir is declared before path, and members are initialised in declaration order, so the
    // temporary folder exists when path is built from it.
    ye::test::TempDir dir;
    QString path = dir.File("ABC_IR8A.txt");
};

TEST_F(FileCheckerTest, LinesPositionsAndLengths) {
    const struct {
        const char* name;
        int line, start, end;
        const char* result;
        int length;
        bool found;
    } cases[] = {
        {"a 1200-character record", 1, 0, 0, "", 1200, true},
        {"start 1, end 1 of a detail", 2, 1, 1, "1", 1200, true},
        {"the ID number", 2, 3, 14, "S1234567D   ", 1200, true},
        {"a start below 1 counts as 1", 2, -5, 2, "11", 1200, true},
        {"an end beyond the line", 3, 2, 99, "short", 6, true},
        {"a line past the end: the last line's length", 9, 1, 5, "", 6, false},
        {"line 0 reads nothing", 0, 1, 5, "", 0, false},
    };
    for (const auto& c : cases) {
        const FileCheck check = CheckSubmissionFile(path, c.line, c.start, c.end);
        EXPECT_EQ(check.Result, c.result) << c.name;
        EXPECT_EQ(check.RecordLength, c.length) << c.name;
        EXPECT_EQ(check.LineFound, c.found) << c.name;
    }
    // The length is formatted with a fixed label.
    EXPECT_EQ(RecordLengthText(1200), "Record Length : 1200");
}

// A CrimsonLogic file: lines of 255 bytes, a segment longer than that going on over the next
// lines; the padding blanks are part of the line.
TEST_F(FileCheckerTest, CrimsonLogicLinesOf255Bytes) {
    const QString crimson = dir.File("ABC_CS_IR8A.txt");
    QFile f(crimson);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("RES  ZZ") + QByteArray(248, ' ') + "\r\n");
    f.write(QByteArray("NAD  PE S1234567D") + QByteArray(238, ' ') + "\r\n");
    f.write(QByteArray(255, ' ') + "\r\n");
    f.write(QByteArray(76, ' ') + "238800" + QByteArray(173, ' ') + "\r\n");
    f.close();
    // The end of 300 is cut at the 255-byte line, and the trailing blanks stay in Result
    // untrimmed.
    FileCheck check = CheckSubmissionFile(crimson, 1, 1, 300);
    EXPECT_EQ(check.Result, "RES  ZZ" + QString(248, ' '));
    EXPECT_EQ(check.RecordLength, 255);
    // A line of nothing but blanks still returns all 255 of them.
    check = CheckSubmissionFile(crimson, 3, 1, 255);
    EXPECT_EQ(check.Result, QString(255, ' '));
    // Positions count from the start of this physical line, not from the start of the segment.
    check = CheckSubmissionFile(crimson, 4, 77, 82);  // 587-592 of the NAD PE block
    EXPECT_EQ(check.Result, "238800");
    EXPECT_EQ(check.RecordLength, 255);
}

TEST_F(FileCheckerTest, BadNumbersAndMissingFiles) {
    // The number is trimmed before it is parsed. Text that is not an integer, including empty
    // text, throws a FileCheckError whose Message quotes it.
    EXPECT_EQ(CheckerNumber(" 12 "), 12);
    try {
        CheckerNumber("1a");
        // ADD_FAILURE marks the test failed without stopping it, so reaching this line means
        // nothing was thrown.
        ADD_FAILURE() << "no error";
    } catch (const FileCheckError& e) {
        EXPECT_EQ(e.Message, "'1a' is not a valid integer value");
    }
    EXPECT_THROW(CheckerNumber(""), FileCheckError);
    try {
        CheckSubmissionFile(dir.File("none.txt"), 1, 1, 1);
        ADD_FAILURE() << "no error";
    } catch (const FileCheckError& e) {
        EXPECT_TRUE(e.Message.startsWith("Cannot open file " + dir.File("none.txt")))
            << e.Message.toStdString();
    }
    QFile empty(dir.File("empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file throws nothing and reports RecordLength 0.
    EXPECT_EQ(CheckSubmissionFile(dir.File("empty.txt"), 1, 1, 5).RecordLength, 0);
}

}  // namespace
