// The import of graphic objects from another graphic file into the active
// file, over real stores: a source graphic file with its palette, levels,
// link table and definitions in one database, a second definition file
// beside it, and the active file in another database.
#include "GrfToGrfWorld.h"

#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"

namespace ImportGrfToGrfTest {

using namespace grftogrftest;

// ---- the filter ---------------------------------------------------------------

TEST(GrfToGrfFilter, NamesTheSelectedGraphicKindsAndLevels)
{
    // Kinds 0 and 12 are selected as well, yet the expected text names 1, 2 and 3 alone: a
    // selection may hold kinds that the filter leaves out. The levels appear as they were given.
    TImportGrfToGrfController c;
    c.SetSelectedKinds(TDroKinds{0, 1, 2, 3, 12});
    c.SetSelectedLevels({5, 12});
    EXPECT_EQ(c.ObjectFilter(), QStringLiteral("(Kind<128)and(Kind in (1,2,3))and(Level in (5,12))"));
}

TEST(GrfToGrfFilter, StartsWithEveryGraphicKindAndNoLevel)
{
    TImportGrfToGrfController c;
    // A controller fresh from its constructor starts with the local server. Loading an empty
    // configuration gives ctTCP instead (AnEmptyConfigurationGivesTheDefaults), so the two sets of
    // defaults must not be taken for one.
    EXPECT_EQ(c.GetSourceConnectionType(), ctLocalServer);
    EXPECT_EQ(c.GetSelectedKinds(), (TDroKinds{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(c.GetSelectedLevels().isEmpty());
    EXPECT_FALSE(c.GetAcceptIdt());
    EXPECT_FALSE(c.GetImportDefs());
    // With no level selected the condition is written with an empty list rather than left out, so
    // an empty selection does not turn into "any level".
    EXPECT_EQ(c.ObjectFilter(), QStringLiteral("(Kind<128)and(Kind in (1,2,3,4,5,6,7,8,9))and(Level in ())"));
}

// ---- where the source lies --------------------------------------------------------

struct TSourceCase
{
    // The lambda at the end of the instantiation makes this the suffix of the test's name, so it
    // has to be unique in the suite and made of letters, digits or underscores, as GoogleTest
    // demands.
    const char* Name;
    TidaConnectionType Type;
    // What this text means depends on Type: "database->table" for the network, a path of a file
    // for the local server.
    const char* FileName;
    const char* Database;
    const char* Table;
};
// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// struct. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TSourceCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfSource : public testing::TestWithParam<TSourceCase>
{};

TEST_P(GrfToGrfSource, SplitsTheNameByTheConnection)
{
    const TSourceCase& c = GetParam();
    TImportGrfToGrfController controller;
    controller.SetSourceConnectionType(c.Type);
    controller.SetSourceFileName(u(c.FileName));
    // The text "Mapy->Praha" gives Mapy and Praha under ctTCP but two empty names under
    // ctNamedPipe, so the type decides how the name is split, not the arrow in it. For a local
    // path the folder becomes the database and the file name without its extension the table.
    EXPECT_EQ(controller.SourceDatabaseName(), u(c.Database));
    EXPECT_EQ(controller.SourceTableName(), u(c.Table));
    // The session name is pinned for two types: "local" for the local server and empty for the
    // named pipe. The network case leaves it open.
    if (c.Type == ctLocalServer) {
        EXPECT_EQ(controller.SourceSessionName(), u("local"));
    }
    if (c.Type == ctNamedPipe) {
        EXPECT_EQ(controller.SourceSessionName(), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfSource,
    testing::Values(TSourceCase{"network", ctTCP, "Mapy->Praha", "Mapy", "Praha"},
                    TSourceCase{"local", ctLocalServer, "/data/mapy/Praha.nx3", "/data/mapy", "Praha"},
                    TSourceCase{"localNoExtension", ctLocalServer, "/data/mapy/Praha", "/data/mapy", "Praha"},
                    TSourceCase{"otherType", ctNamedPipe, "Mapy->Praha", "", ""}),
    [](const testing::TestParamInfo<TSourceCase>& i) { return std::string(i.param.Name); });

// ---- the objects --------------------------------------------------------------

struct TObjectCase
{
    const char* Name;
    // Prepares the controller, the hooks and the active file.
    std::function<void(TImportGrfToGrfController&, THookApp&, const IGrfFilePtr& Active)> Prepare;
    // Checks the objects imported (the source holds line 1 on level 5 with
    // colour 2, line 2 on level 3 with colour 0) and the progress lines.
    std::function<void(const QList<IGrfObjectPtr>& Objects, const QStringList& Lines)> Check;
    // Objects the active file held before (Prepare wrote them).
    int Existing = 0;
};
void PrintTo(const TObjectCase& c, std::ostream* os) { *os << c.Name; }

// GrfToGrf is a fixture already, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second testing::Test base into the class.
class GrfToGrfObjects : public GrfToGrf, public testing::WithParamInterface<TObjectCase>
{};

TEST_P(GrfToGrfObjects, CopiesEachObjectAsANewObjectOfTheActiveFile)
{
    const TObjectCase& c = GetParam();
    // The arguments of Line are level, number and colour in the source palette. The two lines
    // differ in all three, so a check can tell them apart by the level they end on.
    AddToSource({Line(5, 1, 2), Line(3, 2, 0)});
    const auto controller = Controller();
    // Prepare runs after Controller() so that its settings replace those made there, and before
    // Import(), since the objects it writes must already be in the active file when the numbers
    // are given.
    c.Prepare(*controller, *Hooks, Layer->File);
    controller->Import();
    const QList<IGrfObjectPtr> objects = Imported();
    const TDateTime serverTime = QDateTimeToDateTime(ServerInstant().toLocalTime());
    // The list also holds what Prepare wrote into the active file, as the count of 3 in
    // freeNumbers shows, so objects made by Existing() have to meet these checks too.
    for (const IGrfObjectPtr& o : objects) {
        // The source lines carry the value 77 here (see OldSpecif=77 in
        // TheHooksSeeWhereTheObjectCameFrom), so 0 shows that the import resets it instead of
        // copying it.
        EXPECT_EQ(o->GetSpecif(), 0);
        EXPECT_EQ(o->GetTableExtDbCount(), 0);
        EXPECT_EQ(o->GetCreationUser(), 5u);
        EXPECT_EQ(o->GetUpdateUser(), 5u);
        // An imported object counts as created by the run: both times are the moment of the
        // import, and nothing of the source object's own history is taken over.
        EXPECT_DOUBLE_EQ(o->GetCreationTime(), o->GetUpdateTime());
        // TDateTime counts in days, so the tolerance of 1e-6 is a little under a tenth of a
        // second.
        EXPECT_NEAR(o->GetUpdateTime(), serverTime, 1e-6);
        // The hooks find the origin of an object in its application data during the run. None of
        // it may be left on the object read back from the active file.
        EXPECT_EQ(o->GetAppDataCount(), 0);
    }
    c.Check(objects, Progress->Lines);
    // DestCount counts what the run wrote, without the objects that lay there before. In
    // freeNumbers that is 3 - 1 = 2. In hookNumberKeptWithAcceptIdt the old object is replaced, so
    // Existing is 0 there although Prepare wrote one: 1 - 0 = 1.
    EXPECT_EQ(controller->DestCount(), objects.size() - c.Existing);
}

// Gives the number of the first object found on the level, and 0 when the level holds none. The
// checks against 0, greater or less, therefore fail for a missing object as well as for a wrong
// number.
int32_t numberOnLevel(const QList<IGrfObjectPtr>& Objects, uint16_t Level)
{
    for (const IGrfObjectPtr& o : Objects)
        if (o->GetLevel() == Level)
            return o->GetNumber();
    return 0;
}

// Gives the colour of the first line on the level and passes over objects of other kinds. 999
// means that no line was found. The cases expect 0 or 1, so a missing line cannot pass for a right
// colour.
TPaletteColor colourOnLevel(const QList<IGrfObjectPtr>& Objects, uint16_t Level)
{
    for (const IGrfObjectPtr& o : Objects)
        if (o->GetLevel() == Level)
            if (const auto line = std::dynamic_pointer_cast<IObjLine>(o))
                return line->GetLineColor();
    return 999;
}

const auto noPreparation = [](TImportGrfToGrfController&, THookApp&, const IGrfFilePtr&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfObjects,
    testing::Values(
        TObjectCase{"levelsMappedByLinkElseZero", noPreparation,
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        // The line of level 5 has a link to level 7. The line of level 3 has none
                        // and falls to level 0, so it is still imported and not dropped.
                        ASSERT_EQ(o.size(), 2);
                        EXPECT_NE(numberOnLevel(o, 7), 0);
                        EXPECT_NE(numberOnLevel(o, 0), 0);
                    }},
        TObjectCase{"coloursRemappedToActivePalette", noPreparation,
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        // C (2 in the source) is 0 in the active file, A (0) is 1.
                        EXPECT_EQ(colourOnLevel(o, 7), 0);
                        EXPECT_EQ(colourOnLevel(o, 0), 1);
                    }},
        TObjectCase{"uniqueNumbers",
                    [](TImportGrfToGrfController& c, THookApp&, const IGrfFilePtr&) { c.SetNewIdtMethod(nimUnique); },
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        ASSERT_EQ(o.size(), 2);
                        // The exact numbers are left open here. What tells the methods apart is
                        // the sign: nimUnique gives positive numbers and nimRandom, in the next
                        // case, negative ones.
                        EXPECT_GT(numberOnLevel(o, 7), 0);
                        EXPECT_GT(numberOnLevel(o, 0), 0);
                    }},
        TObjectCase{"randomNegativeNumbers",
                    [](TImportGrfToGrfController& c, THookApp&, const IGrfFilePtr&) { c.SetNewIdtMethod(nimRandom); },
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        ASSERT_EQ(o.size(), 2);
                        EXPECT_LT(numberOnLevel(o, 7), 0);
                        EXPECT_LT(numberOnLevel(o, 0), 0);
                    }},
        TObjectCase{"freeNumbers",
                    [](TImportGrfToGrfController& c, THookApp&, const IGrfFilePtr& Active) {
                        c.SetNewIdtMethod(nimFree);
                        // Taken on level 0, so the next free one follows it.
                        ASSERT_TRUE(Active->ObjectWrite(Existing(0, 1), true));
                    },
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        ASSERT_EQ(o.size(), 3);
                        // Free numbers are counted for each level on its own. Level 7 was empty,
                        // so its line gets 1, while on level 0 number 1 was taken by Prepare and
                        // the line gets 2.
                        EXPECT_EQ(numberOnLevel(o, 7), 1);
                        QList<int32_t> onZero;
                        for (const IGrfObjectPtr& x : o)
                            if (x->GetLevel() == 0)
                                onZero << x->GetNumber();
                        EXPECT_EQ(onZero, (QList<int32_t>{1, 2}));
                    },
                    1},
        TObjectCase{"hookNumberKeptWhenFree",
                    [](TImportGrfToGrfController& c, THookApp& h, const IGrfFilePtr&) {
                        // Selecting level 5 alone leaves a single object to import, so the number
                        // given by the hook has no second object of the same run to clash with.
                        c.SetSelectedLevels({5});
                        h.GiveNumber = 4242;
                    },
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        ASSERT_EQ(o.size(), 1);
                        EXPECT_EQ(numberOnLevel(o, 7), 4242);
                    }},
        TObjectCase{"hookNumberRenewedWhenTaken",
                    [](TImportGrfToGrfController& c, THookApp& h, const IGrfFilePtr& Active) {
                        c.SetSelectedLevels({5});
                        // With nimRandom a renewed number is negative, so it cannot be mistaken
                        // for the hook's 4242 or for a number counted up from it.
                        c.SetNewIdtMethod(nimRandom);
                        h.GiveNumber = 4242;
                        ASSERT_TRUE(Active->ObjectWrite(Existing(7, 4242), true));
                    },
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        ASSERT_EQ(o.size(), 2);
                        // A negative number comes before 4242 in the list, so the first object is
                        // the imported one. The object written by Prepare stays beside it, which
                        // makes two.
                        EXPECT_LT(o.first()->GetNumber(), 0);
                    },
                    1},
        TObjectCase{"hookNumberKeptWithAcceptIdt",
                    [](TImportGrfToGrfController& c, THookApp& h, const IGrfFilePtr& Active) {
                        c.SetSelectedLevels({5});
                        // This is the difference from the case before: the number is taken there
                        // too, but with AcceptIdt the hook's number stands and the write goes over
                        // the object that holds it.
                        c.SetAcceptIdt(true);
                        h.GiveNumber = 4242;
                        ASSERT_TRUE(Active->ObjectWrite(Existing(7, 4242), true));
                    },
                    [](const QList<IGrfObjectPtr>& o, const QStringList&) {
                        // The import overwrote the object of that number.
                        ASSERT_EQ(o.size(), 1);
                        EXPECT_EQ(o.first()->GetNumber(), 4242);
                        EXPECT_EQ(colourOnLevel(o, 7), 0);
                    },
                    0},
        TObjectCase{"refusedByAcceptObject",
                    [](TImportGrfToGrfController&, THookApp& h, const IGrfFilePtr&) { h.Refuse = u("AcceptObject"); },
                    [](const QList<IGrfObjectPtr>& o, const QStringList& lines) {
                        EXPECT_TRUE(o.isEmpty());
                        // One progress line is expected for each of the two refused objects, and
                        // none of them reaches the file. The cases for DbAdmin and AcceptChanges
                        // differ in the point of refusal and in the name at the start of the text.
                        EXPECT_EQ(lines.filter(u("AcceptObject odmítl objekt")).size(), 2);
                    }},
        TObjectCase{"refusedByDbAdmin",
                    [](TImportGrfToGrfController&, THookApp& h, const IGrfFilePtr&) { h.Refuse = u("DbAdmin"); },
                    [](const QList<IGrfObjectPtr>& o, const QStringList& lines) {
                        EXPECT_TRUE(o.isEmpty());
                        EXPECT_EQ(lines.filter(u("DbAdmin odmítl objekt")).size(), 2);
                    }},
        TObjectCase{"refusedByAcceptChanges",
                    [](TImportGrfToGrfController&, THookApp& h, const IGrfFilePtr&) {
                        h.Refuse = u("AcceptChanges");
                    },
                    [](const QList<IGrfObjectPtr>& o, const QStringList& lines) {
                        EXPECT_TRUE(o.isEmpty());
                        EXPECT_EQ(lines.filter(u("AcceptChanges odmítl objekt")).size(), 2);
                    }}),
    [](const testing::TestParamInfo<TObjectCase>& i) { return std::string(i.param.Name); });

