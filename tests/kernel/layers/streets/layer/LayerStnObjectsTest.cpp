// The street-network layer's objects over the real object file and tables of
// the network database: lap lines, crossing points and own labels dressed by
// the configuration for the active window, streets assembled from their laps'
// lines, the objects' names and their information lines.
#include "StnLayerFixture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/definitions/StreetLapRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/LogCapture.h"

#include <functional>

namespace layerstnobjectstest {

using namespace stnlayertest;
using stnlayertest::PrintTo;

// Takes Y before X, the order in which TMapCoordF is built here. Segment(1500, 2000, 1500, 2100)
// therefore keeps Y at 1500 and runs 100 along X.
TDynCoordFArray Segment(double Y1, double X1, double Y2, double X2)
{
    return TDynCoordFArray{TMapCoordF(Y1, X1), TMapCoordF(Y2, X2)};
}

// Builds the identifier from the street and the first crossing, so lap 3002-3003 of street 30 gets
// (2, 1, 30, 3002). Two laps of one street that start at the same crossing would share an
// identifier. The stored line has to carry the same identifier, because Lap() reads the record and
// then asks the layer for rec.Idt; AddNetwork therefore passes the first crossing to LapLine as
// well. Fields not set here, such as the lengths, keep the defaults of TStreetLapRec.
TStreetLapRec LapRec(int32_t Street, const TStreetLap& Ends, TCommunicationClass Class = ccStreet2)
{
    TStreetLapRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, Street, Ends.Crossing1);
    rec.StreetNumber = Street;
    rec.StreetLap = Ends;
    rec.CommunicationClass = Class;
    return rec;
}

// Second is 0 for a crossing with one street. The identifier holds 0 in place of a street and ends
// with the crossing number, which is how StnCrossingInfo addresses crossings 5 and 1234.
TCrossingRec CrossingRec(int32_t Number, const char* Name, int32_t Main, int32_t Second)
{
    TCrossingRec rec;
    rec.Idt = TGrfIdt::Make(1, 3, 0, Number);
    rec.CrossingNumber = Number;
    rec.Name = u(Name);
    rec.MainStreetNumber = Main;
    rec.SecondStreetNumber = Second;
    return rec;
}

// The lines of the laps of street 30, one, two and one polylines.
const QList<QList<TDynCoordFArray>> TripleLines{
    {Segment(3000, 2000, 3000, 2100)},
    {Segment(3000, 2100, 3000, 2200), Segment(3050, 2150, 3060, 2160)},
    {Segment(3000, 2200, 3000, 2300)}};
// The line of street 15's lap, and a stored line that claims to be street 15.
const TDynCoordFArray Line15 = Segment(1500, 2000, 1500, 2100);
// Lies far from Line15 and shares no point with it, so a comparison of coordinates tells at once
// which of the two was returned.
const TDynCoordFArray Decoy15 = Segment(9000, 9000, 9001, 9001);
// The lap of class 7 (a local road of the second class), 1 234.4 m long.
const TStreetLap Class7Lap{1701, 1702};

