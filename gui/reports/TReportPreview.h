#pragma once
// The preview window of every report: one page at a time at the chosen zoom, page buttons, a
// page number box, "Find employee" (number or name: his first page), a status line, and
// "&Print" to send the whole document to the session's printer.

#include "reports/page_model.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QScrollArea;

namespace ye::gui {

class TReportPreview : public QDialog {
    Q_OBJECT
public:
    // print sends the document to the printer ("&Print" of the window); empty hides the button.
    TReportPreview(const reports::Document& doc,
                   std::function<void(const reports::Document&)> print, QWidget* parent = nullptr);

    int PageIndex() const { return page_; }
    int PageCount() const { return static_cast<int>(doc_.Pages.size()); }
    void ShowPage(int index);
    QString PageText() const;
    QPushButton* PrintButton() const { return printButton_; }
    // The zoom in per cent of the page's real size; FitWidth fits the page width and
    // WholePage the whole page into the window.
    static constexpr int FitWidth = 0;
    static constexpr int WholePage = -1;
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    // The first page that carries the text: a text item equal to it (an employee number, an
    // NRIC) on the earliest page, else the earliest page with a text containing it (a name);
    // case does not matter. -1 when no page has it.
    int FindPage(const QString& text) const;
    // "Find employee": jumps to the page, or says in the status line that none has it.
    bool FindEmployee(const QString& text);
    void SetStatus(const QString& text);
    QString StatusText() const;
    QSpinBox* PageBox() const { return pageBox_; }
    QLineEdit* FindBox() const { return findBox_; }
    QComboBox* ZoomChoice() const { return zoomChoice_; }
    // The size of the page as shown, in pixels.
    QSize ShownPageSize() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Render();
    const reports::Document& doc_;
    std::function<void(const reports::Document&)> print_;
    int page_ = 0;
    int zoom_ = 0;
    QLabel* image_;
    QLabel* pageLabel_;
    QScrollArea* scroll_;
    QComboBox* zoomChoice_;
    QSpinBox* pageBox_;
    QLineEdit* findBox_;
    QLabel* status_;
    QPushButton* printButton_;
};

}  // namespace ye::gui
