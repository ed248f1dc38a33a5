// How the attribute tree presents its nodes: texts and unit texts, the
// values written in red, the cells painted instead of written, the state
// images, row heights, hints and the status line of the focused attribute.
// Everything is worked out at the moment the tree asks: definitions, styles,
// links and the palette come from the graphic-file cache and the layer at
// each paint, so a change made elsewhere shows at the next repaint.
#include "kernel/attributes/frame/GrfAttributesFrame.h"

#include "kernel/attributes/frame/GrfAttrEditLink.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CellDrawing.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/StyleSamples.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include <QPainter>

#include <cmath>

namespace {

// The # places drop out when they are zero, so 2 shows no decimals and 2.5 shows one. FormatFloat
// gets this picture for plain numbers and SizePicture, with one decimal fewer, for sizes and
// percentages.
const QString NumberPicture = QStringLiteral("#,##0.###");
const QString SizePicture = QStringLiteral("#,##0.##");
const QString NoStyleText = QStringLiteral("Bez stylu");
const QString UnknownType = QStringLiteral("Unknown attribute type !");
const QString Percent = QStringLiteral("%");

// The swatch of a colour cell, its distance from the cell's left edge, and
// the frame and cross colour.
constexpr int SwatchSize = 12;
constexpr int SwatchLeft = 4;
const QColor SwatchGrey(128, 128, 128);
// The tool buttons of font styles and justifications.
constexpr int ButtonWidth = 23;
constexpr int ButtonHeight = 22;
// The step is two pixels wider than a button, which leaves the gap between neighbours: button 0
// covers pixels 0 to 22 of the cell and button 1 starts at 25.
constexpr int ButtonStep = 25;
const QColor ButtonPressed(0xC8, 0xDC, 0xF0);
const QColor ButtonFrame(0x33, 0x66, 0x99);
const QColor ButtonHotFrame(0x80, 0xA8, 0xD0);

// The definition kind and the definition-number attribute of a zoom shown
// as a percentage of its definition's size; false for other attributes.
bool ZoomDefinition(TGrfAttrKind Kind, TGrfAttrKind& Number, uint8_t& DefKind)
{
    // Number and DefKind are written only when the result is true, so a caller must test the
    // result before it reads them.
    switch (Kind) {
    case akPointYZoom:
    case akPointXZoom:
        Number = akPointDefNumber;
        DefKind = 134;
        return true;
    case akLineCustomZoomWidth:
    case akLineCustomZoomLength:
        Number = akLineCustomDefNumber;
        DefKind = 135;
        return true;
    case akFillingCustomZoomWidth:
    case akFillingCustomZoomHeight:
        Number = akFillingCustomDefNumber;
        DefKind = 136;
        return true;
    default:
        return false;
    }
}

uint8_t DefinitionKindOfNumber(TGrfAttrKind Kind)
{
    // Anything that is neither the point nor the line number ends up as 136, so this may be asked
    // only about the three definition-number attributes.
    return Kind == akPointDefNumber ? 134 : Kind == akLineCustomDefNumber ? 135 : 136;
}

// The size of the default definition (what a new definition of the kind
// has) along the zoom's direction.
double DefaultDefinitionSize(TGrfAttrKind Zoom, uint8_t DefKind)
{
    // A temporary object of the kind is created just to ask for its default sizes; the shared
    // pointer drops it on return. A kind that yields no IObjDef gives 0.
    const auto def = std::dynamic_pointer_cast<IObjDef>(CreateMapObjectByKind(DefKind));
    if (!def)
        return 0;
    // The length zoom of a custom line runs along the definition's height and its width zoom along
    // the width, unlike what the word length may suggest.
    const bool height = Zoom == akPointYZoom || Zoom == akLineCustomZoomLength || Zoom == akFillingCustomZoomHeight;
    return height ? def->DefHeight() : def->DefWidth();
}

// Maps 0..255 to a whole percentage: 255 gives 100, and 128 gives 50.2, shown as 50. Since 127
// (49.8) also shows as 50, the text can't be turned back into the exact stored value.
int OpacityPercent(const QVariant& Value) { return int(std::lround(VarToFloat(Value) * 100.0 / 255.0)); }

// The whole number a value holds; 0 for none and for text.
int IntValue(const QVariant& Value) { return VarIsNumeric(Value) ? int(VarToInt64(Value)) : 0; }

// The unit of a map size kept as text ("0.5 m").
TMapUnit MapSizeUnit(const QVariant& Value) { return MapSizeFromAttr(Value).Units; }

// The format indexes the sign table without a range check, so it must be a real member of the
// enumeration.
QString AngleFormatSign(TMapAngleFormat Format) { return MapAngleFormatSigns[size_t(Format)]; }

QString AngleText(TMapAngleFormat Format, double Radians)
{
    // Radians get three fixed decimals because a radian is a large unit: a step of 0.1 rad is
    // already about 5.7 degrees. The other formats use one decimal.
    const QString picture = Format == afRad ? QStringLiteral("#,##0.000") : QStringLiteral("#,##0.0");
    return FormatFloat(picture, RadToAngleFormat(Format, Radians));
}

// The application and the style theme active in the graphic-file layer.
bool LayerStyles(IGrfAppInterfacePtr& App, int32_t& Theme)
{
    // Each step of the chain may be missing. App is then set to null and Theme to 0, and the
    // result tells only whether App can be used; a missing configuration alone still succeeds with
    // theme 0.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    App = grf ? grf->GetApp() : nullptr;
    const ILayerGRFCfgPtr cfg = grf ? grf->GetCfg() : nullptr;
    Theme = cfg ? cfg->GetActiveStyleTheme() : 0;
    return bool(App);
}

QColor PaletteColor(const IObjPalettePtr& Palette, int Index)
{
    // An invalid QColor stands for "no such colour", including the -1 of an unchanged colour.
    // PaintValueCell tests isValid() and falls back to the background.
    if (!Palette || Index < 0 || Index >= Palette->GetColorCount())
        return QColor();
    // The palette keeps red, green and blue from the high byte down.
    return QColor::fromRgb(Palette->GetColor(Index) | 0xFF000000u);
}

} // namespace

