// A user looks at what the program is and what is new in it, and opens the
// own configuration by its key: the about dialog from the help menu with the
// program's engine and the server's application, the news as their report,
// and F10 for the configuration dialog, each closed again; then the end
// through the menu.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrTreeView.h"

#include <QLabel>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace helpandsettingsjourney {

using journey::TJourney;
using journey::TScript;

// The texts of the about dialog's tree, name and value of each line.
QStringList TreeLines(QWidget* Dialog)
{
    QStringList out;
    auto* tree = Dialog ? Dialog->findChild<TcrTreeView*>(QStringLiteral("Tree")) : nullptr;
    if (!tree)
        return out;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (const auto* d = tree->GetNodeData<QPair<QString, QString>>(n))
            out << d->first + QStringLiteral(" = ") + d->second;
    return out;
}

TEST(HelpAndSettingsJourney, AboutNewsAndTheConfigurationAreShownAndClosed)
{
    TJourney j;
    QString appName;
    QStringList aboutLines;
    bool newsShown = false, cfgShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] {
            TMapMainForm* main = TJourney::MainWindow();
            return main && !main->MdiArea()->subWindowList().isEmpty();
        });
        co_await mapWindowUp;

        J.ChooseMenu({QStringLiteral("Nápověda"), QStringLiteral("O aplikaci ...")});
        auto aboutShown = J.Window(QStringLiteral("O aplikaci"));
        QWidget* about = co_await aboutShown;
        if (auto* name = qobject_cast<QLabel*>(TJourney::Control(about, QStringLiteral("lblAppName"))))
            appName = name->text();
        aboutLines = TreeLines(about);
        J.Click(about, QStringLiteral("Zavřít"));
        auto aboutGone = J.Gone(QStringLiteral("O aplikaci"));
        co_await aboutGone;

        J.ChooseMenu({QStringLiteral("Nápověda"), QStringLiteral("Novinky ...")});
        auto newsWindow = J.Window(QStringLiteral("Novinky"));
        QWidget* news = co_await newsWindow;
        newsShown = true;
        J.Click(news, QStringLiteral("Zavřít"));
        auto newsGone = J.Gone(QStringLiteral("Novinky"));
        co_await newsGone;

        J.Key(TJourney::MainWindow(), Qt::Key_F10);
        auto cfgWindow = J.Window(QStringLiteral("Nastavení uživatele"));
        QWidget* cfg = co_await cfgWindow;
        cfgShown = true;
        J.Click(cfg, QStringLiteral("CancelBtn"));
        auto cfgGone = J.Gone(QStringLiteral("Nastavení uživatele"));
        co_await cfgGone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(appName.isEmpty());
    EXPECT_TRUE(aboutLines.filter(QStringLiteral("Databázové rozhraní = SQLite: ")).size() == 1)
        << aboutLines.join(u'\n').toStdString();
    EXPECT_TRUE(aboutLines.contains(QStringLiteral("Připojení = Nesíťová verze, VAD Avozod linkovaný v DLL")))
        << aboutLines.join(u'\n').toStdString();
    EXPECT_TRUE(newsShown);
    EXPECT_TRUE(cfgShown);
}

} // namespace helpandsettingsjourney
