// The street-lap table's operations on a real store: reads by key, by
// street, by crossing and by road lap, writes with their history stamps, the
// logged failures, and the attached table that gives itself back when idle.
#include "StreetLapFixture.h"
#include "support/LogCapture.h"

namespace streetlapfiletest {

namespace {

// Gives each test an empty street-lap table that is already open, on top of the store, services
// and layer doubles of the base fixture.
class StreetLapOps : public StreetLapStore
{
protected:
    void SetUp() override
    {
        // The base must run first: it creates the database manager and the registry that
        // CreateTable and OpenTable rely on.
        StreetLapStore::SetUp();
        CreateTable();
        File = OpenTable();
        ASSERT_TRUE(File);
    }
    void TearDown() override
    {
        // The wrapper is released while its database manager and the registry still exist; the
        // base drops both afterwards.
        File.reset();
        StreetLapStore::TearDown();
    }
    // Passes false for the history, so the record is stored with the stamps it carries. The assert
    // leaves Put alone, not the test that called it.
    void Put(const TStreetLapRec& Rec) { ASSERT_TRUE(File->AddStreetlap(Rec, false)); }
    // Turns each lap into street:lap@object, so that one list comparison checks content and order
    // together. Street 7 from crossing 5 to 2 with object 4 reads "7:5 - 2@4".
    static QStringList Laps(const TStreetLapsInfo& Infos)
    {
        QStringList out;
        for (const TStreetLapInfo& i : Infos)
            out << QStringLiteral("%1:%2@%3").arg(i.StreetNumber).arg(i.StreetLap.ToString()).arg(i.Idt.Number);
        return out;
    }
    IStreetLapFilePtr File;
};

TEST_F(StreetLapOps, EveryFieldRoundTrips)
{
    TStreetLapRec r;
    // Neighbouring fields get different values, so two swapped columns would show in the
    // comparison.
    r.Idt = TGrfIdt::Make(2, 3, -4, 5);
    r.StreetNumber = 17;
    r.StreetLap = TStreetLap{101, 102};
    r.CommunicationClass = ccSpeedRoad;
    r.CommunicationNumber = QStringLiteral("II/1011");
    r.CommunicationType = 8;
    r.StreetLapState = 4;
    r.FunctionalClass = fcC2;
    r.StreetInventory = true;
    r.RoadLap = MakeRoadLap(900, 901);
    r.RoadLapOrder = 3;
    r.StatInclude = true;
    r.Stationing = TStationing{true, 1.5f, 2.25f};
    r.Provider = TStreetLapSides{1, 2, 3};
    r.Owner = TStreetLapSides{4, 5, 6};
    r.MapLength = 120.5f;
    r.Length = 121.25f;
    r.MaxSlope = 0.125f;
    r.MinHeight = 201.5f;
    r.MaxHeight = 230.75f;
    r.TrafficDirection = tdBackward;
    r.SurfaceRoad = 800.5f;
    r.SurfaceWalk = 300.25f;
    // The highest bit is set, so a column that lost the sign bit or clipped large values would
    // return another number.
    r.StreetNetType = 0x80000005u;
    r.BuildingType = 9;
    r.Cadaster = 727;
    r.District = 12;
    // Accented letters and the line break inside the text must survive storage unchanged.
    r.Comment = QStringLiteral("Příčný práh\r\nu školy");
    r.History = THistoryRec{46000.5, 3, 46001.25, 4};
    ASSERT_TRUE(File->WriteStreetlap(r, false));
    TStreetLapRec back;
    ASSERT_TRUE(File->ReadStreetlap(r.StreetLap, back));
    EXPECT_EQ(back, r);
}

TEST_F(StreetLapOps, TheCommunicationNumberKeepsSevenCharacters)
{
    TStreetLapRec r = Lap(1, 2, 3, 1);
    // Nine characters go in and the first seven come back. The accented first letter counts as
    // one, so the limit is in characters, not in the bytes of a multi-byte encoding.
    r.CommunicationNumber = QStringLiteral("Č12345678");
    Put(r);
    TStreetLapRec back;
    ASSERT_TRUE(File->ReadStreetlap(r.StreetLap, back));
    EXPECT_EQ(back.CommunicationNumber, QStringLiteral("Č123456"));
}

TEST_F(StreetLapOps, AnUnknownLapReadsFalseWithOnlyItsKey)
{
    Put(Lap(1, 2, 3, 1));
    // The record is filled with other values first, to show that a failed read resets it to
    // defaults and sets the requested key, leaving nothing of the old content.
    TStreetLapRec r = Lap(9, 9, 9, 9);
    r.Comment = QStringLiteral("stará hodnota");
    // The order of the crossings is part of the key: the lap 2 to 3 exists, while 3 to 2 is a
    // different lap and is unknown.
    EXPECT_FALSE(File->ReadStreetlap(TStreetLap{3, 2}, r));
    TStreetLapRec expected;
    expected.StreetLap = TStreetLap{3, 2};
    EXPECT_EQ(r, expected);
    EXPECT_FALSE(File->StreetLapExist(TStreetLap{3, 2}));
    EXPECT_TRUE(File->StreetLapExist(TStreetLap{2, 3}));
}

TEST_F(StreetLapOps, StreetLapsComeInCrossingOrder)
{
    // The laps are added out of order and mixed with other streets. Crossing numbers sort as
    // numbers, so 5 comes before 30, and equal first crossings are ordered by the second.
    Put(Lap(7, 30, 1, 1));
    Put(Lap(7, 5, 9, 2));
    Put(Lap(8, 6, 7, 3));
    Put(Lap(7, 5, 2, 4));
    Put(Lap(6, 1, 2, 5));
    TStreetLapsInfo laps;
    File->Streetlaps(7, laps);
    EXPECT_EQ(Laps(laps), (QStringList{"7:5 - 2@4", "7:5 - 9@2", "7:30 - 1@1"}));
    for (const TStreetLapInfo& i : laps) {
        EXPECT_EQ(i.GID, 0);
        EXPECT_EQ(i.Idt.Kind, 2);
        EXPECT_EQ(i.Idt.Level, 1);
    }
    // The list still holds three laps here, so this also shows that a street without laps empties
    // it.
    File->Streetlaps(99, laps);
    EXPECT_TRUE(laps.isEmpty());
}

TEST_F(StreetLapOps, StreetZeroAndTheEmptyRoadLapReadNothing)
{
    // Both records really have street 0 and the default road lap, so an empty result means that
    // these values are not searched for, not that nothing matched. The lists start with one entry
    // to show that they are cleared.
    Put(Lap(0, 1, 2, 1));
    TStreetLapRec onEmptyRoad = Lap(0, 3, 4, 2);
    Put(onEmptyRoad);
    TStreetLapsInfo laps{TStreetLapInfo()};
    File->Streetlaps(0, laps);
    EXPECT_TRUE(laps.isEmpty());
    laps = {TStreetLapInfo()};
    File->RoadLapLaps(TRoadLap(), laps);
    EXPECT_TRUE(laps.isEmpty());
}

TEST_F(StreetLapOps, RoadLapLapsComeInTheirOrderOnTheRoadLap)
{
    TStreetLapRec a = Lap(1, 1, 2, 1);
    a.RoadLap = MakeRoadLap(50, 51);
    a.RoadLapOrder = 2;
    TStreetLapRec b = Lap(1, 2, 3, 2);
    b.RoadLap = MakeRoadLap(50, 51);
    // The order number is signed: -1 sorts before 2 and 7, which puts this lap first although it
    // was added second.
    b.RoadLapOrder = -1;
    TStreetLapRec c = Lap(2, 4, 5, 3);
    // The same two road nodes in the opposite direction make another road lap, so this one must
    // stay out of the result.
    c.RoadLap = MakeRoadLap(51, 50);
    TStreetLapRec d = Lap(2, 6, 7, 4);
    d.RoadLap = MakeRoadLap(50, 51);
    d.RoadLapOrder = 7;
    for (const TStreetLapRec& r : {a, b, c, d})
        Put(r);
    TStreetLapsInfo laps;
    File->RoadLapLaps(MakeRoadLap(50, 51), laps);
    EXPECT_EQ(Laps(laps), (QStringList{"1:2 - 3@2", "1:1 - 2@1", "2:6 - 7@4"}));
}

TEST_F(StreetLapOps, ALapFromACrossingToItselfIsOneOfItsArmsTwice)
{
    Put(Lap(1, 5, 5, 1));
    Put(Lap(1, 5, 8, 2));
    Put(Lap(2, 3, 5, 3));
    Put(Lap(2, 3, 4, 4));
    TStreetLapsInfo laps;
    File->CrossingShoulder(5, laps);
    // Laps starting at the crossing come first, then those ending there. The lap 5 to 5 matches
    // both ways and is listed twice, so three distinct laps give four arms, and the count must
    // agree with the list.
    EXPECT_EQ(Laps(laps), (QStringList{"1:5 - 5@1", "1:5 - 8@2", "2:3 - 5@3", "1:5 - 5@1"}));
    EXPECT_EQ(File->CrossingShoulderCount(5), 4);
    EXPECT_EQ(File->CrossingShoulderCount(3), 2);
    EXPECT_EQ(File->CrossingShoulderCount(77), 0);
    File->CrossingShoulder(77, laps);
    EXPECT_TRUE(laps.isEmpty());
    // The ranges are gone afterwards: every lap is reachable again.
    EXPECT_TRUE(File->AnyRecord());
    EXPECT_EQ(File->RecordCount(), 4);
}

TEST_F(StreetLapOps, WritingANewLapCopiesTheUpdateStampsIntoTheCreation)
{
    Asc->Time = 46010.75;
    TStreetLapRec r = Lap(3, 10, 11, 1);
    // These stamps must vanish completely: time and user come from the two service doubles, where
    // the fixture logged in user 42.
    r.History = THistoryRec{1, 2, 3, 4};
    ASSERT_TRUE(File->WriteStreetlap(r, true));
    TStreetLapRec back;
    ASSERT_TRUE(File->ReadStreetlap(r.StreetLap, back));
    EXPECT_EQ(back.History, (THistoryRec{46010.75, 42, 46010.75, 42}));
}

TEST_F(StreetLapOps, WritingAnExistingLapWritesTheGivenRecord)
{
    Asc->Time = 46010.75;
    TStreetLapRec r = Lap(3, 10, 11, 1);
    ASSERT_TRUE(File->WriteStreetlap(r, true));

    // The record given carries no creation stamps: none survive.
    Asc->Time = 46020.5;
    // Time and user both change before the second write, so the stamps show which write they come
    // from.
    Admin->User = 43;
    TStreetLapRec changed = Lap(4, 10, 11, 1);
    changed.Comment = QStringLiteral("nová");
    ASSERT_TRUE(File->WriteStreetlap(changed, true));
    TStreetLapRec back;
    ASSERT_TRUE(File->ReadStreetlap(r.StreetLap, back));
    EXPECT_EQ(back.StreetNumber, 4);
    EXPECT_EQ(back.Comment, QStringLiteral("nová"));
    EXPECT_EQ(back.History, (THistoryRec{0, 0, 46020.5, 43}));
    // The street differs but the crossing pair is the same, so the existing record is replaced and
    // no second one is added.
    EXPECT_EQ(File->RecordCount(), 1);

    // Without SetHistory the stamps are those of the record.
    changed.History = THistoryRec{5, 6, 7, 8};
    ASSERT_TRUE(File->WriteStreetlap(changed, false));
    ASSERT_TRUE(File->ReadStreetlap(r.StreetLap, back));
    EXPECT_EQ(back.History, (THistoryRec{5, 6, 7, 8}));
}

TEST_F(StreetLapOps, StampsWithoutTheServicesStayThoseOfTheRecord)
{
    Map->SetAsc(nullptr);
    Map->SetSysAdmin(nullptr);
    TStreetLapRec r = Lap(3, 10, 11, 1);
    r.History = THistoryRec{1, 2, 3, 4};
    ASSERT_TRUE(File->AddStreetlap(r, true));
    TStreetLapRec back;
    ASSERT_TRUE(File->ReadStreetlap(r.StreetLap, back));
    // With no services the update stamps 3 and 4 remain, yet adding still copies them over the
    // creation stamps 1 and 2.
    EXPECT_EQ(back.History, (THistoryRec{3, 4, 3, 4}));
}

TEST_F(StreetLapOps, FailedWritesAreLogged)
{
    Put(Lap(1, 1, 2, 1));
    Put(Lap(1, 2, 3, 2));
    // Capturing starts after the two valid laps are stored, so the list below holds just the lines
    // of the three failures.
    karbo::test::LogCapture log;
    // Adding a pair that exists breaks the primary key.
    EXPECT_FALSE(File->AddStreetlap(Lap(1, 1, 2, 3), false));
    // A new pair whose object is another lap's breaks the identifier's key.
    EXPECT_FALSE(File->WriteStreetlap(Lap(1, 4, 5, 1), false));
    // So does a change that gives a lap another lap's object.
    EXPECT_FALSE(File->WriteStreetlap(Lap(1, 2, 3, 1), false));
    // The text follows what WriteStreetlap tried: the unknown pair 4, 5 counts as adding, the
    // existing pair 2, 3 as a change.
    EXPECT_EQ(log.Lines(), (QStringList{QStringLiteral("TStreetlapFile: Chyba při přidávání úseku uliční sítě"),
                                        QStringLiteral("TStreetlapFile: Chyba při přidávání úseku uliční sítě"),
                                        QStringLiteral("TStreetlapFile: Chyba při změně úseku uliční sítě")}));
    EXPECT_EQ(File->RecordCount(), 2);
}

TEST_F(StreetLapOps, DeleteRemovesOnlyAnExistingLap)
{
    Put(Lap(1, 1, 2, 1));
    Put(Lap(1, 2, 3, 2));
    // The reversed pair is no match, so lap 1 to 2 must still be there for the next deletion.
    EXPECT_FALSE(File->DeleteStreetlap(TStreetLap{2, 1}));
    EXPECT_TRUE(File->DeleteStreetlap(TStreetLap{1, 2}));
    EXPECT_FALSE(File->StreetLapExist(TStreetLap{1, 2}));
    EXPECT_TRUE(File->StreetLapExist(TStreetLap{2, 3}));
    EXPECT_FALSE(File->DeleteStreetlap(TStreetLap{1, 2}));
}

TEST_F(StreetLapOps, AnyRecord)
{
    EXPECT_FALSE(File->AnyRecord());
    Put(Lap(1, 1, 2, 1));
    EXPECT_TRUE(File->AnyRecord());
    ASSERT_TRUE(File->DeleteStreetlap(TStreetLap{1, 2}));
    EXPECT_FALSE(File->AnyRecord());
}

// ---------------------------------------------------------------- attached

using StreetLapAttached = StreetLapStore;

// Whether the table can be opened exclusively, which it cannot while the
// attached wrapper holds it.
bool Free(TidaManager& Ida)
{
    IidaTablePtr t =
        Ida.TableOpen(Session, Db, StreetLapTableName, QString(), {}, {}, {}, {ooExclusive}, nullptr, nullptr);
    // The probe closes its own exclusive handle at once, otherwise it would block the wrapper and
    // the next probe.
    if (t)
        t->Close();
    return t != nullptr;
}

TEST_F(StreetLapAttached, TheTableGoesBackAfterTenIdleSecondsAndReopens)
{
    CreateTable();
    ASSERT_TRUE(Free(*Ida));
    const IStreetLapFilePtr file = TStreetLapFile::Attach(Db, StreetLapTableName);
    ASSERT_TRUE(file);
    // The idle timer is reached through the base class TIdaFile; the interval is in milliseconds,
    // 10000 for ten seconds.
    auto* base = dynamic_cast<TIdaFile*>(file.get());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->IdleTimerInterval(), 10000);
    EXPECT_TRUE(Free(*Ida));  // attached, not yet opened

