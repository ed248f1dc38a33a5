#include "platform/engine/EngineLocks.h"
#include "platform/engine/PgBackend.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

const QString EngineLockFileName = QStringLiteral("karbolinex.sqlite-locks");

namespace {

// Tables and records share the 63-bit offset range: each table owns a region
// of 2^42 bytes, so 2^20 tables fit before two of them would share one (and
// then only lock each other more than needed, never less).
constexpr int RegionBits = 42;
constexpr qint64 RegionCount = qint64(1) << 20;
constexpr qint64 RecordBytes = (qint64(1) << RegionBits) - 3;

// The lock request for one byte; l_pid stays 0, as locks of open file
// descriptions require.
struct flock OneByte(qint64 byte, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(byte);
    fl.l_len = 1;
    return fl;
}

QMutex GFilesLock;
QHash<QString, std::weak_ptr<TStoreLockFile>>& Files()
{
    static QHash<QString, std::weak_ptr<TStoreLockFile>> files;
    return files;
}

} // namespace

std::shared_ptr<TStoreLockFile> TStoreLockFile::For(const QString& storePath)
{
    QFileInfo store(storePath);
    const QString folder = store.absolutePath();
    QString key = QFileInfo(folder).canonicalFilePath();
    if (key.isEmpty())
        key = folder;
    QMutexLocker l(&GFilesLock);
    if (std::shared_ptr<TStoreLockFile> f = Files().value(key).lock())
        return f;
    const QByteArray path = (key + QLatin1Char('/') + EngineLockFileName).toLocal8Bit();
    bool writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        writable = false;
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return nullptr;
    std::shared_ptr<TStoreLockFile> f(new TStoreLockFile(fd, writable));
    Files().insert(key, f);
    return f;
}

std::shared_ptr<TStoreLockFile> TStoreLockFile::ForServer(const TPgConnectInfo& info, const QString& schema)
{
    const QString key = QStringLiteral("postgresql://%1:%2/%3#%4").arg(info.Host).arg(info.Port).arg(info.Database, schema);
    QMutexLocker l(&GFilesLock);
    if (std::shared_ptr<TStoreLockFile> f = Files().value(key).lock())
        return f;
    TBackendOptions o;
    o.Create = false;
    o.BusyTimeoutMs = 0;
    std::shared_ptr<TStoreLockFile> f(new TStoreLockFile(-1, true));
    f->FServer = OpenPgBackend(info, schema, o);
    // Schemas of one database share the server's keys: each takes its own
    // share of the first key, so that two rarely meet (and then only lock
    // each other more than needed, never less).
    const QByteArray h = schema.toUtf8();
    quint32 space = 2166136261u;
    for (const char c : h)
        space = (space ^ static_cast<quint8>(c)) * 16777619u;
    f->FSpace = space;
    Files().insert(key, f);
    return f;
}

TStoreLockFile::~TStoreLockFile()
{
    // Closing the only descriptor of the open file description drops
    // whatever this process still held; a server drops the locks of its
    // connection with the connection.
    if (FFd >= 0)
        ::close(FFd);
}

std::pair<qint64, qint64> TStoreLockFile::ServerKeys(qint64 byte) const
{
    const quint32 high = FSpace ^ static_cast<quint32>(static_cast<quint64>(byte) >> 32);
    const quint32 low = static_cast<quint32>(static_cast<quint64>(byte));
    return {high, low};
}

