// The road-network layer's records over the real network store: names of
// junctions, lap ends and laps, road lengths by kind, the lap nearest to a
// line and the junction nearest to a point; locating a picked record, the
// browsers and documents reached by class name, the multi-selection of
// roads, and the edits written with their objects in one transaction or not
// at all.
#include "RdnOpsFixture.h"

#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/layers/roads/RdnDialogClasses.h"

namespace rdnrecordstest {

using namespace rdnlayertest;
using rdnlayertest::PrintTo;

using RdnRecords = RdnOps;

// One end of a lap to be named: Road is the road the lap belongs to, Junction the number of the
// junction at that end, and Expected the name that end should get.
struct TTailCase
{
    const char* Name;
    const char* Road;
    int32_t Junction;
    const char* Expected;
};

// Each case runs on a fixture of its own, so a name can't depend on what an earlier case did to
// the network.
class RdnTailName : public RdnOps, public testing::WithParamInterface<TTailCase>
{
};

// TailName answers with the other road of the junction. When it has none to give, it falls back to
// the word "uzel" and the junction number.
TEST_P(RdnTailName, AnEndIsNamedByTheRoadThatCrossesThere)
{
    const TTailCase& c = GetParam();
    EXPECT_EQ(Rdn->TailName(u(c.Road), c.Junction), u(c.Expected));
}

// Junction 2 carries D11 as its main road and 125 as its second, so asking from D11 gives 125 and
// asking from 125 gives D11. Junction 3 has only D11, so nothing crosses there and the default
// stays. The default groups thousands: 1234 becomes "uzel 1 234".
INSTANTIATE_TEST_SUITE_P(
    Ends, RdnTailName,
    testing::Values(TTailCase{"JunctionZero", "D11", 0, "uzel 0"},
                    TTailCase{"UnknownJunction", "D11", 1234, "uzel 1 234"},
                    TTailCase{"NoRoadsStored", "D11", 1, "uzel 1"},
                    TTailCase{"MainRoadGivesTheSecond", "D11", 2, "125"},
                    TTailCase{"OtherRoadGivesTheMain", "125", 2, "D11"},
                    TTailCase{"EmptySecondKeepsTheDefault", "D11", 3, "uzel 3"}),
    CaseName<TTailCase>);

TEST_F(RdnRecords, JunctionAndLapNames)
{
    // The flag adds the roads in brackets. Without it the name is the bare number, and a second
    // road brings the " x " between the names.
    EXPECT_EQ(Rdn->JunctionName(2, false), u("2"));
    EXPECT_EQ(Rdn->JunctionName(2, true), u("2 (D11 x 125)"));
    EXPECT_EQ(Rdn->JunctionName(3, true), u("3 (D11)"));
    // A number that isn't stored still gets a name, grouped by thousands like the tail names, but
    // its brackets stay empty.
    EXPECT_EQ(Rdn->JunctionName(12345, true), u("12 345 ()"));
    EXPECT_EQ(Rdn->RoadlapName({1, 2}, false), u("D11"));
    // The ends in brackets follow the rule of TailName, seen from the lap's own road. Lap {2, 4}
    // belongs to 125 and meets D11 at both ends. Lap {2, 3} belongs to D11, so junction 2 shows
    // 125, and junction 3, where no other road crosses, shows "uzel 3".
    EXPECT_EQ(Rdn->RoadlapName({2, 4}, true), u("125 (D11 - D11)"));
    EXPECT_EQ(Rdn->RoadlapName({2, 3}, true), u("D11 (125 - uzel 3)"));
    // An unknown lap yields an empty name, unlike an unknown junction, which keeps its number.
    EXPECT_EQ(Rdn->RoadlapName({7, 8}, true), QString());
}

TEST_F(RdnRecords, RecordsByKeyAndTheirAbsence)
{
    TRoadRec road;
    EXPECT_TRUE(Rdn->RoadRec(u("125"), road));
    EXPECT_EQ(road.RoadClass, rcMotorWay2);
    // The same variable is read again on purpose: it still holds the class of 125, so rcUnknown
    // afterwards shows that a failed read clears the record instead of leaving the last one in it.
    EXPECT_FALSE(Rdn->RoadRec(u("nope"), road));
    EXPECT_EQ(road.RoadClass, rcUnknown);
    EXPECT_TRUE(Rdn->RoadLapExists({2, 3}));
    // A lap's key is ordered. Lap {2, 3} is stored, and the same two junctions the other way round
    // are not found.
    EXPECT_FALSE(Rdn->RoadLapExists({3, 2}));
    EXPECT_TRUE(Rdn->JunctionExists(4));
    EXPECT_FALSE(Rdn->JunctionExists(5));
    TRoadLapsInfo laps;
    // The shoulder of junction 2 is every lap that ends there: {1, 2}, {2, 3} and {2, 4}.
    Rdn->JunctionShoulder(2, laps);
    EXPECT_EQ(laps.size(), 3);
    // The list still holds the three laps of the junction, so a size of 2 also shows that the call
    // replaces its content and does not append.
    Rdn->RoadLaps(u("D11"), laps);
    ASSERT_EQ(laps.size(), 2);
    const auto names = Rdn->FindRoadNames(u("1"), mmStartsWith);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->DocumentElement()->Name(), u("road-list"));
    // The prefix "1" finds 125. D11 contains a 1 too, but not at its start, so it stays out.
    EXPECT_EQ(names->DocumentElement()->ChildCount(), 1);
}

