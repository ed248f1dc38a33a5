// The administrator on a fresh installation makes a graphic file of his own,
// gives it a level of his own in "Grafické vrstvy ..." and draws on it by
// hand two lines and a point. He opens "Nástroje → Aktivní soubor → Rychlé
// odstranění objektů ...", sees the file's kinds and levels with their
// counts, ticks "Linie" and his level with the keyboard, presses "Ok",
// confirms the question with the count of what goes and closes the run's
// window: the lines are gone, the point stays.
#include "journeys/Journey.h"

#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/tools/FastDeleteDlg.h"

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

// Focuses and selects the row of Number, as a click on it does.
// The text a person reads on the row of the item numbered Number.
QString RowText(TcrTreeView* Tree, int Number)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (const auto* d = Tree->GetNodeData<TFastDeleteDlg::TNode>(n); d && d->Number == Number)
            return Tree->Text(n, 0);
    return QString();
}

// Whether the row of the item numbered Number shows its tick.
bool RowTicked(TcrTreeView* Tree, int Number)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (const auto* d = Tree->GetNodeData<TFastDeleteDlg::TNode>(n); d && d->Number == Number)
            return Tree->CheckState(n) == csCheckedNormal || Tree->CheckState(n) == csCheckedPressed;
    return false;
}

// He clicks the row under its root and ticks it with the space bar, and
// looks that the tick is there.
TScript TickRow(TJourney& J, QPointer<TcrTreeView> Tree, QString Root, int Number)
{
    const QString text = RowText(Tree, Number);
    EXPECT_FALSE(text.isEmpty()) << Number;
    auto clicked = journey::ClickTreeRow(J, Tree, {Root, text}, 0);
    co_await clicked;
    J.Key(Tree, Qt::Key_Space);
    auto ticked = J.UntilTrue(text + QStringLiteral(" ticked"), [Tree, Number] { return RowTicked(Tree, Number); });
    co_await ticked;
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

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                      QStringLiteral("Rychlé odstranění objektů ...")});
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        auto* kinds = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("KindTree")));
        auto* levels = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("LevelTree")));
        EXPECT_TRUE(kinds && levels);
        // He ticks "Linie" and his level with the space bar.
        auto lineTicked = TickRow(J, kinds, QStringLiteral("Druhy"), 2);
        co_await lineTicked;
        auto levelTicked = TickRow(J, levels, QStringLiteral("Vrstvy"), Level);
        co_await levelTicked;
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
