#pragma once
// A run of the CrimsonLogic format: the shared run control (RunSubmissionFiles) with the
// segment writers. A file that got no employee group (IR8A, IR8S, Appendix 8A, Appendix 8B,
// supplement) is not kept, nor an earlier file of its name. At the end either the
// files stay ("-- COMPLETED PROCESS --") or, when any validation message was logged, the
// listing is printed and every named file is deleted (the Appendix 8A additional records
// included). A run that is cancelled or fails leaves none of the files it wrote.

#include "submission/text/income_tax_run.h"

#include <QStringList>
#include <optional>

namespace ye::submission::crimson {

struct CrimsonFileNames {
    QString Ir8a, Ir8s, App8a, Ir8aSupplement, App8b;
    QStringList All() const { return {Ir8a, Ir8s, App8a, Ir8aSupplement, App8b}; }
};

// VORANSYS/QXR/CrimsonLogic/ under the user's home folder, created with its missing parents.
QString DefaultCrimsonFolder();
// folder + company code + "_CS_IR8A.txt" and the like; folder ends with "/".
CrimsonFileNames DefaultCrimsonFileNames(const QString& folder, const QString& companyCode);
// The names after a folder was chosen: a drive root ("D:\" or "/") keeps the "_CS_" names, any
// other folder gets "_IRAS_IR8A.txt" and the like; folder + "/" + code + suffix (the separator
// is added even after a folder that ends with one).
CrimsonFileNames ChosenFolderCrimsonNames(const QString& folder, const QString& companyCode);
// The Appendix 8A additional-records file: "_AdditionalRecord" before the extension of the
// Appendix 8A name (always derived from that base name).
QString AdditionalRecordName(const QString& app8aName);

struct CrimsonOptions {
    CrimsonFileNames Files;
    QString BatchIndicator = QStringLiteral("O");  // "O" original, "A" amendment
    bool ExcludeIr21 = true;
    bool NegateResults = false;
    bool Supplement = false;
    // "Name of CPF Fund": empty for item "0" (the central fund), else the box's text.
    QString DesignatedFundName;
};

// The result of a run: the counters under the labels of the Income Tax Format
// (Ir8aCountLabel and the like; the additional records' count replaces the Appendix 8A one),
// the files written and kept, the validation messages.
using CrimsonResult = SubmissionResult;

// "&Generate" after the pre-checks.
CrimsonResult GenerateCrimsonFiles(Connection& c, const SessionContext& session, Prompter& prompter,
                                   Progress& progress, const Clock& clock, OutputFiles& files,
                                   ErrorListing& listing, const CrimsonOptions& options);

}  // namespace ye::submission::crimson
