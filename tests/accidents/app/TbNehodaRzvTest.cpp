// The tool bar of the active RZV accident in the RZV variant, over the real
// store of the stand-in world: the graphic file "MAPA" with its collision
// places and sketch objects, the collision places' table and the sketch
// table beside it. The layer is a double that hands out that file and the
// objects in hand; the browsers are recording class creators.
#include "accidents/app/TbNehodaRzv.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/Zakres.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ArchiveRecorder.h"
#include "support/ProgressLines.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

#include <ostream>

namespace tbnehodarzvtest {

namespace {

using namespace accidentapp_world;

// Decodes UTF-8, so Czech literals with diacritics compare equal to the texts the bar shows and
// stores.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The kind is fixed at 1. In these tests a collision place has level 11, Specif 0 and the
// accident's number in Number, while a sketch object has a level from 20 up and the accident's
// number in Specif. So Idt(11, 0, 5) is the place of accident 5 and Idt(20, 7, 1) is a sketch
// object of accident 7.
TGrfIdt Idt(uint16_t Level, int32_t Specif, int32_t Number)
{
    return TGrfIdt::Make(1, Level, Specif, Number);
}

// The layer with the file "MAPA" of the store as its active and work file,
// the objects in hand, and what it was asked to show.
class TRzvLayer : public TLayer, public ILayerGRFActions
{
public:
    QList<IGrfObjectPtr> Selection;
    // False makes OpenFile return null and IsActiveFile answer no, while ActiveTable goes on
    // naming the table. Put and the readers of the store open through the same switch, so a test
    // that clears it must set it again before it looks at the store.
    bool HasFile = true;
    // The show, update and work calls in the order they came, so a test can check the sequence and
    // not only that a call was made.
    QStringList Calls;

    // Opens the stored file anew on each call, for ActiveFile and WorkFile alike, so two callers
    // get separate handles. A failed opening is seen only as a null pointer, since the error stays
    // in the local variable.
    IGrfFilePtr OpenFile()
    {
        TIdaError error;
        return HasFile ? TGrfFile::Open(Db, Table, QString(), true, error) : nullptr;
    }
    bool IsActiveFile() override { return HasFile; }
    TIdaFullName ActiveTable() override { return MakeIdaFullName(Db, Table, QString()); }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return OpenFile(); }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return OpenFile(); }
    int WorkCount() override { return int(Selection.size()); }
    // An empty selection yields a default identifier instead of reading element 0.
    TGrfIdt WorkFirstIdt() override { return Selection.isEmpty() ? TGrfIdt() : Selection[0]->GetIdt(); }
    QList<uint16_t> WorkLevels() override
    {
        // Distinct levels in the order they first appear: a selection of Idt(20, 7, 1) and Idt(1,
        // 0, 3) gives 20, 1, and two places of level 11 give 11 once.
        QList<uint16_t> levels;
        for (const IGrfObjectPtr& o : Selection)
            if (!levels.contains(o->GetIdt().Level))
                levels << o->GetIdt().Level;
        return levels;
    }
    // Goes over the objects in hand, not over the store, and ends with lrOK whatever the mode, so
    // a move in these tests is never interrupted from here.
    TReadResult WorkObjects(TProgressMode, const QString&, const std::function<void(const IGrfObjectPtr&)>& Proc,
                            bool) override
    {
        for (const IGrfObjectPtr& o : Selection)
            Proc(o);
        return lrOK;
    }
    void WorkActivate(const QString& WorkName, const QString& TableName, const QString&, const TGrfIdt& Idt) override
    {
        // Of the identifier only Number is written down. For active accident 5 the line therefore
        // ends with "MAPA 5".
        Calls << u("activate ") + WorkName + u(" ") + TableName + u(" ") + QString::number(Idt.Number);
    }
    void WorkDeactivate(const QString& WorkName) override { Calls << u("deactivate ") + WorkName; }
    void WorkUpdate() override { Calls << u("update"); }
    void DbShow() override { Calls << u("show"); }
};

