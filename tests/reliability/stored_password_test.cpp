// Passwords as older databases keep them: a clear MASTER password in several years' rows, and
// hashes of other crypt schemes.

#include "app/login.h"
#include "app/passwords.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "tests/support/small_company.h"
#include "tests/support/test_store.h"

#include <crypt.h>
#include <gtest/gtest.h>

using namespace ye;

namespace {

class StoredPasswordTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        if (IsSkipped() || HasFailure()) return;
        ye::test::FillSmallCompany(Db());
    }
    LoginStep Press(const QString& id, const QString& password) {
        LoginService login(Db(), prompter, {QString(), 0});
        return login.PressLogin(id, password, QDate(2015, 2, 27), session);
    }
    SessionContext session;
    RecordingPrompter prompter;
};
YE_BOTH_STORES(StoredPasswordTest);

QString Crypt(const char* password, const char* setting) {
    crypt_data data{};
    return QString::fromLatin1(crypt_r(password, setting, &data));
}

TEST_P(StoredPasswordTest, AClearMasterPasswordIsHashedInEveryYearThatKeepsIt) {
    InsertRow(Db(), "PAYPARA1", {{"YEAR", "2013"}, {"MASTER", "master-pass"}});
    InsertRow(Db(), "PAYPARA1", {{"YEAR", "2012"}, {"MASTER", "older-pass"}});
    ASSERT_EQ(Press("MASTER", "master-pass"), LoginStep::Accepted);
    for (const char* year : {"2013", "2014"}) {
        const QString stored =
            SelectOne(Db(), "SELECT MASTER FROM PAYPARA1 WHERE YEAR = :Y", {{"Y", year}})
                .Text("MASTER");
        EXPECT_TRUE(stored.startsWith("$y$")) << year;
        EXPECT_TRUE(PasswordMatches(stored, "master-pass")) << year;
    }
    EXPECT_EQ(SelectOne(Db(), "SELECT MASTER FROM PAYPARA1 WHERE YEAR = '2012'").Text("MASTER"),
              "older-pass");
}

TEST_P(StoredPasswordTest, OtherCryptSchemesAreCheckedAsSuchNeverAsClearText) {
    const struct {
        const char* name;
        QString stored;
        const char* entered;
        bool accepted;
    } cases[] = {
        {"MD5 crypt, right password", Crypt("pw-1", "$1$abcdefgh$"), "pw-1", true},
        {"MD5 crypt, wrong password", Crypt("pw-1", "$1$abcdefgh$"), "pw-2", false},
        {"SHA-256 crypt", Crypt("pw-5", "$5$abcdefghijklmnop$"), "pw-5", true},
        {"SHA-512 crypt", Crypt("pw-6", "$6$abcdefghijklmnop$"), "pw-6", true},
        {"the hash typed as the password", Crypt("pw-1", "$1$abcdefgh$"), nullptr, false},
        {"unknown scheme typed as stored", "$9$unknown$xyz", "$9$unknown$xyz", false},
    };
    for (const auto& c : cases) {
        Execute(Db(), "UPDATE PASS SET PASSWORD = :P WHERE ID = 'BOB'", {{"P", c.stored}});
        const QString entered = c.entered ? QString::fromLatin1(c.entered) : c.stored;
        prompter.Clear();
        EXPECT_EQ(Press("BOB", entered) == LoginStep::Accepted, c.accepted)
            << c.name << ": " << prompter.Texts().join("|").toStdString();
        // A stored hash stays as it is.
        EXPECT_EQ(SelectOne(Db(), "SELECT PASSWORD FROM PASS WHERE ID = 'BOB'").Text("PASSWORD"),
                  c.stored)
            << c.name;
    }
}

}  // namespace
