/*
 * Checks counting and deleting in a graphic file against ten known rows, by identifier range, text
 * filter, specif code and object group. Each test opens a file through the fixture, fills it and
 * compares the totals with the rows listed in FillTen. The delete test also follows the rectangle
 * index, which must shrink together with the table, and the change archive, which must stay empty.
 */
#include "GrfFixture.h"

#include "kernel/grffiles/GrfSpatialIndex.h"

#include <limits>

namespace grfcountstest {

using namespace grftest;

namespace {

using GrfCounts = GrfFixture;

// With MaxInt these bound specif code and number, so a range from level 0 to 65535 takes in a
// whole kind.
constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();

// Ten rows: seven graphic objects (kinds 1 and 2, specif codes 5 and 6,
// levels 1 and 2) and three definitions (palette 130, definitions 134, 135).
void FillTen(const IGrfFilePtr& File)
{
    // The expected counts below are worked out from this list; changing a row means recounting
    // them.
    const TGrfIdt idts[] = {TGrfIdt::Make(1, 1, 5, 1), TGrfIdt::Make(1, 1, 5, 2), TGrfIdt::Make(1, 2, 5, 3),
                            TGrfIdt::Make(1, 2, 6, 4), TGrfIdt::Make(2, 1, 6, 5), TGrfIdt::Make(2, 2, 5, 6),
                            TGrfIdt::Make(2, 2, 6, 7), TGrfIdt::Make(130, 0, 0, 0), TGrfIdt::Make(134, 0, 0, 1),
                            TGrfIdt::Make(135, 3, 0, 1)};
    int i = 0;
    for (const TGrfIdt& idt : idts) {
        ++i;
        // Rectangles don't overlap: the first spans 1000 to 1010, the tenth 10000 to 10010.
        GrfFixture::PutRow(File, GrfFixture::Row(idt, 1000 * i, 1000 * i, 1000 * i + 10, 1000 * i + 10));
    }
}

size_t IndexSize(const IGrfFilePtr& File)
{
    std::vector<std::array<qint64, 6>> rows;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    EXPECT_TRUE(GrfRectIndexRows(*table, rows));
    return rows.size();
}

TEST_F(GrfCounts, CountsOfAllDefinitionsAndGraphicObjects)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetObjCount(), 0);
    EXPECT_EQ(file->GetDroCount(), 0);
    FillTen(file);
    EXPECT_EQ(file->GetObjCount(), 10);
    EXPECT_EQ(file->GetNvoCount(), 3);
    // Rows 134 and 135; the palette counts among the three above but not here.
    EXPECT_EQ(file->GetDefCount(), 2);
    EXPECT_EQ(file->GetDroCount(), 7);
    EXPECT_EQ(file->Count(TGrfIdt::Make(1, 0, MinInt, MinInt), TGrfIdt::Make(1, 65535, MaxInt, MaxInt), {}), 4);
    EXPECT_EQ(file->Count(TGrfIdt::Make(1, 0, MinInt, MinInt), TGrfIdt::Make(2, 65535, MaxInt, MaxInt),
                          QStringLiteral("Level=2")),
              4);
    // The filter went with its count.
    EXPECT_EQ(file->Count(TGrfIdt::Make(1, 0, MinInt, MinInt), TGrfIdt::Make(2, 65535, MaxInt, MaxInt), {}), 7);
    // A second argument of 0 takes every level: rows 1, 2, 3 and 6. Level 2 leaves rows 3 and 6.
    EXPECT_EQ(file->CountSpecif(5, 0), 4);
    EXPECT_EQ(file->CountSpecif(5, 2), 2);
    EXPECT_EQ(file->CountSpecif(6, 1), 1);
    // After a count by specif code, identifiers are found by identifier again.
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(2, 1, 6, 5)));
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(2, 1, 6, 4)));
    EXPECT_TRUE(file->TableLock());
    EXPECT_TRUE(file->TableUnlock());
}

TEST_F(GrfCounts, DeletesOfARangeOfGraphicObjectsAndOfAll)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    FillTen(file);
    // Removes rows 1 to 3. Row 6 also has code 5 but is of kind 2, outside the range, so seven
    // remain.
    ASSERT_TRUE(file->DeleteObjects(TGrfIdt::Make(1, 0, MinInt, MinInt), TGrfIdt::Make(1, 65535, MaxInt, MaxInt),
                                    QStringLiteral("Specif=5")));
    EXPECT_EQ(file->GetObjCount(), 7);
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(1, 1, 5, 1)));
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 2, 6, 4)));
    EXPECT_EQ(IndexSize(file), 7u);
    // Takes the four graphic objects left and spares the palette and definitions.
    ASSERT_TRUE(file->DeleteDroObjects());
    EXPECT_EQ(file->GetObjCount(), 3);
    EXPECT_EQ(file->GetNvoCount(), 3);
    EXPECT_EQ(IndexSize(file), 3u);
    ASSERT_TRUE(file->DeleteObjects());
    EXPECT_EQ(file->GetObjCount(), 0);
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(130, 0, 0, 0)));
    EXPECT_EQ(IndexSize(file), 0u);
    // Nothing of the deletes went to the change archive.
    EXPECT_TRUE(Archive->Objs.isEmpty());
}

} // namespace

} // namespace grfcountstest
