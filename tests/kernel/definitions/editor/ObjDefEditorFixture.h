// A classic guard: several test files of one unit include this header.
#ifndef KARBO_TESTS_OBJDEF_EDITOR_FIXTURE_H
#define KARBO_TESTS_OBJDEF_EDITOR_FIXTURE_H
// The world the definition editor opens in: the main window's GUI registry
// (GuiRegistryFixture.h) with the application's own mode dispatcher and
// snapping manager, the user's configuration in memory, and the kernel's
// tool bars, modes and modules registered by class name as the program
// registers them. Everything the editor replaces is compared afterwards.
#include "kernel/app/DisplayPieces.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/app/GuiRegistryFixture.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/SnapMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QFile>

namespace karbo::test {

// The logged-in user's configuration in memory.
class TEditorCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Store; }
};

// A mode that does nothing but run.
class TIdleMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
};

// The transformation mode as the editor meets it: what it is given is kept.
class TFakeTranMode : public TOperatingMode, public IOMGrfTran
{
public:
    using TOperatingMode::TOperatingMode;
    void SetTranMode(TTranMode Value) override { Mode = Value; }
    void SetCallBack(const TGrfTranCallBack& Value) override { CallBack = Value; }
    void SetAllowAcceptObject(bool Value) override { AllowAccept = Value; }
    void Assign(const std::shared_ptr<IMapObjects>& Value, const TGrfDrawCfg&, const TMapRectF& R) override
    {
        Objects = Value;
        Rect = R;
    }
    ::TTranMode Mode = tmTransformation;
    TGrfTranCallBack CallBack;
    bool AllowAccept = true;
    std::shared_ptr<IMapObjects> Objects;
    TMapRectF Rect;
};

class TObjDefEditorTest : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Omd = std::make_shared<TMapOMD>();
        Snap = std::make_shared<TSnapMgr>();
        Map->SetOMD(Omd);
        Map->SetSnap(Snap);
        Map->SetCfg(Cfg);
        Map->SetPaint(TPaintMgr::Create(nullptr));
        // Objects draw only where the database layer and the graphic-file
        // cache exist; neither holds anything here.
        Map->SetIda(std::make_shared<TidaManager>());
        Map->SetGRFCache(TGrfCache::Create());
        // The editors' grids and switches start from their defaults in every
        // case: the process's own home keeps what earlier cases stored.
        for (bool registry : {false, true}) {
            TFormStorage store;
            store.UseRegistry = registry;
            QFile::remove(store.FileName());
        }
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterDisplayStartupPieces();
        RegisterKernelActions();
        RegisterAttributesClasses();
    }
    void TearDown() override
    {
        Editor.reset();
        ClearClassCreators();
        TGuiRegistryTest::TearDown();
    }

    // The application's services are in place and no editor is open.
    void ExpectApplicationBack() const
    {
        EXPECT_EQ(Map->GetGUI(), std::static_pointer_cast<IMapGUI>(Gui));
        EXPECT_EQ(Map->GetOMD(), std::static_pointer_cast<IMapOMD>(Omd));
        EXPECT_EQ(Map->GetSnap(), std::static_pointer_cast<ISnapMgr>(Snap));
        EXPECT_EQ(ActiveObjDefDlg, nullptr);
    }

    // Opens the editor on Def, shown offscreen with its panel laid out.
    TObjDefDlg& OpenEditor(uint8_t Kind, const IObjDefPtr& Def)
    {
        Editor = std::make_unique<TObjDefDlg>(Kind, QStringLiteral("DefsData"), QStringLiteral("Znacky"), QString());
        Editor->SetObj(Def);
        Editor->resize(400, 300);
        Editor->show();
        QApplication::processEvents();
        return *Editor;
    }

    // Runs a mode of kind Mode in the registry's dispatcher now.
    static void RunMode(TOperatingModeType Mode)
    {
        Map->GetOMD()->RegisterMode(Mode, QStringLiteral("TIdleMode"), [](TOperatingModeType M, TDBAction A) {
            return std::static_pointer_cast<IOperatingMode>(TOperatingMode::Create<TIdleMode>(M, A));
        });
        Map->GetOMD()->ModeActivate(Mode, dbaNone);
    }

    std::unique_ptr<TObjDefDlg> Editor;
    std::shared_ptr<TMapOMD> Omd;
    std::shared_ptr<TSnapMgr> Snap;
    std::shared_ptr<TEditorCfg> Cfg = std::make_shared<TEditorCfg>();
};

} // namespace karbo::test

#endif
