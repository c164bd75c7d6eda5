// The lists printed from the user's IR8A rows: FORM E, the Medisave report and the employee
// remuneration report.

#include "reports/ir8a_fields.h"
#include "reports/ir8a_layouts.h"
#include "reports/report_format.h"

namespace ye::reports {

namespace {

using Ctx = BandContext<FormRecord>;
using FormBand = Band<FormRecord>;

// Adds the named amount column over every record passed in, starting from a default-constructed
// Money, so an empty vector yields that default; the FORM E and Medisave grand totals call it with
// the whole report.
Money Sum(const std::vector<FormRecord>& all, const char* column) {
    Money m;
    for (const FormRecord& r : all) m += r.Data.Amount(QString::fromLatin1(column));
    return m;
}

// Same sum over a group held as pointers; every pointer must be non-null, as each is dereferenced
// without a check.
Money Sum(const std::vector<const FormRecord*>& group, const char* column) {
    Money m;
    for (const FormRecord* r : group) m += r->Data.Amount(QString::fromLatin1(column));
    return m;
}

// Reads a text column of the record being printed; the band context must carry a non-null Record.
QString Text(const Ctx& c, const char* column) {
    return c.Record->Data.Text(QString::fromLatin1(column));
}
// Reads a date column of the current record and renders it through FormatDate, so every date
// column in these lists shares one format.
QString DateOf(const Ctx& c, const char* column) {
    return FormatDate(c.Record->Data.Date(QString::fromLatin1(column)));
}

const ReportFont kHeading{FontFamily::Sans, 11, true};
const ReportFont kSubHeading{FontFamily::Sans, 9.5, true};
const ReportFont kColumn{FontFamily::Sans, 7.5, true};
const ReportFont kCell{FontFamily::Sans, 8};
const ReportFont kTotal{FontFamily::Sans, 8, true};

// Places a 30 mm right-aligned "Page N" field flush with the band's right edge, x = width - 30;
// every layout here passes y = 0, so it shares the top line with the centred first heading.
void PageNumber(FormBand& band, double width, double y) {
    band.Field(
            QStringLiteral("PageNumber"), QRectF(width - 30, y, 30, 4.5),
            [](const Ctx& c) { return QStringLiteral("Page %1").arg(c.PageNumber); }, kCell)
        .Right();
}

}  // namespace

// Assembles the FORM E list: a three-line page header, a column header of stacked heading lines,
// one group level on TYPE, one detail line per record and a grand-total summary.
FormLayout FormELayout(const FormSettings& s) {
    FormLayout layout;
    layout.Title = QStringLiteral("IR8A Report");
    layout.Setup.Paper = PaperKind::Letter;
    layout.Setup.Landscape = true;
    const double width = layout.Setup.PrintableMm().width();

    FormBand& head = layout.PageHeader;
    // The company name label is named so the box can be addressed as "CompanyName"; the two fixed
    // titles below it stay unnamed.
    head.Label(QRectF(0, 0, width, 6), s.CompanyName, kHeading).Centre().Name =
        QStringLiteral("CompanyName");
    head.Label(QRectF(0, 6, width, 5), QStringLiteral("RETURN OF EMPLOYEE REMUNERATION"),
               kSubHeading)
        .Centre();
    head.Label(QRectF(0, 11, width, 5), QStringLiteral("FORM E"), kSubHeading).Centre();
    PageNumber(head, width, 0);
    // The title lines end at 11 + 5 = 16 mm; the height of 18 leaves a gap above the column
    // header.
    head.Height = 18;

    // Columns: x, width, heading lines, right-aligned.
    struct Column {
        // Positions and widths are in millimetres, as for every rectangle in these layouts; the
        // detail fields reuse them so values line up under their headings.
        double x, w;
        QStringList heading;
        bool right;
    };
    // Multi-line headings stack at 3.6 mm per line, so the three-line remuneration heading ends at
    // 10.8 mm, just above the rule at 11.5.
    const Column cols[] = {{0, 11, {"SEQNO"}, true},
                           {13, 28, {"INCOME TAX REF"}, false},
                           {42, 27, {"NRIC/PASSPORT"}, false},
                           {70, 64, {"FULL NAME"}, false},
                           {135, 8, {"SEX"}, false},
                           {144, 26, {"TOTAL ", "EMPLOYEE ", "REMUNERATION"}, true},
                           {171, 22, {"CPF"}, true},
                           {196, 20, {"DATE", "COMMENCE"}, false},
                           {218, 20, {"DATE", "CESSATION"}, false},
                           {240, 19, {"EMP NO"}, false}};
    FormBand& columns = layout.ColumnHeader;
    for (const Column& c : cols)
        for (int i = 0; i < c.heading.size(); ++i) {
            auto& e = columns.Label(QRectF(c.x, i * 3.6, c.w, 3.6), c.heading[i], kColumn);
            if (c.right) e.Right();
        }
    columns.Line(QPointF(0, 11.5), QPointF(width, 11.5), 0.3);
    columns.Height = 12.5;

    // Records are grouped on the TYPE column; the header prints a heading for the type and has no
    // footer, so no per-type totals are printed.
    GroupLevel<FormRecord> type;
    type.Key = [](const FormRecord& r) { return r.Data.Text(QStringLiteral("TYPE")); };
    type.Header.Height = 6;
    type.Header.Field(
        QStringLiteral("TypeHeading"), QRectF(0, 1, width, 5),
        [](const Ctx& c) {
            // Only the exact text "2" selects the non-citizen heading; any other value, including
            // an empty one, prints the citizen and permanent-resident heading.
            return Text(c, "TYPE") == QLatin1String("2")
                       ? QStringLiteral("NON SINGAPOREAN CITIZEN")
                       : QStringLiteral("SINGAPOREAN CITIZEN INCLUDING PERMANENT RESIDENT");
        },
        kSubHeading);
    layout.Groups.push_back(type);

    FormBand& d = layout.Detail;
    d.Height = 4.6;
    // The sequence number is the context's running record number, not a column of the data.
    d.Field(
         QStringLiteral("SeqNo"), QRectF(cols[0].x, 0, cols[0].w, 4.6),
         [](const Ctx& c) { return QString::number(c.RecordNumber); }, kCell)
        .Right();
    d.Field(
        QStringLiteral("TaxRef"), QRectF(cols[1].x, 0, cols[1].w, 4.6),
        [](const Ctx& c) { return fields::IdentificationNumber(c.Record->Data); }, kCell);
    d.Field(
        QStringLiteral("NricPassport"), QRectF(cols[2].x, 0, cols[2].w, 4.6),
        [](const Ctx& c) { return fields::NricOrPassport(*c.Record); }, kCell);
    d.Field(
        QStringLiteral("FullName"), QRectF(cols[3].x, 0, cols[3].w, 4.6),
        [](const Ctx& c) { return Text(c, "EMP_NAME"); }, kCell);
    d.Field(
        QStringLiteral("Sex"), QRectF(cols[4].x, 0, cols[4].w, 4.6),
        [](const Ctx& c) { return Text(c, "SEX"); }, kCell);
    // GROSSWAGE and CPFEE are printed as whole amounts with thousands separators, picture "#,##0".
    d.Field(
         QStringLiteral("Remuneration"), QRectF(cols[5].x, 0, cols[5].w, 4.6),
         [](const Ctx& c) {
             return FormatAmount(c.Record->Data.Amount(QStringLiteral("GROSSWAGE")),
                                 QStringLiteral("#,##0"));
         },
         kCell)
        .Right();
    d.Field(
         QStringLiteral("Cpf"), QRectF(cols[6].x, 0, cols[6].w, 4.6),
         [](const Ctx& c) {
             return FormatAmount(c.Record->Data.Amount(QStringLiteral("CPFEE")),
                                 QStringLiteral("#,##0 "));
         },
         kCell)
        .Right();
    d.Field(
        QStringLiteral("Commence"), QRectF(cols[7].x, 0, cols[7].w, 4.6),
        [](const Ctx& c) { return DateOf(c, "HIRED_DATE"); }, kCell);
    d.Field(
        QStringLiteral("Cessation"), QRectF(cols[8].x, 0, cols[8].w, 4.6),
        [](const Ctx& c) { return DateOf(c, "TERMINATION_DATE"); }, kCell);
    d.Field(
        QStringLiteral("EmpNo"), QRectF(cols[9].x, 0, cols[9].w, 4.6),
        [](const Ctx& c) { return Text(c, "EMP_NO"); }, kCell);

    // The summary holds grand totals across the whole report, from c.All, not totals of the type
    // group.
    FormBand& total = layout.Summary;
    total.Height = 8;
    // The rule runs from x = 144 to 171 + 22 = 193, covering just the remuneration and CPF columns
    // that are totalled below it.
    total.Line(QPointF(cols[5].x, 1), QPointF(cols[6].x + cols[6].w, 1), 0.3);
    total.Label(QRectF(cols[3].x, 2, 60, 5), QStringLiteral("Grand Total"), kTotal);
    total
        .Field(
            QStringLiteral("TotalRemuneration"), QRectF(cols[5].x, 2, cols[5].w, 5),
            [](const Ctx& c) {
                return FormatAmount(Sum(*c.All, "GROSSWAGE"), QStringLiteral("#,##0"));
            },
            kTotal)
        .Right();
    total
        .Field(
            QStringLiteral("TotalCpf"), QRectF(cols[6].x, 2, cols[6].w, 5),
            [](const Ctx& c) {
                return FormatAmount(Sum(*c.All, "CPFEE"), QStringLiteral("#,##0"));
            },
            kTotal)
        .Right();
    return layout;
}

// Assembles the Medisave list on letter paper: three identification columns and four amount
// columns, each amount column having a detail field and a grand total.
FormLayout MedisaveLayout(const FormSettings& s) {
    FormLayout layout;
    layout.Title = QStringLiteral("IR8A Report");
    layout.Setup.Paper = PaperKind::Letter;
    const double width = layout.Setup.PrintableMm().width();
    FormBand& head = layout.PageHeader;
    head.Label(QRectF(0, 0, width, 6), s.CompanyName, kHeading).Centre().Name =
        QStringLiteral("CompanyName");
    head.Label(QRectF(0, 6, width, 5), QStringLiteral("MEDISAVE REPORT"), kSubHeading).Centre();
    PageNumber(head, width, 0);
    head.Height = 13;

    // One picture is shared by all amount fields and totals of this list; it is captured by value
    // in each field function.
    const QString picture = QStringLiteral("#,#.#00");
    struct Column {
        double x, w;
        QString heading, name;
        const char* column;  // amount column, or nullptr
    };
    // Headings and the data columns behind them are paired by position: Variance reads VARIANCE,
    // Medisave reads VOLEMPER, Adju Er1 reads FOOD and Adju Er2 reads LEAVEPAY.
    const Column cols[] = {{0, 11, "SEQNO", "SeqNo", nullptr},
                           {13, 24, "EMP NO", "EmpNo", nullptr},
                           {38, 62, "FULL NAME", "FullName", nullptr},
                           {101, 23, "  Variance", "Variance", "VARIANCE"},
                           {125, 23, "Medisave", "Medisave", "VOLEMPER"},
                           {149, 23, "  Adju Er1", "AdjuEr1", "FOOD"},
                           {173, 22.9, "  Adju Er2", "AdjuEr2", "LEAVEPAY"}};
    FormBand& columns = layout.ColumnHeader;
    for (const Column& c : cols) {
        auto& e = columns.Label(QRectF(c.x, 0, c.w, 4.5), c.heading, kColumn);
        // Amount columns and SeqNo are right-aligned, matching the right-aligned values printed
        // below them.
        if (c.column || c.name == QLatin1String("SeqNo")) e.Right();
    }
    columns.Line(QPointF(0, 5), QPointF(width, 5), 0.3);
    columns.Height = 6;

    FormBand& d = layout.Detail;
    d.Height = 4.6;
    d.Field(
         cols[0].name, QRectF(cols[0].x, 0, cols[0].w, 4.6),
         [](const Ctx& c) { return QString::number(c.RecordNumber); }, kCell)
        .Right();
    d.Field(
        cols[1].name, QRectF(cols[1].x, 0, cols[1].w, 4.6),
        [](const Ctx& c) { return Text(c, "EMP_NO"); }, kCell);
    d.Field(
        cols[2].name, QRectF(cols[2].x, 0, cols[2].w, 4.6),
        [](const Ctx& c) { return Text(c, "EMP_NAME"); }, kCell);
    FormBand& total = layout.Summary;
    total.Height = 8;
    // The total rule starts at the first amount column, x = 101, and runs to the right edge.
    total.Line(QPointF(cols[3].x, 1), QPointF(width, 1), 0.3);
    total.Label(QRectF(cols[2].x, 2, 60, 5), QStringLiteral("Grand Total"), kTotal);
    // Indices 3 to 6 are the four entries with a non-null column; each pass adds the detail field
    // and the matching summary total, named "Total" plus the field name, e.g. "TotalVariance".
    for (int i = 3; i < 7; ++i) {
        // The field functions capture this pointer rather than cols; it points to a string
        // literal, which stays valid after this function returns, while cols does not.
        const char* column = cols[i].column;
        d.Field(
             cols[i].name, QRectF(cols[i].x, 0, cols[i].w, 4.6),
             [column, picture](const Ctx& c) {
                 return FormatAmount(c.Record->Data.Amount(QString::fromLatin1(column)), picture);
             },
             kCell)
            .Right();
        total
            .Field(
                QStringLiteral("Total") + cols[i].name, QRectF(cols[i].x, 2, cols[i].w, 5),
                [column, picture](const Ctx& c) {
                    return FormatAmount(Sum(*c.All, column), picture);
                },
                kTotal)
            .Right();
    }
    return layout;
}

// Assembles the remuneration report: eighteen equal-width amount columns, an employee group whose
// header carries the identification fields, optional company and department levels, and a
// grand-total summary.
FormLayout RemunerationLayout(const FormSettings& s, bool grouped) {
    FormLayout layout;
    layout.Title = QStringLiteral("IR8A Report");
    layout.Setup.Paper = PaperKind::A4;
    layout.Setup.Landscape = true;
    // The margins are narrowed to 8 mm each side to give the eighteen amount columns more room.
    layout.Setup.MarginLeft = layout.Setup.MarginRight = 8;
    const double width = layout.Setup.PrintableMm().width();

    FormBand& head = layout.PageHeader;
    head.Label(QRectF(0, 0, width, 6), QStringLiteral("EMPLOYEE REMUNERATION REPORT"), kHeading)
        .Centre();
    head.Label(QRectF(0, 6, width, 5), s.CompanyName, kSubHeading).Centre().Name =
        QStringLiteral("CompanyName");
    PageNumber(head, width, 0);
    head.Height = 13;

    struct Column {
        const char* column;
        QStringList heading;
    };
    const Column cols[] = {{"GROSSWAGE", {"GrossWage"}},
                           {"BONUS", {"Bonus"}},
                           {"COMMISSIONAMT", {"Commission"}},
                           {"DIRECTORFEE", {"Director Fees"}},
                           {"TRANSAMT", {"Transport"}},
                           {"ENTERAMT", {"Entertain"}},
                           {"OTHERAMT", {"Other"}},
                           {"PENSIONAMT", {"Pension"}},
                           {"GRATUITYAMT", {"Gratuity"}},
                           {"RETIREAMT", {"Retired", "Benefit"}},
                           {"VALUEINKIND", {"Value in", "Kind"}},
                           {"VARIANCE", {"CPF", " Variance"}},
                           {"PROFIT", {"Gain/Loss"}},
                           {"TOTAL", {"Item D1 to D9", "Total"}},
                           {"CPFEE", {"Employee", "CPF"}},
                           {"FUNDAMT", {"FUND"}},
                           {"MOSQ", {"MOSQ"}},
                           {"NSPAMT", {"NSP"}}};
    const int n = static_cast<int>(std::size(cols));
    // The printable width is split evenly among the amount columns; a width of 281 mm, for
    // example, gives cw of about 15.6 mm, and each cell is drawn 0.6 mm narrower to leave a gap.
    const double cw = width / n;
    const ReportFont cell{FontFamily::Sans, 6.8};
    const ReportFont total{FontFamily::Sans, 6.8, true};
    const ReportFont heading{FontFamily::Sans, 6.5, true};
    const QString picture = QStringLiteral("0.00");

    FormBand& columns = layout.ColumnHeader;
    // The identification headings sit on the top row at the same x positions as the employee
    // header fields, 0, 13, 39, 120 and 151, so they label those fields.
    columns.Label(QRectF(0, 0, 12, 3.5), QStringLiteral("No"), heading);
    columns.Label(QRectF(13, 0, 25, 3.5), QStringLiteral("EMP NO"), heading);
    columns.Label(QRectF(39, 0, 80, 3.5), QStringLiteral("NAME"), heading);
    columns.Label(QRectF(120, 0, 30, 3.5), QStringLiteral("HIRED DATE"), heading);
    columns.Label(QRectF(151, 0, 30, 3.5), QStringLiteral("CESSATION DATE"), heading);
    // Amount headings start 4 mm down at 3.3 mm per line, ending at 10.6 mm at most, above the
    // rule at 11.3; they are not clipped, so a heading wider than its cell may run past it.
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < cols[i].heading.size(); ++l)
            columns.Label(QRectF(i * cw, 4 + l * 3.3, cw - 0.6, 3.3), cols[i].heading[l], heading)
                .Right()
                .NoClip();
    columns.Line(QPointF(0, 11.3), QPointF(width, 11.3), 0.3);
    columns.Height = 12.3;

