#pragma once
// The align mode as the program runs it: the transformation mode's world
// (real layer and store, real dispatcher, recording application, a window
// of 200 × 200 pixels of one metre about (1020, 2020); see GrfTranWorld.h)
// with the real align mode registered for omGrfAlign as the layer's
// activation registers it. The earlier creator of the mode comes back after
// each test.
#include "GrfTranWorld.h"

#include "kernel/modes/GrfAlignMode.h"

#include <array>

namespace grfalignworld {

using namespace grftranworld;

// What the end callback was called with.
struct TAlignEnded
{
    int Calls = 0;
    TDBAction Action = dbaNone;
    bool Ok = false;
    TGrfAlign Align;
};

class GrfAlignWorld : public GrfTranWorld
{
public:
    void SetUp() override
    {
        GrfTranWorld::SetUp();
        FSavedAlign = FindClassCreator(QStringLiteral("TOmGrfAlign"));
        RegisterGrfAlignModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omGrfAlign)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmGrfAlign"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        GrfTranWorld::TearDown();
        RegisterClassCreator(QStringLiteral("TOmGrfAlign"), FSavedAlign);
    }
    // Starts the mode through the dispatcher and hands it the objects with
    // their rectangles (all, the first, the last) at Angle, as the layer
    // does; the callback is recorded in AlignEnded.
    std::shared_ptr<TOmGrfAlign> StartAlign(const std::shared_ptr<TMapObjects>& Objects, float Angle = 0)
    {
        Omd->ModeActivate(omGrfAlign, dbaAlign);
        auto mode = std::dynamic_pointer_cast<TOmGrfAlign>(Omd->GetRunningMode(omGrfAlign));
        if (!mode)
            return nullptr;
        mode->SetCallBack([this](TDBAction A, bool Ok, const TGrfAlign& G) {
            ++AlignEnded.Calls;
            AlignEnded.Action = A;
            AlignEnded.Ok = Ok;
            AlignEnded.Align = G;
        });
        const int n = Objects->GetCount();
        const auto rectOf = [&](int I) {
            return CoordsRect(std::dynamic_pointer_cast<TTranSquare>(Objects->GetObject(I))->Corners, Angle);
        };
        mode->Assign(Objects, TGrfDrawCfg(), RectOf(Objects, Angle), rectOf(0), rectOf(n - 1));
        return mode;
    }
    // Squares of half-side 5 whose left edges (largest Y) lie at 1010, 1017
    // and 1040 and whose tops (smallest X) at 2000, 2010 and 2005.
    std::shared_ptr<TOmGrfAlign> StartThreeAligned()
    {
        return StartAlign(Squares({StoredAt[0], StoredAt[1], StoredAt[2]}));
    }

    // The same squares stored in the layer's file as objects 1, 2 and 3 and
    // made the layer's working set.
    static constexpr std::array<TMapCoordF, 3> StoredAt = {TMapCoordF(1005, 2005), TMapCoordF(1012, 2015),
                                                           TMapCoordF(1035, 2010)};
    void StoreThree() { StoreSquares({StoredAt[0], StoredAt[1], StoredAt[2]}); }

    TAlignEnded AlignEnded;

private:
    TClassCreator FSavedAlign;
};

} // namespace grfalignworld
