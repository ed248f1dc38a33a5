// Selection sets on a real store file: the temporary tables, the single
// operations, the set algebra by SQL, filling from the graphic file by a
// browser filter, the reads through the graphic file and the calculated
// columns of the selection table.
#include "GrfFixture.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "support/LogCapture.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace selectfiletest {

using namespace grftest;

namespace {

// Expected texts hold Czech letters, so the literals are decoded as UTF-8 and not as Latin-1,
// which would garble every accented letter in a comparison.
QString u(const char* s) { return QString::fromUtf8(s); }
const QString Session = QStringLiteral("Local");

// Kind 1 and a zero third part are fixed, so a test varies number and level alone. The level is
// part of the identity: P(2) and P(2, 2) are two different objects.
TGrfIdt P(int32_t Number, uint16_t Level = 1) { return TGrfIdt::Make(1, Level, 0, Number); }

// Shared helpers for all the suites below. They build sets bound to the fixture's graphic file and
// read them back as plain lists, so that a test can compare contents and order in one expectation.
class SelectFixture : public GrfFixture
{
protected:
    // Binds the set to the session, database and graphic file but makes no selection table.
    // GetTableName stays empty until something is put in, and several tests rely on that state.
    TSelectFilePtr NewSet(bool Open = false)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(Session, Db, Tbl, QString(), Open);
        return set;
    }
    // Inserts one by one, so the order of the list becomes the order of insertion that Numbers
    // reports. An empty list leaves a set without a table, which is how the algebra cases get
    // their empty operands.
    TSelectFilePtr SetOf(const QList<int32_t>& Numbers, double Clip = 1.0)
    {
        const TSelectFilePtr set = NewSet();
        for (int32_t n : Numbers)
            set->Insert(P(n), Clip);
        return set;
    }
    // The numbers of the set in the order of insertion.
    static QList<int32_t> Numbers(const ISelectFilePtr& Set)
    {
        QList<int32_t> out;
        // A set without a table gives an empty list and no read is tried, so the lrOK expected
        // below applies to sets that have a table.
        if (Set->GetTableName().isEmpty())
            return out;
        // Kind and level are dropped here. Two identifiers that differ in them alone appear as the
        // same number twice, so a test that cares about them has to ask Exists as well.
        EXPECT_EQ(Set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double) { out << Idt.Number; }),
                  lrOK);
        return out;
    }
    // Asks the database layer and not the set, so a dropped table is confirmed independently of
    // what the set believes about itself.
    bool TableExists(const QString& Name) { return Store->Ida->TableExists(Session, Db, Name); }
    // A graphic file of points 1 to 6 (levels 1 and 2 alternating) at
    // (1000 + 10 i, 2000 + 10 i), each a 2 m square.
    IGrfFilePtr Points()
    {
        IGrfFilePtr file = OpenFile();
        // Odd i goes to level 1 and even i to level 2. The number is passed as 0 and the file
        // assigns it per level: points 1, 3, 5 become numbers 1, 2, 3 of level 1, and points 2, 4,
        // 6 become numbers 1, 2, 3 of level 2. P(3, 2) is therefore point 6, at (1060, 2060).
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(file->ObjectAdd(Point(uint16_t(2 - i % 2), 0, 0, 1000 + 10 * i, 2000 + 10 * i), false));
        return file;
    }
};

// ---------------------------------------------------------------- algebra table

enum TSetOp { opUnion, opIntersection, opDifference, opSymmetric };

// One operation on two sets. The lists are in order of insertion, and so is the expected result,
// so a case fails on a wrong order as well as on a wrong member.
struct TAlgebraCase
{
    const char* name;
    QList<int32_t> a;
    QList<int32_t> b;
    TSetOp op;
    QList<int32_t> expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const TAlgebraCase& c, std::ostream* os) { *os << c.name; }

class SetAlgebra : public SelectFixture, public testing::WithParamInterface<TAlgebraCase>
{
};

TEST_P(SetAlgebra, GivesTheIdentifiersInTheOrderOfInsertion)
{
    const TAlgebraCase& c = GetParam();
    const TSelectFilePtr a = SetOf(c.a);
    const TSelectFilePtr b = SetOf(c.b);
    // The methods carry logical names: Disjunction is the union, Conjunction the intersection,
    // Supplement is A without B, and Negate the symmetric difference. Each changes A in place.
    switch (c.op) {
    case opUnion:
        a->Disjunction(b);
        break;
    case opIntersection:
        a->Conjunction(b);
        break;
    case opDifference:
        a->Supplement(b);
        break;
    case opSymmetric:
        a->Negate(b);
        break;
    }
    // All operands hold whole objects, so no operation has a reason to warn about lost clip
    // values. A failed SQL statement would also show up here, with its text.
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u(" | ")).toStdString();
    // Count runs before Numbers on purpose or not, but it has an effect: it drops a table left
    // without rows, after which Numbers returns an empty list without reading.
    EXPECT_EQ(a->Count(), c.expected.size());
    EXPECT_EQ(Numbers(a), c.expected);
    // B is left as it was.
    EXPECT_EQ(Numbers(b), c.b);
}

