// How reads of a graphic file end: whatever stops them (the end, an abort, a
// failing filter, a reader that throws), nothing of the read stays behind.
// Also the readers of graphic objects only, rows that do not load, the
// palette and reads by a second client on its own thread.
#include "GrfFixture.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "support/ProgressLines.h"

#include <future>
#include <limits>
#include <thread>

namespace grfreadendstest {

using namespace grftest;

namespace {

// Stores six points and a palette, ends reads of them in different ways and looks at what the
// table, the progress run and the readers are left with. Each end case carries a function that
// runs one read and returns its result; one test body runs it, checks the state and then reads the
// file again. The other tests count what readers of each type receive, compare the messages for
// rows that fail to load, and try filters, the palette and deletion. The last test passes control
// between two threads with a pair of promises, so that its read, write and second read come in
// that order.
constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();

// A palette definition: its colours and names in the record's data.
class TPaletteDouble : public TDataRecordDouble, public virtual IObjPalette
{
public:
    QString ClassName() const override { return QStringLiteral("TPaletteDouble"); }
    void Clear() override
    {
        // The kind is set after the base has cleared, so the identifier ends with kind 130
        // whatever the base leaves in it.
        TMapObject::Clear();
        FIdt.Kind = 130;
        Colors.clear();
    }
    TPalette GetPalette() const override { return Colors; }
    int GetColorCount() const override { return int(Colors.size()); }
    // Index is not checked here: it must lie between 0 and GetColorCount() - 1.
    uint32_t GetColor(int Index) const override { return Colors[Index].Color; }
    void LoadFromDataDyn(IStream& Data) override
    {
        TStreamReader R(Data, &ShortRead);
        // The count read first drives the loop. Colours are appended to those already held, so the
        // object must be empty before a load; Clear() sees to that.
        for (uint16_t n = R.U16(); n > 0; --n) {
            TPaletteRec rec;
            rec.Color = R.U32();
            rec.Name = R.AnsiText();
            Colors.append(rec);
        }
    }
    void SaveToDataDyn(IStream& Data) override
    {
        TStreamWriter W(Data, &ShortRead);
        // The order must mirror LoadFromDataDyn: the count, then the colour and name of each
        // entry. The count has 16 bits, so a palette of more than 65535 colours would be written
        // with a wrapped count.
        W.U16(uint16_t(Colors.size()));
        for (const TPaletteRec& rec : Colors) {
            W.U32(rec.Color);
            W.AnsiText(rec.Name);
        }
    }

    TPalette Colors;

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TPaletteDouble>(); }
};

// Adds the palette class for kind 130 to the fixture, so that a file can hold a record that loads
// as a map object but is not a graphic one. The tests count on the seven records of Filled().
class GrfReadEnds : public GrfFixture
{
public:
    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterMapObjectClass<TPaletteDouble>(130);
    }
    // Six points on levels 1 to 3 and a palette.
    IGrfFilePtr Filled()
    {
        IGrfFilePtr file = OpenFile();
        EXPECT_TRUE(file);
        // The level is 1 + i % 3, so i = 1 to 6 gives levels 2, 3, 1, 2, 3, 1: two points on each.
        // They go in with number 0, and ObjectAdd numbers them 1 and 2 within their level. Their
        // places run from 101, 201 to 106, 206.
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(file->ObjectAdd(Point(uint16_t(1 + i % 3), 5, 0, 100 + i, 200 + i), false));
        auto palette = NewMapObject<TPaletteDouble>();
        palette->Colors = {{0xFF000000u, QStringLiteral("černá")}, {0xFFFF0000u, QStringLiteral("červená")}};
        EXPECT_TRUE(file->ObjectInsert(palette, false));
        return file;
    }
    static IidaTablePtr TableOf(const IGrfFilePtr& File)
    {
        // The cast gives null if the data source is not an IidaTable; callers use the result
        // without a check.
        return std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    }
};

