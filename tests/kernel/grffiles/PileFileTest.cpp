// Pile files on a real store: the stored forms byte for byte against bytes
// made by hand, the defaults of a file without streams, block packing
// (duplicates, the four joins, the order of parts), damaged blocks, and
// flushes that fail on a full store without losing anything.
#include "PileFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Polyline.h"

namespace pilefiletest {

using namespace piletest;

namespace {

// ---- stored forms --------------------------------------------------------------------

TEST_F(PileFixture, BlockIsVersionPartTableAndPartsInKindAndLevelOrder)
{
    auto text = Text(10, 20, QStringLiteral("Řeka"), 7);
    auto line = Line({{1, 2}, {3, 4}}, 3);
    auto area = Area({Square(5, 5, 2)}, 9);
    // Taken before PackBlock, which receives the list by reference and may change it.
    const QByteArray t = ElementBytes(*text), l = ElementBytes(*line), a = ElementBytes(*area);

    TPileElements elements{text, line, area};
    int64_t count = 3;
    const QByteArray block = TPileFile::PackBlock(elements, count);

    // Head of 4 bytes, version and part count, then 11 bytes for a part: kind 1, level 2, offset
    // 4, count 4. With three parts the data starts at byte 37.
    const int dataAt = 4 + 3 * 11;
    QByteArray expected = Le16(2) + Le16(3);
    expected += QByteArray(1, 1) + Le16(9) + Le32(dataAt) + Le32(1);
    // Offsets count from the start of the block, not from the end of the table, so this one is 37
    // plus the size of the area bytes.
    expected += QByteArray(1, 2) + Le16(3) + Le32(dataAt + a.size()) + Le32(1);
    expected += QByteArray(1, 5) + Le16(7) + Le32(dataAt + a.size() + l.size()) + Le32(1);
    expected += a + l + t;
    EXPECT_EQ(block.toHex(), expected.toHex());
    // Nothing was merged, so the count comes back unchanged.
    EXPECT_EQ(count, 3);
}

TEST_F(PileFixture, GlobInfoIsWrittenWithSortedKindsAndLevelsAndElementVersion2)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // The text is written before the line and has the higher level, so sorted kinds and levels
    // cannot come from the order of writing.
    ASSERT_TRUE(file->Write(Text(1000.5, 2000.25, QStringLiteral("a"), 9)));
    ASSERT_TRUE(file->Write(Line({{1000, 2000}, {1010, 2000}}, 3)));
    ASSERT_TRUE(file->Flush());

    // Extent 1000..1010 × 2000..2000.25; kinds 5, 2 written, stored sorted.
    QByteArray expected(1, 0);
    // Coordinates are stored as thousandths, lower corner first and Y before X: 1010 becomes
    // 1010000 and 2000.25 becomes 2000250. The upper Y comes from the line, the upper X from the
    // text.
    expected += Le32(1000000) + Le32(2000000) + Le32(1010000) + Le32(2000250);
    // One byte for the number of kinds, then the kinds 2 and 5. The levels on the next line have a
    // two byte count and two byte values.
    expected += QByteArray(1, 2) + QByteArray(1, 2) + QByteArray(1, 5);
    expected += Le16(2) + Le16(3) + Le16(9);
    // One text per level, one line per level (10 m is seen at 0.5 m a pixel).
    expected += Le32(4) + Le32(0);
    // Number of generalised levels; an entry is 16 bytes, ending with the pixel size as a
    // little-endian double, 0 for the first and 0.5 for the second.
    expected += QByteArray(1, 2);
    expected += Le32(100) + Le32(0) + QByteArray(8, 0);
    expected += Le32(250) + Le32(0) + QByteArray::fromHex("000000000000e03f");
    expected += Le16(2);
    EXPECT_EQ(Stream(file, TPileFile::GlobInfoStreamName).toHex(), expected.toHex());
}

TEST_F(PileFixture, PaletteIsStoredWithWindows1250Names)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    TPalette palette;
    palette.append(TPaletteRec{0x00FF8040u, QStringLiteral("Žlutá")});
    palette.append(TPaletteRec{0x12345678u, QString()});
    ASSERT_TRUE(file->SetPalette(palette));

