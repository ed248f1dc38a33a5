// The cross test's tests of an object's geometry on real objects: the shape
// attributes of each kind, crossing and touching outlines through the sweep
// line, repeated points listed and repaired by a run on the real file,
// overlaps with the objects of the same kind and level read from the file,
// and objects of several elements.
#include "tests/kernel/tools/CrossTestWorld.h"

#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace crosstestshapetest {

namespace {

using namespace crosstest;

// The first part of the identifier is the kind of object, 3 for an area, followed by the level, a
// zero and the number. Objects of one kind that go into the same file must differ in level or
// number, because the tests find them again by this identifier.
std::shared_ptr<tObjArea> Area(uint16_t Level, int32_t Number, const TLines& Elements)
{
    auto a = NewMapObject<tObjArea>();
    a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
    a->SetElements(Elements);
    return a;
}
// Like Area() but of kind 2, so a line and an area may share level and number and still have
// different identifiers.
std::shared_ptr<TObjLine> Line(uint16_t Level, int32_t Number, const TLines& Elements)
{
    auto l = NewMapObject<TObjLine>();
    l->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
    l->SetElements(Elements);
    return l;
}
// A square of side Side with its lower left corner at (Y, X).
TDynCoordFArray Square(double Y, double X, double Side)
{
    // The outline is left open: four corners, with the first one not repeated at the end.
    // Square(1500, 2500, 100) gives (1500, 2500), (1500, 2600), (1600, 2600) and (1600, 2500).
    return {TMapCoordF(Y, X), TMapCoordF(Y, X + Side), TMapCoordF(Y + Side, X + Side), TMapCoordF(Y + Side, X)};
}

// The dialog with the run's file reachable, as during a run.
class TShapeDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FGrfFile;
};

// Puts the real object classes in force for the duration of a test, since the shape tests ask for
// attributes of real areas, lines, texts and pictures. The registration outlives the fixture,
// which is why TearDown() has to undo it.
class CrossTestShape : public CrossTestWorld
{
protected:
    void SetUp() override
    {
        // The base goes first and the real classes are registered after it, so they are the ones
        // in force when the test body starts creating objects.
        CrossTestWorld::SetUp();
        RegisterGrfObjectClasses();
    }
    void TearDown() override
    {
        CrossTestWorld::TearDown();
        // The other tests of this program know only their own test classes.
        grftest::RegisterTestClasses();
    }

    // Returns void because ASSERT_TRUE needs that. A failed insertion ends this helper but not the
    // calling test, which goes on to its own checks. The tests that use it call WriteLevels()
    // first.
    void Insert(const IMapObjectPtr& Obj)
    {
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file && file->ObjectInsert(Obj, false)) << GrfIdtToStr(Obj->GetIdt()).toStdString();
    }
    // Reads the object from the file again, so a check sees what was stored and not an object the
    // test still holds. The cast yields null when nothing was read or the object is not an
    // IGrfObject.
    std::shared_ptr<IGrfObject> Stored(const TGrfIdt& Idt)
    {
        return std::dynamic_pointer_cast<IGrfObject>(OpenFile()->ObjectRead(Idt));
    }
    // Runs one of the dialog's tests through a member pointer, with an empty name and no record.
    // Error and Repair are handed through without being cleared, so a caller that reuses them
    // after a reported problem has to clear them first.
    static TTestResultType Call(TCrossTestDlg& Dialog,
                                TTestResultType (TCrossTestDlg::*Test)(const QString&, const IGrfObjectPtr&, void*,
                                                                       QString&, QString&),
                                const IMapObjectPtr& Obj, QString& Error, QString& Repair)
    {
        return (Dialog.*Test)(QString(), std::dynamic_pointer_cast<IGrfObject>(Obj), nullptr, Error, Repair);
    }
};

// ------------------------------------------------------------ GrfDescription

