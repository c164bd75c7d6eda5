#pragma once
// The printed year-end check: title, company, user, selection and print date at the top of
// every page, then the totals and the findings grouped by kind.

#include "app/session.h"
#include "check/year_end_check.h"
#include "reports/page_model.h"

namespace ye::check {

reports::Document BuildYearEndCheckReport(const YearEndCheckResult& result,
                                          const SessionContext& session);

}  // namespace ye::check
