// The cadastre's code books and look-ups on the fixture's store: names of
// codes with ended validity, parcel numbers and proceedings, buildings,
// ownership sheets and their parcels, the areas read whole, and the time
// stamp kept in a table stream.
#include "CadastreFixture.h"
#include "kernel/base/DateTime.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QDateTime>
#include <QTimeZone>
#include <ostream>

namespace iskncodebooktest {

namespace {

// Today is 15 June 2026 (noon, UTC).
class Codebooks : public CadastreStore
{
protected:
    // The order matters: the base creates the manager and the map interface, AddAsc() needs that
    // interface, and Standard() creates the DRUPOZ table that the rows below go into.
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        Standard();
        // Midnight at the start of the fixed day. The three rows end half a day before it (14
        // June, noon), exactly on it, and 30 days later (15 July), so they lie on both sides of
        // the validity limit.
        Today = EncodeDate(2026, 6, 15);
        Insert(QStringLiteral("DRUPOZ"), {{"KOD", 3}, {"NAZEV", QStringLiteral("louka")}, {"PLATNOST_DO", Today - 0.5}});
        Insert(QStringLiteral("DRUPOZ"), {{"KOD", 4}, {"NAZEV", QStringLiteral("sad")}, {"PLATNOST_DO", Today}});
        Insert(QStringLiteral("DRUPOZ"), {{"KOD", 5}, {"NAZEV", QStringLiteral("les")}, {"PLATNOST_DO", Today + 30}});
    }
    // Zone and clock are members, so they are in force before SetUp() runs and until after
    // TearDown(). With UTC and noon the local date is 15 June wherever the test runs.
    TScopedTimeZone FZone{"UTC"};
    TScopedClock FClock{std::make_shared<TFixedClock>(
        QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch())};
    TDateTime Today = 0;
};

// One look-up by code. The code is a QVariant because the books are keyed by numbers or by texts,
// and because a null code is a case of its own.
struct TextCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // characters that googletest accepts there.
    const char* Name;
    tBlockType Block;
    QVariant Code;
    const char* Expected;
};
// Lets googletest show a failing case by its name instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.Name; }
class CodebookText : public Codebooks, public testing::WithParamInterface<TextCase>
{
};
TEST_P(CodebookText, NamesTheCode)
{
    const TextCase& c = GetParam();
    // No table is handed over, so GetText() has to find the block's table itself. The default "?"
    // tells "not found" apart from an empty name.
    EXPECT_EQ(tIsknCodebook::GetText(c.Block, nullptr, c.Code, QStringLiteral("?")), QString::fromUtf8(c.Expected));
}
// A name whose validity ended before today gets a "#" after it, while one that ends today does not
// yet. The default is expected for a code the book lacks, a table that was not created, a block
// without names, and a zero, empty or null code.
const TextCase TextCases[] = {
    {"Area", btKATUZE, 600002u, "Dolní Újezd"},
    {"LandKind", btDRUPOZ, 2, "orná půda"},
    {"EndedYesterday", btDRUPOZ, 3, "louka#"},
    {"EndsToday", btDRUPOZ, 4, "sad"},
    {"EndsLater", btDRUPOZ, 5, "les"},
    {"MapSheet", btMAPLIS, QStringLiteral("M1"), "Horní Město 1-1"},
    {"UnknownCode", btDRUPOZ, 9, "?"},
    {"UnknownBlockTable", btZPVYBU, 1, "?"},
    {"BlockWithoutNames", btBUD, QStringLiteral("B1"), "?"},
    {"ZeroCode", btDRUPOZ, 0, "?"},
    {"EmptyCode", btMAPLIS, QString(), "?"},
    {"NullCode", btDRUPOZ, QVariant(), "?"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CodebookText, testing::ValuesIn(TextCases),
                         [](const testing::TestParamInfo<TextCase>& i) { return std::string(i.param.Name); });

TEST_F(Codebooks, AnEmptyCodeOpensNoTable)
{
    // Only the map interface loses the manager, as the fixture holds its own pointer. Nothing
    // needs restoring here, since TearDown() puts the earlier map interface back.
    Map->SetIda(nullptr); // any open would fail and log
    EXPECT_EQ(tIsknCodebook::GetText(btDRUPOZ, nullptr, 0, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(tIsknCodebook::GetText(btMAPLIS, nullptr, QString(), QStringLiteral("y")), QStringLiteral("y"));
}

TEST_F(Codebooks, AHandedTableOfTheBlockIsUsed)
{
    const IidaTablePtr t = OpenIsknTable(btDRUPOZ, 0, true);
    ASSERT_TRUE(t);
    // A handed table is returned as it is when it belongs to the block asked for. For another
    // block a different table is opened, and the test closes that one too.
    EXPECT_EQ(GetCodebookTable(btDRUPOZ, t), t);
    const IidaTablePtr other = GetCodebookTable(btMAPLIS, t);
    ASSERT_TRUE(other);
    EXPECT_NE(other, t);
    // The ended land kind keeps its "#" when it is read through a handed table.
    EXPECT_EQ(tIsknCodebook::GetText(btDRUPOZ, t, 3, QString()), QStringLiteral("louka#"));
    t->Close();
    other->Close();
}

TEST_F(Codebooks, WithoutTheServerClientThereIsNoCadastre)
{
    // The KATUZE table and its row 600001 are still in the store. What is gone is the client that
    // names the database, so opening gives null and the look-up falls back to the default.
    Map->SetAsc(nullptr);
    EXPECT_FALSE(OpenIsknTable(btKATUZE, 0, false));
    EXPECT_EQ(tIsknCodebook::GetText(btKATUZE, nullptr, 600001u, QStringLiteral("?")), QStringLiteral("?"));
}

// The arguments are the tribe, the number after the slash and the part after the dash; a zero
// leaves its piece out together with the sign. So 123, 4, 2 gives "123/4-2" and 123, 0, 2 gives
// "123-2". PlotNumberToStr() leaves the part out even when it is set.
TEST(ParcelTexts, NumbersAndGraphicTypes)
{
    EXPECT_EQ(ParNumberToStr(123, 0, 2), QStringLiteral("123-2"));
    EXPECT_EQ(PlotNumberToStr(TPlotNumber::Make(123, 0, 2)), QStringLiteral("123"));
    EXPECT_EQ(ParNumberToStr(123, 4, 2), QStringLiteral("123/4-2"));
    EXPECT_EQ(ParNumberToStr(123, 4, 0), QStringLiteral("123/4"));
    EXPECT_EQ(ParNumberToStr(123, 0, 0), QStringLiteral("123"));
    // The number after the slash is not set and counts as zero, so the text goes straight from 7
    // to the part.
    tPar p;
    p.Kmenove_Cislo_Par = 7;
    p.Dil_Parcely = 1;
    EXPECT_EQ(ParNumberToStr(p), QStringLiteral("7-1"));
    const char* names[] = {"parcelní číslo", "liniová hranice", "plošná hranice", "budovy", "bloková mapa",
                           "nespecifikovaná kresba"};
    // Types count from 1 and the array from 0, hence t - 1. The values just outside, 0 and 7, give
    // an empty text.
    for (uint16_t t = 1; t <= 6; ++t)
        EXPECT_EQ(ParGraphicTypeToStr(t), QString::fromUtf8(names[t - 1])) << t;
    EXPECT_EQ(ParGraphicTypeToStr(7), QString());
    EXPECT_EQ(ParGraphicTypeToStr(0), QString());
}

TEST(ParcelTexts, ParcelTypes)
{
    EXPECT_EQ(tIsknCodebook::GetTypParcely(1), QStringLiteral("Celá parcela"));
    EXPECT_EQ(tIsknCodebook::GetTypParcely(3), QStringLiteral("Díl parcely"));
    EXPECT_EQ(tIsknCodebook::GetTypParcely(4), QStringLiteral("Skupina parcel"));
    EXPECT_EQ(tIsknCodebook::GetTypParcely(2), QString());
    // The entry under 9 is there beforehand to show that the list is replaced and not added to.
    QMap<uint8_t, QString> lst{{9, QStringLiteral("stará")}};
    tIsknCodebook::GetTypParcelyLst(lst);
    EXPECT_EQ(lst.keys(), QList<uint8_t>({1, 3, 4}));
    EXPECT_EQ(lst.value(3), QStringLiteral("Díl parcely"));
}

// The text is made of type, number, year and the last three digits of the identifier, so R1000567
// ends in 567 and R3000042 in 042 with its leading zero. An absent piece becomes two question
// marks, and an unknown identifier gives an empty text.
TEST_F(Codebooks, ProceedingDesignation)
{
    CreateBlock(btRIZENI);
    Insert(QStringLiteral("RIZENI"),
           {{"ID", "R1000567"}, {"TYPRIZ_KOD", "V"}, {"PORADOVE_CISLO", 1234}, {"ROK", EncodeDate(2015, 1, 1)}});
    Insert(QStringLiteral("RIZENI"), {{"ID", "R2000567"}, {"TYPRIZ_KOD", "V"}, {"ROK", EncodeDate(2015, 1, 1)}});
    Insert(QStringLiteral("RIZENI"), {{"ID", "R3000042"}, {"PORADOVE_CISLO", 5}});
    EXPECT_EQ(GetRizeniText(nullptr, QStringLiteral("R1000567")), QStringLiteral("V-1234/2015-567"));
    // The literals are split because two question marks followed by a slash or a dash form a
    // trigraph, which some compiler modes would replace by another character.
    EXPECT_EQ(GetRizeniText(nullptr, QStringLiteral("R2000567")), QStringLiteral("V-?" "?/2015-567"));
    EXPECT_EQ(GetRizeniText(nullptr, QStringLiteral("R3000042")), QStringLiteral("?" "?-5/?" "?-042"));
    EXPECT_EQ(GetRizeniText(nullptr, QStringLiteral("R9")), QString());
}

TEST_F(Codebooks, OwnershipSheetsBuildingsAndMapSheets)
{
    uint32_t n = 0;
    EXPECT_TRUE(GetTelNumber(nullptr, QStringLiteral("T2"), n));
    EXPECT_EQ(n, 202u);
    // A failed look-up also sets the number to zero, so the 202 of the previous call does not
    // survive.
    EXPECT_FALSE(GetTelNumber(nullptr, QStringLiteral("T9"), n));
    EXPECT_EQ(n, 0u);
    tBud b;
    ASSERT_TRUE(GetBudRec(nullptr, QStringLiteral("B1"), b));
    EXPECT_EQ(b.Cislo_Domovni, 12);
    EXPECT_EQ(b.Tel_Id, QStringLiteral("T2"));
    // The same record is used again on purpose. After the miss it carries the identifier asked
    // for, and the house number 12 of B1 has been cleared.
    EXPECT_FALSE(GetBudRec(nullptr, QStringLiteral("B7"), b));
    EXPECT_EQ(b.Id, QStringLiteral("B7"));
    EXPECT_EQ(b.Cislo_Domovni, 0);
    EXPECT_EQ(GetMapSheetName(nullptr, QStringLiteral("M1")), QStringLiteral("Horní Město 1-1"));
    EXPECT_EQ(GetMapSheetName(nullptr, QStringLiteral("M2")), QString());
}

TEST_F(Codebooks, ParcelsOfAnOwnershipSheetInIndexOrder)
{
    EXPECT_EQ(GetTelParIds(nullptr, QStringLiteral("T2")), tLongIDs({"1004", "1006"}));
    EXPECT_EQ(GetTelParIds(nullptr, QStringLiteral("T1")), tLongIDs({"1001", "1002"}));
    EXPECT_TRUE(GetTelParIds(nullptr, QStringLiteral("T9")).isEmpty());
    // Several parcels have an empty TEL_ID, yet an empty sheet identifier must not gather them.
    EXPECT_TRUE(GetTelParIds(nullptr, QString()).isEmpty());
    // The range goes with the read.
    const IidaTablePtr t = OpenIsknTable(btPAR, 0, false);
    ASSERT_TRUE(t);
    EXPECT_EQ(GetTelParIds(t, QStringLiteral("T2")).size(), 2);
    // Nine is the whole standard table. A range left on the handed table would still limit it to
    // the two parcels of T2.
    EXPECT_EQ(t->GetRecordCount(), 9);
    t->Close();
}

TEST_F(Codebooks, AreasReadWholeByNameOrCode)
{
    tKatuzeRecs recs;
    // The last argument chooses the order, true by name and false by code. By name "Dolní Újezd"
    // (600002) comes first, by code 600001 does.
    ASSERT_TRUE(tIsknCodebook::GetKatuzeRecs(nullptr, recs, true));
    ASSERT_EQ(recs.size(), 3);
    EXPECT_EQ(recs[0].Nazev, QStringLiteral("Dolní Újezd"));
    EXPECT_EQ(recs[2].Nazev, QStringLiteral("Lhota"));
    // The fixture stores 500000 plus the area's code, here 500000 + 600002.
    EXPECT_EQ(recs[0].Obce_Kod, 1100002u);
    // The filled list is passed again. Code 600001 in first place shows that the earlier records
    // were replaced.
    ASSERT_TRUE(tIsknCodebook::GetKatuzeRecs(nullptr, recs, false));
    EXPECT_EQ(recs[0].Kod, 600001u);
    EXPECT_EQ(recs[2].Kod, 600003u);
}

TEST_F(Codebooks, TheTimeStampStreamRoundTrips)
{
    IidaTablePtr t = OpenIsknTable(btPAR, 0, false);
    ASSERT_TRUE(t);
    // Starts with a value other than zero, so that the zero after the failed read must come from
    // ReadGrfInfo().
    TDateTime v = 1;
    EXPECT_FALSE(ReadGrfInfo(*t, v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(WriteGrfInfo(*t, 46188.123456789));
    EXPECT_TRUE(ReadGrfInfo(*t, v));
    // Compared for exact equality, so the stamp has to be kept in full precision and not as
    // rounded text.
    EXPECT_EQ(v, 46188.123456789);
    // Seven bytes are one short of a double. A stream of the wrong length must count as no stamp
    // and set the value to zero, not leave the 5 or a half-read number.
    QByteArray seven(7, '\x01');
    QBuffer stream(&seven);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(t->TableStreamWrite(GrfInfoStream, stream));
    v = 5;
    EXPECT_FALSE(ReadGrfInfo(*t, v));
    EXPECT_EQ(v, 0);
    t->Close();
}

// ---------------------------------------------------------------- legal relations

tJPVBase Jpv(const char* Id, const char* Type, TDateTime Created = 0)
{
    tJPVBase r;
    r.Id = QString::fromLatin1(Id);
    r.TypRav_Kod = QString::fromLatin1(Type);
    r.Datum_Vzniku = Created;
    return r;
}
// Reduces the records to their identifiers in order, so one comparison checks content, order and
// count together.
QStringList Ids(const tJPVBases& Recs)
{
    QStringList ids;
    for (const tJPVBase& r : Recs)
        ids << r.Id;
    return ids;
}

TEST(LegalRelations, RemoveDuplicatesKeepsTheFirstOfEachType)
{
    // Records 1 and 3 share type A, so 3 goes and the others keep their order.
    tJPVBases recs{Jpv("1", "A"), Jpv("2", "B"), Jpv("3", "A"), Jpv("4", "C")};
    RemoveDuplicateJpv(recs);
    EXPECT_EQ(Ids(recs), QStringList({"1", "2", "4"}));
}

TEST(LegalRelations, SortByDatePutsTheUndatedFirstWithItsOwnData)
{
    // "none" has the date 0, which sorts before any real one. "late" and "late2" lie 40 seconds
    // apart on the same day, so their time of day is part of the expected order.
    tJPVBases recs{Jpv("late", "A", EncodeDateTime(2020, 5, 1, 10, 30, 0, 0)), Jpv("none", "B"),
                   Jpv("early", "C", EncodeDate(2001, 12, 31)), Jpv("late2", "D", EncodeDateTime(2020, 5, 1, 10, 30, 40, 0))};
    // Only the undated record gets a description. It shows that the whole record moves with its
    // key.
    recs[1].Popis_Pravniho_Vztahu = QStringLiteral("bez data");
    SortJpvByDate(recs);
    EXPECT_EQ(Ids(recs), QStringList({"none", "early", "late", "late2"}));
    EXPECT_EQ(recs[0].TypRav_Kod, QStringLiteral("B"));
    EXPECT_EQ(recs[0].Popis_Pravniho_Vztahu, QStringLiteral("bez data"));
}

class Relations : public Codebooks
{
protected:
    void SetUp() override
    {
        Codebooks::SetUp();
        CreateBlock(btJPV);
        // J1 links a parcel with the subject S1. J5 and J6 belong to the same subject, J5 without
        // a parcel and J6 with another one, which is what the test of added subject relations
        // needs.
        Insert(QStringLiteral("JPV"), {{"ID", "J1"}, {"PAR_ID_K", "1001"}, {"TYPRAV_KOD", "V"}, {"OPSUB_ID_K", "S1"}});
        Insert(QStringLiteral("JPV"), {{"ID", "J2"}, {"PAR_ID_K", "1001"}, {"TYPRAV_KOD", "Z"}});
        Insert(QStringLiteral("JPV"), {{"ID", "J3"}, {"BUD_ID_K", "B1"}, {"TYPRAV_KOD", "V"}});
        Insert(QStringLiteral("JPV"), {{"ID", "J4"}, {"JED_ID_K", "U1"}, {"TYPRAV_KOD", "W"}});
        Insert(QStringLiteral("JPV"), {{"ID", "J5"}, {"OPSUB_ID_K", "S1"}, {"TYPRAV_KOD", "X"}});
        Insert(QStringLiteral("JPV"), {{"ID", "J6"}, {"OPSUB_ID_K", "S1"}, {"PAR_ID_K", "1004"}, {"TYPRAV_KOD", "Y"}});
    }
};

// The last argument says what the identifier stands for: 0 a parcel, 1 a building, 2 a unit. The
// same list is used throughout, so each result also shows that the previous one was cleared.
TEST_F(Relations, OfAParcelABuildingAndAUnit)
{
    tJPVBases recs;
    EXPECT_TRUE(GetJpvRecs(nullptr, QStringLiteral("1001"), recs, 0));
    EXPECT_EQ(Ids(recs), QStringList({"J1", "J2"}));
    EXPECT_EQ(recs[0].OpSub_ID_K, QStringLiteral("S1"));
    EXPECT_TRUE(GetJpvRecs(nullptr, QStringLiteral("B1"), recs, 1));
    EXPECT_EQ(Ids(recs), QStringList({"J3"}));
    EXPECT_TRUE(GetJpvRecs(nullptr, QStringLiteral("U1"), recs, 2));
    EXPECT_EQ(Ids(recs), QStringList({"J4"}));
    // Finding no relation is a success with an empty list. False is what a look-up that could not
    // be made returns, as in the test without the index.
    EXPECT_TRUE(GetJpvRecs(nullptr, QStringLiteral("9999"), recs, 0));
    EXPECT_TRUE(recs.isEmpty());
}

TEST_F(Relations, SubjectRelationsWithoutAParcelAreAdded)
{
    tJPVBases recs;
    // This must come first, because AddSubjectJpvRecs() starts from the subjects of the records
    // already in the list. J2 has no subject and so brings in nothing.
    ASSERT_TRUE(GetJpvRecs(nullptr, QStringLiteral("1001"), recs, 0));
    AddSubjectJpvRecs(nullptr, recs);
    // S1 of J1 is "k" J1, J5 and J6; J1 and J6 concern parcels.
    EXPECT_EQ(Ids(recs), QStringList({"J1", "J2", "J5"}));
    EXPECT_EQ(recs[2].TypRav_Kod, QStringLiteral("X"));
}

// A building table of another layout (its identifier a number) answers the
// look-up with nothing and a message, not with an error out of the reader.
TEST_F(CadastreStore, ABuildingLookUpOnATableOfAnotherLayoutIsEmptyWithAMessage)
{
    // Works on the bare store without Standard(), which would already have created BUD in its
    // usual layout.
    AddAsc();
    TidaFields fields = GetIsknTableFields(btBUD, false);
    for (TidaField& f : fields)
        if (f.Name == QStringLiteral("ID")) {
            f.DataType = idaInt32;
            f.DataSize = 0;
        }
    CreateBlock(btBUD, fields);
    Insert(QStringLiteral("BUD"), {{"ID", 7}, {"CISLO_DOMOVNI", 12}});
    // Capturing starts after the table is made and filled, so the first line caught comes from the
    // look-up.
    karbo::test::LogCapture log;
    tBud b;
    EXPECT_FALSE(GetBudRec(nullptr, QStringLiteral("B1"), b));
    EXPECT_EQ(b.Cislo_Domovni, 0);
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_TRUE(log.Lines().first().contains(QStringLiteral("Tabulka BUD katastru má jiný slovník")))
        << log.Lines().first().toStdString();
}

TEST_F(Codebooks, ABuildingLookUpOnATableWithoutItsIndexIsEmpty)
{
    // The usual indexes of JPV except BUD_ID, the one for look-ups by building.
    TidaIndices indexes;
    for (const TidaIndex& i : GetIsknIndexes(btJPV))
        if (i.Name != QStringLiteral("BUD_ID"))
            indexes << i;
    // The table is created directly, since CreateBlock() would always give it the block's full set
    // of indexes.
    ASSERT_TRUE(Ida->TableCreate(Session, Db, QStringLiteral("JPV"), QString(), GetIsknTableFields(btJPV, false),
                                 indexes, TIsknParFile::TableInfo(), false, QString()));
    Insert(QStringLiteral("JPV"), {{"ID", "J3"}, {"BUD_ID_K", "B1"}, {"TYPRAV_KOD", "V"}});
    // The list starts with an old record, and row J3 would match. Even so the result must be false
    // and the list empty, so a caller cannot mistake old records for an answer.
    tJPVBases recs{Jpv("old", "A")};
    EXPECT_FALSE(GetJpvRecs(nullptr, QStringLiteral("B1"), recs, 1));
    EXPECT_TRUE(recs.isEmpty());
}

// ---------------------------------------------------------------- parcels of the cadastre

TEST_F(Codebooks, TheDataDateFromTheCommentOrTheCreation)
{
    // PAR has no comment yet, so the date is that of its creation, which the fixed clock makes 15
    // June 2026.
    EXPECT_EQ(GetIsknDataDate(), QStringLiteral("15.06.2026"));
    IidaTablePtr t = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
    ASSERT_TRUE(t);
    t->SetComment(QStringLiteral("Data ISKN k 1.5.2026"));
    t->Close();
    // Closed and released, so that neither the look-up nor the deletion below meets a table this
    // test still holds open.
    t.reset();
    EXPECT_EQ(GetIsknDataDate(), QStringLiteral("Data ISKN k 1.5.2026"));
    Ida->TableDelete(Session, Db, QStringLiteral("PAR"));
    EXPECT_EQ(GetIsknDataDate(), QString());
}

TEST_F(Codebooks, ATemporaryTableOfChosenParcels)
{
    // Starts with a name so that the failed calls can be seen to clear it. An empty choice and one
    // with no known parcel both count as failures.
    QString name = QStringLiteral("stará");
    EXPECT_FALSE(MakeParTempTable({}, name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(MakeParTempTable({"X1", "X2"}, name));
    EXPECT_TRUE(name.isEmpty());
    // The unknown X1 is passed over and the two known parcels are enough for success, hence the
    // two records below.
    ASSERT_TRUE(MakeParTempTable({"X1", "1004", "1006"}, name));
    EXPECT_TRUE(name.startsWith(QStringLiteral("<_Par")));
    EXPECT_TRUE(name.endsWith(u'>'));
    EXPECT_EQ(name.size(), 10); // "<_Par" + four digits + ">"
    EXPECT_FALSE(TIsknParFile::HasSharedStoredProc());
    TIdaError e;
    const IIsknParFilePtr temp = TIsknParFile::Open2(Db, e, GetIsknTableFields(btPAR, false), nullptr, name,
                                                     {ooInMemory, ooTestType});
    ASSERT_TRUE(temp) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(temp->RecordCount(), 2);
    tPar p;
    ASSERT_TRUE(temp->GetParRec(QStringLiteral("1006"), p, ikPAR));
    // Building and part are checked because they show that the rows carry more than the
    // identifier.
    EXPECT_EQ(p.Bud_Id, QStringLiteral("B1"));
    EXPECT_EQ(p.Dil_Parcely, 1);
}

TEST_F(Codebooks, SingleParcelsOfTheStoredTable)
{
    tPar p;
    EXPECT_TRUE(GetParRecById(QStringLiteral("1002"), p));
    EXPECT_EQ(p.Poddeleni_Cisla_Par, 4);
    EXPECT_FALSE(GetParRecById(QStringLiteral("2002"), p));
    // The number 124 exists twice in this area, as 1003 of type PZE and as 1004 of type PKN. The
    // final true selects the PZE one.
    EXPECT_TRUE(GetParRecByPlotID(tPlotID{600001, TPlotNumber::Make(124, 0, 0)}, p, dcPozemkova, true));
    EXPECT_EQ(p.ID, QStringLiteral("1003"));
    const IIsknParFilePtr f = TIsknParFile::Open3(Db);
    ASSERT_TRUE(f);
    // The buffer is laid out for the table it is built on, so it is made from the same parcel
    // table whose records the functions fill in.
    TidaRecordBuffer rec(f->GetDataSource());
    EXPECT_TRUE(GetParBufById(QStringLiteral("1007"), rec.Data()));
    EXPECT_EQ(f->GetPlotID(rec.Data()), (tPlotID{600002, TPlotNumber::Make(7, 0, 2)}));
    EXPECT_TRUE(GetParBufByPlotID(tPlotID{600001, TPlotNumber::Make(123, 0, 0)}, rec.Data(), dcPozemkova, false));
    EXPECT_EQ(f->GetDataSource()->GetTrueValue(rec.Data(), QStringLiteral("ID")).toString(), QStringLiteral("1001"));
    // Parcel 1002 was found above, but without the server client the look-up no longer reaches the
    // table.
    Map->SetAsc(nullptr);
    EXPECT_FALSE(GetParRecById(QStringLiteral("1002"), p));
}

// The look-up takes two steps: a row of RZO found by parcel or building gives a code, and ZPOCHN
// gives its name. The last argument tells a building from a parcel.
TEST_F(Codebooks, ProtectionsOfAParcelAndABuilding)
{
    CreateBlock(btRZO);
    CreateBlock(btZPOCHN);
    Insert(QStringLiteral("ZPOCHN"), {{"KOD", 1}, {"NAZEV", QStringLiteral("památková zóna")}});
    Insert(QStringLiteral("ZPOCHN"), {{"KOD", 2}, {"NAZEV", QStringLiteral("chráněná oblast")}, {"PLATNOST_DO", Today - 1}});
    Insert(QStringLiteral("RZO"), {{"ID", "O1"}, {"PAR_ID", "1001"}, {"ZPOCHR_KOD", 1}});
    Insert(QStringLiteral("RZO"), {{"ID", "O2"}, {"BUD_ID", "B1"}, {"ZPOCHR_KOD", 2}});
    Insert(QStringLiteral("RZO"), {{"ID", "O3"}, {"PAR_ID", "1002"}, {"ZPOCHR_KOD", 9}});
    EXPECT_EQ(GetOchranaText(nullptr, QStringLiteral("1001"), false), QStringLiteral("památková zóna"));
    // This kind of protection ended yesterday, so its name gets the same "#" as in the other code
    // books.
    EXPECT_EQ(GetOchranaText(nullptr, QStringLiteral("B1"), true), QStringLiteral("chráněná oblast#"));
    // B1 is a building, so asking for it as a parcel finds nothing. Next, parcel 1002 has a row
    // whose code 9 has no name, and 1004 has no row; both give an empty text.
    EXPECT_EQ(GetOchranaText(nullptr, QStringLiteral("B1"), false), QString());
    EXPECT_EQ(GetOchranaText(nullptr, QStringLiteral("1002"), false), QString());
    EXPECT_EQ(GetOchranaText(nullptr, QStringLiteral("1004"), false), QString());
}

} // namespace

} // namespace iskncodebooktest
