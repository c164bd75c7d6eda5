#pragma once
// The employees' documents kept for mailing (E_IRAS, one row per employee, year and kind):
// storing a rendered PDF, generating a kind's documents from the user's last IR8A run, and
// the employees' mail passwords (EMPLOYEE.E_PASS).

#include "app/session.h"
#include "ir8a/ir8a_run.h"
#include "reports/ir8a_report.h"
#include "reports/print_options.h"
#include "util/clock.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <functional>

namespace ye::mail {

// StoreEirasDocument: replaces REPORT of the row (EMPNO, YEAR = income year, TYPE) when there
// is one, keeping its USERID; otherwise adds the row with USERID = the session's user. Throws
// DbError.
void StoreEirasDocument(Connection& c, const SessionContext& session, const QString& empNo,
                        const QString& type, const QByteArray& pdf);

struct EirasRow {
    QString Type;
    QByteArray Report;
};
// The employee's documents of the income year, by TYPE. Throws DbError.
std::vector<EirasRow> EirasDocumentsOf(Connection& c, const SessionContext& session,
                                       const QString& empNo);

// One employee's document of a kind: the PDF bytes, or *error. An empty result without an error
// means the report had nothing to print for the employee (nothing is stored then).
using EmployeeRenderer = std::function<bool(const QString& empNo, QByteArray* pdf, QString* error)>;

struct GenerationResult {
    bool Ok = false;       // every employee was rendered and stored
    bool Stopped = false;  // the user stopped it; what was stored stays
    int Stored = 0;
};

// The generation loop: "Generating PDF file..." + EMP_NO per employee in the progress window
// (the user may stop), each document stored under type. A render or database error is shown
// and ends the generation; rows stored before stay. The maintenance user VUDURAZE also keeps
// each file in the session's temporary folder (fileKind names it: EMP_NO + kind + year + ".pdf")
// and sees "Generating PDF file..." + EMP_NO for each.
GenerationResult GenerateEirasDocuments(Connection& c, const SessionContext& session,
                                        Prompter& prompter, Progress& progress,
                                        const QStringList& employees, const QString& type,
                                        const QString& fileKind, const EmployeeRenderer& render);

// The IR8A documents (TYPE "1") of the print dialog's generate mode: each employee of the
// dialog's query (the user's IR8A rows in the range, under the selection, restriction and
// picks), by EMP_NO, with his records on the IR8A form with the IR8E heading.
GenerationResult GenerateIr8aDocuments(reports::ReportServices& services, Progress& progress,
                                       const reports::PrintOptions& options);

// The employees a generate mode makes documents for: the user's employees with an IR8AR row of
// the last run, in the dialog's range, under the selection and the user's restriction, narrowed
// by the picked employees, departments and cost centres, by EMP_NO. Throws DbError.
QStringList EirasEmployees(Connection& c, const SessionContext& session,
                           const reports::PrintOptions& options);

// One employee's document rendered to a file by the reports.
using FileRenderer =
    std::function<bool(const QString& empNo, const QString& pdfPath, QString* error)>;

// The generation loop with a renderer that writes files: each employee's file is written to a
// private temporary folder (owner-only, made for this generation and removed with it), its
// bytes are stored under type and the file is deleted. A renderer that writes no file and
// gives no error means no document for that employee.
GenerationResult GenerateEirasDocumentsThroughFiles(Connection& c, const SessionContext& session,
                                                    Prompter& prompter, Progress& progress,
                                                    const QStringList& employees,
                                                    const QString& type, const QString& fileKind,
                                                    const FileRenderer& render);

// The IR8S (mode 101, TYPE "2"), Appendix 8A (102, "3") and Appendix 8B (103, "5") documents of
// the print dialog's generate modes: each employee of EirasEmployees with his form alone. An
// employee without the form (no CPF rows of the year; no benefits in kind; no share records)
// gets no document.
GenerationResult GenerateFormDocuments(reports::ReportServices& services, Progress& progress,
                                       const reports::PrintOptions& options);

// "E - Pay History": first the IR8A computation with default options (the employees come from
// its rows), as the menu entry runs it before its dialog shows.
ir8a::RunState ComputeForPayHistoryDocuments(Connection& c, const SessionContext& session,
                                             Prompter& prompter, Progress& progress);
// Its "Generate": the pay history report of each employee of the range (TYPE "4"); an
// employee without a pay run of the year gets no document. A reversed range fails with
// "Invalid Employee No# range !"; a generation that went through ends with "Pay History Done".
GenerationResult GeneratePayHistoryDocuments(Connection& c, const SessionContext& session,
                                             Prompter& prompter, Progress& progress,
                                             const QString& employeeFrom,
                                             const QString& employeeTo);

// GenerateMailPasswords: asks "It will overwrites all the passwords, Continue?"; on Yes gives
// every EMPLOYEE row a new 8-digit password from the system's cryptographic random source.
// Returns the rows changed, -1 when not asked through or failed (the error was shown).
int GenerateMailPasswords(Connection& c, Prompter& prompter);

struct PasswordRow {
    QString EmpNo, Name, Password;
};
// EditMailPasswords' rows: the given employees that are not terminated before today's month,
// by EMP_NAME. Throws DbError.
std::vector<PasswordRow> MailPasswordRows(Connection& c, const QStringList& employees,
                                          const QDate& today);
// Stores one edited password. Throws DbError.
void SaveMailPassword(Connection& c, const QString& empNo, const QString& password);

}  // namespace ye::mail
