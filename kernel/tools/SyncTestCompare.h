#pragma once
// The synchronisation test's comparison: the client's copy of a shared table
// against the server's, both read record by record in the local table's
// index order, every difference kept as a node of the differences list.
// What the server sends is read as untrusted data: every length and count is
// checked against what the stream holds before anything is allocated.
#include "kernel/base/IStream.h"
#include "kernel/base/Log.h"
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class IAsc;

enum TSyncDiffKind : uint8_t { sdkGroup = 0, sdkStream = 1, sdkRecord = 2 };
enum TSyncRepairAction : uint8_t { sraNone = 0, sraDownload = 1, sraUpload = 2, sraDelete = 3 };

struct TSyncTestNodeData
{
    TSyncDiffKind Kind = sdkGroup;
    QString TableName;
    QString Password;
    QString ClientText;
    QString ServerText;
    QString ClientHint;
    QString ServerHint;
    TSyncRepairAction Action = sraNone;
    IStreamPtr ClientData;
    IStreamPtr ServerData;
};

// The server's description of a table as the comparison uses it.
struct TSyncTableHead
{
    TidaTableInfo Info;
    TidaFields Fields;
    TIdaStreams Streams;
    uint32_t RecordCount = 0;
};

// Reads a downloaded table head; false with the reason when the stream is cut
// short or one of its lengths does not fit in what it holds.
bool ReadSyncTableHead(const IStreamPtr& Data, TSyncTableHead& Head, QString& Error);

// A record block may not inflate beyond this.
constexpr qsizetype SyncBlockLimit = qsizetype(256) * 1024 * 1024;

// Inflates a downloaded block of records in place and reads its record count,
// leaving the stream at the first record; false with the reason when it does
// not inflate, grows past Limit, or announces more than MaxCount records.
bool OpenSyncRecordBlock(const IStreamPtr& Data, uint32_t MaxCount, uint32_t& Count, QString& Error,
                         qsizetype Limit = SyncBlockLimit);

// The action after the current one when the user steps it (a click on the
// state image, a double click), skipping what the node cannot do.
TSyncRepairAction NextSyncAction(const TSyncTestNodeData& Node);
// The action the popup's item of tag Tag gives the node.
TSyncRepairAction PopupSyncAction(const TSyncTestNodeData& Node, int Tag);

// Compares the tables of one database with the server's copies through the
// server client; the differences go to Nodes, each table's group node first,
// the problems to the progress log.
class TSyncTestCompare
{
public:
    TSyncTestCompare(IAsc& Asc, const QString& DatabaseName);

    // The nodes in display order: a group, then its differences.
    QList<TSyncTestNodeData> Nodes;
    // A reply of kind "busy" waits before asking again; true when the user
    // interrupted meanwhile. The default waits 2 seconds keeping the progress
    // run alive.
    std::function<bool()> WaitBusy;
    // How often an answer of an unknown kind is asked again before the table
    // is given up.
    int UnknownRetries = 20;

    void CompareTable(const QString& TableName, const QString& Password);
    void AddDifference(TSyncDiffKind Kind, const QString& TableName, const QString& Password,
                       const QString& ClientText, const QString& ClientHint, const IStreamPtr& ClientData,
                       const QString& ServerText, const QString& ServerHint, const IStreamPtr& ServerData);
    // Differences only, groups left out.
    int DifferenceCount() const;

private:
    enum class TReply { Data, Error, Warning, Interrupted };
    // Asks until a reply with data, an error or a warning (its message in
    // the progress log), or the user's interrupt.
    TReply Ask(const std::function<bool(IStreamPtr&, TMsgType&, QString&)>& Request, IStreamPtr& Data,
               const QString& TableName);
    void CompareTableInside(const QString& TableName, const QString& Password);

    IAsc& FAsc;
    QString FDatabaseName;
    int FParent = -1;
};
