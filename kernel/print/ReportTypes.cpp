/*
 * Converts between millimetres, points and pixels, packs font styles into bits, and answers
 * lookups in the fixed tables of hatch patterns, property kinds and property groups. The
 * conversions to pixels go through RoundEven, so they share its rounding and its answer for values
 * that do not fit an int; the conversions back divide without rounding. The tables are indexed by
 * enum value, so their rows must stay in the order of the enums in the header. Lookups check the
 * index first and fall back to row 0, while the caption functions give an empty text for a value
 * they do not know.
 */
#include "kernel/print/ReportTypes.h"

#include "kernel/base/Rounding.h"

#include <cmath>
#include <limits>

// Rounds in double first and converts afterwards, because converting a double that does not fit an
// int is undefined in C++.
int RoundEven(double Value)
{
    const double r = RoundDecimalsHalfEven(Value, 0);
    // The test is negated so that NaN, for which both comparisons are false, also ends here and
    // gives 0. The bounds are exclusive: the smallest and the largest int themselves give 0 as
    // well.
    if (!(r > double(std::numeric_limits<int>::min()) && r < double(std::numeric_limits<int>::max())))
        return 0;
    return int(r);
}

int MmToPixels(double Dpi, double Mm)
{
    // At 96 dpi, 10 mm is 96 / 25.4 × 10 = 37.8, so 38 pixels. A resolution of 0 gives 0.
    return RoundEven(Dpi / 25.4 * Mm);
}

TMilimeters PixelsToMm(int Pixels, double Dpi)
{
    // Keeps an unset resolution (TrDpi starts at 0) from dividing by zero; the length is then 0.
    if (Dpi == 0)
        return 0;
    // The way back is not exact: the 38 pixels that 10 mm gave at 96 dpi come back as about 10.05
    // mm. Repeated conversion can therefore move a stored value.
    return TMilimeters(Pixels / (Dpi / 25.4));
}

int PointsToPixels(double Dpi, double Points)
{
    // 8 points at 96 dpi are 8 / 72 × 96 = 10.67, so 11 pixels.
    return RoundEven(Points / 72 * Dpi);
}

float PixelsToPoints(double Pixels, double Dpi)
{
    // The same guard as in PixelsToMm: no resolution, no size.
    if (Dpi == 0)
        return 0;
    // 11 pixels at 96 dpi give 8.25 points, not the 8 that PointsToPixels may have started from.
    return float(Pixels / Dpi * 72);
}

namespace {

// One byte a row, bit 7 the left pixel. Drawn from the names: lines,
// densities, diagonals of three weights, dashes, bricks and shapes.
const uint8_t cHatch[HatchStyleCount][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // solid
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // vertical
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // horizontal
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}, // 5 %
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, // 10 %
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, // 20 %
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, // 25 %
    {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11}, // 30 %
    {0xAA, 0x54, 0xAA, 0x45, 0xAA, 0x54, 0xAA, 0x45}, // 40 %
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, // 50 %
    {0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55}, // 60 %
    {0xEE, 0xDD, 0xBB, 0x55, 0xEE, 0xDD, 0xBB, 0x55}, // 70 %
    {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}, // 75 %
    {0xEE, 0xBF, 0xEE, 0xFB, 0xEE, 0xBF, 0xEE, 0xFB}, // 80 %
    {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF}, // 90 %
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, // light downward diagonal
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, // light upward diagonal
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}, // dark downward diagonal
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}, // dark upward diagonal
    {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83}, // wide downward diagonal
    {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}, // wide upward diagonal
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, // light vertical
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // light horizontal
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, // narrow vertical
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, // narrow horizontal
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, // dark vertical
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, // dark horizontal
    {0x00, 0x00, 0x88, 0x44, 0x22, 0x11, 0x00, 0x00}, // dashed downward diagonal
    {0x00, 0x00, 0x11, 0x22, 0x44, 0x88, 0x00, 0x00}, // dashed upward diagonal
    {0xF0, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00}, // dashed horizontal
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}, // dashed vertical
    {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04}, // small confetti
    {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D}, // large confetti
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}, // zigzag
    {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03}, // wave
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}, // diagonal brick
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}, // horizontal brick
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}, // weave
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}, // plaid
    {0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01}, // divot
    {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}, // dotted grid
    {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00}, // dotted diamond
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}, // shingle
    {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}, // trellis
    {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8}, // sphere
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, // small grid
    {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99}, // small checker board
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, // large checker board
    {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x80}, // outlined diamond
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}, // solid diamond
};

