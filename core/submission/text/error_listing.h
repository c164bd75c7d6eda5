#pragma once
// The "IRASLINE ERROR LISTING" of a submission run: one line per validation message under a
// page header with the print date.

#include <QDate>
#include <QPageSize>
#include <QStringList>

namespace ye::submission {

// "Date :" followed by the print date as dd/MM/yyyy.
QString ErrorListingDateText(const QDate& printDate);

// The listing as text: the title, the date line, an empty line, then one message a line.
QStringList ErrorListingLines(const QStringList& messages, const QDate& printDate);

// Writes the listing as a PDF file: landscape, margins of 6.35 mm, the title (underlined) and
// the date on every page, then the messages in a fixed-pitch font, as many pages as they
// need; a message wider than the page continues on the next line. Needs a QGuiApplication (fonts).
// False with *error when the file cannot be written.
bool WriteErrorListingPdf(const QString& path, const QStringList& messages, const QDate& printDate,
                          QString* error, const QPageSize& paper = QPageSize(QPageSize::A4));

}  // namespace ye::submission
