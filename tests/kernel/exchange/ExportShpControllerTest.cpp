// The shapefile export over a real graphic file: the names of the files it
// writes, the objects it refuses and why, appending to and emptying earlier
// files, the application's fields and answers, a failing object, and the
// files as GDAL reads them.
#include "ExportShpFixture.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/exchange/shp/ShpLib.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfRoutines.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <ostream>

#include <shapefil.h>

namespace exportshpcontrollertest {

using namespace exportshptest;
using karbo::test::ExpectGdalReads;
using karbo::test::FileBytes;
using karbo::test::RunGdal;
using karbo::test::TGdalRun;

namespace {

// An unopenable table and a table without columns both give an empty list, so a comparison with
// the expected names fails in the test instead of crashing here. Shapelib does the reading, which
// keeps the check independent of the exporter's own table code.
QStringList DbfFieldNames(const QString& Path)
{
    QStringList out;
    DBFHandle h = DBFOpen(QFile::encodeName(Path).constData(), "rb");
    if (!h)
        return out;
    for (int i = 0; i < DBFGetFieldCount(h); ++i) {
        // Zeroed and one byte longer than the longest name shapelib returns, so the text is
        // terminated whatever is copied in.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        // Shapelib accepts null for the width and the decimals; only the name is wanted.
        DBFGetFieldInfo(h, i, name, nullptr, nullptr);
        out << QString::fromLatin1(name);
    }
    DBFClose(h);
    return out;
}
// The integer column of each record, read by shapelib alone.
QList<int> DbfInts(const QString& Path, const char* Field)
{
    QList<int> out;
    DBFHandle h = DBFOpen(QFile::encodeName(Path).constData(), "rb");
    if (!h)
        return out;
    // The index is -1 when the column is missing. The loop condition tests it, so a wrong column
    // name gives an empty list and no reads at column -1.
    const int f = DBFGetFieldIndex(h, Field);
    for (int i = 0; f >= 0 && i < DBFGetRecordCount(h); ++i)
        out << DBFReadIntegerAttribute(h, i, f);
    DBFClose(h);
    return out;
}
// The record numbers of a ".shp" as its record headers hold them.
QList<int> ShpRecordNumbers(const QString& Path)
{
    QList<int> out;
    const QByteArray b = FileBytes(Path);
    // The main header of a ".shp" takes 100 bytes, and the first record header follows directly.
    qsizetype at = 100;
    // Stops unless a whole 8-byte record header remains, so neither read below runs past the
    // buffer.
    while (at + 8 <= b.size()) {
        out << qFromBigEndian<int32_t>(b.constData() + at);
        // The second big-endian integer is the content length in 16-bit words, without the 8
        // header bytes. A point record has 20 bytes of content, stored as 10: the step is 8 + 2 *
        // 10 = 28, from offset 100 to 128.
        at += 8 + 2 * qsizetype(qFromBigEndian<int32_t>(b.constData() + at + 4));
    }
    return out;
}

// Gives the plain tests a suite of their own. GoogleTest wants one fixture class per suite, so the
// parameterized tests below derive their own classes from the same base.
class ExportShp : public ExportShpFixture
{
};

// ---- file names ---------------------------------------------------------------

struct TNameCase
{
    // Becomes the last part of the generated test name, so it has to be unique within the table
    // and made of letters, digits and underscores.
    const char* Name;
    const char* Dest;
    bool ByLevels;
    TShpFileType Type;
    // Reaches the name only when ByLevels is set and the level is not 0.
    uint16_t Level;
    // Chooses between the ".dbf" and the ".shp" of the same set.
    bool Dbf;
    const char* Expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages
// instead of the raw bytes of the struct. It must stay in the namespace of the type.
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }

class FileNames : public ExportShpFixture, public testing::WithParamInterface<TNameCase>
{
};

// Only asks the controller for a name; no export is run, so the "/data" folder need not exist. An
// empty source is enough because the expected names depend on destination, kind, level and
// extension alone.
TEST_P(FileNames, FollowTheDestinationKindAndLevel)
{
    const TNameCase& c = GetParam();
    Source({});
    auto ctl = Controller(QString(), c.ByLevels);
    ctl->SetDestFileName(u(c.Dest));
    QString name;
    ctl->DestFileNameFor(c.Type, c.Level, name, c.Dbf);
    EXPECT_EQ(name, u(c.Expected));
}

// The rows show the rule: the destination's extension is dropped, the kind is appended, then the
// level if it applies, then the extension of the wanted file. "/data/silnice.txt" by levels,
// polygon, level 3, table gives "/data/silnice" + "_polygon" + "_3" + ".dbf". Level 12 without
// ByLevels and level 0 with it both leave the number out.
const TNameCase NameCases[] = {
    {"point", "/data/roads.shp", false, sftPoint, 0, false, "/data/roads_point.shp"},
    {"polyline", "/data/roads.shp", false, sftPolyline, 0, false, "/data/roads_polyline.shp"},
    {"polygon_dbf", "/data/roads.shp", false, sftPolygon, 0, true, "/data/roads_polygon.dbf"},
    {"level_ignored_without_levels", "/data/roads.shp", false, sftPolyline, 12, false, "/data/roads_polyline.shp"},
    {"by_levels", "/data/roads.shp", true, sftPolyline, 12, false, "/data/roads_polyline_12.shp"},
    {"by_levels_dbf", "/data/roads.shp", true, sftPolyline, 12, true, "/data/roads_polyline_12.dbf"},
    {"by_levels_level0", "/data/roads.shp", true, sftPoint, 0, false, "/data/roads_point.shp"},
    {"no_extension", "/data/roads", false, sftPoint, 0, false, "/data/roads_point.shp"},
    {"other_extension", "/data/silnice.txt", true, sftPolygon, 3, true, "/data/silnice_polygon_3.dbf"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FileNames, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportShp, WritesThreeSetsWithoutLevelsAndOnePerLevelByLevels)
{
    // The first two arguments of the builders are the level and the number. Points lie on levels 1
    // and 0, lines on 12 and 0, the area on 5: three kinds for the first run, five kind and level
    // pairs for the second.
    Source({PointObj(1, 1, M(0, 0)), PointObj(0, 2, M(5, 5)), LineObj(12, 3, {{M(0, 0), M(10, 10)}}),
           AreaObj(5, 4, {Square(0, 0, 10)}), LineObj(0, 5, {{M(1, 0), M(11, 10)}})});
    ASSERT_TRUE(Controller()->PerformProcessing());
    // Three sets of five files. The comparison depends on order, so the expected names stand
    // sorted, with "polygon" before "polyline".
    EXPECT_EQ(OutFiles(), QStringList({u("roads_point.cpg"), u("roads_point.dbf"), u("roads_point.prj"),
                                       u("roads_point.shp"), u("roads_point.shx"), u("roads_polygon.cpg"),
                                       u("roads_polygon.dbf"), u("roads_polygon.prj"), u("roads_polygon.shp"),
                                       u("roads_polygon.shx"), u("roads_polyline.cpg"), u("roads_polyline.dbf"),
                                       u("roads_polyline.prj"), u("roads_polyline.shp"),
                                       u("roads_polyline.shx")}));
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), 2);
    EXPECT_EQ(ShpCount(OutFile(u("roads_polyline.shp"))), 2);

