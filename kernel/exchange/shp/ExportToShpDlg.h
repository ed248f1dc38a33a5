#pragma once
// The shapefile export wizard: the export dialog's source page, then the
// destination page turned into a prefix page. The file name edit shows the
// destination as a mask ("base*.shp"), since the export writes several
// files from it; the page adds the export by levels, the coordinate form,
// whether crossing areas go too, the code page (kept in the configuration,
// shown but not chosen here) and a memo of sample file names.
//
// Registered by class name for the graphic-file layer, which opens it for
// its active file. Main thread only.
#include "kernel/exchange/ExportDlg.h"
#include "kernel/exchange/shp/ExportShpController.h"

class QLabel;
class TcrComboBox;
class TcrMemo;

class TfrmExportToShp : public TfrmExport
{
    Q_OBJECT

public:
    static const QString Caption;        // "Export do souboru formátu shapefile"
    static const QString MsgNoShapes;    // "Zvolené objekty nelze exportovat do souboru shapefile!"
    static const QString SampleTitle;    // "Ukázka cílových souborů"

    explicit TfrmExportToShp(QWidget* Owner = nullptr);
    ~TfrmExportToShp() override;

    // Registers the dialog under "TfrmExportToShp" for the graphic-file
    // layer; Unregister takes it away again.
    static void Register();
    static void Unregister();

    // The destination as the edit shows it: the name without its extension,
    // "*" and ".shp".
    static QString DestMask(const QString& FileName);
    // The lines of the sample memo for the destination (the title first).
    static QStringList SampleLines(const QString& FileName, bool ByLevels);

    IExportShpControllerPtr ShpController() const;

    QLabel* sttCoordType = nullptr;
    TcrCheckBox* chbExportByLevels = nullptr;
    TcrComboBox* cbxCoordType = nullptr;
    TcrCheckBox* chbIgnoreCrossingArea = nullptr;
    QLabel* sttCodePage = nullptr;
    TcrComboBox* cbxCodePage = nullptr;
    TcrMemo* mmoSample = nullptr;

protected:
    IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                          const QString& aPassword) override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    void showEvent(QShowEvent* e) override;

private:
    // The mask in the edit, the samples, and whether there is anything to empty.
    void UpdateDestination();
    // Whether the objects to export hold a kind that has a shape.
    bool HasShapes() const;

    bool FUpdating = false;
};
