#pragma once
// A small cadastre on a real store of the embedded engine in a temporary
// folder, reached as the program reaches it: through the thread's service
// registry with the database manager (and, where a test asks, an
// application-server client). The builder creates block tables with their
// own definitions and fills them record by record through the database
// layer; Standard() makes the cadastre most tests share:
// - three areas, one with diacritics (Dolní Újezd), code books of land kinds
//   and map sheets;
// - parcels of the cadastre (PKN) and of the simplified evidence (PZE), a
//   parcel in two parts, a parcel with a building, a parcel of an area that
//   KATUZE does not list;
// - two ownership sheets (TEL) and the building (BUD);
// - with StandardOwners(), persons, a married couple and firms, the
//   ownership relations of the sheets, a proceeding and a deed.
// The registry is put back at the end.
#include "kernel/base/DateTime.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/ParTypes.h"
#include "kernel/layers/parcels/layer/ParTablesWriter.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/TestSupport.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const tPar& R, std::ostream* os)
{
    *os << "parcel " << R.ID.toStdString() << " " << R.Par_Type.toStdString() << " " << R.Katuze_Kod << ":"
        << R.Kmenove_Cislo_Par << "/" << R.Poddeleni_Cisla_Par << "/" << int(R.Dil_Parcely) << " kind "
        << int(R.Druh_Cislovani_Par) << " area \"" << R.Katuze_Nazev.toStdString() << "\"";
}

namespace cadastre_fixture {

inline const QString Session = QStringLiteral("Cadastre");
inline const QString Db = QStringLiteral("Iskn");

// One parcel row of the builder.
struct TParRow
{
    const char* Id;
    const char* Type; // "PKN" or "PZE"
    uint32_t Katuze;
    int32_t Tribe;
    uint16_t Sap;
    uint8_t Part;
    uint8_t Kind; // tDruhCislovaniPar
    const char* BudId = "";
    const char* TelId = "";
};

// The server client of the cadastre's tests: it names the store's database
// as the parcel layer's.
class TIsknAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltPar ? Db : QString(); }
};

// One parcel number with its label point (millimetres).
inline tPlotRec PlotRec(int32_t Cad, uint32_t Tribe, uint16_t Sap, uint8_t Part, const char* IsknId, uint32_t Y,
                        uint32_t X)
{
    tPlotRec r;
    r.PlotID = tPlotID{Cad, TPlotNumber::Make(Tribe, Sap, Part)};
    r.ISKN_ID = QString::fromLatin1(IsknId);
    r.Point = TMapCoordI(Y, X);
    return r;
}

// Builds the cadastre's tables in a database of a session of Ida.
class TCadastreBuilder
{
public:
    // The block's table as the cadastre database holds it.
    void CreateBlock(tBlockType Block, const TidaFields& Fields = {}, TVersion Version = TVersion::Make(5, 5),
                     const QString& Name = QString())
    {
        const TidaFields fields = Fields.isEmpty() ? GetIsknTableFields(Block, false) : Fields;
        TidaFields stored;
        for (const TidaField& f : fields)
            if (f.Mode == fmData)
                stored << f;
        TidaTableInfo info = TIsknParFile::TableInfo();
        info.Version = Version;
        ASSERT_TRUE(Ida->TableCreate(StoreSession, StoreDb, Name.isEmpty() ? BlockTypeToStr(Block) : Name, QString(), stored,
                                     GetIsknIndexes(Block), info, false, QString()))
            << BlockTypeToStr(Block).toStdString() << ": " << Ida->GetLastErrorText().toStdString();
    }

