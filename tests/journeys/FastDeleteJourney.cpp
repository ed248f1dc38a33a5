// The administrator's accident file on a fresh installation holds two lines
// and a point on the level of sections. He opens "Nástroje → Aktivní soubor
// → Rychlé odstranění objektů ...", sees the file's kinds and levels with
// their counts, ticks "Linie" and the level with the keyboard, presses "Ok",
// confirms the question with the count of what goes and closes the run's
// window: the lines are gone, the point stays.
#include "journeys/Journey.h"

#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/tools/FastDeleteDlg.h"

#include <gtest/gtest.h>

namespace fastdeletejourney {

using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Rychle odstranění objektů ");
constexpr uint16_t Level = 2;

int Count(uint8_t Kind)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    return file ? file->Count(TGrfIdt::Make(Kind, Level, 0, 0), TGrfIdt::Make(Kind, Level, 2147483647, 2147483647),
                              QString())
                : -1;
}

// Focuses and selects the row of Number, as a click on it does.
bool FocusRow(TcrTreeView* Tree, int Number)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (const auto* d = Tree->GetNodeData<TFastDeleteDlg::TNode>(n); d && d->Number == Number) {
            Tree->ClearSelection();
            Tree->SetFocusedNode(n);
            Tree->SetSelected(n, true);
            return true;
        }
    return false;
}

TEST(FastDeleteJourney, TheLinesOfALevelGoAndItsPointStays)
{
    TJourney j;
    QList<int> before, after;
    QString question;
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
            for (int32_t number : {31, 32}) {
                auto line = NewMapObject<TObjLine>();
                line->SetIdt(TGrfIdt::Make(2, Level, 0, number));
                const TMapCoordF from(start.Y + 50 * number, start.X);
                line->SetElements({TDynCoordFArray{from, TMapCoordF(from.Y, from.X + 120)}});
                EXPECT_TRUE(active && active->ObjectInsert(line, false));
            }
            auto point = NewMapObject<TObjPoint>();
            point->SetIdt(TGrfIdt::Make(1, Level, 0, 33));
            point->SetOrigin(start);
            EXPECT_TRUE(active && active->ObjectInsert(point, false));
            if (active)
                active->CalcSystemInfo();
            before = {Count(2), Count(1)};
        }

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                      QStringLiteral("Rychlé odstranění objektů ...")});
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        auto* kinds = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("KindTree")));
        auto* levels = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("LevelTree")));
        EXPECT_TRUE(kinds && levels);
        // He ticks "Linie" and the level of sections with the space bar.
        EXPECT_TRUE(FocusRow(kinds, 2));
        J.Key(kinds, Qt::Key_Space);
        EXPECT_TRUE(FocusRow(levels, Level));
        J.Key(levels, Qt::Key_Space);
        J.Click(dialog, QStringLiteral("OkBtn"));
        auto asked = J.Message(QStringLiteral("Nenávratně odstranit objekty ("));
        QWidget* ask = co_await asked;
        question = TJourney::MessageText(ask);
        J.Click(ask, QStringLiteral("Ano"));
        auto gone = J.Gone(Caption);
        co_await gone;
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow())
            J.Click(progress->sbtClose);
        after = {Count(2), Count(1)};
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(before, (QList<int>{2, 1}));
    EXPECT_TRUE(question.contains(QStringLiteral("(2) ?"))) << question.toStdString();
    EXPECT_EQ(after, (QList<int>{0, 1}));
}

} // namespace fastdeletejourney
