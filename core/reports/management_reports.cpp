/*
 * Builds the management listings as TableReports and lays any TableReport out as a paged Document.
 * The voluntary and pay history reports select the income year's periods under Filter's employee
 * conditions. They stream rows ordered by employee and close each employee with a bold, ruled
 * total row when the employee number changes. The variance report takes its figures from the
 * excess module instead. RenderPayHistoryDocument narrows the pay history report to one employee
 * and writes it as a PDF.
 */
#include "reports/management_reports.h"

#include "data/clause.h"
#include "ir8a/cpf_excess.h"
#include "reports/report_format.h"
#include "reports/report_layout.h"
#include "reports/report_painter.h"

#include <QMap>

namespace ye::reports {

namespace {

// Amount picture for every amount cell: thousands separators and two decimals.
const QString kPicture = QStringLiteral("#,##0.00");

QString A(Money m) {
    return FormatAmount(m, kPicture);
}
// Money() serves as zero here, so -12.50 gives 12.50 and positive amounts pass unchanged.
Money Abs(Money m) {
    return m < Money() ? -m : m;
}

// The heading lines every management report carries: print date and selection.
QStringList StandardHeadings(const SessionContext& session, const ManagementRange& range) {
    QStringList lines;
    lines << QStringLiteral("Company : ") + session.CompanyName +
                 QStringLiteral("    Income year : ") + session.IncomeYearText +
                 QStringLiteral("    Printed : ") + FormatDate(session.PrintDate);
    // The range prints as given, so with only From set to E001 the line reads "Employees E001 to "
    // with an empty end.
    QString employees = QStringLiteral("All employees");
    if (!range.EmployeeFrom.isEmpty() || !range.EmployeeTo.isEmpty())
        employees = QStringLiteral("Employees ") + range.EmployeeFrom + QStringLiteral(" to ") +
                    range.EmployeeTo;
    lines << QStringLiteral("Query : ") + session.SelectionName + QStringLiteral("    ") +
                 employees;
    return lines;
}

// The employee conditions of the reports: the user's employees, restriction and selection, the
// range.
struct EmployeeFilter {
    QString Sql;
    QVariantMap Params;
};
// The text joins EMPLOYEE to EMPSERV for the session's user, adds the combined query and selection
// clauses, and adds inclusive employee-number bounds only for the ends that are not empty. It has
// no leading AND, so callers append it after their own "AND ". USERID is inserted after the clause
// parameters and replaces any clause parameter with that name.
EmployeeFilter Filter(const SessionContext& session, const ManagementRange& range) {
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    EmployeeFilter f;
    f.Sql = QStringLiteral("EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID") +
            AndText(conditions);
    f.Params = conditions.Params;
    f.Params.insert(QStringLiteral("USERID"), session.UserId);
    if (!range.EmployeeFrom.isEmpty()) {
        f.Sql += QStringLiteral(" AND EMPLOYEE.EMP_NO >= :EMPNO1");
        f.Params.insert(QStringLiteral("EMPNO1"), range.EmployeeFrom);
    }
    if (!range.EmployeeTo.isEmpty()) {
        f.Sql += QStringLiteral(" AND EMPLOYEE.EMP_NO <= :EMPNO2");
        f.Params.insert(QStringLiteral("EMPNO2"), range.EmployeeTo);
    }
    return f;
}

}  // namespace

Document BuildTableDocument(const TableReport& report) {
    ReportLayout<TableRow> layout;
    layout.Title = report.Title;
    layout.Setup.Paper = PaperKind::A4;
    layout.Setup.Landscape = report.Landscape;
    const double width = layout.Setup.PrintableMm().width();
    const ReportFont font{FontFamily::Sans, 7.5};
    ReportFont bold = font;
    bold.Bold = true;
    const ReportFont title{FontFamily::Sans, 11, true};
    const double h = 4.5;

    // The header stacks the title row (6 mm plus a 0.5 mm gap), one 4.5 mm line per heading, a 1
    // mm gap, and a column-heading row two lines high whose captions wrap. A rule follows, and the
    // header ends 1 mm below it.
    double y = 0;
    layout.PageHeader.Label(QRectF(0, y, width, 6), report.Title, title).Name =
        QStringLiteral("Title");
    y += 6.5;
    for (int i = 0; i < report.Headings.size(); ++i) {
        layout.PageHeader.Label(QRectF(0, y, width, h), report.Headings[i], font).Name =
            QStringLiteral("Heading%1").arg(i + 1);
        y += h;
    }
    y += 1;
    // Each column starts at the sum of the earlier widths and is drawn 1 mm narrower as a gap. For
    // example, widths 22 and 60 put the second column at x = 22 with a width of 59 mm.
    double x = 0;
    for (size_t i = 0; i < report.Columns.size(); ++i) {
        const TableColumn& col = report.Columns[i];
        auto& e =
            layout.PageHeader.Label(QRectF(x, y, col.WidthMm - 1, h * 2), col.Heading, bold).Wrap();
        if (col.Right) e.Horizontal = Align::Right;
        x += col.WidthMm;
    }
    y += h * 2;
    layout.PageHeader.Line(QPointF(0, y + 0.5), QPointF(width, y + 0.5), 0.3);
    layout.PageHeader.Height = y + 1.5;

    Band<TableRow>& d = layout.Detail;
    d.Height = h;
    // The rule sits at the top of the detail band and shows only on rows with RuleAbove set, which
    // the total rows use.
    d.Line(QPointF(0, 0.2), QPointF(width, 0.2), 0.15).ShownWhen([](const auto& c) {
        return c.Record->RuleAbove;
    });
    x = 0;
    for (size_t i = 0; i < report.Columns.size(); ++i) {
        const TableColumn& col = report.Columns[i];
        // Each column gets two overlapping fields, one normal and one bold, and each row shows the
        // one matching its Bold flag. Cells.value gives an empty string past the row's last cell,
        // so a row with fewer cells leaves its trailing columns blank.
        for (bool strong : {false, true}) {
            auto& e =
                d.Field(
                     QStringLiteral("Col%1").arg(i + 1), QRectF(x, 0, col.WidthMm - 1, h),
                     [i](const BandContext<TableRow>& c) { return c.Record->Cells.value(int(i)); },
                     strong ? bold : font)
                    .ShownWhen([strong](const BandContext<TableRow>& c) {
                        return c.Record->Bold == strong;
                    });
            if (col.Right) e.Horizontal = Align::Right;
        }
        x += col.WidthMm;
    }
    layout.PageFooter.Height = h + 1;
    layout.PageFooter
        .Field(
            QStringLiteral("PageNumber"), QRectF(0, 1, width, h),
            [](const BandContext<TableRow>& c) {
                return QStringLiteral("Page %1").arg(c.PageNumber);
            },
            font)
        .Right();
    return BuildDocument(layout, report.Rows);
}

TableReport VoluntaryReport(Connection& c, const SessionContext& session,
                            const ManagementRange& range) {
    TableReport r;
    r.Title = QStringLiteral("CPF Voluntary Report");
    // The third heading is only the first standard line (company, income year and print date); the
    // employee range line is not added.
    r.Headings << session.CompanyName << QStringLiteral("Query : ") + session.SelectionName;
    r.Headings << StandardHeadings(session, range).first();
    r.Columns = {{QStringLiteral("Emp No"), 22},
                 {QStringLiteral("Employee Name"), 60},
                 {QStringLiteral("Period"), 18},
                 {QStringLiteral("Employee Voluntary"), 30, true},
                 {QStringLiteral("Employer Voluntary"), 30, true},
                 {QStringLiteral("Total"), 30, true}};
    const EmployeeFilter f = Filter(session, range);
    QVariantMap params = f.Params;
    // Periods are compared as text from year + "01" to year + "12", so income year 2023 selects
    // 202301 through 202312.
    params.insert(QStringLiteral("PERIOD1"), session.IncomeYearText + QStringLiteral("01"));
    params.insert(QStringLiteral("PERIOD2"), session.IncomeYearText + QStringLiteral("12"));
    QString current;
    Money empEe, empEr, allEe, allEr;
    int employees = 0;
    // Emits the finished employee's bold, ruled total and resets the employee sums. It does
    // nothing before the first employee, so a report with no rows still gets its grand total row.
    auto closeEmployee = [&]() {
        if (current.isEmpty()) return;
        r.Rows.push_back({{QString(), QStringLiteral("Employee total"), QString(), A(empEe),
                           A(empEr), A(empEe + empEr)},
                          true,
                          true});
        empEe = empEr = Money();
    };
    for (const Row& row : StreamRows(
             c,
             QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPVOL.PERIOD, "
                            "EMPVOL.EE_VOL, EMPVOL.ER_VOL FROM EMPLOYEE, EMPSERV, EMPVOL "
                            "WHERE EMPVOL.EMP_NO = EMPLOYEE.EMP_NO AND EMPVOL.PERIOD >= :PERIOD1 "
                            "AND EMPVOL.PERIOD <= :PERIOD2 AND ") +
                 f.Sql + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, EMPVOL.PERIOD"),
             params)) {
        const QString emp = row.Text("EMP_NO");
        // The query orders by employee, so a change of EMP_NO marks a new employee. Only that
        // employee's first row shows the number and name.
        const bool first = emp != current;
        if (first) {
            closeEmployee();
            current = emp;
            ++employees;
        }
        const Money ee = row.Amount("EE_VOL"), er = row.Amount("ER_VOL");
        empEe += ee;
        empEr += er;
        allEe += ee;
        allEr += er;
        r.Rows.push_back({{first ? emp : QString(), first ? row.Text("EMP_NAME") : QString(),
                           row.Text("PERIOD"), A(ee), A(er), A(ee + er)}});
    }
    // The last employee's total is written here, since no later row triggers it.
    closeEmployee();
    r.Rows.push_back({{QString(), QStringLiteral("GRAND TOTAL (%1 employees)").arg(employees),
                       QString(), A(allEe), A(allEr), A(allEe + allEr)},
                      true,
                      true});
    return r;
}

