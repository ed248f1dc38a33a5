#pragma once
// The synchronisation test: the client's copies of the active graphic file's
// shared tables compared with the server's, every difference listed.
#include "kernel/base/SyncTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/tools/SyncTestCompare.h"

#include <functional>
#include <memory>

struct TVirtualNode;
using PVirtualNode = TVirtualNode*;

class TcrTreeView;
class QComboBox;
class QLabel;
class QPushButton;
class QPoint;

class TSyncTestDlg : public TxForm
{
    Q_OBJECT

public:
    static const QString ClassName;
    explicit TSyncTestDlg(QWidget* Owner = nullptr);
    ~TSyncTestDlg() override;

    // Shows the dialog when the synchronisation can be compared; Edit: the
    // user may repair.
    static void Execute(bool Edit);
    // The checks before showing: the server's synchronisation state, the
    // active file's tables and the column captions; false, with the refusal
    // shown, when there is nothing to compare with.
    bool Prepare(bool Edit);

    void CompareBtnClick();
    // Carries out the chosen actions and takes the handled differences off
    // the list.
    void SynchronizeBtnClick();
    void UpdateCount();
    // Steps the node's action on to the next one it can take (a click on
    // its state image, a double click on the focused node).
    void StepAction(PVirtualNode Node);
    // The difference whose state image lies under Pos (viewport
    // coordinates); null elsewhere.
    PVirtualNode StateImageNodeAt(const QPoint& Pos) const;
    // Sets the action of every selected difference by the popup item's tag.
    void PopupClick(int Tag);
    // The nodes shown, groups first, in display order.
    const QList<TSyncTestNodeData>& Nodes() const { return FNodes; }

    QComboBox* FilesEdi = nullptr;
    QPushButton* CompareBtn = nullptr;
    TcrTreeView* Tree = nullptr;
    QLabel* CountLbl = nullptr;
    QPushButton* SynchronizeBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Called after each node the repair walked, with its index in Nodes().
    std::function<void(int)> OnRepairNode;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillTree();
    // Group nodes take no action and are not selected.
    bool IsGroup(PVirtualNode Node) const;

    bool FEdit = false;
    TSyncProjectTables FTables;
    QString FDatabaseName;
    QList<TSyncTestNodeData> FNodes;
};

void RegisterSyncTestDlg();
