// The controls of every attribute type on the graphic-attributes tool bar:
// which items a type has, how a value goes from the object into them and
// back, which lists come from the object's graphic file, which items follow
// a change and what each item hints. The bar calls these through its one
// dispatch point; each routine looks at the item's tag for the role and the
// variant it is given.
#include "kernel/attributes/frame/GrfAttrEditControls.h"
#include "kernel/attributes/frame/GrfAttrEditLink.h"
#include "kernel/attributes/toolbar/GrfAttrItems.h"
#include "kernel/attributes/toolbar/TbGrfAttributes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/Variants.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/definitions/ObjPalette.h"

#include <QActionGroup>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QWidgetAction>
#include <algorithm>
#include <cmath>

// Fills a table with one bundle of callbacks per attribute type, which build tool-bar items and
// move values between them and the edited object. The bundles hold only captured settings; shared
// state lies in the bar: palette, link table, definitions read, parameter list. Load goes from
// object to item, Apply back, and UpdateDependent carries a change to neighbouring items, with
// FUpdating above 0 telling a load from an edit. Lists must be filled before Load selects in them,
// and a definition link comes before its number, whose definition gives the zooms their extent.
void InstallGrfAttrTypeRules(std::array<TGrfAttrTypeRule, 64>& Rules);

namespace {

using Bar = TTbGrfAttributes;

// Integer attributes (list positions, colours, definition numbers) are read through this. A value
// that VarToInt64 rejects with an Exception, such as one outside the 32-bit range, becomes 0, so a
// bad attribute does not break off the loading of an item.
int VarToInt(const QVariant& V)
{
    try {
        return int(VarToInt64(V, INT32_MIN, INT32_MAX, "Integer"));
    } catch (const Exception&) {
        return 0;
    }
}

TGrfAttrKind KindOf(QAction* Item) { return TGrfAttrKind(GrfAttrItemTag(Item).Kind); }
uint8_t VariantOf(QAction* Item) { return GrfAttrItemTag(Item).Variant; }
uint8_t RoleOf(QAction* Item) { return GrfAttrItemTag(Item).Role; }
const TGrfAttrDef& DefOf(QAction* Item) { return GrfAttrDef(KindOf(Item)); }
// Null in gives null out, so the result of a ValueItem lookup can be passed in unchecked. Null
// also tells the caller that the item is of another sort, which is how one Load or Apply serves
// both the spin and the list of an attribute.
TGrfAttrSpinItem* SpinOf(QAction* Item) { return dynamic_cast<TGrfAttrSpinItem*>(Item); }
// Null for a null item and for one that is no list; callers either test the result or leave that
// to Select and Position.
TGrfAttrComboBox* ComboOf(QAction* Item)
{
    auto* combo = dynamic_cast<TGrfAttrComboItem*>(Item);
    return combo ? combo->Combo() : nullptr;
}
// The label sits inside a QWidgetAction as its default widget; a null item, another action or
// another widget gives null.
QLabel* LabelOf(QAction* Item)
{
    auto* w = dynamic_cast<QWidgetAction*>(Item);
    return w ? qobject_cast<QLabel*>(w->defaultWidget()) : nullptr;
}

// Without an edited object the result is an invalid QVariant, which the callers send through the
// same conversions as a real value.
QVariant Get(Bar& B, TGrfAttrKind Kind)
{
    const IGrfObjectPtr obj = B.GetEditedObject();
    return obj ? obj->GetAttributeByKind(Kind) : QVariant();
}

// Does nothing without an edited object, so the Apply routines need no test of their own.
void Set(Bar& B, TGrfAttrKind Kind, const QVariant& Value)
{
    if (const IGrfObjectPtr obj = B.GetEditedObject())
        obj->SetAttributeByKind(Kind, Value);
}

void SetHint(QAction* Item, const QString& Hint)
{
    Item->setToolTip(Hint);
    Item->setStatusTip(Hint);
    // The mouse rests on the embedded widget, which has a tool tip of its own, so the hint set on
    // the action has to be given to the widget as well.
    if (auto* w = dynamic_cast<QWidgetAction*>(Item))
        if (w->defaultWidget())
            w->defaultWidget()->setToolTip(Hint);
}

// A list entry chosen by code: the list's change reaches the bar, which
// applies nothing while it loads.
void Select(TGrfAttrComboBox* Combo, int Index)
{
    // An index past the end becomes -1, no selection. Inside a definition the unit list has 3
    // entries, so a stored unit 3 selects nothing, and Apply, which skips -1, leaves that unit in
    // the object.
    if (Combo)
        Combo->setCurrentIndex(Index < Combo->count() ? Index : -1);
}

// -1 stands both for a list without a selection and for an item that is no list; the routines that
// store a position write nothing for it.
int Position(QAction* Item)
{
    const TGrfAttrComboBox* combo = ComboOf(Item);
    return combo ? combo->currentIndex() : -1;
}

// A bound of the attribute table; both 0 means no bound, for which the spin
// takes a range wider than any value the object holds.
void TableRange(const TGrfAttrDef& Def, double& Min, double& Max)
{
    Min = Def.MinValue;
    Max = Def.MaxValue;
    // The test needs both bounds to be 0: a range of 0 to 100 has one real bound and passes
    // through unchanged.
    if (Min == 0 && Max == 0) {
        Min = -1e9;
        Max = 1e9;
    }
}

// Makes a spin from the attribute table alone. A table increment of 0 is replaced by 1, because a
// spin with a step of 0 would not move with its arrows.
TGrfAttrSpinItem* TableSpin(Bar& B, TGrfAttrKind Kind, uint8_t Variant, int Width)
{
    const TGrfAttrDef& def = GrfAttrDef(Kind);
    double lo = 0, hi = 0;
    TableRange(def, lo, hi);
    return B.AddSpin(Kind, Variant, def.Decimal, def.Increment == 0 ? 1 : def.Increment, lo, hi, Width);
}

// Indexed by the integer value of TMapUnit, so the order has to stay that of the enumeration and
// of MapUnitNames. WriteMapSize stores these texts in the object, so changing one changes the
// stored form.
const QStringList UnitAbbreviations{QStringLiteral("m"), QStringLiteral("pt"), QStringLiteral("px"),
                                    QStringLiteral("dn")};

// The position in this list is cast to TMapUnit and stored. An entry can therefore be left out
// only at the end, as is done with the fourth; dropping one in the middle would shift the units
// after it.
QStringList MapUnitNames()
{
    QStringList names{QStringLiteral("metry"), QStringLiteral("body"), QStringLiteral("pixely")};
    // Dynamic units mean nothing inside a definition.
    if (Bar::GuiDefKind() == 0)
        names << QStringLiteral("dynamic");
    return names;
}

// A unit outside the table gives an empty text instead of an access past the end.
QString Abbreviation(int Unit) { return Unit >= 0 && Unit < UnitAbbreviations.size() ? UnitAbbreviations[Unit] : QString(); }

// A stored map size: "number unit"; a text without a blank is 0 metres.
TMapSize ReadMapSize(const QString& Text)
{
    // Splits at the first blank: "0.250 pt" has it at position 5, so the number is read from
    // "0.250" and the unit from "pt". Further blanks around the unit are trimmed; a number that
    // cannot be read counts as 0.
    const int blank = int(Text.indexOf(u' '));
    if (blank < 0)
        return {0, muMeter};
    return {StrToFloatDefDot(Text.left(blank), 0), StrToMapUnit(Text.mid(blank + 1).trimmed())};
}

// Counterpart of ReadMapSize: 0.25 with the second unit gives "0.250 pt". The invariant settings
// keep the decimal sign independent of the user's locale, which the reader relies on. Three
// decimals are stored, so finer differences are lost.
QString WriteMapSize(double Number, TMapUnit Unit)
{
    return Format(QStringLiteral("%.3f"), {Number}, InvariantFormatSettings()) + QStringLiteral(" ") +
           Abbreviation(int(Unit));
}

// Accepts a null spin, so a lookup can be passed straight in. FromZero replaces just the lower
// bound; decimals, step and upper bound stay those of the unit.
void ApplyBounds(TGrfAttrSpinItem* Spin, const TGrfAttrNumBounds& B, bool FromZero = false)
{
    if (Spin)
        Spin->SetRange(B.Decimals, B.Increment, FromZero ? 0 : B.MinValue, B.MaxValue);
}

// ---------------------------------------------------------------- simple types

TGrfAttrTypeRule FloatRule()
{
    // The number passes unscaled in both directions; range, decimals and step come from the
    // attribute table. PercentRule has the same shape but scales by 100.
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) { TableSpin(B, Kind, 0, 64); };
    r.Load = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            s->SetValue(VarToFloat(Get(B, KindOf(I))));
    };
    r.Apply = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            Set(B, KindOf(I), s->Value());
    };
    return r;
}

// A lock is a boolean with a meaning of its own: it ties the two zooms of a line or of a filling
// together. Its Load, its picture and its effect on neighbours differ from those of plain
// booleans.
bool IsZoomLock(TGrfAttrKind Kind) { return Kind == akLineCustomZoomLock || Kind == akFillingCustomZoomLock; }

