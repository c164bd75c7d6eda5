/*
 * Creates catalogue tables by running each one's dialect DDL inside one Transaction per call. The
 * first statement CreateTableSql returns is the table and the rest are its indexes, so Part
 * selects either half. The public calls differ only in which tables and which half they pass.
 */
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
            // Statement 0 is the table and every later one an index: TableOnly skips the indexes,
            // IndexesOnly the table.
            if ((isTable && part == Part::IndexesOnly) || (!isTable && part == Part::TableOnly))
                continue;
            Execute(c, statements[i]);
        }
    }
    // Reached only after every statement has run; a throw before it leaves the commit unmade.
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
    // Tables made when first used are never reported missing.
    for (const auto& t : CompanyTables())
        if (!MadeWhenFirstUsed(t.Name) && !c.HasTable(t.Name)) missing << t.Name;
    return missing;
}

bool MadeWhenFirstUsed(const QString& table) {
    return table.compare(QLatin1String("CPFRECALC"), Qt::CaseInsensitive) == 0;
}

void EnsureTable(Connection& c, const QString& name) {
    // An existing table returns before any transaction is opened.
    if (c.HasTable(name)) return;
    const TableDef* table = FindTable(name);
    if (!table) throw DbError(QStringLiteral("Unknown table %1").arg(name));
    try {
        CreateTables(c, {table});
    } catch (const DbError&) {
        // PostgreSQL refuses the second of two creations at the same moment even with IF NOT
        // EXISTS: the table is there when the other one made it.
        if (!c.HasTable(name)) throw;
    }
}

}  // namespace ye
