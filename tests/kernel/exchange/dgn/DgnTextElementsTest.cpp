// Text, ellipse and arc elements: their bytes read and written against
// bodies made by hand, their fill from the kernel's objects and the way
// back, Czech texts in the system's code page, circles among the pile
// elements, and random bodies that must never be read past their end.
#include "kernel/exchange/dgn/DgnTextElements.h"

#include "kernel/base/Geometry.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

namespace dgntextelementstest {

namespace {

// Takes ints so that values from 0x80 up can stand in a braced list without a narrowing error;
// char(v) keeps the low eight bits, so 0xFF becomes the byte FF.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

// Six 32-bit range values, each stored high word first with the bytes of a word low first: 00 80
// 00 00 is 0x80000000. Range values carry an offset of 2^31, so each one reads as 0.
// DgnTextTransform relies on this when it expects exactly the shift in the range.
const QByteArray zeroRange = bytes({0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0,
                                    0x80, 0, 0});

// Lengths of the kernel's objects are metres here, so an axis of 12.3 becomes 12300 in the
// element. Elements are given the address of the settings, so each test declares them before its
// elements and they are destroyed last.
tDgnSettings millimetres()
{
    tDgnSettings s;
    tDgnUnits u;
    u.UorPerSub = 1000;
    u.SubPerMaster = 1;
    u.NameOfMaster = QStringLiteral("m");
    s.SetUnits(u);
    return s;
}

// Everything an element hands to its save callback, in order.
QByteArray saved(tDgnElement& e)
{
    // Works only for elements that save by appending. The pieces are joined in call order, and the
    // result is the whole element, header included.
    QByteArray all;
    QString error;
    const bool ok = e.SaveToFile(
        [&](const tDgnData& d, int pos) {
            // A position other than -1 asks for a rewrite at a fixed place. Refusing it makes
            // SaveToFile fail, so an element that begins to patch its own bytes shows up in the
            // check below.
            if (pos != -1)
                return false;
            all += d;
            return true;
        },
        error);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // cannot stand in a function that returns one. After a failure the caller gets whatever was
    // collected.
    EXPECT_TRUE(ok) << error.toStdString();
    return all;
}

// The element that the bytes of one element make, cut by its header.
tDgnElementPtr reread(const QByteArray& Element, tDgnSettings* Settings)
{
    // Every round trip passes through here, so the word count is checked for each saved element.
    // It leaves out the first four bytes: 30 words mean 2 * 30 + 4 = 64 bytes. The factory gets
    // the header decoded and the body without it.
    EXPECT_GE(Element.size(), DgnElementHdrSize);
    const tElementHdr h = DecodeElementHdr(Element.constData());
    EXPECT_EQ(2 * h.Words + 4, Element.size());
    return DgnCreateElement(h, Element.mid(DgnElementHdrSize), Settings);
}

// The pointer still belongs to the tDgnElementPtr, which must outlive it. An empty pointer or an
// element of another class gives nullptr, so a test that asserts the result also checks which
// class the factory chose.
template <class T>
T* as(const tDgnElementPtr& e)
{
    return dynamic_cast<T*>(e.get());
}

// ---- hand-made bytes both ways ----

const QByteArray textABC =
    bytes({0x01, 0x11, 0x1E, 0x00}) + zeroRange + bytes({0x00, 0x00, 0x10, 0x00, 0x00, 0x02, 0x00, 0x07}) +
    bytes({0x01, 0x02, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0xD0, 0x07, 0xEE, 0x01, 0x80, 0x62, 0x00, 0x00, 0xE8,
           0x03, 0xFF, 0xFF, 0x30, 0xF8, 0x03, 0x00, 'A', 'B', 'C', 0x00});

// The body of textABC starts at byte 36. Integers are stored high word first: EE 01 80 62 is
// 0x01EE6280 = 32400000, which is 90 degrees at 360000 units a degree, and FF FF 30 F8 is
// 0xFFFFF830 = -2000. The count 3 is odd, so a zero byte follows "ABC" to fill the last word.
TEST(DgnTextBytes, ReadAndWrittenBack)
{
    tDgnSettings s = millimetres();
    const tDgnElementPtr e = reread(textABC, &s);
    auto* t = as<tDgnText2d>(e);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Font(), 1);
    EXPECT_EQ(t->Justification(), 2);
    EXPECT_EQ(t->LengthMultiplier(), 1000);
    EXPECT_EQ(t->HeightMultiplier(), 2000);
    EXPECT_EQ(t->Rotation(), 90 * 360000);
    EXPECT_EQ(t->Origin(), (tDgnPoint2d{1000, -2000}));
    EXPECT_EQ(t->CharCount(), 3);
    EXPECT_EQ(t->Text(), QStringLiteral("ABC"));
    EXPECT_EQ(t->DisplayHdr().Color, 7);
    // Index 16 counts words from byte 32, just after the index itself: 32 + 2 * 16 = 64, the end
    // of the element, so no linkage follows.
    EXPECT_EQ(t->DisplayHdr().AttributeIndex, 16);
    EXPECT_EQ(t->Level(), 1);
    // Compared as spaced hex, so that a failure shows which byte differs.
    EXPECT_EQ(saved(*t).toHex(' '), textABC.toHex(' '));
}

TEST(DgnTextBytes, CharacterCountZeroGivesAnEmptyText)
{
    // The first 58 bytes reach to the end of the origin. The two bytes added are a character count
    // of 0 and the byte after it, with no characters behind them, which makes 60 bytes.
    QByteArray raw = textABC.left(58) + bytes({0x00, 0x00});
    raw[2] = char(28); // (56 + 0) / 2
    tDgnSettings s = millimetres();
    const tDgnElementPtr e = reread(raw, &s);
    ASSERT_TRUE(as<tDgnText2d>(e));
    EXPECT_EQ(as<tDgnText2d>(e)->Text(), QString());
    EXPECT_EQ(as<tDgnText2d>(e)->CharCount(), 0);
}

const QByteArray ellipseBytes =
    bytes({0x02, 0x0F, 0x22, 0x00}) + zeroRange + bytes({0x00, 0x00, 0x14, 0x00, 0x00, 0x02, 0x13, 0x05}) +
    bytes({0x80, 0x40, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0x40, 0x41, 0, 0, 0,
           0, 0, 0, 0x00, 0xC1, 0, 0, 0, 0, 0, 0});

TEST(DgnEllipseBytes, ReadAndWrittenBack)
{
    tDgnSettings s = millimetres();
    const tDgnElementPtr e = reread(ellipseBytes, &s);
    auto* el = as<tDgnEllipse2d>(e);
    ASSERT_TRUE(el);
    EXPECT_EQ(el->Primary(), 1.0);
    EXPECT_EQ(el->Secondary(), 0.5);
    EXPECT_EQ(el->Rotation(), 0);
    EXPECT_EQ(el->Origin().X, 3.0);
    EXPECT_EQ(el->Origin().Y, -2.0);
    // One byte, 0x13, holds both style and width: the low three bits give style 3, and the bits
    // above them, 0x13 >> 3, give width 2.
    EXPECT_EQ(el->DisplayHdr().LineStyle, 3);
    EXPECT_EQ(el->DisplayHdr().LineWidth, 2);
    EXPECT_EQ(el->DisplayHdr().Color, 5);
    // No linkage follows: the attributes-present bit stays clear though the
    // element has a style.
    EXPECT_EQ(saved(*el).toHex(' '), ellipseBytes.toHex(' '));
}

const QByteArray arcBytes =
    bytes({0x03, 0x10, 0x26, 0x00}) + zeroRange + bytes({0x00, 0x00, 0x18, 0x00, 0x00, 0x02, 0x00, 0x01}) +
    bytes({0xDC, 0x03, 0x00, 0xC5, 0xEE, 0x01, 0x80, 0x62, 0x80, 0x40, 0, 0, 0, 0, 0, 0, 0x80, 0x40, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0xC0, 0x40, 0, 0, 0, 0, 0, 0});

// The angles are integers ahead of the reals: DC 03 00 C5 is 0x03DCC500 = 64800000, or 180
// degrees.
TEST(DgnArcBytes, ReadAndWrittenBack)
{
    tDgnSettings s = millimetres();
    const tDgnElementPtr e = reread(arcBytes, &s);
    auto* a = as<tDgnArc2d>(e);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->StartAngle(), 180 * 360000);
    EXPECT_EQ(a->SweepAngle(), 90 * 360000);
    EXPECT_EQ(a->Primary(), 1.0);
    EXPECT_EQ(a->Secondary(), 1.0);
    EXPECT_EQ(a->Origin().X, 0.5);
    EXPECT_EQ(a->Origin().Y, 1.5);
    double start = 0, end = 0;
    // The map counts angles the other way round, so the ends change places: the map's end is 270
    // degrees less the element's start, 270 - 180 = 90, and the map's start is that end less the
    // sweep, 90 - 90 = 0.
    a->MapAngles(start, end);
    EXPECT_NEAR(start, 0.0, 1e-12);
    EXPECT_NEAR(end, M_PI / 2, 1e-12);
    EXPECT_EQ(saved(*a).toHex(' '), arcBytes.toHex(' '));
}

