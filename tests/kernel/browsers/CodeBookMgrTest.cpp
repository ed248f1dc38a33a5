// The code-book manager on a real store of the embedded engine, reached as
// the program reaches it: through the thread's service registry with the
// database manager and the application-server client.
#include "BrowserFakes.h"
#include "CodeBookFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecord.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace codebookmgrtest {

namespace {

// IdaRecordSize works the size out from the field list, so a field added or resized in Fields()
// without a matching TableRecordSize fails here.
TEST(CodeBookDefinition, RecordSizeIsThatOfTheDataFields)
{
    EXPECT_EQ(IdaRecordSize(TCodeBookMgr::Fields()), TCodeBookMgr::TableRecordSize);
}

TEST_F(CodeBookMgr, ChildrenCountsAndPositions)
{
    // An item is written as code, parent code, order, text. 5 is the one root; 6 and 7 hang below
    // it with orders 2 and 1, so sorting by order can be told from sorting by code.
    Put(Book, {{5, 0, 1, "Pět"}, {6, 5, 2, "Šest"}, {7, 5, 1, "Sedm"}});
    EXPECT_EQ(Mgr->GetCount(Book, 0), 1);
    EXPECT_EQ(Mgr->GetCount(Book, 5), 2);
    // GetCount takes 0 as the root level and finds item 5 there; ChildrenCount answers 0 for code
    // 0. For a real parent such as 5 the two agree.
    EXPECT_EQ(Mgr->ChildrenCount(Book, 0), 0);
    EXPECT_EQ(Mgr->ChildrenCount(Book, 5), 2);
    // dsoOrder: by parent, then order.
    EXPECT_EQ(Mgr->GetCodeAtPos(Book, 5, 0), 7);
    EXPECT_EQ(Mgr->GetTextAtPos(Book, 5, 1), "Šest");
    // The two children fill positions 0 and 1; a position past the end answers code 0.
    EXPECT_EQ(Mgr->GetCodeAtPos(Book, 5, 2), 0);
    EXPECT_EQ(Mgr->GetCodeIndex(Book, 5, 6), 1);
    // 6 is in the book, but below 5. The index is sought among the children of the given parent,
    // so under 0 the answer is -1.
    EXPECT_EQ(Mgr->GetCodeIndex(Book, 0, 6), -1);
    // Total positions run over the whole book in sort order: 5 is at 0, 7 at 1, 6 at 2. Position 1
    // below 5 is code 6, hence 2.
    EXPECT_EQ(Mgr->GetTotalPosAtPos(Book, 5, 1), 2);
    EXPECT_EQ(Mgr->GetTotalCount(Book), 3);
    EXPECT_EQ(Mgr->GetCodeAtTotalPos(Book, 0), 5);
    EXPECT_EQ(Mgr->GetText(Book, 6), "Šest");
    // A book's name is matched whatever its case.
    EXPECT_EQ(Mgr->GetText(QStringLiteral("kraje"), 6), "Šest");
    EXPECT_EQ(Mgr->GetOrder(Book, 6), 2);
    // The text is matched without case, Czech letters included, and only below the given parent.
    // That is why the next call, asking at the root, gets its default of -9.
    EXPECT_EQ(Mgr->GetCode(Book, 5, QStringLiteral("šEST"), -9), 6);
    EXPECT_EQ(Mgr->GetCode(Book, 0, QStringLiteral("Šest"), -9), -9);
    EXPECT_EQ(Mgr->GetCodeBookCaption(Book), QStringLiteral("Číselník\\Kraje"));
    EXPECT_EQ(Mgr->GetCodeBookShortCaption(Book), Book);
}

TEST_F(CodeBookMgr, FullCodeAndFullText)
{
    Put(Book, {{3, 0, 0, "Kraj"}, {31, 3, 0, ""}, {312, 31, 0, "Obec"}});
    EXPECT_EQ(Mgr->GetFullCode(Book, 312), "3\\31\\312");
    // Item 31 has an empty text and adds neither text nor separator; otherwise two separators
    // would stand side by side. The full code above still names it.
    EXPECT_EQ(Mgr->GetFullText(Book, 312, QStringLiteral(" / ")), "Kraj / Obec");
    // In an unknown book no parent can be found, so the full code is the code itself.
    EXPECT_EQ(Mgr->GetFullCode(QStringLiteral("Nic"), 312), "312");
}

TEST_F(CodeBookMgr, ParentCycleOfThreeEnds)
{
    // The parents go round: 1 hangs from 3, 3 from 2, 2 from 1.
    Put(Book, {{1, 3, 0, "A"}, {2, 1, 0, "B"}, {3, 2, 0, "C"}});
    // The walk up from 1 takes 3, then 2, and stops where it would meet 1 again. Written from the
    // top down that is 2, 3, 1, each code once. A walk that waited for parent 0 would never end
    // here.
    EXPECT_EQ(Mgr->GetFullCode(Book, 1), "2\\3\\1");
    EXPECT_EQ(Mgr->GetFullText(Book, 1, QStringLiteral(",")), "B,C,A");
}

TEST_F(CodeBookMgr, SelfReferenceShowsTheMessage)
{
    QStringList shown;
    // While the scope lives, messages land in the list, so the test can count them and compare
    // their wording.
    TMessagePresenterScope scope([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                     bool&) {
        shown << Msg;
        return true;
    });
    Put(QStringLiteral("X"), {{7, 7, 0, "Sedm"}});
    // An item that is its own parent is answered as a root, with 0 and not 7, so callers walking
    // upwards stop at it.
    EXPECT_EQ(Mgr->GetParentCode(QStringLiteral("X"), 7), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Chyba dat v číselníku X - položka 7 odkazuje sama na sebe!"));
}

TEST_F(CodeBookMgr, CodeSetsAndTextSets)
{
    Put(Book, {{5, 0, 1, "Pět"}, {1, 0, 2, "Jedna"}, {2, 0, 3, "Dva"}, {63, 0, 4, "Mimo"}});
    karbo::test::LogCapture log;
    // 0x22 has bits 1 and 5 set, which means codes 1 and 5. The texts follow the items' order (5
    // has 1, code 1 has 2), not the bits.
    EXPECT_EQ(Mgr->GetTextOfSet(Book, 0x22), "Pět, Jedna");
    // Code 63 is not in the set asked for and is logged all the same: the check concerns the items
    // of the book, not the bits of the set.
    EXPECT_EQ(log.Lines(mtErr), QStringList{"TCodeBookMgr.GetTextOfSet: Code mimo rozsah CodeSet"});
    EXPECT_EQ(Mgr->GetCodesOfSet(Book, 0x22), (std::vector<int64_t>{5, 1}));
    EXPECT_EQ(log.Lines(mtErr).size(), 2);
    // A text set keeps its own order, so 1 comes before 5 here although the book has them the
    // other way round. The part that is no number is skipped.
    EXPECT_EQ(Mgr->GetTextOfTextSet(Book, QStringLiteral(";1;x;5;")), "Jedna, Pět");
    EXPECT_EQ(Mgr->GetCodesOfTextSet(Book, QStringLiteral(";1;x;5;")), (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(Mgr->GetTextOfTextSet(Book, QString()), QString());
}

TEST_F(CodeBookMgr, CodesFarApartNegativeAndSetsInReadOrder)
{
    // The codes lie far apart, on both sides of zero, and the orders differ from the order of the
    // codes.
    Put(Book, {{1000000, 0, 1, "Milion"}, {-7, 0, 2, "Minus"}, {2, 0, 3, "Dva"}, {0, 0, 4, ""},
               {40, 0, 5, "Čtyřicet"}, {3, 0, 6, "Tři"}});
    EXPECT_EQ(Mgr->GetText(Book, 1000000), "Milion");
    EXPECT_EQ(Mgr->GetText(Book, -7), "Minus");
    EXPECT_EQ(Mgr->GetText(Book, 40), "Čtyřicet");
    // These are neighbours of stored codes and gaps between them, so a lookup that is off by one,
    // or that takes the nearest code, shows up.
    for (int64_t missing : {int64_t(4), int64_t(39), int64_t(999999), int64_t(1000001), int64_t(-8)})
        EXPECT_EQ(Mgr->GetTextDef(Book, missing, QStringLiteral("?")), "?") << missing;
    // 0xD is 1101 in binary, bits 0, 2 and 3. The cast is needed because a 32-bit int cannot be
    // shifted by 40.
    const int64_t set = (int64_t(1) << 40) | 0xD; // codes 0, 2, 3 and 40
    // The empty text adds no separator; the items come in read order, not by code.
    EXPECT_EQ(Mgr->GetTextOfSet(Book, set), "Dva, Čtyřicet, Tři");
    // The list of codes keeps 0, whose empty text was left out above. By order: 2 (3), 0 (4), 40
    // (5), 3 (6).
    EXPECT_EQ(Mgr->GetCodesOfSet(Book, set), (std::vector<int64_t>{2, 0, 40, 3}));
    EXPECT_EQ(Mgr->GetTextOfSet(Book, int64_t(1) << 40), "Čtyřicet");
    // The book has no code 41, so its bit adds nothing.
    EXPECT_EQ(Mgr->GetTextOfSet(Book, int64_t(1) << 41), QString());
}

TEST_F(CodeBookMgr, SetItemsOutOfRangeLogOncePerCall)
{
    // Two items cannot be members of a set: 63 would need the sign bit of the int64_t, and -4 has
    // no bit at all.
    Put(Book, {{1, 0, 1, "Jedna"}, {63, 0, 2, "Mimo"}, {-4, 0, 3, "Záporné"}});
    karbo::test::LogCapture log;
    EXPECT_EQ(Mgr->GetTextOfSet(Book, 0x2), "Jedna");
    // One line for the call, though two items are out of range. Each further call logs a line of
    // its own.
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
    // -1 has all 64 bits set, bit 63 too, and still only code 1 comes back.
    EXPECT_EQ(Mgr->GetCodesOfSet(Book, -1), (std::vector<int64_t>{1}));
    EXPECT_EQ(log.Lines(mtErr).size(), 2);
}

TEST_F(CodeBookMgr, PictureIsANewPictureOfTheItem)
{
    // Width and height differ, so swapping them would be noticed.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    TCodeBookRec rec;
    rec.CodeBookName = Book;
    rec.Code = 4;
    rec.Text = QStringLiteral("Obrázek");
    rec.Picture = std::make_shared<TMemoryIStream>(png);
    ASSERT_TRUE(Mgr->Write(rec));
    Put(Book, {{5, 0, 1, "Bez obrázku"}});

    const IPicturePtr first = Mgr->GetPicture(Book, 4);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 3);
    EXPECT_EQ(first->Height(), 2);
    EXPECT_EQ(first->ImageType(), itPng);
    const IPicturePtr second = Mgr->GetPicture(Book, 4);
    ASSERT_TRUE(second);
    // The pointers are compared: each of the two calls made its own object, so a caller changing
    // its picture does not touch the other's.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Width(), 3);
    EXPECT_TRUE(Mgr->GetIsPicture(Book, 4));
    // Null has three causes here: an item without a picture, a missing item and a missing book.
    EXPECT_EQ(Mgr->GetPicture(Book, 5), nullptr);
    EXPECT_EQ(Mgr->GetPicture(Book, 6), nullptr);
    EXPECT_EQ(Mgr->GetPicture(QStringLiteral("Nic"), 4), nullptr);
}

struct FreeCase
{
    const char* Name;
    std::vector<Item> Items;
    int64_t FreeCode;
    int FreeOrderBackward;
    int FreeOrderForward;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FreeCase. Without it a failing row is printed as raw bytes.
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second one.
class CodeBookFree : public CodeBookMgr, public testing::WithParamInterface<FreeCase>
{
};

TEST_P(CodeBookFree, FreeCodeAndOrder)
{
    const FreeCase& c = GetParam();
    Put(Book, c.Items);
    EXPECT_EQ(Mgr->FreeCode(Book), c.FreeCode);
    EXPECT_EQ(Mgr->FreeOrder(Book, 0, false), c.FreeOrderBackward);
    EXPECT_EQ(Mgr->FreeOrder(Book, 0, true), c.FreeOrderForward);
}

// The free code is one past the highest: -1 gives 0 and 7 gives 8. The forward order likewise
// gives 5 + 1 = 6. Backward, a lowest order of -2 gives -3, but a lowest order of 2 gives 0 and
// not 1. An empty book answers 0 throughout.
INSTANTIATE_TEST_SUITE_P(Cases, CodeBookFree,
                         testing::Values(FreeCase{"negative", {{-4, 0, 2, "a"}, {-1, 0, 5, "b"}}, 0, 0, 6},
                                         FreeCase{"positive", {{1, 0, -2, "a"}, {7, 0, 5, "b"}}, 8, -3, 6},
                                         FreeCase{"empty", {}, 0, 0, 0}));

TEST_F(CodeBookMgr, SearchNumberTakesTheLeastMatch)
{
    Put(Book, {{1, 0, 0, "Praha 10"}, {2, 0, 1, "Praha 1"}, {3, 0, 2, "Brno"}});
    int64_t code = -1;
    EXPECT_TRUE(Mgr->SearchNumber(Book, QStringLiteral("praha"), code));
    // Both Prague items match. "Praha 1" is the lesser text, so code 2 wins over code 1, which has
    // the lower code and order.
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(Mgr->SearchNumber(Book, QStringLiteral("Ostrava"), code));
    // A miss overwrites the 2 left by the former search; the caller's value does not survive.
    EXPECT_EQ(code, 0);
}

// A fresh file's code books have no items yet: noted once, no warning.
TEST_F(CodeBookMgr, EmptyCodeBookIsNotedOnce)
{
    karbo::test::LogCapture log;
    // The two questions about the same missing book must leave one line between them.
    EXPECT_EQ(Mgr->GetText(QStringLiteral("Nic"), 1), QString());
    EXPECT_EQ(Mgr->GetCount(QStringLiteral("Nic"), 0), 0);
    EXPECT_EQ(log.Lines(mtInf), QStringList{"TCodeBookMgr: CodeBook not found (name: Nic)"});
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty());
}

TEST_F(CodeBookMgr, CodeBookListAddsNoSecondLine)
{
    Put(QStringLiteral("A"), {{1, 0, 0, "x"}, {2, 0, 0, "y"}});
    Put(QStringLiteral("B"), {{1, 0, 0, "x"}});
    // A line for A is there beforehand with a caption of its own. It must stay as it is, and the
    // two items of A must not add another.
    QStringList list{QStringLiteral("A=jiný")};
    Mgr->CodeBookList(list);
    EXPECT_EQ(list, (QStringList{"A=jiný", "B=Číselník\\B"}));
}

TEST_F(CodeBookMgr, WriteAndDeleteReadTheCodeBookAgain)
{
    Put(Book, {{1, 0, 0, "Jedna"}});
    // This lookup brings the book into memory; without it the changed text below would prove
    // nothing about reading again.
    EXPECT_EQ(Mgr->GetText(Book, 1), "Jedna");
    Put(Book, {{1, 0, 0, "Jednička"}});
    EXPECT_EQ(Mgr->GetText(Book, 1), "Jednička");
    // The code needs more than 32 bits: cut to 32 it would become 0.
    const int64_t big = int64_t(1) << 40;
    Put(Book, {{big, 0, 1, "Velká"}});
    EXPECT_TRUE(Mgr->GetCodeExists(Book, big));
    EXPECT_TRUE(Mgr->Delete(Book, big));
    EXPECT_FALSE(Mgr->GetCodeExists(Book, big));
    EXPECT_TRUE(Mgr->GetCodeExists(Book, 1));
    // Nothing is left to delete, and the answer says so.
    EXPECT_FALSE(Mgr->Delete(Book, big));
}

// A list's row asks for the texts of many code books in turn, each name
// spelt as its column has it: every spelling finds its own book, also after
// a write has read the books again.
TEST_F(CodeBookMgr, BooksAskedInTurnByAnySpellingGiveTheirOwnTexts)
{
    const QString kinds = QStringLiteral("Druhy"), surfaces = QStringLiteral("Povrchy");
    Put(Book, {{1, 0, 0, "Praha"}});
    Put(kinds, {{1, 0, 0, "Osobní"}});
    Put(surfaces, {{1, 0, 0, "Asfalt"}});
    // The first round reads the books, the second finds them in memory under the same mix of
    // spellings.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Mgr->GetText(Book, 1), "Praha");
        EXPECT_EQ(Mgr->GetText(QStringLiteral("DRUHY"), 1), "Osobní");
        EXPECT_EQ(Mgr->GetText(QStringLiteral("povrchy"), 1), "Asfalt");
        EXPECT_EQ(Mgr->GetText(kinds, 1), "Osobní");
        EXPECT_EQ(Mgr->GetText(QStringLiteral("KRAJE"), 1), "Praha");
        EXPECT_EQ(Mgr->GetText(QStringLiteral("Prázdný"), 1), "");
    }
    const auto* mgr = dynamic_cast<const TCodeBookMgr*>(Mgr.get());
    ASSERT_TRUE(mgr);
    // Three stored books and the empty "Prázdný": a book without items takes a place in memory
    // too.
    EXPECT_EQ(mgr->MemoryCount(), 4) << "each book read once, whatever its spelling";
    Put(kinds, {{1, 0, 0, "Nákladní"}});
    EXPECT_EQ(Mgr->GetText(QStringLiteral("DRUHY"), 1), "Nákladní");
    EXPECT_EQ(Mgr->GetText(QStringLiteral("povrchy"), 1), "Asfalt");
    EXPECT_EQ(Mgr->GetText(Book, 1), "Praha");
    // The write dropped the whole memory, not just the book written. The three lookups since have
    // brought three books back; "Prázdný" was not asked for again.
    EXPECT_EQ(mgr->MemoryCount(), 3);
}

TEST_F(CodeBookMgr, TextSortReadsTextsAfterTheHighestBound)
{
    // Set before anything is read, so the book is sorted by text from its first reading.
    Mgr->SetSortOrder(dsoText);
    // Two texts begin with Ž or ž, the end of the Czech alphabet. Reading a range closed by some
    // highest text could lose them; the count of 3 shows that none is lost.
    Put(Book, {{1, 0, 0, "ŽŽŽa"}, {2, 0, 0, "Alfa"}, {3, 0, 0, QString(QChar(0x017E)) + "zzz\u0161"}});
    EXPECT_EQ(Mgr->GetTotalCount(Book), 3);
    EXPECT_EQ(Mgr->GetText(Book, 1), "ŽŽŽa");
    EXPECT_EQ(Mgr->GetTextAtPos(Book, 0, 0), "Alfa");
}

TEST_F(CodeBookMgr, TextComparisonIgnoresCzechCase)
{
    Put(Book, {{1, 0, 0, "č"}, {2, 0, 1, "a"}});
    EXPECT_TRUE(Mgr->GetTextExists(Book, 0, QStringLiteral("Č")));
    EXPECT_EQ(Mgr->GetTextIndex(Book, 0, QStringLiteral("Č")), 0);
    // Case is ignored, the diacritic is not: "c" and "č" are different texts.
    EXPECT_EQ(Mgr->GetTextIndex(Book, 0, QStringLiteral("c")), -1);
    // The unique index takes them for the same text too.
    TCodeBookRec rec;
    rec.CodeBookName = Book;
    rec.Code = 3;
    rec.Text = QStringLiteral("Č");
    // Code 3 is free, so it is the text alone that has the write refused.
    EXPECT_FALSE(Mgr->Write(rec));
}

TEST_F(CodeBookMgr, ServerMessageEmptiesMemoryUntilDeactivated)
{
    Put(Book, {{1, 0, 0, "Jedna"}});
    Mgr->Activate();
    auto* mgr = dynamic_cast<TCodeBookMgr*>(Mgr.get());
    ASSERT_TRUE(mgr);
    auto announce = [&] {
        // The message is posted to the test's own client, so the event loop must run before its
        // effect can be checked.
        Asc->PostMessage(Asc->OwnCID(), mtUpdateCodeBook, QString());
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(Mgr->GetText(Book, 1), "Jedna");
    EXPECT_EQ(mgr->MemoryCount(), 1);
    announce();
    EXPECT_EQ(mgr->MemoryCount(), 0);
    // Reads the book into memory again, so that the message after Deactivate has something it
    // could wrongly empty.
    EXPECT_EQ(Mgr->GetText(Book, 1), "Jedna");
    Mgr->Deactivate();
    announce();
    EXPECT_EQ(mgr->MemoryCount(), 1);
}

TEST_F(CodeBookMgr, WriteAndDeleteLeaveOneArchiveChangeEach)
{
    const auto archive = std::make_shared<TFakeArchive>();
    Map->SetArchive(archive);
    Put(Book, {{4, 0, 0, "Čtyři"}});
    Put(Book, {{4, 0, 0, "Čtyřka"}});
    EXPECT_TRUE(Mgr->Delete(Book, 4));
    // Adding, changing and deleting leave one change each. A "-" stands for the side without a
    // record: the old one when adding, the new one when deleting.
    ASSERT_EQ(archive->Changes.size(), 3);
    EXPECT_EQ(archive->Changes[0].Old, "-");
    EXPECT_EQ(archive->Changes[0].New, "4:Čtyři");
    EXPECT_EQ(archive->Changes[1].Old, "4:Čtyři");
    EXPECT_EQ(archive->Changes[1].New, "4:Čtyřka");
    EXPECT_EQ(archive->Changes[2].Old, "4:Čtyřka");
    EXPECT_EQ(archive->Changes[2].New, "-");
    Map->SetArchive(nullptr);
}

class TFakeDbTools : public IDbToolsMgr
{
public:
    ICodeBookMgrPtr CodeBook;
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return CodeBook; }
};

class TRecordingRights : public IRightsReg
{
public:
    QStringList Lines;
    void RegisterRight(const QStringList& Name, TSystemGroup, const QStringList& Description) override
    {
        // One line per right: the name path, a bar, the description path. The group is not
        // recorded.
        Lines << Name.join(u'\\') + u'|' + Description.join(u'\\');
    }
};

TEST_F(CodeBookMgr, RightsAndCaptionsOfRegisteredCodeBooks)
{
    const auto rights = std::make_shared<TRecordingRights>();
    Mgr->RegisterRights(rights);
    // Without the layers in the registry no code book is known as registered, so there are no
    // rights and no caption.
    EXPECT_TRUE(rights->Lines.isEmpty());
    EXPECT_EQ(Mgr->GetCodeBookRegisterCaption(QStringLiteral("Druhy")), QString());

    Map->SetLayers(std::make_shared<TFakeLayers>());
    Mgr->RegisterRights(rights);
    EXPECT_EQ(rights->Lines,
              (QStringList{"Tools\\Grf\\CodeBook\\Edit\\Územní\\Kraje|Nástroje\\Aplikační soubory\\Databázový "
                           "číselník\\Editovat\\Územní\\Kraje",
                           "Tools\\Grf\\CodeBook\\Edit\\Druh nehody|Nástroje\\Aplikační soubory\\Databázový "
                           "číselník\\Editovat\\Druh nehody"}));
    // The registered caption differs from the book's name, and it is the caption that ends the
    // right's path above. A book that is not registered answers with an empty text.
    EXPECT_EQ(Mgr->GetCodeBookRegisterCaption(QStringLiteral("Druhy")), "Druh nehody");
    EXPECT_EQ(Mgr->GetCodeBookRegisterCaption(QStringLiteral("Jiný")), QString());
    Map->SetLayers(nullptr);
}

TEST_F(CodeBookMgr, CalculatedColumnsThroughTheServices)
{
    const auto admin = std::make_shared<TStandInSysAdminMgr>();
    TUserRec user;
    user.Common.UserID = 5;
    user.Common.LoginName = QStringLiteral("novak");
    admin->AddUser(user, sgUsers);
    TCodeBookRec rec;
    rec.CodeBookName = Book;
    rec.Code = 1;
    rec.Text = QStringLiteral("Jedna");
    rec.Data = NewMemoryIStream(QByteArray("abc"));
    rec.History.CreationUser = 5;
    ASSERT_TRUE(Mgr->Write(rec));
    Put(Book, {{2, 1, 0, "Dva"}});

    const IidaDataSourcePtr ds = Mgr->GetDataSource();
    ASSERT_TRUE(ds);
    // The search below gives book and code as its key, so the index by code has to be active
    // first.
    ds->SetActiveIndex(QStringLiteral("Code"));
    std::vector<char> buf(size_t(ds->GetRecordSize()), 0);
    ASSERT_TRUE(ds->RecordFindF({Book, qlonglong(1)}, buf.data(), true));
    // Without the services the calculated columns stay empty, and the user column falls back to
    // the stored number.
    EXPECT_EQ(ds->GetValue(buf.data(), "ChildrenCount").toString(), QString());
    EXPECT_EQ(ds->GetValue(buf.data(), "DataAsText").toString(), QString());
    EXPECT_EQ(ds->GetValue(buf.data(), "CreationUser").toUInt(), 5u);

    const auto tools = std::make_shared<TFakeDbTools>();
    tools->CodeBook = Mgr;
    Map->SetDbTools(tools);
    Map->SetLayers(std::make_shared<TFakeLayers>());
    Map->SetSysAdmin(admin);
    // The same buffer, not read again, now gives the calculated values: they are worked out when
    // GetValue is called. Item 2 is the one child of item 1.
    EXPECT_EQ(ds->GetValue(buf.data(), "ChildrenCount").toInt(), 1);
    EXPECT_EQ(ds->GetValue(buf.data(), "DataAsText").toString(), Book + "/3");
    EXPECT_EQ(ds->GetValue(buf.data(), "CreationUser").toString(), admin->GetUserName(5));
    // Guards the line above: if the name were "5", the fallback to the number would pass as well.
    EXPECT_NE(admin->GetUserName(5), "5");
    ds->RecordNull(buf.data());
    Map->SetDbTools(nullptr);
    Map->SetLayers(nullptr);
    Map->SetSysAdmin(nullptr);
}

TEST_F(CodeBookMgr, SortOrderConfigurationIsAByte)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // These numbers lie in stored configurations: 2 must go on reading as dsoText, and dsoCode
    // must go on being written as 1.
    cfg->WriteByte(QStringLiteral("Browser\\CodeBook"), QStringLiteral("SortOrder"), 2);
    Mgr->LoadConfiguration(cfg);
    EXPECT_EQ(Mgr->GetSortOrder(), dsoText);
    Mgr->SetSortOrder(dsoCode);
    Mgr->SaveConfiguration(cfg);
    // The default of 9 differs from the expected 1, so a value that was not saved cannot pass.
    EXPECT_EQ(cfg->ReadByte(QStringLiteral("Browser\\CodeBook"), QStringLiteral("SortOrder"), 9), 1);
}

} // namespace

