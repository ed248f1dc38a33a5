// The register's fixed code books on a real code-book table: empty books get
// their fixed items, a book whose fixed text differs is rewritten, further
// items keep their text with their position as order, and a book in order
// keeps its items with only orders and missing stamps given.
#include "RegisterFixture.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/registers/WCERequiredCodebooks.h"

namespace wcerequiredcodebookstest {

namespace {

const QString Finance = QStringLiteral("PKUZDROJFINANCOVANI");
const QString Legislative = QStringLiteral("PKUTYPLEGISLATIV");

class WCERequiredBooks : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        TIdaError e;
        Books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Books) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        Books.reset();
        RegisterWorld::TearDown();
    }
    // Writes an active item with the same time in both stamps. The default 0 means a missing
    // stamp, which is what the last test relies on.
    void Put(const QString& Book, int64_t Code, const QString& Text, int32_t Order, TDateTime Updated = 0)
    {
        TCodeBookRec r;
        r.CodeBookName = Book;
        r.Code = Code;
        r.Text = Text;
        r.Order = Order;
        r.Active = true;
        r.History.UpdateTime = Updated;
        r.History.CreationTime = Updated;
        ASSERT_TRUE(Books->Write(r));
    }
    // The result of Read is not passed on, so a book that cannot be read looks empty here. Callers
    // assert the size before they index.
    TCodeBookRecs Items(const QString& Book)
    {
        TCodeBookRecs r;
        Books->Read(Book, r);
        return r;
    }
    std::shared_ptr<ICodeBookMgr> Books;
};

TEST_F(WCERequiredBooks, EmptyBooksGetTheirFixedItems)
{
    ASSERT_TRUE(WCERequiredCodebooks(*Books));
    const TCodeBookRecs l = Items(Legislative);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Text, "Neurčeno");
    EXPECT_EQ(l[0].CodeBookCaption, "PKU\\Typ legislativního dokumentu");
    const TCodeBookRecs f = Items(Finance);
    ASSERT_EQ(f.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f[size_t(i)].Code, i);
        // The codes run from 0 without a gap, so a code is also the index of its fixed name.
        EXPECT_EQ(f[size_t(i)].Text, WCESourceFinanceNames[size_t(i)]);
        EXPECT_EQ(f[size_t(i)].Order, i);
        EXPECT_TRUE(f[size_t(i)].Active);
        EXPECT_GT(f[size_t(i)].History.UpdateTime, 0);
        // Both stamps of a newly made item hold the same moment.
        EXPECT_EQ(f[size_t(i)].History.CreationTime, f[size_t(i)].History.UpdateTime);
    }
}

TEST_F(WCERequiredBooks, AFixedTextWithATrailingBlankIsRewrittenAndAFurtherItemKeepsItsText)
{
    // The orders 5, 6, 7 and 9 are deliberately off, so the 0 and 3 expected below can only come
    // from the items' positions.
    Put(Finance, 0, QStringLiteral("Neurčeno"), 5);
    Put(Finance, 1, QStringLiteral("Běžné prostředky "), 6);
    Put(Finance, 2, QStringLiteral("Kapitálové"), 7);
    Put(Finance, 3, QStringLiteral("Evropské fondy"), 9);
    ASSERT_TRUE(WCERequiredCodebooks(*Books));
    const TCodeBookRecs f = Items(Finance);
    ASSERT_EQ(f.size(), 4u);
    // The texts are compared exactly: one trailing blank is enough of a difference to have the
    // item rewritten.
    EXPECT_EQ(f[1].Text, "Běžné prostředky");
    EXPECT_EQ(f[2].Text, "Kapitálové prostředky");
    // Code 3 lies beyond the three fixed items, so there is no fixed text to put in its place and
    // only its order changes, from 9 to 3.
    EXPECT_EQ(f[3].Text, "Evropské fondy");
    EXPECT_EQ(f[3].Order, 3);
    EXPECT_EQ(f[0].Order, 0);
}

TEST_F(WCERequiredBooks, ABookInOrderGetsOnlyOrdersAndMissingStamps)
{
    Put(Finance, 0, QStringLiteral("Neurčeno"), 10, 45000);
    Put(Finance, 1, QStringLiteral("Běžné prostředky"), 11, 45000);
    // The only item without a stamp; the two above carry 45000, so filling in a missing stamp can
    // be told from overwriting one.
    Put(Finance, 2, QStringLiteral("Kapitálové prostředky"), 12);
    TCodeBookRec inactive;
    ASSERT_TRUE(Books->Read(Finance, 1, inactive));
    // Put writes active items only, so the item is read back and switched off. Filling an empty
    // book sets Active, so the flag serves as a marker: it would not stay off if the item were
    // written anew.
    inactive.Active = false;
    ASSERT_TRUE(Books->Write(inactive));
    ASSERT_TRUE(WCERequiredCodebooks(*Books));
    const TCodeBookRecs f = Items(Finance);
    ASSERT_EQ(f.size(), 3u);
    // The item was in order: not rewritten, so it stays inactive.
    EXPECT_FALSE(f[1].Active);
    EXPECT_EQ(f[1].Order, 1);
    // An existing stamp is kept as it was, even though the item's order went from 10 to its
    // position.
    EXPECT_EQ(f[0].History.UpdateTime, 45000);
    EXPECT_GT(f[2].History.UpdateTime, 0);
    EXPECT_EQ(f[2].Order, 2);
}

} // namespace

} // namespace wcerequiredcodebookstest
