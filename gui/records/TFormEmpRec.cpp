/*
 * Edits the additional IR8A benefit record of one employee, which is held as a main row and an
 * optional second row, and lists the employees that have such records. A static field table gives
 * each column its widget kind, digits and stored choice codes, and AddField builds one bound
 * widget per column and row. ShowRow writes a row into its widgets while filling_ is set. User
 * edits reach FieldEdited, which converts the text, stores it in the row and lets ApplyRules
 * recompute dependent values and visibility. Save hands copies of both rows to
 * records::SaveBenefitRows. TFormAddEmp lists the employees and reloads after each editor, delete
 * or import.
 */
#include "gui/records/TFormEmpRec.h"

#include "data/catalogue.h"
#include "gui/setup/setup_widgets.h"
#include "records/benefit_import.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ye::gui {

namespace {

// How a column is shown and converted: line edits for Amount, Float, Count and Text, a date editor
// for Date, a combo box for Choice, and a check box for Check and Logical.
enum class Kind { Amount, Float, Text, Date, Count, Choice, Check, Logical };

struct Choice {
    const char* Caption;
    const char* Value;
};

// Input rules for one column; the members after Type are read only for the kinds that need them.
struct FieldDef {
    const char* Column;
    Kind Type;
    // Digits caps the digits before the point; with the defaults of 10 and 2, an amount allows up
    // to 10 whole digits and 2 decimals.
    int Digits = 10;  // before the point (amounts), or the count's digits
    int Decimals = 2;
    bool Negative = false;
    // For Check the first entry is the code stored when ticked and the second the code stored when
    // unticked; their captions stay empty because the check box shows the field caption itself.
    std::vector<Choice> Choices = {};  // Choice; Check: {checked, unchecked}
};

// Builds the map once, on first use, through a static initialised by a lambda; later calls return
// the same map.
const std::map<QString, FieldDef>& Fields() {
    static const std::map<QString, FieldDef> fields = [] {
        std::map<QString, FieldDef> m;
        // Keyed by the column name; emplace keeps the first definition if a column is added twice.
        auto add = [&m](FieldDef f) { m.emplace(QLatin1String(f.Column), std::move(f)); };
        // Plain money columns with the default limits of 10 whole digits, 2 decimals and no sign.
        for (const char* column : {"DIRECTOR_FEE",
                                   "ACCRUED_1",
                                   "ACCRUED_2",
                                   "FUND_PAID_EMPLOYER",
                                   "AV/RENT_EMPLOYER",
                                   "AVRENT_EMPLOYEE1",
                                   "FURNITURE_RENT",
                                   "FURNITURE_VALUE",
                                   "RESIDENCE_VALUE",
                                   "PUBLICUTILITIES",
                                   "TEL",
                                   "PAGER",
                                   "SUITCASE",
                                   "CAMERA",
                                   "GOLFBAG",
                                   "UPKEEP",
                                   "SERVANT",
                                   "DRIVER",
                                   "COST_OF_HOME",
                                   "INTEREST_PAYMENT1",
                                   "LIFE_INSURANCE1",
                                   "FREE_HOLIDAY1",
                                   "HOTEL_ACCOMMODATION",
                                   "HOTEL_AMT",
                                   "EDUCATIOANL_EXPENSE1",
                                   "NON_MONETORY_AWARD1",
                                   "CLUD_FEE1",
                                   "ASSET_GAIN1",
                                   "VEHICLE_COST1",
                                   "CAR_BENEFIT1",
                                   "OTHER_BENEFIT1",
                                   "SUPP_EE",
                                   "SUPP_ER",
                                   "VOL_EE",
                                   "VOL_ER"})
            add({column, Kind::Amount});
        // These entries override the default limits; for example OTHER_CPFEE allows a sign, 8
        // whole digits and 2 decimals.
        add({"OVERSEA_CONT_EE", Kind::Float, 8, 2});
        add({"OTHER_CPFEE", Kind::Amount, 8, 2, true});
        add({"OTHER_CPFER", Kind::Amount, 8, 2, true});
        add({"VARIANCE_ER", Kind::Amount, 12, 0, true});
        add({"EXEMPT_INCOME", Kind::Amount, 6, 2, true});
        add({"INC_BORNE_ER", Kind::Amount, 6, 2, true});
        add({"INC_BORNE_EE", Kind::Amount, 6, 2, true});
        // With 0 decimals the validator allows whole numbers only, so the day count takes at most
        // 3 digits.
        add({"NO_OF_DAY", Kind::Amount, 3, 0});
        for (const char* column : {"HOME_PASSAGE_SELF", "HOME_PASSAGE_WIFE", "HOME_PASSAGE_CHILD"})
            add({column, Kind::Amount, 3, 0});
        // A Count column; AddField forces its decimals to 0 whatever this entry holds.
        add({"NO_OF_EMP_SHARE", Kind::Count, 3});
        for (const char* column :
             {"FUND_DESC", "REMARK", "ADDR1", "ADDR2", "ADDR3", "POSTAL", "GRATUITY_REMARK",
              "BENEFIT_REMARK", "LUMPSUM_DESC1", "LUMPSUM_DESC2", "TAX_REMARK"})
            add({column, Kind::Text});
        for (const char* column :
             {"RENOUNCEMENT_SPR", "OCCP_FROM", "OCCP_TO", "RETRENCH_APPR_DATE"})
            add({column, Kind::Date});
        // These check boxes store letter codes instead of a boolean, so ShowRow and FieldEdited go
        // through Choices[0] and Choices[1].
        add({"S45", Kind::Check, 0, 0, false, {{"", "Y"}, {"", "N"}}});
        add({"ID_TYPE", Kind::Check, 0, 0, false, {{"", "T"}, {"", "F"}}});
        add({"RECORD_INDICATOR", Kind::Check, 0, 0, false, {{"", "T"}, {"", "F"}}});
        add({"OVERWRITE", Kind::Logical});
        // Some NA entries store a single blank and others an empty string; ChoiceIndex still maps
        // either stored form onto the NA item.
        add({"OTHER_CONTRIBUTE",
             Kind::Choice,
             0,
             0,
             false,
             {{"Yes", "T"}, {"No", "F"}, {"NA", " "}}});
        add({"PR_CONT_STATUS", Kind::Choice, 0, 0, false, {{"Yes", "T"}, {"No", "F"}, {"NA", ""}}});
        for (const char* column : {"QHQ_STATUS", "RETRENCH_APPROVED"})
            add({column, Kind::Choice, 0, 0, false, {{"Yes", "Y"}, {"No", "N"}, {"NA", " "}}});
        add({"FURNITURE_INDICATOR",
             Kind::Choice,
             0,
             0,
             false,
             {{"Fully Furnished", "F"}, {"Partially Furnished", "P"}, {"NA", ""}}});
        add({"INCOME_TAX",
             Kind::Choice,
             0,
             0,
             false,
             {{"Tax Fully borne by Employer", "F"},
              {"Tax Partially borne by Employer", "P"},
              {"A fixed amount of income Tax borne by Employee", "H"},
              {"Not Applicable", "N"}}});
        add({"EXEMPT_IND",
             Kind::Choice,
             0,
             0,
             false,
             {{"Tax Remission on Overseas Cost of Living Allowance (OCLA)", "1"},
              {"Tax Remission on Operation Headquarters (OHQ)", "2"},
              {"Seaman", "3"},
              {"Exemption", "4"},
              {"N/A", ""}}});
        add({"ID_NOS",
             Kind::Choice,
             0,
             0,
             false,
             {{"exercise employment in Singapore", "E"},
              {"not exercise employment in Singapore", "N"}}});
        return m;
    }();
    return fields;
}

// map::at throws std::out_of_range for a column missing from the table, so each AddField caption
// must name a column defined above.
const FieldDef& DefOf(const QString& column) {
    return Fields().at(column);
}

// Worked case, OTHER_CPFEE (8 digits, 2 decimals, signed): ^-?\d{0,8}(\.\d{0,2})?$ accepts
// "-12345678.90", "" and "-", and rejects "1.234".
QString AmountRegex(const FieldDef& f) {
    QString re = QStringLiteral("^") + (f.Negative ? QStringLiteral("-?") : QString()) +
                 QStringLiteral("\\d{0,%1}").arg(f.Digits);
    // With Decimals 0 no fractional part is allowed, so NO_OF_DAY gets ^\d{0,3}$.
    if (f.Decimals > 0) re += QStringLiteral("(\\.\\d{0,%1})?").arg(f.Decimals);
    return re + QStringLiteral("$");
}

// Adds a button to the row and to the list that Button() searches by caption, so the caption must
// include its ampersand.
QPushButton* AddButton(QWidget* parent, QBoxLayout* row, QList<QPushButton*>& list,
                       const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    // Keeps the button from becoming the default, so Return in the dialog does not click it.
    b->setAutoDefault(false);
    row->addWidget(b);
    list << b;
    return b;
}

// The value of a choice as stored; a blank code and an empty one are told apart only when
// the list offers both.
int ChoiceIndex(const QComboBox* box, const QString& value) {
    // The first pass looks for an exact code. The second compares trimmed codes, so a stored ""
    // finds a " " item and the reverse; with no match the result is -1 and the box shows no
    // choice.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == value) return i;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString().trimmed() == value.trimmed()) return i;
    return -1;
}

// The page is resizable inside the scroll area, so it fills the width and scrolls only vertically
// once it outgrows the tab.
QWidget* Scrolled(QWidget* page) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    return scroll;
}

}  // namespace

