// Documents stored for mailing: the store keeps one row per employee, year and kind; the IR8A
// generation of the print dialog stores each employee's own form; mail passwords; the mail
// list; the texts, names and settings of the mailing.

#include "app/employees.h"
#include "app/login.h"
#include "app/main_window.h"
#include "mail/eiras_documents.h"
#include "reports/print_dialog.h"
#include "tests/mail/mail_fixture.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/small_company.h"

#include <QRegularExpression>
#include <QSet>

using namespace ye;
using namespace ye::test;

namespace {

// Documents orders one employee's rows by year and then type, so rows[0] is the lowest type of the
// earliest year.
class EirasStore : public MailCompany {
protected:
    std::vector<Row> Documents(const char* emp) {
        return SelectRows(Db(), "SELECT * FROM E_IRAS WHERE EMPNO = :E ORDER BY YEAR, TYPE",
                          {{"E", emp}});
    }
};

}  // namespace

TEST_P(EirasStore, StoringAgainReplacesTheBytesAndKeepsTheFirstUser) {
    const QByteArray first = SamplePdf("first"), second = SamplePdf("second");
    // Storing E009 type 1 again under BOB replaces REPORT but keeps ANN as USERID; E009 type 2 is
    // a new row under BOB.
    mail::StoreEirasDocument(Db(), session, "E009", "1", first);
    SessionContext other = session;
    other.UserId = "BOB";
    mail::StoreEirasDocument(Db(), other, "E009", "1", second);
    mail::StoreEirasDocument(Db(), other, "E009", "2", first);
    const auto rows = Documents("E009");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text("TYPE"), "1");
    EXPECT_EQ(rows[0].Text("USERID"), "ANN");
    EXPECT_EQ(rows[0].Value("REPORT").toByteArray(), second);
    EXPECT_EQ(rows[1].Text("USERID"), "BOB");
    EXPECT_EQ(rows[1].Value("REPORT").toByteArray(), first);
}

TEST_P(EirasStore, ClearingRemovesOnlyTheIncomeYear) {
    // The first answer declines the confirmation, so all seven rows stay; the second accepts, and
    // only the row of another year survives.
    prompter.QueueAnswers({false});
    ClearAllEIrasRecords(Db(), session, prompter);
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM E_IRAS").size(), 7u);
    prompter.QueueAnswers({true});
    ClearAllEIrasRecords(Db(), session, prompter);
    const auto left = SelectRows(Db(), "SELECT EMPNO, YEAR FROM E_IRAS");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Text("YEAR"), "2013");
}

TEST_P(EirasStore, GeneratedPasswordsAreEightDigitsForEveryEmployee) {
    prompter.QueueAnswers({false});
    // Declining returns -1 and leaves every password as it was.
    EXPECT_EQ(mail::GenerateMailPasswords(Db(), prompter), -1);
    EXPECT_EQ(SelectOne(Db(), "SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = 'E001'").Text("E_PASS"),
              "01234567");
    prompter.QueueAnswers({true});
    // Accepting returns 6 here, and the same confirmation text is asked on both calls.
    EXPECT_EQ(mail::GenerateMailPasswords(Db(), prompter), 6);
    EXPECT_EQ(prompter.Texts(), QStringList({"It will overwrites all the passwords, Continue?",
                                             "It will overwrites all the passwords, Continue?"}));
    const QRegularExpression eight("^\\d{8}$");
    QStringList seen;
    for (const Row& r : SelectRows(Db(), "SELECT E_PASS FROM EMPLOYEE")) {
        EXPECT_TRUE(eight.match(r.Text("E_PASS")).hasMatch()) << r.Text("E_PASS").toStdString();
        seen << r.Text("E_PASS");
    }
    // After duplicates are removed more than one value must remain, so giving every employee the
    // same password fails the test.
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 1);
    // Leading zeros stay: the form is fixed whatever the number drawn.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(eight.match(mail::RandomMailPassword()).hasMatch());
}

