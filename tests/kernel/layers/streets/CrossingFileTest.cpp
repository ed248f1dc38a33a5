// The crossing table's operations on a real store: reads, writes and
// deletes by the crossing's number whatever index a search left active,
// history stamps, and the display values of its coded and calculated
// columns with doubles of the layers, the users and the linked documents.
#include "StreetTablesFixture.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/LogCapture.h"

#include <functional>
#include <ostream>

namespace crossingfiletest {

namespace {

using CrossingOps = StreetTablesStore;

// The crossing's number 41 and its object's number 9 differ, so a mix-up of the two columns would
// show. The negative part of the identifier, the line break and the accented letters check that
// nothing is cut or converted on the way. The last argument of WriteCrossing is false, which keeps
// the history as given; with true it would be stamped anew.
TEST_F(CrossingOps, EveryFieldRoundTrips)
{
    TCrossingRec r = Crossing(41, 9, "Na Můstku");
    r.Idt = TGrfIdt::Make(1, 3, -2, 9);
    r.MainStreetNumber = 12;
    r.SecondStreetNumber = 13;
    r.CrossingType = ctIntermediate;
    r.Cadaster = 727;
    r.District = 12;
    r.Comment = QStringLiteral("Přechod\r\npro chodce");
    r.History = THistoryRec{46000.5, 3, 46001.25, 4};
    ASSERT_TRUE(Crossings->WriteCrossing(r, false));
    TCrossingRec back;
    ASSERT_TRUE(Crossings->ReadCrossing(41, back));
    EXPECT_EQ(back, r);
}

// The record is filled with old values before the reading. A failed reading must clear them all
// and leave only the number asked for, so a caller cannot take the previous crossing's data for
// the new one's.
TEST_F(CrossingOps, AnUnknownNumberReadsFalseWithOnlyTheNumber)
{
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(1, 1, "Jedna"), false));
    TCrossingRec r = Crossing(9, 9, "stará");
    r.Comment = QStringLiteral("stará hodnota");
    EXPECT_FALSE(Crossings->ReadCrossing(2, r));
    TCrossingRec expected;
    expected.CrossingNumber = 2;
    EXPECT_EQ(r, expected);
    EXPECT_FALSE(Crossings->CrossingExist(2));
    EXPECT_TRUE(Crossings->CrossingExist(1));
}

// What ran before a write, the index it leaves active, and the identifier
// the written crossing carries then.
struct IndexCase
{
    const char* Name;
    std::function<void(ICrossingFile&)> Before;
    // The index is compared both after the search and after the write, so a write that switches
    // indexes to find its record has to switch back.
    const char* ActiveAfter;
    int32_t IdtNumber; // 5 is the stored one
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.Name; }

class CrossingAfterSearch : public StreetTablesStore, public testing::WithParamInterface<IndexCase>
{
};

// Crossing 3 is the bystander: a write that used the current position or the wrong index could
// overwrite it or add a third record, which the count of 2 and the last reading would show. With
// identifier number 6 the crossing cannot be found by its new identifier, as 5 is stored; only
// number 20 leads to it.
TEST_P(CrossingAfterSearch, WriteUpdatesTheStoredCrossingAndLeavesTheIndex)
{
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(3, 4, "Jiná"), false));
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(20, 5, "Stará"), false));
    GetParam().Before(*Crossings);
    EXPECT_EQ(ActiveIndex(Crossings), QString::fromLatin1(GetParam().ActiveAfter));

    TCrossingRec changed = Crossing(20, GetParam().IdtNumber, "Nová");
    changed.MainStreetNumber = 8;
    EXPECT_TRUE(Crossings->WriteCrossing(changed, false));
    EXPECT_EQ(ActiveIndex(Crossings), QString::fromLatin1(GetParam().ActiveAfter));
    EXPECT_EQ(Crossings->RecordCount(), 2);
    TCrossingRec back;
    ASSERT_TRUE(Crossings->ReadCrossing(20, back));
    EXPECT_EQ(back, changed);
    ASSERT_TRUE(Crossings->ReadCrossing(3, back));
    EXPECT_EQ(back.Name, QStringLiteral("Jiná"));
}

