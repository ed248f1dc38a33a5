#pragma once
// The arc and ellipse edit modes as the program runs them (see
// EditModeWorld.h): both made by the dispatcher through their class names,
// with an application that can refuse presses, releases and snaps, a
// recording sound service, and painting into an offscreen image in the
// active window's projection through a canvas that also records the
// markers, lines and texts drawn, so that the handles the mode computes
// while painting are there for its hit test.
#include "EditPointWorld.h"

#include "kernel/base/EllipticArc.h"
#include "kernel/base/Geometry.h"
#include "kernel/controls/Resources.h"
#include "kernel/modes/EditArcMode.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace editarcworld {

using namespace editpointworld;

constexpr double Pi = std::numbers::pi;

using TMove = TOMEditArcShape::TEEMovingMode;
using THit = TOMEditArcShape::THit;

// Refuses what the test says, and counts the releases it was asked about.
class TArcApp : public TRecordingApp
{
public:
    bool RefusePress = false;
    bool RefuseRelease = false;
    bool RefuseSnap = false;
    int Releases = 0;
    bool AcceptPointingDevice(TDBAction Action, const std::shared_ptr<IMapObject>&, TWinID, const TMapCoordF&,
                              const TShiftState&) override
    {
        if (Action == TDBAction(1)) {
            ++Releases;
            return !RefuseRelease;
        }
        return !RefusePress;
    }
    bool AcceptSnap(const std::shared_ptr<IMapObject>&, TWinID, const TMapCoordF&, const TSnapInfo&) override
    {
        return !RefuseSnap;
    }
};

// The offscreen canvas with a record of what the mode drew itself.
class TRecordingCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    using TImageWindowCanvas::DrawLine;

    struct TMark
    {
        TMapCoordF Pos;
        uint32_t Color;
        TPointType Type;
        TPointSize Size;
    };
    struct TSegment
    {
        TMapCoordF P1, P2;
        uint32_t Color;
        double Width;
    };
    struct TPolyline
    {
        TDynCoordFArray Points;
        uint32_t Color;
    };
    struct TText
    {
        TMapCoordF Pos;
        float Angle;
        QString Text;
        TJustification Justify;
        bool Bold;
        double Height;
    };
    QList<TMark> Marks;
    // The marker sets of DrawPoints.
    QList<QList<TMark>> MarkSets;
    QList<TSegment> Segments;
    QList<TPolyline> Polylines;
    QList<TText> Texts;

    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType Type, TPointSize Size, int DX, int DY) override
    {
        if (FDepth == 0)
            Marks << TMark{Pos, Color, Type, Size};
        Nested([&] { TImageWindowCanvas::DrawPoint(Pos, Color, Type, Size, DX, DY); });
    }
    void DrawPoints(const TDynCoordFArray& Points, uint32_t Color, TPointType Type, TPointSize Size, int DX,
                    int DY) override
    {
        if (FDepth == 0) {
            QList<TMark> set;
            for (const TMapCoordF& p : Points)
                set << TMark{p, Color, Type, Size};
            MarkSets << set;
        }
        Nested([&] { TImageWindowCanvas::DrawPoints(Points, Color, Type, Size, DX, DY); });
    }
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override
    {
        if (FDepth == 0)
            Segments << TSegment{P1, P2, Pen()->Color(), Pen()->Width().Size};
        Nested([&] { TImageWindowCanvas::DrawLine(P1, P2); });
    }
    void DrawLine(const TDynCoordFArray& Line) override
    {
        if (FDepth == 0)
            Polylines << TPolyline{Line, Pen()->Color()};
        Nested([&] { TImageWindowCanvas::DrawLine(Line); });
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        if (FDepth == 0)
            Texts << TText{Pos,
                           Rotation,
                           Text,
                           Font()->Justify(),
                           Font()->FontStyles().Contains(fsBold),
                           Font()->Height().Size};
        Nested([&] { TImageWindowCanvas::DrawString(Pos, Rotation, Proportion, Skew, Text); });
    }
