/*
 * Draws, identifies and searches the point symbols and labels that a layer keeps on one level of a
 * pile. A pass starts in PassPoints, which checks that it is wanted and then calls the virtual
 * Paint of the concrete layer; PaintPile gives such a Paint the canvas setup and the reading of
 * elements. The methods share FPileFile, which the concrete layer fills with what AttachPile
 * returns. NearestPoint uses that pile without testing it, so it must be attached first.
 */
#include "kernel/layers/PointLayer.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/layers/LayerPilePass.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/PilePoint.h"

#include <algorithm>
#include <cmath>

namespace {

// A distance below this counts as none.
constexpr double NearZero = 0.0001;

} // namespace

// Only the table name and level are kept here; FPileFile stays null, and PaintPile answers lrError
// until a pile is set.
TPointLayer::TPointLayer(TLayerType LayerType, const QString& PileTableName, uint16_t Level)
    : TLayerComm(LayerType), FPileTableName(PileTableName), FLevel(Level)
{
}

bool TPointLayer::InScaleRange(const TMapScaleRange& Range, double Scale)
{
    return layerscale::InScaleRange(Range, Scale);
}

double TPointLayer::PointDistance(const TMapCoordF& A, const TMapCoordF& B)
{
    const double d = std::hypot(A.Y - B.Y, A.X - B.X);
    // The test is strict: 0.00005 becomes 0, while 0.0001 is returned as it is. Points that differ
    // only by rounding thus tie at 0.
    return d < NearZero ? 0.0 : d;
}

QString TPointLayer::DatabaseOf(TLayerType LayerType)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(LayerType) : QString();
}

IPileFilePtr TPointLayer::AttachPile(const QString& Database) const
{
    // Null without the manager; the result is only returned, so the caller has to store it.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? TPileFile::Attach(ida->GetSession(SessionName), Database, FPileTableName, QString(), false)
               : nullptr;
}

void TPointLayer::RunCreators(const QString& Caller, const QString& IdentFrameClass,
                              const QString& ConnectToolBarClass, const QString& ConnectModeClass, int Mode)
{
    QVariantMap frame{{QStringLiteral("LayerType"), int(GetLayerType())}};
    // The frame is created with or without a graphic-file layer; only the connection parts depend
    // on one.
    RunClassCreator(IdentFrameClass, frame, Caller);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (layers && layers->GetGrf()) {
        QVariantMap toolBar;
        RunClassCreator(ConnectToolBarClass, toolBar, Caller);
        QVariantMap mode{{QStringLiteral("Mode"), Mode}};
        RunClassCreator(ConnectModeClass, mode, Caller);
    }
}

