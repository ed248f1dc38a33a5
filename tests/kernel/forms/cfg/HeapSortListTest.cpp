/*
 * Checks THeapSortList, a list of "name=value" items kept in the order of their names. Outside a
 * batch an Add puts its item in its place and lookups work at once. Between BeginWrite and
 * EndWrite items are just appended, and lookups fail with a log line until EndWrite has closed the
 * batch. The tests read the list back by index, so they check the order as well as the content,
 * and the last one holds 2000 random names against the list's own comparison.
 */
#include "kernel/forms/cfg/HeapSortList.h"

#include "support/LogCapture.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace heapsortlisttest {

namespace {

QStringList items(const THeapSortList& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.GetItems(i);
    return out;
}

} // namespace

TEST(HeapSortList, SingleAddsLandInNameOrderAfterEqualNames)
{
    THeapSortList list;
    list.Add(QStringLiteral("b=1"));
    list.Add(QStringLiteral("a=2"));
    list.Add(QStringLiteral("c=3"));
    EXPECT_EQ(items(list), QStringList({"a=2", "b=1", "c=3"}));

    THeapSortList dup;
    dup.Add(QStringLiteral("a=1"));
    dup.Add(QStringLiteral("A=2"));
    EXPECT_EQ(items(dup), QStringList({"a=1", "A=2"}));
    // With two equal names the lookup may land on either, so a caller must not take the result for
    // the first of them.
    const int found = dup.IndexOfName(QStringLiteral("a"));
    EXPECT_TRUE(found == 0 || found == 1);

    karbo::test::LogCapture log;
    // The later item wins: "a=1" goes, "A=2" stays, and one log line names the duplicate.
    dup.RemoveDuplicates();
    EXPECT_EQ(items(dup), QStringList({"A=2"}));
    EXPECT_EQ(log.Lines(), QStringList({QStringLiteral("Duplicita v tříděném seznamu u položky a")}));
}

TEST(HeapSortList, NamesCompareWithoutCaseByTheCzechOrderSeekRespectsCase)
{
    THeapSortList list;
    for (const char* item : {"abc=1", "chata=2", "hrad=3", "Čáp=4", "cesta=5", "a=6"})
        list.Add(QString::fromUtf8(item));
    // "ch" sorts after "h", "č" after "c".
    EXPECT_EQ(items(list), QStringList({"a=6", "abc=1", "cesta=5", "Čáp=4", "hrad=3", "chata=2"}));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("A")), 0);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("čÁP")), 3);
    EXPECT_EQ(list.GetValues(QStringLiteral("CHATA")), QStringLiteral("2"));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("b")), -1);
    // Seek compares with the start of the whole item, value included, and minds the case: "ab"
    // finds "abc=1" at 1, while "A" finds nothing although IndexOfName gives 0 for it.
    EXPECT_EQ(list.Seek(QStringLiteral("A")), -1);
    EXPECT_EQ(list.Seek(QStringLiteral("ab")), 1);
    EXPECT_EQ(list.Seek(QStringLiteral("abcd")), -1);
    EXPECT_EQ(list.Seek(QStringLiteral("hrad=3")), 4);
}

TEST(HeapSortList, BatchesSortOnceAndLookupsInsideFailWithALogLine)
{
    karbo::test::LogCapture log;
    THeapSortList list;
    list.BeginWrite();
    list.Add(QStringLiteral("c=1"));
    list.Add(QStringLiteral("a=2"));
    list.Add(QStringLiteral("b=3"));
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("a")), -1);
    EXPECT_EQ(list.Seek(QStringLiteral("a")), -1);
    int last = 0;
    EXPECT_EQ(list.IndexOfNextName(QStringLiteral("a"), last), -1);
    list.SetValues(QStringLiteral("a"), QStringLiteral("9")); // appends a second item
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(log.Lines(), QStringList({"THeapSortList: IndexOf - heap is not sorted",
                                        "THeapSortList.Seek - heap is not sorted",
                                        "THeapSortList: IndexOf - heap is not sorted",
                                        "THeapSortList: IndexOf - heap is not sorted"}));
    // With false the batch is sorted now. The checks read names alone, which leaves the order of
    // the two "a" items open.
    list.EndWrite(false);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.GetNames(0), QStringLiteral("a"));
    EXPECT_EQ(list.GetNames(1), QStringLiteral("a"));
    EXPECT_EQ(list.GetNames(2), QStringLiteral("b"));
    EXPECT_EQ(list.GetNames(3), QStringLiteral("c"));

    THeapSortList vouched;
    vouched.BeginWrite();
    vouched.Add(QStringLiteral("c=1"));
    vouched.Add(QStringLiteral("a=2"));
    // With true the caller vouches for the order and no sort takes place: "c" stays before "a",
    // yet Sorted() says true.
    vouched.EndWrite(true);
    EXPECT_TRUE(vouched.Sorted());
    EXPECT_EQ(items(vouched), QStringList({"c=1", "a=2"}));
}

