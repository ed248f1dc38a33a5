// The sheet painting on pages rendered into images: where the map of a
// sheet lies on its canvas for each cut mode, the sheet frames and numbers
// of the overview and of the sheets, the compass rose and the scale bar
// with the record's projection, the painter's state after every canvas, and
// the factory template printed end to end.
#include "PrintModeWorld.h"
#include "kernel/base/Exceptions.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapProjection.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/print/ReportComponents.h"

#include <QFile>
#include <QPainter>

namespace sheetpaintingtest {

using namespace karbo::test;

// A print manager whose map is a red fill of the canvas's whole view; it
// raises when told to.
class TRedMap : public IPrintMgr
{
public:
    // The settings go out by reference, so a test can change them after SetPrint and the manager
    // on the map shows the new values.
    const TPrintCfgRec& Cfg() const override { return Settings; }
    void PrintMap(IMapCanvas& MC) override
    {
        // Counted before the raise, so a call that fails counts as well.
        ++Printed;
        if (Raise)
            throw Exception(QStringLiteral("vrstva selhala"));
        // The fill covers the whole rectangle of the projection in map coordinates, so red on the
        // page marks just the part that the painter gave to the map. The first corner is repeated
        // to close the ring.
        const std::array<TMapCoordF, 4> c = MapRectToCoords(MC.Projection()->Rect());
        MC.Brush()->AssignSolid(0xFFFF0000);
        MC.FillPolygon(TDynCoordFArray{c[0], c[1], c[2], c[3], c[0]});
    }
    TPrintCfgRec Settings;
    bool Raise = false;
    int Printed = 0;
};

// The wide limits let slightly blended pixels pass. Outside the image pixelColor gives an invalid
// colour with parts of 0, for which both Red and White are false.
bool Red(const QImage& I, int X, int Y)
{
    const QColor c = I.pixelColor(X, Y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool White(const QImage& I, int X, int Y)
{
    const QColor c = I.pixelColor(X, Y);
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}
// Counts pixels of a lightness below 100. Pure red has (255 + 0) / 2 = 127 and white 255, so
// neither the map nor the paper counts, and what remains is the dark ink of numbers and frames.
// Parts of R outside the image are skipped.
int Dark(const QImage& I, const QRect& R)
{
    int n = 0;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            n += I.rect().contains(x, y) && I.pixelColor(x, y).lightness() < 100;
    return n;
}

class SheetPainting : public PrintMode
{
protected:
    static constexpr double Dpi = 100;
    // One metre a pixel at Dpi.
    static constexpr double MetrePixelScale = Dpi / 0.0254;

    void SetUp() override
    {
        PrintMode::SetUp();
        // The frames are on with a width of one pixel unless a test sets another; a width of 0
        // turns off the frames and the numbers.
        Red_->Settings.TileBorderSize = {1, muPixel};
        Red_->Settings.BorderSize = {0, muPixel};
        Map->SetPrint(Red_);
        // The red manager is already on the map here, because StartTiles paints once before it
        // returns.
        Mode = StartTiles();
        ASSERT_NE(Mode, nullptr);
    }
    // The canvas Name of W × H pixels at Dpi drawn for Rec into a white image.
    QImage Render(const TPrintSheetRec& Rec, const QString& Name = QStringLiteral("Map"), int W = 300, int H = 300,
                  const std::function<void(TrCustomComponent*, QPainter&)>& Around = {})
    {
        QImage image(W, H, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // PrintTo calls OnDraw, which passes the canvas and the record to PaintCanvas. If Around
        // is given it takes the place of that call, so a test can prepare the painter first and
        // look at it afterwards.
        TrCanvas canvas(nullptr);
        canvas.SetProperties(pkCanvasName, Name);
        canvas.SetDpi({Dpi, Dpi});
        canvas.resize(W, H);
        TPrintSheetTable* table = Mode->SheetTable();
        // ASSERT cannot be used in a function that returns a value, so a missing table is reported
        // here and the blank image goes back.
        EXPECT_NE(table, nullptr);
        if (!table)
            return image;
        // The record travels in a buffer laid out for the sheet table. OnDraw refers to it, so it
        // has to live until PrintTo has returned.
        TidaRecordBuffer buffer(table->Table());
        table->ToRecord(Rec, buffer.Data());
        canvas.OnDraw = [&](TrCustomComponent* C) {
            if (Around)
                Around(C, *static_cast<TrCanvas*>(C)->DrawHDC());
            else
                Mode->PaintCanvas(nullptr, nullptr, C, buffer.Data());
        };
        QPainter painter(&image);
        canvas.PrintTo(&painter, rpmPrint);
        return image;
    }
    // Y and X are the centre of the sheet, Width and Height its size in metres without the
    // overlap. At MetrePixelScale 200 × 150 therefore means 200 × 150 pixels before the overlap is
    // added.
    TPrintSheetRec Sheet(int CutMode, double Width, double Height, int Number = 1) const
    {
        TPrintSheetRec r;
        r.PageNumber = Number;
        r.Y = -740000;
        r.X = -1045000;
        r.Width = Width;
        r.Height = Height;
        r.Scale = MetrePixelScale;
        r.CutMode = uint8_t(CutMode);
        return r;
    }
    // The overlap of one side in pixels at MetrePixelScale.
    static double OverPixels() { return 5 * MetrePixelScale / 1000; }

    std::shared_ptr<TRedMap> Red_ = std::make_shared<TRedMap>();
    std::shared_ptr<TOmPrint> Mode;
};

TEST_F(SheetPainting, AStretchSheetOfOtherProportionsIsCentredWithMargins)
{
    // The mode's own tiles lie elsewhere: a stretch sheet far from them.
    TPrintSheetRec r = Sheet(pcmStretch, 200, 100);
    r.Y += 5000;
    const QImage page = Render(r);
    // The sheet of 200 × 100 in the middle of 300 × 300 spans 50 to 250 across and 100 to 200
    // down, with no overlap added. The red points lie up to the corners, 5 pixels inside, and the
    // white ones 5 or 10 pixels beyond each edge.
    EXPECT_TRUE(Red(page, 100, 150));
    EXPECT_TRUE(Red(page, 150, 150));
    EXPECT_TRUE(Red(page, 55, 105));
    EXPECT_TRUE(Red(page, 245, 195));
    EXPECT_TRUE(White(page, 150, 90));
    EXPECT_TRUE(White(page, 150, 210));
    EXPECT_TRUE(White(page, 45, 150));
    EXPECT_TRUE(White(page, 255, 150));
}

TEST_F(SheetPainting, TheLastNarrowerSheetLiesAgainstTheRightAndTheTop)
{
    // 100 × 150 m with the overlap on every side: about 139 × 189 pixels.
    const QImage page = Render(Sheet(pcmTiles, 100, 150));
    const int w = int(std::lround(100 + 2 * OverPixels())), h = int(std::lround(150 + 2 * OverPixels()));
    // The left edge falls at 300 − 139 = 161 and the lower one at 189. The probes stand 3 pixels
    // to either side of these edges, which leaves room for rounding.
    EXPECT_TRUE(Red(page, 300 - w + 3, 3));
    EXPECT_TRUE(Red(page, 296, h - 3));
    EXPECT_TRUE(White(page, 300 - w - 3, 50));
    EXPECT_TRUE(White(page, 296, h + 3));
}

TEST_F(SheetPainting, AFloatingPageFillsFromTheTopLeftWithItsOverlap)
{
    const QImage page = Render(Sheet(pcmFloat, 200, 150));
    // 200 + 39.4 gives 239 and 150 + 39.4 gives 189. Unlike the narrower tile sheet above, the
    // free space is at the right and below.
    const int w = int(std::lround(200 + 2 * OverPixels())), h = int(std::lround(150 + 2 * OverPixels()));
    EXPECT_TRUE(Red(page, 2, 2));
    EXPECT_TRUE(Red(page, w - 3, h - 3));
    EXPECT_TRUE(White(page, w + 3, 20));
    EXPECT_TRUE(White(page, 20, h + 3));
}

// WantNumbers also stands for the frames: with a border of zero neither is drawn, and no dark
// pixel may be left on the overview or on the sheet.
struct OverlayCase
{
    const char* name;
    double TileBorder;
    bool WantNumbers;
};
void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class SheetPaintingOverlay : public SheetPainting, public ::testing::WithParamInterface<OverlayCase>
{
};

TEST_P(SheetPaintingOverlay, TheOverviewCarriesTheNumbersTheSheetsOnlyTheirFrames)
{
    const OverlayCase& c = GetParam();
    Red_->Settings.TileBorderSize = {c.TileBorder, muPixel};
    ASSERT_TRUE(Mode->FillSheetTable());
    const QList<TPrintSheetRec> recs = Mode->SheetTable()->Records();
    // The 2 × 2 tiles give four sheets, and the overview goes before them as record 0 with page
    // number 0.
    ASSERT_EQ(recs.size(), 5);
    ASSERT_EQ(recs[0].PageNumber, 0);
    // The overview over the whole component: a number at the middle of each
    // printed sheet, in its own projection.
    // A component of the page's size, as the template's map component is.
    const int W = int(std::lround(Mode->GetPageWidth() / 25.4 * Dpi)),
              H = int(std::lround(Mode->GetPageHeight() / 25.4 * Dpi));
    const QImage overview = Render(recs[0], QStringLiteral("Map"), W, H);
    const auto pr = TMapProjection::Create(W, H);
    // Repeats the projection expected of the painter: the record's centre and scale, and its
    // rotation with the sign turned. Places computed with it can then be looked up in the image.
    pr->SetProjection(Dpi, {recs[0].Y, recs[0].X}, recs[0].Scale, float(-recs[0].Rotation));
    const TPrintAreaGeometry g(Mode->Data());
    for (const TPrintSheet& s : g.Sheets()) {
        const TPointF p = pr->TransformR2WF(RectCentre(s.Rect));
        // The window of 25 × 25 pixels about the expected middle allows for the size of a digit; a
        // few dark pixels in it are enough, as thin strokes give no more.
        const int dark = Dark(overview, QRect(int(p.X) - 12, int(p.Y) - 12, 25, 25));
        if (c.WantNumbers) {
            EXPECT_GT(dark, 3) << s.Number;
        } else {
            EXPECT_EQ(dark, 0) << s.Number;
        }
    }
    if (!c.WantNumbers) {
        EXPECT_EQ(Dark(overview, overview.rect()), 0);
    }
    // A sheet page: no number at its middle; its frame on the page's edge
    // inside the overlap when there are frames.
    const QImage sheet = Render(recs[1], QStringLiteral("Map"), W, H);
    const auto sp = TMapProjection::Create(W, H);
    int w = 0, h = 0;
    {
        sp->SetProjection(Dpi, {recs[1].Y, recs[1].X}, recs[1].Scale, float(-recs[1].Rotation));
        // Both sides together carry 2 × 5 mm of overlap, turned into metres by the scale. Dividing
        // by OnePixelSize below turns the whole width into pixels.
        const double over = 2 * 5 * recs[1].Scale / 1000;
        w = int(std::lround((recs[1].Width + over) / sp->OnePixelSize()));
        h = int(std::lround((recs[1].Height + over) / sp->OnePixelSize()));
    }
    // The sheet lies against the right and the top of the component, so its middle is half its
    // width in from the right edge and half its height down, which need not be the middle of the
    // image.
    const QPoint middle(W - w / 2, h / 2);
    EXPECT_EQ(Dark(sheet, QRect(middle - QPoint(6, 6), QSize(13, 13))), 0);
    if (c.WantNumbers) {
        // The middle was found free of ink just above, so the dark pixels counted here belong to
        // the frame and not to a number.
        EXPECT_GT(Dark(sheet, sheet.rect()), 10);
    } else {
        EXPECT_EQ(Dark(sheet, sheet.rect()), 0);
    }
}

TEST_F(SheetPainting, NumbersStayOnTheirSheetsOnAComponentAwayFromThePagesCorner)
{
    ASSERT_TRUE(Mode->FillSheetTable());
    const TPrintSheetRec overview = Mode->SheetTable()->Records().value(0);
    TidaRecordBuffer buffer(Mode->SheetTable()->Table());
    Mode->SheetTable()->ToRecord(overview, buffer.Data());
    const int W = int(std::lround(Mode->GetPageWidth() / 25.4 * Dpi)),
              H = int(std::lround(Mode->GetPageHeight() / 25.4 * Dpi));
    const QPoint shift(60, 40);
    // The page is larger than the component by the shift, so the moved component still fits on it
    // whole.
    const QImage page = Render(overview, QStringLiteral("Map"), W + shift.x(), H + shift.y(),
                               [&](TrCustomComponent* C, QPainter& P) {
                                   // The painter is moved as it is for a component that lies away
                                   // from the corner. Numbers placed without regard to this would
                                   // end up 60 pixels too far left and 40 too high.
                                   P.translate(shift);
                                   // The component of W × H drawn 60, 40 pixels into the page.
                                   static_cast<QWidget*>(C)->resize(W, H);
                                   Mode->PaintCanvas(nullptr, nullptr, C, buffer.Data());
                               });
    const auto pr = TMapProjection::Create(W, H);
    pr->SetProjection(Dpi, {overview.Y, overview.X}, overview.Scale, float(-overview.Rotation));
    for (const TPrintSheet& s : TPrintAreaGeometry(Mode->Data()).Sheets()) {
        const TPointF p = pr->TransformR2WF(RectCentre(s.Rect));
        // The place is computed for a component at the corner and then moved by the same shift as
        // the painter.
        const QPoint at = QPoint(int(p.X), int(p.Y)) + shift;
        EXPECT_GT(Dark(page, QRect(at - QPoint(12, 12), QSize(25, 25))), 3) << s.Number;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetPaintingOverlay,
                         ::testing::Values(OverlayCase{"WithFrames", 1, true}, OverlayCase{"FramesOfZero", 0, false}),
                         CaseName());

TEST_F(SheetPainting, TheRoseAndTheScaleBarGetTheRecordsProjectionAndThePrintColours)
{
    Red_->Settings.BackgroundColor = 0xFF102030;
    Red_->Settings.ErrorColor = 0xFF405060;
    Red_->Settings.Monochrome = true;
    // The values are copied during the call, because the checks run after Render has returned and
    // its canvas is gone. Calls shows whether the hook ran exactly once.
    struct TSeen
    {
        TMapCoordF Centre, At;
        double Scale = 0, Rotation = 0, Size = 0, ViewW = 0, ViewH = 0, Width = 0;
        uint32_t Bk = 0, Err = 0;
        bool Mono = false;
        int Calls = 0;
    } rose, bar;
    const auto seen = [](TSeen& S, IMapCanvas& MC, const TMapCoordF& At) {
        ++S.Calls;
        S.Centre = MC.Projection()->Center();
        S.Scale = MC.Projection()->Scale();
        S.Rotation = MC.Projection()->Rotation();
        S.ViewW = MC.Projection()->ViewWidth();
        S.ViewH = MC.Projection()->ViewHeight();
        S.Bk = MC.BkColor();
        S.Err = MC.ErrorColor();
        S.Mono = MC.Monochrome();
        S.At = At;
    };
    // The two hooks are static and so shared by all tests of the process; the earlier ones are
    // kept to be put back.
    const auto savedRose = TOmPrint::RoseDraw;
    const auto savedScale = TOmPrint::ScaleDraw;
    TOmPrint::RoseDraw = [&](IMapCanvas& MC, const TMapCoordF& C, TRoseNorth, const TMapSize& Size, const TMapSize&,
                             uint8_t) {
        seen(rose, MC, C);
        rose.Size = Size.Size;
    };
    TOmPrint::ScaleDraw = [&](IMapCanvas& MC, TMapUnit, const TMapCoordF& P, const TMapSize& Width, const TMapSize&,
                              const TMapSize&, const TMapSize&, uint8_t) {
        seen(bar, MC, P);
        bar.Width = Width.Size;
    };
    TPrintSheetRec r = Sheet(pcmTiles, 100, 100, 3);
    r.Rotation = 0.5;
    r.Scale = 2500;
    Render(r, QStringLiteral("Rose"), 200, 100);
    Render(r, QStringLiteral("Scale"), 200, 100);
    // The hooks go back before the first ASSERT, which would leave the test at once. The lambdas
    // refer to local variables and must not stay installed after it.
    TOmPrint::RoseDraw = savedRose;
    TOmPrint::ScaleDraw = savedScale;
    ASSERT_EQ(rose.Calls, 1);
    EXPECT_EQ(rose.Centre, TMapCoordF(r.Y, r.X));
    EXPECT_EQ(rose.At, TMapCoordF(r.Y, r.X));
    EXPECT_DOUBLE_EQ(rose.Scale, 2500);
    // The record's turn enters the projection with its sign reversed. Both sides are normalised,
    // because −0.5 and 2π − 0.5 are the same direction.
    EXPECT_NEAR(NormalizeAngle(rose.Rotation), NormalizeAngle(-0.5), 1e-6);
    // The canvas is 200 × 100, so the height is the smaller side and the rose takes 0.9 of it, in
    // the units of the view.
    EXPECT_NEAR(rose.Size, 0.9 * std::min(rose.ViewW, rose.ViewH), 1e-9);
    EXPECT_EQ(rose.Bk, 0xFF102030u);
    EXPECT_EQ(rose.Err, 0xFF405060u);
    EXPECT_TRUE(rose.Mono);
    ASSERT_EQ(bar.Calls, 1);
    // The bar takes just the scale from the record: its projection is centred on the origin and
    // not turned, whatever the sheet's place and rotation.
    EXPECT_EQ(bar.Centre, TMapCoordF());
    EXPECT_FLOAT_EQ(float(bar.Rotation), 0.f);
    EXPECT_DOUBLE_EQ(bar.Scale, 2500);
    // The left edge of the view is at −ViewW / 2. Dividing by 2.1 starts the bar about 2.4 percent
    // of the width inside it.
    EXPECT_NEAR(bar.At.Y, -bar.ViewW / 2.1, 1e-9);
    EXPECT_NEAR(bar.At.X, -bar.ViewH / 2, 1e-9);
    EXPECT_DOUBLE_EQ(bar.Width, bar.ViewW);
    EXPECT_EQ(bar.Bk, 0xFF102030u);
    // Another canvas name is left as the engine drew it.
    const QImage other = Render(r, QStringLiteral("Jiná"), 50, 50);
    EXPECT_EQ(Dark(other, QRect(5, 5, 40, 40)), 0);
    // None of the three canvases drawn here is the map, so the print manager must not have been
    // called.
    EXPECT_EQ(Red_->Printed, 0);
}

TEST_F(SheetPainting, ThePaintersStateIsTheSameAfterEveryCanvasAlsoWhenALayerRaises)
{
    ASSERT_TRUE(Mode->FillSheetTable());
    // Record 1 is the first sheet after the overview.
    const TPrintSheetRec rec = Mode->SheetTable()->Records().value(1);
    TidaRecordBuffer buffer(Mode->SheetTable()->Table());
    Mode->SheetTable()->ToRecord(rec, buffer.Data());
    for (const bool raise : {false, true})
        for (const QString& name : {QStringLiteral("Map"), QStringLiteral("Rose"), QStringLiteral("Scale")}) {
            SCOPED_TRACE(name.toStdString() + (raise ? " raising" : ""));
            Red_->Raise = raise;
            // The flags start as false, so the checks below also fail if the canvas was not drawn
            // at all.
            bool raised = false, sameTransform = false, sameClip = false;
            Render(rec, name, 200, 200, [&](TrCustomComponent* Current, QPainter& P) {
                // A clip other than the default makes a lost or widened clip visible. The state to
                // compare with is taken after it is set.
                P.setClipRect(10, 10, 150, 150);
                const QTransform t = P.transform();
                const QRegion clip = P.clipRegion();
                try {
                    // The component is the one drawing now: PaintCanvas reads
                    // its painter, name and size.
                    Mode->PaintCanvas(nullptr, nullptr, Current, buffer.Data());
                } catch (const Exception&) {
                    // The exception is caught inside the drawing callback, so the comparisons that
                    // follow run on the failing path as well.
                    raised = true;
                }
                sameTransform = P.transform() == t;
                sameClip = P.clipRegion() == clip;
            });
            // Raise works through PrintMap, which is called for the map canvas alone; the rose and
            // the scale bar have to finish even while it is set.
            EXPECT_EQ(raised, raise && name == QStringLiteral("Map"));
            EXPECT_TRUE(sameTransform);
            EXPECT_TRUE(sameClip);
        }
}

} // namespace sheetpaintingtest

namespace sheetpaintingtest {

TEST_F(SheetPainting, TheFactoryTemplatePrintsTheOverviewWithTheNumbersAndEverySheet)
{
    // The template's text comes straight from the program's resources, so this test needs no
    // template manager.
    QFile resource(QStringLiteral(":/Program/RCDATA/PRINT_SCALEROSE"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    TTemplateCfg t;
    t.Make(tacFactory, QStringLiteral("měřítko, růžice"), QString::fromUtf8(resource.readAll()));
    Mode->SetTemplate(t);
    // The template's map component, inside the paper's margins.
    EXPECT_NEAR(Mode->GetPageWidth(), 190, 1);
    EXPECT_NEAR(Mode->GetPageHeight(), 247, 1);
    tOMPrintRec& d = Mode->EditData();
    // The template has changed the page size and with it the step. The area is set to two steps
    // each way again, which keeps it at 2 × 2 sheets. Step puts the width into Y and the height
    // into X.
    d.TileWidth = 2 * Step().Y;
    d.TileHeight = 2 * Step().X;
    d.TileDisable.clear();
    Red_->Settings.TileBorderSize = {1, muPoint};
    Red_->Settings.TilePreview = true;
    const QString pdf = QStringLiteral("/tmp/list222.pdf");
    // The output goes to a file, which is read back after Accept.
    Printer.Printer.setOutputFileName(pdf);
    Mode->Accept();
    // The preview page and the four sheets make 1 + 4 = 5 pages, the overview first.
    EXPECT_EQ(PdfPages(pdf), 5);
    const QStringList pages = PdfPageTexts(pdf);
    // The page texts are indexed below, so an empty list has to stop the test here.
    ASSERT_FALSE(pages.isEmpty());
    for (const char* n : {"1", "2", "3", "4"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(n))) << n;
}

} // namespace sheetpaintingtest
