/*
 * Builds the IR8A text file as fixed-width records: a header from the payer particulars, one
 * detail per employee and a trailer from running totals. WriteIr8aFile drives the run: it checks
 * the employee cap, writes the header, steps the progress window once per employee, and writes
 * each detail. Each detail adds its written amounts into a shared Ir8aTotals, so every detail must
 * be built before the trailer that reports them. The Supplement flag changes the reported year,
 * skips most checks and zeroes or fixes several fields, and WriteSupplementFile only accepts
 * inputs with that flag set.
 */
#include "submission/text/ir8a_file.h"

#include "submission/employee_rules.h"
#include "submission/field_coding.h"
#include "submission/text/text_records.h"
#include "util/date.h"

namespace ye::submission {

using ir8a::Col;

namespace {

// Used by the blank checks so that a text of only spaces counts as blank.
QString Trimmed(const QString& s) {
    return s.trimmed();
}

// "YYYYMM" followed by the number of days of that month; nullopt when the text is not a
// period.
std::optional<QString> PeriodEndText(const QString& period) {
    // Surrounding spaces are dropped first, so " 202404 " is accepted; "2024-4" or "202413" give
    // nullopt.
    const QString p = period.trimmed();
    if (p.size() != 6) return std::nullopt;
    for (QChar ch : p)
        if (!ch.isDigit()) return std::nullopt;
    const int year = p.left(4).toInt();
    const int month = p.right(2).toInt();
    if (month < 1 || month > 12) return std::nullopt;
    // Example: "202404" becomes "2024" + "04" + "30", that is "20240430", the last day of the
    // period's month.
    return p + QString::number(MonthDays(year, month));
}

}  // namespace

std::string Ir8aHeaderRecord(const Ir8aFileInput& input, MessageLog& log) {
    const PayerParticulars& p = input.Payer;
    const bool supplement = input.Supplement;
    RecordBuilder r(Ir8aRecordLength);
    // The fields tile positions 1 to 1200 without gaps: each start is the previous start plus its
    // width, and the last filler, 271 + 930, ends at 1200.
    r.Field(1, 1, "0");
    static const QStringList companyTypes{"1", "4", "5", "6", "9"};
    QString companyType = p.CompanyType;
    // Outside the supplement, a company type not in the list is written as "9" and logged; the
    // supplement writes whatever type is stored, unchecked.
    if (!supplement && !companyTypes.contains(companyType)) {
        companyType = QStringLiteral("9");
        log.LogSubmissionError(QStringLiteral("Undefined Company Type!"));
    }
    r.Field(2, 1, Flag(companyType));
    // The supplement reports the year before the income year: income year 2014 writes "2013".
    r.Field(3, 4,
            LeftField(QString::number(supplement ? input.IncomeYear - 1 : input.IncomeYear), 4));
    r.Field(7, 2, "08");
    // Blank-field checks only log; the header is still built with the blank value, so the run
    // continues and the log collects every problem.
    if (!supplement && Trimmed(p.PayerIdType).isEmpty())
        log.LogSubmissionError(QStringLiteral(
            "Payer ID Type cannot be blank ! Please select Payer ID Type in Parameter Setup. "));
    r.Field(9, 1, Flag(p.PayerIdType));
    CheckPayerIdLength(p, log);
    r.Field(10, 12, PayerIdField(p));
    CheckAuthorisedPerson(p, log);
    r.Field(22, 30, LeftField(p.AuthorisedPerson, 30));
    r.Field(52, 30, LeftField(p.Designation, 30));
    if (!supplement && Trimmed(p.CompanyName).isEmpty())
        log.LogSubmissionError(QStringLiteral(
            "Company name cannot be blank!. Please specify company in Parameter Setup. "));
    r.Field(82, 60, LeftField(p.CompanyName, 60));
    r.Field(142, 20, LeftField(p.Telephone, 20));
    // The supplement header leaves the email empty.
    r.Field(162, 60, supplement ? Filler(60) : LeftField(p.Email, 60));
    // Any indicator other than exactly "O", including an empty or lower-case one, is written as
    // "A".
    r.Field(222, 1, input.BatchIndicator == QLatin1String("O") ? "O" : "A");
    r.Field(223, 8, DateField(input.BatchDate));
    r.Field(231, 30, Filler(30));
    r.Field(261, 10, LeftField(QStringLiteral("IR8A"), 10));
    r.Field(271, 930, Filler(930));
    return r.Finish();
}

std::string Ir8aDetailRecord(const Ir8aFileInput& input, const Ir8aEmployee& row, MessageLog& log,
                             Ir8aTotals& totals) {
    const SubmissionEmployee& e = row.Employee;
    // A row without Main is built from a default-constructed record instead of failing;
    // WriteIr8aFile itself never passes such a row.
    const ir8a::Ir8arRecord ir = row.Main ? *row.Main : ir8a::Ir8arRecord();
    const Appendix8aMain& a = row.Appendix;
    const QString emp = e.EmpNo;
    const bool supplement = input.Supplement;
    const QString blankOrN = BlankOrN(input.BatchIndicator);
    const int year = input.IncomeYear;
    // The supplement reports the year before the income year.
    const QString periodYear = QString::number(supplement ? year - 1 : year);
    auto amount = [&](Col c) { return ir.Get(c); };

    RecordBuilder r(Ir8aRecordLength);
    AmountWriter money(r, log, QStringLiteral("Employee ") + emp);
    r.Field(1, 1, "1");

    const IdNumber id = IdTypeAndNumber(e.NewIc, e.IncomeTaxAcNo, e.EmpPassAcNo, e.PassportNo);
    // FIN and work-permit formats are only checked outside the supplement: a FIN must come from an
    // income tax number starting with F or G, and a work permit number must have a space as its
    // second character.
    if (!supplement && id.Source == IdSource::Fin &&
        !e.IncomeTaxAcNo.startsWith(QLatin1Char('F')) &&
        !e.IncomeTaxAcNo.startsWith(QLatin1Char('G')))
        log.LogSubmissionError(QStringLiteral("Invalid Fin Number# Employee ID: ") + emp);
    if (!supplement && id.Source == IdSource::WorkPermit &&
        e.EmpPassAcNo.mid(1, 1) != QLatin1String(" "))
        log.LogSubmissionError(QStringLiteral("Invalid WP Number# Employee ID: ") + emp);
    // Both modes log a missing ID, with different wording, but still write the record.
    if (id.Source == IdSource::None)
        log.LogSubmissionError(
            supplement ? QStringLiteral("NRIC, FIN/Income Tax No, Employment Pass & Passport "
                                        "Number is empty. Employee ID: ") +
                             emp
                       : QStringLiteral("Employee ") + emp +
                             QStringLiteral(" NRIC/Fin/Work Permit#/Passport# cannot be blank!"));
    r.Field(2, 1, Flag(id.Type));
    r.Field(3, 12, LeftField(id.Number, 12));

    if (Trimmed(e.Name).isEmpty())
        log.LogSubmissionError(supplement
                                   ? QStringLiteral("Employee Name# empty. Employee ID: ") + emp
                                   : QStringLiteral("Employee ") + emp +
                                         QStringLiteral(" Name cannot be blank !"));
    CheckCarriedTexts(e, log);
    r.Field(15, 40, LeftField(e.Name, 40));
    r.Field(55, 40, Filler(40));

    const QString addressType = AddressType(e.IsEaOld, e.Addr1, e.Addr2, e.Addr3);
    const bool foreign = addressType == QLatin1String("F");
    const bool addressBlank = AddressIsBlank(e.Addr1, e.Addr2, e.Addr3);
    r.Field(95, 1, Flag(addressType));
    r.Field(96, 10, Filler(10));
    r.Field(106, 32, Filler(32));
    r.Field(138, 3, Filler(3));
    r.Field(141, 5, Filler(5));
    r.Field(146, 6, Filler(6));
    const auto lines = AddressLines(e.Addr1, e.Addr2, e.Addr3);
    r.Field(152, 30, LeftField(lines[0], 30));
    r.Field(182, 30, LeftField(lines[1], 30));
    r.Field(212, 30, LeftField(lines[2], 30));
    // An address counts as local only when it is neither foreign nor entirely blank; only a local
    // address has its postal code checked and written.
    const bool local = !foreign && !addressBlank;
    if (local) {
        const QString postal = Trimmed(e.PostalCode);
        // An empty or all-zero code gets one message; any other code whose length is not 6, for
        // example "12345", gets the length message.
        if (postal.isEmpty() || postal == QLatin1String("000000"))
            log.LogSubmissionError(QStringLiteral("ERR 1000. Employee No ") + emp +
                                   QStringLiteral(" Invalid Postal code!"));
        else if (postal.size() != 6)
            log.LogSubmissionError(QStringLiteral("Employee No ") + emp +
                                   QStringLiteral(" Postal code must be 6 digits lengths!"));
    }
    r.Field(242, 6, local ? LeftField(e.PostalCode, 6) : Filler(6));

    // The country code at 248 is only needed, and only written, for a foreign address.
    if (foreign) {
        if (!e.NationalityFound)
            log.LogSubmissionError(QStringLiteral("Employee No ") + emp +
                                   QStringLiteral("  Invalid Country Code!"));
        else if (Trimmed(e.NationalityIrasCode).isEmpty())
            log.LogSubmissionError(QStringLiteral("Employee # ") + emp +
                                   QStringLiteral(" blank IRAS Country ID : ") + e.NationalCode);
    }
    r.Field(248, 3, foreign ? LeftField(e.NationalityIrasCode, 3) : Filler(3));
    // A permanent resident is reported with the IRAS code of his own nationality like everyone
    // else: the tax authority no longer takes the old code 300 ("S'PORE PR").
    QString nationality = e.NationalityIrasCode;
    // Outside the supplement, an unmapped nationality is logged and the stored IRAS code is
    // written as it is.
    if (!e.NationalityFound) {
        // The supplement writes "999" for a code without IRAS mapping row, and says nothing.
        if (supplement)
            nationality = QStringLiteral("999");
        else
            log.LogSubmissionError(QStringLiteral("Employee No ") + emp +
                                   QStringLiteral("  Invalid Nationality Code!"));
    } else if (Trimmed(e.NationalityIrasCode).isEmpty()) {
        log.LogSubmissionError(QStringLiteral("Employee # ") + emp +
                               QStringLiteral(" blank IRAS national_code ID : ") + e.NationalCode);
    }
    r.Field(251, 3, LeftField(nationality, 3));

    if (Trimmed(e.Sex).isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee No ") + emp +
                               QStringLiteral(" Sex cannot be blank !"));
    r.Field(254, 1, Flag(e.Sex));
    if (!e.Dob.isValid())
        log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                               QStringLiteral(" DOB cannot be blank!"));
    r.Field(255, 8, DateOrBlanks(e.Dob));