// Serves plain on/off attributes and the two zoom locks. A plain one mirrors the object; a lock is
// derived from the two zooms at the start of a mode and then belongs to the user.
TGrfAttrTypeRule BooleanRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        QAction* b = B.AddButton(Kind, 0, GrfAttrDef(Kind).Caption, -1);
        b->setCheckable(true);
        // A lock starts closed, a plain boolean starts off until Load gives it the object's value.
        b->setChecked(IsZoomLock(Kind));
    };
    r.Load = [](Bar& B, QAction* I) {
        const TGrfAttrKind kind = KindOf(I);
        if (!IsZoomLock(kind)) {
            I->setChecked(VarToBool(Get(B, kind)));
            return;
        }
        // A lock is taken from the object only as a mode starts: it shows
        // whether the zooms it locks are equal.
        if (!B.FStarting)
            return;
        const bool line = kind == akLineCustomZoomLock;
        const double a = VarToFloat(Get(B, line ? akLineCustomZoomWidth : akFillingCustomZoomWidth));
        const double b = VarToFloat(Get(B, line ? akLineCustomZoomLength : akFillingCustomZoomHeight));
        // The tolerance is relative to the larger zoom, and <= lets two zooms of 0 pass as equal
        // (0 <= 0). Zooms of 0.5 and 0.6 differ by 0.1 against a tolerance of 6e-17, so the lock
        // opens.
        I->setChecked(std::fabs(a - b) <= 1e-16 * std::max(std::fabs(a), std::fabs(b)));
    };
    r.Apply = [](Bar& B, QAction* I) { Set(B, KindOf(I), I->isChecked()); };
    // Closing a lock makes the pair equal at once: the width leads and the length or height takes
    // over its number. An opened lock, or a change made during an update, moves nothing.
    r.UpdateDependent = [](Bar& B, QAction* I) {
        const TGrfAttrKind kind = KindOf(I);
        if (!IsZoomLock(kind) || B.FUpdating > 0 || !I->isChecked())
            return;
        const bool line = kind == akLineCustomZoomLock;
        // Variant 18 is the spin that shows the zoom as a size; variant 19, the percentage, is not
        // touched from this place.
        auto* from = SpinOf(B.ValueItem(line ? akLineCustomZoomWidth : akFillingCustomZoomWidth, 18));
        auto* to = SpinOf(B.ValueItem(line ? akLineCustomZoomLength : akFillingCustomZoomHeight, 18));
        if (from && to)
            to->SetValue(from->Value());
    };
    // The monochrome button swaps text and picture with its state; a lock swaps just the picture.
    // For other booleans the routine changes nothing.
    r.UpdateHint = [](Bar&, QAction* I) {
        const TGrfAttrKind kind = KindOf(I);
        if (kind == akPictureMonochromeUse) {
            SetHint(I, I->isChecked() ? QStringLiteral("Jednou barvou") : QStringLiteral("Barevné"));
            Bar::SetItemImage(I, I->isChecked() ? 273 : 274);
        } else if (IsZoomLock(kind)) {
            Bar::SetItemImage(I, I->isChecked() ? 279 : 280);
        }
    };
    return r;
}

// One attribute text holds number and unit, while two items show it: the spin and the unit list.
// Each Apply therefore reads the stored text again and replaces its own half. Choosing the second
// unit for "0.500 m" gives "0.500 pt": the number is kept, not converted.
TGrfAttrTypeRule MapSizeRule()
{
    TGrfAttrTypeRule r;
    // This range is a placeholder; the decimals, step and limits of the actual unit come with Load
    // and with a change of the unit.
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) { B.AddSpin(Kind, 0, 2, 0.1, 0.01, 1000, 64); };
    r.CreateUnit = [](Bar& B, TGrfAttrKind Kind) {
        TGrfAttrComboItem* unit = B.AddCombo(Kind, 0, 67, MapUnitNames(), irUnit);
        SetHint(unit, QStringLiteral("Jednotky"));
    };
    r.Load = [](Bar& B, QAction* I) {
        const TMapSize size = ReadMapSize(VarToStr(Get(B, KindOf(I))));
        if (RoleOf(I) == irUnit) {
            Select(ComboOf(I), int(size.Units));
        } else if (auto* s = SpinOf(I)) {
            // The bounds have to be set before the value. A spin box clamps and rounds to the
            // range it has at that moment, so the limits of the previous unit could alter the
            // number.
            ApplyBounds(s, GrfMapSizeBounds(size.Units, Bar::GuiDefKind()));
            s->SetValue(size.Size);
        }
    };
    r.Apply = [](Bar& B, QAction* I) {
        const TMapSize size = ReadMapSize(VarToStr(Get(B, KindOf(I))));
        if (RoleOf(I) == irUnit) {
            // Without a selected unit the stored text stays as it is.
            if (Position(I) >= 0)
                Set(B, KindOf(I), WriteMapSize(size.Size, TMapUnit(Position(I))));
        } else if (auto* s = SpinOf(I)) {
            // The unit comes from the object and not from the unit list, so the spin can be
            // applied even while the list has no selection.
            Set(B, KindOf(I), WriteMapSize(s->Value(), size.Units));
        }
    };
    // Works for the unit list alone: a new unit brings new decimals, step and limits to the spin
    // beside it. The spin itself has no dependants.
    r.UpdateDependent = [](Bar& B, QAction* I) {
        if (RoleOf(I) != irUnit || Position(I) < 0)
            return;
        const TGrfAttrKind kind = KindOf(I);
        const TMapUnit unit = TMapUnit(Position(I));
        // The nested condition decides whether the range begins at 0. For a line width that holds
        // just for object kinds 4 and 7, whatever GrfMapSizeFromZero says; for the other kinds
        // GrfMapSizeFromZero decides alone.
        ApplyBounds(SpinOf(B.ValueItem(kind)), GrfMapSizeBounds(unit, Bar::GuiDefKind()),
                    GrfMapSizeFromZero(kind, B.LastObjKind) && kind != akLineWidth
                        ? true
                        : (kind == akLineWidth && (B.LastObjKind == 4 || B.LastObjKind == 7)));
        // The moves of a label are measured in the unit of its font height and have no unit list,
        // only a text label, which has to follow the choice made here.
        if (kind == akLabelFontHeight)
            for (const TGrfAttrKind move : {akLabelMoveY, akLabelMoveX})
                if (QLabel* label = LabelOf(B.UnitItem(move)))
                    label->setText(QStringLiteral(" ") + Abbreviation(int(unit)));
    };
    return r;
}

double ZoomExtent(Bar& B, TGrfAttrKind Kind);

// The unit of a user-defined line or filling given to the spins it sizes.
void ApplyUnitToSize(Bar& B, TGrfAttrKind Kind, uint8_t Variant, TMapUnit Unit, bool Move)
{
    // Sets the range of the one spin with this kind and variant and then its unit label. The value
    // is not converted; the spin box clamps a number that falls outside the new limits.
    const TGrfAttrNumBounds b = GrfMapSizeBounds(Unit, Bar::GuiDefKind());
    if (auto* s = SpinOf(B.ValueItem(Kind, Variant))) {
        // A move can go either way, so its range is symmetric: an upper limit of 1000 gives -1000
        // to 1000. A size starts at the unit's own minimum.
        const double lo = Move ? -b.MaxValue : b.MinValue;
        s->SetRange(b.Decimals, b.Increment, lo, b.MaxValue);
        // A size without a definition's extent stays at 0 whatever the unit.
        if (Variant == 18 && ZoomExtent(B, Kind) <= 0) {
            // The minimum has to drop to 0 first, as the unit's own minimum may lie above 0 and
            // would clamp the value. The blocked signals keep this forced 0 from reaching the bar
            // as an edit.
            const QSignalBlocker quiet(s->Spin());
            s->Spin()->setMinimum(0);
            s->SetValue(0);
        }
    }
    // The generic unit label of a move is variant 0 like its spin.
    for (QAction* item : B.Items()) {
        const TGrfAttrItemTag tag = GrfAttrItemTag(item);
        // Kind and variant must both match, so that the label next to the size spin changes and
        // labels of other attributes stay.
        if (tag.Role == irUnit && tag.Kind == Kind && tag.Variant == Variant)
            if (QLabel* label = LabelOf(item))
                label->setText(QStringLiteral(" ") + Abbreviation(int(Unit)));
    }
}

// The attribute is the unit itself, stored as the list position. The numbers it measures are other
// attributes, and UpdateDependent reaches them by kind.
TGrfAttrTypeRule MapUnitRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        SetHint(B.AddCombo(Kind, 0, 67, MapUnitNames()), QStringLiteral("Jednotky"));
    };
    r.Load = [](Bar& B, QAction* I) { Select(ComboOf(I), VarToInt(Get(B, KindOf(I)))); };
    r.Apply = [](Bar& B, QAction* I) {
        if (Position(I) >= 0)
            Set(B, KindOf(I), Position(I));
    };
    // Passes the new unit to the spins it measures: two sizes for a line, two sizes and two moves
    // for a filling. Other kinds with this type have no dependants.
    r.UpdateDependent = [](Bar& B, QAction* I) {
        if (Position(I) < 0)
            return;
        const TMapUnit unit = TMapUnit(Position(I));
        if (KindOf(I) == akLineCustomUnit) {
            ApplyUnitToSize(B, akLineCustomZoomWidth, 18, unit, false);
            ApplyUnitToSize(B, akLineCustomZoomLength, 18, unit, false);
        } else if (KindOf(I) == akFillingCustomUnit) {
            // Sizes live in variant 18 and are not negative, while the moves are plain float spins
            // in variant 0 and may be; the last argument tells the two apart.
            ApplyUnitToSize(B, akFillingCustomZoomWidth, 18, unit, false);
            ApplyUnitToSize(B, akFillingCustomZoomHeight, 18, unit, false);
            ApplyUnitToSize(B, akFillingCustomMoveY, 0, unit, true);
            ApplyUnitToSize(B, akFillingCustomMoveX, 0, unit, true);
        }
    };
    r.UpdateHint = [](Bar&, QAction* I) { SetHint(I, QStringLiteral("Jednotky")); };
    return r;
}

// ---------------------------------------------------------------- colours

std::shared_ptr<IObjPalette> PaletteOf(Bar& B)
{
    // Looks for the palette in two places, the cache first and the drawing configuration of the
    // object's file second. The result is null without an edited object and may be null when both
    // places give none, so the caller has to test it.
    const IGrfObjectPtr obj = B.GetEditedObject();
    if (!obj)
        return nullptr;
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    std::shared_ptr<IObjPalette> palette;
    if (cache)
        palette = std::dynamic_pointer_cast<IObjPalette>(
            cache->CreateDefinition(ltGrf, obj->GetTable(), TObjPalette::Kind, 0, 0, true));
    // Reached without a map, without a cache, or when the cached object is not a palette, since
    // the failed cast leaves the pointer null.
    if (!palette)
        palette = AttributeDrawCfg(obj->GetTable()).Palette;
    return palette;
}

