// The road network's tables (road laps, junctions, roads) against their
// definitions written down by hand, and at work on a real store with the
// street- and road-network layers, the system administration and the
// documents-link table as doubles.
#include "../../streets/StreetLapFixture.h"
#include "../../streets/TableDefinitionRows.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/roads/tables/JunctionFile.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace roadnettablestest {

namespace {

using namespace table_definition_rows;

// One parameter of the suite: the accessors of a table's description, and the name that both
// labels the case and leads to its CSV files, so "Road" reads ":/roadnet/RoadFields.csv",
// "RoadIndices.csv" and "RoadColumns.csv".
struct TDefinition
{
    const char* Name;
    const TidaFields& (*Fields)();
    const TidaIndices& (*Indices)();
    const TWizardFields& (*Columns)();
    // Counted by hand, apart from both the code and the CSV file, so a field dropped from both of
    // them at once still fails.
    qsizetype FieldCount;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TDefinition; without it a failing case would print as raw bytes.
void PrintTo(const TDefinition& D, std::ostream* os) { *os << D.Name; }

// The plain TEST cases further down share this name but not this class. The parametrised ones run
// as "Tables/RoadNetDefinition", so the two groups do not clash, and GetParam is not available in
// the plain ones.
class RoadNetDefinition : public testing::TestWithParam<TDefinition>
{
};

TEST_P(RoadNetDefinition, FieldsIndicesAndColumnsAreThoseOfTheDescription)
{
    const TDefinition& d = GetParam();
    const QString base = QStringLiteral(":/roadnet/") + QString::fromLatin1(d.Name);
    const QList<QStringList> fields = Rows(base + QStringLiteral("Fields.csv"));
    // The sizes are asserted, not just expected, because the loops below use one index for both
    // lists and would run past the end of the shorter one.
    ASSERT_EQ(fields.size(), d.FieldCount);
    ASSERT_EQ(d.Fields().size(), fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i)
        EXPECT_EQ(FieldRow(d.Fields()[i]), fields[i]) << "field " << i + 1;
    const QList<QStringList> indices = Rows(base + QStringLiteral("Indices.csv"));
    ASSERT_EQ(d.Indices().size(), indices.size());
    for (qsizetype i = 0; i < indices.size(); ++i) {
        EXPECT_EQ(IndexRow(d.Indices()[i]), indices[i]);
        // These two flags are not compared through the CSV row but fixed here for all three
        // tables: each index ignores case and ascends.
        EXPECT_FALSE(d.Indices()[i].CaseSensitive);
        EXPECT_FALSE(d.Indices()[i].Descending);
    }
    const QList<QStringList> columns = Rows(base + QStringLiteral("Columns.csv"));
    ASSERT_EQ(d.Columns().size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // The comparison covers the first eleven cells of the row built from the code, which is
        // what a line of the CSV file has to hold; later cells are not checked.
        EXPECT_EQ(ColumnRow(d.Columns()[i]).mid(0, 11), columns[i]);
        // Columns follow the order of the fields, so a field inserted in the middle needs its
        // column at the same place.
        EXPECT_EQ(d.Columns()[i].Name, d.Fields()[i].Name) << "column " << i + 1;
    }
}

// The last argument turns the parameter's name into the test's name, so a new table needs a Name
// that is unique and made of letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Tables, RoadNetDefinition,
                         testing::Values(TDefinition{"RoadLap", RoadLapFields, RoadLapIndices, RoadLapWizards, 33},
                                         TDefinition{"Junction", JunctionFields, JunctionIndices, JunctionWizards, 15},
                                         TDefinition{"Road", RoadFields, RoadIndices, RoadWizards, 12}),
                         [](const testing::TestParamInfo<TDefinition>& i) { return std::string(i.param.Name); });

TEST(RoadNetDefinition, TableInformationOfTheThreeTables)
{
    const TidaTableInfo lap = TRoadLapFile::TableInfo(7, QStringLiteral("App"));
    EXPECT_EQ(lap.FileType, ftRdnRoadLap);
    // The bare number beside the enumerator pins its value: renumbering the enumeration would pass
    // the line above but fail here.
    EXPECT_EQ(int(lap.FileType), 53);
    EXPECT_EQ(lap.Version.Major, 2);
    EXPECT_EQ(lap.Version.Minor, 1);
    EXPECT_EQ(lap.RecordSize, 95);
    const TidaTableInfo junction = TJunctionFile::TableInfo(7, QStringLiteral("App"));
    EXPECT_EQ(int(junction.FileType), 54);
    EXPECT_EQ(junction.Version.Major, 2);
    EXPECT_EQ(junction.Version.Minor, 0);
    EXPECT_EQ(junction.RecordSize, 56);
    const TidaTableInfo road = TRoadFile::TableInfo(7, QStringLiteral("App"));
    EXPECT_EQ(int(road.FileType), 52);
    EXPECT_EQ(road.Version.Major, 1);
    EXPECT_EQ(road.Version.Minor, 0);
    EXPECT_EQ(road.RecordSize, 33);
    // Owner and application name are the two arguments handed in; they are checked on the road
    // table, while the other two tables are checked for type, version and record size.
    EXPECT_EQ(road.Owner, 7u);
    EXPECT_EQ(road.AppName, "App");
}

TEST(RoadNetDefinition, ClassAndCharacterTexts)
{
    EXPECT_EQ(RdnRoadClassCodes[rcHighWay], "D");
    EXPECT_EQ(RdnRoadClassCodes[rcMotorWay3], "III");
    // The leading space belongs to the text. The class column of the lap table shows it unchanged,
    // so trimming the name would break that test too.
    EXPECT_EQ(RdnRoadClassNames[rcMotorWay3], QString::fromUtf8(" Silnice III. třídy"));
    EXPECT_EQ(JunctionCharacterCodes[jcBorder], "H");
    EXPECT_EQ(JunctionCharacterNames[jsFlyowerNocossing], QString::fromUtf8("Křižovatka mimoúrov. bez křížení"));
    EXPECT_EQ(TrafficDirectionNames[tdBackward], QString::fromUtf8("směr zpět"));
}

// The street-network layer's sums for road laps, set by the test.
class TStnLengths : public TStnDouble
{
public:
    double RoadLapLength(const TRoadLap& Lap, TStreetLengthType Type) override
    {
        // The pair is packed into one number, so lap 4-5 is found under 4005. This is unique while
        // the second junction stays below 1000: 1-1005 and 2-5 would both give 2005. A pair or
        // type that was not set gives 0.
        return Lengths.value(qMakePair(Lap.Junction1 * 1000 + Lap.Junction2, int(Type)));
    }
    QHash<QPair<int32_t, int>, double> Lengths;
};

// The road-network layer: tails named by road and junction, road lengths
// summed over the laps of the given table, as the layer sums them.
class TRdnDouble : public ILayerRdn
{
public:
    TLayerType GetLayerType() override { return ltRdn; }
    QString TailName(const QString& RoadNumber, int32_t Junction) override
    {
        // Road and junction both go into the text, so the two tail columns of one lap can be told
        // apart: "I/38" with junction 4 gives "příčná I/38/4".
        return QStringLiteral("příčná %1/%2").arg(RoadNumber).arg(Junction);
    }
    // The map length sums MapLength over all laps of the road, the total sums Length over all of
    // them, and any other type sums Length over the laps with StatInclude set.
    double RoadLength(const QString& RoadNumber, TRoadLengthType Type) override
    {
        TRoadLapsInfo laps;
        // The list is complete before the loop starts, so the reads by pair inside the loop may
        // move the table's position without losing laps.
        Laps->RoadLaps(RoadNumber, laps);
        double sum = 0;
        for (const TRoadLapInfo& l : laps) {
            TRoadLapRec rec;
            Laps->ReadRoadLap(l.RoadLap, rec);
            if (Type == rlMap)
                sum += rec.MapLength;
            else if (Type == rlTotal || rec.StatInclude)
                sum += rec.Length;
        }
        return sum;
    }
    // Has to be set before a road length is asked for, since RoadLength uses it unchecked. A test
    // that needs just the tail names can leave it empty.
    IRoadLapFilePtr Laps;
};

// Three empty tables in the database of the street-lap store, each opened through its own file
// class, with Docs answering for the documents table. The layers are not set here: a test adds
// them when it wants the calculated columns filled.
class RoadNetStore : public StreetLapStore
{
protected:
    void SetUp() override
    {
        StreetLapStore::SetUp();
        Docs = std::make_shared<TDocsDouble>();
        // Installed before the tables are opened, so that their requests for a documents table
        // reach this function, are noted in DocsAsked and are answered with the double.
        FAttach = std::make_unique<TAttachGuard>(
            [this](const QString&, const QString& Database, const QString& Table, const QString&) -> IDocumentLinkFilePtr {
                DocsAsked << Database + u'/' + Table;
                return Docs;
            });
        Create(RoadLapTableName, RoadLapFields(), RoadLapIndices(), TRoadLapFile::TableInfo(7, "Karbolinex"));
        Create(JunctionTableName, JunctionFields(), JunctionIndices(), TJunctionFile::TableInfo(7, "Karbolinex"));
        Create(RoadTableName, RoadFields(), RoadIndices(), TRoadFile::TableInfo(7, "Karbolinex"));
        TIdaError e;
        Laps = TRoadLapFile::Open(Db, RoadLapTableName, e);
        ASSERT_TRUE(Laps) << IdaErrorToStr(e).toStdString();
        Junctions = TJunctionFile::Open(Db, JunctionTableName, e);
        ASSERT_TRUE(Junctions) << IdaErrorToStr(e).toStdString();
        Roads = TRoadFile::Open(Db, RoadTableName, e);
        ASSERT_TRUE(Roads) << IdaErrorToStr(e).toStdString();
    }
    // The reverse of SetUp: the tables are let go first, then the guard, whose function holds this
    // fixture's pointer, and last the store they all live in.
    void TearDown() override
    {
        Laps.reset();
        Junctions.reset();
        Roads.reset();
        FAttach.reset();
        StreetLapStore::TearDown();
    }
    void Create(const QString& Name, const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& Info)
    {
        // A failed assertion here leaves just this helper, not SetUp; a table that was not created
        // then shows up again at its Open, which does end SetUp.
        ASSERT_TRUE(Ida->TableCreate(Session, Db, Name, QString(), Fields, Indices, Info, false, QString()))
            << Ida->GetLastErrorText().toStdString();
    }
    // A lap with the fields the tests vary; the rest keep their defaults or one fixed class.
    // IdtNumber becomes the last part of the graphic identifier, the number under which the
    // documents double counts.
    static TRoadLapRec Lap(const char* Road, int32_t J1, int32_t J2, int32_t Order, int32_t IdtNumber)
    {
        TRoadLapRec r;
        r.Idt = TGrfIdt::Make(2, 5, 0, IdtNumber);
        r.RoadLap = MakeRoadLap(J1, J2);
        r.RoadNumber = QString::fromUtf8(Road);
        r.RoadOrder = Order;
        r.RoadClass = rcMotorWay1;
        return r;
    }
    // The display value of a column of the record the table stands on.
    QVariant Shown(const IidaFilePtr& File, const char* Column)
    {
        // Reads at the current position and does not move, so the caller has to place the table
        // first, as the tests do with First().
        IidaDataSource& t = *File->GetDataSource();
        TidaRecordBuffer record(File->GetDataSource());
        EXPECT_TRUE(t.RecordRead(record.Data(), false));
        return t.GetValue(record.Data(), QString::fromLatin1(Column));
    }
    QString ActiveIndex(const IidaFilePtr& File) const { return File->GetDataSource()->GetActiveIndex(); }