    // Each part is truncated before summing, so the total equals the sum of the written parts:
    // 1000.75 salary and 200.50 bonus give 1000 + 200 = 1200, not 1201.
    const Money salary = amount(Col::GROSSWAGE).TruncDollars();
    const Money bonus = amount(Col::BONUS).TruncDollars();
    const Money directorFee = amount(Col::DIRECTORFEE).TruncDollars();
    const Money others = amount(Col::TOTAL).TruncDollars();
    const Money total = salary + bonus + directorFee + others;
    money.Whole(263, 9, total, QStringLiteral("Amount"));

    const QDate hired = EffectiveHireDate(e.LinkedHireDate, e.HiredDate);
    const bool hiredInYear = InIncomeYear(hired, year);
    const bool leftInYear = InIncomeYear(e.TerminationDate, year);
    // The period starts on 1 January, except outside the supplement when the hire date falls in
    // the income year: income year 2014, hired 2014-03-15, writes "20140315"; hired in 2010,
    // writes "20140101". The end is always 31 December.
    if (supplement)
        r.Field(272, 8, LeftField(periodYear + "0101", 8));
    else
        r.Field(272, 8, hiredInYear ? DateField(hired) : LeftField(periodYear + "0101", 8));
    r.Field(280, 8, LeftField(periodYear + "1231", 8));

