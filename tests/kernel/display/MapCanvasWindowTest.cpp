// The window canvas over two real images: the picture and the
// identification picture read back pixel by pixel, the quick table, and the
// snap outlines and objects that reach a snap manager double.
#include "kernel/display/MapCanvasWindow.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/OverlayDoubles.h"
#include "support/LogCapture.h"

#include <QPainter>

#include <gtest/gtest.h>
#include <vector>

namespace mapcanvaswindowtest {

namespace {

using namespace karbo::test;

constexpr uint32_t Blue = 0xFF0000FF;
constexpr uint32_t Red = 0xFFFF0000;
// Both images are filled with this before drawing, so a pixel that still has it was never painted.
constexpr uint32_t Transparent = 0x00000000;

struct TOutline
{
    TWinID WinId;
    TDynCoordIArray Line;
    // Keeps the AutoClose argument. It does not tell whether Line repeats its first point; an
    // outline can have both.
    bool Closed;
};

// Records what the canvas reports, so the tests can check the order of objects, the window number
// and the exact integer outlines.
class TSnapDouble : public ISnapMgr
{
public:
    void ObjectAdd(TWinID WinId, const TSnapInfo& Info) override
    {
        // The object's number is left out here and written on deletion, so the expected lines are
        // "add 2 GRF ULICE" and "delete 2 GRF ULICE 5".
        Log << QStringLiteral("add %1 %2 %3").arg(WinId).arg(LayerTypeCodes[Info.Layer], Info.TableName);
        Active = Info;
    }
    void ObjectDelete(TWinID WinId, const TSnapInfo& Info) override
    {
        Log << QStringLiteral("delete %1 %2 %3 %4")
                   .arg(WinId)
                   .arg(LayerTypeCodes[Info.Layer], Info.TableName)
                   .arg(Info.Idt.Number);
    }
    void OutlineAdd(TWinID WinId, const TDynCoordIArray& Line, bool AutoClose) override
    {
        Outlines.push_back({WinId, Line, AutoClose});
    }
    // With Refused empty every definition is allowed; a test lists the numbers whose blocks must
    // not reach the outlines.
    bool GetDismountDef(uint8_t Def) override { return !Refused.contains(Def); }

    QStringList Log;
    TSnapInfo Active;
    std::vector<TOutline> Outlines;
    QList<uint8_t> Refused;
};

class TQuickRangeIdent : public IIdentMgr
{
public:
    // The scale cases depend on this range: 1000 lies inside it and 5000 outside.
    TMapScaleRange GetQuickInfoRange() const override { return {0, 2000}; }
};

TGrfIdt Idt(int32_t Number)
{
    // Kind and level are the same for every object, so the tests tell objects apart by number
    // alone.
    TGrfIdt idt;
    idt.Kind = 2;
    idt.Level = 7;
    idt.Number = Number;
    return idt;
}

// Ties the canvas to two images, a snap double and a quick table. The usual order is to draw
// between ObjectBegin and ObjectEnd, call Finish, then read pixels through Id and Shown.
struct TWindowFixture
{
    TOverlayRegistry Registry;
    // Shared with Map, so the test can still read the records after Map has been given a null snap
    // manager.
    std::shared_ptr<TSnapDouble> Snap = std::make_shared<TSnapDouble>();
    QImage Bmp{100, 100, QImage::Format_ARGB32};
    QImage Ident{100, 100, QImage::Format_ARGB32};
    // The entries the canvas has asked for, in order. An entry's index plus Prefilled is what the
    // identification colour is made from.
    std::vector<TSnapInfo> Quick;
    // Entries the window's table holds before the drawing.
    int Prefilled = 0;
    // The table takes no more entries from this count on.
    int Capacity = 1000000;
    TMapCanvasWindow::Ptr Canvas;

