#pragma once
// The company window: the company list of the data root, an incremental search on the code,
// the "Total Staff" panel, "&OK" to open the highlighted company and "Exit".

#include "app/company_list.h"
#include "app/open_company.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ye::gui {

class TFormCompany : public QDialog {
    Q_OBJECT
public:
    // frontEnd, prompter and progress outlive the window.
    TFormCompany(const StartupSettings& settings, CompanyFrontEnd& frontEnd, Prompter& prompter,
                 Progress& progress, QWidget* parent = nullptr);
    ~TFormCompany() override;

    // Shows the window and runs until "Exit", its close box, or a refused user ends the
    // program. The window lives for the whole run: it hides while a company is open and shows
    // again when the main window or the login dialog closes.
    int Run();
    // Reads the company list again (start-up step 5); false when it could not be read.
    bool Reload();
    // "&OK": opens the highlighted company.
    void OpenCompany();
    QString CurrentCode() const;
    QString TotalStaffText() const;
    QString TempFolder() const { return tempFolder_; }
    Connection* CompanyData() const { return data_.get(); }
    // True after a user without access was refused: the program ends.
    bool Ended() const { return ended_; }

    QTableView* Grid() const { return grid_; }
    QLineEdit* SearchBox() const { return search_; }
    // "" while the search finds a company; otherwise says that none matches.
    QString SearchNoteText() const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ExitButton() const { return exit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Search(const QString& text);
    void SelectRow(int row);

    const StartupSettings& settings_;
    CompanyFrontEnd& frontEnd_;
    Prompter& prompter_;
    Progress& progress_;
    std::unique_ptr<Connection> list_;
    std::unique_ptr<Connection> data_;
    CompanyListModel* model_;
    QTableView* grid_;
    QLineEdit* search_;
    QLabel* searchNote_;
    QLabel* totalStaff_;
    QPushButton* ok_;
    QPushButton* exit_;
    QString tempFolder_;
    bool ended_ = false;
};

}  // namespace ye::gui