// Adds its own streets, laps and crossings to the network of the fixture, then gives tests two
// ways to a lap: Lap() through GetObject and LapAlone() through StreetLapObj. The two dress the
// line differently, so a test has to choose the one it means.
class StnObjects : public StnLoggedIn
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // checked here before the configuration is touched.
        StnLoggedIn::SetUp();
        if (HasFatalFailure())
            return;
        // Distinct displays, so that each test tells which one an object took.
        Cfg()->GetStreetlapDisplay(ctLap)->SetColor(21);
        Cfg()->GetStreetlapDisplay(ctNN)->SetColor(22);
        Cfg()->GetCrossingDisplay(ctCrossing)->SetColor(3);
        Cfg()->GetCrossingDisplay(ctCrossing)->SetOpacity(255);
        // Colour 7 and opacity 128 differ from the 3 and 255 of ctCrossing.
        // ACrossingAloneTakesItsTypesSymbolAndColours expects 7 and 128 for crossing 5, which
        // proves that the display was chosen by the crossing's type.
        Cfg()->GetCrossingDisplay(ctIntermediate)->SetColor(7);
        Cfg()->GetCrossingDisplay(ctIntermediate)->SetOpacity(128);
        // Differs from the 9 points that a crossing shown alone is expected to have, so the two
        // sizes cannot be confused.
        Cfg()->GetCrossingDisplay(ctIntermediate)->SetHeight({4.5, muPoint});
    }

    // Every step is joined to ok with &&, so after the first failure nothing more is added and
    // false is returned. Numbers used here must stay clear of those the tests take from the
    // fixture's network, such as laps 1-2 and crossings 2 and 5.
    bool AddNetwork() override
    {
        bool ok = Net.AddStreet(15, u("Patnáctá")) && Net.AddStreet(30, u("Trojitá"));
        // Street 15: one lap, and a stored object of the street's identifier.
        ok = ok && Net.AddLap(LapRec(15, {1501, 1502})) &&
             Net.AddObject(TStreetNetWorld::LapLine(1501, 15, {1501, 1502}, {Line15}));
        // Has the identifier (2, 2, 0, 15), the very one under which street 15 is requested. A
        // layer that simply read the stored object would return Decoy15 instead of the line
        // assembled from lap 1501-1502.
        auto decoy = NewMapObject<TObjLine>();
        decoy->SetIdt(TGrfIdt::Make(2, 2, 0, 15));
        decoy->ElementAdd(Decoy15);
        ok = ok && Net.AddObject(decoy);
        // Street 30: three laps of 1 000, 500 and 250.25 m.
        const float lengths[] = {1000, 500, 250.25f};
        // The sums are chosen to differ: 1000 + 500 + 250.25 = 1750.25 for all laps and 1100 + 600
        // + 300 = 2000 on the map. TheInformationOfAStreet can thus tell which field each printed
        // length comes from.
        const float maps[] = {1100, 600, 300};
        for (int i = 0; i < 3; ++i) {
            // Consecutive laps share a crossing: 3001-3002, 3002-3003 and 3003-3004.
            TStreetLapRec rec = LapRec(30, {3001 + i, 3002 + i});
            rec.Length = lengths[i];
            rec.MapLength = maps[i];
            // False for the middle lap alone, which leaves 1000 + 250.25 = 1250.25 m as the
            // inventory length.
            rec.StreetInventory = i != 1;
            ok = ok && Net.AddLap(rec) &&
                 Net.AddObject(TStreetNetWorld::LapLine(3001 + i, 30, rec.StreetLap, TripleLines[i]));
        }
        // A lap of no street, one of class 0 and one of a class without a display.
        ok = ok && Net.AddLap(LapRec(0, {3101, 3102})) &&
             Net.AddObject(TStreetNetWorld::LapLine(3101, 0, {3101, 3102}, {Segment(3100, 2000, 3100, 2050)}));
        // Belongs to street 12, so it has a name to show and falls under the display of laps of a
        // street, unlike the lap of street 0 above.
        const auto class0 = TStreetNetWorld::LapLine(3201, 12, {3201, 3202}, {Segment(3200, 2000, 3200, 2050)});
        class0->SetAppData(u("CommunicationClass"), u("0"));
        // The plain street name is stored as the label; the label test later expects it replaced
        // by the composed text.
        class0->SetLabelText(0, u("Školní"));
        ok = ok && Net.AddLap(LapRec(12, {3201, 3202}, ccUnknown)) && Net.AddObject(class0);
        const auto class200 = TStreetNetWorld::LapLine(3301, 12, {3301, 3302}, {Segment(3300, 2000, 3300, 2050)});
        // The class is set on the line only. The record added next keeps ccStreet2, the default of
        // LapRec, so here the two sources disagree on purpose of the ClassPastTable cases.
        class200->SetAppData(u("CommunicationClass"), u("200"));
        ok = ok && Net.AddLap(LapRec(12, {3301, 3302})) && Net.AddObject(class200);
        // The lap of class 7 between two named crossings, and crossing 1234.
        TStreetLapRec rec7 = LapRec(7, Class7Lap, ccRoad2);
        // This and the fields below reappear as lines in TheInformationOfALapOfClassSeven. Drive
        // holds a code, not a name: the value 1 is translated through the entry added to
        // ProviderCodeName further down. Length stays unset, while the stored line runs from Y
        // 1700 to 2934.4, which matches the expected 1 234 m.
        rec7.CommunicationNumber = u("II/152");
        rec7.Provider.Drive = 1;
        rec7.FunctionalClass = fcB1;
        ok = ok && Net.AddCrossing(CrossingRec(1701, "Horní", 7, 0)) &&
             Net.AddCrossing(CrossingRec(1702, "Dolní", 7, 0)) && Net.AddLap(rec7) &&
             Net.AddObject(TStreetNetWorld::LapLine(1701, 7, Class7Lap, {Segment(1700, 2000, 1700 + 1234.4, 2000)})) &&
             Net.AddCodes(TLayerStn::ProviderCodeName, {{1, u("Technické služby")}});
        // A stored point is needed beside the record, since StnCrossingInfo fetches crossing 1234
        // with GetObject. The record has an empty name and main street 12, from which the name "1
        // 234 (Školní)" is expected.
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 3, 0, 1234));
        point->SetOrigin(TMapCoordF(1234, 2000));
        point->SetAppData(u("CrossingNumber"), u("1234"));
        point->SetAppData(u("CrossingType"), u("0"));
        return ok && Net.AddCrossing(CrossingRec(1234, "", 12, 0)) && Net.AddObject(point);
    }

    // Writes the settings and reloads the configuration; the displays set
    // in SetUp are set again.
    void Configure(const std::function<void(IMapCfgStorage&)>& Write)
    {
        // The settings have to be in the store before LoadConfiguration reads them. Loading undoes
        // what was set on the displays in memory, so the two lap colours are repeated afterwards.
        // The crossing displays are not; a test that depends on them after Configure sets them
        // itself.
        Write(*Store);
        Cfg()->LoadConfiguration(Store, Section);
        Cfg()->GetStreetlapDisplay(ctLap)->SetColor(21);
        Cfg()->GetStreetlapDisplay(ctNN)->SetColor(22);
    }

    // Returns the line as the layer shows it on the map, whole and subject to the window's
    // switches. A missing record is reported but does not stop the helper, so callers still assert
    // the returned pointer.
    IGrfObjectPtr Lap(const TStreetLap& Ends)
    {
        TStreetLapRec rec;
        EXPECT_TRUE(Stn->StreetLapRec(Ends, rec));
        return Stn->GetObject(rec.Idt);
    }
    // Returns the lap as a separate object, cut to its first polyline. It also checks on each call
    // that the returned flag agrees with the pointer, so true with a null object, or false with an
    // object left over, fails the test.
    IGrfObjectPtr LapAlone(const TStreetLap& Ends)
    {
        IGrfObjectPtr obj;
        const bool found = Stn->StreetLapObj(Ends, obj);
        EXPECT_EQ(found, obj != nullptr);
        return obj;
    }
};

