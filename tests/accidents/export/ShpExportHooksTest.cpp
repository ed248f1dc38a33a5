// The accident application's columns of exported shapefiles: their
// definitions by levels and combined, and their values written by the
// kernel's shapefile export over a real store into real dBase files, with
// doubles of the street-network, district and cadastre layers.
#include "SlopeExportWorld.h"

#include "accidents/app/KarbolinexShpExport.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/exchange/Processing.h"
#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/exchange/shp/ShpDbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "tests/kernel/exchange/ShpGdal.h"
#include "tests/kernel/layers/streets/gui/AreaLayerDoubles.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <map>
#include <ostream>

namespace shpexporthookstest {

namespace {

using namespace slopeexport_world;

QStringList Names(const TidaFields& Fields)
{
    QStringList names;
    for (const TidaField& f : Fields)
        names << f.Name;
    return names;
}

// The names as they stand in the tables, at most ten characters long. TramMH1 and BusMH1 end in a
// digit because the nodes' own TramMhd and BusMhd equal TramMHD and BusMHD without regard to case;
// the later name gives up its last character.
const QStringList StatisticsByLevels = {
    u("PocetDarad"), u("SZ"),         u("TZ"),         u("LZ"),         u("CelkovaSko"), u("Intenzita"),
    u("UjeteVozkm"), u("RelNeh"),     u("IZ"),         u("Darad100m"),  u("Krizovatka"), u("VozidloCho"),
    u("Mokro"),      u("Rizeni"),     u("SSZVypnuto"), u("TramMH1"),    u("BusMH1"),     u("ZasMHD"),
    u("ZavinenoCh"), u("Rychlost"),   u("Prednost"),   u("Prednost2"),  u("Predjizden"), u("ZpusobJizd"),
    u("DopravniZn"), u("OdboceniVl"), u("TramvajVle"), u("Nedodrzeni"), u("NevRiz"),     u("Stuj")};

struct TDefCase
{
    const char* Name;
    uint16_t Level;
    QStringList Expected;
};
void PrintTo(const TDefCase& c, std::ostream* os) { *os << c.Name; }

// Works on the column definitions alone, so it needs neither a store nor the fixture below.
class ShpColumnsByLevels : public testing::TestWithParam<TDefCase>
{
};

TEST_P(ShpColumnsByLevels, AreTheLevelsOwn)
{
    // Lists are compared, so the order of the columns counts as well as their names.
    EXPECT_EQ(Names(KarbolinexShpFields(KarbolinexShpColumns(GetParam().Level, true))), GetParam().Expected);
}

// The node's own columns come first and the statistics after them. The list is built from
// StatisticsByLevels at start-up and has to stay below it in the file, as globals are initialised
// in the order they are defined.
const QStringList NodeColumns =
    QStringList{u("District"), u("Cadaster"), u("Red"),    u("CrossingNu"), u("DSTName"), u("CADName"),
                u("CrossName"), u("NameCr1"), u("NameCr2"), u("Osobni"),     u("Pomala"),  u("Lnv"),
                u("Tnv"),       u("Bus"),     u("TramMhd"), u("BusMhd"),     u("Celkem")}
    + StatisticsByLevels;
// The sections' own columns differ from the statistics' "TramMHD" and
// "BusMHD" by their digits.
QStringList sectionStatistics()
{
    // The two names are replaced in their places, so the order of the statistics stays the same as
    // for the nodes.
    QStringList names = StatisticsByLevels;
    names.replace(names.indexOf(u("TramMH1")), u("TramMHD"));
    names.replace(names.indexOf(u("BusMH1")), u("BusMHD"));
    return names;
}

const QStringList SectionColumns =
    QStringList{u("Red1"),    u("Red2"),     u("Length"),  u("Ulice"),   u("Zacatek"), u("Konec"),
                u("Osobni1"), u("Pomala1"),  u("Lnv1"),    u("Tnv1"),    u("Bus1"),    u("TramMhd1"),
                u("BusMhd1"), u("Celkem1"),  u("Osobni2"), u("Pomala2"), u("Lnv2"),    u("Tnv2"),
                u("Bus2"),    u("TramMhd2"), u("BusMhd2"), u("Celkem2")}
    + sectionStatistics();

// Derived from the accident table's own definition, so a field added there is expected here
// without a change to the test.
QStringList accidentColumns()
{
    QStringList names;
    const TidaFields fields = tNehodaPolDef::Fields();
    // The first four fields are not among the expected columns, nor are calculated ones. The rest
    // are cut to ten characters: TezceZraneno becomes TezceZrane.
    for (int i = 4; i < fields.size(); ++i)
        if (fields[i].Mode != fmCalculated)
            names << fields[i].Name.left(10);
    // The one pair that the cut makes equal.
    const qsizetype second = names.lastIndexOf(u("Charakter"));
    // With one such name, or none, both searches give the same index and nothing is renamed.
    // Otherwise the later one gets a digit in place of its last character and keeps its length.
    if (second > names.indexOf(u("Charakter")))
        names[second] = u("Charakte1");
    return names;
}

// Accidents and collision places share one set of columns. The areas of nodes carry one node
// number and those of sections two, and levels 5 and 0 have no columns of their own.
INSTANTIATE_TEST_SUITE_P(Levels, ShpColumnsByLevels,
                         testing::Values(TDefCase{"Nodes", 1, NodeColumns}, TDefCase{"Sections", 2, SectionColumns},
                                         TDefCase{"NodeAreas", 3, {u("Red1")}},
                                         TDefCase{"SectionAreas", 4, {u("Red1"), u("Red2")}},
                                         TDefCase{"Accidents", 10, accidentColumns()},
                                         TDefCase{"CollisionPlaces", 11, accidentColumns()},
                                         TDefCase{"Sketches", 5, {}}, TDefCase{"Level0", 0, {}}),
                         [](const testing::TestParamInfo<TDefCase>& i) { return std::string(i.param.Name); });

TEST(ShpColumns, TextsOfTheNetworkGetTheirSizesAndAccidentsNoLargeIntegers)
{
    const TidaFields node = KarbolinexShpFields(KarbolinexShpColumns(1, true));
    for (const TidaField& f : node) {
        // The name of a crossing joins several street names, as in "Národní, Spálená", and has 80
        // characters where the other texts have 45.
        if (f.Name == u("CrossName")) {
            EXPECT_EQ(f.DataSize, 80);
        } else if (f.DataType == idaAnsiString) {
            EXPECT_EQ(f.DataSize, 45) << f.Name.toStdString();
        }
    }
    for (const TidaField& f : KarbolinexShpFields(KarbolinexShpColumns(2, true))) {
        if (f.DataType == idaAnsiString) {
            EXPECT_EQ(f.DataSize, 45) << f.Name.toStdString();
        }
    }
    for (const TidaField& f : KarbolinexShpFields(KarbolinexShpColumns(10, true))) {
        EXPECT_NE(f.DataType, idaInt64) << f.Name.toStdString();
        EXPECT_NE(f.Mode, fmCalculated) << f.Name.toStdString();
    }
}

TEST(ShpColumns, CombinedArePrefixedCutAndUniqueWithoutRegardToCase)
{
    // With false the level does not choose the columns: 0 gives those of all six sources together,
    // while with true it gives none.
    const QStringList names = Names(KarbolinexShpFields(KarbolinexShpColumns(0, false)));
    EXPECT_TRUE(names.contains(u("1Charakter")));
    // The prefix takes one of the ten characters. "1" and Charakter just fit, and the second of
    // the pair keeps its digit at the end; CrossingNu loses one more letter and becomes
    // 3CrossingN.
    EXPECT_TRUE(names.contains(u("1Charakte1")));
    EXPECT_TRUE(names.contains(u("2Charakte1")));
    EXPECT_TRUE(names.contains(u("3District")));
    EXPECT_TRUE(names.contains(u("3CrossingN")));
    EXPECT_TRUE(names.contains(u("3DSTName")));
    EXPECT_TRUE(names.contains(u("4Red1")));
    EXPECT_TRUE(names.contains(u("4PocetDara")));
    EXPECT_TRUE(names.contains(u("5Red2")));
    EXPECT_TRUE(names.contains(u("6Red1")));
    // Sources in their order: accidents, collision places, nodes, sections,
    // node areas, section areas.
    EXPECT_LT(names.indexOf(u("2Charakter")), names.indexOf(u("3District")));
    EXPECT_LT(names.indexOf(u("4Red1")), names.indexOf(u("6Red1")));
    // The prefixes do not rise along the table: the areas of nodes, 6, stand before the areas of
    // sections, 5.
    EXPECT_LT(names.indexOf(u("6Red1")), names.indexOf(u("5Red1")));
    for (const QString& n : names)
        EXPECT_LE(n.size(), 10) << n.toStdString();
}

TEST(ShpColumns, NoTwoNamesOfATableEqualWithoutRegardToCase)
{
    // The first pair is the combined table, the others are the tables of single levels. Names may
    // repeat between tables, so the set of seen names starts anew for each of them.
    for (const auto& [level, byLevels] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, true},
                                          std::pair{3, true}, std::pair{4, true}, std::pair{10, true},
                                          std::pair{11, true}}) {
        QSet<QString> seen;
        for (const QString& n : Names(KarbolinexShpFields(KarbolinexShpColumns(uint16_t(level), byLevels)))) {
            // Compared in capitals: TramMhd next to TramMHD would be caught here, although the two
            // strings differ.
            EXPECT_FALSE(seen.contains(n.toUpper())) << level << " " << n.toStdString();
            seen.insert(n.toUpper());
        }
    }
}