// A colour is an index shown by two items: variant 1 is a number spin, variant 2 the drop-down
// palette. With Own set, -1 is a further value meaning that the colour is not changed.
TGrfAttrTypeRule ColorRule(bool Own)
{
    TGrfAttrTypeRule r;
    r.Create = [Own](Bar& B, uint8_t, TGrfAttrKind Kind) {
        // The upper limit is 0 until FillList knows the palette. A Load before that would clamp an
        // index such as 12 to 0, so the filling has to come first.
        TGrfAttrSpinItem* spin = B.AddSpin(Kind, 1, 0, 1, Own ? -1 : 0, 0, 40);
        spin->SetMaxLength(4);
        TGrfAttrComboColorPalette* palette =
            Own ? new TGrfAttrComboOwnColorPalette(&B) : new TGrfAttrComboColorPalette(&B);
        palette->SetControlSize(ConfiguredControlSize());
        palette->Button()->setMinimumHeight(22);
        B.AddItem(palette, irValue, Kind, 2);
    };
    // Runs for the spin and for the palette item alike; each takes from the palette what it needs.
    // Without a palette both stay as they were.
    r.FillList = [](Bar& B, QAction* I) {
        const std::shared_ptr<IObjPalette> palette = PaletteOf(B);
        if (!palette)
            return;
        B.FObjPalette = palette;
        const int count = palette->GetColorCount();
        // With 256 colours the maximum is 255. For an empty palette count - 1 is -1, and the
        // comparison with the minimum keeps an ordinary colour at 0: Qt would otherwise pull the
        // minimum down along with the maximum.
        if (auto* s = SpinOf(I))
            s->Spin()->setMaximum(std::max(double(count - 1), s->Spin()->minimum()));
        if (auto* p = dynamic_cast<TGrfAttrComboColorPalette*>(I)) {
            const auto table = std::dynamic_pointer_cast<TObjPalette>(palette);
            // The count goes in before the columns, because the rows are worked out from both: 20
            // colours in 8 columns need 3 rows. Eight columns are used when the palette is not a
            // TObjPalette and so names no column count.
            p->SetColorCount(count);
            p->SetColCount(table ? table->ColumnCount() : 8);
        }
    };
    r.Load = [](Bar& B, QAction* I) {
        const int value = VarToInt(Get(B, KindOf(I)));
        if (auto* s = SpinOf(I))
            s->SetValue(value);
        else if (auto* p = dynamic_cast<TGrfAttrComboColorPalette*>(I))
            p->SetColorIndex(value);
    };
    r.Apply = [](Bar& B, QAction* I) {
        // The spin holds a double; rounding to the nearest integer avoids cutting an index that
        // lies a hair below its whole number.
        if (auto* s = SpinOf(I))
            Set(B, KindOf(I), int(std::lround(s->Value())));
        else if (auto* p = dynamic_cast<TGrfAttrComboColorPalette*>(I))
            Set(B, KindOf(I), p->ColorIndex());
    };
    // Keeps spin and palette on the same index: the item that changed is the source, the other one
    // the target. The value -1 of an own colour passes through in both directions.
    r.UpdateDependent = [](Bar& B, QAction* I) {
        // Setting the partner may raise its change in turn. Inside the update the bar does not
        // take that for a second edit of the same attribute.
        B.BeginUpdate();
        auto* spin = SpinOf(B.ValueItem(KindOf(I), 1));
        auto* palette = dynamic_cast<TGrfAttrComboColorPalette*>(B.ValueItem(KindOf(I), 2));
        if (spin && palette) {
            if (VariantOf(I) == 1)
                palette->SetColorIndex(int(std::lround(spin->Value())));
            else
                spin->SetValue(palette->ColorIndex());
            // The partner gets its new hint from here, as it was changed by code and not by the
            // user.
            B.UpdateItemHint(VariantOf(I) == 1 ? static_cast<QAction*>(palette) : spin);
        }
        B.EndUpdate();
    };
    // Both items show the palette item's hint, because the name and the colour value can be read
    // from it; the spin knows just the number.
    r.UpdateHint = [Own](Bar& B, QAction* I) {
        auto* palette = dynamic_cast<TGrfAttrComboColorPalette*>(B.ValueItem(KindOf(I), 2));
        if (!palette)
            return;
        const QString hint = Own && palette->ColorIndex() == -1
                                 ? QStringLiteral("Barva nezměněna")
                                 : GrfAttrColorHint(palette->ColorIndex(), palette->ColorName(), palette->Color());
        SetHint(I, hint);
    };
    return r;
}

// ---------------------------------------------------------------- opacity, angle, percent

int OpacityToPercent(int Value) { return int(RoundDecimalsHalfEven(100.0 * Value / 255.0, 0)); }
// Inverse of OpacityToPercent, with halves rounded to the even number: 50 % gives 127.5 and so
// 128, which loads as 50 again. Percentages survive the round trip, opacities need not: 127 is
// also shown as 50 and is written back as 128.
int PercentToOpacity(double Value) { return int(RoundDecimalsHalfEven(Value / 100.0 * 255.0, 0)); }

// The object holds 0 to 255, the spin shows 0 to 100 %. With Own set, -1 means that the opacity is
// not changed, on both sides.
TGrfAttrTypeRule OpacityRule(bool Own)
{
    TGrfAttrTypeRule r;
    r.Create = [Own](Bar& B, uint8_t, TGrfAttrKind Kind) {
        B.AddSpin(Kind, 0, 0, 10, Own ? -1 : 0, 100, 42)->SetMaxLength(3);
    };
    r.Load = [Own](Bar& B, QAction* I) {
        const int value = VarToInt(Get(B, KindOf(I)));
        // The -1 has to be caught before the scaling: -100 / 255 is about -0.39 and would round to
        // 0, turning "not changed" into fully transparent.
        if (auto* s = SpinOf(I))
            s->SetValue(Own && value == -1 ? -1 : OpacityToPercent(value));
    };
    r.Apply = [Own](Bar& B, QAction* I) {
        auto* s = SpinOf(I);
        if (!s)
            return;
        // The same exception on the way back; scaled, -1 % would become -2.55 and be stored as -3.
        if (Own && std::lround(s->Value()) == -1)
            Set(B, KindOf(I), -1);
        else
            Set(B, KindOf(I), qint64(PercentToOpacity(s->Value())));
    };
    // An ordinary opacity gets no hint routine; the extra word is needed just where -1 is
    // possible.
    if (Own)
        r.UpdateHint = [](Bar&, QAction* I) {
            auto* s = SpinOf(I);
            if (s)
                SetHint(I, DefOf(I).Caption + (std::lround(s->Value()) == -1 ? QStringLiteral(" nezměněno") : QString()));
        };
    return r;
}

// Any format other than radians and gradians gets the degree sign.
QString AngleUnit(TMapAngleFormat Format)
{
    switch (Format) {
    case afRad: return QStringLiteral("rad");
    case afGrad: return QStringLiteral("g");
    default: return QStringLiteral("°");
    }
}

// The object keeps radians; the spin shows the angle in the format the bar is set to. Load and
// Apply convert with that format, so both have to see the same one.
TGrfAttrTypeRule AngleRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        const TGrfAttrNumBounds b = GrfAngleBounds(B.AngleFormat());
        TGrfAttrSpinItem* s = B.AddSpin(Kind, 0, b.Decimals, b.Increment, b.MinValue, b.MaxValue, 63);
        // Repeats the range with the extra flag that AddSpin has no parameter for. UpdateHint
        // passes the same flag; the two calls have to stay alike.
        s->SetRange(b.Decimals, b.Increment, b.MinValue, b.MaxValue, true);
    };
    r.CreateUnit = [](Bar& B, TGrfAttrKind Kind) {
        B.AddLabel(Kind, 0, QStringLiteral(" ") + AngleUnit(B.AngleFormat()), QStringLiteral("Jednotky"));
    };
    r.Load = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            s->SetValue(RadToAngleFormat(B.AngleFormat(), VarToFloat(Get(B, KindOf(I)))));
    };
    r.Apply = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            Set(B, KindOf(I), AngleFormatToRad(B.AngleFormat(), s->Value()));
    };
    // Besides the hint's usual moment this is where a changed angle format arrives: limits,
    // decimals and the unit label are set anew. The number itself is not converted, that takes a
    // Load.
    r.UpdateHint = [](Bar& B, QAction* I) {
        if (RoleOf(I) != irValue)
            return;
        const TGrfAttrNumBounds b = GrfAngleBounds(B.AngleFormat());
        if (auto* s = SpinOf(I))
            s->SetRange(b.Decimals, b.Increment, b.MinValue, b.MaxValue, true);
        if (QLabel* label = LabelOf(B.UnitItem(KindOf(I))))
            label->setText(QStringLiteral(" ") + AngleUnit(B.AngleFormat()));
    };
    return r;
}

// The object holds a fraction and the spin a percentage: 0.25 is shown as 25, and 25 is stored as
// 0.25.
TGrfAttrTypeRule PercentRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) { TableSpin(B, Kind, 0, 63); };
    r.Load = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            s->SetValue(VarToFloat(Get(B, KindOf(I))) * 100);
    };
    r.Apply = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            Set(B, KindOf(I), s->Value() / 100);
    };
    return r;
}

// The extent of the definition a zoom scales: the width for a width, the
// height for a length or a height; 0 when no definition could be read.
double ZoomExtent(Bar& B, TGrfAttrKind Kind)
{
    const bool line = Kind == akLineCustomZoomWidth || Kind == akLineCustomZoomLength;
    // The definition is the one ReadCurrentDefinition left in the bar, so the number item has to
    // be brought up to date before a zoom is shown. A null pointer or an object of another type
    // ends in the 0 below.
    const auto def = std::dynamic_pointer_cast<IObjDef>(line ? B.FObjLineDef : B.FObjFillingDef);
    if (!def)
        return 0;
    try {
        const bool width = Kind == akLineCustomZoomWidth || Kind == akFillingCustomZoomWidth;
        const double extent = width ? def->DefWidth() : def->DefHeight();
        // An infinite or undefined extent counts as none; callers multiply and divide by the
        // result and test it just for being above 0.
        return std::isfinite(extent) ? extent : 0;
    } catch (const Exception&) {
        return 0;
    }
}

