// A user brings a design file in: a graphic file created and made active as
// a person does it, a small two-dimensional drawing that the test lays
// byte by byte in the design format (two line strings and a shape on
// levels of their own, in millimetres of the national grid) imported
// through the DGN import wizard, its summary read from the progress window,
// and the objects found in the active file on the levels the wizard offered.
// The active file then goes out again through the export menu's design-file
// wizard, every level put onto one design-file level through the level
// page's menu, and the written drawing holds the objects on it.
// Then the same drawing, its elements linked to street records of a dBase
// table beside it, imported with its records into a graphic file of the
// user's choice through the tools menu's command.
#include "journeys/DgnDrawingSteps.h"
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/MapWindow.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/PageControl.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/exchange/dgn/DgnFile.h"
#include "kernel/exchange/dgn/DgnFixtures.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <shapefil.h>
#include <gtest/gtest.h>

namespace dgnimportjourney {

using journey::TJourney;
using journey::TScript;
using journey::CreateGraphicFile;
using journey::AddLevelByHand;
using journey::ChooseSelectionMode;

using journey::cX0;
using journey::cY0;
using journey::WriteDrawing;

// The drawing's catalogue and its street table, as MicroStation keeps them.
bool WriteRecords(const QString& Folder)
{
    DBFHandle catalogue = DBFCreateEx(QFile::encodeName(Folder + QStringLiteral("/MSCATLOG.DBF")).constData(), "LDID/87");
    if (!catalogue)
        return false;
    DBFAddField(catalogue, "TABLENAME", FTString, 32, 0);
    DBFAddField(catalogue, "ENTITYNUM", FTInteger, 10, 0);
    DBFWriteStringAttribute(catalogue, 0, 0, "ulice");
    DBFWriteIntegerAttribute(catalogue, 0, 1, 10);
    DBFClose(catalogue);
    DBFHandle streets = DBFCreateEx(QFile::encodeName(Folder + QStringLiteral("/ulice.dbf")).constData(), "LDID/87");
    if (!streets)
        return false;
    DBFAddField(streets, "MSLINK", FTInteger, 10, 0);
    DBFAddField(streets, "NAZEV", FTString, 40, 0);
    const char* names[] = {"Hlavni", "Polni", "Namesti"};
    for (int i = 0; i < 3; ++i) {
        DBFWriteIntegerAttribute(streets, i, 0, i + 1);
        DBFWriteStringAttribute(streets, i, 1, names[i]);
    }
    DBFClose(streets);
    return true;
}

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

struct TSeen
{
    QStringList Summary;
    QList<int> Levels;
    bool LevelGiven = false;
    QString ExportMessage;
    QString ExportPath;
    QString ShowOffer;
};

// The levels of the whole elements of a design file, walked by their
// headers up to the end-of-design word; the seed's control elements and the
// header, colour table and level names left out.
QList<int> DrawingLevels(const QString& Path, bool& EndOfDesign)
{
    QList<int> out;
    EndOfDesign = false;
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    int at = 0;
    while (at + 2 <= all.size()) {
        if (uint8_t(all[at]) == 0xFF && uint8_t(all[at + 1]) == 0xFF) {
            EndOfDesign = at + 2 == all.size();
            break;
        }
        if (at + 4 > all.size())
            break;
        const int level = uint8_t(all[at]) & 0x3F;
        const bool complex = uint8_t(all[at]) & 0x80;
        const int kind = uint8_t(all[at + 1]) & 0x7F;
        const int words = uint8_t(all[at + 2]) | (uint8_t(all[at + 3]) << 8);
        if (!complex && kind != 9 && kind != 8 && kind != 10 && kind != 66 && kind != 5)
            out << level;
        at += 2 * words + 4;
    }
    return out;
}

TScript Road(TJourney& J, TSeen& S, QString Drawing)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;

    // A graphic file of one's own, made active, with a level of its own:
    // the application's levels permit no import.
    auto vykres = CreateGraphicFile(J, QStringLiteral("VYKRES"));
    co_await vykres;
    auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Výkres"));
    co_await levelAdded;
    S.LevelGiven = true;
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;

