// The deeds tables on the fixture's store: their definitions, opening and
// creating, whether a table is current by the server's table times, the
// rebuild of each kind from the cadastre tables (one transaction: a run
// broken off or failing leaves the table as it was) and the refresh of
// one property's rows (all or none).
#include "CadastreFixture.h"
#include "layer/InterruptingProgress.h"

#include "kernel/ida/IdaRecord.h"
#include "kernel/layers/parcels/JpvBrwFile.h"
#include "support/ShownMessages.h"

#include <ostream>

namespace jpvbrwtest {

namespace {

// ---------------------------------------------------------------- definitions

struct KindCase
{
    const char* Name;
    // An int and not a tJpvObject, so that the table can also hold 3, a value outside the three
    // kinds.
    int Kind;
    const char* Text;
    const char* Suffix;
    // The size of the stored fields. The same number is checked against the layout computed by
    // IdaRecordSize, so it must be updated together with the fields.
    int RecordSize;
    int Fields;
    const char* PrimaryFields;
    const char* OwnerCaption;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.Name; }
class JpvDefinitions : public testing::TestWithParam<KindCase>
{
};
// The definitions of one kind have to agree with each other: columns run parallel to fields by
// position and name, and the last field is the calculated owner. Code that takes columns[i] for
// fields[i] depends on this.
TEST_P(JpvDefinitions, GiveTheTablesOfTheKind)
{
    const KindCase& c = GetParam();
    const auto kind = tJpvObject(c.Kind);
    EXPECT_EQ(JpvObjectToStr(kind), QString::fromLatin1(c.Text));
    EXPECT_EQ(GetJpvTableSuffix(kind), QString::fromLatin1(c.Suffix));
    EXPECT_EQ(GetJpvRecordSize(kind), c.RecordSize);
    TidaFields fields;
    TidaIndices indices;
    TWizardFields columns;
    GetJpvFields(kind, fields);
    GetJpvIndices(kind, indices);
    GetJpvWizardFields(kind, columns);
    ASSERT_EQ(fields.size(), c.Fields);
    ASSERT_EQ(columns.size(), c.Fields);
    // An unknown kind gives empty lists and a size of 0. The return is needed because last() and
    // element access below must not be used on an empty list.
    if (c.Fields == 0) {
        EXPECT_TRUE(indices.isEmpty());
        return;
    }
    // The stated record size is what the layout of the stored fields gives.
    EXPECT_EQ(IdaRecordSize(fields), c.RecordSize);
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(columns[i].Name, fields[i].Name) << i;
    ASSERT_EQ(indices.size(), 12);
    EXPECT_EQ(indices[0].Name, QStringLiteral("ID"));
    EXPECT_EQ(indices[0].Definition, QString::fromLatin1(c.PrimaryFields));
    EXPECT_TRUE(indices[0].Primary && indices[0].Unique);
    // Just the first index is primary and unique. The others may hold equal keys, since one
    // property can have several relations and one relation type can occur on many properties.
    for (int i = 1; i < indices.size(); ++i)
        EXPECT_FALSE(indices[i].Primary || indices[i].Unique || indices[i].Descending) << i;
    EXPECT_EQ(indices[4].Definition,
              QStringLiteral("KATUZE_KOD;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY;DRUH_CISLOVANI_PAR"));
    EXPECT_EQ(fields.last().Name, QStringLiteral("VLASTNIK"));
    EXPECT_EQ(fields.last().Caption, QString::fromUtf8(c.OwnerCaption));
    EXPECT_EQ(fields.last().Mode, fmCalculated);
}
// The primary key joins the relation with its property, JPV_ID;PAR_ID_K for parcels, so a relation
// is unique within one property.
const KindCase KindCases[] = {
    {"Parcels", joPAR, "PARCELY", "_PAR", 175, 48, "JPV_ID;PAR_ID_K", "Vlastník parcely"},
    {"Buildings", joBUD, "BUDOVY", "_BUD", 192, 57, "JPV_ID;BUD_ID", "Vlastník budovy"},
    {"Units", joJED, "JEDNOTKY", "_JED", 206, 58, "JPV_ID;JED_ID", "Vlastník jednotky"},
    {"Outside", 3, "", "", 0, 0, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Kinds, JpvDefinitions, testing::ValuesIn(KindCases),
                         [](const auto& i) { return std::string(i.param.Name); });

struct TableCase
{
    const char* Name;
    const char* Table;
    tJpvObject Kind;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.Name; }
class JpvKindOfTable : public testing::TestWithParam<TableCase>
{
};
// The kind is worked out from the table name alone. A name with no known ending gives joJED and no
// error, so a caller has to make sure beforehand that the name belongs to a deeds table.
TEST_P(JpvKindOfTable, ReadsTheSuffix)
{
    EXPECT_EQ(JpvObjectOfTable(QString::fromLatin1(GetParam().Table)), GetParam().Kind);
}
// The name with both endings pins the precedence: "_JPV_BUD_PAR" counts as parcels.
const TableCase TableCases[] = {
    {"Parcels", "_JPV_BRW_PAR", joPAR},
    {"Buildings", "_JPV_BRW_BUD", joBUD},
    {"Units", "_JPV_BRW_JED", joJED},
    {"Neither", "DEEDS", joJED},
    {"Both", "_JPV_BUD_PAR", joPAR},
};
INSTANTIATE_TEST_SUITE_P(Names, JpvKindOfTable, testing::ValuesIn(TableCases),
                         [](const auto& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the store

// The standard cadastre with its owners, and:
// - TYPRAV: "10" (TPR 3), "20" (TPR 18), "30" (TPR 2), "40" (TPR 19);
// - JPV "k" parcel 1001: J1 (type 10, for S1, the proceeding R1000567, deed
//   L2 of 5.3.2014 with the further datum "A") and J2 of the same type;
//   1002: J3 (type 30); 1004: J4 (type 99, not in TYPRAV); 1008: J8 (20),
//   J9 (40); 1003 none;
// - buildings: B1 on parcel 1006 (J5, type 20), B2 without a parcel (J6);
//   unit U1 in B1 (J7, type 10).
class JpvStore : public CadastreStore
{
protected:
    // Rows go into BUD, LISTIN and RIZENI without a CreateBlock here, so those tables have to
    // exist after Standard and StandardOwners. The tables created in this method must be created
    // before their first Insert.
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        Standard();
        StandardOwners();
        CreateBlock(btTYPRAV);
        for (auto [kod, tpr] : {std::pair{"10", 3}, {"20", 18}, {"30", 2}, {"40", 19}})
            Insert(QStringLiteral("TYPRAV"), {{"KOD", kod}, {"TPR_KOD", tpr}, {"NAZEV", QString(QStringLiteral("typ ") + QLatin1String(kod))}});
        CreateBlock(btJPV);
        Jpv("J1", "PAR_ID_K", "1001", "10", "S1");
        Jpv("J2", "PAR_ID_K", "1001", "10", "S2");
        Jpv("J3", "PAR_ID_K", "1002", "30", "");
        Jpv("J4", "PAR_ID_K", "1004", "99", "");
        Jpv("J8", "PAR_ID_K", "1008", "20", "");
        Jpv("J9", "PAR_ID_K", "1008", "40", "");
        Jpv("J5", "BUD_ID_K", "B1", "20", "S2");
        Jpv("J6", "BUD_ID_K", "B2", "20", "");
        Jpv("J7", "JED_ID_K", "U1", "10", "");
        Insert(QStringLiteral("BUD"), {{"ID", "B2"}, {"TYPBUD_KOD", 2}});
        CreateBlock(btJED);
        Insert(QStringLiteral("JED"), {{"ID", "U1"}, {"BUD_ID", "B1"}, {"TYPJED_KOD", 1}, {"CISLO_JEDNOTKY", 3.0},
                                       {"TEL_ID", "T1"}, {"PODIL_CITATEL", "1"}, {"PODIL_JMENOVATEL", "4"}});
        CreateBlock(btRL);
        Insert(QStringLiteral("RL"), {{"ID", "RL1"}, {"JPV_ID", "J1"}, {"LISTIN_ID", "L2"}});
        CreateBlock(btLDU);
        Insert(QStringLiteral("LDU"), {{"LISTIN_ID", "L2"}, {"DUL_KOD", "A"}});
        CreateBlock(btDUL);
        Insert(QStringLiteral("DUL"), {{"KOD", "A"}, {"NAZEV", QStringLiteral("o převodu")}});
        CreateBlock(btTYPLIS);
        Insert(QStringLiteral("TYPLIS"), {{"KOD", 5}, {"NAZEV", QStringLiteral("Smlouva")}});
        Insert(QStringLiteral("LISTIN"), {{"ID", "L2"}, {"TYPLIST_KOD", 5}, {"DATUM_VYHOTOVENI", EncodeDate(2014, 3, 5)},
                                          {"RIZENI_ID", "R2000012"}});
        Insert(QStringLiteral("RIZENI"), {{"ID", "R2000012"}, {"TYPRIZ_KOD", "V"}, {"PORADOVE_CISLO", 77},
                                          {"ROK", EncodeDate(2014, 1, 1)}});
    }

    // KField selects the property the relation belongs to: PAR_ID_K, BUD_ID_K or JED_ID_K. All
    // relations share the proceeding R1000567, and the description repeats the identifier, so
    // "vztah J1" in a row proves which relation it was made from.
    void Jpv(const char* Id, const char* KField, const char* K, const char* Type, const char* ForSubject)
    {
        Insert(QStringLiteral("JPV"), {{"ID", Id},
                                       {QString::fromLatin1(KField), K},
                                       {"TYPRAV_KOD", Type},
                                       {"OPSUB_ID_PRO", ForSubject},
                                       {"RIZENI_ID_VZNIKU", "R1000567"},
                                       {"POPIS_PRAVNIHO_VZTAHU", QString(QStringLiteral("vztah ") + QLatin1String(Id))}});
    }

    // A failed open is recorded as a test failure but still returns null, so a caller that goes on
    // needs its own check.
    IJpvBrwFilePtr OpenJpv(tJpvObject Kind, bool CanCreate = true)
    {
        TIdaError e;
        IJpvBrwFilePtr f = TJpvBrwFile::Open(Kind, Db, CanCreate, e, nullptr);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }

    // Every row of a deeds table, by the primary index.
    QList<tJpvBrwRec> Rows(tJpvObject Kind)
    {
        QList<tJpvBrwRec> rows;
        const IidaTablePtr t = Ida->TableOpen(Session, Db, GetJpvTableName(Kind), QString());
        if (!t)
            return rows;
        t->ActivatePrimaryIndex();
        TidaRecordBuffer rec(t);
        // A row is read before moving on, and the buffer is emptied between rows so that no value
        // of the previous one is left in it. The loop ends at the last row or at the first read
        // that fails.
        for (bool more = t->First(); more && t->RecordRead(rec.Data(), true); more = t->Next()) {
            rows << JpvRowFromRecord(*t, rec.Data());
            t->RecordNull(rec.Data());
        }
        t->Close();
        return rows;
    }
    // The pointer leads into the list passed in. Keep that list in a variable and unchanged while
    // the pointer is used, since it would dangle with a temporary.
    static const tJpvBrwRec* Find(const QList<tJpvBrwRec>& Rows, const char* JpvId)
    {
        for (const tJpvBrwRec& r : Rows)
            if (r.Jpv_Id == QLatin1String(JpvId))
                return &r;
        return nullptr;
    }

    // Opens, fills and closes in one step, so the table is free when Rows opens it afterwards. A
    // failed open is reported as lrError, the same as a failed rebuild.
    TReadResult Rebuild(tJpvObject Kind, QString& Log)
    {
        const IJpvBrwFilePtr f = OpenJpv(Kind);
        if (!f)
            return lrError;
        const TReadResult r = f->ActualTable(Log);
        f->Close();
        return r;
    }

    // Has to be declared before FProgressScope: the lambda below sets it during construction, and
    // a later nullptr initializer would wipe the pointer out again.
    partest::TInterruptingProgress* Progress = nullptr;
    // The lambda is called at once, so one presenter serves the whole test and its counts and
    // messages add up over several runs. Progress is a plain pointer to it, and the shared pointer
    // is handed to the scope.
    TProgressPresenterScope FProgressScope{[this] {
        auto p = std::make_shared<partest::TInterruptingProgress>();
        Progress = p.get();
        return p;
    }()};
};

// Three states in turn: a missing table without leave to create gives null and idaTblExists, with
// leave it is created at version 1.1 and the record size of its kind, and afterwards it opens
// without leave. A successful open also sets the error back to idaNone.
TEST_F(JpvStore, OpenMissingCreatedExisting)
{
    TIdaError e;
    EXPECT_FALSE(TJpvBrwFile::Open(joPAR, Db, false, e, nullptr));
    EXPECT_EQ(e.Number, idaTblExists);
    IJpvBrwFilePtr f = TJpvBrwFile::Open(joBUD, Db, true, e, nullptr);
    ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(e.Number, idaNone);
    EXPECT_EQ(TJpvBrwFile::LastJpvObj(), joBUD);
    EXPECT_EQ(f->GetTableInfo().RecordSize, 192);
    EXPECT_EQ(f->GetTableInfo().Version, TVersion::Make(1, 1));
    EXPECT_EQ(f->GetTableInfo().FileType, ftISKN);
    f->Close();
    f.reset();
    // Existing now: opened without being allowed to create.
    f = TJpvBrwFile::Open(joBUD, Db, false, e, nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->RecordCount(), 0);
    f->Close();
}

// The stored table lacks LISTINA and carries version 1.0. Creating is not allowed in this open,
// yet the field appears and the version becomes 1.1: the flag governs a missing table and not the
// restructuring of one that exists.
TEST_F(JpvStore, OpenRestructuresAStoredTableOfAnOlderForm)
{
    TidaFields older;
    GetJpvFields(joPAR, older);
    TidaFields stored;
    for (const TidaField& f : older)
        if (f.Mode == fmData && f.Name != QLatin1String("LISTINA"))
            stored << f;
    // The indices are the current ones, so the difference that the open has to repair lies in the
    // fields and the version.
    TidaIndices indices;
    GetJpvIndices(joPAR, indices);
    ASSERT_TRUE(Ida->TableCreate(Session, Db, QStringLiteral("_JPV_BRW_PAR"), QString(), stored, indices,
                                 TidaTableInfo::Make(ftISKN, TVersion::Make(1, 0), IdaRecordSize(stored)), false,
                                 QString()));
    const IJpvBrwFilePtr f = OpenJpv(joPAR, false);
    ASSERT_TRUE(f);
    EXPECT_GE(f->GetDataSource()->FieldIndex(QStringLiteral("LISTINA")), 0);
    EXPECT_EQ(f->GetTableInfo().Version, TVersion::Make(1, 1));
    f->Close();
}

// Leave to create does not help without a manager: the result is null with idaError, not
// idaTblExists as for a missing table.
TEST_F(JpvStore, OpenWithoutDatabaseManager)
{
    Map->SetIda(nullptr);
    TShownMessages shown;
    TIdaError e;
    EXPECT_FALSE(TJpvBrwFile::Open(joPAR, Db, true, e, nullptr));
    EXPECT_EQ(e.Number, idaError);
}

// A missing and an empty table both count as out of date before any time is compared. After that
// the table is current if it is not older than its sources.
TEST_F(JpvStore, ActualTestByTableTimes)
{
    EXPECT_FALSE(TJpvBrwFile::ActualTest(joPAR)) << "missing";
    OpenJpv(joPAR)->Close();
    EXPECT_FALSE(TJpvBrwFile::ActualTest(joPAR)) << "empty";
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK) << log.toStdString();
    // Times are kept by full name, the database, a backslash and the table. A key built in another
    // way would leave the client without the time the test means to set.
    const QString own = Db + QStringLiteral("\\_JPV_BRW_PAR");
    Asc->TableTimes[own] = 100;
    Asc->TableTimes[Db + QStringLiteral("\\JPV")] = 90;
    // An equal time still counts as current: 100 against 100 passes, and 100.5 further down does
    // not. The fraction matters, so the times must not be cut to whole numbers.
    Asc->TableTimes[Db + QStringLiteral("\\PAR")] = 100;
    EXPECT_TRUE(TJpvBrwFile::ActualTest(joPAR)) << "current";
    Asc->TableTimes[Db + QStringLiteral("\\JPV")] = 101;
    EXPECT_FALSE(TJpvBrwFile::ActualTest(joPAR)) << "older than JPV";
    Asc->TableTimes[Db + QStringLiteral("\\JPV")] = 90;
    Asc->TableTimes[Db + QStringLiteral("\\PAR")] = 100.5;
    EXPECT_FALSE(TJpvBrwFile::ActualTest(joPAR)) << "older than PAR";
    // The building table's time does not concern the parcels.
    Asc->TableTimes[Db + QStringLiteral("\\PAR")] = 99;
    Asc->TableTimes[Db + QStringLiteral("\\BUD")] = 200;
    EXPECT_TRUE(TJpvBrwFile::ActualTest(joPAR));
}

// J1 and J2 have the same type on parcel 1001 and share one row, which keeps the identifier J1. J4
// stays although its type 99 is missing from TYPRAV. Relations of buildings and units don't appear
// in the parcels' table.
TEST_F(JpvStore, RebuildOfParcels)
{
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK) << log.toStdString();
    const QList<tJpvBrwRec> rows = Rows(joPAR);
    // 1001: one row for two relations of one type; 1003: none.
    QStringList ids;
    for (const tJpvBrwRec& r : rows)
        ids << r.Jpv_Id;
    // Sorted so that the comparison does not depend on the order in which the index returns the
    // rows.
    ids.sort();
    EXPECT_EQ(ids, QStringList({"J1", "J3", "J4", "J8", "J9"}));
    const tJpvBrwRec* j1 = Find(rows, "J1");
    ASSERT_TRUE(j1);
    EXPECT_EQ(j1->Par_Id_K, QStringLiteral("1001"));
    EXPECT_EQ(j1->Tel_Id, QStringLiteral("T1"));
    EXPECT_EQ(j1->LV, 101);
    EXPECT_EQ(j1->Katuze_Kod, 600001u);
    EXPECT_EQ(j1->Kmenove_Cislo_Par, 123);
    EXPECT_EQ(j1->Popis_Pravniho_Vztahu, QStringLiteral("vztah J1"));
    EXPECT_TRUE(j1->Subjekt.Nazev.contains(QStringLiteral("Novák"))) << j1->Subjekt.Nazev.toStdString();
    // The name text must not contain the birth number, while the separate RC field still holds it.
    // Anything that shows RC directly therefore has to apply the right by itself.
    EXPECT_FALSE(j1->Subjekt.Nazev.contains(QStringLiteral("800101"))) << "no birth number without the right";
    EXPECT_EQ(j1->Subjekt.RC, QStringLiteral("8001011234"));
    EXPECT_EQ(j1->Subjekt.CharOS_Kod, 2);
    EXPECT_FALSE(j1->Subjekt.Adresa.isEmpty());
    EXPECT_EQ(j1->Listin_Id, QStringLiteral("L2"));
    EXPECT_EQ(j1->Dul_Kod, QStringLiteral("A"));
    EXPECT_EQ(j1->TypList_Kod, 5);
    EXPECT_TRUE(j1->Listin_Rizeni_ID.isEmpty());
    // Put together from the proceeding's type, number and year and the last three digits of its
    // identifier: R2000012 with V, 77 and 2014 gives V-77/2014-012. In the same way R1000567 ends
    // in 567.
    EXPECT_EQ(j1->Zapis_RizeniLst, QStringLiteral("V-77/2014-012"));
    EXPECT_EQ(j1->Zapis_RizeniJpv, QStringLiteral("V-1234/2015-567"));
    // The deed type, the further datum's name and the date make up the sentence: "Smlouva", "o
    // převodu" and 5 March 2014, written without leading zeros.
    EXPECT_EQ(j1->Listina, QStringLiteral("Smlouva o převodu ze dne 5.3.2014."));
    // No deed: the deed's fields stay empty.
    const tJpvBrwRec* j3 = Find(rows, "J3");
    ASSERT_TRUE(j3);
    EXPECT_TRUE(j3->Listin_Id.isEmpty());
    EXPECT_TRUE(j3->Listina.isEmpty());
    EXPECT_TRUE(j3->Subjekt.Nazev.isEmpty());
    EXPECT_EQ(j3->Zapis_RizeniJpv, QStringLiteral("V-1234/2015-567"));
}

struct RightCase
{
    const char* Name;
    const char* Jpv;
    int Tpr;
    bool VlaPravo;
};
void PrintTo(const RightCase& c, std::ostream* os) { *os << c.Name; }
class JpvOwnership : public JpvStore, public testing::WithParamInterface<RightCase>
{
};
// VlaPravo follows the TPR code found through TYPRAV, not the relation's own type code. Codes 3
// and 18 give ownership, 2 and 19 don't. Type 99 has no TYPRAV row, which leaves code 0 and no
// ownership.
TEST_P(JpvOwnership, FollowsTheTypeOfTheRelation)
{
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK);
    const QList<tJpvBrwRec> rows = Rows(joPAR);
    const tJpvBrwRec* r = Find(rows, GetParam().Jpv);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Tpr_Kod, GetParam().Tpr);
    EXPECT_EQ(r->VlaPravo, GetParam().VlaPravo);
}
const RightCase RightCases[] = {
    {"Tpr3", "J1", 3, true},   {"Tpr18", "J8", 18, true}, {"Tpr2", "J3", 2, false},
    {"Tpr19", "J9", 19, false}, {"Unknown", "J4", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Types, JpvOwnership, testing::ValuesIn(RightCases),
                         [](const auto& i) { return std::string(i.param.Name); });

// The second sentence depends on the deed's proceeding having a DATUM. R2000012 from the fixture
// has none, so the plain text ends after the deed's date. Here L2 is pointed to R3000001, dated 7
// April 2014.
TEST_F(JpvStore, DeedTextContinuesWithTheProceedingDate)
{
    Insert(QStringLiteral("RIZENI"), {{"ID", "R3000001"}, {"TYPRIZ_KOD", "V"}, {"PORADOVE_CISLO", 1},
                                      {"ROK", EncodeDate(2014, 1, 1)}, {"DATUM", EncodeDate(2014, 4, 7)}});
    {
        IidaTablePtr t = Ida->TableOpen(Session, Db, QStringLiteral("LISTIN"), QString());
        // The inner block ends with the table closed, so the changed deed is stored and free
        // before the rebuild opens the cadastre tables.
        ASSERT_TRUE(t);
        TidaRecordBuffer rec(t);
        ASSERT_TRUE(t->RecordFindF({QStringLiteral("L2")}, rec.Data(), true));
        rec.Set(QStringLiteral("RIZENI_ID"), QStringLiteral("R3000001"));
        ASSERT_TRUE(t->RecordModify(rec.Data(), true));
        t->Close();
    }
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK);
    const QList<tJpvBrwRec> rows = Rows(joPAR);
    const tJpvBrwRec* j1 = Find(rows, "J1");
    ASSERT_TRUE(j1);
    EXPECT_EQ(j1->Listina, QStringLiteral("Smlouva o převodu ze dne 5.3.2014. Právní účinky vkladu práva ke dni "
                                          "7.4.2014."));
}

