// Connections of the objects in hand to the street network, the address
// points, the road network and the public lighting by the graphic-file
// layer: the locks taken for the connection mode, what the mode is given by
// the levels of the objects, the one chosen connection stored for every
// locked object through the application's record, the refusals by level,
// one transaction for the record and the rewrite, and the release of every
// lock on every path, on a real store with the real lock manager (see
// LayerGrfConnectWorld.h).
#include "LayerGrfConnectWorld.h"

#include "platform/engine/SqlLiterals.h"

#include <ostream>

namespace layergrfconnecttest {

using namespace grfconnect;

namespace {

using TData = QList<std::pair<QString, QString>>;

// Brings the expected pairs into the form in which TConnectApp::DbAdmin notes the data it was
// given: "key=value" items, sorted and joined by one space. The pairs of the Street connection
// become "Crossing1=7 Crossing2=8 Gid=900 StreetNumber=41", whatever order they are listed in.
QString DataText(const TData& Data)
{
    QStringList items;
    for (const auto& [key, value] : Data)
        if (!value.isEmpty())
            items << key + QLatin1Char('=') + value;
    items.sort();
    return items.join(QLatin1Char(' '));
}

// One of the four connections as a test drives it.
struct TConnection
{
    // Also the suffix of the generated test name, so it must be unique in the list and hold just
    // letters and digits, as GoogleTest requires.
    const char* Name;
    // A pointer to the layer's method, so that one test body can drive the four connections.
    void (TLayerGRF::*Start)();
    TOperatingModeType Mode;
    TDBAction Action;
    // Compared with LockReason(), which gives the description of a temporary lock and an empty
    // text for any other state.
    QString LockDescription;
    QString ArchiveCaption;
    // A connection the mode hands back.
    TData Chosen;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in a failure;
// without it the parameter would appear as a dump of its bytes.
void PrintTo(const TConnection& C, std::ostream* Os)
{
    *Os << C.Name;
}

const QList<TConnection>& Connections()
{
    // Built on the first call, so the list does not depend on the order in which static objects
    // are initialised.
    static const QList<TConnection> list{
        {"Street", &TLayerGRF::StnConnect, omStnConnect, dbaStnConnect, cz("připojování k úseku ul. sítě"),
         cz("připojit k úseku uliční sítě objekt"),
         {{cz("StreetNumber"), cz("41")}, {cz("Crossing1"), cz("7")}, {cz("Crossing2"), cz("8")}, {cz("Gid"), cz("900")}}},
        {"Address", &TLayerGRF::AdrConnect, omAdrConnect, dbaAdrConnect, cz("změna adresy"), cz("změna adresy"),
         {{cz("AddressId"), cz("3301")}}},
        {"Road", &TLayerGRF::RdnConnect, omRdnConnect, dbaRdnConnect, cz("změna připojení k sil. úseku"),
         cz("změna připojení k sil. úseku"),
         {{cz("RoadNumber"), cz("603")}, {cz("RoadClass"), cz("3")}, {cz("Junction1"), cz("12")},
          {cz("Junction2"), cz("13")}}},
        {"Lighting", &TLayerGRF::LgtConnect, omLgtConnect, dbaLgtConnect, cz("změna světelného zařízení"),
         cz("změna připojení k světelnému zařízení"), {{cz("InventoryNumber"), cz("VO-1207")}}},
    };
    return list;
}

// An empty fixture under its own name: TEST_F takes the class as the suite name, and a fixture
// with a parameter cannot be used for plain tests.
class Connecting : public ConnectWorld
{
};

class EachConnection : public ConnectWorld, public testing::WithParamInterface<TConnection>
{
public:
    // The operator ->* needs a raw pointer here, hence get().
    void Start() { (Layer.get()->*GetParam().Start)(); }
};

TEST_P(EachConnection, LocksEveryObjectInHandWithItsDescriptionAndStartsTheModeOnTheLastOne)
{
    Select({1, 2, 3});
    Start();
    const std::shared_ptr<TConnectMode> mode = Running();
    ASSERT_TRUE(mode) << Texts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), GetParam().Mode);
    EXPECT_EQ(mode->GetAction(), GetParam().Action);
    ASSERT_TRUE(mode->Obj);
    // The mode gets a single object although three are locked: the last one selected. Object 3
    // lies on level 2 while 1 and 2 lie on level 1, so the locking is also shown to span levels.
    EXPECT_EQ(mode->Obj->GetIdt(), Idt(3));
    for (int32_t n : {1, 2, 3})
        EXPECT_EQ(LockReason(n), GetParam().LockDescription) << n;
    // Object 4 stands in the same file but was not selected, so it must stay unlocked.
    EXPECT_EQ(LockReason(4), QString());
    EXPECT_EQ(LockTable->Count(), 3);
    ASSERT_TRUE(Layer->ModeObjects());
    EXPECT_EQ(Layer->ModeObjects()->Count(), 3);
    // The application was asked for the starting value on that object.
    EXPECT_EQ(App->Calls.filter(QStringLiteral("before ")).size(), 1);
    // The filter matches the "before stn", "before adr", "before rdn" and "before lgt" entries
    // alike; each ends with the number of the object asked about, so this holds for whichever
    // connection runs.
    EXPECT_TRUE(App->Calls.filter(QStringLiteral("before ")).first().endsWith(QStringLiteral(" 3")));
}

TEST_P(EachConnection, TheOneChosenConnectionGoesToEveryLockedObjectThroughItsRecord)
{
    Select({1, 2, 3, 4});
    Start();
    ASSERT_TRUE(Running());
    FinishWith(true, GetParam().Chosen);
    // The connection keys of the street network as the layer reads them:
    // the mode's "Gid" is the application's "GID".
    QString expected = DataText(GetParam().Chosen);
    // Replacing after the sort keeps the order valid: "GID" sorts between "Crossing2" and
    // "StreetNumber" just as "Gid" does. The other three connections have no such key and pass
    // through unchanged.
    expected.replace(cz("Gid="), cz("GID="));
    for (int32_t n = 1; n <= Count; ++n) {
        EXPECT_EQ(GivenOf(n), expected) << n;
        // The expected X contains the action, so a record written under another action would not
        // match. The records start at X 501 to 504, set by FirstRecord().
        EXPECT_EQ(StoredRecord(n).X, 2000 + 10 * int(GetParam().Action)) << n;
        // The connection is the record's: the stored object keeps none of it.
        const IGrfObjectPtr stored = StoredObject(n);
        ASSERT_TRUE(stored) << n;
        EXPECT_EQ(stored->GetAppDataCount(), 0) << n;
    }
    // A finished connection must leave nothing behind for the next one: no lock, no set of mode
    // objects, and neither of the two transaction members.
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
    EXPECT_FALSE(Layer->TranObj);
    EXPECT_FALSE(Layer->TranGrf);
    // Four objects share one archive step. This has to be an ASSERT because the next line takes
    // the first element, which an empty list does not have.
    ASSERT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).first().Caption, GetParam().ArchiveCaption);
    EXPECT_EQ(Standin->Depth(), 0);
    // The application's bracket is opened and closed once around the whole batch, not once per
    // object.
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(GetParam().Action))), 1);
    EXPECT_EQ(App->Calls.count(QStringLiteral("end %1").arg(int(GetParam().Action))), 1);
    EXPECT_TRUE(Progress->Lines.isEmpty()) << ProgressText().toStdString();
}

