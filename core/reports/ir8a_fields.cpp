/*
 * Turns the columns of one IR8A row (its Data and Irdx records) and the shared settings (Options,
 * Ir8apara, Employer, Paypara1, the years and print date) into the display strings and strike-out
 * flags of the form's fields. Most amounts pass through AmountOrNa, which prints "NA" for zero, or
 * CurrentOnly, which also prints "NA" for every supplementary row. Supplementary rows move the
 * title year back one, swap the assessment year text for the income year text and blank several
 * current-year fields. Option checkboxes pick the heading, postal code labels, dollar truncation
 * and whether service years show. The functions are independent of each other and keep no state
 * beyond two constant strings.
 */
#include "reports/ir8a_fields.h"

#include "reports/report_format.h"
#include "util/date.h"

namespace ye::reports::fields {

namespace {
// Picture used by most money fields; several fields pass their own, such as "#,##0.00" or "0.00".
const QString kAmount = QStringLiteral("##,##0.00");
const QString kNa = QStringLiteral("NA");

// Each helper reads one named column, converted from Latin-1, from the row's Data or Irdx record
// or from Ir8apara.
Money Amt(const R& r, const char* column) {
    return r.Data.Amount(QString::fromLatin1(column));
}
Money IrdxAmt(const R& r, const char* column) {
    return r.Irdx.Amount(QString::fromLatin1(column));
}
QString Text(const R& r, const char* column) {
    return r.Data.Text(QString::fromLatin1(column));
}
QString IrdxText(const R& r, const char* column) {
    return r.Irdx.Text(QString::fromLatin1(column));
}
QString Para(const S& s, const char* column) {
    return s.Ir8apara.Text(QString::fromLatin1(column));
}
// "NA" for a supplementary record or 0.
QString CurrentOnly(const R& r, Money m, const QString& picture) {
    // A supplementary row prints "NA" even for a non-zero amount; a current row still gets "NA"
    // for zero through AmountOrNa.
    return r.IsSupplementary() ? kNa : AmountOrNa(m, picture);
}
bool CommissionShown(const R& r) {
    // Both commission strike flags depend on this: a non-zero amount on a non-supplementary row.
    return !Amt(r, "COMMISSIONAMT").IsZero() && !r.IsSupplementary();
}
}  // namespace

QString AmountOrNa(Money amount, const QString& picture) {
    // Zero gives "NA", so these fields never print 0.00.
    return amount.IsZero() ? kNa : FormatAmount(amount, picture);
}

QString FormName(const S& s) {
    return s.Options.Ir8eHeading.Checked ? QStringLiteral("FORM IR8E")
                                         : QStringLiteral("FORM IR8A");
}

QString TitleText(const R& r, const S& s) {
    // With IncomeYear 2020 a supplementary row's title ends "31 Dec 2019", a current row's "31 Dec
    // 2020".
    const int year = r.IsSupplementary() ? s.IncomeYear - 1 : s.IncomeYear;
    return QStringLiteral("Return of Employee's Remuneration for the year ended 31 Dec ") +
           QString::number(year);
}

QString AssessmentYear(const R& r, const S& s) {
    return r.IsSupplementary() ? s.IncomeYearText : s.AssessmentYearText;
}

QString AmendmentMark(const R& r) {
    const QString batch = Text(r, "BATCH_IND");
    // Batch indicator "A" or "R" gives the amendment mark; any other value, including empty, gives
    // none.
    return batch == QLatin1String("A") || batch == QLatin1String("R") ? QStringLiteral("(A)")
                                                                      : QString();
}

QString SupplementaryMark(const R& r) {
    return r.IsSupplementary() ? QStringLiteral("Supplimentary") : QString();
}

QString EmployeeNumber(const R& r, const S& s) {
    return s.Options.EmployeeNumber.Checked ? QStringLiteral("Employee No : ") + Text(r, "EMP_NO")
                                            : QString();
}

QString FormNumber(const S& s) {
    return QStringLiteral("IR8A(1/") + s.AssessmentYearText + QLatin1Char(')');
}

QString FilingLine(const S& s) {
    return QStringLiteral("Fill in this form and give it to your employee/pensioner by 1 Mar ") +
           s.AssessmentYearText +
           QStringLiteral(" for his submission together with his Income Tax Return");
}

QString BonusCaption(const S& s) {
    return QStringLiteral("(non-contractual bonus paid in ") + s.IncomeYearText +
           QStringLiteral(" and/or contractual bonus)");
}

QString Ir8eStatement() {
    return QStringLiteral(
        "The income and deductions printed on this statement are NOT REQUIRED to be reported in "
        "your "
        "tax form.  It will be automatically included in your Income Tax Notice of Assessment.  "
        "This statement is for your retention.");
}

bool HasNric(const Row& e) {
    const QString ic = e.Text(QStringLiteral("NEW_IC"));
    // Only the first character is tested, so any NEW_IC starting with S or T counts.
    return ic.startsWith(QLatin1Char('S')) || ic.startsWith(QLatin1Char('T'));
}

// Precedence: NEW_IC when HasNric holds, else INCOME_TAX_AC_NO; if that is blank after trimming,
// EMP_PASS_AC_NO, then PASSPORT_NO when that is empty (untrimmed).
QString IdentificationNumber(const Row& e) {
    QString id = e.Text(QStringLiteral("INCOME_TAX_AC_NO"));
    if (HasNric(e)) id = e.Text(QStringLiteral("NEW_IC"));
    if (id.trimmed().isEmpty()) {
        id = e.Text(QStringLiteral("EMP_PASS_AC_NO"));
        if (id.isEmpty()) id = e.Text(QStringLiteral("PASSPORT_NO"));
    }
    return id;
}

QString AddressLine3(const R& r, const S& s) {
    const QString addr3 = Text(r, "ADDR3");
    const QString postal = Text(r, "POSTAL_CODE");
    // Without a postal code ADDR3 is returned as is; otherwise the code is appended in brackets,
    // labelled only when the PostalCode option is ticked.
    if (postal.isEmpty()) return addr3;
    return addr3 +
           (s.Options.PostalCode.Checked ? QStringLiteral("  Postal Code (")
                                         : QStringLiteral("  (")) +
           postal + QLatin1Char(')');
}

QString DateOfBirth(const R& r) {
    return FormatDate(r.Data.Date(QStringLiteral("DOB")));
}

QString Sex(const R& r) {
    // Any value other than "M", including empty, prints Female.
    return Text(r, "SEX") == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
}

QString Commencement(const R& r, const S& s) {
    // Merged rows use the stored merge hire date in place of HIRED_DATE.
    const QDate d = r.Merged ? r.MergeHired : r.Data.Date(QStringLiteral("HIRED_DATE"));
    const int year = DateYear(d);
    // The date shows only when its year is the income year or 1968 or earlier; with income year
    // 2020, a 2015 hire prints nothing and a 2020 hire prints the date.
    if (year > 1968 && year != s.IncomeYear) return QString();
    return FormatDate(d);
}

QString Cessation(const R& r, const S& s) {
    const QDate last = r.Data.Date(QStringLiteral("LAST_PAYMENT_DATE"));
    const QDate termination = r.Data.Date(QStringLiteral("TERMINATION_DATE"));
    // A valid last payment date decides the year; otherwise the termination date does. The printed
    // date is always the termination date.
    const QDate decides = last.isValid() ? last : termination;
    if (DateYear(decides) != s.IncomeYear) return QString();
    return FormatDate(termination);
}

namespace {
bool NoLumpSum(const R& r) {
    // True only when all five gratuity columns are zero.
    for (const char* c : {"GRATUITY1", "GRATUITY2", "GRATUITY3", "GRATUITY4", "GRATUITY5"})
        if (!Amt(r, c).IsZero()) return false;
    return true;
}
}  // namespace

QString ServiceYears(const R& r, const S& s) {
    // Hidden by the NoServiceYears option or when there is no lump sum; otherwise LEN_OF_SVS_YRS
    // with at most two decimals.
    if (s.Options.NoServiceYears.Checked || NoLumpSum(r)) return QString();
    return FormatNumber(r.Data.Float(QStringLiteral("LEN_OF_SVS_YRS")), QStringLiteral("0.##"));
}

QString ServiceLabel(const R& r, const S& s) {
    if (s.Options.NoServiceYears.Checked) return QString();
    // Pairs with ServiceYears: "NA " stands in the label when there is no lump sum.
    return NoLumpSum(r) ? QStringLiteral("NA ") : QStringLiteral(" YR(S) ");
}

QString GrossWage(const R& r) {
    return AmountOrNa(Amt(r, "GROSSWAGE"), QStringLiteral("#,##0.00"));
}

QString NspText(const R& r) {
    const Money nsp = Amt(r, "NSPAMT");
    // Empty for zero or supplementary rows; a negative NSP amount prints as its absolute value,
    // e.g. -50 gives "(Less NSP 50.00)".
    if (nsp.IsZero() || r.IsSupplementary()) return QString();
    return QStringLiteral("(Less NSP ") +
           FormatAmount(nsp.IsNegative() ? -nsp : nsp, QStringLiteral("####0.00")) +
           QLatin1Char(')');
}

QString Bonus(const R& r) {
    return AmountOrNa(Amt(r, "BONUS"), kAmount);
}
QString DirectorFee(const R& r) {
    return AmountOrNa(Amt(r, "DIRECTORFEE"), kAmount);
}

QString DirectorApproval(const R& r, const S& s) {
    // The approval date comes from Ir8apara and shows only with a director fee on a current row.
    if (Amt(r, "DIRECTORFEE").IsZero() || r.IsSupplementary()) return QString();
    return FormatDate(s.Ir8apara.Date(QStringLiteral("DIRECTOR_APPROVAL")));
}

QString Transport(const R& r) {
    return CurrentOnly(r, Amt(r, "TRANSAMT"), QStringLiteral("#,##0.00"));
}
QString Entertainment(const R& r) {
    return CurrentOnly(r, Amt(r, "ENTERAMT"), QStringLiteral("#,##0.00"));
}
QString OtherAllowance(const R& r) {
    return CurrentOnly(r, Amt(r, "OTHERAMT"), QStringLiteral("#,##0.00"));
}

QString AllowanceTotal(const R& r) {
    // Sums the three allowances without the supplementary test, so a supplementary row can show a
    // total while each item shows "NA".
    return AmountOrNa(Amt(r, "TRANSAMT") + Amt(r, "ENTERAMT") + Amt(r, "OTHERAMT"), kAmount);
}

QString Commission(const R& r) {
    return AmountOrNa(Amt(r, "COMMISSIONAMT"), kAmount);
}

QString CommissionFrom(const R& r, const S& s) {
    // The period ends appear whenever commission is non-zero, supplementary rows included, unlike
    // CommissionShown.
    return Amt(r, "COMMISSIONAMT").IsZero() ? QString() : Para(s, "COMM_PERIOD1");
}

QString CommissionTo(const R& r, const S& s) {
    return Amt(r, "COMMISSIONAMT").IsZero() ? QString() : Para(s, "COMM_PERIOD2");
}

bool MonthlyStruck(const R& r, const S& s) {
    // With payment code "M" only the other-than-monthly box is struck; with "O" only this one;
    // with any other code, empty included, both are.
    return CommissionShown(r) && Para(s, "COMM_PAYMENT") != QLatin1String("M");
}

bool OtherThanMonthlyStruck(const R& r, const S& s) {
    return CommissionShown(r) && Para(s, "COMM_PAYMENT") != QLatin1String("O");
}

QString Pension(const R& r) {
    return AmountOrNa(Amt(r, "PENSIONAMT"), kAmount);
}
QString LumpSum(const R& r) {
    return AmountOrNa(Amt(r, "GRATUITYAMT"), kAmount);
}

QString LumpSumItem(const R& r, int n) {
    // n selects GRATUITY1 to GRATUITY5; the column name is built with arg.
    return AmountOrNa(r.Data.Amount(QStringLiteral("GRATUITY%1").arg(n)), kAmount);
}

QString GratuityRemark(const R& r) {
    return IrdxText(r, "GRATUITY_REMARK");
}

QString ApprovalObtained(const R& r) {
    // Filled only when GRATUITY2 is non-zero; "Y" and "N" become Yes and No, any other code passes
    // through unchanged.
    if (Amt(r, "GRATUITY2").IsZero()) return QString();
    const QString v = IrdxText(r, "RETRENCH_APPROVED");
    if (v == QLatin1String("Y")) return QStringLiteral("Yes");
    if (v == QLatin1String("N")) return QStringLiteral("No");
    return v;
}

QString ApprovalDate(const R& r) {
    if (Amt(r, "GRATUITY2").IsZero()) return QString();
    return FormatDate(r.Irdx.Date(QStringLiteral("RETRENCH_APPR_DATE")));
}

QString ReasonForPayment(const R& r) {
    return IrdxText(r, "LUMPSUM_DESC1");
}
QString BasisOfPayment(const R& r) {
    return IrdxText(r, "LUMPSUM_DESC2");
}

QString RetirementFund(const R& r) {
    return r.IsSupplementary() ? QString() : IrdxText(r, "FUND_DESC");
}
QString AccruedTo1992(const R& r) {
    return CurrentOnly(r, IrdxAmt(r, "ACCRUED_1"), QStringLiteral("#,##0.00"));
}
QString AccruedFrom1993(const R& r) {
    return CurrentOnly(r, IrdxAmt(r, "ACCRUED_2"), QStringLiteral("#,##0.00"));
}

QString OverseasFund(const R& r, const S& s) {
    Money m = IrdxAmt(r, "FUND_PAID_EMPLOYER");
    // Unless NoTruncate is ticked the cents are dropped before formatting.
    if (!s.Options.NoTruncate.Checked) m = m.TruncDollars();
    return CurrentOnly(r, m, kAmount);
}

QString ExcessCpf(const R& r) {
    return AmountOrNa(Amt(r, "VARIANCE"), kAmount);
}
QString ShareGains(const R& r) {
    return CurrentOnly(r, Amt(r, "PROFIT"), kAmount);
}
QString BenefitsInKind(const R& r) {
    return AmountOrNa(Amt(r, "VALUEINKIND"), kAmount);
}
QString Total(const R& r) {
    return AmountOrNa(Amt(r, "TOTAL"), kAmount);
}

QString TaxBorne(const R& r, const S& s) {
    // Default comes from the Ir8apara code ("T" gives YES). The row's own Irdx code overrides it:
    // "F" gives YES, "N" gives NO, "P" or "H" blanks the answer, anything else keeps the default.
    QString answer =
        Para(s, "INCOME_TAX") == QLatin1String("T") ? QStringLiteral("YES") : QStringLiteral("NO");
    const QString own = IrdxText(r, "INCOME_TAX");
    if (own == QLatin1String("F"))
        answer = QStringLiteral("YES");
    else if (own == QLatin1String("P") || own == QLatin1String("H"))
        answer.clear();
    else if (own == QLatin1String("N"))
        answer = QStringLiteral("NO");
    return answer;
}

QString TaxBorneIncome(const R& r) {
    return CurrentOnly(r, IrdxAmt(r, "INC_BORNE_ER"), QStringLiteral("0.00"));
}
QString TaxBorneFixed(const R& r) {
    return CurrentOnly(r, IrdxAmt(r, "INC_BORNE_EE"), QStringLiteral("0.00"));
}
bool SecondTaxNoteShown(const R& r) {
    return !Amt(r, "PROFIT_BEFORE_2003").IsZero();
}

QString Cpf(const R& r) {
    return AmountOrNa(Amt(r, "CPFEE"), kAmount);
}
bool CpfStruck(const R& r, const S& s) {
    // With fund choice 1 the CPF line is struck and the designated fund line is not; with any
    // other choice the designated fund line is struck and CPF is struck only when CPFEE is zero.
    return s.Options.FundChoice == 1 || Amt(r, "CPFEE").IsZero();
}
bool DesignatedFundStruck(const S& s) {
    return s.Options.FundChoice != 1;
}

QString CpfFundName(const S& s) {
    // Choice 1 takes its name from FundChoiceTexts; every other choice prints the Central
    // Provident Fund name.
    return s.Options.FundChoice == 1 ? FundChoiceTexts().at(1)
                                     : QStringLiteral("CENTRAL PROVIDENT FUND");
}

QString Donations(const R& r) {
    return CurrentOnly(r, Amt(r, "FUNDAMT"), kAmount);
}

bool DonationStruck(const R& r, const char* flagColumn) {
    // A donation line is struck unless its flag column holds exactly "X".
    return Text(r, flagColumn) != QLatin1String("X");
}
bool OtherDonationsStruck(const R& r) {
    return Amt(r, "OTHER_FUND").IsZero();
}

QString Mosque(const R& r) {
    return AmountOrNa(Amt(r, "MOSQ"), QStringLiteral("0.00"));
}

QString EmployerAddress3(const S& s) {
    const EmployerParticulars& e = s.Employer;
    // Same idea as AddressLine3 but for the employer: with no Addr3 only the bracketed code is
    // returned, and the labelled form gets an extra space separator.
    if (e.PostalCode.isEmpty()) return e.Addr3;
    const QString postal = s.Options.PostalCode.Checked
                               ? QStringLiteral("POSTAL CODE (") + e.PostalCode + QLatin1Char(')')
                               : QStringLiteral(" (") + e.PostalCode + QLatin1Char(')');
    if (e.Addr3.isEmpty()) return postal;
    return e.Addr3 + (s.Options.PostalCode.Checked ? QStringLiteral(" ") : QString()) + postal;
}

QString TelNo(const S& s) {
    return s.Paypara1.Text(QStringLiteral("CTEL_NO"));
}
QString DeclarationDate(const S& s) {
    return FormatDate(s.PrintDate);
}

QString Remark(const R& r) {
    const QString remark = IrdxText(r, "REMARK");
    // Supplementary rows and a stored remark of literally "NA" both give an empty remark.
    if (r.IsSupplementary() || remark == QLatin1String("NA")) return QString();
    return remark;
}

QString CustomisedName(const R& r) {
    return Text(r, "EMP_NAME") + QStringLiteral(" (") + Text(r, "EMP_NO") + QLatin1Char(')');
}

// Gives two or three lines: ADDR1, ADDR2 only when non-empty, then ADDR3 with the postal code in
// brackets when there is one.
QStringList CustomisedAddress(const R& r) {
    const QString postal = Text(r, "POSTAL_CODE");
    const QString addr3 =
        Text(r, "ADDR3") +
        (postal.isEmpty() ? QString() : QStringLiteral(" (") + postal + QLatin1Char(')'));
    const QString addr2 = Text(r, "ADDR2");
    QStringList lines = {Text(r, "ADDR1")};
    if (addr2.isEmpty()) {
        lines << addr3;
    } else {
        lines << addr2 << addr3;
    }
    return lines;
}

QString CustomisedBonusCaption(const R& r, const S& s) {
    // The year is filled only for a non-zero bonus: supplementary rows read 1997_BONUS_DECLARED,
    // current rows the row's DIRECTOR_APPROVAL falling back to 1998_BONUS_DECLARED; an invalid
    // date leaves the year empty.
    QString year;
    if (!Amt(r, "BONUS").IsZero()) {
        QDate d;
        if (r.IsSupplementary()) {
            d = s.Ir8apara.Date(QStringLiteral("1997_BONUS_DECLARED"));
        } else {
            d = r.Irdx.Date(QStringLiteral("DIRECTOR_APPROVAL"));
            if (!d.isValid()) d = s.Ir8apara.Date(QStringLiteral("1998_BONUS_DECLARED"));
        }
        if (d.isValid()) year = QString::number(d.year());
    }
    // The supplementary caption also names the previous income year, e.g. IncomeYear 2020 gives
    // 2019.
    if (r.IsSupplementary())
        return QStringLiteral("(non-contractual bonus declared on ") + year +
               QStringLiteral(" and/or contractual bonus for servises rendered in  ") +
               QString::number(s.IncomeYear - 1) + QLatin1Char(')');
    return QStringLiteral("(non-contractual bonus declared on ") + year +
           QStringLiteral(" and/or contractual bonus)");
}

QString NricOrPassport(const R& r) {
    // Empty whenever FUND_AC_NO is set; otherwise PASSPORT_NO, falling back to EMP_PASS_AC_NO when
    // it is empty.
    if (!Text(r, "FUND_AC_NO").isEmpty()) return QString();
    const QString passport = Text(r, "PASSPORT_NO");
    return passport.isEmpty() ? Text(r, "EMP_PASS_AC_NO") : passport;
}

}  // namespace ye::reports::fields
