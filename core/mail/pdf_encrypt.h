#pragma once
// Protecting a mailed PDF: the standard security handler, revision 4, AES-128 (crypt filter
// AESV2, PDF 1.6), printing allowed (also in high quality) and everything else denied
// (P = -1852). The file is encrypted in memory; only the protected bytes are written.

#include <QByteArray>
#include <QString>

namespace ye::mail {

// The permission value of a mailed PDF.
inline constexpr int MailPdfPermissions = -1852;

class PdfEncryptor {
public:
    virtual ~PdfEncryptor() = default;
    // The PDF pdf protected with the user password (may be empty) and the owner password.
    // False and *error when the document cannot be read or written.
    virtual bool Encrypt(const QByteArray& pdf, const QString& userPassword,
                         const QString& ownerPassword, QByteArray* out, QString* error) = 0;
};

// PoDoFo, with OpenSSL's legacy provider loaded once (revision 4 derives its keys with RC4).
class PodofoEncryptor : public PdfEncryptor {
public:
    bool Encrypt(const QByteArray& pdf, const QString& userPassword, const QString& ownerPassword,
                 QByteArray* out, QString* error) override;
};
PdfEncryptor& DefaultPdfEncryptor();

// The owner password of a mailed PDF: the setting YEAREND_PDF_OWNER_PASSWORD when it is set
// and differs from the user password, otherwise 16 characters from the system's
// cryptographic random source, different from the user password.
QString MailOwnerPassword(const QString& userPassword);

// EncryptMailPdf: encrypts the PDF pdf for the employee's mail password and writes the
// protected bytes to path (replacing it). False and *error on failure; nothing is left at
// path then.
bool EncryptMailPdf(PdfEncryptor& encryptor, const QByteArray& pdf, const QString& path,
                    const QString& password, QString* error);

// 8 digits with leading zeros from the system's cryptographic random source.
QString RandomMailPassword();

}  // namespace ye::mail
