#pragma once
// A lookup list: rows of a few columns, an incremental search on the first column, Enter or
// double-click to choose, Esc to cancel.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace ye::gui {

struct LookupSpec {
    QString Caption;
    QStringList Headers;
    std::vector<QStringList> Rows;
    bool Browse = false;  // only for browsing: no choice is made
};

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(const LookupSpec& lookup, QWidget* parent = nullptr);
    int ChosenRow() const;
    QTableWidget* Table() const { return table_; }
    QLineEdit* SearchBox() const { return search_; }

private:
    QTableWidget* table_;
    QLineEdit* search_;
};

// Shows a lookup and returns the chosen row; nullopt when cancelled. Tests replace it.
using LookupChooser = std::function<std::optional<int>(const LookupSpec&, QWidget* parent)>;
std::optional<int> ShowLookup(const LookupSpec& lookup, QWidget* parent);

}  // namespace ye::gui
