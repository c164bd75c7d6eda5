#pragma once
// "Period Initialize": the CPF recalculation of the year ("3.) Recalculate CPF *"). "&Process"
// runs it for the user's employees; F10 shows the options that rewrite wages, clear voluntary
// records and leave the employer's bonus share out; F11 empties EMPBONUS after a question.
// While it runs, the window "Payroll Initialization" shows the payroll run being processed.

#include "app/session.h"
#include "cpf/cpf_recalc.h"
#include "util/progress.h"
#include "util/prompter.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ye::gui {

// The window of the running recalculation: the caption of the payroll run and the employees
// processed in it.
class PayrollInitializationWindow : public QDialog, public cpf::CpfRunLog {
    Q_OBJECT
public:
    explicit PayrollInitializationWindow(QWidget* parent = nullptr);
    void RunStarted(const QString& caption) override;
    void EmployeeLine(const QString& line) override;
    void RunEnded(const QString& line) override;

    QString Caption() const;
    // The lines of the current run, as shown.
    QStringList MemoLines() const;

private:
    void Flush();
    QLabel* caption_;
    QPlainTextEdit* memo_;
    QStringList pending_;
    QStringList lines_;
};

// The MEMO listing at the end of a recalculation: one line per warning.
class MemoListingWindow : public QDialog {
    Q_OBJECT
public:
    MemoListingWindow(const QStringList& lines, QWidget* parent = nullptr);
    QString Text() const;

private:
    QPlainTextEdit* text_;
};

// The line the main window's status bar shows after a run: how it ended, for how many
// employees and when; "" when the run was refused before it changed anything.
QString RecalculationNote(const cpf::CpfRecalcResult& result, const QDateTime& when);

class TFormPeriodInitialize : public QDialog {
    Q_OBJECT
public:
    TFormPeriodInitialize(Connection& data, SessionContext& session, Prompter& prompter,
                          Progress& progress, QWidget* parent = nullptr);

    QPushButton* ProcessButton() const { return process_; }
    QPushButton* CancelButton() const { return cancel_; }
    QCheckBox* RecalcWages() const { return recalcWages_; }
    QCheckBox* ClearVoluntary() const { return clearVoluntary_; }
    QCheckBox* ExcludeBonusp() const { return excludeBonusp_; }
    QCheckBox* NoBonuspInCpfMax() const { return noBonuspInCpfMax_; }
    const QString& Period() const { return period_; }
    const QString& Cycle() const { return cycle_; }
    // The options as the run sees them: an option counts only when shown and ticked.
    cpf::CpfRecalcOptions Options() const;
    const cpf::CpfRecalcResult& LastResult() const { return result_; }
    PayrollInitializationWindow* RunWindow() const { return runWindow_; }
    // The MEMO listing of the last run while it is open.
    MemoListingWindow* Listing() const { return listing_; }

    // "&Process".
    void RecalculateCpf();
    // True once "&Process" ran (refused runs do not count).
    bool Ran() const { return ran_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowHiddenOptions();
    void ClearBonusRecords();

    Connection& data_;
    SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    QString period_;
    QString cycle_;
    QCheckBox* recalcWages_;
    QCheckBox* clearVoluntary_;
    QCheckBox* excludeBonusp_;
    QCheckBox* noBonuspInCpfMax_;
    QPushButton* process_;
    QPushButton* cancel_;
    PayrollInitializationWindow* runWindow_;
    QPointer<MemoListingWindow> listing_;
    cpf::CpfRecalcResult result_;
    bool checkedYear_ = false;
    bool ran_ = false;
};

}  // namespace ye::gui
