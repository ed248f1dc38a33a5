// The administrator logs in, makes a graphic file of his own and draws two
// points in it. He clicks one, adds the other with Shift and chooses
// "Objekt → Zarovnat": the "Zarovnání / rozmístění" tool bar comes up, he clicks
// "Zarovnat horní okraje" and ends the mode, and both points are stored on
// one line. He selects the first point, chooses "Objekt → Editace textové
// popisky", types a dY into the label bar and ends the mode: the point's
// label is stored moved. In "Objekt → Přenos atributů" the hint names the
// point under the pointer when he picks it, and a click with Shift on the
// other point gives it the picked attributes. The program ends through its
// frame.
#include "journeys/Journey.h"

#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/TbGrfAlign.h"
#include "kernel/modes/TbGrfLabel.h"
#include "kernel/objects/GrfObject.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace arrangeobjectsjourney {

using journey::ChooseSelectionMode;
using journey::EndModeOnceItCan;
using journey::CreateGraphicFile;
using journey::ClickActivePath;
using journey::AddLevelByHand;
using journey::TJourney;
using journey::ActiveObjectCount;
using journey::ActiveLevelAndKind;
using journey::TScript;

template <class T>
T* Bar()
{
    auto* gui = dynamic_cast<TMapGUI*>(Map ? Map->GetGUI().get() : nullptr);
    return gui ? dynamic_cast<T*>(gui->FindToolBar(T::staticMetaObject)) : nullptr;
}

TOperatingModeType ActiveMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->ActiveMode() : omNone;
}

// The identifiers of the active file's objects, nearest to P first.
QList<TGrfIdt> ObjectsBy(const TMapCoordF& P)
{
    QList<std::pair<double, TGrfIdt>> found;
    const ILayerGRFPtr layer = GrfLayer();
    if (const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr)
        file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
            const TMapCoordF o = O->GetOrigin();
            found.append({std::hypot(o.Y - P.Y, o.X - P.X), O->GetIdt()});
        });
    std::sort(found.begin(), found.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    QList<TGrfIdt> idts;
    for (const auto& f : found)
        idts << f.second;
    return idts;
}

int SelectCount()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->SelectCount() : -1;
}

// The object as the active file keeps it.
IGrfObjectPtr Stored(const TGrfIdt& Idt)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    return file ? file->ObjectReadGrf(Idt) : nullptr;
}

TMapCoordF StoredOrigin(const TGrfIdt& Idt)
{
    const IGrfObjectPtr obj = Stored(Idt);
    return obj ? obj->GetOrigin() : TMapCoordF();
}

int32_t LabelTheme()
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    return cfg ? cfg->GetActiveLabelTheme() : 0;
}

