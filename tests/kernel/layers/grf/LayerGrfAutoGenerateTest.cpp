// Automatic creation along a guiding line on a real store of the embedded
// engine: the sides each placement uses, the pairing of start and stop
// marks, the geometry of points, parallel lines and bands against values
// worked out by hand, the application data the application sees and the
// stored object does not keep, the action bracket and the archive step
// (also when nothing is made), marks that name no rule or station, kinds
// outside point to area, an interruption, and the messages of refusals.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"
#include "support/ArchiveRecorder.h"
#include "support/ProgressLines.h"

#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/LayerGrfAutoCreate.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>

namespace layergrfautogeneratetest {

using namespace grfcreate;

// Records the application data of every object at AcceptChanges and
// DbAdmin.
class TAutoApp : public TRecordingApp
{
public:
    // One entry for each AcceptChanges and DbAdmin call, in call order, so a test can compare both
    // what the application saw and when it saw it.
    QStringList Seen;
    // When set, AcceptChanges still records the object first and then refuses it, so Seen also
    // holds the refused objects.
    bool RefuseChanges = false;
    // Joins the non-empty values as "name=value" in the fixed order of the list below. A missing
    // value and an empty one both leave no trace, so an empty result means that none of these six
    // names holds anything.
    static QString Data(IGrfObject& O)
    {
        QStringList items;
        for (const char* name : {"Stat1", "Stat2", "Width", "Dist", "Mark", "StreetNumber"})
            if (!O.GetAppData(QString::fromLatin1(name)).isEmpty())
                items << QString::fromLatin1(name) + QLatin1Char('=') + O.GetAppData(QString::fromLatin1(name));
        return items.join(QLatin1Char(' '));
    }
    bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        Seen << QStringLiteral("accept ") + Data(GrfObj);
        // The refusal returns before the base class is called, so TRecordingApp does not take part
        // in AcceptChanges for a refused object.
        if (RefuseChanges) {
            LogText = cz("Tady ne");
            return false;
        }
        return TRecordingApp::AcceptChanges(Action, GrfObj, LogText);
    }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        Seen << QStringLiteral("admin ") + Data(*GrfObj);
        return TRecordingApp::DbAdmin(Action, GrfObj, LogText);
    }
};

// The archive's steps as "begin <caption>" and "end".
class TStepArchive : public karbo::test::TArchiveRecorder
{
public:
    // Begin and end share one list, so comparing it whole proves the order and the number of
    // archive steps, not just that they occurred.
    QStringList Log;
    void MemoryBegin(const QString& Caption, const QStringList&, uint32_t, TDateTime) override
    {
        Log << QStringLiteral("begin ") + Caption;
    }
    void MemoryEnd() override { Log << QStringLiteral("end"); }
};

// One rule of the document, written by Rules() under the same field names. The defaults describe a
// point rule on level 1, centred on the line. Kinds 1, 2 and 3 are the point, line and area
// classes that SetUp registers.
struct TRuleSpec
{
    int Level = 1;
    int Kind = 1;
    int Placement = plCenter;
    // The offset from the guiding line, which a centred placement does not use. For a band on a
    // side it is the near edge: distance 2 with width 1 covers offsets 2 to 3.
    double Distance = 0;
    double Width = 0;
};

// One mark. Rule and Stat are zero-based positions in the lists given to Rules(): with stations
// {0, 40, 100}, Stat 1 is the station 40. Values outside the lists are written as they are, which
// the tests of bad marks rely on.
struct TSignSpec
{
    int Rule;
    int Stat;
    int Type;
};

// Runs the layer's automatic creation over a straight line, so an expected X is simply 1970 plus
// the station in metres. Run() starts it, and Made() and Lines() then read back the stored objects
// and the progress messages.
class AutoGenerate : public CreateWorld
{
public:
    // The guiding line runs 100 m along +X through the window's centre.
    static constexpr TMapCoordF A = TMapCoordF(1020, 1970);
    static constexpr TMapCoordF B = TMapCoordF(1020, 2070);

