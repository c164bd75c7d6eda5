#pragma once
// A company with documents stored for mailing and a mail profile, for the mailing tests:
//   E001    Mr Tan Ah Kow, e001@example.com, password 01234567, an IR8A document
//   A-01/7  Ms Siti Aminah, a017@example.com, password 76543210, IR8A and Appendix 8B documents
//   E003    Mr Blank Pass, e003@example.com, no password, an IR8A document
//   E004    Mr Bounced, rejected@example.com, password 11112222, an IR8A document
//   E005    Ms No Mail, no address, an IR8A document (never listed)
//   E006    Mr Last Year, e006@example.com, a document of 2013 only (never listed)
// Profile: sender payroll@example.com, user "payroll" with password "smtp-secret", run files in
// a scratch folder; today is 5 March 2015.

#include "mail/mail_run.h"
#include "reports/list_report.h"
#include "reports/report_painter.h"
#include "tests/support/test_store.h"

#include <QDir>
#include <QProcess>

namespace ye::test {

// A small PDF whose text names the employee and the kind.
inline QByteArray SamplePdf(const QString& text) {
    reports::TextListReport r;
    r.Title = QStringLiteral("Sample");
    r.Lines << text;
    QByteArray out;
    QString error;
    EXPECT_TRUE(reports::PdfBytes(reports::BuildTextListDocument(r), &out, &error))
        << error.toStdString();
    return out;
}

struct ToolResult {
    int Exit = -1;
    QString Out;
};
inline ToolResult RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// What qpdf says of a protected PDF opened with a password.
inline void ExpectMailProtection(const QString& path, const QString& password) {
    const ToolResult shown = RunTool("qpdf", {"--password=" + password, "--show-encryption", path});
    EXPECT_EQ(shown.Exit, 0) << shown.Out.toStdString();
    EXPECT_TRUE(shown.Out.contains("R = 4")) << shown.Out.toStdString();
    EXPECT_TRUE(shown.Out.contains("P = -1852")) << shown.Out.toStdString();
    EXPECT_TRUE(shown.Out.contains("AESv2")) << shown.Out.toStdString();
    EXPECT_TRUE(shown.Out.contains("Supplied password is user password"))
        << shown.Out.toStdString();
    EXPECT_FALSE(shown.Out.contains("owner password")) << "owner password equals the user's";
    EXPECT_TRUE(shown.Out.contains("print high resolution: allowed")) << shown.Out.toStdString();
    EXPECT_TRUE(shown.Out.contains("modify anything: not allowed")) << shown.Out.toStdString();
    EXPECT_TRUE(shown.Out.contains("extract for accessibility: not allowed"))
        << shown.Out.toStdString();
}

class MailCompany : public TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        session.UserId = "ANN";
        session.CompanyName = "Lim Engineering Pte Ltd";
        Employee("E001", "Tan Ah Kow", "Mr", "e001@example.com", "01234567", {"1"});
        Employee("A-01/7", "Siti Aminah", "Ms", "a017@example.com", "76543210", {"1", "5"});
        Employee("E003", "Blank Pass", "Mr", "e003@example.com", "", {"1"});
        Employee("E004", "Bounced", "Mr", "rejected@example.com", "11112222", {"1"});
        Employee("E005", "No Mail", "Ms", "", "55556666", {"1"});
        Employee("E006", "Last Year", "Mr", "e006@example.com", "66667777", {});
        Insert("E_IRAS", {{"EMPNO", "E006"},
                          {"YEAR", "2013"},
                          {"TYPE", "1"},
                          {"USERID", "ANN"},
                          {"REPORT", SamplePdf("old")}});
        Insert("EMAILPROFILE", {{"USERID", "PAYROLL"},
                                {"NAME", "payroll"},
                                {"EMAIL", "payroll@example.com"},
                                {"IP", "127.0.0.1:1"},
                                {"PWD", "smtp-secret"},
                                {"DATAPATH", work.Path() + "run"},
                                {"PROTOCAL", "2"},
                                {"DESC1", "Your IR8A"},
                                {"DESC2", "Your password"},
                                {"LOGIN_REQUIRED", "FALSE"},
                                {"MEMO", "Dear $GENDER_TITLE$ $EMPLOYEE_NAME$ ($EMPLOYEE_NO$)\n"
                                         "Date $DATEFORMAT$"},
                                {"MEMO2", "Dear $EMPLOYEE_NAME$, the password follows."},
                                {"MEMO3", "Password: $MAIL_PASSWORD$"}});
        settings.TempDir = work.Path();
        settings.EncryptedPdf = "YES";
    }

    void Employee(const QString& no, const QString& name, const QString& title,
                  const QString& email, const QString& password, const QStringList& kinds) {
        Insert("EMPLOYEE", {{"EMP_NO", no},
                            {"EMP_NAME", name},
                            {"SEX_TITLE", title},
                            {"EMAIL_AC_NO", email},
                            {"E_PASS", password},
                            {"DEPARTMENT_CODE", "ENGR"}});
        Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", "ANN"}});
        for (const QString& kind : kinds)
            Insert("E_IRAS", {{"EMPNO", no},
                              {"YEAR", "2014"},
                              {"TYPE", kind},
                              {"USERID", "ANN"},
                              {"REPORT", SamplePdf("Kind " + kind + " of " + name)}});
    }

    void SetProfile(const QString& column, const QVariant& value) {
        Execute(Db(), "UPDATE EMAILPROFILE SET " + column + " = :V", {{"V", value}});
    }
    void SetQvn() {
        Insert("CUSTOM",
               {{"MODULE", "CUSTOMID1"}, {"PARAMETER", "QVN"}, {"PARAMETER_VALUE", "QVN"}});
    }

    mail::MailRunServices Services(mail::MailSender& sender = mail::DefaultMailSender()) {
        mail::MailRunServices s{Db(),
                                session,
                                prompter,
                                progress,
                                clock,
                                sender,
                                mail::DefaultPdfEncryptor(),
                                mail::DefaultZipWriter(),
                                settings};
        s.Status = [this](const QString& text) { statuses << text; };
        s.ConnectTimeoutSeconds = 5;
        return s;
    }

    // Files left in the profile's data path (the run's folder included).
    QStringList LeftInDataPath() const {
        QStringList out;
        QDir dir(work.Path() + "run");
        for (const QFileInfo& f :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            out << f.fileName();
        return out;
    }

    TempDir work;
    SessionContext session;
    RecordingPrompter prompter;
    SilentProgress progress;
    FixedClock clock{QDateTime(QDate(2015, 3, 5), QTime(10, 0))};
    mail::MailWindowSettings settings;
    QStringList statuses;
};

}  // namespace ye::test
