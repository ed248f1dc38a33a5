/*
 * Writes map objects into a design file and checks the elements read back from it: their kind,
 * order, level, colour and style. One object may give no element, a single one, or a header
 * followed by its components, so the list indexes used below depend on everything written before.
 * Links, Cfg and the writer's switches are set before the objects go through. A writer driven by
 * hand takes WriteFileHdr, then WriteObject for the objects, then Close. The closing tests look at
 * the file itself and at what stands under its name after a failure or a discard.
 */
#include "DgnExportDoubles.h"
#include "DgnWriterWorld.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/PaletteRoutines.h"

namespace dgnwritertest {

using namespace dgnwriterworld;
using namespace dgnexportdoubles;

namespace {

// ---- levels -------------------------------------------------------------------

struct TLevelCase
{
    const char* name;
    uint16_t GrfLevel;
    // The level expected in the drawing, where GrfLevel is the one in the map.
    uint8_t Expected;
};
// Has to live in the namespace of TLevelCase, where GoogleTest looks it up by the argument's type.
void PrintTo(const TLevelCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base class, so the parameter comes through the
// interface alone; TestWithParam would bring in that base a second time.
class DgnWriterLevels : public DgnWriterFixture, public ::testing::WithParamInterface<TLevelCase>
{
};

TEST_P(DgnWriterLevels, ObjectLandsOnItsLinkedLevelOrOnLevelOne)
{
    // Map level 5 goes to 7 and level 8 to 63. A link to 0 counts like a missing link, and both
    // fall back to level 1.
    Links = {Link(5, 7), Link(6, 0), Link(8, 63)};
    const auto elms = Written({Line(GetParam().GrfLevel, 3)});
    ASSERT_EQ(elms.size(), 1);
    EXPECT_EQ(elms[0]->Hdr.Kind, 4);
    EXPECT_EQ(elms[0]->Hdr.Level, GetParam().Expected);
}

// The generator makes these strings part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, DgnWriterLevels,
                         ::testing::Values(TLevelCase{"linked", 5, 7}, TLevelCase{"linked_to_zero", 6, 1},
                                           TLevelCase{"without_link", 9, 1}, TLevelCase{"highest", 8, 63}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- colours ------------------------------------------------------------------

TEST_F(DgnWriterFixture, PaletteOfThreeHundredIsWrittenAs255AndTheCachedOneKeepsItsColours)
{
    Cfg.Palette = Palette(300, 40);
    const auto elms = Written({Line(1, 2, 12), Line(1, 2, 280)});
    // The palette in the configuration is shared, so cutting it to 255 entries for the file must
    // not touch it; all 300 have to remain after the write.
    EXPECT_EQ(Cfg.Palette->GetColorCount(), 300);
    tDgnColorPalette table;
    // The colour table is no drawn element, so it is picked out of the raw file by its header,
    // kind 5 on level 1.
    for (const QByteArray& e : Elements(ReadAll(Dir.file(QStringLiteral("out.dgn"))))) {
        const tElementHdr h = DecodeElementHdr(e.constData());
        if (h.Kind == 5 && h.Level == 1)
            table.Create(h, e.mid(DgnElementHdrSize), &Settings);
    }
    // Entry 0 is the background, entry i + 1 the map's colour i.
    EXPECT_EQ(table.Palette()[0].Red, 0xFF);
    // The first, an inner and the last exported colour. Colour 254 fills entry 255, the last one a
    // byte can address.
    for (int i : {0, 12, 254}) {
        const uint32_t c = Cfg.Palette->GetColor(i);
        EXPECT_EQ(table.Palette()[size_t(i + 1)].Red, uint8_t(c >> 16)) << i;
        EXPECT_EQ(table.Palette()[size_t(i + 1)].Blue, uint8_t(c)) << i;
    }
    ASSERT_EQ(elms.size(), 2);
    EXPECT_EQ(Disp(elms[0])->DisplayHdr().Color, 13);
    // Colour 280 is not among the 255 exported: the nearest one stands in.
    const uint32_t c = Cfg.Palette->GetColor(280);
    // The search covers only the 255 exported colours, and its result is shifted by one for the
    // background like any other colour number.
    const int nearest = NearestPaletteIndex(c, Cfg.Palette->GetPalette().mid(0, 255));
    EXPECT_EQ(Disp(elms[1])->DisplayHdr().Color, nearest + 1);
}

TEST_F(DgnWriterFixture, ColourBeyondThePaletteBecomesTheNearestToOpaqueBlack)
{
    // A number outside the palette has no colour to compare with, so black is looked up in its
    // place.
    const auto elms = Written({Line(1, 2, 500)});
    ASSERT_EQ(elms.size(), 1);
    // Colour 7 of the palette is the dark one.
    EXPECT_EQ(Disp(elms[0])->DisplayHdr().Color, 8);
}

TEST_F(DgnWriterFixture, WithoutAColourTableAnObjectKeepsItsColourNumber)
{
    {
        // Driven by hand, so that only the file header comes before the object.
        tDgnWriter w(Dir.file(QStringLiteral("out.dgn")));
        QString error;
        ASSERT_TRUE(w.WriteFileHdr(error));
        ASSERT_TRUE(w.WriteObject(Line(1, 2, 4), Cfg, error));
        ASSERT_TRUE(w.Close());
    }
    const auto elms = Body(Dir.file(QStringLiteral("out.dgn")), Settings);
    ASSERT_EQ(elms.size(), 1);
    // Entry 0 is the background: colour 4 is entry 5.
    EXPECT_EQ(Disp(elms[0])->DisplayHdr().Color, 5);
}

// ---- what each kind becomes ------------------------------------------------------

TEST_F(DgnWriterFixture, LineOfAHundredPointsIsALineStringOfAHundredAndOneAComplexChain)
{
    // The two lines stand on either side of the limit: 100 points still fit one line string, one
    // more needs a chain header with components.
    const auto elms = Written({Line(1, 100), Line(1, 101)});
    ASSERT_GE(elms.size(), 2);
    EXPECT_EQ(elms[0]->Hdr.Kind, 4);
    EXPECT_EQ(dynamic_cast<tDgnLineString2d*>(elms[0]->Element.get())->GetPointCount(), 100);
    EXPECT_EQ(elms[1]->Hdr.Kind, 12);
    // Its components follow it, flagged as such.
    for (int i = 2; i < elms.size(); ++i) {
        EXPECT_EQ(elms[i]->Hdr.Kind, 4);
        EXPECT_TRUE(elms[i]->Hdr.Complex);
    }
    // 101 points are one component of 101.
    EXPECT_EQ(elms.size(), 3);
}

TEST_F(DgnWriterFixture, LineOfSeveralElementsIsACellOfLineStrings)
{
    auto l = Made<TObjLine>(2, 1, 1);
    // Parts of two and three points cannot be joined into one string, so each becomes a component
    // below a common cell header.
    l->SetElements({{M(0, 0), M(10, 0)}, {M(0, 20), M(10, 30), M(20, 30)}});
    const auto elms = Written({l});
    ASSERT_EQ(elms.size(), 3);
    EXPECT_EQ(elms[0]->Hdr.Kind, 2);
    EXPECT_EQ(elms[1]->Hdr.Kind, 4);
    EXPECT_EQ(elms[2]->Hdr.Kind, 4);
    EXPECT_TRUE(elms[2]->Hdr.Complex);
}

TEST_F(DgnWriterFixture, AreaWithAHoleIsAGroupedHoleWhoseLargerRingIsTheOutline)
{
    // The hole comes first in the object.
    const auto elms = Written({Area(1, {Square(10, 10, 5), Square(0, 0, 50)})});
    ASSERT_EQ(elms.size(), 3);
    EXPECT_EQ(elms[0]->Hdr.Kind, 2);
    // The hole flag on the header marks the whole cell as a grouped hole; on a ring it tells the
    // hole from the outline, which must come first whatever the order in the object.
    EXPECT_TRUE(Disp(elms[0])->Hole());
    ASSERT_EQ(elms[1]->Hdr.Kind, 6);
    ASSERT_EQ(elms[2]->Hdr.Kind, 6);
    EXPECT_FALSE(Disp(elms[1])->Hole());
    EXPECT_TRUE(Disp(elms[2])->Hole());
    const TMapRectF outline = Settings.ConvertToMapRect(elms[1]->Hdr.Range);
    // The conversion may swap the corners, so only the size of the difference counts: 50 m for the
    // outer ring, against 5 for the hole.
    EXPECT_NEAR(std::abs(outline.P2.Y - outline.P1.Y), 50, 0.01);
}

TEST_F(DgnWriterFixture, TransparentFillIsDroppedAndAnOpaqueOneKept)
{
    auto opaque = Area(1, {Square(0, 0, 10)});
    opaque->SetFillingMode(dmStandard);
    opaque->SetFillingFgOpacity(255);
    auto clear = Area(1, {Square(0, 0, 10)});
    clear->SetFillingMode(dmStandard);
    // Both areas have the same filling mode, so the opacity alone decides whether the fill
    // attribute is written.
    clear->SetFillingFgOpacity(0);
    const auto elms = Written({opaque, clear});
    ASSERT_EQ(elms.size(), 2);
    EXPECT_TRUE(Disp(elms[0])->Attributes().FillArea());
    EXPECT_FALSE(Disp(elms[1])->Attributes().FillArea());
}

TEST_F(DgnWriterFixture, PartialEllipseIsAShapeAndAFullOneAnEllipse)
{
    auto full = Made<tObjEllipse>(5, 1, 1);
    full->SetOrigin(M(50, 50));
    full->SetAxisA(10);
    full->SetAxisB(6);
    // The copy keeps the origin and both axes, so the angles are the only difference between the
    // two objects.
    auto part = std::dynamic_pointer_cast<tObjEllipse>(full->Duplicate());
    part->SetStartAngle(0);
    part->SetEndAngle(1.5);
    const auto elms = Written({full, part});
    ASSERT_EQ(elms.size(), 2);
    EXPECT_EQ(elms[0]->Hdr.Kind, 15);
    EXPECT_EQ(elms[1]->Hdr.Kind, 6);
}

TEST_F(DgnWriterFixture, ArcIsAnArcAndOneWithoutRadiusGivesNothing)
{
    auto arc = Made<tObjArc>(9, 1, 1);
    arc->SetOrigin(M(50, 50));
    arc->SetAxisA(10);
    arc->SetAxisB(10);
    arc->SetStartAngle(0);
    arc->SetEndAngle(1.5);
    // Its axes are never set. The writer has to pass over it, so the list holds the first arc
    // alone.
    auto none = Made<tObjArc>(9, 1, 2);
    none->SetOrigin(M(50, 50));
    const auto elms = Written({arc, none});
    ASSERT_EQ(elms.size(), 1);
    EXPECT_EQ(elms[0]->Hdr.Kind, 16);
}

TEST_F(DgnWriterFixture, GroupIsACellOfItsMembersAndAnEmptyGroupGivesNothing)
{
    auto group = Made<tObjGroup>(8, 1, 1);
    group->ObjectAdd(Line(1, 2));
    // The members follow the header in the order they were added. A group without members must not
    // leave a header behind.
    group->ObjectAdd(Area(1, {Square(0, 0, 10)}));
    auto empty = Made<tObjGroup>(8, 1, 2);
    const auto elms = Written({group, empty});
    ASSERT_EQ(elms.size(), 3);
    EXPECT_EQ(elms[0]->Hdr.Kind, 2);
    EXPECT_EQ(elms[1]->Hdr.Kind, 4);
    EXPECT_EQ(elms[2]->Hdr.Kind, 6);
}

TEST_F(DgnWriterFixture, PointAtTheOriginIsNotExportedAndOneWithoutDefinitionIsAMarkedSquare)
{
    auto zero = Made<TObjPoint>(1, 1, 1);
    // Coordinates of zero count as a point that was never placed, so nothing is written for it and
    // the first element belongs to the second point.
    zero->SetOrigin(TMapCoordF(0, 0));
    auto p = Made<TObjPoint>(1, 1, 2);
    p->SetOrigin(M(10, 10));
    const auto elms = Written({zero, p});
    // A cell of the square and its two diagonals.
    ASSERT_EQ(elms.size(), 4);
    EXPECT_EQ(elms[0]->Hdr.Kind, 2);
    const TMapRectF r = Settings.ConvertToMapRect(elms[0]->Hdr.Range);
    // The substitute square is 10 m wide and centred on the point, not hung from one of its
    // corners.
    EXPECT_NEAR(r.P2.Y - r.P1.Y, 10, 0.01);
    EXPECT_NEAR((r.P1.Y + r.P2.Y) / 2, M(10, 10).Y, 0.01);
}

TEST_F(DgnWriterFixture, OneLineTextIsOneTextElementAndThreeLinesACellOfThree)
{
    auto one = Made<TObjText>(4, 1, 1);
    one->SetText(QStringLiteral("Nápis"));
    one->SetOrigin(M(0, 0));
    auto three = Made<TObjText>(4, 1, 2);
    three->SetText(QStringLiteral("A\nBB\nCCC"));
    three->SetOrigin(M(0, 0));
    const auto elms = Written({one, three});
    // One element for the single line, then a cell header and three texts: 1 + 1 + 3 = 5. The
    // lines must keep their order.
    ASSERT_EQ(elms.size(), 5);
    EXPECT_EQ(elms[0]->Hdr.Kind, 17);
    EXPECT_EQ(static_cast<tDgnText2d*>(elms[0]->Element.get())->Text(), QStringLiteral("Nápis"));
    EXPECT_EQ(elms[1]->Hdr.Kind, 2);
    QStringList lines;
    for (int i = 2; i < 5; ++i) {
        ASSERT_EQ(elms[i]->Hdr.Kind, 17);
        lines << static_cast<tDgnText2d*>(elms[i]->Element.get())->Text();
    }
    EXPECT_EQ(lines, QStringList({QStringLiteral("A"), QStringLiteral("BB"), QStringLiteral("CCC")}));
}

TEST_F(DgnWriterFixture, WireFrameDropsFillsAndGivesSolidThinLines)
{
    auto area = Area(1, {Square(0, 0, 10)});
    area->SetFillingMode(dmStandard);
    area->SetFillingFgOpacity(255);
    // Width, dash style and fill are all given values other than the plain ones, so the zeros
    // checked below can only come from the wire frame switch.
    area->SetOutlineWidth({5, muMeter});
    area->SetOutlineDashStyle(dsDash);
    auto line = Line(1, 3);
    line->SetLineWidth({2, muMeter});
    line->SetLineDashStyle(dsDash);
    const auto elms = Written({area, line}, [](tDgnWriter& w) { w.WireFrame = true; });
    ASSERT_EQ(elms.size(), 2);
    for (const auto& e : elms) {
        EXPECT_EQ(Disp(e)->DisplayHdr().LineStyle, 0);
        EXPECT_EQ(Disp(e)->DisplayHdr().LineWidth, 0);
    }
    EXPECT_FALSE(Disp(elms[0])->Attributes().FillArea());
}

TEST_F(DgnWriterFixture, WidthsAreConvertedIntoPixelsAtTheExportScale)
{
    // One metre at 1 : 200 and 96 dpi is about 18.9 pixels.
    auto line = Line(1, 3);
    line->SetLineWidth({1, muMeter});
    // One metre at 1 : 200 is 5 mm on paper, and 5 / 25.4 * 96 = 18.9 pixels, which rounds to 19.
    const auto elms = Written({line}, [](tDgnWriter& w) { w.SetScale(200); });
    ASSERT_EQ(elms.size(), 1);
    EXPECT_EQ(Disp(elms[0])->DisplayHdr().LineWidth, 19);
}

TEST_F(DgnWriterFixture, FaithfulWayTurnsADashedMetricLineIntoACellOfBands)
{
    auto line = Line(1, 2);
    line->SetElements({{M(0, 0), M(0, 100)}});
    line->SetLineWidth({1, muMeter});
    line->SetLineDashStyle(dsDash);
    const auto elms = Written({line}, [](tDgnWriter& w) {
        // Both switches are set, ObjToCell for breaking objects up into cells and DashToCell for
        // dashes. The bands come out as shapes, kind 6, since a dash with a metric width covers an
        // area.
        w.ObjToCell = true;
        w.DashToCell = true;
    });
    ASSERT_GE(elms.size(), 3) << int(elms.value(0)->Hdr.Kind);
    EXPECT_EQ(elms[0]->Hdr.Kind, 2);
    for (int i = 1; i < elms.size(); ++i)
        EXPECT_EQ(elms[i]->Hdr.Kind, 6) << i;
}

TEST_F(DgnWriterFixture, FaithfulWayTurnsAHatchedAreaIntoACellOfItsPieces)
{
    auto area = Area(1, {Square(0, 0, 20)});
    area->SetFillingMode(dmStandard);
    area->SetFillingFgOpacity(255);
    area->SetFillingHatchStyle(hsSimple);
    area->SetFillingHatchSize({2, muMeter});
    // The same area without the switches serves as the control: it stays one shape, so the cell
    // below is due to them.
    const auto plain = Written({area});
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0]->Hdr.Kind, 6);
    const auto elms = Written({area}, [](tDgnWriter& w) {
        w.ObjToCell = true;
        w.HatchToCell = true;
    });
    ASSERT_GE(elms.size(), 4);
    EXPECT_EQ(elms[0]->Hdr.Kind, 2);
    int lines = 0;
    for (int i = 1; i < elms.size(); ++i)
        lines += elms[i]->Hdr.Kind == 4 ? 1 : 0;
    // Only a lower bound is asked for, because the number of hatch lines depends on how they fall
    // on the square.
    EXPECT_GE(lines, 5);
}

// ---- the file ---------------------------------------------------------------------

TEST_F(DgnWriterFixture, WrittenFileEndsWithEndOfDesignAndGdalReadsIt)
{
    Links = {Link(1, 3, QStringLiteral("Silnice"))};
    // The line of 150 points brings a complex chain into the file, so the reader has to cope with
    // that as well as with plain elements.
    Written({Line(1, 5), Area(1, {Square(0, 0, 10)}), Line(1, 150)});
    const QString path = Dir.file(QStringLiteral("out.dgn"));
    EXPECT_TRUE(EndsWithEndOfDesign(path));
    // The check of the file's end stands before this, so it runs even where the tool is missing.
    if (!HaveOgrInfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    const QString info = OgrInfo(path);
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: ")) || info.contains(QStringLiteral("OGRFeature")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Level (Integer) = 3"))) << info.toStdString();
}

