// The street connect mode started by the graphic-file layer's street
// connection (its calling order) over the layer's real work file: a point
// object in hand is connected by a click on a lap and a double click, and
// the layer stores the four items the mode wrote with the application's
// record of the object. The street
// network answers through a layer of the test's own in the layer manager.
#include "../../grf/LayerGrfConnectWorld.h"

#include "kernel/layers/streets/layer/OmStnConnect.h"
#include "kernel/objects/ObjLine.h"

namespace stnconnectgrftest {

using namespace grfconnect;

// A lap of street 7 between crossings 1 and 2 along Y = 1000 west to east,
// with a 64-bit global id, and nothing else.
constexpr int64_t LapGid = 77000000001;
const TGrfIdt LapIdt = TGrfIdt::Make(2, 1, 7, 12);

class TOneLapNetwork : public ILayerStn
{
public:
    static IGrfObjectPtr Lap()
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(LapIdt);
        line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 1990), TMapCoordF(1000, 2100)});
        line->SetAppData(QStringLiteral("StreetNumber"), QStringLiteral("7"));
        line->SetAppData(QStringLiteral("Crossing1"), QStringLiteral("1"));
        line->SetAppData(QStringLiteral("Crossing2"), QStringLiteral("2"));
        line->SetGid(LapGid);
        return line;
    }
    IGrfObjectPtr GetObject(const TGrfIdt& Idt) override { return Idt == LapIdt ? Lap() : nullptr; }
    bool StreetLapObj(const TStreetLap& L, IGrfObjectPtr& Obj) override
    {
        Obj = L == TStreetLap{1, 2} ? Lap() : nullptr;
        return Obj != nullptr;
    }
    bool CrossingObj(int32_t, IGrfObjectPtr& Obj) override
    {
        Obj.reset();
        return false;
    }
    bool NearCrossing(const TMapCoordF&, double, TStreetLapInfo& Info) override
    {
        Info = TStreetLapInfo();
        return false;
    }
    bool NearStreetLap(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info) override
    {
        Info = TStreetLapInfo();
        if (std::fabs(Coord.Y - 1000) >= Dist || Coord.X < 1990 || Coord.X > 2100)
            return false;
        Info.StreetNumber = 7;
        Info.StreetLap = {1, 2};
        Info.Idt = LapIdt;
        Info.GID = LapGid;
        return true;
    }
    bool StreetLapName(const TStreetLap&, bool, QString& Name) override
    {
        Name = QStringLiteral("Husova 1-2");
        return true;
    }
};

class StnConnectThroughGrf : public ConnectWorld
{
protected:
    void SetUp() override
    {
        ConnectWorld::SetUp();
        if (HasFatalFailure())
            return;
        Mgr->SetLayer(ltStn, Network);
        // The program's street connect mode in place of the test mode.
        RegisterStnConnectModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omStnConnect)}};
        ASSERT_TRUE(RunClassCreator(TOmStnConnect::ClassName, params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        while (Omd && Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        RegisterClassCreator(TOmStnConnect::ClassName, nullptr);
        if (Mgr)
            Mgr->SetLayer(ltStn, nullptr);
        ConnectWorld::TearDown();
    }

    std::shared_ptr<TOneLapNetwork> Network = std::make_shared<TOneLapNetwork>();
};

TEST_F(StnConnectThroughGrf, APointConnectedByAClickAndADoubleClickIsStoredWithTheFourItems)
{
    SetLevel(1, rlUser);
    Select({1});
    Layer->StnConnect();
    const auto mode = std::dynamic_pointer_cast<TOmStnConnect>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << "the layer started the program's mode";
    EXPECT_TRUE(mode->GetAllowModeObjects());
    ASSERT_TRUE(mode->GetGrfObject());
    EXPECT_EQ(mode->GetGrfObject()->GetIdt(), Idt(1));
    EXPECT_EQ(mode->Target(), nullptr) << "the object had no connection";

    const IMapWindowPtr window = Gui->Windows->Active;
    const TMapCoordF onLap(1000, 2050);
    Omd->PointingDeviceMove(window, onLap, TShiftState{});
    EXPECT_EQ(mode->Hint(), QStringLiteral("Vybrat uliční úsek Husova 1-2"));
    Omd->PointingDeviceClick(window, onLap, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{1, 2}));
    Omd->PointingDeviceDblClick(window, onLap, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    EXPECT_EQ(Omd->ActiveMode(), omNone);

    // The connection is stored with the application's record of the
    // object; the layer hands the mode's "Gid" over as the record's "GID".
    EXPECT_EQ(GivenOf(1), QStringLiteral("Crossing1=1 Crossing2=2 GID=77000000001 StreetNumber=7"));
    EXPECT_EQ(StoredRecord(1).X, 2000 + 10 * int(dbaStnConnect)) << "the record was written";
    EXPECT_FALSE(Given(2)) << "only the object in hand";
    const IGrfObjectPtr stored = StoredObject(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetAppDataCount(), 0) << "the object itself keeps none of it";
    EXPECT_EQ(LockTable->Count(), 0) << "the locks of the objects in hand are given back";
}

} // namespace stnconnectgrftest
