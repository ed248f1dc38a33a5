// The group object: its members and their order, the stored and XML forms
// (with members of every kind, nesting and version 0.0), attributes, the own
// attributes in drawing, geometry, and the guards against a group holding
// itself, nesting without limit and empty places.
#include "LineTestSupport.h"
#include "PointTestSupport.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace objgrouptest {

using namespace objtest;

namespace {

std::shared_ptr<tObjGroup> NewGroup() { return NewMapObject<tObjGroup>(); }

// Makes the two information methods callable one at a time, so their lines can be checked
// separately.
class TInfoGroup : public tObjGroup
{
public:
    using tObjGroup::InfoDescription;
    using tObjGroup::InfoDisplay;
};

// Number is the member's mark: the tests on order and search recognise a point by it, while its
// place may be the same as that of the others.
std::shared_ptr<TObjPoint> PointAt(double Y, double X, int32_t Number = 0)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetOrigin(TMapCoordF(Y, X));
    p->SetNumber(Number);
    return p;
}

// Gives the order of the members as a list of their numbers. An empty place shows as -1, so it
// cannot be taken for a point with the default number 0.
QList<int32_t> Numbers(tObjGroup& g)
{
    QList<int32_t> n;
    for (const IGrfObjectPtr& m : g.GetObjects())
        n << (m ? m->GetNumber() : -1);
    return n;
}

class GroupTest : public ::testing::Test
{
protected:
    // This runs before each test of the fixture, so registering the classes has to bear being
    // repeated within one process.
    void SetUp() override { RegisterGrfObjectClasses(); }
};

TEST_F(GroupTest, SeventeenMembersGrowTheListToThirtyTwo)
{
    auto g = NewGroup();
    for (int i = 0; i < 17; ++i)
        g->ObjectAdd(PointAt(i, i, i));
    EXPECT_EQ(g->GetObjectCount(), 17);
    // The capacity runs ahead of the count: 17 members occupy a list with room for 32. GetObjects
    // must still hand out 17 entries and none of the spare places.
    EXPECT_EQ(g->Capacity(), 32);
    EXPECT_EQ(g->GetObjects().size(), 17);
    g->ObjectAdd(nullptr);
    EXPECT_EQ(g->GetObjectCount(), 17) << "null is ignored";
}

TEST_F(GroupTest, MembersTakeTheGroupsPlace)
{
    auto g = NewGroup();
    // Layer type and table are set before the member is added, so this part checks what ObjectAdd
    // passes on. The later change to ltSgf checks that members already inside follow the group as
    // well.
    g->SetLayerType(ltGrf);
    g->SetTable(TIdaFullName::Make(QStringLiteral("DB"), QStringLiteral("T"), QString()));
    auto p = PointAt(1, 2);
    g->ObjectAdd(p);
    EXPECT_EQ(p->GetDefinition(), gdGroup);
    EXPECT_EQ(p->GetLayerType(), ltGrf);
    EXPECT_EQ(p->GetTable().TableName, QStringLiteral("T"));
    g->SetLayerType(ltSgf);
    EXPECT_EQ(p->GetLayerType(), ltSgf);
}

struct BringCase
{
    const char* name;
    // Both indexes count from 0, while the numbers in the expected order start at 1.
    int from, to;
    QList<int32_t> order;
};
void PrintTo(const BringCase& c, std::ostream* os) { *os << c.name; }

class GroupBringTo : public GroupTest, public ::testing::WithParamInterface<BringCase>
{};

