// The administrator gives the program a web-map key and looks at a street:
// the key dialog from the settings menu (the server's key, checked), the
// view tool bar's Street View button, which the key enables, a click at the
// middle of the map window, which shows the Street View window with the
// place (the panel opens the desktop's browser here, its seam recording the
// address, so that nothing leaves the machine), the showing in the access
// log that the system menu's statistics browse, and the window's own hide
// button, which ends the mode. The key is in no text the user or the log
// sees. Then the end.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TbView.h"
#include "kernel/layers/streetview/StreetViewAccess.h"
#include "kernel/layers/streetview/StreetViewApiKeyDlg.h"
#include "kernel/layers/streetview/TwStreetView.h"
#include "kernel/layers/streetview/WebGMapsPanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace streetviewjourney {

using journey::TJourney;
using journey::TScript;

// Runs the program once through a coroutine script and judges it afterwards. The free functions
// look up the tool bar, its button, the tool window and the mode anew at each call and answer
// null, false or a default coordinate while a piece is missing, so the script's waits can poll
// them. The script copies what it sees into locals of the test, and the expectations follow once
// the run is over and the panel's static hooks are cleared. This key is typed into the dialog and
// afterwards searched for in the place line and the log lines.
const QString cKey = QStringLiteral("JourneyKey-0123456789abcdef");

// Null until Map, its GUI and the view tool bar all exist. The bar is asked for by its class, so a
// renamed caption does not matter.
QAction* StreetViewAction()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    auto* bar = gui ? qobject_cast<TTBView*>(gui->FindToolBar(TTBView::staticMetaObject)) : nullptr;
    return bar ? bar->actStreetView : nullptr;
}

// widgetForAction gives null for a bar that does not hold the action, so the first bar with a
// widget for it wins. The widget can exist and still be hidden, which is why the script asks
// isVisible before it clicks.
QWidget* ButtonOf(QAction* Action)
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main || !Action)
        return nullptr;
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (QWidget* w = bar->widgetForAction(Action))
            return w;
    return nullptr;
}

// A window that exists is not necessarily shown: the waits below ask ToolVisible as well.
TTwStreetView* StreetViewWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTwStreetView*>(gui->FindToolWindow(TTwStreetView::staticMetaObject)) : nullptr;
}

// Also false while Map or its OMD is missing, so a false answer alone does not prove that a
// running mode was ended.
bool StreetViewRunning()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->GetIsRunning(omStreetView);
}

// A missing link on the way gives a default coordinate, which a caller cannot tell from a real
// centre. The script therefore calls it after a map window is known to be there.
TMapCoordF MapCentre()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    return window && window->GetProjection() ? window->GetProjection()->Center() : TMapCoordF();
}

