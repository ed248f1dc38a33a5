// The accident application's attribute tables on a real store: the database
// of the stand-in world in a temporary folder, the node, section, accident
// and collision-place tables opened as TDaradDbFile, whose server client
// answers the application variables the test sets. Expected figures are
// those the accident statistics publish for their worked examples.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolTables.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "support/StandInWorld.h"
#include "support/StoreFile.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace daraddbfiletest {

namespace {

// The world's own database, the list given to Start, the opens through TDaradDbFile and the raw
// statements sent to the store file all use this one name, so they meet in the same folder.
const QString cDb = QStringLiteral("Nehody");
// Table names are this name plus a suffix. The restructuring test spells out the result,
// MAPA_NehRzv, in its expected caption, so a change here has to be made there too.
const QString cGrf = QStringLiteral("MAPA");

// Takes a plain char pointer, so it serves column names held in const char* parameters as well as
// Czech literals; QStringLiteral accepts a literal and nothing else. The bytes are read as UTF-8.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The stand-in client with application variables.
class TVarsAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    // A name missing from Vars gives the default-constructed QString of QMap::value. This is how
    // the cases without "zefu" see an unset variable.
    QString GetAppvar(const QString& Name) override { return Vars.value(Name); }
    QMap<QString, QString> Vars;
};

// The four identity helpers differ in their first two arguments, so the same Number names a
// different object in each table. Tests can count from 1 everywhere without mixing nodes,
// sections, accidents and places.
TGrfIdt NodeIdt(int32_t Number)
{
    return TGrfIdt::Make(1, 1, 0, Number);
}
TGrfIdt SectionIdt(int32_t Number)
{
    return TGrfIdt::Make(2, 2, 0, Number);
}
TGrfIdt AccidentIdt(int32_t Number)
{
    return TGrfIdt::Make(1, 10, 0, Number);
}
// The 1 and 11 must agree with the Kind and Level that CreatePlaces writes column by column,
// because Ordinals reads those raw rows back through this identity.
TGrfIdt PlaceIdt(int32_t Number)
{
    return TGrfIdt::Make(1, 11, 0, Number);
}

// The user's choice of the coordinate format.
class TCfgCoords : public ICfgMgr
{
public:
    // Public and changeable, so a test can pick the format before it hands the object to the map.
    // The initial value is not the one the position test checks; that test sets cfJTSKm first.
    TCoordFormat Format = cfJTSKmm;
    TCoordFormat GetCoordFormat() override { return Format; }
};

class DaradDbFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed start leaves SetUp at once, before Install, and GoogleTest then skips the test
        // body. TearDown still runs in that case, so World.Stop is also called after a start that
        // failed.
        ASSERT_TRUE(World.Start({cDb}));
        World.Install();
    }
    void TearDown() override { World.Stop(); }

    // Adds to or replaces one entry and keeps the other variables. The parameterised tests that
    // assign Vars as a whole replace the complete set instead.
    void SetVar(const char* Name, const char* Value) { World.Asc->Vars.insert(u(Name), u(Value)); }

    // Opens a table through the class under test and returns it under its application interface.
    // The checks are EXPECT because ASSERT can't be used in a function that returns a value; a
    // failure gives a null pointer, which is why each test asserts the result before using it.
    IDaradDbFilePtr Open(const QString& Table, const TidaFields& Fields, const TidaIndices& Indices,
                         const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate = true,
                         const QString& Grf = cGrf)
    {
        TIdaError error;
        const IDbFilePtr f = TDaradDbFile::Open(cDb, Grf, Table, QString(), Fields, Indices, Wizards, Version,
                                                RecordSize, CanCreate, error);
        EXPECT_TRUE(f) << Table.toStdString() << ": " << IdaErrorToStr(error).toStdString();
        const IDaradDbFilePtr d = std::dynamic_pointer_cast<IDaradDbFile>(f);
        // A table that did not open at all was reported just above. The first half of the
        // condition keeps the same failure from being reported a second time as a wrong class.
        EXPECT_TRUE(!f || d) << "opened as another class";
        return d;
    }
    IDaradDbFilePtr OpenNodes()
    {
        return Open(cGrf + cUzelSuffix, tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                    tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize);
    }
    IDaradDbFilePtr OpenSections()
    {
        return Open(cGrf + cUsekSuffix, tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
                    tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize);
    }
    // Grf goes in twice, as the prefix of the table name and as the graphic file the table belongs
    // to. The position test depends on the pair matching when it opens the tables of two graphic
    // files side by side.
    IDaradDbFilePtr OpenAccidents(const QString& Grf = cGrf)
    {
        return Open(Grf + cNehPolSuffix, tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                    tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, true, Grf);
    }
    // Version can be raised above the stored one to make the open restructure the table, as the
    // test with version 1.5 does.
    IDaradDbFilePtr OpenPlaces(TVersion Version = cNehodaRzvVersion)
    {
        return Open(cGrf + cNehRzvSuffix, tNehodaRzvDef::Fields(), tNehodaRzvDef::Indices(),
                    tNehodaRzvDef::Wizards(), Version, cNehodaRzvRecordSize);
    }

    // Lays a record out in a row buffer and writes it through the file. Fields must be the
    // definition F was opened with, since the buffer takes its layout from F's data source. A
    // failed ASSERT leaves this helper but not the test that called it, which goes on with the row
    // missing.
    template <class TRec>
    static void Put(const IDaradDbFilePtr& F, const TidaFields& Fields, const TRec& Rec)
    {
        TidaRecordBuffer rec(F->GetDataSource());
        ASSERT_TRUE(WriteRow(Fields, Rec, rec.Data()));
        ASSERT_TRUE(F->Write(rec.Data())) << F->GetLastErrorStr().toStdString();
    }
    static void PutNode(const IDaradDbFilePtr& F, const TUzelRec& R) { Put(F, tUzelDef::UzelFieldDef(), R); }
    static void PutSection(const IDaradDbFilePtr& F, const TUsekRec& R) { Put(F, tUsekDef::UsekFieldDef(), R); }
    static void PutAccident(const IDaradDbFilePtr& F, const TNehodaPolRec& R) { Put(F, tNehodaPolDef::Fields(), R); }
    static void PutPlace(const IDaradDbFilePtr& F, const TNehodaRzvRec& R) { Put(F, tNehodaRzvDef::Fields(), R); }

    // The display value of a column of the stored row, as a browser asks it.
    static QVariant Shown(const IDaradDbFilePtr& F, const TGrfIdt& Idt, const char* Field)
    {
        const IidaDataSourcePtr source = F->GetDataSource();
        TidaRecordBuffer rec(source);
        EXPECT_TRUE(F->Read(Idt, rec.Data(), true));
        return source->GetValue(rec.Data(), u(Field));
    }

    // An accident with nothing but its identity, its nodes and a code; injuries, damage and cause
    // codes stay at their defaults, so a test sets just what it wants counted. Number is padded to
    // 11 digits after 0011, which makes 15 characters: number 1 becomes 001100000000001. Different
    // numbers therefore give different codes.
    static TNehodaPolRec Accident(int32_t Number, int32_t Red1, int32_t Red2)
    {
        TNehodaPolRec n;
        n.Idt = AccidentIdt(Number);
        n.Red1 = Red1;
        n.Red2 = Red2;
        n.Id = QStringLiteral("0011%1").arg(Number, 11, 10, QLatin1Char('0'));
        return n;
    }

    karbo::test::TStandInWorld<TVarsAsc> World{QStringLiteral("Karbolinex"), cDb};
    // Declared before Presenter, whose function appends to it. Members are destroyed in reverse
    // order, so the list outlives the presenter that writes into it.
    QStringList Shown_;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown_ << Msg;
            return true;
        }};
};

// ---- sums of a section and of a node ----

struct TSectionCase
{
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters, digits or underscores.
    const char* Name;
    QMap<QString, QString> Vars;
    int32_t Skoda; // the damage of the first accident
    int32_t IZ;
    double RelNeh;
    double Darad100m;
};