// ---------------------------------------------------------------- the writers

// The street network as the section names ask it: lap records by their two
// crossings, the laps meeting at a crossing, street and crossing names.
class TStn : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    QString StreetName(int32_t Number, const QString& Default) override { return Streets.value(Number, Default); }
    using ILayerStn::StreetName;
    bool CrossingName(int32_t Crossing, TCrossingNameCompound Compound, QString& Name) override
    {
        // Noted before the lookup, so a test can see which form of the name was asked for even
        // when the crossing is unknown.
        Compounds << Compound;
        // An unknown crossing leaves the name empty and returns false, so nothing of the caller's
        // former text remains.
        Name = CrossingNames.value(Crossing);
        return CrossingNames.contains(Crossing);
    }
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override
    {
        // Reset first, so that a lap that is not found does not leave the data of an earlier one
        // behind.
        Rec = TStreetLapRec();
        for (const auto& [lap, street] : Laps)
            if (lap == Lap) {
                Rec.StreetLap = Lap;
                Rec.StreetNumber = street;
                return true;
            }
        return false;
    }
    // Gives the streets in the order in which the test listed them, which decides the result where
    // several would fit. Only the street number is filled in; an unknown crossing gives an empty
    // list.
    void CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Out) override
    {
        Out.clear();
        for (const int32_t street : Shoulders.value(Crossing)) {
            TStreetLapInfo info;
            info.StreetNumber = street;
            Out << info;
        }
    }
    QHash<int32_t, QString> Streets;
    QHash<int32_t, QString> CrossingNames;
    QList<std::pair<TStreetLap, int32_t>> Laps;
    QHash<int32_t, QList<int32_t>> Shoulders;
    QList<TCrossingNameCompound> Compounds;
};