TEST_P(GroupBringTo, MovesStepByStep)
{
    auto g = NewGroup();
    for (int i = 1; i <= 4; ++i) // A, B, C, D
        g->ObjectAdd(PointAt(0, 0, i));
    // The member travels past its neighbours, which keep their order. Moving index 0 to 3 turns 1,
    // 2, 3, 4 into 2, 3, 4, 1, where a plain exchange would give 4, 2, 3, 1. Index 4 is one past
    // the last member, and then nothing moves.
    g->ObjectBringTo(GetParam().from, GetParam().to);
    EXPECT_EQ(Numbers(*g), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Orders, GroupBringTo,
                         ::testing::Values(BringCase{"first_to_last", 0, 3, {2, 3, 4, 1}},
                                           BringCase{"last_to_first", 3, 0, {4, 1, 2, 3}},
                                           BringCase{"same_place", 2, 2, {1, 2, 3, 4}},
                                           BringCase{"bad_index_nothing", 0, 4, {1, 2, 3, 4}}),
                         karbo::test::CaseName());

TEST_F(GroupTest, InsertDeleteSwapFindAndBadIndexes)
{
    karbo::test::LogCapture Log;
    auto g = NewGroup();
    g->ObjectAdd(PointAt(0, 0, 1));
    g->ObjectAdd(PointAt(0, 0, 3));
    // Inserting 2 at index 1 pushes 3 back and gives 1, 2, 3. The next insert uses index 3, which
    // equals the count; that is still valid and appends.
    g->ObjectInsert(PointAt(0, 0, 2), 1);
    g->ObjectInsert(PointAt(0, 0, 4), 3);
    EXPECT_EQ(Numbers(*g), (QList<int32_t>{1, 2, 3, 4}));
    g->ObjectSwap(0, 3);
    EXPECT_EQ(Numbers(*g), (QList<int32_t>{4, 2, 3, 1}));
    g->ObjectDelete(1);
    EXPECT_EQ(Numbers(*g), (QList<int32_t>{4, 3, 1}));
    // The search compares the idt, here kind 1 and number 3, and returns the index. Number 2 was
    // deleted just before, so looking for it gives -1.
    EXPECT_EQ(g->ObjectFind(TGrfIdt::Make(1, 0, 0, 3)), 1);
    EXPECT_EQ(g->ObjectFind(TGrfIdt::Make(1, 0, 0, 2)), -1);
    // Four calls with an index or count out of range. Each must leave the members as they are and
    // add one error line naming the method and the bad value. With three members left, index 3 is
    // already too high for a delete or a swap.
    g->ObjectInsert(PointAt(0, 0, 9), 5);
    g->ObjectDelete(3);
    g->ObjectSwap(0, 3);
    g->SetObjectCount(-1);
    EXPECT_EQ(Numbers(*g), (QList<int32_t>{4, 3, 1}));
    EXPECT_EQ(Log.Lines(mtErr), (QStringList{QStringLiteral("tObjGroup: Index out of bounds in ObjectInsert (5)"),
                                             QStringLiteral("tObjGroup: Index out of bounds in ObjectDelete (3)"),
                                             QStringLiteral("tObjGroup: Index out of bounds in ObjectSwap (0/3)"),
                                             QStringLiteral("tObjGroup: Index out of bounds in SetObjectCount (-1)")}));
}

// ---- a group of a line, an area and a nested group ----

std::shared_ptr<tObjGroup> Mixed()
{
    // Members of three kinds, one of them a group with a point of its own, so that a round trip
    // has to go through nesting. ExpectMixed is the counterpart; a change to the shapes or the own
    // attributes here has to be repeated there.
    auto g = NewGroup();
    g->SetNumber(77);
    auto line = NewMapObject<TObjLine>();
    line->SetElements({{TMapCoordF(0, 0), TMapCoordF(10, 0)}});
    line->SetLineColor(2);
    line->SetNumber(1);
    auto area = NewMapObject<tObjArea>();
    area->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 10), TMapCoordF(10, 10), TMapCoordF(10, 0)}});
    area->SetOutlineColor(2);
    area->SetNumber(2);
    auto inner = NewGroup();
    inner->SetNumber(3);
    inner->ObjectAdd(PointAt(5, 5, 4));
    g->ObjectAdd(line);
    g->ObjectAdd(area);
    g->ObjectAdd(inner);
    // The own outline colour 1 differs from the colour 2 set on the line and the area, so the
    // group's value cannot be confused with that of a member.
    TOwnAttribs own = DefaultOwnAttribs();
    own.UseOutlineColor = true;
    own.OutlineColor = 1;
    g->SetOwnAttribs(own);
    return g;
}

// A failed ASSERT in here leaves only this function. The calling test goes on, so what follows the
// call must not rely on the members being right.
void ExpectMixed(tObjGroup& g)
{
    ASSERT_EQ(g.GetObjectCount(), 3);
    const TGrfObjects m = g.GetObjects();
    EXPECT_EQ(m[0]->ClassName(), QStringLiteral("TObjLine"));
    EXPECT_EQ(m[1]->ClassName(), QStringLiteral("tObjArea"));
    ASSERT_EQ(m[2]->ClassName(), QStringLiteral("tObjGroup"));
    // Members read from stored data must be marked as belonging to a group, just as those added by
    // hand are.
    for (const IGrfObjectPtr& o : m)
        EXPECT_EQ(o->GetDefinition(), gdGroup);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(m[0])->GetElement(0).last(), TMapCoordF(10, 0));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(m[1])->GetElement(0).size(), 4);
    auto inner = std::dynamic_pointer_cast<tObjGroup>(m[2]);
    ASSERT_EQ(inner->GetObjectCount(), 1);
    EXPECT_EQ(inner->GetObjects()[0]->GetOrigin(), TMapCoordF(5, 5));
    EXPECT_TRUE(g.GetOwnAttribs().UseOutlineColor);
    EXPECT_EQ(g.GetOwnAttribs().OutlineColor, 1);
}

