#pragma once
// The preview window of every report: one page at a time at the chosen zoom, page buttons,
// and "&Print" to send the whole document to the session's printer.

#include "reports/page_model.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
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
    // The zoom in per cent of the page's real size; 0 fits the page width.
    void SetZoom(int percent);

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
    QPushButton* printButton_;
};

}  // namespace ye::gui