TEST_P(EirasStore, MailListHoldsTheUsersEmployeesWithADocumentAndAnAddress) {
    auto numbers = [](const std::vector<mail::MailListRow>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.EmpNo;
        return out;
    };
    // ANN sees four employees, ordered by the named column; ordering by EMAIL_AC_NO gives the same
    // order as EMP_NO for this data.
    EXPECT_EQ(numbers(mail::MailEmployeeList(Db(), session, {}, "EMP_NO")),
              QStringList({"A-01/7", "E001", "E003", "E004"}));
    EXPECT_EQ(numbers(mail::MailEmployeeList(Db(), session, {}, "EMAIL_AC_NO")),
              QStringList({"A-01/7", "E001", "E003", "E004"}));
    EXPECT_EQ(numbers(mail::MailEmployeeList(Db(), session, {}, "EMP_NAME")),
              QStringList({"E003", "E004", "A-01/7", "E001"}));
    // An unknown column orders by number; a selection narrows the list.
    EXPECT_EQ(numbers(mail::MailEmployeeList(Db(), session, {}, "EMP_NO; DROP TABLE E_IRAS")),
              QStringList({"A-01/7", "E001", "E003", "E004"}));
    // A clause with a named parameter; "T%" matches names starting with T, which leaves E001.
    const SqlClause tan{"EMPLOYEE.EMP_NAME LIKE :N", {{"N", "T%"}}};
    EXPECT_EQ(numbers(mail::MailEmployeeList(Db(), session, tan, "EMP_NO")), QStringList({"E001"}));
    const auto list = mail::MailEmployeeList(Db(), session, {}, "EMP_NAME");
    // With the clause, only the matching employee is marked; with no clause, the whole list is
    // marked in the list's own name order.
    EXPECT_EQ(mail::SelectAllMarks(Db(), session, tan, list), QStringList({"E001"}));
    EXPECT_EQ(mail::SelectAllMarks(Db(), session, {}, list), numbers(list));
    // Another user's list is his own.
    SessionContext bob = session;
    bob.UserId = "BOB";
    EXPECT_TRUE(mail::MailEmployeeList(Db(), bob, {}, "EMP_NO").empty());
}

TEST_P(EirasStore, EditedPasswordRowsLeaveOutThoseGoneBeforeThisMonth) {
    // E003 leaves on the last day of one month and E004 on the first day of the next. With today
    // in the later month, only E003 counts as gone, so three rows come back, in name order.
    Execute(Db(), "UPDATE EMPLOYEE SET TERMINATION_DATE = :D WHERE EMP_NO = 'E003'",
            {{"D", QDate(2015, 2, 28)}});
    Execute(Db(), "UPDATE EMPLOYEE SET TERMINATION_DATE = :D WHERE EMP_NO = 'E004'",
            {{"D", QDate(2015, 3, 1)}});
    const auto rows =
        mail::MailPasswordRows(Db(), {"E001", "E003", "E004", "A-01/7"}, clock.Today());
    QStringList names;
    for (const auto& r : rows) names << r.Name;
    EXPECT_EQ(names, QStringList({"Bounced", "Siti Aminah", "Tan Ah Kow"}));
    // The value is saved as given, leading zeros included.
    mail::SaveMailPassword(Db(), "E001", "00000042");
    EXPECT_EQ(SelectOne(Db(), "SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = 'E001'").Text("E_PASS"),
              "00000042");
}

YE_BOTH_STORES(EirasStore);

