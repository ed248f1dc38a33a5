#pragma once
// TDigLevelsDlg: the levels of a layer made of pile tables and the groups
// that arrange them, kept as two code lists of one code-list table; a
// level's or group's place in the hierarchy is the path in its full name
// ("Silnice\Dálnice"). It serves the map base ("Vrstvy mapového podkladu",
// "DigCodeFile") and the DSPS layer ("Vrstvy DSPS", "DSPS_Code"). The table
// stays locked while the dialog is open; OK rewrites both lists in one
// transaction, so a failure on the way leaves them as they were and keeps
// the dialog open. Main thread only.
#include "kernel/attributes/NumberNameTree.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/BaseForm.h"

#include <QList>

class QAction;
class QMenu;
class QPushButton;
class TcrStatusBar;
class TcrTreeView;
struct TVirtualNode;

class TDigLevelsDlg : public TxForm
{
    Q_OBJECT

public:
    // What each node of the tree carries.
    using TNodeData = NumberNameTree::TLevelNode;

    explicit TDigLevelsDlg(QWidget* Owner = nullptr);
    ~TDigLevelsDlg() override;

    static inline const QString LockedWarning = QStringLiteral("Tabulka vrstev je právě editována jiným uživatelem!");

    // The map base's levels ("DigCodeFile" of the map-base database); true
    // after OK.
    static bool ExecuteDig();
    // The DSPS layer's levels ("DSPS_Code" of the DSPS database).
    static bool ExecuteDsps();

    // Set before the dialog shows.
    ICodeFilePtr FObjFile;
    QList<uint16_t> LLevels;
    QString LcnLevels, LccLevels, LcnGroups, LccGroups;

    // ---- components ----
    TcrTreeView* Tree = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* InsertLevelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* InsertGroupBtn = nullptr;
    QPushButton* AdjustBtn = nullptr;
    QMenu* PopupMnu = nullptr;
    QAction* InsertLevelMnu = nullptr;
    QAction* InsertGroupMnu = nullptr;
    QAction* EditMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    TcrStatusBar* Status = nullptr;

    void FormShow();
    void InsertLevelBtnClick();
    void InsertGroupBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void AdjustBtnClick();
    void ReportBtnClick();
    // The checks and the rewrite of OK; false keeps the dialog open.
    bool OkBtnClick();
    void UpdateControls();

    bool DragAllowed();
    // Drops the selection on Target (null: empty space) with the drop mark's
    // place (TDropMode).
    void DropSelection(TVirtualNode* Target, int Mode);

    TNodeData* Data(TVirtualNode* Node) const;
    QString FullName(TVirtualNode* Node) const;
    TVirtualNode* FindNode(TTreeLevel Kind, int Number) const;
    int LastNumber(TTreeLevel Kind) const;
    QString StatusText() const;
    void SelectOnly(TVirtualNode* Node);

    // Run with the page instead of the report window (tests).
    static std::function<void(const QStringList& Body)> ReportShown;

public:
    // Runs modally through the resource module, which tests answer.
    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct TVariant;
    static bool Run(const TVariant& Variant);
    void InsertNode(TTreeLevel Kind);
    static bool AskNumberName(const QString& Caption, int& Number, QString& Name);
    bool WriteLists();

    std::unique_ptr<NumberNameTree::TLevelTree> FLevels;
    bool FShown = false;
};

// Registers "TDigLevelsDlg" by class name (parameter "LayerType": ltDig or
// ltDsp; the answer is the dialog's OK).
void RegisterDigLevelsDlg();
