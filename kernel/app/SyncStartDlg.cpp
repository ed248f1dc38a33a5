/*
 * Polls the application-server client for the state of the synchronisation and decides whether the
 * user has to see anything. Execute is the entry: it takes one reading through ReadState and
 * leaves when there is no project or the reading is fresh, else it opens the dialog online or
 * shows a single message offline. While the dialog is open, a one-second timer takes a new reading
 * through the same ReadState and IsFresh, repaints the labels and closes the dialog once the
 * reading is fresh.
 */
#include "kernel/app/SyncStartDlg.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/TimeSpanText.h"
#include "kernel/controls/Resources.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ages are counted in days, the unit of TDateTime, so 1.0 / 24 is one hour.
constexpr double cFreshDays = 1.0 / 24;
// Above this age the offline warning appears and counts down to cForbidDays.
constexpr double cWarnDays = 2;
// Used only to choose and word the warning; this class switches no editing off.
constexpr double cForbidDays = 4;

} // namespace

TSyncStartDlg::TSyncStartDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SyncStartDlg"));
    setWindowTitle(QStringLiteral("Synchronizace"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* top = new QFrame(this);
    auto* icoPanel = new QFrame(top);
    icoPanel->setFrameShape(QFrame::Panel);
    icoPanel->setFrameShadow(QFrame::Sunken);
    StateIco = new QLabel(icoPanel);
    StateIco->setObjectName(QStringLiteral("StateIco"));
    StateIco->setFixedSize(23, 23);
    StateIco->setScaledContents(true);
    auto* icoLay = new QHBoxLayout(icoPanel);
    icoLay->setContentsMargins(2, 2, 2, 2);
    icoLay->addWidget(StateIco);
    StateMsgLbl = new QLabel(top);
    StateMsgLbl->setObjectName(QStringLiteral("StateMsgLbl"));
    StateMsgLbl->setWordWrap(true);
    StateMsgLbl->setMinimumWidth(280);
    Progress = new QProgressBar(top);
    Progress->setObjectName(QStringLiteral("Progress"));
    // A bar without range runs as a marquee.
    Progress->setRange(0, 0);
    Progress->setTextVisible(false);
    Progress->setMaximumHeight(8);
    auto* row = new QHBoxLayout;
    row->addWidget(icoPanel, 0, Qt::AlignTop);
    row->addWidget(StateMsgLbl, 1);
    auto* topLay = new QVBoxLayout(top);
    topLay->addLayout(row);
    topLay->addWidget(Progress);

    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    InterruptBtn = new QPushButton(QStringLiteral("Pokračovat"), this);
    InterruptBtn->setObjectName(QStringLiteral("InterruptBtn"));
    InterruptBtn->setToolTip(
        QStringLiteral("Pokračovat ve startu mapy přestože některé editační funkce nebudou nejspíše dostupné"));
    // The dialog ends with 1 when it is closed here or by a fresh reading, and with 2 when the
    // user chooses to go on.
    connect(sbtClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(InterruptBtn, &QPushButton::clicked, this, &TSyncStartDlg::InterruptBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(InterruptBtn);
    buttons->addWidget(sbtClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(top);
    lay->addLayout(buttons);

    // Only the interval is set here; polling begins in FormShown, so a dialog that is built but
    // not shown asks nothing.
    Timer.setInterval(1000);
    connect(&Timer, &QTimer::timeout, this, &TSyncStartDlg::TimerTimer);
}

// Any state other than the two named ones gets the error image, 200.
int TSyncStartDlg::StateImage(TSyncInfoState State)
{
    switch (State) {
    case sisProjectOk:
        return 199;
    case sisProjectNotFound:
        return 202;
    case sisError:
        break;
    }
    return 200;
}

// Without a registry or a client the answer is sisProjectNotFound, not the struct's default
// sisError, and Execute therefore passes silently. SyncInfo fills several results, of which only
// the state, the message and the last synchronisation time are kept.
TSyncStartState TSyncStartDlg::ReadState()
{
    TSyncStartState s;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc) {
        s.State = sisProjectNotFound;
        return s;
    }
    TSyncProjectState project = psError;
    TSyncProjectTables tables;
    TSyncOnlineInfo online;
    TSyncProjectStat stat;
    s.State = asc->SyncInfo(asc->GetDbProxy(ltGrf), project, s.Message, tables, online, stat);
    s.LastSyncTime = stat.LastSyncTime;
    return s;
}

// A time of 0 means never synchronised and is not fresh. Half an hour ago gives about 0.021 days,
// below 0.042, and is fresh; two hours give 0.083 and are not.
bool TSyncStartDlg::IsFresh(const TSyncStartState& State)
{
    return State.State == sisProjectOk && State.LastSyncTime != 0 && Now() - State.LastSyncTime < cFreshDays;
}

// The larger limit is tested first, since an age above four days is also above two. An age of 3
// days gives the middle text with 3 days elapsed and 4 - 3 = 1 day left; an age of exactly 2 days
// gives no text.
QString TSyncStartDlg::OfflineWarning(TDateTime LastSyncTime)
{
    if (LastSyncTime == 0)
        return QStringLiteral("Nebylo provedeno sesynchronizování databáze");
    const double since = Now() - LastSyncTime;
    if (since > cForbidDays)
        return QStringLiteral("Příliš dlouho nebyla provedena synchronizace!<br>Je zakázána tvorba a editace dat!");
    if (since > cWarnDays)
        return QStringLiteral("Již ") + TimeSpanText(since) + QStringLiteral(" nebyla provedena synchronizace<br>") +
               QStringLiteral("Za ") + TimeSpanText(cForbidDays - since) +
               QStringLiteral(" bude zakázána tvorba a editace dat!");
    return {};
}

void TSyncStartDlg::Execute()
{
    const TSyncStartState state = ReadState();
    // Without a synchronisation project (the embedded server has none)
    // there is nothing to wait for or to warn about; asking at every login
    // would only stop the user.
    if (state.State == sisProjectNotFound || IsFresh(state))
        return;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const TSyncKeyMode mode = asc ? asc->GetSyncKeyMode() : smOnline;
    if (mode == smOnline) {
        TSyncStartDlg dlg(MapMainForm());
        // The result is not looked at: closing, going on and a fresh reading all return to the
        // caller alike.
        dlg.DoExecute();
        return;
    }
    const QString warning = OfflineWarning(state.LastSyncTime);
    if (!warning.isEmpty())
        MessageWarning(warning);
}

void TSyncStartDlg::FormShown()
{
    // The first poll comes before the timer's first tick, so the icon and message do not stay
    // empty for a second.
    TimerTimer();
    Timer.start();
}

void TSyncStartDlg::TimerTimer()
{
    const TSyncStartState state = ReadState();
    if (IsFresh(state)) {
        Timer.stop();
        done(1);
        return;
    }
    // The icon is painted on a plain button-coloured square, so a missing picture leaves an empty
    // square and not the icon of the previous state.
    QPixmap pic(23, 23);
    pic.fill(palette().color(QPalette::Button));
    if (const TAplikRes* res = AplikRes()) {
        QPainter p(&pic);
        const QImage img = res->ImagesGUI.GetPicture(StateImage(state.State));
        if (!img.isNull())
            p.drawImage(QRect(0, 0, 23, 23), img);
    }
    StateIco->setPixmap(pic);
    // The label's pixmap does not tell which image it came from; the property keeps the number.
    StateIco->setProperty("StateImage", StateImage(state.State));
    Progress->setVisible(state.State == sisProjectOk);
    StateMsgLbl->setText(state.Message);
}

void TSyncStartDlg::InterruptBtnClick()
{
    // Stopped first, so that no later poll ends the dialog a second time with 1.
    Timer.stop();
    done(2);
}
