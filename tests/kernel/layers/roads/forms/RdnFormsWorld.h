#pragma once
// The road-network layer logged in over the network of RoadNetWriter.h with
// the real GUI registry over a main window, its real main menu and the
// identification tool window, so that the layer's activation brings in its
// command module and identification frame by their class names. The user's
// rights are granted by name; the running modes are the test's.
#include "../gui/RdnGuiWorld.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/roads/forms/LayerRdnActions.h"
#include "kernel/layers/roads/forms/RdnIdentFrame.h"

namespace rdnformstest {

using namespace rdnguitest;

// A dispatcher whose chain of running modes, top first, the test sets.
class TModeChain : public IMapOMD
{
public:
    void RefreshCfg() override {}
    bool GetIsFirst(TOperatingModeType Mode) override { return !Chain.isEmpty() && Chain.first() == Mode; }
    TOperatingModeType ActiveMode() override { return Chain.isEmpty() ? omNone : Chain.first(); }
    QList<TOperatingModeType> Chain{omIdent};
};

// The program's main menu with every setting of its active find written down.
class TFindRecordingMenu : public TTbMainMenu
{
public:
    using TTbMainMenu::TTbMainMenu;
    void SetActiveFind(QAction* Value) override
    {
        FindSet << (Value ? Value->objectName() : u("-"));
        TTbMainMenu::SetActiveFind(Value);
    }
    QStringList FindSet;
};

class RdnFormsWorld : public RdnGui
{
protected:
    void SetUp() override
    {
        // The layer of RdnGui is logged in before the registry exists; it
        // is logged in again by Start.
        RdnGui::SetUp();
        if (HasFatalFailure())
            return;
        Layers->FreeLayers();
        Rdn.reset();
        Main = std::make_unique<TMapMainForm>();
        RealGui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(RealGui);
        Modes = std::make_shared<TModeChain>();
        Map->SetOMD(Modes);
        Menu = RealGui->RegisterToolBar<TFindRecordingMenu>();
        ASSERT_TRUE(Menu);
        Ident = RealGui->RegisterToolWindow<TTWIdent>();
        ASSERT_TRUE(Ident);
        Copy = new QAction(u("Kopírovat"), Main.get());
        Copy->setObjectName(u("A_Copy"));
        RealGui->Actions().RegisterAction(Copy);
        RegisterLayerRdnActions();
        RegisterRdnIdentFrame();
    }
    void TearDown() override
    {
        RegisterClassCreator(TLayerRdnActions::ClassName, {});
        RegisterClassCreator(TRdnIdentFrame::ClassName, {});
        AppState = 0;
        if (Layers)
            Layers->FreeLayers();
        Rdn.reset();
        if (Map) {
            Map->SetOMD(nullptr);
            Map->SetGUI(nullptr);
        }
        RealGui.reset();
        Main.reset();
        RdnGui::TearDown();
    }

    void Start()
    {
        Rdn = LogIn();
        ASSERT_TRUE(Rdn);
        RealGui->Activate();
        Module = qobject_cast<TLayerRdnActions*>(RealGui->FindActionModule(u("LayerRdnActions")));
        ASSERT_TRUE(Module);
    }

    IMapMenuItemPtr Item(const QStringList& Tags) const
    {
        IMapMenuItemPtr item = Menu->GetItem(Tags.first());
        for (qsizetype i = 1; item && i < Tags.size(); ++i)
            item = item->GetItem(Tags.at(i));
        return item;
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> RealGui;
    std::shared_ptr<TModeChain> Modes;
    TFindRecordingMenu* Menu = nullptr;
    TTWIdent* Ident = nullptr;
    QAction* Copy = nullptr;
    TLayerRdnActions* Module = nullptr;
};

} // namespace rdnformstest
