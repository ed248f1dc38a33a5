// A user builds the map base from the tools menu: a pile table lies in the
// map-base database, the user rebuilds the table of attached files, switches
// the new file on and saves, lets the levels dialog add the file's level,
// and opens and leaves the palette editor.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/mapbase/LayerDigCfg.h"
#include "kernel/objects/PileElement.h"

#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace mapbasejourney {

using journey::TJourney;
using journey::TScript;

// MakePile writes its table under this name and FileRow looks for a row with exactly this text, so
// both have to go on using the one constant.
const QString TableName = QStringLiteral("Podklad");
const QString FilesTitle = QStringLiteral("Tabulka připojených souborů s mapovým podkladem");
const QString LevelsTitle = QStringLiteral("Vrstvy mapového podkladu");
const QString PaletteTitle = QStringLiteral("Editor palety");
const QString Tools = QStringLiteral("Nástroje");
const QString MapBase = QStringLiteral("Mapový podklad");

// The map base's pile tables are delivered with the installation by the
// map base's producer; this program only attaches the tables it finds.
bool MakePile()
{
    // The database name and the session both come from the running program's Map, so this returns
    // false before the login has set them up.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const auto ida = Map ? Map->GetIda() : nullptr;
    if (!asc || !ida)
        return false;
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(ida->GetSession(QStringLiteral("applic")), asc->GetDbProxy(ltDig),
                                              TableName, QString(), true, error);
    if (!pile)
        return false;
    // The outline is a closed ring: the fifth point repeats the first, (100, 100). The 3 in the
    // identifier matters later, as the levels dialog is expected to find objects in level 3 and to
    // store that level.
    auto area = std::make_shared<TPileArea>();
    area->SetIdt(TGrfIdt::Make(1, 3, 0, 1));
    area->SetDescription({{TMapCoordF(100, 100), TMapCoordF(100, 200), TMapCoordF(200, 200), TMapCoordF(200, 100),
                           TMapCoordF(100, 100)}});
    // The order counts: the flush runs only after a successful write and the recalculation only
    // after a successful flush. A failure in any of them gives false, yet the pile is still closed
    // below.
    const bool written = pile->Write(area) && pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK;
    pile->Close();
    return written;
}

// Null for a missing dialog, a missing tree or no matching row, which lets the journey poll it
// while the rebuild is still filling the tree. With several matches the first one is taken.
QTreeWidgetItem* FileRow(QWidget* Dialog)
{
    auto* tree = Dialog ? Dialog->findChild<QTreeWidget*>(QStringLiteral("Tree")) : nullptr;
    const QList<QTreeWidgetItem*> found = tree ? tree->findItems(TableName, Qt::MatchExactly, 0)
                                               : QList<QTreeWidgetItem*>();
    return found.isEmpty() ? nullptr : found.first();
}

// -1 says that there is no map-base layer to ask, which keeps it apart from a layer holding 0
// files.
int AttachedFiles()
{
    const auto layers = Map ? Map->GetLayers() : nullptr;
    const auto dig = layers ? layers->GetDig() : nullptr;
    return dig ? dig->InfoCount() : -1;
}

// Reads the levels back from the code table rather than from the dialog. Each record becomes its
// number, a space and its name: number 3 with name "vrstva 3" gives "3 vrstva 3". The list stays
// empty when the table can't be opened.
QStringList StoredLevels()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    TIdaError error;
    const ICodeFilePtr codes =
        asc ? TCodeFile::Open(ftDigCodeFile, asc->GetDbProxy(ltDig), TLayerDigCfg::CodeTableName, false, error)
            : nullptr;
    QStringList out;
    if (!codes)
        return out;
    TCodeFileRecs recs;
    codes->ReadAll(TLayerDigCfg::LevelsCodeName, recs);
    codes->Close();
    for (const TCodeFileRec& r : recs)
        out << QString::number(r.Number) + QLatin1Char(' ') + r.Name;
    return out;
}

TEST(MapBaseJourney, TheMapBaseFilesLevelsAndPaletteFromTheToolsMenu)
{
    TJourney j;
    // The steps fill these by reference and the checks follow after Run. Each starts with a value
    // that fails its check, so a journey that stops halfway can't pass.
    bool made = false, newUnchecked = false;
    int attached = -1;
    QStringList levels;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        // Has to come after the login, which provides Map's services, and before the rebuild,
        // which is to find the table.
        made = MakePile();

        J.ChooseMenu({Tools, MapBase, QStringLiteral("Tabulka souborů ...")});
        auto files = J.Window(FilesTitle);
        QWidget* dialog = co_await files;
        J.Click(dialog, QStringLiteral("RebuildBtn"));
        // The wait hands back a widget and a tree row is not one, so the dialog stands for "found"
        // and the row is fetched again afterwards.
        auto listed = J.Until(QStringLiteral("the row of the new pile table"),
                              [dialog] { return FileRow(dialog) ? dialog : nullptr; }, 10000);
        co_await listed;
        QTreeWidgetItem* row = FileRow(dialog);
        // Read before the tick below changes it.
        newUnchecked = row->checkState(0) == Qt::Unchecked;
        // The tick runs from the event loop, not inside this step, and the pause after it gives it
        // time to run before OK is clicked. The bare row pointer must stay valid until then, so
        // nothing may refill the tree in between.
        QTimer::singleShot(0, qApp, [row] { row->setCheckState(0, Qt::Checked); });
        auto ticked = J.Pause(100);
        co_await ticked;
        J.Click(dialog, QStringLiteral("OkBtn"));
        auto filesGone = J.Gone(FilesTitle);
        co_await filesGone;
        // The closed dialog alone doesn't prove that the layer has taken the file over, so the
        // layer's own count is polled for up to 10 seconds.
        auto reloaded = J.UntilTrue(QStringLiteral("the map base holding the file"),
                                    [] { return AttachedFiles() == 1; }, 10000);
        co_await reloaded;
        attached = AttachedFiles();

        J.ChooseMenu({Tools, MapBase, QStringLiteral("Vrstvy ...")});
        auto levelsShown = J.Window(LevelsTitle);
        QWidget* levelsDlg = co_await levelsShown;
        J.Click(levelsDlg, QStringLiteral("AdjustBtn"));
        auto asked = J.Message(QStringLiteral("Nalezeny objekty ve vrstvách 3"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        // The question has to be gone before OK is clicked in the levels dialog beneath it.
        auto answered = J.Gone(QStringLiteral("Nalezeny objekty"), 5000);
        co_await answered;
        auto settled = J.Pause(200);
        co_await settled;
        J.Click(levelsDlg, QStringLiteral("OkBtn"));
        auto levelsGone = J.Gone(LevelsTitle);
        co_await levelsGone;
        // Taken only after the dialog has closed, so it shows what was kept in the database.
        levels = StoredLevels();

        J.ChooseMenu({Tools, MapBase, QStringLiteral("Paleta ...")});
        auto paletteShown = J.Window(PaletteTitle);
        QWidget* palette = co_await paletteShown;
        J.Click(palette, QStringLiteral("CancelBtn"));
        auto paletteGone = J.Gone(PaletteTitle);
        co_await paletteGone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(made) << "the pile table was written";
    EXPECT_TRUE(newUnchecked) << "a file found by the rebuild is listed unchecked";
    EXPECT_EQ(attached, 1);
    // The whole list is compared, so an additional level would fail here as well as a missing one.
    EXPECT_EQ(levels, QStringList{QStringLiteral("3 vrstva 3")});
}

} // namespace mapbasejourney
