/*
 * Pins the text and bit forms of two enumerations and their sets, and the reading of name=value
 * lists. The converters are called with literal texts and their results compared with sets, texts
 * and masks, so a changed name, order or bit position shows up as a failure. The tests share no
 * state and can run in any order.
 */
#include "kernel/base/AppServerTypes.h"

#include <gtest/gtest.h>

namespace appservertypestest {

namespace {

TEST(LayerTypes, CodesConvertExactlyOneWayAndLooselyTheOther)
{
    EXPECT_EQ(StrToLayerType(QStringLiteral("DIG")), ltDig);
    EXPECT_EQ(StrToLayerType(QStringLiteral("dig")), ltNone);
    EXPECT_EQ(StrToLayerType(QStringLiteral("SAP")), ltSap);
    EXPECT_EQ(StrToLayerType(QString()), ltNone);

    // The list reader ignores letter case where the single-code reader above does not, and it
    // drops a part it does not know instead of adding ltNone.
    EXPECT_EQ(StrToLayerTypes(QStringLiteral("dig,GRF")), (TLayerSet{ltDig, ltGrf}));
    EXPECT_EQ(StrToLayerTypes(QStringLiteral("DIG, GRF")), (TLayerSet{ltDig}));  // parts are not trimmed
    EXPECT_TRUE(StrToLayerTypes(QString()).IsEmpty());

    // Names come out in the order of the enumeration values, not in the order given: ltSap was
    // listed first and is printed last.
    EXPECT_EQ(LayerTypesToStr(TLayerSet{ltSap, ltDig, ltNone}), QStringLiteral("XXX,DIG,SAP"));
    EXPECT_EQ(LayerTypesToStr(TLayerSet{}), QString());
    TLayerSet all;
    for (int t = 0; t < LayerTypeCount; ++t)
        all.Include(TLayerType(t));
    EXPECT_EQ(StrToLayerTypes(LayerTypesToStr(all)), all);
    EXPECT_EQ(TLayerSet{ltSap}.ToMask(), uint64_t(1) << 24);  // the 32-bit stored form
}

TEST(LayerTypes, Arrays)
{
    const TLayerArray a = MakeLayerArray({ltGrf, ltDig, ltGrf});
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(sizeof(a[0]), 1u);
    EXPECT_EQ(IndexOfLayerType(ltGrf, a), 0);
    EXPECT_EQ(IndexOfLayerType(ltDig, a), 1);
    EXPECT_EQ(IndexOfLayerType(ltWms, a), -1);
    EXPECT_EQ(IndexOfLayerType(ltWms, TLayerArray{}), -1);
}

TEST(AppPlatforms, NamesRoundTrip)
{
    const TAppPlatforms set{apIMap, apService};
    EXPECT_EQ(AppPlatformsToStr(set), QStringLiteral("IMap,Service"));
    EXPECT_EQ(StrToAppPlatforms(QStringLiteral("IMap,Service")), set);
    EXPECT_EQ(StrToAppPlatforms(QStringLiteral("map,unknown")), (TAppPlatforms{apMap}));
    EXPECT_EQ(AppPlatformsToStr(TAppPlatforms{}), QString());
    EXPECT_EQ(TAppPlatforms{apService}.ToMask(), 0x20u);
}

TEST(NameValueLists, OnlyWellFormedFirstNamesAreKept)
{
    QStringList list{QStringLiteral("old=1")};
    // b has no equals sign, a=2 repeats a name and c=3=4 has two signs, so one entry is left;
    // old=1 is gone because the list is replaced.
    StrToNameValueList(QStringLiteral("a=1;b;a=2;c=3=4"), &list);
    EXPECT_EQ(list, QStringList{QStringLiteral("a=1")});
    StrToNameValueList(QStringLiteral("x=1;X=2;y=;=z"), &list);
    EXPECT_EQ(list, (QStringList{"x=1", "y=", "=z"}));
    EXPECT_EQ(NameValueListToStr(&list), QStringLiteral("x=1;y=;=z"));
    StrToNameValueList(QString(), &list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(NameValueListToStr(&list), QString());

    StrToNameValueList(QStringLiteral("a=1"), nullptr);  // nothing happens
    EXPECT_EQ(NameValueListToStr(nullptr), QString());
}

} // namespace

} // namespace appservertypestest
