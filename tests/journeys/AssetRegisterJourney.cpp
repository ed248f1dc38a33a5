// A user logs in and makes a graphic file active; "Seznamy → Majetková
// evidence" holds the code books and the history overview. "Přehled historie
// majetkové evidence ..." opens the overview of the file's (still empty)
// history, which he closes; the batch setting under "Nástroje → Majetková
// evidence" waits, disabled, for a selection. He then draws a point,
// selects it and opens the batch setting of new assets: the form lists the
// objects whose level keeps the register, and he closes it with "Návrat".
#include "journeys/Journey.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/registers/gui/SettingPEHistoryDlg.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace assetregisterjourney {

using journey::ChooseSelectionMode;
using journey::CreateGraphicFile;
using journey::TJourney;
using journey::DrawPointOfOwnLevel;
using journey::TScript;

const QString ReviewTitle = QStringLiteral("Přehled historie majetkové evidence");

struct TSeen
{
    QString Title;
    bool CodeBookThere = false;
    bool BatchThere = false;
    bool BatchEnabled = true;
};

TScript AssetRegister(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto created = CreateGraphicFile(J, QStringLiteral("MAJETEK"));
    co_await created;

    S.CodeBookThere = TJourney::MenuItem({QStringLiteral("Seznamy"), QStringLiteral("Majetková evidence"),
                                          QStringLiteral("Číselníky"), QStringLiteral("Typ dokladu")}) != nullptr;
    const QAction* batch =
        TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Majetková evidence"),
                            QStringLiteral("Dávkové nastavení majetkové evidence"), QStringLiteral("Změna ceny")});
    S.BatchThere = batch != nullptr;
    S.BatchEnabled = batch && batch->isEnabled();

    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Majetková evidence"),
                  QStringLiteral("Přehled historie majetkové evidence ...")});
    auto shown = J.Window(ReviewTitle);
    QWidget* browser = co_await shown;
    S.Title = browser->windowTitle();
    J.Key(browser, Qt::Key_Escape);
    auto closed = J.Gone(ReviewTitle);
    co_await closed;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(AssetRegisterJourney, AUserOpensTheHistoryOverviewFromTheBrowsersMenu)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return AssetRegister(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Title, ReviewTitle);
    EXPECT_TRUE(seen.CodeBookThere);
    EXPECT_TRUE(seen.BatchThere);
    EXPECT_FALSE(seen.BatchEnabled);
}

namespace {

int SelectCount()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->SelectCount() : -1;
}

const QString BatchTitle = QStringLiteral("Dávkové nastavení majetkové evidence");

struct TBatchSeen
{
    bool EnabledBefore = true;
    bool EnabledAfter = false;
    int Rows = -1;
    bool RunEnabled = false;
    bool Closed = false;
    QStringList OpenErrors;
};

TScript BatchOfNewAssets(TJourney& J, TBatchSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto created = CreateGraphicFile(J, QStringLiteral("MAJETEKB"));
    co_await created;
    const QStringList receipt{QStringLiteral("Nástroje"), QStringLiteral("Majetková evidence"), BatchTitle,
                              QStringLiteral("Nový majetek (příjem)")};
    const QAction* batch = TJourney::MenuItem(receipt);
    S.EnabledBefore = batch && batch->isEnabled();

    auto selecting = ChooseSelectionMode(J);
    co_await selecting;
    TMapCoordF centre;
    auto drawn = DrawPointOfOwnLevel(J, QStringLiteral("MAJETEKB"), centre);
    co_await drawn;
    auto selectingAgain = ChooseSelectionMode(J);
    co_await selectingAgain;
    J.MapClick(centre);
    auto one = J.UntilTrue(QStringLiteral("the point selected"), [] { return SelectCount() == 1; });
    co_await one;
    auto enabled = J.UntilTrue(QStringLiteral("the batch of new assets enabled"), [receipt] {
        const QAction* a = TJourney::MenuItem(receipt);
        return a && a->isEnabled();
    });
    co_await enabled;
    S.EnabledAfter = true;

    J.ChooseMenu(receipt);
    // A fresh data folder has no GINIS code books yet: the form says so for
    // each table it could not open, and opens all the same.
    QWidget* form = nullptr;
    for (int i = 0; i < 3 && !form; ++i) {
        auto front = J.Until(QStringLiteral("the batch form or an open error"), [] {
            QWidget* w = TJourney::FrontWindow();
            const bool error = TJourney::MessageText(w).startsWith(QStringLiteral("Nepodařilo se otevřít"));
            return w && (w->windowTitle() == BatchTitle || error) ? w : nullptr;
        });
        QWidget* w = co_await front;
        if (w->windowTitle() == BatchTitle) {
            form = w;
        } else {
            S.OpenErrors << TJourney::MessageText(w);
            J.Key(w, Qt::Key_Return);
            auto gone = J.UntilTrue(QStringLiteral("the open error answered"),
                                    [w = QPointer<QWidget>(w)] { return !w || !w->isVisible(); });
            co_await gone;
        }
    }
    if (!form)
        co_return;
    if (auto* dialog = qobject_cast<TSettingPEHistoryDlg*>(form)) {
        S.Rows = int(dialog->PESettings.size());
        S.RunEnabled = dialog->btnSpustit->isEnabled();
    }
    J.Click(form, QStringLiteral("Návrat"));
    auto closed = J.Gone(BatchTitle);
    co_await closed;
    S.Closed = true;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

} // namespace

TEST(AssetRegisterJourney, AUserOpensTheBatchOfNewAssetsForTheSelectedObjectsFromTheToolsMenu)
{
    TJourney journey;
    // A fresh data folder has no GINIS code books: the form says it cannot open them.
    journey.ExpectInLog(QStringLiteral("Nepodařilo se otevřít"));
    TBatchSeen seen;
    const int code = journey.Run([&](TJourney& J) { return BatchOfNewAssets(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(seen.EnabledBefore);
    EXPECT_TRUE(seen.EnabledAfter);
    ASSERT_GE(seen.Rows, 0);
    // "Spustit" is there for the objects the register keeps, and only then.
    EXPECT_EQ(seen.RunEnabled, seen.Rows > 0);
    EXPECT_TRUE(seen.Closed);
    for (const QString& error : seen.OpenErrors)
        EXPECT_TRUE(error.contains(QStringLiteral("CodeFile_PE"))) << error.toStdString();
}

} // namespace assetregisterjourney
