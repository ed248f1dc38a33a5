// The identification that runs after the login only reads the map: a person
// who chooses a command that works on the data does not first have to find
// the way out of it. "Režimy → Identifikace" shows by its check mark whether
// the identification runs; "Nástroje → Spojit nehody do aktivního souboru
// ..." is offered while it runs, and choosing it ends the identification.
#include "journeys/Journey.h"

#include <QAction>
#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

namespace identificationrulejourney {

using journey::TJourney;
using journey::TScript;

const QStringList IdentItem = {QStringLiteral("Režimy"), QStringLiteral("Identifikace")};
const QStringList MergeItem = {QStringLiteral("Nástroje"), QStringLiteral("Spojit nehody do aktivního souboru ...")};

// What the person saw, step by step.
struct TSeen
{
    bool Checkable = false;
    bool CheckedAfterLogin = false;
    bool MergeOfferedDuringIdent = false;
    bool MergeDialogShown = false;
    bool CheckedAfterMerge = true;
    bool CheckedWhenChosen = false;
    bool CheckedWhenChosenAgain = true;
    // The program's own picture on its main window.
    bool OwnIcon = false;
};

bool Checked(const QStringList& Path)
{
    const QAction* a = TJourney::MenuItem(Path);
    return a && a->isChecked();
}

TEST(IdentificationRuleJourney, AWriteCommandEndsTheRunningIdentificationAndTheMenuShowsIt)
{
    TJourney j;
    TSeen s;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow(); });
        co_await mapUp;
        // The identification starts with the first map window.
        auto identOn = J.UntilTrue(QStringLiteral("the identification checked"), [] { return Checked(IdentItem); });
        co_await identOn;
        if (QWidget* main = TJourney::FrontWindow())
            s.OwnIcon = !main->windowIcon().isNull() &&
                        main->windowIcon().cacheKey() == QApplication::windowIcon().cacheKey() &&
                        !QApplication::windowIcon().pixmap(32, 32).isNull();
        const QAction* ident = TJourney::MenuItem(IdentItem);
        s.Checkable = ident && ident->isCheckable();
        s.CheckedAfterLogin = Checked(IdentItem);
        auto offered = J.UntilTrue(QStringLiteral("the merge command enabled"), [] {
            const QAction* a = TJourney::MenuItem(MergeItem);
            return a && a->isEnabled();
        });
        co_await offered;
        s.MergeOfferedDuringIdent = Checked(IdentItem);
        J.ChooseMenu(MergeItem);
        auto shown = J.Window(QStringLiteral("Spojení darad"));
        QWidget* dialog = co_await shown;
        s.MergeDialogShown = dialog != nullptr;
        s.CheckedAfterMerge = Checked(IdentItem);
        J.Click(dialog, QStringLiteral("Zavřít"));
        auto gone = J.Gone(QStringLiteral("Spojení darad"));
        co_await gone;

        // Chosen, it starts; chosen again, it ends.
        J.ChooseMenu(IdentItem);
        auto started = J.UntilTrue(QStringLiteral("the identification checked again"), [] { return Checked(IdentItem); },
                                   5000);
        co_await started;
        s.CheckedWhenChosen = Checked(IdentItem);
        J.ChooseMenu(IdentItem);
        auto ended = J.UntilTrue(QStringLiteral("the identification unchecked"), [] { return !Checked(IdentItem); },
                                 5000);
        co_await ended;
        s.CheckedWhenChosenAgain = Checked(IdentItem);

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(s.OwnIcon) << "the main window carries the program's picture";
    EXPECT_TRUE(s.Checkable) << "„Režimy → Identifikace“ shows its state";
    EXPECT_TRUE(s.CheckedAfterLogin) << "the identification runs after the login and the menu says so";
    EXPECT_TRUE(s.MergeOfferedDuringIdent) << "the merge is offered while the identification runs";
    EXPECT_TRUE(s.MergeDialogShown);
    EXPECT_FALSE(s.CheckedAfterMerge) << "the merge ended the identification";
    EXPECT_TRUE(s.CheckedWhenChosen);
    EXPECT_FALSE(s.CheckedWhenChosenAgain);
}

} // namespace identificationrulejourney
