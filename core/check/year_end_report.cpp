/*
 * Builds the printed year-end check: landscape headings with company, year, user, selection and
 * print date, then the totals, then the findings grouped under one heading per kind in FindingKind
 * order. Each finding line is wrapped to the page width before the list goes to the text document
 * builder.
 */
#include "check/year_end_report.h"

#include "reports/list_report.h"
#include "reports/report_format.h"

namespace ye::check {

namespace {

// Landscape A4 in 9 point mono holds about 140 characters a line.
constexpr int kLineWidth = 138;

// text cut at blanks into lines of at most width characters; later lines start with indent.
QStringList Wrap(const QString& text, int width, const QString& indent) {
    QStringList lines;
    QString rest = text;
    QString lead;
    // Cuts at the last blank within the room left after the indent, or hard at the room when no
    // blank is found. With width 10, "aaaa bbbb cccc" gives "aaaa bbbb", then indent plus "cccc".
    while (lead.size() + rest.size() > width) {
        const int room = width - int(lead.size());
        int cut = rest.lastIndexOf(QLatin1Char(' '), room);
        if (cut <= 0) cut = room;
        lines << lead + rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
        lead = indent;
    }
    lines << lead + rest;
    return lines;
}

}  // namespace

reports::Document BuildYearEndCheckReport(const YearEndCheckResult& result,
                                          const SessionContext& session) {
    reports::TextListReport report;
    report.Title = QStringLiteral("Year-End Check");
    report.Setup.Landscape = true;
    // Without a valid session print date, today is printed.
    const QDate printDate = session.PrintDate.isValid() ? session.PrintDate : QDate::currentDate();
    report.Headings << QStringLiteral("Company : %1 %2   Income year : %3")
                           .arg(session.CompanyCode, session.CompanyName, session.IncomeYearText)
                    << QStringLiteral("User : %1   Selection : %2   Print date : %3")
                           .arg(session.UserId, session.SelectionName,
                                reports::FormatDate(printDate))
                    << QString();
    report.Lines << TotalLines(result) << QString();
    if (result.Findings.empty()) {
        report.Lines << QStringLiteral("Nothing needs attention.");
    } else {
        // Walks the kinds by value up to RunMessage, the last enumerator. A kind's heading, and
        // the blank line after its group, appear only when it has a finding.
        for (int k = 0; k <= static_cast<int>(FindingKind::RunMessage); ++k) {
            const auto kind = static_cast<FindingKind>(k);
            bool first = true;
            for (const Finding& f : result.Findings) {
                if (f.Kind != kind) continue;
                if (first) {
                    report.Lines << KindHeading(kind);
                    first = false;
                }
                // An empty EmpNo, as for the CPF recalculation finding, shows "-". Padding to 12
                // starts the text at column 15 (2 + 12 + 1), matching the wrap indent.
                const QString emp = (f.EmpNo.isEmpty() ? QStringLiteral("-") : f.EmpNo)
                                        .leftJustified(12, QLatin1Char(' '));
                report.Lines << Wrap(QStringLiteral("  ") + emp + QLatin1Char(' ') + f.Text,
                                     kLineWidth, QString(15, QLatin1Char(' ')));
            }
            if (!first) report.Lines << QString();
        }
    }
    return reports::BuildTextListDocument(report);
}

}  // namespace ye::check
