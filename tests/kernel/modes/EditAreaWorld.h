#pragma once
// The area edit mode as the program runs it (see EditModeWorld.h), made by
// the dispatcher through its class name for both kinds it serves, with the
// pointer-checking application and the recording sound service of the point
// mode's world, a pinned clock, and painting into an offscreen image in the
// active window's projection (200 × 200 pixels of one metre around O, so
// the hit tolerance is 5 m).
#include "EditPointWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/ObjArea.h"

namespace editareaworld {

using namespace editworld;
using editpointworld::TBeeps;
using editpointworld::TPointerApp;
using TAreaMode = TOMEditArea;
using TAM = TOMEditArea::TEAMovingMode;

class AreaMode : public EditWorld
{
public:
    static inline const TMapCoordF O{1020, 2020};

    void SetUp() override
    {
        EditWorld::SetUp();
        RegisterObjPoint();
        RegisterObjLine();
        RegisterObjArea();
        Pointer = std::make_shared<TPointerApp>();
        Pointer->Records = Records;
        Layer->SetApp(Pointer);
        Sound = std::make_shared<TBeeps>();
        Map->SetSound(Sound);
        Clock = std::make_shared<TFixedClock>(qint64(1709287200000));
        Previous = SetClock(Clock);
        RegisterEditAreaModeClass();
        for (const TOperatingModeType kind : {omEditArea, omSelectArea}) {
            QVariantMap params{{QStringLiteral("Mode"), int(kind)}};
            ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), params, QStringLiteral("test")));
        }
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditArea"), nullptr);
        SetClock(Previous);
        Map->SetSound(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TAreaMode> StartArea(TOperatingModeType Kind = omEditArea, TDBAction Action = dbaCreate)
    {
        Omd->ModeActivate(Kind, Action);
        return std::dynamic_pointer_cast<TAreaMode>(Omd->RunningActiveMode());
    }
    // A running mode whose working area holds Rings, memory started anew.
    std::shared_ptr<TAreaMode> AreaWith(const TLines& Rings)
    {
        auto mode = StartArea();
        if (!mode)
            return nullptr;
        Area(mode)->SetElements(Rings);
        mode->StartMemory();
        return mode;
    }
    static std::shared_ptr<IObjArea> Area(const std::shared_ptr<TAreaMode>& Mode)
    {
        return std::dynamic_pointer_cast<IObjArea>(Mode->GetGrfObject());
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }

    void Click(const std::shared_ptr<TAreaMode>& Mode, const TMapCoordF& At, bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), At, Shift);
        Mode->PointingDeviceUp(Win(), At, Shift);
    }
    // A press at From, one move to To after Ms milliseconds, the release there.
    void Drag(const std::shared_ptr<TAreaMode>& Mode, const TMapCoordF& From, const TMapCoordF& To,
              bool Shift = false, qint64 Ms = 300)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Clock->Advance(Ms);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    QImage Paint(const std::shared_ptr<TAreaMode>& Mode, uint32_t Background = 0xFFFFFFFFu)
    {
        const IMapProjectionPtr pr = Win()->GetProjection();
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(Background);
        {
            karbo::test::TImageWindowCanvas canvas(&image);
            canvas.Projection()->SetProjection(*pr);
            Mode->WindowPaint(Win(), canvas);
        }
        return image;
    }

    std::shared_ptr<TPointerApp> Pointer;
    std::shared_ptr<TBeeps> Sound;
    std::shared_ptr<TFixedClock> Clock;
    std::shared_ptr<IClock> Previous;
};

// A square of side S with its first vertex at (Y, X), turning from +X to +Y.
inline TDynCoordFArray Square(double Y, double X, double S)
{
    return {{Y, X}, {Y, X + S}, {Y + S, X + S}, {Y + S, X}};
}

// An outer ring of five vertices with a square hole: the hit tests' area.
inline TLines RingWithHole()
{
    return {TDynCoordFArray{{1000, 2000}, {1000, 2080}, {1040, 2080}, {1060, 2040}, {1040, 2000}},
            TDynCoordFArray{{1015, 2030}, {1015, 2050}, {1025, 2050}, {1025, 2030}}};
}

} // namespace editareaworld