// GoogleTest finds this overload through the namespace of the type and uses it to print the
// parameter. Without it a failure would show the raw bytes of the structure.
void PrintTo(const TSectionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// WithParamInterface is added beside the common fixture, so the parameterised tests share its
// world and helpers with the plain TEST_F tests.
class DaradSectionSums : public DaradDbFile, public testing::WithParamInterface<TSectionCase>
{
};

// A section of 250 m from node 10 to node 20 with three accidents (one
// seriously, two lightly injured; one of them counted in direction II), an
// intensity of 4000 vehicles (cars and slow vehicles) and 5000 in the
// totals of both directions.
TEST_P(DaradSectionSums, GiveTheIndexRateAndDensityOfTheWorkedExample)
{
    const TSectionCase& c = GetParam();
    World.Asc->Vars = c.Vars;
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(1, 10, 20);
    a.TezceZraneno = 1;
    a.CelkovaSkoda = c.Skoda;
    PutAccident(f, a);
    TNehodaPolRec b = Accident(2, 10, 20);
    b.LehceZraneno = 1;
    PutAccident(f, b);
    // The nodes are swapped, 20 to 10, yet the accident belongs to the section 10 to 20. It is the
    // third in PocetDarad and the second lightly injured person in LZ.
    TNehodaPolRec d = Accident(3, 20, 10);
    d.LehceZraneno = 1;
    PutAccident(f, d);
    PutAccident(f, Accident(4, 10, 21)); // another section
    PutAccident(f, Accident(5, 0, 20));  // in the node

    // The section is handed over as a record and is not stored; the accident table is the one
    // table open here. The sums must come from its nodes, length and intensities alone.
    TUsekRec s;
    s.Red1 = 10;
    s.Red2 = 20;
    s.Length = 250;
    // Intenzita adds the cars and slow vehicles of both directions: 1800 + 200 + 1900 + 100 =
    // 4000. The iVoz entries, 3000 and 2000, are not part of it; they enter the rate when zefu is
    // on.
    s.Tam[iOsobni] = 1800;
    s.Tam[iPomala] = 200;
    s.Tam[iVoz] = 3000;
    s.Zpet[iOsobni] = 1900;
    s.Zpet[iPomala] = 100;
    s.Zpet[iVoz] = 2000;
    const TSumNehRec r = f->DataNehodyUseku(s);
    EXPECT_EQ(r.PocetDarad, 3);
    EXPECT_EQ(r.SZ, 0);
    EXPECT_EQ(r.TZ, 1);
    EXPECT_EQ(r.LZ, 2);
    EXPECT_EQ(r.CelkovaSkoda, c.Skoda);
    EXPECT_EQ(r.Intenzita, 4000);
    // 4000 vehicles x 0.25 km. The doubles here are compared exactly, so the file has to deliver
    // the rate and the density already rounded to the decimals of the expected figures.
    EXPECT_EQ(r.UjeteVozkm, 1000.0);
    EXPECT_EQ(r.IZ, c.IZ);
    EXPECT_EQ(r.RelNeh, c.RelNeh);
    EXPECT_EQ(r.Darad100m, c.Darad100m);
    EXPECT_EQ(r.Prednost2, 0);
    // Every look-up puts the primary index back.
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

// The ZefuFalse case has a damage of 50000 and still expects the index of the undamaged one, so
// damage must not count in that variant. With zefu on, the index is 530 / 3 = 176.67, rounded to
// 177, and the rate is 9090 / 1250 = 7.272. The last case requires the variable to be compared
// without regard to capitals.
INSTANTIATE_TEST_SUITE_P(
    Variants, DaradSectionSums,
    testing::Values(
        // 3 x 3175 / (0.25 x 4000); (3 x 5 + 3) / 0.25; 3 / 2.5
        TSectionCase{"ZefuUnset", {}, 0, 72, 9.525, 1.2},
        TSectionCase{"ZefuFalse", {{"zefu", "false"}}, 50000, 72, 9.525, 1.2},
        // (300 + 2 x 90 + 50000 / 1000) / 3; 3 x 3030 / (0.25 x (3000 + 2000))
        TSectionCase{"ZefuTrue", {{"zefu", "true"}}, 50000, 177, 7.272, 1.2},
        TSectionCase{"ZefuTrueInCapitals", {{"zefu", "TRUE"}}, 50000, 177, 7.272, 1.2}),
    [](const testing::TestParamInfo<TSectionCase>& i) { return std::string(i.param.Name); });

TEST_F(DaradDbFile, ASectionWithoutItsSecondNodeHasOnlyItsIntensity)
{
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    // This accident carries exactly the nodes of the incomplete section, 10 and 0. A look-up by
    // those two numbers would find it and count one killed, so a missing second node has to
    // prevent the summing altogether.
    TNehodaPolRec a = Accident(1, 10, 0);
    a.Usmrceno = 1;
    PutAccident(f, a);
    TUsekRec s;
    s.Red1 = 10;
    s.Length = 400;
    s.Tam[iOsobni] = 500;
    s.Zpet[iOsobni] = 700;
    // Everything not set below stays at its default. Comparing the complete Values lists therefore
    // also proves that no count, index, rate or density was filled in.
    TSumNehRec expected;
    expected.Intenzita = 1200;
    // (500 + 700) vehicles x 0.4 km = 480.
    expected.UjeteVozkm = 480;
    const TSumNehRec r = f->DataNehodyUseku(s);
    EXPECT_EQ(r.Values(), expected.Values());
}

struct TNodeCase
{
    const char* Name;
    int32_t Osobni; // the node's intensity
    int32_t IZ;
    double RelNeh;
};

void PrintTo(const TNodeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DaradNodeSums : public DaradDbFile, public testing::WithParamInterface<TNodeCase>
{
};

// Node 30 has two accidents of its own (one killed, one lightly injured);
// the accidents of the sections that end there are not the node's.
TEST_P(DaradNodeSums, AreThoseOfTheAccidentsWithoutFirstNode)
{
    const TNodeCase& c = GetParam();
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(1, 0, 30);
    a.Usmrceno = 1;
    a.CelkovaSkoda = 7000;
    PutAccident(f, a);
    TNehodaPolRec b = Accident(2, 0, 30);
    b.LehceZraneno = 1;
    PutAccident(f, b);
    // Accident 3 lies on a section ending in node 30 and accident 4 has the node in first place
    // with no second one. Neither has the pair 0 and 30, so neither may reach the node's sums.
    PutAccident(f, Accident(3, 5, 30));
    PutAccident(f, Accident(4, 30, 0));
    TUzelRec n;
    n.Red = 30;
    n.Intenzit[iOsobni] = c.Osobni;
    const TSumNehRec r = f->DataNehodyUzlu(n);
    // The expectation starts from SumNehody for the pair 0 and 30, with its count and damage
    // checked against plain numbers first. DataNehodyUzlu may differ from it in the three members
    // set afterwards and in nothing else.
    TSumNehRec expected = f->SumNehody(0, 30);
    EXPECT_EQ(expected.PocetDarad, 2);
    EXPECT_EQ(expected.CelkovaSkoda, 7000);
    expected.Intenzita = c.Osobni;
    expected.IZ = c.IZ;
    expected.RelNeh = c.RelNeh;
    EXPECT_EQ(r.Values(), expected.Values());
}

// The index does not depend on traffic, so both cases expect 12. The rate divides by the
// intensity, and an intensity of zero must give 0 instead of a division; with 3000 vehicles 6350 /
// 3000 is rounded to three decimals.
INSTANTIATE_TEST_SUITE_P(Intensities, DaradNodeSums,
                         testing::Values(
                             // (1 + 0 + 1) x 5 + 2; no rate without traffic
                             TNodeCase{"WithoutTraffic", 0, 12, 0},
                             // 2 x 3175 / 3000 = 2.11666...
                             TNodeCase{"WithTraffic", 3000, 12, 2.117}),
                         [](const testing::TestParamInfo<TNodeCase>& i) { return std::string(i.param.Name); });

// The sums travel in the 30 "U-" columns of the analysis copies, member by
// member, the three doubles in double columns.
TEST(DaradSumsLayout, MatchTheAnalysisColumnsMemberByMember)
{
    // The order is part of the check: entry i here, the column i of the copies and the value i of
    // TSumNehRec::Values must be the same member. Adding or moving a member means changing all of
    // them together.
    const QStringList members{
        u("PocetDarad"),      u("SZ"),           u("TZ"),          u("LZ"),          u("CelkovaSkoda"),
        u("Intenzita"),       u("UjeteVozkm"),   u("RelNeh"),      u("IZ"),          u("Darad100m"),
        u("Krizovatka"),      u("VozidloChodec"), u("Mokro"),      u("Rizeni"),      u("SSZVypnuto"),
        u("TramMHD"),         u("BusMHD"),       u("ZasMHD"),      u("ZavinenoChodcem"), u("Rychlost"),
        u("Prednost"),        u("Prednost2"),    u("Predjizdeni"), u("ZpusobJizdy"), u("DopravniZnaceni"),
        u("OdboceniVlevo"),   u("TramvajVlevo"), u("NedodrzeniVzdalenosti"), u("NevRiz"), u("Stuj")};
    for (const TidaFields& fields : {tUzelDef::UzelFieldDefAnal(), tUsekDef::UsekFieldDefAnal()}) {
        QStringList names;
        QList<bool> doubles;
        for (const TidaField& f : fields)
            if (f.Name.startsWith(QStringLiteral("U-")) && f.Mode == fmData) {
                // The name loses its two-character prefix and its type goes into the parallel list
                // in the same step, so one index addresses both lists after they are cut to the
                // same length.
                names << f.Name.mid(2);
                doubles << (f.DataType == idaDouble);
            }
        // The section copy also names its section in "U-" columns; the sums
        // are the last thirty.
        names = names.mid(names.size() - members.size());
        doubles = doubles.mid(doubles.size() - members.size());
        // Fatal on purpose, like the size check below: the loop indexes doubles and values by the
        // positions of members, which is valid only when all the lists have the same length.
        ASSERT_EQ(names, members);
        TSumNehRec s;
        // Two members of different type get recognisable values. They must come out at positions 0
        // and 7, the places of PocetDarad and RelNeh in the list, which ties the order of Values
        // to the column names.
        s.PocetDarad = 3;
        s.RelNeh = 9.525;
        const QVariantList values = s.Values();
        ASSERT_EQ(values.size(), members.size());
        for (int i = 0; i < members.size(); ++i)
            EXPECT_EQ(values[i].typeId() == QMetaType::Double, doubles[i]) << members[i].toStdString();
        EXPECT_EQ(values[0].toInt(), 3);
        EXPECT_EQ(values[7].toDouble(), 9.525);
    }
}

// ---- the counters of the sums ----

using TSumMember = int32_t TSumNehRec::*;

struct TCounterCase
{
    const char* Name;
    std::function<void(TNehodaPolRec&)> Set;
    // The counters that must be 1 for this case. All the others are expected to be 0, so a code
    // that moves one counter too many fails as surely as one that moves too few.
    std::vector<TSumMember> Counted;
};

void PrintTo(const TCounterCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DaradSumCounters : public DaradDbFile, public testing::WithParamInterface<TCounterCase>
{
};

TEST_P(DaradSumCounters, CountTheAccidentByItsCodes)
{
    const TCounterCase& c = GetParam();
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(1, 1, 2);
    a.Usmrceno = 1;
    a.TezceZraneno = 2;
    a.LehceZraneno = 3;
    a.CelkovaSkoda = 12345;
    // Runs after the common injuries and damage are set, so a case could override them, and before
    // the copy is made, so both accidents carry the same codes.
    c.Set(a);
    PutAccident(f, a);
    // The same accident with its nodes swapped, under its own identity and code. SumNehody works
    // on one ordered pair; if it took this row too, every figure would double, for example
    // PocetDarad to 2 and CelkovaSkoda to 24690.
    TNehodaPolRec other = a;
    other.Idt = AccidentIdt(2);
    other.Id = QStringLiteral("X");
    other.Red1 = 2;
    other.Red2 = 1;
    PutAccident(f, other); // the other direction is not summed
    TSumNehRec expected;
    expected.PocetDarad = 1;
    expected.SZ = 1;
    expected.TZ = 2;
    expected.LZ = 3;
    expected.CelkovaSkoda = 12345;
    // Each listed counter is set to 1, not raised, because exactly one accident has the nodes 1
    // and 2.
    for (TSumMember m : c.Counted)
        expected.*m = 1;
    EXPECT_EQ(f->SumNehody(1, 2).Values(), expected.Values());
}

// Builds a case from a main cause code, with an optional kind of accident for counters that depend
// on both. The lambda captures by value, because the case is run long after this function has
// returned.
TCounterCase Priciny(const char* Name, int16_t Code, std::vector<TSumMember> Counted, int16_t DruhNehody = 0)
{
    return {Name,
            [Code, DruhNehody](TNehodaPolRec& n) {
                n.HlavniPriciny = Code;
                n.DruhNehody = DruhNehody;
            },
            std::move(Counted)};
}

// Codes are taken from both sides of a limit: 200 and 201, 299 and 300, 414 and 415, 516 and 517.
// One cause may move several counters: 411 and 413 count in Prednost and also in Predjizdeni,
// although they lie outside 300 to 399. Cause 405 adds TramvajVlevo when DruhNehody is 8.
INSTANTIATE_TEST_SUITE_P(
    Codes, DaradSumCounters,
    testing::Values(
        TCounterCase{"Plain", [](TNehodaPolRec&) {}, {}},
        TCounterCase{"Smer3", [](TNehodaPolRec& n) { n.SmerovePomery = 3; }, {}},
        TCounterCase{"Smer4", [](TNehodaPolRec& n) { n.SmerovePomery = 4; }, {&TSumNehRec::Krizovatka}},
        TCounterCase{"Smer7", [](TNehodaPolRec& n) { n.SmerovePomery = 7; }, {&TSumNehRec::Krizovatka}},
        TCounterCase{"Smer8", [](TNehodaPolRec& n) { n.SmerovePomery = 8; }, {}},
        TCounterCase{"Povrch2", [](TNehodaPolRec& n) { n.StavPovrchu = 2; }, {}},
        TCounterCase{"Povrch3", [](TNehodaPolRec& n) { n.StavPovrchu = 3; }, {&TSumNehRec::Mokro}},
        TCounterCase{"Povrch9", [](TNehodaPolRec& n) { n.StavPovrchu = 9; }, {&TSumNehRec::Mokro}},
        TCounterCase{"Povrch10", [](TNehodaPolRec& n) { n.StavPovrchu = 10; }, {}},
        TCounterCase{"DruhNehody4", [](TNehodaPolRec& n) { n.DruhNehody = 4; }, {&TSumNehRec::VozidloChodec}},
        TCounterCase{"Rizeni1", [](TNehodaPolRec& n) { n.RizeniProvozu = 1; }, {&TSumNehRec::Rizeni}},
        TCounterCase{"Rizeni3", [](TNehodaPolRec& n) { n.RizeniProvozu = 3; }, {}},
        TCounterCase{"Uprava2", [](TNehodaPolRec& n) { n.MistniUprava = 2; }, {&TSumNehRec::SSZVypnuto}},
        TCounterCase{"Mista7", [](TNehodaPolRec& n) { n.SpecifickaMista = 7; }, {&TSumNehRec::ZasMHD}},
        TCounterCase{"Mista8", [](TNehodaPolRec& n) { n.SpecifickaMista = 8; }, {}},
        TCounterCase{"Zavineni3", [](TNehodaPolRec& n) { n.Zavineni = 3; }, {&TSumNehRec::ZavinenoChodcem}},
        Priciny("Pricina200", 200, {}), Priciny("Pricina201", 201, {&TSumNehRec::Rychlost}),
        Priciny("Pricina209", 209, {&TSumNehRec::Rychlost}), Priciny("Pricina299", 299, {}),
        Priciny("Pricina300", 300, {&TSumNehRec::Predjizdeni}),
        Priciny("Pricina399", 399, {&TSumNehRec::Predjizdeni}),
        Priciny("Pricina401", 401, {&TSumNehRec::Prednost, &TSumNehRec::Stuj}),
        Priciny("Pricina402", 402, {&TSumNehRec::Prednost, &TSumNehRec::DopravniZnaceni}),
        Priciny("Pricina403", 403, {&TSumNehRec::Prednost, &TSumNehRec::DopravniZnaceni}),
        Priciny("Pricina405", 405, {&TSumNehRec::Prednost, &TSumNehRec::OdboceniVlevo}),
        Priciny("Pricina405Tramvaj", 405, {&TSumNehRec::Prednost, &TSumNehRec::OdboceniVlevo,
                                           &TSumNehRec::TramvajVlevo},
                8),
        Priciny("Pricina410", 410, {&TSumNehRec::Prednost}),
        Priciny("Pricina411", 411, {&TSumNehRec::Prednost, &TSumNehRec::Predjizdeni}),
        Priciny("Pricina413", 413, {&TSumNehRec::Prednost, &TSumNehRec::Predjizdeni}),
        Priciny("Pricina414", 414, {&TSumNehRec::Prednost}), Priciny("Pricina415", 415, {}),
        Priciny("Pricina501", 501, {&TSumNehRec::ZpusobJizdy}),
        Priciny("Pricina503", 503, {&TSumNehRec::ZpusobJizdy, &TSumNehRec::NedodrzeniVzdalenosti}),
        Priciny("Pricina508", 508, {&TSumNehRec::ZpusobJizdy, &TSumNehRec::NevRiz}),
        Priciny("Pricina516", 516, {&TSumNehRec::ZpusobJizdy}), Priciny("Pricina517", 517, {}),
        TCounterCase{"AutobusMhd",
                     [](TNehodaPolRec& n) {
                         // Kind 8 counts in BusMHD together with characteristic 5, and the next
                         // case shows that it does not with characteristic 4. Kind 10 counts in
                         // TramMHD with the characteristic left at its default.
                         n.Vozidlo.DruhVozidla = 8;
                         n.Vozidlo.Charakteristika = 5;
                     },
                     {&TSumNehRec::BusMHD}},
        TCounterCase{"AutobusJiny",
                     [](TNehodaPolRec& n) {
                         n.Vozidlo.DruhVozidla = 8;
                         n.Vozidlo.Charakteristika = 4;
                     },
                     {}},
        TCounterCase{"Tramvaj", [](TNehodaPolRec& n) { n.Vozidlo.DruhVozidla = 10; }, {&TSumNehRec::TramMHD}}),
    [](const testing::TestParamInfo<TCounterCase>& i) { return std::string(i.param.Name); });

// ---- look-ups ----

class DaradLookups : public DaradDbFile
{
protected:
    // The intensity and the comment are derived from Number, so two nodes never look alike and a
    // look-up that returns the wrong row is noticed. The crossing number is free, so that two
    // nodes can share one.
    static TUzelRec Node(int32_t Number, int32_t Red, int32_t Crossing)
    {
        TUzelRec n;
        n.Idt = NodeIdt(Number);
        n.Red = Red;
        n.CrossingNumber = Crossing;
        n.NameCr1 = u("Vinohradská");
        n.Intenzit[iOsobni] = 100 * Number;
        n.Comment = u("poznámka %1").arg(Number);
        n.History.CreationUser = 3;
        return n;
    }
    // Celkem1 and Celkem2 become the iVoz totals of the two directions, the figures SumVjezdy adds
    // up. Length and comment follow Number, so each section differs from the next.
    static TUsekRec Section(int32_t Number, int32_t Red1, int32_t Red2, int32_t Celkem1, int32_t Celkem2)
    {
        TUsekRec s;
        s.Idt = SectionIdt(Number);
        s.Red1 = Red1;
        s.Red2 = Red2;
        s.Length = 10 * Number;
        s.Ulice = u("Žitná");
        s.Tam[iVoz] = Celkem1;
        s.Zpet[iVoz] = Celkem2;
        s.Comment = u("úsek %1").arg(Number);
        return s;
    }
};

TEST_F(DaradLookups, NodesAreFoundByTheirNumberWithoutTheirComment)
{
    const IDaradDbFilePtr f = OpenNodes();
    ASSERT_TRUE(f);
    PutNode(f, Node(1, 5, 700));
    PutNode(f, Node(2, 7, 700));
    TUzelRec expected = Node(1, 5, 700);
    // The node was stored with a comment, but Uzel leaves it out of its result. All other members
    // have to match, the history included.
    expected.Comment.clear();
    EXPECT_EQ(f->Uzel(5).Values(), expected.Values());
    // An unknown number is no error: the result is a default record. A caller that must tell a
    // missing node from an empty one has UzelExists for it.
    EXPECT_EQ(f->Uzel(99).Values(), TUzelRec().Values());
    EXPECT_TRUE(f->UzelExists(7));
    EXPECT_FALSE(f->UzelExists(99));
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

TEST_F(DaradLookups, ANumberTakenByAnotherObjectIsADuplicate)
{
    const IDaradDbFilePtr f = OpenNodes();
    ASSERT_TRUE(f);
    PutNode(f, Node(1, 5, 700));
    PutNode(f, Node(2, 7, 700));
    // The second argument is the identity number of the object being edited. Finding the number 5
    // on that same object is no conflict; finding it on another one is.
    EXPECT_FALSE(f->TestDuplicityQXUUzel(5, 1)) << "the node's own number";
    EXPECT_TRUE(f->TestDuplicityQXUUzel(5, 2));
    EXPECT_FALSE(f->TestDuplicityQXUUzel(99, 2)) << "a free number";
    // The first node of the crossing decides.
    EXPECT_FALSE(f->TestDuplicityCrossingNumber(700, 1));
    // Nodes 1 and 2 both have crossing 700, and the look-up meets node 1 first. Asked for node 1
    // the answer is therefore no duplicate, even though node 2 shares the number; asked for node 2
    // it is one.
    EXPECT_TRUE(f->TestDuplicityCrossingNumber(700, 2));
    EXPECT_FALSE(f->TestDuplicityCrossingNumber(800, 2));
}

TEST_F(DaradLookups, SectionsAreFoundByTheirNodesWithTheirComment)
{
    const IDaradDbFilePtr f = OpenSections();
    ASSERT_TRUE(f);
    PutSection(f, Section(1, 5, 7, 100, 200));
    // Unlike the look-up of a node, this one returns the comment too, so the expected section is
    // compared as it was stored.
    EXPECT_EQ(f->Usek(5, 7).Values(), Section(1, 5, 7, 100, 200).Values());
    EXPECT_EQ(f->Usek(7, 5).Values(), TUsekRec().Values()) << "the other orientation is another section";
    EXPECT_TRUE(f->UsekExists(5, 7));
    EXPECT_FALSE(f->UsekExists(7, 5));
    EXPECT_FALSE(f->TestDuplicityQXUUsek(5, 7, 1));
    // Number 9 is no section in the table. It stands for any object other than section 1, the
    // owner of the pair 5 and 7, so the pair counts as taken.
    EXPECT_TRUE(f->TestDuplicityQXUUsek(5, 7, 9));
    EXPECT_FALSE(f->TestDuplicityQXUUsek(7, 5, 9));
}

TEST_F(DaradLookups, TheSectionsOfANodeComeByTheirOtherNode)
{
    const IDaradDbFilePtr f = OpenSections();
    ASSERT_TRUE(f);
    // The other nodes are stored in the order 9, 7, 8 and expected as 7, 8, 9, so neither the
    // order of writing nor the identity number can produce the right list by chance. Section 6
    // does not touch node 5 and must stay out of every result.
    PutSection(f, Section(1, 5, 9, 11, 12));
    PutSection(f, Section(2, 5, 7, 21, 22));
    PutSection(f, Section(3, 5, 8, 31, 32));
    PutSection(f, Section(4, 9, 5, 41, 42));
    PutSection(f, Section(5, 3, 5, 51, 52));
    PutSection(f, Section(6, 6, 7, 61, 62));
    // Picks the far end of each section: the second node when the sections leave the node, the
    // first when they enter it.
    auto others = [](const TUsekRecs& Sections, bool Tam) {
        QList<int32_t> o;
        for (const TUsekRec& s : Sections)
            o << (Tam ? s.Red2 : s.Red1);
        return o;
    };
    const TUsekRecs out = f->UsekyUzlu(5, true);
    EXPECT_EQ(others(out, true), (QList<int32_t>{7, 8, 9}));
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0].Values(), Section(2, 5, 7, 21, 22).Values());
    EXPECT_EQ(others(f->UsekyUzlu(5, false), false), (QList<int32_t>{3, 9}));
    EXPECT_TRUE(f->UsekyUzlu(42, true).isEmpty());
    // Entering node 5: direction II of the sections from it, direction I
    // of those into it.
    EXPECT_EQ(f->SumVjezdy(5), 12 + 22 + 32 + 41 + 51);
    EXPECT_EQ(f->SumVjezdy(42), 0);
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

TEST_F(DaradLookups, AccidentsAreFoundByCodeAndByNodes)
{
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(1, 1, 2);
    a.Cas = EncodeDateTime(2010, 3, 5, 9, 7, 0, 0);
    a.HlavniPriciny = 201;
    a.Vozidlo.SkodaNaVozidle = 5000;
    PutAccident(f, a);
    PutAccident(f, Accident(2, 1, 2));
    PutAccident(f, Accident(3, 2, 1));
    // The comparison covers the whole record, so the time, the cause and the nested vehicle data
    // must all survive writing and reading.
    EXPECT_EQ(f->Nehoda(a.Id), a);
    EXPECT_EQ(f->Nehoda(QStringLiteral("nic")), TNehodaPolRec());
    EXPECT_TRUE(f->NehodaExists(a.Id));
    EXPECT_FALSE(f->NehodaExists(QStringLiteral("nic")));
    EXPECT_TRUE(f->NehodaExists(1, 2));
    EXPECT_TRUE(f->NehodaExists(2, 1));
    EXPECT_FALSE(f->NehodaExists(1, 3));
    EXPECT_FALSE(f->TestDuplicityNehody(a.Id, 1));
    EXPECT_TRUE(f->TestDuplicityNehody(a.Id, 7));
    EXPECT_FALSE(f->TestDuplicityNehody(QStringLiteral("nic"), 7));
    const TNehodaPolRecs useku = f->NehodyUseku(1, 2);
    ASSERT_EQ(useku.size(), 2);
    // Both accidents have the same two nodes, and their order within the result is left open. The
    // numbers are sorted before the comparison, and the full record is then looked for at either
    // position.
    QList<int32_t> numbers{useku[0].Idt.Number, useku[1].Idt.Number};
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int32_t>{1, 2}));
    EXPECT_EQ(useku[0].Idt.Number == 1 ? useku[0] : useku[1], a);
    EXPECT_TRUE(f->NehodyUseku(1, 3).isEmpty());
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

// A table the idle timer gave back opens again for the look-ups that ran
// without holding it.
TEST_F(DaradLookups, LookUpsReopenATableTheIdleTimerClosed)
{
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    PutAccident(f, Accident(1, 1, 2));
    // Calls the timer's handler directly, so the test closes the table at chosen moments without
    // waiting. The cast leads from the application interface to the class that has the handler;
    // its ASSERT leaves just the lambda.
    auto idle = [&] {
        auto* file = dynamic_cast<TIdaFile*>(f.get());
        ASSERT_TRUE(file);
        file->OnTimerIntervalElapsed();
    };
    idle();
    EXPECT_TRUE(f->NehodaExists(1, 2));
    idle();
    EXPECT_EQ(f->NehodyUseku(1, 2).size(), 1);
    idle();
    const TNehodaPolRec b = Accident(2, 1, 2);
    TidaRecordBuffer rec(f->GetDataSource());
    ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), b, rec.Data()));
    // The buffer is filled while the table is in use and the table is then closed behind it.
    // RecordAdd has to open the table again by itself and still accept the buffer laid out before.
    idle();
    EXPECT_TRUE(f->RecordAdd(rec.Data()));
    EXPECT_EQ(f->Nehoda(b.Id), b);
}