// Asking whether a crossing exists leaves "Idt" active, while reading one leaves "CrossingNumber".
// Both are tried with an unchanged and a changed identifier, and the last case starts from an
// index that has nothing to do with either number.
const IndexCase IndexCases[] = {
    {"AfterExist", [](ICrossingFile& f) { EXPECT_TRUE(f.CrossingExist(20)); }, "Idt", 5},
    {"AfterRead", [](ICrossingFile& f) { TCrossingRec r; EXPECT_TRUE(f.ReadCrossing(20, r)); }, "CrossingNumber", 5},
    {"AfterExistNewIdentifier", [](ICrossingFile& f) { EXPECT_TRUE(f.CrossingExist(20)); }, "Idt", 6},
    {"AfterReadNewIdentifier", [](ICrossingFile& f) { TCrossingRec r; EXPECT_TRUE(f.ReadCrossing(20, r)); },
     "CrossingNumber", 6},
    {"AfterNameIndexNewIdentifier", [](ICrossingFile& f) { f.GetDataSource()->SetActiveIndex(QStringLiteral("Name")); },
     "Name", 6},
};
INSTANTIATE_TEST_SUITE_P(Cases, CrossingAfterSearch, testing::ValuesIn(IndexCases),
                         [](const testing::TestParamInfo<IndexCase>& i) { return std::string(i.param.Name); });

// The history handed over, 1, 2, 3, 4, must be ignored for a new crossing: both pairs become time
// 46010.75 and user 42. Writing it again as user 43 at 46020.5 changes the update pair only, which
// gives 46010.75, 42, 46020.5, 43. AddCrossing stamps in the same way as WriteCrossing does for a
// new number.
TEST_F(CrossingOps, ANewCrossingTakesTheUpdateStampsAsItsCreation)
{
    Asc->Time = 46010.75;
    TCrossingRec r = Crossing(3, 3);
    r.History = THistoryRec{1, 2, 3, 4};
    ASSERT_TRUE(Crossings->WriteCrossing(r, true));
    TCrossingRec back;
    ASSERT_TRUE(Crossings->ReadCrossing(3, back));
    EXPECT_EQ(back.History, (THistoryRec{46010.75, 42, 46010.75, 42}));

    Asc->Time = 46020.5;
    Admin->User = 43;
    ASSERT_TRUE(Crossings->WriteCrossing(back, true));
    ASSERT_TRUE(Crossings->ReadCrossing(3, back));
    EXPECT_EQ(back.History, (THistoryRec{46010.75, 42, 46020.5, 43}));

    ASSERT_TRUE(Crossings->AddCrossing(Crossing(4, 4), true));
    ASSERT_TRUE(Crossings->ReadCrossing(4, back));
    EXPECT_EQ(back.History, (THistoryRec{46020.5, 43, 46020.5, 43}));
}

// The two refusals have different causes. Adding (1, 2) repeats the crossing's number. Writing (2,
// 1) finds no crossing 2, so it turns into an addition and then meets the object identifier
// already in use. The log is captured only after the first, successful addition.
TEST_F(CrossingOps, FailedWritesAnswerFalseAndLogNothing)
{
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(1, 1), false));
    karbo::test::LogCapture log;
    // The number is unique, and so is the object identifier.
    EXPECT_FALSE(Crossings->AddCrossing(Crossing(1, 2), false));
    EXPECT_FALSE(Crossings->WriteCrossing(Crossing(2, 1), false));
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u'\n').toStdString();
    EXPECT_EQ(Crossings->RecordCount(), 1);
}

