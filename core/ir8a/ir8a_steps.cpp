/*
 * Fills the IR8A run with the year's benefits in kind, voluntary CPF, refunds, share gains,
 * residence values, linked-employee merges and stored adjustments. Prepare reads every source of
 * the year into per-employee hashes, so the per-employee steps (AppendixValues, ShareGains,
 * ResidenceValues) only look up those hashes and write IRDX8A fields and IR8AR columns through the
 * run. Prepare must therefore run before them. MergeAndClean and ApplyAdjustments then work over
 * the run's finished C and L records. The adjustment helpers at the end compute one employee alone
 * and return or store his amounts as IR8A_ADJ values.
 */
#include "ir8a/ir8a_steps.h"

#include "data/catalogue.h"
#include "data/run_lock.h"
#include "ir8a/ir8a_service.h"
#include "ir8a/residence.h"

namespace ye::ir8a {

namespace {

// Magnitude of an amount; the YTDEMPL voluntary sums may be stored with either sign.
Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}

// IS_TAX is kept as a number by the payroll product and compared as text ("12").
QString TaxLineText(const QVariant& v) {
    // Null reads as empty. A numeric value is printed with up to 15 significant digits, so a
    // stored 12.0 gives "12" and matches the text compare; a string value is only trimmed.
    if (v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString) return QString::number(d, 'g', 15);
    return v.toString().trimmed();
}

// A pending change on the row wins over the value read from the database. A row with neither gives
// an empty string.
QString TextOf(const IrdxRow& row, const QString& column) {
    const auto it = row.Changes.constFind(column);
    if (it != row.Changes.constEnd()) return it->toString().trimmed();
    return row.Original.IsEmpty() ? QString() : row.Original.Text(column);
}

// Wraps Money so it can go through IrdxRow::Set and into the value maps returned to callers.
QVariant AsValue(Money m) {
    return QVariant::fromValue(m);
}

// Appendix 8A items of the main row that count in the value of benefits in kind, each cut to
// dollars on its own.
const char* const kBenefitItems[] = {
    "COST_OF_HOME",       "INTEREST_PAYMENT",    "INTEREST_PAYMENT1",
    "LIFE_INSURANCE",     "LIFE_INSURANCE1",     "FREE_HOLIDAY",
    "FREE_HOLIDAY1",      "EDUCATIOANL_EXPENSE", "EDUCATIOANL_EXPENSE1",
    "NON_MONETORY_AWARD", "NON_MONETORY_AWARD1", "CLUD_FEE",
    "CLUD_FEE1",          "ASSET_GAIN",          "ASSET_GAIN1",
    "VEHICLE_COST",       "VEHICLE_COST1",       "CAR_BENEFIT",
    "CAR_BENEFIT1",       "OTHER_BENEFIT",       "OTHER_BENEFIT1"};
// Utilities, housekeeping and the other items read on every row of the employee.
const char* const kUtilityItems[] = {"PUBLICUTILITIES", "TEL",          "PAGER",   "SUITCASE",
                                     "GOLFBAG",         "CAMERA",       "SERVANT", "DRIVER",
                                     "UPKEEP",          "TOTAL_BENEFIT"};

}  // namespace

