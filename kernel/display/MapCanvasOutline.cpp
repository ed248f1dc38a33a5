/*
 * Collects the outlines of what is drawn as polylines instead of painting them, and sums the area
 * of filled rings, text boxes and placed pictures in FArea. Every outline passes through AddLine,
 * while AddArea also closes a ring and adds its size. Both results build up until Clear.
 */
#include "kernel/display/MapCanvasOutline.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Polyline.h"
#include "kernel/display/MapCanvasGdi.h"

namespace {

// The smallest capacity the collection grows to.
constexpr qsizetype MinCapacity = 16;

} // namespace

void TMapCanvasOutline::AddLine(const TDynCoordFArray& Line)
{
    // FLines.size() is the room and FCount the used part: 0 grows to 16, then 32, 64. Entries from
    // FCount on are empty, so readers must stop at FCount.
    if (FCount >= FLines.size()) {
        const qsizetype twice = 2 * FLines.size();
        FLines.resize(twice <= MinCapacity - 2 ? MinCapacity : twice);
    }
    FLines[FCount++] = Line;
}

void TMapCanvasOutline::AddArea(const TDynCoordFArray& Ring)
{
    const TDynCoordFArray closed = CloseCoords(Ring);
    AddLine(closed);
    FArea += GetAreaSize(closed);
}

void TMapCanvasOutline::Clear(uint32_t)
{
    FLines.clear();
    FCount = 0;
    FArea = 0;
}

void TMapCanvasOutline::DrawLine(const TDynCoordFArray& Line)
{
    AddLine(Line);
}

void TMapCanvasOutline::DrawPolygon(const TDynCoordFArray& Line)
{
    AddLine(CloseCoords(Line));
}

void TMapCanvasOutline::FillPolygons(const TLines& Lines)
{
    TLines rings;
    rings.reserve(Lines.size());
    for (const TDynCoordFArray& ring : Lines) {
        rings.append(CloseCoords(ring));
        AddLine(rings.last());
    }
    // Without a brush colour the rings are still recorded but add no area.
    if (Brush()->FgColor() != clNoColor)
        FArea += GetAreasSize(rings);
}

void TMapCanvasOutline::DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                                   const QString& Text)
{
    if (FIgnoreStrings)
        return;
    // Declared outside the block because the measuring canvas keeps a pointer to it and must go
    // first.
    QImage bitmap(10, 10, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    TDynCoordFArray box;
    {
        const TMapCanvasGdi::Ptr measure = TMapCanvasGdi::CreateFromImage(&bitmap);
        const IMapProjectionPtr own = Projection();
        measure->Projection()->SetProjection(own->ClientDpi(), own->Center(), own->Scale(), 0);
        const TMCFontData f = Font()->Data();
        measure->Font()->Assign(f.Name, f.Height, f.FontStyles, f.Justify, f.OutlineWidth, 0xFF000000, 0xFF000000);
        box = measure->StringBoundPolygon(Pos, Rotation, Proportion, Skew, Text);
    }
    AddArea(box);
}

void TMapCanvasOutline::DrawImage(const IPicturePtr&, const TMapCoordF& P1, const TMapCoordF& P2,
                                  const TMapCoordF& P3, uint32_t, float, float, float, uint8_t)
{
    // The fourth corner completes the parallelogram: (0,0), (10,0), (0,5) give (10,5).
    const TMapCoordF p4 = P2 + (P3 - P1);
    AddArea({P2, P1, P3, p4, P2});
}

// A picture given by a single point leaves no outline or area.
void TMapCanvasOutline::DrawImage(const IPicturePtr&, const TMapCoordF&) {}
