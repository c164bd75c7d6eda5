/*
 * Renders one PDF per employee (IR8A, IR8S, Appendix 8A/8B, pay history) and stores it in E_IRAS,
 * keyed by employee, income year and type; it also manages the employees' mail passwords. Each
 * entry function collects employee numbers and picks a renderer, then passes them to
 * GenerateEirasDocuments, which steps the progress, renders and stores each one.
 * GenerateEirasDocumentsThroughFiles adapts renderers that write a file: it reads the file back
 * into bytes. A render or store failure closes the progress, shows the error and ends the run with
 * Ok false.
 */
#include "mail/eiras_documents.h"

#include "data/connection.h"
#include "data/sql_helpers.h"
#include "ir8a/ir8a_service.h"
#include "mail/mail_texts.h"
#include "mail/pdf_encrypt.h"
#include "mail/private_files.h"
#include "reports/appendix8a_report.h"
#include "reports/appendix8b_report.h"
#include "reports/ir8a_form_data.h"
#include "reports/ir8a_layouts.h"
#include "reports/ir8s_report.h"
#include "reports/management_reports.h"
#include "reports/report_painter.h"

#include <QDir>
#include <QFile>
#include <map>

namespace ye::mail {

// Inserts or replaces by a COUNT lookup inside one transaction; USERID is set only on insert, so a
// replaced document keeps the user id of its first store.
void StoreEirasDocument(Connection& c, const SessionContext& session, const QString& empNo,
                        const QString& type, const QByteArray& pdf) {
    const QVariantMap key{{QStringLiteral("EMPNO"), empNo},
                          {QStringLiteral("YEAR"), session.IncomeYearText},
                          {QStringLiteral("TYPE"), type}};
    Transaction t(c);
    const Row found = SelectOne(c,
                                QStringLiteral("SELECT COUNT(*) AS N FROM E_IRAS WHERE EMPNO = "
                                               ":EMPNO AND YEAR = :YEAR AND TYPE = :TYPE"),
                                key);
    QVariantMap params = key;
    params.insert(QStringLiteral("REPORT"), pdf);
    if (found.Int(QStringLiteral("N")) > 0) {
        Execute(c,
                QStringLiteral("UPDATE E_IRAS SET REPORT = :REPORT WHERE EMPNO = :EMPNO AND YEAR = "
                               ":YEAR AND TYPE = :TYPE"),
                params);
    } else {
        params.insert(QStringLiteral("USERID"), session.UserId);
        Execute(c,
                QStringLiteral("INSERT INTO E_IRAS (EMPNO, YEAR, TYPE, USERID, REPORT) VALUES "
                               "(:EMPNO, :YEAR, :TYPE, :USERID, :REPORT)"),
                params);
    }
    t.Commit();
}

// Every document type stored for the employee in the session's income year, ordered by TYPE, with
// the PDF bytes from REPORT.
std::vector<EirasRow> EirasDocumentsOf(Connection& c, const SessionContext& session,
                                       const QString& empNo) {
    std::vector<EirasRow> out;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT TYPE, REPORT FROM E_IRAS WHERE EMPNO = "
                            ":EMPNO AND YEAR = :YEAR ORDER BY TYPE"),
             {{QStringLiteral("EMPNO"), empNo}, {QStringLiteral("YEAR"), session.IncomeYearText}}))
        out.push_back(
            {r.Text(QStringLiteral("TYPE")), r.Value(QStringLiteral("REPORT")).toByteArray()});
    return out;
}

