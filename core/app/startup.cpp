/*
 * Builds the start-up settings from the ini file, then opens the company list and company data
 * stores from them: SQLite files under the data root, or PostgreSQL when the settings say remote.
 * Every other function here reads the settings that ReadStartupSettings returns. Paths are joined
 * as text, so their trailing slashes matter.
 */
#include "app/startup.h"

#include "data/schema.h"
#include "data/sharing.h"
#include "util/safe_files.h"

#include <QDir>
#include <QFileInfo>

namespace ye {

QString ProgramTitle() {
    return QStringLiteral("IRAS Year End Program YA %1 %2")
        .arg(IncomeYear + 1)
        .arg(QLatin1String(ProgramVersion));
}

StartupSettings ReadStartupSettings(const QString& programFolder, const QString& iniPath) {
    StartupSettings s;
    s.ProgramFolder = programFolder;
    // The slash is added so the joins below work: "C:/YE" becomes "C:/YE/".
    if (!s.ProgramFolder.endsWith(QLatin1Char('/'))) s.ProgramFolder += QLatin1Char('/');
    const IniFile ini =
        IniFile::Load(iniPath.isEmpty() ? s.ProgramFolder + QStringLiteral("VORAN.ini") : iniPath);
    s.Dictionary = ini.Value("PATH", "DICTIONARY") == QLatin1String("YES");
    s.Remote = ini.Value("SETTING", "SERVERTYPE") == QLatin1String("REMOTE");
    QString dir = ini.Value("PATH", "DIR");
    // DIR gets no trailing slash here; the only change is that backslashes become "/".
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s.DataRoot = dir.isEmpty() ? s.ProgramFolder : dir;
    s.Server.Host = ini.Value("SERVER", "HOST");
    // A missing or non-numeric port reads as 0.
    s.Server.Port = ini.Value("SERVER", "PORT").toInt();
    s.Server.Database = ini.Value("SERVER", "DATABASE");
    s.Server.User = ini.Value("SERVER", "USER");
    s.TablePassword = ini.Value("SETTING", "TABLEPASSWORD");
    s.DataLogin = ini.Value("SETTING", "DATALOGIN");
    s.MaintenancePasswordHash = ini.Value("SETTING", "MAINTENANCEPASSWORD");
    bool ok = false;
    const int busy = ini.Value("SETTING", "BUSYTIMEOUT").trimmed().toInt(&ok);
    // Only 1 to 86400 seconds are accepted: "45" gives 45, while "0", "-5" or "abc" leave the
    // default of 30.
    if (ok && busy > 0 && busy <= 24 * 3600) s.BusyTimeoutSeconds = busy;
    s.SmtpCaFile = ini.Value("SETTING", "SMTPCAFILE").trimmed();
    return s;
}

std::unique_ptr<Connection> OpenCompanyList(const StartupSettings& s, bool create, QString* error) {
    std::unique_ptr<Connection> c;
    if (s.Remote) {
        // The company list uses no company schema, so the schema name is empty.
        c = Connection::OpenPostgres(s.Server, QString(), create, error);
    } else {
        const QString file = QDir(s.DataRoot).filePath(QStringLiteral("mcompany.db"));
        c = Connection::OpenSqlite(file, create, error);
    }
    if (!c) return nullptr;
    // The setting is in seconds and the store takes milliseconds, so 30 becomes 30000.
    SetBusyTimeout(*c, s.BusyTimeoutSeconds * 1000);
    if (create) {
        try {
            CreateCompanyListTable(*c);
        } catch (const DbError& e) {
            // When the table cannot be made, the message goes to *error and the connection is
            // released by returning null.
            if (error) *error = e.Message;
            return nullptr;
        }
    }
    return c;
}

QString DataFolderOf(const StartupSettings& s, const QString& companyCode) {
    const QString folder = s.DataRoot + QStringLiteral("COMPANY/") + companyCode;
    // With DataRoot "D:/YE/" and code "ABC" this gives "D:/YE/COMPANY/ABC", or
    // "D:/YE/COMPANY/ABC/ABC.db" with a dictionary.
    if (s.Dictionary) return folder + QLatin1Char('/') + companyCode + QStringLiteral(".db");
    return folder;
}

QString CompanyDatabaseFile(const StartupSettings& s, const QString& companyCode) {
    return s.DataRoot + QStringLiteral("COMPANY/") + companyCode + QLatin1Char('/') + companyCode +
           QStringLiteral(".db");
}

std::unique_ptr<Connection> OpenCompanyData(const StartupSettings& s, const QString& companyCode,
                                            bool create, QString* error) {
    auto c = s.Remote
                 ? Connection::OpenPostgres(s.Server, CompanySchemaName(companyCode), create, error)
                 : Connection::OpenSqlite(CompanyDatabaseFile(s, companyCode), create, error);
    if (c) SetBusyTimeout(*c, s.BusyTimeoutSeconds * 1000);
    return c;
}

QString PrepareTempFolder(const QString& homeFolder, QString* warning) {
    const QString temp = QDir(homeFolder).filePath(QStringLiteral("TEMP"));
    if (QFileInfo(temp).isDir()) return temp;
    const QString own = QDir(homeFolder).filePath(QStringLiteral("VORANTMP"));
    // The VORANTMP path is returned even when the folder could not be created; the warning is set
    // only when warning is not null.
    if (!QFileInfo(own).isDir() && !MakeFolder(own, nullptr) && warning)
        *warning = QStringLiteral("Cannot create folder %1").arg(own) +
                   QStringLiteral(" create Error.txt fails!");
    return own;
}

}  // namespace ye
