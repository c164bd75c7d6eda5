#include "submission/output_file.h"

#include <QFile>
#include <QFileInfo>

namespace ye::submission {

namespace {

class DiskFile : public OutputFile {
public:
    explicit DiskFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileWriteError(
                QStringLiteral("Cannot create file %1: %2").arg(path, file_.errorString()));
    }
    void Write(const std::string& bytes) override {
        const auto size = static_cast<qint64>(bytes.size());
        if (file_.write(bytes.data(), size) != size)
            throw FileWriteError(QStringLiteral("Cannot write file %1: %2")
                                     .arg(file_.fileName(), file_.errorString()));
    }
    void Close() override {
        if (!file_.isOpen()) return;
        const bool flushed = file_.flush();
        const QString error = file_.errorString();
        file_.close();
        if (!flushed || file_.error() != QFileDevice::NoError)
            throw FileWriteError(
                QStringLiteral("Cannot write file %1: %2").arg(file_.fileName(), error));
    }

private:
    QFile file_;
};

}  // namespace

class FailingFile : public OutputFile {
public:
    FailingFile(std::unique_ptr<OutputFile> inner, FailingDiskFiles& owner, QString path)
        : inner_(std::move(inner)), owner_(owner), path_(std::move(path)) {}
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

std::unique_ptr<OutputFile> DiskFiles::Create(const QString& path) {
    return std::make_unique<DiskFile>(path);
}

bool DiskFiles::Remove(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    return QFile::remove(path);
}

std::unique_ptr<OutputFile> FailingDiskFiles::Create(const QString& path) {
    return std::make_unique<FailingFile>(DiskFiles::Create(path), *this, path);
}

}  // namespace ye::submission
