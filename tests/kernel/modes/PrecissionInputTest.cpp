// "Přesné zadání" over the real dispatcher with the line edit mode running
// (see EditLineWorld.h): the new point of each input mode against values
// computed here, the state of its two commands, the point handed to the
// line as its new vertex, the cross shown through a recording locate
// manager, the settings and the sizes of the controls.
#include "EditLineWorld.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/display/TwPrecissionInput.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace precissioninputtest {

using namespace editlineworld;

// Decodes a literal as UTF-8, so the accented Czech captions compare equal to the texts of the
// window.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// Compares each axis on its own with a strict bound. A NaN on either axis makes the comparison
// false, so an undefined point never passes as equal.
bool Same(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::abs(A.Y - B.Y) < 1e-6 && std::abs(A.X - B.X) < 1e-6;
}

// The locate manager as far as the window uses it: what it was asked to show.
class TLocateRecorder : public ILocalizationMgr
{
public:
    // Caption and object are appended together, so the same index in both lists belongs to one
    // call. Holding the shared pointer keeps the object alive for the checks that follow the call.
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>& Obj) override
    {
        Captions << Caption;
        Objects.push_back(Obj);
    }
    QStringList Captions;
    std::vector<std::shared_ptr<IGrfObject>> Objects;
};

// The user's configuration with a control size of its own.
class TSizedCfg : public ICfgMgr
{
public:
    // Size is read at each call, so a test can change it after SetCfg and the window picks it up
    // at its next RefreshCfg.
    int32_t GetControlSize() override { return Size; }
    int32_t Size = 100;
};

class PrecissionInput : public LineMode
{
public:
    // The line's last vertex, the active coordinate of the running mode.
    static inline const TMapCoordF Last{700000, 1100000};

    // The base fixture comes first, then the locate manager on the map, and the window last.
    // TearDown undoes these steps in the reverse order.
    void SetUp() override
    {
        LineMode::SetUp();
        Map->SetLocalization(Locate);
        Window = TMapToolWindow::Create<TTwPrecissionInput>(&Main);
        Window->SetProperties();
    }
    void TearDown() override
    {
        // Main is a member and lives on past TearDown, so leaving the window to it would be too
        // late. It is deleted by hand before the map loses its locate manager and the base fixture
        // is taken down.
        delete Window;
        Map->SetLocalization(nullptr);
        LineMode::TearDown();
    }
    // The line mode running with one element that ends in Last.
    std::shared_ptr<TLineMode> Running()
    {
        // The only element has two vertices, so a vertex added by the window becomes the third
        // one, at index 2. The update is called by hand so that the window sees the mode without
        // waiting for a refresh.
        auto mode = LineWith({TDynCoordFArray{{699990, 1100000}, Last}});
        Window->UpdateControls();
        return mode;
    }
    void SetMode(int Item)
    {
        // Item 0 is Y and X, 1 latitude and longitude, 2 the increments dY and dX, 3 angle and
        // distance. The commands' state is recomputed at once by the update that follows.
        Window->ModeEdi->setCurrentIndex(Item);
        Window->UpdateControls();
    }
    void Type(double A, double B)
    {
        // The values pass through the edits as text, so the limits and decimals of the current
        // item apply to them. Choose the item with SetMode before typing.
        Window->edtA->SetText(FloatToStr(A));
        Window->edtB->SetText(FloatToStr(B));
        Window->UpdateControls();
    }
    void TypeWgs(const QString& Latitude, const QString& Longitude)
    {
        // The texts go in unparsed, so a case may also enter something that is no angle.
        Window->edtLatitude->setText(Latitude);
        Window->edtLongitude->setText(Longitude);
        Window->UpdateControls();
    }

    QMainWindow Main;
    TTwPrecissionInput* Window = nullptr;
    std::shared_ptr<TLocateRecorder> Locate = std::make_shared<TLocateRecorder>();
};

