/*
 * Checks the array helpers in two forms: functions bound to one element type, and DynArray
 * functions that take a kind code and pass items as variants. Both forms are run on the same array
 * types for searching, changing, set operations, sorting and conversion to and from text.
 * Conversions follow variant rules with Czech settings, so a decimal comma is expected and bad
 * items raise. Failed calls are followed in several tests by a check that the array kept its
 * contents.
 */
#include "kernel/base/DynArrays.h"

#include "kernel/base/AnsiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace dynarraystest {

namespace {

TEST(DynArrays, ContainsAndIndexOf)
{
    const TStringDynArray names = {QStringLiteral("abc"), QString(), QStringLiteral("Žluť")};
    EXPECT_TRUE(ArrayContainsString(names, QStringLiteral("ABC")));
    // An empty string is an ordinary item and is found at its place; in an array without one the
    // search gives -1.
    EXPECT_EQ(ArrayIndexOfString(names, QString()), 1);
    EXPECT_EQ(ArrayIndexOfString({QStringLiteral("x")}, QString()), -1);
    // Only ASCII letters fold in strings of kind 8.
    EXPECT_FALSE(ArrayContainsString(names, QStringLiteral("ŽLUŤ")));
    // ANSI strings fold every letter.
    const TAnsiStringDynArray ansi = {AnsiEncode(u"Žluť")};
    // The item holds encoded bytes and the sought text is Unicode, yet they match although every
    // letter differs in case.
    EXPECT_EQ(DynArrayIndexOf(dakAnsiString, ansi, QStringLiteral("žLUŤ")), 0);

    const TIntegerDynArray ints = {5, -7, 5};
    // With 5 stored twice, the first position is returned.
    EXPECT_EQ(ArrayIndexOfInteger(ints, 5), 0);
    EXPECT_EQ(ArrayIndexOfInteger(ints, -7), 1);
    EXPECT_EQ(ArrayIndexOfInteger(ints, 6), -1);
    // Variant equality: a numeric text equals the number, another text nothing.
    EXPECT_EQ(DynArrayIndexOf(dakInteger, ints, QStringLiteral("-7")), 1);
    // Searching for text that is no number finds nothing and doesn't raise, unlike storing such
    // text with DynArraySetItem.
    EXPECT_EQ(DynArrayIndexOf(dakLongint, ints, QStringLiteral("x")), -1);
    // The value is above 2147483647, so a comparison through signed 32-bit numbers would not hold
    // it.
    EXPECT_TRUE(ArrayContainsCardinal({4000000000u}, 4000000000u));
    EXPECT_TRUE(ArrayContainsInt64({-(qint64(1) << 40)}, -(qint64(1) << 40)));
    EXPECT_TRUE(ArrayContainsByte({255}, 255));
    EXPECT_TRUE(ArrayContainsWord({65535}, 65535));
}

TEST(DynArrays, WrongOrUnknownKindDoesNothing)
{
    TIntegerDynArray a = {1, 2};
    // The array holds integers, so asking for it as words gives length 0 and doesn't reinterpret
    // its memory.
    EXPECT_EQ(DynArrayGetLength(dakWord, a), 0);
    EXPECT_EQ(DynArrayGetLength(11, a), 0);
    EXPECT_EQ(DynArrayIndexOf(dakInt64, a, 1), -1);
    DynArrayRemove(dakByte, a, 1);
    DynArrayResize(200, a, 10);
    EXPECT_FALSE(DynArrayGetItem(dakString, a, 0).isValid());
    EXPECT_EQ(a, (TIntegerDynArray{1, 2}));
    // dakLongint and dakInteger both fit this array type, so the real length comes back.
    EXPECT_EQ(DynArrayGetLength(dakLongint, a), 2);
}

TEST(DynArrays, ItemsThroughVariants)
{
    TWordDynArray w;
    // Items added by growing the array start as zero.
    DynArrayResize(dakWord, w, 3);
    EXPECT_EQ(w, (TWordDynArray{0, 0, 0}));
    DynArraySetItem(dakWord, w, 1, QStringLiteral(" 42 "));
    DynArraySetItem(dakWord, w, 2, 2.5); // halves to even
    EXPECT_EQ(w, (TWordDynArray{0, 42, 2}));
    EXPECT_EQ(DynArrayGetItem(dakWord, w, 1).toInt(), 42);
    // The two errors differ: text that is no number can't be cast, while 70000 is a number but
    // exceeds the 65535 a word can hold.
    EXPECT_THROW(DynArraySetItem(dakWord, w, 0, QStringLiteral("abc")), EVariantTypeCastError);
    EXPECT_THROW(DynArraySetItem(dakWord, w, 0, 70000), EVariantOverflowError);
    // Valid indexes are 0 to 2, so 3, one past the end, raises and doesn't extend the array.
    EXPECT_THROW(DynArraySetItem(dakWord, w, 3, 1), ERangeError);
    EXPECT_THROW(DynArrayGetItem(dakWord, w, -1), ERangeError);
    EXPECT_EQ(w, (TWordDynArray{0, 42, 2}));

    TDoubleDynArray d = {0};
    DynArraySetItem(dakDouble, d, 0, QStringLiteral("1,5"));
    EXPECT_EQ(d[0], 1.5);
    TBooleanDynArray b = {false, false};
    DynArraySetItem(dakBoolean, b, 0, QStringLiteral("TRUE"));
    // Any non-zero number would count as true by variant rules; -1 is the usual one.
    DynArraySetItem(dakBoolean, b, 1, -1);
    EXPECT_EQ(b, (TBooleanDynArray{true, true}));
    TAnsiStringDynArray a = {QByteArray()};
    DynArraySetItem(dakAnsiString, a, 0, QStringLiteral("čá"));
    // Each letter is stored as one byte, E8 and E1, as in Windows-1250, and reading the item
    // decodes it again.
    EXPECT_EQ(a[0], QByteArray("\xE8\xE1"));
    EXPECT_EQ(DynArrayGetItem(dakAnsiString, a, 0).toString(), QStringLiteral("čá"));
}

TEST(DynArrays, AddRemoveToggle)
{
    TIntegerDynArray a;
    // The result is the position of the value, whether it was just appended or was there before,
    // so adding 3 again gives 0.
    EXPECT_EQ(ArrayAddUniqueInteger(a, 3), 0);
    EXPECT_EQ(ArrayAddUniqueInteger(a, 4), 1);
    EXPECT_EQ(ArrayAddUniqueInteger(a, 3), 0);
    ArrayToggleInteger(a, 3);
    EXPECT_EQ(a, (TIntegerDynArray{4}));
    ArrayToggleInteger(a, 9);
    EXPECT_EQ(a, (TIntegerDynArray{4, 9}));
    a.append(4);
    // The array is 4, 9, 4 here and only the first 4 goes.
    ArrayRemoveInteger(a, 4);
    EXPECT_EQ(a, (TIntegerDynArray{9, 4}));
    ArrayRemoveInteger(a, 100);
    EXPECT_EQ(a, (TIntegerDynArray{9, 4}));

    TStringDynArray s;
    ArrayAddUniqueString(s, QStringLiteral("Abc"));
    // Uniqueness ignores case, so the stored "Abc" stays and its position is returned.
    EXPECT_EQ(ArrayAddUniqueString(s, QStringLiteral("aBC")), 0);
    ArrayRemoveString(s, QStringLiteral("ABC"));
    EXPECT_TRUE(s.isEmpty());
    TInt64DynArray l;
    ArrayAddUniqueInt64(l, qint64(1) << 50);
    ArrayRemoveInt64(l, qint64(1) << 50);
    EXPECT_TRUE(l.isEmpty());
}

TEST(DynArrays, SetOperations)
{
    // The old item shows that the result is replaced, not added to.
    TByteDynArray r = {99};
    // The second array is checked against the first only, so its 2 is dropped but both its 3s are
    // kept.
    ArrayUnionByte({1, 2}, {2, 3, 3}, r);
    EXPECT_EQ(r, (TByteDynArray{1, 2, 3, 3}));
    ArrayUnionByte({}, {}, r);
    EXPECT_TRUE(r.isEmpty());
    TWordDynArray w;
    // Order and repeats come from the first array: both 5s stay and 1 drops out.
    ArrayIntersectWord({5, 1, 5, 2}, {5, 2}, w);
    EXPECT_EQ(w, (TWordDynArray{5, 5, 2}));
    ArrayUnionWord({1}, {1, 2}, w);
    EXPECT_EQ(w, (TWordDynArray{1, 2}));
    TIntegerDynArray i;
    // Every 2 goes, unlike ArrayRemoveInteger, which takes out one.
    ArraySubtractInteger({1, 2, 3, 2}, {2}, i);
    EXPECT_EQ(i, (TIntegerDynArray{1, 3}));
    TCardinalDynArray c;
    ArraySubtractCardinal({1, 2}, {}, c);
    EXPECT_EQ(c, (TCardinalDynArray{1, 2}));
    ArrayUnionCardinal({7}, {8}, c);
    EXPECT_EQ(c, (TCardinalDynArray{7, 8}));
    // The result may be one of the arguments.
    TByteDynArray a = {1, 2, 3};
    // Emptying the result before reading the arguments would lose the input here.
    ArrayIntersectByte(a, {3, 1}, a);
    EXPECT_EQ(a, (TByteDynArray{1, 3}));
}

TEST(DynArrays, SortAgainstStdSort)
{
    // The fixed seed gives the same arrays in every run, so a failure can be repeated.
    std::mt19937 rng(42);
    for (int round = 0; round < 100; ++round) {
        // Lengths run from 0 to 99, so empty and one-item arrays can occur too.
        TIntegerDynArray a(static_cast<int>(rng() % 100));
        for (int& x : a)
            x = static_cast<int>(rng());
        TIntegerDynArray expected = a;
        std::sort(expected.begin(), expected.end());
        ArraySortInteger(a, true);
        EXPECT_EQ(a, expected);
        // Equal integers can't be told apart, so the reversed ascending order is the one correct
        // descending order.
        std::reverse(expected.begin(), expected.end());
        ArraySortInteger(a, false);
        EXPECT_EQ(a, expected);
    }
    TByteDynArray b = {3, 1, 2};
    ArraySortByte(b);
    EXPECT_EQ(b, (TByteDynArray{1, 2, 3}));
    TWordDynArray w = {300, 2, 65535};
    ArraySortWord(w, false);
    EXPECT_EQ(w, (TWordDynArray{65535, 300, 2}));
}

TEST(DynArrays, StringsSortByCzechCollation)
{
    TStringDynArray s = {QStringLiteral("chata"), QStringLiteral("hora"), QStringLiteral("cesta"),
                         QStringLiteral("čára"), QStringLiteral("ihned")};
    // Czech treats "ch" as a letter of its own after h, so "chata" follows "hora", and č comes
    // right after c. Plain code order would put "chata" before "hora" and "čára" last.
    ArraySortString(s);
    EXPECT_EQ(s, (TStringDynArray{QStringLiteral("cesta"), QStringLiteral("čára"), QStringLiteral("hora"),
                                  QStringLiteral("chata"), QStringLiteral("ihned")}));
}

TEST(DynArrays, SortedIndexOf)
{
    // The items must already be in ascending order for this search. The value 4 would fall between
    // 3 and 8 and gives -1.
    const TIntegerDynArray a = {-5, 0, 3, 8, 100};
    EXPECT_EQ(ArraySortedIndexOfInteger(a, 8), 3);
    EXPECT_EQ(ArraySortedIndexOfInteger(a, 4), -1);
    EXPECT_EQ(ArraySortedIndexOfWord({1, 3, 5, 7}, 5), 2);
    EXPECT_EQ(ArraySortedIndexOfWord({}, 5), -1);
}

TEST(DynArrays, Reverse)
{
    TByteDynArray b = {1, 2, 3};
    ArrayReverseByte(b);
    EXPECT_EQ(b, (TByteDynArray{3, 2, 1}));
    TWordDynArray w;
    ArrayReverseWord(w);
    EXPECT_TRUE(w.isEmpty());
}

TEST(DynArrays, ToText)
{
    EXPECT_EQ(ArrayToStrInteger({1, -2, 3}, QStringLiteral(";")), QStringLiteral("1;-2;3"));
    EXPECT_EQ(ArrayToStrString({}, QStringLiteral(";")), QString());
    // The decimal sign is a comma, so a comma as separator would make such text ambiguous; a
    // semicolon is used.
    EXPECT_EQ(ArrayToStrDouble({1.5, -0.25, 1e20}, QStringLiteral(";")), QStringLiteral("1,5;-0,25;1E20"));
    EXPECT_EQ(ArrayToStrSmallInt({-32768}, QStringLiteral(",")), QStringLiteral("-32768"));
    EXPECT_EQ(ArrayToStrInt64({qint64(-9000000000LL)}, QStringLiteral(",")), QStringLiteral("-9000000000"));
    EXPECT_EQ(ArrayToStrByte({0, 255}, QStringLiteral(", ")), QStringLiteral("0, 255"));
    EXPECT_EQ(ArrayToStrWord({65535}, QStringLiteral(",")), QStringLiteral("65535"));
    EXPECT_EQ(ArrayToStrCardinal({4294967295u}, QStringLiteral(",")), QStringLiteral("4294967295"));
    // An empty item leaves two separators side by side, which keeps its place when the text is
    // split again.
    EXPECT_EQ(ArrayToStrString({QStringLiteral("a"), QString(), QStringLiteral("b")}, QStringLiteral("|")),
              QStringLiteral("a||b"));
    EXPECT_EQ(DynArrayToStr(dakBoolean, TBooleanDynArray{true, false}, QStringLiteral(";")),
              QStringLiteral("True;False"));
}

TEST(DynArrays, FromText)
{
    TIntegerDynArray i = {9};
    StrToArrayInteger(QStringLiteral("1, 2 ,3"), i, QStringLiteral(","));
    EXPECT_EQ(i, (TIntegerDynArray{1, 2, 3}));
    // Empty text gives an array without items, not one with a single empty item.
    StrToArrayInteger(QString(), i, QStringLiteral(","));
    EXPECT_TRUE(i.isEmpty());
    i = {9};
    // The gap between the commas is an item that is no number. The error leaves the old contents,
    // so nothing is stored before all items convert.
    EXPECT_THROW(StrToArrayInteger(QStringLiteral("1,,2"), i, QStringLiteral(",")), EVariantTypeCastError);
    EXPECT_EQ(i, (TIntegerDynArray{9}));
    // The function needs an array it can change, and the dereferenced pointer supplies one that
    // lives until the end of the call.
    EXPECT_THROW(StrToArrayByte(QStringLiteral("1;256"), *std::make_unique<TByteDynArray>(), QStringLiteral(";")),
                 EVariantOverflowError);

    TStringDynArray s;
    // Three separators make four items, the last one empty. Tabs, blanks and line ends around an
    // item are dropped.
    StrToArrayString(QStringLiteral("a;;\tb \n;"), s, QStringLiteral(";"));
    EXPECT_EQ(s, (TStringDynArray{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
    // The separator is matched with case, and may be longer than one character.
    StrToArrayString(QStringLiteral("xANDyandz"), s, QStringLiteral("and"));
    EXPECT_EQ(s, (TStringDynArray{QStringLiteral("xANDy"), QStringLiteral("z")}));
    StrToArrayString(QStringLiteral("no separator"), s, QStringLiteral(";"));
    EXPECT_EQ(s, (TStringDynArray{QStringLiteral("no separator")}));

    TDoubleDynArray d;
    StrToArrayDouble(QStringLiteral("1,5;-2;3E-2"), d, QStringLiteral(";"));
    EXPECT_EQ(d, (TDoubleDynArray{1.5, -2, 0.03}));
    TSmallIntDynArray si;
    StrToArraySmallInt(QStringLiteral("-32768|32767"), si, QStringLiteral("|"));
    EXPECT_EQ(si, (TSmallIntDynArray{-32768, 32767}));
    TWordDynArray w;
    // A blank also works as separator, so the text has to be split before the blanks around items
    // are trimmed.
    StrToArrayWord(QStringLiteral("1 2"), w, QStringLiteral(" "));
    EXPECT_EQ(w, (TWordDynArray{1, 2}));
    TCardinalDynArray c;
    StrToArrayCardinal(QStringLiteral("4294967295"), c, QStringLiteral(","));
    EXPECT_EQ(c, (TCardinalDynArray{4294967295u}));
    EXPECT_THROW(StrToArrayCardinal(QStringLiteral("-1"), c, QStringLiteral(",")), EVariantOverflowError);
}

TEST(DynArrays, TextFormRoundTrips)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        TDoubleDynArray d;
        TIntegerDynArray i;
        for (unsigned k = rng() % 20; k > 0; --k) {
            // A random 32-bit integer is scaled by a power of two from -20 to 19, which gives
            // large values as well as ones with fractions, of both signs.
            d.append(std::ldexp(static_cast<double>(static_cast<int>(rng())), static_cast<int>(rng() % 40) - 20));
            i.append(static_cast<int>(rng()));
        }
        TDoubleDynArray d2;
        StrToArrayDouble(ArrayToStrDouble(d, QStringLiteral(";")), d2, QStringLiteral(";"));
        // The text keeps 15 significant digits, as the run time writes doubles.
        ASSERT_EQ(d2.size(), d.size());
        for (int k = 0; k < d.size(); ++k)
            EXPECT_NEAR(d2[k], d[k], std::fabs(d[k]) * 1e-14);
        TIntegerDynArray i2;
        StrToArrayInteger(ArrayToStrInteger(i, QStringLiteral(",")), i2, QStringLiteral(","));
        EXPECT_EQ(i2, i);
    }
}

TEST(DynArrays, MakeStringArray)
{
    TStringDynArray r = {QStringLiteral("old")};
    MakeStringArray({QStringLiteral("a"), QStringLiteral("b")}, r);
    EXPECT_EQ(r, (TStringDynArray{QStringLiteral("a"), QStringLiteral("b")}));
    MakeStringArray({}, r);
    EXPECT_TRUE(r.isEmpty());
}

} // namespace

} // namespace dynarraystest
