/*
 * Maintains APPD8B share-option records by employee, year and group. Each group holds three slots
 * in each of the four option sections plus one remark row, made in SharePages order. Windows load
 * a section of a group, create or delete whole groups, and recalculate stored slots through
 * ir8a::SaveShareRecord. An import reads the file twice through CheckShares: a dry pass checks
 * each line and lists additions, updates and removals. Only when nothing was refused does a second
 * pass, in one transaction, delete the user's visible rows for the year and fill slots group by
 * group. It commits only if that pass matches the first.
 */
#include "records/share_records.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "records/import_file.h"
#include "records/record_employees.h"
#include "util/number.h"

#include <QHash>

namespace ye::records {

using ir8a::ShareRecord;
using ir8a::ShareSection;

namespace {

// Lines are dealt out three per group within each section: the fourth A_ESOP line (index 3) goes
// to group 3 / 3 + 1 = 2.
constexpr int SlotsPerSection = 3;
// Matches the fifteen names of ShareFieldNames; any other field count is a problem.
constexpr int ImportFieldCount = 15;

QString NotAppendedText(const QString& empNo) {
    return QStringLiteral("Employee# ") + empNo + QStringLiteral(" Record not appended.");
}

// The slot columns UpdateRows writes. EMP_NO, YEAR, GRPID and TYPE are not among them and keep
// their values. An invalid date is written as a null QDate variant.
QVariantMap RecordValues(const ShareRecord& r) {
    return {{"RCB_NO", r.RcbNo},
            {"COMPY_NAME", r.CompanyName},
            {"SHARE_TYPE", r.ShareType},
            {"DATE_SOG",
             r.Granted.isValid() ? QVariant(r.Granted) : QVariant(QMetaType::fromType<QDate>())},
            {"DATE_ESO", r.Exercised.isValid() ? QVariant(r.Exercised)
                                               : QVariant(QMetaType::fromType<QDate>())},
            {"PRICE_SO", r.Price},
            {"MKT_VAL_SOG", r.AtGrant},
            {"MKT_VAL_ESO", r.AtExercise},
            {"NUM_SHARE_ACQ", r.Shares},
            {"EESOP", QVariant::fromValue(r.Eesop)},
            {"CSOP", QVariant::fromValue(r.Csop)},
            {"ERIS", QVariant::fromValue(r.Eris)},
            {"GROSS_NQTE", QVariant::fromValue(r.GrossNotQualifying)},
            {"GROSS_SOG", QVariant::fromValue(r.Gross)},
            {"REMARK1", r.Remark1},
            {"REMARK2", r.Remark2}};
}

// Appends the thirteen rows of a group: three slots per section, then the remark row.
void AppendGroup(Connection& c, const SessionContext& session, const QString& empNo, qint64 group,
                 const QString& rcbNo, const QString& companyName, const QString& shareType) {
    // Four sections of three rows plus one remark row make thirteen inserts. Only the two gross
    // columns are set, to zero; the slots are left without a DATE_SOG, which marks them free for
    // the import.
    for (const SharePage& page : SharePages()) {
        const int rows = page.Section == ShareSection::Remark ? 1 : SlotsPerSection;
        for (int i = 0; i < rows; ++i)
            InsertRow(c, QStringLiteral("APPD8B"),
                      {{"EMP_NO", empNo},
                       {"YEAR", session.IncomeYearText},
                       {"GRPID", group},
                       {"TYPE", QLatin1String(page.Type)},
                       {"RCB_NO", rcbNo},
                       {"COMPY_NAME", companyName},
                       {"SHARE_TYPE", shareType},
                       {"GROSS_NQTE", QVariant::fromValue(Money())},
                       {"GROSS_SOG", QVariant::fromValue(Money())}});
    }
}

struct ShareLine {
    int LineNo = 0;
    QString EmpNo;  // as the master spells it
    QString Type, ShareType, Remark1, Remark2;
    QDate Granted, Exercised;
    double Price = 0, AtGrant = 0, AtExercise = 0, Shares = 0;
    Money GrossNotQualifying, Gross;
};

}  // namespace

// Type holds the APPD8B TYPE value. AppendGroup and RecalculateShares walk the pages in this
// order.
const std::vector<SharePage>& SharePages() {
    static const std::vector<SharePage> pages{
        {"A_ESOP", "Employee Stock Option", ShareSection::EmployeeStockOption},
        {"B_EESOP", "Enterprise Real Employee Stock Option", ShareSection::EnterpriseEmployee},
        {"C_CSOP", "Company Stock Option", ShareSection::CompanyStockOption},
        {"D_ERIS", "Start-UPs Option", ShareSection::StartUps},
        {"REM", "Remark", ShareSection::Remark}};
    return pages;
}

QString GroupAboveFiveText() {
    return QStringLiteral("E-Filing do not accept transactions that more than 15 records.Please "
                          "submit the report manually to IRAS.!");
}

ShareRecord ShareRecordFromRow(const Row& r) {
    ShareRecord s;
    s.IncNo = r.Int("INC_NO");
    s.EmpNo = r.Text("EMP_NO");
    s.Year = r.Text("YEAR");
    s.Type = r.Text("TYPE");
    s.GroupId = r.Int("GRPID");
    s.RcbNo = r.Text("RCB_NO");
    s.CompanyName = r.Text("COMPY_NAME");
    s.ShareType = r.Text("SHARE_TYPE");
    s.Remark1 = r.Text("REMARK1");
    s.Remark2 = r.Text("REMARK2");
    s.Granted = r.Date("DATE_SOG");
    s.Exercised = r.Date("DATE_ESO");
    s.Price = r.Float("PRICE_SO");
    s.AtGrant = r.Float("MKT_VAL_SOG");
    s.AtExercise = r.Float("MKT_VAL_ESO");
    s.Shares = r.Float("NUM_SHARE_ACQ");
    s.Eesop = r.Amount("EESOP");
    s.Csop = r.Amount("CSOP");
    s.Eris = Money::FromDouble(r.Float("ERIS"));
    s.GrossNotQualifying = r.Amount("GROSS_NQTE");
    s.Gross = r.Amount("GROSS_SOG");
    return s;
}

// Rows come in INC_NO order, so the slots of a section come in a fixed order.
std::vector<ShareRecord> LoadSharePage(Connection& c, const SessionContext& session,
                                       const QString& empNo, qint64 group, const QString& type) {
    std::vector<ShareRecord> out;
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT * FROM APPD8B WHERE EMP_NO = :E AND "
                                   "YEAR = :Y AND GRPID = :G AND TYPE = :T "
                                   "ORDER BY INC_NO"),
                    {{"E", empNo}, {"Y", session.IncomeYearText}, {"G", group}, {"T", type}}))
        out.push_back(ShareRecordFromRow(r));
    return out;
}

