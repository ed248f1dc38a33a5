// Cells, shared cells, the colour table, level names and the header
// element: their bytes against hand-made fixtures, cells written with their
// components and the words in description rewritten over the placeholder,
// cells too large for their word refused, the conversions on import, the
// shared routines of the import and export, and a file on disk that GDAL
// reads.
#include "DgnTestFiles.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QTemporaryDir>

#include <cmath>

namespace dgncellelementstest {

using namespace dgntestfiles;

namespace {

// Builds a line string directly from points, without a map object. The element header's range is
// filled in here from those points. Level stays 0 unless given, so a test can see whether writing
// a cell hands its own level down to the component.
std::unique_ptr<tDgnLineString2d> lineString(tDgnSettings* S, const tDgnPoints& P, uint8_t Level = 0)
{
    auto l = std::make_unique<tDgnLineString2d>();
    l->SetSettings(S);
    l->SetPoints(P);
    l->SetLevel(Level);
    l->InitDisplayHdr();
    l->ElementHdrRef().Range = PointsRange(P);
    return l;
}

// Builds a closed shape from a ring given without its closing point; P must hold at least one
// point, since P.first() is appended as the last. The range comes from the open ring because the
// repeated point cannot widen it. With Fill the shape is saved to memory and read back, so the
// element returned is the reread one, and it is null if the bytes did not decode as a shape.
std::unique_ptr<tDgnShape2d> shape(tDgnSettings* S, const tDgnPoints& P, bool Fill)
{
    auto e = std::make_unique<tDgnShape2d>();
    e->SetSettings(S);
    tDgnPoints closed = P;
    closed.append(P.first());
    e->SetPoints(closed);
    e->InitDisplayHdr();
    e->ElementHdrRef().Range = PointsRange(P);
    if (Fill) {
        // A fill read from a file: through the element's own bytes.
        TMemoryDgn m;
        // Colour 4 is the value the conversion test later expects as the area's filling colour, so
        // the two have to change together.
        e->SetLinkAttrs(laFill);
        e->SetFillColor(4);
        e->DisplayHdrRef().AttributesExists = true;
        QString error;
        EXPECT_TRUE(e->SaveToFile(m.Save(), error));
        auto back = Reread(m.Data, S);
        return std::unique_ptr<tDgnShape2d>(dynamic_cast<tDgnShape2d*>(back.release()));
    }
    return e;
}

// A cell of two short line strings, written into memory.
struct TWrittenCell
{
    // The bytes from the cell's start onwards, without the placeholder before them; empty when the
    // cell was refused before anything was written.
    QByteArray Data;
    QString Error;
    bool Ok = false;
};

// Saves Cell behind At filler bytes, so that At above 0 shows whether the words rewritten after
// the components go to a place counted from the cell's start and not from the start of the data.
// Wire connects the cell to this memory's position callbacks, which SaveToFile requires. The
// position check also runs for a refused cell: there it demands that the position still stands at
// the end of the filler.
TWrittenCell writeCell(tDgnCellHdr2d& Cell, int At = 0)
{
    TMemoryDgn m;
    m.Data = QByteArray(At, 'x');
    m.Pos = At;
    m.Wire(Cell);
    TWrittenCell w;
    w.Ok = Cell.SaveToFile(m.Save(), w.Error);
    w.Data = m.Data.mid(At);
    EXPECT_EQ(m.Pos, m.Data.size()) << "the position ends after the last component";
    return w;
}

// Fills Cell with two lines whose common box is 0 to 1000 by 0 to 2000, so its centre is 500,
// 1000; the byte fixtures rest on these numbers. The components keep level 0 while the cell gets
// 5, and the name is in lower case to show that it is written in upper case. The ASSERT here
// returns from this helper and does not by itself end the calling test.
void twoLines(tDgnCellHdr2d& Cell, tDgnSettings* S)
{
    Cell.SetSettings(S);
    Cell.AddComponent(lineString(S, {{0, 0}, {1000, 2000}}));
    Cell.AddComponent(lineString(S, {{1000, 2000}, {0, 1000}}));
    Cell.SetLevel(5);
    Cell.SetCellName(QStringLiteral("ab"));
    ASSERT_TRUE(Cell.LoadGrfObject(nullptr));
}

// ---- shared routines ----

TEST(DgnCellNames, CountedUpWhileTaken)
{
    // Names are reduced to six characters without diacritics and in upper case before they are
    // compared, so the first two both become ZNACKA. A taken name gives up its last character for
    // a counter: ZNACK1, then ZNACK2.
    tCellNames names;
    QString cell;
    AddCellName(names, QStringLiteral("Db"), QStringLiteral("T"), cell, QStringLiteral("Značka"), 1);
    EXPECT_EQ(cell, QStringLiteral("ZNACKA"));
    AddCellName(names, QStringLiteral("Db"), QStringLiteral("T"), cell, QStringLiteral("znacka velká"), 2);
    EXPECT_EQ(cell, QStringLiteral("ZNACK1"));
    AddCellName(names, QStringLiteral("Db"), QStringLiteral("T"), cell, QStringLiteral("ZNACKA"), 3);
    EXPECT_EQ(cell, QStringLiteral("ZNACK2"));
    QString found;
    // The lookup goes by database, table and number, and ignores the case of the first two: they
    // were stored as Db and T and are found as DB and t. Number 4 was never added, so it is not
    // found.
    EXPECT_TRUE(FindCellName(names, QStringLiteral("DB"), QStringLiteral("t"), 2, found));
    EXPECT_EQ(found, QStringLiteral("ZNACK1"));
    EXPECT_FALSE(FindCellName(names, QStringLiteral("DB"), QStringLiteral("t"), 4, found));
    // The cut to six characters counts the space, which stays at the end of the name and is not
    // trimmed.
    EXPECT_EQ(MakeCellName(QStringLiteral("žlutý kůň")), QStringLiteral("ZLUTY "));
}

TEST(DgnDbfNames, LongNamesCutWithTheirNumber)
{
    // A name of up to ten characters is only put in upper case and its number is ignored. A longer
    // one keeps its first eight characters and gets the number in two digits: 17 characters with
    // number 3 give KOMUNIKA and 03.
    EXPECT_EQ(MakeDbfName(QStringLiteral("KOMUNIKACE_PLOCHY"), 3), QStringLiteral("KOMUNIKA03"));
    EXPECT_EQ(MakeDbfName(QStringLiteral("ulice"), 3), QStringLiteral("ULICE"));
    EXPECT_EQ(MakeDbfName(QStringLiteral("abcdefghijk"), 12), QStringLiteral("ABCDEFGH12"));
}

TEST(DgnLevelLinks, FirstMatchAndNoRepeats)
{
    // The search compares the design file's level number, here 7 and 9, and returns the position
    // in the list or -1. The map's own level numbers 1 and 2 play no part in it.
    TLevelLinks links{{{1, QStringLiteral("a")}, 0, 7, {}}, {{2, QStringLiteral("b")}, 0, 9, {}}};
    EXPECT_EQ(IndexOfDgnLevelLink(links, 9), 1);
    EXPECT_EQ(IndexOfDgnLevelLink(links, 8), -1);
    // Level records are unique by number: the second record with number 3 is dropped and the name
    // given first stays.
    tGrfLevelRecs recs;
    AddGrfLevelRec({3, QStringLiteral("x")}, recs);
    AddGrfLevelRec({3, QStringLiteral("y")}, recs);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].Name, QStringLiteral("x"));
    tLinkTable rows;
    TLinkRow r;
    r.Name = QStringLiteral("Ulice");
    AddLinkRow(r, rows);
    AddLinkRow(r, rows);
    r.Name = QStringLiteral("ulice");
    AddLinkRow(r, rows);
    EXPECT_EQ(rows.size(), 2) << "names compare exactly";
}

