#pragma once
// "FUND CONTRIBUTION - ADJUST MOSQ": the MOSQ/MENDAKI split of each employee's community fund
// deduction. "Generate" recomputes the rows not marked "Overwrite?"; edits are stored when the
// cursor leaves the row and when the window closes.

#include "setup/fund_contribution.h"
#include "setup/ir8a_seams.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace ye::gui {

class TFormMosq : public QDialog {
    Q_OBJECT
public:
    TFormMosq(Connection& c, const SessionContext& session, Prompter& prompter, const Clock& clock,
              MosqSplitter& splitter, QWidget* parent = nullptr);
    // Closing: the questions and checks of the window; it stays open when they say so.
    void reject() override;
    FundContributionModel* Model() const { return model_; }
    QTableView* Grid() const { return view_; }
    QPushButton* Button(const QString& caption) const;
    QLabel* Hint() const { return hint_; }

    void Generate();
    void DeleteCurrent();
    // First, previous, next and last row.
    void MoveTo(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reload();

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    MosqSplitter& splitter_;
    FundContributionModel* model_;
    QTableView* view_;
    QLabel* hint_;
    QList<QPushButton*> buttons_;
};

}  // namespace ye::gui
