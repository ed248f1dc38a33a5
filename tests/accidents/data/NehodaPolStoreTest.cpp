// The police accident tables on a real store: the database of the stand-in
// world in a temporary folder, the accident table opened as an attribute
// table of the graphic file and the detail tables beside it, the way the
// accident application opens them.
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/NehodaPolTables.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "tests/accidents/data/AccidentStore.h"
#include "tests/accidents/data/NehodaPolSamples.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nehodapolstoretest {

namespace {

const QString cId = QStringLiteral("0101050001Ř");

class NehodaPolStore : public TAccidentStoreTest
{
protected:

    IDbFilePtr OpenAccidents()
    {
        TIdaError error;
        IDbFilePtr f = TDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                     tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                     cNehodaPolRecordSize, true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    IidaTablePtr OpenDetail(tSouboryPol Soubor, const QString& Suffix)
    {
        const IidaTablePtr t = World.Ida->TableOpen(World.Session, Db, Grf + Suffix, QString(),
                                                    SouborPolFieldDef(Soubor), SouborPolIndexDef(Soubor),
                                                    SouborPolTableInfo(Soubor), {ooCanCreate}, nullptr, nullptr);
        EXPECT_TRUE(t) << Suffix.toStdString() << ": " << World.Ida->GetLastErrorText().toStdString();
        return t;
    }
    // Adds Rec to T through a record buffer of T laid out by Fields.
    template <class TRec>
    static bool Add(const IidaTablePtr& T, const TidaFields& Fields, const TRec& Rec)
    {
        TidaRecordBuffer buffer(T);
        return WriteRow(Fields, Rec, buffer.Data()) && T->RecordAdd(buffer.Data());
    }
    // The row of T with the key values Key.
    template <class TRec>
    static TRec Find(const IidaTablePtr& T, const TidaFields& Fields, const QVariantList& Key)
    {
        TRec rec;
        TidaRecordBuffer buffer(T);
        EXPECT_TRUE(T->RecordFindF(Key, buffer.Data(), true)) << T->GetLastErrorText().toStdString();
        EXPECT_TRUE(ReadRow(Fields, buffer.Data(), rec));
        return rec;
    }
};

struct TDetailCase
{
    const char* Name;
    tSouboryPol Soubor;
    const char* Suffix;
    int RecordSize;
};

void PrintTo(const TDetailCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaPolStoreDetails : public NehodaPolStore, public testing::WithParamInterface<TDetailCase>
{
};

// Each detail table is created with its version, record size and comment and
// passes every test of its layout when opened again.
TEST_P(NehodaPolStoreDetails, AreCreatedWithTheirHeader)
{
    const TDetailCase& c = GetParam();
    const QString table = Grf + QString::fromUtf8(c.Suffix);
    IidaTablePtr t = OpenDetail(c.Soubor, QString::fromUtf8(c.Suffix));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRecordSize(), c.RecordSize);
    t->Close();
    const TidaTableInfo info = StoredInfo(table);
    EXPECT_EQ(info.Version.ToWord(), TVersion::Make(1, 0).ToWord());
    EXPECT_EQ(info.RecordSize, c.RecordSize);
    EXPECT_EQ(info.Comment, QStringLiteral("Popis darad"));
    EXPECT_EQ(info.FileType, ftAppDatabase);
    // Owner and application are those of the server client.
    const IAscPtr asc = Map->GetAsc();
    ASSERT_TRUE(asc);
    EXPECT_EQ(info.Owner, asc->GetAppOwner());
    EXPECT_EQ(info.AppName, asc->GetAppName());
    EXPECT_FALSE(info.AppName.isEmpty());
    const IidaTablePtr again = World.Ida->TableOpen(
        World.Session, Db, table, QString(), SouborPolFieldDef(c.Soubor), SouborPolIndexDef(c.Soubor),
        SouborPolTableInfo(c.Soubor), {ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices},
        nullptr, nullptr);
    EXPECT_TRUE(again) << World.Ida->GetLastErrorText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tables, NehodaPolStoreDetails,
                         testing::Values(TDetailCase{"Pedestrians", spChodci, "_NehChod", 23},
                                         TDetailCase{"Vehicles", spVozidla, "_NehVoz", 33},
                                         TDetailCase{"Consequences", spNasledky, "_NehNasl", 20}),
                         [](const testing::TestParamInfo<TDetailCase>& i) { return std::string(i.param.Name); });

// The accident table, and its analysis copy with the section, date, three
// pedestrians and three vehicles of four persons.
TEST_F(NehodaPolStore, TheAccidentTablesAreCreatedWithTheirVersionAndRecordSize)
{
    struct
    {
        QString Table;
        TidaFields Fields;
        TidaIndices Indices;
        TWizardFields Wizards;
        TVersion Version;
        int RecordSize;
    } const tables[] = {
        {Grf + cNehPolSuffix, tNehodaPolDef::Fields(), tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
         TVersion::Make(1, 13), 173},
        {Grf + QStringLiteral("_ANAL") + cNehPolSuffix, tNehodaPolDef::AnalFields(), tNehodaPolDef::AnalIndices(),
         tNehodaPolDef::AnalWizards(), TVersion::Make(1, 2), cAnalNehodaPolRecordSize}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.Table.toStdString());
        for (int pass = 0; pass < 2; ++pass) {
            // Created at first, then opened and tested against its definitions.
            TIdaError error;
            const IDbFilePtr f = TDbFile::Open(Db, Grf, t.Table, QString(), t.Fields, t.Indices, t.Wizards, t.Version,
                                               t.RecordSize, true, error);
            ASSERT_TRUE(f) << pass << ": " << IdaErrorToStr(error).toStdString();
            EXPECT_EQ(f->GetDataSource()->GetRecordSize(), t.RecordSize);
            f->Close();
        }
        const TidaTableInfo info = StoredInfo(t.Table);
        EXPECT_EQ(info.FileType, ftAppDatabase);
        EXPECT_EQ(info.Version.ToWord(), t.Version.ToWord());
        EXPECT_EQ(info.RecordSize, t.RecordSize);
    }
    EXPECT_EQ(cNehodaPolVersion.ToWord(), TVersion::Make(1, 13).ToWord());
    EXPECT_EQ(cNehodaPolAnalVersion.ToWord(), TVersion::Make(1, 2).ToWord());
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

// An accident with its pedestrian, vehicle and two persons of that vehicle
// is written and read back as it was.
TEST_F(NehodaPolStore, AnAccidentAndItsDetailsAreReadBackAsWritten)
{
    const IDbFilePtr accidents = OpenAccidents();
    ASSERT_TRUE(accidents);
    const TNehodaPolRec n = SampleAccident(cId);
    {
        TidaRecordBuffer rec(accidents->GetDataSource());
        ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), n, rec.Data()));
        ASSERT_TRUE(accidents->Write(rec.Data()));
    }
    TNehodaPolRec back;
    {
        TidaRecordBuffer rec(accidents->GetDataSource());
        ASSERT_TRUE(accidents->Read(n.Idt, rec.Data(), true));
        ASSERT_TRUE(ReadRow(tNehodaPolDef::Fields(), rec.Data(), back));
        EXPECT_EQ(rec.Get(QStringLiteral("Id")).toString(), cId);
    }
    EXPECT_EQ(back, n);

    const IidaTablePtr chodci = OpenDetail(spChodci, cNehChodSuffix);
    const IidaTablePtr vozidla = OpenDetail(spVozidla, cNehVozSuffix);
    const IidaTablePtr nasledky = OpenDetail(spNasledky, cNehNaslSuffix);
    ASSERT_TRUE(chodci && vozidla && nasledky);
    ASSERT_TRUE(Add(chodci, SouborPolFieldDef(spChodci), SamplePedestrian(cId)));
    ASSERT_TRUE(Add(vozidla, SouborPolFieldDef(spVozidla), SampleVehicle(cId)));
    ASSERT_TRUE(Add(nasledky, SouborPolFieldDef(spNasledky), SampleConsequence(cId, 1)));
    ASSERT_TRUE(Add(nasledky, SouborPolFieldDef(spNasledky), SampleConsequence(cId, 2)));
    // The key is unique: the same person twice is refused.
    EXPECT_FALSE(Add(nasledky, SouborPolFieldDef(spNasledky), SampleConsequence(cId, 2)));
    EXPECT_EQ(nasledky->GetRecordCount(), 2);

    EXPECT_EQ(Find<TChodciNeh>(chodci, SouborPolFieldDef(spChodci), {cId, 1}), SamplePedestrian(cId));
    EXPECT_EQ(Find<TVozidloNeh>(vozidla, SouborPolFieldDef(spVozidla), {cId, 2}), SampleVehicle(cId));
    EXPECT_EQ(Find<TNasledkyNeh>(nasledky, SouborPolFieldDef(spNasledky), {cId, 2, 1}), SampleConsequence(cId, 1));
    EXPECT_EQ(Find<TNasledkyNeh>(nasledky, SouborPolFieldDef(spNasledky), {cId, 2, 2}), SampleConsequence(cId, 2));
}

