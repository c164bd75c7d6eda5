#pragma once
// A small reader of Windows-style settings files ("VORAN.ini"): [SECTION] lines and
// KEY=VALUE lines, section and key names compared without regard to case, values taken as
// written (backslashes are not escapes). A missing or unreadable file reads as empty.

#include <QHash>
#include <QString>

namespace ye {

class IniFile {
public:
    static IniFile Load(const QString& path);
    static IniFile FromText(const QString& text);
    // "" when the section or key is missing.
    QString Value(const QString& section, const QString& key) const;
    bool Loaded() const { return loaded_; }

private:
    QHash<QString, QString> values_;  // "SECTION\nKEY" upper case -> value
    bool loaded_ = false;
};

}  // namespace ye