    QByteArray expected(1, 0);
    expected += Le16(2);
    // The length 5 counts bytes. In Windows-1250 the five letters take one byte each, while UTF-8
    // would need 7 because of the two accented ones.
    expected += Le32(0x00FF8040u) + Le32(5) + QByteArray::fromHex("8e6c7574e1");
    // An empty name is stored as length 0 with no bytes after it, and the entry itself is kept.
    expected += Le32(0x12345678u) + Le32(0);
    EXPECT_EQ(Stream(file, TPileFile::PaletteStreamName).toHex(), expected.toHex());
    EXPECT_EQ(file->GetPalette().size(), 2);
    EXPECT_EQ(file->GetPalette()[0].Name, QStringLiteral("Žlutá"));
}

TEST_F(PileFixture, PointDefsAreStoredSortedByNumberAndReadBack)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    auto d5 = std::make_shared<TPilePointDef>();
    d5->SetDefNumber(5);
    d5->SetElements({Line({{TPilePointDef::ReferenceCoord, TPilePointDef::ReferenceCoord},
                           {TPilePointDef::ReferenceCoord + 1, TPilePointDef::ReferenceCoord}})});
    auto d1 = std::make_shared<TPilePointDef>();
    d1->SetDefNumber(1);
    // Passed in the order 5, 1, so both the caller's array and the stored stream have to show the
    // sorting.
    TPilePointDefs defs{d5, d1};
    ASSERT_TRUE(file->SetPointDefs(defs));
    EXPECT_EQ(defs[0]->GetDefNumber(), 1) << "the caller's array is sorted in place";

    TMemoryIStream b1, b5;
    d1->WriteToData(b1);
    d5->WriteToData(b5);
    // Version, number of definitions, then the definitions one after another with nothing between
    // them.
    EXPECT_EQ(Stream(file, TPileFile::PointDefsStreamName).toHex(), QByteArray(Le16(2) + Le16(2) + b1.Data() + b5.Data()).toHex());

    file->Close();
    file = OpenFile();
    // Now read from the stored stream. The assertion on the size guards the index 1 used below.
    ASSERT_EQ(file->GetPointDefs().size(), 2);
    EXPECT_EQ(file->GetPointDefs()[1]->GetDefNumber(), 5);
    EXPECT_EQ(file->GetPointDefs()[1]->GetElements().size(), 1);
}

TEST_F(PileFixture, FileWithoutStreamsHasDefaultLevelsPaletteAndNoPointDefs)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    const TPileFileGlobalInfo info = file->GetGlobalInfo();
    ASSERT_EQ(info.ReducedLevels.size(), 2);
    // Level 0 has pixel size 0, so a request of 0 is served by it. Level 1 takes over from 0.5.
    EXPECT_EQ(info.ReducedLevels[0], (TPileReducedLevel{100, 0, 0.0}));
    EXPECT_EQ(info.ReducedLevels[1], (TPileReducedLevel{250, 0, 0.5}));
    EXPECT_EQ(info.Count, 0);
    EXPECT_EQ(file->GetPalette().size(), 120);
    EXPECT_TRUE(file->GetPointDefs().isEmpty());
    // Opening and asking for defaults must not write them: the stream is still missing afterwards.
    EXPECT_TRUE(Stream(file, TPileFile::GlobInfoStreamName).isEmpty());
}

