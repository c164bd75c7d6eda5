#pragma once
// What the setup windows ask of the IR8A computation (core/ir8a). The windows hold these
// interfaces; the computation supplies the real implementations. Until it does, the
// "not available" implementations below say so instead of pretending to have worked.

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

// Shows MosqSplitNotAvailableText() and returns false.
class MosqSplitNotAvailable : public MosqSplitter {
public:
    bool Generate(Connection& c, const SessionContext& session, Prompter& prompter) override;
};
QString MosqSplitNotAvailableText();

// Creates nothing: without the IR8A computation there is no module whose creation could run.
class Ir8aModuleNotAvailable : public Ir8aModuleStarter {
public:
    void CreateAndRelease(Connection&, const SessionContext&, Prompter&) override {}
};

}  // namespace ye
