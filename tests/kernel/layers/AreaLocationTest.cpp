// Area location over a real graphic file of the embedded engine: where a
// line lies most, the pieces of a line inside each area, and a drawing read
// through the executive that the user aborts.
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <gtest/gtest.h>

namespace arealocationtest {

namespace {

constexpr uint16_t kLevel = 40;
// Where the tests' map lies: stored rectangles hold no negative coordinates.
constexpr double kY = 1000;
constexpr double kX = 2000;

class TProcessDouble : public IProcessControlMgr
{
public:
    int Steps = 0;
    int AbortAt = -1;
    void Increment(int32_t Step) override { Steps += Step; }
    bool GetAbort() override { return AbortAt >= 0 && Steps >= AbortAt; }
};

class AreaLocation : public grftest::GrfFixture
{
protected:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterGrfObjectClasses();
        File = OpenFile();
        ASSERT_TRUE(File);
    }
    void TearDown() override
    {
        File.reset();
        ProgressInit(pmNone, 0, QString(), QString());
        ProgressDone();
        GrfFixture::TearDown();
    }

    // A rectangular area from (Y1, X1) to (Y2, X2).
    void AddArea(int32_t Number, double Y1, double X1, double Y2, double X2, uint16_t Level = kLevel)
    {
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
        Y1 += kY, Y2 += kY, X1 += kX, X2 += kX;
        area->SetElements({{TMapCoordF(Y1, X1), TMapCoordF(Y1, X2), TMapCoordF(Y2, X2), TMapCoordF(Y2, X1),
                            TMapCoordF(Y1, X1)}});
        ASSERT_TRUE(File->ObjectInsert(area, false));
    }
    static std::shared_ptr<TObjLine> Line(double Y, double X1, double X2)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
        line->SetElements({{TMapCoordF(kY + Y, kX + X1), TMapCoordF(kY + Y, kX + X2)}});
        return line;
    }
    // The numbers of the areas of the level in the order a read gives them.
    QList<int32_t> ReadingOrder(const TMapRectF& Rect)
    {
        QList<int32_t> order;
        File->ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, QList<uint16_t>{kLevel}, roLevel, Rect, QString(),
                              TMapSpread(), [&](const IGrfObjectPtr& Obj) { order << Obj->GetNumber(); });
        return order;
    }

    IGrfFilePtr File;
};

TEST_F(AreaLocation, TheTotalOfTheOverlapsDecidesNotTheLargest)
{
    // A line of length 4: half in area 11, a quarter in area 12, the rest
    // outside; an area of another level covers it whole.
    AddArea(11, 0, 0, 10, 2);
    AddArea(12, 0, 2, 10, 3);
    AddArea(13, 0, -10, 10, 10, kLevel + 1);
    const auto line = Line(5, 0, 4);
    EXPECT_EQ(TLayerComm::LocateArea1(*File, kLevel, *line, 0.625), 11);
    EXPECT_EQ(TLayerComm::LocateArea1(*File, kLevel, *line, 0.75), 0);
    EXPECT_EQ(TLayerComm::LocateArea1(*File, kLevel + 1, *line, 0.75), 13);
    EXPECT_EQ(TLayerComm::LocateArea1(*File, kLevel + 2, *line, 0), 0);
}

TEST_F(AreaLocation, OnEqualOverlapsTheAreaReadFirstWins)
{
    AddArea(21, 0, 0, 10, 1);
    AddArea(22, -5, 1, 10, 2);
    const auto line = Line(5, 0, 4);
    const QList<int32_t> order = ReadingOrder(line->Rect(0));
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(TLayerComm::LocateArea1(*File, kLevel, *line, 0.25), order.first());
}

TEST_F(AreaLocation, LineIntersectionGivesThePiecesInsideEachArea)
{
    AddArea(31, 0, 0, 10, 2);
    AddArea(32, 0, 2, 10, 3);
    AddArea(33, 20, 0, 30, 3); // within the line's reach of nothing
    AddArea(34, 0, 3.5, 10, 3.5 + 5e-5);
    const TIntersections found = TLayerComm::LineIntersectionInternall(*File, kLevel, Line(5, -1, 4)->GetElements());
    ASSERT_EQ(found.size(), 2);
    QMap<int32_t, TIntersection> byNumber;
    for (const TIntersection& i : found)
        byNumber[i.Number] = i;
    EXPECT_NEAR(byNumber[31].Size, 2, 1e-9);
    EXPECT_NEAR(byNumber[32].Size, 1, 1e-9);
    ASSERT_EQ(byNumber[31].Lines.size(), 1);
    EXPECT_NEAR(LinesLength(byNumber[31].Lines), 2, 1e-9);
    // A sliver of 0.00005 counts as nothing.
    EXPECT_FALSE(byNumber.contains(34));
    // In reading order.
    QList<int32_t> numbers;
    for (const TIntersection& i : found)
        numbers << i.Number;
    QList<int32_t> order = ReadingOrder(LinesRect(Line(5, -1, 4)->GetElements(), 0));
    order.removeAll(34);
    EXPECT_EQ(numbers, order);
}

TEST_F(AreaLocation, ADrawingReadEndsWithAbortWhenTheUserAborts)
{
    for (int32_t n = 1; n <= 5; ++n)
        AddArea(40 + n, 0, n, 10, n + 0.5);
    auto process = std::make_shared<TProcessDouble>();
    process->AbortAt = 2;
    Map->SetProcessControl(process);
    TCommExecutive exec(ltCad, 3);
    exec.SetTargetId(TTargetID{twFind, 0});
    auto found = std::make_shared<TMapObjects>();
    exec.SetObjects(found);
    const IidaDataSourcePtr table = File->GetDataSource();
    const TReadResult result =
        File->ReadRecordsRect(pmNone, QString(), TGrfKinds{3}, QList<uint16_t>{kLevel}, roLevel,
                              TMapRectF{TMapCoordF(kY - 100, kX - 100), TMapCoordF(kY + 100, kX + 100), 0}, QString(), TMapSpread(),
                              rdForward, exec.RowReader(*table));
    EXPECT_EQ(result, lrAbort);
    EXPECT_EQ(process->Steps, 2);
    EXPECT_EQ(found->GetCount(), 2);
}

} // namespace

} // namespace arealocationtest
