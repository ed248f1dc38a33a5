#pragma once
// TGrfInfoDlg, "Tabulka připojených aplikačních souborů": the graphic files
// attached to the graphic-file layer, one row each with its display flag
// (the check box), password mark, connection state and statistics. From it
// the user attaches, detaches and rebuilds the list, edits one file's
// display configuration, runs the administration of the files and opens the
// editors of a file's levels, palette, link tables, definitions and access
// rights (by class name). The layer's configuration is changed directly.
// Main thread only.
#include "kernel/base/Records.h"
#include "kernel/layers/AttachedFilesDlg.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrf.h"

#include <QList>
#include <functional>
#include <QString>

class QAction;
class QMenu;
class QTreeWidgetItem;

// The size column: under 1 000 000 bytes in kB, under 10^9 in MB, else in
// GB, each with one decimal; empty for a size that is not known (below 0).
QString GrfInfoSizeText(int64_t Size);
// The version column: empty without objects; the lowest version alone, or
// "lowest - highest" when the lowest is older.
QString GrfInfoVersionText(int32_t Count, TVersion Lowest, TVersion Highest);
// Whether a file holds objects newer than this program writes.
bool GrfInfoVersionTooNew(TVersion Highest);

class TGrfInfoDlg : public TAttachedFilesDlgOf<ILayerGrfCfg>
{
public:
    explicit TGrfInfoDlg(const TLayerGRFPtr& Layer, QWidget* Owner = nullptr);
    ~TGrfInfoDlg() override;

    // Without the right to edit the table a warning; else the dialog over
    // the layer manager's graphic-file layer, after which the GUI refreshes.
    static void Execute();

    // How the size of a table of a database is told (bytes; below 0: not
    // known, the column stays empty). The application-server client has no
    // request for it yet, so nothing answers by default.
    static std::function<int64_t(const QString& DatabaseName, const QString& TableName)> TableSize;

    // The columns after the common ones.
    enum TColumn { colObjects = colState + 1, colKinds, colLevels, colSize, colVersions };

    // One row: a graphic file and what opening it told.
    struct TGrfInfoRec : TFileRec
    {
        int32_t Count = 0;
        QList<uint16_t> Levels;
        uint16_t Kinds = 0;
        int64_t Size = -1;
        TVersion LowVersion;
        TVersion HighVersion;
    };

    void UpdateControls() override;
    // The record of a row; null for none.
    TGrfInfoRec* Rec(QTreeWidgetItem* Item) const;

    // Opens the graphic file of R (of layer Layer in Database) and takes its
    // statistics, its size from Size when one is given. Public: through the
    // layer's shared opening, which stays open.
    static void ReadInfo(TGrfInfoRec& R, TLayerType Layer, const QString& Database, const QString& Password,
                         bool Public, const std::function<int64_t(const QString&, const QString&)>& Size);
    // Shows R in Item: the password mark when HasPassword, SizeText in the
    // size column.
    static void ShowInfo(QTreeWidgetItem* Item, const TGrfInfoRec& R, bool HasPassword, const QString& SizeText);

    // The handlers, callable by tests as the menus call them.
    void CreateMnuClick();
    void DeleteMnuClick();
    void RenameMnuClick();
    void DuplicateMnuClick();
    void ChangePasswordMnuClick();
    void AdoptMnuClick();
    void PackMnuClick();
    void DbMnuClick();
    void CodeChangesMnuClick();
    void RenewInfoMnuClick();
    void InfoMnuClick();
    // The "Editovat" items: the editor of class EditorClass (with its extra
    // parameters) after the right and the application's tool check.
    void EditMnuClick(QAction* Item);

    QMenu* FileMenu = nullptr;
    QAction* CreateMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    QAction* RenameMnu = nullptr;
    QAction* DuplicateMnu = nullptr;
    QAction* ChangePasswordMnu = nullptr;
    QAction* AdoptMnu = nullptr;
    QAction* PackMnu = nullptr;
    QAction* DbMnu = nullptr;
    QAction* CodeChangesMnu = nullptr;
    QAction* RenewInfoMnu = nullptr;
    QAction* InfoMnu = nullptr;
    QMenu* EditMnu = nullptr;
    QAction* FileAccessMnu = nullptr;
    QAction* LevelsMnu = nullptr;
    QAction* PaletteMnu = nullptr;
    QAction* DefLinkMnu = nullptr;
    QAction* ExternalDbMnu = nullptr;
    QAction* DocSiteMnu = nullptr;
    QAction* DefEditMnu = nullptr;

protected:
    std::shared_ptr<ILayerGrfCfg> Cfg() const override;
    QTreeWidgetItem* NewNode() const override;
    TFileRec* FileRec(QTreeWidgetItem* Item) const override { return Rec(Item); }
    // Opens the file of the row and takes its statistics.
    void ReadNode(TFileRec& R, const QString& Password, bool Public) override;
    void ShowNode(QTreeWidgetItem* Item) override;
    QString Database() const override;
    bool AcceptsTable(const QString& Table) override;
    void TestOpen(const QString& Table, TIdaError& Error) override;
    bool ChooseFile(QString& Table, QString& Password) override;
    // A password-protected file only when the user confirms.
    bool ConfirmDetach(const QString& TableName) override;
    QString FileTableAt(int Index) const override;
    QString FilePasswordAt(int Index) const override;
    void SetFilePassword(int Index, const QString& Password) override;

private:
    // The old password typed for Name verified: as typed, else as its MD5
    // digest; false with the open error shown when neither opens the file.
    bool VerifyPassword(const QString& Name, QString& Password);
    // Refills the tree and the controls after an operation of the files.
    void Refill();

    TLayerGRFPtr FLayer;
};
