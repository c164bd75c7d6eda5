#include "mail/eiras_documents.h"

#include "data/connection.h"
#include "data/sql_helpers.h"
#include "mail/mail_texts.h"
#include "mail/pdf_encrypt.h"
#include "mail/private_files.h"
#include "reports/ir8a_layouts.h"
#include "reports/report_painter.h"

#include <QDir>
#include <map>

namespace ye::mail {

void StoreEirasDocument(Connection& c, const SessionContext& session, const QString& empNo,
                        const QString& type, const QByteArray& pdf) {
    const QVariantMap key{{QStringLiteral("EMPNO"), empNo},
                          {QStringLiteral("YEAR"), session.IncomeYearText},
                          {QStringLiteral("TYPE"), type}};
    Transaction t(c);
    const Row found = SelectOne(c,
                                QStringLiteral("SELECT COUNT(*) AS N FROM E_IRAS WHERE EMPNO = "
                                               ":EMPNO AND YEAR = :YEAR AND TYPE = :TYPE"),
                                key);
    QVariantMap params = key;
    params.insert(QStringLiteral("REPORT"), pdf);
    if (found.Int(QStringLiteral("N")) > 0) {
        Execute(c,
                QStringLiteral("UPDATE E_IRAS SET REPORT = :REPORT WHERE EMPNO = :EMPNO AND YEAR = "
                               ":YEAR AND TYPE = :TYPE"),
                params);
    } else {
        params.insert(QStringLiteral("USERID"), session.UserId);
        Execute(c,
                QStringLiteral("INSERT INTO E_IRAS (EMPNO, YEAR, TYPE, USERID, REPORT) VALUES "
                               "(:EMPNO, :YEAR, :TYPE, :USERID, :REPORT)"),
                params);
    }
    t.Commit();
}

std::vector<EirasRow> EirasDocumentsOf(Connection& c, const SessionContext& session,
                                       const QString& empNo) {
    std::vector<EirasRow> out;
    for (const Row& r : SelectRows(
             c,
             QStringLiteral("SELECT TYPE, REPORT FROM E_IRAS WHERE EMPNO = "
                            ":EMPNO AND YEAR = :YEAR ORDER BY TYPE"),
             {{QStringLiteral("EMPNO"), empNo}, {QStringLiteral("YEAR"), session.IncomeYearText}}))
        out.push_back(
            {r.Text(QStringLiteral("TYPE")), r.Value(QStringLiteral("REPORT")).toByteArray()});
    return out;
}

GenerationResult GenerateEirasDocuments(Connection& c, const SessionContext& session,
                                        Prompter& prompter, Progress& progress,
                                        const QStringList& employees, const QString& type,
                                        const QString& fileKind, const EmployeeRenderer& render) {
    GenerationResult result;
    const bool keepFiles =
        session.UserId.compare(QLatin1String("VUDURAZE"), Qt::CaseInsensitive) == 0;
    ShowProgress(progress, static_cast<int>(employees.size()),
                 QStringLiteral("Generating PDF file..."));
    for (const QString& emp : employees) {
        progress.SetMessage(QStringLiteral("Generating PDF file...") + emp);
        if (!StepProgress(progress)) {
            result.Stopped = true;
            CloseProgress(progress);
            return result;
        }
        QByteArray pdf;
        QString error;
        if (!render(emp, &pdf, &error)) {
            CloseProgress(progress);
            prompter.Error(error);
            return result;
        }
        if (pdf.isEmpty()) continue;  // the report printed nothing for him
        try {
            StoreEirasDocument(c, session, emp, type, pdf);
        } catch (const DbError& e) {
            CloseProgress(progress);
            prompter.Error(e.Message);
            return result;
        }
        ++result.Stored;
        if (keepFiles) {
            const QString folder =
                session.TempFolder.isEmpty() ? QDir::tempPath() : session.TempFolder;
            QString writeError;
            if (!WritePrivateFile(QDir(folder).filePath(FileSafeEmpNo(emp) + fileKind +
                                                        session.IncomeYearText +
                                                        QStringLiteral(".pdf")),
                                  pdf, &writeError))
                prompter.Warning(writeError);
            prompter.Information(QStringLiteral("Generating PDF file...") + emp);
        }
    }
    CloseProgress(progress);
    result.Ok = true;
    return result;
}

GenerationResult GenerateIr8aDocuments(reports::ReportServices& services, Progress& progress,
                                       const reports::PrintOptions& options) {
    using namespace reports;
    PrintOptions o = options;
    o.SortIndex = SortEmpNo;
    // The documents carry the IR8E heading; its instruction texts are left out as on print.
    o.Ir8eHeading.Checked = true;
    o.Presealed.Checked = false;
    const auto data =
        LoadFormData(services.Data, services.Session, o, FormQueryKind::Ir8aForm, services.Prompt);
    if (!data) return {};
    QStringList employees;
    std::map<QString, std::vector<FormRecord>> records;
    for (const FormRecord& r : data->Records) {
        const QString emp = r.Data.Text(QStringLiteral("EMP_NO"));
        if (!records.count(emp)) employees << emp;
        records[emp].push_back(r);
    }
    const EmployeeRenderer render = [&](const QString& emp, QByteArray* pdf, QString* error) {
        FormData one;
        one.Settings = data->Settings;
        one.Records = records[emp];
        const Document doc = BuildIr8aDocument(one, services.Session);
        if (doc.Pages.empty()) return true;
        return PdfBytes(doc, pdf, error);
    };
    return GenerateEirasDocuments(services.Data, services.Session, services.Prompt, progress,
                                  employees, QString::number(kinds::Ir8a), QStringLiteral("IR8A"),
                                  render);
}

int GenerateMailPasswords(Connection& c, Prompter& prompter) {
    if (!prompter.AskYesNo(QStringLiteral("It will overwrites all the passwords, Continue?")))
        return -1;
    try {
        Transaction t(c);
        const std::vector<Row> rows =
            SelectRows(c, QStringLiteral("SELECT DISTINCT EMP_NO FROM EMPLOYEE"));
        int changed = 0;
        SqlQuery update(c);
        update.Prepare(QStringLiteral("UPDATE EMPLOYEE SET E_PASS = :PASS WHERE EMP_NO = :EMPNO"));
        for (const Row& r : rows) {
            update.BindText(QStringLiteral("PASS"), RandomMailPassword());
            update.Bind(QStringLiteral("EMPNO"), r.Value(QStringLiteral("EMP_NO")));
            if (!update.Exec()) throw DbError(update.LastError());
            changed += update.RowsAffected();
        }
        t.Commit();
        return changed;
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return -1;
    }
}

std::vector<PasswordRow> MailPasswordRows(Connection& c, const QStringList& employees,
                                          const QDate& today) {
    std::vector<PasswordRow> out;
    if (employees.isEmpty()) return out;
    const SqlClause in = AddCodeInList(employees, QStringLiteral("EMP_NO"), QString());
    for (const Row& r :
         SelectRows(c,
                    QStringLiteral("SELECT EMP_NO, EMP_NAME, E_PASS, TERMINATION_DATE "
                                   "FROM EMPLOYEE WHERE ") +
                        in.Text + QStringLiteral(" ORDER BY EMP_NAME, EMP_NO"),
                    in.Params))
        if (NotTerminatedBeforeMonth(r.Date(QStringLiteral("TERMINATION_DATE")), today))
            out.push_back({r.Text(QStringLiteral("EMP_NO")), r.Text(QStringLiteral("EMP_NAME")),
                           r.Text(QStringLiteral("E_PASS"))});
    return out;
}

void SaveMailPassword(Connection& c, const QString& empNo, const QString& password) {
    Execute(c, QStringLiteral("UPDATE EMPLOYEE SET E_PASS = :PASS WHERE EMP_NO = :EMPNO"),
            {{QStringLiteral("PASS"), password}, {QStringLiteral("EMPNO"), empNo}});
}

}  // namespace ye::mail
