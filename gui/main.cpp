// yearend: the desktop program. Opens the company window and runs until it closes.

#include "gui/app/TFormCompany.h"
#include "gui/app/gui_front_end.h"
#include "gui/util/gui_prompter.h"
#include "gui/util/progress_window.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString iniPath = qEnvironmentVariable("YEAREND_INI");
    QString dataRoot;
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--data-root") dataRoot = args[i + 1];
        if (args[i] == "--ini") iniPath = args[i + 1];
    }
    ye::StartupSettings settings =
        ye::ReadStartupSettings(QCoreApplication::applicationDirPath(), iniPath);
    // A given data root is made absolute, given a trailing slash and replaces the one from the
    // settings; for example "data" becomes "<current dir>/data/".
    if (!dataRoot.isEmpty()) {
        dataRoot = QDir(dataRoot).absolutePath();
        if (!dataRoot.endsWith('/')) dataRoot += '/';
        settings.DataRoot = dataRoot;
    }
    ye::gui::GuiPrompter prompter;
    ye::gui::ProgressWindow progress(prompter);
    ye::SystemClock clock;
    ye::gui::WindowRegistry registry;
    ye::gui::RegisterAllWindows(registry);
    ye::gui::GuiFrontEnd frontEnd(settings, prompter, progress, clock, registry);
    ye::gui::TFormCompany window(settings, frontEnd, prompter, progress);
    prompter.SetParent(&window);
    window.Run();
    // Returns 0 whatever happened in Run.
    return 0;
}
