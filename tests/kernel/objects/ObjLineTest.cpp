// The line object: its description section and XML form, the element and
// point operations with their index errors, measures, clean-up, geometry and
// the conversion to pile lines.
#include "LineTestSupport.h"
#include "kernel/base/Transformation.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"
#include "support/LogCapture.h"
#include "support/PlainStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace objlinetest {

using namespace objtest;

namespace {

// TObjLine keeps InfoDescription from outside callers; the using declaration republishes it so
// that the last test can call it directly.
class TInfoLine : public TObjLine
{
public:
    using TObjLine::InfoDescription;
};

std::shared_ptr<TObjLine> NewLine() { return NewMapObject<TObjLine>(); }

QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }
QByteArray Pt(double Y, double X) { return PointField(Y, X); }

const TDynCoordFArray E1{{100.0, 200.0}, {110.0, 200.0}, {110.0, 215.5}};
const TDynCoordFArray E2{{50.0, 60.0}, {51.0, 61.0}};

// The common subject: element 0 has 3 points and element 1 has 2, so 2 is the first bad element
// index and 1/2 the first bad point of the second element. The expected messages of the index
// cases rest on these counts.
std::shared_ptr<TObjLine> TwoElements()
{
    auto o = NewLine();
    o->SetElements({E1, E2});
    return o;
}

// Two elements of 3 and 2 points (the first point rounded to millimetres),
// backward, stationing (True, 100, 250).
QByteArray FixtureV2()
{
    // Field order of version 2: version, number of elements, then for each element its point count
    // and points; after them the direction, a byte telling whether stationing follows and, if so,
    // its swap flag and both ends.
    return U8(2) + U16(2) + U16(3) + Pt(100.0004, 200) + Pt(110, 200) + Pt(110, 215.5) + U16(2) + Pt(50, 60)
           + Pt(51, 61) + U8(2) + U8(1) + U8(1) + FloatField(100) + FloatField(250);
}

// ---- description section ----

TEST(ObjLineDescription, Version2IsWrittenBitExactAndReadBack)
{
    auto o = TwoElements();
    // Storing rounds to millimetres: 100.0004 goes out as 100.000, which is why the line read back
    // equals E1 exactly.
    o->SetCoord(0, 0, TMapCoordF(100.0004, 200));
    o->SetTrafficDirection(tdBackward);
    o->SetStationing(TStationing{true, 100, 250});
    EXPECT_EQ(DescriptionSectionOf(*o), FixtureV2());

    auto back = NewLine();
    LoadDescriptionOf(*back, FixtureV2());
    EXPECT_EQ(back->GetElements(), (TLines{E1, E2}));
    EXPECT_EQ(back->GetTrafficDirection(), tdBackward);
    EXPECT_EQ(back->GetStationing(), (TStationing{true, 100, 250}));
}

TEST(ObjLineDescription, AClearedLineWritesNoSectionAndADirectionAloneOne)
{
    auto o = NewLine();
    // A line with nothing to store reports no section; the direction is enough to make one, with
    // zero elements and a zero byte for the missing stationing.
    EXPECT_FALSE(o->EntityExist(dynDescription));
    o->SetTrafficDirection(tdForward);
    EXPECT_TRUE(o->EntityExist(dynDescription));
    EXPECT_EQ(DescriptionSectionOf(*o), U8(2) + U16(0) + U8(1) + U8(0));
}

TEST(ObjLineDescription, AnEmptyStationingIsNotStoredAndReadsAsNone)
{
    auto o = NewLine();
    o->SetStationing(TStationing{true, 100, 100});
    EXPECT_FALSE(o->EntityExist(dynDescription));
    // An element is needed to get a section at all; its last two bytes are then the two-way
    // direction and the zero that says no stationing follows.
    o->ElementAdd(E2);
    const QByteArray bytes = DescriptionSectionOf(*o);
    EXPECT_EQ(bytes.right(2), U8(0) + U8(0));
    auto back = NewLine();
    // A value set beforehand shows that reading clears it and doesn't merely leave it unset.
    back->SetStationing(TStationing{false, 1, 2});
    LoadDescriptionOf(*back, bytes);
    EXPECT_EQ(back->GetStationing(), TStationing());
}