// Gives an empty list for null and for an object that is not a line, because the cast then yields
// null. A wrong object thus shows up as a failed comparison, not a crash.
QList<TDynCoordFArray> Elements(const IGrfObjectPtr& Obj)
{
    QList<TDynCoordFArray> elements;
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        for (int i = 0; i < line->GetElementCount(); ++i)
            elements << line->GetElementCoords(i);
    return elements;
}

// --- streets -------------------------------------------------------------------------

TEST_F(StnObjects, TheIdentifierOfAStreetGivesTheAssembledStreetNotAStoredObject)
{
    // The result must have the requested identifier, the name from the street record and the
    // geometry of the lap, and must still name the layer's object table although it was not read
    // from there as a whole.
    const IGrfObjectPtr street = Stn->GetObject(TGrfIdt::Make(2, 2, 0, 15));
    ASSERT_TRUE(street);
    EXPECT_EQ(street->GetIdt(), TGrfIdt::Make(2, 2, 0, 15));
    EXPECT_EQ(street->GetLabelText(0), u("Patnáctá"));
    EXPECT_EQ(Elements(street), QList<TDynCoordFArray>{Line15});
    EXPECT_EQ(street->GetLayerType(), ltStn);
    EXPECT_EQ(street->GetTable().TableName, TStreetNetWorld::ObjTable);
}

// The middle lap has two polylines, and the second, from (3050, 2150) to (3060, 2160), must be
// missing from the street. The order of the elements follows the order of the laps.
TEST_F(StnObjects, AStreetTakesTheFirstPolylineOfEachLap)
{
    IGrfObjectPtr street;
    ASSERT_TRUE(Stn->StreetObj(30, street));
    EXPECT_EQ(Elements(street), (QList<TDynCoordFArray>{TripleLines[0][0], TripleLines[1][0], TripleLines[2][0]}));
}

// Lap 3101-3102 carries street number 0, so the 0 case checks that laps of no street are not
// joined into one. Number 99 has no laps at all.
TEST_F(StnObjects, AStreetWithoutLapsOrOfNumberZeroIsNone)
{
    for (const int32_t number : {0, 99}) {
        // Starts with a real object so that the test also proves the output is cleared on failure.
        IGrfObjectPtr street = NewMapObject<TObjLine>();
        EXPECT_FALSE(Stn->StreetObj(number, street)) << number;
        EXPECT_FALSE(street) << number;
    }
}

// --- lap lines ---------------------------------------------------------------------------

struct TNonameCase
{
    // Handed to CaseName, which names the test instance. Google Test requires such names to be
    // unique within the suite and free of spaces.
    const char* Name;
    bool ShowNoname;
    TStreetLap Lap;
    bool Visible;
};

class StnNonameLabels : public StnObjects, public testing::WithParamInterface<TNonameCase>
{
};

