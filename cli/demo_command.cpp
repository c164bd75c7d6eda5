// "demo": creates (or recreates) a generated company on the embedded store.

#include "app/company_list.h"
#include "app/startup.h"
#include "cli/cli_context.h"
#include "data/sql_helpers.h"
#include "demo/demo_generator.h"

#include <QFileInfo>
#include <stdexcept>

namespace ye::cli {

namespace {

// Checks run in order: the code (--company, else DemoOptions' own default), the name, the employee
// count, the seed, leftover arguments, then the store type; the company list is opened only after
// all pass.
int Demo(CliContext& ctx) {
    DemoOptions options;
    if (!ctx.CompanyCode.isEmpty()) options.CompanyCode = ctx.CompanyCode;
    if (!ValidCompanyCode(options.CompanyCode))
        return ctx.Usage(BadCompanyCodeText(options.CompanyCode));
    if (const auto name = ctx.TakeOption("--name")) {
        if (name->trimmed().isEmpty()) return ctx.Usage("demo: --name needs a company name");
        options.CompanyName = name->trimmed();
    }
    if (const auto n = ctx.TakeOption("--employees")) {
        bool ok = false;
        // toInt fails on text such as "12a", giving ok false; the count must also lie from
        // DemoMinimumEmployees() to DemoMaximumEmployees, both ends included.
        options.Employees = n->toInt(&ok);
        if (!ok || options.Employees < DemoMinimumEmployees() ||
            options.Employees > DemoMaximumEmployees)
            return ctx.Usage(QStringLiteral("demo: --employees takes a number from %1 to %2")
                                 .arg(DemoMinimumEmployees())
                                 .arg(DemoMaximumEmployees));
    }
    if (const auto s = ctx.TakeOption("--seed")) {
        bool ok = false;
        options.Seed = s->toULongLong(&ok);
        // A value that toULongLong cannot read leaves ok false and is a usage error.
        if (!ok) return ctx.Usage("demo: --seed takes a whole number from 0 up");
    }
    if (!ctx.Args.isEmpty()) return ctx.Usage("demo: unexpected \"" + ctx.Args.join(' ') + "\"");
    // A remote store is refused, as the generated company is written as a company file.
    if (ctx.Settings.Remote)
        return ctx.Usage(
            "demo builds companies on the embedded store only (VORAN.ini SERVERTYPE is REMOTE)");

    QString error;
    auto list = OpenCompanyList(ctx.Settings, true, &error);
    if (!list) {
        ctx.Prompter.Error(error);
        return ExitUsage;
    }
    const QString file = CompanyDatabaseFile(ctx.Settings, options.CompanyCode);
    // A company this command did not make may hold real payroll data: it is replaced only
    // when asked to with --yes.
    if (QFileInfo::exists(file) && !(ctx.Prompter.Answer && *ctx.Prompter.Answer)) {
        QString why;
        bool generated = false;
        // If the existing file cannot be opened, or reading the YEAREND DEMO setting throws a
        // DbError, generated stays false and the file is left in place.
        if (auto existing = Connection::OpenSqlite(file, false, &why)) {
            try {
                generated = CustomSetting(*existing, "YEAREND", "DEMO") == "GENERATED";
            } catch (const DbError&) {
            }
        }
        if (!generated) {
            ctx.Prompter.Error(QStringLiteral("Company %1 was not made by \"demo\" and is left as "
                                              "it is: %2. Give --yes to replace it with the "
                                              "generated company.")
                                   .arg(options.CompanyCode, file));
            return ExitStopped;
        }
    }
    DemoSummary summary;
    try {
        // The list entry and staff count are saved only after the file is built; a DbError and any
        // other std::exception both stop the command with their message.
        summary = BuildDemoCompanyFile(file, options, ctx.Progress);
        SaveCompanyEntry(*list, options.CompanyCode, options.CompanyName);
        SaveCompanyStaff(*list, options.CompanyCode, summary.Employees);
    } catch (const DbError& e) {
        ctx.Prompter.Error(e.Message);
        return ExitStopped;
    } catch (const std::exception& e) {
        ctx.Prompter.Error(QString::fromLocal8Bit(e.what()));
        return ExitStopped;
    }
    QTextStream& out = ctx.Out;
    out << "Company " << options.CompanyCode << " (" << options.CompanyName
        << ") is ready: " << file << "\n"
        << "Employees: " << summary.Employees << ", pay runs: " << summary.PayRuns
        << ", seed: " << options.Seed << "\n"
        << "Users (passwords are shown this once):\n";
    // Each user's id and password are left-aligned in 8 and 12 characters, followed by the rights.
    for (const auto& u : summary.Users)
        out << QStringLiteral("  %1  %2  %3\n").arg(u.Id, -8).arg(u.Password, -12).arg(u.Rights);
    return ExitOk;
}

const RegisterCommand
    demo("demo",
         "demo [--employees N] [--seed S] [--name NAME]   (creates or recreates --company, "
         "default DEMO, with generated data)",
         Demo);

}  // namespace
}  // namespace ye::cli
