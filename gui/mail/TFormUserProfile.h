/*
 * Declares the user-profile dialog: a Browse, Edit and Insert state machine over the single mail
 * profile row, with commands for each button and accessors to its widgets by column or caption.
 * fields_ and memos_ hold the line edits and text boxes keyed by profile column name. hasRow_ and
 * state_ together decide which commands act. OpenUserProfile builds the dialog and runs it until
 * it closes.
 */
#pragma once
// "Voran Software : User Profile ": the single mail profile (EMAILPROFILE) with its transport,
// SMTP and Lotus Notes accounts, run folder, subjects and the three mail texts.

#include "mail/mail_profile.h"

#include <QDialog>
#include <QMap>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ye::gui {

class TFormUserProfile : public QDialog {
    Q_OBJECT
public:
    TFormUserProfile(Connection& c, Prompter& prompter, QWidget* parent = nullptr);

    // Browse shows the row read-only; Edit changes the stored row; Insert holds a new row that is
    // not yet stored.
    enum class State { Browse, Edit, Insert };
    State RowState() const { return state_; }

    void New();
    void Edit();
    // False when nothing was stored, whether because of a database error or because another
    // profile row appeared.
    bool Save();
    void Cancel();
    void Delete();
    void LoginRequiredClicked(bool ticked);
    void ChooseDataPath();

    // Both accessors return null for a column the form does not show.
    QLineEdit* Field(const QString& column) const { return fields_.value(column); }
    QPlainTextEdit* Memo(const QString& column) const { return memos_.value(column); }
    QCheckBox* LoginRequired() const { return login_; }
    QCheckBox* AllowPlainLogin() const { return plainLogin_; }
    QLabel* PlainLoginWarning() const { return plainWarning_; }
    QPushButton* Button(const QString& caption) const;
    QButtonGroup* Protocol() const { return protocol_; }
    QListWidget* Functions() const { return functions_; }

    void done(int result) override;

private:
    void Load();
    void Show(const mail::MailProfile& p);
    mail::MailProfile FromControls() const;
    void SetState(State state);

    Connection& c_;
    Prompter& prompter_;
    State state_ = State::Browse;
    // Whether a profile row was read at the last Load.
    bool hasRow_ = false;
    // Result of the column check made at construction. It decides whether the client email and
    // temp directory rows are shown.
    bool clientColumns_ = false;
    QMap<QString, QLineEdit*> fields_;
    QMap<QString, QPlainTextEdit*> memos_;
    // The labels and edits of the CLIENT_EMAIL and TEMPFOLDER rows.
    QList<QWidget*> clientWidgets_;
    QCheckBox* login_;
    QCheckBox* plainLogin_;
    QLabel* plainWarning_;
    QButtonGroup* protocol_;
    QListWidget* functions_;
    QPushButton* browse_;
    QList<QPushButton*> buttons_;
};

void OpenUserProfile(Connection& c, Prompter& prompter, QWidget* parent);

}  // namespace ye::gui
