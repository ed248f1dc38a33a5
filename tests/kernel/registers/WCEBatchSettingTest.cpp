// The batch adding of events on a real store: the spreading coefficient,
// the refusals before a run, the measure and price of each object, the
// determination followed by the spreading, the hook, the rounding of the
// written totals and the progress lines and archive block of a run.
#include "RegisterFixture.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/registers/WCEBatchSetting.h"
#include "kernel/registers/WCEHistoryFile.h"

#include <ostream>

namespace wcebatchsettingtest {

namespace {

const QString Work = QStringLiteral("SVITIDLA_OBJ");
constexpr uint16_t Lamps = 12;
constexpr uint16_t Cables = 20; // priced by slope classes
constexpr uint16_t Other = 30;  // carries no events

class TBatchLayer : public ILayerGRF
{
public:
    // The default application object serves the tests that need no primary table; the test of the
    // application's values puts a TLampApp in its place.
    IGrfAppInterfacePtr App = std::make_shared<IGrfAppInterface>();
    IGrfFilePtr File;
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    QString WorkPassword() override { return QString(); }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
};

class TBatchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TBatchLayer> Grf = std::make_shared<TBatchLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// The lamps' primary table: a code-book value ("Typ"), a unit and three
// counts the application hands to the register.
const TidaFields& LampFields()
{
    // The first four fields together identify the object, and the table's index is built over
    // them. The list is built once, so the reference returned stays valid for the whole run.
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Typ", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Jednotka", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Pocet1", "", idaDouble, 0, fmData, ""),
                                                   TidaField::Make("Pocet2", "", idaDouble, 0, fmData, ""),
                                                   TidaField::Make("Pocet3", "", idaDouble, 0, fmData, "")});
    return fields;
}

// Plays the application that supplies a primary table for the lamps and translates its records
// into the register's values.
class TLampApp : public IGrfAppInterface
{
public:
    IDbFilePtr Table;
    int Asked = 0;
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool, bool) override
    {
        // Other levels get no table, so their objects keep the measure taken from their geometry.
        return Level == Lamps ? Table : nullptr;
    }
    // The three results arrive as untyped pointers, so the caller has to pass exactly the types
    // they are cast to here.
    bool GetDataForWCEFromDbRec(const void* Rec, void* ValuesCodebook, void* CountUnitsMeasure,
                                void* UnitMeasure) override
    {
        // Counting the calls lets a test show that an object without a record in the table is not
        // asked about.
        ++Asked;
        const IidaDataSourcePtr t = Table->GetDataSource();
        auto& values = *static_cast<tWCE_ValuesCodebook*>(ValuesCodebook);
        auto& counts = *static_cast<TWCE_CountUnitsMeasure*>(CountUnitsMeasure);
        // Only the first of the four values is filled, matching the configuration in SetUp, where
        // the lamps name a code book in the first place only.
        values = {t->GetValue(Rec, QStringLiteral("Typ")).toInt(), 0, 0, 0};
        counts = {t->GetValue(Rec, QStringLiteral("Pocet1")).toDouble(),
                  t->GetValue(Rec, QStringLiteral("Pocet2")).toDouble(),
                  t->GetValue(Rec, QStringLiteral("Pocet3")).toDouble()};
        *static_cast<uint8_t*>(UnitMeasure) = uint8_t(t->GetValue(Rec, QStringLiteral("Jednotka")).toInt());
        return true;
    }
};

// One progress line as the run reports it. In the tests, kind 1 accompanies a warning or an
// interruption and kind 2 an unknown error.
struct TLine
{
    QString Text;
    int Kind;
};