    auto imported = journey::ImportDgnIntoActiveFile(J, Drawing, S.Summary, S.ShowOffer);
    co_await imported;
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&S](const IGrfObjectPtr& O) { S.Levels << O->GetIdt().Level; });

    // The active file out again as a design file: all its objects, every
    // level onto design-file level 9 through the level page's menu.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru DGN ...")});
    auto exportShown = J.Window(QStringLiteral("Export do souboru formátu DGN"));
    QWidget* exporter = co_await exportShown;
    QPointer<QWidget> exportGuard(exporter);
    auto* exportPages = exporter->findChild<TcrCustomPageControl*>();
    J.Click(exporter, QStringLiteral("rbtAllObjects"));
    J.Click(exporter, QStringLiteral("sbtNext"));
    auto onLevels = J.UntilTrue(QStringLiteral("the level page"), [&] {
        return !exportGuard || (exportPages && exportPages->ActivePageIndex() == 1);
    });
    co_await onLevels;
    auto levelsOnto = journey::ExportLevelsOnto(J, exportGuard, 9);
    co_await levelsOnto;
    // Levels, parameters, and the databases when the application links
    // them, up to the destination.
    for (int page = 1; page < 4 && exportGuard; ++page) {
        if (exportPages && exportPages->ActivePageIndex() == 4)
            break;
        const int from = exportPages ? exportPages->ActivePageIndex() : -1;
        J.Click(exportGuard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the export's next page"), [&] {
            return !exportGuard || (exportPages && exportPages->ActivePageIndex() != from);
        });
        co_await moved;
    }
    J.Type(exportGuard, QStringLiteral("cbeDestFileName"), S.ExportPath);
    J.Click(exportGuard, QStringLiteral("sbtNext"));
    auto exported = J.Message(QStringLiteral("Export"), 600000);
    QWidget* exportDone = co_await exported;
    S.ExportMessage = TJourney::MessageText(exportDone);
    J.Click(exportDone, QStringLiteral("Ok"));
    auto exportClosed = J.UntilTrue(QStringLiteral("the export wizard to close"),
                                    [exportGuard] { return !exportGuard || !exportGuard->isVisible(); });
    co_await exportClosed;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

struct TLinkedSeen
{
    QString Count;
    int Objects = 0;
    QStringList Streets;
    // The mask viewer of the road's street record.
    QString ViewerTitle;
    QStringList ViewerLabels;
};