    ASSERT_TRUE(Controller(u("levels.shp"), true)->PerformProcessing());
    // The first run's "roads" files are still in the folder, so the listing is narrowed to the
    // ".shp" files of the second destination.
    QStringList byLevels;
    for (const QString& f : OutFiles())
        if (f.startsWith(u("levels")) && f.endsWith(u(".shp")))
            byLevels << f;
    // Level 0 has no number in its file name, which is why "levels_point.shp" and
    // "levels_polyline.shp" stand beside the numbered ones.
    EXPECT_EQ(byLevels, QStringList({u("levels_point.shp"), u("levels_point_1.shp"), u("levels_polygon_5.shp"),
                                     u("levels_polyline.shp"), u("levels_polyline_12.shp")}));
    for (const QString& f : byLevels) {
        // Cuts the four characters of ".shp" to reach the other members of the set.
        const QString base = OutFile(f.chopped(4));
        EXPECT_EQ(ShpCount(base + u(".shp")), 1) << f.toStdString();
        // Shapes and table rows are matched by position alone, so both files of a set must hold
        // the same number of records.
        EXPECT_EQ(DbfCount(base + u(".dbf")), 1) << f.toStdString();
        EXPECT_EQ(FileBytes(base + u(".cpg")), QByteArray("CP1250")) << f.toStdString();
    }
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u("\n")).toStdString();
}

// ---- refusals -------------------------------------------------------------------

// The check of one object: its element by the object (0) or of a shape
// type, a file holding nothing (0) or elements of a shape type.
struct TCheckCase
{
    const char* Name;
    // A function and not an object, so the geometry is built while the test runs and not during
    // the static initialization of the table.
    std::function<IGrfObjectPtr()> Object;
    // Naming a type makes it possible to pair an object with an element that would not be built
    // for it, such as a line with a polygon element.
    TShpKind ElementKind;
    TShpKind FileKind;
    bool IgnoreCrossing;
    // The message with "%s" for the object's identity; empty: it passes.
    const char* Message;
};
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }

class CheckObject : public ExportShpFixture, public testing::WithParamInterface<TCheckCase>
{
public:
    // A shapefile of the output folder holding one element of Kind (none for 0).
    IShpFilePtr FileOf(TShpKind Kind)
    {
        TIdaError error;
        // ooCanCreate lets the file come into being here. Until an element is added it is empty,
        // and the cases with an empty file show that it puts no shape type in the way of the
        // object.
        IShpFilePtr f = TShpFile::Open(OutFile(u("check.shp")), {ooCanCreate}, ctJTSK, uomtMetre, error);
        // An ASSERT would not compile in a function that returns a value, so the failure is
        // recorded here and the null pointer is handled by the return that follows.
        EXPECT_TRUE(f);
        if (!f || Kind == skNullShape)
            return f;
        // Serves points and polylines; any other kind falls through to an area, so a new FileKind
        // in the table needs its own branch here.
        const IGrfObjectPtr o = Kind == skPoint      ? PointObj(1, 1, M(0, 0))
                                : Kind == skPolyLine ? LineObj(1, 1, {{M(0, 0), M(5, 5)}})
                                                     : AreaObj(1, 1, {Square(0, 0, 5)});
        const IShpElementPtr e = ShpElementByObject(*o, ctJTSK, uomtMetre);
        // The element takes its geometry from the object here, before it is added to the file.
        e->LoadFromGrf(*o);
        EXPECT_TRUE(f->ElementAdd(e));
        return f;
    }
};

TEST_P(CheckObject, GoesByKindGeometryAndFile)
{
    const TCheckCase& c = GetParam();
    Source({});
    auto ctl = Controller();
    ctl->SetIgnoreCrossingArea(c.IgnoreCrossing);
    const IGrfObjectPtr o = c.Object();
    IShpElementPtr e;
    // With no type given, the element is derived from the object and loaded, as a matching pair.
    // The other branch leaves the element unloaded, so those cases turn on its type and on the
    // object.
    if (c.ElementKind == skNullShape) {
        e = ShpElementByObject(*o, ctJTSK, uomtMetre);
        ASSERT_TRUE(e);
        e->LoadFromGrf(*o);
    } else {
        e = ShpElementByType(c.ElementKind, ctJTSK, uomtMetre);
    }
    const IShpFilePtr f = FileOf(c.FileKind);
    // Filled in beforehand so that a passing check has to clear the message; leaving it untouched
    // would fail the last comparison.
    QString msg = u("stale");
    const bool ok = ctl->CheckObject(o, e, msg, f);
    // One field holds both expectations: an empty text means the object passes with an empty
    // message, anything else means a refusal with the object's identity in place of "%s".
    const QString expected = QString::fromUtf8(c.Message);
    EXPECT_EQ(ok, expected.isEmpty());
    EXPECT_EQ(msg, expected.isEmpty() ? QString() : Format(expected, {GrfIdtToStr(o->GetIdt())}));
}

// "The kind of object (%s) is not supported for export": expected for ellipses, dimensions, arcs
// and texts, the last even with a point element at hand.
const char* const NotSupported = "Druh objektu (%s) není podporován pro export";
// "The GRF and SHP kinds of object do not correspond (%s)": the object and the element's type do
// not go together, whatever the file holds.
const char* const NoFit = "Nekoresponduje druh objektu GRF a SHP (%s)";

