#include "records/share_records.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "records/record_employees.h"
#include "util/number.h"

#include <variant>

namespace ye::records {

using ir8a::ShareRecord;
using ir8a::ShareSection;

namespace {

constexpr int SlotsPerSection = 3;
constexpr int ImportFieldCount = 15;

QString NotAppendedText(const QString& empNo) {
    return QStringLiteral("Employee# ") + empNo + QStringLiteral(" Record not appended.");
}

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
        if (!StepProgress(progress)) break;
    }
    CloseProgress(progress);
    prompter.Information(QStringLiteral("Process Recalculation Done !"));
    return result;
}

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

ShareImportResult ImportShareRecords(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, const QString& path) {
    ShareImportResult result;
    if (!prompter.AskYesNo(QStringLiteral("Import Tax Data?"))) return result;
    QString error;
    const auto lines = ReadTextLines(path, &error);
    if (!lines) {
        prompter.Error(QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + error +
                       QStringLiteral(". Nothing was imported."));
        return result;
    }
    try {
        const VisibleEmployeeIndex visible(UserEmployees(c, session));
        // Every line is read and checked before anything changes. A line that cannot be
        // placed is reported when the import runs; lines are kept in file order.
        struct NotAppended {
            QString EmpNo;  // as the line spells it
        };
        std::vector<std::variant<ShareLine, NotAppended>> work;
        for (qsizetype i = 1; i < lines->size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            const QString& text = lines->at(i);
            if (text.trimmed().isEmpty()) continue;
            QStringList parts = text.split(QLatin1Char(','));
            const QString employee = parts.size() > 1 ? parts.at(1).trimmed() : QString();
            if (parts.size() > ImportFieldCount) {
                work.emplace_back(NotAppended{employee});
                continue;
            }
            // The text after the last comma is always field 15.
            QStringList fields(ImportFieldCount);
            for (qsizetype k = 0; k + 1 < parts.size(); ++k) fields[k] = parts.at(k);
            fields[ImportFieldCount - 1] = parts.last();
            if (parts.size() == 1) fields[0] = parts.first();
            const QString type = fields.at(0).trimmed();
            const auto section = ir8a::ShareSectionOfType(type);
            const auto empNo = visible.Find(employee);
            bool grantOk = true;
            const auto granted = ParseShortDate(fields.at(5), &grantOk);
            if (!section || *section == ShareSection::Remark || !empNo || !granted) {
                work.emplace_back(NotAppended{employee});
                continue;
            }
            ShareLine line;
            line.LineNo = lineNo;
            line.EmpNo = *empNo;
            line.Type = type;
            line.ShareType = fields.at(3).trimmed();
            line.Granted = *granted;
            bool ok = true;
            const auto exercised = ParseShortDate(fields.at(6), &ok);
            if (!ok) {
                prompter.Error(QStringLiteral("Line %1: \"").arg(lineNo) + fields.at(6) +
                               QStringLiteral("\" is not a valid date (dd/mm/yyyy). Nothing was "
                                              "imported."));
                return result;
            }
            if (exercised) line.Exercised = *exercised;
            double* numbers[] = {&line.Price, &line.AtGrant, &line.AtExercise, &line.Shares};
            for (int k = 0; k < 6; ++k) {
                const QString t = fields.at(7 + k).trimmed();
                bool numberOk = t.isEmpty();
                const double value = numberOk ? 0.0 : t.toDouble(&numberOk);
                if (!numberOk) {
                    prompter.Error(QStringLiteral("Line %1: \"").arg(lineNo) + fields.at(7 + k) +
                                   QStringLiteral("\" is not a valid number. Nothing was "
                                                  "imported."));
                    return result;
                }
                if (k < 4) *numbers[k] = value;
            }
            line.Remark1 = fields.at(13);
            line.Remark2 = fields.at(14);
            work.emplace_back(std::move(line));
        }

        ShowProgress(progress, static_cast<int>(work.size()),
                     QStringLiteral("Importing data in progress...!"));
        const auto [rcbNo, companyName] = NewRowCompany(c, session, true);
        QStringList notAppended;
        Transaction t(c);
        // The import replaces the year's share records of the employees the user may see.
        const SqlClause conditions =
            CombineClauses({session.UserQueryClause, session.SelectionClause});
        QVariantMap params = conditions.Params;
        params.insert(QStringLiteral("USERID"), session.UserId);
        params.insert(QStringLiteral("YEAR"), session.IncomeYearText);
        Execute(c,
                QStringLiteral("DELETE FROM APPD8B WHERE YEAR = :YEAR AND EMP_NO IN (SELECT "
                               "EMPLOYEE.EMP_NO FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = "
                               "EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = :USERID") +
                    AndText(conditions) + QStringLiteral(")"),
                params);
        for (const auto& item : work) {
            const NotAppended* refused = std::get_if<NotAppended>(&item);
            const ShareLine* current = std::get_if<ShareLine>(&item);
            progress.SetMessage(QStringLiteral("Importing Share Records :") +
                                (current ? current->EmpNo : refused->EmpNo));
            if (!StepProgress(progress)) {
                CloseProgress(progress);
                prompter.Warning(QStringLiteral("Import stopped. Nothing was imported."));
                return ShareImportResult{};
            }
            if (refused) {
                notAppended << NotAppendedText(refused->EmpNo);
                continue;
            }
            const ShareLine& line = *current;
            const QVariantMap key{{"E", line.EmpNo}, {"Y", session.IncomeYearText}};
            // The group: the first of the employee's groups with a free slot of the line's
            // section, else a new group after the last.
            qint64 group = 1;
            bool free = false;
            const bool hasFirst =
                !SelectOne(c,
                           QStringLiteral("SELECT INC_NO FROM APPD8B WHERE EMP_NO = :E AND "
                                          "YEAR = :Y AND GRPID = 1"),
                           key)
                     .IsEmpty();
            if (hasFirst) {
                QVariantMap typed = key;
                typed.insert(QStringLiteral("T"), line.Type);
                for (const Row& r : SelectRows(c,
                                               QStringLiteral("SELECT GRPID, DATE_SOG FROM APPD8B "
                                                              "WHERE EMP_NO = :E AND YEAR = :Y "
                                                              "AND TYPE = :T ORDER BY GRPID, "
                                                              "INC_NO"),
                                               typed)) {
                    group = r.Int("GRPID");
                    if (r.IsNull("DATE_SOG")) {
                        free = true;
                        break;
                    }
                }
                if (!free) ++group;
            }
            if (!free) {
                AppendGroup(c, session, line.EmpNo, group, rcbNo, companyName, line.ShareType);
                ++result.Groups;
            }
            const Row slot = SelectOne(
                c,
                QStringLiteral("SELECT * FROM APPD8B WHERE EMP_NO = :E "
                               "AND YEAR = :Y AND GRPID = :G AND TYPE = :T "
                               "AND DATE_SOG IS NULL ORDER BY INC_NO"),
                {{"E", line.EmpNo}, {"Y", session.IncomeYearText}, {"G", group}, {"T", line.Type}});
            if (slot.IsEmpty()) {
                notAppended << NotAppendedText(line.EmpNo);
                continue;
            }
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
            ++result.Lines;
            // The group's remark is taken from the first line that brings one.
            const Row remark =
                SelectOne(c,
                          QStringLiteral("SELECT INC_NO, REMARK1 FROM APPD8B WHERE "
                                         "EMP_NO = :E AND YEAR = :Y AND GRPID = :G "
                                         "AND TYPE = 'REM' ORDER BY INC_NO"),
                          {{"E", line.EmpNo}, {"Y", session.IncomeYearText}, {"G", group}});
            if (!remark.IsEmpty() && remark.Text("REMARK1").trimmed().isEmpty())
                UpdateRows(c, QStringLiteral("APPD8B"),
                           {{"REMARK1", line.Remark1}, {"REMARK2", line.Remark2}},
                           {{"INC_NO", remark.Int("INC_NO")}});
        }
        t.Commit();
        CloseProgress(progress);
        for (const QString& message : notAppended) prompter.Warning(message);
        result.NotAppended = static_cast<int>(notAppended.size());
        result.Done = true;
        prompter.Information(QStringLiteral(" Import data completed"));
        return result;
    } catch (const DbError& e) {
        CloseProgress(progress);
        prompter.Error(e.Message + QStringLiteral(" Nothing was imported."));
        return ShareImportResult{};
    }
}

}  // namespace ye::records
