// The accident application's answers at the kernel's fixed points over a
// real store: the street connection of a collision place before its record
// is stored (the connect mode and the layer's update are doubles that
// record), the label of a section from the section table of its own file,
// the style and label from an accident's record, the sign drawn by the
// user, and the archive file and the sketch objects refused.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/LayerConfig.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "accidents/app/TbNehodaRzv.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <ostream>

namespace karbolinexhookstest {

namespace {

using namespace accidentapp_world;

// Decodes the literals as UTF-8, since the expected messages hold Czech letters of more than one
// byte.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The layer that records the database updates it is asked for.
class THookLayer : public TLayer, public ILayerGRFActions
{
public:
    QStringList Updates;
    // Writes one line of action, result and object number, with -1 for no object. Creating place 6
    // with success reads as the action's number followed by 1 6.
    void DatabaseUpdate(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj) override
    {
        Updates << QStringLiteral("%1 %2 %3").arg(int(Action)).arg(Ok).arg(Obj ? Obj->GetIdt().Number : -1);
    }
};

// The connect mode as the application sets it up, property by property.
class TConnectMode : public TOperatingMode, public IOMStnConnect
{
public:
    // Carries the type omStnConnect, under which TOmd hands it out as the running mode.
    TConnectMode() : TOperatingMode(omStnConnect, dbaNone) {}
    // The setters add one line each to a common log, so a test checks the order in which the
    // application sets the mode up as well as the values. A bool is written as 0 or 1.
    void SetAllowModeObjects(bool V) override { Log << QStringLiteral("AllowModeObjects=%1").arg(V); }
    void SetGrfObject(const std::shared_ptr<IGrfObject>& V) override
    {
        Log << QStringLiteral("GrfObject=%1").arg(V ? V->GetIdt().Number : -1);
    }
    void SetCallBack(const TGrfEditCallBack& V) override
    {
        // Kept so that a test can end the mode itself, by calling it with true for a confirmed
        // connection or false for a cancelled one.
        CallBack = V;
        Log << QStringLiteral("CallBack");
    }
    void SetStreetLap(const TStreetLap& V) override
    {
        Log << QStringLiteral("StreetLap=%1-%2").arg(V.Crossing1).arg(V.Crossing2);
    }
    void SetAllowCrossings(bool V) override { Log << QStringLiteral("AllowCrossings=%1").arg(V); }
    void SetAllowEmpty(bool V) override { Log << QStringLiteral("AllowEmpty=%1").arg(V); }
    QStringList Log;
    TGrfEditCallBack CallBack;
};

class TOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
    // Notes the request and puts a new mode in place of the old, whichever mode was asked for;
    // each activation thus begins with an empty log and no callback.
    void ModeActivate(TOperatingModeType Mode, TDBAction DbAction) override
    {
        Activated << QStringLiteral("%1 %2").arg(int(Mode)).arg(int(DbAction));
        Running = std::make_shared<TConnectMode>();
    }
    // Nothing takes Running away when a callback is called, so the mode still counts as active
    // after its end until another activation replaces it.
    TOperatingModeType ActiveMode() override { return Running ? omStnConnect : omNone; }
    std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType ModeType) override
    {
        return ModeType == omStnConnect ? Running : nullptr;
    }
    QStringList Activated;
    std::shared_ptr<TConnectMode> Running;
};

// The street network: the nearest crossing and section it answers, and its
// configuration's automatic connection.
class TStn : public ILayerStn, public ILayerStnLocation, public ILayerConfig, public IStnAutoConnectCfg,
             public std::enable_shared_from_this<TStn>
{
public:
    // Finds no location and clears Info, so the test's values can reach the application only
    // through the two searches below.
    bool FindLocation(const std::shared_ptr<IGrfObject>&, bool, TStreetLapInfo& Info) override
    {
        Info = TStreetLapInfo();
        return false;
    }
    // Notes the distance, which shows what configuration value was used and in which order the
    // searches came. Street number 0 stands for nothing found; Info is filled in either case.
    bool NearCrossing(const TMapCoordF&, double Distance, TStreetLapInfo& Info) override
    {
        Asked << QStringLiteral("crossing %1").arg(Distance);
        Info = Crossing;
        return Crossing.StreetNumber != 0;
    }
    // Works as the crossing search does, with the section's answer; both write to the one list
    // Asked, so their order is kept.
    bool NearStreetLapObj(const std::shared_ptr<IGrfObject>&, double Distance, TStreetLapInfo& Info) override
    {
        Asked << QStringLiteral("lap %1").arg(Distance);
        Info = Lap;
        return Lap.StreetNumber != 0;
    }
    // The network is its own configuration here. shared_from_this needs an object owned by a
    // shared pointer, so TStn has to be made as the fixture makes it.
    ILayerConfigPtr Cfg() override { return std::dynamic_pointer_cast<ILayerConfig>(shared_from_this()); }
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    bool GetAutoConnect() const override { return Auto; }
    bool ExistsStreetLapFile() override { return Laps; }
    bool ExistsCrossingFile() override { return Crossings; }

    // Left as it is, the answer has street number 0, so a test that sets only Lap has no crossing
    // near.
    TStreetLapInfo Crossing;
    TStreetLapInfo Lap;
    // With these defaults the user connects by hand and both files exist; a test changes just what
    // it is about.
    bool Auto = false;
    bool Laps = true;
    bool Crossings = true;
    QStringList Asked;
};

