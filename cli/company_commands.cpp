// Commands on the company list and on opening a company.

#include "app/company_list.h"
#include "app/open_company.h"
#include "cli/cli_context.h"
#include "data/query.h"
#include "data/schema.h"

#include <QDir>
#include <QRegularExpression>

namespace ye::cli {

namespace {

// A code is a folder name and a schema name: letters, digits, "_" and "-", at most 8.
bool ValidCompanyCode(const QString& code) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,8}$"));
    return re.match(code).hasMatch();
}

int InitCompany(CliContext& ctx) {
    const auto name = ctx.TakeOption("--name");
    if (ctx.Args.size() != 1) return ctx.Usage("init-company CODE --name NAME");
    const QString code = ctx.Args.first();
    if (!ValidCompanyCode(code))
        return ctx.Usage(QStringLiteral("company code \"%1\": use 1 to 8 letters, digits, \"_\" or \"-\"").arg(code));
    if (!name || name->trimmed().isEmpty()) return ctx.Usage("init-company needs --name NAME");
    QString error;
    auto list = OpenCompanyList(ctx.Settings, true, &error);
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
        ctx.Out << QStringLiteral("%1  %2  %3\n").arg("Code", -8).arg("Company Name", -40).arg("Staff No", 8);
        for (const auto& c : companies)
            ctx.Out << QStringLiteral("%1  %2  %3\n").arg(c.Code, -8).arg(c.Name, -40).arg(c.TotalStaff, 8);
        ctx.Out << "Total Staff : " << TotalStaffOf(companies) << "\n";
    } catch (const DbError& e) {
        ctx.Prompter.Error(e.Message);
        return ExitStopped;
    }
    return ExitOk;
}

// Opening a company without windows: the login stands in with the user of --user, and the
// "main window" prints the session figures.
class CliFrontEnd : public CompanyFrontEnd {
public:
    explicit CliFrontEnd(CliContext& ctx) : ctx_(ctx) {}
    bool RunLogin(Connection&, SessionContext& session) override {
        session.UserId = ctx_.UserId;
        session.PrintDate = ctx_.Clock.Today();
        return true;
    }
    void PrepareUserEmployees(Connection&, SessionContext&, Progress&) override {}
    void OpenParameterSetup(Connection&, SessionContext&) override { ParametersIncomplete = true; }
    void ShowMainWindow(Connection& c, SessionContext& s) override {
        QTextStream& out = ctx_.Out;
        out << "Company            : " << s.CompanyCode << "  " << s.CompanyName << "\n"
            << "Income year        : " << s.IncomeYearText << "\n"
            << "Year of assessment : " << s.AssessmentYearText << "\n"
            << "User ID            : " << s.UserId << "\n"
            << "Print date         : " << s.PrintDate.toString("dd/MM/yyyy") << "\n"
            << "Query              : " << s.SelectionName << "\n"
            << "Data folder        : " << s.DataFolder << "\n"
            << "Store              : " << c.Description() << "\n"
            << "Temp folder        : " << s.TempFolder << "\n"
            << "IRAS parameters    : " << (ParametersIncomplete ? "incomplete" : "complete") << "\n";
    }
    bool ParametersIncomplete = false;

private:
    CliContext& ctx_;
};

int ShowSession(CliContext& ctx) {
    if (ctx.CompanyCode.isEmpty()) return ctx.Usage("session needs --company CODE");
    QString warning;
    const QString temp = PrepareTempFolder(QDir::homePath(), &warning);
    if (!warning.isEmpty()) ctx.Prompter.Warning(warning);
    CliFrontEnd frontEnd(ctx);
    std::unique_ptr<Connection> data;
    OpenCompanyRequest request{&ctx.Settings, ctx.CompanyCode, temp};
    switch (OpenCompany(request, frontEnd, ctx.Prompter, ctx.Progress, data)) {
    case OpenOutcome::Closed: return ExitOk;
    case OpenOutcome::NotOpened: return ExitUsage;
    case OpenOutcome::LoginRefused:
    case OpenOutcome::NoAccess: return ExitStopped;
    }
    return ExitStopped;
}

const RegisterCommand initCompany("init-company", "init-company CODE --name NAME", InitCompany);
const RegisterCommand companies("companies", "companies", ListCompanies);
const RegisterCommand session("session", "session   (opens --company and prints the session figures)", ShowSession);

}  // namespace
}  // namespace ye::cli