TEST_F(GroupTest, RecordFormRoundTrip)
{
    auto g = Mixed();
    TGrfFileRec rec;
    // The record gets the group's idt before the save; its last part is the number 77 expected
    // back at the end.
    rec.Idt = g->GetIdt();
    g->SaveToData(rec);
    auto back = NewGroup();
    QString log;
    ASSERT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    ExpectMixed(*back);
    EXPECT_EQ(back->GetNumber(), 77);
}

TEST_F(GroupTest, XmlRoundTrip)
{
    auto g = Mixed();
    const IXmlNodePtr node = g->SaveToXML();
    const IXmlNodePtr desc = node->Find(QStringLiteral("description"));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->ReadInteger(QStringLiteral("object-count"), 0, 0), 3);
    // Find counts from 0 and the caption from 1, so index 1 is the element captioned as number 2.
    // It is the area, whose kind is 3.
    EXPECT_EQ(desc->Find(QStringLiteral("object"), 1)->Caption(), QStringLiteral("objekt č. 2"));
    EXPECT_EQ(desc->Find(QStringLiteral("object"), 1)->Find(QStringLiteral("kind"))->Description(),
              GrfKindNames[3]);
    karbo::test::LogCapture Log;
    auto back = NewGroup();
    back->LoadFromXML(node);
    // LoadFromXML reports a failed read in the log and does not throw, so an empty error log is
    // part of the proof that the read succeeded.
    EXPECT_EQ(Log.Lines(mtErr), QStringList());
    ExpectMixed(*back);
}

TEST_F(GroupTest, XmlCountAboveItsElementsFailsTheRead)
{
    karbo::test::LogCapture Log;
    auto g = Mixed();
    const IXmlNodePtr node = g->SaveToXML();
    // The count now claims four members while the node holds three object elements.
    node->Find(QStringLiteral("description"))->Find(QStringLiteral("object-count"))->SetValue(4);
    auto back = NewGroup();
    // The two ways of reading differ on failure: LoadDescriptionXML throws, while LoadFromXML
    // catches the error and logs it.
    EXPECT_THROW(back->LoadDescriptionXML(node), EObjectReadError);
    back->LoadFromXML(node);
    // No partial result remains, although three of the elements could have been read.
    EXPECT_EQ(back->GetObjectCount(), 0);
    ASSERT_FALSE(Log.Lines(mtErr).isEmpty());
    EXPECT_TRUE(Log.Lines(mtErr).last().contains(QStringLiteral("(4)"))) << Log.Lines(mtErr).last().toStdString();
}

TEST_F(GroupTest, DefaultsWriteNoSections)
{
    auto g = NewGroup();
    // With nothing but defaults and no members, neither section is needed. The first member added
    // makes the description necessary.
    EXPECT_FALSE(g->EntityExist(dynDisplay));
    EXPECT_FALSE(g->EntityExist(dynDescription));
    g->ObjectAdd(PointAt(1, 1));
    EXPECT_TRUE(g->EntityExist(dynDescription));
    EXPECT_EQ(DisplaySectionOf(*g).size(), 22);
}

// Hand-made sections of a group stored at version 0.0: no version bytes.
TEST_F(GroupTest, VersionZeroCarriesNoVersionBytes)
{
    TOwnAttribs own = DefaultOwnAttribs();
    own.UseFillingColor = true;
    own.FillingColor = 4;
    auto s = std::make_shared<TMemoryIStream>();
    // The own attributes are written straight into the stream with no version byte in front, which
    // is the layout the 0.0 reader has to expect.
    TStreamWriter W = DynWriter(*s);
    WriteOwnAttribs(W, own);
    auto g = NewGroup();
    LoadDisplayOf(*g, s->Data(), TVersion{0, 0});
    EXPECT_TRUE(g->GetOwnAttribs().UseFillingColor);
    EXPECT_EQ(g->GetOwnAttribs().FillingColor, 4);

    // One point stored at 0.0: its description without version byte.
    const QByteArray member = U8Field(dynDescription) + PointField(3, 4) + FloatField(0) + FloatField(1)
                              + FloatField(1) + U8Field(dynEnd);
    // The 0.0 description starts directly with the count of 1 and the member's kind 1. In the
    // current form a version byte of 0 comes before the count, as in the cases of GroupBadMember.
    LoadDescriptionOf(*g, Int32Field(1) + U8Field(1) + member, TVersion{0, 0});
    ASSERT_EQ(g->GetObjectCount(), 1);
    EXPECT_EQ(g->GetObjects()[0]->GetOrigin(), TMapCoordF(3, 4));
    // The member is read at the version of the group that contains it, and it keeps that version.
    EXPECT_EQ(g->GetObjects()[0]->GetVersion(), (TVersion{0, 0}));
}