// Keeps the last object the bar asked to find on the map. The using declaration keeps the base's
// other overloads of Localize visible, which the override below would otherwise hide.
class TLocalization : public ILocalizationMgr
{
public:
    using ILocalizationMgr::Localize;
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Caption4p = Caption;
        Obj = GrfObj;
    }
    QString Caption4p;
    // Stays null until Localize is called, which is how the case without any sketch proves that
    // nothing was located.
    std::shared_ptr<IGrfObject> Obj;
};

class TbNehodaRzv : public AccidentAppWorld
{
protected:
    void SetUp() override
    {
        // The base comes first, because the world, the map and the layers that the next lines fill
        // belong to it.
        AccidentAppWorld::SetUp();
        RegisterGrfObjectClasses();
        // The identifier lock that hands out new numbers.
        RegisterDefinitionClasses();
        // The variant variable, the layer, the localization and the archive are all in place
        // before the application is installed and activated, and the bar is created last, on top
        // of them.
        World.Asc->Vars.insert(u("rzv"), u("true"));
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Map->SetLocalization(Localization);
        Map->SetArchive(Archive);
        RecordPieces();
        App = Install();
        App->Activate();
        Bar = TMapToolBar::Create<TTbNehodaRzv>(&Window);
    }
    void TearDown() override
    {
        // The bar goes while the map and the layer it works with still stand, and only then does
        // the base take the world down.
        delete Bar;
        // The enabling case with a running process leaves asProcess set. Without this reset the
        // state would carry over into the next test.
        AppState = 0;
        AccidentAppWorld::TearDown();
    }

    // A point object of the file "MAPA"; its label shows Label.
    IGrfObjectPtr Put(const TGrfIdt& Idt, const QString& Label = QString())
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(Idt);
        // The position follows from the identifier, so objects that differ in number or level lie
        // apart: Idt(11, 0, 5) is at 1005, 2011.
        p->SetOrigin(TMapCoordF(1000 + Idt.Number, 2000 + Idt.Level));
        if (!Label.isEmpty())
            p->SetLabelText(0, Label);
        const IGrfFilePtr f = Layer->OpenFile();
        // EXPECT and not ASSERT, since ASSERT needs a function returning void.
        EXPECT_TRUE(f && f->ObjectInsert(p, false));
        if (f)
            f->Close();
        return p;
    }
    // Writes only the row of the collision places' table, with the case number in IdNeh. It puts
    // no point into the graphic file; a test that needs the object as well calls Put with the same
    // number.
    void PutPlace(int32_t Number, const QString& IdNeh)
    {
        TIdaError error;
        const INehodaRZVPtr t =
            TNehodaRZV::Open(World.Ida->GetSession(World.Session), Db, Grf + cNehRzvSuffix, true, error);
        // A failed ASSERT leaves only this helper. The test that called it goes on, already marked
        // as failed.
        ASSERT_TRUE(t);
        TNehodaRzvRec r;
        r.Idt = Idt(11, 0, Number);
        r.IdNeh = IdNeh;
        ASSERT_TRUE(t->RecordAdd(r));
        t->Close();
    }
    // Hands over an opened sketch table that the caller closes or lets go. When the opening fails
    // the failure is recorded and the pointer is returned as it is, so callers check it before
    // use.
    IZakresFilePtr Sketches()
    {
        IZakresFilePtr f;
        EXPECT_TRUE(TZakresFile::Open(QString(), Db, Grf + cZakresSuffix, QString(), true, false, f));
        return f;
    }
    void PutSketch(const TGrfIdt& Idt, int32_t Id, const QString& Popis)
    {
        TZakresRec r;
        r.Idt = Idt;
        r.Id = Id;
        // An Id of 0 gives a record that is not displayed. The move test writes one record of each
        // kind.
        r.Zobrazit = Id > 0;
        r.Popis = Popis;
        const IZakresFilePtr f = Sketches();
        ASSERT_TRUE(f && f->Add(r));
        f->Close();
    }
    // Sets the active accident through the configuration, without looking it up among the
    // collision places, so no PutPlace is needed. Number 5 gives the text "KRPA-5/2010".
    // SetActive, in contrast, reads the text from the table.
    void SetActiveNumber(int32_t Number)
    {
        const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
        cfg->WriteInteger(u("Bar"), u("Active"), Number);
        cfg->WriteString(u("Bar"), u("ActiveNehodaId"), u("KRPA-%1/2010").arg(Number));
        Bar->LoadConfiguration(cfg, u("Bar"));
    }
    // Reads through a newly opened file, so the answer is what the store holds and not the object
    // in hand. Null stands for an object that is not there as well as for a layer without a file.
    IGrfObjectPtr Stored(const TGrfIdt& Idt)
    {
        const IGrfFilePtr f = Layer->OpenFile();
        return f ? f->ObjectReadGrf(Idt) : nullptr;
    }
    // Finds objects by level alone. A move gives an object an identifier the test can't foretell,
    // but leaves its level.
    QList<TGrfIdt> StoredOfLevel(uint16_t Level)
    {
        QList<TGrfIdt> idts;
        const IGrfFilePtr f = Layer->OpenFile();
        if (f)
            f->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& o) {
                if (o->GetIdt().Level == Level)
                    idts << o->GetIdt();
            });
        return idts;
    }

    QMainWindow Window;
    std::shared_ptr<TRzvLayer> Layer = std::make_shared<TRzvLayer>();
    std::shared_ptr<TLocalization> Localization = std::make_shared<TLocalization>();
    std::shared_ptr<karbo::test::TArchiveRecorder> Archive = std::make_shared<karbo::test::TArchiveRecorder>();
    std::shared_ptr<TKarbolinexGrfAppInterface> App;
    TTbNehodaRzv* Bar = nullptr;
};

