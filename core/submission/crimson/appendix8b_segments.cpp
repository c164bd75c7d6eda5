/*
 * Produces the Appendix 8B segments of a submission file for share-scheme gains.
 * ReadAppendix8bInput checks that any share amounts exist, reports APPD8B sub-records duplicated
 * for the file's employees, and copies each main employee's share rows into ShareRecords.
 * WriteCrimsonAppendix8b writes the header, then one Appendix8bGroup per employee with records,
 * then Appendix8bTrailer. Each group walks the Sections() table in order, writing record lines and
 * section subtotals, and adds the employee's subtotals into the shared Appendix8bTotals that the
 * trailer prints. The writer matches groups to employees with one cursor, so the share list must
 * keep in.Employees order.
 */
#include "submission/crimson/appendix8b_segments.h"

#include "data/query.h"
#include "submission/employee_rules.h"
#include "util/number.h"

#include <QHash>
#include <charconv>
#include <cmath>

namespace ye::submission::crimson {

namespace {

// One MOA line of a record: its qualifier, which value it prints, and its field width.
struct AmountLine {
    const char* Qualifier;
    enum Value { Price, MktEso, MktSog, MktSogCents, Own, Nqte, Sog } What;
    int Width;
};

// The layout of one section. Type is matched against ShareRecord::Type; the other members give the
// GIS name, the LIN marker, the RFF and NAD codes, and the amount lines in output order. It also
// gives the two DTM qualifiers, the QTY qualifier, and whether the quantity keeps two decimals.
struct Section {
    const char* Type;
    const char* Name;
    const char* Marker;
    const char* Rff1;
    const char* Rff2;
    const char* Rff3;
    const char* Nad;
    std::vector<AmountLine> Amounts;
    const char* Date1;
    bool Date1Eso;  // the first date line carries DATE_ESO (else DATE_SOG)
    const char* Date2;
    const char* Qty;
    bool CountCents;
};

// The vector's order sets the sections' output order. C_CSOP's combined lines read subtotals built
// by A_ESOP and B_EESOP, so those sections must come before it. Only D_ERIS uses width 12 and a
// quantity with cents.
const std::vector<Section>& Sections() {
    using A = AmountLine;
    static const std::vector<Section> sections{
        {"A_ESOP",
         "ESOP",
         "LN2",
         "AWQESOP ",
         "AWR8    ",
         "AWA",
         "R1 ",
         {{"300", A::Price, 9},
          {"301", A::MktEso, 9},
          {"302", A::Nqte, 10},
          {"303", A::Nqte, 10},
          {"350", A::MktSogCents, 9}},
         "400",
         true,
         "401",
         "500",
         false},
        {"B_EESOP",
         "EESOP",
         "LN3",
         "AWSEESOP",
         "AWT     ",
         "AWF",
         "R2 ",
         {{"311", A::Price, 9},
          {"312", A::MktSog, 9},
          {"313", A::MktEso, 9},
          {"314", A::Own, 10},
          {"315", A::Nqte, 10},
          {"316", A::Sog, 10}},
         "410",
         false,
         "411",
         "510",
         false},
        {"C_CSOP",
         "CSOP",
         "LN4",
         "AWUCSOP ",
         "AWV8    ",
         "AWG",
         "R3 ",
         {{"331", A::Price, 9},
          {"332", A::MktSog, 9},
          {"333", A::MktEso, 9},
          {"334", A::Own, 10},
          {"335", A::Nqte, 10},
          {"336", A::Sog, 10}},
         "420",
         false,
         "421",
         "520",
         false},
        {"D_ERIS",
         "NSOP",
         "LN5",
         "AWYNSOP ",
         "AWZ     ",
         "AWB",
         "R4 ",
         {{"340", A::Price, 12},
          {"341", A::MktSog, 12},
          {"342", A::MktEso, 12},
          {"343", A::Own, 12},
          {"344", A::Nqte, 12},
          {"345", A::Sog, 12}},
         "430",
         false,
         "431",
         "530",
         true},
    };
    return sections;
}

// A number with the mask's decimals, halves away from zero, "-" for negatives.
QString MaskText(double x, int decimals) {
    const double r = RoundDecimals(decimals, std::fabs(x));
    QString text = QString::number(r, 'f', decimals);
    // The absolute value is rounded before the sign is added, so -0.004 with 2 decimals gives
    // "0.00", not "-0.00".
    if (x < 0 && r != 0) text.prepend(QLatin1Char('-'));
    return text;
}

// The record's own amount: EESOP, CSOP or ERIS by section.
double OwnAmount(const Section& s, const ShareRecord& r) {
    // A_ESOP also falls to Eris, but A_ESOP's amount lines have no Own entry, so in practice only
    // sections B to D reach this.
    const std::string type = s.Type;
    if (type == "B_EESOP") return r.Eesop.ToDouble();
    if (type == "C_CSOP") return r.Csop.ToDouble();
    return r.Eris;
}

// Called only for D_ERIS records, so in practice it returns Eris converted to Money.
Money OwnMoney(const Section& s, const ShareRecord& r) {
    const std::string type = s.Type;
    if (type == "B_EESOP") return r.Eesop;
    if (type == "C_CSOP") return r.Csop;
    return Money::FromDouble(r.Eris);
}

bool EarlyGrant(const ShareRecord& r) {
    // Only the ESOP share type can be early; other types always take the later qualifier set.
    return r.ShareType == QLatin1String("ESOP") && DateBefore(r.DateSog, QDate(2003, 1, 1));
}

Segment Subtotal(const char* qualifier, Money value) {
    return Segment("MOA").Code(qualifier).Fit(value.Text(2), 11);
}

Segment DateLine(const char* qualifier, const QDate& date) {
    return Segment("DTM").Code(qualifier).Date(date).Space(27).Code("102");
}

// Pairs a trailer qualifier with the employee subtotal it sums, in the trailer's output order. For
// example "718" totals every employee's "601".
const char* const kGrand[][2] = {
    {"710", "304"}, {"711", "305"}, {"712", "317"}, {"713", "318"}, {"714", "319"}, {"715", "337"},
    {"716", "338"}, {"717", "339"}, {"718", "601"}, {"719", "351"}, {"720", "352"}, {"721", "353"},
    {"722", "354"}, {"723", "355"}, {"724", "356"}, {"725", "357"}, {"726", "358"}, {"727", "602"},
    {"728", "603"}, {"729", "604"}, {"730", "346"}, {"731", "347"}, {"732", "348"}};

}  // namespace

QString ShortestDecimal(double x) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back to the same double,
    // for example 1234.5 as "1234.5" and 100.0 as "100". A value too long for 64 characters falls
    // back to four decimals.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString::number(x, 'f', 4);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

Appendix8bInput ReadAppendix8bInput(Connection& c, const QString& yearText,
                                    const EmployeeFigures& figures, const CrimsonInput& in) {
    Appendix8bInput out;
    const QVariantMap range{{"YEAR", yearText}, {"ID1", 1}, {"ID2", 9999}};
    const ShareBand everyGroup{0, 1, 9999};
    // When the every-group band has no share amount, nothing else is read and the result has no
    // employees and no duplicates.
    out.HasShares = figures.BandShares(everyGroup) != 0.0;
    if (!out.HasShares) return out;

    QHash<QString, const CrimsonEmployee*> employees;
    for (const CrimsonEmployee& e : in.Employees) employees.insert(e.Employee.EmpNo, &e);

    static const QHash<QString, QString> duplicateText{
        {"A_ESOP", " Section A (EEBR) - Duplicate sub-record exists. Please combine the same "
                   "transaction in one record."},
        {"B_EESOP", " Section B (ERIS) - Duplicate sub-record exists. Please combine the same "
                    "transaction in one record."},
        {"C_CSOP", " Section C (ERIS) - Duplicate sub-record exists. Please combine the same "
                   "transaction in one record."},
        {"D_ERIS", " Section D (ERIS) - Duplicate sub-record exists. Please combine the same "
                   "transaction in one record."}};
    const QString columns = QStringLiteral(
        "EMP_NO, SHARE_TYPE, COMPY_NAME, TYPE, RCB_NO, PRICE_SO, MKT_VAL_ESO, MKT_VAL_SOG, "
        "DATE_ESO, DATE_SOG, NUM_SHARE_ACQ");
    // Rows with nonzero shares are grouped on every listed column. A group counted more than once
    // is a duplicate, reported only when its EMP_NO belongs to the file.
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT ") + columns +
                 QStringLiteral(", COUNT(*) AS NOOFREC FROM APPD8B WHERE YEAR = :YEAR AND "
                                "NUM_SHARE_ACQ <> 0 AND GRPID >= :ID1 AND GRPID <= :ID2 AND TYPE "
                                "IN ('A_ESOP', 'B_EESOP', 'C_CSOP', 'D_ERIS') GROUP BY ") +
                 columns + QStringLiteral(" HAVING COUNT(*) > 1 ORDER BY TYPE, EMP_NO"),
             range))
        if (employees.contains(r.Text("EMP_NO")))
            out.Duplicates << QStringLiteral("Employee No ") + r.Text("EMP_NO") +
                                  duplicateText.value(r.Text("TYPE"));
    // Any duplicate stops the read before records are copied, so Employees stays empty.
    if (!out.Duplicates.isEmpty()) return out;

    // Only main entries with share figures are kept, and those with no rows are dropped. Order
    // follows in.Employees, which the writer's cursor relies on.
    for (const CrimsonEmployee& e : in.Employees) {
        const QString& no = e.Employee.EmpNo;
        if (!e.Main || !figures.HasShares(no)) continue;
        Appendix8bEmployee row{&e, {}};
        for (ShareSection section : ShareSections)
            for (const ShareRow& r : figures.SectionRows(no, section, everyGroup)) {
                ShareRecord s;
                s.Type = r.Type;
                s.ShareType = r.ShareType;
                s.CompanyName = r.CompanyName;
                s.RcbNo = r.RcbNo;
                s.PriceSo = r.PriceSo;
                s.MktValEso = r.MktValEso;
                s.MktValSog = r.MktValSog;
                s.NumShareAcq = r.NumShareAcq;
                // Eris becomes a double, while Eesop and Csop stay Money.
                s.Eris = r.Eris.ToDouble();
                s.Eesop = r.Eesop;
                s.Csop = r.Csop;
                s.GrossNqte = r.GrossNqte;
                s.GrossSog = r.GrossSog;
                s.DateEso = r.DateEso;
                s.DateSog = r.DateSog;
                row.Records.push_back(std::move(s));
            }
        if (!row.Records.empty()) out.Employees.push_back(std::move(row));
    }
    return out;
}

