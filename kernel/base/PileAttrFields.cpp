/*
 * Handles single fields of a TPileAttr by number, which lets a group of displays be compared and
 * changed field by field. EqualPileAttrFields finds the fields in which the displays agree, and
 * ApplyPileAttrFields writes just the flagged ones. Both walk the numbers below PileAttrFieldCount
 * and leave the member access to two switches over TPileAttrField. A new field therefore needs its
 * enumerator, a higher count and a case in both switches.
 */
#include "kernel/base/PileAttrIntf.h"

namespace {

// Field Index of A equals that of B.
bool FieldEqual(const TPileAttr& A, const TPileAttr& B, int Index)
{
    switch (TPileAttrField(Index)) {
    case pafLineStyle:
        return A.LineStyle == B.LineStyle;
    case pafLineWidth:
        return A.LineWidth == B.LineWidth;
    case pafLineColor:
        return A.LineColor == B.LineColor;
    case pafLineOpacity:
        return A.LineOpacity == B.LineOpacity;
    case pafFillingUse:
        return A.FillingUse == B.FillingUse;
    case pafFillingStyle:
        return A.FillingStyle == B.FillingStyle;
    case pafFillingSize:
        return A.FillingSize == B.FillingSize;
    case pafFillingAngle:
        return A.FillingAngle == B.FillingAngle;
    case pafFillingFgColor:
        return A.FillingFgColor == B.FillingFgColor;
    case pafFillingFgOpacity:
        return A.FillingFgOpacity == B.FillingFgOpacity;
    case pafFillingBgColor:
        return A.FillingBgColor == B.FillingBgColor;
    case pafFillingBgOpacity:
        return A.FillingBgOpacity == B.FillingBgOpacity;
    case pafTextZoom:
        return A.TextZoom == B.TextZoom;
    case pafTextColor:
        return A.TextColor == B.TextColor;
    case pafTextOpacity:
        return A.TextOpacity == B.TextOpacity;
    }
    // A number without a case counts as different, so EqualPileAttrFields clears its flag once
    // there are two displays to compare.
    return false;
}

// A number without a case leaves Target as it is.
void CopyField(TPileAttr& Target, const TPileAttr& Source, int Index)
{
    switch (TPileAttrField(Index)) {
    case pafLineStyle:
        Target.LineStyle = Source.LineStyle;
        break;
    case pafLineWidth:
        Target.LineWidth = Source.LineWidth;
        break;
    case pafLineColor:
        Target.LineColor = Source.LineColor;
        break;
    case pafLineOpacity:
        Target.LineOpacity = Source.LineOpacity;
        break;
    case pafFillingUse:
        Target.FillingUse = Source.FillingUse;
        break;
    case pafFillingStyle:
        Target.FillingStyle = Source.FillingStyle;
        break;
    case pafFillingSize:
        Target.FillingSize = Source.FillingSize;
        break;
    case pafFillingAngle:
        Target.FillingAngle = Source.FillingAngle;
        break;
    case pafFillingFgColor:
        Target.FillingFgColor = Source.FillingFgColor;
        break;
    case pafFillingFgOpacity:
        Target.FillingFgOpacity = Source.FillingFgOpacity;
        break;
    case pafFillingBgColor:
        Target.FillingBgColor = Source.FillingBgColor;
        break;
    case pafFillingBgOpacity:
        Target.FillingBgOpacity = Source.FillingBgOpacity;
        break;
    case pafTextZoom:
        Target.TextZoom = Source.TextZoom;
        break;
    case pafTextColor:
        Target.TextColor = Source.TextColor;
        break;
    case pafTextOpacity:
        Target.TextOpacity = Source.TextOpacity;
        break;
    }
}

} // namespace

TXPileAttr EqualPileAttrFields(const QList<TPileAttr>& List)
{
    TXPileAttr flags;
    // This start value settles the short lists: the loop begins at index 1, so neither an empty
    // list nor a single display enters it, and List.first() is read only when it exists.
    flags.fill(!List.isEmpty());
    // A cleared flag stays cleared and spares further comparisons: text zooms of 1, 2 and 1 clear
    // theirs at the second display.
    for (qsizetype i = 1; i < List.size(); ++i)
        for (int f = 0; f < PileAttrFieldCount; ++f)
            if (flags[f] && !FieldEqual(List.first(), List[i], f))
                flags[f] = false;
    return flags;
}

void ApplyPileAttrFields(TPileAttr& Target, const TPileAttr& Source, const TXPileAttr& Fields)
{
    for (int f = 0; f < PileAttrFieldCount; ++f)
        if (Fields[f])
            CopyField(Target, Source, f);
}