// A building reaches its parcel through PAR, and none names B2. Its relation is left out with a
// message in the progress, yet the run returns lrOK: one unusable property does not stop the
// others. A caller learns of the gap from the messages, not from the result.
TEST_F(JpvStore, RebuildOfBuildingsSkipsOneWithoutParcel)
{
    QString log;
    ASSERT_EQ(Rebuild(joBUD, log), lrOK) << log.toStdString();
    EXPECT_TRUE(Progress->Messages.join(u'|').contains(QStringLiteral("Nebyla nalezena parcela dle ID BUD/ID_JED: B2")))
        << Progress->Messages.join(u'|').toStdString();
    const IidaTablePtr t = Ida->TableOpen(Session, Db, QStringLiteral("_JPV_BRW_BUD"), QString());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetRecordCount(), 1);
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(t->First() && t->RecordRead(rec.Data(), true));
    EXPECT_EQ(rec.Get(QStringLiteral("BUD_ID")).toString(), QStringLiteral("B1"));
    EXPECT_EQ(rec.Get(QStringLiteral("TYPBUD_KOD")).toInt(), 1);
    EXPECT_EQ(rec.Get(QStringLiteral("CISLO_DOMOVNI")).toInt(), 12);
    EXPECT_EQ(rec.Get(QStringLiteral("TEL_ID_BUD")).toString(), QStringLiteral("T2"));
    EXPECT_EQ(rec.Get(QStringLiteral("PAR_ID_K")).toString(), QStringLiteral("1006"));
    EXPECT_EQ(rec.Get(QStringLiteral("LV")).toInt(), 202);
    t->Close();
}

