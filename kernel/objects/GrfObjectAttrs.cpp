// The attribute access of the graphic object base: the values by kind that
// the base owns (the style name, the cross-out, the labels and their
// display), the lists of values, their storage in a configuration section
// and the move of colour indexes into another palette.
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

// A number given for an enumeration becomes one only when it names a value
// of it (0 to Last); any other leaves Target as it was.
template <class E>
void SetEnumAttr(E& Target, const QVariant& Value, E Last)
{
    // The range check runs on the full 64-bit number, before the cast. Narrowed to 32 bits first,
    // 4294967297 would turn into 1 and pass for a valid value.
    const qint64 v = VarToInt64(Value);
    if (v >= 0 && v <= qint64(Last))
        Target = static_cast<E>(v);
}

// The configuration of the thread's graphic-file layer; null without the
// registry, the layer manager or the layer.
ILayerGRFCfgPtr GrfLayerCfg()
{
    if (!Map)
        return nullptr;
    const ILayerMgrPtr Layers = Map->GetLayers();
    const ILayerGRFPtr Grf = Layers ? Layers->GetGrf() : nullptr;
    return Grf ? Grf->GetCfg() : nullptr;
}

// The style theme that SetAttributeByKind writes under, 0 without the layer's configuration.
// Reading goes by the StyleTheme of the draw configuration instead.
int32_t WriteStyleTheme()
{
    const ILayerGRFCfgPtr Cfg = GrfLayerCfg();
    return Cfg ? Cfg->GetActiveStyleTheme() : 0;
}

int32_t WriteLabelTheme()
{
    const ILayerGRFCfgPtr Cfg = GrfLayerCfg();
    return Cfg ? Cfg->GetActiveLabelTheme() : 0;
}

// The layer's draw configuration for the objects of Table; the default one
// without the layer.
TGrfDrawCfg LayerDrawCfg(const TIdaFullName& Table)
{
    TGrfDrawCfg Result;
    if (const ILayerGRFCfgPtr Cfg = GrfLayerCfg())
        Cfg->GetDrawCfg(QString(), Table, Result);
    return Result;
}

// Asks the configuration's style table, then its default styles when the
// first did not apply; nothing without a style name or a style table.
template <typename Apply>
void ApplyStyleOf(const TGrfDrawCfg& Cfg, const QString& StyleName, Apply&& ApplyWith)
{
    if (StyleName.isEmpty() || !Cfg.Styles)
        return;
    // The bool from ApplyWith decides: true from Styles ends the search, so the default styles
    // never override a style already applied. With Styles null, DefaultStyles is not asked even
    // when it is set.
    if (!ApplyWith(*Cfg.Styles) && Cfg.DefaultStyles)
        ApplyWith(*Cfg.DefaultStyles);
}

} // namespace

// Makes LayerDrawCfg, which is local to this file, callable from elsewhere.
TGrfDrawCfg AttributeDrawCfg(const TIdaFullName& Table) { return LayerDrawCfg(Table); }

// Writes the number, one blank and the unit sign, the form that MapSizeFromAttr splits again. Both
// functions must change together, or stored sizes no longer read back. Size.Units has to be a
// valid index into MapUnitSigns.
QVariant MapSizeAttrValue(const TMapSize& Size)
{
    return QString(FloatToStrDot(3, Size.Size) + QLatin1Char(' ') + MapUnitSigns[Size.Units]);
}

// The number before the first blank and the unit sign after it; text
// without a blank is no size.
TMapSize MapSizeFromAttr(const QVariant& Value)
{
    const QString Text = VarToStr(Value);
    const qsizetype Blank = Text.indexOf(QLatin1Char(' '));
    if (Blank < 0)
        return TMapSize{0, muMeter};
    // For "12.5 mm" Blank is 4, so Left(4) gives "12.5" and Mid(5) gives "mm". A number that can't
    // be read becomes 0, while the unit after the blank is still taken over.
    return TMapSize{StrToFloatDefDot(Text.left(Blank), 0), StrToMapUnit(Text.mid(Blank + 1))};
}

