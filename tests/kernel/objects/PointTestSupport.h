#pragma once
// Helpers of the point and group tests: a canvas over an image that records
// what is drawn (and answers as a map window), a point definition of lines
// and areas around the definition centre, and a graphic-file cache that
// hands out definitions and palettes by table and number.
#include "support/ImageWindowCanvas.h"
#include "DrawFakes.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QImage>
#include <QPainter>

namespace objtest {

inline QString ColorHex(uint32_t c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')); }

// Records the outermost drawing calls with the pen or brush colour in force,
// the lines and rings drawn, and the calls a map window receives.
class TRecordingCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TRecordingCanvas(QImage* Image, const TMapCoordF& Centre = TMapCoordF(1000, 1000), double Scale = 1000)
        : TImageWindowCanvas(Image)
    {
        SetErrorColor(0xFFEE0011u);
        SetBkColor(0xFFFFFFF0u);
        Projection()->SetProjection(25.4, Centre, Scale, 0);
    }
    void DrawLine(const TDynCoordFArray& Line) override
    {
        if (Outer())
            Calls << QStringLiteral("line ") + ColorHex(Pen()->Color());
        if (Outer())
            Lines << Line;
        TInCall In(FDepth);
        TMapCanvasGdi::DrawLine(Line);
    }
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override
    {
        if (Outer())
            Calls << QStringLiteral("segment ") + ColorHex(Pen()->Color());
        if (Outer())
            Lines << TDynCoordFArray{P1, P2};
        TInCall In(FDepth);
        TMapCanvasGdi::DrawLine(P1, P2);
    }
    void DrawLines(const TLines& L) override
    {
        if (Outer())
            Calls << QStringLiteral("lines ") + ColorHex(Pen()->Color());
        if (Outer())
            Lines << L;
        TInCall In(FDepth);
        TMapCanvasGdi::DrawLines(L);
    }
    void DrawPolygon(const TDynCoordFArray& Ring) override
    {
        if (Outer())
            Calls << QStringLiteral("polygon ") + ColorHex(Pen()->Color());
        if (Outer())
            Lines << Ring;
        TInCall In(FDepth);
        TMapCanvasGdi::DrawPolygon(Ring);
    }
    void DrawPolygons(const TLines& L) override
    {
        if (Outer())
            Calls << QStringLiteral("polygons ") + ColorHex(Pen()->Color());
        if (Outer())
            Lines << L;
        TInCall In(FDepth);
        TMapCanvasGdi::DrawPolygons(L);
    }
    void FillPolygon(const TDynCoordFArray& Ring) override
    {
        if (Outer())
            Calls << QStringLiteral("fill ") + ColorHex(Brush()->FgColor());
        if (Outer())
            Lines << Ring;
        TInCall In(FDepth);
        TMapCanvasGdi::FillPolygon(Ring);
    }
    void FillPolygons(const TLines& L) override
    {
        if (Outer())
            Calls << QStringLiteral("fills ") + ColorHex(Brush()->FgColor());
        TInCall In(FDepth);
        TMapCanvasGdi::FillPolygons(L);
    }
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt&, const TMapCoordF&) override
    {
        Calls << QStringLiteral("object-begin");
    }
    void ObjectEnd() override { Calls << QStringLiteral("object-end"); }
    void CustomBegin(uint8_t Def) override { Calls << QStringLiteral("custom-begin %1").arg(Def); }
    void CustomEnd() override { Calls << QStringLiteral("custom-end"); }
    void SnapPoint(const TMapCoordI& P) override { Calls << QStringLiteral("snap %1 %2").arg(P.Y).arg(P.X); }

    QStringList Calls;
    TLines Lines;

private:
    // The canvas draws some calls through others: only the outermost is
    // recorded.
    int FDepth = 0;
    bool Outer() { return FDepth == 0; }
    struct TInCall
    {
        int& Depth;
        explicit TInCall(int& D) : Depth(D) { ++Depth; }
        ~TInCall() { --Depth; }
    };
};

// What a canvas was asked to write, with its font as it stood.
struct TStringCall
{
    TMapCoordF Pos;
    float Rotation, Proportion, Skew;
    QString Text;
    QString FontName;
    TMapSize Height;
    TJustification Justify;
    TMapSize OutlineWidth;
    uint32_t OutlineColor, FillingColor;
};

