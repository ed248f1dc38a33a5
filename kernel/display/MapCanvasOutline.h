#pragma once
// TMapCanvasOutline: a canvas that paints nothing. Every drawing call becomes
// geometry in map coordinates: the polylines and rings of what would be
// drawn are collected and the area of what would be filled is summed. Map
// objects draw themselves on it to learn their outline and filled area;
// texts become the rectangle they cover, measured with a small painting
// canvas. A centred picture (DrawImage at a point) adds nothing: it has no
// size in map units.
//
// The collected arrays share their data with the arrays the caller drew
// (Qt's implicitly shared lists), so collecting copies nothing and a caller
// that changes its array afterwards changes only its own copy.
#include "kernel/display/MapCanvas.h"

class TMapCanvasOutline : public TMapCanvas, public IMapCanvasOutline
{
public:
    // Given its projection by the caller afterwards, usually the projection
    // of the view in which the object is drawn.
    TMapCanvasOutline(int ClientWidth, int ClientHeight) : TMapCanvas(ClientWidth, ClientHeight) {}

    using TMapCanvas::Clear;
    using TMapCanvas::DrawImage;
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygons;

    bool IgnoreStrings() const override { return FIgnoreStrings; }
    void SetIgnoreStrings(bool Value) override { FIgnoreStrings = Value; }
    TLines Lines() const override { return FLines.mid(0, FCount); }
    double Area() const override { return FArea; }
    // The length of the collection, of which Lines are the first in use.
    qsizetype Capacity() const { return FLines.size(); }

    void Clear(uint32_t Color) override;
    void DrawLine(const TDynCoordFArray& Line) override;
    void DrawPolygon(const TDynCoordFArray& Line) override;
    void FillPolygons(const TLines& Lines) override;
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t MonoColor, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& S) override;

private:
    void AddLine(const TDynCoordFArray& Line);
    // Adds the ring closed and its area.
    void AddArea(const TDynCoordFArray& Ring);

    TLines FLines;
    qsizetype FCount = 0;
    double FArea = 0;
    bool FIgnoreStrings = false;
};