private:
    template <class F>
    void Nested(F Call)
    {
        ++FDepth;
        Call();
        --FDepth;
    }
    int FDepth = 0;
};

// The kind a test runs on.
struct TKindCase
{
    const char* Name;
    TOperatingModeType Mode;
    uint8_t Kind;
};

inline void PrintTo(const TKindCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

inline const TKindCase ArcCase{"Arc", omEditArc, 9};
inline const TKindCase EllipseCase{"Ellipse", omEditEllipse, 5};

class ArcMode : public EditWorld
{
public:
    // The centre of the active window.
    static inline const TMapCoordF O{1020, 2020};
    // The shape most tests start from: an ellipse 30 along Y, 50 along X,
    // its angles away from the frame handles.
    static TArcDescription Shape(bool Lock = false)
    {
        TArcDescription d;
        d.Origin = O;
        d.AxisB = 30;
        d.AxisA = Lock ? 30 : 50;
        d.StartAngle = 1.2;
        d.EndAngle = 3.6;
        d.LockAxes = Lock;
        return d;
    }

    void SetUp() override
    {
        EditWorld::SetUp();
        RegisterObjArc();
        RegisterObjEllipse();
        Pointer = std::make_shared<TArcApp>();
        Pointer->Records = Records;
        Layer->SetApp(Pointer);
        Sound = std::make_shared<TBeeps>();
        Map->SetSound(Sound);
        // The map cursors have their numbers, so that each grip shows its own.
        LoadMapCursors();
        ASSERT_NE(MapCursor(QStringLiteral("CUR_CROSS")), 0);
        RegisterEditArcModeClasses();
        for (const TKindCase& k : {ArcCase, EllipseCase}) {
            QVariantMap params{{QStringLiteral("Mode"), int(k.Mode)}};
            const QString name = k.Mode == omEditArc ? QStringLiteral("TOMEditArc") : QStringLiteral("TOMEditEllipse");
            ASSERT_TRUE(RunClassCreator(name, params, QStringLiteral("test")));
        }
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditArc"), nullptr);
        RegisterClassCreator(QStringLiteral("TOMEditEllipse"), nullptr);
        Map->SetSound(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TOMEditArcShape> Start(const TKindCase& K, TDBAction Action = dbaCreate)
    {
        Omd->ModeActivate(K.Mode, Action);
        return std::dynamic_pointer_cast<TOMEditArcShape>(Omd->RunningActiveMode());
    }
    // A mode of kind K whose object has shape D as its starting state,
    // painted once.
    std::shared_ptr<TOMEditArcShape> Shaped(const TKindCase& K, const TArcDescription& D = Shape())
    {
        auto mode = Start(K);
        if (!mode)
            return nullptr;
        mode->ShapeObject()->SetArcDescription(D);
        mode->StartMemory();
        Paint(mode);
        return mode;
    }
    // Switches the mode to the three-point construction through its kind's
    // interface.
    static void UseThreePoints(const std::shared_ptr<TOMEditArcShape>& Mode)
    {
        if (const auto arc = std::dynamic_pointer_cast<IOMEditArc>(Mode))
            arc->SetMode(ecm3Points);
        else if (const auto ellipse = std::dynamic_pointer_cast<IOMEditEllipse>(Mode))
            ellipse->SetMode(eem3Points);
    }
    static std::shared_ptr<IObjArcShape> Obj(const std::shared_ptr<TOMEditArcShape>& Mode)
    {
        return Mode->ShapeObject();
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }
    double PixelSize() const { return Win()->GetProjection()->OnePixelSize(); }
    // The pointer tolerance of the active window at normal sensitivity.
    double Tolerance() const { return SensitivityGridPixels(isNormal) * PixelSize(); }

    // Paints the mode into a white image of the active window's size and
    // projection.
    QImage Paint(const std::shared_ptr<TOMEditArcShape>& Mode)
    {
        const IMapProjectionPtr pr = Win()->GetProjection();
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        {
            TRecordingCanvas canvas(&image);
            canvas.Projection()->SetProjection(*pr);
            Mode->WindowPaint(Win(), canvas);
            Recorded.Marks = canvas.Marks;
            Recorded.MarkSets = canvas.MarkSets;
            Recorded.Segments = canvas.Segments;
            Recorded.Polylines = canvas.Polylines;
            Recorded.Texts = canvas.Texts;
        }
        return image;
    }
    // A press at From, a move to To and the release there.
    void Drag(const std::shared_ptr<TOMEditArcShape>& Mode, const TMapCoordF& From, const TMapCoordF& To)
    {
        Mode->PointingDeviceDown(Win(), From, false);
        Mode->PointingDeviceMove(Win(), To, false);
        Mode->PointingDeviceUp(Win(), To, false);
    }
    // A press and its release at P.
    void Click(const std::shared_ptr<TOMEditArcShape>& Mode, const TMapCoordF& P)
    {
        Mode->PointingDeviceDown(Win(), P, false);
        Mode->PointingDeviceUp(Win(), P, false);
    }
    // Sets the dispatcher's snapping of drags.
    void SetTrim(bool Value)
    {
        auto cfg = TMapCfgStorage::Create();
        cfg->WriteBoolean(QStringLiteral("Modes"), QStringLiteral("Trim"), Value);
        Omd->LoadConfiguration(cfg, QString());
        ASSERT_EQ(Omd->GetTrim(), Value);
    }
    QStringList Status() const { return Kinded->Form.Status; }

    // The point of parameter T of shape D, written out as the shape's
    // definition says.
    static TMapCoordF PointOf(const TArcDescription& D, double T)
    {
        const double r = D.Rotation;
        return TMapCoordF(D.Origin.Y + D.AxisA * std::cos(T) * std::sin(r) + D.AxisB * std::sin(T) * std::cos(r),
                          D.Origin.X + D.AxisA * std::cos(T) * std::cos(r) - D.AxisB * std::sin(T) * std::sin(r));
    }
    // The point on the ray from the centre C through P at K times its
    // distance.
    static TMapCoordF Along(const TMapCoordF& C, const TMapCoordF& P, double K)
    {
        return TMapCoordF(C.Y + K * (P.Y - C.Y), C.X + K * (P.X - C.X));
    }
    // P turned about C by Angle (counter-clockwise from +X towards +Y).
    static TMapCoordF Turned(const TMapCoordF& C, const TMapCoordF& P, double Angle)
    {
        const double dy = P.Y - C.Y, dx = P.X - C.X;
        return TMapCoordF(C.Y + dx * std::sin(Angle) + dy * std::cos(Angle),
                          C.X + dx * std::cos(Angle) - dy * std::sin(Angle));
    }
    // The centre of the circle through three points.
    static TMapCoordF Circumcentre(const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C)
    {
        const double ax = A.X, ay = A.Y, bx = B.X, by = B.Y, cx = C.X, cy = C.Y;
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        return TMapCoordF((a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d,
                          (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d);
    }
    // The construction points the object carries, as texts.
    static QStringList PointData(const std::shared_ptr<TOMEditArcShape>& Mode)
    {
        QStringList out;
        for (const char* name : {"B0.Y", "B0.X", "B1.Y", "B1.X", "B2.Y", "B2.X"})
            out << Mode->GetGrfObject()->GetAppData(QString::fromLatin1(name));
        return out;
    }

    struct TRecord
    {
        QList<TRecordingCanvas::TMark> Marks;
        QList<QList<TRecordingCanvas::TMark>> MarkSets;
        QList<TRecordingCanvas::TSegment> Segments;
        QList<TRecordingCanvas::TPolyline> Polylines;
        QList<TRecordingCanvas::TText> Texts;
        QStringList TextList() const
        {
            QStringList out;
            for (const auto& t : Texts)
                out << t.Text;
            return out;
        }
    };
    // What the last Paint drew.
    TRecord Recorded;

    std::shared_ptr<TArcApp> Pointer;
    std::shared_ptr<TBeeps> Sound;
};

} // namespace editarcworld
