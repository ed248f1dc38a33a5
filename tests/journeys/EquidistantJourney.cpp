// The administrator draws a line on a level of his own in a graphic file of
// his own, picks it with a click and chooses "Objekt → Ekvidistanta": the
// "Tvorba ekvidistanty" tool bar comes up with the mode; he sets the position "vlevo", the
// distance 5 m and two copies on the bar and confirms with its OK button:
// one new line with two elements 5 and 10 m beside his line is stored, and
// the bar's controls fall disabled with the mode gone.
#include "journeys/Journey.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/modes/OmEquidistantLine.h"
#include "kernel/modes/TbEquidistantLine.h"
#include "kernel/objects/ObjLine.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace equidistantjourney {

using journey::CreateGraphicFile;
using journey::AddLevelByHand;
using journey::TJourney;
using journey::TScript;

TTbEquidistantLine* Bar()
{
    auto* gui = dynamic_cast<TMapGUI*>(Map ? Map->GetGUI().get() : nullptr);
    return gui ? dynamic_cast<TTbEquidistantLine*>(gui->FindToolBar(TTbEquidistantLine::staticMetaObject)) : nullptr;
}

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// The lines of the active file, by number.
QMap<int32_t, TLines> StoredLines(uint16_t Level)
{
    QMap<int32_t, TLines> out;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return out;
    for (int32_t n = 1; n <= 20; ++n)
        if (const auto line = std::dynamic_pointer_cast<IObjLine>(file->ObjectReadGrf(TGrfIdt::Make(2, Level, 0, n))))
            out.insert(n, line->GetElements());
    return out;
}

// Types a number into a spin edit of the bar and confirms it with Enter.
void TypeInto(TcrSpinEdit* Edit, const QString& Text)
{
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    QTest::keyClick(Edit, Qt::Key_Return);
}

TEST(EquidistantJourney, TwoCopiesFiveMetresToTheLeftAreStoredAsOneNewLine)
{
    TJourney j;
    QString barTitle;
    bool barShown = false, distanceOffAtCentre = false, disabledAfter = false;
    QMap<int32_t, TLines> before, after;
    QStringList dialogs;
    TMapCoordF a, b;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("EKVIDISTANTA"));
        co_await file;
        auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Osy"));
        co_await levelAdded;

        // His line drawn by hand on his level, across the middle of the view
        // zoomed in where the file is drawn.
        auto chosen = journey::ChooseLevelAndKind(J, QStringLiteral("EKVIDISTANTA"), QStringLiteral("Místní data"), 100,
                                                  QStringLiteral("Osy"), 2);
        co_await chosen;
        TMapWindow* window = TJourney::ActiveMapWindow();
        const TMapRectF whole = window->GetProjection()->Rect();
        const TMapCoordF centre((whole.P1.Y + whole.P2.Y) / 2, (whole.P1.X + whole.P2.X) / 2);
        auto zoomed = journey::ZoomInAt(J, centre, 10000);
        co_await zoomed;
        const TMapRectF view = window->GetProjection()->Rect();
        const double quarter = (view.P2.X - view.P1.X) / 4;
        auto drawn = journey::DrawByHand(J, {TMapCoordF(centre.Y, centre.X - quarter), TMapCoordF(centre.Y, centre.X + quarter)});
        co_await drawn;
        before = StoredLines(100);
        // The line as it was stored (a click lands on a pixel).
        if (before.size() == 1 && !before.first().isEmpty() && before.first().first().size() >= 2) {
            a = before.first().first().first();
            b = before.first().first().last();
        }

        // Picked with a click on its middle in the selection mode.
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        J.MapClick(TMapCoordF((a.Y + b.Y) / 2, (a.X + b.X) / 2));
        auto picked = J.UntilTrue(QStringLiteral("the line to be picked"), [] {
            const std::shared_ptr<ILayerGRF> layer = GrfLayer();
            return layer && layer->WorkCount() == 1;
        });
        co_await picked;

        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Ekvidistanta")});
        auto barUp = J.UntilTrue(QStringLiteral("the equidistant bar with its mode"), [] {
            TTbEquidistantLine* bar = Bar();
            const IMapOMDPtr omd = Omd();
            return bar && omd && omd->ActiveMode() == omEquidistantLine && bar->ToolBar()->isVisible() &&
                   bar->cbiPosition->isEnabled();
        });
        co_await barUp;
        TTbEquidistantLine* bar = Bar();
        barTitle = bar->ToolBar()->windowTitle();
        barShown = true;
        distanceOffAtCentre = !bar->seiDistance->isEnabled() && !bar->mniNumberOfCopies->isEnabled();

        bar->cbiPosition->setCurrentIndex(bar->cbiPosition->findText(QStringLiteral("vlevo")));
        auto sideways = J.UntilTrue(QStringLiteral("the distance to be offered"),
                                    [bar] { return bar->seiDistance->isEnabled(); });
        co_await sideways;
        TypeInto(bar->seiDistance, QStringLiteral("5"));
        TypeInto(bar->mniNumberOfCopies, QStringLiteral("2"));
        auto copies = J.UntilTrue(QStringLiteral("two copies 5 m off"), [] {
            const IMapOMDPtr omd = Omd();
            const auto mode = std::dynamic_pointer_cast<IOmEquidistantLine>(omd ? omd->GetRunningMode(omEquidistantLine) : nullptr);
            return mode && mode->GetDistance() == 5 && mode->GetNumberOfCopies() == 2;
        });
        co_await copies;

        bar->AcceptBtn->trigger();
        auto ended = J.UntilTrue(QStringLiteral("the mode to end and the line to be stored"), [&dialogs] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !dialogs.contains(modal->windowTitle()))
                dialogs << modal->windowTitle();
            const IMapOMDPtr omd = Omd();
            return omd && omd->ActiveMode() != omEquidistantLine && StoredLines(100).size() == 2;
        });
        co_await ended;
        after = StoredLines(100);
        auto idle = J.UntilTrue(QStringLiteral("the bar's controls disabled"),
                                [bar] { return !bar->cbiPosition->isEnabled() && !bar->AcceptBtn->isEnabled(); });
        co_await idle;
        disabledAfter = true;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto closed = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(barShown);
    EXPECT_EQ(barTitle, QStringLiteral("Tvorba ekvidistanty"));
    EXPECT_TRUE(distanceOffAtCentre);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(before.size(), 1);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.value(before.firstKey()), before.first());
    TLines made;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.key() != before.firstKey())
            made = it.value();
    ASSERT_EQ(made.size(), 2);
    for (int e = 0; e < 2; ++e)
        for (const TMapCoordF& p : made[e])
            EXPECT_NEAR(SignedDistanceToLine(p, a, b), 5.0 * (e + 1), 1e-3) << "element " << e;
    EXPECT_TRUE(disabledAfter);
}

} // namespace equidistantjourney
