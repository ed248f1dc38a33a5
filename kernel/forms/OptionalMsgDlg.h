#pragma once
// The list of messages and questions that the user switched off ("Seznam
// vypnutých zpráv"): their identifiers as a tree of groups, from which the
// user removes entries to have those messages shown, and asked, again.
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

class QAction;
class QPushButton;
class QToolBar;
class TcrStatusBar;

// A node of the tree: a group (Index -1) or a switched-off entry.
struct TOptionalMsgNode
{
    QString Text;
    int Index = -1;
    // The entry was removed in the current removal run.
    bool Done = false;
};

class TfrmOptionalMsg : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmOptionalMsg(QWidget* Owner = nullptr);
    ~TfrmOptionalMsg() override;

    // Shows the list modally; true when it was closed with OK.
    static bool Execute();

    void BeforeExecute() override;

    // Builds the tree from the user's store again, keeping the expanded,
    // focused and checked nodes.
    void FillTree();
    // Asks, then removes the entries of the selected nodes (a group stands
    // for every entry below it) and fills the tree again.
    void mniDeleteMsgClick();
    // Enables the removal exactly while something is selected.
    void UpdateDeleteItem();

    TcrTreeView* trvOptionalMsg = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* mniDeleteMsg = nullptr;
    QPushButton* sbtCancel = nullptr;
    TcrStatusBar* stbOptionalMsg = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SaveTreeLayout();
    void LoadTreeLayout();
    void CollectEntries(PVirtualNode Node, QList<int>& Entries);
};
