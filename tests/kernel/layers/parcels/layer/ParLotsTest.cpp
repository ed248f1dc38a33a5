// The parcels a map object hits, with shares worked out by hand on the
// fixture's parcels (12/3 and 12/4 are 100 m squares of 10 000 m²).
#include "ParLayerFixture.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/AreaOps.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPicture.h"

#include <functional>

namespace parlotstest {

using namespace partest;

using TMaker = std::function<IGrfObjectPtr()>;

// The coordinates go Y first, about 700 000, then X, about 1 040 000; the other makers and TSquare
// keep the same order.
IGrfObjectPtr point(double Y, double X)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetOrigin(TMapCoordF(Y, X));
    return p;
}

IGrfObjectPtr text(double Y, double X)
{
    auto t = NewMapObject<TObjText>();
    tTextDescription d;
    d.Origin = TMapCoordF(Y, X);
    d.Text = QStringLiteral("A");
    t->SetDescription(d);
    return t;
}

IGrfObjectPtr line(const TDynCoordFArray& Coords)
{
    auto l = NewMapObject<TObjLine>();
    l->SetElements({Coords});
    return l;
}

IGrfObjectPtr area(const TSquare& S)
{
    auto a = NewMapObject<tObjArea>();
    a->SetElements({Ring(S)});
    return a;
}

struct THitCase
{
    const char* Name;
    // A maker and not a finished object: the values of the cases are evaluated when the tests are
    // registered, before any SetUp has run, and the object is to be made inside the running test.
    TMaker Object;
    tPercentPlot Percent;
    QStringList Expected;
};
void PrintTo(const THitCase& c, std::ostream* os) { *os << c.Name; }

class Hits : public ParLayerTest, public testing::WithParamInterface<THitCase>
{
};

TEST_P(Hits, AcceptTheParcelsWhoseShareMeetsTheCriterion)
{
    const THitCase& c = GetParam();
    WriteParWorld();
    LogInPar();
    // The criterion is read from the layer's settings, not passed with the call, so it has to be
    // set before the search.
    ParCfg()->SetPercentPlot(c.Percent);
    tSelPlotIds lots;
    // The search returns true also when no parcel is hit; the cases with an empty Expected rely on
    // that. False is left for a search that could not be made.
    ASSERT_TRUE(Par()->GetObjectLots(std::dynamic_pointer_cast<IMapObject>(c.Object()), lots, pmNone, QString()));
    QStringList got;
    for (const tSelPlotID& e : lots) {
        EXPECT_EQ(e.PlotID.CadNumber, ParCad);
        // This form of the search leaves the cadastral identifier empty, even with the cadastral
        // tables written. It is filled in when the caller supplies an open parcel table.
        EXPECT_TRUE(e.ISKNID.isEmpty());
        got << e.PlotID.PlotNumber.ToString();
    }
    got.sort();
    EXPECT_EQ(got, c.Expected);
}

// A band of parcel 12/3 from its west edge, Share of its area.
TMaker band(double Share)
{
    // The band reaches 10 m past the parcel at both ends in X, so the share depends on its width
    // alone: 0.0101 gives 1.01 m by 100 m, which is 101 m² of 10 000 m².
    return [Share] { return area(TSquare{700000, 1039990, 700000 + 100 * Share, 1040110}); };
}