QVariant TGrfObject::GetAttributeByKind(TGrfAttrKind Kind)
{
    // The range test relies on the order of the enumeration: the cross-out and label kinds must
    // stay contiguous from akCrossOutKind to akLabelOpacity. A kind outside it, other than
    // akStyle, returns an invalid QVariant before the layer's configuration is looked up.
    const bool BaseKind = Kind == akStyle || (Kind >= akCrossOutKind && Kind <= akLabelOpacity);
    if (!BaseKind)
        return QVariant();
    const TGrfDrawCfg DrawCfg = LayerDrawCfg(GetTable());
    // A copy, so that a style applied below changes only the value returned and not the object's
    // own label display. With FAttributeApplyStyle set, the font, justification, colour and
    // similar label kinds report the style's values; the cross-out kinds still come straight from
    // FCrossOut.
    TTextCfg LabelDisplay = FLabelDisplay;
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyLabelDisp(DrawCfg, StyleName, LabelDisplay);
    }
    switch (Kind) {
    case akStyle:
        return GetStyle(DrawCfg.StyleTheme);
    case akCrossOutKind:
        return int(FCrossOut.Kind);
    case akCrossOutLineWidth:
        return MapSizeAttrValue(FCrossOut.LineWidth);
    case akCrossOutLineColor:
        return int(FCrossOut.LineColor);
    case akCrossOutLineOpacity:
        return int(FCrossOut.LineOpacity);
    case akLabelText:
        return GetLabelText(DrawCfg.LabelTheme);
    case akLabeldY:
        return GetLabelMove(DrawCfg.LabelTheme).Y;
    case akLabeldX:
        return GetLabelMove(DrawCfg.LabelTheme).X;
    case akLabelRotation:
        return double(GetLabelRotation(DrawCfg.LabelTheme));
    case akLabelShow:
        return GetLabelShow(DrawCfg.LabelTheme);
    case akLabelFontName:
        return LabelDisplay.FontName;
    case akLabelFontHeight:
        return MapSizeAttrValue(LabelDisplay.Height);
    case akLabelFontStyles:
        return FontStylesToVariant(LabelDisplay.FontStyles);
    case akLabelHorzJustification:
        return int(LabelDisplay.Justification.Horz);
    case akLabelVertJustification:
        return int(LabelDisplay.Justification.Vert);
    case akLabelSymbolRotation:
        return int(LabelDisplay.Rotation);
    case akLabelMoveY:
        return LabelDisplay.MoveY;
    case akLabelMoveX:
        return LabelDisplay.MoveX;
    case akLabelColor:
        return int(LabelDisplay.Color);
    case akLabelOpacity:
        return int(LabelDisplay.Opacity);
    default:
        return QVariant();
    }
}