// ---- free numbers ----------------------------------------------------------------

// Three lines of level 5 (source numbers 11 to 13) go to level 7 under the
// free numbers in order; what level 7 held before, or a hook wrote during
// the run, stays.
struct TFreeNumberCase
{
    const char* Name;
    // Numbers on level 7 before the run.
    QList<int32_t> Taken;
    // The DbAdmin call (from 1) on which the hook writes an object of its
    // own under HookNumber on level 7; 0: never.
    int HookCall;
    // Has a meaning only together with HookCall. Cases without a hook give 0 for both, and the
    // test looks at HookCall before it compares this number.
    int32_t HookNumber;
    // The numbers on level 7 after the run, in order.
    QList<int32_t> Numbers;
};
void PrintTo(const TFreeNumberCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfFreeNumbers : public GrfToGrf, public testing::WithParamInterface<TFreeNumberCase>
{};

// The free numbering is for those who may number freely, however the run
// was started: without the right the objects are numbered uniquely.
TEST_F(GrfToGrf, FreeNumberingWithoutItsRightNumbersUniquely)
{
    // The right is withdrawn before the run, and nimFree is still set on the controller below.
    // That setter stands for a start that passes by any check made outside the controller.
    GrantFreeNumbering(false);
    AddToSource({Line(5, 11, 2), Line(5, 12, 2)});
    const auto controller = Controller();
    controller->SetSelectedLevels({5});
    controller->SetNewIdtMethod(nimFree);
    controller->Import();
    // Import() itself changes the method, and the getter shows the one really used. Losing the
    // right is no failure: both objects are written and no error is reported.
    EXPECT_EQ(controller->GetNewIdtMethod(), nimUnique);
    EXPECT_EQ(controller->DestCount(), 2);
    EXPECT_TRUE(Errors().isEmpty()) << Progress->Lines.join(u("\n")).toStdString();
}

// Where a line of level 7 ends: 400 + its source number.
double lineEnd(const IGrfObjectPtr& Object)
{
    const auto line = std::dynamic_pointer_cast<IObjLine>(Object);
    return line && !line->GetElements().isEmpty() ? line->GetElements().last().last().X : 0;
}

TEST_P(GrfToGrfFreeNumbers, FollowTheLargestNumberAndNeverReplaceAnObject)
{
    const TFreeNumberCase& c = GetParam();
    AddToSource({Line(5, 11, 2), Line(5, 12, 2), Line(5, 13, 2)});
    for (int32_t n : c.Taken)
        ASSERT_TRUE(Layer->File->ObjectWrite(Existing(7, n), true));
    const auto controller = Controller();
    controller->SetSelectedLevels({5});
    controller->SetNewIdtMethod(nimFree);
    const IGrfFilePtr active = Layer->File;
    // The hook is called while the run is under way, so what it writes appears between two
    // imported objects. It holds its own pointer to the active file, and c refers to the
    // parameter, which outlives the run.
    Hooks->Also = [&c, active](int Call) {
        if (Call == c.HookCall) {
            EXPECT_TRUE(active->ObjectWrite(Existing(7, c.HookNumber), true));
        }
    };
    controller->Import();
    EXPECT_EQ(controller->DestCount(), 3);
    EXPECT_TRUE(Errors().isEmpty()) << Progress->Lines.join(u("\n")).toStdString();
    QList<int32_t> numbers;
    QList<double> imported;
    for (const IGrfObjectPtr& o : Imported()) {
        if (o->GetLevel() != 7)
            continue;
        numbers << o->GetNumber();
        // Picks out the objects that were not imported: those written before the run and the one
        // written by the hook. The test of HookCall keeps the 0 in the cases without a hook from
        // counting as a number.
        const bool before = c.Taken.contains(o->GetNumber()) || (c.HookCall && o->GetNumber() == c.HookNumber);
        if (before) {
            // An object made by Existing() ends at 400 plus its own number, so number 5 must still
            // end at 405. Had an imported line replaced it, it would end at 411, 412 or 413.
            EXPECT_EQ(lineEnd(o), 400 + o->GetNumber()) << o->GetNumber();
        } else {
            imported << lineEnd(o);
        }
    }
    EXPECT_EQ(numbers, c.Numbers);
    // The list follows the new numbers, so this order shows that the source lines got rising
    // numbers in the order of their source numbers, also where a foreign object lies between them.
    EXPECT_EQ(imported, (QList<double>{411, 412, 413}));
}

// Numbering starts after the largest number present when the first object is numbered: a 3 written
// by the hook on call 1 leads to 4, 5, 6. Later numbers count on from there and step over a taken
// one: with 2 written on call 2, the lines get 1, 3, 4. A larger number written meanwhile does not
// move the count: after 4, with 9 written on call 2, they get 5, 6, 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfFreeNumbers,
    testing::Values(TFreeNumberCase{"fromOne", {}, 0, 0, {1, 2, 3}},
                    TFreeNumberCase{"afterTheLargest", {1, 5}, 0, 0, {1, 5, 6, 7, 8}},
                    TFreeNumberCase{"hookTookTheNextOne", {}, 2, 2, {1, 2, 3, 4}},
                    TFreeNumberCase{"hookWroteBeforeTheFirst", {}, 1, 3, {3, 4, 5, 6}},
                    TFreeNumberCase{"hookWroteFurtherOn", {4}, 2, 9, {4, 5, 6, 7, 9}}),
    [](const testing::TestParamInfo<TFreeNumberCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfToGrf, TheHooksSeeWhereTheObjectCameFrom)
{
    AddToSource({Line(5, 31, 2)});
    const auto controller = Controller();
    controller->SetNewIdtMethod(nimRandom);
    controller->Import();
    ASSERT_EQ(Hooks->AppData.size(), 1);
    // The list is compared as a whole, so the order of the entries is fixed as well as their text.
    // NewIdtMethod is passed as the number of the enumeration value, here 1 for nimRandom. The
    // last three entries lead back to the source file.
    EXPECT_EQ(Hooks->AppData[0], (QStringList{u("OldKind=2"), u("OldLevel=5"), u("OldSpecif=77"), u("OldNumber=31"),
                                              u("NewIdtMethod=1"), u("SourceSessionName=") + Session,
                                              u("SourceDatabaseName=") + SrcDb, u("SourceTableName=") + SrcTbl}));
    // The administrator's action is opened once and closed once around the run, in this order.
    EXPECT_EQ(Hooks->Actions, (QStringList{u("begin %1").arg(int(dbaGrfImport)), u("end %1").arg(int(dbaGrfImport))}));
}

TEST_F(GrfToGrf, TheRunIsOneUndoStepAndReportsItsCount)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    const auto controller = Controller();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrOK);
    EXPECT_EQ(Imported().size(), 3);
    const QList<TStandInArchiveStep> begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0].Caption, u("Import grafiky z interního formátu"));
    // The undo step names the active database alone. The source is only read, so it has no part in
    // the step.
    EXPECT_EQ(begins[0].DatabaseNames, QStringList{Db});
    // A depth of 0 says that the step was closed again. One left open would take in whatever is
    // changed after the import.
    EXPECT_EQ(Archive->Depth(), 0);
    // Messages are recorded with their kind in front: "I: " for information and "E: " for an
    // error, as the failing runs below show.
    EXPECT_TRUE(Shown.contains(u("I: Import úspěšně dokončen.<br>Naimportováno 3 objektů"))) << Shown.join(u("\n")).toStdString();
}