// ---- look-ups ---------------------------------------------------------------------------

PVirtualNode TGrfAttributesFrame::SiblingOfType(PVirtualNode Node, TGrfAttrType Type) const
{
    // Looks through the children of the parent in tree order and returns the first attribute of
    // the type. Node itself is among them, so it can be its own answer. Null when there is no
    // parent or no match.
    if (!Node || !Node->Parent)
        return nullptr;
    for (const auto& child : Node->Parent->Children) {
        const TGrfAttrNodeRec* r = NodeRec(child.get());
        if (r && r->NodeType == antAttribute && GrfAttrDef(r->AttrKind).AttrType == Type)
            return child.get();
    }
    return nullptr;
}

bool TGrfAttributesFrame::NodeDefinitions(PVirtualNode Node, bool OwnPassword, TIdaFullName& Table)
{
    // The definition table comes from the link attribute beside Node. With no such sibling, or an
    // empty link, the frame's own database and table are used; a link text is resolved by
    // DefinitionTable.
    const TGrfAttrNodeRec* link = NodeRec(SiblingOfType(Node, atDefLink));
    const QString name = link ? VarToStr(link->Value) : QString();
    if (name.isEmpty()) {
        // OwnPassword matters in this branch only: it decides whether the frame's password goes
        // along with its own table.
        Table = TIdaFullName::Make(FDatabaseName, FTableName, OwnPassword ? FPassword : QString());
    } else {
        bool found = false;
        Table = DefinitionTable(name, found);
    }
    // The flag from DefinitionTable isn't passed on; a table counts as usable when both its names
    // are filled in.
    return !Table.DatabaseName.isEmpty() && !Table.TableName.isEmpty();
}

std::shared_ptr<IObjDef> TGrfAttributesFrame::FindDefinition(const TIdaFullName& Table, uint8_t DefKind,
                                                             int32_t Number) const
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    // Number 0 means that no definition is chosen, so the cache isn't asked for it.
    if (!cache || Number == 0)
        return nullptr;
    // The cast gives null both when the cache returns nothing and when it returns something that
    // isn't a definition; callers need to test for null only.
    return std::dynamic_pointer_cast<IObjDef>(cache->CreateDefinition(FLayerType, Table.DatabaseName,
                                                                      Table.TableName, Table.Password, DefKind, 0,
                                                                      Number, false));
}

