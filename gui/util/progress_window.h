#pragma once
// The shared progress window: caption "Progress Bar", a bar and one line of text. Esc asks
// "Terminate processing ?"; Yes stops the running loop after the current step.

#include "util/progress.h"
#include "util/prompter.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ye::gui {

class ProgressWindow : public QDialog, public Progress {
    Q_OBJECT
public:
    ProgressWindow(Prompter& prompter, QWidget* parent = nullptr);
    void Show(int max, const QString& message) override;
    void Reset() override;
    bool Step() override;
    void Close() override;
    void SetMessage(const QString& message) override;

    QString Message() const;
    int Position() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}  // Esc is handled as the stop question, never closes the window

private:
    Prompter& prompter_;
    QLabel* message_;
    QProgressBar* bar_;
    bool stop_ = false;
};

}  // namespace ye::gui
