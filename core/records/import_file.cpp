/*
 * Reads import files row by row and checks their field texts. A comma-separated file is fed to
 * libcsv a line at a time and decoded as UTF-8 or Windows-1252. An .xlsx workbook is opened with
 * libzip, and its first sheet is streamed through QXmlStreamReader with shared texts resolved.
 * Both readers drop the first (heading) row and blank rows, and hand each other row, with the line
 * or row number it began on, to onRow until it returns false; they return an empty text when done
 * or a message. The listing helpers build capped message lists, and the Field* functions turn a
 * field's text into an amount, a number or a date, setting *fault and returning nullopt when
 * refused.
 */
#include "records/import_file.h"

#include "records/record_employees.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <csv.h>
#include <zip.h>

#include <exception>
#include <memory>

namespace ye::records {

namespace {

// Both readers pull data in pieces of this size: the CSV reader from the file, the workbook reader
// from each zip entry.
constexpr qint64 ChunkSize = 64 * 1024;

// Windows-1252 in 0x80 to 0x9F; the five codes it leaves open keep their value.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one character, so the text has as many characters as there are bytes;
// only bytes 0x80 to 0x9F go through the table, the others keep their code as the character value.
QString FromWindows1252(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b)));
    }
    return out;
}

// A row counts as empty when every field is empty or blanks only; a row with no fields counts as
// empty too.
bool AllEmpty(const QStringList& fields) {
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty()) return false;
    return true;
}

// ---- comma-separated text, through libcsv

struct CsvState {
    ImportEncoding Encoding = ImportEncoding::Utf8;
    // Points at ReadCsv's onRow argument, which lives for the whole parse.
    const std::function<bool(const ImportRow&)>* OnRow = nullptr;
    // The fields of the record being parsed, appended by CsvField and emptied at each record end.
    std::vector<QByteArray> Fields;
    int Line = 1;       // line being fed
    int StartLine = 1;  // line the current record began on
    // The first record is the heading: it is converted, then dropped, and never reaches onRow.
    bool HeadingSeen = false;
    bool Stopped = false;
    std::exception_ptr Failure;  // thrown by onRow: carried over the parser, thrown after
};

// libcsv calls this once per field; a null pointer gives an empty field, and the length is taken
// as given.
void CsvField(void* text, size_t length, void* data) {
    auto* st = static_cast<CsvState*>(data);
    st->Fields.emplace_back(text ? static_cast<const char*>(text) : "",
                            static_cast<qsizetype>(length));
}

// libcsv calls this at the end of each record; its first argument is not used.
void CsvRecordEnd(int, void* data) {
    auto* st = static_cast<CsvState*>(data);
    ImportRow row;
    row.Line = st->StartLine;
    for (const QByteArray& f : st->Fields) {
        if (st->Encoding == ImportEncoding::Windows1252) {
            row.Fields << FromWindows1252(f);
            continue;
        }
        // Only the first undecodable field is kept, as a 1-based number: with two fields already
        // converted, a bad third field gives 3. Windows-1252 accepts every byte, so there it stays
        // 0.
        if (row.BadTextField == 0 && !QByteArrayView(f).isValidUtf8())
            row.BadTextField = static_cast<int>(row.Fields.size()) + 1;
        // The field is added even when undecodable, so field numbers stay in step with the layout.
        row.Fields << QString::fromUtf8(f);
    }
    st->Fields.clear();
    if (!st->HeadingSeen) {
        st->HeadingSeen = true;
        return;
    }
    // A row with undecodable text is passed on even when it looks blank; after a stop, every later
    // record is dropped.
    if (st->Stopped || (row.BadTextField == 0 && AllEmpty(row.Fields))) return;
    // onRow runs inside libcsv's C callback, so an exception must not pass through it; it is held
    // in Failure and the parse stops instead.
    try {
        if (!(*st->OnRow)(row)) st->Stopped = true;
    } catch (...) {
        st->Failure = std::current_exception();
        st->Stopped = true;
    }
}