uint8_t TGrfAttributesFrame::StyleKindOf(const TGrfAttrNodeRec& Rec) const
{
    // With the tree sorted by object kind the record's own kind counts, even when it is 0. In
    // other orders a record without a kind takes the lowest edited kind from 1 to 9, leaving out
    // 8: with kinds 8 and 9 edited the answer is 9, with 3 and 5 it is 3.
    if (FSortBy == sbObjKind || Rec.ObjKind != 0)
        return Rec.ObjKind;
    for (uint8_t k = 1; k <= 9; ++k)
        if (k != 8 && FEditKinds.Contains(k))
            return k;
    return 0;
}

// ---- texts ------------------------------------------------------------------------------

QString TGrfAttributesFrame::CellText(PVirtualNode Node, int Column, TVSTTextType Type)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec)
        return QString();
    // The static text is the second text of a cell, drawn beside the normal one. Here it carries
    // the unit, so the caption column and the rows that aren't attributes have none.
    if (Type == ttStatic)
        return Column == 1 && rec->NodeType == antAttribute ? UnitText(Node) : QString();
    switch (rec->NodeType) {
    case antNone:
        return Column == 0 ? InfoText() : QString();
    case antObject:
        return Column == 0 ? GrfKindNames[rec->ObjKind] : QString();
    case antGroup:
        return Column == 0 ? GrfAttrGroupCaption(rec->Group) : QString();
    case antAttribute:
        // The caption comes from the attribute's definition, while ValueText works the value out
        // anew at each call, which may include a look-up of a definition in the cache.
        return Column == 0 ? GrfAttrDef(rec->AttrKind).Caption : ValueText(Node);
    }
    return QString();
}

QString TGrfAttributesFrame::ValueText(PVirtualNode Node)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return QString();
    const TGrfAttrType type = GrfAttrDef(rec->AttrKind).AttrType;
    // Tested before the value, so an attribute of unknown type reports itself even when no value
    // is there.
    if (type == atNone)
        return UnknownType;
    const QVariant& v = rec->Value;
    // An attribute no object carried has no value to show.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (type) {
    case atFloat:
        return FormatFloat(NumberPicture, VarToFloat(v));
    case atMapSize:
        return FormatFloat(SizePicture, MapSizeFromAttr(v).Size);
    case atMapUnit: {
        const int unit = IntValue(v);
        // A unit outside the table is shown as its bare number instead of being used as an index.
        return unit >= 0 && unit < int(MapUnitNames.size()) ? MapUnitNames[size_t(unit)] : QString::number(unit);
    }
    case atOpacity:
        return QString::number(OpacityPercent(v));
    case atOwnOpacity:
        // -1 stands for "leave unchanged" and must be caught before scaling: -100 / 255 is about
        // -0.4 and would round to 0, which reads as a real opacity.
        return IntValue(v) == -1 ? QStringLiteral("-1") : QString::number(OpacityPercent(v));
    case atMapAngle:
        return AngleText(AngleFormat(), VarToFloat(v));
    case atPercent:
        // The value is a factor, so 0.755 is written as 75.5; the percent sign comes from
        // UnitText.
        return FormatFloat(SizePicture, 100.0 * VarToFloat(v));
    case atPercentAsSize:
        return PercentAsSizeText(Node);
    case atOwnPenSize:
        return FormatFloat(SizePicture, StrToMapSize(VarToStr(v)).Size);
    // These types have no text at all, because PaintValueCell draws them; the dash, cap and hatch
    // types further down are drawn too but keep their number as text.
    case atColor:
    case atOwnColor:
    case atFontStyles:
    case atFontHorzJustification:
    case atFontVertJustification:
    case atBoolean:
        return QString();
    case atStyle:
        return VarToStr(v).isEmpty() ? NoStyleText : VarToStr(v);
    case atDefLink:
        // An empty link means the frame's own table, so its source is named here rather than
        // leaving the cell blank.
        return VarToStr(v).isEmpty() ? DefinitionSourceCaption() : VarToStr(v);
    case atDefNumber: {
        const int32_t number = IntValue(v);
        if (number == 0)
            return QString();
        TIdaFullName table;
        // Without a table there is nowhere to look the name up, and the stored number is shown
        // instead.
        if (!NodeDefinitions(Node, false, table))
            return QString::number(number);
        const auto def = FindDefinition(table, DefinitionKindOfNumber(rec->AttrKind), number);
        const QString name = def ? def->GetDefName() : QString();
        // A missing definition and one without a name both fall back to the number, the same two
        // cases that ValueInRed marks red.
        return name.isEmpty() ? QString::number(number) : name;
    }
    case atTextDescription:
    case atPictureSrcFileName:
    case atFontName:
        return VarToStr(v);
    // Of this group only the decimal places can be read in the tree; the others are in
    // PaintedValue, so PaintCellText writes their number with a transparent pen.
    case atDecimalPlaces:
    case atDashStyle:
    case atLineCapStyle:
    case atLineCapZoom:
    case atLineCapShift:
    case atDashCapStyle:
    case atHatchStyle:
        return QString::number(IntValue(v));
    // The remaining types hold an index into their list of entries. An index outside the list is
    // shown as a number: with three entries, 2 gives the last one and 3 gives "3".
    default: {
        const QStringList& entries = GrfAttrListEntries(type);
        const int i = IntValue(v);
        return i >= 0 && i < entries.size() ? entries[i] : QString::number(i);
    }
    }
}