// The order rule is that rows of A keep their places and new rows of B follow in B's order. For
// {3, 1, 2} and {5, 2, 4} the symmetric difference loses the common 2, keeps 3, 1 and appends 5,
// 4. The case names become parts of test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Select, SetAlgebra,
    testing::Values(TAlgebraCase{"overlapping_union", {3, 1, 2}, {2, 4}, opUnion, {3, 1, 2, 4}},
                    TAlgebraCase{"overlapping_intersection", {3, 1, 2}, {4, 2, 1}, opIntersection, {1, 2}},
                    TAlgebraCase{"overlapping_difference", {3, 1, 2}, {2, 4}, opDifference, {3, 1}},
                    TAlgebraCase{"overlapping_symmetric", {3, 1, 2}, {5, 2, 4}, opSymmetric, {3, 1, 5, 4}},
                    TAlgebraCase{"disjoint_union", {1, 2}, {3}, opUnion, {1, 2, 3}},
                    TAlgebraCase{"disjoint_intersection", {1, 2}, {3}, opIntersection, {}},
                    TAlgebraCase{"disjoint_difference", {1, 2}, {3}, opDifference, {1, 2}},
                    TAlgebraCase{"disjoint_symmetric", {1, 2}, {3}, opSymmetric, {1, 2, 3}},
                    TAlgebraCase{"empty_union", {}, {1}, opUnion, {1}},
                    TAlgebraCase{"empty_intersection", {}, {1}, opIntersection, {}},
                    TAlgebraCase{"empty_difference", {}, {1}, opDifference, {}},
                    TAlgebraCase{"empty_symmetric", {}, {1}, opSymmetric, {1}},
                    TAlgebraCase{"emptyB_union", {2, 1}, {}, opUnion, {2, 1}},
                    TAlgebraCase{"emptyB_intersection", {2, 1}, {}, opIntersection, {}},
                    TAlgebraCase{"emptyB_difference", {2, 1}, {}, opDifference, {2, 1}},
                    TAlgebraCase{"emptyB_symmetric", {2, 1}, {}, opSymmetric, {2, 1}},
                    TAlgebraCase{"equal_union", {1, 2}, {2, 1}, opUnion, {1, 2}},
                    TAlgebraCase{"equal_intersection", {1, 2}, {2, 1}, opIntersection, {1, 2}},
                    TAlgebraCase{"equal_difference", {1, 2}, {2, 1}, opDifference, {}},
                    TAlgebraCase{"equal_symmetric", {1, 2}, {2, 1}, opSymmetric, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SelectSets : public SelectFixture
{
};

TEST_F(SelectSets, ClipValuesDifferenceKeepsThemUnionWritesWholeObjectsAndWarns)
{
    const TSelectFilePtr a = NewSet();
    a->Insert(P(1), 0.25);
    a->Insert(P(2), 0.5);
    const TSelectFilePtr b = SetOf({2, 3}, 0.75);
    // The set is marked as clipped explicitly. The difference that follows still shows no message,
    // because it takes no rows from B and so loses no clip value.
    b->SetClipped(true);
    a->Supplement(b);
    EXPECT_DOUBLE_EQ(a->Clip(P(1)), 0.25);
    // Clip gives 0 for an identifier outside the set, so this also proves that 2 was removed.
    EXPECT_EQ(a->Clip(P(2)), 0);
    EXPECT_TRUE(Shown.isEmpty());

    // A holds only 1 here and B holds 2 and 3 with clip 0.75. Row 1 keeps its 0.25, while the rows
    // taken from B arrive as 1.0, which is what the message announces.
    a->Disjunction(b);
    EXPECT_DOUBLE_EQ(a->Clip(P(1)), 0.25);
    EXPECT_DOUBLE_EQ(a->Clip(P(2)), 1.0);
    EXPECT_DOUBLE_EQ(a->Clip(P(3)), 1.0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Msg, u("Při sloučení výběrů nebudou akceptovány původní informace o ořezu!<br>Všechny objekty "
                              "budou zastoupeny v plné velikosti."));
    // Messages pile up in Shown, so the one for the intersection is the second entry. The rows 2
    // and 3 are already whole from the union before.
    a->Conjunction(b);
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[1].Msg.startsWith(u("Při průniku výběrů")));
    EXPECT_EQ(Numbers(a), QList<int32_t>({2, 3}));
    EXPECT_DOUBLE_EQ(a->Clip(P(2)), 1.0);
}

TEST_F(SelectSets, SingleObjectsInvertTwiceAndMake)
{
    const TSelectFilePtr set = SetOf({5, 6});
    EXPECT_TRUE(set->Exists(P(5)));
    EXPECT_FALSE(set->Exists(P(7)));
    EXPECT_EQ(set->Clip(P(7)), 0);
    // Invert toggles one identifier: 7 is absent, so it is added as a whole object, and the second
    // call takes it out again.
    set->Invert(P(7));
    EXPECT_DOUBLE_EQ(set->Clip(P(7)), 1.0);
    set->Invert(P(7));
    EXPECT_EQ(Numbers(set), QList<int32_t>({5, 6}));
    // Two inversions restore the members but not the order. Object 5 is deleted and inserted anew,
    // so it moves behind 6.
    set->Invert(P(5));
    set->Invert(P(5));
    EXPECT_EQ(Numbers(set), QList<int32_t>({6, 5}));
    set->Delete(P(6));
    EXPECT_EQ(Numbers(set), QList<int32_t>({5}));

    const TDateTime before = set->LastUpdated();
    const QString table = set->GetTableName();
    // An empty list is no request to clear: Make leaves the table and its rows as they are. The
    // stamp is only required not to go back.
    set->Make({});
    EXPECT_EQ(set->GetTableName(), table);
    EXPECT_EQ(Numbers(set), QList<int32_t>({5}));
    EXPECT_GE(set->LastUpdated(), before);
    set->Insert(P(9), 0.5);
    // A list with entries replaces the whole content. Both 5 and the half-clipped 9 are gone, the
    // new rows follow the order of the list, and each checked clip is 1.0.
    set->Make({P(8), P(2), P(4)});
    EXPECT_EQ(Numbers(set), QList<int32_t>({8, 2, 4}));
    EXPECT_DOUBLE_EQ(set->Clip(P(2)), 1.0);
    EXPECT_EQ(set->ReadFirstIdt(), P(8));
    // The primary index is active again.
    EXPECT_TRUE(set->Exists(P(4)));

    const TSelectFilePtr none = NewSet();
    // Without a table, Make with nothing must not create one, and reading, deleting and looking up
    // must cope with its absence: the first identifier is null and Exists is false.
    none->Make({});
    EXPECT_TRUE(none->GetTableName().isEmpty());
    EXPECT_TRUE(none->ReadFirstIdt().IsNull());
    none->Delete(P(1));
    EXPECT_FALSE(none->Exists(P(1)));
}

// Dropping is delayed. Delete removes the row but leaves the table, and it is the next Count that
// finds zero rows, drops the table and clears the name. Code that keeps a table name across a
// Count may therefore hold the name of a table that no longer exists.
TEST_F(SelectSets, AnEmptiedSetDropsItsTableAndTheNextInsertMakesANewOne)
{
    const TSelectFilePtr set = NewSet();
    EXPECT_EQ(set->Count(), 0);
    set->Insert(P(1), 1);
    const QString first = set->GetTableName();
    // The name is Sel and exactly four digits within angle brackets, and the brackets are part of
    // the name.
    EXPECT_TRUE(QRegularExpression(u("^<Sel\\d{4}>$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(TableExists(first));
    set->Delete(P(1));
    EXPECT_EQ(set->GetTableName(), first); // still there until counted
    EXPECT_EQ(set->Count(), 0);
    EXPECT_TRUE(set->GetTableName().isEmpty());
    EXPECT_FALSE(TableExists(first));
    set->Insert(P(2), 1);
    const QString second = set->GetTableName();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_TRUE(TableExists(second));
    EXPECT_EQ(Numbers(set), QList<int32_t>({2}));
    // Clear drops the table at once, even with a row in it, and needs no Count afterwards.
    set->Clear();
    EXPECT_FALSE(TableExists(second));
}

TEST_F(SelectSets, LevelCountCountsKindsOneToNineOnly)
{
    const TSelectFilePtr set = NewSet();
    set->Insert(TGrfIdt::Make(1, 5, 0, 1), 1);
    set->Insert(TGrfIdt::Make(4, 5, 3, 2), 1);
    // A negative third part and a negative number are valid identifiers and count like any other.
    set->Insert(TGrfIdt::Make(9, 5, -7, -2), 1);
    set->Insert(TGrfIdt::Make(130, 5, 0, 0), 1);
    set->Insert(TGrfIdt::Make(0, 5, 0, 3), 1);
    set->Insert(TGrfIdt::Make(1, 6, 0, 1), 1);
    // Five rows lie on level 5, but the kinds 130 and 0 are outside 1 to 9, which leaves the kinds
    // 1, 4 and 9.
    EXPECT_EQ(set->LevelCount(5), 3);
    EXPECT_EQ(set->LevelCount(6), 1);
    EXPECT_EQ(set->LevelCount(7), 0);
    const TDroKinds kinds = set->GetIncludedKinds();
    for (uint8_t k = 0; k < 16; ++k)
        EXPECT_EQ(kinds.Contains(k), k == 1 || k == 4 || k == 9) << int(k);
    QList<uint16_t> levels = set->GetIncludedLevels();
    // The order of the levels is not part of what is promised here, so they are sorted before the
    // comparison.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, QList<uint16_t>({5, 6}));
    // Ids only count what the set read in order: kind 130 and 0 are skipped.
    EXPECT_EQ(Numbers(set), QList<int32_t>({1, 2, -2, 1}));
}

TEST_F(SelectSets, DeleteAllOnASetWithoutTableLeavesItEmpty)
{
    Points();
    const TSelectFilePtr set = NewSet();
    // The empty filter addresses every object of the file. With no table to delete from, the call
    // must neither fail nor leave a table behind.
    set->DeleteAll(MakeIdaFullName(Db, Tbl, QString()), QString());
    EXPECT_EQ(set->Count(), 0);
    EXPECT_TRUE(set->GetTableName().isEmpty());
}

// Each call applies an SQL condition on the graphic file to the set. SetFilter replaces the
// content, InsertAll adds, DeleteAll removes and InvertAll toggles the objects that match.
TEST_F(SelectSets, FilledFromTheGraphicFileByAFilter)
{
    Points();
    const TIdaFullName grf = MakeIdaFullName(Db, Tbl, QString());
    const TSelectFilePtr set = NewSet();
    set->SetFilter(grf, u("Level = 2"));
    EXPECT_EQ(set->Count(), 3);
    // Number 1 exists on both levels. The one of level 2 is already selected and must not be
    // doubled, so the count grows from 3 to 4 and not to 5.
    set->InsertAll(grf, u("Number = 1"));
    EXPECT_EQ(set->Count(), 4);
    set->DeleteAll(grf, u("Level = 2"));
    EXPECT_EQ(Numbers(set), QList<int32_t>({1}));
    // Four objects match: numbers 1 and 2 on both levels. The selected 1 of level 1 goes out and
    // the other three come in, hence 3.
    set->InvertAll(grf, u("Number <= 2"));
    EXPECT_EQ(set->Count(), 3);
    EXPECT_FALSE(set->Exists(P(1, 1)));
    EXPECT_TRUE(set->Exists(P(2, 1)));
    EXPECT_TRUE(set->Exists(P(2, 2)));
    // An empty filter selects the whole file, all six points.
    set->SetFilter(grf, QString());
    EXPECT_EQ(set->Count(), 6);
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u(" | ")).toStdString();
}

TEST_F(SelectSets, AFilterHoldingASecondStatementChangesNothing)
{
    IGrfFilePtr file = Points();
    const TIdaFullName grf = MakeIdaFullName(Db, Tbl, QString());
    const TSelectFilePtr set = NewSet();
    // The condition is valid up to the semicolon. The whole text must be refused before any part
    // has an effect, so the set stays empty and the file keeps its six objects.
    set->SetFilter(grf, u("Level = 1; DELETE FROM \"Mapa\""));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].Msg.startsWith(u("Chyba při vykonávání SQL dotazu: "))) << Shown[0].Msg.toStdString();
    // The message must be longer than its fixed beginning, so some reason for the refusal has to
    // follow it.
    EXPECT_GT(Shown[0].Msg.size(), u("Chyba při vykonávání SQL dotazu: ").size());
    EXPECT_EQ(set->Count(), 0);
    EXPECT_EQ(file->GetObjCount(), 6);

    // A quote and a semicolon inside a literal stay in the literal.
    Shown.clear();
    // Doubled quotes stay inside their literals, so the second condition merely compares two
    // different strings and is false. Only Level = 2 decides, which gives three objects.
    set->SetFilter(grf, u("(Level = 2) OR ('a;b''c' = 'x''; DELETE FROM Mapa')"));
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u(" | ")).toStdString();
    EXPECT_EQ(set->Count(), 3);
    EXPECT_EQ(set->GetIncludedLevels(), QList<uint16_t>({2}));
    EXPECT_EQ(file->GetObjCount(), 6);
}

