#include "gui/reports/TReportPreview.h"

#include "reports/report_painter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ye::gui {

TReportPreview::TReportPreview(const reports::Document& doc,
                               std::function<void(const reports::Document&)> print, QWidget* parent)
    : QDialog(parent), doc_(doc), print_(std::move(print)), image_(new QLabel),
      pageLabel_(new QLabel(this)), scroll_(new QScrollArea(this)),
      zoomChoice_(new QComboBox(this)), pageBox_(new QSpinBox(this)), findBox_(new QLineEdit(this)),
      status_(new QLabel(this)), printButton_(new QPushButton("&Print", this)) {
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
    auto* pageCaption = new QLabel("P&age", this);
    pageCaption->setBuddy(pageBox_);
    pageBox_->setRange(PageCount() == 0 ? 0 : 1, std::max(1, PageCount()));
    pageBox_->setKeyboardTracking(false);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int n) { ShowPage(n - 1); });
    bar->addWidget(pageCaption);
    bar->addWidget(pageBox_);
    auto* findCaption = new QLabel("Find &employee", this);
    findCaption->setBuddy(findBox_);
    findBox_->setPlaceholderText("number or name");
    findBox_->setClearButtonEnabled(true);
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { FindEmployee(findBox_->text()); });
    bar->addWidget(findCaption);
    bar->addWidget(findBox_);
    zoomChoice_->addItem("Page width", FitWidth);
    zoomChoice_->addItem("Whole page", WholePage);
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
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);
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
    if (PageCount() > 0) {
        const QSignalBlocker quiet(pageBox_);
        pageBox_->setValue(page_ + 1);
    }
    Render();
}

int TReportPreview::FindPage(const QString& text) const {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return -1;
    for (int p = 0; p < PageCount(); ++p)
        for (const QString& t : doc_.Pages[static_cast<size_t>(p)].AllTexts())
            if (t.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return p;
    for (int p = 0; p < PageCount(); ++p)
        for (const QString& t : doc_.Pages[static_cast<size_t>(p)].AllTexts())
            if (t.contains(wanted, Qt::CaseInsensitive)) return p;
    return -1;
}

bool TReportPreview::FindEmployee(const QString& text) {
    const int page = FindPage(text);
    if (page < 0) {
        SetStatus(QStringLiteral("No page shows \"%1\".").arg(text.trimmed()));
        return false;
    }
    ShowPage(page);
    SetStatus(QStringLiteral("\"%1\" is on page %2.").arg(text.trimmed()).arg(page + 1));
    return true;
}

void TReportPreview::SetStatus(const QString& text) {
    status_->setText(text);
}

QString TReportPreview::StatusText() const {
    return status_->text();
}

QSize TReportPreview::ShownPageSize() const {
    const QPixmap p = image_->pixmap();
    return p.isNull() ? QSize() : p.size() / p.devicePixelRatio();
}

QString TReportPreview::PageText() const {
    return QStringLiteral("Page %1 of %2").arg(PageCount() == 0 ? 0 : page_ + 1).arg(PageCount());
}

void TReportPreview::SetZoom(int percent) {
    zoom_ = percent;
    Render();
}

void TReportPreview::Render() {
    const QSizeF pageMm = doc_.Setup.SizeMm();
    double dotsPerMm = logicalDpiX() / 25.4 * (zoom_ > 0 ? zoom_ / 100.0 : 1.0);
    if (zoom_ == FitWidth)
        dotsPerMm = std::max(1.0, (scroll_->viewport()->width() - 24) / pageMm.width());
    if (zoom_ == WholePage)
        dotsPerMm = std::max(0.5, std::min((scroll_->viewport()->width() - 24) / pageMm.width(),
                                           (scroll_->viewport()->height() - 24) / pageMm.height()));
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
    if (zoom_ <= 0) Render();
}

}  // namespace ye::gui