QString TGrfAttributesFrame::PercentAsSizeText(PVirtualNode Node)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    TGrfAttrKind numberKind;
    uint8_t defKind;
    // The null test comes first, and numberKind and defKind are set once ZoomDefinition has
    // returned true; the code below relies on both. Attributes that aren't a definition's zoom are
    // written as a plain percentage.
    if (!rec || !ZoomDefinition(rec->AttrKind, numberKind, defKind))
        return FormatFloat(SizePicture, 100.0 * VarToFloat(rec ? rec->Value : QVariant()));
    TIdaFullName table;
    if (!NodeDefinitions(Node, false, table))
        return FormatFloat(SizePicture, DefaultDefinitionSize(rec->AttrKind, defKind));
    const TGrfAttrNodeRec* number = NodeRec(SiblingNode(Node, numberKind));
    // A zoom has no meaning without its definition, so the cell stays blank when the number is
    // missing, is 0 or isn't found. The definition is only tested for existence; a zoom of 1.25
    // then reads 125.
    if (!number || !FindDefinition(table, defKind, IntValue(number->Value)))
        return QString();
    return FormatFloat(SizePicture, 100.0 * VarToFloat(rec->Value));
}

QString TGrfAttributesFrame::UnitText(PVirtualNode Node)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return QString();
    const TGrfAttrDef& def = GrfAttrDef(rec->AttrKind);
    switch (def.AttrType) {
    case atFloat:
        // The moves of a custom filling have no unit of their own and share the one kept in a
        // sibling attribute. A missing sibling counts as unit 0, and a number outside the table
        // gives no sign.
        if (rec->AttrKind == akFillingCustomMoveY || rec->AttrKind == akFillingCustomMoveX) {
            const TGrfAttrNodeRec* unit = NodeRec(SiblingNode(Node, akFillingCustomUnit));
            const int u = unit ? IntValue(unit->Value) : 0;
            return u >= 0 && u < int(MapUnitSigns.size()) ? MapUnitSigns[size_t(u)] : QString();
        }
        // Label moves are measured in the unit of the label's font height, so a change of that
        // height's unit changes the sign here too. Metres are assumed when the height isn't among
        // the siblings.
        if (rec->AttrKind == akLabelMoveY || rec->AttrKind == akLabelMoveX) {
            const TGrfAttrNodeRec* height = NodeRec(SiblingNode(Node, akLabelFontHeight));
            return MapUnitSigns[size_t(height ? MapSizeUnit(height->Value) : muMeter)];
        }
        return def.Units;
    case atMapSize:
        // The unit is part of the size's text, so without a value there is no unit to show either.
        return rec->Value.isValid() ? MapUnitNames[size_t(MapSizeUnit(rec->Value))] : QString();
    case atOpacity:
    case atOwnOpacity:
    case atPercent:
    case atPercentAsSize:
        return Percent;
    case atMapAngle:
        return AngleFormatSign(AngleFormat());
    case atOwnPenSize: {
        if (!rec->Value.isValid())
            return QString();
        // The order follows the unit numbers of a pen size. Entry 0 means that the size stays
        // unchanged, which StatusText also reads from Units == 0.
        static const QStringList names{QStringLiteral("neměnit"), QStringLiteral("metry"), QStringLiteral("body"),
                                       QStringLiteral("pixely"), QStringLiteral("dynamic")};
        const uint8_t unit = StrToMapSize(VarToStr(rec->Value)).Units;
        return unit < names.size() ? names[unit] : QString();
    }
    case atMapUnit:
        return def.Units;
    default:
        return QString();
    }
}

