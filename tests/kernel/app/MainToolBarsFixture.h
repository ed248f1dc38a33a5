#pragma once
// The GUI registry with the tool bars that the login brings by name (the
// display's pieces, as the program registers them), over a real mode
// dispatcher. Every registration of pieces by name that the test makes is
// put back at its end, since all cases of a program share that registry.
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include "GuiRegistryFixture.h"

#include <QHash>
#include <iterator>
#include <vector>

// Keeps the creators of the login's pieces and of the display's services as
// they are and restores them when it goes.
class TPiecesGuard
{
public:
    TPiecesGuard()
    {
        for (const char* name : LoginGuiPieces)
            Keep(QLatin1String(name));
        for (const TLoginModeEntry& mode : LoginModes)
            Keep(QLatin1String(mode.ClassName));
        for (const char* name : StartupServices)
            FServices.insert(QLatin1String(name), FindServiceCreator(QLatin1String(name)));
    }
    ~TPiecesGuard()
    {
        for (auto it = FPieces.cbegin(); it != FPieces.cend(); ++it)
            RegisterClassCreator(it.key(), it.value());
        for (auto it = FServices.cbegin(); it != FServices.cend(); ++it)
            RegisterServiceCreator(it.key(), it.value());
    }
    TPiecesGuard(const TPiecesGuard&) = delete;
    TPiecesGuard& operator=(const TPiecesGuard&) = delete;

private:
    void Keep(const QString& Name) { FPieces.insert(Name, FindClassCreator(Name)); }
    QHash<QString, TClassCreator> FPieces;
    QHash<QString, TServiceCreator> FServices;
};

class TMainToolBarsTest : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Map->SetOMD(Omd);
        RegisterDisplayStartupPieces();
        RegisterKernelActions();
    }
    void TearDown() override
    {
        Map->SetOMD(nullptr);
        TGuiRegistryTest::TearDown();
    }
    // Registers the pieces of these names as the login does, in the order
    // of its table.
    void RegisterPieces(const QStringList& Names)
    {
        for (const char* name : LoginGuiPieces)
            if (Names.contains(QLatin1String(name)))
                if (const TLoginGuiRegistrar piece = FindLoginGuiPiece(QLatin1String(name)))
                    piece();
    }
    // Configures and activates the registry, as the login does after the
    // registration.
    void Start(const IMapCfgStoragePtr& Cfg = TMapCfgStorage::Create())
    {
        Gui->LoadConfiguration(Cfg);
        Gui->Activate();
    }
    // A new registry in the same main window, as at the next login.
    void Restart()
    {
        Map->SetGUI(nullptr);
        Gui.reset();
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
    }
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }

    TPiecesGuard Pieces;
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
};
