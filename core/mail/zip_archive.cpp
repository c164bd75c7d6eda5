/*
 * Writes a ZIP archive of in-memory entries with libzip, deflating each at level 9, then limits
 * the file to owner read and write. Entry names are checked before the file is opened. Every
 * failure goes through fail, which sets the message when error is given and removes whatever is at
 * path.
 */
#include "mail/zip_archive.h"

#include <QFile>
#include <zip.h>

namespace ye::mail {

bool LibzipWriter::Write(const QString& path, const std::vector<ZipEntry>& entries,
                         QString* error) {
    // error may be null; the file at path is removed either way.
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("The ZIP archive cannot be written: ") + why;
        QFile::remove(path);
        return false;
    };
    // Names are checked before opening, so a bad name still removes an existing file at path.
    for (const ZipEntry& e : entries)
        if (e.Name.isEmpty() || e.Name.contains(QLatin1Char('/')) ||
            e.Name.contains(QLatin1Char('\\')) || e.Name == QLatin1String("..") ||
            e.Name == QLatin1String("."))
            return fail(QStringLiteral("bad entry name \"%1\"").arg(e.Name));
    int code = 0;
    const QByteArray file = QFile::encodeName(path);
    // ZIP_TRUNCATE replaces the content of an archive that already exists.
    zip_t* archive = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return fail(why);
    }
    for (const ZipEntry& e : entries) {
        // libzip frees the buffer source itself once it is added; the data stay ours.
        zip_source_t* source = zip_source_buffer(archive, e.Data.constData(),
                                                 static_cast<zip_uint64_t>(e.Data.size()), 0);
        if (!source) {
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return fail(why);
        }
        const QByteArray name = e.Name.toUtf8();
        const zip_int64_t index =
            zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that was not added still belongs to the caller and is freed here.
            zip_source_free(source);
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return fail(why);
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) <
            0) {
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return fail(why);
        }
    }
    // zip_close performs the actual writing; on failure the archive stays open and is discarded.
    if (zip_close(archive) < 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return fail(why);
    }
    // The result of narrowing the permissions is not checked.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

ZipWriter& DefaultZipWriter() {
    static LibzipWriter writer;
    return writer;
}

}  // namespace ye::mail
