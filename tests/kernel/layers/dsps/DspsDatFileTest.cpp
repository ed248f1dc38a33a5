// The DSPS action table on a real store: its definition, the restructuring
// of older tables, the records, the action list in its named stream and the
// calculated columns.
#include "DspsFixture.h"

#include "kernel/base/Log.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QBuffer>
#include <vector>

using namespace dspstables;

namespace dspsdatfiletest {

// Streams and adding or finding records belong to the table interface, so the data source is cast
// to it. The callers use the result without a null check and therefore need a file that has
// opened.
IidaTablePtr tableOf(const IDspsDatFilePtr& File)
{
    return std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
}

// Reads the raw bytes of the action list, past the decoding in TDspsDatFile, so tests can check
// what is really stored.
QByteArray streamOf(const IDspsDatFilePtr& File)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(tableOf(File)->TableStreamRead(ActionsStream, buffer));
    return data;
}

// Overwrites the stored list behind the back of TDspsDatFile, which lets the list disagree with
// the rows. Bytes is taken by value because QBuffer needs an array it may modify.
void putStream(const IDspsDatFilePtr& File, QByteArray Bytes)
{
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(tableOf(File)->TableStreamWrite(ActionsStream, buffer));
}

// ---------------------------------------------------------------- definition

struct TColumn
{
    const char* Name;
    TidaFieldType Type;
    // 0 means that the size is not compared, which is the case for all columns but the sized
    // texts.
    uint16_t Size;
    TidaFieldMode Mode;
    const char* Caption;
};

// Columns are compared by position as well as by content, so inserting or reordering one in the
// definition has to be repeated here.
TEST_F(DspsWorld, ACreatedTableHasTheColumnsIndexesAndRecordSizeOfTheDefinition)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    const std::vector<TColumn> expected = {
        {"Select", idaBoolean, 0, fmCalculated, "Výběr"},
        {"Documents", idaInt32, 0, fmCalculated, "Připojené dokumenty"},
        {"Id", idaInt32, 0, fmData, "Číslo akce"},
        {"RectY1", idaWord32, 0, fmData, "Mez Y1"},
        {"RectX1", idaWord32, 0, fmData, "Mez X1"},
        {"RectY2", idaWord32, 0, fmData, "Mez Y2"},
        {"RectX2", idaWord32, 0, fmData, "Mez X2"},
        {"Count", idaInt32, 0, fmData, "Počet objektů"},
        {"Ec", idaAnsiString, 32, fmData, "Evidenční číslo"},
        {"Rok", idaWord16, 0, fmData, "Rok"},
        {"PorCis", idaInt32, 0, fmData, "Pořadové číslo DSPS"},
        {"ArchCis", idaInt32, 0, fmData, "Archivní číslo"},
        {"Nazev", idaAnsiString, 50, fmData, "Název akce"},
        {"Stav", idaByte, 0, fmData, "Stav"},
        {"DatumPrevzeti", idaDate, 0, fmData, "Datum převzetí"},
        {"DatumRealizace", idaDate, 0, fmData, "Datum realizace"},
        {"Katastr", idaInt32, 0, fmData, "Katastr"},
        {"Katastr_Nazev", idaInt32, 0, fmCalculated, "Název katastru"},
        {"Investor", idaAnsiString, 45, fmData, "Investor"},
        {"DruhZamereni", idaInt32, 0, fmData, "Druh zaměření"},
        {"Poznamka", idaAnsiText, 0, fmData, "Poznámka"},
        {"CreationTime", idaDateTime, 0, fmData, "Datum založení"},
        {"CreationUser", idaWord32, 0, fmData, "Založil"},
        {"UpdateTime", idaDateTime, 0, fmData, "Datum aktualizace"},
        {"UpdateUser", idaWord32, 0, fmData, "Aktualizoval"},
    };
    const TidaFields fields = File->GetDataSource()->GetFieldList();
    // Must stop the test when the counts differ, since the loop indexes both lists with the same
    // number.
    ASSERT_EQ(fields.size(), int(expected.size()));
    for (int i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(fields[i].Name, QString::fromLatin1(expected[i].Name));
        EXPECT_EQ(fields[i].DataType, expected[i].Type);
        if (expected[i].Size) {
            EXPECT_EQ(fields[i].DataSize, expected[i].Size);
        }
        EXPECT_EQ(fields[i].Mode, expected[i].Mode);
        EXPECT_EQ(fields[i].Caption, QString::fromUtf8(expected[i].Caption));
    }
    const TidaIndices indices = File->GetDataSource()->GetIndexList();
    ASSERT_EQ(indices.size(), 6);
    // Every index after the registry number's one ends with Id, which gives rows with equal values
    // a fixed order.
    const QStringList definitions{"Id", "Ec", "Rok;PorCis;Id", "PorCis;Id", "Nazev;Id", "Investor;Id"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indices[i].Definition, definitions[i]);
        // The first index alone is primary and unique. The one on the registry number is not, so
        // the index itself does not stop two actions from sharing a number.
        EXPECT_EQ(indices[i].Primary, i == 0);
        EXPECT_EQ(indices[i].Unique, i == 0);
        EXPECT_FALSE(indices[i].CaseSensitive);
    }
    EXPECT_EQ(indices[0].Caption, QStringLiteral("Číslo akce"));
    EXPECT_EQ(indices[2].Caption, QStringLiteral("Rok, Pořadové číslo"));
    const TidaTableInfo info = File->GetTableInfo();
    EXPECT_EQ(info.FileType, ftDspsDb);
    EXPECT_EQ(info.Version, DatTableVersion);
}

