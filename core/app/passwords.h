#pragma once
// Passwords are kept as salted slow hashes (yescrypt, "$y$..."). A value stored in clear by
// an older payroll database is still accepted and is replaced by its hash at the first
// successful login.

#include <QByteArray>
#include <QString>

namespace ye {

// A new yescrypt hash of password with a fresh random salt. Throws std::runtime_error when
// the system cannot hash.
QString HashPassword(const QString& password);
// As HashPassword, with the salt made from the given bytes (16 or more) instead of fresh
// random ones: for generated data that must come out the same from one seed.
QString HashPasswordWithSaltBytes(const QString& password, const QByteArray& saltBytes);
// True when stored is a hash made by HashPassword (or another crypt(3) hash).
bool IsPasswordHash(const QString& stored);
// Whether entered matches stored (a hash, or a clear value of an older database), compared
// in constant time. An empty stored value never matches.
bool PasswordMatches(const QString& stored, const QString& entered);

}  // namespace ye
