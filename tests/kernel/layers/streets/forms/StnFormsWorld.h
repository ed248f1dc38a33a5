#pragma once
// The street-network layer logged in over the network of StreetNetWorld.h,
// with the real GUI registry over a main window, its real main menu and the
// identification tool window, so that the layer's activation brings in its
// command module and its identification frame by their class names. The
// user's rights are granted by name; the running modes are the test's.
#include "../layer/StnLayerFixture.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/streets/forms/LayerStnActions.h"
#include "kernel/layers/streets/forms/StnIdentFrame.h"
#include "support/SysAdminDouble.h"

#include <QSet>

namespace stnformstest {

using karbo::test::TStreetNetWorld;
using stnlayertest::u;

// Grants the rights of its set (names compared as the program's rights
// compare them: without regard to case).
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        for (const QString& r : Granted)
            if (r.compare(RightName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return ++Time; }
    QSet<QString> Granted;
    TDateTime Time = 1;
};

// A dispatcher whose chain of running modes, top first, the test sets.
class TModeChain : public IMapOMD
{
public:
    void RefreshCfg() override {}
    bool GetIsFirst(TOperatingModeType Mode) override { return !Chain.isEmpty() && Chain.first() == Mode; }
    TOperatingModeType ActiveMode() override { return Chain.isEmpty() ? omNone : Chain.first(); }
    bool ModeDeactivate(TOperatingModeType Mode) override
    {
        Stopped << Mode;
        return Chain.removeOne(Mode);
    }
    QList<TOperatingModeType> Chain{omIdent};
    QList<TOperatingModeType> Stopped;
};

// The program's main menu, which keeps no active find (the program has that
// switched off), with every setting of it written down.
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

class StnFormsWorld : public stnlayertest::StnLayerTest
{
protected:
    void SetUp() override
    {
        StnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        Main = std::make_unique<TMapMainForm>();
        RealGui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(RealGui);
        Modes = std::make_shared<TModeChain>();
        Map->SetOMD(Modes);
        Rights = std::make_shared<TGranted>();
        Admin = std::make_shared<karbo::test::TSysAdminDouble>(7);
        Admin->UserRights = Rights;
        Menu = RealGui->RegisterToolBar<TFindRecordingMenu>();
        ASSERT_TRUE(Menu);
        Ident = RealGui->RegisterToolWindow<TTWIdent>();
        ASSERT_TRUE(Ident);
        // The kernel's copy action that the frame binds.
        Copy = new QAction(u("Kopírovat"), Main.get());
        Copy->setObjectName(u("A_Copy"));
        RealGui->Actions().RegisterAction(Copy);
        RegisterLayerStnActions();
        RegisterStnIdentFrame();
    }
    void TearDown() override
    {
        RegisterClassCreator(TLayerStnActions::ClassName, {});
        RegisterClassCreator(TStnIdentFrame::ClassName, {});
        AppState = 0;
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        if (Map) {
            Map->SetOMD(nullptr);
            Map->SetGUI(nullptr);
            Map->SetSysAdmin(nullptr);
        }
        RealGui.reset();
        Main.reset();
        StnLayerTest::TearDown();
    }

    // Logs in: the layer activates (and brings in its module and frame),
    // the registry activates with the rights.
    void Start()
    {
        Stn = LogIn();
        ASSERT_TRUE(Stn);
        Map->SetSysAdmin(Admin);
        RealGui->Activate();
        Module = qobject_cast<TLayerStnActions*>(RealGui->FindActionModule(u("LayerStnActions")));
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
    std::shared_ptr<TGranted> Rights;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin;
    TFindRecordingMenu* Menu = nullptr;
    TTWIdent* Ident = nullptr;
    QAction* Copy = nullptr;
    std::shared_ptr<TLayerStn> Stn;
    TLayerStnActions* Module = nullptr;
};

} // namespace stnformstest