// The recording canvas that also records the strings written; with Fail
// set, writing a string raises the error class.
class TTextCanvas : public TRecordingCanvas
{
public:
    using TRecordingCanvas::TRecordingCanvas;
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        if (Fail)
            throw Exception(QStringLiteral("písmo chybí"));
        const IMCFont& F = *Font();
        Strings.append(TStringCall{Pos, Rotation, Proportion, Skew, Text, F.Name(), F.Height(), F.Justify(),
                                   F.OutlineWidth(), F.OutlineColor(), F.FillingColor()});
        TRecordingCanvas::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QList<TStringCall> Strings;
    bool Fail = false;
};

// A canvas that is no map window and records the polylines drawn.
class TPlainRecordingCanvas : public TMapCanvasGdi
{
public:
    explicit TPlainRecordingCanvas(QImage* Image, const TMapCoordF& Centre = TMapCoordF(1000, 1000))
        : TMapCanvasGdi(Image->width(), Image->height())
    {
        Attach(new QPainter(Image), true);
        SetErrorColor(0xFFEE0011u);
        Projection()->SetProjection(25.4, Centre, 1000, 0);
    }
    void DrawLines(const TLines& L) override
    {
        Lines << L;
        TMapCanvasGdi::DrawLines(L);
    }
    TLines Lines;
};

// A point definition: parts in the definition frame, its extent and the
// parameters applied to it (kept by every copy in one shared list).
class TFakePointDef : public TFakeNVBase, public IObjPointDef
{
public:
    QString ClassName() const override { return QStringLiteral("TFakePointDef"); }
    int GetObjectCount() const override { return int(Parts.size()); }
    IGrfObjectPtr GetObjects(int Ind) const override { return Parts.value(Ind); }
    // "colour" recolours the line parts, as a parameter may change parts.
    void ParameterApply(const QString& Name, const QString& InstValue) override
    {
        *Applied << Name + QLatin1Char('=') + InstValue;
        if (Name == QLatin1String("colour"))
            for (const IGrfObjectPtr& P : Parts)
                if (auto* Line = dynamic_cast<IObjLine*>(P.get()))
                    Line->SetLineColor(TPaletteColor(InstValue.toInt()));
    }
    float GetLeft() const override { return Left; }
    float GetRight() const override { return Right; }
    float GetTop() const override { return Top; }
    float GetBottom() const override { return Bottom; }
    IMapObjectPtr Duplicate() const override
    {
        ++*Copies;
        auto Copy = std::make_shared<TFakePointDef>();
        for (const IGrfObjectPtr& P : Parts)
            Copy->Parts << (P ? P->DuplicateGrf() : nullptr);
        Copy->Left = Left;
        Copy->Right = Right;
        Copy->Top = Top;
        Copy->Bottom = Bottom;
        Copy->Applied = Applied;
        Copy->Copies = Copies;
        return Copy;
    }

    TGrfObjects Parts;
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
    std::shared_ptr<QStringList> Applied = std::make_shared<QStringList>();
    std::shared_ptr<int> Copies = std::make_shared<int>(0);
};

// A line of the definition, as a definition's parts are kept.
inline IGrfObjectPtr DefLine(const TDynCoordFArray& Coords, TPaletteColor Color, const TMapSize& Width = {1, muPixel})
{
    auto Line = NewMapObject<TObjLine>();
    Line->SetElements({Coords});
    Line->SetLineColor(Color);
    Line->SetLineWidth(Width);
    Line->SetDefinition(gdPointDef);
    return Line;
}

inline IGrfObjectPtr DefArea(const TDynCoordFArray& Ring, TPaletteColor Outline, TPaletteColor Filling)
{
    auto Area = NewMapObject<tObjArea>();
    Area->SetElements({Ring});
    Area->SetOutlineColor(Outline);
    Area->SetOutlineWidth({1, muPixel});
    Area->SetFillingMode(dmStandard);
    Area->SetFillingFgColor(Filling);
    Area->SetDefinition(gdPointDef);
    return Area;
}

// Definition coordinates: offsets from the definition centre.
inline TMapCoordF D(double Y, double X) { return TMapCoordF(PointDefOrigin + Y, PointDefOrigin + X); }

// A cache that hands out point definitions by number (kind 134) and
// palettes by table name (kind 130), and records the definitions asked for.
class TPointDefCache : public TFakeCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType Layer, const TIdaFullName& Table, uint8_t Kind,
                                                int32_t Level, int32_t Number, bool Create) override
    {
        if (Kind != 134)
            return TFakeCache::CreateDefinition(Layer, Table, Kind, Level, Number, Create);
        DefsAsked << QStringLiteral("%1\\%2:%3").arg(Table.DatabaseName, Table.TableName).arg(Number);
        return Defs.value(Number);
    }
    QMap<int32_t, std::shared_ptr<TFakePointDef>> Defs;
    QStringList DefsAsked;
};

} // namespace objtest