// The count adds up as 15 named colours at 0 to 14 and 15 shades of 16 entries each, 15 + 15 * 16
// = 255. Colours are packed with alpha in the top byte, then red, green and blue.
TEST(DgnStandardPalette, TheFifteenNamedColoursAndTheShadedRuns)
{
    auto p = NewMapObject<TObjPalette>();
    FillStandardDgnPalette(*p);
    ASSERT_EQ(p->GetColorCount(), 255);
    EXPECT_EQ(p->GetColor(0), 0xFFFFFFFFu);
    EXPECT_EQ(p->GetColor(1), 0xFF0000FFu);
    EXPECT_EQ(p->GetColor(6), 0xFFFF7F00u);
    EXPECT_EQ(p->GetColor(14), 0xFFB0B0B0u);
    // The runs of eight, each twice: shade b = 240 - 15 i, c = 122 - 5 i.
    for (int i = 0; i <= 14; ++i) {
        // The last shade, i = 14, has b = 240 - 210 = 30 and c = 122 - 70 = 52, so neither value
        // drops below zero in the unsigned arithmetic. Its second run begins at 23 + 224 = 247 and
        // ends at 254, the last colour.
        const uint32_t b = 240 - 15 * i, c = 122 - 5 * i;
        const uint32_t run[8] = {b << 8 | b, b << 16 | b << 8 | b, b, b << 8,
                                 b << 16, b << 16 | b << 8, b << 16 | b, b << 16 | c << 8};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(p->GetColor(15 + 16 * i + k), 0xFF000000u | run[k]) << i << "/" << k;
            EXPECT_EQ(p->GetColor(23 + 16 * i + k), 0xFF000000u | run[k]) << i << "/" << k;
        }
    }
    EXPECT_EQ(p->GetColor(254), 0xFF000000u | 30u << 16 | 52u << 8) << "the last run's last colour";
}

// ---- cell header ----

