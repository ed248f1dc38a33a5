// The accident application through the program's real start-up, per
// variant: the administrator logs in, the layer offers the application's
// graphic file, which is created with the levels that the accident
// interface registered and, in the same step, with every internal database
// of the variant, and the logout lets the interface go. Also the
// start-up wiring and the login's steps on their own.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "app/KarbolinexLogin.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/support/AccidentProgram.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"

#include "AccidentAppWorld.h"

#include <QAction>
#include <ostream>

namespace accidentprogramtest {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// ---------------------------------------------------------------- the user's program

struct TProgramCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    QList<int> Levels;
    // The tables beside the file after the first login, by suffix.
    QStringList Tables;
};

void PrintTo(const TProgramCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TProgramCase ProgramCases[] = {
    {"Plain", {}, {1, 2, 3, 4, 10, 11},
     {u("_Uzel"), u("_Usek"), u("_UzelLok"), u("_UsekLok"), u("_NehPol"), u("_NehRzv"), u("_NehChod"), u("_NehVoz"),
      u("_NehNasl"), u("_Qxu")}},
    {"Zefu", {{u("zefu"), u("true")}}, {1, 2, 3, 4, 10},
     {u("_Uzel"), u("_Usek"), u("_UzelLok"), u("_UsekLok"), u("_NehPol"), u("_NehChod"), u("_NehVoz"), u("_NehNasl"),
      u("_Qxu")}},
    {"Rzv", {{u("RZV"), u("True")}}, {1, 2, 3, 4, 11, 20, 21, 22, 23, 24, 25, 26, 27},
     {u("_Uzel"), u("_Usek"), u("_UzelLok"), u("_UsekLok"), u("_NehRzv"), u("_Qxu")}},
};

// What the running program showed.
struct TSeen
{
    bool Accident = false;
    QString ActiveTable;
    QList<int> AppLevels;
    QList<int> FileLevels;
    QStringList Tables;
    QStringList Missing;
    bool NodeOpened = false;
    QString ActiveUserName;
    bool ReleasedAtLogout = false;
};

class AccidentUser : public karbo::test::AccidentProgram, public testing::WithParamInterface<TProgramCase>
{
};

TEST_P(AccidentUser, TheApplicationFileCarriesTheVariantsLevelsAndItsInternalDatabasesAtOnce)
{
    StoreVars(GetParam().Vars);
    TSeen seen;
    std::weak_ptr<IGrfAppInterface> held;
    const bool up = Run(
        [&](TMapMainForm&) {
            const auto layer = Layer();
            ASSERT_TRUE(layer);
            const IGrfAppInterfacePtr app = layer->App();
            held = app;
            seen.Accident = std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(app) != nullptr;
            TGrfAppLevelRec rec;
            for (int i = 0; i < app->GetLevelCount(); ++i)
                if (app->GetLevelRec(i, rec))
                    seen.AppLevels << rec.Number;
            seen.ActiveTable = layer->ActiveTableName();
            if (const IGrfFilePtr file = layer->ActiveFile(true)) {
                const auto levels = std::dynamic_pointer_cast<IObjLevels>(
                    file->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0)));
                if (levels)
                    for (int i = 0; i < levels->LevelCount(); ++i)
                        seen.FileLevels << levels->GetLevelRec(i).Number;
            }
            const auto ida = Map->GetIda();
            const QString db = layer->ActiveDatabaseName();
            for (const QString& suffix : GetParam().Tables)
                if (!ida->TableExists(ida->GetDefaultSession(), db, seen.ActiveTable + suffix))
                    seen.Missing << suffix;
            // The police details exist in the variants that have police accidents only.
            for (const QString& suffix : {u("_NehChod"), u("_NehPol")})
                if (ida->TableExists(ida->GetDefaultSession(), db, seen.ActiveTable + suffix))
                    seen.Tables << suffix;
            seen.NodeOpened = app->PrimaryActiveDatabase(1, false, true) != nullptr;
            seen.ActiveUserName = Map->GetSysAdmin()->GetActiveUserRec().Common.LoginName;
        },
        [&](TMapMainForm&) { seen.ReleasedAtLogout = held.expired(); });
    ASSERT_TRUE(up) << Messages.join(u'|').toStdString();
    EXPECT_EQ(ExitCode, 0);
    EXPECT_TRUE(seen.Accident);
    EXPECT_EQ(seen.AppLevels, GetParam().Levels);
    // The server names the application's file; the offer was answered Yes.
    EXPECT_EQ(seen.ActiveTable, cAppServerDefaultAppTable);
    EXPECT_TRUE(Messages.contains(u("Založit aplikační soubor Nehody?"))) << Messages.join(u'|').toStdString();
    EXPECT_EQ(seen.FileLevels, GetParam().Levels);
    EXPECT_EQ(seen.Missing, QStringList()) << "created with the file, before anything opened them";
    if (GetParam().Tables.contains(u("_NehPol")))
        EXPECT_EQ(seen.Tables, (QStringList{u("_NehChod"), u("_NehPol")}));
    else
        EXPECT_EQ(seen.Tables, QStringList());
    EXPECT_TRUE(seen.NodeOpened) << "opened without creating it" << Messages.join(u'|').toStdString();
    // Nothing went wrong on the way: no message but the offer.
    EXPECT_EQ(Messages.filter(u("nelze")), QStringList()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(seen.ActiveUserName, u("ADMIN"));
    EXPECT_TRUE(seen.ReleasedAtLogout);
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, AccidentUser, testing::ValuesIn(ProgramCases),
                         [](const testing::TestParamInfo<TProgramCase>& Info) { return Info.param.Name; });