// An empty empNo starts new mode, in which the employee is picked from the combo box; otherwise
// the given employee's rows are loaded.
TFormEmpRec::TFormEmpRec(Connection& c, const SessionContext& session, Prompter& prompter,
                         const QString& empNo, const QString& empName, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), newMode_(empNo.isEmpty()),
      employee_(new QComboBox(this)), name_(new QLabel(this)), pages_(new QTabWidget(this)) {
    setWindowTitle("Additional Employee record");
    // On a database error the message is shown and the dialog still opens, with lookup_ holding
    // only what was filled before the failure.
    try {
        records::AlignBenefitItems(c_);
        lookup_ = records::BenefitLookupEmployees(c_, session_, !newMode_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    auto* top = new QFormLayout;
    top->addRow("Employee Code ", employee_);
    top->addRow("Employee Name  ", name_);
    // The leading empty item is index 0; the activated handler ignores it, and findText misses
    // fall back to it.
    employee_->addItem(QString());
    for (const auto& e : lookup_) employee_->addItem(e.EmpNo);
    // Only a new record lets the employee be changed, and Save disables the box again after the
    // first successful store.
    employee_->setEnabled(newMode_);

    BuildPages();
    auto* actions = new QHBoxLayout;
    for (const char* caption : {"&Save", "&Cancel", "&Close"})
        AddButton(this, actions, buttons_, caption);
    actions->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages_, 1);
    layout->addLayout(actions);
    resize(900, 720);

    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&Cancel"), &QPushButton::clicked, this, &TFormEmpRec::Cancel);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormEmpRec::reject);
    // activated fires only on a user choice, so setting the current index in code does not reload
    // the employee.
    connect(employee_, &QComboBox::activated, this, [this](int i) {
        if (i > 0) ChooseEmployee(employee_->itemText(i));
    });
    // This connection needs addressPages_, which exists only after BuildPages, so it must stay
    // below that call.
    connect(addressPages_, &QTabWidget::currentChanged, this, [this](int page) {
        // A new employee's second row is started when its page is the one showing.
        if (page == 1 && main_ && !storedMain_ && !second_ && !chosen_.EmpNo.isEmpty())
            StartSecondRow();
    });

    if (!newMode_) {
        // The employee may be missing from the lookup list; the name passed by the list then
        // stands in for it.
        for (const auto& e : lookup_)
            if (e.EmpNo == empNo) chosen_ = e;
        if (chosen_.EmpNo.isEmpty()) {
            chosen_.EmpNo = empNo;
            chosen_.Name = empName;
        }
        // findText returns -1 for a number not in the combo box, and std::max turns that into the
        // empty item.
        employee_->setCurrentIndex(std::max(0, employee_->findText(empNo)));
        name_->setText(empName);
        try {
            storedMain_ = records::LoadBenefitRow(c_, empNo, session_.IncomeYearText, true);
            storedSecond_ = records::LoadBenefitRow(c_, empNo, session_.IncomeYearText, false);
        } catch (const DbError& e) {
            prompter_.Error(e.Message);
        }
        // Without a stored main row a fresh one is kept in memory, so fields can be edited at
        // once; it is written only by Save.
        main_ = storedMain_
                    ? storedMain_
                    : std::optional(records::NewBenefitRow(empNo, session_.IncomeYearText, true));
        second_ = storedSecond_;
    }
    ShowRows();
    pages_->setCurrentIndex(0);
}

// Returns nullptr when no caption matches; the connects in the constructor dereference the result,
// so the captions must match those added.
QPushButton* TFormEmpRec::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// A linear search of bindings_; each column has one binding per row, and the second row's copy
// exists only for the address page fields.
QWidget* TFormEmpRec::Field(const QString& column, bool second) const {
    for (const Binding& b : bindings_)
        if (b.Column == column && b.Second == second) return b.Widget;
    return nullptr;
}

// Builds the widget for one column of one row, records it in bindings_ and wires its user-edit
// signal to FieldEdited.
QWidget* TFormEmpRec::AddField(QWidget* page, QFormLayout* form, const QString& column,
                               const QString& caption, bool second) {
    const FieldDef& f = DefOf(column);
    QWidget* w = nullptr;
    switch (f.Type) {
    case Kind::Amount:
    case Kind::Float:
    case Kind::Count: {
        auto* edit = new QLineEdit(page);
        edit->setAlignment(Qt::AlignRight);
        // The copy lets a Count column use the amount pattern with decimals forced to 0, leaving
        // the shared table untouched.
        FieldDef def = f;
        if (f.Type == Kind::Count) def.Decimals = 0;
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(AmountRegex(def)), edit));
        w = edit;
        break;
    }
    case Kind::Text: {
        auto* edit = new QLineEdit(page);
        // The maximum length comes from the IRDX8A column width in the catalogue; a width of 0 or
        // less leaves the length open.
        const ColumnDef* col = FindTable(QStringLiteral("IRDX8A"))->Column(column);
        if (col && col->Width > 0) edit->setMaxLength(col->Width);
        w = edit;
        break;
    }
    case Kind::Date:
        w = new OptionalDateEdit(page);
        break;
    case Kind::Choice: {
        auto* box = new QComboBox(page);
        for (const Choice& ch : f.Choices)
            box->addItem(QLatin1String(ch.Caption), QLatin1String(ch.Value));
        w = box;
        break;
    }
    case Kind::Check:
    case Kind::Logical:
        w = new QCheckBox(caption, page);
        break;
    }
    // The #2 suffix gives the second row's copy a distinct object name from the main row's widget
    // of the same column.
    w->setObjectName(column + (second ? QStringLiteral("#2") : QString()));
    // The dialog's eventFilter turns Return and Enter in this widget into a move to the next
    // field.
    w->installEventFilter(this);
    // Check boxes carry their own caption, so they take a whole form row and get no separate
    // label.
    if (f.Type == Kind::Check || f.Type == Kind::Logical) {
        form->addRow(w);
    } else {
        auto* label = new QLabel(caption, page);
        label->setWordWrap(true);
        form->addRow(label, w);
        // Only main-row captions are kept, because UpdateVisibility hides and shows only main-row
        // fields together with their labels.
        if (!second) captions_[column] = label;
    }
    bindings_.push_back({column, second, w});
    // A copy is taken because later push_back calls can reallocate bindings_ and leave a reference
    // to back() dangling.
    const Binding binding = bindings_.back();
    // Line edits, combo boxes and check boxes use signals raised only by the user. A date change
    // also fires when the date is set in code, and FieldEdited returns early while filling_ is
    // set.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        connect(edit, &QLineEdit::textEdited, this, [this, binding] { FieldEdited(binding); });
    else if (auto* date = qobject_cast<OptionalDateEdit*>(w))
        connect(date, &QDateEdit::dateChanged, this, [this, binding] { FieldEdited(binding); });
    else if (auto* box = qobject_cast<QComboBox*>(w))
        connect(box, &QComboBox::activated, this, [this, binding] { FieldEdited(binding); });
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        connect(check, &QCheckBox::clicked, this, [this, binding] { FieldEdited(binding); });
    return w;
}

