/*
 * Checks the free functions that write identifiers, kind masks, levels, opacities and sizes as
 * text, read some of them back, order identifiers and intersections, merge own attributes and
 * choose the attribute kinds of an object kind. Larger groups of inputs are tables: a case struct
 * holds input and expected result, a PrintTo overload names the case in failure messages, and one
 * parameterised test runs over all of them. Expected texts in the tables are UTF-8 and are
 * converted before the comparison. The tests share no changing state, so they can run in any
 * order.
 */
#include "kernel/objects/GrfRoutines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace grfroutinestest {

namespace {

struct IdtTextCase
{
    TGrfIdt idt;
    const char* text;
};
// GoogleTest finds this overload by the namespace of the argument, so it has to stay beside the
// struct. The cast makes the kind print as a number even where its type is a character type.
void PrintTo(const IdtTextCase& c, std::ostream* os) { *os << "kind" << int(c.idt.Kind) << "_" << c.idt.Number; }

class IdtText : public ::testing::TestWithParam<IdtTextCase>
{
};

TEST_P(IdtText, IsTheKindNameAndTheNumbersTheKindUses)
{
    EXPECT_EQ(GrfIdtToStr(GetParam().idt), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdtText,
    ::testing::Values(IdtTextCase{TGrfIdt::Make(1, 12, 0, 4711), "Bod 12/0/4711"},
                      IdtTextCase{TGrfIdt::Make(2, 12, 0, 4711), "Linie 12/0/4711"},
                      IdtTextCase{TGrfIdt::Make(0, 1, -2, 3), "??? 1/-2/3"},
                      IdtTextCase{TGrfIdt::Make(50, 1, 2, 3), " 1/2/3"},
                      IdtTextCase{TGrfIdt::Make(134, 0, 0, 5), "Definice bodového objektu 5"},
                      IdtTextCase{TGrfIdt::Make(131, 9, 9, 3), "Font 3"},
                      IdtTextCase{TGrfIdt::Make(143, 1, 2, 8), "Dokument 8"},
                      IdtTextCase{TGrfIdt::Make(130, 3, 0, 1), "Paleta"},
                      IdtTextCase{TGrfIdt::Make(142, 3, 0, 1), "Tabulka připojených úložišť"},
                      IdtTextCase{TGrfIdt::Make(138, 1, 2, 3), "Přístup k souboru 1/2/3"}));

// Guards against replacing one text function by the other: for these two kinds the results must
// not be equal.
TEST(IdtText, DiffersFromTheIdentifiersOwnTextForKinds142And143)
{
    const TGrfIdt storage = TGrfIdt::Make(142, 1, 2, 3);
    const TGrfIdt document = TGrfIdt::Make(143, 1, 2, 3);
    EXPECT_NE(GrfIdtToStr(storage), storage.ToString());
    EXPECT_NE(GrfIdtToStr(document), document.ToString());
}

TEST(IdtCompare, IsLexicographicByKindLevelSpecifNumber)
{
    // The level decides here, 5 against 4, although specif and number are larger in the second
    // identifier.
    const TGrfIdt a = TGrfIdt::Make(1, 5, 0, 0);
    const TGrfIdt b = TGrfIdt::Make(1, 4, 9, 9);
    EXPECT_EQ(CompareGrfIdt(a, b), 1);
    EXPECT_EQ(CompareGrfIdt(b, a), -1);
    EXPECT_EQ(CompareGrfIdt(a, a), 0);
    // Each field as a number: a negative specif sorts first.
    EXPECT_EQ(CompareGrfIdt(TGrfIdt::Make(1, 1, -1, 0), TGrfIdt::Make(1, 1, 0, 0)), -1);
    // The kind outranks the largest level: 2 with level 0 still comes after 1 with level 65535.
    EXPECT_EQ(CompareGrfIdt(TGrfIdt::Make(2, 0, 0, 0), TGrfIdt::Make(1, 65535, 9, 9)), 1);
    // Where the identifier's own ">" answers true both ways, the order is one.
    const TGrfIdt c = TGrfIdt::Make(1, 1, 9, 0);
    const TGrfIdt d = TGrfIdt::Make(1, 2, 0, 0);
    EXPECT_TRUE(c > d && d > c);
    // The levels 1 and 2 settle it, so the specif 9 of the first identifier is not consulted.
    EXPECT_EQ(CompareGrfIdt(c, d), -1);
}

TEST(IdtCompare, SameNeedsAllFourFields)
{
    EXPECT_TRUE(SameGrfIdt(TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(1, 2, 3, 4)));
    EXPECT_FALSE(SameGrfIdt(TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(1, 2, 3, 5)));
    EXPECT_FALSE(SameGrfIdt(TGrfIdt::Make(1, 2, 3, 4), TGrfIdt::Make(2, 2, 3, 4)));
}

} // namespace

// ---- identifiers from text, kinds, levels, own attributes ----

namespace {

// Every identifier the text of its kind can carry comes back from its text.
TEST(IdtFromText, RoundTripForKindsZeroToNineAnd128To143)
{
    for (int k = 0; k <= 143; ++k) {
        if (k > 9 && k < 128)
            continue;
        // The negative specif checks that the minus sign survives both directions.
        TGrfIdt Idt = TGrfIdt::Make(uint8_t(k), 12, -3, 4711);
        // These kinds write only the number. Level and specif must be zero here, because the text
        // cannot carry them and the comparison would fail; the kinds of the next branch write no
        // numbers at all and need three zeros.
        if (k == 131 || k == 132 || k == 134 || k == 135 || k == 136 || k == 143)
            Idt = TGrfIdt::Make(uint8_t(k), 0, 0, 5);
        else if (k == 128 || k == 129 || k == 130 || k == 133 || k == 137 || k == 142)
            Idt = TGrfIdt::Make(uint8_t(k), 0, 0, 0);
        EXPECT_EQ(StrToGrfIdt(GrfIdtToStr(Idt)), Idt) << "kind " << k;
    }
}

struct StrIdtCase
{
    const char* name;
    const char* text;
    TGrfIdt idt;
};
void PrintTo(const StrIdtCase& c, std::ostream* os) { *os << c.name; }
class IdtFromTextCases : public ::testing::TestWithParam<StrIdtCase>
{
};
TEST_P(IdtFromTextCases, Parse) { EXPECT_EQ(StrToGrfIdt(QString::fromUtf8(GetParam().text)), GetParam().idt); }
// A single number is the number, not the level. Each unreadable part becomes zero by itself, so
// "x/2/y" keeps its 2, while an unknown kind name discards the numbers as well and gives the empty
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdtFromTextCases,
    ::testing::Values(StrIdtCase{"LowerCaseKind", "linie 3/4/5", TGrfIdt::Make(2, 3, 4, 5)},
                      StrIdtCase{"NumberAlone", "Bod 7", TGrfIdt::Make(1, 0, 0, 7)},
                      StrIdtCase{"EmptySpecif", "Text 1//9", TGrfIdt::Make(4, 1, 0, 9)},
                      StrIdtCase{"MalformedNumbersAreZero", "Plocha x/2/y", TGrfIdt::Make(3, 0, 2, 0)},
                      StrIdtCase{"NoKindNameIsEmpty", "Silnice 1/2/3", TGrfIdt()},
                      StrIdtCase{"EmptyText", "", TGrfIdt()}));

struct LevelsCase
{
    const char* name;
    TWordDynArray levels;
    const char* text;
};
void PrintTo(const LevelsCase& c, std::ostream* os) { *os << c.name; }
class LevelsText : public ::testing::TestWithParam<LevelsCase>
{
};
TEST_P(LevelsText, RunsOfConsecutiveLevels)
{
    EXPECT_EQ(LevelsToStr(GetParam().levels), QString::fromUtf8(GetParam().text));
}
// Two neighbouring levels already form a run, "1..2". The pair 65534 and 65535 covers the end of
// the 16-bit range, where adding one to the last level in 16 bits would wrap to 0.
INSTANTIATE_TEST_SUITE_P(Cases, LevelsText,
                         ::testing::Values(LevelsCase{"RunAndSingle", {1, 2, 3, 4, 5, 7}, "1..5,7"},
                                           LevelsCase{"Pair", {1, 2}, "1..2"},
                                           LevelsCase{"Singles", {2, 4, 6}, "2,4,6"},
                                           LevelsCase{"One", {9}, "9"},
                                           LevelsCase{"TopOfTheRange", {65534, 65535}, "65534..65535"},
                                           LevelsCase{"SingleThenRun", {0, 3, 4}, "0,3..4"},
                                           LevelsCase{"Empty", {}, ""}));

TEST(KindMasks, CountLettersNumbersAndLines)
{
    // The bit position is the object kind, so bit 1 stands for kind 1.
    const uint16_t PointLineArea = (1 << 1) | (1 << 2) | (1 << 3);
    // Bits 0 and 12 are set as well but must not count: only the three real kinds remain.
    EXPECT_EQ(KindMaskCount(PointLineArea | 1 | (1 << 12)), 3);
    EXPECT_EQ(KindsToLetters(PointLineArea), QStringLiteral("BLP"));
    // 0xFC01 sets bit 0 and bits 10 to 15, none of which has a letter. 0x03FE below sets exactly
    // bits 1 to 9 and gives nine letters.
    EXPECT_EQ(KindsToLetters(uint16_t(0xFC01)), QString());
    EXPECT_EQ(KindsToLetters(uint16_t(0x03FE)), QStringLiteral("BLPTEKOSA"));
    EXPECT_EQ(KindMaskToNumbers(uint16_t((1 << 9) | (1 << 2)), QStringLiteral(", ")), QStringLiteral("2, 9"));
    // The old entry proves that the function clears the list before it fills it.
    QStringList Lines{QStringLiteral("stale")};
    // Kind 8 has a letter in the text above but gets no line here.
    KindMaskToStrings(uint16_t((1 << 1) | (1 << 2) | (1 << 8)), Lines);
    EXPECT_EQ(Lines, (QStringList{QStringLiteral("1=Bod"), QStringLiteral("2=Linie")}));
    // The result is the index of the kind in the list: 1 is found at index 1, while 9 is missing,
    // is appended and returns index 2. The existing order stays.
    TGrfKinds Kinds = MakeGrfKinds({3, 1});
    EXPECT_EQ(AddKindUnique(Kinds, 1), 1);
    EXPECT_EQ(AddKindUnique(Kinds, 9), 2);
    EXPECT_EQ(Kinds, (TGrfKinds{3, 1, 9}));
    // Definition types 1 to 3 must survive the way to a kind and back; 0 and 4, just outside the
    // range, must come back as 0.
    for (uint8_t t = 0; t <= 4; ++t)
        EXPECT_EQ(KindToDefType(DefTypeToKind(t)), t >= 1 && t <= 3 ? t : 0) << int(t);
    EXPECT_EQ(DefTypeToKind(2), 135);
    EXPECT_EQ(KindToDefType(137), 0);
}

struct OpacityCase
{
    TOpacity opacity;
    const char* text;
};
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << "opacity" << int(c.opacity); }
class OpacityText : public ::testing::TestWithParam<OpacityCase>
{
};
TEST_P(OpacityText, RoundedPercentage) { EXPECT_EQ(OpacityToStr(GetParam().opacity), QString::fromUtf8(GetParam().text)); }
// The full value is 255, not 256: 64 / 255 is 25.1 and 128 / 255 is 50.2, both rounded to whole
// percent.
INSTANTIATE_TEST_SUITE_P(Cases, OpacityText,
                         ::testing::Values(OpacityCase{0, "0 %"}, OpacityCase{64, "25 %"}, OpacityCase{128, "50 %"},
                                           OpacityCase{255, "100 %"}));

