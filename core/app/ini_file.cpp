/*
 * Parses settings text into one flat map whose keys are the upper-case section and key joined by a
 * newline. Load reads a file in the local 8-bit encoding and passes the text to FromText, and
 * Value upper-cases its arguments to build the same key.
 */
#include "app/ini_file.h"

#include <QFile>

namespace ye {

IniFile IniFile::Load(const QString& path) {
    QFile f(path);
    // A file that cannot be opened returns a default IniFile, whose Loaded() is false.
    if (!f.open(QIODevice::ReadOnly)) return {};
    IniFile ini = FromText(QString::fromLocal8Bit(f.readAll()));
    ini.loaded_ = true;
    return ini;
}

IniFile IniFile::FromText(const QString& text) {
    IniFile ini;
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Keys that appear before any section header are stored under the empty section name.
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' are skipped, and so are lines with an empty key such as "=x".
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toUpper();
        // The first value for a section and key wins: "A=1" followed by "a=2" in the same section
        // keeps 1.
        if (!ini.values_.contains(section + QLatin1Char('\n') + key))
            ini.values_.insert(section + QLatin1Char('\n') + key, line.mid(eq + 1).trimmed());
    }
    // Parsed text always counts as loaded, even when it is empty.
    ini.loaded_ = true;
    return ini;
}

QString IniFile::Value(const QString& section, const QString& key) const {
    return values_.value(section.toUpper() + QLatin1Char('\n') + key.toUpper());
}

}  // namespace ye
