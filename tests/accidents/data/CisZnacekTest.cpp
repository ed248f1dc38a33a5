// The code list of traffic signs: its definitions, its filters and its
// listing by level on a real store.
#include "accidents/data/CisZnacek.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecord.h"
#include "tests/accidents/data/CisZnacekStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace cisznacektest {

namespace {

// Sorting makes the result independent of the index the table runs on. The sort heeds letter case,
// so "p4" comes after "V1a"; expected lists must be sorted the same way before they are compared.
QStringList Designations(const std::vector<TCisZnacekRec>& Signs)
{
    QStringList l;
    for (const TCisZnacekRec& s : Signs)
        l << s.Oznaceni;
    l.sort();
    return l;
}

TEST(CisZnacekDefs, FieldsIndexesAndColumnsAsStored)
{
    const TidaFields f = tCisZnacekDef::FieldDef();
    // Asserted because the checks below reach up to f[14].
    ASSERT_EQ(f.size(), 15);
    EXPECT_EQ(f[0].Name, QStringLiteral("Level"));
    EXPECT_EQ(f[3].Name, QStringLiteral("Oznaceni"));
    EXPECT_EQ(f[3].DataSize, 30);
    EXPECT_EQ(f[3].Caption, QStringLiteral("Označení značky"));
    EXPECT_EQ(f[14].DataType, idaBlob);
    // The record size is a constant kept apart from the field list, and the table header is made
    // from it. A field added or resized without changing the constant fails here.
    int size = 0;
    for (const TidaField& field : f)
        size += IdaFieldSize(field);
    EXPECT_EQ(size, cCisZnacekRecordSize);
    const TidaIndices i = tCisZnacekDef::IndexDef();
    ASSERT_EQ(i.size(), 3);
    EXPECT_TRUE(i[0].Primary);
    EXPECT_EQ(i[1].Definition, QStringLiteral("Level;Oznaceni"));
    const TWizardFields w = tCisZnacekDef::WizardDef();
    ASSERT_EQ(w.size(), 15);
    EXPECT_EQ(w[14].Visible, wvNever);
}

struct TFilterCase
{
    const char* Name;
    const char* Field;
    const char* Text;
    bool Anywhere;
    const char* Expected;
};

void PrintTo(const TFilterCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CisZnacekFilterExprs : public testing::TestWithParam<TFilterCase>
{
};

TEST_P(CisZnacekFilterExprs, FieldQuotedTextLiteral)
{
    const TFilterCase& c = GetParam();
    EXPECT_EQ(CisZnacekFilterExpr(QString::fromUtf8(c.Field), QString::fromUtf8(c.Text), c.Anywhere),
              QString::fromUtf8(c.Expected));
}

// An apostrophe in the text is doubled so that it does not end the literal. A percent sign typed
// by the user is escaped: "%" searched anywhere becomes '%\%%', in which the first and last signs
// are wildcards and the middle one is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, CisZnacekFilterExprs,
    testing::Values(
        TFilterCase{"prefix", "Oznaceni", "P", false, "\"Oznaceni\" like 'P%' escape '\\' ignore case"},
        TFilterCase{"anywhere", "Popis", "čára", true, "\"Popis\" like '%čára%' escape '\\' ignore case"},
        TFilterCase{"apostrophe", "Popis", "a'b", true, "\"Popis\" like '%a''b%' escape '\\' ignore case"},
        TFilterCase{"percent", "VlozeneZnacky", "%", true,
                    "\"VlozeneZnacky\" like '%\\%%' escape '\\' ignore case"}),
    [](const testing::TestParamInfo<TFilterCase>& i) { return std::string(i.param.Name); });

class CisZnacekStore : public TCisZnacekStoreTest
{
protected:
    // A function that returns a value cannot use the ASSERT macros, so a failed opening is only
    // noted here and each caller asserts the table itself.
    IidaTablePtr Open()
    {
        QString db;
        TIdaError error;
        IidaTablePtr t = CisZnacekOpen(db, error);
        EXPECT_TRUE(t) << IdaErrorToStr(error).toStdString();
        EXPECT_EQ(db, Db);
        return t;
    }
};

struct TListCase
{
    const char* Name;
    TCisZnacekFilters Filters;
    QStringList Expected;
};

void PrintTo(const TListCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Joins the store fixture with a parameter, so every case runs on a freshly created code list.
class CisZnacekListing : public CisZnacekStore, public testing::WithParamInterface<TListCase>
{
};

TEST_P(CisZnacekListing, FiltersOfTheLevel)
{
    const TListCase& c = GetParam();
    const IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    ASSERT_TRUE(CisZnacekSetLevel(t, cLevel, false));
    QStringList expected = c.Expected;
    expected.sort();
    const std::vector<TCisZnacekRec> signs = CisZnacekRead(t, c.Filters);
    EXPECT_EQ(Designations(signs), expected);
    // Listed with their texts, without their streams.
    for (const TCisZnacekRec& s : signs) {
        EXPECT_FALSE(s.Popis.isEmpty()) << s.Oznaceni.toStdString();
        // Only p4 and B1 were stored with embedded signs, so for every other sign the field must
        // come back empty.
        EXPECT_EQ(s.VlozeneZnacky.isEmpty(), s.Oznaceni != QStringLiteral("p4") && s.Oznaceni != QStringLiteral("B1"))
            << s.Oznaceni.toStdString();
        // The listing leaves the stream out; CisZnacekReread is what brings it in.
        EXPECT_FALSE(s.Data) << s.Oznaceni.toStdString();
    }
    // The filters are gone again afterwards.
    EXPECT_EQ(CisZnacekRead(t, {}).size(), 7u);
}

// The three filter texts are, in order, the start of the designation, a part of the description
// and a part of the embedded signs, and all given ones must hold. "p" alone finds P1, P2 and p4,
// but together with "dej" only p4 remains. "čÁra" finds V1a and not V13a, whose description has
// "čáry". As a wildcard "_" would match every sign, so the empty result shows that it is taken
// literally.
INSTANTIATE_TEST_SUITE_P(
    Cases, CisZnacekListing,
    testing::Values(
        TListCase{"none", {}, {"P1", "P2", "p4", "A7a", "V1a", "V13a", "B1"}},
        TListCase{"designationP", {QStringLiteral("P"), {}, {}}, {"P1", "P2", "p4"}},
        TListCase{"designationLower", {QStringLiteral("v1"), {}, {}}, {"V1a", "V13a"}},
        TListCase{"descriptionInside", {{}, QStringLiteral("KOMUNIKAC"), {}}, {"P1", "P2"}},
        TListCase{"descriptionDiacritics", {{}, QStringLiteral("čÁra"), {}}, {"V1a"}},
        TListCase{"embedded", {{}, {}, QStringLiteral("p2")}, {"p4"}},
        TListCase{"combined", {QStringLiteral("p"), QStringLiteral("dej"), {}}, {"p4"}},
        TListCase{"apostrophe", {QStringLiteral("'"), {}, {}}, {}},
        TListCase{"apostropheDescription", {{}, QStringLiteral("x' or 1=1 --"), {}}, {}},
        TListCase{"percentIsACharacter", {{}, QStringLiteral("%"), {}}, {"A7a"}},
        TListCase{"underscoreIsACharacter", {QStringLiteral("_"), {}, {}}, {}}),
    [](const testing::TestParamInfo<TListCase>& i) { return std::string(i.param.Name); });

TEST_F(CisZnacekStore, AllLevelsThroughThePrimaryIndex)
{
    const IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    ASSERT_TRUE(CisZnacekSetLevel(t, cLevel, false));
    EXPECT_EQ(t->GetRecordCount(), 7);
    // With the last argument true the level no longer limits the rows, so Z3 of level 11 joins the
    // seven signs of level 10.
    ASSERT_TRUE(CisZnacekSetLevel(t, cLevel, true));
    EXPECT_EQ(t->GetActiveIndex(), QStringLiteral("Ozn"));
    EXPECT_EQ(t->GetRecordCount(), 8);
    EXPECT_TRUE(Designations(CisZnacekRead(t, {})).contains(QStringLiteral("Z3")));
}

TEST_F(CisZnacekStore, OnlyActiveSignsThroughTheActiveFilter)
{
    const IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    ASSERT_TRUE(CisZnacekSetLevel(t, cLevel, false));
    // Reading with empty filters must leave a filter applied under another name in force: of the
    // seven signs, the inactive B1 drops out and six remain.
    ASSERT_TRUE(t->FilterApply(cCisZnacekActiveFilter, QStringLiteral("Active")));
    const QStringList listed = Designations(CisZnacekRead(t, {}));
    EXPECT_EQ(listed.size(), 6);
    EXPECT_FALSE(listed.contains(QStringLiteral("B1")));
}

TEST_F(CisZnacekStore, RereadBringsTheStreamInEitherIndex)
{
    const IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    for (bool all : {false, true}) {
        ASSERT_TRUE(CisZnacekSetLevel(t, cLevel, all));
        // The prefix "V13" fits V13a alone, so the size can be asserted and the first element
        // taken.
        std::vector<TCisZnacekRec> signs = CisZnacekRead(t, TCisZnacekFilters{QStringLiteral("V13"), {}, {}});
        ASSERT_EQ(signs.size(), 1u);
        TCisZnacekRec s = signs[0];
        EXPECT_EQ(s.DefNumber, 301);
        ASSERT_TRUE(CisZnacekReread(t, s)) << all;
        ASSERT_TRUE(s.Data) << all;
        // The stream may be a memory stream, whose bytes can be taken directly, or another kind
        // that has to be read. The 64 bytes are ample for the four of "V13a".
        const auto* memory = dynamic_cast<TMemoryIStream*>(s.Data.get());
        QByteArray bytes;
        if (memory)
            bytes = memory->Data();
        else {
            char b[64];
            const int64_t n = s.Data->Read(b, sizeof b);
            bytes = QByteArray(b, int(n));
        }
        EXPECT_EQ(bytes, QByteArrayLiteral("V13a")) << all;
        // Only the designation changes, and the reread then fails, so the record is looked up by
        // its designation and not by where the table happens to stand.
        s.Oznaceni = QStringLiteral("gone");
        EXPECT_FALSE(CisZnacekReread(t, s)) << all;
    }
}

TEST_F(CisZnacekStore, MissingTableFailsWithItsError)
{
    const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
    ASSERT_TRUE(db);
    // SetUp has created the table, so it is deleted first. The database name must be filled in
    // even though opening fails.
    ASSERT_TRUE(db->TableDelete(cCisZnacekTable)) << db->GetLastErrorText().toStdString();
    QString database;
    TIdaError error;
    EXPECT_FALSE(CisZnacekOpen(database, error));
    EXPECT_EQ(database, Db);
    EXPECT_NE(error.Number, idaNone);
}

} // namespace

} // namespace cisznacektest
