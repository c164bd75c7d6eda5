/*
 * Builds throwaway companies for tests that drive the command-line program as a separate process.
 * Create writes an ini file into the company's own root directory, reads the startup settings back
 * from it, runs init-company and fills the company with the small sample data. Open connects to
 * that data through the same settings. Run starts the program named by YEAREND_CLI with the ini
 * and company arguments in front, then waits for it to finish. On PostgreSQL each company gets a
 * random code, and the destructor drops its schema and its company-list row.
 */
#include "tests/reliability/cli_company.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "tests/support/small_company.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QUuid>

namespace ye::test {

std::unique_ptr<CliCompany> CliCompany::Create(StoreKind kind, QString* why) {
    if (kind == StoreKind::Postgres && !PostgresAvailable()) {
        *why = "PostgreSQL test cluster not running (YEAREND_TEST_PG is not 1): PostgreSQL case "
               "SKIPPED";
        return nullptr;
    }
    auto company = std::unique_ptr<CliCompany>(new CliCompany);
    company->kind_ = kind;
    // Both the ini text and the later cleanup depend on kind_, so it is set first. PostgreSQL gets
    // "R" plus the first seven characters of a random UUID, keeping companies in one cluster
    // apart.
    company->code_ = kind == StoreKind::Sqlite
                         ? QStringLiteral("SMALL")
                         : "R" + QUuid::createUuid().toString(QUuid::Id128).left(7);
    // settings_ is read from the file written here, so the write must come first.
    company->WriteSettings({});
    company->settings_ =
        ReadStartupSettings(company->root_.Path(), company->root_.File("VORAN.ini"));
    const CliRun init = company->Run({"init-company", company->code_, "--name", "Small"}, {});
    if (init.exitCode != 0) {
        *why = "init-company failed: " + init.err;
        return nullptr;
    }
    auto c = company->Open();
    if (!c) {
        *why = "cannot open the company";
        return nullptr;
    }
    FillSmallCompany(*c);
    return company;
}

CliCompany::~CliCompany() {
    if (kind_ != StoreKind::Postgres) return;
    QString error;
    auto list = OpenCompanyList(settings_, false, &error);
    if (!list) return;
    // Cleanup errors are swallowed so the destructor never throws.
    try {
        Execute(*list, "DROP SCHEMA IF EXISTS \"" + CompanySchemaName(code_) + "\" CASCADE");
        Execute(*list, "DELETE FROM mcompany WHERE COMPANY_CODE = :C", {{"C", code_}});
    } catch (const DbError&) {
    }
}

void CliCompany::WriteSettings(const QString& extra) {
    QFile ini(root_.File("VORAN.ini"));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString text = "[PATH]\nDIR=" + root_.Path() + "\n[SETTING]\n";
    if (kind_ == StoreKind::Postgres) text += "SERVERTYPE=REMOTE\n";
    ini.write((text + extra + "\n").toUtf8());
}

void CliCompany::AddEmployees(int count) {
    auto c = Open();
    Transaction t(*c);
    for (int i = 1; i <= count; ++i) {
        // Numbers are padded to four digits: i = 42 gives X0042, while 10000 gives X10000.
        const QString no = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
        InsertRow(*c, "EMPLOYEE",
                  {{"EMP_NO", no},
                   {"EMP_NAME", "Worker " + no},
                   {"DEPARTMENT_CODE", "HR"},
                   {"DOB", QDate(1985, 1, 1)},
                   {"HIRED_DATE", QDate(2010, 1, 1)},
                   {"PAY_GROUP", "MTHLY"},
                   {"NEW_IC", "S85" + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')) + "A"},
                   {"OCCUPATION_CODE", "CLERK"}});
        InsertRow(*c, "P_HTRX",
                  {{"EMPCODE", no}, {"PERIOD", "201406"}, {"CYCLE", "E"}, {"BASIC", 1000 + i}});
    }
    t.Commit();
}

std::unique_ptr<Connection> CliCompany::Open() const {
    QString error;
    return OpenCompanyData(settings_, code_, false, &error);
}

QStringList CliCompany::Base() const {
    return {"--ini", root_.File("VORAN.ini"), "--company", code_};
}

std::unique_ptr<QProcess> CliCompany::Start(const QStringList& args,
                                            const QString& password) const {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("YEAREND_INI");
    env.remove("YEAREND_PASSWORD");
    // A null password leaves YEAREND_PASSWORD unset, while an empty non-null one is passed as
    // empty. The removals above keep the caller's own values from leaking in.
    if (!password.isNull()) env.insert("YEAREND_PASSWORD", password);
    // The program sees home_ as its home directory instead of the user's.
    env.insert("HOME", home_.Path());
    p->setProcessEnvironment(env);
    QStringList all = Base();
    // init-company names its code itself.
    if (!args.isEmpty() && args.first() == "init-company") all = all.mid(0, 2);
    p->start(qEnvironmentVariable("YEAREND_CLI"), all + args);
    return p;
}

CliRun CliCompany::Finish(QProcess& p) {
    // Waits up to 300000 ms. A timeout reports -1 and an abnormal exit reports -2, so neither
    // looks like a code the program returned.
    if (!p.waitForFinished(300000)) return {-1, {}, "timed out"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

CliRun CliCompany::Run(const QStringList& args, const QString& password) const {
    auto p = Start(args, password);
    return Finish(*p);
}

void CliCompanyFixture::SetUp() {
    QString why;
    company = CliCompany::Create(GetParam(), &why);
    if (!company) {
        // Only a PostgreSQL case with no cluster, and YEAREND_REQUIRE_PG not set to 1, is skipped.
        // Every other failure to create a company fails the test.
        if (GetParam() == StoreKind::Postgres && !PostgresAvailable() &&
            qEnvironmentVariable("YEAREND_REQUIRE_PG") != "1")
            GTEST_SKIP() << why.toStdString();
        FAIL() << why.toStdString();
    }
}

}  // namespace ye::test
