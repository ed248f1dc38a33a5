#pragma once
// Records that the application server's synchronisation of databases and the
// archive of changes exchange with the client: the state of a database's
// synchronisation project, its tables, the servers and users online, its
// statistics and the history of archived record changes. Also the answers of
// the server's plugins. Types only; the stream readers are in SyncStreams.h.
#include "kernel/base/DateTime.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>

// Stored as one byte: never reorder.
enum TSyncProjectState : uint8_t { psStop, psRun, psError, psWarning, psStarting, psStopping };
constexpr int SyncProjectStateCount = psStopping + 1;
enum TSyncInfoState : uint8_t { sisError, sisProjectOk, sisProjectNotFound };

// One table of a synchronisation project and what this client may do with it.
struct TSyncProjectTable
{
    QString Name;
    QString Password;
    bool Access = false;
    bool Controll = false;
    bool CompleteDoc = false;
    bool CompleteArchive = false;
    bool operator==(const TSyncProjectTable&) const = default;
};
using TSyncProjectTables = QList<TSyncProjectTable>;

// Pairs (server, identifier): (0, id) says that the server id is online,
// (server, id) that the user id is online at that server.
using TSyncOnlinePair = std::pair<uint32_t, uint32_t>;
using TSyncOnlineInfo = QList<TSyncOnlinePair>;

struct TSyncProjectStat
{
    TDateTime StartTime = 0;
    TDateTime LastSyncTime = 0;
    int32_t ActionCount = 0;
    int32_t ActionPartCount = 0;
    int32_t RequestWaitingCount = 0;
    int32_t RequestWaitingPartCount = 0;
    int32_t RequestSendCount = 0;
    int32_t RequestSendPartCount = 0;
    int32_t MsgCount = 0;
    int64_t Income = 0;
    int64_t Outcome = 0;
    TDateTime LastTime = 0;
    bool operator==(const TSyncProjectStat&) const = default;
};

// What an archived change did to its record; stored as one byte.
enum TArchiveState : uint8_t { asNone, asCreate, asDelete, asEdit };
constexpr int ArchiveStateCount = asEdit + 1;

// One archived record change joined with its action.
struct TArchiveDbHistoryRec
{
    QString GroupName;
    uint32_t User = 0;
    TDateTime UpdateTime = 0;
    uint32_t GroupId = 0;
    uint32_t OriginalServerId = 0;
    int32_t OriginalId = 0;
    int32_t Id = 0;
    TArchiveState State = asNone;
    QString OldRec;
    QString NewRec;
    bool operator==(const TArchiveDbHistoryRec&) const = default;
};
using TArchiveDbHistoryRecs = QList<TArchiveDbHistoryRec>;

// The outcome of a request to a plugin of the server; one byte on the wire.
enum TPluginMessageResult : uint8_t {
    mrSuccess, mrError, mrConnNotEstablished, mrConnFailed, mrFailedInactive, mrFailedNoHandler,
    mrFailedException, mrFailedUnknown, mrFailedNotExists
};
constexpr int PluginMessageResultCount = mrFailedNotExists + 1;
// The Czech text of each outcome ("OK" for success).
extern const std::array<QString, PluginMessageResultCount> PluginMessageResultTexts;

// The components whose versions the application record holds.
enum TAppVersionKind : uint8_t { avkAsc, avkApp, avkPsc, avkPap };
constexpr int AppVersionKindCount = avkPap + 1;