TEST_F(DaradLookups, CollisionPlacesAreFoundByTheirCaseNumber)
{
    const IDaradDbFilePtr f = OpenPlaces();
    ASSERT_TRUE(f);
    TNehodaRzvRec p;
    p.Idt = PlaceIdt(4);
    p.Red1 = 5;
    p.IdNeh = QStringLiteral("WDLO-12/2010");
    p.PorCisNeh = 12;
    p.Vina = u("řidičem");
    p.SpecMista = u("Žižkov");
    PutPlace(f, p);
    EXPECT_TRUE(f->MistoStretuExists(p.IdNeh));
    EXPECT_FALSE(f->MistoStretuExists(QStringLiteral("WDLO-13/2010")));
    TNehodaRzvRec r;
    EXPECT_TRUE(f->NajdiRecMistaStretu(p.IdNeh, r));
    EXPECT_EQ(r, p);
    EXPECT_FALSE(f->NajdiRecMistaStretu(QStringLiteral("WDLO-13/2010"), r));
    // The record passed in still holds the place found above. After a miss it must be empty apart
    // from the case number that was asked for, so no old data can be taken for a result.
    TNehodaRzvRec empty;
    empty.IdNeh = QStringLiteral("WDLO-13/2010");
    EXPECT_EQ(r, empty);
    // Starts as an identity that belongs to no place, so both answers can be told from an
    // untouched variable: a hit writes the place's identity, a miss resets it to the default.
    TGrfIdt idt = NodeIdt(9);
    EXPECT_TRUE(f->NajdiIdtMistaStretu(p.IdNeh, idt));
    EXPECT_EQ(idt, p.Idt);
    EXPECT_FALSE(f->NajdiIdtMistaStretu(QStringLiteral("WDLO-13/2010"), idt));
    EXPECT_EQ(idt, TGrfIdt());
}

