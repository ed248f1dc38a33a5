// Selection of graphic objects over real graphic files of a store of the
// embedded engine, drawn by the graphic-file layer with its real
// configuration in an offscreen map window; the identification service is
// the real one, the mode dispatcher a double whose sensitivity the test
// sets, the questions are answered by the test. The selection mode is
// stood in for by a pick that adds its result to the real selection set.
#include "LayerGrfDrawFixture.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfColumns.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/ida/IdaRecord.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace layergrfselecttest {

namespace {

using namespace grftest;

// The dispatcher as a pick asks it.
class TSensitiveOmd : public IMapOMD
{
public:
    // Tests change this between picks; the layer asks for it through Sensitivity and the fixture's
    // Tolerance reads the same value, so both sides follow a change.
    TSensitivity Value = isNormal;
    TSensitivity Sensitivity() override { return Value; }
    void RefreshCfg() override {}
};

// The open map windows: the one real window of the test.
class TOneWindow : public IMapWindows
{
public:
    // Filled once the window exists and reset before it is destroyed, so no pick can reach a dead
    // window through here.
    IMapWindowPtr Window;
    // Only window 0 is known. A request for another number gets null.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Window : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Window; }
    void RedrawModes() override {}
};

class TWindowGui : public IMapGUI
{
public:
    std::shared_ptr<TOneWindow> Windows = std::make_shared<TOneWindow>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
};

// Coordinates are given Y first, then X. The lines run along X at a fixed Y, so moving a pick
// along X stays on the same line and moving it along Y leaves it.
inline const TMapCoordF Here(1000, 950);
// Forty metres from Here in Y, which is 80 pixels at half a metre a pixel and far beyond the
// widest tolerance tested, 15 pixels.
inline const TMapCoordF Elsewhere(1040, 950);
// Three lines close together at Here, one at Elsewhere, an area apart.
inline const TGrfIdt Near1 = TGrfIdt::Make(2, 1, 0, 1);
// The identifier parts are kind, level, specif and number. Kind 2 is a line and kind 3 an area
// throughout these tests.
inline const TGrfIdt Near2 = TGrfIdt::Make(2, 1, 0, 2);
inline const TGrfIdt Near3 = TGrfIdt::Make(2, 1, 0, 3);
inline const TGrfIdt Apart = TGrfIdt::Make(2, 1, 0, 4);
inline const TGrfIdt Square = TGrfIdt::Make(3, 1, 0, 5);
// Objects of the other files, around Other.
inline const TMapCoordF Other(1060, 950);
inline const TGrfIdt InB = TGrfIdt::Make(2, 1, 0, 21);
inline const TGrfIdt InC1 = TGrfIdt::Make(2, 1, 0, 31);
inline const TGrfIdt InC2 = TGrfIdt::Make(2, 1, 0, 32);
// The alpha byte is full because the pixels read back are compared with full alpha as well.
inline constexpr uint32_t SelectedOutline = 0xFF00FF00u;

// Holds one real window over three files, with PICK active. Picks go straight to SelectObj of the
// layer; the helpers build the rectangles and ask the identification service independently, so a
// test can compare the layer's answer with what the service finds at the same place.
class LayerGrfSelect : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the preparation would go on with half a fixture.
        if (HasFatalFailure())
            return;
        // The three near lines are half a metre, one pixel, apart, so a click at Here with the
        // normal tolerance of 2.5 m has all three in reach. The line at 1040 is out of reach.
        MakeFile(u("PICK"), {Line(Near1, 999.5, LineColor), Line(Near2, 1000, LineColor),
                             Line(Near3, 1000.5, LineColor), Line(Apart, 1040, LineColor),
                             Area(Square, AreaColor)});
        MakeFile(u("B"), {Line(InB, 1060, LineColor)});
        MakeFile(u("C"), {Line(InC1, 1070, LineColor), Line(InC2, 1072, LineColor)});
        // Read from the top down, C is drawn below B and asked about second.
        for (const QString& t : {u("PICK"), u("C"), u("B")}) {
            // The order of adding fixes the indexes: PICK is 0, C is 1 and B is 2. Tests that
            // switch the active file by number depend on it.
            Cfg->FileAdd(true, t, QString());
            FileCfg(t)->SetDraw(0, true);
            FileCfg(t)->SetIdent(0, true);
        }
        Cfg->SetActiveFileIndex(0);
        Mgr->SetDrawOrder(0, {ltGrf});
        Paint->SetBackgroundColor(Background);
        Paint->DisplaySelected()->SetOutlineColor(SelectedOutline);
        Paint->DisplaySelected()->SetOutlineWidth({5, muPixel});
        Grf->SetSelectFile(TSelectFile::Create());
        Map->SetIdent(std::make_shared<TIdentMgr>());
        Map->SetOMD(Omd);
        Map->SetGUI(Gui);
        // Every message lands in Shown, but only questions take an answer from the test. Other
        // kinds are confirmed at once.
        Questions = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown.append({Kind, Msg});
                if (Kind != dtQST)
                    return true;
                Asked << Msg;
                // Answers are used up from the front, one for each question. When none are left
                // the question is refused, so an unexpected question cannot change the active
                // file.
                return Answers.isEmpty() ? false : Answers.takeFirst();
            });
        AppState = 0;
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        // 200 m over 400 pixels: half a metre a pixel, so that tolerances
        // and the corners placed at them are exact.
        Window->resize(400, 400);
        Window->show();
        const TMapRectF rect{{900, 900}, {1100, 1100}, 0};
        Window->LoadConfiguration(TMapCfgStorage::Create(), true, &rect);
        Window->RedrawMap();
        // Picks carry only the window number 0; the window has to be registered here before the
        // first pick can be resolved to it.
        Gui->Windows->Window = Window->Intf();
        // Compared exactly on purpose. One half has an exact binary form, so 5 pixels are
        // precisely 2.5 m and the boundary cases below test the boundary itself and not a rounding
        // error.
        ASSERT_EQ(Window->GetProjection()->OnePixelSize(), 0.5);
    }
    // The references held by the GUI double go before the window, and the window goes before the
    // message scope, so a message during its destruction still finds a presenter. The doubles are
    // detached from the map last, ahead of the base fixture.
    void TearDown() override
    {
        SetAppState(1);
        Gui->Windows->Window.reset();
        Window.reset();
        AppState = 0;
        Questions.reset();
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Map->SetIdent(nullptr);
        LayerGrfDraw::TearDown();
    }

    IMapProjectionPtr Pr() const { return Window->GetProjection(); }
    // With the normal sensitivity this is 5 pixels times 0.5 m, or 2.5 m.
    double Tolerance() const { return SensitivityGridPixels(Omd->Value) * Pr()->OnePixelSize(); }
    // A click is a rectangle whose two corners coincide. Drag uses the same call with different
    // corners, and the layer itself decides by their distance whether that counts as a drag.
    TGrfIdts Click(const TMapCoordF& P) { return Grf->SelectObj(0, Pr(), TMapRectF{P, P, 0}); }
    TGrfIdts Drag(const TMapCoordF& P1, const TMapCoordF& P2) { return Grf->SelectObj(0, Pr(), TMapRectF{P1, P2, 0}); }
    // What the identification service finds in the square around P that
    // reaches the tolerance to each side, among the active file's objects.
    TGrfIdts FoundAround(const TMapCoordF& P)
    {
        const double t = Tolerance();
        // Select mode is switched on just around the search, as in the other places of these tests
        // that ask the service directly, and has to be off again before a pick or a quick info
        // follows.
        Grf->SetSelect(true);
        const auto objects = Map->GetIdent()->Ident(0, Pr(), TMapRectF{{P.Y - t, P.X - t}, {P.Y + t, P.X + t}, 0},
                                                    TLayerSet{ltGrf});
        Grf->SetSelect(false);
        TGrfIdts out;
        // The service may return null; the test in the loop condition turns that into an empty
        // list.
        for (int i = 0; objects && i < objects->GetCount(); ++i)
            out << objects->GetObject(i)->GetIdt();
        return out;
    }
    TGrfIdt QuickAt(const TMapCoordF& P) { return Window->QuickInfo(P, {ltGrf}).Idt; }
    // Upper case on both sides of the comparison, so the case in which the layer reports the table
    // name does not matter.
    QString ActiveName() { return Grf->ActiveTableName().toUpper(); }
    // The stand-in of the selection mode: the pick goes into the selection.
    void PickIntoSelection(const TMapRectF& M)
    {
        for (const TGrfIdt& idt : Grf->SelectObj(0, Pr(), M))
            Grf->SelectFile()->Insert(idt, 1);
    }
    uint32_t SelectedPixel(const TMapCoordF& P) const
    {
        const TPointF w = Window->GetProjection()->TransformR2WF(P);
        // The alpha byte is forced to full, so a pixel compares equal to an opaque colour whatever
        // alpha the bitmap holds.
        return Window->SelectBmp().pixel(int(w.X), int(w.Y)) | 0xFF000000u;
    }

    std::shared_ptr<TSensitiveOmd> Omd = std::make_shared<TSensitiveOmd>();
    std::shared_ptr<TWindowGui> Gui = std::make_shared<TWindowGui>();
    std::unique_ptr<TMapWindow> Window;
    std::unique_ptr<TMessagePresenterScope> Questions;
    // To be filled before the pick that asks. The presenter takes entries out, so afterwards only
    // unused answers remain.
    QList<bool> Answers;
    QStringList Asked;
};