class THookLayers : public TLayers
{
public:
    // Empty until a test assigns it, which is how a map without a street network is played.
    std::shared_ptr<ILayerStn> Stn;
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
};

// The interface with the street-connection mode of level 11 chosen by the test.
class TModeApp : public TKarbolinexGrfAppInterface
{
public:
    std::optional<TGrfAppStreetLap> Level11;
    // Changes nothing but the connection mode of level 11, and only when a test chose one; the
    // rest of the record stays as the application registered it. The application calls this method
    // itself, so its own decision follows the test's choice.
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec = TKarbolinexGrfAppInterface::GetLevel(Level);
        if (Level == 11 && Level11)
            rec.StreetLap = *Level11;
        return rec;
    }
};

// Equal crossings, such as 7 and 7, describe a single crossing; two different ones, such as 7 and
// 8, the section between them.
TStreetLapInfo LapInfo(int32_t Street, int32_t C1, int32_t C2, int64_t Gid)
{
    TStreetLapInfo i;
    i.StreetNumber = Street;
    i.StreetLap.Crossing1 = C1;
    i.StreetLap.Crossing2 = C2;
    i.GID = Gid;
    return i;
}

// A record as a row of its table, the form the record dialogs hand over.
template <class TRec>
std::vector<char> Row(const TidaFields& Fields, int Size, const TRec& Rec)
{
    // The buffer is as long as the table's record and zeroed, so bytes that WriteRow does not fill
    // have a known value. Size and field list have to belong to the same table.
    std::vector<char> row(size_t(Size), 0);
    EXPECT_TRUE(WriteRow(Fields, Rec, row.data()));
    return row;
}
std::vector<char> PoliceRow(const TNehodaPolRec& Rec)
{
    return Row(tNehodaPolDef::Fields(), cNehodaPolRecordSize, Rec);
}
std::vector<char> PlaceRow(const TNehodaRzvRec& Rec)
{
    return Row(tNehodaRzvDef::Fields(), cNehodaRzvRecordSize, Rec);
}
std::vector<char> NodeRow(const TUzelRec& Rec)
{
    return Row(tUzelDef::UzelFieldDef(), cUzelRecordSize, Rec);
}

class KarbolinexHooks : public AccidentAppWorld
{
protected:
    // The base makes the map and its layers first. Then the recording layers take their place and
    // are handed to the map again, since the map would otherwise go on with those it got before.
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Layers = HookLayers;
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Map->SetOMD(Omd);
        // Before any Start, so the pieces that activation runs find their entries.
        RecordPieces();
    }
    // The interface in the variant named by the application variables.
    void Start(const char* Variant = nullptr)
    {
        // The variable has to be set before Activate, which chooses the variant. Without a name
        // the plain variant runs.
        if (Variant)
            World.Asc->Vars.insert(u(Variant), u("true"));
        App = std::make_shared<TModeApp>();
        // The layer gets the interface before activation; a test that swaps the layer has to do so
        // before Start.
        Layers->Grf->SetApp(App);
        App->Activate();
    }
    // A collision place is an object of level 11 whose number is the number of its accident. Each
    // call makes another object, so two places of one number share no data.
    IGrfObjectPtr Place(int32_t Number)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 11, 0, Number));
        p->SetOrigin(TMapCoordF(100, 200));
        return p;
    }

    std::shared_ptr<THookLayers> HookLayers = std::make_shared<THookLayers>();
    std::shared_ptr<THookLayer> Layer = std::make_shared<THookLayer>();
    std::shared_ptr<TOmd> Omd = std::make_shared<TOmd>();
    std::shared_ptr<TStn> Stn = std::make_shared<TStn>();
    // Empty until Start, so a test can set Level11 or the configuration only after it.
    std::shared_ptr<TModeApp> App;
};

// ---- the street connection of a collision place

struct TConnectCase
{
    const char* Name;
    // Put on level 11 in place of the registered mode.
    TGrfAppStreetLap Mode;
    // Decides two things in the test: whether crossings may be picked and whether the starting lap
    // is the near crossing or the near section.
    bool Crossings;
    // True for the two user modes, where the place may stay unconnected, and false for the three
    // forced ones.
    bool Empty;
};

