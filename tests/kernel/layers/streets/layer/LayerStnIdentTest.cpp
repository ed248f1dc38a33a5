// The street network found at a place, over the real object, localisation and
// pile tables: identification under a rectangle with the whole streets of
// the laps, what may be identified by level, the nearest lap and crossing,
// the lap an object runs along, the lap or crossing area holding an object,
// the areas an object passes with their stationing, and the area objects.
#include "StnLayerFixture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ImageWindowCanvas.h"
#include "support/ShownMessages.h"

namespace layerstnidenttest {

using namespace stnlayertest;
using stnlayertest::PrintTo;
using W = TStreetNetWorld;

// Takes Y before X, both in metres from the origin of the shared network. At(150, 0) is thus 150 m
// along Y, and the numbers in the case tables below can be read as plain distances.
TMapCoordF At(double Y, double X)
{
    return TMapCoordF(W::OriginY + Y, W::OriginX + X);
}
TDynCoordFArray Segment(const TMapCoordF& A, const TMapCoordF& B)
{
    return TDynCoordFArray{A, B};
}
// The point has no identifier or attributes yet. A caller that stores it must set them first, as
// AddNetwork does for the twin crossing; a point used just as the object to be located needs none.
std::shared_ptr<TObjPoint> PointAt(const TMapCoordF& P)
{
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin(P);
    return point;
}
std::shared_ptr<TObjLine> LineOf(const TMapCoordF& A, const TMapCoordF& B)
{
    auto line = NewMapObject<TObjLine>();
    line->ElementAdd(Segment(A, B));
    return line;
}

// Beside the network (which lies within 0..300 and 0..100 of the origin):
// laps A (crossings 40-41) and B (41-42) of street 40 in a row at Y 5000;
// three laps of street 12 at Y 6000, in the pile too; lap areas of street 50
// at Y 5000 from X 3000, written out of their order along X; a crossing point
// 0.00005 m beside crossing 2.
const TMapCoordF LapA1 = At(5000, 0), LapA2 = At(5000, 100), LapB2 = At(5000, 200);
// AddNetwork takes the object number of each network line from here and gives the pile line the
// whole identifier, so both tables speak of the same laps. The identification test checks the
// objects it finds against this list.
const QList<TGrfIdt> Street12Laps{TGrfIdt::Make(2, 1, 12, 60), TGrfIdt::Make(2, 1, 12, 61),
                                  TGrfIdt::Make(2, 1, 12, 62)};
// Kind 1 and level 3, the pair under which the crossing tests read crossings with ReadObjects, so
// this point competes with the regular crossing beside it.
const TGrfIdt TwinCrossing = TGrfIdt::Make(1, 3, 0, 99);

class StnIdent : public StnLoggedIn
{
protected:
    // Each step is joined to ok by &&, so after the first failure nothing more is written and the
    // result is false. AddMore comes last: a derived fixture can then change or delete tables that
    // are already filled.
    bool AddNetwork() override
    {
        // The two laps share crossing 41 and the point LapA2. The tie test and the band test both
        // rely on this joint at X 100, so moving it changes their expected numbers.
        bool ok = Net.AddObject(W::LapLine(70, 40, {40, 41}, {Segment(LapA1, LapA2)})) &&
                  Net.AddObject(W::LapLine(71, 40, {41, 42}, {Segment(LapA2, LapB2)}));
        QList<IPileElementPtr> pile;
        for (int i = 0; i < Street12Laps.size(); ++i) {
            // Lap i runs from X 100*i to 100*(i+1) and from crossing 60+i to 61+i. The three form
            // one unbroken line from X 0 to 300 through crossings 60, 61, 62 and 63.
            const TMapCoordF a = At(6000, 100 * i), b = At(6000, 100 * (i + 1));
            ok = ok && Net.AddObject(W::LapLine(Street12Laps[i].Number, 12, {60 + i, 61 + i}, {Segment(a, b)}));
            auto line = std::make_shared<TPileLine>();
            line->SetIdt(Street12Laps[i]);
            line->SetDescription({a, b});
            pile << line;
        }
        // The offset is half of a tenth of a millimetre: far enough to be a second object at its
        // own place, near enough for the crossing search to treat the two as equally distant.
        auto twin = PointAt(W::At(W::CrossingOf(2)) + TMapCoordF(0.00005, 0));
        twin->SetIdt(TwinCrossing);
        // Attributes are stored as text. The crossing number repeats the number in the identifier,
        // 99, so that both ways of naming the point agree.
        twin->SetAppData(u("CrossingNumber"), u("99"));
        twin->SetAppData(u("MainStreetNumber"), u("9"));
        // Areas C, A, B along X: 50 m, 100 m and 50 m of the test line lie in them.
        ok = ok && Net.AddObject(twin) && Net.AddLocation(TopoArea(92, {52, 53}, 5200)) &&
             Net.AddLocation(TopoArea(90, {50, 51}, 5000)) && Net.AddLocation(TopoArea(91, {51, 52}, 5100));
        return ok && Net.AddPileElements(pile) && AddMore();
    }
    // Hook for derived fixtures, called when the rest of the network has been written. Returning
    // false makes AddNetwork report failure.
    virtual bool AddMore() { return true; }
    // A lap area of street 50, 100 m along X from X, 20 m across Y 5000.
    static std::shared_ptr<tObjArea> TopoArea(int32_t Number, const TStreetLap& Lap, double X)
    {
        // For X 5100 the rectangle is Y 4990 to 5010 and X 5100 to 5200. Areas made 100 m apart
        // touch without overlapping, so a line along Y 5000 passes from one straight into the next
        // and its lengths in them add up to its whole length.
        const TMapCoordF a = At(4990, X), b = At(5010, X + 100);
        return W::LapArea(Number, 50, Lap, a.Y, a.X, b.Y, b.X);
    }