struct BadMember
{
    const char* name;
    QByteArray bytes;
    QString message;
};
void PrintTo(const BadMember& c, std::ostream* os) { *os << c.name; }

class GroupBadMember : public GroupTest, public ::testing::WithParamInterface<BadMember>
{};

TEST_P(GroupBadMember, FailsTheRead)
{
    auto g = NewGroup();
    // The text of the exception matters here, so it is caught by hand. Reaching FAIL means that
    // the bad bytes were accepted, and an exception of another type passes the handler and fails
    // the test too.
    try {
        LoadDescriptionOf(*g, GetParam().bytes);
        FAIL() << "read";
    } catch (const EObjectReadError& e) {
        EXPECT_TRUE(e.Message().contains(GetParam().message)) << e.Message().toStdString();
    }
}

// A description consists of a version byte, a 32-bit count and then, for each member, its kind and
// its data. The cases spoil one part at a time: a kind of 0 or 10, a count of a million with only
// a few bytes behind it, a count below zero, and a version of 1, where the read stops at the first
// byte.
INSTANTIATE_TEST_SUITE_P(
    Members, GroupBadMember,
    ::testing::Values(BadMember{"kind_0", U8Field(0) + Int32Field(1) + U8Field(0) + U8Field(dynEnd),
                                QStringLiteral("(0)")},
                      BadMember{"kind_10", U8Field(0) + Int32Field(1) + U8Field(10) + U8Field(dynEnd),
                                QStringLiteral("(10)")},
                      BadMember{"count_beyond_the_bytes", U8Field(0) + Int32Field(1000000) + U8Field(1) + U8Field(dynEnd),
                                QString()},
                      BadMember{"negative_count", U8Field(0) + Int32Field(-1), QString()},
                      BadMember{"version_1", U8Field(1), QStringLiteral("neznámá verze popisu objektů (1)")}),
    karbo::test::CaseName());

// ---- nesting ----

std::shared_ptr<tObjGroup> Chain(int Levels)
{
    // Built from the inside out. The innermost group holds a point and counts as level 1, and the
    // loop wraps it Levels - 1 times, so Chain(32) consists of exactly 32 groups.
    auto g = NewGroup();
    g->ObjectAdd(PointAt(1, 1));
    for (int i = 1; i < Levels; ++i) {
        auto outer = NewGroup();
        outer->ObjectAdd(g);
        g = outer;
    }
    return g;
}

TEST_F(GroupTest, AGroupCannotHoldItself)
{
    karbo::test::LogCapture Log;
    auto g = NewGroup();
    auto inner = NewGroup();
    g->ObjectAdd(inner);
    // The ways into a cycle, one after another: the group added to itself, added or inserted into
    // its own member, and given in a list. Each must be refused with one log line. A cycle of
    // shared pointers would never be freed, and a walk through the members would not end.
    g->ObjectAdd(g);
    inner->ObjectAdd(g);
    inner->ObjectInsert(g, 0);
    g->SetObjects({PointAt(0, 0), g});
    EXPECT_EQ(g->GetObjectCount(), 1);
    EXPECT_EQ(inner->GetObjectCount(), 0);
    EXPECT_EQ(Log.Lines(mtErr).size(), 4);
    EXPECT_EQ(Log.Lines(mtErr).value(0), QStringLiteral("tObjGroup: ObjectAdd refused (a group cannot hold itself)"));
}

