// The display values of the street-lap table's coded and calculated columns,
// through the table's own record access on a real store, with doubles of the
// street-network, cadastre and district layers, the system administration
// and the documents-link table; and the filter catalogue's conditions on the
// section's state.
#include "StreetLapFixture.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <functional>
#include <ostream>

namespace streetlapvaluestest {

namespace {

// What a case may change before the table opens.
struct TWorld
{
    // A reference to the test's own record, so what Prepare writes is what RecToRecord later turns
    // into the table's record.
    TStreetLapRec& Rec;
    std::shared_ptr<TStnDouble> Stn;
    // The same layer manager double that the fixture filled; erasing an entry here takes the layer
    // away before the table opens.
    std::shared_ptr<TLayersDouble> Layers;
    // When false, the test installs an empty attach procedure, and the document count is expected
    // to be 0.
    bool OwnDocuments = true;
    // When true, the file is closed before its data source is asked for, so the value is read from
    // a closed table.
    bool CloseFirst = false;
};

// One row of the value test: the field to read, how to change the world first, and the text that
// must come out.
struct ValueCase
{
    const char* Name;
    const char* Field;
    // Runs after SetUp has filled the doubles and before the table is opened, so it may change the
    // record, the layers, the text lists or the switches above.
    std::function<void(TWorld&)> Prepare;
    const char* Expected; // "<null>" for a value left empty
};
// googletest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.Name; }

// Keeps a null value apart from an empty text: an unknown street number gives "", while a class
// outside the categories leaves Category null and gives "<null>".
QString Show(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// Fills each double with a few known codes, so that a case can pick a code that is found or one
// that is not.
class StreetLapValue : public StreetLapStore, public testing::WithParamInterface<ValueCase>
{
protected:
    void SetUp() override
    {
        // The base comes first, because the steps below use the store, Layers and Admin inherited
        // from it.
        StreetLapStore::SetUp();
        CreateTable();
        Stn = std::make_shared<TStnDouble>();
        // Only street 17 has a name, the street of the test's default record; 18 is therefore an
        // unknown street.
        Stn->Streets = {{17, QStringLiteral("Národní")}};
        Stn->Providers = {{1, QStringLiteral("TSK")}, {2, QStringLiteral("Městská část")}, {4, QStringLiteral("Soukromník")}};
        Stn->CommunicationTypes = {{8, QStringLiteral("Sběrná")}};
        Stn->BuildingTypes = {{9, QStringLiteral("Dlážděná")}};
        // Each entry is "bit number=text". A record value is read as a bit mask against these
        // numbers: 10 = 2 + 8 sets bits 1 and 3, which gives "A, C".
        Stn->NetTypes = {QStringLiteral("1=A"), QStringLiteral("2=B"), QStringLiteral("3=C")};
        auto cad = std::make_shared<TCadDouble>();
        cad->Names = {{727, QStringLiteral("Nové Město")}};
        auto dst = std::make_shared<TDstDouble>();
        dst->Names = {{12, QStringLiteral("Praha 1")}};
        Layers->SetLayer(ltStn, Stn);
        Layers->SetLayer(ltCad, cad);
        Layers->SetLayer(ltDst, dst);
        Admin->UserNames = {{42, QStringLiteral("Jan Novák")}, {3, QStringLiteral("Eva Malá")}};
        Docs = std::make_shared<TDocsDouble>();
        // Three documents for object number 5, the last argument of Lap() in the tests; any other
        // number, such as 6, has no entry and must count as 0.
        Docs->Counts = {{5, 3}};
    }
    std::shared_ptr<TStnDouble> Stn;
    std::shared_ptr<TDocsDouble> Docs;
};

TEST_P(StreetLapValue, Shows)
{
    // Street 17, end crossings 101 and 102, object number 5. The expected texts "konec 17/101" and
    // "úsek 101 - 102 s ulicí" are made from these.
    TStreetLapRec rec = Lap(17, 101, 102, 5);
    rec.Comment = QStringLiteral("poznámka");
    // 12.5 has an exact binary form, so the float turns into the text "12.5" without stray digits.
    rec.MapLength = 12.5f;
    TWorld world{rec, Stn, Layers};
    // Has to come before the attach guard and OpenTable, since both depend on what the case has
    // changed.
    GetParam().Prepare(world);

    // Installed before the table opens and held to the end of the test. The attach procedure also
    // checks that the lap table asks for its documents in its own database and under the table
    // name "StreetNet_Doc".
    TAttachGuard attach(world.OwnDocuments ? TDocumentLinkFile::TAttachProc(
                                                 [this](const QString&, const QString& Database, const QString& Table,
                                                        const QString&) -> IDocumentLinkFilePtr {
                                                     EXPECT_EQ(Database, Db);
                                                     EXPECT_EQ(Table, QStringLiteral("StreetNet_Doc"));
                                                     return Docs;
                                                 })
                                           : TDocumentLinkFile::TAttachProc());
    const IStreetLapFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    // Closing only ends the access; the file object stays alive through the pointer, and it must
    // still hand out a data source.
    if (world.CloseFirst)
        file->Close();
    const IidaDataSourcePtr table = file->GetDataSource();
    ASSERT_TRUE(table);
    // The record goes only into a buffer and is never posted to the table. The value then comes
    // from GetValue alone, which covers coded and calculated columns in the same way.
    TidaRecordBuffer record(table);
    std::dynamic_pointer_cast<TStreetLapFile>(file)->RecToRecord(rec, record.Data());
    EXPECT_EQ(Show(table->GetValue(record.Data(), QString::fromLatin1(GetParam().Field))),
              QString::fromUtf8(GetParam().Expected));
}

// For the cases that read the default record as it stands.
void Nothing(TWorld&) {}

// The coded columns show three outcomes. A code found in its layer gives the text (727 gives "Nové
// Město"), an unknown code gives an empty text (728), and a missing layer leaves the number itself
// ("727"). Codes outside a fixed enumeration mostly keep their number too, as class 20 does.
const ValueCase ValueCases[] = {
    {"StreetName", "StreetNumber", Nothing, "Národní"},
    {"UnknownStreet", "StreetNumber", [](TWorld& w) { w.Rec.StreetNumber = 18; }, ""},
    {"StreetWithoutLayer", "StreetNumber", [](TWorld& w) { w.Layers->Layers.erase(ltStn); }, "17"},
    {"Tail1", "Tail1", Nothing, "konec 17/101"},
    {"Tail2", "Tail2", Nothing, "konec 17/102"},
    {"LapName", "StreetLapName", Nothing, "úsek 101 - 102 s ulicí"},
    {"ClassText", "CommunicationClass", [](TWorld& w) { w.Rec.CommunicationClass = ccRoad1; },
     "Místní komunikace I. třídy"},
    {"ClassOutsideKeepsNumber", "CommunicationClass", [](TWorld& w) { w.Rec.CommunicationClass = TCommunicationClass(20); },
     "20"},
    {"Category13", "Category", [](TWorld& w) { w.Rec.CommunicationClass = ccSpeedRoad; }, "Místní komunikace"},
    {"Category0", "Category", Nothing, "Nezařazeno"},
    {"CategoryHighway", "Category", [](TWorld& w) { w.Rec.CommunicationClass = ccHighWayII; }, "Dálnice"},
    {"CategoryOutsideLeft", "Category", [](TWorld& w) { w.Rec.CommunicationClass = TCommunicationClass(14); },
     "<null>"},
    {"RepairState", "StreetLapState", [](TWorld& w) { w.Rec.StreetLapState = 1; }, "1=Výborný"},
    {"RepairState5", "StreetLapState", [](TWorld& w) { w.Rec.StreetLapState = 5; }, "5=Havarijní"},
    {"ConstructionState2", "StreetLapState",
     [](TWorld& w) {
         // The state column reads its texts from this replaceable list, so the same code 2 now
         // shows a construction state instead of a repair state.
         StreetLapStateTexts = ConstructionStateTexts;
         w.Rec.StreetLapState = 2;
     },
     "2=Ve výstavbě"},
    {"ConstructionState5PastTheList", "StreetLapState",
     [](TWorld& w) {
         // The construction list ends at code 2, so code 5 finds nothing and gives an empty text,
         // though the repair list has "5=Havarijní".
         StreetLapStateTexts = ConstructionStateTexts;
         w.Rec.StreetLapState = 5;
     },
     ""},
    {"FunctionalClass", "FunctionalClass", [](TWorld& w) { w.Rec.FunctionalClass = fcC1; }, "D1"},
    {"FunctionalClassOutsideKeepsNumber", "FunctionalClass",
     [](TWorld& w) { w.Rec.FunctionalClass = TFunctionalClass(9); }, "9"},
    {"ProviderDrive", "ProviderDrive", [](TWorld& w) { w.Rec.Provider.Drive = 2; }, "Městská část"},
    {"ProviderLeft", "ProviderLeftSidewalk", [](TWorld& w) { w.Rec.Provider.LeftSidewalk = 1; }, "TSK"},
    {"OwnerRight", "OwnerRightSidewalk", [](TWorld& w) { w.Rec.Owner.RightSidewalk = 4; }, "Soukromník"},
    {"UnknownProvider", "OwnerDrive", [](TWorld& w) { w.Rec.Owner.Drive = 99; }, ""},
    {"CommunicationType", "CommunicationType", [](TWorld& w) { w.Rec.CommunicationType = 8; }, "Sběrná"},
    {"BuildingType", "BuildingType", [](TWorld& w) { w.Rec.BuildingType = 9; }, "Dlážděná"},
    {"TrafficDirection", "TrafficDirection", [](TWorld& w) { w.Rec.TrafficDirection = tdForward; }, "směr tam"},
    {"TrafficDirectionOutsideKeepsNumber", "TrafficDirection", [](TWorld& w) { w.Rec.TrafficDirection = 3; }, "3"},
    {"StreetNetTypeBits1And3", "StreetNetType", [](TWorld& w) { w.Rec.StreetNetType = 10; }, "A, C"},
    {"StreetNetTypeNone", "StreetNetType", Nothing, ""},
    {"StreetNetTypeInListOrder", "StreetNetType",
     [](TWorld& w) {
         // The list is deliberately out of numeric order. 11 = 1 + 2 + 8 sets bits 0, 1 and 3, and
         // the result "C, Z, A" follows the list, not the bits.
         w.Stn->NetTypes = {QStringLiteral("3=C"), QStringLiteral("0=Z"), QStringLiteral("1=A")};
         w.Rec.StreetNetType = 11;
     },
     "C, Z, A"},
    {"Cadaster", "Cadaster", [](TWorld& w) { w.Rec.Cadaster = 727; }, "Nové Město"},
    {"UnknownCadaster", "Cadaster", [](TWorld& w) { w.Rec.Cadaster = 728; }, ""},
    {"CadasterWithoutLayerKeepsNumber", "Cadaster",
     [](TWorld& w) {
         w.Rec.Cadaster = 727;
         // The code would be found if the layer were there, so this tells a missing layer (number
         // kept) from an unknown code (empty text).
         w.Layers->Layers.erase(ltCad);
     },
     "727"},
    {"District", "District", [](TWorld& w) { w.Rec.District = 12; }, "Praha 1"},
    {"DistrictWithoutLayerKeepsNumber", "District",
     [](TWorld& w) {
         w.Rec.District = 12;
         w.Layers->Layers.erase(ltDst);
     },
     "12"},
    {"CreationUser", "CreationUser", [](TWorld& w) { w.Rec.History.CreationUser = 3; }, "Eva Malá"},
    {"UpdateUser", "UpdateUser", [](TWorld& w) { w.Rec.History.UpdateUser = 42; }, "Jan Novák"},
    {"Documents", "Documents", Nothing, "3"},
    {"NoDocuments", "Documents", [](TWorld& w) { w.Rec.Idt.Number = 6; }, "0"},
    {"DocumentsWithoutTheDocumentsSubsystem", "Documents", [](TWorld& w) { w.OwnDocuments = false; }, "0"},
    {"DocumentsAfterClose", "Documents", [](TWorld& w) { w.CloseFirst = true; }, "0"},
    {"UnlistedTextLeft", "Comment", Nothing, "poznámka"},
    {"UnlistedNumberLeft", "MapLength", Nothing, "12.5"},
};
// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cases, StreetLapValue, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.Name); });

// Uses the parameterised fixture for its doubles but runs without a parameter, so it must not call
// GetParam().
TEST_F(StreetLapValue, DocumentsAreCountedOverEveryTypeAndTopic)
{
    TAttachGuard attach([this](const QString&, const QString&, const QString&, const QString&) -> IDocumentLinkFilePtr {
        return Docs;
    });
    const IStreetLapFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    const IidaDataSourcePtr table = file->GetDataSource();
    TidaRecordBuffer record(table);
    std::dynamic_pointer_cast<TStreetLapFile>(file)->RecToRecord(Lap(1, 2, 3, 5), record.Data());
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Documents")).toInt(), 3);
    // Read after GetValue, so that the double holds the arguments of the lookup made for this
    // column.
    EXPECT_EQ(Docs->LastTypes, 4095);
    EXPECT_EQ(Docs->LastTopic, QStringLiteral("*"));
}

// ---------------------------------------------------------------- filter catalogue

struct StateListCase
{
    const char* Name;
    // Pointers rather than copies: the array below is built during static initialisation, and
    // taking an address there does not depend on the lists being filled yet. They are read only
    // when the test runs.
    const QStringList* Texts;
    const QStringList* Keys;
    const char* ExpectedKeys;
    const char* Last; // key=filter|text of the last condition
};
void PrintTo(const StateListCase& c, std::ostream* os) { *os << c.Name; }

// Saves the two global state lists and puts them back, so that a case which swaps them does not
// change what later tests see.
class StreetLapStateFilter : public testing::TestWithParam<StateListCase>
{
protected:
    void SetUp() override
    {
        FSavedTexts = StreetLapStateTexts;
        FSavedKeys = StreetLapStateKeys;
    }
    void TearDown() override
    {
        StreetLapStateTexts = FSavedTexts;
        StreetLapStateKeys = FSavedKeys;
    }

private:
    QStringList FSavedTexts;
    QStringList FSavedKeys;
};

TEST_P(StreetLapStateFilter, OneConditionPerStateOfTheList)
{
    // Texts and keys are swapped together and before Build, because the conditions are made from
    // the lists current at that moment.
    StreetLapStateTexts = *GetParam().Texts;
    StreetLapStateKeys = *GetParam().Keys;
    TFilterTree tree;
    tree.Build(StreetLapFields(), StreetLapWizards());
    const TFilterNode* field = tree.FindField(QStringLiteral("StreetLapState"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Data.Text, QStringLiteral("Stav úseku"));
    QStringList keys;
    for (const TFilterNode& c : field->Children)
        keys << c.Data.Key;
    EXPECT_EQ(keys.join(u','), QString::fromUtf8(GetParam().ExpectedKeys));
    // back() on an empty container is undefined, and the failed comparison above would not stop
    // the test, so this one has to be fatal.
    ASSERT_FALSE(field->Children.empty());
    const TFilterNode& last = field->Children.back();
    EXPECT_EQ(last.Data.Key + u'=' + last.Data.Filter + u'|' + last.Data.Text, QString::fromUtf8(GetParam().Last));
}

// The codes start at 0, so the last condition's number is one less than the count of keys: six
// repair states end with 5, three construction states with 2.
const StateListCase StateListCases[] = {
    {"RepairStates", &RepairStateTexts, &RepairStateKeys, "SSUnfiled,SSSplendid,SSGood,SSSuitable,SSUnsuitable,SSDisaster",
     "SSDisaster=%FDS%=5|5=Havarijní"},
    {"ConstructionStates", &ConstructionStateTexts, &ConstructionStateKeys, "SSFinal,SSTemp,SSBuild",
     "SSBuild=%FDS%=2|2=Ve výstavbě"},
};
INSTANTIATE_TEST_SUITE_P(Lists, StreetLapStateFilter, testing::ValuesIn(StateListCases),
                         [](const testing::TestParamInfo<StateListCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace streetlapvaluestest