TEST_F(GrfToGrf, AMissingDestinationLevelIsCreatedWithTheLinksName)
{
    AddToSource({Line(5, 1, 2)});
    Controller()->Import();
    auto levels = NewMapObject<TObjLevels>();
    // The arguments of TGrfIdt::Make are kind, level, specif and number. The table of levels is a
    // single object of the file, with 0 in the last three.
    ASSERT_TRUE(Layer->File->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
    ASSERT_TRUE(levels->GetLevelExists(7));
    EXPECT_EQ(levels->FindLevelName(u("Hlavní")), 7);
    // Level 1 was in the file before the run. It has to survive, so the new level is added to the
    // existing table and the table is not replaced.
    EXPECT_TRUE(levels->GetLevelExists(1));
}

TEST_F(GrfToGrf, ALevelThatCannotBeAddedIsAWarning)
{
    AddToSource({Line(5, 1, 2)});
    const auto controller = Controller();
    // The name belongs to level 1 already.
    controller->SetLevelLinks({{5, 9, u("Jedna")}});
    controller->Import();
    EXPECT_EQ(Warnings().filter(u("Chyba při přidávání vrstvy 9 Jedna")).size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    // The failure to add the level costs a warning and not the object: the line is still written.
    EXPECT_EQ(Imported().size(), 1);
}

// ---- definitions ----------------------------------------------------------------

TEST_F(GrfToGrf, TwoReferencesToOneDefinitionCopyItOnceWithoutAQuestion)
{
    // Each definition is referred to twice: point definition 1 by two points, and definition 2 of
    // the file linked as "znacky" by two lines. Both ways of reaching a definition, in the file
    // itself and through a link, are covered.
    AddToSource({Point(3, 1, 1), Point(3, 2, 1), Line(5, 3, 1, u("znacky"), 2), Line(5, 4, 1, u("znacky"), 2)});
    Controller()->Import();
    // At the second reference the definition is in the active file already, but it was put there
    // by this same run. It must not be taken for a collision, or the user would be asked about the
    // import's own work.
    EXPECT_TRUE(Progress->Questions.isEmpty());
    EXPECT_TRUE(DefIn<tObjPointDef>(Layer->File, 1));
    // The line definition went into a definition file of the same name in
    // the active database, and the active link table points at it.
    const IGrfFilePtr defs = OpenFile(Db, DefsTbl);
    ASSERT_TRUE(defs);
    EXPECT_TRUE(DefIn<TObjLineDef>(defs, 2));
    EXPECT_EQ(defs->GetPalette().size(), 3);
    auto links = NewMapObject<tObjLinkTable>();
    ASSERT_TRUE(Layer->File->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links));
    // The link keeps its name, which the imported lines refer to, while its target becomes the
    // copy in the active database.
    EXPECT_EQ(links->Link(u("znacky")).TableName, DefsTbl);
    EXPECT_EQ(links->Link(u("znacky")).DatabaseName, Db);
    EXPECT_EQ(Imported().size(), 4);
}

TEST_F(GrfToGrf, ALinkIntoAnotherDatabaseIsCopiedUnchanged)
{
    AddToSource({Line(5, 1, 1, u("cizi"), 9)});
    Controller()->Import();
    auto links = NewMapObject<tObjLinkTable>();
    ASSERT_TRUE(Layer->File->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links));
    // Unlike "znacky", this link leads out of the source database. Its target can be reached from
    // the active file too, so the link is taken over with its database and table, the line keeps
    // definition number 9, and no definition file is made in the active database.
    EXPECT_EQ(links->Link(u("cizi")).DatabaseName, OtherDb);
    EXPECT_EQ(links->Link(u("cizi")).TableName, u("Cizi"));
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(objects[0])->GetCustomDefNumber(), 9);
    EXPECT_FALSE(TGrfFile::Exists(Db, u("Cizi")));
}

