#pragma once
// The pages that the layers drawn from pile tables with a level tree (the
// map base, the DSPS layer) show alike in the configuration editor: the
// layer's own switches and range, the vertex marks, a draw and
// identification tree of numbered items, the three element types and the
// level styles. Each layer registers its pages under its own captions and
// fills them through these.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/PileVerticesCfg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/layer/LayerConfig.h"

#include <QStringList>

namespace pilepages {

// Rows 0 to 2: "Draw" and "Ident" side by side, "ScaleRange", and the
// "RenderQuality" combo; a layer adds its own rows below.
void FillLayerPage(ICfgUniFrame& Frame, bool DrawDefault, bool IdentDefault, const TMapScaleRange& RangeDefault,
                   TLayerRenderQuality QualityDefault);
// The vertex marks: switch, range, symbol, size, colour from Palette and
// opacity.
void FillVerticesPage(ICfgUniFrame& Frame, const TPileVerticesCfg& Defaults, const TPalette& Palette);
// Items as "Id=Name"; no active switch and no reordering, every item drawn
// and identified by default.
void FillDrawIdentTreePage(ICfgDrawIdentTreeFrame& Frame, const QStringList& Items, bool LongName,
                           TCfgDrawIdentTreeSortBy SortBy);
// The three element types as "number=name".
QStringList TypeItems();
// The styles of Items for fillings, lines and texts, Default offered by the
// page's default button.
void FillLevelStylePage(ICfgAttrListFrame& Frame, const QStringList& Items, const TPalette& Palette,
                        const TPileAttr& Default);

} // namespace pilepages
