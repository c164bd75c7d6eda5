/*
 * Puts outputs on disk whole or not at all. StagedFile::Create opens a new temporary file beside
 * the final name, Write fills it, Finish flushes it to disk and closes it, and Commit checks that
 * it is still the same file, renames it over the final name and syncs the folder. StagedSet
 * collects the files of one run and finishes every one of them before renaming any. The free
 * functions choose modes from the set-group-ID bit of the target folder, create folders and empty
 * files with those modes, and remove temporary files left by gone processes of this host, found by
 * the name pattern and the host and process ID it carries.
 */
#include "util/safe_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ye {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A folder counts as shared when it is a directory with the set-group-ID bit; a failed stat means
// not shared.
bool SharedOnPurpose(const QString& folder) {
    struct stat st {};
    return ::stat(Native(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           (st.st_mode & S_ISGID) != 0;
}

QString HostName() {
    QString host = QSysInfo::machineHostName();
    // Every character other than a letter, digit or dot becomes an underscore, so a host name
    // never holds a dash; this lets ProcessIsGone split a tag at its last dash.
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

const QRegularExpression& TemporaryPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+~yearend-(.+)-([0-9]+)-[A-Za-z0-9]{8}$"));
    return pattern;
}

QString RandomTag() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 8; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
    return tag;
}

bool IsSymbolicLink(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// An fsync on the directory makes a rename in it durable; a folder that cannot be opened is
// skipped without a report.
void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString SymbolicLinkRefusal(const QString& path) {
    return QStringLiteral("The file %1 is a symbolic link; it is not written through. Remove the "
                          "link or choose another name.")
        .arg(path);
}

int NewFileMode(const QString& folder) {
    return SharedOnPurpose(folder) ? 0660 : 0600;
}

bool MakeFolder(const QString& folder, QString* error) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).absolutePath();
    // The recursion creates the ancestors from the top down and stops at the root, whose parent
    // path equals the path itself.
    if (parent != path && !MakeFolder(parent, error)) return false;
    const bool shared = SharedOnPurpose(parent);
    // EEXIST is accepted, so a folder created at the same moment by another process is not an
    // error; its mode is still set below.
    if (::mkdir(Native(path).constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error =
                QStringLiteral("The folder %1 cannot be created: %2").arg(path, SystemError(errno));
        return false;
    }
    // The mode is set explicitly: the umask never widens or narrows it.
    ::chmod(Native(path).constData(), shared ? 02770 : 0700);
    return true;
}

bool CreatePrivateFile(const QString& path, QString* error) {
    const int fd = ::open(Native(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // With O_CREAT and O_EXCL the open fails with EEXIST for an existing file and for a
        // symbolic link alike, so an existing regular file is accepted untouched and only a link
        // is refused.
        if (errno == EEXIST && !IsSymbolicLink(path)) return true;
        if (error)
            *error =
                IsSymbolicLink(path)
                    ? SymbolicLinkRefusal(path)
                    : QStringLiteral("Cannot create file %1: %2").arg(path, SystemError(errno));
        return false;
    }
    ::fchmod(fd, static_cast<mode_t>(NewFileMode(QFileInfo(path).absolutePath())));
    ::close(fd);
    return true;
}

bool IsTemporaryFileName(const QString& name) {
    return TemporaryPattern().match(name).hasMatch();
}

QString ProcessTag() {
    return HostName() + QLatin1Char('-') + QString::number(::getpid());
}

bool ProcessIsGone(const QString& tag) {
    const auto dash = tag.lastIndexOf(QLatin1Char('-'));
    // A tag of another host, or one without a dash before its last part, is never treated as gone.
    if (dash <= 0 || tag.left(dash) != HostName()) return false;  // another machine's
    bool ok = false;
    const auto pid = static_cast<pid_t>(tag.mid(dash + 1).toLongLong(&ok));
    // This process's own tag is never gone; kill with signal 0 only probes whether the process
    // exists.
    if (!ok || pid <= 0 || pid == ::getpid()) return false;
    // Still running, or running as another user (EPERM): not gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

int RemoveStaleTemporaryFiles(const QString& folder) {
    int removed = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = TemporaryPattern().match(name);
        // The tag is rebuilt as "<host>-<pid>" from the two captures, e.g. "box1-4242".
        if (!m.hasMatch() || !ProcessIsGone(m.captured(1) + QLatin1Char('-') + m.captured(2)))
            continue;
        if (QFile::remove(QDir(folder).filePath(name))) ++removed;
    }
    return removed;
}

std::unique_ptr<StagedFile> StagedFile::Create(const QString& finalPath, QString* error) {
    const QFileInfo info(finalPath);
    const QString folder = info.absolutePath();
    if (IsSymbolicLink(finalPath)) {
        *error = SymbolicLinkRefusal(finalPath);
        return nullptr;
    }
    // Leftovers of killed runs are cleared before a new name is chosen, so they do not pile up in
    // the folder.
    RemoveStaleTemporaryFiles(folder);
    std::unique_ptr<StagedFile> f(new StagedFile);
    f->final_ = finalPath;
    const int mode = NewFileMode(folder);
    // At most 10 names are tried; only a name clash (EEXIST) earns a retry with a new random tag,
    // and any other error stops the loop at once.
    for (int attempt = 0; attempt < 10 && f->fd_ < 0; ++attempt) {
        f->temp_ = QDir(folder).filePath(
            QStringLiteral(".%1~yearend-%2-%3").arg(info.fileName(), ProcessTag(), RandomTag()));
        f->fd_ =
            ::open(Native(f->temp_).constData(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (f->fd_ < 0 && errno != EEXIST) break;
    }
    if (f->fd_ < 0) {
        *error = QStringLiteral("Cannot create file %1: %2").arg(finalPath, SystemError(errno));
        // Clearing the name keeps the destructor's Discard from unlinking a file this object never
        // created.
        f->temp_.clear();
        return nullptr;
    }
    ::fchmod(f->fd_, static_cast<mode_t>(mode));
    return f;
}

StagedFile::~StagedFile() {
    if (!placed_) Discard();
}

bool StagedFile::Write(const char* data, qint64 size, QString* error) {
    if (fd_ < 0) {
        *error = QStringLiteral("Cannot write file %1: it is closed").arg(final_);
        return false;
    }
    while (size > 0) {
        // A write may store fewer bytes than asked; the loop moves past what was written and
        // repeats an interrupted call.
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = QStringLiteral("Cannot write file %1: %2").arg(final_, SystemError(errno));
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool StagedFile::Finish(QString* error) {
    if (discarded_ || placed_) return true;
    // A closed descriptor with a temporary name means an earlier Finish succeeded; with no name
    // there is nothing to place, and false comes back without setting an error text.
    if (fd_ < 0) return !temp_.isEmpty();
    const bool synced = ::fsync(fd_) == 0;
    // errno is saved before close, which may overwrite it, so a failed fsync reports its own
    // cause.
    const int code = errno;
    const bool closed = ::close(fd_) == 0;
    // The descriptor is given up whether or not fsync and close worked, so a second Finish does
    // not close it again.
    fd_ = -1;
    if (!synced || !closed) {
        *error = QStringLiteral("Cannot write file %1: %2")
                     .arg(final_, SystemError(synced ? errno : code));
        return false;
    }
    return true;
}

bool StagedFile::Commit(QString* error) {
    if (placed_) return true;
    if (discarded_ || temp_.isEmpty()) {
        *error = QStringLiteral("Cannot write file %1").arg(final_);
        return false;
    }
    if (fd_ >= 0) {
        // The file of the descriptor must still be the one of the temporary name (a library
        // that writes by name opened it again).
        struct stat own {
        }, named{};
        // Inode and device of the open descriptor are compared with those of the name itself,
        // without following a link.
        if (::fstat(fd_, &own) != 0 || ::lstat(Native(temp_).constData(), &named) != 0 ||
            own.st_ino != named.st_ino || own.st_dev != named.st_dev) {
            *error = QStringLiteral("Cannot write file %1: its temporary file %2 was replaced")
                         .arg(final_, temp_);
            return false;
        }
    }
    if (!Finish(error)) return false;
    // A link planted meanwhile is refused too (the rename would only replace the link).
    if (IsSymbolicLink(final_)) {
        *error = SymbolicLinkRefusal(final_);
        return false;
    }
    // rename replaces the final name in one step, so readers see either the old file or the whole
    // new one; both names are in the same folder.
    if (::rename(Native(temp_).constData(), Native(final_).constData()) != 0) {
        *error = QStringLiteral("Cannot write file %1: %2").arg(final_, SystemError(errno));
        return false;
    }
    placed_ = true;
    // Syncing the folder keeps the new directory entry after a crash.
    SyncFolder(QFileInfo(final_).absolutePath());
    return true;
}

void StagedFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty() && !placed_) ::unlink(Native(temp_).constData());
    temp_.clear();
    // A file already put in place is not marked discarded, so a later Finish or Commit on it still
    // returns true.
    discarded_ = !placed_;
}

std::shared_ptr<StagedFile> StagedSet::Add(const QString& finalPath, QString* error) {
    // Dropping first is what makes a second Add of the same name replace the first.
    Drop(finalPath);
    std::shared_ptr<StagedFile> f = StagedFile::Create(finalPath, error);
    if (f) files_.push_back(f);
    return f;
}

void StagedSet::Drop(const QString& finalPath) {
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if ((*it)->FinalPath() == finalPath) {
            (*it)->Discard();
            // Add keeps at most one file per name, so stopping at the first match is enough.
            files_.erase(it);
            return;
        }
}

bool StagedSet::Commit(QString* error) {
    // Every file is on disk before the first one takes its final name.
    for (const auto& f : files_)
        if (!f->Finish(error)) {
            // A failure here comes before any rename, so the whole set is dropped and the previous
            // files stay as they were.
            Discard();
            return false;
        }
    for (const auto& f : files_)
        if (!f->Commit(error)) {
            // Files renamed in earlier iterations stay in place, because Discard leaves a placed
            // file on disk; only the rest are removed.
            Discard();
            return false;
        }
    // The set lets go of its files after success; they were placed, so their destructors remove
    // nothing.
    files_.clear();
    return true;
}

void StagedSet::Discard() {
    for (const auto& f : files_) f->Discard();
    files_.clear();
}

}  // namespace ye
