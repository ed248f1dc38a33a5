// The street table's operations on a real store: reads, writes and deletes
// by the street's number whatever index a name search left active, the
// searches by name, the name lists for pickers and XML, the logged failures,
// and the display values of its calculated columns with the street-network
// layer double.
#include "StreetTablesFixture.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/LogCapture.h"

#include <functional>
#include <ostream>

namespace streetfiletest {

namespace {

using StreetOps = StreetTablesStore;

TEST_F(StreetOps, EveryFieldRoundTrips)
{
    TStreetRec r = Street(17, "Karlovo náměstí");
    r.RiseDate = 45000;
    r.Comment = QStringLiteral("Přejmenována\r\nroku 1848");
    r.History = THistoryRec{46000.5, 3, 46001.25, 4};
    // With false the history is stored as given; with true WriteStreet would replace it by its own
    // stamp and the comparison below would fail.
    ASSERT_TRUE(Streets->WriteStreet(r, false));
    TStreetRec back;
    ASSERT_TRUE(Streets->ReadStreet(17, back));
    EXPECT_EQ(back, r);
    EXPECT_FALSE(Streets->ReadStreet(18, back));
    // A failed read resets the record: back equals a default one that carries only the number
    // asked for.
    TStreetRec expected;
    expected.StreetNumber = 18;
    EXPECT_EQ(back, expected);
}

TEST_F(StreetOps, FindNumberAnswersZeroForAnUnknownNameAndLeavesThePrimaryIndex)
{
    ASSERT_TRUE(Streets->AddStreet(Street(5, "Žitná"), false));
    EXPECT_EQ(Streets->FindNumber(QStringLiteral("Žitná")), 5);
    EXPECT_EQ(ActiveIndex(Streets), QStringLiteral("StreetNumber"));
    // The unknown name shares its first three letters with the stored one, so a search that
    // settled for the nearest entry would answer 5 here.
    EXPECT_EQ(Streets->FindNumber(QStringLiteral("Žitomírská")), 0);
    EXPECT_EQ(ActiveIndex(Streets), QStringLiteral("StreetNumber"));
}

TEST_F(StreetOps, SearchStreetNumberLeavesTheNameIndex)
{
    ASSERT_TRUE(Streets->AddStreet(Street(5, "Žitná"), false));
    // -1 is neither the stored number nor the 0 that FindNumber gives for a miss, so it shows that
    // a failed search leaves number untouched.
    int32_t number = -1;
    EXPECT_FALSE(Streets->SearchStreetNumber(QStringLiteral("Žitomírská"), number));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(Streets->SearchStreetNumber(QStringLiteral("Žitná"), number));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(ActiveIndex(Streets), QStringLiteral("Name"));
}

// A name search before a change: the change still finds the street by its
// number, and the search's index stays active.
struct AfterSearchCase
{
    const char* Name;
    std::function<void(IStreetFile&)> Search;
    const char* Index;
};
void PrintTo(const AfterSearchCase& c, std::ostream* os) { *os << c.Name; }

class StreetAfterSearch : public StreetTablesStore, public testing::WithParamInterface<AfterSearchCase>
{
protected:
    void SetUp() override
    {
        StreetTablesStore::SetUp();
        ASSERT_TRUE(Streets->AddStreet(Street(1, "Alšova"), false));
        ASSERT_TRUE(Streets->AddStreet(Street(2, "Bílá"), false));
        // A street without a name, which a delete by the empty name would hit.
        ASSERT_TRUE(Streets->AddStreet(Street(3, ""), false));
        // Comes after the adds so that nothing but the test's own change follows it; the assertion
        // below makes sure that the intended index is active before the test starts.
        GetParam().Search(*Streets);
        ASSERT_EQ(ActiveIndex(Streets), QString::fromLatin1(GetParam().Index));
    }
};

TEST_P(StreetAfterSearch, RenamingChangesTheStreet)
{
    // The number alone decides that this is a change and not an add, even with the name index
    // active, so the table still holds three rows.
    EXPECT_TRUE(Streets->WriteStreet(Street(2, "Černá"), false));
    // Checked before the FindNumber calls, because those leave the number index active.
    EXPECT_EQ(ActiveIndex(Streets), QString::fromLatin1(GetParam().Index));
    EXPECT_EQ(Streets->RecordCount(), 3);
    EXPECT_EQ(Streets->FindNumber(QStringLiteral("Černá")), 2);
    EXPECT_EQ(Streets->FindNumber(QStringLiteral("Bílá")), 0);
}

TEST_P(StreetAfterSearch, DeletingRemovesTheStreetOfTheNumber)
{
    EXPECT_TRUE(Streets->DeleteStreet(2));
    EXPECT_EQ(ActiveIndex(Streets), QString::fromLatin1(GetParam().Index));
    TStreetRec r;
    EXPECT_FALSE(Streets->ReadStreet(2, r));
    EXPECT_TRUE(Streets->ReadStreet(3, r));
    EXPECT_TRUE(Streets->ReadStreet(1, r));
    EXPECT_FALSE(Streets->DeleteStreet(2));
}

// NoSearch is the baseline with the number index. The other two reach the name index in different
// ways, by a single lookup and by a list, and the list also sets a beginning that must not hide
// streets 1 and 3 from the later calls.
const AfterSearchCase AfterSearchCases[] = {
    {"NoSearch", [](IStreetFile&) {}, "StreetNumber"},
    {"SearchStreetNumber",
     [](IStreetFile& f) {
         int32_t n = 0;
         EXPECT_TRUE(f.SearchStreetNumber(QStringLiteral("Bílá"), n));
     },
     "Name"},
    {"NameList",
     [](IStreetFile& f) {
         QStringList names;
         f.FindNames(QStringLiteral("B"), mmStartsWith, false, false, names);
         EXPECT_EQ(names, QStringList{QStringLiteral("Bílá")});
     },
     "Name"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StreetAfterSearch, testing::ValuesIn(AfterSearchCases),
                         [](const testing::TestParamInfo<AfterSearchCase>& i) { return std::string(i.param.Name); });

TEST_F(StreetOps, WritesStampTheHistory)
{
    Asc->Time = 46010.75;
    TStreetRec r = Street(3, "Opatovická");
    // Made-up stamps, which a stamped write of a new street has to overwrite: both pairs of time
    // and user come out as the current ones.
    r.History = THistoryRec{1, 2, 3, 4};
    ASSERT_TRUE(Streets->WriteStreet(r, true));
    TStreetRec back;
    ASSERT_TRUE(Streets->ReadStreet(3, back));
    EXPECT_EQ(back.History, (THistoryRec{46010.75, 42, 46010.75, 42}));

    Asc->Time = 46020.5;
    Admin->User = 43;
    // The row exists now, so the creation pair stays at 46010.75 and 42 and only the update pair
    // moves to the new time and user.
    ASSERT_TRUE(Streets->WriteStreet(back, true));
    ASSERT_TRUE(Streets->ReadStreet(3, back));
    EXPECT_EQ(back.History, (THistoryRec{46010.75, 42, 46020.5, 43}));

    ASSERT_TRUE(Streets->AddStreet(Street(4, "Pštrossova"), true));
    ASSERT_TRUE(Streets->ReadStreet(4, back));
    EXPECT_EQ(back.History, (THistoryRec{46020.5, 43, 46020.5, 43}));
}

TEST_F(StreetOps, FailedWritesAreLogged)
{
    ASSERT_TRUE(Streets->AddStreet(Street(1, "Alšova"), false));
    ASSERT_TRUE(Streets->AddStreet(Street(2, "Bílá"), false));
    // Starts after the two successful adds, and the whole list is compared, so exactly one line
    // per failure is expected, in call order.
    karbo::test::LogCapture log;
    // Names are unique, and so are numbers.
    EXPECT_FALSE(Streets->WriteStreet(Street(2, "Alšova"), false));
    // Number 3 is not stored, so this write becomes an add and logs another message than the
    // failed change above; AddStreet has a third one.
    EXPECT_FALSE(Streets->WriteStreet(Street(3, "Alšova"), false));
    EXPECT_FALSE(Streets->AddStreet(Street(1, "Cihelná"), false));
    EXPECT_EQ(log.Lines(), (QStringList{QStringLiteral("TStreetFile: Chyba při změně ulic uliční sítě"),
                                        QStringLiteral("TStreetFile: Chyba při přidávání úseku uliční sítě"),
                                        QStringLiteral("TStreetFile: Chyba při přidávání ulic uliční sítě")}));
    EXPECT_EQ(Streets->RecordCount(), 2);
}

TEST_F(StreetOps, AnyRecordAndAMissingAttachedTable)
{
    EXPECT_FALSE(Streets->AnyRecord());
    ASSERT_TRUE(Streets->AddStreet(Street(1, "Alšova"), false));
    EXPECT_TRUE(Streets->AnyRecord());

    // Attach gives an object even though the store has no such table; the calls below then answer
    // with their failure values.
    const IStreetFilePtr missing = TStreetFile::Attach(Db, QStringLiteral("StreetNet_None"));
    ASSERT_TRUE(missing);
    TStreetRec r;
    EXPECT_FALSE(missing->ReadStreet(1, r));
    EXPECT_EQ(missing->FindNumber(QStringLiteral("Alšova")), 0);
    int32_t n = 0;
    EXPECT_FALSE(missing->SearchStreetNumber(QStringLiteral("Alšova"), n));
    EXPECT_FALSE(missing->WriteStreet(Street(1, "Alšova"), true));
    EXPECT_FALSE(missing->AddStreet(Street(1, "Alšova"), true));
    EXPECT_FALSE(missing->DeleteStreet(1));
    EXPECT_FALSE(missing->AnyRecord());
    // The list is emptied even so.
    QStringList names{QStringLiteral("stará")};
    missing->FindNames(QString(), mmStartsWith, false, false, names);
    EXPECT_TRUE(names.isEmpty());
}

// ---------------------------------------------------------------- name lists

struct NamesCase
{
    const char* Name;
    const char* Pattern;
    TMatchMode Mode;
    // Leaves out number 0 as well as negative ones: streets 0 and -5 of the test data drop out.
    bool PositiveOnly;
    bool WithNumbers;
    const char* Expected; // lines joined by "|"
};
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.Name; }

// Holds the data without a test parameter, so that the list and the XML suites, whose case types
// differ, can both build on it.
class StreetNamesStore : public StreetTablesStore
{
protected:
    void SetUp() override
    {
        StreetTablesStore::SetUp();
        // Neither the numbers nor the order of adding follow the alphabet, so the expected order
        // can only come from the names. It is the Czech one: ch sorts behind h, which puts Chodská
        // after Hradec and Náchod after Nádraží. The quote, percent sign and underscore are there
        // for the pattern cases.
        const TStreetRec streets[] = {
            Street(1, "Náchod"),   Street(2, "Nácvik"),        Street(3, "Nádraží"),
            Street(4, "Hradec"),   Street(0, "Nábřeží"),       Street(-5, "Nakladatelská"),
            Street(6, "O'Brienova"), Street(7, "Chodská"),     Street(8, "Cejl"),
            Street(9, "100%_sleva"),
        };
        for (const TStreetRec& s : streets)
            ASSERT_TRUE(Streets->AddStreet(s, false));
    }
};

class StreetNames : public StreetNamesStore, public testing::WithParamInterface<NamesCase>
{
};

TEST_P(StreetNames, ComeInNameOrder)
{
    const NamesCase& c = GetParam();
    QStringList names{QStringLiteral("stará položka")};
    // In name order Nádraží stands between Nácvik and Náchod, so the matches for the beginning Nác
    // are not neighbours. A scan that stopped at the first other name would lose Náchod.
    Streets->FindNames(QString::fromUtf8(c.Pattern), c.Mode, c.PositiveOnly, c.WithNumbers, names);
    EXPECT_EQ(names.join(u'|'), QString::fromUtf8(c.Expected));
    EXPECT_EQ(ActiveIndex(Streets), QStringLiteral("Name"));
    // Neither the beginning nor the condition stays on the table.
    EXPECT_EQ(Streets->RecordCount(), 10);
    EXPECT_EQ(Streets->GetDataSource()->GetFilterCount(), 0);
}

// The two modes treat the pattern differently. A beginning ignores case and takes % and _
// literally: NÁC finds Nácvik, and % alone finds nothing. A contained pattern minds case and
// treats both as wildcards: N_c matches in Nácvik and Náchod, d%sk spans "datelsk" in
// Nakladatelská, and br does not find O'Brienova. Both have to cope with the apostrophe, and an
// empty pattern gives all streets.
const NamesCase NamesCases[] = {
    {"All", "", mmStartsWith, false, false,
     "100%_sleva|Cejl|Hradec|Chodská|Nábřeží|Nácvik|Nádraží|Náchod|Nakladatelská|O'Brienova"},
    {"AllContains", "", mmContains, false, false,
     "100%_sleva|Cejl|Hradec|Chodská|Nábřeží|Nácvik|Nádraží|Náchod|Nakladatelská|O'Brienova"},
    {"AllPositive", "", mmStartsWith, true, false,
     "100%_sleva|Cejl|Hradec|Chodská|Nácvik|Nádraží|Náchod|O'Brienova"},
    {"AllWithNumbers", "", mmStartsWith, false, true,
     "9=100%_sleva|8=Cejl|4=Hradec|7=Chodská|0=Nábřeží|2=Nácvik|3=Nádraží|1=Náchod|-5=Nakladatelská|6=O'Brienova"},
    {"BeginsNac", "Nác", mmStartsWith, false, false, "Nácvik|Náchod"},
    {"BeginsNacCapitals", "NÁC", mmStartsWith, false, false, "Nácvik|Náchod"},
    {"BeginsNaPositiveWithNumbers", "ná", mmStartsWith, true, true, "2=Nácvik|3=Nádraží|1=Náchod"},
    {"BeginsQuote", "O'", mmStartsWith, false, false, "O'Brienova"},
    {"BeginsWildcardsLiterally", "100%_", mmStartsWith, false, false, "100%_sleva"},
    {"BeginsPercentOnly", "%", mmStartsWith, false, false, ""},
    {"BeginsNothing", "Xyz", mmStartsWith, false, false, ""},
    {"ContainsAc", "ác", mmContains, false, false, "Nácvik|Náchod"},
    {"ContainsQuote", "'B", mmContains, false, true, "6=O'Brienova"},
    {"ContainsUnderscoreWildcard", "N_c", mmContains, false, false, "Nácvik|Náchod"},
    {"ContainsPercentWildcard", "d%sk", mmContains, false, false, "Chodská|Nakladatelská"},
    {"ContainsZero", "ež", mmContains, false, true, "0=Nábřeží"},
    {"ContainsPositiveOnly", "ež", mmContains, true, false, ""},
    {"ContainsMindsCase", "br", mmContains, false, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, StreetNames, testing::ValuesIn(NamesCases),
                         [](const testing::TestParamInfo<NamesCase>& i) { return std::string(i.param.Name); });

// The XML list: one element per street; only a beginning narrows it.
struct XmlCase
{
    const char* Name;
    const char* Pattern;
    TMatchMode Mode;
    bool PositiveOnly;
    const char* Expected; // id=name joined by "|"
};
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.Name; }

class StreetNamesXml : public StreetNamesStore, public testing::WithParamInterface<XmlCase>
{
};

TEST_P(StreetNamesXml, OneElementPerStreet)
{
    const XmlCase& c = GetParam();
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("streets"));
    Streets->FindNames(QString::fromUtf8(c.Pattern), c.Mode, c.PositiveOnly, QStringLiteral("street"), node);
    QStringList items;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const IXmlNodePtr item = node->GetChildNodes(i);
        EXPECT_EQ(item->Name(), QStringLiteral("street"));
        EXPECT_EQ(item->ChildCount(), 2);
        items << item->ReadStr(QStringLiteral("id"), 0, QStringLiteral("?")) + u'=' +
                     item->ReadStr(QStringLiteral("name"), 0, QStringLiteral("?"));
    }
    EXPECT_EQ(items.join(u'|'), QString::fromUtf8(c.Expected));
    EXPECT_EQ(Streets->RecordCount(), 10);
}