// ---- the new point and the two commands -----------------------------------------------

struct TPointCase
{
    const char* Name;
    // Runs after the line mode has started and before the point is computed, so it may both choose
    // the item and type the values.
    std::function<void(PrecissionInput&)> Enter;
    // The point expected, from the active coordinate; null: the empty point.
    std::function<TMapCoordF(const TMapCoordF& AC)> Expected;
    // Make and Show are expected separately because they differ: a point equal to the active one
    // can be shown but not confirmed, and in the definitions editor it is the other way round.
    bool Make;
    bool Show;
    // The definitions editor is the GUI.
    bool Definitions = false;
};

// GoogleTest finds this overload by the argument's type and prints the case name in a failure
// instead of the raw bytes of the structure.
void PrintTo(const TPointCase& Case, std::ostream* Os) { *Os << Case.Name; }

class PrecissionPoints : public PrecissionInput, public ::testing::WithParamInterface<TPointCase>
{
};

TEST_P(PrecissionPoints, GivesThePointAndTheCommandsState)
{
    const TPointCase& c = GetParam();
    // The kind is switched before the mode starts, so the first update of the window already works
    // with it.
    if (c.Definitions)
        Kinded->Kind = 135;
    const auto mode = Running();
    ASSERT_NE(mode, nullptr);
    // Pins the start point to a known value. The expected points are derived from the window's
    // active coordinate, so without this check a wrong start would shift both sides equally and go
    // unnoticed.
    ASSERT_TRUE(Same(mode->ActiveCoord(), Last));
    c.Enter(*this);
    // AC is read after Enter and is the coordinate the window itself works with. In the
    // definitions editor it is Last less DefinitionOrigin, not Last.
    const TMapCoordF expected = c.Expected(Window->AC());
    const TMapCoordF p = Window->ComputePoint();
    EXPECT_NEAR(p.Y, expected.Y, 1e-6);
    EXPECT_NEAR(p.X, expected.X, 1e-6);
    EXPECT_EQ(Window->A_PIMake->isEnabled(), c.Make);
    EXPECT_EQ(Window->A_PiShow->isEnabled(), c.Show);
    EXPECT_EQ(Window->A_PiShow->isVisible(), !c.Definitions);
}

// The expected point comes from the kernel's own conversion, so the case checks how the two texts
// are read and in which order they are used, not the accuracy of the projection.
TMapCoordF Wgs(double Latitude, double Longitude)
{
    TMapCoordF p;
    Wgs84ToJtsk(p, Latitude, Longitude);
    return p;
}