TEST(ObjLineDescription, OlderVersions)
{
    // Version 0 (object stored as 0.0): no version byte, one skipped byte per
    // element, no direction or stationing.
    auto o = NewLine();
    // The direction is set first because version 0 doesn't carry one: after the load it must still
    // be there.
    o->SetTrafficDirection(tdForward);
    // The object version 0.0 tells the reader not to expect a version byte; otherwise the first
    // byte of the element count would be taken for one. The 0x55 bytes must be skipped whatever
    // they hold.
    LoadDescriptionOf(*o, U16(2) + U8(0x55) + U16(1) + Pt(1, 2) + U8(0x55) + U16(2) + Pt(3, 4) + Pt(5, 6),
                         TVersion{0, 0});
    EXPECT_EQ(o->GetElements(), (TLines{{{1, 2}}, {{3, 4}, {5, 6}}}));
    EXPECT_EQ(o->GetTrafficDirection(), tdForward);
    // Version 1: counts and points only.
    auto v1 = NewLine();
    LoadDescriptionOf(*v1, U8(1) + U16(1) + U16(2) + Pt(3, 4) + Pt(5, 6));
    EXPECT_EQ(v1->GetElements(), (TLines{{{3, 4}, {5, 6}}}));
    // Version 3 is unknown.
    auto v3 = NewLine();
    try {
        LoadDescriptionOf(*v3, U8(3) + U16(0));
        FAIL() << "no error";
    } catch (const EObjectReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("neznámá verze popisu tvaru (3)"));
    }
}

TEST(ObjLineDescription, EveryTruncationReadsWithoutCrashAndHugeCountsFail)
{
    const QByteArray full = FixtureV2();
    // All cuts are tried, from no byte to the complete section, so multi-byte fields are also
    // broken in their middle.
    for (int n = 0; n <= full.size(); ++n) {
        auto o = NewLine();
        try {
            LoadDescriptionOf(*o, full.left(n));
            EXPECT_LE(o->GetTotalCoordCount(), 5) << n;
        } catch (const EObjectReadError&) {
            // Only a count whose points are not all there fails.
            EXPECT_LT(n, 3 + 2 + 24 + 2 + 16) << n;
        }
    }
    // The first count announces elements with no data behind it, the second announces points of
    // which one is there. Both must fail without altering the line, so new elements may replace
    // the old ones only after the read has succeeded.
    for (const QByteArray& bad : QList<QByteArray>{U8(2) + U16(65535), U8(2) + U16(1) + U16(65535) + Pt(1, 1)}) {
        auto o = NewLine();
        o->SetElements({E1});
        EXPECT_THROW(LoadDescriptionOf(*o, bad), EObjectReadError);
        EXPECT_EQ(o->GetElements(), TLines{E1}) << "a failed read keeps the elements";
    }
}

TEST(ObjLineDescription, ALineBeyondTheStoredLimitsFailsItsSave)
{
    karbo::test::LogCapture Log;
    auto o = NewLine();
    // Counts are stored in 16 bits, so 65535 is the limit and 70000 points can't be written.
    o->ElementAdd(TDynCoordFArray(70000, TMapCoordF(1, 1)));
    EXPECT_THROW(DescriptionSectionOf(*o), EObjectWriteError);
    TGrfFileRec rec;
    // The section writer throws, but saving the object turns that into one logged error and a
    // record without data, so no shortened line is stored.
    o->SaveToData(rec);
    EXPECT_TRUE(RecData(rec).isEmpty());
    ASSERT_EQ(Log.Lines(mtErr).size(), 1);
    EXPECT_TRUE(Log.Lines(mtErr).first().contains(QStringLiteral("příliš mnoho vrcholů prvku (70000)")));
}

