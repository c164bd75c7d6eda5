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
    if (!file.isEmpty()) fileName_->setText(file);
}

void TFormCheckIRAS::Check() {
    result_->clear();
    try {
        const int line = CheckerNumber(line_->text());
        const int start = CheckerNumber(start_->text());
        const int end = CheckerNumber(end_->text());
        const FileCheck check = CheckSubmissionFile(fileName_->text(), line, start, end);
        result_->setText(check.Result);
        length_->setText(RecordLengthText(check.RecordLength));
    } catch (const FileCheckError& e) {
        prompter_.Error(e.Message);
    }
}

}  // namespace ye::gui