// Every cache is cleared first, so data from an earlier Prepare never leaks into this run. P1 and
// P2 bound the income year's twelve periods, from yyyy01 to yyyy12.
void Ir8aYearSteps::Prepare(Ir8aRun& run) {
    Connection& c = run.Data();
    const QString y = run.Year();
    const QVariantMap year{{"Y", y}, {"P1", y + "01"}, {"P2", y + "12"}};
    benefitCodes_.clear();
    storedLines_.clear();
    voluntary_.clear();
    refunds_.clear();
    shares_.clear();
    // Linked numbers and adjustments are read here, with the run's other sources, so that the
    // merge and the adjustments applied at the end belong to the same state of the data.
    mergePairs_ = SelectRows(
        c, QStringLiteral("SELECT EMP_NO1, EMP_NO2 FROM EMPMERGE ORDER BY EMP_NO1, EMP_NO2"));
    // The ORDER BY fixes the order ApplyAdjustments uses, so a later row for the same employee
    // overwrites the amounts of an earlier one.
    adjustments_ =
        SelectRows(c,
                   QStringLiteral("SELECT * FROM IR8A_ADJ WHERE IRYEAR = :Y ORDER BY IRYEAR, "
                                  "EMPCODE, BATCH_IND, AUTOINC"),
                   {{"Y", y}});

    // Pay codes of tax line 12 with a benefit field, resolved against the amount columns of
    // IRDX8A; the column name written is the catalogue's, never the stored text.
    const TableDef* irdx = FindTable(QStringLiteral("IRDX8A"));
    // Field stays empty when BFIELD names no amount column. Keyed keeps the stored text, so
    // BenefitCodes can name it in its error.
    struct CodeInfo {
        QString Desc, Field, Keyed;
    };
    QHash<QString, CodeInfo> benefit;
    for (const Row& r :
         StreamRows(c,
                    "SELECT ALLOW_CODE, " + QuoteName("DESC") +
                        " AS DESCRIPTION, IS_TAX, BFIELD FROM ALLOWNCE WHERE YEAR = :Y",
                    {{"Y", y}})) {
        const QString field = r.Text("BFIELD").trimmed();
        if (field.isEmpty() || TaxLineText(r.Value("IS_TAX")) != QLatin1String("12")) continue;
        // The column is looked up in the catalogue and its own Name is kept, so stray case or
        // spelling in BFIELD never reaches a write.
        const ColumnDef* col = irdx->Column(field);
        benefit.insert(r.Text("ALLOW_CODE"),
                       {r.Text("DESCRIPTION"),
                        col && col->Type == ColumnType::Amount ? col->Name : QString(), field});
    }
    // Benefit codes are summed over every company of the payroll.
    for (const Row& r : StreamRows(
             c,
             QStringLiteral(
                 "SELECT EMPCODE, ALLW_DED_CODE, SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE PERIOD "
                 "BETWEEN :P1 AND :P2 AND ALLW_DED_CODE IN (SELECT ALLOW_CODE FROM ALLOWNCE WHERE "
                 "YEAR = :Y AND BFIELD IS NOT NULL) GROUP BY EMPCODE, ALLW_DED_CODE ORDER BY "
                 "EMPCODE, ALLW_DED_CODE"),
             year)) {
        // The query only asks for a non-null BFIELD. Codes whose field is blank after trimming, or
        // whose tax line is not 12, are dropped here instead. No company filter applies, so the
        // sums span every company.
        const auto info = benefit.constFind(r.Text("ALLW_DED_CODE"));
        if (info == benefit.constEnd()) continue;
        benefitCodes_[r.Text("EMPCODE")].push_back(
            {r.Text("ALLW_DED_CODE"), info->Desc, info->Field, info->Keyed, r.Amount("AMOUNT")});
    }
    // The lines of pay codes stored by earlier runs: rebuilt for every employee computed.
    for (const Row& r : StreamRows(
             c,
             QStringLiteral("SELECT EMPCODE, CODE FROM IR8AREC WHERE YEAR = :Y AND REC_ID = 'O' "
                            "AND CODE IN (SELECT ALLOW_CODE FROM ALLOWNCE WHERE YEAR = :Y)"),
             {{"Y", y}}))
        storedLines_[r.Text("EMPCODE")] << r.Text("CODE");

    // Unlike the benefit codes, voluntary contributions count only periods whose pay header
    // belongs to the run's company. COALESCE lets a header with no company match an empty company
    // code.
    for (const Row& r : StreamRows(
             c,
             QStringLiteral(
                 "SELECT A.EMPCODE, SUM(A.NSPDAILY) AS NSPDAILY, SUM(A.NSPRATE) AS NSPRATE FROM "
                 "YTDEMPL A JOIN P_HTRX H ON H.EMPCODE = A.EMPCODE AND H.CYCLE = A.CYCLE AND "
                 "H.PERIOD = A.PERIOD AND COALESCE(H.COMPANY, '') = :COMPANY WHERE A.PERIOD "
                 "BETWEEN "
                 ":P1 AND :P2 GROUP BY A.EMPCODE"),
             {{"P1", y + "01"}, {"P2", y + "12"}, {"COMPANY", run.Company()}}))
        voluntary_.insert(r.Text("EMPCODE"), {r.Amount("NSPDAILY"), r.Amount("NSPRATE")});
    // Several refund rows per employee are kept, in RECNO order; AppendixValues sums them all.
    for (const Row& r : StreamRows(
             c,
             QStringLiteral("SELECT EMPCODE, EE_REFUND, ER_REFUND FROM IRREFUND WHERE YEAR1 = :Y "
                            "ORDER BY EMPCODE, RECNO"),
             {{"Y", y}}))
        refunds_[r.Text("EMPCODE")].push_back({r.Amount("EE_REFUND"), r.Amount("ER_REFUND")});
    // Rows with zero gross gain are skipped in SQL, since they would add nothing.
    for (const Row& r : StreamRows(
             c,
             QStringLiteral("SELECT EMP_NO, GROSS_SOG, DATE_SOG, SHARE_TYPE FROM APPD8B WHERE "
                            "YEAR = :YEAR AND GROSS_SOG <> 0 ORDER BY EMP_NO, INC_NO"),
             {{"YEAR", y}}))
        shares_[r.Text("EMP_NO")].push_back(
            {r.Amount("GROSS_SOG"), r.Date("DATE_SOG"), r.Text("SHARE_TYPE")});
    // Only the text "T" turns on residence computation; any other value, or no PAYPARA row, leaves
    // stored residence values as they are.
    computeResidence_ = SelectOne(c, QStringLiteral("SELECT COMPUTE_RESIDENCE FROM PAYPARA"))
                            .Text("COMPUTE_RESIDENCE") == "T";
}

