/*
 * Protects a PDF for mailing. The document is encrypted in memory with PoDoFo, and only the
 * protected bytes are written out through WritePrivateFile. Before each encryption,
 * PodofoEncryptor makes sure the OpenSSL providers are loaded, through a function-local static
 * that is built on first use. EncryptMailPdf pairs the employee's password with a fresh owner
 * password from MailOwnerPassword. RandomText and RandomMailPassword draw from the system's random
 * generator.
 */
#include "mail/pdf_encrypt.h"

#include "mail/private_files.h"

#include <QRandomGenerator>
#include <openssl/provider.h>
#include <podofo/podofo.h>

namespace ye::mail {

namespace {

// Revision 4 computes its keys with RC4, which OpenSSL 3 keeps in its legacy provider. The
// providers stay loaded for the life of the program.
class Providers {
public:
    Providers() {
        PoDoFo::PdfError::EnableLogging(false);
        PoDoFo::PdfError::EnableDebug(false);
        // Loading any provider explicitly in OpenSSL 3 stops the default provider from loading on
        // its own, so both providers are loaded here.
        legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
        default_ = OSSL_PROVIDER_load(nullptr, "default");
    }
    // Only providers that actually loaded are unloaded.
    ~Providers() {
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        if (default_) OSSL_PROVIDER_unload(default_);
    }
    bool Loaded() const { return legacy_ && default_; }

private:
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
};

bool LoadLegacyProvider(QString* error) {
    // The providers are built once, on the first call. A failed load is not retried, so every
    // later call reports the same failure.
    static const Providers providers;
    if (!providers.Loaded() && error)
        *error = QStringLiteral("The PDF cannot be protected: OpenSSL's legacy provider (RC4) is "
                                "not available.");
    return providers.Loaded();
}

QString RandomText(int length) {
    // The index bound is sizeof minus one, so the terminating NUL is never picked.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(
            static_cast<quint32>(sizeof(alphabet) - 1))]);
    return out;
}

}  // namespace

bool PodofoEncryptor::Encrypt(const QByteArray& pdf, const QString& userPassword,
                              const QString& ownerPassword, QByteArray* out, QString* error) {
    if (!LoadLegacyProvider(error)) return false;
    try {
        PoDoFo::PdfMemDocument doc;
        // A buffer that is not a readable PDF throws PdfError here, which the handler below turns
        // into *error.
        doc.LoadFromBuffer(pdf.constData(), static_cast<long>(pdf.size()));
        doc.SetEncrypted(userPassword.toStdString(), ownerPassword.toStdString(),
                         PoDoFo::PdfEncrypt::ePdfPermissions_Print |
                             PoDoFo::PdfEncrypt::ePdfPermissions_HighPrint,
                         PoDoFo::PdfEncrypt::ePdfEncryptAlgorithm_AESV2,
                         PoDoFo::PdfEncrypt::ePdfKeyLength_128);
        // The version is raised to 1.6 to match the AESV2 crypt filter chosen above.
        doc.SetPdfVersion(PoDoFo::ePdfVersion_1_6);
        PoDoFo::PdfRefCountedBuffer buffer;
        PoDoFo::PdfOutputDevice device(&buffer);
        doc.Write(&device);
        *out = QByteArray(buffer.GetBuffer(), static_cast<qsizetype>(device.GetLength()));
    } catch (const PoDoFo::PdfError& e) {
        if (error)
            *error = QStringLiteral("The PDF cannot be protected: ") +
                     QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
        return false;
    }
    return true;
}

PdfEncryptor& DefaultPdfEncryptor() {
    static PodofoEncryptor encryptor;
    return encryptor;
}

QString MailOwnerPassword(const QString& userPassword) {
    const QString setting = qEnvironmentVariable("YEAREND_PDF_OWNER_PASSWORD");
    // The environment setting is used only when it is non-empty and differs from the user
    // password; otherwise 16 random characters are drawn, again until they differ.
    if (!setting.isEmpty() && setting != userPassword) return setting;
    QString owner;
    do owner = RandomText(16);
    while (owner == userPassword);
    return owner;
}

bool EncryptMailPdf(PdfEncryptor& encryptor, const QByteArray& pdf, const QString& path,
                    const QString& password, QString* error) {
    QByteArray protectedPdf;
    // The owner password is made fresh for each call and is not kept by this function.
    if (!encryptor.Encrypt(pdf, password, MailOwnerPassword(password), &protectedPdf, error))
        return false;
    // The file is written only after encryption succeeded, so unprotected bytes never reach path.
    return WritePrivateFile(path, protectedPdf, error);
}

QString RandomMailPassword() {
    // bounded gives 0 to 99999999, and the result is padded to 8 digits, so 42 gives "00000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000u), 8, 10,
                                    QLatin1Char('0'));
}

}  // namespace ye::mail