    // The objects of "StreetNet_Obj" of that kind and level in the rectangle,
    // in the order the file gives them.
    QList<IGrfObjectPtr> ReadObjects(uint8_t Kind, uint16_t Level, const TMapRectF& Rect)
    {
        // Reads the table through a file of its own, not through the layer, so the tests can learn
        // the stored order independently of the search they check.
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::FreeOpen(ltStn, Net.World.Session, W::Db, W::ObjTable, QString(),
                                                    Net.World.App.AppOwner, W::AppName, {}, error);
        QList<IGrfObjectPtr> objects;
        // A file that can't be opened gives an empty list. The tie tests notice this by asserting
        // the number of objects before they use the first one.
        if (!file)
            return objects;
        // The list keeps duplicates, so its entries stay usable after the callback returns and the
        // file is closed.
        file->ReadObjectsRect(pmNone, QString(), TGrfKinds{Kind}, {Level}, roLevel, Rect, QString(), TMapSpread(),
                              [&](const IGrfObjectPtr& Obj) { objects << Obj->DuplicateGrf(); });
        file->Close();
        return objects;
    }
};

// ---- the nearest lap ---------------------------------------------------------------

struct TNearCase
{
    // Dist is the search distance handed to the layer. Lap is compared just for cases with Found
    // set; the others expect the default info.
    const char* Name;
    double Y, X;
    double Dist;
    bool Found;
    TStreetLap Lap;
};

class StnNearLap : public StnIdent, public testing::WithParamInterface<TNearCase>
{
};

TEST_P(StnNearLap, OnlyALapStrictlyNearerThanTheDistanceIsFound)
{
    const TNearCase& c = GetParam();
    TStreetLapInfo info;
    // A value that no default info holds. If a failed search left the caller's info as it was, the
    // comparison with TStreetLapInfo() below would show it.
    info.StreetNumber = -1;
    EXPECT_EQ(Stn->NearStreetLap(At(c.Y, c.X), c.Dist, info), c.Found);
    if (!c.Found) {
        EXPECT_EQ(info, TStreetLapInfo());
        return;
    }
    EXPECT_EQ(info.StreetLap, c.Lap);
    const TMapRectF rect{At(c.Y, c.X), At(c.Y, c.X), 0};
    for (const IGrfObjectPtr& lap : ReadObjects(2, 1, InflateRectF(rect, 1, 1)))
        if (StrToIntDefDec(lap->GetAppData(u("Crossing1")), 0) == c.Lap.Crossing1 &&
            StrToIntDefDec(lap->GetAppData(u("Crossing2")), 0) == c.Lap.Crossing2) {
            EXPECT_EQ(info.Idt, lap->GetIdt());
            EXPECT_EQ(info.GID, lap->GetGid());
            EXPECT_EQ(info.StreetNumber, StrToIntDefDec(lap->GetAppData(u("StreetNumber")), 0));
        }
}

// The line of laps lies at X 0. A point at X -5 is exactly 5 m away and is not found with distance
// 5, while X -4.99 is found: the limit itself is excluded. Y chooses the lap, 50 for {1, 2} and
// 150 for {2, 3}.
INSTANTIATE_TEST_SUITE_P(Cases, StnNearLap,
                         testing::Values(TNearCase{"AtDistance", 50, -5.0, 5, false, {}},
                                         TNearCase{"JustNearer", 50, -4.99, 5, true, {1, 2}},
                                         TNearCase{"OnTheLine", 150, 0, 5, true, {2, 3}},
                                         TNearCase{"FarAway", 50, -60, 5, false, {}}),
                         CaseName<TNearCase>);

TEST_F(StnIdent, OfTwoLapsAtOneDistanceTheFirstReadWins)
{
    // Laps A and B meet at LapA2: a point beyond their joint is as far from both.
    const TMapCoordF p = LapA2 + TMapCoordF(3, 0);
    // The point is 3 m from both laps and the search distance is 5. The expected winner is taken
    // from a direct read, so the test doesn't depend on the order in which the table stores the
    // laps. The size check proves that there really are two candidates.
    const QList<IGrfObjectPtr> read = ReadObjects(2, 1, InflateRectF(TMapRectF{p, p, 0}, 5, 5));
    ASSERT_EQ(read.size(), 2);
    TStreetLapInfo info;
    ASSERT_TRUE(Stn->NearStreetLap(p, 5, info));
    EXPECT_EQ(info.Idt, read[0]->GetIdt());
}

// ---- the nearest crossing -------------------------------------------------------------

TEST_F(StnIdent, APointOnACrossingFindsItAtNoDistance)
{
    const TMapCoordF p = W::At(W::CrossingOf(4));
    TStreetLapInfo info;
    ASSERT_TRUE(Stn->NearCrossing(p, 0.001, info));
    // A crossing is returned in the form of a lap: 0 as the first crossing and its own number as
    // the second. The street number is that of its main street.
    EXPECT_EQ(info.StreetLap, (TStreetLap{0, 4}));
    EXPECT_EQ(info.StreetNumber, W::CrossingOf(4).MainStreet);
    EXPECT_EQ(info.Idt, W::CrossingIdt(4));
}

TEST_F(StnIdent, OfTwoCrossingsCloserThanATenthOfAMillimetreTheFirstReadWins)
{
    // The point is 0.00002 m from crossing 2 and 0.00003 m from its twin. The 0.00001 m between
    // these distances is below the 0.0001 m tolerance, so the order of reading decides and not the
    // smaller distance.
    const TMapCoordF p = W::At(W::CrossingOf(2)) + TMapCoordF(0.00002, 0);
    const QList<IGrfObjectPtr> read = ReadObjects(1, 3, InflateRectF(TMapRectF{p, p, 0}, 1, 1));
    ASSERT_EQ(read.size(), 2);
    TStreetLapInfo info;
    ASSERT_TRUE(Stn->NearCrossing(p, 1, info));
    EXPECT_EQ(info.Idt, read[0]->GetIdt());
}

TEST_F(StnIdent, NoCrossingWithinTheDistanceIsNotFound)
{
    TStreetLapInfo info;
    EXPECT_FALSE(Stn->NearCrossing(At(50, 50), 10, info));
    EXPECT_EQ(info, TStreetLapInfo());
}

// ---- the lap along an object -------------------------------------------------------

struct TBandCase
{
    // The ends of the tested line, Y before X. An empty Lap goes with Found false, because the
    // test compares the lap in both outcomes.
    const char* Name;
    double Y1, X1, Y2, X2;
    bool Found;
    TStreetLap Lap;
};

class StnNearLapObj : public StnIdent, public testing::WithParamInterface<TBandCase>
{
};

// The band reaches 2 m from a lap, the value passed to NearStreetLapObj. What counts is how much
// of the object lies in the band, not which lap is nearest to one of its ends.
TEST_P(StnNearLapObj, TheLapWhoseBandHoldsMostOfTheObjectWins)
{
    const TBandCase& c = GetParam();
    TStreetLapInfo info;
    EXPECT_EQ(Stn->NearStreetLapObj(LineOf(At(c.Y1, c.X1), At(c.Y2, c.X2)), 2, info), c.Found);
    EXPECT_EQ(info.StreetLap, c.Lap);
    EXPECT_EQ(info.StreetNumber, c.Found ? 40 : 0);
}

// The laps meet at X 100. The line from 70 to 170 has 30 m along {40, 41} and 70 m along {41, 42},
// so the second wins; from 30 to 130 the shares are swapped. Both run 0.5 m beside the laps,
// inside the band. The last line is 10 m away and gets no lap.
INSTANTIATE_TEST_SUITE_P(Cases, StnNearLapObj,
                         testing::Values(TBandCase{"ThirtySeventy", 5000.5, 70, 5000.5, 170, true, {41, 42}},
                                         TBandCase{"SeventyThirty", 5000.5, 30, 5000.5, 130, true, {40, 41}},
                                         TBandCase{"InNoBand", 5010, 30, 5010, 130, false, {}}),
                         CaseName<TBandCase>);

// ---- localisation ---------------------------------------------------------------------

struct TLocationCase
{
    // Info is compared as a whole, so a case also fixes the fields that must stay at their
    // defaults, such as the GID of 0.
    const char* Name;
    double Y, X;
    bool Crossings;
    bool Found;
    TStreetLapInfo Info;
};

class StnFindLocation : public StnIdent, public testing::WithParamInterface<TLocationCase>
{
};

TEST_P(StnFindLocation, TheAreaHoldingTheObjectNamesItsLapOrCrossing)
{
    const TLocationCase& c = GetParam();
    TStreetLapInfo info;
    EXPECT_EQ(Stn->FindLocation(PointAt(At(c.Y, c.X)), c.Crossings, info), c.Found);
    EXPECT_EQ(info, c.Info);
}

// The point at -8, -8 is used twice: with Crossings false it finds nothing, with true it gives
// crossing 1 as {0, 1}. A lap area also yields the identifier of its lap, whereas a crossing area
// leaves the identifier empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StnFindLocation,
    testing::Values(TLocationCase{"LapArea", 150, 0, false, true, {7, {2, 3}, W::LapIdt(1), 0}},
                    TLocationCase{"CrossingIgnored", -8, -8, false, false, {}},
                    TLocationCase{"CrossingArea", -8, -8, true, true, {7, {0, 1}, TGrfIdt(), 0}},
                    TLocationCase{"Nowhere", -500, -500, true, false, {}}),
    CaseName<TLocationCase>);