// With populate, CO_REG and COMPANY come from PAYPARA1 for the income year. Company selection with
// a filter overrides that from Paypara2 even when populate is false. Otherwise both texts stay
// empty.
std::pair<QString, QString> NewRowCompany(Connection& c, const SessionContext& session,
                                          bool populate) {
    std::pair<QString, QString> out;
    if (populate) {
        const Row p = SelectOne(c,
                                QStringLiteral("SELECT CO_REG, COMPANY FROM PAYPARA1 WHERE "
                                               "YEAR = :Y"),
                                {{"Y", session.IncomeYearText}});
        out = {p.Text("CO_REG"), p.Text("COMPANY")};
    }
    if (session.SelectCompanyEnabled && !session.PayrollCompanyFilter.isEmpty()) {
        const Row p =
            SelectOne(c, QStringLiteral("SELECT CO_REG, COMPANY FROM Paypara2 WHERE CODE = :C"),
                      {{"C", session.PayrollCompanyFilter}});
        out = {p.Text("CO_REG"), p.Text("COMPANY")};
    }
    return out;
}

// Returns false without committing when any APPD8B row already has this group for the employee and
// year. The check and the inserts share one transaction.
bool CreateShareGroup(Connection& c, const SessionContext& session, const QString& empNo,
                      qint64 group, bool populateRcb) {
    Transaction t(c);
    const bool exists = !SelectOne(c,
                                   QStringLiteral("SELECT INC_NO FROM APPD8B WHERE EMP_NO = :E AND "
                                                  "YEAR = :Y AND GRPID = :G"),
                                   {{"E", empNo}, {"Y", session.IncomeYearText}, {"G", group}})
                             .IsEmpty();
    if (exists) return false;
    const auto [rcbNo, companyName] = NewRowCompany(c, session, populateRcb);
    AppendGroup(c, session, empNo, group, rcbNo, companyName, QString());
    t.Commit();
    return true;
}

