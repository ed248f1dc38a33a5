#pragma once
// The program's hint window. Qt has no replaceable tool-tip class, so an
// application event filter (THintFilter) hands every tool tip whose text
// begins with one of the keywords below to a TPictureHint and leaves every
// other text to QToolTip. For a keyword the hint composes a text and a
// picture painted under it: a code book item with its picture
// ("%CODEBOOK:name:code"), a saved view with its preview ("%VIEW:i"), a
// step of the active map window's view history ("%VIEWTO:n"), a rendered
// sample of a graphic object ("%GRFSAMPLE:identifier"), a random tip
// ("%TOOLHINT:"), the hover hint of a map window ("%WINDOWHINT:n") and a
// log text ("%LOGTEXT:head\...\body"). The map window and the main window
// keep hints of their own. Main thread only.
#include "kernel/base/PictureIntf.h"
#include "kernel/base/gui/HintMarkup.h"
#include "kernel/display/QuickInfoHint.h"
#include "kernel/display/StatusBarMgr.h"

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QTimer>

class TPictureHint : public QFrame
{
    Q_OBJECT
public:
    static inline const QString WindowHintTag = QStringLiteral("%WINDOWHINT:");
    // The keywords, in the order they are tested.
    static const QStringList Keywords;
    // How long a hint stays: a text alone, a text with a picture.
    static constexpr int ShortPause = 5000;
    static constexpr int LongPause = 20000;
    // The sample of a graphic object.
    static constexpr int SampleWidth = 400;
    static constexpr int SampleHeight = 300;

    explicit TPictureHint(QWidget* Owner);

    // Shows the hint for the screen rectangle Rect (its top left corner is
    // where the hint opens); nothing shows when the keyword's source is
    // missing (window, tool bar, active window).
    void ActivateHintData(const QRect& Rect, const QString& AHint, void* AData = nullptr);
    // The map window's hover hint at the screen point At.
    void ActivateHint(const QPoint& At, const QString& Text) { ActivateHintData(QRect(At, At), Text); }

    // What the last activation received and composed.
    QString HintText() const { return FHintText; }
    // The text painted at the top; empty for the hints drawn into the picture.
    QString Text() const { return FText; }
    // The hint's screen rectangle (left, top, right, bottom as given).
    QRect HintRect() const { return FRect; }
    int HidePause() const { return FHidePause; }
    IGdiPicturePtr Picture() const { return FPicture; }
    int PictureLeft() const { return FLeft; }
    int PictureTop() const { return FTop; }
    // Whether the last activation showed anything.
    bool Shown() const { return FShown; }
    // The lines of a window hint, as the window gave them and as shown.
    QList<TWindowHintLine> Lines() const { return FLines; }
    QList<TWindowHintLine> ShownLines() const { return FShownLines; }
    // The picture a window hint was given (shown scaled under its lines).
    IPicturePtr SourcePicture() const { return FSourcePicture; }
    // The hover hint of a map window for the screen rectangle Rect: the
    // lines over the picture, drawn into one picture, beside the point.
    void ComposeWindowHint(const QRect& Rect, const TWindowHint& Hint, const TWindowHintCfg& Cfg);
    // The hint as painted.
    QImage Grab();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The layout of a text with a picture, or of a text alone.
    void TextAndPicture(const QRect& Rect, const QString& Text, const IPicturePtr& Picture);
    void CodeBookHint(const QRect& Rect, const QString& Rest);
    void ViewToHint(const QRect& Rect, const QString& Rest);
    void ViewHint(const QRect& Rect, const QString& Rest);
    void GrfSampleHint(const QRect& Rect, const QString& Rest);
    void ToolHint(const QString& Rest);
    void WindowHint(const QRect& Rect, const QString& Rest);
    void LogTextHint(const QRect& Rect, const QString& Rest);
    void PlainHint(const QRect& Rect, const QString& Text);
    void Show();

    QString FHintText;
    QString FText;
    QRect FRect;
    int FHidePause = ShortPause;
    IGdiPicturePtr FPicture;
    int FLeft = 0;
    int FTop = 0;
    bool FShown = false;
    bool FBoldText = false;
    QList<TWindowHintLine> FLines;
    QList<TWindowHintLine> FShownLines;
    IPicturePtr FSourcePicture;
    QTimer FHideTimer;
};

// The texts of the keyword hints that the status bar shows as well: a saved
// view ("Nastavit výřez a nástroje \"caption\""), a step of a window's view
// history ("2. Zpět caption"); a log text is cut by SplitLogText.
QString SavedViewHintText(TViewUses Use, const QString& Caption);
QString ViewStepHintText(int Step, const QString& Caption);

// Sends the tool tips with a keyword to one TPictureHint of the program.
// Install once on the application; restore by removing it.
class THintFilter : public QObject
{
    Q_OBJECT
public:
    explicit THintFilter(QObject* Parent = nullptr);
    ~THintFilter() override;
    TPictureHint* Hint() const { return FHint; }

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    QPointer<TPictureHint> FHint;
};

// Installs the program's hint filter on the application once; later calls
// find it. Null without an application.
THintFilter* InstallPictureHint();