// Builds the tabs in a fixed order: Additional Record, Value in Kind, hotel, Continue, Other
// Remark and Misc. Every field binds to the main row except the address-page fields, which are
// built once for each row.
void TFormEmpRec::BuildPages() {
    // Makes a scrollable tab and returns the inner page and its layout, so callers add fields to
    // the page and not to the scroll area.
    auto page = [this](const QString& title) {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        pages_->addTab(Scrolled(w), title);
        return std::pair{w, layout};
    };
    // Adds a titled group box to the page and returns its form layout for AddField.
    auto group = [](QWidget* parent, QVBoxLayout* layout, const QString& title) {
        auto* box = new QGroupBox(title, parent);
        auto* form = new QFormLayout(box);
        layout->addWidget(box);
        return form;
    };

    {
        auto [w, layout] = page("Additional Record");
        QFormLayout* ir8a = group(w, layout, "IR8A");
        AddField(w, ir8a, "DIRECTOR_FEE", "Director's fees approved at the company 's AGM ", false);
        AddField(w, ir8a, "FUND_DESC",
                 "Retirement benefits including gratuities/pension/commutation of pension /lump "
                 "sum payment . etc from",
                 false);
        AddField(w, ir8a, "ACCRUED_1", "Amount accrued up to 21-12-1992 $", false);
        AddField(w, ir8a, "ACCRUED_2", "Amount accrued from 1993 $", false);
        AddField(w, ir8a, "FUND_PAID_EMPLOYER",
                 "Contribution made by employer to any Pension/Provident Fund constituted outside "
                 "Singapore ",
                 false);
        AddField(w, ir8a, "S45",
                 "Section 45  applicable indicator ? (applicable for foreign director's "
                 "withholding tax)",
                 false);
        AddField(w, ir8a, "REMARK", "Remark", false);
        QFormLayout* ir8s = group(w, layout, "IR8S Overseas Posting");
        AddField(w, ir8s, "OTHER_CONTRIBUTE",
                 "Whether Voluntary CPF contribution are obligatory by contract of employment ?",
                 false);
        AddField(w, ir8s, "OVERSEA_CONT_EE", "Employee's Contribution ", false);
        AddField(w, ir8s, "ID_TYPE", "Adjust Voluntary Contribution ?", false);
        AddField(w, ir8s, "OTHER_CPFEE", "Adjusted Employee's Contribution : ", false);
        AddField(w, ir8s, "OTHER_CPFER", "Adjusted Employer's Contribution : ", false);
        AddField(w, ir8s, "RECORD_INDICATOR", "Adjust Employer Variance  ?", false);
        AddField(w, ir8s, "VARIANCE_ER", "Variance Amount  ", false);
        AddField(w, ir8s, "RENOUNCEMENT_SPR", "Renouncement of SPR", false);
        AddField(w, ir8s, "PR_CONT_STATUS",
                 "Whether approval has been obtained from CPF board to make full contributions ( "
                 "for SPR status granted on/after 31 Dec 2002):",
                 false);
        layout->addStretch(1);
    }
    {
        // The Value in Kind tab holds a nested tab widget with one page per row; the tab-change
        // handler relies on page index 1 being the second row.
        auto* holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        addressPages_ = new QTabWidget(holder);
        holderLayout->addWidget(addressPages_);
        pages_->addTab(holder, "Value in Kind");
        // n 0 builds the main row's fields and n 1 the second row's, with the same columns and
        // captions.
        for (int n = 0; n < 2; ++n) {
            const bool second = n == 1;
            auto* w = new QWidget;
            auto* layout = new QVBoxLayout(w);
            QFormLayout* place = group(w, layout, "Value of Place of residence");
            AddField(w, place, "ADDR1", "Addr", second);
            AddField(w, place, "ADDR2", "", second);
            AddField(w, place, "ADDR3", "", second);
            AddField(w, place, "POSTAL", "Postal", second);
            // The Address? box is not a binding and is not stored; AddressTicked fills or clears
            // the row's address from the chosen employee.
            address_[n] = new QCheckBox("Address?", w);
            place->addRow(address_[n]);
            connect(address_[n], &QCheckBox::clicked, this,
                    [this, second](bool on) { AddressTicked(second, on); });
            place->addRow(new QLabel("Period of occupation", w));
            AddField(w, place, "OCCP_FROM", "From", second);
            AddField(w, place, "OCCP_TO", "To ", second);
            AddField(w, place, "NO_OF_DAY", "No of Days", second);
            AddField(w, place, "AV/RENT_EMPLOYER", "Annual value", second);
            AddField(w, place, "AVRENT_EMPLOYEE1", "Rent paid by employee  ", second);
            AddField(w, place, "NO_OF_EMP_SHARE", "Number of employee sharing the Quarter", second);
            AddField(w, place, "FURNITURE_INDICATOR", "Furniture Type", second);
            AddField(w, place, "FURNITURE_RENT",
                     "Rent paid to landlord including rental of Furniture/Fittings", second);
            AddField(w, place, "FURNITURE_VALUE", "Total Value of Furniture/Fitting", second);
            AddField(w, place, "RESIDENCE_VALUE", "Residence $", second);
            AddField(w, place, "OVERWRITE", "Overwrite?", second);
            // The Calculate button is not a binding either; it runs Calculate for the row of its
            // page.
            calculate_[n] = new QPushButton("Calculate", w);
            calculate_[n]->setAutoDefault(false);
            place->addRow(calculate_[n]);
            connect(calculate_[n], &QPushButton::clicked, this,
                    [this, second] { Calculate(second); });
            QFormLayout* other = group(w, layout, "Value of Furniture & fitting/Driver/Gardener ");
            AddField(w, other, "PUBLICUTILITIES", "Public Utilities", second);
            AddField(w, other, "TEL", "Telephone", second);
            AddField(w, other, "PAGER", "Pager", second);
            AddField(w, other, "SUITCASE", "Suitcase", second);
            AddField(w, other, "CAMERA", "Camera", second);
            AddField(w, other, "GOLFBAG", "Golf Bag/accessories", second);
            AddField(w, other, "UPKEEP", "Gardener or upkeep of compound", second);
            AddField(w, other, "SERVANT", "Servant", second);
            AddField(w, other, "DRIVER", "Driver\n($35 per month Cap)", second);
            layout->addStretch(1);
            addressPages_->addTab(Scrolled(w), second ? "Address2" : "Address1");
        }
    }
    {
        auto [w, layout] = page("Value of Hotel Accomodation");
        auto* form = new QFormLayout;
        layout->addLayout(form);
        AddField(w, form, "COST_OF_HOME",
                 "3. a. Cost of home leave passages and incidental : ", false);
        AddField(w, form, "HOME_PASSAGE_SELF", "No of passages for self ", false);
        AddField(w, form, "HOME_PASSAGE_WIFE", "Spouse : ", false);
        AddField(w, form, "HOME_PASSAGE_CHILD", "Children", false);
        AddField(w, form, "INTEREST_PAYMENT1",
                 "b. Interest payment made by the employer to the third party on  behalf of an "
                 "employee \n    and/or loans provided by employer interest free or at a rate "
                 "below market rate to the employee \n    who has substantial shareholding or "
                 "control or influence over the company",
                 false);
        AddField(w, form, "LIFE_INSURANCE1", "c. Life insurance premiums paid by employer", false);
        AddField(w, form, "FREE_HOLIDAY1",
                 "d. Free or subsidised holidays including air passage,etc.", false);
        AddField(w, form, "QHQ_STATUS", "Pioneer/export/OHQ Status", false);
        AddField(w, form, "HOTEL_ACCOMMODATION",
                 "1. Actual Hotel accommodation /Service Apartment within hotel building", false);
        AddField(w, form, "HOTEL_AMT", "2. Amount paid by the employee", false);
        layout->addStretch(1);
    }
    {
        auto [w, layout] = page("Continue");
        auto* form = new QFormLayout;
        layout->addLayout(form);
        AddField(w, form, "EDUCATIOANL_EXPENSE1", "Education expenses including tutor provided",
                 false);
        AddField(w, form, "NON_MONETORY_AWARD1",
                 "Non monetary awards for long service (excluding awards with little commercial "
                 "value ): ",
                 false);
        AddField(w, form, "CLUD_FEE1",
                 "Entrance/transfer fees and annual subscription to social or recreational clubs",
                 false);
        AddField(w, form, "ASSET_GAIN1",
                 "Gains from assets,e.g. vehicles,property,etc sold to employees at a price lower "
                 "than open market value",
                 false);
        AddField(w, form, "VEHICLE_COST1", "Full cost of motor vehicle given to employee", false);
        AddField(w, form, "CAR_BENEFIT1",
                 "Car benefit. Please refer to IRAS website for more detailed information.", false);
        AddField(w, form, "OTHER_BENEFIT1",
                 "Other Benefit which do not fall within the above items", false);
        layout->addStretch(1);
    }
    {
        auto [w, layout] = page("Other Remark");
        auto* form = new QFormLayout;
        layout->addLayout(form);
        AddField(w, form, "GRATUITY_REMARK",
                 "Detailed Information  for Gratuity/Compensation  : (Please fill in if "
                 "Gratuity/Compensation is not 0)",
                 false);
        AddField(w, form, "BENEFIT_REMARK",
                 "Other Benefit Remark (Please fill in if other benefit is not 0)", false);
        AddField(
            w, form, "LUMPSUM_DESC1",
            "Reason for payment for the lump sum payment : (Please fill in if lump sum payment "
            "is not 0)",
            false);
        AddField(
            w, form, "LUMPSUM_DESC2",
            "Basis of arriving at the payment : (Please fill in if basis of arriving is not 0)",
            false);
        AddField(w, form, "TAX_REMARK", "If YES and partial, state items for which tax is borne ",
                 false);
        layout->addStretch(1);
    }
    {
        auto [w, layout] = page("Misc");
        auto* form = new QFormLayout;
        layout->addLayout(form);
        AddField(w, form, "SUPP_EE", "Supplementary  Employee CPF", false);
        AddField(w, form, "SUPP_ER", "Adjusted  Employee CPF", false);
        AddField(w, form, "VOL_EE", "Supplementary Vol Ee  CPF", false);
        AddField(w, form, "VOL_ER", "Supplementary Vol Er  CPF", false);
        QFormLayout* iras = group(w, layout, "For IRAS e-Submission Only");
        AddField(w, iras, "EXEMPT_IND", "Exempt/Remission Income Indicator", false);
        AddField(w, iras, "EXEMPT_INCOME", "Exempt Income/ Income subject to Tax Remission", false);
        AddField(w, iras, "INCOME_TAX", "Employee's Income Tax Borne by Employer?", false);
        AddField(w, iras, "INC_BORNE_ER",
                 "Amount of employment income for which tax is borne by employer", false);
        AddField(w, iras, "INC_BORNE_EE",
                 "Fixed Amount of income tax liability for which tax borne by employee", false);
        AddField(w, iras, "RETRENCH_APPROVED",
                 "Approval obtained from IRAS for Compensation/ Retrenchment benefits", false);
        AddField(w, iras, "RETRENCH_APPR_DATE", "Date of Approval", false);
        AddField(w, iras, "ID_NOS", "Gains from exercise of stock option?", false);
        layout->addStretch(1);
    }
}

