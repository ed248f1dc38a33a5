// The administrator's accident file on a fresh installation gets three
// nodes of the reduced network and two sections between them, drawn by hand
// with "Objekt → Tvorba objektu"; the sections' dialogs record their drawn
// lengths, 100 and 200 metres. He opens "Nástroje → Aktivní soubor → Editace interních
// databází ...", lets the dialog read the records, sees the level with its
// two records, types 350 into the length, presses "Provést" and closes the
// run's window: both records now hold 350.
#include "journeys/ActiveFileToolSteps.h"
#include "journeys/Journey.h"

#include "accidents/data/RedNetDefs.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"

#include <algorithm>
#include <cmath>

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

// The stored lengths of the file's sections in the order of their numbers;
// -1 for one without a record.
QList<int> Lengths()
{
    QList<TGrfIdt> sections;
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&sections](const IGrfObjectPtr& Obj) {
                if (Obj->GetIdt().Level == SectionLevel)
                    sections << Obj->GetIdt();
            });
    std::sort(sections.begin(), sections.end(),
              [](const TGrfIdt& A, const TGrfIdt& B) { return A.Number < B.Number; });
    QList<int> out;
    const IDbFilePtr db = Sections(false);
    for (const TGrfIdt& idt : sections) {
        TidaRecordBuffer row(db ? db->GetDataSource() : nullptr);
        out << (db && db->Read(idt, row.Data(), false) ? row.Get(QStringLiteral("Length")).toInt() : -1);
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
        // Three nodes in a row and the two sections between them, drawn
        // near the middle of the view zoomed in, as a person draws them.
        TMapWindow* window = TJourney::ActiveMapWindow();
        EXPECT_TRUE(window);
        if (!window)
            co_return;
        const TMapRectF view = window->GetProjection()->Rect();
        const TMapCoordF centre(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
        auto zoomed = journey::ZoomInAt(J, centre, 2000);
        co_await zoomed;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        QStringList created;
        QList<TMapCoordF> node;
        for (const double offset : {-150., -50., 150.})
            node << TMapCoordF(centre.Y + offset, centre.X);
        auto nodeLevel = journey::MakeAccidentLevelActive(J, {QStringLiteral("Liniová síť QXU"), QStringLiteral("1 Uzly")}, 1);
        co_await nodeLevel;
        for (int k = 0; k < 3; ++k) {
            auto drawn = journey::CreateObjectByHand(J, {node[k]}, {{QStringLiteral("NumberEdi"), QString::number(21 + k)}},
                                                     created);
            co_await drawn;
        }
        auto sectionLevel = journey::MakeAccidentLevelActive(J, {QStringLiteral("Liniová síť QXU"), QStringLiteral("2 Úseky")}, SectionLevel);
        co_await sectionLevel;
        for (int k = 0; k < 2; ++k) {
            auto drawn = journey::CreateObjectByHand(J, {node[k], node[k + 1]},
                                                     {{QStringLiteral("UliceEdi"), QStringLiteral("Hlavni")},
                                                      {QStringLiteral("ZacatekEdi"), QStringLiteral("Uzel %1").arg(21 + k)},
                                                      {QStringLiteral("KonecEdi"), QStringLiteral("Uzel %1").arg(22 + k)}},
                                                     created);
            co_await drawn;
        }
        before = Lengths();

        QWidget* dialog = nullptr;
        auto opened = journey::OpenBulkUpdate(J, SectionLevel, dialog, levelText);
        co_await opened;
        auto started = journey::TypeBulkValueAndStart(J, dialog, SectionLevel, tUsekDef::UsekFieldDef(),
                                                      QStringLiteral("Length"), QStringLiteral("350"));
        co_await started;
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
