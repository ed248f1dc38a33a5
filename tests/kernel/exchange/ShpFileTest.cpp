/*
 * The tests write, reopen and damage shapefiles through TShpFile and check the outcome through its
 * own methods, in the raw bytes of the .shp and .shx, and with GDAL as a second reader. Tables of
 * cases drive the parameterized tests, while the element builders and openShp, createShp and
 * readAll supply the common steps. The byte checks read from disk, so the writing object has to be
 * closed or destroyed first. For the lock tests the executable starts itself again: a static
 * initializer finds the probe argument, tries the open and ends that process before main, and its
 * exit code is the answer.
 */
#include "ShpGdal.h"
#include "kernel/exchange/shp/ShpFile.h"
#include "kernel/exchange/shp/ShpLib.h"
#include "kernel/ida/IdaRoutines.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace shpfiletest {

using karbo::test::ExpectGdalReads;
using karbo::test::FileBytes;
using karbo::test::RunGdal;
using karbo::test::TempDir;
using karbo::test::WriteFileBytes;

namespace {

// ---- the second process of the lock cases ----
// Started as this executable with "--shp-lock-probe=<mode>:<file>", it only
// tries to open the shapefile (mode "read" or "write") and ends at once: 0
// when it could, 3 when it could not. Runs before main, so no test runs in it.
const bool ProbeRan = [] {
    // A static initializer gets no argc and argv, so the arguments come from /proc, which ties the
    // probe to Linux.
    QFile cmd(QStringLiteral("/proc/self/cmdline"));
    if (!cmd.open(QIODevice::ReadOnly))
        return false;
    const QByteArray prefix("--shp-lock-probe=");
    // The arguments are separated by NUL bytes; the empty piece after the last one does not match
    // the prefix.
    for (const QByteArray& arg : cmd.readAll().split('\0'))
        if (arg.startsWith(prefix)) {
            // "--shp-lock-probe=read:/tmp/a.shp" leaves "read:/tmp/a.shp" here. The cut is at the
            // first colon, so a path may hold colons itself.
            const QByteArray rest = arg.mid(prefix.size());
            const bool write = rest.startsWith("write:");
            const QString file = QFile::decodeName(rest.mid(rest.indexOf(':') + 1));
            // Empty options ask for writing to an existing file, which is the "write" mode;
            // whatever does not start with "write:" opens read-only.
            TidaTableOpenOptions options;
            if (!write)
                options.Include(ooReadOnly);
            int code = 0;
            try {
                // The constructor throws when the open fails. The probe object dies at the end of
                // the try block, so the file is released before the process ends.
                TShpFile probe(file, options, ctJTSK, uomtMetre);
            } catch (...) {
                code = 3;
            }
            // Ends without static destructors or exit handlers, because the rest of the program
            // may not be initialized yet and main must not start.
            std::_Exit(code);
        }
    return false;
}();

// ---- elements ----

using karbo::test::putF64;
using karbo::test::putI32;

IShpElementPtr element(TShpKind Kind, const QByteArray& Content) { return karbo::test::ShpTestElement(Kind, Content); }
IShpElementPtr point(double X, double Y) { return karbo::test::ShpTestPoint(X, Y); }

// One part through the points (X, Y pairs), as a polyline or a polygon.
IShpElementPtr parts(TShpKind Kind, const QList<TShpCoord>& Points)
{
    // The content follows the shapefile layout for both kinds: box, part count, point count, part
    // starts, points. Three points give 32 + 4 + 4 + 4 + 48 = 92 bytes. The shape type is not
    // among them; it goes to element() as Kind.
    QByteArray c;
    // Points must hold at least one entry. The box grows from the first point and not from zero,
    // which would pull the origin into it: with negative coordinates the maximum would stay 0.
    double x0 = Points[0].X, y0 = Points[0].Y, x1 = x0, y1 = y0;
    for (const TShpCoord& p : Points) {
        x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y), x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
    }
    for (double v : {x0, y0, x1, y1})
        putF64(c, v);
    putI32(c, 1);
    putI32(c, int32_t(Points.size()));
    // The single part starts at point 0.
    putI32(c, 0);
    for (const TShpCoord& p : Points) {
        putF64(c, p.X);
        putF64(c, p.Y);
    }
    return element(Kind, c);
}