TEST(DgnCellBytes, TypeTwoFixedPartOverThePlaceholder)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    // The type is set explicitly because a cell left at its default is written as type 34, with a
    // different and longer fixed part.
    cell.SetElementType(2);
    twoLines(cell, &s);
    const TWrittenCell w = writeCell(cell, 64);
    ASSERT_TRUE(w.Ok) << w.Error.toStdString();
    // The fixed part takes 92 bytes. A line string of two points takes 38 bytes and 8 for each
    // point, which makes 54.
    ASSERT_EQ(w.Data.size(), 92 + 2 * 54);
    // Long integers are stored with the high 16-bit word first and each word little-endian, so
    // -500 is FF FF 0C FE. The range also has its top bit flipped: 1000 becomes 0x800003E8,
    // written 00 80 E8 03. The words in description are (200 - 36) / 2 - 1 = 81, or 0x51. The name
    // is in Radix-50, with A = 1 and B = 2: 1 * 1600 + 2 * 40 = 1680, or 0x0690. Level 5 sets bit
    // 4 of the level mask.
    const QByteArray fixed =
        Bytes({0x05, 0x02, 0x2C, 0x00,                                                   // level 5, type 2, W 44
               0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00,   // range low
               0x00, 0x80, 0xE8, 0x03, 0x00, 0x80, 0xD0, 0x07, 0x00, 0x80, 0x00, 0x00,   // range high
               0x00, 0x00, 0x1E, 0x00, 0x00, 0x02, 0x00, 0x01,                           // display header
               0x51, 0x00,                                                               // words in description
               0x90, 0x06, 0x00, 0x00,                                                   // "AB"
               0x01, 0x00,                                                               // class bit map
               0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                           // level 5
               0xFF, 0xFF, 0x0C, 0xFE, 0xFF, 0xFF, 0x18, 0xFC,                           // low - centre
               0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0xE8, 0x03,                           // high - centre
               0x03, 0x00, 0xDC, 0x46, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0xDC, 0x46,   // 214748 for 1.0
               0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0xE8, 0x03});                         // centre
    EXPECT_EQ(w.Data.left(92).toHex(' '), fixed.toHex(' '));
    // Read back: the header and its components.
    const QList<QByteArray> elements = Elements(w.Data);
    ASSERT_EQ(elements.size(), 3);
    // Just the 92 header bytes are read back, so the components' size must come from the word
    // count: 36 + 2 * (81 + 1) - 92 = 108.
    const tDgnElementPtr e = Reread(elements[0], &s);
    auto* back = dynamic_cast<tDgnCellHdr2d*>(e.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetElementType(), 2);
    EXPECT_EQ(back->CellName(), QStringLiteral("AB"));
    EXPECT_EQ(back->Words(), 0x51);
    EXPECT_EQ(back->ComponentsSize(), 2 * 54);
    EXPECT_EQ(back->Transformation()[0][0], 214748.0);
    // Writing the cell marks its components as parts of a complex element and gives them the
    // cell's level: they were built at level 0 and come out at 5.
    for (int i = 1; i < 3; ++i) {
        const tElementHdr h = DecodeElementHdr(elements[i].constData());
        EXPECT_TRUE(h.Complex);
        EXPECT_EQ(h.Level, 5);
        EXPECT_EQ(h.Kind, 4);
    }
}

TEST(DgnCellBytes, SharedDefinitionNameAndIdentityMatrix)
{
    // No element type is set here, so the cell is written as the shared definition: a fixed part
    // of 180 bytes, plain 32-bit integers in its range and the name as text padded with zeros to
    // 16 bytes instead of Radix-50.
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    twoLines(cell, &s);
    const TWrittenCell w = writeCell(cell);
    ASSERT_TRUE(w.Ok) << w.Error.toStdString();
    ASSERT_EQ(w.Data.size(), 180 + 2 * 54);
    const QByteArray head = w.Data.left(180);
    EXPECT_EQ(head.mid(0, 4).toHex(' '), QByteArray("05 22 58 00")) << "type 34, W 88";
    EXPECT_EQ(head.mid(30, 2).toHex(' '), QByteArray("4a 00")) << "A 74";
    // The total length follows the same rule as for type 2, with the longer fixed part: (180 + 108
    // - 36) / 2 - 1 = 125.
    EXPECT_EQ(uint8_t(head[36]) | uint8_t(head[37]) << 8, (180 + 108 - 36) / 2 - 1);
    EXPECT_EQ(head.mid(52, 24).toHex(' '),
              QByteArray("00 00 00 00 00 00 00 00 00 00 00 00 e8 03 00 00 d0 07 00 00 00 00 00 00"))
        << "the range little-endian, no offset";
    EXPECT_EQ(head.mid(76, 8).toHex(' '), QByteArray("80 40 00 00 00 00 00 00")) << "1.0 as a VAX D-float";
    EXPECT_EQ(head.mid(164, 16), QByteArray("AB").append(QByteArray(14, '\0')));
    const tDgnElementPtr e = Reread(head, &s);
    auto* back = dynamic_cast<tDgnCellHdr2d*>(e.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CellName(), QStringLiteral("AB"));
    EXPECT_DOUBLE_EQ(back->Transformation()[1][1], 1.0);
    // The complex mark belongs to the components; the header that opens the definition must not
    // carry it.
    EXPECT_FALSE(back->Complex());
}

