#pragma once
// The IR8S form: per employee the month-by-month CPF wages and contributions of the year
// (from the employee's IR8S rows when he has one for January, otherwise from the payroll's
// year-to-date CPF rows with the bonus adjustment of the additional wages), the excess or
// voluntary contributions of the last IR8A run, and up to three refunds.

#include "app/session.h"
#include "data/query.h"
#include "reports/ir8a_report.h"
#include "reports/page_model.h"
#include "reports/print_options.h"

#include <array>
#include <optional>
#include <vector>

namespace ye::reports {

// The six monthly columns in the order of section A.
enum Ir8sColumn { CpfOwWage, OwCpfEmper, OwCpfEmpee, CpfAwWage, AwCpfEmper, AwCpfEmpee };
inline constexpr int kIr8sColumns = 6;
using Ir8sValues = std::array<Money, kIr8sColumns>;

struct BonusRow {
    QString Period;
    double Bonus = 0;
    bool BonusP = false;  // BONUSP "T"
};

// The IR8APARA switches of the bonus adjustment.
struct BonusRules {
    bool Paid19971998 = false;  // PAID_1997_1998 "T"
    bool Paid1999 = false;      // BONUS_PAID_1999 "T"
    QString BonusPeriod;        // BONUS_PERIOD
};

// What one employee's section A is computed from.
struct Ir8sSources {
    // IR8S rows of the year by month (index 0 = January); unset where there is none.
    std::array<std::optional<Ir8sValues>, 12> Ir8s;
    // YTDEMPL sums of the year by month; unset where there is none.
    std::array<std::optional<Ir8sValues>, 12> Ytd;
    // EMPBONUS rows of the employee from January of the income year, in period and cycle order.
    std::vector<BonusRow> Bonuses;
};

// The additional wages' adjustment of a month: the employee's bonuses of that month (in
// December also those paid after it up to the end of the assessment year) subtracted when
// already counted in the year, added when paid later and the parameters say so.
Money BonusPrintAdjustment(const Ir8sSources& src, int month, const BonusRules& rules,
                           const QString& incomeYearText, const QString& assessmentYearText);
// A month's value of a column as printed (before formatting): employee and employer
// contributions as absolute values, the additional wages with their sign.
Money MonthlyCpfPrintValue(const Ir8sSources& src, int month, Ir8sColumn column,
                           const BonusRules& rules, const QString& incomeYearText,
                           const QString& assessmentYearText);
Money YearlyCpfPrintTotal(const Ir8sSources& src, Ir8sColumn column, const BonusRules& rules,
                          const QString& incomeYearText, const QString& assessmentYearText);

struct Ir8sRefundLine {
    Money AddWages, ErRefund, ErInt, EeRefund, EeInt;
    QDate From, To, PayDate, ErDate, EeDate;
};

// One form, every box as printed.
struct Ir8sRecord {
    QString EmpNo, EmpName, TaxRef, DateOfBirth, Commencement, Cessation, PrGranted, PrRenounced,
        Remark;
    bool Nric = false;  // the tax reference is an NRIC (the FIN caption is struck), else a FIN
    std::array<Ir8sValues, 12> Months{};
    Ir8sValues Totals{};
    bool FullContributionYes = false, FullContributionNo = false;
    bool HasIr8a = false;                  // the user's IR8AR row of the current year exists
    Money EmployerExcess, EmployeeExcess;  // PAYMENT_IN_LIEU, VOLEMPEE
    std::vector<Ir8sRefundLine> Refunds;   // at most three
};

struct Ir8sSettings {
    QString IncomeYearText, AssessmentYearText;
    QDate PrintDate;
    QString CoReg, Company, TelNo, AuthorisedPerson, Designation;
};

struct Ir8sData {
    Ir8sSettings Settings;
    std::vector<Ir8sRecord> Records;
};

// Reads the forms of the dialog's range, picks and sort order; with the first option box
// ticked and shown, only employees whose CPF wages reach 76,500 or who contribute overseas,
// plus those whose IR8A row shows excess contributions. Missing year rows and payroll
// company are told ("Unable to locate Company Year Database!", "Unable to locate IR8Apara
// Year Database!", "Company Name not found !"); a database error is shown and gives nullopt.
std::optional<Ir8sData> LoadIr8sData(Connection& c, const SessionContext& session,
                                     const PrintOptions& options, Prompter& prompter);

Document BuildIr8sDocument(const Ir8sData& data);

// PrintIr8sForms (print dialog mode 2): false when the data could not be read.
bool PrintIr8sForms(ReportServices& services, const PrintOptions& options);

// One employee's IR8S written to pdfPath, from the user's IR8AR rows of the last run. An
// employee without CPF rows of the year gets no file and false with an empty *error; on a
// failure *error holds the message followed by " Filename : " and the file name.
bool RenderIr8sDocument(Connection& c, const SessionContext& session, const QString& empNo,
                        const QString& pdfPath, QString* error);

}  // namespace ye::reports