    void SetUp() override
    {
        CreateWorld::SetUp();
        // The geometry checks cast to the point, line and area interfaces, so the real object
        // classes take the place of the TAttrObj classes, which TearDown registers again.
        RegisterMapObjectClass<TObjPoint>(1);
        RegisterMapObjectClass<TObjLine>(2);
        RegisterMapObjectClass<tObjArea>(3);
        Auto = std::make_shared<TAutoApp>();
        // Auto takes over from App as the layer's application but shares its Records and copies
        // its levels 1 and 2, so the records can be checked through the same member as in the base
        // fixture.
        Auto->Records = Records;
        Auto->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        Auto->RegisterLevel(App->GetLevel(1));
        Auto->RegisterLevel(App->GetLevel(2));
        Layer->SetApp(Auto);
        Archive = std::make_shared<TStepArchive>();
        Map->SetArchive(Archive);
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
    }
    void TearDown() override
    {
        // The scope goes first, while the presenter it was built with is still held by Progress.
        ProgressScope.reset();
        Map->SetArchive(nullptr);
        RegisterMapObjectClass<TAttrObj<1>>(1);
        RegisterMapObjectClass<TAttrObj<2>>(2);
        RegisterMapObjectClass<TAttrObj<3>>(3);
        if (App)
            App->Records.reset();
        Auto.reset();
        CreateWorld::TearDown();
    }

    // Builds the AutoCreate document that the layer reads. Marks refer to stations and rules by
    // position, so the order of Stations and Specs is part of the meaning. StatStart and StatStop
    // are written only when given; without them a station counts as metres from the start of the
    // line.
    static IXmlDocumentPtr Rules(const QList<double>& Stations, const QList<TRuleSpec>& Specs,
                                 const QList<TSignSpec>& Signs, const QList<QPair<QString, QString>>& AppParams = {},
                                 std::optional<double> StatStart = {}, std::optional<double> StatStop = {})
    {
        auto doc = TXmlDocument::Create(QStringLiteral("AutoCreate"));
        const IXmlNodePtr root = doc->DocumentElement();
        if (StatStart)
            root->WriteFloat(QStringLiteral("StatStart"), *StatStart);
        if (StatStop)
            root->WriteFloat(QStringLiteral("StatStop"), *StatStop);
        for (double s : Stations)
            root->WriteFloat(QStringLiteral("Stat"), s);
        // The marks are written ahead of the rules they point to, so a RuleIndex names a node that
        // comes later in the document.
        for (const TSignSpec& s : Signs) {
            const IXmlNodePtr n = root->Write(QStringLiteral("Sign"), QString());
            n->WriteInteger(QStringLiteral("RuleIndex"), s.Rule);
            n->WriteInteger(QStringLiteral("StatIndex"), s.Stat);
            n->WriteInteger(QStringLiteral("SignType"), s.Type);
        }
        for (const TRuleSpec& r : Specs) {
            const IXmlNodePtr n = root->Write(QStringLiteral("Rule"), QString());
            n->WriteInteger(QStringLiteral("Level"), r.Level);
            n->WriteInteger(QStringLiteral("Kind"), r.Kind);
            n->WriteInteger(QStringLiteral("Placement"), r.Placement);
            n->WriteFloat(QStringLiteral("Distance"), r.Distance);
            n->WriteFloat(QStringLiteral("Width"), r.Width);
        }
        // The node is left out when there are no parameters. Otherwise each pair becomes a value
        // under its own name, which the application later sees as application data of that name.
        if (!AppParams.isEmpty()) {
            const IXmlNodePtr app = root->Write(QStringLiteral("AppParam"), QString());
            for (const auto& [name, value] : AppParams)
                app->WriteStr(name, value);
        }
        return doc;
    }
    void Run(const IXmlDocumentPtr& Doc, const TDynCoordFArray& Line = {A, B}) { Layer->AutoGenerate(Line, Doc); }
    // The stored objects of the work file, in the order of their numbers.
    QList<IGrfObjectPtr> Made()
    {
        // Finds the objects by probing numbers 1 to 60 of each kind. An object numbered above 60
        // would be missed, so a test that creates more must raise the bound.
        QList<IGrfObjectPtr> out;
        const IGrfFilePtr f = OpenFile(Tbl);
        for (uint8_t kind = 1; kind <= 3; ++kind)
            for (int32_t n = 1; n <= 60; ++n)
                if (const IGrfObjectPtr o = f->ObjectReadGrf(TGrfIdt::Make(kind, 1, 0, n)))
                    out << o;
        // Sorting by number turns the list into creation order across the kinds, and the tests
        // index it that way. It relies on numbers being handed out in rising order and not shared
        // between kinds.
        std::sort(out.begin(), out.end(),
                  [](const IGrfObjectPtr& a, const IGrfObjectPtr& b) { return a->GetIdt().Number < b->GetIdt().Number; });
        return out;
    }
    // Positive on the side that plLeft uses and negative on the side of plRight. It is measured
    // from the straight line A to B, also in tests that run along a bent line.
    static double Signed(const TMapCoordF& P) { return SignedDistanceToLine(P, A, B); }
    // Gives an empty list for anything but a line or an area, so callers that take first() must
    // expect one of those two kinds.
    static TLines Elements(const IGrfObjectPtr& O)
    {
        if (const auto l = std::dynamic_pointer_cast<IObjLine>(O))
            return l->GetElements();
        if (const auto a = std::dynamic_pointer_cast<IObjArea>(O))
            return a->GetElements();
        return {};
    }
    // An object that is no point gives a default coordinate, so a wrong kind is left to the
    // coordinate checks instead of dereferencing a null pointer.
    static TMapCoordF Origin(const IGrfObjectPtr& O)
    {
        const auto p = std::dynamic_pointer_cast<IObjPoint>(O);
        return p ? p->GetOrigin() : TMapCoordF();
    }
    QStringList Lines() const
    {
        QStringList out;
        // Each text is taken by value because replace() changes it in place; the presenter's own
        // list keeps the icon tags.
        for (QString t : Progress->Lines)
            out << t.replace(QStringLiteral("<icon=491> "), QStringLiteral("W: "))
                       .replace(QStringLiteral("<icon=157> "), QStringLiteral("E: "));
        return out;
    }

