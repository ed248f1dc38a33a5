#pragma once
// The area edit mode as the program runs it (see EditElementsWorld.h), made
// by the dispatcher through its class name for both kinds it serves; the
// active window shows 200 × 200 pixels of one metre around O, so the hit
// tolerance is 5 m.
#include "EditElementsWorld.h"

#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/ObjArea.h"

namespace editareaworld {

using namespace editworld;
using editelementsworld::EditElementsWorld;
using editpointworld::TBeeps;
using editpointworld::TPointerApp;
using TAreaMode = TOMEditArea;
using TAM = TOMEditArea::TEAMovingMode;

class AreaMode : public EditElementsWorld<TAreaMode>
{
public:
    static inline const TMapCoordF O{1020, 2020};

    void SetUp() override
    {
        EditElementsWorld::SetUp();
        RegisterObjArea();
        RegisterEditAreaModeClass();
        for (const TOperatingModeType kind : {omEditArea, omSelectArea}) {
            QVariantMap params{{QStringLiteral("Mode"), int(kind)}};
            ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), params, QStringLiteral("test")));
        }
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditArea"), nullptr);
        EditElementsWorld::TearDown();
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
