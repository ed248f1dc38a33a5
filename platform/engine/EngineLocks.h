#pragma once
// Locks that other processes see. Beside each store file lies a lock file on
// which the engine takes POSIX open-file-description locks, one byte for each
// thing locked. The kernel drops the locks of a process when it ends, so a
// program that crashed never leaves a table or a record locked, and no list
// of owners has to be cleaned up.
//
// A schema of a database server has no file beside it: there the same bytes
// are advisory locks of the server, held by one connection of the process
// that serves for nothing else, so that every client sees them and the
// server drops them with the connection of a program that ended.
//
// Within the process the engine's own registry tells cursors apart; this file
// only tells this process from the others, so a byte is locked here as long
// as any holder of the process needs it, with the strongest kind any of them
// needs.
#include "platform/engine/EngineBackend.h"

#include <QHash>
#include <QMutex>
#include <memory>

struct TPgConnectInfo;

// The name of the lock file beside the store.
extern const QString EngineLockFileName;

class TStoreLockFile
{
public:
    // The lock file of the store file StorePath, one per store within the
    // process. Null when the folder allows neither opening nor creating it;
    // locks then hold within the process only.
    static std::shared_ptr<TStoreLockFile> For(const QString& storePath);
    // The locks of the schema Schema of the server of Info, one per schema
    // within the process. Raises EEngineError when the server is not reached.
    static std::shared_ptr<TStoreLockFile> ForServer(const TPgConnectInfo& info, const QString& schema);
    ~TStoreLockFile();
    TStoreLockFile(const TStoreLockFile&) = delete;
    TStoreLockFile& operator=(const TStoreLockFile&) = delete;

    // Adds a holder of Byte; false, with nothing changed, when another
    // process holds a lock that conflicts.
    bool Hold(qint64 byte, TnxLockType type);
    void Drop(qint64 byte, TnxLockType type);
    enum TOther { olNone, olRead, olWrite };
    // The lock that another process holds on Byte (or on any of Count bytes
    // from Byte on; a write lock is told where the kernel reports one).
    TOther Other(qint64 byte, qint64 count = 1) const;
    // True while this process holds Byte, a table byte, for writing: then no
    // other process holds a lock of the table byte, nor keeps one of the
    // records byte after it (a table write lock holds that byte too, and a
    // transaction's hold of the table asks for it once it holds the table
    // byte, after which another process's record lock sees the table held
    // and lets its records byte go), so Other need not be asked. Answered
    // from this process's own holders, without the kernel or the server.
    bool KeepsOthersOut(qint64 byte) const;

    // The bytes of the table numbered Table in its store: opened by a cursor
    // (read: shared, write: exclusive), the table lock, the presence of
    // record locks (read: some record is locked, write: a table write lock
    // keeps record locks out), and one byte per record.
    static qint64 OpenByte(qint64 table) { return Region(table); }
    static qint64 TableByte(qint64 table) { return Region(table) + 1; }
    static qint64 RecordsByte(qint64 table) { return Region(table) + 2; }
    static qint64 RecordByte(qint64 table, qint64 rid);

private:
    TStoreLockFile(int fd, bool writable) : FFd(fd), FWritable(writable) {}
    static qint64 Region(qint64 table);
    bool SetKernelLock(qint64 byte, short type);
    // The server's form of SetKernelLock and Other.
    bool SetServerLock(qint64 byte, short type);
    TOther ServerOther(qint64 byte, qint64 count) const;
    // The two keys of the advisory lock of Byte.
    std::pair<qint64, qint64> ServerKeys(qint64 byte) const;

    struct THolders
    {
        int Readers = 0;
        int Writers = 0;
    };
    int FFd;
    bool FWritable;
    QHash<qint64, THolders> FHolders;
    std::unique_ptr<IBackendConnection> FServer; // null: the lock file
    quint32 FSpace = 0;                          // the schema's share of the keys
    QHash<qint64, short> FServerHeld;            // what the server holds for Byte
    mutable QMutex FLock;
};
