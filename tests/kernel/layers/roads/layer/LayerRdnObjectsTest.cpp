// The road-network layer's identification and objects over the real network
// store: whole roads from their laps' lines, laps and junctions dressed by
// the window settings or shown on their own, identification under a
// rectangle with each object once and the roads after all hits, a junction
// whose character is no number, names, text search and the road picker.
#include "RdnOpsFixture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/layers/roads/RdnDialogClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QImage>

namespace rdnobjectstest {

using namespace rdnlayertest;
using rdnlayertest::PrintTo;

// Asks the layer for objects instead of drawings: by road, lap or junction, by identifier, by a
// rectangle on the map and by text. Objects asked for on their own come with all their parts
// switched on, while those fetched by identifier follow the settings of the window, and several
// tests set the two side by side. Identification runs on a canvas of its own, which supplies the
// projection and scale, and fills a list whose order is part of what is checked. Switches have to
// be written to the store and loaded before the layer is asked.
class RdnObjects : public RdnOps
{
protected:
    // Identification in window 0 at 1 : 10 000 about Centre, over Rect.
    TReadResult IdentAt(const TMapCoordF& Centre, const TMapRectF& Rect, TMapObjects& Objects)
    {
        // At 1 : 10 000 a pixel is 10 m, so the view covers 4 km by 3 km about the given centre.
        QImage image(400, 300, QImage::Format_ARGB32);
        karbo::test::TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(25.4, Centre, 10000, 0);
        return Rdn->Ident(0, canvas, Rect, Objects);
    }
    // A square with sides of twice D: a D of 5 gives a field of 10 m by 10 m with the point in its
    // middle.
    static TMapRectF Around(const TMapCoordF& P, double D) { return TMapRectF{P - TMapCoordF(D, D), P + TMapCoordF(D, D), 0}; }
    // Keeps the order of the list, because the tests check that roads come after the other hits.
    static QList<TGrfIdt> Idts(const TMapObjects& Objects)
    {
        QList<TGrfIdt> idts;
        for (int i = 0; i < Objects.GetCount(); ++i)
            idts << Objects.GetObject(i)->GetIdt();
        return idts;
    }
};

TEST_F(RdnObjects, ARoadIsItsLapsLinesInRoadOrder)
{
    const auto road = std::dynamic_pointer_cast<IObjLine>(Rdn->RoadObj(u("D11")));
    ASSERT_TRUE(road);
    // A road has no record of its own to take an identifier from; it is computed from the road's
    // number.
    EXPECT_EQ(road->GetIdt(), RoadNumberToIdt(u("D11")));
    EXPECT_EQ(road->GetAppData(u("RoadNumber")), u("D11"));
    EXPECT_EQ(road->GetLabelText(0), u("D11"));
    EXPECT_EQ(road->GetLayerType(), ltRdn);
    EXPECT_EQ(road->GetTable().TableName, u("RoadNet_Obj"));
    // One element for each of the two laps of D11. They stay separate lines and are not joined at
    // junction 2.
    ASSERT_EQ(road->GetElementCount(), 2);
    EXPECT_EQ(road->GetElementCoords(0), (TDynCoordFArray{rdntest::At(1), rdntest::At(2)}));
    EXPECT_EQ(road->GetElementCoords(1), (TDynCoordFArray{rdntest::At(2), rdntest::At(3)}));
}

TEST_F(RdnObjects, ARoadWhoseLapsHaveNoObjectsIsNoObjectAtAll)
{
    EXPECT_FALSE(Rdn->RoadObj(LonelyRoad));
    // An empty number, an unknown one and a lap without ends all give null rather than an
    // exception.
    EXPECT_FALSE(Rdn->RoadObj(QString()));
    EXPECT_FALSE(Rdn->RoadObj(u("nope")));
    EXPECT_FALSE(Rdn->RoadlapObj(LonelyLap));
    EXPECT_FALSE(Rdn->RoadlapObj(TRoadLap{}));
}

TEST_F(RdnObjects, ALapShownAloneHasItsClassLineAndAllItsParts)
{
    // Turns the label off for window 0, so the lap shown alone can be seen to ignore the switch.
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(LapSection, u("LabelDraw"), {false, true, true, true}); });
    // A lap is named by the junctions at its ends; 2 and 4 are the ends of the third lap, index 2.
    const auto lap = std::dynamic_pointer_cast<IObjLine>(Rdn->RoadlapObj({2, 4}));
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap->GetIdt(), rdntest::LapIdt(2));
    EXPECT_TRUE(lap->GetBodyDraw());
    EXPECT_TRUE(lap->GetLabelDraw());
    EXPECT_TRUE(lap->GetStatDraw());
    EXPECT_EQ(lap->GetElementCount(), 1);
    EXPECT_EQ(lap->GetLabelText(0), u("125"));
    // The class's own colour, not that of the first class.
    ASSERT_NE(Cfg()->RoadlapDisplay(rcMotorWay2)->GetColor(), Cfg()->RoadlapDisplay(rcHighWay)->GetColor());
    EXPECT_EQ(lap->GetDisplay().LineColor, Cfg()->RoadlapDisplay(rcMotorWay2)->GetColor());
    // The same lap as the window shows it leaves the label off.
    const IGrfObjectPtr windowed = Rdn->GetObject(rdntest::LapIdt(2));
    ASSERT_TRUE(windowed);
    // Shows that the switch did take effect, without which the label found above would prove
    // nothing.
    EXPECT_FALSE(windowed->GetLabelDraw());
}

