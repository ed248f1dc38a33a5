// The outside code books of the asset register on a real store: the
// lookups and their memory, ranges of one code book, writes, the caption
// query with hostile names, and opening without creating.
#include "RegisterFixture.h"
#include "kernel/registers/PECodeFile.h"

namespace pecodefiletest {

namespace {

// Runs the code book table of the asset register on a real store, with most tests starting from
// four rows in three code books. The tests call the file through its interface and use a second
// pointer to the same object to see its cache, its nesting count and the lookup by code. A lookup
// by number leaves its result in the cache whether or not the row exists, and a write empties the
// cache, so the tests look at it between calls. The base fixture is set up before the file is
// opened and torn down after the file is released.
class PECodes : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        TIdaError e;
        File = TPECodeFile::Open(ftUndetermined, Db, e, PECodeFileTable);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        // The cast to a reference throws if the object is of another class, so Impl is not null in
        // the tests. It owns nothing and is valid only as long as File holds the object.
        Impl = &dynamic_cast<TPECodeFile&>(*File);
        // Three code books.
        ASSERT_TRUE(File->Add("KodPohybu", "Kódy pohybu", "5121;100;x;Nákup nového majetku", "5121", 1));
        // The arguments are the book, its caption, the content, the code and the number, so 5371
        // is the code here and 2 the number.
        ASSERT_TRUE(File->Add("KodPohybu", "Kódy pohybu", "5371;355;x;Snížení ceny", "5371", 2));
        ASSERT_TRUE(File->Add("TypDokl", "Typy dokladů", "100;Příjemka", "100", 1));
        ASSERT_TRUE(File->Add("SkupMaj", "Skupiny majetku", "8;Stavby;vodovody", "8", 4));
    }
    void TearDown() override
    {
        // Cleared first because it points into the object that File releases next.
        Impl = nullptr;
        File.reset();
        RegisterWorld::TearDown();
    }
    IPECodeFilePtr File;
    TPECodeFile* Impl = nullptr;
};

} // namespace

TEST(PECodeDefinition, SixColumnsTwoIndexesAndTheContentParts)
{
    ASSERT_EQ(PECodeFileFields().size(), 6);
    EXPECT_EQ(PECodeFileFields()[5].Mode, fmCalculated);
    ASSERT_EQ(PECodeFileIndices().size(), 2);
    EXPECT_TRUE(PECodeFileIndices()[0].Primary);
    EXPECT_TRUE(PECodeFileIndices()[0].Unique);
    EXPECT_FALSE(PECodeFileIndices()[1].Unique);
    // Parts are split at semicolons and counted from 0, so part 3 of "5121;100;x;Nákup" is the
    // fourth. An index past the last part gives an empty text.
    EXPECT_EQ(PECodePart("5121;100;x;Nákup", 3), "Nákup");
    EXPECT_EQ(PECodePart("5121;100", 3), "");
    // The rest is all that follows the first semicolon, with later semicolons kept. Without a
    // semicolon it is empty.
    EXPECT_EQ(PECodeRest("8;Stavby;vodovody"), "Stavby;vodovody");
    EXPECT_EQ(PECodeRest("8"), "");
}

TEST_F(PECodes, AMissedEntryIsRememberedWithTheFirstDefaultUntilAWrite)
{
    QString v;
    File->Content("TypDokl", 9, v, "první");
    EXPECT_EQ(v, "první");
    // The book differs in case and the default is another, yet the first answer returns. The cache
    // is matched without regard to case and goes before the default.
    File->Content("typdokl", 9, v, "druhá");
    EXPECT_EQ(v, "první");
    File->Content("TypDokl", 1, v, "");
    EXPECT_EQ(v, "100;Příjemka");
    ASSERT_EQ(Impl->Cache().size(), 2);
    // Two entries, because the second call was answered from the cache. Number 1 was looked up
    // last and so stands in front of number 9.
    EXPECT_EQ(Impl->Cache()[0].Number, 1);
    // The write must drop the remembered default, or number 9 would go on answering "první"
    // although its row now exists.
    ASSERT_TRUE(File->Add("TypDokl", "Typy dokladů", "9;Výdejka", "9", 9));
    EXPECT_TRUE(Impl->Cache().isEmpty());
    File->Content("TypDokl", 9, v, "druhá");
    EXPECT_EQ(v, "9;Výdejka");
    // By code, through the other index.
    Impl->Content("KodPohybu", QStringLiteral("5371"), v, "-");
    EXPECT_EQ(v, "5371;355;x;Snížení ceny");
    Impl->Content("KodPohybu", QStringLiteral("9999"), v, "-");
    EXPECT_EQ(v, "-");
}

