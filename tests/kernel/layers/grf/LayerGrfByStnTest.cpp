// Creation along the street network and equidistant lines by the
// graphic-file layer: the checks before the mode starts, the write of each
// object the mode makes, the deletion of objects the user removes in it and
// the creation chain of each equidistant line, on a real store (see
// LayerGrfCreateWorld.h).
#include "LayerGrfCreateWorld.h"

#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "kernel/objects/ObjPoint.h"

#include <ostream>

namespace layergrfbystntest {

using namespace grfcreate;

namespace {

// The street network with line objects of its sections and point objects
// of its crossings; it records what was drawn of them by label state.
class TNetLayer : public TStnLayer
{
public:
    // Keyed by the two crossings in the order in which the layer passes them: an entry for {130,
    // 131} does not answer for {131, 130}.
    QMap<QPair<int32_t, int32_t>, IGrfObjectPtr> Laps;
    QMap<int32_t, IGrfObjectPtr> Crossings;
    bool StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj) override
    {
        // value() gives a null pointer for an unknown section, so Obj is overwritten in either
        // case and the result tells whether something was found.
        Obj = Laps.value({Lap.Crossing1, Lap.Crossing2});
        return Obj != nullptr;
    }
    bool CrossingObj(int32_t Crossing, IGrfObjectPtr& Obj) override
    {
        Obj = Crossings.value(Crossing);
        return Obj != nullptr;
    }
};

// The creation-by-network and the equidistant-line mode as a test drives
// them.
class TNetMode : public TOperatingMode, public IOMCreateByStn, public IOMEquidistantLine
{
public:
    using TOperatingMode::TOperatingMode;
    // The setters only keep what the layer hands over. A test then calls the stored callbacks
    // itself, in place of a user working in the mode.
    void SetGrfObject(const IGrfObjectPtr& Value) override { Template = Value; }
    void SetOnDatabaseCreation(const TCreateByStnSave& Value) override { Save = Value; }
    void SetOnDeleteObjects(const TCreateByStnDelete& Value) override { Remove = Value; }
    void SetSourceObject(const IGrfObjectPtr& Value) override { Source = Value; }
    void SetCallBack(const TEquidistantCallBack& Value) override { Done = Value; }
    void SetAllowAcceptObject(bool Value) override { AllowAccept = Value; }