// Every layer the export asks for.
class TAllLayers : public ILayerMgr
{
public:
    std::map<TLayerType, std::shared_ptr<ILayerComm>> Layers;
    std::shared_ptr<ILayerGRF> Grf;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // The graphic layer is kept apart from the map, so GetLayer(ltGrf) and GetGrf give the
        // same object whatever Layers holds.
        if (Layer == ltGrf)
            return Grf;
        const auto found = Layers.find(Layer);
        // A layer that was not entered comes back as null.
        return found == Layers.end() ? nullptr : found->second;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    // The cast of a null pointer is null again, so a map without this layer needs no check of its
    // own.
    std::shared_ptr<ILayerStn> GetStn() override { return std::dynamic_pointer_cast<ILayerStn>(GetLayer(ltStn)); }
};

// Fills a store with a small network and accidents, runs the real export into files and reads
// these back as rows. Export writes the tables, RowList and Rows read them, and Sums gives the
// figures the application itself computes, for comparison.
class ShpHooks : public SlopeWorld
{
protected:
    void SetUp() override
    {
        // Has to come first: the lines below use the Layer and the Map of the base fixture.
        SlopeWorld::SetUp();
        All->Grf = Layer;
        All->Layers[ltStn] = Stn;
        auto dst = std::make_shared<area_layer_doubles::TDistricts>();
        dst->Names = {{12, u("Praha 1")}};
        auto cad = std::make_shared<area_layer_doubles::TCadastres>();
        cad->Names = {{727, u("Nové Město")}};
        All->Layers[ltDst] = dst;
        All->Layers[ltCad] = cad;
        Map->SetLayers(All);
        // The crossings 41 and 42 share street 100, and each has one street of its own, 200 and
        // 300. So the section between them is on Národní, starts at Spálená and ends at Purkyňova.
        Stn->Streets = {{100, u("Národní")}, {200, u("Spálená")}, {300, u("Purkyňova")}, {400, u("Vodičkova")}};
        Stn->CrossingNames = {{41, u("Národní, Spálená")}, {42, u("Národní, Purkyňova")}};
        Stn->Laps = {{TStreetLap{41, 42}, 100}};
        // A negative street number (a made-up one) is passed over for a real one.
        Stn->Shoulders = {{41, {100, -5, 200}}, {42, {100, 300}}};
    }

