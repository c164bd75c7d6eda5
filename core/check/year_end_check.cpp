/*
 * Checks a year's IR8A return by running the IR8A computation in a unit of work that is never
 * kept, then comparing its records with the pay history and employee data. Run repeats RunOnce on
 * PostgreSQL when a pass failed only because the data were in use. RunOnce gathers each employee's
 * payroll side, places pay lines in IR8A columns through PlaceLine and reconciles every record. It
 * then adds findings on identity numbers, dates, ages, postal codes, field widths and the
 * computation's own messages, sorted by employee and kind. TotalLines and FindingLine turn the
 * result into text.
 */
#include "check/year_end_check.h"

#include "data/connection.h"
#include "data/query.h"
#include "cpf/recalc_record.h"
#include "data/run_lock.h"
#include "data/sharing.h"
#include "ir8a/cpf_excess.h"
#include "ir8a/ir8a_service.h"
#include "reports/print_dialog.h"
#include "reports/report_format.h"
#include "submission/field_coding.h"
#include "util/id_numbers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace ye::check {

using ir8a::Col;

namespace {

// Formats with two decimals and thousands separators; every finding text and total line formats
// money through this.
QString Amount(Money m) {
    return reports::FormatAmount(m, QStringLiteral("#,##0.00"));
}

// Used on the employee CPF sums, so a sign stored on the deduction does not reach the totals.
Money Abs(Money m) {
    return m.IsNegative() ? -m : m;
}

// IS_TAX is a float column: 6 reads "6", 61 reads "61"; NULL reads "".
QString TaxLineText(const QVariant& v) {
    if (v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that is a number rather than text is printed with up to 15 significant digits, so
    // 61.0 gives "61" and matches the tax-line keys of PlaceLine; text values are only trimmed.
    if (ok && v.typeId() != QMetaType::QString) return QString::number(d, 'g', 15);
    return v.toString().trimmed();
}

// The IR8A columns a pay line can reach, for the cents the truncation drops.
enum Column {
    Gross,
    Bonus,
    DirectorFee,
    Commission,
    Pension,
    Transport,
    Entertainment,
    Other,
    LumpSum,
    Overseas,
    // ColumnCount is not a column; it sizes PayrollSide::Columns.
    ColumnCount
};

enum class Place { Column, NotTaxable, Benefit, Unplaced };

struct Placement {
    Place Where = Place::Unplaced;
    Column To = Gross;
    QString Why;  // for an unplaced line
};

// Where the IR8A run puts a pay line of the year with tax line t.
Placement PlaceLine(const QString& code, bool hasSetup, const QString& t) {
    // Without a setup row for the year, no line can be placed at all.
    if (!hasSetup)
        return {Place::Unplaced, Gross, QStringLiteral("no tax line setup for the year")};
    static const QHash<QString, Column> columns{
        {"1", Gross},      {"3", DirectorFee},    {"4", Commission}, {"5", Pension},
        {"61", Transport}, {"62", Entertainment}, {"6", Other},      {"71", LumpSum},
        {"73", LumpSum},   {"74", LumpSum},       {"75", LumpSum},   {"9", Overseas}};
    // The lookup is on exact text, so "6" goes to Other while "61" goes to Transport; "71", "73",
    // "74" and "75" all land in LumpSum.
    if (const auto it = columns.constFind(t); it != columns.constEnd())
        return {Place::Column, *it, {}};
    if (t == QLatin1String("2")) {
        // Bonuses paid for the year before come from YTDEMPL, not from these lines.
        if (code.left(6) == QLatin1String("BONUSP")) return {Place::NotTaxable, Gross, {}};
        return {Place::Column, Bonus, {}};
    }
    if (t == QLatin1String("12")) return {Place::Benefit, Gross, {}};
    static const QSet<QString> excluded{"0", "72", "99", "11", "21", "41", "10"};
    if (excluded.contains(t)) return {Place::NotTaxable, Gross, {}};
    if (t.isEmpty()) return {Place::Unplaced, Gross, QStringLiteral("no tax line")};
    return {Place::Unplaced, Gross, QStringLiteral("tax line ") + t};
}

// What the payroll says of one employee.
struct PayrollSide {
    // Paid is set only by a P_HTRX pay run; an entry created only by pay lines or by next year's
    // pay keeps it false.
    bool Paid = false;                    // a pay run of the year
    Money RunGross, LinesInGross, Basic;  // Basic: BASIC + TOTAL_NPL + OT + shift + rest day
    Money ExtraPaid;                      // lines outside the gross that reach the return
    Money NotTaxable, Benefits;
    std::array<Money, ColumnCount> Columns{};
    QStringList Unplaced;  // "CODE (why) amount"
    Money CpfDeducted, EmployerCpf, YtdCpf;

    // The payroll side compared with IR8A income: the run gross plus the lines paid outside the
    // gross that reach the return.
    Money PayrollGross() const { return RunGross + ExtraPaid; }
    // What the run gross holds beyond its basic parts and in-gross lines; any non-zero value is
    // named in the income-difference finding.
    Money GrossResidual() const { return RunGross - Basic - LinesInGross; }
    // Sums the fractional cents each column loses when truncated to whole dollars: Gross 1000.40
    // and Other 50.75 drop 1.15.
    Money CentsDropped() const {
        std::array<Money, ColumnCount> c = Columns;
        // A non-positive other-allowance total goes to the gross wage.
        if (c[Other] <= Money()) {
            // With Gross 1000.40 and Other -0.30, Other is folded in first, Gross becomes 1000.10,
            // and only 0.10 is dropped.
            c[Gross] += c[Other];
            c[Other] = Money();
        }
        Money cents;
        for (Money m : c) cents += m - m.TruncDollars();
        return cents;
    }
};

struct EmployeeInfo {
    QString EmpNo, Name, NewIc, TaxNo, PostalCode, Foreign, Address;
    QString CpfClass;  // CATEGORY when not empty, else FUND_LEVY: the class CPF is charged by
    QDate Dob, Hired, Termination, LastPayment, PrApproved;
    // Passed to the global allowance computation for the employee.
    double SocsoClass = 0;
};

// Keeps the computation's messages for the findings; questions go to the user.
class CheckPrompter : public Prompter {
public:
    explicit CheckPrompter(Prompter& outer) : outer_(outer) {}
    // The three message kinds are only kept here; nothing reaches the user until Replay.
    void Information(const QString& text) override { Messages << text; }
    void Warning(const QString& text) override { Messages << text; }
    void Error(const QString& text) override { Messages << text; }
    bool AskYesNo(const QString& text) override { return outer_.AskYesNo(text); }
    bool AskOkCancel(const QString& text, const QString& title) override {
        return outer_.AskOkCancel(text, title);
    }
    QString ChooseOpenFile(const QString& caption, const QString& startPath,
                           const QString& filter) override {
        return outer_.ChooseOpenFile(caption, startPath, filter);
    }
    QString ChooseSaveFile(const QString& caption, const QString& startPath,
                           const QString& filter) override {
        return outer_.ChooseSaveFile(caption, startPath, filter);
    }
    QString ChooseFolder(const QString& caption, const QString& startFolder) override {
        return outer_.ChooseFolder(caption, startFolder);
    }
    // Shows what was kept (the computation did not start or failed).
    void Replay() {
        // Every kept message goes to the outer prompter as an error, in order; the list is then
        // cleared, so a second Replay shows nothing.
        for (const QString& m : Messages) outer_.Error(m);
        Messages.clear();
    }
    // Read by Run to spot the in-use message, and by RunOnce to turn the computation's messages
    // into findings.
    QStringList Messages;

private:
    Prompter& outer_;
};

// The employee a message of the computation names, "" when it names none.
QString EmployeeOfMessage(const QString& text) {
    // Only the first match counts: "Employee No A123 has no ..." gives "A123". The number may hold
    // letters, digits, "_", "-", "/" and ".".
    static const QRegularExpression re(
        QStringLiteral("(?:Employee ?(?:No|#)? ?#? ?|Empcode :? ?)([A-Za-z0-9_\\-/.]+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Linked employees: one person paid under several numbers.
class Links {
public:
    // Joins the roots of both numbers, so joining a with b and then b with c makes all three the
    // same; joining two numbers that are already linked sets their root as its own parent.
    void Join(const QString& a, const QString& b) { parent_[Root(a)] = Root(b); }
    bool Same(const QString& a, const QString& b) { return Root(a) == Root(b); }

private:
    // Walks up the chain to a number that has no parent or is its own parent; the self-parent test
    // ends the walk after a repeated join.
    QString Root(const QString& x) {
        QString r = x;
        while (parent_.contains(r) && parent_.value(r) != r) r = parent_.value(r);
        return r;
    }
    QHash<QString, QString> parent_;
};

// Exactly six characters, each one a digit; used for the postal code of a local address.
bool SixDigits(const QString& s) {
    if (s.size() != 6) return false;
    return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.isDigit(); });
}

// An NRIC or FIN: S, T, F or G, seven digits and a letter.
bool LooksLikeNricOrFin(const QString& id) {
    // Checks the shape only; the check letter itself is tested separately by IsValidNricOrFin.
    if (id.size() != 9 || !QStringLiteral("STFG").contains(id[0])) return false;
    for (int i = 1; i < 8; ++i)
        if (!id[i].isDigit()) return false;
    return id[8].isLetter();
}

}  // namespace

// The short name FindingLine writes for each kind.
QString KindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::CpfRecalculation:
        return QStringLiteral("cpf-recalculation");
    case FindingKind::CheckLetter:
        return QStringLiteral("check-letter");
    case FindingKind::SharedId:
        return QStringLiteral("shared-id");
    case FindingKind::Dates:
        return QStringLiteral("dates");
    case FindingKind::Age:
        return QStringLiteral("age");
    case FindingKind::PostalCode:
        return QStringLiteral("postal-code");
    case FindingKind::FieldWidth:
        return QStringLiteral("field-width");
    case FindingKind::NegativeTotal:
        return QStringLiteral("negative-total");
    case FindingKind::NoRecord:
        return QStringLiteral("no-record");
    case FindingKind::IncomeDifference:
        return QStringLiteral("income-difference");
    case FindingKind::PrApproval:
        return QStringLiteral("pr-approval");
    case FindingKind::RunMessage:
        return QStringLiteral("run-message");
    }
    // Reached only for a value outside the listed kinds, which gets empty text.
    return {};
}

