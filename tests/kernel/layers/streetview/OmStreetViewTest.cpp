// The Street View mode and its window on the real dispatcher, the real
// street-network layer over the small network of StreetNetWorld.h (one map
// metre to a pixel), a map window double with a real projection, the real
// access log in the network's database, and the key store over an
// in-memory key-value server. The window's panel runs in its browser
// fallback here, its seam recording the addresses; the web engine itself is
// driven in WebGMapsPanelTest.cpp.
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/OmViewModes.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/streetview/OmStreetView.h"
#include "kernel/layers/streetview/StreetViewAccess.h"
#include "kernel/layers/streetview/StreetViewApiKeyDlg.h"
#include "kernel/layers/streetview/TwStreetView.h"
#include "kernel/layers/streetview/WebGMapsPanel.h"
#include "support/ImageWindowCanvas.h"
#include "support/LogCapture.h"
#include "support/WebMapKeyServer.h"
#include "tests/kernel/layers/streets/layer/StnLayerFixture.h"
#include "tests/kernel/layers/streetview/WebEngineStandIn.h"

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QUrlQuery>

#include <cmath>
#include <numbers>

namespace omstreetviewtest {

namespace {

using stnlayertest::u;
constexpr double Pi = std::numbers::pi;

// A place of the network, whose origin lies at (1000, 2000).
constexpr TMapCoordF NetAt(double Y, double X)
{
    // The easting-like Y comes first and X second, the order TMapCoordF takes here, so NetAt(50,
    // 0) is the point (1050, 2000). Swapping the two would still compile and put the point on
    // another street.
    return TMapCoordF(1000 + Y, 2000 + X);
}

using TKeyServer = karbo::test::TWebMapKeyServer;

// A map window that draws nothing but counts its repaints, on a real
// projection of 400 × 200 pixels, one metre to a pixel.
class TWindow : public IMapWindow
{
public:
    TWindow()
    {
        // The centre is NetAt(150, 50), that is (1150, 2050), at scale 1 and without rotation. A
        // test that needs another view sets this projection again, and what is painted later must
        // use the changed one.
        Projection->SetProjection(0.0254, NetAt(150, 50), 1, 0);
    }
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return Projection; }
    // The two counters are kept apart because the tests tell a repaint of the marks from a repaint
    // of the whole map. A mark that moves inside the view raises ModeRedraws alone, and centring
    // the window raises MapRedraws.
    void RedrawMap() override { ++MapRedraws; }
    void RedrawModes() override { ++ModeRedraws; }
    void Memory(const QString&, int, TWindowZoom) override {}
    void SetCursor(int16_t Cursor, bool) override { Cursors << Cursor; }
    IMapProjectionPtr Projection = TMapProjection::Create(400, 200);
    int MapRedraws = 0;
    int ModeRedraws = 0;
    // Cursors in the order they were set, so last() is the one now in force. It must not be asked
    // before something has set a cursor, as QList::last needs a list that is not empty.
    QList<int16_t> Cursors;
};

class TWindows : public IMapWindows
{
public:
    // Ignores the number asked for and gives the one window there is, so a lookup by any number
    // reaches the same counters and projection.
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override
    {
        if (Active)
            Active->RedrawModes();
    }
    void SetCursor(int16_t Cursor, bool Immediately) override
    {
        if (Active)
            Active->SetCursor(Cursor, Immediately);
    }
    std::shared_ptr<TWindow> Active = std::make_shared<TWindow>();
};

// The GUI registry as far as the mode and its window reach it.
class TGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    QObject* FindToolWindow(const QMetaObject& Class) const override
    {
        // Compares the address of the meta object, so exactly TTwStreetView is found and a class
        // derived from it is not. The answer is null as long as CreateWindow has not run, and that
        // is how the mode runs without its window.
        return &Class == &TTwStreetView::staticMetaObject ? Window : nullptr;
    }
    void ShowDependedTools(TOperatingModeType Mode) override
    {
        // Passes the start of a mode on to the window if there is one at that moment. A window
        // registered after the mode has started never hears of that start, so its access log stays
        // closed.
        if (Window)
            Window->ModeStarted(Mode);
    }
    void HideDependedTools(TOperatingModeType Mode) override
    {
        if (Window)
            Window->ModeEnded(Mode);
    }
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    // Not owned here. CreateWindow sets it, and TearDown must clear it before deleting the window,
    // otherwise the lookups and calls above would reach a deleted object.
    TTwStreetView* Window = nullptr;
};

class TBeeps : public ISoundMgr
{
public:
    // Stored as plain numbers, so expected values are written as int(btError). An empty list means
    // that nothing beeped.
    void Beep(TBeepType Sound) override { Sounds << int(Sound); }
    QList<int> Sounds;
};

// Midpoints of three laps, a point 30 metres from every street.
const TMapCoordF cOnLap12 = NetAt(50, 0);   // 1-2, digitised towards +Y
const TMapCoordF cOnLap25 = NetAt(100, 50); // 2-5, towards +X
const TMapCoordF cOnLap63 = NetAt(200, 50); // 6-3, towards -X
const TMapCoordF cOffStreet = NetAt(150, 30);
// A place in Prague, where the grid's conversion works.
const TMapCoordF cPrague(743000, 1043000);