IShpElementPtr line(double X, double Y)
{
    return parts(skPolyLine, {{X, Y}, {X - 10, Y - 5}, {X - 20, Y + 3}});
}

IShpElementPtr square(double X, double Y)
{
    // The ring is closed by repeating its first point, and it runs clockwise (up, right, down,
    // back), as the shapefile format wants an outer ring.
    return parts(skPolygon, {{X, Y}, {X, Y + 10}, {X + 10, Y + 10}, {X + 10, Y}, {X, Y}});
}

// S-JTSK as other programs write it: negative east and north.
constexpr double X0 = -740000.5;
// The fractions .5 and .25 are exact in binary, and so are the whole-number offsets the tests add,
// so coordinates can be compared for equality after a round trip.
constexpr double Y0 = -1045000.25;

IShpFilePtr openShp(const QString& File, TidaTableOpenOptions Options)
{
    TIdaError error;
    // Open reports a failure through the error argument and an empty pointer, where the
    // constructor throws. Here that becomes a test failure with the error's text, and the caller
    // still gets the empty pointer.
    IShpFilePtr f = TShpFile::Open(File, Options, ctJTSK, uomtMetre, error);
    EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
    return f;
}
IShpFilePtr createShp(const QString& File) { return openShp(File, {ooCanCreate}); }

// ---- the header as the files hold it ----

using karbo::test::be32;
// The header mixes byte orders: file code and length are big-endian (be32), while version, shape
// type and box are little-endian. Reading from a raw pointer leaves At free of alignment.
int32_t le32(const QByteArray& B, int At) { return qFromLittleEndian<int32_t>(B.constData() + At); }
double leF64(const QByteArray& B, int At) { return qFromLittleEndian<double>(B.constData() + At); }

// Compares the 100-byte headers of the .shp and the .shx, which may differ just in the length at
// bytes 24 to 27. The name must end in a four-character suffix such as ".shp", since that much is
// cut off to find the .shx.
void expectHeadersAgree(const QString& Shp)
{
    const QString shx = Shp.left(Shp.size() - 4) + QStringLiteral(".shx");
    const QByteArray a = FileBytes(Shp), b = FileBytes(shx);
    // Stops here on a short file, because the reads below go to fixed offsets.
    ASSERT_GE(a.size(), 100);
    ASSERT_GE(b.size(), 100);
    EXPECT_EQ(be32(a, 0), 9994);
    EXPECT_EQ(le32(a, 28), 1000);
    // The header counts the length in 16-bit words, so an empty file of 100 bytes holds 50.
    EXPECT_EQ(be32(a, 24), a.size() / 2);
    EXPECT_EQ(be32(b, 24), b.size() / 2);
    EXPECT_EQ(a.left(24), b.left(24));
    EXPECT_EQ(a.mid(28, 72), b.mid(28, 72));
    // No Z and M ranges.
    EXPECT_EQ(a.mid(68, 32), QByteArray(32, '\0'));
}

// Reads every record with the callback; the elements (nil included).
QList<IShpElementPtr> readAll(IShpFile& F, TReadResult Expected = lrOK)
{
    QList<IShpElementPtr> got;
    QString log;
    // Null elements are appended too, so a position in the list matches the order of the records
    // in the file.
    const TReadResult r = F.ReadElements(
        [&](const IShpElementPtr& e, void*, bool&, QString&) { got.append(e); }, nullptr, log);
    EXPECT_EQ(r, Expected) << log.toStdString();
    return got;
}

// ---- the edge cases, one row each ----

struct TShpCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Gets the path of a file that does not exist yet. It returns void because the ASSERT macros
    // leave by a plain return, which ends just this case.
    std::function<void(const QString& Shp)> run;
};
// Without this, googletest would print the raw bytes of the row as the parameter.
void PrintTo(const TShpCase& c, std::ostream* os) { *os << c.name; }