TEST(ObjLineDescription, WholeObjectRoundTripThroughTheRecord)
{
    auto o = TwoElements();
    o->SetLineColor(7);
    o->SetStationing(TStationing{false, 0, 12.5f});
    TGrfFileRec rec;
    o->SaveToData(rec);
    // The factory finds classes that have been registered, so this must precede both lookups; kind
    // 2 and the class name, here in lower case, lead to the same class.
    RegisterGrfObjectClasses();
    auto back = std::dynamic_pointer_cast<TObjLine>(CreateMapObjectByKind(2));
    ASSERT_TRUE(back);
    EXPECT_EQ(CreateMapObjectByClassName(QStringLiteral("tobjline"))->GetKind(), 2);
    QString log;
    ASSERT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(back->GetElements(), o->GetElements());
    EXPECT_EQ(back->GetLineColor(), 7);
    EXPECT_EQ(back->GetStationing(), o->GetStationing());
}

// A redraw loads record after record into one line, from streams in
// memory that it reads in place. For every cut of a stored line (styles,
// display, description), loaded in turn into one line from memory and into
// another through a stream's own calls, both give the same answer, error
// text, elements and display.
TEST(ObjLineDescription, ALineReadInPlaceIsTheLineReadThroughTheStream)
{
    auto o = TwoElements();
    o->SetLineColor(7);
    o->SetLineWidth({1.5, muPixel});
    o->SetTrafficDirection(tdBackward);
    o->SetStationing(TStationing{true, 100, 250});
    TGrfFileRec rec;
    o->SaveToData(rec);
    const QByteArray stored = RecData(rec);
    ASSERT_GT(stored.size(), 60);
    // Both lines live through the whole loop and aren't made anew: what a failed load leaves
    // behind is carried into the next one, and must be the same on both sides.
    auto inPlace = NewLine();
    auto throughCalls = NewLine();
    int loaded = 0;
    for (int cut = stored.size(); cut >= 0; --cut) {
        SCOPED_TRACE(cut);
        const QByteArray bytes = stored.left(cut);
        const auto load = [&](TObjLine& Line, const IStreamPtr& Data) {
            TGrfFileRec r = rec;
            r.Data = Data;
            QString log;
            const bool ok = Line.LoadFromData(r, log);
            return std::make_pair(ok, log);
        };
        const auto a = load(*inPlace, NewMemoryIStream(bytes));
        const auto b = load(*throughCalls, std::make_shared<karbo::test::TPlainStream>(bytes));
        EXPECT_EQ(a.first, b.first);
        EXPECT_EQ(a.second, b.second);
        EXPECT_EQ(inPlace->GetElements(), throughCalls->GetElements());
        EXPECT_TRUE(SameLineDisplay(inPlace->GetDisplay(), throughCalls->GetDisplay()));
        EXPECT_EQ(inPlace->GetTrafficDirection(), throughCalls->GetTrafficDirection());
        EXPECT_EQ(inPlace->GetStationing(), throughCalls->GetStationing());
        loaded += a.first;
    }
    // Without this, two readers that refuse all input would agree and pass.
    EXPECT_GT(loaded, 0);
    QString log;
    // After the last cuts the line must still take a complete record, so no failure may leave it
    // in a state that spoils the next load.
    rec.Data = NewMemoryIStream(stored);
    ASSERT_TRUE(inPlace->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(inPlace->GetElements(), o->GetElements());
    EXPECT_EQ(inPlace->GetLineColor(), 7);
    EXPECT_EQ(inPlace->GetStationing(), o->GetStationing());
}

// ---- XML ----

TEST(ObjLineXml, RoundTrip)
{
    auto o = TwoElements();
    o->SetTrafficDirection(tdForward);
    o->SetStationing(TStationing{true, 10, 20.5f});
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescription(node);
    const IXmlNodePtr desc = node->Find(QStringLiteral("description"));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Caption(), QStringLiteral("grafický popis"));
    EXPECT_EQ(desc->Find(QStringLiteral("element"), 1)->Caption(), QStringLiteral("prvek č. 2"));
    EXPECT_EQ(desc->Find(QStringLiteral("traffic-direction"))->Description(), QStringLiteral("směr tam"));
    auto back = NewLine();
    back->LoadDescription(node);
    EXPECT_EQ(back->GetElements(), o->GetElements());
    EXPECT_EQ(back->GetTrafficDirection(), tdForward);
    EXPECT_EQ(back->GetStationing(), (TStationing{true, 10, 20.5f}));
}

