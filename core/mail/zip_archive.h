#pragma once
// The ZIP archive of the zipped document mailing: entries deflated, written through libzip.

#include <QByteArray>
#include <QString>
#include <vector>

namespace ye::mail {

struct ZipEntry {
    QString Name;  // a plain file name (no folder part)
    QByteArray Data;
};

class ZipWriter {
public:
    virtual ~ZipWriter() = default;
    // Writes a new archive at path (replacing it). False and *error on failure; nothing is left
    // at path then.
    virtual bool Write(const QString& path, const std::vector<ZipEntry>& entries,
                       QString* error) = 0;
};

class LibzipWriter : public ZipWriter {
public:
    bool Write(const QString& path, const std::vector<ZipEntry>& entries, QString* error) override;
};
ZipWriter& DefaultZipWriter();

}  // namespace ye::mail
