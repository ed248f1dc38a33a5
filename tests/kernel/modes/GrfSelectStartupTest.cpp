// The graphic selection in the running program: the program's entry in this
// process on a fresh data folder of the embedded server, logged in as the
// administrator, with the graphic-file layer, the selection mode, the object
// tool bar and the identification frame registered as the program registers
// them. Once the main window is up, the user attaches a graphic file with one
// line, opens a map window over it, starts the selection from the modes'
// action and clicks the line: the line is selected, the object tool bar is
// there with the actions of the selected object, and the identification
// window has the frame of graphic objects.
#include "GrfStartupWorld.h"

#include "kernel/app/DisplayPieces.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/grf/GrfIdentFrame.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/ProgramRun.h"
#include "support/SelectionNumbers.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace grfselectstartuptest {

namespace {

const char* const cPassword = "Výběr-myší-27";
const TGrfIdt LineIdt = TGrfIdt::Make(2, 1, 0, 7);

// What the running program showed.
struct TSeen
{
    bool FileReady = false;
    bool WindowOpen = false;
    TOperatingModeType ModeAfterAction = omNone;
    QSet<int32_t> Selected;
    QString Hint;
    bool BarRegistered = false;
    bool BarVisible = false;
    QString BarTitle;
    bool CopyEnabled = false;
    bool CopyOnBar = false;
    bool IdentFrame = false;
    TLayerType Quick = ltNone;
    QSize WindowSize;
};

class GrfSelectStartup : public grfstartupworld::GrfStartupWorld
{
protected:
    GrfSelectStartup() : GrfStartupWorld(cPassword) {}
    void SetUp() override
    {
        GrfStartupWorld::SetUp();
        RegisterGrfIdentFrameClass();
        RegisterLoginGuiPiece(QStringLiteral("TTWIdent"), [] {
            if (TMapGUI* gui = MapGUI())
                gui->RegisterToolWindow<TTWIdent>();
        });
    }
    void TearDown() override
    {
        for (const char* name : {"TGrfIdentFrame", "TTWIdent"})
            RegisterClassCreator(QString::fromLatin1(name), {});
        GrfStartupWorld::TearDown();
    }
};

// Attaches a new file MAPA holding one line, drawn and identifiable in
// window 0, as the active file.
bool AttachFileWithALine(TLayerGRF& Layer)
{
    // The line's level comes with the file, so that the file's display shows it.
    const IGrfFileCfgPtr fileCfg = grfstartupworld::AttachActiveFile(Layer, true, [](IGrfFile& File) {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(LineIdt);
        line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 920), TMapCoordF(1000, 980)});
        line->SetLineWidth({5, muPixel});
        return File.ObjectInsert(line, false);
    });
    return fileCfg && Layer.IsActiveFile();
}

} // namespace

TEST_F(GrfSelectStartup, AClickOnTheMapSelectsTheLineAndTheObjectToolBarShows)
{
    TSeen seen;
    TProgramRun run;
    run.WhenUp = [&](TMapMainForm& Main) {
        TMapWindow* window = AttachAndShow(AttachFileWithALine, seen.FileReady, seen.WindowOpen);
        if (!window)
            return;
        TLayerGRF* layer = GrfLayerOfProgram();
        window->RedrawMap();
        QCoreApplication::processEvents();
        // The user starts the selection as from the modes' menu.
        if (QAction* start = Map->GetGUI()->GetActions()->Find(QStringLiteral("A_GrfSelectMode")))
            start->trigger();
        seen.ModeAfterAction = Map->GetOMD()->ActiveMode();
        seen.Quick = window->QuickInfo(TMapCoordF(1000, 950), {ltGrf}).Layer;
        seen.WindowSize = window->size();
        const TPointF at = window->GetProjection()->TransformR2WF(TMapCoordF(1000, 950));
        const QPoint pixel(int(at.X), int(at.Y));
        QTest::mouseMove(window, pixel);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, pixel);
        seen.Selected = SelectionNumbers(layer->SelectFile());
        seen.Hint = Map->GetOMD()->Hint();
        TMapGUI* gui = MapGUI();
        auto* bar = gui ? qobject_cast<TTbObjectTool*>(gui->FindToolBar(TTbObjectTool::staticMetaObject)) : nullptr;
        seen.BarRegistered = bar != nullptr;
        if (bar) {
            gui->UpdateControls();
            seen.BarVisible = bar->ToolBar()->isVisible();
            seen.BarTitle = bar->ToolBar()->windowTitle();
            QAction* copy = bar->FDbActions[dbaCopy];
            seen.CopyEnabled = copy && copy->isEnabled();
            const QAction* edit = bar->FDbActions[dbaGrfEdit];
            seen.CopyOnBar = edit && bar->ToolBar()->actions().contains(const_cast<QAction*>(edit));
        }
        if (TTWIdent* ident = TTWIdent::Find())
            seen.IdentFrame = qobject_cast<TGrfIdentFrame*>(ident->LayerFrame(ltGrf)) != nullptr;
        (void)Main;
    };
    EXPECT_EQ(Run(run), 0);

    ASSERT_TRUE(run.Up);
    ASSERT_TRUE(seen.FileReady) << Messages.join(u'|').toStdString();
    ASSERT_TRUE(seen.WindowOpen);
    EXPECT_EQ(seen.ModeAfterAction, omGrfSelect);
    EXPECT_EQ(seen.Quick, ltGrf) << seen.WindowSize.width() << "x" << seen.WindowSize.height();
    EXPECT_EQ(seen.Selected, QSet<int32_t>{LineIdt.Number});
    EXPECT_TRUE(seen.Hint.startsWith(QStringLiteral("Vybráno: "))) << seen.Hint.toStdString();
    ASSERT_TRUE(seen.BarRegistered);
    EXPECT_TRUE(seen.BarVisible);
    EXPECT_EQ(seen.BarTitle, QStringLiteral("Nástroje objektu"));
    EXPECT_TRUE(seen.CopyEnabled);
    EXPECT_TRUE(seen.CopyOnBar);
    EXPECT_TRUE(seen.IdentFrame);
}

} // namespace grfselectstartuptest
