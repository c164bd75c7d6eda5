// gui-screenshots OUTDIR: pictures of the desktop program on the demo company for the README:
// the main window, the IR8A form print dialog and the preview of its forms. Runs offscreen
// (or on any display); the company lives in a scratch SQLite database.

#include "app/employees.h"
#include "app/login.h"
#include "demo/demo_generator.h"
#include "gui/app/TFormMain.h"
#include "gui/reports/TQrFormMenu.h"
#include "gui/reports/TReportPreview.h"
#include "gui/reports/report_output_gui.h"
#include "gui/util/progress_window.h"
#include "reports/print_dialog.h"
#include "tests/support/test_store.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>

using namespace ye;

namespace {

// Pending events are processed first so a just-shown widget is laid out and painted before grab();
// a null pixmap or a failed save writes "cannot write" to stderr and returns false, and a success
// prints the path and pixel size to stdout.
bool Save(QWidget& w, const QString& file) {
    QApplication::processEvents();
    const QPixmap shot = w.grab();
    if (shot.isNull() || !shot.save(file)) {
        QTextStream(stderr) << "cannot write " << file << "\n";
        return false;
    }
    QTextStream(stdout) << file << " " << shot.width() << "x" << shot.height() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The time zone is set before QApplication is built, so the fixed dates and times below render
    // the same on every machine.
    setenv("TZ", "Asia/Singapore", 1);
    // Offscreen is chosen only when neither a platform nor a display is set, so the program still
    // shows real windows when a display exists.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Exit code 2 means a usage or setup failure; 1 means the demo login, the database or a
    // screenshot failed.
    if (argc != 2) {
        QTextStream(stderr) << "usage: gui-screenshots OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath creates OUTDIR together with any missing parents; it still succeeds when the
    // directory already exists.
    if (!QDir().mkpath(out.path())) return 2;

    QString why;
    auto store = test::TestStore::Create(StoreKind::Sqlite, true, &why);
    if (!store) {
        QTextStream(stderr) << why << "\n";
        return 2;
    }
    Connection& c = store->Conn();
    SilentProgress silent;
    RecordingPrompter prompter;
    SessionContext session;
    try {
        const DemoSummary demo = FillDemoCompany(c, DemoOptions{}, silent);
        LoginService login(c, prompter, {{}, 0});
        // The demo is entered as MASTER with the first generated user's password on the fixed
        // date; if that fails, the prompter's collected texts explain why.
        if (login.PressLogin("MASTER", demo.Users.front().Password, QDate(2015, 2, 27), session) !=
                LoginStep::Accepted ||
            !PrepareUserEmployees(c, session, silent, prompter)) {
            QTextStream(stderr) << prompter.Texts().join("\n") << "\n";
            return 1;
        }
        session.CompanyCode = QStringLiteral("DEMO");
    } catch (const DbError& e) {
        QTextStream(stderr) << e.Message << "\n";
        return 1;
    }

    // The clock handed to the main window is fixed at the same instant as the status note, so the
    // picture shows no live time.
    FixedClock clock{QDateTime(QDate(2015, 2, 27), QTime(9, 30))};
    gui::WindowRegistry registry;
    gui::RegisterAllWindows(registry);
    gui::TFormMain main(c, session, prompter, silent, clock, registry);
    main.Prepare();
    main.ShowStatusNote(QStringLiteral("CPF recalculation finished for 60 employees at "
                                       "27/02/2015 09:30"));
    main.show();
    // Each later Save is written before "&& ok", so every picture is still attempted after an
    // earlier one fails, and any failure makes the exit code 1.
    bool ok = Save(main, out.filePath("desktop-main-window.png"));

    gui::GuiReportOutput output(session, prompter, &main);
    // The preview is grabbed inside ShowPreview, so desktop-preview.png is written only if
    // clicking Print at the end reaches this callback; ok is captured by reference for that
    // reason.
    output.HasPrinter = [] { return false; };
    output.ShowPreview = [&](gui::TReportPreview& preview) {
        preview.resize(1000, 900);
        preview.show();
        // Whole-page zoom is looked up by its data value rather than by a fixed index.
        preview.ZoomChoice()->setCurrentIndex(
            preview.ZoomChoice()->findData(gui::TReportPreview::WholePage));
        ok = Save(preview, out.filePath("desktop-preview.png")) && ok;
    };
    gui::TQrFormMenu dialog(c, session, prompter, silent, reports::modes::Ir8a, output, nullptr,
                            &main);
    dialog.show();
    // The first department row is selected so the dialog is pictured with a selection.
    dialog.DepartmentGrid()->selectRow(0);
    ok = Save(dialog, out.filePath("desktop-print-dialog.png")) && ok;
    dialog.PrintButton()->click();
    return ok ? 0 : 1;
}