TEST_F(GrfToGrf, AMissingDefinitionIsAWarningAndTheImportGoesOn)
{
    // The source has no point definition 55, while 1 exists. The point with the missing definition
    // comes first, so the checks below also show that its failure does not keep the next object's
    // definition from being copied.
    AddToSource({Point(3, 1, 55), Point(3, 2, 1)});
    Controller()->Import();
    const QStringList w = Warnings().filter(u("<B>Objekt se nepodařilo přečíst!</B>"));
    ASSERT_EQ(w.size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    // The warning names the source file, where the definition was looked for, and not the active
    // one.
    EXPECT_TRUE(w[0].contains(SrcTbl));
    EXPECT_EQ(Imported().size(), 2);
    EXPECT_TRUE(DefIn<tObjPointDef>(Layer->File, 1));
}

struct TCollisionCase
{
    const char* Name;
    TTriStateCollision Preset;
    // Given to the questions in turn. One answer is enough for the three points, because they
    // share one definition and the first decision holds for the rest of the run.
    QList<TCollisionSolution> Answers;
    // The questions asked, the point definition numbers the objects refer to,
    // the objects written, whether the active point definition 1 was
    // overwritten, and the report.
    int Questions;
    QList<int32_t> References;
    int Written;
    bool Overwritten;
    const char* Report;
};
void PrintTo(const TCollisionCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfCollisions : public GrfToGrf, public testing::WithParamInterface<TCollisionCase>
{};

TEST_P(GrfToGrfCollisions, AnswerADefinitionThatExistsInTheActiveFile)
{
    const TCollisionCase& c = GetParam();
    // The active file has point definition 1 already, with one object in it.
    {
        auto def = NewMapObject<tObjPointDef>();
        def->SetIdt(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, 1));
        def->SetLayerType(ltGrf);
        // The inner point is a mark. The source's definition 1 holds no object, so an object count
        // of 0 after the run means that the source's definition was written over this one, and any
        // other count that it was not.
        auto inner = NewMapObject<TObjPoint>();
        inner->SetIdt(TGrfIdt::Make(1, 0, 0, 1));
        def->ObjectAdd(inner);
        ASSERT_TRUE(Layer->File->ObjectWrite(def, true));
    }
    AddToSource({Point(3, 1, 1), Point(3, 2, 1), Point(3, 3, 1)});
    const auto controller = Controller();
    controller->SetGlobalCollisionDef(c.Preset);
    controller->SetNewIdtMethod(nimFree);
    Progress->Answers = c.Answers;
    controller->Import();
    // An ASSERT, because the first question is read by its index just below.
    ASSERT_EQ(Progress->Questions.size(), c.Questions);
    if (c.Questions > 0) {
        EXPECT_EQ(Progress->Questions[0],
                  u("Import grafických objektů|") + ActiveTbl + u("|") +
                      Format(u("%s již v souboru %s existuje."), {GrfIdtToStr(TGrfIdt::Make(134, 0, 0, 1)), ActiveTbl}));
    }
    QList<int32_t> refs;
    for (const IGrfObjectPtr& o : Imported())
        if (const auto p = std::dynamic_pointer_cast<IObjPoint>(o))
            refs << p->GetDefNumber();
    // Shows whether the imported points follow the decision: inserting the definition under a new
    // number is of use only if the points refer to that number.
    EXPECT_EQ(refs, c.References);
    EXPECT_EQ(controller->DestCount(), c.Written);
    const auto def = DefIn<tObjPointDef>(Layer->File, 1);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetObjectCount() == 0, c.Overwritten);
    EXPECT_TRUE(Shown.filter(u(c.Report)).size() == 1) << Shown.join(u("\n")).toStdString();
}