// The unit finds its parcel in two steps, U1 to building B1 and B1 to parcel 1006. The title T1 in
// TEL_ID_JED is the unit's own, taken from its JED row.
TEST_F(JpvStore, RebuildOfUnits)
{
    QString log;
    ASSERT_EQ(Rebuild(joJED, log), lrOK) << log.toStdString();
    const IidaTablePtr t = Ida->TableOpen(Session, Db, QStringLiteral("_JPV_BRW_JED"), QString());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetRecordCount(), 1);
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(t->First() && t->RecordRead(rec.Data(), true));
    EXPECT_EQ(rec.Get(QStringLiteral("JED_ID")).toString(), QStringLiteral("U1"));
    EXPECT_EQ(rec.Get(QStringLiteral("BUD_ID_JED")).toString(), QStringLiteral("B1"));
    EXPECT_EQ(rec.Get(QStringLiteral("PODIL_JMENOVATEL")).toString(), QStringLiteral("4"));
    EXPECT_EQ(rec.Get(QStringLiteral("TEL_ID_JED")).toString(), QStringLiteral("T1"));
    EXPECT_EQ(rec.Get(QStringLiteral("PAR_ID_K")).toString(), QStringLiteral("1006"));
    t->Close();
}

// JPV is built again with all its fields but without one index. The rebuild of buildings refuses
// to run and names the index in the log, rather than searching the table without it.
TEST_F(JpvStore, BuildingsNeedTheBuildingIndexOfJpv)
{
    ASSERT_TRUE(Ida->TableDelete(Session, Db, QStringLiteral("JPV")));
    TidaIndices indices = GetIsknIndexes(btJPV);
    indices.removeIf([](const TidaIndex& i) { return i.Name == QLatin1String("BUD_ID"); });
    TidaFields stored;
    for (const TidaField& f : GetIsknTableFields(btJPV, false))
        if (f.Mode == fmData)
            stored << f;
    ASSERT_TRUE(Ida->TableCreate(Session, Db, QStringLiteral("JPV"), QString(), stored, indices,
                                 TIsknParFile::TableInfo(), false, QString()));
    QString log;
    EXPECT_EQ(Rebuild(joBUD, log), lrError);
    EXPECT_EQ(log, QStringLiteral("Tabulka JPV neobsahuje index BUD_ID !"));
}

