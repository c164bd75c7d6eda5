/*
 * Fills an open connection, whose tables must already exist, with a fixed 2014 company. It writes
 * the payroll and IR8A parameter rows, six employees each with an opening progression row, two
 * more progression rows for E001, three users with their menu rights and personal selections, four
 * saved selection headers (three with criteria), and the monthly pay group's year and December
 * period. Every row goes through InsertRow by column name.
 */
#include "tests/support/small_company.h"

#include "app/passwords.h"
#include "data/row_writer.h"

#include <QDate>

namespace ye::test {

void FillSmallCompany(Connection& c) {
    // MASTER holds the master password as plain text; YEAR is given as text here but as an integer
    // in the pay group rows, and each is converted by its column's type.
    InsertRow(c, "PAYPARA1",
              {{"YEAR", "2014"}, {"COMPANY", "Small Co Pte Ltd"}, {"MASTER", "master-pass"}});
    InsertRow(c, "IR8APARA",
              {{"YEAR", "2014"},
               {"AUTHORISED_PERSON", "Tan Ah Kow"},
               {"DESIGNATION", "Director"},
               {"EMAIL_ADDR", "hr@small.com.sg"}});
    // A default QDate ({}) stands for no termination or last payment date; hideWage nullptr leaves
    // HIDE_WAGE out of the row, while "" writes an empty value.
    struct Emp {
        const char* no;
        const char* name;
        const char* dept;
        QDate dob, hired, term, lastPay;
        const char* hideWage;
        const char* nric;
    };
    // E003, born in 1960, is the only employee above fifty in 2014 (54 at the year's end), and the
    // others were born from 1970 on.
    const Emp emps[] = {
        {"E001", "Tan Ah Kow", "HR", {1980, 3, 15}, {2010, 5, 1}, {}, {}, nullptr, "S8012345A"},
        {"E002", "Lim Mei Ling", "IT", {1980, 12, 1}, {2014, 1, 1}, {}, {}, "T", "S8098765B"},
        {"E003",
         "Kumar s/o Rajan",
         "HR",
         {1960, 6, 30},
         {2000, 1, 1},
         {2014, 12, 20},
         {2014, 12, 20},
         nullptr,
         "S6012345C"},
        {"E004",
         "Old Leaver",
         "IT",
         {1970, 1, 1},
         {2001, 1, 1},
         {2012, 5, 31},
         {2012, 5, 31},
         nullptr,
         "S7012345D"},
        {"E005", "Next Year", "HR", {1990, 1, 1}, {2015, 2, 1}, {}, {}, nullptr, "S9012345E"},
        {"E006", "Siti Nur", "HR", {1985, 7, 7}, {2013, 7, 1}, {}, {}, "", "S8512345F"},
    };
    for (const Emp& e : emps) {
        // term and lastPay go into every row, so employees still in service get invalid dates in
        // those columns rather than no column at all.
        QVariantMap row{{"EMP_NO", e.no},
                        {"EMP_NAME", e.name},
                        {"DEPARTMENT_CODE", e.dept},
                        {"DOB", e.dob},
                        {"HIRED_DATE", e.hired},
                        {"TERMINATION_DATE", e.term},
                        {"LAST_PAYMENT_DATE", e.lastPay},
                        {"PAY_GROUP", "MTHLY"},
                        {"NEW_IC", e.nric},
                        {"OCCUPATION_CODE", "CLERK"}};
        if (e.hideWage) row.insert("HIDE_WAGE", e.hideWage);
        InsertRow(c, "EMPLOYEE", row);
        // Each employee starts with a progression at the hire date, in the same department, with
        // salary 3000, so each has a department from its progression as well as from
        // DEPARTMENT_CODE.
        InsertRow(c, "EMP_PROS",
                  {{"EMP_CODE", e.no},
                   {"PAY_EFFECTIVE_DATE", e.hired},
                   {"DEPARTMENT", e.dept},
                   {"NEW_SALARY", 3000}});
    }
    // E001: a raise in the year, and one after it that the year does not see.
    InsertRow(c, "EMP_PROS",
              {{"EMP_CODE", "E001"},
               {"PAY_EFFECTIVE_DATE", QDate(2014, 7, 1)},
               {"PROGRESSION_DATE", QDate(2014, 6, 15)},
               {"DEPARTMENT", "HR"},
               {"OCCUPATION", "MGR"},
               {"OLD_SALARY", 3000},
               {"INCREMENT_AMT", 1000},
               {"NEW_SALARY", 4000}});
    // It is dated one day after the year's end and carries values unlike the 2014 ones (IT, 9999),
    // so a result holding them has read beyond the year.
    InsertRow(c, "EMP_PROS",
              {{"EMP_CODE", "E001"},
               {"PAY_EFFECTIVE_DATE", QDate(2015, 1, 1)},
               {"DEPARTMENT", "IT"},
               {"NEW_SALARY", 9999}});

    // ANN and CAT keep their passwords as plain text while BOB's goes through HashPassword, so
    // both stored forms occur; the permission flags are single-letter texts.
    InsertRow(c, "PASS",
              {{"ID", "ANN"},
               {"PASSWORD", "ann-pass"},
               {"hidewage", "Q"},
               {"viewdata", "T"},
               {"audit", "F"},
               {"query", "T"}});
    InsertRow(c, "PASS",
              {{"ID", "BOB"},
               {"PASSWORD", HashPassword("bob-pass")},
               {"hidewage", "T"},
               {"viewdata", "F"},
               {"audit", "T"},
               {"query", "F"},
               {"printer", 5}});
    // CAT sets only query, so the other permission columns are left out of its row.
    InsertRow(c, "PASS", {{"ID", "CAT"}, {"PASSWORD", "cat-pass"}, {"query", "F"}});
    // PASSTBL allows or denies one menu per row: ANN and BOB are each allowed one menu, and CAT is
    // denied both.
    InsertRow(c, "PASSTBL", {{"ID", "ANN"}, {"MENU", "PayHistory1"}, {"ACCESS", true}});
    InsertRow(c, "PASSTBL", {{"ID", "BOB"}, {"MENU", "Processitem"}, {"ACCESS", true}});
    InsertRow(c, "PASSTBL", {{"ID", "CAT"}, {"MENU", "PayHistory1"}, {"ACCESS", false}});
    InsertRow(c, "PASSTBL", {{"ID", "CAT"}, {"MENU", "Processitem"}, {"ACCESS", false}});
    // PQUERY and CQUERY rows are keyed by the user's code and ID 1; ANN's PQUERY keeps her to
    // department HR, and her CQUERY names the single employee E006.
    InsertRow(c, "PQUERY",
              {{"CODE", "ANN"},
               {"ID", 1},
               {"FIELD", "DEPARTMENT"},
               {"OP", "="},
               {"VALUE", "HR"},
               {"TYPE", "A"}});
    InsertRow(c, "CQUERY",
              {{"CODE", "ANN"},
               {"ID", 1},
               {"FIELD", "EMP_NO"},
               {"OP", "="},
               {"VALUE", "E006"},
               {"TYPE", "A"}});

    // Each saved selection is a QUERYHD header plus QUERY criteria rows sharing its CODE; TYPE is
    // "A" on the text fields and "F" on AGE.
    InsertRow(c, "QUERYHD", {{"CODE", "ITONLY"}, {"DESCRIPTION", "IT department"}});
    InsertRow(
        c, "QUERY",
        {{"CODE", "ITONLY"}, {"FIELD", "DEPARTMENT"}, {"OP", "="}, {"VALUE", "IT"}, {"TYPE", "A"}});
    InsertRow(c, "QUERYHD", {{"CODE", "OLDIES"}, {"DESCRIPTION", "Above fifty"}});
    InsertRow(c, "QUERY",
              {{"CODE", "OLDIES"}, {"FIELD", "AGE"}, {"OP", ">"}, {"VALUE", "50"}, {"TYPE", "F"}});
    InsertRow(c, "QUERYHD", {{"CODE", "INJECT"}, {"DESCRIPTION", "A quote in the value"}});
    // The value holds quote characters, so tests can see whether it is compared as one literal
    // text; taken literally, it matches no department.
    InsertRow(c, "QUERY",
              {{"CODE", "INJECT"},
               {"FIELD", "DEPARTMENT_CODE"},
               {"OP", "="},
               {"VALUE", "HR' OR '1'='1"},
               {"TYPE", "A"}});
    // TERM has a header and no QUERY rows.
    InsertRow(c, "QUERYHD", {{"CODE", "TERM"}, {"DESCRIPTION", "Leavers of the last period"}});

    // The pay group's year covers the calendar year, while period 201412 runs from 26/11 to 25/12,
    // so E003's leaving date, 20/12/2014, falls inside that period.
    InsertRow(c, "PGRP_HDR",
              {{"PAY_GROUP", "MTHLY"},
               {"YEAR", 2014},
               {"START_DATE", QDate(2014, 1, 1)},
               {"END_DATE", QDate(2014, 12, 31)}});
    InsertRow(c, "PGRP_TRX",
              {{"PAY_GROUP", "MTHLY"},
               {"YEAR", 2014},
               {"PERIOD", "201412"},
               {"START_DATE", QDate(2014, 11, 26)},
               {"END_DATE", QDate(2014, 12, 25)}});
}

}  // namespace ye::test