// ---- which actions the bar enables ----

struct TEnableCase
{
    const char* Name;
    // 0 means that no accident is active.
    int32_t Active;
    QList<TGrfIdt> Selection;
    bool Busy;
    // Expected only for a single collision place that isn't the active one, with no process
    // running: place 6 counts while 5 is active, place 5 itself doesn't, nor do places 6 and 7
    // together.
    bool ActiveSelected;
    bool ForActive; // locate, record and list
    // Expected when an accident is active, a sketch object is selected and no process runs. A node
    // selected along with it doesn't stand in the way.
    bool MoveToActive;
};

// GoogleTest finds this by its name and prints the case by it in messages, instead of dumping the
// bytes of the structure.
void PrintTo(const TEnableCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TbNehodaRzvEnabling : public TbNehodaRzv, public testing::WithParamInterface<TEnableCase>
{
};

TEST_P(TbNehodaRzvEnabling, FollowsTheActiveAccidentTheSelectionAndTheRunningProcess)
{
    const TEnableCase& c = GetParam();
    SetActiveNumber(c.Active);
    // The objects exist in memory only and are never inserted into the file, because the enabling
    // is checked from their identifiers.
    for (const TGrfIdt& idt : c.Selection) {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(idt);
        Layer->Selection << p;
    }
    if (c.Busy)
        SetAppState(asProcess);
    Bar->UpdateControls();
    EXPECT_EQ(Bar->A_ActiveSelected->isEnabled(), c.ActiveSelected);
    // The same in every case, even without an active accident and during a process.
    EXPECT_TRUE(Bar->A_SelelctActive->isEnabled());
    EXPECT_EQ(Bar->A_LocateActive->isEnabled(), c.ForActive);
    EXPECT_EQ(Bar->A_ActiveShowDb->isEnabled(), c.ForActive);
    EXPECT_EQ(Bar->A_ActiveBrwZakres->isEnabled(), c.ForActive);
    EXPECT_EQ(Bar->A_MoveToActive->isEnabled(), c.MoveToActive);
}

// Neighbouring cases differ in little, so a failure points at one condition. ProcessRunning
// selects a place and a sketch object that could otherwise be acted on, and both of those actions
// go off while the three for the active accident stay on.
INSTANTIATE_TEST_SUITE_P(
    Cases, TbNehodaRzvEnabling,
    testing::Values(TEnableCase{"NoActiveOnePlaceSelected", 0, {Idt(11, 0, 5)}, false, true, false, false},
                    TEnableCase{"NoActiveSketchSelected", 0, {Idt(20, 7, 1)}, false, false, false, false},
                    TEnableCase{"SamePlaceAlreadyActive", 5, {Idt(11, 0, 5)}, false, false, true, false},
                    TEnableCase{"OtherPlaceSelected", 5, {Idt(11, 0, 6)}, false, true, true, false},
                    TEnableCase{"TwoPlacesSelected", 5, {Idt(11, 0, 6), Idt(11, 0, 7)}, false, false, true, false},
                    TEnableCase{"SketchAndNodeSelected", 5, {Idt(20, 7, 1), Idt(1, 0, 3)}, false, false, true, true},
                    TEnableCase{"ProcessRunning", 5, {Idt(11, 0, 6), Idt(27, 7, 1)}, true, false, true, false},
                    TEnableCase{"NothingSelected", 5, {}, false, false, true, false}),
    [](const testing::TestParamInfo<TEnableCase>& i) { return std::string(i.param.Name); });

// ---- its settings ----

TEST_F(TbNehodaRzv, AFreshConfigurationHasNoActiveAccidentAndTheFilterChecked)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // The storage is empty, so what the bar reports next are its own defaults.
    Bar->LoadConfiguration(cfg, u("Bar"));
    EXPECT_EQ(Bar->Active(), 0);
    EXPECT_EQ(Bar->ActiveText(), u("Aktivní nehoda nezadána"));
    EXPECT_TRUE(Bar->GetFilter());

    SetActiveNumber(12);
    // The filter starts checked, so one trigger turns it off.
    Bar->A_FilterActive->trigger();
    EXPECT_FALSE(Bar->GetFilter());
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Bar->SaveConfiguration(saved, u("Bar"));
    // The defaults given to these reads, -1, an empty text and true, differ from the values
    // expected, so a key that was never saved can't pass for a saved one.
    EXPECT_EQ(saved->ReadInteger(u("Bar"), u("Active"), -1), 12);
    EXPECT_EQ(saved->ReadString(u("Bar"), u("ActiveNehodaId"), QString()), u("KRPA-12/2010"));
    EXPECT_FALSE(saved->ReadBoolean(u("Bar"), u("Filter"), true));
}