// Returns an empty text when the file was read to its end or onRow asked to stop, otherwise a
// message naming the file or a line; an exception from onRow reaches the caller after the parser
// is freed.
QString ReadCsv(const QString& path, ImportEncoding encoding,
                const std::function<bool(const ImportRow&)>& onRow) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + file.errorString();
    csv_parser parser;
    // CSV_STRICT makes a stray quote a parse fault rather than text; CSV_STRICT_FINI makes
    // csv_fini refuse a quoted field left open at the end.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return QStringLiteral("Unable to read ") + path + QStringLiteral(": out of memory");
    // Frees the parser on every return and on each rethrow below.
    const std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
    CsvState st;
    st.Encoding = encoding;
    st.OnRow = &onRow;
    // The message names the line the failing record began on, which for a multi-line quoted field
    // is not the line where the fault was found.
    const auto parseFault = [&] {
        return QStringLiteral("line %1: ").arg(st.StartLine) +
               QStringLiteral("a quote in a field that is not quoted, or text after the closing "
                              "quote of a field (a quote inside a quoted field is written twice)");
    };
    bool first = true;
    while (!st.Stopped) {
        QByteArray chunk = file.read(ChunkSize);
        if (file.error() != QFileDevice::NoError)
            return QStringLiteral("Unable to read ") + path + QStringLiteral(": ") +
                   file.errorString();
        if (chunk.isEmpty()) break;
        // A UTF-8 byte order mark is removed, and only at the very start of the first piece, so it
        // cannot become part of the first heading field.
        if (first && chunk.startsWith("\xEF\xBB\xBF")) chunk.remove(0, 3);
        first = false;
        // Fed a line at a time, so that a record's first line is known.
        qsizetype from = 0;
        // Each line, its '\n' included, is parsed on its own; a piece's last part without '\n' is
        // parsed as it is without counting a line, and the line goes on in the next piece.
        while (from < chunk.size() && !st.Stopped) {
            const qsizetype nl = chunk.indexOf('\n', from);
            const qsizetype end = nl < 0 ? chunk.size() : nl + 1;
            // Inside a record the parser state is not 0, so a quoted field over three lines keeps
            // StartLine at its first line.
            if (parser.pstate == 0) st.StartLine = st.Line;  // no record begun
            const auto length = static_cast<size_t>(end - from);
            // csv_parse returns how many bytes it took; fewer than given means a strict-mode
            // fault, unless a held failure from onRow stopped it, which is rethrown first.
            if (csv_parse(&parser, chunk.constData() + from, length, CsvField, CsvRecordEnd, &st) !=
                length) {
                if (st.Failure) std::rethrow_exception(st.Failure);
                return parseFault();
            }
            if (nl >= 0) ++st.Line;
            from = end;
        }
    }
    if (st.Failure) std::rethrow_exception(st.Failure);
    // csv_fini ends a last record that has no final newline and reports a quoted field left open;
    // it is skipped after a stop, so nothing more reaches onRow.
    if (!st.Stopped && csv_fini(&parser, CsvField, CsvRecordEnd, &st) != 0)
        return QStringLiteral("line %1: a quoted field is not closed").arg(st.StartLine);
    // csv_fini can hand the last record to onRow, so a failure held there is checked again.
    if (st.Failure) std::rethrow_exception(st.Failure);
    return {};
}

// ---- spreadsheets (.xlsx), through libzip and the XML stream reader

class ZipEntry {
public:
    // zip_fopen gives null when the entry is absent or cannot be opened; only an opened entry is
    // closed, and copying is deleted so it is never closed twice.
    ZipEntry(zip_t* archive, const char* name) : file_(zip_fopen(archive, name, 0)) {}
    ~ZipEntry() {
        if (file_) zip_fclose(file_);
    }
    ZipEntry(const ZipEntry&) = delete;
    ZipEntry& operator=(const ZipEntry&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    // The next piece; empty at the end; nullopt on a read failure.
    std::optional<QByteArray> Read() {
        // The buffer is cut to the bytes read, so a read of zero bytes gives the empty end marker.
        QByteArray buffer(ChunkSize, Qt::Uninitialized);
        const zip_int64_t n = zip_fread(file_, buffer.data(), static_cast<zip_uint64_t>(ChunkSize));
        if (n < 0) return std::nullopt;
        buffer.truncate(static_cast<qsizetype>(n));
        return buffer;
    }

private:
    zip_file_t* file_;
};

// Runs onToken over every token of an entry, reading it piece by piece. Returns "" or the
// fault.
QString StreamEntry(zip_t* archive, const QString& name,
                    const std::function<void(QXmlStreamReader&)>& onToken, bool* missing) {
    ZipEntry entry(archive, name.toUtf8().constData());
    *missing = !entry.IsOpen();
    if (!entry.IsOpen()) return QStringLiteral("the workbook has no ") + name;
    QXmlStreamReader xml;
    bool more = true;
    // The reader is fed as it asks: each PrematureEndOfDocumentError fetches the next piece, an
    // empty piece marks the end of the entry, and a further request after that means the XML
    // stopped before its document ended.
    while (true) {
        xml.readNext();
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (!more) return QStringLiteral("the workbook's ") + name + " ends early";
            const auto piece = entry.Read();
            if (!piece) return QStringLiteral("the workbook's ") + name + " cannot be read";
            if (piece->isEmpty())
                more = false;
            else
                xml.addData(*piece);
            continue;
        }
        if (xml.hasError())
            return QStringLiteral("the workbook's ") + name + ": " + xml.errorString();
        if (xml.tokenType() == QXmlStreamReader::EndDocument) return {};
        onToken(xml);
    }
}