// A line is measured against its own length: from 699925 to 700025 it has 25 m of 100 m in 12/3, a
// share of 0.25. An area is measured against the parcel: the band of 0.9001 passes pp90A although
// only 100 m of its 120 m length lie inside. Lying along the boundary or in the hole of 13 is no
// hit, and an area over both parts of 14 gives one entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hits,
    testing::Values(
        THitCase{"PointInside", [] { return point(700050, 1040050); }, ppAll, {"12/3"}},
        THitCase{"PointInHole", [] { return point(700300, 1040100); }, ppAll, {}},
        THitCase{"PointOutside", [] { return point(699000, 1040050); }, ppAll, {}},
        THitCase{"TextInside", [] { return text(700150, 1040050); }, ppAll, {"12/4"}},
        THitCase{"TextOutside", [] { return text(700150, 1040150); }, ppAll, {}},
        THitCase{"LineHalfInEach", [] { return line({{700050, 1040050}, {700150, 1040050}}); }, pp50A,
                 {"12/3", "12/4"}},
        THitCase{"LineHalfBelowNinety", [] { return line({{700050, 1040050}, {700150, 1040050}}); }, pp90A, {}},
        THitCase{"LineQuarterIn", [] { return line({{699925, 1040050}, {700025, 1040050}}); }, pp10A, {"12/3"}},
        THitCase{"LineAlongTheBoundaryOutside", [] { return line({{700000, 1039990}, {700000, 1040100}}); }, ppAll,
                 {}},
        THitCase{"AreaAboveOnePercent", band(0.0101), pp1A, {"12/3"}},
        THitCase{"AreaBelowOnePercent", band(0.0099), pp1A, {}},
        THitCase{"AreaAboveTenPercent", band(0.1001), pp10A, {"12/3"}},
        THitCase{"AreaBelowTenPercent", band(0.0999), pp10A, {}},
        THitCase{"AreaAboveHalf", band(0.5001), pp50A, {"12/3"}},
        THitCase{"AreaBelowHalf", band(0.4999), pp50A, {}},
        THitCase{"AreaAboveNinety", band(0.9001), pp90A, {"12/3"}},
        THitCase{"AreaBelowNinety", band(0.8999), pp90A, {}},
        THitCase{"AreaAboveNinetyNine", band(0.9901), pp99A, {"12/3"}},
        THitCase{"AreaBelowNinetyNine", band(0.9899), pp99A, {}},
        THitCase{"AreaCoveringTheParcel", [] { return area(TSquare{699990, 1039990, 700100, 1040110}); }, ppArea,
                 {"12/3"}},
        THitCase{"AreaLeavingASliver", band(0.9999), ppArea, {}},
        THitCase{"AreaInTheHole", [] { return area(TSquare{700260, 1040060, 700340, 1040140}); }, ppAll, {}},
        THitCase{"TwoObjectsOfOneParcel", [] { return area(TSquare{700420, 1040020, 700580, 1040080}); }, ppAll,
                 {"14"}}),
    [](const auto& i) { return std::string(i.param.Name); });

// The percentage criteria include their bound, so exactly 0.5 meets pp50A. ppAll wants anything
// above zero, and ppArea the full 1, for which 0.9999999 is not enough.
TEST_F(ParLayerTest, AcceptanceFollowsEachCriterionsBound)
{
    EXPECT_FALSE(TLayerPar::AcceptsHit(ppAll, 0));
    EXPECT_TRUE(TLayerPar::AcceptsHit(ppAll, 1e-8));
    EXPECT_TRUE(TLayerPar::AcceptsHit(pp1A, 0.01));
    EXPECT_TRUE(TLayerPar::AcceptsHit(pp10A, 0.1));
    EXPECT_TRUE(TLayerPar::AcceptsHit(pp50A, 0.5));
    EXPECT_TRUE(TLayerPar::AcceptsHit(pp90A, 0.9));
    EXPECT_TRUE(TLayerPar::AcceptsHit(pp99A, 0.99));
    EXPECT_FALSE(TLayerPar::AcceptsHit(ppArea, 0.9999999));
    EXPECT_TRUE(TLayerPar::AcceptsHit(ppArea, 1));
}

TEST_F(ParLayerTest, APictureHitsByItsBorder)
{
    auto plot = ParcelObject(Parcels()[0]);
    auto picture = NewMapObject<TObjPicture>();
    picture->SetOrigin(TMapCoordF(700000, 1040000));
    picture->SetWidth(30);
    picture->SetHeight(20);
    const TDynCoordFArray border = picture->Border();
    ASSERT_GE(border.size(), 4);
    // The picture's corner lies on the parcel's corner: a quarter of it, a
    // whole or none lies inside by its placing, never the parcel's whole.
    const double share = TLayerPar::PlotHitShare(*picture, *plot);
    const double expected =
        GetAreasSize(IntersectAreas(plot->GetElements(), {border}, iaoIntersection)) / GetAreasSize(plot->GetElements());
    EXPECT_DOUBLE_EQ(share, expected);
    EXPECT_GT(share, 0);
    // The picture measures 30 by 20, that is 600 of the parcel's 10 000 m², so the share cannot
    // pass 0.06; the small addition allows for rounding.
    EXPECT_LE(share, 600.0 / 10000 + 1e-9);
    picture->SetOrigin(TMapCoordF(690000, 1030000));
    EXPECT_EQ(TLayerPar::PlotHitShare(*picture, *plot), 0);
}