// Comparing the joined text checks the order as well as the content, and a failure prints readable
// identifiers.
QString Names(const TGrfIdts& Idts)
{
    QStringList out;
    for (const TGrfIdt& i : Idts)
        out << GrfIdtToStr(i);
    return out.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- clicks and drags

// One pick of a script: seconds after the script's start, where (in pixels
// from Here along X), and a drag of that many pixels (0: a click).
struct TStep
{
    // Counted from the start of the script and not from the step before, so {20}, {31} are 11
    // seconds apart.
    int Seconds;
    double OffsetPixels;
    double DragPixels;
    // What it should give: "Q" the quick-info object at the place, "S0".."S2"
    // the objects found around Here in their order, "ALL" all objects the
    // dragged rectangle holds, "-" nothing.
    const char* Expect;
};
struct TScript
{
    const char* Name;
    QList<TStep> Steps;
};
void PrintTo(const TScript& s, std::ostream* os) { *os << s.Name; }

class PickScripts : public LayerGrfSelect, public testing::WithParamInterface<TScript>
{
};

TEST_P(PickScripts, GiveTheExpectedObjects)
{
    // The steps S0 to S2 index this list, so it is taken from the service rather than assumed. The
    // checks that follow make sure that exactly the three near lines are in it; otherwise a series
    // would have another length.
    const TGrfIdts around = FoundAround(Here);
    ASSERT_EQ(around.size(), 3) << Names(around).toStdString();
    for (const TGrfIdt& i : {Near1, Near2, Near3})
        ASSERT_TRUE(around.contains(i));
    const double pixel = Pr()->OnePixelSize();
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00Z"), Qt::ISODate);
    const auto clock = std::make_shared<TFixedClock>(start);
    // Replaces the clock for the rest of this scope, so the thirty-second rule is tested without
    // waiting. Each step then moves the same clock object.
    const TScopedClock pinned(clock);
    int n = 0;
    for (const TStep& s : GetParam().Steps) {
        clock->Set(start.addSecs(s.Seconds));
        // An offset of 4.9 pixels becomes 2.45 m, just inside the tolerance of 2.5 m; 5 pixels
        // become exactly 2.5 m, which no longer counts as the same place.
        const TMapCoordF at(Here.Y, Here.X + s.OffsetPixels * pixel);
        const TMapCoordF to(at.Y, at.X + s.DragPixels * pixel);
        // A corner placed at the tolerance lies there exactly.
        ASSERT_EQ(std::hypot(to.Y - at.Y, to.X - at.X), s.DragPixels * pixel);
        // A drag of 4.5 pixels also goes through Drag with two corners, 2.25 m apart, and the
        // script expects the layer to treat it as a click.
        const TGrfIdts got = s.DragPixels > 0 ? Drag(at, to) : Click(at);
        const QString expect = QString::fromLatin1(s.Expect);
        TGrfIdts want;
        // A series begins with the quick-info object, which need not be the first one in the list
        // of found objects.
        if (expect == u("Q"))
            want = {QuickAt(at)};
        else if (expect.startsWith(u("S")))
            want = {around.at(expect.mid(1).toInt())};
        else if (expect == u("ALL")) {
            // The same rectangle is searched directly, so the expected list has the service's own
            // order. It must not be empty, or the comparison would prove nothing.
            Grf->SetSelect(true);
            const auto all = Map->GetIdent()->Ident(0, Pr(), TMapRectF{at, to, 0}, TLayerSet{ltGrf});
            Grf->SetSelect(false);
            for (int i = 0; all && i < all->GetCount(); ++i)
                want << all->GetObject(i)->GetIdt();
            EXPECT_FALSE(want.isEmpty());
        }
        EXPECT_EQ(Names(got), Names(want)) << "step " << n << " (" << s.Expect << ")";
        ++n;
    }
}

// Repeated clicks give the quick-info object, then positions 1, 2, 0, 1, wrapping after three. In
// the script with clicks at 0, 20 and 31 seconds the third is only 11 seconds after the second,
// yet it begins again because the time runs from the first. The script with a drag in the middle
// covers 3 m to either side of Here, and the click after it begins with quick info instead of
// going on to position 2.
INSTANTIATE_TEST_SUITE_P(
    Series, PickScripts,
    testing::Values(
        TScript{"RepeatedClicksWalkAroundTheFoundObjects",
                {{0, 0, 0, "Q"}, {1, 0, 0, "S1"}, {2, 0, 0, "S2"}, {3, 0, 0, "S0"}, {4, 0, 0, "S1"}}},
        TScript{"AClickWithinTheToleranceContinues", {{0, 0, 0, "Q"}, {1, 4.9, 0, "S1"}}},
        TScript{"AClickAtTheToleranceBeginsAgain", {{0, 0, 0, "Q"}, {1, 5, 0, "Q"}, {2, 5, 0, "S1"}}},
        TScript{"AClickWithinThirtySecondsContinues", {{0, 0, 0, "Q"}, {29, 0, 0, "S1"}}},
        TScript{"AClick31SecondsLaterBeginsAgain", {{0, 0, 0, "Q"}, {31, 0, 0, "Q"}, {32, 0, 0, "S1"}}},
        TScript{"TheSecondsCountFromTheFirstClick", {{0, 0, 0, "Q"}, {20, 0, 0, "S1"}, {31, 0, 0, "Q"}}},
        TScript{"ADragOfTheToleranceIsADrag", {{0, 0, 5, "ALL"}}},
        TScript{"ADragShorterThanTheToleranceIsAClick", {{0, 0, 4.5, "Q"}, {1, 0, 4.5, "S1"}}},
        TScript{"ADragEndsTheSeries", {{0, 0, 0, "Q"}, {1, 0, 0, "S1"}, {2, -6, 12, "ALL"}, {3, 0, 0, "Q"}}},
        TScript{"AClickOnNothingGivesNothing", {{0, 100, 0, "-"}}}),
    [](const testing::TestParamInfo<TScript>& i) { return std::string(i.param.Name); });

// The corners are handed over swapped, with the larger Y and X first, while the direct search uses
// the ordered rectangle. Both must give the same four lines, 999.5 to 1040, in the same order.
TEST_F(LayerGrfSelect, ADragReturnsEveryObjectOfTheRectangleInTheOrderFound)
{
    // A rectangle given from its far corner is ordered before the search.
    const TGrfIdts got = Drag(TMapCoordF(1045, 990), TMapCoordF(995, 910));
    Grf->SetSelect(true);
    const auto found = Map->GetIdent()->Ident(0, Pr(), TMapRectF{{995, 910}, {1045, 990}, 0}, TLayerSet{ltGrf});
    Grf->SetSelect(false);
    TGrfIdts want;
    for (int i = 0; found && i < found->GetCount(); ++i)
        want << found->GetObject(i)->GetIdt();
    EXPECT_EQ(Names(got), Names(want));
    EXPECT_EQ(got.size(), 4) << Names(got).toStdString();
    for (const TGrfIdt& i : {Near1, Near2, Near3, Apart})
        EXPECT_TRUE(got.contains(i)) << GrfIdtToStr(i).toStdString();
    // A drag leaves no series behind, so the index is back at 0.
    EXPECT_EQ(Grf->SelectIndex(), 0);
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(LayerGrfSelect, TheGraphicFilesReachTheLayersSelectionAndActiveFile)
{
    // The graphic files (their "Výběr" column, report variables, the
    // application's selection of accidents) find the layer through the
    // registry alone.
    const IGrfLayerQueryPtr query = GrfLayerQuery();
    ASSERT_TRUE(query);
    EXPECT_EQ(query->GetActiveTableName(), u("PICK"));
    Grf->SelectFile()->Make(TGrfIdts{Near1, Square});
    const ISelectFilePtr sel = GrfActiveSelection();
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->GetGrfTableName(), u("PICK"));
    EXPECT_TRUE(sel->Exists(Near1));
    EXPECT_TRUE(sel->Exists(Square));
    EXPECT_FALSE(sel->Exists(Near2));
    EXPECT_EQ(query->ObjectName(u("PICK"), Near1), Grf->ObjectName(u("PICK"), Near1));
    // Another active file: its name and the selection set over it.
    Cfg->SetActiveFileIndex(2);
    // Index 2 is B, as SetUp adds the files in the order PICK, C, B. The selection obtained
    // through the registry must follow the change without being set again.
    EXPECT_EQ(query->GetActiveTableName(), u("B"));
    ASSERT_TRUE(GrfActiveSelection());
    EXPECT_EQ(GrfActiveSelection()->GetGrfTableName(), u("B"));
}

TEST_F(LayerGrfSelect, AHiddenOrUnreadableQuickInfoObjectGivesNothing)
{
    // The application refuses the object, so the click yields nothing although the line lies right
    // under it.
    App->VetoIdent = true;
    EXPECT_TRUE(Click(Elsewhere).isEmpty());
    App->VetoIdent = false;
    // Moved 20 m along the line, well past the tolerance, so this click cannot be taken as a
    // continuation of the vetoed one and has to start with quick info.
    EXPECT_EQ(Names(Click(TMapCoordF(Elsewhere.Y, Elsewhere.X + 20))), Names({Apart}));

    // The window still shows the object, but the file no longer holds it.
    IGrfFilePtr file = OpenFile(u("PICK"));
    ASSERT_TRUE(file->ObjectDelete(Apart));
    file->Close();
    // The window was not redrawn after the deletion, so quick info still names the object. This
    // makes sure the empty result below comes from the failed reading in the file and not from
    // missing the line.
    ASSERT_TRUE(QuickAt(Elsewhere) == Apart);
    EXPECT_TRUE(Click(Elsewhere).isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
}

// The pick tolerance: the sensitivity's pixels times the pixel size.
struct TSensitivityCase
{
    const char* Name;
    TSensitivity Value;
    // The expected width in pixels. The test multiplies it by the pixel size, giving limits from
    // 0.5 m for 1 pixel to 7.5 m for 15 pixels.
    int Pixels;
};
void PrintTo(const TSensitivityCase& c, std::ostream* os) { *os << c.Name; }

class PickTolerance : public LayerGrfSelect, public testing::WithParamInterface<TSensitivityCase>
{
};

TEST_P(PickTolerance, FollowsTheSensitivity)
{
    Omd->Value = GetParam().Value;
    const double limit = GetParam().Pixels * Pr()->OnePixelSize();
    // Just short of the tolerance: a click, which begins a series.
    Drag(Here, TMapCoordF(Here.Y, Here.X + limit - 0.01));
    // With the normal sensitivity the drag was 2.49 m against a limit of 2.5 m. Index 1 means a
    // click has begun a series.
    EXPECT_EQ(Grf->SelectIndex(), 1);
    // At the tolerance: a drag, which ends it.
    Drag(Here, TMapCoordF(Here.Y, Here.X + limit));
    // Exactly at the limit it is already a drag, so the comparison in the layer includes the limit
    // on the side of the drag.
    EXPECT_EQ(Grf->SelectIndex(), 0);
    // A second click half the tolerance away continues the series, and
    // the series goes on from there.
    Click(Here);
    EXPECT_EQ(Grf->SelectIndex(), 1);
    Click(TMapCoordF(Here.Y, Here.X + limit / 2));
    // Half the limit is inside, so the index advances instead of starting over at 1. The place of
    // this click becomes the one the next click is measured from.
    EXPECT_EQ(Grf->SelectIndex(), 2);
    // One at the tolerance from there begins another.
    Click(TMapCoordF(Here.Y, Here.X + limit / 2 + limit));
    EXPECT_EQ(Grf->SelectIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PickTolerance,
                         testing::Values(TSensitivityCase{"MostPrecise", isMostPrecise, 1},
                                         TSensitivityCase{"Precise", isPrecise, 3},
                                         TSensitivityCase{"Normal", isNormal, 5},
                                         TSensitivityCase{"Imprecise", isImprecise, 10},
                                         TSensitivityCase{"MostImprecise", isMostImprecisse, 15}),
                         [](const testing::TestParamInfo<TSensitivityCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the active file

struct TChangeCase
{
    const char* Name;
    // Whether the layer may offer to change the active file at all. Without it, objects of other
    // files are neither asked about nor returned.
    bool Auto;
    bool Drag;
    // Given in the order of the questions; each case supplies one for every question it expects.
    QList<bool> Answers;
    QStringList Asked;
    // In the order the layer returns them, which is why the case for C names InC2 before InC1.
    TGrfIdts Expect;
    const char* Active;
};
void PrintTo(const TChangeCase& c, std::ostream* os) { *os << c.Name; }

class ActiveFileChange : public LayerGrfSelect, public testing::WithParamInterface<TChangeCase>
{
};

TEST_P(ActiveFileChange, AsksAndChangesAsAnswered)
{
    const TChangeCase& c = GetParam();
    Cfg->SetAutoActiveFileChange(c.Auto);
    Answers = c.Answers;
    // The dragged rectangle spans Y from 1055 to 1075 and so holds the line of B at 1060 and both
    // lines of C at 1070 and 1072, but none of PICK. The click at 1060 has only B within 2.5 m.
    const TGrfIdts got = c.Drag ? Drag(TMapCoordF(1055, 940), TMapCoordF(1075, 960)) : Click(Other);
    EXPECT_EQ(Names(got), Names(c.Expect));
    EXPECT_EQ(Asked, c.Asked);
    EXPECT_EQ(ActiveName(), u(c.Active));
}

// A drag asks in the plural even when the file has a single object in the rectangle, as B does
// here; a click asks in the singular.
const QString AskB = QString::fromUtf8("Nalezeny objekty ze souboru B.<br>Změnit aktivní soubor?");
const QString AskC = QString::fromUtf8("Nalezeny objekty ze souboru C.<br>Změnit aktivní soubor?");
const QString AskOneB = QString::fromUtf8("Nalezen objekt ze souboru B.<br>Změnit aktivní soubor?");

// The files are asked about one at a time, B before C, until one is accepted. With the answers no,
// yes the first question names B, the second C, then C becomes active and its two lines are
// returned. If all are refused the result is empty and PICK stays active.
INSTANTIATE_TEST_SUITE_P(
    Table, ActiveFileChange,
    testing::Values(TChangeCase{"ClickWithoutAutomaticChange", false, false, {}, {}, {}, "PICK"},
                    TChangeCase{"ClickRefused", true, false, {false}, {AskOneB}, {}, "PICK"},
                    TChangeCase{"ClickAccepted", true, false, {true}, {AskOneB}, {InB}, "B"},
                    TChangeCase{"DragWithoutAutomaticChange", false, true, {}, {}, {}, "PICK"},
                    TChangeCase{"DragFirstFileAccepted", true, true, {true}, {AskB}, {InB}, "B"},
                    TChangeCase{"DragSecondFileAccepted", true, true, {false, true}, {AskB, AskC}, {InC2, InC1}, "C"},
                    TChangeCase{"DragAllRefused", true, true, {false, false}, {AskB, AskC}, {}, "PICK"}),
    [](const testing::TestParamInfo<TChangeCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerGrfSelect, ADragThatFindsActiveObjectsAsksNothing)
{
    Cfg->SetAutoActiveFileChange(true);
    Answers = {true};
    // This rectangle holds the line of PICK at 1040 as well as those of B and C. As the active
    // file has a hit, the others are not offered, even though the change is enabled and an answer
    // is waiting.
    const TGrfIdts got = Drag(TMapCoordF(1035, 940), TMapCoordF(1075, 960));
    EXPECT_EQ(Names(got), Names({Apart}));
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(ActiveName(), u("PICK"));
}

// ---------------------------------------------------------------- drawing the selection

TEST_F(LayerGrfSelect, PickedObjectsAreDrawnHighlightedOverTheMap)
{
    PickIntoSelection(TMapRectF{Elsewhere, Elsewhere, 0});
    ASSERT_EQ(Grf->SelectCount(), 1);
    // The pick only changed the selection set; the highlighted picture is made by this call, and
    // the pixels below are read from its bitmap.
    Window->RedrawSelect();
    ASSERT_FALSE(Window->SelectBmp().isNull());
    EXPECT_EQ(SelectedPixel(Elsewhere), SelectedOutline);
    // The lines that were not picked keep their colour.
    EXPECT_EQ(SelectedPixel(Here), Colour(LineColor));
    EXPECT_EQ(SelectedPixel(TMapCoordF(1060, 1060)), Colour(AreaColor));
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("\n")).toStdString();
    // The canvas is held only while a selection is being drawn and must be released afterwards.
    EXPECT_EQ(Grf->SelMC(), nullptr);
}

// A selection set that records how it was read and hands everything on to
// the real one. Throw makes the record reads fail.
class TCountingSelect : public ISelectFile
{
public:
    explicit TCountingSelect(ISelectFilePtr Real) : R(std::move(Real)) {}
    // One word for each read call, in order. The read methods the drawing is not expected to use
    // are logged too, so comparing the whole list also proves they were not called.
    QStringList Reads;
    // Kinds and Levels keep the arguments of the last read in view; a whole read leaves them
    // untouched.
    TGrfKinds Kinds;
    QList<uint16_t> Levels;
    // The records the real set delivered, in delivery order. Injected ones are not counted here.
    TGrfIdts Records;
    bool Throw = false;
    // Runs inside the read for each delivered record, before Throw takes effect, so a test can
    // look at the layer in the middle of a drawing.
    std::function<void()> OnRecord;
    // Records handed on before those of the set.
    QList<TGrfFileRec> Injected;

    // The wrapper keeps a copy of the caller's procedure and notes the record before anything
    // else. When it throws, the record is already in Records but the caller's procedure has not
    // seen it.
    TSelectRecProc Counting(const TSelectRecProc& Proc)
    {
        return [this, Proc](const TGrfFileRec& Rec) {
            Records << Rec.Idt;
            if (OnRecord)
                OnRecord();
            if (Throw)
                throw std::runtime_error("read failed");
            Proc(Rec);
        };
    }
    TReadResult ReadFileRecs(TProgressMode P, const QString& C, const TSelectRecProc& Proc) override
    {
        Reads << u("whole");
        // Passed straight to the caller and not through Counting, so they appear neither in
        // Records nor trigger Throw. Only the whole read does this; a test using them needs a
        // selection small enough to be read whole.
        for (const TGrfFileRec& rec : std::as_const(Injected))
            Proc(rec);
        return R->ReadFileRecs(P, C, Counting(Proc));
    }
    TReadResult ReadFileRecsRect(TProgressMode P, const QString& C, const TGrfKinds& K, const QList<uint16_t>& L,
                                 const TMapRectF& Rect, const TMapSpread& S, const TSelectRecProc& Proc) override
    {
        Reads << u("in view");
        Kinds = K;
        Levels = L;
        return R->ReadFileRecsRect(P, C, K, L, Rect, S, Counting(Proc));
    }

    // From here on the calls go unchanged to the real set, so the layer sees every change of the
    // selection. The read methods further down additionally leave their word in Reads.
    TDateTime LastUpdated() const override { return R->LastUpdated(); }
    QString GetSessionName() const override { return R->GetSessionName(); }
    QString GetDatabaseName() const override { return R->GetDatabaseName(); }
    QString GetGrfTableName() const override { return R->GetGrfTableName(); }
    QString GetGrfPassword() const override { return R->GetGrfPassword(); }
    QString GetTableName() const override { return R->GetTableName(); }
    bool GetClipped() const override { return R->GetClipped(); }
    void SetClipped(bool V) override { R->SetClipped(V); }
    void Assign(const QString& S, const QString& D, const QString& G, const QString& P, bool O) override
    {
        R->Assign(S, D, G, P, O);
    }
    int Count() override { return R->Count(); }
    int LevelCount(uint16_t L) override { return R->LevelCount(L); }
    TGrfIdt ReadFirstIdt() override { return R->ReadFirstIdt(); }
    void Clear() override { R->Clear(); }
    TMapRectF Rect(float A) override { return R->Rect(A); }
    TDroKinds GetIncludedKinds() override { return R->GetIncludedKinds(); }
    QList<uint16_t> GetIncludedLevels() override { return R->GetIncludedLevels(); }
    void Make(const TGrfIdts& I) override { R->Make(I); }
    void Insert(const TGrfIdt& I, double C) override { R->Insert(I, C); }
    void Delete(const TGrfIdt& I) override { R->Delete(I); }
    void Invert(const TGrfIdt& I) override { R->Invert(I); }
    bool Exists(const TGrfIdt& I) override { return R->Exists(I); }
    double Clip(const TGrfIdt& I) override { return R->Clip(I); }
    void SetFilter(const TIdaFullName& T, const QString& F) override { R->SetFilter(T, F); }
    void InsertAll(const TIdaFullName& T, const QString& F) override { R->InsertAll(T, F); }
    void DeleteAll(const TIdaFullName& T, const QString& F) override { R->DeleteAll(T, F); }
    void InvertAll(const TIdaFullName& T, const QString& F) override { R->InvertAll(T, F); }
    void Disjunction(const ISelectFilePtr& S) override { R->Disjunction(S); }
    void Conjunction(const ISelectFilePtr& S) override { R->Conjunction(S); }
    void Supplement(const ISelectFilePtr& S) override { R->Supplement(S); }
    void Negate(const ISelectFilePtr& S) override { R->Negate(S); }
    TReadResult ReadIdts(TProgressMode P, const QString& C, const QString& F, const TSelectReadProc& Proc) override
    {
        Reads << u("ids");
        return R->ReadIdts(P, C, F, Proc);
    }
    TReadResult ReadRecords(TProgressMode P, const QString& C, const QString& F, const TRecReadProc& Proc) override
    {
        Reads << u("rows");
        return R->ReadRecords(P, C, F, Proc);
    }
    TReadResult ReadObjects(TProgressMode P, const QString& C, const QString& F, const TGrfReadProc& Proc) override
    {
        Reads << u("objects");
        return R->ReadObjects(P, C, F, Proc);
    }
    TReadResult ReadRecordsRect(TProgressMode P, const QString& C, const TGrfKinds& K, const QList<uint16_t>& L,
                                const TMapRectF& Rect, const TMapSpread& S, const TRecReadProc& Proc) override
    {
        Reads << u("rows in view");
        return R->ReadRecordsRect(P, C, K, L, Rect, S, Proc);
    }
    TReadResult ReadObjectsRect(TProgressMode P, const QString& C, const TGrfKinds& K, const QList<uint16_t>& L,
                                const TMapRectF& Rect, const TMapSpread& S, const TGrfReadProc& Proc) override
    {
        Reads << u("objects in view");
        return R->ReadObjectsRect(P, C, K, L, Rect, S, Proc);
    }
    IidaDataSourcePtr DataSource() override { return R->DataSource(); }
    int OutOfBounds(const TMapRectF& B) override { return R->OutOfBounds(B); }
    // The duplicate is one of the real set, so reads through it are not counted.
    ISelectFilePtr Duplicate() override { return R->Duplicate(); }

    ISelectFilePtr R;
};

// A file of 100 lines, 60 within the view of the image canvas and 40 far
// outside it, an area within the view (these 101 objects are All), and 5
// more lines in view; the file is active, its selection counted.
class DrawSelection : public LayerGrfSelect
{
public:
    void SetUp() override
    {
        LayerGrfSelect::SetUp();
        if (HasFatalFailure())
            return;
        QList<IGrfObjectPtr> objects;
        // The lines stand at Y 905, 908 and so on to 1082, three metres apart, so each can be
        // checked by a pixel of its own.
        for (int i = 0; i < 60; ++i)
            objects << Line(TGrfIdt::Make(2, 1, 0, 100 + i), 905 + 3 * i, LineColor);
        // On level 2 and from Y 5000 up. Leaving the view and being on another level go together
        // here, which lets the size test tell the outside lines by their level.
        for (int i = 0; i < 40; ++i)
            objects << Line(TGrfIdt::Make(2, 2, 0, 200 + i), 5000 + 3 * i, LineColor);
        objects << Area(TGrfIdt::Make(3, 1, 0, 300), AreaColor);
        // Lines in view that no case selects.
        QList<IGrfObjectPtr> others;
        // Numbers 600 to 604 at Y 1085 to 1097. The last one serves as the probe for a line that
        // is in view but not selected.
        for (int i = 0; i < 5; ++i)
            others << Line(TGrfIdt::Make(2, 1, 0, 600 + i), 1085 + 3 * i, LineColor);
        MakeFile(u("MANY"), objects + others);
        Cfg->FileAdd(true, u("MANY"), QString());
        FileCfg(u("MANY"))->SetDraw(0, true);
        Cfg->SetActiveFileIndex(Cfg->GetFileIndex(u("MANY")));
        ASSERT_EQ(ActiveName(), u("MANY"));
        // Wraps a real selection set, so the membership tests and reads are genuine and merely
        // observed.
        Counting = std::make_shared<TCountingSelect>(TSelectFile::Create());
        Grf->SetSelectFile(Counting);
        // The order is relied on by the tests: positions 0 to 59 are the lines in view, 60 to 99
        // the far ones and the last is the area.
        for (const IGrfObjectPtr& o : objects)
            All << o->GetIdt();
    }
    TReadResult DrawOnImage()
    {
        // Refilled for every drawing, so a pixel can show only what the latest call has drawn. The
        // map itself is not painted on this image, hence an unselected object leaves plain
        // background.
        Image.fill(Background);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        Projection = canvas->Projection();
        return Grf->DrawSelection(0, *canvas);
    }

    std::shared_ptr<TCountingSelect> Counting;
    TGrfIdts All;
};

struct TSizeCase
{
    const char* Name;
    int Selected;
    const char* Read;
    // How many records the read must deliver, which is also the number of progress steps.
    int Records;
};
void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

class DrawSelectionSize : public DrawSelection, public testing::WithParamInterface<TSizeCase>
{
};

TEST_P(DrawSelectionSize, ReadsWholeOrOnlyWhatIsInView)
{
    // The area and the lines in view first, then those outside.
    TGrfIdts chosen{All.last()};
    // For 101 this takes the area and all 100 lines; for 100 it takes the area, the 60 lines in
    // view and 39 of the far ones. The whole read then delivers all 100, while the read in view
    // delivers 60 lines and the area, 61 records.
    chosen += All.mid(0, GetParam().Selected - 1);
    Grf->SelectFile()->Make(chosen);
    ASSERT_EQ(Grf->SelectCount(), GetParam().Selected);
    // Reset here so that only the steps of this drawing are compared with the number of records.
    Process->Steps = 0;
    EXPECT_EQ(DrawOnImage(), lrOK);
    EXPECT_EQ(Counting->Reads, QStringList{u(GetParam().Read)});
    EXPECT_EQ(Counting->Records.size(), GetParam().Records);
    EXPECT_EQ(Process->Steps, GetParam().Records);
    if (Counting->Reads == QStringList{u("in view")}) {
        // The order is part of the demand: 3 stands before 2, so filled areas are drawn first and
        // do not cover the lines.
        EXPECT_EQ(Counting->Kinds, (TGrfKinds{8, 7, 3, 5, 2, 9, 6, 4, 1}));
        // Level 2 is asked for because the selection contains it, although all its lines are
        // outside the view; the loop below checks that none of them came through.
        EXPECT_EQ(Counting->Levels, (QList<uint16_t>{1, 2}));
        // Areas before lines.
        ASSERT_FALSE(Counting->Records.isEmpty());
        EXPECT_EQ(Counting->Records.first().Kind, 3);
        for (const TGrfIdt& i : Counting->Records)
            EXPECT_TRUE(i.Level == 1) << GrfIdtToStr(i).toStdString();
    }
    EXPECT_EQ(PixelAt(TMapCoordF(905, 950)), SelectedOutline);
    // A line in view that is not selected is not drawn.
    EXPECT_EQ(PixelAt(TMapCoordF(1097, 950)), Background);
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("\n")).toStdString();
}

// The switch lies between 100 and 101 selected objects: up to 100 the selection is read whole,
// even the part outside the view.
INSTANTIATE_TEST_SUITE_P(Table, DrawSelectionSize,
                         testing::Values(TSizeCase{"OneHundredAreReadWhole", 100, "whole", 100},
                                         TSizeCase{"OneHundredAndOneOnlyInView", 101, "in view", 61},
                                         TSizeCase{"AFewAreReadWhole", 3, "whole", 3}),
                         [](const testing::TestParamInfo<TSizeCase>& i) { return std::string(i.param.Name); });

TEST_F(DrawSelection, ADamagedRecordIsReportedAndTheOthersAreDrawn)
{
    const TGrfIdt damaged = TGrfIdt::Make(2, 1, 0, 400);
    {
        IGrfFilePtr file = OpenFile(u("MANY"));
        TGrfFileRec row = Row(damaged, 990000, 940000, 1010000, 960000);
        // The row goes into the table without its dynamic part, which writing an object through
        // the file would have supplied.
        row.Data = nullptr;
        PutRow(file, row);
        file->Close();
    }
    Process->Steps = 0;
    Grf->SelectFile()->Make({All.at(0), damaged, All.at(1)});
    // One bad record does not fail the drawing; it is reported once, counts as a progress step
    // like the others, and the two good lines at 905 and 908 are still drawn.
    EXPECT_EQ(DrawOnImage(), lrOK);
    ASSERT_EQ(Report().size(), 1) << Report().join(u("\n")).toStdString();
    EXPECT_EQ(Report()[0], u("Select: ") + GrfIdtToStr(damaged) + u(" dynamická část záznamu nenalezena"));
    EXPECT_EQ(Counting->Records.size(), 3);
    EXPECT_EQ(Process->Steps, 3);
    EXPECT_EQ(PixelAt(TMapCoordF(905, 950)), SelectedOutline);
    EXPECT_EQ(PixelAt(TMapCoordF(908, 950)), SelectedOutline);
}

TEST_F(DrawSelection, ARecordOfAnotherKindIsSkippedSilently)
{
    Grf->SelectFile()->Make(All.mid(0, 2));
    // None of these is among the kinds 1 to 9 that the drawing asks for.
    for (const uint8_t kind : {0, 10, 12, 128}) {
        TGrfFileRec foreign = Row(TGrfIdt::Make(kind, 1, 0, 500), 990000, 940000, 1010000, 960000);
        // Without data these rows would be reported as damaged if they got that far, so the empty
        // report proves that the kind is tested first.
        foreign.Data = nullptr;
        Counting->Injected << foreign;
    }
    Process->Steps = 0;
    EXPECT_EQ(DrawOnImage(), lrOK);
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("\n")).toStdString();
    // Only the two selected lines count as steps; skipped records do not.
    EXPECT_EQ(Process->Steps, 2);
    EXPECT_EQ(PixelAt(TMapCoordF(905, 950)), SelectedOutline);
}

TEST_F(DrawSelection, TheDrawingStateIsClearedAfterAnException)
{
    Grf->SelectFile()->Make(All.mid(0, 5));
    IMapCanvas* during = nullptr;
    bool cfgDuring = false;
    // Starts at a number that is no window here, so finding 0 later shows that the callback really
    // ran.
    TWinID winDuring = 99;
    // Samples the state in the middle of the read, to prove that the canvas and the configuration
    // were set and that the later checks see them being cleared.
    Counting->OnRecord = [&] {
        during = Grf->SelMC();
        cfgDuring = Grf->SelectedCfg() && Grf->SelectedObjectCfg().Palette;
        winDuring = Grf->SelWinId();
    };
    // The very first record throws, after the sampling above. The exception has to come out of the
    // drawing unchanged, and the state must be cleared on that path as well.
    Counting->Throw = true;
    EXPECT_THROW(DrawOnImage(), std::runtime_error);
    EXPECT_NE(during, nullptr);
    EXPECT_TRUE(cfgDuring);
    EXPECT_EQ(winDuring, 0);
    EXPECT_EQ(Grf->SelMC(), nullptr);
    EXPECT_EQ(Grf->SelWinId(), 0);
    EXPECT_FALSE(Grf->SelectedCfg());
    EXPECT_FALSE(Grf->SelectedObjectCfg().Palette);
    EXPECT_TRUE(Grf->SelectedObjectCfg().Table.TableName.isEmpty());
}

TEST_F(DrawSelection, AnAbortOfTheProcessControlEndsTheRead)
{
    Grf->SelectFile()->Make(All.mid(0, 10));
    Process->Steps = 0;
    // Ten objects are selected, but the read must stop with the third record, so exactly three are
    // seen and the result tells of the abort.
    Process->AbortAt = 3;
    EXPECT_EQ(DrawOnImage(), lrAbort);
    EXPECT_EQ(Counting->Records.size(), 3);
    EXPECT_TRUE(ProgressInterrupted());
    // The interrupt is the thread's: the next run starts without it.
    ProgressInit(pmNone, 0, QString(), QString());
    ProgressDone();
    EXPECT_FALSE(ProgressInterrupted());
}

// A line of Idt along Y = Y from X1 to X2, drawn as the fixture's lines are.
std::shared_ptr<TObjLine> LineAt(const TGrfIdt& Idt, double Y, double X1, double X2)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(Idt);
    o->ElementAdd(TDynCoordFArray{TMapCoordF(Y, X1), TMapCoordF(Y, X2)});
    o->SetLineColor(LineColor);
    o->SetLineWidth({5, muPixel});
    return o;
}

TEST_F(DrawSelection, TheNextDrawingSeesChangesOfTheSelectionAndWritesThroughTheFile)
{
    // Far objects of level 1 make its lines and areas spread far beyond the
    // view, which then covers little of them.
    {
        IGrfFilePtr file = OpenFile(u("MANY"));
        ASSERT_TRUE(file);
        // At Y 20000, so the extent of the level 1 lines reaches far past the view. The area added
        // next does the same for kind 3.
        ASSERT_TRUE(file->ObjectInsert(Line(TGrfIdt::Make(2, 1, 0, 700), 20000, LineColor), false));
        auto far = NewMapObject<tObjArea>();
        far->SetIdt(TGrfIdt::Make(3, 1, 0, 701));
        far->ElementAdd(TDynCoordFArray{TMapCoordF(20000, 20000), TMapCoordF(20000, 20040),
                                        TMapCoordF(20040, 20040), TMapCoordF(20000, 20000)});
        ASSERT_TRUE(file->ObjectInsert(far, false));
        file->Close();
    }
    // Every tenth line in view and the area, with identifiers that the file
    // lacks to make the selection large.
    TGrfIdts chosen{All.last()};
    // Takes the lines at Y 905, 935, 965, 995, 1025 and 1055. With the area and the 100 unknown
    // identifiers the selection has 107 entries, enough for the read in view.
    for (int i = 0; i < 60; i += 10)
        chosen << All.at(i);
    for (int i = 0; i < 100; ++i)
        chosen << TGrfIdt::Make(2, 1, 0, 9000 + i);
    Grf->SelectFile()->Make(chosen);
    ASSERT_GT(Grf->SelectCount(), 100);
    const auto at = [&](double Y, double X = 950) { return PixelAt(TMapCoordF(Y, X)); };
    EXPECT_EQ(DrawOnImage(), lrOK);
    EXPECT_EQ(at(905), SelectedOutline);
    EXPECT_EQ(at(935), SelectedOutline);
    EXPECT_EQ(at(965), SelectedOutline);
    EXPECT_EQ(at(1097), Background);
    EXPECT_NE(at(1060, 1060), Background);
    // Out of the selection and into it.
    Grf->SelectFile()->Delete(All.at(0));
    // The line at Y 1097, one of those no other case selects. One out and one in keeps the
    // selection at its size, so the kind of read does not change between the drawings.
    Grf->SelectFile()->Insert(TGrfIdt::Make(2, 1, 0, 604), 1);
    EXPECT_EQ(DrawOnImage(), lrOK);
    EXPECT_EQ(at(905), Background);
    EXPECT_EQ(at(1097), SelectedOutline);
    // Through the graphic file: a selected line moved aside, another one
    // deleted.
    {
        IGrfFilePtr file = OpenFile(u("MANY"));
        ASSERT_TRUE(file);
        // Written under the identifier of the line at Y 935, so it replaces it. The new line runs
        // from X 990 to 1030: the probe at X 950 must now find background and the one at 1010 the
        // outline.
        ASSERT_TRUE(file->ObjectWrite(LineAt(All.at(10), 935, 990, 1030), false));
        // This object stays in the selection but is gone from the file, so the place at Y 965 has
        // to be empty without an error being reported.
        ASSERT_TRUE(file->ObjectDelete(All.at(20)));
        file->Close();
    }
    EXPECT_EQ(DrawOnImage(), lrOK);
    EXPECT_EQ(at(935), Background);
    EXPECT_EQ(at(935, 1010), SelectedOutline);
    EXPECT_EQ(at(965), Background);
    // One read in view for each of the three drawings: each looked at the data again instead of
    // reusing what an earlier one had read.
    EXPECT_EQ(Counting->Reads, QStringList(3, u("in view")));
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("\n")).toStdString();
}

// ---------------------------------------------------------------- browsers

// The record browser as a select dialog: what it was given and the work
// stack it saw; it picks the row of Pick, cancels or throws.
class BrowserPicks : public LayerGrfSelect
{
public:
    enum TAct { Pick, Cancel, ThrowUp };
    void SetUp() override
    {
        LayerGrfSelect::SetUp();
        if (HasFatalFailure())
            return;
        Registered << u("TGrfBrw");
        // The layer creates its browser by class name, so this function runs in its place, inside
        // the call under test. It first notes what it was given and only then acts, so the notes
        // are valid after a cancel and after an exception too.
        RegisterClassCreator(u("TGrfBrw"), [this](QVariantMap& Params) {
            Given = Params;
            // Has to be taken here, since the layer removes its entry before returning to the
            // test.
            Work = Grf->WorkNames();
            WorkTable = Grf->WorkTableName();
            const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
            void* rec = Params.value(u("Rec")).value<void*>();
            // The identifier already in the record on entry is the row the browser should start
            // on. Without a source or record Preselected keeps its default.
            if (source && rec)
                Preselected = TGrfIdt::Make(uint8_t(source->GetTrueValue(rec, u("Kind")).toUInt()),
                                            uint16_t(source->GetTrueValue(rec, u("Level")).toUInt()),
                                            source->GetTrueValue(rec, u("Specif")).toInt(),
                                            source->GetTrueValue(rec, u("Number")).toInt());
            if (Act == ThrowUp)
                throw Exception(u("browser failed"));
            if (Act == Cancel || !source || !rec)
                return false;
            // The record belongs to the caller. It is emptied and then filled with the row found
            // under Target, which is how the choice gets back to the layer. A Target that is not
            // in the table makes the browser return false, as a cancel does.
            source->RecordNull(rec);
            return source->RecordFindF(TGrfFile::IdtKeyOf(Target), rec, true);
        });
        TidaFields fields = MakeIdaFields({
            TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
            TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
            TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
            TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Street", "", idaInt32, 0, fmData, "Ulice"),
        });
        const TidaIndices indices =
            MakeIdaIndices({TidaIndex::Make(u("Idt"), "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
        Wizards = MakeWizardFields({TWizardField::Make(u("Street"), wtStreet, QString(), wvShow, QString(), false,
                                                       QString(), 0, waDefault, agList, 0, false, wfNone, false,
                                                       QString())});
        // Levels 1 and 3 get databases of the same shape but different suffixes. Level 5 is left
        // out on purpose for the test without a database.
        App->RegisterDatabase(1, u("_Atr"), TVersion::Make(1, 0), IdaRecordSize(fields), fields, indices, Wizards,
                              QString());
        App->RegisterDatabase(3, u("_Jine"), TVersion::Make(1, 0), IdaRecordSize(fields), fields, indices, Wizards,
                              QString());
        for (const QString& table : {u("PICK"), u("B")}) {
            for (const uint16_t level : {1, 3}) {
                const IDbFilePtr db = App->PrimaryDatabase(table, QString(), level, true, false);
                ASSERT_TRUE(db);
                QByteArray row(db->GetDataSource()->GetRecordSize(), '\0');
                for (int n = 1; n <= 3; ++n) {
                    db->RecordNull(row.data());
                    db->GetDataSource()->SetValue(row.data(), u("Kind"), 2);
                    db->GetDataSource()->SetValue(row.data(), u("Level"), level);
                    db->GetDataSource()->SetValue(row.data(), u("Number"), n);
                    // The value tells both the row and the level: 201 is row 2 of level 1 and 103
                    // is row 1 of level 3, so a hit in the wrong database shows.
                    db->GetDataSource()->SetValue(row.data(), u("Street"), 100 * n + level);
                    ASSERT_TRUE(db->Write(row.data()));
                }
                db->RecordNull(row.data());
                db->Close();
            }
        }
        // Messages from the preparation are dropped, so the tests see only those of their own
        // calls.
        Shown.clear();
    }

    TAct Act = Pick;
    TGrfIdt Target;
    // Empty as long as no browser was opened, which two tests use as proof.
    QVariantMap Given;
    QStringList Work;
    QString WorkTable;
    TGrfIdt Preselected;
    TWizardFields Wizards;
};

TEST_F(BrowserPicks, SelectDbPicksARecordOfTheActiveFilesLevel)
{
    const IDbFilePtr db = App->PrimaryActiveDatabase(1, false, false);
    ASSERT_TRUE(db);
    std::vector<char> rec(size_t(db->GetDataSource()->GetRecordSize()), '\0');
    db->RecordNull(rec.data());
    Target = TGrfIdt::Make(2, 1, 0, 2);
    ASSERT_TRUE(Grf->SelectDb(1, rec.data()));
    EXPECT_EQ(Given.value(u("Name")).toString(), u("Db_Atr"));
    // The name of level 1 in the levels of the graphic file, used as the caption of the browser.
    EXPECT_EQ(Given.value(u("Caption")).toString(), u("Osy"));
    EXPECT_TRUE(Given.value(u("Select")).toBool());
    EXPECT_EQ(Given.value(u("Wizards")).value<TWizardFields>().size(), Wizards.size());
    // Row 2 of level 1, read from the caller's own buffer: the pick has been written into the
    // record passed in.
    EXPECT_EQ(db->GetDataSource()->GetValue(rec.data(), u("Street")).toInt(), 201);
    db->RecordNull(rec.data());

    Act = Cancel;
    EXPECT_FALSE(Grf->SelectDb(1, rec.data()));
    // A level that the file's levels do not name has an empty caption.
    Act = Pick;
    Target = TGrfIdt::Make(2, 3, 0, 1);
    const IDbFilePtr other = App->PrimaryActiveDatabase(3, false, false);
    ASSERT_TRUE(other);
    std::vector<char> rec3(size_t(other->GetDataSource()->GetRecordSize()), '\0');
    other->RecordNull(rec3.data());
    ASSERT_TRUE(Grf->SelectDb(3, rec3.data()));
    EXPECT_EQ(Given.value(u("Name")).toString(), u("Db_Jine"));
    EXPECT_EQ(Given.value(u("Caption")).toString(), QString());
    EXPECT_EQ(other->GetDataSource()->GetValue(rec3.data(), u("Street")).toInt(), 103);
    other->RecordNull(rec3.data());
    // The stack seen inside the last browser equals the one now, so SelectDb adds no entry of its
    // own, unlike the two Share calls tested below.
    EXPECT_EQ(Work, Grf->WorkNames());
}

TEST_F(BrowserPicks, WithoutAPrimaryDatabaseNothingIsBrowsed)
{
    std::vector<char> rec(64, '\0');
    // No database is registered for level 5, so both calls must refuse before a browser is opened
    // and leave the identifier as it was.
    EXPECT_FALSE(Grf->SelectDb(5, rec.data()));
    TGrfIdt idt = TGrfIdt::Make(2, 5, 0, 1);
    EXPECT_FALSE(Grf->ShareDbSelect(u("B"), QString(), 5, idt));
    EXPECT_TRUE(idt == TGrfIdt::Make(2, 5, 0, 1));
    EXPECT_TRUE(Given.isEmpty());
}

struct TShareCase
{
    const char* Name;
    // True runs the case through ShareGrfSelect, false through ShareDbSelect on level 1. The name
    // hides nothing here, as the layer pointer Grf belongs to the fixture.
    bool Grf;
    BrowserPicks::TAct Act;
    bool Result;
};
void PrintTo(const TShareCase& c, std::ostream* os) { *os << c.Name; }

class SharePicks : public BrowserPicks, public testing::WithParamInterface<TShareCase>
{
};

TEST_P(SharePicks, PushAndPopTheirWorkEntry)
{
    const TShareCase& c = GetParam();
    Act = c.Act;
    const QStringList before = Grf->WorkNames();
    // The starting identifiers exist in B, InB as a line and number 1 as a record, because the
    // browser must be able to open on them. The targets are other existing rows, so a pick is seen
    // to change the identifier.
    TGrfIdt idt = c.Grf ? InB : TGrfIdt::Make(2, 1, 0, 1);
    Target = c.Grf ? TGrfIdt() : TGrfIdt::Make(2, 1, 0, 3);
    if (c.Grf) {
        IGrfFilePtr file = OpenFile(u("B"));
        ASSERT_TRUE(file->ObjectInsert(Line(TGrfIdt::Make(2, 1, 0, 22), 1064, LineColor), false));
        file->Close();
        Target = TGrfIdt::Make(2, 1, 0, 22);
    }
    // Kept apart, since a successful call overwrites idt.
    const TGrfIdt start = idt;
    bool result = false;
    if (c.Act == ThrowUp) {
        if (c.Grf)
            EXPECT_THROW(Grf->ShareGrfSelect(u("B"), QString(), idt), Exception);
        else
            EXPECT_THROW(Grf->ShareDbSelect(u("B"), QString(), 1, idt), Exception);
    } else
        result = c.Grf ? Grf->ShareGrfSelect(u("B"), QString(), idt) : Grf->ShareDbSelect(u("B"), QString(), 1, idt);
    EXPECT_EQ(result, c.Result);
    // Inside the browser the stack holds exactly one entry more, with B as the working table
    // although PICK is the active file.
    EXPECT_EQ(Work, before + QStringList{c.Grf ? u("ShareGrfSelect") : u("ShareDbSelect")});
    EXPECT_EQ(WorkTable, u("B"));
    // The entry is gone again in all cases, including the one where the browser threw and the
    // exception passed through the layer.
    EXPECT_EQ(Grf->WorkNames(), before);
    EXPECT_EQ(Given.value(u("Name")).toString(), c.Grf ? u("GRF") : u("Db_Atr"));
    EXPECT_EQ(Given.value(u("Caption")).toString(), c.Grf ? u("Grafický soubor") : u("Osy"));
    if (c.Grf) {
        EXPECT_EQ(Given.value(u("Wizards")).value<TWizardFields>().size(), 28);
    }
    EXPECT_TRUE(Preselected == start) << GrfIdtToStr(Preselected).toStdString();
    // The identifier changes only after a pick; a cancel or an exception leaves the starting one.
    EXPECT_TRUE(idt == (c.Result ? Target : start)) << GrfIdtToStr(idt).toStdString();
    EXPECT_TRUE(ShownOf(dtERR).isEmpty()) << ShownOf(dtERR).join(u("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SharePicks,
                         testing::Values(TShareCase{"DbPicked", false, BrowserPicks::Pick, true},
                                         TShareCase{"DbCancelled", false, BrowserPicks::Cancel, false},
                                         TShareCase{"DbBrowserThrows", false, BrowserPicks::ThrowUp, false},
                                         TShareCase{"GrfPicked", true, BrowserPicks::Pick, true},
                                         TShareCase{"GrfCancelled", true, BrowserPicks::Cancel, false},
                                         TShareCase{"GrfBrowserThrows", true, BrowserPicks::ThrowUp, false}),
                         [](const testing::TestParamInfo<TShareCase>& i) { return std::string(i.param.Name); });

TEST_F(BrowserPicks, AnUnopenableGraphicFileIsReported)
{
    TGrfIdt idt = InB;
    EXPECT_FALSE(Grf->ShareGrfSelect(u("NENI"), QString(), idt));
    EXPECT_TRUE(Given.isEmpty());
    EXPECT_TRUE(idt == InB);
    const QStringList errors = ShownOf(dtERR);
    ASSERT_EQ(errors.size(), 1);
    // The database name is escaped since it can hold characters with a meaning in a pattern. The
    // error description is the engine's own text, so it only has to be present; the rest must
    // match from start to end.
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(u("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>") +
                                            QRegularExpression::escape(Db) +
                                            u("</I><BR>Tabulka: <I>NENI</I><BR>Popis chyby: <I>.+</I>")));
    EXPECT_TRUE(pattern.match(errors[0]).hasMatch()) << errors[0].toStdString();
    // The file failed to open, and no entry may be left on the stack; an empty stack is accepted
    // as well.
    EXPECT_TRUE(Grf->WorkNames().isEmpty() || !Grf->WorkNames().contains(u("ShareGrfSelect")));
}

} // namespace

} // namespace layergrfselecttest
