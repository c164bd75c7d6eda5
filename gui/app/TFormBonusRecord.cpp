/*
 * Shows one employee's bonus rows in an editable table. OpenBonusRecord reads the session's
 * employees, lets the user pick one from a lookup sorted by employee number, and builds the
 * dialog, whose model loads that employee's rows during construction. A database error at any of
 * these steps is shown through the prompter and ends the action.
 */
#include "gui/app/TFormBonusRecord.h"

#include "app/main_window.h"
#include "gui/util/LookupDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ye::gui {

TFormBonusRecord::TFormBonusRecord(Connection& c, const SessionContext& session, Prompter& prompter,
                                   const QString& empCode, QWidget* parent)
    : QDialog(parent), prompter_(prompter), model_(new BonusRecordModel(c, session, this)),
      view_(new QTableView(this)) {
    setWindowTitle("Bonus Record - " + empCode);
    // Load runs inside the constructor, so a DbError from it leaves the constructor;
    // OpenBonusRecord catches it.
    model_->Load(empCode);
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    view_->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(buttons);
    resize(1000, 420);
    connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
            [this] { Save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormBonusRecord::reject);
}

bool TFormBonusRecord::Save() {
    try {
        model_->Save();
        return true;
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
}

void TFormBonusRecord::reject() {
    // With unsaved changes the user is asked: No closes without saving, Yes closes only after a
    // successful save, and a failed save keeps the dialog open with its edits.
    if (model_->AnyChanged() && prompter_.AskYesNo("Save changes ?") && !Save()) return;
    QDialog::reject();
}

void OpenBonusRecord(WindowContext& w) {
    std::vector<Row> employees;
    try {
        employees = EmployeesByNric(w.Data, w.Session);
    } catch (const DbError& e) {
        w.Prompt.Error(e.Message);
        return;
    }
    std::sort(employees.begin(), employees.end(),
              [](const Row& a, const Row& b) { return a.Text("EMP_NO") < b.Text("EMP_NO"); });
    LookupSpec lookup{"Bonus Record", {"EMP_NO", "EMP_NAME", "NEW_IC"}, {}, false};
    for (const Row& r : employees)
        lookup.Rows.push_back({r.Text("EMP_NO"), r.Text("EMP_NAME"), r.Text("NEW_IC")});
    const auto chosen = ShowLookup(lookup, w.Parent);
    if (!chosen) return;
    try {
        TFormBonusRecord dialog(w.Data, w.Session, w.Prompt,
                                lookup.Rows[static_cast<size_t>(*chosen)][0], w.Parent);
        dialog.exec();
    } catch (const DbError& e) {
        w.Prompt.Error(e.Message);
    }
}

}  // namespace ye::gui
