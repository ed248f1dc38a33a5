// The program's hint window offscreen: each keyword's text, rectangle, hide
// pause and picture, with a real code book in the store, a real map window
// with its view history and the saved views tool bar; and the filter that
// leaves plain tool tips to Qt.
#include "SavedViewsWorld.h"

#include "kernel/base/IStream.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/display/PictureHint.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/ToolHintsMgr.h"
#include "kernel/display/ViewControl.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "support/StandInGrfCache.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <gtest/gtest.h>
#include <ostream>

namespace picturehinttest {

using namespace karbo::test;

// The Czech texts in this file are UTF-8 literals, so each one passes through this function to
// become a QString with its accents intact.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// The tools handed to the map, with a code book the test can set and take away again. Books is
// null until a test fills it, and GetCodeBook hands out a shared reference, not a copy.
class TCodeBookTools : public TTemplateTools
{
public:
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
    std::shared_ptr<ICodeBookMgr> Books;
};

// A picture of one colour.
IGdiPicturePtr Filled(int Width, int Height, QColor Color)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Color);
    const IGdiPicturePtr p = TGdiPicture::Create();
    p->LoadFromBitmap(image);
    return p;
}

// The window remembers ten views with their pictures.
class TDeepMemory : public TViewControlMgr
{
public:
    // The history test steps back two views and expects a picture there, so this control asks for
    // more steps than it uses and for pictures.
    int32_t GetMemorySteps() override { return 10; }
    bool GetMemoryPictures() override { return true; }
};

// The shared fixture: the saved views world plus one hint window. The tests feed Tip a keyword and
// read back its text, rectangle, pause and picture.
class Hint : public TSavedViewsWorld
{
protected:
    void SetUp() override
    {
        TSavedViewsWorld::SetUp();
        // The hint is made after the world is up and destroyed before it is taken down, so it
        // lives entirely within the life of the map and its windows.
        Tip = std::make_unique<TPictureHint>(nullptr);
    }
    void TearDown() override
    {
        Tip.reset();
        TSavedViewsWorld::TearDown();
    }
    // Widths are measured with the hint's own font at the moment of the call, so the expected
    // numbers follow whatever font the platform supplies.
    int TextWidth(const QString& Text) const { return QFontMetrics(Tip->font()).horizontalAdvance(Text); }
    int LineHeight() const { return QFontMetrics(Tip->font()).height(); }
    // The right and bottom edges of the hint relative to its corner.
    QSize Extent() const { return {Tip->HintRect().right() - At.x(), Tip->HintRect().bottom() - At.y()}; }

    std::unique_ptr<TPictureHint> Tip;
    const QPoint At{100, 120};
    // A QRect built from two equal corners covers exactly one pixel, so a hint at this place has
    // At as its anchor.
    const QRect AtRect{At, At};
};

