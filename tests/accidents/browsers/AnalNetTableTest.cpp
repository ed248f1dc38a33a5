// The analysis tables of the reduced network in the running program: the
// figures of every row against SQL over the accidents and vehicles, the cache
// that is refilled only when a source changed (by the server's table times),
// the interrupted refill, the accidents outside the network and the failures.
#include "AnalProgram.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfRoutines.h"
#include "support/ProgressLines.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace analnettabletest {

using namespace analprogram;

struct TNetCase
{
    const char* Name;
    TAnalNet Net;
};
void PrintTo(const TNetCase& c, std::ostream* os) { *os << c.Name; }
const TNetCase NetCases[] = {{"Sections", TAnalNet::Usek}, {"Nodes", TAnalNet::Uzel}, {"Outside", TAnalNet::UzelOut}};

// The analysis table of the sections of a place.
std::unique_ptr<TAnalTable> MakeSections(const TAnalPlace& Place)
{
    return std::make_unique<TAnalNetTable>(TAnalNet::Usek, Place);
}

class AnalNetFigures : public AnalProgramTest, public testing::WithParamInterface<TNetCase>
{
};

// Every row's figures, bicycles and non-motor drivers equal what SQL counts
// over the accidents that the row covers.
TEST_P(AnalNetFigures, EveryRowEqualsTheSumsOfItsAccidents)
{
    const TAnalNet net = GetParam().Net;
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        const auto said = qScopeGuard([&] { shown = Since(mark); });
        TNetSize size;
        size.Accidents = 400;
        Generate(size);
        TAnalNetTable table(net, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        EXPECT_TRUE(table.Refilled());
        const QMap<QString, QList<qint64>> rows = AnalFigures(net);
        const int expectedRows = net == TAnalNet::Usek ? size.Nodes - 1
                                 : net == TAnalNet::Uzel
                                     ? size.Nodes
                                     : Rows(QStringLiteral("SELECT COUNT(DISTINCT Red1) FROM %1 WHERE Red1 > 0 AND Red2 = 0")
                                                .arg(SqlQuotedIdent(Table(cNehPolSuffix))))[0][0].toInt();
        EXPECT_EQ(rows.size(), expectedRows);
        qint64 counted = 0, bicycles = 0;
        for (auto i = rows.cbegin(); i != rows.cend(); ++i) {
            EXPECT_EQ(i.value(), ExpectedFigures(RowCondition(net, i.key()))) << "row " << i.key().toStdString();
            counted += i.value().value(0);
            bicycles += i.value().value(int(std::size(Figures)));
        }
        // The generated data reach the rows: accidents and bicycles counted.
        EXPECT_GT(counted, 10);
        EXPECT_GT(bicycles, 3);
        anal->Close();
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Nets, AnalNetFigures, testing::ValuesIn(NetCases),
                         [](const testing::TestParamInfo<TNetCase>& i) { return std::string(i.param.Name); });

class AnalSections : public AnalProgramTest
{
};

// The rate and the density of hand-made sections: intensity below 1 and
// length 0 give 0, otherwise the rounded formulas.
TEST_F(AnalSections, TheRelativeRateAndTheDensityFollowLengthAndIntensity)
{
    struct TRow
    {
        int32_t Length, Cars, Accidents;
    };
    const TRow made[] = {{0, 4000, 3}, {1500, 0, 2}, {2000, 4000, 3}, {333, 1234, 7}, {1000, 500, 0}};
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const IDaradDbFilePtr nodes = OpenDarad(cUzelSuffix);
        const IDaradDbFilePtr sections = OpenDarad(cUsekSuffix);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        OpenVehicles();
        int number = 0;
        QMap<int32_t, TUsekRec> byNode;
        for (int i = 0; i < int(std::size(made)); ++i) {
            const TUsekRec s = Section(i + 1, 201 + 2 * i, 202 + 2 * i, made[i].Length, made[i].Cars);
            byNode.insert(s.Red1, s);
            WriteRec(*sections, s);
            for (int k = 0; k < made[i].Accidents; ++k) {
                TNehodaPolRec n;
                n.Idt = TGrfIdt::Make(1, 10, 0, ++number);
                n.Id = u("R%1").arg(number);
                n.Red1 = s.Red1;
                n.Red2 = s.Red2;
                WriteRec(*accidents, n);
            }
        }
        TAnalNetTable table(TAnalNet::Usek, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        const QList<QVariantList> rows =
            Rows(QStringLiteral("SELECT Red1, \"U-RelNeh\", \"U-Darad100m\", \"U-PocetDarad\", \"U-Intenzita\" FROM %1")
                     .arg(SqlQuotedIdent(AnalTableName(TAnalNet::Usek, Place().GrfTable))));
        ASSERT_EQ(rows.size(), qsizetype(std::size(made)));
        for (const QVariantList& r : rows) {
            const TUsekRec s = byNode.value(r[0].toInt());
            const int i = (s.Red1 - 201) / 2;
            const double km = double(made[i].Length) / 1000;
            const int32_t intensity = s.IntenzitaCelkem();
            const double rel = intensity < 1 || made[i].Length < 1
                                   ? 0
                                   : std::round(made[i].Accidents * 3175.0 / (km * intensity) * 1000) / 1000;
            const double density =
                made[i].Length == 0 ? 0 : std::round(made[i].Accidents / (made[i].Length / 100.0) * 1000) / 1000;
            EXPECT_EQ(r[3].toInt(), made[i].Accidents) << i;
            EXPECT_EQ(r[4].toInt(), intensity) << i;
            EXPECT_NEAR(r[1].toDouble(), rel, 1e-9) << i;
            EXPECT_NEAR(r[2].toDouble(), density, 1e-9) << i;
        }
        anal->Close();
    }));
}