    // The supplement reports no MBF, donation, insurance, exempt or tax-borne amounts.
    const Money mbf = supplement ? Money() : amount(Col::MOSQ).TruncDollars();
    const Money donation = supplement ? Money() : amount(Col::FUNDAMT).TruncDollars();
    const Money cpf = amount(Col::CPFEE).TruncDollars();
    const Money insurance = supplement ? Money() : a.LifeInsurance.TruncDollars();
    const Money exempt = supplement ? Money() : a.ExemptIncome.TruncDollars();
    const Money borneEr = supplement ? Money() : a.IncBorneEr.TruncDollars();
    const Money borneEe = supplement ? Money() : a.IncBorneEe.TruncDollars();
    money.Whole(288, 5, mbf, QStringLiteral("MBF"));
    money.Whole(293, 5, donation, QStringLiteral("Donation"));
    money.Whole(298, 7, cpf, QStringLiteral("CPF"));
    money.Whole(305, 5, insurance, QStringLiteral("Insurance"));
    money.Whole(310, 9, salary, QStringLiteral("Salary"));
    money.Whole(319, 9, bonus, QStringLiteral("Bonus"));
    money.Whole(328, 9, directorFee, QStringLiteral("Director fee"));
    money.Whole(337, 9, others, QStringLiteral("Others"));
    money.Whole(346, 9, supplement ? Money() : amount(Col::PROFIT_BEFORE_2003),
                QStringLiteral("Gains from share options S10(1)(g)"));
    money.Whole(355, 9, exempt, QStringLiteral("Exempt income"));
    money.Whole(364, 9, borneEr, QStringLiteral("Income with tax borne by employer"));
    money.Whole(373, 9, borneEe, QStringLiteral("Tax liability borne by employee"));

