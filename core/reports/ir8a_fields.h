#pragma once
// What each box of the IR8A form prints for one record: one function per box, so that the
// layouts only place them and tests can ask any of them directly. Amounts print "NA" where a
// box has nothing to report; a supplementary record ("L", last year's income) leaves several
// boxes at "NA".

#include "reports/ir8a_form_data.h"

namespace ye::reports::fields {

using R = FormRecord;
using S = FormSettings;

// "NA" for 0, else the amount by the picture.
QString AmountOrNa(Money amount, const QString& picture);

// Header.
QString FormName(const S& s);  // "FORM IR8A", "FORM IR8E" with the IR8E heading
QString
TitleText(const R& r,
          const S& s);  // "Return of Employee's Remuneration for the year ended 31 Dec YYYY"
QString AssessmentYear(const R& r, const S& s);
QString AmendmentMark(const R& r);      // "(A)" for batch "A" or "R"
QString SupplementaryMark(const R& r);  // "Supplimentary" for a supplementary record
QString EmployeeNumber(const R& r, const S& s);
QString FormNumber(const S& s);  // "IR8A(1/2015)"
QString FilingLine(const S& s);
QString
BonusCaption(const S& s);  // "(non-contractual bonus paid in 2014 and/or contractual bonus)"
QString Ir8eStatement();

// Particulars.
// INCOME_TAX_AC_NO; NEW_IC when it begins with "S" or "T"; when still blank EMP_PASS_AC_NO,
// else PASSPORT_NO.
QString IdentificationNumber(const Row& employee);
bool HasNric(const Row& employee);  // NEW_IC begins with "S" or "T"
QString AddressLine3(const R& r, const S& s);
QString DateOfBirth(const R& r);
QString Sex(const R& r);  // "Male" / "Female"
// HIRED_DATE, or the linked employee's hire date; blank when its year is after 1968 and is
// not the income year.
QString Commencement(const R& r, const S& s);
// TERMINATION_DATE; blank unless the year of LAST_PAYMENT_DATE (or, when not set, of
// TERMINATION_DATE) is the income year.
QString Cessation(const R& r, const S& s);
QString ServiceYears(const R& r, const S& s);  // LEN_OF_SVS_YRS "0.##"; blank without lump sums
QString ServiceLabel(const R& r, const S& s);  // " YR(S) ", "NA " without lump sums

// Income.
QString GrossWage(const R& r);
QString NspText(const R& r);  // "(Less NSP 35.50)"
QString Bonus(const R& r);
QString DirectorFee(const R& r);
QString DirectorApproval(const R& r, const S& s);
QString Transport(const R& r);
QString Entertainment(const R& r);
QString OtherAllowance(const R& r);
QString AllowanceTotal(const R& r);
QString Commission(const R& r);
QString CommissionFrom(const R& r, const S& s);
QString CommissionTo(const R& r, const S& s);
bool MonthlyStruck(const R& r, const S& s);
bool OtherThanMonthlyStruck(const R& r, const S& s);
QString Pension(const R& r);
QString LumpSum(const R& r);
QString LumpSumItem(const R& r, int n);  // GRATUITY1..GRATUITY5
QString GratuityRemark(const R& r);
QString ApprovalObtained(const R& r);  // "Yes" / "No"; blank without compensation
QString ApprovalDate(const R& r);
QString ReasonForPayment(const R& r);
QString BasisOfPayment(const R& r);
QString RetirementFund(const R& r);
QString AccruedTo1992(const R& r);
QString AccruedFrom1993(const R& r);
QString OverseasFund(const R& r, const S& s);  // whole dollars unless "do not round down" is ticked
QString ExcessCpf(const R& r);
QString ShareGains(const R& r);
QString BenefitsInKind(const R& r);
QString Total(const R& r);
QString TaxBorne(const R& r, const S& s);  // "YES" / "NO" / ""
QString TaxBorneIncome(const R& r);
QString TaxBorneFixed(const R& r);
bool SecondTaxNoteShown(const R& r);

// Deductions.
QString Cpf(const R& r);
bool CpfStruck(const R& r, const S& s);
bool DesignatedFundStruck(const S& s);
QString CpfFundName(const S& s);
QString Donations(const R& r);
// Struck unless the record's flag (ISMOSQ, ISCOMC, ISSINDA, ISCDAC, ISEUCF) is "X".
bool DonationStruck(const R& r, const char* flagColumn);
bool OtherDonationsStruck(const R& r);
QString Mosque(const R& r);

// Declaration.
QString EmployerAddress3(const S& s);
QString TelNo(const S& s);
QString DeclarationDate(const S& s);
QString Remark(const R& r);

// Customised form.
QString CustomisedName(const R& r);
QStringList CustomisedAddress(const R& r);
QString CustomisedBonusCaption(const R& r, const S& s);

// FORM E.
QString NricOrPassport(const R& r);

}  // namespace ye::reports::fields