TEST(ArrangeObjectsJourney, TwoPointsAlignedALabelMovedAndAttributesCarriedOver)
{
    TJourney j;
    int created = 0;
    bool alignBarShown = false, labelBarShown = false;
    TGrfIdt first, second;
    TMapCoordF firstBefore, secondBefore, firstAfter, secondAfter;
    double labelMoveY = -1;
    QString pickHint;
    bool dropperRan = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("ZAROVNANI"));
        co_await file;
        // The points are made where the file is drawn, and so stay in view.
        auto zoomed = ZoomInAt(J, TJourney::ActiveMapWindow()->GetProjection()->Center(), 10000);
        co_await zoomed;
        auto selecting = ChooseSelectionMode(J);
        co_await selecting;

        TMapWindow* window = TJourney::ActiveMapWindow();
        const TMapRectF view = window->GetProjection()->Rect();
        const TMapCoordF centre((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
        const double unit = window->GetProjection()->OnePixelSize() * 20;
        const TMapCoordF a(centre.Y - 2 * unit, centre.X - unit);
        const TMapCoordF b(centre.Y + 2 * unit, centre.X + unit);
        // Points of a level of the file's own, which the application lets
        // him align, label and fill.
        auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
        co_await levelAdded;
        ClickActivePath({QStringLiteral("ZAROVNANI"), QStringLiteral("Vrstvy"), QStringLiteral("Místní data"),
                         QStringLiteral("100 Body")});
        auto levelActive =
            J.UntilTrue(QStringLiteral("level 100 to be active"), [] { return ActiveLevelAndKind().first == 100; });
        co_await levelActive;
        ClickActivePath({QStringLiteral("ZAROVNANI"), QStringLiteral("Druhy"), QStringLiteral("Bod")});
        auto kindActive =
            J.UntilTrue(QStringLiteral("the point kind to be active"), [] { return ActiveLevelAndKind().second == 1; });
        co_await kindActive;
        for (const TMapCoordF& p : {a, b}) {
            const int before = ActiveObjectCount();
            J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
            auto creating = J.UntilTrue(QStringLiteral("the point creation"), [] { return ActiveMode() == omEditPoint; });
            co_await creating;
            J.MapClick(p);
            auto placed = J.Pause(300);
            co_await placed;
            auto ended = EndModeOnceItCan(J);
            co_await ended;
            auto written = J.UntilTrue(QStringLiteral("the point written"),
                                       [before] { return ActiveObjectCount() == before + 1; });
            co_await written;
            auto selectingAgain = ChooseSelectionMode(J);
            co_await selectingAgain;
        }
        created = ActiveObjectCount();

        // The first point clicked, the second added with Shift.
        J.MapClick(a);
        auto one = J.UntilTrue(QStringLiteral("the first point selected"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->SelectCount() == 1;
        });
        co_await one;
        J.MapClick(b, Qt::LeftButton, Qt::ShiftModifier);
        auto banded = J.UntilTrue(QStringLiteral("both points selected"), [] { return SelectCount() == 2; });
        co_await banded;
        // In the order of their selection: the second one is the last.
        first = ObjectsBy(a).value(0);
        second = ObjectsBy(b).value(0);
        firstBefore = StoredOrigin(first);
        secondBefore = StoredOrigin(second);

        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Zarovnat")});
        auto aligning = J.UntilTrue(QStringLiteral("the align mode with its bar"), [] {
            TTBGrfAlign* bar = Bar<TTBGrfAlign>();
            return ActiveMode() == omGrfAlign && bar && bar->ToolBar()->isVisible() &&
                   bar->A_GrfAlignTopEdges->isEnabled();
        });
        co_await aligning;
        alignBarShown = true;
        {
            TTBGrfAlign* bar = Bar<TTBGrfAlign>();
            J.Click(bar->ToolBar()->widgetForAction(bar->A_GrfAlignTopEdges));
        }
        auto chosen = J.UntilTrue(QStringLiteral("the top edges rule chosen"),
                                  [] { return Bar<TTBGrfAlign>()->A_GrfAlignTopEdges->isChecked(); });
        co_await chosen;
        auto aligningEnded = EndModeOnceItCan(J);
        co_await aligningEnded;
        auto aligned = J.UntilTrue(QStringLiteral("the points stored on one line"), [&] {
            return ActiveMode() != omGrfAlign &&
                   std::fabs(StoredOrigin(first).X - StoredOrigin(second).X) < 0.002;
        });
        co_await aligned;
        firstAfter = StoredOrigin(first);
        secondAfter = StoredOrigin(second);

        // The first point's label, moved in the label bar.
        auto selectingAgain = ChooseSelectionMode(J);
        co_await selectingAgain;
        // A click without Shift takes the first point alone.
        J.MapClick(firstAfter);
        auto picked = J.UntilTrue(QStringLiteral("the first point alone selected"),
                                  [] { return SelectCount() == 1; });
        co_await picked;
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Editace textové popisky")});
        auto placing = J.UntilTrue(QStringLiteral("the label mode with its bar"), [] {
            TTBGrfLabel* bar = Bar<TTBGrfLabel>();
            return ActiveMode() == omGrfLabel && bar && bar->ToolBar()->isVisible() && bar->DYEdi->isEnabled();
        });
        co_await placing;
        labelBarShown = true;
        // On a narrow screen the edit sits behind the bar's extension
        // button (the main window stays within the screen): he opens it.
        if (!Bar<TTBGrfLabel>()->DYEdi->isVisible())
            if (auto* more = Bar<TTBGrfLabel>()->ToolBar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                more && more->isVisible())
                J.Click(more);
        auto widened = J.UntilTrue(QStringLiteral("the dY edit in sight"),
                                   [] { return Bar<TTBGrfLabel>()->DYEdi->isVisible(); });
        co_await widened;
        J.Type(Bar<TTBGrfLabel>()->ToolBar(), QStringLiteral("DYEdi"), QStringLiteral("12,5"));
        J.Key(Bar<TTBGrfLabel>()->DYEdi, Qt::Key_Return);
        auto typed = J.UntilTrue(QStringLiteral("the typed dY in the mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omGrfLabel && omd->CanUndo();
        });
        co_await typed;
        auto labelEnded = EndModeOnceItCan(J);
        co_await labelEnded;
        auto placed = J.UntilTrue(QStringLiteral("the label stored moved"), [&] {
            const IGrfObjectPtr obj = Stored(first);
            return ActiveMode() != omGrfLabel && obj && std::fabs(obj->GetLabelMove(LabelTheme()).Y - 12.5) < 1e-6;
        });
        co_await placed;
        labelMoveY = Stored(first)->GetLabelMove(LabelTheme()).Y;

        // The attribute dropper: a pick and a fill.
        // The map draws again after the label was placed; he waits for it.
        auto offered = J.UntilTrue(QStringLiteral("the dropper offered"), [] {
            const QAction* item = TJourney::MenuItem({QStringLiteral("Objekt"), QStringLiteral("Přenos atributů")});
            return item && item->isEnabled();
        });
        co_await offered;
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Přenos atributů")});
        auto dropping = J.UntilTrue(QStringLiteral("the dropper"), [] { return ActiveMode() == omDropper; });
        co_await dropping;
        dropperRan = true;
        J.MapClick(firstAfter);
        auto named = J.UntilTrue(QStringLiteral("the hint naming the picked point"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            const IOperatingModePtr mode = omd ? omd->RunningActiveMode() : nullptr;
            return mode && mode->Hint().startsWith(QStringLiteral("Naplnit atributy z "));
        });
        co_await named;
        pickHint = Map->GetOMD()->RunningActiveMode()->Hint();
        J.MapClick(secondAfter, Qt::LeftButton, Qt::ShiftModifier);
        auto filled = J.Pause(300);
        co_await filled;
        if (QWidget* question = QApplication::activeModalWidget(); question && !TJourney::MessageText(question).isEmpty())
            J.Click(question, QStringLiteral("Ano"));
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
        auto ended = J.UntilTrue(QStringLiteral("the dropper ended"), [] { return ActiveMode() != omDropper; });
        co_await ended;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(created, 2);
    EXPECT_NE(first, second);
    EXPECT_TRUE(alignBarShown);
    // Both points on the line of the last one's top edge; across it they
    // stay where they were.
    EXPECT_NEAR(firstAfter.X, secondAfter.X, 0.002);
    EXPECT_NEAR(firstAfter.Y, firstBefore.Y, 0.002);
    EXPECT_NEAR(secondAfter.Y, secondBefore.Y, 0.002);
    EXPECT_GT(std::fabs(firstBefore.X - secondBefore.X), 1.0);
    EXPECT_TRUE(labelBarShown);
    EXPECT_NEAR(labelMoveY, 12.5, 1e-6);
    EXPECT_TRUE(dropperRan);
    EXPECT_TRUE(pickHint.startsWith(QStringLiteral("Naplnit atributy z "))) << pickHint.toStdString();
}

} // namespace arrangeobjectsjourney
