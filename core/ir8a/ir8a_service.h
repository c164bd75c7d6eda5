#pragma once
// What every caller of the IR8A run does: open the CPF-excess list, create the run with the
// steps for Appendix 8A, share gains, linked employees and adjustments, set the options, run.

#include "ir8a/ir8a_run.h"
#include "setup/ir8a_seams.h"

#include <memory>

namespace ye::ir8a {

// The steps the run uses in this build.
std::unique_ptr<Ir8aSteps> MakeIr8aSteps();

// Creates the modules, runs the computation and frees them. The user's IR8AR rows hold the
// result. A run that cannot start returns RunState::Failed (its message was shown).
Ir8aRunResult ComputeIr8a(Connection& c, const SessionContext& session, Prompter& prompter,
                          Progress& progress, const Ir8aRunOptions& options);

// Ir8aRun::CountCertainRecords for a run with these options, before computing it.
int CountCertainIr8aRecords(Connection& c, const SessionContext& session,
                            const Ir8aRunOptions& options);

// "Generate" of the MOSQ window: the module creation of the run (year parameters, then the
// MBMF split of the income year's CONTR_FUND rows).
class Ir8aMosqSplitter : public MosqSplitter {
public:
    bool Generate(Connection& c, const SessionContext& session, Prompter& prompter) override;
};

// After the IRAS parameters are saved the module is created once, so its checks and the
// MBMF split run against the new parameters.
class Ir8aModuleCreation : public Ir8aModuleStarter {
public:
    void CreateAndRelease(Connection& c, const SessionContext& session,
                          Prompter& prompter) override;
};

}  // namespace ye::ir8a