// ---- topology ---------------------------------------------------------------------------

TEST_F(StnIdent, ALineThroughThreeAreasGivesThemByStationingWithTheirLengths)
{
    TLapsTopo topo;
    // The line runs from X 5050 to 5250 over areas that start at 5000, 5100 and 5200. It covers
    // 50, 100 and 50 m of them. Stationing is the middle of each part measured from the start of
    // the line: 25 for 0 to 50, 100 for 50 to 150, and 175 for 150 to 200.
    Stn->FindTopo(LineOf(At(5000, 5050), At(5000, 5250)), false, topo);
    ASSERT_EQ(topo.size(), 3);
    const QList<TStreetLap> laps{{50, 51}, {51, 52}, {52, 53}};
    const QList<double> sizes{50, 100, 50}, stations{25, 100, 175};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(topo[i].Lap, laps[i]) << i;
        EXPECT_EQ(topo[i].StreetNumber, 50);
        EXPECT_NEAR(topo[i].Size, sizes[i], 1e-6) << i;
        EXPECT_NEAR(topo[i].Stationing, stations[i], 1e-6) << i;
        IGrfObjectPtr area;
        // Areas 90, 91 and 92 follow each other along X but were written as 92, 90, 91. Matching
        // the GIDs to 90 + i shows that the result is ordered by stationing and not by the order
        // of writing.
        ASSERT_TRUE(Stn->LocationObject(TGrfIdt::Make(3, 10, 0, 90 + i), area));
        EXPECT_EQ(topo[i].LapGID, area->GetGid()) << i;
    }
    // The layer also keeps the result of the last FindTopo, and Topo must return the same list
    // that the caller received.
    EXPECT_EQ(Stn->Topo(), topo);
}