    IGrfObjectPtr Template;
    TCreateByStnSave Save;
    TCreateByStnDelete Remove;
    IGrfObjectPtr Source;
    // Called with the action, a flag and the finished line; the equidistant test passes
    // dbaEquidistant and true.
    TEquidistantCallBack Done;
    bool AllowAccept = false;
};

// Answers as a table without documents whose deletions succeed. Both ways of deleting note the
// number in the same list, so one object may appear there twice and the tests check only that the
// list is not empty.
class TDocsDouble : public IDocumentLinkFile
{
public:
    QList<int32_t> Deleted;
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    TReadResult Delete(const TGrfIdt& Idt, TProgressMode, const QString&) override
    {
        Deleted << Idt.Number;
        return lrOK;
    }
    bool DeleteDocLinks(const TGrfIdt& Idt) override
    {
        Deleted << Idt.Number;
        return true;
    }
};

// Has a single way of deleting, so its list can be compared exactly, including the order.
class TRemindersDouble : public ILinkReminderFile
{
public:
    QList<int32_t> Deleted;
    bool RecordsDelete(const TGrfIdt& Idt) override
    {
        Deleted << Idt.Number;
        return true;
    }
};

// Adds a street network, the two modes and doubles for the document and reminder tables to the
// creation world. A test usually starts a mode through the layer, fetches it with Running() and
// then calls the callbacks the layer left in it.
class AlongNetwork : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        // The network is only created here. Tests that need it attach it with Mgr->SetLayer, so a
        // fixture left as it is stands for a map without the street layer.
        Net = std::make_shared<TNetLayer>();
        // Both mode types are served by the same class. The lambda captures the fixture and keeps
        // each created mode in NetModes, so a mode stays reachable for the test.
        for (TOperatingModeType m : {omCreateByStn, omEquidistantLine})
            Omd->RegisterMode(m, QStringLiteral("TNetMode%1").arg(int(m)),
                              [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                                  auto mode = TOperatingMode::Create<TNetMode>(M, A);
                                  NetModes << mode;
                                  return mode;
                              });
        Docs = std::make_shared<TDocsDouble>();
        Reminders = std::make_shared<TRemindersDouble>();
        // The open procedure is shared beyond this fixture and the lambda captures it by pointer,
        // so the previous one is kept and must be put back before the fixture is gone.
        PreviousDocs = TDocumentLinkFile::SetOpen(
            [this](const QString&, const QString&, const QString& Table, const QString&, bool,
                   TIdaError&) -> IDocumentLinkFilePtr {
                // The table name is noted before the double is returned, which lets a test check
                // which companion tables the layer asked for.
                OpenedTables << Table;
                return Docs;
            });
        PreviousReminders = SetLinkReminderOpen(
            [this](const QString&, const QString&, const QString& Table, const QString&,
                   TIdaError&) -> ILinkReminderFilePtr {
                OpenedTables << Table;
                return Reminders;
            });
        // The template of the mode follows these settings: with level 1 and kind 2 the mode gets a
        // line on level 1.
        FileCfg()->SetActiveLevel(1);
        FileCfg()->SetActiveKind(2);
    }
    void TearDown() override
    {
        // Both procedures are restored before the base class tears down its world, since the
        // installed ones would otherwise still point to this fixture.
        TDocumentLinkFile::SetOpen(PreviousDocs);
        SetLinkReminderOpen(PreviousReminders);
        // The modes hold objects and callbacks of the layer, so these references are dropped while
        // the world still exists.
        NetModes.clear();
        CreateWorld::TearDown();
    }
    // Null when no mode is running, and also when the running one is of another class, so a
    // refused start can be checked with EXPECT_FALSE.
    std::shared_ptr<TNetMode> Running() const
    {
        return std::dynamic_pointer_cast<TNetMode>(Omd->RunningActiveMode());
    }
    // A line along the section 130-131 as the mode makes it from the
    // template.
    IGrfObjectPtr Along(const std::shared_ptr<TNetMode>& Mode)
    {
        // Works on a duplicate, as the template itself must stay unchanged for further objects of
        // the same mode.
        auto obj = std::dynamic_pointer_cast<IGrfObject>(Mode->Template->Duplicate());
        obj->SetStore1(130);
        obj->SetStore2(131);
        // These values only serve to locate the object and must not reach the store. Each is
        // filled, so that a name forgotten by the layer shows up after the write.
        for (const char* name : {"StreetNumber", "Crossing1", "Crossing2", "GID", "Locate.District", "Locate.Cadaster",
                                 "Locate.Sector"})
            obj->SetAppData(cz(name), cz("7"));
        // The counterpart to the names above: application data that has to survive the write.
        obj->SetAppData(cz("AddressId"), cz("77"));
        return obj;
    }
    // Writes straight to the file, past the layer, so the object gets no application record and no
    // application calls. The ASSERT inside leaves only this helper on failure; the calling test
    // goes on.
    void Insert(int32_t Number, int32_t Crossing1, int32_t Crossing2)
    {
        auto line = NewMapObject<TAttrObj<2>>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, Number));
        // The position depends on the number, so objects of one test do not coincide: number 21
        // lies at (1021, 2000).
        line->Position = TMapCoordF(1000 + Number, 2000);
        line->SetStore1(Crossing1);
        line->SetStore2(Crossing2);
        ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(line, false));
    }
    QStringList Questions() const { return ShownOf(dtQST); }

    std::shared_ptr<TNetLayer> Net;
    QList<std::shared_ptr<TNetMode>> NetModes;
    std::shared_ptr<TDocsDouble> Docs;
    std::shared_ptr<TRemindersDouble> Reminders;
    QStringList OpenedTables;
    TDocumentLinkFile::TOpenProc PreviousDocs;
    TLinkReminderOpenProc PreviousReminders;
};