// An unresolved benefit field aborts with DbError before anything is set for that code. Fields
// accumulate onto whatever the main row already holds: two OTHER_BENEFIT codes of 100 and 50 add
// 150. DRIVER instead takes the amount of the last code in code order.
void Ir8aYearSteps::BenefitCodes(Ir8aRun& run, const EmployeeRow& e) {
    QSet<QString> written;
    for (const BenefitCode& b : benefitCodes_.value(e.EmpNo)) {
        if (b.Field.isEmpty())
            throw DbError(
                "Benefit field " + b.FieldAsKeyed + " of pay code " + b.Code +
                " is not an amount column of IRDX8A. Please correct it in the Tax Line Setup.");
        IrdxRow* o = run.Irdx(e.EmpNo, QStringLiteral("O"), true);
        // The driver is the amount of the last code; every other field adds up.
        if (b.Field == QLatin1String("DRIVER"))
            o->Set(b.Field, AsValue(b.Amount));
        else
            o->Set(b.Field, AsValue(o->AmountOf(b.Field) + b.Amount));
        // A zero amount still sets the field but writes no line and is not marked written. Its
        // stored line is therefore removed below.
        if (b.Amount.IsZero()) continue;
        run.PutBenefitLine(
            {e.EmpNo, QStringLiteral("O"), b.Code, b.Desc, Money(), Money(), b.Amount});
        written.insert(b.Code);
    }
    // Stored pay-code lines of this year that were not rewritten above are removed. Lines of other
    // codes and other years were never loaded, so they stay.
    for (const QString& code : storedLines_.value(e.EmpNo))
        if (!written.contains(code)) run.RemoveBenefitLine(e.EmpNo, QStringLiteral("O"), code);
}