    explicit TWindowFixture(TTarget Target = twPaint, double Scale = 1000)
    {
        Map->SetSnap(Snap);
        Map->SetIdent(std::make_shared<TQuickRangeIdent>());
        // A new QImage has undefined contents, so both have to be filled before a test can tell
        // painted pixels from untouched ones.
        Bmp.fill(Transparent);
        Ident.fill(Transparent);
        // The callback returns the index of the new entry, or -1 when the table is full. With
        // Prefilled at 41 the first object gets index 41. It captures this, so the fixture must
        // stay where it was constructed while the canvas lives.
        Canvas = TMapCanvasWindow::Create({Target, 2}, &Bmp, &Ident, [this](const TSnapInfo& Info) {
            if (Prefilled + int(Quick.size()) >= Capacity)
                return -1;
            Quick.push_back(Info);
            return Prefilled + int(Quick.size()) - 1;
        });
        // Positive, so that thousandths in 32 bits give the same point back.
        Canvas->Projection()->SetProjection(96, TMapCoordF(740000, 1045000), Scale, 0);
    }
    ~TWindowFixture()
    {
        // The canvas ends its painters before the images are read or freed.
        Canvas.reset();
    }
    // Turns a pixel position into map coordinates through the canvas's projection. It needs a
    // living canvas, so a test has to take its positions before it calls Finish.
    TMapCoordF At(double U, double V) const { return Canvas->Projection()->TransformWF2R({float(U), float(V)}); }
    // A square of pixels from (U0, V0) to (U1, V1).
    TDynCoordFArray Square(double U0, double V0, double U1, double V1) const
    {
        return {At(U0, V0), At(U1, V0), At(U1, V1), At(U0, V1), At(U0, V0)};
    }
    void FillSquare(double U0, double V0, double U1, double V1, uint32_t Color = Blue)
    {
        Canvas->Brush()->AssignSolid(Color);
        Canvas->Brush()->SetBgColor(0x00FFFFFF);
        Canvas->FillPolygons(TLines{Square(U0, V0, U1, V1)});
    }
    // Ends the canvas early so that the pictures are complete before they are read. The
    // destructor's second reset then has nothing to do.
    void Finish() { Canvas.reset(); }
    uint32_t Id(int U, int V) const { return Ident.pixel(U, V); }
    uint32_t Shown(int U, int V) const { return Bmp.pixel(U, V); }
};

struct TColourCase
{
    const char* name;
    int prefilled;
    uint32_t colour;
};
void PrintTo(const TColourCase& c, std::ostream* os) { *os << c.name; }

class WindowCanvasColours : public ::testing::TestWithParam<TColourCase>
{
};

TEST_P(WindowCanvasColours, AnObjectIsPaintedInTheColourOfItsEntry)
{
    const TColourCase& c = GetParam();
    TWindowFixture f;
    f.Prefilled = c.prefilled;
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(30, 30));
    f.FillSquare(20, 20, 40, 40);
    f.Canvas->Pen()->SetColor(Red);
    f.Canvas->DrawLine(f.At(60, 10), f.At(60, 90));
    f.Canvas->ObjectEnd();
    // Taken here because At cannot be used once Finish has released the canvas.
    const TMapCoordF origin = f.At(30, 30);
    f.Finish();
    // The fill and the line belong to one object, so they share one identification colour although
    // the visible picture shows them in blue and red.
    EXPECT_EQ(f.Id(30, 30), c.colour);
    EXPECT_EQ(f.Id(60, 50), c.colour);
    EXPECT_EQ(f.Shown(30, 30), Blue);
    EXPECT_EQ(f.Shown(60, 50), Red);
    EXPECT_EQ(f.Id(80, 80), Transparent);
    ASSERT_EQ(f.Quick.size(), 1u);
    EXPECT_EQ(f.Quick[0].TableName, QStringLiteral("ULICE"));
    EXPECT_EQ(f.Quick[0].Idt.Number, 5);
    EXPECT_TRUE(f.Quick[0].Origin == origin);
}

// The colour is the index plus one, with full alpha. Index 0 gives 1, which keeps opaque black
// free for objects without an entry; 41 gives 42, or 0x2A; 65535 gives 65536, which carries into
// the red byte as 0x010000.
INSTANTIATE_TEST_SUITE_P(Cases, WindowCanvasColours,
                         ::testing::Values(TColourCase{"Index0", 0, 0xFF000001}, TColourCase{"Index41", 41, 0xFF00002A},
                                           TColourCase{"Index65535", 65535, 0xFF010000}),
                         [](const auto& Info) { return std::string(Info.param.name); });

struct TEntryCase
{
    const char* name;
    TTarget target;
    TLayerType layer;
    double scale;
    bool entered;
    uint32_t colour;
};
void PrintTo(const TEntryCase& c, std::ostream* os) { *os << c.name; }

class WindowCanvasEntries : public ::testing::TestWithParam<TEntryCase>
{
};

TEST_P(WindowCanvasEntries, TheQuickRangeTheLayerAndTheTargetDecide)
{
    const TEntryCase& c = GetParam();
    TWindowFixture f(c.target, c.scale);
    // Something below, which an object without an entry hides.
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("DNO"), Idt(1), f.At(30, 30));
    f.FillSquare(10, 10, 50, 50);
    f.Canvas->ObjectEnd();
    f.Canvas->ObjectBegin(c.layer, QStringLiteral("PARCELY"), Idt(9), f.At(30, 30));
    f.FillSquare(20, 20, 40, 40);
    f.Canvas->ObjectEnd();
    f.Finish();
    // The object below is on the graphic layer and is entered in all the cases, so the count is 1
    // or 2 depending on the second object.
    ASSERT_EQ(f.Quick.size(), c.entered ? 2u : 1u);
    EXPECT_EQ(f.Id(30, 30), c.colour);
    // This pixel lies in the lower square but outside the upper one, so it must keep the first
    // object's colour whatever happens to the second.
    EXPECT_EQ(f.Id(15, 15), 0xFF000001u);
}

