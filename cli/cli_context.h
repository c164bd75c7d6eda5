#pragma once
// What every yearend-cli command shares: the global options, the prompter that prints the
// desktop's message texts to standard error, and the exit codes.

#include "app/session.h"
#include "app/startup.h"
#include "data/run_lock.h"
#include "util/clock.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace ye::cli {

enum ExitCode { ExitOk = 0, ExitStopped = 1, ExitUsage = 2 };

// Prints every message as its text stands, one message per line, to standard error; answers
// Yes/No questions from --yes/--no, else on a terminal, else No.
class CliPrompter : public Prompter {
public:
    std::optional<bool> Answer;  // from --yes / --no
    void Information(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AskOkCancel(const QString& text, const QString& title = QString()) override;
    QString ChooseOpenFile(const QString& caption, const QString& startPath,
                           const QString& filter) override;
    QString ChooseSaveFile(const QString& caption, const QString& startPath,
                           const QString& filter) override;
    QString ChooseFolder(const QString& caption, const QString& startFolder) override;
    int Errors = 0;  // error boxes shown

private:
    bool Ask(const QString& text);
};

// Progress on a terminal: the message once, then nothing per step (never stops).
class CliProgress : public SilentProgress {};

struct CliContext {
    StartupSettings Settings;
    QString CompanyCode;  // --company
    QString UserId;       // --user (default MASTER)
    QString QueryCode;    // --query: a saved selection, as "Query Selection"
    QStringList Args;     // the command's own arguments
    QString Command;      // the command's name
    CliPrompter Prompter;
    CliProgress Progress;
    SystemClock Clock;
    QTextStream Out{stdout};

    // The password of --user: YEAREND_PASSWORD, else asked on a terminal without echo.
    QString Password();
    // Value of "--name VALUE" among Args; nullopt when absent. Removes it from Args.
    std::optional<QString> TakeOption(const QString& name);
    bool TakeFlag(const QString& name);
    // Prints "yearend-cli: <text>" to standard error and returns ExitUsage.
    int Usage(const QString& text);
};

// Opens --company as the desktop's "&OK" does (login as --user with YEAREND_PASSWORD, the
// user's employee rows, the --query selection) and runs work in place of the main window.
// Returns work's exit code, or the code of the step that stopped.
int RunInCompany(CliContext& ctx,
                 const std::function<int(Connection& data, SessionContext& session)>& work);

// Takes the user's run lock for a command that computes the user's IR8A rows and writes from
// them; false (the message shown) when another run of the user keeps it past the busy timeout.
bool TakeRunLock(CliContext& ctx, Connection& c, const SessionContext& session,
                 std::optional<UserRunLock>& lock);

// A code is a folder name and a schema name: letters, digits, "_" and "-", at most 8.
bool ValidCompanyCode(const QString& code);
// The usage text for a code that ValidCompanyCode refuses.
QString BadCompanyCodeText(const QString& code);

struct CliCommand {
    QString Name;
    QString Synopsis;
    std::function<int(CliContext&)> Run;
};

// Every command, in the order of the help text.
std::vector<CliCommand>& Commands();
// Adds a command; each area registers its own.
struct RegisterCommand {
    RegisterCommand(QString name, QString synopsis, std::function<int(CliContext&)> run);
};

}  // namespace ye::cli