std::vector<Segment> Appendix8bGroup(const Appendix8bEmployee& row, int n, MessageLog& log,
                                     Appendix8bTotals& totals) {
    // Blank nationality or sex is logged, but the segment is still written with the blank field.
    const SubmissionEmployee& e = row.Employee->Employee;
    std::vector<Segment> out;
    out.push_back(Segment("LIN").Fit(QString::number(n), 4).Code("  LN1"));
    out.push_back(Segment("RFF").Code("AWM1  "));
    out.push_back(Segment("RFF").Code("AWN").Fit(IdTypeCode(e, false, log), 3));
    const QString nationality = NationalityCode(e);
    if (nationality.isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee No : ") + e.EmpNo +
                               QStringLiteral(" Nationlity code cannot be blank !"));
    out.push_back(Segment("RFF").Code("AWO").Fit(nationality, 3));
    if (e.Sex.trimmed().isEmpty())
        log.LogSubmissionError(QStringLiteral("Employee No : ") + e.EmpNo +
                               QStringLiteral(" Sex cannot be blank !"));
    out.push_back(Segment("RFF").Code("AWP").Fit(e.Sex, 1).Code("  "));
    out.push_back(
        Segment("NAD").Code("PE ").Fit(IdNumberText(e, false, log), 12).Space(204).Fit(e.Name, 80));
    out.push_back(DateLine("329", e.Dob));

    // operator[] creates a default Money for any qualifier never added to, so every subtotal line
    // is printed even when no record fed it.
    std::map<std::string, Money> sub;  // this employee's subtotals by qualifier
    Money erisSog, erisNqte;
    for (const Section& s : Sections()) {
        out.push_back(Segment("GIS").Fit(QString::fromLatin1(s.Name), 5));
        const std::string type = s.Type;
        // Counts this section's records for their LIN lines, restarting at 1 for each section.
        int k = 0;
        for (const ShareRecord& r : row.Records) {
            if (r.Type != QLatin1String(s.Type)) continue;
            ++k;
            out.push_back(Segment("LIN").Fit(QString::number(k), 3).Space(3).Code(s.Marker));
            out.push_back(Segment("RFF").Code(s.Rff1));
            out.push_back(Segment("RFF").Code(s.Rff2));
            out.push_back(Segment("RFF").Code(s.Rff3).Fit(r.ShareType, 4).Code(" "));
            // The company name is split into two 20-character halves; characters after the 40th
            // are not written.
            out.push_back(Segment("NAD")
                              .Code(s.Nad)
                              .Raw(RegistrationNoText(r.RcbNo))
                              .Space(29)
                              .Fit(r.CompanyName.mid(0, 20), 20)
                              .Space(15)
                              .Fit(r.CompanyName.mid(20, 20), 20));
            for (const AmountLine& a : s.Amounts) {
                QString text;
                switch (a.What) {
                case AmountLine::Price:
                    text = MaskText(r.PriceSo, 5);
                    break;
                case AmountLine::MktEso:
                    text = MaskText(r.MktValEso, 5);
                    break;
                case AmountLine::MktSog:
                    text = MaskText(r.MktValSog, 5);
                    break;
                case AmountLine::MktSogCents:
                    text = MaskText(r.MktValSog, 2);
                    break;
                case AmountLine::Own:
                    text = ShortestDecimal(OwnAmount(s, r));
                    break;
                case AmountLine::Nqte:
                    text = ShortestDecimal(r.GrossNqte.ToDouble());
                    break;
                case AmountLine::Sog:
                    text = ShortestDecimal(r.GrossSog.ToDouble());
                    break;
                }
                out.push_back(Segment("MOA").Code(a.Qualifier).Fit(text, a.Width));
            }
            // ESOP writes DATE_ESO under the first qualifier and DATE_SOG under the second; the
            // other sections reverse them.
            out.push_back(DateLine(s.Date1, s.Date1Eso ? r.DateEso : r.DateSog));
            out.push_back(DateLine(s.Date2, s.Date1Eso ? r.DateSog : r.DateEso));
            out.push_back(Segment("QTY").Code(s.Qty).Fit(
                MaskText(r.NumShareAcq, s.CountCents ? 2 : 0), s.CountCents ? 12 : 7));

            // Early grants feed the first qualifier of each pair, others the second. An ESOP
            // record with GrossNqte 100 adds 100 to "304" when early, else to "351". An
            // early-dated ERIS record is logged and kept out of 346 to 348.
            const bool early = EarlyGrant(r);
            if (type == "A_ESOP") {
                sub[early ? "304" : "351"] += r.GrossNqte;
                sub[early ? "305" : "352"] += r.GrossSog;
            } else if (type == "B_EESOP") {
                sub[early ? "317" : "353"] += r.Eesop;
                sub[early ? "318" : "354"] += r.GrossNqte;
                sub[early ? "319" : "355"] += r.GrossSog;
            } else if (type == "C_CSOP") {
                sub[early ? "337" : "356"] += r.Csop;
                sub[early ? "338" : "357"] += r.GrossNqte;
                sub[early ? "339" : "358"] += r.GrossSog;
            } else {
                if (early) {
                    for (int i = 0; i < 3; ++i)
                        log.LogSubmissionError(QStringLiteral("Employee#") + e.EmpNo +
                                               QStringLiteral(" Invalid date in ERIS record"));
                } else {
                    sub["346"] += OwnMoney(s, r);
                    sub["347"] += r.GrossNqte;
                    sub["348"] += r.GrossSog;
                }
            }
        }
        // Writes one Subtotal per qualifier given, with two decimals in an 11-wide field.
        auto put = [&](std::initializer_list<const char*> qualifiers) {
            for (const char* q : qualifiers) out.push_back(Subtotal(q, sub[q]));
        };
        if (type == "A_ESOP") put({"304", "305", "351", "352"});
        if (type == "B_EESOP") put({"317", "318", "319", "353", "354", "355"});
        // Computed when the C section closes, after A and B have filled their subtotals. 602 and
        // 604 add the gains of every ERIS row, early or not, so an early ERIS row with GrossSog 50
        // counts in 602 but not in 348.
        if (type == "C_CSOP") {
            // The ERIS rows' gains count in the totals whatever their grant date.
            for (const ShareRecord& r : row.Records)
                if (r.Type == QLatin1String("D_ERIS")) {
                    erisSog += r.GrossSog;
                    erisNqte += r.GrossNqte;
                }
            sub["601"] = sub["305"] + sub["319"] + sub["339"];
            sub["602"] = sub["352"] + sub["355"] + sub["358"] + erisSog;
            sub["603"] = sub["304"] + sub["318"] + sub["338"];
            sub["604"] = sub["351"] + sub["354"] + sub["357"] + erisNqte;
            put({"337", "338", "339", "601", "356", "357", "358", "602", "603", "604"});
        }
        if (type == "D_ERIS") put({"346", "347", "348"});
    }

    // Raised before the employee's values are added; the writer passes Count + 1 as n, so groups
    // are numbered 1, 2, 3 in writing order.
    ++totals.Count;
    for (const auto& g : kGrand) {
        const Money v = sub[g[1]];
        // Only 710 leaves out a negative employee value; every other total also takes negatives.
        if (std::string(g[0]) == "710" && v.IsNegative()) continue;
        totals.Sum[g[0]] += v;
    }
    return out;
}