struct TShapeCase
{
    // Becomes the name of the test instance, so it is limited to letters, digits and underscores
    // and has to be unique among the cases.
    const char* Label;
    // A function and not a finished object: the parameter list is evaluated before a fixture
    // exists, while a call in the test body creates the object after SetUp() has registered the
    // real classes.
    std::function<IMapObjectPtr()> Make;
    // The whole error text, with the messages joined by "; " in the order in which they are
    // reported.
    const char* Expected;
};
void PrintTo(const TShapeCase& C, std::ostream* Os)
{
    *Os << C.Label;
}

// The defaults for proportion and skew are plausible, so a case that leaves them out provokes just
// the messages of the values it gives.
IMapObjectPtr Text(const QString& Content, float Rotation, double Height, float Proportion = 1, float Skew = 0)
{
    auto t = NewMapObject<TObjText>();
    t->SetIdt(TGrfIdt::Make(4, 1, 0, 1));
    // Changes a copy of the description and writes it back, so that fields other than text and
    // rotation keep what the new object came with.
    tTextDescription d = t->GetDescription();
    d.Text = Content;
    d.Rotation = Rotation;
    t->SetDescription(d);
    t->SetHeight(TMapSize{Height, muMeter});
    t->SetProportion(Proportion);
    t->SetSkew(Skew);
    return t;
}
// Takes the Y scale before the X scale, the order in which the messages come too when both are
// zero.
IMapObjectPtr PointWith(float YZoom, float XZoom, float Skew)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, 1, 0, 1));
    p->SetYZoom(YZoom);
    p->SetXZoom(XZoom);
    p->SetSkew(Skew);
    return p;
}
IMapObjectPtr Picture(float Width, float Height)
{
    auto p = NewMapObject<TObjPicture>();
    p->SetIdt(TGrfIdt::Make(7, 1, 0, 1));
    p->SetWidth(Width);
    p->SetHeight(Height);
    return p;
}

class CrossTestDescription : public CrossTestShape, public testing::WithParamInterface<TShapeCase>
{
};

