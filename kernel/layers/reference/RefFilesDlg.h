#pragma once
// TRefFilesDlg, "Tabulka připojených referenčních souborů": the reference
// files of the reference layer's configuration, one row each with its
// display flag (the check box), password mark, connection state and
// statistics. From it the user attaches, detaches and rebuilds the list,
// edits a file's display settings, reads a file's information, renews its
// statistics, opens the editors of its external databases and palette (by
// class name), deletes a file and runs the imports into reference files.
// The list changes only through the layer's configuration and the layer.
// Main thread only.
#include "kernel/layers/grf/GrfAttachedFilesDlg.h"
#include "kernel/layers/reference/LayerRef.h"

#include <functional>

class QMenu;

// The size column of the reference files: under 1 000 000 bytes in kB,
// under 10^9 in MB, else in GB, each with at most one decimal (no padding:
// "2 MB"); empty for a size that is not known (below 0).
QString RefFileSizeText(int64_t Size);

class TRefFilesDlg : public TAttachedFilesDlg
{
public:
    explicit TRefFilesDlg(const TLayerRefPtr& Layer, QWidget* Owner = nullptr);
    ~TRefFilesDlg() override;

    static inline const QString RightTable = QStringLiteral("Tools\\Ref\\Table");

    // Without the right to edit the table a warning; else the dialog over
    // the layer manager's reference layer, after which the layer-display
    // tool window and, once the event loop runs again, the layer's
    // localisation entries are rebuilt.
    static void Execute();

    // How the size of a table is told (bytes); empty: the application
    // server's answer.
    static std::function<int64_t(const QString& DatabaseName, const QString& TableName)> TableSize;
    // The choice of the table to attach; empty: the table-choice dialog.
    static std::function<bool(QString& Table, QString& Password)> ChooseTable;

    using TRow = TGrfInfoDlg::TGrfInfoRec;
    enum TColumn { colObjects = colState + 1, colKinds, colLevels, colSize, colVersions };

    void UpdateControls() override;
    void A_CfgExecute() override;
    TRow* Rec(QTreeWidgetItem* Item) const;

    // The handlers, callable by tests as the menus call them.
    void A_DeleteExecute();
    void A_ImportGrfExecute();
    void A_ImportDgnExecute();
    void A_ImportShpExecute();
    void RenewInfoMnuClick();
    void InfoMnuClick();
    void ExternalDbMnuClick();
    void mniPaletteClick();

    QMenu* FileMenu = nullptr;
    QMenu* ImportMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QAction* A_ImportGrf = nullptr;
    QAction* A_ImportDgn = nullptr;
    QAction* A_ImportShp = nullptr;
    QAction* A_ImportFF = nullptr;
    QAction* A_Delete = nullptr;
    QAction* RenewInfoMnu = nullptr;
    QAction* InfoMnu = nullptr;
    QAction* ExternalDbMnu = nullptr;
    QAction* mniPalette = nullptr;

protected:
    QTreeWidgetItem* NewNode() const override;
    TFileRec* FileRec(QTreeWidgetItem* Item) const override { return Rec(Item); }
    void ReadNode(TFileRec& R, const QString& Password, bool Public) override;
    void ShowNode(QTreeWidgetItem* Item) override;
    QString Database() const override;
    bool AcceptsTable(const QString& Table) override;
    void TestOpen(const QString& Table, TIdaError& Error) override;
    bool ChooseFile(QString& Table, QString& Password) override;

    bool HasFiles() const override { return Cfg() != nullptr; }
    int FileCount() const override;
    QString FileTableAt(int Index) const override;
    QString FilePasswordAt(int Index) const override;
    bool FileUse(int Index) const override;
    void SetFileUse(int Index, bool Use) override;
    void SetFilePassword(int Index, const QString& Password) override;
    int FileIndex(const QString& TableName) const override;
    bool FileExists(const QString& TableName) const override { return FileIndex(TableName) >= 0; }
    QString FilePassword(const QString& TableName) const override;
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override;
    void FileDelete(const QString& TableName) override;

private:
    ILayerRefCfgPtr Cfg() const;
    void Import(bool (TLayerRef::*Run)());
    // The editor of class Editor for the first selected file, with the right
    // "Tools\Ref\" + Right, else the warning Refusal.
    void RunEditor(const QString& Right, const QString& Refusal, const QString& Editor, const QVariantMap& Extra);

    TLayerRefPtr FLayer;
};

// Registers the dialogs and frames of the reference layer by class name
// ("TRefIdentFrame", "TLayerRefActions", "TfrmImportShpToRef").
void RegisterLayerRefForms();
