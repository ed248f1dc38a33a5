// Code lists on a real store of the embedded engine, reached through the
// thread's registry with the database manager and the application-server
// client.
#include "CodeBookFixture.h"
#include "kernel/base/Xml.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"
#include "support/ShownMessages.h"

#include <functional>
#include <stdexcept>

namespace codefiletest {

namespace {

// Any kind serves: each user of code lists picks its own.
constexpr TidaFileType Kind = ftDigCodeFile;
// Lists is the table; Towns and Roads are two code lists inside it, so a test can show that work
// on one leaves the other alone.
const QString Lists = QStringLiteral("Ciselniky");
const QString Towns = QStringLiteral("Obce");
const QString Roads = QStringLiteral("Silnice");

TEST(CodeFileDefinition, RecordSizeIsThatOfTheFourDataFields)
{
    EXPECT_EQ(IdaRecordSize(TCodeFile::Fields()), TCodeFile::TableRecordSize);
    EXPECT_EQ(TCodeFile::TableRecordSize, 16);
    // Five fields, but only four take room in the record: the last is calculated and adds nothing
    // to the 16 bytes.
    ASSERT_EQ(TCodeFile::Fields().size(), 5);
    EXPECT_EQ(TCodeFile::Fields()[4].Mode, fmCalculated);
    EXPECT_EQ(TCodeFile::Fields()[4].Caption, QStringLiteral("Výběr"));
    // The version is compared when a table is opened, and an older one draws a warning, so raising
    // it affects the tables users already have.
    EXPECT_EQ(TCodeFile::TableVersion.Major, 1);
    EXPECT_EQ(TCodeFile::TableVersion.Minor, 2);
}

// Takes the store, the session and the registry from the code-book fixture and adds one open table
// of code lists.
class CodeFile : public CodeBookMgr
{
protected:
    void SetUp() override
    {
        // Must come first: the database opened next is set up by the base.
        CodeBookMgr::SetUp();
        TIdaError e;
        Codes = TCodeFile::Open(Kind, Db, Lists, true, e);
        ASSERT_TRUE(Codes) << IdaErrorToStr(e).toStdString();
        // The same object as Codes, seen as its class to reach Cache, InWork and RecordToRec. It
        // owns nothing and is valid only as long as Codes is.
        File = dynamic_cast<TCodeFile*>(Codes.get());
        ASSERT_TRUE(File);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the plain pointer goes first, then the table, and only then the
        // store beneath it.
        File = nullptr;
        Codes.reset();
        CodeBookMgr::TearDown();
    }
    void Put(const QString& List, const std::vector<std::pair<int32_t, QString>>& Items)
    {
        // ASSERT_TRUE leaves this helper only, not the test that called it; the test goes on with
        // the items added so far.
        for (const auto& [number, name] : Items)
            ASSERT_TRUE(Codes->Add(List, QStringLiteral("Seznam ") + List, number, name))
                << number << " " << Codes->GetLastErrorStr().toStdString();
    }
    QStringList Found(const QString& Pattern, TMatchMode Mode, bool IgnoreNegativeness = false, int Limit = 100)
    {
        // The leftover line must be gone from the result: FindNames replaces the list it is given
        // and does not append.
        QStringList names{QStringLiteral("zbytek")};
        Codes->FindNames(Towns, Pattern, Mode, names, false, IgnoreNegativeness, Limit);
        return names;
    }
    // "number=name" of each record FindText hands on.
    QStringList FoundText(const QString& Text, int MaxCount, bool AllowNumbers)
    {
        QStringList lines;
        // lrOK is expected also when no record matches, so an empty result and a failed search
        // stay apart.
        EXPECT_EQ(Codes->FindText(Towns, Text, MaxCount, AllowNumbers,
                                  [&](void* Rec) {
                                      // The callback gets the engine's raw record; RecordToRec
                                      // turns it into fields that can be read by name.
                                      const TCodeFileRec r = File->RecordToRec(Rec);
                                      lines << QString::number(r.Number) + u'=' + r.Name;
                                  }),
                  lrOK);
        return lines;
    }
    // Changes a stored name behind the file's back, so that a test can tell
    // an answer from memory from one read from the table.
    void RenameInTable(int32_t Number, const QString& Name)
    {
        // The number alone picks the rows, so a number used in two lists would be renamed in both.
        // The tests calling this keep to one list.
        ASSERT_TRUE(Ida->ExecQuery(Session, Db, QString(),
                                   QStringLiteral("UPDATE %1 SET Name = %2 WHERE Number = %3")
                                       .arg(SqlQuotedIdent(Lists), SqlQuotedStr(Name))
                                       .arg(Number),
                                   0))
            << Ida->GetLastErrorText().toStdString();
    }
    ICodeFilePtr Codes;
    TCodeFile* File = nullptr;
};

// ------------------------------------------------------------------ behaviour rows

class CodeFileBehaviour;
struct BehaviourCase
{
    const char* Name;
    // The function takes the fixture by reference, which is why the class is declared ahead of
    // this struct and defined after it.
    std::function<void(CodeFileBehaviour&)> Run;
};
void PrintTo(const BehaviourCase& c, std::ostream* os) { *os << c.Name; }

// The rows reach the fixture's helpers through this public face.
class CodeFileBehaviour : public CodeFile, public testing::WithParamInterface<BehaviourCase>
{
public:
    using CodeFile::Codes;
    using CodeFile::File;
    using CodeFile::Found;
    using CodeFile::FoundText;
    using CodeFile::Put;
    using CodeFile::RenameInTable;
};

TEST_P(CodeFileBehaviour, Case)
{
    // Each row runs as a test of its own, with SetUp and TearDown around it, so no row sees
    // another's records.
    GetParam().Run(*this);
}

// The towns of the name searches, each with a number of its own.
void PutTowns(CodeFileBehaviour& t)
{
    // Chosen for near misses: "ab" inside, in front and split by a letter; the numbers 0 and -1;
    // 12 beside 120 and beside a name that begins with 12; and letters that sort apart from plain
    // ones.
    t.Put(Towns, {{1, "Xab"}, {2, "abY"}, {3, "aXb"}, {0, "ab nula"}, {-1, "ab minus"}, {4, "Praha"},
                  {5, "Prachatice"}, {6, "pražský okres"}, {7, "Prał"}, {8, "Opava"}, {12, "Dvanáct"},
                  {120, "Sto dvacet"}, {9, "12 apoštolů"}});
}

// The names become part of the test names through the generator below the table, so they must be
// unique and hold only letters, digits and underscores.
const BehaviourCase BehaviourCases[] = {
    {"LastNumberOfEmptyListIsOne",
     [](CodeFileBehaviour& t) {
         t.Put(Roads, {{40, "D1"}});
         // The other list reaches 40, but only the list asked for counts. The answer is the next
         // number to use, 1 when there is none yet.
         EXPECT_EQ(t.Codes->GetLastNumber(Towns), 1);
     }},
    {"LastNumberAfterThreeAndTenIsEleven",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{10, "Deset"}, {3, "Tři"}});
         t.Put(Roads, {{40, "D1"}});
         // One past the highest number, 10, not past the one added last, and the gap after 3 is
         // not filled.
         EXPECT_EQ(t.Codes->GetLastNumber(Towns), 11);
         // The range is gone afterwards: the whole table is seen again.
         EXPECT_EQ(t.Codes->RecordCount(), 3);
     }},
    {"ModifyOfMissingRecordAnswersTrueAndWritesNothing",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Jedna"}});
         // True does not mean that something was written. Where a missing record should be added,
         // Write does that; where it matters, Exists tells.
         EXPECT_TRUE(t.Codes->Modify({Towns, "Seznam", 2, "Dva"}));
         EXPECT_FALSE(t.Codes->Exists(Towns, 2));
         EXPECT_EQ(t.Codes->Count(Towns), 1);
         EXPECT_TRUE(t.Codes->Modify({Towns, "Seznam", 1, "Jednička"}));
         EXPECT_EQ(t.Codes->Name(Towns, 1, "?"), "Jednička");
     }},
    {"ContainsAbGivesXabAndAbYNotAXb",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         // The names come sorted by name without case, not by number, and the space sorts before
         // the letters.
         EXPECT_EQ(t.Found("ab", mmContains), (QStringList{"ab minus", "ab nula", "abY", "Xab"}));
     }},
    {"StartsWithAbGivesOnlyTheNamesBeginningSo",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         EXPECT_EQ(t.Found("AB", mmStartsWith), (QStringList{"ab minus", "ab nula", "abY"}));
         // The third argument leaves out the records numbered 0 and -1, although their names
         // match.
         EXPECT_EQ(t.Found("ab", mmStartsWith, true), (QStringList{"abY"}));
     }},
    {"IgnoreNegativenessLeavesOutZeroAndMinusOne",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         EXPECT_EQ(t.Found("ab", mmContains, true), (QStringList{"abY", "Xab"}));
         QStringList numbered;
         t.Codes->FindNames(Towns, "ab", mmContains, numbered, true, false, 100);
         // The number is only put in front of the name; the order is still that of the names,
         // hence -1, 0, 2, 1.
         EXPECT_EQ(numbered, (QStringList{"-1=ab minus", "0=ab nula", "2=abY", "1=Xab"}));
     }},
    {"EmptyPatternListsTheWholeListUpToTheLimit",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         t.Put(Roads, {{1, "Abeceda"}});
         // The limit counts after sorting, so these are the first three names of the list.
         EXPECT_EQ(t.Found(QString(), mmContains, false, 3), (QStringList{"12 apoštolů", "ab minus", "ab nula"}));
         EXPECT_EQ(t.Found("a", mmContains, false, 2), (QStringList{"12 apoštolů", "ab minus"}));
         // A limit of 0 means no names; it does not stand for "no limit".
         EXPECT_EQ(t.Found("a", mmContains, false, 0), QStringList());
     }},
    {"XmlFormWritesIdAndNameUnderKeyName",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         const IXmlNodePtr root = TXmlNode::Create("obce");
         root->Write("jine", 5);
         t.Codes->FindNames(Towns, "ab", mmContains, root, "obec", true, 100);
         // One child from before and two found: unlike the list form, the XML form adds to what is
         // there.
         ASSERT_EQ(root->ChildCount(), 3);
         EXPECT_EQ(root->GetChildNodes(0)->Name(), "jine");
         EXPECT_EQ(root->NameCount("obec"), 2);
         const IXmlNodePtr first = root->Find("obec", 0);
         const IXmlNodePtr second = root->Find("obec", 1);
         ASSERT_TRUE(first && second);
         // The default of -99 belongs to no town, so a missing id cannot pass for a real one.
         EXPECT_EQ(first->ReadInteger("id", 0, -99), 2);
         EXPECT_EQ(first->ReadStr("name", 0, QString()), "abY");
         EXPECT_EQ(second->ReadInteger("id", 0, -99), 1);
         EXPECT_EQ(second->ReadStr("name", 0, QString()), "Xab");
     }},
    {"FindTextOfANumberReadsAtMostThatRecord",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         // Read as a number, "12" gives record 12 alone: neither 120 nor the name that begins with
         // 12.
         EXPECT_EQ(t.FoundText("12", 10, true), (QStringList{"12=Dvanáct"}));
         EXPECT_EQ(t.FoundText("77", 10, true), QStringList());
         // More digits than an int32_t can hold. Nothing is found; a number cut to 32 bits could
         // hit a wrong record.
         EXPECT_EQ(t.FoundText("99999999999", 10, true), QStringList());
         // Without numbers the text is the beginning of a name.
         EXPECT_EQ(t.FoundText("12", 10, false), (QStringList{"9=12 apoštolů"}));
     }},
    {"FindTextOfPraReadsTheNamesBeginningWithPra",
     [](CodeFileBehaviour& t) {
         PutTowns(t);
         // "ł" sorts after "Ž", "ch" after "h"; the case of the text does not matter.
         EXPECT_EQ(t.FoundText("Pra", 10, true),
                   (QStringList{"4=Praha", "5=Prachatice", "6=pražský okres", "7=Prał"}));
         // The search stops after two records, and these are the first two in name order.
         EXPECT_EQ(t.FoundText("prA", 2, false), (QStringList{"4=Praha", "5=Prachatice"}));
         EXPECT_EQ(t.FoundText("Prag", 10, false), QStringList());
     }},
    {"HundredAndOneLookupsKeepTheHundredNewestFirst",
     [](CodeFileBehaviour& t) {
         for (int32_t i = 1; i <= 101; ++i)
             t.Put(Towns, {{i, QStringLiteral("Obec %1").arg(i)}});
         // A hundred different lookups fill the memory to its limit, each new record going to the
         // front.
         for (int32_t i = 1; i <= 100; ++i)
             ASSERT_EQ(t.Codes->Name(Towns, i, "?"), QStringLiteral("Obec %1").arg(i));
         ASSERT_EQ(t.File->Cache().size(), 100u);
         EXPECT_EQ(t.File->Cache().front().Number, 100);
         // The 101st record is found by name in another case and takes the front, while the size
         // stays at 100.
         EXPECT_EQ(t.Codes->Number(Towns, "OBEC 101"), 101);
         ASSERT_EQ(t.File->Cache().size(), 100u);
         EXPECT_EQ(t.File->Cache().front().Number, 101);
         EXPECT_EQ(t.File->Cache().front().Name, "Obec 101");
         // The first place moved over one of the others: 100 stays.
         int hundred = 0;
         // Number 100 held the front until then. It must be there once: zero would mean it was
         // overwritten, two that it was copied without giving up its place.
         for (const TCodeFileRec& r : t.File->Cache())
             hundred += r.Number == 100;
         EXPECT_EQ(hundred, 1);
     }},
    {"EveryLookupPastTheLimitKeepsTheFormerFirst",
     [](CodeFileBehaviour& t) {
         // The place the former first moves to is drawn at random: a
         // thousand draws past the limit meet every place, the first too.
         for (int32_t i = 1; i <= 1100; ++i)
             t.Put(Towns, {{i, QStringLiteral("Obec %1").arg(i)}});
         for (int32_t i = 1; i <= 100; ++i)
             ASSERT_EQ(t.Codes->Name(Towns, i, "?"), QStringLiteral("Obec %1").arg(i));
         // Every lookup here asks for a number not yet remembered, so each one has to make room in
         // a full memory.
         for (int32_t i = 101; i <= 1100; ++i) {
             ASSERT_EQ(t.Codes->Name(Towns, i, "?"), QStringLiteral("Obec %1").arg(i));
             ASSERT_EQ(t.File->Cache().size(), 100u);
             int former = 0;
             // Before lookup i the front held i - 1. If the drawn place were the front itself, i -
             // 1 would be overwritten by the newcomer and the count would be 0.
             for (const TCodeFileRec& r : t.File->Cache())
                 former += r.Number == i - 1;
             ASSERT_EQ(former, 1) << "lookup " << i;
         }
     }},
    {"LookupsAnswerFromMemoryUntilAWrite",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}, {2, "Brno"}});
         // Brings record 1 into memory. It is then found there by number as well as by name.
         EXPECT_EQ(t.Codes->Number(Towns, "PRAHA"), 1);
         t.RenameInTable(1, "Plzeň");
         // The remembered record is the stored one, not the name as asked.
         EXPECT_EQ(t.Codes->Name(Towns, 1, "?"), "Praha");
         EXPECT_EQ(t.Codes->Number(Towns, "praha"), 1);
         t.Codes->ClearCache();
         EXPECT_EQ(t.Codes->Name(Towns, 1, "?"), "Plzeň");
         t.RenameInTable(1, "Ostrava");
         // Adding another record empties the whole memory, so number 1 is read from the table
         // again and shows the name changed behind it.
         EXPECT_TRUE(t.Codes->Add(Towns, "Seznam", 3, "Kladno"));
         EXPECT_EQ(t.Codes->Name(Towns, 1, "?"), "Ostrava");
     }},
    {"NameOfAMissingNumberAnswersEachCallersDefault",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}});
         EXPECT_EQ(t.Codes->Name(Towns, 5, "D1"), "D1");
         // A miss is not remembered: if it were, the first caller's default would answer the
         // second one.
         EXPECT_EQ(t.Codes->Name(Towns, 5, "D2"), "D2");
         EXPECT_TRUE(t.File->Cache().empty());
     }},
    {"NameOfZeroAfterAMissedNumberReadsTheTable",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}});
         EXPECT_EQ(t.Codes->Number(Towns, "Nikde"), 0);
         // A missing name answers 0, yet 0 is also a number a record may have. Had the miss been
         // remembered as a record 0, this call would answer from it instead of giving the default.
         EXPECT_EQ(t.Codes->Name(Towns, 0, "žádná"), "žádná");
         t.Put(Towns, {{0, "Nula"}});
         EXPECT_EQ(t.Codes->Number(Towns, "Nikde"), 0);
         EXPECT_EQ(t.Codes->Name(Towns, 0, "žádná"), "Nula");
     }},
    {"DuplicateNumberOrNameInOtherCaseIsRefused",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}});
         // Number and name are each unique within a list: here the number is taken, in the next
         // line the name, in other case.
         EXPECT_FALSE(t.Codes->Add(Towns, "Seznam", 1, "Brno"));
         EXPECT_FALSE(t.Codes->Add(Towns, "Seznam", 2, "PRAHA"));
         // Another list may hold both.
         EXPECT_TRUE(t.Codes->Add(Roads, "Seznam", 1, "PRAHA"));
         EXPECT_EQ(t.Codes->Count(Towns), 1);
         EXPECT_EQ(t.Codes->Name(Towns, 1, "?"), "Praha");
     }},
    {"CodeCaptionOfAList",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}, {2, "Brno"}});
         t.Put(Roads, {{1, "D1"}});
         // The caption is stored with the records, so a list without records has none to give.
         EXPECT_EQ(t.Codes->CodeCaption(Towns), "Seznam Obce");
         EXPECT_EQ(t.Codes->CodeCaption(Roads), "Seznam Silnice");
         EXPECT_EQ(t.Codes->CodeCaption("Nic"), QString());
     }},
    {"WholeListReadsByAscendingNumber",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{10, "Deset"}, {-2, "Minus dva"}, {3, "Tři"}});
         t.Put(Roads, {{5, "D5"}});
         QStringList items{"zbytek"};
         t.Codes->List(Towns, items, true);
         // Sorted as numbers, -2, 3, 10; sorted as text, 10 would come before 3.
         EXPECT_EQ(items, (QStringList{"-2=Minus dva", "3=Tři", "10=Deset"}));
         t.Codes->List(Towns, items, false);
         EXPECT_EQ(items, (QStringList{"Minus dva", "Tři", "Deset"}));
         TCodeFileRecs recs;
         ASSERT_TRUE(t.Codes->ReadAll(Towns, recs));
         ASSERT_EQ(recs.size(), 3u);
         EXPECT_EQ(recs[2].Number, 10);
         EXPECT_EQ(recs[2].CodeCaption, "Seznam Obce");
         EXPECT_EQ(t.Codes->Count(Towns), 3);
         // A list that does not exist reads as an empty one: the answer is true, and the records
         // of the former call are cleared.
         EXPECT_TRUE(t.Codes->ReadAll("Nic", recs));
         EXPECT_TRUE(recs.empty());
     }},
    {"WriteReplacesOrAddsAndDeleteTellsWhetherItDeleted",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}});
         // Replace overwrites the record with that number, its caption included. Write in the next
         // line finds no number 2 and adds it.
         EXPECT_TRUE(t.Codes->Replace(Towns, "Nový popis", 1, "Praha hlavní město"));
         EXPECT_TRUE(t.Codes->Write({Towns, "Nový popis", 2, "Brno"}));
         TCodeFileRec rec;
         ASSERT_TRUE(t.Codes->Read(Towns, 1, rec));
         EXPECT_EQ(rec.Name, "Praha hlavní město");
         EXPECT_EQ(rec.CodeCaption, "Nový popis");
         EXPECT_TRUE(t.Codes->Exists(Towns, QStringLiteral("BRNO")));
         EXPECT_TRUE(t.Codes->Delete(Towns, 2));
         // The record is already gone, and Delete tells so, unlike Modify, which answers true for
         // a missing record.
         EXPECT_FALSE(t.Codes->Delete(Towns, 2));
         EXPECT_FALSE(t.Codes->Read(Towns, 2, rec));
         // The failed read cleared the record, so the name read earlier does not linger.
         EXPECT_TRUE(rec.Name.isEmpty());
     }},
    {"ClearOfAListLeavesTheOthers",
     [](CodeFileBehaviour& t) {
         t.Put(Towns, {{1, "Praha"}, {2, "Brno"}});
         t.Put(Roads, {{1, "D1"}});
         // Puts a record of the other list into memory. Clearing Towns then empties even that: the
         // memory is dropped as a whole.
         EXPECT_EQ(t.Codes->Name(Roads, 1, "?"), "D1");
         EXPECT_TRUE(t.Codes->Clear(Towns));
         EXPECT_TRUE(t.File->Cache().empty());
         EXPECT_EQ(t.Codes->Count(Towns), 0);
         EXPECT_EQ(t.Codes->Count(Roads), 1);
         // Without a list name the whole table is emptied.
         EXPECT_TRUE(t.Codes->Clear());
         EXPECT_EQ(t.Codes->RecordCount(), 0);
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, CodeFileBehaviour, testing::ValuesIn(BehaviourCases),
                         [](const testing::TestParamInfo<BehaviourCase>& i) { return std::string(i.param.Name); });

// ------------------------------------------------------------------ a table that cannot open

struct ClosedCase
{
    const char* Name;
    // The answer is turned into text, so that one comparison serves flags, numbers, names and
    // lists alike.
    std::function<QString(ICodeFile&)> Answer;
    const char* Expected;
};
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.Name; }

