/*
 * Reads, checks, creates, saves and deletes the mail profile kept in EMAILPROFILE, which is
 * treated as a single row. The kFields table pairs each column with a MailProfile member through a
 * pointer to member, so reading and saving share one list. CLIENT_EMAIL and TEMPFOLDER are read or
 * written only when the table has those columns. The password goes through ProtectPassword when
 * saved and RevealPassword when read. Saving protects the password, upgrades the table, then
 * updates the existing row or inserts one inside a transaction.
 */
#include "mail/mail_profile.h"

#include "data/dialect.h"
#include "mail/profile_secret.h"

namespace ye::mail {

namespace {

struct Field {
    const char* Column;
    QString MailProfile::*Member;
};

const Field kFields[] = {
    {"USERID", &MailProfile::UserId},
    {"NAME", &MailProfile::Name},
    {"IP", &MailProfile::Ip},
    {"EMAIL", &MailProfile::Email},
    {"DATAPATH", &MailProfile::DataPath},
    {"PROTOCAL", &MailProfile::Protocol},
    {"LOTUS_SERVER_NAME", &MailProfile::LotusServer},
    {"LOTUS_USER_NAME", &MailProfile::LotusUser},
    {"LOTUS_PASSWORD", &MailProfile::LotusPassword},
    {"LOTUS_FILE_NAME", &MailProfile::LotusFile},
    {"DESC1", &MailProfile::Desc1},
    {"DESC2", &MailProfile::Desc2},
    {"DESC3", &MailProfile::Desc3},
    {"LOGIN_REQUIRED", &MailProfile::LoginRequired},
    {"MEMO", &MailProfile::Memo},
    {"MEMO2", &MailProfile::Memo2},
    {"MEMO3", &MailProfile::Memo3},
    {"FILETYPE", &MailProfile::FileType},
    {"PASSREAD", &MailProfile::PassRead},
};

const Field kOptionalFields[] = {
    {"CLIENT_EMAIL", &MailProfile::ClientEmail},
    {"TEMPFOLDER", &MailProfile::TempFolder},
};

}  // namespace

// The condition matches no row; the query is used only to find whether the result has the column.
bool ProfileHasClientEmail(Connection& c) {
    SqlQuery q(c);
    q.Run(QStringLiteral("SELECT * FROM EMAILPROFILE WHERE 1 = 0"));
    return q.Current().Has(QStringLiteral("CLIENT_EMAIL"));
}

std::optional<MailProfile> ReadMailProfile(Connection& c) {
    SqlQuery q(c);
    q.Run(QStringLiteral("SELECT * FROM EMAILPROFILE"));
    // Only the first row is read; an empty table means no profile.
    if (!q.Next()) return std::nullopt;
    const Row r = q.Current();
    MailProfile p;
    for (const Field& f : kFields) p.*(f.Member) = r.Text(QString::fromLatin1(f.Column));
    QString problem;
    // When the stored password cannot be revealed, Password stays empty and PasswordProblem holds
    // why; SaveMailProfile then leaves PWD untouched.
    if (const auto password = RevealPassword(r.Text(QStringLiteral("PWD")), &problem))
        p.Password = *password;
    else
        p.PasswordProblem = problem;
    // Only an exact "T" allows plain login; empty or any other value does not.
    p.AllowPlainLogin = r.Text(QStringLiteral("PLAIN_LOGIN")) == QLatin1String("T");
    p.HasClientEmail = r.Has(QStringLiteral("CLIENT_EMAIL"));
    // TEMPFOLDER is read only when CLIENT_EMAIL exists, and then only if that column is present
    // too.
    if (p.HasClientEmail)
        for (const Field& f : kOptionalFields)
            if (r.Has(QString::fromLatin1(f.Column)))
                p.*(f.Member) = r.Text(QString::fromLatin1(f.Column));
    return p;
}

bool CheckMailProfile(const std::optional<MailProfile>& profile, Prompter& prompter) {
    if (!profile) {
        prompter.Information(QStringLiteral("Please define user profile."));
        return false;
    }
    const std::pair<QString MailProfile::*, const char*> checks[] = {
        {&MailProfile::UserId, "Please define USER ID in user profile."},
        {&MailProfile::Name, "Please define USER NAME in user profile."},
        {&MailProfile::Ip, "Please define IP in user profile."},
        {&MailProfile::Email, "Please define EMAIL ACCOUNT in user profile."},
        {&MailProfile::DataPath, "Please define DATA PATH in user profile."},
    };
    // Checked in the order listed; the first empty field shows its message and stops the check.
    for (const auto& [member, message] : checks)
        if (((*profile).*member).isEmpty()) {
            prompter.Information(QString::fromLatin1(message));
            return false;
        }
    return true;
}

bool NewMailProfile(Connection& c, Prompter& prompter) {
    // Refuses when any row exists. The new row sets only LOGIN_REQUIRED to "FALSE"; the other
    // columns are left to the table.
    if (ReadMailProfile(c)) {
        prompter.Information(
            QStringLiteral("System only allow one User Profile for administrator."));
        return false;
    }
    Execute(c, QStringLiteral("INSERT INTO EMAILPROFILE (LOGIN_REQUIRED) VALUES (:LOGIN)"),
            {{QStringLiteral("LOGIN"), QStringLiteral("FALSE")}});
    return true;
}

namespace {
// A table of an earlier version: the column of "Allow unencrypted login", and room for the
// encrypted password (PostgreSQL keeps the payroll's width of 50).
void UpgradeProfileTable(Connection& c) {
    // Adds PLAIN_LOGIN when it is missing, typed through the connection's SQL dialect.
    if (!c.ColumnsOf(QStringLiteral("EMAILPROFILE")).contains(QStringLiteral("PLAIN_LOGIN")))
        Execute(c, QStringLiteral("ALTER TABLE EMAILPROFILE ADD COLUMN plain_login ") +
                       c.SqlDialect().ColumnTypeSql(
                           {QStringLiteral("PLAIN_LOGIN"), ColumnType::Text, 1}));
    if (c.Kind() != StoreKind::Postgres) return;
    const Row width = SelectOne(
        c, QStringLiteral("SELECT character_maximum_length AS N FROM information_schema.columns "
                          "WHERE table_schema = current_schema() AND table_name = 'emailprofile' "
                          "AND column_name = 'pwd'"));
    // A null length, meaning no such column was found, leaves the table unchanged.
    if (!width.IsNull(QStringLiteral("N")) && width.Int(QStringLiteral("N")) < 250)
        Execute(c, QStringLiteral("ALTER TABLE EMAILPROFILE ALTER COLUMN pwd TYPE VARCHAR(250)"));
}
}  // namespace

void SaveMailProfile(Connection& c, const MailProfile& p) {
    QString problem;
    // Runs before the table is touched, so a password that cannot be protected throws without any
    // change.
    const auto protectedPassword = ProtectPassword(p.Password, &problem);
    if (!protectedPassword) throw DbError(problem);
    UpgradeProfileTable(c);
    const bool optional = ProfileHasClientEmail(c);
    QStringList columns{QStringLiteral("PLAIN_LOGIN")};
    QVariantMap params{{QStringLiteral("PLAIN_LOGIN"),
                        p.AllowPlainLogin ? QStringLiteral("T") : QStringLiteral("F")}};
    // A stored password this machine cannot read stays as it is until a new one is typed.
    if (!p.Password.isEmpty() || p.PasswordProblem.isEmpty()) {
        columns << QStringLiteral("PWD");
        params.insert(QStringLiteral("PWD"), *protectedPassword);
    }
    for (const Field& f : kFields) {
        columns << QString::fromLatin1(f.Column);
        params.insert(QString::fromLatin1(f.Column), p.*(f.Member));
    }
    if (optional)
        for (const Field& f : kOptionalFields) {
            columns << QString::fromLatin1(f.Column);
            params.insert(QString::fromLatin1(f.Column), p.*(f.Member));
        }
    Transaction t(c);
    // Counted inside the transaction. The UPDATE below has no condition and so sets every row.
    const bool exists = SelectOne(c, QStringLiteral("SELECT COUNT(*) AS N FROM EMAILPROFILE"))
                            .Int(QStringLiteral("N")) > 0;
    if (exists) {
        QStringList sets;
        // Column names are quoted in the SQL, while each placeholder uses the bare column name
        // matching the params keys.
        for (const QString& col : columns) sets << QuoteName(col) + QStringLiteral(" = :") + col;
        Execute(c, QStringLiteral("UPDATE EMAILPROFILE SET ") + sets.join(QStringLiteral(", ")),
                params);
    } else {
        QStringList quoted, names;
        for (const QString& col : columns) {
            quoted << QuoteName(col);
            names << QLatin1Char(':') + col;
        }
        Execute(c,
                QStringLiteral("INSERT INTO EMAILPROFILE (") + quoted.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (") + names.join(QStringLiteral(", ")) +
                    QLatin1Char(')'),
                params);
    }
    t.Commit();
}

void DeleteMailProfile(Connection& c) {
    Execute(c, QStringLiteral("DELETE FROM EMAILPROFILE"));
}

}  // namespace ye::mail
