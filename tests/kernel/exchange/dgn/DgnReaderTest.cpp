// The design-file reader on drawings laid byte by byte and on GDAL's: what
// reaches the callback in each mode, cells and complex elements with their
// components, the stop request, the padding behind the end of the design,
// files refused (3D, empty, too short, missing), damaged drawings ending in
// an error that names the element, elements whose class fails reported and
// passed over, the file left untouched, and a deterministic fuzz of cut,
// changed and inflated drawings that always ends in a result.
#include "DgnFixtures.h"

#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "kernel/exchange/dgn/DgnTextElements.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <ostream>
#include <random>

namespace dgnreadertest {

using namespace dgnfixtures;

namespace {

struct TSeen
{
    int Kind = -1; // -1: no element
    int Level = 0;
    int Offset = 0;
    int Components = 0;
    bool operator==(const TSeen&) const = default;
};

struct TRead
{
    TReadResult Result = lrOK;
    QString Log;
    QList<TSeen> Seen;
    QList<tDgnDroppedElement> Dropped;
    QList<float> Progress;

    QList<int> kinds(bool WithNil = false) const
    {
        QList<int> out;
        for (const TSeen& s : Seen)
            if (WithNil || s.Kind >= 0)
                out << s.Kind;
        return out;
    }
    const TSeen* first(int Kind) const
    {
        for (const TSeen& s : Seen)
            if (s.Kind == Kind)
                return &s;
        return nullptr;
    }
};

int componentsOf(tDgnElement* E)
{
    if (auto* chain = dynamic_cast<tDgnComplexChains2d*>(E))
        return int(chain->ElmLines().size());
    if (auto* cell = dynamic_cast<tDgnComplexElement*>(E))
        return cell->ComponentCount();
    return 0;
}

TRead readFile(const QString& Path, tDgnOpenMode Mode = rmReadOnly, bool MakeComplex = true, int AbortAt = 0,
               const tDgnClassChooser& Classes = {})
{
    TRead r;
    tDgnReadHooks hooks;
    hooks.Dropped = [&r](const tDgnDroppedElement& d) { r.Dropped << d; };
    hooks.Classes = Classes;
    r.Result = tDgnReader::Execute(
        Path, Mode,
        [&](tDgnElement* E, float Progress, bool& Abort, tDgnSettings&) {
            TSeen s;
            if (E) {
                s.Kind = E->GetElementType();
                s.Offset = E->ElementHdr().FileOffset;
                s.Components = componentsOf(E);
                if (auto* d = dynamic_cast<tDgnDisplayElement*>(E))
                    s.Level = d->Level();
            }
            r.Seen << s;
            r.Progress << Progress;
            if (AbortAt > 0 && r.Seen.size() == AbortAt)
                Abort = true;
        },
        r.Log, MakeComplex, hooks);
    return r;
}

class DgnReaderFiles : public testing::Test
{
protected:
    QString write(const QByteArray& Data, const QString& Name = QStringLiteral("v.dgn"))
    {
        const QString path = Dir.filePath(Name);
        EXPECT_TRUE(WriteFile(path, Data));
        return path;
    }
    QTemporaryDir Dir;
    TDrawing Drawing = StandardDrawing();
};

// ---- the standard drawing in every mode ----

TEST_F(DgnReaderFiles, EveryElementArrivesOnceWithItsComponents)
{
    const TRead r = readFile(write(Drawing.Data));
    ASSERT_EQ(r.Result, lrOK) << r.Log.toStdString();
    EXPECT_TRUE(r.Log.isEmpty());
    EXPECT_EQ(r.kinds(), (QList<int>{9, 3, 4, 6, 12, 14, 2, 5, 66}));
    EXPECT_EQ(r.first(12)->Components, 3);
    EXPECT_EQ(r.first(12)->Offset, Drawing.offsetOf(QStringLiteral("chain")));
    EXPECT_EQ(r.first(14)->Components, 2);
    EXPECT_EQ(r.first(2)->Components, 3);
    EXPECT_EQ(r.first(3)->Level, 5);
    EXPECT_EQ(r.first(6)->Level, 7);
    EXPECT_TRUE(r.Dropped.isEmpty());
    // Positions without an element: the digitizer setup, the deleted line,
    // type 37, then the padding: the end-of-design word with its zero word
    // and 127 four-byte zero elements to the last byte.
    int nils = 0;
    for (const TSeen& s : r.Seen)
        nils += s.Kind < 0 ? 1 : 0;
    EXPECT_EQ(nils, 3 + 1 + 127);
    EXPECT_FLOAT_EQ(r.Progress.last(), 100.0f * float(Drawing.Data.size() - 4) / float(Drawing.Data.size()));
    for (int i = 1; i < r.Progress.size(); ++i)
        EXPECT_GE(r.Progress[i], r.Progress[i - 1]);
}

struct TModeCase
{
    const char* Name;
    tDgnOpenMode Mode;
    bool MakeComplex;
    int AbortAt;
    TReadResult Result;
    QList<int> Kinds; // elements only, in order
};

void PrintTo(const TModeCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnReaderModes : public DgnReaderFiles, public testing::WithParamInterface<TModeCase>
{
};

TEST_P(DgnReaderModes, DeliverWhatTheModeSays)
{
    const TModeCase& c = GetParam();
    const TRead r = readFile(write(Drawing.Data), c.Mode, c.MakeComplex, c.AbortAt);
    EXPECT_EQ(r.Result, c.Result) << r.Log.toStdString();
    EXPECT_EQ(r.kinds(), c.Kinds);
    if (c.AbortAt > 0) {
        EXPECT_EQ(r.Seen.size(), c.AbortAt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DgnReaderModes,
    testing::Values(
        TModeCase{"complex_made", rmReadOnly, true, 0, lrOK, {9, 3, 4, 6, 12, 14, 2, 5, 66}},
        // The chain's header alone, then its components as line strings.
        TModeCase{"complex_not_made", rmReadOnly, false, 0, lrOK, {9, 3, 4, 6, 12, 4, 4, 4, 14, 4, 4, 2, 5, 66}},
        // Cell headers passed over, their components read as elements.
        TModeCase{"cells_expanded", rmReadCellExpanding, true, 0, lrOK, {9, 3, 4, 6, 12, 14, 6, 6, 17, 5, 66}},
        TModeCase{"abort_third", rmReadOnly, true, 3, lrAbort, {9, 3}},
        TModeCase{"abort_first", rmReadOnly, true, 1, lrAbort, {9}}),
    [](const testing::TestParamInfo<TModeCase>& I) { return std::string(I.param.Name); });

TEST_F(DgnReaderFiles, CellTakesTheLevelMostOfItsComponentsCarry)
{
    const TRead r = readFile(write(Drawing.Data));
    ASSERT_NE(r.first(2), nullptr);
    EXPECT_EQ(r.first(2)->Level, 9);
}

TEST_F(DgnReaderFiles, ReadingLeavesTheFileAsItWas)
{
    const QString path = write(Drawing.Data);
    const QByteArray before = QCryptographicHash::hash(dgntestfiles::ReadAll(path), QCryptographicHash::Sha256);
    ASSERT_EQ(readFile(path).Result, lrOK);
    ASSERT_EQ(readFile(path, rmReadCellExpanding).Result, lrOK);
    EXPECT_EQ(QCryptographicHash::hash(dgntestfiles::ReadAll(path), QCryptographicHash::Sha256), before);
}

TEST_F(DgnReaderFiles, PositionalReadBuildsTheCellWithoutMoving)
{
    tDgnReader reader(write(Drawing.Data), rmReadOnly);
    const tDgnElementPtr cell = reader.ReadElement(true, Drawing.offsetOf(QStringLiteral("cell")));
    ASSERT_NE(dynamic_cast<tDgnCellHdr2d*>(cell.get()), nullptr);
    EXPECT_EQ(dynamic_cast<tDgnCellHdr2d*>(cell.get())->ComponentCount(), 3);
    const tDgnElementPtr levels = reader.ReadElement(true, Drawing.offsetOf(QStringLiteral("levels")));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetElementType(), 66);
    EXPECT_EQ(reader.ReadElement(true, int(Drawing.Data.size()) + 10), nullptr);
}

// ---- refused and damaged ----

struct TRefusedCase
{
    const char* Name;
    std::function<QByteArray(const TDrawing&)> Make; // null: no file at all
    QString Text;
};

void PrintTo(const TRefusedCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class DgnReaderRefused : public DgnReaderFiles, public testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(DgnReaderRefused, EndsInErrorWithItsText)
{
    const TRefusedCase& c = GetParam();
    const QString path = c.Make ? write(c.Make(Drawing)) : Dir.filePath(QStringLiteral("chybi.dgn"));
    const TRead r = readFile(path);
    EXPECT_EQ(r.Result, lrError);
    EXPECT_EQ(r.Log, c.Text);
}

const QString unexpected = QStringLiteral("<B>Neočekávaná chyba v modulu tDgnReader!</B><BR>Zpráva : ");

INSTANTIATE_TEST_SUITE_P(
    Table, DgnReaderRefused,
    testing::Values(
        TRefusedCase{"missing", nullptr, unexpected + QStringLiteral("chyba otevření DGN souboru")},
        TRefusedCase{"empty", [](const TDrawing&) { return QByteArray(); },
                     unexpected + QStringLiteral("chyba otevření DGN souboru")},
        TRefusedCase{"ten_bytes", [](const TDrawing& D) { return D.Data.left(10); },
                     unexpected + QStringLiteral("chyba otevření DGN souboru")},
        TRefusedCase{"three_d",
                     [](const TDrawing& D) {
                         QByteArray d = D.Data;
                         d[0] = char(0xC8);
                         return d;
                     },
                     unexpected + QStringLiteral("DGN soubor je 3D, tento formát není pro import podporován")},
        // Cut inside the level names, the last element before the end.
        TRefusedCase{"cut_in_last_element",
                     [](const TDrawing& D) { return D.Data.left(D.offsetOf(QStringLiteral("levels")) + 100); },
                     QStringLiteral("DGN soubor je poškozen: prvek na pozici %1 přesahuje konec souboru")
                         .arg(StandardDrawing().offsetOf(QStringLiteral("levels")))},
        // A length word that claims more than the file holds.
        TRefusedCase{"length_word_too_large",
                     [](const TDrawing& D) {
                         QByteArray d = D.Data;
                         const int at = D.offsetOf(QStringLiteral("shape"));
                         d[at + 2] = char(0xF0);
                         d[at + 3] = char(0x7F);
                         return d;
                     },
                     QStringLiteral("DGN soubor je poškozen: prvek na pozici %1 přesahuje konec souboru")
                         .arg(StandardDrawing().offsetOf(QStringLiteral("shape")))}),
    [](const testing::TestParamInfo<TRefusedCase>& I) { return std::string(I.param.Name); });

TEST_F(DgnReaderFiles, TwoDimensionalFirstByteIsRead)
{
    ASSERT_EQ(uint8_t(Drawing.Data[0]), 0x08);
    EXPECT_EQ(readFile(write(Drawing.Data)).Result, lrOK);
}

TEST_F(DgnReaderFiles, PaddingWithoutItsLastBytesStillEndsQuietly)
{
    // Cut anywhere behind the end-of-design word: whatever remains of the
    // padding is no element and no damage.
    for (int cut : {Drawing.EndOfDesign + 2, Drawing.EndOfDesign + 3, Drawing.EndOfDesign + 301}) {
        const TRead r = readFile(write(Drawing.Data.left(cut)));
        EXPECT_EQ(r.Result, lrOK) << cut << r.Log.toStdString();
        EXPECT_EQ(r.kinds(), (QList<int>{9, 3, 4, 6, 12, 14, 2, 5, 66})) << cut;
    }
}

// A class whose decoding of the body fails.
class tRefusingShape : public tDgnShape2d
{
public:
    void ReadBody(const tDgnData&, int&) override { throw EConvertError(QStringLiteral("vrcholy nelze dekódovat")); }
};

TEST_F(DgnReaderFiles, ElementWhoseClassFailsIsReportedAndReadingGoesOn)
{
    const tDgnClassChooser classes = [](int Type, int Level, bool ThreeD) -> tDgnElementFactory {
        if (Type == 6)
            return [] { return tDgnElementPtr(new tRefusingShape); };
        return DgnElementClass(Type, Level, ThreeD);
    };
    const TRead r = readFile(write(Drawing.Data), rmReadOnly, true, 0, classes);
    EXPECT_EQ(r.Result, lrOK);
    // The loose shape and the cell's two shapes are left out. A component
    // that yields nothing ends the cell's components: the text after them
    // arrives as an element of its own.
    EXPECT_EQ(r.kinds(), (QList<int>{9, 3, 4, 12, 14, 2, 17, 5, 66}));
    ASSERT_EQ(r.Dropped.size(), 3);
    EXPECT_EQ(r.Dropped[0].Offset, Drawing.offsetOf(QStringLiteral("shape")));
    EXPECT_EQ(r.Dropped[0].Kind, 6);
    EXPECT_EQ(r.Dropped[0].Caption, QStringLiteral("Plocha"));
    EXPECT_EQ(r.Dropped[0].Reason, QStringLiteral("vrcholy nelze dekódovat"));
    EXPECT_EQ(tDgnReader::DroppedText(r.Dropped[0]),
              QStringLiteral("Prvek Plocha na pozici %1 nelze přečíst: vrcholy nelze dekódovat")
                  .arg(Drawing.offsetOf(QStringLiteral("shape"))));
    EXPECT_EQ(r.Dropped[1].Offset, Drawing.offsetOf(QStringLiteral("cell")) + 92);
    EXPECT_EQ(r.first(2)->Components, 0);
}

TEST_F(DgnReaderFiles, CallbackThatRaisesEndsInError)
{
    QString log;
    const TReadResult result = tDgnReader::Execute(
        write(Drawing.Data), rmReadOnly,
        [](tDgnElement* E, float, bool&, tDgnSettings&) {
            if (E && E->GetElementType() == 6)
                throw EConvertError(QStringLiteral("zápis selhal"));
        },
        log, true);
    EXPECT_EQ(result, lrError);
    EXPECT_EQ(log, QStringLiteral("zápis selhal"));
}

TEST_F(DgnReaderFiles, CellsNestedAsDeepAsTheirLengthWordAllowsAreRead)
{
    // 1 400 cell headers, each holding all that follows it (the 16-bit
    // total length allows no more), then a line; all but the outermost are
    // components.
    const QByteArray line = Line({1000, 1000}, {2000, 2000}, {.Level = 3, .Complex = true});
    constexpr int Depth = 1400;
    QByteArray data = Seed();
    for (int i = 0; i < Depth; ++i) {
        QByteArray cell = Cell(QByteArray(), "HNIZDO", {.Complex = i > 0});
        const int inside = (Depth - 1 - i) * int(cell.size()) + int(line.size());
        const int words = inside / 2 + 27;
        ASSERT_LE(words, 0xFFFF);
        cell[36] = char(words & 0xFF);
        cell[37] = char(words >> 8);
        data += cell;
    }
    data += line + EndOfDesign();
    const TRead r = readFile(write(data));
    ASSERT_EQ(r.Result, lrOK) << r.Log.toStdString();
    // The outermost cell arrives holding the rest.
    EXPECT_EQ(r.kinds(), (QList<int>{9, 2}));
    EXPECT_EQ(r.first(2)->Components, 1);
}

// ---- GDAL's drawings ----

TEST_F(DgnReaderFiles, GdalDrawingArrivesWholeAnd3DIsRefused)
{
    if (!HaveOgr2Ogr())
        GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed: skipped";
    const QString path = GdalDrawing(Dir.path());
    ASSERT_FALSE(path.isEmpty());
    const TRead r = readFile(path);
    ASSERT_EQ(r.Result, lrOK) << r.Log.toStdString();
    EXPECT_TRUE(r.Dropped.isEmpty());
    // The long line as a chain of its components, the polygon with its hole
    // as a cell of two shapes, the short line as a line string, the point
    // as a line of no length, and the label.
    ASSERT_NE(r.first(12), nullptr);
    EXPECT_GE(r.first(12)->Components, 4);
    ASSERT_NE(r.first(2), nullptr);
    EXPECT_EQ(r.first(2)->Components, 2);
    EXPECT_NE(r.first(4), nullptr);
    EXPECT_NE(r.first(3), nullptr);
    EXPECT_NE(r.first(17), nullptr);
    EXPECT_EQ(r.kinds().count(6), 0); // the shapes only inside the cell

    const QString threeD = GdalDrawing(Dir.path(), true);
    ASSERT_FALSE(threeD.isEmpty());
    const TRead r3 = readFile(threeD);
    EXPECT_EQ(r3.Result, lrError);
    EXPECT_TRUE(r3.Log.contains(QStringLiteral("DGN soubor je 3D"))) << r3.Log.toStdString();
}

TEST_F(DgnReaderFiles, GdalReadsTheFixtureToo)
{
    if (!dgntestfiles::HaveOgrInfo())
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed: skipped";
    const QString out = dgntestfiles::OgrInfo(write(Drawing.Data));
    // Line, line string, the chain, and the cell's shapes and the shape.
    EXPECT_GE(out.count(QStringLiteral("LINESTRING")), 3) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Most"))) << out.toStdString();
}

// ---- fuzz ----

// Thousands of small files: in memory where the system has a memory file
// system, so that the disk's latency does not set the pace.
QString fuzzFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm + QStringLiteral("/dgnfuzz-XXXXXX")
                                                                   : QDir::tempPath() + QStringLiteral("/dgnfuzz-XXXXXX");
}

class DgnReaderFuzz : public DgnReaderFiles
{
protected:
    QString write(const QByteArray& Data, const QString& Name)
    {
        const QString path = Mem.filePath(Name);
        EXPECT_TRUE(WriteFile(path, Data));
        return path;
    }
    QTemporaryDir Mem{fuzzFolder()};

    // Every run ends in a result, an error with its reason, and at most
    // one callback per four bytes.
    void check(const QByteArray& Data, const std::string& What)
    {
        const QString path = write(Data, QStringLiteral("fuzz.dgn"));
        const TRead r = readFile(path);
        ASSERT_TRUE(r.Result == lrOK || r.Result == lrError) << What;
        if (r.Result == lrError) {
            ASSERT_FALSE(r.Log.isEmpty()) << What;
        }
        ASSERT_LE(r.Seen.size(), Data.size() / 4 + 1) << What;
        ++Runs;
    }
    QList<QByteArray> corpus()
    {
        QList<QByteArray> out{Drawing.Data};
        if (HaveOgr2Ogr()) {
            const QString gdal = GdalDrawing(Dir.path());
            if (!gdal.isEmpty())
                out << dgntestfiles::ReadAll(gdal);
        }
        return out;
    }
    int Runs = 0;
};

TEST_F(DgnReaderFuzz, EveryTruncation)
{
    for (const QByteArray& data : corpus())
        for (int n = 0; n < data.size(); ++n) {
            check(data.left(n), "cut at " + std::to_string(n));
            if (HasFatalFailure())
                return;
        }
    EXPECT_GT(Runs, 3000);
}

TEST_F(DgnReaderFuzz, SingleByteChanges)
{
    std::mt19937 random(20261218);
    for (const QByteArray& data : corpus()) {
        const int seed = int(Seed().size());
        for (int i = 0; i < 2000; ++i) {
            QByteArray d = data;
            // Mostly in the elements behind the seed, where the structure is.
            const int at = i % 4 == 0 ? int(random() % d.size()) : seed + int(random() % (d.size() - seed));
            d[at] = char(random() % 256);
            check(d, "byte " + std::to_string(at) + " = " + std::to_string(uint8_t(d[at])));
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(DgnReaderFuzz, LengthsAndCountsInflated)
{
    for (const QByteArray& data : corpus()) {
        const QList<QByteArray> elements = dgntestfiles::Elements(data);
        int at = 0;
        for (const QByteArray& e : elements) {
            const int kind = uint8_t(e[1]) & 0x7F;
            for (int words : {0, 1, 0x7FFF, 0xFFFF}) {
                QByteArray d = data;
                d[at + 2] = char(words & 0xFF);
                d[at + 3] = char(words >> 8);
                check(d, "words " + std::to_string(words) + " at " + std::to_string(at));
            }
            if ((kind == 4 || kind == 6 || kind == 12 || kind == 14) && e.size() >= 40) {
                QByteArray d = data;
                // Vertex count and attribute index, or total length and
                // component count.
                for (int off : {30, 36, 38}) {
                    d[at + off] = char(0xFF);
                    d[at + off + 1] = char(0x7F);
                }
                check(d, "counts at " + std::to_string(at));
            }
            if (HasFatalFailure())
                return;
            at += int(e.size());
        }
    }
    EXPECT_GT(Runs, 40);
}

} // namespace

} // namespace dgnreadertest
