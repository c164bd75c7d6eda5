/*
 * Reads the share-plan rows of table APPD8B for the session's user and income year and lays them
 * out as Appendix 8B forms (headed Appendix 8E when asked), on landscape A4. Rows are grouped by
 * GRPID (each value on a new page), then by employee, then by plan TYPE, with a section heading,
 * detail lines and section totals, and an employee footing with Section E and the declaration.
 * Company and signer details come from PAYPARA1, Paypara2 and IR8APARA. PrintAppendix8BForms first
 * checks for duplicate sub-records; when it finds any, it shows an error listing built through
 * ERRORLOG instead of the forms. RenderAppendix8BDocument writes one employee's forms to a PDF.
 */
#include "reports/appendix8b_report.h"

#include "data/dialect.h"
#include "reports/list_report.h"
#include "reports/report_format.h"
#include "reports/report_layout.h"
#include "reports/report_painter.h"

#include <QSet>

namespace ye::reports {

namespace {

using Rec = Appendix8bRecord;
using Ctx = BandContext<Rec>;
using B8Band = Band<Rec>;

// Base query shared by both loaders: it keeps only the current user's employees through EMPSERV
// and the session year, and leaves out TYPE 'REM'. Callers append more " AND ..." text and an
// ORDER BY, so anything they add must begin with a space.
const char* const kSelect =
    "SELECT APPD8B.EMP_NO, APPD8B.GRPID, APPD8B.TYPE, APPD8B.INC_NO, APPD8B.RCB_NO, "
    "APPD8B.COMPY_NAME, APPD8B.DATE_SOG, APPD8B.DATE_ESO, APPD8B.PRICE_SO, APPD8B.MKT_VAL_SOG, "
    "APPD8B.MKT_VAL_ESO, APPD8B.NUM_SHARE_ACQ, APPD8B.EESOP, APPD8B.CSOP, APPD8B.ERIS, "
    "APPD8B.GROSS_NQTE, APPD8B.GROSS_SOG, APPD8B.SHARE_TYPE, EMPLOYEE.INCOME_TAX_AC_NO, "
    "EMPLOYEE.NEW_IC, EMPLOYEE.EMP_NAME "
    "FROM APPD8B, EMPLOYEE, EMPSERV "
    "WHERE APPD8B.EMP_NO = EMPLOYEE.EMP_NO AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
    "AND EMPSERV.USERID = :USERID AND APPD8B.YEAR = :YEAR AND APPD8B.TYPE <> 'REM'";

// Maps each streamed row onto a record, one column per field. ERIS is read as a floating value and
// converted with Money::FromDouble, while the other gain columns go through Amount.
std::vector<Rec> ReadRecords(Connection& c, const QString& sql, const QVariantMap& params) {
    std::vector<Rec> out;
    for (const Row& r : StreamRows(c, sql, params)) {
        Rec x;
        x.EmpNo = r.Text("EMP_NO");
        x.EmpName = r.Text("EMP_NAME");
        x.NewIc = r.Text("NEW_IC");
        x.TaxRefNo = r.Text("INCOME_TAX_AC_NO");
        // GRPID becomes the page group key in BuildAppendix8bDocument, so every distinct value
        // starts a page.
        x.GroupId = static_cast<int>(r.Int("GRPID"));
        x.Type = r.Text("TYPE");
        x.RcbNo = r.Text("RCB_NO");
        x.CompanyName = r.Text("COMPY_NAME");
        x.ShareType = r.Text("SHARE_TYPE");
        x.GrantDate = r.Date("DATE_SOG");
        x.ExerciseDate = r.Date("DATE_ESO");
        x.Price = r.Float("PRICE_SO");
        x.MarketValueGrant = r.Float("MKT_VAL_SOG");
        x.MarketValueExercise = r.Float("MKT_VAL_ESO");
        x.Shares = r.Float("NUM_SHARE_ACQ");
        x.Eesop = r.Amount("EESOP");
        x.Csop = r.Amount("CSOP");
        x.Eris = Money::FromDouble(r.Float("ERIS"));
        x.GrossNqte = r.Amount("GROSS_NQTE");
        x.GrossSog = r.Amount("GROSS_SOG");
        out.push_back(std::move(x));
    }
    return out;
}

// Header and declaration values for the form. PAYPARA1 for the income year gives the registration
// number, company name and telephone, and IR8APARA gives the signer, designation and ERIS date.
Appendix8bSettings ReadSettings(Connection& c, const SessionContext& session) {
    Appendix8bSettings s;
    s.IncomeYear = session.IncomeYear;
    s.IncomeYearText = session.IncomeYearText;
    s.AssessmentYearText = session.AssessmentYearText;
    s.PrintDate = session.PrintDate;
    const QVariantMap year{{QStringLiteral("YEAR"), session.IncomeYearText}};
    const Row para = SelectOne(
        c, QStringLiteral("SELECT CO_REG, COMPANY, CTEL_NO FROM PAYPARA1 WHERE YEAR = :YEAR"),
        year);
    s.CoReg = para.Text("CO_REG");
    s.Company = para.Text("COMPANY");
    s.TelNo = para.Text("CTEL_NO");
    // Only when company selection is on and a company code is set: a found Paypara2 row replaces
    // the registration number and name. The telephone always stays the PAYPARA1 value, and a
    // missing Paypara2 row keeps both PAYPARA1 values.
    if (session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty()) {
        const Row company =
            SelectOne(c, QStringLiteral("SELECT CO_REG, COMPANY FROM Paypara2 WHERE CODE = :CODE"),
                      {{QStringLiteral("CODE"), session.PayrollCompanyFilter}});
        if (!company.IsEmpty()) {
            s.CoReg = company.Text("CO_REG");
            s.Company = company.Text("COMPANY");
        }
    }
    const Row ir8apara = SelectOne(c,
                                   QStringLiteral("SELECT AUTHORISED_PERSON, DESIGNATION, "
                                                  "ERIS_DATE FROM IR8APARA WHERE YEAR = :YEAR"),
                                   year);
    s.AuthorisedPerson = ir8apara.Text("AUTHORISED_PERSON");
    s.Designation = ir8apara.Text("DESIGNATION");
    s.ErisDate = ir8apara.Date("ERIS_DATE");
    return s;
}

// Starts from the clause's own bound values, then adds USERID and YEAR for kSelect.
// QVariantMap::insert overwrites, so a clause value under either name is replaced.
QVariantMap BaseParams(const SessionContext& session, const SqlClause& conditions) {
    QVariantMap params = conditions.Params;
    params.insert(QStringLiteral("USERID"), session.UserId);
    params.insert(QStringLiteral("YEAR"), session.IncomeYearText);
    return params;
}

// Which ERIS column a section shows: 0 none (section A), 1 (i) B, 2 (j) C, 3 (k) D.
int ErisColumnOf(const QString& type) {
    // Matching is exact and case-sensitive. A_ESOP and any unknown TYPE fall to 0, so they are
    // printed as section A.
    if (type == QLatin1String("B_EESOP")) return 1;
    if (type == QLatin1String("C_CSOP")) return 2;
    if (type == QLatin1String("D_ERIS")) return 3;
    return 0;
}

// Title printed in the section heading band, picked through ErisColumnOf, so every TYPE that is
// not one of the three ERIS codes gets the section A title.
QString SectionTitle(const QString& type) {
    switch (ErisColumnOf(type)) {
    case 1:
        return QStringLiteral("SECTION B: EQUITY REMUNERATION INCENTIVE SCHEME (ERIS) SMEs");
    case 2:
        return QStringLiteral(
            "SECTION C: EQUITY REMUNERATION INCENTIVE SCHEME (ERIS) ALL CORPORATION");
    case 3:
        return QStringLiteral("SECTION D: EQUITY REMUNERATION INCENTIVE SCHEME (ERIS) START-UPs");
    default:
        return QStringLiteral("SECTION A: EMPLOYEE EQUITY-BASED REMUNERATION (EEBR) SCHEME");
    }
}

QString SectionCaption(const QString& type) {
    switch (ErisColumnOf(type)) {
    case 1:
        return QStringLiteral("(II)  TOTAL OF GROSS ESOP/ESOW IN SECTION B ");
    case 2:
        return QStringLiteral("(III) TOTAL OF GROSS ESOP/ESOW GAINS IN SECTION C ");
    case 3:
        return QStringLiteral("(IV) TOTAL OF GROSS ESOP/ESOW GAINS IN SECTION D ");
    default:
        return QStringLiteral("(I)   TOTAL OF GROSS ESOP/ESOW GAINS IN SECTION A ");
    }
}

// Message tail for one duplicated group. For TYPE C_CSOP it reads " Section C (ERIS) - Duplicate
// sub-record exists...". The leading space separates it from the employee number placed before it
// in Appendix8bDuplicates.
QString DuplicateText(const QString& type) {
    const char* section = "A (EEBR)";
    switch (ErisColumnOf(type)) {
    case 1:
        section = "B (ERIS)";
        break;
    case 2:
        section = "C (ERIS)";
        break;
    case 3:
        section = "D (ERIS)";
        break;
    default:
        break;
    }
    return QStringLiteral(" Section %1 - Duplicate sub-record exists. Please combine the same "
                          "transaction in one record.")
        .arg(QString::fromLatin1(section));
}

// Per-share prices and market values with four decimals, e.g. 1234.5 gives "1,234.5000".
QString Price(double v) {
    return FormatNumber(v, QStringLiteral("#,##0.0000"));
}

// Column positions (mm from the printable area's left edge), (a) to (m).
struct Column {
    // Printed in the letter row under each column heading.
    const char* Letter;
    double X, W;
};
// The columns are contiguous, since each X is the previous X plus W. The last one ends at 258 + 23
// = 281, which is kWidth.
constexpr Column kCols[] = {
    {"(a)", 0, 22},   {"(b)", 22, 28},  {"(c1)", 50, 14}, {"(c2)", 64, 17}, {"(d)", 81, 20},
    {"(e)", 101, 19}, {"(f)", 120, 19}, {"(g)", 139, 19}, {"(h)", 158, 17}, {"(i)", 175, 20},
    {"(j)", 195, 20}, {"(k)", 215, 20}, {"(l)", 235, 23}, {"(m)", 258, 23},
};
constexpr double kWidth = 281;
enum ColIndex { A, Bc, C1, C2, D, E, F, G, H, I, J, K, L, M };

// Rectangle of one column at a given band offset and height.
QRectF Cell(int col, double y, double h) {
    return QRectF(kCols[col].X, y, kCols[col].W, h);
}

}  // namespace

// Range run: employees from EmployeeFrom to EmployeeTo inclusive, compared as text, plus the user
// query and selection clauses. Both sort orders keep each employee's rows together and, within an
// employee, order them by GRPID, TYPE and INC_NO. Sorting by name still breaks ties on EMP_NO, so
// two employees with the same name do not mix.
Appendix8bData LoadAppendix8bData(Connection& c, const SessionContext& session,
                                  const Appendix8bOptions& options) {
    Appendix8bData data;
    data.Settings = ReadSettings(c, session);
    // The heading and revised-copy flags come only from the dialog options. The single-employee
    // loader below does not set them.
    data.Settings.Form8eHeading = options.Form8eHeading;
    data.Settings.RevisedCopy = options.RevisedCopy;
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = BaseParams(session, conditions);
    params.insert(QStringLiteral("EMPNO1"), options.EmployeeFrom);
    params.insert(QStringLiteral("EMPNO2"), options.EmployeeTo);
    const QString sql =
        QString::fromLatin1(kSelect) +
        QStringLiteral(" AND EMPLOYEE.EMP_NO >= :EMPNO1 AND EMPLOYEE.EMP_NO <= :EMPNO2") +
        AndText(conditions) +
        (options.OrderByName
             ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, APPD8B.EMP_NO, APPD8B.GRPID, "
                              "APPD8B.TYPE, APPD8B.INC_NO")
             : QStringLiteral(" ORDER BY APPD8B.EMP_NO, APPD8B.GRPID, APPD8B.TYPE, APPD8B.INC_NO"));
    data.Records = ReadRecords(c, sql, params);
    return data;
}

