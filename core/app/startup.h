#pragma once
// Start-up settings: where the data are, which store, the folders of the run.

#include "app/ini_file.h"
#include "data/connection.h"

#include <QString>
#include <memory>

namespace ye {

inline constexpr int IncomeYear = 2014;
inline const char* const ProgramVersion = "VER 9.7.20";
// Fixed text of the build naming the program, the year of assessment and the version.
QString ProgramTitle();

struct StartupSettings {
    QString ProgramFolder;    // always ends with "/"
    bool Dictionary = false;  // [PATH] DICTIONARY is exactly "YES"
    bool Remote = false;      // [SETTING] SERVERTYPE is exactly "REMOTE": PostgreSQL
    QString DataRoot;         // the program folder, or [PATH] DIR used as written
    ServerSettings Server;    // [SERVER] HOST, PORT, DATABASE, USER (PostgreSQL)
    QString TablePassword;    // [SETTING] TABLEPASSWORD; the SQLite and PostgreSQL stores ignore it
    QString DataLogin;        // [SETTING] DATALOGIN; the SQLite and PostgreSQL stores ignore it
    QString MaintenancePasswordHash;  // [SETTING] MAINTENANCEPASSWORD: yescrypt hash, "" refuses
                                      // that login
    // [SETTING] BUSYTIMEOUT: seconds a statement waits for a lock another user or program
    // holds before the run stops with the "in use" message; 30 when missing or not a
    // positive whole number.
    int BusyTimeoutSeconds = DefaultBusyTimeoutSeconds;
    // [SETTING] SMTPCAFILE: certificates (PEM) of the company's own mail server or its CA,
    // trusted beside the system's store.
    QString SmtpCaFile;
    static constexpr int DefaultBusyTimeoutSeconds = 30;
};

// Reads VORAN.ini of programFolder (or the file iniPath when not empty). A missing or
// unreadable file leaves every key empty. A backslash in DIR is read as a folder separator.
StartupSettings ReadStartupSettings(const QString& programFolder, const QString& iniPath = {});

// The company list connection (mcompany) of the data root; the SQLite file is created
// with its table when create is true.
std::unique_ptr<Connection> OpenCompanyList(const StartupSettings& s, bool create, QString* error);
// Company data location: DataRoot + "COMPANY/" + code for free tables, and for a dictionary
// that folder + "/" + code + ".db". Joined as text, so a DIR without a trailing "/" puts
// the company folders beside the data root.
QString DataFolderOf(const StartupSettings& s, const QString& companyCode);
// The SQLite file of a company: DataRoot + "COMPANY/" + code + "/" + code + ".db".
QString CompanyDatabaseFile(const StartupSettings& s, const QString& companyCode);
// The company data connection; with create, the database (file or schema) is made when
// missing.
std::unique_ptr<Connection> OpenCompanyData(const StartupSettings& s, const QString& companyCode,
                                            bool create, QString* error);

// The folder for temporary files: ~/TEMP when it exists, otherwise ~/VORANTMP (created).
// On failure the error text followed by " create Error.txt fails!" goes to *warning.
QString PrepareTempFolder(const QString& homeFolder, QString* warning);

}  // namespace ye