TEST_F(SelectSets, OpenOnANamedTableAndDuplicate)
{
    const TSelectFilePtr set = SetOf({4, 2});
    // Opening by name attaches to the existing table, so the second set sees the same rows without
    // copying them. Duplicate below shares the table in the same way.
    const TSelectFilePtr named = TSelectFile::Open(Session, Db, set->GetTableName(), Tbl, QString());
    ASSERT_TRUE(named->DataSource());
    EXPECT_EQ(Numbers(named), QList<int32_t>({4, 2}));
    const ISelectFilePtr copy = set->Duplicate();
    EXPECT_EQ(copy->GetTableName(), set->GetTableName());
    EXPECT_EQ(copy->GetGrfTableName(), Tbl);
    EXPECT_EQ(Numbers(copy), QList<int32_t>({4, 2}));
    // A name without a table is not an error: there is no data source and the count is 0.
    const TSelectFilePtr missing = TSelectFile::Open(Session, Db, u("<Sel9999x>"), Tbl, QString());
    EXPECT_FALSE(missing->DataSource());
    EXPECT_EQ(missing->Count(), 0);
    // Another graphic file closes the table.
    set->Assign(Session, Db, u("Jiná"), QString(), false);
    EXPECT_TRUE(set->GetTableName().isEmpty());
}