    std::shared_ptr<TDocsDouble> Docs;
    QStringList DocsAsked;
    IRoadLapFilePtr Laps;
    IJunctionFilePtr Junctions;
    IRoadFilePtr Roads;

private:
    std::unique_ptr<TAttachGuard> FAttach;
};

QStringList Numbers(const TRoadLapsInfo& Laps)
{
    QStringList list;
    for (const TRoadLapInfo& l : Laps)
        list << RoadLapToStr(l.RoadLap);
    return list;
}

TEST_F(RoadNetStore, EveryTableAttachesTheRoadNetworksDocumentsWhateverItsName)
{
    // One request for each table opened in SetUp, all for the same name: the documents table is
    // not derived from the name of the table that asks.
    EXPECT_EQ(DocsAsked, (QStringList{Db + "/RoadNet_Doc", Db + "/RoadNet_Doc", Db + "/RoadNet_Doc"}));
}

TEST_F(RoadNetStore, LapsReadByObjectAndByPairInTheirOrderOnly)
{
    TRoadLapRec lap = Lap("D1", 10, 20, 1, 501);
    // Mixed on purpose: the text below lists 55 and 65 and leaves out the negative number and the
    // zero, so unused places may lie between used ones.
    lap.Inter = {55, -3, 0, 65};
    lap.Stat = TStationing{true, 1.5f, 2.25f};
    lap.MapLength = 1234.5;
    lap.Length = 1200.25;
    lap.RoadChar = "a";
    lap.RoadDirection = tdForward;
    lap.Comment = QString::fromUtf8("úsek u Čáslavi");
    ASSERT_TRUE(Laps->AddRoadLap(lap, false));
    TRoadLapRec read;
    ASSERT_TRUE(Laps->ReadRoadLap(lap.Idt, read));
    EXPECT_EQ(read, lap);
    ASSERT_TRUE(Laps->ReadRoadLap(MakeRoadLap(10, 20), read));
    EXPECT_EQ(read, lap);
    EXPECT_EQ(RoadLapInterToStr(read), "E55, E65");
    // The pair is a directed key, so 20-10 is not found although 10-20 is stored.
    EXPECT_FALSE(Laps->ReadRoadLap(MakeRoadLap(20, 10), read));
    // The record still held the lap read before. After the miss it has the pair that was asked for
    // and an empty road number, so old values do not survive a failed read.
    EXPECT_EQ(read.RoadLap, MakeRoadLap(20, 10));
    EXPECT_TRUE(read.RoadNumber.isEmpty());
    EXPECT_FALSE(Laps->ReadRoadLap(TGrfIdt::Make(2, 5, 0, 999), read));
    // A second lap of the same pair is refused by the primary index.
    EXPECT_FALSE(Laps->AddRoadLap(Lap("D1", 10, 20, 2, 502), false));
}

TEST_F(RoadNetStore, RoadLapsInRoadOrderAndThePrimaryIndexBackWithoutRange)
{
    // Added out of order, with "D11" beside "D1": the result has to follow RoadOrder, and the
    // longer number must not slip in by its common beginning.
    for (const TRoadLapRec& r : {Lap("D1", 30, 40, 3, 1), Lap("D1", 10, 20, 1, 2), Lap("D11", 1, 2, 1, 3),
                                 Lap("D1", 20, 30, 2, 4), Lap("E55", 5, 6, 1, 5)})
        ASSERT_TRUE(Laps->AddRoadLap(r, false));
    TRoadLapsInfo laps;
    Laps->RoadLaps("D1", laps);
    EXPECT_EQ(Numbers(laps), (QStringList{"10 - 20", "20 - 30", "30 - 40"}));
    ASSERT_EQ(laps.size(), 3);
    EXPECT_EQ(laps[0].RoadNumber, "D1");
    EXPECT_EQ(laps[0].RoadClass, rcMotorWay1);
    EXPECT_EQ(laps[0].Idt, TGrfIdt::Make(2, 5, 0, 2));
    // Listing a road leaves the table on its primary index and without a range. With the range
    // left on, the count below would be 3, the laps of "D1", instead of 5.
    EXPECT_EQ(ActiveIndex(Laps), "Junction1");
    EXPECT_EQ(Laps->GetDataSource()->GetRecordCount(), 5);
    // The list still holds three laps from the call before, so an empty result shows that it is
    // cleared for an empty number as well as for an unknown one.
    Laps->RoadLaps("", laps);
    EXPECT_TRUE(laps.isEmpty());
    Laps->RoadLaps("X9", laps);
    EXPECT_TRUE(laps.isEmpty());
}

TEST_F(RoadNetStore, AJunctionsShoulderListsStartsThenEndsAndALoopTwice)
{
    for (const TRoadLapRec& r : {Lap("1", 7, 9, 1, 1), Lap("1", 3, 7, 2, 2), Lap("2", 7, 1, 1, 3),
                                 Lap("3", 7, 7, 1, 4), Lap("4", 8, 9, 1, 5)})
        ASSERT_TRUE(Laps->AddRoadLap(r, false));
    TRoadLapsInfo laps;
    Laps->JunctionShoulder(7, laps);
    // Laps starting at 7 come first, ordered by their end (1, 7, 9), then laps ending at 7,
    // ordered by their start (3, 7). The loop 7-7 meets both conditions and is listed twice; 8-9
    // meets neither.
    EXPECT_EQ(Numbers(laps), (QStringList{"7 - 1", "7 - 7", "7 - 9", "3 - 7", "7 - 7"}));
    EXPECT_EQ(Laps->GetDataSource()->GetRecordCount(), 5) << "no range may remain";
    Laps->JunctionShoulder(0, laps);
    EXPECT_TRUE(laps.isEmpty());
    Laps->JunctionShoulder(123, laps);
    EXPECT_TRUE(laps.isEmpty());
}

TEST_F(RoadNetStore, WritingStampsTheUpdateAndANewLapsCreation)
{
    Asc->Time = 45000.5;
    TRoadLapRec lap = Lap("I/38", 1, 2, 1, 11);
    // No lap 1-2 exists yet, so this write adds it and stamps creation and update alike with the
    // time and user of the doubles.
    ASSERT_TRUE(Laps->WriteRoadLap(lap, true));
    TRoadLapRec read;
    ASSERT_TRUE(Laps->ReadRoadLap(lap.RoadLap, read));
    EXPECT_EQ(read.History.CreationTime, 45000.5);
    EXPECT_EQ(read.History.CreationUser, 42u);
    EXPECT_EQ(read.History.UpdateTime, 45000.5);
    Asc->Time = 45001.0;
    Admin->User = 43;
    read.Comment = "změna";
    // The pair exists now, so the same call changes the record. Time and user have moved on in
    // between, which shows that the update stamp follows them while the creation stamp keeps
    // 45000.5 and user 42.
    ASSERT_TRUE(Laps->WriteRoadLap(read, true));
    ASSERT_TRUE(Laps->ReadRoadLap(lap.RoadLap, read));
    EXPECT_EQ(read.Comment, QString::fromUtf8("změna"));
    EXPECT_EQ(read.History.CreationTime, 45000.5);
    EXPECT_EQ(read.History.CreationUser, 42u);
    EXPECT_EQ(read.History.UpdateTime, 45001.0);
    EXPECT_EQ(read.History.UpdateUser, 43u);
    EXPECT_TRUE(Laps->DeleteRoadLap(lap.RoadLap));
    // Deleting what is no longer there reports failure, so a caller can tell it from a deletion
    // that took place.
    EXPECT_FALSE(Laps->DeleteRoadLap(lap.RoadLap));
    EXPECT_FALSE(Laps->ReadRoadLap(lap.RoadLap, read));
}

TEST_F(RoadNetStore, LapColumnsShowTextsSumsAndDocuments)
{
    TRoadLapRec lap = Lap("I/38", 4, 5, 1, 77);
    lap.RoadClass = rcMotorWay3;
    lap.RoadDirection = tdBackward;
    ASSERT_TRUE(Laps->AddRoadLap(lap, false));
    Admin->UserNames.insert(0, QStringLiteral("nikdo"));
    Laps->GetDataSource()->First();
    // Without the layers the calculated columns are empty or 0.
    EXPECT_EQ(Shown(Laps, "Tail1").toString(), "");
    EXPECT_EQ(Shown(Laps, "StnLengthInv").toLongLong(), 0);
    EXPECT_EQ(Shown(Laps, "Documents").toInt(), 0);
    EXPECT_EQ(Shown(Laps, "RoadClass").toString(), QString::fromUtf8(" Silnice III. třídy"));
    EXPECT_EQ(Shown(Laps, "RoadDirection").toString(), QString::fromUtf8("směr zpět"));
    auto stn = std::make_shared<TStnLengths>();
    // 4005 is lap 4-5 in the key of TStnLengths. The fractions are chosen to show rounding to the
    // nearest whole number: 10.6 becomes 11, where cutting off would give 10, and 99.4 becomes 99.
    stn->Lengths.insert(qMakePair(4005, int(slInventory)), 10.6);
    stn->Lengths.insert(qMakePair(4005, int(slMap)), 99.4);
    Layers->SetLayer(ltStn, stn);
    auto rdn = std::make_shared<TRdnDouble>();
    Layers->SetLayer(ltRdn, rdn);
    // 77 is the number in the lap's graphic identifier, by which the documents are counted;
    // neither the pair nor the road number plays a part.
    Docs->Counts.insert(77, 2);
    EXPECT_EQ(Shown(Laps, "Tail1").toString(), QString::fromUtf8("příčná I/38/4"));
    EXPECT_EQ(Shown(Laps, "Tail2").toString(), QString::fromUtf8("příčná I/38/5"));
    EXPECT_EQ(Shown(Laps, "StnLengthInv").toLongLong(), 11);
    EXPECT_EQ(Shown(Laps, "StnLengthMap").toLongLong(), 99);
    // No total was set for this lap, so the double's 0 comes through.
    EXPECT_EQ(Shown(Laps, "StnLengthTotal").toLongLong(), 0);
    EXPECT_EQ(Shown(Laps, "Documents").toInt(), 2);
    EXPECT_EQ(Docs->LastIdt, lap.Idt);
    EXPECT_EQ(Docs->LastTopic, "*");
}

TEST_F(RoadNetStore, JunctionsReadWrittenAndDeletedByNumber)
{
    TJunctionRec rec;
    EXPECT_FALSE(Junctions->ReadJunction(5, rec));
    // As with laps, a miss leaves the key that was asked for in the record and the other fields
    // empty.
    EXPECT_EQ(rec.JunctionNumber, 5);
    EXPECT_TRUE(rec.JunctionNumRD.isEmpty());
    TJunctionRec j;
    j.Idt = TGrfIdt::Make(1, 6, 0, 900);
    j.JunctionNumber = 5;
    j.JunctionCharacter = jcStateBorder;
    j.JunctionNumRD = "A123";
    j.MainRoadNumber = "D1";
    j.History = THistoryRec{100.0, 3, 200.0, 4};
    ASSERT_TRUE(Junctions->WriteJunction(j, false));
    ASSERT_TRUE(Junctions->ReadJunction(5, rec));
    EXPECT_EQ(rec, j) << "without SetHistory the caller's stamps stay";
    Junctions->GetDataSource()->First();
    EXPECT_EQ(Shown(Junctions, "JunctionCharacter").toString(), QString::fromUtf8("Státní hranice"));
    EXPECT_EQ(Shown(Junctions, "MainRoadNumber").toString(), "D1");
    j.Comment = "x";
    // Writing an existing number replaces its record, so the count stays at 1; AddJunction below
    // refuses the same number instead.
    ASSERT_TRUE(Junctions->WriteJunction(j, false));
    EXPECT_EQ(Junctions->GetDataSource()->GetRecordCount(), 1);
    EXPECT_FALSE(Junctions->AddJunction(j, false)) << "the number is the unique key";
    EXPECT_TRUE(Junctions->DeleteJunction(5));
    EXPECT_FALSE(Junctions->DeleteJunction(5));
}

TEST_F(RoadNetStore, RoadNamesBeginningWithAPatternWithoutRegardToCase)
{
    // "Cheb" and "Chrudim" begin with the Czech letter "ch", "Džbánov" with "dž"; both have to be
    // found under their first character alone. "CX1" is there to match "C_1" if the underscore
    // were taken as a wildcard.
    for (const char* n : {"D1", "D11", "Džbánov", "E55", "Chrudim", "Cheb", "C_1", "CX1", "h2"})
        ASSERT_TRUE(Roads->AddRoad(TRoadRec{QString::fromUtf8(n), rcUnknown, QString(), THistoryRec()}, false)) << n;
    auto names = [&](const QString& Pattern, TMatchMode Mode) {
        const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("road-list"));
        // Each road found is added as a child element under the given name, with the road number
        // in its "name" value; the document starts empty for each call.
        Roads->FindNames(Pattern, Mode, QStringLiteral("road"), doc->DocumentElement());
        QStringList list;
        for (int i = 0; i < doc->DocumentElement()->ChildCount(); ++i) {
            const IXmlNodePtr item = doc->DocumentElement()->GetChildNodes(i);
            EXPECT_EQ(item->Name(), "road");
            list << item->GetChildValues(QStringLiteral("name")).toString();
        }
        // Sorted by character code, so the test does not depend on the order of the table. That is
        // why "CX1" comes before "C_1" and both before "Cheb" in the expected lists.
        list.sort();
        return list;
    };
    const QStringList d{"D1", "D11", QString::fromUtf8("Džbánov")};
    EXPECT_EQ(names("D", mmStartsWith), d);
    EXPECT_EQ(names("d", mmStartsWith), d);
    EXPECT_EQ(names("C", mmStartsWith), (QStringList{"CX1", "C_1", "Cheb", "Chrudim"}));
    EXPECT_EQ(names("C_", mmStartsWith), (QStringList{"C_1"})) << "a wildcard stands for itself";
    EXPECT_EQ(names("", mmStartsWith).size(), 9);
    EXPECT_EQ(names("zz", mmContains).size(), 9) << "the contains mode lists every road";
    TRoadRec rec;
    // A road outside the last patterns is still read by its number, and the full count follows:
    // the search has to take its filter off again.
    EXPECT_TRUE(Roads->ReadRoad("E55", rec));
    EXPECT_EQ(Roads->GetDataSource()->GetRecordCount(), 9) << "no filter may remain";
}