    std::shared_ptr<TAutoApp> Auto;
    std::shared_ptr<TStepArchive> Archive;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    // Declared after Progress, so even without TearDown the scope would be destroyed before the
    // presenter's last reference here.
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
};

// ---- placements × sides -----------------------------------------------------------------------

struct TSideCase
{
    // Also becomes part of the generated test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* Name;
    int Placement;
    // The expected signed offsets in creation order: right side, centre, left side. A placement
    // that allows all three at distance 3 gives {-3, 0, 3}.
    QList<double> Offsets;
};

// gtest finds this by argument-dependent lookup and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const TSideCase& C, std::ostream* os) { *os << C.Name; }

class Sides : public AutoGenerate, public ::testing::WithParamInterface<TSideCase>
{
};

TEST_P(Sides, APointRuleMakesAPointOnEachSideThePlacementAllows)
{
    const TSideCase& c = GetParam();
    // The mark names station index 1, which is 40, so each point must lie at X = 1970 + 40 = 2010
    // whatever its side.
    Run(Rules({0, 40, 100}, {{1, 1, c.Placement, 3}}, {{0, 1, stStart}}));
    const QList<IGrfObjectPtr> made = Made();
    // Must stop the test on a mismatch, because the loop indexes Offsets by the position in made.
    ASSERT_EQ(made.size(), c.Offsets.size()) << Lines().join(cz(" / ")).toStdString();
    for (int k = 0; k < made.size(); ++k) {
        EXPECT_NEAR(Signed(Origin(made[k])), c.Offsets[k], 1e-6) << k;
        EXPECT_NEAR(Origin(made[k]).X, 2010, 1e-6) << k;
    }
}