// These tables add details to a row and are not required for it. Their fields end empty or 0,
// while the note of the relation's proceeding is still filled because RIZENI is kept.
TEST_F(JpvStore, MissingOptionalTablesLeaveTheirFieldsEmpty)
{
    for (const char* t : {"RL", "LDU", "LISTIN", "TEL"})
        ASSERT_TRUE(Ida->TableDelete(Session, Db, QString::fromLatin1(t)));
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK) << log.toStdString();
    const QList<tJpvBrwRec> rows = Rows(joPAR);
    const tJpvBrwRec* j1 = Find(rows, "J1");
    ASSERT_TRUE(j1);
    EXPECT_TRUE(j1->Listin_Id.isEmpty());
    EXPECT_TRUE(j1->Dul_Kod.isEmpty());
    EXPECT_TRUE(j1->Listina.isEmpty());
    EXPECT_EQ(j1->LV, 0);
    EXPECT_EQ(j1->Zapis_RizeniJpv, QStringLiteral("V-1234/2015-567"));
}

// 1 000 parcels with one relation each; the deeds table filled once.
class JpvLongRun : public JpvStore
{
protected:
    // Large enough for a run to be broken off well inside it. The base fixture's rows are cleared
    // first, so the deeds table holds exactly one row per parcel and the counts below can be
    // exact.
    void SetUp() override
    {
        JpvStore::SetUp();
        for (const char* t : {"PAR", "JPV"}) {
            IidaTablePtr table = Ida->TableOpen(Session, Db, QString::fromLatin1(t), QString());
            ASSERT_TRUE(table);
            ASSERT_TRUE(table->Clear());
            TidaRecordBuffer rec(table);
            for (int i = 0; i < 1000; ++i) {
                // Padded to four digits, so 7 gives P0007 and the order by identifier equals the
                // order of creation. The relation of that parcel is JP0007.
                const QString id = QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0'));
                // The first letter of the table name tells PAR from JPV, so both tables are filled
                // by one loop with matching identifiers.
                if (t[0] == 'P') {
                    rec.Set(QStringLiteral("ID"), id);
                    rec.Set(QStringLiteral("KATUZE_KOD"), 600001u);
                    rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), i + 1);
                } else {
                    rec.Set(QStringLiteral("ID"), QString(QStringLiteral("J") + id));
                    rec.Set(QStringLiteral("PAR_ID_K"), id);
                    rec.Set(QStringLiteral("TYPRAV_KOD"), QStringLiteral("10"));
                }
                ASSERT_TRUE(table->RecordAdd(rec.Data())) << table->GetLastErrorText().toStdString();
                table->RecordNull(rec.Data());
            }
            table->Close();
        }
        QString log;
        ASSERT_EQ(Rebuild(joPAR, log), lrOK) << log.toStdString();
        // The reference for the tests below, read after a complete rebuild.
        Before = Rows(joPAR);
        ASSERT_EQ(Before.size(), 1000);
        // The cadastre changes afterwards: one more relation per parcel
        // would show in a new rebuild.
        IidaTablePtr par = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
        TidaRecordBuffer rec(par);
        ASSERT_TRUE(par->RecordFindF({QStringLiteral("P0000")}, rec.Data(), true));
        // A completed rebuild would store 9999 in the row of P0000, so equality with Before proves
        // that the old rows came back and were not just written anew with the same values.
        rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), 9999);
        ASSERT_TRUE(par->RecordModify(rec.Data(), true));
        par->Close();
        // The deeds table is set newer than both sources, so ActualTest is true at the start and
        // can be checked again after a broken run.
        Asc->TableTimes[Db + QStringLiteral("\\_JPV_BRW_PAR")] = 100;
        Asc->TableTimes[Db + QStringLiteral("\\PAR")] = 50;
        Asc->TableTimes[Db + QStringLiteral("\\JPV")] = 50;
    }
    void TearDown() override
    {
        // WriteFault is a static member and would reach the next test. Its lambda also refers to a
        // counter local to the test, which no longer exists here, so it must be removed before
        // anything else writes a row.
        TJpvBrwFile::WriteFault = nullptr;
        JpvStore::TearDown();
    }
    QList<tJpvBrwRec> Before;
};

