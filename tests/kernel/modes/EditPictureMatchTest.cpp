// Fitting a picture to the map by three pairs of points: the six clicks
// with their captions and beeps, moving a point, the preview of the fitted
// picture with its arrows and numbered labels, applying the fit (checked
// against the affine map solved here from the three pairs), and the two
// degenerate cases: picture points on one line and map points on one line.
#include "EditPictureWorld.h"

#include "kernel/base/Geometry.h"

#include <cmath>
#include <memory>
#include <ostream>

namespace editpicturematchtest {

using namespace editpictureworld;

namespace {

// The affine map taking A1, A2, A3 onto B1, B2, B3, solved by Cramer's rule.
struct TAffine
{
    double K[2][2] = {{1, 0}, {0, 1}};
    TMapCoordF A1, B1;
    bool Ok = false;

    TAffine(const std::array<TMapCoordF, 6>& P)
    {
        A1 = P[0];
        B1 = P[1];
        const double u1 = P[2].Y - A1.Y, u2 = P[2].X - A1.X; // A2 - A1
        const double v1 = P[4].Y - A1.Y, v2 = P[4].X - A1.X; // A3 - A1
        const double p1 = P[3].Y - B1.Y, p2 = P[3].X - B1.X; // B2 - B1
        const double q1 = P[5].Y - B1.Y, q2 = P[5].X - B1.X; // B3 - B1
        const double d = u1 * v2 - u2 * v1;
        if (d == 0)
            return;
        // Rows: Y' from (dY, dX), X' from (dY, dX).
        K[0][0] = (p1 * v2 - q1 * u2) / d;
        K[0][1] = (q1 * u1 - p1 * v1) / d;
        K[1][0] = (p2 * v2 - q2 * u2) / d;
        K[1][1] = (q2 * u1 - p2 * v1) / d;
        Ok = true;
    }
    TMapCoordF operator()(const TMapCoordF& P) const
    {
        const double dy = P.Y - A1.Y, dx = P.X - A1.X;
        return TMapCoordF(B1.Y + K[0][0] * dy + K[0][1] * dx, B1.X + K[1][0] * dy + K[1][1] * dx);
    }
};

const char* const CreateHints[6] = {"první bod na obrázku", "první bod na napě",   "druhý bod na obrázku",
                                    "druhý bod na napě",    "třetí bod na obrázku", "třetí bod na napě"};

TEST_F(PictureMode, SixClicksPlaceTheFittingPointsOneByOne)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    const auto fit = FitPoints(mode);
    const int beeps = int(Sound->Beeps.size());
    for (int i = 0; i < 6; ++i) {
        const TOmEditPicture::THit hit = mode->HitTest(Win(), fit[size_t(i)], false);
        EXPECT_EQ(hit.Mode, Mm::mmMatchCreate) << i;
        EXPECT_EQ(hit.Index, i + 1);
        mode->PointingDeviceDown(Win(), fit[size_t(i)], false);
        EXPECT_EQ(mode->MovingMode(), Mm::mmMatchCreate);
        // Until the release the point is not set.
        EXPECT_TRUE(mode->MatchPoint(i + 1).IsNull());
        mode->PointingDeviceUp(Win(), fit[size_t(i)], false);
        EXPECT_EQ(mode->MatchPoint(i + 1), fit[size_t(i)]) << i;
        EXPECT_EQ(mode->MemoryIndex(), i + 1);
        EXPECT_EQ(mode->UndoCaption(), cz(CreateHints[i]));
        ASSERT_EQ(int(Sound->Beeps.size()), beeps + i + 1);
        EXPECT_EQ(Sound->Beeps.last(), btInsertPoint);
    }
    // The picture itself has not moved.
    EXPECT_EQ(Obj(mode)->GetOrigin(), PointMode::O);
    EXPECT_EQ(mode->GetMode(), epimMatch);
}

// A point created by a drag lands where the drag ends.
TEST_F(PictureMode, APointPressedAndDraggedLandsAtTheRelease)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    const TMapCoordF from = OnPicture(mode, -0.3, 0), to = OnPicture(mode, -0.2, 0.1);
    Drag(mode, from, to);
    EXPECT_EQ(mode->MatchPoint(1), to);
}