// The distance is 3 in each case, so the centred one also shows that a centre placement ignores
// it: its offset is 0. A placement number outside the known ones produces all three objects.
INSTANTIATE_TEST_SUITE_P(Table, Sides,
                         ::testing::Values(TSideCase{"Center", plCenter, {0}}, TSideCase{"Left", plLeft, {3}},
                                           TSideCase{"Right", plRight, {-3}}, TSideCase{"Both", plBoth, {-3, 3}},
                                           TSideCase{"UnknownAllowsAll", 7, {-3, 0, 3}}),
                         [](const ::testing::TestParamInfo<TSideCase>& I) { return std::string(I.param.Name); });

// ---- marks --------------------------------------------------------------------------------------------

TEST_F(AutoGenerate, TwoStartsEndAtTheSameStopAndAStartAtTheLastStationGivesNothing)
{
    // The starts at 0 and 10 both run to the stop at 30, giving lengths 30 and 20. The start at
    // 100 has no stop after it and already stands at the end of the line, so its object would have
    // no length.
    Run(Rules({0, 10, 20, 30, 100}, {{1, 2, plCenter}},
              {{0, 0, stStart}, {0, 1, stStart}, {0, 3, stStop}, {0, 4, stStart}}));
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 2) << Lines().join(cz(" / ")).toStdString();
    EXPECT_NEAR(PolylineLength(Elements(made[0]).first()), 30, 1e-6);
    EXPECT_NEAR(PolylineLength(Elements(made[1]).first()), 20, 1e-6);
    // Both lines share the stop at 30, so the second one ends at X = 1970 + 30 = 2000.
    EXPECT_NEAR(Elements(made[1]).first().last().X, 2000, 1e-6);
    // The zero-length object at the last station is dropped without a word.
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(AutoGenerate, PointRulesIgnoreStopMarks)
{
    // The start is listed after the two stops. Only it yields a point, at station 0 and hence X
    // 1970.
    Run(Rules({0, 50, 100}, {{1, 1, plCenter}}, {{0, 1, stStop}, {0, 2, stStop}, {0, 0, stStart}}));
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 1);
    EXPECT_NEAR(Origin(made[0]).X, 1970, 1e-6);
}

TEST_F(AutoGenerate, MarksOfMissingRulesOrStationsAndKindsBeyondAreasMakeNothing)
{
    // Each mark fails for one reason of its own: no rule 9, no station 7, no station -1, a rule of
    // kind 8, a rule of kind 0, and finally a good rule and station with a mark type that is
    // neither start nor stop.
    Run(Rules({0, 50, 100}, {{1, 1, plCenter}, {1, 8, plCenter}, {1, 0, plCenter}},
              {{9, 0, stStart}, {0, 7, stStart}, {0, -1, stStart}, {1, 0, stStart}, {2, 1, stStart}, {0, 1, 5}}));
    EXPECT_TRUE(Made().isEmpty());
    // The marks must be dropped before a number is asked for, otherwise the application's number
    // series would be used up by objects that are never made.
    EXPECT_FALSE(Auto->Calls.contains(QStringLiteral("newidt")));
    // The good mark of the same document still counts.
    Run(Rules({0, 50, 100}, {{1, 1, plCenter}}, {{9, 0, stStart}, {0, 1, stStart}}));
    ASSERT_EQ(Made().size(), 1);
    EXPECT_NEAR(Origin(Made()[0]).X, 2020, 1e-6);
}

TEST_F(AutoGenerate, EqualStationingCreatesNothingButStillBracketsTheAction)
{
    // The mark is good in itself, but a range from 20 to 20 has no length that could be mapped
    // onto the line, so no position can be worked out.
    Run(Rules({0, 50, 100}, {{1, 1, plCenter}}, {{0, 1, stStart}}, {}, 20.0, 20.0));
    EXPECT_TRUE(Made().isEmpty());
    // The whole call list is compared, so nothing besides the opening and closing of the action
    // may reach the application.
    EXPECT_EQ(Auto->Calls, QStringList({QStringLiteral("begin %1").arg(int(dbaAutoCreate)),
                                        QStringLiteral("end %1").arg(int(dbaAutoCreate))}));
    EXPECT_EQ(Archive->Log, QStringList({cz("begin automatická tvorba objektů"), QStringLiteral("end")}));
}

