/*
 * Keeps the drawing attributes of a group of map objects: reads them from a configuration section,
 * writes them back and builds the page on which the user edits them. The set FTypes decides which
 * of the outline, filling and text groups take part, and loading, saving and the page all test it
 * the same way. FCfg holds the values in force and FDef the defaults that stand in for missing
 * keys. A derived class adds a limit on the number of selected parcels, extending each of the
 * three steps by calling the base version first.
 */
#include "kernel/layers/parcels/PileAttribCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgOrdinal.h"

#include <cmath>

namespace {

// Each key is used three times, on loading, on saving and as the name of a control on the page, so
// the three meet in the same stored entry. Changing a text here makes values stored earlier read
// as missing.
const QString KeyLineStyle = QStringLiteral("LineStyle");
const QString KeyLineWidth = QStringLiteral("LineWidth");
const QString KeyLineColor = QStringLiteral("LineColor");
const QString KeyLineOpacity = QStringLiteral("LineOpacity");
const QString KeyFillingUse = QStringLiteral("FillingUse");
const QString KeyFillingStyle = QStringLiteral("FillingStyle");
const QString KeyFillingSize = QStringLiteral("FillingSize");
const QString KeyFillingAngle = QStringLiteral("FillingAngle");
const QString KeyFillingFgColor = QStringLiteral("FillingFgColor");
const QString KeyFillingFgOpacity = QStringLiteral("FillingFgOpacity");
const QString KeyFillingBgColor = QStringLiteral("FillingBgColor");
const QString KeyFillingBgOpacity = QStringLiteral("FillingBgOpacity");
const QString KeyTextZoom = QStringLiteral("TextZoom");
const QString KeyTextColor = QStringLiteral("TextColor");
const QString KeyTextOpacity = QStringLiteral("TextOpacity");
const QString KeyMaxSelePlots = QStringLiteral("MaxSelePlots");

// The smallest text zoom drawn; anything below (and a stored text that is no
// number) would make the texts vanish, so it reads as no zoom at all.
constexpr float MinTextZoom = 0.01f;

TPaletteColor readColor(const IMapCfgStorage& Cfg, const QString& S, const QString& K, TPaletteColor D)
{
    // Clamped before the conversion, so that an out-of-range number ends at the nearest limit
    // instead of being cut to an unrelated colour: 70000 gives 65535 and -5 gives 0.
    return TPaletteColor(std::clamp(Cfg.ReadInteger(S, K, D), 0, 0xFFFF));
}

TOpacity readOpacity(const IMapCfgStorage& Cfg, const QString& S, const QString& K, TOpacity D)
{
    // Held to one byte's range in the same way: a stored 300 gives 255.
    return TOpacity(std::clamp(Cfg.ReadInteger(S, K, D), 0, 255));
}

// Floats and sizes are stored with three decimals: a missing key must give
// the default exactly, not its rounded text.
double readFloat(const IMapCfgStorage& Cfg, const QString& S, const QString& K, double D)
{
    // With three decimals a default of 0.7853982 would otherwise come back as 0.785 and no longer
    // compare equal to itself.
    return Cfg.KeyExists(S, K) ? Cfg.ReadFloat(S, K, D) : D;
}

TMapSize readSize(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapSize& D)
{
    return Cfg.KeyExists(S, K) ? Cfg.ReadMapSize(S, K, D) : D;
}

} // namespace

// FCfg starts as a copy of the defaults, so the object is usable before anything is loaded. FDef
// is kept apart, as FCfg is overwritten on loading.
TPileAttribCfg::TPileAttribCfg(const TPileAttr& Default, const QString& TableName, TLayerType LayerType,
                               const TPileTypes& Types)
    : FCfg(Default), FDef(Default), FTypes(Types), FLayerType(LayerType), FTableName(TableName)
{
}

