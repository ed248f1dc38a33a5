// A user looks at what the program is and what is new in it, opens the own
// configuration by its key and, as the administrator, the server's sessions
// and modules: the about dialog from the help menu with the program's engine
// and connection, the news as their report, F10 for the configuration
// dialog, the sessions and the modules from the system menu, each closed
// again; then the end.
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
    QString sessionsStatus, modulesStatus;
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

        // The administrator looks at the sessions of the server: this
        // program's own one is there.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Aktivní relace ...")});
        auto sessionsShown = J.Window(QStringLiteral("Aktivní relace"));
        QWidget* sessions = co_await sessionsShown;
        if (auto* status = qobject_cast<QLabel*>(TJourney::Control(sessions, QStringLiteral("stbClients"))))
            sessionsStatus = status->text();
        J.Click(sessions, QStringLiteral("Zavřít"));
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Moduly serveru ...")});
        auto modulesShown = J.Window(QStringLiteral("Moduly serveru"));
        QWidget* modules = co_await modulesShown;
        if (auto* status = qobject_cast<QLabel*>(TJourney::Control(modules, QStringLiteral("StatusBar"))))
            modulesStatus = status->text();
        J.Click(modules, QStringLiteral("Zavřít"));
        auto modulesGone = J.Gone(QStringLiteral("Moduly serveru"));
        co_await modulesGone;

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
    // The embedded server knows this one session and has no plug-ins.
    EXPECT_EQ(sessionsStatus, QStringLiteral(" Počet aktivních relací : 1"));
    EXPECT_EQ(modulesStatus, QStringLiteral(" Počet modulů: 0"));
}

} // namespace helpandsettingsjourney
