/*
 * Builds and prints the IR8S CPF contribution form, one page per employee. LoadIr8sData reads the
 * company settings and streams each related table once over the employee and period range into
 * per-employee hashes. It then walks the selected employees and turns those hashes into Ir8sRecord
 * values. Their month cells already hold print-ready amounts from MonthlyCpfPrintValue and
 * YearlyCpfPrintTotal. Ir8sLayout describes the fixed page as one detail band whose fields read
 * those records, and the print, document and PDF entry points each combine the loader with that
 * layout.
 */
#include "reports/ir8s_report.h"

#include "data/dialect.h"
#include "data/sql_helpers.h"
#include "reports/ir8a_fields.h"
#include "reports/report_format.h"
#include "reports/report_layout.h"
#include "reports/report_painter.h"

#include <QHash>

namespace ye::reports {

namespace {

// Column names in Ir8sColumn order. The same index picks the row value in ValuesOf, the cell of
// Ir8sValues, and the prefix of the Section A field names.
const char* const kColumnNames[kIr8sColumns] = {"CPFOWWAGE", "OWCPFEMPER", "OWCPFEMPEE",
                                                "CPFAWWAGE", "AWCPFEMPER", "AWCPFEMPEE"};

// The period text holds the month in characters 4 and 5, so a period ending in 03 gives index 2;
// text that does not parse gives -1.
int MonthOf(const QString& period) {
    return period.mid(4, 2).toInt() - 1;
}

// Reads the six columns by name into one Ir8sValues, in kColumnNames order.
Ir8sValues ValuesOf(const Row& r) {
    Ir8sValues v{};
    for (int i = 0; i < kIr8sColumns; ++i) v[i] = r.Amount(QString::fromLatin1(kColumnNames[i]));
    return v;
}

// Every column except the additional wage prints its magnitude, so -12.50 of employer CPF shows as
// 12.50. A negative additional wage, which bonus adjustments can produce, keeps its sign.
Money Printed(Ir8sColumn column, Money value) {
    return column == CpfAwWage || value >= Money() ? value : -value;
}

// Appends the zero-based month as two digits: month 0 becomes 01 and month 11 becomes 12.
QString PeriodOf(const QString& year, int month) {
    return year + QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Amount added to one month's additional wage from the bonus rows. The rows must be in period
// order, because both breaks end the scan at the first row past the wanted range. A non-December
// month counts only bonuses of its own period. December, index 11, also takes every later period
// up to December of the assessment year. Income-year bonuses marked BonusP are taken off, and so
// are those on or before the rule's bonus period when Paid19971998 is set. Other bonuses are added
// only when Paid1999 is set.
Money BonusPrintAdjustment(const Ir8sSources& src, int month, const BonusRules& rules,
                           const QString& incomeYearText, const QString& assessmentYearText) {
    const QString period = PeriodOf(incomeYearText, month);
    const QString lastPeriod = assessmentYearText + QStringLiteral("12");
    const bool december = month == 11;
    Money adjustment;
    for (const BonusRow& b : src.Bonuses) {
        if (b.Period < period) continue;
        if (b.Period > lastPeriod) break;
        if (!december && b.Period != period) break;
        const Money bonus = Money::FromDouble(b.Bonus);
        // Income-year membership is tested by the prefix of the period text, so periods of the
        // assessment year always fall to the last branch.
        const bool ofYear = b.Period.startsWith(incomeYearText);
        if (ofYear && b.BonusP)
            adjustment -= bonus;
        else if (ofYear && rules.Paid19971998 && b.Period <= rules.BonusPeriod)
            adjustment -= bonus;
        else if (rules.Paid1999)
            adjustment += bonus;
    }
    return adjustment;
}

Money MonthlyCpfPrintValue(const Ir8sSources& src, int month, Ir8sColumn column,
                           const BonusRules& rules, const QString& incomeYearText,
                           const QString& assessmentYearText) {
    // A January IR8S row makes the IR8S table the only source for the whole year, so a month
    // without its own IR8S row prints zero. With no January row the year-to-date sums are used,
    // and only the additional-wage column gets the bonus adjustment.
    Money value;
    if (src.Ir8s[0]) {
        if (src.Ir8s[month]) value = (*src.Ir8s[month])[column];
    } else if (src.Ytd[month]) {
        value = (*src.Ytd[month])[column];
        if (column == CpfAwWage)
            value += BonusPrintAdjustment(src, month, rules, incomeYearText, assessmentYearText);
    }
    return Printed(column, value);
}

Money YearlyCpfPrintTotal(const Ir8sSources& src, Ir8sColumn column, const BonusRules& rules,
                          const QString& incomeYearText, const QString& assessmentYearText) {
    // Sums with the same source choice as MonthlyCpfPrintValue, then applies Printed once to the
    // total. A column with months of -5 and 10 therefore totals 5, while its month cells show 5
    // and 10.
    Money sum;
    for (int m = 0; m < 12; ++m) {
        if (src.Ir8s[0]) {
            if (src.Ir8s[m]) sum += (*src.Ir8s[m])[column];
        } else if (src.Ytd[m]) {
            sum += (*src.Ytd[m])[column];
            if (column == CpfAwWage)
                sum += BonusPrintAdjustment(src, m, rules, incomeYearText, assessmentYearText);
        }
    }
    return Printed(column, sum);
}

std::optional<Ir8sData> LoadIr8sData(Connection& c, const SessionContext& session,
                                     const PrintOptions& options, Prompter& prompter) {
    Ir8sData data;
    Ir8sSettings& s = data.Settings;
    s.IncomeYearText = session.IncomeYearText;
    s.AssessmentYearText = session.AssessmentYearText;
    s.PrintDate = session.PrintDate;
    const QString y = session.IncomeYearText;
    try {
        const QVariantMap year{{QStringLiteral("YEAR"), y}};
        const Row para =
            SelectOne(c, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = :YEAR"), year);
        // A missing year row only warns; loading goes on, and the settings read from it take
        // whatever the empty Row yields.
        if (para.IsEmpty())
            prompter.Warning(QStringLiteral("Unable to locate Company Year Database!"));
        const Row ir8apara =
            SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"), year);
        if (ir8apara.IsEmpty())
            prompter.Warning(QStringLiteral("Unable to locate IR8Apara Year Database!"));
        s.CoReg = para.Text("CO_REG");
        s.Company = para.Text("COMPANY");
        s.TelNo = para.Text("CTEL_NO");
        s.AuthorisedPerson = ir8apara.Text("AUTHORISED_PERSON");
        s.Designation = ir8apara.Text("DESIGNATION");
        // With company selection on and a payroll company chosen, that company's registration
        // number and name replace the year values. An unknown code keeps the year values after a
        // warning.
        if (session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty()) {
            const Row company =
                SelectOne(c, QStringLiteral("SELECT * FROM Paypara2 WHERE CODE = :CODE"),
                          {{QStringLiteral("CODE"), session.PayrollCompanyFilter}});
            if (company.IsEmpty()) {
                prompter.Warning(QStringLiteral("Company Name not found !"));
            } else {
                s.CoReg = company.Text("CO_REG");
                s.Company = company.Text("COMPANY");
            }
        }
        BonusRules rules;
        // Flags are stored as the text T, so any other value, including an absent one, reads as
        // false.
        rules.Paid19971998 = ir8apara.Text("PAID_1997_1998") == QLatin1String("T");
        rules.Paid1999 = ir8apara.Text("BONUS_PAID_1999") == QLatin1String("T");
        rules.BonusPeriod = ir8apara.Text("BONUS_PERIOD");

        // Every source of the range, read once and kept per employee in small form.
        QVariantMap range{{QStringLiteral("EMPNO1"), options.EmployeeFrom},
                          {QStringLiteral("EMPNO2"), options.EmployeeTo},
                          {QStringLiteral("PERIOD1"), y + QStringLiteral("01")},
                          {QStringLiteral("PERIOD2"), y + QStringLiteral("12")}};
        // Each table below is streamed once for the whole range and folded into hashes keyed by
        // employee code, so the per-employee loop runs no further queries.
        QHash<QString, Ir8sSources> sources;
        for (const Row& r : StreamRows(
                 c,
                 QStringLiteral("SELECT EMPCODE, PERIOD, SUM(CPFOWWAGE) AS CPFOWWAGE, "
                                "SUM(OWCPFEMPER) AS OWCPFEMPER, SUM(OWCPFEMPEE) AS OWCPFEMPEE, "
                                "SUM(CPFAWWAGE) AS CPFAWWAGE, SUM(AWCPFEMPER) AS AWCPFEMPER, "
                                "SUM(AWCPFEMPEE) AS AWCPFEMPEE FROM YTDEMPL "
                                "WHERE PERIOD >= :PERIOD1 AND PERIOD <= :PERIOD2 "
                                "AND EMPCODE >= :EMPNO1 AND EMPCODE <= :EMPNO2 "
                                "GROUP BY EMPCODE, PERIOD ORDER BY EMPCODE, PERIOD"),
                 range))
            sources[r.Text("EMPCODE")].Ytd[MonthOf(r.Text("PERIOD"))] = ValuesOf(r);
        for (const Row& r :
             StreamRows(c,
                        QStringLiteral("SELECT * FROM IR8S WHERE PERIOD >= :PERIOD1 AND PERIOD <= "
                                       ":PERIOD2 AND EMPCODE >= :EMPNO1 AND EMPCODE <= :EMPNO2 "
                                       "ORDER BY EMPCODE, PERIOD"),
                        range)) {
            // IR8S rows whose period is not January to December are skipped, so the month index
            // stays inside the arrays.
            const int month = MonthOf(r.Text("PERIOD"));
            if (month >= 0 && month < 12) sources[r.Text("EMPCODE")].Ir8s[month] = ValuesOf(r);
        }
        // The bonus query has no upper period bound because December can draw on bonuses of the
        // assessment year; PERIOD2 is dropped to match its placeholders.
        QVariantMap bonusRange = range;
        bonusRange.remove(QStringLiteral("PERIOD2"));
        // Rows arrive ordered by period and cycle, which is the order BonusPrintAdjustment relies
        // on.
        for (const Row& r : StreamRows(
                 c,
                 QStringLiteral("SELECT EMPCODE, PERIOD, CYCLE, BONUS, BONUSP FROM EMPBONUS "
                                "WHERE PERIOD >= :PERIOD1 AND EMPCODE >= :EMPNO1 AND EMPCODE <= "
                                ":EMPNO2 ORDER BY EMPCODE, PERIOD, CYCLE"),
                 bonusRange))
            sources[r.Text("EMPCODE")].Bonuses.push_back(
                {r.Text("PERIOD"), r.Float("BONUS"), r.Text("BONUSP") == QLatin1String("T")});

        // Only the IRDX8A columns the form uses, kept per employee.
        struct Irdx {
            double OverseaContEe = 0;
            QDate Renounced;
            bool CapYes = false, CapNo = false;
            QString Remark;
        };
        QHash<QString, Irdx> irdx;
        QVariantMap yearRange = range;
        yearRange.remove(QStringLiteral("PERIOD1"));
        yearRange.remove(QStringLiteral("PERIOD2"));
        yearRange.insert(QStringLiteral("YEAR"), y);
        for (const Row& r :
             StreamRows(c,
                        QStringLiteral("SELECT EMPCODE, OVERSEA_CONT_EE, RENOUNCEMENT_SPR, "
                                       "IS_CAPPING, PR_CONT_STATUS, REMARK FROM IRDX8A "
                                       "WHERE YEAR = :YEAR AND EMPCODE >= :EMPNO1 AND EMPCODE <= "
                                       ":EMPNO2 ORDER BY EMPCODE, REC_ID"),
                        yearRange)) {
            const QString emp = r.Text("EMPCODE");
            // Only the first row per employee in REC_ID order is used.
            if (irdx.contains(emp)) continue;
            Irdx x;
            x.OverseaContEe = r.Float("OVERSEA_CONT_EE");
            x.Renounced = r.Date("RENOUNCEMENT_SPR");
            const QString status = r.Text("PR_CONT_STATUS");
            // The Yes box needs both the capping and status flags set to T, and the No box needs
            // only status F. Any other status leaves both boxes empty.
            x.CapYes = r.Text("IS_CAPPING") == QLatin1String("T") && status == QLatin1String("T");
            x.CapNo = status == QLatin1String("F");
            x.Remark = r.Text("REMARK");
            irdx.insert(emp, x);
        }
        struct Ir8a {
            Money Variance, PaymentInLieu, VolEmpee;
        };
        QHash<QString, Ir8a> ir8a;
        QVariantMap userRange = yearRange;
        userRange.remove(QStringLiteral("YEAR"));
        userRange.insert(QStringLiteral("USERID"), session.UserId);
        // Only the current user's rows of type C are read; with duplicate employee codes, insert
        // keeps the last row streamed.
        for (const Row& r : StreamRows(
                 c,
                 QStringLiteral("SELECT EMPCODE, VARIANCE, PAYMENT_IN_LIEU, VOLEMPEE FROM IR8AR "
                                "WHERE USERID = :USERID AND TYPE = 'C' AND EMPCODE >= :EMPNO1 "
                                "AND EMPCODE <= :EMPNO2"),
                 userRange))
            ir8a.insert(r.Text("EMPCODE"),
                        {r.Amount("VARIANCE"), r.Amount("PAYMENT_IN_LIEU"), r.Amount("VOLEMPEE")});
        QHash<QString, std::vector<Ir8sRefundLine>> refunds;
        QVariantMap refundRange = yearRange;
        for (const Row& r : StreamRows(
                 c,
                 QStringLiteral("SELECT * FROM IRREFUND WHERE YEAR1 = :YEAR AND EMPCODE >= "
                                ":EMPNO1 AND EMPCODE <= :EMPNO2 ORDER BY EMPCODE, YEAR1, RECNO"),
                 refundRange)) {
            auto& lines = refunds[r.Text("EMPCODE")];
            // At most three refund lines per employee are kept, in RECNO order, one for each row
            // of Section C.
            if (lines.size() >= 3) continue;
            lines.push_back({r.Amount("ADD_WAGES"), r.Amount("ER_REFUND"), r.Amount("ER_INT"),
                             r.Amount("EE_REFUND"), r.Amount("EE_INT"), r.Date("ADD_FROM_DATE"),
                             r.Date("ADD_TO_DATE"), r.Date("ADD_PAY_DATE"),
                             r.Date("REFUND_ER_DATE"), r.Date("REFUND_EE_DATE")});
        }
        // For each EMP_NO2 code, the hire date of its first row in EMP_NO1 order becomes the
        // commencement date.
        QHash<QString, QDate> merged;
        for (const Row& r : SelectRows(
                 c, QStringLiteral("SELECT EMP_NO2, HIRED_DATE FROM EMPMERGE ORDER BY EMP_NO2, "
                                   "EMP_NO1")))
            if (!merged.contains(r.Text("EMP_NO2")))
                merged.insert(r.Text("EMP_NO2"), r.Date("HIRED_DATE"));

        // The employees with CPF rows of the year in the range, picks and order.
        std::vector<SqlClause> clauses = {session.SelectionClause, session.UserQueryClause};
        // Each non-empty picked list narrows the selection through AddCodeInList; empty lists add
        // no clause.
        if (!options.PickedEmployees.isEmpty())
            clauses.push_back(AddCodeInList(options.PickedEmployees, "EMP_NO", ""));
        if (!options.PickedDepartments.isEmpty())
            clauses.push_back(AddCodeInList(options.PickedDepartments, "DEP", ""));
        if (!options.PickedCostCentres.isEmpty())
            clauses.push_back(AddCodeInList(options.PickedCostCentres, "CST", ""));
        const SqlClause conditions = CombineClauses(clauses);
        const QString columns = QStringLiteral(
            "EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.COST_CENTRE_CODE, "
            "EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.INCOME_TAX_AC_NO, "
            "EMPLOYEE.NEW_IC, EMPLOYEE.EMP_PASS_AC_NO, EMPLOYEE.PASSPORT_NO, "
            "EMPLOYEE.SECTION_CODE, "
            "EMPLOYEE.DOB, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.CATEGORY_CODE, "
            "EMPLOYEE.DEPARTMENT_CODE");
        // The clause parameters, range values and user id go into one map, so the joined query
        // binds all its placeholders from it.
        QVariantMap params = conditions.Params;
        params.insert(range);
        params.insert(QStringLiteral("USERID"), session.UserId);
        // Only employees in this user's EMPSERV rows with YTDEMPL rows in the range appear. Every
        // selected column is repeated in GROUP BY so the sums fold to one row per employee,
        // ordered by the chosen sort and then by employee number.
        const QString sql =
            QStringLiteral("SELECT %1, SUM(YTDEMPL.CPFOWWAGE) AS CPFOWWAGE, "
                           "SUM(YTDEMPL.CPFAWWAGE) AS CPFAWWAGE FROM EMPLOYEE, EMPSERV, YTDEMPL "
                           "WHERE EMPSERV.USERID = :USERID AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                           "AND EMPLOYEE.EMP_NO = YTDEMPL.EMPCODE "
                           "AND EMPLOYEE.EMP_NO >= :EMPNO1 AND EMPLOYEE.EMP_NO <= :EMPNO2 "
                           "AND YTDEMPL.PERIOD >= :PERIOD1 AND YTDEMPL.PERIOD <= :PERIOD2")
                .arg(columns) +
            AndText(conditions) + QStringLiteral(" GROUP BY ") + columns +
            QStringLiteral(" ORDER BY ") + FormSortText(options.SortIndex) +
            QStringLiteral(", EMPLOYEE.EMP_NO");
        // When the presealed option is both checked and shown, an employee stays only if one of
        // these holds: overseas employee contribution above zero, summed ordinary and additional
        // wages reaching the ceiling, or variance plus payment in lieu above zero. For example,
        // 70000 of ordinary plus 6500 of additional wages equals 76500, so the employee stays.
        const bool limited = options.Presealed.Checked && options.Presealed.Shown;
        const Money ceiling = Money::Dollars(76500);
        for (const Row& r : StreamRows(c, sql, params)) {
            const QString emp = r.Text("EMP_NO");
            const auto irdxIt = irdx.constFind(emp);
            const auto ir8aIt = ir8a.constFind(emp);
            if (limited) {
                bool keep = (irdxIt != irdx.constEnd() && irdxIt->OverseaContEe > 0) ||
                            r.Amount("CPFOWWAGE") + r.Amount("CPFAWWAGE") >= ceiling;
                if (ir8aIt != ir8a.constEnd() && ir8aIt->Variance + ir8aIt->PaymentInLieu > Money())
                    keep = true;
                if (!keep) continue;
            }
            Ir8sRecord rec;
            rec.EmpNo = emp;
            rec.EmpName = r.Text("EMP_NAME");
            rec.TaxRef = fields::IdentificationNumber(r);
            rec.Nric = fields::HasNric(r);
            rec.DateOfBirth = FormatDate(r.Date("DOB"));
            const auto m = merged.constFind(emp);
            // A merge date wins over the hire date. The hire date is used only when it falls in
            // the income year, and the cessation date likewise only then.
            if (m != merged.constEnd())
                rec.Commencement = FormatDate(m.value());
            else if (r.Date("HIRED_DATE").year() == session.IncomeYear)
                rec.Commencement = FormatDate(r.Date("HIRED_DATE"));
            if (r.Date("TERMINATION_DATE").year() == session.IncomeYear)
                rec.Cessation = FormatDate(r.Date("TERMINATION_DATE"));
            const QDate pr = r.Date("PR_APPROVE_DATE");
            // A PR grant date that is invalid or before the fixed cutoff leaves the box blank.
            if (pr.isValid() && pr >= QDate(2002, 12, 31)) rec.PrGranted = FormatDate(pr);
            // Without an IRDX8A row the renouncement date, both capping boxes and the remark stay
            // empty.
            if (irdxIt != irdx.constEnd()) {
                rec.PrRenounced = FormatDate(irdxIt->Renounced);
                rec.FullContributionYes = irdxIt->CapYes;
                rec.FullContributionNo = irdxIt->CapNo;
                rec.Remark = irdxIt->Remark;
            }
            // An employee with no source rows gets a default Ir8sSources from value(), so every
            // amount cell prints as zero.
            const Ir8sSources src = sources.value(emp);
            // Twelve months by six columns of print-ready amounts, each already passed through
            // Printed.
            for (int month = 0; month < 12; ++month)
                for (int col = 0; col < kIr8sColumns; ++col)
                    rec.Months[month][col] =
                        MonthlyCpfPrintValue(src, month, static_cast<Ir8sColumn>(col), rules, y,
                                             session.AssessmentYearText);
            for (int col = 0; col < kIr8sColumns; ++col)
                rec.Totals[col] = YearlyCpfPrintTotal(src, static_cast<Ir8sColumn>(col), rules, y,
                                                      session.AssessmentYearText);
            // HasIr8a lets Section B stay blank, rather than show 0.00, for employees without an
            // IR8AR row.
            if (ir8aIt != ir8a.constEnd()) {
                rec.HasIr8a = true;
                rec.EmployerExcess = ir8aIt->PaymentInLieu;
                rec.EmployeeExcess = ir8aIt->VolEmpee;
            }
            rec.Refunds = refunds.value(emp);
            data.Records.push_back(std::move(rec));
        }
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return std::nullopt;
    }
    return data;
}

namespace {

using Rec = Ir8sRecord;
using Ctx = BandContext<Rec>;

// Every amount on the form uses two decimals with thousands separators.
QString Amount(Money m) {
    return FormatAmount(m, QStringLiteral("#,##0.00"));
}

}  // namespace

namespace {
// Positions are millimetres from the top of the detail band, with y advanced after each block. The
// band height is the final y, and PagePerRecord gives each employee a page of their own.
ReportLayout<Rec> Ir8sLayout(const Ir8sData& data) {
    const Ir8sSettings& s = data.Settings;
    ReportLayout<Rec> layout;
    layout.Title = QStringLiteral("IR8S Report");
    layout.Setup.Paper = PaperKind::A4;
    layout.PagePerRecord = true;
    // No blank page is produced when there are no records.
    layout.PageWhenEmpty = false;
    // Full-width labels use this width, and the Section A and Section C grids end at the same 190.
    const double width = layout.Setup.PrintableMm().width();  // 190

    const ReportFont small{FontFamily::Sans, 6.5};
    const ReportFont normal{FontFamily::Sans, 7.5};
    const ReportFont value{FontFamily::Sans, 8};
    const ReportFont bold{FontFamily::Sans, 8, true};
    const ReportFont big{FontFamily::Sans, 12, true};

    Band<Rec>& d = layout.Detail;
    // Wraps a record-only formatter into the band's context callback and returns the element so
    // the caller can align it.
    auto field = [&d](const char* name, const QRectF& rect, std::function<QString(const Rec&)> f,
                      ReportFont font) -> Element<Rec>& {
        return d.Field(
            QString::fromLatin1(name), rect,
            [f = std::move(f)](const Ctx& c) { return f(*c.Record); }, font);
    };
    double y = 0;
    d.Label(QRectF(0, y, 40, 6), QStringLiteral("Year of Assessment"), small);
    d.Box(QRectF(28, y, 18, 6));
    d.Label(QRectF(28, y, 18, 6), s.AssessmentYearText, big).Centre().Name =
        QStringLiteral("AssessmentYear");
    d.Label(QRectF(60, y, 70, 7), QStringLiteral("FORM IR8S"), big).Centre();
    y += 8;
    d.Label(QRectF(0, y, width, 5),
            QStringLiteral("DETAILS OF EMPLOYER'S / EMPLOYEE'S CONTRIBUTION TO CPF FOR THE YEAR "
                           "ENDED 31 DEC ") +
                s.IncomeYearText,
            bold)
        .Centre()
        .Name = QStringLiteral("Title");
    y += 5;
    d.Label(QRectF(0, y, width, 4),
            QStringLiteral("Fill in this form, if applicable and give it to your employee by 1 "
                           "Mar ") +
                s.AssessmentYearText +
                QStringLiteral(" for his submission together with his Income Tax Return"),
            small)
        .Centre()
        .Name = QStringLiteral("FilingLine");
    y += 6;

    // Particulars.
    auto particular = [&](double x, double w, const QString& caption, const char* name,
                          std::function<QString(const Rec&)> f) {
        // Each particular is a 10 mm box with a small caption at the top and the value field below
        // it.
        d.Box(QRectF(x, y, w, 10));
        d.Label(QRectF(x + 1, y, w - 2, 4), caption, small);
        field(name, QRectF(x + 1, y + 4.5, w - 2, 5), std::move(f), value);
    };
    particular(0, 60, QStringLiteral("TAX REF. NO."), "TaxRef",
               [](const Rec& r) { return r.TaxRef; });
    // Both captions are always drawn, and the one that does not match the record's identity type
    // is struck through.
    d.Label(QRectF(62, y, 10, 5), QStringLiteral("*NRIC "), small)
        .StruckWhen([](const Ctx& c) { return !c.Record->Nric; })
        .Name = QStringLiteral("NricCaption");
    d.Label(QRectF(62, y + 5, 40, 5), QStringLiteral("FIN (Foreign Identification no.)"), small)
        .StruckWhen([](const Ctx& c) { return c.Record->Nric; })
        .Name = QStringLiteral("FinCaption");
    particular(105, 85, QStringLiteral("EMPLOYER'S TAX REF. NO. / UEN"), "EmployerTaxRef",
               [&s](const Rec&) { return s.CoReg; });
    y += 10;
    particular(0, 130, QStringLiteral("FULL NAME OF EMPLOYEE AS  PER NRIC/FIN"), "EmpName",
               [](const Rec& r) { return r.EmpName; });
    particular(130, 60, QStringLiteral("DATE OF BIRTH"), "DateOfBirth",
               [](const Rec& r) { return r.DateOfBirth; });
    y += 10;
    particular(0, 47.5, QStringLiteral("DATE OF COMMENCEMENT"), "Commencement",
               [](const Rec& r) { return r.Commencement; });
    particular(47.5, 47.5, QStringLiteral("DATE OF CESSATION"), "Cessation",
               [](const Rec& r) { return r.Cessation; });
    particular(95, 47.5, QStringLiteral("DATE SINGAPORE PR STATUS GRANTED"), "PrGranted",
               [](const Rec& r) { return r.PrGranted; });
    particular(142.5, 47.5, QStringLiteral("DATE OF RENOUNCEMENT OF SPR"), "PrRenounced",
               [](const Rec& r) { return r.PrRenounced; });
    y += 12;

    // Section A.
    d.Label(QRectF(0, y, width, 5),
            QStringLiteral("SECTION A :       Details of Employee's Ordinary and Additional "
                           "Wages and CPF Contributions"),
            bold);
    y += 5;
    // Eight edges give seven columns: MONTH, then the six amounts in kColumnNames order. Amount
    // column col therefore spans colX[col + 1] to colX[col + 2].
    const double colX[] = {0, 20, 48, 76, 104, 134, 162, 190};
    const QString heads[] = {QStringLiteral("MONTH"),
                             QStringLiteral("ORDINARY WAGES"),
                             QStringLiteral("CPF CONTRIBUTION EMPLOYER"),
                             QStringLiteral("CPF CONTRIBUTION EMPLOYEE"),
                             QStringLiteral("#ADDITIONAL WAGES"),
                             QStringLiteral("CPF CONTRIBUTION EMPLOYER"),
                             QStringLiteral("CPF CONTRIBUTION EMPLOYEE")};
    for (int i = 0; i < 7; ++i) {
        d.Box(QRectF(colX[i], y, colX[i + 1] - colX[i], 8));
        d.Label(QRectF(colX[i] + 0.5, y, colX[i + 1] - colX[i] - 1, 8), heads[i], small)
            .Wrap()
            .Centre();
    }
    y += 8;
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",  "JUL",
                                          "AUG", "SEP", "OCT", "NOV", "DEC", "TOTAL"};
    const double rowH = 5;
    // Thirteen rows: the twelve months plus a TOTAL row at index 12, which reads Totals instead of
    // Months and is set bold. Fields are named column then month, such as CPFOWWAGE_JAN or
    // AWCPFEMPEE_TOTAL.
    for (int month = 0; month < 13; ++month) {
        for (int i = 0; i < 7; ++i) d.Box(QRectF(colX[i], y, colX[i + 1] - colX[i], rowH));
        d.Label(QRectF(colX[0] + 1, y, colX[1] - colX[0] - 2, rowH),
                QString::fromLatin1(kMonths[month]), month == 12 ? bold : normal);
        for (int col = 0; col < kIr8sColumns; ++col) {
            const QString name = QStringLiteral("%1_%2").arg(QString::fromLatin1(kColumnNames[col]),
                                                             QString::fromLatin1(kMonths[month]));
            d.Field(
                 name, QRectF(colX[col + 1] + 0.5, y, colX[col + 2] - colX[col + 1] - 1.5, rowH),
                 [month, col](const Ctx& c) {
                     return Amount(month == 12 ? c.Record->Totals[col]
                                               : c.Record->Months[month][col]);
                 },
                 month == 12 ? bold : value)
                .Right();
        }
        y += rowH;
    }
    y += 2;
    d.Label(QRectF(0, y, 140, 4),
            QStringLiteral("Has approval been obtained from CPF Board to make full contribution "
                           "for a Singapore Permanent Resident?"),
            small);
    d.Box(QRectF(145, y, 4, 4));
    // The X marks come from the IRDX8A flags, and both boxes stay empty when neither flag is set.
    field(
        "FullContributionYes", QRectF(145, y, 4, 4),
        [](const Rec& r) { return r.FullContributionYes ? QStringLiteral("X") : QString(); }, bold)
        .Centre();
    d.Label(QRectF(150, y, 10, 4), QStringLiteral("Yes"), small);
    d.Box(QRectF(162, y, 4, 4));
    field(
        "FullContributionNo", QRectF(162, y, 4, 4),
        [](const Rec& r) { return r.FullContributionNo ? QStringLiteral("X") : QString(); }, bold)
        .Centre();
    d.Label(QRectF(167, y, 10, 4), QStringLiteral("No"), small);
    y += 7;

    // Section B.
    d.Label(QRectF(0, y, width, 5),
            QStringLiteral("SECTION B :       Excess / Voluntary CPF contributions made in ") +
                s.IncomeYearText,
            bold);
    y += 5;
    d.Label(QRectF(0, y, 50, 5), QStringLiteral("Employer's Contribution :"), normal);
    field(
        "EmployerExcess", QRectF(50, y, 30, 5),
        [](const Rec& r) { return r.HasIr8a ? Amount(r.EmployerExcess) : QString(); }, value)
        .Right();
    d.Label(QRectF(95, y, 50, 5), QStringLiteral("Employee's Contribution :"), normal);
    field(
        "EmployeeExcess", QRectF(145, y, 30, 5),
        [](const Rec& r) { return r.HasIr8a ? Amount(r.EmployeeExcess) : QString(); }, value)
        .Right();
    y += 7;

    // Section C.
    d.Label(QRectF(0, y, width, 5),
            QStringLiteral("   SECTION C :       Details of Refund claimed/to be claimed on "
                           "excess CPF contributions made in ") +
                s.IncomeYearText,
            bold)
        .Name = QStringLiteral("SectionC");
    y += 5;
    // Ten edges give the nine Section C columns.
    const double rx[] = {0, 22, 52, 70, 88, 106, 124, 142, 160, 190};
    const QString rheads[] = {QStringLiteral("Additional Wages"),
                              QStringLiteral("Period"),
                              QStringLiteral("Date Paid"),
                              QStringLiteral("Refund to Employer"),
                              QStringLiteral("Interest to Employer"),
                              QStringLiteral("Date of Refund (Employer)"),
                              QStringLiteral("Refund to Employee"),
                              QStringLiteral("^Interest to Employee"),
                              QStringLiteral("Date of Refund (Employee)")};
    for (int i = 0; i < 9; ++i) {
        d.Box(QRectF(rx[i], y, rx[i + 1] - rx[i], 8));
        d.Label(QRectF(rx[i] + 0.5, y, rx[i + 1] - rx[i] - 1, 8), rheads[i], small).Wrap().Centre();
    }
    y += 8;
    // Three refund rows are always drawn. A row past the record's refund lines shows 0.00 in the
    // amount columns and blank text elsewhere.
    for (int line = 0; line < 3; ++line) {
        for (int i = 0; i < 9; ++i) d.Box(QRectF(rx[i], y, rx[i + 1] - rx[i], rowH));
        auto refund = [line](std::function<QString(const Ir8sRefundLine&)> f, bool amount) {
            return [line, f = std::move(f), amount](const Rec& r) {
                if (line < static_cast<int>(r.Refunds.size())) return f(r.Refunds[line]);
                return amount ? QStringLiteral("0.00") : QString();
            };
        };
        auto put = [&](int col, const char* name, std::function<QString(const Ir8sRefundLine&)> f,
                       bool amount) {
            // Field names join the column name and the 1-based line number, such as AddWages1 or
            // EeDate3.
            auto& e = d.Field(
                QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(line + 1),
                QRectF(rx[col] + 0.5, y, rx[col + 1] - rx[col] - 1, rowH),
                [g = refund(std::move(f), amount)](const Ctx& c) { return g(*c.Record); }, small);
            if (amount) e.Right();
        };
        put(
            0, "AddWages", [](const Ir8sRefundLine& l) { return Amount(l.AddWages); }, true);
        put(
            1, "RefundPeriod",
            [](const Ir8sRefundLine& l) {
                return FormatDate(l.From) + QStringLiteral(" to ") + FormatDate(l.To);
            },
            false);
        put(
            2, "PayDate", [](const Ir8sRefundLine& l) { return FormatDate(l.PayDate); }, false);
        put(
            3, "ErRefund", [](const Ir8sRefundLine& l) { return Amount(l.ErRefund); }, true);
        put(
            4, "ErInt", [](const Ir8sRefundLine& l) { return Amount(l.ErInt); }, true);
        put(
            5, "ErDate", [](const Ir8sRefundLine& l) { return FormatDate(l.ErDate); }, false);
        put(
            6, "EeRefund", [](const Ir8sRefundLine& l) { return Amount(l.EeRefund); }, true);
        put(
            7, "EeInt", [](const Ir8sRefundLine& l) { return Amount(l.EeInt); }, true);
        put(
            8, "EeDate", [](const Ir8sRefundLine& l) { return FormatDate(l.EeDate); }, false);
        y += rowH;
    }
    y += 1;
    d.Label(QRectF(0, y, width, 3.5),
            QStringLiteral("^  Interest from the refund of employee's contribution is assessable "
                           "under S10(1)(d) of the Income Tax Act(for example, if the date of "
                           "refund is in the year ") +
                s.IncomeYearText + QStringLiteral(",interest will"),
            small);
    y += 3.5;
    d.Label(QRectF(0, y, width, 3.5),
            QStringLiteral("  be taxable in the Year of Assessment ") + s.AssessmentYearText +
                QStringLiteral(")"),
            small);
    y += 5;
    d.Label(QRectF(0, y, 20, 5), QStringLiteral("Remarks : "), normal);
    field(
        "Remark", QRectF(20, y, 170, 5), [](const Rec& r) { return r.Remark; }, value);
    y += 8;

    // Declaration.
    d.Label(QRectF(0, y, 60, 5), QStringLiteral("DECLARATION"), bold);
    y += 6;
    // Declaration values are labels built from the settings, so they are the same on every page,
    // with an underline below each value.
    auto declared = [&](double x, double captionW, const QString& caption, const char* name,
                        const QString& text, double w) {
        d.Label(QRectF(x, y, captionW, 5), caption, small);
        d.Label(QRectF(x + captionW, y, w, 5), text, value).Name = QString::fromLatin1(name);
        d.Line(QPointF(x + captionW, y + 5), QPointF(x + captionW + w, y + 5), 0.1);
    };
    declared(0, 30, QStringLiteral("Name of Employer"), "Company", s.Company, 90);
    declared(125, 15, QStringLiteral("Tel No."), "TelNo", s.TelNo, 50);
    y += 7;
    declared(0, 30, QStringLiteral("Name of authorised person"), "AuthorisedPerson",
             s.AuthorisedPerson, 90);
    declared(125, 15, QStringLiteral("Designation"), "Designation", s.Designation, 50);
    y += 7;
    // The signature gets only its caption and an empty underlined space.
    declared(0, 30, QStringLiteral("Signature"), "Signature", QString(), 90);
    declared(125, 15, QStringLiteral("Date"), "PrintDate", FormatDate(s.PrintDate), 50);
    y += 8;
    d.Label(QRectF(0, y, 40, 4),
            QStringLiteral("IR8S(1/") + s.AssessmentYearText + QStringLiteral(")"), small)
        .Name = QStringLiteral("FormNumber");
    y += 4;
    // The band ends where the last block ends, so the whole form lives in the one detail band.
    d.Height = y;
    return layout;
}
}  // namespace

Document BuildIr8sDocument(const Ir8sData& data) {
    return BuildDocument(Ir8sLayout(data), data.Records);
}

// An empty selection shows a message and still returns true; false means only that loading failed.
bool PrintIr8sForms(ReportServices& services, const PrintOptions& options) {
    const auto data = LoadIr8sData(services.Data, services.Session, options, services.Prompt);
    if (!data) return false;
    if (data->Records.empty()) {
        services.Prompt.Information(
            QStringLiteral("There is no IR8S form to print for this selection."));
        return true;
    }
    SendPagedReport(services.Output, Paged(Ir8sLayout(*data), data->Records), options.ActionLetter);
    return true;
}

// Writes one employee's IR8S form to a PDF file. error must be non-null and is cleared first; on a
// load or write failure it gets the message followed by the file name. An employee without a
// record returns false with error left empty.
bool RenderIr8sDocument(Connection& c, const SessionContext& session, const QString& empNo,
                        const QString& pdfPath, QString* error) {
    error->clear();
    PrintOptions o;
    o.PrintMode = modes::EIr8s;
    o.EmployeeFrom = o.EmployeeTo = empNo;
    RecordingPrompter quiet;  // missing year rows leave blank boxes, as on the printed form
    // Prompt texts are recorded instead of shown, so a load error can be copied into error.
    const auto data = LoadIr8sData(c, session, o, quiet);
    if (!data) {
        *error = quiet.Texts().join(QLatin1Char(' ')) + QStringLiteral(" Filename : ") + pdfPath;
        return false;
    }
    if (data->Records.empty()) return false;
    QString why;
    if (WritePdf(BuildIr8sDocument(*data), pdfPath, &why)) return true;
    *error = why + QStringLiteral(" Filename : ") + pdfPath;
    return false;
}

}  // namespace ye::reports