void TFormEmpRec::ShowRows() {
    // "Address?" is not stored: it starts unticked for the rows loaded.
    address_[0]->setChecked(false);
    address_[1]->setChecked(false);
    ShowRow(false);
    ShowRow(true);
    UpdateVisibility();
}

// RowOf gives the main or second optional; an absent row clears the widgets, combo boxes to index
// -1 and check boxes unticked.
void TFormEmpRec::ShowRow(bool second) {
    const std::optional<records::BenefitRow>& row = *RowOf(second);
    // Set so that signals raised while filling, such as dateChanged, do not write the shown values
    // back into the row.
    filling_ = true;
    for (const Binding& b : bindings_) {
        if (b.Second != second) continue;
        const FieldDef& f = DefOf(b.Column);
        if (auto* edit = qobject_cast<QLineEdit*>(b.Widget)) {
            QString text;
            if (row) {
                // Amounts use the column's decimals, and Float prints fixed-point, so a stored
                // 12.5 in OVERSEA_CONT_EE shows as "12.50".
                if (f.Type == Kind::Amount)
                    text = row->Amount(b.Column).Text(f.Decimals);
                else if (f.Type == Kind::Float)
                    text = QString::number(row->Values.value(b.Column).toDouble(), 'f', f.Decimals);
                else if (f.Type == Kind::Count)
                    text = QString::number(row->Int(b.Column));
                else
                    text = row->Text(b.Column);
            }
            edit->setText(text);
        } else if (auto* date = qobject_cast<OptionalDateEdit*>(b.Widget)) {
            date->SetValue(row ? row->Date(b.Column) : QDate());
        } else if (auto* box = qobject_cast<QComboBox*>(b.Widget)) {
            box->setCurrentIndex(row ? ChoiceIndex(box, row->Text(b.Column)) : -1);
        } else if (auto* check = qobject_cast<QCheckBox*>(b.Widget)) {
            // A letter-coded check box is ticked only when the stored text equals its ticked code,
            // so S45 is ticked for "Y" and unticked for "N" or anything else.
            if (f.Type == Kind::Logical)
                check->setChecked(row && row->Logical(b.Column));
            else
                check->setChecked(row && row->Text(b.Column) == QLatin1String(f.Choices[0].Value));
        }
    }
    // Residence and furniture values can be typed only when OVERWRITE is set; otherwise they come
    // from Calculate or the save.
    const bool overwrite = row && row->Logical(QStringLiteral("OVERWRITE"));
    Field("RESIDENCE_VALUE", second)->setEnabled(overwrite);
    Field("FURNITURE_VALUE", second)->setEnabled(overwrite);
    // A positive annual value locks the landlord rent; a zero or missing annual value leaves it
    // editable.
    const bool annualValue = row && row->Amount(QStringLiteral("AV/RENT_EMPLOYER")) > Money();
    Field("FURNITURE_RENT", second)->setEnabled(!annualValue);
    filling_ = false;
}