// Style, label text, move, rotation and visibility belong to a theme and go through their setters;
// the other kinds are written straight into FCrossOut or FLabelDisplay. The label display is
// written to the object's own record even when FAttributeApplyStyle makes reads return the style's
// values. A kind without a case is ignored silently.
void TGrfObject::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    switch (Kind) {
    case akStyle:
        SetStyle(WriteStyleTheme(), VarToStr(Value));
        break;
    case akCrossOutKind:
        FCrossOut.Kind = TCrossKind(int(VarToInt64(Value)));
        break;
    case akCrossOutLineWidth:
        FCrossOut.LineWidth = MapSizeFromAttr(Value);
        break;
    case akCrossOutLineColor:
        FCrossOut.LineColor = TPaletteColor(int(VarToInt64(Value)));
        break;
    case akCrossOutLineOpacity:
        FCrossOut.LineOpacity = TOpacity(int(VarToInt64(Value)));
        break;
    case akLabelText:
        SetLabelText(WriteLabelTheme(), VarToStr(Value));
        break;
    case akLabeldY:
    case akLabeldX: {
        const int32_t Theme = WriteLabelTheme();
        // SetLabelMove takes both coordinates, so the present move is read first, under the same
        // theme, and one coordinate replaced. With a move of Y 3 and X 5, setting akLabeldY to 7
        // stores Y 7 and X 5.
        TMapCoordF Move = GetLabelMove(Theme);
        (Kind == akLabeldY ? Move.Y : Move.X) = VarToFloat(Value);
        SetLabelMove(Theme, Move);
        break;
    }
    case akLabelRotation:
        SetLabelRotation(WriteLabelTheme(), float(VarToFloat(Value)));
        break;
    case akLabelShow:
        SetLabelShow(WriteLabelTheme(), VarToBool(Value));
        break;
    case akLabelFontName:
        FLabelDisplay.FontName = VarToStr(Value);
        break;
    case akLabelFontHeight:
        FLabelDisplay.Height = MapSizeFromAttr(Value);
        break;
    case akLabelFontStyles:
        FLabelDisplay.FontStyles = VariantToFontStyles(Value);
        break;
    case akLabelHorzJustification:
        // Horz keeps its old value when the number lies outside 0 to jhRight; the vertical
        // justification and the symbol rotation below follow the same rule.
        SetEnumAttr(FLabelDisplay.Justification.Horz, Value, jhRight);
        break;
    case akLabelVertJustification:
        SetEnumAttr(FLabelDisplay.Justification.Vert, Value, jvBottom);
        break;
    case akLabelSymbolRotation:
        SetEnumAttr(FLabelDisplay.Rotation, Value, srNone);
        break;
    case akLabelMoveY:
        FLabelDisplay.MoveY = VarToFloat(Value);
        break;
    case akLabelMoveX:
        FLabelDisplay.MoveX = VarToFloat(Value);
        break;
    case akLabelColor:
        FLabelDisplay.Color = TPaletteColor(int(VarToInt64(Value)));
        break;
    case akLabelOpacity:
        FLabelDisplay.Opacity = TOpacity(int(VarToInt64(Value)));
        break;
    default:
        break;
    }
}

// Lists the kinds that GetAttrKinds names, in ascending order of kind. A named kind for which
// GetAttributeByKind has no value still gets an entry, holding an invalid QVariant.
TGrfAttrs TGrfObject::GetAttrValues()
{
    TGrfAttrs Result;
    const TGrfAttrKinds Kinds = GetAttrKinds();
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const auto Kind = TGrfAttrKind(k);
        if (Kinds.Contains(Kind))
            Result.append(TGrfAttr{Kind, GetAttributeByKind(Kind)});
    }
    return Result;
}

// Applies the entries in list order, so the later of two entries of one kind wins. Kinds missing
// from the list keep their values.
void TGrfObject::SetAttrValues(const TGrfAttrs& Attrs)
{
    for (const TGrfAttr& A : Attrs)
        SetAttributeByKind(A.Kind, A.Value);
}

int TGrfObject::GetAttributeCount() const { return int(GetAttrKinds().Count()); }

void TGrfObject::LoadAttributes(ICfgStorage& Cfg, const QString& Section, const TGrfAttrFamilies& Families)
{
    // The empty object of the same kind gives the value of a missing key.
    const IMapObjectPtr Empty = CreateMapObjectByKind(GetKind());
    // A borrowed pointer: Empty has to live as long as the loop uses it. It is null when the
    // created object is missing or is no TGrfObject.
    auto* EmptyGrf = dynamic_cast<TGrfObject*>(Empty.get());
    // GetAttrValues returns a list of its own, so setting attributes inside the loop doesn't
    // disturb the iteration.
    for (const TGrfAttr& A : GetAttrValues()) {
        const TGrfAttrDef& Def = GrfAttrDef(A.Kind);
        // Attributes of families that weren't asked for keep their present values and their keys
        // are not read.
        if (!Families.Contains(Def.AttrFamily))
            continue;
        // A missing key therefore resets the attribute to the empty object's value; only without
        // such an object does the present value stay.
        const QVariant Default = EmptyGrf ? EmptyGrf->GetAttributeByKind(A.Kind) : A.Value;
        SetAttributeByKind(A.Kind, Cfg.Read(Section, Def.Name, Default));
    }
}

