#pragma once
// The line edit mode as the program runs it (see EditModeWorld.h), made by
// the dispatcher through its class name, with the pointer-checking
// application and the recording sound service of the point mode's world,
// a pinned clock, and painting into an offscreen image in the active
// window's projection (200 × 200 pixels of one metre around O, so the hit
// tolerance is 5 m).
#include "EditPointWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/objects/ObjLine.h"

namespace editlineworld {

using namespace editworld;
using editpointworld::TBeeps;
using editpointworld::TPointerApp;
using TLineMode = TOMEditLine;
using TMM = TOMEditLine::TELMovingMode;

class LineMode : public EditWorld
{
public:
    static inline const TMapCoordF O{1020, 2020};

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
        RegisterEditLineModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditLine)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditLine"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditLine"), nullptr);
        SetClock(Previous);
        Map->SetSound(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TLineMode> StartLine(TDBAction Action = dbaCreate)
    {
        Omd->ModeActivate(omEditLine, Action);
        return std::dynamic_pointer_cast<TLineMode>(Omd->RunningActiveMode());
    }
    // A running mode whose working line holds Elements, memory started anew.
    std::shared_ptr<TLineMode> LineWith(const TLines& Elements)
    {
        auto mode = StartLine();
        if (!mode)
            return nullptr;
        Line(mode)->SetElements(Elements);
        mode->StartMemory();
        return mode;
    }
    static std::shared_ptr<IObjLine> Line(const std::shared_ptr<TLineMode>& Mode)
    {
        return std::dynamic_pointer_cast<IObjLine>(Mode->GetGrfObject());
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }

    void Click(const std::shared_ptr<TLineMode>& Mode, const TMapCoordF& At, bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), At, Shift);
        Mode->PointingDeviceUp(Win(), At, Shift);
    }
    // A press at From, one move to To after Ms milliseconds, the release there.
    void Drag(const std::shared_ptr<TLineMode>& Mode, const TMapCoordF& From, const TMapCoordF& To,
              bool Shift = false, qint64 Ms = 300)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Clock->Advance(Ms);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    QImage Paint(const std::shared_ptr<TLineMode>& Mode, uint32_t Background = 0xFFFFFFFFu)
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

// Two elements of the hit tests: element 1 along Y = 1000 with two vertices
// 4 m apart, element 2 along Y = 1006.
inline TLines TwoElements()
{
    return {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2044}, {1000, 2080}},
            TDynCoordFArray{{1006, 2000}, {1006, 2040}, {1006, 2080}}};
}

} // namespace editlineworld