namespace {

// Stops when the second employee's document is due (the IR8A run before it steps too).
class StopAtSecondDocument : public SilentProgress {
public:
    // Calls the base Step so Message is kept, then counts only messages starting with "Generating
    // PDF file...". The first such message makes documents 1 and the run goes on; the second makes
    // it 2 and Step returns false. The && stops other messages from touching the counter.
    bool Step() override {
        SilentProgress::Step();
        return !(Message.startsWith("Generating PDF file...") && ++documents >= 2);
    }
    int documents = 0;
};

// The print dialog's generate mode on the small company (the employees of MASTER).
class EirasGeneration : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        FillSmallCompany(Db());
        // One pay run each in the same period, with basic 1000, for four of MASTER's employees.
        for (const char* emp : {"E001", "E002", "E003", "E006"})
            Insert("P_HTRX",
                   {{"EMPCODE", emp}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1000}});
        LoginService login(Db(), prompter, {{}, 0});
        ASSERT_EQ(login.PressLogin("MASTER", "master-pass", QDate(2015, 1, 5), session),
                  LoginStep::Accepted);
        SilentProgress silent;
        ASSERT_TRUE(PrepareUserEmployees(Db(), session, silent, prompter));
        prompter.Clear();
    }
    reports::PrintActionResult Generate(const char* from, const char* to, Progress& progress) {
        // Uses mode EIr8a with action letter G and takes the progress from the caller, so a test
        // can pass one that stops the run.
        reports::PrintOptions o = reports::InitialOptions(reports::modes::EIr8a, session);
        o.EmployeeFrom = from;
        o.EmployeeTo = to;
        o.ActionLetter = "G";
        reports::ReportServices services{Db(), session, prompter, output, nullptr};
        return reports::RunPrintAction(services, progress, o);
    }
    QString StoredText(const char* emp) {
        // Reads the type 1 document and writes it under work before extracting the text with
        // pdftotext.
        const Row r = SelectOne(Db(), "SELECT REPORT FROM E_IRAS WHERE EMPNO = :E AND TYPE = '1'",
                                {{"E", emp}});
        const QString path = work.File(QString(emp) + ".pdf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(r.Value("REPORT").toByteArray());
        f.close();
        return RunTool("pdftotext", {"-layout", path, "-"}).Out;
    }
    // The NRIC: the employee's own on his form (names may also stand in the signature box).
    QString Name(const char* emp) {
        // Looks up the employee's NEW_IC; the test expects each form to carry only its own
        // employee's value.
        return SelectOne(Db(), "SELECT NEW_IC FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", emp}})
            .Text("NEW_IC");
    }

    TempDir work;
    SessionContext session;
    RecordingPrompter prompter;
    RecordingOutput output;
};

}  // namespace

TEST_P(EirasGeneration, EachEmployeesFormIsStoredAlone) {
    SilentProgress progress;
    const reports::PrintActionResult r = Generate("E001", "E002", progress);
    EXPECT_TRUE(r.Printed);
    EXPECT_EQ(r.Documents, 2);
    EXPECT_EQ(prompter.Texts(), QStringList({"IRAS Done"}));
    EXPECT_TRUE(output.Documents.empty()) << "nothing is printed or previewed";
    // The last progress message names the last employee generated.
    EXPECT_EQ(progress.Message, "Generating PDF file...E002");
    const auto rows =
        SelectRows(Db(), "SELECT EMPNO, YEAR, TYPE, USERID FROM E_IRAS ORDER BY EMPNO");
    ASSERT_EQ(rows.size(), 2u);
    for (const Row& row : rows) {
        EXPECT_EQ(row.Text("YEAR"), "2014");
        EXPECT_EQ(row.Text("TYPE"), "1");
        EXPECT_EQ(row.Text("USERID"), "MASTER");
    }
    const QString one = StoredText("E001"), two = StoredText("E002");
    EXPECT_TRUE(one.contains(Name("E001"))) << one.toStdString();
    EXPECT_FALSE(one.contains(Name("E002")));
    EXPECT_TRUE(two.contains(Name("E002"))) << two.toStdString();
    EXPECT_FALSE(two.contains(Name("E001"))) << two.toStdString();

    // Stopped at the second employee: the first is stored again, and no "IRAS Done".
    Execute(Db(), "DELETE FROM E_IRAS");
    prompter.Clear();
    StopAtSecondDocument stop;
    // The stop comes at the second document's progress message, so the range E001 to E003 ends
    // with one document: Printed is false and no prompt appears.
    const reports::PrintActionResult stopped = Generate("E001", "E003", stop);
    EXPECT_FALSE(stopped.Printed);
    EXPECT_EQ(stopped.Documents, 1);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(SelectRows(Db(), "SELECT * FROM E_IRAS").size(), 1u);
}

YE_BOTH_STORES(EirasGeneration);