// One read and how it must end.
struct TEndCase
{
    const char* Name;
    TReadResult Expected;
    // Runs the read on the filled file and returns its result; the reader that throws or breaks
    // off is made inside, so each run starts afresh.
    std::function<TReadResult(const IGrfFilePtr&)> Run;
};
// GoogleTest prints a parameter through this function. The suite has no name generator, so its
// tests are only numbered and this text tells which case failed.
void PrintTo(const TEndCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GrfReadEnd : public GrfReadEnds, public testing::WithParamInterface<TEndCase>
{
};

// Wide enough to take in all six points, so an area read that ends early does so because of its
// reader or filter.
const TMapRectF Everything{TMapCoordF(1, 1), TMapCoordF(1000, 1000)};

// The least 64-bit integer is reached in two steps, since 9223372036854775808 does not fit a
// signed 64-bit literal. Number*0 adds nothing to the value but ties it to a column of the row.
// Unlike a filter with an unknown column, this one fails only when it is computed.
const QString FailingFilter = QStringLiteral("abs(Number*0-9223372036854775807-1)>0");

[[noreturn]] void Throw()
{
    // The exception leaves the reader in the middle of a read, which has to turn it into lrError
    // instead of letting it through to the test.
    throw Exception(QStringLiteral("čtenář selhal"));
}

// Breaks the run off at the second object.
template <class O>
std::function<void(const O&)> BreakAtSecond()
{
    // std::function may copy the lambda; the shared counter keeps one count across the copies.
    auto n = std::make_shared<int>(0);
    return [n](const O&) {
        if (++*n == 2)
            ProgressBreak();
    };
}

TEST_P(GrfReadEnd, LeavesThePrimaryIndexNoFilterNoRangeAndNoProgressRun)
{
    IGrfFilePtr file = Filled();
    const IidaTablePtr table = TableOf(file);
    karbo::test::LogCapture log;
    // The read must be over before the checks below, which look at the same table the file reads
    // through.
    EXPECT_EQ(GetParam().Run(file), GetParam().Expected);
    EXPECT_EQ(table->GetActiveIndex(), table->GetPrimaryIndexName());
    EXPECT_EQ(table->GetFilterCount(), 0);
    // Six points and the palette make 7; a range left over kind 1 would give 6.
    EXPECT_EQ(table->GetRecordCount(), 7); // no range left
    EXPECT_EQ(ProgressDepth(), 0);
    // An abort left standing could break off the next read, which is why the test reads once more
    // below.
    EXPECT_FALSE(ProgressInterrupted());
    // The next read runs to its end.
    int n = 0;
    EXPECT_EQ(file->ReadObjects(pmNone, {}, [&](const IMapObjectPtr&) { ++n; }), lrOK);
    EXPECT_EQ(n, 7);
    // A lookup by full identifier, which relies on the primary index being active again. The point
    // is the one stored with i = 1.
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 2, 5, 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, GrfReadEnd,
    testing::Values(
        TEndCase{"AllObjectsReaderThrows", lrError,
                 [](const IGrfFilePtr& f) { return f->ReadObjects(pmProgress, {}, [](const IMapObjectPtr&) { Throw(); }); }},
        TEndCase{"RangeWithFilterBrokenOff", lrAbort,
                 [](const IGrfFilePtr& f) {
                     // The bounds span all levels, specif codes and numbers of kind 1, and all six
                     // points have specif 5, so the reader does get the second object at which it
                     // breaks off.
                     return f->ReadObjects(pmProgress, {}, TGrfIdt::Make(1, 0, MinInt, MinInt),
                                           TGrfIdt::Make(1, 65535, MaxInt, MaxInt), QStringLiteral("Specif=5"),
                                           BreakAtSecond<IGrfObjectPtr>());
                 }},
        TEndCase{"RangeWithUntranslatableFilter", lrError,
                 [](const IGrfFilePtr& f) {
                     // The reader does nothing, so the error can come only from the filter.
                     return f->ReadObjects(pmProgress, {}, TGrfIdt::Make(1, 0, MinInt, MinInt),
                                           TGrfIdt::Make(1, 65535, MaxInt, MaxInt), QStringLiteral("NoSuchColumn=5"),
                                           [](const IMapObjectPtr&) {});
                 }},
        TEndCase{"SpecifReaderThrows", lrError,
                 [](const IGrfFilePtr& f) {
                     // Level>1 still leaves four points, so the reader is called and throws at the
                     // first.
                     return f->ReadObjectsSpecif(pmProgress, {}, 5, 0, QStringLiteral("Level>1"),
                                                 [](const IGrfObjectPtr&) { Throw(); });
                 }},
        TEndCase{"SpecifBrokenOff", lrAbort,
                 [](const IGrfFilePtr& f) {
                     return f->ReadObjectsSpecif(pmProgress, {}, 5, 0, {}, BreakAtSecond<IGrfObjectPtr>());
                 }},
        TEndCase{"AreaReaderThrows", lrError,
                 [](const IGrfFilePtr& f) {
                     return f->ReadObjectsRect(pmProgress, {}, TGrfKinds{1}, {1, 2, 3}, roKind, Everything,
                                               QStringLiteral("Number>0"), {}, [](const IGrfObjectPtr&) { Throw(); });
                 }},
        TEndCase{"AreaBackwardBrokenOff", lrAbort,
                 [](const IGrfFilePtr& f) {
                     auto n = std::make_shared<int>(0);
                     // This read hands on raw rows, not objects, so it keeps its own counter and
                     // breaks off at the second row.
                     return f->ReadRecordsRect(pmProgress, {}, TGrfKinds{1}, {1, 2, 3}, roLevel, Everything, {}, {},
                                               rdBackward, [n](void*) {
                                                   if (++*n == 2)
                                                       ProgressBreak();
                                               });
                 }},
        // The store fails while stepping through the rows: the filter's
        // absolute value of the least 64-bit integer overflows.
        TEndCase{"AreaReadFailsInTheStore", lrError,
                 [](const IGrfFilePtr& f) {
                     return f->ReadRecordsRect(pmProgress, {}, TGrfKinds{1}, {1, 2, 3}, roLevel, Everything,
                                               FailingFilter, {}, rdForward, [](void*) {});
                 }},
        // A small spot over several levels: the pairs are read in one
        // statement.
        TEndCase{"SmallAreaReadFailsInTheStore", lrError,
                 [](const IGrfFilePtr& f) {
                     // The spot holds just the point at 104, 204 (i = 4, level 2). A row has to
                     // lie inside, or the filter would have nothing to fail on.
                     return f->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1, 2, 3}, roLevel,
                                               TMapRectF{TMapCoordF(103.9, 203.9), TMapCoordF(104.1, 204.1)},
                                               FailingFilter, {}, rdForward, [](void*) {});
                 }},
        TEndCase{"SqlReaderThrows", lrError, [](const IGrfFilePtr& f) {
                     return f->ReadObjectsSQL(pmProgress, {}, QStringLiteral("WHERE Kind=1"), 0, 5000,
                                              [](const IMapObjectPtr&) { Throw(); });
                 }}));

