/*
 * Registers a variant of the shapefile export dialog that switches the controller to export by
 * levels once, before the options page is first loaded.
 */
#include "accidents/export/ExportToShpNehDlg.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"

namespace {

const QString ClassName = QStringLiteral("TfrmExportToShpNeh");

} // namespace

TfrmExportToShpNeh::TfrmExportToShpNeh(QWidget* Owner) : TfrmExportToShp(Owner)
{
    setObjectName(ClassName);
}

// It stands in for the active file's shapefile export: the same right.
void TfrmExportToShpNeh::Register()
{
    RegisterExportDialog<TfrmExportToShpNeh>(ClassName, QStringLiteral("Tools\\Grf\\ActiveFile\\Export\\Shp"));
}

void TfrmExportToShpNeh::Unregister() { RegisterExchangeDialog(ClassName, nullptr); }

bool TfrmExportToShpNeh::LoadOptions(int PageIndex, bool& SkipPage)
{
    // The flag is set only when a controller was there to take the proposal; with none, the next
    // load of the page tries again. The base call comes last so that it already finds the changed
    // setting.
    if (!FByLevelsProposed && PageIndex == pgcProcessingOptions->IndexOfPage(crPage2))
        if (const IExportShpControllerPtr c = ShpController()) {
            c->SetExportByLevels(true);
            FByLevelsProposed = true;
        }
    return TfrmExportToShp::LoadOptions(PageIndex, SkipPage);
}
