#pragma once
// The running program for the selection and attribute tests
// (ProgramWorld.h), with the graphic-file layer's commands, the selection's
// and the attribute dialogs' classes registered as the program registers
// them. AttachNewFile is the user attaching a new graphic file, which
// becomes the active one.
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "support/ProgramWorld.h"

#include <gtest/gtest.h>

#include <functional>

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

class StartupWorld : public karbo::test::ProgramWorld
{
protected:
    StartupWorld() : ProgramWorld(cPassword) {}

    void SetUp() override
    {
        ProgramWorld::SetUp();
        // What the program registers for the selection and the attribute
        // dialogs, besides the graphic-file layer.
        RegisterDefinitionClasses();
        RegisterLayerGrfActions();
        RegisterAttributesClasses();
        RegisterIdentModeClass();
    }
    void TearDown() override
    {
        for (const char* name : {"TGrfSelectActions", "TLayerGrfActions", "TSelectBasicDlg", "TfrmGrfAttributes",
                                 "TGrfAttributeDlg", "TOMIdent"})
            RegisterClassCreator(QString::fromLatin1(name), {});
        ProgramWorld::TearDown();
    }
};

} // namespace attributes_startup
