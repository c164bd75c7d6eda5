/*
 * Builds two IR8A reports from the IR8A data of the user's employees: a checking report with one
 * A4 page per form record, and a grand total report with one page for the current year.
 * BuildCheckingDocument places captions and per-record fields on a single detail band, top-down
 * through the Lines helper; each field holds a lambda that reads the record, and some read the
 * year's settings. Captions that offer a choice are struck out when they don't apply.
 * LoadGrandTotals runs three queries: IR8AR column sums grouped by TYPE, IRDX8A fund sums, and the
 * IR8APARA row of the year. BuildGrandTotalDocument lays those totals out, and each Print function
 * loads, builds, and sends the document to the output or reports that it is empty.
 */
#include "reports/checking_report.h"

#include "data/clause.h"
#include "reports/ir8a_fields.h"
#include "reports/report_format.h"
#include "reports/report_layout.h"
#include "util/date.h"

namespace ye::reports {

namespace {

using R = FormRecord;
using Ctx = BandContext<R>;
// Default picture for amount fields. The NA text that follows replaces zero amounts, so a blank
// item prints as NA rather than 0.00.
const QString kPicture = QStringLiteral("##,##0.00");
const QString kNa = QStringLiteral("NA");

// Reads a named amount column from the record's Data row; the callers pass column names as Latin-1
// literals.
Money Amt(const R& r, const char* column) {
    return r.Data.Amount(QString::fromLatin1(column));
}
// A zero amount prints as NA, and any other amount prints through FormatAmount with the given
// picture.
QString NaOr(Money m, const QString& picture = kPicture) {
    return m.IsZero() ? kNa : FormatAmount(m, picture);
}
// For items that a supplementary record does not carry: a supplementary record prints NA whatever
// the amount, and any other record follows NaOr.
QString CurrentNaOr(const R& r, Money m, const QString& picture = kPicture) {
    return r.IsSupplementary() ? kNa : NaOr(m, picture);
}
// Formats a date column of the year's IR8APARA settings row held in the FormSettings.
QString ParaDate(const FormSettings& s, const char* column) {
    return FormatDate(s.Ir8apara.Date(QString::fromLatin1(column)));
}

// Codes M, D, W and P have their own words; any other code, an empty one included, prints as
// SINGLE.
QString MaritalStatus(const QString& code) {
    if (code == QLatin1String("M")) return QStringLiteral("MARRIED");
    if (code == QLatin1String("D")) return QStringLiteral("DIVORCED");
    if (code == QLatin1String("W")) return QStringLiteral("WIDOWED");
    if (code == QLatin1String("P")) return QStringLiteral("SEPARATED");
    return QStringLiteral("SINGLE");
}

// Appends the postal code in parentheses after ADDR3, prefixed with POSTAL CODE when that option
// is checked. For example, ADDR3 "X" with postal code 123456 and the option unchecked gives "X
// (123456)". An empty postal code leaves ADDR3 unchanged.
QString Address3(const R& r, const FormSettings& s) {
    const QString postal = r.Data.Text(QStringLiteral("POSTAL_CODE"));
    QString line = r.Data.Text(QStringLiteral("ADDR3"));
    if (!postal.isEmpty())
        line += (s.Options.PostalCode.Checked ? QStringLiteral("  POSTAL CODE (")
                                              : QStringLiteral("  (")) +
                postal + QLatin1Char(')');
    return line;
}

// A merged record takes its hire date from MergeHired instead of HIRED_DATE. The date prints only
// when it falls in the income year; otherwise the box stays blank.
QString Commencement(const R& r, const FormSettings& s) {
    const QDate d = r.Merged ? r.MergeHired : r.Data.Date(QStringLiteral("HIRED_DATE"));
    return DateYear(d) == s.IncomeYear ? FormatDate(d) : QString();
}

// Blank when there is no bonus. A supplementary record takes the 1997_BONUS_DECLARED date from the
// settings. Any other record takes the employee's DIRECTOR_APPROVAL date when it is valid, and
// otherwise the 1998_BONUS_DECLARED setting.
QString BonusDeclared(const R& r, const FormSettings& s) {
    if (Amt(r, "BONUS").IsZero()) return QString();
    if (r.IsSupplementary()) return ParaDate(s, "1997_BONUS_DECLARED");
    const QDate director = r.Irdx.Date(QStringLiteral("DIRECTOR_APPROVAL"));
    if (director.isValid()) return FormatDate(director);
    return ParaDate(s, "1998_BONUS_DECLARED");
}

// The employee's own INCOME_TAX choice (F, P, H or N) decides the text. Any other value, an empty
// one included, falls back to the year's setting, where only T means YES.
QString TaxBorne(const R& r, const FormSettings& s) {
    const QString choice = r.Irdx.Text(QStringLiteral("INCOME_TAX"));
    if (choice == QLatin1String("F")) return QStringLiteral("YES");
    if (choice == QLatin1String("P")) return QStringLiteral("Tax Partially borne by Employer");
    if (choice == QLatin1String("H"))
        return QStringLiteral("A fixed amount of income Tax borne by Employer");
    if (choice == QLatin1String("N")) return QStringLiteral("NO");
    return s.Ir8apara.Text(QStringLiteral("INCOME_TAX")) == QLatin1String("T")
               ? QStringLiteral("YES")
               : QStringLiteral("NO");
}

// True when any of the five gratuity breakdown columns is non-zero; this decides whether the
// length of service prints.
bool LumpSumItems(const R& r) {
    for (const char* c : {"GRATUITY1", "GRATUITY2", "GRATUITY3", "GRATUITY4", "GRATUITY5"})
        if (!Amt(r, c).IsZero()) return true;
    return false;
}

// Places the report's lines top-down.
struct Lines {
    // Every label and field goes to this band by reference, so a Lines value must not outlive the
    // band it fills.
    Band<R>& Target;
    // Top of the current line in layout units. Next advances it, and the builder also sets it
    // directly to leave room for the title and the rules.
    double Y = 0;
    // Height of every element rectangle and the step Next takes between lines.
    static constexpr double H = 4.6;
    // The right-hand column where Amount places its fields, right-aligned.
    static constexpr double AmountX = 160, AmountW = 30;
    ReportFont Caption{FontFamily::Sans, 7.5};
    ReportFont Value{FontFamily::Sans, 8};