std::vector<Segment> Appendix8bTrailer(const Appendix8bTotals& totals) {
    std::vector<Segment> out;
    out.push_back(Segment("RFF").Code("AWW2     "));
    out.push_back(Segment("RFF").Code("AWX").Fit(QString::number(totals.Count), 6));
    for (const auto& g : kGrand) {
        const auto it = totals.Sum.find(g[0]);
        // A total that no employee ever added prints as a default Money.
        const Money v = it == totals.Sum.end() ? Money() : it->second;
        out.push_back(Segment("MOA").Code(g[0]).Fit(v.Text(2), 15));
    }
    return out;
}

Appendix8bResult WriteCrimsonAppendix8b(OutputFiles& files, const QString& path,
                                        const CrimsonInput& in, const Appendix8bInput& shares,
                                        MessageLog& log, Prompter& prompter, Progress& progress) {
    Appendix8bResult result;
    for (const QString& message : shares.Duplicates) log.LogSubmissionError(message);
    // With no share amounts or any duplicate, an existing file at the path is removed and nothing
    // is written. A failed removal is reported.
    if (!shares.HasShares || !shares.Duplicates.isEmpty()) {
        if (!path.trimmed().isEmpty() && !files.Remove(path))
            prompter.Error(QStringLiteral("Cannot delete file ") + path);
        return result;
    }
    if (!EmployeeCountAllowed(in.Employees.size(), prompter)) {
        result.Outcome = Appendix8bOutcome::TooManyEmployees;
        return result;
    }
    const auto file = files.Create(path);
    SegmentWriter out(*file);
    result.Outcome = Appendix8bOutcome::Written;
    for (const Segment& s : HeaderSegments(MessageKind::Appendix8b, in.Header, log)) out.Put(s);
    Appendix8bTotals totals;
    // The progress count covers every employee of the file, including those with no Appendix 8B
    // group.
    progress.Show(static_cast<int>(in.Employees.size()), QString());
    size_t next = 0;
    for (const CrimsonEmployee& e : in.Employees) {
        if (!progress.Step()) {
            // Stopping ends the loop, but the trailer and closing segment below are still written
            // with the totals so far.
            result.Outcome = Appendix8bOutcome::Cancelled;
            break;
        }
        progress.SetMessage(QStringLiteral("Process Employee ") + e.Employee.EmpNo);
        // shares.Employees holds a subset of in.Employees in the same order, so comparing the
        // pointer with the current employee advances one cursor through it.
        if (next < shares.Employees.size() && shares.Employees[next].Employee == &e) {
            for (const Segment& s :
                 Appendix8bGroup(shares.Employees[next], totals.Count + 1, log, totals))
                out.Put(s);
            ++next;
        }
    }
    for (const Segment& s : Appendix8bTrailer(totals)) out.Put(s);
    out.Put(ClosingSegment());
    out.Close();
    result.Count = totals.Count;
    return result;
}

}  // namespace ye::submission::crimson
