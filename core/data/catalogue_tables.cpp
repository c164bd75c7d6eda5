// The tables of a company database and the company list, as the payroll product lays them
// out plus this program's own result and setting tables. Names keep the payroll product's
// spelling, odd ones included (AV/RENT_EMPLOYER, 2%BASE_SALARY, EDUCATIOANL_EXPENSE, Paypara2,
// EmployeeCPF); the dialect quotes whatever needs quoting. A key is unique only where the
// payroll product makes it so; other keys and orders are plain indexes.

#include "data/catalogue.h"

#include <QHash>

#include <initializer_list>

namespace ye {

namespace {

// Converts byte for byte with Latin-1, so names such as "2%BASE_SALARY" or "AV/RENT_EMPLOYER" keep
// every character exactly as written in this file.
QString Latin(const char* text) {
    return QString::fromLatin1(text);
}

// Every column helper below ends here. Width stays 0, meaning open, unless a caller passes one,
// and within this file only TextCol does.
ColumnDef Col(const char* name, ColumnType type, int width = 0) {
    return ColumnDef{Latin(name), type, width};
}
// Text is the only type given a width, counted in characters; for example, TextCol("PERIOD", 6)
// declares a six-character period.
ColumnDef TextCol(const char* name, int width) {
    return Col(name, ColumnType::Text, width);
}
// AmountCol, FloatCol and the other typed helpers differ only in the ColumnType they pass. None of
// them takes a width.
ColumnDef AmountCol(const char* name) {
    return Col(name, ColumnType::Amount);
}
ColumnDef FloatCol(const char* name) {
    return Col(name, ColumnType::Float);
}
ColumnDef IntCol(const char* name) {
    return Col(name, ColumnType::Integer);
}
// In this catalogue SmallInt is used only by the four FRACTOR columns of the CPF table.
ColumnDef SmallIntCol(const char* name) {
    return Col(name, ColumnType::SmallInt);
}
ColumnDef DateCol(const char* name) {
    return Col(name, ColumnType::Date);
}
// Logical is used for PASSTBL.ACCESS, IR8APARA's BOOLEAN1 and BOOLEAN2, and IRDX8A.OVERWRITE. Many
// yes/no fields elsewhere are one-character Text columns instead.
ColumnDef LogicalCol(const char* name) {
    return Col(name, ColumnType::Logical);
}
// The store fills these columns on insert. EMP_PROS, P_DTRXLV, IRREFUND and APPD8B put such a
// column at the end of a key or order, so that rows otherwise equal stay apart.
ColumnDef AutoIncCol(const char* name) {
    return Col(name, ColumnType::AutoInc);
}
// Memo has no width. It is used for MEMO.MEMO, ERRORLOG.MSG, IRASDIAGNOSTIC.CONTENT and the three
// EMAILPROFILE memos.
ColumnDef MemoCol(const char* name) {
    return Col(name, ColumnType::Memo);
}
// In this catalogue only E_IRAS.REPORT uses Blob.
ColumnDef BlobCol(const char* name) {
    return Col(name, ColumnType::Blob);
}
// Time is used beside a Date column in CONTR_FUND and USERAUDIT, which keep the date and the time
// of day in separate columns.
ColumnDef TimeCol(const char* name) {
    return Col(name, ColumnType::Time);
}

// Keeps the given order, which becomes the column order of the key or index built from it.
QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names) list << Latin(n);
    return list;
}
// This is the only place where Unique becomes true. A table whose key slot gets an Order, such as
// EMP_BNK or the query line tables, has a key that allows duplicate values.
IndexDef UniqueKey(std::initializer_list<const char*> columns) {
    return IndexDef{Names(columns), true};
}
// An Order is used both in a table's key slot and among its further orders. In either place the
// index does not reject duplicate values.
IndexDef Order(std::initializer_list<const char*> columns) {
    return IndexDef{Names(columns), false};
}

// The key defaults to an IndexDef with no columns, which TableDef reads as "no key". Tables such
// as EMPVOL pass {} explicitly only to reach the orders argument.
TableDef Table(const char* name, std::vector<ColumnDef> columns, IndexDef key = {},
               std::vector<IndexDef> orders = {}) {
    TableDef t;
    t.Name = Latin(name);
    t.Columns = std::move(columns);
    t.Key = std::move(key);
    t.Orders = std::move(orders);
    return t;
}