    // Bold works on a copy of Caption, so the shared font stays regular. NoClip lets a caption run
    // past its width.
    void Label(double x, double w, const QString& text, bool bold = false) {
        ReportFont f = Caption;
        f.Bold = bold;
        Target.Label(QRectF(x, Y, w, H), text, f).NoClip();
    }
    // Adapts a record-only lambda into the band's context callback by moving f into the closure.
    // The element is returned so callers can chain Right().
    Element<R>& Field(const char* name, double x, double w, std::function<QString(const R&)> f) {
        return Target.Field(
            QString::fromLatin1(name), QRectF(x, Y, w, H),
            [f = std::move(f)](const Ctx& c) { return f(*c.Record); }, Value);
    }
    void Amount(const char* name, std::function<QString(const R&)> f) {
        Field(name, AmountX, AmountW, std::move(f)).Right();
    }
    // gap adds extra space below the line; it is used before the horizontal rules.
    void Next(double gap = 0) { Y += H + gap; }
};

}  // namespace

// The layout lives only inside this call and is consumed by BuildDocument at the end, so the
// lambdas that capture s by reference never outlive data. PageWhenEmpty false means no records
// give a document without pages, which PrintCheckingReport checks.
Document BuildCheckingDocument(const FormData& data) {
    const FormSettings& s = data.Settings;
    ReportLayout<R> layout;
    layout.Title = QStringLiteral("IR8A Report");
    layout.Setup.Paper = PaperKind::A4;
    layout.PagePerRecord = true;
    layout.PageWhenEmpty = false;
    Band<R>& band = layout.Detail;
    Lines l{band};
    const ReportFont title{FontFamily::Sans, 11, true};

    // The title is 6 units high, which is why Y is later moved to 8 before the first body line.
    band.Label(QRectF(0, 0, 150, 6),
               QStringLiteral("IR8A CHECKING REPORT FOR THE YEAR ENDED 31 DEC ") + s.IncomeYearText,
               title)
        .Name = QStringLiteral("Title");
    // Shares the title line at the right and prints only on supplementary records.
    l.Field("Supplementary", 150, 40, [](const R& r) {
         return r.IsSupplementary() ? QStringLiteral("Supplementary") : QString();
     }).Right();
    l.Y = 8;
    l.Label(0, 60, QStringLiteral("Employer's Tax ref.No. (RCB No./Others)"));
    l.Field("EmployerTaxRef", 62, 60, [&s](const R&) { return s.Employer.CoReg; });
    l.Next();
    l.Label(0, 30, QStringLiteral("Employee's Tax Ref. * "));
    l.Field("EmployeeTaxRef", 32, 40,
            [](const R& r) { return fields::IdentificationNumber(r.Data); });
    // Of the NRIC and FIN captions, exactly one is struck on each record: NRIC when the
    // identification is not an NRIC, FIN when it is.
    band.Label(QRectF(75, l.Y, 12, Lines::H), QStringLiteral("NRIC"), l.Caption)
        .StruckWhen([](const Ctx& c) { return !fields::HasNric(c.Record->Data); })
        .Name = QStringLiteral("NricCaption");
    band.Label(QRectF(88, l.Y, 50, Lines::H), QStringLiteral("FIN(Foreign Identification no.)"),
               l.Caption)
        .StruckWhen([](const Ctx& c) { return fields::HasNric(c.Record->Data); })
        .Name = QStringLiteral("FinCaption");
    l.Label(140, 20, QStringLiteral("Employee No : "));
    l.Field("EmpNo", 160, 30, [](const R& r) { return r.Data.Text(QStringLiteral("EMP_NO")); });
    l.Next();
    l.Label(0, 50, QStringLiteral("Full Name of Employee or Pensioner"));
    l.Field("EmpName", 52, 138, [](const R& r) { return r.Data.Text(QStringLiteral("EMP_NAME")); });
    l.Next();
    l.Label(0, 20, QStringLiteral("Date of Birth"));
    l.Field("DateOfBirth", 22, 25,
            [](const R& r) { return FormatDate(r.Data.Date(QStringLiteral("DOB"))); });
    l.Label(50, 10, QStringLiteral("Sex"));
    // Any SEX value other than M, including an empty one, prints as Female.
    l.Field("Sex", 60, 20, [](const R& r) {
        return r.Data.Text(QStringLiteral("SEX")) == QLatin1String("M") ? QStringLiteral("Male")
                                                                        : QStringLiteral("Female");
    });
    l.Label(85, 22, QStringLiteral("Marital Status"));
    l.Field("MaritalStatus", 107, 25, [](const R& r) {
        return MaritalStatus(r.Data.Text(QStringLiteral("MARITAL_STATUS")));
    });
    l.Label(135, 18, QStringLiteral("Designation"));
    l.Field("Designation", 153, 37, [](const R& r) { return r.Designation; });
    l.Next();
    l.Label(0, 30, QStringLiteral("Residential Address"));
    l.Field("Address1", 32, 158, [](const R& r) { return r.Data.Text(QStringLiteral("ADDR1")); });
    l.Next();
    l.Field("Address2", 32, 158, [](const R& r) { return r.Data.Text(QStringLiteral("ADDR2")); });
    l.Next();
    l.Field("Address3", 32, 158, [&s](const R& r) { return Address3(r, s); });
    l.Next();
    l.Label(0, 30, QStringLiteral("Date of Commencement"));
    l.Field("Commencement", 32, 25, [&s](const R& r) { return Commencement(r, s); });
    l.Label(70, 25, QStringLiteral("Date of Cessation"));
    l.Field("Cessation", 95, 25, [&s](const R& r) { return fields::Cessation(r, s); });
    // The extra gap of 2 leaves room for the rule drawn across the full 190-unit width. The Y += 1
    // that follows keeps the next line clear of the rule.
    l.Next(2);
    band.Line(QPointF(0, l.Y), QPointF(190, l.Y), 0.3);
    l.Y += 1;

    l.Label(0, 100, QStringLiteral("a) Gross Salary,Fee,Leave Pay,Wages and Overtime Pay : "));
    // Shown only on non-supplementary records with a non-zero NSPAMT, and printed as an absolute
    // value. For example, -250 gives "(Less NSP 250.00)".
    l.Field("NspText", 95, 60, [](const R& r) {
        const Money nsp = Amt(r, "NSPAMT");
        if (nsp.IsZero() || r.IsSupplementary()) return QString();
        return QStringLiteral("(Less NSP ") +
               FormatAmount(nsp < Money() ? -nsp : nsp, QStringLiteral("####0.00")) +
               QLatin1Char(')');
    });
    // Gross wage uses a shorter picture than the default kPicture.
    l.Amount("GrossWage", [](const R& r) { return NaOr(Amt(r, "GROSSWAGE"), "#,##0.00"); });
    l.Next();
    l.Label(0, 20, QStringLiteral("b) Bonus"));
    l.Label(20, 50, QStringLiteral("(non-contractual bonus declared on "));
    l.Field("BonusDeclared", 68, 20, [&s](const R& r) { return BonusDeclared(r, s); });
    // A field rather than a label because its text includes the income year from the settings;
    // every record shows the same text.
    l.Field("BonusCaption", 88, 70, [&s](const R&) {
        return QStringLiteral(" and/or contractual bonus for service rendered in  ") +
               s.IncomeYearText + QLatin1Char(')');
    });
    l.Amount("Bonus", [](const R& r) { return NaOr(Amt(r, "BONUS")); });
    l.Next();
    l.Label(0, 25, QStringLiteral("c) Director's fees"));
    l.Label(30, 50, QStringLiteral("approved at the company's AGM on "));
    // Blank on supplementary records and when there is no director's fee; otherwise the AGM date
    // comes from the settings.
    l.Field("DirectorApproval", 80, 25, [&s](const R& r) {
        if (r.IsSupplementary() || Amt(r, "DIRECTORFEE").IsZero()) return QString();
        return ParaDate(s, "DIRECTOR_APPROVAL");
    });
    l.Amount("DirectorFee", [](const R& r) { return NaOr(Amt(r, "DIRECTORFEE")); });
    l.Next();
    l.Label(0, 10, QStringLiteral("d) "));
    l.Label(5, 45, QStringLiteral("1. Gross Commission for period "));
    // Makes a field lambda that prints a commission period text from IR8APARA only when the record
    // has commission. The column pointer captured here refers to a string literal, which lives for
    // the whole program.
    auto commissionPeriod = [&s](const char* column) {
        return [&s, column](const R& r) {
            return Amt(r, "COMMISSIONAMT").IsZero() ? QString()
                                                    : s.Ir8apara.Text(QString::fromLatin1(column));
        };
    };
    l.Field("CommissionFrom", 50, 15, commissionPeriod("COMM_PERIOD1"));
    l.Label(66, 5, QStringLiteral("to"));
    l.Field("CommissionTo", 71, 15, commissionPeriod("COMM_PERIOD2"));
    // Strikes the payment-mode caption that doesn't match COMM_PAYMENT, but only on current
    // records with commission. With COMM_PAYMENT "M", " one-time payment" is struck and "monthly"
    // stays. With zero commission, or on a supplementary record, neither caption is struck.
    auto commissionStruck = [&s](const char* keep) {
        return [&s, keep](const Ctx& c) {
            return !Amt(*c.Record, "COMMISSIONAMT").IsZero() && !c.Record->IsSupplementary() &&
                   s.Ir8apara.Text(QStringLiteral("COMM_PAYMENT")) != QLatin1String(keep);
        };
    };
    band.Label(QRectF(90, l.Y, 14, Lines::H), QStringLiteral("monthly"), l.Caption)
        .StruckWhen(commissionStruck("M"))
        .Name = QStringLiteral("Monthly");
    band.Label(QRectF(105, l.Y, 25, Lines::H), QStringLiteral(" one-time payment"), l.Caption)
        .StruckWhen(commissionStruck("O"))
        .Name = QStringLiteral("OneTime");
    l.Amount("Commission", [](const R& r) { return NaOr(Amt(r, "COMMISSIONAMT")); });
    l.Next();
    l.Label(5, 40, QStringLiteral("2. Pension : "));
    l.Amount("Pension", [](const R& r) { return NaOr(Amt(r, "PENSIONAMT")); });
    l.Next();
    l.Label(5, 45, QStringLiteral("3. Allowances : Transport"));
    // The three allowance boxes print NA on supplementary records through CurrentNaOr.
    l.Field("Transport", 48, 22, [](const R& r) {
         return CurrentNaOr(r, Amt(r, "TRANSAMT"), "#,##0.00");
     }).Right();
    l.Label(72, 20, QStringLiteral("Entertainment"));
    l.Field("Entertainment", 92, 22, [](const R& r) {
         return CurrentNaOr(r, Amt(r, "ENTERAMT"), "#,##0.00");
     }).Right();
    l.Label(116, 10, QStringLiteral("Other"));
    l.Field("OtherAllowance", 126, 22, [](const R& r) {
         return CurrentNaOr(r, Amt(r, "OTHERAMT"), "#,##0.00");
     }).Right();
    // The total uses NaOr, not CurrentNaOr. A supplementary record therefore shows NA in each
    // allowance box but the real sum here.
    l.Amount("AllowanceTotal", [](const R& r) {
        return NaOr(Amt(r, "TRANSAMT") + Amt(r, "ENTERAMT") + Amt(r, "OTHERAMT"));
    });
    l.Next();
    l.Label(5, 150,
            QStringLiteral("4. Gratuity or compensation including retrenchment benefits/payment "
                           "in lieu of notice/ex-gratia payment , etc. "));
    l.Amount("LumpSum", [](const R& r) { return NaOr(Amt(r, "GRATUITYAMT")); });
    l.Next();
    l.Label(10, 30, QStringLiteral("Reason for payment: "));
    l.Field("ReasonForPayment", 40, 150,
            [](const R& r) { return r.Irdx.Text(QStringLiteral("LUMPSUM_DESC1")); });
    l.Next();
    l.Label(10, 45, QStringLiteral("Basis of arriving at the payment: "));
    l.Field("BasisOfPayment", 55, 135,
            [](const R& r) { return r.Irdx.Text(QStringLiteral("LUMPSUM_DESC2")); });
    l.Next();
    // Length of service prints only when at least one gratuity item is non-zero and the
    // NoServiceYears option is unchecked.
    auto serviceShown = [&s](const R& r) {
        return LumpSumItems(r) && !s.Options.NoServiceYears.Checked;
    };
    l.Label(10, 28, QStringLiteral("Length of service: "));
    l.Field("ServiceYears", 38, 15, [serviceShown](const R& r) {
        return serviceShown(r) ? FormatNumber(r.Data.Float(QStringLiteral("LEN_OF_SVS_YRS")),
                                              QStringLiteral("0.##"))
                               : QString();
    });
    l.Field("ServiceLabel", 53, 15, [serviceShown](const R& r) {
        return serviceShown(r) ? QStringLiteral(" YR(S) ") : QString();
    });
    l.Next();
    struct Item {
        const char* Caption;
        const char* Name;
        const char* Column;
    };
    // Each item has a caption, an element name and the amount column it prints.
    const Item gratuities[] = {{"Gratuity $", "Gratuity", "GRATUITY1"},
                               {"Compensation for loss of office $", "Compensation", "GRATUITY2"},
                               {"Notice pay $", "NoticePay", "GRATUITY3"},
                               {"Ex-gratia payment $", "ExGratia", "GRATUITY4"},
                               {"Others (please state nature) $", "OtherLumpSum", "GRATUITY5"}};
    // Horizontal cursor: the items flow left to right and wrap to a new line.
    double gx = 10;
    for (const Item& g : gratuities) {
        const QString caption = QString::fromLatin1(g.Caption);
        // The width is estimated from the character count. "Notice pay $" has 12 characters,
        // giving 12 * 1.25 + 2 = 17 units, followed by a 14-unit field.
        const double w = caption.size() * 1.25 + 2;
        l.Label(gx, w, caption);
        const char* column = g.Column;
        // Printed as stored, without a picture.
        l.Field(g.Name, gx + w, 14, [column](const R& r) {
            const Money m = Amt(r, column);
            return m.IsZero() ? kNa : FormatAmount(m, QStringLiteral("0.##"));
        });
        gx += w + 15;
        // Tracing the cursor: it starts at 10 and moves to 39.5 after Gratuity, 97.75 after
        // Compensation, and 129.75 after Notice pay. Ex-gratia pushes it to 170.5, which is past
        // 150, so the line breaks before Others. The five items fill two rows.
        if (gx > 150) {
            l.Next();
            gx = 10;
        }
    }
    // Moves past the second row of gratuity items.
    l.Next();
    l.Label(5, 150,
            QStringLiteral("5. Retirement benefits including gratuities/pension/commutation of "
                           "pension/lump sum payments, etc from"));
    l.Amount("RetirementBenefits", [](const R& r) { return NaOr(Amt(r, "RETIREAMT")); });
    l.Next();
    l.Label(10, 50, QStringLiteral("Pension/Provident Fund : Name of Fund "));
    l.Field("FundName", 60, 60, [](const R& r) {
        return r.IsSupplementary() ? QString() : r.Irdx.Text(QStringLiteral("FUND_DESC"));
    });
    l.Next();
    l.Label(10, 50, QStringLiteral(" (Amount accrued up to 31 Dec 92  $  "));
    // Both accrued amounts come from the employee's Irdx row, not the form row, and print NA on
    // supplementary records.
    l.Field("Accrued1", 60, 20, [](const R& r) {
        return CurrentNaOr(r, r.Irdx.Amount(QStringLiteral("ACCRUED_1")), "0.##");
    });
    l.Label(80, 3, QStringLiteral(")"));
    l.Label(85, 40, QStringLiteral(" Amount accrued from 1993"));
    l.Field("Accrued2", 125, 20, [](const R& r) {
        return CurrentNaOr(r, r.Irdx.Amount(QStringLiteral("ACCRUED_2")), "0.##");
    });
    l.Next();
    l.Label(5, 150,
            QStringLiteral("6. Contributions made by employer to any Pension/Provident  Fund "
                           "constituted outside Singapore "));
    l.Amount("OverseasFund", [](const R& r) {
        return CurrentNaOr(r, r.Irdx.Amount(QStringLiteral("FUND_PAID_EMPLOYER")));
    });
    l.Next();
    l.Label(5, 150, QStringLiteral("7. Excess/Voluntary contribution to CPF by employer"));
    l.Amount("ExcessCpf", [](const R& r) { return NaOr(Amt(r, "VARIANCE")); });
    l.Next();
    l.Label(5, 150, QStringLiteral("8. Gains and profit from share options"));
    // Share gains print NA on supplementary records.
    l.Amount("ShareGains", [](const R& r) { return CurrentNaOr(r, Amt(r, "PROFIT")); });
    l.Next();
    l.Label(5, 150, QStringLiteral("9. Value of Benefits-in-kinds "));
    l.Amount("BenefitsInKind", [](const R& r) { return NaOr(Amt(r, "VALUEINKIND")); });
    l.Next();
    l.Label(5, 150, QStringLiteral("TOTAL of items d1 to d9"), true);
    // Prints the stored TOTAL column; the items above are not added up here.
    l.Amount("Total", [](const R& r) { return NaOr(Amt(r, "TOTAL")); });
    l.Next(1);
    l.Label(0, 70, QStringLiteral("e)    Employee's Income Tax borne by employer :  "));
    l.Field("TaxBorne", 72, 100, [&s](const R& r) { return TaxBorne(r, s); });
    l.Next(2);
    band.Line(QPointF(0, l.Y), QPointF(190, l.Y), 0.3);
    l.Y += 1;

    l.Label(0, 25, QStringLiteral("DEDUCTIONS"), true);
    l.Next();
    l.Label(0, 45, QStringLiteral("EMPLOYEE'S COMPULSORY  contribution to *  "));
    // The CPF caption is struck when the compulsory contribution is zero.
    band.Label(QRectF(48, l.Y, 8, Lines::H), QStringLiteral("CPF"), l.Caption)
        .StruckWhen([](const Ctx& c) { return Amt(*c.Record, "CPFEE").IsZero(); })
        .Name = QStringLiteral("CpfCaption");
    l.Label(57, 50, QStringLiteral("Designated Pension/Provident Fund"));
    l.Label(108, 20, QStringLiteral("Name of Fund :"));
    l.Label(128, 30, QStringLiteral("CENTRAL PROVIDENT FUND"));
    l.Amount("Cpf", [](const R& r) { return NaOr(Amt(r, "CPFEE")); });
    l.Next();
    l.Label(0, 150,
            QStringLiteral("EMPLOYEE'S VOLUNTARY  contribution to  CPF  obligatory by contract of "
                           "employment in respect of NRIC holders who are"));
    l.Next();
    l.Label(0, 30, QStringLiteral("posted overseas "));
    // Blank on supplementary records. Otherwise the float is printed even when it is zero, so NA
    // is never shown here.
    l.Amount("OverseasPosting", [](const R& r) {
        return r.IsSupplementary()
                   ? QString()
                   : FormatNumber(r.Irdx.Float(QStringLiteral("OVERSEA_CONT_EE")), kPicture);
    });
    l.Next();
    l.Label(0, 25, QStringLiteral("Donations"));
    l.Label(25, 30, QStringLiteral("deducted through salaries for "));
    struct Donation {
        const char* Caption;
        const char* Flag;
        double X, W;
    };
    // Each entry gives the caption, the Data column holding its flag, and the caption's position
    // and width.
    const Donation donations[] = {{"Mendaki Fund ", "ISMOSQ", 58, 18},
                                  {"Community Chest of Singapore", "ISCOMC", 77, 38},
                                  {"SINDA", "ISSINDA", 116, 9},
                                  {"CDAC", "ISCDAC", 126, 8},
                                  {"ECF", "ISEUCF", 135, 6}};
    // A caption stays unstruck only when its flag column holds exactly "X". Each element is named
    // after its flag column.
    for (const Donation& d : donations) {
        const char* flag = d.Flag;
        band.Label(QRectF(d.X, l.Y, d.W, Lines::H), QString::fromLatin1(d.Caption), l.Caption)
            .StruckWhen([flag](const Ctx& c) {
                return c.Record->Data.Text(QString::fromLatin1(flag)) != QLatin1String("X");
            })
            .Name = QString::fromLatin1(flag);
    }
    l.Label(141, 18, QStringLiteral("/Other tax exempt donations"));
    // Blank on supplementary records. Otherwise the amount is formatted even when zero, with no
    // NA.
    l.Amount("Donations", [](const R& r) {
        return r.IsSupplementary() ? QString() : FormatAmount(Amt(r, "FUNDAMT"), kPicture);
    });
    l.Next();
    l.Label(0, 30, QStringLiteral("Mosque Building "));
    l.Amount("Mosque", [](const R& r) {
        return r.IsSupplementary() ? QString() : FormatAmount(Amt(r, "MOSQ"), kPicture);
    });
    l.Next();
    // The band's height is the final Y, so each record's page carries every line placed above.
    band.Height = l.Y;
    return BuildDocument(layout, data.Records);
}

// An empty result from LoadFormData returns false with no output. A selection without records only
// shows a message and still returns true.
bool PrintCheckingReport(ReportServices& services, const PrintOptions& options) {
    const auto data = LoadFormData(services.Data, services.Session, options,
                                   FormQueryKind::Checking, services.Prompt);
    if (!data) return false;
    const Document doc = BuildCheckingDocument(*data);
    if (doc.Pages.empty()) {
        services.Prompt.Information(
            QStringLiteral("There is no IR8A record to print for this selection."));
        return true;
    }
    SendReport(services.Output, doc, options.ActionLetter);
    return true;
}

namespace {
// Each name here becomes a SUM in the grand total query and a key of GrandTotals::Sums. Adding a
// column here makes it available to sum() in BuildGrandTotalDocument.
const char* const kTotalColumns[] = {
    "BONUS",       "GROSSWAGE",   "ENTERAMT",   "TRANSAMT",      "OTHERAMT",  "MOSQ",
    "FUNDAMT",     "GRATUITYAMT", "GRATUITY1",  "GRATUITY2",     "GRATUITY3", "GRATUITY4",
    "GRATUITY5",   "RETIREAMT",   "PENSIONAMT", "COMMISSIONAMT", "TOTAL",     "VALUEINKIND",
    "DIRECTORFEE", "VARIANCE",    "CPFEE",      "VOLEMPEE",      "VOLEMPER",  "PROFIT"};
}  // namespace

// Only the current-year (C) row fills Sums and sets HasCurrent. The previous-year (L) row supplies
// only the bonus and the CPF. Rows of any other TYPE are ignored.
GrandTotals LoadGrandTotals(Connection& c, const SessionContext& session,
                            const PrintOptions& options) {
    GrandTotals t;
    t.CompanyName = session.CompanyName;
    // The selection and user query clauses are merged, and their parameters are copied before
    // USERID and the employee range are added. AndText appends the conditions to both employee
    // queries.
    const SqlClause conditions = CombineClauses({session.SelectionClause, session.UserQueryClause});
    QVariantMap params = conditions.Params;
    params.insert(QStringLiteral("USERID"), session.UserId);
    params.insert(QStringLiteral("EMPNO1"), options.EmployeeFrom);
    params.insert(QStringLiteral("EMPNO2"), options.EmployeeTo);
    QStringList sums;
    // Builds "SUM(IR8AR.X) AS X" for each column, so every result name equals its column name.
    for (const char* column : kTotalColumns)
        sums << QStringLiteral("SUM(IR8AR.%1) AS %1").arg(QString::fromLatin1(column));
    const QString sql =
        QStringLiteral("SELECT IR8AR.TYPE, ") + sums.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM EMPLOYEE, IR8AR, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                       "AND IR8AR.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                       "AND IR8AR.USERID = :USERID AND EMPLOYEE.EMP_NO >= :EMPNO1 "
                       "AND EMPLOYEE.EMP_NO <= :EMPNO2") +
        AndText(conditions) + QStringLiteral(" GROUP BY IR8AR.TYPE");
    // Without a C row, HasCurrent stays false and Sums stays empty; the grand total document then
    // has no page.
    for (const Row& r : SelectRows(c, sql, params)) {
        const QString type = r.Text("TYPE");
        if (type == QLatin1String("L")) {
            t.PrevYearBonus = r.Amount("BONUS");
            t.PrevYearCpf = r.Amount("CPFEE");
        } else if (type == QLatin1String("C")) {
            t.HasCurrent = true;
            for (const char* column : kTotalColumns)
                t.Sums.insert(QString::fromLatin1(column), r.Amount(QString::fromLatin1(column)));
        }
    }
    // The fund query reuses the same parameters plus YEAR. It filters IRDX8A by the income year
    // and does not restrict IR8AR or its user.
    QVariantMap fundParams = params;
    fundParams.insert(QStringLiteral("YEAR"), session.IncomeYearText);
    const Row fund = SelectOne(
        c,
        QStringLiteral("SELECT SUM(IRDX8A.FUND_PAID_EMPLOYER) AS FUND_PAID_EMPLOYER, "
                       "SUM(IRDX8A.OVERSEA_CONT_EE) AS OVERSEA_CONT_EE "
                       "FROM IRDX8A, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                       "AND EMPSERV.USERID = :USERID AND EMPLOYEE.EMP_NO >= :EMPNO1 "
                       "AND EMPLOYEE.EMP_NO <= :EMPNO2 AND IRDX8A.EMPCODE = EMPLOYEE.EMP_NO "
                       "AND IRDX8A.YEAR = :YEAR") +
            AndText(conditions),
        fundParams);
    t.FundPaidEmployer = fund.Amount("FUND_PAID_EMPLOYER");
    // OVERSEA_CONT_EE is read as a float and converted to Money, while FUND_PAID_EMPLOYER is read
    // as an amount.
    t.OverseaContEe = Money::FromDouble(fund.Float("OVERSEA_CONT_EE"));
    // The year's IR8APARA row supplies the bonus period and the previous year's bonus declaration
    // date.
    const Row para = SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"),
                               {{QStringLiteral("YEAR"), session.IncomeYearText}});
    t.BonusFrom = para.Text("BONUS_FROM");
    t.BonusTo = para.Text("BONUS_TO");
    t.PrevBonusDeclared = para.Date("1997_BONUS_DECLARED");
    return t;
}