// The order of the refusals is part of the check. A missing position callback is reported before
// the lack of components, reading the position before setting it, and a null save function is
// reported even though the cell is still empty. None of the attempts may leave a byte behind.
TEST(DgnCellWrite, EmptyCellAndMissingCallbacksRefused)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetSettings(&s);
    TMemoryDgn m;
    QString error;
    EXPECT_FALSE(cell.SaveToFile(m.Save(), error));
    EXPECT_EQ(error, DgnErrNoGetDgnPos);
    cell.SetGetDgnPosition(m.Get());
    EXPECT_FALSE(cell.SaveToFile(m.Save(), error));
    EXPECT_EQ(error, DgnErrNoSetDgnPos);
    cell.SetSetDgnPosition(m.Set());
    EXPECT_FALSE(cell.SaveToFile(m.Save(), error));
    EXPECT_EQ(error, QStringLiteral("Skupina neobsahuje elementy"));
    EXPECT_FALSE(cell.SaveToFile(nullptr, error));
    EXPECT_EQ(error, DgnErrNoSaveData);
    EXPECT_TRUE(m.Data.isEmpty());
}

// The total length has to fit a 16-bit word. Each component has 101 points and takes 38 + 101 * 8
// = 846 bytes. With 160 of them the word would be (92 + 135360 - 36) / 2 - 1 = 67707, over 65535;
// with 150 it is 63477 and fits.
TEST(DgnCellWrite, CellTooLargeForItsWordIsRefusedBeforeWriting)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetElementType(2);
    cell.SetSettings(&s);
    tDgnPoints p;
    for (int i = 0; i < 101; ++i)
        p.append({i * 10, i});
    // 160 components of 846 bytes: beyond 65535 words.
    for (int i = 0; i < 160; ++i)
        cell.AddComponent(lineString(&s, p));
    // Loading accepts the oversized cell; the limit is enforced in SaveToFile, before the first
    // byte goes out.
    ASSERT_TRUE(cell.LoadGrfObject(nullptr));
    const TWrittenCell w = writeCell(cell, 10);
    EXPECT_FALSE(w.Ok);
    EXPECT_FALSE(w.Error.isEmpty());
    EXPECT_TRUE(w.Data.isEmpty()) << "nothing written";
    // Within the word it is written whole.
    tDgnCellHdr2d fits;
    fits.SetElementType(2);
    fits.SetSettings(&s);
    for (int i = 0; i < 150; ++i)
        fits.AddComponent(lineString(&s, p));
    ASSERT_TRUE(fits.LoadGrfObject(nullptr));
    const TWrittenCell ok = writeCell(fits);
    ASSERT_TRUE(ok.Ok) << ok.Error.toStdString();
    EXPECT_EQ(fits.Words(), (92 + 150 * 846 - 36) / 2 - 1);
}

// Both the cell and the chain inside it keep a total length at byte 36 of their own header, and
// both depend on what follows them. The test shows that filling in one does not disturb the other.
TEST(DgnCellWrite, NestedComplexChainKeepsItsOwnWordsInPlace)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetElementType(2);
    cell.SetSettings(&s);
    auto chain = std::make_unique<tDgnComplexChains2d>();
    chain->SetSettings(&s);
    auto line = NewMapObject<TObjLine>();
    // 150 points are more than one component takes, so the chain is split in two and needs a
    // header of its own.
    TDynCoordFArray c;
    for (int i = 0; i < 150; ++i)
        c.append({i * 1.0, (i % 3) * 1.0});
    line->ElementAdd(c);
    ASSERT_TRUE(chain->LoadGrfObject(line));
    cell.AddComponent(std::move(chain));
    ASSERT_TRUE(cell.LoadGrfObject(nullptr));
    const TWrittenCell w = writeCell(cell);
    ASSERT_TRUE(w.Ok) << w.Error.toStdString();
    const QList<QByteArray> elements = Elements(w.Data);
    ASSERT_EQ(elements.size(), 4) << "cell, chain header, two components";
    EXPECT_EQ(cell.Words(), (w.Data.size() - 36) / 2 - 1);
    const QByteArray& head = elements[1];
    // The chain begins after the cell's 92 bytes and its length counts the words behind its own
    // byte 38, up to the end of its last component, which is also the end of the data.
    EXPECT_EQ(uint8_t(head[36]) | uint8_t(head[37]) << 8, (w.Data.size() - 92 - 38) / 2);
}

// ---- conversions ----

TEST(DgnCellConvert, FilledShapesWithTheHoleFlagMakeOneArea)
{
    // One area results when the cell has the hole flag and its components are filled shapes: the
    // outer ring and the hole become the area's two elements. The level comes from the cell, the
    // filling colour from the shapes.
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetElementType(2);
    cell.SetSettings(&s);
    cell.SetLevel(8);
    cell.SetHole(true);
    cell.AddComponent(shape(&s, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, true));
    cell.AddComponent(shape(&s, {{2000, 2000}, {4000, 2000}, {4000, 4000}}, true));
    auto area = std::dynamic_pointer_cast<IObjArea>(cell.Convert2000());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetLevel(), 8);
    EXPECT_EQ(area->GetElementCount(), 2);
    EXPECT_EQ(area->GetFillingMode(), dmStandard);
    EXPECT_EQ(area->GetFillingFgColor(), 4);
    EXPECT_EQ(cell.ConvertPile().size(), area->AsPileElements().size());

    // The hole flag is still set, but a single line among the shapes is enough to rule out the
    // area. The shapes then become separate objects of the group beside the line, three in all.
    cell.AddComponent(lineString(&s, {{0, 0}, {5000, 5000}}));
    auto group = std::dynamic_pointer_cast<IObjGroup>(cell.Convert2000());
    ASSERT_TRUE(group) << "mixed components make a group";
    EXPECT_EQ(group->GetLevel(), 8);
    EXPECT_EQ(group->GetObjectCount(), 3);
}

