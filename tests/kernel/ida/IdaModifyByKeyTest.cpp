// A record written over the stored one of its key (RecordModifyByKey): found
// and written in one, it must write the same record, leave the cursor where a
// look-up and a write leave it, and refuse what they refuse.
#include "NxFixture.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <functional>
#include <map>

namespace idamodifybykeytest {

namespace {

using nxtest::NxFixture;

struct TModifyCase
{
    const char* Name;
    const char* Index;
    // The stored record taken as the old one, by its number; 0: a record of
    // number 9, which is not stored.
    int OldId;
    // What the new record changes of the old one.
    std::function<void(IidaTable&, void*)> Change;
    // Done to the table (and its second cursor) before the write.
    std::function<void(IidaTable& Table, IidaTable& Other)> Before;
    bool Written;
    // The codes of the stored records by number after the write.
    std::map<int, QString> Codes;
    // The name of the record the cursor stands on after a write, and of the next.
    QString At;
    QString Next;
    // Whether the write takes the blobs: without them the record as read is
    // converted once, as the key and as what the write compares with.
    bool WithBlobs = true;
    // A code set in the old record after the new one was copied from it.
    const char* OldCode = nullptr;
};

void PrintTo(const TModifyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

void SetCode(IidaTable& T, void* R, const char* Code)
{
    T.SetValue(R, QStringLiteral("Code"), QString::fromLatin1(Code));
}

const std::map<int, QString> Untouched = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}};

// A write by the key (of the first record, as it is), after which the other
// cursor reads all the records in one batch by the primary index: the
// store keeps the numbers of their rows for the next writes by the key.
void ReadAhead(IidaTable& Table, IidaTable& Other)
{
    const IidaDataSourcePtr table(std::shared_ptr<void>(), &Table);
    TidaRecordBuffer first(table);
    ASSERT_TRUE(Table.RecordFindF({1}, first.Data(), true));
    ASSERT_TRUE(Table.RecordModifyByKey(first.Data(), first.Data(), true)) << Table.GetLastErrorText().toStdString();
    const IidaDataSourcePtr other(std::shared_ptr<void>(), &Other);
    TidaRecordArray rows(other, 8);
    int read = 0;
    Other.ActivatePrimaryIndex();
    ASSERT_TRUE(Other.First());
    ASSERT_TRUE(Other.RecordsRead(rows.Data(), 8, read, false, rdForward));
    ASSERT_EQ(read, 4);
}

const TModifyCase ModifyCases[] = {
    {"TheRecordOfItsNumber", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, true,
     {{1, "A"}, {2, "X"}, {3, "C"}, {4, "D"}}, "Eva", "Jan"},
    {"ANumberNotStored", "ById", 0, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, false, Untouched, "",
     ""},
    // A key of two records: the first of them in the index's order.
    {"TheFirstOfTwoNames", "ByName", 3, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, true,
     {{1, "X"}, {2, "B"}, {3, "C"}, {4, "D"}}, "Jan", "Jan"},
    {"ANameOfAnotherCase", "ByName", 4,
     [](IidaTable& T, void* R) {
         T.SetValue(R, QStringLiteral("Name"), QStringLiteral("PETR"));
         SetCode(T, R, "X");
     },
     {}, true, {{1, "A"}, {2, "B"}, {3, "C"}, {4, "X"}}, "PETR", ""},
    // The write moves the record in the index: the cursor goes with it.
    {"ANewName", "ByName", 2, [](IidaTable& T, void* R) { T.SetValue(R, QStringLiteral("Name"), QStringLiteral("Zdena")); },
     {}, true, Untouched, "Zdena", ""},
    // The counter's number stays the record's.
    {"ANewNumber", "ById", 2, [](IidaTable& T, void* R) { T.SetValue(R, QStringLiteral("Id"), 10); }, {}, true,
     Untouched, "Eva", "Jan"},
    {"TheSameValues", "ById", 3, [](IidaTable&, void*) {}, {}, true, Untouched, "Jan", "Petr"},
    {"ARecordLockedByAnother", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable&, IidaTable& Other) {
         Other.ActivatePrimaryIndex();
         ASSERT_TRUE(Other.First());
         ASSERT_TRUE(Other.Next());
         ASSERT_TRUE(Other.RecordLockAcquire());
     },
     false, Untouched, "", ""},
    {"ATableLockedByAnother", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable&, IidaTable& Other) { ASSERT_TRUE(Other.TableLockAcquire()); }, false, Untouched, "", ""},
    {"AnotherRecordLocked", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable&, IidaTable& Other) {
         Other.ActivatePrimaryIndex();
         ASSERT_TRUE(Other.First());
         ASSERT_TRUE(Other.RecordLockAcquire());
     },
     true, {{1, "A"}, {2, "X"}, {3, "C"}, {4, "D"}}, "Eva", "Jan"},
    {"ARecordReadAheadByAnother", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, ReadAhead, true,
     {{1, "A"}, {2, "X"}, {3, "C"}, {4, "D"}}, "Eva", "Jan"},
    {"ARecordReadAheadAndGone", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable& Table, IidaTable& Other) {
         ReadAhead(Table, Other);
         Other.ActivatePrimaryIndex();
         ASSERT_TRUE(Other.SeekF({2}, true));
         ASSERT_TRUE(Other.RecordDelete());
     },
     false, {{1, "A"}, {3, "C"}, {4, "D"}}, "", ""},
    // A range bounds what the write may find.
    {"OutsideTheRange", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable& Table, IidaTable&) { ASSERT_TRUE(Table.RangeApplyF({3}, {4})); }, false, Untouched, "", ""},
    {"InsideTheRange", "ById", 3, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable& Table, IidaTable&) { ASSERT_TRUE(Table.RangeApplyF({3}, {4})); }, true,
     {{1, "A"}, {2, "B"}, {3, "X"}, {4, "D"}}, "Jan", "Petr"},
    // Without the blobs: the same records written, the same refusals.
    {"WithoutBlobs", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, true,
     {{1, "A"}, {2, "X"}, {3, "C"}, {4, "D"}}, "Eva", "Jan", false},
    {"WithoutBlobsANumberNotStored", "ById", 0, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, false,
     Untouched, "", "", false},
    {"WithoutBlobsTheFirstOfTwoNames", "ByName", 3, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, true,
     {{1, "X"}, {2, "B"}, {3, "C"}, {4, "D"}}, "Jan", "Jan", false},
    {"WithoutBlobsANewName", "ByName", 2,
     [](IidaTable& T, void* R) { T.SetValue(R, QStringLiteral("Name"), QStringLiteral("Zdena")); }, {}, true,
     Untouched, "Zdena", "", false},
    {"WithoutBlobsTheSameValues", "ById", 3, [](IidaTable&, void*) {}, {}, true, Untouched, "Jan", "Petr", false},
    {"WithoutBlobsReadAhead", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, ReadAhead, true,
     {{1, "A"}, {2, "X"}, {3, "C"}, {4, "D"}}, "Eva", "Jan", false},
    {"WithoutBlobsReadAheadAndGone", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); },
     [](IidaTable& Table, IidaTable& Other) {
         ReadAhead(Table, Other);
         Other.ActivatePrimaryIndex();
         ASSERT_TRUE(Other.SeekF({2}, true));
         ASSERT_TRUE(Other.RecordDelete());
     },
     false, {{1, "A"}, {3, "C"}, {4, "D"}}, "", "", false},
    // An old record the write would refuse (a code longer than its field)
    // is still found by its key, and every field is written.
    {"AnOldCodeLongerThanItsField", "ById", 2, [](IidaTable& T, void* R) { SetCode(T, R, "X"); }, {}, true,
     {{1, "A"}, {2, "X"}, {3, "C"}, {4, "D"}}, "Eva", "Jan", false, "ABCDEFGHIJKL"},
    {"AnOldCodeLongerThanItsFieldWritten", "ById", 2, [](IidaTable&, void*) {}, {}, true,
     {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}}, "Eva", "Jan", false, "ABCDEFGHIJKL"},
};