// The parameter type of the reader picks the overload: IMapObjectPtr receives every object,
// IGrfObjectPtr the graphic ones only.
TEST_F(GrfReadEnds, GraphicReadersGetOnlyGraphicObjects)
{
    IGrfFilePtr file = Filled();
    int map = 0, grf = 0;
    EXPECT_EQ(file->ReadObjects(pmNone, {}, [&](const IMapObjectPtr&) { ++map; }), lrOK);
    EXPECT_EQ(file->ReadObjects(pmNone, {}, [&](const IGrfObjectPtr& o) {
        ++grf;
        EXPECT_EQ(o->GetKind(), 1);
    }),
              lrOK);
    EXPECT_EQ(map, 7);
    EXPECT_EQ(grf, 6);
    std::vector<int32_t> numbers;
    // Identifiers compare by kind, level, specif and number, so 1/2/0/0 leaves out level 1, while
    // the upper bound takes in the palette's own identifier.
    EXPECT_EQ(file->ReadObjects(pmNone, {}, TGrfIdt::Make(1, 2, 0, 0), TGrfIdt::Make(130, 0, 0, 0), {},
                                [&](const IGrfObjectPtr& o) { numbers.push_back(o->GetNumber()); }),
              lrOK);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 1, 2})); // levels 2 and 3, the palette left out
    grf = 0;
    EXPECT_EQ(file->ReadObjectsSQL(pmNone, {}, QStringLiteral("WHERE Kind IN (1, 130)"), 0, 5000,
                                   [&](const IGrfObjectPtr&) { ++grf; }),
              lrOK);
    EXPECT_EQ(grf, 6);
    // The reader types themselves choose as they are.
    const TMapReadProc all = [&](const IMapObjectPtr&) { ++map; };
    // The reader captured map by reference, so resetting it here starts its count at 0.
    map = 0;
    EXPECT_EQ(file->ReadObjectsSQL(pmNone, {}, QStringLiteral("WHERE Kind IN (1, 130)"), 0, 5000, all), lrOK);
    EXPECT_EQ(map, 7);
}

