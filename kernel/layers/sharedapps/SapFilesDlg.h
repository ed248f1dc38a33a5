#pragma once
// TSapFilesDlg, "Tabulka připojených sdílených aplikací": the graphic files
// of other applications attached to the shared-application-files layer, one
// row a file with its use flag (the check box), application, password mark,
// connection state and statistics. From it the user attaches a file of an
// application the server serves, detaches files, switches them on and off,
// edits one file's display configuration, enters a file's password, prints
// the table and tests the application's sharing library. Every change goes
// straight into the layer's configuration. Main thread only.
#include "kernel/base/Records.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/layers/FilesTableForm.h"
#include "kernel/layers/sharedapps/LayerSap.h"

#include <QList>
#include <QStringList>
#include <functional>

class QAction;
class QTreeWidgetItem;

// The size column: below 1000000 bytes in kB, below 10^9 in MB, else in
// GB, to one decimal without a trailing zero, the whole part grouped.
QString SapSizeText(int64_t Size);

class TSapFilesDlg : public TFilesTableForm
{
public:
    enum TColumn { colApp, colFile, colPassword, colState, colObjects, colKinds, colLevels, colSize, colVersions };

    // One row: an attached file and what opening it told.
    struct TSapFileRec
    {
        QString AppTitle;
        QString DatabaseName;
        QString TableName;
        bool HasPassword = false;
        TIdaError Error;
        int32_t Count = 0;
        QList<uint16_t> Levels;
        uint16_t Kinds = 0;
        int64_t Size = 0;
        TVersion LowVersion;
        TVersion HighVersion;
    };

    explicit TSapFilesDlg(const ILayerSapPtr& Layer, QWidget* Owner = nullptr);
    ~TSapFilesDlg() override;

    // Without the right "Tools\Sap\Table" a warning; else the dialog over
    // the layer manager's shared-application-files layer.
    static void Execute();

    // Seams a test answers in place of a person. PickApplication chooses one
    // of the server's application entries (Names with their Titles); empty:
    // the picker. ChooseTable chooses a graphic file of Database; empty: the
    // open-table dialog. ReportShown gets the report; empty: shown.
    // EditSettings edits the pages of Frames in Cfg; empty: the dialog.
    static inline std::function<bool(const QStringList& Names, const QStringList& Titles, QString& Chosen)>
        PickApplication;
    static inline std::function<bool(QString& Database, QString& Table, QString& Password)> ChooseTable;
    static inline std::function<void(const QStringList& Body)> ReportShown;
    static inline std::function<bool(const TRegisterFrames& Frames, const IMapCfgStoragePtr& Cfg)> EditSettings;

    void FillTree() override;
    void UpdateControls() override;
    // The record of a row; null for none.
    TSapFileRec* Rec(QTreeWidgetItem* Item) const;
    // The row of a file, exact in letter case; null for none.
    QTreeWidgetItem* FindNode(const QString& Database, const QString& Table) const;
    void VisibilityOfSelected(int How) override;

    // The handlers, callable by tests as the menus call them.
    void A_InsertExecute() override;
    void A_RemoveExecute() override;
    void A_ReportExecute() override;
    void A_CfgExecute() override;
    void A_TestDllExecute();

    QString FFocusedDatabase;

    QAction* A_TestDll = nullptr;

protected:
    void FocusChanged(QTreeWidgetItem* Item) override;
    void CheckChanged(QTreeWidgetItem* Item) override;

private:
    void ReadRow(TSapFileRec& R, const IGrfFileCfg& File);
    void ShowRow(QTreeWidgetItem* Item);
    int FileIndexOf(const TSapFileRec& R) const;
    QList<QTreeWidgetItem*> Selected() const;

    ILayerSapPtr FLayer;
};
