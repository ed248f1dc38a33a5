/*
 * Checks how right sets are read, written, deleted and opened through a table, and how
 * justifications are put together from user and group lists and split again. The fixture logs an
 * administrator in and swaps Map for a registry that hands out that client's Ida and Asc, which is
 * where Attach and Open get their database from. Tests work through the file object and then
 * verify the outcome by reading it back, by counting records in a second opening of the table, or
 * by looking at the cursor under the file. Map is shared state, so whoever replaces it also puts
 * the earlier value back.
 */
#include "kernel/server/AscFixture.h"

#include "kernel/ida/IdaTable.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/TableRecord.h"
#include "support/EmptyRegistry.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace rightsfiletest {

using namespace asctest;

namespace {

// The registry of a program logged in to the server inside it.
class TRightsRegistry : public TEmptyRegistry
{
public:
    // Both pointers stay null until the fixture fills them; the getters hand them out unchanged.
    std::shared_ptr<IidaManager> Ida;
    IAscPtr Asc;
    std::shared_ptr<IidaManager> GetIda() const override { return Ida; }
    IAscPtr GetAsc() const override { return Asc; }
};

// The ID given here is the key under which ObjectWrite stores the set. Without a History argument
// the set carries an empty record.
IRightsObjectPtr MakeSet(uint32_t ID, const QString& Text, const THistoryRec& History = {})
{
    auto set = TRightsObject::Create();
    set->SetID(ID);
    set->SetText(Text);
    set->SetHistory(History);
    return set;
}

// Turns a set into a string so that whole lists can be compared at once: ID 7 holding one granted
// right A gives "7:A=True\r\n", and a null pointer gives "nil".
QString TextOf(const IRightsObjectPtr& Set)
{
    return Set ? QStringLiteral("%1:%2").arg(Set->GetID()).arg(Set->GetText()) : QStringLiteral("nil");
}

} // namespace

// Gives each test a logged-in client 0 and a Map that leads to it. AdminId is also the key of the
// administrator's own stored set.
class RightsTable : public AscFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because NewClient and Clients belong to it.
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        AdminId = LoginAdmin(asc);
        ASSERT_NE(AdminId, 0u);
        auto registry = std::make_shared<TRightsRegistry>();
        registry->Ida = Clients[0].Ida;
        registry->Asc = Clients[0].Asc;
        // The earlier registry has to be kept before Map is overwritten, or TearDown would have
        // nothing to restore.
        Saved = Map;
        Map = registry;
    }
    void TearDown() override
    {
        // Map goes back before the base fixture is torn down, so that it no longer holds the
        // registry and, through it, shared pointers to the client.
        Map = Saved;
        AscFixture::TearDown();
    }
    QString CfgDb() const { return Clients[0].Asc->GetCfgDbName(); }
    // The records of that identifier, straight from the table.
    int StoredCount(uint32_t ID)
    {
        // A separate opening of the table, so the count does not depend on the state of the file
        // object under test.
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), CfgDb(), cRightsTable, QString());
        EXPECT_TRUE(t);
        // EXPECT_TRUE does not leave the function, hence the explicit return; -1 can match no
        // expected count.
        if (!t)
            return -1;
        // The range bounds are values of the active index, so the ID index must be chosen first.
        // Equal lower and upper bounds leave just the records of that ID.
        t->SetActiveIndex(QStringLiteral("ID"));
        EXPECT_TRUE(t->RangeApplyF({ID}, {ID}));
        return t->GetRecordCount();
    }
    // The table's cursor under the file, for its range and filters.
    static TidaTable& Cursor(const IRightsFilePtr& File)
    {
        // The local pointer ends with this call, so the returned reference relies on File still
        // holding its data source.
        const auto table = std::dynamic_pointer_cast<TidaTable>(File->GetDataSource());
        EXPECT_TRUE(table);
        return *table;
    }

    uint32_t AdminId = 0;
    IMapInterfacePtr Saved;
};

TEST_F(RightsTable, AnIdentifierWithoutRecordReadsNothing)
{
    const IRightsFilePtr file = TRightsFile::Attach();
    ASSERT_TRUE(file);
    // The pointer starts out filled, which shows that a failed read resets it to null instead of
    // leaving the old set behind.
    IRightsObjectPtr obj = MakeSet(1, QString());
    EXPECT_FALSE(file->ObjectRead(7, obj));
    EXPECT_FALSE(obj);
}

TEST_F(RightsTable, TheServerStoresAnEmptySetForTheAdministrator)
{
    const IRightsFilePtr file = TRightsFile::Attach();
    ASSERT_TRUE(file);
    IRightsObjectPtr obj;
    // A stored set without rights is read successfully and has count 0, unlike an ID without a
    // record, where the read answers false.
    ASSERT_TRUE(file->ObjectRead(AdminId, obj));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetID(), AdminId);
    EXPECT_EQ(obj->GetCount(), 0);
}

