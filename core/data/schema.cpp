#include "data/schema.h"

#include "data/catalogue.h"
#include "data/query.h"

namespace ye {

namespace {
void CreateTables(Connection& c, const std::vector<const TableDef*>& tables) {
    Transaction t(c);
    for (const TableDef* table : tables)
        for (const QString& sql : c.SqlDialect().CreateTableSql(*table)) Execute(c, sql);
    t.Commit();
}
}  // namespace

void CreateCompanyTables(Connection& c) {
    std::vector<const TableDef*> tables;
    for (const auto& t : CompanyTables()) tables.push_back(&t);
    CreateTables(c, tables);
}

void CreateCompanyListTable(Connection& c) { CreateTables(c, {&CompanyListTable()}); }

QStringList MissingCompanyTables(Connection& c) {
    QStringList missing;
    for (const auto& t : CompanyTables())
        if (!c.HasTable(t.Name)) missing << t.Name;
    return missing;
}

}  // namespace ye