namespace {

TEST_F(CodeBookMgr, ReadStraightFromTheTableByCode)
{
    // Neither the order of writing nor the order field agrees with the codes, so the result 2, 5,
    // 9 can only come from sorting by code.
    Put(Book, {{9, 0, 0, "Devět"}, {2, 0, 1, "Dva"}, {5, 2, 0, "Pět"}});
    Put(QStringLiteral("Jiný"), {{1, 0, 0, "x"}});
    TCodeBookRecs recs;
    ASSERT_TRUE(Mgr->Read(Book, recs));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].Code, 2);
    EXPECT_EQ(recs[1].Code, 5);
    EXPECT_EQ(recs[1].ParentCode, 2);
    EXPECT_EQ(recs[2].Text, "Devět");
    TCodeBookRec rec;
    EXPECT_TRUE(Mgr->Read(Book, 5, rec));
    EXPECT_EQ(rec.Text, "Pět");
    EXPECT_FALSE(Mgr->Read(Book, 6, rec));
    // A failed read leaves the code asked for in the record.
    EXPECT_EQ(rec.Code, 6);
    // An unknown book is no failure: the answer is true, and the three records left from before
    // are cleared.
    EXPECT_TRUE(Mgr->Read(QStringLiteral("Nic"), recs));
    EXPECT_TRUE(recs.empty());
}

