#pragma once
// The accident application's form of the shapefile export: the accident
// data always go to one set of shapefiles per level, so the controller is
// switched to the export by levels before its options are shown, whatever
// the stored options say, and the choice is shown checked and read-only.
//
// Registered by class name "TfrmExportToShpNeh", which the accident
// application interface opens for the active file. Main thread only.
#include "kernel/exchange/shp/ExportToShpDlg.h"

class TfrmExportToShpNeh : public TfrmExportToShp
{
    Q_OBJECT

public:
    explicit TfrmExportToShpNeh(QWidget* Owner = nullptr);

    static void Register();
    static void Unregister();

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
};
