// The program's hint window offscreen: each keyword's text, rectangle, hide
// pause and picture, with a real code book in the store, a real map window
// with its view history and the saved views tool bar; and the filter that
// leaves plain tool tips to Qt.
#include "SavedViewsWorld.h"

#include "kernel/base/gui/GdiPicture.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/display/PictureHint.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/ViewControl.h"
#include "kernel/base/IStream.h"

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

QString u(const char* Text) { return QString::fromUtf8(Text); }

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
    int32_t GetMemorySteps() override { return 10; }
    bool GetMemoryPictures() override { return true; }
};

class Hint : public TSavedViewsWorld
{
protected:
    void SetUp() override
    {
        TSavedViewsWorld::SetUp();
        Tip = std::make_unique<TPictureHint>(nullptr);
    }
    void TearDown() override
    {
        Tip.reset();
        TSavedViewsWorld::TearDown();
    }
    int TextWidth(const QString& Text) const { return QFontMetrics(Tip->font()).horizontalAdvance(Text); }
    int LineHeight() const { return QFontMetrics(Tip->font()).height(); }
    // The right and bottom edges of the hint relative to its corner.
    QSize Extent() const { return {Tip->HintRect().right() - At.x(), Tip->HintRect().bottom() - At.y()}; }

    std::unique_ptr<TPictureHint> Tip;
    const QPoint At{100, 120};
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
    rec.Code = 7;
    rec.Text = u("Praha");
    QByteArray png;
    {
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
    Map->SetDbTools(tools);

    // Without a picture: the text alone, 10 pixels wider, for 5 seconds.
    Tip->ActivateHintData(AtRect, u("%CODEBOOK:Kraje: 6"));
    EXPECT_EQ(Tip->Text(), u("Kraje ČR: Vysočina, kód: 6"));
    EXPECT_EQ(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->HintRect().left(), At.x());
    EXPECT_EQ(Tip->HintRect().top(), At.y());
    EXPECT_EQ(Extent().width(), TextWidth(Tip->Text()) + 10);
    EXPECT_EQ(Tip->HidePause(), 5000);
    EXPECT_TRUE(Tip->isVisible());

    // With a picture: centred under one line, for 20 seconds.
    Tip->ActivateHintData(AtRect, u("%CODEBOOK:Kraje:7"));
    EXPECT_EQ(Tip->Text(), u("Kraje ČR: Praha, kód: 7"));
    ASSERT_NE(Tip->Picture(), nullptr);
    const int w = std::max(TextWidth(Tip->Text()), 60);
    EXPECT_EQ(Extent(), QSize(w + 10, 40 + 18));
    EXPECT_EQ(Tip->PictureLeft(), (w + 4 - 60) / 2);
    EXPECT_EQ(Tip->PictureTop(), LineHeight());
    EXPECT_EQ(Tip->HidePause(), 20000);
    // The picture is painted under the text.
    const QImage shown = Tip->Grab();
    EXPECT_EQ(QColor(shown.pixel(Tip->PictureLeft() + 2 + 30, Tip->PictureTop() + 2 + 20)), QColor(Qt::blue));
    tools->Books.reset();
}

TEST_F(Hint, AStepOfTheViewHistoryNamesItsDirection)
{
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
    EXPECT_EQ(Tip->Text(), u("2. Zpět ") + Window->ViewCaption(-2));
    EXPECT_EQ(Tip->Text(), u("2. Zpět druhý"));
    // The step's picture stands under the text.
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->HidePause(), 20000);
    Window->ViewTo(-2);
    Tip->ActivateHintData(AtRect, u("%VIEWTO:1"));
    EXPECT_TRUE(Tip->Text().startsWith(u("1. Znovu "))) << Tip->Text().toStdString();

    // Without an active window nothing shows.
    Windows->SetWindow(0, nullptr);
    Tip->hide();
    Tip->ActivateHintData(AtRect, u("%VIEWTO:-1"));
    EXPECT_FALSE(Tip->Shown());
    EXPECT_FALSE(Tip->isVisible());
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
    CaptureView(*v, *Window, 120);
    auto w = std::make_shared<TSavedView>();
    w->Caption = u("Bez náhledu");
    w->Use = {vuVisibility};
    TTemplateCfg cfg;
    cfg.Make(tacPrivate, QString(), SavedViewsToXml({v, w}));
    bar->SetCfg(cfg);