// Comparing the joined text as a whole checks the wording, the order and that no further message
// was added. The result has to follow from it: trList as soon as there is a message, otherwise
// trOk.
TEST_P(CrossTestDescription, EachKindReportsItsImplausibleAttributesInOrder)
{
    TCrossTestDlg dialog;
    QString error, repair;
    const TTestResultType result = Call(dialog, &TCrossTestDlg::TestGrfDescription, GetParam().Make(), error, repair);
    EXPECT_EQ(error, u(GetParam().Expected));
    EXPECT_EQ(result, error.isEmpty() ? trOk : trList);
    EXPECT_TRUE(repair.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CrossTestDescription,
    testing::Values(
        TShapeCase{"text_empty_and_rotated_7", [] { return Text(QString(), 7, 2); },
                   "prázdný text; natočení není 0 - 360°"},
        TShapeCase{"text_plausible", [] { return Text(u("Ulice"), 1, 2); }, ""},
        TShapeCase{"text_without_size_stretched_and_skewed", [] { return Text(u("A"), 0, 0, 1001, -1001); },
                   "Velikost fontu je nulová; Protažení je extrémní; Zešikmení je extrémní"},
        TShapeCase{"point_zero_scales", [] { return PointWith(0, 0.00005f, 0); },
                   "Zvětšení v ose Y je nulové; Zvětšení v ose X je nulové"},
        TShapeCase{"point_extreme_skew", [] { return PointWith(1, -1, 1000.5f); }, "Zešikmení je extrémní"},
        TShapeCase{"point_skew_at_the_limit", [] { return PointWith(1, 1, 1000); }, ""},
        TShapeCase{"line_without_elements", [] { return IMapObjectPtr(Line(1, 1, {})); }, "neobsahuje žádný element"},
        TShapeCase{"line_element_of_one_point",
                   [] { return IMapObjectPtr(Line(1, 1, {{TMapCoordF(0, 0), TMapCoordF(1, 1)}, {TMapCoordF(2, 2)}})); },
                   "element č. 2 netvoří linii"},
        TShapeCase{"area_element_of_two_points", [] { return IMapObjectPtr(Area(1, 1, {{TMapCoordF(0, 0), TMapCoordF(1, 1)}})); },
                   "element č. 1 netvoří plochu"},
        TShapeCase{"dimension_equal_points",
                   [] {
                       auto d = NewMapObject<TObjDimension>();
                       d->SetIdt(TGrfIdt::Make(6, 1, 0, 1));
                       d->SetPointA(TMapCoordF(10, 10));
                       // The two points are 0.00005 apart in Y and still count as equal, so the
                       // comparison has a tolerance; a test for exact equality would miss this
                       // case.
                       d->SetPointB(TMapCoordF(10.00005, 10));
                       return IMapObjectPtr(d);
                   },
                   "shodné kótovací body"},
        TShapeCase{"empty_group",
                   [] {
                       auto g = NewMapObject<tObjGroup>();
                       g->SetIdt(TGrfIdt::Make(8, 1, 0, 1));
                       return IMapObjectPtr(g);
                   },
                   "prázdná skupina"},
        TShapeCase{"picture_with_an_empty_image", [] { return Picture(2, 3); }, "rozměry obrázku jsou nulové"},
        TShapeCase{"picture_empty_without_scale", [] { return Picture(0, 0); },
                   "rozměry obrázku jsou nulové; Zvětšení v ose Y je nulové; Zvětšení v ose X je nulové"}),
    [](const testing::TestParamInfo<TShapeCase>& I) { return std::string(I.param.Label); });

// ----------------------------------------------------------- GrfCrossingArea

TEST_F(CrossTestShape, ABowTieCrossesAndATouchCountsOnlyInTouchModeOnOneOutline)
{
    // The first edge, (0, 0) to (10, 10), and the third, (0, 10) to (10, 0), cut each other at (5,
    // 5), which is inside both edges and not a corner.
    const auto bowTie = Area(1, 1, {{TMapCoordF(0, 0), TMapCoordF(10, 10), TMapCoordF(0, 10), TMapCoordF(10, 0)}});
    // Two squares meeting in one corner, drawn as one outline.
    const auto touching = Area(1, 2,
                               {{TMapCoordF(0, 0), TMapCoordF(0, 10), TMapCoordF(10, 10), TMapCoordF(10, 20),
                                 TMapCoordF(20, 20), TMapCoordF(20, 10), TMapCoordF(10, 10), TMapCoordF(10, 0)}});
    // Takes over the outline that meets itself in (10, 10) and adds a square far away. The touch
    // is still there, but with a second outline the object passes in touch mode.
    auto twoOutlines = Area(1, 3, touching->GetElements());
    twoOutlines->ElementAdd(Square(100, 100, 5));
    const QString bowTieIdt = GrfIdtToStr(bowTie->GetIdt());
    const QString touchingIdt = GrfIdtToStr(touching->GetIdt());

    TShownDialog<> shown;
    QString error, repair;
    // Mode 0 looks for crossings and mode 1 for touches. The next checks depend on starting in
    // mode 0, hence the assertion.
    ASSERT_EQ(shown->TypeCrossMode(), 0);
    EXPECT_EQ(Call(*shown.operator->(), &TCrossTestDlg::TestGrfCrossingArea, bowTie, error, repair), trList);
    EXPECT_EQ(error, u("Plošný objekt (") + bowTieIdt + u(") obsahuje křížení"));
    // Needed because Call() leaves the text about the bow tie in place and the next check wants it
    // empty.
    error.clear();
    EXPECT_EQ(Call(*shown.operator->(), &TCrossTestDlg::TestGrfCrossingArea, touching, error, repair), trOk);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    auto* touch = shown->findChild<QRadioButton*>(u("TouchRad"));
    ASSERT_TRUE(touch);
    // Goes through the radio button, so the link from the button to TypeCrossMode() is tested too.
    // From here the two outlines change roles: the bow tie passes and the touching one is listed.
    touch->click();
    ASSERT_EQ(shown->TypeCrossMode(), 1);
    EXPECT_EQ(Call(*shown.operator->(), &TCrossTestDlg::TestGrfCrossingArea, bowTie, error, repair), trOk);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(Call(*shown.operator->(), &TCrossTestDlg::TestGrfCrossingArea, touching, error, repair), trList);
    EXPECT_EQ(error, u("Plošný objekt (") + touchingIdt + u(") obsahuje dotyk"));
    error.clear();
    EXPECT_EQ(Call(*shown.operator->(), &TCrossTestDlg::TestGrfCrossingArea, twoOutlines, error, repair), trOk);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // A line is not an area.
    EXPECT_EQ(Call(*shown.operator->(), &TCrossTestDlg::TestGrfCrossingArea, Line(1, 4, {Square(0, 0, 1)}), error,
                   repair),
              trOk);
    EXPECT_EQ(shown->findChild<QWidget*>(u("PanelGrfCrossingArea"))->height(), 52);
}

TEST_F(CrossTestShape, TheCrossingModeIsKeptAmongTheDialogsSettings)
{
    {
        // The inner block destroys the first dialog before the configuration is read, so the
        // setting must have been saved by then.
        TShownDialog<> shown;
        shown->findChild<QRadioButton*>(u("TouchRad"))->click();
    }
    const IMapCfgStoragePtr cfg = Map->GetCfg()->GetDyn();
    // The default of -1 differs from both modes, so a missing entry cannot be taken for a stored
    // one.
    EXPECT_EQ(cfg->ReadInteger(u("Forms\\TCrossTestDlg"), u("GrfCrossingArea"), -1), 1);
    TShownDialog<> again;
    EXPECT_EQ(again->TypeCrossMode(), 1);
    EXPECT_TRUE(again->findChild<QRadioButton*>(u("TouchRad"))->isChecked());
}

// ---------------------------------------------------------- GrfRemDuplPoints

TEST_F(CrossTestShape, RepeatedPointsAreListedAndInRepairModeStoredWithout)
{
    WriteLevels();
    // In the first two objects the second and third points are equal, giving 4 points for the line
    // and 5 for the area. The third object has no repeated point and must stay out of the report.
    Insert(Line(1, 1, {{TMapCoordF(1500, 2500), TMapCoordF(1500, 2600), TMapCoordF(1500, 2600),
                        TMapCoordF(1600, 2600)}}));
    Insert(Area(1, 2, {{TMapCoordF(1500, 3000), TMapCoordF(1500, 3100), TMapCoordF(1500, 3100),
                        TMapCoordF(1600, 3100), TMapCoordF(1600, 3000)}}));
    Insert(Line(1, 3, {{TMapCoordF(1500, 4000), TMapCoordF(1500, 4100)}}));
    const QString lineIdt = GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 1));
    const QString areaIdt = GrfIdtToStr(TGrfIdt::Make(3, 1, 0, 2));
    {
        TShownDialog<> shown;
        shown.Use({u("GrfRemDuplPoints")});
        shown.Run();
        EXPECT_TRUE(Plain().contains(u("Liniový objekt (") + lineIdt + u(") obsahuje duplicity")))
            << Plain().join(u("\n")).toStdString();
        EXPECT_TRUE(Plain().contains(u("Plošný objekt (") + areaIdt + u(") obsahuje duplicity")));
        // Looks for the bare identifier in the joined text, so a message about the third object
        // would be noticed whatever its wording.
        EXPECT_FALSE(Plain().join(u("\n")).contains(GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 3))));
    }
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(Stored(TGrfIdt::Make(2, 1, 0, 1)))->GetTotalCoordCount(), 4)
        << "list mode changes nothing";
    // Drops the lines of the first run so that the next block judges the second run's report.
    Lines->Lines.clear();
    {
        TShownDialog<> shown;
        // Switched on since the last time.
        ASSERT_TRUE(shown->Tests()[shown->TestIndex(u("GrfRemDuplPoints"))].Use);
        // The mode has to be set before Run(). The message then ends in "- opraveno", and as
        // contains() on the list compares whole lines, the check fails if the run merely listed
        // the object.
        shown.Mode(shown->RepairChk);
        shown.Run();
        EXPECT_TRUE(Plain().contains(u("Liniový objekt (") + lineIdt + u(") obsahuje duplicity - opraveno")))
            << Plain().join(u("\n")).toStdString();
    }
    const auto line = std::dynamic_pointer_cast<IObjLine>(Stored(TGrfIdt::Make(2, 1, 0, 1)));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetElements(),
              (TLines{{TMapCoordF(1500, 2500), TMapCoordF(1500, 2600), TMapCoordF(1600, 2600)}}));
    const auto area = std::dynamic_pointer_cast<IObjArea>(Stored(TGrfIdt::Make(3, 1, 0, 2)));
    ASSERT_TRUE(area);
    // From 5 points to 4. value(0) gives an empty element when there is none, so a lost outline
    // fails the comparison instead of stopping the program.
    EXPECT_EQ(area->GetElements().value(0).size(), 4);
}

