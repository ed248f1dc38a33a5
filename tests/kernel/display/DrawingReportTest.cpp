/*
 * Checks the report of drawing messages from the adding of a message to the text on the screen.
 * Messages go in through Add, become rows and are drawn for a window number, if the configuration
 * has that window switched on. Drawing mostly goes to a recording canvas, whose strings, fonts and
 * positions are compared; one test paints a real image and looks at its pixels. The configuration
 * is changed directly, through the item in the layer tree and through a store. Every test makes
 * its own report, and those that need windows or a registry set them up locally.
 */
#include "kernel/display/DrawingReport.h"

#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>

namespace drawingreporttest {

namespace {

using namespace karbo::test;

// Shared ownership lets a test drop the report while a handler taken from its tree item is still
// held.
std::shared_ptr<TDrawingReportMgr> NewReport()
{
    return std::make_shared<TDrawingReportMgr>();
}

// The rectangle of the pixels of the image that are not white.
QRect InkBounds(const QImage& Image)
{
    // Starts as a null rectangle, which the union ignores, so an all-white image gives an empty
    // result. The mask leaves alpha out of the comparison.
    QRect r;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Twenty messages are kept: of 25, the first five are dropped and the rows show 6 to 25 below the
// line with the count.
TEST(DrawingReport, TwentyFiveMessagesShowTheDroppedCountThenTheLastTwenty)
{
    auto report = NewReport();
    report->Add(QStringLiteral("stará zpráva"));
    report->Clear();
    for (int i = 1; i <= 25; ++i)
        report->Add(QStringLiteral("zpráva %1").arg(i));
    // The count includes the dropped messages but not the one removed by Clear.
    EXPECT_EQ(report->MessagesCount(), 25);

    TDrawingReportCfgRec cfg = DrawingReportCfgDefault;
    // With the shade on, each row would be recorded twice and the list of texts would not match.
    cfg.Shade = false;
    report->SetCfg(cfg);
    TRecordingCanvas canvas;
    report->Draw(0, canvas);
    QStringList expected{QStringLiteral("... (5 zpráv)")};
    for (int i = 6; i <= 25; ++i)
        expected << QStringLiteral("zpráva %1").arg(i);
    EXPECT_EQ(canvas.Texts(), expected);
}

TEST(DrawingReport, DroppedCountIsGroupedByThrees)
{
    auto report = NewReport();
    // 1254 messages less the twenty kept leave 1234 dropped, enough to need a thousands separator.
    for (int i = 0; i < 1234 + 20; ++i)
        report->Add(QStringLiteral("m"));
    EXPECT_EQ(report->Rows().first(), QStringLiteral("... (1 234 zpráv)"));
}

TEST(DrawingReport, RowsStartFivePixelsInsideTheTopLeftAndStepOneTextHeight)
{
    auto report = NewReport();
    // The line break tag splits one message into two rows, so two messages make three. The shade
    // test uses the tag in lower case.
    report->Add(QStringLiteral("vrstva selhala<BR>druhý řádek"));
    report->Add(QStringLiteral("další"));
    TDrawingReportCfgRec cfg = DrawingReportCfgDefault;
    cfg.Shade = false;
    report->SetCfg(cfg);
    TRecordingCanvas canvas;
    report->Draw(0, canvas);
    // The loop below indexes three strings, so the test must stop here if there are fewer.
    ASSERT_EQ(canvas.Texts(),
              (QStringList{QStringLiteral("vrstva selhala"), QStringLiteral("druhý řádek"), QStringLiteral("další")}));

    // The canvas takes over the recorded font first, because the row step is measured in the font
    // that the rows were drawn with.
    canvas.Font()->SetData(canvas.Strings[0].Font);
    const double lineHeight = canvas.StringHeight(QStringLiteral("A"));
    for (int row = 0; row < 3; ++row) {
        const TDrawnString& s = canvas.Strings[row];
        // Strings are recorded at map positions, so they are turned back into pixels before the
        // comparison.
        const TPointF p = canvas.Pixel(s.Pos);
        // Five pixels inside the view's edges, which lie at -0.5.
        EXPECT_NEAR(p.X, 4.5, 1e-3) << row;
        EXPECT_NEAR(p.Y, 4.5 + row * lineHeight, 1e-3) << row;
        EXPECT_EQ(s.Font.Name, QStringLiteral("tahoma"));
        EXPECT_EQ(s.Font.Height, (TMapSize{10, muPoint}));
        // The text's colour, opaque red, is carried by the font's hatch colour.
        EXPECT_EQ(s.Font.HatchColor, 0xFFFF0000u);
        EXPECT_EQ(s.Font.Justify, (TJustification{jhLeft, jvTop}));
        EXPECT_EQ(s.Font.OutlineWidth.Size, 0);
        EXPECT_FLOAT_EQ(s.Rotation, 0);
    }
}

// The configuration is left at its defaults here, which have the shade on.
TEST(DrawingReport, ShadeDrawsEachLineWithAnOutlineFirst)
{
    TOverlayRegistry registry;   // no paint manager: the canvas's background
    auto report = NewReport();
    report->Add(QStringLiteral("a<br>b"));
    TRecordingCanvas canvas;
    canvas.SetBkColor(0xFF123456);
    report->Draw(1, canvas);
    ASSERT_EQ(canvas.Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"),
                                           QStringLiteral("b")}));
    // The strings come in pairs at one position: the even one has an outline in the background
    // colour, the odd one is plain and lies over it. In the opposite order the outline would cover
    // the text.
    for (int i = 0; i < 4; i += 2) {
        EXPECT_EQ(canvas.Strings[i].Font.OutlineWidth, (TMapSize{2, muPoint}));
        EXPECT_EQ(canvas.Strings[i + 1].Font.OutlineWidth.Size, 0);
        EXPECT_EQ(canvas.Strings[i].Font.OutlineColor, 0xFF123456u);
        EXPECT_TRUE(canvas.Strings[i].Pos == canvas.Strings[i + 1].Pos);
    }
}

TEST(DrawingReport, OnATurnedViewTheBlockStaysTopLeftAndHorizontal)
{
    auto report = NewReport();
    report->Add(QStringLiteral("x"));
    TDrawingReportCfgRec cfg = DrawingReportCfgDefault;
    cfg.Shade = false;
    report->SetCfg(cfg);
    TRecordingCanvas canvas(0.7f, {-700000, -1000000});
    report->Draw(3, canvas);
    ASSERT_EQ(canvas.Strings.size(), 1);
    const TPointF p = canvas.Pixel(canvas.Strings[0].Pos);
    EXPECT_NEAR(p.X, 4.5, 1e-3);
    EXPECT_NEAR(p.Y, 4.5, 1e-3);
    // The text is turned against the view by the same angle, so the two cancel out and it reads
    // level on the screen.
    EXPECT_FLOAT_EQ(canvas.Strings[0].Rotation, -0.7f);
}

TEST(DrawingReport, AWindowSwitchedOffShowsNothing)
{
    auto report = NewReport();
    for (int i = 0; i < 30; ++i)
        report->Add(QStringLiteral("zpráva"));
    TDrawingReportCfgRec cfg = DrawingReportCfgDefault;
    // The switches are indexed by window number, so this turns off window 2 alone.
    cfg.Draw = {true, true, false, true};
    report->SetCfg(cfg);
    TRecordingCanvas off, bad, on;
    report->Draw(2, off);
    EXPECT_TRUE(off.Empty());
    report->Draw(7, bad);   // no such window
    EXPECT_TRUE(bad.Empty());
    report->Draw(128 + 1, on);   // window 1 with the high bit
    EXPECT_FALSE(on.Empty());
}

TEST(DrawingReport, RenderedInTheTopLeftCornerOfAnImage)
{
    for (const float rotation : {0.0f, 1.2f}) {
        auto report = NewReport();
        report->Add(QStringLiteral("Vrstva DIG: chyba čtení"));
        report->Add(QStringLiteral("Vrstva GRF: chyba čtení"));
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFF);
        {
            // The canvas lives in its own block and is destroyed before the image's pixels are
            // read.
            auto canvas = TMapCanvasGdi::CreateFromImage(&image);
            canvas->Projection()->SetProjection(96, TMapCoordF(-740000, -1045000), 1000, rotation);
            canvas->SetBkColor(0xFFFFFFFF);
            report->Draw(0, *canvas);
        }
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isEmpty()) << rotation;
        // Ranges and not exact pixels, because the shape and the smoothing of the letters depend
        // on the font at hand.
        EXPECT_GE(ink.left(), 3) << rotation;
        EXPECT_LE(ink.left(), 9) << rotation;
        EXPECT_GE(ink.top(), 3) << rotation;
        EXPECT_LE(ink.top(), 12) << rotation;
        // Two rows of 10-point text, wider than high: horizontal on the screen.
        EXPECT_LT(ink.bottom(), 60) << rotation;
        // At 1.2 radians, about 69 degrees, text turned with the view would be higher than wide
        // and fail here.
        EXPECT_GT(ink.width(), 2 * ink.height()) << rotation;
        // Red text, white halo.
        bool red = false;
        // The search ends at the first pixel of pure red. Smoothed edges are blended with white
        // and do not count.
        for (int y = ink.top(); y <= ink.bottom() && !red; ++y)
            for (int x = ink.left(); x <= ink.right() && !red; ++x)
                red = image.pixel(x, y) == 0xFFFF0000;
        EXPECT_TRUE(red) << rotation;
    }
}