    // A line of amounts: the records of a group (or of the report) summed, or the record itself.
    auto amounts = [&](FormBand& band, double y, const QString& prefix,
                       std::function<Money(const Ctx&, const char*)> value,
                       const ReportFont& font) {
        // Adds one right-aligned field per amount column, named prefix plus the column, so the
        // detail fields bear the bare column names and the totals names such as
        // "GrandTotalGROSSWAGE"; the inner function keeps its own copies of value, column and
        // picture, since the outer lambda captures locals by reference.
        for (int i = 0; i < n; ++i) {
            const char* column = cols[i].column;
            band.Field(
                    prefix + QString::fromLatin1(column), QRectF(i * cw, y, cw - 0.6, 4),
                    [value, column, picture](const Ctx& c) {
                        return FormatAmount(value(c, column), picture);
                    },
                    font)
                .Right();
        }
    };

    // With grouped set, company and department levels are added ahead of the employee level;
    // otherwise the employee level is the only group and employees simply follow one another.
    if (grouped) {
        GroupLevel<FormRecord> company;
        company.Key = [](const FormRecord& r) {
            return r.Data.Text(QStringLiteral("COMPANY_CODE"));
        };
        company.Header.Height = 5.5;
        company.Header.Field(
            QStringLiteral("CompanyHeading"), QRectF(0, 0.5, width, 5),
            [](const Ctx& c) { return c.Record->CompanyDesc; }, kSubHeading);
        // The company footer draws a rule, the summed amounts at 1.2 mm and the "Total for"
        // caption below them at 5.5 mm, within its 10 mm height.
        company.Footer.Line(QPointF(0, 0.5), QPointF(width, 0.5), 0.2);
        company.Footer.Field(
            QStringLiteral("CompanyTotalCaption"), QRectF(0, 5.5, 120, 4),
            [](const Ctx& c) { return QStringLiteral("Total for ") + c.Record->CompanyDesc; },
            total);
        company.Footer.Height = 10;
        amounts(
            company.Footer, 1.2, QStringLiteral("CompanyTotal"),
            [](const Ctx& c, const char* column) { return Sum(*c.Group, column); }, total);
        layout.Groups.push_back(company);

        GroupLevel<FormRecord> department;
        department.Key = [](const FormRecord& r) {
            // The key joins company and department codes with the 0x1f control character, so equal
            // department codes under different companies give distinct keys and a split such as
            // "A"+"BC" cannot match "AB"+"C".
            return r.Data.Text(QStringLiteral("COMPANY_CODE")) + QChar(0x1f) +
                   r.Data.Text(QStringLiteral("DEPARTMENT_CODE"));
        };
        department.Header.Height = 5;
        department.Header.Field(QStringLiteral("DepartmentHeading"), QRectF(4, 0.5, width - 4, 4.5),
                                [](const Ctx& c) { return c.Record->Department; },
                                {FontFamily::Sans, 8.5, true});
        layout.Groups.push_back(department);
    }