TEST(DgnCellConvert, CellWithoutConvertibleComponentsGivesNothing)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetSettings(&s);
    EXPECT_FALSE(cell.Convert2000());
    EXPECT_TRUE(cell.ConvertPile().isEmpty());
    // A line whose two points are the same has no length and converts to nothing, so a cell
    // holding just that is treated like an empty one.
    cell.AddComponent(lineString(&s, {{5, 5}, {5, 5}}));
    EXPECT_FALSE(cell.Convert2000());
}

TEST(DgnCellConvert, LevelZeroCellTakesItsComponentsCommonestLevel)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetSettings(&s);
    for (uint8_t l : {5, 5, 7})
        cell.AddComponent(lineString(&s, {{0, 0}, {1, 1}}, l));
    ComputeLevel(cell);
    EXPECT_EQ(cell.Level(), 5);
    tDgnCellHdr2d tie;
    // Level 0 occurs here as often as 5 and 7, yet it does not win as the lowest: components on
    // level 0 do not take part in the count. If all of them are on level 0, the cell stays there.
    for (uint8_t l : {7, 5, 0})
        tie.AddComponent(lineString(&s, {{0, 0}, {1, 1}}, l));
    ComputeLevel(tie);
    EXPECT_EQ(tie.Level(), 5) << "the lowest of equals";
    tDgnCellHdr2d none;
    none.AddComponent(lineString(&s, {{0, 0}, {1, 1}}, 0));
    ComputeLevel(none);
    EXPECT_EQ(none.Level(), 0);
}

// Definition mode is a flag in the settings, which the cell reaches through its pointer, so
// setting it on s acts on the cell too. A conversion uses the flag up whether it succeeds or finds
// no components; otherwise the next cell converted with the same settings would also be taken for
// a definition.
TEST(DgnCellConvert, DefinitionModeGivesAPointDefinitionAndEndsOnEveryPath)
{
    tDgnSettings s = Millimetres();
    tDgnCellHdr2d cell;
    cell.SetSettings(&s);
    cell.AddComponent(lineString(&s, {{-1000, -1000}, {1000, 1000}}));
    cell.SetCellName(QStringLiteral("KRIZ"));
    EXPECT_FALSE(cell.ConvertToObjPointDef()) << "not in definition mode";
    s.IsDefineCell = true;
    const auto def = cell.ConvertToObjPointDef();
    EXPECT_FALSE(s.IsDefineCell);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetDefName(), QStringLiteral("KRIZ"));
    // The definition's number is the Radix-50 value of its name. Points placed from shared cells
    // get their definition number in the same way, and that is how the two match.
    EXPECT_EQ(def->GetNumber(), StrToRadix50(QStringLiteral("KRIZ")));
    ASSERT_EQ(def->GetObjectCount(), 1);
    auto part = std::dynamic_pointer_cast<IObjLine>(def->GetObjects(0));
    ASSERT_TRUE(part);
    // The first point lies at -1000 units, with 1000 units to a metre, so it ends up one metre
    // below the definition's origin.
    EXPECT_NEAR(part->GetCoord(0, 0).Y, DefOriginCoord - 1, 1e-9);
    tDgnCellHdr2d empty;
    empty.SetSettings(&s);
    s.IsDefineCell = true;
    EXPECT_FALSE(empty.ConvertToObjPointDef());
    EXPECT_FALSE(s.IsDefineCell);
}

// ---- shared cell instance ----

