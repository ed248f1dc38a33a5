/*
 * Runs a test case of this binary as a second process under unshare, and gives that process the
 * means to mount a small tmpfs, point the program's data folder at it and use up its room. The
 * parent passes the mount point through an environment variable, which the child reads back before
 * it mounts. Both fill functions work on one filler file, so deleting that file gives back all
 * they took.
 */
#include "journeys/DiskFullSteps.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

namespace journey {

qint64 FreeBytes(const QString& Path)
{
    struct statvfs s {};
    if (statvfs(QFile::encodeName(Path).constData(), &s) != 0)
        return -1;
    // f_bavail counts the blocks an unprivileged user may still take, in units of f_frsize.
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

bool FillDisk(const QString& Disk, qint64 Left)
{
    QFile f(Disk + QStringLiteral("/zaloha-fotografii.bin"));
    // Truncating gives an earlier filler's room back before anything is measured, so a full disk
    // can be refilled to leave more free.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray block(64 * 1024, 'z');
    // Stops while more than Left is still free: with Left at 8 MiB, the last block is written only
    // if over 8 MiB remain after it.
    while (FreeBytes(Disk) - block.size() > Left)
        if (f.write(block) != block.size())
            return false;
    return f.flush();
}

bool FillDiskToTheLastByte(const QString& Disk)
{
    QFile f(Disk + QStringLiteral("/zaloha-fotografii.bin"));
    // Unbuffered: each refused write is seen at once, not at a later flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(64 * 1024, 'z');
    // A size that fits is tried again, a refused one is halved: 65536, 32768, down to 1, then 0
    // ends the loop.
    for (qsizetype size = block.size(); size > 0;)
        if (f.write(block.constData(), size) != size)
            size /= 2;
    return FreeBytes(Disk) == 0;
}

bool Mount(const QString& Disk, const QString& Options)
{
    QStringList arguments{QStringLiteral("-o"), Options};
    // A remount changes the tmpfs already at Disk, so it needs neither type nor source.
    if (!Options.startsWith(QStringLiteral("remount")))
        arguments = QStringList{QStringLiteral("-t"), QStringLiteral("tmpfs")} + arguments << QStringLiteral("tmpfs");
    return QProcess::execute(QStringLiteral("mount"), arguments << Disk) == 0;
}

QString DataOnASmallDisk(TJourney& J, const QString& Options)
{
    const QString disk = qEnvironmentVariable(cDiskVariable);
    if (disk.isEmpty() || !Mount(disk, Options))
        return QString();
    QFile f(J.File(QStringLiteral("karbolinex.asc")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + (disk + QStringLiteral("/data")).toUtf8() + "\n");
    return disk;
}

void RunOnASmallDisk(const char* Test)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    ASSERT_FALSE(unshare.isEmpty()) << "util-linux's unshare is missing";
    karbo::test::TempDir place;
    const QString disk = place.file(QStringLiteral("maly-disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    QProcess onTheDisk;
    journey::PrepareSecondProgram(onTheDisk, cDiskVariable, disk);
    // Its own mount namespace (and, for a user who is not root, a user
    // namespace in which it may mount).
    QStringList arguments{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};
    if (geteuid() != 0)
        arguments << QStringLiteral("--map-root-user");
    // The cases meant for the small disk are DISABLED_, which gtest passes over without this flag
    // even when the filter names them.
    arguments << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_also_run_disabled_tests")
              << QStringLiteral("--gtest_filter=") + QString::fromLatin1(Test);
    onTheDisk.start(unshare, arguments);
    ASSERT_TRUE(onTheDisk.waitForStarted(10000));
    const bool ended = onTheDisk.waitForFinished(1200000);
    if (!ended)
        onTheDisk.kill();
    onTheDisk.waitForFinished(10000);
    const QString output = QString::fromLocal8Bit(onTheDisk.readAll());
    // Comes before the checks below, so a refused namespace skips the case instead of failing it.
    if (geteuid() != 0 && output.contains(QStringLiteral("unshare failed")))
        GTEST_SKIP() << "this machine lets no user namespace be made: " << output.toStdString();
    ASSERT_TRUE(ended) << "the program on the small disk did not end:\n" << output.toStdString();
    EXPECT_EQ(onTheDisk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(onTheDisk.exitCode(), 0) << output.toStdString();
    // An exit code of 0 alone would also fit a run in which the case was skipped.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // The small disk went with its namespace.
    EXPECT_TRUE(QDir(disk).isEmpty());
}

} // namespace journey