// The switch affects the label alone: the body stays drawn in each case. With it off, lap
// 3101-3102 of street 0 loses its label, while lap 3201-3202 of street 12 keeps it.
TEST_P(StnNonameLabels, ALapOfNoStreetShowsItsLabelOnlyWhenAsked)
{
    const TNonameCase& c = GetParam();
    Configure([&](IMapCfgStorage& S) { S.WriteBoolean(LapSection, u("LabelShowNoname"), c.ShowNoname); });
    const IGrfObjectPtr line = Lap(c.Lap);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetLabelDraw(), c.Visible);
    EXPECT_TRUE(line->GetBodyDraw());
}

INSTANTIATE_TEST_SUITE_P(Cases, StnNonameLabels,
                         testing::Values(TNonameCase{"NonameHidden", false, {3101, 3102}, false},
                                         TNonameCase{"NonameShown", true, {3101, 3102}, true},
                                         TNonameCase{"StreetAlwaysShown", false, {3201, 3202}, true}),
                         CaseName<TNonameCase>);

struct TDisplayCase
{
    const char* Name;
    TStreetLapTypeHighlight Highlight;
    TStreetLap Lap;
    // True goes through StreetLapObj, false through GetObject. The distinction matters for class
    // 0, where the two give different displays.
    bool Alone;
    // The communication class whose display the line takes; -1 for the
    // display of laps of a street, -2 for that of laps of no street.
    int Class;
};

class StnLapDisplays : public StnObjects, public testing::WithParamInterface<TDisplayCase>
{
};

// Compares the line with the style read back from the configuration, not with fixed numbers, so
// changes to the default styles do not break the test as long as the colours remain distinct.
TEST_P(StnLapDisplays, TheLineTakesTheDisplayTheHighlightChooses)
{
    const TDisplayCase& c = GetParam();
    Configure([&](IMapCfgStorage& S) { S.WriteByte(LapSection, u("StreetlapTypeHighlight"), c.Highlight); });
    const auto line = std::dynamic_pointer_cast<IObjLine>(c.Alone ? LapAlone(c.Lap) : Lap(c.Lap));
    ASSERT_TRUE(line);
    // The candidates differ, so that the colour tells which one was taken.
    const TPaletteColor classColor = Cfg()->GetStreetlapClassDisplay(ccUnknown).LineColor;
    // Guards the test itself. If the class colour equalled 21 or 22, the comparisons below could
    // pass with the wrong display.
    ASSERT_NE(classColor, Cfg()->GetStreetlapDisplay(ctLap)->GetColor());
    ASSERT_NE(classColor, Cfg()->GetStreetlapDisplay(ctNN)->GetColor());
    if (c.Class >= 0) {
        const TPileAttr style = Cfg()->GetStreetlapClassDisplay(TCommunicationClass(c.Class));
        EXPECT_EQ(line->GetLineColor(), style.LineColor);
        EXPECT_EQ(line->GetLineWidth(), style.LineWidth);
        EXPECT_EQ(line->GetLineDashStyle(), style.LineStyle);
    } else {
        // Reached for the negative markers: -1 selects ctLap with colour 21, -2 selects ctNN with
        // colour 22.
        const IObjLineCfgPtr style = Cfg()->GetStreetlapDisplay(c.Class == -1 ? ctLap : ctNN);
        EXPECT_EQ(line->GetLineColor(), style->GetColor());
        EXPECT_EQ(line->GetLineWidth(), style->GetWidth());
    }
}

// Under shCommClass, class 0 is the case to watch: the line from GetObject keeps the lap display,
// while the one shown alone takes the style of class 0. Class 200 falls back to the lap display
// both ways. Under shNone the street number decides: street 0 gives ctNN and street 12 gives
// ctLap.
INSTANTIATE_TEST_SUITE_P(
    Cases, StnLapDisplays,
    testing::Values(TDisplayCase{"ClassZeroKeepsLapDisplay", shCommClass, {3201, 3202}, false, -1},
                    TDisplayCase{"ClassZeroAloneTakesClass", shCommClass, {3201, 3202}, true, 0},
                    TDisplayCase{"ClassElevenTakesClass", shCommClass, {1, 2}, false, ccStreet2},
                    TDisplayCase{"ClassElevenAlone", shCommClass, {1, 2}, true, ccStreet2},
                    TDisplayCase{"ClassPastTableKeepsLap", shCommClass, {3301, 3302}, false, -1},
                    TDisplayCase{"ClassPastTableAloneKeepsLap", shCommClass, {3301, 3302}, true, -1},
                    TDisplayCase{"NoHighlightNoStreet", shNone, {3101, 3102}, false, -2},
                    TDisplayCase{"NoHighlightNoStreetAlone", shNone, {3101, 3102}, true, -2},
                    TDisplayCase{"NoHighlightStreet", shNone, {3201, 3202}, true, -1}),
    CaseName<TDisplayCase>);