// ----------------------------------------------------------- GrfIntersection

TEST_F(CrossTestShape, OverlapsWithObjectsOfTheSameKindAndLevelAreReportedAndTheCountersRemoved)
{
    WriteLevels();
    // 1 and 2 identical; 3 overlaps both 4 and 5; 6 touches 1 by a sliver
    // below a thousandth; 7 is identical to 1 on another level.
    const TDynCoordFArray square = Square(1500, 2500, 100);
    Insert(Area(1, 1, {square}));
    Insert(Area(1, 2, {square}));
    // Each square has an area of 10,000. Object 4 covers Y 1550 to 1650 and X 3050 to 3150, so it
    // shares 50 by 50 = 2,500 with object 3, which is the 25% expected below. Object 5 does the
    // same at the opposite corner. Objects 4 and 5 meet in the point (1550, 3050) without
    // overlapping, so 4 reports one partner and 3 reports two.
    Insert(Area(1, 3, {Square(1500, 3000, 100)}));
    Insert(Area(1, 4, {Square(1550, 3050, 100)}));
    Insert(Area(1, 5, {Square(1450, 2950, 100)}));
    // The strip shared with objects 1 and 2 is 0.005 wide and 100 high, an area of 0.5 or 0.00005
    // of the square.
    Insert(Area(1, 6, {Square(1500, 2599.995, 100)}));
    Insert(Area(2, 7, {square}));

    TShapeDlg dialog;
    // No run is started here, so the file is put in place by hand before TestGrfIntersection()
    // reads the other objects from it.
    dialog.FGrfFile = OpenFile();
    // Reads the object anew for each call, so nothing kept on it by an earlier call can count. The
    // two entries in its application data must be gone when the test returns, whether it found an
    // overlap or not.
    const auto test = [&](int32_t Number, uint16_t Level = 1) {
        QString error, repair;
        const IGrfObjectPtr obj = Stored(TGrfIdt::Make(3, Level, 0, Number));
        const TTestResultType result = dialog.TestGrfIntersection(QString(), obj, nullptr, error, repair);
        EXPECT_TRUE(obj->GetAppData(u("TestGrfIntersectionCount")).isEmpty());
        EXPECT_TRUE(obj->GetAppData(u("TestGrfIntersectionName")).isEmpty());
        EXPECT_EQ(result, error.isEmpty() ? trOk : trList);
        return error;
    };
    // A single partner is named with its share; with two, as for object 3, the message gives the
    // count alone. Objects 1 and 2 report each other, so the search covers partners with lower
    // numbers as well.
    EXPECT_EQ(test(1), u("Průnik s objektem ") + GrfIdtToStr(TGrfIdt::Make(3, 1, 0, 2)) + u(" (100%)"));
    EXPECT_EQ(test(2), u("Průnik s objektem ") + GrfIdtToStr(TGrfIdt::Make(3, 1, 0, 1)) + u(" (100%)"));
    EXPECT_EQ(test(3), u("Průnik s objekty (2)"));
    EXPECT_EQ(test(4), u("Průnik s objektem ") + GrfIdtToStr(TGrfIdt::Make(3, 1, 0, 3)) + u(" (25%)"));
    EXPECT_EQ(test(6), u("")) << "a sliver is no overlap";
    EXPECT_EQ(test(7, 2), u("")) << "another level";

    // A group is never reported, whatever its members.
    auto group = NewMapObject<tObjGroup>();
    group->SetIdt(TGrfIdt::Make(8, 1, 0, 9));
    // The member is object 1, which is reported when tested by itself, so the pass below is due to
    // the group.
    group->ObjectAdd(std::dynamic_pointer_cast<IGrfObject>(Stored(TGrfIdt::Make(3, 1, 0, 1))));
    QString error, repair;
    EXPECT_EQ(dialog.TestGrfIntersection(QString(), group, nullptr, error, repair), trOk);
    EXPECT_TRUE(error.isEmpty());
}