TReadResult TPointLayer::PaintPile(IMapCanvas& MapCanvas, const TPilePaint& Style, const TPileElementProc& Proc)
{
    const IMapProjectionPtr projection = MapCanvas.Projection();
    // Symbol, Label and Inflate of Style are used below without a test, even when just one kind is
    // read, so all three must be set.
    if (!projection || !FPileFile)
        return lrError;
    const TPalette palette = FPileFile->GetPalette();
    const std::shared_ptr<IObjPointCfg>& symbol = Style.Symbol;
    const std::shared_ptr<IObjTextCfg>& label = Style.Label;
    const TMapSize symbolHeight = symbol->GetHeight();
    const TMapSize labelHeight = label->GetHeight();
    MapCanvas.Pen()->SetDashStyle(dsSolid);
    // The outline is a twentieth of the symbol's height in the same units: a height of 4 gives a
    // width of 0.2.
    MapCanvas.Pen()->SetWidth(TMapSize{0.05 * symbolHeight.Size, symbolHeight.Units});
    MapCanvas.Pen()->SetColor(PaletteIndexToColor(MapCanvas, palette, symbol->GetColor(), symbol->GetOpacity()));
    // Each shift step halves the fill's opacity: 200 shifted by 2 gives 50, and a shift of 0 fills
    // as strongly as the outline.
    MapCanvas.Brush()->AssignSolid(PaletteIndexToColor(MapCanvas, palette, symbol->GetColor(),
                                                       uint8_t(symbol->GetOpacity() >> Style.FillOpacityShift)));
    MapCanvas.Font()->Assign(label->GetFontName(), labelHeight, label->GetFontStyle(), label->GetJustification(),
                             TMapSize{0, labelHeight.Units}, 0x00FFFFFFu,
                             PaletteIndexToColor(MapCanvas, palette, label->GetColor(), label->GetOpacity()));
    // The search area is widened so that an element whose origin lies just outside the window but
    // reaches into it is still read. Projected heights of 3 for the label and 10 for the symbol
    // give max(15, 10) = 15.
    const double margin = std::max(5 * projection->MapSize(labelHeight), projection->MapSize(symbolHeight));
    const TMapRectF area = Style.Inflate(projection->BoundingRect(), margin);

    const auto symbolRotation = uint8_t(symbol->GetRotation());
    const auto labelRotation = uint8_t(label->GetRotation());
    const double moveY = label->GetMoveY();
    const double moveX = label->GetMoveX();
    // The kinds read below follow the two flags: both give 8 and 5, Symbols alone gives 8, and
    // everything else gives 5, even with neither flag set.
    TLayerPilePass pass(GetLayerType(), Style.ObjectTable, MapCanvas, Proc);
    return FPileFile->ReadRect(
        pmNone, QString(), {FLevel},
        Style.Symbols && Style.Labels ? MakePileKindArray({PointKind, TextKind})
        : Style.Symbols               ? MakePileKindArray({PointKind})
                                      : MakePileKindArray({TextKind}),
        projection->OnePixelSize(), area,
        [&pass](uint16_t, uint8_t, bool&) { pass.BeginLevel(); },
        [&](const IPileElementPtr& E) {
            pass.Element(E, [&](IPileElement& Element) {
                if (auto* point = dynamic_cast<IPilePoint*>(&Element)) {
                    point->SymbolRotation(MapCanvas, symbolRotation);
                    // Both zooms take the same height, which keeps the symbol's proportions.
                    point->SetXZoom(symbolHeight.Size);
                    point->SetYZoom(symbolHeight.Size);
                    point->SetUnits(symbolHeight.Units);
                } else if (auto* text = dynamic_cast<IPileText*>(&Element)) {
                    text->SymbolRotation(MapCanvas, labelRotation);
                    text->MoveOrigin(MapCanvas, labelHeight.Units, moveY, moveX);
                    // LabelText is optional, and calling an empty std::function would throw.
                    if (Style.LabelText)
                        text->SetText(Style.LabelText(text->GetText()));
                }
                return true;
            });
        },
        [&pass](uint16_t, uint8_t, bool& Stop) { pass.AfterLevel(Stop); }, true);
}

TReadResult TPointLayer::PassPoints(bool Ready, const TMapScaleRange& Range, bool Ident, TTarget Target, TWinID WinID,
                                    IMapCanvas& MapCanvas, const TPileElementProc& Proc)
{
    const ILayerConfigPtr cfg = Cfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    // The pointers are tested before the flags and the scale are read through them. A pass that is
    // not wanted answers lrOK, so a hidden layer does not count as a failure.
    if (!Ready || !cfg || !projection || !(Ident ? cfg->GetIdent(WinID) : cfg->GetDraw(WinID)) ||
        !InScaleRange(Range, projection->Scale()))
        return lrOK;
    const TReadResult result = Paint(WinID, MapCanvas, Proc);
    if (result == lrError && (Ident || Target == twPaint))
        ReportPileError();
    // The failure goes back to the caller even when it was not reported.
    return result;
}

// Best is a local copy that shrinks with each hit. Starting at 5, distances 7, 3, 3, 2 skip the 7,
// take the first 3, pass over the equal one and end with the 2. As 0 means none, a point numbered
// 0 could not be told from no hit.
int32_t TPointLayer::NearestPoint(const TMapRectF& Area, double Best,
                                  const std::function<bool(const IPileElement&)>& Accept,
                                  const std::function<double(const TMapCoordF&)>& Distance)
{
    int32_t nearest = 0;
    FPileFile->ReadRect(
        pmNone, QString(), {FLevel}, MakePileKindArray({PointKind}), 0, Area, {},
        [&](const IPileElementPtr& E) {
            // Accept may be empty and then every point counts; Distance is called unconditionally
            // and must be set.
            if (Accept && !Accept(*E))
                return;
            const double d = Distance(E->GetOrigin());
            if (Nearer(d, Best)) {
                Best = d;
                nearest = E->GetNumber();
            }
        },
        {}, true);
    return nearest;
}

void TPointLayer::ReportPileError()
{
    TLayerPilePass::ReportError(FPileTableName, FPileFile.get());
}