// ---------------------------------------------------------------- reads

TEST_F(SelectSets, ReadRecordsByKeyAndByJoinInTheOrderOfInsertion)
{
    Points();
    const TSelectFilePtr set = NewSet();
    for (int32_t n : {3, 1, 2})
        for (uint16_t level : {1, 2})
            set->Insert(P(n, level), 1);
    // This identifier is a valid member of the set but has no object behind it, so reads through
    // the graphic file skip it and return six objects, not seven.
    set->Insert(P(77), 1); // not in the graphic file
    auto read = [&](const QString& Filter) {
        QStringList out;
        EXPECT_EQ(set->ReadObjects(pmNone, QString(), Filter,
                                   [&](const IGrfObjectPtr& O) {
                                       out << QStringLiteral("%1/%2").arg(O->GetIdt().Level).arg(O->GetIdt().Number);
                                       EXPECT_EQ(O->GetTable().TableName, Tbl);
                                   }),
                  lrOK);
        return out;
    };
    const QStringList all{u("1/3"), u("2/3"), u("1/1"), u("2/1"), u("1/2"), u("2/2")};
    // A filter of TRUE with blanks around it must give the same rows in the same order as no
    // filter at all.
    EXPECT_EQ(read(u("  TRUE ")), all);
    EXPECT_EQ(read(QString()), all);
    // The filter narrows the result but does not reorder it: the numbers still come as 3, 1, 2, as
    // inserted.
    EXPECT_EQ(read(u("source.Level = 2")), QStringList({u("2/3"), u("2/1"), u("2/2")}));
    int rows = 0;
    EXPECT_EQ(set->ReadRecords(pmNone, QString(), u("source.Number > 1"), [&](void*) { ++rows; }), lrOK);
    // Numbers 2 and 3 on two levels make four rows. The identifier 77 also satisfies the condition
    // but has no record to hand on.
    EXPECT_EQ(rows, 4);
    const TSelectFilePtr empty = NewSet();
    EXPECT_EQ(empty->ReadRecords(pmNone, QString(), QString(), [&](void*) { ++rows; }), lrOK);
    // Unlike ReadRecords on an empty set, which is a successful read of nothing, this call without
    // a receiver on a set without a table reports an error.
    EXPECT_EQ(empty->ReadIdts(pmNone, QString(), QString(), nullptr), lrError);
}