// Builds a table in the older form, closes it and opens it again through TDspsDatFile. The
// difficulty is that "Id" changes its meaning: it was the text registry number and is now the
// integer action number, so the old text has to move to "Ec" before the column can be reused.
TEST_F(DspsWorld, AnOlderTableKeepsItsRegistryNumbersAndDatesInTheRenamedColumns)
{
    // The older form: the registry number in a text "Id", the date in "Datum".
    const TidaFields older = {
        TidaField::Make(QStringLiteral("Id"), QString(), idaAnsiString, 32, fmData, QStringLiteral("Evidenční číslo")),
        TidaField::Make(QStringLiteral("Nazev"), QString(), idaAnsiString, 50, fmData, QStringLiteral("Název akce")),
        TidaField::Make(QStringLiteral("Datum"), QString(), idaDate, 0, fmData, QStringLiteral("Datum")),
    };
    const TidaIndices indices = {
        TidaIndex::Make(QStringLiteral("Id"), QStringLiteral("Id"), QString(), true, true, false, false)};
    const IidaSessionPtr session = Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession());
    {
        TIdaError e;
        const auto old = TIdaFile::Open<TIdaFile>(session, Db, DatTable, QString(), older, indices,
                                                  TidaTableInfo::Make(ftDspsDb, TVersion::Make(1, 0), 60),
                                                  TidaTableOpenOptions{ooCanCreate}, e);
        ASSERT_TRUE(old) << IdaErrorToStr(e).toStdString();
        const IidaDataSourcePtr t = old->GetDataSource();
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("Id"), QStringLiteral("12/2020"));
        rec.Set(QStringLiteral("Nazev"), QStringLiteral("Kanalizace"));
        rec.Set(QStringLiteral("Datum"), 43900.0);
        ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordAdd(rec.Data()));
    }
    File = OpenDat(false);
    ASSERT_TRUE(File);
    TDspsDatRec r;
    // Reading by text searches the registry number, so finding "12/2020" shows that the old "Id"
    // value arrived in its new column.
    ASSERT_TRUE(File->RecordRead(QStringLiteral("12/2020"), r));
    EXPECT_EQ(r.Nazev, QStringLiteral("Kanalizace"));
    EXPECT_EQ(r.DatumPrevzeti, 43900.0);
    // The table was created as version 1.0, so this shows that the restructuring also raised the
    // stored version.
    EXPECT_EQ(File->GetTableInfo().Version, DatTableVersion);
}

