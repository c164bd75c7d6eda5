/*
 * Drives one modal progress dialog through the Progress interface. Show sets the range and text
 * and brings the window to the front. Each Step pumps the event loop and then advances the bar by
 * one, and Close hides the window. Esc is turned into a Prompter question in keyPressEvent, and a
 * Yes there sets stop_. Step clears stop_ before it pumps events, so only an Esc answered during
 * that pump makes that Step return false.
 */
#include "gui/util/progress_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

namespace ye::gui {

ProgressWindow::ProgressWindow(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), message_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setWindowTitle("Progress Bar");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(message_);
    setMinimumWidth(400);
}

// The title, range and text are set again on every call, so one window can serve many runs one
// after another.
void ProgressWindow::Show(int max, const QString& message) {
    setWindowTitle("Progress Bar");
    bar_->setRange(0, max);
    bar_->setValue(0);
    message_->setText(message);
    if (!isVisible()) {
        // In front of the dialog that started the run, and modal above it: a window behind a
        // modal dialog gets no keys, so Esc could not stop the run.
        QWidget* owner = QApplication::activeModalWidget();
        // If this window is itself the active modal widget from an earlier run, it must not become
        // its own transient parent.
        if (owner == this) owner = nullptr;
        setWindowModality(Qt::ApplicationModal);
        // winId() creates the native window, so windowHandle() is not null for this window or the
        // owner when the transient parent is set.
        winId();
        if (owner) owner->winId();
        windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    }
    show();
    raise();
    activateWindow();
    message_->repaint();
    // This lets the window paint before the caller's loop takes the thread again.
    QApplication::processEvents();
}

void ProgressWindow::Reset() {
    bar_->setValue(0);
}

bool ProgressWindow::Step() {
    stop_ = false;
    QApplication::processEvents();
    // The bar stops at its maximum, so extra Steps beyond max leave it full and do not overflow
    // the range.
    if (bar_->value() < bar_->maximum()) bar_->setValue(bar_->value() + 1);
    return !stop_;
}

void ProgressWindow::Close() {
    hide();
}

void ProgressWindow::SetMessage(const QString& message) {
    message_->setText(message);
    message_->repaint();
}

QString ProgressWindow::Message() const {
    return message_->text();
}
int ProgressWindow::Position() const {
    return bar_->value();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (prompter_.AskYesNo("Terminate processing ?")) stop_ = true;
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ye::gui