void PrintTo(const TConnectCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ConnectMode : public KarbolinexHooks, public testing::WithParamInterface<TConnectCase>
{
};

// BeforeDatabaseUpdate does not store the place; it starts the connect mode, sets it up and leaves
// the update to the mode's callback.
TEST_P(ConnectMode, StartsWithTheLevelsChoiceAndLeavesTheUpdateToItsEnd)
{
    const TConnectCase& c = GetParam();
    // Only this variant connects collision places; in the plain one they are stored at once.
    Start("rzv");
    App->Level11 = c.Mode;
    App->GetCfg()->RZVParam.DistStn = 35;
    HookLayers->Stn = Stn;
    // The crossing and the section lie in the same street but differ in the lap, 7-7 against 7-8,
    // so the log tells which of the two was offered.
    Stn->Crossing = LapInfo(4, 7, 7, 70);
    Stn->Lap = LapInfo(4, 7, 8, 78);
    App->BeforeDatabaseUpdate(dbaCreate, Place(5));
    EXPECT_TRUE(Layer->Updates.isEmpty()) << "stored before the user confirmed";
    // The mode is started with the action that was under way, so the callback can later store
    // under the same one.
    ASSERT_EQ(Omd->Activated, QStringList{QStringLiteral("%1 %2").arg(int(omStnConnect)).arg(int(dbaCreate))});
    ASSERT_TRUE(Omd->Running);
    const QString lap = c.Crossings ? u("StreetLap=7-7") : u("StreetLap=7-8");
    // The whole list is compared, so a property set twice, left out or set in another order fails.
    EXPECT_EQ(Omd->Running->Log,
              (QStringList{u("AllowModeObjects=0"), u("GrfObject=5"), u("CallBack"), lap,
                           QStringLiteral("AllowCrossings=%1").arg(c.Crossings),
                           QStringLiteral("AllowEmpty=%1").arg(c.Empty)}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ConnectMode,
                         testing::Values(TConnectCase{"forceUser", rlForceUser, false, false},
                                         TConnectCase{"userCross", rlUserCross, true, true},
                                         TConnectCase{"user", rlUser, false, true},
                                         TConnectCase{"nearForceUserCross", rlNearForceUserCross, true, false}),
                         [](const testing::TestParamInfo<TConnectCase>& i) { return std::string(i.param.Name); });

TEST_F(KarbolinexHooks, ConfirmedConnectionStoresOnceAndACancelledOneNothing)
{
    Start("rzv");
    App->Level11 = rlForceUser;
    HookLayers->Stn = Stn;
    App->BeforeDatabaseUpdate(dbaCreate, Place(5));
    ASSERT_TRUE(Omd->Running && Omd->Running->CallBack);
    // A cancelled connection ends the mode with false, and the update must not be made at all, not
    // even as a failed one.
    Omd->Running->CallBack(dbaCreate, false, Place(5));
    EXPECT_TRUE(Layer->Updates.isEmpty());
    // Starts a second mode, which replaces the first one in Omd together with its callback.
    App->BeforeDatabaseUpdate(dbaCreate, Place(6));
    Omd->Running->CallBack(dbaCreate, true, Place(6));
    // The list holds a single line, for place 6. Neither the start of the mode nor the cancelled
    // place 5 left one.
    EXPECT_EQ(Layer->Updates, QStringList{QStringLiteral("%1 1 6").arg(int(dbaCreate))});
}

TEST_F(KarbolinexHooks, AutomaticConnectionFillsTheItemsAndStoresAtOnce)
{
    Start("rzv");
    // A mode that allows crossings, so the crossing is looked for first. None is set in the
    // network, and the search goes on to the section.
    App->Level11 = rlForceUserCross;
    HookLayers->Stn = Stn;
    Stn->Auto = true;
    App->GetCfg()->RZVParam.DistStn = 25;
    // The GID does not fit into 32 bits. Cut to that width it would read 705032704 in the object's
    // data below.
    Stn->Lap = LapInfo(12, 3, 4, 5000000000LL);
    const IGrfObjectPtr place = Place(5);
    App->BeforeDatabaseUpdate(dbaGrfEdit, place);
    // With the automatic connection there is nobody to ask, so no mode is started.
    EXPECT_TRUE(Omd->Activated.isEmpty());
    EXPECT_EQ(Layer->Updates, QStringList{QStringLiteral("%1 1 5").arg(int(dbaGrfEdit))});
    // The connection goes into the object's application data as text, before the update is made.
    EXPECT_EQ(place->GetAppData(u("StreetNumber")), u("12"));
    EXPECT_EQ(place->GetAppData(u("Crossing1")), u("3"));
    EXPECT_EQ(place->GetAppData(u("Crossing2")), u("4"));
    EXPECT_EQ(place->GetAppData(u("GID")), u("5000000000"));
    // Both searches get the configured distance of 25.
    EXPECT_EQ(Stn->Asked, (QStringList{u("crossing 25"), u("lap 25")})) << "the crossing first";
}

TEST_F(KarbolinexHooks, OtherObjectsAndVariantsStoreAtOnce)
{
    // The plain variant: the forced mode set on level 11 has no effect, because the connection
    // belongs to the rzv variant.
    Start();
    App->Level11 = rlForceUser;
    HookLayers->Stn = Stn;
    App->BeforeDatabaseUpdate(dbaCreate, Place(5));
    auto node = NewMapObject<TObjPoint>();
    node->SetIdt(TGrfIdt::Make(1, 1, 0, 9));
    App->BeforeDatabaseUpdate(dbaCreate, node);
    EXPECT_TRUE(Omd->Activated.isEmpty());
    // The collision place and the node each give one update.
    EXPECT_EQ(Layer->Updates.size(), 2);
}

// ---- a street network without data to connect to

struct TNoNetworkCase
{
    const char* Name;
    TGrfAppStreetLap Mode;
    // When false, the map has no street network at all, and the remaining switches are not
    // reached.
    bool HasLayer;
    bool Laps;
    bool Crossings;
    bool Auto;
    // When false, the place is stored at once with its connection set to zero.
    bool ModeStarts;
};

void PrintTo(const TNoNetworkCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NoStreetData : public KarbolinexHooks, public testing::WithParamInterface<TNoNetworkCase>
{
};

// The creation before the update has told the user; the update tells
// nothing more.
TEST_P(NoStreetData, StoresThePlaceUnconnectedInsteadOfAModeThatCannotEnd)
{
    const TNoNetworkCase& c = GetParam();
    QStringList shown;
    // Catches messages while the test runs and answers for the user, so no dialog waits for a
    // click and the list shows whether anything was said.
    const TMessagePresenterScope messages([&](TAniDialogType, TMsgAlign, const QString& Caption, const QString& Text,
                                              int, bool, bool, bool&) {
        shown << Caption + QStringLiteral(": ") + Text;
        return true;
    });
    Start("rzv");
    App->Level11 = c.Mode;
    if (c.HasLayer)
        HookLayers->Stn = Stn;
    Stn->Laps = c.Laps;
    Stn->Crossings = c.Crossings;
    Stn->Auto = c.Auto;
    const IGrfObjectPtr place = Place(5);
    // An old street number, so the zeros checked below have been written by the update and are not
    // just the state of a new object.
    place->SetAppData(u("StreetNumber"), u("9"));
    App->BeforeDatabaseUpdate(dbaGrfEdit, place);
    if (c.ModeStarts) {
        EXPECT_EQ(Omd->Activated.size(), 1);
        EXPECT_TRUE(Layer->Updates.isEmpty());
    } else {
        EXPECT_TRUE(Omd->Activated.isEmpty()) << "a mode that nothing could confirm";
        // The place is stored as a success even though nothing was connected: a forced mode does
        // not hold the record back when there is nothing to connect to.
        EXPECT_EQ(Layer->Updates, QStringList{QStringLiteral("%1 1 5").arg(int(dbaGrfEdit))});
        // All three items are written as zero, so a connection from an earlier network does not
        // stay with the place.
        EXPECT_EQ(place->GetAppData(u("StreetNumber")), u("0"));
        EXPECT_EQ(place->GetAppData(u("Crossing1")), u("0"));
        EXPECT_EQ(place->GetAppData(u("Crossing2")), u("0"));
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u(" | ")).toStdString();
}

// Sections are enough for either kind of level, crossings only for a level that allows them. The
// pair with crossings alone shows it: rlForceUserCross starts the mode, rlForceUser stores at
// once. The automatic connection over empty tables ends in the same unconnected record.
INSTANTIATE_TEST_SUITE_P(
    Networks, NoStreetData,
    testing::Values(TNoNetworkCase{"noTables", rlNearForceUserCross, true, false, false, false, false},
                    TNoNetworkCase{"noLayer", rlNearForceUserCross, false, false, false, false, false},
                    TNoNetworkCase{"crossingsOnlyForACrossingLevel", rlForceUserCross, true, false, true, false, true},
                    TNoNetworkCase{"crossingsOnlyForALapLevel", rlForceUser, true, false, true, false, false},
                    TNoNetworkCase{"lapsOnly", rlNearForceUserCross, true, true, false, false, true},
                    TNoNetworkCase{"automatic", rlNearForceUserCross, true, false, false, true, false}),
    [](const testing::TestParamInfo<TNoNetworkCase>& i) { return std::string(i.param.Name); });

// ---- style and label from the record

TEST_F(KarbolinexHooks, StyleFromTheRecordByLevel)
{
    Start();
    TNehodaPolRec police;
    police.DruhNehody = 3;
    police.Charakter = 1;
    police.DruhSrazky = 2;
    TNehodaRzvRec sketched;
    sketched.Zakres = true;
    const TNehodaRzvRec plain;
    const TUzelRec node;
    // The three codes follow the level in the order DruhNehody, Charakter, DruhSrazky: 3, 1 and 2
    // give 10\3\1\2.
    EXPECT_EQ(App->StyleFromDb(TGrfIdt::Make(1, 10, 0, 1), 0, PoliceRow(police).data()), u("10\\3\\1\\2"));
    // A true Zakres is written as -1, so the name matches the registered style for places with a
    // sketch.
    EXPECT_EQ(App->StyleFromDb(TGrfIdt::Make(1, 11, 0, 1), 0, PlaceRow(sketched).data()), u("11\\-1"));
    EXPECT_EQ(App->StyleFromDb(TGrfIdt::Make(1, 11, 0, 1), 0, PlaceRow(plain).data()), u("11\\0"));
    EXPECT_EQ(App->StyleFromDb(TGrfIdt::Make(1, 1, 0, 1), 0, NodeRow(node).data()), u("1"));
    // A section's style is its level number alone, so no record is needed and a null one must not
    // be read.
    EXPECT_EQ(App->StyleFromDb(TGrfIdt::Make(2, 2, 0, 1), 0, nullptr), u("2"));
    // Level 20 takes no style from a record, and the answer is empty.
    EXPECT_EQ(App->StyleFromDb(TGrfIdt::Make(1, 20, 0, 1), 0, NodeRow(node).data()), QString());
}

struct TLabelCase
{
    const char* Name;
    // Null runs the plain variant; otherwise the variable of this name is set to true.
    const char* Variant;
    const char* Id;
    const char* Label;
};

void PrintTo(const TLabelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PoliceLabel : public KarbolinexHooks, public testing::WithParamInterface<TLabelCase>
{
};

// The label comes from the Id of the accident's record, whole in the plain variant and cut to its
// end under zefu.
TEST_P(PoliceLabel, IsTheCaseNumber)
{
    const TLabelCase& c = GetParam();
    Start(c.Variant);
    TNehodaPolRec police;
    police.Id = u(c.Id);
    EXPECT_EQ(App->LabelFromDb(TGrfIdt::Make(1, 10, 0, 1), 0, PoliceRow(police).data()), u(c.Label));
}

// Under zefu 0123456789 is labelled 6789, its last four characters. AB1 has only three and stays
// whole, so the cut must allow for a short Id.
INSTANTIATE_TEST_SUITE_P(Variants, PoliceLabel,
                         testing::Values(TLabelCase{"plain", nullptr, "0123456789", "0123456789"},
                                         TLabelCase{"zefuLastFour", "zefu", "0123456789", "6789"},
                                         TLabelCase{"zefuShort", "zefu", "AB1", "AB1"}),
                         [](const testing::TestParamInfo<TLabelCase>& i) { return std::string(i.param.Name); });

TEST_F(KarbolinexHooks, LabelsOfNodesAndCollisionPlaces)
{
    Start();
    TUzelRec node;
    node.Red = 4711;
    TNehodaRzvRec place;
    place.IdNeh = u("KRPA-12/2010");
    // A node is labelled with its Red number, not with the number of the object, which is 1 here.
    EXPECT_EQ(App->LabelFromDb(TGrfIdt::Make(1, 1, 0, 1), 0, NodeRow(node).data()), u("4711"));
    EXPECT_EQ(App->LabelFromDb(TGrfIdt::Make(1, 11, 0, 1), 0, PlaceRow(place).data()), u("KRPA-12/2010"));
    // Sections get no label from this call; theirs is made in BeforeLabelPaint.
    EXPECT_EQ(App->LabelFromDb(TGrfIdt::Make(2, 2, 0, 1), 0, NodeRow(node).data()), QString());
}

// ---- the section labelled with its intensities

class SectionLabel : public KarbolinexHooks
{
protected:
    // Stores one section with the intensities of two classes, each in both directions.
    void PutSection(const QString& GrfTable, int32_t Number, int32_t Car1, int32_t Car2, int32_t All1, int32_t All2)
    {
        TIdaError error;
        // The table is named by the graphic file and the suffix, so each file has a section table
        // of its own and a test can fill two side by side.
        const IDbFilePtr f =
            TDaradDbFile::Open(Db, GrfTable, GrfTable + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(),
                               tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize,
                               true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        TUsekRec r;
        // The key has to agree with the one Label puts on its line: the kind of TObjLine, level 2,
        // a zero and the number. A difference in any part would read as a section without a
        // record.
        r.Idt = TGrfIdt::Make(NewMapObject<TObjLine>()->GetKind(), 2, 0, Number);
        r.Red1 = Number;
        r.Red2 = Number + 1;
        r.Tam[iOsobni] = Car1;
        r.Zpet[iOsobni] = Car2;
        r.Tam[iVoz] = All1;
        r.Zpet[iVoz] = All2;
        // The buffer is made for the opened table, so the row written into it has the layout that
        // Write expects.
        TidaRecordBuffer rec(f->GetDataSource());
        ASSERT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), r, rec.Data()));
        ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
        // Closed here so that the application finds the record through its own opening of the
        // table.
        f->Close();
    }
    QString Label(const QString& GrfTable, uint16_t Level, int32_t Number)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(line->GetKind(), Level, 0, Number));
        TGrfDrawCfg cfg;
        // The file travels with the drawing configuration; the application takes the section table
        // from it.
        cfg.Table = MakeIdaFullName(Db, GrfTable, QString());
        // The text given in tells a label that was replaced from one left alone.
        QString text = u("base");
        App->BeforeLabelPaint(*line, cfg, text);
        return text;
    }
};

// Switches only the configuration between the labels, so the same record serves both forms and a
// change applies from the next label on.
TEST_F(SectionLabel, SumsOrBothDirectionsOfTheChosenClasses)
{
    Start();
    PutSection(Grf, 3, 120, 80, 300, 250);
    App->GetCfg()->UsekLabel = TIntenzitaSet{iOsobni, iVoz};
    App->GetCfg()->UsekLabelSum = true;
    // The two directions are added for each class: 120 + 80 = 200 and 300 + 250 = 550.
    EXPECT_EQ(Label(Grf, 2, 3), u("OA=200, Voz=550"));
    App->GetCfg()->UsekLabelSum = false;
    EXPECT_EQ(Label(Grf, 2, 3), u("OA=120,80, Voz=300,250"));
    // An unknown section still gets the full form with zeros, so the label falls back neither to
    // the given text nor to the section read before.
    EXPECT_EQ(Label(Grf, 2, 99), u("OA=0,0, Voz=0,0")) << "no record";
}

TEST_F(SectionLabel, NoClassesOrAnotherLevelKeepTheKernelsLabel)
{
    Start();
    PutSection(Grf, 3, 120, 80, 300, 250);
    // Taken before any class is chosen, from a level that has no intensities, as the measure for
    // the next comparison.
    const QString kernels = Label(Grf, 1, 3);
    App->GetCfg()->UsekLabel = TIntenzitaSet{iOsobni};
    EXPECT_EQ(Label(Grf, 1, 3), kernels);
    App->GetCfg()->UsekLabel = TIntenzitaSet();
    // With an empty set a section's label is the same as that of another level, so the kernel's
    // text stays.
    EXPECT_EQ(Label(Grf, 2, 3), Label(Grf, 1, 3));
}

// A section table kept from one drawing to the next must not answer for another file.
TEST_F(SectionLabel, AfterAChangeOfTheFileTheNewFilesSectionsLabel)
{
    Start();
    PutSection(Grf, 3, 120, 80, 300, 250);
    // The same section number with other intensities: values read from the wrong table would give
    // OA=200 instead of OA=3.
    PutSection(u("MAPA2"), 3, 1, 2, 30, 40);
    App->GetCfg()->UsekLabel = TIntenzitaSet{iOsobni, iVoz};
    App->GetCfg()->UsekLabelSum = true;
    EXPECT_EQ(Label(Grf, 2, 3), u("OA=200, Voz=550"));
    Layer->Table = u("MAPA2");
    // Tells the application of the change after the layer already has the new table.
    App->AfterActiveFileChange();
    EXPECT_EQ(Label(u("MAPA2"), 2, 3), u("OA=3, Voz=70"));
    // The old file can still be labelled after the change, since the table is chosen by the file
    // in the configuration.
    EXPECT_EQ(Label(Grf, 2, 3), u("OA=200, Voz=550"));
}

// ---- the sign drawn by the user

class TEditMode : public TOperatingMode, public IOMEdit
{
public:
    TEditMode() : TOperatingMode(omEditPoint, dbaCreate) {}
    std::shared_ptr<IGrfObject> GetGrfObject() override { return nullptr; }
    void SetGrfObject(const std::shared_ptr<IGrfObject>&) override {}
    void SetCallBack(const TGrfEditCallBack&) override {}
    // The one setter that leaves a trace; the test is about whether it was called and with what.
    void SetAllowEditAttributes(bool V) override { Attributes << V; }
    void SetAllowEditParams(bool) override {}
    void SetAllowMoreElements(bool) override {}
    void SetAllowAcceptObject(bool) override {}
    void StartMemory() override {}
    void SelectAll() override {}
    QList<bool> Attributes;
};

struct TSignCase
{
    const char* Name;
    uint16_t Level;
    // Null leaves the item out of the object's data altogether, which stands for a sign picked
    // from the list.
    const char* UserDraw;
    bool Editable;
};

void PrintTo(const TSignCase& c, std::ostream* os)
{
    *os << c.Name;
}

class UserSign : public KarbolinexHooks, public testing::WithParamInterface<TSignCase>
{
};

// The creation mode is changed only for a sign the user drew; for the rest it is left as it came.
TEST_P(UserSign, KeepsTheAttributesEditable)
{
    const TSignCase& c = GetParam();
    Start("rzv");
    auto sign = NewMapObject<TObjPoint>();
    sign->SetIdt(TGrfIdt::Make(1, c.Level, 0, 1));
    if (c.UserDraw)
        sign->SetAppData(u("UserDraw"), u(c.UserDraw));
    auto mode = std::make_shared<TEditMode>();
    App->ModifyOMGrfCreation(sign, mode);
    // Compares the whole list, so the expected result is either one call with true or no call;
    // setting false would also fail.
    EXPECT_EQ(mode->Attributes, c.Editable ? QList<bool>{true} : QList<bool>{});
}

// The mark is compared exactly: "True" counts and "true" does not, unlike the application
// variables. The same mark on level 22 has no effect.
INSTANTIATE_TEST_SUITE_P(Signs, UserSign,
                         testing::Values(TSignCase{"drawn", 21, "True", true}, TSignCase{"fromList", 21, nullptr, false},
                                         TSignCase{"lowerCase", 21, "true", false},
                                         TSignCase{"otherLevel", 22, "True", false}),
                         [](const testing::TestParamInfo<TSignCase>& i) { return std::string(i.param.Name); });

// ---- acceptance

TEST_F(KarbolinexHooks, ArchiveRefusesWritingActionsAndLeavesReadingOnesToTheKernel)
{
    Start();
    // The refusal depends on the access each action declares, so the two actions are first checked
    // to be of the two kinds.
    ASSERT_EQ(DbActionRec(dbaDelete).FileAcces, dafReadWrite);
    ASSERT_EQ(DbActionRec(dbaCopy).FileAcces, dafReadOnly);
    // A plain kernel interface gives the answer that the application has to pass on for a reading
    // action.
    TGrfAppInterface kernel;
    QString kernelText;
    const bool kernelCopy = kernel.AcceptAction(dbaCopy, kernelText);
    for (const char* name : {"archiv", "ARCHIV", "Archiv"}) {
        // The active file is an archive by its table name, in any letter case.
        Layer->Table = u(name);
        QString text;
        EXPECT_FALSE(App->AcceptAction(dbaDelete, text)) << name;
        EXPECT_EQ(text, u("Archiv je určen pouze pro čtení")) << name;
        EXPECT_EQ(App->AcceptAction(dbaCopy, text), kernelCopy) << name;
        // The same variable held the refusal a moment ago, so this also shows that the reading
        // action does not leave the archive's message behind.
        EXPECT_EQ(text, kernelText) << name;
    }
    // The whole name has to match; a name that only begins with it is an ordinary file.
    Layer->Table = u("Archiv2");
    QString text;
    App->AcceptAction(dbaDelete, text);
    // The kernel may refuse the action for reasons of its own, so only the archive's message is
    // ruled out.
    EXPECT_NE(text, u("Archiv je určen pouze pro čtení"));
}

TEST_F(KarbolinexHooks, SketchObjectWithoutTheToolBarBelongsToNoActiveAccident)
{
    Start("rzv");
    auto sketch = NewMapObject<TObjPoint>();
    // Level 22 belongs to the sketch and 5 is its accident. With no tool bar in the GUI there is
    // no active accident to compare it with.
    sketch->SetIdt(TGrfIdt::Make(1, 22, 5, 1));
    QString text;
    EXPECT_FALSE(App->AcceptObject(dbaDelete, *sketch, text));
    EXPECT_EQ(text, u("Objekt zákresu není přiřazen aktivní nehodě!"));
    auto other = NewMapObject<TObjPoint>();
    other->SetIdt(TGrfIdt::Make(1, 11, 5, 1));
    App->AcceptObject(dbaDelete, *other, text);
    // Level 11 is not part of the sketch, so whatever the kernel answers, the sketch's message
    // must not appear.
    EXPECT_NE(text, u("Objekt zákresu není přiřazen aktivní nehodě!"));
}

// The GUI with the active-accident tool bar registered.
class TBarGui : public TGui
{
public:
    QObject* Bar = nullptr;
    // Goes by the class asked for, so a search for another tool bar finds none even while this one
    // is there.
    QObject* FindToolBar(const QMetaObject& Class) override
    {
        return Bar && Bar->metaObject()->inherits(&Class) ? Bar : nullptr;
    }
};

struct TBarCase
{
    const char* Name;
    int32_t Active; // the tool bar's active accident
    int32_t Specif; // the accident the sketch object belongs to
    bool Refused;
};

void PrintTo(const TBarCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The layer whose active file is "MAPA" of the store.
class TFileHookLayer : public THookLayer
{
public:
    // Opens the file anew on each call, so the caller owns the opening. It gives null when the
    // file cannot be opened and drops the reason.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(Db, Table, QString(), true, error);
    }
};

// The interface with the active-accident tool bar in the GUI.
class AccidentBar : public KarbolinexHooks
{
protected:
    // The base sets up its own layer first; it is then replaced by the one with a real file, and
    // only after that does Start give the interface to Layers->Grf. The tool bar is made last,
    // over an activated application.
    void SetUp() override
    {
        KarbolinexHooks::SetUp();
        Layers->Grf = FileLayer;
        Map->SetLayers(Layers);
        Map->SetGUI(BarGui);
        Start("rzv");
        Bar = TMapToolBar::Create<TTbNehodaRzv>(&Window);
        BarGui->Bar = Bar;
    }
    void TearDown() override
    {
        // Tests set this hook to a lambda over their own variables, so it has to be cleared before
        // the next test can reach it.
        KarbolinexSketchSign = nullptr;
        BarGui->Bar = nullptr;
        // The window would delete its child as well, but only when the fixture itself goes.
        // Deleting the bar here takes it off the window and ends it while the map and the store
        // still stand; the GUI has already forgotten it.
        delete Bar;
        KarbolinexHooks::TearDown();
    }
    std::shared_ptr<TFileHookLayer> FileLayer = std::make_shared<TFileHookLayer>();
    std::shared_ptr<TBarGui> BarGui = std::make_shared<TBarGui>();
    QWidget Window;
    TTbNehodaRzv* Bar = nullptr;
};

class SketchWithTheToolBar : public AccidentBar, public testing::WithParamInterface<TBarCase>
{
};

// Compares the accident in the object's identity with the one active in the tool bar, for a
// deletion on level 22.
TEST_P(SketchWithTheToolBar, BelongsOnlyToTheActiveAccident)
{
    // Zero is how a new tool bar starts, so that case sets nothing; the check below confirms the
    // state for every case.
    if (GetParam().Active)
        Bar->SetActive(GetParam().Active);
    ASSERT_EQ(Bar->Active(), GetParam().Active);
    auto sketch = NewMapObject<TObjPoint>();
    sketch->SetIdt(TGrfIdt::Make(1, 22, GetParam().Specif, 1));
    QString text;
    const bool accepted = App->AcceptObject(dbaDelete, *sketch, text);
    if (GetParam().Refused) {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(text, u("Objekt zákresu není přiřazen aktivní nehodě!"));
    } else
        EXPECT_NE(text, u("Objekt zákresu není přiřazen aktivní nehodě!"));
}

// The rule is plain equality: 5 with 5 passes, 5 with 6 and 0 with 5 do not, and 0 with 0 passes
// although no accident is active.
INSTANTIATE_TEST_SUITE_P(Accidents, SketchWithTheToolBar,
                         testing::Values(TBarCase{"own", 5, 5, false}, TBarCase{"other", 5, 6, true},
                                         TBarCase{"noneActive", 0, 5, true}, TBarCase{"noneOfNone", 0, 0, false}),
                         [](const testing::TestParamInfo<TBarCase>& Info) { return std::string(Info.param.Name); });

// ---- new sketch objects

TEST_F(KarbolinexHooks, SketchCreationWithoutTheToolBarIsRefused)
{
    Start("rzv");
    // The refusal is an empty object together with a message to the user, so a caller has to test
    // the result.
    EXPECT_FALSE(App->ObjectForCreation(dbaCreate, 1, 23));
    EXPECT_TRUE(Shown.contains(u("Nenalezen toolbar TTbNehodaRzv"))) << Shown.join(u("|")).toStdString();
    const IGrfObjectPtr other = App->ObjectForCreation(dbaCreate, 1, 12);
    ASSERT_TRUE(other) << "another level needs no tool bar";
    EXPECT_EQ(other->GetIdt().Level, 12);
}

// The tool bar is found here but has no active accident, which gives a different message from the
// one for an absent tool bar.
TEST_F(AccidentBar, SketchCreationWithoutAnActiveAccidentIsRefused)
{
    EXPECT_FALSE(App->ObjectForCreation(dbaCreate, 1, 23));
    EXPECT_TRUE(Shown.contains(u("Nezadána aktivní nehoda!"))) << Shown.join(u("|")).toStdString();
}

TEST_F(AccidentBar, SketchObjectBelongsToTheActiveAccident)
{
    Bar->SetActive(5);
    const IGrfObjectPtr obj = App->ObjectForCreation(dbaCreate, 2, 23);
    ASSERT_TRUE(obj);
    // The active accident goes into the identity, the same item AcceptObject compares later, so
    // the object can be edited while its accident stays active.
    EXPECT_EQ(obj->GetIdt().Specif, 5);
    EXPECT_EQ(obj->GetIdt().Level, 23);
    EXPECT_EQ(obj->GetKind(), 2);
}

TEST_F(AccidentBar, CollisionPointStartsAtTheCollisionPlace)
{
    auto place = NewMapObject<TObjPoint>();
    // The number 5 is what links the place to the accident set active below; the application looks
    // it up in the active file.
    place->SetIdt(TGrfIdt::Make(1, 11, 0, 5));
    place->SetOrigin(TMapCoordF(1043100, 742200));
    {
        // The place is written through an opening of its own and closed before the application
        // opens the file to look for it.
        const IGrfFilePtr f = FileLayer->ActiveFile(false);
        ASSERT_TRUE(f && f->ObjectInsert(place, false));
        f->Close();
    }
    Bar->SetActive(5);
    const auto point = std::dynamic_pointer_cast<IObjPoint>(App->ObjectForCreation(dbaCreate, 1, 20));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetOrigin().Y, 1043100);
    EXPECT_EQ(point->GetOrigin().X, 742200);
    // Accident 6 has no place in the file. The point is still made, without the other accident's
    // origin.
    Bar->SetActive(6);
    const auto elsewhere = std::dynamic_pointer_cast<IObjPoint>(App->ObjectForCreation(dbaCreate, 1, 20));
    ASSERT_TRUE(elsewhere) << "an accident without a collision place";
    EXPECT_NE(elsewhere->GetOrigin().Y, 1043100);
}

