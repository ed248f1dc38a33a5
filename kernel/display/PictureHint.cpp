/*
 * Turns keyword tool tips into a painted window of text over a picture. An event filter on the
 * application intercepts the tool-tip event, finds the keyword in the widget's or action's text
 * and passes it on to the hint, which clears the previous state and picks a composer by prefix.
 * The composers fill the same few members (text, picture, picture offset, screen rectangle, hiding
 * pause) and finish in Show, which reads them, so they must be set before it is called. A composer
 * that returns early leaves FShown false. Painting only replays the stored text and picture, so
 * nothing is looked up again while the hint is visible.
 */
#include "kernel/display/PictureHint.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/ToolHintsIntf.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/controls/HtmlText.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/ViewControl.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <cmath>

namespace {

const QString cCodeBook = QStringLiteral("%CODEBOOK:");
const QString cViewTo = QStringLiteral("%VIEWTO:");
// The closing colon keeps this apart from the keyword above: "%VIEWTO:3" does not begin with
// "%VIEW:", so the two can be tested in either order. A new keyword without the colon could
// swallow a longer one.
const QString cView = QStringLiteral("%VIEW:");
const QString cGrfSample = QStringLiteral("%GRFSAMPLE:");
const QString cToolHint = QStringLiteral("%TOOLHINT:");
const QString cLogText = QStringLiteral("%LOGTEXT:");

// Null for a null picture, for one of another kind and for one whose image is missing or null, so
// callers need a single test before they use the size or draw.
IGdiPicturePtr AsGdi(const IPicturePtr& Picture)
{
    auto gdi = std::dynamic_pointer_cast<IGdiPicture>(Picture);
    return gdi && gdi->Image() && !gdi->Image()->isNull() ? gdi : nullptr;
}

// Null as soon as one link of the chain is missing. A non-null result also proves that Map exists,
// which WindowHint relies on when it goes on to use Map directly.
IMapWindowsPtr MapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

// A bitmap of marked-up Text laid out from (Left, Top) within 500 × 500
// pixels: as wide as the text reaches plus Right and as high as its last
// line plus Bottom, filled with Color.
QImage HtmlBitmap(const QString& Text, const QFont& Font, int Left, int Top, int Right, int Bottom,
                  const QColor& Color)
{
    // One pixel is enough here, because this image only gives the measuring pass a device to take
    // font metrics from.
    QImage measure(1, 1, QImage::Format_ARGB32_Premultiplied);
    QRect r(QPoint(Left, Top), QPoint(500, 500));
    {
        QPainter p(&measure);
        p.setFont(Font);
        DrawHTMLText(p, Text, r, htMeasureOnly, 1, 0, 0);
    }
    // The measured right edge already contains Left, because the text is laid out from there: text
    // reaching x = 200 with Right = 3 gives a bitmap 203 wide. The lower bound of 1 matters
    // because an image with a zero side is null and cannot be painted on.
    QImage bmp(std::max(1, r.right() + Right), std::max(1, r.bottom() + Bottom), QImage::Format_ARGB32_Premultiplied);
    bmp.fill(Color);
    // A fresh rectangle for the second pass, since the first one was changed by measuring.
    QRect draw(QPoint(Left, Top), QPoint(500, 500));
    QPainter p(&bmp);
    p.setFont(Font);
    p.setPen(Qt::black);
    DrawHTMLText(p, Text, draw, 0, 1, 0, 0);
    return bmp;
}

IGdiPicturePtr PictureOf(const QImage& Image)
{
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromBitmap(Image);
    return picture;
}

} // namespace

QString SavedViewHintText(TViewUses Use, const QString& Caption)
{
    return QStringLiteral("Nastavit ") + ViewUseCaptions(Use) + QStringLiteral(" \"") + Caption + QLatin1Char('"');
}

// The sign of Step chooses the direction and its absolute value is the number shown: -2 gives "2.
// Zpět " and 2 gives "2. Znovu ", each followed by the caption. Zero counts as forward.
QString ViewStepHintText(int Step, const QString& Caption)
{
    return QString::number(std::abs(Step)) + QStringLiteral(". ") +
           (Step < 0 ? QStringLiteral("Zpět ") : QStringLiteral("Znovu ")) + Caption;
}

// Copies the constants above when the program starts, so they must stay defined before this line:
// initialisers within one source file run from top to bottom. A keyword added to the dispatch in
// ActivateHintData must be listed here too, or the filter leaves its texts to the ordinary tool
// tip.
const QStringList TPictureHint::Keywords = {cCodeBook, cViewTo,        cView,    cGrfSample,
                                            cToolHint, WindowHintTag, cLogText};

