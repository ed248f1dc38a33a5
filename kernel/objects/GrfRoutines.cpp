/*
 * Turns graphic identifiers, kind masks, level lists and own sizes into text and back. GrfIdtToStr
 * and StrToGrfIdt work over the same name table, so a change in one text form has to be made in
 * both. The own width takes a chain of steps: OwnWidthToAttr and MapSizeToStr lead to the text,
 * StrToMapSize and AttrToOwnWidth lead back, with unit byte 0 meaning not used all the way. No
 * state is kept between calls.
 */
#include "kernel/objects/GrfRoutines.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <cmath>

QString GrfIdtToStr(const TGrfIdt& Idt)
{
    const QString& name = GrfKindNames[Idt.Kind];
    switch (Idt.Kind) {
    case 131: case 132: case 134: case 135: case 136: case 143:
        return name + u' ' + QString::number(Idt.Number);
    case 128: case 129: case 130: case 133: case 137: case 142:
        return name;
    default:
        return name + u' ' + QString::number(Idt.Level) + u'/' + QString::number(Idt.Specif) + u'/'
               + QString::number(Idt.Number);
    }
}

bool SameGrfIdt(const TGrfIdt& A, const TGrfIdt& B) { return A == B; }

namespace {
template <typename T>
int Sign(T a, T b)
{
    // Comparing instead of subtracting keeps the result right for int32 values far apart, whose
    // difference would overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

int CompareGrfIdt(const TGrfIdt& A, const TGrfIdt& B)
{
    // A result of 0 is false and lets the next field decide. Kind 2, level 1, number 9 against
    // kind 2, level 3, number 1 gives -1 at the level, and the number is never looked at.
    if (int c = Sign(A.Kind, B.Kind))
        return c;
    if (int c = Sign(A.Level, B.Level))
        return c;
    if (int c = Sign(A.Specif, B.Specif))
        return c;
    return Sign(A.Number, B.Number);
}

// ---- identifiers, kinds and levels --------------------------------------------------

TGrfIdt StrToGrfIdt(const QString& Text)
{
    TGrfIdt Result;
    int Kind = -1;
    for (int k = 0; k < 256; ++k) {
        const QString& Name = GrfKindNames[k];
        // A kind without a name has to be left out, as an empty name would start every text and
        // end the search at the first such kind.
        if (!Name.isEmpty() && Text.size() >= Name.size() && CompareText(Text.left(Name.size()), Name) == 0) {
            Kind = k;
            break;
        }
    }
    if (Kind < 0)
        return Result;
    Result.Kind = uint8_t(Kind);
    // The one extra character is the blank after the name. When the text ends with the name, mid
    // gives an empty string and the three numbers read as 0.
    QString Rest = Text.mid(GrfKindNames[Kind].size() + 1);
    // Cuts the part before the next slash off Rest. Without a slash Rest stays whole for the
    // number: "12/0/4711" gives 12, 0 and 4711, while "7" gives 0, 0 and 7.
    const auto Take = [&Rest] {
        const qsizetype Slash = Rest.indexOf(QLatin1Char('/'));
        if (Slash < 0)
            return QString();
        const QString Part = Rest.left(Slash);
        Rest = Rest.mid(Slash + 1);
        return Part;
    };
    Result.Level = uint16_t(StrToIntDefDec(Take(), 0));
    Result.Specif = StrToIntDefDec(Take(), 0);
    Result.Number = StrToIntDefDec(Rest, 0);
    return Result;
}

const std::array<QChar, 9> GrfKindLetters = {u'B', u'L', u'P', u'T', u'E', u'K', u'O', u'S', u'A'};

int AddKindUnique(TGrfKinds& Kinds, uint8_t Kind) { return ArrayAddUniqueByte(Kinds, Kind); }

int KindMaskCount(uint16_t Mask)
{
    // Bits 0 and 10 to 15 are not counted: mask 0x020B has bits 0, 1, 3 and 9 set and gives 3.
    int Count = 0;
    for (int k = 1; k <= 9; ++k)
        Count += (Mask >> k) & 1;
    return Count;
}

QString KindsToLetters(uint16_t Mask)
{
    QString Result;
    // Kind k has its letter at k - 1, since the array starts with kind 1: bits 1 and 3 give "BP".
    for (int k = 1; k <= 9; ++k)
        if ((Mask >> k) & 1)
            Result += GrfKindLetters[k - 1];
    return Result;
}

QString KindMaskToNumbers(uint16_t Mask, const QString& Separator)
{
    QString Result;
    for (int k = 1; k <= 9; ++k)
        if ((Mask >> k) & 1)
            Result = ConcatWithSep(Result, QString::number(k), Separator);
    return Result;
}

void KindMaskToStrings(uint16_t Mask, QStringList& Strings, QChar NameValueSeparator)
{
    Strings.clear();
    for (int k = 0; k <= 15; ++k)
        if (k != 8 && ((Mask >> k) & 1))
            Strings << QString::number(k) + NameValueSeparator + GrfKindNames[k];
}

// The offset 133 maps 1 to 134 and 3 to 136; KindToDefType takes the same offset away, so the two
// undo each other inside their ranges.
uint8_t DefTypeToKind(uint8_t DefType) { return DefType >= 1 && DefType <= 3 ? uint8_t(133 + DefType) : 0; }
uint8_t KindToDefType(uint8_t Kind) { return Kind >= 134 && Kind <= 136 ? uint8_t(Kind - 133) : 0; }

void AttrKindsOfKind(uint8_t Kind, TGrfAttrKinds& Kinds)
{
    const uint8_t K = Kind & 127;
    if (K == 8) {
        Kinds = TGrfAttrKinds();
        return;
    }
    if (K < 1 || K > 9)
        return;
    // The kinds are the class's own; a kind no class registered has none.
    const IMapObjectPtr Obj = CreateMapObjectByKind(K);
    // The object is made only to be asked for its kinds. If there is none, or it lacks IGrfObject,
    // the cast gives null and the set comes out empty.
    const auto* Grf = dynamic_cast<const IGrfObject*>(Obj.get());
    Kinds = Grf ? Grf->GetAttrKinds() : TGrfAttrKinds();
}

void BasicAttrKindsOfKind(uint8_t Kind, TGrfAttrKinds& Kinds)
{
    const TGrfAttrKinds Line{akStyle,     akLineMode,          akLineDashStyle,      akLineWidth,
                             akLineColor, akLineCustomDefLink, akLineCustomDefNumber};
    const TGrfAttrKinds Area{akLineMode,          akLineDashStyle,       akLineWidth,           akLineColor,
                             akLineCustomDefLink, akLineCustomDefNumber, akFillingMode,         akFillingHatchStyle,
                             akFillingFgColor,    akFillingCustomDefLink, akFillingCustomDefNumber};
    switch (Kind & 127) {
    case 1:
        Kinds = TGrfAttrKinds{akStyle, akPointDefLink, akPointDefNumber, akPointRotation};
        break;
    case 2:
    case 9:
        Kinds = Line;
        break;
    case 3:
        Kinds = Area;
        break;
    case 4:
        Kinds = TGrfAttrKinds{akStyle,        akTextDescription, akTextRotation,
                              akFontName,     akFontHeight,      akFontStyles,
                              akFontHorzJustification, akFontVertJustification, akFillingFgColor};
        break;
    case 5:
        Kinds = Area;
        Kinds.Include(akStyle);
        break;
    case 6:
        Kinds = TGrfAttrKinds{akDimensionUnits,      akDimensionDecimalPlaces, akDimensionTextSpace,
                              akDimensionLeaderDistance, akDimensionLeaderRip, akDimensionLeaderLap,
                              akDimensionLeaderColor, akDimensionArrowSize,   akDimensionArrowColor,
                              akFontName,            akFontHeight,             akFontStyles,
                              akFontColor};
        break;
    case 7:
        Kinds = TGrfAttrKinds{akPictureWidth, akPictureHeight, akLineWidth, akLineColor};
        break;
    case 8:
        Kinds = TGrfAttrKinds();
        break;
    default:
        break;
    }
}

int AttrKindCount(uint8_t Kind)
{
    TGrfAttrKinds Kinds;
    AttrKindsOfKind(Kind, Kinds);
    return int(Kinds.Count());
}

QString LevelsToStr(const TWordDynArray& Levels)
{
    QString Result;
    if (Levels.isEmpty())
        return Result;
    const auto Run = [](uint16_t First, uint16_t Last) {
        return First == Last ? QString::number(First) : QString::number(First) + QStringLiteral("..")
                                                            + QString::number(Last);
    };
    // First is the start of the open run; a run closes when the next level is not exactly one
    // higher. For 1, 2, 3, 5 the step from 3 to 5 writes "1..3,", and the last run, which the loop
    // never closes, is added at the end as "5". A repeated level also breaks a run: 4, 4 gives
    // "4,4".
    uint16_t First = Levels[0];
    for (qsizetype i = 0; i + 1 < Levels.size(); ++i) {
        if (int(Levels[i + 1]) != int(Levels[i]) + 1) {
            Result += Run(First, Levels[i]) + QLatin1Char(',');
            First = Levels[i + 1];
        }
    }
    return Result + Run(First, Levels.last());
}

// ---- own attributes -----------------------------------------------------------------

const std::array<QString, 5> OwnSizeUnitNames = {QStringLiteral("-"), QStringLiteral("m"), QStringLiteral("pt"),
                                                 QStringLiteral("px"), QStringLiteral("dn")};

void MergeOwnAttribs(TOwnAttribs& Dst, const TOwnAttribs& Src, bool Overwrite)
{
    // Taking over the flags first is what can switch a value off in Dst: a flag that Src lacks is
    // cleared, though the stored value stays. Without Overwrite the steps below only add.
    if (Overwrite) {
        Dst.UseOutlineWidth = Src.UseOutlineWidth;
        Dst.UseOutlineColor = Src.UseOutlineColor;
        Dst.UseOutlineOpacity = Src.UseOutlineOpacity;
        Dst.UseFillingColor = Src.UseFillingColor;
        Dst.UseFillingOpacity = Src.UseFillingOpacity;
    }
    if (Src.UseOutlineWidth) {
        Dst.UseOutlineWidth = true;
        Dst.OutlineWidth = Src.OutlineWidth;
    }
    if (Src.UseOutlineColor) {
        Dst.UseOutlineColor = true;
        Dst.OutlineColor = Src.OutlineColor;
    }
    if (Src.UseOutlineOpacity) {
        Dst.UseOutlineOpacity = true;
        Dst.OutlineOpacity = Src.OutlineOpacity;
    }
    if (Src.UseFillingColor) {
        Dst.UseFillingColor = true;
        Dst.FillingColor = Src.FillingColor;
    }
    if (Src.UseFillingOpacity) {
        Dst.UseFillingOpacity = true;
        Dst.FillingOpacity = Src.FillingOpacity;
    }
}

void OwnAttribsToStrings(const TOwnAttribs& Attribs, QStringList& Strings)
{
    const QString Keep = QStringLiteral("neměnit");
    // Both arguments are worked out before the call, so an unused width is formatted too and its
    // unit must still be a valid index into MapUnitSigns.
    const auto Or = [&Keep](bool Use, const QString& Value) { return Use ? Value : Keep; };
    Strings << QStringLiteral("  tloušťka obrysu: ")
                   + Or(Attribs.UseOutlineWidth, FloatToStrDot(3, Attribs.OutlineWidth.Size) + QLatin1Char(' ')
                                                     + MapUnitSigns[Attribs.OutlineWidth.Units])
            << QStringLiteral("  barva obrysu: ") + Or(Attribs.UseOutlineColor, QString::number(Attribs.OutlineColor))
            << QStringLiteral("  krytí obrysu: ") + Or(Attribs.UseOutlineOpacity, OpacityToStr(Attribs.OutlineOpacity))
            << QStringLiteral("  barva výplně: ") + Or(Attribs.UseFillingColor, QString::number(Attribs.FillingColor))
            << QStringLiteral("  krytí výplně: ") + Or(Attribs.UseFillingOpacity, OpacityToStr(Attribs.FillingOpacity))
            << QStringLiteral("  přizpůsobení textů: ")
                   + (Attribs.TextAdaptation == taNormal ? QStringLiteral("pouze výplň (barvou obrysu)")
                                                         : QStringLiteral("obrys a výplň"));
}

QString OpacityToStr(TOpacity Opacity)
{
    // Rounding makes the text coarser than the value: 254 gives 99.6 and reads as "100 %", 1 gives
    // 0.4 and reads as "0 %".
    return QString::number(std::lrint(Opacity / 255.0 * 100)) + QStringLiteral(" %");
}

TOwnSize OwnWidthToAttr(bool Use, const TMapSize& Width)
{
    if (!Use)
        return TOwnSize();
    // The unit moves up by one to leave 0 free for a width that is not used; AttrToOwnWidth moves
    // it down again.
    return TOwnSize{Width.Size, uint8_t(Width.Units + 1)};
}

void AttrToOwnWidth(const TOwnSize& Value, TOwnAttribs& Attribs, TMapSize& Width)
{
    Attribs.UseOutlineWidth = Value.Units != 0;
    // The size is stored even when the unit byte is 0, while the unit then keeps its former value.
    Width.Size = Value.Size;
    if (Value.Units >= 1 && Value.Units <= 4)
        Width.Units = TMapUnit(Value.Units - 1);
}

QString MapSizeToStr(const TOwnSize& Value)
{
    return FloatToStrDot(3, Value.Size) + QLatin1Char(' ') + OwnSizeUnitNames[Value.Units <= 4 ? Value.Units : 0];
}

uint8_t StrToOwnSizeUnit(const QString& Text)
{
    for (uint8_t u = 0; u < OwnSizeUnitNames.size(); ++u)
        if (SameText(Text, OwnSizeUnitNames[u]))
            return u;
    // An unknown unit name reads as 0, the same as "-", so the size before it counts as not used.
    return 0;
}

TOwnSize StrToMapSize(const QString& Text)
{
    TOwnSize Result;
    // The first blank splits the text: "0.5 px" gives size 0.5 and unit byte 3. A number that
    // cannot be read gives 0.
    const qsizetype Blank = Text.indexOf(QLatin1Char(' '));
    if (Blank >= 0) {
        Result.Size = StrToFloatDefDot(Text.left(Blank), 0);
        Result.Units = StrToOwnSizeUnit(Text.mid(Blank + 1));
    }
    return Result;
}

TIdaFullName GetDefTable(const TGrfDrawCfg& Cfg, const QString& StyleName, const QString& DefLink)
{
    if (StyleName.isEmpty() && DefLink.isEmpty())
        return Cfg.Table;
    if (!DefLink.isEmpty()) {
        const IObjLinkTablePtr& Links = StyleName.isEmpty() ? Cfg.LinkTable : Cfg.StylesLinkTable;
        return Links ? Links->LinkTable(DefLink) : TIdaFullName();
    }
    return Cfg.StylesPalette ? Cfg.StylesPalette->GetTable() : TIdaFullName();
}

void SortIntersections(TIntersections& Items)
{
    // Neighbours swap until a pass changes nothing: equal sizes keep their order.
    for (bool Swapped = true; Swapped;) {
        Swapped = false;
        // The comparison must stay strict: if equal sizes were swapped as well, each pass would
        // change something and the loop would not end. Sizes 1, 3, 2 become 3, 2, 1 in the first
        // pass, and the second finds nothing to swap.
        for (qsizetype i = 0; i + 1 < Items.size(); ++i)
            if (Items[i + 1].Size > Items[i].Size) {
                Items.swapItemsAt(i, i + 1);
                Swapped = true;
            }
    }
}
