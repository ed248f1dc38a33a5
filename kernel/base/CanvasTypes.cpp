/*
 * Holds the Czech captions and the two colour palettes that the header declares as extern arrays.
 * A caption is found by using the enumerator's ordinal as the index, so the order of the strings
 * is the contract and their wording is free to change. The header must be included here: a const
 * array at namespace scope is local to its source file unless an earlier extern declaration makes
 * it visible to others. The arrays hold QString objects set up at program start, so a static
 * initialiser in another source file cannot count on finding them filled.
 */
#include "kernel/base/CanvasTypes.h"

// Captions shown in combo boxes and attribute editors.
const QString PointTypeNames[] = {
    QStringLiteral("čtverec"), QStringLiteral("kostka"), QStringLiteral("křížek"), QStringLiteral("hvězda"), QStringLiteral("kosočtverec"), QStringLiteral("diamant"), QStringLiteral("kruh"), QStringLiteral("kolečko"),
};
// The ordinal is not the size: position i holds the text of 2 * i + 1. ps7 has the ordinal 3 and 2
// * 3 + 1 = 7, so a symbol size has to be taken through this mapping and not from the enumerator
// itself.
const QString PointSizeNames[] = {
    QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("15"), QStringLiteral("17"), QStringLiteral("19"),
};
// After the solid line come four patterns (dash, dot, dash-dot, dash-dot-dot) with four densities
// each, from thick to thinnest, so the index is 1 + 4 * pattern + density. dsThinDashDot is
// pattern 2 with density 2: 1 + 8 + 2 = 11, which is "řídká čerchovaná". A new density or pattern
// put in the middle would shift every later caption and every stored ordinal.
const QString DashStyleNames[] = {
    QStringLiteral("plná"), QStringLiteral("hustá čárkovaná"), QStringLiteral("čárkovaná"), QStringLiteral("řídká čárkovaná"), QStringLiteral("nejřidší čárkovaná"), QStringLiteral("hustá tečkovaná"), QStringLiteral("tečkovaná"), QStringLiteral("řídká tečkovaná"), QStringLiteral("nejřidší tečkovaná"), QStringLiteral("hustá čerchovaná"), QStringLiteral("čerchovaná"), QStringLiteral("řídká čerchovaná"), QStringLiteral("nejřidší čerchovaná"), QStringLiteral("hustá dvojčerchovaná"), QStringLiteral("dvojčerchovaná"), QStringLiteral("řídká dvojčerchovaná"), QStringLiteral("nejřidší dvojčerchovaná"),
};
// The words here are not translations of the enumerators: dcFlat shows the word for a square and
// dcTriangle the word for a diamond. Only the position ties a caption to its style.
const QString DashCapStyleNames[] = {
    QStringLiteral("čtverec"), QStringLiteral("kulatý"), QStringLiteral("diamant"),
};
// After lcNone the styles go in pairs. Up to index 8 the odd entry points forward and the even one
// after it is the same shape reversed; from index 9 on the odd entry is the outline and the next
// one the filled shape. So lcBackTriangleArrow, ordinal 6, is "zpětný trojúhelník", and lcFillBar,
// ordinal 12, follows lcBar at 11. New styles belong at the end, or the ordinals already stored
// change their meaning.
const QString LineCapStyleNames[] = {
    QStringLiteral("normální"), QStringLiteral("šipka"), QStringLiteral("zpětná šipka"), QStringLiteral("vyplněná šipka"), QStringLiteral("zpětná vyplněná šipka"), QStringLiteral("trojúhelník"), QStringLiteral("zpětný trojúhelník"), QStringLiteral("dvojitá šipka"), QStringLiteral("zpětná dvojitá šipka"), QStringLiteral("kruh"), QStringLiteral("vyplněný kruh"), QStringLiteral("čtverec"), QStringLiteral("Vyplněný čtverec"), QStringLiteral("diamant"), QStringLiteral("vyplněný diamant"), QStringLiteral("praporek doleva"), QStringLiteral("vyplněný praporek doleva"), QStringLiteral("praporek doprava"), QStringLiteral("vyplněný praporek doprava"),
};
// The index is the low byte of TMCLineCapZoom::Both. FromBoth casts that byte without a range
// check, so a value read from storage must lie in 0 to 2 before it is used here.
const QString LineCapWidthNames[] = {
    QStringLiteral("úzká"), QStringLiteral("normální"), QStringLiteral("široká"),
};
// The index is the high byte of TMCLineCapZoom::Both. A large width with a standard height is
// stored as 2 | (1 << 8) = 258; FromBoth(258) gives back width 2, "široká", and height 1,
// "normální". The middle caption is the same word in both arrays, so a caption alone does not tell
// which of the two it belongs to.
const QString LineCapHeightNames[] = {
    QStringLiteral("krátká"), QStringLiteral("normální"), QStringLiteral("dlouhá"),
};
// Runs from the inner to the outer position. The shift is not part of the packed zoom value:
// TMCPenData keeps it in a field of its own for each end of the line, so the two ends can have
// different captions.
const QString LineCapShiftNames[] = {
    QStringLiteral("uvnitř"), QStringLiteral("uprostřed"), QStringLiteral("vně"),
};
// rqStandard is 0 and comes first, so a quality that was zero-initialised shows as the standard
// one.
const QString RenderQualityNames[] = {
    QStringLiteral("standardní"), QStringLiteral("vysoká"),
};
// The index is the low byte of TJustification::Both. Left, centre and right are 0, 1 and 2.
const QString HorzJustificationNames[] = {
    QStringLiteral("zarovnat doleva"), QStringLiteral("zarovnat doprostřed"), QStringLiteral("zarovnat doprava"),
};
// The index is the high byte of TJustification::Both. The base line stands between centre and
// bottom, so this array has four entries and does not run parallel to the horizontal one: right is
// 2 but bottom is 3. Text set to the bottom right is stored as 2 | (3 << 8) = 770.
const QString VertJustificationNames[] = {
    QStringLiteral("zarovnat nahoru"), QStringLiteral("zarovnat doprostřed"), QStringLiteral("zarovnat na řádek"), QStringLiteral("zarovnat dolů"),
};
// The long captions without the leading verb, in the same order, so one ordinal serves both
// arrays. A changed or added justification has to be entered in both.
const QString HorzJustificationShortNames[] = {
    QStringLiteral("doleva"), QStringLiteral("doprostřed"), QStringLiteral("doprava"),
};
// "doprostřed" stands at index 1 here and in the horizontal short names alike. Without the verb or
// a label beside it the axis cannot be told, and a search by caption has to know beforehand which
// array it wants.
const QString VertJustificationShortNames[] = {
    QStringLiteral("nahoru"), QStringLiteral("doprostřed"), QStringLiteral("na řádek"), QStringLiteral("dolů"),
};
// Each hint is a fixed prefix and the word that FontStyleNames has at the same index. The two
// arrays are written out separately, so a change of wording has to be made in both.
const QString FontStyleHints[] = {
    QStringLiteral("Styl písma - tučné"), QStringLiteral("Styl písma - kurzíva"), QStringLiteral("Styl písma - podtržené"), QStringLiteral("Styl písma - přeškrtnuté"),
};
// The index is the ordinal of one style, not a TMapFontStyles value. Text that is both bold and
// italic has two members in its set and needs two lookups, at 0 and at 1.
const QString FontStyleNames[] = {
    QStringLiteral("tučné"), QStringLiteral("kurzíva"), QStringLiteral("podtržené"), QStringLiteral("přeškrtnuté"),
};
// These are the initials of the English style names and not of the Czech words above: italic is
// "I" although its caption is "kurzíva". They cannot be derived from FontStyleNames.
const QString FontStyleLetters[] = {
    QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U"), QStringLiteral("S"),
};
// The first caption says that the symbol turns with its object, the last that it stays level with
// the view. The middle one names two cases in a single text, parted by a slash; the slash belongs
// to the caption and does not separate entries.
const QString SymbolRotationNames[] = {
    QStringLiteral("podle natočení objektu"), QStringLiteral("natočené podle objektu / nenatočené vodorovně"), QStringLiteral("vodorovně podle výřezu"),
};

