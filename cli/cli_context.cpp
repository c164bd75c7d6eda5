/*
 * Implements what the commands share: a prompter that writes each message as one line on standard
 * error and answers questions from --yes/--no or the terminal, the password read, argument taking,
 * the company code check, the command registry and the run lock. Each RegisterCommand object adds
 * its command to the vector that Commands() holds when it is built at static initialisation.
 * TakeOption and TakeFlag remove what they consume from Args, so a command can refuse whatever is
 * left afterwards.
 */
#include "cli/cli_context.h"

#include <QRegularExpression>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace ye::cli {

namespace {
void PrintLine(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
}  // namespace

void CliPrompter::Information(const QString& text) {
    PrintLine(text);
}
void CliPrompter::Warning(const QString& text) {
    PrintLine(text);
}
void CliPrompter::Error(const QString& text) {
    // Errors counts every error shown; the company front end stops a command when any error
    // appeared while the company was opened.
    ++Errors;
    PrintLine(text);
}

bool CliPrompter::Ask(const QString& text) {
    PrintLine(text);
    // A set --yes/--no answers without reading input; otherwise only a terminal is asked, and a
    // failed read or any answer not starting with y or Y is No.
    if (Answer) return *Answer;
    if (isatty(STDIN_FILENO)) {
        std::fputs("(y/n) ", stderr);
        std::string line;
        if (std::getline(std::cin, line))
            return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
    }
    return false;
}

bool CliPrompter::AskYesNo(const QString& text) {
    return Ask(text);
}
bool CliPrompter::AskOkCancel(const QString& text, const QString&) {
    return Ask(text);
}
// With no dialog to show, each file or folder choice returns the start path the caller gave.
QString CliPrompter::ChooseOpenFile(const QString&, const QString& startPath, const QString&) {
    return startPath;
}
QString CliPrompter::ChooseSaveFile(const QString&, const QString& startPath, const QString&) {
    return startPath;
}
QString CliPrompter::ChooseFolder(const QString&, const QString& startFolder) {
    return startFolder;
}

QString CliContext::Password() {
    const QByteArray env = qgetenv("YEAREND_PASSWORD");
    // A set but empty YEAREND_PASSWORD still counts, because isNull is false for an empty value,
    // so the terminal is not asked.
    if (!env.isNull()) return QString::fromLocal8Bit(env);
    if (!isatty(STDIN_FILENO)) return {};
    std::fputs("Password: ", stderr);
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    // Echo is off only for the one line read; the old settings go back right after, and the
    // newline the hidden input did not show is printed.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fputc('\n', stderr);
    return QString::fromLocal8Bit(line.c_str());
}

std::optional<QString> CliContext::TakeOption(const QString& name) {
    const int i = Args.indexOf(name);
    // Absent, or last with no value after it, gives nullopt and leaves Args unchanged; for Args
    // "--pdf out.pdf x", --pdf gives out.pdf and leaves "x".
    if (i < 0 || i + 1 >= Args.size()) return std::nullopt;
    const QString value = Args[i + 1];
    Args.remove(i, 2);
    return value;
}

bool CliContext::TakeFlag(const QString& name) {
    // Removes every copy of the flag, so a repeated flag counts once.
    return Args.removeAll(name) > 0;
}

int CliContext::Usage(const QString& text) {
    PrintLine(QStringLiteral("yearend-cli: ") + text);
    return ExitUsage;
}

bool ValidCompanyCode(const QString& code) {
    // Static, so the pattern is compiled once; anchored, so the whole code must match: AB_1-x
    // passes, a nine-character code fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,8}$"));
    return re.match(code).hasMatch();
}

QString BadCompanyCodeText(const QString& code) {
    return QStringLiteral("company code \"%1\": use 1 to 8 letters, digits, \"_\" or \"-\"")
        .arg(code);
}

std::vector<CliCommand>& Commands() {
    // A function-local static is built on first use, so registrations from static objects in any
    // file find the vector ready.
    static std::vector<CliCommand> commands;
    return commands;
}

RegisterCommand::RegisterCommand(QString name, QString synopsis,
                                 std::function<int(CliContext&)> run) {
    Commands().push_back({std::move(name), std::move(synopsis), std::move(run)});
}

bool TakeRunLock(CliContext& ctx, Connection& c, const SessionContext& session,
                 std::optional<UserRunLock>& lock) {
    try {
        // Built in place in the caller's optional, so the lock is held as long as that optional
        // lives; a DbError from the constructor is shown and gives false.
        lock.emplace(c, session.UserId, ctx.Command);
    } catch (const DbError& e) {
        ctx.Prompter.Error(e.Message);
        return false;
    }
    return true;
}

}  // namespace ye::cli