TEST_F(GroupTest, NestingIsLimitedToThirtyTwoLevels)
{
    karbo::test::LogCapture Log;
    auto deep = Chain(32);
    EXPECT_EQ(tObjGroup::NestingDepth(*deep), 32);
    auto outer = NewGroup();
    // The limit is inclusive. The chain of 32 is allowed, but one more group around it would be
    // level 33, so the add is refused and the outer group stays empty.
    outer->ObjectAdd(deep);
    EXPECT_EQ(outer->GetObjectCount(), 0);
    EXPECT_EQ(Log.Lines(mtErr).value(0), QStringLiteral("tObjGroup: ObjectAdd refused (groups nest at most 32 levels)"));

    // Thirty-two levels store and read back.
    TGrfFileRec rec;
    deep->SaveToData(rec);
    auto back = NewGroup();
    QString log;
    EXPECT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(tObjGroup::NestingDepth(*back), 32);

    // Stored data of thirty-three levels (made by hand around the stored
    // thirty-two) fail their read.
    const QByteArray dyn32 = RecData(rec);
    // ObjectAdd would refuse this depth, so the outer layer is put together as bytes: the
    // description mark, version 0, one member, kind 8 for a group, the stored chain and the end
    // mark.
    const QByteArray dyn33 = U8Field(dynDescription) + U8Field(0) + Int32Field(1) + U8Field(8) + dyn32 + U8Field(dynEnd);
    auto tooDeep = NewGroup();
    // A read that goes too deep returns false and puts the reason in the log text; no exception
    // reaches the caller.
    EXPECT_FALSE(tooDeep->LoadFromData(MakeRec(8, CurrentObjectVersion, dyn33), log));
    EXPECT_TRUE(log.contains(QStringLiteral("vnoření"))) << log.toStdString();
}

// ---- empty places ----

TEST_F(GroupTest, EmptyPlacesAreSkipped)
{
    auto g = NewGroup();
    // Raising the count creates places without an object. After the steps below there are four
    // places, and only index 1 is filled.
    g->SetObjectCount(3);
    TGrfObjects m = g->GetObjects();
    ASSERT_EQ(m.size(), 3);
    m[1] = PointAt(10, 20);
    // The list handed out is the group's until one side changes it.
    EXPECT_FALSE(g->GetObjects()[1]);
    // A member that arrives in a list is taken in like an added one and gets the group definition.
    g->SetObjects(m);
    EXPECT_EQ(g->GetObjects()[1]->GetDefinition(), gdGroup);
    g->SetObjectCount(4);
    // An empty place must not count as a point at the origin, which would pull the corner of the
    // rectangle to 0, 0.
    EXPECT_EQ(g->Rect(0).P1, TMapCoordF(10, 20));
    EXPECT_EQ(g->BasicContour().size(), 1);
    // The mean is taken over the members present: 1 / 1 gives 1, where dividing by all four places
    // would give 0.25.
    EXPECT_EQ(g->InArea({{TMapCoordF(0, 0), TMapCoordF(0, 30), TMapCoordF(30, 30), TMapCoordF(30, 0)}}), 1);
    EXPECT_EQ(g->AsPileElements().size(), 1);
    TTransformation t;
    t.Move(1, 1);
    g->Transformation(t);
    EXPECT_EQ(g->Rect(0).P1, TMapCoordF(11, 21));
    // The index returned counts the empty places too, so the only point is found at 1 and not at
    // 0.
    EXPECT_EQ(g->ObjectFind(TGrfIdt::Make(1, 0, 0, 0)), 1);
    // Stored, the present member is the only one.
    TGrfFileRec rec;
    // Storing drops the empty places, so one member comes back. A duplicate keeps all four.
    g->SaveToData(rec);
    auto back = NewGroup();
    QString log;
    ASSERT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(back->GetObjectCount(), 1);
    auto copy = std::dynamic_pointer_cast<tObjGroup>(g->Duplicate());
    EXPECT_EQ(copy->GetObjectCount(), 4);
    QStringList info;
    g->Info(info, false);
    // The number in the heading is the position counted from 1, with the empty first place
    // included.
    EXPECT_TRUE(info.contains(QStringLiteral("Objekt č. 2 druh ") + GrfKindNames[1]));
}

// ---- geometry ----

TEST_F(GroupTest, InAreaIsTheMeanOfTheMembers)
{
    const TLines square{{TMapCoordF(0, 0), TMapCoordF(0, 10), TMapCoordF(10, 10), TMapCoordF(10, 0)}};
    auto g = NewGroup();
    // An empty group has no members to average, and the result must be 0 and not a division by
    // zero.
    EXPECT_EQ(g->InArea(square), 0);
    auto half = NewMapObject<tObjArea>();
    // This area covers Y from 5 to 15 and the square ends at 10, so half of it lies inside. The
    // mean is then (1 + 0.5 + 0) / 3 = 0.5.
    half->SetElements({{TMapCoordF(5, 0), TMapCoordF(5, 10), TMapCoordF(15, 10), TMapCoordF(15, 0)}});
    g->ObjectAdd(PointAt(5, 5));   // 1.0
    g->ObjectAdd(half);            // 0.5
    g->ObjectAdd(PointAt(50, 5));  // 0.0
    EXPECT_DOUBLE_EQ(g->InArea(square), 0.5);
    // A group answers 0 even against itself, unlike an ellipse, which gives 1.
    EXPECT_EQ(g->Overlap(*g), 0);
    // The points add nothing; the 100 is the 10 by 10 area, counted in full and not only where it
    // lies inside the square.
    EXPECT_DOUBLE_EQ(g->AreaSize(), 100);
}