// One row for each TPropertyKind, in the order of the enum; a kind added there needs its row at
// the same place here. The last column is an index into cGroups. An identifier is unique within
// its group but not in the whole table: "Width" stands in group 3 for the component and in group 4
// for the pen, so a lookup by text needs the group too. The third column is filled with "0" for
// the numeric kinds and empty for the others.
const TPropertyInfo cProperties[PropertyKindCount] = {
    {"???", QStringLiteral("???"), QString(), peNone, 0},
    {"Name", QStringLiteral("Název"), QString(), peValue, 0},
    {"Left", QStringLiteral("Vlevo"), QStringLiteral("0"), peValue, 1},
    {"Top", QStringLiteral("Nahoře"), QStringLiteral("0"), peValue, 1},
    {"Width", QStringLiteral("Šířka"), QStringLiteral("0"), peValue, 3},
    {"Height", QStringLiteral("Výška"), QStringLiteral("0"), peValue, 3},
    {"Left", QStringLiteral("Vlevo"), QStringLiteral("0"), peValue, 2},
    {"Top", QStringLiteral("Nahoře"), QStringLiteral("0"), peValue, 2},
    {"Right", QStringLiteral("Vpravo"), QStringLiteral("0"), peValue, 2},
    {"Bottom", QStringLiteral("Dole"), QStringLiteral("0"), peValue, 2},
    {"Draw", QStringLiteral("Zobrazit"), QString(), peValue, 4},
    {"Color", QStringLiteral("Barva"), QString(), peColor, 4},
    {"Style", QStringLiteral("Styl"), QString(), peChoice, 4},
    {"Width", QStringLiteral("Šířka"), QStringLiteral("0"), peValue, 4},
    {"AutoSize", QStringLiteral("Automatické rozměry"), QString(), peValue, 0},
    {"Alignment", QStringLiteral("Zarovnání"), QString(), peChoice, 0},
    {"Draw", QStringLiteral("Zobrazit"), QString(), peValue, 5},
    {"Color", QStringLiteral("Barva"), QString(), peColor, 5},
    {"Style", QStringLiteral("Styl"), QString(), peChoice, 5},
    {"Color", QStringLiteral("Barva"), QString(), peColor, 6},
    {"Name", QStringLiteral("Název"), QString(), peNameList, 6},
    {"Style", QStringLiteral("Styl"), QString(), peFontStyles, 6},
    {"Size", QStringLiteral("Velikost"), QStringLiteral("0"), peValue, 6},
    {"Caption", QStringLiteral("Text"), QString(), peValue, 0},
    {"DbFieldName", QStringLiteral("Položka"), QString(), peNameList, 0},
    {"DbDataShowZero", QStringLiteral("Zobrazit nulu"), QString(), peValue, 0},
    {"CanvasName", QStringLiteral("Identifikátor"), QString(), peNameList, 0},
    {"SysDataType", QStringLiteral("Typ"), QString(), peChoice, 0},
    {"PictureData", QStringLiteral("Obrázek"), QString(), peValue, 0},
    {"PictureProportional", QStringLiteral("Zachovat proporce"), QString(), peValue, 0},
    {"PictureTransparent", QStringLiteral("Průhledný"), QString(), peValue, 0},
};

// Indexed by the Group column of cProperties. Row 0 serves the kinds that belong to no group, such
// as the name or the caption, and also answers for a group number out of range.
const TPropertyGroupInfo cGroups[PropertyGroupCount] = {
    {"???", QStringLiteral("???")},        {"Position", QStringLiteral("Pozice")},
    {"Anchors", QStringLiteral("Ukotvení")}, {"Size", QStringLiteral("Rozměry")},
    {"Pen", QStringLiteral("Obrys")},      {"Brush", QStringLiteral("Výplň")},
    {"Font", QStringLiteral("Písmo")},
};

} // namespace