// A point has no length inside an area, so both measures are 0 and the entry says just which lap
// the area belongs to.
TEST_F(StnIdent, APointGivesItsAreaWithoutSizeOrStationing)
{
    TLapsTopo topo;
    Stn->FindTopo(PointAt(At(5000, 5150)), true, topo);
    ASSERT_EQ(topo.size(), 1);
    EXPECT_EQ(topo[0].Lap, (TStreetLap{51, 52}));
    EXPECT_EQ(topo[0].Size, 0);
    EXPECT_EQ(topo[0].Stationing, 0);
}

// ---- what may be identified ---------------------------------------------------------

struct TIsIdentCase
{
    // LapIdent sets two switches at once: the test gives the lap section this value and the
    // crossing section its opposite.
    const char* Name;
    uint16_t Level;
    bool LapIdent;
    bool Expected;
};

class StnIsIdent : public StnIdent, public testing::WithParamInterface<TIsIdentCase>
{
};

TEST_P(StnIsIdent, TheLevelChoosesTheSwitch)
{
    const TIsIdentCase& c = GetParam();
    // With opposite values in the two sections, the answer tells which one was consulted: levels 1
    // and 2 follow the lap switch, level 3 the crossing switch. The first of the four values is
    // the one that varies, matching the window index 0 passed to IsIdent.
    Store->WriteMapWindowCheck(LapSection, u("Ident"), {c.LapIdent, true, true, true});
    Store->WriteMapWindowCheck(CrossingSection, u("Ident"), {!c.LapIdent, true, true, true});
    // The writes above reach just the store. The configuration has to be loaded again before the
    // layer is asked, otherwise it would answer from the earlier settings.
    Cfg()->LoadConfiguration(Store, Section);
    TSnapInfo info;
    info.Idt = TGrfIdt::Make(1, c.Level, 0, 1);
    EXPECT_EQ(Stn->IsIdent(0, info), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StnIsIdent,
                         testing::Values(TIsIdentCase{"LapOn", 1, true, true}, TIsIdentCase{"LapOff", 1, false, false},
                                         TIsIdentCase{"StreetOn", 2, true, true},
                                         TIsIdentCase{"StreetOff", 2, false, false},
                                         TIsIdentCase{"CrossingOn", 3, false, true},
                                         TIsIdentCase{"CrossingOff", 3, true, false},
                                         TIsIdentCase{"OwnLabel", 4, true, false}),
                         CaseName<TIsIdentCase>);

// ---- identification ---------------------------------------------------------------------

TEST_F(StnIdent, ThreeLapsOfAStreetGiveTheLapsAndThenTheStreetOnce)
{
    QImage image(400, 300, QImage::Format_ARGB32);
    karbo::test::TImageWindowCanvas canvas(&image);
    canvas.Projection()->SetProjection(25.4, At(6000, 150), 1000, 0);
    const auto objects = std::make_shared<TMapObjects>();
    // The rectangle is 2 m high and runs from X 20 to 280, so it cuts the first and the last lap
    // without holding them whole. The expected four objects are the three laps and, after them,
    // the street they share. The laps themselves may come in any order.
    ASSERT_EQ(Stn->Ident(0, canvas, TMapRectF{At(5999, 20), At(6001, 280), 0}, *objects), lrOK);
    ASSERT_EQ(objects->GetCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Street12Laps.contains(objects->GetObject(i)->GetIdt())) << i;
    IGrfObjectPtr street;
    ASSERT_TRUE(Stn->StreetObj(12, street));
    EXPECT_EQ(objects->GetObject(3)->GetIdt(), street->GetIdt());
}

TEST_F(StnIdent, IdentificationSwitchedOffFindsNothing)
{
    // Here the switch is in the layer's own section, not in that of laps or crossings. The
    // rectangle is the one that finds four objects in the test above, and the result is still
    // lrOK: finding nothing is no error.
    Store->WriteMapWindowCheck(Section, u("Ident"), {false, true, true, true});
    Cfg()->LoadConfiguration(Store, Section);
    QImage image(400, 300, QImage::Format_ARGB32);
    karbo::test::TImageWindowCanvas canvas(&image);
    canvas.Projection()->SetProjection(25.4, At(6000, 150), 1000, 0);
    const auto objects = std::make_shared<TMapObjects>();
    EXPECT_EQ(Stn->Ident(0, canvas, TMapRectF{At(5999, 20), At(6001, 280), 0}, *objects), lrOK);
    EXPECT_EQ(objects->GetCount(), 0);
}

// ---- the area objects -------------------------------------------------------------------

TEST_F(StnIdent, TheAreaOfAnIdentifierIsRead)
{
    IGrfObjectPtr area;
    ASSERT_TRUE(Stn->LocationObject(TGrfIdt::Make(3, 10, 0, 91), area));
    EXPECT_EQ(area->GetAppData(u("Crossing1")), u("51"));
    // The variable still holds area 91 from the successful read. A failed read must set it to
    // null, so a caller can't go on with the previous area.
    EXPECT_FALSE(Stn->LocationObject(TGrfIdt::Make(3, 10, 0, 999), area));
    EXPECT_EQ(area, nullptr);
}

// Deletes the table after AddNetwork has filled it, so the rest of the network is complete and
// just the location areas are gone.
class StnNoLocations : public StnIdent
{
protected:
    bool AddMore() override { return Net.Ida().TableDelete(Net.World.Session, W::Db, W::LocationTable); }
};

TEST_F(StnNoLocations, WithoutTheFileTheUserIsWarned)
{
    // Must exist before the first call, because it gathers the messages shown from then on. The
    // texts are compared right after LocationObject, so the single expected warning belongs to
    // that call.
    TShownMessages shown;
    IGrfObjectPtr area;
    EXPECT_FALSE(Stn->LocationObject(TGrfIdt::Make(3, 10, 0, 1), area));
    EXPECT_EQ(shown.Texts, QStringList{u("Soubor lokalizačních oblastí není k dispozici!")});
    TStreetLapInfo info;
    EXPECT_FALSE(Stn->FindLocation(PointAt(At(150, 0)), true, info));
    // Starts with one entry so that the check for an empty list proves that FindTopo clears what
    // the caller passes in.
    TLapsTopo topo{TLapTopo{}};
    Stn->FindTopo(PointAt(At(150, 0)), true, topo);
    EXPECT_TRUE(topo.isEmpty());
}

// ---- numbers that are no numbers ------------------------------------------------------

class StnBadNumbers : public StnIdent
{
protected:
    // The lap and the area of street 44 both have the text x as their first crossing, while the
    // second stays 45. The same bad value can so be sent through the near searches and through
    // localisation.
    bool AddMore() override
    {
        auto lap = W::LapLine(80, 44, {44, 45}, {Segment(At(7000, 0), At(7000, 100))});
        lap->SetAppData(u("Crossing1"), u("x"));
        const TMapCoordF a = At(6990, 0), b = At(7010, 100);
        auto area = W::LapArea(80, 44, {44, 45}, a.Y, a.X, b.Y, b.X);
        area->SetAppData(u("Crossing1"), u("x"));
        return Net.AddObject(lap) && Net.AddLocation(area);
    }
};

// The two paths convert differently. The near searches let EConvertError through to the caller,
// but localisation reads x as 0 and returns {0, 45}. That has the same shape as the answer for a
// crossing numbered 45, so the lap alone doesn't tell the two apart.
TEST_F(StnBadNumbers, TheNearSearchRaisesAndLocalisationTakesZero)
{
    TStreetLapInfo info;
    EXPECT_THROW(Stn->NearStreetLap(At(7000, 50), 5, info), EConvertError);
    EXPECT_THROW(Stn->NearStreetLapObj(LineOf(At(7000, 10), At(7000, 90)), 2, info), EConvertError);
    ASSERT_TRUE(Stn->FindLocation(PointAt(At(7000, 50)), false, info));
    EXPECT_EQ(info.StreetLap, (TStreetLap{0, 45}));
    EXPECT_EQ(info.StreetNumber, 44);
    TLapsTopo topo;
    Stn->FindTopo(PointAt(At(7000, 50)), false, topo);
    ASSERT_EQ(topo.size(), 1);
    EXPECT_EQ(topo[0].Lap, (TStreetLap{0, 45}));
}

} // namespace layerstnidenttest