// Every test gets two register layers, lamps at index 0 and cables at index 1, together with a
// work file and an event table on a real store. The configuration is shared by the whole program,
// so it is set and withdrawn around each test.
class WCEBatch : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        // The configuration comes before the event table is opened and before a test creates its
        // TWCEBatchSetting, whose presets follow the configured levels one for one.
        TWCEConfig c;
        c.Levels = {{Lamps, QStringLiteral("Svítidla")}, {Cables, QStringLiteral("Kabely")}};
        // The level Other is in neither list, so its objects pass through a run untouched.
        c.EventLevels.set(Lamps).set(Cables);
        c.SlopeLevels.set(Cables);
        c.LinkageCodebooks = {{Lamps, {QStringLiteral("TYPSVITIDLA"), QString(), QString(), QString()}}};
        SetWCEConfig(c);
        Layers = std::make_shared<TBatchLayers>();
        Map->SetLayers(Layers);
        TIdaError e;
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        File = TWCEHistoryFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The event table and the layer with its graphic file are released before the base class
        // stops the engine.
        File.reset();
        Layers.reset();
        // An empty configuration is put back, or the levels set here would leak into tests that
        // run later in the same program.
        SetWCEConfig({});
        RegisterWorld::TearDown();
    }
    // The preset of register layer Index, checked, at a unit price.
    void Preset(TWCEBatchSetting& S, int Index, double Price, uint8_t Type = WCETypeWorking)
    {
        // Index is the position in the configured levels, not the level's number; the number is
        // looked up from it for the price key.
        TPresetWCEHistoryRec& p = S.HistoriePKU[Index].WCE;
        p.WCEType = Type;
        p.FinishDate = 46000.25;
        p.IdPrice.Firm = 7;
        p.IdPrice.Level = WCEConfig().Levels[Index].Number;
        p.IdPrice.Operation = 3;
        // The three prices differ, so a total worked out with the wrong one would show.
        p.SpecifPrice.Price = {Price, Price * 2, Price * 3};
        p.Performer = QStringLiteral("Údržba s.r.o.");
        p.Pohyb = QStringLiteral("sklad");
        p.Comment = QStringLiteral("výměna");
        // Filling in the preset is not enough: a run passes over a layer that is not checked.
        S.Checked[Index] = true;
    }
    // Stands in for the program's walk over the selection. The run hands over a function, the walk
    // calls it for each object in the order given, and Result is then returned as the way the walk
    // ended: 0 for a full pass, other values for a break or an error. The lines are cleared first,
    // so they belong to the latest run only.
    int Run(TWCEBatchSetting& S, const QList<IGrfObjectPtr>& Objects, bool Archive = false, int Result = 0)
    {
        Lines.clear();
        return S.Run(
            *File,
            [&](const std::function<void(IGrfObject&)>& Each) {
                for (const IGrfObjectPtr& o : Objects)
                    Each(*o);
                return Result;
            },
            Db, Archive, [&](const QString& Text, int Kind) { Lines.append({Text, Kind}); });
    }
    TWCEHistoryRecs Events(uint8_t Type, const TGrfIdt& Idt) { return File->ReadRecs(Type, Idt, true); }
    // The event the last run added: the one of the highest order.
    TWCEHistoryRec Newest(const TGrfIdt& Idt)
    {
        TWCEHistoryRec last;
        // Any real order is above -1, so the first event found is taken. An object without events
        // comes back with order -1 and not as a failure.
        last.Order = -1;
        for (const TWCEHistoryRec& r : Events(WCETypeWorking, Idt))
            if (r.Order > last.Order)
                last = r;
        return last;
    }
    QStringList Texts() const
    {
        QStringList t;
        for (const TLine& l : Lines)
            t << l.Text;
        return t;
    }
    std::shared_ptr<TBatchLayers> Layers;
    IWCEHistoryFilePtr File;
    QList<TLine> Lines;
};

// The builders give each object a kind in its identifier, 1 for a point, 2 for a line, 3 for an
// area and 9 for an arc. Tests rebuild the same identifier by hand to find the event.
IGrfObjectPtr Point(uint16_t Level, int32_t Number)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
    p->SetOrigin(TMapCoordF(1000, 2000));
    return p;
}

IGrfObjectPtr Line(uint16_t Level, int32_t Number, double Length)
{
    auto l = NewMapObject<TObjLine>();
    l->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    // The line runs straight along one axis, so its length is exactly the Length asked for.
    l->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, Length)}});
    return l;
}

IGrfObjectPtr Square(uint16_t Level, int32_t Number, double Side)
{
    auto a = NewMapObject<tObjArea>();
    a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
    // The first vertex is repeated to close the ring, and the area is Side times Side.
    a->SetElements({{TMapCoordF(0, 0), TMapCoordF(Side, 0), TMapCoordF(Side, Side), TMapCoordF(0, Side),
                     TMapCoordF(0, 0)}});
    return a;
}