const TShpCase ShpCases[] = {
    {"EmptyFileIsValid",
     [](const QString& shp) {
         createShp(shp)->Close();
         const QByteArray a = FileBytes(shp), b = FileBytes(shp.left(shp.size() - 4) + ".shx");
         EXPECT_EQ(a.size(), 100);
         EXPECT_EQ(b.size(), 100);
         EXPECT_EQ(be32(a, 24), 50);
         EXPECT_EQ(be32(b, 24), 50);
         // With no element added, the type stays 0, the null shape, in both files.
         EXPECT_EQ(le32(a, 32), 0);
         EXPECT_EQ(le32(b, 32), 0);
         expectHeadersAgree(shp);
         ExpectGdalReads(shp, 0);
     }},
    {"FirstElementFixesType",
     [](const QString& shp) {
         const IShpFilePtr f = createShp(shp);
         EXPECT_EQ(f->GetFileHdr().ShpKind, skNullShape);
         EXPECT_TRUE(f->ElementAdd(line(X0, Y0)));
         // A refused element must leave no trace: the count below is 2, from the two lines alone.
         EXPECT_FALSE(f->ElementAdd(square(X0, Y0)));
         EXPECT_FALSE(f->ElementAdd(point(X0, Y0)));
         EXPECT_TRUE(f->ElementAdd(line(X0 + 50, Y0)));
         EXPECT_EQ(f->GetFileHdr().ShpKind, skPolyLine);
         EXPECT_EQ(f->GetElementCount(), 2);
         f->Close();
         EXPECT_EQ(le32(FileBytes(shp), 32), skPolyLine);
         ExpectGdalReads(shp, 2);
     }},
    {"NumbersGoOnInExistingFile",
     [](const QString& shp) {
         {
             // The scope ends the first writer before the file is opened again.
             const IShpFilePtr f = createShp(shp);
             ASSERT_TRUE(f->ElementAdd(point(X0, Y0)));
             ASSERT_TRUE(f->ElementAdd(point(X0 + 1, Y0)));
         }
         {
             const IShpFilePtr f = openShp(shp, {});
             // Kept in a variable because ElementAdd sets the number on the element handed to it,
             // and the check below reads it from there.
             const IShpElementPtr third = point(X0 + 2, Y0);
             ASSERT_TRUE(f->ElementAdd(third));
             EXPECT_EQ(third->GetNumber(), 3);
         }
         // The third record's header in the file: after two point records of 28 bytes.
         EXPECT_EQ(be32(FileBytes(shp), 100 + 2 * 28), 3);
         QList<int> numbers;
         // readAll returns its list by value and the elements are shared pointers, so they outlive
         // the file opened just for this read. A null element counts as 0 and would spoil the
         // comparison.
         for (const IShpElementPtr& e : readAll(*openShp(shp, {ooReadOnly})))
             numbers.append(e ? e->GetNumber() : 0);
         EXPECT_EQ(numbers, QList<int>({1, 2, 3}));
         ExpectGdalReads(shp, 3);
     }},
    {"HeadersAgreeAfterClose",
     [](const QString& shp) {
         const IShpFilePtr f = createShp(shp);
         for (int i = 0; i < 3; ++i)
             ASSERT_TRUE(f->ElementAdd(square(X0 + 20 * i, Y0)));
         f->Close();
         expectHeadersAgree(shp);
         // The index holds 8 bytes for each record after its header: 100 + 3 * 8 = 124.
         EXPECT_EQ(FileBytes(shp.left(shp.size() - 4) + ".shx").size(), 100 + 3 * 8);
         ExpectGdalReads(shp, 3);
     }},
    {"NullRecordReadsAsNil",
     [](const QString& shp) {
         {
             // Written by shapelib alone, as another program would.
             SAHooks hooks = ShpLibHooks();
             SHPHandle h = SHPCreateLL(QFile::encodeName(shp).constData(), SHPT_POINT, &hooks);
             ASSERT_TRUE(h);
             const double x[] = {X0, X0 + 5}, y[] = {Y0, Y0 + 5};
             // The numbers index x and y, and -1 stands for a null record, so the file holds a
             // point, a null shape and a point.
             for (int i : {0, -1, 1}) {
                 SHPObject* o = i < 0 ? SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr)
                                      : SHPCreateSimpleObject(SHPT_POINT, 1, &x[i], &y[i], nullptr);
                 // For shapelib, -1 as the record number means append. The object still belongs to
                 // the caller and is destroyed on the next line.
                 SHPWriteObject(h, -1, o);
                 SHPDestroyObject(o);
             }
             // Has to come before the read, as shapelib completes the header on closing.
             SHPClose(h);
         }
         const QList<IShpElementPtr> got = readAll(*openShp(shp, {ooReadOnly}));
         ASSERT_EQ(got.size(), 3);
         EXPECT_TRUE(got[0]);
         // The null record reaches the callback as an empty pointer and is not skipped, so the
         // second point is still the third entry.
         EXPECT_FALSE(got[1]);
         ASSERT_TRUE(got[2]);
         EXPECT_EQ(std::dynamic_pointer_cast<IShpPoint>(got[2])->GetCnt().Coord, (TShpCoord{X0 + 5, Y0 + 5}));
         ExpectGdalReads(shp, 3);
     }},
    {"AbortOnThirdCallback",
     [](const QString& shp) {
         {
             const IShpFilePtr f = createShp(shp);
             for (int i = 0; i < 5; ++i)
                 ASSERT_TRUE(f->ElementAdd(point(X0 + i, Y0)));
         }
         const IShpFilePtr f = openShp(shp, {ooReadOnly});
         int calls = 0;
         // The cookie must arrive as the pointer that was passed in. The abort flag is set from
         // the comparison, so it is false for calls 1 and 2 and true for call 3.
         const TShpCallBack stopAtThird = [&](const IShpElementPtr&, void* cookie, bool& abort, QString&) {
             EXPECT_EQ(cookie, &calls);
             abort = ++calls == 3;
         };
         QString log;
         EXPECT_EQ(f->ReadElements(stopAtThird, &calls, log), lrAbort);
         EXPECT_EQ(calls, 3);
         calls = 0;
         // The second read begins at the first record again. Going on after the third would leave
         // two of the five, and the count could not reach 3.
         EXPECT_EQ(f->ReadElements(stopAtThird, &calls, pmNone, QString()), lrAbort);
         EXPECT_EQ(calls, 3);
         ExpectGdalReads(shp, 5);
     }},
    {"ClearedFileClosesEmpty",
     [](const QString& shp) {
         {
             const IShpFilePtr f = createShp(shp);
             ASSERT_TRUE(f->ElementAdd(line(X0, Y0)));
             ASSERT_TRUE(f->ElementAdd(line(X0 + 9, Y0)));
         }
         const IShpFilePtr f = openShp(shp, {});
         EXPECT_TRUE(f->Clear());
         EXPECT_EQ(f->GetElementCount(), 0);
         f->Close();
         const QByteArray a = FileBytes(shp);
         EXPECT_EQ(a.size(), 100);
         EXPECT_EQ(be32(a, 24), 50);
         // Clearing drops the records and resets the box, but the file keeps the type its first
         // element gave it.
         EXPECT_EQ(le32(a, 32), skPolyLine);
         EXPECT_EQ(a.mid(36, 32), QByteArray(32, '\0'));
         expectHeadersAgree(shp);
         ExpectGdalReads(shp, 0);
     }},
    {"PointBoxHasMargin",
     [](const QString& shp) {
         // The file object is a temporary, destroyed at the end of this statement, so the bytes
         // read next are the finished file.
         createShp(shp)->ElementAdd(point(X0, Y0));
         const QByteArray a = FileBytes(shp);
         // A single point would give a box without width or height, so one unit is added on each
         // side: X runs from -740001.5 to -739999.5. Offsets 36, 44, 52 and 60 hold minimum X and
         // Y, then maximum X and Y.
         EXPECT_DOUBLE_EQ(leF64(a, 36), X0 - 1);
         EXPECT_DOUBLE_EQ(leF64(a, 44), Y0 - 1);
         EXPECT_DOUBLE_EQ(leF64(a, 52), X0 + 1);
         EXPECT_DOUBLE_EQ(leF64(a, 60), Y0 + 1);
         expectHeadersAgree(shp);
         ExpectGdalReads(shp, 1);
     }},
    {"WrongVersionRefused",
     [](const QString& shp) {
         createShp(shp)->ElementAdd(point(X0, Y0));
         QByteArray a = FileBytes(shp);
         // The version sits at byte 28 and is 1000 in a valid file. Just the .shp is changed; the
         // .shx keeps the right number.
         qToLittleEndian<int32_t>(999, a.data() + 28);
         WriteFileBytes(shp, a);
         TIdaError error;
         const karbo::test::LogCapture log;
         EXPECT_FALSE(TShpFile::Open(shp, {ooReadOnly, ooTestVersion}, ctJTSK, uomtMetre, error));
         EXPECT_EQ(error.Number, idaTblTestVersionProgramFailed);
         // The same file opens without ooTestVersion, so the version is checked on request and not
         // on each open.
         EXPECT_TRUE(openShp(shp, {ooReadOnly}));
     }},
    {"MissingFileNotCreatedUnasked",
     [](const QString& shp) {
         TIdaError error;
         const karbo::test::LogCapture log;
         EXPECT_FALSE(TShpFile::Open(shp, {}, ctJTSK, uomtMetre, error));
         EXPECT_NE(error.Number, idaNone);
         EXPECT_FALSE(QFile::exists(shp));
         // The refusal logs exactly one warning. Its start and end are fixed by the checks below,
         // while the fault text between them is left open.
         ASSERT_EQ(log.Lines(mtWrn).size(), 1);
         EXPECT_TRUE(log.Lines(mtWrn)[0].startsWith(QStringLiteral("Metod: TShpFile.Open, Msg: ")));
         EXPECT_TRUE(log.Lines(mtWrn)[0].endsWith(QStringLiteral(" - FileName: ") + shp));
     }},
};