// At 5000 the other layer is outside the range of 0 to 2000. The paint target then makes no entry
// and covers the lower object with black; the preview target enters it all the same; the print
// target makes no entry and leaves the lower object's colour. The graphic layer is entered despite
// the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCanvasEntries,
    ::testing::Values(TEntryCase{"OtherLayerOutsideTheRangeOnPaint", twPaint, ltCad, 5000, false, 0xFF000000},
                      TEntryCase{"OtherLayerOutsideTheRangeOnPreview", twPreview, ltCad, 5000, true, 0xFF000002},
                      TEntryCase{"OtherLayerInsideTheRange", twPaint, ltCad, 1000, true, 0xFF000002},
                      TEntryCase{"GraphicLayerOutsideTheRange", twPaint, ltGrf, 5000, true, 0xFF000002},
                      // Elsewhere an object without an entry leaves the picture as it was.
                      TEntryCase{"OtherLayerOutsideTheRangeOnPrint", twPrint, ltCad, 5000, false, 0xFF000001}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST(WindowCanvas, AFullTableGivesOpaqueBlack)
{
    TWindowFixture f;
    // The callback now refuses the very first entry with -1, and the object has to be painted as
    // one without an entry.
    f.Capacity = 0;
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(30, 30));
    EXPECT_EQ(f.Canvas->InfoColor(), 0xFF000000u);
    f.FillSquare(20, 20, 40, 40);
    f.Finish();
    EXPECT_EQ(f.Id(30, 30), 0xFF000000u);
}

TEST(WindowCanvas, DrawingOutsideAnObjectLeavesTheIdentificationPictureTransparent)
{
    TWindowFixture f;
    f.FillSquare(20, 20, 40, 40);
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(30, 30));
    // Closing the object has to clear its colour as well: the line drawn afterwards must leave no
    // trace, just like the square drawn before the object was opened.
    f.Canvas->ObjectEnd();
    f.Canvas->Pen()->SetColor(Red);
    f.Canvas->DrawLine(f.At(60, 10), f.At(60, 90));
    f.Finish();
    EXPECT_EQ(f.Shown(30, 30), Blue);
    EXPECT_EQ(f.Shown(60, 50), Red);
    EXPECT_EQ(f.Id(30, 30), Transparent);
    EXPECT_EQ(f.Id(60, 50), Transparent);
    EXPECT_TRUE(f.Snap->Outlines.empty());
}

TEST(WindowCanvas, TextIsPaintedWithExactColours)
{
    TWindowFixture f;
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("POPISY"), Idt(3), f.At(10, 40));
    f.Canvas->Font()->Assign(QStringLiteral("Arial"), {24, muPixel}, {}, {jhLeft, jvTop}, 0xFF00FF00);
    f.Canvas->DrawString(f.At(10, 40), 0, 1, 0, QStringLiteral("WWW"));
    f.Canvas->ObjectEnd();
    f.Finish();
    int painted = 0;
    for (int v = 0; v < 100; ++v)
        for (int u = 0; u < 100; ++u) {
            const uint32_t p = f.Id(u, v);
            // Smoothed text would mix its edge pixels into other values, and those would name the
            // wrong table entry. So just two values are allowed here, untouched or exactly the
            // first object's colour.
            ASSERT_TRUE(p == Transparent || p == 0xFF000001) << u << "," << v << " " << std::hex << p;
            painted += p != Transparent;
        }
    // Keeps the loop from passing on a picture where no text was drawn at all.
    EXPECT_GT(painted, 20);
}

TEST(WindowCanvas, ErasingRemovesTheObjectAndPaintsBlack)
{
    TWindowFixture f;
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(30, 30));
    f.FillSquare(20, 20, 40, 40);
    f.Canvas->ObjectEnd();
    // Opens a block as ObjectBegin does and needs its own ObjectEnd. What is drawn inside shows in
    // its own colour but turns opaque black on the identification picture, so the old object can
    // no longer be found there.
    f.Canvas->ObjectErase(ltGrf, QStringLiteral("ULICE"), Idt(5));
    f.FillSquare(20, 20, 40, 40, 0xFFE8E8E8);
    f.Canvas->ObjectEnd();
    f.Finish();
    EXPECT_EQ(f.Id(30, 30), 0xFF000000u);
    EXPECT_EQ(f.Snap->Log, (QStringList{QStringLiteral("add 2 GRF ULICE"), QStringLiteral("delete 2 GRF ULICE 5")}));
}

