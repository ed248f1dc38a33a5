#include "kernel/forms/ProgressDlg.h"

#include <QScopeGuard>

#include "kernel/forms/CollisionDlg.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/msg/MapMsg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/HtmlText.h"
#include "kernel/controls/Resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

const QString DefaultCaption = QStringLiteral("Průběh akce");

// Far enough down that a measured text always fits.
constexpr int NoBottom = INT_MAX / 4;

enum { mrNone = 0, mrOk = 1, mrCancel = 2 };

// The rectangle DrawHTMLText writes in: Top is the first baseline, and the
// bottom lies far enough down that a text always fits.
QRect textRect(int Left, int Top, int Right)
{
    QRect r;
    r.setLeft(Left);
    r.setTop(Top);
    r.setRight(qMax(Right, Left + 1));
    r.setBottom(NoBottom);
    return r;
}

// A strip of the form of a fixed height whose widgets stand in a row.
QHBoxLayout* fixedStrip(QFrame*& Panel, const char* Name, int Height, QWidget* Parent, const QMargins& Margins)
{
    Panel = new QFrame(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    Panel->setFixedHeight(Height);
    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(Margins);
    return row;
}

QIcon buttonImage(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

} // namespace

std::function<QString()> ToolHintsRandomHint;

std::function<void(const QString&, const QString&, const QList<TReportIcon>&)> TMultiProgressDlg::ShowReport =
    ShowHtmlReportOf;

TMultiProgressDlg::TMultiProgressDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("MultiProgressDlg"));
    FormStorage.Section = objectName();
    setWindowTitle(DefaultCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(264, 117);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout* progressLayout = fixedStrip(ProgressPnl, "ProgressPnl", 39, this, QMargins(8, 8, 8, 8));
    ProgressBar = new QProgressBar(ProgressPnl);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    PercentLbl = new QLabel(ProgressPnl);
    PercentLbl->setObjectName(QStringLiteral("PercentLbl"));
    PercentLbl->setMinimumWidth(50);
    PercentLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressLayout->addWidget(ProgressBar, 1);
    progressLayout->addWidget(PercentLbl);
    layout->addWidget(ProgressPnl);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(8, 0, 8, 0);
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panel2Layout = new QHBoxLayout(Panel2);
    panel2Layout->setContentsMargins(1, 1, 1, 1);
    panel2Layout->setSpacing(0);
    Paint = new QWidget(Panel2);
    Paint->setObjectName(QStringLiteral("Paint"));
    Paint->installEventFilter(this);
    ScrollBar = new QScrollBar(Qt::Vertical, Panel2);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    ScrollBar->setSingleStep(20);
    ScrollBar->setPageStep(20);
    ScrollBar->setRange(0, 0);
    // Its place stays when it hides, so that the lines keep their width and
    // showing it never re-wraps them.
    QSizePolicy keep = ScrollBar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ScrollBar->setSizePolicy(keep);
    ScrollBar->setEnabled(false);
    ScrollBar->hide();
    connect(ScrollBar, &QScrollBar::valueChanged, Paint, qOverload<>(&QWidget::update));
    panel2Layout->addWidget(Paint, 1);
    panel2Layout->addWidget(ScrollBar);
    panel1Layout->addWidget(Panel2);
    layout->addWidget(Panel1, 1);

    QHBoxLayout* buttonLayout = fixedStrip(ButtonPnl, "ButtonPnl", 32, this, QMargins(8, 4, 8, 4));
    TimeLbl = new QLabel(ButtonPnl);
    TimeLbl->setObjectName(QStringLiteral("TimeLbl"));
    auto makeButton = [this](const char* Name, const QString& Caption, int Image) {
        auto* b = new QPushButton(Caption, ButtonPnl);
        b->setObjectName(QString::fromLatin1(Name));
        // Enter and Esc belong to the form (below), not to a focused button.
        b->setAutoDefault(false);
        if (Image >= 0)
            b->setIcon(buttonImage(Image));
        return b;
    };
    InterruptBtn = makeButton("InterruptBtn", QStringLiteral("Přerušit"), 157);
    ReportBtn = makeButton("ReportBtn", QStringLiteral("Sestava"), 63);
    ReportBtn->setEnabled(false);
    ReportBtn->hide();
    sbtSave = new QToolButton(ButtonPnl);
    sbtSave->setObjectName(QStringLiteral("sbtSave"));
    sbtSave->setToolTip(QStringLiteral("Uložit jako"));
    sbtSave->setIcon(buttonImage(154));
    sbtSave->setEnabled(false);
    sbtSave->hide();
    sbtClose = makeButton("sbtClose", QStringLiteral("Zavřít"), -1);
    buttonLayout->addWidget(TimeLbl, 1);
    buttonLayout->addWidget(InterruptBtn);
    buttonLayout->addWidget(ReportBtn);
    buttonLayout->addWidget(sbtSave);
    buttonLayout->addWidget(sbtClose);
    layout->addWidget(ButtonPnl);

    // The press asks at once: the work runs between two turns of the event
    // loop, and a release that comes after the window was laid out anew
    // (another caption, another time) may miss the button.
    connect(InterruptBtn, &QPushButton::pressed, this, [this] { interruptClick(); });
    connect(sbtClose, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    connect(ReportBtn, &QPushButton::clicked, this, [this] { reportClick(); });
    connect(sbtSave, &QToolButton::clicked, this, [this] { saveClick(); });

    resize(375, 174);
    layout->activate();

    // The hint fills the empty list until the first real message replaces it.
    const QString hint = ToolHintsRandomHint ? ToolHintsRandomHint() : QString();
    if (!hint.isEmpty()) {
        QStringList parts = hint.split(QLatin1Char('\\'));
        const QString last = parts.takeLast();
        addLine(parts.isEmpty() ? last
                                : QStringLiteral("<b>") + parts.join(QStringLiteral(" - ")) + QStringLiteral("</b><br>") +
                                      last);
    }

    FOldCursor = Screen::Cursor();
    FOldTitle = ApplicationTitle();
    FStartTime = CurrentMSecs();
    // Restarts the shared interval: the first update comes 100 ms from now.
    IntervalElapsed(-1);
}

TMultiProgressDlg::~TMultiProgressDlg() = default;

void TMultiProgressDlg::ProgressInit(TProgressMode Mode, int Count, const QString& Caption,
                                     const QString& TerminateMsg)
{
    FStack.Push(Mode, Count, Caption, TerminateMsg);
    if (FStack.Depth() == 1) {
        if (Mode == pmCursor) {
            Screen::SetCursor(crHourGlass);
        } else if (Mode == pmProgress || Mode == pmLog) {
            // Modal for the whole application, without a loop of its own:
            // the operation goes on running in the caller.
            setWindowModality(Qt::ApplicationModal);
            show();
            // The user's turns are counted from the start of the run.
            FInputClock.start();
            FInputTurned = false;
        }
    }
    ProgressUpdate();
}

void TMultiProgressDlg::ProgressDone()
{
    if (FStack.IsEmpty())
        return;
    if (FStack.Depth() == 1) {
        Screen::SetCursor(FOldCursor);
        QGuiApplication::setApplicationDisplayName(FOldTitle);
        // A run broken off shows where it stopped, not 100 %.
        if (ProgressInterrupted())
            applyView(FStack.View(elapsedDays()));
        else
            applyView(FStack.FinalView(elapsedDays()));
    }
    FStack.Pop();
    if (FStack.IsEmpty() && FShowed) {
        if (FMessageExist)
            waitForUser();
        hide();
    }
}

void TMultiProgressDlg::ProgressMessage(const QString& LogText)
{
    addLine(LogText);
    FMessageExist = true;
    ProgressUpdate();
}

void TMultiProgressDlg::ProgressMessagesClear()
{
    FMessages.clear();
    FMessageExist = false;
    FMessageUpdate = true;
}

void TMultiProgressDlg::ProgressIncrement(int Step)
{
    FStack.Increment(Step);
    ProgressUpdate();
}

void TMultiProgressDlg::ProgressSetTo(int Value)
{
    FStack.SetTo(Value);
    ProgressUpdate();
}

void TMultiProgressDlg::ProgressUpdate()
{
    // Work that the dialog's own turn of the event loop runs (a map window
    // redrawn meanwhile) neither repaints the window with its captions nor
    // turns the loop again.
    if (!FShowed || FInEvents)
        return;
    // The moment the whole run is done is shown whatever the interval: the
    // user sees 100 % when the work (an export's files) is complete.
    const bool complete = !FStack.IsEmpty() && FStack.Outermost().Count >= 1 && FStack.Percent() >= 100;
    const bool paint = complete || IntervalElapsed(100);
    // Once a run has lasted the painting interval the user's input is taken
    // every few milliseconds, whatever the shared interval of the painting:
    // the first click of "Přerušit" counts. A shorter run turns the event
    // loop no more often than it paints.
    const bool due = FInputClock.isValid() && FInputClock.elapsed() >= (FInputTurned ? cInputInterval : 100);
    if (!paint && !due)
        return;
    if (paint) {
        applyView(FStack.View(elapsedDays()));
        if (FMessageUpdate)
            updateScrollBar();
    }
    InterruptBtn->setEnabled(!FStack.IsEmpty());
    if (due || FInputTurned) {
        FInputTurned = true;
        FInputClock.start();
    }
    FInEvents = true;
    const auto done = qScopeGuard([this] { FInEvents = false; });
    QCoreApplication::processEvents();
}

void TMultiProgressDlg::applyView(const TProgressView& View)
{
    setWindowTitle(View.Caption.isEmpty() ? DefaultCaption : View.Caption);
    if (View.Marquee) {
        ProgressBar->setRange(0, 0);
    } else {
        ProgressBar->setRange(0, 100);
        if (View.Position)
            ProgressBar->setValue(*View.Position);
    }
    PercentLbl->setText(View.PercentText);
    if (!View.AppTitle.isEmpty())
        QGuiApplication::setApplicationDisplayName(View.AppTitle);
    if (View.TimeText)
        TimeLbl->setText(*View.TimeText);
}

double TMultiProgressDlg::elapsedDays() const
{
    return double(CurrentMSecs() - FStartTime) / MSecsPerDay;
}

// ---- the message list -------------------------------------------------------

namespace {

QFont messageFont(const QWidget& Widget)
{
    QFont f = Widget.font();
    f.setPointSize(10);
    return f;
}

// The widths of the words of plain messages, for the font and resolution
// they were measured in: an import's messages repeat their words.
int wordWidth(const QFontMetrics& Metrics, const QString& FontKey, QStringView Word)
{
    static QString measuredIn;
    static QHash<QString, int> widths;
    if (measuredIn != FontKey || widths.size() > 50000) {
        widths.clear();
        measuredIn = FontKey;
    }
    const QString word = Word.toString();
    if (const auto found = widths.constFind(word); found != widths.cend())
        return *found;
    const int width = Metrics.horizontalAdvance(word);
    widths.insert(word, width);
    return width;
}

} // namespace

int TMultiProgressDlg::measureLine(const QString& Text) const
{
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(qRound(Paint->logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(Paint->logicalDpiY() / 0.0254));
    const QFont font = messageFont(*this);
    QRect r = textRect(5, 20, Paint->width() - 15);
    // A message of plain words, after the icon a warning or an error shows
    // first, is laid out here as the text engine lays it out: the icon's
    // room, then a word with its blank at a time onto the line while it
    // fits, the words' widths kept: the engine would shape every word of
    // each of the many messages an import reports again. Other tags, breaks
    // and a word wider than the line go to the engine.
    qsizetype from = 0;
    if (Text.startsWith(QLatin1String("<icon="))) {
        const qsizetype close = Text.indexOf(QLatin1Char('>'));
        const QStringView number = QStringView(Text).mid(6, close - 6);
        if (close > 6 && std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
            from = close + 1;
    }
    if (Text.indexOf(QLatin1Char('<'), from) < 0 && !Text.contains(QLatin1Char('\n')) &&
        !Text.contains(QLatin1Char('\r'))) {
        if (std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c <= QLatin1Char(' '); }))
            return r.top();
        const QFontMetrics metrics(font, &probe);
        const QString fontKey = font.key() + QLatin1Char('/') + QString::number(probe.dotsPerMeterX()) +
                                QLatin1Char('/') + QString::number(probe.dotsPerMeterY());
        constexpr int iconWidth = 16;
        int x = r.left() + (from > 0 ? iconWidth : 0), lines = 1, onLine = from > 0 ? 1 : 0;
        bool laid = true;
        while (from < Text.size() && laid) {
            const qsizetype blank = Text.indexOf(QLatin1Char(' '), from);
            const qsizetype end = blank < 0 ? Text.size() : blank + 1;
            const int width = wordWidth(metrics, fontKey, QStringView(Text).mid(from, end - from));
            from = end;
            if (x + width > r.right() && onLine > 0) {
                ++lines;
                x = r.left();
                onLine = 0;
            }
            laid = x + width <= r.right();
            ++onLine;
            x += width;
        }
        if (laid)
            return r.top() + (lines - 1) * metrics.height();
    }
    QPainter p(&probe);
    p.setFont(font);
    DrawHTMLText(p, Text, r, htMeasureOnly, 1.0, 0, 0);
    return r.bottom();
}

void TMultiProgressDlg::addLine(const QString& Text)
{
    // A hint shown before the first real message goes with it.
    if (!FMessageExist)
        FMessages.clear();
    const int previous = FMessages.isEmpty() ? 0 : FMessages.last().Height;
    FMessages.append(TMessageLine{previous + measureLine(Text), Text});
    FMessageUpdate = true;
}

void TMultiProgressDlg::remeasure()
{
    int bottom = 0;
    for (TMessageLine& line : FMessages) {
        bottom += measureLine(line.Text);
        line.Height = bottom;
    }
    updateScrollBar();
}

void TMultiProgressDlg::updateScrollBar()
{
    const int last = FMessages.isEmpty() ? 0 : FMessages.last().Height;
    const int maximum = qMax(0, last - Paint->height());
    ScrollBar->setRange(0, maximum);
    ScrollBar->setPageStep(qMax(Paint->height(), 1));
    ScrollBar->setValue(maximum);
    ScrollBar->setEnabled(maximum > 0);
    ScrollBar->setVisible(maximum > 0);
    FMessageUpdate = false;
    Paint->update();
}

void TMultiProgressDlg::paintMessages()
{
    QPainter p(Paint);
    p.fillRect(Paint->rect(), FMessageExist ? QColor(Qt::white) : palette().color(QPalette::Button));
    p.setFont(messageFont(*this));
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    const int position = ScrollBar->value();
    int previous = 0;
    for (const TMessageLine& line : FMessages) {
        if (line.Height >= position && previous <= position + Paint->height()) {
            QRect r = textRect(5, previous - position + 15, Paint->width() - 15);
            DrawHTMLText(p, line.Text, r, 0, 1.0, 0, 0);
        }
        previous = line.Height;
    }
}

bool TMultiProgressDlg::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == Paint) {
        switch (e->type()) {
        case QEvent::Paint:
            paintMessages();
            return true;
        case QEvent::Resize:
            remeasure();
            break;
        case QEvent::Wheel:
            QCoreApplication::sendEvent(ScrollBar, e);
            return true;
        default:
            break;
        }
    }
    return TxForm::eventFilter(Watched, e);
}