TEST_F(RdnRecords, RoadLengthsByKind)
{
    TIdaError error;
    // The lap is changed straight in its table, past the layer, to give it three lengths that can
    // be told apart: 19000 stored and 20500 on the map, beside the second lap's 20000 for both.
    const IRoadLapFilePtr laps = TRoadLapFile::Open(Db, RoadLapTableName, error);
    ASSERT_TRUE(laps);
    TRoadLapRec rec;
    ASSERT_TRUE(laps->ReadRoadLap(TRoadLap{1, 2}, rec));
    // Only this lap gets the flag here. Stationing adds up flagged laps alone, while the total and
    // the map length take both.
    rec.StatInclude = true;
    rec.Length = 19000;
    rec.MapLength = 20500;
    ASSERT_TRUE(laps->WriteRoadLap(rec, false));
    laps->Close();
    // Only the first lap counts into the stationing.
    EXPECT_DOUBLE_EQ(Rdn->RoadLength(u("D11"), rlStationing), 19000);
    // The total is 19000 + 20000 = 39000, and the map length below is 20500 + 20000 = 40500.
    EXPECT_DOUBLE_EQ(Rdn->RoadLength(u("D11"), rlTotal), 19000 + 20000);
    EXPECT_DOUBLE_EQ(Rdn->RoadLength(u("D11"), rlMap), 20500 + 20000);
    // A kind outside the enumeration gives zero, as does an unknown road in the next check, so a
    // caller can't tell either from a road of no length.
    EXPECT_DOUBLE_EQ(Rdn->RoadLength(u("D11"), TRoadLengthType(7)), 0);
    EXPECT_DOUBLE_EQ(Rdn->RoadLength(u("nope"), rlTotal), 0);
}

TEST_F(RdnRecords, AlongALineTheLapModeratelyNearAllPointsWins)
{
    // Near the first lap at one end only; the third lap is 1 km from both.
    const TMapCoordF a(rdntest::Origin.Y + 19000, rdntest::Origin.X + 100);
    // Both points share the first coordinate and differ only in the second, so b lies 2900 further
    // from a. That distance is what takes the first lap out of the running.
    const TMapCoordF b(rdntest::Origin.Y + 19000, rdntest::Origin.X + 3000);
    TRoadLapInfo info;
    ASSERT_TRUE(Rdn->NearRoadLap(TDynCoordFArray{a, b}, info, 5000));
    EXPECT_EQ(info.RoadLap, (TRoadLap{2, 4}));
    EXPECT_EQ(info.RoadNumber, u("125"));
    EXPECT_EQ(info.RoadClass, rcMotorWay2);
    // The helper counts laps from zero: index 0 is {1, 2}, 1 is {2, 3} and 2 is {2, 4}. The tests
    // below rely on the same numbering.
    EXPECT_EQ(info.Idt, rdntest::LapIdt(2));
    // With point a alone the first lap wins, which shows that the result above came from weighing
    // the whole line and not just its start.
    ASSERT_TRUE(Rdn->NearRoadLap(a, info, 5000));
    EXPECT_EQ(info.RoadLap, (TRoadLap{1, 2}));
    // The last argument is the greatest distance allowed. The lap found within 5000 is out of
    // reach at 50, and the info filled by the call before is reset to its default.
    EXPECT_FALSE(Rdn->NearRoadLap(a, info, 50));
    EXPECT_EQ(info, TRoadLapInfo());
}