TEST(WindowCanvas, OutlinesReachTheSnapManagerInThousandths)
{
    TWindowFixture f;
    // The values are negative and the first has more than three decimals, so the expected outlines
    // go through CoordFToI instead of being written out as numbers.
    const TMapCoordF a(-740001.2345, -1045002.5), b(-740003, -1045001), c(-740000, -1045000);
    const TDynCoordIArray ints{TMapCoordI(1234567, 7654321), TMapCoordI(1234000, 7654000)};
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), a);
    f.Canvas->DrawLine(TDynCoordFArray{a, b});
    f.Canvas->DrawLine(ints);
    f.Canvas->DrawPolygon(TDynCoordFArray{a, b, c});
    // Each ring becomes an outline of its own with the closing flag set. The points pass through
    // as given: the first ring keeps its repeated point and the second gets none added.
    f.Canvas->FillPolygons(TLines{{a, b, c, a}, {b, c, a}});
    // A single point makes no outline, so the count stays at two lines, one polygon and two rings,
    // five in all.
    f.Canvas->DrawLine(TDynCoordFArray{a});
    f.Canvas->ObjectEnd();
    ASSERT_EQ(f.Snap->Outlines.size(), 5u);
    const auto& o = f.Snap->Outlines;
    EXPECT_EQ(o[0].Line, (TDynCoordIArray{CoordFToI(a), CoordFToI(b)}));
    EXPECT_FALSE(o[0].Closed);
    EXPECT_EQ(o[0].WinId, 2);
    EXPECT_EQ(o[1].Line, ints);
    EXPECT_FALSE(o[1].Closed);
    EXPECT_EQ(o[2].Line, (TDynCoordIArray{CoordFToI(a), CoordFToI(b), CoordFToI(c)}));
    EXPECT_FALSE(o[2].Closed);
    EXPECT_EQ(o[3].Line, (TDynCoordIArray{CoordFToI(a), CoordFToI(b), CoordFToI(c), CoordFToI(a)}));
    EXPECT_TRUE(o[3].Closed);
    EXPECT_EQ(o[4].Line, (TDynCoordIArray{CoordFToI(b), CoordFToI(c), CoordFToI(a)}));
    EXPECT_TRUE(o[4].Closed);
    EXPECT_EQ(f.Snap->Active.TableName, QStringLiteral("ULICE"));
}

TEST(WindowCanvas, APictureIsAParallelogramInBothPicturesAndTheOutlines)
{
    TWindowFixture f;
    auto picture = TGdiPicture::CreateBitmap(8, 8);
    QImage green(8, 8, QImage::Format_ARGB32);
    green.fill(0xFF00FF00);
    picture->LoadFromImage(green);
    const TMapCoordF p1 = f.At(20, 20), p2 = f.At(60, 20), p3 = f.At(20, 50);
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("FOTO"), Idt(8), p1);
    f.Canvas->DrawImage(picture, p1, p2, p3, 0xFFFFFFFF, 0, 0, 1, 255);
    f.Canvas->ObjectEnd();
    ASSERT_EQ(f.Snap->Outlines.size(), 1u);
    // The picture is given by three corners and the fourth is p2 + p3 - p1, here the point at
    // pixel (60, 50). The order runs round the edge, not in the order of the arguments.
    EXPECT_EQ(f.Snap->Outlines[0].Line,
              (TDynCoordIArray{CoordFToI(p1), CoordFToI(p2), CoordFToI(p2 + p3 - p1), CoordFToI(p3)}));
    EXPECT_TRUE(f.Snap->Outlines[0].Closed);
    f.Finish();
    EXPECT_EQ(f.Shown(40, 35), 0xFF00FF00u);
    EXPECT_EQ(f.Id(40, 35), 0xFF000001u);
    // Lies to the right of the picture, whose edge is at 60, so the identification picture must
    // not be touched there.
    EXPECT_EQ(f.Id(70, 35), Transparent);
}

TEST(WindowCanvas, OnlyTheMapWindowRegistersOutlinesAndObjects)
{
    TWindowFixture f(twPreview);
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(30, 30));
    f.FillSquare(20, 20, 40, 40);
    // A snap point is tried as well as an area and an erased object, since all three could reach
    // the snap manager; on the preview target none may.
    f.Canvas->SnapPoint(TMapCoordI(1, 2));
    f.Canvas->ObjectEnd();
    f.Canvas->ObjectErase(ltGrf, QStringLiteral("ULICE"), Idt(5));
    EXPECT_TRUE(f.Snap->Outlines.empty());
    EXPECT_TRUE(f.Snap->Log.isEmpty());
}