TEST_F(AutoGenerate, ADocumentOfAnotherNameDoesNothing)
{
    // The root must be named AutoCreate. Another name and a null document both end the run before
    // the action and the archive step are opened, unlike a valid document that merely makes
    // nothing.
    auto doc = TXmlDocument::Create(QStringLiteral("Rules"));
    Layer->AutoGenerate({A, B}, doc);
    Layer->AutoGenerate({A, B}, nullptr);
    EXPECT_TRUE(Auto->Calls.isEmpty());
    EXPECT_TRUE(Archive->Log.isEmpty());
}

TEST_F(AutoGenerate, AStationBeyondTheEndExtendsTheLastSegment)
{
    // The line bends at (1020, 2020) towards +Y; 120 lies 20 m beyond its end.
    const TDynCoordFArray bent{A, TMapCoordF(1020, 2020), TMapCoordF(1070, 2020)};
    // Both legs are 50 m long, so station 120 lies 20 m past the end at (1070, 2020). Carried on
    // in the direction of the last leg, that gives Y = 1070 + 20 = 1090 with X unchanged.
    Run(Rules({0, 120}, {{1, 1, plCenter}}, {{0, 1, stStart}}), bent);
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 1);
    EXPECT_NEAR(Origin(made[0]).Y, 1090, 1e-6);
    EXPECT_NEAR(Origin(made[0]).X, 2020, 1e-6);
}

TEST_F(AutoGenerate, StationingMapsLinearlyOntoTheLine)
{
    // Stations 1000 to 1200 over the 100 m line: 1100 is its middle.
    Run(Rules({1000, 1100, 1200}, {{1, 1, plCenter}}, {{0, 1, stStart}}, {}, 1000.0, 1200.0));
    ASSERT_EQ(Made().size(), 1);
    // The range of 200 covers 100 m, so one unit is half a metre: (1100 - 1000) * 0.5 = 50 m from
    // A, and 1970 + 50 = 2020.
    EXPECT_NEAR(Origin(Made()[0]).X, 2020, 1e-6);
}

// ---- geometry ------------------------------------------------------------------------------------------

TEST_F(AutoGenerate, PointsLieBesideTheLineTurnedTowardsIt)
{
    // The first rule makes two points, right before left, and the second one makes the centre
    // point, which fixes the meaning of made[0] to made[2].
    Run(Rules({0, 25, 100}, {{1, 1, plBoth, 4}, {1, 1, plCenter, 4}}, {{0, 1, stStart}, {1, 1, stStart}}));
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 3);
    const auto right = std::dynamic_pointer_cast<IObjPoint>(made[0]);
    const auto left = std::dynamic_pointer_cast<IObjPoint>(made[1]);
    const auto centre = std::dynamic_pointer_cast<IObjPoint>(made[2]);
    EXPECT_NEAR(Signed(right->GetOrigin()), -4, 1e-6);
    EXPECT_NEAR(Signed(left->GetOrigin()), 4, 1e-6);
    EXPECT_NEAR(left->GetOrigin().X, 1995, 1e-6);
    // Across the line, which runs along the reference direction: a quarter
    // turn, one side against the other.
    constexpr double Pi = std::numbers::pi;
    // remainder() brings the angle into the range from -Pi to Pi and fabs() drops its sign, so
    // whole turns and the direction of turning make no difference to the check.
    EXPECT_NEAR(std::fabs(std::remainder(left->GetRotation(), 2 * Pi)), Pi / 2, 1e-5);
    EXPECT_NEAR(std::fabs(std::remainder(left->GetRotation() - right->GetRotation(), 2 * Pi)), Pi, 1e-5);
    // A centred point is not turned at all, so the comparison can be exact.
    EXPECT_EQ(centre->GetRotation(), 0);
}

