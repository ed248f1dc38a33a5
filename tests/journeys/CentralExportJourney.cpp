// A collision place moved to the central server from the menu, in the RZV
// variant ("/setup rzv=true"): the active file holds a collision place with
// a sketch object; "Nástroje → Aktivní soubor → Exportovat → export míst
// střetu do centrální databáze ..." opens the collision places' browser,
// the user picks the place and confirms. With a central connection file
// naming this installation's own data folder the program says that the two
// servers are the same and moves nothing; naming another folder, the place
// and its sketch leave the active file and are found in "MistaStretu" of
// the server over that folder, which starts there as a new installation.
#include "journeys/Journey.h"

#include "accidents/data/NehodaRzv.h"
#include "accidents/data/Zakres.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/server/Asc.h"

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

// The place (1, 11, 0, 1) with one sketch object and both rows, written to
// the active file as the accident dialogs would leave them.
bool PutPlace()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return false;
    const QString db = layer->ActiveDatabaseName(), table = layer->ActiveTableName();
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, 11, 0, 1));
    p->SetOrigin(TMapCoordF(1100000, 700000));
    auto l = NewMapObject<TObjLine>();
    l->SetIdt(TGrfIdt::Make(2, 20, 1, 1));
    l->SetElementCount(1);
    l->SetElementCoords(0, {TMapCoordF(1100000, 700000), TMapCoordF(1100010, 700010)});
    if (!file->ObjectInsert(p, false) || !file->ObjectInsert(l, false))
        return false;
    file->Close();
    TIdaError error;
    const INehodaRZVPtr places =
        TNehodaRZV::Open(Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession()), db, table + cNehRzvSuffix,
                         true, error);
    if (!places)
        return false;
    TNehodaRzvRec r;
    r.Idt = p->GetIdt();
    r.IdNeh = QStringLiteral("KRPA-1/2026");
    const bool added = places->RecordAdd(r);
    places->Close();
    IZakresFilePtr z;
    if (!added || !TZakresFile::Open(QString(), db, table + cZakresSuffix, QString(), true, false, z))
        return false;
    TZakresRec zr;
    zr.Idt = l->GetIdt();
    zr.Id = 1;
    const bool sketch = z->Add(zr);
    z->Close();
    return sketch;
}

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
    if (!PutPlace())
        throw std::runtime_error("the collision place could not be written");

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
    TJourney j;
    {
        // The administrator chooses the RZV variant when he sets the server up.
        QByteArray name("karbolinex"), setup("/setup"), var("rzv=true");
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return CentralExport(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.SameServer.contains(QStringLiteral("Zdrojový a centrální server jsou totožné!")))
        << seen.SameServer.toStdString();
    EXPECT_TRUE(seen.LeftActiveFile);
    EXPECT_EQ(seen.Central, std::make_pair(1, 1)) << "the place and its sketch object are on the central server";
}

} // namespace centralexportjourney