// ---- from the kernel's objects ----

std::shared_ptr<TObjText> text(const QString& Content)
{
    auto t = NewMapObject<TObjText>();
    t->SetOrigin({700000.0, 1100000.0});
    t->SetHeight({2.0, muMeter});
    t->SetText(Content);
    t->SetFillingColor(4);
    return t;
}

struct TTextCountCase
{
    const char* name;
    // Length of the text given to the element, before any cut.
    int Chars;
    // Expected header word count. The fixed part takes 60 bytes, so three characters and one of
    // padding give (64 - 4) / 2 = 30, the same as four characters.
    int Words;
    // Characters kept. The count is stored in a single byte, so 300 are cut to 255, and (60 + 255
    // + 1 - 4) / 2 = 156 words.
    int Count;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the raw bytes of the struct.
void PrintTo(const TTextCountCase& c, std::ostream* os) { *os << c.name; }

class DgnTextCount : public ::testing::TestWithParam<TTextCountCase>
{
};

TEST_P(DgnTextCount, WordsAndPadding)
{
    const TTextCountCase& c = GetParam();
    tDgnSettings s = millimetres();
    tDgnText2d t;
    t.SetSettings(&s);
    ASSERT_TRUE(t.LoadGrfObject(text(QString(c.Chars, QChar(u'x')))));
    EXPECT_EQ(t.CharCount(), c.Count);
    const QByteArray raw = saved(t);
    const tElementHdr h = DecodeElementHdr(raw.constData());
    EXPECT_EQ(h.Words, c.Words);
    EXPECT_EQ(raw.size(), 2 * c.Words + 4);
    // The attribute index at bytes 30 and 31 must move with the length of the text. Counted from
    // byte 32, words - 14 is the element's end: 32 + 2 * (30 - 14) = 64. The uint8_t casts stop a
    // byte from 0x80 up from being sign-extended into the other half.
    EXPECT_EQ(int16_t(uint8_t(raw[30]) | uint8_t(raw[31]) << 8), c.Words - 14);
    if (c.Count % 2 == 1)
        EXPECT_EQ(raw.back(), '\0') << "padding byte";
    else
        EXPECT_EQ(raw.back(), 'x');
    const tDgnElementPtr back = reread(raw, &s);
    EXPECT_EQ(as<tDgnText2d>(back)->Text(), QString(c.Count, QChar(u'x')));
}

INSTANTIATE_TEST_SUITE_P(Counts, DgnTextCount,
                         ::testing::Values(TTextCountCase{"three", 3, 30, 3}, TTextCountCase{"four", 4, 30, 4},
                                           TTextCountCase{"three_hundred", 300, 156, 255}));

// The way back is not exact: a character missing from the code page stays '?', and the centred
// justification returns as left and bottom. What must survive is the place of the text, so the
// origins are compared at one common justification instead of as stored.
TEST(DgnTextFromMap, CzechTextInWindows1250AndThereAndBack)
{
    tDgnSettings s = millimetres();
    auto source = text(QStringLiteral("Žluťoučký kůň 中"));
    source->SetRotation(0.5f);
    source->SetJustification({jhCenter, jvCenter});
    source->SetProportion(1.5f);
    tDgnText2d t;
    t.SetSettings(&s);
    ASSERT_TRUE(t.LoadGrfObject(source));
    // 0x8E is Ž and, at index 3, 0x9D is ť in Windows-1250. Latin-2 puts both letters at other
    // codes, so these two bytes tell the code pages apart.
    EXPECT_EQ(uint8_t(t.Chars().at(0)), 0x8E);
    EXPECT_EQ(uint8_t(t.Chars().at(3)), 0x9D);
    EXPECT_EQ(t.Chars().back(), '?') << "a character the code page lacks";
    EXPECT_EQ(t.Justification(), 7);
    EXPECT_EQ(t.DisplayHdr().Color, 4);
    EXPECT_FALSE(source->GetLabelDraw());

    const tDgnElementPtr back = reread(saved(t), &s);
    auto obj = std::dynamic_pointer_cast<TObjText>(as<tDgnText2d>(back)->Convert2000());
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetText(), QStringLiteral("Žluťoučký kůň ?"));
    EXPECT_NEAR(obj->GetRotation(), 0.5, 1e-6);
    EXPECT_NEAR(obj->GetHeight().Size, 2.0, 0.01);
    EXPECT_NEAR(obj->GetProportion(), 1.5, 0.01);
    EXPECT_EQ(obj->GetJustification(), (TJustification{jhLeft, jvBottom}));
    EXPECT_EQ(obj->GetFillingColor(), 4);
    // The text stands where it stood: its left-baseline origin is kept
    // within the rounding of units of resolution.
    auto view = TMapProjection::Create(1000, 1000);
    view->SetProjection(96, source->GetDescription().Origin, 100, 0);
    const TMapCoordF was = source->GetJustifiedOrigin({jhLeft, jvBaseLine}, *view, EmptyGrfDrawCfg);
    const TMapCoordF is = obj->GetJustifiedOrigin({jhLeft, jvBaseLine}, *view, EmptyGrfDrawCfg);
    // A text origin is stored in whole units of one millimetre, so 0.002 m allows two units.
    // Ellipse and arc origins are stored as reals, and their tests can ask for 1e-6.
    EXPECT_NEAR(is.Y, was.Y, 0.002);
    EXPECT_NEAR(is.X, was.X, 0.002);
}