TEST_F(RoadNetStore, RoadLengthsComeFromItsLapsThroughTheLayer)
{
    ASSERT_TRUE(Roads->AddRoad(TRoadRec{"II/125", rcMotorWay2, QString(), THistoryRec()}, false));
    TRoadLapRec a = Lap("II/125", 1, 2, 1, 1);
    a.Length = 100.4;
    a.MapLength = 90;
    TRoadLapRec b = Lap("II/125", 2, 3, 2, 2);
    b.Length = 50.3;
    b.MapLength = 45;
    ASSERT_TRUE(Laps->AddRoadLap(a, false));
    ASSERT_TRUE(Laps->AddRoadLap(b, false));
    Roads->GetDataSource()->First();
    EXPECT_EQ(Shown(Roads, "LengthTotal").toLongLong(), 0) << "without the layer";
    auto rdn = std::make_shared<TRdnDouble>();
    // Set before the layer is registered, because from then on the length columns call RoadLength,
    // which reads this table.
    rdn->Laps = Laps;
    Layers->SetLayer(ltRdn, rdn);
    // The lap helper leaves StatInclude at its default, so neither lap passes the condition in
    // RoadLength and the sum is 0.
    EXPECT_EQ(Shown(Roads, "LengthInv").toLongLong(), 0) << "no lap counts into the stationing";
    // 100.4 + 50.3 = 150.7, shown as 151. Rounding each lap before adding would give 150, so the
    // sum has to be rounded last.
    EXPECT_EQ(Shown(Roads, "LengthTotal").toLongLong(), 151);
    EXPECT_EQ(Shown(Roads, "LengthMap").toLongLong(), 135);
    EXPECT_EQ(Shown(Roads, "RoadClass").toString(), QString::fromUtf8("Silnice II. třídy"));
    // A road record has no graphic identifier of its own; RoadNumberToIdt makes one from the road
    // number, and its documents are kept under that.
    Docs->Counts.insert(RoadNumberToIdt("II/125").Number, 3);
    EXPECT_EQ(Shown(Roads, "Documents").toInt(), 3);
    EXPECT_EQ(Docs->LastIdt, RoadNumberToIdt("II/125"));
}