// A fixture that joins the logged-in street network with a dispatcher, a map window double, a key
// server and a recorder of browser addresses. The order in a test matters: CreateWindow before
// Start gives a window that has opened its access log, while Start before CreateWindow gives one
// without a log.
class StreetViewMode : public stnlayertest::StnLoggedIn
{
protected:
    void SetUp() override
    {
        StnLoggedIn::SetUp();
        if (HasFatalFailure())
            return;
        // Replaces the registry that the base fixture has set, so it has to follow
        // StnLoggedIn::SetUp. From here on the map looks for its windows in the TGui of this
        // class.
        Map->SetGUI(Gui);
        Map->SetOMD(Omd);
        Map->SetSound(Beeps);
        // The lambda holds its own shared pointer to the server, so the provider stays valid until
        // TearDown takes it away. It is set before WriteApiKey, which needs a server to write to.
        SetApiKeyServerProvider([s = Keys] { return s; });
        // The key holds & and =. In an address it stays whole only when it is percent-encoded, as
        // a bare & would end the parameter there. The web engine case reads it back from the page
        // and compares all of it.
        WriteApiKey(aksServer, u("AIzaSECRET-key&x=1_abcdefghijklmnop"));
        // Mode 1 selects the key stored under aksServer, mode 2 the one under aksClient, and mode
        // 0 gives no key.
        SetApiKeyMode(1);
        RegisterStreetViewModeClass();
        RegisterViewModeClasses();
        QVariantMap sv{{u("Mode"), int(omStreetView)}};
        // The creator is found by its class name, so the registration above has to come first.
        // Without a mode created here, Start would have nothing to return.
        ASSERT_TRUE(RunClassCreator(TOmStreetView::ClassName, sv, u("test")));
        QVariantMap zoom{{u("Mode"), int(omZoom)}};
        ASSERT_TRUE(RunClassCreator(u("TOMZoom"), zoom, u("test")));
        // Turns the web engine off, so a click ends in OpenUrl below instead of loading a page.
        // The cases that want the engine set this back to null before they create the window.
        TWebGMapsPanel::WebEngineUsable = [] { return false; };
        // Records the address first and then returns BrowserWorks, so a failed start is recorded
        // as well. The flag is read at the time of the call, which lets a test change it after
        // SetUp. The lambda holds this, so it must be gone before the fixture is.
        TWebGMapsPanel::OpenUrl = [this](const QUrl& Url) {
            Opened << Url;
            return BrowserWorks;
        };
    }
    void TearDown() override
    {
        // Ends the running modes from the top down and stops when none is left or when one refuses
        // to end, so a refusal cannot loop forever. The window must still exist here, because the
        // end of a mode calls its ModeEnded.
        if (Omd)
            while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
            }
        // The registry forgets the window before it is deleted, so a lookup in between finds null
        // and not a dangling pointer.
        Gui->Window = nullptr;
        delete Window;
        Window = nullptr;
        // These hooks are static and outlive the fixture. Left in place, OpenUrl would write into
        // the destroyed fixture when a later test opens an address.
        TWebGMapsPanel::WebEngineUsable = nullptr;
        TWebGMapsPanel::OpenUrl = nullptr;
        SetApiKeyServerProvider(nullptr);
        RegisterClassCreator(TOmStreetView::ClassName, nullptr);
        if (Map) {
            Map->SetOMD(nullptr);
            Map->SetSound(nullptr);
        }
        // The base goes last, since it frees the layers and takes the GUI registry away from the
        // map, both of which the modes above could still use while ending.
        StnLoggedIn::TearDown();
    }

    // Activates the mode and returns the running object. The result is null when no TOmStreetView
    // is running, so callers assert it before use.
    std::shared_ptr<TOmStreetView> Start()
    {
        Omd->ModeActivate(omStreetView, dbaNone);
        return std::dynamic_pointer_cast<TOmStreetView>(Omd->GetRunningMode(omStreetView));
    }
    void CreateWindow()
    {
        // The order counts: the properties are set first, then the registry learns of the window,
        // and UpdateControls at the end hands the stored key to the panel. A mode started after
        // this call reaches the window through ShowDependedTools.
        Window = TMapToolWindow::Create<TTwStreetView>(&Main);
        Window->SetProperties();
        Gui->Window = Window;
        Window->UpdateControls();
    }
    TWindow& Win() { return *Gui->Windows->Active; }
    // Moves to the place and clicks there, as the dispatcher hands it on.
    void ClickAt(const TMapCoordF& P)
    {
        // The move has to precede the click, because the mode decides by the last move whether a
        // click is taken. A click that follows a move away from streets does nothing, even if the
        // click itself were on a street.
        Omd->PointingDeviceMove(Gui->Windows->Active, P, {});
        Omd->PointingDeviceClick(Gui->Windows->Active, P, Qt::LeftButton, {});
    }
    // Opens the log on its own, apart from the window's handle, and counts its rows. A log that
    // cannot be opened gives -1, so a failure is not mistaken for an empty log with 0 rows.
    int LogRows()
    {
        TIdaError error;
        const IStreetViewAccessLogPtr log = TStreetViewAccessFile::Open(error);
        return log ? log->RecordCount() : -1;
    }

    // Hides the base fixture's member of the same name. The base's ActivateWindow still works on
    // the base's registry, which the map no longer uses here, so a test should change Windows of
    // this object instead.
    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TBeeps> Beeps = std::make_shared<TBeeps>();
    std::shared_ptr<TKeyServer> Keys = std::make_shared<TKeyServer>();
    QMainWindow Main;
    TTwStreetView* Window = nullptr;
    QList<QUrl> Opened;
    bool BrowserWorks = true;
};

// ---- the heading of a section

struct TSectionCase
{
    const char* Name;
    TMapCoordF Click;
    // A float because the mode keeps its angle as one, hence the tolerance of 1e-5 in the
    // comparison.
    float Angle;
    int Heading;
    int Picture;
};

