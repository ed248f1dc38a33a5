#pragma once
// The configuration dialogs: a tree of chapters on the left, each chapter one
// configuration page that a service registered, the chosen page on the right.
//
// TCfgTreeDlg builds the tree from the registrations (sorted by their
// descriptions; a registration's section and description are cut level by
// level at "\", sections matched case-sensitively, so that "Modes" and
// "Modes\Print" give one node with a child), makes a node's page when it is
// first shown or touched by a command, and on OK validates every page made,
// then lets each save its marked items into one new storage. Pages never
// made are neither loaded nor saved.
//
// TCfgDlg edits the stored configurations of one or several users in the
// table "Config" (their intersection is shown; what the pages save is merged
// into each user's record, and with "Uložit standard" into the default
// record, user 0). TUniCfgDlg edits a storage its caller passes and writes no
// table.
//
// Main thread only; both need the thread's registry only for TCfgDlg.
#include "kernel/base/MapTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"

#include <QList>
#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;
class TCfgFrame;
class TcrTreeView;
struct TVirtualNode;
using PVirtualNode = TVirtualNode*;

// Which pages a command of the dialog touches.
enum class TCfgRange { Page, PageAndSubpages, All };

// The data of one node of the chapter tree.
struct TCfgNodeData
{
    QString Section;      // the section path of the page
    QString SectionLevel; // the node's own level of the section
    QString Description;  // the node's own level of the description: the text shown
    QString Caption;
    TCfgFrameType FrameType = cftUni;
    TCfgFrame* Frame = nullptr; // made on first use, owned by the dialog
    TOnActivateCfgFrame OnActivate;
};

class TCfgTreeDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TCfgTreeDlg(QWidget* Owner = nullptr);
    ~TCfgTreeDlg() override;

    TcrTreeView* Tree = nullptr;
    QWidget* PagePnl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The page class of each frame type.
    static TCfgFrame* CreateFrame(TCfgFrameType FrameType, QWidget* Owner);

    // The node whose section path equals Section (without regard to case);
    // null when none.
    PVirtualNode FindNode(const QString& Section);
    TCfgNodeData* NodeData(PVirtualNode Node) const;
    // The children of a node in tree order; null: the top level.
    QList<PVirtualNode> ChildNodes(PVirtualNode Parent) const;
    PVirtualNode FocusedNode() const;
    bool Expanded(PVirtualNode Node) const;
    void SetExpanded(PVirtualNode Node, bool Value);
    // The node's page, made, activated and loaded from the working storage
    // first when it has none yet.
    TCfgFrame* NodeFrame(PVirtualNode Node);
    // Focuses and selects the node and shows its page.
    void SelectNode(PVirtualNode Node);
    // The page shown now; null when none.
    TCfgFrame* ShownFrame() const;
    // The nodes a command over Range touches, from the focused node.
    QList<PVirtualNode> RangeNodes(TCfgRange Range);
    // Marks every item of the pages of Range.
    void MarkAll(TCfgRange Range);

    // OK: every made page is asked in tree order; the first that refuses is
    // shown with its control focused and its message as a warning, and the
    // dialog stays open. Otherwise Accept runs and the dialog closes with OK.
    void OkClick();

protected:
    // Sorts the registrations by their descriptions; the two dialogs sort
    // differently.
    virtual void SortFrames(TRegisterFrames& Frames) = 0;
    // What OK does once every page accepted its values: the pages' saved
    // items in Collected. False keeps the dialog open.
    virtual bool Accept(const IMapCfgStoragePtr& Collected) = 0;

    // Builds the tree from the registrations (sorted here) over the working
    // storage the pages load from (none: they load nothing).
    void BuildTree(TRegisterFrames Frames, const IMapCfgStoragePtr& WorkCfg);
    // The expanded nodes of the tree in the desktop storage's INI view.
    void RestoreTreeState();
    void SaveTreeState();
    // The section path a node made for a registration edits: the node's
    // levels joined (Path), or the registration's whole Section.
    virtual QString SectionOfNode(const QString& Path, const QString& Section) const;
    // Makes no page; frees the made ones.
    void FreeFrames();
    // Validates the made pages; false when one refused (it is then shown).
    bool ValidatePages();
    // Every made page's marked items in one new storage.
    IMapCfgStoragePtr CollectPages();

    IMapCfgStoragePtr FWorkCfg;
    QString FClassName;

private:
    QStackedLayout* FPages = nullptr;
};

class TCfgDlg : public TCfgTreeDlg
{
    Q_OBJECT

public:
    explicit TCfgDlg(QWidget* Owner = nullptr);
    ~TCfgDlg() override;

    QCheckBox* SaveDefaultChk = nullptr;
    QToolButton* StandardBtn = nullptr;
    // The commands of the drop-down beside "Standard" and of the tree's
    // pop-up, each in the order page, page and sub-pages, whole configuration.
    QList<QAction*> LoadStandardActs;
    QList<QAction*> FactoryActs;
    QList<QAction*> MarkActs;
    QMenu* StandardMnu = nullptr;
    QMenu* TreeMnu = nullptr;

    // Edits the stored configuration of Users, opened at the page whose
    // section is StartFrame; true when it ended with OK.
    static bool Execute(const TCardinalDynArray& Users, const QString& StartFrame);

    // Every page of Range takes its values from the default record (user 0)
    // and marks them.
    void LoadStandard(TCfgRange Range);
    // Every page of Range takes the built-in defaults and marks them.
    void FactorySettings(TCfgRange Range);

protected:
    void SortFrames(TRegisterFrames& Frames) override;
    bool Accept(const IMapCfgStoragePtr& Collected) override;
    void showEvent(QShowEvent* e) override;

private:
    // Reads the user's stored configuration; empty when there is none.
    IMapCfgStoragePtr ReadUser(uint32_t UserID) const;
    void Prepare();
    // Default then Select on every page of Range.
    void DefaultPages(TCfgRange Range, const IMapCfgStoragePtr& Source);

    TCardinalDynArray FUsers;
    QString FStartFrame;
    IMapCfgFilePtr FFile;
    bool FPrepared = false;
    bool FAccepted = false;
};

class TUniCfgDlg : public TCfgTreeDlg
{
    Q_OBJECT

public:
    explicit TUniCfgDlg(QWidget* Owner = nullptr);
    ~TUniCfgDlg() override;

    QMenu* TreeMnu = nullptr;

    // Edits Cfg through the registered pages; on OK what the pages save is
    // merged into Cfg. Caption is not used.
    static bool Execute(const QString& Caption, const TRegisterFrames& Registration, const IMapCfgStoragePtr& Cfg);

    // Builds the tree over Cfg.
    void Setup(const TRegisterFrames& Registration, const IMapCfgStoragePtr& Cfg);

protected:
    void SortFrames(TRegisterFrames& Frames) override;
    bool Accept(const IMapCfgStoragePtr& Collected) override;
    QString SectionOfNode(const QString& Path, const QString& Section) const override
    {
        (void)Path;
        return Section;
    }
};

// Makes the configuration manager's EditCfg open TCfgDlg.
void InstallCfgDialog();
