#pragma once
// The plainest report: lines of text under headings that repeat on every page, with the page
// number at the foot. Listings (validation errors, logs) print through it.

#include "reports/page_model.h"

#include <QStringList>

namespace ye::reports {

struct TextListReport {
    QString Title;         // the preview caption; also printed as the first heading line
    QStringList Headings;  // printed under the title at the top of every page
    QStringList Lines;     // one printed line each; a line too long for the page is cut
    PageSetup Setup;
    ReportFont Font{FontFamily::Mono, 9};
    double LineHeightMm = 4.5;
    bool PageNumbers = true;  // "Page N" at the foot of every page
};

Document BuildTextListDocument(const TextListReport& report);

}  // namespace ye::reports