TEST(DrawingReport, UncheckingWindowTwoInTheTreeChangesOnlyItAndRepaintsAllOverlays)
{
    TOverlayRegistry registry;
    // Places windows 0 to 3, so that the redraws of each can be counted below.
    for (TWinID w = 0; w < 4; ++w)
        registry.Windows().Place(w);
    auto report = NewReport();
    report->Add(QStringLiteral("zpráva"));
    const IldItemPtr root = TldItem::CreateRoot();
    report->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr item = root->Items(0);
    EXPECT_EQ(item->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(item->Tag(), QVariant(QStringLiteral("DrawingReport")));
    EXPECT_EQ(item->Text(), QStringLiteral("Zprávy"));
    EXPECT_TRUE(item->TextStyle().Contains(fsBold));
    EXPECT_TRUE(item->DrawVisible());
    EXPECT_FALSE(item->IdentVisible());
    EXPECT_EQ(item->CfgFrame(), QStringLiteral("paint\\DrawingReport"));

    // Loads the state of window 2 into the tree, so the click that follows changes that window's
    // switch.
    root->UpdateData(2, true, true, true);
    EXPECT_TRUE(item->DrawChecked());
    item->DoState1Click(false, false);
    EXPECT_FALSE(item->DrawChecked());
    EXPECT_EQ(report->Cfg().Draw, (TWindowCheck{true, true, false, true}));
    // One click asks for one redraw of the overlays, and it reaches all four windows, also those
    // whose switch did not change.
    EXPECT_EQ(registry.Windows().ModeRedraws, 1);
    for (TWinID w = 0; w < 4; ++w)
        EXPECT_EQ(registry.Windows().Windows[w]->ModeRedraws, 1) << int(w);

    TRecordingCanvas two, one;
    report->Draw(2, two);
    report->Draw(1, one);
    EXPECT_TRUE(two.Empty());
    EXPECT_FALSE(one.Empty());
}

TEST(DrawingReport, SwitchingWithoutAGuiRegistryStillStoresTheSwitch)
{
    auto report = NewReport();
    const IldItemPtr root = TldItem::CreateRoot();
    report->WDADefine(root);
    // The save handler is called directly, as there is no registry with windows to repaint; the
    // new value must be stored all the same.
    root->Items(0)->OnSaveValue()(atDraw, root->Items(0), 0, false);
    EXPECT_FALSE(report->Cfg().Draw[0]);
    // An item that outlives its manager answers false and stores nothing.
    const TWdaLoadValueEvent load = root->Items(0)->OnLoadValue();
    report.reset();
    EXPECT_FALSE(load(atDraw, root->Items(0), 1));
}

TEST(DrawingReport, ConfigurationRoundTripAndFactoryDefaults)
{
    const auto store = TMapCfgStorage::Create();
    auto report = NewReport();
    // Nothing has been written to the new store, so every field must come out at its default.
    report->LoadConfiguration(store, QStringLiteral("Paint\\DrawingReport"));
    EXPECT_EQ(report->Cfg(), DrawingReportCfgDefault);
    EXPECT_EQ(DrawingReportCfgDefault.Draw, (TWindowCheck{true, true, true, true}));
    EXPECT_EQ(DrawingReportCfgDefault.Color, 0xFFFF0000u);
    EXPECT_EQ(DrawingReportCfgDefault.Height, (TMapSize{10, muPoint}));
    EXPECT_TRUE(DrawingReportCfgDefault.Shade);

    // Every field differs from its default, so one that was not saved or not loaded would show up
    // in the comparison.
    const TDrawingReportCfgRec custom{{false, true, false, false}, 0x8000FF00, {3.5, muMeter}, false};
    report->SetCfg(custom);
    report->SaveConfiguration(store, QStringLiteral("Paint\\DrawingReport"));
    // Window 1 is the one switched on, and the stored text is just "1", not a flag for each of the
    // four windows.
    EXPECT_EQ(store->ReadString(QStringLiteral("Paint\\DrawingReport"), QStringLiteral("Draw"), {}),
              QStringLiteral("1"));
    auto other = NewReport();
    other->LoadConfiguration(store, QStringLiteral("Paint\\DrawingReport"));
    EXPECT_EQ(other->Cfg(), custom);

    // A key missing from the store takes the factory value, not the current one.
    store->Clear();
    store->WriteLongWord(QStringLiteral("Paint\\DrawingReport"), QStringLiteral("Color"), 0xFF0000FF);
    // The second report still holds the custom values. Apart from the colour, the fields must
    // change to the defaults and not stay as they were.
    other->LoadConfiguration(store, QStringLiteral("Paint\\DrawingReport"));
    TDrawingReportCfgRec expected = DrawingReportCfgDefault;
    expected.Color = 0xFF0000FF;
    EXPECT_EQ(other->Cfg(), expected);
}

} // namespace

} // namespace drawingreporttest