TScript LinkedRoad(TJourney& J, TLinkedSeen& S, QString Drawing)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;

    // The drawing with its records into a new graphic file named after it:
    // the wizard offers it on its last page.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Import výkresu DGN s databázemi ...")});
    auto wizardShown = J.Window(QStringLiteral("Import ze souboru formátu DGN"));
    QWidget* wizard = co_await wizardShown;
    QPointer<QWidget> guard(wizard);
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), Drawing);
    auto* pages = wizard->findChild<TcrCustomPageControl*>();
    // The drawing's levels are read when the first page is left; the last
    // page's "Dokončit" runs the import, which ends with its count.
    for (int page = 0; page < 2 && guard && guard->isVisible(); ++page) {
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page"), [&] {
            return !guard || !guard->isVisible() || (pages && pages->ActivePageIndex() != page);
        }, 600000);
        co_await moved;
    }
    J.Click(guard, QStringLiteral("sbtNext"));
    auto counted = J.Message(QStringLiteral("Počet importovaných entit"), 600000);
    QWidget* count = co_await counted;
    S.Count = TJourney::MessageText(count);
    J.Click(count, QStringLiteral("Ok"));
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;

    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString db = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltGrf) : QString();
    TIdaError error;
    if (const IGrfFilePtr file = TGrfFile::Open(db, QStringLiteral("silnice"), QString(), false, error)) {
        file->ReadObjects(pmNone, QString(), [&S](const IGrfObjectPtr& O) {
            ++S.Objects;
            for (int i = 0; i < O->GetTableExtDbCount(); ++i)
                S.Streets << O->GetTableExtDbLink(i);
        });
        file->Close();
    }
    if (ida)
        if (const IidaTablePtr links = ida->TableOpen(ida->GetDefaultSession(), db, QStringLiteral("silnice_ulice"), QString())) {
            TidaRecordBuffer rec(links);
            for (bool more = links->First(); more && links->RecordRead(rec.Data(), true); more = links->Next())
                S.Streets << rec.Get(QStringLiteral("NAZEV")).toString();
            links->Close();
        }

    // The new file attached through the table of attached files, made
    // active, the map window on the drawing, the road taken in hand with a
    // rubber band, and its street record shown through the object menu's
    // external databases.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory ...")});
    auto filesShown = J.Window(QStringLiteral("Tabulka připojených aplikačních souborů"));
    QWidget* files = co_await filesShown;
    J.Click(files, QStringLiteral("A_InsertBtn"));
    auto chooserShown = J.Window(QStringLiteral("Výběr tabulky"));
    QWidget* chooser = co_await chooserShown;
    journey::ClickTreePath(chooser->findChild<TcrTreeView*>(), {db, QStringLiteral("silnice")}, 0);
    J.Click(chooser, QStringLiteral("OkBtn"));
    auto chooserGone = J.Gone(QStringLiteral("Výběr tabulky"));
    co_await chooserGone;
    auto attached = J.Pause(300);
    co_await attached;
    J.Key(files, Qt::Key_Escape);
    auto filesGone = J.Gone(QStringLiteral("Tabulka připojených aplikačních souborů"));
    co_await filesGone;
    journey::ClickActivePath({QStringLiteral("Aplikační soubory"), QStringLiteral("silnice")});
    auto activeNow = J.UntilTrue(QStringLiteral("silnice to be the active file"), [] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->ActiveTableName().compare(QStringLiteral("silnice"), Qt::CaseInsensitive) == 0;
    }, 5000);
    co_await activeNow;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->RunningModesStr().contains(QStringLiteral("Lupa"));
    }, 5000);
    co_await zoomMode;
    constexpr double y0 = cY0 / 1000.0, x0 = cX0 / 1000.0;
    J.MapDrag(TMapCoordF(y0 - 3000, x0 - 3000), TMapCoordF(y0 + 3500, x0 + 3500));
    auto zoomedOnce = J.UntilTrue(QStringLiteral("the first zoom"), [] {
        TMapWindow* w = TJourney::ActiveMapWindow();
        return w && w->GetProjection()->Scale() < 200000;
    }, 5000);
    co_await zoomedOnce;
    J.MapDrag(TMapCoordF(y0 - 20, x0 - 20), TMapCoordF(y0 + 520, x0 + 520));
    auto zoomedTwice = J.UntilTrue(QStringLiteral("the drawing in the window"), [] {
        TMapWindow* w = TJourney::ActiveMapWindow();
        return w && w->GetProjection()->Scale() < 10000;
    }, 5000);
    co_await zoomedTwice;
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;
    J.MapDrag(TMapCoordF(y0 + 30, x0 + 30), TMapCoordF(y0 + 420, x0 + 220));
    auto inHand = J.UntilTrue(QStringLiteral("the road in hand"), [] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->SelectCount() == 1;
    }, 5000);
    co_await inHand;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Prohlížení externích databází"),
                  QStringLiteral("silnice_ulice")});
    auto viewerShown = J.Window(QStringLiteral("Prohlížení databáze objektu"));
    QWidget* viewer = co_await viewerShown;
    S.ViewerTitle = viewer->windowTitle();
    for (auto* label : viewer->findChildren<QLabel*>())
        if (label->isVisible())
            S.ViewerLabels << label->text();
    J.Click(viewer, QStringLiteral("Zavřít"));
    auto viewerGone = J.Gone(QStringLiteral("Prohlížení databáze objektu"));
    co_await viewerGone;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(DgnImportJourney, AUserImportsADrawingWithItsRecordsIntoAFileOfHisChoice)
{
    TJourney journey;
    const QString data = journey.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString drawing = data + QStringLiteral("/silnice.dgn");
    QString error;
    ASSERT_TRUE(WriteDrawing(drawing, error, true)) << error.toStdString();
    ASSERT_TRUE(WriteRecords(data));
    TLinkedSeen seen;
    const int code = journey.Run([&](TJourney& J) { return LinkedRoad(J, seen, drawing); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Count.contains(QStringLiteral("Počet importovaných entit : 3"))) << seen.Count.toStdString();
    EXPECT_EQ(seen.Objects, 3);
    EXPECT_EQ(seen.Streets, (QStringList{QStringLiteral("silnice_ulice"), QStringLiteral("silnice_ulice"),
                                         QStringLiteral("silnice_ulice"), QStringLiteral("Hlavni"),
                                         QStringLiteral("Polni"), QStringLiteral("Namesti")}));
    // The road's street record in the default mask of its table: a label per field.
    EXPECT_TRUE(seen.ViewerTitle.endsWith(QStringLiteral(" .. Prohlížení databáze objektu "))) << seen.ViewerTitle.toStdString();
    EXPECT_TRUE(seen.ViewerLabels.contains(QStringLiteral("NAZEV"))) << seen.ViewerLabels.join(u',').toStdString();
}

TEST(DgnImportJourney, AUserImportsADrawingIntoTheActiveFile)
{
    TJourney journey;
    const QString data = journey.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString drawing = data + QStringLiteral("/silnice.dgn");
    QString error;
    ASSERT_TRUE(WriteDrawing(drawing, error)) << error.toStdString();
    TSeen seen;
    seen.ExportPath = data + QStringLiteral("/vystup.dgn");
    const int code = journey.Run([&](TJourney& J) { return Road(J, seen, drawing); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.LevelGiven);
    EXPECT_TRUE(seen.ShowOffer.startsWith(QStringLiteral("Importované objekty se v měřítku mapového okna nekreslí.")))
        << seen.ShowOffer.toStdString();
    EXPECT_EQ(seen.ExportMessage, QStringLiteral("Export úspěšně dokončen.")) << seen.ExportMessage.toStdString();
    bool endOfDesign = false;
    const QList<int> written = DrawingLevels(seen.ExportPath, endOfDesign);
    EXPECT_TRUE(endOfDesign);
    EXPECT_EQ(written, (QList<int>{9, 9, 9}));
    ASSERT_FALSE(seen.Summary.isEmpty());
    EXPECT_TRUE(seen.Summary.last().contains(QStringLiteral("Import úspěšně dokončen.<br>Naimportováno 3 objektů")))
        << seen.Summary.join(QStringLiteral("\n")).toStdString();
    // The application permits the drawing's levels for this import: each
    // keeps its number.
    EXPECT_EQ(seen.Levels, (QList<int>{5, 5, 7}));
}

} // namespace dgnimportjourney