// BenefitCodes runs first, so the main-row fields summed below already hold this year's pay-code
// amounts. Voluntary CPF is set in layers: first the YTDEMPL sums, then the keyed amounts when
// ID_TYPE is "T", otherwise the CPF-excess variance.
AppendixResult Ir8aYearSteps::AppendixValues(Ir8aRun& run, const EmployeeRow& e, Ir8arRecord& c) {
    BenefitCodes(run, e);
    AppendixResult out;
    const auto td = [&run](Money m) { return run.TruncDollars(m); };

    if (const auto v = voluntary_.constFind(e.EmpNo); v != voluntary_.constEnd()) {
        out.EmployeeVoluntary = Abs(v->first);
        c.Set(Col::VOLEMPEE, out.EmployeeVoluntary);
        c.Set(Col::VOLEMPER, Abs(v->second));
    }
    const IrdxRow* o = run.Irdx(e.EmpNo, QStringLiteral("O"), false);
    const bool keyedVoluntary = o && TextOf(*o, QStringLiteral("ID_TYPE")) == QLatin1String("T");
    if (o) {
        // Each item is cut to dollars before summing. Hotel 100.20 less paid 20.50 gives 100 − 20
        // = 80, not the 79 that cutting 79.70 would give.
        Money value = td(o->AmountOf("HOTEL_ACCOMMODATION")) - td(o->AmountOf("HOTEL_AMT"));
        for (const char* item : kBenefitItems) value += td(o->AmountOf(QLatin1String(item)));
        c.Set(Col::VALUEINKIND, value);
        if (keyedVoluntary) {
            out.EmployeeVoluntary = o->AmountOf("OTHER_CPFEE");
            c.Set(Col::VOLEMPEE, out.EmployeeVoluntary);
            c.Set(Col::VOLEMPER, o->AmountOf("OTHER_CPFER"));
        }
        // TOTAL starts as employer fund payments plus ACCRUED_2. ResidenceValues sets it again
        // only when the employee has a residence.
        c.Set(Col::TOTAL, td(o->AmountOf("FUND_PAID_EMPLOYER")) + td(o->AmountOf("ACCRUED_2")));
        c.Add(Col::DIRECTORFEE, td(o->AmountOf("DIRECTOR_FEE")));
    }
    for (const auto& [employee, employer] : refunds_.value(e.EmpNo)) {
        out.EmployeeRefunds += td(employee);
        out.EmployerRefunds += td(employer);
    }
    // The variance is used only when the voluntary amounts were not keyed. The excess module's
    // messages for the employee are shown even when there is no variance. Its second value goes to
    // VARIANCE and VOLEMPER; its first replaces VOLEMPEE only when positive.
    if (!keyedVoluntary && run.Excess()) {
        const auto variance = run.Excess()->VarianceOf(e.EmpNo);
        for (const QString& m : run.Excess()->MessagesOf(e.EmpNo)) run.Prompt().Warning(m);
        if (variance && (!variance->first.IsZero() || !variance->second.IsZero())) {
            c.Set(Col::VARIANCE, td(variance->second));
            c.Set(Col::VOLEMPER, c.Get(Col::VARIANCE));
            if (variance->first > Money()) {
                out.EmployeeVoluntary = td(Abs(variance->first));
                c.Set(Col::VOLEMPEE, out.EmployeeVoluntary);
            }
        }
    }
    // Utilities are read from every IRDX8A row of the employee, the main row included. Each item
    // is cut to dollars, and the per-row sum is added to VALUEINKIND.
    for (const IrdxRow* row : run.IrdxRowsOf(e.EmpNo)) {
        Money utilities;
        for (const char* item : kUtilityItems) utilities += td(row->AmountOf(QLatin1String(item)));
        c.Add(Col::VALUEINKIND, td(utilities));
    }
    return out;
}

