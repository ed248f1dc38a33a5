// The accident application's variants in the running program: the program's
// entry in this process on a data folder of the embedded server whose store
// holds the application variable "rzv", logged in as the administrator. Once
// the main window is up, the client of the program's registry delivers the
// variable, and the accident definitions follow it: the RZV level set and
// the constant captions of the reduced network.
#include "accidents/data/AccidentAppDefs.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/EngineSession.h"
#include "support/ProgramStart.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace accidentstartuptest {

namespace {

const char* const cPassword = "Nehody-správce-27";

// What the running program showed while its main window was up.
struct TSeen
{
    bool Up = false;
    bool LoggedIn = false;
    QString Rzv;
    QString Zefu;
    TAccidentLevelSet Set = alsA;
    qsizetype LevelCount = 0;
    QString SectionRed1Caption;
    QString NodeRedCaption;
    TDateTime VarsTime = 0;
};

class AccidentStartup : public testing::Test
{
protected:
    void SetUp() override
    {
        Start.emplace(Dir.path(), QByteArray(cPassword));
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(Dir.file(QStringLiteral("data")), [](const QString&, const QString&) {});
            InstallAppServerLibrary();
        };
        RegisterKernelStartupPieces();
        RegisterDisplayStartupPieces();
        RegisterServiceCreator(QStringLiteral("TLayerMgr"),
                               [](IMapInterface& Registry) { Registry.SetLayers(std::make_shared<TLayerMgr>()); });
        RegisterLayerGrfClass();
    }
    void TearDown() override
    {
        RegisterLayerClass(ltGrf, nullptr);
        RegisterServiceCreator(QStringLiteral("TLayerMgr"), {});
        Start.reset();
    }
    // Runs the program's entry, logging in as the administrator; Look runs
    // once the main window is up and logged in, then the window closes.
    // False when the window never came up.
    bool Run(const std::function<void()>& Look)
    {
        bool up = false;
        LoginNameFromCommandLine = true;
        TAplikRes::ExecDialog = [](QDialog& d) {
            auto* login = dynamic_cast<TfrmAppLogin*>(&d);
            return login ? AnswerLogin(*login, QString::fromUtf8(cPassword)) : int(QDialog::Rejected);
        };
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TMapMainForm* main = MapMainForm();
            if (!main || !main->LoggedIn() || up)
                return;
            up = true;
            Look();
            main->close();
        });
        poll.start();
        QByteArray program("karbolinex"), name("admin");
        char* argv[] = {program.data(), name.data(), nullptr};
        EXPECT_EQ(MapProgramEntry(2, argv), 0);
        return up;
    }
    // What the accident definitions say under the running program's variables.
    static void LookAtDefinitions(TSeen& Seen)
    {
        Seen.Set = AccidentLevelSetNow();
        Seen.LevelCount = AccidentLevels(Seen.Set).size();
        for (const TidaField& f : tUsekDef::UsekFieldDef())
            if (f.Name == QLatin1String("Red1"))
                Seen.SectionRed1Caption = f.Caption;
        for (const TidaIndex& i : tUzelDef::UzelIndexDef())
            if (i.Name == QLatin1String("Red"))
                Seen.NodeRedCaption = i.Caption;
    }

    // The variable written into the data folder's store before the program
    // starts, as the administrator's tools will write it.
    void StoreVar(const QString& Name, const QString& Value)
    {
        TidaManager tool;
        ASSERT_TRUE(AddEngineSession(tool, QStringLiteral("tool")));
        QString error;
        ASSERT_TRUE(AppServerProvision(tool, QStringLiteral("tool"), Dir.file(QStringLiteral("data")), {}, error))
            << error.toStdString();
        ASSERT_TRUE(AppServerWriteAppVar(tool, QStringLiteral("tool"), Name, Value, error)) << error.toStdString();
    }

    karbo::test::TempDir Dir;
    QStringList Messages;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Messages << Msg;
            return true;
        }};
    std::optional<TProgramStartScope> Start;
};

} // namespace

TEST_F(AccidentStartup, TheRzvVariableOfTheStoreSelectsTheRzvLevelsInTheRunningProgram)
{
    StoreVar(QStringLiteral("RZV"), QStringLiteral("True"));
    TSeen seen;
    const bool up = Run([&] {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        seen.LoggedIn = asc && asc->OwnCID() != 0;
        if (asc) {
            seen.Rzv = asc->GetAppvar(QStringLiteral("rzv"));
            seen.Zefu = asc->GetAppvar(QStringLiteral("zefu"));
            seen.VarsTime = asc->GetTableTime(QStringLiteral("KarbolinexApp"), QStringLiteral("AppVars"));
        }
        LookAtDefinitions(seen);
    });
    ASSERT_TRUE(up) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(seen.LoggedIn);
    EXPECT_EQ(seen.Rzv, QStringLiteral("True"));
    EXPECT_TRUE(seen.Zefu.isEmpty());
    EXPECT_EQ(seen.Set, alsB);
    EXPECT_EQ(seen.LevelCount, 13);
    EXPECT_EQ(seen.SectionRed1Caption, QStringLiteral("Redukovaná síť I"));
    EXPECT_EQ(seen.NodeRedCaption, QStringLiteral("Číslo redukované sítě"));
    EXPECT_GT(seen.VarsTime, 0);
    // Nothing went wrong on the way: the only questions are the offer of the
    // application's graphic file that the server names and the one of closing.
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("Založit aplikační soubor Nehody?"),
                                     QStringLiteral("Ukončit program?")}));
}

// Without variables in the store the program runs the QXU variant.
TEST_F(AccidentStartup, WithoutVariablesTheProgramRunsTheQxuVariant)
{
    TSeen seen;
    ASSERT_TRUE(Run([&] { LookAtDefinitions(seen); })) << Messages.join(u'|').toStdString();
    EXPECT_EQ(seen.Set, alsC);
    EXPECT_EQ(seen.LevelCount, 6);
    EXPECT_EQ(seen.SectionRed1Caption, QStringLiteral("Uzel QXU 1"));
    EXPECT_EQ(seen.NodeRedCaption, QStringLiteral("Číslo uzlu QXU"));
}

} // namespace accidentstartuptest