// One employee with the same user and selection restrictions. No range or name sort is needed, so
// it orders by GRPID, TYPE and INC_NO only.
Appendix8bData LoadAppendix8bEmployee(Connection& c, const SessionContext& session,
                                      const QString& empNo) {
    Appendix8bData data;
    data.Settings = ReadSettings(c, session);
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = BaseParams(session, conditions);
    params.insert(QStringLiteral("EMPNO"), empNo);
    data.Records =
        ReadRecords(c,
                    QString::fromLatin1(kSelect) + QStringLiteral(" AND EMPLOYEE.EMP_NO = :EMPNO") +
                        AndText(conditions) +
                        QStringLiteral(" ORDER BY APPD8B.GRPID, APPD8B.TYPE, APPD8B.INC_NO"),
                    params);
    return data;
}

// Duplicate check over every APPD8B row of the year, not only the user's. Rows of the four plan
// types, with nonzero shares and GRPID 1 to 9999, that agree on all grouped columns count as one
// transaction. GRPID and INC_NO are not grouped, so rows differing only there are duplicates. Only
// employees present in the report produce messages, e.g. two identical A_ESOP rows for E1 give
// "Employee No E1 Section A (EEBR) - ...".
QStringList Appendix8bDuplicates(Connection& c, const SessionContext& session,
                                 const Appendix8bData& report) {
    QSet<QString> inReport;
    for (const Rec& r : report.Records) inReport.insert(r.EmpNo);
    const QString columns = QStringLiteral(
        "EMP_NO, SHARE_TYPE, COMPY_NAME, TYPE, RCB_NO, PRICE_SO, MKT_VAL_ESO, MKT_VAL_SOG, "
        "DATE_ESO, DATE_SOG, NUM_SHARE_ACQ");
    const QString sql =
        QStringLiteral("SELECT %1, COUNT(*) AS NOOFREC FROM APPD8B WHERE YEAR = :YEAR "
                       "AND NUM_SHARE_ACQ <> 0 AND GRPID >= 1 AND GRPID <= 9999 "
                       "AND TYPE IN ('A_ESOP', 'B_EESOP', 'C_CSOP', 'D_ERIS') "
                       "GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY EMP_NO, TYPE")
            .arg(columns);
    QStringList messages;
    for (const Row& r : SelectRows(c, sql, {{QStringLiteral("YEAR"), session.IncomeYearText}}))
        if (inReport.contains(r.Text("EMP_NO")))
            messages << QStringLiteral("Employee No ") + r.Text("EMP_NO") +
                            DuplicateText(r.Text("TYPE"));
    return messages;
}

