#pragma once
// The running program for the selection and attribute tests: the program's
// entry in this process on a fresh data folder of the embedded server,
// logged in as the administrator, with the graphic-file layer, its
// commands, the selection's and the attribute dialogs' classes registered
// as the program registers them; every message shown is kept and every
// question answered Yes. AttachNewFile is the user attaching a new graphic
// file, which becomes the active one.
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/ProgramStart.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace attributes_startup {

inline const char* const cPassword = "Výběr-správce-91";

// The user attaches a new graphic file "MAPA", which becomes the active
// one; Fill, when given, puts objects into it first. Answers the
// graphic-file layer (null without one).
inline ILayerGRFPtr AttachNewFile(const std::function<void(IGrfFile&)>& Fill = {})
{
    const ILayerGRFPtr grf = Map->GetLayers() ? Map->GetLayers()->GetGrf() : nullptr;
    auto* layer = dynamic_cast<TLayerGRF*>(grf.get());
    auto* files = layer ? dynamic_cast<ILayerGrfFiles*>(layer->Cfg().get()) : nullptr;
    const IGrfFilePtr file = files ? layer->CreateAppFile(QStringLiteral("MAPA"), QString(), {}) : nullptr;
    if (file) {
        if (Fill)
            Fill(*file);
        files->FileAdd(true, QStringLiteral("MAPA"), QString());
        files->UpdateActiveFile();
    }
    return grf;
}

class StartupWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        Start.emplace(Dir.path(), QByteArray(cPassword));
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(Dir.file(QStringLiteral("data")), [](const QString&, const QString&) {});
            InstallAppServerLibrary();
        };
        // What the program registers for the graphic-file layer and the
        // selection, besides the kernel's and the display's pieces.
        RegisterKernelStartupPieces();
        RegisterDisplayStartupPieces();
        RegisterDefinitionClasses();
        RegisterServiceCreator(QStringLiteral("TLayerMgr"),
                               [](IMapInterface& Registry) { Registry.SetLayers(std::make_shared<TLayerMgr>()); });
        RegisterLayerGrfClass();
        RegisterLayerGrfActions();
        RegisterAttributesClasses();
        RegisterIdentModeClass();
    }
    void TearDown() override
    {
        for (const char* name : {"TGrfSelectActions", "TLayerGrfActions", "TSelectBasicDlg", "TfrmGrfAttributes",
                                 "TGrfAttributeDlg", "TOMIdent"})
            RegisterClassCreator(QString::fromLatin1(name), {});
        RegisterLayerClass(ltGrf, nullptr);
        RegisterServiceCreator(QStringLiteral("TLayerMgr"), {});
        Start.reset();
    }

    karbo::test::TempDir Dir;
    // Every message shown, each question answered Yes.
    QStringList Messages;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Messages << Msg;
            return true;
        }};
    std::optional<TProgramStartScope> Start;
};

} // namespace attributes_startup
