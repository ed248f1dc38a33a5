// The batch export as the program runs it in a process of its own: a copy
// of the built executable beside its connection files, with the test's
// folders for everything else. This installation's server is data folder
// A, the central one B.
#include "tests/accidents/app/CentralWorld.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace batchexportprocesstest {

namespace {

using namespace central_world;

class BatchExportProcess : public CentralWorld
{
protected:
    void SetUp() override
    {
        CentralWorld::SetUp();
        Exe = Dir.file(QStringLiteral("karbolinex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARBO_EXECUTABLE), Exe));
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
        // No window system at all: the batch needs none.
        Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Env.remove(QStringLiteral("DISPLAY"));
        Env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    int Exec(const QStringList& Args, QString& StdErr)
    {
        QProcess p;
        p.setProcessEnvironment(Env);
        p.start(Exe, Args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        StdErr = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString Exe;
    QProcessEnvironment Env;
};

TEST_F(BatchExportProcess, MovesEveryPlaceWithItsSketchAndEndsWithZero)
{
    Seed(Folder("A"), 4, 3);
    Seed(Folder("B"), 1, 0); // the central server has a place of its own
    QString err;
    ASSERT_EQ(Exec({QStringLiteral("/exportvirud")}, err), 0) << err.toStdString();
    EXPECT_EQ(Count(Folder("A")), (TCounts{0, 0, 0, 0}));
    // Place 1 exists there: the moved one is renumbered, nothing is lost.
    EXPECT_EQ(Count(Folder("B")), (TCounts{5, 12, 5, 12}));
    // It says what moved, and in Czech only.
    EXPECT_TRUE(err.contains(QStringLiteral("přesunuto míst střetů: 4 z 4."))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("WARNING"))) << err.toStdString();
}

TEST_F(BatchExportProcess, WithoutACentralFileItStopsAtTheSameServer)
{
    Seed(Folder("A"), 1, 1);
    QFile::remove(Dir.file(QStringLiteral("karbolinex.cen")));
    QString err;
    EXPECT_EQ(Exec({QStringLiteral("/ExportVIRud")}, err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Zdrojový a centrální server jsou totožné!"))) << err.toStdString();
    EXPECT_EQ(Count(Folder("A")), (TCounts{1, 1, 1, 1}));
}

TEST_F(BatchExportProcess, AnyOtherFirstArgumentStartsTheProgram)
{
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(Env);
    p.start(Exe, {QStringLiteral("/exportvirudx")});
    ASSERT_TRUE(p.waitForStarted());
    // Past the single-instance check: the normal start, which the batch
    // never reaches; it waits at its login until told to end.
    for (int i = 0; i < 600 && !QFileInfo::exists(Dir.file(QStringLiteral("run/karbolinex.lock"))); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFileInfo::exists(Dir.file(QStringLiteral("run/karbolinex.lock"))));
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    EXPECT_EQ(Count(Folder("B")), (TCounts{0, 0, 0, 0}));
}

} // namespace

} // namespace batchexportprocesstest
