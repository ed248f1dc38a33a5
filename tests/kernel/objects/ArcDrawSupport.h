#pragma once
// The canvas and fixture of the arc and ellipse drawing tests: a GDI canvas
// over an image that records the calls an object makes (with the pen or
// brush in force), a graphic-file cache holding user definitions, and a
// fixture that draws under the fake services with a 200 x 200 m view of
// 1 m pixels.
#include "DrawFakes.h"
#include "PatternFakes.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/ObjArcShape.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>
#include <QPainter>

namespace arcdraw {

constexpr uint32_t ErrorRed = 0xFFEE0011u, Background = 0xFFFFFFF0u, Invisible = 0x00FFFFFFu;
const TMapCoordF ViewCentre(1000, 1000);

class TArcCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TArcCanvas(QImage* Image) : TImageWindowCanvas(Image)
    {
        SetErrorColor(ErrorRed);
        SetBkColor(Background);
        Projection()->SetProjection(25.4, ViewCentre, 1000, 0);
    }
    struct TCall
    {
        QString What;
        TMCPenData Pen;
        TMCBrushData Brush;
        TDynCoordFArray Points;
        // The parameters of arcs and ellipses.
        TArcDescription Shape;
        // Every polyline of a call of several.
        TLines Lines;
    };
    using TImageWindowCanvas::DrawLine;
    using TImageWindowCanvas::FillPolygon;
    using TImageWindowCanvas::FillPolygons;

    void DrawArc(const TMapCoordF& O, double B, double A, double R, double S, double E, int D) override
    {
        Shape(QStringLiteral("arc"), TArcDescription{O, B, A, R, S, E, false, D});
        const TOuter Outer(Depth);
        TImageWindowCanvas::DrawArc(O, B, A, R, S, E, D);
    }
    void DrawEllipse(const TMapCoordF& O, double B, double A, double R, double S, double E, int D) override
    {
        Shape(QStringLiteral("ellipse"), TArcDescription{O, B, A, R, S, E, false, D});
        const TOuter Outer(Depth);
        TImageWindowCanvas::DrawEllipse(O, B, A, R, S, E, D);
    }
    void FillEllipse(const TMapCoordF& O, double B, double A, double R, double S, double E, int D) override
    {
        Shape(QStringLiteral("fillEllipse"), TArcDescription{O, B, A, R, S, E, false, D});
        const TOuter Outer(Depth);
        TImageWindowCanvas::FillEllipse(O, B, A, R, S, E, D);
    }
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override
    {
        Polyline(QStringLiteral("segment"), {P1, P2});
        const TOuter Outer(Depth);
        TImageWindowCanvas::DrawLine(P1, P2);
    }
    void DrawLine(const TDynCoordFArray& Line) override
    {
        Polyline(QStringLiteral("line"), Line);
        const TOuter Outer(Depth);
        TImageWindowCanvas::DrawLine(Line);
    }
    void DrawLines(const TLines& Lines) override
    {
        Polyline(QStringLiteral("lines"), Lines.value(0), Lines);
        const TOuter Outer(Depth);
        TImageWindowCanvas::DrawLines(Lines);
    }
    void DrawPolygon(const TDynCoordFArray& Ring) override
    {
        Polyline(QStringLiteral("polygon"), Ring);
        const TOuter Outer(Depth);
        TImageWindowCanvas::DrawPolygon(Ring);
    }
    void FillPolygon(const TDynCoordFArray& Ring) override
    {
        Polyline(QStringLiteral("fillPolygon"), Ring);
        const TOuter Outer(Depth);
        TImageWindowCanvas::FillPolygon(Ring);
    }
    void FillPolygons(const TLines& Rings) override
    {
        Polyline(QStringLiteral("fillPolygons"), Rings.value(0), Rings);
        const TOuter Outer(Depth);
        TImageWindowCanvas::FillPolygons(Rings);
    }
    void CustomBegin(uint8_t Def) override { Calls.append(TCall{QStringLiteral("begin %1").arg(Def), {}, {}, {}, {}, {}}); }
    void CustomEnd() override { Calls.append(TCall{QStringLiteral("end"), {}, {}, {}, {}, {}}); }
    // The calls named What.
    QList<TCall> Of(const QString& What) const
    {
        QList<TCall> r;
        for (const TCall& c : Calls)
            if (c.What == What)
                r << c;
        return r;
    }

