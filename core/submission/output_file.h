#pragma once
// Where the submission writers put their bytes. Writers go through this small interface so
// that a failing disk (or a test that fails the Nth write) ends a run without leaving a
// partial file that looks complete. Files on disk are written beside their final names and put
// in place together when the run commits them: a run killed before that leaves the previous
// run's files as they were.

#include "util/safe_files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace ye::submission {

class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Throws FileWriteError.
    virtual void Write(const std::string& bytes) = 0;
    // Flushes and closes; throws FileWriteError when the bytes could not all be stored.
    virtual void Close() = 0;
};

class OutputFiles {
public:
    virtual ~OutputFiles() = default;
    // From now on the files created are put in place together at Commit (a run's set).
    virtual void Begin() {}
    // Creates the file, replacing an existing one when it is closed, or at Commit after Begin.
    // Throws FileWriteError.
    virtual std::unique_ptr<OutputFile> Create(const QString& path) = 0;
    // Removes the file now (and a staged file of that name); true when it is gone afterwards
    // (also when it never existed).
    virtual bool Remove(const QString& path) = 0;
    // Drops a staged file of that name and removes the file of that name at Commit.
    virtual void RemoveAtCommit(const QString& path) { Remove(path); }
    // Puts every created file in place and does the removals asked for. Throws FileWriteError
    // (the files not yet in place are dropped).
    virtual void Commit() {}
    // Drops every created file not yet in place; the earlier files stay as they were.
    virtual void Discard() {}
};

// Files on disk, written beside their final names: each put in place when it is closed, or,
// after Begin, all together at Commit (a set not committed is dropped when the object goes).
// A final name that is a symbolic link is refused.
class DiskFiles : public OutputFiles {
public:
    DiskFiles();
    ~DiskFiles() override;
    void Begin() override { staging_ = true; }
    std::unique_ptr<OutputFile> Create(const QString& path) override;
    bool Remove(const QString& path) override;
    void RemoveAtCommit(const QString& path) override;
    void Commit() override;
    void Discard() override;

private:
    std::unique_ptr<StagedSet> staged_;
    QStringList removals_;
    bool staging_ = false;
};

// Files on disk whose failAt-th write (1-based, counted over every file it created) fails;
// 0 never fails. For tests of the clean-up after a failure.
class FailingDiskFiles : public DiskFiles {
public:
    explicit FailingDiskFiles(int failAt) : failAt_(failAt) {}
    std::unique_ptr<OutputFile> Create(const QString& path) override;
    int Writes() const { return writes_; }

private:
    friend class FailingFile;
    int failAt_;
    int writes_ = 0;
};

}  // namespace ye::submission
