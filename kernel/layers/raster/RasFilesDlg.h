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
#include "kernel/layers/AttachedFilesDlg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/layers/raster/LayerRasCfg.h"

#include <functional>

class QTreeWidgetItem;

// The size column: under 1 000 000 bytes in kB, under 10^9 in MB, else in
// GB, with one decimal that a whole value leaves out.
QString RasFileSizeText(int64_t Size);

class TRasFilesDlg : public TAttachedFilesDlgOf<ILayerRASCfg>
{
public:
    explicit TRasFilesDlg(const ILayerRASCfgPtr& Cfg, QWidget* Owner = nullptr);
    ~TRasFilesDlg() override;

    static inline const QString NoRightWarning =
        QStringLiteral("Nemáte oprávnění editovat tabulku připojených rastrových snímků!");
    // "Tools\Ras\Table"
    static inline const QString RightName = QStringLiteral("Tools\\Ras\\Table");

    // Without the right a warning; else the dialog over the raster layer's
    // configuration.
    static void Execute();

    // The chooser of a table, replaced in tests; empty: the real dialog. It
    // answers the table's name and password.
    static std::function<bool(QString& Table, QString& Password)> ChooseTable;

    enum TColumn { colResolution = colState + 1, colSize, colExtent };

    struct TRasInfoRec : TFileRec
    {
        double PixelSize = 0;
        int64_t Size = -1;
        TMapRectF Extent{};
    };

    void UpdateControls() override;
    void UpdateState() { UpdateControls(); }
    TRasInfoRec* Rec(QTreeWidgetItem* Item) const;

protected:
    std::shared_ptr<ILayerRASCfg> Cfg() const override { return FCfg; }
    QTreeWidgetItem* NewNode() const override;
    TFileRec* FileRec(QTreeWidgetItem* Item) const override { return Rec(Item); }
    void ReadNode(TFileRec& R, const QString& Password, bool Public) override;
    void ShowNode(QTreeWidgetItem* Item) override;
    QString Database() const override;
    bool AcceptsTable(const QString& Table) override;
    void TestOpen(const QString& Table, TIdaError& Error) override;
    bool ChooseFile(QString& Table, QString& Password) override;
    QString FileTableAt(int Index) const override;
    QString FilePasswordAt(int Index) const override;
    void SetFilePassword(int Index, const QString& Password) override;

private:
    ILayerRASCfgPtr FCfg;
};
