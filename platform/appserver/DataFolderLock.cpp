/*
 * Claims a data folder for one running program through a QLockFile, and keeps a second file beside
 * it that says who holds it. Take creates the folder, tries the lock once, and on success writes
 * the note; on refusal it reads the holder's note to build the error text. The lock lives as long
 * as the returned object, whose destructor removes the note and then the lock.
 */
#include "platform/appserver/DataFolderLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

const QString TDataFolderLock::FileName = QStringLiteral("karbolinex-server.lock");

namespace {

// Who runs this program, as the refusal of another one names him.
QString OwnHolder()
{
    // A user id without a passwd entry gives no record; the bare number then stands for the name.
    const passwd* pw = getpwuid(geteuid());
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
    // Take reads these lines by position: user, host, process, start time. Host and process must
    // match what QLockFile reports, or the note is ignored.
    return QStringLiteral("%1\n%2\n%3\n%4\n")
        .arg(user, QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss")));
}

QString HolderFile(const QString& Folder)
{
    return Folder + QStringLiteral("/karbolinex-server.holder");
}

} // namespace

std::unique_ptr<TDataFolderLock> TDataFolderLock::Take(const QString& Folder, QString& Error)
{
    const QString folder = QDir(Folder).absolutePath();
    if (!QDir().mkpath(folder)) {
        Error = QStringLiteral("Složku dat %1 nelze založit").arg(QDir::toNativeSeparators(folder));
        return nullptr;
    }
    auto lock = std::unique_ptr<TDataFolderLock>(new TDataFolderLock());
    lock->FFolder = folder;
    lock->FLock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + FileName);
    // Never stale by age: a server runs for days. A holder of this machine
    // whose process is gone is stale all the same.
    lock->FLock->setStaleLockTime(0);
    if (lock->FLock->tryLock(0)) {
        // Written only once the lock is held, so a refused program never overwrites the holder's
        // note. A failed write does not lose the lock; later refusals just lack the user and time.
        QFile holder(HolderFile(folder));
        if (holder.open(QIODevice::WriteOnly | QIODevice::Truncate))
            holder.write(OwnHolder().toUtf8());
        return lock;
    }
    // LockFailedError means somebody else holds the lock; other errors, such as a folder without
    // write permission, have no holder to name.
    if (lock->FLock->error() != QLockFile::LockFailedError) {
        Error = QStringLiteral("Zámek složky dat %1 nelze zapsat").arg(QDir::toNativeSeparators(folder));
        return nullptr;
    }
    qint64 pid = 0;
    QString host, app;
    lock->FLock->getLockInfo(&pid, &host, &app);
    QString user, since;
    QFile holder(HolderFile(folder));
    if (holder.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(holder.readAll()).split(QLatin1Char('\n'));
        // The holder's own note; one of an earlier holder says nothing.
        if (lines.size() >= 4 && lines[1] == host && lines[2].toLongLong() == pid) {
            user = lines[0];
            since = lines[3];
        }
    }
    Error = QStringLiteral("Složku dat %1 už používá jiný spuštěný program (%2na počítači %3, proces %4%5). "
                           "Jedna složka dat slouží jen jednomu programu: ukončete ten program, nebo dejte "
                           "tomuto programu v souboru připojení jinou složku (data-path) či společný server "
                           "PostgreSQL. Skončil-li ten program na počítači %3 bez úklidu, smažte soubor %6.")
                .arg(QDir::toNativeSeparators(folder), user.isEmpty() ? QString() : QStringLiteral("uživatel %1 ").arg(user),
                     host.isEmpty() ? QStringLiteral("?") : host)
                .arg(pid)
                .arg(since.isEmpty() ? QString() : QStringLiteral(", od %1").arg(since),
                     QDir::toNativeSeparators(folder + QLatin1Char('/') + FileName));
    return nullptr;
}

TDataFolderLock::~TDataFolderLock()
{
    // A refused Take destroys its object too: without the isLocked test it would delete the other
    // program's note. The note goes before the unlock, since afterwards a new holder may already
    // have written its own.
    if (FLock && FLock->isLocked()) {
        QFile::remove(HolderFile(FFolder));
        FLock->unlock();
    }
}
