// Logged in as the administrator on a fresh installation, every enabled item
// of every menu of the main window and every enabled button of its shown
// tool bars is chosen once, as a person tries out a new program: each
// dialog that opens is cancelled, each message answered, each window closed
// and each mode ended. Every command must show something; what each did is
// printed. The items that end the session are left to the journey that
// ends the program.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/StatusBarMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusTipEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <gtest/gtest.h>

namespace everycommandonce {

using journey::TJourney;
using journey::TScript;

// The items that end the session, lock it or log in anew.
bool EndsSession(const QStringList& Path)
{
    static const QStringList captions = {QStringLiteral("Konec"), QStringLiteral("Odhlá"),
                                         QStringLiteral("Přihlá"), QStringLiteral("Zamknout")};
    for (const QString& c : captions)
        if (Path.last().startsWith(c) && (c != QStringLiteral("Zamknout") || Path.first() == QStringLiteral("Systém")))
            return true;
    return false;
}

// How long a command that shows nothing at once is given: the first answer
// may be slow on a busy machine (a dialog made for the first time), what
// follows it comes at once.
constexpr int cFirstQuietMs = 2500;
constexpr int cQuietMs = 400;

QString Quoted(const QString& Text) { return QStringLiteral("„") + Text + QStringLiteral("“"); }

// What a person sees of the program besides its dialogs: its windows, the
// map windows, tool windows and tool bars, the clipboard and the running
// modes.
struct TSight
{
    QList<QPointer<QWidget>> Windows;
    QList<QPointer<QMdiSubWindow>> MapWindows;
    QList<QPointer<QDockWidget>> ToolWindows;
    QString Modes;
    QStringList Facts;
    // How often the window in front has drawn its map: a command that only
    // draws it again (a repaint, the view it already shows) is seen by the
    // map being drawn.
    int Redraws = 0;

    static TSight Now()
    {
        TSight s;
        TMapMainForm* main = MapMainForm();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != main && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
                w != QApplication::activeModalWidget()) {
                s.Windows << w;
                s.Facts << QStringLiteral("window ") + Quoted(w->windowTitle());
            }
        if (!main)
            return s;
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
            s.MapWindows << sub;
            s.Facts << QStringLiteral("map window %1%2")
                           .arg(Quoted(sub->windowTitle()),
                                sub->isMaximized() ? QStringLiteral(" maximised") : QString());
        }
        for (QDockWidget* dock : main->findChildren<QDockWidget*>())
            if (dock->isVisible()) {
                s.ToolWindows << dock;
                s.Facts << QStringLiteral("tool window ") + Quoted(dock->windowTitle());
            }
        for (QToolBar* bar : main->findChildren<QToolBar*>())
            if (bar->isVisible())
                s.Facts << QStringLiteral("tool bar %1%2")
                               .arg(Quoted(bar->windowTitle()),
                                    bar->isMovable() ? QString() : QStringLiteral(" locked"));
        if (QMdiSubWindow* active = main->MdiArea()->activeSubWindow()) {
            s.Facts << QStringLiteral("in front: ") + Quoted(active->windowTitle());
            // The view of the window in front: where it looks, at what scale
            // and turned how far.
            if (auto* map = active->findChild<TMapWindow*>()) {
                s.Redraws = map->RedrawCount();
                if (const IMapProjectionPtr pr = map->GetProjection())
                    s.Facts << QStringLiteral("view [%1, %2] 1:%3 %4 rad")
                                   .arg(pr->Center().Y, 0, 'f', 1)
                                   .arg(pr->Center().X, 0, 'f', 1)
                                   .arg(pr->Scale(), 0, 'f', 1)
                                   .arg(pr->Rotation(), 0, 'f', 4);
            }
        }
        if (const QMimeData* clip = QApplication::clipboard()->mimeData())
            s.Facts << QStringLiteral("clipboard %1").arg(clip->formats().join(u','));
        if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr) {
            s.Modes = omd->RunningModesStr();
            s.Facts << QStringLiteral("mode ") + Quoted(s.Modes);
        }
        return s;
    }
};

QString RunningModes()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->RunningModesStr() : QString();
}

// One command tried: where it is, and what it did.
struct TTried
{
    QString Where;
    QStringList Did;
    bool Dead = false;
    // Lines the command wrote to the log about a piece the program lacks.
    QStringList Missing;
};

