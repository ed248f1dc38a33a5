#pragma once
// The transformation mode as the program runs it: the world of the
// graphic-file layer's object creation (real layer manager and layer over a
// store of the embedded engine, real mode dispatcher, recording application,
// a map window of 200 × 200 pixels of one metre each about (1020, 2020);
// see LayerGrfCreateWorld.h) with the real transformation mode registered as
// the layer's activation registers it, the cursors the mode sets recorded,
// and squares as the objects it is given. The earlier creator of the mode
// and the switched-off questions come back after each test.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"
#include "support/ImageWindowCanvas.h"
#include "support/ScriptedMessages.h"

#include "kernel/base/RotatedRect.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/GrfTranMode.h"
#include "kernel/objects/MapObjects.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace grftranworld {

using namespace grfcreate;

// A square of half-side Half about its position: its corners go with every
// transformation, so that its outline shows what was done to it.
class TTranSquare : public TTestObj<1>
{
public:
    QString ClassName() const override { return QStringLiteral("TTranSquare"); }
    static std::shared_ptr<TTranSquare> Make(int32_t Number, const TMapCoordF& At, double Half = 5)
    {
        auto s = NewMapObject<TTranSquare>();
        s->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        s->SetLayerType(ltGrf);
        s->Position = At;
        s->Corners = {TMapCoordF(At.Y - Half, At.X - Half), TMapCoordF(At.Y + Half, At.X - Half),
                      TMapCoordF(At.Y + Half, At.X + Half), TMapCoordF(At.Y - Half, At.X + Half),
                      TMapCoordF(At.Y - Half, At.X - Half)};
        return s;
    }
    void Assign(const IMapObject& Source) override
    {
        TTestObj<1>::Assign(Source);
        if (auto* s = dynamic_cast<const TTranSquare*>(&Source))
            Corners = s->Corners;
    }
    TMapCoordF GetOrigin() override { return Position; }
    TLines BasicContour() override { return {Corners}; }
    using TTestObj<1>::Contour;
    TLines Contour(IMapProjection&, const TGrfDrawCfg&) override { return {Corners}; }
    TMapRectF Rect(float Angle) override { return CoordsRect(Corners, Angle); }
    // Filled blue, so that a painting test finds it.
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg&, TDrawMode) override
    {
        MC.Brush()->AssignSolid(0xFF0000FF);
        MC.FillPolygon(Corners);
    }
    void Transformation(const TTransformation& Tran) override
    {
        TTestObj<1>::Transformation(Tran);
        for (TMapCoordF& c : Corners)
            c = Tran.T(c);
    }
    TDynCoordFArray Corners;

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TTranSquare>(); }
};

// A stored square: only its position is kept, its corners come back with it.
class TStoredSquare : public TTranSquare
{
public:
    QString ClassName() const override { return QStringLiteral("TStoredSquare"); }
    void LoadDescription(IStream& Data) override
    {
        TTranSquare::LoadDescription(Data);
        const TMapCoordF p = Position;
        Corners = {TMapCoordF(p.Y - 5, p.X - 5), TMapCoordF(p.Y + 5, p.X - 5), TMapCoordF(p.Y + 5, p.X + 5),
                   TMapCoordF(p.Y - 5, p.X + 5), TMapCoordF(p.Y - 5, p.X - 5)};
    }

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TStoredSquare>(); }
};

// A window canvas over an image that records the strings drawn.
class TTextCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << Text;
        TImageWindowCanvas::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QStringList Strings;
};

// A mode's overlay painted into an image of the window's view, and what a
// test reads of it: the colour at a map point, and the pixels of a kind
// about a point or in the whole image.
struct TModePicture
{
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
    // The projection of the window the image shows.
    IMapProjectionPtr PictureProjection;
    // The strings the last painting drew.
    QStringList Strings;

    // Pictures of Win's view; objects draw only under a paint service,
    // which is one of its own until EndPictures.
    void StartPictures(const IMapWindowPtr& Win)
    {
        PictureProjection = Win->GetProjection();
        FSavedPaint = Map->GetPaint();
        Map->SetPaint(TPaintMgr::Create(nullptr));
        FPainting = true;
    }
    void EndPictures()
    {
        if (std::exchange(FPainting, false))
            Map->SetPaint(FSavedPaint);
    }
    // Mode's overlay over white.
    void PaintMode(IOperatingMode& Mode, const IMapWindowPtr& Win)
    {
        Image.fill(Qt::white);
        TTextCanvas canvas(&Image);
        canvas.Projection()->SetProjection(*Win->GetProjection());
        canvas.SetBkColor(0xFFFFFFFF);
        Mode.WindowPaint(Win, canvas);
        Strings = canvas.Strings;
    }