struct TArcCase
{
    const char* name;
    double Start;
    double End;
    // Expected element angles in units of 1/360000 degree, while Start and End above are radians
    // in the map's sense.
    int32_t StartUnits;
    int32_t SweepUnits;
};

void PrintTo(const TArcCase& c, std::ostream* os) { *os << c.name; }

class DgnArcFromMap : public ::testing::TestWithParam<TArcCase>
{
};

// The two axes differ, so a swap of them on either way would show, and the rotation is not zero,
// so the start angle is seen to be kept apart from it.
TEST_P(DgnArcFromMap, StartAndSweepAndBack)
{
    const TArcCase& c = GetParam();
    tDgnSettings s = millimetres();
    auto arc = NewMapObject<tObjArc>();
    arc->SetOrigin({700100.25, 1100200.5});
    arc->SetLockAxes(false);
    arc->SetAxisA(3.0);
    arc->SetAxisB(5.0);
    arc->SetRotation(0.25);
    arc->SetStartAngle(c.Start);
    arc->SetEndAngle(c.End);
    arc->SetLineColor(9);
    tDgnArc2d a;
    a.SetSettings(&s);
    ASSERT_TRUE(a.LoadGrfObject(arc));
    EXPECT_EQ(a.StartAngle(), c.StartUnits);
    EXPECT_EQ(a.SweepAngle(), c.SweepUnits);

    const tDgnElementPtr back = reread(saved(a), &s);
    auto obj = std::dynamic_pointer_cast<tObjArc>(as<tDgnArc2d>(back)->Convert2000());
    ASSERT_TRUE(obj);
    // The first number given to SetOrigin is Y and the second X, so 700100.25 is expected in Y.
    EXPECT_NEAR(obj->GetArcDescription().Origin.Y, 700100.25, 1e-6);
    EXPECT_NEAR(obj->GetArcDescription().Origin.X, 1100200.5, 1e-6);
    EXPECT_NEAR(obj->GetAxisA(), 3.0, 1e-9);
    EXPECT_NEAR(obj->GetAxisB(), 5.0, 1e-9);
    EXPECT_NEAR(obj->GetRotation(), 0.25, 1e-6);
    EXPECT_NEAR(NormalizeAngle(obj->GetStartAngle()), NormalizeAngle(c.Start), 1e-6);
    EXPECT_NEAR(NormalizeAngle(obj->GetEndAngle()), NormalizeAngle(c.End), 1e-6);
    EXPECT_EQ(obj->GetLineColor(), 9);
}

