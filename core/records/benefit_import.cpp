/*
 * Imports the Appendix 8A benefit file into the IRDX8A main rows (REC_ID 'O') of the income year.
 * ReadLine checks and converts one line against the field table, the employees the user may see
 * and the lines already seen. CheckLines merges each passing line with the stored row, lists
 * editor-rule warnings and per-column changes, and hands the line to a callback. CheckBenefitFile
 * runs it with a callback that writes nothing; WriteBenefitFile runs that check, then reads the
 * file again inside one transaction, writes each line, and commits only when the second pass gives
 * the same counts and no problem. ImportBenefitDetails adds the questions and messages shown to
 * the user.
 */
#include "records/benefit_import.h"

#include "data/catalogue.h"
#include "data/query.h"
#include "data/row_writer.h"
#include "records/benefit_record.h"
#include "records/record_employees.h"

#include <QFile>
#include <QSet>

namespace ye::records {

namespace {

// Amount: up to 2 decimals. Whole: a whole number kept as an amount. Count: a whole number
// kept as an integer. Float: a number kept as a float.
enum class FieldKind { Text, Code, Amount, Whole, Date, Count, Float };

// Field positions are 1-based, so a column's text is row.Fields.at(Field - 1). Position 1 is the
// employee number, and position 42 has no entry, so its text is never read.
struct ImportField {
    int Field;  // 1-based position on the line
    const char* Column;
    FieldKind Kind;
};

// The columns of a line, in the order the update sets them.
const std::vector<ImportField>& ImportFields() {
    static const std::vector<ImportField> fields{
        {2, "RESIDENCE_VALUE", FieldKind::Amount},
        {3, "ADDR1", FieldKind::Text},
        {4, "ADDR2", FieldKind::Text},
        {5, "ADDR3", FieldKind::Text},
        {6, "POSTAL", FieldKind::Text},
        {7, "OCCP_FROM", FieldKind::Date},
        {8, "OCCP_TO", FieldKind::Date},
        {9, "NO_OF_DAY", FieldKind::Whole},
        {10, "AV/RENT_EMPLOYER", FieldKind::Amount},
        {11, "AVRENT_EMPLOYEE1", FieldKind::Amount},
        {12, "TOTAL_OF_FURNITURE", FieldKind::Amount},
        {13, "VALUE_OF_FURNITURE", FieldKind::Amount},
        {14, "VALUE_SWIMMING", FieldKind::Amount},
        {15, "UNIT_SWIMMING", FieldKind::Amount},
        {16, "DAY_SWIMMING", FieldKind::Float},
        {17, "PUBLICUTILITIES", FieldKind::Amount},
        {18, "TEL", FieldKind::Amount},
        {19, "PAGER", FieldKind::Amount},
        {20, "SUITCASE", FieldKind::Amount},
        {21, "GOLFBAG", FieldKind::Amount},
        {22, "CAMERA", FieldKind::Amount},
        {23, "SERVANT", FieldKind::Amount},
        {24, "DRIVER", FieldKind::Amount},
        {25, "UPKEEP", FieldKind::Amount},
        {26, "TOTAL_ACCUM", FieldKind::Amount},
        {27, "COST_OF_HOME", FieldKind::Amount},
        {28, "HOME_PASSAGE_SELF", FieldKind::Whole},
        {29, "HOME_PASSAGE_WIFE", FieldKind::Whole},
        {30, "HOME_PASSAGE_CHILD", FieldKind::Whole},
        {31, "QHQ_STATUS", FieldKind::Code},
        {32, "INTEREST_PAYMENT1", FieldKind::Amount},
        {33, "LIFE_INSURANCE1", FieldKind::Amount},
        {34, "FREE_HOLIDAY1", FieldKind::Amount},
        {35, "EDUCATIOANL_EXPENSE1", FieldKind::Amount},
        {36, "NON_MONETORY_AWARD1", FieldKind::Amount},
        {37, "CLUD_FEE1", FieldKind::Amount},
        {38, "ASSET_GAIN1", FieldKind::Amount},
        {39, "VEHICLE_COST1", FieldKind::Amount},
        {40, "CAR_BENEFIT1", FieldKind::Amount},
        {41, "BENEFIT_REMARK", FieldKind::Text},
        {43, "OTHER_BENEFIT1", FieldKind::Amount},
        {44, "FURNITURE_RENT", FieldKind::Amount},
        {45, "FURNITURE_VALUE", FieldKind::Amount},
        {46, "HOTEL_ACCOMMODATION", FieldKind::Amount},
        {47, "HOTEL_AMT", FieldKind::Amount},
        {48, "FURNITURE_INDICATOR", FieldKind::Code},
        {49, "NO_OF_EMP_SHARE", FieldKind::Count},
    };
    return fields;
}

// The codes a code field takes (stored in upper case): QHQ_STATUS "Y", "N" or blank;
// FURNITURE_INDICATOR "F" (fully), "P" (partially) or blank (NA).
QStringList CodesOf(const QString& column) {
    // The blank code comes first, which ReadLine relies on when it lists the allowed codes with
    // mid(1). Any column other than QHQ_STATUS gets the furniture codes; FURNITURE_INDICATOR is
    // the only other Code column in the table.
    if (column == QLatin1String("QHQ_STATUS")) return {"", "Y", "N"};
    return {"", "F", "P"};
}

// The heading name of a 1-based field: 1 is EMPCODE, a listed field gives its column, and any
// other field gives the placeholder FIELD<n>. For example, 42 gives "FIELD42".
QString FieldName(int field) {
    if (field == 1) return QStringLiteral("EMPCODE");
    for (const ImportField& f : ImportFields())
        if (f.Field == field) return QLatin1String(f.Column);
    return QStringLiteral("FIELD%1").arg(field);
}

// A value as the listing shows it.
QString Shown(const QVariant& v) {
    // CheckLines treats equal Shown texts as no change, so this format decides what is listed.
    // Amounts and doubles show 2 decimals, unset dates show "(none)", and text is quoted so that
    // empty text appears as "".
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().Text(2);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                    : QStringLiteral("(none)");
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 2);
    if (v.typeId() == QMetaType::QString)
        return QStringLiteral("\"") + v.toString() + QStringLiteral("\"");
    return v.toString();
}

// Decides whether a blank field clears something: a default Money, an invalid date,
// whitespace-only text, 0.0, or an integer 0 count as blank.
bool IsBlank(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>() == Money();
    if (v.typeId() == QMetaType::QDate) return !v.toDate().isValid();
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
    if (v.typeId() == QMetaType::Double) return v.toDouble() == 0.0;
    return v.toLongLong() == 0;
}

// BlankFields holds the columns whose text was blank after trimming. BlankRemark records whether
// field 41, the remark, was empty as written; a remark of only spaces does not count as empty
// here.
struct BenefitLine {
    int Line = 0;
    QString EmpNo;      // as the master spells it
    BenefitRow Values;  // the line's columns (and TOTAL_BENEFIT)
    QSet<QString> BlankFields;
    bool BlankRemark = false;
};

// One line checked and converted; nullopt when it has a problem or is skipped (listed).
std::optional<BenefitLine> ReadLine(const ImportRow& row, const VisibleEmployeeIndex& visible,
                                    QSet<QString>& seen, const SessionContext& session,
                                    ImportListing& listing) {
    // The order of these checks decides which single problem a bad line gets: unreadable text,
    // then field count, then employee. Column faults come later and are all listed, one per
    // column.
    if (row.BadTextField > 0) {
        listing.Problem(BadTextText(row, FieldName(row.BadTextField)));
        return std::nullopt;
    }
    if (row.Fields.size() != BenefitFieldCount) {
        listing.Problem(FieldCountText(row, BenefitFieldCount));
        return std::nullopt;
    }
    const QString employee = row.Fields.at(0).trimmed();
    if (employee.isEmpty()) {
        listing.Problem(ImportListing::LineText(row.Line, QStringLiteral("EMPCODE"),
                                                QStringLiteral("no employee number")));
        return std::nullopt;
    }
    // Find matches the file's spelling against the visible employees and returns the master
    // spelling. An unknown or unseen employee is only skipped, not a problem, so it does not stop
    // the import.
    const auto empNo = visible.Find(employee);
    if (!empNo) {
        listing.Skipped(
            ImportListing::LineText(row.Line, QStringLiteral("EMPCODE"),
                                    QStringLiteral("no employee ") + employee +
                                        QStringLiteral(" that you may see; the line is skipped")));
        return std::nullopt;
    }
    // seen is keyed by the upper-cased master spelling and lasts for the whole pass, so "e001"
    // after "E001" is a second line for the same employee and a problem.
    if (seen.contains(empNo->toUpper())) {
        listing.Problem(
            ImportListing::LineText(row.Line, QStringLiteral("EMPCODE"),
                                    QStringLiteral("a second line for employee ") + *empNo));
        return std::nullopt;
    }
    seen.insert(empNo->toUpper());

    BenefitLine line;
    line.Line = row.Line;
    line.EmpNo = *empNo;
    // Text widths come from the catalogue definition of IRDX8A; a width of 0 or less sets no
    // limit.
    const TableDef* table = FindTable(QStringLiteral("IRDX8A"));
    bool ok = true;
    for (const ImportField& f : ImportFields()) {
        // Text columns use the untrimmed text, so leading and trailing spaces are stored and count
        // toward the width.
        const QString text = row.Fields.at(f.Field - 1);
        const QString column = QLatin1String(f.Column);
        QString fault;
        // Blankness is noted for every kind before conversion, so CheckLines can tell a value that
        // a blank field clears from one the file sets.
        if (text.trimmed().isEmpty()) line.BlankFields.insert(column);
        switch (f.Kind) {
        case FieldKind::Text: {
            const int width = table->Column(column)->Width;
            if (width > 0 && text.size() > width)
                fault = QStringLiteral("longer than %1 characters").arg(width);
            else
                line.Values.Set(column, text);
            break;
        }
        case FieldKind::Code: {
            // Codes are compared trimmed and in upper case, so " y " is stored as "Y". An "X" for
            // QHQ_STATUS gives the fault "\"X\" is not one of Y, N or blank".
            const QString code = text.trimmed().toUpper();
            if (!CodesOf(column).contains(code))
                fault = QStringLiteral("\"") + text + QStringLiteral("\" is not one of ") +
                        CodesOf(column).mid(1).join(QStringLiteral(", ")) +
                        QStringLiteral(" or blank");
            else
                line.Values.Set(column, code);
            break;
        }
        case FieldKind::Date: {
            // Only a valid date outside the income year is rejected here. A date that is not valid
            // is still set, which leaves the column without a date.
            const auto d = FieldDate(row, text, &fault);
            if (d && d->isValid() && d->year() != session.IncomeYear)
                fault = QStringLiteral("\"") + text + QStringLiteral("\" is not in ") +
                        session.IncomeYearText;
            else if (d)
                line.Values.Set(column, *d);
            break;
        }
        case FieldKind::Float: {
            // A Float such as DAY_SWIMMING accepts up to 4 decimals and is stored as a double.
            const auto m = FieldAmount(text, 4, &fault);
            if (m) line.Values.Set(column, m->ToDouble());
            break;
        }
        case FieldKind::Amount:
        case FieldKind::Whole:
        case FieldKind::Count: {
            // Amount allows 2 decimals; Whole and Count allow none. NO_OF_DAY is held to the days
            // of the income year: 367 in a 366-day year gives "No of Day cannot exceed 366" and is
            // not set.
            const auto m = FieldAmount(text, f.Kind == FieldKind::Amount ? 2 : 0, &fault);
            if (m && column == QLatin1String("NO_OF_DAY") &&
                *m > Money::Dollars(DaysInYear(session)))
                fault = CheckDays(*m, session);
            else if (m && f.Kind == FieldKind::Count)
                line.Values.Set(column, qint64(m->Raw() / Money::Scale));
            else if (m)
                line.Values.Set(column, QVariant::fromValue(*m));
            break;
        }
        }
        // A fault marks the line bad, but the loop goes on so that every faulty column of the line
        // is listed.
        if (!fault.isEmpty()) {
            listing.Problem(ImportListing::LineText(row.Line, column, fault));
            ok = false;
        }
    }
    // A reversed period is checked only on a line with no column fault, because a faulty date was
    // never set.
    if (ok) {
        const QDate from = line.Values.Date(QStringLiteral("OCCP_FROM"));
        const QDate to = line.Values.Date(QStringLiteral("OCCP_TO"));
        if (from.isValid() && to.isValid() && to < from) {
            listing.Problem(ImportListing::LineText(
                row.Line, QStringLiteral("OCCP_TO"),
                to.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" is before From ") +
                    from.toString(QStringLiteral("dd/MM/yyyy"))));
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    // TOTAL_BENEFIT is set to zero in Values on every line, so it is compared, listed and written
    // like a field of the file.
    line.Values.Set(QStringLiteral("TOTAL_BENEFIT"), QVariant::fromValue(Money()));
    // Index 40 is field 41, BENEFIT_REMARK. The test uses the text as written, not trimmed.
    line.BlankRemark = row.Fields.at(40).isEmpty();
    return line;
}

// The stored main row of the employee and year, or nullopt.
std::optional<BenefitRow> StoredMainRow(Connection& c, const SessionContext& session,
                                        const QString& empNo) {
    // Only the main row (REC_ID 'O') of the employee and year is looked for.
    const Row r = SelectOne(c,
                            QStringLiteral("SELECT * FROM IRDX8A WHERE EMPCODE = :EMPCODE AND "
                                           "YEAR = :YEAR AND REC_ID = 'O'"),
                            {{"EMPCODE", empNo}, {"YEAR", session.IncomeYearText}});
    if (r.IsEmpty()) return std::nullopt;
    return BenefitRowFromRow(r);
}

// The row the line makes of the stored one (or of a new one).
BenefitRow Merged(const BenefitLine& line, const std::optional<BenefitRow>& stored,
                  const SessionContext& session) {
    // A new row starts from NewBenefitRow's main defaults, and the line overrides each column it
    // carries. A blank remark on a new row becomes "NA" again, while a stored row takes the blank
    // the line sets.
    BenefitRow row = stored ? *stored : NewBenefitRow(line.EmpNo, session.IncomeYearText, true);
    for (auto it = line.Values.Values.begin(); it != line.Values.Values.end(); ++it)
        row.Set(it.key(), it.value());
    if (!stored && line.BlankRemark) row.Set(QStringLiteral("BENEFIT_REMARK"), "NA");
    return row;
}

// The check: every line read, checked and compared with the store; calls onLine for every
// line that passed.
BenefitImportResult CheckLines(Connection& c, const SessionContext& session, const QString& path,
                               ImportEncoding encoding,
                               const std::function<bool(const BenefitLine&, bool exists)>& onLine) {
    BenefitImportResult result;
    // The visible employees are read once per pass. seen starts empty, so duplicates are found
    // within this pass only.
    const VisibleEmployeeIndex visible(UserEmployees(c, session));
    QSet<QString> seen;
    result.FileFault = ReadImportRows(path, encoding, [&](const ImportRow& row) {
        auto line = ReadLine(row, visible, seen, session, result.Listing);
        // Skipped is taken from the listing's count after every row, so it is right whichever row
        // ends the reading.
        result.Skipped = result.Listing.SkippedCount();
        // Returning true for a line that did not pass lets the remaining lines still be read and
        // checked.
        if (!line) return true;
        const auto stored = StoredMainRow(c, session, line->EmpNo);
        const BenefitRow after = Merged(*line, stored, session);
        // The warnings compare the merged row, not the line alone, with what the editor's rules
        // make of it. They are only listed and never stop the import.
        for (const RuleDifference& d : EditorRuleDifferences(after, session))
            result.Listing.Warning(ImportListing::LineText(
                line->Line, d.Column,
                QStringLiteral("warning: the file has ") + d.Value +
                    QStringLiteral(", the editor's rules give ") + d.RuleValue));
        if (stored) {
            ++result.Updated;
            QStringList changes;
            // Only the columns the line carries are compared, TOTAL_BENEFIT included. Example: a
            // stored AV/RENT_EMPLOYER of 1200.00 and a blank field give "AV/RENT_EMPLOYER 1200.00
            // -> 0.00 (cleared by a blank field)" and add one to Cleared.
            for (auto it = line->Values.Values.begin(); it != line->Values.Values.end(); ++it) {
                const QVariant before = stored->Values.value(it.key());
                const QVariant now = after.Values.value(it.key());
                if (Shown(before) == Shown(now)) continue;
                QString change = it.key() + QStringLiteral(" ") + Shown(before) +
                                 QStringLiteral(" -> ") + Shown(now);
                if (line->BlankFields.contains(it.key()) && !IsBlank(before)) {
                    change += QStringLiteral(" (cleared by a blank field)");
                    ++result.Cleared;
                }
                changes << change;
            }
            result.Listing.Change(
                line->EmpNo + QStringLiteral(" updated") +
                (changes.isEmpty() ? QStringLiteral(": no change")
                                   : QStringLiteral(": ") + changes.join(QStringLiteral("; "))));
        } else {
            // A new row is listed as added, without per-column changes.
            ++result.Inserted;
            result.Listing.Change(line->EmpNo + QStringLiteral(" added"));
        }
        // The callback's result is what ReadImportRows gets for this row.
        return onLine(*line, stored.has_value());
    });
    return result;
}

// The first lines of a listing for a message box, then how many more there are.
QString BoxLines(const QStringList& lines) {
    // Example: 45 lines give the first 30 and then "... and 15 more lines".
    constexpr int limit = 30;
    QStringList out = lines.mid(0, limit);
    if (lines.size() > limit)
        out << QStringLiteral("... and %1 more lines").arg(lines.size() - limit);
    return out.join(QLatin1Char('\n'));
}

}  // namespace

// One name for each field from 1 to 49, used as the heading of the template file.
QStringList BenefitHeading() {
    QStringList heading;
    for (int field = 1; field <= BenefitFieldCount; ++field) heading << FieldName(field);
    return heading;
}

QString BenefitImportResult::Question() const {
    return QStringLiteral("%1 employees will be updated, %2 added; %3 stored values will be "
                          "cleared. Import?")
        .arg(Updated)
        .arg(Inserted)
        .arg(Cleared);
}

// The same defaults NewBenefitRow sets on a main row, given as a plain map for InsertRow.
QVariantMap NewMainRowValues() {
    QVariantMap v{{"REC_ID", "O"},
                  {"REC_COUNT_ID", 1},
                  {"RETRENCH_APPROVED", "N"},
                  {"S45", "N"},
                  {"INCOME_TAX", "N"},
                  {"OTHER_CONTRIBUTE", "F"},
                  {"RECORD_INDICATOR", "F"},
                  {"ID_TYPE", "F"}};
    for (const char* column : {"GRATUITY_REMARK", "DETAIL_SHARE", "REMARK", "RETIRE_NAME",
                               "BENEFIT_REMARK", "LUMPSUM_DESC1", "LUMPSUM_DESC2", "TAX_REMARK"})
        v.insert(QLatin1String(column), QStringLiteral("NA"));
    return v;
}

BenefitImportResult CheckBenefitFile(Connection& c, const SessionContext& session,
                                     const QString& path, ImportEncoding encoding) {
    // The callback accepts every line and writes nothing, so this pass only fills the counts and
    // the listing.
    return CheckLines(c, session, path, encoding, [](const BenefitLine&, bool) { return true; });
}

BenefitImportResult WriteBenefitFile(Connection& c, const SessionContext& session,
                                     Progress& progress, const QString& path,
                                     ImportEncoding encoding) {
    // Nothing is written when the file can't be read or any line has a problem; the caller gets
    // that check result.
    BenefitImportResult result = CheckBenefitFile(c, session, path, encoding);
    if (!result.FileFault.isEmpty() || result.Listing.ProblemCount() > 0) return result;

    // The same reading and checks again, now writing each line; a file changed since the
    // check (any difference in the counts or a problem) is rolled back.
    ShowProgress(progress, result.Updated + result.Inserted,
                 QStringLiteral("Update Value In Kind record :"));
    // Every write of the second pass runs in this transaction. Each return before the Commit below
    // leaves it uncommitted.
    Transaction t(c);
    bool stopped = false;
    QString dbFault;
    const BenefitImportResult again =
        CheckLines(c, session, path, encoding, [&](const BenefitLine& line, bool exists) {
            progress.SetMessage(QStringLiteral("Update Value In Kind record :") + line.EmpNo);
            // A stop in the progress window ends the pass by returning false. It is then reported
            // as "Import stopped. Nothing was imported."
            if (!StepProgress(progress)) {
                stopped = true;
                return false;
            }
            try {
                QVariantMap values;
                for (auto it = line.Values.Values.begin(); it != line.Values.Values.end(); ++it) {
                    QVariant v = it.value();
                    // An unset date is passed as a typed null QDate, so the store gets no date
                    // instead of an invalid one.
                    if (v.typeId() == QMetaType::QDate && !v.toDate().isValid())
                        v = QVariant(QMetaType::fromType<QDate>());
                    values.insert(it.key(), v);
                }
                // exists comes from the second pass's own lookup of the stored row, so the choice
                // between update and insert follows the store at write time.
                if (exists) {
                    UpdateRows(c, QStringLiteral("IRDX8A"), values,
                               {{"EMPCODE", line.EmpNo},
                                {"YEAR", session.IncomeYearText},
                                {"REC_ID", "O"}});
                } else {
                    // The defaults go in first, then the line's values, then the remark and the
                    // key. EMPCODE and YEAR come last, so no other value can replace them.
                    QVariantMap row = NewMainRowValues();
                    for (auto it = values.begin(); it != values.end(); ++it)
                        row.insert(it.key(), it.value());
                    if (line.BlankRemark)
                        row.insert(QStringLiteral("BENEFIT_REMARK"), QStringLiteral("NA"));
                    row.insert(QStringLiteral("EMPCODE"), line.EmpNo);
                    row.insert(QStringLiteral("YEAR"), session.IncomeYearText);
                    InsertRow(c, QStringLiteral("IRDX8A"), row);
                }
            } catch (const DbError& e) {
                // A refused value ends the pass. Its message names the line and becomes the listed
                // problem.
                dbFault = ImportListing::LineText(line.Line, QString(), e.Message);
                return false;
            }
            return true;
        });
    // The progress window is closed before any of the outcomes below is reported.
    CloseProgress(progress);
    if (stopped) {
        result.FileFault = QStringLiteral("Import stopped. Nothing was imported.");
        return result;
    }
    if (!dbFault.isEmpty()) {
        result.Listing.Problem(dbFault);
        return result;
    }
    // The second pass must match the check, with the same counts and no problem or file fault;
    // otherwise nothing is committed. Example: a line added to the file in between raises Inserted
    // or Updated by one.
    if (!again.FileFault.isEmpty() || again.Listing.ProblemCount() > 0 ||
        again.Updated != result.Updated || again.Inserted != result.Inserted) {
        result.FileFault = QStringLiteral("The file changed while it was imported. Nothing was "
                                          "imported.");
        return result;
    }
    // Done is set only after the commit. result keeps the first check's listing and counts.
    t.Commit();
    result.Done = true;
    return result;
}

BenefitImportResult ImportBenefitDetails(Connection& c, const SessionContext& session,
                                         Prompter& prompter, Progress& progress,
                                         const QString& path, ImportEncoding encoding) {
    // Quotes are removed, so a path given in quotes still opens. An empty or blank path returns a
    // default result without any message.
    QString fileName = path;
    fileName.remove(QLatin1Char('"'));
    if (fileName.trimmed().isEmpty()) return {};
    try {
        const BenefitImportResult check = CheckBenefitFile(c, session, fileName, encoding);
        if (!check.FileFault.isEmpty()) {
            prompter.Error(check.FileFault + QStringLiteral(" Nothing was imported."));
            return check;
        }
        // Warnings and skipped lines are shown after the problems or the changes, within BoxLines'
        // limit of 30 lines.
        QStringList notes = check.Listing.Warnings() + check.Listing.SkippedLines();
        if (check.Listing.ProblemCount() > 0) {
            prompter.Error(QStringLiteral("%1 problems; nothing was imported.\n")
                               .arg(check.Listing.ProblemCount()) +
                           BoxLines(check.Listing.Problems() + notes));
            return check;
        }
        const QString changes = BoxLines(check.Listing.Changes() + notes);
        // Answering No returns the check result with Done false, and nothing is written.
        if (!prompter.AskYesNo(check.Question() + QStringLiteral("\n\n") + changes)) return check;
        BenefitImportResult written = WriteBenefitFile(c, session, progress, fileName, encoding);
        if (!written.Done) {
            // FileFault is shown in place of the listed problems when it is set. Either way the
            // message ends with " Nothing was imported."
            prompter.Error((written.FileFault.isEmpty()
                                ? written.Listing.Problems().join(QLatin1Char('\n'))
                                : written.FileFault) +
                           QStringLiteral(" Nothing was imported."));
            return written;
        }
        prompter.Information(QStringLiteral("%1 employees updated, %2 added, %3 lines skipped.\n")
                                 .arg(written.Updated)
                                 .arg(written.Inserted)
                                 .arg(written.Skipped) +
                             BoxLines(written.Listing.Changes()));
        return written;
    } catch (const DbError& e) {
        // A DbError from either pass returns a default result, so Done is false.
        prompter.Error(e.Message + QStringLiteral(" Nothing was imported."));
        return {};
    }
}

bool WriteBenefitTemplate(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    // The file has one line: the 49 heading names joined by commas, in UTF-8, ended by CR LF. A
    // short write counts as a failure and reports the file's error text.
    const QByteArray heading = BenefitHeading().join(QLatin1Char(',')).toUtf8() + "\r\n";
    if (file.write(heading) != heading.size()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace ye::records