// Reads only the main row; with no main row each dependent field is hidden.
void TFormEmpRec::UpdateVisibility() {
    const bool have = main_.has_value();
    // Hides or shows the field together with its label; Check and Logical fields have no stored
    // label, so only the widget changes.
    auto show = [this](const QString& column, bool on) {
        Field(column)->setVisible(on);
        if (captions_.count(column)) captions_[column]->setVisible(on);
    };
    // The adjusted amounts stay visible while either one is nonzero, even after the tick is
    // cleared, so a stored amount is not hidden.
    const bool adjusted = have && (main_->Text(QStringLiteral("ID_TYPE")) == QLatin1String("T") ||
                                   !main_->Amount(QStringLiteral("OTHER_CPFEE")).IsZero() ||
                                   !main_->Amount(QStringLiteral("OTHER_CPFER")).IsZero());
    show(QStringLiteral("OTHER_CPFEE"), adjusted);
    show(QStringLiteral("OTHER_CPFER"), adjusted);
    show(QStringLiteral("VARIANCE_ER"),
         have && main_->Text(QStringLiteral("RECORD_INDICATOR")) == QLatin1String("T"));
    const QString tax = have ? main_->Text(QStringLiteral("INCOME_TAX")) : QString();
    // Income tax code P shows the employer-borne income amount, and H shows the employee's fixed
    // tax amount.
    show(QStringLiteral("INC_BORNE_ER"), tax == QLatin1String("P"));
    show(QStringLiteral("INC_BORNE_EE"), tax == QLatin1String("H"));
}