    void PutNode(int32_t Number, int32_t Red, int32_t Crossing, int32_t District, int32_t Cadaster)
    {
        // The point in the graphic file and the row in the node table are separate entries joined
        // by Idt; the export takes the place from one and the columns from the other.
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        p->SetOrigin(TMapCoordF(1000 + Number * 10, 1000));
        Insert(p);
        TUzelRec r;
        r.Idt = p->GetIdt();
        r.Red = Red;
        r.CrossingNumber = Crossing;
        r.District = District;
        r.Cadaster = Cadaster;
        r.NameCr1 = u("Uzel ") + QString::number(Red);
        r.Intenzit[iOsobni] = 300;
        r.Intenzit[iPomala] = 20;
        // Stored beside the two kinds of vehicle above but not to be added to them: the total
        // expected in the table is 300 + 20 = 320.
        r.Intenzit[iVoz] = 999;
        TIdaError error;
        // The table's name is the work file's name with a suffix. The first call makes the table
        // and the later ones add their rows to it.
        const IDbFilePtr f =
            TDaradDbFile::Open(Db, Grf, Grf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                               tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize, true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        TidaRecordBuffer rec(f->GetDataSource());
        // The row is laid out in the buffer field by field by the same definition the table was
        // opened with; a definition that differs would put values in the wrong places.
        ASSERT_TRUE(WriteRow(tUzelDef::UzelFieldDef(), r, rec.Data()));
        ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
        f->Close();
    }
    void PutSectionWithTexts(int32_t Number, int32_t Red1, int32_t Red2)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 2, 0, Number));
        // 100 m long, like the length in the record below; the number moves the lines apart.
        line->SetElements({{TMapCoordF(2000, 1000 + Number * 10), TMapCoordF(2100, 1000 + Number * 10)}});
        Insert(line);
        TUsekRec r;
        r.Idt = line->GetIdt();
        r.Red1 = Red1;
        r.Red2 = Red2;
        r.Length = 100;
        // The section's own texts, expected in the table only where the street network cannot name
        // the section, as for 5 - 7.
        r.Ulice = u("vlastní ulice");
        r.Zacatek = u("vlastní začátek");
        r.Konec = u("vlastní konec");
        r.Tam[iOsobni] = 50;
        r.Tam[iPomala] = 5;
        // This direction has the figure iVoz and no kinds of vehicle, and its expected total is
        // 70; the other direction has kinds only, 50 + 5 = 55.
        r.Zpet[iVoz] = 70;
        WriteSection(r);
    }
    // Police accidents, each an object of level 10 with its record.
    void PutAccidents(const QList<std::tuple<int32_t, int32_t, int32_t>>& Accidents)
    {
        TIdaError error;
        // Opened once for all the accidents and closed after the last, so the export finds the
        // rows written.
        const IDbFilePtr f = TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                                tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                                cNehodaPolRecordSize, true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        for (const auto& [number, red1, red2] : Accidents) {
            TNehodaPolRec n;
            n.Idt = TGrfIdt::Make(1, 10, 0, number);
            n.Id = u("N%1").arg(number);
            // An accident in a node has 0 here and the node in Red2; one on a section has both of
            // its nodes.
            n.Red1 = red1;
            n.Red2 = red2;
            n.TezceZraneno = 1;
            // Days with the time as a fraction: accident 2 gets 45359 and 25689 / 86400, which is
            // 8 March 2024 at 7:08:09, the text looked for in the table.
            n.Cas = AccidentTime + number;
            // A tram: the sums count it, the export leaves its column empty.
            n.Vozidlo.DruhVozidla = 10;
            TidaRecordBuffer rec(f->GetDataSource());
            ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), n, rec.Data()));
            ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(n.Idt);
            p->SetOrigin(TMapCoordF(3000 + number, 1000));
            Insert(p);
        }
        f->Close();
    }
    // 6 March 2024 7:08:09; accident n a day later each.
    static constexpr double AccidentTime = 45357 + (7 * 3600 + 8 * 60 + 9) / 86400.0;

    // The name sit.shp is only the stem. By levels the tables are called sit_point_1 or
    // sit_polyline_2, combined sit_point and sit_polyline. With Clear false the existing files are
    // kept and appended to.
    bool Export(bool ByLevels, bool Clear = true)
    {
        auto c = std::make_shared<TExportShpController>(Db, Grf, QString());
        c->SetDestFileName(OutFile(u("sit.shp")));
        c->SetExportByLevels(ByLevels);
        c->SetClearDestFile(Clear);
        return c->PerformProcessing();
    }
    // The rows of an output table by their object number.
    QHash<int32_t, QVariantMap> Rows(const QString& Table)
    {
        // A number that occurs twice keeps its last row. In the combined point table nodes and
        // accidents share numbers, so tests of that table go through RowList instead.
        QHash<int32_t, QVariantMap> rows;
        for (const QVariantMap& row : RowList(Table))
            rows.insert(row.value(u("Number")).toInt(), row);
        return rows;
    }
    QList<QVariantMap> RowList(const QString& Table)
    {
        const IidaManagerPtr ida = Map->GetIda();
        const QString session = ida->SessionFindByType(stBDE);
        const IidaSessionPtr s = ida->SessionOpen(session);
        EXPECT_TRUE(s);
        // Checked and left by hand, since ASSERT cannot be used in a function that returns a
        // value.
        if (!s)
            return {};
        // The alias for the output folder is made at the first reading and found again at later
        // ones in the same test.
        if (!s->DatabaseExists(u("SHPREAD"))) {
            EXPECT_TRUE(s->DatabaseCreate(u("SHPREAD"), {Out.path()}));
        }
        const IidaTablePtr t = ida->TableOpen(session, u("SHPREAD"), Table, QString());
        EXPECT_TRUE(t) << Table.toStdString() << " " << ida->GetLastErrorText().toStdString();
        if (!t)
            return {};
        QList<QVariantMap> rows;
        TidaRecordBuffer rec(t);
        for (bool ok = t->First(); ok; ok = t->Next()) {
            EXPECT_TRUE(t->RecordRead(rec.Data(), false));
            // A new map for each record, so that no value is carried over from the row before.
            QVariantMap row;
            for (const TidaFieldInfo& f : t->GetFieldsInfo())
                row.insert(f.Def.Name, t->GetValue(rec.Data(), f.Def.Name));
            rows << row;
        }
        // Closed before returning, because tests export again, or delete the file, after reading
        // it.
        t->Close();
        return rows;
    }
    // The expected figures come from the application's own calculation over the same accidents, so
    // the tests check that the export agrees with it without repeating its formulas. The file is
    // opened without being created; if that fails, the result is an empty record.
    TSumNehRec Sums(const std::function<TSumNehRec(IDaradDbFile&)>& Of)
    {
        TIdaError error;
        const IDbFilePtr f = TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                                tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                                cNehodaPolRecordSize, false, error);
        EXPECT_TRUE(f);
        return f ? Of(dynamic_cast<IDaradDbFile&>(*f)) : TSumNehRec();
    }
    // A network of three nodes (5 and 6 at the crossings 41 and 42, 7 at
    // none) and three sections: 5-6, the reversed 6-5, and 5-7.
    void Network()
    {
        // The only node with a district and a cadastre, the two numbers for which the doubles know
        // a name.
        PutNode(1, 5, 41, 12, 727);
        PutNode(2, 6, 42, 0, 0);
        PutNode(3, 7, 0, 0, 0);
        PutSectionWithTexts(1, 5, 6);
        PutSectionWithTexts(2, 6, 5);
        // Node 7 has crossing 0, so the network has no streets to name this section by.
        PutSectionWithTexts(3, 5, 7);
        // Two in node 5, one on the section 5-6.
        PutAccidents({{1, 0, 5}, {2, 0, 5}, {3, 5, 6}});
    }

    std::shared_ptr<TAllLayers> All = std::make_shared<TAllLayers>();
    std::shared_ptr<TStn> Stn = std::make_shared<TStn>();
};