TEST_F(RoadNetStore, RoadsWrittenWithTheirStampsAndDeletedByNumber)
{
    Asc->Time = 44000.0;
    TRoadRec road{"R35", rcSpeedWay, QStringLiteral("obchvat"), THistoryRec()};
    ASSERT_TRUE(Roads->WriteRoad(road, true));
    TRoadRec read;
    ASSERT_TRUE(Roads->ReadRoad("R35", read));
    EXPECT_EQ(read.History.CreationTime, 44000.0);
    EXPECT_EQ(read.History.UpdateUser, 42u);
    // "R3" is the beginning of the stored "R35" but must not find it, neither here nor in the
    // deletion below.
    EXPECT_FALSE(Roads->ReadRoad("R3", read));
    // Unlike a lap or a junction, a road that is not found leaves its key empty too, so the caller
    // cannot take the number from the record after a miss.
    EXPECT_TRUE(read.RoadNumber.isEmpty());
    EXPECT_FALSE(Roads->DeleteRoad("R3"));
    EXPECT_TRUE(Roads->DeleteRoad("R35"));
    karbo::test::LogCapture log;
    EXPECT_TRUE(Roads->AddRoad(road, false));
    // The second add meets the unique road number; it returns false and also leaves the error text
    // in the log, which is why the capture starts before it.
    EXPECT_FALSE(Roads->AddRoad(road, false));
    EXPECT_TRUE(log.Lines().contains(QString::fromUtf8("TRoadFile: Chyba při přidávání silnice")));
}

