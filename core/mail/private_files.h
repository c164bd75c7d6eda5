#pragma once
// Files of one mailing run: a private folder (owner only) made for the run inside the working
// folder and removed with everything in it when the run ends, whichever way it ends; files
// written there are owner-only too.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace ye::mail {

// Writes bytes to path (owner read and write only), replacing the file only when all was
// written. False and *error otherwise; nothing is left at path then.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error);

class RunFolder {
public:
    // A new private folder inside parent (created when missing); inside the system's temporary
    // folder when parent is empty or cannot be used.
    explicit RunFolder(const QString& parent);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool IsValid() const;
    QString Path() const;  // without a trailing separator
    QString File(const QString& name) const;
    // The files written during the run, in order (the run file record).
    QStringList& Files() { return files_; }
    // Deletes the recorded files; returns those that could not be deleted. The folder itself
    // goes when the object goes.
    QStringList DeleteFiles();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList files_;
};

}  // namespace ye::mail