// A shared head of columns followed by a table's own columns.
std::vector<ColumnDef> Join(std::vector<ColumnDef> head, std::initializer_list<ColumnDef> tail) {
    // The head arrives by value, so the fresh vector from PayRunHead is extended in place and
    // returned. For example, PayRunHead plus P_DTRXOT's two columns gives PERIOD, CYCLE, EMPCODE,
    // OTTYPE, OTAMT, in that order.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Every pay-run detail line starts with the run it belongs to.
std::vector<ColumnDef> PayRunHead() {
    // Widths 6, 1 and 12 are the widths of P_HTRX's PERIOD, CYCLE and EMPCODE, so a detail row
    // carries its run in the same columns and widths as the run's P_HTRX row.
    return {TextCol("PERIOD", 6), TextCol("CYCLE", 1), TextCol("EMPCODE", 12)};
}

// PQUERY and CQUERY (per-user restriction and exclusion) and QUERY (saved selections) share one
// layout of condition lines; only QUERY numbers its lines itself.
TableDef QueryLineTable(const char* name, bool autoNumbered) {
    // The key is built with Order, so CODE and ID together are not made unique. For QUERY the
    // store numbers ID; for PQUERY and CQUERY whoever writes a line supplies it. The three tables
    // share all other columns in one order.
    return Table(name,
                 {TextCol("CODE", 8), autoNumbered ? AutoIncCol("ID") : IntCol("ID"),
                  TextCol("STATUS", 1), IntCol("FIELDNO"), TextCol("DESCRIPTION", 30),
                  TextCol("OP", 2), TextCol("VALUE", 40), TextCol("STATUS2", 1),
                  TextCol("RELATION", 3), TextCol("TYPE", 1), TextCol("FIELD", 30)},
                 Order({"CODE", "ID"}));
}

// CPF rate tables from July 2007 on: up to five wage bands per category and age range. Rates
// above 1 are percentages, rates up to 1 fractions; ADD_* are amounts added and MINUS_* wage
// amounts taken off before a band's rate applies.
TableDef CpfBandRateTable(const char* name) {
    // The table has forty columns: seven that identify the category and age range, five band upper
    // limits, six rate and adjustment columns for each of bands 1 to 4, and four columns for band
    // 5, which has no ADD or MINUS pair. The unique key allows one row per YEAR, CPF_CAT and
    // CPF_AGE_TYPE.
    return Table(name,
                 {TextCol("YEAR", 4),        TextCol("CPF_CAT", 8),    TextCol("CPF_AGE_TYPE", 2),
                  TextCol("AGE_CODE", 1),    TextCol("DESC", 30),      FloatCol("AGE_FROM"),
                  FloatCol("AGE_TO"),        AmountCol("SALARY_TO1"),  AmountCol("SALARY_TO2"),
                  AmountCol("SALARY_TO3"),   AmountCol("SALARY_TO4"),  AmountCol("SALARY_TO5"),
                  FloatCol("S1_ER%"),        FloatCol("S1_EE%"),       AmountCol("S1_ADD_ER"),
                  AmountCol("S1_ADD_EE"),    AmountCol("S1_MINUS_ER"), AmountCol("S1_MINUS_EE"),
                  FloatCol("S2_ER%"),        FloatCol("S2_EE%"),       AmountCol("S2_ADD_ER"),
                  AmountCol("S2_ADD_EE"),    AmountCol("S2_MINUS_ER"), AmountCol("S2_MINUS_EE"),
                  FloatCol("S3_ER%"),        FloatCol("S3_EE%"),       AmountCol("S3_ADD_ER"),
                  AmountCol("S3_ADD_EE"),    AmountCol("S3_MINUS_ER"), AmountCol("S3_MINUS_EE"),
                  FloatCol("S4_ER%"),        FloatCol("S4_EE%"),       AmountCol("S4_ADD_ER"),
                  AmountCol("S4_ADD_EE"),    AmountCol("S4_MINUS_ER"), AmountCol("S4_MINUS_EE"),
                  FloatCol("S5_ER_OW"),      FloatCol("S5_AW_EE"),     AmountCol("S5_MAXWAGE_ER"),
                  AmountCol("S5_MAXWAGE_EE")},
                 UniqueKey({"YEAR", "CPF_CAT", "CPF_AGE_TYPE"}));
}

// Called once, from CompanyTables. Each Table(...) call builds a temporary that push_back moves
// into t, and the push order here is the order in which CompanyTables lists the tables.
std::vector<TableDef> BuildCompanyTables() {
    std::vector<TableDef> t;

    // employees: master, per-user rows prepared at login, salary progression, voluntary CPF, banks
    t.push_back(Table("EMPLOYEE",
                      {TextCol("EMP_NO", 12),
                       TextCol("EMP_NAME", 40),
                       TextCol("EMP_ALIAS", 30),
                       DateCol("NTL_DATE"),
                       DateCol("LAST_PAYMENT_DATE"),
                       TextCol("IS_SEMI_MTH", 1),
                       TextCol("PAY_TYPE", 8),
                       TextCol("HIDE_WAGE", 1),
                       TextCol("FUND_CLASS", 1),
                       FloatCol("EE_VOLNTRY_FUND"),
                       FloatCol("ER_VOLNTRY_FUND"),
                       FloatCol("SOCSO_CLASS"),
                       FloatCol("DAY_WORK_PERWEEK"),
                       FloatCol("HRS_WORK_PERYEAR"),
                       DateCol("DOB"),
                       FloatCol("AGE"),
                       TextCol("SEX", 1),
                       TextCol("MARITAL_STATUS", 1),
                       TextCol("SEX_TITLE", 8),
                       TextCol("RFUND_CODE1", 8),
                       TextCol("RFUND_CODE2", 8),
                       TextCol("NATIONAL_CODE", 8),
                       TextCol("BRANCH_CODE", 8),
                       TextCol("DEPARTMENT_CODE", 8),
                       TextCol("CATEGORY_CODE", 8),
                       TextCol("COST_CENTRE_CODE", 8),
                       TextCol("SECTION_CODE", 8),
                       TextCol("OCCUPATION_CODE", 8),
                       TextCol("BANK_ID", 4),
                       TextCol("BANK_BRANCH_CODE", 6),
                       DateCol("HIRED_DATE"),
                       FloatCol("LEN_OF_SVS_MTH"),
                       FloatCol("LEN_OF_SVS_YRS"),
                       DateCol("TERMINATION_DATE"),
                       DateCol("CONFIRM_DUE_DATE"),
                       TextCol("NEW_IC", 18),
                       TextCol("PASSPORT_NO", 18),
                       TextCol("IS_SOCSO_OLD", 1),
                       TextCol("IS_EA_OLD", 1),
                       TextCol("FUND_AC_NO", 18),
                       TextCol("INCOME_TAX_AC_NO", 18),
                       TextCol("EMP_PASS_AC_NO", 18),
                       DateCol("PR_APPROVE_DATE"),
                       TextCol("EMAIL_AC_NO", 50),
                       TextCol("REMARK1", 30),
                       TextCol("REMARK2", 30),
                       TextCol("PARTICULARS", 20),
                       TextCol("PAY_GROUP", 8),
                       TextCol("CATEGORY", 8),
                       TextCol("FUND_LEVY", 8),
                       TextCol("ADDR1", 40),
                       TextCol("ADDR2", 40),
                       TextCol("ADDR3", 40),
                       TextCol("POSTAL_CODE", 8),
                       TextCol("E_PASS", 16),
                       TextCol("ADDRO1", 40),
                       TextCol("ADDRO2", 40),
                       TextCol("ADDRO3", 40),
                       TextCol("OPOSTAL_CODE", 8),
                       TextCol("COMPANY_CODE", 8),
                       AmountCol("EE_VOL"),
                       AmountCol("ER_VOL"),
                       TextCol("BATCH_NO", 8),
                       TextCol("SUPERVISOR_CODE", 12)},
                      UniqueKey({"EMP_NO"}),
                      {Order({"EMP_NAME"}), Order({"FUND_AC_NO"}), Order({"BATCH_NO"}),
                       Order({"SUPERVISOR_CODE"}), Order({"NEW_IC"}), Order({"HIRED_DATE"}),
                       Order({"TERMINATION_DATE"}), Order({"LAST_PAYMENT_DATE"})}));

    // Selection conditions on DIVISION, JOB_GRADE and UNIT are written against these rows too.
    t.push_back(
        Table("EMPSERV",
              {TextCol("EMP_NO", 12),      TextCol("USERID", 8),      TextCol("EMP_STATUS", 8),
               TextCol("OCCUPATION", 8),   FloatCol("AGE"),           FloatCol("LEN_OF_SVS_MTH"),
               FloatCol("LEN_OF_SVS_YRS"), AmountCol("OLD_SALARY"),   AmountCol("INCREMENT_SALARY"),
               AmountCol("NEW_SALARY"),    DateCol("EFFECTIVE_DATE"), DateCol("PAYMENT_DATE"),
               TextCol("COST_CENTRE", 8),  TextCol("DEPARTMENT", 8),  TextCol("COMPANY", 8),
               TextCol("CATEGORY", 8),     TextCol("SECTION", 8),     TextCol("DIVISION", 8),
               TextCol("JOB_GRADE", 8),    TextCol("UNIT", 8)},
              Order({"EMP_NO", "USERID"}),
              // One row per user and employee: a second row would count the employee twice
              // in every figure of that user.
              {UniqueKey({"USERID", "EMP_NO"})}));

    // The unique key ends in the store-assigned ID, so two progression rows with the same employee
    // and effective date can both exist. The orders index an employee's rows alone or together
    // with CODE, ID or PROGRESSION_DATE.
    t.push_back(Table("EMP_PROS",
                      {TextCol("EMP_CODE", 12), DateCol("PAY_EFFECTIVE_DATE"), AutoIncCol("ID"),
                       TextCol("CODE", 20), DateCol("PROGRESSION_DATE"), TextCol("COST_CENTRE", 8),
                       TextCol("DEPARTMENT", 8), TextCol("CATEGORY", 8), TextCol("OCCUPATION", 8),
                       TextCol("SECTION", 8), AmountCol("OLD_SALARY"), AmountCol("INCREMENT_AMT"),
                       AmountCol("NEW_SALARY"), TextCol("COMPANY", 8), AmountCol("GROSS_WAGE"),
                       AmountCol("PERCENT")},
                      UniqueKey({"EMP_CODE", "PAY_EFFECTIVE_DATE", "ID"}),
                      {Order({"EMP_CODE", "CODE"}), Order({"EMP_CODE", "ID"}),
                       Order({"EMP_CODE", "PROGRESSION_DATE"}), Order({"EMP_CODE"})}));

    // The {} in the key slot leaves no key, only the EMP_NO, PERIOD order, and that order does not
    // stop two rows for the same employee and period.
    t.push_back(Table(
        "EMPVOL",
        {TextCol("EMP_NO", 12), TextCol("PERIOD", 6), AmountCol("EE_VOL"), AmountCol("ER_VOL")}, {},
        {Order({"EMP_NO", "PERIOD"})}));

    // Here the employee column is EMPCODE, not EMP_NO as in EMPVOL. The unique key allows at most
    // one row per employee and pay run, which is the row CpfWriter clears or sets for a processed
    // run.
    t.push_back(Table("EMPBONUS",
                      {TextCol("EMPCODE", 12), TextCol("PERIOD", 6), TextCol("CYCLE", 1),
                       FloatCol("BONUS"), FloatCol("EMPLOYEECPF"), FloatCol("EMPLOYERCPF"),
                       TextCol("BONUSP", 1), FloatCol("AWCPFEMPEE"), FloatCol("AWCPFEMPER"),
                       AmountCol("ACT_AWCPFEMPEE"), AmountCol("ACT_AWCPFEMPER")},
                      UniqueKey({"EMPCODE", "PERIOD", "CYCLE"})));

    // The bank of each employee's salary credit; only peripheral reports open it.
    t.push_back(Table("EMP_BNK",
                      {TextCol("EMP_NO", 12), TextCol("BANK_ID", 4), TextCol("BANK_BRANCH", 6),
                       TextCol("BANK_AC_NO", 20)},
                      Order({"EMP_NO"})));

    // A plain index over bank and branch. The widths 4 and 6 equal those of EMPLOYEE.BANK_ID and
    // EMPLOYEE.BANK_BRANCH_CODE and of EMP_BNK's bank columns.
    t.push_back(Table("PAY_BANK",
                      {TextCol("BANK_ID", 4), TextCol("BANK_BRANCH", 6), TextCol("BANK_NAME", 40)},
                      Order({"BANK_ID", "BANK_BRANCH"})));

    // company parameters, payroll companies, pay groups, codes and the pay item setup per year
    t.push_back(Table("PAYPARA1",
                      {TextCol("YEAR", 4), TextCol("CO_REG", 20), TextCol("COMPANY", 60),
                       TextCol("CADDR1", 40), TextCol("CADDR2", 40), TextCol("CADDR3", 40),
                       TextCol("CPOSTAL_CODE", 8), TextCol("CTEL_NO", 20), IntCol("NO_MTH_SALARY"),
                       FloatCol("SDF"), AmountCol("SDF_MIN"), AmountCol("SDF_MAX"),
                       TextCol("RESTDAY_FUND", 1), IntCol("RESTDAY_TAX"),
                       TextCol("DEDUCT_MID_CPF", 1), TextCol("AUDIT", 1), TextCol("MASTER", 128)},
                      UniqueKey({"YEAR"})));

    // The mixed-case name is kept as spelled. FindTable upper-cases names, so "PAYPARA2" finds
    // this table, and it stays apart from PAYPARA and PAYPARA1.
    t.push_back(Table("Paypara2",
                      {TextCol("CODE", 8), TextCol("CO_REG", 20), TextCol("COMPANY", 40),
                       TextCol("CADDR1", 40), TextCol("CADDR2", 40), TextCol("CADDR3", 40),
                       TextCol("CPOSTAL_CODE", 8), TextCol("TYPE", 3)},
                      UniqueKey({"CODE"})));

    // One row of further company settings; "T" in COMPUTE_RESIDENCE lets the IR8A run compute
    // residence values.
    t.push_back(Table("PAYPARA", {TextCol("COMPUTE_RESIDENCE", 1)}));

    // YEAR is a whole number in the two pay group tables only.
    t.push_back(
        Table("PGRP_HDR",
              {TextCol("PAY_GROUP", 8), IntCol("YEAR"), DateCol("START_DATE"), DateCol("END_DATE")},
              UniqueKey({"PAY_GROUP", "YEAR"})));

    // The unique key allows one row per group, year and period. The two further orders index a
    // group's periods across years and every group's row of one period.
    t.push_back(Table("PGRP_TRX",
                      {TextCol("PAY_GROUP", 8), IntCol("YEAR"), TextCol("PERIOD", 6),
                       DateCol("START_DATE"), DateCol("MID_DATE"), DateCol("END_DATE"),
                       FloatCol("WORK_DAY1"), FloatCol("WORK_DAY2"), FloatCol("TOTAL")},
                      UniqueKey({"PAY_GROUP", "YEAR", "PERIOD"}),
                      {Order({"PAY_GROUP", "PERIOD"}), Order({"PERIOD"})}));

    // For "NAT" rows N1CLAIM holds the IRAS nationality code.
    t.push_back(Table("CODE",
                      {TextCol("CODE", 8), TextCol("CATEGORY", 3), TextCol("DESC", 80),
                       TextCol("N1CLAIM", 8), TextCol("METHOD", 1), AmountCol("DAY"),
                       TextCol("SELECTED", 1), TextCol("ALLOW_CODE", 8), TextCol("DEPARTMENT", 8),
                       DateCol("START_DATE"), TextCol("NATIONALITY", 50),
                       TextCol("CATEGORY_CODE", 50), AutoIncCol("ID"), TextCol("MAPCODE", 8)},
                      UniqueKey({"CODE", "CATEGORY"}),
                      {Order({"DESC"}), Order({"CATEGORY", "CODE"}), Order({"CATEGORY", "DESC"}),
                       Order({"CATEGORY", "MAPCODE"})}));

    // IS_TAX is the IR8A tax line of the code, compared as text ("6" is the other-allowance
    // line); BFIELD names the IRDX8A column that receives a benefit-in-kind code.
    t.push_back(Table("ALLOWNCE",
                      {TextCol("ALLOW_CODE", 8),
                       TextCol("YEAR", 4),
                       TextCol("DESC", 30),
                       IntCol("EA_IRA"),
                       TextCol("IS_FUND", 1),
                       TextCol("IS_VOL", 1),
                       TextCol("IS_SOCSO", 1),
                       TextCol("IS_OT", 1),
                       FloatCol("IS_TAX"),
                       TextCol("IS_RECURRING", 1),
                       TextCol("IS_PCB", 1),
                       FloatCol("IS_PCB_FREQ"),
                       TextCol("IS_NSP", 1),
                       TextCol("IS_GROSS_RATEPAY", 1),
                       TextCol("IS_FORMULA", 1),
                       TextCol("FORMULA_CODE", 100),
                       TextCol("ACTUAL_FORMULA", 150),
                       TextCol("IS_SHIFT", 1),
                       TextCol("IS_NPL", 1),
                       TextCol("IS_ANL", 1),
                       TextCol("IS_SICK_LV", 1),
                       TextCol("IS_ABSENT", 1),
                       TextCol("IS_PRORATE", 1),
                       AmountCol("AMOUNT"),
                       TextCol("IS_GRP", 1),
                       IntCol("TRNNO"),
                       TextCol("GROUPCODE", 8),
                       TextCol("POPULATE", 1),
                       TextCol("GLCODE", 30),
                       TextCol("BFIELD", 30),
                       TextCol("BACK_ALLOW", 8),
                       AmountCol("RATE"),
                       TextCol("IS_GROSS", 1),
                       TextCol("RPTCODE", 8),
                       TextCol("GL_IDENTIFIER", 1)},
                      UniqueKey({"ALLOW_CODE", "YEAR"}),
                      {Order({"DESC"}), Order({"YEAR", "ALLOW_CODE"})}));

    // The key is a plain index over year, type and description, so one OTTYPE may occur with
    // several descriptions in a year.
    t.push_back(Table("PPARA_OT",
                      {TextCol("YEAR", 4), IntCol("OTTYPE"), TextCol("OT_DESC", 30),
                       TextCol("IS_FUND", 1), TextCol("IS_NPL", 1), IntCol("IS_TAX"),
                       TextCol("IS_GRP", 1), AmountCol("SDF_MAX"), AmountCol("SDF_MIN")},
                      Order({"YEAR", "OTTYPE", "OT_DESC"})));

    // Shift codes follow the shape of PPARA_OT, with a RATE and an IS_OT flag added. SHIFT_STATUS
    // is an Integer, as in P_DTRXSF.
    t.push_back(Table("PPARA_SF",
                      {TextCol("YEAR", 4), IntCol("SHIFT_STATUS"), TextCol("SHIFT_DESC", 30),
                       FloatCol("RATE"), TextCol("IS_FUND", 1), TextCol("IS_OT", 1),
                       TextCol("IS_NPL", 1), IntCol("IS_TAX"), TextCol("IS_GRP", 1)},
                      Order({"YEAR", "SHIFT_STATUS", "SHIFT_DESC"})));

    // Rest-day codes follow the same pattern. RESTDAY_TYPE is an Integer, as in P_DTRXRD, and
    // again the key is a plain index.
    t.push_back(Table("PPARA_DR",
                      {TextCol("YEAR", 4), IntCol("RESTDAY_TYPE"), TextCol("RESTDAY_DESC", 30),
                       FloatCol("RATE"), TextCol("IS_FUND", 1), TextCol("IS_NPL", 1),
                       IntCol("IS_TAX"), TextCol("IS_GRP", 1)},
                      Order({"YEAR", "RESTDAY_TYPE", "RESTDAY_DESC"})));

    // pay history: one header row and detail rows per employee and pay run (deductions negative)
    t.push_back(Table("P_HTRX",
                      {TextCol("PERIOD", 6),
                       TextCol("CYCLE", 1),
                       TextCol("EMPCODE", 12),
                       FloatCol("PAYDAY"),
                       AmountCol("DAILY_RATE"),
                       AmountCol("HOURLY_RATE"),
                       AmountCol("BASIC"),
                       AmountCol("NPL_AMT"),
                       AmountCol("ABSENT_AMT"),
                       AmountCol("LATENESS_AMT"),
                       AmountCol("TOTAL_NPL"),
                       AmountCol("CPFEMPEE"),
                       AmountCol("CPFEMPER"),
                       AmountCol("FWL"),
                       AmountCol("SDF"),
                       AmountCol("GROSS_WAGE"),
                       AmountCol("CPF_WAGE"),
                       AmountCol("NETT_WAGE"),
                       AmountCol("OTAMT"),
                       AmountCol("SHIFTAMT"),
                       AmountCol("RESTAMT"),
                       AmountCol("TOTAL_ALLOWANCE"),
                       AmountCol("TOTAL_DEDUCTION"),
                       FloatCol("ANLV_CUR"),
                       FloatCol("ANLV_YTD"),
                       FloatCol("ANLV_BAL"),
                       FloatCol("SICKLV_CUR"),
                       FloatCol("SICKLV_YTD"),
                       FloatCol("SICKLV_BAL"),
                       AmountCol("TOTAL_CPF"),
                       AmountCol("NVC"),
                       AmountCol("BASICNVC"),
                       TextCol("USERID", 8),
                       TextCol("DEPARTMENT", 8),
                       TextCol("COSTCENTE", 8),
                       TextCol("CATEGORY", 8),
                       TextCol("COMPANY", 8),
                       AmountCol("VOLCPFEE"),
                       AmountCol("VOLCPFER"),
                       AmountCol("CHEQAMT"),
                       AmountCol("BANKAMT"),
                       AmountCol("CASHAMT"),
                       AmountCol("CHEQNO"),
                       AmountCol("S_FWL"),
                       AmountCol("S_SDF"),
                       AmountCol("S_CPFWAGE"),
                       AmountCol("S_CPFEMPEE"),
                       AmountCol("S_CPFEMPER"),
                       TextCol("BRANCH_AC_CODE", 2)},
                      UniqueKey({"PERIOD", "CYCLE", "EMPCODE"}),
                      {Order({"EMPCODE", "PERIOD", "CYCLE", "PAYDAY"}), Order({"EMPCODE"}),
                       Order({"EMPCODE", "CYCLE"}), Order({"PERIOD"}), Order({"CYCLE"})}));

    // There is no key. The first order covers the run, the code and its line NO; the others index
    // an employee's lines by period, by period and code, or by code alone.
    t.push_back(Table(
        "P_DTRXAW",
        Join(PayRunHead(), {TextCol("ALLW_DED_CODE", 8), IntCol("NO"), AmountCol("AMOUNT"),
                            AmountCol("RATE"), AmountCol("FREQUENCY")}),
        {},
        {Order({"PERIOD", "CYCLE", "EMPCODE", "ALLW_DED_CODE", "NO"}), Order({"EMPCODE", "PERIOD"}),
         Order({"EMPCODE", "PERIOD", "ALLW_DED_CODE"}), Order({"ALLW_DED_CODE"})}));

    // P_DTRXOT.OTTYPE is one character here while PPARA_OT.OTTYPE is a number.
    t.push_back(Table("P_DTRXOT", Join(PayRunHead(), {TextCol("OTTYPE", 1), AmountCol("OTAMT")}),
                      Order({"PERIOD", "CYCLE", "EMPCODE", "OTTYPE"})));
    // Each detail table from here to P_DTRXAS takes the run columns from PayRunHead and adds a
    // type column and amounts. Its key order is the run columns followed by that type column.
    t.push_back(Table("P_DTRXSF",
                      Join(PayRunHead(), {IntCol("SHIFT_STATUS"), AmountCol("SHIFTAMT")}),
                      Order({"PERIOD", "CYCLE", "EMPCODE", "SHIFT_STATUS"})));
    // Unlike P_DTRXSF, the amount column here is named AMOUNT, and there is no rate.
    t.push_back(Table("P_DTRXRD", Join(PayRunHead(), {IntCol("RESTDAY_TYPE"), AmountCol("AMOUNT")}),
                      Order({"PERIOD", "CYCLE", "EMPCODE", "RESTDAY_TYPE"})));
    // P_DTRXND, P_DTRXNH and P_DTRXAS share one layout: a whole-number type, a RATE and an AMOUNT
    // per line of a run. They differ only in the name of the type column.
    t.push_back(
        Table("P_DTRXND",
              Join(PayRunHead(), {IntCol("NPL_DAY_TYPE"), AmountCol("RATE"), AmountCol("AMOUNT")}),
              Order({"PERIOD", "CYCLE", "EMPCODE", "NPL_DAY_TYPE"})));
    t.push_back(
        Table("P_DTRXNH",
              Join(PayRunHead(), {IntCol("NPL_HOUR_TYPE"), AmountCol("RATE"), AmountCol("AMOUNT")}),
              Order({"PERIOD", "CYCLE", "EMPCODE", "NPL_HOUR_TYPE"})));
    t.push_back(
        Table("P_DTRXAS",
              Join(PayRunHead(), {IntCol("ABSENT_TYPE"), AmountCol("RATE"), AmountCol("AMOUNT")}),
              Order({"PERIOD", "CYCLE", "EMPCODE", "ABSENT_TYPE"})));
    // Lines are identified by ALLW_DED_CODE followed by a store-assigned ID, so one code can have
    // several lines in a run, and the key order ends in that ID.
    t.push_back(Table("P_DTRXLV",
                      Join(PayRunHead(), {TextCol("ALLW_DED_CODE", 8), AutoIncCol("ID"),
                                          AmountCol("RATE"), AmountCol("AMOUNT")}),
                      Order({"PERIOD", "CYCLE", "EMPCODE", "ALLW_DED_CODE", "ID"})));

    // CPF figures per employee and pay run. NSPDAILY and NSPRATE hold the employee's and the
    // employer's voluntary CPF of the period; employee amounts are negative.
    t.push_back(Table(
        "YTDEMPL", {TextCol("EMPCODE", 12),  TextCol("PERIOD", 6),     TextCol("CYCLE", 1),
                    AmountCol("CPFOWWAGE"),  AmountCol("CPFAWWAGE"),   AmountCol("ACTUAL_AW_PAID"),
                    AmountCol("OWCPFEMPEE"), AmountCol("OWCPFEMPER"),  AmountCol("AWCPFEMPEE"),
                    AmountCol("AWCPFEMPER"), AmountCol("EmployeeCPF"), AmountCol("EmployerCPF"),
                    AmountCol("BONUSP"),     AmountCol("BONUSPEE"),    AmountCol("BONUSPER"),
                    AmountCol("NSPDAILY"),   AmountCol("NSPRATE"),     AmountCol("OTWAGE"),
                    AmountCol("NPLWAGE"),    FloatCol("NPLDAY"),       FloatCol("ABSENTDAY"),
                    FloatCol("WORKDAY")},
        UniqueKey({"EMPCODE", "PERIOD", "CYCLE"})));

    // Each row pairs a PERIOD and CYCLE with a one-character FLAG. The key is a plain index, so a
    // period and cycle are not made unique here; LoadCpfSetup reads these rows for the periods it
    // covers.
    t.push_back(Table("CYCLE", {TextCol("PERIOD", 6), TextCol("CYCLE", 1), TextCol("FLAG", 1)},
                      Order({"PERIOD", "CYCLE"})));

    // CPF rates and ceilings, back-dated CPF, levy classes and community fund contributions

    // Rates before July 2007; EMP_R% is the employer rate and EMP_E% the employee rate of a band.
    t.push_back(Table("CPF",
                      {TextCol("YEAR", 4),
                       TextCol("CPF_CAT", 8),
                       TextCol("CPF_AGE_TYPE", 2),
                       TextCol("AGE_CODE", 1),
                       TextCol("DESC", 30),
                       FloatCol("AGE_FROM"),
                       FloatCol("AGE_TO"),
                       AmountCol("SALARY_FROM1"),
                       AmountCol("SALARY_TO1"),
                       FloatCol("EMP_R%1"),
                       FloatCol("EMP_E%1"),
                       AmountCol("SALARY_FROM2"),
                       AmountCol("SALARY_TO2"),
                       FloatCol("EMP_R%2"),
                       FloatCol("EMP_E%2"),
                       AmountCol("SALARY_FROM3"),
                       AmountCol("SALARY_TO3"),
                       FloatCol("EMP_R%3"),
                       FloatCol("EMP_E%3"),
                       SmallIntCol("FRACTOR1_3"),
                       SmallIntCol("FRACTOR2_3"),
                       SmallIntCol("FRACTOR1A_3"),
                       SmallIntCol("FRACTOR2A_3"),
                       TextCol("WAGE1_3", 8),
                       TextCol("WAGE2_3", 8),
                       AmountCol("AMT1_3"),
                       AmountCol("AMT2_3"),
                       AmountCol("SALARY_FROM4"),
                       AmountCol("SALARY_TO4"),
                       FloatCol("EMP_R%4"),
                       FloatCol("EMP_E%4"),
                       TextCol("WAGE_CODE1_4", 8),
                       TextCol("WAGE_CODE2_4", 8),
                       AmountCol("MAX_CPF1_4"),
                       AmountCol("MAX_CPF2_4"),
                       TextCol("OTH_WAGE_CODE1_4", 8),
                       TextCol("OTH_WAGE_CODE2_4", 8),
                       FloatCol("OTH_EMP_R%4"),
                       FloatCol("OTH_EMP_E%4")},
                      UniqueKey({"YEAR", "CPF_CAT", "CPF_AGE_TYPE"})));

    // CPFNEW covers July 2007 to August 2010, CPFNEW2 September 2010 on.
    t.push_back(CpfBandRateTable("CPFNEW"));
    // Built by the same helper as CPFNEW, so the two tables can differ only in their rows, never
    // in layout.
    t.push_back(CpfBandRateTable("CPFNEW2"));

    // CPF ceilings in force from PERIOD on: monthly OW ceiling (government and others), yearly
    // OW+AW ceiling, yearly OW ceiling and the percentage of the older rule.
    t.push_back(Table("CPFMAX",
                      {TextCol("PERIOD", 6), AmountCol("OWLIMITGOV"), AmountCol("OWLIMIT"),
                       AmountCol("OWAW"), AmountCol("OW"), FloatCol("PERCENT")},
                      UniqueKey({"PERIOD"})));

    // Back-dated CPF: wage and contributions paid in run PPERIOD for the earlier period PERIOD.
    t.push_back(Table("CPFTRX",
                      {TextCol("EMPCODE", 12), TextCol("PPERIOD", 6), TextCol("PERIOD", 6),
                       AmountCol("CPFWAGE"), AmountCol("CPFEE"), AmountCol("CPFER")},
                      Order({"EMPCODE", "PPERIOD", "PERIOD"})));

    // Levy classes per year. CATEGORY has three characters, the same width as CODE.CATEGORY, and
    // the key is a plain index over year, class and category.
    t.push_back(Table(
        "FW_LEVY",
        {TextCol("YEAR", 4), TextCol("CLASS", 8), TextCol("CATEGORY", 3), TextCol("DESC", 35)},
        Order({"YEAR", "CLASS", "CATEGORY"})));

    // CODE1_AMT is the mosque building fund part, CODE2_AMT the Mendaki part; ADJUST "T" keeps
    // a row typed by hand from being regenerated.
    t.push_back(Table("CONTR_FUND",
                      {TextCol("YEAR", 4), TextCol("EMP_NO", 15), TextCol("CATEGORY", 4),
                       AmountCol("CODE1_AMT"), AmountCol("CODE2_AMT"), AmountCol("TOTAL_AMT"),
                       TextCol("MODIFIED_BY", 8), DateCol("MODIFIED_DATE"),
                       TimeCol("MODIFIED_TIME"), TextCol("EMP_NAME", 40), TextCol("ADJUST", 1)},
                      Order({"YEAR", "EMP_NO", "CATEGORY"})));

    // users, menu rights, selection conditions and site settings

    // The rights flags keep the payroll product's lower-case names; "T" grants a right.
    t.push_back(
        Table("PASS",
              {TextCol("ID", 8), TextCol("PASSWORD", 128), TextCol("hidewage", 1),
               TextCol("viewdata", 1), TextCol("audit", 1), TextCol("query", 1), IntCol("printer")},
              {}, {Order({"ID"})}));

    // ACCESS is Logical here, unlike the "T" text flags of PASS. Rows are indexed by user ID and
    // MENU, with nothing to reject a second row for the same pair.
    t.push_back(Table("PASSTBL", {TextCol("ID", 8), TextCol("MENU", 20), LogicalCol("ACCESS")},
                      Order({"ID", "MENU"})));

    // The menu codes that rights can be given for.
    t.push_back(Table("PASSDEF", {TextCol("MENU", 20), TextCol("DESC", 40)}, UniqueKey({"MENU"})));

    // All three tables are built by one helper and can differ only in the type of ID, so a change
    // to the line layout belongs in QueryLineTable.
    t.push_back(QueryLineTable("PQUERY", false));
    t.push_back(QueryLineTable("CQUERY", false));
    t.push_back(QueryLineTable("QUERY", true));

    // One row per CODE, the same eight-character width as the CODE of the query line tables.
    t.push_back(Table("QUERYHD",
                      {TextCol("CODE", 8), TextCol("DESCRIPTION", 30), TextCol("COMPANY", 8)},
                      UniqueKey({"CODE"})));

    // CUSTOM has neither key nor orders, so nothing stops two rows with the same MODULE and
    // PARAMETER.
    t.push_back(Table("CUSTOM", {TextCol("MODULE", 20), TextCol("PARAMETER", 30),
                                 TextCol("PARAMETER_VALUE", 60)}));

    // payroll tables that only peripheral reports, queries and import tools open (minimal layouts)
    t.push_back(Table("P_HIST1", PayRunHead(), Order({"PERIOD", "CYCLE", "EMPCODE"})));
    // PAYSLIP, TPAYSLIP, P_HIST1 and MVPTRX declare only the run columns from PayRunHead, each
    // indexed by run and employee.
    t.push_back(Table("PAYSLIP", PayRunHead(), Order({"PERIOD", "CYCLE", "EMPCODE"})));
    t.push_back(Table("TPAYSLIP", PayRunHead(), Order({"PERIOD", "CYCLE", "EMPCODE"})));
    // Leave codes with a description, under a plain index on LEAVE_CODE.
    t.push_back(
        Table("LEAVESET", {TextCol("LEAVE_CODE", 8), TextCol("DESC", 30)}, Order({"LEAVE_CODE"})));
    // Rows of EMP_NO, LEAVE_CODE and PERIOD, indexed in that order. LEAVE_CODE has LEAVESET's
    // width of eight.
    t.push_back(Table("LEAV_TRX",
                      {TextCol("EMP_NO", 12), TextCol("LEAVE_CODE", 8), TextCol("PERIOD", 6)},
                      Order({"EMP_NO", "LEAVE_CODE", "PERIOD"})));
    // Warnings of the CPF recalculation, at most one per employee; an employee's row is replaced
    // when a recalculation writes his records.
    t.push_back(Table("MEMO", {TextCol("EMPCODE", 12), MemoCol("MEMO")}, Order({"EMPCODE"})));
    t.push_back(Table("MVPTRX", PayRunHead(), Order({"PERIOD", "CYCLE", "EMPCODE"})));
    // Medical codes per employee, under a plain index on employee and code.
    t.push_back(Table("MEDICAL", {TextCol("EMP_NO", 12), TextCol("MEDICAL_CODE", 8)},
                      Order({"EMP_NO", "MEDICAL_CODE"})));
    // General-ledger link of the pay codes, kept in step with ALLOWNCE.
    t.push_back(
        Table("GLCODE", {TextCol("GLCODE", 30), TextCol("DESC", 40)}, UniqueKey({"GLCODE"})));
    // GLCODE has width 30, the same as GLCODE.GLCODE and ALLOWNCE.GLCODE. Rows are indexed by
    // category, side and code, with LINE outside the index.
    t.push_back(Table(
        "GLHEADER",
        {TextCol("CATEGORY", 3), TextCol("DEBIT_CREDIT", 1), TextCol("GLCODE", 30), IntCol("LINE")},
        Order({"CATEGORY", "DEBIT_CREDIT", "GLCODE"})));
    // Lines are tied to a pay code through ALLOW_DED_CODE, eight characters like ALLW_DED_CODE in
    // the detail tables, and are indexed by that code only.
    t.push_back(Table("GLBODY",
                      {TextCol("DEBIT_CREDIT", 1), IntCol("LINE"), TextCol("ALLOW_DED_CODE", 8)},
                      Order({"ALLOW_DED_CODE"})));
    // One row: the last transaction number given to a pay code.
    t.push_back(Table("TRNNO", {IntCol("TRNNO")}));
    // Report column registry; NO is the TRNNO of the pay code a column shows.
    t.push_back(
        Table("RTABLE",
              {IntCol("NO"), TextCol("HEADING", 30), TextCol("CODE", 8), TextCol("DATABASE1", 8),
               TextCol("FIELD", 30), IntCol("WIDTH"), TextCol("TYPE1", 1), TextCol("HIDE_WAGE", 1)},
              Order({"NO"})));
    // One row per CODE under a unique key.
    t.push_back(
        Table("IMPEXPF_HDR", {TextCol("CODE", 8), TextCol("DESC", 40)}, UniqueKey({"CODE"})));
    // Lines numbered by LINE within a CODE. The index is plain, so a CODE and LINE pair is not
    // made unique.
    t.push_back(Table("IMPEXPF_DTL", {TextCol("CODE", 8), IntCol("LINE"), TextCol("FIELD", 30)},
                      Order({"CODE", "LINE"})));
    // IMPEXPF_TEMPNAME and IMPORTTABLES are single-column tables with neither key nor order.
    t.push_back(Table("IMPEXPF_TEMPNAME", {TextCol("NAME", 40)}));
    t.push_back(Table("IMPORTTABLES", {TextCol("TABLENAME", 30)}));
    // The date and the time of an action are kept apart, AUDIT_DATE as Date and AUDIT_TIME as
    // Time. ACTION holds up to 250 characters, and rows are indexed by USERID only.
    t.push_back(Table("USERAUDIT",
                      {TextCol("USERID", 8), DateCol("AUDIT_DATE"), TimeCol("AUDIT_TIME"),
                       TextCol("ACTION", 250)},
                      Order({"USERID"})));

    // IRAS parameters per year and the IR8A results, adjustments and Appendix 8A details

    // YEAR "9998" is a reference row read by the IR8A run.
    t.push_back(Table("IR8APARA",
                      {TextCol("YEAR", 4),
                       TextCol("COMM_PERIOD1", 6),
                       TextCol("COMM_PERIOD2", 6),
                       TextCol("COMM_PAYMENT", 1),
                       TextCol("PAID_1997_1998", 1),
                       TextCol("BONUS_PAID_1999", 1),
                       IntCol("BONUS_MTH"),
                       TextCol("1997_BONUS_PAYMENT", 1),
                       DateCol("1997_BONUS_DECLARED"),
                       TextCol("1998_BONUS_PAYMENT", 1),
                       DateCol("1998_BONUS_DECLARED"),
                       TextCol("INCOME_TAX", 1),
                       TextCol("AUTHORISED_PERSON", 40),
                       TextCol("DESIGNATION", 40),
                       TextCol("COMPANY_TYPE", 1),
                       TextCol("CURYEAR_BONUS_PAYMENT", 1),
                       TextCol("BONUS_FROM", 6),
                       TextCol("BONUS_TO", 6),
                       TextCol("BONUS_PERIOD", 6),
                       TextCol("PAYER_ID", 1),
                       AmountCol("ALLW"),
                       TextCol("NSP1", 8),
                       TextCol("NSP2", 8),
                       TextCol("DESC", 30),
                       TextCol("CONVERTPERIOD", 6),
                       TextCol("IS_CONVERTED", 1),
                       DateCol("DIRECTOR_APPROVAL"),
                       TextCol("INCLUDE1", 1),
                       TextCol("INCLUDE2", 1),
                       TextCol("METHOD", 1),
                       TextCol("GROUPID", 1),
                       TextCol("EMAIL_ADDR", 60),
                       LogicalCol("BOOLEAN1"),
                       LogicalCol("BOOLEAN2"),
                       DateCol("ERIS_DATE")},
                      UniqueKey({"YEAR"})));

    // A work table per user holding the user's last IR8A run. TYPE "C" is the year's record,
    // "L" the supplementary one; OVOLEMPEE and OVOLEMPER are never merged nor negated.
    t.push_back(Table("IR8AR",
                      {TextCol("USERID", 8),
                       TextCol("EMPCODE", 12),
                       TextCol("TYPE", 1),
                       TextCol("BATCH_IND", 1),
                       AmountCol("GROSSWAGE"),
                       AmountCol("BONUS"),
                       AmountCol("DIRECTORFEE"),
                       AmountCol("COMMISSIONAMT"),
                       AmountCol("PENSIONAMT"),
                       AmountCol("TRANSAMT"),
                       AmountCol("ENTERAMT"),
                       AmountCol("OTHERAMT"),
                       AmountCol("GRATUITYAMT"),
                       AmountCol("GRATUITY1"),
                       AmountCol("GRATUITY2"),
                       AmountCol("GRATUITY3"),
                       AmountCol("GRATUITY4"),
                       AmountCol("GRATUITY5"),
                       AmountCol("RETIREAMT"),
                       AmountCol("PAYMENT_IN_LIEU"),
                       AmountCol("LEAVEPAY"),
                       AmountCol("FOOD"),
                       AmountCol("PROFIT"),
                       AmountCol("PROFIT_BEFORE_2003"),
                       AmountCol("PROFIT_AFTER_2003"),
                       AmountCol("VALUEINKIND"),
                       AmountCol("NSPAMT"),
                       AmountCol("FUNDAMT"),
                       AmountCol("MOSQ"),
                       AmountCol("OTHER_FUND"),
                       AmountCol("CPFEE"),
                       AmountCol("VOLEMPEE"),
                       AmountCol("VOLEMPER"),
                       AmountCol("VARIANCE"),
                       AmountCol("TOTAL"),
                       TextCol("PAIDCPF", 1),
                       TextCol("ISSINDA", 1),
                       TextCol("ISCDAC", 1),
                       TextCol("ISMOSQ", 1),
                       TextCol("ISEUCF", 1),
                       TextCol("ISCOMC", 1),
                       TextCol("INCOME_TAX_AC_NO", 30),
                       AmountCol("OVOLEMPEE"),
                       AmountCol("OVOLEMPER")},
                      UniqueKey({"USERID", "EMPCODE", "TYPE"})));

    // Amounts the user wants reported instead of the computed ones (final values, not
    // differences); AUTOINC identifies a row.
    t.push_back(Table("IR8A_ADJ",
                      {TextCol("IRYEAR", 4),
                       TextCol("COMPANY_CODE", 8),
                       TextCol("EMPCODE", 12),
                       TextCol("TYPE", 1),
                       TextCol("BATCH_IND", 1),
                       AutoIncCol("AUTOINC"),
                       AmountCol("GROSSWAGE"),
                       AmountCol("BONUS"),
                       AmountCol("ENTERAMT"),
                       AmountCol("TRANSAMT"),
                       AmountCol("OTHERAMT"),
                       AmountCol("FUNDAMT"),
                       AmountCol("MOSQ"),
                       AmountCol("COMMISSIONAMT"),
                       AmountCol("VALUEINKIND"),
                       AmountCol("VARIANCE"),
                       AmountCol("PENSIONAMT"),
                       AmountCol("DIRECTORFEE"),
                       AmountCol("GRATUITY1"),
                       AmountCol("GRATUITY2"),
                       AmountCol("GRATUITY3"),
                       AmountCol("GRATUITY4"),
                       AmountCol("GRATUITY5"),
                       AmountCol("GRATUITYAMT"),
                       AmountCol("PROFIT"),
                       AmountCol("PROFIT_BEFORE_2003"),
                       AmountCol("PROFIT_AFTER_2003"),
                       AmountCol("CPFEE"),
                       AmountCol("TOTAL"),
                       AmountCol("FUND_PAID_EMPLOYER"),
                       AmountCol("ACCRUED_2")},
                      {}, {Order({"IRYEAR", "EMPCODE", "BATCH_IND"})}));

    // REC_ID "O" is the employee's main row of the year, "P" a second place of residence.
    // INCOME_TAX is the tax-borne choice ("F", "P", "H", "N"); OVERWRITE keeps keyed-in
    // residence and furniture values from being recomputed.
    t.push_back(Table("IRDX8A",
                      {TextCol("EMPCODE", 12),
                       TextCol("YEAR", 4),
                       TextCol("REC_ID", 1),
                       IntCol("REC_COUNT_ID"),
                       TextCol("ID_TYPE", 1),
                       TextCol("ID_NOS", 12),
                       TextCol("NAME1", 40),
                       TextCol("NAME2", 40),
                       AmountCol("RESIDENCE_VALUE"),
                       TextCol("ADDR1", 40),
                       TextCol("ADDR2", 40),
                       TextCol("ADDR3", 40),
                       TextCol("POSTAL", 8),
                       TextCol("FROM_DIRECTOR", 6),
                       TextCol("TO_DIRECTOR", 6),
                       AmountCol("DIRECTOR_FEE"),
                       DateCol("DIRECTOR_APPROVAL"),
                       TextCol("FUND_DESC", 30),
                       AmountCol("ACCRUED_1"),
                       AmountCol("ACCRUED_2"),
                       TextCol("IS_CAPPING", 1),
                       FloatCol("OVERSEA_CONT_EE"),
                       FloatCol("OVERSEA_CONT_ER"),
                       TextCol("OVERSEA_CONTRIBUTE", 1),
                       AmountCol("EXCESS_EMPLOYER"),
                       AmountCol("FUND_PAID_EMPLOYER"),
                       AmountCol("PROFIT"),
                       DateCol("OCCP_FROM"),
                       DateCol("OCCP_TO"),
                       AmountCol("OCCP_DAY"),
                       AmountCol("OTHER_CPFEE"),
                       AmountCol("OTHER_CPFER"),
                       TextCol("OTHER_CONTRIBUTE", 1),
                       AmountCol("AV/RENT_EMPLOYER"),
                       AmountCol("AV/RENT_EMPLOYEE"),
                       AmountCol("TOTAL_OF_FURNITURE"),
                       AmountCol("VALUE_OF_FURNITURE"),
                       AmountCol("VALUE_OF_FURNITURE1"),
                       AmountCol("NO_OF_DAY"),
                       FloatCol("8A6D3_DAY"),
                       AmountCol("VALUE_SWIMMING"),
                       AmountCol("UNIT_SWIMMING"),
                       FloatCol("DAY_SWIMMING"),
                       AmountCol("PUBLICUTILITIES"),
                       AmountCol("TEL"),
                       AmountCol("PAGER"),
                       AmountCol("SUITCASE"),
                       AmountCol("GOLFBAG"),
                       AmountCol("CAMERA"),
                       AmountCol("SERVANT"),
                       AmountCol("DRIVER"),
                       AmountCol("UPKEEP"),
                       AmountCol("OTHER_BENEFIT"),
                       AmountCol("TOTAL_ACCUM"),
                       IntCol("PERSONSELF"),
                       IntCol("DAYSELF"),
                       AmountCol("VALUESELF"),
                       IntCol("PERSON8TO20YEAROLD"),
                       IntCol("DAY8TO20YEAROLD"),
                       AmountCol("VALUE8TO20YEAROLD"),
                       IntCol("PERSON3TO7YEAROLD"),
                       IntCol("DAY3TO7YEAROLD"),
                       AmountCol("VALUE3TO7YEAROLD"),
                       IntCol("PERSONL3YEAROLD"),
                       IntCol("DAYL3YEAROLD"),
                       AmountCol("VALUEL3YEAROLD"),
                       AmountCol("2%BASE_SALARY"),
                       AmountCol("COST_OF_HOME"),
                       AmountCol("HOME_PASSAGE_SELF"),
                       AmountCol("HOME_PASSAGE_WIFE"),
                       AmountCol("HOME_PASSAGE_CHILD"),
                       TextCol("QHQ_STATUS", 1),
                       AmountCol("INTEREST_PAYMENT"),
                       AmountCol("LIFE_INSURANCE"),
                       AmountCol("FREE_HOLIDAY"),
                       AmountCol("EDUCATIOANL_EXPENSE"),
                       AmountCol("NON_MONETORY_AWARD"),
                       AmountCol("CLUD_FEE"),
                       AmountCol("ASSET_GAIN"),
                       AmountCol("VEHICLE_COST"),
                       AmountCol("CAR_BENEFIT"),
                       AmountCol("TOTAL_BENEFIT"),
                       TextCol("REMARK", 200),
                       TextCol("RECORD_INDICATOR", 1),
                       TextCol("FILLER_2", 120),
                       TextCol("S45", 1),
                       TextCol("GRATUITY_REMARK", 200),
                       TextCol("DETAIL_SHARE", 200),
                       TextCol("RETIRE_NAME", 200),
                       DateCol("OVERSEA_FROM"),
                       DateCol("OVERSEA_TO"),
                       AmountCol("SUPP_EE"),
                       AmountCol("SUPP_ER"),
                       AmountCol("VARIANCE_ER"),
                       AmountCol("VOL_EE"),
                       AmountCol("VOL_ER"),
                       AmountCol("RATEG20"),
                       AmountCol("RATE8TO20"),
                       AmountCol("RATE3TO7"),
                       AmountCol("RATE3"),
                       AmountCol("SUBG20"),
                       AmountCol("SUB8TO20"),
                       AmountCol("SUB3TO7"),
                       AmountCol("SUBL3"),
                       AmountCol("AVRENT_EMPLOYEE1"),
                       AmountCol("ASSET_GAIN1"),
                       AmountCol("CAR_BENEFIT1"),
                       AmountCol("CLUD_FEE1"),
                       AmountCol("EDUCATIOANL_EXPENSE1"),
                       AmountCol("FREE_HOLIDAY1"),
                       AmountCol("INTEREST_PAYMENT1"),
                       AmountCol("LIFE_INSURANCE1"),
                       AmountCol("NON_MONETORY_AWARD1"),
                       AmountCol("OTHER_BENEFIT1"),
                       AmountCol("VEHICLE_COST1"),
                       AmountCol("HOTEL_AMT"),
                       AmountCol("HOTEL_ACCOMMODATION"),
                       AmountCol("FURNITURE_RENT"),
                       AmountCol("FURNITURE_VALUE"),
                       AmountCol("EXEMPT_INCOME"),
                       TextCol("INCOME_TAX", 1),
                       AmountCol("INC_BORNE_EE"),
                       AmountCol("INC_BORNE_ER"),
                       IntCol("NO_OF_EMP_SHARE"),
                       TextCol("FURNITURE_INDICATOR", 1),
                       TextCol("EXEMPT_IND", 1),
                       TextCol("PR_CONT_STATUS", 1),
                       TextCol("RETRENCH_APPROVED", 1),
                       DateCol("RENOUNCEMENT_SPR"),
                       DateCol("RETRENCH_APPR_DATE"),
                       TextCol("BENEFIT_REMARK", 200),
                       TextCol("TAX_REMARK", 200),
                       TextCol("CESSATION_PROVISIONS", 200),
                       TextCol("LUMPSUM_DESC1", 200),
                       TextCol("LUMPSUM_DESC2", 200),
                       LogicalCol("OVERWRITE")},
                      UniqueKey({"EMPCODE", "YEAR", "REC_ID"})));

    // The legend of the last IR8A run, one line per row in SEQID order.
    t.push_back(Table("IRASDIAGNOSTIC", {AutoIncCol("SEQID"), MemoCol("CONTENT")}));

    // The store-assigned ID is not part of the unique key, which allows one row per employee,
    // year, REC_ID and CODE. REC_ID has the one-character width of IRDX8A.REC_ID.
    t.push_back(Table("IR8AREC",
                      {TextCol("EMPCODE", 12), TextCol("YEAR", 4), TextCol("REC_ID", 1),
                       TextCol("CODE", 8), AutoIncCol("ID"), TextCol("DESC", 30), AmountCol("UNIT"),
                       AmountCol("DAY"), AmountCol("TOTAL")},
                      UniqueKey({"EMPCODE", "YEAR", "REC_ID", "CODE"})));

    // Benefit item reference of the payroll product, one row per item code.
    t.push_back(Table("IR8ATBL",
                      {TextCol("CODE", 8), TextCol("DESC", 30), IntCol("ID"), AmountCol("RATE")}));

    // monthly CPF figures and refunds for the IR8S form
    t.push_back(Table("IR8S",
                      {TextCol("EMPCODE", 12), TextCol("PERIOD", 6), AmountCol("CPFOWWAGE"),
                       AmountCol("CPFAWWAGE"), AmountCol("EMPLOYEECPF"), AmountCol("EMPLOYERCPF"),
                       AmountCol("OWCPFEMPEE"), AmountCol("OWCPFEMPER"), AmountCol("AWCPFEMPEE"),
                       AmountCol("AWCPFEMPER"), AmountCol("APPROW"), AmountCol("APPRAW")},
                      UniqueKey({"EMPCODE", "PERIOD"})));

    // The key ends in the store-assigned RECNO, so an employee can have several rows for one
    // YEAR1.
    t.push_back(Table("IRREFUND",
                      {TextCol("EMPCODE", 12), TextCol("YEAR1", 4), AutoIncCol("RECNO"),
                       AmountCol("ADD_WAGES"), AmountCol("ER_REFUND"), AmountCol("ER_INT"),
                       AmountCol("EE_REFUND"), AmountCol("EE_INT"), DateCol("ADD_FROM_DATE"),
                       DateCol("ADD_TO_DATE"), DateCol("ADD_PAY_DATE"), DateCol("REFUND_EE_DATE"),
                       DateCol("REFUND_ER_DATE")},
                      UniqueKey({"EMPCODE", "YEAR1", "RECNO"})));

    // Appendix 8B share option exercises by employee, year and group

    // TYPE "A_ESOP", "B_EESOP", "C_CSOP", "D_ERIS", and "REM" for a group's remark row; prices
    // keep five decimals.
    t.push_back(Table("APPD8B",
                      {TextCol("EMP_NO", 12),     TextCol("YEAR", 4),       IntCol("GRPID"),
                       TextCol("TYPE", 8),        AutoIncCol("INC_NO"),     TextCol("RCB_NO", 15),
                       TextCol("COMPY_NAME", 40), DateCol("DATE_SOG"),      DateCol("DATE_ESO"),
                       FloatCol("PRICE_SO"),      FloatCol("MKT_VAL_SOG"),  FloatCol("MKT_VAL_ESO"),
                       FloatCol("NUM_SHARE_ACQ"), AmountCol("EESOP"),       AmountCol("CSOP"),
                       AmountCol("GROSS_NQTE"),   AmountCol("GROSS_SOG"),   TextCol("REMARK1", 100),
                       TextCol("REMARK2", 100),   TextCol("SHARE_TYPE", 4), FloatCol("ERIS")},
                      UniqueKey({"EMP_NO", "YEAR", "GRPID", "TYPE", "INC_NO"})));

    // linked employees, further employee details, validation messages and submission addresses

    // The record of EMP_NO1 is merged into that of EMP_NO2.
    t.push_back(Table("EMPMERGE",
                      {TextCol("EMP_NO1", 12), TextCol("EMP_NO2", 12), DateCol("HIRED_DATE"),
                       TextCol("NAME1", 30), TextCol("NAME2", 30)},
                      {}, {Order({"EMP_NO1"}), Order({"EMP_NO2"})}));

    // IR21 "T" leaves the employee out of the IR8A run.
    t.push_back(
        Table("EMPMISC", {TextCol("EMP_NO", 12), TextCol("IR21", 1)}, {}, {Order({"EMP_NO"})}));

    // Rows are private per user and listed in the order they were appended.
    t.push_back(Table("ERRORLOG", {TextCol("USERID", 8), MemoCol("MSG")}));

    // One row per CPF recalculation: who started it, when, over which selection, and when it
    // finished (empty while it runs, and for good when it was stopped or killed). The IR8A
    // results are not filed while the last one of the year is unfinished. Made when first used
    // (MadeWhenFirstUsed).
    t.push_back(Table("CPFRECALC",
                      {AutoIncCol("RECALC_ID"), TextCol("YEAR", 4), TextCol("USERID", 20),
                       TextCol("STARTED", 19), TextCol("FINISHED", 19), TextCol("SELECTION", 60),
                       IntCol("EMPLOYEES")},
                      {}, {Order({"YEAR", "RECALC_ID"})}));

    // There is no key, only an order on EMP_NO. The address widths equal EMPLOYEE's ADDR1 to ADDR3
    // (40) and POSTAL_CODE (8).
    t.push_back(Table("IRAS_ADDR",
                      {TextCol("EMP_NO", 12), TextCol("ADDR1", 40), TextCol("ADDR2", 40),
                       TextCol("ADDR3", 40), TextCol("POSTAL_CODE", 8)},
                      {}, {Order({"EMP_NO"})}));

    // nationality codes: the ready-made payroll-to-IRAS mapping and the IRAS list
    t.push_back(Table("IR8ACODE", {TextCol("NATIONAL_CODE", 8), TextCol("CODE", 8)}, {},
                      {Order({"NATIONAL_CODE"})}));
    // IRAS_NAT_CODE has three characters, while CODE.N1CLAIM and IR8ACODE.CODE have eight. Rows
    // are indexed by COUNTRY.
    t.push_back(
        Table("IRAS_NAT_2007",
              {TextCol("COUNTRY", 50), TextCol("IRAS_NAT_CODE", 3), TextCol("NATIONALITY", 50)}, {},
              {Order({"COUNTRY"})}));

    // documents stored for mailing and the mail profile

    // TYPE: "1" IR8A, "2" IR8S, "3" Appendix 8A, "4" pay history, "5" Appendix 8B; REPORT is the
    // whole PDF file.
    t.push_back(Table("E_IRAS",
                      {TextCol("EMPNO", 15), TextCol("YEAR", 4), BlobCol("REPORT"),
                       TextCol("TYPE", 2), TextCol("USERID", 8)},
                      {}, {Order({"EMPNO", "YEAR", "TYPE"}), Order({"EMPNO", "YEAR"})}));

    // At most one row. PROTOCAL: "0" MS Exchange, "1" Lotus Notes, "2" SMTP; LOGIN_REQUIRED holds
    // "TRUE" or "FALSE". PWD holds the SMTP password encrypted (mail/profile_secret.h), hence
    // wider than the payroll's 50; PLAIN_LOGIN "T" lets the SMTP login go unencrypted (a table
    // of an earlier version gets it when the profile is saved).
    t.push_back(Table("EMAILPROFILE", {TextCol("USERID", 8),
                                       TextCol("NAME", 50),
                                       TextCol("EMAIL", 50),
                                       TextCol("IP", 50),
                                       TextCol("DATAPATH", 250),
                                       TextCol("DESC1", 40),
                                       TextCol("DESC2", 40),
                                       TextCol("DESC3", 40),
                                       TextCol("PROTOCAL", 6),
                                       TextCol("PWD", 250),
                                       TextCol("LOGIN_REQUIRED", 25),
                                       TextCol("LOTUS_SERVER_NAME", 50),
                                       TextCol("LOTUS_USER_NAME", 50),
                                       TextCol("LOTUS_PASSWORD", 50),
                                       TextCol("LOTUS_FILE_NAME", 250),
                                       MemoCol("MEMO"),
                                       MemoCol("MEMO2"),
                                       MemoCol("MEMO3"),
                                       TextCol("FILETYPE", 10),
                                       TextCol("PASSREAD", 10),
                                       TextCol("CLIENT_EMAIL", 50),
                                       TextCol("TEMPFOLDER", 250),
                                       TextCol("PLAIN_LOGIN", 1)}));

    // Returned by value; CompanyTables keeps the result in a function-local static.
    return t;
}

}  // namespace

