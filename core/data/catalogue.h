#pragma once
// The table catalogue: every table of the payroll database and of this program's own
// result and setting tables, with column types, keys and indexes. It is the single source
// of the DDL for both stores (SQLite and PostgreSQL); nothing else writes CREATE TABLE.

#include <QString>
#include <QStringList>
#include <vector>

namespace ye {

enum class ColumnType {
    Text,      // text n: stored without trailing blanks, compared after trimming
    Amount,    // money: REAL in SQLite, NUMERIC(19,4) in PostgreSQL
    Float,     // floating value
    Integer,   // whole number
    SmallInt,  // small whole number
    Date,      // ISO text / DATE; NULL when empty ("0", not set)
    Logical,   // INTEGER 0/1 / BOOLEAN
    AutoInc,   // whole number assigned by the store on insert
    Memo,      // variable-length text
    Blob,      // binary
    Time       // time of day, text "HH:MM:SS"
};

struct ColumnDef {
    QString Name;  // as the payroll product spells it, upper case
    ColumnType Type = ColumnType::Text;
    int Width = 0;  // characters for Text; 0 when left open
};

struct IndexDef {
    QStringList Columns;
    bool Unique = false;
};

struct TableDef {
    QString Name;  // as the payroll product spells it (case kept for display)
    std::vector<ColumnDef> Columns;
    IndexDef Key;                  // empty Columns when the table has no key
    std::vector<IndexDef> Orders;  // further orders (indexes)
    bool CompanyList = false;      // true for mcompany, which lives in the data root

    const ColumnDef* Column(const QString& name) const;  // case-insensitive; nullptr if absent
};

// Every table of a company database (mcompany excluded).
const std::vector<TableDef>& CompanyTables();
// The company list table of the data root.
const TableDef& CompanyListTable();
// A table by name, case-insensitive, from either list; nullptr when unknown.
const TableDef* FindTable(const QString& name);

}  // namespace ye