// The log's lines about a missing piece written since Count lines.
QStringList MissingSince(const TJourney& J, qsizetype Count)
{
    return J.LogLines().mid(Count).filter(QStringLiteral("není k dispozici"));
}

struct TReport
{
    QList<TTried> Tried;
    QStringList Disabled;
    QStringList Left;
    QStringList Opened;
    // What the map windows wrote over the map on the fresh installation.
    QStringList MapErrors;
    // The disabled commands whose hint a person reads as empty or with
    // markup, with what he reads.
    QStringList BadHints;
    // The tool-bar buttons that show words instead of a picture.
    QStringList NoPicture;
};

// Whether the icon draws something at the size of a tool-bar button.
bool Visible(const QIcon& Icon)
{
    if (Icon.isNull())
        return false;
    const QImage image = Icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// A table that cannot be opened, in the words of the open error.
bool OpenError(const QString& Text)
{
    return Text.contains(QStringLiteral("Nepodařilo se otevřít")) || Text.contains(QStringLiteral("tabulka neexistuje"));
}

// What a person reads in the status bar's hint panel while the pointer is
// over a command with the hint Tip.
QString ReadHint(const QString& Tip)
{
    TMapMainForm* main = TJourney::MainWindow();
    TStatusBarMgr* bar = main ? main->StatusBarMgr() : nullptr;
    if (!bar)
        return Tip;
    QStatusTipEvent hover(Tip);
    QApplication::sendEvent(main, &hover);
    bar->Update();
    for (const QLabel* panel : bar->ShownPanels())
        if (panel->toolTip() == QStringLiteral("Rychlá nápověda"))
            return panel->text().trimmed();
    return Tip;
}

// Notes the hint of a disabled command when a person would read it as
// nothing or see its markup.
void CheckDisabledHint(TReport& Report, const QString& Where, const QAction& Item)
{
    const QString read = ReadHint(Item.statusTip());
    if (read.isEmpty() || read.contains(u'%') || read.contains(u'<'))
        Report.BadHints << Where + QStringLiteral(": ") + Quoted(read);
}

// Waits for what the command shows, and takes it away again as a person
// does: a dialog or message is cancelled with Escape, a window closed, a
// mode ended with Escape, a switched item switched back. Did gets what was
// seen, nothing when the command showed nothing.
TScript Answer(TJourney& J, QAction* Item, bool Checked, TSight Before, QStringList& Did, QString Where,
               std::function<void()> Again, TReport& Report)
{
    QPointer<QAction> item(Item);
    const qint64 Icon = Item ? Item->icon().cacheKey() : 0;
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer quiet;
        quiet.start();
        const int opened = Report.Opened.size();
        const int patience = round == 0 ? cFirstQuietMs : cQuietMs;
        auto answered = J.UntilTrue(QStringLiteral("the command's answer"), [&] {
            const bool itemChanged = item && (item->isChecked() != Checked || item->icon().cacheKey() != Icon);
            const TSight seen = TSight::Now();
            return QApplication::activeModalWidget() || seen.Facts != Before.Facts || seen.Redraws != Before.Redraws ||
                   Report.Opened.size() != opened || itemChanged || quiet.elapsed() > patience;
        });
        co_await answered;
        if (Report.Opened.size() != opened)
            Did << QStringLiteral("opened ") + Quoted(Report.Opened.last());
        if (auto* progress = qobject_cast<TMultiProgressDlg*>(QApplication::activeModalWidget());
            progress && !progress->Levels().IsEmpty()) {
            // A run in progress: a person waits for it to end.
            QPointer<TMultiProgressDlg> running(progress);
            auto ran = J.UntilTrue(QStringLiteral("the run %1 to end").arg(Quoted(progress->windowTitle())),
                                   [running] { return !running || !running->isVisible() || running->Levels().IsEmpty(); },
                                   120000);
            co_await ran;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QPointer<QWidget> dialog(modal);
            const QString text = TJourney::MessageText(modal);
            Did << (text.isEmpty() ? QStringLiteral("dialog ") + Quoted(modal->windowTitle().trimmed())
                                   : QStringLiteral("message ") + Quoted(text.simplified()));
            J.Key(modal, Qt::Key_Escape);
            QElapsedTimer clock;
            clock.start();
            auto escaped = J.UntilTrue(QStringLiteral("the dialog to close"),
                                 [&] { return !dialog || !dialog->isVisible() || clock.elapsed() > 2000; });
            co_await escaped;
            if (dialog && dialog->isVisible()) {
                // Escape did not close it: its cancelling button does.
                for (const QString& caption : {QStringLiteral("Zrušit"), QStringLiteral("Storno"), QStringLiteral("Ne"),
                                               QStringLiteral("Zavřít"), QStringLiteral("Konec"), QStringLiteral("OK")})
                    if (TJourney::Control(dialog, caption)) {
                        J.Click(dialog, caption);
                        break;
                    }
                auto cancelled = J.UntilTrue(QStringLiteral("the dialog %1 to close").arg(Quoted(dialog->windowTitle())),
                                     [&] { return !dialog || !dialog->isVisible(); });
                co_await cancelled;
            }
            continue;
        }
        const TSight now = TSight::Now();
        const bool itemChanged = item && (item->isChecked() != Checked || item->icon().cacheKey() != Icon);
        if (now.Facts == Before.Facts && !itemChanged) {
            // The window chosen in the windows' list is in front: it was so
            // already, and it stays.
            TMapMainForm* main = TJourney::MainWindow();
            QMdiSubWindow* active = main ? main->MdiArea()->activeSubWindow() : nullptr;
            if (Did.isEmpty() && active && Where.startsWith(QStringLiteral("Okna → ")) &&
                Where.endsWith(active->windowTitle()))
                Did << QStringLiteral("in front: ") + Quoted(active->windowTitle());
            if (Did.isEmpty() && now.Redraws != Before.Redraws)
                Did << QStringLiteral("the map drawn again");
            break;
        }
        bool acted = false;
        for (const QPointer<QWidget>& w : now.Windows)
            if (w && !Before.Windows.contains(w)) {
                Did << QStringLiteral("window ") + Quoted(w->windowTitle());
                w->close();
                acted = true;
            }
        QList<QPointer<QMdiSubWindow>> closedMaps;
        for (const QPointer<QMdiSubWindow>& sub : now.MapWindows)
            if (sub && !Before.MapWindows.contains(sub)) {
                Did << QStringLiteral("map window ") + Quoted(sub->windowTitle());
                sub->close();
                closedMaps << sub;
                acted = true;
            }
        if (!closedMaps.isEmpty()) {
            // A map window that is still busy with its first picture closes
            // when it is done: the next command finds it gone.
            auto mapsGone = J.UntilTrue(QStringLiteral("the new map window to close"), [&closedMaps] {
                for (const QPointer<QMdiSubWindow>& sub : closedMaps)
                    if (sub && sub->isVisible())
                        return false;
                return true;
            });
            co_await mapsGone;
        }
        for (const QPointer<QDockWidget>& dock : now.ToolWindows)
            if (dock && !Before.ToolWindows.contains(dock)) {
                Did << QStringLiteral("tool window ") + Quoted(dock->windowTitle());
                dock->close();
                acted = true;
            }
        if (const QString modes = RunningModes(); modes != Before.Modes) {
            Did << QStringLiteral("mode ") + Quoted(modes);
            // Escape breaks a mode off; a mode that stays (the base modes
            // stay until another is chosen) gives way to the one that ran
            // before, chosen in the modes' menu as a person would.
            J.Key(TJourney::MainWindow(), Qt::Key_Escape);
            QElapsedTimer clock;
            clock.start();
            const QString before = Before.Modes;
            auto escaped = J.UntilTrue(QStringLiteral("the mode to end"),
                                       [&] { return RunningModes() == before || clock.elapsed() > 1000; });
            co_await escaped;
            if (RunningModes() != before) {
                const QString base = before.section(QStringLiteral(" - "), -1);
                QStringList back;
                for (const QStringList& path : TJourney::MenuPaths())
                    if (path.size() == 2 && path.first() == QStringLiteral("Režimy") && path.last().startsWith(base))
                        back = path;
                if (!back.isEmpty() && TJourney::MenuItem(back) && TJourney::MenuItem(back)->isEnabled())
                    J.ChooseMenu(back);
                clock.restart();
                auto restored = J.UntilTrue(QStringLiteral("the mode to give way"),
                                            [&] { return RunningModes() == before || clock.elapsed() > 2000; });
                co_await restored;
                const QStringList cancel{QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")};
                if (RunningModes() != before && TJourney::MenuItem(cancel) && TJourney::MenuItem(cancel)->isEnabled()) {
                    J.ChooseMenu(cancel);
                    clock.restart();
                    auto broken = J.UntilTrue(QStringLiteral("the mode to break off"),
                                              [&] { return RunningModes() == before || clock.elapsed() > 2000; });
                    co_await broken;
                    if (RunningModes() == before)
                        Did << QStringLiteral("Escape left it running: ended by „Přerušit režim“");
                }
                if (RunningModes() != before) {
                    // A mode that runs over another ends as it began.
                    Again();
                    clock.restart();
                    auto again = J.UntilTrue(QStringLiteral("the mode to end when chosen again"),
                                             [&] { return RunningModes() == before || clock.elapsed() > 2000; });
                    co_await again;
                    if (RunningModes() == before)
                        Did << QStringLiteral("Escape left it running: ended by choosing it again");
                }
                if (!Did.last().startsWith(QStringLiteral("Escape")))
                    Did << (RunningModes() == before
                                ? QStringLiteral("Escape left it running: %1 chosen again").arg(Quoted(base))
                                : QStringLiteral("it could not be ended"));
                if (RunningModes() != before) {
                    ADD_FAILURE() << Where.toStdString() << ": the mode " << RunningModes().toStdString()
                                  << " could not be ended";
                    co_return;
                }
            }
            acted = true;
        }
        if (!acted && item && item->icon().cacheKey() != Icon) {
            Did << QStringLiteral("its picture changed");
            acted = true;
            break;
        }
        if (!acted && item && item->isCheckable() && item->isChecked() != Checked) {
            Did << (item->isChecked() ? QStringLiteral("switched on") : QStringLiteral("switched off"));
            // Switched back, so that what follows sees the program as it was.
            Again();
            auto switchedBack = J.UntilTrue(QStringLiteral("the item to switch back"),
                                 [&] { return !item || item->isChecked() == Checked; });
            co_await switchedBack;
            acted = true;
        }
        if (!acted) {
            // Something else changed that a person sees (the view's scale,
            // a tool bar, the place of a window): the command answered.
            QStringList changed;
            for (const QString& f : now.Facts)
                if (!Before.Facts.contains(f))
                    changed << f;
            for (const QString& f : Before.Facts)
                if (!now.Facts.contains(f))
                    changed << QStringLiteral("no ") + f;
            Did << QStringLiteral("changed: ") + changed.join(QStringLiteral(", "));
            break;
        }
        auto settled = J.Pause(20);
        co_await settled;
        Before = TSight::Now();
    }
}


// The map has been drawn and the commands have taken their state again.
TScript MapDrawn(TJourney& J)
{
    auto idle = J.UntilTrue(QStringLiteral("the map to be drawn"), [] { return !IsAppState(asProcess); });
    co_await idle;
    auto updated = J.Pause(20);
    co_await updated;
}

// Which of the program's commands one walk tries: the items of the first or
// the second half of the menu bar (halved by the number of items, whole
// menus each), or the buttons of the shown tool bars that no menu offers.
// Each walk on a program of its own, so that none grows too long for one
// test.
enum class TWalk { FirstMenus, LastMenus, ToolBars };

// The menus of the menu bar's first half: those before the one in which the
// half of all enabled items is reached (the disabled ones cost no time).
QSet<QString> FirstHalfMenus(const QList<QStringList>& Paths)
{
    QStringList menus;
    QHash<QString, int> items;
    int all = 0;
    for (const QStringList& path : Paths) {
        if (!menus.contains(path.first()))
            menus << path.first();
        const QAction* item = TJourney::MenuItem(path);
        if (item && item->isEnabled()) {
            ++items[path.first()];
            ++all;
        }
    }
    QSet<QString> first;
    int count = 0;
    for (const QString& menu : menus) {
        if (2 * (count + items[menu]) > all && !first.isEmpty())
            break;
        count += items[menu];
        first << menu;
    }
    return first;
}

TScript EveryCommand(TJourney& J, TReport& Report, TWalk Walk)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    // The first map window is up and the commands have their state.
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] {
        TMapMainForm* main = TJourney::MainWindow();
        return main && !main->MdiArea()->subWindowList().isEmpty();
    });
    co_await mapWindowUp;
    auto firstSettled = J.Pause(200);
    co_await firstSettled;
    auto firstDrawn = MapDrawn(J);
    co_await firstDrawn;
    Report.MapErrors = journey::MapReportRows();

    QList<const QAction*> tried;
    const QList<QStringList> paths = TJourney::MenuPaths();
    const QSet<QString> firstMenus = FirstHalfMenus(paths);
    // The tool-bar walk only needs to know which commands a menu offers.
    const auto walked = [&](const QStringList& Path) {
        return Walk == TWalk::FirstMenus ? firstMenus.contains(Path.first())
                                         : Walk == TWalk::LastMenus && !firstMenus.contains(Path.first());
    };
    for (const QStringList& path : paths) {
        const QString where = path.join(QStringLiteral(" → "));
        if (EndsSession(path)) {
            if (walked(path))
                Report.Left << where;
            tried << TJourney::MenuItem(path);
            continue;
        }
        QAction* item = TJourney::MenuItem(path);
        // An item that an earlier command took away (a closed window's entry).
        if (!item)
            continue;
        tried << item;
        if (!walked(path))
            continue;
        if (!item->isEnabled()) {
            Report.Disabled << where + QStringLiteral(" — ") + ReadHint(item->statusTip());
            CheckDisabledHint(Report, where, *item);
            continue;
        }
        // A person waits for the map to be drawn before the next command:
        // while it draws, the commands that need the view are greyed.
        QPointer<QAction> waiting(item);
        auto drawn = MapDrawn(J);
        co_await drawn;
        item = waiting ? waiting.data() : TJourney::MenuItem(path);
        if (!item)
            continue;
        TTried t{where, {}, false, {}};
        const bool checked = item->isChecked();
        const TSight before = TSight::Now();
        const qsizetype logged = J.LogLines().size();
        // A menu built as it opens ("Zobrazit nástroje") frees its old items
        // then: the answer is read from the item that now stands there.
        QPointer<QAction> chosen(item);
        J.ChooseMenu(path);
        std::fprintf(stderr, "trying %s\n", where.toUtf8().constData());
        QAction* answering = chosen ? chosen.data() : TJourney::MenuItem(path);
        auto menuAnswered =
            Answer(J, answering, checked, before, t.Did, where, [&J, path] { J.ChooseMenu(path); }, Report);
        co_await menuAnswered;
        t.Dead = t.Did.isEmpty();
        t.Missing = MissingSince(J, logged);
        Report.Tried << t;
    }

    // The buttons of the shown tool bars that the menus did not offer.
    TMapMainForm* main = TJourney::MainWindow();
    for (QToolBar* bar : main && Walk == TWalk::ToolBars ? main->findChildren<QToolBar*>() : QList<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            QAction* action = button->defaultAction();
            if (!bar->isVisible() || !button->isVisible() || !action)
                continue;
            // Every button shows a picture, the menus' commands too: one a
            // person sees, not an empty frame of the image strip. A button
            // whose command has no image (the scale box shows the scale)
            // shows its words.
            const bool hasImage = action->property("ImageIndex").toInt() > 0;
            if (hasImage && !Visible(button->icon().isNull() ? action->icon() : button->icon()))
                Report.NoPicture << QStringLiteral("%1 → %2 (obrázek %3)")
                                        .arg(Quoted(bar->windowTitle()), Quoted(TJourney::Plain(action->text())))
                                        .arg(action->property("ImageIndex").toInt());
            if (tried.contains(action))
                continue;
            tried << action;
            auto drawn = MapDrawn(J);
            co_await drawn;
            const QString where = QStringLiteral("tool bar %1 → %2")
                                      .arg(Quoted(bar->windowTitle()), Quoted(TJourney::Plain(action->text())));
            if (!action->isEnabled()) {
                Report.Disabled << where + QStringLiteral(" — ") + ReadHint(action->statusTip());
                CheckDisabledHint(Report, where, *action);
                continue;
            }
            TTried t{where, {}, false, {}};
            const TSight before = TSight::Now();
            const qsizetype logged = J.LogLines().size();
            std::fprintf(stderr, "trying %s\n", where.toUtf8().constData());
            J.Click(button);
            auto buttonAnswered = Answer(J, action, action->isChecked(), before, t.Did, where, [&J, button] { J.Click(button); },
                            Report);
            co_await buttonAnswered;
            t.Dead = t.Did.isEmpty();
            t.Missing = MissingSince(J, logged);
            Report.Tried << t;
        }

    // A person lets the map that the last command redraws finish before he
    // ends the program.
    auto lastDrawn = MapDrawn(J);
    co_await lastDrawn;
    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