namespace layerstnidenttest {

// ---- the text search ----------------------------------------------------------------------

class TLocationDouble : public ILocalizationMgr
{
public:
    // The text search takes its limit from the map's localisation manager. The test sets Most
    // before the search to choose that limit.
    int32_t GetFindTextMax() override { return Most; }
    int32_t Most = 20;
};

struct TFindCase
{
    // Most is the limit for one table, not for the whole result. Crossings is the expected count
    // of crossings, and Streets lists the expected street numbers in the order of the result.
    const char* Name;
    const char* Text;
    int Most;
    int Crossings;
    QList<int32_t> Streets;
};

class StnFindText : public StnIdent, public testing::WithParamInterface<TFindCase>
{
protected:
    // The double is taken off the map while the map still exists, hence before the base class
    // tears down. The check covers a test whose set-up ended before there was a map.
    void TearDown() override
    {
        if (Map)
            Map->SetLocalization(nullptr);
        StnIdent::TearDown();
    }
};

TEST_P(StnFindText, EachTableGivesAtMostTheMaximumAndTheAnswerIsFalse)
{
    const TFindCase& c = GetParam();
    auto location = std::make_shared<TLocationDouble>();
    location->Most = c.Most;
    Map->SetLocalization(location);
    TMapObjects objects;
    EXPECT_EQ(Stn->FindText(u(c.Text), objects), lrOK);
    int crossings = 0;
    QList<TGrfIdt> streets;
    for (int i = 0; i < objects.GetCount(); ++i) {
        const TGrfIdt idt = objects.GetObject(i)->GetIdt();
        // Crossings are counted and streets are collected by identifier. Objects of other levels
        // are passed over, so the cases say nothing about them.
        if (idt.Level == TLayerStn::CrossingLevel)
            ++crossings;
        else if (idt.Level == TLayerStn::StreetLevel)
            streets << idt;
    }
    EXPECT_EQ(crossings, c.Crossings);
    QList<TGrfIdt> expected;
    for (const int32_t street : c.Streets) {
        IGrfObjectPtr obj;
        ASSERT_TRUE(Stn->StreetObj(street, obj));
        expected << obj->GetIdt();
    }
    EXPECT_EQ(streets, expected);
}

// The text "U " matches three crossings. With a limit of 20 all three come back, with a limit of 2
// the result is cut to two. A text that matches nothing still returns lrOK.
INSTANTIATE_TEST_SUITE_P(Cases, StnFindText,
                         testing::Values(TFindCase{"Street", "Husova", 20, 0, {7}},
                                         TFindCase{"Crossings", "U ", 20, 3, {}},
                                         TFindCase{"Limited", "U ", 2, 2, {}},
                                         TFindCase{"Nothing", "Zzz", 20, 0, {}}),
                         CaseName<TFindCase>);

TEST_F(StnIdent, TheLocationSearchesAreOfferedToObjectEditing)
{
    // The layer is first reduced to ILayerStn and then asked for the location interface, as a
    // caller would do who holds nothing but the layer interface. The cast fails if the layer class
    // stops implementing ILayerStnLocation.
    const auto location = std::dynamic_pointer_cast<ILayerStnLocation>(
        std::static_pointer_cast<ILayerStn>(Stn));
    ASSERT_NE(location, nullptr);
    TStreetLapInfo info;
    ASSERT_TRUE(location->NearCrossing(W::At(W::CrossingOf(3)), 1, info));
    EXPECT_EQ(info.StreetLap, (TStreetLap{0, 3}));
}

} // namespace layerstnidenttest