int DeleteShareGroup(Connection& c, const SessionContext& session, const QString& empNo,
                     qint64 group) {
    return Execute(c,
                   QStringLiteral("DELETE FROM APPD8B WHERE EMP_NO = :E AND YEAR = :Y AND "
                                  "GRPID = :G"),
                   {{"E", empNo}, {"Y", session.IncomeYearText}, {"G", group}});
}

// Only groups 1 to 30 of the four option sections are resaved, and remark rows are left alone.
// Each slot counts as a row or as a refusal, depending on what SaveShareRecord returns.
RecalcResult RecalculateShares(Connection& c, const SessionContext& session, Prompter& prompter,
                               Progress& progress, const QStringList& employees) {
    RecalcResult result;
    if (employees.isEmpty()) {
        prompter.Information(QStringLiteral("No employee to do a calculation"));
        return result;
    }
    ShowProgress(progress, static_cast<int>(employees.size()), QStringLiteral("Recalculate"));
    for (const QString& empNo : employees) {
        progress.SetMessage(empNo);
        for (const SharePage& page : SharePages()) {
            if (page.Section == ShareSection::Remark) continue;
            const std::vector<Row> rows = SelectRows(
                c,
                QStringLiteral("SELECT * FROM APPD8B WHERE EMP_NO = :E AND YEAR = :Y AND "
                               "TYPE = :T AND GRPID BETWEEN 1 AND 30 ORDER BY GRPID, INC_NO"),
                {{"E", empNo}, {"Y", session.IncomeYearText}, {"T", QLatin1String(page.Type)}});
            for (const Row& row : rows) {
                ShareRecord r = ShareRecordFromRow(row);
                if (ir8a::SaveShareRecord(c, prompter, r, page.Section))
                    ++result.Rows;
                else
                    ++result.Refused;
            }
        }
        // A cancel stops after the current employee; the done message is still shown.
        if (!StepProgress(progress)) break;
    }
    CloseProgress(progress);
    prompter.Information(QStringLiteral("Process Recalculation Done !"));
    return result;
}

// Gains recomputed from the line's prices. An unknown type or Remark keeps (AtExercise − Price) ×
// Shares rounded to two decimals in both gross fields. ESOP uses the same product through
// TruncText2. The other sections split it: the section gain (AtExercise − AtGrant) × Shares, plus
// the not-qualifying part (AtGrant − Price) × Shares. Example: Price 1, AtGrant 1.5, AtExercise 2,
// 1000 shares give a section gain of 500, a not-qualifying part of 500 and a Gross of 1000.
void ComputeImportedShareGains(ShareRecord& r) {
    r.GrossNotQualifying = Money::FromDouble((r.AtExercise - r.Price) * r.Shares).RoundDecimals(2);
    r.Gross = r.GrossNotQualifying;
    const auto section = ir8a::ShareSectionOfType(r.Type);
    if (!section || *section == ShareSection::Remark) return;
    if (*section == ShareSection::EmployeeStockOption) {
        r.GrossNotQualifying = ir8a::TruncText2((r.AtExercise - r.Price) * r.Shares);
        r.Gross = r.GrossNotQualifying;
        return;
    }
    const Money sectionGain = ir8a::TruncText2((r.AtExercise - r.AtGrant) * r.Shares);
    if (*section == ShareSection::EnterpriseEmployee) r.Eesop = sectionGain;
    if (*section == ShareSection::CompanyStockOption) r.Csop = sectionGain;
    if (*section == ShareSection::StartUps) r.Eris = sectionGain;
    r.GrossNotQualifying = ir8a::TruncText2((r.AtGrant - r.Price) * r.Shares);
    r.Gross = (r.GrossNotQualifying + sectionGain).RoundDecimals(2);
}