// The numbers in the two file messages are the shape types already in the file, 1 for point and 3
// for polyline. One bad part or ring refuses the whole object. The ring (0,0), (0,5), (0,5), (0,0)
// has four vertices but only two distinct points, so it fails on its count. The ring (0,0),
// (0,10), (10,0), (10,10) crosses itself at (5,5). Squares from 0 to 10 and from 5 to 15 cross,
// while squares that share only the corner (10,10) pass.
const TCheckCase CheckCases[] = {
    {"point", [] { return PointObj(1, 1, M(0, 0)); }, skNullShape, skPoint, false, ""},
    {"point_multipoint", [] { return PointObj(1, 1, M(0, 0)); }, skMultiPoint, skNullShape, false, ""},
    {"point_multipointm", [] { return PointObj(1, 1, M(0, 0)); }, skMultiPointM, skNullShape, false, ""},
    {"group", [] { return GroupObj(2, 3); }, skNullShape, skPoint, false, ""},
    {"point_polyline", [] { return PointObj(1, 1, M(0, 0)); }, skPolyLine, skNullShape, false, NoFit},
    {"point_pointz", [] { return PointObj(1, 1, M(0, 0)); }, skPointZ, skNullShape, false, NoFit},
    {"line_polylinem", [] { return LineObj(3, 2, {{M(0, 0), M(1, 1)}}); }, skPolyLineM, skNullShape, false, ""},
    {"line_polygon", [] { return LineObj(3, 2, {{M(0, 0), M(1, 1)}}); }, skPolygon, skNullShape, false, NoFit},
    {"area_polyline", [] { return AreaObj(4, 2, {Square(0, 0, 5)}); }, skPolyLine, skNullShape, false, NoFit},
    {"line_in_point_file", [] { return LineObj(3, 2, {{M(0, 0), M(1, 1)}}); }, skNullShape, skPoint, false,
     "Grafický soubor SHP (1) a druh objektu GRF nekoresponduje (%s)"},
    {"area_in_polyline_file", [] { return AreaObj(4, 2, {Square(0, 0, 5)}); }, skNullShape, skPolyLine, false,
     "Grafický soubor SHP (3) a druh objektu GRF nekoresponduje (%s)"},
    {"ellipse", [] { return EllipseObj(2, 5); }, skNullShape, skNullShape, false, NotSupported},
    {"dimension", [] { return DimensionObj(2, 6); }, skNullShape, skNullShape, false, NotSupported},
    {"arc", [] { return ArcObj(2, 7); }, skNullShape, skNullShape, false, NotSupported},
    {"text_with_point", [] { return TextObj(2, 8); }, skPoint, skNullShape, false, NotSupported},
    {"line_no_parts", [] { return LineObj(3, 2, {}); }, skNullShape, skNullShape, false,
     "Liniový objekt (%s) má nulovou geometrii"},
    {"line_one_vertex_part", [] { return LineObj(3, 2, {{M(0, 0), M(1, 1)}, {M(5, 5)}}); }, skNullShape, skNullShape,
     false, "Liniový objekt (%s) má nekorektní počet vrcholů"},
    {"line_parts", [] { return LineObj(3, 2, {{M(0, 0), M(1, 1)}, {M(5, 5), M(6, 5), M(6, 9)}}); }, skNullShape,
     skPolyLine, false, ""},
    {"area_no_rings", [] { return AreaObj(4, 2, {}); }, skNullShape, skNullShape, false,
     "Plošný objekt (%s) má nulovou geometrii"},
    {"area_two_vertex_ring", [] { return AreaObj(4, 2, {Square(0, 0, 10), {M(20, 20), M(21, 25)}}); }, skNullShape,
     skNullShape, false, "Plošný objekt (%s) má nekorektní počet vrcholů"},
    {"area_repeated_points", [] { return AreaObj(4, 2, {{M(0, 0), M(0, 5), M(0, 5), M(0, 0)}}); }, skNullShape,
     skNullShape, false, "Plošný objekt (%s) má nekorektní počet vrcholů"},
    {"area_self_crossing", [] { return AreaObj(4, 2, {{M(0, 0), M(0, 10), M(10, 0), M(10, 10)}}); }, skNullShape,
     skNullShape, false, "Plošný objekt (%s) obsahuje křížení"},
    {"area_self_crossing_ignored", [] { return AreaObj(4, 2, {{M(0, 0), M(0, 10), M(10, 0), M(10, 10)}}); },
     skNullShape, skNullShape, true, ""},
    {"area_rings_crossing", [] { return AreaObj(4, 2, {Square(0, 0, 10), Square(5, 5, 10)}); }, skNullShape,
     skPolygon, false, "Plošný objekt (%s) obsahuje křížení"},
    {"area_with_hole", [] { return AreaObj(4, 2, {Square(0, 0, 10), Square(2, 2, 3)}); }, skNullShape, skPolygon,
     false, ""},
    {"area_touching_rings", [] { return AreaObj(4, 2, {Square(0, 0, 10), Square(10, 10, 5)}); }, skNullShape,
     skNullShape, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, CheckObject, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<TCheckCase>& i) { return std::string(i.param.Name); });

// Checks the refusals through a whole run. The run still succeeds, the refused objects become
// warnings, and the point that needs no refusal is written. Text gets a message of its own here,
// different from the one CheckObject gives in the table above.
TEST_F(ExportShp, RefusedObjectsLeaveNothingAndSayWhy)
{
    const IGrfObjectPtr text = TextObj(2, 1);
    const IGrfObjectPtr ellipse = EllipseObj(2, 2);
    const IGrfObjectPtr crossing = AreaObj(4, 3, {{M(0, 0), M(0, 10), M(10, 0), M(10, 10)}});
    Source({text, ellipse, crossing, PointObj(1, 4, M(0, 0))});
    ASSERT_TRUE(Controller()->PerformProcessing());
    // The order counts: the crossing area is expected first, then the text, then the ellipse,
    // although the source lists the area after both.
    EXPECT_EQ(Warnings(),
              QStringList({Format(u("Plošný objekt (%s) obsahuje křížení"), {GrfIdtToStr(crossing->GetIdt())}),
                           Format(u("<B>Zvolený druh objektu nelze exportovat!</B><BR>Idt: %s"),
                                  {GrfIdtToStr(text->GetIdt())}),
                           Format(u("Druh objektu (%s) není podporován pro export"),
                                  {GrfIdtToStr(ellipse->GetIdt())})}));
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), 1);
    // The polygon files are opened with their first object and stay empty.
    EXPECT_EQ(ShpCount(OutFile(u("roads_polygon.shp"))), 0);
    EXPECT_EQ(DbfCount(OutFile(u("roads_polygon.dbf"))), 0);

    // Ignoring crossings, the crossing area is written.
    auto ctl = Controller(u("ignore.shp"));
    // The option belongs to the controller, so it is set before the run. The separate destination
    // "ignore" makes the counts below start from nothing.
    ctl->SetIgnoreCrossingArea(true);
    ASSERT_TRUE(ctl->PerformProcessing());
    EXPECT_EQ(ShpCount(OutFile(u("ignore_polygon.shp"))), 1);
    EXPECT_EQ(DbfCount(OutFile(u("ignore_polygon.dbf"))), 1);
}