TEST_F(ParLayerTest, WithTheParcelTableEachEntryGetsItsCadastralIdentifier)
{
    WriteParWorld();
    LogInPar();
    TIdaError error;
    const IIsknParFilePtr par = TIsknParFile::Open(SysDb, error, nullptr, QString(), {ooTestType});
    ASSERT_TRUE(par);
    TLayerPar::TCookieLots cookie;
    // The open table makes the search add the identifiers, and the object list set below makes it
    // collect the parcel objects next to the entries. The table is opened here and so closed here,
    // after the search has read from it.
    cookie.ParTbl = par;
    TMapObjects objects;
    cookie.ObjLots = &objects;
    // The area runs from the middle of 12/3 across the width of 12/4 into 13, so it overlaps three
    // parcels and three objects are expected.
    ASSERT_TRUE(Par()->CollectObjectLots(area(TSquare{700050, 1040050, 700300, 1040080}), cookie, pmNone, QString()));
    par->Close();
    QStringList ids;
    for (const tSelPlotID& e : cookie.Lots)
        ids << e.PlotID.PlotNumber.ToString() + u'=' + e.ISKNID;
    ids.sort();
    EXPECT_EQ(ids, QStringList({"12/3=1001", "12/4=1002", "13=2003"})) << "13 is a building parcel";
    EXPECT_EQ(objects.GetCount(), 3);
}

TEST_F(ParLayerTest, TheListFormGivesTheParcelObjects)
{
    WriteParWorld();
    LogInPar();
    TMapObjects objects;
    objects.Add(std::dynamic_pointer_cast<IMapObject>(point(1, 1)));
    ASSERT_TRUE(Par()->GetObjectLots(area(TSquare{700420, 1040020, 700580, 1040080}), objects, pmNone, QString()));
    ASSERT_EQ(objects.GetCount(), 1) << "the list is emptied first; two parts of one parcel give one";
    EXPECT_EQ(objects.GetObject(0)->GetLayerType(), ltPar);
}

TEST_F(ParLayerTest, WithoutTheObjectFileTheSearchFailsAndLeavesNoEntries)
{
    WritePile();
    WriteList();
    LogInPar();
    // One entry is put in beforehand, so that the empty list at the end shows that the failed
    // search cleared it.
    tSelPlotIds lots{tSelPlotID{}};
    EXPECT_FALSE(Par()->GetObjectLots(std::dynamic_pointer_cast<IMapObject>(point(700050, 1040050)), lots, pmNone,
                                      QString()));
    EXPECT_TRUE(lots.isEmpty());
}