    // One record with the given values; every other field empty.
    void Insert(const QString& Table, const QVariantMap& Values)
    {
        IidaTablePtr t = Ida->TableOpen(StoreSession, StoreDb, Table, QString());
        ASSERT_TRUE(t) << Table.toStdString() << ": " << Ida->GetLastErrorText().toStdString();
        {
            TidaRecordBuffer rec(t);
            for (auto v = Values.cbegin(); v != Values.cend(); ++v) {
                ASSERT_GE(t->FieldIndex(v.key()), 0) << v.key().toStdString();
                rec.Set(v.key(), v.value());
            }
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }

    void InsertPar(const TParRow& r, const QString& Table = QStringLiteral("PAR"))
    {
        Insert(Table, {{"ID", r.Id},
                       {"PAR_TYPE", r.Type},
                       {"KATUZE_KOD", r.Katuze},
                       {"KMENOVE_CISLO_PAR", r.Tribe},
                       {"PODDELENI_CISLA_PAR", r.Sap},
                       {"DIL_PARCELY", r.Part},
                       {"DRUH_CISLOVANI_PAR", r.Kind},
                       {"BUD_ID", r.BudId},
                       {"TEL_ID", r.TelId}});
    }

    // The parcel table "PAR" of the layer tests' parcels (one row for the
    // parcel in two parts; 13 a building parcel, the others land
    // parcels), each linked with its object or, without Linked, with none.
    void InsertParcels(bool Linked)
    {
        CreateBlock(btPAR);
        for (const partest::TParcel& p : partest::Parcels()) {
            if (p.Number == 5)
                continue;
            Insert(QStringLiteral("PAR"), {{"ID", p.IsknId},
                                           {"PAR_TYPE", "PKN"},
                                           {"KATUZE_KOD", partest::ParCad},
                                           {"KMENOVE_CISLO_PAR", p.Tribe},
                                           {"PODDELENI_CISLA_PAR", p.Sap},
                                           {"DIL_PARCELY", 0},
                                           {"DRUH_CISLOVANI_PAR", p.Number == 3 ? dcStavebni : dcPozemkova},
                                           {"ID_ENT", Linked ? p.Number : 0}});
        }
    }

    void InsertKatuze(uint32_t Kod, const char* Name)
    {
        Insert(QStringLiteral("KATUZE"), {{"KOD", Kod}, {"OBCE_KOD", 500000 + Kod}, {"NAZEV", QString::fromUtf8(Name)}});
    }

    // The areas of the shared cadastre.
    void StandardAreas()
    {
        CreateBlock(btKATUZE);
        InsertKatuze(600001, "Horní Město");
        InsertKatuze(600002, "Dolní Újezd");
        InsertKatuze(600003, "Lhota");
    }

    static const TParRow* StandardParcels(int& Count)
    {
        static const TParRow rows[] = {
            {"1001", "PKN", 600001, 123, 0, 0, dcPozemkova, "", "T1"},
            {"1002", "PKN", 600001, 123, 4, 0, dcPozemkova, "", "T1"},
            {"1003", "PZE", 600001, 124, 0, 0, dcPozemkova},
            {"1004", "PKN", 600001, 124, 0, 0, dcPozemkova, "", "T2"},
            {"1005", "pze", 600001, 125, 0, 0, dcPozemkova},
            {"1006", "PKN", 600002, 7, 0, 1, dcStavebni, "B1", "T2"},
            {"1007", "PKN", 600002, 7, 0, 2, dcStavebni},
            {"1008", "PKN", 600002, 8, 0, 0, dcPozemkova},
            {"1009", "PKN", 699999, 1, 0, 0, dcPozemkova},
        };
        Count = int(std::size(rows));
        return rows;
    }

    void StandardParcelTable(const QString& Table = QStringLiteral("PAR"))
    {
        int count = 0;
        const TParRow* rows = StandardParcels(count);
        for (int i = 0; i < count; ++i)
            InsertPar(rows[i], Table);
    }

    void Standard()
    {
        StandardAreas();
        CreateBlock(btPAR);
        StandardParcelTable();
        CreateBlock(btBUD);
        Insert(QStringLiteral("BUD"), {{"ID", "B1"}, {"TYPBUD_KOD", 1}, {"CISLO_DOMOVNI", 12}, {"TEL_ID", "T2"}});
        CreateBlock(btTEL);
        Insert(QStringLiteral("TEL"), {{"ID", "T1"}, {"KATUZE_KOD", 600001}, {"CISLO_TEL", 101}});
        Insert(QStringLiteral("TEL"), {{"ID", "T2"}, {"KATUZE_KOD", 600002}, {"CISLO_TEL", 202}});
        CreateBlock(btDRUPOZ);
        Insert(QStringLiteral("DRUPOZ"), {{"KOD", 2}, {"NAZEV", QStringLiteral("orná půda")}});
        CreateBlock(btMAPLIS);
        Insert(QStringLiteral("MAPLIS"), {{"ID", "M1"}, {"OZNACENI_MAPOVEHO_LISTU", QStringLiteral("Horní Město 1-1")}});
    }

    // One entitled subject: Kind is the characteristic code (1 a married
    // couple, 2 a person, others firms); Values holds the rest.
    void InsertOpSub(const char* Id, uint8_t Kind, QVariantMap Values)
    {
        Values.insert(QStringLiteral("ID"), QString::fromLatin1(Id));
        Values.insert(QStringLiteral("CHAROS_KOD"), Kind);
        Insert(QStringLiteral("OPSUB"), Values);
    }
    // One ownership relation of a sheet with its share as stored texts.
    void InsertVla(const char* Id, const char* TelId, const char* OpSubId, const char* Type, const char* Numerator = "",
                   const char* Denominator = "")
    {
        Insert(QStringLiteral("VLA"), {{"ID", Id},
                                       {"TEL_ID", TelId},
                                       {"OPSUB_ID", OpSubId},
                                       {"TYPRAV_KOD", Type},
                                       {"PODIL_CITATEL", Numerator},
                                       {"PODIL_JMENOVATEL", Denominator},
                                       {"RIZENI_ID_VZNIKU", "R1000567"}});
    }

    // The owners of the shared cadastre (after Standard()):
    // - S1 Ing. Jan Novák, CSc. with a full address, S2 Marie Nováková;
    // - the couple C1 of S3 Petr Svoboda and S4 Eva Svobodová (S4 with an
    //   address), named "Svobodovi" in its business name;
    // - the firm F1 (IČ 1234) with an address, the firm F2 (IČ 231,
    //   supplement 7) without;
    // - sheet T1: S1 with 1/2 (type 10), F1 (type 30), the couple (type 20),
    //   a relation of a subject OPSUB lacks (type 10); sheet T2: the couple
    //   with 1/1 and S2 with an empty and a non-numeric share (both type 10);
    //   sheet T3 (no parcels): F2;
    // - the proceeding R1000567 (V-1234/2015) that created the relations
    //   and its deed L1.
    void StandardOwners()
    {
        CreateBlock(btOPSUB);
        InsertOpSub("S1", 2,
                    {{"TITUL_PRED_JMENEM", "Ing."},
                     {"JMENO", "Jan"},
                     {"PRIJMENI", QStringLiteral("Novák")},
                     {"TITUL_ZA_JMENEM", "CSc."},
                     {"RODNE_CISLO", "8001011234"},
                     {"CAST_OBCE", QStringLiteral("Staré Město")},
                     {"NAZEV_ULICE", QStringLiteral("Dlouhá")},
                     {"CISLO_DOMOVNI", 12},
                     {"CISLO_ORIENTACNI", "3"},
                     {"OBEC", QStringLiteral("Horní Město")},
                     {"PSC", 11000},
                     {"OKRES", "Praha"}});
        InsertOpSub("S2", 2,
                    {{"JMENO", "Marie"}, {"PRIJMENI", QStringLiteral("Nováková")}, {"RODNE_CISLO", "8551011234"},
                     {"OBEC", QStringLiteral("Horní Město")}});
        InsertOpSub("S3", 2, {{"JMENO", "Petr"}, {"PRIJMENI", "Svoboda"}, {"RODNE_CISLO", "7502023456"}});
        InsertOpSub("S4", 2,
                    {{"JMENO", "Eva"},
                     {"PRIJMENI", QStringLiteral("Svobodová")},
                     {"RODNE_CISLO", "7857074567"},
                     {"NAZEV_ULICE", QStringLiteral("Krátká")},
                     {"CISLO_DOMOVNI", 5},
                     {"OBEC", "Lhota"},
                     {"PSC", 25001}});
        InsertOpSub("C1", 1, {{"ID_JE_1_PARTNER_BSM", "S3"}, {"ID_JE_2_PARTNER_BSM", "S4"}, {"NAZEV", "Svobodovi"}});
        InsertOpSub("F1", 3,
                    {{"NAZEV", QStringLiteral("Zemědělské družstvo Lhota")}, {"ICO", 1234}, {"OBEC", "Lhota"},
                     {"PSC", 25001}});
        InsertOpSub("F2", 3, {{"NAZEV", "Obec Lhota"}, {"ICO", 231}, {"DOPLNEK_ICO", 7}});
        CreateBlock(btVLA);
        InsertVla("V1", "T1", "S1", "10", "1", "2");
        InsertVla("V2", "T1", "F1", "30");
        InsertVla("V3", "T1", "C1", "20");
        InsertVla("V4", "T1", "X9", "10");
        InsertVla("V5", "T2", "C1", "10", "1", "1");
        InsertVla("V6", "T2", "S2", "10", "", "abc");
        InsertVla("V7", "T3", "F2", "10");
        CreateBlock(btRIZENI);
        Insert(QStringLiteral("RIZENI"),
               {{"ID", "R1000567"}, {"TYPRIZ_KOD", "V"}, {"PORADOVE_CISLO", 1234}, {"ROK", EncodeDate(2015, 1, 1)}});
        CreateBlock(btLISTIN);
        Insert(QStringLiteral("LISTIN"), {{"ID", "L1"}, {"TYPLIST_KOD", 1}, {"POPIS", QStringLiteral("Kupní smlouva")},
                                          {"RIZENI_ID", "R1000567"}});
    }

    // The parcel layer's list "Plot_Lst" (or Name) with one record per
    // parcel number and label point (millimetres); the indexes those given.
    void MakePlotLst(const QList<tPlotRec>& Records, const QString& Name = PlotLstTableName,
                     const TidaIndices& Indices = PlotLstIndices())
    {
        ASSERT_TRUE(Ida->TableCreate(StoreSession, StoreDb, Name, QString(), PlotLstFields(), Indices, TParFile::TableInfo(),
                                     false, QString()))
            << Ida->GetLastErrorText().toStdString();
        TIdaError e;
        const IPARFilePtr f = TParFile::Open(StoreDb, Name, e, {});
        ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
        IidaTablePtr t = Ida->TableOpen(StoreSession, StoreDb, Name, QString());
        ASSERT_TRUE(t);
        for (const tPlotRec& r : Records) {
            TidaRecordBuffer rec(t);
            rec.Set(QStringLiteral("CadNumber"), uint32_t(r.PlotID.CadNumber));
            rec.Set(QStringLiteral("Tribe"), r.PlotID.PlotNumber.Tribe);
            rec.Set(QStringLiteral("Sap"), r.PlotID.PlotNumber.Sap);
            rec.Set(QStringLiteral("Part"), r.PlotID.PlotNumber.Part);
            rec.Set(QStringLiteral("ISKN_ID"), r.ISKN_ID);
            rec.Set(QStringLiteral("Y"), r.Point.Y);
            rec.Set(QStringLiteral("X"), r.Point.X);
            rec.Set(QStringLiteral("CharAscent"), r.CharAscent);
            rec.Set(QStringLiteral("Rotation"), r.Rotation);
            rec.Set(QStringLiteral("FontStyle"), r.FontStyle);
            rec.Set(QStringLiteral("FontType"), uint8_t(r.FontType));
            rec.Set(QStringLiteral("Justify"), r.Justify.Both());
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }
    IIsknParFilePtr OpenPar(const QString& Table = QString(), TidaTableOpenOptions Options = {ooCanRestructure,
                                                                                                ooTestType})
    {
        TIdaError e;
        IIsknParFilePtr f = TIsknParFile::Open(StoreDb, e, nullptr, Table, Options);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }

    std::shared_ptr<TidaManager> Ida;
    QString StoreSession = Session;
    QString StoreDb = Db;
};

class CadastreStore : public testing::Test, public TCadastreBuilder
{
protected:
    void SetUp() override
    {
        FSavedMap = Map;
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, Session, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Session);
        ASSERT_TRUE(Ida->SessionOpen(Session)->DatabaseCreate(Db, {FDir.path()}));
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
    }
    void TearDown() override
    {
        Map = FSavedMap;
        Ida.reset();
    }

    // Adds the server client that names the tables' owner and application.
    void AddAsc()
    {
        Asc = std::make_shared<TIsknAsc>();
        Asc->AppName = QStringLiteral("Karbolinex");
        Asc->AppOwner = 7;
        Map->SetAsc(Asc);
    }

    std::shared_ptr<TIsknAsc> Asc;

private:
    karbo::test::TempDir FDir;
    IMapInterfacePtr FSavedMap;
};

} // namespace cadastre_fixture
using namespace cadastre_fixture;
