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

bool GuiPrompter::AskYesNo(const QString& text) {
    return QMessageBox::question(parent_, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool GuiPrompter::AskYesNoDefaultYes(const QString& text) {
    QMessageBox box(QMessageBox::Question, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool GuiPrompter::AskOkCancel(const QString& text, const QString& title) {
    return QMessageBox::question(parent_, title.isEmpty() ? QStringLiteral("Confirm") : title, text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

QString GuiPrompter::ChooseOpenFile(const QString& caption, const QString& startPath,
                                    const QString& filter) {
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