// Runs one walk over a program of its own, prints what each command did and
// checks that every enabled one showed something.
void TryEveryCommand(TWalk Walk)
{
    TJourney journey;
    journey.ReadsItsOwnLog();
    TReport report;
    // A browser opened for a help page is another program: the journey
    // notes what it was asked to show.
    const auto openUrl = std::exchange(TMapKernelActions::OpenUrl, [&report](const QUrl& Url) {
        report.Opened << Url.toString();
        return true;
    });
    const int code = journey.Run([&report, Walk](TJourney& J) { return EveryCommand(J, report, Walk); });
    TMapKernelActions::OpenUrl = openUrl;
    EXPECT_EQ(code, 0);

    std::printf("Every command once (%s): %d items chosen, %d disabled, %d left to the end of the session\n",
                Walk == TWalk::FirstMenus ? "first menus"
                : Walk == TWalk::LastMenus ? "last menus"
                                           : "tool bars", int(report.Tried.size()), int(report.Disabled.size()),
                int(report.Left.size()));
    for (const TTried& t : report.Tried)
        std::printf("  %s: %s\n", t.Where.toUtf8().constData(),
                    t.Dead ? "NOTHING"
                           : t.Did.join(QStringLiteral("; ")).toUtf8().constData());
    for (const QString& d : report.Disabled)
        std::printf("  disabled: %s\n", d.toUtf8().constData());
    for (const QString& l : report.Left)
        std::printf("  left: %s\n", l.toUtf8().constData());

    EXPECT_FALSE(report.Tried.isEmpty());
    // A fresh installation has nothing wrong to say on its map.
    EXPECT_TRUE(report.MapErrors.isEmpty()) << report.MapErrors.join(QStringLiteral(" | ")).toStdString();
    // A disabled command says why in words a person reads.
    EXPECT_TRUE(report.BadHints.isEmpty()) << report.BadHints.join(QStringLiteral("\n")).toStdString();
    // Every button whose command has an image shows a picture.
    EXPECT_TRUE(report.NoPicture.isEmpty()) << report.NoPicture.join(QStringLiteral("\n")).toStdString();
    for (const TTried& t : report.Tried) {
        // A command whose data do not exist yet is disabled with that
        // reason instead of answering with the open error of its table.
        for (const QString& did : t.Did)
            EXPECT_FALSE(OpenError(did)) << t.Where.toStdString() << ": " << did.toStdString();
        EXPECT_FALSE(t.Dead) << t.Where.toStdString() << " showed nothing";
        // A command that reaches for a piece the program lacks should have
        // been disabled with its reason instead.
        EXPECT_TRUE(t.Missing.isEmpty())
            << t.Where.toStdString() << " logged: " << t.Missing.join(QStringLiteral(" | ")).toStdString();
    }
    // Every command tried and cancelled is a normal path: the log has no
    // error and no warning, but for the log's copy of a warning that a
    // command showed on the screen as its answer.
    QStringList shown;
    for (const TTried& t : report.Tried)
        for (const QString& did : t.Did)
            if (did.startsWith(QStringLiteral("message „")))
                shown << did.mid(9).chopped(1);
    QStringList problems;
    for (const QString& line : journey.LogProblems())
        if (!line.contains(QStringLiteral(" WRN: ")) || !shown.contains(line.section(QStringLiteral(" WRN: "), 1)))
            problems << line;
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(EveryCommandOnce, EveryEnabledItemOfTheFirstMenusShowsWhatItDid) { TryEveryCommand(TWalk::FirstMenus); }

TEST(EveryCommandOnce, EveryEnabledItemOfTheLastMenusShowsWhatItDid) { TryEveryCommand(TWalk::LastMenus); }

TEST(EveryCommandOnce, EveryEnabledToolButtonShowsWhatItDid) { TryEveryCommand(TWalk::ToolBars); }

} // namespace everycommandonce
