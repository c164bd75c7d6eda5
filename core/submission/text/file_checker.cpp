/*
 * Reads one line of a submission file so the checker can show a slice of it and its length. Also
 * turns typed text into whole numbers for the checker.
 */
#include "submission/text/file_checker.h"

#include <QFile>

namespace ye::submission {

int CheckerNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) throw FileCheckError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

FileCheck CheckSubmissionFile(const QString& path, int line, int start, int end) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileCheckError(
            QStringLiteral("Cannot open file %1. %2").arg(path, file.errorString()));
    FileCheck check;
    QByteArray current;
    // Stops at the requested line or at the end of the file. LineFound holds only if the last line
    // read was that line, so a line number below 1 reads nothing.
    for (int number = 1; number <= line && !file.atEnd(); ++number) {
        current = file.readLine();
        if (current.endsWith('\n')) current.chop(1);
        if (current.endsWith('\r')) current.chop(1);
        check.LineFound = number == line;
    }
    check.RecordLength = static_cast<int>(current.size());
    if (check.LineFound) {
        const int from = std::max(start, 1);
        const int to = std::min(end, static_cast<int>(current.size()));
        // Positions are 1-based and inclusive: start 3 and end 5 take mid(2, 3).
        if (to >= from) check.Result = QString::fromLatin1(current.mid(from - 1, to - from + 1));
    }
    return check;
}

QString RecordLengthText(int length) {
    return QStringLiteral("Record Length : ") + QString::number(length);
}

}  // namespace ye::submission