TEST(WindowCanvas, ARefusedDefinitionKeepsItsBlockOutOfTheOutlines)
{
    TWindowFixture f;
    // Set before the blocks are opened. Block 3 is allowed and block 4, nested inside it, is not.
    f.Snap->Refused = {4};
    const TDynCoordFArray line{f.At(10, 10), f.At(20, 20)};
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(10, 10));
    f.Canvas->CustomBegin(3);
    f.Canvas->DrawLine(line); // kept: 3 is allowed
    f.Canvas->CustomBegin(4);
    f.Canvas->DrawLine(line); // refused: 4 is open
    f.Canvas->SnapPoint(TMapCoordI(1, 2));
    f.Canvas->CustomEnd();
    f.Canvas->DrawLine(line); // kept again
    // Ends block 3. The CustomEnd before the last line closed block 4 alone, which is why that
    // line counts again and the total is two.
    f.Canvas->CustomEnd();
    f.Canvas->ObjectEnd();
    EXPECT_EQ(f.Snap->Outlines.size(), 2u);
    f.Finish();
    // The refused block is still painted in the identification picture.
    EXPECT_EQ(f.Id(15, 15), 0xFF000001u);
}

TEST(WindowCanvas, CustomBlocksNestSixDeepAndTheSeventhIsRefused)
{
    TWindowFixture f;
    LogCapture log;
    // An end without a begin must leave the depth at zero; if it went negative, the blocks opened
    // next would be counted wrongly.
    f.Canvas->CustomEnd();
    EXPECT_EQ(f.Canvas->OpenCustomBlocks(), 0);
    for (int i = 1; i <= 6; ++i)
        f.Canvas->CustomBegin(uint8_t(i));
    EXPECT_EQ(f.Canvas->OpenCustomBlocks(), 6);
    EXPECT_TRUE(log.Lines().isEmpty());
    // The seventh block is not counted but is logged, and its end still has to be paired with it.
    // Otherwise that end would close the sixth block while the caller is still inside it.
    f.Canvas->CustomBegin(7);
    EXPECT_EQ(f.Canvas->OpenCustomBlocks(), 6);
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].startsWith(QStringLiteral("TMapCanvasWindow.CustomBegin"))) << log.Lines()[0].toStdString();
    // The refused block's end closes nothing; the next closes the sixth.
    f.Canvas->CustomEnd();
    EXPECT_EQ(f.Canvas->OpenCustomBlocks(), 6);
    f.Canvas->CustomEnd();
    EXPECT_EQ(f.Canvas->OpenCustomBlocks(), 5);
}

TEST(WindowCanvas, VerticesAreMarkedOnEveryRingAndNotForAOnePointLine)
{
    TWindowFixture f;
    // An outer ring from 20 to 80 with a hole from 40 to 60. Pixel (30, 30) is therefore filled
    // and (50, 50) stays empty, while the corners of both rings get a mark.
    const TLines rings{{f.At(20, 20), f.At(80, 20), f.At(80, 80), f.At(20, 80), f.At(20, 20)},
                       {f.At(40, 40), f.At(60, 40), f.At(60, 60), f.At(40, 60), f.At(40, 40)}};
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("BUDOVY"), Idt(5), f.At(50, 50));
    f.Canvas->VerticesBegin(ptFullRect, ps3, Red);
    f.Canvas->Brush()->AssignSolid(Blue);
    f.Canvas->FillPolygons(rings);
    f.Canvas->Pen()->SetColor(Blue);
    // One point is no line, so no mark may appear at (10, 90). The snap point that follows is also
    // a single point, yet it does get its mark at (90, 10).
    f.Canvas->DrawLine(TDynCoordFArray{f.At(10, 90)});
    f.Canvas->SnapPoint(CoordFToI(f.At(90, 10)));
    f.Canvas->VerticesEnd();
    f.Canvas->DrawLine(TDynCoordFArray{f.At(5, 5), f.At(5, 95)});
    f.Canvas->ObjectEnd();
    f.Finish();
    for (const auto& [u, v] : std::vector<std::pair<int, int>>{{20, 20}, {80, 20}, {80, 80}, {40, 40}, {60, 60}})
        EXPECT_EQ(f.Shown(u, v), Red) << u << "," << v;
    EXPECT_EQ(f.Shown(30, 30), Blue);
    EXPECT_EQ(f.Shown(50, 50), Transparent);
    EXPECT_EQ(f.Shown(10, 90), Transparent);
    EXPECT_EQ(f.Shown(90, 10), Red);
    // After VerticesEnd nothing is marked.
    EXPECT_EQ(f.Shown(5, 50), Blue);
    EXPECT_EQ(f.Shown(6, 52), Transparent);
    EXPECT_EQ(f.Shown(4, 52), Transparent);
}

} // namespace