// Sections between nodes of any non-zero numbers, negative ones too, count
// the accidents of both directions with their bicycles; a section without
// its first node counts none, though accidents in its second node exist.
TEST_F(AnalSections, EveryNonZeroNodeNumberKeysItsAccidents)
{
    struct TMade
    {
        int32_t Red1, Red2, Count, Bicycles;
    };
    // Accidents by key, each with Bicycles bicycles.
    const TMade accidentsMade[] = {{-5, 7, 2, 1}, {7, -5, 1, 2}, {0, 7, 3, 1}, {-5, 0, 1, 1},
                                   {3, 4, 2, 0}, {4, 3, 1, 3}, {-9, -8, 2, 1}};
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const IDaradDbFilePtr sections = OpenDarad(cUsekSuffix);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr vehicles = OpenVehicles();
        ASSERT_TRUE(sections && accidents && vehicles);
        WriteRec(*sections, Section(1, -5, 7, 1000, 800));
        WriteRec(*sections, Section(2, 3, 4, 500, 300));
        WriteRec(*sections, Section(3, 0, 7, 700, 100));
        WriteRec(*sections, Section(4, -8, -9, 900, 200));
        int number = 0;
        for (const TMade& m : accidentsMade)
            WriteKeyedAccidents(*accidents, *vehicles, m.Red1, m.Red2, m.Count, m.Bicycles, "M", number);
        TAnalNetTable table(TAnalNet::Usek, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        const QMap<QString, QList<qint64>> rows = AnalFigures(TAnalNet::Usek);
        ASSERT_EQ(rows.size(), 4);
        for (const QString key : {u("-5.7"), u("3.4"), u("-8.-9")}) {
            const QList<qint64> expected = ExpectedFigures(RowCondition(TAnalNet::Usek, key));
            EXPECT_EQ(rows.value(key), expected) << key.toStdString();
            EXPECT_GE(expected.value(0), 2) << key.toStdString();
        }
        const QList<qint64> none = rows.value(u("0.7"));
        ASSERT_FALSE(none.isEmpty());
        EXPECT_TRUE(std::all_of(none.cbegin(), none.cend(), [](qint64 v) { return v == 0; }));
        anal->Close();
    }));
}

// The nodes' rows against SQL where a node's number decides which accidents
// it keys: the accidents in no node (their second node 0 or none) belong to
// a node numbered 0 or without a number, and to no other row; a node without
// accidents has none.
struct TNodeKeyCase
{
    const char* Name;
    // The nodes' numbers; a null one is stored without a number.
    QList<QVariant> Reds;
};
void PrintTo(const TNodeKeyCase& c, std::ostream* os) { *os << c.Name; }
const TNodeKeyCase NodeKeyCases[] = {
    {"NumberedOnly", {7, -3, 5}},
    {"OneNumberedZero", {7, 0, 5}},
    {"OneWithoutNumber", {7, QVariant(), -3}},
};