TEST_F(DgnWriterFixture, DashedLinesAndAreasCarryNoAttributesBitGdalWouldWarnAbout)
{
    Links = {Link(1, 3, QStringLiteral("Silnice"))};
    const auto dashed = Line(1, 5);
    dashed->SetLineDashStyle(dsDash);
    const auto dotted = Line(1, 150);
    dotted->SetLineDashStyle(dsDot);
    const auto area = Area(1, {Square(0, 0, 10)});
    area->SetOutlineDashStyle(dsDashDot);
    Written({dashed, dotted, area});
    if (!HaveOgrInfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    // OgrInfo fails the test on GDAL's warning.
    const QString info = OgrInfo(Dir.file(QStringLiteral("out.dgn")));
    // The line of 150 points is a chain of a header and components, yet it must be read as one
    // feature; together with the short line that makes two.
    EXPECT_EQ(info.count(QStringLiteral("LINESTRING")), 2) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("POLYGON"))) << info.toStdString();
}

TEST_F(DgnWriterFixture, CreateOnAFolderThatIsNotThereRaisesTheOpenError)
{
    try {
        // The constructor itself opens the output and raises, before any header or object is
        // written.
        tDgnWriter w(Dir.file(QStringLiteral("missing/out.dgn")));
        FAIL() << "no error";
    } catch (const EMsg& e) {
        const QString text = ExceptionText(e);
        EXPECT_TRUE(text.contains(QStringLiteral("DGN"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("out.dgn"))) << text.toStdString();
    }
}

TEST_F(DgnWriterFixture, FailureOfTheFileCommitsNothingAndLeavesTheEarlierFile)
{
    const QString path = Dir.file(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    TBudgetWriter w(path);
    // 1 << 20 bytes leave ample room for the file header. With the budget then at zero, the next
    // write that reaches the device fails.
    w.Budget = 1 << 20;
    QString error;
    ASSERT_TRUE(w.WriteFileHdr(error));
    w.Budget = 0;
    // Lines enough to need a flush.
    bool failed = false;
    // Output is buffered, so WriteObject may succeed several times before a flush meets the
    // refusal. The loop ends at the first failure, and whether or not one showed up here, Close
    // has to report it.
    for (int i = 0; i < 200 && !failed; ++i)
        failed = !w.WriteObject(Line(1, 100), Cfg, error);
    EXPECT_FALSE(w.Close());
    // The destination keeps its old content, so the new drawing must not take its name before
    // Close succeeds.
    EXPECT_EQ(ReadAll(path), QByteArray("earlier"));
}

TEST_F(DgnWriterFixture, DiscardedFileLeavesTheEarlierOne)
{
    const QString path = Dir.file(QStringLiteral("out.dgn"));
    WriteEarlier(path);
    std::unique_ptr<tDgnWriter> w = Writer();
    QString error;
    ASSERT_TRUE(w->WriteObject(Line(1, 3), Cfg, error));
    w->Discard();
    // Destroys the writer before the file is read, so the check also covers the destructor: after
    // Discard it must not commit what was written.
    w.reset();
    EXPECT_EQ(ReadAll(path), QByteArray("earlier"));
}

} // namespace

} // namespace dgnwritertest
