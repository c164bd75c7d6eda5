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
#include <vector>

using namespace ye;

namespace {

// Fixture for the login tests: a TestCompany store filled with the small company data, so BOB,
// MASTER and their passwords exist before each test.
class StoredPasswordTest : public ye::test::TestCompany {
protected:
    void SetUp() override {
        TestCompany::SetUp();
        // Stops when the base SetUp skipped or failed, so FillSmallCompany never runs against a
        // store that was not opened.
        if (IsSkipped() || HasFailure()) return;
        ye::test::FillSmallCompany(Db());
    }
    LoginStep Press(const QString& id, const QString& password) {
        // A new LoginService on every call, sharing only the store, the prompter and the session;
        // its wait callback records each requested wait in waits, so the tests can check the
        // delays.
        LoginService login(Db(), prompter,
                           {QString(), 0, [this](int seconds) { waits.push_back(seconds); }});
        return login.PressLogin(id, password, QDate(2015, 2, 27), session);
    }
    SessionContext session;
    RecordingPrompter prompter;
    std::vector<int> waits;  // seconds each attempt waited first
};
YE_BOTH_STORES(StoredPasswordTest);

// From five failures the wait doubles, 1, 2, 4, 8, 16, and at ten the next step (32) is held to
// 30, which then stays for any higher count.
TEST(LoginDelayTest, GrowsFromTheFifthFailureAndStopsAtHalfAMinute) {
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0},  {5, 1},   {6, 2},   {7, 4},
                                         {8, 8}, {9, 16}, {10, 30}, {11, 30}, {500, 30}};
    for (const auto& [failures, seconds] : cases)
        EXPECT_EQ(LoginDelaySeconds(failures), seconds) << failures << " failures";
}

TEST_P(StoredPasswordTest, FailedLoginsOfOneIdMakeItsNextAttemptsWait) {
    // Every press is a new login service, as every dialog or process is: the count lives in
    // the store.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Press("BOB", "wrong"), LoginStep::Stay);
    // The first five presses saw 0 to 4 earlier failures, and the table gives no wait below five.
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(LoginFailures(Db(), "BOB"), 5);
    Press("BOB", "wrong");
    Press("BOB", "wrong");
    // The sixth press saw 5 failures (1 second) and the seventh saw 6 (2 seconds).
    EXPECT_EQ(waits, (std::vector<int>{1, 2}));
    // An unknown ID is counted as a known one is; other IDs are not slowed.
    for (int i = 0; i < 6; ++i) Press("NOBODY", "x");
    // Only NOBODY's sixth press, after 5 failures, waited, and it waited 1 second.
    EXPECT_EQ(waits, (std::vector<int>{1, 2, 1}));
    ASSERT_EQ(Press("MASTER", "master-pass"), LoginStep::Accepted);
    EXPECT_EQ(waits.size(), 3u);
    // The right password still waits its turn, then logs in and clears the count.
    ASSERT_EQ(Press("BOB", "bob-pass"), LoginStep::Accepted);
    // BOB had 7 failures, so even the right password waited 4 seconds.
    EXPECT_EQ(waits, (std::vector<int>{1, 2, 1, 4}));
    EXPECT_EQ(LoginFailures(Db(), "BOB"), 0);
    Press("BOB", "wrong");
    // The count is now 0, so this failure adds no wait.
    EXPECT_EQ(waits.size(), 4u);
    EXPECT_EQ(LoginFailures(Db(), "NOBODY"), 6);
}

// Hashes with crypt_r into a zeroed crypt_data; the setting's prefix and salt pick the scheme.
QString Crypt(const char* password, const char* setting) {
    crypt_data data{};
    return QString::fromLatin1(crypt_r(password, setting, &data));
}

// Only years whose clear MASTER equals the password typed are hashed: 2013 and the fixture's 2014
// row, but not 2012's different clear text.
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
    // A null entered value means the stored hash itself is typed, so a hash is never accepted as a
    // clear password.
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
        // Each case replaces BOB's stored password before pressing.
        Execute(Db(), "UPDATE PASS SET PASSWORD = :P WHERE ID = 'BOB'", {{"P", c.stored}});
        const QString entered = c.entered ? QString::fromLatin1(c.entered) : c.stored;
        // Cleared so the failure message shows only this press's prompts.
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