TEST(ObjLineXml, AnotherVersionReadsAnEmptyLine)
{
    auto o = TwoElements();
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescription(node);
    // The XML form has its own version number: 2 is valid in the stored section but not here. It
    // leads to an empty line, not to an exception.
    node->Find(QStringLiteral("description"))->Find(QStringLiteral("ver"))->SetValue(2);
    auto back = NewLine();
    back->ClearDescription();
    back->LoadDescription(node);
    EXPECT_EQ(back->GetElementCount(), 0);
}

TEST(ObjLineXml, ACountAboveTheElementsPresentReadsThosePresent)
{
    karbo::test::LogCapture Log;
    auto o = TwoElements();
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescription(node);
    const IXmlNodePtr desc = node->Find(QStringLiteral("description"));
    // Two billion elements and nine points are cut down to the nodes present, with one warning for
    // each wrong count. The second count belongs to the element at index 0, which the message
    // calls 1.
    desc->Find(QStringLiteral("element-count"))->SetValue(2000000000);
    desc->Find(QStringLiteral("element"), 0)->Find(QStringLiteral("coord-count"))->SetValue(9);
    auto back = NewLine();
    back->LoadDescription(node);
    EXPECT_EQ(back->GetElements(), (TLines{E1, E2}));
    EXPECT_EQ(Log.Lines(mtWrn),
              (QStringList{QStringLiteral("TObjLine: the description announces 2000000000 elements and holds 2"),
                           QStringLiteral("TObjLine: element 1 announces 9 points and holds 3")}));
}

// ---- index errors ----