TEST_F(RdnObjects, AJunctionAloneShowsSymbolAndLabelWhateverTheWindow)
{
    Configure([](IMapCfgStorage& S) {
        S.WriteMapWindowCheck(JunctionSection, u("SymbolDraw"), {false, true, true, true});
        S.WriteMapWindowCheck(JunctionSection, u("LabelDraw"), {false, true, true, true});
    });
    const auto point = std::dynamic_pointer_cast<IObjPoint>(Rdn->JunctionObj(3));
    ASSERT_TRUE(point);
    const IObjPointCfgPtr d = Cfg()->JunctionDisplay(jcStateBorder);
    EXPECT_EQ(point->GetDefLink(), u("Def"));
    // The definition number is one higher than the character.
    EXPECT_EQ(point->GetDefNumber(), int32_t(jcStateBorder) + 1);
    EXPECT_EQ(point->GetParameter(u("Color")), QString::number(d->GetColor()));
    EXPECT_EQ(point->GetParameter(u("Opacity")), QString::number(int(d->GetOpacity())));
    // A quarter in whole numbers, the rest cut off: an opacity of 10 would give 2.
    EXPECT_EQ(point->GetParameter(u("Opacity2")), QString::number(int(d->GetOpacity()) / 4));
    EXPECT_FLOAT_EQ(point->GetZoomHeight(), float(d->GetHeight().Size));
    EXPECT_TRUE(point->GetBodyDraw());
    EXPECT_TRUE(point->GetLabelDraw());
    EXPECT_EQ(point->GetLabelText(0), u("3"));
    const IGrfObjectPtr windowed = Rdn->GetObject(rdntest::JunctionIdt(3));
    ASSERT_TRUE(windowed);
    EXPECT_FALSE(windowed->GetBodyDraw());
    EXPECT_FALSE(windowed->GetLabelDraw());
    // Numbers without a junction give null, zero included.
    EXPECT_FALSE(Rdn->JunctionObj(0));
    EXPECT_FALSE(Rdn->JunctionObj(999));
}

TEST_F(RdnObjects, APointOnALapGivesTheLapOnceAndThenItsRoad)
{
    // Line, label and arrow of the lap all lie at its middle.
    const TMapCoordF middle = rdntest::Middle(rdntest::Laps[0]);
    TMapObjects objects;
    ASSERT_EQ(IdentAt(middle, Around(middle, 5), objects), lrOK);
    // The square touches several elements of the pile, but they share one identifier and give one
    // object. The road is added from the lap that was found.
    EXPECT_EQ(Idts(objects), (QList<TGrfIdt>{rdntest::LapIdt(0), RoadNumberToIdt(u("D11"))}));
}

