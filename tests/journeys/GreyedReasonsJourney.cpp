// A newcomer on a fresh installation rests the pointer on what is greyed:
// the shapefile import in the menu, which needs an application file, and
// a tool-bar button whose command is greyed. Each shows its own reason in
// a tool tip and in the status bar, an enabled neighbour shows none of it
// (nor a tip left by the greyed one, whether the pointer comes to it in a
// menu opened anew or straight from the greyed entry), and no text of a command, a tool bar or a hint carries the program's
// markup.
#include "journeys/Journey.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/gui/HintMarkup.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace greyedreasonsjourney {

using journey::TJourney;
using journey::TScript;

const QStringList cImport{QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat")};

// Every text of an action, a tool bar's control or a hint that a person or
// a screen reader is given, where it begins with the program's markup.
QStringList MarkedTexts()
{
    QStringList found;
    const auto note = [&found](const QString& Where, const QString& Text) {
        if (Text.startsWith(u'%') || Text.contains(QStringLiteral("%LOGTEXT:")))
            found << Where + QStringLiteral(": ") + Text;
    };
    QSet<QAction*> actions;
    for (QWidget* w : QApplication::allWidgets()) {
        for (QAction* a : w->actions())
            actions.insert(a);
        for (QAction* a : w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            actions.insert(a);
        if (qobject_cast<QToolBar*>(w->parentWidget()) || qobject_cast<QToolBar*>(w)) {
            const QString where = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
            note(where + QStringLiteral(" tool tip"), w->toolTip());
            note(where + QStringLiteral(" status tip"), w->statusTip());
            note(where + QStringLiteral(" accessible name"), w->accessibleName());
            note(where + QStringLiteral(" accessible description"), w->accessibleDescription());
        }
    }
    for (QAction* a : std::as_const(actions)) {
        const QString where = a->objectName().isEmpty() ? TJourney::Plain(a->text()) : a->objectName();
        note(where + QStringLiteral(" text"), a->text());
        note(where + QStringLiteral(" tool tip"), a->toolTip());
        note(where + QStringLiteral(" status tip"), a->statusTip());
    }
    found.sort();
    return found;
}

// A shown button of a tool bar whose command is greyed with a reason of
// its own, the first in the order of the bars.
QToolButton* GreyedButton()
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main)
        return nullptr;
    for (QToolBar* bar : main->findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            QAction* a = b->defaultAction();
            if (!b->isVisible() || !a || a->isEnabled())
                continue;
            QString reason, hint;
            const QString markup = HintMarkup(*a);
            if (markup.startsWith(QStringLiteral("%LOGTEXT:")))
                SplitLogText(markup.mid(9), reason, hint);
            if (!reason.trimmed().isEmpty())
                return b;
        }
    }
    return nullptr;
}

// What the pointer at rest showed.
struct TRest
{
    bool Greyed = false;
    // The command's own hint as it reads it.
    QString Own;
    // Each text the tool tip and the status bar showed while it rested.
    QStringList ToolTips;
    QStringList StatusBar;
};

// Looks at the tool tip and the status bar while the pointer rests, as a
// person reads them in the 3 s it waits.
TScript Read(TJourney& J, TRest& Rest)
{
    for (int waited = 0; waited < 3000; waited += 100) {
        auto pause = J.Pause(100);
        co_await pause;
        const QString tip = TJourney::ShownToolTip();
        const QString status = TJourney::StatusBarHint();
        if (!tip.isEmpty() && !Rest.ToolTips.contains(tip))
            Rest.ToolTips << tip;
        if (!status.isEmpty() && !Rest.StatusBar.contains(status))
            Rest.StatusBar << status;
    }
}

struct TSeen
{
    QStringList Marked;
    // The pointer rests on the greyed import, moves to its enabled
    // neighbour in a menu opened anew, back to the import and to the
    // neighbour again in the menu still open.
    TRest Shapefile;
    TRest PointField;
    TRest ShapefileAgain;
    TRest PointFieldAgain;
    TRest Button;
};

// What the item at Path is before the pointer comes: greyed or not, and
// its own hint.
void Know(const QStringList& Path, TRest& Rest)
{
    QAction* item = TJourney::MenuItem(Path);
    Rest.Greyed = item && !item->isEnabled();
    Rest.Own = item ? item->statusTip() : QString();
}