// Under shCommType a type with no style of its own must fall back to
// CommunicationTypeDefaultStyle, not to the lap display with colour 21 that Configure has just
// set.
TEST_F(StnObjects, ACommunicationTypeWithoutAStyleTakesTheTypeDefault)
{
    Configure([&](IMapCfgStorage& S) { S.WriteByte(LapSection, u("StreetlapTypeHighlight"), shCommType); });
    const auto line = std::dynamic_pointer_cast<IObjLine>(Lap({1, 2}));
    ASSERT_TRUE(line);
    const TPileAttr style = CommunicationTypeDefaultStyle();
    EXPECT_EQ(line->GetLineColor(), style.LineColor);
    EXPECT_EQ(line->GetLineWidth(), style.LineWidth);
}

TEST_F(StnObjects, TheLapLabelIsComposedOnceInBothForms)
{
    Configure([&](IMapCfgStorage& S) {
        S.WriteString(LapSection, u("LabelCompound"),
                      StreetLapCompoundToStr(TStreetLapCompound{scStreetName, scStreetNumber}));
    });
    // The parts are joined by a carriage return, character 13, in the order of the compound: name,
    // then number. Exact equality also rules out a second pass that would add the parts again.
    const QString expected = u("Školní") + QChar(13) + u("12");
    const IGrfObjectPtr shown = Lap({3201, 3202});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetLabelText(0), expected);
    const IGrfObjectPtr alone = LapAlone({3201, 3202});
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->GetLabelText(0), expected);
    EXPECT_TRUE(alone->GetLabelDraw());
    EXPECT_TRUE(alone->GetBodyDraw());
}

// Lap 3002-3003 is used because it has two polylines. StreetLapObject and StreetLapObj return the
// first, GetObject both.
TEST_F(StnObjects, ALapShownAloneOrAsStoredKeepsItsFirstPolyline)
{
    IGrfObjectPtr stored;
    ASSERT_TRUE(Stn->StreetLapObject({3002, 3003}, stored));
    EXPECT_EQ(Elements(stored), QList<TDynCoordFArray>{TripleLines[1][0]});
    EXPECT_EQ(stored->GetLayerType(), ltStn);
    EXPECT_EQ(stored->GetTable().TableName, TStreetNetWorld::ObjTable);
    EXPECT_EQ(Elements(LapAlone({3002, 3003})), QList<TDynCoordFArray>{TripleLines[1][0]});
    // GetObject gives the line whole.
    EXPECT_EQ(Elements(Lap({3002, 3003})), TripleLines[1]);
    // Both numbers are ends of laps of street 30, but no single lap joins them, so the pair must
    // match as a whole. The variable still holds the line found above, which shows that a failed
    // search clears it.
    EXPECT_FALSE(Stn->StreetLapObject({3002, 3004}, stored));
    EXPECT_FALSE(stored);
}

struct TWindowCase
{
    const char* Name;
    // The value -1 stands for no active window, and the line and crossing are then expected to
    // follow window 0.
    int Window;
    bool Visible;
};

class StnLapWindows : public StnObjects, public testing::WithParamInterface<TWindowCase>
{
};

// The four flags of TWindowCheck are taken by window number. Windows 0 and 2 read true, window 1
// reads the second flag, false, and hides the line, its label and the crossing symbol together.
TEST_P(StnLapWindows, TheActiveWindowChoosesTheSwitches)
{
    Configure([&](IMapCfgStorage& S) {
        S.WriteMapWindowCheck(LapSection, u("LineDraw"), TWindowCheck{true, false, true, true});
        S.WriteMapWindowCheck(LapSection, u("LabelDraw"), TWindowCheck{true, false, true, true});
        S.WriteMapWindowCheck(CrossingSection, u("SymbolDraw"), TWindowCheck{true, false, true, true});
    });
    ActivateWindow(GetParam().Window);
    const IGrfObjectPtr line = Lap({1, 2});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetBodyDraw(), GetParam().Visible);
    EXPECT_EQ(line->GetLabelDraw(), GetParam().Visible);
    const IGrfObjectPtr point = Stn->GetObject(TStreetNetWorld::CrossingIdt(2));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetBodyDraw(), GetParam().Visible);
    // Shown alone, a lap is drawn whatever the window.
    const IGrfObjectPtr alone = LapAlone({1, 2});
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->GetBodyDraw());
}

INSTANTIATE_TEST_SUITE_P(Cases, StnLapWindows,
                         testing::Values(TWindowCase{"NoWindowIsZero", -1, true}, TWindowCase{"WindowZero", 0, true},
                                         TWindowCase{"WindowOne", 1, false}, TWindowCase{"WindowTwo", 2, true}),
                         CaseName<TWindowCase>);