TEST_F(ShpHooks, ANodeGetsItsNamesIntensitiesAndStatistics)
{
    Network();
    // On failure the warnings shown so far are printed, as they hold the reason.
    ASSERT_TRUE(Export(true)) << Shown.join(QLatin1Char('\n')).toStdString();
    const QHash<int32_t, QVariantMap> rows = Rows(u("sit_point_1"));
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap& n = rows[1];
    EXPECT_EQ(n[u("District")].toInt(), 12);
    EXPECT_EQ(n[u("Cadaster")].toInt(), 727);
    EXPECT_EQ(n[u("Red")].toInt(), 5);
    EXPECT_EQ(n[u("CrossingNu")].toInt(), 41);
    EXPECT_EQ(n[u("DSTName")].toString(), u("Praha 1"));
    EXPECT_EQ(n[u("CADName")].toString(), u("Nové Město"));
    EXPECT_EQ(n[u("CrossName")].toString(), u("Národní, Spálená"));
    // The first name asked for has to be the one made of the streets.
    EXPECT_EQ(Stn->Compounds.value(0), cncStreets);
    EXPECT_EQ(n[u("NameCr1")].toString(), u("Uzel 5"));
    EXPECT_EQ(n[u("Osobni")].toInt(), 300);
    EXPECT_EQ(n[u("Celkem")].toInt(), 320) << "the cars and the slow vehicles";
    // Rebuilt by hand with the figures of PutNode; a change there has to be repeated here, or the
    // expected sums no longer match.
    TUzelRec node;
    node.Red = 5;
    node.Intenzit[iOsobni] = 300;
    node.Intenzit[iPomala] = 20;
    const TSumNehRec expected = Sums([&](IDaradDbFile& f) { return f.DataNehodyUzlu(node); });
    // Makes sure that there are trams to report, so that the empty columns below are the export's
    // decision and not a lack of data.
    ASSERT_EQ(expected.TramMHD, 2) << "the sums count the trams";
    // Accidents 1 and 2. The third lies on the section 5 - 6 and does not count for its end node.
    EXPECT_EQ(n[u("PocetDarad")].toInt(), 2);
    EXPECT_EQ(n[u("TZ")].toInt(), 2);
    EXPECT_EQ(n[u("Intenzita")].toInt(), 320);
    EXPECT_DOUBLE_EQ(n[u("RelNeh")].toDouble(), expected.RelNeh);
    EXPECT_EQ(n[u("IZ")].toInt(), expected.IZ);
    EXPECT_TRUE(n[u("TramMH1")].toString().isEmpty()) << "left empty";
    EXPECT_TRUE(n[u("BusMH1")].toString().isEmpty()) << "left empty";
    // Node 6 has no district or cadastre: their names stay empty.
    EXPECT_TRUE(rows[2][u("DSTName")].toString().isEmpty());
    EXPECT_EQ(rows[2][u("CrossName")].toString(), u("Národní, Purkyňova"));
    EXPECT_TRUE(rows[3][u("CrossName")].toString().isEmpty());
}

