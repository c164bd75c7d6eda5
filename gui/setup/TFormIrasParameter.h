#pragma once
// "IRAS Parameter Setup": the employer's declarations of the income year. F10 shows the
// fields that are normally hidden. Closing runs the checks; a refusal keeps the window open.

#include "setup/iras_parameters.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ye::gui {

class OptionalDateEdit;

class TFormIrasParameter : public QDialog {
    Q_OBJECT
public:
    TFormIrasParameter(Connection& c, const SessionContext& session, Prompter& prompter,
                       Ir8aModuleStarter& module, QWidget* parent = nullptr);
    // Closing: the questions and checks of the window; it stays open when they say so.
    void reject() override;

    // false when the year's rows could not be prepared (the engine's message was shown).
    bool Opened() const { return opened_; }
    const IrasParameterState& State() const { return state_; }
    // Runs when the user answers No to the "Item 5" question: ends the program.
    std::function<void()> EndProgram;

    // The controls, by what they edit.
    QComboBox* CompanyType() const { return companyType_; }
    QComboBox* PayerId() const { return payerId_; }
    QComboBox* CommPayment() const { return commPayment_; }
    QComboBox* BonusPeriod() const { return bonusPeriod_; }
    QComboBox* BonusFrom() const { return bonusFrom_; }
    QComboBox* ConvertPeriod() const { return convertPeriod_; }
    QComboBox* Nsp1() const { return nsp1_; }
    QLineEdit* AuthorisedPerson() const { return person_; }
    QLineEdit* Designation() const { return designation_; }
    QLineEdit* EmailAddr() const { return email_; }
    OptionalDateEdit* DirectorApproval() const { return directorApproval_; }
    OptionalDateEdit* BonusDeclared() const { return bonusDeclared_; }
    QCheckBox* Paid19971998() const { return paid_; }
    QCheckBox* Include1() const { return include1_; }
    QCheckBox* BonusPaid1999() const { return bonusPaid_; }
    QCheckBox* Include2() const { return include2_; }
    QCheckBox* ReferenceInclude2() const { return referenceInclude2_; }
    QCheckBox* IncomeTax() const { return incomeTax_; }
    QCheckBox* IsConverted() const { return converted_; }
    QCheckBox* ComputeResidence() const { return residence_; }
    // Whether F10 has shown the hidden fields.
    bool HiddenFieldsShown() const { return hiddenShown_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void ShowHiddenFields();

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    Ir8aModuleStarter& module_;
    IrasParameterState state_;
    bool opened_ = false;
    bool filling_ = false;
    bool hiddenShown_ = false;
    QList<QWidget*> hidden_;

    QComboBox* companyType_;
    QComboBox* payerId_;
    QComboBox* commPayment_;
    QComboBox* commPeriod1_;
    QComboBox* commPeriod2_;
    QComboBox* bonusFrom_;
    QComboBox* bonusTo_;
    QComboBox* bonusPeriod_;
    QComboBox* convertPeriod_;
    QComboBox* nsp1_;
    QComboBox* nsp2_;
    QLineEdit* person_;
    QLineEdit* designation_;
    QLineEdit* email_;
    OptionalDateEdit* directorApproval_;
    OptionalDateEdit* bonusDeclared_;
    OptionalDateEdit* erisDate_;
    QCheckBox* paid_;
    QCheckBox* include1_;
    QCheckBox* bonusPaid_;
    QCheckBox* include2_;
    QCheckBox* referenceInclude2_;
    QCheckBox* incomeTax_;
    QCheckBox* converted_;
    QCheckBox* residence_;
};

}  // namespace ye::gui