TEST(OwnAttribs, MergeCopiesWhatTheSourceUses)
{
    TOwnAttribs Dst;
    Dst.UseOutlineColor = true;
    Dst.OutlineColor = 4;
    Dst.TextAdaptation = taOutline;
    TOwnAttribs Src;
    Src.UseFillingOpacity = true;
    Src.FillingOpacity = 9;
    // Set without its use flag, so the 7 must not reach the destination in either mode.
    Src.OutlineColor = 7;
    Src.TextAdaptation = taNormal;
    // A copy, so that both modes start from the same destination.
    TOwnAttribs Kept = Dst;
    // With false the source only adds: the outline colour of the destination stays in use, and its
    // text adaptation is not replaced.
    MergeOwnAttribs(Kept, Src, false);
    EXPECT_TRUE(Kept.UseOutlineColor);
    EXPECT_EQ(Kept.OutlineColor, 4);
    EXPECT_TRUE(Kept.UseFillingOpacity);
    EXPECT_EQ(Kept.FillingOpacity, 9);
    EXPECT_EQ(Kept.TextAdaptation, taOutline);
    // With true the use flags follow the source, so the outline colour is switched off. Its value
    // 4 stays, since the source does not use a colour of its own.
    MergeOwnAttribs(Dst, Src, true);
    EXPECT_FALSE(Dst.UseOutlineColor);
    EXPECT_EQ(Dst.OutlineColor, 4);
    EXPECT_TRUE(Dst.UseFillingOpacity);
}

