#pragma once
// "Year End Program": the hub of one company's year-end work. Numbered buttons give the order
// of work; every further window is opened through the window registry.

#include "app/session.h"
#include "gui/app/window_registry.h"
#include "gui/util/LookupDialog.h"

#include <QDialog>
#include <QMap>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ye::gui {

class TFormMain : public QDialog {
    Q_OBJECT
public:
    TFormMain(Connection& data, SessionContext& session, Prompter& prompter, Progress& progress,
              const Clock& clock, const WindowRegistry& registry, QWidget* parent = nullptr);

    // Runs the checks of showing the window and counts the employees.
    void Prepare();
    // "Emp Size : " again after a change of selection.
    void Recount();

    void QuerySelection();
    void SelectCompany();
    void QuickSearchByNric();
    void QueryExpert();
    void AdhocQuery();
    // Opens a window by name; E- windows clean E_IRAS afterwards.
    void OpenWindow(const QString& name);

    QString UserPanelText() const;
    QString SizePanelText() const;
    QString QueryPanelText() const;
    // The fourth panel of the status bar: what the last long run did.
    void ShowStatusNote(const QString& text);
    QString StatusNoteText() const;
    // Tooltip of an entry whose window is not in this version yet.
    static QString NotAvailableTip();
    // Asked when Esc is pressed in the window (its close box closes without asking).
    static QString CloseQuestion();
    int EmployeeCount() const { return count_; }
    QPushButton* Button(const QString& caption) const;
    QAction* Action(const QString& caption) const;
    QMenu* EIrasMenu() const { return eIrasMenu_; }

    // Lookups are shown through this; tests choose rows here.
    LookupChooser Chooser = ShowLookup;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* AddButton(const QString& caption, const QString& window = {});
    // window: the registered window the entry needs; without it the entry is disabled.
    QAction* AddAction(QMenu* menu, const QString& caption, std::function<void()> run,
                       const QString& window = {});
    QAction* AddWindowAction(QMenu* menu, const QString& caption, const QString& window);
    void ShowAvailability();
    void ClearAllEIras();
    void PayHistoryGenerate();
    void Parameters();

    Connection& data_;
    SessionContext& session_;
    Prompter& prompter_;
    Progress& progress_;
    const Clock& clock_;
    const WindowRegistry& registry_;
    QLabel* userPanel_;
    QLabel* sizePanel_;
    QLabel* queryPanel_;
    QLabel* notePanel_;
    QMap<QObject*, QString> needs_;  // entry -> the window it opens
    QMenu* eIrasMenu_ = nullptr;
    QAction* eIrasMenuAction_ = nullptr;
    QAction* selectCompany_ = nullptr;
    QAction* modifyBonus_ = nullptr;
    QAction* formE_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<QAction*> actions_;
    int count_ = 0;
};

}  // namespace ye::gui
