// The street-network layer's names, records, code lists and lengths over
// the real tables of the network database: the small network of the shared
// world plus the streets, crossings, laps and code-list entries below.
#include "StnLayerFixture.h"

#include "kernel/base/Xml.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <functional>

namespace layerstnnamestest {

using namespace stnlayertest;
using stnlayertest::PrintTo;

// The number goes into the identifier and into CrossingNumber, so the two can't disagree. A Second
// of 0 stands for a crossing with no second street, and an empty Name makes the layer build a name
// from the streets or the number.
TCrossingRec Crossing(int32_t Number, const char* Name, int32_t Main, int32_t Second,
                      TCrossingType Type = ctCrossing)
{
    TCrossingRec rec;
    rec.Idt = TGrfIdt::Make(1, 3, 0, Number);
    rec.CrossingNumber = Number;
    rec.Name = u(Name);
    rec.MainStreetNumber = Main;
    rec.SecondStreetNumber = Second;
    rec.CrossingType = Type;
    return rec;
}

struct TLapLengths
{
    // Length and MapLength are kept apart because the map total sums the second and the other
    // totals the first. The two flags decide whether a lap counts in the inventory and in the
    // stationing total.
    float Length = 0;
    float MapLength = 0;
    bool Inventory = false;
    bool Stationing = false;
};

// The identifier is made of the street and the first crossing. Two laps of one street that start
// at the same crossing would therefore get the same identifier; the laps added below each start at
// a different one.
TStreetLapRec Lap(int32_t Street, const TStreetLap& Ends, const TLapLengths& L = {}, const TRoadLap& Road = {})
{
    TStreetLapRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, Street, Ends.Crossing1);
    rec.StreetNumber = Street;
    rec.StreetLap = Ends;
    rec.Length = L.Length;
    rec.MapLength = L.MapLength;
    rec.StreetInventory = L.Inventory;
    rec.StatInclude = L.Stationing;
    rec.RoadLap = Road;
    return rec;
}

// The road lap that laps (201, 202) and (202, 203) of street 20 make up.
const TRoadLap Road501{501, 502};

// The code lists and their entries (in number order; the list forms give
// them by caption).
const QList<std::pair<int32_t, QString>> Providers{{1, u("Technické služby")}, {2, u("Správa silnic")}};
const QList<std::pair<int32_t, QString>> CommTypes{{1, u("Chodník")}, {2, u("Cyklostezka")}};
// A street-net mask has one bit for each type number: 5 is bits 0 and 2, thus types 0 and 2, and
// 0x80000002 is bits 1 and 31. Type 40 lies outside the 32 bits, so even a mask with all bits set
// leaves it out, though the list form still gives it. Mask 8 means type 3, which has no entry, and
// yields an empty text.
const QList<std::pair<int32_t, QString>> NetTypes{
    {0, u("Páteřní")}, {1, u("Sběrná")}, {2, u("Obslužná")}, {31, u("Dočasná")}, {40, u("Mimo rozsah")}};
const QList<std::pair<int32_t, QString>> Authorities{{1, u("Magistrát")}};
const QList<std::pair<int32_t, QString>> Divisions{{3, u("Střed")}, {4, u("Sever")}};
const QList<std::pair<int32_t, QString>> BuildingTypes{{4, u("Dlažba")}, {5, u("Asfalt")}};