TEST_F(PileFixture, UnknownStreamVersionsAreLoggedAndLeaveEmptyValues)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Files are written with version byte 0 here, so 1 is unknown to the reader. The bytes after
    // it are filler that must not be interpreted.
    ASSERT_TRUE(PutStream(file, TPileFile::GlobInfoStreamName, QByteArray(1, 1) + QByteArray(40, 0)));
    ASSERT_TRUE(PutStream(file, TPileFile::PointDefsStreamName, Le16(3) + Le16(0)));
    file->Close();
    // Created between Close and the second open, because the messages come when the streams are
    // loaded again.
    karbo::test::LogCapture log;
    file = OpenFile();
    ASSERT_TRUE(file);
    // A stream of an unknown version leaves the list empty, unlike a missing stream, which gives
    // the two default levels. That is why the read at the end fails instead of using tile sizes
    // that may not match the blocks.
    EXPECT_TRUE(file->GetGlobalInfo().ReducedLevels.isEmpty());
    EXPECT_TRUE(file->GetPointDefs().isEmpty());
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("TPileFile.LoadInfo: chybná verze info streamu 1")))
        << log.Lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("TPileFile.GetPointDefs: Neznámá verze bodových definic souboru ") +
                                     Db + u'\\' + Tbl))
        << log.Lines().join(u'\n').toStdString();
    // Without levels nothing can be read.
    EXPECT_EQ(file->Read(pmNone, QString(), 1, Rect(0, 0, 10, 10), nullptr, [](const IPileElementPtr&) {}, nullptr),
              lrError);
}

// ---- packing ---------------------------------------------------------------------------

TEST_F(PileFixture, TwoIdenticalLinesOfOneObjectAreKeptOnceWhateverTheirDisplay)
{
    auto a = Line({{1, 1}, {5, 5}});
    auto b = Line({{1, 1}, {5, 5}});
    // Colour is not part of the comparison for duplicates, although it does prevent the joining of
    // lines that merely meet.
    b->SetColor(7);
    // Same points but number 2, so it is another object and has to stay.
    auto other = Line({{1, 1}, {5, 5}}, 1, 2);
    TPileElements elements{a, b, other};
    int64_t count = 10;
    TPileFile::PackBlock(elements, count);
    EXPECT_EQ(elements.size(), 2);
    // The count is lowered by the one line removed and not set to the list size: 10 becomes 9
    // while two elements remain.
    EXPECT_EQ(count, 9);
}