// GoogleTest finds this through the namespace of the type, so it must stay beside the struct.
// Without it a failed case would print as raw bytes.
void PrintTo(const TSectionCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class SectionHeading : public StreetViewMode, public ::testing::WithParamInterface<TSectionCase>
{
};

} // namespace

TEST_P(SectionHeading, AClickTakesTheDirectionOfTheNearestStreetSection)
{
    const TSectionCase& c = GetParam();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ClickAt(c.Click);
    // Compared exactly: the place taken is the clicked point itself. The street gives the
    // direction only.
    EXPECT_EQ(mode->GetInfoCoord().Y, c.Click.Y);
    EXPECT_EQ(mode->GetInfoCoord().X, c.Click.X);
    EXPECT_NEAR(mode->GetInfoAngle(), c.Angle, 1e-5);
    EXPECT_EQ(TOmStreetView::HeadingDegrees(mode->GetInfoAngle()), c.Heading);
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(mode->GetInfoAngle()), c.Picture);
}

// The direction of digitising gives the heading. Lap 1-2 runs towards +Y, which is π/2, 90° and
// picture 4; lap 6-3 runs towards -X, which is π, 180° and picture 8. Towards +X the angle is 2π
// and not 0, so the heading reads 360, while the picture wraps round to 0.
INSTANTIATE_TEST_SUITE_P(
    StreetNetwork, SectionHeading,
    ::testing::Values(TSectionCase{"south_to_north_decreasing_x", cOnLap63, float(Pi), 180, 8},
                      TSectionCase{"towards_plus_y", cOnLap12, float(Pi / 2), 90, 4},
                      TSectionCase{"towards_plus_x_gives_two_pi", cOnLap25, float(2 * Pi), 360, 0}),
    [](const ::testing::TestParamInfo<TSectionCase>& Info) { return std::string(Info.param.Name); });

namespace {

struct TLineCase
{
    const char* Name;
    // Vertices as {Y, X} in the order of drawing. Reversing them turns the expected angle by π.
    TDynCoordFArray Line;
    TMapCoordF P;
    double Angle;
};

void PrintTo(const TLineCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class SectionAngle : public ::testing::TestWithParam<TLineCase>
{
};

} // namespace

// Cases that the small network does not hold: a line drawn towards -Y, the
// nearest of several segments, equal distances, degenerate lines.
TEST_P(SectionAngle, IsTheDirectionOfTheSegmentNearestToThePoint)
{
    // SectionAngle is static and takes its line directly, so these cases need neither a running
    // mode nor a layer.
    EXPECT_NEAR(TOmStreetView::SectionAngle(GetParam().Line, GetParam().P), GetParam().Angle, 1e-5);
}

// Angles grow from +X towards +Y. For (98, 60) the second line is 2 away and the first 60, so +X
// wins with 2π. At (110, -10) both are 10 away and the first is kept. At (500, 1) the endless
// first line is 1 away and the second 490, giving π/2; measured to the segments, the second would
// be nearer and give 2π. A step of (-10, 10) gives 2π - π/4. Lines without a direction give 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, SectionAngle,
    ::testing::Values(
        TLineCase{"towards_minus_y", {{100, 0}, {0, 0}}, {50, 3}, 3 * Pi / 2},
        TLineCase{"second_segment_nearest", {{0, 0}, {100, 0}, {100, 100}}, {98, 60}, 2 * Pi},
        TLineCase{"first_of_equal_distances", {{0, 0}, {100, 0}, {100, 100}}, {110, -10}, Pi / 2},
        TLineCase{"distance_to_the_line_not_the_segment", {{0, 0}, {10, 0}, {10, 100}}, {500, 1}, Pi / 2},
        TLineCase{"zero_length_segment", {{5, 5}, {5, 5}}, {6, 6}, 0},
        TLineCase{"one_vertex", {{5, 5}}, {6, 6}, 0},
        TLineCase{"diagonal_towards_minus_y_and_plus_x", {{0, 0}, {-10, 10}}, {-5, 5}, 2 * Pi - Pi / 4}),
    [](const ::testing::TestParamInfo<TLineCase>& Info) { return std::string(Info.param.Name); });

TEST(StreetViewPictures, TheSectorBoundsBelongToTheLowerPicture)
{
    // A quarter turn spans four pictures, so one sector is 2π/16 = 0.3927 wide and the first bound
    // is half of that, 0.19635. Hence 0.196 still gives picture 0 and 0.197 gives picture 1.
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(0.196f), 0);
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(0.197f), 1);
    // Past the last bound the index returns to 0, since the sector of picture 0 lies on both sides
    // of the zero direction.
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(6.1f), 0);
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(0.0f), 0);
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(3.0f), 8);
    // Slightly above the exact bound of 6.0868, yet still picture 15. Plain rounding of the angle
    // divided by the sector width gives 15.5004, hence 16 and picture 0, so replacing the bounds
    // with such a formula would fail here.
    EXPECT_EQ(TOmStreetView::InfoPictureIndex(6.087f), 15);
    // Halves go to the even degree: 90.5 becomes 90, which rounding up would miss, and 91.5
    // becomes 92, which cutting off would miss.
    EXPECT_EQ(TOmStreetView::HeadingDegrees(float(90.5 * Pi / 180)), 90);
    EXPECT_EQ(TOmStreetView::HeadingDegrees(float(91.5 * Pi / 180)), 92);
}

// ---- the pointer and its marks