// The pair a lock keeps proportional.
TGrfAttrKind ZoomPartner(TGrfAttrKind Kind)
{
    switch (Kind) {
    case akLineCustomZoomWidth: return akLineCustomZoomLength;
    case akLineCustomZoomLength: return akLineCustomZoomWidth;
    case akFillingCustomZoomWidth: return akFillingCustomZoomHeight;
    default: return akFillingCustomZoomWidth;
    }
}

// Whatever is not one of the two line zooms gets the filling's lock, so this and ZoomPartner may
// be called with zoom kinds alone.
TGrfAttrKind ZoomLock(TGrfAttrKind Kind)
{
    return Kind == akLineCustomZoomWidth || Kind == akLineCustomZoomLength ? akLineCustomZoomLock
                                                                           : akFillingCustomZoomLock;
}

// One stored factor is shown by two spins: variant 18 as a size in map units, variant 19 as a
// percentage. With a factor of 0.5 and a definition 4 units wide they show 2 and 50; applying the
// size 2 stores 2 / 4 = 0.5 again.
TGrfAttrTypeRule PercentAsSizeRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        TableSpin(B, Kind, 18, 63);
        // The unit label carries variant 18 like the size spin, which is how ApplyUnitToSize finds
        // it when the unit changes.
        B.AddLabel(Kind, 18, QStringLiteral(" ") + GrfAttrDef(Kind).Units, QStringLiteral("Jednotky"));
        TableSpin(B, Kind, 19, 63);
    };
    r.Load = [](Bar& B, QAction* I) {
        auto* s = SpinOf(I);
        if (!s)
            return;
        const double value = VarToFloat(Get(B, KindOf(I)));
        if (VariantOf(I) == 18) {
            // Without a definition's extent there is no size to show: the
            // spin shows 0 and takes nothing.
            const double extent = ZoomExtent(B, KindOf(I));
            if (extent <= 0) {
                // Signals are blocked because this 0 stands for "no size" and must not be applied
                // as a zoom of 0. The minimum goes down first, or the value would be clamped to
                // it.
                const QSignalBlocker quiet(s->Spin());
                s->Spin()->setMinimum(0);
                s->SetValue(0);
                s->setEnabled(false);
            } else {
                s->SetValue(value * extent);
            }
        } else {
            s->SetValue(value * 100);
        }
    };
    r.Apply = [](Bar& B, QAction* I) {
        auto* s = SpinOf(I);
        if (!s)
            return;
        if (VariantOf(I) == 18) {
            const double extent = ZoomExtent(B, KindOf(I));
            // Guards the division: with an extent of 0 the stored zoom stays as it is.
            if (extent > 0)
                Set(B, KindOf(I), s->Value() / extent);
        } else {
            Set(B, KindOf(I), s->Value() / 100);
        }
    };
    // While the lock is closed, a change is copied to the same variant of the partner, size to
    // size or percentage to percentage. During an update nothing is copied, so loading one zoom
    // does not overwrite the other.
    r.UpdateDependent = [](Bar& B, QAction* I) {
        if (B.FUpdating > 0 || RoleOf(I) != irValue)
            return;
        QAction* lock = B.ValueItem(ZoomLock(KindOf(I)));
        if (!lock || !lock->isChecked())
            return;
        if (auto* other = SpinOf(B.ValueItem(ZoomPartner(KindOf(I)), VariantOf(I))))
            if (auto* s = SpinOf(I))
                other->SetValue(s->Value());
    };
    return r;
}

// ---------------------------------------------------------------- own pen size

const QStringList OwnPenUnits{QStringLiteral("neměnit"), QStringLiteral("metry"), QStringLiteral("body"),
                              QStringLiteral("pixely"), QStringLiteral("dynamic")};

// Like MapSizeRule, one text shared by a spin and a unit list, but the list has "neměnit" in
// front. The units are therefore one higher than in MapUnitNames: metres are 1 here and 0 there,
// and the two numberings must not be mixed.
TGrfAttrTypeRule OwnPenSizeRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) { TableSpin(B, Kind, 0, 64); };
    r.CreateUnit = [](Bar& B, TGrfAttrKind Kind) {
        SetHint(B.AddCombo(Kind, 0, 67, OwnPenUnits, irUnit), QStringLiteral("Jednotky"));
    };
    r.Load = [](Bar& B, QAction* I) {
        const TOwnSize size = StrToMapSize(VarToStr(Get(B, KindOf(I))));
        if (RoleOf(I) == irUnit) {
            Select(ComboOf(I), size.Units);
        } else if (auto* s = SpinOf(I)) {
            // Limits before value, as the spin box clamps to the limits it has when the value
            // arrives.
            ApplyBounds(s, GrfOwnPenSizeBounds(size.Units));
            s->SetValue(size.Size);
        }
    };
    r.Apply = [](Bar& B, QAction* I) {
        const TOwnSize size = StrToMapSize(VarToStr(Get(B, KindOf(I))));
        if (RoleOf(I) == irUnit) {
            const int unit = Position(I);
            // Entry 0 stores the size -1 along with unit 0, whatever the size was; any other entry
            // keeps the stored size and changes the unit.
            if (unit >= 0)
                Set(B, KindOf(I), MapSizeToStr(TOwnSize{unit == 0 ? -1.0 : size.Size, uint8_t(unit)}));
        } else if (auto* s = SpinOf(I)) {
            Set(B, KindOf(I), MapSizeToStr(TOwnSize{s->Value(), size.Units}));
        }
    };
    r.UpdateDependent = [](Bar& B, QAction* I) {
        if (RoleOf(I) != irUnit || Position(I) < 0)
            return;
        if (auto* s = SpinOf(B.ValueItem(KindOf(I)))) {
            ApplyBounds(s, GrfOwnPenSizeBounds(Position(I)));
            // With "neměnit" there is no size to enter, so the spin is closed; for other units it
            // follows the right to edit attributes.
            s->setEnabled(Position(I) != 0 && B.AllowEditAttributes());
        }
    };
    r.UpdateHint = [](Bar&, QAction* I) {
        // The unit list is no spin and so keeps the hint it got when it was made.
        if (auto* s = SpinOf(I))
            SetHint(I, DefOf(I).Caption + (std::lround(s->Value()) == -1 ? QStringLiteral(" nezměněna") : QString()));
    };
    return r;
}

// ---------------------------------------------------------------- plain lists

// A list whose position is the value.
TGrfAttrTypeRule PositionRule(int Width, const QStringList& Entries, TGrfAttrListDraw Draw = ldText,
                              const QStringList& Names = {}, int ItemHeight = 0)
{
    // The position itself is stored, so the order of Entries is part of the data and must not
    // change. Draw sets how the entries are painted, and Names supplies the words for the hint
    // when the entries are bare numbers.
    TGrfAttrTypeRule r;
    // Capturing by copy is needed: the lists are often temporaries of the caller, while this
    // routine is kept in the rule table and runs later.
    r.Create = [=](Bar& B, uint8_t, TGrfAttrKind Kind) {
        TGrfAttrComboItem* item = B.AddCombo(Kind, 0, Width, Entries);
        item->Combo()->SetDrawKind(Draw);
        if (ItemHeight > 0)
            item->Combo()->SetListItemHeight(ItemHeight);
    };
    r.Load = [](Bar& B, QAction* I) { Select(ComboOf(I), VarToInt(Get(B, KindOf(I)))); };
    r.Apply = [](Bar& B, QAction* I) {
        // A stored position past the end of the list is loaded as no selection and is not written
        // back from here.
        if (Position(I) >= 0)
            Set(B, KindOf(I), Position(I));
    };
    // Without names no hint routine is set. With them the position is checked against the list, so
    // no selection gives empty parentheses.
    if (!Names.isEmpty())
        r.UpdateHint = [Names](Bar&, QAction* I) {
            const int p = Position(I);
            SetHint(I, Format(QStringLiteral("%s (%s)"), {DefOf(I).Caption, p >= 0 && p < Names.size() ? Names[p] : QString()}));
        };
    return r;
}

// Texts "1" to Count for lists whose entries are told apart by their drawing. The text is one
// higher than the stored value: in Numbers(3), the entry "1" is stored as 0.
QStringList Numbers(int Count)
{
    QStringList n;
    for (int i = 1; i <= Count; ++i)
        n << QString::number(i);
    return n;
}

// The array size is deduced from the argument, so the list is as long as the table of names it
// copies.
template <size_t N>
QStringList NamesOf(const QString (&Names)[N])
{
    return QStringList(std::begin(Names), std::end(Names));
}

// Takes the plain list rule and wraps its Create; loading and applying stay those of PositionRule.
TGrfAttrTypeRule CapStyleRule()
{
    TGrfAttrTypeRule r = PositionRule(70, Numbers(19), ldEndCapStyle, NamesOf(LineCapStyleNames));
    const auto create = r.Create;
    r.Create = [create](Bar& B, uint8_t ObjKind, TGrfAttrKind Kind) {
        // The inner Create has to run first, since it adds the item that ValueItem looks up next.
        // The start of a line then gets its own way of drawing the caps.
        create(B, ObjKind, Kind);
        if (Kind == akLineStartCapStyle)
            ComboOf(B.ValueItem(Kind))->SetDrawKind(ldStartCapStyle);
    };
    return r;
}