TEST_F(AccidentBar, SignLevelsPickTheirSignThroughTheHook)
{
    Bar->SetActive(5);
    QList<std::pair<uint16_t, int32_t>> asked;
    // Plays the choice of a sign: it notes the level and the active accident, then either cancels
    // or makes the object through the function it is given.
    KarbolinexSketchSign = [&](const IGrfObjectPtr&, uint16_t Level, int32_t Active,
                               const std::function<IGrfObjectPtr(uint8_t)>& Made) {
        asked << std::pair{Level, Active};
        // An empty answer stands for a cancelled choice and has to come out of ObjectForCreation
        // as an empty object.
        return Level == 22 ? nullptr : Made(2);
    };
    const IGrfObjectPtr sign = App->ObjectForCreation(dbaCreate, 1, 21);
    ASSERT_TRUE(sign);
    // Kind 1 was asked for, but the chosen sign decides, and it was made as kind 2.
    EXPECT_EQ(sign->GetKind(), 2) << "the sign's kind";
    EXPECT_FALSE(App->ObjectForCreation(dbaCreate, 1, 22)) << "a cancelled pick";
    ASSERT_TRUE(App->ObjectForCreation(dbaCreate, 1, 27));
    ASSERT_TRUE(App->ObjectForCreation(dbaCreate, 1, 23));
    // Level 23 was created as well and is not in the list, so it is made without asking the hook.
    // The other three came with the active accident 5.
    EXPECT_EQ(asked, (QList<std::pair<uint16_t, int32_t>>{{21, 5}, {22, 5}, {27, 5}}));
}

} // namespace

} // namespace karbolinexhookstest
