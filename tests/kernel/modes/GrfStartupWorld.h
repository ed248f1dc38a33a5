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
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/ProgramWorld.h"

#include <functional>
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

// The user attaches the new file MAPA (NewFileWithLevelOsy) as the active
// file, drawn in window 0 and, with Ident, identifiable there; Fill, when
// given, puts objects into it first. The file's settings; null when the
// file cannot be made, filled or attached.
inline IGrfFileCfgPtr AttachActiveFile(TLayerGRF& Layer, bool Ident, const std::function<bool(IGrfFile&)>& Fill = {})
{
    auto* cfg = dynamic_cast<TLayerGrfCfg*>(Layer.Cfg().get());
    const IGrfFilePtr file = cfg ? NewFileWithLevelOsy(Layer) : nullptr;
    if (!file || (Fill && !Fill(*file)))
        return nullptr;
    cfg->FileAdd(true, QStringLiteral("MAPA"), QString());
    cfg->UpdateActiveFile();
    const int index = cfg->GetFileIndex(QStringLiteral("MAPA"));
    cfg->SetActiveFileIndex(index);
    cfg->SetDraw(0, true);
    if (Ident)
        cfg->SetIdent(0, true);
    const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(index);
    if (!fileCfg)
        return nullptr;
    fileCfg->SetDraw(0, true);
    if (Ident)
        fileCfg->SetIdent(0, true);
    return fileCfg;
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
    // Once the main window is up, the user attaches a file to the program's
    // graphic-file layer through Attach and opens map window 0 over it
    // (ShowWindow); FileReady is what Attach answered, WindowOpen whether
    // the window opened. The window; null without it or without the layer.
    static TMapWindow* AttachAndShow(const std::function<bool(TLayerGRF&)>& Attach, bool& FileReady,
                                     bool& WindowOpen)
    {
        TLayerGRF* layer = GrfLayerOfProgram();
        if (!layer)
            return nullptr;
        FileReady = Attach(*layer);
        TMapWindow* window = ShowWindow();
        WindowOpen = window != nullptr;
        return window;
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
