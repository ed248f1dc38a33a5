/*
 * Checks the ways of reading a graphic file back: by identity range with a filter, by specif code,
 * by an SQL clause and by rectangle. The GrfReads tests start from the six objects that Filled
 * adds, so the counts they expect follow from its loop. A read hands objects or raw rows to a
 * callback and returns a result code. A raw row is turned into a record with the file's own table.
 * The parameterised test at the end covers the order in which pairs of kind and level are visited.
 */
#include "GrfFixture.h"

#include "kernel/ida/IdaStreams.h"

#include <limits>

namespace grfreadstest {

using namespace grftest;

namespace {

class GrfReads : public GrfFixture
{
protected:
    IGrfFilePtr Filled()
    {
        IGrfFilePtr file = OpenFile();
        EXPECT_TRUE(file);
        // Odd i gives level 2 and even i level 1, with specif 5 for the first three and 6 for the
        // rest. Level 2 thus holds two objects of specif 5 and one of specif 6, level 1 the
        // reverse. The 5th object is the first of its level and specif, hence (1, 2, 6, 1).
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(file->ObjectAdd(Point(uint16_t(1 + i % 2), i <= 3 ? 5 : 6, 0, 1000 + i, 2000 + i), false));
        return file;
    }
    static std::vector<int32_t> Numbers(const std::vector<TGrfIdt>& Idts)
    {
        std::vector<int32_t> out;
        for (const TGrfIdt& i : Idts)
            out.push_back(i.Number);
        return out;
    }
};

TEST_F(GrfReads, ByRangeAndFilterAndAll)
{
    IGrfFilePtr file = Filled();
    std::vector<TGrfIdt> got;
    auto collect = [&](const IMapObjectPtr& o) { got.push_back(o->GetIdt()); };
    ASSERT_EQ(file->ReadObjects(pmNone, {}, collect), lrOK);
    EXPECT_EQ(got.size(), 6u);
    got.clear();
    ASSERT_EQ(file->ReadObjects(pmNone, {}, TGrfIdt::Make(1, 2, 0, 0), TGrfIdt::Make(1, 2, 9, 99),
                                QStringLiteral("Specif=6"), collect),
              lrOK);
    EXPECT_EQ(Numbers(got), (std::vector<int32_t>{1})); // level 2, specif code 6: only the 5th added
    // Neither range nor filter remains.
    EXPECT_EQ(file->GetObjCount(), 6);
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 1, 5, 1)));
}

TEST_F(GrfReads, BySpecifAndThenCountsAll)
{
    IGrfFilePtr file = Filled();
    int n = 0;
    ASSERT_EQ(file->ReadObjectsSpecif(pmNone, {}, 5, 0, QStringLiteral("Level=1"), [&](const IGrfObjectPtr& o) {
        ++n;
        EXPECT_EQ(o->GetIdt().Specif, 5);
        EXPECT_EQ(o->GetIdt().Level, 1);
    }),
              lrOK);
    EXPECT_EQ(n, 1);
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(file->Count(TGrfIdt::Make(1, 0, lo, lo), TGrfIdt::Make(1, 65535, hi, hi), {}), 6);
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 2, 6, 1)));
}

TEST_F(GrfReads, BySqlAsOneStatementThatOnlyReads)
{
    // A limit of 0 leaves TOP out, and the clause follows the alias source as it was given.
    EXPECT_EQ(TGrfFile::ReadSqlText(QStringLiteral("Mapa"), QStringLiteral("WHERE Kind=1"), 0),
              QStringLiteral("SELECT  source.* FROM \"Mapa\" AS source WHERE Kind=1"));
    EXPECT_TRUE(TGrfFile::ReadSqlText(QStringLiteral("Mapa"), QString(), 50).startsWith(QStringLiteral("SELECT TOP 50 ")));
    IGrfFilePtr file = Filled();
    int n = 0;
    ASSERT_EQ(file->ReadObjectsSQL(pmNone, {}, QStringLiteral("WHERE Level=2 ORDER BY Number"), 0, 5000,
                                   [&](const IMapObjectPtr& o) {
                                       ++n;
                                       EXPECT_EQ(o->GetIdt().Level, 2);
                                   }),
              lrOK);
    EXPECT_EQ(n, 3);
    n = 0;
    ASSERT_EQ(file->ReadObjectsSQL(pmNone, {}, QString(), 2, 5000, [&](const IMapObjectPtr&) { ++n; }), lrOK);
    EXPECT_EQ(n, 2);
    // A second statement or a write is refused; the table stays as it was.
    for (const char* clause : {"WHERE 1=1; DELETE FROM \"Mapa\"", "; DELETE FROM Mapa",
                               "WHERE Number IN (SELECT 1) ; UPDATE Mapa SET Level=9"}) {
        // Keeps what the refused read writes to stderr out of the test's output. GoogleTest
        // permits one such capture at a time, so each pass has to end its own.
        testing::internal::CaptureStderr();
        EXPECT_EQ(file->ReadObjectsSQL(pmNone, {}, QString::fromUtf8(clause), 0, 5000, [](const IMapObjectPtr&) {}),
                  lrError)
            << clause;
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(file->GetObjCount(), 6);
    // The refused UPDATE would have moved the objects to level 9 and made this sum 0 instead of 2
    // + 1.
    EXPECT_EQ(file->CountSpecif(5, 2) + file->CountSpecif(6, 2), 3);
}

} // namespace