TEST_F(Hint, ACodeIsNamedThroughTheCodeBooksWithItsPicture)
{
    TIdaError e;
    const ICodeBookMgrPtr books = TCodeBookMgr::Open(TTemplateWorld::TplDb, u("CodeBook"), QString(), true, e);
    ASSERT_TRUE(books) << IdaErrorToStr(e).toStdString();
    TCodeBookRec rec;
    rec.CodeBookName = u("Kraje");
    rec.CodeBookCaption = u("Kraje ČR");
    rec.Code = 6;
    rec.Text = u("Vysočina");
    ASSERT_TRUE(books->Write(rec));
    // The same record is written again with only the code, text and picture changed; name and
    // caption carry over. Both codes must then be found side by side in one book, the first still
    // without a picture.
    rec.Code = 7;
    rec.Text = u("Praha");
    QByteArray png;
    {
        // The inner block ends the buffer's life before the byte array it writes into is handed to
        // the stream.
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    rec.Picture = std::make_shared<TMemoryIStream>(png);
    ASSERT_TRUE(books->Write(rec));
    auto tools = std::make_shared<TCodeBookTools>();
    tools->Templates = Store->Mgr;
    tools->Books = books;
    // The hint is given no code book itself; it has to reach the book through the map's tools, so
    // this must come before the first keyword.
    Map->SetDbTools(tools);

    // Without a picture: the text alone, 10 pixels wider, for 5 seconds.
    Tip->ActivateHintData(AtRect, u("%CODEBOOK:Kraje: 6"));
    // The keyword above has a space before the 6 and the later one has none before the 7; both
    // must resolve. The text is put together as caption, entry and code.
    EXPECT_EQ(Tip->Text(), u("Kraje ČR: Vysočina, kód: 6"));
    EXPECT_EQ(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->HintRect().left(), At.x());
    EXPECT_EQ(Tip->HintRect().top(), At.y());
    // QRect::right() is the last column inside the rectangle, so an extent of text width + 10
    // means a rectangle one pixel wider than that.
    EXPECT_EQ(Extent().width(), TextWidth(Tip->Text()) + 10);
    EXPECT_EQ(Tip->HidePause(), 5000);
    EXPECT_TRUE(Tip->isVisible());

    // With a picture: centred under one line, for 20 seconds.
    Tip->ActivateHintData(AtRect, u("%CODEBOOK:Kraje:7"));
    EXPECT_EQ(Tip->Text(), u("Kraje ČR: Praha, kód: 7"));
    ASSERT_NE(Tip->Picture(), nullptr);
    // The wider of text and picture decides the width. With a text of 150 pixels the extent is 160
    // × 58 and the 60 pixel picture starts at (150 + 4 - 60) / 2 = 47.
    const int w = std::max(TextWidth(Tip->Text()), 60);
    EXPECT_EQ(Extent(), QSize(w + 10, 40 + 18));
    EXPECT_EQ(Tip->PictureLeft(), (w + 4 - 60) / 2);
    EXPECT_EQ(Tip->PictureTop(), LineHeight());
    EXPECT_EQ(Tip->HidePause(), 20000);
    // The picture is painted under the text.
    const QImage shown = Tip->Grab();
    // The picture's position does not count the 2 pixels by which it is shifted in the grabbed
    // window, so they are added here. Adding 30 and 20, half of 60 × 40, samples the middle of the
    // blue.
    EXPECT_EQ(QColor(shown.pixel(Tip->PictureLeft() + 2 + 30, Tip->PictureTop() + 2 + 20)), QColor(Qt::blue));
    // The map was handed these tools, so their reference to the book is dropped here. The local
    // one ends with the test body, and both are gone before TearDown starts.
    tools->Books.reset();
}

TEST_F(Hint, AStepOfTheViewHistoryNamesItsDirection)
{
    // The control must be in place before the first Memory call, since it sets how many views are
    // kept and whether they carry pictures. After that each view follows one order: projection,
    // redraw, remember.
    Map->SetViewControl(std::make_shared<TDeepMemory>());
    Window->RedrawMap();
    Window->Memory(u("první"), 1, wzClear);
    Window->GetProjection()->SetProjection(96, TMapCoordF(-741000, -1046000), 500, 0);
    Window->RedrawMap();
    Window->Memory(u("druhý"), 1, wzClear);
    Window->GetProjection()->SetProjection(96, TMapCoordF(-742000, -1047000), 500, 0);
    Window->RedrawMap();
    Window->Memory(u("třetí"), 1, wzClear);
    Tip->ActivateHintData(AtRect, u("%VIEWTO:-2"));
    // The text is checked against the window's own caption and then against the literal, so a
    // wrong caption used on both sides would still be noticed. Of three remembered views step -2
    // is the second, and the text shows the step without its sign.
    EXPECT_EQ(Tip->Text(), u("2. Zpět ") + Window->ViewCaption(-2));
    EXPECT_EQ(Tip->Text(), u("2. Zpět druhý"));
    // The step's picture stands under the text.
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->HidePause(), 20000);
    const int pw = Tip->Picture()->Width();
    const int w = std::max(TextWidth(Tip->Text()), pw);
    EXPECT_EQ(Extent(), QSize(w + 10, Tip->Picture()->Height() + 18));
    EXPECT_EQ(Tip->PictureLeft(), (w + 4 - pw) / 2);
    EXPECT_EQ(Tip->PictureTop(), LineHeight());
    // A step forward exists only after going back, so the window really moves two views before the
    // text for a positive step is asked for.
    Window->ViewTo(-2);
    Tip->ActivateHintData(AtRect, u("%VIEWTO:1"));
    EXPECT_TRUE(Tip->Text().startsWith(u("1. Znovu "))) << Tip->Text().toStdString();

    // Without an active window nothing shows.
    Windows->SetWindow(0, nullptr);
    // The previous hint is still open. It is hidden first, so that a visible window afterwards
    // could come only from the new keyword.
    Tip->hide();
    Tip->ActivateHintData(AtRect, u("%VIEWTO:-1"));
    EXPECT_FALSE(Tip->Shown());
    EXPECT_FALSE(Tip->isVisible());
    // The window goes back into its slot and becomes active again, so TearDown meets the world as
    // SetUp left it.
    Windows->SetWindow(0, Window->Intf());
    Windows->SetActive(0);
}