bool TGrfAttributesFrame::ValueInRed(PVirtualNode Node)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    // Red means that the value refers to something that can't be found. A missing value isn't an
    // error and stays in the normal colour, as do the empty name and number 0 below.
    if (!rec || rec->NodeType != antAttribute || !rec->Value.isValid())
        return false;
    switch (GrfAttrDef(rec->AttrKind).AttrType) {
    case atStyle: {
        const QString name = VarToStr(rec->Value);
        if (name.isEmpty())
            return false;
        IGrfAppInterfacePtr app;
        int32_t theme = 0;
        // LayerStyles runs first, so app is set by the time StyleExists is called. With no
        // application to ask, the style counts as missing.
        return !LayerStyles(app, theme) || !app->StyleExists(theme, name, StyleKindOf(*rec));
    }
    case atDefLink: {
        const QString name = VarToStr(rec->Value);
        if (name.isEmpty())
            return false;
        bool found = false;
        // Called for its found flag alone; the table it returns isn't needed.
        DefinitionTable(name, found);
        return !found;
    }
    case atDefNumber: {
        const int32_t number = IntValue(rec->Value);
        if (number == 0)
            return false;
        TIdaFullName table;
        // A number that can't be looked up for lack of a table is red as well.
        if (!NodeDefinitions(Node, true, table))
            return true;
        const auto def = FindDefinition(table, DefinitionKindOfNumber(rec->AttrKind), number);
        return !def || def->GetDefName().isEmpty();
    }
    default:
        return false;
    }
}

bool TGrfAttributesFrame::PaintedValue(TGrfAttrType Type)
{
    // PaintCellText hides the text of the types listed here and PaintValueCell draws in its place.
    // The two must agree: a type added here without a drawing case there would leave an empty
    // cell.
    switch (Type) {
    case atBoolean:
    case atColor:
    case atOwnColor:
    case atFontStyles:
    case atFontHorzJustification:
    case atFontVertJustification:
    case atDashStyle:
    case atLineCapStyle:
    case atLineCapZoom:
    case atLineCapShift:
    case atDashCapStyle:
    case atHatchStyle:
        return true;
    default:
        return false;
    }
}

void TGrfAttributesFrame::PaintCellText(QPainter& Canvas, PVirtualNode Node, int Column, TVSTTextType Type)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec)
        return;
    if (Type == ttStatic) {
        // The unit follows the tree's own colour, also beside a red value.
        Canvas.setPen(trvAttributes->palette().color(QPalette::Text));
        return;
    }
    // The switch changes a copy of the font, which goes back to the canvas at the end; rows that
    // need no special style get their own font back.
    QFont font = Canvas.font();
    switch (rec->NodeType) {
    case antNone:
        Canvas.setPen(SwatchGrey);
        break;
    case antObject:
        if (Column == 0) {
            font.setBold(true);
            font.setUnderline(true);
        }
        break;
    case antGroup:
        if (Column == 0)
            font.setBold(true);
        break;
    case antAttribute:
        // Only the value column changes its pen, so a caption never turns red or transparent.
        if (Column == 1) {
            const TGrfAttrType type = GrfAttrDef(rec->AttrKind).AttrType;
            // Painted cells keep their number for searches and copies, unseen.
            if (PaintedValue(type))
                Canvas.setPen(QColor(Qt::transparent));
            else if (ValueInRed(Node))
                Canvas.setPen(QColor(Qt::red));
        }
        break;
    }
    Canvas.setFont(font);
}

int TGrfAttributesFrame::StateImageIndex(PVirtualNode Node) const
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return -1;
    // The two zoom locks show the lock image whatever their state, so this test must come before
    // the switch on State.
    if (rec->AttrKind == akLineCustomZoomLock || rec->AttrKind == akFillingCustomZoomLock)
        return LockImage;
    switch (rec->State) {
    case asiDisabled:
        return 84;
    case asiDifferent:
        return 83;
    case asiEquivalent:
        return 82;
    default:
        return 81;
    }
}