TEST_F(JpvLongRun, InterruptedRebuildLeavesTheTableAsItWas)
{
    ASSERT_TRUE(TJpvBrwFile::ActualTest(joPAR));
    // The rebuild in SetUp already counted its steps on this same presenter, so the counter starts
    // again from 0 before the limit is set.
    Progress->Steps = 0;
    Progress->Limit = 250;
    QString log;
    // Breaking off at step 250 of 1000 comes after the table has begun to be filled. The result is
    // lrAbort and not lrError, and the old rows must all be there with the table still counted as
    // current.
    EXPECT_EQ(Rebuild(joPAR, log), lrAbort);
    EXPECT_EQ(Progress->Steps, 250);
    EXPECT_EQ(Progress->Count, 1000);
    EXPECT_EQ(Progress->Caption, QStringLiteral("Čtení parcel"));
    EXPECT_EQ(Progress->Question, QStringLiteral("Chcete skutečně přerušit průběh?"));
    EXPECT_EQ(Rows(joPAR), Before);
    EXPECT_TRUE(TJpvBrwFile::ActualTest(joPAR));
}

TEST_F(JpvLongRun, FailedRebuildRollsBack)
{
    int writes = 0;
    // The hook runs at each row write. Throwing on the 400th call leaves 399 writes already made
    // inside the transaction, and all of them have to be undone. The exception doesn't leave
    // ActualTable: its text ends up in the log.
    TJpvBrwFile::WriteFault = [&writes] {
        if (++writes == 400)
            throw Exception(QStringLiteral("disk full"));
        return false;
    };
    QString log;
    EXPECT_EQ(Rebuild(joPAR, log), lrError);
    EXPECT_EQ(log, QStringLiteral("disk full"));
    EXPECT_EQ(Rows(joPAR), Before);
}