TEST_F(DaradLookups, AnOperationOnATableWithoutItsIndexRaises)
{
    const IDaradDbFilePtr f = OpenSections();
    ASSERT_TRUE(f);
    try {
        // The section table has no index named Red. The look-up must raise an exception here;
        // returning an empty node would make a wrong table look like a missing number.
        f->Uzel(5);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TidaNexusTable.SetActiveIndex: No such index (Red)"));
    }
    // The failed switch must leave the primary index active, because later calls on the same file
    // rely on it.
    EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
}

TEST_F(DaradLookups, FreeNumbersFollowTheLastRow)
{
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FreeIdtNumber(), 1);
    // The larger number is written first. The result 9 shows that the highest number counts,
    // neither the row written last nor the gaps below 8.
    PutAccident(f, Accident(8, 1, 2));
    PutAccident(f, Accident(3, 1, 2));
    EXPECT_EQ(f->FreeIdtNumber(), 9);
    // The store loses the table under the open file.
    karbo::test::StoreFileExec(World.DatabaseDir(cDb),
                               QStringLiteral("DROP TABLE \"%1\"").arg(cGrf + cNehPolSuffix));
    // With the table gone the answer is 0. An empty table answers 1, so 0 can't be confused with a
    // free number.
    EXPECT_EQ(f->FreeIdtNumber(), 0);
}

