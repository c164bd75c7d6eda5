// Test entry: pins time zone and locale, starts the Qt application object the tests need
// (a widgets application when YE_GUI_TESTS is defined, offscreen), and gives the run a
// configuration folder of its own.

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

#ifdef YE_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    setenv("TZ", "Asia/Singapore", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
#ifdef YE_GUI_TESTS
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    // The user's configuration folder (the mail password key) is one of the test run's own,
    // never the real one; the command-line programs the tests start inherit it.
    QTemporaryDir config;
    if (config.isValid()) setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QLocale::setDefault(QLocale::c());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