struct JoinCase
{
    const char* Name;
    TDynCoordFArray First;
    TDynCoordFArray Second;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Needs no store, since PackBlock works on a list in memory.
class PileJoin : public testing::TestWithParam<JoinCase>
{
};

// Two lines of one object with equal display that meet at an end become one
// line through the common point, whichever ends meet.
TEST_P(PileJoin, LinesMeetingAtEndsBecomeOne)
{
    const JoinCase& c = GetParam();
    auto a = std::make_shared<TPileLine>();
    // Both lines get the same identity, which is one condition for joining. Their display is left
    // at its defaults and so is equal as well.
    a->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    a->SetDescription(c.First);
    auto b = std::make_shared<TPileLine>();
    b->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    b->SetDescription(c.Second);
    TPileElements elements{a, b};
    int64_t count = 2;
    TPileFile::PackBlock(elements, count);
    // Must be an assertion, because the line below takes element 0.
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(count, 1);
    const TDynCoordFArray joined = std::dynamic_pointer_cast<IPileLine>(elements[0])->GetDescription();
    ASSERT_EQ(joined.size(), 3);
    // The common point (10, 10) in the middle, the two far ends outside.
    EXPECT_EQ(CompareCoords(joined[1], TMapCoordF(10, 10)), 0);
    // Either direction is accepted: the join may reverse a line, and which one it reverses is not
    // fixed here.
    const bool ends = (CompareCoords(joined[0], TMapCoordF(0, 0)) == 0 && CompareCoords(joined[2], TMapCoordF(20, 0)) == 0) ||
                      (CompareCoords(joined[0], TMapCoordF(20, 0)) == 0 && CompareCoords(joined[2], TMapCoordF(0, 0)) == 0);
    EXPECT_TRUE(ends);
}

// The cases describe the same shape, (0, 0) to (10, 10) to (20, 0), and differ in the direction of
// the two lines. When two starts or two ends meet, one line has to be reversed before the common
// point can lie in the middle.
INSTANTIATE_TEST_SUITE_P(
    Passes, PileJoin,
    testing::Values(JoinCase{"StartToStart", {{10, 10}, {0, 0}}, {{10, 10}, {20, 0}}},
                    JoinCase{"StartToEnd", {{10, 10}, {0, 0}}, {{20, 0}, {10, 10}}},
                    JoinCase{"EndToStart", {{0, 0}, {10, 10}}, {{10, 10}, {20, 0}}},
                    JoinCase{"EndToEnd", {{0, 0}, {10, 10}}, {{20, 0}, {10, 10}}}),
    [](const testing::TestParamInfo<JoinCase>& i) { return std::string(i.param.Name); });

TEST_F(PileFixture, LinesOfOtherDisplayOrObjectAreNotJoined)
{
    auto a = Line({{0, 0}, {10, 10}});
    auto b = Line({{10, 10}, {20, 0}});
    b->SetColor(3);
    // Has the default colour like the first line and also meets it at (10, 10), so the object
    // number is what keeps them apart.
    auto c = Line({{10, 10}, {30, 0}}, 1, 2);
    TPileElements elements{a, b, c};
    int64_t count = 3;
    TPileFile::PackBlock(elements, count);
    EXPECT_EQ(elements.size(), 3);
    EXPECT_EQ(count, 3);
}

TEST_F(PileFixture, PartsFollowKindThenLevelAndHoldTheirElements)
{
    // The lines have no end in common, so none are joined and the part counts equal the elements
    // given.
    TPileElements elements{Line({{0, 0}, {1, 1}}, 4), Text(1, 1, QStringLiteral("x"), 1), Line({{5, 0}, {6, 1}}, 2),
                           Line({{7, 0}, {8, 1}}, 4, 9), Area({Square(0, 0, 3)}, 8)};
    int64_t count = 5;
    const QByteArray block = TPileFile::PackBlock(elements, count);
    uint16_t version = 0;
    const TPileHeadTable parts = TPileFile::ReadHeadTable(block, version);
    EXPECT_EQ(version, 2);
    QStringList shape;
    for (const TPileHeadPart& p : parts)
        shape << QStringLiteral("%1/%2x%3").arg(p.Kind).arg(p.Level).arg(p.Count);
    // Kind decides first: the area of level 8 leads and the text of level 1 closes. Within kind 2,
    // level 2 precedes 4, and the two lines of level 4 share a part although their numbers differ.
    EXPECT_EQ(shape.join(u' '), QStringLiteral("1/8x1 2/2x1 2/4x2 5/1x1"));
    // Decoding gives each element its part's level back.
    QStringList read;
    // Null procedures and empty lists set no limit, so the whole block is decoded in the order of
    // its parts.
    TPileFile::ReadBlock(block, nullptr, {}, nullptr,
                         [&](const IPileElementPtr& e) { read << QStringLiteral("%1/%2").arg(e->GetKind()).arg(e->GetLevel()); },
                         nullptr, {});
    EXPECT_EQ(read.join(u' '), QStringLiteral("1/8 2/2 2/4 2/4 5/1"));
}

TEST(PileKinds, MakePileKindArrayKeepsTheKindsInTheirOrder)
{
    EXPECT_EQ(MakePileKindArray({1, 2, 8}), (TPileKindArray{1, 2, 8}));
    // The descending input shows that the kinds are neither sorted nor completed.
    EXPECT_EQ(MakePileKindArray({8, 5}), (TPileKindArray{8, 5}));
    EXPECT_TRUE(MakePileKindArray({}).isEmpty());
}

// ---- damaged blocks ----------------------------------------------------------------------

struct CorruptCase
{
    const char* Name;
    // Gets an intact block with one line and returns the bytes to store in its place, so a case
    // changes one thing and leaves the rest valid.
    std::function<QByteArray(const QByteArray& Good)> Damage;
    bool Skipped; // the part skipped with a log line, the read itself succeeds
};

void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileCorrupt : public PileFixture, public testing::WithParamInterface<CorruptCase>
{
};

TEST_P(PileCorrupt, IsRefusedOrSkippedWithALogLine)
{
    const CorruptCase& c = GetParam();
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{10, 10}, {20, 20}})));
    ASSERT_TRUE(file->Flush());
    const QByteArray good = StoredBlock(file, 0, 0, 0);
    ASSERT_FALSE(good.isEmpty());
    // Just the level 0 block is replaced. Both reads below use pixel size 0 and therefore meet it.
    ASSERT_TRUE(PutBlock(file, 0, 0, 0, c.Damage(good)));

    karbo::test::LogCapture log;
    const bool quiet = QuietMode;
    // Keeps the expected failures from being presented as messages; they are checked in the log.
    // The old value returns before the checks.
    QuietMode = true;
    TReadResult rect = lrOK, whole = lrOK;
    // Both ways of reading are tried on the same block, as they have to agree in refusing or
    // skipping it.
    ReadAll(file, 0, Rect(0, 0, 50, 50), &rect);
    whole = file->Read(pmNone, QString(), 0, Rect(0, 0, 50, 50), nullptr, [](const IPileElementPtr&) {}, nullptr);
    QuietMode = quiet;
    if (c.Skipped) {
        EXPECT_EQ(rect, lrOK);
        EXPECT_EQ(whole, lrOK);
        // A part of an unknown kind costs a warning, but the read goes on and succeeds. Damage to
        // the structure ends the read with lrError and a line naming the method.
        EXPECT_FALSE(log.Lines(mtWrn).filter(QStringLiteral("přeskočena")).isEmpty())
            << log.Lines(mtWrn).join(u'\n').toStdString();
    } else {
        EXPECT_EQ(rect, lrError);
        EXPECT_EQ(whole, lrError);
        EXPECT_FALSE(log.Lines(mtWrn).filter(QStringLiteral("TPileFile.ReadRect: ")).isEmpty());
        EXPECT_FALSE(log.Lines(mtWrn).filter(QStringLiteral("TPileFile.Read: ")).isEmpty());
    }
}