// ---- earlier files ----------------------------------------------------------------

TEST_F(ExportShp, AppendsAfterTheLastRecordAndEmptiesEachFileOnce)
{
    // Levels 1, 1 and 7. The second line has two parts but makes one record, so a run adds three
    // records, not four.
    Source({LineObj(1, 1, {{M(0, 0), M(10, 0)}}), LineObj(1, 2, {{M(0, 5), M(10, 5)}, {M(20, 5), M(30, 5)}}),
           LineObj(7, 3, {{M(0, 9), M(10, 9)}})});
    const QString shp = OutFile(u("roads_polyline.shp"));
    const QString dbf = OutFile(u("roads_polyline.dbf"));
    ASSERT_TRUE(Controller()->PerformProcessing());
    ASSERT_TRUE(Controller()->PerformProcessing());
    // Record numbers must go on from the last one in the file, 4 after 3. The table column Number
    // comes from the objects instead and repeats 1, 2, 3.
    EXPECT_EQ(ShpRecordNumbers(shp), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DbfInts(dbf, "Number"), QList<int>({1, 2, 3, 1, 2, 3}));
    ExpectGdalReads(shp, 6);

    // Emptied at its first object only: the run's three records stay.
    ASSERT_TRUE(Controller(u("roads.shp"), false, true)->PerformProcessing());
    // Six records became three. Without emptying there would be nine; emptying at each object
    // would leave only the last one.
    EXPECT_EQ(ShpRecordNumbers(shp), QList<int>({1, 2, 3}));
    EXPECT_EQ(DbfInts(dbf, "Number"), QList<int>({1, 2, 3}));
    ExpectGdalReads(shp, 3);

    // By levels each level's file is emptied once too.
    ASSERT_TRUE(Controller(u("roads.shp"), true, false)->PerformProcessing());
    // The run before this one left two records for level 1 and one for level 7. Appending would
    // give 4 and 2, emptying at each object 1 and 1; the expected 2 and 1 hold only when each
    // level's file is emptied once.
    ASSERT_TRUE(Controller(u("roads.shp"), true, true)->PerformProcessing());
    EXPECT_EQ(ShpCount(OutFile(u("roads_polyline_1.shp"))), 2);
    EXPECT_EQ(DbfCount(OutFile(u("roads_polyline_1.dbf"))), 2);
    EXPECT_EQ(ShpCount(OutFile(u("roads_polyline_7.shp"))), 1);
    EXPECT_EQ(DbfCount(OutFile(u("roads_polyline_7.dbf"))), 1);
    // Files of kinds that receive nothing keep what they hold.
    EXPECT_EQ(ShpCount(shp), 3);
}

// A ".dbf" that another program wrote: the columns Number N(Width) and
// Poznamka, no records.
void WriteForeignDbf(const QString& Path, int Width)
{
    DBFHandle h = DBFCreate(QFile::encodeName(Path).constData());
    // An ASSERT in a helper leaves only the helper; the calling test runs on and fails at its own
    // checks.
    ASSERT_TRUE(h);
    // DBFAddField returns the index of the new column, so 0 and then 1 mean success, and -1 means
    // failure.
    ASSERT_EQ(DBFAddField(h, "Number", FTInteger, Width, 0), 0);
    ASSERT_EQ(DBFAddField(h, "Poznamka", FTString, 20, 0), 1);
    // Closing completes the file on disk, so it has to come before the export opens the table.
    DBFClose(h);
}

// Only the ".dbf" exists beforehand; the shapes are created next to it. The exporter's columns
// that the table lacks are neither added nor reported, and the values go into the one it shares,
// Number.
TEST_F(ExportShp, AnExistingTableKeepsItsStructureAndReceivesTheRecords)
{
    Source({PointObj(1, 11, M(0, 0)), PointObj(1, 12, M(5, 0))});
    WriteForeignDbf(OutFile(u("roads_point.dbf")), 9);
    ASSERT_TRUE(Controller()->PerformProcessing());
    EXPECT_EQ(DbfFieldNames(OutFile(u("roads_point.dbf"))), QStringList({u("Number"), u("Poznamka")}));
    EXPECT_EQ(DbfInts(OutFile(u("roads_point.dbf")), "Number"), QList<int>({11, 12}));
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), 2);
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u("\n")).toStdString();
}

TEST_F(ExportShp, EmptyingDeletesTheOldTableWithItsCodePageFile)
{
    Source({PointObj(1, 11, M(0, 0))});
    WriteForeignDbf(OutFile(u("roads_point.dbf")), 9);
    // The extension is in capitals on purpose. Where file names are case-sensitive, ".CPG" and the
    // exporter's ".cpg" are two files, and a leftover "UTF-8" would contradict the code page of
    // the new table.
    karbo::test::WriteFileBytes(OutFile(u("roads_point.CPG")), "UTF-8");
    ASSERT_TRUE(Controller(u("roads.shp"), false, true)->PerformProcessing());
    // The column Poznamka is gone and the exporter's own five are there: emptying replaces the
    // table with its structure, whereas appending, in the test above, keeps the structure.
    EXPECT_EQ(DbfFieldNames(OutFile(u("roads_point.dbf"))),
              QStringList({u("Kind"), u("Level"), u("Specif"), u("Number"), u("Gid")}));
    EXPECT_FALSE(QFile::exists(OutFile(u("roads_point.CPG"))));
    EXPECT_EQ(FileBytes(OutFile(u("roads_point.cpg"))), QByteArray("CP1250"));
    EXPECT_EQ(DbfCount(OutFile(u("roads_point.dbf"))), 1);
}

TEST_F(ExportShp, ANumberTooWideForItsColumnEndsTheRunInsteadOfBeingCut)
{
    // The column is two digits wide. 5 fits, 123 does not, and 200 comes after the failure to show
    // that the run has ended by then.
    Source({PointObj(1, 5, M(0, 0)), PointObj(1, 123, M(5, 0)), PointObj(1, 200, M(9, 0))});
    WriteForeignDbf(OutFile(u("roads_point.dbf")), 2);
    auto ctl = Controller();
    // A record that cannot be written ends the run with false. A record the application refuses,
    // tested further down, gives a warning and the run goes on.
    EXPECT_FALSE(ctl->PerformProcessing());
    const QString error = Format(u("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>"
                                   "Soubor: <I>%s</I>"),
                                 {u("Idt"), GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 123)), Out.path(), u("roads_point.dbf")});
    EXPECT_EQ(ShownOf(dtERR), QStringList{error});
    // The closing information message must be absent too, so the user sees the error alone.
    EXPECT_TRUE(ShownOf(dtINF).isEmpty());
    // The value was not cut into the column, and nothing came after it.
    EXPECT_EQ(DbfInts(OutFile(u("roads_point.dbf")), "Number"), QList<int>({5}));
    // Two shapes are expected against one table row: the shape of object 123 is already in the
    // file when its record fails, and object 200 adds none.
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), 2);
}

