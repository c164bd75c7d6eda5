#include "ir8a/ir8a_service.h"

#include "ir8a/cpf_excess.h"
#include "ir8a/ir8a_steps.h"

#include "cpf/recalc_record.h"
#include "data/run_lock.h"
#include "data/sharing.h"

#include <optional>

namespace ye::ir8a {

std::unique_ptr<Ir8aSteps> MakeIr8aSteps() {
    return std::make_unique<Ir8aYearSteps>();
}

Ir8aRunResult ComputeIr8a(Connection& c, const SessionContext& session, Prompter& prompter,
                          Progress& progress, const Ir8aRunOptions& options) {
    // CPF records part old, part new are never filed: checked before anything is written, and
    // again in the snapshot the run reads.
    const auto recalcUnfinished = [&] {
        const auto unfinished = cpf::UnfinishedRecalc(c, session.IncomeYearText);
        if (unfinished) prompter.Error(cpf::UnfinishedRecalcText(*unfinished));
        return unfinished.has_value();
    };
    // The user's IR8AR rows are this run's until its caller is done with them; a caller that
    // holds the lock already (a submission, a print) keeps it.
    std::optional<UserRunLock> lock;
    try {
        lock.emplace(c, session.UserId, QStringLiteral("IR8A computation"));
        if (recalcUnfinished()) return {RunState::Failed, 0, 0, 0};
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return {RunState::Failed, 0, 0, 0};
    }
    TDataModule2 excess(c, session, progress);
    const auto steps = MakeIr8aSteps();
    Ir8aRun run(c, session, prompter, progress, &excess, steps.get());
    run.Options = options;
    // The module's own writes (the MBMF split) come first; then the CPF excess and the run's
    // sources are read in one snapshot.
    if (!run.Create()) return {RunState::Failed, 0, 0, 0};
    std::unique_ptr<ReadSnapshot> snapshot;
    try {
        snapshot = std::make_unique<ReadSnapshot>(c);
        if (recalcUnfinished()) return {RunState::Failed, 0, 0, 0};
        excess.Open();
    } catch (const DbError& e) {
        prompter.Error(e.Message);
        return {RunState::Failed, 0, 0, 0};
    } catch (const cpf::CpfStop& e) {
        prompter.Error(e.Message);
        return {RunState::Failed, 0, 0, 0};
    }
    run.Snapshot = snapshot.get();
    return run.RunIr8aComputation();
}

int CountCertainIr8aRecords(Connection& c, const SessionContext& session,
                            const Ir8aRunOptions& options) {
    SilentProgress progress;
    RecordingPrompter unused;
    Ir8aRun run(c, session, unused, progress);
    run.Options = options;
    return run.CountCertainRecords();
}

bool Ir8aMosqSplitter::Generate(Connection& c, const SessionContext& session, Prompter& prompter) {
    SilentProgress progress;
    Ir8aRun run(c, session, prompter, progress);
    return run.Create();
}

void Ir8aModuleCreation::CreateAndRelease(Connection& c, const SessionContext& session,
                                          Prompter& prompter) {
    SilentProgress progress;
    Ir8aRun run(c, session, prompter, progress);
    run.Create();
}

}  // namespace ye::ir8a
