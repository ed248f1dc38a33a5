#pragma once
// The repair of the synchronisation test's differences: the actions the user
// chose carried out over the client's tables. Taking the server's version
// writes the client's table; sending the client's version and deleting on
// the server are recorded as record changes in the archive, whose records
// the synchronisation carries to the server.
//
// All of it is one transaction of the client's database, which holds the
// shared tables and their archive tables, with a save point per difference:
// a difference's change and its archive record stand or fall together. The
// transaction commits when the walk ends, however it ends; only then are the
// handled differences reported as done, so a process killed during the
// repair leaves the client's store as it was before it.
#include "kernel/ida/IdaIntf.h"
#include "kernel/tools/SyncTestCompare.h"

#include <QList>
#include <QString>

#include <functional>

// The right that lets the user repair.
extern const QString SyncRepairRight;

class TSyncTestRepair
{
public:
    explicit TSyncTestRepair(const QString& DatabaseName);

    // Walks the nodes in display order and carries out their actions inside
    // a progress run of its own. The answer has one flag per node: true for
    // a node to take off the list (a difference with an action that was
    // carried out, or a stream difference with an action, for which nothing
    // is done). A difference whose change failed stays, as do those after an
    // interrupt or after a table that could not be opened.
    QList<bool> Run(const QList<TSyncTestNodeData>& Nodes);

    // Called after each node the walk handled, with its index.
    std::function<void(int)> OnNodeDone;

private:
    // Carries out one record difference on Table; false with the error
    // logged when its change could not be made.
    bool RepairRecord(const IidaTablePtr& Table, const TSyncTestNodeData& Node);

    QString FDatabaseName;
};

// The nodes left after a repair: those not done, and the groups that still
// have a difference under them.
QList<TSyncTestNodeData> SyncNodesLeft(const QList<TSyncTestNodeData>& Nodes, const QList<bool>& Done);
