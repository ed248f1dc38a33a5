// The accident application's variants in the running program: the program's
// entry in this process on a data folder of the embedded server whose store
// holds the application variable "rzv", logged in as the administrator. Once
// the main window is up, the client of the program's registry delivers the
// variable, and the accident definitions follow it: the RZV level set and
// the constant captions of the reduced network.
#include "accidents/data/AccidentAppDefs.h"
#include "accidents/data/AppVariants.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "support/ProgramWorld.h"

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

class AccidentStartup : public karbo::test::ProgramWorld
{
protected:
    AccidentStartup() : ProgramWorld(cPassword) {}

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
};

} // namespace

TEST_F(AccidentStartup, TheRzvVariableOfTheStoreSelectsTheRzvLevelsInTheRunningProgram)
{
    StoreVar(QStringLiteral("RZV"), QStringLiteral("True"));
    TSeen seen;
    const bool up = Run([&](TMapMainForm&) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        seen.LoggedIn = asc && asc->OwnCID() != 0;
        if (asc) {
            seen.Rzv = asc->GetAppvar(QStringLiteral("rzv"));
            seen.Zefu = asc->GetAppvar(QStringLiteral("zefu"));
            seen.VarsTime = asc->GetTableTime(QStringLiteral("KarbolinexApp"), QStringLiteral("AppVars"));
        }
        LookAtDefinitions(seen);
    });
    EXPECT_EQ(ExitCode, 0);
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
    const bool up = Run([&](TMapMainForm&) { LookAtDefinitions(seen); });
    EXPECT_EQ(ExitCode, 0);
    ASSERT_TRUE(up) << Messages.join(u'|').toStdString();
    EXPECT_EQ(seen.Set, alsC);
    EXPECT_EQ(seen.LevelCount, 6);
    EXPECT_EQ(seen.SectionRed1Caption, QStringLiteral("Uzel QXU 1"));
    EXPECT_EQ(seen.NodeRedCaption, QStringLiteral("Číslo uzlu QXU"));
}

} // namespace accidentstartuptest