// --- crossings ---------------------------------------------------------------------------

TEST_F(StnObjects, ACrossingAloneTakesItsTypesSymbolAndColours)
{
    // Crossing 5 is of the intermediate type. Its symbol is number 2 at 9 by 9 points, although
    // the display's height is 4.5; colour and opacity do come from the display and are passed as
    // text parameters.
    IGrfObjectPtr obj;
    ASSERT_TRUE(Stn->CrossingObj(5, obj));
    const auto point = std::dynamic_pointer_cast<IObjPoint>(obj);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetDefNumber(), 2);
    EXPECT_TRUE(point->GetDefLink().isEmpty());
    EXPECT_FLOAT_EQ(point->GetZoomWidth(), 9);
    EXPECT_FLOAT_EQ(point->GetZoomHeight(), 9);
    EXPECT_EQ(point->GetUnits(), muPoint);
    EXPECT_FLOAT_EQ(point->GetRotation(), 0);
    EXPECT_EQ(point->GetParameter(u("Color")), u("7"));
    EXPECT_EQ(point->GetParameter(u("Opacity")), u("128"));
    EXPECT_TRUE(point->GetBodyDraw());
    EXPECT_TRUE(point->GetLabelDraw());
    EXPECT_EQ(point->GetTable().TableName, TStreetNetWorld::ObjTable);
    // The number has no crossing, and obj still holds crossing 5, so this also checks that the old
    // object is dropped.
    EXPECT_FALSE(Stn->CrossingObj(4321, obj));
    EXPECT_FALSE(obj);
}

TEST_F(StnObjects, ACrossingShownTakesTheSizeOfItsTypesDisplay)
{
    Configure([&](IMapCfgStorage& S) {
        S.WriteString(CrossingSection, u("LabelCompound"), CrossingCompoundToStr(TCrossingCompound{ccNumber}));
    });
    // Set again because Configure has reloaded the configuration after SetUp. Without it the
    // expected 4.5 would have no source.
    Cfg()->GetCrossingDisplay(ctIntermediate)->SetHeight({4.5, muPoint});
    const auto point = std::dynamic_pointer_cast<IObjPoint>(Stn->GetObject(TStreetNetWorld::CrossingIdt(5)));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetDefNumber(), 2);
    EXPECT_FLOAT_EQ(point->GetZoomWidth(), 4.5);
    EXPECT_FLOAT_EQ(point->GetZoomHeight(), 4.5);
    EXPECT_EQ(point->GetUnits(), muPoint);
    EXPECT_EQ(point->GetLabelText(0), u("5"));
}

// --- names --------------------------------------------------------------------------------

struct TNameCase
{
    const char* Name;
    // Run and Expected are functions because NameCases is built before any test runs, when there
    // is no layer yet. Both are evaluated inside the test body.
    std::function<QString(TLayerStn&)> Run;
    std::function<QString()> Expected;
};

class StnObjectNames : public StnObjects, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(StnObjectNames, NameTheObjectByItsLevel)
{
    EXPECT_EQ(GetParam().Run(*Stn), GetParam().Expected());
}

// Names an object from its table and identifier, without the caller reading it first.
QString ByTable(TLayerStn& S, const TGrfIdt& Idt)
{
    return S.ObjectName(TStreetNetWorld::ObjTable, Idt);
}

// Reads the object and names it from the instance. The text for a missing object keeps that
// failure apart from an object whose name is empty.
QString ByObject(TLayerStn& S, const TGrfIdt& Idt)
{
    const IGrfObjectPtr obj = S.GetObject(Idt);
    return obj ? S.ObjectName(*obj) : u("no object");
}

QString Fixed(const char* Text)
{
    return u(Text);
}