namespace {

TEST(WindowCanvas, LineCapsAreIdentifiedLikeTheLine)
{
    TWindowFixture f;
    // The start has no cap and the end has a bar. The line stops at 60, so red pixels from column
    // 62 on can come from the bar alone.
    f.Canvas->Pen()->Assign(dsSolid, {3, muPixel}, Red, lcNone, lcwStandard, lchStandard, lcsCenter, lcBar,
                            lcwStandard, lchStandard, lcsCenter, dcFlat);
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(40, 50));
    f.Canvas->DrawLine(f.At(20, 50), f.At(60, 50));
    f.Canvas->ObjectEnd();
    f.Finish();
    // Beyond the line's end only the cap is drawn.
    int cap = 0;
    for (int v = 0; v < 100; ++v)
        for (int u = 62; u < 100; ++u)
            if (f.Shown(u, v) == Red) {
                ++cap;
                EXPECT_EQ(f.Id(u, v), 0xFF000001u) << u << "," << v;
            }
    // Without this the loop would pass if no cap had been drawn.
    EXPECT_GT(cap, 0);
}

TEST(WindowCanvas, WithoutASnapManagerObjectsAreStillIdentified)
{
    TWindowFixture f;
    // Removed after the canvas was created, so the calls below have to cope with a manager that
    // has gone.
    Map->SetSnap(nullptr);
    f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(5), f.At(30, 30));
    f.FillSquare(20, 20, 40, 40);
    f.Canvas->SnapPoint(TMapCoordI(1, 2));
    f.Canvas->ObjectEnd();
    f.Canvas->ObjectErase(ltGrf, QStringLiteral("ULICE"), Idt(5));
    f.Canvas->ObjectEnd();
    f.Finish();
    // The erase block contains no drawing, so the object's colour is still in the picture.
    EXPECT_EQ(f.Id(30, 30), 0xFF000001u);
    EXPECT_TRUE(f.Snap->Outlines.empty());
}


struct THairlineCase
{
    const char* name;
    double width;
    TRenderQuality quality;
};
void PrintTo(const THairlineCase& c, std::ostream* os) { *os << c.name; }

class WindowCanvasHairlines : public ::testing::TestWithParam<THairlineCase>
{
};

// Crossing lines of three objects: every object's pixels on the
// identification picture are those of a one-pixel stroke of the painter, in
// the object's exact colour, the later object over the earlier, whatever
// the width of a pen of at most a pixel and the quality of the picture.
TEST_P(WindowCanvasHairlines, EachObjectSetsThePaintersPixelsInItsColour)
{
    const THairlineCase& c = GetParam();
    TWindowFixture f;
    f.Canvas->SetQuality(c.quality);
    // Whole pixel positions, so the same points can go to the canvas through At and straight to
    // the painter that makes the expected picture.
    const QList<QList<QPoint>> lines = {{{5, 5}, {90, 40}, {30, 95}},
                                        {{50, 2}, {52, 97}},
                                        {{2, 60}, {40, 58}, {41, 57}, {97, 70}}};
    for (int i = 0; i < int(lines.size()); ++i) {
        f.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(i + 1), f.At(50, 50));
        f.Canvas->Pen()->SetColor(Red);
        f.Canvas->Pen()->SetWidth(TMapSize{c.width, muPixel});
        TDynCoordFArray line;
        for (const QPoint& p : lines[i])
            line.append(f.At(p.x(), p.y()));
        f.Canvas->DrawLine(line);
        f.Canvas->ObjectEnd();
    }
    f.Finish();
    QImage expected(f.Ident.size(), f.Ident.format());
    expected.fill(Transparent);
    {
        // The inner block ends the painter before the expected image is read.
        QPainter p(&expected);
        for (int i = 0; i < int(lines.size()); ++i) {
            // The fixture's table starts empty, so object i gets index i and IdentColor(i) is its
            // colour. The pen stays at one pixel without smoothing, whatever width and quality the
            // case sets on the canvas.
            p.setPen(QPen(QColor::fromRgba(TMapCanvasWindow::IdentColor(i)), 1, Qt::SolidLine, Qt::FlatCap));
            p.drawPolyline(lines[i].constData(), int(lines[i].size()));
        }
    }
    int differing = 0;
    std::vector<int> named(lines.size());
    for (int v = 0; v < 100; ++v)
        for (int u = 0; u < 100; ++u) {
            differing += f.Id(u, v) != expected.pixel(u, v);
            for (int i = 0; i < int(lines.size()); ++i)
                named[size_t(i)] += f.Id(u, v) == TMapCanvasWindow::IdentColor(i);
        }
    EXPECT_EQ(differing, 0);
    // Two empty pictures would also agree, so each line has to show more than 50 pixels in its own
    // colour after the later ones have crossed it.
    for (int i = 0; i < int(lines.size()); ++i)
        EXPECT_GT(named[size_t(i)], 50) << "object " << i;
}

