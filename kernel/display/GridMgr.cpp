/*
 * Draws a regular grid over a map window and moves points to its nearest node. Both go through
 * GridTransformation, which turns node numbers into map coordinates; its inverse finds the nodes
 * around the window or a point. The transformation is built from FCfg on each call, so a changed
 * width, origin or rotation needs no cached state refreshed. The per-window switches gate Draw,
 * while Snap ignores them and leaves the check of GetWindowSnap to its caller.
 */
#include "kernel/display/GridMgr.h"

#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

const TGridCfgRec GridCfgDefault = {{}, {}, 2.0, 2.0, TMapCoordF(0, 0), 0, 0xFF808080, gsDot};

namespace {

const QString KeyDraw = QStringLiteral("Draw");
const QString KeySnap = QStringLiteral("Snap");
const QString KeyWidth = QStringLiteral("Width");
const QString KeyHeight = QStringLiteral("Height");
// A map coordinate: stored as Origin\Y and Origin\X.
const QString KeyOrigin = QStringLiteral("Origin");
const QString KeyRotation = QStringLiteral("Rotation");
const QString KeyColor = QStringLiteral("Color");
const QString KeyStyle = QStringLiteral("Style");

using R = TGridCfgRec;
// Loading and saving both use this table, so a field added to the record is stored only when it
// has a row here.
const TCfgKey<R> GridKeys[] = {
    {{}, KeyDraw, &R::Draw},
    {{}, KeySnap, &R::Snap},
    {{}, KeyWidth, &R::Width},
    {{}, KeyHeight, &R::Height},
    {{}, KeyOrigin, &R::Origin},
    {{}, KeyRotation, &R::Rotation},
    {{}, KeyColor, &R::Color},
    {{}, KeyStyle, &R::Style},
};

// Cells narrower than this many pixels are never drawn; from the second
// number on, nodes get the large markers.
constexpr double MinCellPixels = 5;
constexpr double LargeCellPixels = 20;

// 2 on every tenth line of both directions, 1 on every fifth, else 0.
int NodeLevel(int64_t gy, int64_t gx)
{
    // Ten is tested first because its multiples are multiples of five too. Node (10, 20) gives 2,
    // (10, 5) gives 1 and (10, 3) gives 0; negative numbers work alike, as -10 % 10 is also 0.
    if (gy % 10 == 0 && gx % 10 == 0)
        return 2;
    if (gy % 5 == 0 && gx % 5 == 0)
        return 1;
    return 0;
}

void AssignGridPen(IMCPen& Pen, TMCDashStyle Style, uint32_t Color)
{
    Pen.Assign(Style, TMapSize{1.0, muPixel}, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
               lcwStandard, lchStandard, lcsCenter, dcFlat);
}

} // namespace

bool TGridMgr::GetWindowDraw(TWinID Index) const
{
    int w = 0;
    // The index is valid only after WinIDIndex succeeds, so that call must stand before the array
    // access; an unknown window reads as off.
    return WinIDIndex(Index, w) && FCfg.Draw[w];
}

bool TGridMgr::GetWindowSnap(TWinID Index) const
{
    int w = 0;
    return WinIDIndex(Index, w) && FCfg.Snap[w];
}

void TGridMgr::SetWindowDraw(TWinID Index, bool Value)
{
    int w = 0;
    if (WinIDIndex(Index, w))
        FCfg.Draw[w] = Value;
}

void TGridMgr::SetWindowSnap(TWinID Index, bool Value)
{
    int w = 0;
    if (WinIDIndex(Index, w))
        FCfg.Snap[w] = Value;
}

TTransformation TGridMgr::GridTransformation() const
{
    TTransformation g;
    // The order matters: scaling first keeps unequal cells rectangular after the turn, and moving
    // last leaves Origin unscaled and unturned. With 2 m cells, origin (100, 200) and no rotation,
    // node (3, 4) lands at (106, 208).
    g.Zoom(TMapCoordF(), FCfg.Width, FCfg.Height);
    g.Rotation(TMapCoordF(), FCfg.Rotation);
    g.Move(FCfg.Origin);
    return g;
}