// The arc gets no geometry, because it is priced as a whole and its measure is always one.
IGrfObjectPtr Arc(uint16_t Level, int32_t Number)
{
    auto a = NewMapObject<tObjArc>();
    a->SetIdt(TGrfIdt::Make(9, Level, 0, Number));
    return a;
}

// ---- the coefficient ----

struct TCoefCase
{
    const char* Name;
    double Price1;
    bool Lock1;
    double Price2;
    bool Lock2;
    double Requested;
    double Expected;
};

// GoogleTest finds this through the namespace of the argument and shows the case by name in place
// of its bytes.
void PrintTo(const TCoefCase& C, std::ostream* os) { *os << C.Name; }

class WCESpreadCoefficient : public testing::TestWithParam<TCoefCase>
{
};

// The locked layers keep their price, so their sum is first taken from the requested total. What
// is left is divided by the sum of the unlocked layers.
TEST_P(WCESpreadCoefficient, ScalesTheUnlockedLayersToTheRestOfTheRequestedTotal)
{
    const TCoefCase& c = GetParam();
    TPresetWCEHistoryRecs p(2);
    p[0].Price = c.Price1;
    p[0].Lock = c.Lock1;
    p[1].Price = c.Price2;
    p[1].Lock = c.Lock2;
    EXPECT_DOUBLE_EQ(TWCEBatchSetting::SpreadCoefficient(p, c.Requested), c.Expected);
}

// With 400 locked, 1400 leaves 1000 for the 600 unlocked, a factor of about 1.667. With nothing
// locked, 500 / (600 + 400) = 0.5. A request at or below the locked sum leaves nothing and gives
// 0, which Prepare turns into a refusal. When all layers are locked there is nothing to scale and
// the factor is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCESpreadCoefficient,
    testing::Values(TCoefCase{"SecondLocked", 600, false, 400, true, 1400, (1400.0 - 400) / 600},
                    TCoefCase{"NoneLocked", 600, false, 400, false, 500, 0.5},
                    TCoefCase{"RequestedBelowLocked", 600, false, 400, true, 300, 0},
                    TCoefCase{"RequestedEqualsLocked", 600, false, 400, true, 400, 0},
                    TCoefCase{"AllLocked", 600, true, 400, true, 2000, 1}),
    [](const testing::TestParamInfo<TCoefCase>& I) { return std::string(I.param.Name); });

// ---- the texts of a confirmed preset ----

struct TTextCase
{
    const char* Name;
    QString Performer, Pohyb, Comment;
    QString ExpPerformer, ExpPohyb, ExpComment;
};

void PrintTo(const TTextCase& C, std::ostream* os) { *os << C.Name; }

class WCEPresetTexts : public testing::TestWithParam<TTextCase>
{
};

TEST_P(WCEPresetTexts, AreCutTrimmedAndHeldInTheAnsiCodePage)
{
    const TTextCase& c = GetParam();
    TPresetWCEHistoryRec r;
    // The texts are changed on their way into the preset, so what is later written with each event
    // is already short enough and free of letters the code page lacks.
    StorePresetTexts(r, c.Performer, c.Pohyb, c.Comment);
    EXPECT_EQ(r.Performer, c.ExpPerformer);
    EXPECT_EQ(r.Pohyb, c.ExpPohyb);
    EXPECT_EQ(r.Comment, c.ExpComment);
}

// The performer is cut from 60 to 50 characters and the second text from 25 to 20. Spaces and
// control characters go from both ends of the comment, but the line break inside it stays. A
// character the code page does not have becomes a question mark, while the Polish letters survive.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEPresetTexts,
    testing::Values(
        TTextCase{"Czech", "Údržba s.r.o.", "sklad Čáslav", "výměna svítidla", "Údržba s.r.o.", "sklad Čáslav",
                  "výměna svítidla"},
        TTextCase{"Cut", QString(60, u'ř'), QString(25, u'x'), "a", QString(50, u'ř'), QString(20, u'x'), "a"},
        TTextCase{"TrimmedNotes", "", "", QStringLiteral(" \t\r\nřádek 1\r\nřádek 2 \x01\n "), "", "",
                  QStringLiteral("řádek 1\r\nřádek 2")},
        TTextCase{"NoAnsiLetter", QStringLiteral("Łódź \u4E2D"), "", "", QStringLiteral("Łódź ?"), "", ""}),
    [](const testing::TestParamInfo<TTextCase>& I) { return std::string(I.param.Name); });