// Each colour is 0xAARRGGBB: 0xFFF0F8FF is opaque with red 240, green 248 and blue 255. Neither
// the colour nor the name is a unique key. Aqua and cyan share 0xFF00FFFF under different names,
// as fuchsia and magenta share 0xFFFF00FF, while "Tmavě fialová" names three different colours.
// The transparent entry has alpha 0 over white, so dropping its alpha byte turns it into plain
// white. The explicit bound stops an entry too many from compiling, but an entry too few would
// leave a zero colour with an empty name at the end.
const TPaletteRec WebColorPalette[WebColorPaletteCount] = {
        {0xFFF0F8FFU, QStringLiteral("Eliščina modř")}, // aliceblue
        {0xFFFAEBD7U, QStringLiteral("Antická bílá")}, // antiquewhite
        {0xFF00FFFFU, QStringLiteral("Vodová")}, // aqua
        {0xFF7FFFD4U, QStringLiteral("Akvamarínová")}, // aquamarine
        {0xFFF0FFFFU, QStringLiteral("Azurová")}, // azure
        {0xFFF5F5DCU, QStringLiteral("Béžová")}, // beige
        {0xFFFFE4C4U, QStringLiteral("Nepolévaný porcelán")}, // bisque
        {0xFF000000U, QStringLiteral("Černá")}, // black
        {0xFFFFEBCDU, QStringLiteral("Mandlová")}, // blanchedalmond
        {0xFF0000FFU, QStringLiteral("Modrá")}, // blue
        {0xFF8A2BE2U, QStringLiteral("Modrofialová")}, // blueviolet
        {0xFFA52A2AU, QStringLiteral("Hnědá")}, // brown
        {0xFFDEB887U, QStringLiteral("BurlyWood")}, // burlywood
        {0xFF5F9EA0U, QStringLiteral("Vojenská modrá")}, // cadetblue
        {0xFF7FFF00U, QStringLiteral("Světle zelená")}, // chartreuse
        {0xFFD2691EU, QStringLiteral("Čokoládová")}, // chocolate
        {0xFFFF7F50U, QStringLiteral("Korálová")}, // coral
        {0xFF6495EDU, QStringLiteral("Chrpová modř")}, // cornflowerblue
        {0xFFFFF8DCU, QStringLiteral("Cornsilk")}, // cornsilk
        {0xFFDC143CU, QStringLiteral("Karmínová")}, // crimson
        {0xFF00FFFFU, QStringLiteral("Modrozelená")}, // cyan
        {0xFF00008BU, QStringLiteral("Tmavě modrá")}, // darkblue
        {0xFF008B8BU, QStringLiteral("Tmavě modrozelená")}, // darkcyan
        {0xFFB8860BU, QStringLiteral("Tmavě zlatistá")}, // darkgoldenrod
        {0xFFA9A9A9U, QStringLiteral("Tmavě šedá")}, // darkgray
        {0xFF006400U, QStringLiteral("Tmavě zelená")}, // darkgreen
        {0xFFBDB76BU, QStringLiteral("Tmavá khaki")}, // darkkhaki
        {0xFF8B008BU, QStringLiteral("Tmavě fialová")}, // darkmagenta
        {0xFF556B2FU, QStringLiteral("Tmavá olivově zelená")}, // darkolivegreen
        {0xFFFF8C00U, QStringLiteral("Tmavě oranžová")}, // darkorange
        {0xFF9932CCU, QStringLiteral("Tmavě fialová")}, // darkorchid
        {0xFF8B0000U, QStringLiteral("Tmavě červená")}, // darkred
        {0xFFE9967AU, QStringLiteral("Tmavě lososová")}, // darksalmon
        {0xFF8FBC8FU, QStringLiteral("Tmavá mořská modř")}, // darkseagreen
        {0xFF483D8BU, QStringLiteral("Tmavá břidlicová modř")}, // darkslateblue
        {0xFF2F4F4FU, QStringLiteral("Tmavě šedá břidlicová modř")}, // darkslategray
        {0xFF00CED1U, QStringLiteral("Tyrkysová")}, // darkturquoise
        {0xFF9400D3U, QStringLiteral("Tmavě fialová")}, // darkviolet
        {0xFFFF1493U, QStringLiteral("Temně růžová")}, // deeppink
        {0xFF00BFFFU, QStringLiteral("Temná nebeská modř")}, // deepskyblue
        {0xFF696969U, QStringLiteral("Matná šeď")}, // dimgray
        {0xFF1E90FFU, QStringLiteral("DodgerBlue")}, // dodgerblue
        {0xFFB22222U, QStringLiteral("Ohnivě cihelná")}, // firebrick
        {0xFFFFFAF0U, QStringLiteral("Květinová bílá")}, // floralwhite
        {0xFF228B22U, QStringLiteral("Lesní zeleň")}, // forestgreen
        {0xFFFF00FFU, QStringLiteral("Světle fialová")}, // fuchsia
        {0xFFDCDCDCU, QStringLiteral("Gainsboro")}, // gainsboro
        {0xFFF8F8FFU, QStringLiteral("Přízračná bílá")}, // ghostwhite
        {0xFFFFD700U, QStringLiteral("Zlatá")}, // gold
        {0xFFDAA520U, QStringLiteral("Tmavě zlatistá")}, // goldenrod
        {0xFF808080U, QStringLiteral("Šedá")}, // gray
        {0xFF008000U, QStringLiteral("Zelená")}, // green
        {0xFFADFF2FU, QStringLiteral("Zelenožlutá")}, // greenyellow
        {0xFFF0FFF0U, QStringLiteral("Medovinová")}, // honeydew
        {0xFFFF69B4U, QStringLiteral("Ostře růžová")}, // hotpink
        {0xFFCD5C5CU, QStringLiteral("Indiánská červeň")}, // indianred
        {0xFF4B0082U, QStringLiteral("Indigová modř")}, // indigo
        {0xFFFFFFF0U, QStringLiteral("Slonovinově bílá")}, // ivory
        {0xFFF0E68CU, QStringLiteral("Khaki")}, // khaki
        {0xFFE6E6FAU, QStringLiteral("Levandulová")}, // lavender
        {0xFFFFF0F5U, QStringLiteral("Levandulově nachová ")}, // lavenderblush
        {0xFF7CFC00U, QStringLiteral("Travní zeleň")}, // lawngreen
        {0xFFFFFACDU, QStringLiteral("Nadýchaná citrónová žluť")}, // lemonchiffon
        {0xFFADD8E6U, QStringLiteral("Světle modrá")}, // lightblue
        {0xFFF08080U, QStringLiteral("Světle korálová")}, // lightcoral
        {0xFFE0FFFFU, QStringLiteral("Světle modrozelená")}, // lightcyan
        {0xFFFAFAD2U, QStringLiteral("Světle zlatistá žluť")}, // lightgoldenrodyellow
        {0xFFD3D3D3U, QStringLiteral("Světle šedá")}, // lightgray
        {0xFF90EE90U, QStringLiteral("Svetle zelená")}, // lightgreen
        {0xFFFFB6C1U, QStringLiteral("Světle růžová")}, // lightpink
        {0xFFFFA07AU, QStringLiteral("Světle lososová")}, // lightsalmon
        {0xFF20B2AAU, QStringLiteral("Světlá mořská zeleň")}, // lightseagreen
        {0xFF87CEFAU, QStringLiteral("Světlá nebeská modř")}, // lightskyblue
        {0xFF778899U, QStringLiteral("Světlá šedá břidlicová modř")}, // lightslategray
        {0xFFB0C4DEU, QStringLiteral("Světle ocelová modř")}, // lightsteelblue
        {0xFFFFFFE0U, QStringLiteral("Světle žlutá ")}, // lightyellow
        {0xFF00FF00U, QStringLiteral("Limeta")}, // lime
        {0xFF32CD32U, QStringLiteral("Limetová zeleň")}, // limegreen
        {0xFFFAF0E6U, QStringLiteral("Plátěná")}, // linen
        {0xFFFF00FFU, QStringLiteral("Fialová")}, // magenta
        {0xFF800000U, QStringLiteral("Kaštanová")}, // maroon
        {0xFF66CDAAU, QStringLiteral("Středně akvamarínová")}, // mediumaquamarine
        {0xFF0000CDU, QStringLiteral("Středně modrá")}, // mediumblue
        {0xFFBA55D3U, QStringLiteral("Středně fialová")}, // mediumorchid
        {0xFF9370DBU, QStringLiteral("Středně purpurová")}, // mediumpurple
        {0xFF3CB371U, QStringLiteral("Střední mořská zeleň")}, // mediumseagreen
        {0xFF7B68EEU, QStringLiteral("Střední břidlicová modř")}, // mediumslateblue
        {0xFF00FA9AU, QStringLiteral("Střední jarní zeleň")}, // mediumspringgreen
        {0xFF48D1CCU, QStringLiteral("Středně tyrkysová")}, // mediumturquoise
        {0xFFC71585U, QStringLiteral("Středně fialovočervená")}, // mediumvioletred
        {0xFF191970U, QStringLiteral("Půlnoční modř")}, // midnightblue
        {0xFFF5FFFAU, QStringLiteral("Mátově krémová")}, // mintcream
        {0xFFFFE4E1U, QStringLiteral("Mlhavá růžová červeň")}, // mistyrose
        {0xFFFFE4B5U, QStringLiteral("Mokasínová")}, // moccasin
        {0xFFFFDEADU, QStringLiteral("Navažská běloba")}, // navajowhite
        {0xFF000080U, QStringLiteral("Námořnická modř")}, // navy
        {0xFFFDF5E6U, QStringLiteral("Starokrajková")}, // oldlace
        {0xFF808000U, QStringLiteral("Olivová")}, // olive
        {0xFF6B8E23U, QStringLiteral("Olivově šedohnědá")}, // olivedrab
        {0xFFFFA500U, QStringLiteral("Oranžová")}, // orange
        {0xFFFF4500U, QStringLiteral("Oranžovočervená")}, // orangered
        {0xFFDA70D6U, QStringLiteral("Fialová")}, // orchid
        {0xFFEEE8AAU, QStringLiteral("Bledě zlatistá")}, // palegoldenrod
        {0xFF98FB98U, QStringLiteral("Bledě zelená")}, // palegreen
        {0xFFAFEEEEU, QStringLiteral("Bledě tyrkysová")}, // paleturquoise
        {0xFFDB7093U, QStringLiteral("Bledě fialovočervená")}, // palevioletred
        {0xFFFFEFD5U, QStringLiteral("PapayaWhip")}, // papayawhip
        {0xFFFFDAB9U, QStringLiteral("Broskvová nadýchaná")}, // peachpuff
        {0xFFCD853FU, QStringLiteral("Peru")}, // peru
        {0xFFFFC0CBU, QStringLiteral("Růžová")}, // pink
        {0xFFDDA0DDU, QStringLiteral("Švestková")}, // plum
        {0xFFB0E0E6U, QStringLiteral("Práškově modrá")}, // powderblue
        {0xFF800080U, QStringLiteral("Purpurová")}, // purple
        {0xFFFF0000U, QStringLiteral("Červená")}, // red
        {0xFFBC8F8FU, QStringLiteral("Růžově hnědá")}, // rosybrown
        {0xFF4169E1U, QStringLiteral("Pruská modř")}, // royalblue
        {0xFF8B4513U, QStringLiteral("Sedlová hněď")}, // saddlebrown
        {0xFFFA8072U, QStringLiteral("Lososová")}, // salmon
        {0xFFF4A460U, QStringLiteral("Písková hněď")}, // sandybrown
        {0xFF2E8B57U, QStringLiteral("Mořská zeleň")}, // seagreen
        {0xFFFFF5EEU, QStringLiteral("Perleťová")}, // seashell
        {0xFFA0522DU, QStringLiteral("Siena pálená")}, // sienna
        {0xFFC0C0C0U, QStringLiteral("Stříbrná")}, // silver
        {0xFF87CEEBU, QStringLiteral("Nebeská modř")}, // skyblue
        {0xFF6A5ACDU, QStringLiteral("Břidlicová modř")}, // slateblue
        {0xFF708090U, QStringLiteral("Šedá břidlicová modř")}, // slategray
        {0xFFFFFAFAU, QStringLiteral("Sněhobílá")}, // snow
        {0xFF00FF7FU, QStringLiteral("Jarní zeleň")}, // springgreen
        {0xFF4682B4U, QStringLiteral("Ocelová modř")}, // steelblue
        {0xFFD2B48CU, QStringLiteral("Žlutohnědá")}, // tan
        {0xFF008080U, QStringLiteral("Kachní modř")}, // teal
        {0xFFD8BFD8U, QStringLiteral("Bodláková")}, // thistle
        {0xFFFF6347U, QStringLiteral("Rajská červeň")}, // tomato
        {0x00FFFFFFU, QStringLiteral("Průhledná")}, // transparent
        {0xFF40E0D0U, QStringLiteral("Tyrkysová")}, // turquoise
        {0xFFEE82EEU, QStringLiteral("Fialová")}, // violet
        {0xFFF5DEB3U, QStringLiteral("Pšeničná žluť")}, // wheat
        {0xFFFFFFFFU, QStringLiteral("Bílá")}, // white
        {0xFFF5F5F5U, QStringLiteral("Kouřově bílá")}, // whitesmoke
        {0xFFFFFF00U, QStringLiteral("Žlutá")}, // yellow
        {0xFF9ACD32U, QStringLiteral("Žlutozelená")}, // yellowgreen
};