// ---------------------------------------------------------------- numbers and list

TEST_F(DspsWorld, AnEmptyTableGivesNumberOneAndNoActions)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    // The next number is the highest one plus 1, and an empty table starts at 1. That leaves 0
    // free to mean failure, as the next test expects.
    EXPECT_EQ(File->LastFreeNumber(), 1);
    EXPECT_TRUE(File->Actions().isEmpty());
}

// Attach returns an object even when the table is missing, and each operation on it then reports
// failure in its own way: 0, an empty list or false. Open on the same name returns null and fills
// in the error. Callers of Attach must therefore check the results, not the pointer.
TEST_F(DspsWorld, ATableThatCannotBeOpenedAnswersZeroAndFalse)
{
    File = TDspsDatFile::Attach(Db, QStringLiteral("Chybi"), false);
    ASSERT_TRUE(File);
    EXPECT_EQ(File->LastFreeNumber(), 0);
    EXPECT_TRUE(File->Actions().isEmpty());
    EXPECT_FALSE(File->RecordWrite(Action(1, "1", "A")));
    TDspsDatRec r;
    EXPECT_FALSE(File->RecordRead(1, r));
    EXPECT_FALSE(File->TableExists());
    TIdaError e;
    EXPECT_FALSE(TDspsDatFile::Open(Db, QStringLiteral("Chybi"), e, false));
    EXPECT_NE(e.Number, idaNone);
}

// Writing an existing number replaces the row and must not add to the list again. Deleting has to
// take the number out of the list as well, and a second delete of 5 or a delete of the unknown 77
// answers false.
TEST_F(DspsWorld, WritingARecordTwiceListsItsNumberOnceAndDeletingRemovesIt)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    ASSERT_TRUE(File->RecordWrite(Action(5, "5", "Vodovod")));
    TDspsDatRec changed = Action(5, "5", "Vodovod II");
    ASSERT_TRUE(File->RecordWrite(changed));
    ASSERT_TRUE(File->RecordWrite(Action(2, "2", "Plynovod")));
    // The list is ascending although 5 was written before 2.
    EXPECT_EQ(File->Actions(), (QList<int32_t>{2, 5}));
    EXPECT_EQ(File->RecordCount(), 2);
    // With 2 and 5 in use the answer is 5 + 1 = 6. Gaps such as 1 or 3 are not filled.
    EXPECT_EQ(File->LastFreeNumber(), 6);
    TDspsDatRec r;
    ASSERT_TRUE(File->RecordRead(5, r));
    EXPECT_EQ(r.Nazev, QStringLiteral("Vodovod II"));
    EXPECT_TRUE(File->RecordDelete(5));
    EXPECT_FALSE(File->RecordExists(5));
    EXPECT_EQ(File->Actions(), (QList<int32_t>{2}));
    EXPECT_FALSE(File->RecordDelete(5));
    EXPECT_FALSE(File->RecordDelete(77));
}

// Three numbers take 4 + 3 * 4 = 16 bytes: the count 3, then 1, 2, 3 in ascending order whatever
// the order of writing. The stream is read without calling Actions() first, so the writes alone
// must keep it up to date.
TEST_F(DspsWorld, TheStreamAfterWritingThreeOneTwoHoldsTheCountAndTheNumbersLittleEndian)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    for (int32_t id : {3, 1, 2})
        ASSERT_TRUE(File->RecordWrite(Action(id, QString::number(id), "A")));
    const QByteArray expected = QByteArray::fromHex("03000000" "01000000" "02000000" "03000000");
    EXPECT_EQ(streamOf(File).toHex(), expected.toHex());
}

