/*
 * Builds the IRAS parameter dialog over an IrasParameterState opened by OpenIrasParameters for the
 * session. The controls are created from state_ and laid out in four group boxes. Fill then copies
 * state_.Row, plus ReferenceInclude2 and ComputeResidence, into them. While filling_ is clear,
 * each control's handler writes its value back into one member of state_. Three controls instead
 * apply a rule function to the row and refill the whole form, so fields that depend on them update
 * together. F10 reveals a set of normally hidden widgets. reject passes the state to
 * CloseIrasParameters, whose answer decides whether the dialog closes, stays open, focuses a field
 * or ends the program.
 */
#include "gui/setup/TFormIrasParameter.h"

#include "gui/setup/setup_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {

// Keeps the caption as the shown text and the code as item data, which SelectValue and ValueOf
// work with.
QComboBox* ChoiceBox(const std::vector<std::pair<QString, QString>>& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& [caption, value] : items) box->addItem(caption, value);
    return box;
}

// Each period list starts with an empty item whose data is an empty string, so an unset period
// selects it instead of being appended by SelectValue.
QComboBox* PeriodBox(const QStringList& periods, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItem(QString(), QString());
    for (const QString& p : periods) box->addItem(p, p);
    return box;
}

// Shows the stored value; one the list does not offer (older data) is kept as an extra entry.
void SelectValue(QComboBox* box, const QString& value) {
    int i = box->findData(value);
    if (i < 0) {
        box->addItem(value, value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

// Returns the stored code of the current item, not its caption. An empty box gives an empty
// string.
QString ValueOf(const QComboBox* box) {
    return box->currentData().toString();
}
// Flags are stored as "T" or "F", matching the == "T" tests in Fill.
QString Flag(bool on) {
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

}  // namespace

TFormIrasParameter::TFormIrasParameter(Connection& c, const SessionContext& session,
                                       Prompter& prompter, Ir8aModuleStarter& module,
                                       QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), module_(module) {
    setWindowTitle("IRAS Parameter Setup");
    // Default action for the EndProgram answer. The member is public, so the owner can replace it
    // before the dialog closes.
    EndProgram = [] { QCoreApplication::exit(0); };
    // opened_ is set only after OpenIrasParameters returns. On a database error it stays false,
    // and reject then closes without running the close checks.
    try {
        state_ = OpenIrasParameters(c_, session_);
        opened_ = true;
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    const QString year = session_.IncomeYearText;
    // lastYear is the numeric income year minus one. The two others are the session's ready-made
    // texts, and all three are used only in captions.
    const QString lastYear = QString::number(session_.IncomeYear - 1);
    const QString nextYear = session_.AssessmentYearText;

    companyType_ = ChoiceBox({{"Mindef", "1"},
                              {"Govt Dept", "4"},
                              {"Statutory Boards", "5"},
                              {"Private Sector", "6"},
                              {"Others", "9"}},
                             this);
    payerId_ = ChoiceBox({{"UEN -- BUSINESS (ROB)", "7"},
                          {"UEN -- LOCAL COMPANY (ROC)", "8"},
                          {"ASGD", "A"},
                          {"ITR", "I"},
                          {"UEN - OTHERS", "U"}},
                         this);
    // "NA" stores an empty string, so an empty stored CommPayment selects NA rather than adding an
    // extra entry.
    commPayment_ =
        ChoiceBox({{"Monthly", "M"}, {"One-Time", "O"}, {"Both", "B"}, {"NA", ""}}, this);
    commPeriod1_ = PeriodBox(state_.Periods, this);
    commPeriod2_ = PeriodBox(state_.Periods, this);
    bonusFrom_ = PeriodBox(state_.Periods, this);
    bonusTo_ = PeriodBox(state_.Periods, this);
    bonusPeriod_ = PeriodBox(state_.Periods, this);
    convertPeriod_ = PeriodBox(state_.Periods, this);
    nsp1_ = new QComboBox(this);
    nsp2_ = new QComboBox(this);
    // Both NSP boxes start with an empty entry. Each code shows its caption and stored text
    // together but keeps only Caption as data, which is what Fill matches Nsp1 and Nsp2 against.
    for (QComboBox* box : {nsp1_, nsp2_}) {
        box->addItem(QString(), QString());
        for (const auto& code : state_.NspCodes)
            box->addItem(code.Caption + "  " + code.Stored, code.Caption);
    }
    person_ = new QLineEdit(this);
    person_->setMaxLength(40);
    designation_ = new QLineEdit(this);
    designation_->setMaxLength(40);
    email_ = new QLineEdit(this);
    email_->setMaxLength(50);
    directorApproval_ = new OptionalDateEdit(this);
    bonusDeclared_ = new OptionalDateEdit(this);
    erisDate_ = new OptionalDateEdit(this);
    paid_ = new QCheckBox("3.  Do you have " + lastYear + "  Bonus that are paid in " + year +
                              " ( Y/N) ? (Exclude BONUSP)",
                          this);
    include1_ = new QCheckBox("Do you wish to include " + lastYear +
                                  " bonus's CPF contribution  in  the supplimentary form ?",
                              this);
    bonusPaid_ = new QCheckBox("4.  Do you have " + year + " Bonus that are paid in " + nextYear +
                                   " ( Y/N) ? (For BONUSP Only)",
                               this);
    include2_ = new QCheckBox("Do you wish to include " + nextYear +
                                  " Bonus' CPF contribution in Current Year Tax assessment?",
                              this);
    referenceInclude2_ =
        new QCheckBox("Do you wish to include " + year +
                          " Bonus' CPF contribution in Current Year Tax assessment?",
                      this);
    incomeTax_ = new QCheckBox("  Employee's Income Tax Borne By employer?", this);
    converted_ = new QCheckBox(
        "Is your Database converted from other payroll software  in " + year + " ?", this);
    residence_ = new QCheckBox("Auto Compute Residence Value (For Appendix 8A)", this);

    // Company information.
    auto* company = new QGroupBox("Company Infomation", this);
    auto* companyForm = new QFormLayout(company);
    companyForm->addRow("Type of  Organisation", companyType_);
    companyForm->addRow("Payer's ID Type", payerId_);
    companyForm->addRow("1.  Gross Commission  payment by", commPayment_);
    auto* commLabel = new QLabel("Gross Commission for period ", this);
    auto* commTo = new QLabel("To ", this);
    auto* commRow = new QHBoxLayout;
    commRow->addWidget(commPeriod1_);
    commRow->addWidget(commTo);
    commRow->addWidget(commPeriod2_);
    companyForm->addRow(commLabel, commRow);
    companyForm->addRow("Director's fee approval Date ", directorApproval_);
    auto* bonusDeclaredLabel =
        new QLabel("2. " + year + " Non-Contractual Bonus declared date on", this);
    companyForm->addRow(bonusDeclaredLabel, bonusDeclared_);
    companyForm->addRow("5.  Authorised person\nmaking the declaration *", person_);
    companyForm->addRow("Designation *", designation_);
    companyForm->addRow("Email address of contact person*", email_);
    companyForm->addRow(incomeTax_);

    auto* supplementary = new QGroupBox("IR8A Supplimentary Form (If Applicable)", this);
    auto* supplementaryForm = new QFormLayout(supplementary);
    supplementaryForm->addRow(paid_);
    supplementaryForm->addRow("For " + lastYear + " Bonus  paid in " + year + " up to",
                              bonusPeriod_);
    auto* bonusLabel = new QLabel("Bonus for period", this);
    auto* bonusToLabel = new QLabel("To ", this);
    auto* bonusRow = new QHBoxLayout;
    bonusRow->addWidget(bonusFrom_);
    bonusRow->addWidget(bonusToLabel);
    bonusRow->addWidget(bonusTo_);
    supplementaryForm->addRow(bonusLabel, bonusRow);
    supplementaryForm->addRow(include1_);

    auto* other = new QGroupBox("Other Parameters ", this);
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow("NSP Code 1", nsp1_);
    otherForm->addRow("NSP Code 2", nsp2_);
    otherForm->addRow(converted_);
    auto* convertLabel = new QLabel(" up to Period", this);
    otherForm->addRow(convertLabel, convertPeriod_);
    otherForm->addRow("ERIS START-UPs Date\n(Share Option only)", erisDate_);
    otherForm->addRow(residence_);

    auto* bonusp = new QGroupBox("BONUSP setting Parameter", this);
    auto* bonuspForm = new QVBoxLayout(bonusp);
    bonuspForm->addWidget(bonusPaid_);
    bonuspForm->addWidget(include2_);
    bonuspForm->addWidget(referenceInclude2_);

    // These widgets start hidden until F10. Fill still sets them and their handlers still write to
    // state_ while they are hidden.
    hidden_ = {commLabel,      commPeriod1_,   commTo,     commPeriod2_,      bonusDeclaredLabel,
               bonusDeclared_, bonusLabel,     bonusFrom_, bonusToLabel,      bonusTo_,
               convertLabel,   convertPeriod_, include2_,  referenceInclude2_};
    for (QWidget* w : hidden_) w->setVisible(false);
    // incomeTax_ is shown only when the reference flag is "T", until F10 shows it anyway.
    incomeTax_->setVisible(state_.ReferenceIncomeTax == "T");

    auto* main = new QWidget(this);
    auto* grid = new QGridLayout(main);
    grid->addWidget(company, 0, 0, 2, 1);
    grid->addWidget(supplementary, 0, 1);
    grid->addWidget(other, 1, 1);
    grid->addWidget(bonusp, 2, 0, 1, 2);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(main, "Main");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormIrasParameter::reject);

    // Fill runs before any handler is connected, so loading the controls cannot write into state_.
    Fill();

    // Binds a line edit to a QString member of IrasParameters through a pointer-to-member, so one
    // lambda serves all three text fields.
    auto onText = [this](QLineEdit* edit, QString IrasParameters::*member) {
        connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& t) {
            if (!filling_) state_.Row.*member = t;
        });
    };
    onText(person_, &IrasParameters::AuthorisedPerson);
    onText(designation_, &IrasParameters::Designation);
    onText(email_, &IrasParameters::EmailAddr);
    // Writes the selected item's data, not its caption, into the bound member.
    auto onChoice = [this](QComboBox* box, QString IrasParameters::*member) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, member](int) {
            if (!filling_) state_.Row.*member = ValueOf(box);
        });
    };
    onChoice(companyType_, &IrasParameters::CompanyType);
    onChoice(payerId_, &IrasParameters::PayerId);
    onChoice(commPayment_, &IrasParameters::CommPayment);
    onChoice(commPeriod1_, &IrasParameters::CommPeriod1);
    onChoice(commPeriod2_, &IrasParameters::CommPeriod2);
    onChoice(bonusFrom_, &IrasParameters::BonusFrom);
    onChoice(bonusTo_, &IrasParameters::BonusTo);
    onChoice(convertPeriod_, &IrasParameters::ConvertPeriod);
    onChoice(nsp1_, &IrasParameters::Nsp1);
    onChoice(nsp2_, &IrasParameters::Nsp2);
    // The member takes edit->Value() rather than the signal's raw date, so it holds whatever the
    // optional-date widget reports as its value.
    auto onDate = [this](OptionalDateEdit* edit, QDate IrasParameters::*member) {
        connect(edit, &QDateEdit::dateChanged, this, [this, edit, member](const QDate&) {
            if (!filling_) state_.Row.*member = edit->Value();
        });
    };
    onDate(directorApproval_, &IrasParameters::DirectorApproval);
    onDate(bonusDeclared_, &IrasParameters::BonusDeclared1998);
    onDate(erisDate_, &IrasParameters::ErisDate);
    // Check boxes map to "T" or "F" through Flag.
    auto onFlag = [this](QCheckBox* box, QString IrasParameters::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            if (!filling_) state_.Row.*member = Flag(on);
        });
    };
    onFlag(include1_, &IrasParameters::Include1);
    onFlag(include2_, &IrasParameters::Include2);
    onFlag(incomeTax_, &IrasParameters::IncomeTax);
    onFlag(converted_, &IrasParameters::IsConverted);
    // ReferenceInclude2 and ComputeResidence live on state_ itself rather than on state_.Row, so
    // they get their own handlers.
    connect(referenceInclude2_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) state_.ReferenceInclude2 = Flag(on);
    });
    connect(residence_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) state_.ComputeResidence = on;
    });
    // Choosing a bonus period applies ChooseBonusPeriod to the row and refills every control,
    // because the rule may set other fields. bonusPeriod_ has no plain onChoice binding.
    connect(bonusPeriod_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (filling_) return;
        ChooseBonusPeriod(state_.Row, ValueOf(bonusPeriod_), session_);
        Fill();
    });
    // clicked fires only on user action, not on setChecked, so Fill cannot trigger this handler
    // and no filling_ check is needed.
    connect(bonusPaid_, &QCheckBox::clicked, this, [this](bool on) {
        ClickBonusPaid1999(state_.Row, on);
        Fill();
    });
    // toggled also fires from setChecked inside Fill, hence the filling_ guard before applying
    // SetPaid19971998.
    connect(paid_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        SetPaid19971998(state_.Row, on);
        Fill();
    });
}

