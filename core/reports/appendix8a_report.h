#pragma once
// The Appendix 8A form: the benefits in kind of an employee for the year, one form per
// IRDX8A record (place of residence) and IR8A row of the last run, with the residence value,
// furniture, utilities, hotel and other benefits, amounts cut to whole dollars unless the
// print dialog keeps cents.

#include "app/session.h"
#include "data/query.h"
#include "reports/ir8a_report.h"
#include "reports/page_model.h"
#include "reports/print_options.h"

#include <QHash>
#include <optional>
#include <vector>

namespace ye::reports {

// The computed boxes of one IRDX8A record (amounts before formatting).
struct Appendix8aValues {
    Money PremisesValue;     // 2a
    Money ResidenceTaxable;  // 2d
    Money ResidenceTotal;    // 2f
    Money UtilitiesTotal;    // 2j
    Money HotelTaxable;      // 3c
    Money BenefitTotal;      // the total of the form
};

// The values of a record as the form computes them: daysInYear 365 or 366; keepCents leaves
// amounts as they are, otherwise each is cut toward zero to whole dollars.
Appendix8aValues ComputeAppendix8aValues(const Row& irdx8a, int daysInYear, bool keepCents);

struct Appendix8aRecord {
    QString EmpNo;
    QHash<QString, QString> Boxes;  // box name -> printed text
};

struct Appendix8aData {
    QString AssessmentYearText, IncomeYearText;
    std::vector<Appendix8aRecord> Records;
};

// Reads the forms of the dialog's range, picks and sort order. keepCents is the state of
// "Do not round down to the nearest dollar in the IR8A Report? ". Missing year rows are told
// ("COMPANY Year NOT FOUND!", "IR8Apara Year NOT FOUND!", "Company Name not found !"); a
// database error is shown and gives nullopt.
std::optional<Appendix8aData> LoadAppendix8aData(Connection& c, const SessionContext& session,
                                                 const PrintOptions& options, bool keepCents,
                                                 Prompter& prompter);

Document BuildAppendix8aDocument(const Appendix8aData& data);

// PrintAppendix8AForms (print dialog mode 3): false when the data could not be read.
bool PrintAppendix8AForms(ReportServices& services, const PrintOptions& options);

// One employee's Appendix 8A forms written to pdfPath, from the user's IR8AR rows of the last
// run. The generating dialog's "Print (POSTAL CODE )  ?" shapes the address and "Do not round
// down to the nearest dollar in the IR8A Report? " keeps cents, as on the printed form (both
// unticked: whole dollars). An employee without a form gets no file and false with an empty
// *error; on a failure *error holds the message, " Filename : " and the file name.
bool RenderAppendix8ADocument(Connection& c, const SessionContext& session, const QString& empNo,
                              const PrintOptions& dialog, const QString& pdfPath, QString* error);

}  // namespace ye::reports