TEST_F(ExportShp, AFileOfAnotherShapeTypeIsReportedOnceAndLeftAlone)
{
    Source({AreaObj(4, 1, {Square(0, 0, 5)})});
    // A real export supplies valid polygon files to copy from. Only the ".shp" and ".shx" are
    // copied, so a "roads_point.dbf" found at the end could only come from the second run.
    ASSERT_TRUE(Controller(u("areas.shp"))->PerformProcessing());
    // The polygons under the name of the point file.
    for (const char* ext : {".shp", ".shx"})
        ASSERT_TRUE(QFile::copy(OutFile(u("areas_polygon") + u(ext)), OutFile(u("roads_point") + u(ext))));
    const QByteArray before = FileBytes(OutFile(u("roads_point.shp")));
    // Two points go in after the first export, so that one warning for both proves the report is
    // made once for the file and not once for each object.
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file->ObjectInsert(PointObj(1, 1, M(0, 0)), false));
    ASSERT_TRUE(file->ObjectInsert(PointObj(1, 2, M(1, 0)), false));
    file->Close();
    // Drops the messages of the first run; the comparison below is meant for the second alone.
    Lines->Lines.clear();
    // Emptying is switched on, the harder case: a file of another shape type must survive even
    // then. The run itself still counts as completed.
    ASSERT_TRUE(Controller(u("roads.shp"), false, true)->PerformProcessing());
    const QString dir = Out.path();
    EXPECT_EQ(Warnings(), QStringList{Format(u("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                               "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>"),
                                             {u("soubor formátu shapefile"), dir, u("roads_point.shp"),
                                              u("Soubor neobsahuje elementy zvoleného typu (Point <> Polygon).")})});
    // Compared byte for byte, since an equal record count would not show a rewritten header.
    EXPECT_EQ(FileBytes(OutFile(u("roads_point.shp"))), before);
    EXPECT_FALSE(QFile::exists(OutFile(u("roads_point.dbf"))));
}

// ---- the application ----------------------------------------------------------------

TEST_F(ExportShp, TheApplicationsFieldsAndDataReachTheTableAndItsRefusalLeavesNothing)
{
    ShpApp->ExtraFields = {TidaField::Make(u("Ulice"), QString(), idaUniString, 30, fmData, QString())};
    // The value is set before the answer is given, so the refusal of object 2 comes when its
    // record is already partly filled.
    ShpApp->Fill = [](const IGrfObjectPtr& O, IidaDataSource& T, void* Rec, const IDbFilePtr&) {
        T.SetValue(Rec, u("Ulice"), u("Příčná %1").arg(O->GetNumber()));
        return O->GetNumber() != 2;
    };
    Source({PointObj(1, 1, M(0, 0)), PointObj(1, 2, M(1, 0)), PointObj(3, 3, M(2, 0))});
    ASSERT_TRUE(Controller(u("roads.shp"), true)->PerformProcessing());
    // The fields are asked for once for each table, the data once for each object: three points in
    // the files of levels 1 and 3 make two calls here and three below.
    EXPECT_EQ(ShpApp->DefCalls, QStringList({u("1/1/1"), u("1/3/1")}));
    ASSERT_EQ(ShpApp->AddCalls.size(), 3);
    EXPECT_EQ(ShpApp->AddCalls[2].Idt, TGrfIdt::Make(1, 3, 0, 3));
    EXPECT_TRUE(ShpApp->AddCalls[2].ByLevels);
    EXPECT_FALSE(ShpApp->AddCalls[2].WithSourceTable);
    EXPECT_EQ(Warnings(), QStringList{Format(u("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>"
                                               "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                                             {u("Idt"), GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 2)), Out.path(),
                                              u("roads_point_1.dbf")})});
    // Two points lie on level 1 and one was refused. Its shape must not stay behind either, or the
    // shapes and rows after it would no longer match.
    EXPECT_EQ(ShpCount(OutFile(u("roads_point_1.shp"))), 1);
    const QString out = ExpectGdalReads(OutFile(u("roads_point_1.shp")), 1);
    // The line end in the searched text makes the whole value count, not just its beginning.
    EXPECT_TRUE(out.contains(u("Ulice (String) = Příčná 1\n"))) << out.toStdString();
    EXPECT_TRUE(ExpectGdalReads(OutFile(u("roads_point_3.shp")), 1).contains(u("Ulice (String) = Příčná 3\n")));
}

// All three points share one table, so the refused record stands between two accepted ones. Its
// value "Příčná 2" must not reach the next row, nor its shape the next position.
TEST_F(ExportShp, ARefusedRecordLeavesNothingToTheNextOfItsTable)
{
    ShpApp->ExtraFields = {TidaField::Make(u("Ulice"), QString(), idaUniString, 30, fmData, QString())};
    ShpApp->Fill = [](const IGrfObjectPtr& O, IidaDataSource& T, void* Rec, const IDbFilePtr&) {
        T.SetValue(Rec, u("Ulice"), u("Příčná %1").arg(O->GetNumber()));
        return O->GetNumber() != 2;
    };
    Source({PointObj(1, 1, M(0, 0)), PointObj(1, 2, M(1, 0)), PointObj(1, 3, M(2, 0))});
    ASSERT_TRUE(Controller()->PerformProcessing());
    EXPECT_EQ(Warnings().size(), 1);
    EXPECT_EQ(DbfInts(OutFile(u("roads_point.dbf")), "Number"), QList<int>({1, 3}));
    const QString out = ExpectGdalReads(OutFile(u("roads_point.shp")), 2);
    // The attribute and the geometry are searched as one text, which ties the row to its shape:
    // object 3 was made at M(2, 0), hence -743002.
    EXPECT_TRUE(out.contains(u("Ulice (String) = Příčná 3\n  POINT (-743002 -1043000)"))) << out.toStdString();
}

