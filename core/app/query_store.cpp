/*
 * Writes and removes saved employee selections: one QUERYHD header row per code, with numbered
 * QUERY condition rows under it. SaveSavedSelection replaces a code inside one transaction by
 * deleting its old rows and header and then inserting the new ones, and fills a missing condition
 * TYPE from ConditionTypeOf.
 */
#include "app/query_store.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "data/row_writer.h"

namespace ye {

QString ConditionTypeOf(const QString& field) {
    const QString f = field.trimmed().toUpper();
    // "N" compares the EMPLOYEE column; the figures prepared at login are kept with "F".
    if (IsEmpservNumberField(f)) return "F";
    if (IsEmpservTextField(f)) return "A";
    // These two names get "D" before the EMPLOYEE columns are consulted, whatever their column
    // type.
    if (f == "EFFECTIVE_DATE" || f == "PAYMENT_DATE") return "D";
    const TableDef* employee = FindTable("EMPLOYEE");
    const ColumnDef* col = employee ? employee->Column(f) : nullptr;
    // A field that is neither special nor an EMPLOYEE column is treated as text, and so is any
    // field when there is no EMPLOYEE table.
    if (!col) return "A";
    switch (col->Type) {
    case ColumnType::Date:
        return "D";
    case ColumnType::Amount:
    case ColumnType::Float:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
        return "N";
    default:
        return "A";
    }
}

void SaveSavedSelection(Connection& c, const QString& code, const QString& description,
                        const QString& company, const std::vector<ConditionRow>& rows) {
    Transaction t(c);
    Execute(c, QStringLiteral("DELETE FROM QUERY WHERE CODE = :CODE"), {{"CODE", code}});
    Execute(c, QStringLiteral("DELETE FROM QUERYHD WHERE CODE = :CODE"), {{"CODE", code}});
    InsertRow(c, "QUERYHD", {{"CODE", code}, {"DESCRIPTION", description}, {"COMPANY", company}});
    // FIELDNO follows the order of rows and starts at 1, so three rows get 1, 2 and 3.
    int n = 0;
    for (const ConditionRow& r : rows) {
        InsertRow(c, "QUERY",
                  {{"CODE", code},
                   {"FIELDNO", ++n},
                   {"STATUS", r.Status},
                   {"FIELD", r.Field},
                   {"DESCRIPTION", r.Description.isEmpty() ? r.Field : r.Description},
                   {"OP", r.Op},
                   {"VALUE", r.Value},
                   {"STATUS2", r.Status2},
                   {"RELATION", r.Relation},
                   {"TYPE", r.Type.isEmpty() ? ConditionTypeOf(r.Field) : r.Type}});
    }
    // Commit is reached only after every delete and insert has returned; a throw from any of them
    // leaves it unreached.
    t.Commit();
}

void DeleteSavedSelection(Connection& c, const QString& code) {
    Transaction t(c);
    Execute(c, QStringLiteral("DELETE FROM QUERY WHERE CODE = :CODE"), {{"CODE", code}});
    Execute(c, QStringLiteral("DELETE FROM QUERYHD WHERE CODE = :CODE"), {{"CODE", code}});
    t.Commit();
}

}  // namespace ye