GenerationResult GenerateEirasDocuments(Connection& c, const SessionContext& session,
                                        Prompter& prompter, Progress& progress,
                                        const QStringList& employees, const QString& type,
                                        const QString& fileKind, const EmployeeRenderer& render) {
    GenerationResult result;
    // When the session user matches one fixed id (case-insensitive), each stored PDF is also
    // written to a file and announced per employee.
    const bool keepFiles =
        session.UserId.compare(QLatin1String("VUDURAZE"), Qt::CaseInsensitive) == 0;
    ShowProgress(progress, static_cast<int>(employees.size()),
                 QStringLiteral("Generating PDF file..."));
    for (const QString& emp : employees) {
        progress.SetMessage(QStringLiteral("Generating PDF file...") + emp);
        // A stop leaves the documents stored so far in place; Stored counts them, Stopped is set,
        // and Ok stays false.
        if (!StepProgress(progress)) {
            result.Stopped = true;
            CloseProgress(progress);
            return result;
        }
        QByteArray pdf;
        QString error;
        // A render failure ends the whole run; documents already stored stay, since each is
        // committed in its own transaction.
        if (!render(emp, &pdf, &error)) {
            CloseProgress(progress);
            prompter.Error(error);
            return result;
        }
        // An empty PDF is neither stored nor counted in Stored.
        if (pdf.isEmpty()) continue;  // the report printed nothing for him
        try {
            StoreEirasDocument(c, session, emp, type, pdf);
        } catch (const DbError& e) {
            CloseProgress(progress);
            prompter.Error(e.Message);
            return result;
        }
        ++result.Stored;
        if (keepFiles) {
            const QString folder =
                session.TempFolder.isEmpty() ? QDir::tempPath() : session.TempFolder;
            QString writeError;
            // A failed file write is only a warning, and the run goes on.
            if (!WritePrivateFile(QDir(folder).filePath(FileSafeEmpNo(emp) + fileKind +
                                                        session.IncomeYearText +
                                                        QStringLiteral(".pdf")),
                                  pdf, &writeError))
                prompter.Warning(writeError);
            prompter.Information(QStringLiteral("Generating PDF file...") + emp);
        }
    }
    CloseProgress(progress);
    // Ok is set only when every employee has been handled.
    result.Ok = true;
    return result;
}

GenerationResult GenerateIr8aDocuments(reports::ReportServices& services, Progress& progress,
                                       const reports::PrintOptions& options) {
    using namespace reports;
    // The form data is loaded once for all employees, sorted by employee number, and then split
    // per employee in the order each first appears.
    PrintOptions o = options;
    o.SortIndex = SortEmpNo;
    // The documents carry the IR8E heading; its instruction texts are left out as on print.
    o.Ir8eHeading.Checked = true;
    o.Presealed.Checked = false;
    const auto data =
        LoadFormData(services.Data, services.Session, o, FormQueryKind::Ir8aForm, services.Prompt);
    // No form data means nothing is rendered, and the result is the default one (Ok false).
    if (!data) return {};
    QStringList employees;
    std::map<QString, std::vector<FormRecord>> records;
    for (const FormRecord& r : data->Records) {
        const QString emp = r.Data.Text(QStringLiteral("EMP_NO"));
        if (!records.count(emp)) employees << emp;
        records[emp].push_back(r);
    }
    const EmployeeRenderer render = [&](const QString& emp, QByteArray* pdf, QString* error) {
        FormData one;
        one.Settings = data->Settings;
        one.Records = records[emp];
        const Document doc = BuildIr8aDocument(one, services.Session);
        // A document without pages counts as success with no bytes, so the employee is skipped
        // rather than the run stopped.
        if (doc.Pages.empty()) return true;
        return PdfBytes(doc, pdf, error);
    };
    return GenerateEirasDocuments(services.Data, services.Session, services.Prompt, progress,
                                  employees, QString::number(kinds::Ir8a), QStringLiteral("IR8A"),
                                  render);
}