namespace {

// The file's column order. ReadShareLine reads neither the third field nor the fifth.
QStringList ShareFieldNames() {
    return {"TYPE",          "EMP_NO",     "FIELD3",    "SHARE_TYPE",  "FIELD5",
            "DATE_SOG",      "DATE_ESO",   "PRICE_SO",  "MKT_VAL_SOG", "MKT_VAL_ESO",
            "NUM_SHARE_ACQ", "GROSS_NQTE", "GROSS_SOG", "REMARK1",     "REMARK2"};
}

// One line checked and converted; nullopt when it has a problem or is skipped (listed).
std::optional<ShareLine> ReadShareLine(const ImportRow& row, const VisibleEmployeeIndex& visible,
                                       ImportListing& listing) {
    const QStringList names = ShareFieldNames();
    // A field that is not text of the encoding refuses the line before its length is checked. A
    // field number past the list is named FIELD<n>.
    if (row.BadTextField > 0) {
        listing.Problem(
            BadTextText(row, names.value(row.BadTextField - 1,
                                         QStringLiteral("FIELD%1").arg(row.BadTextField))));
        return std::nullopt;
    }
    if (row.Fields.size() != ImportFieldCount) {
        listing.Problem(FieldCountText(row, ImportFieldCount));
        return std::nullopt;
    }
    const QStringList& f = row.Fields;
    const QString employee = f.at(1).trimmed();
    const auto empNo = visible.Find(employee);
    // An employee the user may not see is only listed as skipped, not as a problem, so that alone
    // does not refuse the file.
    if (!empNo) {
        listing.Skipped(
            ImportListing::LineText(row.Line, QStringLiteral("EMP_NO"),
                                    QStringLiteral("no employee ") + employee +
                                        QStringLiteral(" that you may see; the line is skipped"),
                                    NotAppendedText(employee)));
        return std::nullopt;
    }
    // Problems are counted from here, so every field of a line is checked and each of its faults
    // listed. The line is dropped when any were added.
    const int before = listing.ProblemCount();
    auto problem = [&](const char* field, const QString& what) {
        listing.Problem(
            ImportListing::LineText(row.Line, QLatin1String(field), what, NotAppendedText(*empNo)));
    };
    ShareLine line;
    line.LineNo = row.Line;
    line.EmpNo = *empNo;
    line.Type = f.at(0).trimmed().toUpper();
    const auto section = ir8a::ShareSectionOfType(line.Type);
    // Remark is a known type to ShareSectionOfType, but a file line may not carry it.
    if (!section || *section == ShareSection::Remark)
        problem("TYPE", QStringLiteral("\"") + f.at(0) +
                            QStringLiteral("\" is not one of A_ESOP, B_EESOP, C_CSOP, D_ERIS"));
    line.ShareType = f.at(3).trimmed().toUpper();
    if (line.ShareType != QLatin1String("ESOP") && line.ShareType != QLatin1String("ESOW"))
        problem("SHARE_TYPE",
                QStringLiteral("\"") + f.at(3) + QStringLiteral("\" is not one of ESOP, ESOW"));
    QString fault;
    // A blank grant date parses to a null date and is refused; a blank exercise date is allowed.
    const auto granted = FieldDate(row, f.at(5), &fault);
    if (!granted)
        problem("DATE_SOG", fault);
    else if (!granted->isValid())
        problem("DATE_SOG", QStringLiteral("no grant date"));
    else
        line.Granted = *granted;
    const auto exercised = FieldDate(row, f.at(6), &fault);
    if (!exercised)
        problem("DATE_ESO", fault);
    else
        line.Exercised = *exercised;
    if (line.Granted.isValid() && line.Exercised.isValid() && line.Exercised < line.Granted)
        problem("DATE_ESO", line.Exercised.toString(QStringLiteral("dd/MM/yyyy")) +
                                QStringLiteral(" is before the grant date ") +
                                line.Granted.toString(QStringLiteral("dd/MM/yyyy")));
    // Fields 7 to 10 fill Price, AtGrant, AtExercise and Shares in that order. A bad field leaves
    // its member at 0.
    double* numbers[] = {&line.Price, &line.AtGrant, &line.AtExercise, &line.Shares};
    for (int k = 0; k < 4; ++k) {
        const auto value = FieldFloat(f.at(7 + k), &fault);
        if (!value)
            problem(names.at(7 + k).toLatin1().constData(), fault);
        else
            *numbers[k] = *value;
    }
    // Checked only when the line has no problem yet, so a malformed share count is not reported
    // twice.
    if (line.Shares <= 0 && listing.ProblemCount() == before)
        problem("NUM_SHARE_ACQ", QStringLiteral("the number of shares must be above 0"));
    // The gross amounts of the file are computed again; they must still be numbers.
    for (int k = 11; k < 13; ++k) {
        const QString t = f.at(k).trimmed();
        bool ok = true;
        if (!t.isEmpty()) t.toDouble(&ok);
        if (!ok)
            problem(names.at(k).toLatin1().constData(),
                    QStringLiteral("\"") + f.at(k) + QStringLiteral("\" is not a number"));
    }
    line.Remark1 = f.at(13);
    line.Remark2 = f.at(14);
    for (int k = 13; k < 15; ++k)
        if (f.at(k).size() > 100)
            problem(names.at(k).toLatin1().constData(),
                    QStringLiteral("longer than 100 characters"));
    if (listing.ProblemCount() > before) return std::nullopt;
    return line;
}

// The condition that restricts APPD8B to the employees the user may see, with its
// parameters (USERID, YEAR and the clauses').
std::pair<QString, QVariantMap> VisibleYearRows(const SessionContext& session) {
    // The same visible set as UserEmployees without the extra clause. YEAR and USERID are inserted
    // after the clause parameters.
    const SqlClause conditions = CombineClauses({session.UserQueryClause, session.SelectionClause});
    QVariantMap params = conditions.Params;
    params.insert(QStringLiteral("USERID"), session.UserId);
    params.insert(QStringLiteral("YEAR"), session.IncomeYearText);
    return {QStringLiteral("YEAR = :YEAR AND EMP_NO IN (SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE "
                           "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE "
                           "EMPSERV.USERID = :USERID") +
                AndText(conditions) + QStringLiteral(")"),
            params};
}

ShareImportResult CheckShares(Connection& c, const SessionContext& session, const QString& path,
                              ImportEncoding encoding,
                              const std::function<bool(const ShareLine&)>& onLine) {
    ShareImportResult result;
    const VisibleEmployeeIndex visible(UserEmployees(c, session));
    // Lines per employee and section: the k-th line of a section goes to group k / 3 + 1.
    QHash<QString, QHash<QString, int>> perSection;
    QStringList order;
    result.FileFault = ReadImportRows(path, encoding, [&](const ImportRow& row) {
        const auto line = ReadShareLine(row, visible, result.Listing);
        // Refreshed on every row, so by the end it equals the skipped count.
        result.NotAppended = result.Listing.SkippedCount();
        if (!line) return true;
        if (!perSection.contains(line->EmpNo)) order << line->EmpNo;
        ++perSection[line->EmpNo][line->Type];
        ++result.Lines;
        // onLine returning false stops the reading of the file.
        return onLine(*line);
    });
    // What the file replaces: the filled slots of the year of the employees the user may see.
    const auto [where, params] = VisibleYearRows(session);
    QHash<QString, qint64> stored;
    // COUNT(DATE_SOG) counts only filled slots. A stored employee with no line in the file counts
    // as removed, since the write pass deletes his rows.
    for (const Row& r : SelectRows(c,
                                   QStringLiteral("SELECT EMP_NO, COUNT(DATE_SOG) AS N FROM "
                                                  "APPD8B WHERE ") +
                                       where + QStringLiteral(" GROUP BY EMP_NO ORDER BY EMP_NO"),
                                   params)) {
        stored.insert(r.Text("EMP_NO"), r.Int("N"));
        if (!perSection.contains(r.Text("EMP_NO"))) {
            ++result.Removed;
            result.Listing.Change(r.Text("EMP_NO") +
                                  QStringLiteral(" removed: %1 stored share rows, no line in the "
                                                 "file")
                                      .arg(r.Int("N")));
        }
    }
    int groups = 0;
    for (const QString& empNo : order) {
        int lines = 0, empGroups = 0;
        // An employee's groups are the most that any one of his sections needs: 4 A_ESOP lines and
        // 2 C_CSOP lines give max(2, 1) = 2.
        for (const int n : perSection.value(empNo)) {
            lines += n;
            empGroups = std::max(empGroups, (n + SlotsPerSection - 1) / SlotsPerSection);
        }
        groups += empGroups;
        if (stored.contains(empNo)) {
            ++result.Updated;
            result.Listing.Change(empNo + QStringLiteral(" updated: %1 stored share rows "
                                                         "replaced by %2 lines in %3 groups")
                                              .arg(stored.value(empNo))
                                              .arg(lines)
                                              .arg(empGroups));
        } else {
            ++result.Inserted;
            result.Listing.Change(
                empNo + QStringLiteral(" added: %1 lines in %2 groups").arg(lines).arg(empGroups));
        }
    }
    result.Groups = groups;
    return result;
}

}  // namespace