    // Outside the supplement, a zero in-kind value writes BlankOrN's value for the batch instead
    // of "N".
    const bool inKind = !amount(Col::VALUEINKIND).IsZero();
    if (supplement)
        r.Field(382, 1, inKind ? "Y" : "N");
    else
        r.Field(382, 1, inKind ? "Y" : FileText(blankOrN));
    r.Field(383, 1, Flag(a.S45));
    QString taxBorne;
    const QString irdxTax = Trimmed(a.IncomeTax);
    // An IRDX8A income tax choice of F, P or H is written as is and any other non-blank choice as
    // "N". A blank choice, and every supplement row, falls back to the year parameter: "T" writes
    // "F", anything else "N".
    if (!supplement && !irdxTax.isEmpty())
        taxBorne =
            (irdxTax == "F" || irdxTax == "P" || irdxTax == "H") ? irdxTax : QStringLiteral("N");
    else
        taxBorne =
            input.Year.IncomeTax == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("N");
    r.Field(384, 1, Flag(taxBorne));
    // Gratuity adds four columns, while compensation is GRATUITY2 alone.
    const Money gratuity = amount(Col::GRATUITY1) + amount(Col::GRATUITY3) +
                           amount(Col::GRATUITY4) + amount(Col::GRATUITY5);
    const Money compensation = amount(Col::GRATUITY2);
    r.Field(385, 1, gratuity.IsZero() ? "N" : "Y");
    // The supplement flags any non-zero compensation, while the main file flags only a positive
    // one: -50 writes "Y" in the supplement and "N" otherwise.
    if (supplement)
        r.Field(386, 1, compensation.IsZero() ? "N" : "Y");
    else
        r.Field(386, 1, compensation > Money() ? "Y" : "N");
    // Outside the supplement, compensation needs an Appendix 8A row, and a "Y" approval needs an
    // approval date.
    if (!supplement && !compensation.IsZero() && !a.Exists)
        log.LogSubmissionError(
            QStringLiteral("ERR 1000 Employee # ") + emp +
            QStringLiteral(" Kindly set the value for Approval obtained from IRAS for "
                           "Compensation/Retrenchment benefits in Benefit In Kind."));
    if (!supplement && !compensation.IsZero() && a.RetrenchApproved == QLatin1String("Y") &&
        !a.RetrenchApprDate.isValid())
        log.LogSubmissionError(QStringLiteral("Employee # ") + emp +
                               QStringLiteral(" Approval date from IRAS, must not be blank if "
                                              "compensation/retrenchment is not blank"));
    std::string approval;
    // A stored approval flag wins. Without one, the supplement writes a blank for no compensation
    // and "N" otherwise, and the main file writes "N" for no compensation and "Y" otherwise.
    if (!Trimmed(a.RetrenchApproved).isEmpty())
        approval = Flag(a.RetrenchApproved);
    else if (supplement)
        approval = compensation.IsZero() ? " " : "N";
    else
        approval = compensation.IsZero() ? "N" : "Y";
    r.Field(387, 1, approval);
    r.Field(388, 8, DateOrBlanks(a.RetrenchApprDate));
    const bool before1969 = DateBefore(hired, QDate(1969, 1, 1));
    // The IR8S indicator is set by an excess CPF amount (VARIANCE) or by a year's refund with
    // interest.
    const bool ir8s = !amount(Col::VARIANCE).IsZero() || row.RefundWithInterest;
    if (supplement) {
        r.Field(396, 1, "N");
        r.Field(397, 1, "N");
        r.Field(398, 1, "N");
    } else {
        // The pre-1969 flag needs both a hire date before 1969 and a termination within the income
        // year.
        r.Field(396, 1, before1969 && leftInYear ? "Y" : FileText(blankOrN));
        r.Field(397, 1, ir8s ? "Y" : FileText(blankOrN));
        r.Field(398, 1, Flag(a.ExemptInd));
    }
    r.Field(399, 1, " ");