struct IndexCase
{
    const char* name;
    std::function<void(TObjLine&)> call;
    const char* message;
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class ObjLineIndex : public ::testing::TestWithParam<IndexCase>
{};

TEST_P(ObjLineIndex, ShowsItsMessageAndChangesNothing)
{
    QuietScope quiet;
    karbo::test::LogCapture Log;
    auto o = TwoElements();
    GetParam().call(*o);
    // Joining with a bar lets one string hold several messages and makes an unexpected extra one
    // fail.
    EXPECT_EQ(Log.Lines(mtErr).join(u'|'), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(o->GetElements(), (TLines{E1, E2}));
}

const TMapCoordF P{7, 8};

// Several cases use the first index past the end: element 2 of 2, or point 1/2 of a two-point
// element. CoordInsert allows the index equal to the count, which appends, so it is probed with 3;
// ElementInsert refuses the count itself. A failing getter returns a default: 0 for a count, an
// empty array or TMapCoordF(). The getters of the first, last and prelast point ask GetCoordCount,
// which logs its own error and returns 0, and then report an empty element: hence two messages.
INSTANTIATE_TEST_SUITE_P(
    Operations, ObjLineIndex,
    ::testing::Values(
        IndexCase{"GetCoord",
                  [](TObjLine& o) { EXPECT_EQ(o.GetCoord(5, 0), TMapCoordF()); },
                  "TObjLine: Index out of bounds in GetCoord (5/0)"},
        IndexCase{"SetCoord", [](TObjLine& o) { o.SetCoord(1, 2, P); }, "TObjLine: Index out of bounds in SetCoord (1/2)"},
        IndexCase{"SetCoordCount", [](TObjLine& o) { o.SetCoordCount(0, -1); },
                  "TObjLine: Index out of bounds in SetCoordCount (0/-1)"},
        IndexCase{"GetCoordCount", [](TObjLine& o) { EXPECT_EQ(o.GetCoordCount(-1), 0); },
                  "TObjLine: Index out of bounds in GetCoordCount (-1)"},
        IndexCase{"SetElementCount", [](TObjLine& o) { o.SetElementCount(-3); },
                  "TObjLine: Index out of bounds in SetElementCount (-3)"},
        IndexCase{"GetElementCoords", [](TObjLine& o) { EXPECT_TRUE(o.GetElementCoords(2).isEmpty()); },
                  "TObjLine: Index out of bounds in GetElementCoords (2)"},
        IndexCase{"SetElementCoords", [](TObjLine& o) { o.SetElementCoords(2, E1); },
                  "TObjLine: Index out of bounds in SetElementCoords (2)"},
        IndexCase{"GetElement", [](TObjLine& o) { EXPECT_TRUE(o.GetElement(9).isEmpty()); },
                  "TObjLine: Index out of bounds in GetElement (9)"},
        IndexCase{"SetElement", [](TObjLine& o) { o.SetElement(2, E1); },
                  "TObjLine: Index out of bounds in SetElement (2)"},
        IndexCase{"CoordAdd", [](TObjLine& o) { EXPECT_EQ(o.CoordAdd(2, P), -1); },
                  "TObjLine: Index out of bounds in CoordAdd (2)"},
        IndexCase{"CoordInsert_past_the_end", [](TObjLine& o) { o.CoordInsert(1, 3, P); },
                  "TObjLine: Index out of bounds in CoordInsert (1/3)"},
        IndexCase{"CoordDelete", [](TObjLine& o) { o.CoordDelete(1, 2); },
                  "TObjLine: Index out of bounds in CoordDelete (1/2)"},
        IndexCase{"CoordSwapAll", [](TObjLine& o) { o.CoordSwapAll(2); },
                  "TObjLine: Index out of bounds in CoordSwapAll (2)"},
        IndexCase{"ElementDelete", [](TObjLine& o) { o.ElementDelete(2); },
                  "TObjLine: Index out of bounds in ElementDelete (2)"},
        IndexCase{"ElementInsert_at_the_count", [](TObjLine& o) { o.ElementInsert(2, E1); },
                  "TObjLine: Index out of bounds in ElementInsert (2)"},
        IndexCase{"FirstCoord_bad_element",
                  [](TObjLine& o) { EXPECT_EQ(o.GetElementFirstCoord(4), TMapCoordF()); },
                  "TObjLine: Index out of bounds in GetCoordCount (4)|"
                  "TObjLine: Element is empty in GetElementFirstCoord (4)"},
        IndexCase{"LastCoord_bad_element", [](TObjLine& o) { EXPECT_EQ(o.GetElementLastCoord(-2), TMapCoordF()); },
                  "TObjLine: Index out of bounds in GetCoordCount (-2)|"
                  "TObjLine: Element is empty in GetElementLastCoord (-2)"},
        IndexCase{"PrelastCoord_bad_element",
                  [](TObjLine& o) { EXPECT_EQ(o.GetElementPrelastCoord(3), TMapCoordF()); },
                  "TObjLine: Index out of bounds in GetCoordCount (3)|"
                  "TObjLine: Element is empty in GetElementPrelastCoord (3)"}),
    karbo::test::CaseName());

TEST(ObjLineElements, EdgeCasesOfTheElementOperations)
{
    QuietScope quiet;
    karbo::test::LogCapture Log;
    auto o = NewLine();
    EXPECT_EQ(o->ElementAdd(E2), 0);
    o->CoordInsert(0, 2, P);
    EXPECT_EQ(o->GetElement(0), (TDynCoordFArray{E2[0], E2[1], P}));
    EXPECT_EQ(o->GetElementPrelastCoord(0), E2[1]);
    EXPECT_EQ(o->GetElementLastCoord(0), P);
    o->ElementAdd({P});
    // One point has no predecessor: the default point comes back and one error is logged, which
    // the last line of the test expects.
    EXPECT_EQ(o->GetElementPrelastCoord(1), TMapCoordF());
    EXPECT_EQ(o->GetElementFirstCoord(1), P);
    o->SetCoordCount(1, 3);
    EXPECT_EQ(o->GetElement(1), (TDynCoordFArray{P, {}, {}}));
    o->ElementInsert(0, E1);
    EXPECT_EQ(o->GetElementCount(), 3);
    EXPECT_EQ(o->GetElement(0), E1);
    EXPECT_EQ(o->GetTotalCoordCount(), 9);
    o->SetElementCount(1);
    EXPECT_EQ(o->GetElements(), TLines{E1});
    o->ElementsAdd({E2, E2});
    EXPECT_EQ(o->GetElementCount(), 3);
    o->CoordSwapAll(0);
    EXPECT_EQ(o->GetElementFirstCoord(0), E1.last());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral("TObjLine: Element is empty in GetElementPrelastCoord (1)")});
}