// No name contains zzz, yet with mmContains eight of the ten streets come out: the pattern is
// ignored while PositiveOnly still drops 0 and -5. With mmStartsWith, nÁc narrows the list
// whatever its case.
const XmlCase XmlCases[] = {
    {"BeginsNac", "nÁc", mmStartsWith, false, "2=Nácvik|1=Náchod"},
    {"ContainsDoesNotNarrow", "zzz", mmContains, true,
     "9=100%_sleva|8=Cejl|4=Hradec|7=Chodská|2=Nácvik|3=Nádraží|1=Náchod|6=O'Brienova"},
    {"EmptyAll", "", mmStartsWith, false,
     "9=100%_sleva|8=Cejl|4=Hradec|7=Chodská|0=Nábřeží|2=Nácvik|3=Nádraží|1=Náchod|-5=Nakladatelská|6=O'Brienova"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StreetNamesXml, testing::ValuesIn(XmlCases),
                         [](const testing::TestParamInfo<XmlCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- display values

struct ValueCase
{
    const char* Name;
    const char* Field;
    int32_t Street;
    const char* Expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.Name; }

class StreetValue : public StreetTablesStore, public testing::WithParamInterface<ValueCase>
{
protected:
    void SetUp() override
    {
        StreetTablesStore::SetUp();
        // Keyed by street number and kind of length. No case expects the 99 of slStationing, so
        // taking the wrong kind for street 18 would show. Street 19 is left out here and serves as
        // the one without laps.
        Stn->Lengths = {{qMakePair(17, int(slInventory)), 10.5},
                        {qMakePair(17, int(slTotal)), 11.5},
                        {qMakePair(17, int(slMap)), 11.49},
                        {qMakePair(18, int(slTotal)), 12.5},
                        {qMakePair(18, int(slStationing)), 99.0}};
        Admin->UserNames = {{42, QStringLiteral("Jan Novák")}, {3, QStringLiteral("Eva Malá")}};
        Docs->Counts = {{17, 4}};
    }
};

TEST_P(StreetValue, Shows)
{
    TStreetRec rec = Street(GetParam().Street, "Vodičkova");
    // Creation user 3 and update user 42 differ, so swapping the two columns would show.
    rec.History = THistoryRec{1, 3, 2, 42};
    rec.Comment = QStringLiteral("poznámka");
    const IidaDataSourcePtr table = Streets->GetDataSource();
    TidaRecordBuffer record(table);
    // RecToRecord fills the buffer without storing the street; it is called through the concrete
    // class, hence the cast.
    std::dynamic_pointer_cast<TStreetFile>(Streets)->RecToRecord(rec, record.Data());
    EXPECT_EQ(table->GetValue(record.Data(), QString::fromLatin1(GetParam().Field)).toString(),
              QString::fromUtf8(GetParam().Expected));
}

// Lengths are rounded to whole numbers with halves going to the even neighbour: 10.5 gives 10,
// 11.5 gives 12 and 12.5 gives 12 again, while 11.49 gives 11. With the layer present, a street
// without lengths shows 0, and so does the count for one without documents. Name and Comment pass
// through unchanged.
const ValueCase ValueCases[] = {
    {"InventoryHalfDown", "LapLengthInv", 17, "10"},
    {"TotalHalfUp", "LapLengthTotal", 17, "12"},
    {"MapBelowHalf", "LapLengthMap", 17, "11"},
    {"TotalHalfToEven", "LapLengthTotal", 18, "12"},
    {"InventoryWithoutLaps", "LapLengthInv", 19, "0"},
    {"TotalWithoutLaps", "LapLengthTotal", 19, "0"},
    {"MapWithoutLaps", "LapLengthMap", 19, "0"},
    {"CreationUser", "CreationUser", 17, "Eva Malá"},
    {"UpdateUser", "UpdateUser", 17, "Jan Novák"},
    {"Documents", "Documents", 17, "4"},
    {"NoDocuments", "Documents", 18, "0"},
    {"UnlistedNameLeft", "Name", 17, "Vodičkova"},
    {"UnlistedCommentLeft", "Comment", 17, "poznámka"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StreetValue, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.Name); });

TEST_F(StreetValue, DocumentsAreAskedForTheStreetsIdentifier)
{
    const IidaDataSourcePtr table = Streets->GetDataSource();
    TidaRecordBuffer record(table);
    std::dynamic_pointer_cast<TStreetFile>(Streets)->RecToRecord(Street(17, "Vodičkova"), record.Data());
    // Reading the value makes the documents double keep the arguments it was asked with, so the
    // checks on them must follow this call.
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Documents")).toInt(), 4);
    EXPECT_EQ(Docs->LastIdt, TGrfIdt::Make(2, 2, 0, 17));
    EXPECT_EQ(Docs->LastTypes, 4095);
    EXPECT_EQ(Docs->LastTopic, QStringLiteral("*"));
}

TEST_F(StreetValue, WithoutTheStreetNetworkLayerTheLengthsStayEmpty)
{
    // Without the layer the value is null, which differs from the 0 shown for a street that has no
    // laps.
    Layers->Layers.erase(ltStn);
    const IidaDataSourcePtr table = Streets->GetDataSource();
    TidaRecordBuffer record(table);
    std::dynamic_pointer_cast<TStreetFile>(Streets)->RecToRecord(Street(17, "Vodičkova"), record.Data());
    EXPECT_TRUE(table->GetValue(record.Data(), QStringLiteral("LapLengthTotal")).isNull());
}

TEST_F(StreetValue, CloseReleasesTheDocumentsTable)
{
    // The count is exact, so another holder in the fixture or a copy of the pointer in this test
    // would change both numbers.
    EXPECT_EQ(Docs.use_count(), 3); // the test, the crossing and the street tables
    Streets->Close();
    EXPECT_EQ(Docs.use_count(), 2);
}

} // namespace

} // namespace streetfiletest