// ---- showing, keys and buttons ----------------------------------------------

void TMultiProgressDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (FShowed)
        return;
    FShowed = true;
    // The other windows are shut off meanwhile; the pointer over this one is
    // the ordinary one, whatever the operation set for the rest.
    FSaveCursor = Screen::Cursor();
    Screen::SetCursor(crDefault);
}

void TMultiProgressDlg::hideEvent(QHideEvent* e)
{
    if (FShowed) {
        FShowed = false;
        FormStorage.Save(*this);
        Screen::SetCursor(FSaveCursor);
    }
    TxForm::hideEvent(e);
}

void TMultiProgressDlg::waitForUser()
{
    InterruptBtn->hide();
    InterruptBtn->setEnabled(false);
    if (ShowReport) {
        ReportBtn->show();
        ReportBtn->setEnabled(true);
    }
    sbtSave->show();
    sbtSave->setEnabled(true);
    updateScrollBar();
    if (FModalResult != mrNone)
        return;
    QEventLoop loop;
    FWaitLoop = &loop;
    loop.exec();
    FWaitLoop = nullptr;
    // Only the application's own end stops the loop without a result.
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
}

void TMultiProgressDlg::setModalResult(int Result)
{
    FModalResult = Result;
    if (FWaitLoop)
        FWaitLoop->quit();
}

