// The IR8A form on presealed envelope stationery: only the values, each at its place on the
// stationery (top and left edge in mm inside the printable area), choices that do not apply
// crossed out with printed dashes. Letter paper.

#include "reports/ir8a_fields.h"
#include "reports/ir8a_layouts.h"
#include "reports/report_format.h"

namespace ye::reports {

namespace {

using Ctx = BandContext<FormRecord>;
using RecordText = std::function<QString(const FormRecord&)>;

// Mono and Sans faces at the sizes the boxes use; at() falls back to kCourier10 when no font is
// passed.
const ReportFont kCourier10{FontFamily::Mono, 10};
const ReportFont kCourier9{FontFamily::Mono, 9};
const ReportFont kCourier8{FontFamily::Mono, 8};
const ReportFont kCourier7{FontFamily::Mono, 7};
const ReportFont kArial10{FontFamily::Sans, 10};
const ReportFont kArial8{FontFamily::Sans, 8};
const ReportFont kArial7{FontFamily::Sans, 7};

// Printed in a box whose item does not apply, for example in most boxes of a supplementary record.
const QString kNa = QStringLiteral("NA");

// Amt reads a column by name from r.Data, and IrdxAmt and IrdxText read from r.Irdx; every caller
// passes a string literal.
Money Amt(const FormRecord& r, const char* column) {
    return r.Data.Amount(QString::fromLatin1(column));
}
Money IrdxAmt(const FormRecord& r, const char* column) {
    return r.Irdx.Amount(QString::fromLatin1(column));
}
QString IrdxText(const FormRecord& r, const char* column) {
    return r.Irdx.Text(QString::fromLatin1(column));
}
// A supplementary record: most boxes below print NA, blank or dashes for it instead of its values.
bool IsL(const FormRecord& r) {
    return r.IsSupplementary();
}

// "NA" for 0 (or for a supplementary record when naForL), else the amount by picture.
RecordText AmountBox(const char* column, const char* picture, bool naForL = false) {
    // The lambda keeps the raw column and picture pointers, so they must outlive the layout. Every
    // call here passes string literals, which do.
    return [column, picture, naForL](const FormRecord& r) {
        if (naForL && IsL(r)) return kNa;
        return fields::AmountOrNa(Amt(r, column), QString::fromLatin1(picture));
    };
}

// "YYYY/MM" of a period "YYYYMM".
QString PeriodText(const QString& period) {
    // Example: "202403" gives "2024/03"; an empty period gives just "/", since left and mid return
    // empty text.
    return period.left(4) + QLatin1Char('/') + period.mid(4, 2);
}

}  // namespace

// Builds a single detail band of fixed-position boxes, with one page per record. Most value
// lambdas capture s by reference, so s must outlive the returned layout for as long as it renders
// records.
FormLayout PresealedFormLayout(const FormSettings& s) {
    namespace f = fields;
    FormLayout layout;
    layout.Title = QStringLiteral("IR8A Report");
    layout.Setup.Paper = PaperKind::Letter;
    layout.Setup.MarginTop = layout.Setup.MarginLeft = layout.Setup.MarginRight = 6.35;
    layout.Setup.MarginBottom = 1.27;
    layout.PagePerRecord = true;
    Band<FormRecord>& band = layout.Detail;
    // 263.8 mm fits the printable height of 271.78 mm (279.4 - 6.35 - 1.27).
    band.Height = 263.8;
    // Letter paper is 215.9 mm wide, so with 6.35 mm side margins right is 203.2 mm.
    const double right = layout.Setup.PrintableMm().width();

    // A value whose text starts at (left, top).
    auto at = [&](const QString& name, double top, double left, double width, RecordText value,
                  ReportFont font = kCourier10) -> Element<FormRecord>& {
        // Every value box is 4.8 mm high, top-aligned and unclipped, and its width is cut at the
        // printable edge: Bonus at 181.5 asks for 24 mm and gets 203.2 - 181.5 = 21.7.
        return band
            .Field(
                name, QRectF(left, top, std::min(width, right - left), 4.8),
                [value = std::move(value)](const Ctx& c) { return value(*c.Record); }, font)
            .Top()
            .NoClip();
    };
    // An amount right-aligned in its box from left to the amount column's edge.
    auto amount = [&](const QString& name, double top, double left, RecordText value,
                      ReportFont font = kCourier10) -> Element<FormRecord>& {
        // Right-aligned, so the text ends at min(left + 24, 203.2): GrossWage at 173.0 ends at
        // 197.0, and Total at 181.2 ends exactly at the edge.
        return at(name, top, left, 24, std::move(value), font).Right();
    };
    const QString dashes16 = QStringLiteral("----------------");

    at(
        QStringLiteral("EmployeeNumber"), 2.9, 26.2, 80,
        [&s](const FormRecord& r) { return f::EmployeeNumber(r, s); }, kArial10);
    // Only supplementary records print a mark; the others get empty text.
    at(QStringLiteral("SupplementaryMark"), 3.4, 157.7, 40,
       [](const FormRecord& r) { return IsL(r) ? QStringLiteral("Supplementary") : QString(); });
    // Taken from the settings, so every page prints the same employer reference.
    at(QStringLiteral("EmployerTaxRef"), 21.7, 25.9, 80,
       [&s](const FormRecord&) { return s.Employer.CoReg; });
    at(QStringLiteral("EmployeeTaxRef"), 22.2, 113.2, 80,
       [](const FormRecord& r) { return f::IdentificationNumber(r.Data); });
    at(
        QStringLiteral("Nationality"), 30.2, 165.4, 37,
        [](const FormRecord& r) { return r.Nationality; }, kCourier8);
    at(QStringLiteral("EmpName"), 30.7, 25.9, 86,
       [](const FormRecord& r) { return r.Data.Text(QStringLiteral("EMP_NAME")); });
    at(QStringLiteral("DateOfBirth"), 31.2, 113.2, 28,
       [](const FormRecord& r) { return f::DateOfBirth(r); });
    at(QStringLiteral("Sex"), 31.2, 142.3, 20, [](const FormRecord& r) {
        // Any SEX other than exactly "M", including empty text or a lowercase "m", prints FEMALE.
        return r.Data.Text(QStringLiteral("SEX")) == QLatin1String("M") ? QStringLiteral("MALE")
                                                                        : QStringLiteral("FEMALE");
    });
    // With the IR8E heading option, a caption is printed and a 0.2 mm vertical rule runs from 36.5
    // to 45.0 mm at 154.8, just left of the caption at 155.8 and of the Bank value at 160.6.
    if (s.Options.Ir8eHeading.Checked) {
        band.Label(QRectF(155.8, 37.0, right - 155.8, 4),
                   QStringLiteral("Bank to which salary is credited"), kArial8)
            .Top()
            .NoClip()
            .Name = QStringLiteral("BankCaption");
        band.Line(QPointF(154.8, 36.5), QPointF(154.8, 45.0), 0.2);
    }
    at(QStringLiteral("Address1"), 38.1, 25.9, 85,
       [](const FormRecord& r) { return r.Data.Text(QStringLiteral("ADDR1")); });
    at(QStringLiteral("Address2"), 41.5, 25.9, 85,
       [](const FormRecord& r) { return r.Data.Text(QStringLiteral("ADDR2")); });
    at(QStringLiteral("Address3"), 45.0, 25.9, 85, [&s](const FormRecord& r) {
        const QString postal = r.Data.Text(QStringLiteral("POSTAL_CODE"));
        QString line = r.Data.Text(QStringLiteral("ADDR3"));
        if (!postal.isEmpty())
            line += (s.Options.PostalCode.Checked ? QStringLiteral("  POSTAL CODE (")
                                                  : QStringLiteral("  (")) +
                    postal + QLatin1Char(')');
        return line;
    });
    at(
        QStringLiteral("Bank"), 41.0, 160.6, 42, [](const FormRecord& r) { return r.BankName; },
        kCourier9);
    at(
        QStringLiteral("Designation"), 41.5, 111.7, 42,
        [](const FormRecord& r) { return r.Designation; }, kCourier9);
    at(QStringLiteral("Commencement"), 54.0, 111.9, 30,
       [&s](const FormRecord& r) { return f::Commencement(r, s); });
    at(QStringLiteral("Cessation"), 54.0, 156.4, 30,
       [&s](const FormRecord& r) { return f::Cessation(r, s); });

    at(QStringLiteral("NspText"), 64.6, 78.1, 60,
       [](const FormRecord& r) { return f::NspText(r); });
    amount(QStringLiteral("GrossWage"), 64.6, 173.0, AmountBox("GROSSWAGE", "##,##0.00"));
    amount(QStringLiteral("Bonus"), 73.3, 181.5, AmountBox("BONUS", "##,##0.00"));
    // The day and month of the director approval date come from the settings. Both stay blank
    // unless that date is valid, the record has a nonzero DIRECTORFEE and the record is not
    // supplementary.
    auto approval = [&s](const char* format) {
        return [&s, format](const FormRecord& r) {
            const QDate d = s.Ir8apara.Date(QStringLiteral("DIRECTOR_APPROVAL"));
            if (!d.isValid() || Amt(r, "DIRECTORFEE").IsZero() || IsL(r)) return QString();
            return d.toString(QString::fromLatin1(format));
        };
    };
    at(QStringLiteral("DirectorApprovalDay"), 82.0, 74.9, 6, approval("dd"));
    at(QStringLiteral("DirectorApprovalMonth"), 82.0, 81.0, 6, approval("MM"));
    amount(QStringLiteral("DirectorFee"), 82.0, 168.8, AmountBox("DIRECTORFEE", "##,##0.00"));
    // The true third argument makes a supplementary record print NA whatever its transport amount.
    amount(QStringLiteral("Transport"), 90.0, 45.8, AmountBox("TRANSAMT", "##,##0.00", true));
    // The entertainment allowance prints its amount in every case, 0 included.
    amount(QStringLiteral("Entertainment"), 90.0, 87.6, [](const FormRecord& r) {
        return FormatAmount(Amt(r, "ENTERAMT"), QStringLiteral("##,##0.00"));
    });
    amount(QStringLiteral("OtherAllowance"), 90.0, 127.5, AmountBox("OTHERAMT", "##,##0.00", true));
    amount(QStringLiteral("AllowanceTotal"), 90.0, 169.1, [](const FormRecord& r) {
        // Sums the three raw column amounts, e.g. 100 + 0 + 50 = 150, formatted with the picture
        // "#,##0.00". A zero sum or a supplementary record prints NA, though Entertainment alone
        // prints 0.
        const Money sum = Amt(r, "TRANSAMT") + Amt(r, "ENTERAMT") + Amt(r, "OTHERAMT");
        return sum.IsZero() || IsL(r) ? kNa : FormatAmount(sum, QStringLiteral("#,##0.00"));
    });
    // Gates the commission period and the payment-basis dashes: all four print only for a nonzero
    // COMMISSIONAMT on a non-supplementary record.
    auto commissionShown = [](const FormRecord& r) {
        return !Amt(r, "COMMISSIONAMT").IsZero() && !IsL(r);
    };
    at(QStringLiteral("CommissionFrom"), 96.8, 54.0, 20,
       [&s, commissionShown](const FormRecord& r) {
           // The period comes from the settings, not the record, so every shown commission carries
           // the same From and To.
           return commissionShown(r) ? PeriodText(s.Ir8apara.Text(QStringLiteral("COMM_PERIOD1")))
                                     : QString();
       });
    at(QStringLiteral("CommissionTo"), 96.8, 81.2, 20, [&s, commissionShown](const FormRecord& r) {
        return commissionShown(r) ? PeriodText(s.Ir8apara.Text(QStringLiteral("COMM_PERIOD2")))
                                  : QString();
    });
    // COMM_PAYMENT "M" leaves the monthly choice unmarked and dashes the other one, "O" does the
    // reverse, and any other value dashes both.
    at(QStringLiteral("MonthlyDashes"), 97.4, 102.7, 16,
       [&s, commissionShown](const FormRecord& r) {
           return commissionShown(r) &&
                          s.Ir8apara.Text(QStringLiteral("COMM_PAYMENT")) != QLatin1String("M")
                      ? QStringLiteral("-----")
                      : QString();
       });
    at(QStringLiteral("OtherThanMonthlyDashes"), 97.4, 120.4, 40,
       [&s, commissionShown, dashes16](const FormRecord& r) {
           return commissionShown(r) &&
                          s.Ir8apara.Text(QStringLiteral("COMM_PAYMENT")) != QLatin1String("O")
                      ? dashes16
                      : QString();
       });
    amount(QStringLiteral("Commission"), 96.8, 169.3, AmountBox("COMMISSIONAMT", "##,##0.00"));
    amount(QStringLiteral("Pension"), 101.1, 169.3, AmountBox("PENSIONAMT", "##,##0.00"));
    amount(QStringLiteral("LumpSum"), 105.3, 169.3, AmountBox("GRATUITYAMT", "##,##0.00"),
           kCourier9);
    amount(QStringLiteral("Gratuity"), 111.4, 27.0, AmountBox("GRATUITY1", "##,##0.00"), kCourier7);
    amount(QStringLiteral("NoticePay"), 111.4, 66.9, AmountBox("GRATUITY3", "##,##0.00"),
           kCourier7);
    amount(QStringLiteral("ExGratia"), 111.4, 123.3, AmountBox("GRATUITY4", "##,##0.00"),
           kCourier7);
    amount(QStringLiteral("OtherLumpSum"), 116.2, 39.4, AmountBox("GRATUITY5", "##,##0.00"),
           kCourier7);
    // This picture has no decimal places, unlike the other lump-sum boxes.
    amount(QStringLiteral("Compensation"), 120.1, 39.2, AmountBox("GRATUITY2", "##,##0"),
           kCourier7);
    at(
        QStringLiteral("GratuityRemark"), 115.9, 87.3, 80,
        [](const FormRecord& r) { return IsL(r) ? QString() : f::GratuityRemark(r); }, kArial7);
    // Y prints dashes pushed right by leading spaces, while N and supplementary records print them
    // from the box start. Any other value, empty included, prints as stored.
    at(
        QStringLiteral("ApprovalObtained"), 119.3, 93.1, 30,
        [](const FormRecord& r) {
            if (IsL(r)) return QStringLiteral(" -----");
            const QString v = IrdxText(r, "RETRENCH_APPROVED");
            if (v == QLatin1String("Y")) return QStringLiteral("         ----");
            if (v == QLatin1String("N")) return QStringLiteral(" -----");
            return v;
        },
        kArial7);
    // Supplementary records print NA; the others print the Irdx RETRENCH_APPR_DATE through
    // FormatDate.
    at(
        QStringLiteral("ApprovalDate"), 119.6, 132.3, 30,
        [](const FormRecord& r) {
            if (IsL(r)) return kNa;
            return FormatDate(r.Irdx.Date(QStringLiteral("RETRENCH_APPR_DATE")));
        },
        kArial7);
    at(
        QStringLiteral("ReasonForPayment"), 124.1, 42.6, 80,
        [](const FormRecord& r) { return IsL(r) ? kNa : f::ReasonForPayment(r); }, kArial7);
    at(
        QStringLiteral("ServiceYears"), 124.1, 125.1, 18,
        [&s](const FormRecord& r) { return f::ServiceYears(r, s); }, kCourier7);
    // The YR(S) label follows ServiceYears: it prints only when ServiceYears yields text, which is
    // computed a second time for this check.
    at(
        QStringLiteral("ServiceLabel"), 124.1, 143.4, 14,
        [&s](const FormRecord& r) {
            return f::ServiceYears(r, s).isEmpty() ? QString() : QStringLiteral(" YR(S) ");
        },
        kCourier7);
    at(
        QStringLiteral("BasisOfPayment"), 128.9, 51.6, 110,
        [](const FormRecord& r) { return IsL(r) ? kNa : f::BasisOfPayment(r); }, kArial7);
    // Supplementary records print NA; the others print the Irdx FUND_DESC text as stored.
    at(QStringLiteral("RetirementFund"), 136.3, 60.1, 100,
       [](const FormRecord& r) { return IsL(r) ? kNa : IrdxText(r, "FUND_DESC"); });
    amount(QStringLiteral("RetirementBenefits"), 139.7, 172.5, AmountBox("RETIREAMT", "##,##0.00"));
    // Irdx amounts print NA when zero or for a supplementary record, and otherwise under the
    // picture "#,###0.00".
    auto irdxAmount = [](const char* column) {
        return [column](const FormRecord& r) {
            const Money m = IrdxAmt(r, column);
            return m.IsZero() || IsL(r) ? kNa : FormatAmount(m, QStringLiteral("#,###0.00"));
        };
    };
    // Placed with at() plus Right() instead of amount(): the 1992 value is 24 mm wide like an
    // amount box, the 1993 value only 13.5 mm.
    at(QStringLiteral("AccruedTo1992"), 140.8, 60.1, 24, irdxAmount("ACCRUED_1")).Right();
    at(QStringLiteral("AccruedFrom1993"), 145.3, 158.0, 13.5, irdxAmount("ACCRUED_2")).Right();
    // The employer's overseas fund contribution has its own line in the amount column, under the
    // accrued amounts of item 5.
    amount(QStringLiteral("OverseasFund"), 148.7, 172.5, irdxAmount("FUND_PAID_EMPLOYER"));
    // Supplementary records print NA here regardless of VARIANCE.
    amount(QStringLiteral("ExcessCpf"), 152.1, 174.9, AmountBox("VARIANCE", "##,##0.00", true));
    amount(QStringLiteral("ShareGains"), 158.0, 179.1, AmountBox("PROFIT", "##,##0.00"));
    amount(QStringLiteral("BenefitsInKind"), 164.3, 168.8, AmountBox("VALUEINKIND", "##,##0.00"));
    amount(QStringLiteral("Total"), 170.7, 181.2, AmountBox("TOTAL", "##,##0.00"));
    // Tax-borne amounts print NA for a supplementary record but nothing at all when zero, using
    // the ungrouped picture "0.00".
    auto borne = [](const char* column) {
        return [column](const FormRecord& r) {
            if (IsL(r)) return kNa;
            const Money m = IrdxAmt(r, column);
            return m.IsZero() ? QString() : FormatAmount(m, QStringLiteral("0.00"));
        };
    };
    amount(QStringLiteral("TaxBorneIncome"), 182.0, 162.7, borne("INC_BORNE_ER"));
    // The record's own INCOME_TAX flag wins when it is "F" or "N". For any other value the
    // settings' INCOME_TAX decides: "T" gives the indented short dashes and everything else the
    // three dashes.
    at(QStringLiteral("TaxBorneDashes"), 186.3, 7.9, 20, [&s](const FormRecord& r) {
        const QString own = IrdxText(r, "INCOME_TAX");
        if (own == QLatin1String("F")) return QStringLiteral("    --");
        if (own == QLatin1String("N")) return QStringLiteral("---");
        return s.Ir8apara.Text(QStringLiteral("INCOME_TAX")) == QLatin1String("T")
                   ? QStringLiteral("    --")
                   : QStringLiteral("---");
    });
    amount(QStringLiteral("TaxBorneFixed"), 186.5, 162.7, borne("INC_BORNE_EE"));
    // The fund dashes and fund name print only for a nonzero CPFEE on a non-supplementary record.
    auto cpfShown = [](const FormRecord& r) { return !Amt(r, "CPFEE").IsZero() && !IsL(r); };
    at(QStringLiteral("DesignatedFundDashes"), 194.5, 66.4, 60, [cpfShown](const FormRecord& r) {
        return cpfShown(r) ? QStringLiteral("----------------------") : QString();
    });
    at(QStringLiteral("CpfFundName"), 197.9, 49.5, 80, [cpfShown](const FormRecord& r) {
        return cpfShown(r) ? QStringLiteral("CENTRAL PROVIDENT FUND") : QString();
    });
    amount(QStringLiteral("Cpf"), 202.4, 181.2, AmountBox("CPFEE", "##,##0.00"));
    // A supplementary record shows its Irdx VOL_EE amount rather than NA; the others show FUNDAMT.
    amount(QStringLiteral("Donations"), 210.6, 177.5, [](const FormRecord& r) {
        if (IsL(r)) return f::AmountOrNa(IrdxAmt(r, "VOL_EE"), QStringLiteral("0.00"));
        return f::AmountOrNa(Amt(r, "FUNDAMT"), QStringLiteral("0.00"));
    });
    // Prints otherwise only when the record's flag column is exactly "X" and the record is not
    // supplementary. In every other case, supplementary records included, the dashes print.
    auto crossed = [](const char* flag, const char* dashes, const char* otherwise) {
        return [flag, dashes, otherwise](const FormRecord& r) {
            const bool applies =
                r.Data.Text(QString::fromLatin1(flag)) == QLatin1String("X") && !IsL(r);
            return QString::fromLatin1(applies ? otherwise : dashes);
        };
    };
    at(QStringLiteral("MendakiDashes"), 212.2, 4.5, 34, crossed("ISMOSQ", " --------------- ", ""));
    at(QStringLiteral("CommunityChestDashes"), 212.2, 37.8, 34,
       crossed("ISCOMC", " --------------- ", ""));
    at(QStringLiteral("SindaDashes"), 212.2, 64.6, 10, crossed("ISSINDA", "---", " "));
    at(QStringLiteral("CdacDashes"), 212.2, 78.1, 10, crossed("ISCDAC", "---", " "));
    at(QStringLiteral("EcfDashes"), 212.2, 86.5, 10, crossed("ISEUCF", "---", " "));
    // These dashes and the LifeInsurance NA below print on every page, whatever the record holds.
    at(QStringLiteral("OtherDonationsDashes"), 212.2, 95.0, 30,
       [](const FormRecord&) { return QStringLiteral("---------"); });
    amount(QStringLiteral("Mosque"), 216.7, 177.0, AmountBox("MOSQ", "0.00"));
    amount(QStringLiteral("LifeInsurance"), 222.8, 177.0, [](const FormRecord&) { return kNa; });
    at(QStringLiteral("EmployerName"), 233.1, 40.5, 160,
       [&s](const FormRecord&) { return s.Employer.Company; });
    at(
        QStringLiteral("EmployerAddress1"), 237.6, 40.5, 160,
        [&s](const FormRecord&) { return s.Employer.Addr1; }, kCourier8);
    at(
        QStringLiteral("EmployerAddress2"), 241.0, 40.5, 160,
        [&s](const FormRecord&) {
            // Concatenated without checks, so empty Addr2, Addr3 and postal code still print "
            // ()".
            return s.Employer.Addr2 + QLatin1Char(' ') + s.Employer.Addr3 + QLatin1Char('(') +
                   s.Employer.PostalCode + QLatin1Char(')');
        },
        kCourier8);
    at(
        QStringLiteral("AuthorisedPerson"), 246.9, 7.7, 62,
        [&s](const FormRecord&) { return s.Ir8apara.Text(QStringLiteral("AUTHORISED_PERSON")); },
        kCourier9);
    at(
        QStringLiteral("DeclarationDesignation"), 246.9, 71.4, 36,
        [&s](const FormRecord&) { return s.Ir8apara.Text(QStringLiteral("DESIGNATION")); },
        kCourier9);
    at(
        QStringLiteral("TelNo"), 246.9, 108.7, 40, [&s](const FormRecord&) { return f::TelNo(s); },
        kCourier9);
    at(
        QStringLiteral("DeclarationDate"), 246.9, 174.9, 28,
        [&s](const FormRecord&) { return f::DeclarationDate(s); }, kCourier9);
    // The statement's box ends at 259.8 + 4 = 263.8 mm, the band's bottom; checking
    // RemoveSignatureStatement leaves it out.
    if (!s.Options.RemoveSignatureStatement.Checked)
        band.Label(
                QRectF(27.3, 259.8, 150, 4),
                QStringLiteral("This is a computer generated document. No Signature is required."),
                kArial8)
            .Top()
            .NoClip()
            .Name = QStringLiteral("ComputerGeneratedStatement");
    return layout;
}

}  // namespace ye::reports
