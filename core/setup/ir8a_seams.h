#pragma once
// What the setup windows ask of the IR8A computation (core/ir8a). The windows hold these
// interfaces so that setup does not depend on the computation; core/ir8a/ir8a_service supplies
// the implementations, and tests their own.

#include "app/session.h"
#include "util/prompter.h"

namespace ye {

// "Generate" of the MOSQ window: the MBMF split regenerates the income year's CONTR_FUND rows
// from the "MOSQ" deductions of the pay history; rows marked ADJUST "T" keep the amounts
// typed by hand.
class MosqSplitter {
public:
    virtual ~MosqSplitter() = default;
    // Returns false when the split stopped (its message has been shown).
    virtual bool Generate(Connection& c, const SessionContext& session, Prompter& prompter) = 0;
};

// Saving the IRAS parameters creates and releases the IR8A computation module once, so the
// checks and regeneration of its creation run against the new parameters.
class Ir8aModuleStarter {
public:
    virtual ~Ir8aModuleStarter() = default;
    virtual void CreateAndRelease(Connection& c, const SessionContext& session,
                                  Prompter& prompter) = 0;
};

}  // namespace ye
