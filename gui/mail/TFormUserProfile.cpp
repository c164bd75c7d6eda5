/*
 * Edits the one mail profile row through a dialog. The constructor builds a line edit per kFields
 * entry and a text tab per memo column, and keys both by column name. MemberOf maps each column
 * name to its MailProfile member, so Show and FromControls copy every value through one
 * pointer-to-member table. Load reads the stored row, or a blank profile when there is none, shows
 * it and returns to Browse. New, Edit, Save, Cancel and Delete move between Browse, Edit and
 * Insert through SetState, which decides what can be typed or pressed. Save re-reads the table
 * before inserting so a second row is never made, and done saves pending edits before the dialog
 * closes.
 */
#include "gui/mail/TFormUserProfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {

// One line edit: the profile column it stands for, its label text, the most characters that can be
// typed, and whether it echoes as a password.
struct FieldSpec {
    const char* Column;
    const char* Label;
    int Width;
    bool Secret;
};

// The order here is the order of rows on the form. Every Column must also appear in MemberOf,
// because Show and FromControls dereference its result without a check.
const FieldSpec kFields[] = {
    {"USERID", "SMTP User ID", 8, false},
    {"IP", "SMTP IP Address", 50, false},
    {"NAME", "SMTP User Name", 50, false},
    {"EMAIL", "SMTP Email Address", 50, false},
    {"PWD", "SMTP Password", 50, true},
    {"DATAPATH", "Data path", 250, false},
    {"LOTUS_SERVER_NAME", "Lotus Server Name", 50, false},
    {"LOTUS_USER_NAME", "Lotus User Name", 50, false},
    {"LOTUS_PASSWORD", "Lotus Notes Password", 50, true},
    {"LOTUS_FILE_NAME", "Lotus Notes DB Name", 250, false},
    {"DESC1", "IRAS Subject", 40, false},
    {"DESC2", "IRAS Password Subject", 40, false},
    {"CLIENT_EMAIL", "Client email", 50, false},
    {"TEMPFOLDER", "Temp Directory", 250, false},
};

// Gives the QString member of MailProfile that holds a column. An unknown name yields a null
// member pointer (QMap's default value), so only names listed here may be passed.
QString mail::MailProfile::*MemberOf(const QString& column) {
    static const QMap<QString, QString mail::MailProfile::*> members = {
        {"USERID", &mail::MailProfile::UserId},
        {"IP", &mail::MailProfile::Ip},
        {"NAME", &mail::MailProfile::Name},
        {"EMAIL", &mail::MailProfile::Email},
        {"PWD", &mail::MailProfile::Password},
        {"DATAPATH", &mail::MailProfile::DataPath},
        {"LOTUS_SERVER_NAME", &mail::MailProfile::LotusServer},
        {"LOTUS_USER_NAME", &mail::MailProfile::LotusUser},
        {"LOTUS_PASSWORD", &mail::MailProfile::LotusPassword},
        {"LOTUS_FILE_NAME", &mail::MailProfile::LotusFile},
        {"DESC1", &mail::MailProfile::Desc1},
        {"DESC2", &mail::MailProfile::Desc2},
        {"CLIENT_EMAIL", &mail::MailProfile::ClientEmail},
        {"TEMPFOLDER", &mail::MailProfile::TempFolder},
        {"MEMO", &mail::MailProfile::Memo},
        {"MEMO2", &mail::MailProfile::Memo2},
        {"MEMO3", &mail::MailProfile::Memo3},
    };
    return members.value(column);
}

}  // namespace