// Gains go to PROFIT and PROFIT_AFTER_2003 for ESOW shares or grants on or after the scheme
// change. An earlier or missing grant date counts only when the main row's ID_NOS is "E". A gross
// of 1234.56 granted before the change then adds 1234 to PROFIT_BEFORE_2003; otherwise it adds
// nothing.
void Ir8aYearSteps::ShareGains(Ir8aRun& run, const EmployeeRow& e, Ir8arRecord& c) {
    const QDate schemeChange(2003, 1, 1);
    for (const ShareRow& s : shares_.value(e.EmpNo)) {
        const Money g = run.TruncDollars(s.Gross);
        // An empty grant date reads as the earliest date.
        const bool before = s.ShareType != QLatin1String("ESOW") &&
                            (!s.Granted.isValid() || s.Granted < schemeChange);
        if (!before) {
            c.Add(Col::PROFIT, g);
            c.Add(Col::PROFIT_AFTER_2003, g);
            continue;
        }
        const IrdxRow* o = run.Irdx(e.EmpNo, QStringLiteral("O"), false);
        if (o && TextOf(*o, QStringLiteral("ID_NOS")) == QLatin1String("E"))
            c.Add(Col::PROFIT_BEFORE_2003, g);
    }
}

// Only employees with a C record are handled. Rows with neither annual value nor furniture rent
// are skipped.
void Ir8aYearSteps::ResidenceValues(Ir8aRun& run, const EmployeeRow& e) {
    Ir8arRecord* c = run.FindRecord(e.EmpNo, QStringLiteral("C"));
    if (!c) return;
    const auto td = [&run](Money m) { return run.TruncDollars(m); };
    bool residence = false;
    for (IrdxRow* row : run.IrdxRowsOf(e.EmpNo)) {
        const Money annualValue = row->AmountOf("AV/RENT_EMPLOYER");
        const Money landlordRent = row->AmountOf("FURNITURE_RENT");
        if (annualValue.IsZero() && landlordRent.IsZero()) continue;
        residence = true;
        // When computation is on, the row's residence and furniture values are replaced with the
        // calculated ones, rounded to cents, and OVERWRITE is cleared. Either way the row's
        // RESIDENCE_VALUE, cut to dollars, is added to VALUEINKIND.
        if (computeResidence_) {
            ResidenceInput in;
            in.AnnualValue = annualValue;
            in.Days = row->AmountOf("NO_OF_DAY");
            in.Sharers = row->Original.IsEmpty() ? 0 : row->Original.Int("NO_OF_EMP_SHARE");
            in.FurnitureIndicator = TextOf(*row, QStringLiteral("FURNITURE_INDICATOR"));
            in.FurnitureRent = landlordRent;
            in.RentKeyedIn = row->AmountOf("AVRENT_EMPLOYEE1");
            in.RentThroughPay = row->AmountOf("AV/RENT_EMPLOYEE");
            const ResidenceValue v = CalculateResidence(in, run.DaysInYear());
            row->Set(QStringLiteral("OVERWRITE"), false);
            row->Set(QStringLiteral("FURNITURE_VALUE"), AsValue(v.Furniture.RoundDecimals(2)));
            row->Set(QStringLiteral("RESIDENCE_VALUE"), AsValue(v.Value.RoundDecimals(2)));
        }
        c->Add(Col::VALUEINKIND, td(row->AmountOf("RESIDENCE_VALUE")));
    }
    // Without a residence, TOTAL keeps the value AppendixValues set.
    if (!residence) return;
    // The total of the other items again, now with the residence in the value of benefits, for
    // a residence in any of the employee's rows.
    Money total;
    // TOTAL is built again from fund payments, ACCRUED_2 and the listed columns, each cut to
    // dollars. VALUEINKIND, which now holds the residence, is added last.
    if (const IrdxRow* o = run.Irdx(e.EmpNo, QStringLiteral("O"), false))
        total = td(o->AmountOf("FUND_PAID_EMPLOYER")) + td(o->AmountOf("ACCRUED_2"));
    for (Col col : {Col::COMMISSIONAMT, Col::PENSIONAMT, Col::GRATUITYAMT, Col::RETIREAMT,
                    Col::ENTERAMT, Col::TRANSAMT, Col::OTHERAMT, Col::PROFIT, Col::VARIANCE})
        total += td(c->Get(col));
    c->Set(Col::TOTAL, total + c->Get(Col::VALUEINKIND));
}