class AnalNodeKeys : public AnalProgramTest, public testing::WithParamInterface<TNodeKeyCase>
{
};

TEST_P(AnalNodeKeys, EveryNodeCountsTheAccidentsOfItsNumber)
{
    struct TMade
    {
        int32_t Red1, Red2, Count, Bicycles;
        bool NoSecond;
    };
    // (0, 0) and the accident without a second node are in no node; 9 names
    // no node; (7, 0) is outside the network.
    const TMade accidentsMade[] = {{0, 7, 3, 1, false}, {0, -3, 2, 2, false}, {0, 0, 2, 1, false},
                                   {0, 0, 1, 2, true},  {7, 0, 1, 1, false},  {0, 9, 1, 1, false}};
    const TNodeKeyCase& c = GetParam();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const IDaradDbFilePtr nodes = OpenDarad(cUzelSuffix);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr vehicles = OpenVehicles();
        ASSERT_TRUE(nodes && accidents && vehicles);
        for (qsizetype i = 0; i < c.Reds.size(); ++i)
            WriteRec(*nodes, Node(int(i) + 1, c.Reds[i].isNull() ? 0 : c.Reds[i].toInt()));
        int number = 0;
        QStringList withoutSecond;
        for (const TMade& m : accidentsMade)
            for (const QString& code :
                 WriteKeyedAccidents(*accidents, *vehicles, m.Red1, m.Red2, m.Count, m.Bicycles, "K", number))
                if (m.NoSecond)
                    withoutSecond << SqlQuotedStr(code);
        const IidaManagerPtr ida = Map->GetIda();
        const auto exec = [&](const QString& Sql) {
            EXPECT_TRUE(ida->ExecQuery(ida->GetDefaultSession(), Place().Database, Place().Password, Sql, 60000))
                << Sql.toStdString();
        };
        exec(u("UPDATE %1 SET Red2 = NULL WHERE Id IN (%2)")
                 .arg(SqlQuotedIdent(Table(cNehPolSuffix)), withoutSecond.join(u", ")));
        for (qsizetype i = 0; i < c.Reds.size(); ++i)
            if (c.Reds[i].isNull())
                exec(u("UPDATE %1 SET Red = NULL WHERE Number = %2").arg(SqlQuotedIdent(Table(cUzelSuffix))).arg(i + 1));
        TAnalNetTable table(TAnalNet::Uzel, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        const QMap<QString, QList<qint64>> rows = AnalFigures(TAnalNet::Uzel);
        ASSERT_EQ(rows.size(), c.Reds.size());
        for (const QVariant& red : c.Reds) {
            // A node without a number is written with the number 0.
            const QString key = red.isNull() ? u("0.0") : red.toString() + u(".0");
            const bool inNoNode = red.isNull() || red.toInt() == 0;
            const QList<qint64> expected =
                ExpectedFigures(inNoNode ? u("Red1 = 0 AND (Red2 = 0 OR Red2 IS NULL)") : RowCondition(TAnalNet::Uzel, key));
            ASSERT_TRUE(rows.contains(key)) << key.toStdString() << " among " << rows.keys().join(u' ').toStdString();
            EXPECT_EQ(rows.value(key), expected) << key.toStdString();
            // The node of 5 has no accidents; every other one has some.
            EXPECT_EQ(expected.value(0) == 0, red == QVariant(5)) << key.toStdString();
            if (inNoNode) {
                EXPECT_EQ(expected.value(0), 3);
            }
        }
        anal->Close();
    }));
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalNodeKeys, testing::ValuesIn(NodeKeyCases),
                         [](const testing::TestParamInfo<TNodeKeyCase>& i) { return std::string(i.param.Name); });

// The bicycles of a row against the store's own comparison of the codes, as
// another program may have left them: a vehicle's code differing from its
// accident's in case or by a trailing space, or given as bytes, names another
// accident; a Czech code, one longer than the field and an accident's code
// given as bytes name theirs; a vehicle's kind given as the text 13 or as
// 13.0 is a bicycle, 13.5 or none is not; a code missing on either side
// names no accident.
class AnalBicycleCodes : public AnalProgramTest, public testing::WithParamInterface<TNetCase>
{
};

