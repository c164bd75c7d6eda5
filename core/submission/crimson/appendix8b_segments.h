#pragma once
// The CrimsonLogic Appendix 8B file: gains from share options and share plans. Per employee
// an identification part and four sections (ESOP, EESOP, CSOP and the ERIS records reported
// as NSOP), each with one sub-group per share record and its subtotals; a trailer with the
// employee count and 23 grand totals. The file exists only when the year has share
// quantities and no share record is entered twice.

#include "submission/crimson/ir8a_segments.h"
#include "submission/employee_figures.h"

namespace ye::submission::crimson {

// One APPD8B row of the year with a share quantity.
struct ShareRecord {
    QString Type;  // "A_ESOP", "B_EESOP", "C_CSOP", "D_ERIS"
    QString ShareType, CompanyName, RcbNo;
    double PriceSo = 0, MktValEso = 0, MktValSog = 0, NumShareAcq = 0, Eris = 0;
    Money Eesop, Csop, GrossNqte, GrossSog;
    QDate DateEso, DateSog;
};

struct Appendix8bEmployee {
    const CrimsonEmployee* Employee = nullptr;
    std::vector<ShareRecord> Records;  // in the order read
};

// The run's employees with share records and an IR8A record, and the checks' results.
struct Appendix8bInput {
    bool HasShares = false;  // the year's share quantity is not 0
    QStringList Duplicates;  // the messages of share records entered twice
    std::vector<Appendix8bEmployee> Employees;
};

// The year's share records (GRPID 1 to 9999) of the employees of in, from the run's employee
// figures, and the records entered twice (read here). Throws DbError.
Appendix8bInput ReadAppendix8bInput(Connection& c, const QString& yearText,
                                    const EmployeeFigures& figures, const CrimsonInput& in);

// The shortest decimal text of a value: 1234.5 gives "1234.5", 1000 gives "1000".
QString ShortestDecimal(double x);

// The grand totals of the trailer, by subtotal qualifier.
struct Appendix8bTotals {
    int Count = 0;
    std::map<std::string, Money> Sum;
};

std::vector<Segment> Appendix8bGroup(const Appendix8bEmployee& e, int n, MessageLog& log,
                                     Appendix8bTotals& totals);
std::vector<Segment> Appendix8bTrailer(const Appendix8bTotals& totals);

// Written: the file was written to files.Create(path). NotWritten: no share quantity or
// duplicates (logged); a file of that name from an earlier run is removed.
enum class Appendix8bOutcome { Written, NotWritten, Cancelled, TooManyEmployees };
struct Appendix8bResult {
    Appendix8bOutcome Outcome = Appendix8bOutcome::NotWritten;
    int Count = 0;
};

// Throws FileWriteError.
Appendix8bResult WriteCrimsonAppendix8b(OutputFiles& files, const QString& path,
                                        const CrimsonInput& in, const Appendix8bInput& shares,
                                        MessageLog& log, Prompter& prompter, Progress& progress);

}  // namespace ye::submission::crimson
