#pragma once
// The synchronisation test: the client's copies of the active graphic file's
// shared tables compared with the server's, every difference listed.
#include "kernel/base/SyncTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/tools/SyncTestCompare.h"

#include <memory>

struct TVirtualNode;
using PVirtualNode = TVirtualNode*;

class TcrTreeView;
class QComboBox;
class QLabel;
class QPushButton;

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
    void UpdateCount();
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
