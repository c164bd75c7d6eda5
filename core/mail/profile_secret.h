#pragma once
// The SMTP password of the mail profile is kept encrypted in EMAILPROFILE.PWD (AES-256-GCM,
// "ENC1:" and base64 of nonce, text and tag) with a key of the user's own: 32 random bytes in
// the file "mail-password.key" of the folder "yearend" in his configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), owner-only, made when a password is first saved. A value
// written in clear by an earlier version is read as it is and replaced by the protected form
// when the profile is saved.

#include <QString>
#include <optional>

namespace ye::mail {

// The key file's path.
QString MailKeyFile();
// Whether a stored value is in the protected form.
bool IsProtectedPassword(const QString& stored);
// The value to store for a password ("" for ""); makes the key when there is none. nullopt and
// *error when the key cannot be made or read.
std::optional<QString> ProtectPassword(const QString& password, QString* error);
// The password of a stored value (a clear value as it is); nullopt and *error when a protected
// value cannot be opened with this user's key (another machine or user, a lost key).
std::optional<QString> RevealPassword(const QString& stored, QString* error);

}  // namespace ye::mail