TEST_F(JpvLongRun, RowWriteFailuresAreReportedAndTheRunGoesOn)
{
    int writes = 0;
    // Returning true makes a single write fail without an exception. Unlike a throw, this loses
    // one row of the 1000 and the rebuild still ends with lrOK and is kept.
    TJpvBrwFile::WriteFault = [&writes] { return ++writes == 3; };
    QString log;
    EXPECT_EQ(Rebuild(joPAR, log), lrOK);
    EXPECT_EQ(Rows(joPAR).size(), 999);
    ASSERT_EQ(Progress->Messages.size(), 1);
    // The message gives the parcel number and the relation: the third parcel has index 2, so its
    // number is 3 and its relation JP0002.
    EXPECT_EQ(Progress->Messages[0], QStringLiteral("Chyba uložení záznamu parcely: 3-JP0002"));
}

// Parcel 1003 had no relation at the rebuild, so the refresh adds to the five rows of the other
// parcels and makes six. Those five must stay, as the refresh concerns one property alone.
TEST_F(JpvStore, RefreshOfOneParcel)
{
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK);
    Jpv("J10", "PAR_ID_K", "1003", "20", "");
    const IJpvBrwFilePtr f = OpenJpv(joPAR);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->RefreshJPVObj(joPAR, QString(), QStringLiteral("1003"), log)) << log.toStdString();
    f->Close();
    const QList<tJpvBrwRec> rows = Rows(joPAR);
    EXPECT_EQ(rows.size(), 6);
    ASSERT_TRUE(Find(rows, "J10"));
    EXPECT_EQ(Find(rows, "J10")->Par_Id_K, QStringLiteral("1003"));
}

