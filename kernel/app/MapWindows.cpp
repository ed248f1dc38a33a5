/*
 * Keeps up to four map windows in an array indexed by window number and brings the desktop
 * settings, the window switcher and the preview into line with it. Loading, CreateNew and Open
 * each obtain a window from the replaceable maker, load its settings and then enter it through
 * SetWindow, the one place where a slot changes. Commands for all windows go through ForEach,
 * which works on a copy of the array. The active window is remembered as a number, apart from the
 * slots, so it may name an empty one.
 */
#include "kernel/app/MapWindows.h"

#include "kernel/app/TbWinSwitch.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/UserSettings.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/display/TwPreview.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/CfgStorage.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <cmath>

namespace {

const QString cWindows = QStringLiteral("Windows");
const QString cVisible = QStringLiteral("Visible");
const QString cActive = QStringLiteral("Active");

// Callers may set bit 128 on a window's number; it names the same window.
constexpr TWinID cNumberMask = 0x7F;

// Only the four coordinates count, each compared with 0.0001. A single coordinate of 0.5 makes the
// view usable, and so do two equal corners away from the origin.
bool IsEmpty(const TMapRectF& R)
{
    // The angle alone makes no view.
    constexpr double Tiny = 0.0001;
    return std::abs(R.P1.X) < Tiny && std::abs(R.P1.Y) < Tiny && std::abs(R.P2.X) < Tiny && std::abs(R.P2.Y) < Tiny;
}

// The widget that closes with the window: its MDI child frame when it has one.
QWidget* FrameOf(const IMapWindowPtr& Window)
{
    // The window interface is cast across to the widget behind it. A window from another maker
    // need not be a widget; the result is then null.
    auto* widget = dynamic_cast<QWidget*>(Window.get());
    if (!widget)
        return nullptr;
    // addSubWindow makes the MDI frame the parent of the window, so the parent is the frame to
    // close.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
        return sub;
    return widget;
}

// The user's settings of the program: the map windows' placement, as the
// other windows keep theirs.
std::unique_ptr<QSettings> PlacementStore()
{
    return OpenUserSettings();
}

// A map window of that number in Area, closing with its frame, where it was
// when it last closed with the program.
IMapWindowPtr MakeMdiWindow(QMdiArea* Area, TWinID WinID)
{
    if (!Area)
        return nullptr;
    // The window starts without a parent; addSubWindow hands it to the frame, which deletes it
    // along with itself.
    auto* window = new TMapWindow(nullptr, WinID);
    QMdiSubWindow* sub = Area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->SetPlacementStore(PlacementStore);
    window->RestorePlacement();
    // addSubWindow does not show the frame, so it is shown here unless restoring the placement
    // already did that.
    if (!sub->isVisible())
        sub->show();
    return window->Intf();
}

} // namespace

IMapCfgStoragePtr DesktopStorage()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

TMapWindows::TMapWindows(QMdiArea* Area) : FArea(Area)
{
    // FArea is read at each call, not captured: once the client area is destroyed it is null and
    // no window is made.
    FMaker = [this](TWinID WinID) { return MakeMdiWindow(FArea, WinID); };
}

QString TMapWindows::Section(TWinID WinID) { return cWindows + QLatin1Char('\\') + QString::number(WinID); }

IMapWindowPtr TMapWindows::Make(TWinID WinID) const { return FMaker ? FMaker(WinID) : nullptr; }

int TMapWindows::Count() const
{
    int n = 0;
    for (const IMapWindowPtr& w : FWin)
        n += w ? 1 : 0;
    return n;
}

// Number 130 is masked to 2 and gives window 2; number 7 stays 7, is out of range and gives null.
IMapWindowPtr TMapWindows::GetWindow(TWinID WinID) const
{
    const TWinID n = WinID & cNumberMask;
    return n < WinIDCount ? FWin[n] : nullptr;
}

void TMapWindows::SetWindow(TWinID WinID, const IMapWindowPtr& Window)
{
    const TWinID n = WinID & cNumberMask;
    // Both numbers are compared without bit 128: a window numbered 129 may go into slot 1, but not
    // into slot 2. A null window passes and empties the slot.
    if (n >= WinIDCount || (Window && (Window->GetWinID() & cNumberMask) != n)) {
        WriteLogLine(mtWrn, QStringLiteral("TMapWindows.SetWindow: okno č. %1 nelze uložit pod číslo %2")
                                .arg(Window ? int(Window->GetWinID()) : -1)
                                .arg(int(WinID)));
        return;
    }
    FWin[n] = Window;
    TMapToolBar::UpdateControlls<TTBWinSwitch>();
    TTwPreview::Update();
}

IMapWindowPtr TMapWindows::GetActiveWindow() const { return GetWindow(FActive); }

void TMapWindows::LoadConfiguration(const IMapCfgStoragePtr& Cfg)
{
    for (TWinID n = 0; n < WinIDCount; ++n) {
        // A slot already filled is skipped, so loading again never replaces an open window.
        // Without storage every slot is skipped and the fallback at the end applies.
        if (!Cfg || FWin[n] || !Cfg->ReadBoolean(Section(n), cVisible, false))
            continue;
        const IMapWindowPtr window = Make(n);
        if (!window)
            continue;
        if (IsEmpty(FInitRect))
            window->LoadConfiguration(Cfg, true, nullptr);
        else {
            // Only the first window opened takes the given view.
            const TMapRectF rect = FInitRect;
            FInitRect = TMapRectF();
            window->LoadConfiguration(Cfg, true, &rect);
        }
        window->RefreshCfg();
        SetWindow(n, window);
    }
    const int active = Cfg ? Cfg->ReadInteger(cWindows, cActive, 0) : 0;
    // The stored number can be any integer, so it is checked before it serves as an index.
    if (active >= 0 && active < WinIDCount)
        if (const IMapWindowPtr window = FWin[size_t(active)])
            window->FocusWindow();
    // With nothing reopened, the user still gets one window, set up from the desktop storage and
    // not from Cfg.
    if (Count() == 0)
        CreateNew(true);
}