TableReport PayHistoryReport(Connection& c, const SessionContext& session,
                             const ManagementRange& range) {
    TableReport r;
    r.Title = QStringLiteral("PAY HISTORY REPORT FOR THE YEAR ") + session.IncomeYearText;
    r.Headings = StandardHeadings(session, range);
    r.Landscape = true;
    r.Columns = {{QStringLiteral("Emp No"), 22},
                 {QStringLiteral("Employee Name"), 55},
                 {QStringLiteral("Period"), 16},
                 {QStringLiteral("Cycle"), 12},
                 {QStringLiteral("Gross Wage"), 28, true},
                 {QStringLiteral("CPF Wage"), 28, true},
                 {QStringLiteral("Employee CPF"), 28, true},
                 {QStringLiteral("Employer CPF"), 28, true},
                 {QStringLiteral("Allowances"), 28, true},
                 {QStringLiteral("Nett Wage"), 28, true}};
    const EmployeeFilter f = Filter(session, range);
    QVariantMap params = f.Params;
    params.insert(QStringLiteral("PERIOD1"), session.IncomeYearText + QStringLiteral("01"));
    params.insert(QStringLiteral("PERIOD2"), session.IncomeYearText + QStringLiteral("12"));

    // Allowances by code per employee, read first (the pay runs are streamed below).
    QMap<QString, QMap<QString, Money>> allowances;
    QMap<QString, Money> allAllowances;
    // Grouping by employee and code yields one sum per pair, so plain assignment fills the
    // per-employee map. The by-code map adds up each employee's sum for the grand total lines,
    // including employees that have no pay run streamed below.
    for (const Row& row : SelectRows(
             c,
             QStringLiteral("SELECT P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE, "
                            "SUM(P_DTRXAW.AMOUNT) AS AMOUNT FROM P_DTRXAW, EMPLOYEE, EMPSERV "
                            "WHERE P_DTRXAW.EMPCODE = EMPLOYEE.EMP_NO AND P_DTRXAW.PERIOD >= "
                            ":PERIOD1 AND P_DTRXAW.PERIOD <= :PERIOD2 AND ") +
                 f.Sql +
                 QStringLiteral(" GROUP BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE "
                                "ORDER BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE"),
             params)) {
        allowances[row.Text("EMPCODE")][row.Text("ALLW_DED_CODE")] = row.Amount("AMOUNT");
        allAllowances[row.Text("ALLW_DED_CODE")] += row.Amount("AMOUNT");
    }

    // Amount columns of P_HTRX in the order of the report's six amount columns. Index 2 is the
    // employee CPF.
    const char* const sums[] = {"GROSS_WAGE", "CPF_WAGE",        "CPFEMPEE",
                                "CPFEMPER",   "TOTAL_ALLOWANCE", "NETT_WAGE"};
    std::array<Money, 6> emp{}, all{};
    QString current;
    int employees = 0;
    // Four leading cells (blank, caption, blank, blank) line the six amounts up under Gross Wage
    // through Nett Wage. The employee CPF total is printed as an absolute value, like the run
    // lines.
    auto totalsRow = [](const QString& caption, const std::array<Money, 6>& t) {
        TableRow row{{QString(), caption, QString(), QString()}, true, true};
        for (int i = 0; i < 6; ++i) row.Cells << A(i == 2 ? Abs(t[i]) : t[i]);
        return row;
    };
    auto closeEmployee = [&]() {
        if (current.isEmpty()) return;
        r.Rows.push_back(totalsRow(QStringLiteral("Employee total"), emp));
        // One line per allowance code follows the employee total, in QMap key order, with the
        // amount in the ninth cell under Allowances. An employee with no P_DTRXAW rows gets no
        // such lines.
        const auto codes = allowances.value(current);
        for (auto it = codes.begin(); it != codes.end(); ++it)
            r.Rows.push_back({{QString(), QStringLiteral("   Allowance / deduction ") + it.key(),
                               QString(), QString(), QString(), QString(), QString(), QString(),
                               A(it.value()), QString()}});
        emp = {};
    };
    for (const Row& row : StreamRows(
             c,
             QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, P_HTRX.PERIOD, "
                            "P_HTRX.CYCLE, P_HTRX.GROSS_WAGE, P_HTRX.CPF_WAGE, P_HTRX.CPFEMPEE, "
                            "P_HTRX.CPFEMPER, P_HTRX.TOTAL_ALLOWANCE, P_HTRX.NETT_WAGE "
                            "FROM P_HTRX, EMPLOYEE, EMPSERV WHERE P_HTRX.EMPCODE = "
                            "EMPLOYEE.EMP_NO AND P_HTRX.PERIOD >= :PERIOD1 AND P_HTRX.PERIOD <= "
                            ":PERIOD2 AND ") +
                 f.Sql + QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, P_HTRX.PERIOD, P_HTRX.CYCLE"),
             params)) {
        const QString no = row.Text("EMP_NO");
        const bool first = no != current;
        if (first) {
            closeEmployee();
            current = no;
            ++employees;
        }
        TableRow line{{first ? no : QString(), first ? row.Text("EMP_NAME") : QString(),
                       row.Text("PERIOD"), row.Text("CYCLE")}};
        for (int i = 0; i < 6; ++i) {
            const Money m = row.Amount(QString::fromLatin1(sums[i]));
            emp[i] += m;
            all[i] += m;
            // Employee CPF is negative in the payroll tables; printed as a contribution.
            line.Cells << A(i == 2 ? Abs(m) : m);
        }
        r.Rows.push_back(std::move(line));
    }
    closeEmployee();
    r.Rows.push_back(totalsRow(QStringLiteral("GRAND TOTAL (%1 employees)").arg(employees), all));
    // Each code's total over all employees prints bold but without a rule, after the grand total.
    for (auto it = allAllowances.begin(); it != allAllowances.end(); ++it)
        r.Rows.push_back(
            {{QString(), QStringLiteral("   Allowance / deduction ") + it.key(), QString(),
              QString(), QString(), QString(), QString(), QString(), A(it.value()), QString()},
             true});
    return r;
}