TEST_F(RightsTable, WritingAddsOneRecordAndThenModifiesIt)
{
    const IRightsFilePtr file = TRightsFile::Attach();
    ASSERT_TRUE(file);
    const THistoryRec first{45000.25, AdminId, 45000.25, AdminId};
    ASSERT_TRUE(file->ObjectWrite(MakeSet(7, QStringLiteral("B=False\r\nA=True\r\n"), first)));
    EXPECT_EQ(StoredCount(7), 1);
    IRightsObjectPtr obj;
    ASSERT_TRUE(file->ObjectRead(7, obj));
    // The rights were given as B, A and come back as A, B: a set keeps its items sorted by name.
    EXPECT_EQ(TextOf(obj), QStringLiteral("7:A=True\r\nB=False\r\n"));
    EXPECT_EQ(obj->GetHistory(), first);
    EXPECT_EQ(obj->GetKind(), rkUser);

    // The same ID is written again with other rights and other values in the last two history
    // fields. The count must stay 1, and the old rights A and B must be gone, not merged with C.
    const THistoryRec second{45000.25, AdminId, 45010.5, 99};
    auto group = MakeSet(7, QStringLiteral("C=True\r\n"), second);
    group->SetKind(rkGroup); // the table does not keep the kind
    ASSERT_TRUE(file->ObjectWrite(group));
    EXPECT_EQ(StoredCount(7), 1);
    ASSERT_TRUE(file->ObjectRead(7, obj));
    EXPECT_EQ(TextOf(obj), QStringLiteral("7:C=True\r\n"));
    EXPECT_EQ(obj->GetHistory(), second);
    EXPECT_EQ(obj->GetKind(), rkUser);
}

TEST_F(RightsTable, DeletingRemovesTheRecordOnce)
{
    const IRightsFilePtr file = TRightsFile::Attach();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ObjectWrite(MakeSet(7, QStringLiteral("A=True\r\n"))));
    ASSERT_TRUE(file->ObjectWrite(MakeSet(9, QStringLiteral("A=False\r\n"))));
    // The answer tells whether a record was there to delete, so the second call for 7 gives false.
    EXPECT_TRUE(file->ObjectDelete(7));
    EXPECT_EQ(StoredCount(7), 0);
    EXPECT_FALSE(file->ObjectDelete(7));
    IRightsObjectPtr obj;
    EXPECT_FALSE(file->ObjectRead(7, obj));
    EXPECT_TRUE(file->ObjectRead(9, obj)) << "the other record stays";
}

// One list of IDs and the TextOf form expected at each place; both lists have the same length.
struct ManyCase
{
    const char* name;
    TCardinalDynArray ids;
    QStringList expected;
};
void PrintTo(const ManyCase& c, std::ostream* os) { *os << c.name; }

class RightsTableMany : public RightsTable, public testing::WithParamInterface<ManyCase>
{
};

TEST_P(RightsTableMany, ReadsTheListedSetsInTheirPlaces)
{
    const ManyCase& c = GetParam();
    const IRightsFilePtr file = TRightsFile::Open(false);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ObjectWrite(MakeSet(7, QStringLiteral("A=True\r\n"))));
    ASSERT_TRUE(file->ObjectWrite(MakeSet(9, QStringLiteral("B=True\r\n"))));
    // The array starts with an unrelated set, so the empty_list case also proves that the read
    // replaces the earlier content.
    TRightsArray objects{MakeSet(1, QString())};
    ASSERT_TRUE(file->ObjectsRead(c.ids, objects));
    QStringList got;
    for (const IRightsObjectPtr& o : objects)
        got << TextOf(o);
    EXPECT_EQ(got, c.expected);
    // The file goes on using this same cursor, so a range or filter left behind would narrow its
    // next operation.
    EXPECT_FALSE(Cursor(file).RangeActive());
    EXPECT_EQ(Cursor(file).GetFilterCount(), 0);
}

// Each ID keeps its place in the result, stored or not. For {9, 7, 9} record 9 goes to place 0 and
// record 7 to place 1, while the repeated 9 at place 2 stays null. GoogleTest uses the case names
// as test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RightsTableMany,
    testing::Values(ManyCase{"missing_first", {5, 7, 9}, {"nil", "7:A=True\r\n", "9:B=True\r\n"}},
                    ManyCase{"listed_twice_fills_the_first_place", {9, 7, 9}, {"9:B=True\r\n", "7:A=True\r\n", "nil"}},
                    ManyCase{"none_stored", {5, 6}, {"nil", "nil"}},
                    ManyCase{"empty_list", {}, {}}),
    [](const testing::TestParamInfo<ManyCase>& i) { return std::string(i.param.name); });

TEST_F(RightsTable, AnEmptyListIsReadWithoutTheTable)
{
    const auto file = std::dynamic_pointer_cast<TRightsFile>(TRightsFile::Attach());
    ASSERT_TRUE(file);
    TRightsArray objects{MakeSet(1, QString())};
    EXPECT_TRUE(file->ObjectsRead({}, objects));
    EXPECT_TRUE(objects.isEmpty());
    // An attached table that was worked on waits for its idle close.
    EXPECT_FALSE(file->IdleTimerActive());
    // ID 5 has no record, yet the read succeeds with a null place. It did need the table, so now
    // the idle timer runs.
    EXPECT_TRUE(file->ObjectsRead({5}, objects));
    EXPECT_TRUE(file->IdleTimerActive());
}

