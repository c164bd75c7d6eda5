#include "gui/reports/TReportPreview.h"

#include "reports/report_painter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ye::gui {

TReportPreview::TReportPreview(const reports::Document& doc,
                               std::function<void(const reports::Document&)> print, QWidget* parent)
    : QDialog(parent), doc_(doc), print_(std::move(print)), image_(new QLabel),
      pageLabel_(new QLabel(this)), scroll_(new QScrollArea(this)),
      zoomChoice_(new QComboBox(this)), printButton_(new QPushButton("&Print", this)) {
    setWindowTitle(doc.Title);
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, std::function<void()> run) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
        bar->addWidget(b);
        return b;
    };
    button("&First", [this] { ShowPage(0); });
    button("P&rior", [this] { ShowPage(page_ - 1); });
    button("&Next", [this] { ShowPage(page_ + 1); });
    button("&Last", [this] { ShowPage(PageCount() - 1); });
    bar->addWidget(pageLabel_);
    zoomChoice_->addItem("Page width", 0);
    for (int z : {50, 75, 100, 125, 150, 200})
        zoomChoice_->addItem(QStringLiteral("%1%").arg(z), z);
    connect(zoomChoice_, &QComboBox::currentIndexChanged, this,
            [this](int i) { SetZoom(zoomChoice_->itemData(i).toInt()); });
    bar->addWidget(zoomChoice_);
    bar->addStretch(1);
    printButton_->setAutoDefault(false);
    printButton_->setVisible(static_cast<bool>(print_));
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (print_) print_(doc_);
    });
    bar->addWidget(printButton_);
    button("&Close", [this] { accept(); });

    image_->setAlignment(Qt::AlignCenter);
    image_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(image_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    resize(900, 1000);
    ShowPage(0);
}

void TReportPreview::ShowPage(int index) {
    if (PageCount() == 0) {
        page_ = 0;
    } else {
        page_ = std::clamp(index, 0, PageCount() - 1);
    }
    pageLabel_->setText(PageText());
    Render();
}

QString TReportPreview::PageText() const {
    return QStringLiteral("Page %1 of %2").arg(PageCount() == 0 ? 0 : page_ + 1).arg(PageCount());
}

void TReportPreview::SetZoom(int percent) {
    zoom_ = percent;
    Render();
}

void TReportPreview::Render() {
    const double pageWidthMm = doc_.Setup.SizeMm().width();
    double dotsPerMm = logicalDpiX() / 25.4 * (zoom_ > 0 ? zoom_ / 100.0 : 1.0);
    if (zoom_ == 0) dotsPerMm = std::max(1.0, (scroll_->viewport()->width() - 24) / pageWidthMm);
    image_->setPixmap(QPixmap::fromImage(reports::RenderPage(doc_, page_, dotsPerMm)));
    image_->adjustSize();
}

void TReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        ShowPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        ShowPage(page_ - 1);
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            ShowPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            ShowPage(PageCount() - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (zoom_ == 0) Render();
}

}  // namespace ye::gui
