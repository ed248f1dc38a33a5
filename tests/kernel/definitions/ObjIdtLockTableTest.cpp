// The identifier lock table: the last used numbers by key, its stored form,
// its empty XML form and its report.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjIdtLockTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/objects/ObjectFactory.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace objidtlocktabletest {

namespace {

using deftest::DynOf;
using deftest::Hex;

// Wraps the bytes of a lock table in a file record of its kind, which the loading tests below feed
// to LoadFromData. The version is that of the record, separate from the data version byte inside
// Dyn.
TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(TObjIdtLock::Kind, Dyn, Version);
}

// One entry: kind 1, level 5, specif 0, number 7.
const char* const OneEntry = "f6 00 01000000 01 0500 00000000 07000000 fe";
// Two entries in the order set: (2, 300, -1) 65536, then (1, 5, 0) 7.
const char* const TwoEntries = "f6 00 02000000 02 2c01 ffffffff 00000100 01 0500 00000000 07000000 fe";

// Renders a node as text, so that two XML trees can be compared as a whole. Bytes is declared
// before the buffer that points to it and therefore outlives it.
QByteArray XmlText(const IXmlNodePtr& Node)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Node->WriteData(Buffer, 0);
    return Bytes;
}

// Sets kind 2 before kind 1 to show that the stored form and the report keep the order of setting
// and do not sort by key. The values fill the field widths: 300 needs two bytes, -1 is stored as
// ffffffff, and 65536 does not fit in 16 bits.
std::shared_ptr<TObjIdtLock> Two()
{
    auto T = NewMapObject<TObjIdtLock>();
    T->SetLastUsedNumber(2, 300, -1, 65536);
    T->SetLastUsedNumber(1, 5, 0, 7);
    return T;
}

TEST(ObjIdtLock, FreshTableIsEmpty)
{
    RegisterDefinitionClasses();
    // Goes through the factory and the interface, so the registration of the kind is tested
    // together with the empty state.
    const auto T = std::dynamic_pointer_cast<IObjIdtLock>(CreateMapObjectByKind(IdtLockKind));
    ASSERT_TRUE(T);
    EXPECT_EQ(T->ClassName(), QStringLiteral("TObjIdtLock"));
    EXPECT_EQ(T->GetKind(), 129);
    EXPECT_EQ(T->GetLastUsedNumber(1, 5, 0), 0u);
    // A key never set answers 0, even at the upper ends of kind and level and with a negative
    // specif.
    EXPECT_EQ(T->GetLastUsedNumber(255, 65535, -7), 0u);
    EXPECT_TRUE(T->UsedGrfIdts().isEmpty());
    EXPECT_EQ(DynOf(*std::dynamic_pointer_cast<TNVObject>(T)), Hex("fe"));
}

TEST(ObjIdtLock, LastNumberByKeyGoesAlsoDown)
{
    auto T = NewMapObject<TObjIdtLock>();
    T->SetLastUsedNumber(1, 5, 0, 10);
    // Setting a key again replaces its number even by a lower one: after 10 and then 7 the answer
    // is 7, and there is still one entry.
    T->SetLastUsedNumber(1, 5, 0, 7);
    EXPECT_EQ(T->GetLastUsedNumber(1, 5, 0), 7u);
    EXPECT_EQ(T->UsedGrfIdts(), (TGrfIdts{TGrfIdt::Make(1, 5, 0, 7)}));
    // Specif is part of the key, so (1, 5, 1) opens a second entry and leaves the number of (1, 5,
    // 0) alone.
    T->SetLastUsedNumber(1, 5, 1, 3);
    EXPECT_EQ(T->UsedGrfIdts(), (TGrfIdts{TGrfIdt::Make(1, 5, 0, 7), TGrfIdt::Make(1, 5, 1, 3)}));
    EXPECT_EQ(T->GetLastUsedNumber(1, 5, 0), 7u);
    EXPECT_EQ(T->GetLastUsedNumber(1, 5, 1), 3u);
    // Changing just the kind or just the level of a used key already finds nothing.
    EXPECT_EQ(T->GetLastUsedNumber(2, 5, 0), 0u);
    EXPECT_EQ(T->GetLastUsedNumber(1, 6, 0), 0u);
}