int TGrfAttributesFrame::NodeHeightOf(PVirtualNode Node) const
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    // Rows with a hatch sample have a height of their own; everything else, including a node
    // without a record, uses the normal one.
    return rec && rec->NodeType == antAttribute && GrfAttrDef(rec->AttrKind).AttrType == atHatchStyle ? HatchNodeHeight
                                                                                                      : NodeHeight;
}

QString TGrfAttributesFrame::CellHint(PVirtualNode Node, int Column) const
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (Column != 1 || !rec || rec->NodeType != antAttribute || !rec->Value.isValid() ||
        GrfAttrDef(rec->AttrKind).AttrType != atPercentAsSize)
        return QString();
    // The hint gives the zoom itself in whole percent, also where the cell shows a default size or
    // stays blank. A zoom of 0.756 reads 75.6 in the cell and 76% here.
    return Format(QStringLiteral("%d%%"), {int(std::lround(100.0 * VarToFloat(rec->Value)))});
}

// ---- painted cells ----------------------------------------------------------------------

void TGrfAttributesFrame::PaintValueCell(QPainter& Canvas, PVirtualNode Node, const QRect& CellRect)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return;
    const TGrfAttrType type = GrfAttrDef(rec->AttrKind).AttrType;
    if (!PaintedValue(type))
        return;
    // Either the attribute's state or the tree node can disable a row, and both have to allow it
    // before it is drawn as enabled.
    const bool enabled = rec->State != asiDisabled && !Node->Disabled;
    const int value = IntValue(rec->Value);
    // The cell's background, which the samples and the check box fill with.
    const bool selected = trvAttributes->Selected(Node);
    const bool focused = trvAttributes->hasFocus();
    const QPalette& palette = trvAttributes->palette();
    // A selected row in a tree without the focus takes the inactive highlight, so the painted cell
    // matches the rest of its row.
    const QColor background = selected ? palette.color(focused ? QPalette::Active : QPalette::Inactive,
                                                       QPalette::Highlight)
                                       : palette.color(QPalette::Base);
    Canvas.setBrush(background);
    switch (type) {
    case atBoolean:
        DrawCellCheckBox(Canvas, CellRect, value != 0 ? 1 : 0, enabled);
        break;
    case atColor:
    case atOwnColor: {
        // Centred vertically: in a cell 18 pixels high the 12 pixel swatch starts 3 pixels below
        // the top.
        const QRect swatch(CellRect.left() + SwatchLeft, CellRect.top() + (CellRect.height() - SwatchSize) / 2,
                           SwatchSize, SwatchSize);
        const QColor color = PaletteColor(ColorPalette(), value);
        Canvas.setPen(Qt::NoPen);
        // -1 is the "unchanged" colour and gets a cross instead of a fill. It is caught here
        // because PaletteColor would report it as just another invalid index.
        if (type == atOwnColor && value == -1) {
            Canvas.fillRect(swatch, palette.color(QPalette::Base));
            QPen cross(SwatchGrey, 2);
            Canvas.setPen(cross);
            Canvas.drawLine(swatch.topLeft(), swatch.bottomRight());
            Canvas.drawLine(swatch.topRight(), swatch.bottomLeft());
        } else {
            // The disabled state wins over the colour. An index the palette doesn't know leaves
            // the swatch in the background colour inside its frame.
            Canvas.fillRect(swatch, !enabled ? SwatchGrey : color.isValid() ? color : palette.color(QPalette::Base));
        }
        Canvas.setPen(SwatchGrey);
        Canvas.setBrush(Qt::NoBrush);
        // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width and
        // height, so the rectangle is made smaller to keep the frame inside the swatch.
        Canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
        break;
    }
    case atFontStyles:
    case atFontHorzJustification:
    case atFontVertJustification:
        // Both forms of the value go along: justifications compare the number, while font styles
        // are a set that is decoded from the variant.
        PaintButtons(Canvas, type, value, rec->Value, CellRect, enabled);
        break;
    default: {
        // White is used only on the focused highlight; the inactive highlight of a tree without
        // the focus gets black samples.
        Canvas.setPen(!enabled ? SwatchGrey : selected ? (focused ? QColor(Qt::white) : QColor(Qt::black))
                                                       : QColor(Qt::black));
        switch (type) {
        case atDashStyle:
            DrawDashStyleSample(&Canvas, CellRect, value);
            break;
        case atLineCapStyle:
            // Both ends of a line share this type, and the attribute's kind tells which way the
            // cap points.
            DrawCapStyleSample(&Canvas, CellRect, value, rec->AttrKind == akLineStartCapStyle);
            break;
        case atLineCapZoom: {
            QRect left = CellRect, right = CellRect;
            // The left half shows the cap's width and the right half its height. An odd pixel goes
            // to the right: a cell 101 wide splits into 50 and 51.
            left.setRight(CellRect.left() + CellRect.width() / 2 - 1);
            right.setLeft(CellRect.left() + CellRect.width() / 2);
            // One number holds both settings, the width in the low byte and the height in the next
            // one: 0x0102 draws width 2 and height 1.
            DrawCapZoomWidthSample(&Canvas, left, value & 0xFF);
            DrawCapZoomHeightSample(&Canvas, right, (value >> 8) & 0xFF);
            break;
        }
        case atLineCapShift:
            DrawCapShiftSample(&Canvas, CellRect, value);
            break;
        case atDashCapStyle:
            DrawDashCapSample(&Canvas, CellRect, value);
            break;
        case atHatchStyle:
            DrawHatchStyleSample(&Canvas, CellRect, value);
            break;
        default:
            break;
        }
        break;
    }
    }
}

