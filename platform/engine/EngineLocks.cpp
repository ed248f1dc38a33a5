#include "platform/engine/EngineLocks.h"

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

TStoreLockFile::~TStoreLockFile()
{
    // Closing the only descriptor of the open file description drops
    // whatever this process still held.
    ::close(FFd);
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

bool TStoreLockFile::SetKernelLock(qint64 byte, short type) const
{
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
