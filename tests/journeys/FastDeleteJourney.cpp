// The administrator on a fresh installation makes a graphic file of his own,
// gives it a level of his own in "Grafické vrstvy ..." and draws on it by
// hand two lines and a point. He opens "Nástroje → Aktivní soubor → Rychlé
// odstranění objektů ...", sees the file's kinds and levels with their
// counts, ticks "Linie" and his level with the keyboard, presses "Ok",
// confirms the question with the count of what goes and closes the run's
// window: the lines are gone, the point stays.
#include "journeys/ActiveFileToolSteps.h"
#include "journeys/Journey.h"

#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"

#include <gtest/gtest.h>

namespace fastdeletejourney {

using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Rychle odstranění objektů ");
const QString File = QStringLiteral("RYCHLE");
constexpr uint16_t Level = 100;

int Count(uint8_t Kind)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    return file ? file->Count(TGrfIdt::Make(Kind, Level, 0, 0), TGrfIdt::Make(Kind, Level, 2147483647, 2147483647),
                              QString())
                : -1;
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
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = journey::CreateGraphicFile(J, File);
        co_await file;
        auto levelAdded = journey::AddLevelByHand(J, Level, QStringLiteral("Místní data\\Úseky"));
        co_await levelAdded;
        const IMapProjectionPtr pr = TJourney::ActiveMapWindow()->GetProjection();
        const auto at = [pr](float X, float Y) { return pr->TransformWF2R(TPointF{X, Y}); };
        auto lines = journey::ChooseLevelAndKind(J, File, QStringLiteral("Místní data"), Level, QStringLiteral("Úseky"), 2);
        co_await lines;
        for (const float y : {100.f, 140.f}) {
            auto drawn = journey::DrawByHand(J, {at(150, y), at(250, y)});
            co_await drawn;
        }
        auto points = journey::ChooseLevelAndKind(J, File, QStringLiteral("Místní data"), Level, QStringLiteral("Úseky"), 1);
        co_await points;
        auto pointDrawn = journey::DrawByHand(J, {at(200, 200)});
        co_await pointDrawn;
        before = {Count(2), Count(1)};

        // He ticks "Linie" and his level with the space bar.
        auto asked = journey::FastDeleteByHand(J, 2, Level, QStringLiteral("Nenávratně odstranit objekty ("), &question);
        co_await asked;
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
