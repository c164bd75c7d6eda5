#pragma once
// The mail window's settings file ("mpayslip.ini"), kept in the user's configuration folder
// with owner-only permissions. The SMTP password is never written to it. A key that is absent
// reads as "N", which means unset.

#include <QString>
#include <vector>

namespace ye::mail {

struct MailWindowSettings {
    QString Smtp;      // [IP] SMTP: the server shown in the status bar
    QString Name;      // [PROFILE] NAME: unset gives the user ID
    QString TempDir;   // [PROFILE] TEMPDIR: the working folder
    QString Email;     // [PROFILE] EMAIL: unset gives "NONE"
    QString DataPath;  // [PROFILE] DATAPATH: kept and written back
    QString Protocol;  // [PROFILE] PROTOCOL: a whole number kept and written back
    QString
        EncryptedPdf;   // [PROFILE] ENCRYPTEDPDF: unset gives "YES"; "NO" mails without passwords
    QString PdfReader;  // [PROFILE] PDFReader: the program that shows previews; "" unset

    bool EncryptPdf() const { return EncryptedPdf != QLatin1String("NO"); }
};

// "mpayslip.ini" in the user's configuration folder (YEAREND_MAIL_SETTINGS names another file).
QString DefaultMailSettingsPath();
// The default working folder: the user's temporary folder.
QString DefaultMailWorkFolder();

// Reads the file (a missing file gives every default).
MailWindowSettings ReadMailSettings(const QString& path, const QString& userId);
// Writes the file (owner-only); FILETYPE is always "PDF". False when it cannot be written.
bool WriteMailSettings(const QString& path, const MailWindowSettings& settings);

// The display names of the list's fields kept in the sections FIELD and FIELDDIS of the file
// (shown by the "Field Editor"; the mailing does not use them), section by section.
struct MailFieldName {
    QString Section, Field, DisplayName;
};
std::vector<MailFieldName> ReadMailFieldNames(const QString& path);

// The mail window's stored message text: "MPysMemo.txt" in the working folder. Reading a
// missing file gives the empty text; writing replaces the file (owner-only) and gives false
// when it cannot.
QString MailMemoPath(const QString& workFolder);
QString ReadMailMemo(const QString& workFolder);
bool WriteMailMemo(const QString& workFolder, const QString& text);

}  // namespace ye::mail
