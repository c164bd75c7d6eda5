/*
 * Implements the Prompter with QMessageBox and QFileDialog, each parented to parent_. AskYesNo
 * defaults to No, except for three fixed questions that default to Yes. AskOkCancel defaults to
 * Cancel.
 */
#include "gui/util/gui_prompter.h"

#include <QFileDialog>
#include <QMessageBox>

namespace ye::gui {

void GuiPrompter::Information(const QString& text) {
    QMessageBox::information(parent_, "Information", text);
}
void GuiPrompter::Warning(const QString& text) {
    QMessageBox::warning(parent_, "Warning", text);
}
void GuiPrompter::Error(const QString& text) {
    QMessageBox::critical(parent_, "Error", text);
}

// Only an exact text match counts, trailing blank included: "Save Record ?" without the blank
// defaults to No.
bool DefaultYesQuestion(const QString& text) {
    static const QStringList questions = {
        QStringLiteral("Code Table Changed, Save ?"), QStringLiteral("Save Record ? "),
        QStringLiteral("Please ensured Item 5 are filled before proceed! Do you want to proceed?")};
    return questions.contains(text);
}

bool GuiPrompter::AskYesNo(const QString& text) {
    const bool yes = DefaultYesQuestion(text);
    QMessageBox box(QMessageBox::Question, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    // Default and Esc give the same answer, so Esc on "Save Record ? " answers Yes and Esc on any
    // other question answers No.
    box.setDefaultButton(yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool GuiPrompter::AskOkCancel(const QString& text, const QString& title) {
    // An empty title becomes "Confirm". Enter on the default answers Cancel.
    return QMessageBox::question(parent_, title.isEmpty() ? QStringLiteral("Confirm") : title, text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

QString GuiPrompter::ChooseOpenFile(const QString& caption, const QString& startPath,
                                    const QString& filter) {
    // The Qt file dialogs return an empty string when the user cancels, and the same holds for the
    // two choosers below.
    return QFileDialog::getOpenFileName(parent_, caption, startPath, filter);
}

QString GuiPrompter::ChooseSaveFile(const QString& caption, const QString& startPath,
                                    const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, caption, startPath, filter);
}

QString GuiPrompter::ChooseFolder(const QString& caption, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent_, caption, startFolder);
}

}  // namespace ye::gui
