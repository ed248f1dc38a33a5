// The action table and the application interface's actions: the kernel's
// rows against a table written down by hand, the application's rows,
// whether an action exists and may run (in general and in a level), the
// remembered answers of the rights, the dispatch of an accepted action and
// the registration of the actions' rights.
#include "kernel/base/DbActionTable.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/users/StandInUsers.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

namespace grfappinterfaceactionstest {

namespace {

// Checks the action table and TGrfAppInterface against in-memory doubles. The fixture puts a new
// map interface into the global Map and gives it a rights manager, a GUI with a changeable kind
// and a recording layer. Tests register rows and levels through App, then compare the table, the
// questions put to the rights manager, the calls the layer wrote down or the rights registered.
// The action table, the class creators and Map outlive a single test, so TearDown puts them back;
// a row or level permission left out of place would change the counts that other tests expect.
QString u(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------- the kernel's rows

// A row in the notation of the hand-written table: "-" for an empty value,
// "any" for an empty kind set, the places without their prefix.
QStringList Render(const TDbActionRec& R)
{
    const auto dash = [](const QString& S) { return S.isEmpty() ? QStringLiteral("-") : S; };
    // The three arrays are indexed by the numeric value of an enumerator, so their order must
    // follow the enums. A new enumerator needs its text here before a row may use it, because an
    // index past the end reads outside the array.
    static const char* const counts[] = {"-", "dacMaxOne", "dacOne", "dacMore", "dacMoreThanOne"};
    static const char* const levels[] = {"-", "dalActive", "dalWork", "dalAll"};
    static const char* const places[] = {"Menu", "Main", "Objects", "Ident", "Browser", "Popup"};
    QStringList kinds;
    // Kinds are tried from 0 to 15 in rising order, so the text does not depend on how the set was
    // filled: a set made of 5 and 2 gives "2,5".
    for (uint8_t k = 0; k < 16; ++k)
        if (R.Kinds.Contains(k))
            kinds << QString::number(k);
    QStringList addTo;
    for (int p = 0; p <= int(TDbActionAddType::atPopup); ++p)
        if (R.AddTo.Contains(TDbActionAddType(p)))
            addTo << QString::fromLatin1(places[p]);
    // Fourteen cells in the column order of the hand-written table without its first column.
    // Moving an entry here needs the same move in the table. An Icon of 7 with an IconCheck of 8
    // is written as "7/8".
    return {R.Name,
            R.Caption,
            dash(R.ShortCut),
            R.Mode == damButton ? QStringLiteral("button") : QStringLiteral("submenu"),
            QStringLiteral("%1/%2").arg(R.Icon).arg(R.IconCheck),
            QString::fromLatin1(counts[R.CountTest]),
            QString::fromLatin1(levels[R.LevelTest]),
            R.LevelCountTest == dalcOneLevel ? QStringLiteral("dalcOneLevel") : QStringLiteral("-"),
            kinds.isEmpty() ? QStringLiteral("any") : kinds.join(QLatin1Char(',')),
            R.KindCountTest == dakcOneKind ? QStringLiteral("dakcOneKind") : QStringLiteral("-"),
            R.FileAcces == dafReadOnly ? QStringLiteral("RO") : QStringLiteral("RW"),
            dash(addTo.join(QLatin1Char(','))),
            R.Share ? QStringLiteral("yes") : QStringLiteral("-"),
            R.Portable ? QStringLiteral("yes") : QStringLiteral("-")};
}

TEST(KernelActionTable, RowsEqualTheTableWrittenDownByHand)
{
    // The table is shared by the whole process, so rows replaced elsewhere are dropped before the
    // comparison.
    ResetDbActionTable();
    QFile file(QStringLiteral(":/grfapp/KernelActions.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skipping empty parts keeps a final line break from counting as a row. Lines are cut at the
    // line feed alone, so a carriage return would stay in the last cell and fail the comparison.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    lines.removeFirst(); // the column names
    ASSERT_EQ(lines.size(), 53);
    for (int i = 0; i < lines.size(); ++i) {
        QStringList cells = lines.at(i).split(QLatin1Char(';'));
        ASSERT_EQ(cells.size(), 15) << lines.at(i).toStdString();
        // The first cell only labels a failure. Which action a row is compared with depends on its
        // place in the file.
        const QString value = cells.takeFirst();
        SCOPED_TRACE(value.toStdString());
        // Rows stand in the order of the action numbers: the first data line is action 1 and the
        // line with index 52 is action 53, dbaEditREM.
        const TDBAction action = TDBAction(i + 1);
        EXPECT_EQ(Render(DbActionRec(action)), cells);
        // After a reset the table in use has to match the kernel's own rows as well as the written
        // ones, which ties the three together.
        EXPECT_EQ(DbActionRec(action), KernelDbActionRec(action));
        // The written table has no column for this flag, so it is checked apart from the cells.
        EXPECT_FALSE(DbActionRec(action).DefaultForDblClick);
    }
    EXPECT_EQ(DbActionRec(dbaNone), TDbActionRec());
    for (int a = dbaApp1; a <= dbaApp20; ++a)
        EXPECT_EQ(DbActionRec(TDBAction(a)), TDbActionRec()) << a;
    // DBActionCount is one past the last action number. Asking for it has to give the empty record
    // and not a read beyond the table.
    EXPECT_EQ(DbActionRec(TDBAction(DBActionCount)), TDbActionRec());
}

// ---------------------------------------------------------------- doubles

// A rights manager that counts its questions and grants what it is told.
class TCountingRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        // The question is written down before it is answered, so refusals are counted too. A
        // question answered from the interface's memory never gets here, and that is how the tests
        // tell the two apart.
        Asked << RightName;
        return !Denied.contains(RightName);
    }
    using IRightsMgr::HasRight;
    // The interface compares this time with its remembered answers. While it stays the same, a
    // change in Denied goes unnoticed.
    TDateTime GetUpdateTime() override { return Time; }

    QStringList Asked;
    // Full right names with their prefix, such as "Actions\A_GrfDelete", matched exactly and with
    // regard to case.
    QStringList Denied;
    TDateTime Time = 1;
};

// An administration in which only Rights() matters to these tests; the other methods give fixed or
// empty answers. UserRights may be null, which stands for a program that has no rights manager.
class TAdmin : public ISysAdminMgr
{
public:
    uint32_t ActiveUser() override { return 1; }
    QString GetUserName(uint32_t) override { return QString(); }
    TUserRec GetActiveUserRec() override { return TUserRec(); }
    IRightsMgrPtr Rights() override { return UserRights; }
    void Activate(uint32_t) override {}
    void Deactivate() override {}
    QString GetGroupName(uint32_t) override { return QString(); }
    IRightsMgrPtr UserRights;
};

// The GUI of the main window (0) or of the definition editor (1 to 3).
class TKindGUI : public IMapGUI
{
public:
    void RefreshCfg() override {}
    int GUIKind() const override { return Kind; }
    // Tests change this while App is in use, so an answer of App that depends on the GUI must be
    // worked out from the current value.
    int Kind = 0;
};

// A graphic-file layer that writes down the actions it runs.
class TRecordingLayer : public ILayerGRF, public ILayerGRFActions
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    // The creation call carries its action, so the number is written down with it: dbaCreate gives
    // "GrfCreation(1)".
    void GrfCreation(TDBAction Action) override { Calls << QStringLiteral("GrfCreation(%1)").arg(int(Action)); }
    void AutoCreation() override { Calls << u("AutoCreation"); }
    void CreationByStn() override { Calls << u("CreationByStn"); }
    void Dropper() override { Calls << u("Dropper"); }
    void GrfEditation() override { Calls << u("GrfEditation"); }
    void Equidistant() override { Calls << u("Equidistant"); }
    void Duplicate() override { Calls << u("Duplicate"); }
    void Transformation() override { Calls << u("Transformation"); }
    void Align() override { Calls << u("Align"); }
    void PlaceLabel() override { Calls << u("PlaceLabel"); }
    void StnConnect() override { Calls << u("StnConnect"); }
    void AdrConnect() override { Calls << u("AdrConnect"); }
    void RdnConnect() override { Calls << u("RdnConnect"); }
    void LgtConnect() override { Calls << u("LgtConnect"); }
    void Cut() override { Calls << u("Cut"); }
    void Copy() override { Calls << u("Copy"); }
    void AppPaste() override { Calls << u("AppPaste"); }
    void GrfPaste() override { Calls << u("GrfPaste"); }
    void Delete() override { Calls << u("Delete"); }
    void Group() override { Calls << u("Group"); }
    void Ungroup() override { Calls << u("Ungroup"); }
    void Convert() override { Calls << u("Convert"); }
    void Reduce() override { Calls << u("Reduce"); }
    void Archive() override { Calls << u("Archive"); }
    void Info() override { Calls << u("Info"); }
    void DbShow() override { Calls << u("DbShow"); }
    void DbHistory() override { Calls << u("DbHistory"); }
    // The call is written down before the answer false, so the dispatch test sees this target in
    // the same way as those without a result.
    bool DbEditation() override
    {
        Calls << u("DbEditation");
        return false;
    }
    void DocumentsShow() override { Calls << u("DocumentsShow"); }
    void DocumentsEdit() override { Calls << u("DocumentsEdit"); }
    void Situation() override { Calls << u("Situation"); }
    void Lock() override { Calls << u("Lock"); }
    void Unlock() override { Calls << u("Unlock"); }
    QStringList Calls;
};

// Answers the recording layer for ltGrf and null for other layer types. Resetting Grf gives a
// program without a graphic-file layer, while the fixture still holds the layer and can read its
// calls.
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<ILayerGRF> Grf;
};

// A rights registry that writes down every registration.
class TRecordingReg : public IRightsReg
{
public:
    // Flattens a registration to "name|description|groups", for example "Actions\A_Create|Akce
    // objektu\Tvorba objektu|1". In this form a backslash inside a caption looks just like the
    // border between two parts, so that case is tested with TStandInSysAdminMgr instead.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Rights << Name.join(QLatin1Char('\\')) + QLatin1Char('|') + Description.join(QLatin1Char('\\')) +
                      QLatin1Char('|') + QString::number(DefaultGroups);
    }
    QStringList Rights;
};