// ---------------------------------------------------------------- start-up wiring

TEST(KarbolinexStartup, TheRegistrationMakesTheApplicationsStartUpAndLoginClasses)
{
    const TMapInitFactory savedInit = MapInitClass;
    const TMapLoginFactory savedLogin = MapLoginClass;
    RegisterKarbolinexApp();
    const std::unique_ptr<TMapInit> init = MapInitClass();
    const std::unique_ptr<TMapLogin> login = MapLoginClass();
    MapInitClass = savedInit;
    MapLoginClass = savedLogin;
    EXPECT_NE(dynamic_cast<TKarbolinexInit*>(init.get()), nullptr);
    EXPECT_NE(dynamic_cast<TKarbolinexLogin*>(login.get()), nullptr);
    EXPECT_EQ(init->ClassName(), u("TKarbolinexInit"));
    EXPECT_EQ(login->ClassName(), u("TKarbolinexLogin"));
    // The report templates' resources came with the registration.
    EXPECT_FALSE(FindResourceModule(u("STAT_RED"), u("RCDATA")).isEmpty());
}

// ---------------------------------------------------------------- the login's steps

class TSteps : public TKarbolinexLogin
{
public:
    using TKarbolinexLogin::Done_AppSpecifics;
    using TKarbolinexLogin::Init_AppSpecifics;
};

class LoginSteps : public accidentapp_world::AccidentAppWorld
{
};

TEST_F(LoginSteps, TheLoginAttachesAndActivatesTheInterfaceAndTheLogoutPutsTheKernelsBack)
{
    QAction dgn;
    dgn.setObjectName(u("A_GrfExportToDGN"));
    int kernelRuns = 0;
    QObject::connect(&dgn, &QAction::triggered, [&kernelRuns] { ++kernelRuns; });
    Gui->Actions.RegisterAction(&dgn);

    TSteps steps;
    steps.Init_AppSpecifics();
    const IGrfAppInterfacePtr app = Layers->Grf->GetApp();
    ASSERT_TRUE(std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(app));
    // Activated: the plain variant's levels are there.
    EXPECT_EQ(app->GetLevelCount(), 6);
    // The export to DGN is the application's: it asks for the active file.
    dgn.trigger();
    EXPECT_EQ(kernelRuns, 0);
    EXPECT_EQ(Layers->Grf->ActiveFileAsked, 1);

    const std::weak_ptr<IGrfAppInterface> held = app;
    const_cast<IGrfAppInterfacePtr&>(app).reset();
    steps.Done_AppSpecifics();
    EXPECT_TRUE(held.expired());
    const IGrfAppInterfacePtr neutral = Layers->Grf->GetApp();
    ASSERT_TRUE(neutral);
    EXPECT_FALSE(std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(neutral));
    EXPECT_EQ(neutral->GetLevelCount(), 0);
    // The deactivation let go of the server's messages.
    EXPECT_FALSE(World.Asc->GetReceiveMessage(mtUpdateFileAccess));
}

} // namespace

} // namespace accidentprogramtest