TEST_F(GroupTest, RectUnitesTheMembersAndTransformationMovesThem)
{
    auto g = Mixed();
    const TMapRectF r = g->Rect(0);
    EXPECT_EQ(r.P1, TMapCoordF(0, 0));
    EXPECT_EQ(r.P2, TMapCoordF(10, 10));
    // Without members the rectangle starts at the default coordinate, even when an argument other
    // than 0 is given.
    EXPECT_EQ(NewGroup()->Rect(0.5f).P1, TMapCoordF());
    TTransformation t;
    t.Move(100, 200);
    g->Transformation(t);
    EXPECT_EQ(g->Rect(0).P1, TMapCoordF(100, 200));
    // The move has to reach through the nested group: its point goes from 5, 5 to 105, 205.
    EXPECT_EQ(g->GetObjects()[2]->GetOrigin(), TMapCoordF(105, 205));
    // Only the line counts towards the length. The area's outline of 40 is left out.
    EXPECT_DOUBLE_EQ(g->LineLength(), 10);
    // The level of the outer group is given to all the elements it yields, including the one from
    // the nested group.
    g->SetLevel(9);
    const TPileElements piles = g->AsPileElements();
    ASSERT_EQ(piles.size(), 3); // a line, the unfilled area's outline, a point
    for (const auto& e : piles)
        EXPECT_EQ(e->GetLevel(), 9);
}

TEST_F(GroupTest, AssignDuplicatesTheMembers)
{
    auto g = Mixed();
    // The members must be duplicated along with the group. Moving the copy afterwards shows this:
    // if the two shared their members, the rectangle of the source would move too.
    auto copy = std::dynamic_pointer_cast<tObjGroup>(g->Duplicate());
    ExpectMixed(*copy);
    EXPECT_EQ(copy->GetKind(), 8);
    TTransformation t;
    t.Move(1, 0);
    copy->Transformation(t);
    EXPECT_EQ(g->Rect(0).P1, TMapCoordF(0, 0)) << "the source's members are not shared";
    // Another graphic object leaves the members.
    auto p = PointAt(0, 0, 5);
    // From an object of another class only the common values are taken, such as the number 5. The
    // group keeps its kind 8 and its three members.
    copy->Assign(*p);
    EXPECT_EQ(copy->GetObjectCount(), 3);
    EXPECT_EQ(copy->GetNumber(), 5);
    EXPECT_EQ(copy->GetKind(), 8);
}

TEST_F(GroupTest, OwnAttributesMerge)
{
    auto g = NewGroup();
    // The first set uses only the outline colour and the second only the filling colour, so the
    // flags show whether a call replaced the old values or merged with them.
    TOwnAttribs a = DefaultOwnAttribs();
    a.UseOutlineColor = true;
    a.OutlineColor = 3;
    g->SetOwnAttribs(a);
    TOwnAttribs b = DefaultOwnAttribs();
    b.UseFillingColor = true;
    b.FillingColor = 4;
    // An ordinary group takes the flags over.
    g->SetOwnAttribs(b);
    EXPECT_FALSE(g->GetOwnAttribs().UseOutlineColor);
    EXPECT_TRUE(g->GetOwnAttribs().UseFillingColor);
    // A member group keeps its own where the outer one sets nothing.
    g->SetDefinition(gdGroup);
    g->SetOwnAttribs(a);
    EXPECT_TRUE(g->GetOwnAttribs().UseOutlineColor);
    EXPECT_TRUE(g->GetOwnAttribs().UseFillingColor);
}

TEST_F(GroupTest, ChangeDefsStopsAfterTheMemberThatAborted)
{
    auto g = NewGroup();
    for (int i = 1; i <= 3; ++i) {
        auto p = PointAt(0, 0, i);
        p->SetDefNumber(i);
        g->ObjectAdd(p);
    }
    QList<int32_t> asked;
    bool abort = false;
    // The callback sees the definition number of each member in turn and asks for the stop at 2.
    // That member has already been visited, the third is never asked, and the flag is handed back
    // to the caller through the reference.
    g->ChangeDefs([&asked](uint8_t, QString&, int32_t& Number, void*, bool& Abort) {
        asked << Number;
        Abort = Number == 2;
    }, nullptr, abort);
    EXPECT_EQ(asked, (QList<int32_t>{1, 2}));
    EXPECT_TRUE(abort);
}