// Merging runs before cleanup, so the summed amounts decide which records survive.
void Ir8aYearSteps::MergeAndClean(Ir8aRun& run) {
    MergeLinkedEmployees(run, mergePairs_);
    CleanupRecords(run);
}

int Ir8aYearSteps::ApplyAdjustments(Ir8aRun& run) {
    return ir8a::ApplyAdjustments(run, adjustments_);
}

// Cancelling the progress window stops the remaining pairs. A missing EMP_NO1 record is skipped
// silently, while a missing EMP_NO2 record is reported and leaves EMP_NO1 in place.
void MergeLinkedEmployees(Ir8aRun& run, const std::vector<Row>& pairs) {
    Progress& progress = run.ProgressWindow();
    progress.Show(static_cast<int>(pairs.size()), QStringLiteral("Printing in progress"));
    for (const Row& pair : pairs) {
        if (!progress.Step()) break;
        const QString from = pair.Text("EMP_NO1"), to = pair.Text("EMP_NO2");
        // A number linked to itself has nothing to merge (its record must not be lost).
        if (from == to) continue;
        Ir8arRecord* a = run.FindRecord(from, QStringLiteral("C"));
        if (!a) continue;
        Ir8arRecord* b = run.FindRecord(to, QStringLiteral("C"));
        if (!b) {
            run.Prompt().Error("Unable to locate Empcode " + to);
            continue;
        }
        // Every column set on either record is added into EMP_NO2, except OVOLEMPEE and OVOLEMPER,
        // which keep EMP_NO2's values.
        for (int i = 0; i < ColumnCount; ++i) {
            const Col col = static_cast<Col>(i);
            if (col == Col::OVOLEMPEE || col == Col::OVOLEMPER) continue;
            if (a->IsSet(col) || b->IsSet(col)) b->Add(col, a->Get(col));
        }
        const std::pair<QString*, const QString*> texts[] = {
            {&b->BatchInd, &a->BatchInd}, {&b->PaidCpf, &a->PaidCpf},
            {&b->IsSinda, &a->IsSinda},   {&b->IsCdac, &a->IsCdac},
            {&b->IsMosq, &a->IsMosq},     {&b->IsEucf, &a->IsEucf},
            {&b->IsComc, &a->IsComc},     {&b->IncomeTaxAcNo, &a->IncomeTaxAcNo}};
        // A non-empty text of EMP_NO1 replaces EMP_NO2's, so the removed record's indicators win.
        for (const auto& [into, of] : texts)
            if (!of->isEmpty()) *into = *of;
        // Supplementary ("L") records are not merged.
        run.RecordsC().erase(from);
    }
}

// A record is dropped when every reported column is zero. Columns outside the list, such as
// VARIANCE, FUNDAMT or MOSQ, never keep a record. Cancelling returns the count so far and leaves
// the rest unchecked. C records are checked before L records.
int CleanupRecords(Ir8aRun& run) {
    static const Col reported[] = {Col::DIRECTORFEE,       Col::TOTAL,     Col::TRANSAMT,
                                   Col::ENTERAMT,          Col::OTHERAMT,  Col::COMMISSIONAMT,
                                   Col::GROSSWAGE,         Col::BONUS,     Col::PROFIT_BEFORE_2003,
                                   Col::PROFIT_AFTER_2003, Col::GRATUITY1, Col::GRATUITY2,
                                   Col::GRATUITY3,         Col::GRATUITY4, Col::GRATUITY5,
                                   Col::VALUEINKIND,       Col::CPFEE,     Col::GRATUITYAMT};
    Progress& progress = run.ProgressWindow();
    progress.Show(static_cast<int>(run.RecordsC().size() + run.RecordsL().size()),
                  QStringLiteral("Printing in progress"));
    int kept = 0;
    for (auto* rows : {&run.RecordsC(), &run.RecordsL()}) {
        for (auto it = rows->begin(); it != rows->end();) {
            if (!progress.Step()) return kept;
            bool empty = true;
            for (Col col : reported) empty = empty && it->second.Get(col).IsZero();
            if (empty) {
                it = rows->erase(it);
            } else {
                ++kept;
                ++it;
            }
        }
    }
    return kept;
}