// Each point can be dragged; it follows the pointer during the drag.
TEST_F(PictureMode, AFittingPointFollowsTheDrag)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    const auto fit = FitPoints(mode);
    ClickPoints(mode, fit);
    const int beeps = int(Sound->Beeps.size());
    for (int n : {1, 4, 6}) {
        const TMapCoordF from = fit[size_t(n - 1)];
        const TMapCoordF to(from.Y + 7, from.X - 4);
        mode->PointingDeviceDown(Win(), TMapCoordF(from.Y + 1, from.X), false);
        ASSERT_EQ(mode->MovingMode(), Mm::mmMatchMove) << n;
        mode->PointingDeviceMove(Win(), to, false);
        EXPECT_EQ(mode->MatchPoint(n), to) << n;
        mode->PointingDeviceUp(Win(), to, false);
        EXPECT_EQ(mode->MatchPoint(n), to) << n;
        EXPECT_EQ(mode->UndoCaption(), cz(n == 1   ? "posunout první bod na obrázku"
                                          : n == 4 ? "posunout druhý bod na mapě"
                                                   : "posunout třetí bod na mapě"));
    }
    EXPECT_EQ(mode->MemoryIndex(), 9);
    // Moving beeps not.
    EXPECT_EQ(int(Sound->Beeps.size()), beeps);
    mode->Undo();
    EXPECT_EQ(mode->MatchPoint(6), fit[5]);
    EXPECT_EQ(mode->MatchPoint(4), TMapCoordF(fit[3].Y + 7, fit[3].X - 4));
}

// A canvas that also records the lines, markers and texts drawn.
class TRecordingCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    using TImageWindowCanvas::DrawLine;
    struct TText
    {
        TMapCoordF Pos;
        float Rotation;
        QString Text;
        double Outline;
    };
    struct TRecord
    {
        QList<std::pair<TMapCoordF, TMapCoordF>> Lines;
        QList<TMapCoordF> Stars;
        QList<TText> Texts;
    };
    TRecord Record;

    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override
    {
        Record.Lines << std::make_pair(P1, P2);
        TImageWindowCanvas::DrawLine(P1, P2);
    }
    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType PointType, TPointSize PointSize, int DX,
                   int DY) override
    {
        if (PointType == ptStar && DX == 0 && DY == 0)
            Record.Stars << Pos;
        TImageWindowCanvas::DrawPoint(Pos, Color, PointType, PointSize, DX, DY);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                    const QString& Text) override
    {
        Record.Texts << TText{Pos, Rotation, Text, Font()->OutlineWidth().Size};
        TImageWindowCanvas::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
};

bool Drawn(const TRecordingCanvas::TRecord& C, const TMapCoordF& A, const TMapCoordF& B)
{
    for (const auto& [p, q] : C.Lines)
        if ((p == A && q == B) || (p == B && q == A))
            return true;
    return false;
}

