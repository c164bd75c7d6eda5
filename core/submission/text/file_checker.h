#pragma once
// The file checker: the characters of one line of a submission file between two positions,
// and the length of that line. It only reads the file.

#include <QString>
#include <optional>
#include <stdexcept>

namespace ye::submission {

class FileCheckError : public std::runtime_error {
public:
    explicit FileCheckError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// A whole number typed into the checker; FileCheckError "'x' is not a valid integer value"
// otherwise.
int CheckerNumber(const QString& text);

struct FileCheck {
    QString Result;        // the characters at positions start..end of the line (both included)
    int RecordLength = 0;  // characters of the line read last
    bool LineFound = false;
};

// Reads the file line by line (CR LF ends a line; a lone LF does too) up to line (1-based).
// The result is limited to the positions the line has; a start below 1 counts as 1. When the
// file has fewer lines the result is empty and the length is that of its last line (0 for an
// empty file). Throws FileCheckError when the file cannot be opened.
FileCheck CheckSubmissionFile(const QString& path, int line, int start, int end);

// "Record Length : " + length
QString RecordLengthText(int length);

}  // namespace ye::submission