QRect TGrfAttributesFrame::CellButtonRect(const QRect& CellRect, int Index)
{
    // PaintButtons takes both its drawing and its hot test from this rectangle. In a cell lower
    // than a button the offset turns negative and the button sticks out evenly: 18 pixels give -2.
    return QRect(CellRect.left() + Index * ButtonStep, CellRect.top() + (CellRect.height() - ButtonHeight) / 2,
                 ButtonWidth, ButtonHeight);
}

void TGrfAttributesFrame::PaintButtons(QPainter& Canvas, TGrfAttrType Type, int Value, const QVariant& Styles,
                                       const QRect& CellRect, bool Enabled)
{
    // The position in a list is the value it stands for, as a TMapFontStyle or as a justification
    // number, so reordering the images would change what each button means.
    static const std::vector<int> styleImages{99, 100, 101, 102}, horzImages{142, 143, 144},
        vertImages{619, 620, 621, 622};
    const std::vector<int>& images =
        Type == atFontStyles ? styleImages : Type == atFontHorzJustification ? horzImages : vertImages;
    const TMapFontStyles set = Type == atFontStyles ? VariantToFontStyles(Styles) : TMapFontStyles();
    const TBtnImageList* shared = SharedButtonImages();
    for (int i = 0; i < int(images.size()); ++i) {
        const QRect button = CellButtonRect(CellRect, i);
        // Several style buttons can be pressed at once, while at most one justification equals
        // Value.
        const bool pressed = Type == atFontStyles ? set.Contains(TMapFontStyle(i)) : Value == i;
        const bool hot = FHotPoint && button.contains(*FHotPoint);
        if (pressed)
            Canvas.fillRect(button, ButtonPressed);
        if (pressed || hot) {
            // A button both pressed and hot keeps the pressed frame.
            Canvas.setPen(pressed ? ButtonFrame : ButtonHotFrame);
            Canvas.setBrush(Qt::NoBrush);
            Canvas.drawRect(button.adjusted(0, 0, -1, -1));
        }
        if (shared) {
            const QImage picture = shared->GetPicture(images[size_t(i)], Enabled, hot);
            // QRect::center() rounds down for an even size, and the extra pixel makes up for it: a
            // picture 16 high in a button 22 high starts at 10 - 8 + 1 = 3 and leaves 3 pixels
            // below.
            if (!picture.isNull())
                Canvas.drawImage(button.center() - QPoint(picture.width() / 2, picture.height() / 2) + QPoint(1, 1),
                                 picture);
        }
    }
}

// ---- the status line --------------------------------------------------------------------