// ---- the refusals before a run ----

TEST_F(WCEBatch, ARunIsRefusedWithoutALayerAComputedOrRequestedTotalOrAReachableTotal)
{
    // There is one preset for each level of the configuration.
    TWCEBatchSetting s;
    ASSERT_EQ(s.HistoriePKU.size(), 2);
    // The first argument is the computed total and the second the requested one. An empty text
    // means the run may start.
    EXPECT_EQ(s.Prepare(0, 0), " Není vybrána žádná vrstva pro doplnění ! ");
    s.Checked[0] = s.Checked[1] = true;
    s.HistoriePKU[0].Price = 600;
    s.HistoriePKU[1].Price = 400;
    s.HistoriePKU[1].Lock = true;
    s.Spreading = TWCESpreading::Spread;
    // The computed total is examined before the request, so it is refused here although 1400 could
    // be reached.
    EXPECT_EQ(s.Prepare(0, 1400), " Nebyla vypočítána celková cena\rnebo má nulovou hodnotu ! ");
    EXPECT_EQ(s.Prepare(1000, 0), " Není zadána hodnota požadované ceny ! ");
    // The locked layer alone costs 400, more than the 300 requested, so no factor for the other
    // layer could reach it.
    EXPECT_EQ(s.Prepare(1000, 300), " Nelze provést rozpočítání ceny na požadovanou hodnotu ! ");
    EXPECT_EQ(s.Prepare(1000, 1400), QString());
    // The locked 400 is taken off both sides: (1400 - 400) / (1000 - 400).
    EXPECT_DOUBLE_EQ(s.Koeficient, 1000.0 / 600);
    // A determination starts from nothing.
    s.Spreading = TWCESpreading::Determine;
    EXPECT_EQ(s.Prepare(0, 0), QString());
    EXPECT_EQ(s.Koeficient, 1);
    // The layer prices of 600 and 400 set above are wiped by this Prepare, so that a new
    // determination does not add to old sums.
    EXPECT_EQ(s.DeterminedTotal(), 0);
}

// ---- one object ----