// After the sixth point the picture shows where the fit puts it, with an
// arrow from each picture point to its map point and the numbers of the
// picture points.
TEST_F(PictureMode, TheSixthPointShowsTheFittedPictureWithArrowsAndNumbers)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const TMapCoordF q[4] = {OnPicture(mode, -0.25, -0.25), OnPicture(mode, 0.25, -0.25),
                             OnPicture(mode, 0.25, 0.25), OnPicture(mode, -0.25, 0.25)};
    // The picture as it lies, before the fit.
    const QImage plain = Paint(mode);
    QRgb colour[4];
    for (int i = 0; i < 4; ++i) {
        colour[i] = PixelAt(plain, q[i]);
        const bool known = Near(colour[i], Quarter[0]) || Near(colour[i], Quarter[1]) ||
                           Near(colour[i], Quarter[2]) || Near(colour[i], Quarter[3]);
        EXPECT_TRUE(known) << i << " " << std::hex << colour[i];
        EXPECT_TRUE(Near(PixelAt(plain, Fitted(q[i])), 0xFFFFFFFFu)) << i;
    }
    mode->SetMode(epimMatch);
    const auto fit = FitPoints(mode);
    ClickPoints(mode, fit, 5);
    // Five points: the picture stays where it is.
    const QImage five = Paint(mode);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(PixelAt(five, q[i]), colour[i])) << i;
    Click(mode, fit[5]);
    const IMapProjectionPtr pr = Win()->GetProjection();
    QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    auto painting = std::make_unique<TRecordingCanvas>(&image);
    painting->Projection()->SetProjection(*pr);
    painting->SetBkColor(0xFFFFFFFFu);
    mode->WindowPaint(Win(), *painting);
    // What was drawn, kept once the painter has finished the image.
    const TRecordingCanvas::TRecord canvas = painting->Record;
    painting.reset();
    // The fitted picture: each quarter's colour at its fitted place, none
    // at the old one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(PixelAt(image, Fitted(q[i])), colour[i])) << i << " " << std::hex
                                                                   << PixelAt(image, Fitted(q[i]));
        EXPECT_TRUE(Near(PixelAt(image, q[i]), 0xFFFFFFFFu)) << i;
    }
    // The arrows: the shaft and two head lines 3 by 1 points back from the
    // map point, each drawn as a halo and a line.
    const double s = pr->MapSize(3, muPoint);
    for (int i = 0; i < 3; ++i) {
        const TMapCoordF a = fit[size_t(2 * i)], b = fit[size_t(2 * i + 1)];
        EXPECT_TRUE(Drawn(canvas, a, b)) << i;
        const double l = std::hypot(a.Y - b.Y, a.X - b.X);
        const double uy = (a.Y - b.Y) / l, ux = (a.X - b.X) / l;
        int heads = 0;
        for (const auto& [p, h] : canvas.Lines) {
            if (!(p == b) || h == a)
                continue;
            const double along = (h.Y - b.Y) * uy + (h.X - b.X) * ux;
            const double side = std::fabs((h.Y - b.Y) * ux - (h.X - b.X) * uy);
            EXPECT_NEAR(along, 3 * s, 1e-6 * l);
            EXPECT_NEAR(side, s, 1e-6 * l);
            ++heads;
        }
        EXPECT_EQ(heads, 4) << i;
    }
    // The numbers at the picture points, upright, outlined then plain.
    ASSERT_EQ(canvas.Texts.size(), 6);
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            const auto& t = canvas.Texts[2 * i + k];
            EXPECT_EQ(t.Text, QString::number(i + 1) + u'.');
            EXPECT_EQ(t.Pos, fit[size_t(2 * i)]);
            EXPECT_NEAR(t.Rotation, -pr->Rotation(), 1e-7);
            EXPECT_EQ(t.Outline, k == 0 ? 1.8 : 0.0);
        }
    }
    EXPECT_EQ(canvas.Stars, QList<TMapCoordF>({fit[0], fit[2], fit[4]}));
}

struct TFitCase
{
    const char* Name;
    // How far B2 and B3 are moved from the similar fit.
    double B2Y, B2X, B3Y, B3X;
};