TEST(StreetViewJourney, AKeyIsChosenAndAPlaceOnTheMapIsShownAndLogged)
{
    QList<QUrl> opened;
    // The hooks are static, so they are set before the program starts. The first reports that no
    // web engine is usable, the second takes the address and answers true as if a browser had
    // opened. It holds opened by reference and must not outlive it.
    TWebGMapsPanel::WebEngineUsable = [] { return false; };
    TWebGMapsPanel::OpenUrl = [&opened](const QUrl& Url) {
        opened << Url;
        return true;
    };
    TJourney j;
    bool disabledWithoutKey = false;
    int modeAfterOk = -1;
    QString placeLine, panelText, statisticsUser;
    // Stays -1 when the log cannot be opened, while an opened log without records gives 0, so a
    // failed expectation tells the two apart.
    int logRows = -1;
    bool endedByHide = false;
    QStringList logLines;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        // The action is part of the condition because the step after the wait uses it without a
        // null check.
        auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] {
            TMapMainForm* main = TJourney::MainWindow();
            return main && !main->MdiArea()->subWindowList().isEmpty() && StreetViewAction();
        });
        co_await mapWindowUp;
        disabledWithoutKey = !StreetViewAction()->isEnabled();

        J.ChooseMenu({QStringLiteral("Nastavení"), QStringLiteral("Nastavení Google API Key ...")});
        auto dialogShown = J.Window(QStringLiteral("Nastavení Google API Key"));
        QWidget* dialog = co_await dialogShown;
        J.Click(dialog, QStringLiteral("Aktivovat"));
        J.Click(dialog, QStringLiteral("Serverový klíč"));
        J.Type(dialog, QStringLiteral("edtSrv"), cKey);
        J.Click(dialog, QStringLiteral("OK"));
        auto dialogGone = J.Gone(QStringLiteral("Nastavení Google API Key"));
        co_await dialogGone;
        // Read after the dialog is gone, so the value is the one that OK left behind.
        modeAfterOk = GetApiKeyMode();

        // ButtonOf belongs to the condition: the next step calls isVisible on its result
        // unchecked.
        auto enabled = J.UntilTrue(QStringLiteral("the Street View button enabled by the key"), [] {
            QAction* a = StreetViewAction();
            return a && a->isEnabled() && ButtonOf(a);
        });
        co_await enabled;
        // The button, or the tool bar's overflow menu when the bar is too
        // short to show it.
        if (QWidget* button = ButtonOf(StreetViewAction()); button->isVisible())
            J.Click(button);
        else
            QMetaObject::invokeMethod(StreetViewAction(), &QAction::trigger, Qt::QueuedConnection);
        // A trigger queued above has not run yet at this point; the event loop delivers it while
        // the script is suspended in this wait.
        auto running = J.UntilTrue(QStringLiteral("the Street View mode"), [] { return StreetViewRunning(); });
        co_await running;

        // The pointer comes over the map, then clicks there.
        const TMapCoordF centre = MapCentre();
        // The move carries no pressed button, so the window sees a hovering pointer. sendEvent
        // returns after the window has handled it, which puts the move before the click at the
        // same place.
        if (TMapWindow* window = TJourney::ActiveMapWindow()) {
            const QPoint at = TJourney::MapPixel(centre);
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(window, &move);
        }
        J.MapClick(centre);
        // The recorded address shows that the panel got as far as opening it, the visible window
        // that its labels can be read. Either one alone could come first.
        auto shown = J.UntilTrue(QStringLiteral("the Street View window with the place"), [&opened] {
            TTwStreetView* w = StreetViewWindow();
            return !opened.isEmpty() && w && w->ToolVisible();
        });
        co_await shown;
        placeLine = StreetViewWindow()->lblPlace->text();
        panelText = StreetViewWindow()->WebGMaps->StatusText();
        {
            // The inner block lets go of the script's log and data source before the menu opens
            // the statistics over the same log.
            TIdaError error;
            const IStreetViewAccessLogPtr log = TStreetViewAccessFile::Open(error);
            if (log) {
                logRows = log->RecordCount();
                const IidaDataSourcePtr source = log->GetDataSource();
                // The callback gets a bare record and the data source reads the field from it.
                // Each record overwrites the last value, which is enough as one row is expected.
                log->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
                    statisticsUser = source->GetValue(Rec, QStringLiteral("User")).toString();
                });
            }
        }

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Statistika přístupů StreetView ...")});
        auto statistics = J.Window(QStringLiteral("Statistika přístupů StreetView"));
        QWidget* browser = co_await statistics;
        J.Key(browser, Qt::Key_Escape);
        auto statisticsGone = J.Gone(QStringLiteral("Statistika přístupů StreetView"));
        co_await statisticsGone;

        J.Click(StreetViewWindow()->imgHide);
        // The window has to exist still and be hidden; a destroyed one would not end this wait.
        auto ended = J.UntilTrue(QStringLiteral("the mode ended by the hide button"), [] {
            TTwStreetView* w = StreetViewWindow();
            return !StreetViewRunning() && w && !w->ToolVisible();
        });
        co_await ended;
        endedByHide = true;
        // Taken after the mode has ended, so the lines cover everything from the typing of the key
        // to the hiding of the window.
        logLines = J.LogLines();

        auto closed = J.CloseProgram();
        co_await closed;
    });
    // Cleared before the first expectation, because a failing ASSERT leaves the test early and
    // opened dies with it.
    TWebGMapsPanel::WebEngineUsable = nullptr;
    TWebGMapsPanel::OpenUrl = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(disabledWithoutKey);
    EXPECT_EQ(modeAfterOk, 1);
    // An ASSERT, since first() below must not be called on an empty list. One click on the map has
    // to open one address, not two.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().contains(QStringLiteral("viewpoint=")));
    // The place line names the key in its masked form; the check further down makes sure that the
    // full key is not there too.
    EXPECT_TRUE(placeLine.contains(TfrmStreetViewApiKey::MaskKey(cKey))) << placeLine.toStdString();
    EXPECT_EQ(panelText, TWebGMapsPanel::TextInBrowser);
    EXPECT_EQ(logRows, 1);
    EXPECT_FALSE(statisticsUser.isEmpty());
    // A first character that is a digit would mean that the log gave the user's number instead of
    // the name.
    EXPECT_FALSE(statisticsUser.at(0).isDigit()) << "the user by name: " << statisticsUser.toStdString();
    EXPECT_TRUE(endedByHide);
    EXPECT_FALSE(placeLine.contains(cKey));
    EXPECT_FALSE(logLines.join(u'\n').contains(cKey));
}

} // namespace streetviewjourney
