// The creation and editing tool bar over doubles of the edit modes in the
// application's GUI registry: when it is usable, the mode it finds, its
// layout per kind, the values it shows and the values typed into it, the
// keys it gives, the construction lists, the information items, the drawing
// setting, the text box, the point reduction and the group transformation.
#include "TbGrfEditWorld.h"

#include "kernel/base/PictureTypes.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/ShortCuts.h"
#include "kernel/forms/InputEditDlg.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace tbgrfedittest {

using namespace tbgrfeditworld;

// The modes hold angles in radians while the bar shows degrees, so the tests set fractions of Pi:
// Pi / 6 must appear as 30.
constexpr double Pi = 3.14159265358979323846;

// The table fixtures derive from this class, so the arranging functions of their cases can take
// one common type and reach the modes, the log and the bar through it.
class GrfEditBar : public GrfEditBarWorld
{
};

// ---- usable or not -------------------------------------------------------------------------------

struct TUsableCase
{
    const char* Name;
    // Brings the modes and the application into the state under test. It runs inside the test,
    // because the fixture does not exist yet when the table is built.
    std::function<void(GrfEditBar&)> Arrange;
    // Usable and OnTop are independent. Below a zoom the bar is usable but its mode is not on top;
    // without an active window the mode is on top but the bar is not usable.
    bool Usable;
    bool OnTop;
    bool RunningFound;
};
// Makes a failing case print its name instead of the bytes of the structure. The other tables have
// the same overload for their own case types.
void PrintTo(const TUsableCase& c, std::ostream* os) { *os << c.Name; }

class UsableTable : public GrfEditBar, public testing::WithParamInterface<TUsableCase>
{
};

TEST_P(UsableTable, RefreshFindsTheModeAndEnablesByIt)
{
    const TUsableCase& c = GetParam();
    c.Arrange(*this);
    // Arrange only changes modes and application state. What the bar made of that is read after
    // this refresh.
    Idle();
    EXPECT_EQ(Bar->Usable(), c.Usable);
    EXPECT_EQ(Bar->OnTop(), c.OnTop);
    EXPECT_EQ(Bar->RunningMode() != nullptr, c.RunningFound);
    // The line layout stays whatever runs above it.
    EXPECT_EQ(Bar->FKind, TtbGrfEdit::kLine);
    // Commands that change the object need both conditions, so a zoom above the line mode switches
    // them off although the mode is still found.
    EXPECT_EQ(Bar->A_GrfEditLineBasicMode->isEnabled(), c.Usable && c.OnTop);
    EXPECT_EQ(Bar->A_GrfEditLineCutMode->isEnabled(), c.Usable && c.OnTop);
    EXPECT_EQ(Bar->A_GrfDrawObject->isEnabled(), c.Usable && c.OnTop);
    // The drawing command is greyed out when it cannot be used, but it does not disappear from the
    // bar.
    EXPECT_TRUE(Bar->A_GrfDrawObject->isVisible());
    // The information command only reads from the mode, so it follows Usable alone and stays on
    // below a zoom.
    EXPECT_EQ(Bar->A_GrfEditShowInfo->isEnabled(), c.Usable);
    EXPECT_TRUE(SharedKeys().isEmpty()) << SharedKeys().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, UsableTable,
    testing::Values(
        TUsableCase{"line_on_top", [](GrfEditBar& t) { t.Start<TLineDouble>(omEditLine, 2); }, true, true, true},
        TUsableCase{"no_active_window",
                    [](GrfEditBar& t) {
                        t.Start<TLineDouble>(omEditLine, 2);
                        // The line mode is left running, so it is still found and still on top.
                        // Only Usable drops.
                        t.Gui->Windows->Active = nullptr;
                    },
                    false, true, true},
        TUsableCase{"tracked_process",
                    [](GrfEditBar& t) {
                        t.Start<TLineDouble>(omEditLine, 2);
                        SetAppState(asProcess);
                    },
                    false, true, true},
        TUsableCase{"working_mode_without_edit", [](GrfEditBar& t) { t.Omd->ModeActivate(omIdent, dbaNone); }, false,
                    false, false},
        TUsableCase{"line_under_zoom",
                    [](GrfEditBar& t) {
                        t.Start<TLineDouble>(omEditLine, 2);
                        // The zoom becomes the active mode while the line mode goes on running
                        // below it, so the bar must look beneath the top mode to find it.
                        t.Omd->ModeActivate(omZoom, dbaNone);
                    },
                    true, false, true}),
    [](const testing::TestParamInfo<TUsableCase>& i) { return std::string(i.param.Name); });

struct TLockCase
{
    const char* Name;
    uint8_t Kind;
    // Read only for a point, where it is handed to the mode. The picture case carries a value that
    // has no effect.
    bool Sizing;
    bool LockEnabled;
};
void PrintTo(const TLockCase& c, std::ostream* os) { *os << c.Name; }

class LockUnderZoom : public GrfEditBar, public testing::WithParamInterface<TLockCase>
{
};