// Makes a row with a name, a caption, an icon and two places, and leaves the rest at its defaults.
// The name is what counts most, because a row without one is treated as not registered.
TDbActionRec AppAction(const QString& Name, const QString& Caption = QStringLiteral("Akce aplikace"))
{
    TDbActionRec rec;
    rec.Name = Name;
    rec.Caption = Caption;
    rec.Icon = 7;
    rec.AddTo = {TDbActionAddType::atMenu, TDbActionAddType::atPopup};
    return rec;
}

// Makes a level of the section "Mapa", which SetUp registers, permitting exactly the actions in
// Permit. Number 12 gives the name "Doprava\Úroveň 12".
TGrfAppLevelRec Level(uint16_t Number, const TDBActions& Permit)
{
    TGrfAppLevelRec rec;
    rec.Section = u("Mapa");
    rec.Number = Number;
    rec.Name = u("Doprava\\Úroveň %1").arg(Number);
    rec.PermitActions = Permit;
    return rec;
}

// Each test gets a new App and new doubles, reached by App through the global Map. The doubles are
// kept in members of their own types so that a test can change them after App has been set up.
class GrfAppActions : public testing::Test
{
public:
    void SetUp() override
    {
        // The previous Map is kept, because this one is replaced for the length of the test and
        // has to come back afterwards.
        FOldMap = Map;
        Map = TMapInterface::Create();
        Rights = std::make_shared<TCountingRights>();
        Admin = std::make_shared<TAdmin>();
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        Gui = std::make_shared<TKindGUI>();
        Map->SetGUI(Gui);
        Layer = std::make_shared<TRecordingLayer>();
        Layers = std::make_shared<TLayers>();
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        App = std::make_shared<TGrfAppInterface>();
        App->RegisterLevelSections({{u("Mapa"), u("Mapové vrstvy"), QString()}});
        // Messages are collected in Shown instead of being presented, and answered with true. The
        // handler refers to the fixture, so it may not outlive it.
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
    }
    void TearDown() override
    {
        // The presenter goes first because its handler writes into this fixture.
        Presenter.reset();
        ResetDbActionTable();
        // The recorded creators hold a pointer to this fixture. Overwriting them with null keeps a
        // later test from calling into a fixture that is gone, and lets the test of an absent
        // module find none.
        for (const QString& name : Modules)
            RegisterClassCreator(name, nullptr);
        App.reset();
        Map = FOldMap;
    }
    // The actions that exist now.
    QList<TDBAction> Existing()
    {
        // Runs through the numbers from dbaNone upwards, so the result is in rising order. The
        // comparisons with whole lists and with the order of the registered rights rely on this.
        QList<TDBAction> result;
        for (unsigned a = 0; a < DBActionCount; ++a)
            if (App->ActionExists(TDBAction(a)))
                result << TDBAction(a);
        return result;
    }
    // Writes down every run of a module of that class name.
    void RecordModule(const QString& ClassName)
    {
        // The name is remembered so that TearDown can take the creator away again; a creator
        // registered without this step would stay.
        Modules << ClassName;
        RegisterClassCreator(ClassName, [this, ClassName](QVariantMap& Params) {
            // The action is expected under the parameter "Action". If it were not passed, the
            // number would read 0 and the comparison would fail.
            Layer->Calls << ClassName + QStringLiteral("(%1)").arg(Params.value(QStringLiteral("Action")).toInt());
            return true;
        });
    }

