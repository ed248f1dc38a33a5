// The snap and grid tool bars in the application's GUI registry, over the
// real snapping manager, dispatcher and paint manager's grid: one-shot and
// standing snap modes, the forced snap, the grid's origin and direction
// through the running mode's active point and its cells typed into the edits.
#include "MeasureWorld.h"
#include "OverlayDoubles.h"

#include "kernel/display/TbGrid.h"
#include "kernel/display/TbSnap.h"

#include <QLineEdit>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>

namespace snapgridtoolbarstest {

using namespace karbo::test;

// Expected texts hold Czech letters as UTF-8 bytes, so they are decoded explicitly before they are
// compared with captions and tool tips.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// Registers both bars in the measuring world's GUI. The tests trigger the bars' actions or type
// into their edits, then read the snapping manager and the grid, or change those directly, call
// Idle and read the bars.
class SnapBars : public TMeasureWorld
{
protected:
    void SetUp() override
    {
        TMeasureWorld::SetUp();
        SnapBar = Gui->RegisterToolBar<TTbSnap>();
        GridBar = Gui->RegisterToolBar<TTbGrid>();
        // Both bars are registered before the configuration is loaded and the GUI activated. The
        // storage is newly created, so no settings from another test reach them.
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        // The standing and the one-shot mode start out equal, so exactly one action is checked at
        // first. The cell of 2 by 2 is the value the edit tests start from.
        Snap->SetSnapMode(smPoint);
        Snap->SetSnapOnce(smPoint);
        Grid()->SetWidth(2);
        Grid()->SetHeight(2);
        Idle();
    }
    // Brings the bars up to date with the managers. Call it after changing a mode, a window or the
    // grid directly and before reading enabled states or edit texts.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // The cast gives null if the paint manager's grid is not a TGridMgr. The callers dereference
    // the result at once.
    std::shared_ptr<TGridMgr> Grid() const { return std::dynamic_pointer_cast<TGridMgr>(Paint->GetGrid()); }
    static int ImageOf(const QAction* A) { return A->property("ImageIndex").toInt(); }
    // The result is in order of mode number, because ModeActions is indexed by TSnapMode. The
    // lists it is compared with need the same order, as in {smPoint, smLine}.
    QList<TSnapMode> Checked() const
    {
        QList<TSnapMode> r;
        for (unsigned m = 0; m < SnapModeCount; ++m)
            if (SnapBar->ModeActions[m]->isChecked())
                r << TSnapMode(m);
        return r;
    }
    // An object's line in window 0 from pixel A to pixel B.
    void Outline(QPointF A, QPointF B)
    {
        // The object must be announced before its outline: the manager files an outline under the
        // active object and drops it if there is none.
        TSnapInfo info;
        info.Layer = ltGrf;
        info.TableName = QStringLiteral("G");
        Snap->ObjectAdd(0, info);
        Snap->OutlineAdd(0, TDynCoordIArray{CoordFToI(At(A.x(), A.y())), CoordFToI(At(B.x(), B.y()))}, false);
    }
    void Type(QLineEdit* Edit, const QString& Text)
    {
        // QLineEdit::setText emits neither returnPressed nor editingFinished. The Return key is
        // what enters the value as a user would.
        Edit->setText(Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    }

    TTbSnap* SnapBar = nullptr;
    TTbGrid* GridBar = nullptr;
};

TEST_F(SnapBars, PropertiesOfBothBars)
{
    EXPECT_EQ(SnapBar->ToolBar()->windowTitle(), u("Příchyt"));
    EXPECT_EQ(SnapBar->ImageIndex, 516);
    EXPECT_EQ(SnapBar->CfgFrame(), u("Modes\\Snap"));
    EXPECT_EQ(SnapBar->A_SnapNearest->text(), u("Příchyt na nejbližší bod"));
    EXPECT_EQ(SnapBar->A_SnapNearest->property("GroupIndex").toInt(), 4);
    // The trailing space belongs to the expected text. The button on the bar carries a longer tip
    // of its own, so the action and its widget are checked separately.
    EXPECT_EQ(SnapBar->A_SnapMake->toolTip(), u("Vynutit příchyt "));
    EXPECT_EQ(SnapBar->ToolBar()->widgetForAction(SnapBar->A_SnapMake)->toolTip(),
              u("Vynutit příchyt aktivního prvku"));
    EXPECT_EQ(GridBar->ToolBar()->windowTitle(), u("Mřížka"));
    EXPECT_EQ(GridBar->ImageIndex, 112);
    EXPECT_EQ(GridBar->A_GridRotation->toolTip(), u("Natočit mřížku tak aby osa procházela aktivním bodem"));
    EXPECT_EQ(GridBar->GridRotationEdi->toolTip(), u("Natočení mřížky [°]"));
    EXPECT_EQ(GridBar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
}

// One click sets the one-shot mode and leaves the standing one alone, so both actions are checked
// until a snap succeeds. Then the one-shot mode falls back to smPoint.
TEST_F(SnapBars, OneClickIsForTheNextSnapThenTheStandingModeComesBack)
{
    EXPECT_EQ(Checked(), (QList<TSnapMode>{smPoint}));
    SnapBar->A_SnapLine->trigger();
    EXPECT_EQ(Snap->GetSnapOnce(), smLine);
    EXPECT_EQ(Snap->GetSnapMode(), smPoint);
    EXPECT_EQ(Checked(), (QList<TSnapMode>{smPoint, smLine}));
    // While it waits as the one-shot mode, the line action shows the second of its images, 95.
    // After the snap it is back at 88.
    EXPECT_EQ(ImageOf(SnapBar->A_SnapLine), TTbSnap::ModeImages(smLine)[1]);
    EXPECT_EQ(ImageOf(SnapBar->A_SnapLine), 95);
    EXPECT_EQ(ImageOf(SnapBar->A_SnapPoint), 85);

    // A successful snap: the measuring mode takes a point on the line.
    const auto mode = Start();
    Outline({100, 200}, {300, 200});
    // The pointer is two pixels off the line at y 200, so the point taken must be the foot at
    // (200, 200), not the pressed pixel.
    Press({200, 202}, {}, Qt::RightButton);
    Release({200, 202}, {}, Qt::RightButton);
    ASSERT_EQ(mode->GetPoints().size(), 1);
    EXPECT_EQ(Pixel(mode->GetPoints()[0]).toPoint(), QPoint(200, 200));
    Idle();
    EXPECT_EQ(Checked(), (QList<TSnapMode>{smPoint}));
    EXPECT_EQ(ImageOf(SnapBar->A_SnapLine), 88);
}

TEST_F(SnapBars, SecondClickMakesTheStandingModeThatIsSaved)
{
    // The first click makes smCross the one-shot mode, the second makes it the standing mode,
    // which unchecks smPoint.
    SnapBar->A_SnapCross->trigger();
    SnapBar->A_SnapCross->trigger();
    EXPECT_EQ(Snap->GetSnapMode(), smCross);
    EXPECT_EQ(Checked(), (QList<TSnapMode>{smCross}));
    const auto store = TMapCfgStorage::Create();
    Snap->SaveConfiguration(store, QStringLiteral("Modes\\Snap"));
    // The fallback 255 differs from smCross, so an entry that was not written cannot pass.
    EXPECT_EQ(store->ReadByte(QStringLiteral("Modes\\Snap"), QStringLiteral("SnapMode"), 255), uint8_t(smCross));
}

TEST_F(SnapBars, EverythingWaitsWhileTheIntersectionConstructionRuns)
{
    Start();
    // With stClick included the top mode does snap on click, which otherwise enables A_SnapMake.
    // That it is disabled here is therefore due to the running construction.
    StartOther(omIntersection)->Snaps.Include(stClick);
    Idle();
    for (QAction* a : SnapBar->ModeActions)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(SnapBar->A_SnapMake->isEnabled());
    Omd->ModeDeactivate(omIntersection);
    Idle();
    for (QAction* a : SnapBar->ModeActions)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

struct TMakeCase
{
    const char* Name;
    bool Measuring;
    bool OtherOnTop;
    bool Window;
    bool Enabled;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TMakeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TMakeCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class SnapMake : public SnapBars, public ::testing::WithParamInterface<TMakeCase>
{
};

TEST_P(SnapMake, EnabledWithWindowAndTopModeSnappingOnClick)
{
    const TMakeCase& c = GetParam();
    if (c.Measuring)
        Start();
    // The zoom mode covers the measuring mode. The action must go by the top mode alone, even
    // though the one beneath would take the snap.
    if (c.OtherOnTop)
        StartOther(omZoom);
    if (!c.Window)
        Windows->SetActive(3);
    Idle();
    EXPECT_EQ(SnapBar->A_SnapMake->isEnabled(), c.Enabled);
}

// Only MeasuringOnTop meets all the conditions. NoMode lacks a mode, the third case lacks click
// snapping on top, and the last lacks the window.
INSTANTIATE_TEST_SUITE_P(Cases, SnapMake,
                         ::testing::Values(TMakeCase{"NoMode", false, false, true, false},
                                           TMakeCase{"MeasuringOnTop", true, false, true, true},
                                           TMakeCase{"ModeWithoutClickSnapOnTop", true, true, true, false},
                                           TMakeCase{"NoActiveWindow", true, false, false, false}));

TEST_F(SnapBars, ForcedSnapMovesTheActivePointToTheGrid)
{
    // Snapping to the grid is switched on for each window separately, here for window 0.
    Grid()->SetWindowSnap(0, true);
    const auto mode = Start();
    const TMapCoordF node = Grid()->Snap(At(200, 150));
    // The second point starts about one pixel off the grid node in both directions, so the forced
    // snap has a visible distance to move it.
    const QPoint near = Pixel(node).toPoint() + QPoint(1, 1);
    mode->SetPoints(TDynCoordFArray{At(100, 100), At(near.x(), near.y())});
    // The selected point is the mode's active point.
    Click(near);
    Idle();
    ASSERT_TRUE(SnapBar->A_SnapMake->isEnabled());
    SnapBar->A_SnapMake->trigger();
    ASSERT_EQ(mode->GetPoints().size(), 2);
    EXPECT_LT(CoordDistance(mode->GetPoints()[1], node), 0.0001);
    EXPECT_EQ(mode->UndoCaption(), u("na mřížku"));
}

// ---- the grid bar --------------------------------------------------------------------------

TEST_F(SnapBars, GridActionsNeedAnActivePoint)
{
    EXPECT_FALSE(GridBar->A_GridOrigin->isEnabled());
    EXPECT_FALSE(GridBar->A_GridRotation->isEnabled());
    const auto mode = Start();
    Idle();
    // A running mode is not enough: until it has a point there is no active point to put the
    // origin on.
    EXPECT_FALSE(GridBar->A_GridOrigin->isEnabled());
    mode->SetPoints(Points({{100, 100}}));
    Idle();
    EXPECT_TRUE(GridBar->A_GridOrigin->isEnabled());
    // The origin is still at zero.
    EXPECT_FALSE(GridBar->A_GridRotation->isEnabled());
}

TEST_F(SnapBars, OriginAndDirectionThroughTheActivePoint)
{
    const auto mode = Start();
    mode->SetPoints(Points({{100, 100}}));
    Idle();
    GridBar->A_GridOrigin->trigger();
    EXPECT_LT(CoordDistance(Grid()->GetOrigin(), mode->GetPoints()[0]), 0.0001);
    Idle();
    // The origin is the active point itself.
    EXPECT_FALSE(GridBar->A_GridRotation->isEnabled());

    // The new active point is 60 pixels in x and 23 in y from the origin, about 21 degrees off an
    // axis, so the rotation cannot stay zero.
    mode->SetPoints(Points({{100, 100}, {160, 123}}));
    Idle();
    ASSERT_TRUE(GridBar->A_GridRotation->isEnabled());
    GridBar->A_GridRotation->trigger();
    EXPECT_NE(Grid()->GetRotation(), 0.0f);
    // In the grid's own cells the active point lies on one of its axes.
    TTransformation inverse = Grid()->GridTransformation();
    // Inversion works in place on a copy and turns map coordinates into grid cells. Either axis
    // may pass through the point, hence the smaller of the two cell coordinates must be close to
    // zero.
    inverse.Inversion();
    const TMapCoordF cell = inverse.T(mode->GetPoints()[1]);
    EXPECT_LT(std::min(std::fabs(cell.X), std::fabs(cell.Y)), 1e-3) << cell.Y << " " << cell.X;
}

TEST_F(SnapBars, EditsSetTheGridAndRecomposeEveryWindow)
{
    // The second window counts its redraws, which shows that an edit recomposes more than window
    // 0. Each accepted value adds one.
    auto second = std::make_shared<TMapWindowDouble>(1);
    Windows->SetWindow(1, second);
    Idle();
    EXPECT_EQ(GridBar->GridWidthEdi->text(), u("2"));
    // The decimal comma is read as 2.5.
    Type(GridBar->GridWidthEdi, u("2,5"));
    EXPECT_DOUBLE_EQ(Grid()->GetWidth(), 2.5);
    EXPECT_EQ(second->ModeRedraws, 1);
    Type(GridBar->GridHeightEdi, u("3"));
    EXPECT_DOUBLE_EQ(Grid()->GetHeight(), 3);
    EXPECT_EQ(second->ModeRedraws, 2);
    // The edit takes degrees and the grid keeps radians: 30 becomes about 0.5236, and after Idle
    // the edit shows 30 again.
    Type(GridBar->GridRotationEdi, u("30"));
    EXPECT_NEAR(Grid()->GetRotation(), 30 * std::numbers::pi / 180, 1e-6);
    EXPECT_EQ(second->ModeRedraws, 3);
    EXPECT_TRUE(Sound->Beeps.isEmpty());
    Idle();
    EXPECT_EQ(GridBar->GridRotationEdi->text(), u("30"));
}

struct TBadCase
{
    const char* Name;
    const char* Text;
};

void PrintTo(const TBadCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class GridBadWidth : public SnapBars, public ::testing::WithParamInterface<TBadCase>
{
};

// A refused text leaves the width at 2, redraws nothing and beeps once. The edit shows the old
// value again without a call of Idle.
TEST_P(GridBadWidth, ChangesNothingAndSoundsTheError)
{
    auto second = std::make_shared<TMapWindowDouble>(1);
    Windows->SetWindow(1, second);
    Type(GridBar->GridWidthEdi, u(GetParam().Text));
    EXPECT_DOUBLE_EQ(Grid()->GetWidth(), 2);
    EXPECT_EQ(second->ModeRedraws, 0);
    EXPECT_EQ(Sound->Beeps, (QList<TBeepType>{btError}));
    EXPECT_EQ(GridBar->GridWidthEdi->text(), u("2"));
}

// Width must be a number above zero, and 1000,5 already lies beyond the upper limit.
INSTANTIATE_TEST_SUITE_P(Cases, GridBadWidth,
                         ::testing::Values(TBadCase{"Zero", "0"}, TBadCase{"Negative", "-2"},
                                           TBadCase{"NoNumber", "abc"}, TBadCase{"AboveRange", "1000,5"}));

} // namespace snapgridtoolbarstest
