// Commands on the company list and on opening a company.

#include "app/company_list.h"
#include "app/employees.h"
#include "app/login.h"
#include "app/passwords.h"
#include "app/main_window.h"
#include "app/open_company.h"
#include "cli/cli_context.h"
#include "data/query.h"
#include "data/schema.h"

#include <QDir>
#include <unistd.h>

namespace ye::cli {

namespace {

// --name is taken first so that only the code is left in Args; the code is checked before the
// name.
int InitCompany(CliContext& ctx) {
    const auto name = ctx.TakeOption("--name");
    if (ctx.Args.size() != 1) return ctx.Usage("init-company CODE --name NAME");
    const QString code = ctx.Args.first();
    if (!ValidCompanyCode(code)) return ctx.Usage(BadCompanyCodeText(code));
    if (!name || name->trimmed().isEmpty()) return ctx.Usage("init-company needs --name NAME");
    QString error;
    auto list = OpenCompanyList(ctx.Settings, true, &error);
    // A store that cannot be opened is reported with the open's message and counts as a usage
    // error.
    if (!list) {
        ctx.Prompter.Error(error);
        return ExitUsage;
    }
    auto data = OpenCompanyData(ctx.Settings, code, true, &error);
    if (!data) {
        ctx.Prompter.Error(error);
        return ExitUsage;
    }
    try {
        // The tables come before the list entry, so a DbError while creating them leaves no
        // company-list entry for the code.
        CreateCompanyTables(*data);
        SaveCompanyEntry(*list, code, name->trimmed());
    } catch (const DbError& e) {
        ctx.Prompter.Error(e.Message);
        return ExitStopped;
    }
    ctx.Out << "Company " << code << " is ready: " << data->Description() << "\n";
    return ExitOk;
}

int ListCompanies(CliContext& ctx) {
    QString error;
    auto list = OpenCompanyList(ctx.Settings, false, &error);
    if (!list) {
        ctx.Prompter.Error(error);
        return ExitUsage;
    }
    try {
        const auto companies = ReadCompanyList(*list);
        // Negative widths left-align the code and the name in 8 and 40 characters; the staff count
        // is right-aligned in 8.
        ctx.Out << QStringLiteral("%1  %2  %3\n")
                       .arg("Code", -8)
                       .arg("Company Name", -40)
                       .arg("Staff No", 8);
        for (const auto& c : companies)
            ctx.Out << QStringLiteral("%1  %2  %3\n")
                           .arg(c.Code, -8)
                           .arg(c.Name, -40)
                           .arg(c.TotalStaff, 8);
        ctx.Out << "Total Staff : " << TotalStaffOf(companies) << "\n";
    } catch (const DbError& e) {
        ctx.Prompter.Error(e.Message);
        return ExitStopped;
    }
    return ExitOk;
}

// Opening a company without windows: one press of "&Login" with the password of the
// environment, and the work of the command in place of the main window.
class CliFrontEnd : public CompanyFrontEnd {
public:
    // work_ is a reference to the caller's function, so the front end must not outlive the
    // RunInCompany call that built it.
    CliFrontEnd(CliContext& ctx, const std::function<int(Connection&, SessionContext&)>& work)
        : ctx_(ctx), work_(work) {}
    bool RunLogin(Connection& data, SessionContext& session) override {
        // With no YEAREND_PASSWORD and no terminal, no password can be had; the login is not
        // tried, and NoPassword makes RunInCompany answer ExitUsage rather than a refused login.
        if (qgetenv("YEAREND_PASSWORD").isNull() && !isatty(STDIN_FILENO)) {
            ctx_.Usage(QStringLiteral("no password for user %1: set YEAREND_PASSWORD, or run on a "
                                      "terminal to be asked for it")
                           .arg(ctx_.UserId));
            NoPassword = true;
            return false;
        }
        LoginService login(data, ctx_.Prompter, {ctx_.Settings.MaintenancePasswordHash, 0});
        // Only LoginStep::Accepted counts as logged in; every other step returns false.
        return login.PressLogin(ctx_.UserId, ctx_.Password(), ctx_.Clock.Today(), session) ==
               LoginStep::Accepted;
    }
    bool PrepareUserEmployees(Connection& data, SessionContext& session,
                              Progress& progress) override {
        return ye::PrepareUserEmployees(data, session, progress, ctx_.Prompter);
    }
    // There is no window for parameter setup here; the call only records that it was asked for.
    void OpenParameterSetup(Connection&, SessionContext&) override { ParametersIncomplete = true; }
    void ShowMainWindow(Connection& data, SessionContext& session) override {
        PrepareMainWindow(data, session, ctx_.Prompter);
        if (!ctx_.QueryCode.isEmpty()) {
            bool known = false;
            QString description;
            try {
                // Scans every saved selection; if a code appears twice, the last row's description
                // is used.
                for (const auto& r : SavedSelections(data))
                    if (r.Code == ctx_.QueryCode) {
                        known = true;
                        description = r.Description;
                    }
                // TERM, HIRE and CONF are accepted with no saved row and reach ApplySavedSelection
                // with an empty description.
                const bool dateRange = ctx_.QueryCode == "TERM" || ctx_.QueryCode == "HIRE" ||
                                       ctx_.QueryCode == "CONF";
                if (!known && !dateRange) {
                    ctx_.Prompter.Error(QStringLiteral("Query \"%1\" is not a saved selection.")
                                            .arg(ctx_.QueryCode));
                    Result = ExitUsage;
                    return;
                }
                ApplySavedSelection(data, session, ctx_.QueryCode, description, ctx_.Prompter);
            } catch (const DbError& e) {
                ctx_.Prompter.Error(e.Message);
                Result = ExitStopped;
                return;
            }
        }
        // An error shown while the company was opened (a store error, a selection or user
        // restriction that cannot be used and so selects no employee) stops the command
        // before its work: it would compute from missing or no rows.
        if (ctx_.Prompter.Errors > 0) {
            Result = ExitStopped;
            return;
        }
        // A store error that a command's own handling let through still stops it with the
        // engine's message, never as a crash or a success.
        try {
            // work_'s code becomes Result, which RunInCompany returns when OpenCompany reports
            // Closed.
            Result = work_(data, session);
        } catch (const DbError& e) {
            ctx_.Prompter.Error(e.Message);
            Result = ExitStopped;
        }
    }
    // Set when the open asked for parameter setup.
    bool ParametersIncomplete = false;
    bool NoPassword = false;  // no password to try: a usage error, not a refused login
    int Result = ExitOk;

private:
    CliContext& ctx_;
    const std::function<int(Connection&, SessionContext&)>& work_;
};

// The employee count is read before anything is printed, so a store error prints only its message.
int ShowSession(CliContext& ctx) {
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        QStringList employees;
        try {
            employees = VisibleEmployees(c, s);
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        QTextStream& out = ctx.Out;
        // The query line shows "Query: ALL" for the ALL selection, otherwise the status text of
        // the session's selection.
        out << "Caption            : " << MainCaption(s, s.CompanyName) << "\n"
            << "Company            : " << s.CompanyCode << "  " << s.CompanyName << "\n"
            << "Income year        : " << s.IncomeYearText << "\n"
            << "Year of assessment : " << s.AssessmentYearText << "\n"
            << "User ID :" << s.UserId << "\n"
            << "Emp Size : " << employees.size() << "\n"
            << (s.SelectionName == "ALL" ? "Query: " + s.SelectionName : SelectionStatusText(s))
            << "\n"
            << "Print date         : " << s.PrintDate.toString("dd/MM/yyyy") << "\n"
            << "Data folder        : " << s.DataFolder << "\n"
            << "Store              : " << c.Description() << "\n"
            << "Temp folder        : " << s.TempFolder << "\n";
        return int(ExitOk);
    });
}

// The codes are written inside the try, so a DbError part-way stops the command after the lines
// already sent to the stream.
int ListEmployees(CliContext& ctx) {
    return RunInCompany(ctx, [&](Connection& c, SessionContext& s) {
        try {
            const QStringList employees = VisibleEmployees(c, s);
            for (const QString& e : employees) ctx.Out << e << "\n";
            ctx.Out << "Emp Size : " << employees.size() << "\n";
        } catch (const DbError& e) {
            ctx.Prompter.Error(e.Message);
            return int(ExitStopped);
        }
        return int(ExitOk);
    });
}

// Needs no company; an empty password (empty YEAREND_PASSWORD, no terminal, or an empty line
// typed) is a usage error.
int PrintPasswordHash(CliContext& ctx) {
    const QString password = ctx.Password();
    if (password.isEmpty())
        return ctx.Usage("hash-password needs a password (YEAREND_PASSWORD or the terminal)");
    ctx.Out << HashPassword(password) << "\n";
    return ExitOk;
}

// Each object registers when it is built at static initialisation; within this file the commands
// are added in the order written.
const RegisterCommand initCompany("init-company", "init-company CODE --name NAME", InitCompany);
const RegisterCommand companies("companies", "companies", ListCompanies);
const RegisterCommand
    session("session", "session   (opens --company and prints the session figures)", ShowSession);
const RegisterCommand hashPassword("hash-password",
                                   "hash-password (the hash of a password, for VORAN.ini)",
                                   PrintPasswordHash);
const RegisterCommand
    employees("employees", "employees (the visible employees of --user, as the main window counts)",
              ListEmployees);

}  // namespace