class StnNames : public StnLoggedIn
{
protected:
    bool AddNetwork() override
    {
        // Street 21 gets no laps, so it shows what an existing street without laps returns.
        // Streets 7, 9 and 12, used below, come from the shared network.
        bool ok = Net.AddStreet(20, u("Krátká")) && Net.AddStreet(21, u("Prázdná"));
        // Each crossing stands for one way of finding a name: 101 has its own, 102 and 104 have
        // street 7 as main and as second street, and 103 has no second street. Streets 77 and 88,
        // named by 105 and 2105, have no record. 2106 is of another type, and 1234 shows the
        // grouping of thousands.
        for (const TCrossingRec& c :
             {Crossing(101, "U Mostu", 7, 12), Crossing(102, "", 7, 9), Crossing(103, "", 7, 0),
              Crossing(104, "", 9, 7), Crossing(105, "", 77, 0), Crossing(1234, "", 12, 0),
              Crossing(2105, "", 7, 88), Crossing(2106, "", 12, 0, TCrossingType(2))})
            ok = ok && Net.AddCrossing(c);
        // Street 20 has lengths 100, 50 and 25. Inventory counts the first and third, 125;
        // stationing the first two, 150; the total is 175. The map lengths 110, 60 and 30 give
        // 200. Road lap 501 takes the first two laps: 150 in all, 100 in the inventory, 170 on the
        // map. Changing a number here changes the expected texts.
        for (const TStreetLapRec& l :
             {Lap(7, {101, 102}), Lap(7, {103, 104}), Lap(0, {301, 302}),
              Lap(20, {201, 202}, {100, 110, true, true}, Road501), Lap(20, {202, 203}, {50, 60, false, true}, Road501),
              Lap(20, {203, 204}, {25, 30, true, false}, {503, 504})})
            ok = ok && Net.AddLap(l);
        return ok && Net.AddCodes(TLayerStn::ProviderCodeName, Providers) &&
               Net.AddCodes(TLayerStn::CommunicationTypeCodeName, CommTypes) &&
               Net.AddCodes(TLayerStn::StreetNetTypeCodeName, NetTypes) &&
               Net.AddCodes(TLayerStn::AuthorityCodeName, Authorities) &&
               Net.AddCodes(TLayerStn::DivisionCodeName, Divisions) &&
               Net.AddCodes(TLayerStn::BuildingTypeCodeName, BuildingTypes);
    }
};

// --- the texts, one table ---------------------------------------------------------

struct TTextCase
{
    // Run returns a text whatever the method under test gives: the helpers below turn numbers and
    // success flags into text, so one table serves names, lengths and code lists.
    const char* Name;
    std::function<QString(TLayerStn&)> Run;
    const char* Expected;
};

class StnNameTexts : public StnNames, public testing::WithParamInterface<TTextCase>
{
};

TEST_P(StnNameTexts, GiveTheNameOrItsDefault)
{
    TShownMessages shown;
    EXPECT_EQ(GetParam().Run(*Stn), u(GetParam().Expected));
    // Falling back to a default is a normal answer here, so even the cases with unknown numbers
    // must not show the user a message.
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
}

// The name starts as stale and a false result is appended as a mark. The expected text |unnamed
// thus checks two things: that the method returned false and that it emptied the name.
QString LapName(TLayerStn& S, const TStreetLap& L, bool WithStreet)
{
    QString name = u("stale");
    const bool named = S.StreetLapName(L, WithStreet, name);
    return name + (named ? u("") : u("|unnamed"));
}

// Unlike the lap name, the name of an unknown crossing isn't empty: 4321 gives its grouped number
// and false, hence 4 321|unknown.
QString CrossName(TLayerStn& S, int32_t C, TCrossingNameCompound Compound)
{
    QString name = u("stale");
    const bool found = S.CrossingName(C, Compound, name);
    return name + (found ? u("") : u("|unknown"));
}

// Two fixed decimals make the sums comparable as text, so 125 is written as 125.00.
QString Number(double Value)
{
    return QString::number(Value, 'f', 2);
}

// Takes the look-up as a pointer to a member, so the code lists with this signature share one
// helper. An unknown number must return false and still put the caller's default into the name,
// which gives výchozí|default.
QString Code(TLayerStn& S, bool (TLayerStn::*Form)(int32_t, const QString&, QString&), int32_t C)
{
    QString name = u("stale");
    const bool found = (S.*Form)(C, u("výchozí"), name);
    return name + (found ? u("") : u("|default"));
}

