/*
 * Exports the IR8A records to an .xlsx workbook through libxlsxwriter. The kColumns table drives
 * both halves: SpreadsheetQuery builds the SELECT list from each entry's select text, and
 * WriteIr8aSpreadsheet writes a heading and one typed cell per entry under that entry's name, so
 * the query's fields and the sheet's columns keep the same order. WriteIr8aSpreadsheet reads every
 * row first, then writes the workbook to a staged temporary file that replaces the target only
 * after the workbook closes without error. ExportIr8aSpreadsheet resolves the path, runs the write
 * and reports the outcome through the session's prompt.
 */
#include "reports/xlsx_export.h"

#include "util/safe_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <xlsxwriter.h>

namespace ye::reports {

namespace {

// How a column's value is read from the row and written: Text as a string, Amount with the
// two-decimal money format, Number as a plain number, Date as a spreadsheet date.
enum class Kind { Text, Amount, Number, Date };

// One exported column; select is put into the SQL as written, with AS where the wanted field name
// differs from the stored column, and name must equal the field the row is read by.
struct Column {
    const char* select;  // as selected
    const char* name;    // the heading and the row's field
    Kind kind;
};

// The order here is the sheet's column order from left to right; an entry added here joins the
// query and the sheet together, so its select must yield a field called name.
const Column kColumns[] = {
    {"IR8AR.BATCH_IND", "BATCH_IND", Kind::Text},
    {"IR8AR.TYPE", "TYPE", Kind::Text},
    {"EMPLOYEE.EMP_NO", "EMP_NO", Kind::Text},
    {"EMPLOYEE.EMP_NAME", "EMP_NAME", Kind::Text},
    {"EMPLOYEE.COMPANY_CODE", "COMPANY_CODE", Kind::Text},
    {"EMPLOYEE.NEW_IC", "NEW_IC", Kind::Text},
    {"EMPLOYEE.INCOME_TAX_AC_NO", "INCOME_TAX_AC_NO", Kind::Text},
    {"EMPLOYEE.PR_APPROVE_DATE", "PR_APPROVE_DATE", Kind::Date},
    {"EMPLOYEE.EMP_PASS_AC_NO", "EMP_PASS_AC_NO", Kind::Text},
    {"EMPLOYEE.FUND_AC_NO", "FUND_AC_NO", Kind::Text},
    {"EMPLOYEE.PASSPORT_NO", "PASSPORT_NO", Kind::Text},
    {"EMPLOYEE.DOB", "DOB", Kind::Date},
    {"EMPLOYEE.HIRED_DATE", "HIRED_DATE", Kind::Date},
    {"EMPLOYEE.TERMINATION_DATE", "TERMINATION_DATE", Kind::Date},
    {"EMPLOYEE.LAST_PAYMENT_DATE", "LAST_PAYMENT_DATE", Kind::Date},
    {"EMPLOYEE.MARITAL_STATUS", "MARITAL_STATUS", Kind::Text},
    {"EMPSERV.OCCUPATION AS OCCUPATION_CODE", "OCCUPATION_CODE", Kind::Text},
    {"EMPLOYEE.DEPARTMENT_CODE", "DEPARTMENT_CODE", Kind::Text},
    {"EMPLOYEE.COST_CENTRE_CODE", "COST_CENTRE_CODE", Kind::Text},
    {"EMPLOYEE.SEX", "SEX", Kind::Text},
    {"EMPSERV.LEN_OF_SVS_YRS", "LEN_OF_SVS_YRS", Kind::Number},
    {"EMPSERV.LEN_OF_SVS_MTH", "LEN_OF_SVS_MTH", Kind::Number},
    {"EMPLOYEE.ADDR1", "ADDR1", Kind::Text},
    {"EMPLOYEE.ADDR2", "ADDR2", Kind::Text},
    {"EMPLOYEE.ADDR3", "ADDR3", Kind::Text},
    {"EMPLOYEE.POSTAL_CODE", "POSTAL_CODE", Kind::Text},
    {"IR8AR.GROSSWAGE", "GROSSWAGE", Kind::Amount},
    {"IR8AR.BONUS", "BONUS", Kind::Amount},
    {"IR8AR.ENTERAMT", "ENTERAMT", Kind::Amount},
    {"IR8AR.TRANSAMT", "TRANSAMT", Kind::Amount},
    {"IR8AR.OTHERAMT", "OTHERAMT", Kind::Amount},
    {"IR8AR.PROFIT AS SHARE_OPTION", "SHARE_OPTION", Kind::Amount},
    {"IR8AR.PROFIT_BEFORE_2003", "PROFIT_BEFORE_2003", Kind::Amount},
    {"IR8AR.NSPAMT", "NSPAMT", Kind::Amount},
    {"IR8AR.GRATUITYAMT", "GRATUITYAMT", Kind::Amount},
    {"IR8AR.GRATUITY1", "GRATUITY1", Kind::Amount},
    {"IR8AR.GRATUITY2", "GRATUITY2", Kind::Amount},
    {"IR8AR.GRATUITY3", "GRATUITY3", Kind::Amount},
    {"IR8AR.GRATUITY4", "GRATUITY4", Kind::Amount},
    {"IR8AR.GRATUITY5", "GRATUITY5", Kind::Amount},
    {"IR8AR.RETIREAMT", "RETIREAMT", Kind::Amount},
    {"IR8AR.PENSIONAMT", "PENSIONAMT", Kind::Amount},
    {"IR8AR.COMMISSIONAMT", "COMMISSIONAMT", Kind::Amount},
    {"IR8AR.TOTAL", "TOTAL", Kind::Amount},
    {"IR8AR.VALUEINKIND", "VALUEINKIND", Kind::Amount},
    {"IR8AR.DIRECTORFEE", "DIRECTORFEE", Kind::Amount},
    {"IR8AR.VARIANCE", "VARIANCE", Kind::Amount},
    {"IR8AR.CPFEE", "CPFEE", Kind::Amount},
    {"IR8AR.FUNDAMT", "FUNDAMT", Kind::Amount},
    {"IR8AR.MOSQ", "MOSQ", Kind::Amount},
};

// Turns a libxlsxwriter error code into its message for the user.
QString ErrorText(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

}  // namespace

// USERID is bound once and used for both EMPSERV and IR8AR, so only the current user's rows of the
// two tables join; BATCH_IND2 is fixed to "R", so rows of that kind come along whatever batchKind
// is.
ReportQuery SpreadsheetQuery(const SessionContext& session, const QString& batchKind) {
    QStringList selects;
    for (const Column& c : kColumns) selects << QString::fromLatin1(c.select);
    ReportQuery q;
    q.Sql = QStringLiteral("SELECT ") + selects.join(QStringLiteral(", ")) +
            QStringLiteral(
                " FROM EMPLOYEE, IR8AR, EMPSERV WHERE (EMPLOYEE.EMP_NO = EMPSERV.EMP_NO) AND "
                "(IR8AR.EMPCODE = EMPLOYEE.EMP_NO) AND (EMPSERV.USERID = :USERID) AND "
                "(IR8AR.USERID = :USERID) "
                "AND ((IR8AR.BATCH_IND = :BATCH_IND) OR (IR8AR.BATCH_IND = :BATCH_IND2)) "
                "ORDER BY IR8AR.TYPE, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO");
    q.Params = {{QStringLiteral("USERID"), session.UserId},
                {QStringLiteral("BATCH_IND"), batchKind},
                {QStringLiteral("BATCH_IND2"), QStringLiteral("R")}};
    return q;
}

QString SpreadsheetPath(const QString& location, const SessionContext& session) {
    // Blanks around the location are dropped, so a location of only spaces counts as empty.
    QString path = location.trimmed();
    if (path.isEmpty()) {
        // With no location the file goes to the session's temporary folder, or the system one when
        // that is unset; a '/' is added when missing, e.g. "C:/tmp" gives "C:/tmp/IRAS.xlsx".
        QString folder = session.TempFolder.isEmpty() ? QDir::tempPath() : session.TempFolder;
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        return folder + QStringLiteral("IRAS.xlsx");
    }
    // Examples: "out/report" and "out/report." both become "out/report.xlsx" (QFileInfo sees no
    // suffix after a final dot), "out/data.XLS" becomes "out/data.XLSx", and any other suffix such
    // as ".csv" is kept.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        if (!path.endsWith(QLatin1Char('.'))) path += QLatin1Char('.');
        path += QStringLiteral("xlsx");
    } else if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        path += QLatin1Char('x');
    }
    return path;
}