// The run reads the file in batches; the test's own reads must not end the
// run's reading after the first of them.
TEST_F(CrossTestShape, ARunOverMoreObjectsThanABatchTestsThemAll)
{
    WriteLevels();
    const IGrfFilePtr file = OpenFile();
    // Lays the squares out with a pitch of 10 and a side of 5, so none of them overlap: number 1
    // goes to (1000, 2010), 100 to (1010, 2000) and 1000 to (1100, 2000).
    for (int32_t n = 1; n <= 1000; ++n)
        ASSERT_TRUE(file->ObjectInsert(Area(1, n, {Square(1000 + 10 * (n / 100), 2000 + 10 * (n % 100), 5)}), false));
    // The overlapping pair comes last, with the highest numbers and apart from the grid, so a run
    // that ended after its first batch would not report it.
    ASSERT_TRUE(file->ObjectInsert(Area(1, 1001, {Square(3000, 5000, 5)}), false));
    ASSERT_TRUE(file->ObjectInsert(Area(1, 1002, {Square(3000, 5000, 5)}), false));
    TShownDialog<> shown;
    shown.Use({u("GrfIntersection")});
    shown.Run();
    const QStringList lines = Plain();
    EXPECT_TRUE(lines.contains(u("Testováno 1 003 objektů"))) << lines.join(u("\n")).toStdString();
    EXPECT_TRUE(lines.contains(u("Průnik s objektem ") + GrfIdtToStr(TGrfIdt::Make(3, 1, 0, 1002)) + u(" (100%)")));
    EXPECT_TRUE(lines.contains(u("Průnik s objektem ") + GrfIdtToStr(TGrfIdt::Make(3, 1, 0, 1001)) + u(" (100%)")));
    // One overlap counts twice in the summary, since both objects of the pair report the other.
    EXPECT_TRUE(lines.contains(u("Průniky - 2")));
}