// A missing --company is refused before any store is touched; a warning from preparing the temp
// folder under the home folder is shown but does not stop the command.
int RunInCompany(CliContext& ctx,
                 const std::function<int(Connection& data, SessionContext& session)>& work) {
    if (ctx.CompanyCode.isEmpty()) return ctx.Usage("this command needs --company CODE");
    QString warning;
    const QString temp = PrepareTempFolder(QDir::homePath(), &warning);
    if (!warning.isEmpty()) ctx.Prompter.Warning(warning);
    CliFrontEnd frontEnd(ctx, work);
    std::unique_ptr<Connection> data;
    OpenCompanyRequest request{&ctx.Settings, ctx.CompanyCode, temp};
    // Closed gives the front end's Result, which stays ExitOk unless ShowMainWindow set another
    // code.
    switch (OpenCompany(request, frontEnd, ctx.Prompter, ctx.Progress, data)) {
    case OpenOutcome::Closed:
        return frontEnd.Result;
    case OpenOutcome::NotOpened:
        return ExitUsage;
    case OpenOutcome::LoginRefused:
        // A refused login stops the command, except when no password could be had, which is a
        // usage error.
        return frontEnd.NoPassword ? ExitUsage : ExitStopped;
    case OpenOutcome::NoAccess:
    case OpenOutcome::Stopped:
        return ExitStopped;
    }
    // Reached only for an outcome value outside the cases above.
    return ExitStopped;
}

}  // namespace ye::cli