TEST(MailTexts, EmployeeNumbersKindsAndFileNames) {
    const struct {
        const char* empNo;
        const char* safe;
    } safe[] = {{"A-01/7", "A_2D01_2F7"},
                {"E001", "E001"},
                {"../../etc", "_2E_2E_2F_2E_2E_2Fetc"},
                {"a b\\c:d", "a_20b_5Cc_3Ad"},
                {"Ä1", "_C41"},
                {"一1", "_u4E001"},
                {"", ""}};
    for (const auto& c : safe)
        EXPECT_EQ(mail::FileSafeEmpNo(QString::fromUtf8(c.empNo)), c.safe) << c.empNo;
    // Numbers that differ only in punctuation (or in how it is written) get distinct names.
    const QStringList similar = {"E001", "E-001", "E.001", "E_001", "E/001", "E_2D001", "E__001"};
    QSet<QString> names;
    for (const QString& empNo : similar) names.insert(mail::FileSafeEmpNo(empNo));
    EXPECT_EQ(names.size(), similar.size());
    const struct {
        const char* type;
        const char* name;
    } kinds[] = {{"1", "IR8A"}, {"2", "IR8S"},  {"3", "AP8A"}, {"4", "PAYHIS"},
                 {"5", ""},     {"01", "IR8A"}, {"X", ""},     {"", ""}};
    for (const auto& c : kinds) EXPECT_EQ(mail::DocumentKindName(c.type), c.name) << c.type;
    // DocumentFileName appends the kind name and ".pdf" to the safe number; with an empty kind
    // name it is the safe number alone.
    EXPECT_EQ(mail::DocumentFileName("A-01/7", "1"), "A_2D01_2F7IR8A.pdf");
    EXPECT_EQ(mail::DocumentFileName("A-01/7", "5"), "A_2D01_2F7.pdf");
    EXPECT_EQ(mail::QvnDocumentFileName("A-01/7", "1", "2014"), "ZRB_YA2014_IR8A_A_2D01_2F7.pdf");
    // ZipEntryName keeps the number E001 as given and ends in upper-case ".PDF".
    EXPECT_EQ(mail::ZipEntryName("E001", "1", "2014"), "SGP6700_IR8A_E001_2014_2014.PDF");
    // The number is made file-safe first, so a path-like number still yields one plain file name
    // followed by the year.
    EXPECT_EQ(mail::PasswordFileName("../E1", "2014"), "_2E_2E_2FE12014.txt");
}

TEST(MailTexts, PlaceholdersAreFilledInOrderLineByLine) {
    mail::MailEmployee e;
    e.EmpNo = "E001";
    e.Name = "Tan $ALIAS$";
    e.Alias = "Ah Kow";
    e.Password = "01234567";
    e.SexTitle = "Mr";
    e.Department = "ENGR";
    e.Nric = "S8012345A";
    e.Addr1 = "1 Road";
    e.PostalCode = "560123";
    const QDate today(2015, 3, 5);
    // The date is written as a two-digit day, the full month name and the four-digit year.
    EXPECT_EQ(mail::FillPlaceholders("$DATEFORMAT$", e, today), "05 March 2015");
    // A value inserted by an earlier placeholder takes part in the later ones.
    EXPECT_EQ(mail::FillPlaceholders("$EMPLOYEE_NAME$", e, today), "Tan Ah Kow");
    // $ADDRESS2$ is empty here, and text right after a placeholder, such as "x2", is kept.
    EXPECT_EQ(mail::FillPlaceholders("$GENDER_TITLE$ $EMPLOYEE_NO$ $NRIC$ $DEPARTMENT$ "
                                     "$ADDRESS1$$ADDRESS2$ $POSTAL_CODE$ $MAIL_PASSWORD$x2",
                                     e, today),
              "Mr E001 S8012345A ENGR 1 Road 560123 01234567x2");
    // Each line is filled separately and CRLF line ends come out as LF.
    EXPECT_EQ(mail::FillMailText("a $EMPLOYEE_NO$\r\nb $EMPLOYEE_NO$\n", e, today),
              "a E001\nb E001\n");
}