ShareImportResult CheckShareFile(Connection& c, const SessionContext& session, const QString& path,
                                 ImportEncoding encoding) {
    return CheckShares(c, session, path, encoding, [](const ShareLine&) { return true; });
}

ShareImportResult WriteShareFile(Connection& c, const SessionContext& session, Progress& progress,
                                 const QString& path, ImportEncoding encoding) {
    // The dry pass comes first; a file fault or any problem returns before anything is written.
    ShareImportResult result = CheckShareFile(c, session, path, encoding);
    if (!result.FileFault.isEmpty() || result.Listing.ProblemCount() > 0) return result;

    ShowProgress(progress, result.Lines, QStringLiteral("Importing data in progress...!"));
    // Read once and given to every group the import creates.
    const std::pair<QString, QString> company = NewRowCompany(c, session, true);
    Transaction t(c);
    // Every line has passed: the year's share records of the employees the user may see are
    // replaced, in this transaction, by the file's lines.
    const auto [where, params] = VisibleYearRows(session);
    Execute(c, QStringLiteral("DELETE FROM APPD8B WHERE ") + where, params);
    QHash<QString, QHash<QString, int>> perSection;
    QHash<QString, qint64> groups;
    bool stopped = false;
    // The second read checks each line again; onLine writes only the lines that pass.
    const ShareImportResult again =
        CheckShares(c, session, path, encoding, [&](const ShareLine& line) {
            progress.SetMessage(QStringLiteral("Importing Share Records :") + line.EmpNo);
            if (!StepProgress(progress)) {
                stopped = true;
                return false;
            }
            // Zero-based count of this employee's lines in this section, divided by three, plus
            // one. groups.value gives 0 for an employee not seen yet, so his first line creates
            // group 1.
            const qint64 group = perSection[line.EmpNo][line.Type]++ / SlotsPerSection + 1;
            if (group > groups.value(line.EmpNo)) {
                AppendGroup(c, session, line.EmpNo, group, company.first, company.second,
                            line.ShareType);
                groups[line.EmpNo] = group;
            }
            const QVariantMap key{
                {"E", line.EmpNo}, {"Y", session.IncomeYearText}, {"G", group}, {"T", line.Type}};
            // The first free slot (no DATE_SOG) of the section in that group. A miss throws
            // DbError, which ends the import before the commit.
            const Row slot = SelectOne(c,
                                       QStringLiteral("SELECT * FROM APPD8B WHERE EMP_NO = :E "
                                                      "AND YEAR = :Y AND GRPID = :G AND TYPE = :T "
                                                      "AND DATE_SOG IS NULL ORDER BY INC_NO"),
                                       key);
            if (slot.IsEmpty())
                throw DbError(QStringLiteral("line %1: no free slot").arg(line.LineNo));
            ShareRecord r = ShareRecordFromRow(slot);
            // The slot takes the line's plan type: a group made for an earlier line may carry
            // another one.
            r.ShareType = line.ShareType;
            r.Granted = line.Granted;
            r.Exercised = line.Exercised;
            r.Price = line.Price;
            r.AtGrant = line.AtGrant;
            r.AtExercise = line.AtExercise;
            r.Shares = line.Shares;
            ComputeImportedShareGains(r);
            UpdateRows(c, QStringLiteral("APPD8B"), RecordValues(r), {{"INC_NO", *r.IncNo}});
            // The group's remark is taken from the first line that brings one.
            const Row remark =
                SelectOne(c,
                          QStringLiteral("SELECT INC_NO, REMARK1 FROM APPD8B WHERE "
                                         "EMP_NO = :E AND YEAR = :Y AND GRPID = :G "
                                         "AND TYPE = 'REM' ORDER BY INC_NO"),
                          {{"E", line.EmpNo}, {"Y", session.IncomeYearText}, {"G", group}});
            // Written only while the group's REMARK1 is blank, so the first line with a non-blank
            // Remark1 decides it. Earlier lines with a blank Remark1 may still have written their
            // Remark2.
            if (!remark.IsEmpty() && remark.Text("REMARK1").trimmed().isEmpty())
                UpdateRows(c, QStringLiteral("APPD8B"),
                           {{"REMARK1", line.Remark1}, {"REMARK2", line.Remark2}},
                           {{"INC_NO", remark.Int("INC_NO")}});
            return true;
        });
    CloseProgress(progress);
    // Returns without calling Commit, so the delete and writes are not committed.
    if (stopped) {
        result.FileFault = QStringLiteral("Import stopped. Nothing was imported.");
        return result;
    }
    // The second pass must show no fault, no problem and the same line count as the dry pass.
    if (!again.FileFault.isEmpty() || again.Listing.ProblemCount() > 0 ||
        again.Lines != result.Lines) {
        result.FileFault =
            QStringLiteral("The file changed while it was imported. Nothing was imported.");
        return result;
    }
    t.Commit();
    result.Done = true;
    return result;
}