    QPoint PixelOf(const TMapCoordF& P) const
    {
        const TPointF w = PictureProjection->TransformR2WF(P);
        return QPoint(int(std::floor(w.X)), int(std::floor(w.Y)));
    }
    QColor At(const TMapCoordF& P) const { return QColor::fromRgba(Image.pixel(PixelOf(P))); }
    // The pixels within Radius of P that Is takes.
    int CountNear(const TMapCoordF& P, int Radius, const std::function<bool(const QColor&)>& Is) const
    {
        const QPoint c = PixelOf(P);
        int n = 0;
        for (int dy = -Radius; dy <= Radius; ++dy)
            for (int dx = -Radius; dx <= Radius; ++dx)
                n += Is(QColor::fromRgba(Image.pixel(c.x() + dx, c.y() + dy)));
        return n;
    }
    int Count(const std::function<bool(const QColor&)>& Is) const
    {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                n += Is(QColor::fromRgba(Image.pixel(x, y)));
        return n;
    }
    static bool Black(const QColor& C) { return C.red() < 60 && C.green() < 60 && C.blue() < 60; }
    static bool Marked(const QColor& C) { return C != QColor(Qt::white); }
    static bool Blue(const QColor& C) { return C.blue() > 200 && C.red() < 60 && C.green() < 60; }
    // Translucent grey over white: a light, even grey.
    static bool LightGrey(const QColor& C)
    {
        return C.red() > 150 && C.red() < 250 && std::abs(C.red() - C.green()) < 8 && std::abs(C.red() - C.blue()) < 8;
    }

private:
    IPaintMgrPtr FSavedPaint;
    bool FPainting = false;
};

// The map windows with the cursor last set on them.
class TCursorWindows : public TRecordingWindows
{
public:
    int16_t Cursor = -1000;
    void SetCursor(int16_t Value, bool) override { Cursor = Value; }
};

// The real dispatcher with its Trim option in the test's hand.
class TTrimOmd : public TMapOMD
{
public:
    bool Trim = false;
    bool GetTrim() override { return Trim; }
};

// What the end callback was called with.
struct TEnded
{
    int Calls = 0;
    TDBAction Action = dbaNone;
    bool Ok = false;
    TTransformation Tran;
};

class GrfTranWorld : public CreateWorld
{
public:
    static constexpr double Pi = std::numbers::pi;
    // The window's centre.
    static constexpr TMapCoordF Centre = TMapCoordF(1020, 2020);

