#pragma once
// "Linked Employee data record": the EMPMERGE rows in an editable grid. A row is stored when
// the cursor leaves it (all rows in one transaction); F4 deletes the current row; "Clear All"
// and "Generate" replace the table.

#include "records/linked_employees.h"

#include <QDialog>
#include <QHash>

class QPushButton;
class QTableWidget;

namespace ye::gui {

class TFormLinkEmployee : public QDialog {
    Q_OBJECT
public:
    enum Column { From = 0, FromName, To, ToName, Hired };

    TFormLinkEmployee(Connection& c, const SessionContext& session, Prompter& prompter,
                      QWidget* parent = nullptr);
    QTableWidget* Grid() const { return grid_; }
    QPushButton* Button(const QString& caption) const;
    bool Pending() const { return pending_; }

    // Stores every row when something changed; false (row kept) on a refusal.
    bool Post();
    void AppendRow();
    void DeleteCurrentRow();
    void ClearAll();
    void Generate();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void ShowRows(const std::vector<records::LinkRow>& rows);
    std::vector<records::LinkRow> Rows() const;

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    QTableWidget* grid_;
    QList<QPushButton*> buttons_;
    QHash<QString, QString> names_;
    bool pending_ = false;
    bool filling_ = false;
};

}  // namespace ye::gui