namespace {

// The mode's marks painted on a blue canvas of the window's projection.
QImage Paint(TOmStreetView& Mode, const TWindow& W)
{
    // The same size as the window's projection, so a pixel of the image is a pixel of the window.
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    {
        // Lives in its own block, so the canvas is destroyed before the image is handed out and
        // nothing is painting on it any more.
        karbo::test::TImageWindowCanvas canvas(&image);
        // Takes over the window's projection as it is now. At and DarkPixelsOnCircle look up their
        // pixels through that same projection, so with another one they would read beside the
        // marks.
        canvas.Projection()->SetProjection(*W.Projection);
        Mode.WindowPaint(nullptr, canvas);
    }
    return image;
}

// The offsets are in pixels, with the vertical one first, although QImage::pixel takes x first.
// The mask drops the alpha byte, so grey compares as 0x808080.
QRgb At(const QImage& Image, const TWindow& W, const TMapCoordF& P, int DY, int DX)
{
    const QPoint p = W.Projection->TransformR2W(P);
    return Image.pixel(p.x() + DX, p.y() + DY) & 0xFFFFFFu;
}

// Takes 72 samples, one each 5 degrees, so the result runs from 0 to 72. It counts samples and not
// distinct pixels: on a radius of 10 neighbouring samples can fall on the same pixel. The circle
// has to lie inside the image.
int DarkPixelsOnCircle(const QImage& Image, const TWindow& W, const TMapCoordF& C, double R)
{
    const QPoint c = W.Projection->TransformR2W(C);
    int dark = 0;
    for (int i = 0; i < 72; ++i) {
        const double a = i * 2 * Pi / 72;
        const QColor colour(Image.pixel(c.x() + int(std::lround(R * std::cos(a))),
                                        c.y() + int(std::lround(R * std::sin(a)))));
        // Grey or black: no colour of its own, unlike the blue canvas.
        if (std::abs(colour.red() - colour.blue()) < 40 && colour.blue() < 200)
            ++dark;
    }
    return dark;
}

} // namespace

TEST_F(StreetViewMode, AwayFromStreetsADottedCircleAndAClickDoesNothing)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    CreateWindow();
    Omd->PointingDeviceMove(Gui->Windows->Active, cOffStreet, {});
    // A null snap coordinate is how the mode says that no street is near the pointer.
    EXPECT_TRUE(TOmStreetView::IsNullCoord(mode->SnapCoord()));
    const QImage image = Paint(*mode, Win());
    // The dotted circle: some of its points dark, some left white.
    const int dark = DarkPixelsOnCircle(image, Win(), cOffStreet, 10);
    // The two bounds together describe dots: a missing circle would give 0 and a solid one 72.
    EXPECT_GT(dark, 10);
    EXPECT_LT(dark, 72);
    EXPECT_EQ(DarkPixelsOnCircle(image, Win(), cOffStreet, 15), 0) << "no grey circle";
    EXPECT_EQ(Win().Cursors.last(), crNone);
    // Sent without another move, so the click meets the state that the move above left behind.
    Omd->PointingDeviceClick(Gui->Windows->Active, cOffStreet, Qt::LeftButton, {});
    EXPECT_TRUE(TOmStreetView::IsNullCoord(mode->GetInfoCoord()));
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(StreetViewMode, OnAStreetTheGreyTargetWithItsWhiteAndGreyDot)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    const TMapCoordF near(cOnLap12.Y, cOnLap12.X + 8); // 8 pixels off the street
    const int before = Win().ModeRedraws;
    Omd->PointingDeviceMove(Gui->Windows->Active, near, {});
    // The marks follow the pointer only if each such move asks for a repaint of the modes.
    EXPECT_GT(Win().ModeRedraws, before);
    // The snap coordinate is the pointer's own place. Drawn onto the street it would have the X of
    // cOnLap12, 8 metres less.
    EXPECT_EQ(mode->SnapCoord().X, near.X);
    const QImage image = Paint(*mode, Win());
    EXPECT_EQ(At(image, Win(), near, 0, 0), 0x808080u); // the grey dot of 4 pixels
    // Around it the white dot of 5 pixels, on the blue of the canvas.
    int white = 0;
    // Pairs of vertical and horizontal offsets at the rim of the white dot. Two of the four are
    // enough, because the rasterised rim need not reach each of them.
    for (const auto& [dy, dx] : {std::pair{0, 4}, std::pair{0, -5}, std::pair{4, 0}, std::pair{-5, 0}})
        white += QColor(At(image, Win(), near, dy, dx)).lightness() > 200 ? 1 : 0;
    EXPECT_GE(white, 2);
    // More than 60 of the 72 samples leaves room for rounding at the rim of a solid circle.
    EXPECT_GT(DarkPixelsOnCircle(image, Win(), near, 15), 60) << "the solid grey circle";
    EXPECT_EQ(DarkPixelsOnCircle(image, Win(), near, 10), 0) << "no dotted circle";
}