TEST_P(AnalBicycleCodes, EveryAccidentCountsTheBicyclesOfItsCodeAsTheStoreCompares)
{
    const TAnalNet net = GetParam().Net;
    // The row's key and the accidents' nodes.
    const QString key = net == TAnalNet::Usek ? u("7.8") : u("7.0");
    const int32_t red1 = net == TAnalNet::Uzel ? 0 : 7;
    const int32_t red2 = net == TAnalNet::Usek ? 8 : net == TAnalNet::Uzel ? 7 : 0;
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        const auto said = qScopeGuard([&] { shown = Since(mark); });
        const IDaradDbFilePtr nodes = OpenDarad(cUzelSuffix);
        const IDaradDbFilePtr sections = OpenDarad(cUsekSuffix);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr vehicles = OpenVehicles();
        ASSERT_TRUE(nodes && sections && accidents && vehicles);
        WriteRec(*nodes, Node(1, 7));
        WriteRec(*nodes, Node(2, 8));
        WriteRec(*sections, Section(1, 7, 8, 1000, 800));
        int number = 0;
        // Each with a bicycle and a car; one accident of another row beside.
        const QStringList c = WriteKeyedAccidents(*accidents, *vehicles, red1, red2, 5, 1, "B", number);
        WriteKeyedAccidents(*accidents, *vehicles, 0, 8, 1, 1, "O", number);
        ASSERT_EQ(c.size(), 5);
        const QString n = SqlQuotedIdent(Table(cNehPolSuffix));
        const QString v = SqlQuotedIdent(Table(cNehVozSuffix));
        const QString c0 = SqlQuotedStr(c[0]);
        const IidaManagerPtr ida = Map->GetIda();
        const auto exec = [&](const QString& Sql) {
            EXPECT_TRUE(ida->ExecQuery(ida->GetDefaultSession(), Place().Database, Place().Password, Sql, 60000))
                << Sql.toStdString();
        };
        const QString add = u("INSERT INTO %1 (Id, Id_Vozidla, DruhVozidla) VALUES (%2, %3, %4)").arg(v);
        // Of the first accident: three bicycles counted, six vehicles not.
        exec(add.arg(u("lower(%1)").arg(c0)).arg(20).arg(13));
        exec(add.arg(c0 + u(" || ' '")).arg(21).arg(13));
        exec(add.arg(u("CAST(%1 AS BLOB)").arg(c0)).arg(22).arg(13));
        exec(add.arg(c0).arg(23).arg(u("'13'")));
        exec(add.arg(c0).arg(24).arg(u("13.0")));
        exec(add.arg(c0).arg(25).arg(u("13.5")));
        exec(add.arg(c0).arg(26).arg(u("NULL")));
        exec(add.arg(u("NULL")).arg(27).arg(13));
        // A Czech code and one longer than the field on both sides, their
        // bicycle counted; the long code cut to the field's length is another.
        for (const auto& [code, changed] :
             {std::pair{c[1], u("'Č' || Id")}, std::pair{c[2], u("Id || 'XXXXXXXXXXXXXXXXXXXX'")}}) {
            exec(u("UPDATE %1 SET Id = %2 WHERE Id = %3").arg(n, changed, SqlQuotedStr(code)));
            exec(u("UPDATE %1 SET Id = %2 WHERE Id = %3").arg(v, changed, SqlQuotedStr(code)));
        }
        exec(add.arg(u("substr(%1 || 'XXXXXXXXXXXXXXXXXXXX', 1, 15)").arg(SqlQuotedStr(c[2]))).arg(20).arg(13));
        // The fourth accident without a code: its bicycle names none.
        exec(u("UPDATE %1 SET Id = NULL WHERE Id = %2").arg(n, SqlQuotedStr(c[3])));
        // The fifth accident's code as bytes: only a bicycle's code as the
        // same bytes names it.
        exec(u("UPDATE %1 SET Id = CAST(Id AS BLOB) WHERE Id = %2").arg(n, SqlQuotedStr(c[4])));
        exec(add.arg(u("CAST(%1 AS BLOB)").arg(SqlQuotedStr(c[4]))).arg(20).arg(13));
        TAnalNetTable table(net, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(true, error);
        ASSERT_TRUE(anal) << error.toStdString();
        const QMap<QString, QList<qint64>> rows = AnalFigures(net);
        ASSERT_TRUE(rows.contains(key)) << key.toStdString() << " among " << rows.keys().join(u' ').toStdString();
        const QList<qint64> expected = ExpectedFigures(RowCondition(net, key));
        EXPECT_EQ(rows.value(key), expected);
        // The fixture bites: five accidents, six bicycles by the store's join.
        EXPECT_EQ(expected.value(0), 5);
        EXPECT_EQ(expected.value(int(std::size(Figures))), 6);
        anal->Close();
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Nets, AnalBicycleCodes, testing::ValuesIn(NetCases),
                         [](const testing::TestParamInfo<TNetCase>& i) { return std::string(i.param.Name); });

// A network of more rows than the fill writes at once: every row comes with
// its figures, and a row that the table refuses is the only one missing,
// told by its identifier, while the fill succeeds.
class AnalLargeNet : public AnalProgramTest, public testing::WithParamInterface<TNetCase>
{
};

TEST_P(AnalLargeNet, EveryRowButTheRefusedOneIsWrittenWithItsFigures)
{
    const TAnalNet net = GetParam().Net;
    constexpr int refused = 270;
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        TNetSize size;
        size.Nodes = 320;
        size.Accidents = 1600;
        Generate(size, 11);
        const QString name = AnalTableName(net, Place().GrfTable);
        {
            TAnalNetTable table(net, Place());
            QString error;
            IDbFilePtr anal = table.Prepare(false, error);
            ASSERT_TRUE(anal) << error.toStdString();
            anal->Close();
        }
        ASSERT_TRUE(OtherWriter(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON %1 WHEN NEW.Number = %2 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(SqlQuotedIdent(name))
                                    .arg(refused)));
        TProgressPresenterScope scope(lines);
        TAnalNetTable table(net, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(true, error);
        ASSERT_TRUE(anal) << error.toStdString();
        anal->Close();
        const QMap<QString, QList<qint64>> rows = AnalFigures(net);
        const int all = net == TAnalNet::Usek ? size.Nodes - 1 : size.Nodes;
        EXPECT_EQ(rows.size(), all - 1);
        const QString missing = net == TAnalNet::Usek ? u("%1.%2").arg(100 + refused).arg(101 + refused)
                                                      : u("%1.0").arg(100 + refused);
        EXPECT_FALSE(rows.contains(missing));
        qint64 counted = 0;
        for (auto i = rows.cbegin(); i != rows.cend(); ++i) {
            EXPECT_EQ(i.value(), ExpectedFigures(RowCondition(net, i.key()))) << "row " << i.key().toStdString();
            counted += i.value().value(0);
        }
        EXPECT_GT(counted, 300);
    }));
    const TGrfIdt idt = net == TAnalNet::Usek ? TGrfIdt::Make(2, 2, 0, refused) : TGrfIdt::Make(1, 1, 0, refused);
    const QStringList told = lines->Lines.filter(u("Chyba zápisu záznamu: "));
    ASSERT_EQ(told.size(), 1) << lines->Lines.join(u'|').toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("Chyba zápisu záznamu: ") + GrfIdtToStr(idt))) << told[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Nets, AnalLargeNet, testing::Values(NetCases[0], NetCases[1]),
                         [](const testing::TestParamInfo<TNetCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the cache

class AnalCache : public AnalProgramTest
{
};

TEST_F(AnalCache, ATableNewerThanItsSourcesIsShownWithoutARefill)
{
    int rows = -1;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        rows = RowsOfASecondOpening(MakeSections);
    }));
    EXPECT_EQ(rows, TNetSize{}.Nodes - 1);
}