// The answer tells whether a crossing was removed, so deleting number 1 twice gives true and then
// false. A number not found must leave the table as it is, and not delete the record the search
// happened to stop at.
TEST_F(CrossingOps, DeleteRemovesOnlyAnExistingCrossing)
{
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(1, 1), false));
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(2, 2), false));
    EXPECT_FALSE(Crossings->DeleteCrossing(3));
    EXPECT_EQ(Crossings->RecordCount(), 2);
    EXPECT_TRUE(Crossings->DeleteCrossing(1));
    EXPECT_FALSE(Crossings->CrossingExist(1));
    EXPECT_TRUE(Crossings->CrossingExist(2));
    EXPECT_FALSE(Crossings->DeleteCrossing(1));
}

// The check for records also decides the active index: callers find "Idt" active afterwards.
TEST_F(CrossingOps, AnyRecord)
{
    EXPECT_FALSE(Crossings->AnyRecord());
    ASSERT_TRUE(Crossings->AddCrossing(Crossing(1, 1), false));
    EXPECT_TRUE(Crossings->AnyRecord());
    EXPECT_EQ(ActiveIndex(Crossings), QStringLiteral("Idt"));
}

// Attaching, unlike opening, gives an object even when the table does not exist; the absence shows
// only in the answers of its operations. The list of requests for linked documents is compared
// whole, so a change in how often the document table is asked for fails here too.
TEST_F(CrossingOps, AMissingAttachedTableReadsAndWritesNothing)
{
    const ICrossingFilePtr file = TCrossingFile::Attach(Db, QStringLiteral("StreetNet_None"));
    ASSERT_TRUE(file);
    TCrossingRec r;
    EXPECT_FALSE(file->ReadCrossing(1, r));
    EXPECT_FALSE(file->CrossingExist(1));
    EXPECT_FALSE(file->WriteCrossing(Crossing(1, 1), true));
    EXPECT_FALSE(file->AddCrossing(Crossing(1, 1), true));
    EXPECT_FALSE(file->DeleteCrossing(1));
    EXPECT_FALSE(file->AnyRecord());
    EXPECT_EQ(DocsAsked, (QStringList{Db + QStringLiteral("/StreetNet_Doc"), Db + QStringLiteral("/StreetNet_Doc"),
                                      Db + QStringLiteral("/StreetNet_Doc")}));
}

// ---------------------------------------------------------------- display values

struct ValueCase
{
    const char* Name;
    const char* Field;
    // Changes the common record, crossing 41 with object number 9, before it is turned into a
    // table record; a case states only what it needs to differ.
    std::function<void(TCrossingRec&)> Prepare;
    const char* Expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.Name; }

class CrossingValue : public StreetTablesStore, public testing::WithParamInterface<ValueCase>
{
protected:
    void SetUp() override
    {
        StreetTablesStore::SetUp();
        Stn->Streets = {{12, QStringLiteral("Národní")}, {13, QStringLiteral("Spálená")}};
        Stn->CrossingStreets = {{41, QStringLiteral("Národní, Spálená")}};
        auto cad = std::make_shared<TCadDouble>();
        cad->Names = {{727, QStringLiteral("Nové Město")}};
        auto dst = std::make_shared<TDstDouble>();
        dst->Names = {{12, QStringLiteral("Praha 1")}};
        Layers->SetLayer(ltCad, cad);
        Layers->SetLayer(ltDst, dst);
        Admin->UserNames = {{42, QStringLiteral("Jan Novák")}, {3, QStringLiteral("Eva Malá")}};
        // Counted by the identifier's number: 41 is the crossing's, 9 its object's.
        Docs->Counts = {{41, 3}, {9, 5}};
    }
};