    std::shared_ptr<TCountingRights> Rights;
    std::shared_ptr<TAdmin> Admin;
    std::shared_ptr<TKindGUI> Gui;
    std::shared_ptr<TRecordingLayer> Layer;
    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TGrfAppInterface> App;
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QStringList Shown;
    QStringList Modules;

private:
    IMapInterfacePtr FOldMap;
};

// ---------------------------------------------------------------- registration

TEST_F(GrfAppActions, TwentyApplicationActionsFillTheApplicationRows)
{
    // Twenty is the full capacity, dbaApp1 to dbaApp20. The definitions fill the rows in the order
    // given, so A_App1 lands on dbaApp1 and A_App20 on dbaApp20, and no message appears at the
    // limit itself.
    QList<TDbActionRec> defs;
    for (int i = 1; i <= 20; ++i)
        defs << AppAction(QStringLiteral("A_App%1").arg(i));
    App->RegisterActions(defs);
    EXPECT_TRUE(Shown.isEmpty());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(DbActionRec(TDBAction(dbaApp1 + i)), defs.at(i)) << i;
    EXPECT_EQ(DbActionName(dbaApp20), u("A_App20"));
    EXPECT_EQ(DbActionCaption(dbaApp1), u("Akce aplikace"));
}

TEST_F(GrfAppActions, TwentyOneApplicationActionsAreRefusedWhole)
{
    // One definition over the limit refuses the whole list: the first twenty are not kept, and the
    // rows stay empty. This relies on the table having been reset after earlier tests.
    QList<TDbActionRec> defs;
    for (int i = 1; i <= 21; ++i)
        defs << AppAction(QStringLiteral("A_App%1").arg(i));
    App->RegisterActions(defs);
    EXPECT_EQ(Shown, QStringList{u("TGrfAppInterface.RegisterActions: Registrováno příliš mnoho akcí!")});
    for (int a = dbaApp1; a <= dbaApp20; ++a)
        EXPECT_EQ(DbActionRec(TDBAction(a)), TDbActionRec()) << a;
}

