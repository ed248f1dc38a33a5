#pragma once
// The steps of the journeys that print a list through a report template of
// its browser's report menu and read the PDF back.
#include "journeys/Journey.h"

#include <QString>

class QWidget;

namespace journey {

// A report printed: its template, the PDF file, the pages and records the
// preview laid out.
struct TPrinted
{
    QString Template;
    QString File;
    int Pages = 0;
    int Records = -1;
};

// "Export ..." of the preview Viewer's tool bar into the PDF file File, as a
// person saves it; ends when the file is written.
TScript ExportPreview(TJourney& J, QWidget* Viewer, QString File);

// The report Template of the browser's report menu, previewed and exported
// into File as a person does it; ends when the preview has closed.
TScript PrintTemplate(TJourney& J, QWidget* Browser, TPrinted& Printed);

// The text of a PDF as pdftotext reads it in the order the page draws it,
// line breaks as blanks and ligatures as their letters.
QString PdfWords(const QString& File);

} // namespace journey