// Creates an unstored second row for the chosen employee; without a chosen employee it reports an
// error and returns false with second_ unchanged.
bool TFormEmpRec::StartSecondRow() {
    if (chosen_.EmpNo.isEmpty()) {
        prompter_.Error(QStringLiteral("Please select an Employee No."));
        return false;
    }
    second_ = records::NewBenefitRow(chosen_.EmpNo, session_.IncomeYearText, false);
    return true;
}

// Writes one user edit into its row, creating the second row on demand, then applies the dependent
// rules.
void TFormEmpRec::FieldEdited(const Binding& b) {
    // Edits made while ShowRow or ApplyRules fill widgets are ignored, so filling never writes
    // back into the row.
    if (filling_) return;
    std::optional<records::BenefitRow>* row = RowOf(b.Second);
    // A missing main row means no employee has been chosen. A missing second row is started unless
    // that fails, and StartSecondRow then reports the error itself. In both failure cases the
    // widget is redrawn from the row, which undoes the typed value.
    if (!*row) {
        if (!b.Second || !StartSecondRow()) {
            if (!b.Second) prompter_.Error(QStringLiteral("Please select an Employee No."));
            ShowRow(b.Second);
            return;
        }
    }
    const FieldDef& f = DefOf(b.Column);
    QVariant value;
    if (auto* edit = qobject_cast<QLineEdit*>(b.Widget)) {
        // Unparsable amount text such as "" or "-" is stored as a default Money(), and empty count
        // text is stored as 0.
        if (f.Type == Kind::Amount)
            value = QVariant::fromValue(Money::Parse(edit->text()).value_or(Money()));
        else if (f.Type == Kind::Float)
            value = edit->text().toDouble();
        else if (f.Type == Kind::Count)
            value = edit->text().toLongLong();
        else
            value = edit->text();
    } else if (auto* date = qobject_cast<OptionalDateEdit*>(b.Widget)) {
        value = date->Value();
    } else if (auto* box = qobject_cast<QComboBox*>(b.Widget)) {
        // The item's data holds the stored code, so choosing "Yes" in QHQ_STATUS stores "Y" and
        // not the caption.
        value = box->currentData().toString();
    } else if (auto* check = qobject_cast<QCheckBox*>(b.Widget)) {
        if (f.Type == Kind::Logical)
            value = check->isChecked();
        else
            value = QLatin1String(check->isChecked() ? f.Choices[0].Value : f.Choices[1].Value);
    }
    // The day count is checked before it is stored; on a refusal the row keeps its old value and
    // the redraw puts that value back into the field.
    if (b.Column == QLatin1String("NO_OF_DAY")) {
        const QString refusal = records::CheckDays(value.value<Money>(), session_);
        if (!refusal.isEmpty()) {
            prompter_.Error(refusal);
            ShowRow(b.Second);
            return;
        }
    }
    (*row)->Set(b.Column, value);
    ApplyRules(b.Second, b.Column);
}

// Runs after the value is stored in the row, so each branch sees the new value.
void TFormEmpRec::ApplyRules(bool second, const QString& column) {
    records::BenefitRow& row = **RowOf(second);
    bool refresh = false;
    // The day count is recomputed on a copy and committed only if CheckDays accepts it. On a
    // refusal the new date stays in the row and NO_OF_DAY keeps its old value, and the redraw
    // shows both.
    if (column == QLatin1String("OCCP_FROM") || column == QLatin1String("OCCP_TO")) {
        records::BenefitRow changed = row;
        records::UpdateDays(changed);
        const QString refusal =
            records::CheckDays(changed.Amount(QStringLiteral("NO_OF_DAY")), session_);
        if (!refusal.isEmpty())
            prompter_.Error(refusal);
        else
            row = changed;
        refresh = true;
    } else if (column == QLatin1String("AV/RENT_EMPLOYER")) {
        const auto* edit = qobject_cast<QLineEdit*>(Field(column, second));
        // Taken after the new value is stored, so it reports whether the new annual value is
        // greater than a default Money().
        const bool above = row.Amount(column) > Money();
        // The blank flag lets AnnualValueChanged tell a cleared field from a typed zero, since
        // both are stored as the same amount.
        records::AnnualValueChanged(row, edit->text().trimmed().isEmpty());
        // Only the three furniture widgets are rewritten, under filling_, so their change signals
        // are ignored and the annual value field the user is typing in is not reset.
        filling_ = true;
        for (const char* c : {"FURNITURE_INDICATOR", "FURNITURE_RENT", "FURNITURE_VALUE"}) {
            QWidget* w = Field(QLatin1String(c), second);
            if (auto* box = qobject_cast<QComboBox*>(w))
                box->setCurrentIndex(ChoiceIndex(box, row.Text(QLatin1String(c))));
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setText(row.Amount(QLatin1String(c)).Text(2));
        }
        // Rent stays editable when the field is blank or not positive; typing 1200 locks it, and
        // clearing the field unlocks it.
        Field(QStringLiteral("FURNITURE_RENT"), second)
            ->setEnabled(edit->text().trimmed().isEmpty() || !above);
        filling_ = false;
    } else if (column == QLatin1String("FURNITURE_INDICATOR")) {
        // Only choosing the item whose code is empty, NA in this list, runs FurnitureTypeChanged
        // and redraws the row.
        if (row.Text(column).isEmpty()) {
            records::FurnitureTypeChanged(row);
            refresh = true;
        }
    } else if (column == QLatin1String("OVERWRITE")) {
        const bool on = row.Logical(column);
        Field(QStringLiteral("RESIDENCE_VALUE"), second)->setEnabled(on);
        Field(QStringLiteral("FURNITURE_VALUE"), second)->setEnabled(on);
    }
    if (refresh) {
        const bool overwrite = row.Logical(QStringLiteral("OVERWRITE"));
        ShowRow(second);
        Field(QStringLiteral("RESIDENCE_VALUE"), second)->setEnabled(overwrite);
        Field(QStringLiteral("FURNITURE_VALUE"), second)->setEnabled(overwrite);
    }
    // Visibility depends only on main-row values, so second-row edits skip it.
    if (!second) UpdateVisibility();
}