TEST_F(RdnRecords, TheNearestJunctionAndNoneAtDistanceZero)
{
    TRoadLapInfo info;
    // The point is the junction's own position, yet a limit of zero finds nothing.
    EXPECT_FALSE(Rdn->NearJunction(rdntest::At(4), info, 0));
    // The offset (3, 4) is a distance of 5, inside the limit of 10. The offset (30, 40) further
    // down is 50 and falls outside.
    ASSERT_TRUE(Rdn->NearJunction(rdntest::At(4) + TMapCoordF(3, 4), info, 10));
    // A junction is reported through the lap info: its number goes into the second place of the
    // key, the first stays 0, and no road number is given.
    EXPECT_EQ(info.RoadLap, (TRoadLap{0, 4}));
    EXPECT_EQ(info.Idt, rdntest::JunctionIdt(4));
    EXPECT_TRUE(info.RoadNumber.isEmpty());
    EXPECT_FALSE(Rdn->NearJunction(rdntest::At(4) + TMapCoordF(30, 40), info, 10));
}

// ---- locating, browsing, picking -----------------------------------------------------------

struct TFindCase
{
    const char* Name;
    const char* Browser;
    // Pick plays the user's choice by writing the key into the browser's parameters. Run is the
    // layer's call that opens that browser and then looks for the object.
    std::function<void(QVariantMap&)> Pick;
    std::function<void(TLayerRdn&)> Run;
    TGrfIdt Shown;      // kind 0: nothing shown
    const char* Warned; // empty: no warning
};

class RdnFind : public RdnOps, public testing::WithParamInterface<TFindCase>
{
};

// The find calls run in two steps, a pick in a browser reached by class name and then a search for
// the picked record's object. The double stands in for the browser, so the test sees both what the
// browser was asked and what was done with its answer.
TEST_P(RdnFind, ThePickedRecordIsShownOrItsMissingObjectWarned)
{
    const TFindCase& c = GetParam();
    TShownMessages messages;
    TClassDouble browser(u(c.Browser), [&](QVariantMap& P) {
        c.Pick(P);
        // True means confirmed. The search for an object follows only then, so each case has to
        // confirm to get as far as showing or warning.
        return true;
    });
    c.Run(*Rdn);
    // Asserted, because the next line reads the first run and needs it to exist.
    ASSERT_EQ(browser.Runs.size(), 1);
    // The flag tells the browser that it is opened to pick a record and not just to look through
    // them.
    EXPECT_TRUE(browser.Runs[0].value(RdnParamSelect).toBool());
    if (c.Shown.Kind != 0) {
        ASSERT_EQ(Shown->Objects.size(), 1);
        EXPECT_EQ(Shown->Objects[0]->GetIdt(), c.Shown);
    } else {
        EXPECT_TRUE(Shown->Objects.isEmpty());
    }
    // A case without a warning expects an empty list, so a message shown beside a found object
    // fails the test too.
    EXPECT_EQ(messages.Texts, *c.Warned ? QStringList{u(c.Warned)} : QStringList());
}

// Each kind of record comes once with an object and once without. Lap {2, 3} has to lead to the
// object at index 1. Junction 55 gets the same warning as any junction without an object.
INSTANTIATE_TEST_SUITE_P(
    Picks, RdnFind,
    testing::Values(
        TFindCase{"Road", "TRoadBrw", [](QVariantMap& P) { P[RdnParamRoadNumber] = u("D11"); },
                  [](TLayerRdn& R) { R.FindRoad(); }, RoadNumberToIdt(u("D11")), ""},
        TFindCase{"RoadWithoutObjects", "TRoadBrw", [](QVariantMap& P) { P[RdnParamRoadNumber] = LonelyRoad; },
                  [](TLayerRdn& R) { R.FindRoad(); }, TGrfIdt(), "Nenalezen žádný grafický objekt silnice!"},
        TFindCase{"Lap", "TRoadLapBrw",
                  [](QVariantMap& P) {
                      P[RdnParamJunction1] = 2;
                      P[RdnParamJunction2] = 3;
                  },
                  [](TLayerRdn& R) { R.FindRoadLap(); }, rdntest::LapIdt(1), ""},
        TFindCase{"LapWithoutObject", "TRoadLapBrw",
                  [](QVariantMap& P) {
                      P[RdnParamJunction1] = LonelyLap.Junction1;
                      P[RdnParamJunction2] = LonelyLap.Junction2;
                  },
                  [](TLayerRdn& R) { R.FindRoadLap(); }, TGrfIdt(), "Nenalezen žádný grafický objekt úseku!"},
        TFindCase{"Junction", "TJunctionBrw", [](QVariantMap& P) { P[RdnParamJunctionNumber] = 3; },
                  [](TLayerRdn& R) { R.FindJunction(); }, rdntest::JunctionIdt(3), ""},
        TFindCase{"UnknownJunction", "TJunctionBrw", [](QVariantMap& P) { P[RdnParamJunctionNumber] = 55; },
                  [](TLayerRdn& R) { R.FindJunction(); }, TGrfIdt(), "Nenalezen žádný grafický objekt uzlu!"}),
    CaseName<TFindCase>);

