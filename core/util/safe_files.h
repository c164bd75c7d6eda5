#pragma once
// How the program puts files on disk: whole or not at all, never through a symbolic link, and
// readable by their owner only.
//
// A run writes each output to a temporary file beside its final name (created new, never
// through a link), flushes it to disk and puts it in place only when the run's whole set is
// complete; a run killed before that leaves the previous files as they were. A temporary file
// is named ".<final name>~yearend-<host>-<pid>-<random>": the next run into the folder removes
// those of processes of this machine that are gone.
//
// Files are created 0600 and folders 0700 whatever the umask, unless the folder they go into
// is shared on purpose: a folder with the set-group-ID bit (chmod 2770, owned by the clerks'
// group) gets files 0660 and folders 2770.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ye {

// The mode for a new file in folder: 0600, or 0660 in a folder shared on purpose.
int NewFileMode(const QString& folder);
// Creates folder and the missing folders above it, each new one owner-only (or shared as its
// parent). False with *error when it cannot.
bool MakeFolder(const QString& folder, QString* error);
// Creates an empty file with NewFileMode when it does not exist yet (also not as a link).
bool CreatePrivateFile(const QString& path, QString* error);

// "<host>-<pid>" of this process, as temporary names carry it.
QString ProcessTag();
// True when tag names a process of this machine that is gone.
bool ProcessIsGone(const QString& tag);

// Removes the temporary files of dead processes of this machine from folder; returns how many.
int RemoveStaleTemporaryFiles(const QString& folder);
// True when name is one of our temporary file names.
bool IsTemporaryFileName(const QString& name);

// One output written beside its final name.
class StagedFile {
public:
    // Creates the temporary file; refuses a final name that is a symbolic link. Stale
    // temporary files of the folder are removed first.
    static std::unique_ptr<StagedFile> Create(const QString& finalPath, QString* error);
    ~StagedFile();  // removes the temporary file unless it was put in place
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    QString FinalPath() const { return final_; }
    QString TemporaryPath() const { return temp_; }
    int Descriptor() const { return fd_; }
    bool Write(const char* data, qint64 size, QString* error);
    // Flushes the bytes to disk and closes the file (nothing to do once discarded).
    bool Finish(QString* error);
    // Finishes when not yet done and renames the file over its final name.
    bool Commit(QString* error);
    // Removes the temporary file.
    void Discard();

private:
    StagedFile() = default;
    QString final_, temp_;
    int fd_ = -1;
    bool placed_ = false;
    bool discarded_ = false;
};

// The files of one run, put in place together.
class StagedSet {
public:
    // A second file of the same name in one run replaces the first.
    std::shared_ptr<StagedFile> Add(const QString& finalPath, QString* error);
    // Discards the file of that name, if any, so that it is not put in place.
    void Drop(const QString& finalPath);
    // Every file finished and renamed; on a failure the ones not yet placed are discarded.
    bool Commit(QString* error);
    void Discard();
    bool Empty() const { return files_.empty(); }

private:
    std::vector<std::shared_ptr<StagedFile>> files_;
};

// The text of a refused symbolic link.
QString SymbolicLinkRefusal(const QString& path);

}  // namespace ye
