#pragma once
// What the form print dialog hands to the IR8A run and to the reports: its mode, the output
// choice, the employee range and picks, the sort order and every box and choice. The dialog
// fills it from its controls; the command line fills it from its flags.

#include <QString>
#include <QStringList>

namespace ye::reports {

// A tick box as the reports see it: ticked, and shown by the dialog's opener (a box the
// opener hid keeps its design state and some reports then ignore it).
struct OptionBox {
    bool Checked = false;
    bool Shown = true;
};

// PrintMode values of the main window's entries.
namespace modes {
inline constexpr int Ir8a = 1;
inline constexpr int Ir8s = 2;
inline constexpr int Appendix8a = 3;
inline constexpr int CheckingReport = 4;
inline constexpr int GrandTotal = 5;
inline constexpr int Medisave = 50;
inline constexpr int FormE = 99;
inline constexpr int Landscape = 100;
inline constexpr int EIr8a = 555;
inline constexpr int EIr8s = 101;
inline constexpr int EAppendix8a = 102;
inline constexpr int EAppendix8b = 103;
}  // namespace modes

// The index of the "Sorted  By" choice.
enum SortIndex {
    SortEmpNo,
    SortName,
    SortDepartment,
    SortCategory,
    SortNric,
    SortTaxRef,
    SortCostCentre,
    SortSection
};

struct PrintOptions {
    int PrintMode = modes::Ir8a;
    QString
        ActionLetter;  // "P" print, "V" preview, "G" generate; "" before any button had the focus
    QString EmployeeFrom, EmployeeTo;  // EMP_NO, both inclusive
    int SortIndex = SortEmpNo;
    // Rows picked on the "EMPLOYEE", "DEPARTMENT" and "COST CENTRE" pages (none: no narrowing).
    QStringList PickedEmployees, PickedDepartments, PickedCostCentres;

    // Print options.
    OptionBox Presealed{false, false};  // the first option box: presealed form (modes 1, 555)
    OptionBox SupplementaryOnly;
    OptionBox Ir8eHeading{true, false};
    OptionBox EmployeeNumber{false, false};
    OptionBox NoServiceYears;
    OptionBox PostalCode{false, false};
    OptionBox CurrentYearOnly;
    OptionBox CustomisedForm{false, false};
    OptionBox Department{false, false};
    OptionBox RemoveSignatureStatement{false, false};

    // Computation options.
    OptionBox KeepFundCents;
    OptionBox NoTruncate;  // "Do not round down to the nearest dollar in the IR8A Report? "
    OptionBox StaffExclusion{true};           // run option ExcludeIr21
    QString BatchKind = QStringLiteral("O");  // "O" original record, "A" amended record
    int FundChoice = 0;                       // 0 "CPF ", 1 "Designated Pension/Provident Fund"
    bool ExportSpreadsheet = false;
    QString ExportPath;  // "File Location"
};

// The texts of the "Name of CPF Fund" choice.
inline const QStringList& FundChoiceTexts() {
    static const QStringList texts = {QStringLiteral("CPF "),
                                      QStringLiteral("Designated Pension/Provident Fund")};
    return texts;
}

}  // namespace ye::reports