TEST(HeapSortList, IndexOfNextNameWalksOneName)
{
    THeapSortList list;
    list.SetText(QStringLiteral("a=1\r\na=2\r\nb=3"));
    // The position goes in and comes out, so it must be 0 before a new name. The failed third call
    // leaves 2, the index of "b=3"; a name that is not there leaves 3, the count.
    int last = 0;
    EXPECT_EQ(list.IndexOfNextName(QStringLiteral("A"), last), 0);
    EXPECT_EQ(list.IndexOfNextName(QStringLiteral("A"), last), 1);
    EXPECT_EQ(list.IndexOfNextName(QStringLiteral("A"), last), -1);
    EXPECT_EQ(last, 2);
    last = 0;
    EXPECT_EQ(list.IndexOfNextName(QStringLiteral("c"), last), -1);
    EXPECT_EQ(last, 3);
}

TEST(HeapSortList, TextFormCutsLinesAtEveryBreak)
{
    struct Case
    {
        QString text;
        QStringList items;
    };
    // "\r\n" is one break, and "\r", "\n" and a zero character each break a line too. An empty
    // line between breaks becomes an item and sorts first, but the break that ends the text adds
    // none: "a\n\n" gives "" and "a".
    const Case cases[] = {
        {QStringLiteral("x=1\r\n\r\ny=2\r\n"), {"", "x=1", "y=2"}},
        {QStringLiteral("b\ra\nc"), {"a", "b", "c"}},
        {QStringLiteral("a\n\n"), {"", "a"}},
        {QString(), {}},
        {QStringLiteral("a=1") + QChar(0) + QStringLiteral("b=2"), {"a=1", "b=2"}},
    };
    for (const Case& c : cases) {
        THeapSortList list;
        list.SetText(c.text);
        EXPECT_EQ(items(list), c.items) << c.text.toStdString();
        EXPECT_FALSE(list.BlockWrite());
    }
    THeapSortList list;
    list.SetText(QStringLiteral("x=1\r\n\r\ny=2\r\n"));
    // Each item ends with "\r\n", so the empty item in front shows as a bare line break.
    EXPECT_EQ(list.GetText(), QStringLiteral("\r\nx=1\r\ny=2\r\n"));
    EXPECT_EQ(THeapSortList().GetText(), QString());
}

TEST(HeapSortList, ItemsWithoutEqualsAndValueAccess)
{
    THeapSortList list;
    list.Add(QStringLiteral("jen"));
    list.Add(QStringLiteral("k=v=w"));
    EXPECT_EQ(list.GetNames(0), QStringLiteral("jen"));
    EXPECT_EQ(list.GetValueOfIndex(0), QString());
    // An item without "=" is all name. Setting its value adds the "=", giving "jen=x".
    list.SetValueOfIndex(0, QStringLiteral("x"));
    EXPECT_EQ(list.GetItems(0), QStringLiteral("jen=x"));
    EXPECT_EQ(list.GetValues(QStringLiteral("K")), QStringLiteral("v=w"));
    // The name is rewritten as the caller spells it: "k=v=w" becomes "K=1". The value had started
    // after the first "=".
    list.SetValues(QStringLiteral("K"), QStringLiteral("1"));
    EXPECT_EQ(list.GetItems(1), QStringLiteral("K=1"));
    EXPECT_TRUE(list.Exists(QStringLiteral("k")));
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Exists(QStringLiteral("jen")));
}

TEST(HeapSortList, CapacityGrowsByCountButAtLeastTwenty)
{
    THeapSortList list;
    EXPECT_EQ(list.Capacity(), 0);
    for (int i = 0; i < 20; ++i)
        list.Add(QStringLiteral("n%1=1").arg(i));
    EXPECT_EQ(list.Capacity(), 20);
    // The twenty-first item no longer fits: 20 places plus the count of 20 make 40.
    list.Add(QStringLiteral("x=1"));
    EXPECT_EQ(list.Capacity(), 40);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(HeapSortList, RandomBatchesSortLikeTheCollationAndFindEveryName)
{
    // A fixed seed gives the same names in each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    const QString letters = QStringLiteral("abcčdhchřsšzž");
    THeapSortList list;
    QStringList names;
    list.BeginWrite();
    for (int i = 0; i < 2000; ++i) {
        QString name;
        const int len = 1 + rng.bounded(6);
        for (int k = 0; k < len; ++k)
            name += letters.at(rng.bounded(int(letters.size())));
        // The number makes each name unique, since the letters hold no digits; a lookup can then
        // have just one right value.
        name += QString::number(i);
        names << name;
        list.Add(name + QStringLiteral("=") + QString::number(i));
    }
    list.EndWrite(false);
    for (int i = 0; i + 1 < list.Count(); ++i)
        ASSERT_LE(THeapSortList::CompareNames(list.GetNames(i), list.GetNames(i + 1)), 0) << i;
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(list.GetValues(names.at(i).toUpper()), QString::number(i)) << names.at(i).toStdString();
}

} // namespace heapsortlisttest