    const Money commission = amount(Col::COMMISSIONAMT);
    money.Cents(400, 11, commission, QStringLiteral("Gross commission"));
    // Without commission, the period and indicator fields are blank. With commission, the
    // supplement covers its whole year, and the main file uses the parameter period: "201401" to
    // "201412" writes "20140101" and "20141231".
    if (commission.IsZero()) {
        r.Field(411, 8, Filler(8));
        r.Field(419, 8, Filler(8));
        r.Field(427, 1, " ");
    } else if (supplement) {
        r.Field(411, 8, LeftField(periodYear + "0101", 8));
        r.Field(419, 8, LeftField(periodYear + "1231", 8));
        r.Field(427, 1, Flag(input.Year.CommPayment));
    } else {
        r.Field(411, 8, LeftField(input.Year.CommPeriod1 + "01", 8));
        const auto periodEnd = PeriodEndText(input.Year.CommPeriod2);
        if (!periodEnd)
            log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                                   QStringLiteral(" Invalid period of gross commission to : \"") +
                                   input.Year.CommPeriod2 +
                                   QStringLiteral("\" in Parameter Setup!"));
        // An end period PeriodEndText rejects is logged and written as blanks, while the start is
        // written from CommPeriod1 without a check.
        r.Field(419, 8, periodEnd ? LeftField(*periodEnd, 8) : Filler(8));
        if (Trimmed(input.Year.CommPayment).isEmpty())
            log.LogSubmissionError(QStringLiteral("Invalid blank commission indicator!"));
        r.Field(427, 1, Flag(input.Year.CommPayment));
    }
    // A default Money, used as the zero for the fields the supplement does not report.
    const Money none;
    money.Cents(428, 11, supplement ? none : amount(Col::PENSIONAMT), QStringLiteral("Pension"));
    money.Cents(439, 11, amount(Col::TRANSAMT), QStringLiteral("Transport allowance"));
    money.Cents(450, 11, amount(Col::ENTERAMT), QStringLiteral("Entertainment allowance"));
    money.Cents(461, 11, amount(Col::OTHERAMT), QStringLiteral("Others allowance"));
    money.Cents(472, 11, gratuity, QStringLiteral("Gratuity"));
    money.Cents(483, 11, compensation, QStringLiteral("Compensation"));
    money.Cents(494, 11, supplement ? none : a.Accrued1,
                QStringLiteral("Retirement benefits up to 31.12.92"));
    money.Cents(505, 11, supplement ? none : a.Accrued2,
                QStringLiteral("Retirement benefits from 1993"));
    money.Cents(516, 11, supplement ? none : a.FundPaidEmployer,
                QStringLiteral("Contributions to funds outside Singapore"));
    money.Cents(527, 11, supplement ? none : amount(Col::VARIANCE),
                QStringLiteral("Excess CPF contribution"));
    // The gain is truncated to whole dollars, so its cents field always ends in zeros.
    money.Cents(538, 11, supplement ? none : amount(Col::PROFIT).TruncDollars(),
                QStringLiteral("Gains from share options S10(1)(b)"));
    money.Cents(549, 11, amount(Col::VALUEINKIND), QStringLiteral("Value of benefits in kind"));
    money.Whole(560, 7, supplement ? none : a.OverseaContEe,
                QStringLiteral("Voluntary CPF contribution while overseas"));

    const QString occupation = OccupationText(e.OccupationDescription);
    if (occupation.isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee ") + emp +
                               QStringLiteral(" Occupation description cannot be blank!"));
    r.Field(567, 30, LeftField(occupation, 30));
    // The supplement writes the commencement date only for leavers in the year. The main file
    // writes it for hires within the year and for pre-1969 hires who left in the year; everyone
    // else gets blanks.
    std::string commencement = Filler(8);
    if (supplement) {
        if (leftInYear) commencement = DateField(hired);
    } else if ((before1969 && leftInYear) || hiredInYear) {
        commencement = DateField(hired);
    }
    r.Field(597, 8, commencement);
    // The cessation date is never written in the supplement.
    r.Field(605, 8, !supplement && leftInYear ? DateField(e.TerminationDate) : Filler(8));
    // The supplement needs a valid supplement declaration date and a non-zero bonus. The main file
    // writes BonusDeclared for any positive bonus without checking that the date is valid.
    if (supplement)
        r.Field(613, 8,
                input.Year.SupplementBonusDeclared.isValid() && !amount(Col::BONUS).IsZero()
                    ? DateField(input.Year.SupplementBonusDeclared)
                    : Filler(8));
    else
        r.Field(613, 8,
                amount(Col::BONUS) > Money() ? DateField(input.Year.BonusDeclared) : Filler(8));
    // The approval date follows the same sign rule as compensation: any non-zero fee in the
    // supplement, only a positive one otherwise.
    const bool directorFeePaid =
        supplement ? !amount(Col::DIRECTORFEE).IsZero() : amount(Col::DIRECTORFEE) > Money();
    r.Field(621, 8, directorFeePaid ? DateField(input.Year.DirectorApproval) : Filler(8));
    r.Field(629, 60, LeftField(a.RetireName, 60));
    r.Field(689, 60, LeftField(QStringLiteral("CENTRAL PROVIDENT FUND"), 60));
    r.Field(749, 1, supplement ? " " : FileText(BankLetter(e.BankId)));
    r.Field(750, 8, Filler(8));
    r.Field(758, 393, Filler(393));
    r.Field(1151, 50, Filler(50));

    // The totals take the truncated values as written, and the supplement's zeroed fields add
    // nothing, so the trailer matches the details. Count is only raised by a detail record that
    // was actually built.
    ++totals.Count;
    totals.Amount += total;
    totals.Salary += salary;
    totals.Bonus += bonus;
    totals.DirectorFee += directorFee;
    totals.Others += others;
    totals.ExemptIncome += exempt;
    totals.TaxBorneByEmployer += borneEr;
    totals.TaxBorneByEmployee += borneEe;
    totals.Donation += donation;
    totals.Cpf += cpf;
    totals.Insurance += insurance;
    totals.Mbf += mbf;
    return r.Finish();
}