// Builds the whole form layout and hands it with the records to BuildDocument. Positions are in
// millimetres from the printable area, and the bands are laid out from their own tops.
Document BuildAppendix8bDocument(const Appendix8bData& data) {
    const Appendix8bSettings& s = data.Settings;
    ReportLayout<Rec> layout;
    layout.Title = QStringLiteral("Appendix 8B");
    layout.Setup.Paper = PaperKind::A4;
    layout.Setup.Landscape = true;
    layout.Setup.MarginLeft = layout.Setup.MarginRight = 8;
    layout.Setup.MarginTop = layout.Setup.MarginBottom = 8;
    // With no records the document has no page, which PrintAppendix8BForms sends on as an empty
    // preview.
    layout.PageWhenEmpty = false;

    const ReportFont tiny{FontFamily::Sans, 5};
    const ReportFont small{FontFamily::Sans, 6};
    const ReportFont normal{FontFamily::Sans, 7};
    const ReportFont bold{FontFamily::Sans, 7, true};
    const ReportFont heading{FontFamily::Sans, 11, true};

    // Page heading.
    B8Band& ph = layout.PageHeader;
    // The year of assessment is the income year plus one, e.g. income year 2023 prints "2024".
    ph.Label(QRectF(0, 0, 30, 6), QString::number(s.IncomeYear + 1), heading).Name =
        QStringLiteral("YearOfAssessment");
    ph.Label(QRectF(90, 0, 100, 6),
             s.Form8eHeading ? QStringLiteral("Appendix 8E") : QStringLiteral("Appendix 8B"),
             heading)
        .Centre()
        .Name = QStringLiteral("FormName");
    if (s.RevisedCopy)
        ph.Label(QRectF(221, 0, 60, 6), QStringLiteral("REVISED COPY"), heading).Right().Name =
            QStringLiteral("RevisedCopy");
    ph.Label(QRectF(0, 7, kWidth, 5),
             QStringLiteral("DETAILS OF GAIN AND PROFITS FROM STOCK OPTIONS(ESOP)/OTHER FORMSOF "
                            "EMPLOYEE SHARE OWNERSHIP(ESOW) PLANS FOR THE YEAR ENDED") +
                 QStringLiteral(" 31 DEC ") + s.IncomeYearText,
             bold)
        .Centre()
        .Name = QStringLiteral("Title");
    // The + chain binds tighter than ?:, so only the Appendix 8B instruction gets the assessment
    // year and the closing sentence. The Appendix 8E notice is printed as written.
    ph.Label(QRectF(0, 12.5, kWidth, 4),
             s.Form8eHeading
                 ? QStringLiteral(
                       "The Information printed on this statement is NOT REQUIRED to be reported "
                       "in your tax form.It will be automatically included in your Income Tax "
                       "notice of Assesment. This statement is for your retention.")
                 : QStringLiteral("Fill in this form and give it to your employee / submit to "
                                  "IRAS ( if required) - see paragraph 2 of the explanatory "
                                  "notes) by 1 Mar ") +
                       s.AssessmentYearText +
                       QStringLiteral(". Please read the explanatory notes when completing this "
                                      "form."),
             small)
        .Centre()
        .Name = QStringLiteral("Instruction");
    ph.Height = 18;

    // Groups: page (GRPID), employee, section.
    GroupLevel<Rec> page;
    // Outermost level. NewPage makes each GRPID value start a fresh page.
    page.Key = [](const Rec& r) { return QString::number(r.GroupId); };
    page.NewPage = true;
    GroupLevel<Rec> employee;
    employee.Key = [](const Rec& r) { return r.EmpNo; };
    GroupLevel<Rec> section;
    section.Key = [](const Rec& r) { return r.Type; };

    // Employee heading: particulars and the column headings (a) to (m).
    B8Band& eh = employee.Header;
    eh.Label(QRectF(0, 0, 32, 5), QStringLiteral("Tax Ref.(NRIC/FIN) :"), bold);
    eh.Field(
        QStringLiteral("TaxRef"), QRectF(32, 0, 60, 5),
        [](const Ctx& c) {
            // Shows the NRIC when one is recorded, otherwise the income tax account number.
            return c.Record->NewIc.isEmpty() ? c.Record->TaxRefNo : c.Record->NewIc;
        },
        normal);
    eh.Label(QRectF(100, 0, 60, 5), QStringLiteral("Full Name of employee as per NRIC/FIN:"), bold);
    eh.Field(
        QStringLiteral("EmpName"), QRectF(160, 0, 121, 5),
        [](const Ctx& c) { return c.Record->EmpName; }, normal);
    // Heading geometry: the top-tier caption spans (i) to (l), 175 to 258 mm, and the second tier
    // spans (i) to (k), 175 to 235 mm. Column headings fill the rest down to top + headH = 32,
    // with a 3.5 mm letter row below.
    const double top = 6, groupH = 4, headH = 26, letterH = 3.5;
    eh.Box(QRectF(kCols[I].X, top, kCols[L].X + kCols[L].W - kCols[I].X, groupH));
    eh.Label(QRectF(kCols[I].X, top, kCols[L].X + kCols[L].W - kCols[I].X, groupH),
             QStringLiteral("Gains from ESOP / ESOW Plans"), small)
        .Centre();
    eh.Box(QRectF(kCols[I].X, top + groupH, kCols[L].X - kCols[I].X, groupH));
    eh.Label(QRectF(kCols[I].X, top + groupH, kCols[L].X - kCols[I].X, groupH),
             QStringLiteral("Gross Amount Qualifing for IncomeTax Exemption under:-    "), tiny)
        .Centre();
    // One heading per ColIndex value, 14 in kCols order; adding a column means adding an entry
    // here and in kCols.
    const QString headings[] = {
        QStringLiteral("Company Registration Number / UEN"),
        QStringLiteral("Name of Company  "),
        QStringLiteral("Indicate Type of Plan Granted\n1) ESOP        or\n2) ESOW"),
        QStringLiteral("Date of grant"),
        QStringLiteral("Date of Exercise of\nESOP or date of\nvesting of ESOW\nPlan (if "
                       "applicable)\nIf moratorium (i.e.\nSelling Restriction) \nis imposed, "
                       "state\nthe date the\nmoratorium is lifted\nfor the ESOP/ESOW \nPlans."),
        QStringLiteral("Exercise Price of ESOP/ or Price Paid / payable per share under ESOW "
                       "Plans($)"),
        QStringLiteral("Open Market Value per share as at the date of Grant of ESOP/ ESOW "
                       "Plan($)"),
        QStringLiteral("Open Market Value Per share as at the date reflected at column (d) of "
                       "this form ($)"),
        QStringLiteral("Number of Shares Acquired"),
        QStringLiteral("*ERIS (SME)"),
        QStringLiteral("**ERIS (All Corporations)"),
        QStringLiteral("***ERIS (Start-ups)"),
        QStringLiteral("*****Gross Amount Not Qualifying for   Tax Exemption ($)"),
        QStringLiteral("Gross Amount of gains from ESOP/ESOW Plan ($)"),
    };
    // Each column box starts below the tiers that cover it and ends at the same line. Column (a)
    // spans y 6 to 32, (l) 10 to 32 under one tier, and (j) 14 to 32 under both. The band height
    // is 35.5.
    for (int col = A; col <= M; ++col) {
        const bool underGroup = col >= I && col <= L;
        const bool underExempt = col >= I && col <= K;
        const double y = top + (underExempt ? 2 * groupH : underGroup ? groupH : 0);
        const double h = top + headH - y;
        eh.Box(Cell(col, y, h));
        eh.Label(Cell(col, y, h).adjusted(0.5, 0.3, -0.5, 0), headings[col], tiny).Wrap().Centre();
        eh.Box(Cell(col, top + headH, letterH));
        eh.Label(Cell(col, top + headH, letterH), QString::fromLatin1(kCols[col].Letter), tiny)
            .Centre();
    }
    eh.Height = top + headH + letterH;

    // Section heading: title in (a), the formulas in the value columns, the covered columns.
    const double sectionH = 5;
    B8Band& sh = section.Header;
    // The title spans columns (a) to (h), 175 mm, and NoClip lets long titles run past their box.
    sh.Field(
          QStringLiteral("SectionTitle"), QRectF(0, 0, kCols[I].X, sectionH),
          [](const Ctx& c) { return SectionTitle(c.Record->Type); }, bold)
        .NoClip();
    // True for an ERIS column that does not belong to the record's section. col - I + 1 maps I, J,
    // K to 1, 2, 3, the values of ErisColumnOf. In a B_EESOP section (j) and (k) are shaded, and
    // in section A all three are.
    auto shaded = [](int col) {
        return [col](const Ctx& c) { return ErisColumnOf(c.Record->Type) != col - I + 1; };
    };
    for (int col = I; col <= K; ++col) {
        // The extra box, drawn with its two arguments, appears only in the columns that shaded
        // picks. The plain outline after it is drawn in every case.
        sh.Box(Cell(col, 0, sectionH), 0.2, 190).ShownWhen(shaded(col));
        sh.Box(Cell(col, 0, sectionH));
        // "(j)" gives "j", so this column shows "(j)=(g-f)xh" under field name "FormulaJ", and
        // only in its own section.
        const QString letter = QString::fromLatin1(kCols[col].Letter).mid(1, 1);
        sh.Field(
              QStringLiteral("Formula") + letter.toUpper(), Cell(col, 0, sectionH),
              [letter](const Ctx&) { return QStringLiteral("(%1)=(g-f)xh").arg(letter); }, small)
            .Centre()
            .ShownWhen([col](const Ctx& c) { return ErisColumnOf(c.Record->Type) == col - I + 1; });
    }
    sh.Box(Cell(L, 0, sectionH));
    sh.Field(
          QStringLiteral("FormulaL"), Cell(L, 0, sectionH),
          [](const Ctx& c) {
              // Section A uses (g-e) and the ERIS sections use (f-e), matching the market value
              // column that each section fills.
              return ErisColumnOf(c.Record->Type) == 0 ? QStringLiteral("(i)=(g-e)xh")
                                                       : QStringLiteral("(i)=(f-e)xh");
          },
          small)
        .Centre();
    sh.Box(Cell(M, 0, sectionH));
    sh.Field(
          QStringLiteral("FormulaM"), Cell(M, 0, sectionH),
          [](const Ctx& c) {
              // Column (m) adds the section's own ERIS column to (i), and section A shows (i)
              // alone.
              switch (ErisColumnOf(c.Record->Type)) {
              case 1:
                  return QStringLiteral("(m)=(i)+(l)");
              case 2:
                  return QStringLiteral("(m)=(j)+(i)");
              case 3:
                  return QStringLiteral("(m)=(k)+(i)");
              default:
                  return QStringLiteral("(m)=(i)");
              }
          },
          small)
        .Centre();
    sh.Height = sectionH;

    // Detail line.
    const double lineH = 4.5;
    B8Band& d = layout.Detail;
    d.Height = lineH;
    // Every column is outlined, then the ERIS columns outside the record's section get the shaded
    // box as in the heading.
    for (int col = A; col <= M; ++col) d.Box(Cell(col, 0, lineH));
    for (int col = I; col <= K; ++col) d.Box(Cell(col, 0, lineH), 0.2, 190).ShownWhen(shaded(col));
    // Adds a detail field inset 0.5 mm on each side of its column, right-aligned when asked, and
    // returns the element.
    auto text = [&](const char* name, int col, std::function<QString(const Rec&)> f,
                    bool right = false) {
        auto& e = d.Field(
            QString::fromLatin1(name), Cell(col, 0, lineH).adjusted(0.5, 0, -0.5, 0),
            [f = std::move(f)](const Ctx& c) { return f(*c.Record); }, small);
        if (right) e.Right();
        return &e;
    };
    // Registration number and company name are blanked on lines with zero shares. The other
    // columns still print.
    text("RcbNo", A, [](const Rec& r) { return r.Shares == 0 ? QString() : r.RcbNo; });
    text("CompanyName", Bc, [](const Rec& r) { return r.Shares == 0 ? QString() : r.CompanyName; });
    text("ShareType", C1, [](const Rec& r) { return r.ShareType; });
    text("GrantDate", C2, [](const Rec& r) { return FormatDate(r.GrantDate); });
    text("ExerciseDate", D, [](const Rec& r) { return FormatDate(r.ExerciseDate); });
    text(
        "Price", E, [](const Rec& r) { return Price(r.Price); }, true);
    text(
        "MarketValueGrant", F,
        [](const Rec& r) {
            // Column (f) stays blank in section A, whose formulas use (g) and (e) only.
            return ErisColumnOf(r.Type) == 0 ? QString() : Price(r.MarketValueGrant);
        },
        true);
    text(
        "MarketValueExercise", G, [](const Rec& r) { return Price(r.MarketValueExercise); }, true);
    text(
        "Shares", H,
        [](const Rec& r) { return FormatNumber(r.Shares, QStringLiteral("#,##0.00")); }, true);
    text(
        "Eesop", I,
        [](const Rec& r) {
            // Each ERIS amount prints only in its own section's column, the same rule as the
            // shading, so at most one of (i) to (k) has a value.
            return ErisColumnOf(r.Type) == 1 ? FormatAmount(r.Eesop, QStringLiteral("##,##0.00"))
                                             : QString();
        },
        true);
    text(
        "Csop", J,
        [](const Rec& r) {
            return ErisColumnOf(r.Type) == 2 ? FormatAmount(r.Csop, QStringLiteral("##,##0.00"))
                                             : QString();
        },
        true);
    text(
        "Eris", K,
        [](const Rec& r) {
            return ErisColumnOf(r.Type) == 3 ? FormatAmount(r.Eris, QStringLiteral("##,##0.00"))
                                             : QString();
        },
        true);
    text(
        "GrossNqte", L,
        [](const Rec& r) { return FormatAmount(r.GrossNqte, QStringLiteral("#,##0.00")); }, true);
    text(
        "GrossSog", M,
        [](const Rec& r) { return FormatAmount(r.GrossSog, QStringLiteral("#,##0.00")); }, true);

    // Section footing: the totals of the section's lines.
    B8Band& sf = section.Footer;
    sf.Height = lineH;
    sf.Field(
          QStringLiteral("SectionCaption"), QRectF(0, 0, kCols[I].X, lineH),
          [](const Ctx& c) { return SectionCaption(c.Record->Type); }, bold)
        .NoClip();
    // Makes a total function that sums one Money member over the records of the current group
    // (c.Group), here the section.
    auto total = [](Money Rec::*column) {
        return [column](const Ctx& c) {
            Money sum;
            for (const Rec* r : *c.Group) sum += r->*column;
            return sum;
        };
    };
    struct TotalCol {
        const char* Name;
        int Col;
        Money Rec::*Column;
        // Only sections whose ErisColumnOf result equals Eris show the total; -1 shows it in every
        // section.
        int Eris;  // the section that shows it; -1 every section
    };
    const TotalCol totals[] = {{"TotalEesop", I, &Rec::Eesop, 1},
                               {"TotalCsop", J, &Rec::Csop, 2},
                               {"TotalEris", K, &Rec::Eris, 3},
                               {"TotalGrossNqte", L, &Rec::GrossNqte, -1},
                               {"TotalGrossSog", M, &Rec::GrossSog, -1}};
    for (const TotalCol& t : totals) {
        // ERIS totals follow the detail rule: shaded outside their section and shown only inside
        // it. A C_CSOP section shows the (j), (l) and (m) totals and leaves (i) and (k) shaded and
        // empty.
        if (t.Eris > 0) sf.Box(Cell(t.Col, 0, lineH), 0.2, 190).ShownWhen(shaded(t.Col));
        sf.Box(Cell(t.Col, 0, lineH));
        auto sum = total(t.Column);
        auto& e =
            sf.Field(
                  QString::fromLatin1(t.Name), Cell(t.Col, 0, lineH).adjusted(0.5, 0, -0.5, 0),
                  [sum](const Ctx& c) { return FormatAmount(sum(c), QStringLiteral("#,##0.00")); },
                  bold)
                .Right();
        if (t.Eris > 0) {
            const int eris = t.Eris;
            e.ShownWhen([eris](const Ctx& c) { return ErisColumnOf(c.Record->Type) == eris; });
        }
    }

    // Employee footing: Section E, the notes, the declaration.
    B8Band& ef = employee.Footer;
    // Running offset down the footing; each block adds its height to y before the next is placed.
    double y = 1;
    ef.Box(QRectF(0, y, kWidth, 5));
    ef.Label(QRectF(1, y, kCols[M].X - 2, 5),
             QStringLiteral("SECTION E : TOTAL GROSS AMOUNT OF ESOP/ESW GAINS(I+ II + III + IV)   "
                            "(THIS AMOUNT IS TO BE REFLECTED IN ITEM d(8) OF FORM IR8A)"),
             bold);
    ef.Field(
          QStringLiteral("SectionE"), Cell(M, y, 5).adjusted(0.5, 0, -0.5, 0),
          [](const Ctx& c) {
              Money sum;
              for (const Rec* r : *c.Group) sum += r->GrossSog;
              return FormatAmount(sum, QStringLiteral("#,##0.00"));
          },
          bold)
        .Right();
    y += 6;
    const QString notes[] = {
        QStringLiteral("*EIRS (SMEs) - This is only applicable to gains derived from the exercise "
                       "of ESOP granted on after 1 June 2000/ restricted ESOW granted on after 1 "
                       "Jan 2002 by a qualifying company under ERIS (SME)#"),
        QStringLiteral("** ERIS ( All CORPORATIONs) - This is only applicable to gains derived "
                       "from the exercise of ESOP granted on or after 1 April 2001/ restricted "
                       "ESOW granted on or after 1 Jan 2002 by a qualifying company under ERIS "
                       "(ALL CORPORATIONS) #"),
        QStringLiteral("*** ERIS (START-UPs) - This is only applicable to gains derived from the "
                       "exercise of ESOP / restricted ESOW granted on or after 16 Feb 2008 to 15 "
                       "Feb 2013 and within 3 years' of the qualifting company incorporation.#"),
        QStringLiteral("**** Including any amount of discount enjoyed by an employee on ESOP / "
                       "ESOW Plan.#"),
    };
    for (const QString& n : notes) {
        ef.Label(QRectF(0, y, 215, 3), n, tiny);
        y += 3;
    }
    // y - 3 puts the reference on the same line as the last note, at the right.
    ef.Label(QRectF(215, y - 3, 66, 3),
             QStringLiteral("#See paragraph 4 of the Explanatory Notes of Appendix 8B"), tiny)
        .Right();
    y += 1;
    ef.Label(QRectF(0, y, 60, 4), QStringLiteral("DECLARATION"), bold);
    y += 4;
    ef.Label(QRectF(0, y, kWidth, 3.5),
             QStringLiteral("We certify that on the date of grant of ESOP / ESOW plan, all the "
                            "conditions (with reference to each respective scheme) stated in "
                            "paragraph 4 and 5 of the Explanatory notes has been met."),
             small);
    y += 4.5;
    // Caption, named value label and an underline at the value's foot. y is captured by reference,
    // so each call uses the offset reached at that point.
    auto pair = [&](double x, double captionW, const QString& caption, const char* name,
                    QString value, double valueW) {
        ef.Label(QRectF(x, y, captionW, 4), caption, small);
        ef.Label(QRectF(x + captionW, y, valueW, 4), value, normal).Name =
            QString::fromLatin1(name);
        ef.Line(QPointF(x + captionW, y + 4), QPointF(x + captionW + valueW, y + 4), 0.1);
    };
    pair(0, 52, QStringLiteral("Tax Ref. (Company Registration No.) : "), "CoReg", s.CoReg, 40);
    pair(100, 28, QStringLiteral("Name of Employer : "), "Company", s.Company, 70);
    y += 5;
    pair(0, 70, QStringLiteral("Date of Incorporation ( For ERIS (Start-ups only)) :"), "ErisDate",
         FormatDate(s.ErisDate), 30);
    y += 5;
    pair(0, 82, QStringLiteral("Name & Signature of authorised person making the declaration : "),
         "AuthorisedPerson", s.AuthorisedPerson, 60);
    // The declaration date is the session's print date, not the run date passed to
    // PrintAppendix8BForms.
    pair(150, 10, QStringLiteral("Date : "), "PrintDate", FormatDate(s.PrintDate), 25);
    y += 5;
    pair(0, 20, QStringLiteral("Designation :"), "Designation", s.Designation, 60);
    pair(100, 10, QStringLiteral("Tel :"), "TelNo", s.TelNo, 40);
    y += 6;
    ef.Label(QRectF(0, y, 40, 3.5),
             QStringLiteral("App8B (1/") + s.AssessmentYearText + QStringLiteral(")"), small)
        .Name = QStringLiteral("FormNumber");
    ef.Label(QRectF(60, y, 160, 3.5),
             QStringLiteral("There are penalties for failing to give a return or furnishing an "
                            "incorrect or late return.    "),
             small)
        .Centre();
    // The footing ends 4 mm below the form-number line, which is also the last step of y.
    ef.Height = y + 4;

    // Order matters: GRPID pages outermost, then employee, then section, matching the loaders'
    // sort.
    layout.Groups = {page, employee, section};
    return BuildDocument(layout, data.Records);
}