// Ticking copies the chosen employee's address into the row through FillAddress, and unticking
// passes nullptr.
void TFormEmpRec::AddressTicked(bool second, bool on) {
    const int n = second ? 1 : 0;
    if (chosen_.EmpNo.isEmpty()) {
        address_[n]->setChecked(false);
        return;
    }
    // Ticking on the second page starts the second row; if that fails the tick is undone.
    if (second && !second_ && !StartSecondRow()) {
        address_[n]->setChecked(false);
        return;
    }
    // Without a main row the box stays ticked and the row is not touched.
    if (!second && !main_) return;
    records::FillAddress(**RowOf(second), on ? &chosen_ : nullptr, session_);
    ShowRow(second);
}

void TFormEmpRec::Calculate(bool second) {
    std::optional<records::BenefitRow>* row = RowOf(second);
    if (!*row) return;
    // With OVERWRITE set the typed residence and furniture values are kept and nothing is
    // computed.
    if ((*row)->Logical(QStringLiteral("OVERWRITE"))) return;
    records::CalculateResidence(**row, session_);
    ShowRow(second);
    // Both computed value fields are locked after the redraw, matching OVERWRITE being off.
    Field(QStringLiteral("RESIDENCE_VALUE"), second)->setEnabled(false);
    Field(QStringLiteral("FURNITURE_VALUE"), second)->setEnabled(false);
}

// Loads the rows of the employee picked in new mode, or starts fresh ones when none are stored.
void TFormEmpRec::ChooseEmployee(const QString& empNo) {
    // After the first successful save the combo box is disabled and the employee can no longer
    // change.
    if (!newMode_ || !employee_->isEnabled()) return;
    const records::RecordEmployee* found = nullptr;
    for (const auto& e : lookup_)
        if (e.EmpNo == empNo) found = &e;
    // An employee number not in the lookup list is refused and the current rows stay as they are.
    if (!found) {
        prompter_.Error(QStringLiteral("Invalid Employee#"));
        return;
    }
    chosen_ = *found;
    filling_ = true;
    employee_->setCurrentIndex(std::max(0, employee_->findText(empNo)));
    filling_ = false;
    name_->setText(chosen_.Name);
    try {
        storedMain_ = records::LoadBenefitRow(c_, empNo, session_.IncomeYearText, true);
        storedSecond_ = records::LoadBenefitRow(c_, empNo, session_.IncomeYearText, false);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    // A stored main row is reused even in new mode, so picking an employee that already has a
    // record edits that record.
    main_ = storedMain_
                ? storedMain_
                : std::optional(records::NewBenefitRow(empNo, session_.IncomeYearText, true));
    second_ = storedSecond_;
    // If the Address2 page is already showing, no tab change will fire, so the second row is
    // started here, as the tab-change handler would.
    if (!storedMain_ && !second_ && addressPages_->currentIndex() == 1) StartSecondRow();
    ShowRows();
}

// Returns true only when SaveBenefitRows reports the rows stored; missing employee or main row
// fails at once.
bool TFormEmpRec::Save() {
    if (chosen_.EmpNo.isEmpty() || !main_) {
        prompter_.Error(QStringLiteral("Please select an Employee No."));
        return false;
    }
    // SaveBenefitRows works on copies through pointers; StoredSecond tells it whether a second row
    // existed before.
    records::BenefitSave save;
    records::BenefitRow mainRow = *main_;
    std::optional<records::BenefitRow> secondRow = second_;
    save.Main = &mainRow;
    save.Second = secondRow ? &*secondRow : nullptr;
    save.StoredSecond = storedSecond_;
    bool secondStored = false;
    const bool stored =
        records::SaveBenefitRows(c_, session_, prompter_, chosen_.EmpNo, save, &secondStored);
    // The rows keep what the save computed (residence value, cleared amounts), stored or not.
    main_ = mainRow;
    second_ = secondRow;
    // ShowRows clears both Address? boxes, so their state is saved here and put back after the
    // redraw.
    const bool ticked[] = {address_[0]->isChecked(), address_[1]->isChecked()};
    ShowRows();
    address_[0]->setChecked(ticked[0]);
    address_[1]->setChecked(ticked[1]);
    // On failure the stored copies stay as they were, so Cancel still reverts to the last stored
    // rows.
    if (!stored) return false;
    storedMain_ = main_;
    // The second row counts as stored only when the save says so; otherwise Cancel still returns
    // to the previous second row.
    if (secondStored) storedSecond_ = second_;
    employee_->setEnabled(false);
    return true;
}

// Discards unsaved edits by reloading the last stored rows, or fresh ones; with no employee chosen
// nothing happens.
void TFormEmpRec::Cancel() {
    if (chosen_.EmpNo.isEmpty()) return;
    main_ =
        storedMain_
            ? storedMain_
            : std::optional(records::NewBenefitRow(chosen_.EmpNo, session_.IncomeYearText, true));
    second_ = storedSecond_;
    ShowRows();
}

// Installed on each field by AddField; other events and keys go on to the base class.
bool TFormEmpRec::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter moves focus to the next field and is consumed, so it never reaches a
        // default button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched != employee_) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Lists the employees with additional records in a read-only grid, with a prefix search and
// buttons that open TFormEmpRec for edit or new.
TFormAddEmp::TFormAddEmp(Connection& c, const SessionContext& session, Prompter& prompter,
                         Progress& progress, QWidget* parent)
    : QDialog(parent), c_(c), session_(session), prompter_(prompter), progress_(progress),
      grid_(new QTableWidget(0, 7, this)), searchBy_(new QComboBox(this)),
      lookup_(new QLineEdit(this)) {
    setWindowTitle("Additional Employee Record");
    grid_->setHorizontalHeaderLabels({"EMP_NO", "EMP_NAME", "PAY_GROUP", "DEPARTMENT_CODE",
                                      "LAST_PAYMENT_DATE", "HIRED_DATE", "TERMINATION_DATE"});
    // Rows are picked whole and one at a time; Edit and Delete act on currentRow.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    // Index 0 searches the EMP_NO column and index 1 the EMP_NAME column; Search relies on this
    // order matching the grid's first two columns.
    searchBy_->addItems({"EMP_NO", "EMP_NAME"});
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Search By ", this));
    search->addWidget(searchBy_);
    search->addWidget(new QLabel("Lookup", this));
    search->addWidget(lookup_, 1);
    auto* actions = new QHBoxLayout;
    for (const char* caption : {"&Edit", "&Delete", "&New", "&Import", "&Close"})
        AddButton(this, actions, buttons_, caption);
    actions->addStretch(1);
    // The import button opens a menu instead of acting directly; its only entry runs Import.
    auto* menu = new QMenu(this);
    menu->addAction("Benefit In Kind - Details", this, &TFormAddEmp::Import);
    Button("&Import")->setMenu(menu);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid_, 1);
    layout->addLayout(actions);
    resize(900, 560);

    connect(Button("&Edit"), &QPushButton::clicked, this, &TFormAddEmp::Edit);
    connect(Button("&Delete"), &QPushButton::clicked, this, &TFormAddEmp::Delete);
    connect(Button("&New"), &QPushButton::clicked, this, &TFormAddEmp::New);
    connect(Button("&Close"), &QPushButton::clicked, this, &TFormAddEmp::reject);
    connect(lookup_, &QLineEdit::textEdited, this, &TFormAddEmp::Search);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Edit(); });
    Reload();
}