// No browser class is registered here. A pick then counts as not confirmed and leaves the caller's
// key alone, and the find stops before its search, so not even the missing-object warning appears.
TEST_F(RdnRecords, PicksWithoutTheirBrowsersAnswerUnconfirmed)
{
    QString road = u("D11");
    EXPECT_FALSE(Rdn->SelectRoad(road));
    EXPECT_EQ(road, u("D11"));
    TRoadLap lap{1, 2};
    EXPECT_FALSE(Rdn->SelectRoadLap(lap));
    EXPECT_EQ(lap, (TRoadLap{1, 2}));
    TShownMessages messages;
    Rdn->BrwRoad();
    Rdn->FindRoad();
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(Shown->Objects.isEmpty());
}

TEST_F(RdnRecords, APickStartsAtTheGivenKeyAndACancelledJunctionPickGivesZero)
{
    TClassDouble roads(RoadBrwClass, [](QVariantMap&) { return false; });
    // The junction browser sets its number to 0 before it reports a cancel, while the road browser
    // leaves its parameters as they came.
    TClassDouble junctions(JunctionBrwClass, [](QVariantMap& P) {
        P[RdnParamJunctionNumber] = 0;
        return false;
    });
    QString road = u("125");
    EXPECT_FALSE(Rdn->SelectRoad(road));
    EXPECT_EQ(road, u("125"));
    // The key handed in is passed on to the browser, so that it can open at that record.
    EXPECT_EQ(roads.Runs[0].value(RdnParamRoadNumber).toString(), u("125"));
    int32_t junction = 4;
    EXPECT_FALSE(Rdn->SelectJunction(junction));
    // The double keeps the parameters as they were on entry: it still shows 4 although the
    // callback then set 0.
    EXPECT_EQ(junctions.Runs[0].value(RdnParamJunctionNumber).toInt(), 4);
    // Here the variable changes in spite of the cancel. A caller that needs its old junction
    // number must keep a copy or check the result first.
    EXPECT_EQ(junction, 0);
    Rdn->BrwJunction();
    ASSERT_EQ(junctions.Runs.size(), 2);
    // Plain browsing runs the same class with the select flag off.
    EXPECT_FALSE(junctions.Runs[1].value(RdnParamSelect).toBool());
}

TEST_F(RdnRecords, TheDocumentsBrowsersGetTheNetworksArguments)
{
    TClassDouble site(BrwDocumentSiteClass);
    TClassDouble link(BrwDocumentLinkClass);
    // The two calls reach different classes: browsing opens the browser of document sites, editing
    // for one object the browser of its links. Both have to name the network's own document table.
    Rdn->DocumentsBrw();
    Rdn->DocumentsEdit(rdntest::LapIdt(1), true);
    ASSERT_EQ(site.Runs.size(), 1);
    EXPECT_EQ(site.Runs[0].value(u("SessionName")).toString(), u("applic"));
    EXPECT_EQ(site.Runs[0].value(u("DatabaseName")).toString(), Db);
    EXPECT_EQ(site.Runs[0].value(u("TableName")).toString(), u("RoadNet_Doc"));
    EXPECT_TRUE(site.Runs[0].value(u("Editable")).toBool());
    ASSERT_EQ(link.Runs.size(), 1);
    EXPECT_EQ(link.Runs[0].value(u("LayerType")).toInt(), int(ltRdn));
    EXPECT_EQ(link.Runs[0].value(u("DocTypes")).toUInt(), 4095u);
    EXPECT_EQ(link.Runs[0].value(u("SiteTypes")).toUInt(), 1u);
    EXPECT_EQ(link.Runs[0].value(u("TableName")).toString(), u("RoadNet_Doc"));
    EXPECT_TRUE(link.Runs[0].value(u("Editable")).toBool());
}