// No width is above one pixel, and both qualities occur: neither a thinner pen nor smoothing may
// change the identification picture.
INSTANTIATE_TEST_SUITE_P(Cases, WindowCanvasHairlines,
                         ::testing::Values(THairlineCase{"OnePixel", 1, rqStandard},
                                           THairlineCase{"OnePixelSmoothed", 1, rqBest},
                                           THairlineCase{"HalfAPixel", 0.5, rqStandard},
                                           THairlineCase{"TenthOfAPixelSmoothed", 0.1, rqBest}),
                         [](const auto& Info) { return std::string(Info.param.name); });

// A map window's many small lines, with filled areas and texts between
// them: drawn with the strokes on the drawing thread in short runs, both
// pictures come out as drawn at once, the identification picture exactly.
TEST(WindowCanvas, TheDrawingThreadGivesBothPicturesAsDrawnAtOnce)
{
    // Draws the same scene on either fixture. Nothing but the batching differs, so a differing
    // pixel can only come from the strokes being held and handed to the thread.
    const auto draw = [](TWindowFixture& F, bool Thread) {
        F.Canvas->SetQuality(rqBest);
        if (Thread) {
            F.Canvas->SetBatchStrokes(true);
            F.Canvas->SetStrokeRunSize(3);
        }
        // The seed starts again at 7 in each call, which gives both canvases the same numbers. The
        // generator wraps in unsigned arithmetic, and next(100) gives values from 0 to 99.9 in
        // steps of a tenth.
        uint32_t seed = 7;
        const auto next = [&seed](int Limit) {
            seed = seed * 1103515245u + 12345u;
            return double((seed >> 8) % uint32_t(Limit * 10)) / 10;
        };
        for (int i = 0; i < 300; ++i) {
            F.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(i + 1), F.At(50, 50));
            // Fills come at 36, 73, 110 and so on and texts at 52, 105 and so on, which puts them
            // between held strokes. Those strokes have to be in the picture first, or the stacking
            // order would change.
            if (i % 37 == 36) {
                F.FillSquare(next(80), next(80), 20 + next(80), 20 + next(80), 0x80208040);
            } else if (i % 53 == 52) {
                F.Canvas->Font()->SetFillingColor(Red);
                F.Canvas->DrawStringLine(F.At(next(60), next(90)), QStringLiteral("Ulice"), 0, 1, 0);
            } else {
                // Both colours are translucent, so a stroke drawn twice or out of order changes
                // the blended result and shows up in the comparison.
                F.Canvas->Pen()->SetColor(i % 2 ? 0xC0203080 : 0x80802010);
                F.Canvas->Pen()->SetWidth(TMapSize{i % 11 == 10 ? 3.0 : 1.0, muPixel});
                const double u = next(100), v = next(100);
                TDynCoordFArray line{F.At(u, v)};
                if (i % 13 == 12) {
                    // Shorter than a pixel.
                    line.append(F.At(u + 0.2, v + 0.1));
                } else {
                    for (int k = 0; k < 1 + i % 4; ++k)
                        line.append(F.At(next(100), next(100)));
                    // Back to where it started.
                    if (i % 7 == 6)
                        line.append(line.first());
                }
                F.Canvas->DrawLine(line);
            }
            F.Canvas->ObjectEnd();
        }
        if (Thread) {
            // Proves that runs really went to the thread; otherwise the test would compare two
            // pictures drawn in the same way.
            EXPECT_GT(F.Canvas->StrokeRunsHanded(), 20);
        }
        F.Finish();
    };
    TWindowFixture at, threaded;
    draw(at, false);
    draw(threaded, true);
    int shown = 0, named = 0, painted = 0, objects = 0;
    // Indexed by the identification colour without its alpha, which runs from 1 to 300; place 0 is
    // not used.
    std::vector<bool> seen(301, false);
    for (int v = 0; v < 100; ++v)
        for (int u = 0; u < 100; ++u) {
            shown += at.Shown(u, v) != threaded.Shown(u, v);
            named += at.Id(u, v) != threaded.Id(u, v);
            painted += at.Shown(u, v) != Transparent;
            const uint32_t id = at.Id(u, v) & 0xFFFFFF;
            if (id >= 1 && id <= 300 && !seen[id]) {
                seen[id] = true;
                ++objects;
            }
        }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(named, 0);
    EXPECT_GT(painted, 2000);
    // Later objects cover earlier ones, so not all 300 can be expected, but enough must remain for
    // the comparison to mean something.
    EXPECT_GT(objects, 100);
}