// Every attribute gets a line, and those not in use read "neměnit". The width is written with a
// decimal point, "2.5 pt".
TEST(OwnAttribs, DescriptionLines)
{
    TOwnAttribs A;
    A.UseOutlineWidth = true;
    A.OutlineWidth = {2.5, muPoint};
    A.UseFillingOpacity = true;
    A.FillingOpacity = 128;
    A.TextAdaptation = taOutline;
    QStringList Lines;
    OwnAttribsToStrings(A, Lines);
    EXPECT_EQ(Lines, (QStringList{QStringLiteral("  tloušťka obrysu: 2.5 pt"), QStringLiteral("  barva obrysu: neměnit"),
                                  QStringLiteral("  krytí obrysu: neměnit"), QStringLiteral("  barva výplně: neměnit"),
                                  QStringLiteral("  krytí výplně: 50 %"),
                                  QStringLiteral("  přizpůsobení textů: obrys a výplň")}));
}

TEST(OwnAttribs, OwnSizes)
{
    // A width in use becomes its value with the number of its unit, 3 for pixels. One not in use
    // becomes the default TOwnSize, whatever value was passed.
    EXPECT_EQ(OwnWidthToAttr(true, {1.5, muPixel}), (TOwnSize{1.5, 3}));
    EXPECT_EQ(OwnWidthToAttr(false, {1.5, muPixel}), TOwnSize());
    TOwnAttribs A;
    A.UseOutlineWidth = true;
    TMapSize W{9, muPoint};
    // Unit 0 clears the use flag, but the value 1.5 is still written and the old unit, points, is
    // kept. The next call with unit 4 sets flag and unit again.
    AttrToOwnWidth(TOwnSize{1.5, 0}, A, W);
    EXPECT_FALSE(A.UseOutlineWidth);
    EXPECT_EQ(W, (TMapSize{1.5, muPoint}));
    AttrToOwnWidth(TOwnSize{2, 4}, A, W);
    EXPECT_TRUE(A.UseOutlineWidth);
    EXPECT_EQ(W, (TMapSize{2, muDynamic}));
    EXPECT_EQ(MapSizeToStr(TOwnSize()), QStringLiteral("-1 -"));
    EXPECT_EQ(MapSizeToStr(TOwnSize{0.125, 1}), QStringLiteral("0.125 m"));
    // Unit names ignore case, and both point and comma are accepted as decimal separator.
    EXPECT_EQ(StrToMapSize(QStringLiteral("2.5 PT")), (TOwnSize{2.5, 2}));
    EXPECT_EQ(StrToMapSize(QStringLiteral("2,5 px")), (TOwnSize{2.5, 3}));
    // A text without a unit gives the default size, whereas one with an unknown number and unit
    // gives {0, 0}; the two results differ.
    EXPECT_EQ(StrToMapSize(QStringLiteral("2.5")), TOwnSize());
    EXPECT_EQ(StrToMapSize(QStringLiteral("x yz")), (TOwnSize{0, 0}));
    EXPECT_EQ(MakeMapSize(muPixel, 3), (TMapSize{3, muPixel}));
}