TEST_F(GrfAppActions, AnApplicationMayReplaceAKernelRowUntilTheTableIsReset)
{
    // The new row takes the place of the kernel's under the same action number, so lookups by
    // dbaDelete give the application's name and caption until the reset brings A_GrfDelete back.
    TDbActionRec mine = AppAction(u("A_MyDelete"), u("Smazat po svém"));
    App->RegisterAction(dbaDelete, mine);
    EXPECT_EQ(DbActionRec(dbaDelete), mine);
    EXPECT_EQ(DbActionCaption(dbaDelete), u("Smazat po svém"));
    ResetDbActionTable();
    EXPECT_EQ(DbActionName(dbaDelete), u("A_GrfDelete"));
}

// ---------------------------------------------------------------- existence

TEST_F(GrfAppActions, AnApplicationActionExistsOnceALevelPermitsIt)
{
    // Existence needs two things, a row with a name and a level that permits the action. Here the
    // row comes first and is not enough; for dbaApp2 only the permission is there.
    App->RegisterAction(dbaApp1, AppAction(u("A_Measure")));
    EXPECT_FALSE(App->ActionExists(dbaApp1));
    App->RegisterLevel(Level(12, {dbaApp1}));
    EXPECT_TRUE(App->ActionExists(dbaApp1));
    // A permitted row without a name is not registered.
    App->RegisterLevel(Level(13, {dbaApp2}));
    EXPECT_FALSE(App->ActionExists(dbaApp2));
}

