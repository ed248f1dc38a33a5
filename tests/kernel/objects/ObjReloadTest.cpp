// One line or area object loaded from record after record, as a redraw
// loads every row into the same object: each load gives exactly the points
// of its own record (none left over from a longer or fuller record before
// it), a broken record leaves no elements, and copies of the elements or of
// the object taken between loads keep the points they had.
#include "LineTestSupport.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace objreloadtest {

using namespace objtest;

namespace {

// Count points from Start in steps that the stored millimetres hold exactly.
TDynCoordFArray Points(int Count, double Start)
{
    TDynCoordFArray points;
    for (int i = 0; i < Count; ++i)
        points.append(TMapCoordF(Start + i * 1.5, 2 * Start + i * 0.25));
    return points;
}

// A closed ring of Count distinct corners around Start.
TDynCoordFArray Ring(int Count, double Start)
{
    TDynCoordFArray points = Points(Count, Start);
    for (int i = 1; i < Count - 1; ++i)
        points[i].X += 10 + i;
    points.append(points.first());
    return points;
}

TLines ElementsOf(const IMapObjectPtr& Obj)
{
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        return line->GetElements();
    if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
        return area->GetElements();
    ADD_FAILURE() << "neither a line nor an area";
    return {};
}

// One record loaded: its elements, and whether its bytes are broken inside
// the second element (the first one decoded before the read fails).
struct TStep
{
    TLines elements;
    bool broken = false;
};

struct TReloadCase
{
    const char* name;
    std::function<std::shared_ptr<IGrfObject>()> make;
    std::vector<TStep> steps;
};
void PrintTo(const TReloadCase& c, std::ostream* os) { *os << c.name; }

std::shared_ptr<IGrfObject> Line() { return NewMapObject<TObjLine>(); }
std::shared_ptr<IGrfObject> Area() { return NewMapObject<tObjArea>(); }

TGrfFileRec RecordOf(const TReloadCase& Case, const TStep& Step, int Number)
{
    auto source = Case.make();
    if (auto line = std::dynamic_pointer_cast<IObjLine>(source))
        line->SetElements(Step.elements);
    else if (auto area = std::dynamic_pointer_cast<IObjArea>(source))
        area->SetElements(Step.elements);
    source->SetIdt(TGrfIdt::Make(source->GetKind(), 3, 1, 100 + Number));
    TGrfFileRec rec;
    source->SaveToData(rec);
    if (!Step.broken)
        return rec;
    // The description leads the bytes: its tag, version, element count and
    // the first element's point count and points; the second element's
    // count then announces more points than the record holds.
    QByteArray bytes = RecData(rec);
    const qsizetype second = 6 + Step.elements.first().size() * 8;
    EXPECT_EQ(uint8_t(bytes[0]), 241);
    EXPECT_GT(bytes.size(), second + 2);
    bytes[second] = char(0xFF);
    bytes[second + 1] = char(0xFF);
    rec.Data = NewMemoryIStream(bytes);
    return rec;
}

class Reload : public ::testing::TestWithParam<TReloadCase>
{
protected:
    void SetUp() override { RegisterGrfObjectClasses(); }
};

TEST_P(Reload, EveryLoadHoldsItsOwnRecordsPointsAlone)
{
    const TReloadCase& c = GetParam();
    QuietScope quiet;
    auto reused = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(c.make()->GetKind()));
    ASSERT_TRUE(reused);
    std::vector<TLines> kept, expected;
    std::vector<IMapObjectPtr> duplicates;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const TStep& step = c.steps[i];
        const TGrfFileRec rec = RecordOf(c, step, int(i));
        QString log;
        EXPECT_EQ(reused->LoadFromData(rec, log), !step.broken) << "record " << i << ": " << log.toStdString();
        const TLines want = step.broken ? TLines() : step.elements;
        EXPECT_EQ(ElementsOf(reused), want) << "record " << i;
        // A fresh object reads the same record to the same points.
        auto fresh = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(reused->GetKind()));
        fresh->LoadFromData(rec, log);
        EXPECT_EQ(ElementsOf(fresh), ElementsOf(reused)) << "record " << i;
        EXPECT_EQ(reused->GetIdt(), rec.Idt) << "record " << i;
        kept.push_back(ElementsOf(reused));
        duplicates.push_back(reused->Duplicate());
        expected.push_back(want);
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], expected[i]) << "copy of the elements after record " << i;
        EXPECT_EQ(ElementsOf(duplicates[i]), expected[i]) << "duplicate after record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reload,
    ::testing::Values(
        TReloadCase{"LongThenShort", Line, {{{Points(5, 100)}}, {{Points(2, 300)}}}},
        TReloadCase{"ShortThenLong", Line, {{{Points(2, 100)}}, {{Points(40, 300)}}, {{Points(3, 500)}}}},
        TReloadCase{"ManyThenFew", Line, {{{Points(3, 100), Points(4, 200), Points(5, 300)}}, {{Points(2, 400)}}}},
        TReloadCase{"FewThenMany", Line, {{{Points(4, 100)}}, {{Points(2, 200), Points(3, 300), Points(2, 400)}}}},
        TReloadCase{"NoneBetween", Line, {{{Points(4, 100)}}, {TLines()}, {{Points(3, 200)}}}},
        TReloadCase{"BrokenBetween", Line,
                    {{{Points(5, 100), Points(6, 200)}}, {{Points(3, 300), Points(4, 400)}, true}, {{Points(2, 500)}}}},
        TReloadCase{"AreaShrinks", Area, {{{Ring(6, 100), Ring(5, 200)}}, {{Ring(4, 300)}}}},
        TReloadCase{"AreaBrokenBetween", Area,
                    {{{Ring(5, 100)}}, {{Ring(4, 200), Ring(5, 300)}, true}, {{Ring(3, 400), Ring(4, 500)}}}}),
    [](const ::testing::TestParamInfo<TReloadCase>& I) { return std::string(I.param.name); });

// A description read into an object that already holds elements replaces
// them only when it is read whole; a broken one leaves them as they were.
struct TOverCase
{
    const char* name;
    bool broken;
};
void PrintTo(const TOverCase& c, std::ostream* os) { *os << c.name; }

class ReadOver : public ::testing::TestWithParam<TOverCase>
{
};

TEST_P(ReadOver, ReplacesOnlyWhatIsReadWhole)
{
    const TOverCase& c = GetParam();
    auto held = NewMapObject<TObjLine>();
    const TLines before{Points(6, 100), Points(3, 200)};
    held->SetElements(before);
    auto source = NewMapObject<TObjLine>();
    const TLines after{Points(2, 300), Points(4, 400)};
    source->SetElements(after);
    QByteArray bytes = DescriptionSectionOf(*source);
    // Version, element count, the first element's count and points, then
    // the second element's count.
    const qsizetype second = 3 + 2 + after.first().size() * 8;
    ASSERT_GT(bytes.size(), second + 2);
    if (c.broken) {
        bytes[second] = char(0xFF);
        bytes[second + 1] = char(0xFF);
        EXPECT_THROW(LoadDescriptionOf(*held, bytes), EObjectReadError);
    } else {
        LoadDescriptionOf(*held, bytes);
    }
    EXPECT_EQ(held->GetElements(), c.broken ? before : after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOver, ::testing::Values(TOverCase{"Whole", false}, TOverCase{"Broken", true}),
                         [](const ::testing::TestParamInfo<TOverCase>& I) { return std::string(I.param.name); });

} // namespace
} // namespace objreloadtest