// ---- attributes and description lines ----

TEST_F(GroupTest, AttributesByKind)
{
    auto g = NewGroup();
    const TGrfAttrKinds k = g->GetAttrKinds();
    EXPECT_TRUE(k.Contains(akGroupOwnOutlineWidth));
    EXPECT_TRUE(k.Contains(akGroupTextAdaptation));
    EXPECT_TRUE(k.Contains(akCrossOutKind));
    EXPECT_FALSE(k.Contains(akPointDefLink));
    EXPECT_FALSE(k.Contains(akLabelSymbolRotation));
    // An own attribute that is not in use reads as -1.
    EXPECT_EQ(g->GetAttributeByKind(akGroupOwnOutlineColor), QVariant(-1));
    g->SetAttributeByKind(akGroupOwnOutlineColor, 5);
    EXPECT_EQ(g->GetAttributeByKind(akGroupOwnOutlineColor), QVariant(5));
    g->SetAttributeByKind(akGroupOwnFillingOpacity, 10);
    // Writing -1 switches the attribute off again. The flag is cleared and the value returns to
    // its default of 255, so the earlier 10 does not linger.
    g->SetAttributeByKind(akGroupOwnFillingOpacity, -1);
    EXPECT_FALSE(g->GetOwnAttribs().UseFillingOpacity);
    EXPECT_EQ(g->GetOwnAttribs().FillingOpacity, 255);
    // A size is accepted as text with a decimal comma, and it reads back with a decimal point.
    g->SetAttributeByKind(akGroupOwnOutlineWidth, QStringLiteral("0,5 pt"));
    EXPECT_EQ(g->GetAttributeByKind(akGroupOwnOutlineWidth), QVariant(QStringLiteral("0.5 pt")));
    EXPECT_EQ(g->GetOwnAttribs().OutlineWidth, (TMapSize{0.5, muPoint}));
    // Styles go to the members.
    auto inner = PointAt(0, 0);
    g->ObjectAdd(inner);
    // The group stores no style of its own: the call passes it on to the members, and asking the
    // group afterwards gives an empty text.
    g->SetStyle(2, QStringLiteral("S"));
    EXPECT_EQ(inner->GetStyle(2), QStringLiteral("S"));
    EXPECT_EQ(g->GetStyle(2), QString());
}

TEST_F(GroupTest, StoredAttributesGoToTheMembers)
{
    auto Cfg = TCfgStorage::Create();
    auto g = NewGroup();
    auto line = NewMapObject<TObjLine>();
    line->SetLineColor(3);
    g->ObjectAdd(line);
    // The colour 3 belongs to the line inside and not to the group. It is saved under a section
    // name and then loaded into another group whose line still has its default colour, and only
    // the display family is asked for.
    g->SaveAttributes(*Cfg, QStringLiteral("S"));
    auto other = NewGroup();
    auto target = NewMapObject<TObjLine>();
    other->ObjectAdd(target);
    other->LoadAttributes(*Cfg, QStringLiteral("S"), TGrfAttrFamilies{afDisplay});
    EXPECT_EQ(target->GetLineColor(), 3);
}

TEST_F(GroupTest, InformationLines)
{
    auto g = NewMapObject<TInfoGroup>();
    g->ObjectAdd(PointAt(1, 2));
    QStringList display, description;
    g->InfoDisplay(display);
    g->InfoDescription(description);
    // QList::value returns a default for a missing index, so a list that is too short fails the
    // comparison without stopping the program.
    EXPECT_EQ(display.value(0), QStringLiteral("Vlastní atributy:"));
    EXPECT_EQ(display.value(2), QStringLiteral("  barva obrysu: neměnit"));
    // Only the first four lines are compared in full: heading, count, blank line and the heading
    // of the first member. The member's own lines follow, and they are checked by one heading.
    EXPECT_EQ(description.mid(0, 4), (QStringList{QStringLiteral("<b>Objekty</b>"), QStringLiteral(" Počet objektů: 1"),
                                                  QString(), QStringLiteral("Objekt č. 1 druh ") + GrfKindNames[1]}));
    EXPECT_TRUE(description.contains(QStringLiteral("<b>Atributy tvaru</b>")));
}

// ---- drawing ----