TPictureHint::TPictureHint(QWidget* Owner) : QFrame(Owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PictureHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The pointer rests beside it: it must never take the pointer's events
    // from the window below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FHideTimer.setSingleShot(true);
    connect(&FHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void TPictureHint::ActivateHintData(const QRect& Rect, const QString& AHint, void* AData)
{
    (void)AData;
    // The whole text is kept with its keyword, because GrfSampleHint falls back to showing it
    // unchanged.
    FHintText = AHint;
    FText.clear();
    FPicture = nullptr;
    FLines.clear();
    FShownLines.clear();
    FSourcePicture = nullptr;
    FLeft = FTop = 0;
    FShown = false;
    FBoldText = false;
    FHidePause = ShortPause;
    setAccessibleName(QString());
    // Set anew each time because ToolHint leaves its own bold font on the widget, and the other
    // composers measure and paint with font().
    setFont(QToolTip::font());
    QPalette palette = this->palette();
    // The composers fill their bitmaps with this same Window colour, so the picture blends into
    // the frame around it. It has to be set before they run.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(palette);

    if (AHint.startsWith(cCodeBook))
        CodeBookHint(Rect, AHint.mid(cCodeBook.size()));
    else if (AHint.startsWith(cViewTo))
        ViewToHint(Rect, AHint.mid(cViewTo.size()));
    else if (AHint.startsWith(cView))
        ViewHint(Rect, AHint.mid(cView.size()));
    else if (AHint.startsWith(cGrfSample))
        GrfSampleHint(Rect, AHint.mid(cGrfSample.size()));
    else if (AHint.startsWith(cToolHint))
        ToolHint(AHint.mid(cToolHint.size()));
    else if (AHint.startsWith(WindowHintTag))
        WindowHint(Rect, AHint.mid(WindowHintTag.size()));
    else if (AHint.startsWith(cLogText))
        LogTextHint(Rect, AHint.mid(cLogText.size()));
    else
        PlainHint(Rect, AHint);
}

// Last step of each composer that shows something; FRect and FHidePause must be final by now. When
// the window is already visible, show() changes nothing, so update() is what repaints the new
// content, and starting the running timer again gives the new hint its full pause.
void TPictureHint::Show()
{
    setGeometry(FRect);
    FShown = true;
    show();
    update();
    FHideTimer.start(FHidePause);
}

void TPictureHint::PlainHint(const QRect& Rect, const QString& Text)
{
    FText = Text;
    const QFontMetrics fm(font());
    // A QRect built from two points includes both corners, so the width is one more than the
    // difference: an advance of 80 gives 91 pixels. The other rectangles made this way in the hint
    // follow the same rule.
    FRect = QRect(Rect.topLeft(), QPoint(Rect.left() + fm.horizontalAdvance(Text) + 10, Rect.top() + fm.height() + 4));
    Show();
}

void TPictureHint::TextAndPicture(const QRect& Rect, const QString& Text, const IPicturePtr& Picture)
{
    FText = Text;
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(Text);
    FPicture = AsGdi(Picture);
    if (!FPicture) {
        // Without a picture the bottom of Rect is kept if that leaves room for a line of text. The
        // filter passes a rectangle of a single point, so there the height comes from the font
        // instead.
        FRect = QRect(Rect.topLeft(), QPoint(Rect.left() + textWidth + 10, Rect.bottom()));
        if (FRect.height() < fm.height() + 4)
            FRect.setBottom(Rect.top() + fm.height() + 4);
        Show();
        return;
    }
    const int w = std::max(textWidth, FPicture->Width());
    // Centres the picture under the text, or starts it near the left edge when it is the wider of
    // the two. With text 200 wide and a picture 100 wide, w is 200 and FLeft is (204 - 100) / 2 =
    // 52; paintEvent adds 2 more.
    FLeft = (w + 4 - FPicture->Width()) / 2;
    FTop = fm.height();
    FRect = QRect(Rect.topLeft(), QPoint(Rect.left() + w + 10, Rect.top() + FPicture->Height() + 18));
    FHidePause = LongPause;
    Show();
}

void TPictureHint::CodeBookHint(const QRect& Rect, const QString& Rest)
{
    // Splits at the first colon, so a code book name cannot contain one: "A:12" gives name "A" and
    // code 12. Without a colon the whole rest is the name and the code is 0, as it also is when
    // the code is not a number.
    const qsizetype colon = Rest.indexOf(QLatin1Char(':'));
    const QString name = colon >= 0 ? Rest.left(colon) : Rest;
    const int64_t code = colon >= 0 ? Rest.mid(colon + 1).trimmed().toLongLong() : 0;
    QString caption, text;
    IPicturePtr picture;
    if (const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr)
        if (const std::shared_ptr<ICodeBookMgr> books = tools->GetCodeBook()) {
            caption = books->GetCodeBookCaption(name);
            text = books->GetText(name, code);
            picture = books->GetPicture(name, code);
        }
    TextAndPicture(Rect, caption + QStringLiteral(": ") + text + QStringLiteral(", kód: ") + QString::number(code),
                   picture);
}

void TPictureHint::ViewToHint(const QRect& Rect, const QString& Rest)
{
    const IMapWindowsPtr windows = MapWindows();
    const auto* window = windows ? dynamic_cast<const TMapWindow*>(windows->GetActiveWindow().get()) : nullptr;
    if (!window)
        return;
    // Negative numbers step back in the history and positive ones forward. Text that is not a
    // number reads as 0.
    const int n = Rest.trimmed().toInt();
    TextAndPicture(Rect, ViewStepHintText(n, window->ViewCaption(n)), window->ViewPicture(n));
}

void TPictureHint::ViewHint(const QRect& Rect, const QString& Rest)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    auto* bar = gui ? qobject_cast<TTBViewManager*>(gui->FindToolBar(TTBViewManager::staticMetaObject)) : nullptr;
    if (!bar)
        return;
    const int i = Rest.trimmed().toInt();
    TextAndPicture(Rect, SavedViewHintText(bar->GetViewUse(i), bar->GetViewCaption(i)), bar->GetViewPicture(i));
}

// Draws the object into an off-screen image. Each failure on the way (unreadable identifier, no
// graphic file, object not read) ends in a plain text hint rather than in silence, unlike the view
// and window hints.
void TPictureHint::GrfSampleHint(const QRect& Rect, const QString& Rest)
{
    const TGrfIdt idt = StrToGrfIdt(Rest);
    // A text that names no object is shown as it came.
    if (SameGrfIdt(idt, TGrfIdt()))
        return PlainHint(Rect, FHintText);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    const IGrfFilePtr file = grf ? grf->WorkFile(false) : nullptr;
    if (!file)
        return PlainHint(Rect, QStringLiteral("Chyba při otevření grafického souboru!"));
    QString error;
    const IGrfObjectPtr object = file->ObjectReadGrf(idt, error);
    if (!object)
        return PlainHint(Rect, error);

    QImage bmp(SampleWidth, SampleHeight, QImage::Format_ARGB32_Premultiplied);
    bmp.fill(Qt::white);
    {
        // The canvas lives only inside this block, so it has let go of bmp by the time PictureOf
        // reads the image below.
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&bmp);
        const IMapProjectionPtr pr = canvas->Projection();
        // The sample does not follow the user's monitor setting nor the
        // user's scale range: the defaults.
        constexpr double Dpi = 96;
        // Contour needs a projection before the object's extent is known, so a provisional one is
        // set first. The second call then fits the view to the contour's rectangle, scaled by 1.05
        // to leave a margin.
        pr->SetProjection(Dpi, TMapCoordF(0, 0), 200, 0);
        const TMapRectF rect = ScaleRectF(LinesRect(object->Contour(*pr), 0), 1.05);
        pr->SetProjection(Dpi, rect, TMapScaleRange{200, 0});
        // Map needs no test here: the file could only be reached through it. The paint manager
        // itself may be missing; the canvas then keeps its own settings and the background is
        // white.
        const IPaintMgrPtr paint = Map->GetPaint();
        if (paint) {
            canvas->SetErrorColor(paint->GetErrorColor());
            canvas->SetConflictColor(paint->GetConflictColor());
            canvas->SetResolveConflict(paint->GetResolveConflict());
            canvas->SetQuality(paint->GetRenderQuality());
        }
        canvas->Clear(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF);
        object->Draw(*canvas, dmNormal);
        // The origin: the middle of the object's rectangle.
        const TPointF o = pr->TransformR2WF(
            TMapCoordF((rect.P1.Y + rect.P2.Y) / 2, (rect.P1.X + rect.P2.X) / 2));
        // Through the canvas's own painter: the bitmap takes one painter at
        // a time. Whole pixels, whatever the render quality.
        QPainter& p = *canvas->Painter();
        // The cross is placed in bitmap pixels, so the painter's transform is dropped for it. The
        // state must be restored before DrawScale, which draws on the same canvas in map
        // coordinates.
        p.save();
        p.resetTransform();
        p.setRenderHint(QPainter::Antialiasing, false);
        auto cross = [&](QPoint At, const QColor& Color) {
            p.setPen(QPen(Color, 0));
            p.drawLine(At.x() - 4, At.y(), At.x() + 4, At.y());
            p.drawLine(At.x(), At.y() - 4, At.x(), At.y() + 4);
        };
        const QPoint origin(int(std::lround(o.X)), int(std::lround(o.Y)));
        // The white cross, one pixel right and down, keeps the mark visible on dark drawings. It
        // goes first because the two cross each other, and the black lines must stay unbroken.
        cross(origin + QPoint(1, 1), Qt::white);
        cross(origin, Qt::black);
        p.restore();
        // The bar's top-right corner: 10 pixels from the right edge, in the
        // bottom 30 pixels of the picture.
        const TMapRectF bounds = pr->BoundingRect();
        const double pixel = pr->OnePixelSize();
        // ViewHeight() / pixel is the height in pixels, so with a picture 300 pixels high the
        // corner lies 270 pixels above the lower edge, converted back to map units.
        const TMapCoordF corner(bounds.P1.Y + 10 * pixel, bounds.P1.X + (pr->ViewHeight() / pixel - 30) * pixel);
        DrawScale(*canvas, muMeter, corner, TMapSize{150, muPixel}, TMapSize{30, muPixel}, TMapSize{0.6, muPoint},
                  TMapSize{6, muPoint}, 128);
    }
    FPicture = PictureOf(bmp);
    FText = QStringLiteral("Ukázka: ") + GrfIdtToStr(idt);
    FLeft = 0;
    FTop = QFontMetrics(font()).height();
    // 406 and 318 are the sample's 400 × 300 plus 6 and 18 for the borders and the text line. They
    // are not derived from SampleWidth and SampleHeight, so a change there has to be repeated
    // here.
    FRect = QRect(Rect.topLeft(), QPoint(Rect.left() + 406, Rect.top() + 318));
    FHidePause = LongPause;
    Show();
}