// ---- calculated columns ----

struct TColumnCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    std::function<void(TNehodaPolRec&)> Set;
    const char* Field;
    QVariant Expected; // invalid: no value
};

void PrintTo(const TColumnCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DaradColumns : public DaradDbFile, public testing::WithParamInterface<TColumnCase>
{
};

TEST_P(DaradColumns, ShowTheComputedValue)
{
    const TColumnCase& c = GetParam();
    World.Asc->Vars = c.Vars;
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(1, 1, 2);
    a.Cas = EncodeDateTime(2010, 3, 5, 9, 7, 0, 0);
    c.Set(a);
    PutAccident(f, a);
    const QVariant v = Shown(f, a.Idt, c.Field);
    // Validity is compared first, because an invalid QVariant also turns into an empty string. The
    // texts are compared just when a value is expected, which lets one case type hold both strings
    // and numbers.
    EXPECT_EQ(v.isValid(), c.Expected.isValid()) << v.toString().toStdString();
    if (c.Expected.isValid()) {
        EXPECT_EQ(v.toString(), c.Expected.toString());
    }
}

const QMap<QString, QString> cZefu{{QStringLiteral("zefu"), QStringLiteral("true")}};

// The two Dalnice codes both contain 41, once at the fourth and fifth characters and once a place
// earlier, so finding it anywhere in the code is not enough. The Cas cases set zefu, since without
// it the column keeps the stored time; the CasPresnost cases leave it unset, since with it that
// column gives the plain number. A precision outside the known three gives no value at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DaradColumns,
    testing::Values(
        TColumnCase{"P1LastFour", {}, [](TNehodaPolRec& n) { n.Id = QStringLiteral("001141000001234"); }, "P1",
                    QStringLiteral("1234")},
        TColumnCase{"P1ShortIdWhole", {}, [](TNehodaPolRec& n) { n.Id = QStringLiteral("AB"); }, "P1",
                    QStringLiteral("AB")},
        TColumnCase{"DalniceYes", {}, [](TNehodaPolRec& n) { n.Id = QStringLiteral("001410000001234"); }, "Dalnice",
                    u("dálnice")},
        TColumnCase{"DalniceNo", {}, [](TNehodaPolRec& n) { n.Id = QStringLiteral("004110000001234"); }, "Dalnice",
                    u("mimo dálnici")},
        TColumnCase{"BezZraneniAno", {}, [](TNehodaPolRec&) {}, "BezZraneni", QStringLiteral("ANO")},
        TColumnCase{"BezZraneniNe", {}, [](TNehodaPolRec& n) { n.LehceZraneno = 1; }, "BezZraneni",
                    QStringLiteral("NE")},
        // (1 + 1) x 5 + 1
        TColumnCase{"IZ",
                    {},
                    [](TNehodaPolRec& n) {
                        n.Usmrceno = 1;
                        n.LehceZraneno = 1;
                    },
                    "IZ", 11},
        // 300 + 2000 / 1000
        TColumnCase{"IZZefu",
                    cZefu,
                    [](TNehodaPolRec& n) {
                        n.TezceZraneno = 1;
                        n.CelkovaSkoda = 2000;
                    },
                    "IZ", 302},
        TColumnCase{"CasMinuty", cZefu, [](TNehodaPolRec& n) { n.CasPresnost = cpMinuta; }, "Cas",
                    QStringLiteral("5.3.2010 09:07")},
        TColumnCase{"CasHodiny", cZefu, [](TNehodaPolRec& n) { n.CasPresnost = cpHodina; }, "Cas",
                    QStringLiteral("5.3.2010 9:00-9:59")},
        TColumnCase{"CasDny", cZefu, [](TNehodaPolRec& n) { n.CasPresnost = cpDen; }, "Cas",
                    QStringLiteral("5.3.2010")},
        TColumnCase{"CasNeznamaPresnost", cZefu, [](TNehodaPolRec& n) { n.CasPresnost = tCasPresnost(3); }, "Cas",
                    QVariant()},
        TColumnCase{"CasPresnostMinuty", {}, [](TNehodaPolRec& n) { n.CasPresnost = cpMinuta; }, "CasPresnost",
                    QStringLiteral("na minuty")},
        TColumnCase{"CasPresnostHodiny", {}, [](TNehodaPolRec& n) { n.CasPresnost = cpHodina; }, "CasPresnost",
                    QStringLiteral("na hodiny")},
        TColumnCase{"CasPresnostDny", {}, [](TNehodaPolRec& n) { n.CasPresnost = cpDen; }, "CasPresnost",
                    QStringLiteral("na dny")}),
    [](const testing::TestParamInfo<TColumnCase>& i) { return std::string(i.param.Name); });

