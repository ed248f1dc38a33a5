#pragma once
// What the road and the street network's drawing share: the canvas's font
// set from a label's display, and the read of the pile's symbols, lines and
// texts in the window's view through a layer's pass. Header only, so that the
// layers need not link the networks' forms. Main thread only.
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/networks/NetNames.h"

#include <QList>
#include <cstdint>

namespace netdraw {

// The canvas's font as Display (none: the font stays) says, on the
// background BackColor.
inline void SetTextFont(IMapCanvas& MC, const TPalette& Palette, const IObjTextCfg* Display, uint32_t BackColor)
{
    if (!Display)
        return;
    MC.Font()->Assign(Display->GetFontName(), Display->GetHeight(), Display->GetFontStyle(),
                      Display->GetJustification(), TMapSize{0, muMeter}, BackColor,
                      PaletteIndexToColor(MC, Palette, Display->GetColor(), Display->GetOpacity()));
}

// The symbols, lines and texts of Levels in the projection's view, clipped
// to it, handed level by level to Pass (BeforeLevel, Element, AfterLevel).
template <class TPass>
TReadResult ReadPass(IPileFile& Pile, const QList<uint16_t>& Levels, const IMapProjection& Projection, TPass& Pass)
{
    using namespace netnames;
    return Pile.ReadRect(
        pmNone, QString(), Levels, MakePileKindArray({PileSymbolKind, PileLineKind, PileTextKind}),
        Projection.OnePixelSize(), Projection.BoundingRect(),
        [&Pass](uint16_t Level, uint8_t Kind, bool& Read) { Pass.BeforeLevel(Level, Kind, Read); },
        [&Pass](const IPileElementPtr& E) { Pass.Element(E); },
        [&Pass](uint16_t, uint8_t, bool& Stop) { Pass.AfterLevel(Stop); }, true);
}

} // namespace netdraw
