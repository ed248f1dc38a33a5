#pragma once
// The street connect mode at work over the small network of
// StreetNetWorld.h: the street-network layer logged in over its real
// tables, the real dispatcher with the mode registered by its class name,
// a GUI registry over a main window with an offscreen map window looking at
// the network, sounds and optional questions recorded, and a user's store.
// Pointer input goes to the dispatcher at map points with the window.
//
// Beside the network: lap 30-31 of street 12 ("Školní") with a 64-bit
// global id, crossing 32 with one, and a lap line 40-41 whose "Crossing1"
// is "x", each with its record, far from the rest.
#include "../layer/StnLayerFixture.h"
#include "../../ConnectModeStage.h"

#include "kernel/layers/streets/layer/OmStnConnect.h"
#include "kernel/objects/ObjPoint.h"

#include <gtest/gtest.h>

namespace stnconnectworld {

using namespace stnlayertest;

using connectstage::PaintedAt;
using connectstage::TFinished;

inline constexpr int64_t LapGid = 123456789012;
inline constexpr int64_t CrossingGid = 9876543210123;
inline const TStreetLap GidLap{30, 31};
inline constexpr int32_t GidCrossing = 32;
inline const TStreetLap DamagedLap{40, 41};

class StnConnectWorld : public StnLayerTest, public connectstage::TConnectStage
{
protected:
    // Where the extra objects lie: west of the network.
    static TMapCoordF Far(double DY, double DX)
    {
        return TMapCoordF(TStreetNetWorld::OriginY + DY, TStreetNetWorld::OriginX - 200 + DX);
    }

    void SetUp() override
    {
        StnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AddExtras());
        Begin();
        Stn = LogIn();
        ASSERT_TRUE(Stn);
        QVariantMap params{{QStringLiteral("Mode"), int(omStnConnect)}};
        ASSERT_TRUE(RunClassCreator(TOmStnConnect::ClassName, params, QStringLiteral("test")));
        ShowWindow(TMapCoordF(TStreetNetWorld::OriginY + 100, TStreetNetWorld::OriginX - 50), 2000);
    }
    void TearDown() override
    {
        EndWindow();
        RegisterClassCreator(TOmStnConnect::ClassName, nullptr);
        StnLayerTest::TearDown();
        End();
    }

    bool AddExtras()
    {
        auto lap = TStreetNetWorld::LapLine(30, 12, GidLap, {TDynCoordFArray{Far(0, 0), Far(100, 0)}});
        lap->SetGid(LapGid);
        TStreetLapRec lapRec;
        lapRec.Idt = lap->GetIdt();
        lapRec.StreetNumber = 12;
        lapRec.StreetLap = GidLap;
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TStreetNetWorld::CrossingIdt(GidCrossing));
        point->SetOrigin(Far(200, 0));
        point->SetAppData(QStringLiteral("CrossingNumber"), QString::number(GidCrossing));
        point->SetAppData(QStringLiteral("MainStreetNumber"), QStringLiteral("9"));
        point->SetGid(CrossingGid);
        TCrossingRec crossingRec;
        crossingRec.Idt = point->GetIdt();
        crossingRec.CrossingNumber = GidCrossing;
        crossingRec.Name = QStringLiteral("Za Humny");
        crossingRec.MainStreetNumber = 9;
        auto damaged = TStreetNetWorld::LapLine(41, 12, DamagedLap, {TDynCoordFArray{Far(0, -100), Far(100, -100)}});
        damaged->SetAppData(QStringLiteral("Crossing1"), QStringLiteral("x"));
        TStreetLapRec damagedRec;
        damagedRec.Idt = damaged->GetIdt();
        damagedRec.StreetNumber = 12;
        damagedRec.StreetLap = DamagedLap;
        return Net.AddObject(lap) && Net.AddLap(lapRec) && Net.AddObject(point) && Net.AddCrossing(crossingRec) &&
               Net.AddObject(damaged) && Net.AddLap(damagedRec);
    }

    // The object to connect: a point near the network, connected to lap
    // 1-2 of Husova.
    static IGrfObjectPtr Accident()
    {
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 5, 0, 77));
        point->SetOrigin(TMapCoordF(TStreetNetWorld::OriginY + 40, TStreetNetWorld::OriginX + 20));
        point->SetAppData(QStringLiteral("StreetNumber"), QStringLiteral("7"));
        point->SetAppData(QStringLiteral("Crossing1"), QStringLiteral("1"));
        point->SetAppData(QStringLiteral("Crossing2"), QStringLiteral("2"));
        point->SetAppData(QStringLiteral("Gid"), QStringLiteral("0"));
        return point;
    }

    // Starts the mode as the graphic-file layer does, for the object at
    // Start, with the flags given.
    std::shared_ptr<TOmStnConnect> Start(const TStreetLap& StartAt, bool Crossings, bool Empty)
    {
        Omd->ModeActivate(omStnConnect, dbaStnConnect);
        const auto mode = Mode();
        if (!mode)
            return nullptr;
        mode->SetGrfObject(Accident());
        mode->SetStreetLap(StartAt);
        mode->SetCallBack([this](TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) {
            ++Finished.Calls;
            Finished.Action = Action;
            Finished.Ok = Ok;
            Finished.Obj = Obj;
        });
        mode->SetAllowCrossings(false);
        mode->SetAllowModeObjects(true);
        mode->SetAllowCrossings(Crossings);
        mode->SetAllowEmpty(false);
        mode->SetAllowEmpty(Empty);
        return mode;
    }
    std::shared_ptr<TOmStnConnect> Mode() const
    {
        return std::dynamic_pointer_cast<TOmStnConnect>(Omd->GetRunningMode(omStnConnect));
    }

    // The middle of a lap of the network, the place of a crossing, and a
    // point far from everything.
    static TMapCoordF LapMiddle(int32_t C1, int32_t C2)
    {
        const TMapCoordF a = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(C1));
        const TMapCoordF b = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(C2));
        return TMapCoordF((a.Y + b.Y) / 2, (a.X + b.X) / 2);
    }
    static TMapCoordF CrossingAt(int32_t C) { return TStreetNetWorld::At(TStreetNetWorld::CrossingOf(C)); }
    static TMapCoordF Nowhere() { return TMapCoordF(TStreetNetWorld::OriginY + 150, TStreetNetWorld::OriginX + 300); }

    std::shared_ptr<TLayerStn> Stn;
    TFinished Finished;
};

} // namespace stnconnectworld