// One state in which the start must be refused. Arrange changes the fixture, and Kind and Text
// describe the only message that may be shown.
struct TRefusedStart
{
    const char* Name;
    std::function<void(AlongNetwork&)> Arrange;
    TAniDialogType Kind;
    const char* Text;
};

void PrintTo(const TRefusedStart& R, std::ostream* Os)
{
    *Os << R.Name;
}

class RefusedCreationByStn : public AlongNetwork, public testing::WithParamInterface<TRefusedStart>
{
};

TEST_P(RefusedCreationByStn, ShowsItsMessageAndStartsNoMode)
{
    GetParam().Arrange(*this);
    // Cleared after Arrange, so that only messages of the start itself are counted.
    Shown.clear();
    Layer->CreationByStn();
    EXPECT_FALSE(Running());
    // Exactly one message: the first failed check ends the start, and later checks must not add
    // their own.
    ASSERT_EQ(Shown.size(), 1) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(Shown.first().Kind, GetParam().Kind);
    EXPECT_EQ(Shown.first().Msg, cz(GetParam().Text));
}

// The cases follow each other like the checks. The first leaves the network detached; the others
// attach it so that the start gets past that check to the one being tested.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedCreationByStn,
    testing::Values(
        TRefusedStart{"NoStreetLayer", [](AlongNetwork&) {}, dtERR, "Mapová vrstva uliční sítě není aktivní!"},
        TRefusedStart{"NoActiveWindow",
                      [](AlongNetwork& T) {
                          T.Mgr->SetLayer(ltStn, T.Net);
                          T.Gui->Windows->HasActive = false;
                      },
                      dtERR, "Není aktivní mapové okno!"},
        TRefusedStart{"LevelForbidsTheKind",
                      [](AlongNetwork& T) {
                          T.Mgr->SetLayer(ltStn, T.Net);
                          TGrfAppLevelRec level = T.App->GetLevel(1);
                          // The set is emptied and given only kind 1, while SetUp made kind 2
                          // active, so the level refuses lines but is otherwise unchanged.
                          level.Kinds = TDroKinds();
                          level.Kinds.Include(1);
                          // The level was taken as a copy, so the change takes effect only once it
                          // is handed to the application through Changed.
                          T.App->Changed[1] = level;
                      },
                      dtWRN, "Vrstva č. 1 nedovoluje tvorbu objektu druhu Linie!"}),
    [](const testing::TestParamInfo<TRefusedStart>& I) { return std::string(I.param.Name); });

TEST_F(AlongNetwork, TheModeGetsTheTemplateAndTheLayersCalls)
{
    Mgr->SetLayer(ltStn, Net);
    Layer->CreationByStn();
    const std::shared_ptr<TNetMode> mode = Running();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omCreateByStn);
    ASSERT_TRUE(mode->Template);
    // Kind and level must match the active ones that SetUp put into the file configuration.
    EXPECT_EQ(mode->Template->GetIdt().Kind, 2);
    EXPECT_EQ(mode->Template->GetLevel(), 1);
    // Both callbacks are needed before the user can act: without them the mode could neither write
    // nor delete.
    EXPECT_TRUE(mode->Save);
    EXPECT_TRUE(mode->Remove);
}

TEST_F(AlongNetwork, AWrittenObjectKeepsItsSectionAndLosesTheLocalisationData)
{
    Mgr->SetLayer(ltStn, Net);
    Layer->CreationByStn();
    const std::shared_ptr<TNetMode> mode = Running();
    ASSERT_TRUE(mode);
    const IGrfObjectPtr obj = Along(mode);
    QString msg;
    // Save answers through two channels, the result and msg. On success the text has to stay
    // empty.
    ASSERT_TRUE(mode->Save(obj, msg)) << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    const TGrfIdt idt = obj->GetIdt();
    // The number is given to the object that was passed in, so the mode can go on working with the
    // stored identity.
    EXPECT_NE(idt.Number, 0);
    // Read back from the file, because checking obj would show only what is in memory and not what
    // was written.
    const auto stored = std::dynamic_pointer_cast<IGrfObject>(OpenFile(Tbl)->ObjectRead(idt));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetStore1(), 130);
    EXPECT_EQ(stored->GetStore2(), 131);
    for (const char* name :
         {"StreetNumber", "Crossing1", "Crossing2", "GID", "Locate.District", "Locate.Cadaster", "Locate.Sector"})
        EXPECT_TRUE(stored->GetAppData(cz(name)).isEmpty()) << name;
    EXPECT_EQ(stored->GetAppData(cz("AddressId")), cz("77"));
    // The record is looked up under kind 1 although the object is a line of kind 2. The two belong
    // together by their number.
    EXPECT_TRUE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, idt.Number)));
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("after creation %1").arg(idt.Number)));
    EXPECT_EQ(Standin->Depth(), 0);
}