// Each calculated column reads only the members it shows: its value is the
// one the whole accident gives, for every column and variant.
struct TWholeCase
{
    const char* Name;
    bool Zefu;
    std::function<void(TNehodaPolRec&)> Set;
};

void PrintTo(const TWholeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DaradColumnsOfTheWholeAccident : public DaradDbFile, public testing::WithParamInterface<TWholeCase>
{
};

TEST_P(DaradColumnsOfTheWholeAccident, ShowWhatTheWholeAccidentGives)
{
    const TWholeCase& c = GetParam();
    if (c.Zefu)
        SetVar("zefu", "true");
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(7, 1, 2);
    a.Cas = EncodeDateTime(2011, 11, 30, 23, 59, 0, 0);
    c.Set(a);
    PutAccident(f, a);
    // These are the calculated columns that depend on the accident's members. A new one has to be
    // added here, or a member its reading leaves out would go unnoticed.
    for (const char* field : {"P1", "Dalnice", "BezZraneni", "IZ", "Cas", "CasPresnost"}) {
        const IidaDataSourcePtr source = f->GetDataSource();
        const int index = source->FieldIndex(u(field));
        ASSERT_GE(index, 0) << field;
        TidaRecordBuffer rec(source);
        ASSERT_TRUE(f->Read(a.Idt, rec.Data(), true));
        // StoredProcedureCls takes the value as input and output: it starts from what is stored in
        // the row and is replaced where the column is calculated. Starting from an empty value
        // would break the cases where the stored one stays, such as Cas without zefu.
        QVariant whole = source->GetTrueValue(rec.Data(), index);
        TDaradDbFile::StoredProcedureCls(source->GetName(), a, index, u(field), whole);
        const QVariant shown = source->GetValue(rec.Data(), u(field));
        // The type is compared as well as the text, since a number and a string can read the same
        // and still differ for a caller.
        EXPECT_EQ(shown.typeId(), whole.typeId()) << field;
        EXPECT_EQ(shown.toString(), whole.toString()) << field;
    }
}

// No expected figures are needed, because both ways of computing get the same accident. The cases
// vary the members the columns depend on, and the absolute values are checked by the DaradColumns
// cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, DaradColumnsOfTheWholeAccident,
    testing::Values(
        TWholeCase{"Plain", false, [](TNehodaPolRec&) {}},
        TWholeCase{"PlainZefu", true, [](TNehodaPolRec&) {}},
        TWholeCase{"Injured",
                   false,
                   [](TNehodaPolRec& n) {
                       n.Id = QStringLiteral("004100000009876");
                       n.Usmrceno = 2;
                       n.TezceZraneno = 3;
                       n.LehceZraneno = 4;
                       n.CelkovaSkoda = 123456;
                       n.CasPresnost = cpHodina;
                   }},
        TWholeCase{"InjuredZefu",
                   true,
                   [](TNehodaPolRec& n) {
                       n.Id = QStringLiteral("001410000004321");
                       n.TezceZraneno = 1;
                       n.CelkovaSkoda = 2500;
                       n.CasPresnost = cpDen;
                       n.DruhNehody = 5;
                       n.Zavineni = 2;
                   }},
        TWholeCase{"MinutesZefu", true, [](TNehodaPolRec& n) { n.CasPresnost = cpMinuta; n.LehceZraneno = 1; }},
        TWholeCase{"UnknownPrecision", false, [](TNehodaPolRec& n) { n.CasPresnost = tCasPresnost(3); }}),
    [](const testing::TestParamInfo<TWholeCase>& i) { return std::string(i.param.Name); });

TEST_F(DaradDbFile, WithoutZefuTheTimeStaysTheStoredValue)
{
    const IDaradDbFilePtr f = OpenAccidents();
    ASSERT_TRUE(f);
    TNehodaPolRec a = Accident(1, 1, 2);
    a.Cas = EncodeDateTime(2010, 3, 5, 9, 7, 0, 0);
    a.CasPresnost = cpHodina;
    PutAccident(f, a);
    // The precision says hours, yet without zefu the column must give the exact stored number, not
    // the interval text.
    EXPECT_EQ(Shown(f, a.Idt, "Cas").toDouble(), a.Cas);
    // The table is already open and has been read once. The change must still take effect, so the
    // file has to ask for the variable when it shows a value and not keep the answer from the
    // open.
    SetVar("zefu", "true");
    EXPECT_EQ(Shown(f, a.Idt, "CasPresnost").toInt(), int(cpHodina)) << "the time shows its precision itself";
}

