// A record written by its key while another cursor of the table has read it
// in a batch: the row's number comes from that read, yet the record written
// must be the one the key names now, whatever happened to the rows between
// the read and the write.
#include "EngineTestSupport.h"

#include <functional>
#include <map>

namespace modifybykeytest {

namespace {

// (Code text, Num int, Val int) with a unique index of Code and Num; rows
// A/1..A/4 with the values 10, 20, 30, 40.
struct THintCase
{
    const char* Name;
    // Done by a third cursor between the read and the write.
    std::function<void(TEngineCursor& Third)> Between;
    // The key written (code and number) and whether a record holds it then.
    QString Code;
    int Num;
    bool Found;
    // The values by code and number after the write of 99.
    std::map<std::pair<QString, int>, int> After;
};

void PrintTo(const THintCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

TnxValues Row(const QString& Code, int Num, int Val)
{
    return {TnxValue::Text(Code), TnxValue::Int(Num), TnxValue::Int(Val)};
}

void Set(TEngineCursor& C, const QString& Code, int Num, const TnxValues& To)
{
    ASSERT_EQ(C.LocateKey(Row(Code, Num, 0)), nxOK);
    ASSERT_EQ(C.Modify(To), nxOK) << LastEngineMessage().toStdString();
}

using TAfter = std::map<std::pair<QString, int>, int>;

const THintCase HintCases[] = {
    {"NothingBetween", {}, "A", 2, true, TAfter{{{"A", 1}, 10}, {{"A", 2}, 99}, {{"A", 3}, 30}, {{"A", 4}, 40}}},
    {"AKeyOfAnotherCase", {}, "a", 3, true, TAfter{{{"A", 1}, 10}, {{"A", 2}, 20}, {{"A", 3}, 99}, {{"A", 4}, 40}}},
    // The row read under the key holds another one now, and another row the key.
    {"TheKeyMovedToAnotherRow",
     [](TEngineCursor& Third) {
         Set(Third, "A", 2, Row("B", 2, 21));
         Set(Third, "A", 3, Row("A", 2, 31));
     },
     "A", 2, true, TAfter{{{"A", 1}, 10}, {{"B", 2}, 21}, {{"A", 2}, 99}, {{"A", 4}, 40}}},
    {"TheRowGone",
     [](TEngineCursor& Third) {
         ASSERT_EQ(Third.LocateKey(Row("A", 2, 0)), nxOK);
         ASSERT_EQ(Third.Delete(), nxOK);
     },
     "A", 2, false, TAfter{{{"A", 1}, 10}, {{"A", 3}, 30}, {{"A", 4}, 40}}},
    {"TheRowGoneAndItsKeyAddedAgain",
     [](TEngineCursor& Third) {
         ASSERT_EQ(Third.LocateKey(Row("A", 2, 0)), nxOK);
         ASSERT_EQ(Third.Delete(), nxOK);
         TnxValues again = Row("A", 2, 22);
         ASSERT_EQ(Third.Insert(again), nxOK);
     },
     "A", 2, true, TAfter{{{"A", 1}, 10}, {{"A", 2}, 99}, {{"A", 3}, 30}, {{"A", 4}, 40}}},
    // A key the batch did not read is looked up.
    {"AKeyNotRead", [](TEngineCursor& Third) { TnxValues n = Row("C", 7, 70); ASSERT_EQ(Third.Insert(n), nxOK); },
     "C", 7, true, TAfter{{{"A", 1}, 10}, {{"A", 2}, 20}, {{"A", 3}, 30}, {{"A", 4}, 40}, {{"C", 7}, 99}}},
    {"AKeyNotStored", {}, "A", 9, false, TAfter{{{"A", 1}, 10}, {{"A", 2}, 20}, {{"A", 3}, 30}, {{"A", 4}, 40}}},
};

class ModifyByKey : public ::testing::TestWithParam<THintCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Code", nxtWideString, 10), Fld("Num", nxtInt32), Fld("Val", nxtInt32)};
        d.Indexes = {Idx("ByKey", {Key("Code"), Key("Num")}, true), Idx("ByVal", {Key("Val")})};
        ASSERT_EQ(db->TableBuild(false, "T", "", d), nxOK) << LastEngineMessage().toStdString();
        writer = OpenCursor(*db, "T");
        reader = OpenCursor(*db, "T");
        third = OpenCursor(*db, "T");
        for (int n = 1; n <= 4; ++n) {
            TnxValues r = Row("A", n, n * 10);
            ASSERT_EQ(writer->Insert(r), nxOK);
        }
        for (TEngineCursor* c : {writer.get(), reader.get(), third.get()})
            ASSERT_EQ(c->SwitchToIndex("ByKey"), nxOK);
    }
    TAfter Values()
    {
        TAfter out;
        reader->SetToBegin();
        std::vector<TnxValues> rows;
        bool atEnd = false;
        EXPECT_EQ(reader->ReadBatch(100, true, false, rows, atEnd), nxOK);
        for (const TnxValues& r : rows)
            out[{r[0].AsText(), int(r[1].AsInt())}] = int(r[2].AsInt());
        return out;
    }
    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> writer, reader, third;
};

TEST_P(ModifyByKey, WritesTheRecordTheKeyNamesNow)
{
    const THintCase& c = GetParam();
    // A write by the key first: from then on a batch read keeps its rows' numbers.
    ASSERT_EQ(writer->ModifyByKey(Row("A", 1, 0), Row("A", 1, 10)), nxOK);
    reader->SetToBegin();
    std::vector<TnxValues> rows;
    bool atEnd = false;
    ASSERT_EQ(reader->ReadBatch(100, true, false, rows, atEnd), nxOK);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(db->RowHints().Keys.size(), 4u);
    if (c.Between)
        c.Between(*third);
    const TnxResult r = writer->ModifyByKey(Row(c.Code, c.Num, 0), Row(c.Code, c.Num, 99), {false, false, true});
    EXPECT_EQ(r, c.Found ? nxOK : nxeRecordNotFound) << LastEngineMessage().toStdString();
    if (c.Found) {
        // The cursor stands on the record written.
        TnxValues rec;
        ASSERT_EQ(writer->RecordGet(rec, false), nxOK);
        EXPECT_EQ(rec[2].AsInt(), 99);
    }
    EXPECT_EQ(Values(), c.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModifyByKey, testing::ValuesIn(HintCases),
                         [](const testing::TestParamInfo<THintCase>& Info) { return std::string(Info.param.Name); });

// An index that admits two records of a key keeps no hints: the write takes
// the first of them, as a look-up does.
TEST(ModifyByKeyIndex, AnIndexWithDuplicatesWritesTheFirstOfTheKey)
{
    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("Code", nxtWideString, 10), Fld("Val", nxtInt32)};
    d.Indexes = {Idx("ByCode", {Key("Code")})};
    ASSERT_EQ(db->TableBuild(false, "T", "", d), nxOK);
    std::unique_ptr<TEngineCursor> writer = OpenCursor(*db, "T"), reader = OpenCursor(*db, "T");
    for (int v : {1, 2}) {
        TnxValues r{TnxValue::Text("A"), TnxValue::Int(v)};
        ASSERT_EQ(writer->Insert(r), nxOK);
    }
    ASSERT_EQ(writer->SwitchToIndex("ByCode"), nxOK);
    ASSERT_EQ(reader->SwitchToIndex("ByCode"), nxOK);
    const TnxValues key{TnxValue::Text("A"), TnxValue::Int(2)};
    ASSERT_EQ(writer->ModifyByKey(key, {TnxValue::Text("A"), TnxValue::Int(5)}, {false, true}), nxOK);
    reader->SetToBegin();
    std::vector<TnxValues> rows;
    bool atEnd = false;
    ASSERT_EQ(reader->ReadBatch(10, true, false, rows, atEnd), nxOK);
    EXPECT_TRUE(db->RowHints().Keys.empty());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].AsInt(), 5);
    EXPECT_EQ(rows[1][1].AsInt(), 2);
}

} // namespace

} // namespace modifybykeytest
