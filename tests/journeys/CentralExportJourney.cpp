// A collision place moved to the central server from the menu, in the RZV
// variant ("/setup rzv=true"): the user names the connection to the
// police's protocol database (an ODBC data source the police keep, here a
// SQLite file through the SQLite ODBC driver, made with SQLite's own
// library), draws a collision place with its case number taken from a
// protocol and a sketch object beside it; "Nástroje → Aktivní soubor → Exportovat → export míst
// střetu do centrální databáze ..." opens the collision places' browser,
// the user picks the place and confirms. With a central connection file
// naming this installation's own data folder the program says that the two
// servers are the same and moves nothing; naming another folder, the place
// and its sketch leave the active file and are found in "MistaStretu" of
// the server over that folder, which starts there as a new installation.
#include "journeys/Journey.h"

#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/server/Asc.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace centralexportjourney {

using journey::TJourney;
using journey::TScript;

namespace {

const QStringList cCommand = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                              QStringLiteral("Exportovat"),
                              QStringLiteral("export míst střetu do centrální databáze ...")};

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// The police's protocol database as they keep it.
const QStringList cProtocols{
    QStringLiteral("CREATE TABLE Protokoly (CJ TEXT, _406 TEXT, SKODA TEXT, DCN TEXT, MISTO TEXT)"),
    QStringLiteral("INSERT INTO Protokoly VALUES ('KRPA-1/2026', 'chodec', '8000 Kč', '2026-02-11 08:15:00', 'U školy')"),
};

bool PlaceInActiveFile()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    return file && file->ObjectExists(TGrfIdt::Make(1, 11, 0, 1));
}

// The browser of the choice, once it is on screen with its rows.
QWidget* ShownBrowser()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TGrfBrw*>(w) && w->isVisible())
            for (QTreeView* grid : w->findChildren<QTreeView*>())
                if (grid->model() && grid->model()->rowCount() > 0)
                    return w;
    return nullptr;
}