void TMapWindows::SaveConfiguration(const IMapCfgStoragePtr& Cfg)
{
    if (!Cfg)
        return;
    for (TWinID n = 0; n < WinIDCount; ++n) {
        // Written for closed windows too; otherwise an older true would reopen them at the next
        // load.
        Cfg->WriteBoolean(Section(n), cVisible, FWin[n] != nullptr);
        if (FWin[n])
            FWin[n]->SaveConfiguration(Cfg);
    }
    const IMapWindowPtr active = GetActiveWindow();
    Cfg->WriteInteger(cWindows, cActive, active ? int(active->GetWinID() & cNumberMask) : 0);
}

void TMapWindows::ForEach(const std::function<void(IMapWindow&)>& Call) const
{
    // A call may close a window: the open ones are taken first.
    const std::array<IMapWindowPtr, WinIDCount> open = FWin;
    for (const IMapWindowPtr& w : open)
        if (w)
            Call(*w);
}

void TMapWindows::SetCursor(int16_t Cursor, bool Refresh)
{
    ForEach([&](IMapWindow& W) { W.SetCursor(Cursor, Refresh); });
}

void TMapWindows::DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                             bool Refresh)
{
    ForEach([&](IMapWindow& W) { W.DrawObject(Draw, Canvas, Quality, Refresh); });
}

void TMapWindows::RedrawSelect()
{
    ForEach([](IMapWindow& W) { W.RedrawSelect(); });
}

void TMapWindows::RedrawModes()
{
    ForEach([](IMapWindow& W) { W.RedrawModes(); });
}

void TMapWindows::RefreshCfg()
{
    ForEach([](IMapWindow& W) { W.RefreshCfg(); });
}

// Takes the lowest free number: with 0 and 2 open, the new window is 1. A failed make ends the
// search, and null also means that all numbers are taken.
IMapWindowPtr TMapWindows::CreateNew(bool SetProjection)
{
    for (TWinID n = 0; n < WinIDCount; ++n) {
        if (FWin[n])
            continue;
        const IMapWindowPtr window = Make(n);
        if (!window)
            return nullptr;
        window->LoadConfiguration(DesktopStorage(), SetProjection, nullptr);
        window->RefreshCfg();
        SetWindow(n, window);
        return window;
    }
    return nullptr;
}

IMapWindowPtr TMapWindows::Open(TWinID WinID)
{
    const TWinID n = WinID & cNumberMask;
    if (n >= WinIDCount || FWin[n])
        return nullptr;
    const IMapWindowPtr window = Make(n);
    if (!window)
        return nullptr;
    window->LoadConfiguration(DesktopStorage(), true, nullptr);
    SetWindow(n, window);
    return window;
}

void TMapWindows::CloseAll()
{
    for (TWinID n = 0; n < WinIDCount; ++n) {
        const IMapWindowPtr window = FWin[n];
        if (!window)
            continue;
        // Closing only schedules the frame's end: it goes now, so that no
        // window outlives the list's user.
        const QPointer<QWidget> frame = FrameOf(window);
        window->Close();
        SetWindow(n, nullptr);
        delete frame.data();
    }
}

void TMapWindows::ArrangeCascade()
{
    if (FArea)
        FArea->cascadeSubWindows();
}

void TMapWindows::Tile(bool SideBySide)
{
    if (!FArea)
        return;
    QList<QMdiSubWindow*> subs;
    // Creation order keeps each window's place the same whichever was used last. Hidden and
    // minimised windows take no share of the area.
    for (QMdiSubWindow* sub : FArea->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            subs << sub;
    if (subs.isEmpty())
        return;
    const QRect area = FArea->viewport()->rect();
    const int count = int(subs.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = subs.at(i);
        if (sub->isMaximized())
            sub->showNormal();
        // The last one takes what the division leaves over.
        if (SideBySide) {
            // Three windows in a width of 1000 get 333 each at 0, 333 and 666; the last is 334
            // wide, so no strip stays uncovered.
            const int w = area.width() / count;
            sub->setGeometry(i * w, 0, i == count - 1 ? area.width() - i * w : w, area.height());
        } else {
            const int h = area.height() / count;
            sub->setGeometry(0, i * h, area.width(), i == count - 1 ? area.height() - i * h : h);
        }
    }
}

void TMapWindows::ArrangeTileVertical() { Tile(true); }

void TMapWindows::ArrangeTileHorizontal() { Tile(false); }

void TMapWindows::SetActive(TWinID WinID)
{
    // An out-of-range number leaves the previous active window in force. The slot itself is not
    // checked, so GetActiveWindow may return null afterwards.
    const TWinID n = WinID & cNumberMask;
    if (n >= WinIDCount)
        return;
    FActive = n;
    TTwLayerDisplay::SetWinId(n);
    TTwPreview::Update();
}
