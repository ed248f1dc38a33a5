/*
 * Builds and runs the modal message dialog. AniMessageDlg creates a fresh TAniDialog and calls
 * Execute, which sets texts, animation and button visibility, lets layoutText size everything
 * around the measured message, starts the timers and enters the modal loop. Buttons, keys, the
 * close box and the count-down end in finish, which records the result that Execute turns into its
 * return value and Checked. The message is drawn by paintText, and it must use the same font and
 * offsets as layoutText.
 */
#include "kernel/controls/AniMessageDlg.h"

#include "kernel/controls/HtmlText.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/Tones.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

namespace {

struct TKindInfo
{
    const char* Caption;
    const char* Animation;
    // Milliseconds for which one frame of the animation stays.
    int Interval;
};

const TKindInfo& kindInfo(TAniDialogType Kind)
{
    // The kind is used directly as the index, so the rows must stay in the order of
    // TAniDialogType's values, with one row for each.
    static const TKindInfo table[] = {
        {"Chyba", "ANIDLG_ERR", 100},     {"Varování", "ANIDLG_WRN", 80}, {"Informace", "ANIDLG_INF", 100},
        {"Upozornění", "ANIDLG_ATT", 120}, {"Potvrzení", "ANIDLG_QST", 100}, {"Potvrzení", "ANIDLG_QST", 100},
    };
    return table[Kind];
}

// A static inside the function is created on first use, so the setting can be read or set even
// while other globals are still being initialized. The reference serves both the getter and the
// setter.
TSndType& soundType()
{
    static TSndType t = stNone;
    return t;
}

int alignFlag(TMsgAlign Align)
{
    // Left alignment has no flag of its own; it is the 0 that remains.
    return Align == maCenter ? htCenter : Align == maRight ? htRightAlign : 0;
}

const int ButtonWidth = 65;
const int ButtonHeight = 22;
const int PaintLeft = 66;
const int PaintTop = 8;
const int MinTextWidth = 270;
const int MinTextHeight = 30;

// Keeps the screen cursor as it was and shows the arrow meanwhile.
class TArrowCursor
{
public:
    TArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~TArrowCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Callers may replace this, or empty it: Execute tests it before the call.
std::function<void(TSndType, TAniDialogType)> AniDialogSoundPlayer = [](TSndType Type, TAniDialogType) {
    if (Type == stWindows)
        QApplication::beep();
    else if (Type == stBeep)
        PlayTones(TwoToneSignal());
};

TSndType AniDialogSoundType() { return soundType(); }
void SetAniDialogSoundType(TSndType Value) { soundType() = Value; }

std::function<void(TAniDialog&)> TAniDialog::OnShown;

// Passes its painting on to the dialog, which is also its parent and therefore outlives it.
class TAniDialog::TPaintBox : public QWidget
{
public:
    TPaintBox(TAniDialog* owner) : QWidget(owner), FOwner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FOwner->paintText(p);
    }

private:
    TAniDialog* FOwner;
};

QString TAniDialog::DefaultCaption(TAniDialogType Kind)
{
    return QString::fromUtf8(kindInfo(Kind).Caption);
}

TAniDialog::TAniDialog() : QDialog(nullptr)
{
    FVerdanaName = InstalledFontFamily(QStringLiteral("Verdana"));
    FTahomaName = InstalledFontFamily(QStringLiteral("Tahoma"));
    QFont formFont(FTahomaName);
    formFont.setPixelSize(11);
    setFont(formFont);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setMinimumHeight(90);
    resize(339, 71);

    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(QStringLiteral("Notebook"));
    auto* page = new QFrame(notebook);
    page->setObjectName(QStringLiteral("Default"));
    page->setFrameShape(QFrame::Panel);
    page->setFrameShadow(QFrame::Raised);
    notebook->addWidget(page);
    auto* async = new QWidget(notebook);
    async->setObjectName(QStringLiteral("Async"));
    notebook->addWidget(async);
    notebook->setCurrentIndex(0);
    notebook->setGeometry(rect());
    // The notebook fills the whole dialog and is only a backdrop. The other controls are children
    // of the dialog, not of a page, and would be hidden if it lay above them.
    notebook->lower();
    FNotebook = notebook;

    Animation = new QLabel(this);
    Animation->setObjectName(QStringLiteral("Animation"));
    Animation->setGeometry(10, 10, 50, 50);
    Animation->setFrameShape(QFrame::Box);
    Animation->setAlignment(Qt::AlignCenter);

    PaintBox = new TPaintBox(this);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setGeometry(PaintLeft, PaintTop, MinTextWidth, MinTextHeight);

    chbShowNext = new QCheckBox(QStringLiteral("Příště nezobrazovat"), this);
    chbShowNext->setObjectName(QStringLiteral("chbShowNext"));
    chbShowNext->move(74, 0);
    chbShowNext->hide();
    connect(chbShowNext, &QCheckBox::toggled, this, [this] { updateCancelEnabled(); });

    auto makeButton = [this](const char* name, const QString& caption, int image, bool bold) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(ButtonWidth, ButtonHeight);
        // Push buttons in a QDialog are auto-default, so a focused one would take the Enter key.
        // Switching that off leaves Enter to the default button, which Execute makes OK.
        b->setAutoDefault(false);
        if (bold) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        if (const TBtnImageList* images = SharedButtonImages())
            b->setIcon(images->GetIcon(image));
        return b;
    };
    OKBtn = makeButton("OKBtn", QStringLiteral("Ok"), 1, true);
    NoBtn = makeButton("NoBtn", QStringLiteral("Ne"), 638, true);
    CancelBtn = makeButton("CancelBtn", QStringLiteral("Zrušit"), 2, false);
    // When No is shown as well, OK reports mrOk, which Execute looks for in a dtTSQ question.
    // Otherwise it reports mrYes.
    connect(OKBtn, &QPushButton::clicked, this, [this] { finish(NoBtn->isVisibleTo(this) ? mrOk : mrYes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { finish(mrNo); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { finish(mrCancel); });

    CountDownTimer.setInterval(1000);
    // A second of the count-down is a second: coarse timers may fire early.
    CountDownTimer.setTimerType(Qt::PreciseTimer);
    connect(&CountDownTimer, &QTimer::timeout, this, [this] { countDownTick(); });
    connect(&FAnimationTimer, &QTimer::timeout, this, [this] { animationTick(); });
}

TAniDialog::~TAniDialog() = default;

QFont TAniDialog::textFont() const
{
    QFont f(FVerdanaName);
    f.setPointSize(8);
    return f;
}

// The result is stored before done(), because done() ends the modal loop and Execute then reads
// FModalResult.
void TAniDialog::finish(int Result)
{
    FModalResult = Result;
    done(Result);
}

// QDialog calls this for the close box, so closing the window counts as Cancel. finish goes to
// done() and not back here, so there is no recursion.
void TAniDialog::reject()
{
    finish(mrCancel);
}

void TAniDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        finish(mrCancel);
        return;
    }
    // A and N are the initials of the "Ano" and "Ne" captions. Only the two-button question takes
    // them; for dtTSQ they go on to QDialog. A ends with mrOk where the button gives mrYes, but
    // Execute treats both as agreement.
    if (FKind == dtQST) {
        if (e->key() == Qt::Key_A) {
            finish(mrOk);
            return;
        }
        if (e->key() == Qt::Key_N) {
            finish(mrCancel);
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void TAniDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The zero timer defers the call until the event loop runs, when the window is already shown.
    // OnShown is tested again inside because it may have been emptied in the meantime.
    if (OnShown)
        QTimer::singleShot(0, this, [this] {
            if (OnShown)
                OnShown(*this);
        });
}

void TAniDialog::updateCancelEnabled()
{
    QPushButton* atCancel = CancelBtn;
    // isVisibleTo tells whether the button will show once the dialog does. Execute calls this
    // before exec(), when isVisible() would still be false for all the buttons.
    if (!CancelBtn->isVisibleTo(this))
        atCancel = nullptr;
    if (atCancel)
        atCancel->setEnabled(!(FDisableNoWhenChecked && chbShowNext->isChecked()));
}

// Runs once a second. With a start of 3 the button reads 2, then 1, and the third tick reaches 0
// and closes the dialog as cancelled.
void TAniDialog::countDownTick()
{
    --FCountDown;
    OKBtn->setText(QStringLiteral("Ok - %1 s").arg(FCountDown));
    if (FCountDown < 1) {
        CountDownTimer.stop();
        finish(mrCancel);
    }
}

void TAniDialog::animationTick()
{
    if (FFrameCount <= 0)
        return;
    // Frames lie side by side, 32 pixels wide. In a strip of 320 pixels there are 10: frame 9 is
    // copied from x = 288, and the next step wraps to frame 0.
    FFrame = (FFrame + 1) % FFrameCount;
    Animation->setPixmap(FAnimation.copy(FFrame * 32, 0, 32, FAnimation.height()));
}

void TAniDialog::layoutText()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int monitorWidth = screen ? screen->geometry().width() : 1024;
    const int outerWidth = frameGeometry().width() > 0 ? frameGeometry().width() : width();
    // The dialog's width without the paint box is what the margins need, and it comes off the
    // limit. On a 1920 pixel screen a new dialog gives min(1440, 600) + 270 - 339 = 531 pixels for
    // the text.
    const int maxWidth = qMin(monitorWidth * 75 / 100, 600) + PaintBox->width() - outerWidth;

    // A widget may not be painted on outside its paint event, so the text is measured on a tiny
    // image. The image takes over the paint box's resolution, since the font size is in points: 96
    // dpi becomes 3780 dots per metre.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(qRound(PaintBox->logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(PaintBox->logicalDpiY() / 0.0254));
    QPainter p(&probe);
    p.setFont(textFont());
    const QFontMetrics fm(p.font(), &probe);
    QRect r;
    r.setLeft(0);
    // The text starts one ascent down, as in paintText, and the descent is added to the measured
    // bottom. Changing the offset in one place only would shift or cut the text.
    r.setTop(fm.ascent());
    r.setRight(maxWidth);
    r.setBottom(0);
    DrawHTMLText(p, FMsg, r, alignFlag(FAlign) + htMeasureOnly, 1.0, 0, 0);
    const int measuredBottom = r.bottom() + fm.descent();
    const int boxWidth = qMax(r.right(), MinTextWidth);
    const int boxHeight = qMax(measuredBottom, MinTextHeight);
    // Centres a short message vertically: with a measured bottom of 20 in the minimum height of
    // 30, the text moves down by 5.
    FTextOffset = (boxHeight - measuredBottom) / 2;
    PaintBox->setGeometry(PaintLeft, PaintTop, boxWidth, boxHeight);

    const int top = PaintTop + boxHeight + 5;
    resize(PaintLeft + boxWidth + 4, top + OKBtn->height() + 4);
    FNotebook->setGeometry(rect());
    const int right = PaintLeft + boxWidth;
    // Cancel and No get their slots even when hidden, since OK is placed from them. For a 270
    // pixel box the right edge is 336, so Cancel stands at 271 and No at 204. OK then ends at 202
    // with both shown, at 269 with only Cancel, and at 336 alone.
    CancelBtn->move(right - CancelBtn->width(), top);
    NoBtn->move(CancelBtn->x() - 2 - NoBtn->width(), top);
    // The visible buttons stand flush right in the order OK, No, Cancel; the
    // OK button keeps its right edge on its slot's when the count-down widens it.
    int okRight = NoBtn->x() - 2;
    if (!NoBtn->isVisibleTo(this))
        okRight = NoBtn->x() + NoBtn->width();
    if (!CancelBtn->isVisibleTo(this))
        okRight = right;
    OKBtn->move(okRight - OKBtn->width(), top);
    chbShowNext->move(74, top + 5);
}

void TAniDialog::paintText(QPainter& p)
{
    p.setFont(textFont());
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(palette().color(QPalette::Button));
    p.fillRect(PaintBox->rect(), palette().color(QPalette::Button));
    QRect r;
    r.setLeft(0);
    r.setTop(FTextOffset + p.fontMetrics().ascent());
    r.setRight(PaintBox->width());
    r.setBottom(PaintBox->height() + p.fontMetrics().ascent());
    DrawHTMLText(p, FMsg, r, alignFlag(FAlign), 1.0, 0, 0);
}

bool TAniDialog::Execute(TAniDialogType Kind, const QString& Caption, const QString& Msg, TMsgAlign Align,
                         int CountDown, bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked)
{
    // Leaves before any state changes; Checked keeps the caller's value.
    if (Msg.isEmpty())
        return false;
    TArrowCursor arrow;
    // A destructor does the clean-up, so the timers stop and the strip is released on an exception
    // as well as on a normal return.
    struct TStopAnimation
    {
        TAniDialog* D;
        ~TStopAnimation()
        {
            D->FAnimationTimer.stop();
            D->CountDownTimer.stop();
            D->FAnimation = QPixmap();
        }
    } stopAnimation{this};

    FKind = Kind;
    FAlign = Align;
    FMsg = Msg;
    FCountDown = CountDown;
    FDisableNoWhenChecked = DisableNoWhenChecked;
    FModalResult = mrNone;
    chbShowNext->setVisible(ShowCheckBox);
    setWindowTitle(Caption.isEmpty() ? DefaultCaption(Kind) : Caption);

    OKBtn->setFocus();
    FNotebook->setCurrentIndex(0);
    QImage strip;
    FFrameCount = 0;
    // A strip narrower than one frame is treated like a missing one: the frame count stays 0, the
    // picture is cleared and the animation timer is not started.
    if (LoadResourceBitmap(QString::fromLatin1(kindInfo(Kind).Animation), strip) && strip.width() >= 32) {
        FAnimation = QPixmap::fromImage(strip);
        FFrameCount = strip.width() / 32;
        FFrame = 0;
        FAnimationTimer.setInterval(kindInfo(Kind).Interval);
        Animation->setPixmap(FAnimation.copy(0, 0, 32, FAnimation.height()));
    } else {
        Animation->clear();
    }

    // Visibility has to be settled before updateCancelEnabled and layoutText, as both decide by
    // which buttons are shown.
    OKBtn->setVisible(true);
    NoBtn->setVisible(Kind == dtTSQ);
    CancelBtn->setVisible(Kind == dtQST || Kind == dtTSQ);
    const TBtnImageList* images = SharedButtonImages();
    if (Kind == dtQST || Kind == dtTSQ) {
        OKBtn->setText(QStringLiteral("Ano"));
    } else if (images) {
        OKBtn->setIcon(images->GetIcon(3));
    }
    if (Kind == dtQST)
        CancelBtn->setText(QStringLiteral("Ne"));
    // Back to the normal width first, because an earlier run with a count-down may have widened
    // the button.
    OKBtn->resize(ButtonWidth, ButtonHeight);
    if (CountDown > 0) {
        OKBtn->setText(QStringLiteral("Ok - %1 s").arg(CountDown));
        CountDownTimer.start();
        OKBtn->resize(ButtonWidth + 20, ButtonHeight);
    }
    OKBtn->setDefault(true);
    updateCancelEnabled();
    layoutText();
    // The text is painted; screen readers (and the user journeys) read it here.
    PaintBox->setAccessibleDescription(Msg);

    if (FFrameCount > 0)
        FAnimationTimer.start();
    if (AniDialogSoundPlayer && SoundType != stNone)
        AniDialogSoundPlayer(SoundType, Kind);

    exec();
    // The modal loop can also end without finish, for example when the dialog is hidden from
    // outside; that counts as Cancel.
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    // In a dtTSQ question both Yes and No return true and Checked tells them apart: Yes gives
    // true, No gives false. For the other kinds Checked is the state of the box, and only if the
    // dialog was not cancelled.
    const bool result = FModalResult != mrCancel;
    if (Kind == dtTSQ)
        Checked = FModalResult == mrOk;
    else
        Checked = result && chbShowNext->isChecked();
    return result;
}

bool AniMessageDlg(TAniDialogType Kind, TMsgAlign Align, const QString& Caption, const QString& Msg, int CountDown,
                   bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked)
{
    TArrowCursor arrow;
    TAniDialog dialog;
    // Without a sound device there is nothing to play; Qt's beep stands in.
    dialog.SoundType = AniDialogSoundType();
    QString msg = Msg;
    // The message is marked-up text, so carriage returns must become line break tags. Line feeds
    // are left as they are.
    msg.replace(QChar(13), QStringLiteral("<br>"));
    return dialog.Execute(Kind, Caption, msg, Align, CountDown, ShowCheckBox, DisableNoWhenChecked, Checked);
}

void InstallAniMessageDlg()
{
    SetMessagePresenter(&AniMessageDlg);
}