// The joined row of the accident browser lives in a table in memory.
TEST_F(NehodaPolStore, TheJoinedDefinitionsMakeATableInMemory)
{
    const TidaFields fields = TSpojNehodaPolRec::GetFieldDef();
    const IidaTablePtr t = World.Ida->TableOpen(
        World.Session, Db, QStringLiteral("<SpojNehody>"), QString(), fields, TSpojNehodaPolRec::GetIndexDef(),
        TidaTableInfo::Make(ftAppDatabase, cNehodaPolVersion, cSpojNehodaPolRecordSize),
        {ooCanCreate, ooInMemory, ooTemporary}, nullptr, nullptr);
    ASSERT_TRUE(t) << World.Ida->GetLastErrorText().toStdString();
    EXPECT_TRUE(t->GetStateOptions().Contains(soInMemory));
    EXPECT_EQ(t->GetRecordSize(), 641);

    TSpojNehodaPolRec s;
    s.NehodaZakl = SampleAccident(cId);
    s.Chod[0] = SamplePedestrian(cId);
    s.Voz_Nasl[1].Voz = SampleVehicle(cId);
    s.Voz_Nasl[1].Nasl[0] = SampleConsequence(cId, 1);
    s.Voz_Nasl[1].Nasl[4] = SampleConsequence(cId, 2);
    ASSERT_TRUE(Add(t, fields, s));
    const TSpojNehodaPolRec back =
        Find<TSpojNehodaPolRec>(t, fields, {uint(1), uint(10), 0, 4711});
    EXPECT_EQ(back, s);
}

} // namespace

} // namespace nehodapolstoretest
