/*
 * Opens the users' log from the menu, gathers its cell texts into the caller's list and returns
 * once the log has closed; reading waits for Line, so a list still being filled is not taken as
 * complete.
 */
#include "journeys/UsersLogSteps.h"

#include "kernel/ida/gui/IdaBrowser.h"

namespace journey {

TScript ReadUsersLog(TJourney& J, QString Line, QStringList& LogCells)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Deník uživatelů  ...")});
    auto logShown = J.Window(QStringLiteral("Deník uživatelů"));
    QWidget* log = co_await logShown;
    auto listed = J.UntilTrue(QStringLiteral("the users log's lines"), [log, Line] { return Cells(log).contains(Line); },
                              5000);
    co_await listed;
    LogCells = Cells(log);
    if (auto* list = log->findChild<TidaBrowser*>()) {
        list->setFocus();
        // The cells after each page are appended without dropping repeats, so LogCells suits a
        // search, not a count of rows.
        for (int page = 0; page < 8; ++page) {
            J.Key(list, Qt::Key_PageDown);
            auto paged = J.Pause(100);
            co_await paged;
            LogCells << Cells(log);
        }
    }
    J.Key(log, Qt::Key_Escape);
    auto logGone = J.Gone(QStringLiteral("Deník uživatelů"));
    co_await logGone;
}

} // namespace journey
