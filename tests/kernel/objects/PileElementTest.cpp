// Pile elements: their stored records byte for byte, the older forms still
// read, damaged records, the setters' conversions, geometry, drawing on a
// real canvas, and the pile file's info and palette streams.
#include "TestObjects.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DgnTypes.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/objects/PileInfo.h"
#include "kernel/objects/PilePoint.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>

namespace pileelementtest {

namespace {

// QByteArray::fromHex skips characters that are not hexadecimal digits, so a mistyped digit
// shortens the record and shifts what follows instead of raising an error here.
QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

// The stream starts empty, so the result is the element's record alone, in the form that reading
// as version 2 understands.
QByteArray Bytes(const IPileElement& Elm)
{
    TMemoryIStream s;
    Elm.WriteToData(s);
    return s.Data();
}

// Reads a record into a new element of Kind.
IPileElementPtr Read(uint8_t Kind, const QByteArray& Data, uint16_t Version = 2, bool* Ok = nullptr)
{
    // Kind must be one the factory knows: for others it returns null, and the next lines use the
    // element without a check.
    IPileElementPtr elm = PileElementCreate(Kind);
    TMemoryIStream s(Data);
    const bool ok = elm->ReadFromData(s, Version);
    if (Ok)
        *Ok = ok;
    // The element is returned even when reading failed, so a test can look at what a damaged
    // record left in it.
    return elm;
}

// Messages go to the log only.
class Quiet
{
public:
    // The old value is kept and put back, so nested instances work and a test that leaves early
    // through a failed ASSERT does not silence the messages of the tests after it.
    Quiet() : FOld(QuietMode) { QuietMode = true; }
    ~Quiet() { QuietMode = FOld; }

private:
    bool FOld;
};

// ---- byte-exact records ----------------------------------------------------------

struct RecordCase
{
    const char* Name;
    std::function<IPileElementPtr()> Make;
    // Must be in lower case, because it is compared as text with the output of toHex.
    const char* Hex;
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileRecords : public ::testing::TestWithParam<RecordCase>
{
};

// Reading is checked by writing the element again: a field lost or misread gives different bytes,
// with no need to list the fields of each kind.
TEST_P(PileRecords, WriteExactlyAndReadBack)
{
    const RecordCase& c = GetParam();
    const IPileElementPtr elm = c.Make();
    const QByteArray bytes = Bytes(*elm);
    EXPECT_EQ(bytes.toHex(), QByteArray(c.Hex));
    bool ok = false;
    const IPileElementPtr back = Read(elm->GetKind(), bytes, 2, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Bytes(*back), bytes);
    // Every truncation reads without a crash.
    Quiet quiet;
    // The lengths run from zero to one byte short of the whole. The results are ignored, since a
    // shortened record may fail in different ways; what counts is that reading stays within the
    // data.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        Read(elm->GetKind(), bytes.left(n));
}

// 0.001 is the smallest coordinate step that can be stored and must become 1, not 0. Temp2 alone
// is set, yet the record holds both temporary values, with Temp1 as zero.
IPileElementPtr Line3()
{
    auto line = std::make_shared<TPileLine>();
    line->SetDescription({{1, 2}, {3.5, 4}, {0.001, 0}});
    line->SetIdt(TGrfIdt::Make(2, 7, 3, 4711));
    line->SetTemp2(5);
    return line;
}

// The rings are left open and are written as three points each; no closing point is added. Setting
// one colour is enough to have the whole display part written.
IPileElementPtr Area2()
{
    auto area = std::make_shared<TPileArea>();
    area->SetDescription({{{0, 0}, {0, 1}, {1, 1}}, {{2, 2}, {2, 3}, {3, 3}}});
    area->SetFgColor(3);
    return area;
}

// The start angle is greater than the end angle. The record must keep both as given, because this
// order is what makes the arc run through the zero angle.
IPileElementPtr Arc()
{
    auto arc = std::make_shared<TPileArc>();
    arc->SetOrigin({10, 20});
    arc->SetAxisB(1);
    arc->SetAxisA(2);
    arc->SetStartAngle(1.0);
    arc->SetEndAngle(0.5);
    return arc;
}

IPileElementPtr Circle()
{
    auto circle = std::make_shared<TPileCircle>();
    circle->SetOrigin({1, 2});
    circle->SetRadius(3);
    circle->SetDgnKind(15);
    return circle;
}

// The text is written as a count and 16-bit units, so Ř (code 0x158) appears as the bytes 5801.
// The font name is written as a count and single bytes.
IPileElementPtr Text(const char* Font)
{
    auto text = std::make_shared<TPileText>();
    text->SetText(QStringLiteral("Řeka"));
    text->SetFontName(QString::fromUtf8(Font));
    return text;
}

IPileElementPtr Point()
{
    auto point = std::make_shared<TPilePoint>();
    point->SetOrigin({1, 1});
    point->SetDefNumber(7);
    return point;
}

// A record is a row of parts, each led by a tag byte, with fe at the end: 01 geometry, 02 display,
// 03 identifier, 04 DGN kind, 07 temporary values. Parts with nothing set are left out, so a
// default line is just fe. Integers are little-endian and coordinates are thousandths: 3.5 becomes
// 3500, written ac0d0000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PileRecords,
    ::testing::Values(
        RecordCase{"DefaultLine", [] { return IPileElementPtr(std::make_shared<TPileLine>()); }, "fe"},
        RecordCase{"LineOf3PointsWithIdentifierAndTemp2", Line3,
                   "010300"
                   "e8030000d0070000" "ac0d0000a00f0000" "0100000000000000"
                   "03" "02" "0700" "03000000" "67120000"
                   "07" "00000000" "05000000" "fe"},
        RecordCase{"AreaOf2Rings", Area2,
                   "010200"
                   "0300" "0000000000000000" "00000000e8030000" "e8030000e8030000"
                   "0300" "d0070000d0070000" "d0070000b80b0000" "b80b0000b80b0000"
                   "02" "00" "580201" "0000" "0300" "40" "0000" "00" "fe"},
        RecordCase{"Arc", Arc,
                   "01" "10270000204e0000" "e8030000" "d0070000" "0000000000000000"
                   "000000000000f03f" "000000000000e03f" "fe"},
        RecordCase{"Circle", Circle, "01" "e8030000d0070000" "b80b0000" "04" "0f" "fe"},
        RecordCase{"TextWithCzechTextAndTimes", [] { return Text("Times New Roman"); },
                   "01" "0000000000000000" "0000" "04000000" "5801" "6500" "6b00" "6100"
                   "02" "0f000000" "54696d6573204e657720526f6d616e"
                   "c80000" "e8030000" "00000000" "00" "00" "00" "0000" "ff" "fe"},
        RecordCase{"TextInLowerCaseArial", [] { return Text("arial"); },
                   "01" "0000000000000000" "0000" "04000000" "5801" "6500" "6b00" "6100"
                   "02" "05000000" "617269616c"
                   "c80000" "e8030000" "00000000" "00" "00" "00" "0000" "ff" "fe"},
        RecordCase{"Point", Point,
                   "01" "e8030000e8030000" "0000"
                   "02" "07000000" "e8030000" "e8030000" "00000000" "00" "fe"}));

// The arc's origin is Y then X, each in thousandths, then the two axes.
TEST(PileRecordsArc, OriginAndAxes)
{
    const QByteArray bytes = Bytes(*Arc());
    EXPECT_EQ(bytes.mid(1, 16).toHex(), QByteArray("10270000204e0000e8030000d0070000"));
    // One tag byte, then four 32-bit integers (16 bytes) and three doubles for the angles (24
    // bytes), then the end byte.
    EXPECT_EQ(bytes.size(), 1 + 40 + 1);
}

// A definition has no tags of its own: number, 16-bit count, the parts and finally one byte of
// units. Each part is its kind byte followed by a normal element record, so the end byte of one
// record is what leads to the next kind.
TEST(PileRecordsPointDef, ThreePartsAndUnits)
{
    TPilePointDef def;
    def.SetDefNumber(9);
    def.SetUnits(muPoint);
    def.SetElements({std::make_shared<TPileLine>(), Circle(), std::make_shared<TPileArea>()});
    TMemoryIStream s;
    def.WriteToData(s);
    EXPECT_EQ(s.Data().toHex(), QByteArray("09000000" "0300" "02" "fe" "04" "01e8030000d0070000b80b0000040ffe"
                                           "01" "fe" "01"));
    TPilePointDef back;
    TMemoryIStream in(s.Data());
    ASSERT_TRUE(back.ReadFromData(in, 2));
    EXPECT_EQ(back.GetDefNumber(), 9);
    EXPECT_EQ(back.Units(), muPoint);
    ASSERT_EQ(back.GetElements().size(), 3);
    EXPECT_EQ(back.GetElements()[1]->GetKind(), pkCircle);
    EXPECT_EQ(back.GetElements()[1]->GetDgnKind(), 15);
}

// ---- older forms and damaged records ----------------------------------------------

TEST(PileOlderForms, Version0NumberAndOldTextParts)
{
    bool ok = false;
    // In version 0 four more bytes follow the number. They must be consumed, or ff would be taken
    // for the tag of the next part. Version 1, read below, has the number alone.
    IPileElementPtr line = Read(pkLine, Hex("0507000000ffffffff" "fe"), 0, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(line->GetNumber(), 7);
    line = Read(pkLine, Hex("0509000000" "fe"), 1, &ok);
    EXPECT_EQ(line->GetNumber(), 9);

    // Text of version 1: 21 bytes, then text and font as ANSI.
    QByteArray desc = Hex("01" "e8030000" "d0070000" "0700" "3200" "0500" "d0070000" "01" "01" "02");
    // In ANSI each of these letters takes one byte, so the count written below is 4; in UTF-8 the
    // same text would take 7. The counts are literals and must be changed together with the texts.
    const QByteArray text = AnsiEncode(QStringLiteral("Žďár"));
    desc += QByteArray::fromHex("04000000") + text + QByteArray::fromHex("05000000") + "Arial";
    desc += Hex("02" "0500" "80" "fe");
    const IPileElementPtr elm = Read(pkText, desc, 1, &ok);
    ASSERT_TRUE(ok);
    const auto& t = dynamic_cast<const TPileText&>(*elm);
    EXPECT_EQ(t.GetText(), QStringLiteral("Žďár"));
    EXPECT_EQ(t.GetFontName(), "Arial");
    // Old fields are converted to today's scales, and the factors differ: a stored rotation of 7
    // is read as 700, while a stored height of 2000 is read as 200.
    EXPECT_EQ(t.GetDescription().Rotation, 700);
    EXPECT_EQ(t.GetDisplay().Proportion, 500);
    EXPECT_EQ(t.GetDisplay().Skew, 50);
    EXPECT_EQ(t.GetDisplay().Height, (TMapSizeI{200, muMeter}));
    EXPECT_TRUE(t.GetFontStyle().Contains(fsBold));
    EXPECT_EQ(t.GetJustification(), (TJustification{jhCenter, jvBaseLine}));
    EXPECT_EQ(t.GetColor(), 5);
    EXPECT_EQ(t.GetOpacity(), 0x80);
}

// A level by itself does not make the identifier part worth writing, so it is lost from the
// record. With the other identifier fields set, as in Line3, the level is written along with them.
TEST(PileOlderForms, AnIdentifierWithOnlyALevelIsNotWritten)
{
    TPileLine line;
    line.SetLevel(12);
    EXPECT_EQ(Bytes(line).toHex(), QByteArray("fe"));
}

TEST(PileDamagedRecords, AnUnknownVersionStopsAtOnceWithOneMessage)
{
    Quiet quiet;
    karbo::test::LogCapture log;
    bool ok = true;
    // A display part of version 3 followed by bytes that would read as tags.
    const IPileElementPtr line = Read(pkLine, Hex("02" "0001" "1e0001" "0000" "ff" "0303" "fe"), 3, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Lines(), QStringList{"TPileLine.ReadDisplay: neznámá verze elementů3"});
    // Writing the element again gives an empty record, which proves that neither the refused
    // display part nor the bytes after it changed anything.
    EXPECT_EQ(Bytes(*line).toHex(), QByteArray("fe"));

    // The message depends on the part being read: the identifier part reports an unknown version,
    // while the old number part below is reported as unsupported in that version.
    EXPECT_FALSE(Read(pkArea, Hex("0300"), 5, &ok)->GetIdt().Kind);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Lines().last(), "TPileArea.ReadGrfIdt: neznámá verze elementů5");
    Read(pkText, Hex("0500"), 3, &ok);
    EXPECT_EQ(log.Lines().last(), "TPileText.ReadNumber: nepodporováno ve verzi 3");
    // Version 2 is valid here, so the failure comes from the tag 09 alone.
    Read(pkLine, Hex("09"), 2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.Lines().last(), "TPileElement.ReadFromData: unknown part");
}

TEST(PileDamagedRecords, CountsBeyondTheDataAllocateNothing)
{
    Quiet quiet;
    karbo::test::LogCapture log;
    // Starts as true, so the first check fails if reading does not report the damage.
    bool ok = true;
    // 65535 points announced, none present.
    IPileElementPtr line = Read(pkLine, Hex("01ffff" "fe"), 2, &ok);
    EXPECT_FALSE(ok);
    // The points must not be left at the announced number with empty values; a refused count
    // leaves the line without any.
    EXPECT_TRUE(dynamic_cast<TPileLine&>(*line).Points().isEmpty());
    // 2 GB of application data announced.
    Read(pkLine, Hex("06ffffff7f" "fe"), 2, &ok);
    EXPECT_FALSE(ok);
    // Ten zero bytes stand for origin and rotation, then comes a count of 2147483647 characters.
    // At two bytes a character the size no longer fits into a signed 32-bit number, so a check of
    // the count must not be fooled by the overflow.
    Read(pkText, Hex("01" "00000000000000000000" "ffffff7f"), 2, &ok);
    EXPECT_FALSE(ok);
    Read(pkArea, Hex("01ffff"), 2, &ok);
    EXPECT_FALSE(ok);
    // Random bytes for every kind: no crash.
    std::mt19937 random(53);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes(int(random() % 64), '\0');
        for (char& b : bytes)
            b = char(random());
        // Versions 0 to 2 are mixed so that the old forms are tried as well. The results are
        // ignored: random bytes may happen to make a valid record.
        for (uint8_t kind : {pkArea, pkLine, pkArc, pkCircle, pkText, pkPoint})
            Read(kind, bytes, uint16_t(random() % 3));
        TPilePointDef def;
        TMemoryIStream s(bytes);
        def.ReadFromData(s, 2);
    }
}

TEST(PileDamagedRecords, ElementsBeyondTheSixteenBitCountsAreRefusedBeforeWriting)
{
    TPileLine line;
    // One more than a 16-bit count can hold; written without a check, 65536 would become 0 and the
    // points after it would be read as tags.
    line.SetDescription(TDynCoordFArray(65536, TMapCoordF(1, 1)));
    TMemoryIStream s;
    EXPECT_THROW(line.WriteToData(s), EPileWriteError);
    // The refusal has to come before the first byte, otherwise a half-written record would remain
    // in the stream and spoil whatever follows it.
    EXPECT_TRUE(s.Data().isEmpty());
    line.SetDescription(TDynCoordFArray(65535, TMapCoordF(1, 1)));
    // The same stream can be used again because the refused write left it empty. 65535 is the
    // largest count that fits and must still work.
    line.WriteToData(s);
    bool ok = false;
    EXPECT_EQ(dynamic_cast<TPileLine&>(*Read(pkLine, s.Data(), 2, &ok)).Points().size(), 65535);
    EXPECT_TRUE(ok);

    TPileArea area;
    // The first ring is fine and the second too long, so the counts of all rings must be checked
    // before any is written.
    area.SetDescription({TDynCoordFArray(3, TMapCoordF()), TDynCoordFArray(70000, TMapCoordF())});
    TMemoryIStream t;
    EXPECT_THROW(area.WriteToData(t), EPileWriteError);
    EXPECT_TRUE(t.Data().isEmpty());
}

// ---- factory, setters, copies --------------------------------------------------------

TEST(PileElements, FactoryByKindAndSetterConversions)
{
    // The factory accepts 130 for a line as well as pkLine.
    EXPECT_EQ(PileElementCreate(130)->GetKind(), pkLine);
    EXPECT_TRUE(dynamic_cast<TPileLine*>(PileElementCreate(130).get()));
    {
        Quiet quiet;
        karbo::test::LogCapture log;
        // An unknown kind gives null and one message, not an exception, so callers have to check
        // the result.
        EXPECT_FALSE(PileElementCreate(6));
        EXPECT_FALSE(PileElementCreate(0));
        EXPECT_EQ(log.Lines(), (QStringList{"PileElemenentCreate: neznámý druh elementu",
                                            "PileElemenentCreate: neznámý druh elementu"}));
    }
    TPileLine line;
    // Widths are kept in hundredths: 0.125 is 12.5 of them and is stored as 12, not 13.
    line.SetWidth({0.125, muPoint});
    EXPECT_EQ(line.GetDisplay().Width, (TMapSizeI{12, muPoint}));
    TPileArea area;
    // Hatch angles are kept as ten-thousandths of a radian within one positive turn: -π/2 + 2π =
    // 4.7124, stored as 47124.
    area.SetHatchAngle(float(-M_PI / 2));
    EXPECT_EQ(area.GetDisplay().HatchAngle, 47124);
    EXPECT_NEAR(area.GetHatchAngle(), 4.7124, 1e-6);
    TPileText text;
    // Text rotation has a different scale, 1024 to the radian, and is not reduced to one turn: 7 *
    // 1024 = 7168 although 7 exceeds 2π.
    text.SetRotation(7.0f);
    EXPECT_EQ(text.GetDescription().Rotation, 7168);
    TPilePoint point;
    // One size sets both zooms, in thousandths, and the units as well.
    point.SetSize({1.5, muPoint});
    EXPECT_EQ(point.GetDisplay().YZoom, 1500);
    EXPECT_EQ(point.GetDisplay().XZoom, 1500);
    EXPECT_EQ(point.GetUnits(), muPoint);
}

TEST(PileElements, DuplicateCopiesEverythingAndAssignRefusesAnotherClass)
{
    const IPileElementPtr line = Line3();
    line->SetAppData(std::make_shared<TMemoryIStream>(QByteArray("abc")));
    const IPileElementPtr copy = line->Duplicate();
    EXPECT_EQ(Bytes(*copy), Bytes(*line));
    // The copy must own a separate stream. With a shared one, reading or changing the data through
    // one element would affect the other.
    EXPECT_NE(copy->GetAppData(), line->GetAppData());
    EXPECT_THROW(copy->Assign(*Circle()), EIntfCastError);

    // AsLine of a circle keeps identifier and DGN kind, drops the rest.
    auto circle = std::dynamic_pointer_cast<TPileCircle>(Circle());
    circle->SetIdt(TGrfIdt::Make(4, 1, 2, 3));
    circle->SetTemp1(9);
    circle->SetAppData(std::make_shared<TMemoryIStream>(QByteArray("x")));
    const IPileLinePtr asLine = circle->AsLine();
    EXPECT_EQ(asLine->GetIdt(), circle->GetIdt());
    EXPECT_EQ(asLine->GetDgnKind(), 15);
    EXPECT_EQ(asLine->GetTemp1(), 0);
    EXPECT_FALSE(asLine->GetAppData());
    EXPECT_EQ(asLine->GetDescription().size(), circle->GetLine().size());
    // The circle as an area is a single ring.
    EXPECT_EQ(circle->AsArea()->GetDescription().size(), 1);
}

// An entry appears only when there is something to tell: the line has an identifier, a DGN kind
// and a temporary value. Temp1 is listed as 0 because Temp2 is set, as the two go together; the
// default area below gets its kind name and nothing more.
TEST(PileElements, TheGraphicObjectLearnsWhereItCameFrom)
{
    const IPileElementPtr line = Line3();
    line->SetDgnKind(3);
    auto obj = NewMapObject<TTestPoint>();
    dynamic_cast<const TPileElement&>(*line).AssignToGrfObject(*obj);
    EXPECT_EQ(obj->GetLevel(), 7);
    EXPECT_EQ(obj->GetSpecif(), 3);
    EXPECT_EQ(obj->GetNumber(), 4711);
    EXPECT_EQ(obj->GetAppData("KindName"), "Linie (Obrys)");
    EXPECT_FALSE(obj->GetAppData("Idt").isEmpty());
    EXPECT_EQ(obj->GetAppData("DgnKindName"), "Čára");
    EXPECT_EQ(obj->GetAppData("Temp1"), "0");
    EXPECT_EQ(obj->GetAppData("Temp2"), "5");

    auto plain = NewMapObject<TTestPoint>();
    TPileArea().AssignToGrfObject(*plain);
    EXPECT_EQ(plain->GetAppData("KindName"), "Plocha (Výplň)");
    EXPECT_EQ(plain->GetAppDataCount(), 1);
}

// ---- geometry ---------------------------------------------------------------------------

// Stored coordinates are unsigned thousandths, as the pile form has them:
// the geometry lies in the positive quadrant.
TEST(PileGeometry, InRectCases)
{
    // Spans 100 to 110 along both axes and is not turned; the shapes below are placed relative to
    // these edges.
    const TMapRectF r{{100, 100}, {110, 110}, 0};
    TPileArea area;
    area.SetDescription({{{110, 100}, {110, 110}, {120, 110}, {120, 100}}});
    EXPECT_FALSE(area.InRect(r, nullptr)); // touches the edge only
    // No corner of the ring lies in the rectangle and no edge crosses it, so a test of points and
    // edges alone would miss this case.
    area.SetDescription({{{95, 95}, {95, 115}, {115, 115}, {115, 95}}});
    EXPECT_TRUE(area.InRect(r, nullptr)); // the rectangle lies inside the ring
    area.SetDescription({{{120, 120}, {120, 130}, {130, 130}}});
    EXPECT_FALSE(area.InRect(r, nullptr));

    TPileText text;
    // Stored in thousandths this is exactly 110, on the edge. A text's origin on the edge counts
    // as inside, unlike the area that merely touches it; 110.01 is kept as 110010 and lies
    // outside.
    text.SetOrigin({110.00005, 105});
    EXPECT_TRUE(text.InRect(r, nullptr));
    text.SetOrigin({110.01, 105});
    EXPECT_FALSE(text.InRect(r, nullptr));

    TPileLine line;
    // Both ends are outside and just the middle passes through, so testing the points is not
    // enough.
    line.SetDescription({{95, 105}, {115, 105}});
    EXPECT_TRUE(line.InRect(r, nullptr));
    line.SetDescription({{95, 120}, {115, 120}});
    EXPECT_FALSE(line.InRect(r, nullptr));
    EXPECT_FALSE(TPileLine().InRect(r, nullptr));
    // A turned rectangle.
    line.SetDescription({{105, 105}, {105.5, 105.5}});
    EXPECT_TRUE(line.InRect(TMapRectF{{100, 100}, {110, 110}, float(M_PI / 4)}, nullptr));
}

TEST(PileGeometry, CircleContourAndArcSweeps)
{
    auto circle = std::dynamic_pointer_cast<TPileCircle>(Circle());
    // The contour of a circle is its centre alone, not the points of its circumference.
    EXPECT_EQ(circle->Contour(), (TLines{TDynCoordFArray{TMapCoordF(1, 2)}}));
    const TMapRectF rect = circle->Rect();
    // 1 - 3 = -2: the bounds are computed in floating point, so they may go below zero although
    // stored coordinates cannot.
    EXPECT_NEAR(rect.P1.Y, -2, 1e-9);
    EXPECT_NEAR(rect.P2.X, 5, 1e-9);

    TPileArc arc;
    arc.SetAxisA(10);
    arc.SetAxisB(10);
    // Point count of a full turn, used below as the measure for a partial one.
    const int whole = int(arc.GetLine().size());
    EXPECT_EQ(arc.GetLine().first(), arc.GetLine().last()); // both angles 0: the whole ellipse
    arc.SetStartAngle(1.0);
    // An end before the start gets a full turn added: 0.5 - 1.0 + 2π is about 5.78, or 92 percent
    // of the turn. Points are spread evenly over the sweep, so their count shrinks in the same
    // proportion, give or take the rounding to whole points.
    arc.SetEndAngle(0.5);
    // From 1.0 through 2π to 0.5: all but half a radian of the turn.
    EXPECT_NEAR(arc.GetLine().size(), whole * (2 * M_PI - 0.5) / (2 * M_PI), 1.5);
    EXPECT_TRUE(TPileText().Contour().isEmpty());
    EXPECT_TRUE(TPileArea().Contour().isEmpty());
}

// ---- drawing ----------------------------------------------------------------------------

// A 101 x 101 raster, one map metre per pixel, the map point (100, 100) at
// pixel (50, 50): pixel x = 150 - Y, pixel y = X - 50.
class PileDrawing : public ::testing::Test
{
protected:
    PileDrawing() : Image(101, 101, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has undefined contents, so it must be cleared before the tests can take an
        // alpha of 0 to mean untouched.
        Image.fill(Qt::transparent);
        Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        // 0.0254 dots per inch makes a pixel one metre wide, and at scale 1 that is one metre on
        // the map.
        Canvas->Projection()->SetProjection(0.0254, {100, 100}, 1, 0);
        Canvas->SetQuality(rqStandard);
    }
    // Y grows to the left and X downwards in the image. At(115, 105), for example, reads pixel
    // (35, 55). Both coordinates must lie between 50 and 150 to stay in the raster.
    QRgb At(double Y, double X) const { return Image.pixel(int(std::lround(150 - Y)), int(std::lround(X - 50))); }
    // The colour without its opacity, which the edges of thin lines lower.
    static QRgb Rgb(QRgb Pixel) { return Pixel & 0xFFFFFF; }

