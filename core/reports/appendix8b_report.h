#pragma once
// The Appendix 8B form: per employee, the gains from share options and share plans of the
// year (APPD8B), grouped by page (GRPID), employee and section A to D, with the section totals
// and the Section E total. Printed from the "Report Printing" dialog after a duplicate check
// ("A8B ERROR LISTING" instead of the form when a share record was entered twice), or rendered
// for one employee into a PDF file for the employee's electronic documents.

#include "app/session.h"
#include "data/query.h"
#include "reports/ir8a_report.h"
#include "reports/page_model.h"

#include <optional>
#include <vector>

namespace ye::reports {

// The boxes of the "Report Printing" dialog.
struct Appendix8bOptions {
    QString EmployeeFrom, EmployeeTo;  // EMP_NO, both inclusive
    bool Form8eHeading = false;        // "Print FORM8E Heading"
    bool RevisedCopy = false;          // "Print Revised Copy"
    bool OrderByName = false;          // "Order By Name?"
    QString ActionLetter = QStringLiteral("V");
};

// One APPD8B row with the employee's particulars, amounts x 10000.
struct Appendix8bRecord {
    QString EmpNo, EmpName, NewIc, TaxRefNo;
    int GroupId = 0;
    QString Type;  // "A_ESOP", "B_EESOP", "C_CSOP", "D_ERIS"
    QString RcbNo, CompanyName, ShareType;
    QDate GrantDate, ExerciseDate;
    double Price = 0, MarketValueGrant = 0, MarketValueExercise = 0, Shares = 0;
    Money Eesop, Csop, Eris, GrossNqte, GrossSog;
};

struct Appendix8bSettings {
    bool Form8eHeading = false, RevisedCopy = false;
    int IncomeYear = 0;
    QString IncomeYearText, AssessmentYearText;
    QDate PrintDate;
    QString CoReg, Company, TelNo, AuthorisedPerson, Designation;
    QDate ErisDate;
};

struct Appendix8bData {
    Appendix8bSettings Settings;
    std::vector<Appendix8bRecord> Records;
};

// The report rows of the user's employees in the range under his restriction and the
// selection, without remark rows, by employee number (or name), page, section and order.
// Throws DbError.
Appendix8bData LoadAppendix8bData(Connection& c, const SessionContext& session,
                                  const Appendix8bOptions& options);
// The same for one employee, ordered by the print dialog's sort index. Throws DbError.
Appendix8bData LoadAppendix8bEmployee(Connection& c, const SessionContext& session,
                                      const QString& empNo);

// The duplicate share records of the employees in the report: one message per group of rows
// that agree in every particular of the exercise ("Employee No E001 Section B (ERIS) -
// Duplicate sub-record exists. ..."). Throws DbError.
QStringList Appendix8bDuplicates(Connection& c, const SessionContext& session,
                                 const Appendix8bData& report);

Document BuildAppendix8bDocument(const Appendix8bData& data);
// "A8B ERROR LISTING": the date and one line per message.
Document BuildA8bErrorListing(const QStringList& messages, const QDate& today);

struct Appendix8bPrintResult {
    bool Ok = false;          // false: a database error was shown, nothing printed
    bool Duplicates = false;  // the listing was shown instead of the form
    QStringList Messages;     // the listing's lines
    int Pages = 0;            // pages of the document handed to the output
};

// The "&Preview" action of "Report Printing": duplicate check (messages logged in ERRORLOG
// for the user, listed, then removed), otherwise the form to the output.
Appendix8bPrintResult PrintAppendix8BForms(ReportServices& services,
                                           const Appendix8bOptions& options, const QDate& today);

// One employee's Appendix 8B written to pdfPath (no duplicate check, no revised mark). An
// employee without share records gets no file and false with an empty *error. On a failure
// *error holds the message followed by " Filename : " and the file name.
bool RenderAppendix8BDocument(Connection& c, const SessionContext& session, const QString& empNo,
                              const QString& pdfPath, QString* error);

}  // namespace ye::reports