// Two lists share one 16-bit value: variant 16 is the low byte, variant 17 the high byte.
// Positions 2 and 1 make 0x0102, that is 258; loading takes 258 apart into 2 and 1 again.
TGrfAttrTypeRule CapZoomRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        B.AddCombo(Kind, 16, 70, Numbers(3))->Combo()->SetDrawKind(ldCapZoomWidth);
        B.AddCombo(Kind, 17, 70, Numbers(3))->Combo()->SetDrawKind(ldCapZoomHeight);
    };
    r.Load = [](Bar& B, QAction* I) {
        const int word = VarToInt(Get(B, KindOf(I)));
        Select(ComboOf(I), VariantOf(I) == 16 ? word & 0xFF : (word >> 8) & 0xFF);
    };
    r.Apply = [](Bar& B, QAction* I) {
        const int p = Position(I);
        if (p < 0)
            return;
        // The other list's byte is kept from the object: setting variant 16 to 0 in 0x0102 leaves
        // 0x0100. The mask drops whatever lies above the two bytes.
        int word = VarToInt(Get(B, KindOf(I))) & 0xFFFF;
        word = VariantOf(I) == 16 ? (word & 0xFF00) | p : (word & 0x00FF) | (p << 8);
        Set(B, KindOf(I), word);
    };
    r.UpdateHint = [](Bar&, QAction* I) {
        static const QStringList widths{QStringLiteral("úzká"), QStringLiteral("normální"), QStringLiteral("široká")};
        static const QStringList lengths{QStringLiteral("krátká"), QStringLiteral("normální"), QStringLiteral("dlouhá")};
        // The clamp keeps the index inside the three names; a list without a selection is
        // described with the first of them.
        const int p = std::clamp(Position(I), 0, 2);
        SetHint(I, VariantOf(I) == 16 ? QStringLiteral("Rozšíření začátku (") + widths[p] + QStringLiteral(")")
                                      : QStringLiteral("Protažení začátku (") + lengths[p] + QStringLiteral(")"));
    };
    return r;
}

// A plain list in which the chosen unit also limits the decimal places of a dimension and records
// its own step.
TGrfAttrTypeRule DimensionUnitsRule()
{
    TGrfAttrTypeRule r = PositionRule(40, GrfAttrListEntries(atDimensionUnits));
    r.UpdateDependent = [](Bar& B, QAction* I) {
        // The most decimal places for each position of the unit list; a new entry there needs a
        // number here and a wider test below.
        static const int most[] = {0, 1, 2, 3, 5, 6};
        const int p = Position(I);
        auto* places = SpinOf(B.ValueItem(akDimensionDecimalPlaces));
        if (p < 0 || p > 5)
            return;
        if (places) {
            // Lowered with the units: one step covers both.
            B.DisableMemory();
            // Has to be asked before the new maximum is set, as the spin box then lowers its value
            // by itself. Going from position 5 with 6 places to position 2 sets the maximum to 2
            // and the value to 2.
            const bool lower = places->Value() > most[p];
            {
                // The automatic lowering stays silent, so the change can be announced once below,
                // when the limit is fully in place.
                const QSignalBlocker quiet(places->Spin());
                places->Spin()->setMaximum(most[p]);
            }
            // Announces the lowered number so that it is applied like a typed one; while the
            // memory is off this makes no step of its own.
            if (lower)
                Q_EMIT places->Spin()->valueChanged(places->Value());
            B.EnableMemory();
            // With a maximum of 0 places there is nothing to choose, so the spin is closed.
            places->setEnabled(most[p] != 0 && B.AllowEditAttributes());
        }
        // Recorded after the memory is on again, and not during an update, when the unit was
        // merely loaded.
        if (B.FUpdating == 0) {
            B.RecordChange(QStringLiteral("změna atributu ") + QStringLiteral("Jednotky"));
            Bar::RedrawModes();
        }
    };
    return r;
}

// Whole numbers with limits given by the caller instead of the attribute table. Length is the
// number of characters the field accepts, so it has to fit the longest value including a sign.
TGrfAttrTypeRule IntegerRule(int Min, int Max, int Length, int Width)
{
    TGrfAttrTypeRule r;
    r.Create = [=](Bar& B, uint8_t, TGrfAttrKind Kind) { B.AddSpin(Kind, 0, 0, 1, Min, Max, Width)->SetMaxLength(Length); };
    r.Load = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            s->SetValue(VarToInt(Get(B, KindOf(I))));
    };
    r.Apply = [](Bar& B, QAction* I) {
        if (auto* s = SpinOf(I))
            Set(B, KindOf(I), int(std::lround(s->Value())));
    };
    return r;
}

// ---------------------------------------------------------------- fonts

TGrfAttrTypeRule FontNameRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        TGrfAttrComboItem* item = B.AddCombo(Kind, 0, 120, QFontDatabase::families());
        item->Combo()->setEditable(true);
        // A typed name need not match a list entry and then causes no change of the selection, so
        // the end of editing is reported to the bar directly.
        QObject::connect(item->Combo()->lineEdit(), &QLineEdit::editingFinished, &B, [&B, item] { B.ItemChange(item); });
    };
    r.Load = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const QString name = VarToStr(Get(B, KindOf(I)));
        // An unknown font gives -1, which clears the edit field; the name is therefore written
        // into the field after the selection and not before it.
        combo->setCurrentIndex(combo->findText(name));
        if (combo->currentIndex() < 0)
            combo->setEditText(name);
    };
    // Stores the text, not the position, so a font that is not installed on this computer keeps
    // its name in the object.
    r.Apply = [](Bar& B, QAction* I) { Set(B, KindOf(I), ComboOf(I)->currentText()); };
    return r;
}

// Four check buttons stand for one set of styles. Variants 5 to 8 are the styles 0 to 3, and the
// subtraction of 5 in Load and Apply depends on that numbering.
TGrfAttrTypeRule FontStylesRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        static const char* const hints[] = {"Styl písma - tučné", "Styl písma - kurzíva", "Styl písma - podtržené",
                                            "Styl písma - přeškrtnuté"};
        for (int i = 0; i < 4; ++i)
            B.AddButton(Kind, uint8_t(5 + i), QString::fromUtf8(hints[i]), 99 + i)->setCheckable(true);
    };
    r.Load = [](Bar& B, QAction* I) {
        const TMapFontStyles styles = VariantToFontStyles(Get(B, KindOf(I)));
        I->setChecked(styles.Contains(TMapFontStyle(VariantOf(I) - 5)));
    };
    r.Apply = [](Bar& B, QAction* I) {
        // The set is read from the object again, so a click changes one style and leaves the other
        // three as stored.
        TMapFontStyles styles = VariantToFontStyles(Get(B, KindOf(I)));
        const TMapFontStyle style = TMapFontStyle(VariantOf(I) - 5);
        if (I->isChecked())
            styles.Include(style);
        else
            styles.Exclude(style);
        Set(B, KindOf(I), FontStylesToVariant(styles));
    };
    // The hint given at creation names the button's own style and is left as it is.
    r.UpdateHint = [](Bar&, QAction*) {};
    return r;
}

TGrfAttrTypeRule JustificationRule(bool Horizontal)
{
    TGrfAttrTypeRule r;
    // Start of the variant numbers: 9 to 11 for the three horizontal buttons, 12 to 15 for the
    // four vertical ones. The stored value is the variant less this start, so variant 13 means 1.
    const uint8_t first = Horizontal ? 9 : 12;
    r.Create = [=](Bar& B, uint8_t, TGrfAttrKind Kind) {
        static const char* const horz[] = {"zarovnat doleva", "zarovnat doprostřed", "zarovnat doprava"};
        static const char* const vert[] = {"zarovnat nahoru", "zarovnat doprostřed", "zarovnat na řádek",
                                           "zarovnat dolů"};
        // The group makes the buttons exclusive: checking one releases the one checked before. The
        // bar is its parent and deletes it.
        auto* group = new QActionGroup(&B);
        group->setExclusive(true);
        const int count = Horizontal ? 3 : 4;
        for (int i = 0; i < count; ++i) {
            QAction* b = B.AddButton(Kind, uint8_t(first + i), QString::fromUtf8(Horizontal ? horz[i] : vert[i]),
                                     Horizontal ? 142 + i : 619 + i);
            b->setCheckable(true);
            group->addAction(b);
        }
    };
    r.Load = [=](Bar& B, QAction* I) { I->setChecked(VarToInt(Get(B, KindOf(I))) == VariantOf(I) - first); };
    r.Apply = [=](Bar& B, QAction* I) {
        // The button that was released has nothing to store; the value comes from the checked one.
        if (!I->isChecked())
            return;
        const uint8_t value = uint8_t(VariantOf(I) - first);
        const IGrfObjectPtr obj = B.GetEditedObject();
        const auto text = std::dynamic_pointer_cast<IObjTextEx>(obj);
        // Separates the justification of a text object from that of a label, which uses the same
        // rule with other kinds.
        const bool textOwn = KindOf(I) == akFontHorzJustification || KindOf(I) == akFontVertJustification;
        // Any link of this chain may be missing. The window is then null, no new origin can be
        // worked out, and just the attribute is written at the end.
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
        const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
        // A text keeps its place on the map: its origin moves with the new
        // justification as the active window shows it. A label only takes
        // the attribute.
        if (text && textOwn && window && window->GetProjection()) {
            // A copy with one direction changed, so the other direction keeps the text's present
            // setting.
            TJustification j = text->GetJustification();
            if (Horizontal)
                j.Horz = THorzJustification(value);
            else
                j.Vert = TVertJustification(value);
            // The origin is asked for while the text still has its old justification, since it
            // depends on where the text stands now. Writing the attribute first would lose that
            // place.
            const TMapCoordF origin =
                text->GetJustifiedOrigin(j, *window->GetProjection(), AttributeDrawCfg(obj->GetTable()));
            Set(B, KindOf(I), value);
            text->SetOrigin(origin);
            window->RedrawMap();
            return;
        }
        Set(B, KindOf(I), value);
    };
    r.UpdateHint = [](Bar&, QAction*) {};
    return r;
}

// ---------------------------------------------------------------- display modes and styles

const QStringList DisplayModeHints{QStringLiteral("nezobrazovat"), QStringLiteral("standardní"),
                                   QStringLiteral("uživatelský")};

// The angle and the background of a hatch make sense only with a hatch chosen, that is a position
// above 0. They also need the right to edit and an object without a style, as a style supplies
// these values itself.
void HatchEnabling(Bar& B)
{
    QAction* hatch = B.ValueItem(akFillingHatchStyle);
    const bool on = hatch && Position(hatch) > 0 && B.AllowEditAttributes() && !B.ObjectHasStyle();
    // The callback answers false so that the search goes on: the background colour has two items,
    // a spin and a palette, and both have to follow.
    for (const TGrfAttrKind k : {akFillingHatchAngle, akFillingBgColor, akFillingBgOpacity})
        B.FindItem({int(k)}, {}, {k}, {}, {irValue}, [on](QAction* Item, const QVariantList&) {
            Item->setEnabled(on);
            return false;
        });
}