TEST_F(RdnObjects, TheWholeNetworkGivesEachObjectOnceAndTheRoadsLast)
{
    const TMapCoordF centre(rdntest::Origin.Y + 20000, rdntest::Origin.X + 10000);
    TMapObjects objects;
    QImage image(500, 400, QImage::Format_ARGB32);
    karbo::test::TImageWindowCanvas canvas(&image);
    canvas.Projection()->SetProjection(25.4, centre, 100000, 0);
    // The rectangle, 60 km on each side, is larger than the view of 50 km by 40 km, so nothing is
    // left out at the edges.
    ASSERT_EQ(Rdn->Ident(0, canvas, Around(centre, 30000), objects), lrOK);
    const QList<TGrfIdt> idts = Idts(objects);
    // Three laps, four junctions and two roads. Stationing is in the pile too but gives no object
    // of its own.
    ASSERT_EQ(idts.size(), 9);
    for (const TGrfIdt& idt : idts.mid(0, 7))
        EXPECT_NE(idt.Level, TLayerRdn::RoadLevel);
    // D11 comes once although two of its laps were hit.
    EXPECT_EQ(idts.mid(7), (QList<TGrfIdt>{RoadNumberToIdt(u("D11")), RoadNumberToIdt(u("125"))}));
}

TEST_F(RdnObjects, IdentificationSwitchedOffFindsNothing)
{
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(Section, u("Ident"), {false, true, true, true}); });
    const TMapCoordF middle = rdntest::Middle(rdntest::Laps[0]);
    TMapObjects objects;
    // Switched off is not an error: the result is lrOK with an empty list.
    EXPECT_EQ(IdentAt(middle, Around(middle, 5), objects), lrOK);
    EXPECT_EQ(objects.GetCount(), 0);
}

TEST_F(RdnObjects, AJunctionCharacterThatIsNoNumberRaisesAndEndsIdentification)
{
    ASSERT_TRUE(ChangeObject(rdntest::JunctionIdt(4), [](IGrfObject& O) { O.SetAppData(u("JunctionCharacter"), u("x")); }));
    // Fetching by identifier lets the conversion error out to the caller, whereas JunctionObj
    // below catches it, logs it and gives null.
    EXPECT_THROW(Rdn->GetObject(rdntest::JunctionIdt(4)), EConvertError);
    {
        // Captured in a block of its own, so this capture has ended before the next one begins and
        // the single line can be counted.
        karbo::test::LogCapture log;
        EXPECT_FALSE(Rdn->JunctionObj(4));
        ASSERT_EQ(log.Lines().size(), 1);
        EXPECT_TRUE(log.Lines()[0].startsWith(u("TLayerRdn - unknown error in GetCrossObj ("))) << log.Lines()[0].toStdString();
    }
    karbo::test::LogCapture log;
    TMapObjects objects;
    EXPECT_EQ(IdentAt(rdntest::At(4), Around(rdntest::At(4), 5), objects), lrError);
    // The pile's read caught the conversion error and wrote it down.
    EXPECT_TRUE(log.Lines(mtWrn).join(u("|")).contains(u("TPileFile.ReadRect"))) << log.Lines(mtWrn).join(u("|")).toStdString();
    // The user is told as well: the window's report gets a row that begins with the pile's name.
    EXPECT_TRUE(Paint->Report->Rows().join(u("\n")).contains(u("RoadNet_Pile: ")));
}

struct TIsIdentCase
{
    const char* Name;
    uint16_t Level;
    bool LapIdent, JunctionIdent, Expected;
};

class RdnIsIdent : public RdnOps, public testing::WithParamInterface<TIsIdentCase>
{
};

// The answer depends on the level in the identifier, so the snap information needs nothing else
// filled in.
TEST_P(RdnIsIdent, TheLevelDecidesWhichSwitchCounts)
{
    const TIsIdentCase& c = GetParam();
    Store->WriteMapWindowCheck(LapSection, u("Ident"), {c.LapIdent, true, true, true});
    Store->WriteMapWindowCheck(JunctionSection, u("Ident"), {c.JunctionIdent, true, true, true});
    Cfg()->LoadConfiguration(Store, Section);
    TSnapInfo info;
    info.Idt = TGrfIdt::Make(2, c.Level, 0, 1);
    EXPECT_EQ(Rdn->IsIdent(0, info), c.Expected);
}