TEST_F(Hint, ASavedViewIsNamedByItsUsesAndShowsItsPreview)
{
    // Without the tool bar nothing shows.
    Tip->ActivateHintData(AtRect, u("%VIEW:0"));
    EXPECT_FALSE(Tip->Shown());

    auto* bar = Gui->RegisterToolBar<TTBViewManager>();
    auto v = std::make_shared<TSavedView>();
    v->Caption = u("Náměstí");
    v->Use = {vuClip, vuTools};
    // Only the first view gets a preview, 120 pixels wide; the second stays without one and must
    // therefore show as text alone for the short pause.
    CaptureView(*v, *Window, 120);
    auto w = std::make_shared<TSavedView>();
    w->Caption = u("Bez náhledu");
    w->Use = {vuVisibility};
    TTemplateCfg cfg;
    // The views reach the tool bar as XML, so caption, uses and preview must all survive being
    // written and read back. Their order in the list gives the numbers used by the keyword: 0 for
    // the first, 1 for the second.
    cfg.Make(tacPrivate, QString(), SavedViewsToXml({v, w}));
    bar->SetCfg(cfg);

    Tip->ActivateHintData(AtRect, u("%VIEW:0"));
    EXPECT_EQ(Tip->Text(), u("Nastavit výřez a nástroje \"Náměstí\""));
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->Picture()->Width(), 120);
    EXPECT_EQ(Tip->HidePause(), 20000);
    EXPECT_EQ(Extent(), QSize(std::max(TextWidth(Tip->Text()), 120) + 10, Tip->Picture()->Height() + 18));
    Tip->ActivateHintData(AtRect, u("%VIEW:1"));
    EXPECT_EQ(Tip->Text(), u("Nastavit viditelnost \"Bez náhledu\""));
    EXPECT_EQ(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->HidePause(), 5000);
    EXPECT_EQ(Extent().width(), TextWidth(Tip->Text()) + 10);
}

TEST_F(Hint, AGraphicSampleWithoutItsObjectFallsBackToAPlainHint)
{
    // An identifier that does not parse: the text as it came.
    Tip->ActivateHintData(AtRect, u("%GRFSAMPLE:nesmysl"));
    EXPECT_EQ(Tip->Text(), u("%GRFSAMPLE:nesmysl"));
    EXPECT_EQ(Tip->Picture(), nullptr);
    // No graphic-file layer: its open error.
    Tip->ActivateHintData(AtRect, u("%GRFSAMPLE:Linie 12/0/4711"));
    EXPECT_EQ(Tip->Text(), u("Chyba při otevření grafického souboru!"));
    EXPECT_EQ(Tip->HidePause(), 5000);
}