TEST_P(LockUnderZoom, InfoAndLockStayEnabledBelowAZoom)
{
    const TLockCase& c = GetParam();
    // Two modes are enough for this table: every kind other than a point starts the picture mode.
    if (c.Kind == TtbGrfEdit::kPoint)
        Start<TPointDouble>(omEditPoint, 1)->Sizing = c.Sizing;
    else
        Start<TPictureDouble>(omEditPicture, 7);
    // The object's mode must be started first, since the zoom has to lie above it.
    Omd->ModeActivate(omZoom, dbaNone);
    Idle();
    EXPECT_EQ(Bar->FKind, c.Kind);
    EXPECT_EQ(Bar->A_GrfEditLockAspect->isEnabled(), c.LockEnabled);
    EXPECT_FALSE(Bar->A_GrfDrawObject->isEnabled());
    // Both basic sub-mode actions are checked whichever kind runs: one has its mode covered by the
    // zoom, the other belongs to a kind that is not running.
    for (QAction* a : {Bar->A_GrfEditPointBasicMode, Bar->A_GrfEditPictureBasicMode})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(TbGrfEdit, LockUnderZoom,
                         testing::Values(TLockCase{"point_sizing", 1, true, true},
                                         TLockCase{"point_fixed_size", 1, false, false},
                                         TLockCase{"picture", 7, true, true}),
                         [](const testing::TestParamInfo<TLockCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, TheKindComesFromTheRunningObjectElseFromTheLayersActiveKind)
{
    // Laid out at the start for the active kind of the active file.
    EXPECT_EQ(Bar->FKind, TtbGrfEdit::kLine);
    // Changing the active kind of the layer does not reach the bar by itself. The refresh that
    // follows must leave the layout as it was.
    FileCfg()->SetActiveKind(3);
    Idle();
    // Without a mode on top the layout stays...
    EXPECT_EQ(Bar->FKind, TtbGrfEdit::kLine);
    // ...until the bar is laid out again.
    Bar->PrecisionMnuClick();
    EXPECT_EQ(Bar->FKind, TtbGrfEdit::kArea);
    // A running mode's object decides over the active kind.
    Start<TTextDouble>(omEditText, 4);
    EXPECT_EQ(Bar->FKind, TtbGrfEdit::kText);
    EXPECT_TRUE(Bar->A_GrfEditTextBasicMode->isVisible());
    EXPECT_FALSE(Bar->A_GrfEditLineBasicMode->isVisible());
}

// ---- layout ------------------------------------------------------------------------------------

// One spin edit as the layout should set it.
struct TSpinRow
{
    // Zero-based index into KEdi, while the failure messages count from K1. Edit 4 is therefore
    // reported as K5.
    int Edit;
    const char* Caption;
    const char* Hint;
    // Decides the expected number type of the edit. An integer row has no decimals to compare and
    // gives -1 there.
    bool Integer;
    double Min;
    double Max;
    int Decimals; // below 0: not checked
    double Step;
    const char* Unit;
};

struct TLayoutCase
{
    const char* Name;
    TOperatingModeType Mode;
    uint8_t Kind;
    // Only the edits the kind uses. An edit without a row is expected to be hidden, so an empty
    // list means that all six are hidden.
    std::vector<TSpinRow> Rows;
};
void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.Name; }

// Ellipse and arc share these rows. The density is the only integer among them: 0 to 3600 in steps
// of 10, with an empty unit.
const std::vector<TSpinRow> ShapeRows = {
    {0, "Poloměr I", "První poloměr", false, 0.001, 10000, 3, 1, "m"},
    {1, "Poloměr II", "Druhý poloměr", false, 0.001, 10000, 3, 1, "m"},
    {2, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
    {3, "Poč. úhel", "Počáteční úhel", false, -720, 720, 1, 5, "°"},
    {4, "Koncový úhel", "Koncový úhel", false, -720, 720, 1, 5, "°"},
    {5, "Hustota", "Hustota vrcholů (na celý kruh)", true, 0, 3600, -1, 10, ""}};

class LayoutTable : public GrfEditBar, public testing::WithParamInterface<TLayoutCase>
{
};

TEST_P(LayoutTable, TheSpinEditsOfTheKind)
{
    const TLayoutCase& c = GetParam();
    // The mode type is known only at run time, so the mode is activated through the manager
    // instead of the typed Start. The cast to the common base then gives access to its object.
    Omd->ModeActivate(c.Mode, dbaCreate);
    if (auto* m = dynamic_cast<TBarModeBase*>(Omd->GetRunningMode(c.Mode).get())) {
        m->Obj = NewMapObject<TTestObj<1>>();
        // The kind goes into the identity of the object, and that identity is what the layout is
        // chosen by.
        m->Obj->SetIdt(TGrfIdt::Make(c.Kind, 1, 0, 3));
    }
    Idle();
    ASSERT_EQ(Bar->FKind, c.Kind);
    for (int k = 0; k < 6; ++k) {
        // Looks the edit up by its index, since the rows may leave gaps: a picture uses edits 0,
        // 1, 4 and 5.
        const auto row = std::find_if(c.Rows.begin(), c.Rows.end(), [k](const TSpinRow& r) { return r.Edit == k; });
        const bool shown = row != c.Rows.end();
        // Edit, caption and unit must appear and vanish together, otherwise a label would be left
        // standing beside nothing.
        EXPECT_EQ(Bar->ItemVisible(Bar->KEdi[size_t(k)]), shown) << "K" << k + 1;
        EXPECT_EQ(Bar->ItemVisible(Bar->KLbl[size_t(k)]), shown) << "K" << k + 1;
        EXPECT_EQ(Bar->ItemVisible(Bar->KUni[size_t(k)]), shown) << "K" << k + 1;
        // The settings of a hidden edit have no meaning for the kind, so they are not compared.
        if (!shown)
            continue;
        TcrSpinEdit* e = Bar->KEdi[size_t(k)];
        EXPECT_EQ(Bar->KLbl[size_t(k)]->text(), QString::fromUtf8(row->Caption)) << "K" << k + 1;
        EXPECT_EQ(e->toolTip(), QString::fromUtf8(row->Hint)) << "K" << k + 1;
        EXPECT_EQ(e->NumberType(), row->Integer ? ntInteger : ntFloat) << "K" << k + 1;
        // The limits are held as variants, because an edit works with either integers or floats.
        // Converting them lets one comparison serve both.
        EXPECT_DOUBLE_EQ(e->MinValue().toDouble(), row->Min) << "K" << k + 1;
        EXPECT_DOUBLE_EQ(e->MaxValue().toDouble(), row->Max) << "K" << k + 1;
        if (row->Decimals >= 0) {
            EXPECT_EQ(e->Decimal(), row->Decimals) << "K" << k + 1;
        }
        EXPECT_DOUBLE_EQ(e->Increment(), row->Step) << "K" << k + 1;
        EXPECT_EQ(Bar->KUni[size_t(k)]->text(), QString::fromUtf8(row->Unit)) << "K" << k + 1;
    }
    // Text, dimension and picture have a text box. The dimension uses TextEdi, the other two share
    // TextCmb, and only the picture labels it as a file.
    const bool text = c.Kind == 4 || c.Kind == 6 || c.Kind == 7;
    EXPECT_EQ(Bar->ItemVisible(Bar->TextLbl), text);
    EXPECT_EQ(Bar->ItemVisible(Bar->TextEdi), c.Kind == 6);
    EXPECT_EQ(Bar->ItemVisible(Bar->TextCmb), c.Kind == 4 || c.Kind == 7);
    if (text) {
        EXPECT_EQ(Bar->TextLbl->text(), c.Kind == 7 ? QStringLiteral("soubor") : QStringLiteral("Text"));
    }
    // The construction lists belong to the line and the area, which in turn use none of the six
    // spin edits.
    EXPECT_EQ(Bar->ItemVisible(Bar->LineAngleEdi), c.Kind == 2);
    EXPECT_EQ(Bar->ItemVisible(Bar->AreaRadiusEdi), c.Kind == 3);
    EXPECT_EQ(Bar->A_GrfEditShowInfo->isVisible(), c.Kind == 2 || c.Kind == 3 || c.Kind == 5 || c.Kind == 9);
    EXPECT_EQ(Bar->A_GrfEditLockAspect->isVisible(), c.Kind == 1 || c.Kind == 7);
    EXPECT_EQ(Bar->actGrfEditUpdateByStn->isVisible(), c.Kind == 1 || c.Kind == 2);
}

// The same edit has a different meaning in each kind. Rotation is K5 for a point and a picture, K1
// for a text and K3 for an ellipse, so an index makes sense only together with its kind.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, LayoutTable,
    testing::Values(
        TLayoutCase{"point",
                    omEditPoint,
                    1,
                    {{0, "Šířka", "Šířka", false, -100000, 100000, 2, 1, "m"},
                     {1, "", "Zvětšení šířky", false, -100000, 100000, 1, 10, "%"},
                     {2, "Výška", "Výška", false, -100000, 100000, 2, 1, "m"},
                     {3, "", "Zvětšení výšky", false, -100000, 100000, 1, 10, "%"},
                     {4, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
                     {5, "Zkosení", "Zešikmení", false, -100000, 100000, 1, 10, "%"}}},
        TLayoutCase{"line", omEditLine, 2, {}}, TLayoutCase{"area", omEditArea, 3, {}},
        TLayoutCase{"text", omEditText, 4, {{0, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"}}},
        TLayoutCase{"ellipse", omEditEllipse, 5, ShapeRows},
        TLayoutCase{"dimension",
                    omEditDimension,
                    6,
                    {{0, "Odstup", "Vzdálenost vynášecí čáry", false, -10000, 10000, 2, 1, "m"}}},
        TLayoutCase{"picture",
                    omEditPicture,
                    7,
                    {{0, "Šířka", "Šířka", false, -1000, 1000, 2, 1, "m"},
                     {1, "Výška", "Výška", false, -1000, 1000, 2, 1, "m"},
                     {4, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
                     {5, "Zkosení", "Zkosení", false, -100000, 100000, 1, 10, "%"}}},
        TLayoutCase{"group", omEditGroup, 8, {}}, TLayoutCase{"arc", omEditArc, 9, ShapeRows}),
    [](const testing::TestParamInfo<TLayoutCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, PreciseInputOffHidesTheEditsAndListsAtOnceAndOnShowsThem)
{
    Start<TLineDouble>(omEditLine, 2);
    ASSERT_TRUE(Bar->ItemVisible(Bar->LineAngleEdi));
    // Triggering the item flips its check mark and hides the controls in the same step, without
    // waiting for a refresh.
    Bar->PrecisionMnu->trigger();
    EXPECT_FALSE(Bar->PrecisionMnu->isChecked());
    EXPECT_FALSE(Bar->ItemVisible(Bar->LineAngleEdi));
    EXPECT_FALSE(Bar->ItemVisible(Bar->LineRadiusCaption));
    Bar->PrecisionMnu->trigger();
    EXPECT_TRUE(Bar->ItemVisible(Bar->LineAngleEdi));
    EXPECT_TRUE(Bar->ItemVisible(Bar->LineRadiusUnit));
    // The line mode is ended first, so the point mode is the only one left for the bar to follow.
    Omd->ModeDeactivate(omEditLine);
    Start<TPointDouble>(omEditPoint, 1);
    // Each direct call flips the setting as well: the first hides the six edits and the second
    // brings them back.
    Bar->PrecisionMnuClick();
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(Bar->ItemVisible(Bar->KEdi[size_t(k)])) << k;
    Bar->PrecisionMnuClick();
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(Bar->ItemVisible(Bar->KEdi[size_t(k)])) << k;
}

// ---- values ------------------------------------------------------------------------------------

std::array<double, 6> EditValues(const TtbGrfEdit& Bar)
{
    // Reads all six edits in the order K1 to K6 whether they are shown or not, so a caller must
    // know which of them its layout uses.
    std::array<double, 6> v{};
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = Bar.KEdi[k]->AsDouble();
    return v;
}

TEST_F(GrfEditBar, ThePointsSizesComeFromItsDefinitionInItsUnit)
{
    auto def = NewMapObject<tObjPointDef>();
    // The width is left plus right, 2 + 3 = 5, and the height is top plus bottom, 1 + 1.5 = 2.5.
    // The zooms set below are factors of these two sizes.
    def->SetLeft(2);
    def->SetRight(3);
    def->SetTop(1);
    def->SetBottom(1.5);
    auto point = NewMapObject<TDefPoint>();
    point->SetIdt(TGrfIdt::Make(1, 1, 0, 9));
    point->SetUnits(muPoint);
    point->D = def;
    auto mode = Start<TPointDouble>(omEditPoint, 1, point);
    ASSERT_TRUE(mode);
    // A zoom of 2 gives the width 5 * 2 = 10 and 200 %. A zoom of 0.4 gives the height 2.5 * 0.4 =
    // 1 and 40 %. The rotation of Pi / 6 shows as 30 and the skew of 0.1 as 10 %.
    mode->YZoom = 2;
    mode->XZoom = 0.4f;
    mode->Rotation = float(Pi / 6);
    mode->Skew = 0.1f;
    Idle();
    EXPECT_EQ(Bar->PointDef(), def);
    const std::array<double, 6> want = {10, 200, 1, 40, 30, 10};
    const std::array<double, 6> got = EditValues(*Bar);
    // The tolerance covers half a step of an edit with one decimal, 0.05, and a little more for
    // the single-precision values of the mode.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(got[k], want[k], 0.051) << "K" << k + 1;
    EXPECT_EQ(Bar->KUni[0]->text(), QStringLiteral("pt"));
    EXPECT_EQ(Bar->KUni[2]->text(), QStringLiteral("pt"));
    // The unit of the point changes the precision too: sizes in metres are laid out with two
    // decimals, sizes in points with one.
    EXPECT_EQ(Bar->KEdi[0]->Decimal(), 1);
    EXPECT_EQ(Bar->KEdi[2]->Decimal(), 1);
    // The width typed goes back as the zoom of the definition's width.
    Bar->KEdiValueChange(0, 15);
    EXPECT_EQ(Log, QStringList{"SetYZoom 3.0000"});
}

TEST_F(GrfEditBar, WithoutAModeTheEditsShowZerosTheListsADashAndTheBoxesNothing)
{
    EXPECT_FALSE(Bar->RunningMode());
    EXPECT_EQ(Bar->LineAngleEdi->currentText(), QStringLiteral("-"));
    EXPECT_EQ(Bar->LineRadiusEdi->currentText(), QStringLiteral("-"));
    EXPECT_FALSE(Bar->LineAngleEdi->isEnabled());
    FileCfg()->SetActiveKind(1);
    // Two calls switch precise input off and on again. What remains is a fresh layout, now for the
    // point kind set just above.
    Bar->PrecisionMnuClick();
    Bar->PrecisionMnuClick();
    ASSERT_EQ(Bar->FKind, TtbGrfEdit::kPoint);
    // With no mode to ask, K2 shows 100 % and the other five edits show 0.
    const std::array<double, 6> want = {0, 100, 0, 0, 0, 0};
    const std::array<double, 6> got = EditValues(*Bar);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(got[k], want[k]) << "K" << k + 1;
        EXPECT_FALSE(Bar->KEdi[k]->isEnabled()) << "K" << k + 1;
    }
    EXPECT_TRUE(Bar->TextCmb->text().isEmpty());
    EXPECT_TRUE(Bar->TextEdi->text().isEmpty());
    // Walks all the actions of the module rather than a chosen few, so an action added later is
    // covered as well.
    for (QAction* a : Bar->TBActions->findChildren<QAction*>())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

struct TAxesCase
{
    const char* Name;
    bool Ellipse;
    bool Locked;
    // Expected state of K1 to K6 in that order.
    std::array<bool, 6> Enabled;
};
void PrintTo(const TAxesCase& c, std::ostream* os) { *os << c.Name; }

class AxesTable : public GrfEditBar, public testing::WithParamInterface<TAxesCase>
{
};

TEST_P(AxesTable, LockedAxesDisableTheSecondRadius)
{
    const TAxesCase& c = GetParam();
    // The two branches start modes of different types. The base pointer only carries the result
    // out of them, so that one assertion can tell whether the mode started.
    TBarModeBase* base = nullptr;
    if (c.Ellipse) {
        auto m = Start<TEllipseDouble>(omEditEllipse, 5);
        m->Locked = c.Locked;
        base = m.get();
    } else {
        auto m = Start<TArcDouble>(omEditArc, 9);
        m->Locked = c.Locked;
        base = m.get();
    }
    ASSERT_TRUE(base);
    Idle();
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(Bar->KEdi[k]->isEnabled(), c.Enabled[k]) << "K" << k + 1;
    QAction* lock = c.Ellipse ? Bar->A_GrfEditEllipseLockAxes : Bar->A_GrfEditArcLockAxes;
    QAction* unlock = c.Ellipse ? Bar->A_GrfEditEllipseUnlockAxes : Bar->A_GrfEditArcUnlockAxes;
    // Lock and unlock form a pair in which exactly one is checked, in step with the mode.
    EXPECT_EQ(lock->isChecked(), c.Locked);
    EXPECT_EQ(unlock->isChecked(), !c.Locked);
    // The test sets only Locked, so the radii 2 and 3 and the density 72 are what the doubles
    // start with. They must be shown even in an edit that is disabled.
    EXPECT_DOUBLE_EQ(Bar->KEdi[0]->AsDouble(), 2);
    EXPECT_DOUBLE_EQ(Bar->KEdi[1]->AsDouble(), 3);
    EXPECT_DOUBLE_EQ(Bar->KEdi[5]->AsDouble(), 72);
}

// Locking takes K2 away in both kinds, as the second radius then follows the first. For an ellipse
// it also disables K3, the rotation, while a locked arc keeps its rotation.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, AxesTable,
    testing::Values(TAxesCase{"ellipse_locked", true, true, {true, false, false, true, true, true}},
                    TAxesCase{"ellipse_free", true, false, {true, true, true, true, true, true}},
                    TAxesCase{"arc_locked", false, true, {true, false, true, true, true, true}},
                    TAxesCase{"arc_free", false, false, {true, true, true, true, true, true}}),
    [](const testing::TestParamInfo<TAxesCase>& i) { return std::string(i.param.Name); });

struct TPlacementCase
{
    const char* Name;
    // A pointer to the member rather than to the action, because the table is built before any bar
    // exists. The test applies it to its own bar.
    QAction* TtbGrfEdit::*Action;
    TDimensionPlacement From;
    TDimensionPlacement To;
};
void PrintTo(const TPlacementCase& c, std::ostream* os) { *os << c.Name; }

class PlacementTable : public GrfEditBar, public testing::WithParamInterface<TPlacementCase>
{
};

TEST_P(PlacementTable, APlacementChangesOnlyWhenItDiffers)
{
    const TPlacementCase& c = GetParam();
    auto m = Start<TDimensionDouble>(omEditDimension, 6);
    // The placement is put straight into the double, which logs nothing, so the log later holds
    // only what the action caused.
    m->Placement = c.From;
    Idle();
    (Bar->*c.Action)->trigger();
    EXPECT_EQ(m->Placement, c.To);
    // Choosing the placement that is already set must not call the mode at all, hence the empty
    // list.
    EXPECT_EQ(Log, c.From == c.To ? QStringList() : QStringList{QStringLiteral("SetTextPlacement %1").arg(int(c.To))});
    Idle();
    // Values 0 to 2 are the upper row and 3 to 5 the lower one, each in the order left, centre,
    // right. Up and down keep the column and left, centre and right keep the row: left from right
    // down goes from 5 to 3.
    const int p = int(c.To);
    EXPECT_EQ(Bar->A_GrfEditDimUp->isChecked(), p <= 2);
    EXPECT_EQ(Bar->A_GrfEditDimDown->isChecked(), p >= 3);
    EXPECT_EQ(Bar->A_GrfEditDimLeft->isChecked(), p == 0 || p == 3);
    EXPECT_EQ(Bar->A_GrfEditDimCenter->isChecked(), p == 1 || p == 4);
    EXPECT_EQ(Bar->A_GrfEditDimRight->isChecked(), p == 2 || p == 5);
}

INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, PlacementTable,
    testing::Values(TPlacementCase{"up_from_center_down", &TtbGrfEdit::A_GrfEditDimUp, dpCenterDown, dpCenterUp},
                    TPlacementCase{"up_on_right_up", &TtbGrfEdit::A_GrfEditDimUp, dpRightUp, dpRightUp},
                    TPlacementCase{"down_from_left_up", &TtbGrfEdit::A_GrfEditDimDown, dpLeftUp, dpLeftDown},
                    TPlacementCase{"left_on_left_up", &TtbGrfEdit::A_GrfEditDimLeft, dpLeftUp, dpLeftUp},
                    TPlacementCase{"left_from_right_down", &TtbGrfEdit::A_GrfEditDimLeft, dpRightDown, dpLeftDown},
                    TPlacementCase{"center_from_right_up", &TtbGrfEdit::A_GrfEditDimCenter, dpRightUp, dpCenterUp},
                    TPlacementCase{"right_from_center_down", &TtbGrfEdit::A_GrfEditDimRight, dpCenterDown,
                                   dpRightDown}),
    [](const testing::TestParamInfo<TPlacementCase>& i) { return std::string(i.param.Name); });

// ---- typed values ---------------------------------------------------------------------------------

struct TTypedCase
{
    const char* Name;
    TOperatingModeType Mode;
    uint8_t Kind;
    int Edit;
    // In the unit the edit shows: degrees, percent, or the length unit. The expected call holds
    // what the mode gets, that is radians and factors.
    double Value;
    const char* Call; // empty: nothing reaches the mode
};
void PrintTo(const TTypedCase& c, std::ostream* os) { *os << c.Name; }

class TypedTable : public GrfEditBar, public testing::WithParamInterface<TTypedCase>
{
};

TEST_P(TypedTable, TheValueReachesTheModesOperation)
{
    const TTypedCase& c = GetParam();
    Omd->ModeActivate(c.Mode, dbaCreate);
    auto* m = dynamic_cast<TBarModeBase*>(Omd->GetRunningMode(c.Mode).get());
    // Everything below works through this pointer, so the test stops here if the mode did not
    // start or is not one of the doubles.
    ASSERT_TRUE(m);
    m->Obj = NewMapObject<TTestObj<1>>();
    m->Obj->SetIdt(TGrfIdt::Make(c.Kind, 1, 0, 3));
    Idle();
    // Drops whatever starting the mode may have logged, so the comparison sees only the typed
    // value.
    Log.clear();
    // Calls the handler itself and so passes by the limits and rounding of the edit. That is how
    // 36.6 can reach the density, which the handler rounds to 37.
    Bar->KEdiValueChange(c.Edit, c.Value);
    EXPECT_EQ(Log, *c.Call ? QStringList{QString::fromUtf8(c.Call)} : QStringList());
}

// Percent is divided by 100, so 150 becomes 1.5, and degrees turn into radians, so 45 becomes
// 0.7854. K1 of an ellipse is its axis B, while K2 of an arc is its axis A. A point without a
// definition has no width to divide by, so a typed size makes no call.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, TypedTable,
    testing::Values(TTypedCase{"point_width_without_definition", omEditPoint, 1, 0, 12, ""},
                    TTypedCase{"point_width_zoom", omEditPoint, 1, 1, 150, "SetYZoom 1.5000"},
                    TTypedCase{"point_height_without_definition", omEditPoint, 1, 2, 12, ""},
                    TTypedCase{"point_height_zoom", omEditPoint, 1, 3, 80, "SetXZoom 0.8000"},
                    TTypedCase{"point_rotation", omEditPoint, 1, 4, 45, "SetRotation 0.7854"},
                    TTypedCase{"point_skew", omEditPoint, 1, 5, 25, "SetSkew 0.2500"},
                    TTypedCase{"text_rotation", omEditText, 4, 0, 90, "SetRotation 1.5708"},
                    TTypedCase{"ellipse_axis_b", omEditEllipse, 5, 0, 4, "SetAxisB 4.0000"},
                    TTypedCase{"ellipse_rotation", omEditEllipse, 5, 2, 30, "SetRotation 0.5236"},
                    TTypedCase{"ellipse_density_rounded", omEditEllipse, 5, 5, 36.6, "SetDensity 37"},
                    TTypedCase{"arc_axis_a", omEditArc, 9, 1, 5, "SetAxisA 5.0000"},
                    TTypedCase{"arc_start", omEditArc, 9, 3, 90, "SetStartAngle 1.5708"},
                    TTypedCase{"arc_end", omEditArc, 9, 4, 180, "SetEndAngle 3.1416"},
                    TTypedCase{"dimension_leader", omEditDimension, 6, 0, 2.5, "SetLeaderDistance 2.5000"},
                    TTypedCase{"picture_width", omEditPicture, 7, 0, 12, "SetWidth 12.0000"},
                    TTypedCase{"picture_height", omEditPicture, 7, 1, 6, "SetHeight 6.0000"},
                    TTypedCase{"picture_rotation", omEditPicture, 7, 4, -30, "SetRotation -0.5236"},
                    TTypedCase{"picture_skew", omEditPicture, 7, 5, 50, "SetSkew 0.5000"}),
    [](const testing::TestParamInfo<TTypedCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, AWidthTypedWithoutADefinitionIsShownBackAtTheNextRefresh)
{
    Start<TPointDouble>(omEditPoint, 1);
    const double before = Bar->KEdi[0]->AsDouble();
    Bar->KEdi[0]->SetValue(12.0);
    // Return confirms the value. Nothing reaches the mode, and the refresh that follows replaces
    // the 12 with what the mode still holds.
    QTest::keyClick(Bar->KEdi[0], Qt::Key_Return);
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_DOUBLE_EQ(Bar->KEdi[0]->AsDouble(), before);
}

TEST_F(GrfEditBar, EnterInAnEditSendsItsValueAndTheRefreshWritesNothingBack)
{
    Start<TPointDouble>(omEditPoint, 1);
    // Setting the value from code is not yet an entry. Only the Return key below hands it to the
    // mode.
    Bar->KEdi[4]->SetValue(45.0);
    QTest::keyClick(Bar->KEdi[4], Qt::Key_Return);
    // The refresh that followed wrote 45 into the edit without a second call.
    EXPECT_EQ(Log, QStringList{"SetRotation 0.7854"});
    EXPECT_DOUBLE_EQ(Bar->KEdi[4]->AsDouble(), 45);
}

// ---- keys ------------------------------------------------------------------------------------------

struct TKeyCase
{
    const char* Name;
    std::function<void(GrfEditBar&)> Arrange;
    const char* CtrlSpace; // the action with Ctrl+Space; empty for none
};
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

class CtrlSpaceTable : public GrfEditBar, public testing::WithParamInterface<TKeyCase>
{
};

TEST_P(CtrlSpaceTable, TheNextSubModeTakesCtrlSpace)
{
    const TKeyCase& c = GetParam();
    c.Arrange(*this);
    Idle();
    // Collects every holder of the key instead of looking at the expected action alone, so a key
    // left on the previous action fails the test as well.
    QStringList holders;
    // shortcuts is asked rather than shortcut, because Ctrl+Space may be a second key of an
    // action.
    for (QAction* a : Bar->TBActions->findChildren<QAction*>())
        if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Space)))
            holders << a->objectName();
    EXPECT_EQ(holders, *c.CtrlSpace ? QStringList{QString::fromLatin1(c.CtrlSpace)} : QStringList());
    EXPECT_TRUE(SharedKeys().isEmpty()) << SharedKeys().join(u'|').toStdString();
}

// Builds the arranging step for a mode in a given sub-mode. The mode class cannot be deduced and
// is named by the caller, while the type of the sub-mode follows from its value. All is captured
// by value, since the function runs long after the table was built.
template <class T, class M>
std::function<void(GrfEditBar&)> SubMode(TOperatingModeType Mode, uint8_t Kind, M Sub)
{
    return [Mode, Kind, Sub](GrfEditBar& t) {
        auto m = t.Start<T>(Mode, Kind);
        m->Mode = Sub;
        // Lets the split sub-mode be entered, so its cases test the key with splitting allowed.
        m->AllowSplit = true;
    };
}

// The key stands on the action that comes next, and the last sub-mode leads back to the basic one.
// Kinds with two sub-modes just alternate. Splitting is outside the cycle, so no action holds the
// key there.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, CtrlSpaceTable,
    testing::Values(
        TKeyCase{"line_basic", SubMode<TLineDouble>(omEditLine, 2, elmBasic), "A_GrfEditLineCutMode"},
        TKeyCase{"line_paint", SubMode<TLineDouble>(omEditLine, 2, elmPaint), "A_GrfEditLineEquidistantMode"},
        TKeyCase{"line_equidistant", SubMode<TLineDouble>(omEditLine, 2, elmEquidistant), "A_GrfEditLineBasicMode"},
        TKeyCase{"line_split", SubMode<TLineDouble>(omEditLine, 2, elmSplit), ""},
        TKeyCase{"area_cut", SubMode<TAreaDouble>(omEditArea, 3, eamCut), "A_GrfEditAreaEquidistantMode"},
        TKeyCase{"area_equidistant", SubMode<TAreaDouble>(omEditArea, 3, eamEquidistant), "A_GrfEditAreaBasicMode"},
        TKeyCase{"area_split", SubMode<TAreaDouble>(omEditArea, 3, eamSplit), ""},
        TKeyCase{"point_basic", SubMode<TPointDouble>(omEditPoint, 1, epmBasic), "A_GrfEditPointAltermode"},
        TKeyCase{"text_alter", SubMode<TTextDouble>(omEditText, 4, etmAlter), "A_GrfEditTextBasicMode"},
        TKeyCase{"arc_basic", SubMode<TArcDouble>(omEditArc, 9, ecmBasic), "A_GrfEditArc3pointsMode"},
        TKeyCase{"ellipse_three_points", SubMode<TEllipseDouble>(omEditEllipse, 5, eem3Points),
                 "A_GrfEditEllipseBasicMode"},
        TKeyCase{"picture_match", SubMode<TPictureDouble>(omEditPicture, 7, epimMatch), "A_GrfEditPictureBasicMode"},
        TKeyCase{"line_under_zoom",
                 [](GrfEditBar& t) {
                     t.Start<TLineDouble>(omEditLine, 2);
                     // The line mode still runs, but the key must not change its sub-mode while
                     // the zoom is on top.
                     t.Omd->ModeActivate(omZoom, dbaNone);
                 },
                 ""},
        TKeyCase{"no_mode", [](GrfEditBar&) {}, ""}),
    [](const testing::TestParamInfo<TKeyCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, BackspaceDeletesTheLastVertexOnlyWhileTheModeIsOnTop)
{
    auto line = Start<TLineDouble>(omEditLine, 2);
    // Gives the active line two points, so there is a last one to delete.
    line->Sel = 2;
    Idle();
    EXPECT_EQ(Bar->A_GrfEditLineClearLast->shortcut(), QKeySequence(Qt::Key_Backspace));
    Bar->A_GrfEditLineClearLast->trigger();
    EXPECT_EQ(Log, QStringList{"DeleteLastPoint"});
    // With the zoom on top the action loses its key as well as its enabled state, which leaves
    // Backspace free for others.
    Omd->ModeActivate(omZoom, dbaNone);
    Idle();
    EXPECT_TRUE(Bar->A_GrfEditLineClearLast->shortcut().isEmpty());
    EXPECT_FALSE(Bar->A_GrfEditLineClearLast->isEnabled());
    EXPECT_TRUE(SharedKeys().isEmpty()) << SharedKeys().join(u'|').toStdString();
}

// The object actions' transformation, duplication and information keys.
class TObjectKeys : public TMapActionModule
{
    Q_OBJECT

public:
    // Both keys are given at creation, the same ones the group actions of the bar want. The class
    // carries Q_OBJECT inside a source file, which is why the file ends by including its own moc
    // output.
    explicit TObjectKeys(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("ObjectKeys"));
        A_Tran = AddAction(QStringLiteral("A_Tran"), QStringLiteral("Transformace"), scCtrl | 'T');
        A_Duplicate = AddAction(QStringLiteral("A_Duplicate"), QStringLiteral("Duplikace"), scCtrl | 'D');
    }
    // Left empty so that the module never touches its own keys. Any change the test sees on them
    // is made from outside.
    void UpdateActions() override {}
    QAction* A_Tran;
    QAction* A_Duplicate;
};

TEST_F(GrfEditBar, TheGroupModeOnTopKeepsCtrlTAndCtrlDAndGivesThemBackBelowAZoom)
{
    // Registered before the group mode starts, so the two actions already hold their keys when the
    // bar claims them.
    auto* objects = AppGui->RegisterActionModule<TObjectKeys>();
    Start<TGroupDouble>(omEditGroup, 8);
    Idle();
    ASSERT_TRUE(Bar->A_GrfEditGroupTransformation->isEnabled());
    EXPECT_EQ(Bar->A_GrfEditGroupTransformation->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(Bar->A_GrfEditGroupDuplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // The keys are taken from the object actions, not merely shared with them. Two actions holding
    // one key in the same window would make it ambiguous, and Qt would then run neither.
    EXPECT_TRUE(objects->A_Tran->shortcut().isEmpty());
    EXPECT_TRUE(objects->A_Duplicate->shortcut().isEmpty());
    EXPECT_TRUE(SharedKeys().isEmpty()) << SharedKeys().join(u'|').toStdString();
    Omd->ModeActivate(omZoom, dbaNone);
    Idle();
    // Once the group mode is covered, the keys return to their first owners and the bar's own
    // actions are left without any.
    EXPECT_EQ(objects->A_Tran->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_TRUE(Bar->A_GrfEditGroupTransformation->shortcut().isEmpty());
    EXPECT_TRUE(SharedKeys().isEmpty()) << SharedKeys().join(u'|').toStdString();
}

// ---- the angle step and segment length ---------------------------------------------------------------

struct TListCase
{
    const char* Name;
    // Names both the list and, through the comparison in the test, the mode to start: a line list
    // needs the line mode, an area list the area mode.
    QComboBox* TtbGrfEdit::*Edit;
    bool (TtbGrfEdit::*Accept)(const QString&);
    QStringList Before; // typed first
    const char* Text;
    // False only for a text that is refused. A text that is no number is accepted and counts as
    // zero.
    bool Accepted;
    const char* Call; // empty: none
    QStringList List;
};
void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

class ListTable : public GrfEditBar, public testing::WithParamInterface<TListCase>
{
};

// Reads the entries in their order, because the place of a new entry is part of what is tested.
QStringList Items(const QComboBox* Edit)
{
    QStringList items;
    for (int i = 0; i < Edit->count(); ++i)
        items << Edit->itemText(i);
    return items;
}

TEST_P(ListTable, TheTypedTextSetsTheRuleAndJoinsTheList)
{
    const TListCase& c = GetParam();
    const bool line = c.Edit == &TtbGrfEdit::LineAngleEdi || c.Edit == &TtbGrfEdit::LineRadiusEdi;
    if (line)
        Start<TLineDouble>(omEditLine, 2);
    else
        Start<TAreaDouble>(omEditArea, 3);
    // Called through std::invoke: GCC's alignment check, built without
    // optimisation, takes the member function's address for the fixture when
    // the call stands in a range-for.
    for (const QString& t : c.Before)
        std::invoke(c.Accept, *Bar, t);
    // The earlier texts have made calls of their own. Only the call of the last text is compared.
    Log.clear();
    EXPECT_EQ(std::invoke(c.Accept, *Bar, QString::fromUtf8(c.Text)), c.Accepted);
    EXPECT_EQ(Log, *c.Call ? QStringList{QString::fromUtf8(c.Call)} : QStringList());
    EXPECT_EQ(Items(Bar->*c.Edit), c.List);
}

// The angles offered at the start. The zero stands first and keeps that place whatever is typed.
const QStringList Angles = {"0", "90", "60", "45", "30", "15"};

// A used angle moves up to the place behind the zero, so 45 gives 0, 45, 90, 60, 30, 15 and no
// entry is doubled. Line radii are kept in rising order, while a new area radius goes right behind
// the zero. Comma and dot are both read as the decimal sign, and the entry keeps the text as it
// was typed.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, ListTable,
    testing::Values(
        TListCase{"line_angle_45", &TtbGrfEdit::LineAngleEdi, &TtbGrfEdit::LineAngleEdiAcceptText, {}, "45", true,
                  "SetCreateAngle 0.7854", {"0", "45", "90", "60", "30", "15"}},
        TListCase{"line_angle_zero", &TtbGrfEdit::LineAngleEdi, &TtbGrfEdit::LineAngleEdiAcceptText, {}, "0", true,
                  "SetCreateAngle 0.0000", Angles},
        TListCase{"line_angle_negative", &TtbGrfEdit::LineAngleEdi, &TtbGrfEdit::LineAngleEdiAcceptText, {}, "-5",
                  false, "", Angles},
        TListCase{"line_angle_no_number", &TtbGrfEdit::LineAngleEdi, &TtbGrfEdit::LineAngleEdiAcceptText, {}, "abc",
                  true, "SetCreateAngle 0.0000", Angles},
        TListCase{"area_angle_15", &TtbGrfEdit::AreaAngleEdi, &TtbGrfEdit::AreaAngleEdiAcceptText, {}, "15", true,
                  "SetCreateAngle 0.2618", {"0", "15", "90", "60", "45", "30"}},
        TListCase{"line_radius_comma", &TtbGrfEdit::LineRadiusEdi, &TtbGrfEdit::LineRadiusEdiAcceptText, {}, "12,5",
                  true, "SetCreateRadius 12.5000", {"0", "12,5"}},
        TListCase{"line_radius_sorted", &TtbGrfEdit::LineRadiusEdi, &TtbGrfEdit::LineRadiusEdiAcceptText, {"12,5"},
                  "30", true, "SetCreateRadius 30.0000", {"0", "12,5", "30"}},
        TListCase{"area_radius_unsorted", &TtbGrfEdit::AreaRadiusEdi, &TtbGrfEdit::AreaRadiusEdiAcceptText,
                  {"12,5"}, "30", true, "SetCreateRadius 30.0000", {"0", "30", "12,5"}},
        TListCase{"area_radius_dot", &TtbGrfEdit::AreaRadiusEdi, &TtbGrfEdit::AreaRadiusEdiAcceptText, {}, "2.5",
                  true, "SetCreateRadius 2.5000", {"0", "2.5"}}),
    [](const testing::TestParamInfo<TListCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, TheListEditShowsTheModesRuleAndTakesTypedTextOnEnter)
{
    auto line = Start<TLineDouble>(omEditLine, 2);
    // Set directly in the mode, so the edits can only learn of it through the refresh: Pi / 3
    // shows as 60 and 2.25 with a decimal comma.
    line->Angle = float(Pi / 3);
    line->Radius = 2.25;
    Idle();
    EXPECT_EQ(Bar->LineAngleEdi->currentText(), QStringLiteral("60"));
    EXPECT_EQ(Bar->LineRadiusEdi->currentText(), QStringLiteral("2,25"));
    EXPECT_TRUE(Bar->LineAngleEdi->isEnabled());
    Bar->LineAngleEdi->setEditText(QStringLiteral("30"));
    // The key goes to the inner line edit, which is where the keyboard focus of an editable combo
    // box lies. Setting the text alone makes no call.
    QTest::keyClick(Bar->LineAngleEdi->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Log, QStringList{"SetCreateAngle 0.5236"});
    EXPECT_EQ(Bar->LineAngleEdi->currentText(), QStringLiteral("30"));
    // In the cut sub-mode neither construction rule applies.
    line->Mode = elmCut;
    Idle();
    EXPECT_FALSE(Bar->LineAngleEdi->isEnabled());
    EXPECT_FALSE(Bar->LineRadiusEdi->isEnabled());
}

// ---- information, sizes, drawing -----------------------------------------------------------------

struct TInfoCase
{
    const char* Name;
    std::function<void(GrfEditBar&)> Arrange;
    // The texts of the visible items in menu order. An item that should be hidden fails the
    // comparison as much as one that is missing.
    QStringList Shown;
};
void PrintTo(const TInfoCase& c, std::ostream* os) { *os << c.Name; }

class InfoTable : public GrfEditBar, public testing::WithParamInterface<TInfoCase>
{
};

TEST_P(InfoTable, TheItemsAndTheirConditions)
{
    const TInfoCase& c = GetParam();
    c.Arrange(*this);
    Idle();
    // Opening the information brings the items up to date, so their visibility is read only after
    // the trigger.
    Bar->A_GrfEditShowInfo->trigger();
    QStringList shown;
    for (QAction* a : Bar->tbiI)
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, c.Shown);
}

// Builds the arranging step for a mode with given counts: All is the number of points in the whole
// object, Sel the number in the active element and Elements the number of elements. The values are
// copied into the function, as it runs later.
template <class T>
std::function<void(GrfEditBar&)> Counts(TOperatingModeType Mode, uint8_t Kind, int All, int Sel, int Elements)
{
    return [=](GrfEditBar& t) {
        auto m = t.Start<T>(Mode, Kind);
        m->All = All;
        m->Sel = Sel;
        m->Elements = Elements;
    };
}

// Rows about the active element and the number of elements appear only when there is more than one
// element. A line of one point has no length, so only its count remains. For the ellipse and the
// arc, a value the case leaves unset gets no row.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, InfoTable,
    testing::Values(
        TInfoCase{"line_two_elements",
                  Counts<TLineDouble>(omEditLine, 2, 5, 3, 2),
                  {"Délka poslední úsečky: 3,250 m", "Délka aktivní čáry: 12,500 m", "Délka čáry: 40,125 m",
                   "Počet bodů aktivní čáry: 3", "Počet bodů čáry: 5", "Počet samostatných linií: 2"}},
        TInfoCase{"line_one_point", Counts<TLineDouble>(omEditLine, 2, 1, 1, 1), {"Počet bodů čáry: 1"}},
        TInfoCase{"area_two_elements",
                  Counts<TAreaDouble>(omEditArea, 3, 8, 4, 2),
                  {"Obvod aktivní plochy: 11,000 m", "Výměra aktivní plochy: 6,500 m²", "Obvod plochy: 20,500 m",
                   "Výměra plochy: 25,000 m²", "Počet bodů aktivní plochy: 4", "Počet bodů všech ploch: 8",
                   "Počet samostatných ploch: 2"}},
        TInfoCase{"area_single",
                  Counts<TAreaDouble>(omEditArea, 3, 4, 4, 1),
                  {"Obvod plochy: 20,500 m", "Výměra plochy: 25,000 m²", "Počet bodů všech ploch: 4"}},
        TInfoCase{"ellipse_without_area",
                  [](GrfEditBar& t) {
                      auto m = t.Start<TEllipseDouble>(omEditEllipse, 5);
                      m->Length = 10;
                      m->FocusValue = 1.5;
                  },
                  {"Délka oválu: 10,000 m", "Vzdálenost ohniska: 1,500 m"}},
        TInfoCase{"arc_focus_only",
                  [](GrfEditBar& t) { t.Start<TArcDouble>(omEditArc, 9)->FocusValue = 2; },
                  {"Vzdálenost ohniska: 2,000 m"}}),
    [](const testing::TestParamInfo<TInfoCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, TheSizeItemsFollowTheModeAndSetIt)
{
    auto line = Start<TLineDouble>(omEditLine, 2);
    line->Show = ssMedium;
    Bar->A_GrfEditShowInfoExecute();
    for (size_t i = 0; i < 4; ++i) {
        // Index 2 is the medium size set above. The check mark and the image both have to mark it,
        // and the other three items must carry neither.
        EXPECT_EQ(Bar->ShowSize[i]->isChecked(), i == 2) << i;
        EXPECT_EQ(Bar->ShowSize[i]->property("ImageIndex").toInt(), i == 2 ? 521 : 0) << i;
    }
    Bar->ShowSize[3]->trigger();
    EXPECT_EQ(Log, QStringList{"SetShowSize 3"});
    EXPECT_EQ(line->Show, ssLarge);
    // No refresh stands between the trigger and these checks: choosing a size moves the mark at
    // once.
    EXPECT_TRUE(Bar->ShowSize[3]->isChecked());
    EXPECT_FALSE(Bar->ShowSize[2]->isChecked());
}

TEST_F(GrfEditBar, DrawObjectCyclesTheDrawingOfTheEditedObject)
{
    Start<TLineDouble>(omEditLine, 2);
    // A known start for the cycle, because the setting belongs to the configuration and not to the
    // mode.
    Cfg->SetDrawEditedObject(deoBasic);
    Idle();
    EXPECT_EQ(Bar->A_GrfDrawObject->property("ImageIndex").toInt(), 639);
    QList<int> images;
    QList<TDrawEditedObject> looks;
    // Three steps lead through contour and hidden back to the basic drawing. The image follows
    // each step, 640, 641 and again 639, without a refresh in between.
    for (int i = 0; i < 3; ++i) {
        Bar->A_GrfDrawObject->trigger();
        images << Bar->A_GrfDrawObject->property("ImageIndex").toInt();
        looks << Cfg->GetDrawEditedObject();
    }
    EXPECT_EQ(images, (QList<int>{640, 641, 639}));
    EXPECT_EQ(looks, (QList<TDrawEditedObject>{deoContour, deoHide, deoBasic}));
    EXPECT_EQ(Bar->A_GrfDrawObject->toolTip(), QStringLiteral("plná kresba"));
}

// Types each character as a key press carrying it (accented ones too).
void TypeText(QWidget* W, const QString& Text)
{
    for (QChar c : Text) {
        // The key code is 0 and the character travels in the text of the event, which is what a
        // line edit inserts. Characters without a key code of their own, such as ž, can be typed
        // this way. The events may live on the stack because sendEvent returns only after they are
        // handled.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(W, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(W, &release);
    }
}

// ---- the text box --------------------------------------------------------------------------------

TEST_F(GrfEditBar, EachTypedChangeOfTheTextIsOneStep)
{
    auto text = Start<TTextDouble>(omEditText, 4);
    text->Text = QStringLiteral("Brno");
    Idle();
    EXPECT_EQ(Bar->TextCmb->text(), QStringLiteral("Brno"));
    EXPECT_TRUE(Bar->TextCmb->isEnabled());
    EXPECT_FALSE(Bar->TextCmb->ReadOnly());
    // Behind the last letter of Brno, so the typed characters are appended.
    Bar->TextCmb->setCursorPosition(4);
    TypeText(Bar->TextCmb, QStringLiteral("-ž"));
    // Each character makes one call with the whole text so far. The second call still holds the
    // first character, so the refresh between them did not set the box back.
    EXPECT_EQ(Log, (QStringList{"SetText Brno-", "SetText Brno-ž"}));
    EXPECT_EQ(text->Text, QStringLiteral("Brno-ž"));
}

TEST_F(GrfEditBar, AMultiLineTextIsReadOnlyInTheBoxAndEditedWholeInTheDialog)
{
    auto text = Start<TTextDouble>(omEditText, 4);
    text->Text = QStringLiteral("Nová\nulice");
    Idle();
    // The box has a single line and drops the break from what it shows. Typing into it would write
    // the joined text back and lose the break, hence read-only.
    EXPECT_EQ(Bar->TextCmb->text(), QStringLiteral("Nováulice"));
    EXPECT_TRUE(Bar->TextCmb->ReadOnly());
    Bar->TextCmb->setCursorPosition(0);
    TypeText(Bar->TextCmb, QStringLiteral("x"));
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_EQ(text->Text, QStringLiteral("Nová\nulice"));
    QString offered;
    QString title;
    // Must be set before the button is clicked: the click returns only when the dialog is closed,
    // so everything done to the dialog has to happen in here.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& Dlg) {
        title = Dlg.windowTitle();
        auto* memo = qobject_cast<QPlainTextEdit*>(Dlg.RowControl(0));
        // If the row holds another control, the offered text stays empty and the comparison below
        // fails, while the dialog is still closed.
        if (memo) {
            offered = memo->toPlainText();
            memo->setPlainText(QStringLiteral("Nová\nulice\n2"));
        }
        Dlg.OkBtn()->click();
    };
    Bar->TextCmbButtonClick();
    EXPECT_EQ(title, QStringLiteral("Parametry"));
    EXPECT_EQ(offered, QStringLiteral("Nová\nulice"));
    // The dialog hands over the whole text in a single call, however many lines were changed.
    EXPECT_EQ(Log, QStringList{"SetText Nová\nulice\n2"});
    EXPECT_EQ(text->Text, QStringLiteral("Nová\nulice\n2"));
}

TEST_F(GrfEditBar, APictureIsChosenInTheFileDialogWithThePictureFilter)
{
    Start<TPictureDouble>(omEditPicture, 7);
    QString filter;
    // The function that runs the dialog is shared by all bars. It is put back below so that the
    // later tests find it unchanged.
    const auto saved = TtbGrfEdit::ExecutePictureDlg;
    TtbGrfEdit::ExecutePictureDlg = [&](TFileDialog& Dlg) {
        filter = Dlg.Filter();
        Dlg.SetFileName(QStringLiteral("/data/snimek.png"));
        return true;
    };
    Bar->TextCmbButtonClick();
    // The second round stands for a cancelled dialog. The single entry in the log shows that it
    // loaded nothing.
    TtbGrfEdit::ExecutePictureDlg = [](TFileDialog&) { return false; };
    Bar->TextCmbButtonClick();
    TtbGrfEdit::ExecutePictureDlg = saved;
    TImagePictureTypes types;
    // The filter is built here from the picture types the bar should offer, so it also depends on
    // the two flags being the same.
    for (TImagePictureType t : {itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itIcon})
        types.Include(t);
    EXPECT_EQ(filter, GetImagePictureFilter(types, true, true));
    EXPECT_EQ(Log, QStringList{"LoadPicture /data/snimek.png"});
    EXPECT_EQ(Bar->TextCmb->text(), QStringLiteral("/data/snimek.png"));
    // The box shows the path of a picture but takes no typing. The file dialog is the way to
    // change it.
    EXPECT_FALSE(Bar->TextCmb->AllowUserInput());
}

TEST_F(GrfEditBar, TheDimensionTextIsTakenWhenConfirmed)
{
    auto dim = Start<TDimensionDouble>(omEditDimension, 6);
    dim->Text = QStringLiteral("# $");
    Idle();
    EXPECT_EQ(Bar->TextEdi->text(), QStringLiteral("# $"));
    // Unlike the text box of a text object, this one makes no call while its content changes. The
    // single call comes with Return.
    Bar->TextEdi->setText(QStringLiteral("d = # $"));
    QTest::keyClick(Bar->TextEdi, Qt::Key_Return);
    EXPECT_EQ(Log, QStringList{"SetText d = # $"});
}

// ---- point reduction --------------------------------------------------------------------------------

struct TReduceCase
{
    const char* Name;
    bool Line;
    bool Ok;
    const char* Caption;
    const char* Call; // empty: none
};
void PrintTo(const TReduceCase& c, std::ostream* os) { *os << c.Name; }

class ReduceTable : public GrfEditBar, public testing::WithParamInterface<TReduceCase>
{
};

TEST_P(ReduceTable, TheDialogGivesTheModeItsValues)
{
    const TReduceCase& c = GetParam();
    if (c.Line)
        Start<TLineDouble>(omEditLine, 2)->All = 5;
    else
        Start<TAreaDouble>(omEditArea, 3)->All = 5;
    Idle();
    QString caption;
    QString title;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& Dlg) {
        caption = Dlg.windowTitle();
        // Both rows are changed even when the dialog is then cancelled, so the cancelled cases
        // prove that the new values are thrown away.
        if (auto* check = qobject_cast<QCheckBox*>(Dlg.RowControl(0)))
            check->setChecked(false);
        if (auto* number = dynamic_cast<TcrNumericEdit*>(Dlg.RowControl(1)))
            number->SetValue(0.25);
        (c.Ok ? Dlg.OkBtn() : Dlg.CancelBtn())->click();
    };
    (c.Line ? Bar->A_GrfEditLineReduce : Bar->A_GrfEditAreaReduce)->trigger();
    EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
    // The 0 is the cleared check box and 0.25 the limit typed into the second row.
    EXPECT_EQ(Log, *c.Call ? QStringList{QString::fromUtf8(c.Call)} : QStringList());
    // The check box setting is one for both kinds, while each kind keeps a limit of its own.
    // Confirming the line's dialog must leave the area's limit at 0.1, and the other way round the
    // line's stays at 0.01.
    EXPECT_EQ(Bar->FElementsConstruct, !c.Ok);
    EXPECT_DOUBLE_EQ(Bar->FLineMaxResize, c.Ok && c.Line ? 0.25 : 0.01);
    EXPECT_DOUBLE_EQ(Bar->FAreaMaxResize, c.Ok && !c.Line ? 0.25 : 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, ReduceTable,
    testing::Values(TReduceCase{"line_ok", true, true, "Redukce bodů čáry", "Reduce 0 0.2500"},
                    TReduceCase{"line_cancel", true, false, "Redukce bodů čáry", ""},
                    TReduceCase{"area_ok", false, true, "Redukce bodů plochy", "Reduce 0 0.2500"},
                    TReduceCase{"area_cancel", false, false, "Redukce bodů plochy", ""}),
    [](const testing::TestParamInfo<TReduceCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfEditBar, TheFourKeysRoundTripWithTheirDefaults)
{
    const auto cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("ToolBars\\Map\\TtbGrfEdit");
    // The storage is still empty, so this load gives the defaults.
    Bar->LoadConfiguration(cfg, section);
    EXPECT_TRUE(Bar->PrecisionMnu->isChecked());
    EXPECT_TRUE(Bar->FElementsConstruct);
    EXPECT_DOUBLE_EQ(Bar->FAreaMaxResize, 0.1);
    EXPECT_DOUBLE_EQ(Bar->FLineMaxResize, 0.01);
    Bar->PrecisionMnu->setChecked(false);
    Bar->FElementsConstruct = false;
    Bar->FAreaMaxResize = 2.5;
    Bar->FLineMaxResize = 0.125;
    Bar->SaveConfiguration(cfg, section);
    // Read with the default true, so the false can only come from a stored value.
    EXPECT_FALSE(cfg->ReadBoolean(section, QStringLiteral("Precision"), true));
    EXPECT_FALSE(cfg->ReadBoolean(section, QStringLiteral("ElementsConstruct"), true));
    EXPECT_DOUBLE_EQ(cfg->ReadFloat(section, QStringLiteral("AreaMaxResize"), 0), 2.5);
    EXPECT_DOUBLE_EQ(cfg->ReadFloat(section, QStringLiteral("LineMaxResize"), 0), 0.125);
    Bar->PrecisionMnu->setChecked(true);
    Bar->FElementsConstruct = true;
    // Zero is neither the default nor the stored limit, so the values checked below can only come
    // from the second load.
    Bar->FAreaMaxResize = 0;
    Bar->FLineMaxResize = 0;
    Bar->LoadConfiguration(cfg, section);
    EXPECT_FALSE(Bar->PrecisionMnu->isChecked());
    EXPECT_FALSE(Bar->FElementsConstruct);
    EXPECT_DOUBLE_EQ(Bar->FAreaMaxResize, 2.5);
    EXPECT_DOUBLE_EQ(Bar->FLineMaxResize, 0.125);
}

// ---- group transformation and duplication -----------------------------------------------------------

struct TGroupCase
{
    const char* Name;
    bool Duplicate;
    // May be null when the group mode alone is enough. The test checks it before the call.
    std::function<void(GrfEditBar&)> Arrange;
    QStringList Calls;
    // Tells whether the mode in front was really ended: the group mode when it was, the zoom when
    // it refused.
    TOperatingModeType ActiveAfter;
};
void PrintTo(const TGroupCase& c, std::ostream* os) { *os << c.Name; }

class GroupTable : public GrfEditBar, public testing::WithParamInterface<TGroupCase>
{
};

TEST_P(GroupTable, TheModesInFrontEndFirst)
{
    const TGroupCase& c = GetParam();
    Start<TGroupDouble>(omEditGroup, 8);
    if (c.Arrange)
        c.Arrange(*this);
    // Cleared after the arranging, so the calls compared belong to the command alone.
    Log.clear();
    if (c.Duplicate)
        Bar->A_GrfEditGroupDuplicateExecute();
    else
        Bar->A_GrfEditGroupTransformationExecute();
    EXPECT_EQ(Log, c.Calls);
    EXPECT_EQ(Omd->ActiveMode(), c.ActiveAfter);
    // Holds for every row: the group transformation mode is not left running, even in the case
    // that starts with it.
    EXPECT_FALSE(Omd->GetIsRunning(omGrfTran));
}

// A zoom in front is ended first and then the command runs. If the zoom refuses to end, the
// command is given up and nothing is called. With a transformation running, the command only ends
// it and does not go on to duplicate.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, GroupTable,
    testing::Values(
        TGroupCase{"transformation", false, nullptr, {"Transformation"}, omEditGroup},
        TGroupCase{"duplication", true, nullptr, {"Duplicate"}, omEditGroup},
        TGroupCase{"zoom_ended_first", false, [](GrfEditBar& t) { t.Omd->ModeActivate(omZoom, dbaNone); },
                   {"Transformation"}, omEditGroup},
        TGroupCase{"zoom_refuses",
                   false,
                   [](GrfEditBar& t) {
                       t.Omd->ModeActivate(omZoom, dbaNone);
                       // Set after the zoom has started, so the refusal concerns only its end.
                       t.RefuseEnd = true;
                   },
                   {},
                   omZoom},
        TGroupCase{"running_transformation_ended", true,
                   [](GrfEditBar& t) { t.Omd->ModeActivate(omGrfTran, dbaNone); }, {}, omEditGroup}),
    [](const testing::TestParamInfo<TGroupCase>& i) { return std::string(i.param.Name); });

struct TGroupCommandCase
{
    const char* Name;
    QAction* TtbGrfEdit::*Action;
    // The size of the selection the double reports. It decides together with the mode's own answer
    // whether a command is enabled.
    int Work;
    bool Enabled;
    const char* Call;
};
void PrintTo(const TGroupCommandCase& c, std::ostream* os) { *os << c.Name; }

class GroupCommandTable : public GrfEditBar, public testing::WithParamInterface<TGroupCommandCase>
{
};

TEST_P(GroupCommandTable, EnabledByTheSelectionAndRunOnTheGroupMode)
{
    const TGroupCommandCase& c = GetParam();
    Start<TGroupDouble>(omEditGroup, 8)->Work = c.Work;
    Idle();
    QAction* a = Bar->*c.Action;
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->isEnabled(), c.Enabled);
    // Triggered even when disabled. A disabled action ignores it, so the log must stay empty.
    a->trigger();
    EXPECT_EQ(Log, c.Enabled ? QStringList{QString::fromLatin1(c.Call)} : QStringList());
}

// Editing needs exactly one object, grouping at least two, and creation none. The count is not the
// whole rule: up is enabled and down refused with the same single object. The expected texts
// repeat the names the double logs, spelling included.
INSTANTIATE_TEST_SUITE_P(
    TbGrfEdit, GroupCommandTable,
    testing::Values(
        TGroupCommandCase{"creation_without_selection", &TtbGrfEdit::A_GrfEditGroupCreation, 0, true, "Creatiton"},
        TGroupCommandCase{"editation_one", &TtbGrfEdit::A_GrfEditGroupEditation, 1, true, "Editation"},
        TGroupCommandCase{"editation_two", &TtbGrfEdit::A_GrfEditGroupEditation, 2, false, ""},
        TGroupCommandCase{"convert_one", &TtbGrfEdit::A_GrfEditGroupConvert, 1, true, "Convert"},
        TGroupCommandCase{"convert_none", &TtbGrfEdit::A_GrfEditGroupConvert, 0, false, ""},
        TGroupCommandCase{"clip_two", &TtbGrfEdit::A_GrfEditGroupClip, 2, true, "Clip"},
        TGroupCommandCase{"attributes_one", &TtbGrfEdit::A_GrfEditGroupAttributes, 1, true, "Attributes"},
        TGroupCommandCase{"do_group_two", &TtbGrfEdit::A_GrfEditGroupDoGroup, 2, true, "DoGroup"},
        TGroupCommandCase{"do_group_one", &TtbGrfEdit::A_GrfEditGroupDoGroup, 1, false, ""},
        TGroupCommandCase{"ungroup_refused", &TtbGrfEdit::A_GrfEditGroupUngroup, 2, false, ""},
        TGroupCommandCase{"to_top", &TtbGrfEdit::A_GrfEditGroupBringToTop, 2, true, "BringToFront"},
        TGroupCommandCase{"up_one", &TtbGrfEdit::A_GrfEditGroupBringToUp, 1, true, "BringToUp"},
        TGroupCommandCase{"down_refused", &TtbGrfEdit::A_GrfEditGroupBringToDown, 1, false, ""}),
    [](const testing::TestParamInfo<TGroupCommandCase>& i) { return std::string(i.param.Name); });

// ---- the bar on screen ----------------------------------------------------------------------------

TEST_F(GrfEditBar, TheBarRenderedForLinesAndForPoints)
{
    // Wide enough for every item of the bar: a main window past the screen
    // keeps its width only while its parts ask for it.
    Main->setMinimumWidth(4000);
    Main->resize(4000, 600);
    // Only here is the main window really shown, so isVisible can be used on the controls instead
    // of the bar's own ItemVisible.
    Main->show();
    Bar->SetToolVisible(true);
    Start<TLineDouble>(omEditLine, 2);
    // Lets the pending show and layout events run. Without them the bar could be measured and
    // grabbed with the sizes of the former layout.
    QCoreApplication::processEvents();
    QToolBar* bar = Bar->ToolBar();
    bar->adjustSize();
    const QImage lines = bar->grab().toImage();
    ASSERT_FALSE(lines.isNull());
    EXPECT_TRUE(Bar->LineAngleEdi->isVisible());
    EXPECT_GT(Bar->LineAngleEdi->width(), 0);
    EXPECT_FALSE(Bar->KEdi[0]->isVisible());
    // The line mode is ended so that the second picture shows the point layout alone.
    Omd->ModeDeactivate(omEditLine);
    Start<TPointDouble>(omEditPoint, 1);
    QCoreApplication::processEvents();
    bar->adjustSize();
    const QImage points = bar->grab().toImage();
    ASSERT_FALSE(points.isNull());
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(Bar->KEdi[size_t(k)]->isVisible()) << k;
    EXPECT_FALSE(Bar->LineAngleEdi->isVisible());
    // The edits lie inside the bar, one after the other.
    EXPECT_GT(Bar->KEdi[5]->width(), 0);
    EXPECT_LT(Bar->KEdi[0]->x(), Bar->KEdi[4]->x());
    // The two layouts share one bar, so equal pictures would mean that the change of kind never
    // reached the screen.
    EXPECT_NE(lines, points);
    Main->hide();
}

} // namespace tbgrfedittest

#include "TbGrfEditTest.moc"