bool RenderPayHistoryDocument(Connection& c, const SessionContext& session, const QString& empNo,
                              const QString& pdfPath, QString* error) {
    // Cleared first, so a false return with an empty message means no pay run rather than a
    // failure.
    error->clear();
    try {
        // The count uses the employee number and periods only. The report below also applies the
        // user's EMPSERV and selection conditions, so an employee outside them gets a file holding
        // just a grand total row.
        const Row runs = SelectOne(
            c,
            QStringLiteral("SELECT COUNT(*) AS N FROM P_HTRX WHERE EMPCODE = :EMPNO AND PERIOD >= "
                           ":PERIOD1 AND PERIOD <= :PERIOD2"),
            {{QStringLiteral("EMPNO"), empNo},
             {QStringLiteral("PERIOD1"), session.IncomeYearText + QStringLiteral("01")},
             {QStringLiteral("PERIOD2"), session.IncomeYearText + QStringLiteral("12")}});
        if (runs.Int("N") == 0) return false;
        // The range {empNo, empNo} narrows the report to the single employee.
        const TableReport report = PayHistoryReport(c, session, {empNo, empNo});
        QString why;
        if (WritePdf(BuildTableDocument(report), pdfPath, &why)) return true;
        *error = why + QStringLiteral(" Filename : ") + pdfPath;
    } catch (const DbError& e) {
        *error = e.Message + QStringLiteral(" Filename : ") + pdfPath;
    }
    // Reached after a write or database failure, with *error already set.
    return false;
}

