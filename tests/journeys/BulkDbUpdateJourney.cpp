// The administrator's accident file on a fresh installation holds two
// sections of the reduced network, 100 and 200 metres long by their
// records. He opens "Nástroje → Aktivní soubor → Editace interních databází
// ...", lets the dialog read the records, sees the level with its two
// records, types 350 into the length, presses "Provést" and closes the
// run's window: both records now hold 350.
#include "journeys/Journey.h"

#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/tools/DbUpdateDlg.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace bulkdbupdatejourney {

using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Nastavení databázových položek");
constexpr uint16_t SectionLevel = 2;

IDbFilePtr Sections(bool Create)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    return app ? app->PrimaryActiveDatabase(SectionLevel, Create, true) : nullptr;
}

// The stored lengths of sections 21 and 22; -1 for a missing one.
QList<int> Lengths()
{
    QList<int> out;
    const IDbFilePtr db = Sections(false);
    for (int32_t number : {21, 22}) {
        TidaRecordBuffer row(db ? db->GetDataSource() : nullptr);
        out << (db && db->Read(TGrfIdt::Make(2, SectionLevel, 0, number), row.Data(), false)
                    ? row.Get(QStringLiteral("Length")).toInt()
                    : -1);
    }
    return out;
}

TEST(BulkDbUpdateJourney, TheLengthOfEverySectionIsSetAtOnce)
{
    TJourney j;
    QList<int> before, after;
    QString levelText;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto fileUp = J.UntilTrue(QStringLiteral("the accident file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->IsActiveFile();
        });
        co_await fileUp;
        {
            const ILayerGRFPtr layer = GrfLayer();
            const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
            EXPECT_TRUE(active);
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            const TMapRectF bounds = asc ? asc->GetWorkingRect() : TMapRectF();
            const TMapCoordF start((bounds.P1.Y + bounds.P2.Y) / 2, (bounds.P1.X + bounds.P2.X) / 2);
            const IDbFilePtr db = Sections(true);
            EXPECT_TRUE(db);
            for (const auto& [number, length] : {std::pair{21, 100}, std::pair{22, 200}}) {
                const TGrfIdt idt = TGrfIdt::Make(2, SectionLevel, 0, number);
                auto line = NewMapObject<TObjLine>();
                line->SetIdt(idt);
                const TMapCoordF from(start.Y + 50 * number, start.X);
                line->SetElements({TDynCoordFArray{from, TMapCoordF(from.Y, from.X + length)}});
                EXPECT_TRUE(active && active->ObjectInsert(line, false));
                if (db) {
                    TUsekRec rec;
                    rec.Idt = idt;
                    rec.Length = length;
                    // The nodes are a unique key of the sections.
                    rec.Red1 = number;
                    rec.Red2 = number + 100;
                    TidaRecordBuffer row(db->GetDataSource());
                    EXPECT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), rec, row.Data()));
                    EXPECT_TRUE(db->Write(row.Data()));
                }
            }
            if (db)
                db->Close();
            before = Lengths();
        }

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                      QStringLiteral("Editace interních databází ...")});
        auto asked = J.Message(QStringLiteral("Chcete načíst databázové položky existujících objektů"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        auto read = J.UntilTrue(QStringLiteral("the section level with its records"), [dialog, &levelText] {
            auto* tree = qobject_cast<QTreeWidget*>(TJourney::Control(dialog, QStringLiteral("Tree")));
            for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->text(0).startsWith(QString::number(SectionLevel) + QLatin1Char(' '))) {
                    levelText = tree->topLevelItem(i)->text(0);
                    tree->setCurrentItem(tree->topLevelItem(i));
                    return true;
                }
            return false;
        });
        co_await read;
        int lengthField = -1;
        const TidaFields fields = tUsekDef::UsekFieldDef();
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].Name == QStringLiteral("Length"))
                lengthField = i;
        const QString editor = TDbUpdateDlg::EditorName(QStringLiteral("ED"), SectionLevel, lengthField);
        auto page = J.UntilTrue(QStringLiteral("the length editor"),
                                [dialog, editor] { return TJourney::Control(dialog, editor) != nullptr; });
        co_await page;
        // The first record's length stands in the editor: he selects it and
        // types the new one over it.
        QWidget* lengthEdit = TJourney::Control(dialog, editor);
        J.Click(dialog, editor);
        J.Key(lengthEdit, Qt::Key_Home);
        J.Key(lengthEdit, Qt::Key_End, Qt::ShiftModifier);
        J.Type(dialog, editor, QStringLiteral("350"));
        auto ready = J.UntilTrue(QStringLiteral("\"Provést\" enabled"), [dialog] {
            QWidget* start = TJourney::Control(dialog, QStringLiteral("StartBtn"));
            return start && start->isEnabled();
        });
        co_await ready;
        J.Click(dialog, QStringLiteral("StartBtn"));
        auto gone = J.Gone(Caption);
        co_await gone;
        // The run is over when its dialog has closed; a run with remarks
        // leaves its window open for them.
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow())
            J.Click(progress->sbtClose);
        after = Lengths();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(before, (QList<int>{100, 200}));
    EXPECT_EQ(levelText.right(3), QStringLiteral("(2)")) << levelText.toStdString();
    EXPECT_EQ(after, (QList<int>{350, 350}));
}

} // namespace bulkdbupdatejourney