TEST_F(WCEBatch, EachObjectGetsItsMeasureByKindAndAnEventWithTheNextOrder)
{
    TWCEBatchSetting s;
    Preset(s, 0, 10);
    // The line gets an earlier event of order 4, so that its new event must take 5 while the other
    // objects start at 1.
    ASSERT_TRUE(File->AddRec([] {
        TWCEHistoryRec r;
        r.Idt = TGrfIdt::Make(2, Lamps, 0, 2);
        r.Order = 4;
        return r;
    }()));
    // Two of the six are to be passed over: the point on the level without events, and the point
    // on the cables, whose layer is configured but not checked.
    const QList<IGrfObjectPtr> objects{Point(Lamps, 1), Line(Lamps, 2, 25), Square(Lamps, 3, 4), Arc(Lamps, 4),
                                       Point(Other, 5), Point(Cables, 6)};
    ASSERT_EQ(Run(s, objects), 0);
    // The other level and the unchecked layer are neither processed nor counted.
    EXPECT_EQ(s.FCount, 4);
    EXPECT_EQ(s.FNaplneno, 4);
    struct TExpect
    {
        TGrfIdt Idt;
        double Count;
        uint8_t Unit;
        int32_t Order;
    };
    // At a unit price of 10, the point and the arc cost 10 as one piece and one whole, the line of
    // 25 metres costs 250, and the square with side 4 costs 160 for its 16 square metres.
    for (const TExpect& x : {TExpect{TGrfIdt::Make(1, Lamps, 0, 1), 1, twceUM_Item, 1},
                             TExpect{TGrfIdt::Make(2, Lamps, 0, 2), 25, twceUM_Meter, 5},
                             TExpect{TGrfIdt::Make(3, Lamps, 0, 3), 16, twceUM_SquareMeter, 1},
                             TExpect{TGrfIdt::Make(9, Lamps, 0, 4), 1, twceUM_All, 1}}) {
        const TWCEHistoryRec r = Newest(x.Idt);
        EXPECT_EQ(r.Order, x.Order);
        EXPECT_NEAR(r.CountUnitsMeasure[0], x.Count, 1e-9);
        EXPECT_EQ(r.UnitMeasure, x.Unit);
        EXPECT_NEAR(r.TotalPrice, 10 * x.Count, 1e-9);
        EXPECT_EQ(r.IdPrice.Firm, 7);
        EXPECT_EQ(r.Performer, "Údržba s.r.o.");
        EXPECT_EQ(r.Comment, "výměna");
        EXPECT_EQ(r.FinishDate, 46000.25);
        // The creation time is not part of the preset; it is filled in while the event is being
        // added.
        EXPECT_GT(r.History.CreationTime, 0);
    }
    EXPECT_TRUE(Events(WCETypeWorking, TGrfIdt::Make(1, Other, 0, 5)).isEmpty());
    EXPECT_TRUE(Events(WCETypeWorking, TGrfIdt::Make(1, Cables, 0, 6)).isEmpty());
    EXPECT_EQ(Texts(), QStringList({"Doplnění historie PKU objektů selektivního souboru:", "",
                                    "Celkově přidáno záznamů do historie PKU : 4", "", "Zpracováno 4 objektů", ""}));
}

TEST_F(WCEBatch, ASlopeLayerPricesTheSumOfTheCountsByTheFirstPrice)
{
    TWCEBatchSetting s;
    Preset(s, 1, 3);
    TWCEHistoryRec r;
    r.IdPrice.Level = Cables;
    r.SpecifPrice.Price = {3, 5, 7};
    r.CountUnitsMeasure = {1, 2, 4};
    // Cables are a slope level, so the counts are added up and multiplied by the first price: (1 +
    // 2 + 4) * 3 = 21.
    EXPECT_DOUBLE_EQ(TWCEBatchSetting::TotalPrice(r), 21);
    r.SpecifPrice.PriceBySlope = true;
    // With prices by slope, each count meets its own price: 1 * 3 + 2 * 5 + 4 * 7 = 41.
    EXPECT_DOUBLE_EQ(TWCEBatchSetting::TotalPrice(r), 3 + 10 + 28);
    r.SpecifPrice.PriceBySlope = false;
    r.IdPrice.Level = Lamps;
    // Lamps are not a slope level, so only the first count and the first price matter: 1 * 3. The
    // other counts are ignored, even though they are filled.
    EXPECT_DOUBLE_EQ(TWCEBatchSetting::TotalPrice(r), 3);
}

