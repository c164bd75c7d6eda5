// The demo company's pay codes and pay item types, with their fund classes and tax lines.

#include "demo/demo_model.h"

#include <QHash>

namespace ye::demo {

// The list is a function-local static built on first call and never resized afterwards. References
// to it and pointers to its elements therefore stay valid for the life of the program, and
// FindPayCode keeps such pointers.
const std::vector<PayCode>& PayCodes() {
    // code, description (at most 30 characters), tax line, fund class, benefit column, kind,
    // recurring
    static const std::vector<PayCode> codes = {
        {"BACKPAY", "Salary arrears", "1", 'O', "", CodeKind::Pay, false},
        {"LATE", "Lateness deduction", "1", 'O', "", CodeKind::Pay, false},
        {"NSP", "National service make-up pay", "1", 'O', "", CodeKind::Pay, false},
        {"LEAVEPAY", "Unused leave encashment", "1", 'A', "", CodeKind::Pay, false},
        {"BONUS", "Annual bonus", "2", 'A', "", CodeKind::Pay, false},
        {"AWS", "Annual wage supplement", "2", 'A', "", CodeKind::Pay, false},
        {"BONUSP", "Bonus paid the next year", "2", 'A', "", CodeKind::Pay, false},
        {"DIRFEE", "Director fee", "3", 'N', "", CodeKind::Pay, false},
        {"COMM", "Sales commission", "4", 'O', "", CodeKind::Pay, false},
        {"COMMP", "Commission of preceding year", "41", 'A', "", CodeKind::Pay, false},
        {"PENSION", "Pension", "5", 'N', "", CodeKind::Pay, true},
        {"TRANSP", "Transport allowance", "61", 'O', "", CodeKind::Pay, true},
        {"ENTERT", "Entertainment allowance", "62", 'O', "", CodeKind::Pay, true},
        {"MEAL", "Meal allowance", "6", 'O', "", CodeKind::Pay, true},
        {"PHONE", "Handphone allowance", "6", 'O', "", CodeKind::Pay, true},
        {"HOUSING", "Housing allowance", "6", 'O', "", CodeKind::Pay, true},
        {"OVSFUND", "Overseas pension fund (ER)", "9", 'N', "", CodeKind::Memo, true},
        {"GRATUITY", "Gratuity", "71", 'A', "", CodeKind::Pay, false},
        {"COMPLOSS", "Compensation loss of office", "72", 'N', "", CodeKind::Pay, false},
        {"NOTICE", "Salary in lieu of notice", "73", 'N', "", CodeKind::Pay, false},
        {"EXGRATIA", "Ex-gratia payment", "74", 'A', "", CodeKind::Pay, false},
        {"RETIRE", "Retirement benefit", "75", 'N', "", CodeKind::Pay, false},
        {"CLUB", "Club membership fees", "12", 'N', "CLUD_FEE", CodeKind::Memo, false},
        {"INSUR", "Life insurance premiums", "12", 'N', "LIFE_INSURANCE", CodeKind::Memo, true},
        {"CARBEN", "Car benefit", "12", 'N', "CAR_BENEFIT", CodeKind::Memo, true},
        {"HOLIDAY", "Holiday passage", "12", 'N', "FREE_HOLIDAY", CodeKind::Memo, false},
        {"EDUC", "Children's education", "12", 'N', "EDUCATIOANL_EXPENSE", CodeKind::Memo, false},
        {"DRIVER", "Driver provided", "12", 'N', "DRIVER", CodeKind::Memo, true},
        {"RENTEE", "Rent recovered from employee", "12", 'N', "AV/RENT_EMPLOYEE",
         CodeKind::Deduction, true},
        {"INTEREST", "Interest-free staff loan", "12", 'N', "INTEREST_PAYMENT", CodeKind::Memo,
         false},
        {"AWARD", "Long service award", "12", 'N', "NON_MONETORY_AWARD", CodeKind::Memo, false},
        {"ASSETGN", "Gain on company asset sold", "12", 'N', "ASSET_GAIN", CodeKind::Memo, false},
        {"VEHICLE", "Motor vehicle given", "12", 'N', "VEHICLE_COST", CodeKind::Memo, false},
        {"OTHBEN", "Other benefits in kind", "12", 'N', "OTHER_BENEFIT", CodeKind::Memo, false},
        {"CLAIMS", "Medical claims reimbursed", "0", 'N', "", CodeKind::Pay, false},
        {"LOAN", "Staff loan repayment", "0", 'N', "", CodeKind::Deduction, true},
        {"CDAC", "CDAC fund", "0", 'N', "", CodeKind::Deduction, true},
        {"SINDA", "SINDA fund", "0", 'N', "", CodeKind::Deduction, true},
        {"MOSQ", "Mosque building/Mendaki fund", "0", 'N', "", CodeKind::Deduction, true},
        {"EUCF", "Eurasian community fund", "0", 'N', "", CodeKind::Deduction, true},
        {"COMC", "Community Chest", "0", 'N', "", CodeKind::Deduction, true},
        {"OTHFUND", "Other fund contribution", "99", 'N', "", CodeKind::Deduction, true},
    };
    return codes;
}

const PayCode* FindPayCode(const QString& code) {
    // The index is built once, on the first lookup, from PayCodes(). It maps each code, converted
    // from Latin-1, to the address of its element in that static vector.
    static const QHash<QString, const PayCode*> byCode = [] {
        QHash<QString, const PayCode*> map;
        for (const auto& c : PayCodes()) map.insert(QString::fromLatin1(c.Code), &c);
        return map;
    }();
    // Lookup is exact and case-sensitive. An unknown code gives nullptr rather than throwing, so
    // callers must check the result.
    return byCode.value(code, nullptr);
}

// Each entry is a number, description, fund class, tax code and rate multiplier. FundOfOvertime
// matches on the number, and WritePayCodes stores each entry for both years in PPARA_OT.
const std::vector<PayItemType>& OvertimeTypes() {
    // Tax code 6 is the transport line for overtime, shift and rest-day pay.
    static const std::vector<PayItemType> types = {
        {1, "Overtime 1.5x", 'O', 1, 1.5},
        {2, "Overtime 2.0x", 'O', 1, 2.0},
        {3, "Public holiday 3.0x", 'O', 1, 3.0},
        {4, "Call-back transport", 'O', 6, 1.0},
    };
    return types;
}

// Both shift types carry a 0.0 rate, which WritePayCodes copies into PPARA_SF as it stands.
const std::vector<PayItemType>& ShiftTypes() {
    // Tax code 63 is the other-allowance line.
    static const std::vector<PayItemType> types = {
        {1, "Night shift", 'O', 1, 0.0},
        {2, "Shift meal allowance", 'O', 63, 0.0},
    };
    return types;
}

// There is one rest-day type, paid at twice the rate. WritePayCodes writes it into PPARA_DR.
const std::vector<PayItemType>& RestDayTypes() {
    static const std::vector<PayItemType> types = {{1, "Rest day work", 'O', 1, 2.0}};
    return types;
}

// This is a linear search over the overtime types. A type number that is not listed falls back to
// fund class 'N'.
char FundOfOvertime(int type) {
    for (const auto& t : OvertimeTypes())
        if (t.Number == type) return t.Fund;
    return 'N';
}

// Same search over the shift types, with the same 'N' fallback for an unlisted number.
char FundOfShift(int type) {
    for (const auto& t : ShiftTypes())
        if (t.Number == type) return t.Fund;
    return 'N';
}

// Contributions come out negative, in the way a deduction is carried. CDAC, SINDA, MOSQ and EUCF
// each have a schedule. Any other code, including COMC and OTHFUND, gives zero.
Money CommunityFund(const QString& fundCode, Money wages) {
    // Monthly self-help group contributions by total wages (demo schedules modelled on the
    // 2014 tables of the funds): upper wage limit in dollars and the contribution in cents.
    struct Step {
        // Inclusive upper wage limit in whole dollars. 0 marks the last, open-ended step of a
        // schedule.
        int UpTo;
        // Monthly contribution in cents, returned negated.
        int Cents;
    };
    static const std::vector<Step> cdac = {
        {2000, 50}, {3500, 100}, {5000, 150}, {7500, 200}, {0, 300}};
    static const std::vector<Step> sinda = {{1000, 100}, {1500, 300},   {2500, 500},   {4500, 700},
                                            {7500, 900}, {10000, 1200}, {15000, 1800}, {0, 3000}};
    static const std::vector<Step> mbmf = {
        {1000, 200}, {2000, 350}, {3000, 500}, {4000, 1250}, {0, 1600}};
    static const std::vector<Step> ecf = {{1000, 200},  {1500, 400},   {2500, 600}, {4000, 900},
                                          {7000, 1200}, {10000, 1600}, {0, 2000}};
    // The pointer stays null for any fund code without a schedule.
    const std::vector<Step>* table = nullptr;
    if (fundCode == QLatin1String("CDAC"))
        table = &cdac;
    else if (fundCode == QLatin1String("SINDA"))
        table = &sinda;
    else if (fundCode == QLatin1String("MOSQ"))
        table = &mbmf;
    else if (fundCode == QLatin1String("EUCF"))
        table = &ecf;
    // Zero or negative wages give no contribution, and so does a fund code without a schedule.
    if (!table || wages <= Money()) return {};
    // The first matching step wins, so steps must be in ascending order with the 0 step last. The
    // test is inclusive. Example: CDAC on exactly $2,000 gives -50 cents, on $3,000 gives -100
    // cents, and SINDA on $20,000 falls to the open step, giving -3000 cents.
    for (const Step& s : *table)
        if (s.UpTo == 0 || wages <= Money::Dollars(s.UpTo)) return Money::Cents(-s.Cents);
    // Every schedule here ends with an open-ended step, so this is reached only for a table that
    // lacks one.
    return {};
}

}  // namespace ye::demo