class ShpFileCases : public testing::TestWithParam<TShpCase>
{
};

TEST_P(ShpFileCases, Behaves)
{
    // Each case gets a directory of its own, and it outlives run(), so the files a case opened are
    // closed before the directory goes.
    const TempDir dir;
    GetParam().run(dir.file(QStringLiteral("test.shp")));
}

INSTANTIATE_TEST_SUITE_P(Edges, ShpFileCases, testing::ValuesIn(ShpCases),
                         [](const testing::TestParamInfo<TShpCase>& i) { return std::string(i.param.name); });

// ---- positions ----

TEST(ShpFilePositions, MoveOverTheRecordIndex)
{
    const TempDir dir;
    const QString shp = dir.file(QStringLiteral("pos.shp"));
    {
        const IShpFilePtr f = createShp(shp);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(f->ElementAdd(point(X0 + i, Y0)));
    }
    const IShpFilePtr f = openShp(shp, {ooReadOnly});
    // Reads at the current position and gives the element's offset from X0, which equals its
    // zero-based index; -1 when nothing was read.
    const auto x = [&]() {
        IShpElementPtr e;
        EXPECT_TRUE(f->ElementRead(e));
        return e ? std::dynamic_pointer_cast<IShpPoint>(e)->GetCnt().Coord.X - X0 : -1;
    };
    EXPECT_EQ(x(), 0);
    // A read moves the position on by itself: after element 0 it stands at 1, and Next skips to 2.
    f->Next();
    EXPECT_EQ(x(), 2);
    // Takes back the step the read made, so the same element comes again.
    f->Prior();
    EXPECT_EQ(x(), 2);
    f->First();
    EXPECT_EQ(x(), 0);
    // After Last a read finds nothing. One Prior from there leads to element 2, so the next two
    // reads give 2 and 3 and the one after them fails again.
    f->Last();
    IShpElementPtr e;
    EXPECT_FALSE(f->ElementRead(e));
    f->Prior();
    EXPECT_EQ(x(), 2);
    EXPECT_EQ(x(), 3);
    EXPECT_FALSE(f->ElementRead(e));
    // The file was opened with ooReadOnly, so the add is refused, and GDAL must still count four
    // records.
    EXPECT_FALSE(f->ElementAdd(point(X0, Y0)));
    ExpectGdalReads(shp, 4);
}