// The case names become parts of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Items, PrecissionPoints,
    ::testing::Values(
        TPointCase{"JtskTypedPoint",
                   [](PrecissionInput& T) {
                       T.SetMode(0);
                       T.Type(650000.5, 1050000.25);
                   },
                   [](const TMapCoordF&) { return TMapCoordF(650000.5, 1050000.25); }, true, true},
        TPointCase{"JtskStartsAtTheActiveCoordinateSoNothingToConfirm",
                   [](PrecissionInput& T) {
                       // A combo box signals a change only when its index differs. Going through
                       // item 2 makes the return to item 0 a real change, at which the rows are
                       // filled from the active coordinate.
                       T.SetMode(2);
                       T.SetMode(0);
                   },
                   [](const TMapCoordF& AC) { return AC; }, false, true},
        TPointCase{"RelativeAddsDYAndDX",
                   [](PrecissionInput& T) {
                       // From Last this gives 700000 + 10 and 1100000 - 5, that is (700010,
                       // 1099995).
                       T.SetMode(2);
                       T.Type(10, -5);
                   },
                   [](const TMapCoordF& AC) { return TMapCoordF(AC.Y + 10, AC.X - 5); }, true, true},
        TPointCase{"RelativeZeroEqualsTheActivePointAndDisablesConfirm",
                   [](PrecissionInput& T) {
                       T.SetMode(2);
                       // Below the edit's three decimals.
                       T.Type(0.0004, 0);
                   },
                   [](const TMapCoordF& AC) { return AC; }, false, true},
        TPointCase{"Cylindric90DegreesGoesAlongY",
                   [](PrecissionInput& T) {
                       // The format is set before the angle is typed, because a later switch
                       // converts the value already there. The angle is measured from X towards Y:
                       // at 90 degrees a distance of 10 adds 10 to Y and nothing to X.
                       T.Window->SetAngleFormat(safDeg);
                       T.SetMode(3);
                       T.Type(90, 10);
                   },
                   [](const TMapCoordF& AC) { return TMapCoordF(AC.Y + 10, AC.X); }, true, true},
        TPointCase{"Cylindric90DegreesShownAs100GradsAfterTheSwitch",
                   [](PrecissionInput& T) {
                       T.Window->SetAngleFormat(safDeg);
                       T.SetMode(3);
                       T.Type(90, 10);
                       // A right angle is 90 degrees or 100 grads. The switch rewrites the number
                       // and the unit label, while the computed point must stay the same.
                       T.Window->SetAngleFormat(safGrad);
                       T.Window->UpdateControls();
                       EXPECT_NEAR(T.Window->edtA->AsDouble(), 100, 1e-9);
                       EXPECT_EQ(T.Window->AUnits->text(), QStringLiteral("g"));
                   },
                   [](const TMapCoordF& AC) { return TMapCoordF(AC.Y + 10, AC.X); }, true, true},
        TPointCase{"JtskWestOfTheValidRectangle",
                   [](PrecissionInput& T) {
                       // A point outside the rectangle is still computed exactly as typed. Only
                       // the two commands go off.
                       T.SetMode(0);
                       T.Type(139999, 1100000);
                   },
                   [](const TMapCoordF&) { return TMapCoordF(139999, 1100000); }, false, false},
        TPointCase{"JtskNorthOfTheValidRectangle",
                   [](PrecissionInput& T) {
                       T.SetMode(0);
                       T.Type(700000, 1400001);
                   },
                   [](const TMapCoordF&) { return TMapCoordF(700000, 1400001); }, false, false},
        TPointCase{"DefinitionsEditorConfirmsRelativeToItsOrigin",
                   [](PrecissionInput& T) {
                       // Coordinates here are small numbers around the definition's origin. In the
                       // map a Y of 139999 is already refused, yet here 5 is confirmed.
                       T.SetMode(0);
                       T.Type(5, -3);
                   },
                   [](const TMapCoordF&) { return TMapCoordF(5, -3); }, true, false, true},
        TPointCase{"Wgs84OfAKnownPoint",
                   [](PrecissionInput& T) {
                       T.SetMode(1);
                       T.TypeWgs(QStringLiteral("50.08"), QStringLiteral("14.42"));
                   },
                   [](const TMapCoordF&) { return Wgs(50.08, 14.42); }, true, true},
        TPointCase{"Wgs84TextThatIsNoAngle",
                   [](PrecissionInput& T) {
                       // One unreadable text is enough: the longitude is valid, but the result is
                       // the default point and both commands are off.
                       T.SetMode(1);
                       T.TypeWgs(QStringLiteral("sever"), QStringLiteral("14.42"));
                   },
                   [](const TMapCoordF&) { return TMapCoordF(); }, false, false}),
    [](const ::testing::TestParamInfo<TPointCase>& Info) { return std::string(Info.param.Name); });