TEST_F(SelectSets, ReadRecordsRectRefusesAZeroRectangleAndReadsTouchingObjects)
{
    Points();
    const TSelectFilePtr set = NewSet();
    set->SetFilter(MakeIdaFullName(Db, Tbl, QString()), QString());
    {
        // The capture lives in its own block, so it covers this one refused call and none of the
        // reads that follow.
        karbo::test::LogCapture log;
        EXPECT_EQ(set->ReadRecordsRect(pmNone, QString(), {1}, {1, 2}, TMapRectF{}, TMapSpread{}, [](void*) {}),
                  lrError);
        EXPECT_TRUE(log.Lines(mtErr).contains(u("TSelectFile.ReadObjectsRect: RectIsNull(Rect)")));
    }
    // The first point of level 2 covers 1019..1021 x 2019..2021; the
    // rectangle ends where it begins.
    QList<int32_t> got;
    auto collect = [&](const IGrfObjectPtr& O) { got << O->GetIdt().Number; };
    const TMapRectF touching{TMapCoordF(1000, 2000), TMapCoordF(1019, 2019), 0};
    EXPECT_EQ(set->ReadObjectsRect(pmNone, QString(), {1}, {1, 2}, touching, TMapSpread{}, collect), lrOK);
    // The rows of two levels arrive together and only the members matter here, so the numbers are
    // sorted first.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, QList<int32_t>({1, 1})); // the first point of each level
    got.clear();
    // Far away: nothing.
    EXPECT_EQ(set->ReadObjectsRect(pmNone, QString(), {1}, {1, 2}, TMapRectF{TMapCoordF(5000, 5000),
                                                                             TMapCoordF(5001, 5001), 0},
                                   TMapSpread{}, collect),
              lrOK);
    EXPECT_TRUE(got.isEmpty());
    // The spread of points widens the search.
    EXPECT_EQ(set->ReadObjectsRect(pmNone, QString(), {1}, {1}, TMapRectF{TMapCoordF(900, 1900), TMapCoordF(1005, 2005), 0},
                                   TMapSpread{4, 0, 0}, collect),
              lrOK);
    EXPECT_EQ(got, QList<int32_t>({1}));
}

TEST_F(SelectSets, OutOfBoundsCountsTouchingObjectsAsInside)
{
    Points();
    const TSelectFilePtr set = NewSet();
    set->SetFilter(MakeIdaFullName(Db, Tbl, QString()), QString());
    EXPECT_EQ(set->OutOfBounds(TMapRectF{TMapCoordF(0, 0), TMapCoordF(9999, 9999), 0}), 0);
    // Points 1 .. 3 (up to 1031 x 2031) touch or lie inside; 4 .. 6 begin at 1039.
    EXPECT_EQ(set->OutOfBounds(TMapRectF{TMapCoordF(1000, 2000), TMapCoordF(1029, 2029), 0}), 3);
    // Point 3 covers 1029 to 1031 on the first axis. Ending the rectangle at 1029 just touches it,
    // while 1028.9 leaves it outside, so the count rises from 3 to 4.
    EXPECT_EQ(set->OutOfBounds(TMapRectF{TMapCoordF(1000, 2000), TMapCoordF(1028.9, 2028.9), 0}), 4);
    EXPECT_EQ(NewSet()->OutOfBounds(TMapRectF{TMapCoordF(0, 0), TMapCoordF(1, 1), 0}), 0);
}

TEST_F(SelectSets, RectOfTheSetAndOfAnEmptySet)
{
    Points();
    const TMapRectF empty = NewSet()->Rect(0.5f);
    EXPECT_TRUE(RectFIsNull(empty));
    // The rectangle of an empty set is null but still carries the angle asked for.
    EXPECT_FLOAT_EQ(empty.Angle, 0.5f);
    const TSelectFilePtr set = NewSet();
    // These are points 2 and 6, so the expected corners are their positions, (1020, 2020) and
    // (1060, 2060).
    set->Make({P(1, 2), P(3, 2)});
    const TMapRectF r = set->Rect(0);
    // The objects as read keep their positions (the size is not stored).
    EXPECT_DOUBLE_EQ(r.P1.Y, 1020);
    EXPECT_DOUBLE_EQ(r.P1.X, 2020);
    EXPECT_DOUBLE_EQ(r.P2.Y, 1060);
    EXPECT_DOUBLE_EQ(r.P2.X, 2060);
}

// ---------------------------------------------------------------- rows of a view