// The position of an object comes from the graphic file the table belongs
// to, whichever file the layer has active.
TEST_F(DaradDbFile, ThePositionIsThatOfTheObjectInTheTablesOwnFile)
{
    RegisterGrfObjectClasses();
    // Creates the graphic file, puts one point into it and closes it again, so the tables opened
    // later have to find the file and read the point themselves.
    auto place = [&](const QString& Grf, const TGrfIdt& Idt, const TMapCoordF& At) {
        TIdaError error;
        const IGrfFilePtr g = TGrfFile::Open(cDb, Grf, QString(), true, error);
        ASSERT_TRUE(g) << IdaErrorToStr(error).toStdString();
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(Idt);
        p->SetOrigin(At);
        ASSERT_TRUE(g->ObjectInsert(p, false)) << g->GetLastErrorStr().toStdString();
        g->Close();
    };
    place(cGrf, AccidentIdt(1), TMapCoordF(1234.75, 2345.25));
    // The same identity lies in a second graphic file at another place. A position taken from the
    // wrong file therefore gives a visible, wrong text.
    place(QStringLiteral("ARCHIV"), AccidentIdt(1), TMapCoordF(100, 200));
    const IDaradDbFilePtr f = OpenAccidents();
    const IDaradDbFilePtr archive = OpenAccidents(QStringLiteral("ARCHIV"));
    ASSERT_TRUE(f && archive);
    PutAccident(f, Accident(1, 1, 2));
    PutAccident(f, Accident(2, 1, 2));
    PutAccident(archive, Accident(1, 1, 2));
    // The kernel's coordinate text in the default format (metres).
    const QString cFirst = u("[Y 1 234,75 m, X 2 345,25 m]");
    const QString cArchived = u("[Y 100 m, X 200 m]");
    EXPECT_EQ(Shown(f, AccidentIdt(1), "Position").toString(), cFirst);
    EXPECT_FALSE(Shown(f, AccidentIdt(2), "Position").isValid()) << "no object";
    // Asked again after accident 2, which has a row but no point. A miss must not disturb the next
    // answer for an object that exists.
    EXPECT_EQ(Shown(f, AccidentIdt(1), "Position").toString(), cFirst);
    EXPECT_EQ(Shown(archive, AccidentIdt(1), "Position").toString(), cArchived);
    // In the format the user chose.
    const auto cfg = std::make_shared<TCfgCoords>();
    cfg->Format = cfJTSKm;
    Map->SetCfg(cfg);
    // The chosen format has no decimals, so 1234.75 becomes 1 235 and 2345.25 becomes 2 345. The
    // table stays open while the format changes, so the text must be made anew for each reading.
    EXPECT_EQ(Shown(f, AccidentIdt(1), "Position").toString(), u("[Y 1 235 m, X 2 345 m]"));
}

// Restores the documents subsystem's opener and attacher.
class TDocumentLinksInstalled
{
public:
    // Each setter returns the function that was installed before and clears it in the same call.
    // Both old values are saved before Install puts its own in their place.
    TDocumentLinksInstalled() : FAttach(TDocumentLinkFile::SetAttach(nullptr)), FOpen(TDocumentLinkFile::SetOpen(nullptr))
    {
        TDocumentLinkTable::Install();
    }
    ~TDocumentLinksInstalled()
    {
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
    }
    // A copy would restore the saved functions a second time, possibly while another test's are
    // installed, so copying is ruled out.
    TDocumentLinksInstalled(const TDocumentLinksInstalled&) = delete;
    TDocumentLinksInstalled& operator=(const TDocumentLinksInstalled&) = delete;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
};

TEST_F(DaradDbFile, DocumentsCountTheLinksOfTheRowsObject)
{
    // Declared first and thus destroyed last, after the link table and the node table, so the
    // document functions remain installed as long as either can use them.
    const TDocumentLinksInstalled installed;
    TIdaError error;
    const auto links = TDocumentLinkTable::Open(World.Session, cDb, cGrf + QStringLiteral("_Doc"), QString(), true,
                                                error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    ASSERT_TRUE(links->AddLink(NodeIdt(1), {QString(), 11}));
    ASSERT_TRUE(links->AddLink(NodeIdt(1), {QStringLiteral("foto"), 12}));
    // A link of another node, which must not be counted for node 1. The expected 2 also shows that
    // links count with and without a name.
    ASSERT_TRUE(links->AddLink(NodeIdt(2), {QString(), 13}));
    const IDaradDbFilePtr f = OpenNodes();
    ASSERT_TRUE(f);
    TUzelRec n;
    n.Idt = NodeIdt(1);
    n.Red = 1;
    PutNode(f, n);
    n.Idt = NodeIdt(3);
    n.Red = 3;
    PutNode(f, n);
    EXPECT_EQ(Shown(f, NodeIdt(1), "Documents").toInt(), 2);
    const QVariant none = Shown(f, NodeIdt(3), "Documents");
    // The link table exists and has nothing for node 3, so the column shows a real 0. The next
    // test has no link table and expects no value, and the two must stay distinct.
    EXPECT_TRUE(none.isValid());
    EXPECT_EQ(none.toInt(), 0);
}

TEST_F(DaradDbFile, DocumentsHaveNoValueWithoutALinkTable)
{
    const TDocumentLinksInstalled installed;
    const IDaradDbFilePtr f = OpenNodes();
    ASSERT_TRUE(f);
    TUzelRec n;
    n.Idt = NodeIdt(1);
    PutNode(f, n);
    EXPECT_FALSE(Shown(f, NodeIdt(1), "Documents").isValid());
}

// ---- the collision places after a restructuring ----

// A progress display that keeps the run's caption, question and lines.
class TProgressRecorder : public TProgressPresenter
{
public:
    // Kept in the presenter and not in the dialog, because the dialog belongs to the code that
    // runs the progress and is gone by the time the test looks at the results.
    struct TRun
    {
        QStringList Captions;
        QStringList Questions;
        QStringList Lines;
        int Steps = 0;
        // The user interrupts after this many steps (0: never).
        int InterruptAfter = 0;
    };
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TRun& Run) : FRun(Run) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString& Question) override
        {
            FRun.Captions << Caption;
            FRun.Questions << Question;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FRun.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !FRun.Lines.isEmpty(); }
        void ProgressMessagesClear() override { FRun.Lines.clear(); }
        void ProgressIncrement(int) override
        {
            // Steps is raised before it is compared, so the first step counts as 1 and a limit of
            // 0 is never met. The limit is met at one single step, so the interruption is asked
            // for once.
            if (++FRun.Steps == FRun.InterruptAfter)
                ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TRun& FRun;
    };
    // Every run gets a new dialog, but all of them write into the same Run. The number of captions
    // is therefore the number of runs since the test began.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Run); }
    TRun Run;
};

class DaradRestructure : public DaradDbFile
{
protected:
    void SetUp() override
    {
        DaradDbFile::SetUp();
        Progress = std::make_shared<TProgressRecorder>();
        Scope = std::make_unique<TProgressPresenterScope>(Progress);
    }
    void TearDown() override
    {
        // The presenter scope ends before the world is stopped, the reverse of the order in SetUp.
        Scope.reset();
        DaradDbFile::TearDown();
    }

    // Opens the database directly, below TDaradDbFile. Tables can then be created and restructured
    // without the class's own repair of the ordinals setting in.
    IidaDatabasePtr Database() { return World.Ida->GetSession(World.Session)->DatabaseOpen(cDb); }
    QString Table() const { return cGrf + cNehRzvSuffix; }

    // A collision-place table as version Minor wrote it: without the export
    // date before 1.4; rows with case numbers and no ordinals.
    void CreatePlaces(uint16_t Minor, const QStringList& CaseNumbers)
    {
        TidaFields fields;
        for (TidaField f : tNehodaRzvDef::Fields()) {
            if (Minor < 4 && f.Name == QStringLiteral("Dat_Export"))
                continue;
            // The definition may name earlier columns for use in a restructuring. A table created
            // from nothing has no earlier columns, so the names are cleared in the copy.
            f.OldName.clear();
            fields << f;
        }
        TidaIndices indices;
        // The index on the export date is left out together with its column, as an index can't
        // refer to a column the table lacks.
        for (const TidaIndex& i : tNehodaRzvDef::Indices())
            if (Minor >= 4 || i.Name != QStringLiteral("DAT_EXPORT"))
                indices << i;
        // This stored version is what the later open compares with its own, and it decides both
        // whether the table is restructured and whether the ordinals are rewritten.
        TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, TVersion::Make(1, Minor), 0,
                                                 World.Asc->GetAppOwner(), World.Asc->GetAppName());
        const IidaDatabasePtr db = Database();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(Table(), QString(), fields, indices, info, false, QString()))
            << db->GetLastErrorText().toStdString();
        const IidaTablePtr t = db->TableOpen(Table(), QString(), fields, indices, info, {}, nullptr, nullptr);
        ASSERT_TRUE(t) << db->GetLastErrorText().toStdString();
        int n = 0;
        for (const QString& id : CaseNumbers) {
            TidaRecordBuffer rec(t);
            rec.Set(QStringLiteral("Kind"), 1u);
            rec.Set(QStringLiteral("Level"), 11u);
            // Counts from 1 in the order of CaseNumbers, so PlaceIdt(1) is the first case number.
            // The ordinal column is left unset, and Ordinals reads it as 0.
            rec.Set(QStringLiteral("Number"), ++n);
            rec.Set(QStringLiteral("IDNeh"), id);
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }
    // The ordinals of the rows by their numbers.
    QList<uint32_t> Ordinals(const IDaradDbFilePtr& F, int Count)
    {
        QList<uint32_t> o;
        for (int n = 1; n <= Count; ++n) {
            TidaRecordBuffer rec(F->GetDataSource());
            EXPECT_TRUE(F->Read(PlaceIdt(n), rec.Data(), false)) << n;
            o << rec.Get(QStringLiteral("PorCisNeh")).toUInt();
        }
        return o;
    }

    std::shared_ptr<TProgressRecorder> Progress;
    std::unique_ptr<TProgressPresenterScope> Scope;
};