// The element's start is 270 degrees less the map's end, and the sweep is end less start, plus a
// full turn when that is negative. For across_zero: 270 - 45 = 225, and 45 - 315 + 360 = 90. The
// first two cases end at the same angle and so share the start 180; only their sweeps differ.
INSTANTIATE_TEST_SUITE_P(Arcs, DgnArcFromMap,
                         ::testing::Values(TArcCase{"quarter_from_0", 0, M_PI / 2, 180 * 360000, 90 * 360000},
                                           TArcCase{"end_below_start", 3 * M_PI / 2, M_PI / 2, 180 * 360000,
                                                    180 * 360000},
                                           TArcCase{"across_zero", 7 * M_PI / 4, M_PI / 4, 225 * 360000,
                                                    90 * 360000}));

TEST(DgnEllipseFromMap, ThereAndBackWithFill)
{
    tDgnSettings s = millimetres();
    auto ellipse = NewMapObject<tObjEllipse>();
    ellipse->SetOrigin({700123.456, 1100234.567});
    ellipse->SetLockAxes(false);
    ellipse->SetAxisA(4.5);
    ellipse->SetAxisB(12.3);
    ellipse->SetRotation(0.7);
    ellipse->SetFillingMode(dmStandard);
    ellipse->SetFillingFgColor(6);
    ellipse->SetOutlineMode(dmNone);
    ellipse->SetOutlineDashStyle(dsDot);
    tDgnEllipse2d e;
    e.SetSettings(&s);
    ASSERT_TRUE(e.LoadGrfObject(ellipse));
    // Axis B goes to the primary axis and axis A to the secondary, each times 1000 units a metre.
    EXPECT_DOUBLE_EQ(e.Primary(), 12300.0);
    EXPECT_DOUBLE_EQ(e.Secondary(), 4500.0);
    EXPECT_EQ(e.DisplayHdr().Color, 6) << "no outline: the fill colour";
    EXPECT_EQ(e.DisplayHdr().LineStyle, 1);
    EXPECT_TRUE(e.DisplayHdr().AttributesExists);
    const QByteArray raw = saved(e);
    // A plain ellipse has 34 words. The fill adds a linkage of 8 words after the body, and the
    // attributes bit checked above announces it; reading the fill back below depends on both.
    EXPECT_EQ(DecodeElementHdr(raw.constData()).Words, 34 + 8);

    const tDgnElementPtr back = reread(raw, &s);
    auto obj = std::dynamic_pointer_cast<tObjEllipse>(as<tDgnEllipse2d>(back)->Convert2000());
    ASSERT_TRUE(obj);
    EXPECT_NEAR(obj->GetArcDescription().Origin.Y, 700123.456, 1e-6);
    EXPECT_NEAR(obj->GetArcDescription().Origin.X, 1100234.567, 1e-6);
    EXPECT_NEAR(obj->GetAxisA(), 4.5, 1e-9);
    EXPECT_NEAR(obj->GetAxisB(), 12.3, 1e-9);
    EXPECT_NEAR(obj->GetRotation(), 0.7, 1e-6);
    EXPECT_EQ(obj->GetFillingMode(), dmStandard);
    EXPECT_EQ(obj->GetFillingFgColor(), 6);
    EXPECT_FALSE(obj->GetLockAxes());
    // A full turn: the object keeps 2 pi as 0, the start's own value.
    EXPECT_EQ(obj->GetStartAngle(), 0.0);
    EXPECT_EQ(obj->GetEndAngle(), obj->GetStartAngle());
}