TEST(ObjLineElements, CombineChainsTheElementsReversingWhereNeeded)
{
    auto o = NewLine();
    // The second element ends where the first ends, so it is reversed and adds 0/20; the third
    // ends at that point, is reversed too and adds 5/20. Shared points are kept once, so 6 points
    // become 4.
    o->SetElements({{{0, 0}, {0, 10}}, {{0, 20}, {0, 10}}, {{5, 20}, {0, 20}}});
    o->ElementsCombine();
    EXPECT_EQ(o->GetElements(), (TLines{{{0, 0}, {0, 10}, {0, 20}, {5, 20}}}));
}

// ---- measures and clean-up ----

TEST(ObjLineGeometry, CorrectDropsRepeatedPointsAndDegenerateElements)
{
    auto o = NewLine();
    // Three equal points shrink to one, which is no line, so the element goes. The result tells
    // whether an element is left: false here, true below.
    o->SetElements({{{1, 1}, {1, 1}, {1, 1}}});
    EXPECT_FALSE(o->Correct());
    EXPECT_EQ(o->GetElementCount(), 0);
    o->SetElements({{{1, 1}, {1, 1.00001}, {2, 2}}, {{3, 3}}});
    EXPECT_TRUE(o->Correct());
    EXPECT_EQ(o->GetElements(), (TLines{{{1, 1}, {2, 2}}}));
}

TEST(ObjLineGeometry, ReduceJoinsTouchingElementsWithoutThinningAtZero)
{
    auto o = NewLine();
    o->SetElements({{{0, 0}, {0, 5}, {0, 10}}, {{0, 20}, {0, 10}}, {}});
    // The second element is turned round and joined at 0/10: 3 + 2 points less the shared one make
    // 4, and the empty element disappears. At tolerance 0 the points on a straight stretch stay.
    o->Reduce(true, 0);
    EXPECT_EQ(o->GetElementCount(), 1);
    EXPECT_EQ(o->GetTotalCoordCount(), 4);
    // With a tolerance of 0.5 the inner points, which lie on the straight line from 0/0 to 0/20,
    // are dropped and the two ends remain.
    o->Reduce(false, 0.5);
    EXPECT_EQ(o->GetTotalCoordCount(), 2);
}

TEST(ObjLineGeometry, LengthsAndShares)
{
    auto o = NewLine();
    o->SetElements({{{0, 0}, {0, 10}}, {{0, 20}, {0, 30}, {5, 30}}});
    EXPECT_DOUBLE_EQ(o->LineLength(), 25);
    EXPECT_DOUBLE_EQ(o->ElementLength(1), 15);
    // The square (-1..1, -1..15) holds the first element and half of the
    // second's first segment... which starts at X 20: only the first element.
    const TLines area{{{-1, -1}, {-1, 15}, {1, 15}, {1, -1}, {-1, -1}}};
    EXPECT_NEAR(o->InArea(area), 10.0 / 25.0, 1e-9);
    auto other = NewLine();
    other->SetElements({{{0, 5}, {0, 25}}});
    // The other line covers X 5 to 10 of the first element and 20 to 25 of the second, 10 m
    // together. The share is of this line's 25 m, not of the other's 20 m.
    EXPECT_NEAR(o->Overlap(*other), 10.0 / 25.0, 1e-9);
    auto empty = NewLine();
    // A line of zero length has no share to compute; the result is 0 and not a division by zero.
    empty->SetElements({{{3, 3}, {3, 3}}});
    EXPECT_EQ(empty->InArea(area), 0);
    EXPECT_EQ(empty->Overlap(*o), 0);
    auto point = NewMapObject<TTestPoint>();
    EXPECT_THROW(o->Overlap(*point), EIntfCastError);
}

