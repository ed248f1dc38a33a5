#pragma once
// The program's entry run in the test's process on a fresh data folder of
// the embedded server, with the graphic-file layer, the identification and
// selection modes and the object tool bar registered as the program
// registers them; a test adds what else it needs in its SetUp and takes it
// out in its TearDown. Messages shown are collected and answered yes.
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <optional>

namespace grfstartupworld {

// A new application file MAPA of the layer with the level "Osy" (1) in
// its section "Mapa"; null when it cannot be made.
inline IGrfFilePtr NewFileWithLevelOsy(TLayerGRF& Layer)
{
    const IGrfFilePtr file = Layer.CreateAppFile(QStringLiteral("MAPA"), QString(), {});
    if (!file)
        return nullptr;
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltGrf);
    levels->SectionAdd(QStringLiteral("Mapa"));
    levels->AddLevel(1, QStringLiteral("Osy"));
    return file->ObjectWrite(levels, false) ? file : nullptr;
}

class GrfStartupWorld : public testing::Test
{
protected:
    explicit GrfStartupWorld(const char* Password) : FPassword(Password) {}

    void SetUp() override
    {
        Start.emplace(Dir.path(), QByteArray(FPassword));
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(Dir.file(QStringLiteral("data")), [](const QString&, const QString&) {});
            InstallAppServerLibrary();
        };
        RegisterKernelStartupPieces();
        RegisterDisplayStartupPieces();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterServiceCreator(QStringLiteral("TLayerMgr"),
                               [](IMapInterface& Registry) { Registry.SetLayers(std::make_shared<TLayerMgr>()); });
        RegisterLayerGrfClass();
        RegisterAttributesClasses();
        RegisterIdentModeClass();
        RegisterGrfSelectModeClass();
        RegisterObjectToolClass();
    }
    void TearDown() override
    {
        for (const char* name : {"TGrfSelectActions", "TSelectBasicDlg", "TfrmGrfAttributes", "TGrfAttributeDlg",
                                 "TOMIdent", "TOMGrfSelect", "TTbObjectTool"})
            RegisterClassCreator(QString::fromLatin1(name), {});
        RegisterLayerClass(ltGrf, nullptr);
        RegisterServiceCreator(QStringLiteral("TLayerMgr"), {});
        Start.reset();
    }
    // The running program's graphic-file layer; null without one.
    static TLayerGRF* GrfLayerOfProgram()
    {
        const ILayerGRFPtr grf = Map->GetLayers() ? Map->GetLayers()->GetGrf() : nullptr;
        return dynamic_cast<TLayerGRF*>(grf.get());
    }
    // Map window 0, opened by the user when the first start did not open
    // it, showing (900, 900) to (1100, 1100); null when it cannot open.
    static TMapWindow* ShowWindow()
    {
        const IMapWindowsPtr windows = Map->GetGUI()->GetMapWindows();
        IMapWindowPtr win = windows ? windows->GetWindow(0) : nullptr;
        if (!win && windows)
            win = windows->Open(0);
        auto* window = dynamic_cast<TMapWindow*>(win.get());
        if (window) {
            const TMapRectF rect{{900, 900}, {1100, 1100}, 0};
            window->LoadConfiguration(TMapCfgStorage::Create(), true, &rect);
        }
        return window;
    }
    // Runs the program with the password until its main window has closed.
    int Run(TProgramRun& Run) { return Run.Run(QString::fromUtf8(FPassword)); }

    karbo::test::TempDir Dir;
    QStringList Messages;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Messages << Msg;
            return true;
        }};
    std::optional<TProgramStartScope> Start;

private:
    const char* FPassword;
};

} // namespace grfstartupworld