    // The canvas draws straight into this image through a pointer, so the image is declared before
    // the canvas and destroyed after it.
    QImage Image;
    TMapCanvasGdi::Ptr Canvas;
    // Colours are used by index from zero: 0 is blue, 1 green, 2 yellow, and 3 is the first index
    // beyond the palette.
    const TPalette Palette{{0xFF0000FF, "modrá"}, {0xFF00FF00, "zelená"}, {0xFFFFFF00, "žlutá"}};
};

TEST_F(PileDrawing, AnAreaWithAHoleLeavesTheHoleEmpty)
{
    TPileArea area;
    // The inner ring runs in the same direction as the outer one. The hole therefore appears only
    // with odd-even filling; by the winding rule it would be filled.
    area.SetDescription({{{80, 80}, {80, 120}, {120, 120}, {120, 80}}, {{95, 95}, {95, 105}, {105, 105}, {105, 95}}});
    area.SetFgColor(1);
    area.SetFgOpacity(255);
    area.Draw(*Canvas, Palette);
    EXPECT_EQ(At(115, 115), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(At(100, 100)), 0);
    EXPECT_EQ(qAlpha(At(130, 130)), 0);
}

TEST_F(PileDrawing, AColourBeyondThePaletteIsTheErrorColour)
{
    TPileLine line;
    line.SetDescription({{100, 70}, {100, 130}});
    // Three colours are numbered 0 to 2, so this is the nearest index outside.
    line.SetColor(3);
    // Wide enough for the pixel in the middle to be covered fully; a thinner line could be blended
    // at its edges and miss the exact colour.
    line.SetWidth({3, muPixel});
    line.Draw(*Canvas, Palette);
    EXPECT_EQ(At(100, 100), Canvas->ErrorColor());
    EXPECT_EQ(qAlpha(At(110, 100)), 0);
}

TEST_F(PileDrawing, ASymbolOfThreePartsIsDrawnAtItsPoint)
{
    // Definition 7: a filled square around the reference point, a line and
    // a circle; 3 and 12 draw elsewhere.
    auto square = std::make_shared<TPileArea>();
    const double c = TPilePointDef::ReferenceCoord;
    square->SetDescription({{{c - 2, c - 2}, {c - 2, c + 2}, {c + 2, c + 2}, {c + 2, c - 2}}});
    square->SetFgOpacity(255);
    auto line = std::make_shared<TPileLine>();
    line->SetDescription({{c, c}, {c + 5, c}});
    line->SetColor(1);
    auto circle = std::make_shared<TPileCircle>();
    circle->SetOrigin({c, c});
    circle->SetRadius(1);
    TPilePointDefs defs;
    // The wanted definition stands in the middle of the list and its number 7 is not its position,
    // so it can be found by number and not by index.
    for (int32_t n : {3, 7, 12}) {
        auto def = std::make_shared<TPilePointDef>();
        def->SetDefNumber(n);
        if (n == 7)
            def->SetElements({square, line, circle});
        defs.append(def);
    }
    TPilePoint point;
    point.SetPointDefs(defs);
    point.SetOrigin({110, 110});
    point.SetDefNumber(7);
    EXPECT_EQ(point.FindDef()->GetDefNumber(), 7);
    point.Draw(*Canvas, Palette);
    // This pixel lies in the square, which spans 108 to 112, but off the line at X = 110 and
    // outside the circle of radius 1, as its distance from the centre is about 1.41.
    EXPECT_EQ(At(111, 109), 0xFF0000FFu);        // the square
    // The thin line over it, green where it covers the pixel partly.
    EXPECT_GT(qGreen(At(113, 110)), 0);
    // At Y = 113 the line has left the square, so no blue may be mixed into the green.
    EXPECT_EQ(qRed(At(113, 110)) + qBlue(At(113, 110)), 0);
    EXPECT_EQ(qAlpha(At(100, 100)), 0);

    // No definition has the number 8. The point must not vanish: a mark in the error colour shows
    // where it is.
    point.SetDefNumber(8);
    EXPECT_FALSE(point.FindDef());
    point.SetOrigin({80, 80});
    point.Draw(*Canvas, Palette);
    EXPECT_EQ(Rgb(At(80, 80)), Rgb(Canvas->ErrorColor()));
}

TEST(PileSymbols, ZoomsAndPlacement)
{
    TPilePoint point;
    point.SetYZoom(2.0);
    point.SetXZoom(0.5);
    // The common zoom behaves as a geometric mean: the root of 2.0 * 0.5 is 1, where an arithmetic
    // mean would give 1.25.
    EXPECT_DOUBLE_EQ(point.DefZoom().Size, 1.0);
    point.SetYZoom(60);
    point.SetXZoom(60);
    EXPECT_DOUBLE_EQ(point.DefZoom().Size, 60.0);
    point.SetOrigin({123.5, 7});
    point.SetSkew(0.3);
    point.SetRotation(1.2f);
    // The reference point must land on the origin whatever the zooms, skew and rotation are, since
    // these act around it.
    const TMapCoordF at = point.Placement(nullptr).T(TMapCoordF(TPilePointDef::ReferenceCoord,
                                                                TPilePointDef::ReferenceCoord));
    EXPECT_NEAR(at.Y, 123.5, 1e-6);
    EXPECT_NEAR(at.X, 7, 1e-6);
}

// ---- pile file info and palette ----------------------------------------------------------

TEST(PileInfo, RoundTripAndItsRules)
{
    TPileFileGlobalInfo info;
    info.Rect = {{1.5, 2}, {3000.25, 4}, 0};
    // Kinds and levels are given out of order on purpose: they come back sorted.
    info.Kinds = {5, 1, 2};
    info.Levels = {9, 3};
    // Larger than 32 bits can hold, so a narrower field for the count would show.
    info.Count = 5000000000LL;
    info.ReducedLevels = {{256, 3, 0.5}};
    // The writer ignores this value and records the version it really writes, so 2 comes back.
    info.ElementVersion = 7;
    TMemoryIStream s;
    WritePileInfo(s, info);
    TMemoryIStream in(s.Data());
    TPileFileGlobalInfo back;
    ReadPileInfo(in, back);
    EXPECT_EQ(back.Kinds, (TPileKindArray{1, 2, 5}));
    EXPECT_EQ(back.Levels, (QList<uint16_t>{3, 9}));
    EXPECT_EQ(back.Count, 5000000000LL);
    EXPECT_EQ(back.ReducedLevels, info.ReducedLevels);
    EXPECT_EQ(back.ElementVersion, 2);
    EXPECT_DOUBLE_EQ(back.Rect.P2.Y, 3000.25);

    // A turned rectangle is not stored: the sixteen bytes after the version byte, where its
    // corners would be, are written as zeros.
    info.Rect.Angle = float(M_PI / 2);
    TMemoryIStream turned;
    WritePileInfo(turned, info);
    EXPECT_EQ(turned.Data().mid(1, 16), QByteArray(16, '\0'));

    karbo::test::LogCapture log;
    TMemoryIStream bad(Hex("01"));
    // The record is still filled from the reading above, so the empty kinds prove that a refused
    // version clears it and leaves no old values behind.
    ReadPileInfo(bad, back);
    EXPECT_TRUE(back.Kinds.isEmpty());
    EXPECT_EQ(log.Lines(), QStringList{"TPileFile.LoadInfo: chybná verze info streamu 1"});
}

TEST(PileInfo, PaletteWithCzechNames)
{
    const TPalette palette{{0xFF112233, QStringLiteral("Šedá")}, {0x80FFFFFF, QString()}};
    TMemoryIStream s;
    WritePalette(s, palette);
    // The last entry is its colour in little-endian order, opacity byte last, and then a 32-bit
    // name length of 0. An empty name is thus written as a length with no characters.
    EXPECT_EQ(s.Data().mid(s.Data().size() - 8).toHex(), QByteArray("ffffff8000000000"));
    TMemoryIStream in(s.Data());
    TPalette back;
    ReadPalette(in, back);
    EXPECT_EQ(back, palette);
    karbo::test::LogCapture log;
    TMemoryIStream bad(Hex("02"));
    // As with the info stream, the palette read before must be cleared when the version is
    // unknown.
    ReadPalette(bad, back);
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(log.Lines(), QStringList{"ReadPalette: Neznámá verze palety"});
}

// The letter L covers the two kinds 2 and 6, so three letters give four kinds, and turning those
// back gives LTLB, not TLB. Letters and kinds are therefore not exact inverses. A kind without a
// letter becomes a question mark.
TEST(PileInfo, RangeTextsAndKindLetters)
{
    // The numbers are sorted before neighbours are joined: 7, 1, 3, 2 becomes 1, 2, 3, 7 and then
    // 1..3,7.
    EXPECT_EQ(WordsToRangeText({7, 1, 3, 2}), "1..3,7");
    EXPECT_EQ(WordsToRangeText({5}), "5");
    EXPECT_EQ(WordsToRangeText({}), "");
    EXPECT_EQ(LettersToPileKinds("TLB"), (TPileKindArray{2, 5, 6, 8}));
    EXPECT_EQ(PileKindsToLetters({2, 5, 6, 8}), "LTLB");
    EXPECT_EQ(PileKindsToLetters({9, 1}), "?P");
    const TPileElements a{std::make_shared<TPileLine>()};
    const TPileElements b{std::make_shared<TPileArea>()};
    const TPileElements both = ConcatPileElements(a, b);
    ASSERT_EQ(both.size(), 2);
    // The joined list holds the same elements, not copies, so a change through one list is seen in
    // the other.
    EXPECT_EQ(both[1], b[0]);
}

// The table can be indexed by any byte value up to 255; numbers without a name give an empty text,
// so a lookup needs no range check.
TEST(PileInfo, DgnElementTypeNames)
{
    EXPECT_EQ(DgnElementTypeNames[0], "Uknown");
    EXPECT_EQ(DgnElementTypeNames[66], "FileHeader / Popis vrstev");
    EXPECT_EQ(DgnElementTypeNames[13], "");
    EXPECT_EQ(DgnElementTypeNames[255], "");
}

} // namespace

} // namespace pileelementtest