TEST(ObjLineGeometry, TransformationMovesPointsAndLabels)
{
    auto o = TwoElements();
    o->SetLabelText(0, QStringLiteral("A"));
    o->SetLabelMove(0, TMapCoordF(1, 2));
    // The label's position is taken before and after, so the test needs no knowledge of how the
    // move of 1/2 enters it; the difference must be 10/20.
    const TMapCoordF labelBefore = o->GetLabelPosition(0);
    TTransformation t;
    t.Move(TMapCoordF(10, 20));
    o->Transformation(t);
    EXPECT_EQ(o->GetCoord(0, 2), TMapCoordF(120, 235.5));
    EXPECT_EQ(o->GetCoord(1, 0), TMapCoordF(60, 80));
    const TMapCoordF labelAfter = o->GetLabelPosition(0);
    EXPECT_DOUBLE_EQ(labelAfter.Y, labelBefore.Y + 10);
    EXPECT_DOUBLE_EQ(labelAfter.X, labelBefore.X + 20);
}

TEST(ObjLineGeometry, RectInATurnedFrameAndContour)
{
    auto o = NewLine();
    // An empty line still gives back the angle asked for, with a default first corner.
    EXPECT_EQ(o->Rect(0.5f).Angle, 0.5f);
    EXPECT_EQ(o->Rect(0.5f).P1, TMapCoordF());
    o->SetElements({{{0, 0}, {10, 0}}, {}, {{0, 10}}});
    const TMapRectF r0 = o->Rect(0);
    EXPECT_EQ(r0.P1, TMapCoordF(0, 0));
    EXPECT_EQ(r0.P2, TMapCoordF(10, 10));
    // Turned by 90°: the frame's axes swap; the extents stay 10 × 10.
    const TMapRectF r = o->Rect(float(M_PI / 2));
    // The order of the corners may change in the turned frame, hence the absolute values; the
    // angle is a float, hence the tolerance.
    EXPECT_NEAR(std::fabs(r.P2.Y - r.P1.Y), 10, 1e-4);
    EXPECT_NEAR(std::fabs(r.P2.X - r.P1.X), 10, 1e-4);
    EXPECT_EQ(o->BasicContour(), o->GetElements());
}

// ---- pile elements ----

TEST(ObjLinePile, OnePileLinePerElementWithThePen)
{
    auto o = NewLine();
    o->SetLevel(14);
    o->SetElements({E1, E2, {{1, 1}, {2, 2}}});
    // A user mode gives ordinary pile lines as well, carrying the line's own dash style, width,
    // colour and opacity.
    o->SetLineMode(dmCustom);
    o->SetLineDashStyle(dsDashDot);
    o->SetLineWidth({0.5, muMeter});
    o->SetLineColor(6);
    o->SetLineOpacity(99);
    const TPileElements piles = o->AsPileElements();
    ASSERT_EQ(piles.size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* l = dynamic_cast<TPileLine*>(piles[i].get());
        ASSERT_TRUE(l);
        EXPECT_EQ(l->GetLevel(), 14);
        EXPECT_EQ(l->GetDashStyle(), dsDashDot);
        EXPECT_EQ(l->GetWidth(), (TMapSize{0.5, muMeter}));
        EXPECT_EQ(l->GetColor(), 6);
        EXPECT_EQ(l->GetOpacity(), 99);
    }
    EXPECT_EQ(dynamic_cast<TPileLine*>(piles[1].get())->GetDescription(), E2);
}