// In the intact block bytes 0 to 1 are the version, 2 to 3 the part count, 4 the kind, 5 to 6 the
// level, 7 to 10 the offset and 11 to 14 the element count; data starts at 15. Ten bytes thus end
// inside the part entry, and 60000 parts would need 660000 bytes of table. 0xFFFFFFF0 is -16 and
// 0x80000000 is negative when taken as signed 32 bit numbers, so a check against an upper limit
// alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PileCorrupt,
    testing::Values(
        CorruptCase{"Truncated", [](const QByteArray& g) -> QByteArray { return g.left(10); }, false},
        CorruptCase{"HeadOnly", [](const QByteArray&) -> QByteArray { return Le16(2); }, false},
        CorruptCase{"OffsetPastEnd", [](const QByteArray& g) -> QByteArray { return g.left(7) + Le32(uint32_t(g.size() + 5)) + g.mid(11); }, false},
        CorruptCase{"NegativeOffset", [](const QByteArray& g) -> QByteArray { return g.left(7) + Le32(0xFFFFFFF0u) + g.mid(11); }, false},
        CorruptCase{"Count2To31", [](const QByteArray& g) -> QByteArray { return g.left(11) + Le32(0x80000000u) + g.mid(15); }, false},
        CorruptCase{"CountBeyondBytes", [](const QByteArray& g) -> QByteArray { return g.left(11) + Le32(1000) + g.mid(15); }, false},
        CorruptCase{"ElementCutShort", [](const QByteArray& g) -> QByteArray { return g.left(g.size() - 3); }, false},
        CorruptCase{"Version3", [](const QByteArray& g) -> QByteArray { return Le16(3) + g.mid(2); }, false},
        CorruptCase{"PartsBeyondBlock", [](const QByteArray& g) -> QByteArray { return g.left(2) + Le16(60000) + g.mid(4); }, false},
        CorruptCase{"PartOfKind6", [](const QByteArray& g) -> QByteArray { return g.left(4) + QByteArray(1, 6) + g.mid(5); }, true},
        CorruptCase{"PartOfKind7", [](const QByteArray& g) -> QByteArray { return g.left(4) + QByteArray(1, 7) + g.mid(5); }, true},
        CorruptCase{"PartOfKind99", [](const QByteArray& g) -> QByteArray { return g.left(4) + QByteArray(1, 99) + g.mid(5); }, true}),
    [](const testing::TestParamInfo<CorruptCase>& i) { return std::string(i.param.Name); });