const TSourceCase SourceCases[] = {
    {"Sections", &cUsekSuffix, "UPDATE %1 SET Length = Length + 1 WHERE Red1 = 102"},
    {"Accidents", &cNehPolSuffix, "UPDATE %1 SET CelkovaSkoda = CelkovaSkoda + 1 WHERE Id = 'N000001'"},
    {"Vehicles", &cNehVozSuffix, "UPDATE %1 SET DruhVozidla = 13 WHERE Id = 'N000002'"},
    {"VehiclesDeleted", &cNehVozSuffix, "DELETE FROM %1"},
};

class AnalCacheSource : public AnalProgramTest, public testing::WithParamInterface<TSourceCase>
{
};

// A write of a source by another program on the same store, right after the
// fill, makes the next opening refill the table.
TEST_P(AnalCacheSource, AWriteByAnotherProgramMakesTheNextOpeningRefill)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        ExpectARefillAfter(GetParam(), MakeSections);
    }));
}

INSTANTIATE_TEST_SUITE_P(Sources, AnalCacheSource, testing::ValuesIn(SourceCases),
                         [](const testing::TestParamInfo<TSourceCase>& i) { return std::string(i.param.Name); });

// Each refresh refills: rows spoilt behind the table's back come back, and
// the table is again the newest of its sources.
TEST_F(AnalCache, TheRefreshRefillsEachTime)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        const QString name = SqlQuotedIdent(AnalTableName(TAnalNet::Uzel, Place().GrfTable));
        QMap<QString, QList<qint64>> first;
        for (int i = 0; i < 3; ++i) {
            TAnalNetTable table(TAnalNet::Uzel, Place());
            QString error;
            IDbFilePtr anal = table.Prepare(true, error);
            ASSERT_TRUE(anal) << error.toStdString();
            EXPECT_TRUE(table.Refilled()) << i;
            anal->Close();
            const QMap<QString, QList<qint64>> rows = AnalFigures(TAnalNet::Uzel);
            EXPECT_EQ(rows.size(), TNetSize{}.Nodes) << i;
            if (i == 0)
                first = rows;
            EXPECT_EQ(rows, first) << i;
            EXPECT_TRUE(TAnalNetTable(TAnalNet::Uzel, Place()).UpToDate()) << i;
            ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET \"U-PocetDarad\" = -1, Cyklo = 999").arg(name)));
        }
    }));
}