TEST_F(TbNehodaRzv, TheBarCarriesItsItemsInOrder)
{
    QStringList names;
    for (QAction* a : Bar->ToolBar()->actions()) {
        // For a plain action the tool bar makes a button without an object name, so the action's
        // own name is taken. The edit field put into the bar is a widget with a name of its own.
        QWidget* w = Bar->ToolBar()->widgetForAction(a);
        names << (w && !w->objectName().isEmpty() ? w->objectName() : a->objectName());
    }
    EXPECT_EQ(names, (QStringList{u("TBXItem1"), u("TBXItem2"), u("ActiveNehodaIdEdi"), u("TBXItem3"),
                                  u("TBXSeparatorItem3"), u("TBXItem4"), u("BtnGeodetic1"), u("BtnGeodetic2"),
                                  u("TBXItem5")}));
    EXPECT_EQ(Bar->A_SelelctActive->toolTip(), u("Vybrat aktivní nehodu ze seznamu"));
    EXPECT_TRUE(Bar->A_FilterActive->isCheckable());
}

// ---- choosing the active accident ----

TEST_F(TbNehodaRzv, SetActiveShowsTheCaseNumberOrTheNumberWithQuestionMarks)
{
    PutPlace(5, u("KRPA-1234/2010"));
    Bar->SetActive(5);
    EXPECT_EQ(Bar->Active(), 5);
    EXPECT_EQ(Bar->ActiveText(), u("KRPA-1234/2010"));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();

    Bar->SetActive(9);
    EXPECT_EQ(Bar->Active(), 9);
    EXPECT_EQ(Bar->ActiveText(), u("9 - ???"));
    EXPECT_EQ(Shown, QStringList{u("Chyba při čtení záznamu nehody")});
}