    void SetUp() override
    {
        CreateWorld::SetUp();
        ResetOptionalMsgs();
        auto windows = std::make_shared<TCursorWindows>();
        windows->Active = Gui->Windows->Active;
        Gui->Windows = windows;
        Cursors = windows;
        Trimmed = std::make_shared<TTrimOmd>();
        Omd = Trimmed;
        Map->SetOMD(Omd);
        // A mode that can run above the transformation.
        Omd->RegisterMode(omZoom, QStringLiteral("TZoomStandIn"),
                          [](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOperatingMode>(M, A);
                          });
        FSaved = FindClassCreator(QStringLiteral("TOmGrfTran"));
        RegisterGrfTranModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omGrfTran)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmGrfTran"), params, QStringLiteral("test")));
        Cfg->SetMaxDrawEditedCount(100);
        // Above the fixture's own presenter, which answers every question yes.
        FMessages = std::make_unique<TScriptedMessages>();
    }
    void TearDown() override
    {
        while (Omd->ActiveMode() != omNone) {
            Msgs().Script = {'Y', 'Y', 'Y'};
            if (!Omd->ModeDeactivate(Omd->ActiveMode()))
                break;
        }
        ResetOptionalMsgs();
        FMessages.reset();
        RegisterClassCreator(QStringLiteral("TOmGrfTran"), FSaved);
        CreateWorld::TearDown();
    }

    IMapWindowPtr Win() const { return Gui->Windows->Active; }
    double Tol() const { return 5 * Win()->GetProjection()->OnePixelSize(); }

    // Squares of half-side 5 at the given places.
    static std::shared_ptr<TMapObjects> Squares(const QList<TMapCoordF>& At)
    {
        auto list = std::make_shared<TMapObjects>();
        int32_t n = 0;
        for (const TMapCoordF& p : At)
            list->Add(TTranSquare::Make(++n, p));
        return list;
    }
    // The upright rectangle around the objects' outlines.
    static TMapRectF RectOf(const std::shared_ptr<TMapObjects>& Objects, float Angle = 0)
    {
        TLines lines;
        for (int i = 0; i < Objects->GetCount(); ++i)
            lines << std::dynamic_pointer_cast<TTranSquare>(Objects->GetObject(i))->Corners;
        return LinesRect(lines, Angle);
    }
    // Starts the mode through the dispatcher and hands it the objects as the
    // graphic-file layer does; the callback is recorded in Ended.
    std::shared_ptr<TOmGrfTran> Start(const std::shared_ptr<TMapObjects>& Objects, TDBAction Action = dbaTran,
                                      TTranMode Flavour = tmTransformation, float Angle = 0)
    {
        Omd->ModeActivate(omGrfTran, Action);
        auto mode = std::dynamic_pointer_cast<TOmGrfTran>(Omd->GetRunningMode(omGrfTran));
        if (!mode)
            return nullptr;
        mode->SetTranMode(Flavour);
        mode->SetCallBack([this](TDBAction A, bool Ok, const TTransformation& T) {
            ++Ended.Calls;
            Ended.Action = A;
            Ended.Ok = Ok;
            Ended.Tran = T;
        });
        mode->Assign(Objects, TGrfDrawCfg(), RectOf(Objects, Angle));
        return mode;
    }
    // Three squares about the window's centre: (1010, 2010), (1020, 2020)
    // and (1030, 2020); the frame runs from (1005, 2005) to (1035, 2025).
    std::shared_ptr<TOmGrfTran> StartThree(TTranMode Flavour = tmTransformation)
    {
        return Start(Squares({TMapCoordF(1010, 2010), TMapCoordF(1020, 2020), TMapCoordF(1030, 2020)}), dbaTran,
                     Flavour);
    }
    // A press, moves and a release at map points.
    void Drag(const std::shared_ptr<TOmGrfTran>& Mode, const TMapCoordF& From, const TMapCoordF& To,
              bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Mode->PointingDeviceMove(Win(), TMapCoordF((From.Y + To.Y) / 2, (From.X + To.X) / 2), Shift);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    void Click(const std::shared_ptr<TOmGrfTran>& Mode, const TMapCoordF& At)
    {
        Mode->PointingDeviceDown(Win(), At, false);
        Mode->PointingDeviceUp(Win(), At, false);
    }
    static bool Same(const TTransformation& A, const TTransformation& B, double Eps = 1e-9)
    {
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(A.B[i] - B.B[i]) > Eps)
                return false;
            for (int j = 0; j < 2; ++j)
                if (std::fabs(A.K[i][j] - B.K[i][j]) > Eps)
                    return false;
        }
        return true;
    }
    static std::string Text(const TTransformation& T)
    {
        return QStringLiteral("K=[%1 %2; %3 %4] B=[%5 %6]")
            .arg(T.K[0][0])
            .arg(T.K[0][1])
            .arg(T.K[1][0])
            .arg(T.K[1][1])
            .arg(T.B[0])
            .arg(T.B[1])
            .toStdString();
    }

    // Squares of half-side 5 stored in the layer's file at the given places
    // as objects 1, 2, ..., made the layer's working set in that order.
    void StoreSquares(const QList<TMapCoordF>& At)
    {
        RegisterMapObjectClass<TStoredSquare>(1);
        const IGrfFilePtr file = OpenFile(Tbl);
        TGrfIdts idts;
        int32_t n = 0;
        for (const TMapCoordF& p : At) {
            auto s = NewMapObject<TStoredSquare>();
            s->SetIdt(Idt(++n));
            s->Position = p;
            ASSERT_TRUE(file->ObjectInsert(s, false));
            idts << Idt(n);
        }
        Layer->SelectFile()->Make(idts);
    }
    static TGrfIdt Idt(int32_t Number) { return TGrfIdt::Make(1, 1, 0, Number); }
    // The position of a stored square.
    TMapCoordF StoredSquare(int32_t Number)
    {
        const auto s = std::dynamic_pointer_cast<TTestPoint>(OpenFile(Tbl)->ObjectRead(Idt(Number)));
        return s ? s->Position : TMapCoordF();
    }

    // The questions' answers and every message's text.
    TScriptedMessages& Msgs() { return *FMessages; }
    TEnded Ended;
    std::shared_ptr<TCursorWindows> Cursors;
    std::shared_ptr<TTrimOmd> Trimmed;

private:
    TClassCreator FSaved;
    std::unique_ptr<TScriptedMessages> FMessages;
};

} // namespace grftranworld
