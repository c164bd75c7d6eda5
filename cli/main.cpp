// yearend-cli: every run of the desktop program, scripted.

#include "cli/cli_context.h"
#include "data/run_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

using namespace ye::cli;

namespace {
void PrintHelp() {
    QTextStream err(stderr);
    err << "usage: yearend-cli [--data-root DIR] [--ini FILE] [--company CODE] [--user ID] "
           "[--query CODE] [--yes|--no] "
           "COMMAND ...\n"
        << "The password of --user comes from YEAREND_PASSWORD, else it is asked on the "
           "terminal.\n\nCommands:\n";
    for (const auto& c : Commands()) err << "  " << c.Synopsis << "\n";
}

// The command word: the first argument that is neither an option nor a global option's value.
QString CommandWord(int argc, char** argv) {
    const QStringList withValue = {"--data-root", "--ini", "--company", "--query", "--user"};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (withValue.contains(a)) {
            ++i;
        } else if (!a.startsWith("--")) {
            return a;
        }
    }
    return {};
}

QtMessageHandler defaultHandler = nullptr;

// Without a desktop session there is no runtime folder; Qt's notice about it is not a
// message of this program.
void QuietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
    if (defaultHandler) defaultHandler(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    // "print", "print-app8b", "report", "e-iras" and "check-year" paint forms and reports: they
    // need the font machinery of a GUI application, on the offscreen platform since there may be no
    // display.
    std::unique_ptr<QCoreApplication> app;
    const auto word = CommandWord(argc, argv);
    if (word == "print" || word == "print-app8b" || word == "report" || word == "e-iras" ||
        word == "check-year") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(QuietRuntimeFolder);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);

    QString dataRoot;
    QString iniPath = qEnvironmentVariable("YEAREND_INI");
    CliContext ctx;
    ctx.UserId = QStringLiteral("MASTER");
    QString command;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        auto value = [&](QString& out) {
            if (args.isEmpty()) return false;
            out = args.takeFirst();
            return true;
        };
        if (a == "--data-root") {
            if (!value(dataRoot)) return ctx.Usage("--data-root needs a folder");
        } else if (a == "--ini") {
            if (!value(iniPath)) return ctx.Usage("--ini needs a file");
        } else if (a == "--company") {
            if (!value(ctx.CompanyCode)) return ctx.Usage("--company needs a code");
        } else if (a == "--query") {
            if (!value(ctx.QueryCode)) return ctx.Usage("--query needs a code");
        } else if (a == "--user") {
            if (!value(ctx.UserId)) return ctx.Usage("--user needs an ID");
        } else if (a == "--yes") {
            ctx.Prompter.Answer = true;
        } else if (a == "--no") {
            ctx.Prompter.Answer = false;
        } else if (a == "--help" || a == "-h") {
            PrintHelp();
            return ExitOk;
        } else if (a.startsWith("--")) {
            // A command's own option: keep it for the command.
            ctx.Args << a;
        } else if (command.isEmpty()) {
            command = a;
        } else {
            ctx.Args << a;
        }
    }
    if (command.isEmpty()) {
        PrintHelp();
        return ExitUsage;
    }

    ctx.Settings = ye::ReadStartupSettings(QCoreApplication::applicationDirPath(), iniPath);
    if (!dataRoot.isEmpty()) {
        dataRoot = QDir(dataRoot).absolutePath();
        if (!dataRoot.endsWith('/')) dataRoot += '/';
        ctx.Settings.DataRoot = dataRoot;
    }

    for (const auto& c : Commands()) {
        if (c.Name != command) continue;
        ctx.Command = command;
        // Another run of the same user names this one by its command.
        ye::SetProcessRunName(QStringLiteral("yearend-cli ") + command);
        try {
            return c.Run(ctx);
        } catch (const std::exception& e) {
            // A fault no command foresaw (an amount beyond range in a file's totals, for
            // one) stops the run with its message, never an abort or a success.
            QTextStream(stderr) << QString::fromUtf8(e.what()) << "\n";
            return ExitStopped;
        }
    }
    return ctx.Usage(QStringLiteral("unknown command \"%1\" (try --help)").arg(command));
}
