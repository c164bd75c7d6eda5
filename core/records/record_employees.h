#pragma once
// What the record windows and imports share: the employees the user may see and the short
// date form.

#include "app/session.h"
#include "data/query.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ye::records {

struct RecordEmployee {
    QString EmpNo, Name, PayGroup, Department, Addr1, Addr2, Addr3, Postal, CompanyCode;
    QDate LastPayment, Hired, Termination;
};

// EMPLOYEE joined with the user's EMPSERV rows, under his restriction and the chosen
// selection, with the extra condition (over EMPLOYEE) when given; ordered by orderBy (a column
// of EMPLOYEE). Throws DbError.
std::vector<RecordEmployee> UserEmployees(Connection& c, const SessionContext& session,
                                          const SqlClause& extra = {},
                                          const QString& orderBy = QStringLiteral("EMP_NO"));

// The employees an import may touch, by employee number in upper case (an import file may
// spell the number in any case; the master's spelling is what gets stored).
class VisibleEmployeeIndex {
public:
    explicit VisibleEmployeeIndex(const std::vector<RecordEmployee>& employees);
    // The master's spelling of a number, or nullopt when the user may not see him.
    std::optional<QString> Find(const QString& empNo) const;
    int Count() const { return static_cast<int>(byUpper_.size()); }

private:
    QHash<QString, QString> byUpper_;
};

// A date in the short date form of the program, "dd/mm/yyyy" (one-digit day and month are
// accepted too). An empty text is nullopt with *ok true; a text that is no date is nullopt
// with *ok false.
std::optional<QDate> ParseShortDate(const QString& text, bool* ok);

}  // namespace ye::records