// The second number of the identifier is the level that decides the wording: 1 a lap, 2 a street,
// 3 a crossing, 4 an own label, 0 a certificate. By table, an unhandled level such as 7, or a lap
// with no record such as 999, falls back to the text of the identifier.
const TNameCase NameCases[] = {
    {"LapByTable", [](TLayerStn& S) { return ByTable(S, TStreetNetWorld::LapIdt(0)); },
     [] { return Fixed("úsek Husova (U Kostela - Náměstí)"); }},
    {"StreetByTable", [](TLayerStn& S) { return ByTable(S, TGrfIdt::Make(2, 2, 0, 9)); },
     [] { return Fixed("ulice Nádražní"); }},
    {"StreetByObject", [](TLayerStn& S) { return ByObject(S, TGrfIdt::Make(2, 2, 0, 9)); },
     [] { return Fixed("ulice Nádražní"); }},
    {"CrossingByTable", [](TLayerStn& S) { return ByTable(S, TStreetNetWorld::CrossingIdt(2)); },
     [] { return Fixed("křižovatka Náměstí (Husova x Nádražní)"); }},
    {"OwnLabelByObject", [](TLayerStn& S) { return ByObject(S, TGrfIdt::Make(4, 4, 0, 1)); },
     [] { return Fixed("vlasní popis"); }},
    {"OwnLabelByTable", [](TLayerStn& S) { return ByTable(S, TGrfIdt::Make(4, 4, 0, 1)); },
     [] { return Fixed("vlasní popis"); }},
    {"CertificateByTable", [](TLayerStn& S) { return ByTable(S, TGrfIdt::Make(1, 0, 0, 3)); },
     [] { return Fixed("osvědčení"); }},
    {"LevelSevenKeepsBase", [](TLayerStn& S) { return ByTable(S, TGrfIdt::Make(1, 7, 2, 3)); },
     [] { return GrfIdtToStr(TGrfIdt::Make(1, 7, 2, 3)); }},
    {"MissingLapKeepsBase", [](TLayerStn& S) { return ByTable(S, TGrfIdt::Make(2, 1, 7, 999)); },
     [] { return GrfIdtToStr(TGrfIdt::Make(2, 1, 7, 999)); }},
    {"OtherLevelObjectEmpty",
     [](TLayerStn& S) -> QString {
         // The point is made here and never stored, with level 9. By object, an unhandled level
         // gives an empty name, unlike the fallback by table; the added bar makes the empty result
         // visible in the comparison.
         auto point = NewMapObject<TObjPoint>();
         point->SetIdt(TGrfIdt::Make(1, 9, 0, 1));
         return S.ObjectName(*point) + u("|");
     },
     [] { return Fixed("|"); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StnObjectNames, testing::ValuesIn(NameCases), CaseName<TNameCase>);

// --- information lines ----------------------------------------------------------------------

TEST_F(StnObjects, TheInformationOfALapOfClassSeven)
{
    // The record is read for its identifier, and the line is then fetched by it. The list is
    // compared whole, so order counts as well as text. Numbers are grouped by thousands, as in "1
    // 701 - 1 702", and 1234.4 m is printed without decimals.
    TStreetLapRec rec;
    ASSERT_TRUE(Stn->StreetLapRec(Class7Lap, rec));
    QStringList info;
    Stn->ObjectInfo(Stn->GetObject(rec.Idt), info);
    EXPECT_EQ(info, (QStringList{u("Název: Husova (Horní - Dolní)"), u("Číslo: 1 701 - 1 702"),
                                 u("Kategorie: Místní komunikace"), u("Třída komunikace: Místní komunikace II. třídy"),
                                 u("Číslo silnice: II/152"), u("Správce vozovky: Technické služby"),
                                 u("Funkční třída: C"), u("Délka úseku: 1 234 m")}));
}

TEST_F(StnObjects, TheInformationOfAStreet)
{
    IGrfObjectPtr street;
    ASSERT_TRUE(Stn->StreetObj(30, street));
    // The entry put in first must survive, which shows that ObjectInfo appends to the list. The
    // lengths are summed over the laps and then rounded: 1250.25 gives 1 250 m and 1750.25 gives 1
    // 750 m.
    QStringList info{u("před")};
    Stn->ObjectInfo(street, info);
    EXPECT_EQ(info, (QStringList{u("před"), u("Název: Trojitá"), u("Číslo: 30"), u("Inventární délka: 1 250 m"),
                                 u("Celkková délka: 1 750 m"), u("Mapová délka: 2 000 m")}));
}

struct TCrossingInfoCase
{
    const char* Name;
    int32_t Crossing;
    QStringList Expected;
};

// Crossing 5 covers the intermediate type, and crossing 1234 the ordinary type with an empty name
// and a number large enough to be grouped.
class StnCrossingInfo : public StnObjects, public testing::WithParamInterface<TCrossingInfoCase>
{
};

TEST_P(StnCrossingInfo, TypeNameAndNumber)
{
    QStringList info;
    Stn->ObjectInfo(Stn->GetObject(TGrfIdt::Make(1, 3, 0, GetParam().Crossing)), info);
    EXPECT_EQ(info, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StnCrossingInfo,
    testing::Values(TCrossingInfoCase{"Intermediate",
                                      5,
                                      {u("Typ: Vložený bod"), u("Název: 5 (Nádražní)"), u("Číslo křižovatky: 5")}},
                    TCrossingInfoCase{"UnnamedGrouped",
                                      1234,
                                      {u("Typ: Křižovatka"), u("Název: 1 234 (Školní)"),
                                       u("Číslo křižovatky: 1 234")}}),
    CaseName<TCrossingInfoCase>);

// The list must come back exactly as it went in, neither extended nor cleared.
TEST_F(StnObjects, AnOwnLabelHasNoInformation)
{
    QStringList info{u("před")};
    Stn->ObjectInfo(Stn->GetObject(TGrfIdt::Make(4, 4, 0, 1)), info);
    EXPECT_EQ(info, QStringList{u("před")});
}

// --- failures ---------------------------------------------------------------------------

// A layer whose record reads fail as a broken table's do.
class TFailingStn : public TLayerStn
{
public:
    // The text of each exception differs, and the layer repeats it in brackets in its log line, so
    // the log shows which of the three reads was reached.
    bool CrossingRec(int32_t, TCrossingRec&) override { throw Exception(u("čtení křižovatky selhalo")); }
    bool StreetLapRec(const TStreetLap&, TStreetLapRec&) override { throw Exception(u("čtení úseku selhalo")); }
    // An override hides the other overloads of the same name in the base class, hence the
    // using-declaration below, which makes them callable again.
    QString StreetName(int32_t, const QString&) override { throw Exception(u("čtení ulice selhalo")); }
    using TLayerStn::StreetName;
};

// Runs the layer over TFailingStn instead of the ordinary layer. It does its own configuration and
// activation, and so starts from StnLayerTest, not from StnLoggedIn.
class StnFailures : public StnLayerTest
{
protected:
    void SetUp() override
    {
        StnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        // The configuration is given before Activate, so the layer is never active without one.
        Stn->SetCfg(Stn->CreateLayerConfig());
        Stn->Activate();
    }
    void TearDown() override
    {
        // The layer is deactivated first, while what the base fixture set up is still in place.
        Stn->Deactivate();
        StnLayerTest::TearDown();
    }
    // Google Test creates a new fixture object for each test, so each one gets its own layer.
    std::shared_ptr<TFailingStn> Stn = std::make_shared<TFailingStn>();
};

struct TFailureCase
{
    const char* Name;
    std::function<bool(TLayerStn&, IGrfObjectPtr&)> Run;
    // The complete expected log line, including the text of the exception in brackets.
    const char* Logged;
};

class StnGuardedReads : public StnFailures, public testing::WithParamInterface<TFailureCase>
{
};

// The four calls must catch the exception themselves, return false, clear an object passed in
// non-null and write exactly one line. The capture is created before the call so that the line is
// not missed.
TEST_P(StnGuardedReads, AFailedReadGivesNoObjectAndALogLine)
{
    karbo::test::LogCapture log;
    IGrfObjectPtr obj = NewMapObject<TObjPoint>();
    EXPECT_FALSE(GetParam().Run(*Stn, obj));
    EXPECT_FALSE(obj);
    EXPECT_EQ(log.Lines(), QStringList{u(GetParam().Logged)});
}

// Three of the cases log the same function name, GetStreetObj, so the bracketed text is what
// separates them. For StreetObj it is the street name that fails, not a lap record.
INSTANTIATE_TEST_SUITE_P(
    Cases, StnGuardedReads,
    testing::Values(
        TFailureCase{"CrossingObj", [](TLayerStn& S, IGrfObjectPtr& O) { return S.CrossingObj(5, O); },
                     "TLayerStn - unknown error in GetCrossObj (čtení křižovatky selhalo)"},
        TFailureCase{"StreetLapObj", [](TLayerStn& S, IGrfObjectPtr& O) { return S.StreetLapObj({1, 2}, O); },
                     "TLayerStn - unknown error in GetStreetObj (čtení úseku selhalo)"},
        TFailureCase{"StreetLapObject", [](TLayerStn& S, IGrfObjectPtr& O) { return S.StreetLapObject({1, 2}, O); },
                     "TLayerStn - unknown error in GetStreetObj (čtení úseku selhalo)"},
        TFailureCase{"StreetObj", [](TLayerStn& S, IGrfObjectPtr& O) { return S.StreetObj(7, O); },
                     "TLayerStn - unknown error in GetStreetObj (čtení ulice selhalo)"}),
    CaseName<TFailureCase>);

// The counterpart of the guarded reads: ObjectInfo and ObjectName do not catch, so their callers
// have to expect an exception. GetObject still returns the crossing, although CrossingRec of this
// layer throws.
TEST_F(StnFailures, NamesAndInformationLetTheFailurePass)
{
    const IGrfObjectPtr crossing = Stn->GetObject(TStreetNetWorld::CrossingIdt(2));
    ASSERT_TRUE(crossing);
    QStringList info;
    EXPECT_THROW(Stn->ObjectInfo(crossing, info), Exception);
    EXPECT_THROW(Stn->ObjectName(*crossing), Exception);
}

} // namespace layerstnobjectstest