TEST(DgnSharedCell, PointWrittenAndReadBack)
{
    tDgnSettings s = Millimetres();
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin({1234.5, 2345.25});
    point->SetRotation(float(M_PI / 6));
    point->SetXZoom(2);
    point->SetYZoom(3);
    tDgnCell2d cell;
    cell.SetSettings(&s);
    cell.SetLevel(11);
    cell.SetNameCell(QStringLiteral("Znak"));
    // The last two arguments are the definition's size, 4 by 2 metres. Half of each, 2000 and 1000
    // units, appears with both signs in the range checked below.
    ASSERT_TRUE(cell.LoadPoint(*point, {{1230, 2340}, {1240, 2350}}, 4, 2));
    TMemoryDgn m;
    QString error;
    ASSERT_TRUE(cell.SaveToFile(m.Save(), error)) << error.toStdString();
    ASSERT_EQ(m.Data.size(), 180);
    EXPECT_EQ(m.Data.mid(0, 4).toHex(' '), QByteArray("0b 23 58 00"));
    EXPECT_EQ(m.Data.mid(52, 24).toHex(' '),
              QByteArray("30 f8 ff ff 18 fc ff ff 00 00 00 00 d0 07 00 00 e8 03 00 00 00 00 00 00"))
        << "half the definition's size either way";
    EXPECT_EQ(m.Data.mid(108, 40).toHex(' '), QByteArray(28, '\0').append("\x67\x01\x60\x12", 4).append(QByteArray(8, '\0')).toHex(' '));
    // The origin is stored as plain 32-bit units with Y first: 1234.5 m is 1234500, or 0x0012D644,
    // and 2345.25 m is 2345250, or 0x0023C922.
    EXPECT_EQ(m.Data.mid(148, 12).toHex(' '), QByteArray("44 d6 12 00 22 c9 23 00 00 00 00 00"));
    EXPECT_EQ(m.Data.mid(164, 16), QByteArray("ZNAK").append(QByteArray(12, '\0')));
    const tDgnElementPtr e = Reread(m.Data, &s);
    auto* back = dynamic_cast<tDgnCell2d*>(e.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->NameCell(), QStringLiteral("ZNAK"));
    EXPECT_TRUE(back->ValidInstance());
    auto p = std::dynamic_pointer_cast<IObjPoint>(back->Convert2000());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetLevel(), 11);
    EXPECT_EQ(p->GetDefNumber(), StrToRadix50(QStringLiteral("ZNAK")));
    EXPECT_NEAR(p->GetOrigin().Y, 1234.5, 0.001);
    EXPECT_NEAR(p->GetOrigin().X, 2345.25, 0.001);
    EXPECT_NEAR(p->GetRotation(), M_PI / 6, 1e-5);
    EXPECT_NEAR(p->GetXZoom(), 2, 1e-5);
    EXPECT_NEAR(p->GetYZoom(), 3, 1e-5);
}

TEST(DgnSharedCell, CutInstanceReadsZerosNotPastItsEnd)
{
    tElementHdr h;
    h.Kind = 35;
    tDgnSettings s = Millimetres();
    // The body handed to the reader starts after the first 28 bytes of the element, so a whole one
    // has 180 - 28 = 152 bytes and 151 is one byte short. Each of the sizes must still give an
    // element.
    for (int size : {0, 7, 60, 130, 151})
        EXPECT_TRUE(DgnCreateElement(h, QByteArray(size, char(0x11)), &s)) << size;
}

// ---- colour table ----

TEST(DgnColorTable, TenMapColoursFillEntriesOneToTenTheRestBlack)
{
    // Map colours are shifted by one in the table, because entry 0 holds the background: colour i
    // goes to entry i + 1. Red, green and blue start at 10, 20 and 30, so a swapped channel or a
    // wrong shift shows in the numbers.
    auto map = NewMapObject<TObjPalette>();
    map->SetColorCount(10);
    for (int i = 0; i < 10; ++i)
        map->SetColor(i, 0xFF000000u | uint32_t(10 + i) << 16 | uint32_t(20 + i) << 8 | uint32_t(30 + i));
    tDgnColorPalette t;
    t.SetBackgroundColor(0x00FFFFFF);
    ASSERT_TRUE(t.LoadGrfObject(map));
    EXPECT_EQ(t.Palette()[0].Red, 255);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(t.Palette()[size_t(i)].Red, 9 + i) << i;
        EXPECT_EQ(t.Palette()[size_t(i)].Blue, 29 + i) << i;
    }
    for (int i = 11; i < 256; ++i)
        EXPECT_EQ(t.Palette()[size_t(i)].Red + t.Palette()[size_t(i)].Green + t.Palette()[size_t(i)].Blue, 0) << i;

    TMemoryDgn m;
    QString error;
    ASSERT_TRUE(t.SaveToFile(m.Save(), error));
    // The element consists of 38 bytes of header, 256 entries of three bytes and 66 zero bytes at
    // the end: 38 + 768 + 66 = 872.
    ASSERT_EQ(m.Data.size(), 872);
    EXPECT_EQ(m.Data.left(38).toHex(' '),
              QByteArray("01 05 b2 01 00 00 00 00 00 00 00 00 00 80 00 00 ff ff ff ff ff ff ff ff ff 7f ff ff "
                         "00 00 a4 01 00 04 00 01 00 00"));
    EXPECT_EQ(m.Data.mid(38, 6).toHex(' '), QByteArray("ff ff ff 0a 14 1e"));
    EXPECT_EQ(m.Data.right(66), QByteArray(66, '\0'));
    const tDgnElementPtr e = Reread(m.Data, nullptr);
    auto* back = dynamic_cast<tDgnColorPalette*>(e.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->BackgroundColor(), 0xFFFFFFu);
    auto palette = std::dynamic_pointer_cast<TObjPalette>(back->ConvertNV2000());
    ASSERT_TRUE(palette);
    // Reading back undoes the shift: entries 1 to 255 become colours 0 to 254 and the background
    // takes the last place, which is why ten colours come back as 256.
    ASSERT_EQ(palette->GetColorCount(), 256);
    EXPECT_EQ(palette->GetColor(0), 0xFF0A141Eu) << "map colour i - 1 from entry i";
    EXPECT_EQ(palette->GetColor(9), 0xFF131D27u);
    EXPECT_EQ(palette->GetColor(10), 0xFF000000u);
    EXPECT_EQ(palette->GetColor(255), 0xFFFFFFFFu) << "the background last";
    // The colour table on another level is no colour table.
    QByteArray other = m.Data;
    // The first byte carries the level. Kind 5 is read as a colour table on level 1 but not on
    // level 2.
    other[0] = 2;
    EXPECT_FALSE(Reread(other, nullptr));
}