// Unlike the other composers it ignores the pointer: the place comes from the tip settings,
// relative to the main window. Nothing is shown without a tips manager or when the drawn tip is
// empty.
void TPictureHint::ToolHint(const QString& Rest)
{
    (void)Rest;
    const IToolHintsMgrPtr tips = ToolHintsMgr;
    if (!tips)
        return;
    const QString tip = tips->RandomHint();
    if (tip.isEmpty())
        return;
    QString heading, body;
    SplitTip(tip, heading, body);
    QFont font(tips->GetFontName());
    font.setPointSize(tips->GetFontSize());
    const QImage bmp = HtmlBitmap(body, font, 5, 16, 3, 5, palette().color(QPalette::Window));
    FPicture = PictureOf(bmp);
    QFont bold = font;
    bold.setBold(true);
    // The bitmap is already painted in the regular font. The bold one goes to the widget because
    // paintEvent draws the heading with font().
    setFont(bold);
    FBoldText = true;
    FText = QStringLiteral("Rady a tipy: ") + heading;
    FLeft = 0;
    const int m = QFontMetrics(bold).height();
    FTop = m;
    // Stands in for the main window's frame when there is no main form, so that the placement
    // below still has something to work from.
    QRect main(0, 0, 800, 600);
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (IMapMainForm* form = gui ? gui->GetMainForm() : nullptr)
        if (QMainWindow* w = form->GetForm())
            main = w->frameGeometry();
    const int pw = bmp.width();
    const int ph = bmp.height();
    QPoint at;
    // Placement counts only the body bitmap. In a frame of 800 × 600 at the origin, a body of 300
    // × 100 goes to (250, 250) when centred and to (480, 450) at the bottom right. The heading
    // adds its height m below that, which the 50 pixels at the bottom have to absorb.
    switch (tips->GetPlace()) {
    case thpCenter:
        at = QPoint(main.left() + (main.width() - pw) / 2, main.top() + (main.height() - ph) / 2);
        break;
    case thpTopLeft:
        at = QPoint(main.left() + 25, main.top() + 60);
        break;
    case thpTopRight:
        at = QPoint(main.left() + main.width() - pw - 20, main.top() + 60);
        break;
    case thpBottomLeft:
        at = QPoint(main.left() + 25, main.top() + main.height() - ph - 50);
        break;
    case thpBottomRight:
        at = QPoint(main.left() + main.width() - pw - 20, main.top() + main.height() - ph - 50);
        break;
    }
    FRect = QRect(at, QPoint(at.x() + pw + 6, at.y() + ph + m + 2));
    Show();
}

