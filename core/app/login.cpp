/*
 * Checks a login press against the PASS table, the year's MASTER password in PAYPARA1 or the
 * maintenance hash, counts failures per ID in LOGINFAIL, and fills the session with rights and
 * restriction clauses. PressLogin limits the number of presses and waits according to the failure
 * count, then calls Attempt, which only vets the credentials. Attempt then calls Establish, which
 * re-reads the rows and sets the session; Establish relies on Attempt having already accepted the
 * maintenance password. A stored clear-text password is replaced by its hash once it has matched.
 */
#include "app/login.h"

#include "app/passwords.h"
#include "app/query_clause.h"
#include "data/query.h"
#include "data/sql_helpers.h"

#include <QThread>
#include <algorithm>

namespace ye {

LoginService::LoginService(Connection& c, Prompter& prompter, LoginSettings settings)
    : c_(c), prompter_(prompter), settings_(std::move(settings)) {}

namespace {
const QString& DummyHash() {
    // Computed once, on first use; comparing a password against it costs as much as a real check.
    static const QString hash = HashPassword(QStringLiteral("no user has this password"));
    return hash;
}

Row PassRow(Connection& c, const QString& id) {
    return SelectOne(c, QStringLiteral("SELECT * FROM PASS WHERE ID = :ID"), {{"ID", id}});
}

// Called before every LOGINFAIL read or write, so the table is created on first use in any company
// store.
void EnsureLoginFailTable(Connection& c) {
    try {
        Execute(c, QStringLiteral("CREATE TABLE IF NOT EXISTS LOGINFAIL (USERID VARCHAR(40) NOT "
                                  "NULL PRIMARY KEY, FAILURES INTEGER NOT NULL)"));
    } catch (const DbError&) {
        // Two first logins at the same moment: PostgreSQL refuses the second creation even
        // with IF NOT EXISTS. The table is there when the other one made it; otherwise this
        // read throws the store's message.
        SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM LOGINFAIL"));
    }
}

void RecordLoginFailure(Connection& c, const QString& id) {
    EnsureLoginFailTable(c);
    // One statement: two processes failing at once both count.
    Execute(c,
            QStringLiteral("INSERT INTO LOGINFAIL (USERID, FAILURES) VALUES (:ID, 1) ON CONFLICT "
                           "(USERID) DO UPDATE SET FAILURES = LOGINFAIL.FAILURES + 1"),
            {{"ID", id}});
}

// Removes the row entirely, so the next failure counts from 1 again.
void ClearLoginFailures(Connection& c, const QString& id) {
    EnsureLoginFailTable(c);
    Execute(c, QStringLiteral("DELETE FROM LOGINFAIL WHERE USERID = :ID"), {{"ID", id}});
}
}  // namespace

int LoginDelaySeconds(int failures) {
    if (failures < LoginFailuresBeforeDelay) return 0;
    // Five failures give 1 second, six give 2 and nine give 16. From ten on the step is capped at
    // 5, and its 32 seconds are cut to 30.
    const int step = std::min(failures - LoginFailuresBeforeDelay, 5);
    return std::min(1 << step, 30);
}

int LoginFailures(Connection& c, const QString& id) {
    EnsureLoginFailTable(c);
    const Row r = SelectOne(c, QStringLiteral("SELECT FAILURES FROM LOGINFAIL WHERE USERID = :ID"),
                            {{"ID", id}});
    // An ID that has never failed has no row and counts 0.
    return r.IsEmpty() ? 0 : static_cast<int>(r.Int("FAILURES"));
}

bool LoginService::IsMasterPassword(const QString& id, const QString& password) {
    // Only the literal ID MASTER can use the year's password, which is read from the PAYPARA1 row
    // of IncomeYear.
    if (id != "MASTER") return false;
    const Row year = SelectOne(c_, QStringLiteral("SELECT MASTER FROM PAYPARA1 WHERE YEAR = :YEAR"),
                               {{"YEAR", QString::number(IncomeYear)}});
    if (year.IsEmpty()) return false;
    const QString stored = year.Text("MASTER");
    if (!PasswordMatches(stored, password)) return false;
    // Upgraded only after the match, so a wrong password never rewrites the stored value.
    UpgradeStoredPassword("PAYPARA1", stored, password, id);
    return true;
}

void LoginService::UpgradeStoredPassword(const QString& table, const QString& stored,
                                         const QString& clear, const QString& id) {
    if (IsPasswordHash(stored)) return;
    // A password kept in clear by an older database is replaced by its hash now that it is
    // known to be right.
    const QString hash = HashPassword(clear);
    if (table == "PASS")
        Execute(c_, QStringLiteral("UPDATE PASS SET PASSWORD = :H WHERE ID = :ID"),
                {{"H", hash}, {"ID", id}});
    else
        // Every year's row that keeps the same clear password, not only this year's.
        Execute(c_, QStringLiteral("UPDATE PAYPARA1 SET MASTER = :H WHERE MASTER = :CLEAR"),
                {{"H", hash}, {"CLEAR", stored}});
}

LoginStep LoginService::PressLogin(const QString& id, const QString& password,
                                   const QDate& printDate, SessionContext& session) {
    session.PrintDate = printDate;
    // After Reset sets the counter to 1, presses one to three go ahead and the fourth returns
    // LoggedOut. The counter rises even when a press ends in a store error.
    if (attempt_ > 3) return LoginStep::LoggedOut;
    ++attempt_;
    try {
        // The wait comes before the password check, so after five failures even a correct password
        // is delayed.
        const int delay = LoginDelaySeconds(LoginFailures(c_, id));
        if (delay > 0) {
            if (settings_.Wait)
                settings_.Wait(delay);
            else
                QThread::sleep(static_cast<unsigned long>(delay));
        }
        const LoginStep step = Attempt(id, password, session);
        // Only an accepted login clears the count; a Stay result keeps it.
        if (step == LoginStep::Accepted) ClearLoginFailures(c_, id);
        return step;
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        // A store error is shown and the dialog stays open; no failure is recorded for it.
        return LoginStep::Stay;
    }
}

LoginStep LoginService::Attempt(const QString& id, const QString& password,
                                SessionContext& session) {
    {
        const Row pass = PassRow(c_, id);
        // An ID that has a PASS row is checked only against that row and cannot log in with the
        // MASTER or maintenance password.
        if (!pass.IsEmpty()) {
            if (!PasswordMatches(pass.Text("PASSWORD"), password)) {
                RecordLoginFailure(c_, id);
                prompter_.Error(QStringLiteral("Invalid Pasword !"));
                return LoginStep::Stay;
            }
        } else {
            const bool master = IsMasterPassword(id, password);
            // The maintenance login needs a non-empty setting that is itself a hash; a clear-text
            // setting is never compared.
            const bool maintenance = id == MaintenanceUser &&
                                     !settings_.MaintenancePasswordHash.isEmpty() &&
                                     IsPasswordHash(settings_.MaintenancePasswordHash) &&
                                     PasswordMatches(settings_.MaintenancePasswordHash, password);
            if (!master && !maintenance) {
                // An unknown ID costs the time of a password check too: the answer's delay
                // does not tell which IDs exist.
                if (id != "MASTER" && id != MaintenanceUser) PasswordMatches(DummyHash(), password);
                RecordLoginFailure(c_, id);
                prompter_.Error(QStringLiteral("Invalid ID !"));
                return LoginStep::Stay;
            }
        }
    }
    return Establish(id, password, session);
}

LoginStep LoginService::Establish(const QString& id, const QString& password,
                                  SessionContext& session) {
    // Starts with no printer; only a valid printer column in PASS changes it.
    session.PrinterIndex = -1;
    const bool talvern = CustomSetting(c_, "CUSTOMID1", "TALVERN") == "TALVERN";
    // A PASS row for the maintenance ID turns it into an ordinary user checked below.
    const bool maintenance = id == MaintenanceUser && PassRow(c_, id).IsEmpty();
    if (maintenance || IsMasterPassword(id, password)) {
        // MASTER and maintenance get no rights flags and no restriction clauses, except the
        // TALVERN clause when that customisation is on.
        session.HideWageRight = session.ViewDataRight = session.AuditRight = false;
        session.UserQueryClause = {};
        session.UserExclusionClause = {};
        session.SelectionClause = {};
        session.UserId = id;
        if (talvern) {
            session.UserQueryClause = TalvernClause();
            prompter_.Information(QStringLiteral("Query : ") + TalvernClauseText());
        }
        return LoginStep::Accepted;
    }

    session.UserExclusionClause = {};
    const Row pass = PassRow(c_, id);
    if (pass.IsEmpty()) {
        prompter_.Error(QStringLiteral("Unauthorized user"));
        return LoginStep::Stay;
    }
    const QString stored = pass.Text("PASSWORD");
    if (!PasswordMatches(stored, password)) {
        RecordLoginFailure(c_, id);
        prompter_.Error(QStringLiteral("Invalid Password!"));
        return LoginStep::Stay;
    }
    auto deniedMenu = [&](const QString& menu) {
        const Row r = SelectOne(
            c_, QStringLiteral("SELECT ACCESS FROM PASSTBL WHERE ID = :ID AND MENU = :MENU"),
            {{"ID", id}, {"MENU", menu}});
        // A menu counts as denied only when a PASSTBL row exists with ACCESS false. The user is
        // refused only when both menus are denied.
        return !r.IsEmpty() && !r.Logical("ACCESS");
    };
    if (deniedMenu("PayHistory1") && deniedMenu("Processitem")) {
        prompter_.Error(
            QStringLiteral("Sorry, You do not have the access right to run the IRAS program!"));
        return LoginStep::Stay;
    }
    // The password is upgraded only after the menu check has passed.
    UpgradeStoredPassword("PASS", stored, password, id);

    // A flag is true only for the exact text "T".
    auto flag = [&](const char* column) { return pass.Text(QLatin1String(column)) == "T"; };
    session.HideWageRight = flag("hidewage");
    session.ViewDataRight = flag("viewdata");
    session.AuditRight = flag("audit");
    session.HideWageFlag = pass.Text("hidewage");
    session.SelectionClause = {};
    session.UserId = id;
    session.UserQueryClause = pass.Text("query") == "T"
                                  ? BuildQueryClause(c_, ConditionTable::PQUERY, id, prompter_)
                                  : SqlClause{};
    if (!pass.IsNull("printer") && !pass.Text("printer").isEmpty()) {
        const int printer = static_cast<int>(pass.Int("printer"));
        // Indices outside the installed printers fall back to -1: with 3 printers, 0 to 2 are kept
        // and 3 becomes -1.
        session.PrinterIndex = printer > settings_.PrinterCount - 1 || printer < 0 ? -1 : printer;
    }
    // The TALVERN clause is combined with the user's own restriction rather than replacing it.
    if (talvern)
        session.UserQueryClause = CombineClauses({session.UserQueryClause, TalvernClause()});
    // The CQUERY conditions are negated, so the rows they match are excluded.
    session.UserExclusionClause =
        NotClause(BuildQueryClause(c_, ConditionTable::CQUERY, id, prompter_));
    return LoginStep::Accepted;
}

}  // namespace ye