std::string Ir8aTrailerRecord(const Ir8aTotals& t, MessageLog& log) {
    RecordBuilder r(Ir8aRecordLength);
    AmountWriter money(r, log, QStringLiteral("IR8A trailer"));
    r.Field(1, 1, "2");
    // The count is written as left-aligned text of width 6; the 9999 cap keeps it within four
    // digits.
    r.Field(2, 6, LeftField(QString::number(t.Count), 6));
    money.Whole(8, 12, t.Amount, QStringLiteral("total amount"));
    money.Whole(20, 12, t.Salary, QStringLiteral("total salary"));
    money.Whole(32, 12, t.Bonus, QStringLiteral("total bonus"));
    money.Whole(44, 12, t.DirectorFee, QStringLiteral("total director fee"));
    money.Whole(56, 12, t.Others, QStringLiteral("total others"));
    money.Whole(68, 12, t.ExemptIncome, QStringLiteral("total exempt income"));
    money.Whole(80, 12, t.TaxBorneByEmployer,
                QStringLiteral("total income with tax borne by employer"));
    money.Whole(92, 12, t.TaxBorneByEmployee,
                QStringLiteral("total tax liability borne by employee"));
    money.Whole(104, 12, t.Donation, QStringLiteral("total donation"));
    money.Whole(116, 12, t.Cpf, QStringLiteral("total CPF"));
    money.Whole(128, 12, t.Insurance, QStringLiteral("total insurance"));
    money.Whole(140, 12, t.Mbf, QStringLiteral("total MBF"));
    r.Field(152, 1049, Filler(1049));
    return r.Finish();
}