void TMultiProgressDlg::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (InterruptBtn->isVisible() && InterruptBtn->isEnabled())
            InterruptBtn->click();
        else
            sbtClose->click();
        return;
    default:
        TxForm::keyPressEvent(e);
    }
}

void TMultiProgressDlg::closeEvent(QCloseEvent* e)
{
    // The form closes itself when the run ends; the close box interrupts the
    // work, or ends the final wait.
    e->ignore();
    setModalResult(mrCancel);
    if (InterruptBtn->isVisible())
        InterruptBtn->click();
    else
        sbtClose->click();
}

void TMultiProgressDlg::interruptClick()
{
    if (FStack.IsEmpty() || FAsking)
        return;
    FAsking = true;
    const auto asked = qScopeGuard([this] { FAsking = false; });
    const QString question = FStack.Outermost().TerminateMsg;
    if (question.isEmpty() || MessageQuestionFmt(QStringLiteral("%s"), {question}))
        ProgressInterrupt();
}

QString TMultiProgressDlg::ReportHtml(QList<TReportIcon>& Icons) const
{
    QStringList html;
    // The caption is text: a "<" or "&" in it must not become markup.
    html << QStringLiteral("<h1>") + EncodeXmlEntities(windowTitle(), false) + QStringLiteral("</h1>");
    for (const TMessageLine& line : FMessages) {
        const QString text =
            line.Text == QStringLiteral(" ") ? QStringLiteral("&nbsp;") : HtmlIconsToImages(line.Text, Icons);
        html << QStringLiteral("<p>") + text + QStringLiteral("</p>");
    }
    return html.join(QLatin1Char('\n'));
}

