/*
 * Drives one progress dialog from the caller's own loop. The Execute variants set the mode flags
 * in FProgressState and prepare the meters, showRun puts the dialog up, and Increment moves the
 * counts until finish ends the run. A run of several steps goes through ExecuteMultiple, then
 * ExecuteSubProcess, Increment and IncrementMultiple for each step. Messages added on the way
 * decide the ending: with a visible log the dialog stays open after finish, and ShowLog can then
 * wait for the user. The display name and cursor saved when the dialog appears are given back by
 * hideRun, so each showing has to end there.
 */
#include "kernel/gui/ProgressForm.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/gui/RtfText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/GradientMeter.h"
#include "kernel/controls/Resources.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

const QString TfrmProgress::LogFilter =
    QStringLiteral("Soubor protokolu (*.log)|*.log|Soubor formátu RTF (*.rft)|*.rtf");
const QString TfrmProgress::DefaultTerminateMsg = QStringLiteral("Chcete skutečně přerušit průběh?");
std::function<void(TfrmProgress& Dialog)> TfrmProgress::OnShowLogWait;

namespace {

// ModalResult hands these numbers to callers, so their values must stay in step with the ones
// named in the header.
constexpr int mrNone = 0;
constexpr int mrClose = 1;
constexpr int mrCancel = 2;
constexpr int MeterHeight = 20;
constexpr int DefaultLogHeight = 200;

// Halves go to the even neighbour.
int roundEven(double Value) { return int(std::nearbyint(Value)); }

TGradientMeter* makeMeter(QWidget* Parent)
{
    auto* meter = new TGradientMeter(Parent);
    meter->SetGradientOrientation(goHorizontal);
    meter->Colors().SetColor1(RGB(43, 69, 162));
    meter->Colors().SetColor2(RGB(194, 203, 239));
    meter->setMinimumHeight(MeterHeight);
    return meter;
}

// Hands the meter back through the reference, while the panel owns it. Hiding the panel takes the
// meter and its place in the layout away together.
QWidget* meterPanel(QWidget* Parent, TGradientMeter*& Meter)
{
    auto* panel = new QWidget(Parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    Meter = makeMeter(panel);
    layout->addWidget(Meter);
    return panel;
}

} // namespace

TfrmProgress::TfrmProgress(QWidget* Owner) : TxForm(Owner), FTerminateMsg(DefaultTerminateMsg)
{
    setObjectName(QStringLiteral("frmProgress"));
    FormStorage.Section = objectName();
    setWindowTitle(QStringLiteral("Průběh akce"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    pnlSubMeter = meterPanel(this, gmtSubMeter);
    pnlMeter = meterPanel(this, gmtMeter);
    layout->addWidget(pnlSubMeter);
    layout->addWidget(pnlMeter);
    redLog = new QTextEdit(this);
    redLog->setReadOnly(true);
    redLog->setLineWrapMode(QTextEdit::NoWrap);
    redLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    redLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    redLog->setAcceptRichText(false);
    redLog->hide();
    layout->addWidget(redLog, 1);
    HintLbl = new QLabel(this);
    layout->addWidget(HintLbl);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    sbtSaveLog = new QPushButton(QStringLiteral("Uložit"), this);
    sbtInterrupt = new QPushButton(QStringLiteral("Přerušit"), this);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    for (QPushButton* b : {sbtSaveLog, sbtInterrupt, sbtClose}) {
        // With auto default on, a focused button takes Enter for itself; off, the key is left to
        // keyPressEvent, which treats it as a request to close.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    sbtSaveLog->hide();
    sbtSaveLog->setEnabled(false);
    sbtClose->hide();
    connect(sbtInterrupt, &QPushButton::clicked, this, [this] { interruptClick(); });
    connect(sbtClose, &QPushButton::clicked, this, [this] { closeClick(); });
    connect(sbtSaveLog, &QPushButton::clicked, this, [this] { saveClick(); });

    svdLog = new TFileDialog(QFileDialog::AcceptSave, {ofOverwritePrompt, ofPathMustExist});
    // The window flags are passed along because setParent without them would turn the file dialog
    // into a child widget embedded in this form. The form also becomes its owner.
    svdLog->setParent(this, svdLog->windowFlags());
    svdLog->SetFilter(LogFilter);
    svdLog->SetDefaultExt(QStringLiteral("log"));
    svdLog->setWindowTitle(QStringLiteral("Uložit"));

    // A stored height of 0 means that no log height is known; restoreLogHeight then takes
    // DefaultLogHeight.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        FLogHeight = Ini.ReadInteger(Section, QStringLiteral("LogHeight"), 0);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteInteger(Section, QStringLiteral("LogHeight"), FLogHeight);
    };
    layout->activate();
    // Measured while the log is hidden, so this is the height of the dialog without a log. The
    // stored log height is counted from it.
    FMinHeight = minimumSizeHint().height();
    // The application's end stops the wait for "Zavřít" with Cancel.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { setModalResult(mrCancel); });
}

TfrmProgress::~TfrmProgress()
{
    // A dialog destroyed in the middle of a run still gives back the display name and the cursor
    // that showRun replaced.
    if (isVisible() || (FProgressState & psProcessed))
        hideRun();
    if (FWaitLoop)
        FWaitLoop->quit();
}

// --- runs ------------------------------------------------------------------------

void TfrmProgress::startRun(const QString& Caption, bool CanBreak)
{
    setWindowTitle(Caption);
    sbtInterrupt->setEnabled(CanBreak);
    setWindowFlag(Qt::WindowCloseButtonHint, CanBreak);
    setWindowFlag(Qt::WindowSystemMenuHint, CanBreak);
    // The mark of the last interrupt lives until here, so a caller can still read Interrupted
    // after the run has ended.
    FProgressState &= ~psInterrupted;
    // Matters for a run started while another is shown: its log stays in view. For a fresh run
    // showRun clears and hides the log right afterwards.
    redLog->setVisible(!LogIsEmpty());
}

void TfrmProgress::Execute(int MaxCount, const QString& Caption, bool CanBreak)
{
    // Only a counted run needs the start time; repaintCounted works out the elapsed and the
    // remaining time from it.
    FStartTime = CurrentMSecs();
    HintLbl->clear();
    HintLbl->show();
    // The mode flags must be settled before showRun, which reads psMultiple to decide whether the
    // sub-meter's panel is shown.
    FProgressState &= ~(psMultiple | psUnknownMaxCount | psShowProcessCaption);
    startRun(Caption, CanBreak);
    gmtMeter->SetMinValue(0);
    // At least 1, because repaintCounted divides by the maximum. With MaxCount 0 only the meter is
    // filled while FValue stays 0, so the dialog remains until an Increment of 1 or more, or
    // Terminate.
    gmtMeter->SetMaxValue(std::max(1, MaxCount));
    gmtMeter->SetValue(0);
    gmtMeter->SetOptionText(otPercent);
    showRun();
    // Nothing to count: the meter is full at once.
    if (MaxCount <= 0)
        gmtMeter->SetValue(1);
}

void TfrmProgress::Execute(const QString& Caption, const QString& ProcessCaption, bool CanBreak)
{
    HintLbl->hide();
    // FStepIndex has two meanings: here it is the position of the bouncing bar within a hundred,
    // in a run of several steps it is the number of finished steps.
    FStepIndex = 0;
    FLeftToRight = true;
    FProgressState |= psUnknownMaxCount;
    FProgressState &= ~psMultiple;
    if (ProcessCaption.isEmpty())
        FProgressState &= ~psShowProcessCaption;
    else
        FProgressState |= psShowProcessCaption;
    startRun(Caption, CanBreak);
    gmtMeter->SetMinValue(0);
    gmtMeter->SetMaxValue(100);
    gmtMeter->SetValue(0);
    // Without a caption the text is a running count: it starts at 0 and repaintUnknown replaces it
    // with FValue.
    gmtMeter->SetCaption(ProcessCaption.isEmpty() ? QStringLiteral("0") : ProcessCaption);
    gmtMeter->SetOptionText(otCaption);
    showRun();
}

void TfrmProgress::ExecuteMultiple(int StepCount, const QString& Caption, bool CanBreak)
{
    HintLbl->hide();
    FStepIndex = 0;
    FSubValue = 0;
    // Kept at 1 or more because repaintMultiple divides 100 by it.
    FStepCount = std::max(1, StepCount);
    FProgressState |= psMultiple;
    FProgressState &= ~(psUnknownMaxCount | psShowProcessCaption);
    startRun(Caption, CanBreak);
    gmtSubMeter->SetMinValue(0);
    gmtSubMeter->SetValue(0);
    gmtMeter->SetMinValue(0);
    gmtMeter->SetMaxValue(100);
    gmtMeter->SetValue(0);
    gmtMeter->SetOptionText(otPercent);
    showRun();
}

// Restarts the sub-meter for the next step and leaves FStepIndex alone. The step counts as done
// only when the caller reports it with IncrementMultiple.
void TfrmProgress::ExecuteSubProcess(int MaxCount, const QString& ProcessCaption)
{
    FSubValue = 0;
    gmtSubMeter->SetMinValue(0);
    gmtSubMeter->SetMaxValue(std::max(1, MaxCount));
    gmtSubMeter->SetValue(0);
    // An empty step is complete at once. FSubValue has to reach the maximum of 1 too, since
    // Increment compares it when it looks for the end of the whole run; otherwise an empty last
    // step would never let the run finish.
    if (MaxCount <= 0) {
        FSubValue = 1;
        gmtSubMeter->SetValue(1);
    }
    if (ProcessCaption.isEmpty()) {
        FProgressState &= ~psShowProcessCaption;
        gmtMeter->SetOptionText(otPercent);
    } else {
        FProgressState |= psShowProcessCaption;
        gmtMeter->SetCaption(ProcessCaption);
        gmtMeter->SetOptionText(otCaption);
    }
}

void TfrmProgress::showRun()
{
    // A dialog already up keeps its log and saved state. Passing here twice would save the
    // progress title and the dialog's own cursor as the ones to restore.
    if (FProgressState & (psProcessed | psShowLog))
        return;
    FOldTitle = QGuiApplication::applicationDisplayName();
    FValue = 0;
    pnlSubMeter->setVisible(FProgressState & psMultiple);
    redLog->clear();
    redLog->hide();
    sbtSaveLog->hide();
    sbtSaveLog->setEnabled(false);
    sbtClose->hide();
    sbtInterrupt->show();
    FModalResult = mrNone;
    layout()->activate();
    // Measured anew for each showing, since the sub-meter's panel may have come or gone. The
    // resize then drops the room that an earlier log took.
    FMinHeight = minimumSizeHint().height();
    resize(std::max(width(), minimumWidth()), FMinHeight);
    // Modal for the whole application without a loop of its own; the
    // pointer over it is the ordinary one, whatever the caller set.
    FSaveCursor = Screen::Cursor();
    Screen::SetCursor(crDefault);
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    FProgressState |= psProcessed;
    // The first repaint comes with the first increment.
    IntervalElapsed(-1);
    FCheckStride = 1;
    FCallsSinceCheck = 0;
    FLastCheck = CurrentMSecs();
    // No event loop runs between here and the caller's work, so the window gets its first chance
    // to paint now.
    QCoreApplication::processEvents();
}

void TfrmProgress::hideRun()
{
    QGuiApplication::setApplicationDisplayName(FOldTitle);
    hide();
    setWindowModality(Qt::NonModal);
    // The saved cursor comes back only if the default one is still set; a cursor that the caller
    // chose during the run is left alone.
    if (Screen::Cursor() == crDefault)
        Screen::SetCursor(FSaveCursor);
    FProgressState &= ~psProcessed;
    FormStorage.Save(*this);
    QCoreApplication::processEvents();
}

// Ends a run in one of two ways. Without a log in view the dialog goes at once; otherwise it stays
// up, still modal, and the display name and cursor are restored only when it is closed.
void TfrmProgress::finish()
{
    // isHidden asks whether the log itself was hidden, which Terminate relies on. isVisible would
    // also be false whenever the dialog around it is not on screen.
    if (LogIsEmpty() || redLog->isHidden()) {
        if (isVisible() || (FProgressState & psProcessed))
            hideRun();
        return;
    }
    // The user reads the log: the dialog stays with "Zavřít" and "Uložit".
    FProgressState &= ~psProcessed;
    // With psProcessed cleared, closeAsked now leads to the close button and further calls of
    // Increment do nothing.
    sbtInterrupt->hide();
    sbtClose->show();
    sbtSaveLog->show();
    sbtSaveLog->setEnabled(true);
    storeLogHeight();
}

// Moves the count without ending the run, even at the maximum; the end is noticed by the next
// Increment, which counts on from this value.
void TfrmProgress::SetValue(int Value)
{
    FValue = Value;
    gmtMeter->SetValue(Value);
}

void TfrmProgress::Increment(int Step)
{
    // Reports after an interrupt or a close are ignored, so a caller's loop may run on to its next
    // check without bringing the dialog back.
    if (!(FProgressState & psProcessed))
        return;
    FValue += Step;
    if (FProgressState & psMultiple) {
        FSubValue += Step;
        // Asked once per report and kept, because each call of repaintDue counts as a report and
        // may use up the interval.
        const bool repaint = repaintDue();
        if (repaint)
            repaintMultiple(Step);
        // The end is tested on every report, whether or not a repaint is due, so the throttle
        // cannot swallow the last one. Both counts must be full: the last step's own and the
        // number of steps.
        if (FSubValue >= gmtSubMeter->MaxValue() && FStepIndex >= FStepCount) {
            gmtSubMeter->SetPercent(100);
            gmtMeter->SetPercent(100);
            finish();
        } else if (repaint) {
            QCoreApplication::processEvents();
        }
        return;
    }
    if (FProgressState & psUnknownMaxCount) {
        // Nothing in this branch ends the run, as there is no maximum to reach; the caller has to
        // call Terminate. At position 95 a step of 10 gives 105, so the bar turns and goes on from
        // 5.
        FStepIndex += Step;
        // The bar bounces: every hundred steps it turns.
        if (FStepIndex >= 100) {
            FLeftToRight = !FLeftToRight;
            FStepIndex %= 100;
        }
        if (repaintDue()) {
            repaintUnknown();
            QCoreApplication::processEvents();
        }
        return;
    }
    // Too many reports are logged but do no harm to the ending: with a maximum of 10, a step from
    // 8 to 13 writes the warning, then the meter is set to 10 and the run finishes.
    if (FValue > gmtMeter->MaxValue()) {
        gmtMeter->SetValue(FValue);
        WriteLogLineFmt(mtWrn,
                        QStringLiteral("Metod: %s.Increment, Msg: Value out of range Caption: %s MaxValue: %d, Value: %d"),
                        {QStringLiteral("TfrmProgress"), windowTitle(), gmtMeter->MaxValue(), gmtMeter->Value()});
    }
    const bool repaint = repaintDue();
    if (repaint)
        repaintCounted();
    if (FValue >= gmtMeter->MaxValue()) {
        gmtMeter->SetValue(gmtMeter->MaxValue());
        finish();
    } else if (repaint) {
        QCoreApplication::processEvents();
    }
}

bool TfrmProgress::repaintDue()
{
    // Reading the clock costs more than a fast step of the caller's loop:
    // while the steps come faster than one a millisecond, the shared throttle
    // is asked only every few steps (at most every 16th), so that such loops
    // pay little for their reports; slower steps ask every time.
    if (++FCallsSinceCheck < FCheckStride)
        return false;
    FCallsSinceCheck = 0;
    const qint64 now = CurrentMSecs();
    const qint64 since = now - FLastCheck;
    FLastCheck = now;
    // The stride doubles with each reading that finds the same millisecond: 1, 2, 4, 8, 16. At a
    // stride of 4, three reports return at once and the fourth reads the clock. One reading with a
    // later time brings it back to 1.
    if (since == 0)
        FCheckStride = std::min(FCheckStride * 2, 16);
    else
        FCheckStride = 1;
    return IntervalElapsed(100);
}

void TfrmProgress::IncrementMultiple(int Step)
{
    if (!(FProgressState & psMultiple))
        return;
    // The zero step leaves FValue and FSubValue as they are. It serves to repaint the main meter
    // and to test for the end once the last step is counted.
    FStepIndex += Step;
    Increment(0);
}

void TfrmProgress::repaintMultiple(int Step)
{
    gmtSubMeter->SetValue(FSubValue);
    // Each step owns an equal share of the main meter. With 4 steps, 1 finished and the sub-meter
    // at 50 percent, that is 12.5 + 25 = 37.5, rounded to 38. A step of 0 comes after FStepIndex
    // was raised, when the sub-meter still shows the finished step; adding it would count that
    // step twice, giving 50 instead of 25.
    const double share = 100.0 / FStepCount;
    const int percent =
        Step == 0 ? roundEven(share * FStepIndex) : roundEven(gmtSubMeter->Percent() / double(FStepCount) + share * FStepIndex);
    gmtMeter->SetValue(percent);
    QGuiApplication::setApplicationDisplayName(QString::number(gmtMeter->Value()) + QStringLiteral(" % ") +
                                               gmtMeter->DisplayText());
}

void TfrmProgress::repaintUnknown()
{
    if (!(FProgressState & psShowProcessCaption))
        gmtMeter->SetCaption(QString::number(FValue));
    gmtMeter->SetDirectionDrift(FLeftToRight ? ddLeftToRight : ddRightToLeft);
    // On the way back the value shrinks: position 30 is drawn as 30 going right and as 70 going
    // left.
    gmtMeter->SetValue(FLeftToRight ? FStepIndex : 100 - FStepIndex);
    gmtMeter->Invalidate();
    QGuiApplication::setApplicationDisplayName(windowTitle());
}

void TfrmProgress::repaintCounted()
{
    gmtMeter->SetValue(FValue);
    const int max = gmtMeter->MaxValue();
    // Times are kept in milliseconds and passed to TimeToStr as fractions of a day.
    const qint64 elapsed = CurrentMSecs() - FStartTime;
    QString hint = QString::number(FValue) + QLatin1Char('/') + QString::number(max) + QStringLiteral("  ") +
                   TimeToStr(double(elapsed) / MSecsPerDay);
    // An estimate needs at least two units, which also keeps the division away from zero. After 10
    // seconds at 20 of 100, the other 80 need 40 seconds, shown as 41 because a second is added
    // until the maximum is reached.
    if (FValue >= 2) {
        double remaining = double(elapsed) / FValue * (max - FValue);
        if (FValue < max)
            remaining += 1000;
        hint += QStringLiteral("  ") + TimeToStr(std::max(0.0, remaining) / MSecsPerDay);
    }
    HintLbl->setText(hint);
    QGuiApplication::setApplicationDisplayName(QString::number(roundEven(FValue * 100.0 / max)) +
                                               QStringLiteral(" % ") + windowTitle());
}

void TfrmProgress::Terminate()
{
    // Hiding the log first makes finish close the dialog even when there are messages. Their text
    // is kept, so ShowLog can still present it until the next run clears it.
    redLog->hide();
    finish();
}

// --- interrupt and close ----------------------------------------------------------

void TfrmProgress::interruptClick()
{
    if (!(FProgressState & psProcessed))
        return;
    // An empty question means interrupting without asking. The text goes in as an argument, so a
    // percent sign in it is not read as a format.
    if (!FTerminateMsg.isEmpty() && !MessageQuestionFmt(QStringLiteral("%s"), {FTerminateMsg}))
        return;
    // This only marks the request and ends the display. The caller's work goes on until it checks
    // Interrupted.
    FProgressState |= psInterrupted;
    finish();
}

void TfrmProgress::closeClick()
{
    // While ShowLog waits, this ends its loop and ShowLog hides the dialog itself; hiding it here
    // as well would run hideRun too early.
    setModalResult(mrClose);
    // Closed outside the wait of ShowLog: the dialog goes.
    if (!(FProgressState & psShowLog) && isVisible())
        hideRun();
}

void TfrmProgress::setModalResult(int Result)
{
    FModalResult = Result;
    if (FWaitLoop)
        FWaitLoop->quit();
}

void TfrmProgress::closeAsked()
{
    // A run that may not be broken off ignores the request altogether. The disabled interrupt
    // button is the record of that choice.
    if ((FProgressState & psProcessed) && !(FProgressState & psShowLog)) {
        if (sbtInterrupt->isEnabled())
            interruptClick();
    } else {
        sbtClose->click();
    }
}

void TfrmProgress::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeAsked();
        e->accept();
        return;
    default:
        TxForm::keyPressEvent(e);
    }
}

void TfrmProgress::closeEvent(QCloseEvent* e)
{
    // The window goes only through the run's end or "Zavřít".
    e->ignore();
    closeAsked();
}

void TfrmProgress::reject() { closeAsked(); }

// --- the log ------------------------------------------------------------------------

bool TfrmProgress::LogIsEmpty() const { return redLog->document()->isEmpty(); }

// Given explicitly with each insertion, because text typed at the end of the log would otherwise
// take on the style of the message before it.
QTextCharFormat TfrmProgress::defaultFormat() const
{
    QTextCharFormat f;
    f.setFontFamilies({redLog->font().family()});
    // A font set in pixels reports a point size of -1, hence the fallback to 9.
    f.setFontPointSize(redLog->font().pointSizeF() > 0 ? redLog->font().pointSizeF() : 9);
    f.setForeground(QColor(Qt::black));
    f.setFontWeight(QFont::Normal);
    return f;
}

void TfrmProgress::restoreLogHeight()
{
    redLog->show();
    // The log is added below the height the dialog needs without it, so opening it does not
    // squeeze the meters.
    const int logHeight = FLogHeight != 0 ? FLogHeight : DefaultLogHeight;
    redLog->setMinimumHeight(0);
    layout()->activate();
    resize(width(), std::max(minimumSizeHint().height(), FMinHeight) + logHeight);
}

// The opposite of restoreLogHeight: a dialog 320 high with an FMinHeight of 120 stores 200. A
// dialog no taller than its minimum stores 0, which brings the default next time.
void TfrmProgress::storeLogHeight() { FLogHeight = height() <= FMinHeight ? 0 : height() - FMinHeight; }

namespace {

// Chooses between the two ways of AddMsgToLog. Only these opening tags count: a text with nothing
// but line break tags, or with a stray less-than sign, is plain, and its unknown tags remain
// visible, whereas typeMarkedText drops them.
bool hasMarks(const QString& Text)
{
    for (const char* mark : {"<b>", "<i>", "<u>", "<s>", "<font"})
        if (Text.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    return false;
}

// The attributes of a font tag: name="value with blanks" or name=value.
QMap<QString, QString> fontAttributes(const QString& Tag)
{
    // Names are lowered, so their case does not matter, and a repeated name keeps its last value.
    // For size=12 face="Courier New" the result maps size to 12 and face to Courier New.
    QMap<QString, QString> result;
    qsizetype i = 0;
    const qsizetype n = Tag.size();
    while (i < n) {
        while (i < n && Tag[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && Tag[i] != u'=' && !Tag[i].isSpace())
            ++i;
        const QString name = Tag.mid(nameStart, i - nameStart).toLower();
        while (i < n && Tag[i].isSpace())
            ++i;
        QString value;
        if (i < n && Tag[i] == u'=') {
            ++i;
            while (i < n && Tag[i].isSpace())
                ++i;
            if (i < n && Tag[i] == u'"') {
                const qsizetype close = Tag.indexOf(u'"', i + 1);
                // A quote that is never closed takes the rest of the tag as its value. The index
                // may then pass the end, which each loop here checks before reading.
                const qsizetype end = close < 0 ? n : close;
                value = Tag.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype start = i;
                while (i < n && !Tag[i].isSpace())
                    ++i;
                value = Tag.mid(start, i - start);
            }
        }
        // A stray equals sign yields an empty name; it has been stepped over by now and is left
        // out.
        if (!name.isEmpty())
            result.insert(name, value);
    }
    return result;
}

} // namespace

void TfrmProgress::AddMsgToLog(const QString& Text)
{
    if (Text.isEmpty())
        return;
    // Taken before anything is inserted: the first message fills the empty block that a document
    // starts with, later ones open a new block first.
    const bool hadLines = !LogIsEmpty();
    if (!hadLines) {
        restoreLogHeight();
        // The save button appears with the first message but stays disabled until finish or
        // ShowLog enables it.
        sbtSaveLog->show();
        sbtClose->show();
    }
    QTextCursor cursor(redLog->document());
    cursor.movePosition(QTextCursor::End);
    if (!hasMarks(Text)) {
        QString text = Text;
        text.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (hadLines || i > 0)
                cursor.insertBlock(QTextBlockFormat(), defaultFormat());
            cursor.insertText(lines[i], defaultFormat());
        }
    } else {
        if (hadLines) {
            // A line holding one blank parts a formatted message from the last.
            cursor.insertBlock(QTextBlockFormat(), defaultFormat());
            cursor.insertText(QStringLiteral(" "), defaultFormat());
            cursor.insertBlock(QTextBlockFormat(), defaultFormat());
        }
        QString text = Text;
        // Line ends become break tags because typeMarkedText opens a new block only for those. The
        // pair is replaced first, so that it gives one break and leaves no carriage return behind.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        typeMarkedText(text);
    }
    redLog->verticalScrollBar()->setValue(redLog->verticalScrollBar()->maximum());
}

// Gathers characters until a tag comes, writes them in the format valid so far, then lets the tag
// change that format. Styles are switches and not a stack: one closing tag ends a style however
// often it was opened.
void TfrmProgress::typeMarkedText(const QString& Text)
{
    QTextCursor cursor(redLog->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format = defaultFormat();
    const QTextCharFormat base = defaultFormat();
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            cursor.insertText(pending, format);
        pending.clear();
    };
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        const QChar c = Text[i];
        const qsizetype close = c == u'<' ? Text.indexOf(u'>', i + 1) : -1;
        if (close < 0) {
            // A "<" that no ">" closes is text.
            pending += c;
            ++i;
            continue;
        }
        const QString tag = Text.mid(i + 1, close - i - 1);
        const QString name = tag.section(QLatin1Char(' '), 0, 0).toLower();
        i = close + 1;
        // Must come before the format changes, or the text in front of the tag would take the
        // style that the tag starts.
        flush();
        if (name == QStringLiteral("br"))
            cursor.insertBlock(QTextBlockFormat(), format);
        else if (name == QStringLiteral("b"))
            format.setFontWeight(QFont::Bold);
        else if (name == QStringLiteral("/b"))
            format.setFontWeight(QFont::Normal);
        else if (name == QStringLiteral("i"))
            format.setFontItalic(true);
        else if (name == QStringLiteral("/i"))
            format.setFontItalic(false);
        else if (name == QStringLiteral("u"))
            format.setFontUnderline(true);
        else if (name == QStringLiteral("/u"))
            format.setFontUnderline(false);
        else if (name == QStringLiteral("s"))
            format.setFontStrikeOut(true);
        else if (name == QStringLiteral("/s"))
            format.setFontStrikeOut(false);
        else if (name == QStringLiteral("font")) {
            // The first four characters are the tag's name; what follows are its attributes. A
            // size that is not a positive number or an empty face leaves the present setting.
            const QMap<QString, QString> a = fontAttributes(tag.mid(4));
            bool ok = false;
            const int size = a.value(QStringLiteral("size")).toInt(&ok);
            if (ok && size > 0)
                format.setFontPointSize(size);
            if (a.contains(QStringLiteral("face")) && !a.value(QStringLiteral("face")).isEmpty())
                format.setFontFamilies({a.value(QStringLiteral("face"))});
            if (a.contains(QStringLiteral("color"))) {
                // The stored colour form: "$" and hexadecimal digits of blue,
                // green and red. Callers' texts are written for it.
                QString value = a.value(QStringLiteral("color")).trimmed();
                value.replace(QLatin1Char('#'), QLatin1Char('$'));
                if (value.startsWith(QLatin1Char('$'))) {
                    // The lowest byte is red, so $0000FF is red, and #0000FF as well, unlike in
                    // HTML. Digits that cannot be read leave the colour unchanged.
                    const uint bgr = value.mid(1).toUInt(&ok, 16);
                    if (ok)
                        format.setForeground(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
                } else {
                    const QColor named(value);
                    if (named.isValid())
                        format.setForeground(named);
                }
            }
        } else if (name == QStringLiteral("/font")) {
            // Returns to the log's default font and not to that of an enclosing font tag. Bold,
            // italic, underline and strikeout stay as they are.
            format.setFontPointSize(base.fontPointSize());
            format.setFontFamilies(base.fontFamilies().toStringList());
            format.setForeground(base.foreground());
        }
        // Every other tag is dropped.
    }
    flush();
}

QString TfrmProgress::LogText() const { return redLog->document()->toPlainText(); }

QString TfrmProgress::LogRtf() const { return DocumentToRtf(*redLog->document()); }

bool TfrmProgress::SaveLog(const QString& File) const
{
    const bool rtf = QFileInfo(File).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) == 0;
    // QSaveFile writes to a temporary file and puts it in place of the target on commit, so
    // leaving early does not touch an existing log.
    QSaveFile file(File);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    if (rtf) {
        bytes = LogRtf().toLatin1();
    } else {
        QString text = LogText();
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        // The saved text has CR LF at the end of every line, the last one included.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // UTF-8 with its mark, so that every character of the log survives
        // and editors know the encoding.
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8() + QByteArray("\r\n");
    }
    // A short write may surface only when the buffer is flushed, and a
    // commit would then put the cut file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return CommitWritten(file);
}

void TfrmProgress::saveClick()
{
    if (!svdLog->Execute())
        return;
    const QString file = svdLog->FileName();
    if (!SaveLog(file))
        MessageErrorFmt(QStringLiteral("Soubor %s nelze zapsat."), {file});
}

void TfrmProgress::ShowLog()
{
    if (LogIsEmpty())
        return;
    // Set before the dialog is shown: the flag makes closeClick leave the hiding to this method
    // and makes showRun return at once if a run is started during the wait.
    FProgressState |= psShowLog;
    // A dialog left open by finish still holds the title and cursor saved by showRun; saving them
    // again here would overwrite them with the run's own.
    if (!isVisible()) {
        FOldTitle = QGuiApplication::applicationDisplayName();
        FSaveCursor = Screen::Cursor();
        Screen::SetCursor(crDefault);
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    redLog->show();
    sbtInterrupt->hide();
    sbtClose->show();
    sbtSaveLog->show();
    sbtSaveLog->setEnabled(true);
    // A result from an earlier closing is dropped before the hook runs. If the hook closes the
    // dialog, the result is set by the time it is tested and no loop is started.
    FModalResult = mrNone;
    if (OnShowLogWait)
        OnShowLogWait(*this);
    if (FModalResult == mrNone) {
        QEventLoop loop;
        FWaitLoop = &loop;
        loop.exec();
        FWaitLoop = nullptr;
        // A loop that ended without a choice by the user counts as cancelled, so no caller sees 0
        // after a wait.
        if (FModalResult == mrNone)
            FModalResult = mrCancel;
    }
    FProgressState &= ~psShowLog;
    // Before hideRun, which saves the form's placement, so that the height the user gave the log
    // is the one stored.
    storeLogHeight();
    if (isVisible())
        hideRun();
}