TEST(Intersections, LargestFirstEqualKeepTheirOrder)
{
    // The second value is the sort key: 3, 3, 2, 1. Items 2 and 4 are equal in it and must keep
    // their order, so the sort has to be stable.
    TIntersections Items{{1, 1, {}}, {2, 3, {}}, {3, 2, {}}, {4, 3, {}}};
    SortIntersections(Items);
    QList<int32_t> Numbers;
    for (const TIntersection& I : Items)
        Numbers << I.Number;
    EXPECT_EQ(Numbers, (QList<int32_t>{2, 4, 3, 1}));
}

} // namespace

namespace {

struct BasicKindsCase
{
    const char* name;
    uint8_t kind;
    std::vector<TGrfAttrKind> kinds; // empty with keep: left as it was
    bool keep;
};
void PrintTo(const BasicKindsCase& c, std::ostream* os) { *os << c.name; }

class BasicAttrKinds : public ::testing::TestWithParam<BasicKindsCase>
{
};

TEST_P(BasicAttrKinds, AreTheSetOfTheObjectKind)
{
    // Neither of these kinds belongs to any expected set. A function that added to the set instead
    // of replacing it would therefore fail, and an untouched set is recognisable.
    const TGrfAttrKinds Before{akLabelText, akCrossOutKind};
    TGrfAttrKinds Kinds = Before;
    BasicAttrKindsOfKind(GetParam().kind, Kinds);
    // Built as a set, so the order in the case tables does not matter.
    TGrfAttrKinds Expected;
    for (TGrfAttrKind k : GetParam().kinds)
        Expected.Include(k);
    EXPECT_EQ(Kinds, GetParam().keep ? Before : Expected);
}

const std::vector<TGrfAttrKind> PointBasic{akStyle, akPointDefLink, akPointDefNumber, akPointRotation};
const std::vector<TGrfAttrKind> LineBasic{akStyle,     akLineMode,          akLineDashStyle,      akLineWidth,
                                          akLineColor, akLineCustomDefLink, akLineCustomDefNumber};
// Has no akStyle, unlike the point and line sets.
const std::vector<TGrfAttrKind> AreaBasic{akLineMode,          akLineDashStyle,        akLineWidth,
                                          akLineColor,         akLineCustomDefLink,    akLineCustomDefNumber,
                                          akFillingMode,       akFillingHatchStyle,    akFillingFgColor,
                                          akFillingCustomDefLink, akFillingCustomDefNumber};
// Extends a copy, so AreaBasic itself stays without the style for the area case.
std::vector<TGrfAttrKind> EllipseBasic()
{
    std::vector<TGrfAttrKind> k = AreaBasic;
    k.push_back(akStyle);
    return k;
}

// The high bit is masked off: 129 is treated as 1, and 128 as 0. Kinds 0 and 10 leave the caller's
// set as it was, which differs from kind 8, where the set is emptied.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasicAttrKinds,
    ::testing::Values(
        BasicKindsCase{"Point", 1, PointBasic, false}, BasicKindsCase{"Line", 2, LineBasic, false},
        BasicKindsCase{"Area", 3, AreaBasic, false},
        BasicKindsCase{"Text", 4,
                       {akStyle, akTextDescription, akTextRotation, akFontName, akFontHeight, akFontStyles,
                        akFontHorzJustification, akFontVertJustification, akFillingFgColor},
                       false},
        BasicKindsCase{"EllipseIsAreaWithStyle", 5, EllipseBasic(), false},
        BasicKindsCase{"Dimension", 6,
                       {akDimensionUnits, akDimensionDecimalPlaces, akDimensionTextSpace, akDimensionLeaderDistance,
                        akDimensionLeaderRip, akDimensionLeaderLap, akDimensionLeaderColor, akDimensionArrowSize,
                        akDimensionArrowColor, akFontName, akFontHeight, akFontStyles, akFontColor},
                       false},
        BasicKindsCase{"Picture", 7, {akPictureWidth, akPictureHeight, akLineWidth, akLineColor}, false},
        BasicKindsCase{"GroupHasNone", 8, {}, false}, BasicKindsCase{"ArcIsLine", 9, LineBasic, false},
        BasicKindsCase{"HighBitIgnored", 129, PointBasic, false}, BasicKindsCase{"KindZeroLeft", 0, {}, true},
        BasicKindsCase{"KindTenLeft", 10, {}, true}, BasicKindsCase{"LevelsLeft", 128, {}, true}));

} // namespace

} // namespace grfroutinestest