class IdaModifyByKey : public NxFixture, public testing::WithParamInterface<TModifyCase>
{
protected:
    void SetUp() override
    {
        NxFixture::SetUp();
        T = Open();
        ASSERT_TRUE(T) << Mgr->GetLastErrorText().toStdString();
        Add(T, "Jan", 100, "A");
        Add(T, "Eva", 200, "B");
        Add(T, "Jan", 300, "C");
        Add(T, "Petr", 400, "D");
        Other = std::dynamic_pointer_cast<IidaTable>(T->Duplicate());
        ASSERT_TRUE(Other);
    }
    void TearDown() override
    {
        if (Other)
            Release();
        Other.reset();
        T.reset();
        NxFixture::TearDown();
    }
    // The locks the second cursor may hold: of its record and of the table.
    void Release()
    {
        Other->RecordLockRelease();
        Other->TableLockRelease();
    }
    std::map<int, QString> Codes()
    {
        std::map<int, QString> out;
        IidaTablePtr reader = Open();
        reader->ActivatePrimaryIndex();
        Rec r(reader);
        for (bool more = reader->First(); more && reader->RecordRead(r.data(), false); more = reader->Next()) {
            out[reader->GetValue(r.data(), "Id").toInt()] = reader->GetValue(r.data(), "Code").toString();
            reader->RecordNull(r.data());
        }
        return out;
    }
    IidaTablePtr T;
    IidaTablePtr Other;
};

TEST_P(IdaModifyByKey, WritesWhatALookUpAndAWriteWould)
{
    const TModifyCase& c = GetParam();
    Rec old(T);
    if (c.OldId > 0) {
        T->ActivatePrimaryIndex();
        ASSERT_TRUE(T->RecordFindF({c.OldId}, old.data(), true));
    } else {
        T->SetValue(old.data(), "Id", 9);
        T->SetValue(old.data(), "Name", QStringLiteral("Ota"));
    }
    Rec changed(T);
    T->RecordCopy(old.data(), changed.data(), true);
    c.Change(*T, changed.data());
    if (c.OldCode)
        SetCode(*T, old.data(), c.OldCode);
    T->SetActiveIndex(QString::fromLatin1(c.Index));
    if (c.Before)
        c.Before(*T, *Other);
    EXPECT_EQ(T->RecordModifyByKey(old.data(), changed.data(), c.WithBlobs), c.Written)
        << T->GetLastErrorText().toStdString();
    Release();
    if (c.Written) {
        EXPECT_EQ(NameAt(T), c.At);
        const bool next = T->Next();
        EXPECT_EQ(next ? NameAt(T) : QString(), c.Next);
    }
    T->RangeClear();
    EXPECT_EQ(Codes(), c.Codes);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdaModifyByKey, testing::ValuesIn(ModifyCases),
                         [](const testing::TestParamInfo<TModifyCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace idamodifybykeytest
