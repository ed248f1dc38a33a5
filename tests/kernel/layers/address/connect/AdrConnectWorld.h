#pragma once
// The address connect mode at work over the address layer of
// AdrLayerWorld.h (its real table and pile beside the real street-network
// layer): the real dispatcher with the mode registered by its class name, a
// GUI registry over a main window with an offscreen map window looking at
// the addresses, sounds and optional questions recorded, and a user's store.
// Pointer input goes to the dispatcher at map points with the window.
#include "../AdrLayerWorld.h"
#include "../../../display/MeasureWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/MapWindows.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/display/ViewControlMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/address/OmAdrConnect.h"
#include "kernel/objects/ObjPoint.h"

namespace adrconnectworld {

using namespace adrlayerworld;
using karbo::test::TBeeps;
using karbo::test::TUserStore;

// What the finishing call received.
struct TFinished
{
    int Calls = 0;
    TDBAction Action = dbaNone;
    bool Ok = false;
    IGrfObjectPtr Obj;
};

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

class AdrConnectWorld : public AdrLayerWorld
{
protected:
    void SetUp() override
    {
        AdrLayerWorld::SetUp();
        if (HasFatalFailure())
            return;
        AppState = 0;
        LoadMapCursors();
        Main = std::make_unique<TMapMainForm>();
        Gui2 = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui2);
        Map->SetPaint(Painter);
        Map->SetOMD(Omd);
        Map->SetSound(Sound);
        Map->SetCfg(UserStore);
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>([] { return int64_t(1); }));
        Map->SetViewControl(std::make_shared<TViewControlMgr>());
        Painter->SetBackgroundColor(0xFFFFFFFF);
        LogIn();
        if (HasFatalFailure())
            return;
        RegisterAdrConnectModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omAdrConnect)}};
        ASSERT_TRUE(RunClassCreator(TOMAdrConnect::ClassName, params, QStringLiteral("test")));
        Windows = std::dynamic_pointer_cast<TMapWindows>(Gui2->GetMapWindows());
        ASSERT_NE(Windows, nullptr);
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        Window->resize(400, 300);
        Window->show();
        auto cfg = TMapCfgStorage::Create();
        cfg->WriteMapCoord(Window->Section(), QStringLiteral("Proj\\Center"),
                           TMapCoordF(TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 20));
        cfg->WriteFloat(Window->Section(), QStringLiteral("Proj\\Scale"), 1000);
        Window->LoadConfiguration(cfg, true);
        Windows->SetWindow(0, Window->Intf());
        Windows->SetActive(0);
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool& Checked) {
                Asked << Msg;
                Checked = false;
                return Answer;
            });
        ResetOptionalMsgs();
    }
    void TearDown() override
    {
        if (Omd)
            while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
            }
        Presenter.reset();
        if (Windows) {
            Windows->SetWindow(0, nullptr);
            Windows->SetWindow(1, nullptr);
        }
        AppState = 0;
        SetAppState(1); // the window of a test is not closed by its user
        Window.reset();
        AppState = 0;
        RegisterClassCreator(TOMAdrConnect::ClassName, nullptr);
        if (Layers)
            Layers->SetLayer(ltGrf, nullptr);
        AdrLayerWorld::TearDown();
        if (Map) {
            Map->SetOMD(nullptr);
            Map->SetSound(nullptr);
            Map->SetCfg(nullptr);
            Map->SetViewControl(nullptr);
        }
        Gui2.reset();
        Main.reset();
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

    void MoveTo(const TMapCoordF& P, Qt::KeyboardModifiers Keys = {})
    {
        Omd->PointingDeviceMove(Window->Intf(), P, TShiftState{Keys, Qt::NoButton});
    }
    void Click(const TMapCoordF& P, Qt::KeyboardModifiers Keys = {})
    {
        MoveTo(P, Keys);
        Omd->PointingDeviceClick(Window->Intf(), P, Qt::LeftButton, TShiftState{Keys, Qt::LeftButton});
    }
    void DblClick(const TMapCoordF& P, Qt::KeyboardModifiers Keys = {})
    {
        Omd->PointingDeviceDblClick(Window->Intf(), P, Qt::LeftButton, TShiftState{Keys, Qt::LeftButton});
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

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui2;
    std::shared_ptr<TMapWindows> Windows;
    std::unique_ptr<TMapWindow> Window;
    std::shared_ptr<TPaintMgr> Painter = TPaintMgr::Create(nullptr);
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TBeeps> Sound = std::make_shared<TBeeps>();
    std::shared_ptr<TUserStore> UserStore = std::make_shared<TUserStore>();
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QStringList Asked;
    bool Answer = true;
    TFinished Finished;
};

} // namespace adrconnectworld