void TPictureHint::WindowHint(const QRect& Rect, const QString& Rest)
{
    bool ok = false;
    // The ok flag is needed because a failed conversion also returns 0, which would otherwise be
    // looked up as a window number.
    const int number = Rest.trimmed().toInt(&ok);
    const IMapWindowsPtr windows = MapWindows();
    const auto* window = ok && windows ? dynamic_cast<const TMapWindow*>(windows->GetWindow(TWinID(number)).get())
                                       : nullptr;
    if (!window)
        return;
    TWindowHintCfg cfg;
    if (const IMapOMDPtr omd = Map->GetOMD())
        cfg = omd->GetWindowHint();
    ComposeWindowHint(Rect, window->GetWindowHint(), cfg);
}

void TPictureHint::ComposeWindowHint(const QRect& Rect, const TWindowHint& Hint, const TWindowHintCfg& Cfg)
{
    const TWindowHint& hint = Hint;
    const TWindowHintCfg& cfg = Cfg;
    // This method is public and can be called without ActivateHintData, so it clears the text,
    // offsets and pause itself; otherwise a previous hint's heading would be painted over the
    // lines.
    FText.clear();
    FLeft = FTop = 0;
    FHidePause = ShortPause;
    FLines = hint.Text;
    FShownLines = FLines;
    FSourcePicture = hint.Picture;
    QFont font(cfg.FontName);
    font.setPointSize(cfg.FontSize);
    const QFontMetrics fm(font);
    const int l = fm.height();
    // The lines' share of the height, and also the y at which the picture is drawn below, so both
    // expressions must change together. Three lines of 15 pixels give 50, and a picture 80 high
    // makes the total 130.
    int h = int(FLines.size()) * l + 5;
    int w = 0;
    const IGdiPicturePtr picture = AsGdi(hint.Picture);
    int shownWidth = 0, shownHeight = 0;
    if (picture) {
        double factor = 1;
        // The limit applies to the longer side, whichever it is, and keeps the proportions: 400 ×
        // 200 with MaxWidth 100 gives a factor of 4 and a size of 100 × 50. A smaller picture is
        // not enlarged, and a limit of zero or less means none.
        const int side = std::max(picture->Width(), picture->Height());
        if (cfg.MaxWidth > 0 && cfg.MaxWidth < side)
            factor = double(side) / cfg.MaxWidth;
        shownWidth = int(std::lround(picture->Width() / factor));
        shownHeight = int(std::lround(picture->Height() / factor));
        // With a picture, its width alone decides the hint's width and longer lines are cut to it.
        // Without one, the widest line plus 10 does.
        w = shownWidth + 1;
        h += shownHeight;
    } else {
        for (const TWindowHintLine& line : FLines)
            w = std::max(w, int(std::lround(QFontMetricsF(font).horizontalAdvance(line.Text))) + 10);
    }
    // screenAt gives null for a point outside every screen, and a program may have no primary
    // screen either, hence the two fallbacks.
    const QScreen* screen = QGuiApplication::screenAt(Rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int left = Rect.left() >= area.width() / 2 ? Rect.left() - w - 20 : Rect.left() + 20;
    const int top = Rect.top() >= area.height() / 2 ? Rect.top() - h - 20 : Rect.top() + 20;
    // Leaves room for the bitmap, which is w × h and is painted 2 pixels in from the top left
    // corner.
    FRect = QRect(QPoint(left, top), QPoint(left + w + 5, top + h + 2));

    QImage bmp(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    bmp.fill(palette().color(QPalette::Window));
    QPainter p(&bmp);
    p.setFont(font);
    for (int i = 0; i < FShownLines.size(); ++i) {
        QString text = FShownLines[i].Text;
        // Shortened from its end until it fits, marked with " ..".
        if (fm.horizontalAdvance(text) > w - 10) {
            // Drops one character at a time and measures with the mark included, trimming so that
            // no blank stands before it. If nothing fits, the loop ends at three characters and
            // those are drawn without a mark. Only FShownLines takes the cut text; FLines keeps
            // the original.
            while (text.size() > 3) {
                text.chop(1);
                const QString cut = text.trimmed() + QStringLiteral(" ..");
                if (fm.horizontalAdvance(cut) <= w - 10 || cut.size() <= 3) {
                    text = cut;
                    break;
                }
            }
            FShownLines[i].Text = text;
        }
        p.setPen(FShownLines[i].Color == HintRed ? QColor(Qt::red) : QColor(Qt::black));
        // drawText takes the baseline, not the top, so the ascent is added to the top of row i.
        p.drawText(2, i * l + 2 + fm.ascent(), text);
    }
    if (picture)
        picture->Draw(p, 0, int(FLines.size()) * l + 5, shownWidth, shownHeight);
    // Painting must be finished before the image is handed to PictureOf.
    p.end();
    FPicture = PictureOf(bmp);
    Show();
}

void TPictureHint::LogTextHint(const QRect& Rect, const QString& Rest)
{
    QString head, body;
    SplitLogText(Rest, head, body);
    // The text is painted: a screen reader reads it from here.
    setAccessibleName(ReadableHint(cLogText + Rest));
    // The body comes first and the head is put under it in red. FText stays empty, so paintEvent
    // draws nothing but this bitmap.
    const QImage bmp = HtmlBitmap(body + QStringLiteral("<br><font color=\"#FF0000\">") + head +
                                      QStringLiteral("</font>"),
                                  font(), 3, 10, 1, 3, palette().color(QPalette::Window));
    FPicture = PictureOf(bmp);
    FRect = QRect(Rect.topLeft(), QPoint(Rect.left() + bmp.width() + 6, Rect.top() + bmp.height() + 2));
    Show();
}

// Adds 2 pixels to both picture offsets, which the rectangles computed by the composers allow for.
void TPictureHint::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QColor(Qt::black));
    if (!FText.isEmpty()) {
        p.setFont(font());
        p.drawText(QRect(2, 0, width() - 2, QFontMetrics(font()).height() + 2), Qt::AlignLeft | Qt::AlignTop,
                   FText);
    }
    if (FPicture)
        FPicture->Draw(p, FLeft + 2, FTop + 2);
}