TEST_F(ShpHooks, ASectionIsNamedAfterTheLapBetweenItsCrossingsEitherWayRound)
{
    Network();
    ASSERT_TRUE(Export(true));
    const QHash<int32_t, QVariantMap> rows = Rows(u("sit_polyline_2"));
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap& a = rows[1];
    EXPECT_EQ(a[u("Red1")].toInt(), 5);
    EXPECT_EQ(a[u("Red2")].toInt(), 6);
    EXPECT_EQ(a[u("Length")].toInt(), 100);
    // The lap 41 - 42 gives street 100. The start is the other street at crossing 41, number 200,
    // and the end the other one at 42, number 300; the made-up -5 is not taken.
    EXPECT_EQ(a[u("Ulice")].toString(), u("Národní"));
    EXPECT_EQ(a[u("Zacatek")].toString(), u("Spálená"));
    EXPECT_EQ(a[u("Konec")].toString(), u("Purkyňova"));
    EXPECT_EQ(a[u("Osobni1")].toInt(), 50);
    EXPECT_EQ(a[u("Celkem1")].toInt(), 55);
    EXPECT_EQ(a[u("Celkem2")].toInt(), 70);
    EXPECT_EQ(a[u("PocetDarad")].toInt(), 1);
    // 55 one way and 70 the other.
    EXPECT_EQ(a[u("Intenzita")].toInt(), 125) << "the section's both directions";
    const QVariantMap& reversed = rows[2];
    EXPECT_EQ(reversed[u("Ulice")].toString(), u("Národní"));
    // This section begins at node 6, crossing 42, so the names of start and end change places
    // while the street stays, although the lap is stored one way only.
    EXPECT_EQ(reversed[u("Zacatek")].toString(), u("Purkyňova"));
    EXPECT_EQ(reversed[u("Konec")].toString(), u("Spálená"));
    const QVariantMap& own = rows[3];
    EXPECT_EQ(own[u("Ulice")].toString(), u("vlastní ulice"));
    EXPECT_EQ(own[u("Zacatek")].toString(), u("vlastní začátek"));
    EXPECT_EQ(own[u("Konec")].toString(), u("vlastní konec"));
    // An independent reader has to find the three rows and the accented letters intact, not just
    // the kernel that wrote them.
    const QString dbf = karbo::test::ExpectGdalReads(OutFile(u("sit_polyline_2.dbf")), 3);
    EXPECT_TRUE(dbf.contains(u("Ulice (String) = Národní"))) << dbf.toStdString();
    // The small file that tells other programs the table's character encoding.
    EXPECT_TRUE(QFileInfo::exists(OutFile(u("sit_polyline_2.cpg"))));
}

TEST_F(ShpHooks, WithoutALapTheStreetSharedByBothCrossingsNamesTheSection)
{
    Network();
    // Changed after the network is built but before the export, which asks the layer while it
    // runs.
    Stn->Laps.clear();
    // Street 200 comes first at crossing 41 and also meets 42, so it is taken before 100, which is
    // shared too. The start is then what remains at 41, number 100, and the end the first other
    // street at 42, number 300.
    Stn->Shoulders = {{41, {200, 100}}, {42, {300, 100, 200}}};
    ASSERT_TRUE(Export(true));
    const QVariantMap a = Rows(u("sit_polyline_2"))[1];
    // Crossing 41's first street that also meets crossing 42.
    EXPECT_EQ(a[u("Ulice")].toString(), u("Spálená"));
    EXPECT_EQ(a[u("Zacatek")].toString(), u("Národní"));
    EXPECT_EQ(a[u("Konec")].toString(), u("Purkyňova"));
}

TEST_F(ShpHooks, CombinedEachWriterTakesOnlyItsOwnLevel)
{
    Network();
    ASSERT_TRUE(Export(false));
    // Nodes 1 to 3 and accidents 1 to 3 share their numbers: the rows are
    // told apart by level.
    int accidents = 0, nodes = 0;
    for (const QVariantMap& row : RowList(u("sit_point"))) {
        if (row[u("Level")].toInt() == 10) {
            ++accidents;
            // Accident 1 and node 1 have the same number, so a writer that went by the number
            // alone would fill these columns.
            EXPECT_TRUE(row[u("3Red")].toString().isEmpty()) << "an accident writes no node columns";
            EXPECT_TRUE(row[u("3PocetDara")].toString().isEmpty());
        } else {
            ++nodes;
            EXPECT_FALSE(row[u("3Red")].toString().isEmpty());
        }
    }
    EXPECT_EQ(accidents, 3);
    EXPECT_EQ(nodes, 3);
    // The lines are all of level 2, so here the number is enough to tell the rows apart.
    const QHash<int32_t, QVariantMap> lines = Rows(u("sit_polyline"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1][u("4Ulice")].toString(), u("Národní"));
    EXPECT_EQ(lines[1][u("4Celkem1")].toInt(), 55);
}