// The heading text for each kind of finding.
QString KindHeading(FindingKind kind) {
    switch (kind) {
    case FindingKind::CpfRecalculation:
        return QStringLiteral("CPF recalculation not finished");
    case FindingKind::CheckLetter:
        return QStringLiteral("NRIC / FIN check letter");
    case FindingKind::SharedId:
        return QStringLiteral("Identity number on two employees");
    case FindingKind::Dates:
        return QStringLiteral("Termination before hire");
    case FindingKind::Age:
        return QStringLiteral("Date of birth");
    case FindingKind::PostalCode:
        return QStringLiteral("Postal code");
    case FindingKind::FieldWidth:
        return QStringLiteral("Amount too wide for the submission file");
    case FindingKind::NegativeTotal:
        return QStringLiteral("Negative IR8A total");
    case FindingKind::NoRecord:
        return QStringLiteral("Paid without an IR8A record");
    case FindingKind::IncomeDifference:
        return QStringLiteral("Unexplained income difference");
    case FindingKind::PrApproval:
        return QStringLiteral("PR fund class before the PR approval date");
    case FindingKind::RunMessage:
        return QStringLiteral("Messages of the IR8A computation");
    }
    return {};
}

// Sums every money field and leaves EmpNo and Name as they are, so it serves for the total row.
void Reconciliation::Add(const Reconciliation& o) {
    PayrollGross += o.PayrollGross;
    Ir8aIncome += o.Ir8aIncome;
    NotTaxable += o.NotTaxable;
    Benefits += o.Benefits;
    Cents += o.Cents;
    AddedByRun += o.AddedByRun;
    Adjusted += o.Adjusted;
    Unexplained += o.Unexplained;
    CpfDeducted += o.CpfDeducted;
    Ir8aCpf += o.Ir8aCpf;
    YtdCpf += o.YtdCpf;
    EmployerCpfPaid += o.EmployerCpfPaid;
    EmployerCpfExcess += o.EmployerCpfExcess;
}

YearEndCheck::YearEndCheck(Connection& c, const SessionContext& session, Prompter& prompter,
                           Progress& progress)
    : c_(c), session_(session), prompter_(prompter), progress_(progress) {}

