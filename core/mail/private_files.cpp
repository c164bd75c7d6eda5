#include "mail/private_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace ye::mail {

bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = QStringLiteral("The file cannot be written: ") + path;
        file.cancelWriting();
        return false;
    }
    return true;
}

RunFolder::RunFolder(const QString& parent) {
    // A folder name of another system (C:\TEMP) is not a place on this one.
    if (QDir::isAbsolutePath(parent) && QDir().mkpath(parent)) {
        dir_ = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("yearend-")));
        if (dir_->isValid()) return;
    }
    dir_ = std::make_unique<QTemporaryDir>();
}

RunFolder::~RunFolder() {
    DeleteFiles();
    // QTemporaryDir removes the folder and anything left in it.
}

bool RunFolder::IsValid() const {
    return dir_ && dir_->isValid();
}

QString RunFolder::Path() const {
    return dir_->path();
}

QString RunFolder::File(const QString& name) const {
    return dir_->filePath(name);
}

QStringList RunFolder::DeleteFiles() {
    QStringList failed;
    for (const QString& f : files_)
        if (QFile::exists(f) && !QFile::remove(f)) failed << f;
    files_.clear();
    return failed;
}

}  // namespace ye::mail