// The sample of a real line of a graphic file in the store, on a grey
// background: a corner of 2 × 2 m, whose middle stays free for the cross.
TEST_F(Hint, AGraphicSampleShowsTheObjectItsOriginAndAScaleBar)
{
    RegisterGrfObjectClasses();
    Map->SetGRFCache(std::make_shared<TStandInGrfCache>());
    const QColor grey(0xC0, 0xC0, 0xC0);
    // The same grey as above, written as opaque ARGB. Its brightness of 192 lies well away from
    // both the dark limit of 80 and white, so the three can be told apart below.
    Paint->SetBackgroundColor(0xFFC0C0C0);
    TIdaError e;
    const IGrfFilePtr file = TGrfFile::Open(TTemplateWorld::TplDb, u("Ukazky"), QString(), true, e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    auto line = NewMapObject<TObjLine>();
    const TGrfIdt idt = TGrfIdt::Make(2, 12, 0, 4711);
    line->SetIdt(idt);
    line->SetElementCount(1);
    // The points span 998 to 1000 and 2000 to 2002. The middle, 999 and 2001, is 1 m from both
    // legs, so the line does not run through it.
    line->SetElement(0, TDynCoordFArray{{1000, 2000}, {1000, 2002}, {998, 2002}});
    line->SetLineWidth({2, muPixel});
    ASSERT_TRUE(file->ObjectInsert(line, true));
    auto grf = std::make_shared<TSampleGrf>();
    grf->File = file;
    Layers->Grf = grf;

    Tip->ActivateHintData(AtRect, u("%GRFSAMPLE:") + GrfIdtToStr(idt));
    EXPECT_EQ(Tip->Text(), u("Ukázka: ") + GrfIdtToStr(idt));
    // Here the size follows the 400 × 300 picture alone: 400 + 6 and 300 + 18. The picture starts
    // at the left edge and is not centred as a code's picture is.
    EXPECT_EQ(Extent(), QSize(406, 318));
    EXPECT_EQ(Tip->HidePause(), 20000);
    EXPECT_EQ(Tip->PictureLeft(), 0);
    EXPECT_EQ(Tip->PictureTop(), LineHeight());
    ASSERT_NE(Tip->Picture(), nullptr);
    // The conversion drops the alpha channel, so the pixels can be compared with plain opaque
    // colours.
    const QImage image = Tip->Picture()->Image()->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(400, 300));
    auto dark = [&](int X, int Y) { return qGray(image.pixel(X, Y)) < 80; };
    auto white = [&](int X, int Y) { return QColor(image.pixel(X, Y)) == QColor(Qt::white); };
    EXPECT_EQ(QColor(image.pixel(5, 5)), grey);

    // The origin: a black cross of 9 pixels in the middle of the picture,
    // its white shadow one pixel right and down.
    QPoint origin(-1, -1);
    // Each point within 4 pixels of (200, 150) is tried as the centre; the search ends at the
    // first whose arms are dark for 4 pixels in all four directions. The origin stays at -1 when
    // none fits, which the assertion below catches.
    for (int y = 146; y <= 154 && origin.x() < 0; ++y)
        for (int x = 196; x <= 204 && origin.x() < 0; ++x) {
            bool cross = true;
            for (int d = -4; d <= 4; ++d)
                cross = cross && dark(x + d, y) && dark(x, y + d);
            if (cross)
                origin = QPoint(x, y);
        }
    ASSERT_GE(origin.x(), 0) << "no cross in the middle";
    EXPECT_NEAR(origin.x(), 200, 1);
    EXPECT_NEAR(origin.y(), 150, 1);
    // The pixels at distance 5 must not be dark. Together with the search this fixes the arm at
    // exactly 4 pixels, or 9 across.
    EXPECT_FALSE(dark(origin.x() - 5, origin.y()));
    EXPECT_FALSE(dark(origin.x() + 5, origin.y()));
    EXPECT_FALSE(dark(origin.x(), origin.y() - 5));
    EXPECT_FALSE(dark(origin.x(), origin.y() + 5));
    // A cross moved by (1, 1) has arms from -3 to 5 on the row and the column at 1. These four
    // points are its ends, where the black cross does not cover it.
    for (const QPoint& p : {QPoint(5, 1), QPoint(-3, 1), QPoint(1, 5), QPoint(1, -3)})
        EXPECT_TRUE(white(origin.x() + p.x(), origin.y() + p.y())) << p.x() << "," << p.y();

    // The object: its corner 2 m from the middle, drawn.
    int objectPixels = 0;
    // The bands within 6 pixels of the cross's row and column are left out, which covers the cross
    // and its shadow, so only the object can supply the pixels counted.
    for (int y = 100; y < 200; ++y)
        for (int x = 150; x < 250; ++x)
            if (std::abs(x - origin.x()) > 6 && std::abs(y - origin.y()) > 6 && QColor(image.pixel(x, y)) != grey)
                ++objectPixels;
    EXPECT_GT(objectPixels, 20);

    // The scale bar: nothing dark in the right part above the bottom 30
    // pixels, dark strokes in them whose right end is 10 pixels from the
    // right edge.
    int rightmost = -1, topmost = 300;
    // With no dark pixel at all, topmost would stay 300 and pass its check; rightmost would stay
    // -1 and fail, so an absent bar cannot slip through.
    for (int y = 200; y < 300; ++y)
        for (int x = 250; x < 400; ++x)
            if (dark(x, y)) {
                rightmost = std::max(rightmost, x);
                topmost = std::min(topmost, y);
            }
    EXPECT_GE(topmost, 270);
    EXPECT_GE(rightmost, 388);
    EXPECT_LE(rightmost, 391);
    // The bar's underlay lightens the grey under it.
    EXPECT_GT(qGray(image.pixel(rightmost - 3, 296)), qGray(grey.rgb()));
}