WriteResult WriteIr8aFile(OutputFile& out, const QString& fileName, const Ir8aFileInput& input,
                          MessageLog& log, Prompter& prompter, Progress& progress) {
    WriteResult result;
    // The supplement's message has an extra space before the file name.
    const QString ready = (input.Supplement ? QStringLiteral("Ready for writing.......... ")
                                            : QStringLiteral("Ready for writing..........")) +
                          fileName;
    progress.SetMessage(ready);
    // The cap is checked before the header, so an oversized run writes nothing to the file.
    if (input.Employees.size() > static_cast<size_t>(MaxSubmissionEmployees)) {
        prompter.Error(QStringLiteral("The maximun number of employee is 9999. Program exit !"));
        result.Outcome = WriteOutcome::TooManyEmployees;
        return result;
    }
    out.Write(Ir8aHeaderRecord(input, log));
    // The progress range is the full employee count, including employees the supplement will skip.
    progress.Show(static_cast<int>(input.Employees.size()), ready);
    Ir8aTotals totals;
    for (const Ir8aEmployee& employee : input.Employees) {
        // A cancel ends the loop but still falls through to the trailer and Close, so the file
        // holds the details up to then with matching totals.
        if (!progress.Step()) {
            result.Outcome = WriteOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("IR8A Process Employee ") + employee.Employee.EmpNo);
        // In the supplement, the step is still counted but no detail is written. In the main file,
        // the run returns RecordMissing without writing the trailer.
        if (!employee.Main) {
            // Employees without a supplementary record are simply not in the supplement.
            if (input.Supplement) continue;
            // Computed moments before and gone now: the file would miss him, so the run stops.
            prompter.Error(QStringLiteral("Employee ") + employee.Employee.EmpNo +
                           QStringLiteral(" Unable to locate IR8AR record."));
            result.Outcome = WriteOutcome::RecordMissing;
            return result;
        }
        out.Write(Ir8aDetailRecord(input, employee, log, totals));
    }
    out.Write(Ir8aTrailerRecord(totals, log));
    out.Close();
    progress.SetMessage(input.Supplement
                            ? QStringLiteral("File(IR8A) Supplement have been generated.")
                            : QStringLiteral("File(IR8A) have been generated."));
    // Count is the number of details built, and the outcome stays Written or Cancelled.
    result.Count = totals.Count;
    return result;
}

WriteResult WriteSupplementFile(OutputFile& out, const QString& fileName,
                                const Ir8aFileInput& input, MessageLog& log, Prompter& prompter,
                                Progress& progress) {
    // Refuses main-file input, so the supplement layout and checks are only used with
    // supplementary records.
    if (!input.Supplement) throw std::logic_error("supplement file of an IR8A input");
    return WriteIr8aFile(out, fileName, input, log, prompter, progress);
}

}  // namespace ye::submission