// ---- files of another program ----

struct TOgrCase
{
    const char* name;
    const char* shpt; // shapelib's type of the layer
    const char* wkt;
    TShpKind kind;
    // Index of the first point of each part. Empty marks a point row and makes the test compare a
    // single coordinate.
    QList<int> parts;
    QList<TShpCoord> coords;
};
void PrintTo(const TOgrCase& c, std::ostream* os) { *os << c.name; }

// Part starts count through all points of the element: two points and then three give {0, 2}, two
// rings of five give {0, 5}. The hole runs against its outer ring, as the format stores it. Z and
// M values are in the input but not in the expected coordinates, which are X and Y.
const TOgrCase OgrCases[] = {
    {"Points", "POINT", "POINT (-740000.5 -1045000.25)", skPoint, {}, {{-740000.5, -1045000.25}}},
    {"LineOfTwoParts", "ARC", "MULTILINESTRING ((-740000 -1045000,-740010 -1045005),(-740100 -1045100,-740110 -1045120,-740130 -1045125))",
     skPolyLine, {0, 2}, {{-740000, -1045000}, {-740010, -1045005}, {-740100, -1045100}, {-740110, -1045120}, {-740130, -1045125}}},
    {"PolygonWithHole", "POLYGON",
     "POLYGON ((-740000 -1045000,-740000 -1044900,-739900 -1044900,-739900 -1045000,-740000 -1045000),(-739980 -1044980,-739920 -1044980,-739920 -1044920,-739980 -1044920,-739980 -1044980))",
     skPolygon, {0, 5},
     {{-740000, -1045000}, {-740000, -1044900}, {-739900, -1044900}, {-739900, -1045000}, {-740000, -1045000},
      {-739980, -1044980}, {-739920, -1044980}, {-739920, -1044920}, {-739980, -1044920}, {-739980, -1044980}}},
    {"PointZ", "POINTZ", "POINT Z (-740000.5 -1045000.25 312.5)", skPointZ, {}, {{-740000.5, -1045000.25}}},
    {"PolyLineM", "ARCM", "LINESTRING M (-740000 -1045000 1,-740010 -1045005 2,-740030 -1045002 3)", skPolyLineM, {0},
     {{-740000, -1045000}, {-740010, -1045005}, {-740030, -1045002}}},
};