// ---- the multi-selection ---------------------------------------------------------------------

class RdnMultiSelect : public RdnOps
{
protected:
    // The pick dialog is reached through a function shared by the whole class. It is replaced here
    // by one that notes what it was offered and answers with Confirm.
    void SetUp() override
    {
        RdnOps::SetUp();
        FKept = TLayerRdn::MultiPick();
        TLayerRdn::MultiPick() = [this](const IidaDataSourcePtr& Data, const IidaDataSourcePtr& Selection,
                                        const TWizardFields& Wizards, const QString& BrowserName,
                                        const QString& Caption) {
            // A missing source is noted as -1 and an empty one as 0. The starting value -2 stays
            // if the pick was never called.
            Marked = Selection ? Selection->GetRecordCount() : -1;
            Rows = Data ? Data->GetRecordCount() : -1;
            Columns = Wizards.size();
            Name = BrowserName;
            Title = Caption;
            return Confirm;
        };
    }
    void TearDown() override
    {
        // The replacement holds a pointer to this fixture, so the kept function must be back
        // before the fixture ends, or a later pick would call into an object that is gone.
        TLayerRdn::MultiPick() = FKept;
        RdnOps::TearDown();
    }
    // Read at the moment of the pick, so a test may switch it between two calls.
    bool Confirm = true;
    int64_t Marked = -2, Rows = -2;
    qsizetype Columns = 0;
    QString Name, Title;

private:
    TLayerRdn::TMultiPick FKept;
};

TEST_F(RdnMultiSelect, AnEmptyListOpensWithAnEmptySelection)
{
    QStringList roads;
    EXPECT_TRUE(Rdn->MultiSelectRoad(roads));
    // Zero and not -1: the selection is handed over as a source even when it has no records.
    EXPECT_EQ(Marked, 0);
    EXPECT_EQ(Rows, 3);
    EXPECT_EQ(Columns, RoadWizards().size());
    EXPECT_EQ(Name, u("RDN"));
    EXPECT_EQ(Title, u("Silniční síť"));
    EXPECT_TRUE(roads.isEmpty());
}

TEST_F(RdnMultiSelect, TheGivenRoadsArePreselectedAndAQuoteStaysAValue)
{
    // The third name matches no stored road when taken as a value. Read as part of a condition it
    // would hold for every row, and three roads would be marked instead of two.
    QStringList roads{u("D11"), u("125"), u("1' OR '1'='1")};
    EXPECT_TRUE(Rdn->MultiSelectRoad(roads));
    EXPECT_EQ(Marked, 2);
    // Sorted so that the check doesn't depend on the order in which the picked roads come back.
    // The name that matched nothing is no longer in the list.
    roads.sort();
    EXPECT_EQ(roads, (QStringList{u("125"), u("D11")}));
}

TEST_F(RdnMultiSelect, ACancelLeavesTheList)
{
    Confirm = false;
    QStringList roads{u("D11")};
    EXPECT_FALSE(Rdn->MultiSelectRoad(roads));
    EXPECT_EQ(roads, QStringList{u("D11")});
    // The temporary table is gone with its pick: a second one starts empty.
    Confirm = true;
    QStringList none;
    EXPECT_TRUE(Rdn->MultiSelectRoad(none));
    // Had D11 stayed behind from the cancelled pick, this would be 1.
    EXPECT_EQ(Marked, 0);
}

// ---- editing ---------------------------------------------------------------------------------

// A record dialog stand-in that changes the record it is given.
template <class TRec>
std::function<bool(QVariantMap&)> Changing(std::function<void(TRec&)> Change, bool* Edit = nullptr)
{
    // The parameters carry a pointer to the record being edited, so Change works on that very
    // record and the layer finds the new values after the dialog closes. Edit, when given, must
    // live as long as the returned function.
    return [Change, Edit](QVariantMap& P) {
        if (Edit)
            *Edit = P.value(RdnParamEdit).toBool();
        Change(*RdnParamRecord<TRec>(P));
        return true;
    };
}