// A presenter whose display keeps the messages of the run.
using TRecordingPresenter = karbo::test::TProgressLines;

TEST_F(GrfReadEnds, RowsThatDoNotLoadAreReportedOneByOneAndTheReadGoesOn)
{
    IGrfFilePtr file = Filled();
    TGrfFileRec bad1 = Row(TGrfIdt::Make(1, 9, 0, 1), 1000, 1000, 2000, 2000);
    // Two bytes are too few for a point, while the second bad row has no data at all: two
    // different ways of failing to load.
    bad1.Data = NewMemoryIStream(QByteArray("\x01\x02", 2));
    TGrfFileRec bad2 = Row(TGrfIdt::Make(1, 9, 0, 2), 1000, 1000, 2000, 2000);
    bad2.Data = nullptr;
    PutRow(file, bad1);
    PutRow(file, bad2);
    // The reasons as the object class itself gives them.
    QStringList expected;
    for (const TGrfFileRec& rec : {bad1, bad2}) {
        TGrfFileRec copy = rec;
        // Copying the record copies only the pointer to the stream, which storing the row may
        // already have read to its end. A fresh stream with the same bytes gives the load its full
        // input; the row without data stays without.
        if (copy.Data)
            copy.Data = NewMemoryIStream(QByteArray("\x01\x02", 2));
        QString reason;
        ASSERT_FALSE(NewMapObject<TTestPoint>()->LoadFromData(copy, reason));
        ASSERT_FALSE(reason.isEmpty());
        expected << GrfIdtToStr(rec.Idt) + QStringLiteral(": ") + reason;
    }
    auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    int n = 0;
    EXPECT_EQ(file->ReadObjects(pmProgress, {}, [&](const IMapObjectPtr&) { ++n; }), lrOK);
    // The file now has nine rows; the two bad ones do not reach the reader and do not end the
    // read.
    EXPECT_EQ(n, 7);
    ASSERT_EQ(presenter->Lines.size(), 2);
    // Only the end of a line is compared, which leaves room for text before the identifier and
    // reason.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(presenter->Lines[i].endsWith(expected[i])) << presenter->Lines[i].toStdString();
    // A reader through the adapter adds its own log text to the run.
    presenter->Lines.clear();
    // The range is level 1 with specif codes 0 to 9, which holds two points (i = 3 and 6) and none
    // of the bad rows, so two lines are expected.
    EXPECT_EQ(file->ReadObjects(pmProgress, {}, TGrfIdt::Make(1, 1, 0, 0), TGrfIdt::Make(1, 1, 9, 9), {},
                                MapReadAdapter(nullptr,
                                               [](const IMapObjectPtr& o, void*, bool&, QString& LogText) {
                                                   LogText = QStringLiteral("viděn ") + GrfIdtToStr(o->GetIdt());
                                               })),
              lrOK);
    EXPECT_EQ(presenter->Lines.size(), 2);
    for (const QString& line : presenter->Lines)
        EXPECT_TRUE(line.contains(QStringLiteral("viděn "))) << line.toStdString();
}

TEST_F(GrfReadEnds, ACountOrDeleteWithAnUntranslatableFilterChangesNothing)
{
    IGrfFilePtr file = Filled();
    const IidaTablePtr table = TableOf(file);
    karbo::test::LogCapture log;
    const TGrfIdt lo = TGrfIdt::Make(1, 0, MinInt, MinInt), hi = TGrfIdt::Make(1, 65535, MaxInt, MaxInt);
    EXPECT_EQ(file->Count(lo, hi, QStringLiteral("NoSuchColumn=1")), 0);
    EXPECT_FALSE(file->DeleteObjects(lo, hi, QStringLiteral("NoSuchColumn=1")));
    // The text is refused as a whole. Had the part before the semicolon been used, the two points
    // of level 1 would be gone and the count below would be 5.
    EXPECT_FALSE(file->DeleteObjects(lo, hi, QStringLiteral("Level=1; DELETE FROM Mapa")));
    EXPECT_EQ(file->GetObjCount(), 7);
    EXPECT_EQ(file->Count(lo, hi, {}), 6);
    EXPECT_EQ(table->GetActiveIndex(), table->GetPrimaryIndexName());
    EXPECT_EQ(table->GetFilterCount(), 0);
}