// 0-based column of a cell reference ("C12" is 2); -1 when there is none.
int ColumnOfReference(QStringView ref) {
    int column = 0;
    qsizetype i = 0;
    // Letters are read as base-26 digits with A as 1: "AB7" gives 1*26+2 = 28, returned as 27; a
    // reference with no leading letter gives -1.
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

// A value that parses as a double is printed again with at most 15 significant digits; any other
// text stays as stored.
QString NumberText(const QString& stored) {
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // Fifteen digits drop the binary noise of a stored decimal (1234.5600000000001).
    return ok ? QString::number(value, 'g', 15) : stored;
}

// Reads only the first sheet the workbook lists; returns an empty text or a message beginning with
// the file name.
QString ReadXlsx(const QString& path, const std::function<bool(const ImportRow&)>& onRow) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + text;
    }
    const std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, zip_discard);
    const QString lead = QStringLiteral("Unable to read ") + path + QStringLiteral(": ");
    bool missing = false;

    // The first sheet: its relationship id in the workbook, its part in the relationships.
    QString sheetId;
    QString fault = StreamEntry(
        archive, QStringLiteral("xl/workbook.xml"),
        [&](QXmlStreamReader& xml) {
            // Only the first sheet's id is kept; the attribute is matched by its local name,
            // whatever its namespace prefix.
            if (sheetId.isEmpty() && xml.isStartElement() && xml.name() == u"sheet")
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"id") sheetId = a.value().toString();
        },
        &missing);
    if (!fault.isEmpty()) return lead + fault;
    QString sheetPart;
    fault = StreamEntry(
        archive, QStringLiteral("xl/_rels/workbook.xml.rels"),
        [&](QXmlStreamReader& xml) {
            if (xml.isStartElement() && xml.name() == u"Relationship" &&
                xml.attributes().value(QLatin1String("Id")) == sheetId)
                sheetPart = xml.attributes().value(QLatin1String("Target")).toString();
        },
        &missing);
    // A missing relationships part is accepted and leads to the default sheet below; a missing
    // workbook.xml was already refused above.
    if (!fault.isEmpty() && !missing) return lead + fault;
    // A Target beginning with '/' is taken from the archive root; any other is relative to xl/, so
    // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
    if (sheetPart.startsWith(QLatin1Char('/')))
        sheetPart = sheetPart.mid(1);
    else if (!sheetPart.isEmpty())
        sheetPart = QStringLiteral("xl/") + sheetPart;
    else
        sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

    // Shared strings: each <si> is the text of its <t> pieces (phonetic runs left out).
    QStringList shared;
    {
        QString current;
        bool inText = false;
        // Depth inside phonetic runs: a <t> met at depth above 0 is not collected.
        int phonetic = 0;
        fault = StreamEntry(
            archive, QStringLiteral("xl/sharedStrings.xml"),
            [&](QXmlStreamReader& xml) {
                if (xml.isStartElement()) {
                    if (xml.name() == u"si") current.clear();
                    if (xml.name() == u"rPh") ++phonetic;
                    if (xml.name() == u"t") inText = phonetic == 0;
                } else if (xml.isEndElement()) {
                    if (xml.name() == u"si") shared << current;
                    if (xml.name() == u"rPh") --phonetic;
                    if (xml.name() == u"t") inText = false;
                } else if (xml.isCharacters() && inText) {
                    current += xml.text();
                }
            },
            &missing);
        // A workbook without shared texts is accepted; any cell of type "s" is then refused below,
        // since the list is empty.
        if (!fault.isEmpty() && !missing) return lead + fault;
    }

    // The sheet, row by row; the first row is the heading and gives the number of fields.
    int headingWidth = -1;
    int rowNumber = 0;
    QStringList cells;
    QString value, type;
    int column = -1, lastColumn = -1;
    bool inValue = false, stopped = false;
    QString cellFault;
    fault = StreamEntry(
        archive, sheetPart,
        [&](QXmlStreamReader& xml) {
            if (stopped) return;
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == u"row") {
                    bool ok = false;
                    const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                    // Without a usable r attribute the row is numbered one past the previous, so
                    // numbers follow the sheet's own even where empty rows are left out of the
                    // file.
                    rowNumber = ok ? r : rowNumber + 1;
                    cells.clear();
                    lastColumn = -1;
                } else if (name == u"c") {
                    const int c = ColumnOfReference(xml.attributes().value(QLatin1String("r")));
                    // A cell without a reference takes the column after the previous cell of the
                    // row.
                    column = c >= 0 ? c : lastColumn + 1;
                    lastColumn = column;
                    type = xml.attributes().value(QLatin1String("t")).toString();
                    value.clear();
                } else if (name == u"v" || name == u"t") {
                    inValue = true;
                }
            } else if (xml.isCharacters() && inValue) {
                value += xml.text();
            } else if (xml.isEndElement()) {
                const auto name = xml.name();
                if (name == u"v" || name == u"t") {
                    inValue = false;
                } else if (name == u"c") {
                    QString text = value;
                    // Type "s" is an index into the shared texts, numbers are printed again, a
                    // boolean "1" becomes TRUE and anything else FALSE; other types keep the text
                    // as stored.
                    if (type == u"s") {
                        bool ok = false;
                        const int index = value.toInt(&ok);
                        if (!ok || index < 0 || index >= shared.size()) {
                            cellFault = QStringLiteral("row %1: a cell names a shared text the "
                                                       "workbook does not have")
                                            .arg(rowNumber);
                            // The stop silences every later token through the check at the top,
                            // but the entry is still read to its end.
                            stopped = true;
                            return;
                        }
                        text = shared.at(index);
                    } else if (type.isEmpty() || type == u"n") {
                        text = NumberText(value);
                    } else if (type == u"b") {
                        text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    }
                    while (cells.size() <= column) cells << QString();
                    cells[column] = text;
                } else if (name == u"row") {
                    // The first row is the heading: its width, up to its last cell, is what later
                    // rows are padded to; longer rows are passed on as they are.
                    if (headingWidth < 0) {
                        headingWidth = static_cast<int>(cells.size());
                        return;
                    }
                    while (cells.size() < headingWidth) cells << QString();
                    // Padding comes first, so a blank row is skipped whatever its width.
                    if (AllEmpty(cells)) return;
                    ImportRow row;
                    row.Line = rowNumber;
                    row.Fields = cells;
                    // Marks the row as a sheet row so that FieldDate accepts serial day numbers.
                    row.Spreadsheet = true;
                    if (!onRow(row)) stopped = true;
                }
            }
        },
        &missing);
    // A refused cell is reported first, since the stream itself then ends without a fault.
    if (!cellFault.isEmpty()) return lead + cellFault;
    if (!fault.isEmpty()) return lead + fault;
    return {};
}

}  // namespace