// Employee numbers the IR8A form query selects for the options, sorted by number, each listed
// once.
QStringList EirasEmployees(Connection& c, const SessionContext& session,
                           const reports::PrintOptions& options) {
    reports::PrintOptions o = options;
    o.SortIndex = reports::SortEmpNo;
    const reports::ReportQuery q =
        reports::FormEmployeeQuery(session, o, reports::FormQueryKind::Ir8aForm);
    QStringList out;
    for (const Row& r : SelectRows(c, q.Sql, q.Params)) {
        // An employee with a current and a supplementary row comes twice, next to each other.
        const QString emp = r.Text(QStringLiteral("EMP_NO"));
        // Only adjacent duplicates collapse, which is why SortIndex is forced to SortEmpNo above.
        if (out.isEmpty() || out.last() != emp) out << emp;
    }
    return out;
}

GenerationResult GenerateEirasDocumentsThroughFiles(Connection& c, const SessionContext& session,
                                                    Prompter& prompter, Progress& progress,
                                                    const QStringList& employees,
                                                    const QString& type, const QString& fileKind,
                                                    const FileRenderer& render) {
    RunFolder folder(session.TempFolder);
    // An invalid working folder stops the run before any employee is rendered.
    if (!folder.IsValid()) {
        prompter.Error(QStringLiteral("The working folder cannot be created: ") + folder.Path());
        return {};
    }
    const EmployeeRenderer bytes = [&](const QString& emp, QByteArray* pdf, QString* error) {
        const QString path = folder.File(FileSafeEmpNo(emp) + fileKind + session.IncomeYearText +
                                         QStringLiteral(".pdf"));
        folder.Files() << path;
        const bool written = render(emp, path, error);
        // The written file is read back into the PDF bytes.
        if (written) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("The file cannot be read: ") + path;
                return false;
            }
            *pdf = file.readAll();
        }
        // A renderer that returns false with an empty error means nothing to print; the lambda
        // then reports success with no bytes. With an error set, the run stops.
        QFile::remove(path);
        // No file and no error: the report had nothing to print for him.
        return written || error->isEmpty();
    };
    return GenerateEirasDocuments(c, session, prompter, progress, employees, type, fileKind, bytes);
}

GenerationResult GenerateFormDocuments(reports::ReportServices& services, Progress& progress,
                                       const reports::PrintOptions& options) {
    using namespace reports;
    Connection& c = services.Data;
    const SessionContext& session = services.Session;
    QStringList employees;
    try {
        // A DbError from the employee query is shown, and the run ends with the default result.
        employees = EirasEmployees(c, session, options);
    } catch (const DbError& e) {
        services.Prompt.Error(e.Message);
        return {};
    }
    int type = 0;
    QString fileKind;
    FileRenderer render;
    // The print mode picks the E_IRAS type code, the file name part and the renderer; any other
    // mode returns the default result without a message.
    switch (options.PrintMode) {
    case modes::EIr8s:
        type = kinds::Ir8s;
        fileKind = QStringLiteral("IR8S");
        render = [&](const QString& emp, const QString& path, QString* error) {
            return RenderIr8sDocument(c, session, emp, path, error);
        };
        break;
    case modes::EAppendix8a:
        type = kinds::Appendix8a;
        fileKind = QStringLiteral("A8A");
        render = [&](const QString& emp, const QString& path, QString* error) {
            return RenderAppendix8ADocument(c, session, emp, options, path, error);
        };
        break;
    case modes::EAppendix8b:
        type = kinds::Appendix8b;
        fileKind = QStringLiteral("A8B");
        render = [&](const QString& emp, const QString& path, QString* error) {
            return RenderAppendix8BDocument(c, session, emp, path, error);
        };
        break;
    default:
        return {};
    }
    return GenerateEirasDocumentsThroughFiles(c, session, services.Prompt, progress, employees,
                                              QString::number(type), fileKind, render);
}

// Runs the full IR8A computation with default run options and hands back only its state.
ir8a::RunState ComputeForPayHistoryDocuments(Connection& c, const SessionContext& session,
                                             Prompter& prompter, Progress& progress) {
    return ir8a::ComputeIr8a(c, session, prompter, progress, ir8a::Ir8aRunOptions{}).State;
}