TEST(ObjLinePile, ALongElementIsSplitIntoPiecesSharingTheirEnds)
{
    TDynCoordFArray e;
    for (int i = 0; i < 70000; ++i)
        e.append(TMapCoordF(1000 + i, 2000));
    auto o = NewLine();
    o->ElementAdd(e);
    const TPileElements piles = o->AsPileElements();
    // A piece holds at most 65535 points. The first takes indices 0 to 65534 and the second starts
    // again at 65534, so that no gap opens: 69999 - 65534 + 1 = 4466, and the sizes add up to
    // 70001.
    ASSERT_EQ(piles.size(), 2);
    const TDynCoordFArray a = dynamic_cast<TPileLine*>(piles[0].get())->GetDescription();
    const TDynCoordFArray b = dynamic_cast<TPileLine*>(piles[1].get())->GetDescription();
    EXPECT_EQ(a.size(), 65535);
    EXPECT_EQ(b.size(), 4466);
    EXPECT_EQ(b.first(), a.last());
    EXPECT_EQ(b.last(), e.last());
}

// ---- class operations ----

TEST(ObjLine, ClearAssignAndDuplicate)
{
    auto o = TwoElements();
    o->SetTrafficDirection(tdBackward);
    o->SetStationing(TStationing{false, 1, 2});
    o->SetStatDraw(false);
    o->SetLineColor(3);
    auto d = std::dynamic_pointer_cast<TObjLine>(o->Duplicate());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetElements(), o->GetElements());
    EXPECT_EQ(d->GetTrafficDirection(), tdBackward);
    EXPECT_FALSE(d->GetStatDraw());
    EXPECT_EQ(d->GetLineColor(), 3);
    // Clear brings back the defaults of style, direction and drawing flag but keeps the kind.
    d->Clear();
    EXPECT_EQ(d->GetKind(), 2);
    EXPECT_EQ(d->GetElementCount(), 0);
    EXPECT_EQ(d->GetTrafficDirection(), tdTwoWay);
    EXPECT_TRUE(d->GetStatDraw());
    EXPECT_EQ(d->GetLineColor(), 0);
    // ClearDescription leaves direction and stationing.
    o->ClearDescription();
    EXPECT_EQ(o->GetElementCount(), 0);
    EXPECT_EQ(o->GetTrafficDirection(), tdBackward);
}

TEST(ObjLine, InfoDescriptionLines)
{
    auto o = NewMapObject<TInfoLine>();
    o->SetElements({{{0, 0}, {0, 1500.25}}, {{0, 0}}});
    o->SetTrafficDirection(tdBackward);
    o->SetStationing(TStationing{true, 100, 250.5f});
    QStringList info;
    o->InfoDescription(info);
    // Two lines for the whole, then for each element a blank line, caption, length, point count,
    // heading and one line per point: 7 for two points, 6 for one. Direction and stationing close
    // the list at 2 + 7 + 6 = 15 and 16. Stopping here on a wrong size guards the indexing below.
    ASSERT_EQ(info.size(), 2 + 7 + 6 + 2);
    EXPECT_EQ(info[0], QStringLiteral("Počet prvků: 2"));
    EXPECT_EQ(info[1], QStringLiteral("Celková délka: 1 500,25 m"));
    EXPECT_EQ(info[2], QString());
    EXPECT_EQ(info[3], QStringLiteral("Prvek č. 1"));
    EXPECT_EQ(info[4], QStringLiteral("Délka: 1 500,25 m"));
    EXPECT_EQ(info[5], QStringLiteral("Počet vrcholů: 2"));
    EXPECT_EQ(info[6], QStringLiteral("Vrcholy: "));
    EXPECT_TRUE(info[7].startsWith(QStringLiteral("  ")));
    EXPECT_EQ(info[15], QStringLiteral("Směr provozu: směr zpět"));
    EXPECT_EQ(info[16], QStringLiteral("Staničení: 100 m - 250,5 m obráceně"));
}

} // namespace

} // namespace objlinetest