    Tip->ActivateHintData(AtRect, u("%VIEW:0"));
    EXPECT_EQ(Tip->Text(), u("Nastavit výřez a nástroje \"Náměstí\""));
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->Picture()->Width(), 120);
    EXPECT_EQ(Tip->HidePause(), 20000);
    Tip->ActivateHintData(AtRect, u("%VIEW:1"));
    EXPECT_EQ(Tip->Text(), u("Nastavit viditelnost \"Bez náhledu\""));
    EXPECT_EQ(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->HidePause(), 5000);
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
    const QPoint at(c.Right ? screen.width() * 3 / 4 : screen.width() / 4,
                    c.Lower ? screen.height() * 3 / 4 : screen.height() / 4);
    TWindowHint hint;
    hint.Text = {{HintBlack, u("Aplikační objekt")}, {HintRed, u("chyba")}};
    TWindowHintCfg cfg;
    Tip->ComposeWindowHint(QRect(at, at), hint, cfg);
    QFont font(cfg.FontName);
    font.setPointSize(cfg.FontSize);
    const QFontMetrics fm(font);
    const int w = int(std::lround(QFontMetricsF(font).horizontalAdvance(u("Aplikační objekt")))) + 10;
    const int h = 2 * fm.height() + 5;
    const QRect r = Tip->HintRect();
    EXPECT_EQ(r.left(), c.Right ? at.x() - w - 20 : at.x() + 20);
    EXPECT_EQ(r.top(), c.Lower ? at.y() - h - 20 : at.y() + 20);
    EXPECT_EQ(r.right() - r.left(), w + 5);
    EXPECT_EQ(r.bottom() - r.top(), h + 2);
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->Picture()->Width(), w);
    EXPECT_TRUE(Tip->Text().isEmpty());
    // The second line is drawn in red.
    const QImage* image = Tip->Picture()->Image();
    bool red = false;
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
    cfg.MaxWidth = 150;
    Tip->ComposeWindowHint(AtRect, hint, cfg);
    // The picture is shown at most 150 pixels on its larger side.
    ASSERT_NE(Tip->Picture(), nullptr);
    EXPECT_EQ(Tip->Picture()->Width(), 151);
    QFont font(cfg.FontName);
    font.setPointSize(cfg.FontSize);
    const QFontMetrics fm(font);
    EXPECT_EQ(Tip->Picture()->Height(), 2 * fm.height() + 5 + 100);
    const QString cut = Tip->ShownLines()[0].Text;
    EXPECT_TRUE(cut.endsWith(u(" .."))) << cut.toStdString();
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
    EXPECT_EQ(Extent(), QSize(image->width() + 6, image->height() + 2));
    int lastDark = -1;
    int firstRed = -1;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            const QColor c(image->pixel(x, y));
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60 && firstRed < 0)
                firstRed = y;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                lastDark = y;
        }
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(lastDark, 0);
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
    QApplication::sendEvent(&widget, &plain);
    EXPECT_EQ(filter.Hint(), nullptr);
    EXPECT_EQ(QToolTip::text(), u("Obyčejná nápověda"));
    QToolTip::hideText();

    widget.setToolTip(u("%LOGTEXT:Hlava\\Tělo"));
    QHelpEvent keyword(QEvent::ToolTip, QPoint(10, 10), global);
    QApplication::sendEvent(&widget, &keyword);
    ASSERT_NE(filter.Hint(), nullptr);
    EXPECT_EQ(filter.Hint()->HintText(), u("%LOGTEXT:Hlava\\Tělo"));
    EXPECT_TRUE(filter.Hint()->isVisible());
    EXPECT_NE(QToolTip::text(), u("%LOGTEXT:Hlava\\Tělo"));
    widget.removeEventFilter(&filter);
}

TEST_F(Hint, APlainTextShowsAsItCame)
{
    Tip->ActivateHintData(AtRect, u("Jen text"));
    EXPECT_EQ(Tip->Text(), u("Jen text"));
    EXPECT_EQ(Extent().width(), TextWidth(u("Jen text")) + 10);
    EXPECT_EQ(Tip->HidePause(), 5000);
    EXPECT_TRUE(Tip->Shown());
}

} // namespace picturehinttest
