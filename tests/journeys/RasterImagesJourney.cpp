// A user brings a raster image onto the map: a raster table lies in the
// raster database (as a tiling tool leaves it), the user rebuilds the table
// of attached raster files from the tools menu (whose size column follows
// the table as it grows), switches the new file on, switches the raster
// layer on in the display tree, zooms in and sees the picture in the map
// window.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/raster/RasFile.h"
#include "kernel/layers/raster/RasFilesDlg.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace rasterimagesjourney {

using journey::TJourney;
using journey::TScript;

const QString TableName = QStringLiteral("Ortofoto");
const QString DialogTitle = QStringLiteral("Tabulka připojených souborů rastrových snímků");

// A raster table of one level whose pixel is the map window's and whose
// 3 x 3 red tiles cover the window's centre.
bool MakeRasterTable(const TMapCoordF& Centre, double Pixel)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc || Pixel <= 0)
        return false;
    const uint32_t tile = uint32_t(std::max(1.0, std::ceil(16 * Pixel)));
    const int side = std::max(1, int(std::lround(tile / Pixel)));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    TIdaError error;
    const TRasFilePtr file =
        TRasFile::Open(Map->GetIda(), TIdaFullName::Make(asc->GetDbProxy(ltRas), TableName, QString()), true, error);
    if (!file)
        return false;
    const int64_t y0 = TRasFile::TileCorner(Centre.Y, tile) - tile, x0 = TRasFile::TileCorner(Centre.X, tile) - tile;
    file->SetLevels({{0, Pixel, tile}});
    file->SetRect({TMapCoordF(double(y0), double(x0)), TMapCoordF(double(y0 + 3 * tile), double(x0 + 3 * tile)), 0});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            TRasFileRec t;
            t.Y = int32_t(y0 + r * tile);
            t.X = int32_t(x0 + c * tile);
            t.Tile = std::make_shared<TMemoryIStream>(bytes);
            if (!file->WriteTile(t))
                return false;
        }
    return true;
}

// A thousand more tiles of a coarser level, away from the view.
bool AddTiles()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    TIdaError error;
    const TRasFilePtr file = asc ? TRasFile::Open(Map->GetIda(),
                                                 TIdaFullName::Make(asc->GetDbProxy(ltRas), TableName, QString()),
                                                 false, error)
                                 : nullptr;
    if (!file)
        return false;
    const auto tile = std::make_shared<TMemoryIStream>(QByteArray(64, 'x'));
    for (int i = 0; i < 1000; ++i) {
        TRasFileRec t;
        t.Level = 1;
        t.Y = i;
        t.Tile = tile;
        if (!file->WriteTile(t))
            return false;
    }
    return true;
}

int64_t RowSize(QWidget* Dialog, QTreeWidgetItem* Row)
{
    auto* dlg = dynamic_cast<TRasFilesDlg*>(Dialog);
    const TRasFilesDlg::TRasInfoRec* r = dlg ? dlg->Rec(Row) : nullptr;
    return r ? r->Size : -1;
}

QTreeWidgetItem* FileRow(QWidget* Dialog)
{
    auto* tree = Dialog ? Dialog->findChild<QTreeWidget*>(QStringLiteral("Tree")) : nullptr;
    if (!tree)
        return nullptr;
    const QList<QTreeWidgetItem*> found = tree->findItems(TableName, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

bool CentreIsRed(const TMapCoordF& Centre)
{
    return journey::MapPixelIs(Centre, Qt::red);
}

TEST(RasterImagesJourney, ARasterTableIsAttachedSwitchedOnAndDrawnInTheMapWindow)
{
    TJourney j;
    bool made = false, attachedHidden = false, redBefore = true, redAfter = false, added = false;
    int64_t sizeBefore = -1, sizeAfter = -1;
    QString sizeText;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;
        const IMapProjectionPtr view = TJourney::ActiveMapWindow()->GetProjection();
        const TMapCoordF centre = view->Center();
        made = MakeRasterTable(centre, view->OnePixelSize());
        redBefore = CentreIsRed(centre);

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Rastrové snímky ...")});
        auto shown = J.Window(DialogTitle);
        QWidget* dialog = co_await shown;
        J.Click(dialog, QStringLiteral("RefreshBtn"));
        auto listed = J.Until(QStringLiteral("the row of the new raster table"),
                              [dialog] { return FileRow(dialog) ? dialog : nullptr; }, 10000);
        co_await listed;
        QTreeWidgetItem* row = FileRow(dialog);
        attachedHidden = row->checkState(0) == Qt::Unchecked;
        // The size the application server tells grows with the table.
        sizeBefore = RowSize(dialog, row);
        added = AddTiles();
        J.Click(dialog, QStringLiteral("RefreshBtn"));
        auto refreshed = J.UntilTrue(QStringLiteral("the size of the grown table"), [&] {
            QTreeWidgetItem* r = FileRow(dialog);
            return r && RowSize(dialog, r) > sizeBefore;
        }, 10000);
        co_await refreshed;
        row = FileRow(dialog);
        sizeAfter = RowSize(dialog, row);
        sizeText = row->text(TRasFilesDlg::colSize);
        // The user ticks the row's box.
        QTimer::singleShot(0, qApp, [row] { row->setCheckState(0, Qt::Checked); });
        auto ticked = J.Pause(100);
        co_await ticked;
        J.Click(dialog, QStringLiteral("CancelBtn"));
        auto gone = J.Gone(DialogTitle);
        co_await gone;

        // The raster layer's drawing switch in the display tree.
        auto layerRow = J.UntilTrue(QStringLiteral("the raster layer in the display tree"),
                                    [] { return journey::TreeRow(journey::DisplayTree(), QStringLiteral("Rastrové snímky")) != nullptr; },
                                    10000);
        co_await layerRow;
        journey::ClickLayerSwitch(QStringLiteral("Rastrové snímky"), 0);
        auto switched = J.UntilTrue(QStringLiteral("the raster layer switched on"), [] {
            const auto layers = Map ? Map->GetLayers() : nullptr;
            const auto layer = layers ? layers->GetLayer(ltRas) : nullptr;
            return layer && layer->Cfg() && layer->Cfg()->GetDraw(0);
        }, 5000);
        co_await switched;
        // The user zooms in a notch over the centre; the view is drawn anew.
        J.MapWheel(centre, 1);
        auto drawn = J.UntilTrue(QStringLiteral("the raster picture at the centre of the map"),
                                 [centre] { return CentreIsRed(centre); }, 15000);
        co_await drawn;
        redAfter = true;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(made) << "the raster table was written";
    EXPECT_FALSE(redBefore);
    EXPECT_TRUE(attachedHidden) << "a table found by the rebuild is attached hidden";
    EXPECT_TRUE(redAfter);
    EXPECT_TRUE(added);
    EXPECT_GT(sizeBefore, 0);
    EXPECT_GT(sizeAfter, sizeBefore);
    EXPECT_EQ(sizeText, RasFileSizeText(sizeAfter));
}

} // namespace rasterimagesjourney