// The layout is positional: 16 basic colours, the contrast white at 16, seven greys at 17 to 23,
// then twelve groups of eight from 24. A group runs from light through the full colour in its
// fifth place to dark, and its hue lies 30 degrees after the group before. The full colour of
// group g is at 24 + 8 * g + 4; green is group 4, so index 60. Some colours occur twice, red at 12
// and 28, so a search by value stops at the first. An empty name means that the shade has no
// caption. The contrast white differs from 0xFFFFFFFF by one in blue, which keeps the two apart in
// comparisons.
const TPaletteRec BasicPalette[BasicPaletteCount] = {
        {0xFF000000U, QStringLiteral("Černá")},
        {0xFF000080U, QStringLiteral("Námořnická modř")},
        {0xFF008000U, QStringLiteral("Zelená")},
        {0xFF008080U, QStringLiteral("Kachní modř")},
        {0xFF800000U, QStringLiteral("Kaštanová")},
        {0xFF800080U, QStringLiteral("Purpurová")},
        {0xFF808000U, QStringLiteral("Olivová")},
        {0xFFC0C0C0U, QStringLiteral("Stříbrná")},
        {0xFF808080U, QStringLiteral("Šedá")},
        {0xFF0000FFU, QStringLiteral("Modrá")},
        {0xFF00FF00U, QStringLiteral("Limeta")},
        {0xFF00FFFFU, QStringLiteral("Vodová")},
        {0xFFFF0000U, QStringLiteral("Červená")},
        {0xFFFF00FFU, QStringLiteral("Světle fialová")},
        {0xFFFFFF00U, QStringLiteral("Žlutá")},
        {0xFFFFFFFFU, QStringLiteral("Průhledná")},
        {0xFFFFFFFEU, QStringLiteral("kontrastní bílá")},
        {0xFFF0F0F0U, QString()},
        {0xFFD8D8D8U, QString()},
        {0xFFC0C0C0U, QStringLiteral("Stříbrná")},
        {0xFFA8A8A8U, QString()},
        {0xFF909090U, QString()},
        {0xFF787878U, QString()},
        {0xFF606060U, QString()},
        {0xFFFFCCCCU, QString()},
        {0xFFFF9999U, QString()},
        {0xFFFF6666U, QString()},
        {0xFFFF3333U, QString()},
        {0xFFFF0000U, QStringLiteral("Červená")},
        {0xFFCC0000U, QString()},
        {0xFF990000U, QString()},
        {0xFF660000U, QString()},
        {0xFFFFE6CCU, QString()},
        {0xFFFFCC99U, QString()},
        {0xFFFFB266U, QString()},
        {0xFFFF9933U, QString()},
        {0xFFFF8000U, QString()},
        {0xFFCC6600U, QString()},
        {0xFF994C00U, QString()},
        {0xFF663300U, QString()},
        {0xFFFFFFCCU, QString()},
        {0xFFFFFF99U, QString()},
        {0xFFFFFF66U, QString()},
        {0xFFFFFF33U, QString()},
        {0xFFFFFF00U, QStringLiteral("Žlutá")},
        {0xFFCCCC00U, QString()},
        {0xFF999900U, QString()},
        {0xFF666600U, QString()},
        {0xFFE6FFCCU, QString()},
        {0xFFCCFF99U, QString()},
        {0xFFB2FF66U, QString()},
        {0xFF99FF33U, QString()},
        {0xFF7FFF00U, QStringLiteral("Světle zelená")},
        {0xFF66CC00U, QString()},
        {0xFF4C9900U, QString()},
        {0xFF336600U, QString()},
        {0xFFCCFFCCU, QString()},
        {0xFF99FF99U, QString()},
        {0xFF66FF66U, QString()},
        {0xFF33FF33U, QString()},
        {0xFF00FF00U, QStringLiteral("Limeta")},
        {0xFF00CC00U, QString()},
        {0xFF009900U, QString()},
        {0xFF006600U, QString()},
        {0xFFCCFFE6U, QString()},
        {0xFF99FFCCU, QString()},
        {0xFF66FFB3U, QString()},
        {0xFF33FF99U, QString()},
        {0xFF00FF80U, QString()},
        {0xFF00CC66U, QString()},
        {0xFF00994DU, QString()},
        {0xFF006633U, QString()},
        {0xFFCCFFFFU, QString()},
        {0xFF99FFFFU, QString()},
        {0xFF66FFFFU, QString()},
        {0xFF33FFFFU, QString()},
        {0xFF00FFFFU, QStringLiteral("Vodová")},
        {0xFF00CCCCU, QString()},
        {0xFF009999U, QString()},
        {0xFF006666U, QString()},
        {0xFFCCE6FFU, QString()},
        {0xFF99CCFFU, QString()},
        {0xFF66B2FFU, QString()},
        {0xFF3399FFU, QString()},
        {0xFF007FFFU, QString()},
        {0xFF0066CCU, QString()},
        {0xFF004C99U, QString()},
        {0xFF003366U, QString()},
        {0xFFCCCCFFU, QString()},
        {0xFF9999FFU, QString()},
        {0xFF6666FFU, QString()},
        {0xFF3333FFU, QString()},
        {0xFF0000FFU, QStringLiteral("Modrá")},
        {0xFF0000CCU, QString()},
        {0xFF000099U, QString()},
        {0xFF000066U, QString()},
        {0xFFE5CCFFU, QString()},
        {0xFFCC99FFU, QString()},
        {0xFFB266FFU, QString()},
        {0xFF9933FFU, QString()},
        {0xFF7F00FFU, QString()},
        {0xFF6600CCU, QString()},
        {0xFF4C0099U, QString()},
        {0xFF330066U, QString()},
        {0xFFFFCCFFU, QString()},
        {0xFFFF99FFU, QString()},
        {0xFFFF66FFU, QString()},
        {0xFFFF33FFU, QString()},
        {0xFFFF00FFU, QStringLiteral("Světle fialová")},
        {0xFFCC00CCU, QString()},
        {0xFF990099U, QString()},
        {0xFF660066U, QString()},
        {0xFFFFCCE6U, QString()},
        {0xFFFF99CCU, QString()},
        {0xFFFF66B3U, QString()},
        {0xFFFF3399U, QString()},
        {0xFFFF0080U, QString()},
        {0xFFCC0066U, QString()},
        {0xFF99004DU, QString()},
        {0xFF660033U, QString()},
};
