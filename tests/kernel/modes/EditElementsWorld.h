#pragma once
// What the line and the area edit modes' worlds share (see EditModeWorld.h):
// the pointer-checking application and the recording sound service of the
// point mode's world, a pinned clock, pointer clicks and drags in the active
// window, and painting into an offscreen image in its projection. The world
// of each mode registers its object classes and its mode on top.
#include "EditPointWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/objects/ObjLine.h"

namespace editelementsworld {

using namespace editworld;
using editpointworld::TBeeps;
using editpointworld::TPointerApp;

template <class TMode>
class EditElementsWorld : public EditWorld
{
public:
    void SetUp() override
    {
        EditWorld::SetUp();
        RegisterObjPoint();
        RegisterObjLine();
        Pointer = std::make_shared<TPointerApp>();
        Pointer->Records = Records;
        Layer->SetApp(Pointer);
        Sound = std::make_shared<TBeeps>();
        Map->SetSound(Sound);
        Clock = std::make_shared<TFixedClock>(qint64(1709287200000));
        Previous = SetClock(Clock);
    }
    void TearDown() override
    {
        SetClock(Previous);
        Map->SetSound(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }

    void Click(const std::shared_ptr<TMode>& Mode, const TMapCoordF& At, bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), At, Shift);
        Mode->PointingDeviceUp(Win(), At, Shift);
    }
    // A press at From, one move to To after Ms milliseconds, the release there.
    void Drag(const std::shared_ptr<TMode>& Mode, const TMapCoordF& From, const TMapCoordF& To, bool Shift = false,
              qint64 Ms = 300)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Clock->Advance(Ms);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    QImage Paint(const std::shared_ptr<TMode>& Mode, uint32_t Background = 0xFFFFFFFFu)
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

} // namespace editelementsworld
