/*
 * Reads and writes the mail window's INI settings file through QSettings, the display names kept
 * in its FIELD and FIELDDIS sections, and the message memo in the working folder. ReadMailSettings
 * reads each key with the sentinel "N" as its fallback and swaps that sentinel for a per-field
 * default. WriteMailSettings makes the folder and file owner-only before and after QSettings
 * stores the values. The memo is read directly, but it is written through WritePrivateFile, and
 * both memo calls accept only an absolute folder.
 */
#include "mail/mail_settings.h"

#include "mail/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ye::mail {

namespace {
// Every key is read with this fallback, so a missing key and a key whose stored value is exactly
// "N" both count as unset.
const QString kUnset = QStringLiteral("N");

QString Read(const QSettings& s, const char* key) {
    return s.value(QString::fromLatin1(key), kUnset).toString();
}
}  // namespace

QString DefaultMailSettingsPath() {
    // A non-empty YEAREND_MAIL_SETTINGS overrides the whole path, file name included.
    const QString env = qEnvironmentVariable("YEAREND_MAIL_SETTINGS");
    if (!env.isEmpty()) return env;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // writableLocation can return an empty string, and then the file goes under the home folder
    // instead.
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config/yearend");
    return QDir(folder).filePath(QStringLiteral("mpayslip.ini"));
}

QString DefaultMailWorkFolder() {
    return QDir::tempPath();
}

MailWindowSettings ReadMailSettings(const QString& path, const QString& userId) {
    QSettings s(path, QSettings::IniFormat);
    MailWindowSettings m;
    m.Smtp = Read(s, "IP/SMTP");
    m.Name = Read(s, "PROFILE/NAME");
    if (m.Name == kUnset) m.Name = userId;
    m.TempDir = Read(s, "PROFILE/TEMPDIR");
    if (m.TempDir == kUnset) m.TempDir = DefaultMailWorkFolder();
    m.Email = Read(s, "PROFILE/EMAIL");
    if (m.Email == kUnset) m.Email = QStringLiteral("NONE");
    m.DataPath = Read(s, "PROFILE/DATAPATH");
    // An unset DataPath becomes the empty string rather than "N", so a later write stores it as
    // empty.
    if (m.DataPath == kUnset) m.DataPath.clear();
    m.Protocol = Read(s, "PROFILE/PROTOCOL");
    if (m.Protocol == kUnset) m.Protocol = QStringLiteral("0");
    m.EncryptedPdf = Read(s, "PROFILE/ENCRYPTEDPDF");
    if (m.EncryptedPdf == kUnset) m.EncryptedPdf = QStringLiteral("YES");
    m.PdfReader = Read(s, "PROFILE/PDFReader");
    if (m.PdfReader == kUnset) m.PdfReader.clear();
    return m;
}

bool WriteMailSettings(const QString& path, const MailWindowSettings& m) {
    const QFileInfo info(path);
    // mkpath also succeeds when the folder already exists; on failure nothing is created or
    // written.
    if (!QDir().mkpath(info.absolutePath())) return false;
    QFile::setPermissions(info.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The file is created empty first so that its owner-only permissions can be set before any
    // value is stored in it.
    if (!QFile::exists(path)) {
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly)) return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("IP/SMTP"), m.Smtp);
    s.setValue(QStringLiteral("PROFILE/NAME"), m.Name);
    s.setValue(QStringLiteral("PROFILE/TEMPDIR"), m.TempDir);
    s.setValue(QStringLiteral("PROFILE/EMAIL"), m.Email);
    // Any PWD key in the file is dropped on every write, so the file keeps no SMTP password.
    s.remove(QStringLiteral("PROFILE/PWD"));
    s.setValue(QStringLiteral("PROFILE/DATAPATH"), m.DataPath);
    s.setValue(QStringLiteral("PROFILE/PROTOCOL"), m.Protocol);
    s.setValue(QStringLiteral("PROFILE/FILETYPE"), QStringLiteral("PDF"));
    s.setValue(QStringLiteral("PROFILE/ENCRYPTEDPDF"), m.EncryptedPdf);
    s.setValue(QStringLiteral("PROFILE/PDFReader"), m.PdfReader);
    s.sync();
    // Permissions are set again after the flush so that the file on disk ends owner-only whatever
    // the write did to it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // status() reflects errors from the sync above, such as a file that could not be written.
    return s.status() == QSettings::NoError;
}

std::vector<MailFieldName> ReadMailFieldNames(const QString& path) {
    std::vector<MailFieldName> out;
    // A missing file gives an empty list without creating the file.
    if (!QFile::exists(path)) return out;
    QSettings s(path, QSettings::IniFormat);
    // All FIELD entries come before all FIELDDIS entries, and within each section the keys keep
    // childKeys order.
    for (const QString& section : {QStringLiteral("FIELD"), QStringLiteral("FIELDDIS")}) {
        s.beginGroup(section);
        for (const QString& key : s.childKeys())
            out.push_back({section, key, s.value(key).toString()});
        s.endGroup();
    }
    return out;
}

QString MailMemoPath(const QString& workFolder) {
    return QDir(workFolder).filePath(QStringLiteral("MPysMemo.txt"));
}

QString ReadMailMemo(const QString& workFolder) {
    QFile f(MailMemoPath(workFolder));
    // A folder name of another system (C:\temp) is not a place on this one.
    if (!QDir::isAbsolutePath(workFolder) || !f.open(QIODevice::ReadOnly)) return {};
    // The bytes are decoded as UTF-8, the same encoding WriteMailMemo uses.
    return QString::fromUtf8(f.readAll());
}

bool WriteMailMemo(const QString& workFolder, const QString& text) {
    // A relative folder is refused for the same reason as when reading, and nothing is written.
    if (!QDir::isAbsolutePath(workFolder)) return false;
    return WritePrivateFile(MailMemoPath(workFolder), text.toUtf8(), nullptr);
}

}  // namespace ye::mail