class ShpFileOgr : public testing::TestWithParam<TOgrCase>
{
};

// Brings the kinds made of parts to one content type, so that a row can be compared without
// knowing its interface. A new kind with parts in OgrCases needs a branch here, or the row fails
// with the message below.
TShpElmCntPolyLine partsOf(const IShpElementPtr& e)
{
    if (auto p = std::dynamic_pointer_cast<IShpPolyLine>(e))
        return p->GetCnt();
    if (auto p = std::dynamic_pointer_cast<IShpPolygon>(e))
        return p->GetCnt();
    if (auto p = std::dynamic_pointer_cast<IShpPolyLineM>(e))
        return p->GetCnt();
    ADD_FAILURE() << "no element of parts";
    return {};
}

TShpCoord pointOf(const IShpElementPtr& e)
{
    if (auto p = std::dynamic_pointer_cast<IShpPoint>(e))
        return p->GetCnt().Coord;
    if (auto p = std::dynamic_pointer_cast<IShpPointZ>(e))
        return p->GetCnt().Coord;
    ADD_FAILURE() << "no point element";
    return {};
}

TEST_P(ShpFileOgr, ReadsWithCoordinates)
{
    const TOgrCase& c = GetParam();
    const TempDir dir;
    const QString csv = dir.file(QStringLiteral("in.csv"));
    // The geometry text contains commas, so it is quoted to stay one CSV field; GDAL takes the
    // column named WKT as the geometry.
    WriteFileBytes(csv, QByteArray("WKT,Name\n\"") + c.wkt + "\",a\n");
    const QString shp = dir.file(QStringLiteral("out.shp"));
    // The SHPT layer option fixes the shape type, so the output has the kind the row expects and
    // not one ogr2ogr picks from the data.
    const karbo::test::TGdalRun run =
        RunGdal(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shp, csv,
                                            QStringLiteral("-lco"), QStringLiteral("SHPT=") + QString::fromLatin1(c.shpt)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const IShpFilePtr f = openShp(shp, {ooReadOnly, ooTestVersion});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetFileHdr().ShpKind, c.kind);
    const QList<IShpElementPtr> got = readAll(*f);
    ASSERT_EQ(got.size(), 1);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->GetShpKind(), c.kind);
    if (c.parts.isEmpty())
        EXPECT_EQ(pointOf(got[0]), c.coords[0]);
    else {
        const TShpElmCntPolyLine cnt = partsOf(got[0]);
        EXPECT_EQ(cnt.Parts, c.parts);
        EXPECT_EQ(cnt.Coords, c.coords);
    }
}

INSTANTIATE_TEST_SUITE_P(Gdal, ShpFileOgr, testing::ValuesIn(OgrCases),
                         [](const testing::TestParamInfo<TOgrCase>& i) { return std::string(i.param.name); });

// ---- another process ----

