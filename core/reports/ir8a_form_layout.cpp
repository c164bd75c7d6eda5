// The IR8A form: particulars, income items a) to e), deductions, declaration and remarks, one
// A4 page per record, in the order of the authority's form of the year.

#include "reports/ir8a_fields.h"
#include "reports/ir8a_layouts.h"

namespace ye::reports {

namespace {

using Ctx = BandContext<FormRecord>;
using FormBand = Band<FormRecord>;
using RecordText = std::function<QString(const FormRecord&)>;
using RecordFlag = std::function<bool(const FormRecord&)>;

// Adapts a function of the record into a band text function. It dereferences the context's record,
// so it only suits elements that are evaluated per record.
TextFn<FormRecord> Of(RecordText f) {
    return [f = std::move(f)](const Ctx& c) { return f(*c.Record); };
}
// Does the same as Of for strike and show conditions.
FlagFn<FormRecord> When(RecordFlag f) {
    return [f = std::move(f)](const Ctx& c) { return f(*c.Record); };
}
// Gives a constant flag for conditions that depend only on the settings, fixed once when the
// layout is built.
FlagFn<FormRecord> Always(bool value) {
    return [value](const Ctx&) { return value; };
}

// Places the form's rows top-down: captions, values and struck-through choices.
struct FormWriter {
    // Holds a reference to the layout's detail band, so the writer must not outlive the layout it
    // fills.
    FormBand& Band;
    double Row;     // height of one printed line, mm
    double Points;  // captions; values are one point larger
    // Advanced only by Next, Heading or direct changes from the layout code. Every element is
    // placed at the current Y.
    double Y = 0;   // top of the current line

    // A4 is 210 mm wide, and the 8 mm left and right margins leave 194 mm to print on.
    static constexpr double Width = 194;  // printable width
    // The amount column runs from 158 to 192 mm. Fields in it are 2 mm narrower and right-aligned,
    // so they end at 190 mm.
    static constexpr double AmountLeft = 158;
    static constexpr double AmountWidth = 34;

    ReportFont Caption() const { return {FontFamily::Sans, Points}; }
    ReportFont Small() const { return {FontFamily::Sans, Points - 1}; }
    ReportFont Value() const { return {FontFamily::Sans, Points + 1}; }
    ReportFont Bold(double delta = 0) const { return {FontFamily::Sans, Points + delta, true}; }

    // A caption's width from the glyph widths of the sans family (in em), a little generous.
    static double WidthOf(const QString& text, const ReportFont& f) {
        double em = 0;
        for (QChar ch : text) {
            if (ch.isUpper())
                em += ch == u'I' ? 0.3 : (ch == u'M' || ch == u'W') ? 0.86 : 0.7;
            else if (ch.isDigit())
                em += 0.56;
            else if (ch == u' ')
                em += 0.28;
            else if (QStringLiteral(".,:;()/'!|[]").contains(ch))
                em += 0.3;
            else if (QStringLiteral("iljtf").contains(ch))
                em += 0.3;
            else if (ch == u'm' || ch == u'w')
                em += 0.84;
            else
                em += 0.56;
        }
        return em * f.Points * 25.4 / 72.0 * (f.Bold ? 1.08 : 1.0) + 0.5;
    }