TEST_F(JpvStore, RefreshOfABuildingNotInTheBuildingTable)
{
    // Parcel 1007 names building B9, which BUD lacks.
    {
        IidaTablePtr par = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
        TidaRecordBuffer rec(par);
        ASSERT_TRUE(par->RecordFindF({QStringLiteral("1007")}, rec.Data(), true));
        rec.Set(QStringLiteral("BUD_ID"), QStringLiteral("B9"));
        ASSERT_TRUE(par->RecordModify(rec.Data(), true));
        par->Close();
    }
    Jpv("J11", "BUD_ID_K", "B9", "20", "");
    const IJpvBrwFilePtr f = OpenJpv(joBUD);
    ASSERT_TRUE(f);
    QString log;
    // The building's parcel is found through the BUD_ID of PAR, so a row is written although BUD
    // knows nothing of B9. What would come from the building's own record stays empty: no title
    // and an LV of 0.
    EXPECT_TRUE(f->RefreshJPVObj(joBUD, QString(), QStringLiteral("B9"), log)) << log.toStdString();
    f->Close();
    const IidaTablePtr t = Ida->TableOpen(Session, Db, QStringLiteral("_JPV_BRW_BUD"), QString());
    ASSERT_EQ(t->GetRecordCount(), 1);
    TidaRecordBuffer rec(t);
    ASSERT_TRUE(t->First() && t->RecordRead(rec.Data(), true));
    EXPECT_EQ(rec.Get(QStringLiteral("BUD_ID")).toString(), QStringLiteral("B9"));
    EXPECT_EQ(rec.Get(QStringLiteral("PAR_ID_K")).toString(), QStringLiteral("1007"));
    EXPECT_EQ(rec.Get(QStringLiteral("LV")).toInt(), 0);
    EXPECT_TRUE(rec.Get(QStringLiteral("TEL_ID_BUD")).toString().isEmpty());
    t->Close();
}