// Fill is also called from the handlers above. filling_ keeps each control update from being
// written back as an edit.
void TFormIrasParameter::Fill() {
    filling_ = true;
    const IrasParameters& p = state_.Row;
    SelectValue(companyType_, p.CompanyType);
    SelectValue(payerId_, p.PayerId);
    SelectValue(commPayment_, p.CommPayment);
    SelectValue(commPeriod1_, p.CommPeriod1);
    SelectValue(commPeriod2_, p.CommPeriod2);
    SelectValue(bonusFrom_, p.BonusFrom);
    SelectValue(bonusTo_, p.BonusTo);
    SelectValue(bonusPeriod_, p.BonusPeriod);
    SelectValue(convertPeriod_, p.ConvertPeriod);
    SelectValue(nsp1_, p.Nsp1);
    SelectValue(nsp2_, p.Nsp2);
    // Line edits are rewritten only when their text differs, because setText resets the cursor and
    // clears the undo history of a field the user may be editing.
    if (person_->text() != p.AuthorisedPerson) person_->setText(p.AuthorisedPerson);
    if (designation_->text() != p.Designation) designation_->setText(p.Designation);
    if (email_->text() != p.EmailAddr) email_->setText(p.EmailAddr);
    directorApproval_->SetValue(p.DirectorApproval);
    bonusDeclared_->SetValue(p.BonusDeclared1998);
    erisDate_->SetValue(p.ErisDate);
    paid_->setChecked(p.Paid19971998 == "T");
    include1_->setChecked(p.Include1 == "T");
    bonusPaid_->setChecked(p.BonusPaid1999 == "T");
    include2_->setChecked(p.Include2 == "T");
    referenceInclude2_->setChecked(state_.ReferenceInclude2 == "T");
    incomeTax_->setChecked(p.IncomeTax == "T");
    converted_->setChecked(p.IsConverted == "T");
    residence_->setChecked(state_.ComputeResidence);
    filling_ = false;
}

