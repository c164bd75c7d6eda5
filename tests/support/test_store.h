#pragma once
// Stores for tests: an in-memory SQLite database, or a fresh schema in the throwaway
// PostgreSQL cluster that the test script starts (PGHOST/PGPORT/PGUSER/PGDATABASE set and
// YEAREND_TEST_PG=1). Without the cluster, PostgreSQL cases are skipped with a loud message,
// unless YEAREND_REQUIRE_PG=1, which turns the skip into a failure.

#include "data/connection.h"

#include <gtest/gtest.h>
#include <memory>

// Readable texts in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "{";
    for (const QString& s : list) *os << " \"" << s.toStdString() << "\"";
    *os << " }";
}

namespace ye::test {

bool PostgresAvailable();
const char* StoreName(StoreKind kind);

class TestStore {
public:
    // nullptr and *why when the store cannot be had.
    static std::unique_ptr<TestStore> Create(StoreKind kind, bool withTables, QString* why);
    ~TestStore();
    Connection& Conn() { return *conn_; }
    QString Schema() const { return schema_; }

private:
    std::unique_ptr<Connection> conn_;
    QString schema_;
};

// A company database of either store with every catalogue table, empty.
class TestCompany : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    void TearDown() override { store_.reset(); }
    Connection& Db() { return store_->Conn(); }
    // Inserts one row by column names (values converted per column type).
    void Insert(const QString& table, const QVariantMap& values);

private:
    std::unique_ptr<TestStore> store_;
};

// Both stores, named "Sqlite" and "Postgres".
#define YE_BOTH_STORES(Fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Stores, Fixture, ::testing::Values(::ye::StoreKind::Sqlite, ::ye::StoreKind::Postgres),    \
        [](const auto& info) { return std::string(::ye::test::StoreName(info.param)); })

// A scratch folder removed at the end of the test. When it cannot be created the test fails,
// the path names a folder that does not exist and nothing is removed at the end.
class TempDir {
public:
    // A new folder under parent (the system's temporary folder unless named).
    explicit TempDir(const QString& parent = QString());
    ~TempDir();
    QString Path() const { return path_; }  // ends with "/"
    QString File(const QString& name) const { return path_ + name; }

private:
    QString path_;
    bool created_ = false;
};

}  // namespace ye::test