TEST_F(WCEBatch, TheApplicationsUnitCountsAndCodeBookValuesDecideThePriceAndAdmission)
{
    auto app = std::make_shared<TLampApp>();
    TIdaError e;
    // The table is created in the same database under its own name, with a unique key over the
    // four parts of the object's identifier.
    app->Table = TDbFile::Open(Db, Work, QStringLiteral("SVITIDLA"), QString(), LampFields(),
                               MakeIdaIndices({TidaIndex::Make(QStringLiteral("Idt"), "Kind;Level;Specif;Number", "",
                                                               true, true, false, false)}),
                               TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(LampFields()), true, e);
    ASSERT_TRUE(app->Table) << IdaErrorToStr(e).toStdString();
    Layers->Grf->App = app;
    const IidaDataSourcePtr t = app->Table->GetDataSource();
    // Writes one lamp record for the object. A failed write ends this lambda only, not the test
    // that calls it.
    auto row = [&](const TGrfIdt& Idt, int Typ, uint8_t Unit, TWCE_CountUnitsMeasure Counts) {
        TidaRecordBuffer r(t);
        t->SetValue(r.Data(), QStringLiteral("Kind"), Idt.Kind);
        t->SetValue(r.Data(), QStringLiteral("Level"), Idt.Level);
        t->SetValue(r.Data(), QStringLiteral("Specif"), qlonglong(Idt.Specif));
        t->SetValue(r.Data(), QStringLiteral("Number"), Idt.Number);
        t->SetValue(r.Data(), QStringLiteral("Typ"), Typ);
        t->SetValue(r.Data(), QStringLiteral("Jednotka"), Unit);
        t->SetValue(r.Data(), QStringLiteral("Pocet1"), Counts[0]);
        t->SetValue(r.Data(), QStringLiteral("Pocet2"), Counts[1]);
        t->SetValue(r.Data(), QStringLiteral("Pocet3"), Counts[2]);
        ASSERT_TRUE(app->Table->Write(r.Data())) << app->Table->GetLastErrorStr().toStdString();
    };
    // A line whose record counts pieces: the unit and count 1 are the application's.
    row(TGrfIdt::Make(2, Lamps, 0, 1), 1, twceUM_Item, {3, 0, 0});
    // Same unit as measured: the measure stays.
    row(TGrfIdt::Make(2, Lamps, 0, 2), 1, twceUM_Meter, {7, 0, 0});

    TWCEBatchSetting s;
    s.App = app;
    Preset(s, 0, 10);
    // All three lines measure 40 metres, so any difference in their events comes from the table;
    // the third line has no record there.
    ASSERT_EQ(Run(s, {Line(Lamps, 1, 40), Line(Lamps, 2, 40), Line(Lamps, 3, 40)}), 0);
    // The two lines with a record are asked about once each, and the third is settled without the
    // application.
    EXPECT_EQ(app->Asked, 2);
    TWCEHistoryRec r = Newest(TGrfIdt::Make(2, Lamps, 0, 1));
    EXPECT_EQ(r.UnitMeasure, twceUM_Item);
    // The record counts pieces, not metres, so its 3 replaces the measured 40 and the total is 3 *
    // 10 = 30.
    EXPECT_EQ(r.CountUnitsMeasure[0], 3);
    EXPECT_EQ(r.TotalPrice, 30);
    r = Newest(TGrfIdt::Make(2, Lamps, 0, 2));
    EXPECT_EQ(r.UnitMeasure, twceUM_Meter);
    // The record gives 7, but in the measured unit, and the price is not bound to a code book, so
    // the length of 40 stands.
    EXPECT_NEAR(r.CountUnitsMeasure[0], 40, 1e-9);
    // Without a record the measure is the line's own.
    EXPECT_NEAR(Newest(TGrfIdt::Make(2, Lamps, 0, 3)).TotalPrice, 400, 1e-9);

    // A price bound to the lamp type 2: type 1 is counted but not written,
    // and the application's non-zero counts replace the measured ones.
    row(TGrfIdt::Make(2, Lamps, 0, 4), 2, twceUM_Meter, {5, 0, 0});
    TWCEBatchSetting bound;
    bound.App = app;
    Preset(bound, 0, 10);
    // The binding needs all three values: the switch, the code book's name and the value. The name
    // is the first one configured for the lamps, so the value is compared with the first value the
    // application returns, the lamp's type.
    bound.HistoriePKU[0].WCE.IdPrice.Linkage = true;
    bound.HistoriePKU[0].WCE.IdPrice.NameCodebook = QStringLiteral("TYPSVITIDLA");
    bound.HistoriePKU[0].WCE.IdPrice.Value = 2;
    ASSERT_EQ(Run(bound, {Line(Lamps, 2, 40), Line(Lamps, 4, 40)}), 0);
    EXPECT_EQ(bound.FCount, 2);
    EXPECT_EQ(bound.FNaplneno, 1);
    // The single event is the one from the first run.
    EXPECT_EQ(Events(WCETypeWorking, TGrfIdt::Make(2, Lamps, 0, 2)).size(), 1);
    r = Newest(TGrfIdt::Make(2, Lamps, 0, 4));
    EXPECT_EQ(r.CountUnitsMeasure[0], 5);
    // The application's 5 metres replace the measured 40, and 5 * 10 = 50.
    EXPECT_EQ(r.TotalPrice, 50);
}

// ---- determination, spreading and rounding ----

