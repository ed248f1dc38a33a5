#include "support/TestSupport.h"

#include "support/OwnHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace karbo::test {

TempDir::TempDir() : FDir(std::make_unique<QTemporaryDir>())
{
    if (!FDir->isValid())
        throw std::runtime_error("cannot create a temporary folder for a test");
}

TempDir::TempDir(const QString& Template) : FDir(std::make_unique<QTemporaryDir>(Template))
{
    if (!FDir->isValid())
        throw std::runtime_error("cannot create a temporary folder for a test");
}

const char* const cOwnHomePrefix = "karbo-test-home-";

namespace {

const QString cLockName = QStringLiteral("owner.lock");
// A home is made and its lock put in place within microseconds.
constexpr qint64 cLocklessLeftoverSecs = 600;

QString homeTemplate()
{
    return QDir::tempPath() + u'/' + QLatin1String(cOwnHomePrefix) + QStringLiteral("XXXXXX");
}

} // namespace

int SweepDeadHomes(const QString& Folder)
{
    int removed = 0;
    const QDir folder(Folder);
    const QStringList homes =
        folder.entryList({QLatin1String(cOwnHomePrefix) + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : homes) {
        const QString home = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(home + u'/' + cLockName).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // No lock and none being put in place, long after the folder was
            // made: what a process ended while removing its own home leaves.
            const QFileInfo info(home);
            if (!QFile::exists(home + u'/' + cLockName + QStringLiteral(".new")) &&
                info.lastModified().secsTo(QDateTime::currentDateTime()) > cLocklessLeftoverSecs &&
                QDir(home).removeRecursively())
                ++removed;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(home).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

OwnHome::OwnHome() : FDir((SweepDeadHomes(QDir::tempPath()), homeTemplate()))
{
    // Locked under a name no sweep looks at, then put in place: a sweep that
    // finds the lock file always finds it held.
    const QString fresh = FDir.file(cLockName + QStringLiteral(".new"));
    FLock = ::open(QFile::encodeName(fresh).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (FLock < 0 || ::flock(FLock, LOCK_EX) != 0
        || std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(FDir.file(cLockName)).constData()) != 0)
        throw std::runtime_error("cannot lock a test's home folder");
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")));
    const auto set = [this](const char* Name, const QString& Sub) {
        const QString dir = FDir.file(Sub);
        QDir().mkpath(dir);
        qputenv(Name, QFile::encodeName(dir));
    };
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    set("TMPDIR", QStringLiteral("tmp"));
}

OwnHome::~OwnHome()
{
    if (FLock >= 0)
        ::close(FLock);
}

} // namespace karbo::test