TEST_F(AlongNetwork, AFailedInsertAnswersFalseWithTheReasonAndKeepsNoRecord)
{
    Mgr->SetLayer(ltStn, Net);
    Layer->CreationByStn();
    const std::shared_ptr<TNetMode> mode = Running();
    ASSERT_TRUE(mode);
    // The number is taken already: the insert fails after the record.
    App->FixedNumber = 9;
    Insert(9, 1, 2);
    const IGrfObjectPtr obj = Along(mode);
    QString msg;
    EXPECT_FALSE(mode->Save(obj, msg));
    // Only the frame of the message is fixed. The text in the brackets is the reason given for the
    // failure and is not compared.
    EXPECT_TRUE(msg.startsWith(cz("objekt 9 nelze zapsat. ("))) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(QLatin1Char(')')));
    // The record came into being before the insert failed, so it has to be taken back; otherwise
    // it would belong to an object that does not exist.
    EXPECT_FALSE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, 9)));
    EXPECT_EQ(Standin->Depth(), 0);
    // Nothing is shown: the mode shows the reason.
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(cz(" / ")).toStdString();
}

// The objects to delete and the question expected for them. One object is asked for by its own
// description, several by their count.
struct TDeletion
{
    const char* Name;
    QList<int32_t> Numbers;
    const char* Question;
};

void PrintTo(const TDeletion& D, std::ostream* Os)
{
    *Os << D.Name;
}

class DeletionInMode : public AlongNetwork, public testing::WithParamInterface<TDeletion>
{
};

TEST_P(DeletionInMode, AsksThenDeletesWithDocumentsAndRemindersAndRedrawsTheNetwork)
{
    Mgr->SetLayer(ltStn, Net);
    // The section and the crossing start with labels switched on, so that the checks at the end
    // can tell that the redraw switched them off.
    auto lap = NewMapObject<TAttrObj<2>>();
    lap->SetLabelDraw(true);
    Net->Laps[{130, 131}] = lap;
    auto crossing = NewMapObject<TAttrObj<1>>();
    crossing->SetLabelDraw(true);
    // Crossing 131 is left out on purpose: the redraw must cope with a crossing for which the
    // network has no object.
    Net->Crossings[130] = crossing;
    TGrfIdts idts;
    for (int32_t n : GetParam().Numbers) {
        Insert(n, 130, 131);
        idts << TGrfIdt::Make(2, 1, 0, n);
    }
    // The objects are selected beforehand, so an empty selection at the end shows that the
    // deletion also removed them from it.
    Layer->SelectFile()->Make(idts);
    Layer->CreationByStn();
    const std::shared_ptr<TNetMode> mode = Running();
    ASSERT_TRUE(mode);
    Shown.clear();
    // The check below wants an exact number of draws, three per deleted object, so 3 for one and 9
    // for three. Draws made while starting the mode must not count.
    Gui->Windows->Active->Drawn.clear();
    mode->Remove(idts);
    // One question covers the whole batch; a separate one for each object would fail here.
    ASSERT_EQ(Questions().size(), 1);
    EXPECT_EQ(Questions().first(), cz(GetParam().Question));
    for (int32_t n : GetParam().Numbers)
        EXPECT_FALSE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(2, 1, 0, n))) << n;
    // Each object once and in the given order, so neither a skipped nor a repeated deletion
    // passes.
    EXPECT_EQ(Reminders->Deleted, GetParam().Numbers);
    EXPECT_FALSE(Docs->Deleted.isEmpty());
    EXPECT_EQ(Layer->SelectFile()->Count(), 0);
    EXPECT_TRUE(OpenedTables.contains(Tbl + cz("_Doc")));
    EXPECT_TRUE(OpenedTables.contains(Tbl + cz("_LREM")));
    // The section and its one known crossing for each object, without labels.
    EXPECT_EQ(Gui->Windows->Active->Drawn.size(), 2 * GetParam().Numbers.size() + GetParam().Numbers.size());
    EXPECT_FALSE(lap->GetLabelDraw());
    EXPECT_FALSE(crossing->GetLabelDraw());
    // The whole batch is one delete action for the application, however many objects it holds.
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(dbaDelete))), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
}