TEST_F(AutoGenerate, ParallelLinesFollowTheLineRoundACorner)
{
    // A right-angled bend at (1020, 2020): 15° is far below it, so the
    // corner keeps one mitred vertex on either side.
    const TDynCoordFArray bent{A, TMapCoordF(1020, 2020), TMapCoordF(1070, 2020)};
    Run(Rules({0, 100}, {{1, 2, plBoth, 5}}, {{0, 0, stStart}, {0, 1, stStop}}), bent);
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 2);
    // Worked out for offset 5: the outer line moves both legs away from the bend and meets at
    // (1015, 2025), 55 m per leg; the inner one meets at (1025, 2015), 45 m per leg.
    const TDynCoordFArray outer{TMapCoordF(1015, 1970), TMapCoordF(1015, 2025), TMapCoordF(1070, 2025)};
    const TDynCoordFArray inner{TMapCoordF(1025, 1970), TMapCoordF(1025, 2015), TMapCoordF(1070, 2015)};
    QList<TDynCoordFArray> got;
    for (const IGrfObjectPtr& o : made) {
        const TLines e = Elements(o);
        ASSERT_EQ(e.size(), 1);
        // Three vertices mean that the corner was neither rounded nor split. The count also has to
        // be checked here because same() reads as many vertices from its second argument as its
        // first one has.
        ASSERT_EQ(e.first().size(), 3);
        got << e.first();
    }
    const auto same = [](const TDynCoordFArray& a, const TDynCoordFArray& b) {
        for (int i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].Y - b[i].Y) > 1e-6 || std::fabs(a[i].X - b[i].X) > 1e-6)
                return false;
        return true;
    };
    // The right side (made first) and the left one, as the offsets count sides.
    const bool rightOuter = Signed(TMapCoordF(1015, 2000)) < 0;
    // The side is worked out with Signed() rather than assumed, so the check stays tied to the
    // sign convention of the offsets. What is fixed is the order: right before left.
    EXPECT_TRUE(same(got[0], rightOuter ? outer : inner));
    EXPECT_TRUE(same(got[1], rightOuter ? inner : outer));
}

TEST_F(AutoGenerate, BandsLieBetweenTheirOffsets)
{
    // The first rule makes a band on either side between stations 20 and 60, the second a centred
    // one over the whole line. The centred band ignores its distance of 7 and spreads its width of
    // 4 evenly, from -2 to 2.
    Run(Rules({0, 20, 60, 100}, {{1, 3, plBoth, 2, 1}, {1, 3, plCenter, 7, 4}},
              {{0, 1, stStart}, {0, 2, stStop}, {1, 0, stStart}, {1, 3, stStop}}));
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 3) << Lines().join(cz(" / ")).toStdString();
    const QList<QPair<double, double>> expected{{-3, -2}, {2, 3}, {-2, 2}};
    for (int k = 0; k < 3; ++k) {
        const TLines e = Elements(made[k]);
        ASSERT_EQ(e.size(), 1);
        // The limits start beyond any real value so that the first vertex replaces them. Only the
        // extent of the outline is compared, so the number and order of its vertices may vary.
        double lo = 1e9, hi = -1e9, xlo = 1e9, xhi = -1e9;
        for (const TMapCoordF& p : e.first()) {
            lo = std::min(lo, Signed(p));
            hi = std::max(hi, Signed(p));
            xlo = std::min(xlo, p.X);
            xhi = std::max(xhi, p.X);
        }
        EXPECT_NEAR(lo, expected[k].first, 1e-6) << k;
        EXPECT_NEAR(hi, expected[k].second, 1e-6) << k;
        // Stations 20 and 60 become X 1990 and 2030 for the two side bands; the centred one
        // reaches from 1970 to 2070.
        EXPECT_NEAR(xlo, k < 2 ? 1990 : 1970, 1e-6) << k;
        EXPECT_NEAR(xhi, k < 2 ? 2030 : 2070, 1e-6) << k;
    }
}

// ---- application data -------------------------------------------------------------------------------