// Rows of other companies or of employees outside the run are ignored.
int ApplyAdjustments(Ir8aRun& run, const std::vector<Row>& adjustments) {
    const QString kind = run.Options.BatchKind;
    const auto td = [&run](Money m) { return run.TruncDollars(m); };
    int adjusted = 0;
    for (const Row& r : adjustments) {
        if (r.Text("COMPANY_CODE") != run.Company()) continue;
        const QString emp = r.Text("EMPCODE");
        // Only employees of this run: visible to the user, inside the range and the selection.
        if (!run.SelectedEmployees().contains(emp)) continue;
        const QString batch = r.Text("BATCH_IND");
        // A batch clash removes both of the employee's records and applies nothing. For example,
        // run kind "A" with row batch "O", or kind "O" with batch "A", drops C and L alike.
        if ((kind == QLatin1String("A") && batch == QLatin1String("O")) ||
            (kind == QLatin1String("O") && batch == QLatin1String("A"))) {
            run.RecordsC().erase(emp);
            run.RecordsL().erase(emp);
            continue;
        }
        const QString type = r.Text("TYPE");
        // Only C and L rows are applied. A computed record is counted and relabelled "R" on an "O"
        // run; a missing record is created with the row's batch.
        if (type != QLatin1String("C") && type != QLatin1String("L")) continue;
        Ir8arRecord* rec = run.FindRecord(emp, type);
        const bool computed = rec != nullptr;
        if (computed) {
            ++adjusted;
            rec->BatchInd = kind == QLatin1String("O") ? QStringLiteral("R") : batch;
        } else {
            rec = &run.RecordOf(emp, type);
            rec->BatchInd = batch;
        }
        // The listed amounts are replaced, not added, each cut to dollars. MOSQ is taken as
        // stored, and PROFIT_BEFORE_2003 only replaces a computed record's value.
        for (Col col : {Col::GROSSWAGE, Col::BONUS, Col::ENTERAMT, Col::TRANSAMT, Col::OTHERAMT,
                        Col::FUNDAMT, Col::COMMISSIONAMT, Col::VALUEINKIND, Col::VARIANCE,
                        Col::PENSIONAMT, Col::DIRECTORFEE, Col::GRATUITY1, Col::GRATUITY2,
                        Col::GRATUITY3, Col::GRATUITY4, Col::GRATUITY5, Col::PROFIT, Col::CPFEE})
            rec->Set(col, td(r.Amount(QLatin1String(ColumnName(col)))));
        rec->Set(Col::MOSQ, r.Amount("MOSQ"));
        if (computed) rec->Set(Col::PROFIT_BEFORE_2003, td(r.Amount("PROFIT_BEFORE_2003")));
        // Compensation for loss of office (GRATUITY2) is not part of the lump sums.
        rec->Set(Col::GRATUITYAMT, rec->Get(Col::GRATUITY1) + rec->Get(Col::GRATUITY3) +
                                       rec->Get(Col::GRATUITY4) + rec->Get(Col::GRATUITY5));
        // Unlike ResidenceValues, this TOTAL sums the amounts without cutting them again. Fund
        // payments and ACCRUED_2 come from the main row when one exists.
        Money total;
        for (Col col :
             {Col::COMMISSIONAMT, Col::PENSIONAMT, Col::ENTERAMT, Col::TRANSAMT, Col::OTHERAMT,
              Col::VALUEINKIND, Col::PROFIT, Col::VARIANCE, Col::GRATUITYAMT})
            total += rec->Get(col);
        rec->Set(Col::PROFIT_AFTER_2003, rec->Get(Col::PROFIT));
        if (const IrdxRow* o = run.Irdx(emp, QStringLiteral("O"), false))
            total = o->AmountOf("FUND_PAID_EMPLOYER") + total + o->AmountOf("ACCRUED_2");
        rec->Set(Col::TOTAL, total);
    }
    return adjusted;
}

