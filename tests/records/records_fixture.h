#pragma once
// A small company for the record windows and imports: employees seen by ANN (and some only by
// BOB), the company row of the year, and files written into a scratch folder.

#include "data/query.h"
#include "data/row_writer.h"
#include "tests/ir8a/steps_fixture.h"

#include <QFile>

namespace ye::test {

// Remembers every progress text.
class RecordingProgress : public SilentProgress {
public:
    void SetMessage(const QString& message) override {
        SilentProgress::SetMessage(message);
        Messages << message;
    }
    QStringList Messages;
};

class RecordsTest : public Ir8aStepsTest {
protected:
    void SetUp() override {
        Ir8aStepsTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        Execute(Db(), "UPDATE PAYPARA1 SET CO_REG = '199912345K' WHERE YEAR = '2014'");
        session.UserId = "ANN";
        session.CompanyCode = "";
    }
    // An employee with his hire and termination dates and income tax number.
    void Person(const char* no, QDate hired, QDate left = {}, const QVariant& taxNo = {},
                std::initializer_list<const char*> users = {"ANN"}, const char* company = "") {
        QVariantMap v{{"EMP_NO", no},
                      {"EMP_NAME", QString("Name of ") + no},
                      {"HIRED_DATE", hired},
                      {"PAY_GROUP", "M"},
                      {"COMPANY_CODE", company},
                      {"ADDR1", QString("1 Road ") + no},
                      {"ADDR2", "Level 2"},
                      {"ADDR3", "Singapore"},
                      {"POSTAL_CODE", "123456"}};
        if (left.isValid()) v.insert("TERMINATION_DATE", left);
        if (taxNo.isValid()) v.insert("INCOME_TAX_AC_NO", taxNo);
        Insert("EMPLOYEE", v);
        for (const char* user : users) Insert("EMPSERV", {{"EMP_NO", no}, {"USERID", user}});
    }
    QString WriteFile(const QString& name, const QString& text) {
        QFile f(dir.File(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return dir.File(name);
    }
    // The rows of a select as texts of the given columns ("$COL": an amount with 2 decimals,
    // "#COL": a float with 6 decimals).
    QStringList Dump(const QString& sql, const QStringList& columns) {
        QStringList out;
        for (const Row& r : SelectRows(Db(), sql)) {
            QStringList values;
            for (const QString& col : columns) {
                if (col.startsWith('$')) {
                    values << r.Amount(col.mid(1)).Text(2);
                    continue;
                }
                if (col.startsWith('#')) {
                    values << QString::number(r.Float(col.mid(1)), 'f', 6);
                    continue;
                }
                const QVariant v = r.Value(col);
                if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                    values << r.Date(col).toString("yyyy-MM-dd");
                else
                    values << r.Text(col);
            }
            out << values.join("|");
        }
        return out;
    }

    SessionContext session;
    RecordingProgress recording;
    TempDir dir;
};

}  // namespace ye::test