bool TStoreLockFile::SetServerLock(qint64 byte, short type)
{
    const short held = FServerHeld.value(byte, F_UNLCK);
    if (held == type)
        return true;
    const auto [high, low] = ServerKeys(byte);
    // The server's functions take the keys as signed 32-bit numbers.
    auto call = [&](const char* function) {
        IBackendStatement& s =
            FServer->Prepare(QStringLiteral("SELECT %1(?1::integer, ?2::integer)").arg(QLatin1String(function)));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(static_cast<qint32>(static_cast<quint32>(high))));
        s.Bind(2, TnxValue::Int(static_cast<qint32>(static_cast<quint32>(low))));
        return s.Step() && s.ColumnInt(0) != 0;
    };
    try {
        if (type != F_UNLCK && !call(type == F_WRLCK ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared"))
            return false;
        // A connection never conflicts with itself: the new kind is taken
        // before the old one goes, so nobody comes in between.
        if (held != F_UNLCK)
            call(held == F_WRLCK ? "pg_advisory_unlock" : "pg_advisory_unlock_shared");
    } catch (const EEngineError&) {
        return false;
    }
    if (type == F_UNLCK)
        FServerHeld.remove(byte);
    else
        FServerHeld.insert(byte, type);
    return true;
}

TStoreLockFile::TOther TStoreLockFile::ServerOther(qint64 byte, qint64 count) const
{
    const auto [high, low] = ServerKeys(byte);
    QMutexLocker l(&FLock);
    try {
        IBackendStatement& s = FServer->Prepare(QStringLiteral(
            "SELECT max(CASE WHEN mode = 'ExclusiveLock' THEN 2 ELSE 1 END) FROM pg_catalog.pg_locks"
            " WHERE locktype = 'advisory' AND objsubid = 2 AND granted AND pid <> pg_backend_pid()"
            " AND database = (SELECT oid FROM pg_catalog.pg_database WHERE datname = current_database())"
            " AND classid::text::bigint = ?1 AND objid::text::bigint BETWEEN ?2 AND ?3"));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(high));
        s.Bind(2, TnxValue::Int(low));
        s.Bind(3, TnxValue::Int(low + count - 1));
        if (!s.Step() || s.ColumnIsNull(0))
            return olNone;
        return s.ColumnInt(0) == 2 ? olWrite : olRead;
    } catch (const EEngineError&) {
        return olNone;
    }
}

qint64 TStoreLockFile::Region(qint64 table)
{
    const qint64 slot = ((table % RegionCount) + RegionCount) % RegionCount;
    return slot << RegionBits;
}

qint64 TStoreLockFile::RecordByte(qint64 table, qint64 rid)
{
    return Region(table) + 3 + ((rid % RecordBytes) + RecordBytes) % RecordBytes;
}

bool TStoreLockFile::SetKernelLock(qint64 byte, short type)
{
    if (FServer)
        return SetServerLock(byte, type);
    struct flock fl = OneByte(byte, type);
    while (::fcntl(FFd, F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool TStoreLockFile::Hold(qint64 byte, TnxLockType type)
{
    QMutexLocker l(&FLock);
    THolders before = FHolders.value(byte);
    THolders after = before;
    (type == nxltWriteLock ? after.Writers : after.Readers) += 1;
    // A descriptor open for reading only cannot take write locks; such a
    // process cannot write the store either, so its write locks stay its own.
    const bool wasWrite = before.Writers > 0 && FWritable;
    const bool wasAny = before.Writers > 0 || before.Readers > 0;
    const bool wantWrite = after.Writers > 0 && FWritable;
    if (!wasAny || (wantWrite && !wasWrite)) {
        if (!SetKernelLock(byte, wantWrite ? F_WRLCK : F_RDLCK))
            return false;
    }
    FHolders.insert(byte, after);
    return true;
}

void TStoreLockFile::Drop(qint64 byte, TnxLockType type)
{
    QMutexLocker l(&FLock);
    auto it = FHolders.find(byte);
    if (it == FHolders.end())
        return;
    int& count = type == nxltWriteLock ? it->Writers : it->Readers;
    if (count == 0)
        return;
    --count;
    if (it->Writers == 0 && it->Readers == 0) {
        FHolders.erase(it);
        SetKernelLock(byte, F_UNLCK);
    } else if (it->Writers == 0 && type == nxltWriteLock && FWritable)
        SetKernelLock(byte, F_RDLCK); // a downgrade never waits for anyone
}

TStoreLockFile::TOther TStoreLockFile::Other(qint64 byte, qint64 count) const
{
    if (FServer)
        return ServerOther(byte, count);
    // Asking as a writer finds a lock of either kind; the question needs no
    // write access to the file.
    struct flock fl = OneByte(byte, F_WRLCK);
    fl.l_len = static_cast<off_t>(count);
    if (::fcntl(FFd, F_OFD_GETLK, &fl) != 0)
        return olNone;
    switch (fl.l_type) {
    case F_RDLCK: return olRead;
    case F_WRLCK: return olWrite;
    default: return olNone;
    }
}

bool TStoreLockFile::KeepsOthersOut(qint64 byte) const
{
    QMutexLocker l(&FLock);
    // A descriptor open for reading only holds no write lock in the kernel.
    if (!FWritable)
        return false;
    const auto it = FHolders.constFind(byte);
    return it != FHolders.cend() && it->Writers > 0;
}
