#pragma once
// "Allowance / Deduction Code Maintenance": the tax line and benefit-in-kind column of every pay
// code of the year. Insert or a double-click adds a code, F4 or a right click deletes one; a
// row is stored when the cursor leaves it.

#include "setup/tax_lines.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace ye::gui {

class FrozenColumns;

class TFormAllowance : public QDialog {
    Q_OBJECT
public:
    TFormAllowance(Connection& c, const SessionContext& session, Prompter& prompter,
                   QWidget* parent = nullptr);
    // Closing: the questions and checks of the window; it stays open when they say so.
    void reject() override;

    TaxLineModel* Model() const { return model_; }
    QTableView* Grid() const { return view_; }
    QLineEdit* SearchBox() const { return search_; }
    QLabel* SearchLabel() const { return searchLabel_; }
    QRadioButton* ByCode() const { return byCode_; }
    QRadioButton* ByDescription() const { return byDescription_; }
    QSpinBox* FixedColumns() const { return fixed_; }
    QLabel* Hint() const { return hint_; }

    // Insert: a new row, its code cell current.
    void AddCode();
    // F4: deletes the current row after the questions.
    void DeleteCurrent();
    // Moves the cursor; a pending row is stored first and stays current when refused.
    bool MoveTo(int row, int column = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(const QString& text);
    void SetOrder(TaxLineOrder order);

    const SessionContext& session_;
    Prompter& prompter_;
    TaxLineModel* model_;
    QTableView* view_;
    QLineEdit* search_;
    QLabel* searchLabel_;
    QRadioButton* byCode_;
    QRadioButton* byDescription_;
    QSpinBox* fixed_;
    QLabel* hint_;
    FrozenColumns* frozen_;
    bool moving_ = false;
};

}  // namespace ye::gui
