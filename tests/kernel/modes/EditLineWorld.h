#pragma once
// The line edit mode as the program runs it (see EditElementsWorld.h), made
// by the dispatcher through its class name; the active window shows 200 ×
// 200 pixels of one metre around O, so the hit tolerance is 5 m.
#include "EditElementsWorld.h"

#include "kernel/modes/EditLineMode.h"
#include "kernel/objects/ObjLine.h"

namespace editlineworld {

using namespace editworld;
using editelementsworld::EditElementsWorld;
using editpointworld::TBeeps;
using editpointworld::TPointerApp;
using TLineMode = TOMEditLine;
using TMM = TOMEditLine::TELMovingMode;

class LineMode : public EditElementsWorld<TLineMode>
{
public:
    static inline const TMapCoordF O{1020, 2020};

    void SetUp() override
    {
        EditElementsWorld::SetUp();
        RegisterEditLineModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditLine)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditLine"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditLine"), nullptr);
        EditElementsWorld::TearDown();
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
};

// Two elements of the hit tests: element 1 along Y = 1000 with two vertices
// 4 m apart, element 2 along Y = 1006.
inline TLines TwoElements()
{
    return {TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1000, 2044}, {1000, 2080}},
            TDynCoordFArray{{1006, 2000}, {1006, 2040}, {1006, 2080}}};
}

} // namespace editlineworld