// clientColumns_ is read before the fields are built, because the CLIENT_EMAIL and TEMPFOLDER rows
// are hidden without those columns. A failed check is reported and leaves them hidden. Load runs
// last and fills the form.
TFormUserProfile::TFormUserProfile(Connection& c, Prompter& prompter, QWidget* parent)
    : QDialog(parent), c_(c), prompter_(prompter), login_(new QCheckBox("Login Required", this)),
      plainLogin_(new QCheckBox("Allow unencrypted login", this)), plainWarning_(new QLabel(this)),
      protocol_(new QButtonGroup(this)), functions_(new QListWidget(this)),
      browse_(new QPushButton("...", this)) {
    setWindowTitle(QStringLiteral("Voran Software : User Profile "));
    try {
        clientColumns_ = mail::ProfileHasClientEmail(c_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    auto* heading = new QLabel(QStringLiteral("USER PROFILE"), this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);

    auto* buttons = new QHBoxLayout;
    // Button finds these by their exact caption text, so a caption changed here must be changed in
    // every Button call too. An unknown caption gives null.
    for (const char* caption : {"&New", "&Edit", "&Save", "&Delete", "&Cancel", "Close"}) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        buttons_ << b;
        buttons->addWidget(b);
    }
    connect(Button("&New"), &QPushButton::clicked, this, &TFormUserProfile::New);
    connect(Button("&Edit"), &QPushButton::clicked, this, &TFormUserProfile::Edit);
    // A lambda, so the bool that Save returns is dropped. Failures are reported inside Save
    // itself.
    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&Delete"), &QPushButton::clicked, this, &TFormUserProfile::Delete);
    connect(Button("&Cancel"), &QPushButton::clicked, this, &TFormUserProfile::Cancel);
    connect(Button("Close"), &QPushButton::clicked, this, &QDialog::reject);

    auto* pages = new QTabWidget(this);
    auto* entry = new QWidget(pages);
    auto* form = new QFormLayout;
    for (const FieldSpec& f : kFields) {
        const QString column = QString::fromLatin1(f.Column);
        auto* edit = new QLineEdit(entry);
        edit->setMaxLength(f.Width);
        if (f.Secret) edit->setEchoMode(QLineEdit::Password);
        fields_.insert(column, edit);
        auto* label = new QLabel(QString::fromLatin1(f.Label), entry);
        label->setBuddy(edit);
        // Only the data path row carries the "..." browse button beside its edit.
        if (column == QLatin1String("DATAPATH")) {
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(browse_);
            form->addRow(label, row);
        } else {
            form->addRow(label, edit);
        }
        // Kept in clientWidgets_ and shown only when the profile table has these columns.
        if (column == QLatin1String("CLIENT_EMAIL") || column == QLatin1String("TEMPFOLDER")) {
            clientWidgets_ << label << edit;
            label->setVisible(clientColumns_);
            edit->setVisible(clientColumns_);
        }
    }
    auto* protocolBox = new QGroupBox(QStringLiteral("Protocal"), entry);
    auto* protocolRow = new QHBoxLayout(protocolBox);
    int id = 0;
    // Button ids follow this order: 0 EXCHANGE SERVER, 1 LOTUS NOTES, 2 SMTP. Show and
    // FromControls store that id as text in Protocol.
    for (const char* caption : {"EXCHANGE SERVER", "LOTUS NOTES", "SMTP"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), protocolBox);
        protocol_->addButton(radio, id++);
        protocolRow->addWidget(radio);
    }
    form->addRow(protocolBox);
    form->addRow(login_);
    // Off by default: a server that offers no encryption then gets no login and no mail.
    plainWarning_->setText(QStringLiteral(
        "Warning: the SMTP user name and password will go over the network unencrypted to a "
        "server that offers no encryption (STARTTLS or port 465), where anyone on the way can "
        "read them. Tick only for a server on a network you trust."));
    plainWarning_->setWordWrap(true);
    plainWarning_->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(plainLogin_);
    form->addRow(plainWarning_);
    // Show sets the warning's visibility itself as well, because setChecked to the value the box
    // already has emits no toggled signal.
    connect(plainLogin_, &QCheckBox::toggled, plainWarning_, &QWidget::setVisible);
    auto* functionsLabel = new QLabel(QStringLiteral("List of Function"), entry);
    functions_->addItems({"$DATEFORMAT$", "$EMPLOYEE_NO$", "$GENDER_TITLE$", "$EMPLOYEE_NAME$",
                          "$ALIAS$", "$MAIL_PASSWORD$", "$DEPARTMENT$", "$NRIC$", "$ADDRESS1$",
                          "$ADDRESS2$", "$ADDRESS3$"});
    functions_->setToolTip(QStringLiteral("Please Double Click To Insert Function"));
    auto* memoPages = new QTabWidget(entry);
    // Memo columns go through MemberOf just like the line edits, so each must have an entry there.
    const std::pair<const char*, const char*> memoSpecs[] = {
        {"MEMO", "Body Messages of IRAS Email (PDF)"},
        {"MEMO2", "Body Messages of Password Sending"},
        {"MEMO3", "Body Messages of Password File"}};
    for (const auto& [column, caption] : memoSpecs) {
        auto* memo = new QPlainTextEdit(memoPages);
        memos_.insert(QString::fromLatin1(column), memo);
        memoPages->addTab(memo, QString::fromLatin1(caption));
    }
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    auto* right = new QVBoxLayout;
    right->addWidget(functionsLabel);
    right->addWidget(functions_);
    auto* top = new QHBoxLayout;
    // The fields take three parts of the width and the placeholder list takes one.
    top->addLayout(left, 3);
    top->addLayout(right, 1);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addLayout(top);
    entryLayout->addWidget(memoPages);
    pages->addTab(entry, QStringLiteral("Entry Setup"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(buttons);
    layout->addWidget(pages);
    resize(820, 720);

    connect(login_, &QCheckBox::clicked, this, &TFormUserProfile::LoginRequiredClicked);
    connect(browse_, &QPushButton::clicked, this, &TFormUserProfile::ChooseDataPath);
    // Load ends in Browse, so the dialog always opens read-only.
    Load();
}

QPushButton* TFormUserProfile::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// A read failure is reported and treated as no row: hasRow_ becomes false and a blank profile is
// shown, which leaves New usable.
void TFormUserProfile::Load() {
    std::optional<mail::MailProfile> p;
    try {
        p = mail::ReadMailProfile(c_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    hasRow_ = p.has_value();
    Show(p.value_or(mail::MailProfile{}));
    SetState(State::Browse);
}

// LoginRequired is stored as the text "TRUE" or "FALSE". Any other text, including empty, shows
// the box unticked.
void TFormUserProfile::Show(const mail::MailProfile& p) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setText(p.*MemberOf(it.key()));
    for (auto it = memos_.begin(); it != memos_.end(); ++it)
        it.value()->setPlainText(p.*MemberOf(it.key()));
    login_->setChecked(p.LoginRequired == QLatin1String("TRUE"));
    plainLogin_->setChecked(p.AllowPlainLogin);
    plainWarning_->setVisible(p.AllowPlainLogin);
    // An empty Protocol converts to 0 and would tick EXCHANGE SERVER, hence the isEmpty test. An
    // id outside 0..2 has no button and also falls to the else branch, where no radio is ticked.
    // Exclusivity is switched off briefly, because an exclusive group does not let its checked
    // button be unticked.
    const int id = p.Protocol.toInt();
    if (QAbstractButton* b = protocol_->button(id); b && !p.Protocol.isEmpty()) {
        b->setChecked(true);
    } else {
        protocol_->setExclusive(false);
        for (auto* button : protocol_->buttons()) button->setChecked(false);
        protocol_->setExclusive(true);
    }
}

// Starts from the stored row, so columns this form does not show survive the save. With no row, or
// when the read fails, it starts from a default profile. It then overwrites every field and memo.
mail::MailProfile TFormUserProfile::FromControls() const {
    mail::MailProfile p;
    try {
        if (auto stored = mail::ReadMailProfile(c_)) p = *stored;  // columns not edited here
    } catch (const DbError&) {
    }
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        p.*MemberOf(it.key()) = it.value()->text();
    for (auto it = memos_.begin(); it != memos_.end(); ++it)
        p.*MemberOf(it.key()) = it.value()->toPlainText();
    p.LoginRequired = login_->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    p.AllowPlainLogin = plainLogin_->isChecked();
    // With no radio ticked, checkedId is -1 and the Protocol from the stored row is kept; for
    // example, a profile saved with no transport keeps an empty Protocol.
    p.Protocol = protocol_->checkedId() >= 0 ? QString::number(protocol_->checkedId()) : p.Protocol;
    return p;
}

// Browse makes everything read-only and enables New, Edit and Delete; Edit and Insert do the
// reverse. login_ is enabled in every state, which is why LoginRequiredClicked also handles clicks
// made while browsing.
void TFormUserProfile::SetState(State state) {
    state_ = state;
    const bool editing = state != State::Browse;
    Button("&Save")->setEnabled(editing);
    Button("&Cancel")->setEnabled(editing);
    browse_->setEnabled(editing);
    functions_->setEnabled(editing);
    Button("&New")->setEnabled(!editing);
    Button("&Edit")->setEnabled(!editing);
    Button("&Delete")->setEnabled(!editing);
    for (auto* f : fields_) f->setReadOnly(!editing);
    for (auto* m : memos_) m->setReadOnly(!editing);
    for (auto* b : protocol_->buttons()) b->setEnabled(editing);
    plainLogin_->setEnabled(editing);
}

// Only one profile row is allowed. With a row present, New only shows a message; otherwise it
// shows a blank profile with Login Required unticked.
void TFormUserProfile::New() {
    if (hasRow_) {
        prompter_.Information(
            QStringLiteral("System only allow one User Profile for administrator."));
        return;
    }
    mail::MailProfile blank;
    blank.LoginRequired = QStringLiteral("FALSE");
    Show(blank);
    SetState(State::Insert);
}

// Does nothing when no row is stored, since there is nothing to edit.
void TFormUserProfile::Edit() {
    if (!hasRow_) return;
    SetState(State::Edit);
}

// Returns true in Browse, where there is nothing to save. It returns false when nothing was
// stored.
bool TFormUserProfile::Save() {
    if (state_ == State::Browse) return true;
    // The insert is checked against the table again. If a row exists by now, Load throws away the
    // typed values, the dialog returns to Browse and Save returns false.
    if (state_ == State::Insert) {
        try {
            if (mail::ReadMailProfile(c_)) {
                // Another profile appeared meanwhile: a second one is never made.
                Load();
                return false;
            }
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
            return false;
        }
    }
    try {
        mail::SaveMailProfile(c_, FromControls());
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        return false;
    }
    // Reloading shows what was actually stored and sets hasRow_ and Browse again.
    Load();
    return true;
}

void TFormUserProfile::Cancel() {
    Load();
}

// Acts only while browsing a stored row, and only after the user says yes. A failed delete is
// reported, and Load still runs to show whatever remains.
void TFormUserProfile::Delete() {
    if (!hasRow_ || state_ != State::Browse) return;
    if (!prompter_.AskYesNo(QStringLiteral("Are you sure want to delete this record ?"))) return;
    try {
        mail::DeleteMailProfile(c_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    Load();
}

// Without a row and outside Insert, the tick is undone, because there is nothing to save it into.
// Otherwise it is saved at once: from Browse the state moves to Edit first so that Save does not
// return early. In Edit or Insert, everything typed so far is saved along with the tick.
void TFormUserProfile::LoginRequiredClicked(bool ticked) {
    if (!hasRow_ && state_ != State::Insert) {
        login_->setChecked(false);
        return;
    }
    login_->setChecked(ticked);
    if (state_ == State::Browse) SetState(State::Edit);
    Save();
}

// The folder chooser starts in the home folder when the field is empty. An empty answer, such as a
// cancelled chooser, leaves the field as it was.
void TFormUserProfile::ChooseDataPath() {
    const QString current = fields_.value("DATAPATH")->text();
    const QString chosen =
        prompter_.ChooseFolder(QStringLiteral("Voran Software : Directory Search Dialog"),
                               current.isEmpty() ? QDir::homePath() : current);
    if (!chosen.isEmpty()) fields_.value("DATAPATH")->setText(chosen);
}

// Closing through the Close button, Escape or the window frame all end here. While editing, the
// pending changes are saved first, and the dialog stays open if that save fails.
void TFormUserProfile::done(int result) {
    if (state_ != State::Browse) {
        prompter_.Information(
            QStringLiteral("Data has not saved yet. System will save your last transaction."));
        if (!Save()) {
            prompter_.Information(
                QStringLiteral("System could not saved transaction, Error found. "));
            return;
        }
    }
    QDialog::done(result);
}

// Returns once the dialog has been closed.
void OpenUserProfile(Connection& c, Prompter& prompter, QWidget* parent) {
    TFormUserProfile dialog(c, prompter, parent);
    dialog.exec();
}

}  // namespace ye::gui