// The mode (0 not shown, 1 standard, 2 user-defined) decides which other attributes of the line or
// filling are visible and which can be edited.
TGrfAttrTypeRule DisplayModeRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t ObjKind, TGrfAttrKind Kind) {
        auto* item = new TGrfAttrDropDownItem(&B);
        item->SetCount(3);
        for (int i = 0; i < 3; ++i) {
            item->Entry(i)->setText(DisplayModeHints[i]);
            item->Entry(i)->setToolTip(DisplayModeHints[i]);
        }
        item->OnGetImageIndex = [](QObject*, int Index, int& Image) {
            static const int images[] = {19, 15, 220};
            Image = Index >= 0 && Index < 3 ? images[Index] : 0;
        };
        // Entries are hidden and not left out, so the position of an entry remains the mode it
        // stands for.
        if (ObjKind == 2 || ObjKind == 9)
            item->Entry(0)->setVisible(false);
        if (Bar::GuiDefKind() == 2 || Bar::GuiDefKind() == 3)
            item->Entry(2)->setVisible(false);
        B.AddItem(item, irValue, Kind, 0);
        // The drop-down item raises its change for a choice by code too. The update keeps this
        // first choice from being written into the object.
        B.BeginUpdate();
        item->SetItemIndex(0);
        B.EndUpdate();
    };
    r.Load = [](Bar& B, QAction* I) {
        if (auto* d = dynamic_cast<TGrfAttrDropDownItem*>(I))
            d->SetItemIndex(VarToInt(Get(B, KindOf(I))));
    };
    r.Apply = [](Bar& B, QAction* I) {
        if (auto* d = dynamic_cast<TGrfAttrDropDownItem*>(I))
            Set(B, KindOf(I), d->ItemIndex());
    };
    r.UpdateDependent = [](Bar& B, QAction* I) {
        auto* d = dynamic_cast<TGrfAttrDropDownItem*>(I);
        if (!d)
            return;
        const bool line = KindOf(I) == akLineMode;
        TGrfAttrKinds standard, custom;
        // Both loops run over neighbouring values of the enumeration: a kind inserted between the
        // two ends joins the set without further change, and one moved outside drops out.
        for (int k = line ? akLineDashStyle : akFillingHatchStyle; k <= (line ? akLineDashCap : akFillingBgOpacity); ++k)
            standard.Include(TGrfAttrKind(k));
        for (int k = line ? akLineCustomDefLink : akFillingCustomDefLink;
             k <= (line ? akLineCustomTextAdaptation : akFillingCustomTextAdaptation); ++k)
            custom.Include(TGrfAttrKind(k));
        const int mode = d->ItemIndex();
        // Mode 0 is in neither branch: the kinds visible before stay visible, and they are
        // disabled below.
        if (mode == 1) {
            B.FVisibleAttrKinds += standard;
            B.FVisibleAttrKinds -= custom;
        } else if (mode == 2) {
            B.FVisibleAttrKinds -= standard;
            B.FVisibleAttrKinds += custom;
            // While a definition is being edited, the link to another definition file is not
            // offered.
            if (Bar::GuiDefKind() != 0)
                B.FVisibleAttrKinds.Exclude(line ? akLineCustomDefLink : akFillingCustomDefLink);
        }
        const bool on = mode != 0 && B.AllowEditAttributes() && !B.ObjectHasStyle();
        const TSet<TGrfAttrGroup, 16> groups = line ? TSet<TGrfAttrGroup, 16>{agLine, agLineCustom}
                                                    : TSet<TGrfAttrGroup, 16>{agFilling, agFillingCustom};
        // The mode item belongs to the same group and is skipped; disabled along with the rest, it
        // could not be switched back from 0.
        B.FindItem({on}, {}, {}, groups, {irValue, irUnit}, [I](QAction* Item, const QVariantList& V) {
            if (Item != I)
                Bar::EnableItem(Item, V);
            return false;
        });
        // Must come after the enabling of the whole group, which would otherwise open the hatch
        // angle and background again for a filling without a hatch.
        if (!line && mode == 1)
            HatchEnabling(B);
        // The new visibility shows once the current update ends.
        if (B.FUpdating == 0)
            B.UpdateVisibility({irGroupCaption, irCaption, irValue, irUnit});
    };
    r.UpdateHint = [](Bar&, QAction* I) {
        if (auto* d = dynamic_cast<TGrfAttrDropDownItem*>(I)) {
            const int p = d->ItemIndex();
            SetHint(I, Format(QStringLiteral("%s (%s)"),
                              {DefOf(I).Caption, p >= 0 && p < 3 ? DisplayModeHints[p] : QString()}));
        }
    };
    return r;
}

// The list rule with taller entries, since a hatch is recognised by its picture. A new hatch opens
// or closes the items that belong to it.
TGrfAttrTypeRule HatchStyleRule()
{
    TGrfAttrTypeRule r = PositionRule(120, Numbers(24), ldHatchStyle, {}, 40);
    r.UpdateDependent = [](Bar& B, QAction*) { HatchEnabling(B); };
    return r;
}

// The list holds "name=caption" entries: the caption is shown and sorted by, the name is what the
// object stores. Entry 0 has an empty name and means no style.
TGrfAttrTypeRule StyleRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        TGrfAttrComboItem* item = B.AddCombo(Kind, 0, 130, {});
        item->Combo()->SetDrawKind(ldCaption);
        item->Combo()->setMaxVisibleItems(30);
        item->SetClosedRed(true);
    };
    r.FillList = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        if (!combo)
            return;
        QStringList styles;
        if (const ILayerGRFPtr grf = GrfLayer())
            grf->StyleList(styles, B.LastObjKind);
        // Takes what follows the first "="; in a line without one the search gives -1, the cut
        // starts at 0 and the whole line is the caption.
        const auto caption = [](const QString& Line) { return Line.mid(Line.indexOf(u'=') + 1); };
        std::stable_sort(styles.begin(), styles.end(), [&](const QString& A, const QString& C) {
            return AnsiCompareText(caption(A), caption(C)) < 0;
        });
        // Clearing and refilling would report a change of selection for each stage; the object's
        // style could be overwritten before it is loaded.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->AddEntry(QStringLiteral("=Bez stylu"));
        for (const QString& s : styles)
            combo->AddEntry(s);
        combo->setCurrentIndex(0);
    };
    r.Load = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const IGrfObjectPtr obj = B.GetEditedObject();
        if (!combo || !obj)
            return;
        const QString name = obj->GetStyle(Bar::ActiveStyleTheme());
        // A style that is not in the list gives -1. Its name is then shown as a separate text; for
        // a listed style that text is emptied again.
        const int index = name.isEmpty() ? 0 : combo->IndexOfName(name);
        combo->setCurrentIndex(index);
        static_cast<TGrfAttrComboItem*>(I)->SetShownText(index < 0 ? name : QString());
    };
    r.Apply = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const IGrfObjectPtr obj = B.GetEditedObject();
        if (!combo || !obj)
            return;
        // Without a selection the shown text is the name that Load found in the object, so
        // applying does not erase a style unknown to the list.
        const QString name = combo->currentIndex() >= 0 ? combo->EntryName(combo->currentIndex())
                                                        : static_cast<TGrfAttrComboItem*>(I)->ShownText();
        obj->SetStyle(Bar::ActiveStyleTheme(), name);
    };
    r.UpdateDependent = [](Bar& B, QAction* I) {
        // The other items are open just for entry 0. With a style chosen, or one not found in the
        // list (position -1), the style rules the look and they are closed.
        const bool on = Position(I) == 0 && B.AllowEditAttributes();
        // The style item itself is left out, so that the style can be taken off again.
        for (QAction* item : B.Items())
            if (GrfAttrItemTag(item).Kind != akStyle)
                Bar::EnableItem(item, {on});
    };
    r.UpdateHint = [](Bar&, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        if (!combo)
            return;
        const QString shown = combo->currentIndex() >= 0 ? combo->EntryValue(combo->currentIndex())
                                                         : static_cast<TGrfAttrComboItem*>(I)->ShownText();
        SetHint(I, Format(QStringLiteral("%s (%s)"), {DefOf(I).Caption, shown}));
    };
    return r;
}

// ---------------------------------------------------------------- definitions

uint8_t DefKindOf(TGrfAttrKind Kind)
{
    // The numbers have to stay consecutive from 134: less 134 they index the bar's table of
    // definition files. Whatever is no line or filling kind counts as a point.
    switch (Kind) {
    case akLineCustomDefLink:
    case akLineCustomDefNumber: return 135;
    case akFillingCustomDefLink:
    case akFillingCustomDefNumber: return 136;
    default: return 134;
    }
}

// This and LinkKindOf are inverse to each other and answer with the point kinds for anything
// unknown, so each has to be given the right half of a pair.
TGrfAttrKind NumberKindOf(TGrfAttrKind LinkKind)
{
    switch (LinkKind) {
    case akLineCustomDefLink: return akLineCustomDefNumber;
    case akFillingCustomDefLink: return akFillingCustomDefNumber;
    default: return akPointDefNumber;
    }
}

TGrfAttrKind LinkKindOf(TGrfAttrKind NumberKind)
{
    switch (NumberKind) {
    case akLineCustomDefNumber: return akLineCustomDefLink;
    case akFillingCustomDefNumber: return akFillingCustomDefLink;
    default: return akPointDefLink;
    }
}

