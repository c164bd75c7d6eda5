#pragma once
// The files the record imports read: comma-separated text (RFC 4180 quoting, a UTF-8
// byte-order mark, CR LF or LF line ends; UTF-8, or Windows-1252 when the user says so) and
// spreadsheets (.xlsx: the first sheet). Both give the rows after the heading row, each with
// the line (or spreadsheet row) it starts on, and a listing of what is wrong with them.

#include "util/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ye::records {

enum class ImportEncoding { Utf8, Windows1252 };

// "utf-8", "latin-1", "windows-1252" and their usual spellings; nullopt for any other name.
std::optional<ImportEncoding> ImportEncodingFromName(const QString& name);

struct ImportRow {
    int Line = 0;  // 1-based line of the file (row of the sheet) the row starts on
    QStringList Fields;
    bool Spreadsheet = false;  // numbers and dates may come as spreadsheet numbers
    int BadTextField = 0;      // 1-based field whose bytes are not text of the encoding; 0: none
};

// Calls onRow for every row after the heading row, in order, until it returns false. A file
// whose name ends in ".xlsx" (any case) is read as a spreadsheet, any other as comma-separated
// text. Returns "" when the whole file was read, else why it could not be (a quoting fault
// names its line).
QString ReadImportRows(const QString& path, ImportEncoding encoding,
                       const std::function<bool(const ImportRow&)>& onRow);

// What an import found, line by line: problems (the file is refused), warnings (the file is
// taken as it stands), skipped lines and changes. Each kind keeps its first Cap texts and
// counts the rest.
class ImportListing {
public:
    static constexpr int Cap = 200;

    // "line N, field NAME: what" (the field part left out when name is empty), after the
    // given lead text when there is one.
    static QString LineText(int line, const QString& field, const QString& what,
                            const QString& lead = QString());

    void Problem(const QString& text) { Add(problems_, problemCount_, text); }
    void Warning(const QString& text) { Add(warnings_, warningCount_, text); }
    void Skipped(const QString& text) { Add(skipped_, skippedCount_, text); }
    void Change(const QString& text) { Add(changes_, changeCount_, text); }

    int ProblemCount() const { return problemCount_; }
    int WarningCount() const { return warningCount_; }
    int SkippedCount() const { return skippedCount_; }
    // The texts kept, then "... and N more" when some were left out.
    QStringList Problems() const { return Listed(problems_, problemCount_); }
    QStringList Warnings() const { return Listed(warnings_, warningCount_); }
    QStringList SkippedLines() const { return Listed(skipped_, skippedCount_); }
    QStringList Changes() const { return Listed(changes_, changeCount_); }

private:
    static void Add(QStringList& list, int& count, const QString& text);
    static QStringList Listed(const QStringList& list, int count);
    QStringList problems_, warnings_, skipped_, changes_;
    int problemCount_ = 0, warningCount_ = 0, skippedCount_ = 0, changeCount_ = 0;
};

// The problem of a row of the wrong length: "line N: F fields, the layout has L".
QString FieldCountText(const ImportRow& row, int layoutFields);
// The problem of a field that is not text of the encoding.
QString BadTextText(const ImportRow& row, const QString& field);

// Values of import fields. Each returns nullopt and sets *fault (what is wrong, for the
// listing) when the text is not acceptable; a blank text is 0 (or no date).
// An amount: a plain decimal number (blanks around it allowed) with at most `decimals`
// decimals (0: a whole number), not negative.
std::optional<Money> FieldAmount(const QString& text, int decimals, QString* fault);
// A number kept as a float (share prices and counts): a plain decimal number, not negative.
std::optional<double> FieldFloat(const QString& text, QString* fault);
// A date "dd/mm/yyyy" (one-digit day and month too); in a spreadsheet also a date cell (a day
// number). A blank text gives a null date.
std::optional<QDate> FieldDate(const ImportRow& row, const QString& text, QString* fault);

}  // namespace ye::records
