#pragma once
// TObjLevelsDlg: the levels manager of one graphic file ("Správce
// grafických vrstev"). The file's levels table is shown as a tree: groups
// are folders, levels leaves, and a full name in the table is the path of
// folder names joined with "\". The user renames, adds, removes and drags
// levels and groups, puts in or takes out the application's levels by
// section, and OK rewrites the table from the tree.
//
// Execute takes the table's lock before it reads the table, so that what
// the dialog shows is what nobody else may change until it closes; the lock
// goes back on every way out. The table is written inside one archive step
// and the cache is told. A level named like a folder at the same place keeps
// its own node beside the group node (the table allows both), so OK never
// drops it.
//
// Main thread only.
#include "kernel/attributes/NumberNameTree.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QString>

class QAction;
class QMenu;
class QPushButton;
class TcrStatusBar;
class TcrTreeView;
struct TVirtualNode;

class TObjLevelsDlg : public TxForm
{
    Q_OBJECT

public:
    using TTreeLevel = ::TTreeLevel;
    static constexpr TTreeLevel Group = ::Group;
    static constexpr TTreeLevel Level = ::Level;
    // What each node of the tree carries.
    using TNodeData = NumberNameTree::TLevelNode;

    explicit TObjLevelsDlg(QWidget* Owner = nullptr);
    ~TObjLevelsDlg() override;

    // Edits the levels table of graphic file TableName of DatabaseName; true
    // when the user confirmed and the table was stored.
    static bool Execute(const QString& DatabaseName, const QString& TableName, const QString& Password);
    // Registers "TObjLevelsDlg" (parameters "DatabaseName", "TableName",
    // "Password"; the answer is Execute's) by class name.
    static void Register();

    // ---- components ----
    TcrTreeView* Tree = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* InsertLevelBtn = nullptr;
    QPushButton* InsertGroupeBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* RequiredBtn = nullptr;
    QMenu* PopupMnu = nullptr;
    QAction* InsertLevelMnu = nullptr;
    QAction* InsertGroupeMnu = nullptr;
    QAction* EditMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    TcrStatusBar* stbObjLevels = nullptr;

    // The table edited; LoadTree shows it, OkBtnClick rewrites it.
    const IObjLevelsPtr& Obj() const { return FObj; }
    void SetObj(const IObjLevelsPtr& Value) { FObj = Value; }
    void SetObjFile(const IGrfFilePtr& Value) { FObjFile = Value; }

    void LoadTree();
    void UpdateStatus();
    // One more than the largest number of that kind in the tree, at least 1.
    int LastNumber(TTreeLevel TreeLevel);
    // The number proposed for a new level: after the file's last level,
    // taken neither by the file nor by the application.
    int FreeLevelNumber() const;

    void InsertLevelBtnClick();
    void InsertGroupeBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void ReportBtnClick();
    void RequiredBtnClick();
    // The checks and the rewrite of OK; false keeps the dialog open.
    bool OkBtnClick();

    // Dragging the selection: whether it may start, and the drop on Target
    // (null: the top level) with the drop mark's place.
    bool DragAllowed();
    void DropSelection(TVirtualNode* Target, int Mode);

    TNodeData* Data(TVirtualNode* Node) const;
    // The full name of a node: its ancestors' names and its own joined with "\".
    QString FullName(TVirtualNode* Node) const;
    // The first node of that kind and number in tree order; null when none.
    TVirtualNode* FindNode(TTreeLevel Kind, int Number) const;
    QString StatusText() const;

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateLayout();
    void Resort();
    // The parent a new node goes under: the first selected node's group, or
    // the top level.
    TVirtualNode* InsertParent();
    TVirtualNode* AddNode(TVirtualNode* Parent, TTreeLevel Kind, const QString& Name, int Number);
    // The group node of Name among Parent's children (without regard to
    // case), added with Number when missing. Added reports a new node.
    TVirtualNode* GroupChild(TVirtualNode* Parent, const QString& Name, int Number, bool& Added);
    void SelectOnly(TVirtualNode* Node);
    // Asks number and name of a level or a group; false when cancelled.
    static bool AskNumberName(const QString& Caption, int& Number, QString& Name);

    std::unique_ptr<NumberNameTree::TLevelTree> FLevels;
    QString FDatabaseName;
    QString FTableName;
    IGrfFilePtr FObjFile;
    IObjLevelsPtr FObj;
    bool FShownOnce = false;
};
