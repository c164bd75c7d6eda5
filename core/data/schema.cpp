#include "data/schema.h"

#include "data/catalogue.h"
#include "data/query.h"

namespace ye {

namespace {
enum class Part { TableAndIndexes, TableOnly, IndexesOnly };

void CreateTables(Connection& c, const std::vector<const TableDef*>& tables,
                  Part part = Part::TableAndIndexes) {
    Transaction t(c);
    for (const TableDef* table : tables) {
        const QStringList statements = c.SqlDialect().CreateTableSql(*table);
        for (int i = 0; i < statements.size(); ++i) {
            const bool isTable = i == 0;
            if ((isTable && part == Part::IndexesOnly) || (!isTable && part == Part::TableOnly))
                continue;
            Execute(c, statements[i]);
        }
    }
    t.Commit();
}

std::vector<const TableDef*> AllCompanyTables() {
    std::vector<const TableDef*> tables;
    for (const auto& t : CompanyTables()) tables.push_back(&t);
    return tables;
}
}  // namespace

void CreateCompanyTables(Connection& c) {
    CreateTables(c, AllCompanyTables());
}

void CreateCompanyTablesWithoutIndexes(Connection& c) {
    CreateTables(c, AllCompanyTables(), Part::TableOnly);
}

void CreateCompanyIndexes(Connection& c) {
    CreateTables(c, AllCompanyTables(), Part::IndexesOnly);
}

void CreateCompanyListTable(Connection& c) {
    CreateTables(c, {&CompanyListTable()});
}

QStringList MissingCompanyTables(Connection& c) {
    QStringList missing;
    for (const auto& t : CompanyTables())
        if (!c.HasTable(t.Name)) missing << t.Name;
    return missing;
}

}  // namespace ye
