/*
 * Loads the Appendix 8A benefits-in-kind data and lays it out as an A4 form with one page per
 * record. LoadAppendix8aData reads the employer rows first: Paypara2 when a payroll company is
 * chosen, otherwise PAYPARA1, plus IR8APARA. It then reads the IRDX8A rows of the employee range,
 * keyed by EMPCODE and REC_ID, and joins the user's employees to their IR8AR rows. BoxesOf turns
 * each joined row into a map of named box texts, taking its totals from ComputeAppendix8aValues.
 * The layout's fields look those texts up by name, so every box name in BoxesOf must match a field
 * name in Appendix8aLayout. Printing sends the pages to the report output, and
 * RenderAppendix8ADocument writes one employee's form to a PDF.
 */
#include "reports/appendix8a_report.h"

#include "data/dialect.h"
#include "data/sql_helpers.h"
#include "reports/ir8a_fields.h"
#include "reports/report_format.h"
#include "reports/report_layout.h"
#include "reports/report_painter.h"
#include "util/date.h"

namespace ye::reports {

namespace {

// Applies the cents option to one amount. With KeepCents set, the amount passes through unchanged;
// otherwise the amount is whatever Money::TruncDollars returns.
struct Cutter {
    bool KeepCents;
    Money operator()(Money m) const { return KeepCents ? m : m.TruncDollars(); }
};

// Formats with the fixed pattern "0.00" and never cuts, so callers apply the Cutter first wherever
// the cents option must count.
QString Plain(Money m) {
    return FormatAmount(m, QStringLiteral("0.00"));
}

// Annual value x days / days in the year / sharers, cut toward zero to whole cents.
Money PremisesCents(const Row& r, int daysInYear) {
    // A sharer count below 1 gives zero, which keeps the division below from dividing by zero.
    const qint64 sharers = r.Int("NO_OF_EMP_SHARE");
    if (sharers < 1) return Money();
    // Both raw values are widened to __int128 so their product cannot overflow before the
    // division. Example: annual 12000.00 and 73 days in a 365-day year with 1 sharer gives
    // 2400.00, or 240000 cents. With 2 sharers it gives 1200.00.
    const __int128 annual = r.Amount("AV/RENT_EMPLOYER").Raw();
    const __int128 days = r.Amount("NO_OF_DAY").Raw();
    // raw x raw / 10^4 gives raw; raw / 100 gives cents.
    const __int128 cents = annual * days / (__int128(Money::Scale) * 100 * daysInYear * sharers);
    return Money::Cents(static_cast<std::int64_t>(cents));
}

}  // namespace

// Computes the residence, utilities, hotel and total values that both the boxes and the totals
// use. Each part is cut by T separately, so a total is the sum of cut parts, not the cut of a raw
// sum.
Appendix8aValues ComputeAppendix8aValues(const Row& r, int daysInYear, bool keepCents) {
    const Cutter T{keepCents};
    auto a = [&r](const QString& column) { return r.Amount(column); };
    auto c = [](const char* column) { return QString::fromLatin1(column); };
    Appendix8aValues v;
    const Money premises = PremisesCents(r, daysInYear);
    v.PremisesValue = T(premises);
    // A positive furniture value gives premises plus furniture. Failing that, a positive
    // FURNITURE_RENT is used. When neither is positive, ResidenceTaxable keeps its default value.
    if (a(c("FURNITURE_VALUE")) > Money())
        v.ResidenceTaxable = T(premises + a(c("FURNITURE_VALUE")));
    else if (a(c("FURNITURE_RENT")) > Money())
        v.ResidenceTaxable = T(a(c("FURNITURE_RENT")));
    // Item 2f is taken directly from the stored RESIDENCE_VALUE and is not derived here from 2d
    // less 2e.
    v.ResidenceTotal = T(a(c("RESIDENCE_VALUE")));
    // All nine utility and housekeeping columns are added here. BoxesOf splits the same nine into
    // the 2g, 2h and 2i boxes, so those three boxes add up to this total.
    for (const char* column : {"PUBLICUTILITIES", "SUITCASE", "TEL", "PAGER", "GOLFBAG", "CAMERA",
                               "SERVANT", "DRIVER", "UPKEEP"})
        v.UtilitiesTotal += T(a(c(column)));
    // Each side is cut before the subtraction. The result is negative when the employee paid more
    // than the accommodation cost.
    v.HotelTaxable = T(a(c("HOTEL_ACCOMMODATION"))) - T(a(c("HOTEL_AMT")));
    v.BenefitTotal = T(a(c("COST_OF_HOME"))) + v.ResidenceTotal + v.UtilitiesTotal + v.HotelTaxable;
    // Each benefit adds its column and the same-named column with a "1" suffix, for example
    // INTEREST_PAYMENT plus INTEREST_PAYMENT1. The pair is summed before cutting, exactly as the
    // per-item boxes in BoxesOf do it.
    for (const char* column : {"INTEREST_PAYMENT", "LIFE_INSURANCE", "FREE_HOLIDAY",
                               "EDUCATIOANL_EXPENSE", "NON_MONETORY_AWARD", "CLUD_FEE",
                               "ASSET_GAIN", "VEHICLE_COST", "CAR_BENEFIT", "OTHER_BENEFIT"})
        v.BenefitTotal += T(a(c(column)) + a(c(column) + QLatin1Char('1')));
    return v;
}

namespace {

// Items 4b to 4k in the form's order.
const char* const kBenefitItems[] = {"INTEREST_PAYMENT",    "LIFE_INSURANCE",     "FREE_HOLIDAY",
                                     "EDUCATIOANL_EXPENSE", "NON_MONETORY_AWARD", "CLUD_FEE",
                                     "ASSET_GAIN",          "VEHICLE_COST",       "CAR_BENEFIT",
                                     "OTHER_BENEFIT"};

// Builds the named texts of one form page. emp is the joined employee/IR8AR row and r is the
// IRDX8A record matched to it. When no record matched, r is an empty Row from QHash::value, so its
// amounts and texts read as empty.
QHash<QString, QString> BoxesOf(const Row& emp, const Row& r, int daysInYear, bool keepCents,
                                const FormSettings& employer) {
    const Cutter T{keepCents};
    auto a = [&r](const QString& column) { return r.Amount(column); };
    const Appendix8aValues v = ComputeAppendix8aValues(r, daysInYear, keepCents);
    QHash<QString, QString> b;
    b[QStringLiteral("EmpName")] = emp.Text("EMP_NAME");
    // The tax reference falls back in order: income tax number, then NRIC when HasNric holds, then
    // EMP_PASS_AC_NO when the result is blank.
    QString taxRef = emp.Text("INCOME_TAX_AC_NO");
    if (fields::HasNric(emp)) taxRef = emp.Text("NEW_IC");
    if (taxRef.trimmed().isEmpty()) taxRef = emp.Text("EMP_PASS_AC_NO");
    b[QStringLiteral("TaxRef")] = taxRef;
    b[QStringLiteral("Address1")] = r.Text("ADDR1");
    b[QStringLiteral("Address2")] = r.Text("ADDR2");
    QString addr3 = r.Text("ADDR3");
    const QString postal = r.Text("POSTAL");
    // The postal code goes on the third address line. It gets a "POSTAL CODE :" label when the
    // option is checked and a single space otherwise. An empty postal code leaves the line as
    // stored.
    if (!postal.isEmpty())
        addr3 += (employer.Options.PostalCode.Checked ? QStringLiteral("  POSTAL CODE : ")
                                                      : QStringLiteral(" ")) +
                 postal;
    b[QStringLiteral("Address3")] = addr3;
    b[QStringLiteral("OccupationFrom")] = FormatDate(r.Date("OCCP_FROM"));
    b[QStringLiteral("OccupationTo")] = FormatDate(r.Date("OCCP_TO"));
    // The days box uses the pattern "0", so it shows no decimals. The sharers count, in contrast,
    // is shown with two decimals and grouping.
    b[QStringLiteral("Days")] = FormatAmount(a(QStringLiteral("NO_OF_DAY")), QStringLiteral("0"));
    b[QStringLiteral("Sharers")] =
        FormatNumber(static_cast<double>(r.Int("NO_OF_EMP_SHARE")), QStringLiteral("#,##0.00"));
    b[QStringLiteral("PremisesValue")] = Plain(v.PremisesValue);
    const QString furniture = Plain(T(a(QStringLiteral("FURNITURE_VALUE"))));
    const QString indicator = r.Text("FURNITURE_INDICATOR");
    // The indicator "P" puts the furniture value in the partly-furnished box and "F" in the
    // fully-furnished box. Any other indicator leaves both boxes blank, while 2d still counts the
    // furniture value.
    b[QStringLiteral("FurniturePartly")] = indicator == QLatin1String("P") ? furniture : QString();
    b[QStringLiteral("FurnitureFully")] = indicator == QLatin1String("F") ? furniture : QString();
    b[QStringLiteral("RentToLandlord")] = Plain(T(a(QStringLiteral("FURNITURE_RENT"))));
    b[QStringLiteral("ResidenceTaxable")] = Plain(v.ResidenceTaxable);
    // A negative employee rent is made positive before AVRENT_EMPLOYEE1 is added and the sum is
    // cut.
    Money paidByEmployee = a(QStringLiteral("AV/RENT_EMPLOYEE"));
    if (paidByEmployee < Money()) paidByEmployee = -paidByEmployee;
    b[QStringLiteral("RentByEmployee")] =
        Plain(T(paidByEmployee + a(QStringLiteral("AVRENT_EMPLOYEE1"))));
    b[QStringLiteral("ResidenceTotal")] = Plain(v.ResidenceTotal);
    Money utilities;
    // Only six of the nine utility columns form box 2g. DRIVER fills box 2h, and SERVANT plus
    // UPKEEP together fill box 2i.
    for (const char* column : {"PUBLICUTILITIES", "SUITCASE", "TEL", "PAGER", "GOLFBAG", "CAMERA"})
        utilities += T(a(QString::fromLatin1(column)));
    b[QStringLiteral("Utilities")] = Plain(utilities);
    b[QStringLiteral("Driver")] = Plain(T(a(QStringLiteral("DRIVER"))));
    b[QStringLiteral("Servant")] =
        Plain(T(a(QStringLiteral("SERVANT"))) + T(a(QStringLiteral("UPKEEP"))));
    b[QStringLiteral("UtilitiesTotal")] = Plain(v.UtilitiesTotal);
    b[QStringLiteral("Hotel")] = Plain(T(a(QStringLiteral("HOTEL_ACCOMMODATION"))));
    b[QStringLiteral("HotelPaid")] = Plain(T(a(QStringLiteral("HOTEL_AMT"))));
    b[QStringLiteral("HotelTaxable")] = Plain(v.HotelTaxable);
    // The passage amounts are formatted without T, so they keep their cents even when cutting is
    // on.
    b[QStringLiteral("PassageSelf")] = Plain(a(QStringLiteral("HOME_PASSAGE_SELF")));
    b[QStringLiteral("PassageSpouse")] = Plain(a(QStringLiteral("HOME_PASSAGE_WIFE")));
    b[QStringLiteral("PassageChildren")] = Plain(a(QStringLiteral("HOME_PASSAGE_CHILD")));
    b[QStringLiteral("HomeLeave")] = Plain(T(a(QStringLiteral("COST_OF_HOME"))));
    // QHQ_STATUS "Y" or "N" marks one box with "X". Any other value leaves both boxes blank.
    b[QStringLiteral("StatusYes")] =
        r.Text("QHQ_STATUS") == QLatin1String("Y") ? QStringLiteral("X") : QString();
    b[QStringLiteral("StatusNo")] =
        r.Text("QHQ_STATUS") == QLatin1String("N") ? QStringLiteral("X") : QString();
    // Each benefit box is keyed by its column name, which is also the field name that
    // Appendix8aLayout uses for items 4b to 4k.
    for (const char* column : kBenefitItems) {
        const QString c = QString::fromLatin1(column);
        b[c] = Plain(T(a(c) + a(c + QLatin1Char('1'))));
    }
    b[QStringLiteral("BenefitRemark")] = r.Text("BENEFIT_REMARK");
    b[QStringLiteral("BenefitTotal")] = Plain(v.BenefitTotal);
    return b;
}

}  // namespace

// Returns std::nullopt only when a DbError occurs, after showing its message. Missing company,
// PAYPARA1 or IR8APARA rows only raise a warning, and loading continues with empty rows.
std::optional<Appendix8aData> LoadAppendix8aData(Connection& c, const SessionContext& session,
                                                 const PrintOptions& options, bool keepCents,
                                                 Prompter& prompter) {
    Appendix8aData data;
    data.AssessmentYearText = session.AssessmentYearText;
    data.IncomeYearText = session.IncomeYearText;
    // The income year's day count is the divisor in PremisesCents.
    const int daysInYear = LeapYear(session.IncomeYear) ? 366 : 365;
    FormSettings employer;
    employer.Options = options;
    try {
        const QVariantMap year{{QStringLiteral("YEAR"), session.IncomeYearText}};
        Row company;
        // The payroll company row is looked up only when company selection is enabled and a filter
        // code is set.
        if (session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty()) {
            company = SelectOne(c, QStringLiteral("SELECT * FROM Paypara2 WHERE CODE = :CODE"),
                                {{QStringLiteral("CODE"), session.PayrollCompanyFilter}});
            if (company.IsEmpty()) prompter.Warning(QStringLiteral("Company Name not found !"));
        }
        const Row para =
            SelectOne(c, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR = :YEAR"), year);
        if (para.IsEmpty()) prompter.Warning(QStringLiteral("COMPANY Year NOT FOUND!"));
        const Row ir8apara =
            SelectOne(c, QStringLiteral("SELECT * FROM IR8APARA WHERE YEAR = :YEAR"), year);
        if (ir8apara.IsEmpty()) prompter.Warning(QStringLiteral("IR8Apara Year NOT FOUND!"));
        // The employer name and address come from Paypara2 when that row was found, otherwise from
        // PAYPARA1. The telephone number always comes from PAYPARA1.
        const Row& who = company.IsEmpty() ? para : company;
        employer.Employer = {who.Text("CO_REG"), who.Text("COMPANY"), who.Text("CADDR1"),
                             who.Text("CADDR2"), who.Text("CADDR3"),  who.Text("CPOSTAL_CODE")};
        const QHash<QString, QString> employerBoxes{
            {QStringLiteral("EmployerName"), employer.Employer.Company},
            {QStringLiteral("EmployerAddress1"), employer.Employer.Addr1},
            {QStringLiteral("EmployerAddress2"), employer.Employer.Addr2},
            {QStringLiteral("EmployerAddress3"), fields::EmployerAddress3(employer)},
            {QStringLiteral("AuthorisedPerson"), ir8apara.Text("AUTHORISED_PERSON")},
            {QStringLiteral("Designation"), ir8apara.Text("DESIGNATION")},
            {QStringLiteral("TelNo"), para.Text("CTEL_NO")}};

        // The IRDX8A records of the range, their boxes computed once.
        QVariantMap range{{QStringLiteral("EMPNO1"), options.EmployeeFrom},
                          {QStringLiteral("EMPNO2"), options.EmployeeTo},
                          {QStringLiteral("YEAR"), session.IncomeYearText}};
        // The 0x1f separator keeps composite keys distinct. Without it, "A1" with REC_ID "2" and
        // "A" with REC_ID "12" would form the same key.
        QHash<QString, Row> records;  // EMPCODE + REC_ID
        // Because the query orders by EMPCODE and REC_ID, this holds the RESIDENCE_VALUE of each
        // employee's lowest-REC_ID record.
        QHash<QString, Money> firstResidence;
        for (const Row& r : StreamRows(
                 c,
                 QStringLiteral("SELECT * FROM IRDX8A WHERE YEAR = :YEAR AND EMPCODE >= :EMPNO1 "
                                "AND EMPCODE <= :EMPNO2 ORDER BY EMPCODE, REC_ID"),
                 range)) {
            const QString emp = r.Text("EMPCODE");
            if (!firstResidence.contains(emp))
                firstResidence.insert(emp, r.Amount("RESIDENCE_VALUE"));
            // A later row with the same EMPCODE and REC_ID replaces the earlier one, because
            // QHash::insert overwrites.
            records.insert(emp + QChar(0x1f) + r.Text("REC_ID"), r);
        }

        // The session selection and user query are combined with any picked employee, department
        // and cost-centre lists into one condition and its parameters.
        std::vector<SqlClause> clauses = {session.SelectionClause, session.UserQueryClause};
        if (!options.PickedEmployees.isEmpty())
            clauses.push_back(AddCodeInList(options.PickedEmployees, "EMP_NO", ""));
        if (!options.PickedDepartments.isEmpty())
            clauses.push_back(AddCodeInList(options.PickedDepartments, "DEP", ""));
        if (!options.PickedCostCentres.isEmpty())
            clauses.push_back(AddCodeInList(options.PickedCostCentres, "CST", ""));
        const SqlClause conditions = CombineClauses(clauses);
        QVariantMap params = conditions.Params;
        params.insert(range);
        // USERID limits both EMPSERV and IR8AR to the current user's rows.
        params.insert(QStringLiteral("USERID"), session.UserId);
        // Every IR8A row of the user joins: an employee with a current-year and a
        // supplementary row gets each of his records twice.
        const QString sql =
            QStringLiteral(
                "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.INCOME_TAX_AC_NO, "
                "EMPLOYEE.NEW_IC, EMPLOYEE.EMP_PASS_AC_NO, IRDX8A.REC_ID, IR8AR.VALUEINKIND, "
                "IR8AR.TYPE FROM EMPLOYEE, EMPSERV, IRDX8A, IR8AR "
                "WHERE EMPSERV.USERID = :USERID AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                "AND EMPLOYEE.EMP_NO = IRDX8A.EMPCODE AND EMPLOYEE.EMP_NO = IR8AR.EMPCODE "
                "AND EMPLOYEE.EMP_NO >= :EMPNO1 AND EMPLOYEE.EMP_NO <= :EMPNO2 "
                "AND IRDX8A.YEAR = :YEAR AND IR8AR.USERID = :USERID") +
            AndText(conditions) + QStringLiteral(" ORDER BY ") + FormSortText(options.SortIndex) +
            QStringLiteral(", EMPLOYEE.EMP_NO, IR8AR.TYPE, IRDX8A.REC_ID");
        // Each joined row becomes one record and so one printed page. IRDX8A is also joined here,
        // so an employee with several records gets a page per record for each of his IR8AR rows.
        for (const Row& r : StreamRows(c, sql, params)) {
            const QString emp = r.Text("EMP_NO");
            // A row is skipped when both its value-in-kind and the employee's first residence
            // value are zero. An employee absent from firstResidence counts as zero.
            if (r.Amount("VALUEINKIND") == Money() && firstResidence.value(emp) == Money())
                continue;
            Appendix8aRecord rec;
            rec.EmpNo = emp;
            // The IRDX8A record is found again by the joined row's REC_ID.
            rec.Boxes = BoxesOf(r, records.value(emp + QChar(0x1f) + r.Text("REC_ID")), daysInYear,
                                keepCents, employer);
            // The employer boxes are the same on every record. insert replaces any record box that
            // has the same name.
            for (auto it = employerBoxes.begin(); it != employerBoxes.end(); ++it)
                rec.Boxes.insert(it.key(), it.value());
            data.Records.push_back(std::move(rec));
        }
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return std::nullopt;
    }
    return data;
}

namespace {
using Rec = Appendix8aRecord;
using Ctx = BandContext<Rec>;
}  // namespace

namespace {
// Builds the single detail band of the form. y tracks the next row's top, and every field reads
// its text from the record's Boxes by name; a name that is absent prints as empty.
ReportLayout<Rec> Appendix8aLayout(const Appendix8aData& data) {
    ReportLayout<Rec> layout;
    layout.Title = QStringLiteral("APPENDIX 8A");
    layout.Setup.Paper = PaperKind::A4;
    // Each record fills one page, and no page is printed when there are no records.
    layout.PagePerRecord = true;
    layout.PageWhenEmpty = false;
    const double width = layout.Setup.PrintableMm().width();
    const ReportFont small{FontFamily::Sans, 6.5};
    const ReportFont normal{FontFamily::Sans, 7.5};
    const ReportFont value{FontFamily::Sans, 8};
    const ReportFont bold{FontFamily::Sans, 8, true};
    const ReportFont big{FontFamily::Sans, 12, true};
    Band<Rec>& d = layout.Detail;
    // Adds a field that shows the box text of the given name in the value font. It returns the
    // element so callers can set alignment.
    auto box = [&d, &value](const QString& name, const QRectF& rect) -> Element<Rec>& {
        return d.Field(
            name, rect, [name](const Ctx& c) { return c.Record->Boxes.value(name); }, value);
    };

    double y = 0;
    d.Label(QRectF(0, y, 30, 6), QStringLiteral("Year of Assessment"), small);
    d.Box(QRectF(25, y, 18, 6));
    // The label is drawn over the box just drawn at the same rectangle, and it is named so it can
    // be addressed later.
    d.Label(QRectF(25, y, 18, 6), data.AssessmentYearText, big).Centre().Name =
        QStringLiteral("AssessmentYear");
    d.Label(QRectF(60, y, 70, 7), QStringLiteral("APPENDIX 8A"), big).Centre();
    y += 8;
    d.Label(QRectF(0, y, width, 5),
            QStringLiteral("Value of Benefits-in-Kind for the Year Ended 31 Dec ") +
                data.IncomeYearText,
            bold)
        .Centre()
        .Name = QStringLiteral("Title");
    y += 5;
    d.Label(QRectF(0, y, width, 4),
            QStringLiteral("(Fill in this form if applicable and give it to your employee by 1 "
                           "Mar ") +
                data.AssessmentYearText +
                QStringLiteral(" for his submission together with his Income Tax Return)"),
            small)
        .Centre()
        .Name = QStringLiteral("FilingLine");
    y += 6;
    d.Label(QRectF(0, y, 60, 5), QStringLiteral("Full Name of Employee as per FIN/NRIC"), small);
    box(QStringLiteral("EmpName"), QRectF(60, y, 80, 5));
    d.Label(QRectF(142, y, 18, 5), QStringLiteral("Tax Ref No : "), small);
    box(QStringLiteral("TaxRef"), QRectF(160, y, 30, 5));
    y += 7;

    // A line with a caption and its amount at the right.
    const double amountX = 160, amountW = 30;
    // Draws a left caption and a boxed, right-aligned amount at the right edge, then moves y down
    // one 4.5 row. Every line call therefore depends on y being current.
    auto line = [&](const QString& caption, const char* name, ReportFont font) {
        d.Label(QRectF(0, y, amountX - 2, 4.5), caption, font).NoClip();
        d.Box(QRectF(amountX, y, amountW, 4.5));
        // The field is one unit narrower than its box, so right-aligned text does not touch the
        // box's right edge.
        box(QString::fromLatin1(name), QRectF(amountX, y, amountW - 1, 4.5)).Right();
        y += 4.5;
    };

    d.Label(QRectF(0, y, width, 5), QStringLiteral("1. Place of Residence provided by Employer"),
            bold);
    y += 5;
    d.Label(QRectF(0, y, 20, 4.5), QStringLiteral("Address"), small);
    box(QStringLiteral("Address1"), QRectF(20, y, 170, 4.5));
    y += 4.5;
    box(QStringLiteral("Address2"), QRectF(20, y, 170, 4.5));
    y += 4.5;
    box(QStringLiteral("Address3"), QRectF(20, y, 170, 4.5));
    y += 5;
    d.Label(QRectF(0, y, 30, 4.5), QStringLiteral("Period of occupation:"), small);
    d.Label(QRectF(30, y, 8, 4.5), QStringLiteral("From"), small);
    box(QStringLiteral("OccupationFrom"), QRectF(38, y, 22, 4.5));
    d.Label(QRectF(62, y, 6, 4.5), QStringLiteral("To"), small);
    box(QStringLiteral("OccupationTo"), QRectF(68, y, 22, 4.5));
    d.Label(QRectF(95, y, 18, 4.5), QStringLiteral("No. of days"), small);
    box(QStringLiteral("Days"), QRectF(113, y, 15, 4.5));
    y += 4.5;
    d.Label(QRectF(0, y, 100, 4.5),
            QStringLiteral("Number of employee(s) sharing the premises (exclude family members)"),
            small)
        .NoClip();
    box(QStringLiteral("Sharers"), QRectF(113, y, 20, 4.5));
    y += 5.5;
    line(QStringLiteral("2a) Annual Value (AV) of Premises for the period provided"),
         "PremisesValue", normal);
    // The two furniture amounts sit in a column left of the amount boxes. They are shown only as
    // detail, while 2d carries the value that counts.
    d.Label(QRectF(0, y, 120, 4.5),
            QStringLiteral("2b) Value of Furniture & Fittings:  Partially furnished - 40% of AV"),
            normal);
    box(QStringLiteral("FurniturePartly"), QRectF(122, y, 30, 4.5)).Right();
    y += 4.5;
    d.Label(QRectF(0, y, 120, 4.5),
            QStringLiteral("                                      Fully furnished - 50% of AV"),
            normal);
    box(QStringLiteral("FurnitureFully"), QRectF(122, y, 30, 4.5)).Right();
    y += 4.5;
    line(QStringLiteral("2c) Rent paid by employer (including rental of Furniture & Fittings)"),
         "RentToLandlord", normal);
    line(QStringLiteral("2d) Taxable Value of Place of Residence (2a+2b or 2c)"),
         "ResidenceTaxable", normal);
    line(QStringLiteral("2e) Less: Rent paid by employee for Place of Residence"), "RentByEmployee",
         normal);
    line(QStringLiteral("2f) Total Taxable Value of Place of Residence (2d-2e)"), "ResidenceTotal",
         bold);
    line(QStringLiteral("2g) Utilities/Telephone/Pager/Suitcase/Golf Bag & Accessories/Camera"),
         "Utilities", normal);
    line(QStringLiteral("2h) Driver"), "Driver", normal);
    line(QStringLiteral("2i) Servant/Gardener/Upkeep of Compound"), "Servant", normal);
    line(QStringLiteral("2j) Taxable value of utilities and housekeeping costs (2g+2h+2i)"),
         "UtilitiesTotal", bold);
    y += 2;
    d.Label(QRectF(0, y, width, 5), QStringLiteral("3. Hotel Accommodation Provided"), bold);
    y += 5;
    line(QStringLiteral("3a) Actual Hotel accommodation/Serviced Apartment within hotel "
                        "building"),
         "Hotel", normal);
    line(QStringLiteral("3b) Less: Amount paid by the employee"), "HotelPaid", normal);
    line(QStringLiteral("3c) Taxable Value of Hotel Accommodation (3a-3b)"), "HotelTaxable", bold);
    y += 2;
    d.Label(QRectF(0, y, width, 5), QStringLiteral("4. Others"), bold);
    y += 5;
    d.Label(QRectF(0, y, 40, 4.5), QStringLiteral("4a) Home leave passages: Self:"), normal)
        .NoClip();
    box(QStringLiteral("PassageSelf"), QRectF(40, y, 15, 4.5)).Right();
    d.Label(QRectF(58, y, 12, 4.5), QStringLiteral("Spouse:"), normal);
    box(QStringLiteral("PassageSpouse"), QRectF(70, y, 15, 4.5)).Right();
    d.Label(QRectF(88, y, 18, 4.5), QStringLiteral("Children : "), normal);
    box(QStringLiteral("PassageChildren"), QRectF(106, y, 15, 4.5)).Right();
    d.Box(QRectF(amountX, y, amountW, 4.5));
    // Home leave has the passage boxes on its own row, so its amount box is drawn directly instead
    // of through line.
    box(QStringLiteral("HomeLeave"), QRectF(amountX, y, amountW - 1, 4.5)).Right();
    y += 4.5;
    d.Label(QRectF(0, y, 110, 4.5),
            QStringLiteral("     Pioneer/export/pioneer service/OHQ Status was awarded or "
                           "granted extension prior to 1 Jan 2004"),
            small)
        .NoClip();
    // Small square boxes drawn under the X marks that BoxesOf fills from QHQ_STATUS.
    d.Box(QRectF(125, y + 0.5, 3.5, 3.5));
    box(QStringLiteral("StatusYes"), QRectF(125, y + 0.5, 3.5, 3.5)).Centre();
    d.Label(QRectF(129, y, 8, 4.5), QStringLiteral("YES"), small);
    d.Box(QRectF(140, y + 0.5, 3.5, 3.5));
    box(QStringLiteral("StatusNo"), QRectF(140, y + 0.5, 3.5, 3.5)).Centre();
    d.Label(QRectF(144, y, 8, 4.5), QStringLiteral("No"), small);
    y += 4.5;
    const QString items[] = {
        QStringLiteral("4b) Interest payment made by the employer for the benefit of the "
                       "employee"),
        QStringLiteral("4c) Insurance premiums paid by the employer"),
        QStringLiteral("4d) Free or subsidised holidays including air passage, etc."),
        QStringLiteral("4e) Educational expenses including tuition fees"),
        QStringLiteral("4f) Non-monetary awards for long service"),
        QStringLiteral("4g) Entrance/transfer fees and annual subscription to social or "
                       "recreational clubs"),
        QStringLiteral("4h) Gains from assets, e.g. vehicles, property, etc. sold to employees at "
                       "a price lower than open market value"),
        QStringLiteral("4i) Full cost of motor vehicles given to employee"),
        QStringLiteral("4j) Car benefits"),
        QStringLiteral("4k) Other non-monetary benefits which do not fall within the above "
                       "items"),
    };
    // The loop bound 10 matches both items and kBenefitItems, pairing each caption with its column
    // in order.
    for (int i = 0; i < 10; ++i) line(items[i], kBenefitItems[i], normal);
    // The remark is placed on the row of item 4k, because line has already moved y past that row.
    box(QStringLiteral("BenefitRemark"), QRectF(60, y - 4.5, 95, 4.5));
    y += 1;
    line(QStringLiteral("5. TOTAL VALUE OF BENEFITS-IN-KIND (ITEMS 2 TO 4) TO BE REFLECTED IN "
                        "ITEM d9 OF FORM IR8A"),
         "BenefitTotal", bold);
    y += 4;
    d.Label(QRectF(0, y, 40, 4.5), QStringLiteral("Name of Employer : "), small);
    box(QStringLiteral("EmployerName"), QRectF(40, y, 150, 4.5));
    y += 4.5;
    d.Label(QRectF(0, y, 40, 4.5), QStringLiteral("Address of Employer : "), small);
    box(QStringLiteral("EmployerAddress1"), QRectF(40, y, 150, 4.5));
    y += 4.5;
    box(QStringLiteral("EmployerAddress2"), QRectF(40, y, 150, 4.5));
    y += 4.5;
    box(QStringLiteral("EmployerAddress3"), QRectF(40, y, 150, 4.5));
    y += 7;
    d.Label(QRectF(0, y, 70, 4.5),
            QStringLiteral("Name of authorised person making the "
                           "declaration"),
            small)
        .NoClip();
    box(QStringLiteral("AuthorisedPerson"), QRectF(70, y, 60, 4.5));
    d.Line(QPointF(70, y + 4.5), QPointF(130, y + 4.5), 0.1);
    y += 6;
    d.Label(QRectF(0, y, 70, 4.5), QStringLiteral("Designation"), small);
    box(QStringLiteral("Designation"), QRectF(70, y, 60, 4.5));
    d.Line(QPointF(70, y + 4.5), QPointF(130, y + 4.5), 0.1);
    d.Label(QRectF(135, y, 15, 4.5), QStringLiteral("Tel No."), small);
    box(QStringLiteral("TelNo"), QRectF(150, y, 40, 4.5));
    y += 6;
    d.Label(QRectF(0, y, 70, 4.5), QStringLiteral("Signature"), small);
    d.Line(QPointF(70, y + 4.5), QPointF(130, y + 4.5), 0.1);
    y += 8;
    d.Label(QRectF(0, y, 40, 4),
            QStringLiteral("IR8A(A/1/") + data.AssessmentYearText + QStringLiteral(")"), small)
        .Name = QStringLiteral("FormNumber");
    y += 4;
    // The band height equals the laid-out content, so one detail band covers everything down to
    // the form number.
    d.Height = y;
    return layout;
}
}  // namespace

// Builds the document for data that has already been loaded, with one page per record.
Document BuildAppendix8aDocument(const Appendix8aData& data) {
    return BuildDocument(Appendix8aLayout(data), data.Records);
}

// Returns false only when loading failed. An empty selection shows a message and still counts as
// done.
bool PrintAppendix8AForms(ReportServices& services, const PrintOptions& options) {
    const auto data = LoadAppendix8aData(services.Data, services.Session, options,
                                         options.NoTruncate.Checked, services.Prompt);
    if (!data) return false;
    if (data->Records.empty()) {
        services.Prompt.Information(
            QStringLiteral("There is no Appendix 8A form to print for this selection."));
        return true;
    }
    SendPagedReport(services.Output, Paged(Appendix8aLayout(*data), data->Records),
                    options.ActionLetter);
    return true;
}

// Renders one employee's form to a PDF. From the dialog only the postal code option and the cents
// option are taken; all other print options keep their defaults.
bool RenderAppendix8ADocument(Connection& c, const SessionContext& session, const QString& empNo,
                              const PrintOptions& dialog, const QString& pdfPath, QString* error) {
    // error must not be null, and it stays empty when no record exists.
    error->clear();
    PrintOptions o;
    o.PrintMode = modes::EAppendix8a;
    o.EmployeeFrom = o.EmployeeTo = empNo;
    o.PostalCode = dialog.PostalCode;
    // Messages are recorded instead of shown, so a load failure can be reported in error together
    // with the file name.
    RecordingPrompter quiet;
    const auto data = LoadAppendix8aData(c, session, o, dialog.NoTruncate.Checked, quiet);
    if (!data) {
        *error = quiet.Texts().join(QLatin1Char(' ')) + QStringLiteral(" Filename : ") + pdfPath;
        return false;
    }
    // No record means no file. The function returns false while error stays empty.
    if (data->Records.empty()) return false;
    QString why;
    if (WritePdf(BuildAppendix8aDocument(*data), pdfPath, &why)) return true;
    *error = why + QStringLiteral(" Filename : ") + pdfPath;
    return false;
}

}  // namespace ye::reports
