// The administrator logs in, makes a graphic file of his own and draws two
// small areas on a level of his own, one in the middle of the map window and
// one near its corner, and
// opens "Výběr → Grafický výběr ...": without an area drawn yet OK is
// disabled, so he presses the drawing button, draws a rectangle around the
// middle of the window on the map and ends the drawing with "Režimy →
// Ukončit reřim". The dialog opens again with the drawn area, and OK selects
// the area in the middle only, with its whole share.
#include "journeys/Journey.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/display/MapWindow.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace graphicselectionjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

QMap<int32_t, double> Selected()
{
    QMap<int32_t, double> out;
    const ILayerGRFPtr layer = GrfLayer();
    if (const ISelectFilePtr s = layer ? layer->SelectFile() : nullptr)
        s->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double Clip) { out.insert(Idt.Number, Clip); });
    return out;
}

// The numbers of the active file's areas.
QList<int32_t> StoredNumbers()
{
    QList<int32_t> out;
    const ILayerGRFPtr layer = GrfLayer();
    if (const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr)
        file->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& O) {
            if (O->GetIdt().Kind == 3)
                out << O->GetIdt().Number;
        });
    return out;
}

TEST(GraphicSelectionJourney, AnAreaDrawnOnTheMapSelectsWhatLiesInside)
{
    TJourney j;
    QMap<int32_t, double> selected;
    int32_t middle = 0;
    QList<int32_t> stored;
    bool okBeforeDrawing = true, drawnTicked = false, clipped = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("VYREZ"));
        co_await file;
        const IMapProjectionPtr pr = TJourney::ActiveMapWindow()->GetProjection();
        const auto at = [pr](float X, float Y) { return pr->TransformWF2R(TPointF{X, Y}); };
        // The two areas drawn by hand on a level of his own, the one in the
        // middle first.
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Plochy"));
        co_await levelAdded;
        auto chosen = journey::ChooseLevelAndKind(J, QStringLiteral("VYREZ"), QStringLiteral("Místní data"), 100,
                                                  QStringLiteral("Plochy"), 3);
        co_await chosen;
        for (const QPointF centre : {QPointF(200, 150), QPointF(20, 20)}) {
            const float x = float(centre.x()), y = float(centre.y());
            auto drawn = journey::DrawByHand(J, {at(x - 5, y - 5), at(x + 5, y - 5), at(x + 5, y + 5), at(x - 5, y + 5)});
            co_await drawn;
            if (middle == 0)
                middle = StoredNumbers().value(0);
        }
        stored = StoredNumbers();

        J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Grafický výběr ...")});
        auto shown = J.Window(QStringLiteral("Grafický výběr uživatelských objektů"));
        QWidget* dialog = co_await shown;
        if (auto* ok = qobject_cast<QPushButton*>(TJourney::Control(dialog, QStringLiteral("OkBtn"))))
            okBeforeDrawing = ok->isEnabled();
        J.Click(dialog, QStringLiteral("AreaBtn"));
        auto drawing = J.UntilTrue(QStringLiteral("the area drawing"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->GetIsRunning(omSelectArea) &&
                   !TJourney::ShownWindow(QStringLiteral("Grafický výběr uživatelských objektů"));
        });
        co_await drawing;
        for (const QPointF& p : {QPointF(150, 100), QPointF(250, 100), QPointF(250, 200), QPointF(150, 200)}) {
            J.MapClick(at(float(p.x()), float(p.y())));
            auto clicked = J.Pause(200);
            co_await clicked;
        }
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto again = J.Window(QStringLiteral("Grafický výběr uživatelských objektů"));
        QWidget* reopened = co_await again;
        if (auto* drawn = qobject_cast<QRadioButton*>(TJourney::Control(reopened, QStringLiteral("AreaChk"))))
            drawnTicked = drawn->isChecked();
        J.Click(reopened, QStringLiteral("OkBtn"));
        auto asked = J.Message(QStringLiteral("Nalezeno 1 objektů"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto gone = J.Gone(QStringLiteral("Grafický výběr uživatelských objektů"));
        co_await gone;
        selected = Selected();
        const ILayerGRFPtr layer = GrfLayer();
        clipped = layer && layer->SelectFile() && layer->SelectFile()->GetClipped();

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(okBeforeDrawing);
    EXPECT_TRUE(drawnTicked);
    ASSERT_EQ(stored.size(), 2);
    ASSERT_EQ(selected.keys(), QList<int32_t>{middle});
    EXPECT_NEAR(selected.value(middle), 1.0, 1e-6);
    EXPECT_TRUE(clipped);
}

} // namespace graphicselectionjourney