// Every definition of a kind in a file, the whole number range.
void ReadDefinitions(const TIdaFullName& Table, uint8_t DefKind, TGrfAttrComboBox& List)
{
    // Adds to List without clearing it; the caller empties it first. An unnamed file, or one that
    // cannot be opened, adds nothing and reports nothing.
    if (Table.DatabaseName.isEmpty() || Table.TableName.isEmpty())
        return;
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::PublicOpen(ltGrf, Table.DatabaseName, Table.TableName, Table.Password, error);
    if (!file)
        return;
    QList<std::pair<QString, int32_t>> defs;
    // The two keys differ in the number alone, from the lowest to the highest 32-bit value, so one
    // read passes over the definitions of this kind, negative numbers included.
    file->ReadObjects(pmNone, QString(), TGrfIdt::Make(DefKind, 0, 0, INT32_MIN), TGrfIdt::Make(DefKind, 0, 0, INT32_MAX),
                      QString(), TMapReadProc([&](const IMapObjectPtr& Obj) {
                          if (const auto def = std::dynamic_pointer_cast<IObjDef>(Obj))
                              defs.append({def->GetDefName(), Obj->GetIdt().Number});
                      }));
    // Sorting waits until the reading is done, as the file delivers by its own order. Equal names
    // keep the order in which they were read.
    std::stable_sort(defs.begin(), defs.end(),
                     [](const auto& A, const auto& C) { return AnsiCompareText(A.first, C.first) < 0; });
    // The number travels as the entry's data. SearchDefinition, the typed input and Apply find
    // definitions by it, not by the position, which changes with the sorting.
    for (const auto& [name, number] : defs)
        List.AddEntry(name, number);
}

TIdaFullName DefinitionFile(Bar& B, TGrfAttrKind LinkKind, int Entry, const QString& Text)
{
    // Turns the choice in the link list into a file: a named link through the link table,
    // otherwise the style file for a styled object, otherwise the object's own file. An empty
    // result is allowed and leads to an empty definition list.
    const IGrfObjectPtr obj = B.GetEditedObject();
    if (!obj)
        return {};
    const TGrfDrawCfg cfg = AttributeDrawCfg(obj->GetTable());
    (void)LinkKind;
    // No link named (the first entry, or a list not filled yet) is the
    // object's own file, as an empty value is stored for the first entry.
    if (Entry != 0 && !Text.isEmpty())
        return B.FObjLinkTable ? B.FObjLinkTable->LinkTable(Text) : TIdaFullName();
    if (B.ObjectHasStyle() && cfg.Styles)
        return cfg.Styles->GetTable();
    return obj->GetTable();
}

// Chooses the file from which the definitions of a point, line or filling come. The choice refills
// the list of definition numbers, so this item has to be loaded before the number item.
TGrfAttrTypeRule DefLinkRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        TGrfAttrComboItem* item = B.AddCombo(Kind, 0, 120, {});
        item->Combo()->setEditable(true);
        item->Combo()->setMaxVisibleItems(30);
        item->SetClosedRed(true);
    };
    r.FillList = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const IGrfObjectPtr obj = B.GetEditedObject();
        if (!combo || !obj)
            return;
        const TGrfDrawCfg cfg = AttributeDrawCfg(obj->GetTable());
        const bool styled = B.ObjectHasStyle();
        // Kept in the bar because DefinitionFile and the hint resolve names through it later. A
        // styled object takes the links of the style file instead of its own.
        B.FObjLinkTable = styled ? cfg.StylesLinkTable : cfg.LinkTable;
        QStringList names;
        if (B.FObjLinkTable)
            for (int i = 0; i < B.FObjLinkTable->GetLinkCount(); ++i)
                names << B.FObjLinkTable->GetLinkName(i);
        std::stable_sort(names.begin(), names.end(), [](const QString& A, const QString& C) { return AnsiCompareText(A, C) < 0; });
        // Refilling must stay silent: a reported change would read definitions and write a number
        // before the object's own link is loaded.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->AddEntry(styled ? QStringLiteral("Soubor stylů") : QStringLiteral("Aktivní soubor"));
        for (const QString& n : names)
            combo->AddEntry(n);
        combo->setCurrentIndex(0);
    };
    r.Load = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const QString value = VarToStr(Get(B, KindOf(I)));
        // The comparison ignores case. An empty value is entry 0, and a link that the list lacks
        // gives -1 and is shown as plain text, so Apply writes the same name back.
        const int index = value.isEmpty() ? 0 : combo->findText(value, Qt::MatchFixedString);
        combo->setCurrentIndex(index);
        if (index < 0)
            combo->setEditText(value);
    };
    r.Apply = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        // The caption of entry 0 is just a text for the user; an empty value is what stands for it
        // in the object.
        Set(B, KindOf(I), combo->currentIndex() == 0 ? QString() : combo->currentText());
    };
    r.UpdateDependent = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const TGrfAttrKind numberKind = NumberKindOf(KindOf(I));
        QAction* numberItem = B.ValueItem(numberKind, 3);
        TGrfAttrComboBox* numbers = ComboOf(numberItem);
        if (!combo || !numbers)
            return;
        {
            // The old entries go first, so that none of them remains when the new file yields
            // nothing.
            const QSignalBlocker quiet(numbers);
            numbers->clear();
        }
        const uint8_t defKind = DefKindOf(KindOf(I));
        const TIdaFullName file = DefinitionFile(B, KindOf(I), combo->currentIndex(), combo->currentText());
        // Remembered for the search dialog, which opens the same file. The index 0 to 2 is the
        // definition kind less 134.
        B.FDefLinkTable[size_t(defKind - 134)] = file;
        {
            const QSignalBlocker quiet(numbers);
            ReadDefinitions(file, defKind, *numbers);
        }
        // During an update the object already has its number, and the number item shows it by its
        // own Load. What follows is meant for a change by the user.
        if (B.FUpdating > 0)
            return;
        if (numbers->count() > 0) {
            // The old number means nothing in another file, so the first entry is taken. The
            // update keeps the list from applying this itself; the number is written below.
            B.BeginUpdate();
            numbers->setCurrentIndex(0);
            if (numberKind == akPointDefNumber)
                B.UpdateDependentItems(numberItem);
            B.EndUpdate();
        }
        // Written even when the list is empty, as 0, so no number of the previous file stays in
        // the object.
        Set(B, numberKind, numbers->count() > 0 ? numbers->itemData(0).toInt() : 0);
        // Even a file that gave no definition was written: its step is
        // recorded, so that leaving the mode asks about it.
        B.RecordChange(QStringLiteral("změna atributu ") + QStringLiteral("Definiční soubor"));
        Bar::RedrawModes();
    };
    r.UpdateHint = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        const IGrfObjectPtr obj = B.GetEditedObject();
        if (!combo)
            return;
        TIdaFullName file;
        // Entry 0 and an empty field both name the object's own file; a typed or listed link is
        // resolved to its full name. Without a link table the name in the hint stays empty.
        if (combo->currentIndex() == 0 || combo->currentText().isEmpty())
            file = obj ? obj->GetTable() : TIdaFullName();
        else if (B.FObjLinkTable)
            file = B.FObjLinkTable->LinkTable(combo->currentText());
        SetHint(I, Format(QStringLiteral("%s (%s)"), {DefOf(I).Caption, IdaFullNameToStr(file)}));
    };
    return r;
}

// Reads the definition the object now displays with into the bar.
void ReadCurrentDefinition(Bar& B, TGrfAttrKind NumberKind)
{
    // Leaves its result in the bar: one of three definition pointers, which ZoomExtent reads for
    // lines and fillings, and for points also the list of parameter names.
    const IGrfObjectPtr obj = B.GetEditedObject();
    if (!obj)
        return;
    const TGrfDrawCfg cfg = AttributeDrawCfg(obj->GetTable());
    const QString style = obj->GetStyle(Bar::ActiveStyleTheme());
    // The object applies its style itself: what it reports is what it shows.
    const QString link = VarToStr(obj->GetAttributeByKind(LinkKindOf(NumberKind)));
    const int32_t number = VarToInt(obj->GetAttributeByKind(NumberKind));
    const TIdaFullName table = GetDefTable(cfg, style, link);
    const uint8_t defKind = DefKindOf(NumberKind);
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    // The pointer becomes null without a cache or a table name. It is stored all the same, so that
    // a definition shown earlier does not go on supplying extents.
    const std::shared_ptr<INVObject> def =
        cache && !table.TableName.isEmpty() ? cache->CreateDefinition(ltGrf, table, defKind, 0, number, true) : nullptr;
    if (defKind == 134)
        B.FObjPointDef = def;
    else if (defKind == 135)
        B.FObjLineDef = def;
    else
        B.FObjFillingDef = def;
    if (NumberKind != akPointDefNumber)
        return;
    // The list is built anew as "name=" lines from the definition. The values are missing at this
    // stage; the Load of ParamsRule puts them in.
    B.FParamsList.clear();
    if (const auto point = std::dynamic_pointer_cast<IObjPointDef>(def))
        if (!table.TableName.isEmpty())
            for (int i = 0; i < point->DefParamCount(); ++i)
                B.FParamsList << point->GetParameterName(i) + QStringLiteral("=");
    // When the definition has no parameters, or none could be read, the parameters held by the
    // point object are cleared too.
    if (B.FParamsList.isEmpty())
        if (const auto p = std::dynamic_pointer_cast<IObjPoint>(obj))
            p->ParametersClear();
    // The button needs at least one parameter and either of two rights: editing attributes, or
    // editing parameters alone.
    if (QAction* params = B.ValueItem(akPointParams))
        params->setEnabled(!B.FParamsList.isEmpty() && (B.AllowEditAttributes() || B.AllowEditParams()));
}

// Opens the selection dialog for the file remembered by the link item, so the link has to be
// processed before. The button and the list share the kind and differ in the variant, 4 and 3.
void SearchDefinition(Bar& B, QAction* Button)
{
    QAction* list = B.ValueItem(KindOf(Button), 3);
    TGrfAttrComboBox* combo = ComboOf(list);
    if (!combo)
        return;
    const uint8_t defKind = DefKindOf(KindOf(Button));
    const TIdaFullName file = B.FDefLinkTable[size_t(defKind - 134)];
    const int current = combo->currentIndex() >= 0 ? combo->itemData(combo->currentIndex()).toInt() : 0;
    // The map serves both ways: it hands over file, kind and current number, and the chosen number
    // comes back under "DefNumber".
    QVariantMap params{{QStringLiteral("DatabaseName"), file.DatabaseName},
                       {QStringLiteral("TableName"), file.TableName},
                       {QStringLiteral("Password"), file.Password},
                       {QStringLiteral("DefKind"), int(defKind)},
                       {QStringLiteral("DefNumber"), current}};
    if (!RunClassCreator(QStringLiteral("TDefSelectDlg"), params, QStringLiteral("TTbGrfAttributes")))
        return;
    const int chosen = params.value(QStringLiteral("DefNumber")).toInt();
    // The choice is applied as the user's own selection in the list.
    combo->setCurrentIndex(combo->findData(chosen));
}