// The record is never added to the table: the values are computed from the buffer alone,
// calculated columns included. The conversion is a method of the class and not of the interface,
// hence the cast.
TEST_P(CrossingValue, Shows)
{
    TCrossingRec rec = Crossing(41, 9, "U Nováků");
    rec.Comment = QStringLiteral("poznámka");
    GetParam().Prepare(rec);
    const IidaDataSourcePtr table = Crossings->GetDataSource();
    TidaRecordBuffer record(table);
    std::dynamic_pointer_cast<TCrossingFile>(Crossings)->RecToRecord(rec, record.Data());
    EXPECT_EQ(table->GetValue(record.Data(), QString::fromLatin1(GetParam().Field)).toString(),
              QString::fromUtf8(GetParam().Expected));
}

// For the cases that the common record already covers, such as a crossing without a second street.
void Nothing(TCrossingRec&) {}

// A type without a text, 7, is shown as its number, while a missing street or an unknown crossing
// gives an empty text. The document cases separate the two numbers: with crossing number 9 and
// object number 41 the answer must be 5, the count kept for 9, and not the 3 kept for 41.
const ValueCase ValueCases[] = {
    {"MainStreet", "MainStreetNumber", [](TCrossingRec& r) { r.MainStreetNumber = 12; }, "Národní"},
    {"SecondStreet", "SecondStreetNumber", [](TCrossingRec& r) { r.SecondStreetNumber = 13; }, "Spálená"},
    {"NoSecondStreet", "SecondStreetNumber", Nothing, ""},
    {"Type0", "CrossingType", Nothing, "Křižovatka"},
    {"Type1", "CrossingType", [](TCrossingRec& r) { r.CrossingType = 1; }, "Vložený bod"},
    {"Type2", "CrossingType", [](TCrossingRec& r) { r.CrossingType = 2; }, "Koncový bod"},
    {"Type7KeepsNumber", "CrossingType", [](TCrossingRec& r) { r.CrossingType = 7; }, "7"},
    {"StreetsMeeting", "Streets", Nothing, "Národní, Spálená"},
    {"StreetsOfUnknownCrossing", "Streets", [](TCrossingRec& r) { r.CrossingNumber = 42; }, ""},
    {"Cadaster", "Cadaster", [](TCrossingRec& r) { r.Cadaster = 727; }, "Nové Město"},
    {"District", "District", [](TCrossingRec& r) { r.District = 12; }, "Praha 1"},
    {"CreationUser", "CreationUser", [](TCrossingRec& r) { r.History.CreationUser = 3; }, "Eva Malá"},
    {"UpdateUser", "UpdateUser", [](TCrossingRec& r) { r.History.UpdateUser = 42; }, "Jan Novák"},
    {"DocumentsOfTheNumber", "Documents", Nothing, "3"},
    {"DocumentsIgnoreTheIdentifier", "Documents", [](TCrossingRec& r) { r.Idt.Number = 41; }, "3"},
    {"DocumentsFollowTheNumber", "Documents", [](TCrossingRec& r) { r.CrossingNumber = 9; r.Idt.Number = 41; }, "5"},
    {"UnlistedTextLeft", "Comment", Nothing, "poznámka"},
    {"UnlistedNameLeft", "Name", Nothing, "U Nováků"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CrossingValue, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.Name); });

TEST_F(CrossingValue, DocumentsAreAskedForTheCrossingsIdentifierOverEveryTypeAndTopic)
{
    const IidaDataSourcePtr table = Crossings->GetDataSource();
    TidaRecordBuffer record(table);
    std::dynamic_pointer_cast<TCrossingFile>(Crossings)->RecToRecord(Crossing(41, 9), record.Data());
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Documents")).toInt(), 3);
    EXPECT_EQ(Docs->LastIdt, TGrfIdt::Make(1, 3, 0, 41));
    EXPECT_EQ(Docs->LastTypes, 4095);
    EXPECT_EQ(Docs->LastTopic, QStringLiteral("*"));
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Streets")).toString(), QStringLiteral("Národní, Spálená"));
    EXPECT_EQ(Stn->LastCompound, cncStreets);
}

} // namespace

} // namespace crossingfiletest
