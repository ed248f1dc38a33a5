// One data folder, one built-in server: a second program on a folder in use
// is refused with who holds it and from where; the folder of a program that
// died on this machine is free again.
#include "AppServerFixture.h"

#include "platform/appserver/AppServerLibrary.h"
#include "platform/appserver/DataFolderLock.h"

#include <QFile>
#include <QSysInfo>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace datafolderlocktest {

using namespace appsrvtest;

// Another program holding Folder: a child process that takes the folder's
// lock and waits to be killed (or ends at once without releasing it).
struct TOtherProgram
{
    explicit TOtherProgram(const QString& Folder, bool EndAtOnce = false)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        Pid = fork();
        if (Pid == 0) {
            QString error;
            auto lock = TDataFolderLock::Take(Folder, error);
            const char c = lock ? '1' : '0';
            (void)!write(ready[1], &c, 1);
            if (!EndAtOnce)
                pause();
            _exit(0); // dies without releasing the lock
        }
        char c = 0;
        Held = read(ready[0], &c, 1) == 1 && c == '1';
        close(ready[0]);
        close(ready[1]);
        if (EndAtOnce && Pid > 0) {
            waitpid(Pid, nullptr, 0);
            Pid = -1;
        }
    }
    ~TOtherProgram() { End(); }
    void End()
    {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
            Pid = -1;
        }
    }
    pid_t Pid = -1;
    bool Held = false;
};

QString OwnUser()
{
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

TEST(DataFolderLock, ASecondProgramOnTheFolderIsRefusedWithWhoHoldsItAndFromWhere)
{
    karbo::test::TempDir dir;
    const QString data = dir.file(QStringLiteral("data"));
    TOtherProgram other(data);
    ASSERT_TRUE(other.Held);
    QString error;
    EXPECT_FALSE(TDataFolderLock::Take(data, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Složku dat ") + data + QStringLiteral(" už používá jiný spuštěný program")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("uživatel ") + OwnUser() + QStringLiteral(" na počítači ") +
                               QSysInfo::machineHostName() + QStringLiteral(", proces ") + QString::number(other.Pid)))
        << error.toStdString();
    // Once it has ended, the folder is this program's.
    other.End();
    error.clear();
    EXPECT_TRUE(TDataFolderLock::Take(data, error)) << error.toStdString();
}

TEST(DataFolderLock, TheFolderOfAProgramThatDiedOnThisMachineIsFreeAgain)
{
    karbo::test::TempDir dir;
    const QString data = dir.file(QStringLiteral("data"));
    const TOtherProgram dead(data, true);
    ASSERT_TRUE(dead.Held);
    ASSERT_TRUE(QFile::exists(data + QLatin1Char('/') + TDataFolderLock::FileName)) << "it left its lock";
    QString error;
    auto lock = TDataFolderLock::Take(data, error);
    EXPECT_TRUE(lock) << error.toStdString();
    // The lock goes with its holder, and so does what it says of him.
    lock.reset();
    EXPECT_FALSE(QFile::exists(data + QLatin1Char('/') + TDataFolderLock::FileName));
}

TEST(DataFolderLock, TheBuiltInServerDoesNotStartOnAFolderAnotherProgramServes)
{
    TAdminPasswordEnv env("abc-123");
    karbo::test::TempDir dir;
    const QString data = dir.file(QStringLiteral("data"));
    AppServerConfigure(data, {});
    const TAscServerLibrary lib = AppServerLibrary();
    {
        TOtherProgram other(data);
        ASSERT_TRUE(other.Held);
        EXPECT_FALSE(lib.Init());
        EXPECT_TRUE(lib.LastError().contains(QStringLiteral("už používá jiný spuštěný program")))
            << lib.LastError().toStdString();
        EXPECT_FALSE(AppServerRunning());
    }
    ASSERT_TRUE(lib.Init()) << lib.LastError().toStdString();
    EXPECT_TRUE(AppServerRunning());
    lib.Done();
    AppServerConfigure(QString(), {});
}

} // namespace datafolderlocktest
