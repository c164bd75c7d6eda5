/*
 * Adapts util/safe_files staging to the OutputFile interface. DiskFiles hands out DiskFile objects
 * that put their file in place on Close, or, after Begin, leave it in a StagedSet until Commit;
 * removals asked for meanwhile wait in a list and run only after the set is in place.
 * FailingDiskFiles wraps each file so that one write, counted over all its files, throws as a full
 * disk would.
 */
#include "submission/output_file.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace ye::submission {

namespace {

class DiskFile : public OutputFile {
public:
    DiskFile(std::shared_ptr<StagedFile> file, bool placeOnClose)
        : file_(std::move(file)), placeOnClose_(placeOnClose) {}
    void Write(const std::string& bytes) override {
        QString error;
        if (!file_->Write(bytes.data(), static_cast<qint64>(bytes.size()), &error))
            throw FileWriteError(error);
    }
    // Outside a set the file is put in place at once (Commit). Inside one, Finish only completes
    // it, and the set's Commit places it later.
    void Close() override {
        QString error;
        if (!(placeOnClose_ ? file_->Commit(&error) : file_->Finish(&error)))
            throw FileWriteError(error);
    }

private:
    std::shared_ptr<StagedFile> file_;
    bool placeOnClose_;
};

}  // namespace

class FailingFile : public OutputFile {
public:
    FailingFile(std::unique_ptr<OutputFile> inner, FailingDiskFiles& owner, QString path)
        : inner_(std::move(inner)), owner_(owner), path_(std::move(path)) {}
    // The counter lives in the owner, so the failing write may be the first one of a later file.
    // The throw comes before the inner write, so those bytes never reach the file.
    void Write(const std::string& bytes) override {
        ++owner_.writes_;
        if (owner_.failAt_ != 0 && owner_.writes_ == owner_.failAt_)
            throw FileWriteError(
                QStringLiteral("Cannot write file %1: No space left on device").arg(path_));
        inner_->Write(bytes);
    }
    void Close() override { inner_->Close(); }

private:
    std::unique_ptr<OutputFile> inner_;
    FailingDiskFiles& owner_;
    QString path_;
};

DiskFiles::DiskFiles() : staged_(std::make_unique<StagedSet>()) {}

DiskFiles::~DiskFiles() = default;

std::unique_ptr<OutputFile> DiskFiles::Create(const QString& path) {
    // Creating a name cancels a pending removal of it; otherwise Commit would place the new file
    // and then delete it.
    removals_.removeAll(path);
    QString error;
    std::shared_ptr<StagedFile> file;
    if (staging_)
        file = staged_->Add(path, &error);
    else
        file = StagedFile::Create(path, &error);
    if (!file) throw FileWriteError(error);
    return std::make_unique<DiskFile>(std::move(file), !staging_);
}

bool DiskFiles::Remove(const QString& path) {
    staged_->Drop(path);
    removals_.removeAll(path);
    // A link is removed as a link; its target is left alone.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
    return QFile::remove(path);
}

void DiskFiles::RemoveAtCommit(const QString& path) {
    if (!staging_) {
        Remove(path);
        return;
    }
    staged_->Drop(path);
    // Queued once, however often it is asked for.
    if (!removals_.contains(path)) removals_ << path;
}

void DiskFiles::Commit() {
    QString error;
    if (!staged_->Commit(&error)) {
        removals_.clear();
        throw FileWriteError(error);
    }
    // Staging ends before the removals, so a later Create puts its file in place on Close. The
    // first removal that fails throws, and the names after it stay.
    const QStringList removals = std::exchange(removals_, {});
    staging_ = false;
    for (const QString& path : removals)
        if (!Remove(path)) throw FileWriteError(QStringLiteral("Cannot delete file ") + path);
}

void DiskFiles::Discard() {
    staged_->Discard();
    removals_.clear();
    staging_ = false;
}

std::unique_ptr<OutputFile> FailingDiskFiles::Create(const QString& path) {
    return std::make_unique<FailingFile>(DiskFiles::Create(path), *this, path);
}

}  // namespace ye::submission
