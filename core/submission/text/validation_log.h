#pragma once
// The validation log of a submission run: every field a file would carry wrongly is logged
// as a message in ERRORLOG under the user's ID, the record is still written, and the run
// deletes its files at the end when the user has any message.

#include "data/connection.h"

#include <QStringList>

namespace ye::submission {

// Where a writer reports a failed check.
class MessageLog {
public:
    virtual ~MessageLog() = default;
    virtual void LogSubmissionError(const QString& message) = 0;
};

// Keeps the messages in memory (tests of the writers).
class MemoryLog : public MessageLog {
public:
    void LogSubmissionError(const QString& message) override { Messages << message; }
    QStringList Messages;
};

// The user's rows of ERRORLOG. Two users' rows never touch each other.
class ValidationLog : public MessageLog {
public:
    ValidationLog(Connection& c, QString userId);
    // Deletes the user's rows and lowers the error flag (start of a run). Throws DbError.
    void Clear();
    // Appends a row at once and raises the error flag. No de-duplication. Throws DbError.
    void LogSubmissionError(const QString& message) override;
    // True once this run logged a message.
    bool SubmissionErrorFlag() const { return flag_; }
    // The messages of this run in the order they were appended.
    const QStringList& Messages() const { return messages_; }

    // Whether the user has any row in ERRORLOG. Throws DbError.
    static bool HasRows(Connection& c, const QString& userId);
    // The user's rows. Throws DbError.
    static QStringList StoredMessages(Connection& c, const QString& userId);

private:
    Connection& c_;
    QString userId_;
    bool flag_ = false;
    QStringList messages_;
};

}  // namespace ye::submission
