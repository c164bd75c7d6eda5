#pragma once
// "IRAS Parameter Setup": the employer's yearly declarations in the IR8APARA row of the income
// year, the reference row "9998", the residence switch PAYPARA.COMPUTE_RESIDENCE, and the
// checks that run when the window closes.

#include "app/session.h"
#include "setup/ir8a_seams.h"
#include "setup/tax_lines.h"

#include <QDate>
#include <optional>

namespace ye {

// The reference row read by the IR8A run.
inline const char* const ReferenceParameterYear = "9998";

// The IR8APARA columns the setup window edits. Flags hold "T"/"F"; periods "YYYYMM".
struct IrasParameters {
    QString Year;
    QString CompanyType;  // COMPANY_TYPE: 1, 4, 5, 6 or 9
    QString PayerId;      // PAYER_ID: 7, 8, A, I, U (C, M, G in older data)
    QString CommPayment;  // COMM_PAYMENT: M, O, B or empty
    QString CommPeriod1, CommPeriod2;
    QString BonusFrom, BonusTo, BonusPeriod;
    QString Paid19971998;   // PAID_1997_1998: last year's bonus paid in the income year
    QString Include1;       // INCLUDE1: its CPF in the supplementary form
    QString BonusPaid1999;  // BONUS_PAID_1999: the income year's bonus paid next year
    QString Include2;       // INCLUDE2
    QString IncomeTax;      // INCOME_TAX: tax borne by the employer
    QString IsConverted, ConvertPeriod;
    QString AuthorisedPerson, Designation, EmailAddr;
    QString Nsp1, Nsp2;
    QDate BonusDeclared1997;  // 1997_BONUS_DECLARED
    QDate BonusDeclared1998;  // 1998_BONUS_DECLARED
    QDate DirectorApproval;
    QDate ErisDate;

    bool operator==(const IrasParameters&) const = default;
};

// The row of a year; nullopt when there is none. Throws DbError.
std::optional<IrasParameters> ReadIrasParameters(Connection& c, const QString& year);
// Writes the edited columns of the row of p.Year. Throws DbError.
void WriteIrasParameters(Connection& c, const IrasParameters& p);

// Adds the income year's row when it is missing, as a first use of the year does: organisation
// type and payer ID type from the previous year's row, COMM_PAYMENT "M", PAID_1997_1998,
// INCLUDE1, BONUS_PAID_1999, INCLUDE2 and IS_CONVERTED "F". Returns true when it added the
// row. Runs in the caller's transaction; throws DbError.
bool StartYearParameters(Connection& c, const SessionContext& session);

// The twelve periods of the income year, "YYYY01" to "YYYY12".
QStringList YearPeriods(const SessionContext& session);

struct IrasParameterState {
    IrasParameters Row;         // as on screen
    IrasParameters Stored;      // as last stored
    QString ReferenceInclude2;  // INCLUDE2 of "9998", as on screen
    QString StoredReferenceInclude2;
    QString ReferenceIncomeTax;    // INCOME_TAX of "9998": shows the tax-borne box
    bool ComputeResidence = true;  // "Auto Compute Residence Value (For Appendix 8A)"
    QStringList Periods;
    std::vector<ListChoice> NspCodes;  // Caption: code, Stored: description of the year's codes

    bool Changed() const { return Row != Stored || !ComputeResidence; }
};

// Opening: the reference row (made with INCLUDE2 "T" when missing), the year's row (started
// when missing), the defaults of empty values, the cut-off period, and the IS_VOL of the
// other-allowance codes ("T" for TRAN, "E" for ENTE, else "O"). Every change is stored in
// one transaction. Throws DbError (nothing is then changed).
IrasParameterState OpenIrasParameters(Connection& c, const SessionContext& session);

// Rules while the window is open.
// Choosing a bonus period other than December while PAID_1997_1998 is "T" moves BONUS_FROM
// to the month after it.
void ChooseBonusPeriod(IrasParameters& p, const QString& period, const SessionContext& session);
// Clicking the BONUS_PAID_1999 box clears INCLUDE2.
void ClickBonusPaid1999(IrasParameters& p, bool ticked);
// Unticking PAID_1997_1998 clears INCLUDE1.
void SetPaid19971998(IrasParameters& p, bool ticked);
// "IRAS recommended to exclude the BONUS'CPF for Bonus paid in year 2015!" before the year's
// row is stored with INCLUDE2 "T"; "" otherwise.
QString BeforeSaveMessage(const IrasParameters& p, const SessionContext& session);

bool ValidCompanyType(const QString& type);
bool ValidPayerId(const QString& payerId);

// One message of the closing checks.
struct ParameterCheck {
    QString Text;
    bool Question = false;  // asked in the window
    bool Stops = false;     // keeps the row from being saved
};
// The closing checks on a row without asking or saving: the messages the window would show,
// in its order, ending with the first that stops the save.
std::vector<ParameterCheck> CheckIrasParameters(const IrasParameters& p,
                                                const SessionContext& session);

enum class ParameterClose {
    Closed,                 // the window may close
    StayOpen,               // a refusal or a failed save: the window stays open
    FocusAuthorisedPerson,  // "Item 5" is incomplete and the user goes back to it
    EndProgram              // the user chose to end the program
};
// Closing: the checks in their order with their questions, then "Save Record ? " for unsaved
// changes (the row, PAYPARA.COMPUTE_RESIDENCE, then the IR8A module once) and the reference
// row. Stores go through transactions; an engine error is shown and keeps the window open.
ParameterClose CloseIrasParameters(Connection& c, const SessionContext& session,
                                   IrasParameterState& state, Prompter& prompter,
                                   Ir8aModuleStarter& module);

}  // namespace ye
