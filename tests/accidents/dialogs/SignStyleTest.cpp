// The display of sketch objects as traffic signs and in their five states.
#include "accidents/dialogs/SignStyle.h"
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfTypes.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"

#include <gtest/gtest.h>

#include <ostream>

namespace signstyletest {

namespace {

// Turns sign records and state numbers into display settings on freshly made map objects and reads
// the result back through the objects' own getters. Points, lines, areas and texts react
// differently to a sign, so each has its own test, while the state cases run on a point. The tests
// share nothing but the class registration, which NewObject repeats for itself, so they do not
// depend on their order.
template <class I>
std::shared_ptr<I> NewObject(uint8_t Kind)
{
    RegisterGrfObjectClasses();
    // The cast yields null when the object made does not offer I, so callers assert the pointer
    // before using it.
    return std::dynamic_pointer_cast<I>(CreateMapObjectByKind(Kind));
}

// A Def2 of 0 stands for a sign without a second definition; the area cases expect no outline from
// it.
TCisZnacekRec Sign(uint8_t Kind, int32_t Def2 = 0)
{
    TCisZnacekRec s;
    s.Kind = Kind;
    s.Oznaceni = QStringLiteral("V13a");
    s.DefLink = QStringLiteral("ZNACKY");
    s.DefNumber = 301;
    s.DefNumber2 = Def2;
    return s;
}

TEST(StyleObjectBySign, PointTakesTheSymbolInMetres)
{
    const auto p = NewObject<IObjPoint>(1);
    ASSERT_TRUE(p);
    // Width and units start away from the expected values, so the checks prove that styling
    // overwrites them: 3.0 must become 1.0 and points must become metres.
    p->SetZoomWidth(3.0f);
    p->SetUnits(muPoint);
    StyleObjectBySign(*p, Sign(1));
    EXPECT_EQ(p->GetDefLink(), QStringLiteral("ZNACKY"));
    EXPECT_EQ(p->GetDefNumber(), 301);
    EXPECT_EQ(p->GetZoomWidth(), 1.0f);
    EXPECT_EQ(p->GetZoomHeight(), 1.0f);
    EXPECT_EQ(p->GetUnits(), muMeter);
}

TEST(StyleObjectBySign, LineTakesTheStretchedUserLine)
{
    const auto l = NewObject<IObjLineDisplay>(2);
    ASSERT_TRUE(l);
    StyleObjectBySign(*l, Sign(2));
    const TLineDisplay d = l->GetDisplay();
    EXPECT_EQ(d.LineMode, dmCustom);
    EXPECT_EQ(d.CustomDefLink, QStringLiteral("ZNACKY"));
    EXPECT_EQ(d.CustomDefNumber, 301);
    EXPECT_EQ(d.CustomZoomWidth, 1.0f);
    EXPECT_EQ(d.CustomZoomLength, 1.0f);
    EXPECT_EQ(d.CustomUnit, muMeter);
    EXPECT_EQ(d.CustomLayout, llStretched);
}

struct TAreaCase
{
    const char* Name;
    int32_t Def2;
    tDisplayMode Outline;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TAreaCase; a failure then prints the name in place of raw bytes.
void PrintTo(const TAreaCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StyleObjectBySignArea : public testing::TestWithParam<TAreaCase>
{
};

TEST_P(StyleObjectBySignArea, FillingAndOutline)
{
    const TAreaCase& c = GetParam();
    const auto a = NewObject<IObjAreaDisplay>(3);
    ASSERT_TRUE(a);
    StyleObjectBySign(*a, Sign(3, c.Def2));
    const TAreaDisplay d = a->GetDisplay();
    EXPECT_EQ(d.FillingMode, dmCustom);
    EXPECT_EQ(d.CustomFillingDefLink, QStringLiteral("ZNACKY"));
    EXPECT_EQ(d.CustomFillingDefNumber, 301);
    EXPECT_EQ(d.CustomFillingUnit, muMeter);
    EXPECT_EQ(d.OutlineMode, c.Outline);
    // Without a second definition dmNone is all there is to check, and the remaining outline
    // fields are left open.
    if (c.Outline == dmCustom) {
        EXPECT_EQ(d.CustomOutlineDefNumber, c.Def2);
        EXPECT_EQ(d.CustomOutlineLayout, llStretched);
        EXPECT_EQ(d.CustomOutlineUnit, muMeter);
    }
}

// The filling expects 301 and the outline 302, so mixing up the two definitions would show. Names
// become test name suffixes and must be unique within the suite and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, StyleObjectBySignArea,
                         testing::Values(TAreaCase{"withOutline", 302, dmCustom},
                                         TAreaCase{"withoutOutline", 0, dmNone}),
                         [](const testing::TestParamInfo<TAreaCase>& i) { return std::string(i.param.Name); });

TEST(StyleObjectBySign, TextIsLeftAsItIs)
{
    const auto t = NewObject<IGrfObject>(4);
    ASSERT_TRUE(t);
    TMemoryIStream before;
    t->SaveDisplay(before);
    // The sign carries both definitions, yet neither may reach the text. Comparing the saved
    // display as bytes catches a change in whatever SaveDisplay writes.
    StyleObjectBySign(*t, Sign(3, 302));
    TMemoryIStream after;
    t->SaveDisplay(after);
    // Two empty streams would also be equal, so the comparison needs proof that something was
    // saved.
    EXPECT_FALSE(before.Data().isEmpty());
    EXPECT_EQ(after.Data(), before.Data());
}

// The own attribute values count only where their flag is true; elsewhere the 0 in the table is a
// filler. The cross-out fields and the expiry are compared in all cases. The table fills the
// struct by position, so the field order matters.
struct TStateCase
{
    const char* Name;
    int State;
    bool Emphasised;
    // Own attributes used: outline width, colour, opacity, filling opacity.
    bool Width, Color, OutlineOpacity, FillingOpacity;
    TPaletteColor OutlineColor;
    TOpacity Filling;
    TCrossKind Cross;
    TPaletteColor CrossColor;
    TOpacity CrossOpacity;
    TDateTime Expiry;
};

void PrintTo(const TStateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StyleObjectByStates : public testing::TestWithParam<TStateCase>
{
};

TEST_P(StyleObjectByStates, OwnAttributesCrossOutAndExpiry)
{
    const TStateCase& c = GetParam();
    const auto p = NewObject<IObjPoint>(1);
    ASSERT_TRUE(p);
    StyleObjectByState(*p, c.State, c.Emphasised);
    const TOwnAttribs own = p->GetOwnAttribs();
    EXPECT_EQ(own.UseOutlineWidth, c.Width);
    EXPECT_EQ(own.UseOutlineColor, c.Color);
    EXPECT_EQ(own.UseOutlineOpacity, c.OutlineOpacity);
    EXPECT_EQ(own.UseFillingOpacity, c.FillingOpacity);
    EXPECT_FALSE(own.UseFillingColor);
    if (c.Width) {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(own.OutlineWidth, (TMapSize{1.0, muPixel}));
    }
    if (c.Color) {
        EXPECT_EQ(own.OutlineColor, c.OutlineColor);
    }
    if (c.OutlineOpacity) {
        EXPECT_EQ(own.OutlineOpacity, cEmphasisOpacity);
    }
    if (c.FillingOpacity) {
        EXPECT_EQ(own.FillingOpacity, c.Filling);
    }
    const TCrossOut cross = p->GetCrossOut();
    EXPECT_EQ(cross.Kind, c.Cross);
    // The width depends on the cross-out alone: state 0 expects 1 pixel, state 2 expects 2.
    EXPECT_EQ(cross.LineWidth, (TMapSize{c.Cross == ckNone ? 1.0 : 2.0, muPixel}));
    EXPECT_EQ(cross.LineColor, c.CrossColor);
    EXPECT_EQ(cross.LineOpacity, c.CrossOpacity);
    EXPECT_EQ(p->GetExpireTime(), c.Expiry);
}

// The five states appear in pairs, without and with emphasis. Emphasis switches on the outline
// opacity and takes the cross-out opacity from 255 to 64. The filling goes to 64 in states 0 and 2
// but stays at 0 in states 1, 3 and 4, so emphasis never makes a transparent filling visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleObjectByStates,
    testing::Values(
        TStateCase{"plain", 0, false, false, false, false, false, 0, 0, ckNone, 0, 255, 401768},
        TStateCase{"plainEmphasised", 0, true, false, false, true, true, 0, 64, ckNone, 0, 64, 401768},
        TStateCase{"transparent", 1, false, false, false, false, true, 0, 0, ckNone, 0, 255, 401768},
        TStateCase{"transparentEmphasised", 1, true, false, false, true, true, 0, 0, ckNone, 0, 64, 401768},
        TStateCase{"crossed", 2, false, false, false, false, false, 0, 0, ckCross, 0, 255, 401768},
        TStateCase{"crossedEmphasised", 2, true, false, false, true, true, 0, 64, ckCross, 0, 64, 401768},
        TStateCase{"blackOutline", 3, false, true, true, false, true, 0, 0, ckCross, 0, 255, 401768},
        TStateCase{"blackOutlineEmphasised", 3, true, true, true, true, true, 0, 0, ckCross, 0, 64, 401768},
        TStateCase{"greyOutline", 4, false, true, true, false, true, 8, 0, ckCross, 8, 255, 0},
        TStateCase{"greyOutlineEmphasised", 4, true, true, true, true, true, 8, 0, ckCross, 8, 64, 0}),
    [](const testing::TestParamInfo<TStateCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace signstyletest