TableReport CpfVarianceReport(Connection& c, const SessionContext& session, Progress& progress,
                              const ManagementRange& range) {
    TableReport r;
    r.Title = QStringLiteral("CPF VARIANCE REPORT (CPF EXCESS/SHORT) FOR THE YEAR ") +
              session.IncomeYearText;
    r.Headings = StandardHeadings(session, range);
    r.Headings << QStringLiteral(
        "Paid: contributions in the year-to-date CPF records.  Due: paid less the excess the CPF "
        "rules and ceilings give.  Excess (+) / Short (-): paid less due.");
    r.Landscape = true;
    r.Columns = {{QStringLiteral("Emp No"), 20},
                 {QStringLiteral("Employee Name"), 50},
                 {QStringLiteral("OW Wages"), 24, true},
                 {QStringLiteral("AW Wages"), 24, true},
                 {QStringLiteral("Employee CPF Paid"), 24, true},
                 {QStringLiteral("Employer CPF Paid"), 24, true},
                 {QStringLiteral("Employee CPF Due"), 24, true},
                 {QStringLiteral("Employer CPF Due"), 24, true},
                 {QStringLiteral("Employee Excess/Short"), 24, true},
                 {QStringLiteral("Employer Excess/Short"), 24, true}};
    // The excess module computes the per-employee paid, wage and variance figures. It is opened
    // before its rows are read.
    ir8a::TDataModule2 excess(c, session, progress);
    excess.Open();
    std::array<Money, 8> all{};
    int employees = 0;
    // The range is applied here in memory by string comparison. With From set to "E2", employee
    // "E10" is skipped because "E10" sorts before "E2".
    for (const auto& [empNo, listed] : excess.Rows()) {
        if (!range.EmployeeFrom.isEmpty() && empNo < range.EmployeeFrom) continue;
        if (!range.EmployeeTo.isEmpty() && empNo > range.EmployeeTo) continue;
        const ir8a::ExcessRow* row = excess.Find(empNo);
        // Employee CPF is made positive, while employer CPF is used as stored. Due is paid less
        // the variance: paid 1,000 with variance 150 shows due 850 and excess 150, and a negative
        // variance (short) puts due above paid.
        const Money eePaid = Abs(row->SumEmployeeCpf), erPaid = row->SumEmployerCpf;
        const Money eeExcess = row->EmpeeVariance, erExcess = row->EmperVariance;
        const std::array<Money, 8> v{row->OwWage,       row->AwWage,       eePaid,   erPaid,
                                     eePaid - eeExcess, erPaid - erExcess, eeExcess, erExcess};
        TableRow line{{empNo, listed.Name}};
        for (int i = 0; i < 8; ++i) {
            all[i] += v[i];
            line.Cells << A(v[i]);
        }
        r.Rows.push_back(std::move(line));
        ++employees;
    }
    // Sums all eight amount columns over the listed employees, under a caption giving their count.
    TableRow total{
        {QString(), QStringLiteral("GRAND TOTAL (%1 employees)").arg(employees)}, true, true};
    for (const Money& m : all) total.Cells << A(m);
    r.Rows.push_back(std::move(total));
    return r;
}

}  // namespace ye::reports