// The outline always comes first in the pile and the area of a fill second. Equal axes give a
// circle; with axes 4 and 5 and no fill a single arc is left. The second half converts straight
// after loading, without saving, so ConvertPile has to work on both kinds of element.
TEST(DgnEllipsePile, EqualAxesGiveACircleAndFillAnArea)
{
    tDgnSettings s = millimetres();
    auto ellipse = NewMapObject<tObjEllipse>();
    ellipse->SetOrigin({1000.0, 2000.0});
    ellipse->SetLockAxes(false);
    ellipse->SetAxisA(5.0);
    ellipse->SetAxisB(5.0);
    ellipse->SetFillingMode(dmStandard);
    ellipse->SetFillingFgColor(3);
    tDgnEllipse2d e;
    e.SetSettings(&s);
    ASSERT_TRUE(e.LoadGrfObject(ellipse));
    const tDgnElementPtr back = reread(saved(e), &s);
    const TPileElements pile = as<tDgnEllipse2d>(back)->ConvertPile();
    ASSERT_EQ(pile.size(), 2);
    EXPECT_EQ(pile[0]->GetKind(), pkCircle);
    // Pile elements remember the type of their source: 15, the type byte 0x0F of an ellipse, even
    // when they have become a circle.
    EXPECT_EQ(pile[0]->GetDgnKind(), 15);
    auto circle = std::dynamic_pointer_cast<IPileCircle>(pile[0]);
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->GetRadius(), 5.0, 0.001);
    EXPECT_EQ(pile[1]->GetKind(), pkArea);

    ellipse->SetAxisA(4.0);
    ellipse->SetFillingMode(dmNone);
    tDgnEllipse2d f;
    f.SetSettings(&s);
    ASSERT_TRUE(f.LoadGrfObject(ellipse));
    const TPileElements arcs = f.ConvertPile();
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_EQ(arcs[0]->GetKind(), pkArc);
}

