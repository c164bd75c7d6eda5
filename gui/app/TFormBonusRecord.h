#pragma once
// "Bonus Record": one employee's YTDEMPL rows of the income year in an editable grid.

#include "app/bonus_record.h"
#include "gui/app/window_registry.h"

#include <QDialog>

class QTableView;

namespace ye::gui {

class TFormBonusRecord : public QDialog {
    Q_OBJECT
public:
    TFormBonusRecord(Connection& c, const SessionContext& session, Prompter& prompter,
                     const QString& empCode, QWidget* parent = nullptr);
    BonusRecordModel* Model() const { return model_; }
    // Saves the changes; false when the store refused them (message shown).
    bool Save();

protected:
    void reject() override;

private:
    Prompter& prompter_;
    BonusRecordModel* model_;
    QTableView* view_;
};

// Chooses one of the user's employees, then opens the grid.
void OpenBonusRecord(WindowContext& context);

}  // namespace ye::gui