std::optional<ImportEncoding> ImportEncodingFromName(const QString& name) {
    // Blanks, case, hyphens and underscores are ignored, so "ISO-8859-1" becomes "iso88591"; the
    // Latin-1 names get the Windows-1252 decoding.
    const QString n = name.trimmed().toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (n == u"utf8") return ImportEncoding::Utf8;
    if (n == u"latin1" || n == u"iso88591" || n == u"windows1252" || n == u"cp1252")
        return ImportEncoding::Windows1252;
    return std::nullopt;
}

QString ReadImportRows(const QString& path, ImportEncoding encoding,
                       const std::function<bool(const ImportRow&)>& onRow) {
    // The extension alone, in any letter case, picks the reader; encoding is used only for
    // comma-separated files.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return ReadXlsx(path, onRow);
    return ReadCsv(path, encoding, onRow);
}

QString ImportListing::LineText(int line, const QString& field, const QString& what,
                                const QString& lead) {
    QString text = lead.isEmpty() ? QString() : lead + QLatin1Char(' ');
    text += QStringLiteral("line %1").arg(line);
    if (!field.isEmpty()) text += QStringLiteral(", field ") + field;
    return text + QStringLiteral(": ") + what;
}

void ImportListing::Add(QStringList& list, int& count, const QString& text) {
    // Every message is counted, but only the first Cap are kept.
    if (count < Cap) list << text;
    ++count;
}

