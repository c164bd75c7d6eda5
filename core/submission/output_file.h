#pragma once
// Where the submission writers put their bytes. Writers go through this small interface so
// that a failing disk (or a test that fails the Nth write) ends a run without leaving a
// partial file that looks complete.

#include <QByteArray>
#include <QString>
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
    // Creates the file, replacing an existing one. Throws FileWriteError.
    virtual std::unique_ptr<OutputFile> Create(const QString& path) = 0;
    // Removes the file; true when it is gone afterwards (also when it never existed).
    virtual bool Remove(const QString& path) = 0;
};

// Files on disk.
class DiskFiles : public OutputFiles {
public:
    std::unique_ptr<OutputFile> Create(const QString& path) override;
    bool Remove(const QString& path) override;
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