// ---------------------------------------------------------- GrfMultiElements

TEST_F(CrossTestShape, LinesAreasAndGroupsOfSeveralElementsAreNamed)
{
    TCrossTestDlg dialog;
    const TLines three{{TMapCoordF(0, 0), TMapCoordF(1, 1)}, {TMapCoordF(2, 2), TMapCoordF(3, 3)},
                       {TMapCoordF(4, 4), TMapCoordF(5, 5)}};
    QString error, repair;
    EXPECT_EQ(Call(dialog, &TCrossTestDlg::TestGrfMultiElements, Line(1, 1, three), error, repair), trList);
    EXPECT_EQ(error, u("obsahuje 3 elementů"));
    error.clear();
    EXPECT_EQ(Call(dialog, &TCrossTestDlg::TestGrfMultiElements, Area(1, 2, {Square(0, 0, 1)}), error, repair),
              trOk);
    auto group = NewMapObject<tObjGroup>();
    group->SetIdt(TGrfIdt::Make(8, 1, 0, 3));
    // Two of the three members have several elements, the line with 3 and the area with 2; the
    // last line has one. The message counts such members and not their elements, hence 2 and not
    // 5.
    group->ObjectAdd(Line(1, 4, three));
    group->ObjectAdd(Area(1, 5, {Square(0, 0, 1), Square(5, 5, 1)}));
    group->ObjectAdd(Line(1, 6, {three.first()}));
    EXPECT_EQ(Call(dialog, &TCrossTestDlg::TestGrfMultiElements, group, error, repair), trList);
    EXPECT_EQ(error, u("obsahuje 2 objektů z více elemnenty"));
}

} // namespace

} // namespace crosstestshapetest