TEST_F(StreetViewMode, NearThePlaceShownTheArrowAndNoMarks_LeavingClearsThePointer)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    CreateWindow();
    ClickAt(cOnLap12);
    ASSERT_FALSE(TOmStreetView::IsNullCoord(mode->GetInfoCoord()));
    // The area around the shown place is a square measured along the axes. This point is 12.7
    // metres away and still inside, because neither axis exceeds 9, while the later one is just 11
    // away and already outside.
    const TMapCoordF inside(cOnLap12.Y + 9, cOnLap12.X + 9);
    Omd->PointingDeviceMove(Gui->Windows->Active, inside, {});
    const QImage image = Paint(*mode, Win());
    EXPECT_EQ(Win().Cursors.last(), crArrow);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += (image.pixel(x, y) & 0xFFFFFFu) != 0x0000FFu ? 1 : 0;
    EXPECT_GT(drawn, 50) << "the direction picture at the place";
    // Only the direction picture: the same as with the pointer gone.
    const TMapCoordF move = mode->MoveCoord();
    Omd->PointingDeviceLeave(Gui->Windows->Active);
    EXPECT_EQ(Paint(*mode, Win()), image);
    Omd->PointingDeviceMove(Gui->Windows->Active, move, {});

    Omd->PointingDeviceMove(Gui->Windows->Active, TMapCoordF(cOnLap12.Y + 11, cOnLap12.X), {});
    // The image is dropped; the mode is painted because the cursor is read after a paint, as in
    // the other checks of Cursors.
    Paint(*mode, Win());
    EXPECT_EQ(Win().Cursors.last(), crNone) << "outside the square the marks come back";

    Omd->PointingDeviceLeave(Gui->Windows->Active);
    EXPECT_TRUE(TOmStreetView::IsNullCoord(mode->MoveCoord()));
    Paint(*mode, Win());
    EXPECT_EQ(Win().Cursors.last(), crArrow);
}

TEST_F(StreetViewMode, ThePicturesComeFromTheResources)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->SnapPicture());
    EXPECT_FALSE(mode->SnapPicture()->IsEmpty());
    // Walks the whole range of indexes that InfoPictureIndex may ask for. The assertion on the
    // pointer comes first, as the next line follows it.
    for (int k = 0; k < TOmStreetView::PictureCount; ++k) {
        ASSERT_TRUE(mode->InfoPicture(k)) << k;
        EXPECT_FALSE(mode->InfoPicture(k)->IsEmpty()) << k;
    }
}

TEST_F(StreetViewMode, WithoutTheStreetLayerEveryPointIsTakenWithHeadingZero)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // A heading other than 0 is set first, so the 0 found at the end comes from the click and not
    // from the starting value.
    mode->SetInfoAngle(1.0f);
    Layers->FreeLayers();
    ASSERT_FALSE(Layers->GetStn());
    ClickAt(cOffStreet);
    EXPECT_EQ(mode->GetInfoCoord().Y, cOffStreet.Y);
    EXPECT_EQ(mode->GetInfoAngle(), 0.0f);
}

TEST_F(StreetViewMode, AClickAcceptedByTheMoveButWithoutASectionKeepsTheHeading)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ClickAt(cOnLap63);
    ASSERT_NEAR(mode->GetInfoAngle(), Pi, 1e-5);
    // The move found the street; the click comes from a place the layer
    // no longer finds one at.
    Omd->PointingDeviceMove(Gui->Windows->Active, cOnLap12, {});
    Omd->PointingDeviceClick(Gui->Windows->Active, cOffStreet, Qt::LeftButton, {});
    EXPECT_EQ(mode->GetInfoCoord().Y, cOffStreet.Y);
    // The heading of the earlier click on lap 6-3 stays. That differs from a missing layer, where
    // the heading is set to 0.
    EXPECT_NEAR(mode->GetInfoAngle(), Pi, 1e-5);
}

// ---- the window

TEST_F(StreetViewMode, TheWindowsProperties)
{
    CreateWindow();
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Street View"));
    EXPECT_TRUE(Window->ToolWin()->Resizeable);
    EXPECT_EQ(Window->DependentModes, TOperatingModeTypes{omStreetView});
    EXPECT_FALSE(Window->AutoShow);
    EXPECT_TRUE(Window->AutoHide);
    EXPECT_FALSE(Window->DefaultVisible);
    EXPECT_EQ(Window->ImageIndex, 616);
    EXPECT_EQ(Window->pnlHide->size(), QSize(28, 56));
    EXPECT_EQ(Window->pnlHide->palette().color(QPalette::Window), QColor(41, 41, 41));
    EXPECT_FALSE(Window->HidePicture(0).isNull());
    EXPECT_FALSE(Window->HidePicture(1).isNull());
    // The menu entries are settled when the menu is about to open, so their visibility is read
    // after this call.
    Window->MenuPopup();
    EXPECT_FALSE(Window->AutoShowMnu->isVisible());
    EXPECT_FALSE(Window->AutoHideMnu->isVisible());
}