// Missing keys fall back to FDef and not to the current FCfg, so loading a section without them
// resets the values of the active groups. Groups outside FTypes keep what they had, and a null
// storage changes nothing.
void TPileAttribCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    if (FTypes.Contains(ptDraw)) {
        // The argument after the key is the number of styles, one more than the last enumerator.
        // It must be adapted if a style is added behind dsThinestDashDotDot; the same holds for
        // hsBrick below.
        FCfg.LineStyle = ReadOrdinal(Cfg, Section, KeyLineStyle, dsThinestDashDotDot + 1, FDef.LineStyle);
        FCfg.LineWidth = readSize(c, Section, KeyLineWidth, FDef.LineWidth);
        FCfg.LineColor = readColor(c, Section, KeyLineColor, FDef.LineColor);
        FCfg.LineOpacity = readOpacity(c, Section, KeyLineOpacity, FDef.LineOpacity);
    }
    if (FTypes.Contains(ptFill)) {
        FCfg.FillingUse = c.ReadBoolean(Section, KeyFillingUse, FDef.FillingUse);
        FCfg.FillingStyle = ReadOrdinal(Cfg, Section, KeyFillingStyle, hsBrick + 1, FDef.FillingStyle);
        FCfg.FillingSize = readSize(c, Section, KeyFillingSize, FDef.FillingSize);
        FCfg.FillingAngle = float(readFloat(c, Section, KeyFillingAngle, FDef.FillingAngle));
        FCfg.FillingFgColor = readColor(c, Section, KeyFillingFgColor, FDef.FillingFgColor);
        FCfg.FillingFgOpacity = readOpacity(c, Section, KeyFillingFgOpacity, FDef.FillingFgOpacity);
        FCfg.FillingBgColor = readColor(c, Section, KeyFillingBgColor, FDef.FillingBgColor);
        FCfg.FillingBgOpacity = readOpacity(c, Section, KeyFillingBgOpacity, FDef.FillingBgOpacity);
    }
    if (FTypes.Contains(ptText)) {
        FCfg.TextZoom = float(readFloat(c, Section, KeyTextZoom, FDef.TextZoom));
        // The fallback is 1 and not FDef.TextZoom, because the default itself passes through this
        // test and could be too small as well. A stored 0.005 thus gives 1, while 0.01 is kept.
        if (!(FCfg.TextZoom >= MinTextZoom)) // also a NaN
            FCfg.TextZoom = 1;
        FCfg.TextColor = readColor(c, Section, KeyTextColor, FDef.TextColor);
        FCfg.TextOpacity = readOpacity(c, Section, KeyTextOpacity, FDef.TextOpacity);
    }
}

// Writes exactly the groups that LoadConfiguration reads. Values that came from the defaults are
// written too, so after a save the section holds them explicitly and a later change of the default
// no longer affects it.
void TPileAttribCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    if (FTypes.Contains(ptDraw)) {
        c.WriteInteger(Section, KeyLineStyle, FCfg.LineStyle);
        c.WriteMapSize(Section, KeyLineWidth, FCfg.LineWidth);
        c.WriteInteger(Section, KeyLineColor, FCfg.LineColor);
        c.WriteInteger(Section, KeyLineOpacity, FCfg.LineOpacity);
    }
    if (FTypes.Contains(ptFill)) {
        c.WriteBoolean(Section, KeyFillingUse, FCfg.FillingUse);
        c.WriteInteger(Section, KeyFillingStyle, FCfg.FillingStyle);
        c.WriteMapSize(Section, KeyFillingSize, FCfg.FillingSize);
        // Stored with three decimals, so an angle or a zoom with more digits comes back rounded
        // after saving and loading.
        c.WriteFloat(Section, KeyFillingAngle, FCfg.FillingAngle);
        c.WriteInteger(Section, KeyFillingFgColor, FCfg.FillingFgColor);
        c.WriteInteger(Section, KeyFillingFgOpacity, FCfg.FillingFgOpacity);
        c.WriteInteger(Section, KeyFillingBgColor, FCfg.FillingBgColor);
        c.WriteInteger(Section, KeyFillingBgOpacity, FCfg.FillingBgOpacity);
    }
    if (FTypes.Contains(ptText)) {
        c.WriteFloat(Section, KeyTextZoom, FCfg.TextZoom);
        c.WriteInteger(Section, KeyTextColor, FCfg.TextColor);
        c.WriteInteger(Section, KeyTextOpacity, FCfg.TextOpacity);
    }
}

void TPileAttribCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                           const QString& Description)
{
    if (!Cfg)
        return;
    // The page holds the object, so it opens even after its owner let go.
    const std::shared_ptr<TPileAttribCfg> self = shared_from_this();
    // The lambda holds self by value and thereby keeps the object alive for as long as the
    // registration keeps the lambda. Capturing this instead would leave the page with a dangling
    // pointer once the owner released the object.
    Cfg->RegisterFrame(Section, Description,
                       TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) { self->ConfigurationActivated(Frame); }),
                       PageCaption);
}

