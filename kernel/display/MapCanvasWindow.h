#pragma once
// TMapCanvasWindow: the canvas with which a map window (and the preview)
// draws its map. Besides the picture it builds in the same pass what the
// window needs afterwards: an identification picture of the same size in
// which every object is painted in a colour that names its entry in the
// window's quick table (so that one pixel names the object under the
// pointer), the quick table itself through the window's callback, the snap
// outlines of the window in the snap manager, and vertex marks over edited
// objects. Objects mark their start and end through IMapCanvasWindow.
//
// The identification picture is painted without smoothing, text included,
// so that every pixel keeps its exact colour: opaque i + 1 for quick-table
// entry i, opaque black for an object without an entry (it hides what lies
// below), transparent where nothing was drawn. Main thread only; lives for
// one drawing pass, and both pictures must outlive it.
#include "kernel/base/SmallRecords.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/base/services/SnapMgr.h"
#include "kernel/display/MapCanvasGdi.h"

#include <QPainter>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// Appends a copy of Info to the window's quick table; the entry's index, or
// a negative number when it adds none.
using TAddQuickProc = std::function<int(const TSnapInfo& Info)>;

// The vertex marks in force.
struct TVertices
{
    bool Draw = false;
    TPointType Symbol = ptRect;
    TPointSize Size = ps1;
    uint32_t Color = 0;
};

class TMapCanvasWindow : public TMapCanvasGdi, public IMapCanvasWindow
{
public:
    using Ptr = std::shared_ptr<TMapCanvasWindow>;

    // How many custom blocks may be open at once.
    static constexpr int MaxCustomBlocks = 6;

    // Bmp receives the picture, Ident the identification picture (both
    // 32-bit ARGB of the same size, kept by the caller).
    static Ptr Create(const TTargetID& TargetId, QImage* Bmp, QImage* Ident, const TAddQuickProc& AddQuick);
    ~TMapCanvasWindow() override;

    // The identification colour of quick-table entry Index.
    static uint32_t IdentColor(int Index) { return ((uint32_t(Index) + 1) & 0xFFFFFF) + 0xFF000000; }

    using TMapCanvasGdi::DrawImage;
    using TMapCanvasGdi::DrawLine;
    using TMapCanvasGdi::FillPolygons;

    void DrawLine(const TDynCoordFArray& Line) override;
    // Its outline reaches the snap manager unchanged.
    void DrawLine(const TDynCoordIArray& Line) override;
    void DrawPolygon(const TDynCoordFArray& Line) override;
    void FillPolygons(const TLines& Lines) override;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t MonoColor, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override;
    void DrawStringLine(const TMapCoordF& P, const QString& Text, float Rotation, float Proportion,
                        float Skew) override;
    void DrawImagePoints(const QImage& Image, const QPointF& P1, const QPointF& P2, const QPointF& P3) override;

    // ---- IMapCanvasWindow ----------------------------------------------------------
    // The object is entered in the quick table when the view's scale lies
    // in the identification manager's quick-information range, when it is
    // of the graphic-file layer, or on the preview.
    void ObjectBegin(TLayerType Layer, const QString& TableName, const TGrfIdt& Idt,
                     const TMapCoordF& Origin) override;
    void ObjectEnd() override { FBegin = false; }
    void ObjectErase(TLayerType Layer, const QString& TableName, const TGrfIdt& Idt) override;
    // Outlines are kept only while the snap manager keeps those of every
    // open definition. A block beyond the sixth is refused with a log line,
    // and its CustomEnd closes nothing.
    void CustomBegin(uint8_t Def) override;
    void CustomEnd() override;
    void SnapPoint(const TMapCoordI& Point) override;
    void Flush() override { FlushStrokes(); }
    void VerticesBegin(TPointType Symbol, TPointSize Size, uint32_t Color) override;
    void VerticesEnd() override { FVertices.Draw = false; }

    uint32_t InfoColor() const { return FInfoColor; }
    int OpenCustomBlocks() const { return FDefCount; }

private:
    TMapCanvasWindow(const TTargetID& TargetId, QImage* Bmp, QImage* Ident, const TAddQuickProc& AddQuick);

    bool Identifies() const { return FBegin && FInfoColor != clNoColor; }
    // Repeats the last stroke on the identification picture.
    void StrokeIdent(bool Closed);
    // The painter of the identification picture, once the hairlines held
    // for the drawing thread are in it.
    QPainter& IdentPainter()
    {
        FlushStrokes();
        FHairlinePen.reset();
        return FIdentGraphics;
    }
    // Whether the identification picture takes the last stroke as a
    // hairline (HairlineServes), asked again only when the pen changed or
    // the painter was used: a map of thin lines would ask the painter its
    // whole state for every line.
    bool HairlineTakesPen();
    // The registry's snap manager, asked for once: a canvas lasts one
    // drawing, and every object drawn wants it twice.
    const ISnapMgrPtr& Snap() const;
    // Outlines and vertex marks of the current object are kept.
    bool Snaps() const;
    void AddOutline(const TDynCoordIArray& Line, bool Closed);
    void AddOutline(const TDynCoordFArray& Line, bool Closed);
    void MarkVertices(const TDynCoordFArray& Points);

    bool FBegin = false;
    std::array<uint8_t, MaxCustomBlocks + 1> FDef{}; // entries 1..6
    int FDefCount = 0;
    // Blocks opened beyond the sixth, which their CustomEnd only counts off.
    int FRefusedBlocks = 0;
    TTargetID FTargetId;
    uint32_t FInfoColor = clNoColor;
    QImage* FIdent;
    QPainter FIdentGraphics;
    // The pen (PenVersion) HairlineTakesPen answered for, and its answer.
    std::optional<quint64> FHairlinePen;
    bool FHairlineTakes = false;
    TAddQuickProc FAddQuick;
    mutable ISnapMgrPtr FSnap;
    mutable bool FSnapAsked = false;
    TVertices FVertices;
    // The integer polyline being drawn, handed to the snap manager as it came.
    const TDynCoordIArray* FIntLine = nullptr;
    // The map corners of the picture being drawn.
    const std::array<TMapCoordF, 3>* FImageCorners = nullptr;
};