// Overwriting and skipping both leave the points referring to definition 1, and just the content
// of that definition tells them apart. Inserting puts the source's definition under the next
// number, so the points refer to 2 and definition 1 stays. Aborting writes no object, and the
// report gives a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfCollisions,
    testing::Values(TCollisionCase{"overwriteAll", gcsOverwriteAll, {}, 0, {1, 1, 1}, 3, true, "Naimportováno 3 objektů"},
                    TCollisionCase{"skipAll", gcsSkipAll, {}, 0, {1, 1, 1}, 3, false, "Naimportováno 3 objektů"},
                    TCollisionCase{"insertAll", gcsInsertAll, {}, 0, {2, 2, 2}, 3, false, "Naimportováno 3 objektů"},
                    TCollisionCase{"askedOverwrite", gcsRequest, {csOverwrite}, 1, {1, 1, 1}, 3, true,
                                   "Import úspěšně dokončen."},
                    TCollisionCase{"askedInsert", gcsRequest, {csInsert}, 1, {2, 2, 2}, 3, false,
                                   "Import úspěšně dokončen."},
                    TCollisionCase{"askedAbort", gcsRequest, {csAbort}, 1, {}, 0, false,
                                   "Import přerušen uživatelem..<br>Naimportováno 0 objektů"}),
    [](const testing::TestParamInfo<TCollisionCase>& i) { return std::string(i.param.Name); });

// ---- a run that fails ------------------------------------------------------------

TEST_F(GrfToGrf, ARunThatFailsHalfWayLeavesTheActiveDatabaseAsItWas)
{
    QList<IGrfObjectPtr> many;
    // Odd numbers are lines with a definition from the linked file, even numbers points with a
    // definition from the source file itself. By the time the hook fails, the run has therefore
    // dealt with objects, definitions and the link table, and all of it has to be taken back.
    for (int i = 1; i <= 600; ++i)
        many << (i % 2 ? Line(5, i, 2, u("znacky"), 2) : Point(3, i, 1));
    AddToSource(many);
    // The state is taken with the file closed, here and after the run, so that the two are
    // compared under the same conditions. The file is then opened again because the import writes
    // into it.
    Layer->File->Close();
    const TFileState active = StateOf(ActiveTbl);
    const int archived = int(Archive->Steps().size());
    Layer->File = OpenFile(Db, ActiveTbl);
    // The hook raises at 500 of 600 objects, late enough for much of the work to be done and
    // before the end, so the test covers taking back and not merely stopping early.
    Hooks->RaiseAt = 500;
    const auto controller = Controller();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_TRUE(Shown.contains(u("E: Chyba při čtení zdrojového souboru!"))) << Shown.join(u("\n")).toStdString();
    Layer->File->Close();
    EXPECT_EQ(StateOf(ActiveTbl), active);
    // The definition file is made by the run for the lines' definitions. It is a file beside the
    // active one, so restoring the active file alone would leave it behind.
    EXPECT_FALSE(TGrfFile::Exists(Db, DefsTbl));
    // Only the run's opening and closing remain in the archive.
    QList<TStandInArchiveStep> steps = Archive->Steps().mid(archived);
    // Steps recorded for single objects must go together with the objects. If they stayed, an undo
    // would work on changes that no longer exist.
    for (const TStandInArchiveStep& s : steps)
        EXPECT_TRUE(s.Kind == TStandInArchiveStep::skBegin || s.Kind == TStandInArchiveStep::skEnd)
            << s.TableName.toStdString() << " " << GrfIdtToStr(s.Idt).toStdString();
}

// Every object refused by the active file: the run wrote nothing of what it
// was given, leaves the file as it was and ends with an error that says so.
TEST_F(GrfToGrf, EveryObjectRefusedWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    RefuseGraphicObjects(u("odmítnuto"));
    const TFileState before = ActiveState();
    const int archived = int(Archive->Steps().size());
    const auto controller = Controller();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    // Both the number of objects and the reason are handed over: three objects were selected, and
    // the reason expected is a failed write of a record.
    ExpectNothingWrittenShown(3, u("chyba při zápisu záznamu"));
    EXPECT_EQ(ActiveState(), before);
    // Only the run's opening and closing remain in the archive.
    for (const TStandInArchiveStep& s : Archive->Steps().mid(archived))
        EXPECT_TRUE(s.Kind == TStandInArchiveStep::skBegin || s.Kind == TStandInArchiveStep::skEnd)
            << s.TableName.toStdString() << " " << GrfIdtToStr(s.Idt).toStdString();
}