// Where a tip stands: its picture's distance from the main window's left or
// right edge and from its top or bottom edge (-1 for the edge not measured;
// both -1: centred between them).
struct TToolPlaceCase
{
    const char* Name;
    TToolHintsPlace Place;
    int Left, Right, Top, Bottom;
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping its
// bytes.
void PrintTo(const TToolPlaceCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class ToolHintPlace : public Hint, public testing::WithParamInterface<TToolPlaceCase>
{
protected:
    // The manager is set in the test body and would outlast it. Clearing it here also works when
    // an assertion ends the body early.
    void TearDown() override
    {
        ToolHintsMgr.reset();
        Hint::TearDown();
    }
};

// A tip of the real manager, placed in the main window as its settings say.
TEST_P(ToolHintPlace, ATipIsDrawnUnderItsTitleWhereTheSettingsPlaceIt)
{
    const TToolPlaceCase& c = GetParam();
    const QString section = u("Environment\\ToolHints");
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // The settings are written before LoadConfiguration reads them, and under the same section;
    // the place is stored as a single byte.
    cfg->WriteByte(section, u("Place"), uint8_t(c.Place));
    cfg->WriteString(section, u("FontName"), u("Tahoma"));
    cfg->WriteInteger(section, u("FontSize"), 12);
    auto tips = std::make_shared<TToolHintsMgr>();
    tips->LoadConfiguration(cfg, section);
    // One tip only: the random choice has nothing else to take.
    tips->AddHint(u("Geodetické\\Levotočivý systém\\Osa <b>Y</b> ukazuje doleva"));
    ToolHintsMgr = tips;
    // The edges the tip is measured from: the right one is at 100 + 900 = 1000, the bottom one at
    // 80 + 700 = 780. The rectangle passed with the keyword plays no part in the checks below.
    const QRect main(100, 80, 900, 700);
    Main->setGeometry(main);

    Tip->ActivateHintData(AtRect, u("%TOOLHINT:"));
    ASSERT_TRUE(Tip->Shown());
    // The tip was added as a path. The parts before the last become the title, joined by a dash,
    // and the last part is the text drawn into the picture.
    EXPECT_EQ(Tip->Text(), u("Rady a tipy: Geodetické - Levotočivý systém"));
    EXPECT_TRUE(Tip->font().bold());
    EXPECT_EQ(Tip->font().pointSize(), 12);
    EXPECT_EQ(Tip->HidePause(), 5000);
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->PictureLeft(), 0);
    const int m = QFontMetrics(Tip->font()).height();
    EXPECT_EQ(Tip->PictureTop(), m);

    // The tip's text stands in the picture from the left 5 and on the
    // baseline 16, on the hint's colour.
    const QImage image = Tip->Picture()->Image()->convertToFormat(QImage::Format_RGB32);
    const QColor back(image.pixel(0, 0));
    EXPECT_EQ(back, Tip->palette().color(QPalette::Window));
    // The bounds start inverted, so the first dark pixel sets all four. With no dark pixel right
    // stays -1, which the assertion after the loop reports.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text";
    // The tip's text is measured with its own font in normal weight, while the title above it uses
    // the hint's bold one.
    QFont tipFont(u("Tahoma"));
    tipFont.setPointSize(12);
    EXPECT_GE(left, 5);
    EXPECT_LE(left, 7);
    // Ink can begin no higher than the font's ascent above the baseline at 16 and no lower than
    // the baseline itself.
    EXPECT_GE(top, 16 - QFontMetrics(tipFont).ascent());
    EXPECT_LE(top, 16);
    EXPECT_GT(bottom, 16 - QFontMetrics(tipFont).ascent() / 2);
    EXPECT_LT(right, image.width());
    EXPECT_LT(bottom, image.height());
    EXPECT_LE(image.width(), 503);

    const int pw = image.width();
    const int ph = image.height();
    const QRect r = Tip->HintRect();
    // The gaps are measured to the picture and not to the whole hint window. Left plus width is
    // used because QRect::right() would be one pixel less.
    const int gapLeft = r.left() - main.left();
    const int gapRight = main.left() + main.width() - (r.left() + pw);
    const int gapTop = r.top() - main.top();
    const int gapBottom = main.top() + main.height() - (r.top() + ph);
    // Both values at -1 mean centred: a picture 300 pixels wide in the 900 pixel window leaves
    // (900 - 300) / 2 = 300 on the left.
    if (c.Left < 0 && c.Right < 0) {
        EXPECT_EQ(gapLeft, (main.width() - pw) / 2);
    }
    if (c.Left >= 0) {
        EXPECT_EQ(gapLeft, c.Left);
    }
    if (c.Right >= 0) {
        EXPECT_EQ(gapRight, c.Right);
    }
    if (c.Top < 0 && c.Bottom < 0) {
        EXPECT_EQ(gapTop, (main.height() - ph) / 2);
    }
    if (c.Top >= 0) {
        EXPECT_EQ(gapTop, c.Top);
    }
    if (c.Bottom >= 0) {
        EXPECT_EQ(gapBottom, c.Bottom);
    }
    const QPoint at = r.topLeft();
    // The window reaches past the picture by 6 pixels on the right, and below it by the title's
    // height and 2 pixels.
    EXPECT_EQ(r.right(), at.x() + pw + 6);
    EXPECT_EQ(r.bottom(), at.y() + ph + m + 2);
}

// Apart from the centred case, each case names one edge per axis and leaves the opposite one at
// -1.
INSTANTIATE_TEST_SUITE_P(Places, ToolHintPlace,
                         testing::Values(TToolPlaceCase{"center", thpCenter, -1, -1, -1, -1},
                                         TToolPlaceCase{"topLeft", thpTopLeft, 25, -1, 60, -1},
                                         TToolPlaceCase{"topRight", thpTopRight, -1, 20, 60, -1},
                                         TToolPlaceCase{"bottomLeft", thpBottomLeft, 25, -1, -1, 50},
                                         TToolPlaceCase{"bottomRight", thpBottomRight, -1, 20, -1, 50}),
                         [](const testing::TestParamInfo<TToolPlaceCase>& I) { return std::string(I.param.Name); });

TEST_F(Hint, WithoutTipsOrWindowNothingShows)
{
    // First there is no manager at all, then one that has a tip but is switched off by its
    // settings. Both must leave the hint unshown.
    ToolHintsMgr.reset();
    Tip->ActivateHintData(AtRect, u("%TOOLHINT:"));
    EXPECT_FALSE(Tip->Shown());
    // Tips switched off give none.
    auto tips = std::make_shared<TToolHintsMgr>();
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->WriteBoolean(u("T"), u("Use"), false);
    tips->LoadConfiguration(cfg, u("T"));
    tips->AddHint(u("Obecné\\Tip"));
    ToolHintsMgr = tips;
    Tip->ActivateHintData(AtRect, u("%TOOLHINT:"));
    EXPECT_FALSE(Tip->Shown());
    ToolHintsMgr.reset();
    // A window hint of a window that is not there, or of no number.
    Tip->ActivateHintData(AtRect, u("%WINDOWHINT:3"));
    EXPECT_FALSE(Tip->Shown());
    Tip->ActivateHintData(AtRect, u("%WINDOWHINT:x"));
    EXPECT_FALSE(Tip->Shown());
    EXPECT_FALSE(Tip->isVisible());
}

struct TPlaceCase
{
    const char* Name;
    bool Right;
    bool Lower;
};

void PrintTo(const TPlaceCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class HintPlace : public Hint, public testing::WithParamInterface<TPlaceCase>
{
};

TEST_P(HintPlace, AWindowHintOpensAwayFromTheNearerEdges)
{
    const TPlaceCase& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The point lies at a quarter or three quarters of the screen, well clear of the middle: on a
    // screen 1920 wide that is 480 or 1440.
    const QPoint at(c.Right ? screen.width() * 3 / 4 : screen.width() / 4,
                    c.Lower ? screen.height() * 3 / 4 : screen.height() / 4);
    TWindowHint hint;
    hint.Text = {{HintBlack, u("Aplikační objekt")}, {HintRed, u("chyba")}};
    TWindowHintCfg cfg;
    Tip->ComposeWindowHint(QRect(at, at), hint, cfg);
    QFont font(cfg.FontName);
    font.setPointSize(cfg.FontSize);
    const QFontMetrics fm(font);
    // The first line is the longer of the two, so it alone sets the width. It is measured in
    // fractions and rounded before the 10 pixel margin is added.
    const int w = int(std::lround(QFontMetricsF(font).horizontalAdvance(u("Aplikační objekt")))) + 10;
    const int h = 2 * fm.height() + 5;
    const QRect r = Tip->HintRect();
    // The hint keeps 20 pixels from the point on the side with more room. With w = 130 and the
    // point at 1440 it starts at 1440 - 130 - 20 = 1290 and, being w + 5 wide, ends at 1425.
    EXPECT_EQ(r.left(), c.Right ? at.x() - w - 20 : at.x() + 20);
    EXPECT_EQ(r.top(), c.Lower ? at.y() - h - 20 : at.y() + 20);
    EXPECT_EQ(r.right() - r.left(), w + 5);
    EXPECT_EQ(r.bottom() - r.top(), h + 2);
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->Picture()->Width(), w);
    // The lines are drawn into the picture, so the hint has no text of its own to show beside it.
    EXPECT_TRUE(Tip->Text().isEmpty());
    // The second line is drawn in red.
    const QImage* image = Tip->Picture()->Image();
    bool red = false;
    // Only the rows of the second line are searched, and one pure red pixel is enough, because
    // smoothed letter edges blend with the background.
    for (int y = fm.height() + 2; y < 2 * fm.height() + 2 && !red; ++y)
        for (int x = 0; x < image->width() && !red; ++x)
            red = QColor(image->pixel(x, y)) == QColor(Qt::red);
    EXPECT_TRUE(red);
}

INSTANTIATE_TEST_SUITE_P(Quarters, HintPlace,
                         testing::Values(TPlaceCase{"upperLeft", false, false}, TPlaceCase{"upperRight", true, false},
                                         TPlaceCase{"lowerLeft", false, true}, TPlaceCase{"lowerRight", true, true}),
                         [](const testing::TestParamInfo<TPlaceCase>& I) { return std::string(I.param.Name); });

TEST_F(Hint, ALongWindowHintLineIsCutToThePicture)
{
    TWindowHint hint;
    const QString longLine = u("Aplikační objekt s velmi dlouhým popisem, který se do náhledu nevejde");
    hint.Text = {{HintBlack, longLine}, {HintBlack, u("krátký")}};
    hint.Picture = Filled(300, 200, Qt::green);
    TWindowHintCfg cfg;
    // The limit is what scales the 300 × 200 picture to 150 × 100, which gives the 100 in the
    // expected height. It also makes the long line too wide.
    cfg.MaxWidth = 150;
    Tip->ComposeWindowHint(AtRect, hint, cfg);
    // The picture is shown at most 150 pixels on its larger side.
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->Picture()->Width(), 151);
    QFont font(cfg.FontName);
    font.setPointSize(cfg.FontSize);
    const QFontMetrics fm(font);
    EXPECT_EQ(Tip->Picture()->Height(), 2 * fm.height() + 5 + 100);
    // ShownLines holds the lines as drawn and Lines the ones given, so cutting one must leave the
    // other complete.
    const QString cut = Tip->ShownLines()[0].Text;
    EXPECT_TRUE(cut.endsWith(u(" .."))) << cut.toStdString();
    // The ending has three characters, so they are taken off first. Trimming allows for a cut that
    // falls right after a space.
    EXPECT_TRUE(longLine.startsWith(cut.chopped(3).trimmed()));
    EXPECT_LE(fm.horizontalAdvance(cut), 151 - 10);
    EXPECT_EQ(Tip->ShownLines()[1].Text, u("krátký"));
    EXPECT_EQ(Tip->Lines()[0].Text, longLine);
    // The picture stands under the lines.
    EXPECT_EQ(QColor(Tip->Picture()->Image()->pixel(75, 2 * fm.height() + 5 + 50)), QColor(Qt::green));
}

