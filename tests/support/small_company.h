#pragma once
// A small company for login, visibility and selection tests.
//
// Employees (all pay group MTHLY; department from their progression):
//   E001 HR  born 15/03/1980, hired 01/05/2010                      visible
//   E002 IT  born 01/12/1980, hired 01/01/2014, HIDE_WAGE "T"       visible
//   E003 HR  born 30/06/1960, hired 01/01/2000, left 20/12/2014      visible (TERM)
//   E004 IT  left 31/05/2012, last paid 31/05/2012                   outside the year
//   E005 HR  hired 01/02/2015                                        outside the year
//   E006 HR  hired 01/07/2013, HIDE_WAGE empty                       visible
// Users: MASTER (PAYPARA1 2014 "master-pass"); ANN ("ann-pass" in clear, restricted to HR,
// hidewage "Q" excluding E006); BOB (hashed "bob-pass", printer 5); CAT ("cat-pass", both
// menus denied).
// Saved selections: ITONLY (DEPARTMENT = IT), OLDIES (AGE > 50), INJECT (a quote in VALUE).

#include "data/connection.h"

namespace ye::test {

void FillSmallCompany(Connection& c);

}  // namespace ye::test
