#pragma once
// "Query Generator" ("Query Expert"): saved selections, each a grid of condition rows (field,
// comparison, value, brackets, AND/OR), kept in QUERYHD and QUERY. "Adhoc Query": one
// condition that becomes the selection "AD-HOC" at once.

#include "app/query_clause.h"
#include "app/session.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTableWidget;

namespace ye::gui {

// A grid of condition rows.
class ConditionGrid : public QWidget {
    Q_OBJECT
public:
    explicit ConditionGrid(QWidget* parent = nullptr);
    void SetRows(const std::vector<ConditionRow>& rows);
    std::vector<ConditionRow> Rows() const;
    void AddRow();
    void RemoveCurrentRow();
    QTableWidget* Table() const { return table_; }

private:
    void SetRow(int r, const ConditionRow& row);
    QTableWidget* table_;
};

class TFormQueryGenerator : public QDialog {
    Q_OBJECT
public:
    TFormQueryGenerator(Connection& c, SessionContext& session, Prompter& prompter,
                        QWidget* parent = nullptr);
    // Saves the code, description and rows on screen; false when refused (message shown).
    bool SaveCurrent();
    void LoadCode(const QString& code);
    QLineEdit* CodeEdit() const { return code_; }
    QLineEdit* DescriptionEdit() const { return description_; }
    ConditionGrid* Grid() const { return grid_; }
    QListWidget* Codes() const { return codes_; }

private:
    void Reload();
    void DeleteCurrent();

    Connection& c_;
    SessionContext& session_;
    Prompter& prompter_;
    QListWidget* codes_;
    QLineEdit* code_;
    QLineEdit* description_;
    ConditionGrid* grid_;
};

class TFormAdhocQuery : public QDialog {
    Q_OBJECT
public:
    TFormAdhocQuery(Connection& c, SessionContext& session, Prompter& prompter,
                    QWidget* parent = nullptr);
    // Builds the condition; on success it becomes the selection "AD-HOC" and the dialog
    // closes as accepted.
    void Apply();
    ConditionGrid* Grid() const { return grid_; }

private:
    Connection& c_;
    SessionContext& session_;
    Prompter& prompter_;
    ConditionGrid* grid_;
};

}  // namespace ye::gui