    // Records are grouped per employee on EMP_NO; the header prints the identification once, and
    // each record of that employee then prints as one detail line of amounts.
    GroupLevel<FormRecord> employee;
    employee.Key = [](const FormRecord& r) { return r.Data.Text(QStringLiteral("EMP_NO")); };
    employee.Header.Height = 4.2;
    // The "No" column shows the context's group number, counting employees rather than records.
    employee.Header.Field(
        QStringLiteral("EmployeeCount"), QRectF(0, 0, 12, 4.2),
        [](const Ctx& c) { return QString::number(c.GroupNumber); }, cell);
    employee.Header.Field(
        QStringLiteral("EmpNo"), QRectF(13, 0, 25, 4.2),
        [](const Ctx& c) { return Text(c, "EMP_NO"); }, cell);
    employee.Header.Field(
        QStringLiteral("EmpName"), QRectF(39, 0, 80, 4.2),
        [](const Ctx& c) { return Text(c, "EMP_NAME"); }, cell);
    employee.Header.Field(
        QStringLiteral("HiredDate"), QRectF(120, 0, 30, 4.2),
        [](const Ctx& c) { return DateOf(c, "HIRED_DATE"); }, cell);
    employee.Header.Field(
        QStringLiteral("CessationDate"), QRectF(151, 0, 30, 4.2),
        [](const Ctx& c) { return DateOf(c, "TERMINATION_DATE"); }, cell);
    layout.Groups.push_back(employee);

    layout.Detail.Height = 4.4;
    // Detail amounts come straight from the record, with an empty prefix for the field names.
    amounts(
        layout.Detail, 0, QString(),
        [](const Ctx& c, const char* column) {
            return c.Record->Data.Amount(QString::fromLatin1(column));
        },
        cell);

    FormBand& summary = layout.Summary;
    summary.Height = 10;
    summary.Line(QPointF(0, 0.5), QPointF(width, 0.5), 0.3);
    // Grand totals sum every record of the report, whether or not the company and department
    // groups are used.
    amounts(
        summary, 1.2, QStringLiteral("GrandTotal"),
        [](const Ctx& c, const char* column) { return Sum(*c.All, column); }, total);
    // The caption sits under the total amounts, at 5.5 mm in the 10 mm summary, as in the company
    // footer.
    summary.Label(QRectF(0, 5.5, 60, 4), QStringLiteral("Grand Total"), total);
    return layout;
}

}  // namespace ye::reports
