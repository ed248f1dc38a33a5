#pragma once
// Free routines around graphic identifiers (their text, equality and order,
// in the forms that messages, information panels and application data use
// everywhere in the program), kinds and kind masks, level lists, the own
// attributes of user definitions and the definitions table of a draw
// configuration. Pure functions; any thread.
#include "kernel/base/DynArrays.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Intersections.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/objects/GrfAttrDefs.h"

#include <QString>
#include <QStringList>
#include <array>

struct TGrfDrawCfg;

// The identifier's text: "Font 3" for the numbered definition kinds 131, 132,
// 134, 135, 136 and 143; the kind name alone for the single tables 128, 129,
// 130, 133, 137 and 142; otherwise "Linie 12/0/4711" (a kind without a name
// leaves only the blank in front of the numbers).
QString GrfIdtToStr(const TGrfIdt& Idt);
// All four fields equal.
bool SameGrfIdt(const TGrfIdt& A, const TGrfIdt& B);
// -1, 0 or 1 by Kind, then Level, then Specif, then Number: a true
// lexicographic order (TGrfIdt's operator> is not one).
int CompareGrfIdt(const TGrfIdt& A, const TGrfIdt& B);

// ---- identifiers, kinds and levels --------------------------------------------------

inline TGrfIdt MakeGrfIdt(uint8_t Kind, uint16_t Level, int32_t Specif, int32_t Number)
{
    return TGrfIdt::Make(Kind, Level, Specif, Number);
}
// The identifier of GrfIdtToStr's text: the first kind (from 0 up) whose
// name starts the text without regard to case gives the kind, then
// "level/specif/number" with fewer parts read from the right ("Bod 7" is
// number 7). A text that starts with no kind name gives the empty
// identifier; a malformed number reads as 0.
TGrfIdt StrToGrfIdt(const QString& Text);

// The letters of the object kinds 1 to 9: B, L, P, T, E, K, O, S, A.
extern const std::array<QChar, 9> GrfKindLetters;
inline TGrfKinds MakeGrfKinds(std::initializer_list<uint8_t> Kinds) { return TGrfKinds(Kinds); }
// The index of Kind in Kinds, appended when missing.
int AddKindUnique(TGrfKinds& Kinds, uint8_t Kind);
// A kind mask has bit k set for kind k (0 to 15); these look at kinds 1 to 9.
int KindMaskCount(uint16_t Mask);
QString KindsToLetters(uint16_t Mask);
QString KindMaskToNumbers(uint16_t Mask, const QString& Separator);
// "1=Bod" per kind 0 to 15 of the mask but groups (8), in kind order; the
// list is emptied first.
void KindMaskToStrings(uint16_t Mask, QStringList& Strings, QChar NameValueSeparator = QLatin1Char('='));
// Definition types 1, 2, 3 and the kinds of point, line and hatch
// definitions 134, 135, 136; 0 for anything else.
uint8_t DefTypeToKind(uint8_t DefType);
uint8_t KindToDefType(uint8_t Kind);

// The attribute kinds of the object class registered for Kind & 127 (kinds 1
// to 7 and 9); groups have none; Kinds is left alone for other kinds.
void AttrKindsOfKind(uint8_t Kind, TGrfAttrKinds& Kinds);
// The smaller set of Kind & 127 that the graphic attributes show when their
// advanced display is off; groups have none; Kinds is left alone for kinds
// other than 1 to 9.
void BasicAttrKindsOfKind(uint8_t Kind, TGrfAttrKinds& Kinds);
int AttrKindCount(uint8_t Kind);

// Sorted levels as runs: 1..5,7.
QString LevelsToStr(const TWordDynArray& Levels);
inline TWordDynArray MakeWordArray(std::initializer_list<uint16_t> Values) { return TWordDynArray(Values); }

// ---- own attributes of user definitions ---------------------------------------------

// An own size: the value and a unit byte, 0 when the own value is not used,
// else the TMapUnit plus one.
struct TOwnSize
{
    double Size = -1;
    uint8_t Units = 0;
    friend bool operator==(const TOwnSize&, const TOwnSize&) = default;
};
// "-", "m", "pt", "px", "dn" by the unit byte.
extern const std::array<QString, 5> OwnSizeUnitNames;

// With Overwrite, Dst's use flags become Src's; then every value whose flag
// Src sets is copied with its flag. TextAdaptation is not touched.
void MergeOwnAttribs(TOwnAttribs& Dst, const TOwnAttribs& Src, bool Overwrite);
// Six description lines, "neměnit" for a value not used.
void OwnAttribsToStrings(const TOwnAttribs& Attribs, QStringList& Strings);
// The rounded percentage and " %": 128 -> "50 %".
QString OpacityToStr(TOpacity Opacity);
TOwnSize OwnWidthToAttr(bool Use, const TMapSize& Width);
void AttrToOwnWidth(const TOwnSize& Value, TOwnAttribs& Attribs, TMapSize& Width);
QString MapSizeToStr(const TOwnSize& Value);
uint8_t StrToOwnSizeUnit(const QString& Text);
// The default own size unless Text holds a blank: the number before it and
// the unit name after it.
TOwnSize StrToMapSize(const QString& Text);
inline TMapSize MakeMapSize(TMapUnit Units, double Value) { return TMapSize{Value, Units}; }

// The table of definitions that a definition link refers to under a draw
// configuration (no style and no link: the configuration's own table; a link
// through the link table, or the styles' link table with a style; a style
// alone: the table of the styles' palette); the empty full name when the
// table needed is not there.
TIdaFullName GetDefTable(const TGrfDrawCfg& Cfg, const QString& StyleName, const QString& DefLink);

// Largest Size first; equal sizes keep their order.
void SortIntersections(TIntersections& Items);
