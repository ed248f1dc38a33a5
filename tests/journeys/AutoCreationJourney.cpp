// The administrator chooses "Objekt → Automatická tvorba" in a graphic file
// of his own with nothing in hand: the line edit mode starts with a new
// guiding line; he clicks its two ends in the map and ends the mode with
// "Režimy → Ukončit reřim". The "Automatická tvorba" dialog comes up with a
// rule for each level he may fill and the line's two end stations; he
// clicks the start mark of the first rule at the first station and
// confirms: a point is stored at the line's start.
#include "journeys/Journey.h"

#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/AutoCreateDlg.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace autocreationjourney {

using journey::CreateGraphicFile;
using journey::AddLevelByHand;
using journey::TJourney;
using journey::TScript;

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// The points of the active file's level.
QList<TMapCoordF> StoredPoints(uint16_t Level)
{
    QList<TMapCoordF> out;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return out;
    for (int32_t n = 1; n <= 20; ++n)
        if (const auto p = std::dynamic_pointer_cast<IObjPoint>(file->ObjectReadGrf(TGrfIdt::Make(1, Level, 0, n))))
            out << p->GetOrigin();
    return out;
}

TEST(AutoCreationJourney, APointAtTheStartOfANewGuidingLine)
{
    TJourney j;
    QString title;
    int rules = -1, stations = -1;
    QList<TMapCoordF> points;
    TMapCoordF a, b;
    double pixel = 0;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("AUTOMAT"));
        co_await file;
        auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;

        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Automatická tvorba")});
        auto editing = J.UntilTrue(QStringLiteral("the line edit mode of the automatic creation"), [] {
            const IMapOMDPtr omd = Omd();
            return omd && omd->ActiveMode() == omEditLine && omd->ActiveAction() == dbaAutoCreate;
        });
        co_await editing;
        TMapWindow* window = TJourney::ActiveMapWindow();
        const TMapRectF view = window->GetProjection()->Rect();
        const TMapCoordF centre(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
        const double quarter = std::round((view.P2.X - view.P1.X) / 4);
        pixel = window->GetProjection()->OnePixelSize();
        a = TMapCoordF(centre.Y, centre.X - quarter);
        b = TMapCoordF(centre.Y, centre.X + quarter);
        for (const TMapCoordF& p : {a, b}) {
            J.MapClick(p);
            auto clicked = J.Pause(150);
            co_await clicked;
        }
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto dialogShown = J.Window(QStringLiteral("Automatická tvorba"));
        QWidget* shown = co_await dialogShown;
        auto* dialog = qobject_cast<TAutoCreateDlg*>(shown);
        EXPECT_TRUE(dialog);
        if (dialog) {
            title = dialog->windowTitle();
            rules = int(dialog->Rules.FRule.size());
            stations = int(dialog->Rules.FStat.size());
            // The start mark of the first rule at the first station.
            const QModelIndex cell = dialog->Model->index(TAutoCreateModel::FixedRows, 1);
            const QRect r = dialog->Tree->visualRect(cell);
            QTest::mouseClick(dialog->Tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
            J.Click(dialog, QStringLiteral("OKBtn"));
            auto gone = J.Gone(title);
            co_await gone;
        }
        auto stored = J.UntilTrue(QStringLiteral("the point to be stored"), [] { return !StoredPoints(100).isEmpty(); });
        co_await stored;
        points = StoredPoints(100);

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto closed = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, QStringLiteral("Automatická tvorba - nové předpisy"));
    EXPECT_GE(rules, 1);
    EXPECT_EQ(stations, 2);
    ASSERT_EQ(points.size(), 1);
    // Where the first click fell: within a pixel or two of the map point.
    EXPECT_NEAR(points[0].Y, a.Y, 2 * pixel);
    EXPECT_NEAR(points[0].X, a.X, 2 * pixel);
}

} // namespace autocreationjourney