TEST_F(WCEBatch, DeterminationThenSpreadingScalesOnlyTheUnlockedLayer)
{
    TWCEBatchSetting s;
    Preset(s, 0, 6);
    Preset(s, 1, 4);
    // The lock affects only the spreading; the determination still adds up this layer's price.
    s.HistoriePKU[1].Lock = true;
    const QList<IGrfObjectPtr> objects{Line(Lamps, 1, 100), Line(Cables, 2, 100)};
    s.Spreading = TWCESpreading::Determine;
    ASSERT_EQ(s.Prepare(0, 0), QString());
    ASSERT_EQ(Run(s, objects), 0);
    // A determination leaves each layer's sum in its preset: 100 metres at 6 and 100 metres at 4.
    // It processes both objects but writes no event.
    EXPECT_NEAR(s.HistoriePKU[0].Price, 600, 1e-9);
    EXPECT_NEAR(s.HistoriePKU[1].Price, 400, 1e-9);
    EXPECT_EQ(s.FNaplneno, 0);
    EXPECT_EQ(s.FCount, 2);
    EXPECT_TRUE(Events(WCETypeWorking, TGrfIdt::Make(2, Lamps, 0, 1)).isEmpty());

    s.Spreading = TWCESpreading::Spread;
    // The sums must still be there from the run before, since the factor is worked out from them.
    // The total is 1000, and the 400 locked gives (1400 - 400) / 600.
    ASSERT_EQ(s.Prepare(s.DeterminedTotal(), 1400), QString());
    ASSERT_EQ(Run(s, objects), 0);
    EXPECT_EQ(s.FNaplneno, 2);
    // The lamps go from 600 to 1000 and the cables stay at 400, which together make the requested
    // 1400.
    EXPECT_NEAR(Newest(TGrfIdt::Make(2, Lamps, 0, 1)).TotalPrice, 1000, 1e-9);
    EXPECT_NEAR(Newest(TGrfIdt::Make(2, Cables, 0, 2)).TotalPrice, 400, 1e-9);
}

TEST_F(WCEBatch, WrittenTotalsAreRoundedToCentsHalvesToEven)
{
    // Both values are exact in binary, so they are true halves of a cent: 1012.5 goes down to the
    // even 1012 and 1037.5 up to the even 1038.
    EXPECT_EQ(TWCEBatchSetting::RoundPrice(10.125), 10.12);
    EXPECT_EQ(TWCEBatchSetting::RoundPrice(10.375), 10.38);
    TWCEBatchSetting s;
    Preset(s, 0, 10.125);
    Preset(s, 1, 10.375);
    // A point counts as one piece, so the total before rounding is the unit price itself.
    ASSERT_EQ(Run(s, {Point(Lamps, 1), Point(Cables, 2)}), 0);
    EXPECT_EQ(Newest(TGrfIdt::Make(1, Lamps, 0, 1)).TotalPrice, 10.12);
    EXPECT_EQ(Newest(TGrfIdt::Make(1, Cables, 0, 2)).TotalPrice, 10.38);
}

// ---- the hook ----

TEST_F(WCEBatch, ARefusingHookSkipsTheObjectUncountedAndSpreadingNeverCallsIt)
{
    TWCEBatchSetting s;
    Preset(s, 0, 5);
    int calls = 0;
    // The hook sees the event before it is written and may change it. Returning false drops the
    // object, here number 2.
    s.FModifySettingWCEHistory = [&](IGrfObject& Obj, TWCEHistoryRec* Data) {
        ++calls;
        Data->Comment = QStringLiteral("z háčku");
        return Obj.GetIdt().Number != 2;
    };
    ASSERT_EQ(Run(s, {Point(Lamps, 1), Point(Lamps, 2)}), 0);
    EXPECT_EQ(calls, 2);
    // An object the hook refuses is not even counted, unlike one left out because its price is
    // bound to another type.
    EXPECT_EQ(s.FCount, 1);
    EXPECT_EQ(Newest(TGrfIdt::Make(1, Lamps, 0, 1)).Comment, "z háčku");
    EXPECT_TRUE(Events(WCETypeWorking, TGrfIdt::Make(1, Lamps, 0, 2)).isEmpty());

    s.Spreading = TWCESpreading::Determine;
    // The hook is not consulted here either, so both points are added up: 5 + 5 = 10.
    ASSERT_EQ(Run(s, {Point(Lamps, 1), Point(Lamps, 2)}), 0);
    s.Spreading = TWCESpreading::Spread;
    ASSERT_EQ(s.Prepare(s.DeterminedTotal(), 20), QString());
    // Nothing is locked, so the factor is simply 20 / 10.
    EXPECT_EQ(s.Koeficient, 2);
    ASSERT_EQ(Run(s, {Point(Lamps, 2)}), 0);
    EXPECT_EQ(calls, 2);
    // This point was refused by the hook in the first run. Spreading passes the hook by, so it now
    // gets its event at twice the unit price of 5.
    EXPECT_EQ(Newest(TGrfIdt::Make(1, Lamps, 0, 2)).TotalPrice, 10);
}