// hiddenShown_ stays true once set. Nothing here hides the widgets again.
void TFormIrasParameter::ShowHiddenFields() {
    hiddenShown_ = true;
    for (QWidget* w : hidden_) w->setVisible(true);
    incomeTax_->setVisible(true);
}

// F10 is consumed here. Every other key goes through QDialog's handling, so Escape still reaches
// reject.
void TFormIrasParameter::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        ShowHiddenFields();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Without an opened state there is nothing to check, so the dialog simply closes.
void TFormIrasParameter::reject() {
    if (!opened_) {
        QDialog::reject();
        return;
    }
    // On StayOpen and FocusAuthorisedPerson, the controls are refilled from state_ and the dialog
    // stays open.
    switch (CloseIrasParameters(c_, session_, state_, prompter_, module_)) {
    case ParameterClose::Closed:
        QDialog::reject();
        return;
    case ParameterClose::StayOpen:
        Fill();
        return;
    case ParameterClose::FocusAuthorisedPerson:
        Fill();
        person_->setFocus();
        return;
    // The dialog closes first, then the EndProgram callback runs if set. By default it exits the
    // application's event loop with code 0.
    case ParameterClose::EndProgram:
        QDialog::reject();
        if (EndProgram) EndProgram();
        return;
    }
}

}  // namespace ye::gui