TEST_F(PrecissionInput, TheActiveCoordinateIsShownAndTheWgsRowsStartThere)
{
    Running();
    EXPECT_EQ(Window->CursorEdi->text(), FormatCoord(Last, cfJTSKmm, QStringLiteral("[%s, %s]")));
    SetMode(1);
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(JtskToWgs84(Last, latitude, longitude));
    EXPECT_EQ(Window->edtLatitude->text(), FormatDegrees(2, latitude));
    // The main window is never shown, so isVisible would be false for every control. isVisibleTo
    // asks whether the control would appear together with its window.
    EXPECT_TRUE(Window->edtLatitude->isVisibleTo(Window));
    EXPECT_FALSE(Window->edtA->isVisibleTo(Window));
    // The text of the active coordinate converts back to it (within the
    // seconds' rounding).
    const TMapCoordF back = Window->ComputePoint();
    EXPECT_LT(std::hypot(back.Y - Last.Y, back.X - Last.X), 1.0);
}

TEST_F(PrecissionInput, ConfirmHandsThePointToTheLineModeAsANewVertex)
{
    const auto mode = Running();
    SetMode(2);
    Type(10, -5);
    // Triggering a disabled action does nothing, so the state is asserted first. Otherwise a
    // missing vertex would not tell which of the two failed.
    ASSERT_TRUE(Window->A_PIMake->isEnabled());
    Window->A_PIMake->trigger();
    const TLines elements = Line(mode)->GetElements();
    ASSERT_EQ(elements.size(), 1);
    ASSERT_EQ(elements[0].size(), 3);
    EXPECT_TRUE(Same(elements[0][2], TMapCoordF(Last.Y + 10, Last.X - 5)));
    // The caption counts from one: index 0 of the elements is element 1 and index 2 of its
    // vertices is vertex 3.
    EXPECT_EQ(mode->UndoCaption(), u("v prvku č. 1 přichytit nový bod č. 3"));
    EXPECT_EQ(Sound->Beeps.count(btSnap), 1);
}

TEST_F(PrecissionInput, InTheDefinitionsEditorTheOriginIsAddedBack)
{
    Kinded->Kind = 135;
    const auto mode = Running();
    // The origin is subtracted on the way in and added on the way out. The typed (5, -3) ends as
    // (1000005, 999997), so the origin adds 1000000 to both axes.
    EXPECT_TRUE(Same(Window->AC(), Last - TTwPrecissionInput::DefinitionOrigin));
    SetMode(0);
    Type(5, -3);
    Window->A_PIMake->trigger();
    const TLines elements = Line(mode)->GetElements();
    ASSERT_EQ(elements[0].size(), 3);
    EXPECT_TRUE(Same(elements[0][2], TMapCoordF(1000005, 999997)));
}

TEST_F(PrecissionInput, WithoutARunningModeConfirmStaysOffAndDoesNothing)
{
    Window->UpdateControls();
    EXPECT_TRUE(Same(Window->AC(), TMapCoordF()));
    SetMode(0);
    Type(700000, 1100000);
    // Showing a point needs no running mode, only a valid point, so the two commands part here.
    EXPECT_FALSE(Window->A_PIMake->isEnabled());
    EXPECT_TRUE(Window->A_PiShow->isEnabled());
    // Called directly because trigger would stop at the disabled action. This way the guard inside
    // the handler itself is exercised, and it must end without a beep.
    Window->A_PIMakeExecute();
    EXPECT_TRUE(Sound->Beeps.isEmpty());
}

TEST_F(PrecissionInput, WithoutAnActiveMapWindowNeitherCommandIsOn)
{
    Running();
    // The line mode keeps running and the typed increments are valid, so the missing active window
    // alone turns both commands off.
    Gui->Windows->HasActive = false;
    SetMode(2);
    Type(10, -5);
    EXPECT_FALSE(Window->A_PIMake->isEnabled());
    EXPECT_FALSE(Window->A_PiShow->isEnabled());
}

// ---- "Vyhledat souřadnici" ------------------------------------------------------------

struct TLabelCase
{
    const char* Name;
    int Item;
    // A and B are not used for item 1, whose two texts are typed in the test body.
    double A;
    double B;
    const char* Label;
};

