#pragma once
// The accident application's form of the shapefile export: the accident
// data go by levels (one set of shapefiles per level) unless the user
// chooses otherwise on the page, whatever the stored options said. The
// other choice writes one shapefile per geometry kind holding the objects
// of every level, each column named with the one-character prefix of its
// source table.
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

private:
    // Whether the page was shown once: going back and forth keeps the
    // user's choice.
    bool FByLevelsProposed = false;
};