TEST_F(AnalCache, AnInterruptedRefillKeepsTheOldRowsAndTheNextOpeningRefills)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        const QString name = AnalTableName(TAnalNet::Usek, Place().GrfTable);
        QString error;
        {
            TAnalNetTable table(TAnalNet::Usek, Place());
            IDbFilePtr anal = table.Prepare(false, error);
            ASSERT_TRUE(anal) << error.toStdString();
            anal->Close();
        }
        const QMap<QString, QList<qint64>> before = AnalFigures(TAnalNet::Usek);
        const TDateTime filled = TableTime(name);
        const QStringList indexes = IndexDefinitions(name);
        EXPECT_EQ(indexes.size(), tUsekDef::UsekIndexDefAnal().size());
        // One more accident on the first section: the figures change.
        {
            const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
            TNehodaPolRec n;
            n.Idt = TGrfIdt::Make(1, 10, 0, 9001);
            n.Id = u("X9001");
            n.Red1 = 101;
            n.Red2 = 102;
            WriteRec(*accidents, n);
        }
        {
            TProgressPresenterScope scope(std::make_shared<TInterruptAt>(3));
            TAnalNetTable table(TAnalNet::Usek, Place());
            IDbFilePtr anal = table.Prepare(true, error);
            EXPECT_FALSE(anal);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        }
        EXPECT_EQ(AnalFigures(TAnalNet::Usek), before);
        EXPECT_EQ(TableTime(name), filled);
        EXPECT_EQ(IndexDefinitions(name), indexes);
        TAnalNetTable table(TAnalNet::Usek, Place());
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        EXPECT_TRUE(table.Refilled());
        EXPECT_EQ(AnalFigures(TAnalNet::Usek).value(u("101.102")).value(0), before.value(u("101.102")).value(0) + 1);
        anal->Close();
        EXPECT_EQ(IndexDefinitions(name), indexes);
    }));
}

// ---------------------------------------------------------------- outside the network

class AnalOutside : public AnalProgramTest
{
};

TEST_F(AnalOutside, EachNodeOnceAndANumberWithoutANodeIsReported)
{
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        TProgressPresenterScope scope(lines);
        TNetSize size;
        size.Accidents = 400;
        size.MissingNodes = {999, 950};
        Generate(size);
        TAnalNetTable table(TAnalNet::UzelOut, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        const QList<QVariantList> nodes =
            Rows(QStringLiteral("SELECT Red FROM %1 ORDER BY Red")
                     .arg(SqlQuotedIdent(AnalTableName(TAnalNet::UzelOut, Place().GrfTable))));
        const QList<QVariantList> referred = Rows(
            QStringLiteral("SELECT DISTINCT Red1 FROM %1 WHERE Red1 > 0 AND Red2 = 0 AND Red1 < 900 ORDER BY Red1")
                .arg(SqlQuotedIdent(Table(cNehPolSuffix))));
        EXPECT_EQ(nodes, referred);
        EXPECT_GT(nodes.size(), 3);
        anal->Close();
    }));
    // Each missing number once, in ascending order.
    QStringList missing;
    for (const QString& line : lines->Lines)
        if (line.contains(u("Chyba načtení záznamu uzlu: ")))
            missing << line.section(u' ', -1);
    EXPECT_EQ(missing, (QStringList{u("950"), u("999")})) << lines->Lines.join(u'|').toStdString();
}

