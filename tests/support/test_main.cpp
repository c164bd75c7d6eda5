// Test entry: pins time zone and locale, starts the Qt application object the tests need
// (a widgets application when YE_GUI_TESTS is defined, offscreen).

#include <gtest/gtest.h>

#include <QLocale>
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
    QLocale::setDefault(QLocale::c());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