TEST_F(ParLayerTest, AllOverlappedParcelsWithTheirPercentOfAnArea)
{
    WriteParWorld();
    LogInPar();
    TMapObjects objects;
    objects.Add(std::dynamic_pointer_cast<IMapObject>(point(1, 1)));
    EXPECT_FALSE(Par()->GetObjectLotsAll(line({{700050, 1040050}, {700150, 1040050}}), objects, pmNone, QString()));
    EXPECT_EQ(objects.GetCount(), 1) << "a line is not served and leaves the list";
    // Covers half of 12/3 and the whole of 12/4, hence 50 and 100. The point that survived the
    // refused line is gone, since a served call starts the list afresh.
    ASSERT_TRUE(Par()->GetObjectLotsAll(area(TSquare{700050, 1040000, 700200, 1040100}), objects, pmNone, QString()));
    QStringList got;
    for (int i = 0; i < objects.GetCount(); ++i) {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(objects.GetObject(i));
        got << QString::number(obj->GetNumber()) + u'=' + obj->GetAppData(QStringLiteral("PlotPercent"));
    }
    got.sort();
    EXPECT_EQ(got, QStringList({"1=50", "2=100"}));
    // 30 m by 10 m is 300 m² of 10 000 m², or 3 percent; the value is the share of the parcel and
    // not of the area asked about.
    ASSERT_TRUE(Par()->GetObjectLotsAll(area(TSquare{700000, 1040000, 700030, 1040010}), objects, pmNone, QString()));
    ASSERT_EQ(objects.GetCount(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(objects.GetObject(0))->GetAppData(QStringLiteral("PlotPercent")),
              QStringLiteral("3"));
}

double percentOf(const IGrfObjectPtr& Obj)
{
    // Starts at -1, which no share can be, so a text that cannot be read does not pass for a
    // result. EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    double v = -1;
    EXPECT_TRUE(TryTextToFloat(Obj->GetAppData(QStringLiteral("Percent")), v, FormatSettings().DecimalSeparator));
    return v;
}

TEST_F(ParLayerTest, ByThePileTheSharesOfOneParcelsPiecesAddUp)
{
    WriteParWorld();
    LogInPar();
    // Half of the object lies in parcel 13 (the rest south of it): 30 % in
    // the pile's tile up to Y 700 300, 20 % in the next one.
    TGrfObjects plots;
    // The object has 100 m by 20 m, 2000 m², of which 1000 m² lie in 13: 60 m by 10 m in one tile
    // and 40 m by 10 m in the next. The two pieces have to come back as one parcel with 0.3 + 0.2
    // = 0.5, a fraction of the object and not a percentage of the parcel.
    ASSERT_TRUE(
        Par()->GetObjectLotsByPile(area(TSquare{700240, 1039990, 700340, 1040010}), plots, pmNone, QString()));
    ASSERT_EQ(plots.size(), 1);
    EXPECT_EQ(plots[0]->GetIdt(), TGrfIdt::Make(3, 3, 0, 3));
    EXPECT_NEAR(percentOf(plots[0]), 0.5, 1e-9);
    EXPECT_EQ(plots[0]->GetAppData(QStringLiteral("Percent")), FloatToStr(percentOf(plots[0])));
}

TEST_F(ParLayerTest, ByThePileMoreThanEightParcelsComeInOrderOfFirstAppearance)
{
    QList<TParcel> row;
    // Ten squares of 10 m side by side with object numbers 100 to 109. The area asked about covers
    // them exactly, so each has 100 m² of 1000 m², a share of 0.1.
    for (int i = 0; i < 10; ++i)
        row << TParcel{100 + i, uint32_t(200 + i), 0, 1,
                       {Ring(TSquare{700000.0 + 10 * i, 1040000, 700010.0 + 10 * i, 1040010})}, ""};
    WriteObj(row);
    WritePile(row);
    LogInPar();
    TGrfObjects plots;
    ASSERT_TRUE(Par()->GetObjectLotsByPile(area(TSquare{700000, 1040000, 700100, 1040010}), plots, pmNone, QString()));
    ASSERT_EQ(plots.size(), 10);
    QList<int32_t> numbers;
    for (const IGrfObjectPtr& p : plots) {
        numbers << p->GetNumber();
        EXPECT_NEAR(percentOf(p), 0.1, 1e-9);
    }
    // A sorted copy serves to check that the numbers run from 100 to 109 without a repeat, as
    // adjacent_find sees only neighbours. The original keeps its order for the comparison at the
    // end.
    QList<int32_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.first(), 100);
    EXPECT_EQ(sorted.last(), 109);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each parcel once";
    // The pile's read order is that of its tile: the collection keeps it.
    QList<int32_t> pileOrder;
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(Session(), SysDb, TLayerPar::PileTableName, QString(), false, error);
    ASSERT_TRUE(pile);
    pile->ReadRect(pmNone, QString(), {3}, MakePileKindArray({1}), 0, TMapRectF{{700000, 1040000}, {700100, 1040010}, 0},
                   nullptr,
                   [&](const IPileElementPtr& E) {
                       // One parcel can come from the pile in several pieces, so only its first
                       // appearance is noted; this gives the order that the search has to keep.
                       if (!pileOrder.contains(E->GetNumber()))
                           pileOrder << E->GetNumber();
                   },
                   nullptr, true);
    pile->Close();
    EXPECT_EQ(numbers, pileOrder);
}

} // namespace parlotstest