GenerationResult GeneratePayHistoryDocuments(Connection& c, const SessionContext& session,
                                             Prompter& prompter, Progress& progress,
                                             const QString& employeeFrom,
                                             const QString& employeeTo) {
    // The range is compared as text; a To below From is refused, while equal bounds select one
    // employee.
    if (employeeTo.compare(employeeFrom) < 0) {
        prompter.Error(QStringLiteral("Invalid Employee No# range !"));
        return {};
    }
    reports::PrintOptions o;
    o.EmployeeFrom = employeeFrom;
    o.EmployeeTo = employeeTo;
    QStringList employees;
    try {
        employees = EirasEmployees(c, session, o);
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return {};
    }
    const GenerationResult result = GenerateEirasDocumentsThroughFiles(
        c, session, prompter, progress, employees, QString::number(kinds::PayHistory),
        QStringLiteral("PAYHIST"), [&](const QString& emp, const QString& path, QString* error) {
            return reports::RenderPayHistoryDocument(c, session, emp, path, error);
        });
    // The completion message appears only when the run was not stopped or failed.
    if (result.Ok) prompter.Information(QStringLiteral("Pay History Done"));
    return result;
}

// Gives every distinct EMP_NO a fresh random password in one transaction. Returns the rows
// updated, or -1 when the user declines or a DbError occurs.
int GenerateMailPasswords(Connection& c, Prompter& prompter) {
    if (!prompter.AskYesNo(QStringLiteral("It will overwrites all the passwords, Continue?")))
        return -1;
    try {
        Transaction t(c);
        const std::vector<Row> rows =
            SelectRows(c, QStringLiteral("SELECT DISTINCT EMP_NO FROM EMPLOYEE"));
        int changed = 0;
        SqlQuery update(c);
        update.Prepare(QStringLiteral("UPDATE EMPLOYEE SET E_PASS = :PASS WHERE EMP_NO = :EMPNO"));
        for (const Row& r : rows) {
            update.BindText(QStringLiteral("PASS"), RandomMailPassword());
            update.Bind(QStringLiteral("EMPNO"), r.Value(QStringLiteral("EMP_NO")));
            // A failed update throws, so the commit is skipped and the error is shown, with -1
            // returned.
            if (!update.Exec()) throw DbError(update.LastError());
            // This counts updated rows, not employees.
            changed += update.RowsAffected();
        }
        t.Commit();
        return changed;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return -1;
    }
}

std::vector<PasswordRow> MailPasswordRows(Connection& c, const QStringList& employees,
                                          const QDate& today) {
    std::vector<PasswordRow> out;
    // An empty list returns at once, with no query built from an empty code list.
    if (employees.isEmpty()) return out;
    // Rows whose termination date fails NotTerminatedBeforeMonth for today are dropped; the rest
    // are ordered by name, then number.
    const SqlClause in = AddCodeInList(employees, QStringLiteral("EMP_NO"), QString());
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT EMP_NO, EMP_NAME, E_PASS, TERMINATION_DATE "
                                   "FROM EMPLOYEE WHERE ") +
                        in.Text + QStringLiteral(" ORDER BY EMP_NAME, EMP_NO"),
                    in.Params))
        if (NotTerminatedBeforeMonth(r.Date(QStringLiteral("TERMINATION_DATE")), today))
            out.push_back({r.Text(QStringLiteral("EMP_NO")), r.Text(QStringLiteral("EMP_NAME")),
                           r.Text(QStringLiteral("E_PASS"))});
    return out;
}

// A single update with no transaction of its own; an unknown employee number changes nothing and
// raises no error here.
void SaveMailPassword(Connection& c, const QString& empNo, const QString& password) {
    Execute(c, QStringLiteral("UPDATE EMPLOYEE SET E_PASS = :PASS WHERE EMP_NO = :EMPNO"),
            {{QStringLiteral("PASS"), password}, {QStringLiteral("EMPNO"), empNo}});
}

}  // namespace ye::mail