// ---- failures of the store -------------------------------------------------------------

TEST_F(PileFixture, FailedFlushLosesNothingAndALaterFlushStoresEveryElement)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Stored before the limit is set, so the file already has data when the store becomes full.
    ASSERT_TRUE(file->Write(Line({{1, 1}, {2, 2}})));
    ASSERT_TRUE(file->Flush());
    ASSERT_EQ(Engine(file).SetMaxSize(1), nxOK);
    // The store is now full: nothing more fits.
    const int lines = 300;
    for (int i = 0; i < lines; ++i) {
        // Numbers 100 to 399 tell the lines apart, so packing can neither join them nor drop one
        // as a duplicate.
        auto l = Line({{10.0 + i, 10}, {10.0 + i, 90}}, 1, 100 + i);
        // The result is not checked: what counts is that the elements are still there after the
        // later Flush.
        file->Write(l);
    }
    karbo::test::LogCapture log;
    EXPECT_FALSE(file->Flush());
    EXPECT_FALSE(log.Lines().isEmpty());
    // The failed elements stay in the write cache; emptying it before the store has taken them
    // would lose them.
    EXPECT_GT(dynamic_cast<TPileFile&>(*file).WriteCacheCount(), 0);

    // Zero lifts the limit, and the same pending elements are then flushed without being written
    // again by the caller.
    ASSERT_EQ(Engine(file).SetMaxSize(0), nxOK);
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(dynamic_cast<TPileFile&>(*file).WriteCacheCount(), 0);
    file->Close();
    file = OpenFile();
    // 300 lines and the one stored at the beginning: a failed flush neither loses lines nor leaves
    // copies.
    EXPECT_EQ(Numbers(file, 0, Rect(0, 0, 400, 400)).size(), lines + 1);
    // Each line at both levels; the first, 1 × 1 m, is too small for level 1.
    EXPECT_EQ(file->GetGlobalInfo().Count, 2 * lines + 1);
}

TEST_F(PileFixture, FailingModifyLeavesEveryBlockAsItWas)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(file->Write(Line({{50.0 + 100 * i, 50}, {60.0 + 100 * i, 60}}, 1, i + 1)));
    ASSERT_TRUE(file->Flush());
    QList<QByteArray> before;
    for (int i = 0; i < 4; ++i)
        before << StoredBlock(file, 0, uint32_t(100 * i), 0);
    const int64_t count = file->GetGlobalInfo().Count;

    // Every line grows to many points, which the full store cannot take.
    ASSERT_EQ(Engine(file).SetMaxSize(1), nxOK);
    karbo::test::LogCapture log;
    const TReadResult r = file->Modify(pmNone, QString(), Rect(0, 0, 500, 500), [](const IPileElementPtr& e, bool& Changed) {
        auto line = std::dynamic_pointer_cast<IPileLine>(e);
        TDynCoordFArray pts = line->GetDescription();
        for (int k = 0; k < 3000; ++k)
            pts.append(TMapCoordF(pts.last().Y + 0.001, pts.last().X));
        line->SetDescription(pts);
        Changed = true;
    });
    // Lifted before the checks, so the limit does not affect what follows.
    ASSERT_EQ(Engine(file).SetMaxSize(0), nxOK);
    EXPECT_EQ(r, lrError);
    EXPECT_FALSE(log.Lines().filter(QStringLiteral("TPileFile.Modify: ")).isEmpty());
    // The change is all or nothing across blocks: even one that might have fitted must have its
    // old bytes.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StoredBlock(file, 0, uint32_t(100 * i), 0), before[i]) << "block " << i;
    // The information held in memory must also stay as it was, or it would no longer match the
    // unchanged blocks.
    EXPECT_EQ(file->GetGlobalInfo().Count, count);
}

} // namespace

} // namespace pilefiletest