QPushButton* TFormAddEmp::Button(const QString& caption) const {
    for (auto* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// Rebuilds the grid from the database and keeps the current row's position where possible.
void TFormAddEmp::Reload() {
    // Read before the rows change; it is -1 when nothing is current.
    const int keep = grid_->currentRow();
    try {
        rows_ = records::BenefitListEmployees(c_, session_);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
        rows_.clear();
    }
    grid_->setRowCount(static_cast<int>(rows_.size()));
    // A null date gives an empty string, so a missing termination date shows as a blank cell.
    auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const auto& e = rows_[static_cast<size_t>(r)];
        const QString texts[] = {e.EmpNo,
                                 e.Name,
                                 e.PayGroup,
                                 e.Department,
                                 date(e.LastPayment),
                                 date(e.Hired),
                                 date(e.Termination)};
        for (int col = 0; col < 7; ++col) grid_->setItem(r, col, new QTableWidgetItem(texts[col]));
    }
    // The kept position is clamped to the new row count: -1 becomes 0, and row 5 of a list now
    // three long becomes row 2.
    if (!rows_.empty())
        grid_->setCurrentCell(std::clamp(keep, 0, static_cast<int>(rows_.size()) - 1), 0);
}

// Moves to the first row whose chosen column starts with the text, case-sensitively; with no match
// the current row stays put.
void TFormAddEmp::Search(const QString& text) {
    const int column = searchBy_->currentIndex() == 1 ? 1 : 0;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        // An empty text matches every row, so clearing the box jumps back to the first row.
        if (grid_->item(r, column)->text().startsWith(text, Qt::CaseSensitive)) {
            grid_->setCurrentCell(r, column);
            return;
        }
    }
}

// An empty empNo opens the editor in new mode.
void TFormAddEmp::OpenEditor(const QString& empNo, const QString& empName) {
    {
        TFormEmpRec editor(c_, session_, prompter_, empNo, empName, this);
        RunEditor(editor);
    }
    // Reloads whatever happened in the editor, since a save may add a new employee to the list.
    Reload();
}

// Does nothing when no row is current or the list is empty.
void TFormAddEmp::Edit() {
    const int r = grid_->currentRow();
    if (rows_.empty() || r < 0) return;
    OpenEditor(rows_[static_cast<size_t>(r)].EmpNo, rows_[static_cast<size_t>(r)].Name);
}

void TFormAddEmp::New() {
    OpenEditor(QString(), QString());
}

// The confirmation comes first; with no current row the removal is skipped, but the list is still
// not reloaded.
void TFormAddEmp::Delete() {
    if (!prompter_.AskYesNo(QStringLiteral("Delete Record?"))) return;
    const int r = grid_->currentRow();
    if (rows_.empty() || r < 0) return;
    try {
        records::DeleteBenefitRows(c_, session_, rows_[static_cast<size_t>(r)].EmpNo);
    } catch (const DbError& e) {
        prompter_.Error(e.Message);
    }
    Reload();
}

// An empty file name from the dialog skips the import, and the list is reloaded either way.
void TFormAddEmp::Import() {
    const QString file =
        prompter_.ChooseOpenFile(QStringLiteral("Benefit In Kind - Details"), QString(),
                                 QStringLiteral("CSV, XLSX (*.CSV *.csv *.xlsx "
                                                "*.XLSX)"));
    // The import gets the prompter and the progress object, so it reports its own progress and
    // errors.
    if (!file.isEmpty()) records::ImportBenefitDetails(c_, session_, prompter_, progress_, file);
    Reload();
}

}  // namespace ye::gui
