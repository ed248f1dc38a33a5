#pragma once
// The point edit mode as the program runs it (see EditModeWorld.h), made by
// the dispatcher through its class name, with an application that can
// refuse releases of the pointer, a recording sound service, and painting
// into an offscreen image in the active window's projection, which gives
// the mode the frame of the drawn symbol.
#include "EditModeWorld.h"

#include "kernel/base/services/SoundMgr.h"
#include "kernel/modes/EditPointMode.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>

namespace editpointworld {

using namespace editworld;

// Refuses releases of the pointer while RefuseRelease is set.
class TPointerApp : public TRecordingApp
{
public:
    bool RefuseRelease = false;
    int Releases = 0;
    bool AcceptPointingDevice(TDBAction Action, const std::shared_ptr<IMapObject>&, TWinID, const TMapCoordF&,
                              const TShiftState&) override
    {
        if (Action == TDBAction(1)) {
            ++Releases;
            return !RefuseRelease;
        }
        return true;
    }
};

class TBeeps : public ISoundMgr
{
public:
    QList<TBeepType> Beeps;
    void Beep(TBeepType BT) override { Beeps << BT; }
};

class PointMode : public EditWorld
{
public:
    // The centre of the active window.
    static inline const TMapCoordF O{1020, 2020};

    void SetUp() override
    {
        EditWorld::SetUp();
        RegisterObjPoint();
        Pointer = std::make_shared<TPointerApp>();
        Pointer->Records = Records;
        Layer->SetApp(Pointer);
        Sound = std::make_shared<TBeeps>();
        Map->SetSound(Sound);
        RegisterEditPointModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditPoint)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditPoint"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditPoint"), nullptr);
        Map->SetSound(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TOMEditPoint> StartPoint()
    {
        Omd->ModeActivate(omEditPoint, dbaCreate);
        return std::dynamic_pointer_cast<TOMEditPoint>(Omd->RunningActiveMode());
    }
    static std::shared_ptr<IObjPoint> Obj(const std::shared_ptr<TOMEditPoint>& Mode)
    {
        return std::dynamic_pointer_cast<IObjPoint>(Mode->GetGrfObject());
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }
    // The map length of 100 points in the active window.
    double AlterDistance() const { return Win()->GetProjection()->MapSize(100, muPoint); }

    // Paints the mode into a white image of the active window's size and
    // projection; the mode takes the frame of the drawn symbol from it.
    QImage Paint(const std::shared_ptr<TOMEditPoint>& Mode)
    {
        const IMapProjectionPtr pr = Win()->GetProjection();
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        {
            karbo::test::TImageWindowCanvas canvas(&image);
            canvas.Projection()->SetProjection(*pr);
            Mode->WindowPaint(Win(), canvas);
        }
        return image;
    }
    // A point placed at O by a press and its release, painted once.
    std::shared_ptr<TOMEditPoint> PlacedPoint()
    {
        auto mode = StartPoint();
        if (!mode)
            return nullptr;
        mode->PointingDeviceDown(Win(), O, false);
        mode->PointingDeviceUp(Win(), O, false);
        Paint(mode);
        return mode;
    }
    // Handle 2k is vertex k of the frame, 2k+1 the middle of the edge after it.
    static TMapCoordF Handle(const TOMEditPoint& Mode, int H)
    {
        const TDynCoordFArray& f = Mode.Frame();
        const TMapCoordF& a = f[H / 2];
        if (H % 2 == 0)
            return a;
        const TMapCoordF& b = f[H / 2 + 1];
        return TMapCoordF((a.Y + b.Y) / 2, (a.X + b.X) / 2);
    }
    // The point on the line from O through P at K times its distance.
    static TMapCoordF Along(const TMapCoordF& P, double K)
    {
        return TMapCoordF(O.Y + K * (P.Y - O.Y), O.X + K * (P.X - O.X));
    }
    // A drag from From to To, released there.
    void Drag(const std::shared_ptr<TOMEditPoint>& Mode, const TMapCoordF& From, const TMapCoordF& To,
              bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    QStringList Status() const { return Kinded->Form.Status; }

    std::shared_ptr<TPointerApp> Pointer;
    std::shared_ptr<TBeeps> Sound;
};

} // namespace editpointworld