// Follows an application table from its definition to the export: the level selects the
// definition, the suffix completes the table name, and the opened table reaches the application's
// callback as Source. Level 3 has such a table, level 4 only its definition.
TEST_F(ExportShp, TheLevelsApplicationTableIsHandedToTheApplication)
{
    const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Note", "", idaUniString, 40, fmData, "Poznámka"),
    });
    const TidaIndices indices =
        MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    TGrfAppDatabaseRec rec;
    rec.LevelNumber = 3;
    rec.SuffixName = u("_UL");
    rec.Version = TVersion::Make(1, 0);
    // Computed from the same field list that defines the table, so a changed field cannot leave a
    // stale size behind.
    rec.RecordSize = IdaRecordSize(fields);
    rec.FieldDef = fields;
    rec.IndexDef = indices;
    ShpApp->Databases = {rec};
    // Level 4 names a table that is not there.
    rec.LevelNumber = 4;
    // The record is reused: the list already holds its copy for level 3, so changing the level and
    // the suffix here does not touch that one.
    rec.SuffixName = u("_XX");
    ShpApp->Databases.append(rec);
    // Two points on each level: on level 3 one has a row in the application table and the other
    // has none, and on level 4 the second shows that the missing table is reported only once.
    Source({PointObj(3, 1, M(0, 0)), PointObj(3, 2, M(1, 0)), PointObj(4, 3, M(2, 0)), PointObj(4, 4, M(3, 0))});
    {
        // The inner scope lets go of the table, its data source and the row buffer before the
        // export opens the same table.
        TIdaError error;
        const IDbFilePtr table = TDbFile::Open(Db, Tbl, Tbl + u("_UL"), QString(), fields, indices, {}, rec.Version,
                                               rec.RecordSize, true, error);
        ASSERT_TRUE(table) << IdaErrorToStr(error).toStdString();
        const IidaDataSourcePtr t = table->GetDataSource();
        TidaRecordBuffer row(t);
        row.Set(u("Kind"), 1);
        row.Set(u("Level"), 3);
        row.Set(u("Specif"), 0);
        // The row belongs to object 2 of level 3. Object 1 has none, so the read in the callback
        // fails for it and Ulice stays unset.
        row.Set(u("Number"), 2);
        row.Set(u("Note"), u("Vinohradská"));
        ASSERT_TRUE(table->Write(row.Data()));
        table->Close();
    }
    ShpApp->ExtraFields = {TidaField::Make(u("Ulice"), QString(), idaUniString, 30, fmData, QString())};
    ShpApp->Fill = [](const IGrfObjectPtr& O, IidaDataSource& T, void* Rec, const IDbFilePtr& Source) {
        // Source is null for objects whose level has no open table, as on level 4, so it has to be
        // tested before use.
        if (Source) {
            TidaRecordBuffer row(Source->GetDataSource());
            if (Source->Read(O->GetIdt(), row.Data(), false))
                T.SetValue(Rec, u("Ulice"), row.Get(u("Note")));
        }
        return true;
    };
    ASSERT_TRUE(Controller()->PerformProcessing());
    QList<bool> with;
    for (const TShpApp::TAddCall& c : ShpApp->AddCalls)
        with << c.WithSourceTable;
    // Objects 1 and 2 come with the table, 3 and 4 without it; the missing table does not keep
    // their records from being written.
    EXPECT_EQ(with, QList<bool>({true, true, false, false}));
    // Reported once; its objects go without it.
    ASSERT_EQ(Warnings().size(), 1);
    const QString warning = Warnings().first();
    // Only the beginning is compared, because the error description that follows comes from the
    // database engine.
    EXPECT_TRUE(warning.startsWith(Format(u("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>%s</I><BR>"
                                            "Tabulka: <I>%s</I><BR>Popis chyby: <I>"),
                                          {Db, QString(Tbl + u("_XX"))})))
        << warning.toStdString();
    // The engine's "table does not exist".
    EXPECT_TRUE(warning.contains(u("10024"))) << warning.toStdString();
    const QString out = ExpectGdalReads(OutFile(u("roads_point.shp")), 4);
    // Four points are read and exactly one carries the note: a street found for one object must
    // not appear in the rows of the others.
    EXPECT_EQ(out.count(u("Ulice (String) = Vinohradská\n")), 1) << out.toStdString();
}

struct TFailCase
{
    const char* Name;
    // The reply to the question whether to interrupt the operation: true stops, false goes on with
    // the next object.
    bool AbortAnswer;
    bool Completed;
    // The count expected in both the ".shp" and the ".dbf"; the failing object must be in neither.
    int Written;
};
void PrintTo(const TFailCase& c, std::ostream* os) { *os << c.Name; }

class FailingObject : public ExportShpFixture, public testing::WithParamInterface<TFailCase>
{
};

TEST_P(FailingObject, AsksWhetherToStop)
{
    // Object 2 of three throws, so there is one object before the failure and one after it that
    // shows whether the run went on.
    ShpApp->Fill = [](const IGrfObjectPtr& O, IidaDataSource&, void*, const IDbFilePtr&) -> bool {
        if (O->GetNumber() == 2)
            throw Exception(u("aplikace selhala"));
        return true;
    };
    Source({PointObj(1, 1, M(0, 0)), PointObj(1, 2, M(1, 0)), PointObj(1, 3, M(2, 0))});
    Answer = GetParam().AbortAnswer;
    EXPECT_EQ(Controller()->PerformProcessing(), GetParam().Completed);
    // The whole list is compared, so the question must come exactly once and name the object that
    // failed.
    EXPECT_EQ(ShownOf(dtQST), QStringList{u("Chyba při zpracování objektu: ") +
                                          GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 2)) + u("\nPřerušit operaci ?")});
    EXPECT_EQ(ShownOf(dtINF), QStringList{GetParam().Completed ? u("Export úspěšně dokončen.")
                                                               : u("Export přerušen uživatelem.")});
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), GetParam().Written) << Warnings().join(u("\n")).toStdString();
    EXPECT_EQ(DbfCount(OutFile(u("roads_point.dbf"))), GetParam().Written);
}