int probe(const QString& Mode, const QString& Shp)
{
    QProcess p;
    // Both values go into one arg() call, so a percent sign in the path is not taken for a
    // placeholder. The result looks like "--shp-lock-probe=read:/tmp/x/shared.shp".
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--shp-lock-probe=%1:%2").arg(Mode, Shp)});
    EXPECT_TRUE(p.waitForStarted(10000));
    EXPECT_TRUE(p.waitForFinished(30000));
    // 0 means the other process could open the file, 3 that it was refused.
    return p.exitCode();
}

TEST(ShpFileSharing, WriterKeepsOthersOutReadersShare)
{
    // This process is no probe.
    EXPECT_FALSE(ProbeRan);
    const TempDir dir;
    const QString shp = dir.file(QStringLiteral("shared.shp"));
    {
        const IShpFilePtr writer = createShp(shp);
        ASSERT_TRUE(writer->ElementAdd(point(X0, Y0)));
        // While a writer has the file open, another process may not even read it.
        EXPECT_EQ(probe(QStringLiteral("write"), shp), 3);
        EXPECT_EQ(probe(QStringLiteral("read"), shp), 3);
    }
    // Destroying the writer must release the file; this also shows that the refusals above came
    // from the lock and not from the file.
    EXPECT_EQ(probe(QStringLiteral("write"), shp), 0);
    {
        const IShpFilePtr reader = openShp(shp, {ooReadOnly});
        EXPECT_EQ(probe(QStringLiteral("read"), shp), 0);
        // Readers share among themselves but still keep a writer out.
        EXPECT_EQ(probe(QStringLiteral("write"), shp), 3);
    }
    {
        // With ooExclusive a read-only opener shuts out other readers as well.
        const IShpFilePtr only = openShp(shp, {ooReadOnly, ooExclusive});
        EXPECT_EQ(probe(QStringLiteral("read"), shp), 3);
    }
}

// ---- damaged files ----

// Holds what the process writes on stderr while it lives.
class TStderrCapture
{
public:
    explicit TStderrCapture(const QString& Path)
    {
        // Text still in the buffer belongs to the old target and must leave before the descriptor
        // is switched.
        std::fflush(stderr);
        FSaved = ::dup(2);
        // The redirection works on descriptor 2, so output of C libraries is caught too. The extra
        // descriptor can be closed after dup2, as 2 keeps the file open.
        const int fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~TStderrCapture()
    {
        // Flushed before switching back, or buffered text would go to the real stderr and be
        // missing from the file.
        std::fflush(stderr);
        ::dup2(FSaved, 2);
        ::close(FSaved);
    }

private:
    // Duplicate of the original stderr, owned by this object and closed once it has been put back.
    int FSaved;
};

// A pair that will not open is refused with its real fault in words a
// person reads, not as a table in use nor in the library's English.
struct TOpenFaultCase
{
    const char* Name;
    // What the .shp and .shx hold; null: the file is not there.
    const char* Shp;
    const char* Shx;
    // UTF-8 text that the message must contain; the rest of the wording is free.
    const char* Fault;
};
void PrintTo(const TOpenFaultCase& c, std::ostream* os) { *os << c.Name; }

class ShpFileOpenFault : public ::testing::TestWithParam<TOpenFaultCase>
{};

TEST_P(ShpFileOpenFault, NamesTheFault)
{
    const TOpenFaultCase& c = GetParam();
    const TempDir dir;
    const QString shp = dir.file(QStringLiteral("spatny.shp"));
    if (c.Shp)
        WriteFileBytes(shp, QByteArray(c.Shp));
    if (c.Shx)
        WriteFileBytes(dir.file(QStringLiteral("spatny.shx")), QByteArray(c.Shx));
    TIdaError error;
    EXPECT_FALSE(TShpFile::Open(shp, TidaTableOpenOptions{ooReadOnly}, ctJTSK, uomtMetre, error));
    const QString text = IdaErrorToStr(error);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Fault))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("používaná"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SHAPE_RESTORE_SHX"))) << text.toStdString();
}

// When both files are plain text, the .shx is the one named. When both are absent, the .shp is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShpFileOpenFault,
    ::testing::Values(TOpenFaultCase{"textWithoutShx", "toto není shapefile\n", nullptr, "soubor .shx chybí nebo je poškozen"},
                      TOpenFaultCase{"textWithTextShx", "toto není shapefile\n", "ani toto\n",
                                     "soubor .shx chybí nebo je poškozen"},
                      TOpenFaultCase{"noShp", nullptr, nullptr, "soubor .shp nebyl nalezen"}),
    [](const ::testing::TestParamInfo<TOpenFaultCase>& i) { return std::string(i.param.Name); });

