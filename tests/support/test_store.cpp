/*
 * Opens test stores and ties them to the gtest fixture. TestStore::Create opens either in-memory
 * SQLite or a new, randomly named PostgreSQL schema and can add the company tables, and the
 * destructor drops that schema. TestCompany::SetUp turns a store that cannot be had into a skip or
 * a failure. TempDir makes a scratch folder and removes it when the object goes away.
 */
#include "tests/support/test_store.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "data/schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace ye::test {

bool PostgresAvailable() {
    return qEnvironmentVariable("YEAREND_TEST_PG") == QLatin1String("1");
}

const char* StoreName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

std::unique_ptr<TestStore> TestStore::Create(StoreKind kind, bool withTables, QString* why) {
    auto store = std::unique_ptr<TestStore>(new TestStore);
    QString error;
    if (kind == StoreKind::Sqlite) {
        store->conn_ = Connection::OpenSqliteMemory(&error);
    } else {
        if (!PostgresAvailable()) {
            *why = "PostgreSQL test cluster not running (YEAREND_TEST_PG is not 1): PostgreSQL "
                   "case SKIPPED";
            return nullptr;
        }
        // "t_" plus 16 hex digits of a fresh UUID gives each store a schema of its own, so
        // separate runs do not share tables; the destructor drops this same name.
        store->schema_ = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
        store->conn_ = Connection::OpenPostgres({}, store->schema_, true, &error);
    }
    if (!store->conn_) {
        *why = "cannot open the " + QString(StoreName(kind)) + " test store: " + error;
        return nullptr;
    }
    if (withTables) CreateCompanyTables(*store->conn_);
    return store;
}

TestStore::~TestStore() {
    if (conn_ && !schema_.isEmpty()) {
        try {
            // search_path is moved to public before the drop, and database errors are swallowed so
            // that the destructor never throws.
            Execute(*conn_, "SET search_path TO public");
            Execute(*conn_, "DROP SCHEMA IF EXISTS \"" + schema_ + "\" CASCADE");
        } catch (const DbError&) {
        }
    }
}

void TestCompany::SetUp() {
    QString why;
    store_ = TestStore::Create(GetParam(), true, &why);
    if (!store_) {
        // Only a PostgreSQL case whose cluster is absent and not required is skipped; GTEST_SKIP
        // returns from SetUp, so every other failure to open reaches FAIL.
        if (GetParam() == StoreKind::Postgres &&
            qEnvironmentVariable("YEAREND_REQUIRE_PG") != "1" && !PostgresAvailable())
            GTEST_SKIP() << why.toStdString();
        FAIL() << why.toStdString();
    }
}

void TestCompany::Insert(const QString& table, const QVariantMap& values) {
    InsertRow(Db(), table, values);
}

TempDir::TempDir(const QString& parent) {
    const QString base = parent.isEmpty() ? QDir::tempPath() : parent;
    QTemporaryDir dir(base + "/yearend-test-XXXXXX");
    if (!dir.isValid()) {
        // Without a folder of its own the test has nowhere to write, and the destructor must
        // not remove anything.
        ADD_FAILURE() << "cannot create a temporary folder under " << base.toStdString() << ": "
                      << dir.errorString().toStdString();
        path_ = QStringLiteral("/nonexistent/yearend-test-folder-not-created/");
        return;
    }
    dir.setAutoRemove(false);
    path_ = dir.path() + "/";
    created_ = true;
}

TempDir::~TempDir() {
    if (created_) QDir(path_).removeRecursively();
}

}  // namespace ye::test