// One object refused of three is an error of that object only: the others
// last and the run ends with its count.
TEST_F(GrfToGrf, OneObjectRefusedOfThreeKeepsTheOthers)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    Layer->File->Close();
    // The trigger refuses kind 1 and so hits the point, while the two lines pass. In SQLite,
    // RAISE(ABORT) takes back the failing statement but leaves the transaction open, so the lines
    // written in it can still be committed.
    karbo::test::StoreFileExec(DatabaseDir(Db), u("CREATE TRIGGER refuse_one BEFORE INSERT ON \"%1\" WHEN "
                                                  "NEW.\"Kind\" = 1 BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END")
                                                    .arg(ActiveTbl));
    OpenActive();
    const auto controller = Controller();
    controller->Import();
    // The result is still lrOK because something was written: 3 - 1 = 2 objects. The refused one
    // shows up as a single error in the progress list.
    EXPECT_EQ(controller->LastResult(), lrOK);
    EXPECT_EQ(controller->DestCount(), 2);
    EXPECT_EQ(Errors().size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(Shown.contains(u("I: Import úspěšně dokončen.<br>Naimportováno 2 objektů"))) << Shown.join(u("\n")).toStdString();
}

// A source whose every selected object is damaged in its store, as another
// program or a hand with SQL may leave it: each object is named in the
// progress list, and the run that imported none of them is an error that
// says so, not a success of no objects.
struct TDamagedSourceCase
{
    const char* Name;
    // The damage, as SQL over the source's graphic file.
    const char* Damage;
};
void PrintTo(const TDamagedSourceCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDamagedSource : public GrfToGrf, public testing::WithParamInterface<TDamagedSourceCase>
{
};

TEST_P(GrfToGrfDamagedSource, ImportsNothingAndEndsWithAnErrorThatSaysSo)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    // The condition on the kind keeps the damage to graphic objects, so the run gets as far as
    // reading them one by one. Both texts go in with a single call of arg, so a percent sign in
    // one cannot be taken for the place of the other.
    karbo::test::StoreFileExec(DatabaseDir(SrcDb), u("UPDATE \"%1\" SET %2 WHERE \"Kind\" < 10")
                                                     .arg(SrcTbl, QString::fromUtf8(GetParam().Damage)));
    const TFileState before = ActiveState();
    const auto controller = Controller();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    // The run fails for the same outward reason as with refused writes, no object written out of
    // three, but the cause shown must be the unreadable source object.
    ExpectNothingWrittenShown(3, TImportGrfToGrfController::MsgSourceObjectUnreadable);
    EXPECT_EQ(ActiveState(), before);
}

// The damage takes four forms: one zero byte, no data at all, data cut to its first 5 bytes
// (substr counts bytes in a BLOB, starting from 1), and whole data under a version number that the
// reader does not know.
INSTANTIATE_TEST_SUITE_P(Stores, GrfToGrfDamagedSource,
                         testing::Values(TDamagedSourceCase{"GarbageData", "\"Data\" = X'00'"},
                                         TDamagedSourceCase{"NoData", "\"Data\" = NULL"},
                                         TDamagedSourceCase{"CutData", "\"Data\" = substr(\"Data\", 1, 5)"},
                                         TDamagedSourceCase{"UnknownVersion", "\"Version\" = 99999"}),
                         [](const testing::TestParamInfo<TDamagedSourceCase>& i) { return std::string(i.param.Name); });

// A source whose palette or link table its store holds damaged: the objects
// would come with colours or definitions they do not mean, so the run is
// refused, naming the file and the table, before anything is written.
struct TDamagedTableCase
{
    const char* Name;
    // Chooses the row of the source file to damage. Table is the name under which the message must
    // report it.
    uint8_t Kind;
    QString Table;
};
void PrintTo(const TDamagedTableCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDamagedTable : public GrfToGrf, public testing::WithParamInterface<TDamagedTableCase>
{
};

TEST_P(GrfToGrfDamagedTable, RefusesTheRunBeforeAnythingIsWritten)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    karbo::test::StoreFileExec(DatabaseDir(SrcDb), u("UPDATE \"%1\" SET \"Data\" = X'0102' WHERE \"Kind\" = %2")
                                                     .arg(SrcTbl)
                                                     .arg(GetParam().Kind));
    const TFileState before = ActiveState();
    const auto controller = Controller();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrError);
    EXPECT_EQ(controller->DestCount(), 0);
    // A single message is expected for the whole run. The three objects are intact, so none of
    // them may be reported on its own.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u("\n")).toStdString();
    // The comparison stops after the name of the table. Whatever follows there as the detail of
    // the reading error is left open.
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Zdrojový soubor je poškozen, import nelze provést!</B><BR>Databáze: "
                                      "<I>Zdroj</I><BR>Soubor: <I>Mapa</I><BR>Popis chyby: <I>") +
                                    GetParam().Table + u(" nelze přečíst")))
        << Shown[0].toStdString();
    EXPECT_EQ(ActiveState(), before);
}

INSTANTIATE_TEST_SUITE_P(Tables, GrfToGrfDamagedTable,
                         testing::Values(TDamagedTableCase{"Palette", TObjPalette::Kind, u("paleta barev")},
                                         TDamagedTableCase{"LinkTable", tObjLinkTable::Kind,
                                                           u("tabulka definičních souborů")}),
                         [](const testing::TestParamInfo<TDamagedTableCase>& i) { return std::string(i.param.Name); });