// The pointer is to eight bytes of a constant table; the caller must not free it and may keep it.
const uint8_t* HatchPattern(TrHatchStyle Style)
{
    // A style number read from outside, such as 54, is past the last row and draws as solid.
    return cHatch[unsigned(Style) < unsigned(HatchStyleCount) ? Style : 0];
}

// The bit of a style is its position in TrFontStyle, so the order of that enum is part of the
// byte's meaning. Bold with underline gives 1 + 4 = 5.
uint8_t FontStylesToByte(TrFontStyles Styles)
{
    uint8_t b = 0;
    for (int i = 0; i < 4; ++i)
        if (Styles.Contains(TrFontStyle(i)))
            b |= uint8_t(1 << i);
    return b;
}

// The inverse of FontStylesToByte for the four low bits; higher bits are dropped. 0x15 has bits 0,
// 2 and 4 set and gives bold and underline.
TrFontStyles ByteToFontStyles(uint8_t Bits)
{
    TrFontStyles s;
    for (int i = 0; i < 4; ++i)
        if (Bits & (1 << i))
            s.Include(TrFontStyle(i));
    return s;
}

// Both ends belong to the range: pkPenDraw to pkPenWidth gives the four pen kinds. When First lies
// after Last the set is empty. The result follows the order of the enum, so a kind inserted
// between two others joins the ranges that span it.
TPropertyKinds PropertyKindRange(TPropertyKind First, TPropertyKind Last)
{
    TPropertyKinds kinds;
    for (int k = First; k <= Last; ++k)
        kinds.Include(TPropertyKind(k));
    return kinds;
}

const TPropertyInfo& PropertyInfo(TPropertyKind Kind)
{
    // The cast to unsigned turns a negative value into a very large one, so one comparison covers
    // both ends. Row 0 has the editor peNone.
    return cProperties[unsigned(Kind) < unsigned(PropertyKindCount) ? Kind : 0];
}

const TPropertyGroupInfo& PropertyGroupInfo(int Group)
{
    // Takes a plain int, as stored in TPropertyInfo, so the same check covers negative numbers
    // here.
    return cGroups[unsigned(Group) < unsigned(PropertyGroupCount) ? Group : 0];
}

// A number other than 0, 1 or 2 gives a null text, which a caller can tell from a real caption.
QString AlignmentCaption(int Alignment)
{
    switch (Alignment) {
    case 0: return QStringLiteral("Doleva");
    case 1: return QStringLiteral("Doprostřed");
    case 2: return QStringLiteral("Doprava");
    default: return QString();
    }
}

// These are fixed ASCII names, apart from the translated captions below. They do not all follow
// the enumerators: sdtActiveUserName answers "ActiveUser".
const char* SysDataTypeIdentifier(TSysDataType Type)
{
    switch (Type) {
    case sdtDate: return "Date";
    case sdtTime: return "Time";
    case sdtPageNumber: return "PageNumber";
    case sdtPageCount: return "PageCount";
    case sdtAppName: return "AppName";
    case sdtActiveUserName: return "ActiveUser";
    }
    // Reached for a number outside the enum. The switch has no default, so that a compiler can
    // warn about an enumerator without a case.
    return "";
}

QString SysDataTypeCaption(TSysDataType Type)
{
    switch (Type) {
    case sdtDate: return QStringLiteral("Datum");
    case sdtTime: return QStringLiteral("Čas");
    case sdtPageNumber: return QStringLiteral("Číslo stránky");
    case sdtPageCount: return QStringLiteral("Počet stránek");
    case sdtAppName: return QStringLiteral("Název aplikace");
    case sdtActiveUserName: return QStringLiteral("Jméno aktivního uživatele");
    }
    // As with the identifiers, a value outside the enum gives an empty text.
    return QString();
}

// Takes one style, not a set; the caption of a combination has to be put together by the caller.
QString FontStyleCaption(TrFontStyle Style)
{
    switch (Style) {
    case rfsBold: return QStringLiteral("Tučné");
    case rfsItalic: return QStringLiteral("Kurzíva");
    case rfsUnderline: return QStringLiteral("Podtržené");
    case rfsStrikeout: return QStringLiteral("Přeškrtnuté");
    }
    return QString();
}
