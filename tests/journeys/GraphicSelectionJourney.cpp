// The administrator logs in, makes a graphic file of his own with two small
// areas, one in the middle of the map window and one near its corner, and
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
#include "kernel/objects/ObjArea.h"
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

TEST(GraphicSelectionJourney, AnAreaDrawnOnTheMapSelectsWhatLiesInside)
{
    TJourney j;
    QMap<int32_t, double> selected;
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
        {
            const ILayerGRFPtr layer = GrfLayer();
            const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
            const IObjLevelsPtr levels = layer ? layer->ActiveLevelObj() : nullptr;
            EXPECT_TRUE(active && levels && levels->LevelCount() > 0);
            const uint16_t level = levels && levels->LevelCount() > 0 ? levels->GetLevelRec(0).Number : 0;
            const std::pair<int32_t, QPointF> squares[] = {{1, {200, 150}}, {2, {20, 20}}};
            for (const auto& [number, centre] : squares) {
                auto area = NewMapObject<tObjArea>();
                area->SetIdt(TGrfIdt::Make(3, level, 0, number));
                const float x = float(centre.x()), y = float(centre.y());
                area->ElementAdd({at(x - 5, y - 5), at(x + 5, y - 5), at(x + 5, y + 5), at(x - 5, y + 5)});
                EXPECT_TRUE(active && active->ObjectInsert(area, false));
            }
        }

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
    ASSERT_EQ(selected.keys(), QList<int32_t>{1});
    EXPECT_NEAR(selected.value(1), 1.0, 1e-6);
    EXPECT_TRUE(clipped);
}

} // namespace graphicselectionjourney