    // A width of 0 means the estimated width of the text is used.
    Element<FormRecord>& Text(double x, const QString& text, ReportFont f, double w = 0) {
        return Band.Label(QRectF(x, Y, w > 0 ? w : WidthOf(text, f), Row), text, f);
    }
    // Captions one after another from x; the x after the last.
    double Texts(double x, std::initializer_list<QString> texts, ReportFont f) {
        for (const QString& t : texts) {
            Text(x, t, f).NoClip();
            x += WidthOf(t, f);
        }
        return x;
    }
    // Values use the font one point larger than captions. Callers that want caption size overwrite
    // .Font on the returned element.
    Element<FormRecord>& Value(const QString& name, double x, double w, RecordText f) {
        return Band.Field(name, QRectF(x, Y, w, Row), Of(std::move(f)), Value());
    }
    Element<FormRecord>& Amount(const QString& name, RecordText f) {
        return Band
            .Field(name, QRectF(AmountLeft, Y, AmountWidth - 2, Row), Of(std::move(f)), Value())
            .Right();
    }
    void Next(double rows = 1) { Y += Row * rows; }
    // A shaded heading across the page; amounts: "$" over the amount column.
    void Heading(const QString& text, bool amounts = true) {
        Band.Box(QRectF(0, Y, Width, Row), 0.25, 225);
        Band.Label(QRectF(1.5, Y, 100, Row), text, Bold(1));
        if (amounts)
            Band.Label(QRectF(AmountLeft, Y, AmountWidth - 2, Row), QStringLiteral("$"), Bold(1))
                .Right();
        Next();
    }
};

}  // namespace

// Customised forms add an address block for a window envelope at the top, and use a 3.95 mm row
// with 6.8 pt captions instead of 4.6 mm with 7.2 pt so the page still fits.
FormLayout Ir8aFormLayout(const FormSettings& s, bool customised) {
    namespace f = fields;
    FormLayout layout;
    layout.Title = QStringLiteral("IR8A Report");
    layout.Setup.Paper = PaperKind::A4;
    layout.Setup.MarginLeft = layout.Setup.MarginRight = 8;
    layout.Setup.MarginTop = layout.Setup.MarginBottom = 7;
    layout.PagePerRecord = true;
    FormBand& band = layout.Detail;
    // The single band is as tall as the printable page, so each record fills exactly one page.
    band.Height = layout.Setup.PrintableMm().height();

    // The IR8E heading changes the header text and drops the form number, the signature line and
    // the computer-generated statement.
    const bool ir8e = s.Options.Ir8eHeading.Checked;
    const bool statementRemoved = s.Options.RemoveSignatureStatement.Checked;
    FormWriter w{band, customised ? 3.95 : 4.6, customised ? 6.8 : 7.2};
    const double particulars = customised ? 7.4 : 8.5;  // height of a particulars cell
    const double W = FormWriter::Width;

    if (customised) {
        // The address block shows through the window of the envelope.
        const ReportFont label = w.Caption();
        const ReportFont value{FontFamily::Sans, 9};
        w.Text(0, QStringLiteral("Employee Name(No) :"), label, 30);
        w.Value(QStringLiteral("CustName"), 32, 100, [](const FormRecord& r) {
             return f::CustomisedName(r);
         }).Font = value;
        w.Next();
        w.Text(0, QStringLiteral("Company Name :"), label, 30);
        band.Field(
            QStringLiteral("CustCompany"), QRectF(32, w.Y, 100, w.Row),
            [&s](const Ctx&) { return s.Employer.Company; }, value);
        w.Next();
        // The department line is optional. Without it, an empty row is added after the address
        // instead, so the block stays six rows tall either way.
        if (s.Options.Department.Checked) {
            w.Text(0, QStringLiteral("Department :"), label, 30);
            w.Value(QStringLiteral("CustDepartment"), 32, 100, [](const FormRecord& r) {
                 return r.Department;
             }).Font = value;
            w.Next();
        }
        w.Text(0, QStringLiteral("Address :"), label, 30);
        for (int i = 0; i < 3; ++i) {
            w.Value(QStringLiteral("CustAddress%1").arg(i + 1), 32, 100, [i](const FormRecord& r) {
                 const QStringList lines = f::CustomisedAddress(r);
                 return i < lines.size() ? lines[i] : QString();
             }).Font = value;
            w.Next();
        }
        if (!s.Options.Department.Checked) w.Next();
        // A rule with 1 mm of space on each side separates the envelope block from the form
        // header.
        w.Y += 1;
        band.Line(QPointF(0, w.Y), QPointF(W, w.Y), 0.2);
        w.Y += 1;
    }

    // Header.
    const double top = w.Y;
    band.Field(QStringLiteral("FormName"), QRectF(0, top, 48, 8),
               [&s](const Ctx&) { return f::FormName(s); }, {FontFamily::Sans, 14, true});
    w.Y = top;
    band.Field(QStringLiteral("AmendmentMark"), QRectF(48, top, 14, 8),
               Of([](const FormRecord& r) { return f::AmendmentMark(r); }),
               {FontFamily::Sans, 12, true});
    band.Field(QStringLiteral("SupplementaryMark"), QRectF(64, top, 40, 8),
               Of([](const FormRecord& r) { return f::SupplementaryMark(r); }),
               {FontFamily::Sans, 10, true});
    // The assessment-year box fills the top-right corner, from 150 to 194 mm. The employee number
    // and form number sit right-aligned in the 104–148 mm column just to its left.
    band.Box(QRectF(150, top, 44, 12), 0.3, 235);
    band.Label(QRectF(150, top + 0.5, 44, 4), QStringLiteral("YEAR OF ASSESSMENT"), w.Small())
        .Centre();
    band.Field(QStringLiteral("AssessmentYear"), QRectF(150, top + 4.5, 44, 7),
               Of([&s](const FormRecord& r) { return f::AssessmentYear(r, s); }),
               {FontFamily::Sans, 14, true})
        .Centre();
    band.Field(QStringLiteral("EmployeeNumber"), QRectF(104, top, 44, 5),
               Of([&s](const FormRecord& r) { return f::EmployeeNumber(r, s); }), w.Value())
        .Right();
    // The plain IR8E form has no form number, but the customised form always shows it.
    if (customised || !ir8e)
        band.Label(QRectF(104, top + 5.5, 44, 4), f::FormNumber(s), w.Small()).Right().Name =
            QStringLiteral("FormNumber");
    band.Field(QStringLiteral("Title"), QRectF(0, top + 12.5, 150, 5.5),
               Of([&s](const FormRecord& r) { return f::TitleText(r, s); }),
               {FontFamily::Sans, 10, true});
    // The header is 18 mm tall: the 8 mm form name row and then the title, which starts 12.5 mm
    // from the top and is 5.5 mm high.
    w.Y = top + 18;
    // There are three header variants. The customised form prints two lines worded for IR8E or
    // IR8A; the plain IR8E form prints a wrapped 9.5 mm statement followed by a 1 mm gap; the
    // plain IR8A form prints the filing line and two preparation lines.
    if (customised) {
        w.Text(0, f::FilingLine(s), w.Small(), W).Name = QStringLiteral("FilingLine");
        w.Next(0.85);
        const QString line1 =
            ir8e ? QStringLiteral(
                       "The income and deductions printed on this statement are NOT REQUIRED to be "
                       "reported in your tax form.")
                 : QStringLiteral(
                       "This Form will take about 10 minutes to complete. Please get ready the "
                       "employee's personal particulars and details of his/her");
        const QString line2 =
            ir8e ? QStringLiteral("It will be automatically included in your Income Tax Notice of "
                                  "Assessment.  This statement is for your retention")
                 : QStringLiteral(
                       "employment income. Kindly read the explanatory notes when completing "
                       "this form.");
        w.Text(0, line1, w.Small(), W).Name = QStringLiteral("TitleLine1");
        w.Next(0.85);
        w.Text(0, line2, w.Small(), W).Name = QStringLiteral("TitleLine2");
        w.Next(0.95);
    } else if (ir8e) {
        band.Label(QRectF(0, w.Y, W, 9.5), f::Ir8eStatement(), w.Bold(0.3)).Wrap().Name =
            QStringLiteral("Ir8eStatement");
        w.Y += 10.5;
    } else {
        w.Text(0, f::FilingLine(s), w.Small(), W).Name = QStringLiteral("FilingLine");
        w.Next(0.85);
        w.Text(0,
               QStringLiteral("This Form will take about 10 minutes to complete. Please get ready "
                              "the employee's personal "
                              "particulars and details of his/her"),
               w.Small(), W)
            .Name = QStringLiteral("PreparationLine1");
        w.Next(0.85);
        w.Text(
             0,
             QStringLiteral(
                 "employment income. Kindly read the explanatory notes when completing this form."),
             w.Small(), W)
            .Name = QStringLiteral("PreparationLine2");
        w.Next(0.95);
    }

    // Particulars: cells with a small caption over the value.
    auto cell = [&](double x, double y, double cw, double ch, const QString& caption,
                    const QString& name, RecordText value) {
        band.Box(QRectF(x, y, cw, ch), 0.2);
        band.Label(QRectF(x + 1, y + 0.3, cw - 2, 3.2), caption, w.Small());
        if (!name.isEmpty())
            band.Field(name, QRectF(x + 1, y + ch - 4.9, cw - 2, 4.6), Of(std::move(value)),
                       w.Value());
    };
    const double p = particulars;
    double y = w.Y;
    cell(0, y, 97, p, QStringLiteral("Employer's Tax Ref.No./ UEN"),
         QStringLiteral("EmployerTaxRef"), [&s](const FormRecord&) { return s.Employer.CoReg; });
    // The caption is left empty here because the block below builds it from pieces, so that either
    // NRIC or FIN can be struck out.
    cell(97, y, 97, p, QString(), QStringLiteral("EmployeeTaxRef"),
         [](const FormRecord& r) { return f::IdentificationNumber(r.Data); });
    {
        const ReportFont small = w.Small();
        double x = 98;
        const QString caption = QStringLiteral("Employee's Tax Ref. No : * ");
        band.Label(QRectF(x, y + 0.3, w.WidthOf(caption, small), 3.2), caption, small).NoClip();
        x += w.WidthOf(caption, small);
        // The two conditions are opposites, so exactly one of "*NRIC" and "FIN" is struck out on
        // each page.
        band.Label(QRectF(x, y + 0.3, w.WidthOf("*NRIC", small), 3.2), QStringLiteral("*NRIC"),
                   small)
            .NoClip()
            .StruckWhen(When([](const FormRecord& r) { return !f::HasNric(r.Data); }))
            .Name = QStringLiteral("NricLabel");
        x += w.WidthOf("*NRIC", small);
        band.Label(QRectF(x, y + 0.3, 3, 3.2), QStringLiteral("/"), small).NoClip();
        x += 2;
        const QString fin = QStringLiteral("FIN(Foreign Identification No.)");
        band.Label(QRectF(x, y + 0.3, w.WidthOf(fin, small), 3.2), fin, small)
            .NoClip()
            .StruckWhen(When([](const FormRecord& r) { return f::HasNric(r.Data); }))
            .Name = QStringLiteral("FinLabel");
    }
    y += p;
    cell(0, y, 97, p, QStringLiteral("Full Name of Employee as per NRIC/FIN"),
         QStringLiteral("EmpName"),
         [](const FormRecord& r) { return r.Data.Text(QStringLiteral("EMP_NAME")); });
    cell(97, y, 36, p, QStringLiteral("Date of Birth"), QStringLiteral("DateOfBirth"),
         [](const FormRecord& r) { return f::DateOfBirth(r); });
    cell(133, y, 20, p, QStringLiteral("Sex"), QStringLiteral("Sex"),
         [](const FormRecord& r) { return f::Sex(r); });
    cell(153, y, 41, p, QStringLiteral("Nationality"), QStringLiteral("Nationality"),
         [](const FormRecord& r) { return r.Nationality; });
    y += p;
    // The address cell is one particulars height plus two extra lines. In the plain form that is
    // 8.5 + 2 × 4.1 = 16.7 mm, and the three lines from 3.6 mm down end at 3.6 + 3 × 4.1 = 15.9
    // mm. The designation and bank cells share the same height.
    const double addressHeight = p + 2 * (customised ? 3.6 : 4.1);
    band.Box(QRectF(0, y, 97, addressHeight), 0.2);
    band.Label(QRectF(1, y + 0.3, 95, 3.2), QStringLiteral("Residential Address"), w.Small());
    const double lineStep = customised ? 3.6 : 4.1;
    band.Field(QStringLiteral("Address1"), QRectF(1, y + 3.6, 95, lineStep),
               Of([](const FormRecord& r) { return r.Data.Text(QStringLiteral("ADDR1")); }),
               w.Value());
    band.Field(QStringLiteral("Address2"), QRectF(1, y + 3.6 + lineStep, 95, lineStep),
               Of([](const FormRecord& r) { return r.Data.Text(QStringLiteral("ADDR2")); }),
               w.Value());
    band.Field(QStringLiteral("Address3"), QRectF(1, y + 3.6 + 2 * lineStep, 95, lineStep),
               Of([&s](const FormRecord& r) { return f::AddressLine3(r, s); }), w.Value());
    cell(97, y, 48, addressHeight, QStringLiteral("Designation"), QStringLiteral("Designation"),
         [](const FormRecord& r) { return r.Designation; });
    cell(145, y, 49, addressHeight, QStringLiteral("Bank to which salary is credited"),
         QStringLiteral("Bank"), [](const FormRecord& r) { return r.BankName; });
    y += addressHeight;
    cell(0, y, 97, p, QStringLiteral("Date of Commencement"), QStringLiteral("Commencement"),
         [&s](const FormRecord& r) { return f::Commencement(r, s); });
    cell(97, y, 97, p, QStringLiteral("Date of *Cessation/Overseas Posting"),
         QStringLiteral("Cessation"), [&s](const FormRecord& r) { return f::Cessation(r, s); });
    // The income section starts 1 mm below the last row of particulars.
    w.Y = y + p + 1;

    const ReportFont c = w.Caption();
    // This is the width of the amounts printed within a caption line, as opposed to those in the
    // amount column.
    const double sub = 22;  // width of an amount inside a line

    // Income.
    w.Heading(QStringLiteral("INCOME"));
    {
        const QString caption =
            QStringLiteral("a)  Gross Salary, Fees, Leave Pay, Wages and Overtime Pay");
        w.Text(0, caption, c);
        // The NSP note is placed 1 mm after the estimated end of the caption and printed in
        // caption size.
        w.Value(QStringLiteral("NspText"), w.WidthOf(caption, c) + 1, 40, [](const FormRecord& r) {
             return f::NspText(r);
         }).Font = c;
        w.Amount(QStringLiteral("GrossWage"), [](const FormRecord& r) { return f::GrossWage(r); });
        w.Next();
    }
    {
        const QString caption = QStringLiteral("b)  Bonus ");
        w.Text(0, caption, c);
        // The customised form computes the bonus caption per record; the plain form prints one
        // fixed caption from the settings.
        if (customised)
            w.Value(QStringLiteral("BonusCaption"), w.WidthOf(caption, c), 140,
                    [&s](const FormRecord& r) { return f::CustomisedBonusCaption(r, s); })
                .Font = c;
        else
            w.Text(w.WidthOf(caption, c), f::BonusCaption(s), c).Name =
                QStringLiteral("BonusCaption");
        w.Amount(QStringLiteral("Bonus"), [](const FormRecord& r) { return f::Bonus(r); });
        w.Next();
    }
    {
        const QString caption =
            QStringLiteral("c)  Director's fees (approved at the company's AGM/EGM on ");
        w.Text(0, caption, c);
        const double x = w.WidthOf(caption, c);
        w.Value(QStringLiteral("DirectorApproval"), x, 22, [&s](const FormRecord& r) {
             return f::DirectorApproval(r, s);
         }).Font = c;
        // The closing bracket is placed 18 mm after the start of the approval date field.
        w.Text(x + 18, QStringLiteral(")"), c);
        w.Amount(QStringLiteral("DirectorFee"),
                 [](const FormRecord& r) { return f::DirectorFee(r); });
        w.Next();
    }
    w.Text(0, QStringLiteral("d)  Others:"), c);
    w.Next();
    {
        // Each of the three allowances is a 22 mm right-aligned value followed by a 1 mm gap.
        // Their total goes in the amount column.
        double x = w.Texts(5, {QStringLiteral("1.  Allowances:  (i) Transport $")}, c);
        w.Value(QStringLiteral("Transport"), x, sub, [](const FormRecord& r) {
             return f::Transport(r);
         }).Right();
        x += sub + 1;
        x = w.Texts(x, {QStringLiteral("(ii) Entertainment $")}, c);
        w.Value(QStringLiteral("Entertainment"), x, sub, [](const FormRecord& r) {
             return f::Entertainment(r);
         }).Right();
        x += sub + 1;
        x = w.Texts(x, {QStringLiteral("(iii) Others $")}, c);
        w.Value(QStringLiteral("OtherAllowance"), x, sub, [](const FormRecord& r) {
             return f::OtherAllowance(r);
         }).Right();
        w.Amount(QStringLiteral("AllowanceTotal"),
                 [](const FormRecord& r) { return f::AllowanceTotal(r); });
        w.Next();
    }
    {
        double x = w.Texts(5, {QStringLiteral("2.  Gross Commission for the period ")}, c);
        w.Value(QStringLiteral("CommissionFrom"), x, 14, [&s](const FormRecord& r) {
             return f::CommissionFrom(r, s);
         }).Font = c;
        x += 14;
        x = w.Texts(x, {QStringLiteral(" to ")}, c);
        w.Value(QStringLiteral("CommissionTo"), x, 14, [&s](const FormRecord& r) {
             return f::CommissionTo(r, s);
         }).Font = c;
        x += 15;
        x = w.Texts(x, {QStringLiteral("*")}, c);
        // Whether "Monthly" or "other than monthly" is struck out depends on the record and the
        // settings.
        w.Text(x, QStringLiteral("Monthly"), c)
            .NoClip()
            .StruckWhen(When([&s](const FormRecord& r) { return f::MonthlyStruck(r, s); }))
            .Name = QStringLiteral("MonthlyLabel");
        x += w.WidthOf(QStringLiteral("Monthly"), c);
        x = w.Texts(x, {QStringLiteral("/")}, c);
        w.Text(x, QStringLiteral(" other than monthly payment "), c)
            .NoClip()
            .StruckWhen(When([&s](const FormRecord& r) { return f::OtherThanMonthlyStruck(r, s); }))
            .Name = QStringLiteral("OtherThanMonthlyLabel");
        w.Amount(QStringLiteral("Commission"),
                 [](const FormRecord& r) { return f::Commission(r); });
        w.Next();
    }
    w.Text(5, QStringLiteral("3.  Pension"), c);
    w.Amount(QStringLiteral("Pension"), [](const FormRecord& r) { return f::Pension(r); });
    w.Next();
    w.Text(5, QStringLiteral("4.  Lump sum payment"), c);
    w.Amount(QStringLiteral("LumpSum"), [](const FormRecord& r) { return f::LumpSum(r); });
    w.Next();
    {
        // The GRATUITY index does not follow the order of the form: (i) uses 1, (ii) uses 3, (iii)
        // uses 4, (iv) uses 5, and (v), the compensation, uses 2.
        double x = w.Texts(10, {QStringLiteral("(i) Gratuity $")}, c);
        w.Value(QStringLiteral("Gratuity"), x, sub, [](const FormRecord& r) {
             return f::LumpSumItem(r, 1);
         }).Right();
        x = w.Texts(x + sub + 2, {QStringLiteral("(ii) Notice Pay $")}, c);
        w.Value(QStringLiteral("NoticePay"), x, sub, [](const FormRecord& r) {
             return f::LumpSumItem(r, 3);
         }).Right();
        x = w.Texts(x + sub + 2, {QStringLiteral("(iii) Ex-gratia payment $")}, c);
        w.Value(QStringLiteral("ExGratia"), x, sub, [](const FormRecord& r) {
             return f::LumpSumItem(r, 4);
         }).Right();
        w.Next();
        x = w.Texts(10, {QStringLiteral("(iv) Others (please state nature) $")}, c);
        w.Value(QStringLiteral("OtherLumpSum"), x, sub, [](const FormRecord& r) {
             return f::LumpSumItem(r, 5);
         }).Right();
        // The remark starts 2 mm after the "others" amount and stops 2 mm short of the amount
        // column.
        w.Value(QStringLiteral("GratuityRemark"), x + sub + 2, FormWriter::AmountLeft - x - sub - 4,
                [](const FormRecord& r) { return f::GratuityRemark(r); })
            .Font = c;
        w.Next();
        x = w.Texts(10, {QStringLiteral("(v) Compensation for loss of office $")}, c);
        w.Value(QStringLiteral("Compensation"), x, sub, [](const FormRecord& r) {
             return f::LumpSumItem(r, 2);
         }).Right();
        x = w.Texts(x + sub + 2, {QStringLiteral("Approval obtained from IRAS : Yes/No.........")},
                    c);
        w.Value(QStringLiteral("ApprovalObtained"), x, 8, [](const FormRecord& r) {
             return f::ApprovalObtained(r);
         }).Font = c;
        x = w.Texts(x + 8, {QStringLiteral("Date of approval ...................")}, c);
        w.Value(QStringLiteral("ApprovalDate"), x, 18, [](const FormRecord& r) {
             return f::ApprovalDate(r);
         }).Font = c;
        w.Next();
        x = w.Texts(10, {QStringLiteral("Reason for payment: ")}, c);
        w.Value(QStringLiteral("ReasonForPayment"), x, FormWriter::AmountLeft - x - 2,
                [](const FormRecord& r) { return f::ReasonForPayment(r); })
            .Font = c;
        w.Next();
        // "Do not Print the Service Years?" leaves both boxes blank.
        x = w.Texts(10, {QStringLiteral("Length of service : ")}, c);
        w.Value(QStringLiteral("ServiceYears"), x, 10,
                [&s](const FormRecord& r) { return f::ServiceYears(r, s); })
            .Right()
            .Font = c;
        w.Value(QStringLiteral("ServiceLabel"), x + 10, 12, [&s](const FormRecord& r) {
             return f::ServiceLabel(r, s);
         }).Font = c;
        // The basis of payment starts at a fixed 70 mm on the same row as the length of service,
        // and runs up to 2 mm before the amount column.
        x = w.Texts(70, {QStringLiteral("Basis of arriving at the payment: ")}, c);
        w.Value(QStringLiteral("BasisOfPayment"), x, FormWriter::AmountLeft - x - 2,
                [](const FormRecord& r) { return f::BasisOfPayment(r); })
            .Font = c;
        w.Next();
    }
    w.Text(5,
           QStringLiteral("5.  Retirement benefits including gratuities/pension/commutation of "
                          "pension/lump sum payments, "
                          "etc from"),
           c);
    w.Next();
    {
        double x = w.Texts(10, {QStringLiteral("Pension/Provident Fund: Name of Fund ")}, c);
        w.Value(QStringLiteral("RetirementFund"), x, FormWriter::AmountLeft - x - 2,
                [](const FormRecord& r) { return f::RetirementFund(r); })
            .Font = c;
        w.Next();
        x = w.Texts(10, {QStringLiteral("(Amount accrued up to 31 Dec 92 $")}, c);
        w.Value(QStringLiteral("AccruedTo1992"), x, sub, [](const FormRecord& r) {
             return f::AccruedTo1992(r);
         }).Right();
        // The closing bracket of the first accrued amount starts the caption of the second amount.
        x = w.Texts(x + sub, {QStringLiteral(")   Amount accrued from 1993 $")}, c);
        w.Value(QStringLiteral("AccruedFrom1993"), x, sub, [](const FormRecord& r) {
             return f::AccruedFrom1993(r);
         }).Right();
        w.Next();
    }
    w.Text(5,
           QStringLiteral("6.  Contributions made by employer to any Pension/Provident Fund "
                          "constituted outside Singapore"),
           c);
    w.Amount(QStringLiteral("OverseasFund"),
             [&s](const FormRecord& r) { return f::OverseasFund(r, s); });
    w.Next();
    w.Text(5,
           QStringLiteral("7.  Excess/Voluntary contribution to CPF by employer (less amount "
                          "refunded/to be refunded)"),
           c);
    w.Amount(QStringLiteral("ExcessCpf"), [](const FormRecord& r) { return f::ExcessCpf(r); });
    w.Next();
    w.Text(5, QStringLiteral("8.  Gains and profits from Share Options/SRS etc."), c);
    w.Amount(QStringLiteral("ShareGains"), [](const FormRecord& r) { return f::ShareGains(r); });
    w.Next();
    w.Text(5, QStringLiteral("9.  Value of Benefits-in-kind"), c);
    w.Amount(QStringLiteral("BenefitsInKind"),
             [](const FormRecord& r) { return f::BenefitsInKind(r); });
    w.Next();
    // A rule over the amount column, ending at 193 mm, marks the total below as a sum.
    band.Line(QPointF(FormWriter::AmountLeft, w.Y), QPointF(W - 1, w.Y), 0.2);
    // The caption is right-aligned in the 100–156 mm span, so it ends 2 mm before the amount
    // column.
    w.Text(100, QStringLiteral("TOTAL ( items d1 to d9)"), w.Bold(), 56).Right();
    w.Amount(QStringLiteral("Total"), [](const FormRecord& r) { return f::Total(r); }).Font =
        w.Bold(1);
    w.Next();
    {
        // The note appears twice: in brackets after the YES/NO answer, and again alone two rows
        // lower, but only when SecondTaxNoteShown is true for the record.
        const QString note = QStringLiteral(
            "If yes and fully borne by employer, DO NOT enter amount in (i) and (ii)");
        double x =
            w.Texts(0, {QStringLiteral("e)  Employee's income tax borne by employer?  ")}, c);
        w.Value(QStringLiteral("TaxBorne"), x, 10, [&s](const FormRecord& r) {
             return f::TaxBorne(r, s);
         }).Font = w.Bold();
        w.Text(x + 12, QStringLiteral("(") + note + QStringLiteral(")"), w.Small());
        w.Next();
        x = w.Texts(5,
                    {QStringLiteral("If tax is not fully borne by employer, state: (i) amount of "
                                    "income for which tax is borne by "
                                    "employer $")},
                    c);
        w.Value(QStringLiteral("TaxBorneIncome"), x, sub, [](const FormRecord& r) {
             return f::TaxBorneIncome(r);
         }).Right();
        w.Next();
        x = w.Texts(67, {QStringLiteral("(ii) fixed amount of income tax borne by employee $")}, c);
        w.Value(QStringLiteral("TaxBorneFixed"), x, sub, [](const FormRecord& r) {
             return f::TaxBorneFixed(r);
         }).Right();
        w.Next();
        w.Text(5, note, w.Small())
            .ShownWhen(When([](const FormRecord& r) { return f::SecondTaxNoteShown(r); }))
            .Name = QStringLiteral("SecondTaxNote");
        w.Next();
    }

    // Deductions.
    w.Heading(QStringLiteral("DEDUCTIONS"));
    {
        // Whether CPF is struck out is decided per record, while the designated fund label is
        // struck out or not for every page alike, from the settings alone.
        double x = w.Texts(0, {QStringLiteral("EMPLOYEE'S COMPULSORY contribution to *")}, c);
        w.Text(x, QStringLiteral("CPF"), c)
            .NoClip()
            .StruckWhen(When([&s](const FormRecord& r) { return f::CpfStruck(r, s); }))
            .Name = QStringLiteral("CpfLabel");
        x = w.Texts(x + w.WidthOf(QStringLiteral("CPF"), c), {QStringLiteral("/")}, c);
        w.Text(x, QStringLiteral("Designated Pension/Provident Fund"), c)
            .NoClip()
            .StruckWhen(Always(f::DesignatedFundStruck(s)))
            .Name = QStringLiteral("DesignatedFundLabel");
        x += w.WidthOf(QStringLiteral("Designated Pension/Provident Fund"), c);
        w.Texts(x, {QStringLiteral(" (less amount refunded/to be refunded)")}, c);
        w.Amount(QStringLiteral("Cpf"), [](const FormRecord& r) { return f::Cpf(r); });
        w.Next();
        x = w.Texts(5, {QStringLiteral("Name of Fund : ")}, c);
        band.Field(
            QStringLiteral("CpfFundName"), QRectF(x, w.Y, 90, w.Row),
            [&s](const Ctx&) { return f::CpfFundName(s); }, w.Value());
        w.Next();
        w.Text(0, QStringLiteral("Donations deducted through salaries for : *"), c);
        w.Amount(QStringLiteral("Donations"), [](const FormRecord& r) { return f::Donations(r); });
        w.Next();
        x = 5;
        // The fund labels are joined by "/" except before the first one, which is detected by x
        // still being 5. The flag strings are literals, so the lambdas may keep the pointers.
        const struct {
            const char* name;
            const char* text;
            const char* flag;
        } funds[] = {{"MendakiLabel", " Yayasan Mendaki Fund ", "ISMOSQ"},
                     {"CommunityChestLabel", "Community Chest of Singapore", "ISCOMC"},
                     {"SindaLabel", "SINDA", "ISSINDA"},
                     {"CdacLabel", "CDAC", "ISCDAC"},
                     {"EcfLabel", "ECF", "ISEUCF"}};
        for (const auto& fund : funds) {
            const QString text = QString::fromLatin1(fund.text);
            const char* flag = fund.flag;
            if (x > 5) x = w.Texts(x, {QStringLiteral("/")}, c);
            w.Text(x, text, c)
                .NoClip()
                .StruckWhen(
                    When([flag](const FormRecord& r) { return f::DonationStruck(r, flag); }))
                .Name = QString::fromLatin1(fund.name);
            x += w.WidthOf(text, c);
        }
        // The label carries its own leading slash and follows directly after the last fund.
        w.Text(x, QStringLiteral("/Other tax exempt donations"), c)
            .NoClip()
            .StruckWhen(When([](const FormRecord& r) { return f::OtherDonationsStruck(r); }))
            .Name = QStringLiteral("OtherDonationsLabel");
        w.Next();
        w.Text(0,
               QStringLiteral("Contributions deducted through salaries for Mosque Building Fund"),
               c);
        w.Amount(QStringLiteral("Mosque"), [](const FormRecord& r) { return f::Mosque(r); });
        w.Next();
        w.Text(0, QStringLiteral("Life Insurance premiums deducted through salaries"), c);
        // This box prints "NA" for every record.
        w.Amount(QStringLiteral("LifeInsurance"),
                 [](const FormRecord&) { return QStringLiteral("NA"); });
        w.Next();
    }

    // Declaration.
    w.Heading(QStringLiteral("DECLARATION"), false);
    {
        const ReportFont v = w.Value();
        w.Text(0, QStringLiteral("Name of Employer"), c, 40);
        band.Field(
            QStringLiteral("EmployerName"), QRectF(42, w.Y, 150, w.Row),
            [&s](const Ctx&) { return s.Employer.Company; }, v);
        w.Next();
        w.Text(0, QStringLiteral("Address of Employer"), c, 40);
        band.Field(
            QStringLiteral("EmployerAddress1"), QRectF(42, w.Y, 150, w.Row),
            [&s](const Ctx&) { return s.Employer.Addr1; }, v);
        w.Next();
        band.Field(
            QStringLiteral("EmployerAddress2"), QRectF(42, w.Y, 150, w.Row),
            [&s](const Ctx&) { return s.Employer.Addr2; }, v);
        w.Next();
        band.Field(
            QStringLiteral("EmployerAddress3"), QRectF(42, w.Y, 150, w.Row),
            [&s](const Ctx&) { return f::EmployerAddress3(s); }, v);
        w.Next(1.2);
        band.Label(QRectF(0, w.Y, 80, 3.2),
                   QStringLiteral("Name of authorised person making the declaration "), w.Small());
        band.Label(QRectF(84, w.Y, 60, 3.2), QStringLiteral("Designation"), w.Small());
        band.Label(QRectF(148, w.Y, 46, 3.2), QStringLiteral("Tel.No."), w.Small());
        w.Y += 3.2;
        // These values come from the IR8APARA row and print blank when the year has none.
        band.Field(
            QStringLiteral("AuthorisedPerson"), QRectF(0, w.Y, 82, w.Row),
            [&s](const Ctx&) { return s.Ir8apara.Text(QStringLiteral("AUTHORISED_PERSON")); }, v);
        band.Field(
            QStringLiteral("DeclarationDesignation"), QRectF(84, w.Y, 62, w.Row),
            [&s](const Ctx&) { return s.Ir8apara.Text(QStringLiteral("DESIGNATION")); }, v);
        band.Field(
            QStringLiteral("TelNo"), QRectF(148, w.Y, 46, w.Row),
            [&s](const Ctx&) { return f::TelNo(s); }, v);
        w.Next(1.3);
        // Only the IR8A form has a signature line; the date prints on every form.
        const bool signatureShown = !ir8e;
        if (signatureShown) {
            band.Label(QRectF(0, w.Y + 1, 20, w.Row), QStringLiteral("Signature"), c).Name =
                QStringLiteral("SignatureLabel");
            band.Line(QPointF(20, w.Y + w.Row + 0.5), QPointF(100, w.Y + w.Row + 0.5), 0.2);
        }
        band.Label(QRectF(120, w.Y + 1, 10, w.Row), QStringLiteral("Date"), c);
        band.Field(
            QStringLiteral("DeclarationDate"), QRectF(131, w.Y + 1, 40, w.Row),
            [&s](const Ctx&) { return f::DeclarationDate(s); }, v);
        w.Next(1.5);
        // The statement appears only on IR8A forms, and only when the option to remove it is not
        // ticked.
        if (!ir8e && !statementRemoved)
            band.Label(QRectF(0, w.Y, W, w.Row),
                       QStringLiteral(
                           "This is a computer generated document, no signature is required."),
                       w.Bold())
                .Name = QStringLiteral("ComputerGeneratedStatement");
        w.Next();
    }

    // Remarks and the foot of the form.
    const double remarkHeight = customised ? 8 : 10;
    band.Box(QRectF(0, w.Y, W, remarkHeight), 0.2);
    band.Label(QRectF(1, w.Y + 0.3, 20, 3.5), QStringLiteral("Remarks :"), w.Small());
    band.Field(QStringLiteral("Remark"), QRectF(16, w.Y + 0.5, W - 17, remarkHeight - 1),
               Of([](const FormRecord& r) { return f::Remark(r); }), c)
        .Wrap();
    w.Y += remarkHeight + 0.8;
    // The penalty and "delete" notes follow the same rule as the form number: the customised form,
    // or any form without the IR8E heading.
    if (customised || !ir8e) {
        w.Text(0,
               QStringLiteral("There are penalties for failing to give a return or furnishing an "
                              "incorrect or late return."),
               w.Small(), 150)
            .Name = QStringLiteral("PenaltyLine");
        w.Next(0.8);
        w.Text(0, QStringLiteral("  * Delete if not applicable"), w.Small(), 60).Name =
            QStringLiteral("DeleteNote");
    }
    return layout;
}

}  // namespace ye::reports