// One damaged object of three is that object's error: the others last.
TEST_F(GrfToGrf, OneDamagedSourceObjectOfThreeKeepsTheOthers)
{
    AddToSource({Line(5, 1, 2), Line(3, 2, 0), Point(12, 3, 0)});
    karbo::test::StoreFileExec(DatabaseDir(SrcDb), u("UPDATE \"%1\" SET \"Data\" = X'00' WHERE \"Kind\" = 1").arg(SrcTbl));
    const auto controller = Controller();
    controller->Import();
    EXPECT_EQ(controller->LastResult(), lrOK);
    EXPECT_EQ(controller->DestCount(), 2);
    EXPECT_EQ(Imported().size(), 2);
    ASSERT_EQ(Errors().size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    // The error names the object by its identity in the source: kind 1, level 12, number 3. That
    // is what a user needs to find it there, since it never got a level or number in the active
    // file.
    EXPECT_TRUE(Errors()[0].contains(GrfIdtToStr(TGrfIdt::Make(1, 12, 0, 3)))) << Errors()[0].toStdString();
}

TEST_F(GrfToGrf, AnUnreadableSourceStopsBeforeAnythingIsWritten)
{
    Layer->File->Close();
    const TFileState active = StateOf(ActiveTbl);
    Layer->File = OpenFile(Db, ActiveTbl);
    const auto controller = Controller();
    // The database exists but has no table of this name, so the run fails at opening the source.
    controller->SetSourceFileName(SrcDb + u("->Neni"));
    controller->Import();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>Zdroj</I><BR>Tabulka: <I>Neni</I>")))
        << Shown[0].toStdString();
    Layer->File->Close();
    EXPECT_EQ(StateOf(ActiveTbl), active);
    // The begin and the end of the action are reported even though the source could not be opened.
    // The two stay paired on this early way out as well.
    EXPECT_EQ(Hooks->Actions.size(), 2);
}

// ---- configuration ----------------------------------------------------------------

TEST_F(GrfToGrf, TheConfigurationKeepsItsKeysInOrderWithoutThePassword)
{
    TImportGrfToGrfController c;
    c.SetSourceConnectionType(ctTCP);
    c.SetSourceFileName(u("Mapy->Praha"));
    c.SetSourcePassword(u("tajne"));
    c.SetSelectedKinds(TDroKinds{1, 8});
    c.SetSelectedLevels({12, 3});
    c.SetLevelLinks({{12, 7, u("Sedm")}, {3, 3, u("Tri")}});
    c.SetGlobalCollisionDef(gcsSkipAll);
    c.SetNewIdtMethod(nimFree);
    c.SetImportDefs(false);
    c.SetApplyStyle(true);
    c.SetTheme(4);
    c.SetAcceptIdt(true);
    // The values go into the subsection "Controller" under the given section, so the caller passes
    // the same section name to save and to load.
    c.SaveConfiguration(Cfg->Dyn, u("Forms\\TfrmImportGrfToGrf"));
    const QString s = u("Forms\\TfrmImportGrfToGrf\\Controller|");
    QStringList keys;
    for (const QString& w : Cfg->Dyn->Written)
        if (w.startsWith(s))
            keys << w.mid(s.size());
    // The list is compared in order, so a new setting, a renamed key or a changed order of writing
    // shows up here. The key for the password is absent although a password was set.
    EXPECT_EQ(keys, (QStringList{u("SourceConnectionType"), u("SourceFileName"), u("SelectedKinds"),
                                 u("SelectedLevels"), u("LevelLinks"), u("GlobalCollisionDef"), u("NewIdtMethod"),
                                 u("ImportDefs"), u("ApplyStyle"), u("Theme"), u("AcceptIdt")}));
    QStringList all;
    // The whole storage is searched, not just the controller's section, so the password cannot
    // slip in under another key or inside another value.
    Cfg->Dyn->GetStrings(all);
    EXPECT_FALSE(all.join(u("\n")).contains(u("tajne")));
    // A link is stored as "source=destination" without the name of the level. That is why the name
    // "Sedm" is gone and DestName is empty after loading.
    EXPECT_EQ(Cfg->Dyn->ReadstringArray(u("Forms\\TfrmImportGrfToGrf\\Controller"), u("LevelLinks"), {}),
              (QStringList{u("12=7"), u("3=3")}));

    // A second controller does the loading, so the values checked below come from the storage and
    // cannot be left over from the setters above.
    TImportGrfToGrfController back;
    back.LoadConfiguration(Cfg->Dyn, u("Forms\\TfrmImportGrfToGrf"));
    EXPECT_EQ(back.GetSourceConnectionType(), ctTCP);
    EXPECT_EQ(back.GetSourceFileName(), u("Mapy->Praha"));
    EXPECT_TRUE(back.GetSourcePassword().isEmpty());
    EXPECT_EQ(back.GetSelectedKinds(), (TDroKinds{1, 8}));
    // The levels come back in the order in which they were selected, 12 before 3, and are not
    // sorted.
    EXPECT_EQ(back.GetSelectedLevels(), (QList<uint16_t>{12, 3}));
    ASSERT_EQ(back.GetLevelLinks().size(), 2);
    EXPECT_EQ(back.GetLevelLinks()[0].SrcLevel, 12);
    EXPECT_EQ(back.GetLevelLinks()[0].DestLevel, 7);
    EXPECT_TRUE(back.GetLevelLinks()[0].DestName.isEmpty());
    EXPECT_EQ(back.GetGlobalCollisionDef(), gcsSkipAll);
    EXPECT_EQ(back.GetNewIdtMethod(), nimFree);
    EXPECT_FALSE(back.GetImportDefs());
    EXPECT_TRUE(back.GetApplyStyle());
    EXPECT_EQ(back.GetTheme(), 4);
    EXPECT_TRUE(back.GetAcceptIdt());
}

TEST_F(GrfToGrf, AnEmptyConfigurationGivesTheDefaults)
{
    TImportGrfToGrfController c;
    // Both switches are set to false first, because loading must turn them on: a key that is
    // missing gives the default and does not leave the old value standing.
    c.SetImportDefs(false);
    c.SetApplyStyle(false);
    c.LoadConfiguration(Cfg->Dyn, u("Nic"));
    EXPECT_EQ(c.GetSourceConnectionType(), ctTCP);
    EXPECT_EQ(c.GetSelectedKinds(), (TDroKinds{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(c.GetSelectedLevels().isEmpty());
    EXPECT_TRUE(c.GetLevelLinks().isEmpty());
    EXPECT_TRUE(c.GetImportDefs());
    EXPECT_TRUE(c.GetApplyStyle());
    EXPECT_EQ(c.GetTheme(), 0);
    EXPECT_EQ(c.GetGlobalCollisionDef(), gcsRequest);
    EXPECT_EQ(c.GetNewIdtMethod(), nimUnique);
    EXPECT_FALSE(c.GetAcceptIdt());
}

TEST(GrfToGrfLinks, ReadTheNumbersAroundTheFirstAndLastEqualsSign)
{
    auto cfg = std::make_shared<TMapCfgStorage>();
    // "5=9" is the plain form. In "4=x=8" the source is read before the first sign and the
    // destination after the last, so the middle is ignored. Without a sign the whole text serves
    // for both sides: "17" gives 17 and 17, and "x", which is no number, gives 0 and 0 instead of
    // being dropped.
    cfg->WritestringArray(u("S\\Controller"), u("LevelLinks"), {u("5=9"), u("4=x=8"), u("x"), u("17")});
    TImportGrfToGrfController c;
    c.LoadConfiguration(cfg, u("S"));
    QStringList got;
    for (const TGrfLevelLinkRec& l : c.GetLevelLinks())
        got << u("%1>%2").arg(l.SrcLevel).arg(l.DestLevel);
    EXPECT_EQ(got, (QStringList{u("5>9"), u("4>8"), u("0>0"), u("17>17")}));
}

} // namespace ImportGrfToGrfTest

namespace ImportGrfToGrfTest {

// ---- styles ----------------------------------------------------------------------

struct TStyleCase
{
    const char* Name;
    bool Apply;
    int32_t Theme;
    // The active palette's index of the imported line's colour.
    TPaletteColor Colour;
};
void PrintTo(const TStyleCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfStyles : public GrfToGrf, public testing::WithParamInterface<TStyleCase>
{};

TEST_P(GrfToGrfStyles, TheStyleOfTheThemeIsAppliedAndTheStylesCleared)
{
    const TStyleCase& c = GetParam();
    // "Styles" beside the source: style "Silnice" of lines in colour A under
    // theme 1 and in colour B under theme 2.
    {
        const IGrfFilePtr styles = OpenFile(SrcDb, u("Styles"));
        ASSERT_TRUE(styles);
        // The colours are indexes into the source palette: A is 0, B is 1, and the line's own
        // colour C is 2. The two themes give the same style name different colours, so the result
        // tells which theme's table was used.
        for (const auto& [theme, colour] : {std::pair{1, 0}, std::pair{2, 1}}) {
            auto table = NewMapObject<TObjStyles>();
            table->SetTheme(theme);
            table->SetLayerType(ltGrf);
            auto style = NewMapObject<TObjLine>();
            style->SetIdt(TGrfIdt::Make(2, 0, 0, 0));
            style->SetLineColor(TPaletteColor(colour));
            table->StyleWrite(u("Silnice"), u("silnice"), style);
            ASSERT_TRUE(styles->ObjectWrite(table, false));
        }
        styles->Close();
    }
    auto line = Line(5, 1, 2);
    // The line refers to the style under both themes, so two style references have to be gone
    // after a run with styles, or both kept after a run without them.
    line->SetStyle(1, u("Silnice"));
    line->SetStyle(2, u("Silnice"));
    AddToSource({line});
    const auto controller = Controller();
    controller->SetApplyStyle(c.Apply);
    controller->SetTheme(c.Theme);
    controller->Import();
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 1);
    // In themeOne the style turns the line to A, index 0 in the source, and the remapping makes
    // that 1 in the active file. The style must therefore be applied before the colours are
    // remapped. Otherwise the result would be 0, which is C in the active palette.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(objects[0])->GetLineColor(), c.Colour);
    // Clearing goes with the switch and not with success: under theme 3 there is no table of
    // styles, so the line keeps colour C, yet its references are removed.
    EXPECT_EQ(objects[0]->StylesCount(), c.Apply ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfToGrfStyles,
                         // C is 0 in the active palette, A is 1.
                         testing::Values(TStyleCase{"noStyle", false, 1, 0}, TStyleCase{"themeOne", true, 1, 1},
                                         TStyleCase{"themeWithoutTheStyle", true, 3, 0}),
                         [](const testing::TestParamInfo<TStyleCase>& i) { return std::string(i.param.Name); });

} // namespace ImportGrfToGrfTest

namespace ImportGrfToGrfTest {

// ---- areas and groups ------------------------------------------------------------------

struct TKindCase
{
    const char* Name;
    // Makes the source's object on level 5 (mapped to 7).
    std::function<IGrfObjectPtr()> Make;
    // Its parts (an area's rings) or members (a group's) after the import.
    int Parts;
};
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfKinds : public GrfToGrf, public testing::WithParamInterface<TKindCase>
{};

TEST_P(GrfToGrfKinds, AreCopiedWithTheirShapeOnTheMappedLevel)
{
    const TKindCase& c = GetParam();
    // The object is built inside the running test and not while the cases are registered. The
    // pointer is kept so that the imported shape can be compared with it.
    const IGrfObjectPtr source = c.Make();
    AddToSource({source});
    const auto controller = Controller();
    // Areas are kind 3 and groups kind 8. The kinds of the group's members, 1 and 2, are selected
    // too, yet one object is expected: members come with their group and not as objects of their
    // own.
    controller->SetSelectedKinds(TDroKinds{1, 2, 3, 8});
    controller->SetNewIdtMethod(nimFree);
    controller->Import();
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 1) << Progress->Lines.join(u("\n")).toStdString();
    const IGrfObjectPtr o = objects[0];
    EXPECT_EQ(o->GetKind(), source->GetKind());
    EXPECT_EQ(o->GetLevel(), 7);
    EXPECT_EQ(o->GetSpecif(), 0);
    EXPECT_EQ(o->GetTableExtDbCount(), 0);
    EXPECT_EQ(o->GetCreationUser(), 5u);
    if (const auto area = std::dynamic_pointer_cast<IObjArea>(o)) {
        EXPECT_EQ(area->GetElements(), std::dynamic_pointer_cast<IObjArea>(source)->GetElements());
        EXPECT_EQ(int(area->GetElements().size()), c.Parts);
    } else if (const auto group = std::dynamic_pointer_cast<IObjGroup>(o)) {
        ASSERT_EQ(group->GetObjectCount(), c.Parts);
        const TGrfObjects members = group->GetObjects();
        // The order of the members is kept too: the point was added to the group before the line.
        EXPECT_EQ(members[0]->GetKind(), 1);
        EXPECT_EQ(members[1]->GetKind(), 2);
    } else {
        // Without this branch an object that fits neither cast would pass with its shape
        // unchecked.
        ADD_FAILURE() << "neither an area nor a group";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfKinds,
    testing::Values(TKindCase{"areaWithHole",
                              [] {
                                  auto area = NewMapObject<tObjArea>();
                                  // The value 77 and the external link added below are there to be
                                  // lost: the checks for 0 after the import would prove nothing on
                                  // an object that had neither.
                                  area->SetIdt(TGrfIdt::Make(3, 5, 77, 1));
                                  // The first ring is a square with sides of 100, the second a
                                  // triangle inside it. Both repeat their first point at the end,
                                  // and the test requires the points to come through unchanged,
                                  // closing point included.
                                  area->SetElements({{TMapCoordF(100, 100), TMapCoordF(100, 200), TMapCoordF(200, 200),
                                                      TMapCoordF(200, 100), TMapCoordF(100, 100)},
                                                     {TMapCoordF(120, 120), TMapCoordF(180, 120), TMapCoordF(180, 180),
                                                      TMapCoordF(120, 120)}});
                                  area->TableExtDbAdd(u("Nehody->Zaznam=12"));
                                  return IGrfObjectPtr(area);
                              },
                              2},
                    TKindCase{"groupOfAPointAndALine",
                              [] {
                                  auto group = NewMapObject<tObjGroup>();
                                  group->SetIdt(TGrfIdt::Make(8, 5, 77, 1));
                                  group->ObjectAdd(Point(5, 1, 0));
                                  group->ObjectAdd(Line(5, 2, 2));
                                  return IGrfObjectPtr(group);
                              },
                              2}),
    [](const testing::TestParamInfo<TKindCase>& i) { return std::string(i.param.Name); });

} // namespace ImportGrfToGrfTest