// Lines that come back to their first pixel (and some shorter than a
// pixel) go onto the identification picture through its painter, on the
// drawing thread with the pen of the stroke in the object's colour: the
// pictures are those drawn at once, however the objects' pens follow each
// other.
struct TPixelStrokeCase
{
    const char* name;
    // The pen of object I: its colour and width in pixels.
    uint32_t (*colour)(int I);
    // A plain function pointer, so the lambdas in the table of cases must not capture anything.
    double (*width)(int I);
    // Every how many objects a line is open (0: none is).
    int open;
};
void PrintTo(const TPixelStrokeCase& c, std::ostream* os) { *os << c.name; }

class WindowCanvasPixelStrokes : public ::testing::TestWithParam<TPixelStrokeCase>
{
};

TEST_P(WindowCanvasPixelStrokes, TheDrawingThreadGivesThePicturesAsDrawnAtOnce)
{
    const TPixelStrokeCase& c = GetParam();
    const auto draw = [&c](TWindowFixture& F, bool Thread) {
        F.Canvas->SetQuality(rqBest);
        if (Thread) {
            F.Canvas->SetBatchStrokes(true);
            // Short runs make the change of pen fall both inside a run and between two runs.
            F.Canvas->SetStrokeRunSize(5);
        }
        for (int i = 0; i < 400; ++i) {
            F.Canvas->ObjectBegin(ltGrf, QStringLiteral("ULICE"), Idt(i + 1), F.At(50, 50));
            F.Canvas->Pen()->SetColor(c.colour(i));
            F.Canvas->Pen()->SetWidth(TMapSize{c.width(i), muPixel});
            // Both positions repeat after 93 objects: object 1 and object 94 both start at (39,
            // 55). They run from 2 to 94, so even the longest step of 4 stays inside the 100
            // pixels.
            const double u = 2 + (i * 37) % 93, v = 2 + (i * 53) % 93;
            TDynCoordFArray line{F.At(u, v)};
            if (c.open > 0 && i % c.open == 0) {
                line.append(F.At(u + 4, v + 2));
            } else if (i % 9 == 8) {
                // Shorter than a pixel.
                line.append(F.At(u + 0.3, v + 0.2));
            } else {
                line.append(F.At(u + 3, v + 1));
                line.append(F.At(u + 1, v + 3));
                // Closes a small triangle, the kind of line that returns to its first pixel; the
                // case with open lines mixes the other kind in between.
                line.append(line.first());
            }
            F.Canvas->DrawLine(line);
            F.Canvas->ObjectEnd();
        }
        if (Thread) {
            // One line per object makes 400 lines, which is 80 runs of five, so more than 40 shows
            // that most of the drawing took this way.
            EXPECT_GT(F.Canvas->StrokeRunsHanded(), 40);
        }
        F.Finish();
    };
    TWindowFixture at, threaded;
    draw(at, false);
    draw(threaded, true);
    int shown = 0, named = 0, objects = 0;
    std::vector<bool> seen(401, false);
    for (int v = 0; v < 100; ++v)
        for (int u = 0; u < 100; ++u) {
            shown += at.Shown(u, v) != threaded.Shown(u, v);
            named += at.Id(u, v) != threaded.Id(u, v);
            const uint32_t id = at.Id(u, v) & 0xFFFFFF;
            if (id >= 1 && id <= 400 && !seen[id]) {
                seen[id] = true;
                ++objects;
            }
        }
    EXPECT_EQ(shown, 0);
    // Checked apart from the visible picture, because a stroke could look right and still carry
    // the colour of a neighbouring object from the same run.
    EXPECT_EQ(named, 0);
    // The objects stand at 93 places, a later one over an earlier one.
    EXPECT_GT(objects, 60);
}

// The cases differ in how often the pen changes: never, at every object, or in stretches. In
// RunsOfPens the colour changes every 7 objects and the width every 11, so the changes drift
// against the runs of five. The last case leaves every fourth line open and changes colour every 3
// objects.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCanvasPixelStrokes,
    ::testing::Values(
        TPixelStrokeCase{"OnePen", [](int) { return 0xFF203080u; }, [](int) { return 1.0; }, 0},
        TPixelStrokeCase{"AlternatingColours", [](int I) { return I % 2 ? 0xFF203080u : 0xC0802010u; },
                         [](int) { return 1.0; }, 0},
        TPixelStrokeCase{"RunsOfPens", [](int I) { return (I / 7) % 2 ? 0xFF203080u : 0xFF108020u; },
                         [](int I) { return (I / 11) % 2 ? 0.5 : 1.0; }, 0},
        TPixelStrokeCase{"WithOpenLines", [](int I) { return (I / 3) % 2 ? 0xFF203080u : 0xFF108020u; },
                         [](int) { return 1.0; }, 4}),
    [](const auto& Info) { return std::string(Info.param.name); });

} // namespace

} // namespace mapcanvaswindowtest