TEST_F(TbNehodaRzv, TheSelectedPlaceBecomesActive)
{
    PutPlace(6, u("KRPA-66/2011"));
    Layer->Selection << Put(Idt(11, 0, 6));
    // Enabled by hand, since UpdateControls isn't run here and a trigger on an action switched off
    // does nothing.
    Bar->A_ActiveSelected->setEnabled(true);
    Bar->A_ActiveSelected->trigger();
    EXPECT_EQ(Bar->Active(), 6);
    EXPECT_EQ(Bar->ActiveText(), u("KRPA-66/2011"));
}

TEST_F(TbNehodaRzv, APlacePickedFromTheListBecomesActive)
{
    PutPlace(5, u("KRPA-5/2010"));
    PutPlace(8, u("KRPA-8/2010"));
    SetActiveNumber(5);
    QVariantMap asked;
    QString startedOn;
    // Plays the list and the user's choice: it notes which record the list was opened on, writes
    // accident 8 into that same record buffer and returns true for a confirmed choice.
    RegisterClassCreator(karbolinex_pieces::GrfBrwClass, [&](QVariantMap& Params) {
        asked = Params;
        const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
        void* rec = Params.value(u("Rec")).value<void*>();
        // Without a source or a record the choice counts as refused, startedOn stays empty and the
        // expectations below fail instead of a null pointer being used.
        if (!source || !rec)
            return false;
        startedOn = source->GetValue(rec, u("IDNeh")).toString();
        source->SetValue(rec, u("Number"), 8);
        source->SetValue(rec, u("IDNeh"), u("KRPA-8/2010"));
        return true;
    });
    Bar->A_SelelctActive->trigger();
    EXPECT_TRUE(asked.value(u("Select")).toBool());
    EXPECT_EQ(asked.value(u("Name")).toString(), u("Db_NehRzv"));
    EXPECT_EQ(startedOn, u("KRPA-5/2010")) << "the list starts on the active accident";
    EXPECT_EQ(Bar->Active(), 8);
    EXPECT_EQ(Bar->ActiveText(), u("KRPA-8/2010"));
}

TEST_F(TbNehodaRzv, TheRecordOfTheActiveAccidentIsShownAsAWorkOfItsOwn)
{
    SetActiveNumber(5);
    Bar->A_ActiveShowDb->trigger();
    // The order matters: the work with the active accident is switched on, shown, and taken off
    // again, so it doesn't stay behind in the layer.
    EXPECT_EQ(Layer->Calls, (QStringList{u("activate Databáze aktivní nehody Rzv MAPA 5"), u("show"),
                                         u("deactivate Databáze aktivní nehody Rzv")}));
}

// ---- finding and listing the sketch ----

struct TLocateCase
{
    const char* Name;
    bool Point;
    int Sketch; // sketch objects of the active accident
    // The expected size of the located group, the sketch objects plus the point. 0 means that the
    // warning is expected instead.
    int Members;
};

void PrintTo(const TLocateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TbNehodaRzvLocate : public TbNehodaRzv, public testing::WithParamInterface<TLocateCase>
{
};

TEST_P(TbNehodaRzvLocate, ShowsTheSketchWithThePointOrWarns)
{
    const TLocateCase& c = GetParam();
    SetActiveNumber(5);
    if (c.Point)
        Put(Idt(11, 0, 5));
    // Each sketch object gets a level of its own from 20 up: two objects are Idt(20, 5, 1) and
    // Idt(21, 5, 2).
    for (int i = 1; i <= c.Sketch; ++i)
        Put(Idt(uint16_t(19 + i), 5, i));
    // Another accident's sketch and point are never part of it.
    Put(Idt(20, 6, 9));
    Put(Idt(11, 0, 6));
    Bar->A_LocateActive->trigger();
    if (c.Members == 0) {
        EXPECT_EQ(Shown, QStringList{u("Pro aktivní nehodu není nalezen žádný zákres!")});
        EXPECT_FALSE(Localization->Obj);
        return;
    }
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Localization->Caption4p, u("Zákres"));
    // What is located is a group even when it has a single member, as in the case with the point
    // only.
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Localization->Obj);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetObjectCount(), c.Members);
    for (const IGrfObjectPtr& o : group->GetObjects())
        EXPECT_TRUE(o->GetIdt().Specif == 5 || o->GetIdt() == Idt(11, 0, 5));
}