TEST_F(GrfAppActions, ActionsOfTheDefaultLevelExistWithoutLevels)
{
    const QList<TDBAction> existing = Existing();
    // These are the named actions of the default level alone. The rights test builds on this
    // number: a level permitting two further actions brings it to 39.
    EXPECT_EQ(existing.size(), 37);
    EXPECT_TRUE(existing.contains(dbaDelete));
    EXPECT_TRUE(existing.contains(dbaEditREM));
    // Network connections and database records belong to the levels of the
    // application.
    EXPECT_FALSE(existing.contains(dbaStnConnect));
    EXPECT_FALSE(existing.contains(dbaDbShow));
    EXPECT_FALSE(existing.contains(dbaNone));
    // A registered level adds to what exists; the actions of the default level do not vanish
    // because the application has levels of its own.
    App->RegisterLevel(Level(3, {dbaDbShow}));
    EXPECT_TRUE(App->ActionExists(dbaDbShow));
}

struct TGuiCase
{
    const char* Name;
    int Kind;
};
// Lets a failure show the case by its name; without it the test library would print the raw bytes
// of the struct.
void PrintTo(const TGuiCase& c, std::ostream* os) { *os << c.Name; }

class DefinitionEditorGui : public GrfAppActions, public testing::WithParamInterface<TGuiCase>
{
};