QImage TPictureHint::Grab()
{
    return grab().toImage();
}

// ---- the filter --------------------------------------------------------------------------

THintFilter::THintFilter(QObject* Parent) : QObject(Parent) {}

THintFilter::~THintFilter()
{
    // The hint is created without a parent, so no other object deletes it. The QPointer turns null
    // if the widget has already gone, and deleting null does nothing.
    delete FHint.data();
}

// Sees the events of every object in the application, so it first discards all but tool-tip events
// of widgets; the casts below depend on that test. Returning true stops the event before the
// widget handles it, so Qt's own tip does not open as well.
bool THintFilter::eventFilter(QObject* Watched, QEvent* e)
{
    if (e->type() != QEvent::ToolTip || !Watched->isWidgetType())
        return QObject::eventFilter(Watched, e);
    auto* widget = static_cast<QWidget*>(Watched);
    QString text = HintMarkup(*widget);
    // A tool-bar button shows its action's hint.
    if (auto* button = qobject_cast<QToolButton*>(widget))
        if (QAction* action = button->defaultAction(); action && action->toolTip() == button->toolTip())
            text = HintMarkup(*action);
    if (std::none_of(TPictureHint::Keywords.begin(), TPictureHint::Keywords.end(),
                     [&](const QString& k) { return text.startsWith(k); }))
        return QObject::eventFilter(Watched, e);
    const QPoint at = static_cast<QHelpEvent*>(e)->globalPos();
    if (!FHint)
        FHint = new TPictureHint(nullptr);
    // Removes an ordinary tip still open from another widget, which would otherwise stand beside
    // the hint.
    QToolTip::hideText();
    // Below the pointer, as a tool tip opens.
    FHint->ActivateHintData(QRect(at + QPoint(0, 20), at + QPoint(0, 20)), text);
    return true;
}

THintFilter* InstallPictureHint()
{
    if (!qApp)
        return nullptr;
    // The filter is a direct child of the application, which is how a second call finds it.
    // Installing another would process each tool tip twice.
    if (auto* filter = qApp->findChild<THintFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return filter;
    auto* filter = new THintFilter(qApp);
    qApp->installEventFilter(filter);
    return filter;
}