// The computation runs without merge and adjustments and is limited to this one employee.
std::optional<QVariantMap> ComputedAdjustmentValues(Connection& c, const SessionContext& session,
                                                    Prompter& prompter, Progress& progress,
                                                    const QString& empNo) {
    Ir8aRunOptions options;
    options.MergeAndAdjust = false;
    options.EmployeeFrom = empNo;
    options.EmployeeTo = empNo;
    // The computed row is read and the user's rows emptied before another run may start.
    UserRunLock lock(c, session.UserId, QStringLiteral("Adjustment query"));
    const Ir8aRunResult result = ComputeIr8a(c, session, prompter, progress, options);
    Row r;
    if (result.State != RunState::Failed)
        r = SelectOne(
            c,
            QStringLiteral("SELECT * FROM IR8AR WHERE USERID = :U AND EMPCODE = :E AND TYPE = 'C'"),
            {{"U", session.UserId}, {"E", empNo}});
    // The user's rows are deleted even when the run failed or found no record.
    Execute(c, QStringLiteral("DELETE FROM IR8AR WHERE USERID = :U"), {{"U", session.UserId}});
    if (r.IsEmpty()) return std::nullopt;
    QVariantMap values;
    for (const char* col :
         {"GROSSWAGE",  "BONUS",       "ENTERAMT",      "TRANSAMT",           "OTHERAMT",
          "FUNDAMT",    "MOSQ",        "COMMISSIONAMT", "VALUEINKIND",        "VARIANCE",
          "PENSIONAMT", "DIRECTORFEE", "GRATUITY1",     "GRATUITY2",          "GRATUITY3",
          "GRATUITY4",  "GRATUITY5",   "PROFIT",        "PROFIT_BEFORE_2003", "CPFEE",
          "TOTAL"})
        values.insert(QLatin1String(col), AsValue(r.Amount(QLatin1String(col))));
    // GRATUITYAMT and PROFIT_AFTER_2003 are derived the same way ApplyAdjustments derives them,
    // leaving out GRATUITY2.
    values.insert("GRATUITYAMT", AsValue(r.Amount("GRATUITY1") + r.Amount("GRATUITY3") +
                                         r.Amount("GRATUITY4") + r.Amount("GRATUITY5")));
    values.insert("PROFIT_AFTER_2003", AsValue(r.Amount("PROFIT")));
    return values;
}

// False when the AUTOINC row is missing, has no employee, or the employee got no computed record.
bool CopyComputedAmountsToAdjustment(Connection& c, const SessionContext& session,
                                     Prompter& prompter, Progress& progress, qint64 autoInc) {
    const Row adjustment = SelectOne(
        c, QStringLiteral("SELECT EMPCODE FROM IR8A_ADJ WHERE AUTOINC = :A"), {{"A", autoInc}});
    if (adjustment.IsEmpty() || adjustment.Text("EMPCODE").isEmpty()) return false;
    const auto values =
        ComputedAdjustmentValues(c, session, prompter, progress, adjustment.Text("EMPCODE"));
    if (!values) return false;
    const Dialect& d = c.SqlDialect();
    QStringList sets;
    QVariantMap params{{"A", autoInc}};
    int n = 0;
    // Each value is bound as V0, V1 and so on, through the dialect's money binding. Column names
    // come from ComputedAdjustmentValues's fixed list.
    for (auto it = values->begin(); it != values->end(); ++it, ++n) {
        const QString p = QStringLiteral("V%1").arg(n);
        sets << it.key() + " = :" + p;
        params.insert(p, d.BindMoney(it.value().value<Money>()));
    }
    Execute(c, "UPDATE IR8A_ADJ SET " + sets.join(", ") + " WHERE AUTOINC = :A", params);
    return true;
}

}  // namespace ye::ir8a