// The stream is whole but lists one number against three rows, and this difference in counts is
// what gives the stale list away.
TEST_F(DspsWorld, AStreamListingFewerNumbersThanRowsIsRepairedAtTheNextList)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    for (int32_t id : {4, 9, 7})
        ASSERT_TRUE(File->RecordWrite(Action(id, QString::number(id), "A")));
    putStream(File, EncodeActions({4}));
    EXPECT_EQ(File->Actions(), (QList<int32_t>{4, 7, 9}));
    // The repaired list must also be written back, not just returned, or each later call would
    // have to rebuild it.
    EXPECT_EQ(streamOf(File), EncodeActions({4, 7, 9}));
}

TEST_F(DspsWorld, ATruncatedStreamIsRecalculatedNeverReadPastItsEnd)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    for (int32_t id : {1, 2})
        ASSERT_TRUE(File->RecordWrite(Action(id, QString::number(id), "A")));
    // The count says two but only one number follows: the count and the
    // rows agree, so only the length tells the stream is damaged.
    putStream(File, QByteArray::fromHex("02000000" "01000000"));
    EXPECT_EQ(File->Actions(), (QList<int32_t>{1, 2}));
    // Two bytes cannot even hold the count, so the length has to be checked before the count is
    // read.
    putStream(File, QByteArray::fromHex("0200"));
    EXPECT_EQ(File->Actions(), (QList<int32_t>{1, 2}));
}

// One stored byte string with the answer and the numbers that decoding it must give.
struct TDecodeCase
{
    const char* Name;
    const char* Hex;
    bool Ok;
    QList<int32_t> Numbers;
};

void PrintTo(const TDecodeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DspsDecode : public testing::TestWithParam<TDecodeCase>
{
};

TEST_P(DspsDecode, TheStoredListDecodesOnlyWhenItIsWhole)
{
    // The 99 is there to be removed: the failing cases expect an empty list, so the decoder must
    // clear its output even when it returns false.
    QList<int32_t> numbers{99};
    EXPECT_EQ(DecodeActions(QByteArray::fromHex(GetParam().Hex), numbers), GetParam().Ok);
    // As vectors: Qt's list comparison hands a null pointer to memcmp when
    // one of two empty lists has no storage.
    const QList<int32_t>& expected = GetParam().Numbers;
    EXPECT_EQ(std::vector<int32_t>(numbers.cbegin(), numbers.cend()),
              std::vector<int32_t>(expected.cbegin(), expected.cend()));
}

// The length needed is 4 + 4 * count. "two" has the full 12 bytes, "short" has 9 and is refused.
// "negative" is a count of -1. "huge" is 2147483647, whose byte length overflows 32 bits if
// computed carelessly. "extra" has one number more than its count of 1, and the surplus is
// ignored. "count0" is a valid empty list, unlike "empty", which has no count at all.
INSTANTIATE_TEST_SUITE_P(
    Lists, DspsDecode,
    testing::Values(TDecodeCase{"empty", "", false, {}}, TDecodeCase{"count0", "00000000", true, {}},
                    TDecodeCase{"two", "0200000005000000ffffffff", true, {5, -1}},
                    TDecodeCase{"short", "020000000500000001", false, {}},
                    TDecodeCase{"negative", "ffffffff", false, {}},
                    TDecodeCase{"huge", "ffffff7f01000000", false, {}},
                    TDecodeCase{"extra", "010000000700000008000000", true, {7}}));

// ---------------------------------------------------------------- reads

TEST_F(DspsWorld, EveryFieldIsReadBackByNumberAndByRegistryNumber)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    TDspsDatRec r = Action(12, QStringLiteral("12/2020"), QStringLiteral("Kanalizace Žižkov"));
    r.Rect.P1 = TMapCoordI(740000000u, 1040000000u);
    r.Rect.P2 = TMapCoordI(741000000u, 1041000000u);
    r.Count = 250;
    r.PorCis = 17;
    r.ArchCis = 4711;
    r.Stav = 2;
    r.DatumPrevzeti = 43900;
    r.DatumRealizace = 43850;
    r.Katastr = 711;
    r.Investor = QStringLiteral("Pražské vodovody");
    r.DruhZamereni = 2;
    r.Poznamka = QStringLiteral("dlouhá\npoznámka");
    // The fractions .5 and .25 are exact in binary, so the times can be compared for equality
    // after the round trip.
    r.Historie = {43000.5, 3, 43100.25, 4};
    ASSERT_TRUE(File->RecordWrite(r));
    // A second row makes the lookup choose. With a single row, a search that ignored its key would
    // pass too.
    ASSERT_TRUE(File->RecordWrite(Action(13, "13/2020", "Plyn")));
    // Pass 0 reads by number and pass 1 by registry number. A fresh record in each pass keeps
    // values of the first from hiding a gap in the second.
    for (int by = 0; by < 2; ++by) {
        TDspsDatRec back;
        ASSERT_TRUE(by == 0 ? File->RecordRead(12, back) : File->RecordRead(QStringLiteral("12/2020"), back));
        EXPECT_EQ(back.Id, 12);
        EXPECT_EQ(back.Rect.P1.Y, r.Rect.P1.Y);
        EXPECT_EQ(back.Rect.P2.X, r.Rect.P2.X);
        EXPECT_EQ(back.Count, 250);
        EXPECT_EQ(back.Ec, r.Ec);
        // Not set in this test: the year comes from Action().
        EXPECT_EQ(back.Rok, 2020);
        EXPECT_EQ(back.PorCis, 17);
        EXPECT_EQ(back.ArchCis, 4711);
        EXPECT_EQ(back.Nazev, r.Nazev);
        EXPECT_EQ(back.Stav, 2);
        EXPECT_EQ(back.DatumPrevzeti, 43900);
        EXPECT_EQ(back.DatumRealizace, 43850);
        EXPECT_EQ(back.Katastr, 711);
        EXPECT_EQ(back.Investor, r.Investor);
        EXPECT_EQ(back.DruhZamereni, 2);
        EXPECT_EQ(back.Poznamka, r.Poznamka);
        EXPECT_EQ(back.Historie, r.Historie);
    }
    TDspsDatRec none;
    EXPECT_FALSE(File->RecordRead(99, none));
    EXPECT_FALSE(File->RecordRead(QStringLiteral("99/2020"), none));
}