QString TGrfAttributesFrame::StatusText()
{
    const PVirtualNode node = trvAttributes->FocusedNode();
    const TGrfAttrNodeRec* rec = NodeRec(node);
    // The record is tested before node is used, so without one node->Disabled is never read.
    // Disabled attributes leave the status line empty.
    if (!rec || rec->NodeType != antAttribute || rec->State == asiDisabled || node->Disabled)
        return QString();
    const TGrfAttrDef& def = GrfAttrDef(rec->AttrKind);
    const QVariant& v = rec->Value;
    const int value = IntValue(v);
    auto inBrackets = [&](const QString& Text) -> QString {
        return def.Caption + QStringLiteral(" (") + Text + QStringLiteral(")");
    };
    switch (def.AttrType) {
    case atColor:
    case atOwnColor: {
        if (def.AttrType == atOwnColor && value == -1)
            return QStringLiteral("Barva nezměněna");
        const IObjPalettePtr palette = ColorPalette();
        QString name;
        uint32_t rgb = 0;
        // An index outside the palette still gets its line, with an empty name and a zero colour.
        if (palette && value >= 0 && value < palette->GetColorCount()) {
            rgb = palette->GetColor(value) & 0xFFFFFFu;
            // Names belong to TObjPalette and not to the interface, so another implementation of
            // the palette shows just the number and the colour.
            if (const auto* named = dynamic_cast<const TObjPalette*>(palette.get()))
                name = named->GetColorName(value);
        }
        // The colour is padded to six hexadecimal digits, two each for red, green and blue; the
        // mask above has removed the high byte.
        return QStringLiteral("Barva (") + QString::number(value) + QStringLiteral(" - ") + name + QStringLiteral(" ") +
               Format(QStringLiteral("%s%.6x"), {QStringLiteral("$"), int(rgb)}) + QStringLiteral(")");
    }
    case atOwnPenSize:
        // A real pen size is already readable in the cell, so the line speaks up just for unit 0,
        // "unchanged".
        return StrToMapSize(VarToStr(v)).Units == 0 ? def.Caption + QStringLiteral(" nezměněna") : QString();
    case atOwnOpacity:
        return value == -1 ? def.Caption + QStringLiteral(" nezměněno") : QString();
    case atStyle: {
        const QString name = VarToStr(v);
        if (name.isEmpty())
            return inBrackets(NoStyleText);
        IGrfAppInterfacePtr app;
        int32_t theme = 0;
        TStyleRec style;
        if (LayerStyles(app, theme))
            app->StyleFind(theme, name, StyleKindOf(*rec), &style);
        // The description is preferred; a style that isn't found, or has none, is shown by its
        // name.
        return inBrackets(style.Description.isEmpty() ? name : style.Description);
    }
    case atDefLink: {
        TIdaFullName table;
        // With an empty link this fills in the frame's own database and table, so the line names
        // the real source.
        NodeDefinitions(node, false, table);
        return inBrackets(table.DatabaseName + QStringLiteral("->") + table.TableName);
    }
    case atDashStyle:
        // The last member of the enumeration guards the table of names. A new style at its end
        // needs both a name there and a new bound here; the cap and shift cases work the same way.
        return value >= 0 && value <= int(dsThinestDashDotDot) ? inBrackets(DashStyleNames[value]) : QString();
    case atLineCapStyle:
        return value >= 0 && value <= int(lcFillRightFlag) ? inBrackets(LineCapStyleNames[value]) : QString();
    case atLineCapShift:
        return value >= 0 && value <= int(lcsOuther) ? inBrackets(LineCapShiftNames[value]) : QString();
    case atDashCapStyle:
        return value >= 0 && value <= int(dcTriangle) ? inBrackets(DashCapStyleNames[value]) : QString();
    case atLineCapZoom: {
        const int width = value & 0xFF, length = (value >> 8) & 0xFF;
        // Both halves must be known before either is used as an index. A value of -1 splits into
        // 255 and 255 and is turned away here.
        if (width > int(lcwLarge) || length > int(lchLarge))
            return QString();
        return inBrackets(LineCapWidthNames[width] + QStringLiteral(", ") + LineCapHeightNames[length]);
    }
    case atLineLayout:
    case atCross: {
        // Of the list types, these two alone repeat their entry in the status line; the others
        // fall to the default and leave it empty.
        const QStringList& entries = GrfAttrListEntries(def.AttrType);
        return value >= 0 && value < entries.size() ? inBrackets(entries[value]) : QString();
    }
    default:
        return QString();
    }
}