INSTANTIATE_TEST_SUITE_P(Questions, DeletionInMode,
                         testing::Values(TDeletion{"OneObject", {21}, "Vymazat objekt objekt 21?"},
                                         TDeletion{"ThreeObjects", {21, 22, 23}, "Vymazat vybrané objekty (3)?"}),
                         [](const testing::TestParamInfo<TDeletion>& I) { return std::string(I.param.Name); });

// The network's configuration with a symbol size for each crossing type it
// has a display of.
class TSizedStnCfg : public TStnCfg, public IStnCrossingSymbolCfg
{
public:
    QMap<int32_t, TMapSize> Sizes;
    // Answers false for a type without an entry and leaves Size untouched, so the caller must keep
    // the size it already has.
    bool GetCrossingSymbolSize(int32_t CrossingType, TMapSize& Size) const override
    {
        if (!Sizes.contains(CrossingType))
            return false;
        Size = Sizes.value(CrossingType);
        return true;
    }
};

// Pairs a crossing type with the size and units expected after the redraw. Where no size can be
// found, these are the ones the crossing came with.
struct TCrossingSize
{
    const char* Name;
    // The crossing type the crossing objects keep in Store1.
    int32_t Type;
    // Whether the configuration answers symbol sizes at all.
    bool Sized;
    // The symbol both crossings should be drawn with.
    float Zoom;
    TMapUnit Units;
};

void PrintTo(const TCrossingSize& C, std::ostream* Os)
{
    *Os << C.Name;
}

class CrossingSymbolAfterDeletion : public AlongNetwork, public testing::WithParamInterface<TCrossingSize>
{
};

TEST_P(CrossingSymbolAfterDeletion, TakesTheSizeOfItsTypesDisplay)
{
    auto cfg = std::make_shared<TSizedStnCfg>();
    // Types 0 and 1 get an entry and type 2 does not, which provides the case of a type without a
    // display.
    cfg->Sizes[0] = TMapSize{2.5, muDynamic};
    cfg->Sizes[1] = TMapSize{4, muPoint};
    // Otherwise the network keeps the configuration it was made with, which covers a configuration
    // that does not answer symbol sizes.
    if (GetParam().Sized)
        Net->Config = cfg;
    Mgr->SetLayer(ltStn, Net);
    // The network layer gives its crossings at size 9.
    QList<std::shared_ptr<TObjPoint>> crossings;
    for (int32_t c : {130, 131}) {
        auto point = NewMapObject<TObjPoint>();
        // Store1 of a crossing object carries its type, and that is the key for the size.
        point->SetStore1(GetParam().Type);
        // Size 9 in pixels differs from both configured sizes and from their units, so a crossing
        // left alone can be told from one that was resized.
        point->SetZoomWidth(9);
        point->SetZoomHeight(9);
        point->SetUnits(muPixel);
        point->SetLabelDraw(true);
        Net->Crossings[c] = point;
        // The same pointers are kept here and in the network, so changes the layer makes to the
        // objects can be read from them after the deletion.
        crossings << point;
    }
    Insert(21, 130, 131);
    // Called directly, without starting the mode: the deletion does not depend on a running mode.
    Layer->CreationByStnDelete({TGrfIdt::Make(2, 1, 0, 21)});
    // Without a completed deletion there would be no redraw, and the unchanged size 9 would let
    // two of the cases pass for the wrong reason.
    ASSERT_FALSE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(2, 1, 0, 21)));
    // Both crossings were redrawn (without their labels) at their type's size.
    for (const std::shared_ptr<TObjPoint>& point : crossings) {
        EXPECT_FLOAT_EQ(point->GetZoomWidth(), GetParam().Zoom);
        EXPECT_FLOAT_EQ(point->GetZoomHeight(), GetParam().Zoom);
        EXPECT_EQ(point->GetUnits(), GetParam().Units);
        EXPECT_FALSE(point->GetLabelDraw());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, CrossingSymbolAfterDeletion,
    testing::Values(TCrossingSize{"Crossing", 0, true, 2.5f, muDynamic},
                    TCrossingSize{"IntermediatePoint", 1, true, 4.0f, muPoint},
                    TCrossingSize{"TypeWithoutDisplay", 2, true, 9.0f, muPixel},
                    TCrossingSize{"ConfigurationWithoutSizes", 1, false, 9.0f, muPixel}),
    [](const testing::TestParamInfo<TCrossingSize>& I) { return std::string(I.param.Name); });