// Looking up a registry number needs another index than the primary one, and code that searches by
// action number afterwards would fail if that index stayed active. Both outcomes are checked,
// because the way out after a miss could easily skip the restoring.
TEST_F(DspsWorld, ARegistryNumberIsFoundAndThePrimaryIndexIsActiveAgain)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    ASSERT_TRUE(File->RecordWrite(Action(12, "12/2020", "Kanalizace")));
    EXPECT_TRUE(File->EcExists(QStringLiteral("12/2020")));
    EXPECT_EQ(File->GetDataSource()->GetActiveIndex().toLower(), QStringLiteral("id"));
    EXPECT_FALSE(File->EcExists(QStringLiteral("13/2020")));
    EXPECT_EQ(File->GetDataSource()->GetActiveIndex().toLower(), QStringLiteral("id"));
}

// ---------------------------------------------------------------- calculated columns

struct TCalcCase
{
    const char* Name;
    const char* Field;
    // False leaves the service out of Layers, which tests what the column shows without it.
    bool WithDsp;
    bool WithCad;
    int32_t Katastr;
    int32_t Kind;
    const char* Shown;
};

void PrintTo(const TCalcCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DspsCalculated : public DspsWorld, public testing::WithParamInterface<TCalcCase>
{
};

// Reads the value the way a grid would, through the data source and not the record struct.
// "DruhZamereni" and the two user columns are stored as numbers, yet their displayed value is a
// text.
TEST_P(DspsCalculated, TheColumnShowsWhatItsServiceAnswers)
{
    const TCalcCase& c = GetParam();
    if (c.WithDsp)
        Layers->Dsp = std::make_shared<TDspDouble>();
    if (c.WithCad)
        Layers->Cad = std::make_shared<TCadDouble>();
    // Gives user 4 a login name for the "updater" case. The "creator" case uses user 3, whose name
    // comes from the fixture.
    SysAdmin->AddUser([] {
        TUserRec u;
        u.Common.UserID = 4;
        u.Common.LoginName = QStringLiteral("svoboda");
        return u;
    }(), sgUsers);
    File = OpenDat();
    ASSERT_TRUE(File);
    TDspsDatRec r = Action(5, "5", "A");
    r.Katastr = c.Katastr;
    r.DruhZamereni = c.Kind;
    // Creator 3 and updater 4 differ, so a column that took the wrong one of the two would show
    // the wrong name.
    r.Historie = {1, 3, 2, 4};
    ASSERT_TRUE(File->RecordWrite(r));
    const IidaDataSourcePtr t = File->GetDataSource();
    TidaRecordBuffer rec(t);
    // Finds the row with primary key 5 and loads it into the buffer, from which GetValue then
    // works out the column.
    ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordFindF({5}, rec.Data(), true));
    EXPECT_EQ(t->GetValue(rec.Data(), QString::fromLatin1(c.Field)).toString(), QString::fromUtf8(c.Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Columns, DspsCalculated,
    testing::Values(TCalcCase{"kindKnown", "DruhZamereni", true, false, 0, 2, "Tachymetrie"},
                    TCalcCase{"kindMissing", "DruhZamereni", true, false, 0, 7, "??? (7)"},
                    TCalcCase{"kindNoLayer", "DruhZamereni", false, false, 0, 1, "??? (1)"},
                    TCalcCase{"cadName", "Katastr_Nazev", false, true, 712, 0, "Bubeneč"},
                    TCalcCase{"cadNoLayer", "Katastr_Nazev", false, false, 712, 0, ""},
                    TCalcCase{"creator", "CreationUser", false, false, 0, 0, "novak"},
                    TCalcCase{"updater", "UpdateUser", false, false, 0, 0, "svoboda"},
                    TCalcCase{"noDocuments", "Documents", false, false, 0, 0, "0"}));

// Three links are stored, two for action 5 and one for action 6. The expected 2 and 1 show that
// the count is kept apart by action and is not the size of the link table.
TEST_F(DspsWorld, DocumentsCountsTheLinksOfTheActionInItsLinkTable)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    ASSERT_TRUE(File->RecordWrite(Action(5, "5", "A")));
    ASSERT_TRUE(File->RecordWrite(Action(6, "6", "B")));
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(Map->GetIda()->GetDefaultSession(), Db, DocTable, QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const IDocumentSiteFilePtr store = links->GetDocSite();
    ASSERT_TRUE(store);
    ASSERT_TRUE(links->AddLink(ActionDocIdt(5), {QString(), AddDoc(store, QStringLiteral("plan.jpg"))}));
    ASSERT_TRUE(links->AddLink(ActionDocIdt(5), {QString(), AddDoc(store, QStringLiteral("foto.jpg"))}));
    ASSERT_TRUE(links->AddLink(ActionDocIdt(6), {QString(), AddDoc(store, QStringLiteral("zprava.jpg"))}));
    // The links were added while the action table was already open. Closing it makes GetDataSource
    // open it afresh, so the counts are taken with the link table in place.
    File->Close();
    const IidaDataSourcePtr t = File->GetDataSource();
    ASSERT_TRUE(t);
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordFindF({5}, rec.Data(), true));
    EXPECT_EQ(t->GetValue(rec.Data(), QStringLiteral("Documents")).toInt(), 2);
    // The same buffer is loaded with another row, so the count must follow the record in it and
    // not stay at the 2 computed before.
    ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordFindF({6}, rec.Data(), true));
    EXPECT_EQ(t->GetValue(rec.Data(), QStringLiteral("Documents")).toInt(), 1);
}

} // namespace dspsdatfiletest