TEST(DgnColorTable, EveryColourUpToTheLimitIsCopied)
{
    auto map = NewMapObject<TObjPalette>();
    // One place is taken by the background, so 255 map colours fit. Colours 255 to 299 are left
    // out without the load failing.
    map->SetColorCount(300);
    for (int i = 0; i < 300; ++i)
        map->SetColor(i, 0xFF000000u | uint32_t(i % 256));
    tDgnColorPalette t;
    ASSERT_TRUE(t.LoadGrfObject(map));
    EXPECT_EQ(t.Palette()[255].Blue, 254) << "map colour 254 in the last entry";
    EXPECT_FALSE(t.LoadGrfObject(NewMapObject<TObjLevels>()));
}

// ---- level names ----

TEST(DgnLevelNames, NineLevelsInTwoElementsNamesCut)
{
    auto levels = NewMapObject<TObjLevels>();
    const QString longName = QStringLiteral("Vodorovné dopravní značení a plochy");
    ASSERT_EQ(longName.size(), 35);
    // 35 characters and 5 more make 40: too long for the 32-character name, short enough for the
    // comment.
    const QString forty = longName + QStringLiteral(" nové");
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(levels->AddLevel(uint16_t(i), i == 2 ? forty : QStringLiteral("Vrstva %1").arg(i)));
    tDgnLevelName names;
    ASSERT_TRUE(names.LoadGrfObject(levels));
    TMemoryDgn m;
    QString error;
    ASSERT_TRUE(names.SaveToFile(m.Save(), error));
    const QList<QByteArray> elements = Elements(m.Data);
    // An element holds eight levels. The ninth opens a second one, which is written at full size
    // although a single record in it is used: 42 + 8 * 104 = 874 bytes. Byte 40 tells how many
    // records count.
    ASSERT_EQ(elements.size(), 2);
    for (const QByteArray& e : elements) {
        EXPECT_EQ(e.size(), 874);
        EXPECT_EQ(e.left(4).toHex(' '), QByteArray("06 42 b3 01"));
        EXPECT_EQ(e.mid(28, 8).toHex(' '), QByteArray("00 00 a5 01 00 00 00 00"));
    }
    EXPECT_EQ(uint8_t(elements[0][40]), 8);
    EXPECT_EQ(uint8_t(elements[1][40]), 1);
    // The second level of the first element: its name and comment.
    const QByteArray rec = elements[0].mid(42 + 104, 104);
    EXPECT_EQ(uint8_t(rec[0]), 2);
    const QByteArray ansi = StrToAnsiBytes(forty);
    EXPECT_EQ(rec.mid(2, 34), ansi.left(32) + QByteArray(2, '\0'));
    EXPECT_EQ(rec.mid(36, 66), ansi + QByteArray(26, '\0'));

    const tDgnElementPtr first = Reread(elements[0], nullptr);
    auto* back = dynamic_cast<tDgnLevelName*>(first.get());
    ASSERT_TRUE(back);
    auto table = std::dynamic_pointer_cast<IObjLevels>(back->ConvertNV2000());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->LevelCount(), 8);
    // The import takes the level's name from the name field and not from the comment, so the cut
    // text comes back.
    EXPECT_EQ(table->GetLevelName(2), forty.left(32));
    back->Typ = 1;
    EXPECT_FALSE(back->ConvertNV2000()) << "typ 1 names no levels";
}

TEST(DgnLevelNames, OnlyNumbersOneToSixtyThreeOnce)
{
    // Refused additions leave the list as it was: numbers outside 1 to 63 and a number already
    // present do not count, so two levels remain.
    tDgnLevelName names;
    EXPECT_TRUE(names.AddLevel(1, QStringLiteral("a")));
    EXPECT_TRUE(names.AddLevel(63, QStringLiteral("b")));
    EXPECT_FALSE(names.AddLevel(0, QStringLiteral("c")));
    EXPECT_FALSE(names.AddLevel(64, QStringLiteral("d")));
    EXPECT_FALSE(names.AddLevel(1, QStringLiteral("e")));
    EXPECT_EQ(names.GrfLevels.size(), 2);
    tDgnLevelName none;
    TMemoryDgn m;
    QString error;
    // With no levels, saving succeeds and writes no element at all, while loading an empty level
    // table returns false.
    EXPECT_TRUE(none.SaveToFile(m.Save(), error));
    EXPECT_TRUE(m.Data.isEmpty());
    EXPECT_FALSE(none.LoadGrfObject(NewMapObject<TObjLevels>()));
}