namespace {

TEST_F(GrfReads, AnAbortThroughTheAdapterEndsAfterTheCurrentObject)
{
    IGrfFilePtr file = Filled();
    int seen = 0;
    int cookie = 0;
    const TMapReadProc proc = MapReadAdapter(&cookie, [&](const IMapObjectPtr&, void* Cookie, bool& Abort, QString&) {
        EXPECT_EQ(Cookie, &cookie);
        Abort = ++seen == 2;
    });
    EXPECT_EQ(file->ReadObjects(pmNone, {}, proc), lrAbort);
    EXPECT_EQ(seen, 2);
    // The next read runs to its end.
    seen = -100;
    EXPECT_EQ(file->ReadObjects(pmNone, {}, proc), lrOK);
}

TEST_F(GrfReads, EachReaderOfARecordGetsTheStoredDescriptionOfItsOwn)
{
    IGrfFilePtr file = Filled();
    file->CalcSystemInfo();
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    const TMapRectF all{TMapCoordF(1, 1), TMapCoordF(1e6, 1e6)};
    int rows = 0;
    ASSERT_EQ(file->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1, 2}, roLevel, all, {}, {}, rdForward, [&](void* Row) {
        const TGrfFileRec first = TGrfFile::RowToRec(*table, Row);
        // A failed ASSERT leaves only this callback, not the test; the row count checked after the
        // read then falls short of 6.
        ASSERT_TRUE(first.Data);
        const QByteArray stored = IdaStreamContent(first.Data);
        ASSERT_GE(stored.size(), 4);
        // One reader overwrites the start of its description and stays
        // behind it; the next reader of the row still gets the stored bytes,
        // from their start.
        const char zeros[4] = {};
        // Going to the start first makes the four zeros land on bytes 0 to 3, wherever reading the
        // content left the position.
        first.Data->Seek(0, IStream::STREAM_SEEK_SET);
        ASSERT_EQ(first.Data->Write(zeros, 4), 4);
        const TGrfFileRec second = TGrfFile::RowToRec(*table, Row);
        ASSERT_TRUE(second.Data);
        // A move by 0 from the current position changes nothing and returns that position, here
        // still the start.
        EXPECT_EQ(second.Data->Seek(0, IStream::STREAM_SEEK_CUR), 0);
        EXPECT_EQ(IdaStreamContent(second.Data), stored);
        EXPECT_EQ(IdaStreamContent(first.Data).left(4), QByteArray(zeros, 4));
        ++rows;
    }),
              lrOK);
    EXPECT_EQ(rows, 6);
}

struct TOrderCase
{
    TGrfReadingOrder Order;
    std::vector<std::pair<int, int>> Visits; // (kind, level)
};
void PrintTo(const TOrderCase& c, std::ostream* os)
{
    *os << (c.Order == roLevel ? "roLevel" : "roKind");
}

class GrfReadOrder : public GrfFixture, public testing::WithParamInterface<TOrderCase>
{
};

TEST_P(GrfReadOrder, PairsAreVisitedInTheOrderAsked)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // One row for each pair of kind and level, so the list of rows visited is the list of pairs
    // visited. The stored 1000 to 2000 are thousandths, that is 1 to 2 in the window's units and
    // so inside 0.5 to 10.
    for (uint8_t kind : {1, 2})
        for (uint16_t level : {5, 7})
            PutRow(file, Row(TGrfIdt::Make(kind, level, 0, 1), 1000, 1000, 2000, 2000));
    file->CalcSystemInfo();
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    std::vector<std::pair<int, int>> visits;
    const TMapRectF all{TMapCoordF(0.5, 0.5), TMapCoordF(10, 10)};
    ASSERT_EQ(file->ReadRecordsRect(pmNone, {}, TGrfKinds{1, 2}, {5, 7}, GetParam().Order, all, {}, {}, rdForward,
                                    [&](void* Row) {
                                        const TGrfIdt idt = TGrfFile::RowToRec(*table, Row).Idt;
                                        visits.emplace_back(idt.Kind, idt.Level);
                                    }),
              lrOK);
    EXPECT_EQ(visits, GetParam().Visits);
}

// The order names the outer loop: with roLevel both kinds of level 5 come before level 7, with
// roKind both levels of kind 1 come before kind 2.
INSTANTIATE_TEST_SUITE_P(Orders, GrfReadOrder,
                         testing::Values(TOrderCase{roLevel, {{1, 5}, {2, 5}, {1, 7}, {2, 7}}},
                                         TOrderCase{roKind, {{1, 5}, {1, 7}, {2, 5}, {2, 7}}}));

} // namespace

} // namespace grfreadstest