    // The names of the calls, repeats folded: "lines x12".
    QStringList Names() const
    {
        QStringList r;
        int n = 0;
        for (qsizetype i = 0; i < Calls.size(); ++i) {
            ++n;
            if (i + 1 == Calls.size() || Calls[i + 1].What != Calls[i].What) {
                r << (n > 1 ? Calls[i].What + QStringLiteral(" x%1").arg(n) : Calls[i].What);
                n = 0;
            }
        }
        return r;
    }
    QList<TCall> Calls;

private:
    // Calls a primitive makes through the others are not the object's own.
    struct TOuter
    {
        explicit TOuter(int& D) : FD(D) { ++FD; }
        ~TOuter() { --FD; }
        int& FD;
    };
    void Shape(const QString& What, const TArcDescription& D)
    {
        if (Depth == 0)
            Calls.append(TCall{What, Pen()->Data(), Brush()->Data(), {}, D, {}});
    }
    void Polyline(const QString& What, const TDynCoordFArray& Points, const TLines& Lines = {})
    {
        if (Depth == 0)
            Calls.append(TCall{What, Pen()->Data(), Brush()->Data(), Points, {}, Lines});
    }
    int Depth = 0;
};

// A cache that also holds user definitions by table, kind and number.
class TArcDefinitionCache : public TFakeCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType Layer, const TIdaFullName& Table, uint8_t Kind,
                                                int32_t Specif, int32_t Number, bool CanCreate) override
    {
        if (Fail)
            throw Exception(QStringLiteral("soubor definic nelze otevřít"));
        if (const auto d = Definitions.value(QStringLiteral("%1:%2:%3").arg(Table.TableName).arg(Kind).arg(Number)))
            return d;
        return TFakeCache::CreateDefinition(Layer, Table, Kind, Specif, Number, CanCreate);
    }
    QMap<QString, INVObjectPtr> Definitions;
    bool Fail = false;
};

class TArcDrawTest : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        Map->SetGRFCache(Defs);
        Paint->SetUse(true);
        Cfg.Table = TIdaFullName::Make(QStringLiteral("db"), QStringLiteral("defs"), QString());
        Defs->Palettes.insert(QStringLiteral("defs"), std::make_shared<TFakePalette>(QList<uint32_t>{0xFF000000u}));
        // A user line 2 m wide of 10 m sections, each with a stroke along it.
        LineDef->SetNumber(5);
        LineDef->Rec = TLineDefRec{QString(), 2, 10, 0, 0};
        LineDef->Add(lopNormal, patterns::LocalLine({{1, 0}, {9, 0}}));
        Defs->Definitions.insert(QStringLiteral("defs:135:5"), LineDef);
        // A user hatch of 10 x 10 m cells with a diagonal stroke.
        HatchDef->SetNumber(6);
        HatchDef->Rec = THatchDefRec{QString(), 10, 10, 0};
        HatchDef->Add(patterns::LocalLine({{0, 0}, {10, 10}}));
        Defs->Definitions.insert(QStringLiteral("defs:136:6"), HatchDef);
        Image.fill(Qt::transparent);
    }
    // The colour of the image at a map point.
    QRgb PixelAt(const TMapCoordF& P) const
    {
        IMapProjectionPtr Pr = TMapProjection::Create(200, 200);
        Pr->SetProjection(25.4, ViewCentre, 1000, 0);
        const QPoint W = Pr->TransformR2W(P);
        return Image.pixel(W.x(), W.y());
    }

    std::shared_ptr<TArcDefinitionCache> Defs = std::make_shared<TArcDefinitionCache>();
    std::shared_ptr<patterns::TFakeLineDef> LineDef = std::make_shared<patterns::TFakeLineDef>();
    std::shared_ptr<patterns::TFakeHatchDef> HatchDef = std::make_shared<patterns::TFakeHatchDef>();
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

} // namespace arcdraw