// ---- header element ----

TEST(DgnHeaderElement, SubfolderAsStartCommand)
{
    tDgnHeader h;
    // The name has 13 characters and is cut to 12 when it is set, so the getter already returns
    // the short form that is written later.
    h.SetSubDirDb(QStringLiteral("DATABAZE_ULIC"));
    EXPECT_EQ(h.SubDirDb(), QStringLiteral("DATABAZE_ULI"));
    TMemoryDgn m;
    QString error;
    ASSERT_TRUE(h.SaveToFile(m.Save(), error));
    ASSERT_EQ(m.Data.size(), 512);
    EXPECT_EQ(m.Data.left(36).toHex(' '),
              QByteArray("0a 42 fe 00 00 00 00 00 00 00 00 00 00 80 00 00 ff ff ff ff ff ff ff ff 00 80 00 00 "
                         "00 00 f0 00 00 00 00 00"));
    EXPECT_EQ(m.Data.mid(36, 13), QByteArray("DATABAZE_ULI\0", 13));
    EXPECT_EQ(m.Data.mid(292), QByteArray(220, '\0'));
    tDgnHeader back;
    // Create takes the body without its first 28 bytes, which the decoded element header already
    // covers.
    back.Create(DecodeElementHdr(m.Data.constData()), m.Data.mid(28), nullptr);
    EXPECT_EQ(back.SubDirDb(), QStringLiteral("DATABAZE_ULI"));
}

// ---- a whole file ----

TEST(DgnCellFile, HeaderColoursLevelsAndCellsReadByteExactAndByGdal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bunky.dgn"));
    tDgnSettings s = Millimetres();
    int seed = 0;
    QByteArray cellBytes;
    {
        TDiskDgn f(path);
        ASSERT_TRUE(f.Ok);
        // The elements begin behind what opening the file has already written; this position is
        // kept so that it can be skipped when the file is read back.
        seed = f.File.FilePosition();
        QString error;
        tDgnHeader h;
        h.SetSubDirDb(QStringLiteral("DB"));
        ASSERT_TRUE(h.SaveToFile(f.Save(), error));
        auto map = NewMapObject<TObjPalette>();
        FillStandardDgnPalette(*map);
        tDgnColorPalette colours;
        ASSERT_TRUE(colours.LoadGrfObject(map));
        ASSERT_TRUE(colours.SaveToFile(f.Save(), error));
        tDgnLevelName names;
        names.AddLevel(5, QStringLiteral("Silnice"));
        ASSERT_TRUE(names.SaveToFile(f.Save(), error));
        tDgnCellHdr2d cell;
        cell.SetElementType(2);
        cell.SetSettings(&s);
        cell.AddComponent(lineString(&s, {{1000000, 1000000}, {1010000, 1020000}}));
        cell.AddComponent(lineString(&s, {{1010000, 1020000}, {1000000, 1010000}, {1005000, 1000000}}));
        cell.SetLevel(5);
        cell.SetCellName(QStringLiteral("DVE"));
        ASSERT_TRUE(cell.LoadGrfObject(nullptr));
        f.Wire(cell);
        const int at = f.File.FilePosition();
        ASSERT_TRUE(cell.SaveToFile(f.Save(), error)) << error.toStdString();
        // The fixed part is followed by a line of two points, 38 + 16 = 54 bytes, and one of
        // three, 38 + 24 = 62.
        ASSERT_EQ(f.File.FilePosition(), at + 92 + 54 + 62);
        // The same cell is written again at position 0 in memory. It must give the same bytes as
        // on disk, so nothing in the cell may depend on where it lies. This comes after the disk
        // save because writeCell wires the cell to its own memory.
        const TWrittenCell again = writeCell(cell);
        ASSERT_TRUE(again.Ok);
        cellBytes = again.Data;
        ASSERT_TRUE(f.Close());
    }
    const QList<QByteArray> elements = Elements(ReadAll(path).mid(seed));
    // Three single elements, the header, the colours and the level names, are followed by the
    // cell's header and its two components.
    ASSERT_EQ(elements.size(), 3 + 3);
    EXPECT_EQ(QByteArray(elements[3] + elements[4] + elements[5]).toHex(), cellBytes.toHex());
    EXPECT_EQ(DecodeElementHdr(elements[1].constData()).Kind, 5);
    EXPECT_EQ(DecodeElementHdr(elements[2].constData()).Kind, 66);

    // The skip stands after the byte checks, so these have run even where GDAL's tool is not
    // installed.
    if (!HaveOgrInfo())
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    const QString out = OgrInfo(path);
    EXPECT_GE(out.count(QStringLiteral("LINESTRING")), 2) << out.toStdString();
    // The lines were built on level 0, so GDAL can report level 5 for them only because the cell
    // passed its level on.
    EXPECT_TRUE(out.contains(QStringLiteral("Level (Integer) = 5"))) << out.toStdString();
}

} // namespace

} // namespace dgncellelementstest