TEST_F(AnalOutside, NoAccidentsOutsideGiveAnEmptyTable)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET Red1 = 0 WHERE Red2 = 0")
                                    .arg(SqlQuotedIdent(Table(cNehPolSuffix)))));
        TAnalNetTable table(TAnalNet::UzelOut, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(true, error);
        ASSERT_TRUE(anal) << error.toStdString();
        EXPECT_TRUE(table.Refilled());
        EXPECT_EQ(anal->RecordCount(), 0);
        anal->Close();
    }));
}

// ---------------------------------------------------------------- failures

struct TFailureCase
{
    const char* Name;
    // Prepares the store; the expected text (%1: the graphic table).
    std::function<QString(AnalProgramTest&)> Arrange;
    bool Succeeds;
    bool InProgress; // the text is a line of the progress list
};
void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Name; }

class AnalFailure : public AnalProgramTest, public testing::WithParamInterface<TFailureCase>
{
public:
    static bool Exec(const QString& Sql) { return OtherWriter(Sql); }
    static void Fill()
    {
        TAnalNetTable table(TAnalNet::Usek, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        anal->Close();
    }
};

TEST_P(AnalFailure, TheFailureIsToldInItsOwnWords)
{
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        TProgressPresenterScope scope(lines);
        Generate(TNetSize{});
        const QString expected = GetParam().Arrange(*this);
        TAnalNetTable table(TAnalNet::Usek, Place());
        QString error;
        IDbFilePtr anal = table.Prepare(true, error);
        EXPECT_EQ(anal != nullptr, GetParam().Succeeds);
        if (GetParam().InProgress) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_TRUE(lines->Lines.join(u'|').contains(expected)) << lines->Lines.join(u'|').toStdString();
        } else {
            EXPECT_EQ(error, expected);
        }
        if (anal)
            anal->Close();
    }));
}

const TFailureCase FailureCases[] = {
    {"RowRefused",
     [](AnalProgramTest&) -> QString {
         AnalFailure::Fill();
         EXPECT_TRUE(AnalFailure::Exec(
             QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON %1 WHEN NEW.Number = 3 BEGIN "
                            "SELECT RAISE(ABORT, 'refused'); END")
                 .arg(SqlQuotedIdent(AnalTableName(TAnalNet::Usek, TAnalPlace::Active().GrfTable)))));
         return QStringLiteral("Chyba zápisu záznamu: ") + GrfIdtToStr(TGrfIdt::Make(2, 2, 0, 3));
     },
     true, true},
    {"DeleteRefused",
     [](AnalProgramTest&) -> QString {
         AnalFailure::Fill();
         const QString name = AnalTableName(TAnalNet::Usek, TAnalPlace::Active().GrfTable);
         EXPECT_TRUE(AnalFailure::Exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 BEGIN "
                                                      "SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(SqlQuotedIdent(name))));
         return QStringLiteral("Chyba mazání tabulky: ") + name + QStringLiteral(" !");
     },
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnalFailure, testing::ValuesIn(FailureCases),
                         [](const testing::TestParamInfo<TFailureCase>& i) { return std::string(i.param.Name); });

class AnalMissing : public AnalProgramTest, public testing::WithParamInterface<TMissingCase>
{
};

TEST_P(AnalMissing, AMissingTableIsNamed)
{
    QString error;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        error = MissingTableError(GetParam().WithSections, MakeSections);
    }));
    EXPECT_EQ(error, u("Soubor Jiny%1 nebyl nalezen !").arg(*GetParam().Missing));
}

INSTANTIATE_TEST_SUITE_P(Tables, AnalMissing, testing::ValuesIn(MissingCases),
                         [](const testing::TestParamInfo<TMissingCase>& i) { return std::string(i.param.Name); });

} // namespace analnettabletest