// Going on writes objects 1 and 3, so 2 records and a completed run. Stopping keeps object 1,
// which was already written, so 1 record and false.
const TFailCase FailCases[] = {
    {"no_goes_on", false, true, 2},
    {"yes_stops", true, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, FailingObject, testing::ValuesIn(FailCases),
                         [](const testing::TestParamInfo<TFailCase>& i) { return std::string(i.param.Name); });

// ---- the session and the options -------------------------------------------------

TEST_F(ExportShp, WritesThroughTheDBaseSessionItFindsOrAdds)
{
    Source({});
    // Checked first so that the session found afterwards can only come from the controller.
    EXPECT_TRUE(Store->Ida->SessionFindByType(stBDE).isEmpty());
    EXPECT_EQ(Controller()->BDESessionName(), u("BDESession"));
    // The controller was a temporary and is gone by now; the session stays with the store, where
    // the next controller finds it.
    EXPECT_EQ(Store->Ida->SessionFindByType(stBDE), u("BDESession"));
    // A second controller uses the session there is.
    EXPECT_EQ(Controller()->BDESessionName(), u("BDESession"));
}

struct TSessionCase
{
    const char* Name;
    // A session of the dBase type configured before the controller comes.
    bool Configured;
    // Only the controller's own beginning of the message; the manager's text is expected after it.
    const char* Message;
};
void PrintTo(const TSessionCase& c, std::ostream* os) { *os << c.Name; }

class SessionFailure : public ExportShpFixture, public testing::WithParamInterface<TSessionCase>
{
};

TEST_P(SessionFailure, StopsTheControllerWithTheManagersError)
{
    Source({});
    // No driver serves the dBase session type.
    TidaSession::Register(stBDE, nullptr);
    // Decides which path fails. With a session named "Dbf" on record the controller finds it and
    // fails to open it; without one it fails while adding its own.
    if (GetParam().Configured) {
        TidaSessionConfig cfg;
        cfg.Name = u("Dbf");
        cfg.DBType = stBDE;
        cfg.ConnType = ctLocalServer;
        Store->Ida->SessionAdd(cfg);
        ASSERT_EQ(Store->Ida->SessionFindByType(stBDE), u("Dbf"));
    }
    // Stays empty if nothing is thrown, and the check of the beginning then fails, so a missing
    // exception does not go unnoticed.
    QString raised;
    try {
        Controller();
    } catch (const EMsg& e) {
        raised = e.Msg();
    }
    EXPECT_TRUE(raised.startsWith(u(GetParam().Message))) << raised.toStdString();
    // Longer than the fixed beginning means that something of the manager's error was appended.
    EXPECT_GT(raised.size(), QString::fromUtf8(GetParam().Message).size()) << "the manager's error is missing";
}

const TSessionCase SessionCases[] = {
    {"found_but_not_opened", true, "BDE session open error!<BR>Message: "},
    {"not_added", false, "BDE session create error!<BR>Message: "},
};
INSTANTIATE_TEST_SUITE_P(Cases, SessionFailure, testing::ValuesIn(SessionCases),
                         [](const testing::TestParamInfo<TSessionCase>& i) { return std::string(i.param.Name); });

// One controller saves, a second with default options loads, and a third loads from a section that
// was never written. The stored values are also read directly, which pins down the names and
// numbers in the configuration.
TEST_F(ExportShp, KeepsItsOptionsBesideTheDialog)
{
    Source({});
    auto written = Controller();
    written->SetExportByLevels(true);
    written->SetCoordType(ctWGS);
    written->SetIgnoreCrossingArea(true);
    written->SetCodePage(tCodePageShp::cpAscii);
    written->SaveConfiguration(Cfg->Dyn, u("TfrmExportToShp"));
    const QString section = u("TfrmExportToShp\\Controller");
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(section, u("ExportByLevels"), false));
    // The default passed is 0, so the 1 must really have been stored. These are the numeric values
    // of ctWGS and, below, cpAscii; renumbering either enumeration would change the meaning of
    // configurations already saved.
    EXPECT_EQ(Cfg->Dyn->ReadByte(section, u("CoordType"), 0), 1);
    EXPECT_EQ(Cfg->Dyn->ReadByte(section, u("CodePage"), 0), 1);

    auto read = Controller();
    // Shows that the new controller starts from other values, so what is read after loading comes
    // from the configuration.
    EXPECT_FALSE(read->GetExportByLevels());
    EXPECT_EQ(read->GetCoordType(), ctJTSK);
    read->LoadConfiguration(Cfg->Dyn, u("TfrmExportToShp"));
    EXPECT_TRUE(read->GetExportByLevels());
    EXPECT_EQ(read->GetCoordType(), ctWGS);
    EXPECT_TRUE(read->GetIgnoreCrossingArea());
    EXPECT_EQ(read->GetCodePage(), tCodePageShp::cpAscii);
    EXPECT_EQ(read->GetDestFileName(), written->GetDestFileName());

    // Nothing stored: the defaults.
    auto fresh = Controller();
    // Moved away from its default first: loading from an absent section has to set it back to
    // false, not merely leave it alone.
    fresh->SetExportByLevels(true);
    fresh->LoadConfiguration(Cfg->Dyn, u("Jiny"));
    EXPECT_FALSE(fresh->GetExportByLevels());
    EXPECT_EQ(fresh->GetCodePage(), tCodePageShp::cpLatin2);
}

// ---- as GDAL reads it ------------------------------------------------------------------

// The value of a field of the first feature in ogrinfo's listing.
QString FieldValue(const QString& Listing, const QString& Field)
{
    // From the line "  Kind (Integer) = 1" this captures "1". The line breaks at both ends hold
    // the match to a whole line. Field goes into the pattern as it stands, so it must contain no
    // characters special to regular expressions.
    const QRegularExpression re(u("\\n  ") + Field + u(" \\([A-Za-z0-9]+\\) = ([^\\n]*)\\n"));
    const QRegularExpressionMatch m = re.match(Listing);
    // A missing field and an empty value both give an empty string.
    return m.hasMatch() ? m.captured(1) : QString();
}