TEST_F(CodeBookMgr, UnknownSortOrderReadsAsOrder)
{
    QStringList shown;
    TMessagePresenterScope scope([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                     bool&) {
        shown << Msg;
        return true;
    });
    Put(Book, {{1, 0, 2, "B"}, {2, 0, 1, "A"}});
    Mgr->SetSortOrder(TCodeBookSortOrder(7));
    // Code 2 has the lower order and comes first, so the unknown value is treated as dsoOrder,
    // with one message.
    EXPECT_EQ(Mgr->GetCodeAtPos(Book, 0, 0), 2);
    EXPECT_EQ(shown, QStringList{"TCodeBookMgr: Unknown sort order"});
    Mgr->SetSortOrder(dsoCode);
    // The book has already been read by order; UpdateAll comes before the next question so that
    // the new sort order takes effect.
    Mgr->UpdateAll();
    EXPECT_EQ(Mgr->GetCodeAtPos(Book, 0, 0), 1);
}

TEST_F(CodeBookMgr, TableThatCannotOpenAnswersNone)
{
    // Attach returns a manager even though nothing can be opened behind it; the failure shows only
    // in the answers.
    const ICodeBookMgrPtr mgr = TCodeBookMgr::Attach(QStringLiteral("Chybí"), Table, false);
    ASSERT_TRUE(mgr);
    EXPECT_EQ(mgr->GetText(Book, 1), QString());
    // The caller's default comes back, just as for a text that is not found.
    EXPECT_EQ(mgr->GetCode(Book, 0, QStringLiteral("x"), 42), 42);
    EXPECT_EQ(mgr->GetFullCode(Book, 312), "312");
    EXPECT_EQ(mgr->GetCodeIndex(Book, 0, 1), -1);
    // The caption is the bare name, without the path that an open table puts before it.
    EXPECT_EQ(mgr->GetCodeBookCaption(Book), Book);
    TCodeBookRec rec;
    rec.CodeBookName = Book;
    EXPECT_FALSE(mgr->Write(rec));
    EXPECT_FALSE(mgr->Delete(Book, 1));
    QStringList list;
    mgr->CodeBookList(list);
    EXPECT_TRUE(list.isEmpty());
}

} // namespace

} // namespace codebookmgrtest