// 3000 rows of kinds 1 to 3 and levels 1 to 3 over a square of 100 m,
// written raw in the order of their numbers (unique in the file); every third row is selected,
// and so is an identifier that the file lacks.
class SelectViewReads : public SelectFixture
{
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // A fatal assertion in the base SetUp ends only that function. Without this check the code
        // below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        File = OpenFile();
        ASSERT_TRUE(File);
        // The fixed seed gives the same rows in every run, so a failure can be repeated and the
        // checks on row counts are stable.
        QRandomGenerator rnd(11);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
        ASSERT_TRUE(db->TransactionStart(false));
        for (int32_t i = 1; i <= 3000; ++i) {
            // The rows are stored in thousandths of a metre, while the views are given in metres:
            // 30000 here is 30 there. Each side is less than 4 m, so no row reaches beyond 104 m.
            const qint64 y = rnd.bounded(100000), x = rnd.bounded(100000);
            Place({uint8_t(1 + rnd.bounded(3)), uint16_t(1 + rnd.bounded(3)), i, y, x, y + rnd.bounded(4000),
                   x + rnd.bounded(4000)});
        }
        ASSERT_TRUE(db->TransactionCommit());
        // Raw rows bypass the file's writes: the statistics are made afresh.
        File->CalcSystemInfo();
        Set = NewSet();
        TGrfIdts chosen;
        // Stepping by index picks the numbers 1, 4, 7 and so on, which makes 1000 selected rows.
        for (size_t i = 0; i < Placed.size(); i += 3)
            chosen << IdtOf(Placed[i]);
        chosen << TGrfIdt::Make(2, 1, 0, 999999);
        Set->Make(chosen);
    }
    void Place(const TPlacedRow& P)
    {
        // The row is kept in memory as well as in the file. Expected works from the memory copy,
        // so its answer does not depend on the reading code under test.
        Placed.push_back(P);
        PutRow(File, Row(IdtOf(P), uint32_t(P.Y1), uint32_t(P.X1), uint32_t(P.Y2), uint32_t(P.X2)));
    }
    static TGrfIdt IdtOf(const TPlacedRow& P) { return TGrfIdt::Make(P.Kind, P.Level, 0, P.Number); }

    // The numbers of the selected rows meeting R widened by each kind's
    // spread (edges count), pair by pair, levels outside and kinds inside,
    // each pair's rows by lower Y and then in the order written.
    std::vector<int32_t> Expected(const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& R,
                                  const TMapSpread& S)
    {
        std::vector<int32_t> out;
        for (const uint16_t level : Levels)
            for (const uint8_t kind : Kinds) {
                std::vector<TPlacedRow> hit;
                for (const TPlacedRow& p : Placed)
                    if (p.Kind == kind && p.Level == level && PlacedMeets(p, R, S) && Set->Exists(IdtOf(p)))
                        hit.push_back(p);
                // The sort must be stable: rows with an equal lower Y keep the order in which they
                // were written, and a plain sort could swap them.
                std::stable_sort(hit.begin(), hit.end(),
                                 [](const TPlacedRow& a, const TPlacedRow& b) { return a.Y1 < b.Y1; });
                for (const TPlacedRow& p : hit)
                    out.push_back(p.Number);
            }
        return out;
    }
    // The numbers ReadFileRecsRect hands on; Stop interrupts the run after
    // that many rows.
    std::vector<int32_t> Read(TProgressMode Progress, const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                              const TMapRectF& R, const TMapSpread& S, TReadResult Result = lrOK, int Stop = 0)
    {
        std::vector<int32_t> got;
        EXPECT_EQ(Set->ReadFileRecsRect(Progress, QString(), Kinds, Levels, R, S,
                                        [&](const TGrfFileRec& Rec) {
                                            got.push_back(Rec.Idt.Number);
                                            // The size is at least 1 after the push, so the
                                            // default Stop of 0 never matches and the read runs to
                                            // its end.
                                            if (int(got.size()) == Stop)
                                                ProgressInterrupt();
                                        }),
                  Result);
        return got;
    }
    std::vector<int32_t> ReadSmallView() { return Read(pmNone, {1, 2, 3}, {1, 2, 3}, SmallView, TMapSpread{}); }

    // A view of a few per cent of the square.
    const TMapRectF SmallView{TMapCoordF(30, 30), TMapCoordF(45, 48), 0};
    IGrfFilePtr File;
    TSelectFilePtr Set;
    std::vector<TPlacedRow> Placed;
};

// One view with the kinds and levels in the order asked. That order is part of the case, since it
// decides the order of the expected rows.
struct TViewCase
{
    const char* Name;
    TMapRectF View;
    TMapSpread Spread;
    TGrfKinds Kinds;
    QList<uint16_t> Levels;
    TProgressMode Progress;
};
void PrintTo(const TViewCase& c, std::ostream* os) { *os << c.Name; }

class SelectViewRows : public SelectViewReads, public testing::WithParamInterface<TViewCase>
{
};

TEST_P(SelectViewRows, AreTheSelectedRowsOfTheViewPairByPairInTheOrderAsked)
{
    const TViewCase& c = GetParam();
    // Expected is worked out by testing every placed row in turn, so it serves as a slow but
    // independent reference for the read.
    const std::vector<int32_t> expected = Expected(c.Kinds, c.Levels, c.View, c.Spread);
    EXPECT_EQ(Read(c.Progress, c.Kinds, c.Levels, c.View, c.Spread), expected);
    // Only a view beyond the file's objects holds none.
    EXPECT_EQ(expected.empty(), c.View.P1.Y > 200);
}

