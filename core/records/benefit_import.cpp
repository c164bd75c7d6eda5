#include "records/benefit_import.h"

#include "data/query.h"
#include "data/row_writer.h"
#include "records/record_employees.h"

namespace ye::records {

namespace {

enum class FieldKind { Text, Amount, Date, Count, Float };

struct ImportField {
    int Field;  // 1-based position on the line
    const char* Column;
    FieldKind Kind;
};

// The columns of a line, in the order the update sets them.
const std::vector<ImportField>& ImportFields() {
    static const std::vector<ImportField> fields{
        {2, "RESIDENCE_VALUE", FieldKind::Amount},
        {3, "ADDR1", FieldKind::Text},
        {4, "ADDR2", FieldKind::Text},
        {5, "ADDR3", FieldKind::Text},
        {6, "POSTAL", FieldKind::Text},
        {7, "OCCP_FROM", FieldKind::Date},
        {8, "OCCP_TO", FieldKind::Date},
        {9, "NO_OF_DAY", FieldKind::Amount},
        {10, "AV/RENT_EMPLOYER", FieldKind::Amount},
        {11, "AVRENT_EMPLOYEE1", FieldKind::Amount},
        {12, "TOTAL_OF_FURNITURE", FieldKind::Amount},
        {13, "VALUE_OF_FURNITURE", FieldKind::Amount},
        {14, "VALUE_SWIMMING", FieldKind::Amount},
        {15, "UNIT_SWIMMING", FieldKind::Amount},
        {16, "DAY_SWIMMING", FieldKind::Float},
        {17, "PUBLICUTILITIES", FieldKind::Amount},
        {18, "TEL", FieldKind::Amount},
        {19, "PAGER", FieldKind::Amount},
        {20, "SUITCASE", FieldKind::Amount},
        {21, "GOLFBAG", FieldKind::Amount},
        {22, "CAMERA", FieldKind::Amount},
        {23, "SERVANT", FieldKind::Amount},
        {24, "DRIVER", FieldKind::Amount},
        {25, "UPKEEP", FieldKind::Amount},
        {26, "TOTAL_ACCUM", FieldKind::Amount},
        {27, "COST_OF_HOME", FieldKind::Amount},
        {28, "HOME_PASSAGE_SELF", FieldKind::Amount},
        {29, "HOME_PASSAGE_WIFE", FieldKind::Amount},
        {30, "HOME_PASSAGE_CHILD", FieldKind::Amount},
        {31, "QHQ_STATUS", FieldKind::Text},
        {32, "INTEREST_PAYMENT1", FieldKind::Amount},
        {33, "LIFE_INSURANCE1", FieldKind::Amount},
        {34, "FREE_HOLIDAY1", FieldKind::Amount},
        {35, "EDUCATIOANL_EXPENSE1", FieldKind::Amount},
        {36, "NON_MONETORY_AWARD1", FieldKind::Amount},
        {37, "CLUD_FEE1", FieldKind::Amount},
        {38, "ASSET_GAIN1", FieldKind::Amount},
        {39, "VEHICLE_COST1", FieldKind::Amount},
        {40, "CAR_BENEFIT1", FieldKind::Amount},
        {41, "BENEFIT_REMARK", FieldKind::Text},
        {43, "OTHER_BENEFIT1", FieldKind::Amount},
        {44, "FURNITURE_RENT", FieldKind::Amount},
        {45, "FURNITURE_VALUE", FieldKind::Amount},
        {46, "HOTEL_ACCOMMODATION", FieldKind::Amount},
        {47, "HOTEL_AMT", FieldKind::Amount},
        {48, "FURNITURE_INDICATOR", FieldKind::Text},
        {49, "NO_OF_EMP_SHARE", FieldKind::Count},
    };
    return fields;
}

struct ImportLine {
    int LineNo = 0;  // 1-based line of the file
    QString EmpNo;   // as the master spells it
    QVariantMap Values;
    bool BlankRemark = false;
};

QString LineText(int lineNo) {
    return QStringLiteral("Line %1: ").arg(lineNo);
}

}  // namespace

QVariantMap NewMainRowValues() {
    QVariantMap v{{"REC_ID", "O"},
                  {"REC_COUNT_ID", 1},
                  {"RETRENCH_APPROVED", "N"},
                  {"S45", "N"},
                  {"INCOME_TAX", "N"},
                  {"OTHER_CONTRIBUTE", "F"},
                  {"RECORD_INDICATOR", "F"},
                  {"ID_TYPE", "F"}};
    for (const char* column : {"GRATUITY_REMARK", "DETAIL_SHARE", "REMARK", "RETIRE_NAME",
                               "BENEFIT_REMARK", "LUMPSUM_DESC1", "LUMPSUM_DESC2", "TAX_REMARK"})
        v.insert(QLatin1String(column), QStringLiteral("NA"));
    return v;
}

BenefitImportResult ImportBenefitDetails(Connection& c, const SessionContext& session,
                                         Prompter& prompter, Progress& progress,
                                         const QString& path) {
    BenefitImportResult result;
    QString fileName = path;
    fileName.remove(QLatin1Char('"'));
    if (fileName.trimmed().isEmpty()) return result;
    QString error;
    const auto lines = ReadTextLines(fileName, &error);
    if (!lines) {
        prompter.Error(QStringLiteral("Unable to read ") + fileName + QStringLiteral(": ") + error);
        return result;
    }
    try {
        const VisibleEmployeeIndex visible(UserEmployees(c, session));
        // Every line is read and checked before anything is written.
        std::vector<ImportLine> work;
        for (qsizetype i = 1; i < lines->size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            QStringList fields = lines->at(i).split(QLatin1Char(','));
            if (fields.size() > 256) fields = fields.mid(0, 256);
            auto field = [&fields](int n) {
                return n <= fields.size() ? fields.at(n - 1) : QString();
            };
            const auto empNo = visible.Find(field(1));
            if (!empNo) {
                ++result.Skipped;
                continue;
            }
            ImportLine line;
            line.LineNo = lineNo;
            line.EmpNo = *empNo;
            for (const ImportField& f : ImportFields()) {
                const QString text = field(f.Field);
                const QString column = QLatin1String(f.Column);
                switch (f.Kind) {
                case FieldKind::Text:
                    line.Values.insert(column, text);
                    break;
                case FieldKind::Date: {
                    bool ok = true;
                    const auto d = ParseShortDate(text, &ok);
                    if (!ok) {
                        prompter.Error(LineText(lineNo) + QStringLiteral("\"") + text +
                                       QStringLiteral("\" is not a valid date (dd/mm/yyyy) for ") +
                                       column + QStringLiteral(". Nothing was imported."));
                        return result;
                    }
                    line.Values.insert(column,
                                       d ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>()));
                    break;
                }
                case FieldKind::Amount:
                case FieldKind::Float:
                case FieldKind::Count: {
                    const auto m = ParseImportAmount(text);
                    const bool whole =
                        !m || f.Kind != FieldKind::Count || m->Raw() % Money::Scale == 0;
                    if (!m || !whole) {
                        prompter.Error(LineText(lineNo) + QStringLiteral("\"") + text +
                                       QStringLiteral("\" is not a valid number for ") + column +
                                       QStringLiteral(". Nothing was imported."));
                        return result;
                    }
                    if (f.Kind == FieldKind::Count)
                        line.Values.insert(column, QVariant(qint64(m->Raw() / Money::Scale)));
                    else if (f.Kind == FieldKind::Float)
                        line.Values.insert(column, m->ToDouble());
                    else
                        line.Values.insert(column, QVariant::fromValue(*m));
                    break;
                }
                }
            }
            line.Values.insert(QStringLiteral("TOTAL_BENEFIT"), QVariant::fromValue(Money()));
            line.BlankRemark = field(41).isEmpty();
            work.push_back(std::move(line));
        }

        ShowProgress(progress, static_cast<int>(work.size()),
                     QStringLiteral("Update Value In Kind record :"));
        Transaction t(c);
        for (const ImportLine& line : work) {
            progress.SetMessage(QStringLiteral("Update Value In Kind record :") + line.EmpNo);
            if (!StepProgress(progress)) {
                CloseProgress(progress);
                prompter.Warning(QStringLiteral("Import stopped. Nothing was imported."));
                return result;
            }
            try {
                const QVariantMap key{
                    {"EMPCODE", line.EmpNo}, {"YEAR", session.IncomeYearText}, {"REC_ID", "O"}};
                const bool exists =
                    !SelectOne(c,
                               QStringLiteral("SELECT EMPCODE FROM IRDX8A WHERE EMPCODE = :EMPCODE "
                                              "AND YEAR = :YEAR AND REC_ID = :REC_ID"),
                               key)
                         .IsEmpty();
                if (exists) {
                    UpdateRows(c, QStringLiteral("IRDX8A"), line.Values, key);
                    ++result.Updated;
                } else {
                    QVariantMap values = NewMainRowValues();
                    for (auto it = line.Values.begin(); it != line.Values.end(); ++it)
                        values.insert(it.key(), it.value());
                    if (line.BlankRemark)
                        values.insert(QStringLiteral("BENEFIT_REMARK"), QStringLiteral("NA"));
                    values.insert(QStringLiteral("EMPCODE"), line.EmpNo);
                    values.insert(QStringLiteral("YEAR"), session.IncomeYearText);
                    InsertRow(c, QStringLiteral("IRDX8A"), values);
                    ++result.Inserted;
                }
            } catch (const DbError& e) {
                throw DbError(LineText(line.LineNo) + e.Message);
            }
        }
        t.Commit();
        CloseProgress(progress);
        result.Done = true;
        return result;
    } catch (const DbError& e) {
        CloseProgress(progress);
        prompter.Error(e.Message + QStringLiteral(" Nothing was imported."));
        return BenefitImportResult{};
    }
}

}  // namespace ye::records
