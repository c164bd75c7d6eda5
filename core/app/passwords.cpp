#include "app/passwords.h"

#include <QByteArray>
#include <QRegularExpression>
#include <crypt.h>
#include <stdexcept>

namespace ye {

namespace {
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    // Constant time for equal lengths; a length difference is not a secret worth hiding
    // (hashes of one method have one length).
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

QString HashPassword(const QString& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting))
        throw std::runtime_error("cannot make a password salt");
    crypt_data data{};
    const QByteArray phrase = password.toUtf8();
    const char* hash = crypt_r(phrase.constData(), setting, &data);
    if (!hash || hash[0] == '*') throw std::runtime_error("cannot hash the password");
    return QString::fromLatin1(hash);
}

QString HashPasswordWithSaltBytes(const QString& password, const QByteArray& saltBytes) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (saltBytes.size() < 16 ||
        !crypt_gensalt_rn("$y$", 0, saltBytes.constData(), static_cast<int>(saltBytes.size()),
                          setting, sizeof setting))
        throw std::runtime_error("cannot make a password salt");
    crypt_data data{};
    const QByteArray phrase = password.toUtf8();
    const char* hash = crypt_r(phrase.constData(), setting, &data);
    if (!hash || hash[0] == '*') throw std::runtime_error("cannot hash the password");
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored) {
    // Every crypt scheme ("$y$", "$6$", "$5$", "$1$", "$2b$", ...) is checked as that scheme,
    // or refused when the system does not know it; it is never compared as a clear password.
    static const QRegularExpression scheme(QStringLiteral("^\\$[0-9A-Za-z]+\\$"));
    return scheme.match(stored).hasMatch();
}

bool PasswordMatches(const QString& stored, const QString& entered) {
    if (stored.isEmpty()) return false;
    if (!IsPasswordHash(stored)) return SameBytes(stored.toUtf8(), entered.toUtf8());
    crypt_data data{};
    const QByteArray setting = stored.toLatin1();
    const char* hash = crypt_r(entered.toUtf8().constData(), setting.constData(), &data);
    if (!hash || hash[0] == '*') return false;
    return SameBytes(QByteArray(hash), setting);
}

}  // namespace ye