TEST(ObjIdtLock, WrittenBitExactAndReadBack)
{
    auto One = NewMapObject<TObjIdtLock>();
    // The overwritten 10 must leave no trace; the bytes equal those of a table that was given 7 at
    // once.
    One->SetLastUsedNumber(1, 5, 0, 10);
    One->SetLastUsedNumber(1, 5, 0, 7);
    EXPECT_EQ(DynOf(*One), Hex(OneEntry));
    EXPECT_EQ(DynOf(*Two()), Hex(TwoEntries));

    // The version byte is there also in a record of object version 0.0.
    for (const TVersion Version : {CurrentObjectVersion, TVersion{0, 0}}) {
        auto Back = NewMapObject<TObjIdtLock>();
        QString Log;
        ASSERT_TRUE(Back->LoadFromData(Rec(Hex(TwoEntries), Version), Log)) << Log.toStdString();
        EXPECT_EQ(Back->UsedGrfIdts(), Two()->UsedGrfIdts());
        EXPECT_EQ(Back->GetLastUsedNumber(2, 300, -1), 65536u);
    }
}

TEST(ObjIdtLock, UnknownVersionFailsAndKeepsTheTable)
{
    auto T = Two();
    QString Log;
    // The rest of the data is a well-formed empty table, so the version byte alone causes the
    // refusal.
    EXPECT_FALSE(T->LoadFromData(Rec(Hex("f6 01 00000000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (1)"));
    EXPECT_FALSE(T->LoadFromData(Rec(Hex("f6 ff 00000000 fe"), TVersion{0, 0}), Log));
    // Log still held the first message when it was passed in; the exact match shows that a new
    // load replaces the text and does not append to it.
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (255)"));
    // Both failed loads must leave the two earlier entries as they were, in the same order.
    EXPECT_EQ(DynOf(*T), Hex(TwoEntries));
}

TEST(ObjIdtLock, EveryTruncationAndRandomBytesFail)
{
    // The helper gets a function that builds filled tables, and fixtures paired with their record
    // version, one of them 0.0.
    deftest::ExpectTruncationsRefused([] { return Two(); }, TObjIdtLock::Kind,
                                      {{TwoEntries, CurrentObjectVersion}, {OneEntry, TVersion{0, 0}}});
    deftest::ExpectRandomBytesRefused([] { return Two(); }, TObjIdtLock::Kind, 1, 129);
}

TEST(ObjIdtLock, XmlFormIsTheBareEnvelope)
{
    auto T = Two();
    const IXmlNodePtr Node = T->SaveToXML();
    EXPECT_EQ(Node->Name(), QStringLiteral("nv-object"));
    EXPECT_EQ(Node->ReadInteger(QStringLiteral("kind"), 0, 0), 129);
    // The envelope of an empty table, nothing of the entries.
    EXPECT_EQ(XmlText(Node), XmlText(NewMapObject<TObjIdtLock>()->SaveToXML()));
    // Starts with two entries, so the test shows that loading the bare envelope empties the table.
    // A round trip through XML thus loses the last used numbers.
    auto Back = Two();
    Back->LoadFromXML(Node);
    EXPECT_TRUE(Back->UsedGrfIdts().isEmpty());
    EXPECT_EQ(Back->GetKind(), 129);
    EXPECT_EQ(DynOf(*Back), Hex("fe"));
}

TEST(ObjIdtLock, Report)
{
    QStringList Info;
    Two()->InfoNVData(Info);
    // Kind 2 is reported as "Linie" and kind 1 as "Bod", each followed by level/specif/number, in
    // the order set.
    EXPECT_EQ(Info, (QStringList{QStringLiteral("Poslední použité identifikátory:"),
                                 QStringLiteral("  Linie 300/-1/65536"), QStringLiteral("  Bod 5/0/7")}));
}

TEST(ObjIdtLock, AssignCopiesAndRefusesAnotherTable)
{
    auto Copy = NewMapObject<TObjIdtLock>();
    Copy->Assign(*Two());
    EXPECT_EQ(DynOf(*Copy), Hex(TwoEntries));
    // The extra entry tells the contents of Copy from those of Two, so its survival proves that
    // the refused Assign neither cleared nor replaced anything.
    Copy->SetLastUsedNumber(9, 9, 9, 9);
    EXPECT_THROW(Copy->Assign(*NewMapObject<TObjPalette>()), EIntfCastError);
    EXPECT_EQ(Copy->GetLastUsedNumber(9, 9, 9), 9u);
}

} // namespace

} // namespace objidtlocktabletest