// ---- the run's end ----

TEST_F(WCEBatch, AnInterruptedRunSaysSoAndTheArchiveBlockOnlyWithItsCheck)
{
    TWCEBatchSetting s;
    Preset(s, 0, 5);
    // The code with which the walk ended comes back as the result of the run.
    ASSERT_EQ(Run(s, {Point(Lamps, 1)}, false, 1), 1);
    // The recorder notes a step as its caption, an at sign and the databases. Without the archive
    // switch no such step may be opened.
    EXPECT_FALSE(Archive->Steps.contains("dávkové doplnění historie PKU@" + Db));
    ASSERT_FALSE(Lines.isEmpty());
    // The last line of a run is blank, so the message is the one before it.
    EXPECT_EQ(Lines[Lines.size() - 2].Text, "Přerušeno uživatelem");
    EXPECT_EQ(Lines[Lines.size() - 2].Kind, 1);

    ASSERT_EQ(Run(s, {Point(Lamps, 2)}, true, 2), 2);
    EXPECT_TRUE(Archive->Steps.contains("dávkové doplnění historie PKU@" + Db));
    // Open rises with each opened block and falls with each closed one, so zero means that the
    // block was closed although the walk ended with an error code.
    EXPECT_EQ(Archive->Open, 0);
    EXPECT_EQ(Lines[Lines.size() - 2].Text, "Neznámá chyba zpracovacího cyklu");
    EXPECT_EQ(Lines[Lines.size() - 2].Kind, 2);

    // A walk that throws still closes the block.
    EXPECT_THROW(s.Run(
                     *File, [](const std::function<void(IGrfObject&)>&) -> int { throw std::runtime_error("walk"); },
                     Db, true, [](const QString&, int) {}),
                 std::runtime_error);
    // The exception reaches the caller, yet the block is closed on the way out. Left open, it
    // would take in the changes of whatever runs next.
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(WCEBatch, AnOrderTheServerRefusesIsAWarningAndTheObjectIsNotAdded)
{
    TWCEBatchSetting s;
    Preset(s, 0, 5);
    Asc->Synchronised = true;
    Asc->NumberError = QStringLiteral("Číslo nelze přidělit");
    ASSERT_EQ(Run(s, {Point(Lamps, 1)}), 0);
    // The object was processed but has no event, so the two counts differ. The run goes on and
    // still ends with 0.
    EXPECT_EQ(s.FNaplneno, 0);
    EXPECT_EQ(s.FCount, 1);
    const QStringList t = Texts();
    // The size is checked by a fatal assertion, because the lines are read by position below.
    ASSERT_GE(t.size(), 3);
    // The first line is the heading of the run. The server's own message follows as a warning, and
    // the line after it names the object that was left out.
    EXPECT_EQ(t[1], "Číslo nelze přidělit");
    EXPECT_EQ(Lines[1].Kind, 1);
    EXPECT_EQ(t[2], "Nedoplněno: " + GrfIdtToStr(TGrfIdt::Make(1, Lamps, 0, 1)));
    EXPECT_TRUE(Events(WCETypeWorking, TGrfIdt::Make(1, Lamps, 0, 1)).isEmpty());
}

} // namespace

} // namespace wcebatchsettingtest