TEST_F(PECodes, AFullCacheKeepsAHundredWithTheNewestFirst)
{
    int bound = -1;
    // A fixed answer of 7 makes the replaced slot predictable, and the captured bound stays at -1
    // until a position is asked for.
    Impl->SetRandomPosition([&](int Bound) {
        bound = Bound;
        return 7;
    });
    QString v;
    for (int i = 1; i <= 100; ++i)
        File->Content("X", i, v, QString::number(i));
    ASSERT_EQ(Impl->Cache().size(), 100);
    EXPECT_EQ(Impl->Cache()[0].Number, 100);
    EXPECT_EQ(bound, -1);
    // Both records are copied, since the next lookup rearranges the list they come from.
    const TPECodeFileRec formerFirst = Impl->Cache()[0];
    const TPECodeFileRec replaced = Impl->Cache()[7];
    File->Content("X", 101, v, "101");
    ASSERT_EQ(Impl->Cache().size(), 100);
    EXPECT_EQ(bound, 99);
    EXPECT_EQ(Impl->Cache()[0].Number, 101);
    // The new entry takes the front, the former front moves to the drawn slot 7, and the entry
    // that was there drops out. The size stays 100.
    EXPECT_EQ(Impl->Cache()[7], formerFirst);
    EXPECT_FALSE(Impl->Cache().contains(replaced));
    // The lost one is read again; the kept ones come from memory.
    File->Content("X", replaced.Number, v, "znovu");
    EXPECT_EQ(v, "znovu");
    File->Content("X", 101, v, "jinak");
    EXPECT_EQ(v, "101");
}

TEST_F(PECodes, LastNumberOfACodeBook)
{
    EXPECT_EQ(File->GetLastNumber("Prázdný"), 1);
    ASSERT_TRUE(File->Add("N", "", "a", "a", 1));
    ASSERT_TRUE(File->Add("N", "", "b", "b", 2));
    ASSERT_TRUE(File->Add("N", "", "c", "c", 7));
    // The result is the next free number, one above the highest: 1, 2 and 7 give 8, and the gap
    // from 3 to 6 is not filled. A book without rows gives 1.
    EXPECT_EQ(File->GetLastNumber("N"), 8);
    EXPECT_EQ(File->GetLastNumber("KodPohybu"), 3);
    EXPECT_EQ(File->GetDataSource() ? File->GetLastNumber("Nic") : 0, 1);
}

TEST_F(PECodes, ListAndReadAllGiveTheWholeCodeBookInNumberOrder)
{
    ASSERT_TRUE(File->Lock());
    // Rows go in from the highest number down, so the ascending order checked below cannot come
    // from the order of insertion.
    for (int i = 2500; i >= 1; --i)
        ASSERT_TRUE(File->Add("Velký", "Velký", QStringLiteral("obsah %1").arg(i), QString::number(i), i));
    File->Unlock();
    QStringList items;
    File->List("Velký", items, true);
    ASSERT_EQ(items.size(), 2500);
    EXPECT_EQ(items.first(), "1=obsah 1");
    EXPECT_EQ(items[999], "1000=obsah 1000");
    EXPECT_EQ(items[1000], "1001=obsah 1001");
    EXPECT_EQ(items.last(), "2500=obsah 2500");
    // The same list is passed again and still ends with 2500 items, so List replaces what it held.
    // With false the "number=" prefix is left out.
    File->List("Velký", items, false);
    ASSERT_EQ(items.size(), 2500);
    EXPECT_EQ(items[1], "obsah 2");
    TPECodeFileRecs recs;
    ASSERT_TRUE(File->ReadAll("KodPohybu", recs));
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[1].Code, "5371");
    // A book without rows is a success with an empty list, and the two records read before are
    // gone.
    ASSERT_TRUE(File->ReadAll("Nic", recs));
    EXPECT_TRUE(recs.isEmpty());
}