// Plain text listing of the duplicate messages in a monospaced font under the run date.
Document BuildA8bErrorListing(const QStringList& messages, const QDate& today) {
    TextListReport listing;
    listing.Title = QStringLiteral("A8B ERROR LISTING");
    listing.Headings = {QStringLiteral("Date : ") + FormatDate(today)};
    listing.Lines = messages;
    listing.Font = {FontFamily::Mono, 8};
    return BuildTextListDocument(listing);
}

// Loads the forms and checks duplicates inside one try. A database error at either step is shown
// and returns before Ok is set. With duplicates, the listing is previewed instead of the forms and
// the user's log is emptied.
Appendix8bPrintResult PrintAppendix8BForms(ReportServices& services,
                                           const Appendix8bOptions& options, const QDate& today) {
    Appendix8bPrintResult result;
    Connection& c = services.Data;
    const QVariantMap user{{QStringLiteral("USERID"), services.Session.UserId}};
    Appendix8bData data;
    try {
        data = LoadAppendix8bData(c, services.Session, options);
        const QStringList duplicates = Appendix8bDuplicates(c, services.Session, data);
        if (!duplicates.isEmpty()) {
            // The messages go through the user's log; the listing shows his log, which is
            // emptied once it was shown.
            for (const QString& m : duplicates)
                Execute(c,
                        QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, "
                                       ":MSG)"),
                        {{QStringLiteral("USERID"), services.Session.UserId},
                         {QStringLiteral("MSG"), m}});
            // Reads every message the log holds for the user, not only the ones just inserted.
            for (const Row& r : SelectRows(
                     c, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = :USERID"), user))
                result.Messages << r.Text("MSG");
        }
    } catch (const DbError& e) {
        services.Prompt.Error(e.Message);
        return result;
    }
    // Ok means the data was read; it stays true when duplicates stopped the forms.
    result.Ok = true;
    // Pages counts the listing's pages here. A failed log delete is shown but does not change the
    // result.
    if (!result.Messages.isEmpty()) {
        result.Duplicates = true;
        const Document listing = BuildA8bErrorListing(result.Messages, today);
        result.Pages = static_cast<int>(listing.Pages.size());
        services.Output.Preview(listing);
        try {
            Execute(c, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID = :USERID"), user);
        } catch (const DbError& e) {
            services.Prompt.Error(e.Message);
        }
        return result;
    }
    // Only without duplicates are the forms built and sent according to the dialog's ActionLetter.
    const Document doc = BuildAppendix8bDocument(data);
    result.Pages = static_cast<int>(doc.Pages.size());
    // An empty range gives an empty preview.
    SendReport(services.Output, doc, options.ActionLetter);
    return result;
}

// Clears *error first, so an employee without rows returns false with an empty message. A PDF or
// database failure returns false with the message, " Filename : " and the path.
bool RenderAppendix8BDocument(Connection& c, const SessionContext& session, const QString& empNo,
                              const QString& pdfPath, QString* error) {
    error->clear();
    try {
        const Appendix8bData data = LoadAppendix8bEmployee(c, session, empNo);
        if (data.Records.empty()) return false;
        QString why;
        if (WritePdf(BuildAppendix8bDocument(data), pdfPath, &why)) return true;
        *error = why + QStringLiteral(" Filename : ") + pdfPath;
    } catch (const DbError& e) {
        *error = e.Message + QStringLiteral(" Filename : ") + pdfPath;
    }
    return false;
}

}  // namespace ye::reports
