#pragma once
// Small database helpers shared by every window and run.

#include "data/clause.h"
#include "data/query.h"
#include "util/prompter.h"

namespace ye {

enum class SqlMode { Open = 0, Execute = 1 };

// Sets the query's text to sql and opens it (a select) or executes it (a change). On any
// error shows the engine's own message in an error box and returns false.
bool RunSql(SqlQuery& query, const QString& sql, SqlMode mode, Prompter& prompter);
// As RunSql, binding the given parameters first.
bool RunSqlParams(SqlQuery& query, const QString& sql, SqlMode mode, const QVariantMap& params,
                  Prompter& prompter);

// PARAMETER_VALUE of the CUSTOM row with MODULE = module and PARAMETER = parameter; "" when
// there is none. An engine error propagates as DbError.
QString CustomSetting(Connection& c, const QString& module, const QString& parameter);

// "prefix column in (:IN_KIND_1, ...)" for the codes picked in a multi-select grid, each code
// a bound value. kind chooses the column: PRO, MED, DEP, CST, SEC, COM, LEA, LV1, EMP_NO,
// EMP_NAME. With no code picked the list is "(NULL)", which matches no row. An unknown kind
// is a programming error (std::invalid_argument).
SqlClause AddCodeInList(const QStringList& pickedCodes, const QString& kind, const QString& prefix);

}  // namespace ye