TEST_F(RdnRecords, AJunctionEditWritesTheRecordAndItsObject)
{
    bool edit = false;
    TClassDouble dialog(JunctionDlgClass, Changing<TJunctionRec>(
                                              [](TJunctionRec& R) {
                                                  R.JunctionCharacter = jcFerry;
                                                  R.Comment = u("přívoz");
                                              },
                                              &edit));
    // The second argument reaches the dialog as its edit flag, which is noted in the variable
    // above.
    EXPECT_TRUE(Rdn->EditJunction(2, true));
    EXPECT_TRUE(edit);
    TJunctionRec rec;
    ASSERT_TRUE(Rdn->JunctionRec(2, rec));
    EXPECT_EQ(rec.JunctionCharacter, jcFerry);
    EXPECT_EQ(rec.Comment, u("přívoz"));
    // The stored record also gets an update time, which the dialog did not set.
    EXPECT_NE(rec.History.UpdateTime, 0);
    // The object is read from the store, so this checks what was written and not a copy in memory.
    const auto point = std::dynamic_pointer_cast<IObjPoint>(StoredObject(rdntest::JunctionIdt(2)));
    ASSERT_TRUE(point);
    // The character is kept twice in the object, as decimal text in its data and as its definition
    // number. Both have to follow the record.
    EXPECT_EQ(point->GetAppData(u("JunctionCharacter")), QString::number(int(jcFerry)));
    EXPECT_EQ(point->GetDefNumber(), int32_t(jcFerry));
}

TEST_F(RdnRecords, ALapEditWritesTheRecordAndItsObject)
{
    TClassDouble dialog(RoadLapDlgClass, Changing<TRoadLapRec>([](TRoadLapRec& R) {
                            R.RoadClass = rcMotorWay3;
                            // Four places for international numbers, where 0 means an unused one.
                            // The object's text skips the zeros, so {55, 0, 65, 0} becomes "E55,
                            // E65".
                            R.Inter = {55, 0, 65, 0};
                        }));
    EXPECT_TRUE(Rdn->EditRoadLap({2, 3}, true));
    TRoadLapRec rec;
    ASSERT_TRUE(Rdn->RoadlapRec({2, 3}, rec));
    EXPECT_EQ(rec.RoadClass, rcMotorWay3);
    const IGrfObjectPtr obj = StoredObject(rdntest::LapIdt(1));
    ASSERT_TRUE(obj);
    // As with a junction, the value sits in the object twice: as a number here and as text in its
    // data on the next line.
    EXPECT_EQ(obj->GetStore1(), int32_t(rcMotorWay3));
    EXPECT_EQ(obj->GetAppData(u("RoadClass")), QString::number(int(rcMotorWay3)));
    EXPECT_EQ(obj->GetAppData(u("International")), u("E55, E65"));
    EXPECT_EQ(obj->GetAppData(u("Junction1")), u("2"));
}

TEST_F(RdnRecords, ARoadEditKeepingItsNumberRewritesOnlyTheRoad)
{
    TClassDouble dialog(RoadDlgClass, Changing<TRoadRec>([](TRoadRec& R) { R.Comment = u("dálnice"); }));
    QStringList before = Snapshot();
    EXPECT_TRUE(Rdn->EditRoad(u("D11"), true));
    const QStringList after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    // The first line of the snapshot is the road D11 with its comment. Only that line is replaced,
    // so every other record and object has to compare equal to its state before the edit.
    before[0] = u("D11: dálnice");
    EXPECT_EQ(after, before);
}

TEST_F(RdnRecords, ARenamedRoadTakesItsLapsRecordsAndObjectsAlong)
{
    // The road number is the key that laps and lap objects refer to, so changing it in the dialog
    // makes the edit reach well beyond the road's own record.
    TClassDouble dialog(RoadDlgClass, Changing<TRoadRec>([](TRoadRec& R) { R.RoadNumber = u("D11X"); }));
    EXPECT_TRUE(Rdn->EditRoad(u("D11"), true));
    TRoadRec rec;
    EXPECT_FALSE(Rdn->RoadRec(u("D11"), rec));
    EXPECT_TRUE(Rdn->RoadRec(u("D11X"), rec));
    TRoadLapsInfo laps;
    Rdn->RoadLaps(u("D11X"), laps);
    // Both laps have moved to the new number, and the check after it shows that none is left under
    // the old one.
    EXPECT_EQ(laps.size(), 2);
    Rdn->RoadLaps(u("D11"), laps);
    EXPECT_TRUE(laps.isEmpty());
    for (size_t i : {size_t(0), size_t(1)}) {
        const IGrfObjectPtr obj = StoredObject(rdntest::LapIdt(i));
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->GetAppData(u("RoadNumber")), u("D11X"));
        // The number is also the text of the lap's first label, so the label has to change along
        // with the data.
        EXPECT_EQ(obj->GetLabelText(0), u("D11X"));
    }
}

