#pragma once
// The address connect mode at work over the address layer of
// AdrLayerWorld.h (its real table and pile beside the real street-network
// layer): the real dispatcher with the mode registered by its class name, a
// GUI registry over a main window with an offscreen map window looking at
// the addresses, sounds and optional questions recorded, and a user's store.
// Pointer input goes to the dispatcher at map points with the window.
#include "../AdrLayerWorld.h"
#include "../../ConnectModeStage.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/address/OmAdrConnect.h"
#include "kernel/objects/ObjPoint.h"

namespace adrconnectworld {

using namespace adrlayerworld;
using connectstage::PaintedAt;
using connectstage::TFinished;

// An application that offers the address connection or not.
class TOfferingApp : public IGrfAppInterface
{
public:
    bool Offered = true;
    bool ActionExists(TDBAction Action) override { return Action != dbaAdrConnect || Offered; }
};

// A graphic-file layer that only names its application.
class TAppOnlyGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<TOfferingApp> App = std::make_shared<TOfferingApp>();
};

class AdrConnectWorld : public AdrLayerWorld, public connectstage::TConnectStage
{
protected:
    void SetUp() override
    {
        AdrLayerWorld::SetUp();
        if (HasFatalFailure())
            return;
        Begin();
        LogIn();
        if (HasFatalFailure())
            return;
        RegisterAdrConnectModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omAdrConnect)}};
        ASSERT_TRUE(RunClassCreator(TOMAdrConnect::ClassName, params, QStringLiteral("test")));
        ShowWindow(TMapCoordF(TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 20), 1000);
    }
    void TearDown() override
    {
        EndWindow();
        RegisterClassCreator(TOMAdrConnect::ClassName, nullptr);
        if (Layers)
            Layers->SetLayer(ltGrf, nullptr);
        AdrLayerWorld::TearDown();
        End();
        if (Map) {
            Map->SetCfg(nullptr);
            Map->SetViewControl(nullptr);
        }
    }

    // The object to connect: a point between the addresses.
    static IGrfObjectPtr Accident()
    {
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 5, 0, 77));
        point->SetOrigin(TMapCoordF(TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 20));
        point->SetAppData(QStringLiteral("AddressId"), QStringLiteral("1"));
        return point;
    }

    // Starts the mode as the layer's creation does, at address StartAt.
    std::shared_ptr<TOMAdrConnect> Start(int32_t StartAt, bool Empty, bool Creation = true)
    {
        Omd->ModeActivate(omAdrConnect, dbaAdrConnect);
        const auto mode = Mode();
        if (!mode)
            return nullptr;
        mode->SetCreation(Creation);
        mode->SetGrfObject(Accident());
        mode->SetCallBack([this](TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) {
            ++Finished.Calls;
            Finished.Action = Action;
            Finished.Ok = Ok;
            Finished.Obj = Obj;
        });
        mode->SetAddressId(StartAt);
        mode->SetAllowEmpty(Empty);
        return mode;
    }
    std::shared_ptr<TOMAdrConnect> Mode() const
    {
        return std::dynamic_pointer_cast<TOMAdrConnect>(Omd->GetRunningMode(omAdrConnect));
    }

    // The place of an address of the world, and a point far from them all.
    static TMapCoordF At(int32_t ID) { return PositionOf(Addresses[ID - 1]); }
    static TMapCoordF Nowhere() { return TMapCoordF(TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 60); }

    // The graphic-file layer whose application offers the connection.
    std::shared_ptr<TAppOnlyGrf> OfferConnection()
    {
        auto grf = std::make_shared<TAppOnlyGrf>();
        Layers->SetLayer(ltGrf, grf);
        return grf;
    }

    TFinished Finished;
};

} // namespace adrconnectworld
