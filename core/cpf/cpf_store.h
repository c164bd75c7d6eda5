#pragma once
// Reading what a CPF recalculation needs and writing what it changed. The setup is read once;
// employees are read in groups (a few grouped queries over a range of employee numbers, not
// one query per employee and table) and written one employee at a time.

#include "cpf/cpf_data.h"
#include "data/connection.h"
#include "data/query.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace ye::cpf {

// PAYPARA1, IR8APARA, ALLOWNCE, PPARA_OT and PPARA_SF of the given years, the rate tables,
// and the CYCLE and PGRP_TRX rows of the periods firstPeriod..lastPeriod (both inclusive).
// Throws DbError.
CpfSetup LoadCpfSetup(Connection& c, const QStringList& years, const QString& firstPeriod,
                      const QString& lastPeriod);

// The employees empNos (a run of consecutive numbers of one EMP_NO ordering of this store)
// with their pay runs, YTDEMPL, EMPVOL, CPFTRX and EMPBONUS rows of the periods
// firstPeriod..lastPeriod. Employees without an EMPLOYEE row are left out. Throws DbError.
std::vector<EmployeeCpfData> LoadEmployeeGroup(Connection& c, const QStringList& empNos,
                                               const QString& firstPeriod,
                                               const QString& lastPeriod);

// Whether P_HTRX has a run of the periods first..last in one of the cycles. Throws DbError.
bool HasPayRuns(Connection& c, const QString& firstPeriod, const QString& lastPeriod,
                const QString& cycles);

// Writes one employee's changed rows: YTDEMPL (changed, appended and deleted rows),
// P_HTRX.CPF_WAGE, EMPBONUS (the rows of the processed runs are replaced) and his MEMO row.
// Statements are prepared once and reused. Throws DbError; the caller owns the unit of work.
class CpfWriter {
public:
    explicit CpfWriter(Connection& c);
    ~CpfWriter();
    void Save(const EmployeeCpfData& e,
              const std::function<bool(const QString&, QChar)>& processedRun);

private:
    Connection& c_;
    // YTDEMPL updates by the set of columns they write (a bit per column): only the columns
    // whose value the recalculation changed are written, the others stay as the payroll
    // wrote them.
    std::map<unsigned, std::unique_ptr<SqlQuery>> updateYtd_;
    SqlQuery deleteYtd_;
    SqlQuery updateCpfWage_;
    SqlQuery clearEmpBonus_;  // clears or sets the CPF columns of a processed run's row
};

}  // namespace ye::cpf
