// The creation and editing tool bar in the running program: the program's
// entry in this process on a fresh data folder of the embedded server,
// logged in as the administrator, with the graphic-file layer, the edit
// modes and the object tool bar registered as the program registers them.
// Once the main window is up, the user attaches a graphic file, opens a map
// window, makes lines the active kind, starts the selection and then the
// creation from the object actions: the bar shows itself laid out for lines, and an angle step
// typed into it reaches the running line mode.
#include "GrfStartupWorld.h"

#include "kernel/app/DisplayPieces.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/controls/CrCombos.h"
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
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/modes/EditModeClasses.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/TbGrfEdit.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

namespace grfeditstartuptest {

namespace {

const char* const cPassword = "Tvorba-čar-170";

// What the running program showed.
struct TSeen
{
    bool FileReady = false;
    bool WindowOpen = false;
    bool CreateFound = false;
    TOperatingModeType Mode = omNone;
    bool BarRegistered = false;
    bool BarVisible = false;
    QString BarTitle;
    uint8_t Kind = 0;
    bool AngleShown = false;
    bool BasicChecked = false;
    bool BasicEnabled = false;
    bool PointItemsHidden = false;
    double Angle = -1;
    QStringList AngleList;
};

class GrfEditStartup : public grfstartupworld::GrfStartupWorld
{
protected:
    GrfEditStartup() : GrfStartupWorld(cPassword) {}
    void SetUp() override
    {
        GrfStartupWorld::SetUp();
        RegisterEditModeClasses();
    }
    void TearDown() override
    {
        for (const QString& name : EditModeClassNames())
            RegisterClassCreator(name, {});
        GrfStartupWorld::TearDown();
    }
};

// The user attaches a new file MAPA with the level "Osy" (1) as the active
// file, with level 1 and lines as what is created.
bool AttachFileForLines(TLayerGRF& Layer)
{
    const IGrfFileCfgPtr fileCfg = grfstartupworld::AttachActiveFile(Layer, false);
    if (!fileCfg)
        return false;
    fileCfg->SetActiveLevel(1);
    fileCfg->SetActiveKind(2);
    auto* cfg = dynamic_cast<TLayerGrfCfg*>(Layer.Cfg().get());
    return Layer.IsActiveFile() && cfg->GetActiveKind() == 2;
}

} // namespace

TEST_F(GrfEditStartup, StartingALineShowsTheBarForLinesAndATypedAngleReachesTheMode)
{
    TSeen seen;
    TProgramRun run;
    run.WhenUp = [&](TMapMainForm& Main) {
        if (!AttachAndShow(AttachFileForLines, seen.FileReady, seen.WindowOpen))
            return;
        TMapGUI* gui = MapGUI();
        gui->UpdateControls();
        // The user starts the selection from the modes' menu, which ends the
        // identification the program rests in, and then the creation from
        // the object actions.
        if (QAction* select = gui->GetActions()->Find(QStringLiteral("A_GrfSelectMode")))
            select->trigger();
        gui->UpdateControls();
        QAction* create = gui->GetActions()->Find(QStringLiteral("A_Create"));
        seen.CreateFound = create != nullptr;
        if (create)
            create->trigger();
        seen.Mode = Map->GetOMD()->ActiveMode();
        gui->UpdateControls();
        QCoreApplication::processEvents();
        auto* bar = qobject_cast<TtbGrfEdit*>(gui->FindToolBar(TtbGrfEdit::staticMetaObject));
        seen.BarRegistered = bar != nullptr;
        if (!bar)
            return;
        seen.BarVisible = bar->ToolBar()->isVisible();
        seen.BarTitle = bar->ToolBar()->windowTitle();
        seen.Kind = bar->FKind;
        seen.AngleShown = bar->ItemVisible(bar->LineAngleEdi) && bar->LineAngleEdi->isEnabled();
        seen.BasicChecked = bar->A_GrfEditLineBasicMode->isChecked();
        seen.BasicEnabled = bar->A_GrfEditLineBasicMode->isEnabled();
        seen.PointItemsHidden = !bar->A_GrfEditPointBasicMode->isVisible() && !bar->ItemVisible(bar->KEdi[0]);
        // The user types an angle step of 45 degrees and confirms it.
        bar->LineAngleEdi->setFocus();
        bar->LineAngleEdi->setEditText(QStringLiteral("45"));
        QTest::keyClick(bar->LineAngleEdi->lineEdit(), Qt::Key_Return);
        const IOperatingModePtr mode = Map->GetOMD()->GetRunningMode(omEditLine);
        if (auto* line = dynamic_cast<IOMEditLine*>(mode.get()))
            seen.Angle = line->GetCreateAngle();
        for (int i = 0; i < bar->LineAngleEdi->count(); ++i)
            seen.AngleList << bar->LineAngleEdi->itemText(i);
        Map->GetOMD()->ModeDeactivate(omEditLine);
        (void)Main;
    };
    EXPECT_EQ(Run(run), 0);

    ASSERT_TRUE(run.Up);
    ASSERT_TRUE(seen.FileReady) << Messages.join(u'|').toStdString();
    ASSERT_TRUE(seen.WindowOpen);
    ASSERT_TRUE(seen.CreateFound);
    ASSERT_EQ(seen.Mode, omEditLine) << Messages.join(u'|').toStdString();
    ASSERT_TRUE(seen.BarRegistered);
    EXPECT_TRUE(seen.BarVisible);
    EXPECT_EQ(seen.BarTitle, QStringLiteral("Grafická tvorba/editace"));
    EXPECT_EQ(seen.Kind, TtbGrfEdit::kLine);
    EXPECT_TRUE(seen.AngleShown);
    EXPECT_TRUE(seen.BasicChecked);
    EXPECT_TRUE(seen.BasicEnabled);
    EXPECT_TRUE(seen.PointItemsHidden);
    EXPECT_NEAR(seen.Angle, 3.14159265358979 / 4, 1e-6);
    EXPECT_EQ(seen.AngleList, (QStringList{"0", "45", "90", "60", "30", "15"}));
}

} // namespace grfeditstartuptest