TEST(ShpFileDamaged, EveryReadEndsOkOrNamesTheRecord)
{
    const TempDir dir;
    const QString good = dir.file(QStringLiteral("good.shp"));
    {
        const IShpFilePtr f = createShp(good);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(f->ElementAdd(line(X0 + 100 * i, Y0)));
    }
    // The good pair stays in memory, and each damage is a changed copy of it written over the same
    // bad.shp and bad.shx.
    const QByteArray shp = FileBytes(good), shx = FileBytes(dir.file(QStringLiteral("good.shx")));
    const QString bad = dir.file(QStringLiteral("bad.shp"));
    const QString stderrFile = dir.file(QStringLiteral("stderr.txt"));
    int errors = 0;
    {
        // Its scope ends before the file is read at the end of the test, so everything written has
        // been flushed by then.
        const TStderrCapture quiet(stderrFile);
        for (const karbo::test::TShpDamage& d : karbo::test::ShpDamages(shp, shx)) {
            SCOPED_TRACE(d.Name.toStdString());
            WriteFileBytes(bad, d.Shp);
            WriteFileBytes(dir.file(QStringLiteral("bad.shx")), d.Shx);
            // Declared inside the loop, so the file is closed before the next damage overwrites
            // it.
            std::unique_ptr<TShpFile> f;
            try {
                f = std::make_unique<TShpFile>(bad, TidaTableOpenOptions{ooReadOnly}, ctJTSK, uomtMetre);
            } catch (const EidaException& e) {
                EXPECT_NE(e.Error.Number, idaNone);
                continue;
            }
            QString log;
            int calls = 0;
            const TReadResult r = f->ReadElements([&](const IShpElementPtr&, void*, bool&, QString&) { ++calls; },
                                                  nullptr, log);
            EXPECT_TRUE(r == lrOK || r == lrError);
            if (r == lrError) {
                ++errors;
                // The callback runs for the records before the faulty one, so the fault is in
                // record calls + 1: after one call the text must start with "Záznam 2: ".
                EXPECT_TRUE(log.startsWith(QStringLiteral("Záznam %1: ").arg(calls + 1))) << log.toStdString();
            } else
                EXPECT_EQ(calls, f->GetElementCount());
        }
    }
    // Keeps the loop from passing without testing much: more than 20 damages have to get past the
    // open and fail in reading.
    EXPECT_GT(errors, 20);
    EXPECT_EQ(FileBytes(stderrFile), QByteArray());
}

TEST(ShpFileDamaged, ProgressReadLogsTheRecord)
{
    const TempDir dir;
    const QString shp = dir.file(QStringLiteral("log.shp"));
    {
        const IShpFilePtr f = createShp(shp);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(f->ElementAdd(line(X0 + 100 * i, Y0)));
    }
    QByteArray b = FileBytes(shp);
    // Index entries take 8 bytes after the 100-byte header, so record 2 has its entry at 108. The
    // offset counts 16-bit words: a line record takes 8 + 4 + 92 = 104 bytes, the second starts at
    // byte 204, and the entry holds 102.
    const int second = 2 * be32(FileBytes(dir.file(QStringLiteral("log.shx"))), 108);
    // The shape type follows the 8-byte record header. Polygon and polyline share one layout, so
    // the type is the sole thing wrong with the record.
    qToLittleEndian<int32_t>(skPolygon, b.data() + second + 8);
    WriteFileBytes(shp, b);
    const karbo::test::LogCapture log;
    int calls = 0;
    // This overload takes no log string; the fault goes to the application log, where the capture
    // above finds it.
    EXPECT_EQ(openShp(shp, {ooReadOnly})->ReadElements([&](const IShpElementPtr&, void*, bool&, QString&) { ++calls; },
                                                     nullptr, pmNone, QString()),
              lrError);
    // The first record was delivered, and reading stopped at the second without going on to the
    // third.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(log.Lines(mtErr).size(), 1);
    EXPECT_EQ(log.Lines(mtErr)[0], QStringLiteral("Metod: TShpFile.ReadElements, Msg: Záznam 2: tvar typu Polygon v "
                                                  "souboru typu PolyLine - FileName: ") + shp);
}

} // namespace

} // namespace shpfiletest
