#pragma once
// The exports of a laid-out database report: PDF pages drawn as they are
// shown; CSV (";"), HTML, RTF and TXT as text renderings of the branches
// printed, page after page, one row a branch; DOCX and XLSX as minimal
// OOXML packages of the same rows. Main thread only (PDF draws).
#include "kernel/base/FastReportIntf.h"

#include <QByteArray>
#include <QString>

class TdbReport;

// The export's bytes; raises Exception when it cannot be made.
QByteArray ExportDbReport(const TdbReport& Report, TfrExportType Type);
// ".pdf", ".csv", ...
QString DbReportExportExtension(TfrExportType Type);
// The save dialog's filter entry of the type ("Dokument PDF (*.pdf)").
QString DbReportExportFilter(TfrExportType Type);
