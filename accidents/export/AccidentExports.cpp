/*
 * Calls the static Register of four dialog classes; it has to run before they are opened by name.
 */
#include "accidents/export/AccidentExports.h"

#include "accidents/export/ExportMSDlg.h"
#include "accidents/export/ExportSlopeDlg.h"
#include "accidents/export/ExportToShpNehDlg.h"
#include "accidents/export/TextOutDlg.h"

void RegisterAccidentExports()
{
    TfrmExportSlope::Register();
    TfrmExportMS::Register();
    TfrmTextOut::Register();
    TfrmExportToShpNeh::Register();
}