// A unit without a record leads to no parcel. The refresh then returns false and gives the reason
// in the log, where the rebuild would go on with the next property.
TEST_F(JpvStore, RefreshOfAUnitNotFound)
{
    const IJpvBrwFilePtr f = OpenJpv(joJED);
    ASSERT_TRUE(f);
    QString log;
    EXPECT_FALSE(f->RefreshJPVObj(joJED, QString(), QStringLiteral("U9"), log));
    EXPECT_EQ(log, QStringLiteral("ID parcely nebylo nalezeno !"));
    f->Close();
}

// A refresh replaces all rows of the property or none. In a rebuild a single failed write just
// drops that row, but here it must bring back the old ones, including J8, whose new row was
// already written.
TEST_F(JpvStore, RefreshFailingOnTheSecondRowKeepsThePropertysOldRows)
{
    QString log;
    ASSERT_EQ(Rebuild(joPAR, log), lrOK);
    const QList<tJpvBrwRec> before = Rows(joPAR);
    // Parcel 1008 gets new texts on both of its relations.
    {
        IidaTablePtr jpv = Ida->TableOpen(Session, Db, QStringLiteral("JPV"), QString());
        TidaRecordBuffer rec(jpv);
        for (const char* id : {"J8", "J9"}) {
            ASSERT_TRUE(jpv->RecordFindF({QString::fromLatin1(id)}, rec.Data(), true));
            rec.Set(QStringLiteral("POPIS_PRAVNIHO_VZTAHU"), QStringLiteral("nový"));
            ASSERT_TRUE(jpv->RecordModify(rec.Data(), true));
            jpv->RecordNull(rec.Data());
        }
        jpv->Close();
    }
    int writes = 0;
    // The first write, for J8, goes through and the second, for J9, fails. A fault on the first
    // write would not show that a finished row is taken back.
    TJpvBrwFile::WriteFault = [&writes] { return ++writes == 2; };
    TShownMessages shown;
    const IJpvBrwFilePtr f = OpenJpv(joPAR);
    // The call returns true although the rows were not replaced. The failure is told by the shown
    // message, so the return value alone does not say that the new rows are stored.
    EXPECT_TRUE(f->RefreshJPVObj(joPAR, QString(), QStringLiteral("1008"), log));
    f->Close();
    // Removed here because this fixture's TearDown does not touch WriteFault, and because the
    // second refresh below must run without it.
    TJpvBrwFile::WriteFault = nullptr;
    EXPECT_EQ(Rows(joPAR), before);
    ASSERT_EQ(shown.Texts.size(), 1);
    // Number and relation again: parcel 1008 has number 8, and J9 is the row whose write failed.
    EXPECT_EQ(shown.Texts[0], QStringLiteral("Chyba uložení záznamu parcely: 8-J9"));
    // Without the fault both rows are replaced.
    const IJpvBrwFilePtr g = OpenJpv(joPAR);
    EXPECT_TRUE(g->RefreshJPVObj(joPAR, QString(), QStringLiteral("1008"), log));
    g->Close();
    const QList<tJpvBrwRec> after = Rows(joPAR);
    EXPECT_EQ(Find(after, "J8")->Popis_Pravniho_Vztahu, QStringLiteral("nový"));
    EXPECT_EQ(Find(after, "J9")->Popis_Pravniho_Vztahu, QStringLiteral("nový"));
}

// One procedure can serve all kinds because it receives the field name with the kind in front:
// TYPBUD_NAZEV arrives as JPV_BUD_TYPBUD_NAZEV. The names are looked for with contains, since
// other calculated fields may be asked for as well.
TEST_F(JpvStore, StoredProcedureNamesTheKind)
{
    // Captured by reference in the procedure, so it is declared before the file and outlives it.
    QStringList names;
    TIdaError e;
    const IJpvBrwFilePtr f = TJpvBrwFile::Open(
        joBUD, Db, true, e, [&names](const void*, int, const QString& Name, QVariant&) { names << Name; });
    ASSERT_TRUE(f);
    QString log;
    ASSERT_EQ(f->ActualTable(log), lrOK) << log.toStdString();
    const IidaDataSourcePtr s = f->GetDataSource();
    TidaRecordBuffer rec(s);
    // The procedure works on a record, so a row is read first. Asking for the two calculated
    // fields afterwards is what calls it, and the returned values don't matter.
    ASSERT_TRUE(s->First() && s->RecordRead(rec.Data(), true));
    (void)s->GetValue(rec.Data(), QStringLiteral("TYPBUD_NAZEV"));
    (void)s->GetValue(rec.Data(), QStringLiteral("TYPRAV_NAZEV"));
    EXPECT_TRUE(names.contains(QStringLiteral("JPV_BUD_TYPBUD_NAZEV"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("JPV_BUD_TYPRAV_NAZEV")));
    f->Close();
}

} // namespace

} // namespace jpvbrwtest