TEST_F(RoadNetStore, ATemporaryRoadTableIsNamedByTheDatabaseAndEmpty)
{
    TIdaError e;
    const IRoadFilePtr temp = TRoadFile::OpenTemp(Db, RoadTableName, e);
    ASSERT_TRUE(temp) << IdaErrorToStr(e).toStdString();
    const QString name = temp->GetDataSource()->GetName();
    // The name starts with that of the stored table but sits in angle brackets, so just its two
    // ends are checked and not what stands between.
    EXPECT_TRUE(name.startsWith("<RoadNet_Roa")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(">")) << name.toStdString();
    EXPECT_EQ(temp->GetDataSource()->GetRecordCount(), 0);
    EXPECT_TRUE(temp->AddRoad(TRoadRec{"D1", rcHighWay, QString(), THistoryRec()}, false));
    // Roads is the stored table under the same base name, still empty after the temporary one took
    // a record.
    EXPECT_EQ(Roads->GetDataSource()->GetRecordCount(), 0) << "the stored table is not touched";
}

TEST_F(RoadNetStore, AnOlderLapTableOpensWithItsValuesUnderTodaysNames)
{
    // The lap table of an older version: stationing flags under their old
    // names, the map length in "Length" and today's length in "LengthStan".
    TidaFields old;
    for (const TidaField& f : RoadLapFields()) {
        // Calculated columns are not stored, so the older table is built from the data fields
        // alone.
        if (f.Mode != fmData)
            continue;
        TidaField o = f;
        // The old names tell the current description where to look for earlier values; the table
        // built here must not carry them itself.
        o.OldName.clear();
        if (f.Name == "StatInclude")
            o.Name = "StanInclude";
        else if (f.Name == "StatSwap")
            o.Name = "StanSwap";
        else if (f.Name == "MapLength")
            o.Name = "Length";
        else if (f.Name == "Length")
            o.Name = "LengthStan";
        old << o;
    }
    TidaIndices indices = RoadLapIndices();
    TidaTableInfo info = TRoadLapFile::TableInfo(7, "Karbolinex");
    // One minor step below the 2.1 that TableInfo gives today, which marks the table as older when
    // it is opened.
    info.Version = TVersion::Make(2, 0);
    ASSERT_TRUE(Ida->TableCreate(Session, Db, "OldLaps", QString(), old, indices, info, false, QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        // Opened as a plain table, not through TRoadLapFile, so that the record can be written
        // under the old names.
        IidaTablePtr raw = Ida->TableOpen(Session, Db, "OldLaps", QString());
        ASSERT_TRUE(raw);
        TidaRecordBuffer r(raw);
        r.Set("Junction1", 1);
        r.Set("Junction2", 2);
        r.Set("RoadNumber", QStringLiteral("D1"));
        r.Set("StanInclude", true);
        r.Set("StanSwap", true);
        r.Set("Length", 321.5);
        r.Set("LengthStan", 300.25);
        ASSERT_TRUE(raw->RecordAdd(r.Data())) << raw->GetLastErrorText().toStdString();
        // Closed, and its buffer gone with the block, before TRoadLapFile opens the same table and
        // has to convert it.
        raw->Close();
    }
    TIdaError e;
    const IRoadLapFilePtr laps = TRoadLapFile::Open(Db, "OldLaps", e);
    ASSERT_TRUE(laps) << IdaErrorToStr(e).toStdString();
    TRoadLapRec rec;
    ASSERT_TRUE(laps->ReadRoadLap(MakeRoadLap(1, 2), rec));
    EXPECT_TRUE(rec.StatInclude);
    EXPECT_TRUE(rec.Stat.Swap);
    // 321.5 was written as "Length" and comes back as the map length, 300.25 as "LengthStan" and
    // comes back as Length.
    EXPECT_DOUBLE_EQ(rec.MapLength, 321.5);
    EXPECT_DOUBLE_EQ(rec.Length, 300.25);
}

TEST(RoadNetWithoutDatabase, TheTablesAreNotReachedAndTheLogSaysWhy)
{
    const IMapInterfacePtr saved = Map;
    // The global map is replaced by a new one without a database. The checks that follow are
    // expectations, not assertions, because an early return would skip the line that puts the
    // saved map back and spoil later tests.
    Map = TMapInterface::Create();
    karbo::test::LogCapture log;
    EXPECT_FALSE(TRoadLapFile::Attach("RoadNet", RoadLapTableName));
    TIdaError e;
    EXPECT_FALSE(TRoadLapFile::Open("RoadNet", RoadLapTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TJunctionFile::Open("RoadNet", JunctionTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    // The temporary road table fails with the same error number as the stored ones, and its log
    // line is found below by "TRoadFile.Open".
    EXPECT_FALSE(TRoadFile::OpenTemp("RoadNet", RoadTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    // Lines of three kinds are joined, so the test asks that the reason is logged and not at which
    // level.
    const QString lines = log.Lines().join(u'\n') + log.Lines(mtWrn).join(u'\n') + log.Lines(mtInf).join(u'\n');
    EXPECT_TRUE(lines.contains("TRoadLapFile.Open")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("TJunctionFile.Open")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("TRoadFile.Open")) << lines.toStdString();
    Map = saved;
}

} // namespace

} // namespace roadnettablestest