// The layout has one record at most. PageWhenEmpty false turns a missing current-year row into a
// document without pages.
Document BuildGrandTotalDocument(const GrandTotals& t) {
    ReportLayout<GrandTotals> layout;
    layout.Title = QStringLiteral("Grand Total Report");
    layout.Setup.Paper = PaperKind::A4;
    layout.PagePerRecord = true;
    layout.PageWhenEmpty = false;
    Band<GrandTotals>& d = layout.Detail;
    const ReportFont caption{FontFamily::Sans, 8};
    const ReportFont bold{FontFamily::Sans, 8, true};
    const ReportFont title{FontFamily::Sans, 11, true};
    d.Label(QRectF(0, 0, 140, 6),
            t.CompanyName.isEmpty() ? QStringLiteral("GRAND TOTAL FOR THE COMPANY")
                                    : QStringLiteral("GRAND TOTAL FOR ") + t.CompanyName,
            title)
        .Name = QStringLiteral("Title");
    // PrintedAt is set by the caller before the build.
    d.Label(QRectF(140, 0, 50, 6), t.PrintedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
            caption)
        .Right()
        .Name = QStringLiteral("PrintedAt");
    double y = 10;
    const double h = 5.5;
    // Each line is a caption, optional middle text at x 60, a colon, and a right-aligned amount
    // named for lookup. y is captured by reference and advances by h, so calls stack in the order
    // they are made.
    auto line = [&](const QString& text, const char* name, Money amount, const QString& picture,
                    bool strong = false, const QString& middle = QString()) {
        d.Label(QRectF(0, y, 110, h), text, strong ? bold : caption).NoClip();
        if (!middle.isEmpty()) d.Label(QRectF(60, y, 70, h), middle, caption).NoClip();
        d.Label(QRectF(130, y, 5, h), QStringLiteral(" : "), caption);
        d.Label(QRectF(135, y, 40, h), FormatAmount(amount, picture), strong ? bold : caption)
            .Right()
            .Name = QString::fromLatin1(name);
        y += h;
    };
    // A column missing from Sums yields a default-constructed Money.
    auto sum = [&t](const char* column) { return t.Sums.value(QString::fromLatin1(column)); };
    const QString p1 = QStringLiteral("###,##0.00");
    const QString p2 = QStringLiteral("#,##0.00");
    const QString p3 = QStringLiteral("##,##0.00");
    line(QStringLiteral("Gross Salary, Fees, Leave pay etc.       "), "GrossWage", sum("GROSSWAGE"),
         p1);
    // The bonus period dates print only when the current bonus sum is non-zero.
    const bool bonus = !sum("BONUS").IsZero();
    line(QStringLiteral("Bonus for period ") + (bonus ? t.BonusFrom : QString()) +
             QStringLiteral(" to ") + (bonus ? t.BonusTo : QString()),
         "Bonus", sum("BONUS"), p2);
    // The declaration date prints only when there is a previous-year bonus.
    line(QStringLiteral("Previous Year's Bonus declared on ") +
             (t.PrevYearBonus.IsZero() ? QString() : FormatDate(t.PrevBonusDeclared)),
         "PrevYearBonus", t.PrevYearBonus, p2);
    line(QStringLiteral("Previous Year's Employee's CPF Conribution"), "PrevYearCpf", t.PrevYearCpf,
         QStringLiteral("###0.00"));
    line(QStringLiteral("Director's Fees          "), "DirectorFee", sum("DIRECTORFEE"), p1);
    line(QStringLiteral("OTHERS  :           Gross Commision       "), "Commission",
         sum("COMMISSIONAMT"), p1);
    line(QStringLiteral("Pension                       "), "Pension", sum("PENSIONAMT"), p1);
    // The heading shares the row with the Transport line because y does not advance here.
    d.Label(QRectF(0, y, 60, h), QStringLiteral("Allowances : -            "), caption);
    line(QStringLiteral("                   Transport         "), "Transport", sum("TRANSAMT"), p1);
    line(QStringLiteral("                   Entertainment           "), "Entertainment",
         sum("ENTERAMT"), p1);
    line(QStringLiteral("                   Others              "), "OtherAllowance",
         sum("OTHERAMT"), p1);
    line(QStringLiteral("Gratuity / Compensation  (Exclude item 2)     "), "LumpSum",
         sum("GRATUITYAMT"), p1);
    line(QStringLiteral("1, Gratuity $"), "Gratuity1", sum("GRATUITY1"), p3);
    line(QStringLiteral("2. Compensation for loss of office $"), "Gratuity2", sum("GRATUITY2"), p3);
    line(QStringLiteral("3. Notice Pay $"), "Gratuity3", sum("GRATUITY3"), p3);
    line(QStringLiteral("4. Ex-gratia payment $"), "Gratuity4", sum("GRATUITY4"), p3);
    line(QStringLiteral("5. Others (please state nature) $"), "Gratuity5", sum("GRATUITY5"), p3);
    line(QStringLiteral("Retirement Benefits    "), "Retirement", sum("RETIREAMT"), p1);
    line(QStringLiteral("Employer Contribution.Outside Singapore     "), "FundPaidEmployer",
         t.FundPaidEmployer, p1);
    line(QStringLiteral("Voluntary / Excess Employer CPF    "), "Variance", sum("VARIANCE"), p1);
    line(QStringLiteral("Gains and Profits from share amount   "), "Profit", sum("PROFIT"), p1);
    line(QStringLiteral("Value of Benefits - in - kind "), "ValueInKind", sum("VALUEINKIND"), p1);
    line(QStringLiteral("GRAND TOTAL OF OTHERS"), "Total", sum("TOTAL"), p1, true);
    // Extra space before the deductions heading, which then takes a full line.
    y += 2;
    d.Label(QRectF(0, y, 60, h), QStringLiteral("DEDUCTIONS : -"), bold);
    y += h;
    // Actual CPF is compulsory plus voluntary: CPFEE 1000 and VOLEMPEE 200 give 1200.
    line(QStringLiteral("ACTUAL EMPLOYEE CPF"), "ActualEmployeeCpf", sum("CPFEE") + sum("VOLEMPEE"),
         QStringLiteral("#,###.00"));
    line(QStringLiteral("Voluntary Employee CPF "), "VoluntaryEmployeeCpf", sum("VOLEMPEE"), p1);
    line(QStringLiteral("EMPLOYEE'S COMPULSORY Contribution to CPF "), "CompulsoryCpf",
         sum("CPFEE"), p1);
    line(QStringLiteral("Employee Contribution to Overseas posting "), "OverseaContEe",
         t.OverseaContEe, p1);
    // One total covers the donation funds and the mosque building fund: FUNDAMT + MOSQ.
    line(QStringLiteral("MOSQ / COMM CHEST / SINDA / CDAC / ECF "), "Funds",
         sum("FUNDAMT") + sum("MOSQ"), p2);
    d.Height = y;
    std::vector<GrandTotals> records;
    // Passing no record is what suppresses the page when only previous-year data exists.
    if (t.HasCurrent) records.push_back(t);
    return BuildDocument(layout, records);
}

// A DbError is shown and returns false. No current-year totals show an information message and
// return true, like PrintCheckingReport.
bool PrintGrandTotalReport(ReportServices& services, const PrintOptions& options,
                           const QDateTime& now) {
    GrandTotals totals;
    try {
        totals = LoadGrandTotals(services.Data, services.Session, options);
    } catch (const DbError& e) {
        services.Prompt.Error(e.Message);
        return false;
    }
    // Set after loading because the loaded totals are assigned over the default-constructed value;
    // it must be set before the build, which prints it.
    totals.PrintedAt = now;
    const Document doc = BuildGrandTotalDocument(totals);
    if (doc.Pages.empty()) {
        services.Prompt.Information(
            QStringLiteral("There is no current-year IR8A record to total for this selection."));
        return true;
    }
    SendReport(services.Output, doc, options.ActionLetter);
    return true;
}

}  // namespace ye::reports
