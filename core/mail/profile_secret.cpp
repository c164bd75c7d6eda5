/*
 * Protects the mail profile's SMTP password with AES-256-GCM under a per-user 32-byte key kept in
 * a file, and turns a stored value back into the password. ProtectPassword gets the key through
 * Key, creating it on first use, and stores the prefix followed by base64 of nonce, ciphertext and
 * tag. RevealPassword only reads an existing key, splits the decoded bytes in that same order and
 * relies on the GCM tag check to reject a value made under a different key. Values without the
 * prefix pass through RevealPassword unchanged.
 */
#include "mail/profile_secret.h"

#include "mail/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace ye::mail {

namespace {
// Marks the protected form: IsProtectedPassword tests for it, and RevealPassword strips it before
// decoding; any value not starting with it is treated as clear text.
const QString kPrefix = QStringLiteral("ENC1:");
// AES-256 needs a 32-byte key; with a 12-byte nonce and 16-byte tag, a decoded stored value is
// never shorter than 28 bytes.
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The user's key; made (owner-only, in an owner-only folder) when create is true and there is
// none.
std::optional<QByteArray> Key(bool create, QString* error) {
    const QString path = MailKeyFile();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Reads one byte more than a key so that a longer file shows up as 33 bytes and is refused
        // like a short one; only exactly 32 bytes are accepted.
        const QByteArray key = f.read(kKeyBytes + 1);
        if (key.size() == kKeyBytes) return key;
        *error = QStringLiteral("The mail password key %1 is damaged.").arg(path);
        return std::nullopt;
    }
    // Any failure to open the file comes here; with create false nothing is made.
    if (!create) {
        *error = QStringLiteral("The mail password key %1 is missing.").arg(path);
        return std::nullopt;
    }
    // The folder is created and limited to owner read, write and search before the key is written
    // into it.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner)) {
        *error = QStringLiteral("The folder of the mail password key cannot be made: ") + folder;
        return std::nullopt;
    }
    QByteArray key(kKeyBytes, '\0');
    // RAND_bytes returns 1 only on success.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1) {
        *error = QStringLiteral("No random bytes for the mail password key.");
        return std::nullopt;
    }
    if (!WritePrivateFile(path, key, error)) return std::nullopt;
    return key;
}
}  // namespace

QString MailKeyFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/yearend/mail-password.key");
}

bool IsProtectedPassword(const QString& stored) {
    return stored.startsWith(kPrefix);
}

std::optional<QString> ProtectPassword(const QString& password, QString* error) {
    // An empty password is stored as an empty string, and no key is read or created for it.
    if (password.isEmpty()) return QString();
    const auto key = Key(true, error);
    if (!key) return std::nullopt;
    const QByteArray clear = password.toUtf8();
    QByteArray nonce(kNonceBytes, '\0');
    // GCM adds no padding, so the ciphertext has exactly the cleartext's length.
    QByteArray out(clear.size(), '\0');
    QByteArray tag(kTagBytes, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // n receives the bytes written by EVP_EncryptUpdate, so EVP_EncryptFinal_ex appends at out +
    // n.
    int n = 0;
    // The && chain stops at the first step that fails; ctx is freed by its unique_ptr on every
    // path.
    const bool ok =
        ctx && RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key->constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(clear.constData()),
                          static_cast<int>(clear.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) == 1;
    if (!ok) {
        *error = QStringLiteral("The mail password cannot be encrypted.");
        return std::nullopt;
    }
    // Example: a 5-byte password gives 12 + 5 + 16 = 33 bytes, which base64 turns into 44
    // characters after the prefix.
    return kPrefix + QString::fromLatin1((nonce + out + tag).toBase64());
}

std::optional<QString> RevealPassword(const QString& stored, QString* error) {
    // A value without the prefix is returned as it is, without touching the key.
    if (!IsProtectedPassword(stored)) return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // create is false, so reading never makes a new key.
    const auto key = Key(false, error);
    if (!key) {
        *error += QStringLiteral(" Enter the SMTP password again in the mail profile.");
        return std::nullopt;
    }
    // Fewer than 28 decoded bytes cannot hold both a nonce and a tag.
    if (raw.size() < kNonceBytes + kTagBytes) {
        *error = QStringLiteral("The stored mail password is damaged.");
        return std::nullopt;
    }
    const QByteArray nonce = raw.left(kNonceBytes);
    // Not const, because EVP_CIPHER_CTX_ctrl takes a non-const pointer.
    QByteArray tag = raw.right(kTagBytes);
    const QByteArray text = raw.mid(kNonceBytes, raw.size() - kNonceBytes - kTagBytes);
    QByteArray out(text.size(), '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    // The tag must be set before EVP_DecryptFinal_ex, which checks it; a different key or altered
    // bytes make that call fail and lead to the message below.
    const bool ok =
        ctx &&
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key->constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(text.constData()),
                          static_cast<int>(text.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &n) == 1;
    if (!ok) {
        *error = QStringLiteral("The SMTP password of the mail profile was saved with another "
                                "key (another machine or user): enter it again in the mail "
                                "profile.");
        return std::nullopt;
    }
    return QString::fromUtf8(out);
}

}  // namespace ye::mail
