#pragma once
// Message boxes and file dialogs of the desktop.

#include "util/prompter.h"

class QWidget;

namespace ye::gui {

// The questions whose No throws work away or ends the program: their box has Yes as the
// default button, and Esc answers Yes too. Every other question defaults to No.
bool DefaultYesQuestion(const QString& text);

class GuiPrompter : public Prompter {
public:
    explicit GuiPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Information(const QString& text) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool AskOkCancel(const QString& text, const QString& title = QString()) override;
    QString ChooseOpenFile(const QString& caption, const QString& startPath,
                           const QString& filter) override;
    QString ChooseSaveFile(const QString& caption, const QString& startPath,
                           const QString& filter) override;
    QString ChooseFolder(const QString& caption, const QString& startFolder) override;

private:
    QWidget* parent_;
};

}  // namespace ye::gui