// Writes each listed attribute, whatever its family and even when it equals the default. The key
// is the definition's Name, which LoadAttributes reads too, so renaming a definition cuts it off
// from stored values.
void TGrfObject::SaveAttributes(ICfgStorage& Cfg, const QString& Section)
{
    for (const TGrfAttr& A : GetAttrValues())
        Cfg.Write(Section, GrfAttrDef(A.Kind).Name, A.Value);
}

// Translates each colour attribute from old index to actual colour to nearest index in the new
// palette. Call it once per change: a second call with the same palettes would take the new
// indexes for old ones.
void TGrfObject::ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette)
{
    const TGrfAttrKinds Kinds = GetAttrKinds();
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const auto Kind = TGrfAttrKind(k);
        if (!Kinds.Contains(Kind) || GrfAttrDef(Kind).AttrType != atColor)
            continue;
        // Compared as a signed 64-bit number, so negative indexes are caught as well. With 256 old
        // colours, index 300 is handled as black and ends up at the new entry nearest to black.
        const qint64 Index = VarToInt64(GetAttributeByKind(Kind));
        // An index beyond the old palette stands for opaque black.
        const uint32_t Color = Index >= 0 && Index < OldPalette.size() ? OldPalette[Index].Color : 0xFF000000u;
        SetAttributeByKind(Kind, int(NearestPaletteIndex(Color, NewPalette)));
    }
}

// StyleName is an output and is set even when no style table applies, so callers can tell a styled
// object by a name that isn't empty. Disp should already hold the object's own values, since they
// remain when no style applies.
void TGrfObject::StyleApplyDisp(const TGrfDrawCfg& Cfg, QString& StyleName, TObjDisplayRef Disp)
{
    StyleName = GetStyle(Cfg.StyleTheme);
    ApplyStyleOf(Cfg, StyleName,
                 [&](IObjStyles& Styles) { return Styles.StyleApplyDisp(StyleName, GetKind(), Disp); });
}

// DrawCrossOut passes in a copy of FCrossOut and then picks the palette by whether StyleName came
// back empty.
void TGrfObject::StyleApplyCrossOut(const TGrfDrawCfg& Cfg, QString& StyleName, TCrossOut& CrossOut)
{
    StyleName = GetStyle(Cfg.StyleTheme);
    ApplyStyleOf(Cfg, StyleName,
                 [&](IObjStyles& Styles) { return Styles.StyleApplyCrossOut(StyleName, GetKind(), CrossOut); });
}

void TGrfObject::StyleApplyLabelDisp(const TGrfDrawCfg& Cfg, QString& StyleName, TTextCfg& LabelDisp)
{
    StyleName = GetStyle(Cfg.StyleTheme);
    ApplyStyleOf(Cfg, StyleName,
                 [&](IObjStyles& Styles) { return Styles.StyleApplyLabelDisp(StyleName, GetKind(), LabelDisp); });
}

void TGrfObject::GetDrawCfg(TGrfDrawCfg& Cfg)
{
    // The reset comes first, so that each early way out leaves the caller with a default
    // configuration and not with leftovers.
    Cfg = TGrfDrawCfg();
    if (GetLayerType() == ltNone || !Map)
        return;
    const ILayerMgrPtr Layers = Map->GetLayers();
    // The object's own layer is asked here, whereas LayerDrawCfg always goes to the graphic-file
    // layer.
    const std::shared_ptr<ILayerComm> Layer = Layers ? Layers->GetLayer(GetLayerType()) : nullptr;
    if (const ILayerConfigPtr LayerCfg = Layer ? Layer->Cfg() : nullptr)
        LayerCfg->GetDrawCfg(GetSharingName(), GetTable(), Cfg);
}

void TGrfObject::StyleApply(int32_t)
{
    // The style of the draw configuration's style theme is applied; callers
    // pass that theme.
    if (!GrfLayerCfg())
        return;
    const TGrfDrawCfg Cfg = LayerDrawCfg(GetTable());
    const QString StyleName = GetStyle(Cfg.StyleTheme);
    // Hands the object itself to the style table, where the functions above hand over only the
    // caller's record.
    ApplyStyleOf(Cfg, StyleName, [&](IObjStyles& Styles) { return Styles.StyleApply(StyleName, *this); });
}