QString Bool(bool b) { return b ? "true" : "false"; }

class CodeFileClosed : public CodeFile, public testing::WithParamInterface<ClosedCase>
{
};

TEST_P(CodeFileClosed, Answers)
{
    // Attached to a table that is missing and may not be made.
    const ICodeFilePtr missing = TCodeFile::Attach(Kind, Db, "Nikde", false);
    ASSERT_TRUE(missing);
    EXPECT_EQ(GetParam().Answer(*missing), QString::fromUtf8(GetParam().Expected));
    // No operation leaves a work bracket open.
    EXPECT_EQ(dynamic_cast<TCodeFile&>(*missing).InWork(), 0);
    // The writing rows must not have made the table either.
    EXPECT_FALSE(Ida->TableExists(Session, Db, "Nikde"));
}

QString Lines(const QStringList& l) { return l.join(u'|'); }

// Two answers differ from those of an open table. Name gives a fixed text saying that the file is
// not open, not the caller's default. GetLastNumber gives 0, where an empty list gives 1, so 0
// cannot be taken for a number to use.
const ClosedCase ClosedCases[] = {
    {"ExistsByNumber", [](ICodeFile& f) { return Bool(f.Exists(Towns, 1)); }, "false"},
    {"ExistsByName", [](ICodeFile& f) { return Bool(f.Exists(Towns, QStringLiteral("Praha"))); }, "false"},
    {"Name", [](ICodeFile& f) { return f.Name(Towns, 1, "výchozí"); }, "soubor neotevřen"},
    {"Number", [](ICodeFile& f) { return QString::number(f.Number(Towns, "Praha")); }, "0"},
    {"Count", [](ICodeFile& f) { return QString::number(f.Count(Towns)); }, "0"},
    {"List",
     [](ICodeFile& f) {
         QStringList l{"zbytek"};
         f.List(Towns, l, true);
         return Lines(l);
     },
     ""},
    {"FindNames",
     [](ICodeFile& f) {
         // The leftover line is cleared before the table is tried, so a caller does not take old
         // names for found ones.
         QStringList l{"zbytek"};
         f.FindNames(Towns, "a", mmContains, l, true, false, 10);
         return Lines(l);
     },
     ""},
    {"FindNamesXml",
     [](ICodeFile& f) {
         const IXmlNodePtr root = TXmlNode::Create("obce");
         f.FindNames(Towns, "a", mmContains, root, "obec", false, 10);
         return QString::number(root->ChildCount());
     },
     "0"},
    {"FindText",
     [](ICodeFile& f) {
         // The throw makes the row fail if a record is handed on. The expected text is the number
         // of the lookup result, so renumbering that enum changes it.
         return QString::number(int(f.FindText(Towns, "Pra", 10, true, [](void*) {
             throw std::logic_error("no record of a closed table");
         })));
     },
     "2"},
    {"Read",
     [](ICodeFile& f) -> QString {
         // The record starts out filled. "false0" is the answer false, an empty name and number 0:
         // a failed read resets the fields.
         TCodeFileRec r{"x", "y", 5, "z"};
         const bool read = f.Read(Towns, 1, r);
         return Bool(read) + r.Name + QString::number(r.Number);
     },
     "false0"},
    {"ReadAll",
     [](ICodeFile& f) -> QString {
         // Two records beforehand and none afterwards: the list is emptied even when the read
         // fails.
         TCodeFileRecs r(2);
         const bool read = f.ReadAll(Towns, r);
         return Bool(read) + QString::number(r.size());
     },
     "false0"},
    {"Add", [](ICodeFile& f) { return Bool(f.Add(Towns, "c", 1, "Praha")); }, "false"},
    {"Replace", [](ICodeFile& f) { return Bool(f.Replace(Towns, "c", 1, "Praha")); }, "false"},
    {"Write", [](ICodeFile& f) { return Bool(f.Write({Towns, "c", 1, "Praha"})); }, "false"},
    {"Modify", [](ICodeFile& f) { return Bool(f.Modify({Towns, "c", 1, "Praha"})); }, "false"},
    {"Delete", [](ICodeFile& f) { return Bool(f.Delete(Towns, 1)); }, "false"},
    {"GetLastNumber", [](ICodeFile& f) { return QString::number(f.GetLastNumber(Towns)); }, "0"},
    {"CodeCaption", [](ICodeFile& f) { return f.CodeCaption(Towns); }, ""},
    {"ClearList", [](ICodeFile& f) { return Bool(f.Clear(Towns)); }, "false"},
    {"Clear", [](ICodeFile& f) { return Bool(f.Clear()); }, "false"},
    {"Lock", [](ICodeFile& f) { return Bool(f.Lock()); }, "false"},
    {"LockScope", [](ICodeFile& f) { return Bool(f.LockScope().Locked()); }, "false"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CodeFileClosed, testing::ValuesIn(ClosedCases),
                         [](const testing::TestParamInfo<ClosedCase>& i) { return std::string(i.param.Name); });

// ------------------------------------------------------------------ text that looks like SQL

TEST_F(CodeFile, ApostrophesAndWildcardsFindOnlyWhatTheySay)
{
    const QString odd = QStringLiteral("a'b");
    // An apostrophe in the list's name and caption must reach the table unchanged and still be
    // found by the lookups below.
    ASSERT_TRUE(Codes->Add(odd, "Popis s ' apostrofem", 1, "Jedna"));
    const QString attack = QStringLiteral("%'); DELETE FROM x; --");
    // Most names have a counterpart that a wildcard reading would also find: "50%" would match
    // "500 metrů" and "Za 50 Kč", and "a_b" would match "axb".
    Put(Towns, {{1, "Sleva 50%"}, {2, "500 metrů"}, {3, "Za 50 Kč"}, {4, "a_b"}, {5, "axb"},
                {6, QStringLiteral("Jméno ") + attack + QStringLiteral(" konec")}, {7, "Nic'"}, {8, "C:\\data"},
                {9, "C:data"}});
    EXPECT_EQ(Codes->CodeCaption(odd), "Popis s ' apostrofem");
    EXPECT_EQ(Codes->Count(odd), 1);
    EXPECT_EQ(Codes->Name(odd, 1, "?"), "Jedna");
    EXPECT_EQ(Found("50%", mmContains), (QStringList{"Sleva 50%"}));
    EXPECT_EQ(Found("a_b", mmContains), (QStringList{"a_b"}));
    EXPECT_EQ(Found(attack, mmContains), (QStringList{QStringLiteral("Jméno ") + attack + QStringLiteral(" konec")}));
    // The stored name begins with "Jméno". It would turn up here only if the leading % of the
    // pattern matched anything instead of itself.
    EXPECT_EQ(Found(attack, mmStartsWith), QStringList());
    EXPECT_EQ(Found("'", mmContains), (QStringList{QStringLiteral("Jméno ") + attack + QStringLiteral(" konec"), "Nic'"}));
    EXPECT_EQ(Found(":\\", mmContains), (QStringList{"C:\\data"}));
    EXPECT_EQ(FoundText("C:\\", 10, true), (QStringList{"8=C:\\data"}));
    // No name begins with "50%". As a wildcard the sign would bring up "500 metrů".
    EXPECT_EQ(FoundText("50%", 10, true), QStringList());
    EXPECT_EQ(FoundText("a_", 10, true), (QStringList{"4=a_b"}));
    EXPECT_EQ(Codes->Count(Towns), 9);
    // Nine towns and the one record of the odd list: the searches have deleted nothing.
    EXPECT_EQ(Codes->RecordCount(), 10);
}

// ------------------------------------------------------------------ creation, versions, locks

TEST_F(CodeFile, AttachCreatesTheTableWithTheApplicationsOwnerAndName)
{
    const ICodeFilePtr attached = TCodeFile::Attach(Kind, Db, "Barvy", true);
    ASSERT_TRUE(attached);
    // Attach hands out the object; Add is the first operation to need the table, which may be made
    // because the last argument was true.
    EXPECT_TRUE(attached->Add("Barvy", "Barvy", 1, "Modrá"));
    const TidaTableInfo info = attached->GetTableInfo();
    EXPECT_EQ(info.FileType, Kind);
    // Owner and application name come from the registry, not from the caller of Attach.
    EXPECT_EQ(info.Owner, App.AppOwner);
    EXPECT_EQ(info.AppName, App.AppName);
    EXPECT_EQ(info.RecordSize, 16);
    // Without the registry nothing is made.
    Map.reset();
    TIdaError e;
    // The registry is gone for the rest of the test, so this part has to stay last. Attach can
    // only answer null, while Open and OpenTemp also give the reason in the error.
    EXPECT_FALSE(TCodeFile::Attach(Kind, Db, "Barvy", true));
    EXPECT_FALSE(TCodeFile::Open(Kind, Db, "Barvy", true, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TCodeFile::OpenTemp(Kind, Db, "Vyber", e));
    EXPECT_EQ(e.Number, idaNotImplemented);
}

TEST_F(CodeFile, ATableBelowVersionOneTwoWarnsAndStaysInUse)
{
    // Two older versions and the current one; the last is the check that the warning does not come
    // for every table.
    for (const TVersion version : {TVersion::Make(1, 1), TVersion::Make(1, 0), TVersion::Make(1, 2)}) {
        const QString name = QStringLiteral("Stary%1%2").arg(version.Major).arg(version.Minor);
        // The definition is the class's own but for the version, so nothing else can cause the
        // message.
        TidaTableInfo info = TCodeFile::TableInfo(Kind, 0, QString());
        info.Version = version;
        // Made through the engine directly, because TCodeFile would give a new table its own
        // version.
        const IidaTablePtr t = Ida->TableOpen(Session, Db, name, QString(), TCodeFile::Fields(), TCodeFile::Indices(),
                                              info, {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        t->Close();
        // Set up before Open, since the warning is shown while the table is being opened.
        TShownMessages shown;
        TIdaError e;
        const ICodeFilePtr old = TCodeFile::Open(Kind, Db, name, false, e);
        ASSERT_TRUE(old) << IdaErrorToStr(e).toStdString();
        if (version == TCodeFile::TableVersion) {
            EXPECT_TRUE(shown.Texts.isEmpty()) << name.toStdString();
            continue;
        }
        EXPECT_EQ(shown.Texts, QStringList{"Tabulka " + name + " je příliš zastaralá - je potřeba ji nahradit!"});
        // The warning does not lock the table: it can be written and read as before.
        EXPECT_TRUE(old->Add("A", "A", 1, "Jedna"));
        EXPECT_EQ(old->Name("A", 1, "?"), "Jedna");
    }
}

TEST_F(CodeFile, ASecondSessionsLockIsRefusedWhileTheFirstHoldsIt)
{
    OpenOwnSession(Ida);
    TIdaError e;
    // The same table opened in the session "Writer". The test needs two sessions, because it is
    // another session that finds the lock taken.
    const ICodeFilePtr other =
        TCodeFile::Open(Kind, "Writer", DatabaseDir(Db), Lists, 0, QString(), {ooTestType, ooTestVersion}, e);
    ASSERT_TRUE(other) << IdaErrorToStr(e).toStdString();
    ASSERT_TRUE(Codes->Lock());
    EXPECT_EQ(File->InWork(), 1);
    EXPECT_FALSE(other->Lock());
    // A refused Lock leaves no work bracket open, so its caller must not call Unlock for it.
    EXPECT_EQ(dynamic_cast<TCodeFile&>(*other).InWork(), 0);
    Codes->Unlock();
    EXPECT_EQ(File->InWork(), 0);
    // A second Unlock has no lock to give back.
    Codes->Unlock();
    EXPECT_EQ(File->InWork(), 0);
    {
        const TCodeFileLock lock = other->LockScope();
        ASSERT_TRUE(lock.Locked());
        // A scope that did not get the lock converts to false. The caller has to ask, since no
        // exception tells of the refusal.
        EXPECT_FALSE(Codes->LockScope());
    }
    // The scope gave the lock back on its way out, also when left by an exception.
    try {
        const TCodeFileLock lock = Codes->LockScope();
        ASSERT_TRUE(lock);
        EXPECT_FALSE(other->Lock());
        // Leaving the block destroys the scope object before the handler runs, and that gives the
        // lock back; the checks after the handler rely on it.
        throw std::runtime_error("renumbering failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(File->InWork(), 0);
    // The real proof that the lock is free: the other session gets it.
    EXPECT_TRUE(other->Lock());
    other->Unlock();
}

TEST_F(CodeFile, TemporaryTablesLiveInMemoryAndGoWithTheirObject)
{
    TIdaError e;
    ICodeFilePtr first = TCodeFile::OpenTemp(Kind, Db, "Vyber", e);
    ASSERT_TRUE(first) << IdaErrorToStr(e).toStdString();
    // The same name is asked for twice on purpose: each call makes a table of its own under a name
    // of its own.
    ICodeFilePtr second = TCodeFile::OpenTemp(Kind, Db, "Vyber", e);
    ASSERT_TRUE(second) << IdaErrorToStr(e).toStdString();
    const QString a = first->GetTableName();
    const QString b = second->GetTableName();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("<Vyber") && a.endsWith('>')) << a.toStdString();
    EXPECT_TRUE(first->GetStateOptions().Contains(soInMemory));
    EXPECT_TRUE(first->Add(Towns, "Obce", 1, "Praha"));
    EXPECT_EQ(first->Name(Towns, 1, "?"), "Praha");
    // The town added through the first object does not appear in the second, so two users of the
    // same name do not mix their records.
    EXPECT_EQ(second->Count(Towns), 0);
    EXPECT_TRUE(Ida->TableExists(Session, Db, a));
    // The last reference goes, and the table with it; nobody has to delete it. The second table is
    // not touched.
    first.reset();
    EXPECT_FALSE(Ida->TableExists(Session, Db, a));
    EXPECT_TRUE(Ida->TableExists(Session, Db, b));
    second.reset();
    EXPECT_FALSE(Ida->TableExists(Session, Db, b));
    // The store file holds neither.
    EXPECT_EQ(Codes->RecordCount(), 0);
}

} // namespace

} // namespace codefiletest