void TGridMgr::Draw(TWinID WinID, IMapCanvas& MC)
{
    if (!GetWindowDraw(WinID))
        return;
    const IMapProjection& pr = *MC.Projection();
    // The shorter side decides: cells of 2 m by 10 m at 0.5 m per pixel count as 4 pixels and are
    // not drawn. A zero size also ends the drawing below, before the inversion, which needs cells
    // with an area.
    const double cell = std::min(FCfg.Width, FCfg.Height) / pr.OnePixelSize();
    // A cell of exactly five pixels is drawn, whatever the last bit of the
    // pixel size says.
    if (!(cell >= MinCellPixels * (1 - 1e-9)))
        return;
    if (FCfg.Style != gsDot && FCfg.Style != gsLine)
        return;

    const TTransformation g = GridTransformation();
    TTransformation inv = g;
    inv.Inversion();
    const int cw = pr.ClientWidth(), ch = pr.ClientHeight();
    // The extreme grid coordinates of the window lie at its corners, also when the grid is turned
    // against it, so four points are enough to bound the nodes.
    const QPoint corners[4] = {QPoint(0, 0), QPoint(cw, 0), QPoint(cw, ch), QPoint(0, ch)};
    int64_t yMin = 0, yMax = 0, xMin = 0, xMax = 0;
    for (int i = 0; i < 4; ++i) {
        const TMapCoordF q = inv.T(pr.TransformW2R(corners[i]));
        const auto gy = static_cast<int64_t>(std::floor(q.Y)), gx = static_cast<int64_t>(std::floor(q.X));
        // The first corner sets the bounds; starting from the zeros would stretch the range to
        // node 0 however far away the window lies.
        yMin = i == 0 ? gy : std::min(yMin, gy);
        yMax = i == 0 ? gy : std::max(yMax, gy);
        xMin = i == 0 ? gx : std::min(xMin, gx);
        xMax = i == 0 ? gx : std::max(xMax, gx);
    }

    if (FCfg.Style == gsDot) {
        const bool large = cell >= LargeCellPixels * (1 - 1e-9);
        static constexpr TPointType Types[3] = {ptCross, ptDiamond, ptFullRect};
        static constexpr TPointSize LargeSizes[3] = {ps3, ps5, ps5};
        static constexpr TPointSize SmallSizes[3] = {ps1, ps3, ps3};
        // The floor drops the rest of the last cell: a corner at 7.3 gives 7, so the loop goes on
        // to node 8 to cover it.
        for (int64_t gy = yMin; gy <= yMax + 1; ++gy)
            for (int64_t gx = xMin; gx <= xMax + 1; ++gx) {
                const int level = NodeLevel(gy, gx);
                const TPointType type = !large && level == 0 ? ptFullRect : Types[level];
                MC.DrawPoint(g.T(double(gy), double(gx)), FCfg.Color, type,
                             large ? LargeSizes[level] : SmallSizes[level], 0, 0);
            }
        return;
    }

    IMCPen& pen = *MC.Pen();
    const auto assignPen = [&](int64_t index) {
        AssignGridPen(pen, index % 10 == 0 ? dsSolid : index % 5 == 0 ? dsDash : dsDot, FCfg.Color);
    };
    for (int64_t gy = yMin; gy <= yMax + 1; ++gy) {
        assignPen(gy);
        MC.DrawLine(g.T(double(gy), double(xMin)), g.T(double(gy), double(xMax + 1)));
    }
    for (int64_t gx = xMin; gx <= xMax + 1; ++gx) {
        assignPen(gx);
        MC.DrawLine(g.T(double(yMin), double(gx)), g.T(double(yMax + 1), double(gx)));
    }
}

TMapCoordF TGridMgr::Snap(const TMapCoordF& Point) const
{
    // A grid without area has no nodes to move to.
    if (FCfg.Width == 0 || FCfg.Height == 0)
        return Point;
    const TTransformation g = GridTransformation();
    TTransformation inv = g;
    inv.Inversion();
    // For 2 m cells with origin (0, 0) and no rotation, (2.9, 5.2) becomes (1.45, 2.6) in cells,
    // rounds to node (1, 3) and returns as (2, 6).
    const TMapCoordF q = inv.T(Point);
    // nearbyint rounds halves to the even integer in the default rounding mode.
    return g.T(std::nearbyint(q.Y), std::nearbyint(q.X));
}

void TGridMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    LoadCfgKeys<R>(*Cfg, Section, GridKeys, GridCfgDefault, FCfg);
}

void TGridMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCfgKeys<R>(*Cfg, Section, GridKeys, FCfg);
}

void TGridMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                     const QString& Description)
{
    if (Cfg)
        Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                           QStringLiteral("Mřížka"));
}

void TGridMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TGridCfgRec& d = GridCfgDefault;
    const QString m = QStringLiteral("m");
    UniFrame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Zobrazit"), QString(), false);
    UniFrame.WindowCheck(0, 1, KeySnap, QStringLiteral("Použít"), QString(), false);
    UniFrame.Float(1, 0, KeyWidth, QStringLiteral("Šířka mřížky"), QString(), 0.001, 1000, 0.1, 3, 80, m, d.Width);
    UniFrame.Float(1, 1, KeyHeight, QStringLiteral("Výška mřížky"), QString(), 0.001, 1000, 0.1, 3, 80, m, d.Height);
    // The origin's two halves are edited as the store keeps them.
    UniFrame.Float(2, 0, KeyOrigin + QStringLiteral("\\Y"), QStringLiteral("Počátek Y"), QString(), -1000, 1000, 0, 3, 80,
                   m, d.Origin.Y);
    UniFrame.Float(2, 1, KeyOrigin + QStringLiteral("\\X"), QStringLiteral("Počátek X"), QString(), -1000, 1000, 0, 3, 80,
                   m, d.Origin.X);
    UniFrame.MapAngle(3, 0, KeyRotation, QStringLiteral("Natočení"), QString(), d.Rotation);
    UniFrame.McColor(4, 0, KeyColor, QStringLiteral("Barva"), QString(), d.Color, true);
    // The captions stand in the order of the TGridStyle values, gsDot first and gsLine second.
    UniFrame.Radio(5, 0, KeyStyle, QStringLiteral("Styl"), QString(),
                   {QStringLiteral("body"), QStringLiteral("čáry")}, d.Style);
}

void TGridMgr::WDADefine(const IldItemPtr& RootItem)
{
    AddOverlayItem(shared_from_this(), RootItem, QStringLiteral("Grid"), QStringLiteral("Mřížka"),
                   QStringLiteral("paint\\grid"), true);
}

bool TGridMgr::WDALoadValue(TWdaActionType ActionType, const IldItemPtr&, TWinID WinID) const
{
    switch (ActionType) {
    case atDraw:
        return GetWindowDraw(WinID);
    case atIdent:
        return GetWindowSnap(WinID);
    default:
        return false;
    }
}

void TGridMgr::WDASaveValue(TWdaActionType ActionType, const IldItemPtr&, TWinID WinID, bool Value)
{
    // Only the drawing switch repaints, since Draw does not read the snapping flags.
    if (ActionType == atDraw) {
        SetWindowDraw(WinID, Value);
        RedrawMapOverlays();
    } else if (ActionType == atIdent)
        SetWindowSnap(WinID, Value);
}