QStringList ImportListing::Listed(const QStringList& list, int count) {
    QStringList out = list;
    // With 3 messages kept of 5 counted, the last entry reads "... and 2 more".
    if (count > list.size())
        out << QStringLiteral("... and %1 more").arg(count - static_cast<int>(list.size()));
    return out;
}

QString FieldCountText(const ImportRow& row, int layoutFields) {
    return ImportListing::LineText(
        row.Line, QString(),
        QStringLiteral("%1 fields, the layout has %2").arg(row.Fields.size()).arg(layoutFields));
}

QString BadTextText(const ImportRow& row, const QString& field) {
    return ImportListing::LineText(row.Line, field,
                                   QStringLiteral("not UTF-8 text (save the file as UTF-8, or "
                                                  "name its encoding: --encoding windows-1252)"));
}

namespace {

const QRegularExpression& PlainNumber() {
    // An optional sign, then digits with an optional point, or a point with digits: "+12", "3."
    // and ".5" match; "1e3", "1,000" and "." do not.
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number;
}

QString Quoted(const QString& text) {
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

}  // namespace

std::optional<Money> FieldAmount(const QString& text, int decimals, QString* fault) {
    const QString t = text.trimmed();
    // An empty or blank field is a default Money, not a refusal.
    if (t.isEmpty()) return Money();
    if (!PlainNumber().match(t).hasMatch()) {
        *fault = Quoted(text) + QStringLiteral(" is not a number");
        return std::nullopt;
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Only digits after the point count: "12.345" with decimals 2 has 3 places and is refused,
    // while "5." has 0 places and passes even with decimals 0.
    const qsizetype places = point < 0 ? 0 : t.size() - point - 1;
    if (places > decimals) {
        *fault = Quoted(text) + (decimals == 0
                                     ? QStringLiteral(" is not a whole number")
                                     : QStringLiteral(" has more than %1 decimals").arg(decimals));
        return std::nullopt;
    }
    // A leading '+' is removed before Money::Parse gets the text.
    const auto value = Money::Parse(t.startsWith(QLatin1Char('+')) ? t.mid(1) : t);
    if (!value) {
        *fault = Quoted(text) + QStringLiteral(" is not a number");
        return std::nullopt;
    }
    if (*value < Money()) {
        *fault = Quoted(text) + QStringLiteral(" is negative");
        return std::nullopt;
    }
    return value;
}

std::optional<double> FieldFloat(const QString& text, QString* fault) {
    const QString t = text.trimmed();
    // An empty or blank field gives 0.0.
    if (t.isEmpty()) return 0.0;
    bool ok = PlainNumber().match(t).hasMatch();
    const double value = ok ? t.toDouble(&ok) : 0.0;
    if (!ok) {
        *fault = Quoted(text) + QStringLiteral(" is not a number");
        return std::nullopt;
    }
    if (value < 0) {
        *fault = Quoted(text) + QStringLiteral(" is negative");
        return std::nullopt;
    }
    return value;
}

std::optional<QDate> FieldDate(const ImportRow& row, const QString& text, QString* fault) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    bool ok = false;
    // A short date is tried first; the ok flag it sets is not consulted.
    if (const auto d = ParseShortDate(t, &ok)) return *d;
    // A spreadsheet's date cell is the number of days since 30 December 1899.
    static const QRegularExpression serial(QStringLiteral("^\\d{1,6}$"));
    // A run of up to six digits counts as a serial day only in a sheet row, so "1" there is 31
    // December 1899; the same digits in a CSV field are refused.
    if (row.Spreadsheet && serial.match(t).hasMatch()) {
        const QDate d = QDate(1899, 12, 30).addDays(t.toLongLong());
        if (d.isValid()) return d;
    }
    *fault = Quoted(text) + QStringLiteral(" is not a date (dd/mm/yyyy)");
    return std::nullopt;
}

}  // namespace ye::records
