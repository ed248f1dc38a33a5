#pragma once
// The running program (ProgramWorld.h) with the identification and
// selection modes and the object tool bar registered as the program
// registers them; a test adds what else it needs in its SetUp and takes it
// out in its TearDown.
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/ProgramWorld.h"

#include <gtest/gtest.h>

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

class GrfStartupWorld : public karbo::test::ProgramWorld
{
protected:
    explicit GrfStartupWorld(const char* Password) : ProgramWorld(Password) {}

    void SetUp() override
    {
        ProgramWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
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
        ProgramWorld::TearDown();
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
};

} // namespace grfstartupworld