void PrintTo(const TLabelCase& Case, std::ostream* Os) { *Os << Case.Name; }

class PrecissionShow : public PrecissionInput, public ::testing::WithParamInterface<TLabelCase>
{
};

TEST_P(PrecissionShow, ShowsTheLabelledCrossUnderItsTitle)
{
    const TLabelCase& c = GetParam();
    Running();
    Window->SetAngleFormat(safDeg);
    SetMode(c.Item);
    // These are the known point in minutes and seconds: 4/60 + 48/3600 = 0.08 and 25/60 + 12/3600
    // = 0.42, so 50.08 and 14.42.
    if (c.Item == 1)
        TypeWgs(QStringLiteral("50°4'48\""), QStringLiteral("14°25'12\""));
    else
        Type(c.A, c.B);
    const TMapCoordF p = Window->ComputePoint();
    Window->A_PiShowExecute();
    ASSERT_EQ(Locate->Captions, QStringList{u("přesné zadání")});
    // The recorder fills both lists together and exactly one caption was asserted above, so index
    // 0 exists. The cast gives null if the object shown is not a line.
    const auto cross = std::dynamic_pointer_cast<IObjLine>(Locate->Objects.at(0));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetLabelText(0), u(c.Label));
    EXPECT_TRUE(cross->GetLabelDraw());
    EXPECT_TRUE(Same(cross->GetLabelMove(0), TMapCoordF(0, 2)));
    const TLines arms = cross->GetElements();
    ASSERT_EQ(arms.size(), 2);
    // The cross has two separate elements, each reaching 5 to both sides of the point. The first
    // runs along Y, the second along X.
    EXPECT_TRUE(Same(arms[0][0], TMapCoordF(p.Y - 5, p.X)));
    EXPECT_TRUE(Same(arms[0][1], TMapCoordF(p.Y + 5, p.X)));
    EXPECT_TRUE(Same(arms[1][0], TMapCoordF(p.Y, p.X - 5)));
    EXPECT_TRUE(Same(arms[1][1], TMapCoordF(p.Y, p.X + 5)));
}

// The label repeats what was entered, not the resulting point, so item 2 shows increments and item
// 3 angle and distance. Numbers have a decimal comma and no padding zeros, and a carriage return
// parts the two rows.
INSTANTIATE_TEST_SUITE_P(
    Items, PrecissionShow,
    ::testing::Values(TLabelCase{"Jtsk", 0, 650000.5, 1050000, "Y: 650000,5 m\rX: 1050000 m"},
                      TLabelCase{"Wgs84", 1, 0, 0, "50°4'48\" s.š.\r14°25'12\" v.d."},
                      TLabelCase{"Relative", 2, 10, -5.25, "dY: 10 m\rdX: -5,25 m"},
                      TLabelCase{"Cylindric", 3, 45, 12.5, "A: 45 °\rD: 12,5 m"}),
    [](const ::testing::TestParamInfo<TLabelCase>& Info) { return std::string(Info.param.Name); });

// ---- the window itself ---------------------------------------------------------------