// The ordinal is the number between the hyphen and the slash: 41 and 7. The third text has no such
// number and must give 0. By the index the third one comes first and 41 before 7, since the
// numbers are ordered as text.
const QStringList cCaseNumbers{QStringLiteral("WDLO-41/2010"), QStringLiteral("WDLO-7/2011"),
                               QStringLiteral("bez čísla")};

TEST_F(DaradRestructure, AnOlderTableGetsTheOrdinalsOfItsCaseNumbers)
{
    CreatePlaces(3, cCaseNumbers);
    const IDaradDbFilePtr f = OpenPlaces();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(Ordinals(f, 3), (QList<uint32_t>{41, 7, 0}));
    EXPECT_EQ(Progress->Run.Captions, QStringList{u("Úprava tabulky MAPA_NehRzv po restruktualizaci")});
    EXPECT_EQ(Progress->Run.Questions, QStringList{u("Chcete skutečně přerušit průběh?")});
    EXPECT_TRUE(Progress->Run.Lines.isEmpty());
    // Closed before the second open, so that open has to judge the table by what is stored in it.
    f->Close();
    // Done once: the next open restructures nothing.
    const IDaradDbFilePtr g = OpenPlaces();
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->GetStateOptions().Contains(soRestructured));
}

// An interrupted rewrite is not taken for a finished one: the next open
// rewrites again.
TEST_F(DaradRestructure, AnInterruptedRewriteIsDoneAgainAtTheNextOpen)
{
    CreatePlaces(3, cCaseNumbers);
    // The rewrite stops after its first step. That step handles the text without a number, whose
    // ordinal is 0 in any case, so all three ordinals read 0 afterwards.
    Progress->Run.InterruptAfter = 1;
    IDaradDbFilePtr f = OpenPlaces();
    ASSERT_TRUE(f);
    EXPECT_EQ(Progress->Run.Steps, 1);
    // The first row by the case-number index is the one without a number.
    EXPECT_EQ(Ordinals(f, 3), (QList<uint32_t>{0, 0, 0}));
    f->Close();
    f.reset();
    Progress->Run.InterruptAfter = 0;
    f = OpenPlaces();
    ASSERT_TRUE(f);
    // The columns were already changed at the first open, yet the state is reported again. It
    // therefore also marks a repair that is still due, and the option can't be read as a change of
    // structure in this very open.
    EXPECT_TRUE(f->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(Ordinals(f, 3), (QList<uint32_t>{41, 7, 0}));
    EXPECT_EQ(Progress->Run.Captions.size(), 2);
}

TEST_F(DaradRestructure, ATableOfVersionOnePointFourIsNotRewritten)
{
    CreatePlaces(4, cCaseNumbers);
    // A later definition restructures the table that already had ordinals.
    const IDaradDbFilePtr f = OpenPlaces(TVersion::Make(1, 5));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(Ordinals(f, 3), (QList<uint32_t>{0, 0, 0}));
    EXPECT_TRUE(Progress->Run.Captions.isEmpty());
}

TEST_F(DaradRestructure, AFailedWriteIsLoggedAndTheRestGoesOn)
{
    CreatePlaces(3, cCaseNumbers);
    // The store restructures the table first, leaving the repair due...
    {
        const IidaDatabasePtr db = Database();
        ASSERT_TRUE(db);
        // Restructures at the level of the database, where nothing fills in the ordinals. The
        // trigger is created after this, so it hits the rewriting of the rows and not the change
        // of structure.
        const IidaTablePtr t =
            db->TableOpen(Table(), QString(), tNehodaRzvDef::Fields(), tNehodaRzvDef::Indices(),
                          TDbFile::TableInfo(cNehodaRzvVersion, cNehodaRzvRecordSize),
                          IdaTableChecks({ooCanRestructure}), nullptr, nullptr);
        ASSERT_TRUE(t) << db->GetLastErrorText().toStdString();
        t->Close();
    }
    // ...then refuses every change of a row.
    karbo::test::StoreFileExec(World.DatabaseDir(cDb),
                               QStringLiteral("CREATE TRIGGER \"NoUpdate\" BEFORE UPDATE ON \"%1\" "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(Table()));
    IDaradDbFilePtr f = OpenPlaces();
    ASSERT_TRUE(f);
    // One line for each row, in the order of the case-number index. Three lines prove that a
    // refused write does not end the loop, as the rows after it are still tried.
    EXPECT_EQ(Progress->Run.Lines,
              (QStringList{u("Chyba zápisu záznamu nehody: bez čísla"), u("Chyba zápisu záznamu nehody: WDLO-41/2010"),
                           u("Chyba zápisu záznamu nehody: WDLO-7/2011")}));
    EXPECT_EQ(Ordinals(f, 3), (QList<uint32_t>{0, 0, 0}));
    f->Close();
    f.reset();
    // The repair stays due until it succeeds.
    karbo::test::StoreFileExec(World.DatabaseDir(cDb), QStringLiteral("DROP TRIGGER \"NoUpdate\""));
    f = OpenPlaces();
    ASSERT_TRUE(f);
    EXPECT_EQ(Ordinals(f, 3), (QList<uint32_t>{41, 7, 0}));
}

// ---- the application interface ----

// An application interface installs the class as its way of opening the
// attribute tables of its primary databases.
class TDaradApp : public TGrfAppInterface
{
public:
    // The base class opens its tables through the functions held in CDbFile, so filling it here is
    // all an application needs to get this class. The accessor below only lets the test reach
    // them.
    TDaradApp() { CDbFile = TDaradDbFile::ClassDbFile(); }
    const TClassDbFile& ClassDbFile() const { return CDbFile; }
};

TEST_F(DaradDbFile, TheApplicationInterfaceOpensAndAttachesItsTablesAsThisClass)
{
    const auto app = std::make_shared<TDaradApp>();
    const TClassDbFile& c = app->ClassDbFile();
    ASSERT_TRUE(c.Open && c.Attach);
    TIdaError error;
    const std::shared_ptr<IDbFile> f =
        c.Open(cDb, cGrf, cGrf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
               tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize, true, error);
    // The functions return the general file interface. The cast shows that the object behind it
    // really is the application's class and not the kernel's default one.
    const auto d = std::dynamic_pointer_cast<IDaradDbFile>(f);
    ASSERT_TRUE(d) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(d->GetGrfTableName(), cGrf);
    TUzelRec n;
    n.Idt = NodeIdt(4);
    PutNode(d, n);
    EXPECT_EQ(d->FreeIdtNumber(), 5);
    // The first file is closed before the attach, so the number 5 that follows must come from the
    // stored row of node 4 and not from an object still in memory.
    d->Close();
    const auto attached = std::dynamic_pointer_cast<IDaradDbFile>(
        c.Attach(cDb, cGrf, cGrf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                 tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize));
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->FreeIdtNumber(), 5);
    // Attaching never creates.
    EXPECT_FALSE(c.Attach(cDb, cGrf, cGrf + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(),
                          tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize));
}

} // namespace

} // namespace daraddbfiletest