TEST_F(AutoGenerate, TheApplicationSeesTheRunsDataAndTheStoredObjectDoesNot)
{
    Run(Rules({0, 12.5, 100}, {{1, 2, plLeft, 1.5, 0}}, {{0, 1, stStart}, {0, 2, stStop}},
              {{QStringLiteral("Mark"), QStringLiteral("X7")}, {QStringLiteral("StreetNumber"), QStringLiteral("31")}}));
    // The order follows the name list in Data(). Fractions go through FloatToStr so that the
    // expected text is formatted by the same function and not by a literal typed here. Width=0 is
    // listed because "0" is not an empty value.
    const QString data = QStringLiteral("Stat1=") + FloatToStr(12.5) + QStringLiteral(" Stat2=100 Width=0 Dist=") +
                         FloatToStr(1.5) + QStringLiteral(" Mark=X7 StreetNumber=31");
    // One object causes one accept followed by one admin, and both must already see the full data,
    // parameters of the document included.
    EXPECT_EQ(Auto->Seen, QStringList({QStringLiteral("accept ") + data, QStringLiteral("admin ") + data}));
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(TAutoApp::Data(*made[0]), QString());
    // The count covers application data under names that Data() does not look for.
    EXPECT_EQ(made[0]->GetAppDataCount(), 0);
    // The application's record was written with the object.
    EXPECT_TRUE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, made[0]->GetIdt().Number)));
    EXPECT_EQ(Auto->Calls.first(), QStringLiteral("begin %1").arg(int(dbaAutoCreate)));
    EXPECT_EQ(Auto->Calls.last(), QStringLiteral("end %1").arg(int(dbaAutoCreate)));
    EXPECT_EQ(Archive->Log, QStringList({cz("begin automatická tvorba objektů"), QStringLiteral("end")}));
}

TEST_F(AutoGenerate, RefusalsAreWarningsAndTheRunGoesOn)
{
    // The application now hands out no number. Two marks give two warnings, which shows that the
    // first refusal does not end the run.
    Auto->NewIdt = false;
    Run(Rules({0, 50, 100}, {{1, 1, plCenter}}, {{0, 0, stStart}, {0, 1, stStart}}));
    EXPECT_TRUE(Made().isEmpty());
    EXPECT_EQ(Lines(), QStringList({QStringLiteral("W: ") + cz("Číselná řada je vyčerpána"),
                                    QStringLiteral("W: ") + cz("Číselná řada je vyčerpána")}));
    // The presenter gathers lines over both runs, so the warnings of the first half must go before
    // the second is compared.
    Progress->Lines.clear();
    Auto->NewIdt = true;
    Auto->RefuseChanges = true;
    Run(Rules({0, 50, 100}, {{1, 1, plCenter}}, {{0, 0, stStart}, {0, 1, stStart}}));
    EXPECT_TRUE(Made().isEmpty());
    EXPECT_EQ(Lines(), QStringList({QStringLiteral("W: Tady ne"), QStringLiteral("W: Tady ne")}));
    // Nothing of the refused objects' records stays.
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_FALSE(Records->ObjectExists(TGrfIdt::Make(1, 1, 0, n))) << n;
}

TEST_F(AutoGenerate, AnInterruptionKeepsTheObjectsAlreadyStored)
{
    // The old scope is ended explicitly. A plain assignment would build the new scope first and
    // destroy the old one only afterwards, leaving the old destructor to run last.
    ProgressScope.reset();
    auto interrupting = std::make_shared<karbo::test::TInterruptingLines>(1);
    // Progress must point to the new presenter as well, since Lines() reads from it.
    Progress = interrupting;
    ProgressScope = std::make_unique<TProgressPresenterScope>(interrupting);
    // Three points are due, at stations 0, 30 and 60. The interruption comes after the first, so
    // only the one at X 1970 remains, and the action is still closed.
    Run(Rules({0, 30, 60, 100}, {{1, 1, plCenter}}, {{0, 0, stStart}, {0, 1, stStart}, {0, 2, stStart}}));
    const QList<IGrfObjectPtr> made = Made();
    ASSERT_EQ(made.size(), 1);
    EXPECT_NEAR(Origin(made[0]).X, 1970, 1e-6);
    EXPECT_EQ(Auto->Calls.last(), QStringLiteral("end %1").arg(int(dbaAutoCreate)));
}

} // namespace layergrfautogeneratetest
