// A user looks after what his graphic file depends on and who holds its
// objects: "Nástroje → Aktivní soubor → Externí databáze ..." on a new file
// asks whether to create the table, Yes opens the editor of the external
// databases, and OK stores the (empty) table, so that opened again it asks
// nothing; "Seznamy → Zámky objektů ..." lists the locks of the active file
// in the lock browser, which he closes.
#include "journeys/Journey.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace linktablesjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

const QString EditorTitle = QStringLiteral("Tabulka externích databází – ODKAZY");

struct TSeen
{
    QString Status;
    bool StoredAfterOk = false;
    bool AskedAgain = true;
    QString LockCaption;
};

bool StoredTable()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    return file && std::dynamic_pointer_cast<IObjLinkTable>(file->ObjectRead(TGrfIdt::Make(137, 0, 0, 0)));
}

TScript LinkTablesAndLocks(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto created = CreateGraphicFile(J, QStringLiteral("ODKAZY"));
    co_await created;

    const QStringList command{QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                              QStringLiteral("Externí databáze ...")};
    J.ChooseMenu(command);
    auto asked = J.Message(QStringLiteral("Soubor neobsahuje tabulku externích databází."));
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    auto shown = J.Window(EditorTitle);
    QWidget* editor = co_await shown;
    if (auto* status = editor->findChild<TcrStatusBar*>(QStringLiteral("stbObjLinkTable")))
        S.Status = status->Panels().Items(0)->Text();
    J.Click(editor, QStringLiteral("OkBtn"));
    auto closed = J.Gone(EditorTitle);
    co_await closed;
    S.StoredAfterOk = StoredTable();

    // Opened again, the stored table comes without a question.
    J.ChooseMenu(command);
    auto again = J.Window(EditorTitle);
    QWidget* reopened = co_await again;
    S.AskedAgain = !TJourney::MessageText(TJourney::FrontWindow()).isEmpty();
    J.Click(reopened, QStringLiteral("CancelBtn"));
    auto cancelled = J.Gone(EditorTitle);
    co_await cancelled;

    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Zámky objektů ...")});
    auto locks = J.Window(QStringLiteral("zámky objektů - ODKAZY"));
    QWidget* browser = co_await locks;
    S.LockCaption = browser->windowTitle();
    J.Key(browser, Qt::Key_Escape);
    auto browserClosed = J.Gone(QStringLiteral("zámky objektů - ODKAZY"));
    co_await browserClosed;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(LinkTablesAndLocksJourney, AUserCreatesTheExternalDatabasesTableAndLooksAtTheLocks)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return LinkTablesAndLocks(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Status, QStringLiteral(" Počet souborů : 0"));
    EXPECT_TRUE(seen.StoredAfterOk);
    EXPECT_FALSE(seen.AskedAgain);
    EXPECT_EQ(seen.LockCaption, QStringLiteral("zámky objektů - ODKAZY"));
}

} // namespace linktablesjourney
