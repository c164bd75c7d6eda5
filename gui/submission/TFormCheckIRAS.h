#pragma once
// "IRAS Checker Dialog" (TFormCheckIRAS): the characters of a submission file's line between
// two positions, and the length of that line. It only reads the file.

#include "util/prompter.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ye::gui {

class TFormCheckIRAS : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckIRAS(Prompter& prompter, QWidget* parent = nullptr);

    // "...": a file chooser for *.TXT.
    void ChooseFile();
    // "Check".
    void Check();

    QLineEdit* EditFILENAME() const { return fileName_; }
    QLineEdit* EdLine() const { return line_; }
    QLineEdit* EditStPos() const { return start_; }
    QLineEdit* EditEndPos() const { return end_; }
    QLineEdit* EditResult() const { return result_; }
    QLabel* LblLEN() const { return length_; }

private:
    Prompter& prompter_;
    QLineEdit* fileName_;
    QLineEdit* line_;
    QLineEdit* start_;
    QLineEdit* end_;
    QLineEdit* result_;
    QLabel* length_;
};

}  // namespace ye::gui
