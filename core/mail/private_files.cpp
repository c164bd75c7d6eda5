#include "mail/private_files.h"

#include "util/safe_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

namespace ye::mail {

bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    // Written beside path and renamed over it, never through a link planted at its name.
    QString why;
    const std::unique_ptr<StagedFile> file = StagedFile::Create(path, &why);
    if (!file || !file->Write(bytes.constData(), bytes.size(), &why) || !file->Commit(&why)) {
        if (error)
            *error = why == SymbolicLinkRefusal(path)
                         ? why
                         : QStringLiteral("The file cannot be written: ") + path;
        return false;
    }
    return true;
}

namespace {

const QLatin1String RunFolderPrefix("yearend-");

// Removes the run folders that runs of this machine killed before their end left in parent
// (they may hold every employee's unprotected documents).
void RemoveStaleRunFolders(const QString& parent) {
    static const QRegularExpression pattern(QStringLiteral("^yearend-(.+-[0-9]+)-[^-]+$"));
    const QDir dir(parent);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch() || !ProcessIsGone(m.captured(1))) continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || info.ownerId() != ::getuid()) continue;
        QDir(info.filePath()).removeRecursively();
    }
}

std::unique_ptr<QTemporaryDir> NewRunFolder(const QString& parent) {
    RemoveStaleRunFolders(parent);
    return std::make_unique<QTemporaryDir>(
        QDir(parent).filePath(RunFolderPrefix + ProcessTag() + QLatin1Char('-')));
}

}  // namespace

RunFolder::RunFolder(const QString& parent) {
    // A folder name of another system (C:\TEMP) is not a place on this one.
    if (QDir::isAbsolutePath(parent) && MakeFolder(parent, nullptr)) {
        dir_ = NewRunFolder(parent);
        if (dir_->isValid()) return;
    }
    dir_ = NewRunFolder(QDir::tempPath());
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