// The list shows the entry of the definition Number, or the number itself
// when no entry carries it.
void ShowDefinitionNumber(TGrfAttrComboBox& Combo, int Number)
{
    const int index = Combo.findData(Number);
    Combo.setCurrentIndex(index);
    // Set after the selection, which writes the entry's own text or, for -1, empties the field. An
    // object with number 57 and no such entry then shows "57".
    Combo.setEditText(index >= 0 ? Combo.itemText(index) : QString::number(Number));
}

// What the user typed into the definition list and confirmed: a name of the
// list the list selects itself, and the number of an entry selects that
// entry; both are applied as a choice in the list. Anything else is no
// definition of the file: the list shows the object's definition again, the
// object stays as it was, and the user is told.
void TypedDefinition(Bar& B, QAction* I)
{
    TGrfAttrComboBox* combo = ComboOf(I);
    if (!combo || B.FUpdating > 0 || !B.GetEditedObject())
        return;
    const QString typed = combo->currentText().trimmed();
    const int current = combo->currentIndex();
    const int number = VarToInt(Get(B, KindOf(I)));
    // Editing also ends when the field merely loses the focus. If the text is still the one
    // ShowDefinitionNumber would show, nothing was typed and nothing happens.
    if (current >= 0 ? typed == combo->itemText(current) : typed == QString::number(number))
        return;
    bool isNumber = false;
    const int typedNumber = typed.toInt(&isNumber);
    // A whole number is looked up among the definition numbers: with a definition numbered 12 in
    // the list, typing 12 selects it and the field shows its name. The selection raises the change
    // that applies it.
    if (isNumber && combo->findData(typedNumber) >= 0) {
        const int index = combo->findData(typedNumber);
        combo->setCurrentIndex(index);
        combo->setEditText(combo->itemText(index));
        return;
    }
    // The old definition is put back before the message appears. Should the message box take the
    // focus and end the editing a second time, the text matches again and the test above returns.
    B.BeginUpdate();
    ShowDefinitionNumber(*combo, number);
    B.EndUpdate();
    // An emptied field is restored without a message.
    if (typed.isEmpty())
        return;
    // Names what stays in force: by its text if the list had a selection, by its number if the
    // object's definition is not in the list.
    const QString kept = current >= 0 ? Format(QStringLiteral("definice „%s“"), {combo->itemText(current)})
                                      : Format(QStringLiteral("definice číslo %d"), {number});
    const QString refused = isNumber ? Format(QStringLiteral("Definice číslo %d"), {typedNumber})
                                     : Format(QStringLiteral("Definice „%s“"), {typed});
    MessageWarningFmt(QStringLiteral("%s v seznamu definic není, zůstává %s."), {refused, kept});
}

// Variant 3 is the editable list, variant 4 the search button beside it. Both carry the same kind,
// which is why the routines below test for a list or for the variant first.
TGrfAttrTypeRule DefNumberRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) {
        TGrfAttrComboItem* item = B.AddCombo(Kind, 3, 120, {});
        item->Combo()->setEditable(true);
        // A typed text becomes no entry of its own: it must name one.
        item->Combo()->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(item->Combo()->lineEdit(), &QLineEdit::editingFinished, &B,
                         [&B, item] { TypedDefinition(B, item); });
        item->Combo()->setMaxVisibleItems(30);
        item->SetClosedRed(true);
        QAction* search = B.AddButton(Kind, 4, QStringLiteral("Vyhledání definice"), 634);
        QFont bold = search->font();
        bold.setBold(true);
        search->setFont(bold);
    };
    r.Load = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        if (!combo)
            return;
        ShowDefinitionNumber(*combo, VarToInt(Get(B, KindOf(I))));
    };
    r.Apply = [](Bar& B, QAction* I) {
        TGrfAttrComboBox* combo = ComboOf(I);
        if (!combo)
            return;
        // The position is turned into the definition number stored with the entry; without a
        // selection 0 is written.
        Set(B, KindOf(I), combo->currentIndex() >= 0 ? combo->itemData(combo->currentIndex()).toInt() : 0);
    };
    r.Click = [](Bar& B, QAction* I) {
        // The search selects in the list, which applies itself.
        SearchDefinition(B, I);
        return false;
    };
    r.UpdateDependent = [](Bar& B, QAction* I) {
        // Restricted to the list: reading the definition once per change is enough, and the search
        // button has no value.
        if (VariantOf(I) == 3)
            ReadCurrentDefinition(B, KindOf(I));
    };
    r.UpdateHint = [](Bar&, QAction* I) {
        if (TGrfAttrComboBox* combo = ComboOf(I))
            SetHint(I, Format(QStringLiteral("%s (%s)"), {DefOf(I).Caption, combo->currentText()}));
    };
    return r;
}

// The values of a point's parameters are kept as "name=value" lines in the bar. The names come
// from ReadCurrentDefinition, so that has to run before Load.
TGrfAttrTypeRule ParamsRule()
{
    TGrfAttrTypeRule r;
    r.Create = [](Bar& B, uint8_t, TGrfAttrKind Kind) { B.AddButton(Kind, 0, GrfAttrDef(Kind).Caption, 219); };
    r.Load = [](Bar& B, QAction*) {
        const auto point = std::dynamic_pointer_cast<IObjPoint>(B.GetEditedObject());
        for (QString& line : B.FParamsList) {
            // Cut at the first "=", so a value may contain the sign itself while a name may not.
            const QString name = line.left(line.indexOf(u'='));
            QString value = point ? point->GetParameter(name) : QString();
            // A missing or empty value is held as a single blank, and in this form it also goes
            // back to the object with the next Apply.
            if (value.isEmpty())
                value = QStringLiteral(" ");
            line = name + QStringLiteral("=") + value;
        }
    };
    // The dialog works on a separate list of values; the bar's lines are rewritten after it was
    // confirmed. Cancelling returns false with the lines unchanged, and true stands for new values
    // to apply.
    r.Click = [](Bar& B, QAction*) {
        QStringList values;
        // The list of values is complete before the dialog is given its elements. Appending later
        // could move the strings it edits.
        for (const QString& line : B.FParamsList)
            values << line.mid(line.indexOf(u'=') + 1);
        TInputEditDlg dlg;
        for (int i = 0; i < B.FParamsList.size(); ++i)
            dlg.AddMemo(B.FParamsList[i].left(B.FParamsList[i].indexOf(u'=')), 200, 0, values[i], 32);
        if (!dlg.Execute(QStringLiteral("Nastavení parametrů")))
            return false;
        for (int i = 0; i < B.FParamsList.size(); ++i)
            B.FParamsList[i] = B.FParamsList[i].left(B.FParamsList[i].indexOf(u'=') + 1) + values[i];
        return true;
    };
    // The whole list is stored as one comma text, so a change of a single parameter writes the
    // others as well.
    r.Apply = [](Bar& B, QAction*) { Set(B, akPointParams, ListToCommaText(B.FParamsList)); };
    return r;
}

} // namespace

// The index is the attribute type. Types that get no assignment keep what the caller's array
// holds, so a new type has to be entered here. Ordinary and own colours, like ordinary and own
// opacities, share one routine and differ in its flag.
void InstallGrfAttrTypeRules(std::array<TGrfAttrTypeRule, 64>& Rules)
{
    Rules[atFloat] = FloatRule();
    Rules[atBoolean] = BooleanRule();
    Rules[atMapSize] = MapSizeRule();
    Rules[atMapUnit] = MapUnitRule();
    Rules[atColor] = ColorRule(false);
    Rules[atOpacity] = OpacityRule(false);
    Rules[atMapAngle] = AngleRule();
    Rules[atPercent] = PercentRule();
    Rules[atPercentAsSize] = PercentAsSizeRule();
    Rules[atOwnPenSize] = OwnPenSizeRule();
    Rules[atOwnColor] = ColorRule(true);
    Rules[atOwnOpacity] = OpacityRule(true);
    Rules[atTextAdaptation] = PositionRule(90, GrfAttrListEntries(atTextAdaptation));
    Rules[atStyle] = StyleRule();
    Rules[atDefLink] = DefLinkRule();
    Rules[atDefNumber] = DefNumberRule();
    Rules[atParams] = ParamsRule();
    Rules[atDimensionUnits] = DimensionUnitsRule();
    // The limit of 6 is the largest in the table of DimensionUnitsRule, which lowers it for the
    // chosen unit; one character is enough for these numbers.
    Rules[atDecimalPlaces] = IntegerRule(0, 6, 1, 40);
    Rules[atDimensionArrowStyle] = PositionRule(88, GrfAttrListEntries(atDimensionArrowStyle));
    Rules[atFontName] = FontNameRule();
    Rules[atFontStyles] = FontStylesRule();
    Rules[atFontHorzJustification] = JustificationRule(true);
    Rules[atFontVertJustification] = JustificationRule(false);
    Rules[atDisplayMode] = DisplayModeRule();
    // The count in Numbers sets how many entries there are, and the name table supplies the hints
    // in the same order. A position without a name gets empty parentheses.
    Rules[atDashStyle] = PositionRule(110, Numbers(17), ldDashStyle, NamesOf(DashStyleNames));
    Rules[atLineCapStyle] = CapStyleRule();
    Rules[atLineCapZoom] = CapZoomRule();
    Rules[atLineCapShift] = PositionRule(70, Numbers(3), ldCapShift, NamesOf(LineCapShiftNames));
    Rules[atDashCapStyle] = PositionRule(80, Numbers(3), ldDashCap, NamesOf(DashCapStyleNames));
    Rules[atLineLayout] = PositionRule(92, GrfAttrListEntries(atLineLayout));
    Rules[atHatchStyle] = HatchStyleRule();
    Rules[atCross] = PositionRule(125, GrfAttrListEntries(atCross));
}