TEST_F(StreetViewMode, AClickShowsThePlaceOnceAndLogsIt_ASecondClickAnotherPlace)
{
    // The window comes before the mode, so it hears the mode start and opens the log that LogRows
    // counts below.
    CreateWindow();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // Created before the first click, so whatever the clicks log is in the captured text.
    karbo::test::LogCapture capture;
    ClickAt(cOnLap12);
    ASSERT_EQ(Opened.size(), 1);
    double lat = 0, lng = 0;
    JtskToWgs84(cOnLap12, lat, lng);
    const QUrl first = Opened.first();
    // The address carries the place as latitude, a comma and longitude with seven decimals. The
    // heading is compared apart from it, as a parameter of the query.
    EXPECT_TRUE(first.toString().contains(QString::number(lat, 'f', 7) + u(",") + QString::number(lng, 'f', 7)))
        << first.toString().toStdString();
    EXPECT_EQ(QUrlQuery(first).queryItemValue(u("heading")), u("90"));
    EXPECT_EQ(QUrlQuery(first).queryItemValue(u("pitch")), u("0"));
    EXPECT_TRUE(Window->ToolVisible());
    EXPECT_TRUE(Window->lblPlace->text().contains(u("90°")));
    EXPECT_TRUE(Window->lblPlace->text().contains(
        TfrmStreetViewApiKey::MaskKey(u("AIzaSECRET-key&x=1_abcdefghijklmnop"))));
    EXPECT_EQ(Window->WebGMaps->StatusText(), TWebGMapsPanel::TextInBrowser);
    EXPECT_EQ(LogRows(), 1);

    // A later millisecond of the server's clock for the second showing.
    const TDateTime firstTime = Map->GetAsc()->ServerTime();
    // Spins instead of sleeping, so it waits no longer than one step of that clock.
    while (Map->GetAsc()->ServerTime() == firstTime) {
    }
    ClickAt(cOnLap63);
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_NE(Opened.at(1), first);
    EXPECT_EQ(QUrlQuery(Opened.at(1)).queryItemValue(u("heading")), u("180"));
    EXPECT_EQ(LogRows(), 2);
    // The key is in no text the user or the log sees.
    const QString key = u("AIzaSECRET-key&x=1_abcdefghijklmnop");
    EXPECT_FALSE(capture.Raw().contains(key));
    EXPECT_FALSE(Window->lblPlace->text().contains(key));
    EXPECT_FALSE(Window->WebGMaps->StatusText().contains(key));
    EXPECT_TRUE(Beeps->Sounds.isEmpty());
}

TEST_F(StreetViewMode, ABrowserThatFailsIsSaidInThePanelWithABeep)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    CreateWindow();
    BrowserWorks = false;
    ClickAt(cOnLap12);
    // The address was tried once; the failure causes no second attempt.
    EXPECT_EQ(Opened.size(), 1);
    EXPECT_EQ(Window->WebGMaps->StatusText(), u("Webový prohlížeč se nepodařilo spustit."));
    EXPECT_EQ(Beeps->Sounds, QList<int>{int(btError)});
    // The failure ends neither the mode nor the mark, so the user can click again.
    EXPECT_EQ(Omd->ActiveMode(), omStreetView);
    EXPECT_EQ(mode->GetInfoCoord().Y, cOnLap12.Y);
}

TEST_F(StreetViewMode, WithoutAnAccessLogStreetViewStillShows)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    CreateWindow();
    // The window opens the log when the mode starts; this one started before.
    ASSERT_FALSE(Window->StreetViewAccess());
    ClickAt(cOnLap12);
    EXPECT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Window->ToolVisible());
    // LogRows opens the log by itself, so 0 means that the showing wrote no row, where -1 would
    // mean that the log could not be opened.
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(StreetViewMode, ThePanoramasEventsMoveAndTurnTheMark)
{
    CreateWindow();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ClickAt(cOnLap12);
    ASSERT_TRUE(Window->StreetViewAccess());

    int modes = Win().ModeRedraws;
    // The panel's handlers are called directly, as a page would cause them, so the mode can be
    // followed without a web engine.
    Window->WebGMaps->PageTurned(90, 5, 1);
    EXPECT_NEAR(mode->GetInfoAngle(), Pi / 2, 1e-6);
    EXPECT_GT(Win().ModeRedraws, modes);

    // The panorama walks where the grid's conversion works: the map window
    // shows Prague, rotated.
    Win().Projection->SetProjection(0.0254, cPrague, 2, 0.3f);
    // A walk inside the view repaints only.
    const TMapCoordF inside(cPrague.Y + 40, cPrague.X - 30);
    double lat = 0, lng = 0;
    JtskToWgs84(inside, lat, lng);
    // Counted again here, because the turn above has already raised the counter.
    modes = Win().ModeRedraws;
    Window->WebGMaps->PageMoved(lat, lng);
    EXPECT_NEAR(mode->GetInfoCoord().Y, inside.Y, 0.01);
    EXPECT_NEAR(mode->GetInfoCoord().X, inside.X, 0.01);
    EXPECT_GT(Win().ModeRedraws, modes);
    EXPECT_EQ(Win().MapRedraws, 0);

    // A walk out of it centres the window there at the same scale and rotation.
    const TMapCoordF far(cPrague.Y + 5000, cPrague.X + 5000);
    JtskToWgs84(far, lat, lng);
    Window->WebGMaps->PageMoved(lat, lng);
    // Exactly one repaint of the map: the earlier walk inside the view left the counter at 0.
    EXPECT_EQ(Win().MapRedraws, 1);
    EXPECT_NEAR(Win().Projection->Center().Y, far.Y, 0.01);
    EXPECT_NEAR(Win().Projection->Center().X, far.X, 0.01);
    EXPECT_DOUBLE_EQ(Win().Projection->Scale(), 2);
    EXPECT_FLOAT_EQ(Win().Projection->Rotation(), 0.3f);

    // The end of loading with the computer's location takes it.
    const TMapCoordF here(far.Y + 10, far.X + 10);
    JtskToWgs84(here, lat, lng);
    Window->WebGMaps->PageLoaded(true, lat, lng);
    EXPECT_NEAR(mode->GetInfoCoord().Y, here.Y, 0.01);
    EXPECT_NEAR(mode->GetInfoCoord().X, here.X, 0.01);
}

