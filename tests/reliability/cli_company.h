#pragma once
// A company on either store that tests drive through yearend-cli, several processes at once
// where needed: created by init-company, filled with the small company and, on request, more
// employees; the PostgreSQL schema is dropped at the end.

#include "app/startup.h"
#include "tests/support/test_store.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <QStringList>
#include <memory>

namespace ye::test {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliCompany {
public:
    // Creates the company; *why tells why it could not (PostgreSQL cluster not running).
    static std::unique_ptr<CliCompany> Create(StoreKind kind, QString* why);
    ~CliCompany();

    // Adds employees X0001.. with a month's pay each, active all year.
    void AddEmployees(int count);
    // A fresh connection to the company's data.
    std::unique_ptr<Connection> Open() const;
    // The global arguments that name this company (and its settings file).
    QStringList Base() const;
    // Extra lines of the settings file's [SETTING] section (for example "BUSYTIMEOUT=1").
    void WriteSettings(const QString& extra);
    // Starts yearend-cli with the password and HOME of this company; Finish waits for it.
    std::unique_ptr<QProcess> Start(const QStringList& args, const QString& password) const;
    static CliRun Finish(QProcess& p);
    CliRun Run(const QStringList& args, const QString& password) const;
    QString Home() const { return home_.Path(); }
    StoreKind Kind() const { return kind_; }
    const StartupSettings& Settings() const { return settings_; }

private:
    StoreKind kind_ = StoreKind::Sqlite;
    TempDir root_, home_;
    QString code_;
    StartupSettings settings_;
};

// A CliCompany per test on the store of the parameter; the PostgreSQL case is skipped without
// the test cluster unless YEAREND_REQUIRE_PG=1.
class CliCompanyFixture : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    std::unique_ptr<CliCompany> company;
};

}  // namespace ye::test