TEST_F(ShpHooks, AnAccidentCarriesItsPoliceRecord)
{
    Network();
    ASSERT_TRUE(Export(true)) << Shown.join(QLatin1Char('\n')).toStdString();
    const QHash<int32_t, QVariantMap> rows = Rows(u("sit_point_10"));
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap& a = rows[3];
    EXPECT_EQ(a[u("Id")].toString(), u("N3"));
    EXPECT_EQ(a[u("Red1")].toInt(), 5);
    EXPECT_EQ(a[u("Red2")].toInt(), 6);
    // The name is cut to ten characters, from TezceZraneno.
    EXPECT_EQ(a[u("TezceZrane")].toInt(), 1);
    EXPECT_EQ(rows[1][u("Id")].toString(), u("N1"));
    // An accident in a node: the node's number is in the second column, as it is in the record.
    EXPECT_EQ(rows[1][u("Red2")].toInt(), 5);
    // Combined, the same columns under the accidents' prefix, and only for
    // the accidents.
    ASSERT_TRUE(Export(false));
    int accidents = 0;
    for (const QVariantMap& row : RowList(u("sit_point"))) {
        if (row[u("Level")].toInt() != 10) {
            EXPECT_TRUE(row[u("1Id")].toString().isEmpty()) << "a node writes no accident columns";
            continue;
        }
        ++accidents;
        // The Id was made from the object's number, so this shows that each accident got its own
        // record and not a neighbour's.
        EXPECT_EQ(row[u("1Id")].toString(), u("N%1").arg(row[u("Number")].toInt()));
    }
    EXPECT_EQ(accidents, 3);
}

TEST_F(ShpHooks, AnAccidentsTimeIsTextAndATimestampColumnOfAnOlderTableKeepsItsValue)
{
    Network();
    ASSERT_TRUE(Export(true)) << Shown.join(QLatin1Char('\n')).toStdString();
    const QHash<int32_t, QVariantMap> rows = Rows(u("sit_point_10"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2][u("Cas")].toString(), u("2024-03-08 07:08:09"));
    EXPECT_TRUE(rows[2][u("CreationTi")].toString().isEmpty()) << "unset, not 30 December 1899";
    // The accidents' table as an older export made it, a timestamp column
    // for the time; appended to, it keeps its column and gets the value.
    TidaFields old = KarbolinexShpFields(KarbolinexShpColumns(10, true));
    for (TidaField& f : old)
        if (f.Name == u("Cas") || f.Name == u("CreationTi") || f.Name == u("UpdateTime"))
            f.DataType = idaDateTime;
    // The table of the first export has text columns and has to go before one with timestamps can
    // take its name.
    ASSERT_TRUE(QFile::remove(OutFile(u("sit_point_10.dbf"))));
    {
        TIdaError error;
        const IShpDbFilePtr t = TShpDbFile::Open(Map->GetIda()->SessionFindByType(stBDE), Out.path(),
                                                 u("sit_point_10.dbf"), old, true, false, error,
                                                 tCodePageShp::cpLatin2);
        ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
        // Closed while still empty: the rows read later can come only from the export that
        // follows.
        t->Close();
    }
    // Without clearing, or the export would replace the old table and its timestamp column.
    ASSERT_TRUE(Export(true, false)) << Shown.join(QLatin1Char('\n')).toStdString();
    const QHash<int32_t, QVariantMap> appended = Rows(u("sit_point_10"));
    ASSERT_EQ(appended.size(), 3) << Shown.join(QLatin1Char('\n')).toStdString();
    // Compared to within a second, 1/86400 of a day, as a stored timestamp need not keep the last
    // digits of the fraction.
    EXPECT_NEAR(IdaVariantToDateTime(appended[2][u("Cas")]), AccidentTime + 2, 1.0 / 86400);
}

TEST_F(ShpHooks, ASectionCarriesTheSumsItsAnalysisShows)
{
    Network();
    ASSERT_TRUE(Export(true));
    const QVariantMap a = Rows(u("sit_polyline_2"))[1];
    // The same length and intensities as PutSectionWithTexts stores; the two have to be changed
    // together.
    TUsekRec section;
    section.Red1 = 5;
    section.Red2 = 6;
    section.Length = 100;
    section.Tam[iOsobni] = 50;
    section.Tam[iPomala] = 5;
    section.Zpet[iVoz] = 70;
    const TSumNehRec expected = Sums([&](IDaradDbFile& f) { return f.DataNehodyUseku(section); });
    // An empty column reads as 0, so with zero sums the comparisons below would pass even if
    // nothing had been written.
    ASSERT_GT(expected.RelNeh, 0);
    ASSERT_GT(expected.IZ, 0);
    ASSERT_GT(expected.Darad100m, 0);
    EXPECT_DOUBLE_EQ(a[u("RelNeh")].toDouble(), expected.RelNeh);
    EXPECT_EQ(a[u("IZ")].toInt(), expected.IZ);
    EXPECT_DOUBLE_EQ(a[u("Darad100m")].toDouble(), expected.Darad100m);
    EXPECT_DOUBLE_EQ(a[u("UjeteVozkm")].toDouble(), expected.UjeteVozkm);
}

