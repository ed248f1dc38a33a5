// The accident application interface activated, used and deactivated over
// a real store: its variants (levels, databases, styles, level sections and
// pieces by the application variables), its pieces and the kernel's entries
// it fills, its actions, rights and news, the table it opens beside a newer
// section table, and what it lets go at deactivation.
#include "AccidentAppWorld.h"

#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjPoint.h"

#include <QAction>
#include <algorithm>
#include <ostream>

namespace karbolinexgrfappinterfacetest {

namespace {

using namespace accidentapp_world;
using namespace karbolinex_pieces;

// A later test reads the Mode parameter of the piece back as the literal 41, so renumbering the
// enum stops the build here, before a run can fail there.
static_assert(int(omQxuLap) == 41, "the network-connection mode keeps its number");

// The literals hold Czech text in UTF-8, where one letter may take two bytes. Decoding them as
// Latin-1 would split such letters and no comparison with the application's texts would match.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Keeps the order of the registry, so a comparison with SetA, SetB or SetC checks the order of
// registration as well as the numbers.
QList<int> LevelNumbers(IGrfAppInterface& App)
{
    QList<int> numbers;
    // One record is filled again on each pass; its Number is taken only when GetLevelRec answers
    // true, so a refused index adds nothing rather than the number of the level before.
    TGrfAppLevelRec rec;
    for (int i = 0; i < App.GetLevelCount(); ++i)
        if (App.GetLevelRec(i, rec))
            numbers << rec.Number;
    return numbers;
}

// The suffixes stay in registry order, and the expected lists are therefore written in that order
// too.
QStringList Suffixes(IGrfAppInterface& App)
{
    QStringList names;
    for (int i = 0; i < App.GetDatabaseCount(); ++i)
        names << App.GetDatabaseRec(i).SuffixName;
    return names;
}

// Reads theme 0 and sorts, so the order in which styles were registered does not matter to a
// comparison. A style registered twice still shows, because duplicates are kept.
QStringList StyleNames(IGrfAppInterface& App)
{
    QStringList names;
    for (int i = 0; i < App.GetRegStyleCount(0); ++i)
        names << App.GetRegStyleRec(0, i).Name;
    names.sort();
    return names;
}

// ---------------------------------------------------------------- variants

struct TVariantCase
{
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of characters that googletest accepts there.
    const char* Name;
    QMap<QString, QString> Vars;
    // Matters beside the rzv variable: RzvRemote and RzvInProcess differ only in the address and
    // expect 2 and 1 level sections. A remote address alone adds none, as OtherValues shows.
    const char* Address;
    QList<int> Levels;
    QStringList Suffixes;
    int Sections;
    // In the order in which activation runs them, since PieceRuns is compared without sorting.
    QStringList Pieces;
    // Has to be given sorted, as StyleNames returns its list sorted.
    QStringList Styles;
};

// Googletest finds this overload by the argument's type and prints the case's name in a failure;
// without it the report would hold a dump of the structure's bytes.
void PrintTo(const TVariantCase& c, std::ostream* os)
{
    *os << c.Name;
}

const QStringList NetStyles = {u("1"), u("2"), u("3"), u("4")};
// The second part of the name tells whether the collision place has a sketch: -1 with one, 0
// without.
const QStringList RzvStyles = {u("11\\-1"), u("11\\0")};
// Level 23 by the "Stopy" items put into the store: 1.
const QStringList SketchStyles = {u("20"), u("23\\1"), u("26")};
// Literal names: the library's constants are not made yet while these are.
const QStringList PlainPieces = {u("TTWQxuLap"), u("TOmQxuLap"), u("TKarbolinexActions")};
// In the order of registration, which is that of levels 1, 2, 3, 4, 10 and 11.
const QStringList AllSuffixes = {u("_Uzel"), u("_Usek"), u("_UzelLok"), u("_UsekLok"), u("_NehPol"), u("_NehRzv")};

// The list comes by value, so the shared constant it is called with stays whole. An item that is
// not in the list changes nothing.
QStringList Without(QStringList List, const QString& Item)
{
    List.removeAll(Item);
    return List;
}

// Puts a joined list into the order StyleNames gives. The comparison goes by characters, not by
// numbers: 1, 2, 3, 4, 11\-1, 11\0 becomes 1, 11\-1, 11\0, 2, 3, 4, because the minus sign sorts
// before the digit 0.
QStringList Sorted(QStringList List)
{
    List.sort();
    return List;
}

// The levels with zefu on, whether or not rzv is on beside it.
const QList<int> SetA = {1, 2, 3, 4, 10};
// The levels with rzv on alone: the sketch levels 20 to 27 come in and level 10 goes out.
const QList<int> SetB = {1, 2, 3, 4, 11, 20, 21, 22, 23, 24, 25, 26, 27};
// The levels when neither variable reads as true.
const QList<int> SetC = {1, 2, 3, 4, 10, 11};
// The injury classes of "pZraneni" that activation writes, as styles.
const QStringList InjuryStyles = {u("10\\0"), u("10\\1"), u("10\\2"), u("10\\3"), u("10\\4")};
// The p6, p9 and p7 items put into the store: 1 and 2, 5, 7.
const QStringList CodeStyles = {u("10\\1\\5\\7"), u("10\\2\\5\\7")};

const TVariantCase VariantCases[] = {
    {"ZefuLower", {{u("zefu"), u("true")}}, "<dll>", SetA, Without(AllSuffixes, u("_NehRzv")), 1, PlainPieces,
     Sorted(NetStyles + InjuryStyles)},
    {"ZefuUpper", {{u("ZEFU"), u("TRUE")}}, "<dll>", SetA, Without(AllSuffixes, u("_NehRzv")), 1, PlainPieces,
     Sorted(NetStyles + InjuryStyles)},
    {"ZefuAndRzv",
     {{u("zefu"), u("True")}, {u("rzv"), u("tRUE")}},
     "server.example",
     SetA,
     Without(Without(AllSuffixes, u("_NehRzv")), u("_NehPol")),
     2,
     PlainPieces + QStringList{u("TTbNehodaRzv")},
     Sorted(NetStyles + SketchStyles)},
    {"RzvRemote", {{u("rzv"), u("true")}}, "server.example", SetB, Without(AllSuffixes, u("_NehPol")), 2,
     PlainPieces + QStringList{u("TTbNehodaRzv")}, Sorted(NetStyles + RzvStyles + SketchStyles)},
    {"RzvInProcess", {{u("rzv"), u("true")}}, "<dll>", SetB, Without(AllSuffixes, u("_NehPol")), 1,
     PlainPieces + QStringList{u("TTbNehodaRzv")}, Sorted(NetStyles + RzvStyles + SketchStyles)},
    {"Neither", {}, "<dll>", SetC, AllSuffixes, 1, PlainPieces, Sorted(NetStyles + RzvStyles + CodeStyles)},
    {"OtherValues", {{u("zefu"), u("stav")}, {u("rzv"), u("yes")}}, "server.example", SetC, AllSuffixes, 1,
     PlainPieces, Sorted(NetStyles + RzvStyles + CodeStyles)},
    {"DataProvider", {{u("dataprovider"), u("TRUE")}}, "<dll>", SetC, AllSuffixes, 1,
     PlainPieces + QStringList{u("TtbDataInfo")}, Sorted(NetStyles + RzvStyles + CodeStyles)},
};

class Variants : public AccidentAppWorld, public testing::WithParamInterface<TVariantCase>
{
};

// Activates the application under one set of variables and reads back what it registered. The code
// books go into the store first, because styles are built from their items.
TEST_P(Variants, LevelsDatabasesSectionsPiecesAndStylesFollowTheVariables)
{
    const TVariantCase& c = GetParam();
    // The variables and the address have to stand before activation, which chooses levels,
    // databases and pieces by them.
    World.Asc->Vars = c.Vars;
    World.Asc->Address = QString::fromLatin1(c.Address);
    // Two items here, one in p9 and one in p7 make 2 x 1 x 1 = 2 styles, 10\1\5\7 and 10\2\5\7.
    // They are expected only where neither zefu nor rzv is on.
    PutCodeBook(u("p6"), u("Nehoda\\06-Druh nehody"), {{1, u("srážka s vozidlem")}, {2, u("srážka s chodcem")}});
    PutCodeBook(u("p9"), u("Nehoda\\09-Charakter nehody"), {{5, u("s následky na zdraví")}});
    PutCodeBook(u("p7"), u("Nehoda\\07-Druh srážky"), {{7, u("čelní")}});
    PutCodeBook(u("Stopy"), u("Zákres\\Stopy"), {{1, u("brzdná stopa")}});
    // Has to come before Activate: a piece that is not registered is skipped, and PieceRuns would
    // then stay empty.
    RecordPieces();
    const auto app = Install();
    app->Activate();
    // The styles are asked for by a call of their own, after activation, and the store's code
    // books are read for them.
    app->DoRegisterStyles();

    EXPECT_EQ(LevelNumbers(*app), c.Levels);
    EXPECT_EQ(Suffixes(*app), c.Suffixes);
    const TGrfAppLevelSectionRecs sections = app->LevelSections();
    ASSERT_EQ(sections.size(), c.Sections);
    for (const TGrfAppLevelSectionRec& s : sections) {
        EXPECT_EQ(s.Section, u("Nehody"));
        EXPECT_EQ(s.Name, u("Nehody - aplikační vrstvy"));
    }
    EXPECT_EQ(PieceRuns(), c.Pieces);
    EXPECT_EQ(StyleNames(*app), c.Styles);
    EXPECT_EQ(app->GetStyleThemeCount(), 1);
    EXPECT_EQ(app->GetStyleThemeName(0), u("Výchozí"));
    // The same number in every variant, so the variables choose among levels and databases but do
    // not change how many code books are offered.
    EXPECT_EQ(app->GetCodeBookCount(), 47);
    EXPECT_EQ(app->GrfSpecifMode(), int(gsmNumber));
    // Activation has to succeed without telling the user anything; a message that did appear is
    // printed with the failure.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, Variants, testing::ValuesIn(VariantCases),
                         [](const testing::TestParamInfo<TVariantCase>& Info) { return Info.param.Name; });

// ---------------------------------------------------------------- activation

class Activation : public AccidentAppWorld
{
};

// Runs with no variables set, the variant in which levels 10 and 11 are both registered, so the
// six databases are seen in one pass.
TEST_F(Activation, RegistersTheDatabasesWithTheirVersionsAndRecordSizes)
{
    const auto app = Install();
    app->Activate();
    struct
    {
        // The rows follow the registry's order, because the loop below pairs them with the
        // databases by index.
        uint16_t Level;
        int RecordSize;
        uint16_t Version;
        int Fields;
    } const expected[] = {{1, 95, 0x104, 27}, {2, 127, 0x106, 34}, {3, 43, 0x101, 13},
                          {4, 47, 0x102, 14}, {10, 173, 0x10D, 71}, {11, 132, 0x104, 35}};
    // Stops the test on another count, so the loop cannot run past the six expected rows or past
    // the registry.
    ASSERT_EQ(app->GetDatabaseCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const TGrfAppDatabaseRec rec = app->GetDatabaseRec(i);
        EXPECT_EQ(rec.LevelNumber, expected[i].Level);
        // The level number is added to the message since the loop runs over six databases and the
        // failing line alone would not tell which.
        EXPECT_EQ(rec.RecordSize, expected[i].RecordSize) << rec.LevelNumber;
        EXPECT_EQ(rec.Version.ToWord(), expected[i].Version) << rec.LevelNumber;
        EXPECT_EQ(rec.FieldDef.size(), expected[i].Fields) << rec.LevelNumber;
        EXPECT_TRUE(rec.ShortCut.isEmpty());
    }
    // The localisation areas show their fixed column lists.
    EXPECT_EQ(app->GetDatabaseRec(2).WizardDef.size(), 13);
    // Indexes 2 and 3 are levels 3 and 4. Their column lists are as long as their field lists
    // above, 13 and 14.
    EXPECT_EQ(app->GetDatabaseRec(3).WizardDef.size(), 14);
}

TEST_F(Activation, TheCollisionPlaceStylesSayWhetherTheyHaveASketch)
{
    const auto app = Install();
    app->Activate();
    app->DoRegisterStyles();
    // A style that is not found gives a negative index, so both indexes are checked before a
    // record is read by them.
    const int without = app->GetRegStyleIndex(0, u("11\\0"), 1);
    const int with = app->GetRegStyleIndex(0, u("11\\-1"), 1);
    ASSERT_GE(without, 0);
    ASSERT_GE(with, 0);
    EXPECT_EQ(app->GetRegStyleRec(0, without).Description, u("Nehody RZV\\bez zákresu"));
    EXPECT_EQ(app->GetRegStyleRec(0, with).Description, u("Nehody RZV\\se zákresem"));
    // Styles come anew each time: a second registration gives the same list.
    const QStringList first = StyleNames(*app);
    // If registration added to the list instead of rebuilding it, each name would now be there
    // twice and the sorted lists would differ.
    app->DoRegisterStyles();
    EXPECT_EQ(StyleNames(*app), first);
}

TEST_F(Activation, TheModeOfTheNetworkConnectionGetsItsNumber)
{
    RecordPieces();
    Install()->Activate();
    // The parameters are read from the recorded run, so the end of the list is ruled out before
    // the iterator is used.
    const auto mode = std::find_if(Pieces.cbegin(), Pieces.cend(),
                                   [](const TPieceRun& r) { return r.ClassName == TOmQxuLap; });
    ASSERT_NE(mode, Pieces.cend());
    // An absent parameter converts to 0, so this line also catches a piece that was run without
    // any Mode.
    EXPECT_EQ(mode->Params.value(u("Mode")).toInt(), 41);
}

TEST_F(Activation, PiecesNotRegisteredAreSkipped)
{
    // Nothing registered: activation still fills the registries.
    const auto app = Install();
    app->Activate();
    // Six is the size of SetC, the levels without variables: skipping the pieces takes nothing
    // from the registries.
    EXPECT_EQ(app->GetLevelCount(), 6);
    EXPECT_TRUE(app->ActionExists(dbaQxuLap));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

TEST_F(Activation, TheBrowserAndCrossTestEntriesRunTheApplicationsClassesUntilDeactivation)
{
    RecordPieces();
    int kernelBrowser = 0;
    // The kernel's entry has to be there before activation, so that there is something to take
    // over and to give back. The creator counts its run and then answers true.
    RegisterClassCreator(GrfBrwClass, [&kernelBrowser](QVariantMap&) { return ++kernelBrowser, true; });
    const auto app = Install();
    app->Activate();
    // Activation has run pieces of its own; they are dropped so that the list holds just the two
    // runs that follow.
    Pieces.clear();
    QVariantMap params{{u("Select"), true}};
    EXPECT_TRUE(RunClassCreator(GrfBrwClass, params, u("test")));
    QVariantMap cross;
    EXPECT_TRUE(RunClassCreator(CrossTestDlgClass, cross, u("test")));
    ASSERT_EQ(PieceRuns(), (QStringList{TfrmBrGrf, TfrmCrossTest}));
    // The caller's parameters reach the application's class through the replaced entry.
    EXPECT_TRUE(Pieces.at(0).Params.value(u("Select")).toBool());
    EXPECT_EQ(kernelBrowser, 0);

    // Deactivated, the kernel's entries are back.
    app->Deactivate();
    Pieces.clear();
    EXPECT_TRUE(RunClassCreator(GrfBrwClass, params, u("test")));
    EXPECT_EQ(kernelBrowser, 1);
    // No cross test had been registered before activation, so giving back the former state means
    // having no entry at all.
    EXPECT_FALSE(FindClassCreator(CrossTestDlgClass));
    EXPECT_TRUE(Pieces.isEmpty());
    // The creator refers to the local counter, so an empty one takes its place before the counter
    // goes out of scope.
    RegisterClassCreator(GrfBrwClass, {});
}

TEST_F(Activation, WithoutTheApplicationsCrossTestTheKernelsEntryRuns)
{
    // The kernel's cross test is registered; the application's is not.
    int kernelCross = 0;
    // Registered before activation, so the application's entry has a former one to fall back on.
    RegisterClassCreator(CrossTestDlgClass, [&kernelCross](QVariantMap&) { return ++kernelCross, true; });
    const auto app = Install();
    app->Activate();
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(CrossTestDlgClass, params, u("test")));
    EXPECT_EQ(kernelCross, 1);
    // Once the application's dialog is there, the entry runs it instead.
    RecordPieces();
    // The pieces were registered after activation and still run, which shows that the entry looks
    // for the application's dialog at each call and not once at activation. The kernel's count
    // therefore stays at 1.
    EXPECT_TRUE(RunClassCreator(CrossTestDlgClass, params, u("test")));
    EXPECT_EQ(kernelCross, 1);
    EXPECT_EQ(PieceRuns().count(TfrmCrossTest), 1);
    app->Deactivate();
    EXPECT_TRUE(RunClassCreator(CrossTestDlgClass, params, u("test")));
    // The application's dialog is still registered at this point, yet the kernel's creator runs,
    // so deactivation gave back the entry itself.
    EXPECT_EQ(kernelCross, 2);
    RegisterClassCreator(CrossTestDlgClass, {});
}

// Activation takes the action over: the kernel's connection made before it must no longer answer
// the trigger.
TEST_F(Activation, TheShapefileExportActionRunsTheApplicationsHandler)
{
    QAction action;
    // Activation is given no pointer to this action; the object name is what tells it apart among
    // the registered ones.
    action.setObjectName(u("A_GrfExportToShp"));
    int kernelRuns = 0;
    QObject::connect(&action, &QAction::triggered, [&kernelRuns] { ++kernelRuns; });
    Gui->Actions.RegisterAction(&action);
    Install()->Activate();
    action.trigger();
    EXPECT_EQ(kernelRuns, 0);
    // The handler asked the layer for its active file (none here: it stops).
    EXPECT_EQ(Layers->Grf->ActiveFileAsked, 1);
}

TEST_F(Activation, TheReportTemplatesAreRegisteredOnceOverTwoActivations)
{
    // Taken before the first activation, as factory templates of others may already be in the
    // list.
    const qsizetype before = Tools->Templates->FactoryTemplates().size();
    Install()->Activate();
    Install()->Activate();
    // The second activation runs with no deactivation between the two. Five more and not ten means
    // that it found its templates already there.
    EXPECT_EQ(Tools->Templates->FactoryTemplates().size(), before + 5);
    for (const TKarbolinexTemplate& t : KarbolinexTemplates) {
        const QString group = QString::fromLatin1(t.Group);
        QStringList names;
        Tools->Templates->ListNames(tmFastReport, group, tacFactory, names);
        EXPECT_EQ(names, QStringList{u("základní sestava")}) << t.Group;
        // The template is offered in its group but is not marked as the default one.
        EXPECT_TRUE(Tools->Templates->DefaultFactory(tmFastReport, group).isEmpty()) << t.Group;
        QString data;
        EXPECT_TRUE(Tools->Templates->Read(tmFastReport, group, tacFactory, u("základní sestava"), data)) << t.Group;
        // Ties the text to its own group, so two templates swapped by mistake would fail here.
        EXPECT_TRUE(data.contains(u("group=\"") + group + u("\""))) << data.toStdString();
    }
}

// ---------------------------------------------------------------- actions

class TRecordingApp : public TKarbolinexGrfAppInterface
{
public:
    QStringList Runs;
    // Overrides the operation so that ActionExecute can be followed by name without a network to
    // work on.
    void QxuLap() override { Runs << u("QxuLap"); }
    void QxuSelect() override { Runs << u("QxuSelect"); }
    // Sets the inherited link table directly, so the deactivation test has one to be let go.
    void SetQxu(const IidaTablePtr& Table) { FQxu = Table; }
};

struct TActionCase
{
    const char* Name;
    TDBAction Action;
    // The overridden operations expected to run; empty when the action belongs to the base class.
    QStringList Runs;
    QStringList Pieces;
};

void PrintTo(const TActionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The first two actions stop at the application's own operations and run no piece. Lots is not
// handled there, so the base class runs its piece and no override is recorded.
const TActionCase ActionCases[] = {
    {"App1", dbaApp1, {u("QxuLap")}, {}},
    {"App2", dbaApp2, {u("QxuSelect")}, {}},
    {"LotsToTheBase", dbaLots, {}, {u("TLayerPar.FindLotsForSelectedObjects")}},
};

class Actions : public AccidentAppWorld, public testing::WithParamInterface<TActionCase>
{
};

TEST_P(Actions, TheApplicationsActionsRunTheirOperationsAndOthersReachTheBase)
{
    RecordPieces();
    auto app = std::make_shared<TRecordingApp>();
    // The application is set but not activated, so no piece of an activation mixes with those the
    // action runs.
    Layers->Grf->SetApp(app);
    app->ActionExecute(GetParam().Action);
    EXPECT_EQ(app->Runs, GetParam().Runs);
    EXPECT_EQ(PieceRuns(), GetParam().Pieces);
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, Actions, testing::ValuesIn(ActionCases),
                         [](const testing::TestParamInfo<TActionCase>& Info) { return Info.param.Name; });

// The table is held only from BeginAction to EndAction of this one action; outside that span
// UzelTbl is empty.
TEST_F(Activation, TheShapefileExportHoldsTheNodeTableBetweenItsBeginAndEnd)
{
    const auto app = Install();
    app->Activate();
    // The node table exists once it was opened with creation allowed.
    ASSERT_TRUE(app->PrimaryActiveDatabase(1, true, true)) << Shown.join(u'|').toStdString();
    app->BeginAction(dbaShpExport);
    ASSERT_TRUE(app->UzelTbl());
    EXPECT_EQ(app->UzelTbl()->GetTableName(), u("MAPA_Uzel"));
    // A weak pointer does not keep the table alive, so after EndAction it tells whether the
    // application was the last owner.
    const std::weak_ptr<IDaradDbFile> held = app->UzelTbl();
    app->EndAction(dbaShpExport);
    EXPECT_FALSE(app->UzelTbl());
    EXPECT_TRUE(held.expired());
    // Another action leaves it alone.
    app->BeginAction(dbaGrfExport);
    EXPECT_FALSE(app->UzelTbl());
}

// The export is begun before the node table was ever created. The action goes on with an empty
// UzelTbl, and ending it must cope with that.
TEST_F(Activation, AMissingNodeTableLeavesTheExportWithoutItSilently)
{
    const auto app = Install();
    app->Activate();
    app->BeginAction(dbaShpExport);
    EXPECT_FALSE(app->UzelTbl());
    app->EndAction(dbaShpExport);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

// ---------------------------------------------------------------- rights

class TRightsRecorder : public IRightsReg
{
public:
    using IRightsReg::RegisterRight;
    QStringList Names;
    QStringList Captions;
    QList<TSystemGroup> Groups;
    // Joins the path with backslashes, so the parts Brw, CiselnikZnacek and View are compared as
    // one string. The three lists grow together, which makes their last items belong to one right.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Names << Name.join(u'\\');
        Captions << Description.join(u'\\');
        Groups << DefaultGroups;
    }
};

TEST_F(Activation, RightsOfTheActionsTheModuleAndTheCodeBookOfSigns)
{
    const auto app = Install();
    app->Activate();
    auto rights = std::make_shared<TRightsRecorder>();
    app->RegisterRights(rights);
    // The list has to hold something before its last item is read.
    ASSERT_FALSE(rights->Names.isEmpty());
    EXPECT_TRUE(rights->Names.contains(u("Actions\\A_QxuLap")));
    EXPECT_EQ(rights->Names.last(), u("Brw\\CiselnikZnacek\\View"));
    EXPECT_EQ(rights->Captions.last(), u("Seznamy\\Číselník značek\\Prohlížení"));
    EXPECT_EQ(rights->Groups.last(), sgUsers);

    // With the action module there, its rights come before that one.
    IRightsRegPtr moduleGot;
    // The action module's hook is a global; here it notes the registry it was handed and adds one
    // right through it.
    KarbolinexActionsRegisterRightsCls = [&moduleGot](const IRightsRegPtr& Rights) {
        moduleGot = Rights;
        Rights->RegisterRight(u("Tools\\Nehody"), u("Nástroje\\Nehody"), sgUsers);
    };
    auto second = std::make_shared<TRightsRecorder>();
    app->RegisterRights(second);
    // Cleared as soon as the call is over, because the hook refers to a local variable and would
    // outlive it.
    KarbolinexActionsRegisterRightsCls = nullptr;
    EXPECT_EQ(moduleGot, second);
    EXPECT_EQ(second->Names.size(), rights->Names.size() + 1);
    // The last two names show the order: the module's right is put in before the right to the code
    // book of signs.
    EXPECT_EQ(second->Names.mid(second->Names.size() - 2),
              (QStringList{u("Tools\\Nehody"), u("Brw\\CiselnikZnacek\\View")}));
}

// ---------------------------------------------------------------- news

struct TNewsCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    // Just the lines the application adds, in their order; the line that was there before is
    // joined on in the test.
    QStringList Lines;
};

void PrintTo(const TNewsCase& c, std::ostream* os)
{
    *os << c.Name;
}

const QString Joined = u("18.7.2018=Upravená spojená tabulka darad");
const QString Cyclist = u("18.7.2018=Do seznamů analýzy dat přidán sloupec: \"nehody s cyklistou\"");
const QString Culprit =
    u("18.7.2018=Do seznamů analýzy dat přidán sloupec: \"viník je řidič nemotorového vozidla\"");
const QString Slope = u("23.10.2013=Export sítě redukované sítě s daty sklonu");
const QString OutOfNet = u("18.7.2018=Do analýzy dat přidán seznam: \"nehody mimo sledovanou síť\"");

// The slope line goes first and the line about accidents outside the network comes right after the
// joined table, so both conditions together put them at different places. The value of export is
// compared in any letter case, another value adds nothing, and rzv has no effect.
const TNewsCase NewsCases[] = {
    {"Plain", {}, {Joined, Cyclist, Culprit}},
    {"Slope", {{u("export"), u("SLOPE")}}, {Slope, Joined, Cyclist, Culprit}},
    {"Zefu", {{u("zefu"), u("true")}}, {Joined, OutOfNet, Cyclist, Culprit}},
    {"ZefuSlope", {{u("zefu"), u("TRUE")}, {u("export"), u("slope")}}, {Slope, Joined, OutOfNet, Cyclist, Culprit}},
    {"OtherExport", {{u("export"), u("dgn")}, {u("rzv"), u("true")}}, {Joined, Cyclist, Culprit}},
};

class News : public AccidentAppWorld, public testing::WithParamInterface<TNewsCase>
{
};

TEST_P(News, LinesFollowTheVariables)
{
    World.Asc->Vars = GetParam().Vars;
    // Starts with a line in the list, so a registration that cleared or reordered it would be
    // seen. No activation is needed for the news.
    QStringList news{u("1.1.2000=before")};
    Install()->RegisterNews(news);
    EXPECT_EQ(news, QStringList{u("1.1.2000=before")} + GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, News, testing::ValuesIn(NewsCases),
                         [](const testing::TestParamInfo<TNewsCase>& Info) { return Info.param.Name; });

// ---------------------------------------------------------------- deactivation

TEST_F(Activation, DeactivationLetsGoOfTheMessageHandlersTheCodeBookAndTheLinkTable)
{
    auto app = std::make_shared<TRecordingApp>();
    Layers->Grf->SetApp(app);
    app->Activate();
    // Set by the test after activation. Deactivation has to drop this one as well as the file
    // access handler, which activation set itself.
    World.Asc->SetReceiveMessage(mtApplication, [](uint32_t, const QString&) {});
    ASSERT_TRUE(World.Asc->GetReceiveMessage(mtUpdateFileAccess));
    const IidaTablePtr qxu = World.Ida->TableOpen(World.Session, Db, u("CodeBook"), QString());
    ASSERT_TRUE(qxu);
    // A real open table, so letting the field go can be followed down to the object.
    app->SetQxu(qxu);
    const std::weak_ptr<IidaTable> held = qxu;
    const_cast<IidaTablePtr&>(qxu).reset();
    app->Deactivate();
    EXPECT_FALSE(World.Asc->GetReceiveMessage(mtApplication));
    EXPECT_FALSE(World.Asc->GetReceiveMessage(mtUpdateFileAccess));
    EXPECT_FALSE(Tools->GetCodeBook());
    EXPECT_FALSE(app->Qxu());
    EXPECT_TRUE(held.expired());
}

// ---------------------------------------------------------------- after activation

struct TVersionCase
{
    const char* Name;
    uint8_t Major;
    uint8_t Minor;
    bool Opened;
};

void PrintTo(const TVersionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The limit lies between 1.2 and 1.3. Version 2.0 has a lower minor number than the limit and
// still passes, so the major number decides first.
const TVersionCase VersionCases[] = {
    {"V1_1", 1, 1, false}, {"V1_2", 1, 2, false}, {"V1_3", 1, 3, true}, {"V1_6", 1, 6, true}, {"V2_0", 2, 0, true},
};

class AfterActivation : public AccidentAppWorld, public testing::WithParamInterface<TVersionCase>
{
protected:
    bool Exists(const QString& Table) { return World.Ida->TableExists(World.Session, Db, Table); }
};

TEST_P(AfterActivation, ANewerSectionTableGetsTheUnderscoreTable)
{
    const TVersionCase& c = GetParam();
    // The table has the present fields, indexes and record size in every case; only the version
    // written into it changes, so only that can decide the outcome.
    const IidaTablePtr usek = World.Ida->TableNew(
        World.Session, Db, u("MAPA_Usek"), QString(), tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
        TidaTableInfo::Make(ftAppDatabase, TVersion::Make(c.Major, c.Minor), cUsekRecordSize), QString(), {},
        nullptr);
    ASSERT_TRUE(usek) << World.Ida->GetLastErrorText().toStdString();
    usek->Close();
    const auto app = Install();
    app->Activate();
    // Follows Activate as a separate step; the underscore table is made here.
    app->AfterActivateApp();
    EXPECT_EQ(Exists(u("_MAPA_Usek")), c.Opened);
    if (c.Opened) {
        TidaTableInfo info;
        const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
        ASSERT_TRUE(db && db->TableInfo(u("_MAPA_Usek"), QString(), info));
        // The new table carries the present version whatever the source had: in the V1_3 case the
        // source says 1.3 and the result cUsekVersion.
        EXPECT_EQ(info.Version.ToWord(), cUsekVersion.ToWord());
    }
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, AfterActivation, testing::ValuesIn(VersionCases),
                         [](const testing::TestParamInfo<TVersionCase>& Info) { return Info.param.Name; });

// With no section table there is no version to judge, and the step after activation creates
// neither table.
TEST_F(Activation, WithoutASectionTableNothingFollowsTheActivation)
{
    const auto app = Install();
    app->Activate();
    app->AfterActivateApp();
    EXPECT_FALSE(World.Ida->TableExists(World.Session, Db, u("_MAPA_Usek")));
    EXPECT_FALSE(World.Ida->TableExists(World.Session, Db, u("MAPA_Usek")));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

// ---------------------------------------------------------------- street-network lap

struct TLapCase
{
    const char* Name;
    uint16_t Level;
    // What the dialog's hook answers, as against Answer, which is what the application is expected
    // to return.
    bool Carries;
    bool Answer;
    TStreetLap Lap;
};

void PrintTo(const TLapCase& c, std::ostream* os)
{
    *os << c.Name;
}

// In the second case the hook fills the lap but answers false, so the result has to come back
// empty. In the third the hook would agree, yet level 20 does not ask it at all.
const TLapCase LapCases[] = {
    {"AccidentCarries", 10, true, true, {120, 121}},
    {"NodeCarriesNothing", 1, false, false, {}},
    {"LevelWithoutDialog", 20, true, false, {}},
};

class StnConnect : public AccidentAppWorld, public testing::WithParamInterface<TLapCase>
{
};

TEST_P(StnConnect, TheRecordDialogsCarryTheLap)
{
    const TLapCase& c = GetParam();
    auto obj = NewMapObject<TObjPoint>();
    obj->SetIdt(TGrfIdt::Make(1, c.Level, 0, 5));
    int asked = 0;
    // The lap is filled before the answer is given, even a refusing one, so the test can tell
    // whether the application clears it.
    KarbolinexMaskCarry = [&](const std::shared_ptr<IGrfObject>& GrfObj, TStreetLap& Lap) {
        ++asked;
        EXPECT_EQ(GrfObj.get(), obj.get());
        Lap = {120, 121};
        return c.Carries;
    };
    // Starts away from both the empty lap and the hook's lap, so a result left untouched would be
    // noticed.
    TStreetLap lap{9, 9};
    const bool answer = Install()->BeforeStnConnect(obj, lap);
    KarbolinexMaskCarry = nullptr;
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(lap, c.Lap);
    // One question for a level with a record dialog, none for level 20.
    EXPECT_EQ(asked, c.Level == 20 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Karbolinex, StnConnect, testing::ValuesIn(LapCases),
                         [](const testing::TestParamInfo<TLapCase>& Info) { return Info.param.Name; });

} // namespace

} // namespace karbolinexgrfappinterfacetest
