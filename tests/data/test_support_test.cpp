#include "tests/support/test_store.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest-spi.h>

using ye::test::TempDir;

namespace {

TEST(TempDirTest, AFolderThatCannotBeCreatedFailsTheTestAndRemovesNothing) {
    TempDir outer;  // a real folder whose file must survive the failed one
    ASSERT_TRUE(QDir(outer.Path()).exists());
    QFile keep(outer.File("keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();

    // A folder cannot be made below a plain file, whoever runs the test.
    static QString failedPath;
    static QString parent;
    parent = outer.File("keep.txt");
    EXPECT_NONFATAL_FAILURE(
        {
            TempDir d(parent);
            failedPath = d.Path();
        },
        "cannot create a temporary folder");
    EXPECT_FALSE(QDir(failedPath).exists());
    EXPECT_FALSE(failedPath.startsWith(outer.Path()));
    EXPECT_TRUE(QFile::exists(outer.File("keep.txt")));
}

TEST(TempDirTest, AFolderIsCreatedAndRemovedAtTheEnd) {
    QString path;
    {
        TempDir d;
        path = d.Path();
        EXPECT_TRUE(path.endsWith('/'));
        EXPECT_TRUE(QDir(path).exists());
    }
    EXPECT_FALSE(QDir(path).exists());
}

}  // namespace