    ASSERT_TRUE(file->AddStreetlap(Lap(1, 1, 2, 1), false));
    EXPECT_TRUE(base->IdleTimerActive());
    EXPECT_FALSE(Free(*Ida));

    // The timer's handler is called directly, so the test does not have to wait.
    base->OnTimerIntervalElapsed();  // the ten seconds are over
    EXPECT_TRUE(Free(*Ida));

    EXPECT_TRUE(file->StreetLapExist(TStreetLap{1, 2}));  // the next operation reopens
    EXPECT_FALSE(Free(*Ida));
    file->Close();
    EXPECT_TRUE(Free(*Ida));
}

TEST_F(StreetLapAttached, AMissingTableReadsNothingAndWritesNothing)
{
    // No table was created, yet attaching succeeds because it does not open anything. The absence
    // shows in each later operation as false, zero or an empty list.
    const IStreetLapFilePtr file = TStreetLapFile::Attach(Db, StreetLapTableName);
    ASSERT_TRUE(file);
    TStreetLapRec r;
    EXPECT_FALSE(file->ReadStreetlap(TStreetLap{1, 2}, r));
    EXPECT_FALSE(file->StreetLapExist(TStreetLap{1, 2}));
    TStreetLapsInfo laps;
    file->Streetlaps(1, laps);
    EXPECT_TRUE(laps.isEmpty());
    file->CrossingShoulder(1, laps);
    EXPECT_TRUE(laps.isEmpty());
    EXPECT_EQ(file->CrossingShoulderCount(1), 0);
    EXPECT_FALSE(file->WriteStreetlap(Lap(1, 1, 2, 1), true));
    EXPECT_FALSE(file->AddStreetlap(Lap(1, 1, 2, 1), true));
    EXPECT_FALSE(file->DeleteStreetlap(TStreetLap{1, 2}));
    EXPECT_FALSE(file->AnyRecord());
}

} // namespace

} // namespace streetlapfiletest