TEST_F(RightsTable, AFailingReadLeavesNeitherRangeNorFilter)
{
    const IRightsFilePtr file = TRightsFile::Open(false);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ObjectWrite(MakeSet(7, QStringLiteral("A=True\r\n"))));
    ASSERT_TRUE(file->ObjectWrite(MakeSet(9, QStringLiteral("B=True\r\n"))));
    // A first read leaves the table as it found it.
    TRightsArray first;
    ASSERT_TRUE(file->ObjectsRead({9}, first));
    ASSERT_EQ(TextOf(first.value(0)), QStringLiteral("9:B=True\r\n"));
    // The engine's cursor of the table closes under the file: the engine
    // refuses what the read asks of it.
    TidaTable& cursor = Cursor(file);
    cursor.Close();
    TRightsArray objects;
    EXPECT_FALSE(file->ObjectsRead({7, 9}, objects));
    // Even a failed read sizes the result to the request: two IDs give two null places.
    EXPECT_TRUE(objects.size() == 2 && !objects[0] && !objects[1]);
    EXPECT_FALSE(cursor.RangeActive());
    EXPECT_EQ(cursor.GetFilterCount(), 0);
}

TEST_F(RightsTable, OpeningAMissingTableShowsTheOpenErrorWhenAsked)
{
    // The table is removed after login, so the client itself still works and just the opening of
    // this table fails.
    ASSERT_TRUE(Ida(0).TableDelete(QStringLiteral("applic"), CfgDb(), cRightsTable));
    TShownMessages shown;
    EXPECT_FALSE(TRightsFile::Open(false));
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_FALSE(TRightsFile::Open(true));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(CfgDb())) << shown.Texts[0].toStdString();
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("<I>Rights</I>"))) << shown.Texts[0].toStdString();
    // An attached file opens at its first operation and fails it.
    const IRightsFilePtr file = TRightsFile::Attach();
    ASSERT_TRUE(file);
    IRightsObjectPtr obj;
    EXPECT_FALSE(file->ObjectRead(AdminId, obj));
    EXPECT_FALSE(file->ObjectWrite(MakeSet(7, QStringLiteral("A=True\r\n"))));
    EXPECT_FALSE(file->ObjectDelete(7));
    TRightsArray objects;
    EXPECT_FALSE(file->ObjectsRead({7}, objects));
    EXPECT_EQ(shown.Texts.size(), 1) << "only Open with ShowMsg shows anything";
}

// Runs without the fixture, so no client is logged in. Attach and Open must both answer with a
// null file when the registry has no database manager to give.
TEST(RightsTableWithoutRegistry, NoDatabaseManagerGivesNoFile)
{
    const IMapInterfacePtr saved = Map;
    Map = std::make_shared<TEmptyRegistry>();
    TShownMessages shown;
    EXPECT_FALSE(TRightsFile::Attach());
    EXPECT_FALSE(TRightsFile::Open(true));
    Map = saved;
}

// ---- justifications ---------------------------------------------------------------------------

TEST(Justifications, UsersThenGroupsAndBack)
{
    const TJustificationArray expected{{1, rkUser, rvFull}, {2, rkUser, rvFull}, {3, rkGroup, rvFull}};
    EXPECT_EQ(MakeJustifications({1, 2}, {3}, rvFull), expected);
    // The output array starts with a foreign entry to show that this overload replaces the content
    // and does not append to it.
    TJustificationArray out{{9, rkGroup, rvNone}};
    MakeJustifications({1, 2}, {3}, rvFull, out);
    EXPECT_EQ(out, expected);
    TCardinalDynArray users{8}, groups{8};
    SplitJustifications(expected, users, groups);
    EXPECT_EQ(users, (TCardinalDynArray{1, 2}));
    EXPECT_EQ(groups, TCardinalDynArray{3});
}

// Reading in order meets group 5, user 4, group 3, user 2, which gives users {4, 2} and groups {5,
// 3}. The last call shows that empty input clears both lists.
TEST(Justifications, SplittingKeepsTheOrderOfEachKindAndIgnoresValidity)
{
    const TJustificationArray mixed{
        {5, rkGroup, rvPart}, {4, rkUser, rvNone}, {3, rkGroup, rvFull}, {2, rkUser, rvPart}};
    TCardinalDynArray users, groups;
    SplitJustifications(mixed, users, groups);
    EXPECT_EQ(users, (TCardinalDynArray{4, 2}));
    EXPECT_EQ(groups, (TCardinalDynArray{5, 3}));
    SplitJustifications({}, users, groups);
    EXPECT_TRUE(users.isEmpty() && groups.isEmpty());
}

} // namespace rightsfiletest