TEST_F(GrfReadEnds, ThePaletteIsTheColoursOfItsDefinition)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->GetPalette().isEmpty()); // none stored
    file = Filled();
    const TPalette palette = file->GetPalette();
    ASSERT_EQ(palette.size(), 2);
    EXPECT_EQ(palette[1].Color, 0xFFFF0000u);
    EXPECT_EQ(palette[1].Name, QStringLiteral("červená"));
    // A palette row that does not load gives no colours.
    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(130, 0, 0, 0)));
    TGrfFileRec broken = Row(TGrfIdt::Make(130, 0, 0, 0), 0, 0, 0, 0);
    // The data holds a count but no colours after it.
    broken.Data = NewMemoryIStream(QByteArray("\x05\x00", 2));
    PutRow(file, broken);
    EXPECT_TRUE(file->GetPalette().isEmpty());
}

TEST_F(GrfReadEnds, DeleteObjectsEmptiesTheFileDefinitionsIncluded)
{
    IGrfFilePtr file = Filled();
    PutRow(file, Row(TGrfIdt::Make(128, 0, 0, 0), 0, 0, 0, 0)); // the levels
    // The palette and the row of kind 128 are counted here, the six points are not.
    ASSERT_EQ(file->GetNvoCount(), 2);
    ASSERT_TRUE(file->DeleteObjects());
    EXPECT_EQ(file->GetObjCount(), 0);
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(128, 0, 0, 0)));
    EXPECT_TRUE(file->GetPalette().isEmpty());
}

// A second client on its own thread, with its own registry and session on
// the same store, reads a new object on a new level outside the old extent
// at once, with the file it had open before the write.
TEST_F(GrfReadEnds, ASecondClientReadsANewObjectByAreaAtOnce)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file->ObjectAdd(Point(1, 0, 0, 100, 100, 1), false));
    const QString path = Dir.path();
    karbo::test::LogCapture log;
    // firstRead tells this thread that the client has read once, written tells the client that the
    // new point is stored. Without them the write could come before the first read.
    std::promise<void> firstRead, written;
    // -1 stands for a read that did not take place, so it cannot pass for a read that found
    // nothing.
    int before = -1, after = -1;
    QString failure;
    std::thread client([&] {
        TStore store(path, false);
        Map = TMapInterface::Create();
        Map->SetIda(store.Ida);
        Map->SetAsc(std::make_shared<TAscDouble>());
        {
            // The inner block releases the file before the thread's Map is reset; the store,
            // declared first, goes last.
            TIdaError error;
            const IGrfFilePtr second = TGrfFile::Open(Db, Tbl, QString(), false, error);
            auto readFar = [&](int& Count) {
                Count = 0;
                // The only point at the start lies at 100, 100, so this area is empty until the
                // one at 5050, 5050 is added.
                const TMapRectF far{TMapCoordF(5000, 5000), TMapCoordF(5100, 5100)};
                if (second->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1, 9}, roLevel, far, {}, {}, rdForward,
                                            [&](void*) { ++Count; }) != lrOK)
                    failure = QStringLiteral("the read failed");
            };
            if (!second)
                failure = IdaErrorToStr(error);
            else
                readFar(before);
            // Set also when the file did not open, since the main thread waits for it without a
            // time limit.
            firstRead.set_value();
            written.get_future().wait();
            if (second)
                readFar(after);
        }
        Map.reset();
    });
    firstRead.get_future().wait();
    // The result is kept and asserted only after the join: an ASSERT here would return with the
    // client still waiting, and destroying a thread that is not joined ends the program.
    const bool added = file->ObjectAdd(Point(9, 0, 0, 5050, 5050, 1), false); // a new level, outside the extent
    written.set_value();
    // The client writes failure, before and after without a lock; they may be read here only once
    // it has ended.
    client.join();
    ASSERT_TRUE(added);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString() << ": " << log.Lines().join(u'\n').toStdString();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
}

} // namespace

} // namespace grfreadendstest
