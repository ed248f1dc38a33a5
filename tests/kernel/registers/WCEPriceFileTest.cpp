// The price list of the event register on a real store: the key of a price,
// its records and archive, the replacement of a changed identification in
// one transaction, the display values and the selection list.
#include "RegisterFixture.h"
#include "kernel/base/AnsiText.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/WCEPriceFile.h"

namespace wcepricefiletest {

namespace {

// The classic ELF hash, written out here so that the key number is checked
// against a computation of its own.
uint32_t Elf(const QByteArray& Bytes)
{
    // Each byte shifts the sum by four bits, and whatever reaches the top four bits is folded back
    // lower down and cleared, so the result stays below 2^28. For the bytes of "0\5" the sum runs
    // 0x30, 0x35C, 0x35F5.
    uint32_t h = 0;
    for (const char c : Bytes) {
        // The cast matters where char is signed: the byte 0xE9 would otherwise add -23 instead of
        // 233.
        h = (h << 4) + uint8_t(c);
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// The defaults describe a price bound to no code book. The price type is not among these values;
// it lives in the price record, which is why the key functions take it as a separate argument.
TWCE_IdPriceRec Id(int32_t Firm, uint16_t Level, int32_t Operation, bool Linkage = false,
                   const QString& Codebook = QString(), int32_t Value = 0)
{
    TWCE_IdPriceRec r;
    r.Firm = Firm;
    r.Level = Level;
    r.Operation = Operation;
    r.Linkage = Linkage;
    r.NameCodebook = Codebook;
    r.Value = Value;
    return r;
}

// Only the first of the three prices is given; the tests tell records apart by it.
TWCEPriceRec Price(uint8_t Type, const TWCE_IdPriceRec& IdPrice, double Price1)
{
    TWCEPriceRec r;
    r.WCEType = Type;
    r.IdPrice = IdPrice;
    r.SpecifPrice.Price = {Price1, 0, 0};
    return r;
}

class WCEPrice : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        TIdaError e;
        File = TWCEPriceFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        File.reset();
        // The configuration is shared by the whole process. Putting the default back keeps the
        // levels set by the display test out of the tests that follow.
        SetWCEConfig(TWCEConfig());
        RegisterWorld::TearDown();
    }
    // Reaches the members that the tests need from the class itself, RecToRecord and
    // OnReplaceWrite. A reference cast throws if File holds another class, so there is no null to
    // check.
    TWCEPriceFile& Impl() { return dynamic_cast<TWCEPriceFile&>(*File); }
    // The record is only laid out in a buffer and never added, so display values can be checked
    // for a price that is not in the table.
    QVariant Shown(const TWCEPriceRec& R, const QString& Field)
    {
        const IidaDataSourcePtr t = File->GetDataSource();
        TidaRecordBuffer rec(t);
        Impl().RecToRecord(R, rec.Data());
        return t->GetValue(rec.Data(), Field);
    }
    IWCEPriceFilePtr File;
};

} // namespace

TEST(WCEPriceDefinition, TheDefinitionHoldsItsFieldsIndexesAndColumns)
{
    ASSERT_EQ(WCEPriceFields().size(), 20);
    EXPECT_EQ(WCEPriceIndices().size(), 3);
    ASSERT_EQ(WCEPriceWizards().size(), 20);
    for (int i = 0; i < WCEPriceFields().size(); ++i)
        EXPECT_EQ(WCEPriceWizards()[i].Name, WCEPriceFields()[i].Name) << i;
    QStringList calculated;
    for (const TidaField& f : WCEPriceFields())
        if (f.Mode == fmCalculated)
            calculated << f.Name;
    // The comparison keeps the order of the definition, so a calculated field that moves fails
    // here just like one that is added or dropped.
    EXPECT_EQ(calculated, (QStringList{"Id", "NameFirm", "NameLevel", "Select"}));
    EXPECT_EQ(WCEPriceIndices()[0].Definition, QStringLiteral("Type;Firm;Level;Operation;Linkage;NameCodebook;Value"));
}

TEST(WCEPriceKey, TheKeyTextAndNumberNameTheSevenIdentifyingValues)
{
    // The empty code-book name keeps its place, which gives the two slashes side by side, and
    // Linkage is written as 0 or 1.
    EXPECT_EQ(WCEPriceKeyText(WCETypeWorking, Id(5, 12, 3)), QStringLiteral("0/5/12/3/0//0"));
    EXPECT_EQ(WCEPriceKeyText(WCETypeCapital, Id(7, 2, 40, true, QStringLiteral("DRUHPOVRCHU"), 9)),
              QStringLiteral("1/7/2/40/1/DRUHPOVRCHU/9"));
    // The number is hashed from the same seven values joined by backslashes, not from the slashed
    // text above.
    EXPECT_EQ(WCEPriceKey(WCETypeWorking, Id(5, 12, 3)), Elf(QByteArrayLiteral("0\\5\\12\\3\\0\\\\0")));
    EXPECT_EQ(WCEPriceKey(WCETypeCapital, Id(7, 2, 40, true, QStringLiteral("DRUHPOVRCHU"), 9)),
              Elf(QByteArrayLiteral("1\\7\\2\\40\\1\\DRUHPOVRCHU\\9")));
    // The lock number is signed. The hash stays below 2^28, so the cast cannot turn it negative.
    EXPECT_EQ(TWCEPriceFile::LockIdt(WCETypeWorking, Id(5, 12, 3)).Number,
              int32_t(Elf(QByteArrayLiteral("0\\5\\12\\3\\0\\\\0"))));
}

TEST_F(WCEPrice, APriceIsFoundByItsWholeIdentificationAndArchivedInEachChange)
{
    const TWCEPriceRec plain = Price(WCETypeWorking, Id(5, 12, 3), 120.5);
    // Shares type, firm, level and operation with the plain price and differs only in linkage,
    // code book and value. That is enough for both to be stored side by side.
    const TWCEPriceRec bound = Price(WCETypeWorking, Id(5, 12, 3, true, QStringLiteral("DRUH"), 2), 99);
    ASSERT_TRUE(File->AddRec(plain)) << File->GetLastErrorStr().toStdString();
    ASSERT_TRUE(File->AddRec(bound));
    EXPECT_FALSE(File->AddRec(plain)) << "the identification is unique";
    EXPECT_TRUE(File->ExistIdPrice(WCETypeWorking, Id(5, 12, 3)));
    EXPECT_FALSE(File->ExistIdPrice(WCETypeCapital, Id(5, 12, 3)));
    EXPECT_FALSE(File->ExistIdPrice(WCETypeWorking, Id(5, 12, 3, true, QStringLiteral("DRUH"), 3)));
    TWCEPriceRec read;
    ASSERT_TRUE(File->ReadRec(WCETypeWorking, bound.IdPrice, true, read));
    EXPECT_EQ(read.SpecifPrice.Price[0], 99);
    EXPECT_EQ(read.IdPrice, bound.IdPrice);
    EXPECT_EQ(read.History.CreationUser, 3u);

    TWCEPriceRec changed = read;
    changed.Comment = QStringLiteral("sleva");
    ASSERT_TRUE(File->WriteRec(changed, true, true));
    ASSERT_TRUE(File->DeleteRec(plain));
    EXPECT_FALSE(File->DeleteRec(plain)) << "a missing price is not deleted";
    // Three additions are listed although only two succeeded: the refused one has its step but no
    // change. Deleting the missing price leaves no step at all, so the four changes are two
    // additions, one edit and one deletion.
    EXPECT_EQ(Archive->Steps, (QStringList{QStringLiteral("přidání do databáze cen PKU@AppData"),
                                           QStringLiteral("přidání do databáze cen PKU@AppData"),
                                           QStringLiteral("přidání do databáze cen PKU@AppData"),
                                           QStringLiteral("editace v databázi cen PKU@AppData"),
                                           QStringLiteral("vymazání z databáze cen PKU@AppData")}));
    EXPECT_EQ(Archive->Changes.size(), 4) << "the refused addition recorded nothing";
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(WCEPrice, AChangedIdentificationReplacesTheRecord)
{
    const TWCEPriceRec old = Price(WCETypeWorking, Id(5, 12, 3), 10);
    ASSERT_TRUE(File->AddRec(old));
    TWCEPriceRec moved = old;
    // Operation belongs to the key, so the changed price is a different record to the table and
    // cannot simply be written over the old one.
    moved.IdPrice.Operation = 4;
    moved.SpecifPrice.Price[0] = 11;
    ASSERT_TRUE(File->ReplaceRec(old, moved));
    EXPECT_FALSE(File->ExistIdPrice(WCETypeWorking, old.IdPrice));
    TWCEPriceRec read;
    ASSERT_TRUE(File->ReadRec(WCETypeWorking, moved.IdPrice, true, read));
    EXPECT_EQ(read.SpecifPrice.Price[0], 11);
    EXPECT_EQ(Archive->Steps.last(), QStringLiteral("editace v databázi cen PKU@AppData"));
    // Guards the index size - 2 below.
    ASSERT_GE(Archive->Changes.size(), 2);
    // A dash stands for the side without a record. Its place in the last two changes shows that
    // the deletion comes before the creation, both under a single edit step.
    EXPECT_EQ(Archive->Changes.at(Archive->Changes.size() - 2).New, QStringLiteral("-")) << "the old one deleted";
    EXPECT_EQ(Archive->Changes.last().Old, QStringLiteral("-")) << "the new one created";
}

TEST_F(WCEPrice, AFailedWriteOfTheReplacementKeepsTheOldPrice)
{
    const TWCEPriceRec old = Price(WCETypeWorking, Id(5, 12, 3), 10);
    ASSERT_TRUE(File->AddRec(old));
    // Counted after the addition, so that the addition's own change does not blur the comparison
    // at the end.
    const int changes = int(Archive->Changes.size());
    TWCEPriceRec moved = old;
    moved.IdPrice.Operation = 4;
    // Someone's price of the new identification appears between the
    // deletion and the write: the write is refused by the unique key.
    Impl().OnReplaceWrite = [&] {
        // The row goes straight into the table, past AddRec and its archive. A change recorded for
        // it would upset the count checked below.
        const IidaDataSourcePtr t = File->GetDataSource();
        TidaRecordBuffer rec(t);
        Impl().RecToRecord(Price(WCETypeWorking, moved.IdPrice, 77), rec.Data());
        ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordAdd(rec.Data()));
    };
    EXPECT_FALSE(File->ReplaceRec(old, moved));
    // The hook holds references to locals of this test, while File lives on until TearDown, so it
    // is taken off as soon as it has served.
    Impl().OnReplaceWrite = nullptr;
    TWCEPriceRec read;
    ASSERT_TRUE(File->ReadRec(WCETypeWorking, old.IdPrice, true, read)) << "the old price stays";
    EXPECT_EQ(read.SpecifPrice.Price[0], 10);
    // The row added by the hook is gone too, because it was written while the replacement's
    // transaction was open.
    EXPECT_FALSE(File->ExistIdPrice(WCETypeWorking, moved.IdPrice)) << "everything of the replacement rolled back";
    EXPECT_EQ(Archive->Changes.size(), changes) << "nothing archived";
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(WCEPrice, TheDisplayNamesTheKeyTypeFirmLevelAndUsers)
{
    TIdaError e;
    const IWCEFirmFilePtr firms = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
    ASSERT_TRUE(firms);
    TWCEFirmRec firm;
    firm.Id = 5;
    firm.Nazev = QStringLiteral("Silnice a.s.");
    ASSERT_TRUE(firms->AddRec(firm));
    TWCEConfig c;
    // Level 12 is the level of the price below; its name comes from the configuration, not from a
    // table.
    c.Levels = {{12, QStringLiteral("Dopravní značky")}};
    SetWCEConfig(c);
    TWCEPriceRec p = Price(WCETypeCapital, Id(5, 12, 3), 1);
    p.History.CreationUser = 4;
    EXPECT_EQ(Shown(p, QStringLiteral("Id")).toString(), QStringLiteral("1/5/12/3/0//0"));
    EXPECT_EQ(Shown(p, QStringLiteral("Type")).toString(), QStringLiteral("Kapitálová"));
    EXPECT_EQ(Shown(p, QStringLiteral("NameFirm")).toString(), QStringLiteral("Silnice a.s."));
    EXPECT_EQ(Shown(p, QStringLiteral("NameLevel")).toString(), QStringLiteral("Dopravní značky"));
    EXPECT_EQ(Shown(p, QStringLiteral("UZIV_ZAL")).toString(), QStringLiteral("svoboda"));
    // Through the firm table kept open, and for a firm that does not exist.
    File->OpenFirm();
    EXPECT_EQ(File->GetNameFirm(5), QStringLiteral("Silnice a.s."));
    EXPECT_EQ(File->GetNameFirm(6), QString());
}

// ---------------------------------------------------------------- the selection list

struct TSeleCase
{
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and it must differ from case to case.
    const char* Name;
    QStringList Steps; // "+x" Vloz, "~x" Zmena, "-x" Vymaz
    QStringList Expected;
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// TSeleCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const TSeleCase& C, std::ostream* Os) { *Os << C.Name; }

class SeleStringList : public testing::TestWithParam<TSeleCase>
{
};

TEST_P(SeleStringList, KeepsItsEntriesSortedOnceAndWithoutRegardToCase)
{
    TSeleStringList list;
    for (const QString& step : GetParam().Steps) {
        const QString item = step.mid(1);
        // The first character picks the operation and the rest is the entry. Any sign other than
        // plus or tilde counts as a removal.
        const bool ok = step[0] == u'+' ? list.Vloz(item) : step[0] == u'~' ? list.Zmena(item) : list.Vymaz(item);
        // Success is expected even where nothing changes, as for the second "+7" or for "-9" when
        // 9 is not in the list.
        EXPECT_TRUE(ok) << step.toStdString();
    }
    EXPECT_EQ(list.Items(), GetParam().Expected);
    // Asking in lower case checks that an entry kept as "A" is also found as "a".
    for (const QString& e : GetParam().Expected)
        EXPECT_TRUE(list.Existuje(e.toLower())) << e.toStdString();
}

// Entries sort as text, so "100" precedes "2" and "30". A repeated addition keeps the first
// spelling, "A" before "a". In the fourth case "~b" and "~a" put both in, and "~B" takes "b" out
// again, leaving "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, SeleStringList,
    testing::Values(TSeleCase{"sorted", {"+30", "+100", "+2"}, {"100", "2", "30"}},
                    TSeleCase{"once", {"+7", "+7", "+A", "+a"}, {"7", "A"}},
                    TSeleCase{"toggled_twice", {"+1", "~5", "~5"}, {"1"}},
                    TSeleCase{"toggled_in_and_out", {"~b", "~a", "~B"}, {"a"}},
                    TSeleCase{"removed", {"+1", "+2", "-1", "-9"}, {"2"}}),
    [](const testing::TestParamInfo<TSeleCase>& I) { return std::string(I.param.Name); });

} // namespace wcepricefiletest