// Where one switch decides, the other is set the opposite way, so reading the wrong one would
// fail. Stationing stays out even with both on.
INSTANTIATE_TEST_SUITE_P(Levels, RdnIsIdent,
                         testing::Values(TIsIdentCase{"LapOn", 1, true, false, true},
                                         TIsIdentCase{"LapOff", 1, false, true, false},
                                         TIsIdentCase{"RoadOn", 2, true, false, true},
                                         TIsIdentCase{"JunctionOn", 3, false, true, true},
                                         TIsIdentCase{"JunctionOff", 3, true, false, false},
                                         TIsIdentCase{"Stationing", 4, true, true, false}),
                         CaseName<TIsIdentCase>);

TEST_F(RdnObjects, NamesOfTheObjectsAndTheirIdentifiers)
{
    // A road named by its identifier begins with a capital, the same road named from its object
    // does not. Laps read alike both ways.
    EXPECT_EQ(Rdn->ObjectName(rdntest::ObjTable, RoadNumberToIdt(u("D11"))), u("Silnice D11"));
    EXPECT_EQ(Rdn->ObjectName(*Rdn->RoadObj(u("D11"))), u("silnice D11"));
    // The lap's ends are named by the roads that cross there.
    EXPECT_EQ(Rdn->ObjectName(*Rdn->GetObject(rdntest::LapIdt(0))), u("úsek D11 (uzel 1 - 125)"));
    EXPECT_EQ(Rdn->ObjectName(rdntest::ObjTable, rdntest::LapIdt(0)), u("úsek D11 (uzel 1 - 125)"));
    // A junction carries its number followed by the roads that meet there.
    EXPECT_EQ(Rdn->ObjectName(*Rdn->GetObject(rdntest::JunctionIdt(2))), u("uzel 2 (D11 x 125)"));
}

TEST_F(RdnObjects, TextSearchAsksJunctionsLapsAndRoadsEachWithinTheMaximum)
{
    // Junctions by number, laps by their junctions' numbers, roads by number.
    TMapObjects objects;
    EXPECT_EQ(Rdn->FindText(u("2"), objects), lrOK);
    const QList<TGrfIdt> idts = Idts(objects);
    // Junction 2 and the three laps that end at it. Roads whose number matches may add to these,
    // hence a lower bound.
    ASSERT_GE(idts.size(), 4);
    EXPECT_EQ(idts[0], rdntest::JunctionIdt(2));
    for (size_t lap : {size_t(0), size_t(1), size_t(2)})
        EXPECT_TRUE(idts.contains(rdntest::LapIdt(lap))) << lap;
    TMapObjects road;
    Rdn->FindText(u("125"), road);
    EXPECT_EQ(Idts(road), QList<TGrfIdt>{RoadNumberToIdt(u("125"))});
    // Cuts the search to one hit; the junction stays because junctions are asked first.
    Shown->Most = 1;
    TMapObjects limited;
    Rdn->FindText(u("2"), limited);
    EXPECT_LT(limited.GetCount(), objects.GetCount());
    // Reading by value gives an empty identifier for an empty list, so the check fails instead of
    // running past the end.
    EXPECT_EQ(Idts(limited).value(0), rdntest::JunctionIdt(2));
}

TEST_F(RdnObjects, TheRoadPickerGivesTheRoadOrClearsTheObject)
{
    bool pick = true;
    // Stands in for the picker's dialog. Since pick is captured by reference, changing it later
    // changes what the second run returns.
    TClassDouble browser(RoadBrwClass, [&](QVariantMap& P) {
        // The number is filled in on both runs, so the second shows that the returned value
        // decides and not the parameter.
        P[RdnParamRoadNumber] = u("125");
        return pick;
    });
    IGrfObjectPtr obj;
    EXPECT_TRUE(Rdn->Browser(obj));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetIdt(), RoadNumberToIdt(u("125")));
    pick = false;
    EXPECT_FALSE(Rdn->Browser(obj));
    // The object still held road 125 from the first run, so a cancelled choice really clears it.
    EXPECT_FALSE(obj);
    ASSERT_EQ(browser.Runs.size(), 2);
    EXPECT_TRUE(browser.Runs[0].value(RdnParamSelect).toBool());
}

} // namespace rdnobjectstest