// A tail is named by the crossing's own name, else by the street that meets the given one there,
// else by the crossing number. For street 7, crossing 102 (main 7, second 9) and crossing 104
// (main 9, second 7) both give Nádražní. Crossing 103 has no second street and gives Husova
// itself. At 105 and 2105 the other street has no record, so the number is used.
const TTextCase TextCases[] = {
    // Streets.
    {"StreetOfNumber", [](TLayerStn& S) { return S.StreetName(7, u("výchozí")); }, "Husova"},
    {"UnknownStreetKeepsDefault", [](TLayerStn& S) { return S.StreetName(99, u("výchozí")); }, "výchozí"},
    {"StreetOfLap", [](TLayerStn& S) { return S.StreetName(TStreetLap{202, 203}, u("výchozí")); }, "Krátká"},
    {"StreetOfUnknownLap", [](TLayerStn& S) { return S.StreetName(TStreetLap{1, 3}, u("výchozí")); }, "výchozí"},
    {"NumberOfName", [](TLayerStn& S) { return QString::number(S.StreetNumber(u("Školní"))); }, "12"},
    {"NumberOfUnknownName", [](TLayerStn& S) { return QString::number(S.StreetNumber(u("Neznámá"))); }, "0"},
    {"NumberOfLap", [](TLayerStn& S) { return QString::number(S.StreetNumber(TStreetLap{203, 204})); }, "20"},
    {"NumberOfUnknownLap", [](TLayerStn& S) { return QString::number(S.StreetNumber(TStreetLap{9, 9})); }, "0"},
    // The ends of a lap.
    {"TailOwnName", [](TLayerStn& S) { return S.TailName(7, 101); }, "U Mostu"},
    {"TailSecondStreet", [](TLayerStn& S) { return S.TailName(7, 102); }, "Nádražní"},
    {"TailOwnStreet", [](TLayerStn& S) { return S.TailName(7, 103); }, "Husova"},
    {"TailMainStreet", [](TLayerStn& S) { return S.TailName(7, 104); }, "Nádražní"},
    {"TailMainWithoutRecord", [](TLayerStn& S) { return S.TailName(7, 105); }, "105"},
    {"TailSecondWithoutRecord", [](TLayerStn& S) { return S.TailName(7, 2105); }, "2 105"},
    {"TailUnknownCrossing", [](TLayerStn& S) { return S.TailName(7, 9999); }, "9 999"},
    {"TailCrossingZero", [](TLayerStn& S) { return S.TailName(7, 0); }, "0"},
    // Laps.
    {"LapWithoutStreet", [](TLayerStn& S) { return LapName(S, {101, 102}, false); }, "U Mostu - Nádražní"},
    {"LapWithStreet", [](TLayerStn& S) { return LapName(S, {101, 102}, true); }, "Husova (U Mostu - Nádražní)"},
    {"LapOfStreetZero", [](TLayerStn& S) { return LapName(S, {301, 302}, true); }, "|unnamed"},
    {"UnknownLap", [](TLayerStn& S) { return LapName(S, {5, 7}, true); }, "|unnamed"},
    // Crossings.
    {"CrossingBothGrouped", [](TLayerStn& S) { return CrossName(S, 1234, cncBoth); }, "1 234 (Školní)"},
    {"CrossingNameGrouped", [](TLayerStn& S) { return CrossName(S, 1234, cncName); }, "1 234"},
    {"CrossingOwnName", [](TLayerStn& S) { return CrossName(S, 2, cncName); }, "Náměstí"},
    {"CrossingBothNamed", [](TLayerStn& S) { return CrossName(S, 2, cncBoth); }, "Náměstí (Husova x Nádražní)"},
    {"CrossingStreetsTwo", [](TLayerStn& S) { return CrossName(S, 2, cncStreets); }, "Husova x Nádražní"},
    {"IntermediateStreets", [](TLayerStn& S) { return CrossName(S, 5, cncStreets); }, "Nádražní"},
    {"SecondStreetWithoutRecord", [](TLayerStn& S) { return CrossName(S, 2105, cncStreets); }, "Husova x 88"},
    {"OtherTypeNoStreets", [](TLayerStn& S) { return CrossName(S, 2106, cncBoth); }, "2 106 ()"},
    {"UnknownCrossingName", [](TLayerStn& S) { return CrossName(S, 4321, cncName); }, "4 321|unknown"},
    // Lengths.
    {"LengthInventory", [](TLayerStn& S) { return Number(S.StreetLength(20, slInventory)); }, "125.00"},
    {"LengthStationing", [](TLayerStn& S) { return Number(S.StreetLength(20, slStationing)); }, "150.00"},
    {"LengthTotal", [](TLayerStn& S) { return Number(S.StreetLength(20, slTotal)); }, "175.00"},
    {"LengthMap", [](TLayerStn& S) { return Number(S.StreetLength(20, slMap)); }, "200.00"},
    {"LengthNoLaps", [](TLayerStn& S) { return Number(S.StreetLength(21, slTotal)); }, "0.00"},
    {"LengthUnknownStreet", [](TLayerStn& S) { return Number(S.StreetLength(99, slTotal)); }, "0.00"},
    {"RoadLapTotal", [](TLayerStn& S) { return Number(S.RoadLapLength(Road501, slTotal)); }, "150.00"},
    {"RoadLapInventory", [](TLayerStn& S) { return Number(S.RoadLapLength(Road501, slInventory)); }, "100.00"},
    {"RoadLapMap", [](TLayerStn& S) { return Number(S.RoadLapLength(Road501, slMap)); }, "170.00"},
    {"RoadLapEmpty", [](TLayerStn& S) { return Number(S.RoadLapLength(TRoadLap{}, slTotal)); }, "0.00"},
    // Code lists.
    {"ProviderKnown", [](TLayerStn& S) { return Code(S, &TLayerStn::Provider, 1); }, "Technické služby"},
    {"ProviderUnknown", [](TLayerStn& S) { return Code(S, &TLayerStn::Provider, 9); }, "výchozí|default"},
    {"CommTypeKnown", [](TLayerStn& S) { return Code(S, &TLayerStn::CommunicationType, 2); }, "Cyklostezka"},
    {"BuildingTypeKnown", [](TLayerStn& S) { return Code(S, &TLayerStn::BuildingType, 5); }, "Asfalt"},
    {"BuildingTypeUnknown", [](TLayerStn& S) { return Code(S, &TLayerStn::BuildingType, 1); }, "výchozí|default"},
    {"AuthorityKnown", [](TLayerStn& S) { return S.GetNameAuthority(1); }, "Magistrát"},
    {"AuthorityUnknown", [](TLayerStn& S) { return S.GetNameAuthority(2); }, "???"},
    {"DivisionKnown", [](TLayerStn& S) { return S.GetNameDivision(4); }, "Sever"},
    {"DivisionUnknown", [](TLayerStn& S) { return S.GetNameDivision(77); }, "???"},
    {"BuildingNameUnknown", [](TLayerStn& S) { return S.GetNameBuildingType(6); }, "???"},
    // Street-net types: the captions in the list's (caption) order.
    {"NetTypesZeroAndTwo", [](TLayerStn& S) { return S.StreetNetTypeText(5, u(", ")); }, "Obslužná, Páteřní"},
    {"NetTypesNone", [](TLayerStn& S) { return S.StreetNetTypeText(8, u(", ")); }, ""},
    {"NetTypesHighestBit", [](TLayerStn& S) { return S.StreetNetTypeText(0x80000002u, u("; ")); },
     "Dočasná; Sběrná"},
    {"NetTypesOutsideBits", [](TLayerStn& S) { return S.StreetNetTypeText(0xFFFFFFFFu, u("|")); },
     "Dočasná|Obslužná|Páteřní|Sběrná"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StnNameTexts, testing::ValuesIn(TextCases), CaseName<TTextCase>);

// --- a section's names at once ----------------------------------------------------

struct TLapNamesCase
{
    // Exists and Street are separate because a lap can have a record and still belong to no
    // street: {301, 302} exists with street 0 and has no names.
    const char* Name;
    TStreetLap Lap;
    bool Exists;
    int32_t Street;
    const char* LapName;
    const char* StreetName;
};

class StnLapNames : public StnNames, public testing::WithParamInterface<TLapNamesCase>
{
};

// One read of the section's record gives what the single look-ups give.
TEST_P(StnLapNames, AreTheSingleLookUpsAnswers)
{
    // The answers are first compared with the table of cases and then with the single look-ups.
    // The second half keeps the combined read and the separate methods from drifting apart when
    // one of them is changed.
    const TLapNamesCase& c = GetParam();
    TShownMessages shown;
    const TStreetLapNames names = Stn->StreetLapNames(c.Lap);
    EXPECT_EQ(names.Exists, c.Exists);
    EXPECT_EQ(names.StreetNumber, c.Street);
    EXPECT_EQ(names.Named, c.Street != 0);
    EXPECT_EQ(names.LapName, u(c.LapName));
    EXPECT_EQ(names.StreetName, u(c.StreetName));
    QString single;
    EXPECT_EQ(names.Exists, Stn->StreetLapExists(c.Lap));
    EXPECT_EQ(names.StreetNumber, Stn->StreetNumber(c.Lap));
    // This call fills single, which the next line compares, so the two must stay in this order.
    // The lap name is asked for without the street, because the combined read gives the street
    // name in a field of its own.
    EXPECT_EQ(names.Named, Stn->StreetLapName(c.Lap, false, single));
    EXPECT_EQ(names.LapName, single);
    EXPECT_EQ(names.StreetName, Stn->StreetName(c.Lap, QString()));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
}

// The order of the two crossings is part of the key: {101, 102} is found, {102, 101} is not.
// Crossings 202 and 203 have no record, so their numbers stand in the name. The lap from 103 to
// 104 takes its own street at one end and the other street at the other.
const TLapNamesCase LapNamesCases[] = {
    {"NamedEnds", {101, 102}, true, 7, "U Mostu - Nádražní", "Husova"},
    {"EndsAfterStreets", {103, 104}, true, 7, "Husova - Nádražní", "Husova"},
    {"OtherStreet", {202, 203}, true, 20, "202 - 203", "Krátká"},
    {"StreetZero", {301, 302}, true, 0, "", ""},
    {"Reversed", {102, 101}, false, 0, "", ""},
    {"Unknown", {5, 7}, false, 0, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, StnLapNames, testing::ValuesIn(LapNamesCases), CaseName<TLapNamesCase>);

// --- records ------------------------------------------------------------------------

TEST_F(StnNames, RecordsComeFromTheTablesAndUnknownOnesAreEmpty)
{
    TStreetRec street;
    ASSERT_TRUE(Stn->StreetRec(9, street));
    EXPECT_EQ(street.StreetNumber, 9);
    EXPECT_EQ(street.Name, u("Nádražní"));
    // The variable still holds street 9. A failed look-up must reset the whole record, and the
    // same is checked for the lap and the crossing below by reusing their variables.
    EXPECT_FALSE(Stn->StreetRec(99, street));
    EXPECT_EQ(street, TStreetRec());

    TStreetLapRec lap;
    ASSERT_TRUE(Stn->StreetLapRec({202, 203}, lap));
    EXPECT_EQ(lap.StreetNumber, 20);
    EXPECT_FLOAT_EQ(lap.Length, 50);
    EXPECT_TRUE(Stn->StreetLapExists({202, 203}));
    // Both 202 and 204 are ends of laps, but no lap joins them directly. The look-up has to match
    // both crossings of one record.
    EXPECT_FALSE(Stn->StreetLapRec({202, 204}, lap));
    EXPECT_EQ(lap, TStreetLapRec());
    EXPECT_FALSE(Stn->StreetLapExists({202, 204}));

    TCrossingRec crossing;
    ASSERT_TRUE(Stn->CrossingRec(104, crossing));
    EXPECT_EQ(crossing.MainStreetNumber, 9);
    EXPECT_EQ(crossing.SecondStreetNumber, 7);
    EXPECT_TRUE(Stn->CrossingExists(104));
    EXPECT_FALSE(Stn->CrossingRec(4321, crossing));
    EXPECT_EQ(crossing, TCrossingRec());
    EXPECT_FALSE(Stn->CrossingExists(4321));
}

// Keeps the order of the list and drops the other fields, so the tests below can check which laps
// came back and in what order.
QList<TStreetLap> Ends(const TStreetLapsInfo& Laps)
{
    QList<TStreetLap> ends;
    for (const TStreetLapInfo& l : Laps)
        ends << l.StreetLap;
    return ends;
}

TEST_F(StnNames, LapsOfAStreetARoadLapAndACrossing)
{
    // One list serves all the calls, so each of them must replace the content left by the one
    // before. The last call, for a street without laps, has to leave it empty.
    TStreetLapsInfo laps;
    Stn->StreetLaps(20, laps);
    EXPECT_EQ(Ends(laps), (QList<TStreetLap>{{201, 202}, {202, 203}, {203, 204}}));
    // Lap {203, 204} is of the same street but belongs to another road lap, so it is missing here
    // although the call above returned it.
    Stn->RoadLapLaps(Road501, laps);
    EXPECT_EQ(Ends(laps), (QList<TStreetLap>{{201, 202}, {202, 203}}));
    // Those that start at the crossing, then those that end there.
    Stn->CrossingShoulder(202, laps);
    EXPECT_EQ(Ends(laps), (QList<TStreetLap>{{202, 203}, {201, 202}}));
    Stn->StreetLaps(21, laps);
    EXPECT_TRUE(laps.isEmpty());
}

TEST_F(StnNames, ReadStreetHandsOnTheRecordsThatMeetTheFilter)
{
    // The callback receives a raw record. The street file of the layer is needed to decode it, and
    // the test stops here if the file isn't of the expected class.
    const auto streets = std::dynamic_pointer_cast<TStreetFile>(Stn->StreetFile(false));
    ASSERT_TRUE(streets);
    QStringList read;
    // The filter leaves out streets 7 and 9. Each record is decoded inside the callback into a
    // value of its own, so nothing refers to the raw record after the read.
    ASSERT_TRUE(Stn->ReadStreet(pmNone, QString(), [&](void* Rec) {
        TStreetRec rec;
        streets->RecordToRec(Rec, rec);
        read << QStringLiteral("%1=%2").arg(rec.StreetNumber).arg(rec.Name);
    }, u("StreetNumber > 10")));
    // No order was asked for in the read, so the lines are sorted as text before they are
    // compared.
    read.sort();
    EXPECT_EQ(read, (QStringList{u("12=Školní"), u("20=Krátká"), u("21=Prázdná")}));
}

TEST_F(StnNames, StreetNumbersAreSearchedByName)
{
    // Starts at -1 so that both results are seen to be written: the number when the name is found,
    // and 0 when it isn't.
    int32_t number = -1;
    EXPECT_TRUE(Stn->SearchStreetNumber(u("Krátká"), number));
    EXPECT_EQ(number, 20);
    EXPECT_FALSE(Stn->SearchStreetNumber(u("Dlouhá"), number));
    EXPECT_EQ(number, 0);
}

// --- name searches ------------------------------------------------------------------

TEST_F(StnNames, TheNameSearchFillsTheListAsTheStreetTableFindsThem)
{
    // The old entry must disappear, since the search replaces the list and doesn't append to it.
    QStringList names{u("stale")};
    // The small k finds Krátká, so case is ignored in this search. The last flag decides the form
    // of the entries: with true they are number=name, in the call below with false just the name.
    Stn->FindStreetNames(u("k"), mmStartsWith, true, true, names);
    EXPECT_EQ(names, QStringList{u("20=Krátká")});
    Stn->FindStreetNames(u("á"), mmContains, true, false, names);
    EXPECT_EQ(names, (QStringList{u("Krátká"), u("Nádražní"), u("Prázdná")}));
}

TEST_F(StnNames, TheXmlNameSearchGivesAStreetListOfStreets)
{
    // The empty text is a prefix of each name, so the search returns the whole street table as a
    // document.
    const IXmlDocumentPtr doc = Stn->FindStreetNames(QString(), mmStartsWith, true);
    ASSERT_TRUE(doc);
    const IXmlNodePtr root = doc->DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), u("street-list"));
    QStringList streets;
    // Each child must be a street element with the values id and name. They are joined as id=name,
    // so content and order are checked in one comparison.
    for (int i = 0; i < root->ChildCount(); ++i) {
        const IXmlNodePtr street = root->GetChildNodes(i);
        EXPECT_EQ(street->Name(), u("street"));
        streets << street->GetChildValues(u("id")).toString() + u'=' + street->GetChildValues(u("name")).toString();
    }
    // One per street of the table, in name order.
    EXPECT_EQ(streets, (QStringList{u("7=Husova"), u("20=Krátká"), u("9=Nádražní"), u("21=Prázdná"),
                                    u("12=Školní")}));
}

