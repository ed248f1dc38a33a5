/*
 * Defines the constant lookup tables and the kind sets that describe a mask component's settings.
 * Each table is an array read by the numeric value of an enum, so the order of its entries has to
 * follow that enum. The set functions build on one another, from position and font up to the edit
 * set.
 */
#include "kernel/tools/masks/MaskDesignTypes.h"

// Captions repeat: "Číselník" stands at 18, 19, 21 and 28, so a caption cannot be turned back into
// its kind.
const std::array<QString, cMaskPropertyKindCount> cMaskPropertyKindCaptions = {
    QStringLiteral("???"),
    QStringLiteral("Vlevo"),
    QStringLiteral("Nahoře"),
    QStringLiteral("Šířka"),
    QStringLiteral("Výška"),
    QStringLiteral("Položka"),
    QStringLiteral("Text"),
    QStringLiteral("Barva"),
    QStringLiteral("Název"),
    QStringLiteral("Styl"),
    QStringLiteral("Velikost"),
    QStringLiteral("Pouze pro čtení"),
    QStringLiteral("Povinná položka"),
    QStringLiteral("Počet desetinných míst"),
    QStringLiteral("Pozice zaškrtávátka"),
    QStringLiteral("Zachovat proporce"),
    QStringLiteral("Přizpůsobený"),
    QStringLiteral("Průhledný"),
    QStringLiteral("Číselník"),
    QStringLiteral("Číselník"),
    QStringLiteral("Databáze"),
    QStringLiteral("Číselník"),
    QStringLiteral("Kódová položka"),
    QStringLiteral("Zobrazovaná položka"),
    QStringLiteral("Položka druh"),
    QStringLiteral("Položka vrstva"),
    QStringLiteral("Položka specifikace"),
    QStringLiteral("Položka číslo"),
    QStringLiteral("Číselník"),
    QStringLiteral("Zobrazovaná položka"),
    QStringLiteral("Číselník > Položka"),
};

// Filled by kind and not by position, so a new enumerator cannot shift a format onto its
// neighbour.
const std::array<QString, cMaskPropertyKindCount> cMaskPropertyKindFormats = [] {
    std::array<QString, cMaskPropertyKindCount> formats;
    for (TmwPropertyKind k : {mwpkLeft, mwpkTop, mwpkWidth, mwpkHeight})
        formats[size_t(k)] = QStringLiteral("0");
    return formats;
}();

const std::array<QString, mwpgFont + 1> cMaskPropertyGroupCaptions = {
    QStringLiteral("???"), QStringLiteral("Pozice"), QStringLiteral("Rozměry"), QStringLiteral("Písmo")};

// Entry i names the bit 1 << i: entry 2, "Podtržené", belongs to mwfsUnderline, which is 4.
const std::array<QString, 4> cMaskFontStyleNames = {QStringLiteral("Tučné"), QStringLiteral("Kurzíva"),
                                                    QStringLiteral("Podtržené"), QStringLiteral("Přeškrtnuté")};

const std::array<QString, checkboxRight + 1> cMaskCheckBoxLayoutNames = {QStringLiteral("Vlevo"),
                                                                         QStringLiteral("Vpravo")};

const std::array<QString, cftVillage + 1> cMaskCodeFileTypeNames = {
    QStringLiteral("ulic"),          QStringLiteral("katastrů"),  QStringLiteral("městských částí"),
    QStringLiteral("oblastí vlivu"), QStringLiteral("uživatelů"), QStringLiteral("krajů"),
    QStringLiteral("okresů"),        QStringLiteral("obcí")};

TmwPropertyKinds MaskPositionKinds()
{
    return {mwpkLeft, mwpkTop, mwpkWidth, mwpkHeight};
}

TmwPropertyKinds MaskFontKinds()
{
    return {mwpkFontColor, mwpkFontName, mwpkFontStyle, mwpkFontSize};
}

TmwPropertyKinds MaskVisualKinds()
{
    // Four position kinds, four font kinds and two more make ten; MaskEditKinds adds the eleventh.
    return MaskPositionKinds() + MaskFontKinds() + mwpkFieldName + mwpkReadOnly;
}

TmwPropertyKinds MaskEditKinds()
{
    return MaskVisualKinds() + mwpkRequired;
}