// A linear search in declaration order that compares names without regard to case. For example,
// Column("cpf_wage") on P_HTRX returns the CPF_WAGE definition. The pointer refers into Columns,
// so it stays valid as long as the TableDef does, which for the static tables here is the whole
// run. If two names differ only in case, the first one declared is returned.
const ColumnDef* TableDef::Column(const QString& name) const {
    for (const auto& c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Built on the first call under the language's thread-safe start of function-local statics. Every
// later call returns the same vector, so pointers into it, such as those FindTable keeps, never
// move.
const std::vector<TableDef>& CompanyTables() {
    static const std::vector<TableDef> tables = BuildCompanyTables();
    return tables;
}

// The company list table is kept out of CompanyTables. CompanyList is set to true only here, which
// tells this data-root table apart from the company tables.
const TableDef& CompanyListTable() {
    static const TableDef table = [] {
        TableDef t = Table("mcompany",
                           {TextCol("COMPANY_CODE", 8), TextCol("COMPANY_NAME", 40),
                            IntCol("TOTAL_STAFF"), IntCol("PAYROLL_ACCESS_NO"), TextCol("MERGE", 1),
                            DateCol("BACKUPDATE"), DateCol("BACKUPDATE2")},
                           UniqueKey({"COMPANY_CODE"}));
        t.CompanyList = true;
        return t;
    }();
    return table;
}

const TableDef* FindTable(const QString& name) {
    // Built once, on first use. It calls CompanyTables and CompanyListTable, whose statics are
    // constructed first, so the stored pointers refer to objects that live until the program ends.
    static const QHash<QString, const TableDef*> byName = [] {
        QHash<QString, const TableDef*> map;
        // Keys are upper-cased names. QHash::insert replaces an existing entry, so if two names
        // collided, the table inserted later would be the one found.
        for (const auto& t : CompanyTables()) map.insert(t.Name.toUpper(), &t);
        map.insert(CompanyListTable().Name.toUpper(), &CompanyListTable());
        return map;
    }();
    // Upper-casing the argument matches the stored keys, so FindTable("ytdempl") finds YTDEMPL and
    // FindTable("MCOMPANY") finds mcompany. An unknown name yields the nullptr default.
    return byName.value(name.toUpper(), nullptr);
}

}  // namespace ye