TEST_F(PrecissionInput, ItsCaptionPlacesAndRows)
{
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Přesné zadání"));
    EXPECT_EQ(Window->ImageIndex, 522);
    EXPECT_EQ(Window->DockPlaces(), int(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea));
    EXPECT_FALSE(Window->DefaultVisible);
    EXPECT_EQ(Window->CfgFrame(), u("Environment"));
    EXPECT_EQ(Window->A_PIMake->toolTip(), u("Potvrzení zadání a vytvoření bodu"));
    // One row for each input item: the caption of A, the caption of B and the unit of B. Latitude
    // and longitude have no unit label.
    const QStringList names[4] = {{u("Souřadnice Y"), u("Souřadnice X"), u("m")},
                                  {u("severní šířka"), u("východní délka"), QString()},
                                  {u("Přírůstek dY"), u("Přírůstek dX"), u("m")},
                                  {u("Úhel"), u("Vzdálenost"), u("m")}};
    for (int item = 0; item < 4; ++item) {
        SetMode(item);
        EXPECT_EQ(Window->AName->text(), names[item][0]) << item;
        EXPECT_EQ(Window->BName->text(), names[item][1]) << item;
        EXPECT_EQ(Window->BUnits->text(), names[item][2]) << item;
        ASSERT_NE(Window->mniAngleFormat, nullptr);
        EXPECT_EQ(Window->mniAngleFormat->isEnabled(), item == 3) << item;
    }
    // The increments are limited to 10 km.
    SetMode(2);
    // Values beyond the limit are not refused but cut to the nearest bound, keeping their sign.
    Type(20000, -20000);
    EXPECT_DOUBLE_EQ(Window->edtA->AsDouble(), 10000);
    EXPECT_DOUBLE_EQ(Window->edtB->AsDouble(), -10000);
}

TEST_F(PrecissionInput, ControlSize150MakesTheValueEdit135By28)
{
    auto sized = std::make_shared<TSizedCfg>();
    // At 150 the designed 90 by 19 becomes 135 by 28.5, and the height is expected as 28.
    sized->Size = 150;
    Map->SetCfg(sized);
    Window->RefreshCfg();
    EXPECT_EQ(Window->edtA->width(), 135);
    EXPECT_EQ(Window->edtA->height(), 28);
    EXPECT_EQ(Window->edtA->x(), 142);
    EXPECT_EQ(Window->edtA->font().pointSize(), 12);
    EXPECT_EQ(Window->ModeEdi->width(), 165);
    // The same size again changes nothing; back to 100 the designed sizes.
    Window->RefreshCfg();
    // Sizes must be computed from the designed ones. Scaling the current width again would turn
    // 135 into about 202.
    EXPECT_EQ(Window->edtA->width(), 135);
    sized->Size = 100;
    Window->RefreshCfg();
    EXPECT_EQ(Window->edtA->width(), 90);
    EXPECT_EQ(Window->edtA->height(), 19);
    // The map gets the fixture's configuration back, because the sized one belongs to this test
    // alone.
    Map->SetCfg(UserCfg);
}

TEST_F(PrecissionInput, ModeAAndBAreSavedAndLoaded)
{
    SetMode(2);
    Type(12.5, -7.25);
    const auto cfg = TMapCfgStorage::Create();
    Window->SaveConfiguration(cfg, QStringLiteral("ToolWins\\Map\\TTwPrecissionInput"));
    // The default of -1 is no valid item, so a key that was never written cannot pass for a stored
    // one.
    EXPECT_EQ(cfg->ReadInteger(QStringLiteral("ToolWins\\Map\\TTwPrecissionInput"), QStringLiteral("Mode"), -1), 2);

    TTwPrecissionInput* other = TMapToolWindow::Create<TTwPrecissionInput>(&Main);
    other->LoadConfiguration(cfg, QStringLiteral("ToolWins\\Map\\TTwPrecissionInput"));
    EXPECT_EQ(other->ModeEdi->currentIndex(), 2);
    // The caption shows that loading applied the item to the rows and did not merely move the
    // combo box.
    EXPECT_EQ(other->AName->text(), u("Přírůstek dY"));
    EXPECT_DOUBLE_EQ(other->edtA->AsDouble(), 12.5);
    EXPECT_DOUBLE_EQ(other->edtB->AsDouble(), -7.25);
    delete other;

    // Without stored values the first item with zeros.
    TTwPrecissionInput* fresh = TMapToolWindow::Create<TTwPrecissionInput>(&Main);
    // An empty storage stands for the first start, when nothing has been saved yet.
    fresh->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("S"));
    EXPECT_EQ(fresh->ModeEdi->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(fresh->edtA->AsDouble(), 0);
    delete fresh;
}

} // namespace precissioninputtest