void TMultiProgressDlg::reportClick()
{
    if (!ShowReport)
        return;
    QList<TReportIcon> icons;
    const QString html = ReportHtml(icons);
    ShowReport(windowTitle(), html, icons);
}

bool TMultiProgressDlg::SaveToPdf(const QString& FileName) const
{
    QPdfWriter pdf(FileName);
    // One unit is one point.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    p.setFont(messageFont(*this));
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const QRect page = pdf.pageLayout().paintRectPixels(72);
    const int right = page.width() - 20;
    int top = 20;
    for (const TMessageLine& line : FMessages) {
        QRect r = textRect(20, fm.ascent(), right);
        DrawHTMLText(p, line.Text, r, htMeasureOnly, 1.0, 0, 0);
        const int height = r.bottom() + fm.descent();
        if (top + height + 20 > page.height()) {
            pdf.newPage();
            top = 20;
        }
        r = textRect(20, top + fm.ascent(), right);
        DrawHTMLText(p, line.Text, r, 0, 1.0, 0, 0);
        top = r.bottom() + fm.descent() + 20;
    }
    return p.end();
}

QFileDialog* TMultiProgressDlg::saveDialog()
{
    // Made when first asked for: a file dialog costs its icons and its
    // folder model, and most runs are never saved.
    if (!svdLog) {
        svdLog = new QFileDialog(this);
        svdLog->setObjectName(QStringLiteral("svdLog"));
        svdLog->setWindowTitle(QStringLiteral("Uložit"));
        svdLog->setNameFilter(QStringLiteral("Soubor Adobe PDF (*.pdf)"));
        svdLog->setDefaultSuffix(QStringLiteral("pdf"));
        svdLog->setAcceptMode(QFileDialog::AcceptSave);
        svdLog->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    return svdLog;
}

void TMultiProgressDlg::saveClick()
{
    saveDialog();
    if (TAplikRes::ExecDialog(*svdLog) != QDialog::Accepted || svdLog->selectedFiles().isEmpty())
        return;
    const QString file = svdLog->selectedFiles().first();
    const TCursor saved = Screen::Cursor();
    Screen::SetCursor(crHourGlass);
    const bool written = SaveToPdf(file);
    Screen::SetCursor(saved);
    if (!written)
        MessageErrorFmt(QStringLiteral("Soubor %s nelze zapsat."), {file});
}

// ---- the presenter ----------------------------------------------------------

std::unique_ptr<IProgressDialog> TMultiProgressPresenter::CreateDialog()
{
    // Without an owner: the routines free it, and an owner that went first
    // would free it twice.
    return std::make_unique<TMultiProgressDlg>();
}

bool TMultiProgressPresenter::OptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked)
{
    return ShowOptionalQuestion(MsgId, Text, DisableNoWhenChecked);
}

TCollisionSolution TMultiProgressPresenter::CollisionDialog(const QString& WndCaption, const QString& TableName,
                                                            const QString& Info, TCollisionSolutions SolEnabled,
                                                            const QStringList& SolNames)
{
    return TCollisionDlg::Execute(WndCaption, TableName, Info, SolEnabled, SolNames);
}

void RegisterProgressDialog()
{
    SetProgressPresenter(std::make_shared<TMultiProgressPresenter>());
}