YearEndCheckResult YearEndCheck::Run() {
    // On PostgreSQL the check's unit of work cannot write a row that another user's run
    // changed after the check's first read (nor wait for a lock past the timeout): the check,
    // which keeps nothing, starts again from the data as they are then, a few times, before it
    // says that the data are in use.
    const int attempts = c_.Kind() == StoreKind::Postgres ? 3 : 1;
    // Each pass gets a fresh CheckPrompter, so only the last pass's messages are shown: if two
    // passes find the data in use and a third runs, only the third's messages appear.
    for (int attempt = 1;; ++attempt) {
        CheckPrompter shown(prompter_);
        YearEndCheckResult res = RunOnce(shown);
        // A pass is repeated only when it did not run and one of its kept messages starts with the
        // in-use text; any other failure is shown at once.
        const bool inUse =
            !res.Ran &&
            std::any_of(shown.Messages.begin(), shown.Messages.end(), [](const QString& m) {
                return m.startsWith(QLatin1String("The data are in use by another user"));
            });
        if (!inUse || attempt == attempts) {
            shown.Replay();
            return res;
        }
    }
}

YearEndCheckResult YearEndCheck::RunOnce(Prompter& shown) {
    YearEndCheckResult res;
    const QString year = session_.IncomeYearText;
    // The year after, for the bonuses and tax-line-41 commissions paid then but reported in this
    // year.
    const QString nextYear = QString::number(session_.IncomeYear + 1);
    try {
        // The user's other runs wait while the check computes into the user's rows.
        UserRunLock lock(c_, session_.UserId, QStringLiteral("Year-end check"));
        // Never committed: every write of the computation is taken back at the end. All its
        // reads, the computation's and the check's own, see one state of the data. On SQLite
        // the check reads a snapshot and the tables the computation writes are its own copies,
        // so it never holds the write lock and other users' runs commit meanwhile.
        std::optional<Transaction> unit;
        std::optional<ReadSnapshot> trial;
        // PostgreSQL reads everything inside one transaction; SQLite reads a snapshot instead.
        if (c_.Kind() == StoreKind::Postgres)
            unit.emplace(c_, Transaction::Reads::OneState);
        else
            trial.emplace(c_);
        const PrivateCopies copies(c_, {QStringLiteral("CONTR_FUND"), QStringLiteral("IR8AR"),
                                        QStringLiteral("IR8AREC"), QStringLiteral("IRASDIAGNOSTIC"),
                                        QStringLiteral("IRDX8A"), QStringLiteral("EMPMERGE")});
        // The table every run empties and fills again, locked before the first read (that
        // read fixes what the check sees on PostgreSQL): another user's run that would refill
        // it waits for the check, instead of the check failing on rows refilled after it.
        LockForRefill(c_, QStringLiteral("CONTR_FUND"));
        // The CPF excess module is shared by the run below and by the reconciliation, which reads
        // each employee's employer excess from it.
        ir8a::TDataModule2 excess(c_, session_, progress_);
        // The computation's messages are kept apart from the check's own: after a pass that ran
        // they become findings, and when it fails they are replayed into shown.
        CheckPrompter runPrompter(shown);
        const auto steps = ir8a::MakeIr8aSteps();
        ir8a::Ir8aRun run(c_, session_, runPrompter, progress_, &excess, steps.get());
        run.Options =
            reports::RunOptionsFor(reports::InitialOptions(reports::modes::Ir8a, session_));
        // As every run: the module's own writes (the MBMF split) first, then the CPF excess
        // and the run's sources in one snapshot, here the check's own unit of work.
        if (!run.Create()) {
            // Replay sends them to shown as errors; shown keeps them too, so Run can test them for
            // the in-use text before they reach the user.
            runPrompter.Replay();
            return res;
        }
        ReadSnapshot snapshot(c_);
        // A recalculation that did not finish left the CPF records part old, part new: the
        // check goes on over them and says so first.
        if (const auto unfinished = cpf::UnfinishedRecalc(c_, year))
            res.Findings.push_back(
                {QString(), FindingKind::CpfRecalculation, cpf::UnfinishedRecalcText(*unfinished)});
        try {
            excess.Open();
        } catch (const cpf::CpfStop& e) {
            shown.Error(e.Message);
            return res;
        }
        run.Snapshot = &snapshot;
        const ir8a::Ir8aRunResult computed = run.RunIr8aComputation();
        res.State = computed.State;
        if (computed.State == ir8a::RunState::Failed) {
            runPrompter.Replay();
            return res;
        }
        res.Counts.Ir21 = computed.Ir21Count;
        // With truncation on, both the dropped cents and the global allowance are taken in whole
        // dollars.
        const bool truncate = run.Options.TruncateToDollars;
        const QString company = run.Company();
        const QSet<QString>& selected = run.SelectedEmployees();
        const Row& para = run.Parameters();

        progress_.Show(8, QStringLiteral("Checking the year, please wait !"));
        // The user's records of the year.
        std::map<QString, Row> recC, recL;
        // TYPE "C" rows are the records and "L" rows the supplementary records; other types are
        // ignored, and emplace keeps the first row of each employee.
        for (const Row& r : StreamRows(c_, QStringLiteral("SELECT * FROM IR8AR WHERE USERID = :U"),
                                       {{"U", session_.UserId}})) {
            if (r.Text("TYPE") == QLatin1String("C"))
                recC.emplace(r.Text("EMPCODE"), r);
            else if (r.Text("TYPE") == QLatin1String("L"))
                recL.emplace(r.Text("EMPCODE"), r);
        }
        QHash<QString, Money> overseasFund;
        // The employer fund of overseas records, added to IR8A income below; a later row for the
        // same employee replaces an earlier one.
        for (const Row& r : StreamRows(c_,
                                       QStringLiteral("SELECT EMPCODE, FUND_PAID_EMPLOYER FROM "
                                                      "IRDX8A WHERE YEAR = :Y AND REC_ID = 'O'"),
                                       {{"Y", year}}))
            overseasFund.insert(r.Text("EMPCODE"), r.Amount("FUND_PAID_EMPLOYER"));
        progress_.Step();

        // The pay history, as the run reads it (same period range and payroll company).
        std::map<QString, PayrollSide> pay;
        // For 2014 the range is "201401" to "201412"; COALESCE lets an empty company match pay
        // runs that have no company.
        const QVariantMap period{{"P1", year + "01"}, {"P2", year + "12"}, {"COMPANY", company}};
        for (const Row& r : StreamRows(
                 c_,
                 QStringLiteral(
                     "SELECT EMPCODE, SUM(GROSS_WAGE) AS GROSS_WAGE, SUM(BASIC) AS BASIC, "
                     "SUM(TOTAL_NPL) AS TOTAL_NPL, SUM(OTAMT) AS OTAMT, SUM(SHIFTAMT) AS SHIFTAMT, "
                     "SUM(RESTAMT) AS RESTAMT, SUM(CPFEMPEE) AS CPFEMPEE, SUM(CPFEMPER) AS "
                     "CPFEMPER FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND :P2 AND "
                     "COALESCE(COMPANY, '') = :COMPANY GROUP BY EMPCODE"),
                 period)) {
            // operator[] creates the employee's entry the first time the employee appears.
            PayrollSide& p = pay[r.Text("EMPCODE")];
            p.Paid = true;
            p.RunGross = r.Amount("GROSS_WAGE");
            p.Basic = r.Amount("BASIC") + r.Amount("TOTAL_NPL") + r.Amount("OTAMT") +
                      r.Amount("SHIFTAMT") + r.Amount("RESTAMT");
            // The Gross column starts from the same basic parts; in-gross pay lines placed in
            // Gross are added to it below.
            p.Columns[Gross] = r.Amount("BASIC") + r.Amount("TOTAL_NPL") + r.Amount("OTAMT") +
                               r.Amount("SHIFTAMT") + r.Amount("RESTAMT");
            // Employer CPF keeps its sign; only the employee share is made positive.
            p.CpfDeducted = Abs(r.Amount("CPFEMPEE"));
            p.EmployerCpf = r.Amount("CPFEMPER");
        }
        progress_.Step();
        struct Setup {
            QString TaxLine;
            bool InGross = true;
        };
        QHash<QString, Setup> setup;
        // IS_GROSS must be exactly "T" for a pay code to count as part of the gross.
        for (const Row& r :
             StreamRows(c_,
                        QStringLiteral(
                            "SELECT ALLOW_CODE, IS_TAX, IS_GROSS FROM ALLOWNCE WHERE YEAR = :Y"),
                        {{"Y", year}}))
            setup.insert(r.Text("ALLOW_CODE"), {TaxLineText(r.Value("IS_TAX")),
                                                r.Text("IS_GROSS") == QLatin1String("T")});
        // Only pay lines whose pay run belongs to the payroll company are read.
        const QString join = QStringLiteral(
            " JOIN P_HTRX H ON H.EMPCODE = A.EMPCODE AND H.CYCLE = A.CYCLE AND H.PERIOD = "
            "A.PERIOD AND COALESCE(H.COMPANY, '') = :COMPANY");
        for (const Row& r : StreamRows(
                 c_,
                 "SELECT A.EMPCODE, A.ALLW_DED_CODE, SUM(A.AMOUNT) AS AMOUNT FROM P_DTRXAW A" +
                     join +
                     " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, "
                     "A.ALLW_DED_CODE",
                 period)) {
            const QString code = r.Text("ALLW_DED_CODE");
            const Money amount = r.Amount("AMOUNT");
            // A zero total leaves no trace, not even an unplaced entry.
            if (amount.IsZero()) continue;
            PayrollSide& p = pay[r.Text("EMPCODE")];
            const auto it = setup.constFind(code);
            const bool hasSetup = it != setup.constEnd();
            // A code with no setup counts as part of the gross and is reported as unplaced.
            const bool inGross = !hasSetup || it->InGross;
            const Placement place = PlaceLine(code, hasSetup, hasSetup ? it->TaxLine : QString());
            const bool reachesReturn =
                place.Where == Place::Column || place.Where == Place::Benefit;
            // A code outside the gross with tax line "6" goes to ExtraPaid and the Other column; a
            // code outside the gross with tax line "0" is skipped entirely.
            if (inGross)
                p.LinesInGross += amount;
            else if (reachesReturn)
                p.ExtraPaid += amount;
            else
                continue;  // a deduction or a memo line that the return does not show
            // An in-gross line that is not taxable or is unplaced still counts in LinesInGross, so
            // it does not show up in the gross residual.
            switch (place.Where) {
            case Place::Column:
                p.Columns[place.To] += amount;
                break;
            case Place::NotTaxable:
                p.NotTaxable += amount;
                break;
            case Place::Benefit:
                p.Benefits += amount;
                break;
            case Place::Unplaced:
                p.Unplaced
                    << QStringLiteral("pay code %1 (%2) %3").arg(code, place.Why, Amount(amount));
                break;
            }
        }
        progress_.Step();
        // Next year's pay that the run reports in this year.
        if (para.Text("BONUS_PAID_1999") == QLatin1String("T")) {
            // Without a payroll company every YTDEMPL row counts; with one, only the rows whose
            // pay run is that company's.
            const QString bonusJoin =
                company.isEmpty()
                    ? QString()
                    : QStringLiteral(" JOIN P_HTRX H ON H.EMPCODE = A.EMPCODE AND H.CYCLE = "
                                     "A.CYCLE AND H.PERIOD = A.PERIOD AND COALESCE(H.COMPANY, "
                                     "'') = :COMPANY");
            for (const Row& r : StreamRows(
                     c_,
                     "SELECT A.EMPCODE, SUM(A.BONUSP) AS BONUSP FROM YTDEMPL A" + bonusJoin +
                         " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE",
                     {{"P1", nextYear + "01"}, {"P2", nextYear + "12"}, {"COMPANY", company}})) {
                const Money bonus = r.Amount("BONUSP");
                if (bonus.IsZero()) continue;
                PayrollSide& p = pay[r.Text("EMPCODE")];
                p.ExtraPaid += bonus;
                p.Columns[Bonus] += bonus;
            }
        }
        QStringList lastYearCommission;
        for (auto it = setup.constBegin(); it != setup.constEnd(); ++it)
            if (it->TaxLine == QLatin1String("41")) lastYearCommission << it.key();
        if (!lastYearCommission.isEmpty()) {
            for (const Row& r : StreamRows(
                     c_,
                     "SELECT A.EMPCODE, A.ALLW_DED_CODE, SUM(A.AMOUNT) AS AMOUNT FROM P_DTRXAW "
                     "A" +
                         join +
                         " WHERE A.PERIOD BETWEEN :P1 AND :P2 GROUP BY A.EMPCODE, "
                         "A.ALLW_DED_CODE",
                     {{"P1", nextYear + "01"}, {"P2", nextYear + "12"}, {"COMPANY", company}})) {
                // The query reads every pay line of next year, and codes other than these are
                // dropped here.
                if (!lastYearCommission.contains(r.Text("ALLW_DED_CODE"))) continue;
                PayrollSide& p = pay[r.Text("EMPCODE")];
                p.ExtraPaid += r.Amount("AMOUNT");
                p.Columns[Commission] += r.Amount("AMOUNT");
            }
        }
        // This query has no company filter, and only employees already in pay receive the figure.
        for (const Row& r : StreamRows(
                 c_,
                 QStringLiteral("SELECT EMPCODE, SUM(EMPLOYEECPF) AS EMPLOYEECPF FROM YTDEMPL "
                                "WHERE PERIOD BETWEEN :P1 AND :P2 GROUP BY EMPCODE"),
                 {{"P1", year + "01"}, {"P2", year + "12"}})) {
            const auto it = pay.find(r.Text("EMPCODE"));
            if (it != pay.end()) it->second.YtdCpf = Abs(r.Amount("EMPLOYEECPF"));
        }
        progress_.Step();

        // The employees, linked numbers, IR21 flags and amended-only adjustments.
        std::map<QString, EmployeeInfo> people;
        // Every employee is read, and only those in the run's selection are kept.
        for (const Row& r : StreamRows(
                 c_, QStringLiteral(
                         "SELECT EMP_NO, EMP_NAME, NEW_IC, INCOME_TAX_AC_NO, DOB, HIRED_DATE, "
                         "TERMINATION_DATE, LAST_PAYMENT_DATE, POSTAL_CODE, IS_EA_OLD, ADDR1, "
                         "ADDR2, ADDR3, SOCSO_CLASS, CATEGORY, FUND_LEVY, PR_APPROVE_DATE FROM "
                         "EMPLOYEE"))) {
            const QString no = r.Text("EMP_NO");
            if (!selected.contains(no)) continue;
            EmployeeInfo e;
            e.EmpNo = no;
            e.Name = r.Text("EMP_NAME");
            // Trimmed and upper-cased, so the shared-number groups below ignore case and leading
            // or trailing spaces.
            e.NewIc = r.Text("NEW_IC").trimmed().toUpper();
            e.TaxNo = r.Text("INCOME_TAX_AC_NO").trimmed().toUpper();
            e.PostalCode = r.Text("POSTAL_CODE").trimmed();
            e.Foreign = r.Text("IS_EA_OLD").trimmed();
            // The three address lines joined; an empty result means there is no address at all.
            e.Address = (r.Text("ADDR1") + r.Text("ADDR2") + r.Text("ADDR3")).trimmed();
            e.Dob = r.Date("DOB");
            e.Hired = r.Date("HIRED_DATE");
            e.Termination = r.Date("TERMINATION_DATE");
            e.LastPayment = r.Date("LAST_PAYMENT_DATE");
            e.SocsoClass = r.Float("SOCSO_CLASS");
            const QString category = r.Text("CATEGORY").trimmed();
            e.CpfClass = category.isEmpty() ? r.Text("FUND_LEVY").trimmed() : category;
            e.PrApproved = r.Date("PR_APPROVE_DATE");
            people.emplace(no, e);
        }
        Links links;
        QHash<QString, QString> mergeInto;
        for (const Row& r : StreamRows(
                 c_, QStringLiteral("SELECT EMP_NO1, EMP_NO2 FROM EMPMERGE ORDER BY EMP_NO1"))) {
            const QString a = r.Text("EMP_NO1"), b = r.Text("EMP_NO2");
            if (a.isEmpty() || b.isEmpty()) continue;
            links.Join(a, b);
            // In EMP_NO1 order, the first partner of a number is where its pay is merged; later
            // pairs still link the numbers.
            if (!mergeInto.contains(a)) mergeInto.insert(a, b);
        }
        QSet<QString> ir21;
        // Without an IR21 column in EMPMISC, no employee is treated as IR21.
        if (c_.ColumnsOf(QStringLiteral("EMPMISC")).contains(QStringLiteral("IR21")))
            for (const Row& r :
                 StreamRows(c_, QStringLiteral("SELECT EMP_NO FROM EMPMISC WHERE IR21 = 'T'")))
                ir21.insert(r.Text("EMP_NO"));
        QSet<QString> amendedOnly;
        // Only an original batch ("O") needs the employees whose only adjustment is an amended
        // one.
        if (run.Options.BatchKind == QLatin1String("O"))
            for (const Row& r : StreamRows(
                     c_,
                     QStringLiteral("SELECT EMPCODE FROM IR8A_ADJ WHERE IRYEAR = :Y AND "
                                    "BATCH_IND = 'A' AND COALESCE(COMPANY_CODE, '') = :COMPANY"),
                     {{"Y", year}, {"COMPANY", company}}))
                amendedOnly.insert(r.Text("EMPCODE"));
        progress_.Step();

        // Counts.
        for (const auto& [emp, p] : pay) {
            // Entries made only by pay lines or by next year's pay are not counted as paid.
            if (!p.Paid) continue;
            ++res.Counts.Paid;
            if (!selected.contains(emp)) ++res.Counts.OutsideView;
        }
        for (const auto& [emp, r] : recC)
            if (selected.contains(emp) || people.count(emp)) ++res.Counts.Ir8aRecords;

        // Reconciliation: the payroll of each employee under the employee whose record holds
        // it (a merged employee's under the one receiving it).
        const Money yearlyAllowance = para.Amount("ALLW");
        std::map<QString, Reconciliation> rows;
        std::map<QString, QStringList> unplaced;
        std::map<QString, Money> residual;
        // Adds one employee's payroll to rec; unplaced lines and the residual go under rec.EmpNo,
        // so a merged employee's land with the receiving employee.
        auto payrollInto = [&](const QString& emp, Reconciliation& rec) {
            const auto it = pay.find(emp);
            if (it == pay.end()) return;
            const PayrollSide& p = it->second;
            rec.PayrollGross += p.PayrollGross();
            rec.NotTaxable += p.NotTaxable;
            rec.Benefits += p.Benefits;
            if (truncate) rec.Cents += p.CentsDropped();
            rec.CpfDeducted += p.CpfDeducted;
            rec.YtdCpf += p.YtdCpf;
            rec.EmployerCpfPaid += p.EmployerCpf;
            if (const ir8a::ExcessRow* x = excess.Find(emp))
                rec.EmployerCpfExcess += x->EmperVariance;
            unplaced[rec.EmpNo] << p.Unplaced;
            residual[rec.EmpNo] += p.GrossResidual();
        };
        QSet<QString> merged;
        for (const auto& [emp, info] : people) {
            const auto into = mergeInto.constFind(emp);
            // A number counts as merged only when it has no record of its own, its partner has
            // one, and it has pay.
            if (into != mergeInto.constEnd() && !recC.count(emp) && recC.count(*into) &&
                pay.count(emp)) {
                merged.insert(emp);
                ++res.Counts.Merged;
            }
        }
        for (const auto& [emp, r] : recC) {
            const auto person = people.find(emp);
            // A record of an employee who is not among the kept employees is left out of the
            // reconciliation.
            if (person == people.end()) continue;
            Reconciliation rec;
            rec.EmpNo = emp;
            rec.Name = person->second.Name;
            const Money overseas = overseasFund.value(emp);
            // Every amount the record reports as income, plus the overseas employer fund and the
            // excess CPF held in VARIANCE.
            rec.Ir8aIncome = r.Amount("GROSSWAGE") + r.Amount("BONUS") + r.Amount("DIRECTORFEE") +
                             r.Amount("TRANSAMT") + r.Amount("ENTERAMT") + r.Amount("OTHERAMT") +
                             r.Amount("COMMISSIONAMT") + r.Amount("PENSIONAMT") +
                             r.Amount("GRATUITYAMT") + r.Amount("RETIREAMT") + overseas +
                             r.Amount("VARIANCE");
            rec.Ir8aCpf = r.Amount("CPFEE");
            payrollInto(emp, rec);
            const EmployeeInfo& e = person->second;
            Money allowance = ir8a::GlobalAllowance(
                yearlyAllowance, para.Text("METHOD"), para.Text("GROUPID"), e.SocsoClass, e.Hired,
                e.Termination, session_.IncomeYear, run.Options.NoGlobalAllowance);
            if (truncate) allowance = allowance.TruncDollars();
            rows.emplace(emp, rec);
            // VARIANCE 120 and an allowance of 500 give AddedByRun -620.
            rows[emp].AddedByRun = -(r.Amount("VARIANCE") + allowance);
        }
        // Merged employees' payroll is added only after every receiving row exists.
        for (const QString& emp : merged) {
            const QString into = mergeInto.value(emp);
            const auto it = rows.find(into);
            if (it != rows.end()) payrollInto(emp, it->second);
        }
        for (auto& [emp, rec] : rows) {
            // What is left of the difference after the not-taxable pay, benefits, dropped cents
            // and the run's own additions.
            const Money left =
                rec.Difference() - rec.NotTaxable - rec.Benefits - rec.Cents - rec.AddedByRun;
            const QString batch = recC.at(emp).Text("BATCH_IND");
            // For a record whose batch is set and is not original ("O"), what is left counts as
            // adjusted rather than unexplained.
            if (!batch.isEmpty() && batch != QLatin1String("O"))
                rec.Adjusted = left;
            else
                rec.Unexplained = left;
            res.Total.Add(rec);
            res.Employees.push_back(rec);
            // Only a dollar or more either way is reported; 0.99 gives no finding.
            if (Abs(rec.Unexplained) >= Money::Dollars(1)) {
                QStringList why = unplaced[emp];
                const Money gap = residual[emp];
                if (!gap.IsZero())
                    why << QStringLiteral("the pay runs' gross differs from their basic pay, "
                                          "overtime, shift, rest-day pay and pay lines by ") +
                               Amount(gap);
                QString text = QStringLiteral("income differs from the payroll by %1 that no tax "
                                              "line explains")
                                   .arg(Amount(rec.Unexplained));
                if (!why.isEmpty()) text += QStringLiteral(": ") + why.join(QStringLiteral("; "));
                text += QStringLiteral("; set the pay codes' tax lines in Tax Line Setup or "
                                       "correct the pay history");
                res.Findings.push_back({emp, FindingKind::IncomeDifference, text});
            }
        }
        progress_.Step();

        // A PR fund class in months before the PR approval: no CPF is due before PR status
        // starts, so the recalculation gives those months no PR rates.
        std::map<QString, QStringList> runPeriods;
        // Ordered by period, so an employee's first and last entries are the earliest and latest
        // runs; this query has no company filter.
        for (const Row& r : StreamRows(
                 c_,
                 QStringLiteral("SELECT EMPCODE, PERIOD FROM P_HTRX WHERE PERIOD BETWEEN :P1 AND "
                                ":P2 GROUP BY EMPCODE, PERIOD ORDER BY EMPCODE, PERIOD"),
                 {{"P1", year + "01"}, {"P2", year + "12"}}))
            runPeriods[r.Text("EMPCODE")] << r.Text("PERIOD");
        for (const auto& [emp, info] : people) {
            if (!cpf::IsPrCategory(info.CpfClass) || !info.PrApproved.isValid()) continue;
            // yyyyMM texts of equal width compare as months: approval on 15 May 2014 gives
            // "201405", and runs in "201403" and "201404" are reported as "periods 201403 to
            // 201404".
            const QString approvedMonth = info.PrApproved.toString(QStringLiteral("yyyyMM"));
            QStringList before;
            for (const QString& period : runPeriods[emp])
                if (period < approvedMonth) before << period;
            if (before.isEmpty()) continue;
            res.Findings.push_back(
                {emp, FindingKind::PrApproval,
                 QStringLiteral("fund class %1 in %2 %3, before the PR approval date %4: no PR "
                                "rates apply and the CPF paid counts as voluntary; correct "
                                "PR_APPROVE_DATE or the fund class")
                     .arg(info.CpfClass,
                          before.size() == 1 ? QStringLiteral("period") : QStringLiteral("periods"),
                          before.size() == 1
                              ? before.first()
                              : before.first() + QStringLiteral(" to ") + before.last(),
                          reports::FormatDate(info.PrApproved))});
        }

        // Employees paid in the year without a record.
        for (const auto& [emp, info] : people) {
            const auto p = pay.find(emp);
            // Skipped when there is no pay entry or no run, when the employee has a record of
            // their own, or when their pay is merged into another's record.
            if (p == pay.end() || !p->second.Paid || recC.count(emp) || merged.contains(emp))
                continue;
            if (ir21.contains(emp) && run.Options.ExcludeIr21) continue;
            QString why;
            // The first reason that matches is given, in this order.
            if (info.LastPayment.isValid() && info.LastPayment < session_.YearStart)
                why = QStringLiteral("the last payment date %1 is before the year, so the IR8A "
                                     "run leaves the employee out; correct LAST_PAYMENT_DATE")
                          .arg(reports::FormatDate(info.LastPayment));
            else if (amendedOnly.contains(emp))
                why = QStringLiteral("the employee has an amended IR8A adjustment only, so an "
                                     "original return leaves him out; file it in an amended "
                                     "batch");
            else if (mergeInto.contains(emp))
                why = QStringLiteral("linked to %1, which has no IR8A record to receive his; "
                                     "check the linked employee setup")
                          .arg(mergeInto.value(emp));
            else
                why = QStringLiteral("every IR8A amount came to 0 from pay of %1; check the tax "
                                     "lines of his pay codes")
                          .arg(Amount(p->second.PayrollGross()));
            ++res.Counts.Dropped;
            res.Findings.push_back(
                {emp, FindingKind::NoRecord,
                 QStringLiteral("paid in the year without an IR8A record: ") + why});
        }

        // Employee data of the return's population: the user's employees paid in the year
        // or with a record.
        std::vector<const EmployeeInfo*> population;
        // Kept employees who were paid in the year or have either kind of record.
        for (const auto& [emp, info] : people)
            if (recC.count(emp) || recL.count(emp) || (pay.count(emp) && pay.at(emp).Paid))
                population.push_back(&info);
        QHash<QString, QStringList> byIc, byTaxNo;
        const int y = session_.IncomeYear;
        for (const EmployeeInfo* e : population) {
            if (!e->NewIc.isEmpty()) byIc[e->NewIc] << e->EmpNo;
            if (!e->TaxNo.isEmpty()) byTaxNo[e->TaxNo] << e->EmpNo;
            // Only a well-shaped number with a wrong check letter is reported; numbers of any
            // other shape are not checked here.
            if (LooksLikeNricOrFin(e->NewIc) && !IsValidNricOrFin(e->NewIc)) {
                const QChar right = NricCheckLetter(e->NewIc[0], e->NewIc.mid(1, 7));
                res.Findings.push_back(
                    {e->EmpNo, FindingKind::CheckLetter,
                     QStringLiteral("%1 %2 has the check letter %3, the number gives %4; correct "
                                    "NEW_IC")
                         .arg(e->NewIc[0] == 'F' || e->NewIc[0] == 'G' ? QStringLiteral("FIN")
                                                                       : QStringLiteral("NRIC"),
                              e->NewIc, QString(e->NewIc[8]), QString(right))});
            }
            if (e->Termination.isValid() && e->Hired.isValid() && e->Termination < e->Hired)
                res.Findings.push_back(
                    {e->EmpNo, FindingKind::Dates,
                     QStringLiteral("terminated %1 before the hire date %2; correct the dates")
                         .arg(reports::FormatDate(e->Termination), reports::FormatDate(e->Hired))});
            if (!e->Dob.isValid()) {
                res.Findings.push_back({e->EmpNo, FindingKind::Age,
                                        QStringLiteral("the date of birth is not set; enter it")});
            } else {
                // Whole years between the birth year and the income year, ignoring the birthday:
                // someone born on 31 Dec 2001 is 13 in 2014 and passes, while someone born in 2002
                // is 12 and is reported.
                const int age = y - e->Dob.year();  // on 31 December of the year
                if (age < 13 || age > 100)
                    res.Findings.push_back(
                        {e->EmpNo, FindingKind::Age,
                         QStringLiteral("born %1, %2 years old at the end of %3; correct the date "
                                        "of birth")
                             .arg(reports::FormatDate(e->Dob))
                             .arg(age)
                             .arg(y)});
            }
            // An address is local unless IS_EA_OLD is "F" or both the address and the postal code
            // are empty.
            const bool local = e->Foreign != QLatin1String("F") &&
                               !(e->Address.isEmpty() && e->PostalCode.isEmpty());
            if (local && !SixDigits(e->PostalCode))
                res.Findings.push_back(
                    {e->EmpNo, FindingKind::PostalCode,
                     QStringLiteral("the local address has the postal code \"%1\", not six "
                                    "digits; correct it or mark the address as foreign")
                         .arg(e->PostalCode)});
        }
        // Each member of a shared group gets its own finding naming the unlinked others, so three
        // unlinked employees on one number give three findings.
        auto shared = [&](const QHash<QString, QStringList>& groups, const QString& what) {
            for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
                const QStringList& emps = it.value();
                for (const QString& a : emps) {
                    QStringList others;
                    for (const QString& b : emps)
                        if (b != a && !links.Same(a, b)) others << b;
                    if (others.isEmpty()) continue;
                    res.Findings.push_back(
                        {a, FindingKind::SharedId,
                         QStringLiteral("%1 %2 is also on %3, not linked as the same person; link "
                                        "them in Linked Employee Setup or correct the number")
                             .arg(what, it.key(), others.join(QStringLiteral(", ")))});
                }
            }
        };
        shared(byIc, QStringLiteral("NEW_IC"));
        shared(byTaxNo, QStringLiteral("income tax number"));

        // The amounts as the IR8A file writes them.
        for (const auto* recs : {&recC, &recL}) {
            // Both records and supplementary records are checked; the label marks the
            // supplementary ones.
            for (const auto& [emp, r] : *recs) {
                if (!people.count(emp)) continue;
                const QString label =
                    recs == &recL ? QStringLiteral(" (supplementary record)") : QString();
                // The first four fields are written in whole dollars, so each is truncated before
                // the total is added up.
                const Money salary = r.Amount("GROSSWAGE").TruncDollars();
                const Money bonus = r.Amount("BONUS").TruncDollars();
                const Money fee = r.Amount("DIRECTORFEE").TruncDollars();
                const Money others = r.Amount("TOTAL").TruncDollars();
                const Money total = salary + bonus + fee + others;
                if (total.IsNegative())
                    res.Findings.push_back(
                        {emp, FindingKind::NegativeTotal,
                         QStringLiteral("the IR8A total is %1%2; the return cannot be negative: "
                                        "correct the pay history or the IR8A adjustment")
                             .arg(Amount(total), label)});
                struct Field {
                    const char* Name;
                    Money Value;
                    int Width;
                    bool Cents;
                };
                const Field fields[] = {
                    {"Amount", total, 9, false},
                    {"MBF", r.Amount("MOSQ").TruncDollars(), 5, false},
                    {"Donation", r.Amount("FUNDAMT").TruncDollars(), 5, false},
                    {"CPF", r.Amount("CPFEE").TruncDollars(), 7, false},
                    {"Salary", salary, 9, false},
                    {"Bonus", bonus, 9, false},
                    {"Director fee", fee, 9, false},
                    {"Others", others, 9, false},
                    {"Gross commission", r.Amount("COMMISSIONAMT"), 11, true},
                    {"Pension", r.Amount("PENSIONAMT"), 11, true},
                    {"Transport allowance", r.Amount("TRANSAMT"), 11, true},
                    {"Entertainment allowance", r.Amount("ENTERAMT"), 11, true},
                    {"Others allowance", r.Amount("OTHERAMT"), 11, true},
                    {"Gratuity",
                     r.Amount("GRATUITY1") + r.Amount("GRATUITY3") + r.Amount("GRATUITY4") +
                         r.Amount("GRATUITY5"),
                     11, true},
                    {"Compensation", r.Amount("GRATUITY2"), 11, true},
                    {"Excess CPF contribution", r.Amount("VARIANCE"), 11, true},
                    {"Gains from share options S10(1)(b)", r.Amount("PROFIT").TruncDollars(), 11,
                     true},
                    {"Value of benefits in kind", r.Amount("VALUEINKIND"), 11, true},
                };
                for (const Field& f : fields) {
                    // Fields with cents are tested as amounts with cents and the others as whole
                    // dollars, each against its own width.
                    const bool fits = f.Cents ? submission::CentsField(f.Value, f.Width).Fits
                                              : submission::WholeDollarField(f.Value, f.Width).Fits;
                    if (!fits)
                        res.Findings.push_back(
                            {emp, FindingKind::FieldWidth,
                             QStringLiteral("%1 %2 does not fit its %3 characters in the IR8A "
                                            "file%4; check the pay history or split the amount")
                                 .arg(QString::fromLatin1(f.Name), Amount(f.Value))
                                 .arg(f.Width)
                                 .arg(label)});
                }
            }
        }
        progress_.Step();

        // The computation's own messages about the user's employees.
        for (const QString& m : runPrompter.Messages) {
            const QString emp = EmployeeOfMessage(m);
            // Messages naming an employee outside the selection are dropped; messages naming no
            // one stay, with an empty employee number.
            if (!emp.isEmpty() && !selected.contains(emp)) continue;
            res.Findings.push_back({emp, FindingKind::RunMessage, m});
        }
        // The sort is stable, so findings of the same employee and kind keep the order in which
        // they were found; the empty employee number sorts first.
        std::stable_sort(res.Findings.begin(), res.Findings.end(),
                         [](const Finding& a, const Finding& b) {
                             if (a.EmpNo != b.EmpNo) return a.EmpNo < b.EmpNo;
                             return static_cast<int>(a.Kind) < static_cast<int>(b.Kind);
                         });
        progress_.Close();
        // Set only after every step above has returned; Run treats a pass without it as failed.
        res.Ran = true;
    } catch (const DbError& e) {
        // A store error ends the pass with Ran false and its message in shown, which Run checks
        // for the in-use text before showing it.
        progress_.Close();
        shown.Error(e.Message);
        res.Ran = false;
    }
    return res;
}