TEST_F(RdnRecords, ACancelledOrViewedEditWritesNothing)
{
    // The dialog alters its record before it cancels. The equal snapshots show that this change
    // stays in the dialog's record and never reaches the tables.
    TClassDouble dialog(JunctionDlgClass, [](QVariantMap& P) {
        RdnParamRecord<TJunctionRec>(P)->Comment = u("ne");
        return false;
    });
    const QStringList before = Snapshot();
    EXPECT_FALSE(Rdn->EditJunction(1, false));
    EXPECT_FALSE(dialog.Runs[0].value(RdnParamEdit).toBool());
    EXPECT_EQ(Snapshot(), before);
}

// RefusingTable is the table whose writes fail, Run the edit that will need it, and Error the
// single message expected.
struct TRefusalCase
{
    const char* Name;
    const char* RefusingTable;
    std::function<bool(TLayerRdn&)> Run;
    const char* Error;
};

class RdnEditRefused : public RdnOps, public testing::WithParamInterface<TRefusalCase>
{
};

TEST_P(RdnEditRefused, AFailedWriteLeavesRecordsAndObjectsAsTheyWere)
{
    const TRefusalCase& c = GetParam();
    // All three dialogs confirm a real change, so each edit gets as far as writing. A case uses
    // just the one its Run opens.
    TClassDouble junction(JunctionDlgClass, Changing<TJunctionRec>([](TJunctionRec& R) { R.JunctionCharacter = jcFerry; }));
    TClassDouble lap(RoadLapDlgClass, Changing<TRoadLapRec>([](TRoadLapRec& R) { R.RoadClass = rcMotorWay3; }));
    TClassDouble road(RoadDlgClass, Changing<TRoadRec>([](TRoadRec& R) { R.RoadNumber = u("D11X"); }));
    // Taken before the refusal is switched on, as the state that has to be there again after the
    // failed edit.
    const QStringList before = Snapshot();
    RefuseWrites(u(c.RefusingTable));
    TShownMessages messages;
    EXPECT_FALSE(c.Run(*Rdn));
    EXPECT_EQ(messages.Texts, QStringList{u(c.Error)});
    // An edit writes to more than one table. Equal snapshots mean that whatever was written before
    // the refusal has been taken back as well.
    EXPECT_EQ(Snapshot(), before);
}

// For a junction the refusal hits once the object and once the record, so neither may stay written
// without the other. The renamed road is refused at its lap objects and at its lap records, and
// must keep its old number in both cases.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RdnEditRefused,
    testing::Values(
        TRefusalCase{"JunctionObject", "RoadNet_Obj", [](TLayerRdn& R) { return R.EditJunction(1, true); },
                     "Chyba při přepisování grafuického objektu"},
        TRefusalCase{"JunctionRecord", "RoadNet_Jun", [](TLayerRdn& R) { return R.EditJunction(1, true); },
                     "Chyba při zápisu záznamu silniční sítě"},
        TRefusalCase{"LapObject", "RoadNet_Obj", [](TLayerRdn& R) { return R.EditRoadLap({1, 2}, true); },
                     "Chyba při přepisování grafuického objektu silničního úseku"},
        TRefusalCase{"RenamedRoadObjects", "RoadNet_Obj", [](TLayerRdn& R) { return R.EditRoad(u("D11"), true); },
                     "Chyba při přepisování grafuického objektu silničního úseku"},
        TRefusalCase{"RenamedRoadLaps", "RoadNet_Lap", [](TLayerRdn& R) { return R.EditRoad(u("D11"), true); },
                     "Chyba při zápisu záznamu silniční sítě"}),
    CaseName<TRefusalCase>);

} // namespace rdnrecordstest