TEST_F(Hint, ALogTextPutsItsHeadInRedUnderTheBody)
{
    Tip->ActivateHintData(AtRect, u("%LOGTEXT:Chyba zápisu\\mezi\\Soubor nelze uložit"));
    EXPECT_TRUE(Tip->Text().isEmpty());
    ASSERT_NE(Tip->Picture(), nullptr);
    const QImage* image = Tip->Picture()->Image();
    // With no text beside the picture, the window is the picture plus 6 pixels across and 2 down.
    EXPECT_EQ(Extent(), QSize(image->width() + 6, image->height() + 2));
    int lastDark = -1;
    int firstRed = -1;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            const QColor c(image->pixel(x, y));
            // The rows run from top to bottom, so the first red row is kept once while the last
            // dark row is overwritten until the end.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60 && firstRed < 0)
                firstRed = y;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                lastDark = y;
        }
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(lastDark, 0);
    // One line height of slack is allowed: with a last dark row of 30 and a height of 14, red may
    // start at row 17 or later.
    EXPECT_GT(firstRed, lastDark - QFontMetrics(Tip->font()).height());
    EXPECT_EQ(Tip->HidePause(), 5000);
}

TEST_F(Hint, PlainTipsReachQtAndKeywordsTheHint)
{
    QWidget widget;
    widget.resize(50, 50);
    widget.show();
    THintFilter filter;
    widget.installEventFilter(&filter);
    widget.setToolTip(u("Obyčejná nápověda"));
    const QPoint global = widget.mapToGlobal(QPoint(10, 10));
    QHelpEvent plain(QEvent::ToolTip, QPoint(10, 10), global);
    // sendEvent delivers at once and passes the widget's event filters first, so the result can be
    // checked on the next line.
    QApplication::sendEvent(&widget, &plain);
    // The filter makes its hint window only when a keyword arrives, so after a plain tip there is
    // still none.
    EXPECT_EQ(filter.Hint(), nullptr);
    EXPECT_EQ(QToolTip::text(), u("Obyčejná nápověda"));
    // The plain tip is closed before the keyword is sent, so that the two cases do not run into
    // each other.
    QToolTip::hideText();

    widget.setToolTip(u("%LOGTEXT:Hlava\\Tělo"));
    QHelpEvent keyword(QEvent::ToolTip, QPoint(10, 10), global);
    QApplication::sendEvent(&widget, &keyword);
    ASSERT_NE(filter.Hint(), nullptr);
    EXPECT_EQ(filter.Hint()->HintText(), u("%LOGTEXT:Hlava\\Tělo"));
    EXPECT_TRUE(filter.Hint()->isVisible());
    EXPECT_NE(QToolTip::text(), u("%LOGTEXT:Hlava\\Tělo"));
    // The filter was declared after the widget and is destroyed before it, so it is taken off
    // while both still exist.
    widget.removeEventFilter(&filter);
}

TEST_F(Hint, APlainTextShowsAsItCame)
{
    // Text without a keyword goes through the same entry point and gets the same margin and short
    // pause as a code without a picture.
    Tip->ActivateHintData(AtRect, u("Jen text"));
    EXPECT_EQ(Tip->Text(), u("Jen text"));
    EXPECT_EQ(Extent().width(), TextWidth(u("Jen text")) + 10);
    EXPECT_EQ(Tip->HidePause(), 5000);
    EXPECT_TRUE(Tip->Shown());
}

} // namespace picturehinttest