TEST(DgnTurnedCell, ComponentsTurnWithTheCell)
{
    tDgnSettings s = millimetres();
    tDgnTrans t;
    t.VlozeniMatice(MakeCellMatrix(0, 1, 1, M_PI / 2), {0, 0});
    ASSERT_DOUBLE_EQ(t.FAngle, M_PI / 2);
    tDgnEllipse2d e;
    e.SetSettings(&s);
    auto ellipse = NewMapObject<tObjEllipse>();
    ellipse->SetOrigin({10.0, 20.0});
    ellipse->SetAxisA(1.0);
    ellipse->SetAxisB(2.0);
    ASSERT_TRUE(e.LoadGrfObject(ellipse));
    // Taken after loading, so the check covers only what the cell adds, whatever rotation the
    // loading itself gave the element.
    const int32_t before = e.Rotation();
    e.MakeTransformace(t);
    EXPECT_EQ(e.Rotation(), before + 90 * 360000);
}

// Follows the same bytes as DgnArcBytes one step further: level 3 and colour 1 come from the
// headers, and the angles must match what MapAngles gives there.
TEST(DgnArcPile, OneArcWithTheElementsAngles)
{
    tDgnSettings s = millimetres();
    const tDgnElementPtr e = reread(arcBytes, &s);
    const TPileElements pile = as<tDgnArc2d>(e)->ConvertPile();
    ASSERT_EQ(pile.size(), 1);
    EXPECT_EQ(pile[0]->GetKind(), pkArc);
    EXPECT_EQ(pile[0]->GetDgnKind(), 16);
    EXPECT_EQ(pile[0]->GetLevel(), 3);
    auto arc = std::dynamic_pointer_cast<IPileArc>(pile[0]);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-4);
    EXPECT_NEAR(arc->GetEndAngle(), M_PI / 2, 1e-4);
    EXPECT_EQ(arc->GetColor(), 1);
}

