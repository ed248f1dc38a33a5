/*
 * Fills configuration pages for pile layers by handing rows, items and defaults to the frame
 * interfaces it is given. Each function makes its calls and returns, keeping no state of its own,
 * so the pages can be filled in any order. Choices offered in combos come from fixed name arrays,
 * turned into lists by one helper.
 */
#include "kernel/layers/PileLayerPages.h"

#include "kernel/objects/PileTypes.h"

namespace pilepages {

namespace {

// Keeps the array's order, so an entry's position in the combo equals its index in Names.
// Reordering such an array would shift what a combo position means.
template <class TName, size_t N>
QStringList listOf(const TName (&Names)[N])
{
    QStringList list;
    for (const TName& name : Names)
        list << name;
    return list;
}

} // namespace

void FillLayerPage(ICfgUniFrame& Frame, bool DrawDefault, bool IdentDefault, const TMapScaleRange& RangeDefault,
                   TLayerRenderQuality QualityDefault)
{
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Zobrazovat"), QString(), DrawDefault);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikovat"), QString(), IdentDefault);
    Frame.ScaleRange(1, 0, QStringLiteral("ScaleRange"), QStringLiteral("Zobrazovat v rozsahu"), QString(),
                     RangeDefault);
    Frame.Combo(2, 0, QStringLiteral("RenderQuality"), QStringLiteral("Kvalita kresby"), QString(),
                listOf(LayerRenderQualityNames), 100, QualityDefault);
}

void FillVerticesPage(ICfgUniFrame& Frame, const TPileVerticesCfg& Defaults, const TPalette& Palette)
{
    // The page has one switch, whose default is the first entry of Defaults.Draw.
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Zvýrazňovat vrcholy"), QString(),
                      Defaults.Draw[0]);
    Frame.ScaleRange(1, 0, QStringLiteral("ScaleRange"), QStringLiteral("Rozsah"), QString(), Defaults.ScaleRange);
    Frame.Combo(2, 0, QStringLiteral("Symbol"), QStringLiteral("Symbol"), QString(), listOf(PointTypeNames), 120,
                Defaults.Symbol);
    Frame.Combo(3, 0, QStringLiteral("Size"), QStringLiteral("Velikost"), QString(), listOf(PointSizeNames), 120,
                Defaults.Size);
    // Colour and opacity share row 4, in columns 0 and 1.
    Frame.PaletteColor(4, 0, QStringLiteral("Color"), QStringLiteral("Barva"), QString(), Palette, Defaults.Color);
    Frame.Opacity(4, 1, QStringLiteral("Opacity"), QStringLiteral("Krytí"), QString(), Defaults.Opacity);
}

void FillDrawIdentTreePage(ICfgDrawIdentTreeFrame& Frame, const QStringList& Items, bool LongName,
                           TCfgDrawIdentTreeSortBy SortBy)
{
    Frame.SetItems(Items);
    Frame.SetLongName(LongName);
    Frame.SetActiveEnabled(false);
    Frame.SetOrderEnabled(false);
    Frame.SetDefaultDraw(true);
    Frame.SetDefaultIdent(true);
    Frame.SetDefaultSortBy(SortBy);
}

// Numbers run from 0 in the order of PileTypeNames, so the first item is "0=" and the first name.
QStringList TypeItems()
{
    QStringList items;
    for (int t = 0; t < int(PileTypeNames.size()); ++t)
        items << QString::number(t) + QLatin1Char('=') + PileTypeNames[size_t(t)];
    return items;
}

void FillLevelStylePage(ICfgAttrListFrame& Frame, const QStringList& Items, const TPalette& Palette,
                        const TPileAttr& Default)
{
    Frame.SetItems(Items);
    Frame.SetTypes(TPileTypes{ptFill, ptDraw, ptText});
    Frame.SetPalette(Palette);
    // Default is captured by value because the frame may call the handler after this function has
    // returned, when the reference is gone. The item's number is ignored: whichever item asks gets
    // the same style.
    Frame.SetOnDefault([Default](int32_t, TPileAttr& Attr) { Attr = Default; });
}

} // namespace pilepages