// Rests the pointer on the menu item at Path for a while, as a person
// waits for the hint, and notes what shows; the menus stay open when
// Close is false, and the pointer then moves within them.
TScript RestOnMenuItem(TJourney& J, QStringList Path, TRest& Rest, bool Close)
{
    J.PointAtMenuItem(Path);
    auto read = Read(J, Rest);
    co_await read;
    if (Close)
        TJourney::CloseMenus();
}

// A greyed entry shows its own hint, which names the refusal, in the tool
// tip and the status bar alike, and no other tip.
void ExpectGreyedRest(const char* Where, const TRest& Rest)
{
    SCOPED_TRACE(Where);
    EXPECT_TRUE(Rest.Greyed);
    EXPECT_TRUE(Rest.Own.contains(QStringLiteral(" ("))) << Rest.Own.toStdString();
    EXPECT_EQ(Rest.ToolTips, QStringList{Rest.Own});
    EXPECT_TRUE(Rest.StatusBar.contains(Rest.Own)) << Rest.StatusBar.join(u'|').toStdString();
}

// An enabled entry shows its own hint in the status bar, no tool tip and
// nothing of the greyed import it came from.
void ExpectEnabledRest(const char* Where, const TRest& Rest)
{
    SCOPED_TRACE(Where);
    EXPECT_FALSE(Rest.Greyed);
    EXPECT_FALSE(Rest.Own.contains(QStringLiteral("hapefile"))) << Rest.Own.toStdString();
    EXPECT_TRUE(Rest.Own.isEmpty() || Rest.StatusBar.contains(Rest.Own)) << Rest.StatusBar.join(u'|').toStdString();
    EXPECT_TRUE(Rest.ToolTips.isEmpty()) << Rest.ToolTips.join(u'|').toStdString();
    EXPECT_TRUE(Rest.StatusBar.filter(QStringLiteral("hapefile")).isEmpty()) << Rest.StatusBar.join(u'|').toStdString();
}

TScript Steps(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto barUp = J.UntilTrue(QStringLiteral("a greyed tool-bar button with its reason"), [] { return GreyedButton(); });
    co_await barUp;
    auto settled = J.Pause(1000);
    co_await settled;
    // Every menu opened once builds its items.
    TJourney::MenuPaths();
    S.Marked = MarkedTexts();

    const QStringList shapefile = cImport + QStringList{QStringLiteral("grafiku ze souboru formátu Shapefile ...")};
    const QStringList pointField = cImport + QStringList{QStringLiteral("bodové pole ...")};
    for (TRest* rest : {&S.Shapefile, &S.ShapefileAgain})
        Know(shapefile, *rest);
    for (TRest* rest : {&S.PointField, &S.PointFieldAgain})
        Know(pointField, *rest);
    auto first = RestOnMenuItem(J, shapefile, S.Shapefile, true);
    co_await first;
    auto second = RestOnMenuItem(J, pointField, S.PointField, false);
    co_await second;
    auto third = RestOnMenuItem(J, shapefile, S.ShapefileAgain, false);
    co_await third;
    auto fourth = RestOnMenuItem(J, pointField, S.PointFieldAgain, true);
    co_await fourth;

    QToolButton* button = GreyedButton();
    S.Button.Greyed = button && !button->isEnabled();
    S.Button.Own = button ? button->toolTip() : QString();
    J.PointAt(button);
    auto read = Read(J, S.Button);
    co_await read;

    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(GreyedReasonsJourney, AGreyedCommandSaysWhyWhereThePointerRests)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Steps(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Marked.isEmpty()) << seen.Marked.join(u'\n').toStdString();

    ExpectGreyedRest("the greyed import", seen.Shapefile);
    ExpectEnabledRest("its enabled neighbour, in the menu opened anew", seen.PointField);
    ExpectGreyedRest("the greyed import again, in the menu still open", seen.ShapefileAgain);
    ExpectEnabledRest("its enabled neighbour again, in the menu still open", seen.PointFieldAgain);

    // The greyed button says why in its tool tip and in the status bar.
    EXPECT_TRUE(seen.Button.Greyed);
    EXPECT_FALSE(seen.Button.Own.isEmpty());
    EXPECT_EQ(seen.Button.ToolTips, QStringList{seen.Button.Own});
    EXPECT_TRUE(seen.Button.StatusBar.contains(seen.Button.Own)) << seen.Button.StatusBar.join(u'|').toStdString();

    const QStringList problems = journey.LogProblems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace greyedreasonsjourney