// Each control gets its key and the default from FDef. FCfg is neither read nor changed here, so
// edits reach it only through a later LoadConfiguration.
void TPileAttribCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    // Looked up anew each time the page opens. If the map, its layers or the layer is not there,
    // the palette stays as constructed and the page is built all the same.
    TPalette palette;
    if (Map)
        if (const ILayerMgrPtr layers = Map->GetLayers())
            if (const std::shared_ptr<ILayerComm> layer = layers->GetLayer(FLayerType))
                palette = layer->DrawPalette(FTableName);
    const QString none;
    // The first row of the next group, so that groups close up when one is absent. The outline
    // uses rows 0 to 2 and the next group starts at 4; the filling uses six rows and moves on by
    // seven. With all three the filling takes 4 to 9 and the texts 11 and 12; without the outline
    // they take 0 to 5 and 7 and 8.
    int row = 0;
    if (FTypes.Contains(ptDraw)) {
        Frame.DashStyle(0, 0, KeyLineStyle, QStringLiteral("Styl obrysu"), none, FDef.LineStyle);
        Frame.MapSize(1, 0, KeyLineWidth, QStringLiteral("Šířka obrysu"), none, msrZeroPositive, FDef.LineWidth);
        Frame.PaletteColor(2, 0, KeyLineColor, QStringLiteral("Barva obrysu"), none, palette, FDef.LineColor);
        Frame.Opacity(2, 1, KeyLineOpacity, QStringLiteral("Krytí obrysu"), none, FDef.LineOpacity);
        row = 4;
    }
    if (FTypes.Contains(ptFill)) {
        Frame.Check(row, 0, KeyFillingUse, QStringLiteral("Vyplňovat"), none, FDef.FillingUse);
        Frame.HatchStyle(row + 1, 0, KeyFillingStyle, QStringLiteral("Styl vzorku"), none, FDef.FillingStyle);
        Frame.MapSize(row + 2, 0, KeyFillingSize, QStringLiteral("Šířka vzorku"), none, msrPositive,
                      FDef.FillingSize);
        Frame.MapAngle(row + 3, 0, KeyFillingAngle, QStringLiteral("Natočení vzorku"), none, FDef.FillingAngle);
        Frame.PaletteColor(row + 4, 0, KeyFillingFgColor, QStringLiteral("Barva vzorku"), none, palette,
                           FDef.FillingFgColor);
        Frame.Opacity(row + 4, 1, KeyFillingFgOpacity, QStringLiteral("Krytí vzorku"), none, FDef.FillingFgOpacity);
        Frame.PaletteColor(row + 5, 0, KeyFillingBgColor, QStringLiteral("Barva pozadí"), none, palette,
                           FDef.FillingBgColor);
        Frame.Opacity(row + 5, 1, KeyFillingBgOpacity, QStringLiteral("Krytí pozadí"), none, FDef.FillingBgOpacity);
        row += 7;
    }
    if (FTypes.Contains(ptText)) {
        // The 0.01 is the same number as MinTextZoom, below which LoadConfiguration puts 1; the
        // two should be changed together.
        Frame.Float(row, 0, KeyTextZoom, QStringLiteral("Zvětšení textů"), none, 0.01, 100, 0.1, 2, 100,
                    QStringLiteral("x"), FDef.TextZoom);
        Frame.PaletteColor(row + 1, 0, KeyTextColor, QStringLiteral("Barva textů"), none, palette, FDef.TextColor);
        Frame.Opacity(row + 1, 1, KeyTextOpacity, QStringLiteral("Krytí textů"), none, FDef.TextOpacity);
    }
}

// Only the default limit is stored here; FMaxSelePlots gets its value in LoadConfiguration.
TPileAttribSeleCfg::TPileAttribSeleCfg(const TPileAttr& Default, const QString& TableName, TLayerType LayerType,
                                       const TPileTypes& Types, uint32_t DefMaxSelePlots)
    : TPileAttribCfg(Default, TableName, LayerType, Types), FDefMaxSelePlots(DefMaxSelePlots)
{
}

void TPileAttribSeleCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TPileAttribCfg::LoadConfiguration(Cfg, Section);
    // Tested again because the base version returns silently on a null storage. The limit is read
    // whatever FTypes contains.
    if (Cfg)
        FMaxSelePlots = Cfg->ReadLongWord(Section, KeyMaxSelePlots, FDefMaxSelePlots);
}

void TPileAttribSeleCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TPileAttribCfg::SaveConfiguration(Cfg, Section);
    if (Cfg)
        Cfg->WriteLongWord(Section, KeyMaxSelePlots, FMaxSelePlots);
}

void TPileAttribSeleCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    TPileAttribCfg::ConfigurationActivated(Frame);
    // Row 10 is fixed and must stay free in the base page. It is so for every combination of
    // groups: with all three it falls in the gap between the filling, ending at 9, and the texts,
    // starting at 11. Changing the row steps in the base version can put two controls in one
    // place.
    Frame.Numeric(10, 0, KeyMaxSelePlots, QStringLiteral("Max.počet parcel výběru"),
                  QStringLiteral("Max. počet parcel zahrnutých do výběru"), 1, 100000, 100, 80, QString(),
                  int(FDefMaxSelePlots));
}
