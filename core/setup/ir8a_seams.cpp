/*
 * Supplies a MosqSplitter whose Generate only shows MosqSplitNotAvailableText and returns false,
 * so callers treat the split as stopped with CONTR_FUND unchanged.
 */
#include "setup/ir8a_seams.h"

namespace ye {

QString MosqSplitNotAvailableText() {
    return QStringLiteral(
        "The MOSQ/MENDAKI split cannot run yet: the IR8A computation is not part of this "
        "version. The rows were not changed.");
}

bool MosqSplitNotAvailable::Generate(Connection&, const SessionContext&, Prompter& prompter) {
    prompter.Information(MosqSplitNotAvailableText());
    return false;
}

}  // namespace ye