QStringList TotalLines(const YearEndCheckResult& r) {
    const Reconciliation& t = r.Total;
    // The caption is padded to 34 characters and the value right-aligned in 16: "Findings" with 3
    // gives "Findings", 26 spaces, ": ", 15 spaces and "3".
    auto line = [](const QString& caption, const QString& value) {
        return caption.leftJustified(34, QLatin1Char(' ')) + QStringLiteral(": ") +
               value.rightJustified(16, QLatin1Char(' '));
    };
    auto money = [&](const QString& caption, Money m) { return line(caption, Amount(m)); };
    auto count = [&](const QString& caption, int n) { return line(caption, QString::number(n)); };
    return {count(QStringLiteral("Employees paid in the year"), r.Counts.Paid),
            count(QStringLiteral("IR8A records"), r.Counts.Ir8aRecords),
            count(QStringLiteral("Excluded as IR21"), r.Counts.Ir21),
            count(QStringLiteral("Merged into a linked employee"), r.Counts.Merged),
            count(QStringLiteral("Outside the user's view"), r.Counts.OutsideView),
            count(QStringLiteral("Dropped for bad data"), r.Counts.Dropped),
            money(QStringLiteral("Payroll gross"), t.PayrollGross),
            money(QStringLiteral("IR8A income"), t.Ir8aIncome),
            money(QStringLiteral("Difference"), t.Difference()),
            money(QStringLiteral("  not taxable"), t.NotTaxable),
            money(QStringLiteral("  benefits in kind"), t.Benefits),
            money(QStringLiteral("  cents dropped"), t.Cents),
            money(QStringLiteral("  added by the IR8A run"), t.AddedByRun),
            money(QStringLiteral("  set by IR8A adjustments"), t.Adjusted),
            money(QStringLiteral("  unexplained"), t.Unexplained),
            money(QStringLiteral("Employee CPF deducted"), t.CpfDeducted),
            money(QStringLiteral("IR8A compulsory CPF"), t.Ir8aCpf),
            money(QStringLiteral("Employee CPF in YTDEMPL"), t.YtdCpf),
            money(QStringLiteral("Employer CPF paid"), t.EmployerCpfPaid),
            money(QStringLiteral("Employer CPF excess of the year"), t.EmployerCpfExcess),
            count(QStringLiteral("Findings"), int(r.Findings.size()))};
}

QString FindingLine(const Finding& f) {
    // "-" stands for a finding that names no employee, such as the unfinished CPF recalculation.
    return (f.EmpNo.isEmpty() ? QStringLiteral("-") : f.EmpNo) + QStringLiteral("  ") +
           KindName(f.Kind) + QStringLiteral("  ") + f.Text;
}

}  // namespace ye::check
