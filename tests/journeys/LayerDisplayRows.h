#pragma once
// What the layer journeys do with the layer display tree and the map window
// in front: find a layer's row, click one of its switches as a person does,
// and read the colour of the map at a point.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QTest>
#include <QTimer>

#include <functional>

namespace journey {

inline TldTreeView* DisplayTree()
{
    TMapMainForm* main = TJourney::MainWindow();
    return main ? main->findChild<TldTreeView*>(QStringLiteral("vstLayers")) : nullptr;
}

// The row of the display tree whose text starts with Text.
inline PVirtualNode TreeRow(TldTreeView* Tree, const QString& Text)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (Tree->Text(n, 0).startsWith(Text))
            return n;
    return nullptr;
}

// Clicks switch Slot (0 drawing, 1 identification) of the row, once the
// script suspends.
inline void ClickLayerSwitch(const QString& Row, int Slot)
{
    QTimer::singleShot(0, qApp, [Row, Slot] {
        TldTreeView* tree = DisplayTree();
        const PVirtualNode n = TreeRow(tree, Row);
        if (!tree || !n)
            return;
        tree->ScrollIntoView(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->StateImageRect(n, Slot).center());
    });
}

// The rows of the drawing report the map windows show over the map (the
// errors of the layers that could not draw).
inline QStringList MapReportRows()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    const auto report = paint ? std::dynamic_pointer_cast<TDrawingReportMgr>(paint->GetDrawingReport()) : nullptr;
    return report ? report->Rows() : QStringList();
}

// Whether the active map window shows Colour at the pixel of P.
inline bool MapPixelIs(const TMapCoordF& P, const QColor& Colour)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    if (!map)
        return false;
    const QPoint p = TJourney::MapPixel(P);
    const QImage& bmp = map->MapBmp();
    return bmp.rect().contains(p) && QColor(bmp.pixel(p)) == Colour;
}

// Whether the active map window's image at P differs from its background.
inline bool MapPainted(const TMapCoordF& P)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return false;
    const QImage& map = window->MapBmp();
    const QPoint p = TJourney::MapPixel(P);
    return map.rect().contains(p) && map.pixel(p) != map.pixel(0, 0);
}

// The rows of the identification window's tree, as a person reads them (the
// window docked in the main window or standing on its own).
inline QStringList IdentifiedTexts()
{
    QStringList texts;
    QAbstractItemView* tree = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!tree)
            tree = w->findChild<QAbstractItemView*>(QStringLiteral("trvLayerElements"));
    const QAbstractItemModel* model = tree ? tree->model() : nullptr;
    if (!model)
        return texts;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& Parent) {
        for (int r = 0; r < model->rowCount(Parent); ++r) {
            const QModelIndex i = model->index(r, 0, Parent);
            texts << i.data().toString();
            walk(i);
        }
    };
    walk(QModelIndex());
    return texts;
}

} // namespace journey