TEST_P(EachConnection, CancellingTheModeReleasesEveryLockAndWritesNothing)
{
    Select({1, 2, 3});
    Start();
    ASSERT_TRUE(Running());
    // The object handed back carries the chosen data even though the mode is cancelled, so the
    // layer has to go by the Ok flag and not by whether data arrived.
    FinishWith(false, GetParam().Chosen);
    EXPECT_EQ(LockTable->Count(), 0);
    // Given is filled in DbAdmin, so an empty list means the application was never asked to write
    // a record.
    EXPECT_TRUE(Connect->Given.isEmpty());
    for (int32_t n = 1; n <= Count; ++n)
        EXPECT_EQ(StoredRecord(n), FirstRecord(n)) << n;
    EXPECT_TRUE(Standin->StepsOf(TStandInArchiveStep::skBegin).isEmpty());
    EXPECT_FALSE(Layer->ModeObjects());
}

TEST_P(EachConnection, AFailedRewriteKeepsTheObjectAndItsRecordAndReportsTheError)
{
    Select({1, 2, 3});
    Start();
    ASSERT_TRUE(Running());
    // The triggers refuse UPDATE, DELETE and INSERT for object 2, so its rewrite fails whichever
    // statement the store uses. They are set after the start, so the locking runs on an
    // undisturbed store.
    RefuseRowChanges(2);
    FinishWith(true, GetParam().Chosen);
    EXPECT_TRUE(Progress->Lines.contains(cz("<icon=157> objekt 2 nelze zapsat"))) << ProgressText().toStdString();
    // The application wrote the record of object 2, and it went back with
    // the failed rewrite; the others keep theirs.
    EXPECT_TRUE(Given(2));
    EXPECT_EQ(StoredRecord(2), FirstRecord(2));
    // The failure stays with its own object: 1, handled beside it, and 3 are still written, and
    // neither is rolled back with 2.
    EXPECT_EQ(StoredRecord(1).X, 2000 + 10 * int(GetParam().Action));
    EXPECT_EQ(StoredRecord(3).X, 2000 + 10 * int(GetParam().Action));
    ASSERT_TRUE(StoredObject(2));
    EXPECT_EQ(StoredObject(2)->GetAppDataCount(), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_P(EachConnection, TheApplicationsRefusalOfTheStartLeavesNoLock)
{
    // The Before...Connect methods of TConnectApp return this value, so the start is turned down
    // at the point where the application is asked for the starting value.
    Connect->Consent = false;
    Select({1, 2, 3});
    Start();
    EXPECT_FALSE(Running());
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
    EXPECT_FALSE(Layer->TranObj);
}

TEST_P(EachConnection, AModeThatCannotStartLeavesNoLock)
{
    // The registered factory then returns null. The application has no objection here, so this is
    // a different way out of the start than a refused consent, and it has to release the locks as
    // well.
    NoMode = true;
    Select({1, 2});
    Start();
    EXPECT_FALSE(Running());
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
}

TEST_P(EachConnection, ARunningModeThatWillNotStopLeavesNoLock)
{
    Omd->ModeActivate(omZoom, dbaNone);
    RefuseFinish = true;
    Select({1, 2});
    Start();
    // The zoom mode is still the active one, which shows that the connection mode did not replace
    // it.
    EXPECT_EQ(Omd->ActiveMode(), omZoom);
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
}

TEST_P(EachConnection, TheApplicationsRefusalOfTheActionLocksNothing)
{
    App->Prepare = false;
    Select({1, 2});
    Start();
    EXPECT_FALSE(Running());
    // One warning for the action as a whole, although two objects are selected.
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_EQ(Warnings().first(), cz("Akce není povolena"));
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_P(EachConnection, ASingleObjectLockedByAnotherUserStopsWithItsName)
{
    LockedByOther(2);
    Select({2});
    Start();
    EXPECT_FALSE(Running());
    ASSERT_EQ(Warnings().size(), 1) << Texts().join(cz(" / ")).toStdString();
    // The space after the number is part of the check, so a name such as "objekt 21" would not
    // match.
    EXPECT_TRUE(Warnings().first().startsWith(cz("objekt 2 "))) << Warnings().first().toStdString();
    // The remaining lock is the one LockedByOther() took as user 7; the layer must neither remove
    // it nor add its own.
    EXPECT_EQ(LockTable->Count(), 1);
}

TEST_P(EachConnection, AmongSeveralALockedObjectIsLeftOutAndTheOthersAreConnected)
{
    LockedByOther(2);
    Select({1, 2, 3});
    Start();
    ASSERT_TRUE(Running());
    // With several objects the locked one is reported in the progress lines and the walk goes on,
    // while a single locked object ends the start with a warning message.
    EXPECT_TRUE(ProgressText().contains(cz("objekt 2 "))) << ProgressText().toStdString();
    EXPECT_EQ(Layer->ModeObjects()->Count(), 2);
    FinishWith(true, GetParam().Chosen);
    EXPECT_FALSE(Given(2));
    EXPECT_TRUE(Given(1));
    EXPECT_TRUE(Given(3));
    EXPECT_EQ(StoredRecord(2), FirstRecord(2));
    // Only the other user's lock stays.
    EXPECT_EQ(LockTable->Count(), 1);
}

TEST_P(EachConnection, TheApplicationsRefusalOfAnObjectIsAWarningAndKeepsItsRecord)
{
    Select({1, 2});
    Start();
    ASSERT_TRUE(Running());
    // Set once the mode is running, so the start passes under the defaults and the refusal is met
    // during completion.
    App->Admit = false;
    App->AdminText = cz("Záznam je uzavřen");
    FinishWith(true, GetParam().Chosen);
    // Two lines for two objects: the refusal of the first does not end the walk before the second.
    EXPECT_EQ(Progress->Lines.count(cz("<icon=491> Záznam je uzavřen")), 2) << ProgressText().toStdString();
    EXPECT_EQ(StoredRecord(1), FirstRecord(1));
    EXPECT_EQ(StoredRecord(2), FirstRecord(2));
    EXPECT_EQ(LockTable->Count(), 0);
}

// The lambda turns the parameter's name into the test's suffix, which gives names such as
// "Networks/EachConnection.AModeThatCannotStartLeavesNoLock/Road".
INSTANTIATE_TEST_SUITE_P(Networks, EachConnection, testing::ValuesIn(Connections()),
                         [](const testing::TestParamInfo<TConnection>& I) { return std::string(I.param.Name); });

TEST_F(Connecting, TheModesGetTheApplicationsStartingValuesInTheirOrder)
{
    Connect->Lap = TStreetLap{5, 6};
    Connect->Address = 77;
    Connect->RoadLap = TRoadLap{21, 22};
    Connect->Inventory = cz("VO-9");
    // Both selected objects, 1 and 2, lie on level 1, so this line decides the offers. It leaves
    // the address at adNone, which is why the address mode expects AllowEmpty=0 although level 2
    // is set to adUser.
    SetLevel(1, rlUser);
    SetLevel(2, rlUser, adUser);
    const QList<std::pair<void (TLayerGRF::*)(), QStringList>> cases{
        {&TLayerGRF::StnConnect,
         {cz("GrfObject=2"), cz("StreetLap=5-6"), cz("CallBack"), cz("AllowCrossings=0"), cz("AllowModeObjects=1"),
          cz("AllowEmpty=1")}},
        {&TLayerGRF::AdrConnect, {cz("GrfObject=2"), cz("AddressId=77"), cz("CallBack"), cz("AllowEmpty=0")}},
        {&TLayerGRF::RdnConnect, {cz("GrfObject=2"), cz("RoadLap=21-22"), cz("CallBack"), cz("AllowEmpty=1")}},
        {&TLayerGRF::LgtConnect, {cz("GrfObject=2"), cz("InventoryNumber=VO-9"), cz("CallBack"), cz("AllowEmpty=1")}},
    };
    for (const auto& [start, expected] : cases) {
        Select({1, 2});
        (Layer.get()->*start)();
        const std::shared_ptr<TConnectMode> mode = Running();
        ASSERT_TRUE(mode);
        // The whole list is compared, so a property set twice, left out or set in another order
        // fails, not just a wrong value.
        EXPECT_EQ(mode->Set, expected) << mode->GetModeType();
        // Each round is ended by a cancel, so the next connection starts with no mode running and
        // no lock held.
        FinishWith(false, {});
        EXPECT_EQ(LockTable->Count(), 0);
    }
}

// What the street connection mode is offered for the levels of the objects.
struct TOffer
{
    const char* Name;
    TGrfAppStreetLap Level1, Level2;
    // The offers expected of the mode for this pair of levels; arg() renders them as 1 or 0.
    bool Crossings, Empty;
};

void PrintTo(const TOffer& O, std::ostream* Os)
{
    *Os << O.Name;
}

class StreetOffer : public ConnectWorld, public testing::WithParamInterface<TOffer>
{
};

TEST_P(StreetOffer, CrossingsAndNoConnectionAreOfferedWhenOneLevelAllowsThem)
{
    SetLevel(1, GetParam().Level1);
    SetLevel(2, GetParam().Level2);
    // One object from each level, so the offer has to be formed from both level records.
    Select({1, 3});
    Layer->StnConnect();
    const std::shared_ptr<TConnectMode> mode = Running();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->Set.contains(QStringLiteral("AllowCrossings=%1").arg(GetParam().Crossings)))
        << mode->Set.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(mode->Set.contains(QStringLiteral("AllowEmpty=%1").arg(GetParam().Empty)))
        << mode->Set.join(QLatin1Char(' ')).toStdString();
}

// An offer holds as soon as one of the two levels grants it. With rlUser and rlForceUserCross the
// crossings come from the second level and the empty connection from the first; with
// rlNearForceUserCross and rlNone the crossings are granted, but neither level allows an empty
// connection.
INSTANTIATE_TEST_SUITE_P(
    Levels, StreetOffer,
    testing::Values(TOffer{"AutoOnly", rlAuto, rlAuto, false, true},
                    TOffer{"UserAndForceUserCross", rlUser, rlForceUserCross, true, true},
                    TOffer{"ForceUserOnly", rlForceUser, rlNearForceUser, false, false},
                    TOffer{"NearForceUserCrossAndNone", rlNearForceUserCross, rlNone, true, false},
                    TOffer{"NearAutoCrossAndForceUser", rlNearAutoCross, rlForceUser, true, true}),
    [](const testing::TestParamInfo<TOffer>& I) { return std::string(I.param.Name); });

TEST_F(Connecting, AnAddressIsOfferedEmptyOnlyWhenALevelLetsItBeRemoved)
{
    // The first two rows have no level that permits removal. In the last two a single one, adAuto
    // on level 1 or adUser on level 2, is enough to offer it.
    const QList<std::tuple<TGrfAppAddress, TGrfAppAddress, bool>> cases{
        {adForceUser, adForceUser, false}, {adNone, adForceUser, false}, {adAuto, adForceUser, true},
        {adForceUser, adUser, true}};
    for (const auto& [level1, level2, empty] : cases) {
        // The street level is set to rlNone throughout, so the address levels alone vary between
        // the rounds.
        SetLevel(1, rlNone, level1);
        SetLevel(2, rlNone, level2);
        Select({2, 4});
        Layer->AdrConnect();
        const std::shared_ptr<TConnectMode> mode = Running();
        ASSERT_TRUE(mode);
        EXPECT_TRUE(mode->Set.contains(QStringLiteral("AllowEmpty=%1").arg(empty)))
            << int(level1) << " " << int(level2);
        FinishWith(false, {});
    }
}

// A connection handed back and what becomes of it on the two levels.
struct TStored
{
    const char* Name;
    void (TLayerGRF::*Start)();
    // The first of each pair goes to level 1 with objects 1 and 2, the second to level 2 with
    // objects 3 and 4.
    TGrfAppStreetLap Lap1, Lap2;
    TGrfAppAddress Address1, Address2;
    TData Chosen;
    // The text after the name of each refused object of the level; empty
    // when the level's objects are connected.
    QString Refusal1, Refusal2;
};

void PrintTo(const TStored& S, std::ostream* Os)
{
    *Os << S.Name;
}

class StoredByLevel : public ConnectWorld, public testing::WithParamInterface<TStored>
{
};

// The mode hands back one connection for all four objects, and the level of each object then
// decides separately. One completion can therefore connect objects 1 and 2 and refuse 3 and 4.
TEST_P(StoredByLevel, TheLevelDecidesWhichObjectsTakeTheConnection)
{
    const TStored& c = GetParam();
    SetLevel(1, c.Lap1, c.Address1);
    SetLevel(2, c.Lap2, c.Address2);
    Select({1, 2, 3, 4});
    (Layer.get()->*c.Start)();
    ASSERT_TRUE(Running());
    FinishWith(true, c.Chosen);
    for (int32_t n = 1; n <= Count; ++n) {
        const QString refusal = LevelOf(n) == 1 ? c.Refusal1 : c.Refusal2;
        // The refusal text begins with its own space, so object 3 with NoRemoval gives "<icon=491>
        // objekt 3 nelze vymazat připojení!".
        const QString warning = QStringLiteral("<icon=491> objekt %1").arg(n) + refusal;
        if (refusal.isEmpty()) {
            EXPECT_TRUE(Given(n)) << n;
            EXPECT_NE(StoredRecord(n), FirstRecord(n)) << n;
        } else {
            EXPECT_TRUE(Progress->Lines.contains(warning)) << n << ": " << ProgressText().toStdString();
            // A refusal by level comes before the application's DbAdmin, so the object is never
            // handed over and its record cannot change.
            EXPECT_FALSE(Given(n)) << n;
            EXPECT_EQ(StoredRecord(n), FirstRecord(n)) << n;
        }
    }
    EXPECT_EQ(LockTable->Count(), 0);
}

const QString NoCrossing = cz(" nelze připojit ke křižovatce!");
const QString NoRemoval = cz(" nelze vymazat připojení!");
// The three street cases differ in their crossings: two numbers make a section, one number beside
// a zero a single crossing, and two zeros no connection. Empty texts count as zeros, as the case
// NoStreetWithEmptyTextsOnNearForceUser shows.
const TData Section{{cz("StreetNumber"), cz("41")}, {cz("Crossing1"), cz("7")}, {cz("Crossing2"), cz("8")}};
const TData Crossing{{cz("StreetNumber"), cz("41")}, {cz("Crossing1"), cz("0")}, {cz("Crossing2"), cz("8")}};
const TData NoStreet{{cz("StreetNumber"), cz("0")}, {cz("Crossing1"), cz("0")}, {cz("Crossing2"), cz("0")}};

// Street cases are decided by the street levels. NoStreet with rlUser and rlForceUserCross
// connects objects 1 and 2 and refuses 3 and 4 with NoRemoval. Lighting cases go by the address
// levels instead: with both street levels at rlNone, adForceUser refuses an empty device and
// adAuto takes it.
INSTANTIATE_TEST_SUITE_P(
    Connections, StoredByLevel,
    testing::Values(
        TStored{"SectionOnAutoLevels", &TLayerGRF::StnConnect, rlAuto, rlAuto, adNone, adNone, Section, {}, {}},
        TStored{"NoStreetOnAutoLevels", &TLayerGRF::StnConnect, rlAuto, rlAuto, adNone, adNone, NoStreet, {}, {}},
        TStored{"CrossingOnAutoLevels", &TLayerGRF::StnConnect, rlAuto, rlAuto, adNone, adNone, Crossing, NoCrossing,
                NoCrossing},
        TStored{"CrossingOnUserAndForceUserCross", &TLayerGRF::StnConnect, rlUser, rlForceUserCross, adNone, adNone,
                Crossing, NoCrossing, {}},
        TStored{"NoStreetOnUserAndForceUserCross", &TLayerGRF::StnConnect, rlUser, rlForceUserCross, adNone, adNone,
                NoStreet, {}, NoRemoval},
        TStored{"NoStreetWithEmptyTextsOnNearForceUser", &TLayerGRF::StnConnect, rlNearForceUser, rlNearUser, adNone,
                adNone, {{cz("Crossing1"), QString()}, {cz("Crossing2"), QString()}}, NoRemoval, {}},
        TStored{"CrossingOnNearUserAndNearAutoCross", &TLayerGRF::StnConnect, rlNearUser, rlNearAutoCross, adNone,
                adNone, Crossing, NoCrossing, {}},
        TStored{"NoAddressOnForceUserAndUser", &TLayerGRF::AdrConnect, rlNone, rlNone, adForceUser, adUser,
                {{cz("AddressId"), cz("0")}}, cz(" nelze vymazat adresu!"), {}},
        TStored{"AddressOnForceUser", &TLayerGRF::AdrConnect, rlNone, rlNone, adForceUser, adForceUser,
                {{cz("AddressId"), cz("12")}}, {}, {}},
        TStored{"NoJunctionOnEveryLevel", &TLayerGRF::RdnConnect, rlNone, rlUser, adNone, adUser,
                {{cz("RoadNumber"), cz("603")}, {cz("Junction1"), QString()}},
                cz(" nelze vymazat připojení k silničnímu úseku!"), cz(" nelze vymazat připojení k silničnímu úseku!")},
        TStored{"NoDeviceOnForceUserAddressLevel", &TLayerGRF::LgtConnect, rlNone, rlNone, adForceUser, adAuto,
                {{cz("InventoryNumber"), QString()}}, NoRemoval, {}},
        TStored{"DeviceOnForceUserAddressLevel", &TLayerGRF::LgtConnect, rlNone, rlNone, adForceUser, adAuto,
                {{cz("InventoryNumber"), cz("VO-3")}}, {}, {}}),
    [](const testing::TestParamInfo<TStored>& I) { return std::string(I.param.Name); });

TEST_F(Connecting, TheRoadCompletionWithoutItsWorkFileClosesItsBracketAndArchiveStep)
{
    Select({1, 2});
    Layer->RdnConnect();
    ASSERT_TRUE(Running());
    // Changed between start and completion, so the mode starts normally and the work file cannot
    // be found just when the connection is to be stored.
    LayerAsc->Database = cz("NENI");
    FinishWith(true, {{cz("Junction1"), cz("12")}, {cz("Junction2"), cz("13")}});
    LayerAsc->Database = Db;
    EXPECT_FALSE(Errors().isEmpty()) << Texts().join(cz(" / ")).toStdString();
    ASSERT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).first().Caption, cz("změna připojení k sil. úseku"));
    // The road completion has already opened its archive step and the application's bracket when
    // it meets the absent file, so the error path has to close both.
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(dbaRdnConnect))), 1);
    EXPECT_EQ(App->Calls.count(QStringLiteral("end %1").arg(int(dbaRdnConnect))), 1);
    EXPECT_TRUE(Connect->Given.isEmpty());
    EXPECT_EQ(StoredRecord(1), FirstRecord(1));
    EXPECT_FALSE(Layer->ModeObjects());
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(Connecting, TheStreetCompletionWithoutItsWorkFileOpensNoBracket)
{
    Select({1, 2});
    Layer->StnConnect();
    ASSERT_TRUE(Running());
    LayerAsc->Database = cz("NENI");
    FinishWith(true, Section);
    LayerAsc->Database = Db;
    // Unlike the road completion, the street one meets the absent file before it opens anything,
    // so neither an archive step nor a begin call may appear.
    EXPECT_TRUE(Standin->StepsOf(TStandInArchiveStep::skBegin).isEmpty());
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(dbaStnConnect))), 0);
    EXPECT_TRUE(Connect->Given.isEmpty());
    EXPECT_FALSE(Layer->ModeObjects());
}

TEST_F(Connecting, AWalkBrokenOffWhileLockingReleasesTheLocksTaken)
{
    Select({1, 2, 3, 4});
    // The user breaks the walk off at the third object.
    int accepted = 0;
    // AcceptObject calls this hook before each object, so the counter follows the locking walk.
    // Equality with 3 makes the interrupt fire once, after two objects have been accepted and with
    // the fourth still ahead.
    Connect->OnAccept = [&] {
        if (++accepted == 3)
            ProgressInterrupt();
    };
    Layer->StnConnect();
    // A walk broken off does not start the mode with the objects gathered so far; the whole start
    // is given up.
    EXPECT_FALSE(Running());
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->ModeObjects());
}

} // namespace

} // namespace layergrfconnecttest
