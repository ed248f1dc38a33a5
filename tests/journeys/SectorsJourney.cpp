// The administrator logs in on a fresh installation: the layer of areas of
// influence comes with the login and its commands with it in the tools
// menu. The three sector tables are then brought into the layer's database
// while the program runs; the user opens "Nástroje › Oblasti vlivu ›
// Seznam oblastí...", finds the two areas listed, renames the first through
// the list's rename button and sees the new name in its row, closes the
// list, then opens "Nová oblast" and leaves its dialog with "Návrat". The
// program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/admin/AdminTablesWriter.h"
#include "kernel/layers/sectors/LayerSec.h"
#include "kernel/layers/sectors/SecBrw.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace sectorsjourney {

using journey::TJourney;
using journey::TScript;
using namespace admintest;
using namespace sectortables;

const TSquare West{700000, 1040000, 702000, 1042000};
const TSquare East{700000, 1042000, 702000, 1044000};

// The names in the rows of the shown list.
QStringList ListNames(QWidget* Window)
{
    QStringList names;
    auto* list = qobject_cast<TSecBrw*>(Window);
    if (!list)
        return names;
    for (const auto& node : list->IdaBrowser->RootNode()->Children)
        names << list->IdaBrowser->DataSource()
                     ->GetTrueValue(list->IdaBrowser->Row(node.get())->Record.data(), "Name")
                     .toString();
    return names;
}

void WriteSectors(const QString& Database, const QList<TAreaSpec>& Areas)
{
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    TIdaError error;
    const auto file = TIdaFile::Open<TSecFile>(
        ida->GetSession(ida->GetDefaultSession()), Database, DataTable, QString(), TSecFile::Fields(),
        TCodeFile::Indices(), TCodeFile::TableInfo(ftSec, 0, QString()),
        TidaTableOpenOptions{ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices},
        error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    for (const TAreaSpec& a : Areas)
        ASSERT_TRUE(file->Add(CodeName, CodeCaption, a.Number, a.Name));
    file->Close();
    WriteObjects(Database, ObjTable, SecLevel, Areas);
    WritePile(ida->GetSession(admintables::AdminSession), Database, PileTable, SecLevel, Areas);
}

TEST(SectorsJourney, TheAreasAreListedRenamedAndANewOneOffered)
{
    TJourney j;
    bool menuThere = false;
    QStringList listed;
    QStringList afterRename;
    QString renamed;
    bool newOffered = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the layer of areas of influence"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetSec();
        });
        co_await layerThere;
        auto menuShown = J.UntilTrue(QStringLiteral("its commands in the tools menu"), [] {
            return TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"),
                                       QStringLiteral("Seznam oblastí...")}) != nullptr;
        }, 5000);
        co_await menuShown;
        menuThere = TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"),
                                        QStringLiteral("Nová oblast")}) != nullptr;

        // The areas brought in while the program runs.
        const QString database = Map->GetAsc()->GetDbProxy(ltSec);
        WriteSectors(database, {{1, QStringLiteral("Sever"), {Ring(West)}}, {2, QStringLiteral("Jih"), {Ring(East)}}});

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"), QStringLiteral("Seznam oblastí...")});
        auto listShown = J.Window(QStringLiteral("Oblasti vlivu"));
        QWidget* list = co_await listShown;
        auto filled = J.UntilTrue(QStringLiteral("the two areas listed"),
                                  [list] { return ListNames(list).size() == 2; }, 5000);
        co_await filled;
        listed = ListNames(list);
        listed.sort();
        auto* brw = qobject_cast<TSecBrw*>(list);
        if (brw) {
            for (const auto& node : brw->IdaBrowser->RootNode()->Children)
                if (brw->IdaBrowser->DataSource()
                        ->GetTrueValue(brw->IdaBrowser->Row(node.get())->Record.data(), "Number")
                        .toInt() == 1)
                    brw->IdaBrowser->SetFocusedNode(node.get());
            brw->UpdateControls();
            J.Click(brw->Toolbar->widgetForAction(brw->RenameBtn));
        }
        auto askShown = J.Window(QStringLiteral("Přejmenovat oblast č. 1"));
        QWidget* ask = co_await askShown;
        J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("Centrum"));
        J.Click(ask, QStringLiteral("OkBtn"));
        auto reread = J.UntilTrue(QStringLiteral("the new name in its row"),
                                  [list] { return ListNames(list).contains(QStringLiteral("Centrum")); }, 5000);
        co_await reread;
        afterRename = ListNames(list);
        renamed = Map->GetLayers()->GetSec()->Name(1, QString());
        J.Click(list, QStringLiteral("Návrat"));
        auto listGone = J.Gone(QStringLiteral("Oblasti vlivu"));
        co_await listGone;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"), QStringLiteral("Nová oblast")});
        auto newShown = J.Window(QStringLiteral("Vytvořit novou oblast?"));
        QWidget* offer = co_await newShown;
        newOffered = true;
        J.Click(offer, QStringLiteral("Návrat"));
        auto offerGone = J.Gone(QStringLiteral("Vytvořit novou oblast?"));
        co_await offerGone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menuThere);
    EXPECT_EQ(listed, (QStringList{"Jih", "Sever"}));
    EXPECT_TRUE(afterRename.contains(QStringLiteral("Centrum"))) << afterRename.join(u'|').toStdString();
    EXPECT_EQ(renamed, QStringLiteral("Centrum"));
    EXPECT_TRUE(newOffered);
}

} // namespace sectorsjourney