// The user clicks the first row of the browser's grid and confirms.
void PickFirstRow(TJourney& J, QWidget* Browser)
{
    for (QTreeView* grid : Browser->findChildren<QTreeView*>())
        if (grid->model() && grid->model()->rowCount() > 0) {
            const QRect r = grid->visualRect(grid->model()->index(0, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
            break;
        }
    J.Click(Browser, QStringLiteral("OkBtn"));
}

// How many collision places and sketch objects "MistaStretu" of the server
// over Folder holds, read through a client of its own.
std::pair<int, int> CentralCounts(const QString& Folder)
{
    std::pair<int, int> counts{-1, -1};
    auto ida = std::make_shared<TidaManager>();
    auto asc = std::make_shared<TAsc>(ida);
    asc->SetDllDataPath(Folder);
    QString error;
    if (asc->Connect(apTool, QStringLiteral("look"), QString(), QStringLiteral("<dll>"), 8403,
                     QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"), QString(), error)) {
        TIdaError e;
        const IidaManagerPtr before = Map->GetIda();
        Map->SetIda(ida);
        if (const IGrfFilePtr f = TGrfFile::FreeOpen(ltGrf, QStringLiteral("look"), asc->GetDbProxy(ltGrf),
                                                    QStringLiteral("MistaStretu"), QString(), asc->GetAppOwner(),
                                                    asc->GetAppName(), TidaTableOpenOptions{}, e)) {
            counts = {0, 0};
            f->ReadObjects(pmNone, QString(), [&counts](const IGrfObjectPtr& o) {
                if (o->GetIdt().Level == 11)
                    ++counts.first;
                else if (o->GetIdt().Level == 20)
                    ++counts.second;
            });
            f->Close();
        }
        Map->SetIda(before);
    }
    asc->Disconnect();
    return counts;
}

struct TSeen
{
    QString SameServer;
    QStringList Connection;
    QStringList Created;
    bool LeftActiveFile = false;
    std::pair<int, int> Central{-1, -1};
};

TScript CentralExport(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    // The data commands wait while identification runs.
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && !omd->RunningModes().Contains(omIdent);
    });
    co_await idle;
    // The place with a sketch object, entered as a person does: the
    // connection to the police's protocols, the place drawn with its case
    // number taken from them (the street network has no data yet, so it is
    // placed without a street lap) and made the active accident, and a
    // collision point of its sketch beside it.
    auto configured = journey::ConfigureAccidentDatabase(J, QStringLiteral("Policie"), karbo::test::odbc::cDsn,
                                                         QStringLiteral("Protokoly"), S.Connection);
    co_await configured;
    auto autoConnect = journey::SwitchStreetAutoConnect(J);
    co_await autoConnect;
    TMapCoordF at;
    auto placed = journey::PlaceCollisionPlace(J, S.Created, &at);
    co_await placed;
    auto sketchLevel = journey::MakeAccidentLevelActive(J, {QStringLiteral("Zákres"), QStringLiteral("20 Místa střetu")}, 20);
    co_await sketchLevel;
    auto sketched = journey::CreateObjectByHand(J, {TMapCoordF(at.Y + 8, at.X + 5)},
                                                {{QStringLiteral("PopisEdi"), QStringLiteral("Chodec")}}, S.Created);
    co_await sketched;

    // 1. The central file names this installation's own folder.
    {
        QFile f(J.File(QStringLiteral("karbolinex.cen")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + J.File(QStringLiteral("data")).toUtf8() +
                "\n");
    }
    auto enabled = J.UntilTrue(QStringLiteral("the central export enabled"), [] {
        QAction* a = TJourney::MenuItem(cCommand);
        return a && a->isEnabled();
    });
    co_await enabled;
    J.ChooseMenu(cCommand);
    auto browserUp = J.Until(QStringLiteral("the collision places' browser"), ShownBrowser);
    QWidget* browser = co_await browserUp;
    PickFirstRow(J, browser);
    auto same = J.Message(QStringLiteral("Zdrojový a centrální server jsou totožné!"));
    QWidget* message = co_await same;
    S.SameServer = TJourney::MessageText(message);
    J.Click(message, QStringLiteral("Ok"));
    auto sameGone = J.UntilTrue(QStringLiteral("the message closed"), [] { return !ShownBrowser(); });
    co_await sameGone;

    // 2. Another folder: the central server of the region.
    {
        QFile f(J.File(QStringLiteral("karbolinex.cen")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + J.File(QStringLiteral("central")).toUtf8() +
                "\n");
    }
    J.ChooseMenu(cCommand);
    auto browserAgain = J.Until(QStringLiteral("the collision places' browser again"), ShownBrowser);
    browser = co_await browserAgain;
    PickFirstRow(J, browser);
    // The server over the new folder starts as a new installation and names
    // where its administrator's first password comes from.
    auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
    QWidget* notice = co_await noticeShown;
    J.Click(notice, QStringLiteral("Ok"));
    auto moved = J.UntilTrue(QStringLiteral("the place gone from the active file"),
                             [] { return !ShownBrowser() && !PlaceInActiveFile(); });
    co_await moved;
    S.LeftActiveFile = true;
    S.Central = CentralCounts(J.File(QStringLiteral("central")));

    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
    auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    co_await ended;
}

} // namespace

TEST(CentralExportJourney, ACollisionPlaceMovesToTheCentralServerAndNotToItsOwn)
{
    QString why;
    ASSERT_TRUE(karbo::test::odbc::Reset(cProtocols, why)) << why.toStdString();
    TJourney j;
    // The program's own server chosen as the central one is refused.
    j.ExpectInLog(QStringLiteral("Zdrojový a centrální server jsou totožné!"));
    {
        // The administrator chooses the RZV variant when he sets the server up.
        QByteArray name("karbolinex"), setup("/setup"), var("rzv=true");
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return CentralExport(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Connection, QStringList{QStringLiteral("Úspěšné spojení s DB serverem.")});
    ASSERT_EQ(seen.Created.size(), 5) << seen.Created.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(seen.Created[2], QStringLiteral("KRPA-1/2026"));
    EXPECT_EQ(seen.Created[4], QStringLiteral("Zákres\\Místa střetu - zakládání (gr.č.: 1)"));
    EXPECT_TRUE(seen.SameServer.contains(QStringLiteral("Zdrojový a centrální server jsou totožné!")))
        << seen.SameServer.toStdString();
    EXPECT_TRUE(seen.LeftActiveFile);
    EXPECT_EQ(seen.Central, std::make_pair(1, 1)) << "the place and its sketch object are on the central server";
}

} // namespace centralexportjourney