INSTANTIATE_TEST_SUITE_P(Cases, TbNehodaRzvLocate,
                         testing::Values(TLocateCase{"PointOnly", true, 0, 1},
                                         TLocateCase{"SketchAndPoint", true, 2, 3},
                                         TLocateCase{"SketchOnly", false, 2, 2},
                                         TLocateCase{"Nothing", false, 0, 0}),
                         [](const testing::TestParamInfo<TLocateCase>& i) { return std::string(i.param.Name); });

TEST_F(TbNehodaRzv, TheSketchListSearchesTheActiveAccidentOnACopyOfTheColumns)
{
    SetActiveNumber(5);
    // A copy taken before the list is opened, to be compared with the shared columns afterwards.
    const TWizardFields before = tZakresDef::Wizards();
    QVariantMap asked;
    QStringList filters;
    // Notes the parameters and the filters while the browser is being opened, then returns true
    // without showing a list.
    RegisterClassCreator(karbolinex_pieces::GrfBrwClass, [&](QVariantMap& Params) {
        asked = Params;
        if (const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>())
            for (const TidaFilter& f : source->GetFilterList())
                filters << f.Name + u(":") + f.Definition;
        return true;
    });
    Bar->A_ActiveBrwZakres->trigger();
    EXPECT_TRUE(asked.value(u("Execute")).toBool());
    EXPECT_EQ(asked.value(u("Name")).toString(), u("Zakres"));
    EXPECT_EQ(asked.value(u("Caption")).toString(), u("Zákres k KRPA-5/2010"));
    EXPECT_EQ(filters, QStringList{u("Nehoda:Specif=5")});
    const auto wizards = asked.value(u("Wizards")).value<TWizardFields>();
    QMap<QString, QString> search;
    for (const TWizardField& w : wizards)
        search.insert(w.Name, w.SearchConst);
    EXPECT_EQ(search.value(u("Specif")), u("5"));
    EXPECT_EQ(search.value(u("Zobrazit")), u("True"));
    // The shared columns stay as every other sketch browser expects them.
    ASSERT_EQ(tZakresDef::Wizards().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(tZakresDef::Wizards()[i].SearchConst, before[i].SearchConst) << before[i].Name.toStdString();
    // The copy holds "0" here, so the comparison above was made against columns that had not been
    // given the active accident's number beforehand.
    EXPECT_EQ(before[2].SearchConst, u("0"));
}

// ---- moving sketch objects to the active accident ----

TEST_F(TbNehodaRzv, MovesTheSelectedSketchObjectsWithTheirRecordsAndLeavesTheNode)
{
    SetActiveNumber(5);
    const IGrfObjectPtr first = Put(Idt(20, 7, 1));
    const IGrfObjectPtr second = Put(Idt(21, 7, 2));
    const IGrfObjectPtr node = Put(Idt(1, 0, 3));
    // An object of the active accident already is left where it is.
    const IGrfObjectPtr own = Put(Idt(22, 5, 4));
    PutSketch(Idt(20, 7, 1), 1, u("Osobní automobil"));
    // Id 0, so this record isn't displayed. Only the first one has Zobrazit set.
    PutSketch(Idt(21, 7, 2), 0, u("Brzdná stopa"));
    Layer->Selection = {first, second, node, own};
    // Goes through the real enabling, with a node and an object of accident 5 mixed into the
    // selection.
    Bar->UpdateControls();
    ASSERT_TRUE(Bar->A_MoveToActive->isEnabled());
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    const int steps = Archive->Steps;
    {
        // The presenter is in force only for the move, so the lines collected come from nothing
        // else.
        TProgressPresenterScope presenter(lines);
        Bar->A_MoveToActive->trigger();
    }

    EXPECT_FALSE(Stored(Idt(20, 7, 1)));
    EXPECT_FALSE(Stored(Idt(21, 7, 2)));
    EXPECT_TRUE(Stored(Idt(1, 0, 3))) << "the node is left alone";
    EXPECT_TRUE(Stored(Idt(22, 5, 4)));
    // The moved objects are looked up by level: 20 and 21 stay, Specif goes from 7 to 5 and Number
    // may be new.
    const QList<TGrfIdt> level20 = StoredOfLevel(20);
    const QList<TGrfIdt> level21 = StoredOfLevel(21);
    ASSERT_EQ(level20.size(), 1);
    ASSERT_EQ(level21.size(), 1);
    EXPECT_EQ(level20[0].Specif, 5);
    EXPECT_EQ(level21[0].Specif, 5);
    EXPECT_NE(level20[0].Number, 0);

    const IZakresFilePtr sketches = Sketches();
    ASSERT_TRUE(sketches);
    EXPECT_FALSE(sketches->ExistsZakres(7)) << "no record stays with the old identifiers";
    TZakresRec rec;
    // The record must be found under the new identifier, with its text and display flag kept.
    ASSERT_TRUE(sketches->Read(level20[0], rec));
    EXPECT_EQ(rec.Popis, u("Osobní automobil"));
    EXPECT_TRUE(rec.Zobrazit);
    ASSERT_TRUE(sketches->Read(level21[0], rec));
    EXPECT_EQ(rec.Popis, u("Brzdná stopa"));
    // Still two records: they were moved, not copied, and none was made for the node or for the
    // object already in place.
    EXPECT_EQ(sketches->RecordCount(), 2);

    EXPECT_EQ(lines->Lines.filter(u(" - přesunut k aktivní nehodě")).size(), 2) << lines->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(Bar->LGrf->GetTableName(), u("MAPA"));
    // Both objects were moved within a single archive step.
    EXPECT_EQ(Archive->Steps, steps + 1);
    EXPECT_TRUE(Layer->Calls.contains(u("update")));
}

TEST_F(TbNehodaRzv, AMoveWithoutAWorkFileEndsItsArchiveStepAndMovesNothing)
{
    SetActiveNumber(5);
    // Stored before HasFile is cleared, because Put opens the file through the layer.
    const IGrfObjectPtr first = Put(Idt(20, 7, 1));
    Layer->Selection = {first};
    Layer->HasFile = false;
    // The action is forced on so that the move itself meets the missing file.
    Bar->A_MoveToActive->setEnabled(true);
    const int steps = Archive->Steps;
    Bar->A_MoveToActive->trigger();
    EXPECT_EQ(Archive->Steps, steps + 1);
    EXPECT_FALSE(Bar->LGrf);
    // Needed before Stored, which would otherwise return null for want of a file and not of the
    // object.
    Layer->HasFile = true;
    EXPECT_TRUE(Stored(Idt(20, 7, 1)));
}

TEST_F(TbNehodaRzv, ASketchObjectWithoutItsRecordMovesWithAWarning)
{
    SetActiveNumber(5);
    // No PutSketch goes with this object. The object must still reach accident 5, with one line
    // telling that its record couldn't be read.
    const IGrfObjectPtr first = Put(Idt(23, 7, 1));
    Layer->Selection = {first};
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    {
        TProgressPresenterScope presenter(lines);
        Bar->A_MoveToActive->setEnabled(true);
        Bar->A_MoveToActive->trigger();
    }
    const QList<TGrfIdt> moved = StoredOfLevel(23);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0].Specif, 5);
    EXPECT_EQ(lines->Lines.filter(u(" - chyba při čtení databáze objektu")).size(), 1)
        << lines->Lines.join(u("\n")).toStdString();
}

} // namespace

} // namespace tbnehodarzvtest
