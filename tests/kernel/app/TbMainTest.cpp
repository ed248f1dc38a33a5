// The main tool bar as the login brings it: the buttons of the view and
// edit modes that exist, and with a graphic-file layer the layer's actions
// that the action table marks for the bar, between the table's groups.
#include "kernel/app/TbMain.h"

#include "kernel/app/TbMainMenu.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/display/TbMeasureDistance.h"
#include "kernel/layers/grf/LayerGrf.h"

#include "MainToolBarsFixture.h"

#include <QAction>
#include <QDockWidget>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

namespace tbmaintest {

namespace {

// The actions of modules that are not in this program yet, under the names
// the bar asks for.
const QStringList cStandInNames = {"A_GrfSelectMode", "A_Ident", "A_Zoom",      "A_Move",
                                   "A_Print",         "A_Geodetic1", "A_FollowGoFar"};

class TStandInActions : public TMapActionModule
{
public:
    explicit TStandInActions(const QStringList& Names)
    {
        setObjectName(QStringLiteral("StandInActions"));
        for (const QString& name : Names)
            AddAction(name, name);
    }
};

// The program's layers with the graphic-file layer alone.
class TGrfLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    TLayerGRFPtr Grf = std::make_shared<TLayerGRF>();
};

struct TMainCase
{
    const char* Name;
    // The stand-ins of the modes not yet built are registered.
    bool StandIns;
    bool GrfLayer;
    // Table rows marked for the bar; their actions are registered unless
    // named in Unregistered.
    std::vector<TDBAction> Marked;
    QStringList Unregistered;
    // The bar's items: action names, "-" for a separator.
    QStringList Expected;
};

void PrintTo(const TMainCase& Case, std::ostream* Os) { *Os << Case.Name; }

const QStringList cNine = {"A_GrfSelectMode", "A_Ident",     "A_Zoom",        "A_Move",      "A_MeasureDistance",
                           "A_Print",         "-",           "A_Geodetic1",   "A_FollowGoFar", "A_ShiftMode", "-"};

const TMainCase cMainCases[] = {
    // Of this program's pieces only the measuring bar and the kernel's
    // actions give buttons; the separators stand all the same.
    {"KernelPiecesAlone", false, false, {}, {}, {"A_MeasureDistance", "-", "A_ShiftMode", "-"}},
    {"NineWithoutLayer", true, false, {}, {}, cNine},
    // A marked row is ignored while the program has no graphic-file layer.
    {"MarkedWithoutLayer", true, false, {dbaGrfEdit}, {}, cNine},
    {"LayerNothingMarked", true, true, {}, {}, cNine + QStringList{"-", "-", "-", "-", "-"}},
    {"LayerMarkedInTableOrder",
     true,
     true,
     {dbaApp2, dbaDelete, dbaGrfEdit, dbaInfo},
     {},
     cNine + QStringList{"A_GrfEdit", "-", "A_GrfDelete", "-", "-", "A_Info", "-", "-", "A_AppTool"}},
    {"MarkedButNotRegistered", true, true, {dbaGrfEdit, dbaLock}, {"A_Lock"},
     cNine + QStringList{"A_GrfEdit", "-", "-", "-", "-", "-"}},
};

class MainToolBar : public TMainToolBarsTest, public testing::WithParamInterface<TMainCase>
{
protected:
    void TearDown() override
    {
        Map->SetLayers(nullptr);
        TMainToolBarsTest::TearDown();
        ResetDbActionTable();
    }
    // The bar's items as names.
    static QStringList Items(const TTbMain* Bar)
    {
        QStringList result;
        for (const QAction* a : Bar->ToolBar()->actions())
            result << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return result;
    }
};

TEST_P(MainToolBar, HoldsTheModesButtonsAndTheLayersMarkedActions)
{
    const TMainCase& c = GetParam();
    if (c.GrfLayer)
        Map->SetLayers(std::make_shared<TGrfLayers>());
    // The application's row of its own, next to the kernel's.
    TDbActionRec app;
    app.Name = QStringLiteral("A_AppTool");
    app.Caption = QStringLiteral("Nástroj aplikace");
    SetDbActionRec(dbaApp2, app);
    QStringList names;
    for (const TDBAction action : c.Marked) {
        TDbActionRec rec = DbActionRec(action);
        rec.AddTo.Include(TDbActionAddType::atMain);
        SetDbActionRec(action, rec);
        if (!c.Unregistered.contains(rec.Name))
            names << rec.Name;
    }
    if (c.StandIns)
        names += cStandInNames;
    if (!names.isEmpty())
        Gui->RegisterActionModule(new TStandInActions(names));
    RegisterPieces({"TTbMainMenu", "TTbMain", "TtbMeasureDistance", "TTbFind", "TMapKernelActions"});
    Start();

    auto* bar = qobject_cast<TTbMain*>(Gui->FindToolBar(TTbMain::staticMetaObject));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Items(bar), c.Expected);
    // Every button is the registry's action of its name.
    for (QAction* a : bar->ToolBar()->actions()) {
        if (!a->isSeparator()) {
            EXPECT_EQ(Gui->Actions().Find(a->objectName()), a) << a->objectName().toStdString();
        }
    }
    // The geodetic and contour buttons are kept for the tools that follow
    // them, and stay null while their modules are missing.
    QAction* geodetic = Gui->Actions().Find(QStringLiteral("A_Geodetic1"));
    QAction* contour = Gui->Actions().Find(QStringLiteral("A_FollowGoFar"));
    EXPECT_EQ(bar->BtnGeodetic ? bar->BtnGeodetic->defaultAction() : nullptr, geodetic);
    EXPECT_EQ(bar->BtnFollowContour ? bar->BtnFollowContour->defaultAction() : nullptr, contour);
    EXPECT_EQ(bar->BtnGeodetic != nullptr, c.StandIns);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainToolBar, testing::ValuesIn(cMainCases),
                         [](const testing::TestParamInfo<TMainCase>& Info) { return std::string(Info.param.Name); });

class MainToolBarPlace : public TMainToolBarsTest
{
};

TEST_F(MainToolBarPlace, StandsAtTheLeftEdgeShownUnderItsCaptionWithTheModesSettings)
{
    RegisterPieces({"TTbMain"});
    Start();
    auto* bar = qobject_cast<TTbMain*>(Gui->FindToolBar(TTbMain::staticMetaObject));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ToolBar()->windowTitle(), QStringLiteral("Hlavní nástroje"));
    EXPECT_EQ(bar->CurrentDock(), 2);
    EXPECT_TRUE(bar->DefaultVisible);
    EXPECT_TRUE(bar->ToolVisible());
    EXPECT_EQ(bar->ImageIndex, 23);
    EXPECT_EQ(bar->CfgFrame(), QStringLiteral("Modes"));
    EXPECT_EQ(bar->objectName(), QStringLiteral("TTbMain"));
}

} // namespace

} // namespace tbmaintest
