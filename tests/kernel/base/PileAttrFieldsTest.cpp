/*
 * Checks the field-by-field work on display attributes: EqualPileAttrFields flags the fields on
 * which a list agrees, and ApplyPileAttrFields copies just the flagged ones.
 */
#include "kernel/base/PileAttrIntf.h"

#include <gtest/gtest.h>

namespace pileattrfieldstest {

TEST(PileAttrFields, SizesCompareValueAndUnit)
{
    TPileAttr a, b;
    a.LineWidth = TMapSize{1, muPoint};
    b.LineWidth = TMapSize{1, muPixel};
    EXPECT_FALSE(EqualPileAttrFields({a, b})[pafLineWidth]);
    EXPECT_TRUE(EqualPileAttrFields({a, b})[pafLineColor]);
    b.LineWidth = TMapSize{1, muPoint};
    EXPECT_TRUE(EqualPileAttrFields({a, b})[pafLineWidth]);
    // An empty list agrees on nothing, so the flag is false.
    EXPECT_FALSE(EqualPileAttrFields({})[pafLineWidth]);
}

TEST(PileAttrFields, OnlyTheFlaggedFieldsAreCopied)
{
    TPileAttr target, source;
    source.LineColor = 7;
    source.TextZoom = 2;
    source.FillingSize = TMapSize{3, muMeter};
    // The braces clear every flag; without them unset flags would be indeterminate.
    TXPileAttr fields{};
    fields[pafTextZoom] = true;
    fields[pafFillingSize] = true;
    ApplyPileAttrFields(target, source, fields);
    // Still the default 0, not the 7 of the source.
    EXPECT_EQ(target.LineColor, 0);
    EXPECT_FLOAT_EQ(target.TextZoom, 2);
    EXPECT_EQ(target.FillingSize, (TMapSize{3, muMeter}));
    // Every field flagged copies the whole display.
    fields.fill(true);
    ApplyPileAttrFields(target, source, fields);
    EXPECT_EQ(target, source);
}

} // namespace pileattrfieldstest