TEST_P(DefinitionEditorGui, OffersOnlyItsSixActions)
{
    // An application action and two actions missing from the default level are permitted first, to
    // show that the editor hides even what a level allows.
    App->RegisterAction(dbaApp1, AppAction(u("A_Measure")));
    App->RegisterLevel(Level(12, {dbaApp1, dbaDbShow, dbaStnConnect}));
    Gui->Kind = GetParam().Kind;
    EXPECT_EQ(Existing(), (QList<TDBAction>{dbaCreate, dbaDropper, dbaGrfEdit, dbaDuplicate, dbaTran, dbaAlign}));
    EXPECT_FALSE(App->ActionExists(dbaDelete));
    // The same App answers for the main window again, so existence follows the current GUI kind
    // and is not remembered from the editor.
    Gui->Kind = 0;
    EXPECT_TRUE(App->ActionExists(dbaDelete));
    EXPECT_TRUE(App->ActionExists(dbaApp1));
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DefinitionEditorGui,
                         testing::Values(TGuiCase{"PointDef", 1}, TGuiCase{"LineDef", 2}, TGuiCase{"HatchDef", 3}),
                         [](const testing::TestParamInfo<TGuiCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- permissions

TEST_F(GrfAppActions, AnUnregisteredLevelPermitsTheDefaultLevelsActions)
{
    App->RegisterLevel(Level(3, {dbaDbShow, dbaDelete}));
    // The default level is the yardstick for number 777, which is never registered.
    const TDBActions defaults = GrfAppDefaultLevelRec(0).PermitActions;
    for (unsigned a = 0; a < DBActionCount; ++a) {
        const TDBAction action = TDBAction(a);
        // A row without a name is not permitted, even if the level's set contains its number.
        const bool named = !DbActionName(action).isEmpty();
        EXPECT_EQ(App->GetActionLevelPermited(action, 777), named && defaults.Contains(action)) << a;
        // A registered level counts by its own set alone. Level 3 permits its two actions and
        // takes nothing over from the default level.
        EXPECT_EQ(App->GetActionLevelPermited(action, 3), action == dbaDbShow || action == dbaDelete) << a;
    }
}

TEST_F(GrfAppActions, TheUsersRightDecides)
{
    Rights->Denied << u("Actions\\A_GrfDelete");
    EXPECT_FALSE(App->GetActionPermited(dbaDelete));
    // The general question and the question for a level share one right, and the second is
    // answered from memory. That is why the list below holds A_GrfDelete once after two refusals.
    EXPECT_FALSE(App->GetActionLevelPermited(dbaDelete, 777));
    EXPECT_TRUE(App->GetActionPermited(dbaCopy));
    EXPECT_EQ(Rights->Asked, (QStringList{u("Actions\\A_GrfDelete"), u("Actions\\A_GrfCopy")}));
    // An action that does not exist never asks.
    EXPECT_FALSE(App->GetActionPermited(dbaStnConnect));
    EXPECT_EQ(Rights->Asked.size(), 2);
}

TEST_F(GrfAppActions, TheRightIsAskedAgainOnlyAfterTheRightsChanged)
{
    EXPECT_TRUE(App->GetActionPermited(dbaCreate));
    // The level differs but the right is the same, so this and the next question add nothing to
    // the count of one.
    EXPECT_TRUE(App->GetActionLevelPermited(dbaCreate, 5));
    EXPECT_TRUE(App->GetActionPermited(dbaCreate));
    EXPECT_EQ(Rights->Asked.size(), 1);
    EXPECT_EQ(App->ActionRightCache(dbaCreate).ActionName, u("Actions\\A_Create"));
    Rights->Denied << u("Actions\\A_Create");
    EXPECT_TRUE(App->GetActionPermited(dbaCreate)); // the remembered answer
    // A changed update time makes the remembered answer out of date. The next question reaches the
    // rights manager and finds the refusal that was already set while the time was still 1.
    Rights->Time = 2;
    EXPECT_FALSE(App->GetActionPermited(dbaCreate));
    // A refusal is remembered like a consent: two questions after the change raise the count by
    // one, from 1 to 2.
    EXPECT_FALSE(App->GetActionPermited(dbaCreate));
    EXPECT_EQ(Rights->Asked.size(), 2);
    // Each action remembers its own answer.
    EXPECT_TRUE(App->GetActionPermited(dbaTran));
    EXPECT_EQ(Rights->Asked.size(), 3);
}

TEST_F(GrfAppActions, WithoutRightsNothingIsPermitted)
{
    // Existence does not depend on rights, so the action still exists, but a missing rights
    // manager counts as a refusal in all three ways of asking.
    Admin->UserRights.reset();
    EXPECT_TRUE(App->ActionExists(dbaCreate));
    EXPECT_FALSE(App->GetActionPermited(dbaCreate));
    EXPECT_FALSE(App->GetActionLevelPermited(dbaCreate, 1));
    EXPECT_FALSE(App->GetOtherPermited(u("Mapa"), dbaCreate, TGrfIdt::Make(1, 1, 0, 1)));
}

// ---------------------------------------------------------------- execution

struct TExecuteCase
{
    const char* Name;
    TDBAction Action;
    const char* Call; // empty: nothing runs
};
void PrintTo(const TExecuteCase& c, std::ostream* os) { *os << c.Name; }

class ActionExecute : public GrfAppActions, public testing::WithParamInterface<TExecuteCase>
{
};

TEST_P(ActionExecute, RunsItsTarget)
{
    // The recorders must be in place before the action runs, because these targets are found by
    // class name and are not methods of the layer.
    for (const char* module : {"TLayerPar.FindLotsForSelectedObjects", "TLayerPar.FindListLotsForSelectedObjects",
                               "TWCEActions.ActionExecute", "TPEActions.ActionExecute",
                               "TReminderActions.ActionExecute"})
        RecordModule(QString::fromLatin1(module));
    App->ActionExecute(GetParam().Action);
    const QString call = QString::fromLatin1(GetParam().Call);
    // The whole list is compared, so a second call or a call to a wrong target fails too. An empty
    // text has to become an empty list, since a list holding one empty string would not equal it.
    EXPECT_EQ(Layer->Calls, call.isEmpty() ? QStringList() : QStringList{call});
}

// The number in brackets is the action handed to the target. Actions that share a module are told
// apart only by it: the four WCE actions all reach TWCEActions.ActionExecute, with 46 to 49. The
// rows with an empty call reach neither the layer nor one of the recorded modules.
const TExecuteCase ExecuteCases[] = {
    {"Create", dbaCreate, "GrfCreation(1)"},
    {"AutoCreate", dbaAutoCreate, "AutoCreation"},
    {"CreateByStn", dbaCreateByStn, "CreationByStn"},
    {"Dropper", dbaDropper, "Dropper"},
    {"GrfEdit", dbaGrfEdit, "GrfEditation"},
    {"Equidistant", dbaEquidistant, "Equidistant"},
    {"Duplicate", dbaDuplicate, "Duplicate"},
    {"Tran", dbaTran, "Transformation"},
    {"Align", dbaAlign, "Align"},
    {"PlaceLabel", dbaPlaceLabel, "PlaceLabel"},
    {"StnConnect", dbaStnConnect, "StnConnect"},
    {"AdrConnect", dbaAdrConnect, "AdrConnect"},
    {"RdnConnect", dbaRdnConnect, "RdnConnect"},
    {"LgtConnect", dbaLgtConnect, "LgtConnect"},
    {"Cut", dbaCut, "Cut"},
    {"Copy", dbaCopy, "Copy"},
    {"AppPaste", dbaAppPaste, "AppPaste"},
    {"GrfPaste", dbaGrfPaste, "GrfPaste"},
    {"Delete", dbaDelete, "Delete"},
    {"Group", dbaGroup, "Group"},
    {"Ungroup", dbaUngroup, "Ungroup"},
    {"Convert", dbaConvert, "Convert"},
    {"Lots", dbaLots, "TLayerPar.FindLotsForSelectedObjects(24)"},
    {"ListLots", dbaListLots, "TLayerPar.FindListLotsForSelectedObjects(25)"},
    {"Reduce", dbaReduce, "Reduce"},
    {"Archive", dbaArchive, "Archive"},
    {"Info", dbaInfo, "Info"},
    {"DbShow", dbaDbShow, "DbShow"},
    {"DbHistory", dbaDbHistory, "DbHistory"},
    {"DbEdit", dbaDbEdit, "DbEditation"},
    {"DocumentsShow", dbaDocumentsShow, "DocumentsShow"},
    {"DocumentsEdit", dbaDocumentsEdit, "DocumentsEdit"},
    {"Situation", dbaSituation, "Situation"},
    {"Lock", dbaLock, "Lock"},
    {"Unlock", dbaUnlock, "Unlock"},
    {"ShowWCEWorking", dbaShowWCEWorking, "TWCEActions.ActionExecute(46)"},
    {"EditWCEWorking", dbaEditWCEWorking, "TWCEActions.ActionExecute(47)"},
    {"ShowWCECapital", dbaShowWCECapital, "TWCEActions.ActionExecute(48)"},
    {"EditWCECapital", dbaEditWCECapital, "TWCEActions.ActionExecute(49)"},
    {"ShowPE", dbaShowPE, "TPEActions.ActionExecute(50)"},
    {"EditPE", dbaEditPE, "TPEActions.ActionExecute(51)"},
    {"ShowREM", dbaShowREM, "TReminderActions.ActionExecute(52)"},
    {"EditREM", dbaEditREM, "TReminderActions.ActionExecute(53)"},
    {"None", dbaNone, ""},
    {"PresetCreate", dbaPresetCreate, ""},
    {"ExternalDbShow", dbaExternalDbShow, ""},
    {"Report", dbaReport, ""},
    {"AppImport", dbaAppImport, ""},
    {"GrfImport", dbaGrfImport, ""},
    {"ShpImport", dbaShpImport, ""},
    {"DgnImport", dbaDgnImport, ""},
    {"GrfExport", dbaGrfExport, ""},
    {"ShpExport", dbaShpExport, ""},
    {"DgnExport", dbaDgnExport, ""},
    {"App1", dbaApp1, ""},
    {"App20", dbaApp20, ""},
};

INSTANTIATE_TEST_SUITE_P(Targets, ActionExecute, testing::ValuesIn(ExecuteCases),
                         [](const testing::TestParamInfo<TExecuteCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfAppActions, AnAbsentModuleOnlyLogsAndALayerlessProgramDoesNothing)
{
    // The capture has to exist before the action runs. No module is recorded in this test, so the
    // class is absent and the action ends with one information line.
    karbo::test::LogCapture log;
    App->ActionExecute(dbaShowPE);
    EXPECT_EQ(log.Lines(mtInf),
              QStringList{u("TGrfAppInterface.ActionExecute: třída TPEActions.ActionExecute není k dispozici")});
    // Only the layer manager loses the layer; the fixture keeps its own pointer, so the empty list
    // of calls can still be read.
    Layers->Grf.reset();
    App->ActionExecute(dbaDelete);
    EXPECT_TRUE(Layer->Calls.isEmpty());
}

// ---------------------------------------------------------------- rights

TEST_F(GrfAppActions, RightsAreRegisteredForTheExistingActionsInOrder)
{
    // This action has a row but no level permits it, so it does not exist and must not get a
    // right.
    App->RegisterAction(dbaApp1, AppAction(u("A_Unused")));
    App->RegisterAction(dbaApp2, AppAction(u("A_Measure"), u("Měření")));
    App->RegisterLevel(Level(12, {dbaApp2, dbaDbShow}));
    TRecordingReg reg;
    // The registry lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // usual one would delete an object that was not made with new.
    App->RegisterRights(IRightsRegPtr(&reg, [](IRightsReg*) {}));
    QStringList expected;
    // The expected list is built from Existing(), which ties both the choice and the order of the
    // rights to the action numbers.
    for (const TDBAction a : Existing())
        expected << u("Actions\\") + DbActionName(a) + u("|Akce objektu\\") + DbActionCaption(a) + u("|1");
    EXPECT_EQ(reg.Rights, expected);
    // The 37 actions of the default level, plus dbaDbShow and dbaApp2 from level 12. This fixed
    // number guards against Existing() and the registration going wrong together.
    ASSERT_EQ(reg.Rights.size(), 39);
    EXPECT_EQ(reg.Rights.first(), u("Actions\\A_Create|Akce objektu\\Tvorba objektu|1"));
    EXPECT_EQ(reg.Rights.last(), u("Actions\\A_Measure|Akce objektu\\Měření|1"));
    EXPECT_TRUE(reg.Rights.contains(u("Actions\\A_DbShow|Akce objektu\\Prohlížení databáze|1")));
    EXPECT_FALSE(reg.Rights.join(QLatin1Char(' ')).contains(u("A_Unused")));
    // A set drops repeats, so equal sizes mean that no right was registered twice.
    EXPECT_EQ(QSet<QString>(reg.Rights.begin(), reg.Rights.end()).size(), reg.Rights.size());
    // Nothing to register with.
    App->RegisterRights(nullptr);
}

TEST_F(GrfAppActions, ACaptionWithABackslashKeepsItsRightThroughTheLayer)
{
    // This manager keeps the registered rights and their captions and also answers for the active
    // user, so one test can follow a right from its registration to the permission. It replaces
    // the counting double in Map.
    auto admin = std::make_shared<TStandInSysAdminMgr>();
    TUserRec user;
    user.Common.UserID = 4;
    user.Common.LoginName = u("novak");
    admin->AddUser(user, sgUsers);
    ASSERT_TRUE(admin->SetActiveUser(4));
    Map->SetSysAdmin(admin);
    App->RegisterAction(dbaApp1, AppAction(u("A_Export"), u("Tisk\\Export")));
    App->RegisterLevel(Level(12, {dbaApp1}));
    auto layer = std::make_shared<TLayerGRF>();
    layer->SetApp(App);
    karbo::test::LogCapture log;
    // The registration starts at the layer, which passes it on to the interface given by SetApp. A
    // description that the registry refused would show up as an error line.
    layer->RegisterRights(admin->RightsReg());
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());
    auto rights = std::dynamic_pointer_cast<TStandInRights>(admin->Rights());
    ASSERT_TRUE(rights);
    // A backslash separates the parts of a description, so the one inside the caption is turned
    // into a slash: "Tisk\Export" becomes "Tisk/Export" below "Akce objektu". The right's name is
    // not affected.
    EXPECT_EQ(rights->RightCaption(u("Actions\\A_Export")), u("Akce objektu\\Tisk/Export"));
    EXPECT_EQ(rights->RightCaption(u("Actions\\A_Create")), u("Akce objektu\\Tvorba objektu"));
    EXPECT_TRUE(App->GetActionPermited(dbaApp1));
    EXPECT_TRUE(App->GetActionLevelPermited(dbaApp1, 12));
    // Level 13 is not registered, so the default level decides, and that one does not contain
    // dbaApp1.
    EXPECT_FALSE(App->GetActionLevelPermited(dbaApp1, 13));
}

} // namespace

} // namespace grfappinterfaceactionstest
