// yearend-cli e-iras, mail-passwords and mail on the demo company, mailing to a local SMTP
// server: the documents stored, the run's messages and mails, the usage errors.

#include "app/open_company.h"
#include "app/startup.h"
#include "data/query.h"
#include "tests/mail/smtp_sink.h"
#include "tests/support/cli_runner.h"

#include <QRegularExpression>

using namespace ye;
using ye::test::TempDir;

// Runs the built command-line tool end to end. It seeds the demo company, builds every kind of
// document with e-iras, and mails one through a local SMTP sink. It then checks password mailing,
// usage errors and clearing. All runs share one data root and one open database handle, so each
// step sees the rows that earlier runs stored.
TEST(MailCliTest, DemoCompanyDocumentsAreStoredAndMailed) {
    // The tool's path comes from YEAREND_CLI; without it no run can start, so the test stops here
    // rather than failing later.
    ASSERT_FALSE(qEnvironmentVariable("YEAREND_CLI").isEmpty());
    TempDir root;
    auto r = test::RunYearendCli({"--data-root", root.Path(), "demo"}, "");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The demo command prints the new company's MASTER password on an indented line. The capture
    // becomes the standard input of every later run.
    const auto m = QRegularExpression(R"(\n\s+MASTER\s+(\S+))").match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    const QString password = m.captured(1);
    const QStringList base{"--data-root", root.Path(), "--company", "DEMO"};

    StartupSettings settings;
    settings.DataRoot = root.Path();
    QString error;
    // Opens the same company directly, so the test can read and change tables between tool runs.
    auto db = OpenCompanyData(settings, "DEMO", false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    // Only employees with an email address can receive mail. Taking the first two by number gives
    // a from/to range in ascending order.
    const auto employees =
        SelectRows(*db, "SELECT EMP_NO FROM EMPLOYEE WHERE EMAIL_AC_NO <> '' ORDER BY EMP_NO");
    ASSERT_GE(employees.size(), 2u);
    const QString first = employees[0].Text("EMP_NO"), second = employees[1].Text("EMP_NO");

    // Kind 555 is the one whose rows are stored with TYPE '1' below, built over the range
    // first..second.
    r = test::RunYearendCli(base + QStringList{"e-iras", "555", "--from", first, "--to", second},
                            password);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Standard output must be exactly one line holding the document count. That count is then
    // matched against the stored rows.
    const auto docs = QRegularExpression(R"(^Documents=(\d+)\n$)").match(r.out);
    ASSERT_TRUE(docs.hasMatch()) << r.out.toStdString();
    EXPECT_TRUE(r.err.endsWith("IRAS Done\n")) << r.err.toStdString();
    const auto stored = SelectRows(*db, "SELECT EMPNO FROM E_IRAS WHERE YEAR = '2014' AND TYPE = "
                                        "'1' ORDER BY EMPNO");
    EXPECT_EQ(static_cast<int>(stored.size()), docs.captured(1).toInt());
    ASSERT_GE(stored.size(), 1u);

    // The other kinds: the final message and the count, one stored row per document.
    const struct {
        const char* kind;
        const char* type;
        const char* done;
    } kinds[] = {{"101", "2", "IR8S Done"},
                 {"102", "3", "Appendic Done"},
                 {"103", "5", "Share option Done"},
                 {"pay-history", "4", "Pay History Done"}};
    // Each entry pairs a command-line kind with the TYPE its rows are stored under and the last
    // line expected on standard error.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        r = test::RunYearendCli(base + QStringList{"e-iras", k.kind}, password);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QString(k.done) + "\n")) << r.err.toStdString();
        const auto count = QRegularExpression(R"(^Documents=(\d+)\n$)").match(r.out);
        ASSERT_TRUE(count.hasMatch()) << r.out.toStdString();
        EXPECT_GE(count.captured(1).toInt(), 1);
        // The printed count must equal the rows of that TYPE, so each document is exactly one
        // stored row.
        EXPECT_EQ(static_cast<int>(SelectRows(*db,
                                              "SELECT EMPNO FROM E_IRAS WHERE YEAR = '2014' AND "
                                              "TYPE = :T",
                                              {{"T", k.type}})
                                       .size()),
                  count.captured(1).toInt());
    }
    // The pay history dialog has the range only.
    r = test::RunYearendCli(base + QStringList{"e-iras", "pay-history", "--batch", "O"}, password);
    // Exit code 2 is what a usage error gives, as with the unknown kind 556 below. A range given
    // in reverse is instead exit 1 with a message.
    EXPECT_EQ(r.exitCode, 2);
    r = test::RunYearendCli(
        base + QStringList{"e-iras", "pay-history", "--from", second, "--to", first}, password);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Invalid Employee No# range !")) << r.err.toStdString();
    r = test::RunYearendCli(base + QStringList{"e-iras", "556"}, password);
    EXPECT_EQ(r.exitCode, 2);
    // The user's IR8A rows made for the documents are gone afterwards.
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM IR8AR").empty());

    // Pointing the profile's IP at the sink and DATAPATH at an empty folder lets the test see each
    // mail and check what files the run leaves behind.
    test::SmtpSink sink;
    ASSERT_TRUE(sink.Running());
    TempDir run;
    Execute(*db, "UPDATE EMAILPROFILE SET IP = :IP, DATAPATH = :D",
            {{"IP", sink.Address()}, {"D", run.Path()}});
    // Set before the mail runs, so they read the ini kept under the data root.
    qputenv("YEAREND_MAIL_SETTINGS", root.File("mpayslip.ini").toLocal8Bit());
    // The earlier check proved at least one stored row exists, so this employee surely has a
    // document to mail.
    const QString emp = stored[0].Text("EMPNO");
    r = test::RunYearendCli(base + QStringList{"mail", "--employees", emp}, password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One mail for the one listed employee, no failures, and the Sent list names that employee.
    EXPECT_EQ(r.out, "Mails=1 Failures=0 Sent=" + emp + "\n");
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].Subject, "IRAS Document");
    EXPECT_EQ(sink.Messages()[0].Attachments.at(0).Name, "IRAS_DOCUMENT.ZIP");

    // With --passwords the run mails the employee's password instead of the document, and the
    // attachment is named from the employee number and year.
    r = test::RunYearendCli(base + QStringList{"mail", "--employees", emp, "--passwords"},
                            password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The sink offers no encryption: the run says the passwords went unprotected.
    EXPECT_TRUE(r.err.startsWith("Password Sending completed.\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("went unencrypted, and the passwords they carry could be read"))
        << r.err.toStdString();
    ASSERT_EQ(sink.Messages().size(), 2u);
    EXPECT_EQ(sink.Messages()[1].Attachments.at(0).Name, emp + "2014.txt");
    // After both runs the DATAPATH folder must be empty, so the files written there are removed.
    EXPECT_TRUE(QDir(run.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // An employee outside the list is a usage error; a dead server stops with the error.
    r = test::RunYearendCli(base + QStringList{"mail", "--employees", "NOBODY"}, password);
    EXPECT_EQ(r.exitCode, 2);
    // Port 1 on the local host is expected to refuse the connection, so sending fails with exit 1
    // and an "Error #7" line.
    Execute(*db, "UPDATE EMAILPROFILE SET IP = '127.0.0.1:1'");
    r = test::RunYearendCli(base + QStringList{"mail", "--employees", emp}, password);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("Error #7, ")) << r.err.toStdString();

    // --yes answers the confirmation, and --generate reports how many passwords it made.
    r = test::RunYearendCli(base + QStringList{"--yes", "mail-passwords", "--generate"}, password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Passwords=")) << r.out.toStdString();
    // Answering no to the clear prompt gives exit 1; with --yes every stored row of that year is
    // removed.
    r = test::RunYearendCli(base + QStringList{"--no", "e-iras-clear"}, password);
    EXPECT_EQ(r.exitCode, 1);
    r = test::RunYearendCli(base + QStringList{"--yes", "e-iras-clear"}, password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(SelectRows(*db, "SELECT * FROM E_IRAS WHERE YEAR = '2014'").empty());
}