// The two conversions, to a pile element and to a map object, must put the text in the same place;
// they are compared with each other and not with a fixed number.
TEST(DgnTextPile, OneTextAtTheConvertedPlace)
{
    tDgnSettings s = millimetres();
    tDgnText2d t;
    t.SetSettings(&s);
    auto source = text(QStringLiteral("Most"));
    ASSERT_TRUE(t.LoadGrfObject(source));
    const tDgnElementPtr back = reread(saved(t), &s);
    auto* element = as<tDgnText2d>(back);
    const TPileElements pile = element->ConvertPile();
    ASSERT_EQ(pile.size(), 1);
    EXPECT_EQ(pile[0]->GetKind(), pkText);
    EXPECT_EQ(pile[0]->GetDgnKind(), 17);
    auto obj = std::dynamic_pointer_cast<TObjText>(element->Convert2000());
    ASSERT_TRUE(obj);
    EXPECT_NEAR(pile[0]->GetOrigin().Y, obj->GetDescription().Origin.Y, 0.001);
    EXPECT_NEAR(pile[0]->GetOrigin().X, obj->GetDescription().Origin.X, 0.001);
}

TEST(DgnTextTransform, OriginMovesAndRotationFollowsTheCell)
{
    tDgnSettings s = millimetres();
    const tDgnElementPtr e = reread(textABC, &s);
    auto* t = as<tDgnText2d>(e);
    tDgnTrans shift;
    shift.Shift_SharedCell({500, 600});
    t->MakeTransformace(shift);
    // 1000 + 500 and -2000 + 600. A pure shift has no angle, so the rotation stays, and the range,
    // zero before, becomes the shift itself with Z untouched.
    EXPECT_EQ(t->Origin(), (tDgnPoint2d{1500, -1400}));
    EXPECT_EQ(t->Rotation(), 90 * 360000);
    EXPECT_EQ(t->ElementHdr().Range, (tDgnRange{500, 600, 0, 500, 600, 0}));
}

// ---- random bodies ----

class DgnRandomBodies : public ::testing::TestWithParam<int>
{
};

TEST_P(DgnRandomBodies, NeverReadPastTheData)
{
    // A fixed seed for each type: a failing run repeats with the same bodies.
    std::mt19937 random(uint32_t(GetParam()) * 7919u);
    tDgnSettings s = millimetres();
    int made = 0;
    for (int i = 0; i < 10000; ++i) {
        // Lengths start at 0, so empty bodies and bodies cut in the middle of a field are among
        // them. Type 9 gets up to 1599 bytes, the others up to 159.
        const int length = int(random() % (GetParam() == 9 ? 1600 : 160));
        // A body of exactly its length: anything read past it is a fault
        // the sanitizer build reports.
        auto* raw = new char[size_t(std::max(length, 1))];
        for (int k = 0; k < length; ++k)
            raw[k] = char(random() & 0xFF);
        // fromRawData makes no copy and adds no closing zero, so reads go to the heap block
        // itself, where the sanitizer knows the end.
        const tDgnData body = QByteArray::fromRawData(raw, length);
        tElementHdr h;
        h.Kind = uint8_t(GetParam());
        h.Level = uint8_t(random() % 64);
        tDgnElementPtr e = DgnCreateElement(h, body, &s);
        if (e)
            ++made;
        // The order matters: the element may still refer to the bytes of raw, so it has to go
        // before they are freed.
        e.reset();
        delete[] raw;
    }
    // A short or senseless body is no reason to return nullptr: each one must still give an
    // element.
    EXPECT_EQ(made, 10000);
}

// The generator names the cases type9, type15 and so on in place of bare indexes, so a failure
// names its element type.
INSTANTIATE_TEST_SUITE_P(Classes, DgnRandomBodies, ::testing::Values(9, 15, 16, 17),
                         [](const ::testing::TestParamInfo<int>& i) { return "type" + std::to_string(i.param); });

} // namespace

} // namespace dgntextelementstest