class GroupDraw : public TDrawServicesTest
{
protected:
    // The base fixture prepares its services first, and the classes are registered on top of that.
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        RegisterGrfObjectClasses();
        // A new QImage has undefined contents. It must be cleared to transparent, since the sample
        // test relies on untouched pixels having an alpha of 0.
        Image.fill(Qt::transparent);
    }
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(GroupDraw, OwnOutlineColourOverridesTheMembersInTheDrawingOnly)
{
    auto g = NewGroup();
    auto line = NewMapObject<TObjLine>();
    line->SetElements({{TMapCoordF(990, 990), TMapCoordF(1010, 1010)}});
    line->SetLineColor(2);
    auto area = NewMapObject<tObjArea>();
    area->SetElements({{TMapCoordF(995, 995), TMapCoordF(995, 1005), TMapCoordF(1005, 1005), TMapCoordF(1005, 995)}});
    area->SetOutlineColor(2);
    g->ObjectAdd(line);
    g->ObjectAdd(area);
    {
        // The inner block ends the first canvas before a second one is opened on the same image,
        // and it keeps the two lists of calls apart.
        TRecordingCanvas MC(&Image);
        g->DrawBody(MC, Cfg, dmNormal);
        EXPECT_EQ(MC.Calls, (QStringList{QStringLiteral("lines ff00ff00"), QStringLiteral("polygons ff00ff00")}));
    }
    TOwnAttribs own = DefaultOwnAttribs();
    own.UseOutlineColor = true;
    own.OutlineColor = 1;
    g->SetOwnAttribs(own);
    TRecordingCanvas MC(&Image);
    g->DrawBody(MC, Cfg, dmNormal);
    // Colour 1 is drawn as red, while the members' own colour 2 came out green in the first
    // drawing.
    EXPECT_EQ(MC.Calls, (QStringList{QStringLiteral("lines ffff0000"), QStringLiteral("polygons ffff0000")}));
    // The override applies only while drawing. Were it written into the members, removing the own
    // attributes later could not bring their colours back.
    EXPECT_EQ(line->GetLineColor(), 2);
    EXPECT_EQ(area->GetOutlineColor(), 2);
}

// A member whose drawing raises.
class TFailingLine : public TObjLine
{
public:
    using TObjLine::Draw;
    void Draw(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) override { throw Exception(QStringLiteral("rozbitá")); }

protected:
    // An instance created from this one is again of the failing class.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TFailingLine>(); }
};

TEST_F(GroupDraw, AFailingMemberStopsTheRestWithALogLine)
{
    karbo::test::LogCapture Log;
    auto g = NewGroup();
    // The log line must name the group by this idt, so it is set to a value that can be
    // recognised.
    g->SetIdt(TGrfIdt::Make(8, 2, 3, 4));
    auto ok = NewMapObject<TObjLine>();
    ok->SetElements({{TMapCoordF(990, 990), TMapCoordF(1010, 1010)}});
    g->ObjectAdd(ok);
    g->ObjectAdd(NewMapObject<TFailingLine>());
    // A copy of the first line, which can be drawn. It would show up as a second recorded call if
    // the loop went on after the failure.
    g->ObjectAdd(ok->DuplicateGrf());
    TRecordingCanvas MC(&Image);
    // The exception does not leave DrawBody. What was drawn before the failure stays, and the
    // exception's text ends up in the log.
    g->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Calls.size(), 1) << "the member after the failing one is not drawn";
    EXPECT_EQ(Log.Lines(mtErr),
              QStringList{QStringLiteral("tObjGroup: Error in Draw (Idt: 8/2/3/4; text: rozbitá)")});
}

TEST_F(GroupDraw, TheSampleShowsItsShapesAndColours)
{
    TRecordingCanvas MC(&Image);
    // The sample needs no members; an empty group draws it.
    NewGroup()->DrawSample(MC);
    IMapProjection& P = *MC.Projection();
    // Turns a real coordinate into a pixel through the canvas's own projection. The alpha is
    // forced to full, so the comparisons below concern the colour alone.
    const auto At = [&](double Y, double X) {
        const QPoint w = P.TransformR2W(TMapCoordF(Y, X));
        return Image.pixel(w) | 0xFF000000u;
    };
    EXPECT_EQ(At(4, 7.5), 0xFFF0FFFFu);
    EXPECT_EQ(At(6, 6), 0xFF008000u);
    EXPECT_EQ(At(1, 5.5), 0xFFFF0000u);
    EXPECT_EQ(At(4, 2), 0xFFFFFF00u);
    // The pixel is read directly here, because At would set its alpha to 255 and hide that nothing
    // was drawn.
    EXPECT_EQ(qAlpha(Image.pixel(P.TransformR2W(TMapCoordF(0.2, 0.2)))), 0) << "outside the disc nothing";
}

} // namespace

} // namespace objgrouptest