// The cases vary one thing at a time: the order of pairs, a different spread per kind, level 7,
// which no row has, a view over most of the square that starts below zero, a progress display, and
// a view at 500 m, far past the last row.
INSTANTIATE_TEST_SUITE_P(
    Select, SelectViewRows,
    testing::Values(
        TViewCase{"small_view", {TMapCoordF(30, 30), TMapCoordF(45, 48), 0}, {}, {1, 2, 3}, {1, 2, 3}, pmNone},
        TViewCase{"pairs_reordered", {TMapCoordF(30, 30), TMapCoordF(45, 48), 0}, {}, {3, 1, 2}, {2, 3, 1}, pmNone},
        TViewCase{"spread_by_kind", {TMapCoordF(60, 10), TMapCoordF(70, 22), 0}, {3, 0, 1.5}, {1, 2, 3}, {1, 2, 3},
                  pmNone},
        TViewCase{"a_level_without_rows", {TMapCoordF(5, 70), TMapCoordF(20, 85), 0}, {}, {2, 1}, {7, 3, 1}, pmNone},
        TViewCase{"view_over_most", {TMapCoordF(-10, -5), TMapCoordF(80, 90), 0}, {}, {1, 2, 3}, {1, 2, 3}, pmNone},
        TViewCase{"with_progress", {TMapCoordF(30, 30), TMapCoordF(45, 48), 0}, {}, {1, 2, 3}, {1, 2, 3},
                  pmCursor},
        TViewCase{"beyond_the_objects", {TMapCoordF(500, 500), TMapCoordF(510, 510), 0}, {}, {1, 2, 3}, {1, 2, 3},
                  pmNone}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SelectViewReads, AViewMoreCrowdedThanOneReadHoldsGivesAllItsSelectedRows)
{
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
    ASSERT_TRUE(db->TransactionStart(false));
    TGrfIdts crowd;
    for (int32_t i = 0; i < 8200; ++i) {
        // Kind, level and Y all follow from i % 9, so all crowd rows of one pair share the same
        // lower Y. Their order then rests entirely on the order of writing, across some 911 rows
        // per pair.
        const qint64 y = 70000 + i % 9, x = 70000 + i % 4;
        Place({uint8_t(1 + i % 3), uint16_t(1 + i / 3 % 3), 10000 + i, y, x, y + 2, x + 3});
        crowd << IdtOf(Placed.back());
    }
    ASSERT_TRUE(db->TransactionCommit());
    File->CalcSystemInfo();
    // The const view keeps the range loop from detaching the Qt container, which would copy it.
    for (const TGrfIdt& idt : std::as_const(crowd))
        Set->Insert(idt, 1);
    const TMapRectF spot{TMapCoordF(69, 69), TMapCoordF(72, 72), 0};
    const std::vector<int32_t> expected = Expected({1, 2, 3}, {1, 2, 3}, spot, TMapSpread{});
    // All 8200 crowd rows lie in the view, and more than that must be expected, so at least one of
    // the random rows is there too.
    EXPECT_GT(expected.size(), 8200u);
    EXPECT_EQ(Read(pmNone, {1, 2, 3}, {1, 2, 3}, spot, TMapSpread{}), expected);
}

TEST_F(SelectViewReads, TheNextReadSeesChangesOfTheSetAndWritesThroughTheGraphicFile)
{
    const std::vector<int32_t> before = ReadSmallView();
    // The test uses the first, second and last row for three separate changes, so they have to be
    // three different rows.
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(before, Expected({1, 2, 3}, {1, 2, 3}, SmallView, TMapSpread{}));
    // Numbers 1 to 3000 were placed in order, so number n sits at index n - 1. This holds for the
    // rows made by SetUp only.
    auto placed = [&](int32_t Number) { return Placed[size_t(Number - 1)]; };
    auto has = [](const std::vector<int32_t>& Got, int32_t Number) {
        return std::find(Got.begin(), Got.end(), Number) != Got.end();
    };
    // Out of the set.
    const int32_t dropped = before.front();
    Set->Delete(IdtOf(placed(dropped)));
    EXPECT_FALSE(has(ReadSmallView(), dropped));
    // Into the set: a row of the view that was not selected.
    const auto unselected = std::find_if(Placed.begin(), Placed.end(), [&](const TPlacedRow& p) {
        // The row must lie 1 m or more inside the view on every side, so that its appearance does
        // not hang on how edges are treated.
        return !Set->Exists(IdtOf(p)) && p.Y1 >= 31000 && p.Y2 <= 44000 && p.X1 >= 31000 && p.X2 <= 47000;
    });
    ASSERT_NE(unselected, Placed.end());
    Set->Insert(IdtOf(*unselected), 1);
    EXPECT_TRUE(has(ReadSmallView(), unselected->Number));
    // Written through the graphic file: a selected object added in the
    // view, then moved out of it, and another one deleted.
    Set->Insert(TGrfIdt::Make(1, 2, 0, 50001), 1);
    // Selected but not yet written, the object cannot be read. The insert into the file alone must
    // make it appear, with no further change of the set.
    EXPECT_FALSE(has(ReadSmallView(), 50001));
    ASSERT_TRUE(File->ObjectInsert(Point(2, 0, 50001, 40, 40, 1), false));
    EXPECT_TRUE(has(ReadSmallView(), 50001));
    // The identifier stays in the set while the object moves to (90, 90), so only its new position
    // removes it from the view.
    ASSERT_TRUE(File->ObjectWrite(Point(2, 0, 50001, 90, 90, 1), false));
    EXPECT_FALSE(has(ReadSmallView(), 50001));
    const int32_t deleted = before.back();
    // The row is deleted from the file and not from the set, so the read has to notice the change
    // of the file.
    ASSERT_TRUE(File->ObjectDelete(IdtOf(placed(deleted))));
    EXPECT_FALSE(has(ReadSmallView(), deleted));
    // The set of the same table through a second cursor changes what the
    // first one reads as well.
    const ISelectFilePtr copy = Set->Duplicate();
    const int32_t third = before[1];
    copy->Delete(IdtOf(placed(third)));
    EXPECT_FALSE(has(ReadSmallView(), third));
}

struct TStopCase
{
    const char* Name;
    TMapRectF View;
};
void PrintTo(const TStopCase& c, std::ostream* os) { *os << c.Name; }

class SelectViewStop : public SelectViewReads, public testing::WithParamInterface<TStopCase>
{
};

TEST_P(SelectViewStop, AnInterruptEndsTheReadAfterTheCurrentRow)
{
    const std::vector<int32_t> all = Expected({1, 2, 3}, {1, 2, 3}, GetParam().View, TMapSpread{});
    // With more than three rows available, a result of two proves that the read was cut short and
    // did not simply run out.
    ASSERT_GT(all.size(), 3u);
    // The receiver interrupts while it handles the second row. That row still counts, no third one
    // is handed on, and the result is lrAbort instead of lrOK.
    const std::vector<int32_t> got = Read(pmNone, {1, 2, 3}, {1, 2, 3}, GetParam().View, TMapSpread{}, lrAbort, 2);
    EXPECT_EQ(got, std::vector<int32_t>(all.begin(), all.begin() + 2));
    // The interrupt is the thread's: the next run starts without it.
    ProgressInit(pmNone, 0, QString(), QString());
    ProgressDone();
    EXPECT_FALSE(ProgressInterrupted());
}

INSTANTIATE_TEST_SUITE_P(Select, SelectViewStop,
                         testing::Values(TStopCase{"small_view", {TMapCoordF(30, 30), TMapCoordF(45, 48), 0}},
                                         TStopCase{"view_over_most", {TMapCoordF(-10, -5), TMapCoordF(80, 90), 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- calculated columns

class SelectColumns : public SelectFixture
{
protected:
    // The column of the set's row of Idt as the table shows it.
    QString Column(const TSelectFilePtr& Set, const TGrfIdt& Idt, const char* Name)
    {
        const IidaDataSourcePtr t = Set->DataSource();
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        // The row is looked up by the key of the identifier, so a missing row fails the test here
        // instead of giving the columns of an empty buffer.
        EXPECT_TRUE(t->RecordFindF(TGrfFile::IdtKeyOf(Idt), rec.data(), false));
        const QString v = t->GetValue(rec.data(), QString::fromLatin1(Name)).toString();
        t->RecordNull(rec.data());
        return v;
    }
};

TEST_F(SelectColumns, ExpiryVersionClipKindAndUnreadableObjects)
{
    IGrfFilePtr file = OpenFile();
    // The fixture's time is set to June 2024 so that expiry has a fixed side: the object of 2020
    // has expired and gets the "x " in front, the one of 2030 has not.
    Asc->Time = EncodeDateTime(2024, 6, 1, 12, 0, 0, 0);
    auto add = [&](int32_t Number, TDateTime Expire) {
        auto p = Point(1, 0, Number);
        p->SetExpireTime(Expire);
        EXPECT_TRUE(file->ObjectAdd(p, false));
    };
    add(1, NeverExpireTime);
    add(2, EncodeDateTime(2020, 3, 4, 5, 6, 7, 0));
    add(3, EncodeDateTime(2030, 3, 4, 5, 6, 7, 0));
    // A time beyond the limit must also read as unlimited, not as some far date.
    add(4, NeverExpireTime + 10);
    TGrfFileRec raw = Row(TGrfIdt::Make(1, 1, 0, 5), 1000, 2000, 1001, 2001, TVersion::Make(1, 4));
    // The row is put in directly, without ObjectAdd, so that it can carry the version 1.4 of its
    // own choosing.
    PutRow(file, raw);
    const TSelectFilePtr set = NewSet();
    // Number 6 is selected although the file has no such object, and number 3 gets a fractional
    // clip, shown below as 33,3 % with a decimal comma.
    for (int32_t n : {1, 2, 3, 4, 5, 6})
        set->Insert(P(n), n == 3 ? 0.333 : 1.0);
    set->Insert(TGrfIdt::Make(77, 1, 0, 1), 1);

    EXPECT_EQ(Column(set, P(1), "ExpireTime"), u("neomezeně"));
    EXPECT_EQ(Column(set, P(4), "ExpireTime"), u("neomezeně"));
    EXPECT_EQ(Column(set, P(2), "ExpireTime"), u("x ") + DateTimeToStr(EncodeDateTime(2020, 3, 4, 5, 6, 7, 0)));
    EXPECT_EQ(Column(set, P(3), "ExpireTime"), DateTimeToStr(EncodeDateTime(2030, 3, 4, 5, 6, 7, 0)));
    EXPECT_EQ(Column(set, P(5), "Version"), u("1.4"));
    EXPECT_EQ(Column(set, P(1), "Clip"), u("100 %"));
    EXPECT_EQ(Column(set, P(3), "Clip"), u("33,3 %"));
    EXPECT_EQ(Column(set, P(1), "Kind"), GrfKindNames[1]);
    EXPECT_EQ(Column(set, TGrfIdt::Make(77, 1, 0, 1), "Kind"), u("???"));
    // No graphic-file cache runs: the level has no name to show.
    EXPECT_EQ(Column(set, P(1), "Level"), QString());
    EXPECT_EQ(Column(set, P(1), "Position"), FormatCoord(TMapCoordF(1000, 2000), cfJTSKmm, u("[%s, %s]")));
    // Without users' names the stored number shows.
    EXPECT_EQ(Column(set, P(1), "CreationUser"),
              QString::number(file->ObjectReadGrf(P(1))->GetHistory().CreationUser));
    EXPECT_EQ(Column(set, P(1), "Lock"), u("false"));
    // Point 6 is not in the file: the columns stay empty and the name says why.
    EXPECT_EQ(Column(set, P(6), "ExpireTime"), QString());
    EXPECT_EQ(Column(set, P(6), "Version"), QString());
    EXPECT_FALSE(Column(set, P(6), "ObjectName").isEmpty());
    // Point 1 is read again after the missing point 6, so that nothing remembered from the failed
    // row can leak into the next one.
    EXPECT_EQ(Column(set, P(1), "ExpireTime"), u("neomezeně"));
}

} // namespace

namespace {

// Readers count a set again only when its stamp is newer: two changes
// within one millisecond of a standing clock must still advance it.
TEST_F(SelectSets, EveryChangeAdvancesTheStampEvenWithinOneMillisecond)
{
    OpenFile();
    // The clock stands still for the whole test, so any progress of the stamp has to come from the
    // set itself and not from passing time.
    const TScopedClock clock(std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc())));
    const TSelectFilePtr set = NewSet();
    set->Insert(P(1), 1.0);
    const TDateTime first = set->LastUpdated();
    set->Insert(P(2), 1.0);
    const TDateTime second = set->LastUpdated();
    set->Delete(P(1));
    // The comparison is strict. With equal stamps a reader that counts again only on a newer one
    // would keep its old count after the second insert or after the delete.
    EXPECT_GT(second, first);
    EXPECT_GT(set->LastUpdated(), second);
    EXPECT_EQ(Numbers(set), QList<int32_t>({2}));
}

} // namespace

} // namespace selectfiletest