ShareImportResult ImportShareRecords(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, const QString& path,
                                     ImportEncoding encoding) {
    // Answering No returns an empty result with Done false.
    if (!prompter.AskYesNo(QStringLiteral("Import Tax Data?"))) return {};
    try {
        ShareImportResult r = WriteShareFile(c, session, progress, path, encoding);
        if (!r.FileFault.isEmpty()) {
            // Adds the "Nothing was imported" ending unless the fault text already ends with
            // "imported.".
            prompter.Error(r.FileFault + (r.FileFault.endsWith(QLatin1String("imported."))
                                              ? QString()
                                              : QStringLiteral(". Nothing was imported.")));
            return r;
        }
        // Not done and no file fault means the dry pass found problems; they are shown together
        // with the skipped lines.
        if (!r.Done) {
            prompter.Error(
                QStringLiteral("%1 problems; nothing was imported.\n")
                    .arg(r.Listing.ProblemCount()) +
                (r.Listing.Problems() + r.Listing.SkippedLines()).join(QLatin1Char('\n')));
            return r;
        }
        // After a successful import, each skipped line is shown as a warning.
        for (const QString& message : r.Listing.SkippedLines()) prompter.Warning(message);
        prompter.Information(QStringLiteral(" Import data completed"));
        return r;
    } catch (const DbError& e) {
        CloseProgress(progress);
        prompter.Error(e.Message + QStringLiteral(" Nothing was imported."));
        return {};
    }
}

}  // namespace ye::records
