#include "GrfFixture.h"

#include "kernel/grffiles/GrfSpatialIndex.h"

#include <algorithm>

using namespace grftest;

namespace {

using TIndexRows = std::vector<std::array<qint64, 5>>;

class GrfRectIndex : public GrfFixture
{
protected:
    // Every row of the file as its spatial index must hold it: the group and
    // the rectangle by its least and greatest values of each axis.
    static TIndexRows FromTable(const IGrfFilePtr& File)
    {
        TIndexRows out;
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        EXPECT_TRUE(table);
        std::vector<char> row(size_t(table->GetRecordSize()), 0);
        for (bool more = table->First(); more; more = table->Next()) {
            EXPECT_TRUE(table->RecordRead(row.data(), false));
            const TGrfFileRec r = TGrfFile::RowToRec(*table, row.data());
            const qint64 x1 = uint32_t(r.Rect.P1.X), y1 = uint32_t(r.Rect.P1.Y), x2 = uint32_t(r.Rect.P2.X),
                         y2 = uint32_t(r.Rect.P2.Y);
            out.push_back({GrfRectIndexGroup(r.Idt.Kind, r.Idt.Level), std::min(x1, x2), std::min(y1, y2),
                           std::max(x1, x2), std::max(y1, y2)});
            table->RecordNull(row.data());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static TIndexRows FromIndex(const IGrfFilePtr& File)
    {
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        std::vector<std::array<qint64, 6>> rows;
        EXPECT_TRUE(GrfRectIndexRows(table->GetDatabase(), Tbl, QString(), rows));
        TIndexRows out;
        for (const auto& r : rows)
            out.push_back({r[1], r[2], r[3], r[4], r[5]});
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(GrfRectIndex, MatchesTheTableAfterAddsReplacesDeletesAndARolledBackWrite)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(FromIndex(file).empty());
    ASSERT_TRUE(file->ObjectAdd(Point(5, 0, 0, 1000, 2000, 1), false));
    ASSERT_TRUE(file->ObjectAdd(Point(7, 0, 0, 3000, 1000, 0), false)); // zero size
    ASSERT_TRUE(file->ObjectAdd(Point(65535, 3, 0, 10, 10, 5), false));
    PutRow(file, Row(TGrfIdt::Make(2, 1, 0, 1), 0, 0, 0, 0));
    PutRow(file, Row(TGrfIdt::Make(9, 1, 0, 1), 4294967295u, 4294967295u, 4294967295u, 4294967295u));
    PutRow(file, Row(TGrfIdt::Make(3, 2, 0, 1), 500, 900, 100, 300)); // corners swapped
    PutRow(file, Row(TGrfIdt::Make(130, 0, 0, 0), 0, 0, 0, 0));
    EXPECT_EQ(FromIndex(file).size(), 7u);
    EXPECT_EQ(FromIndex(file), FromTable(file));

    auto moved = Point(5, 0, 1, 50000, 60000, 2);
    ASSERT_TRUE(file->ObjectReplace(moved, false));
    EXPECT_EQ(FromIndex(file), FromTable(file));

    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(1, 7, 0, 1)));
    EXPECT_EQ(FromIndex(file).size(), 6u);
    EXPECT_EQ(FromIndex(file), FromTable(file));

    const TIndexRows before = FromTable(file);
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    ASSERT_TRUE(db->TransactionStart(false));
    ASSERT_TRUE(file->ObjectAdd(Point(8, 0, 0, 70000, 70000, 1), false));
    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(1, 5, 0, 1)));
    EXPECT_EQ(FromIndex(file), FromTable(file));
    db->TransactionRollback();
    EXPECT_EQ(FromTable(file), before);
    EXPECT_EQ(FromIndex(file), before);

    // Another opening of the same table finds the index complete and keeps it.
    IGrfFilePtr second = OpenFile();
    ASSERT_TRUE(second);
    EXPECT_EQ(FromIndex(second), before);
}

} // namespace