TEST_F(ShpHooks, OutsideTheExportTheSectionHasNoStreetNames)
{
    Network();
    // Filled beforehand to show that the call empties the three texts even when it has no names to
    // give.
    QString street = u("x"), start = u("x"), end = u("x");
    // The network and its doubles are in place, but no export is running, and the names are
    // offered only during one.
    EXPECT_FALSE(App->SectionStreetNames(5, 6, street, start, end));
    EXPECT_TRUE(street.isEmpty() && start.isEmpty() && end.isEmpty());
}

TEST_F(ShpHooks, StatisticsFollowTheWorkFile)
{
    Network();
    ASSERT_TRUE(Export(true));
    EXPECT_EQ(Rows(u("sit_point_1"))[1][u("PocetDarad")].toInt(), 2);
    // Another work file of the same database, with one accident in node 5.
    Layer->Table = u("DRUHY");
    // The layer now works in the new file, while the tables of the first one stay in the same
    // database.
    ASSERT_TRUE(Layer->OpenFile());
    {
        TIdaError error;
        // A list of one entry: the loop only gives the parts of the node table's definition their
        // names.
        for (const auto& [suffix, fields, indices, wizards, version, size] :
             {std::tuple{cUzelSuffix, tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(),
                         cUzelVersion, cUzelRecordSize}}) {
            const IDbFilePtr f = TDaradDbFile::Open(Db, Layer->Table, Layer->Table + suffix, QString(), fields,
                                                    indices, wizards, version, size, true, error);
            ASSERT_TRUE(f);
            TUzelRec r;
            r.Idt = TGrfIdt::Make(1, 1, 0, 1);
            // The same node number as in the first file, so statistics still taken from there
            // would show 2.
            r.Red = 5;
            TidaRecordBuffer rec(f->GetDataSource());
            ASSERT_TRUE(WriteRow(fields, r, rec.Data()));
            ASSERT_TRUE(f->Write(rec.Data()));
        }
        const IDbFilePtr acc = TDaradDbFile::Open(Db, Layer->Table, Layer->Table + cNehPolSuffix, QString(),
                                                  tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                                                  tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize,
                                                  true, error);
        ASSERT_TRUE(acc);
        TNehodaPolRec n;
        n.Idt = TGrfIdt::Make(1, 10, 0, 1);
        n.Id = u("D1");
        n.Red2 = 5;
        TidaRecordBuffer rec(acc->GetDataSource());
        ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), n, rec.Data()));
        ASSERT_TRUE(acc->Write(rec.Data()));
        // The node's point alone is inserted; the accident stays a mere record, which is enough
        // for it to be counted.
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, 1));
        p->SetOrigin(TMapCoordF(10, 10));
        Insert(p);
    }
    // Set up by hand because Export is bound to the first work file and the name sit.shp.
    auto c = std::make_shared<TExportShpController>(Db, Layer->Table, QString());
    c->SetDestFileName(OutFile(u("druhy.shp")));
    c->SetExportByLevels(true);
    ASSERT_TRUE(c->PerformProcessing());
    // One accident, D1, and not the two of the first file: the statistics must not be kept from
    // the earlier export.
    EXPECT_EQ(Rows(u("druhy_point_1"))[1][u("PocetDarad")].toInt(), 1);
}

// The export only reads the file: an archive is exported like any other
// file, and what the application does refuse (here: no map window to work
// in) is shown as a warning and opens no dialog.
TEST_F(ShpHooks, ARefusedExportShowsItsReasonAndOpensNoDialog)
{
    int dialogs = 0;
    // Were a dialog to open after all, it is counted and cancelled at once, so the test fails
    // instead of waiting for a user.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        ++dialogs;
        Form.sbtCancel->click();
    };
    Layer->Table = u("Archiv");
    ASSERT_TRUE(Layer->OpenFile());
    App->ExportToShpExecute();
    // Taken back before the checks: the hook is static and its lambda refers to the local counter.
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Shown, QStringList{u("Není k dispozici mapové okno!")});
    QString reason;
    EXPECT_FALSE(App->AcceptAction(dbaShpExport, reason));
    // The action is refused here too, for want of a map window, but the reason must not be that
    // the archive is read-only.
    EXPECT_NE(reason, u("Archiv je určen pouze pro čtení"));
}

} // namespace

} // namespace shpexporthookstest
