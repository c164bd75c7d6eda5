/*
 * A modal tool that reads one line of a submission text file and shows the characters between two
 * positions, together with that line's record length. Check parses the three numbers and passes
 * them with the file name to CheckSubmissionFile. It reports any FileCheckError through the
 * prompter. ChooseFile only fills the file name field.
 */
#include "gui/submission/TFormCheckIRAS.h"

#include "submission/text/file_checker.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ye::gui {

using namespace ye::submission;

TFormCheckIRAS::TFormCheckIRAS(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), fileName_(new QLineEdit(this)),
      line_(new QLineEdit(this)), start_(new QLineEdit(QStringLiteral("0"), this)),
      end_(new QLineEdit(QStringLiteral("0"), this)), result_(new QLineEdit(this)),
      length_(new QLabel(QStringLiteral("Record length               "), this)) {
    setWindowTitle(QStringLiteral("IRAS Checker Dialog"));
    result_->setReadOnly(true);
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* button3 = new QPushButton(QStringLiteral("..."), this);
    button3->setToolTip(QStringLiteral("Change Path"));
    auto* check = new QPushButton(QStringLiteral("Check"), this);
    check->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);

    auto* grid = new QGridLayout;
    auto row = [&](int r, const QString& text, QLineEdit* edit) {
        auto* label = new QLabel(text, this);
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(0, QStringLiteral("Filename : "), fileName_);
    grid->addWidget(button3, 0, 2);
    row(1, QStringLiteral("Line:"), line_);
    row(2, QStringLiteral("Start Position :"), start_);
    row(3, QStringLiteral("End Position"), end_);
    row(4, QStringLiteral("Result : "), result_);
    // The result runs under the "..." button too: as wide as the dialog allows.
    grid->addWidget(result_, 4, 1, 1, 2);
    // The result field is wide enough for 100 characters of the fixed-width font it uses.
    result_->setMinimumWidth(
        result_->fontMetrics().horizontalAdvance(QString(100, QLatin1Char('0'))));
    grid->addWidget(length_, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(check);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(720, 240);

    connect(button3, &QPushButton::clicked, this, &TFormCheckIRAS::ChooseFile);
    connect(check, &QPushButton::clicked, this, &TFormCheckIRAS::Check);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCheckIRAS::ChooseFile() {
    const QString file = prompter_.ChooseOpenFile(QStringLiteral("Open"), fileName_->text(),
                                                  QStringLiteral("TXT (*.TXT *.txt)"));
    // Cancelling the chooser returns an empty name, which leaves the current file name as it was.
    if (!file.isEmpty()) fileName_->setText(file);
}

void TFormCheckIRAS::Check() {
    // The field is cleared first, so after a failed check it stays empty rather than showing the
    // previous result.
    result_->clear();
    // A value that is not a number is named by its field's label, which gets the focus.
    auto number = [this](QLineEdit* edit, const QString& label) {
        try {
            return CheckerNumber(edit->text());
        } catch (const FileCheckError& e) {
            edit->setFocus();
            edit->selectAll();
            // The error is rethrown with the field's label in front, e.g. "Line: " followed by the
            // checker's message, for the outer catch; focus stays on the offending field with its
            // text selected.
            throw FileCheckError(label + QStringLiteral(" ") + e.Message);
        }
    };
    try {
        // The fields are read in this order, so when two fields are bad only the first is reported
        // and focused.
        const int line = number(line_, QStringLiteral("Line:"));
        const int start = number(start_, QStringLiteral("Start Position :"));
        const int end = number(end_, QStringLiteral("End Position"));
        const FileCheck check = CheckSubmissionFile(fileName_->text(), line, start, end);
        result_->setText(check.Result);
        // From its first character: the field scrolls to the right with the cursor keys.
        result_->setCursorPosition(0);
        length_->setText(RecordLengthText(check.RecordLength));
    } catch (const FileCheckError& e) {
        // Errors from the fields and from reading the file all end up as one error through the
        // prompter.
        prompter_.Error(e.Message);
    }
}

}  // namespace ye::gui