// --- the list forms of the code lists ------------------------------------------------

struct TListCase
{
    const char* Name;
    // The list forms share one signature, so the test can call them through a member pointer.
    // Entries are the same constants that AddNetwork wrote to the tables.
    QStringList (TLayerStn::*List)();
    QList<std::pair<int32_t, QString>> Entries;
};

class StnCodeLists : public StnNames, public testing::WithParamInterface<TListCase>
{
};

TEST_P(StnCodeLists, GiveNumberEqualsCaptionInCaptionOrder)
{
    QList<std::pair<int32_t, QString>> sorted = GetParam().Entries;
    // The expected order is worked out with the Czech comparison, ignoring case, and not by
    // number: the divisions 3 Střed and 4 Sever come back as 4=Sever, 3=Střed. Plain comparison of
    // characters would misplace captions with accented letters.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return CzechCompare(a.second, b.second, Qt::CaseInsensitive) < 0; });
    QStringList expected;
    for (const auto& [number, caption] : sorted)
        expected << QString::number(number) + u'=' + caption;
    // The pointer is dereferenced first because std::shared_ptr has no ->* operator for pointers
    // to members.
    EXPECT_EQ(((*Stn).*GetParam().List)(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StnCodeLists,
                         testing::Values(TListCase{"Provider", &TLayerStn::ProviderList, Providers},
                                         TListCase{"CommunicationType", &TLayerStn::CommunicationTypeList, CommTypes},
                                         TListCase{"StreetNetType", &TLayerStn::StreetNetTypeList, NetTypes},
                                         TListCase{"Authority", &TLayerStn::AuthorityList, Authorities},
                                         TListCase{"Division", &TLayerStn::DivisionList, Divisions},
                                         TListCase{"BuildingType", &TLayerStn::BuildingTypeList, BuildingTypes}),
                         CaseName<TListCase>);

// Built on the fixture that doesn't log in by itself, so the test can write its codes before it
// creates the layer with LogIn.
class StnLongCodeList : public StnLayerTest
{
};

TEST_F(StnLongCodeList, AListFormGivesAtMostAHundredEntries)
{
    QList<std::pair<int32_t, QString>> many;
    // Five entries more than the limit, 105 in all. The number is padded to three digits so that
    // caption order equals number order: Obvod 002 comes before Obvod 010. The first hundred
    // captions are therefore numbers 1 to 100, as the checks on the first and last entry expect.
    for (int i = 1; i <= TLayerStn::CodeListLimit + 5; ++i)
        many.append({i, QStringLiteral("Obvod %1").arg(i, 3, 10, QLatin1Char('0'))});
    ASSERT_TRUE(Net.AddCodes(TLayerStn::DivisionCodeName, many));
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    const QStringList list = stn->DivisionList();
    ASSERT_EQ(list.size(), TLayerStn::CodeListLimit);
    EXPECT_EQ(list.first(), u("1=Obvod 001"));
    EXPECT_EQ(list.last(), u("100=Obvod 100"));
    // The name of an entry past the list's end is still found.
    EXPECT_EQ(stn->GetNameDivision(105), u("Obvod 105"));
}

// --- without the tables ---------------------------------------------------------------

class StnWithoutTables : public StnLayerTest
{
};

TEST_F(StnWithoutTables, EveryAnswerIsTheDefaultAndNothingIsShown)
{
    // The tables are deleted before the login, so the layer has to start without them and not
    // merely lose them later.
    for (const QString& table : {StreetTableName, StreetLapTableName, CrossingTableName, TStreetNetWorld::CodeTable})
        ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, table));
    TShownMessages shown;
    // Messages and log lines are captured from before the login, so the two checks at the end
    // cover the start of the layer as well as each look-up.
    karbo::test::LogCapture log;
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    EXPECT_EQ(stn->StreetName(7, u("výchozí")), u("výchozí"));
    EXPECT_EQ(stn->StreetNumber(u("Husova")), 0);
    EXPECT_EQ(stn->StreetNumber(TStreetLap{1, 2}), 0);
    TStreetRec street;
    // Puts something into the record so that the comparison with an empty one proves that the
    // failed look-up cleared it.
    street.Name = u("stale");
    EXPECT_FALSE(stn->StreetRec(7, street));
    EXPECT_EQ(street, TStreetRec());
    QString name;
    EXPECT_FALSE(stn->StreetLapName({1, 2}, true, name));
    EXPECT_TRUE(name.isEmpty());
    const TStreetLapNames names = stn->StreetLapNames({1, 2});
    EXPECT_FALSE(names.Exists || names.Named);
    EXPECT_EQ(names.StreetNumber, 0);
    EXPECT_TRUE(names.LapName.isEmpty() && names.StreetName.isEmpty());
    // With neither crossings nor streets to read, the tail falls back to the crossing number, the
    // same last resort as for an unknown crossing.
    EXPECT_EQ(stn->TailName(7, 1), u("1"));
    EXPECT_EQ(stn->StreetLength(7, slTotal), 0);
    // One entry to begin with, so an empty list afterwards shows that StreetLaps clears it even
    // when it can read nothing.
    TStreetLapsInfo laps{TStreetLapInfo()};
    stn->StreetLaps(7, laps);
    EXPECT_TRUE(laps.isEmpty());
    EXPECT_EQ(stn->GetNameDivision(1), u("???"));
    EXPECT_TRUE(stn->ProviderList().isEmpty());
    EXPECT_EQ(stn->StreetNetTypeText(7, u(", ")), QString());
    // The caller's default is written although the result is false, as with an unknown number in
    // an existing code list.
    EXPECT_FALSE(stn->Provider(1, u("výchozí"), name));
    EXPECT_EQ(name, u("výchozí"));
    // The caller still gets a document with a root element, just without streets, so code that
    // walks the children needs no special case for the absent table.
    const IXmlDocumentPtr doc = stn->FindStreetNames(QString(), mmStartsWith, false);
    ASSERT_TRUE(doc && doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->ChildCount(), 0);
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u'\n').toStdString();
}

} // namespace layerstnnamestest