bool WriteIr8aSpreadsheet(Connection& c, const SessionContext& session, const QString& batchKind,
                          const QString& path, int* rows, QString* error) {
    *rows = 0;
    std::vector<Row> records;
    // All rows are read before any file is touched, so a query error leaves the target as it was.
    try {
        const ReportQuery q = SpreadsheetQuery(session, batchKind);
        records = SelectRows(c, q.Sql, q.Params);
    } catch (const DbError& e) {
        *error = e.Message;
        return false;
    }

    const QFileInfo target(path);
    // A missing folder is reported by the target's path before any temporary file is made.
    if (!target.absoluteDir().exists()) {
        *error = QStringLiteral("The folder of ") + path + QStringLiteral(" does not exist.");
        return false;
    }
    // The workbook is written beside the target and takes its place once complete.
    const std::unique_ptr<StagedFile> staged = StagedFile::Create(path, error);
    if (!staged) return false;
    const QString temp = staged->TemporaryPath();

    // QFile::encodeName gives the path in the file system's 8-bit encoding, which the C library
    // takes.
    lxw_workbook* book = workbook_new(QFile::encodeName(temp).constData());
    if (!book) {
        *error = QStringLiteral("The spreadsheet cannot be created: ") + path;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "IRAS");
    // Each format is made once and shared by every cell of its kind.
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");

    const int columnCount = static_cast<int>(std::size(kColumns));
    // Row 0 holds the bold headings; text columns are set 16 characters wide, the others 13.
    for (int col = 0; col < columnCount; ++col) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), kColumns[col].name, heading);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                             kColumns[col].kind == Kind::Text ? 16 : 13, nullptr);
    }
    // Data start under the headings, and r advances once per record, so the i-th record (from 0)
    // lands on row i + 1.
    lxw_row_t r = 1;
    for (const Row& record : records) {
        for (int col = 0; col < columnCount; ++col) {
            const Column& column = kColumns[col];
            const QString name = QString::fromLatin1(column.name);
            const auto x = static_cast<lxw_col_t>(col);
            switch (column.kind) {
            case Kind::Text: {
                const QString text = record.Text(name);
                // Empty text leaves the cell blank instead of writing an empty string.
                if (!text.isEmpty())
                    worksheet_write_string(sheet, r, x, text.toUtf8().constData(), nullptr);
                break;
            }
            case Kind::Amount:
                // Amounts are written as numbers with the "#,##0.00" format, so they keep two
                // decimals and can be summed in the sheet.
                worksheet_write_number(sheet, r, x, record.Amount(name).ToDouble(), amount);
                break;
            case Kind::Number:
                worksheet_write_number(sheet, r, x, record.Float(name), nullptr);
                break;
            case Kind::Date: {
                const QDate d = record.Date(name);
                // A date that is not valid leaves the cell blank.
                if (!d.isValid()) break;
                // Only the calendar date is stored; the time part is midnight.
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, x, &dt, date);
                break;
            }
            }
        }
        ++r;
    }
    // Freezing the first row keeps the headings in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    // The workbook is written out at close, so write errors surface here, and only a successful
    // close lets the staged file replace the target.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        *error = QStringLiteral("The spreadsheet cannot be written: ") + ErrorText(closed) +
                 QStringLiteral(" (") + path + QLatin1Char(')');
        return false;
    }
    if (!staged->Commit(error)) return false;
    *rows = static_cast<int>(records.size());
    return true;
}

bool ExportIr8aSpreadsheet(ReportServices& services, const PrintOptions& options) {
    const QString path = SpreadsheetPath(options.ExportPath, services.Session);
    int rows = 0;
    QString error;
    if (!WriteIr8aSpreadsheet(services.Data, services.Session, options.BatchKind, path, &rows,
                              &error)) {
        services.Prompt.Error(error);
        return false;
    }
    // The launcher is optional; without one the file is written but not opened.
    if (services.Launcher) services.Launcher->Open(path);
    services.Prompt.Information(QStringLiteral("Excel file is exported. Filename : ") + path);
    return true;
}

}  // namespace ye::reports
