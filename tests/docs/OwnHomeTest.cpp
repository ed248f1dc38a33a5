// The test processes' own homes: a home whose process was killed is
// removed by the next process, a live one's never.
#include "support/OwnHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <ctime>
#include <sys/file.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using karbo::test::SweepDeadHomes;

namespace {

QString makeHome(const QString& Folder, const QString& Name, const QString& LockFile)
{
    const QString home = Folder + u'/' + Name;
    EXPECT_TRUE(QDir().mkpath(home + QStringLiteral("/home/.config")));
    QFile data(home + QStringLiteral("/home/store.db"));
    EXPECT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("data");
    if (!LockFile.isEmpty()) {
        QFile lock(home + u'/' + LockFile);
        EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    return home;
}

int lockOf(const QString& Home)
{
    return ::open(QFile::encodeName(Home + QStringLiteral("/owner.lock")).constData(), O_RDWR | O_CLOEXEC);
}

} // namespace

TEST(OwnHome, TheHomeOfAKilledProcessGoesAndALiveOnesStays)
{
    karbo::test::TempDir folder;
    const QString dead = makeHome(folder.path(), QStringLiteral("karbo-test-home-dead01"), QStringLiteral("owner.lock"));
    const QString held = makeHome(folder.path(), QStringLiteral("karbo-test-home-held01"), QStringLiteral("owner.lock"));
    const QString killed = makeHome(folder.path(), QStringLiteral("karbo-test-home-kill01"), QStringLiteral("owner.lock"));
    // Being made: its lock not yet in place under its name.
    const QString fresh = makeHome(folder.path(), QStringLiteral("karbo-test-home-new001"), QStringLiteral("owner.lock.new"));
    // What a process ended while removing its home leaves: no lock, long
    // since; and the same made just now, which may be a home being made.
    const QString remains = makeHome(folder.path(), QStringLiteral("karbo-test-home-rest01"), QString());
    const QString recent = makeHome(folder.path(), QStringLiteral("karbo-test-home-rest02"), QString());
    const timeval longAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(remains).constData(), longAgo), 0);
    // Not a test's home at all.
    const QString other = makeHome(folder.path(), QStringLiteral("qt_temp-other1"), QStringLiteral("owner.lock"));

    // Held by this process through a description of its own.
    const int heldLock = lockOf(held);
    ASSERT_GE(heldLock, 0);
    ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);

    // Held by another process, which is then killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QByteArray killedLock = QFile::encodeName(killed + QStringLiteral("/owner.lock"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(killedLock.constData(), O_RDWR);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(ok, '1');

    EXPECT_EQ(SweepDeadHomes(folder.path()), 2);
    EXPECT_FALSE(QDir(dead).exists());
    EXPECT_FALSE(QDir(remains).exists());
    EXPECT_TRUE(QFile::exists(killed + QStringLiteral("/home/store.db"))) << "its process still runs";

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(SweepDeadHomes(folder.path()), 1);
    EXPECT_FALSE(QDir(killed).exists());

    for (const QString& kept : {held, fresh, recent, other})
        EXPECT_TRUE(QFile::exists(kept + QStringLiteral("/home/store.db"))) << kept.toStdString();
    ::close(heldLock);
}

TEST(OwnHome, ThisProcesssOwnHomeIsHeldAgainstEverySweep)
{
    const QString home = QDir::homePath();
    const QString ownHome = QFileInfo(home).dir().path();
    ASSERT_TRUE(QFileInfo(ownHome).fileName().startsWith(QLatin1String(karbo::test::cOwnHomePrefix)))
        << ownHome.toStdString();
    SweepDeadHomes(QFileInfo(ownHome).dir().path());
    EXPECT_TRUE(QDir(ownHome).exists());
    EXPECT_TRUE(QFile::exists(ownHome + QStringLiteral("/owner.lock")));
}