TEST_F(AlongNetwork, ANoToTheDeleteQuestionDeletesNothing)
{
    Insert(21, 130, 131);
    // The answer given to the next question. The question itself must still be shown, and it is
    // checked below.
    Answer = false;
    Layer->CreationByStnDelete({TGrfIdt::Make(2, 1, 0, 21)});
    EXPECT_EQ(Questions(), QStringList({cz("Vymazat objekt objekt 21?")}));
    EXPECT_TRUE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(2, 1, 0, 21)));
    // The reminders must be untouched too: nothing belonging to the object may be deleted before
    // the answer is known.
    EXPECT_TRUE(Reminders->Deleted.isEmpty());
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(AlongNetwork, AnEquidistantLineGoesThroughTheCreationChain)
{
    Insert(21, 130, 131);
    // The source line comes from the selection, so the object has to be selected before the call.
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 1, 0, 21)});
    Layer->Equidistant();
    const std::shared_ptr<TNetMode> mode = Running();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omEquidistantLine);
    ASSERT_TRUE(mode->Source);
    EXPECT_EQ(mode->Source->GetIdt().Number, 21);
    EXPECT_TRUE(mode->AllowAccept);
    auto line = std::dynamic_pointer_cast<IGrfObject>(mode->Source->Duplicate());
    // The duplicate still carries number 21. Resetting it marks the line as new, so the creation
    // chain has to give it a number of its own.
    line->SetNumber(0);
    // Remembered because earlier steps may already have drawn something; only the growth after the
    // callback matters.
    const int drawn = int(Gui->Windows->Active->Drawn.size());
    mode->Done(dbaEquidistant, true, line);
    // The number is read from the object passed to the callback, which the chain has to fill in.
    // Neither 0 nor the source's 21 is acceptable.
    const int32_t number = line->GetIdt().Number;
    ASSERT_NE(number, 0);
    ASSERT_NE(number, 21);
    EXPECT_TRUE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(2, 1, 0, number)));
    // The record shows that the line went through the application's part of the creation and was
    // not just inserted into the file.
    EXPECT_TRUE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, number)));
    EXPECT_GT(Gui->Windows->Active->Drawn.size(), drawn);
}

TEST_F(AlongNetwork, AnEquidistantLineOfANetworkLevelNeedsTheStreetLayer)
{
    TGrfAppLevelRec level = App->GetLevel(1);
    // This setting ties the level to the street network. The network is not attached here, so the
    // same selection that works in the test above is now refused.
    level.StreetLap = rlUser;
    App->Changed[1] = level;
    Insert(21, 130, 131);
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 1, 0, 21)});
    Layer->Equidistant();
    EXPECT_FALSE(Running());
    // The list is compared whole, so this warning must be the only one. Unlike the missing street
    // layer in CreationByStn, it is a warning and not an error.
    EXPECT_EQ(Warnings(), QStringList({cz("Mapová vrstva liniové sítě není aktivní!")}));
}

} // namespace

} // namespace layergrfbystntest
