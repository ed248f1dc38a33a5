#pragma once
// TRasFilesDlg, "Tabulka připojených souborů rastrových snímků": the raster
// tables attached to the raster layer, one row each with its use flag (the
// check box), password mark, connection state, resolution, size and extent.
// From it the user attaches tables by hand, rebuilds the list from the
// raster tables present in the raster database, detaches tables, switches
// their use, gives the password of a protected table, edits one table's
// display settings and prints the list. It works on the layer's
// configuration through ILayerRASCfg only. Main thread only.
#include "kernel/base/Records.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/layers/raster/LayerRasCfg.h"

#include <functional>

class QAction;
class QMenu;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// The size column: under 1 000 000 bytes in kB, under 10^9 in MB, else in
// GB, with one decimal that a whole value leaves out.
QString RasFileSizeText(int64_t Size);

class TRasFilesDlg : public TxForm
{
public:
    explicit TRasFilesDlg(const ILayerRASCfgPtr& Cfg, QWidget* Owner = nullptr);
    ~TRasFilesDlg() override;

    static const QString NoRightWarning;
    // "Tools\Ras\Table"
    static const QString RightName;

    // Without the right a warning; else the dialog over the raster layer's
    // configuration.
    static void Execute();

    // The modal answers, replaced in tests; empty: the real dialogs. The
    // chooser of a table answers its name and password; the settings
    // dialog edits the pages of Frames in Cfg.
    static std::function<bool(QString& Table, QString& Password)> ChooseTable;
    static std::function<bool(const TRegisterFrames& Frames, const IMapCfgStoragePtr& Cfg)> EditSettings;
    // Where the report goes; empty: shown.
    static std::function<void(const QStringList& Body)> ReportShown;

    enum TColumn { colFile, colPassword, colState, colResolution, colSize, colExtent };

    struct TRasInfoRec
    {
        QString TableName;
        bool New = false;
        TIdaError Error;
        double PixelSize = 0;
        int64_t Size = -1;
        TMapRectF Extent{};
    };

    void FillTree();
    void UpdateState();
    TRasInfoRec* Rec(QTreeWidgetItem* Item) const;
    QTreeWidgetItem* FindNode(const QString& TableName) const;
    QStringList SelectedNames() const;

    void A_RefreshExecute();
    void A_InsertExecute();
    void A_RemoveExecute();
    void A_ReportExecute();
    void A_CfgExecute();
    // The use flags of the selected rows: -1 inverts, 0 clears, 1 sets.
    void VisibilityOfSelected(int How);

    QTreeWidget* Tree = nullptr;
    QStatusBar* StatusBar = nullptr;
    QString FFocusedTable;
    QAction* A_Refresh = nullptr;
    QAction* A_Insert = nullptr;
    QAction* A_Remove = nullptr;
    QAction* A_Report = nullptr;
    QAction* A_Cfg = nullptr;
    QAction* A_Close = nullptr;
    QMenu* Menu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* ClearAllMnu = nullptr;
    QAction* ToogleVisibilityMnu = nullptr;
    QAction* SetVisibilityMnu = nullptr;
    QAction* ClearVisibilityMnu = nullptr;

protected:
    void FormShown() override;

private:
    void ReadNode(TRasInfoRec& R, const QString& Password);
    void ShowNode(QTreeWidgetItem* Item);
    QTreeWidgetItem* AddNode(const QString& TableName, bool Use);
    void FocusChanged(QTreeWidgetItem* Item);
    void CheckChanged(QTreeWidgetItem* Item);

    ILayerRASCfgPtr FCfg;
    bool FFilling = false;
};
