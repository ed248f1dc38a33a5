#include "GrfFixture.h"

#include <limits>

using namespace grftest;

namespace {

class GrfReads : public GrfFixture
{
protected:
    IGrfFilePtr Filled()
    {
        IGrfFilePtr file = OpenFile();
        EXPECT_TRUE(file);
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
    EXPECT_EQ(Numbers(got), (std::vector<int32_t>{1})); // level 2, specification 6: only the 5th added
    // Neither range nor filter remains.
    EXPECT_EQ(file->GetObjCount(), 6);
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 1, 5, 1)));
}

TEST_F(GrfReads, BySpecificationAndThenCountsAll)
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
        testing::internal::CaptureStderr();
        EXPECT_EQ(file->ReadObjectsSQL(pmNone, {}, QString::fromUtf8(clause), 0, 5000, [](const IMapObjectPtr&) {}),
                  lrError)
            << clause;
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(file->GetObjCount(), 6);
    EXPECT_EQ(file->CountSpecif(5, 2) + file->CountSpecif(6, 2), 3);
}

} // namespace