TEST_F(PECodes, ReadsByNumberAndCodeAndTheWrites)
{
    TPECodeFileRec r;
    ASSERT_TRUE(File->Read("KodPohybu", 2, r));
    EXPECT_EQ(r, (TPECodeFileRec{"KodPohybu", "Kódy pohybu", 2, "5371", "5371;355;x;Snížení ceny"}));
    ASSERT_TRUE(File->Read("KodPohybu", QStringLiteral("5121"), r));
    EXPECT_EQ(r.Number, 1);
    EXPECT_FALSE(File->Read("KodPohybu", 3, r));
    // A failed read resets the record, so the row read just before cannot be taken for the result.
    EXPECT_EQ(r, TPECodeFileRec());
    EXPECT_FALSE(File->Read("KodPohybu", QStringLiteral("1"), r));
    EXPECT_EQ(r, TPECodeFileRec());
    EXPECT_FALSE(File->Add("KodPohybu", "", "dvakrát", "", 1));

    ASSERT_TRUE(File->Replace("TypDokl", "Typy dokladů", "100;Přijatá faktura", 1));
    ASSERT_TRUE(File->Read("TypDokl", 1, r));
    EXPECT_EQ(r.Content, "100;Přijatá faktura");
    // Replace is given no code, and the row's former code "100" ends up empty.
    EXPECT_EQ(r.Code, "");
    ASSERT_TRUE(File->Write({"TypDokl", "Typy dokladů", 2, "355", "355;Opravný doklad"}));
    EXPECT_TRUE(File->Exists("TypDokl", 2));
    ASSERT_TRUE(File->Modify({"TypDokl", "Typy dokladů", 2, "355", "355;Dobropis"}));
    ASSERT_TRUE(File->Read("TypDokl", 2, r));
    EXPECT_EQ(r.Content, "355;Dobropis");
    // Modify reports success for a row that does not exist, but does not add it, unlike Write
    // above.
    EXPECT_TRUE(File->Modify({"TypDokl", "", 77, "", "nikde"}));
    EXPECT_FALSE(File->Exists("TypDokl", 77));
    QString v;
    File->Content("TypDokl", 2, v, "");
    EXPECT_FALSE(Impl->Cache().isEmpty());
    ASSERT_TRUE(File->Delete("TypDokl", 2));
    EXPECT_TRUE(Impl->Cache().isEmpty());
    EXPECT_FALSE(File->Delete("TypDokl", 2));

    ASSERT_TRUE(File->Clear("KodPohybu"));
    EXPECT_FALSE(File->Exists("KodPohybu", 1));
    EXPECT_TRUE(File->Exists("SkupMaj", 4));
    ASSERT_TRUE(File->Clear());
    EXPECT_FALSE(File->Exists("SkupMaj", 4));
}

TEST_F(PECodes, LockKeepsTheBracketOpenUntilUnlock)
{
    // Counts are compared with the value at the start, so the test does not depend on it being
    // zero.
    const int before = Impl->InWork();
    ASSERT_TRUE(File->Lock());
    EXPECT_EQ(Impl->InWork(), before + 1);
    File->Unlock();
    EXPECT_EQ(Impl->InWork(), before);
    // An unlock without a lock closes nothing.
    File->Unlock();
    EXPECT_EQ(Impl->InWork(), before);
}

namespace {

struct TCaptionCase
{
    const char* Name;
    QString Book;
    QString Caption;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TCaptionCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// PECodes already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PECodeCaptions : public PECodes, public testing::WithParamInterface<TCaptionCase>
{
};

} // namespace

TEST_P(PECodeCaptions, AreTheCaptionOfTheNamedCodeBookOnly)
{
    ASSERT_TRUE(File->Add("Rok 'O'", "S uvozovkami", "1", "1", 1));
    QString caption = QStringLiteral("x");
    // The book name must be taken as plain text. Joined unescaped into a quoted condition, "x' OR
    // '1'='1" would match all rows; here it names no book and the preset "x" is overwritten with
    // an empty caption.
    File->CodeCaption(GetParam().Book, caption);
    EXPECT_EQ(caption, GetParam().Caption);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PECodeCaptions,
    testing::Values(TCaptionCase{"plain", "TypDokl", "Typy dokladů"},
                    TCaptionCase{"quote", "Rok 'O'", "S uvozovkami"},
                    TCaptionCase{"injection", "x' OR '1'='1", ""},
                    TCaptionCase{"missing", "Nic", ""}),
    [](const testing::TestParamInfo<TCaptionCase>& I) { return std::string(I.param.Name); });

TEST_F(RegisterWorld, TheRegisterNeverCreatesAMissingCodeBookTable)
{
    TIdaError e;
    EXPECT_FALSE(TPECodeFile::OpenForRegister(Db, e));
    EXPECT_NE(e.Number, idaNone);
    // The second refusal shows that the first attempt left no table behind.
    EXPECT_FALSE(TPECodeFile::OpenForRegister(Db, e));
    ASSERT_TRUE(TPECodeFile::Open(ftUndetermined, Db, e, PECodeFileTable)) << IdaErrorToStr(e).toStdString();
    const IPECodeFilePtr f = TPECodeFile::OpenForRegister(Db, e);
    ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(f->GetTableInfo().Version, TVersion::Make(1, 0));
    EXPECT_EQ(f->GetTableInfo().RecordSize, 20);
    const auto asc = Map->GetAsc();
    Map->SetAsc(nullptr);
    EXPECT_FALSE(TPECodeFile::OpenForRegister(Db, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    // The checks above are EXPECT, which do not leave the test, so the manager is put back even
    // when one fails.
    Map->SetAsc(asc);
}

} // namespace pecodefiletest