namespace {

// Places half a degree beyond each side of the area, latitude 40 to 60 and longitude 5 to 25, and
// the pair 0, 0 of a page without a location.
struct TRefusedCase
{
    const char* Name;
    double Latitude, Longitude;
};

void PrintTo(const TRefusedCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class RefusedPlace : public StreetViewMode, public ::testing::WithParamInterface<TRefusedCase>
{
};

} // namespace

// The conversion gives the null coordinate outside its area: such a place
// must neither move the mark nor centre the map on the grid's origin.
TEST_P(RefusedPlace, ChangesNothing)
{
    CreateWindow();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ClickAt(cOnLap12);
    // Taken after the click and before the events, so any centring by them would show as a
    // difference.
    const TMapCoordF centre = Win().Projection->Center();
    Window->WebGMaps->PageMoved(GetParam().Latitude, GetParam().Longitude);
    // The end of loading brings a place along its own path, so it has to refuse the same places as
    // a walk.
    Window->WebGMaps->PageLoaded(true, GetParam().Latitude, GetParam().Longitude);
    EXPECT_EQ(mode->GetInfoCoord().Y, cOnLap12.Y);
    EXPECT_EQ(mode->GetInfoCoord().X, cOnLap12.X);
    EXPECT_EQ(Win().MapRedraws, 0);
    EXPECT_EQ(Win().Projection->Center().Y, centre.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RefusedPlace,
    ::testing::Values(TRefusedCase{"south_of_40", 39.5, 14.4}, TRefusedCase{"north_of_60", 60.5, 14.4},
                      TRefusedCase{"west_of_5", 50.0, 4.5}, TRefusedCase{"east_of_25", 50.0, 25.5},
                      TRefusedCase{"no_location", 0, 0}),
    [](const ::testing::TestParamInfo<TRefusedCase>& Info) { return std::string(Info.param.Name); });

TEST_F(StreetViewMode, UpdateControlsPassesTheKeyOfTheStoredMode)
{
    CreateWindow();
    EXPECT_EQ(Window->WebGMaps->APIKey, u("AIzaSECRET-key&x=1_abcdefghijklmnop"));
    WriteApiKey(aksClient, u("app-key"));
    SetApiKeyMode(2);
    // Called again after each change in the key store, since it is this call that carries the
    // selected key to the panel.
    Window->UpdateControls();
    EXPECT_EQ(Window->WebGMaps->APIKey, u("app-key"));
    EXPECT_EQ(Window->WebGMaps->LocationAPIKey, u("app-key"));
    SetApiKeyMode(0);
    Window->UpdateControls();
    EXPECT_EQ(Window->WebGMaps->APIKey, QString());
}

TEST_F(StreetViewMode, HidingTheWindowEndsTheZoomModeAboveThenStreetView)
{
    CreateWindow();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ClickAt(cOnLap12);
    ASSERT_TRUE(Window->ToolVisible());
    Omd->ModeActivate(omZoom, dbaNone);
    ASSERT_EQ(Omd->ActiveMode(), omZoom);
    // Zoom runs above Street View, so both have to end: closing just the upper mode would leave
    // Street View running with its window hidden.
    Window->imgHideClick();
    EXPECT_FALSE(Window->ToolVisible());
    EXPECT_FALSE(Omd->GetIsRunning(omZoom));
    EXPECT_FALSE(Omd->GetIsRunning(omStreetView));
    EXPECT_FALSE(Window->StreetViewAccess()) << "the log closes with the mode";
}

TEST_F(StreetViewMode, HidingTheWindowWithoutStreetViewLeavesTheUsersModeBe)
{
    CreateWindow();
    // Shown by hand, as no click of the mode brings the window up here.
    Window->SetToolVisible(true);
    Omd->ModeActivate(omZoom, dbaNone);
    ASSERT_EQ(Omd->ActiveMode(), omZoom);
    Window->imgHideClick();
    EXPECT_FALSE(Window->ToolVisible());
    EXPECT_EQ(Omd->ActiveMode(), omZoom);
}

TEST_F(StreetViewMode, EndingTheModeHidesTheWindowAndClosesTheLog)
{
    CreateWindow();
    ASSERT_TRUE(Start());
    ClickAt(cOnLap12);
    ASSERT_TRUE(Window->ToolVisible());
    ASSERT_TRUE(Window->StreetViewAccess());
    // The opposite direction to hiding the window: here the mode ends first and the window follows
    // through HideDependedTools.
    ASSERT_TRUE(Omd->ModeDeactivate(omStreetView));
    EXPECT_FALSE(Window->ToolVisible());
    EXPECT_FALSE(Window->StreetViewAccess());
}

// The window with the real web engine on the stand-in script: the panel's
// events come through the real web channel and move the mode.
TEST_F(StreetViewMode, ThePanoramaOnTheWebEngineMovesAndTurnsTheMark)
{
    streetviewtest::AllowWebEngineInTests();
    // Drops the override from SetUp, so the panel decides by itself. It has to happen before
    // CreateWindow builds the panel.
    TWebGMapsPanel::WebEngineUsable = nullptr;
    streetviewtest::TStandInScript script;
    // The computer's location: Prague, where the grid's conversion works.
    double hereLat = 0, hereLng = 0;
    JtskToWgs84(cPrague, hereLat, hereLng);
    streetviewtest::TStandInScript::Use(script.Template(
        u("&here=") + QString::number(hereLat, 'f', 7) + u(",") + QString::number(hereLng, 'f', 7)));
    CreateWindow();
    Window->resize(400, 300);
    const auto mode = Start();
    ASSERT_TRUE(mode);
    QStringList events;
    // Connected before the click, so no event of the page is missed.
    QObject::connect(Window->WebGMaps, &TWebGMapsPanel::PageEvent, [&events](const QString& Name) { events << Name; });
    ClickAt(cOnLap12);
    EXPECT_TRUE(Opened.isEmpty()) << "no browser beside the web engine";
    // The page loads asynchronously, so its effects can be checked only after this event has come.
    ASSERT_TRUE(streetviewtest::WaitFor([&] { return events.contains(u("DownloadFinish")); }))
        << events.join(u(",")).toStdString();
    EXPECT_EQ(LogRows(), 1);
    // The place and heading the page gave the panorama.
    double lat = 0, lng = 0;
    JtskToWgs84(cOnLap12, lat, lng);
    EXPECT_NEAR(streetviewtest::RunScript(*Window->WebGMaps, u("karboOptions.position.lat")).toDouble(), lat, 1e-7);
    EXPECT_NEAR(streetviewtest::RunScript(*Window->WebGMaps, u("karboOptions.position.lng")).toDouble(), lng, 1e-7);
    EXPECT_EQ(streetviewtest::RunScript(*Window->WebGMaps, u("karboOptions.pov.heading")).toInt(), 90);
    EXPECT_EQ(streetviewtest::RunScript(*Window->WebGMaps, u("karboKey")).toString(),
              u("AIzaSECRET-key&x=1_abcdefghijklmnop"));
    // The end of loading took the computer's location and centred the map there.
    EXPECT_NEAR(mode->GetInfoCoord().Y, cPrague.Y, 0.01);
    EXPECT_NEAR(mode->GetInfoCoord().X, cPrague.X, 0.01);
    EXPECT_EQ(Win().MapRedraws, 1);

    streetviewtest::RunScript(*Window->WebGMaps, u("karboTurn(90)"));
    ASSERT_TRUE(streetviewtest::WaitFor([&] { return events.contains(u("StreetViewChange")); }));
    EXPECT_NEAR(mode->GetInfoAngle(), Pi / 2, 1e-6);

    const TMapCoordF walked(cPrague.Y + 20, cPrague.X + 10);
    JtskToWgs84(walked, lat, lng);
    const int modes = Win().ModeRedraws;
    streetviewtest::RunScript(*Window->WebGMaps, u("karboWalk(%1, %2)").arg(lat, 0, 'f', 9).arg(lng, 0, 'f', 9));
    ASSERT_TRUE(streetviewtest::WaitFor([&] { return events.contains(u("StreetViewMove")); }));
    EXPECT_NEAR(mode->GetInfoCoord().Y, walked.Y, 0.05);
    EXPECT_NEAR(mode->GetInfoCoord().X, walked.X, 0.05);
    EXPECT_GT(Win().ModeRedraws, modes);
    EXPECT_EQ(Win().MapRedraws, 1) << "a walk inside the view repaints only";

    // A walk to a place the conversion refuses changes nothing.
    events.clear();
    streetviewtest::RunScript(*Window->WebGMaps, u("karboWalk(35.0, 14.4)"));
    // The list was emptied because it still held the StreetViewMove of the earlier walk. With that
    // entry left in, the wait would end at once and the checks would run before this walk arrived.
    ASSERT_TRUE(streetviewtest::WaitFor([&] { return events.contains(u("StreetViewMove")); }));
    EXPECT_NEAR(mode->GetInfoCoord().Y, walked.Y, 0.05);
    EXPECT_EQ(Win().MapRedraws, 1);
    EXPECT_TRUE(Window->WebGMaps->StatusText().isEmpty());
}

// Without a network the service's script cannot load: the same window and
// log row, the panel says so, and no message comes up.
TEST_F(StreetViewMode, WithoutANetworkTheWindowAndTheLogWorkAndThePanelSaysSo)
{
    streetviewtest::AllowWebEngineInTests();
    TWebGMapsPanel::WebEngineUsable = nullptr;
    streetviewtest::TStandInScript script;
    // Nothing answers on port 9 of this machine.
    streetviewtest::TStandInScript::Use(u("http://127.0.0.1:9/maps/api/js?key={key}&language={language}"));
    QStringList messages;
    // Takes the messages over while it is in scope: each is recorded and answered at once, so no
    // dialog can stop the run. It must be alive before the click.
    TMessagePresenterScope presenter(
        [&messages](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool& Checked) {
            messages << Msg;
            Checked = false;
            return true;
        });
    karbo::test::LogCapture capture;
    CreateWindow();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    QStringList events;
    QObject::connect(Window->WebGMaps, &TWebGMapsPanel::PageEvent, [&events](const QString& Name) { events << Name; });
    ClickAt(cOnLap12);
    ASSERT_TRUE(streetviewtest::WaitFor([&] { return events.contains(u("Unavailable")); }))
        << events.join(u(",")).toStdString();
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(Window->ToolVisible());
    // The row is written for the showing itself, whether or not the panorama loads.
    EXPECT_EQ(LogRows(), 1);
    EXPECT_EQ(Window->WebGMaps->StatusText(), u("Služba Street View není dostupná."));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u("|")).toStdString();
    // No beep here, unlike a browser that fails to start.
    EXPECT_TRUE(Beeps->Sounds.isEmpty());
    EXPECT_EQ(mode->GetInfoCoord().Y, cOnLap12.Y);
    const QString key = u("AIzaSECRET-key&x=1_abcdefghijklmnop");
    EXPECT_FALSE(capture.Raw().contains(key));
    // In an address the key appears encoded, with &x=1 turned into %26x%3D1, so a search for the
    // plain key alone would not find it in a logged address.
    EXPECT_FALSE(capture.Raw().contains(QString::fromLatin1(QUrl::toPercentEncoding(key))));
    EXPECT_FALSE(Window->lblPlace->text().contains(key));
}

} // namespace omstreetviewtest