// Exports one object of each kind, and a group, which is written as a point, then compares
// geometry, attributes and text encoding with what GDAL reports. The Czech text has letters
// outside ASCII, so it comes back intact only if the table bytes and the ".cpg" agree.
TEST_F(ExportShp, GdalReadsEveryFileAsTheObjectsAre)
{
    // 2^40 does not fit in 32 bits, so a Gid narrowed on its way to the table would show.
    const int64_t gid = int64_t(1) << 40;
    ShpApp->ExtraFields = {TidaField::Make(u("Ulice"), QString(), idaUniString, 30, fmData, QString())};
    ShpApp->Fill = [](const IGrfObjectPtr&, IidaDataSource& T, void* Rec, const IDbFilePtr&) {
        T.SetValue(Rec, u("Ulice"), u("Žluťoučký kůň"));
        return true;
    };
    Source({PointObj(14, 1, M(0, 0), gid), LineObj(12, 3, {{M(0, 0), M(10, 10)}, {M(20, 0), M(30, 5)}}),
           AreaObj(5, 4, {Square(0, 0, 10), Square(2, 2, 3)}), GroupObj(2, 7)});
    ASSERT_TRUE(Controller()->PerformProcessing());
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u("\n")).toStdString();

    for (const char* name : {"roads_point", "roads_polyline", "roads_polygon"}) {
        const QString base = OutFile(u(name));
        EXPECT_EQ(ShpCount(base + u(".shp")), DbfCount(base + u(".dbf"))) << name;
        EXPECT_EQ(FileBytes(base + u(".cpg")), QByteArray("CP1250")) << name;
    }
    const QString points = ExpectGdalReads(OutFile(u("roads_point.shp")), 2);
    // S-JTSK negated, in metres, as other programs hold it.
    EXPECT_TRUE(points.contains(u("  POINT (-743000 -1043000)\n"))) << points.toStdString();
    // The group at the middle of its box.
    EXPECT_TRUE(points.contains(u("  POINT (-743005 -1043015)\n"))) << points.toStdString();
    // FieldValue takes the first match, so these lines describe the point, which comes before the
    // group in the file.
    EXPECT_EQ(FieldValue(points, u("Kind")), u("1"));
    EXPECT_EQ(FieldValue(points, u("Level")), u("14"));
    EXPECT_EQ(FieldValue(points, u("Specif")), u("0"));
    EXPECT_EQ(FieldValue(points, u("Number")), u("1"));
    // Compared as a double because the listing may write a wide numeric column with decimals; 2^40
    // is exact in a double.
    EXPECT_EQ(FieldValue(points, u("Gid")).toDouble(), double(gid));
    EXPECT_EQ(FieldValue(points, u("Ulice")), u("Žluťoučký kůň"));

    const QString lines = ExpectGdalReads(OutFile(u("roads_polyline.shp")), 1);
    // Both parts of the line stay in one feature, which GDAL shows as a MULTILINESTRING with the
    // parts in their order.
    EXPECT_TRUE(lines.contains(
        u("  MULTILINESTRING ((-743000 -1043000,-743010 -1043010),(-743020 -1043000,-743030 -1043005))\n")))
        << lines.toStdString();
    EXPECT_EQ(FieldValue(lines, u("Level")), u("12"));
    // One feature with two rings. The hole Square(2, 2, 3) spans 2 to 5 on both axes, hence
    // -743002 to -743005, and each ring repeats its first vertex at the end.
    const QString areas = ExpectGdalReads(OutFile(u("roads_polygon.shp")), 1);
    // The outer ring clockwise and the hole the other way, as the format wants.
    EXPECT_TRUE(areas.contains(u("  POLYGON ((-743000 -1043000,-743000 -1043010,-743010 -1043010,-743010 -1043000,"
                                 "-743000 -1043000),(-743005 -1043002,-743005 -1043005,-743002 -1043005,"
                                 "-743002 -1043002,-743005 -1043002))\n")))
        << areas.toStdString();

    // A second run appends, and GDAL agrees.
    ASSERT_TRUE(Controller()->PerformProcessing());
    const QString again = ExpectGdalReads(OutFile(u("roads_point.shp")), 4);
    // All four features must carry the text, the two appended ones as well, so the second run has
    // to use the encoding of the existing table.
    EXPECT_EQ(again.count(u("Ulice (String) = Žluťoučký kůň\n")), 4);
    EXPECT_EQ(ShpCount(OutFile(u("roads_point.shp"))), DbfCount(OutFile(u("roads_point.dbf"))));
}

TEST_F(ExportShp, Wgs84FilesHoldDegrees)
{
    Source({PointObj(1, 1, M(0, 0))});
    auto ctl = Controller(u("wgs.shp"));
    ctl->SetCoordType(ctWGS);
    ASSERT_TRUE(ctl->PerformProcessing());
    const QString out = ExpectGdalReads(OutFile(u("wgs_point.shp")), 1);
    // The pattern has no minus sign, so negated S-JTSK coordinates left unconverted would not
    // match at all.
    const QRegularExpressionMatch m = QRegularExpression(u("POINT \\(([0-9.]+) ([0-9.]+)\\)")).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    // Prague's Old Town: 14.42 E, 50.09 N.
    EXPECT_NEAR(m.captured(1).toDouble(), 14.42, 0.05);
    EXPECT_NEAR(m.captured(2).toDouble(), 50.09, 0.05);
    // And back onto the object's own point.
    const TMapCoordF back = ShpToMapCoord({m.captured(1).toDouble(), m.captured(2).toDouble()}, ctWGS, uomtMetre);
    // Half a metre is far tighter than the 0.05 degree above, which is several kilometres and only
    // confirms the place and the order of the axes.
    EXPECT_NEAR(back.Y, Y0, 0.5);
    EXPECT_NEAR(back.X, X0, 0.5);
}

// Each shapefile names its coordinate system: a GIS program that reads the
// S-JTSK file and turns it into degrees finds the same place as the WGS 84
// export, and the WGS 84 file is read as degrees.
TEST_F(ExportShp, EachFileNamesItsCoordinateSystem)
{
    Source({PointObj(1, 1, M(0, 0))});
    ASSERT_TRUE(Controller(u("jtsk.shp"))->PerformProcessing());
    ASSERT_TRUE(QFileInfo::exists(OutFile(u("jtsk_point.prj"))));
    // No source system is passed, so ogr2ogr has to take it from the ".prj". The CSV goes to
    // standard output, and AS_XY puts the coordinates into its first two columns.
    const TGdalRun run = RunGdal(u("ogr2ogr"), {u("-f"), u("CSV"), u("/vsistdout/"), u("-t_srs"), u("EPSG:4326"),
                                                u("-lco"), u("GEOMETRY=AS_XY"), OutFile(u("jtsk_point.shp"))});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << run.Out.toStdString();
    const QStringList xy = lines[1].split(u',');
    ASSERT_GE(xy.size(), 2) << run.Out.toStdString();
    // Prague's Old Town: 14.42 E, 50.09 N.
    EXPECT_NEAR(xy[0].toDouble(), 14.42, 0.05) << run.Out.toStdString();
    EXPECT_NEAR(xy[1].toDouble(), 50.09, 0.05) << run.Out.toStdString();

    auto wgs = Controller(u("wgs.shp"));
    wgs->SetCoordType(ctWGS);
    ASSERT_TRUE(wgs->PerformProcessing());
    // The summary lists the layer's coordinate system without the features, so "WGS" is looked for
    // in the description of the layer.
    const TGdalRun info = RunGdal(u("ogrinfo"), {u("-ro"), u("-so"), u("-al"), OutFile(u("wgs_point.shp"))});
    ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
    EXPECT_TRUE(info.Out.contains(u("WGS"))) << info.Out.toStdString();
}

} // namespace

} // namespace exportshpcontrollertest