void PrintTo(const TFitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TFitCase FitCases[] = {
    {"Similar", 0, 0, 0, 0},
    {"Sheared", 0, 0, 0, 6},
    {"Stretched", 0, 12, 0, 0},
    {"Mirrored", 0, 0, 19.2, 0},
};

class PictureFit : public PictureMode, public ::testing::WithParamInterface<TFitCase>
{
};

// A click inside the fitted frame carries the picture by the affine map of
// the three pairs and ends the fitting.
TEST_P(PictureFit, AClickInsideTheFittedFrameCarriesThePicture)
{
    const TFitCase& c = GetParam();
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    auto fit = FitPoints(mode);
    fit[3] = TMapCoordF(fit[3].Y + c.B2Y, fit[3].X + c.B2X);
    fit[5] = TMapCoordF(fit[5].Y + c.B3Y, fit[5].X + c.B3X);
    ClickPoints(mode, fit);
    const TAffine map(fit);
    ASSERT_TRUE(map.Ok);
    const TDynCoordFArray before = Obj(mode)->Border();
    // Inside the fitted frame, clear of the points.
    const TMapCoordF at = map(OnPicture(mode, 0.15, 0.1));
    ASSERT_EQ(mode->HitTest(Win(), at, false).Mode, Mm::mmMatchAccept);
    const int beeps = int(Sound->Beeps.size());
    Click(mode, at);
    const auto p = Obj(mode);
    const TDynCoordFArray after = p->Border();
    ASSERT_EQ(after.size(), 4);
    for (int k = 0; k < 4; ++k) {
        const TMapCoordF expected = map(before[k]);
        EXPECT_NEAR(after[k].Y, expected.Y, 1e-3) << k;
        EXPECT_NEAR(after[k].X, expected.X, 1e-3) << k;
    }
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(mode->MatchPoint(i).IsNull()) << i;
    EXPECT_EQ(mode->GetMode(), epimBasic);
    EXPECT_EQ(mode->UndoCaption(), cz("sesouhlasit"));
    ASSERT_EQ(int(Sound->Beeps.size()), beeps + 1);
    EXPECT_EQ(Sound->Beeps.last(), btInsertPoint);
    EXPECT_EQ(mode->GetLockAspect(), p->IsAspect());
    // Undo brings back the points and the construction.
    mode->Undo();
    EXPECT_EQ(mode->GetMode(), epimMatch);
    EXPECT_EQ(mode->MatchPoint(6), fit[5]);
    EXPECT_EQ(Obj(mode)->Border(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFit, ::testing::ValuesIn(FitCases),
                         [](const ::testing::TestParamInfo<TFitCase>& I) { return std::string(I.param.Name); });

// Picture points on one line give no fit: the picture stays, the points go
// and the basic construction comes back.
TEST_F(PictureMode, PicturePointsOnOneLineLeaveThePictureAndClearThePoints)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    auto fit = FitPoints(mode);
    fit[4] = TMapCoordF((fit[0].Y + fit[2].Y) / 2, (fit[0].X + fit[2].X) / 2);
    ClickPoints(mode, fit);
    ASSERT_EQ(mode->MatchPoint(5), fit[4]);
    EXPECT_TRUE(mode->MatchTransformation().Same(TTransformation()));
    const QByteArray before = Bytes(mode->GetGrfObject());
    // The fitted frame is the picture's own.
    const TMapCoordF at = OnPicture(mode, 0.2, 0.2);
    ASSERT_EQ(mode->HitTest(Win(), at, false).Mode, Mm::mmMatchAccept);
    Click(mode, at);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(mode->MatchPoint(i).IsNull()) << i;
    EXPECT_EQ(mode->GetMode(), epimBasic);
    EXPECT_EQ(mode->UndoCaption(), cz("sesouhlasit"));
}

// Map points on one line would flatten the picture: the fit is not offered
// nor applied, and the points stay to be moved apart.
TEST_F(PictureMode, MapPointsOnOneLineAreNotApplied)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    auto fit = FitPoints(mode);
    const TMapCoordF good = fit[5];
    fit[5] = TMapCoordF((fit[1].Y + fit[3].Y) / 2, (fit[1].X + fit[3].X) / 2);
    ClickPoints(mode, fit);
    EXPECT_TRUE(mode->MatchFlat());
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    // On the line the picture would collapse onto, and on the picture.
    const TMapCoordF onLine((fit[1].Y + fit[5].Y) / 2, (fit[1].X + fit[5].X) / 2);
    const TMapCoordF beyond(fit[3].Y + (fit[3].Y - fit[1].Y) / 2, fit[3].X + (fit[3].X - fit[1].X) / 2);
    for (const TMapCoordF& at : {onLine, beyond, OnPicture(mode, 0.2, 0.2)}) {
        EXPECT_EQ(mode->HitTest(Win(), at, false).Mode, Mm::mmNone);
        Click(mode, at);
    }
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    EXPECT_EQ(mode->GetMode(), epimMatch);
    EXPECT_EQ(mode->MatchPoint(6), fit[5]);
    // Moved off the line, the third map point makes the fit possible.
    Drag(mode, fit[5], good);
    EXPECT_FALSE(mode->MatchFlat());
    const TMapCoordF inside = Fitted(OnPicture(mode, 0.15, 0.1));
    EXPECT_EQ(mode->HitTest(Win(), inside, false).Mode, Mm::mmMatchAccept);
    Click(mode, inside);
    EXPECT_NEAR(Obj(mode)->GetOrigin().Y, Fitted(PointMode::O).Y, 1e-3);
    EXPECT_NEAR(Obj(mode)->GetOrigin().X, Fitted(PointMode::O).X, 1e-3);
}

// A snap places the next fitting point.
TEST_F(PictureMode, ASnapPlacesTheNextFittingPoint)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    const auto fit = FitPoints(mode);
    mode->SnapTo(Win(), fit[0], stClick, TSnapInfo());
    mode->SnapTo(Win(), fit[1], stClick, TSnapInfo());
    EXPECT_EQ(mode->MatchPoint(1), fit[0]);
    EXPECT_EQ(mode->MatchPoint(2), fit[1]);
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(Obj(mode)->GetOrigin(), PointMode::O);
}

// Accepting the picture and ending the mode unset the fitting points.
TEST_F(PictureMode, AcceptingUnsetsTheFittingPoints)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    ClickPoints(mode, FitPoints(mode), 3);
    ASSERT_TRUE(mode->CanAccept());
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(mode->MatchPoint(i).IsNull()) << i;
}

} // namespace

} // namespace editpicturematchtest
