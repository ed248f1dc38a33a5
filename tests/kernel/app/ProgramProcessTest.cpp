// The built executable in processes of its own, copied to a temporary folder
// so that its connection file, data folder, settings and runtime folder are
// the test's: the switches, SIGTERM, and a second start beside a running one.
#include "kernel/app/MapInit.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/controls/Resources.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <sqlite3.h>

namespace programprocesstest {

namespace {

class ProgramProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        Exe = Dir.file(QStringLiteral("karbolinex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARBO_EXECUTABLE), Exe));
        QFile f(Dir.file(QStringLiteral("karbolinex.asc")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + Data().toUtf8() + "\n"));
        f.close();
        for (const char* sub : {"home", "config", "state", "run"})
            QDir().mkpath(Dir.file(QLatin1String(sub)));
        QFile::setPermissions(Dir.file(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("HOME"), Dir.file(QStringLiteral("home")));
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.file(QStringLiteral("config")));
        Env.insert(QStringLiteral("XDG_DATA_HOME"), Dir.file(QStringLiteral("home")));
        Env.insert(QStringLiteral("XDG_STATE_HOME"), Dir.file(QStringLiteral("state")));
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Dir.file(QStringLiteral("run")));
        Env.insert(QStringLiteral("TMPDIR"), Dir.path());
        Env.insert(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"), QStringLiteral("Heslo-správce-42"));
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QString Data() const { return Dir.file(QStringLiteral("data")); }

    // Runs the program to its end; the exit code, -1 when it crashed or hung.
    int Exec(const QStringList& Args, const QProcessEnvironment& E, QString* StdErr = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(E);
        p.start(Exe, Args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (StdErr)
            *StdErr = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The names, sizes and times of the files of the data folder.
    QStringList DataFiles() const
    {
        QStringList files;
        QDirIterator it(Data(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            files << QStringLiteral("%1 %2 %3")
                         .arg(fi.filePath())
                         .arg(fi.size())
                         .arg(fi.lastModified().toMSecsSinceEpoch());
        }
        files.sort();
        return files;
    }
    // Starts the program as "admin"; it stops at its login dialog, since
    // the first attempt without a password is refused.
    // Started and past its single-instance check; with Settle it has also
    // had the time to reach its dialog.
    void StartWaiting(QProcess& P, bool Settle = true)
    {
        P.setProcessEnvironment(Env);
        P.start(Exe, {QStringLiteral("admin")});
        ASSERT_TRUE(P.waitForStarted());
        // The lock file tells that it is past the single-instance check.
        for (int i = 0; i < 600 && !QFileInfo::exists(Dir.file(QStringLiteral("run/karbolinex.lock"))); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(Dir.file(QStringLiteral("run/karbolinex.lock"))));
        if (Settle)
            QThread::msleep(1500);
        ASSERT_EQ(P.state(), QProcess::Running);
    }

    karbo::test::TempDir Dir;
    QString Exe;
    QProcessEnvironment Env;
};

} // namespace

TEST_F(ProgramProcess, SetupProvisionsOnceAndAgainChangesNothing)
{
    QString err;
    ASSERT_EQ(Exec({QStringLiteral("/SeTuP")}, Env, &err), 0) << err.toStdString();
    const QStringList first = DataFiles();
    ASSERT_FALSE(first.isEmpty());
    QThread::msleep(20);
    ASSERT_EQ(Exec({QStringLiteral("/setup")}, Env, &err), 0) << err.toStdString();
    EXPECT_EQ(DataFiles(), first);
}

// Every store of a data folder: its tables, indexes and triggers with the
// rows of each table.
QStringList StoresOf(const QString& Folder)
{
    QStringList result;
    QDirIterator it(Folder, {QStringLiteral("*.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& file : files) {
        const QString store = QDir(Folder).relativeFilePath(file);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            result << store + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            continue;
        }
        QStringList tables;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name", -1,
                           &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            result << QStringLiteral("%1 %2 %3").arg(store, type, name);
            if (type == QStringLiteral("table"))
                tables << name;
        }
        sqlite3_finalize(st);
        for (const QString& table : tables) {
            QString count = QStringLiteral("?");
            const QByteArray sql = "SELECT count(*) FROM \"" + table.toUtf8() + "\"";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                count = QString::number(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            result << QStringLiteral("%1 %2 rows %3").arg(store, table, count);
        }
        sqlite3_close(db);
    }
    return result;
}

// A first start killed while it provisions (a power cut, kill -9) leaves a
// folder the next start completes: the same stores, tables and rows as a
// provisioning that ran through, wherever the kill struck.
TEST_F(ProgramProcess, AFirstSetupKilledAtAnyMomentIsCompletedByTheNext)
{
    const auto pointAt = [this](const QString& Folder) {
        QFile f(Dir.file(QStringLiteral("karbolinex.asc")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + Folder.toUtf8() + "\n"));
    };
    QString err;
    pointAt(Dir.file(QStringLiteral("whole")));
    ASSERT_EQ(Exec({QStringLiteral("/setup")}, Env, &err), 0) << err.toStdString();
    const QStringList whole = StoresOf(Dir.file(QStringLiteral("whole")));
    ASSERT_FALSE(whole.isEmpty());
    const auto started = [](const QString& Folder) {
        return QDirIterator(Folder, QDir::Files, QDirIterator::Subdirectories).hasNext();
    };
    int struckAtWork = 0;
    // The kill comes a while after the provisioning has made its first file,
    // however long the program took to get there.
    for (const int delayMs : {0, 1, 2, 4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192}) {
        const QString folder = Dir.file(QStringLiteral("killed-%1").arg(delayMs));
        pointAt(folder);
        QProcess p;
        p.setProcessEnvironment(Env);
        p.start(Exe, {QStringLiteral("/setup")});
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!started(folder) && p.state() == QProcess::Running && clock.elapsed() < 60000)
            QThread::usleep(200);
        QThread::msleep(delayMs);
        if (p.state() == QProcess::Running)
            ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        const QStringList left = StoresOf(folder);
        if (!left.isEmpty() && left != whole)
            ++struckAtWork;
        ASSERT_EQ(Exec({QStringLiteral("/setup")}, Env, &err), 0) << "killed " << delayMs << " ms after its first file: " << err.toStdString();
        EXPECT_EQ(StoresOf(folder), whole) << "killed " << delayMs << " ms after its first file";
    }
    // Some kill struck a provisioning at work: it left stores, yet not whole.
    EXPECT_GT(struckAtWork, 0);
}

TEST_F(ProgramProcess, SetupSetsApplicationVariablesAndRefusesOneWithoutAValue)
{
    QString err;
    ASSERT_EQ(Exec({QStringLiteral("/setup"), QStringLiteral("zefu=true"), QStringLiteral("export=slope")}, Env, &err), 0)
        << err.toStdString();
    EXPECT_EQ(Exec({QStringLiteral("/setup"), QStringLiteral("zefu")}, Env, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("jméno=hodnota"))) << err.toStdString();
    EXPECT_EQ(Exec({QStringLiteral("/setup"), QStringLiteral("a;b=1")}, Env, &err), 1);
    EXPECT_FALSE(err.isEmpty());
}

TEST_F(ProgramProcess, SetupThatCannotCreateItsFolderFailsOnStdErr)
{
    QFile f(Dir.file(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file stands where the folder should be made.
    f.write(("[Connection]\naddress=<dll>\ndata-path=" + Dir.file(QStringLiteral("karbolinex.asc")).toUtf8() +
             "/data\n"));
    f.close();
    QString err;
    EXPECT_EQ(Exec({QStringLiteral("/setup")}, Env, &err), 1);
    EXPECT_FALSE(err.isEmpty());
}

TEST_F(ProgramProcess, TheBatchExportRunsWithoutADisplay)
{
    QProcessEnvironment e = Env;
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QString err;
    // Without a central connection file the central server is this one.
    EXPECT_EQ(Exec({QStringLiteral("/exportvirud")}, e, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Zdrojový a centrální server jsou totožné!"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("no display"))) << err.toStdString();
}

TEST_F(ProgramProcess, KillRefusesAnythingButAnotherInstance)
{
    QString err;
    EXPECT_EQ(Exec({QStringLiteral("/KILL")}, Env, &err), 1);
    EXPECT_EQ(Exec({QStringLiteral("/kill"), QStringLiteral("abc")}, Env, &err), 1);
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_EQ(Exec({QStringLiteral("/kill"), QString::number(sleeper.processId())}, Env, &err), 1);
    EXPECT_EQ(sleeper.state(), QProcess::Running);
    sleeper.kill();
    sleeper.waitForFinished();
}

TEST_F(ProgramProcess, KillEndsAnotherInstance)
{
    QProcess running;
    StartWaiting(running);
    QString err;
    EXPECT_EQ(Exec({QStringLiteral("/kill"), QString::number(running.processId())}, Env, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(running.waitForFinished(10000));
}

TEST_F(ProgramProcess, SigTermEndsTheProgramInOrder)
{
    QProcess running;
    StartWaiting(running);
    ::kill(pid_t(running.processId()), SIGTERM);
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
}

// An end asked for while the program is still starting, before its first
// dialog, is kept until the start-up can take it.
TEST_F(ProgramProcess, SigTermDuringTheStartIsNotLost)
{
    QProcess running;
    StartWaiting(running, false);
    ::kill(pid_t(running.processId()), SIGTERM);
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
}

// A data path of a million characters: the error stands at once, and the
// program, waiting at its dialog, ends in order on SIGTERM.
TEST_F(ProgramProcess, AHugeDataPathShowsItsErrorAndSigTermEndsTheProgram)
{
    QFile f(Dir.file(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + Data().toUtf8() + '/' + QByteArray(1000000, 'd') +
            "\n");
    f.close();
    QProcess running;
    StartWaiting(running);
    ::kill(pid_t(running.processId()), SIGTERM);
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFileInfo::exists(Data()));
}

namespace {

// The same program in this process, pointed at the test's folders, with the
// answer to the question about the other instance.
class SecondInstance : public ProgramProcess
{
protected:
    void SetUp() override
    {
        ProgramProcess::SetUp();
        FRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", Dir.file(QStringLiteral("run")).toLocal8Bit());
        FExec = TAplikRes::ExecDialog;
        // A login in this process is cancelled: only the question matters.
        TAplikRes::ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
        ConnectionFileOverride = Dir.file(QStringLiteral("karbolinex.asc"));
        // This process's server keeps a data folder of its own beside the
        // other instance's.
        FHooks = StartupHooks;
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(Dir.file(QStringLiteral("data2")), [](const QString&, const QString&) {});
            InstallAppServerLibrary();
        };
        RegisterKernelStartupPieces();
        StartupLogFileName = Dir.file(QStringLiteral("here.log"));
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FExec;
        StartupHooks = FHooks;
        StartupLogFileName.clear();
        ConnectionFileOverride.clear();
        qputenv("XDG_RUNTIME_DIR", FRuntime);
        ProgramProcess::TearDown();
    }
    // Runs the entry in this process answering the question: 0 Cancel,
    // 1 No, 2 Yes. Returns the questions asked.
    QStringList RunHere(int Answer)
    {
        QStringList asked;
        TMessagePresenterScope scope([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                         bool, bool& Yes) {
            asked << Msg;
            Yes = Answer == 2;
            return Answer != 0;
        });
        QByteArray program("karbolinex");
        char* argv[] = {program.data(), nullptr};
        Code = MapProgramEntry(1, argv);
        return asked;
    }
    int Code = -1;

private:
    QByteArray FRuntime;
    std::function<int(QDialog&)> FExec;
    TStartupHooks FHooks;
};

const QString cQuestion = QStringLiteral(
    "Byla nalezena další instance aplikace.<br>Zrušit ji?<br>(prováděné změny mohou být ztraceny)");

} // namespace

TEST_F(SecondInstance, CancelEndsTheNewStart)
{
    QProcess running;
    StartWaiting(running);
    const QStringList asked = RunHere(0);
    EXPECT_EQ(asked, QStringList{cQuestion});
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(MapMainForm(), nullptr);
    EXPECT_EQ(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
}

TEST_F(SecondInstance, NoRunsBesideTheOther)
{
    QProcess running;
    StartWaiting(running);
    const QStringList asked = RunHere(1);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), cQuestion);
    // The start-up went on to its login, which this test cancels.
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
}

TEST_F(SecondInstance, YesEndsTheOtherInOrderFirst)
{
    QProcess running;
    StartWaiting(running);
    const QStringList asked = RunHere(2);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), cQuestion);
    // It may have ended while this process waited for its lock.
    EXPECT_TRUE(running.state() == QProcess::NotRunning || running.waitForFinished(20000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_EQ(Code, 0);
}

} // namespace programprocesstest
