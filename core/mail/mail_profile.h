#pragma once
// The mail profile: the first (and only) row of EMAILPROFILE, kept as the payroll database
// keeps it. It names the transport, the SMTP server and account, the Lotus Notes account, the
// folder of a run's files, the subjects and the three mail texts.

#include "data/connection.h"
#include "data/query.h"
#include "util/prompter.h"

#include <optional>

namespace ye::mail {

namespace protocols {
inline const char* const Exchange = "0";
inline const char* const LotusNotes = "1";
inline const char* const Smtp = "2";
}  // namespace protocols

struct MailProfile {
    QString UserId, Name, Ip, Email, Password, DataPath, Protocol;
    QString LotusServer, LotusUser, LotusPassword, LotusFile;
    QString Desc1, Desc2, Desc3, LoginRequired = QStringLiteral("FALSE");
    QString Memo, Memo2, Memo3, FileType, PassRead;
    QString ClientEmail, TempFolder;
    bool HasClientEmail = false;  // the table has the optional CLIENT_EMAIL column
    // "Allow unencrypted login" (PLAIN_LOGIN "T"; a table of an earlier version lacks the
    // column until the profile is saved).
    bool AllowPlainLogin = false;
    // Password holds the SMTP password in clear; it is stored encrypted. Why a stored password
    // could not be read ("" when it could): the runs with a login stop with it.
    QString PasswordProblem;

    bool Login() const { return LoginRequired == QLatin1String("TRUE"); }
};

// The first row; nullopt when the table is empty. Throws DbError.
std::optional<MailProfile> ReadMailProfile(Connection& c);
// Whether EMAILPROFILE has the column CLIENT_EMAIL. Throws DbError.
bool ProfileHasClientEmail(Connection& c);

// CheckMailProfile: the first failing check is shown (information) and gives false.
bool CheckMailProfile(const std::optional<MailProfile>& profile, Prompter& prompter);

// "&New": a first row with LOGIN_REQUIRED "FALSE" when the table is empty; otherwise
// "System only allow one User Profile for administrator." and nothing changes. Throws DbError.
bool NewMailProfile(Connection& c, Prompter& prompter);
// Writes the edited values over the profile row (the table keeps a single row); inserts it
// when the table is empty. The optional columns are written only when the table has them;
// PLAIN_LOGIN is added to a table of an earlier version, and PWD widened for the encrypted
// password. Throws DbError.
void SaveMailProfile(Connection& c, const MailProfile& profile);
// Deletes the profile. Throws DbError.
void DeleteMailProfile(Connection& c);

}  // namespace ye::mail