TEST(MailSettings, PasswordNeverWrittenAndTheFileIsTheOwnersOnly) {
    TempDir dir;
    const QString path = dir.File("cfg/mpayslip.ini");
    // A missing file gives the defaults: the user's name, email NONE, encryption YES, SMTP N and
    // no reader.
    mail::MailWindowSettings s = mail::ReadMailSettings(path, "ANN");
    EXPECT_EQ(s.Name, "ANN");
    EXPECT_EQ(s.Email, "NONE");
    EXPECT_EQ(s.EncryptedPdf, "YES");
    EXPECT_TRUE(s.EncryptPdf());
    EXPECT_EQ(s.Smtp, "N");
    EXPECT_TRUE(s.PdfReader.isEmpty());
    s.Smtp = "mail.example.com:587";
    s.EncryptedPdf = "NO";
    s.PdfReader = "/usr/bin/evince";
    // The cfg subdirectory does not exist beforehand, so the write must create it.
    ASSERT_TRUE(mail::WriteMailSettings(path, s));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(text.contains("PWD", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains("FILETYPE=PDF")) << text.toStdString();
    // Every group and other permission bit for reading or writing must be clear.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    const mail::MailWindowSettings back = mail::ReadMailSettings(path, "ANN");
    EXPECT_EQ(back.Smtp, "mail.example.com:587");
    EXPECT_FALSE(back.EncryptPdf());
    EXPECT_EQ(back.PdfReader, "/usr/bin/evince");
}

TEST(SmtpMessage, ServerTextsAddressesAndEncodedSubjects) {
    EXPECT_EQ(mail::SmtpUrl("mail.example.com"), "smtp://mail.example.com:25");
    EXPECT_EQ(mail::SmtpUrl("127.0.0.1:2525"), "smtp://127.0.0.1:2525");
    // Each text gives an empty URL: empty, port 0, a port above 65535, a slash, an at sign and a
    // space.
    for (const char* bad : {"", "mail.example.com:0", "a/b", "user@host", "host:99999", "h h"})
        EXPECT_TRUE(mail::SmtpUrl(bad).isEmpty()) << bad;
    EXPECT_TRUE(mail::PlausibleMailAddress("a.b-c@example.com"));
    for (const char* bad : {"", "no-at", "a b@example.com", "a@b@c", "<a@b>", "a@b,c@d", "a@"})
        EXPECT_FALSE(mail::PlausibleMailAddress(bad)) << bad;

    mail::MailMessage m{"payroll@example.com", "e001@example.com", "IR8A für 2014", "Hi", {}};
    QByteArray out;
    mail::SendResult error;
    ASSERT_TRUE(
        mail::ComposeMessage(m, QDateTime(QDate(2015, 3, 5), QTime(9, 8, 7)), &out, &error));
    // The non-ASCII subject is sent as an RFC 2047 encoded word: the UTF-8 bytes in base64.
    EXPECT_TRUE(out.contains("Subject: =?UTF-8?B?" + QString("IR8A für 2014").toUtf8().toBase64() +
                             "?=\r\n"))
        << out.toStdString();
    // The date is written with a +0800 offset.
    EXPECT_TRUE(out.contains("Date: Thu, 05 Mar 2015 09:08:07 +0800\r\n")) << out.toStdString();
    // A newline in the subject would start a new header line, so ComposeMessage refuses it with
    // SmtpBadHeader.
    m.Subject = "x\nBcc: y@example.com";
    EXPECT_FALSE(mail::ComposeMessage(m, QDateTime::currentDateTime(), &out, &error));
    EXPECT_EQ(error.Code, mail::SmtpBadHeader);
}

TEST(MailPdf, OwnerPasswordFromTheSettingOrFreshAndNeverTheUsers) {
    TempDir dir;
    const QByteArray pdf = SamplePdf("Protected text");
    const QString path = dir.File("a.pdf");
    QString error;
    // The environment variable supplies the owner password, which qpdf must then recognise as the
    // owner password.
    qputenv("YEAREND_PDF_OWNER_PASSWORD", "owner-secret");
    ASSERT_TRUE(mail::EncryptMailPdf(mail::DefaultPdfEncryptor(), pdf, path, "12345678", &error))
        << error.toStdString();
    EXPECT_TRUE(RunTool("qpdf", {"--password=owner-secret", "--show-encryption", path})
                    .Out.contains("Supplied password is owner password"));
    // A setting equal to the user password is not used.
    ASSERT_TRUE(
        mail::EncryptMailPdf(mail::DefaultPdfEncryptor(), pdf, path, "owner-secret", &error));
    const ToolResult user = RunTool("qpdf", {"--password=owner-secret", "--show-encryption", path});
    EXPECT_TRUE(user.Out.contains("Supplied password is user password")) << user.Out.toStdString();
    EXPECT_FALSE(user.Out.contains("Supplied password is owner password"));
    qunsetenv("YEAREND_PDF_OWNER_PASSWORD");
    // Without the setting, each call draws a fresh owner password, so two calls differ.
    EXPECT_NE(mail::MailOwnerPassword("x"), mail::MailOwnerPassword("x"));
    // The encrypted file must not be readable by group or others.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // A file that is not a PDF is refused and leaves nothing behind.
    const QString bad = dir.File("bad.pdf");
    // Input that is not a PDF is refused with an error text, and no output file is created.
    EXPECT_FALSE(mail::EncryptMailPdf(mail::DefaultPdfEncryptor(), "not a pdf", bad, "1", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(bad));
}
