// The accident application's cross test from the menu: on a fresh
// installation the administrator's accident file holds two nodes of the
// reduced network and a section line drawn from the second node to the first
// while its record names them the other way round. "Nástroje → Aktivní soubor
// → Křížový test ..." opens the application's dialog; on the page "Primární
// databáze" he switches on "Test liniových úseků redukované sítě", chooses
// "Opravit / smazat" and presses "Testovat". The run reports the section and
// repairs it; the record then names the nodes in the line's direction.
#include "journeys/Journey.h"

#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace accidentcrosstestjourney {

using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Křížový test grafiky a databází");
// Shared by the drawn line and its database row; this is what pairs them, and StoredSection finds
// the row by it.
const TGrfIdt SectionIdt = TGrfIdt::Make(2, 2, 0, 21);

// Returns null while the run goes on, so it serves both as the condition to wait for and as the
// way to fetch the dialog. A dialog counts as ended only when its close button shows, no progress
// level is open and it has messages; an idle dialog without messages is passed over.
TMultiProgressDlg* EndedProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->sbtClose &&
                                                           p->sbtClose->isVisible() && p->Levels().IsEmpty() &&
                                                           p->ProgressMessagesExists())
            return p;
    return nullptr;
}

// The section's stored nodes; empty when it cannot be read.
QList<int32_t> StoredSection()
{
    // Each link of the chain may be null and is checked before the next is used, so a missing
    // layer or database ends in an empty list and a failed comparison, not a crash.
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IDbFilePtr db = app ? app->PrimaryActiveDatabase(2, false, false) : nullptr;
    if (!db)
        return {};
    TidaRecordBuffer row(db->GetDataSource());
    if (!db->Read(SectionIdt, row.Data(), false))
        return {};
    // Order matters to the comparisons at the end: Red1 first, then Red2.
    return {row.Get(QStringLiteral("Red1")).toInt(), row.Get(QStringLiteral("Red2")).toInt()};
}

TEST(AccidentCrossTestJourney, ASectionLineRecordedAgainstItsDirectionIsRepaired)
{
    TJourney j;
    QStringList summary;
    // Filled by the script through reference captures and checked once Run has returned, so they
    // are declared outside it.
    QList<int32_t> before, after;
    // Set only after the wait for the database page, so it tells whether the script got that far.
    bool sectionTestShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // This notice comes up before the login and has to be dismissed first.
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        // The block below inserts into the active file, so it must not start earlier.
        auto fileUp = J.UntilTrue(QStringLiteral("the accident file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->IsActiveFile();
        });
        co_await fileUp;
        {
            // The block keeps these pointers from living on across the later co_awaits, while the
            // dialog works on the same file.
            const ILayerGRFPtr layer = GrfLayer();
            const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
            // EXPECT and not ASSERT, because ASSERT returns with a plain return, which a coroutine
            // does not allow. The script therefore goes on after a failure, and the uses below
            // check the pointer again.
            EXPECT_TRUE(active);
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            const TMapRectF bounds = asc ? asc->GetWorkingRect() : TMapRectF();
            const TMapCoordF first((bounds.P1.Y + bounds.P2.Y) / 2, (bounds.P1.X + bounds.P2.X) / 2);
            // Same Y, 200 further in X, so the section has a clear direction between two distinct
            // points.
            const TMapCoordF second(first.Y, first.X + 200);
            // Node 11 stands at first and node 12 at second; each carries its number both in its
            // identifier and in its second store value.
            for (const auto& [number, at] : {std::pair{11, first}, std::pair{12, second}}) {
                auto node = NewMapObject<TObjPoint>();
                node->SetIdt(TGrfIdt::Make(1, 1, 0, number));
                node->SetOrigin(at);
                node->SetStore2(number);
                EXPECT_TRUE(active && active->ObjectInsert(node, false));
            }
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(SectionIdt);
            // Drawn from second to first, so the line reads 12-11 while the record below says
            // 11-12. This is the mismatch the run has to find.
            line->SetElements({TDynCoordFArray{second, first}});
            EXPECT_TRUE(active && active->ObjectInsert(line, false));
            const IDbFilePtr db = layer ? layer->GetApp()->PrimaryActiveDatabase(2, true, true) : nullptr;
            EXPECT_TRUE(db);
            if (db) {
                TUsekRec rec;
                rec.Idt = SectionIdt;
                rec.Red1 = 11;
                rec.Red2 = 12;
                TidaRecordBuffer row(db->GetDataSource());
                // WriteRow only fills the row buffer from the record; the Write that follows puts
                // it into the database.
                EXPECT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), rec, row.Data()));
                EXPECT_TRUE(db->Write(row.Data()));
                db->Close();
            }
            // Read back through the database and not taken from rec, so the test proves that 11,
            // 12 was really stored before the repair.
            before = StoredSection();
        }

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Křížový test ...")});
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        // The tab of the database tests.
        if (auto* pages = dialog->findChild<TcrPageControl*>(QStringLiteral("PageControl")))
            QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(1).center());
        // The control is looked up until it exists, as the click on the tab does not promise that
        // the page is ready at once.
        auto page = J.UntilTrue(QStringLiteral("the database tests shown"), [dialog] {
            return TJourney::Control(dialog, QStringLiteral("UseTestLokRedLinie")) != nullptr;
        });
        co_await page;
        sectionTestShown = true;
        J.Click(dialog, QStringLiteral("UseTestLokRedLinie"));
        J.Click(dialog, QStringLiteral("RepairChk"));
        // The button is pressed only once the dialog has enabled it; a click on a disabled button
        // does nothing.
        auto ready = J.UntilTrue(QStringLiteral("the test button enabled"), [dialog] {
            QWidget* ok = TJourney::Control(dialog, QStringLiteral("OkBtn"));
            return ok && ok->isEnabled();
        });
        co_await ready;
        J.Click(dialog, QStringLiteral("OkBtn"));
        auto ended = J.UntilTrue(QStringLiteral("the cross test's summary"), [] { return EndedProgress() != nullptr; });
        co_await ended;
        if (TMultiProgressDlg* progress = EndedProgress()) {
            // The messages are copied before the dialog is closed, as they are read from the
            // dialog itself.
            for (int i = 0; i < progress->MessageCount(); ++i)
                summary << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        // Read while the program still runs, since StoredSection needs its layer and database.
        after = StoredSection();
        // The cross test dialog outlasts the run and is closed by hand; the program is ended only
        // after it has gone.
        J.Click(dialog, QStringLiteral("CancelBtn"));
        auto gone = J.Gone(Caption);
        co_await gone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sectionTestShown);
    const QString lines = summary.join(QLatin1Char('\n'));
    // The report names both sides: 11-12 from the record, 12-11 from the drawn line.
    EXPECT_TRUE(lines.contains(QStringLiteral("Nekoresponduje číslo úseku (databáze: 11-12, grafika: 12-11) - opraveno")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Opraveno - 1"))) << lines.toStdString();
    EXPECT_EQ(before, (QList<int32_t>{11, 12}));
    // The record's nodes are swapped to follow the line; an unreadable row would give an empty
    // list and fail here too.
    EXPECT_EQ(after, (QList<int32_t>{12, 11}));
}

} // namespace accidentcrosstestjourney
