// A shapefile that a user got from elsewhere: cut short by a download,
// headers and counts that lie, an index pointing outside the main file, a
// table whose field descriptors do not fit its records, random bytes
// flipped, an empty file, a folder or an unreadable file under the name.
// Every form ends with the reader's error naming the file (or the record),
// or with records that are the valid file's own; never a crash, a read
// outside a buffer, an endless loop or an allocation the file cannot fill.
#include "../ShpGdal.h"
#include "support/DamagedInput.h"
#include "kernel/exchange/ShpElement.h"
#include "kernel/exchange/shp/ShpFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/dbf/DbfFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <QtEndian>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace shpdamagedtest {

using karbo::test::TempDir;

namespace {

// ---- the valid file: three polylines and a table of three rows ----

using karbo::test::putF64;
using karbo::test::putI32;

IShpElementPtr polyline(double X, double Y)
{
    const double xs[] = {X, X - 10, X - 20}, ys[] = {Y, Y - 5, Y + 3};
    QByteArray c;
    for (double v : {X - 20, Y - 5, X, Y + 3})
        putF64(c, v);
    putI32(c, 1);
    putI32(c, 3);
    putI32(c, 0);
    for (int i = 0; i < 3; ++i) {
        putF64(c, xs[i]);
        putF64(c, ys[i]);
    }
    return karbo::test::ShpTestElement(skPolyLine, c);
}

struct TFiles
{
    QByteArray Shp, Shx, Dbf;
};

// What a reader gave: the records' contents (an empty one for a record
// without a shape) and the table's rows, up to where it stopped.
struct TRead
{
    bool Opened = false;
    bool Failed = false;
    QString Error;
    int Count = 0;
    QList<QByteArray> Records;
};

struct TOriginal
{
    TFiles Files;
    TRead Shp;
    QList<QStringList> Rows;
};

// A record of the valid main file: its header, the shape type, the box,
// the part and point counts, one part start, three points.
constexpr int RecordSize = 8 + 4 + 32 + 8 + 4 + 48;

// ---- damaged forms ----

enum class TWhich { Shp, Shx, Dbf };
enum class TKind {
    Bytes,     // the file's bytes changed
    Cut,       // the file cut short: what was read is the valid file's
    Empty,     // an empty file under the name
    Folder,    // a folder under the name
    NoRight,   // a file without the read right
};

struct TDamage
{
    std::string Name;
    TWhich Which = TWhich::Shp;
    TKind Kind = TKind::Bytes;
    std::function<QByteArray(const QByteArray&)> Change;
};

void PrintTo(const TDamage& d, std::ostream* os) { *os << d.Name; }

QByteArray be32At(QByteArray B, int At, int32_t V)
{
    if (At + 4 <= B.size())
        qToBigEndian<int32_t>(V, B.data() + At);
    return B;
}
QByteArray le32At(QByteArray B, int At, int32_t V)
{
    if (At + 4 <= B.size())
        qToLittleEndian<int32_t>(V, B.data() + At);
    return B;
}
QByteArray le16At(QByteArray B, int At, uint16_t V)
{
    if (At + 2 <= B.size())
        qToLittleEndian<uint16_t>(V, B.data() + At);
    return B;
}
QByteArray byteAt(QByteArray B, int At, char V)
{
    if (At < B.size())
        B[At] = V;
    return B;
}

const char* whichName(TWhich W) { return W == TWhich::Shp ? "shp" : W == TWhich::Shx ? "shx" : "dbf"; }

std::string hexName(int32_t V)
{
    switch (V) {
    case 0: return "Zero";
    case -1: return "Minus1";
    case int32_t(0x7fffffff): return "Huge";
    case int32_t(0x80000000): return "Min";
    default: return V < 0 ? "Minus" + std::to_string(-qint64(V)) : std::to_string(V);
    }
}

std::vector<TDamage> damages()
{
    std::vector<TDamage> out;
    auto add = [&](std::string Name, TWhich W, TKind K, std::function<QByteArray(const QByteArray&)> F) {
        out.push_back({std::string(whichName(W)) + Name, W, K, std::move(F)});
    };
    for (TWhich w : {TWhich::Shp, TWhich::Shx, TWhich::Dbf}) {
        add("Empty", w, TKind::Empty, nullptr);
        add("IsAFolder", w, TKind::Folder, nullptr);
        add("WithoutReadRight", w, TKind::NoRight, nullptr);
    }
    // Cut at every header and record boundary and at odd places.
    const int shpSize = 100 + 3 * RecordSize;
    for (int n : {1, 4, 24, 28, 32, 36, 99, 100, 101, 107, 108, 111, 150, 100 + RecordSize - 1, 100 + RecordSize,
                  100 + RecordSize + 8, 100 + 2 * RecordSize, 100 + 2 * RecordSize + 3, shpSize - 8, shpSize - 1})
        add("CutTo" + std::to_string(n), TWhich::Shp, TKind::Cut, [n](const QByteArray& B) -> QByteArray { return B.left(n); });
    for (int n : {1, 3, 24, 50, 99, 100, 101, 104, 107, 108, 115, 116, 123})
        add("CutTo" + std::to_string(n), TWhich::Shx, TKind::Cut, [n](const QByteArray& B) -> QByteArray { return B.left(n); });
    // The table: 32 bytes of header, 32 per field, the end mark, the rows of
    // 1 + 10 + 11 bytes, then the end-of-file byte.
    const int dbfHeader = 32 + 2 * 32 + 1, dbfRecord = 1 + 10 + 11;
    for (int n : {1, 4, 8, 12, 31, 32, 33, 63, 64, 80, 96, dbfHeader, dbfHeader + 1, dbfHeader + dbfRecord - 1,
                  dbfHeader + dbfRecord, dbfHeader + 2 * dbfRecord + 5, dbfHeader + 3 * dbfRecord})
        add("CutTo" + std::to_string(n), TWhich::Dbf, TKind::Cut, [n](const QByteArray& B) -> QByteArray { return B.left(n); });

    const std::vector<int32_t> lies = {0, -1, int32_t(0x7fffffff), int32_t(0x80000000)};
    // The headers' file code, length and shape type.
    for (int32_t v : lies) {
        for (TWhich w : {TWhich::Shp, TWhich::Shx}) {
            add("FileCode" + hexName(v), w, TKind::Bytes, [v](const QByteArray& B) -> QByteArray { return be32At(B, 0, v); });
            add("FileLength" + hexName(v), w, TKind::Bytes, [v](const QByteArray& B) -> QByteArray { return be32At(B, 24, v); });
            add("ShapeType" + hexName(v), w, TKind::Bytes, [v](const QByteArray& B) -> QByteArray { return le32At(B, 32, v); });
        }
    }
    for (int32_t words : {1, 49, 51, 100 + RecordSize / 2, 1000000, 4 * 1024 * 1024 + 50})
        add("FileLengthSays" + std::to_string(words), TWhich::Shx, TKind::Bytes,
            [words](const QByteArray& B) -> QByteArray { return be32At(B, 24, words); });
    add("ShapeTypeMultiPatch", TWhich::Shp, TKind::Bytes, [](const QByteArray& B) -> QByteArray { return le32At(B, 32, 31); });
    // The second record's header and counts.
    const int second = 100 + RecordSize;
    for (int32_t v : {0, -1, 2, int32_t(0x7fffffff), RecordSize}) {
        add("Record2Length" + hexName(v), TWhich::Shp, TKind::Bytes,
            [v, second](const QByteArray& B) -> QByteArray { return be32At(B, second + 4, v); });
        add("Record2Parts" + hexName(v), TWhich::Shp, TKind::Bytes,
            [v, second](const QByteArray& B) -> QByteArray { return le32At(B, second + 44, v); });
        add("Record2Points" + hexName(v), TWhich::Shp, TKind::Bytes,
            [v, second](const QByteArray& B) -> QByteArray { return le32At(B, second + 48, v); });
        add("Record2PartStart" + hexName(v), TWhich::Shp, TKind::Bytes,
            [v, second](const QByteArray& B) -> QByteArray { return le32At(B, second + 52, v); });
    }
    add("Record2Number" + hexName(-1), TWhich::Shp, TKind::Bytes,
        [second](const QByteArray& B) -> QByteArray { return be32At(B, second, -1); });
    add("Record3LengthPastTheEnd", TWhich::Shp, TKind::Bytes,
        [second](const QByteArray& B) -> QByteArray { return be32At(B, second + RecordSize + 4, RecordSize / 2 + 100); });
    // The index of the second record: its offset and length (in words).
    for (int32_t v : {0, 10, -1, 49, int32_t(0x7fffffff), shpSize / 2, shpSize / 2 - 2, shpSize / 2 + 1000}) {
        add("Index2Offset" + hexName(v), TWhich::Shx, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return be32At(B, 108, v); });
        add("Index2Length" + hexName(v), TWhich::Shx, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return be32At(B, 112, v); });
    }
    // The table's header: record count, header length, record size, the
    // first field's width and type, the end mark of the descriptors.
    for (int32_t v : {0, -1, 2, 4, int32_t(0x7fffffff), 1000000})
        add("RecordCount" + hexName(v), TWhich::Dbf, TKind::Bytes, [v](const QByteArray& B) -> QByteArray { return le32At(B, 4, v); });
    for (int v : {0, 1, 31, 32, 33, 64, dbfHeader - 1, dbfHeader + 1, dbfHeader + 32, 0xffff})
        add("HeaderLength" + std::to_string(v), TWhich::Dbf, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return le16At(B, 8, uint16_t(v)); });
    for (int v : {0, 1, 2, 10, dbfRecord - 1, dbfRecord + 1, 0xffff})
        add("RecordSize" + std::to_string(v), TWhich::Dbf, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return le16At(B, 10, uint16_t(v)); });
    for (int v : {0, 1, 11, 200, 255}) {
        add("Field1Width" + std::to_string(v), TWhich::Dbf, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return byteAt(B, 32 + 16, char(v)); });
        add("Field2Width" + std::to_string(v), TWhich::Dbf, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return byteAt(B, 64 + 16, char(v)); });
    }
    for (int v : {1, 20, 255})
        add("Field1Decimals" + std::to_string(v), TWhich::Dbf, TKind::Bytes,
            [v](const QByteArray& B) -> QByteArray { return byteAt(B, 32 + 17, char(v)); });
    for (char t : {'\0', 'X', 'M', 'D', 'N', 'L', '@'})
        add(std::string("Field1Type") + (t == '\0' ? std::string("Nul") : t == '@' ? std::string("At") : std::string(1, t)), TWhich::Dbf, TKind::Bytes,
            [t](const QByteArray& B) -> QByteArray { return byteAt(B, 32 + 11, t); });
    add("NoDescriptorEnd", TWhich::Dbf, TKind::Bytes, [](const QByteArray& B) -> QByteArray { return byteAt(B, 96, 'A'); });
    add("FieldNameWithoutNul", TWhich::Dbf, TKind::Bytes, [](const QByteArray& B) -> QByteArray {
        QByteArray b = B;
        for (int i = 32; i < 43; ++i)
            b[i] = 'N';
        return b;
    });
    // Random bytes flipped, each variant from its own fixed seed.
    for (int i = 0; i < 300; ++i) {
        const TWhich w = i % 3 == 0 ? TWhich::Shp : i % 3 == 1 ? TWhich::Shx : TWhich::Dbf;
        add("Flips" + std::to_string(i), w, TKind::Bytes, [i](const QByteArray& B) -> QByteArray {
            std::mt19937 gen(uint32_t(1000 + i));
            QByteArray b = B;
            const int flips = 1 + int(gen() % 8);
            for (int k = 0; k < flips && !b.isEmpty(); ++k) {
                const int at = int(gen() % uint32_t(b.size()));
                // Half the flips hit the headers, where the counts are.
                const int place = gen() % 2 ? at : at % std::min<int>(int(b.size()), 100);
                b[place] = char(b[place] ^ char(1 + gen() % 255));
            }
            return b;
        });
    }
    return out;
}

// ---- reading ----

QString shpOf(const QString& Base) { return Base + QStringLiteral(".shp"); }

TRead readShp(const QString& Shp)
{
    TRead r;
    std::unique_ptr<TShpFile> f;
    try {
        f = std::make_unique<TShpFile>(Shp, TidaTableOpenOptions{ooReadOnly}, ctJTSK, uomtMetre);
    } catch (const std::exception& e) {
        r.Failed = true;
        r.Error = ExceptionText(e);
        return r;
    }
    r.Opened = true;
    r.Count = f->GetElementCount();
    QString log;
    const TReadResult res = f->ReadElements(
        [&](const IShpElementPtr& e, void*, bool&, QString&) { r.Records.append(e ? e->SaveToData() : QByteArray()); },
        nullptr, log);
    EXPECT_TRUE(res == lrOK || res == lrError) << int(res);
    if (res == lrError) {
        r.Failed = true;
        r.Error = log;
        // The record named is the one after the last delivered.
        EXPECT_TRUE(log.startsWith(QStringLiteral("Záznam %1: ").arg(r.Records.size() + 1))) << log.toStdString();
    }
    return r;
}

// The table's rows as texts, up to a failure.
QList<QStringList> readDbf(const QString& Dbf, QString& Error, bool& Opened)
{
    QList<QStringList> rows;
    TDbfFile f;
    Opened = false;
    try {
        f.Open(Dbf, true, false);
        Opened = true;
        for (f.First(); !f.Eof(); f.Next()) {
            QStringList row;
            for (int i = 0; i < f.FieldCount(); ++i)
                row << f.Value(i).toString();
            rows << row;
        }
    } catch (const std::exception& e) {
        Error = ExceptionText(e);
    }
    return rows;
}

TFiles writeValid(const QString& Base)
{
    {
        TShpFile f(shpOf(Base), TidaTableOpenOptions{ooCanCreate}, ctJTSK, uomtMetre);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(f.ElementAdd(polyline(-740000.5 + 100 * i, -1045000.25)));
    }
    const QString dbf = Base + QStringLiteral(".dbf");
    TDbfFile::Create(dbf, {{QStringLiteral("NAZEV"), TDbfFieldType::String, 10}, {QStringLiteral("CISLO"), TDbfFieldType::Integer, 0}},
                     DbfLanguageAscii);
    {
        TDbfFile t;
        t.Open(dbf, false, false);
        for (int i = 0; i < 3; ++i) {
            t.Append();
            t.SetValue(0, QStringLiteral("silnice%1").arg(i));
            t.SetValue(1, 100 + i);
            t.Post();
        }
    }
    return {karbo::test::DamagedFileBytes(shpOf(Base)), karbo::test::DamagedFileBytes(Base + QStringLiteral(".shx")), karbo::test::DamagedFileBytes(dbf)};
}

const TOriginal& original()
{
    static const TOriginal o = [] {
        const TempDir dir;
        TOriginal r;
        const QString base = dir.file(QStringLiteral("dobry"));
        r.Files = writeValid(base);
        r.Shp = readShp(shpOf(base));
        QString error;
        bool opened = false;
        r.Rows = readDbf(base + QStringLiteral(".dbf"), error, opened);
        return r;
    }();
    return o;
}

class ShpDamaged : public ::testing::TestWithParam<TDamage>
{
};

TEST(ShpDamagedFixture, TheValidFileReadsWhole)
{
    const TOriginal& o = original();
    EXPECT_EQ(o.Files.Shp.size(), 100 + 3 * RecordSize);
    EXPECT_EQ(o.Files.Shx.size(), 100 + 3 * 8);
    EXPECT_FALSE(o.Shp.Failed) << o.Shp.Error.toStdString();
    EXPECT_EQ(o.Shp.Records.size(), 3);
    ASSERT_EQ(o.Rows.size(), 3);
    EXPECT_EQ(o.Rows[2], (QStringList{QStringLiteral("silnice2"), QStringLiteral("102")}));
}

TEST_P(ShpDamaged, EndsWithTheReadersErrorOrTheValidRecords)
{
    const TDamage& d = GetParam();
    const TOriginal& o = original();
    const TempDir dir;
    const QString base = dir.file(QStringLiteral("spatny"));
    TFiles files = o.Files;
    QByteArray& target = d.Which == TWhich::Shp ? files.Shp : d.Which == TWhich::Shx ? files.Shx : files.Dbf;
    if (d.Change)
        target = d.Change(target);
    if (d.Kind == TKind::Empty)
        target.clear();
    const QString names[] = {shpOf(base), base + QStringLiteral(".shx"), base + QStringLiteral(".dbf")};
    const QByteArray* bytes[] = {&files.Shp, &files.Shx, &files.Dbf};
    for (int i = 0; i < 3; ++i) {
        if (i == int(d.Which) && d.Kind == TKind::Folder) {
            ASSERT_TRUE(QDir().mkpath(names[i]));
        } else {
            karbo::test::WriteDamagedFile(names[i], *bytes[i]);
        }
    }
    if (d.Kind == TKind::NoRight) {
        ASSERT_EQ(::chmod(QFile::encodeName(names[int(d.Which)]).constData(), 0), 0);
    }
    const karbo::test::TCaseWatch watch(d.Name);
    const bool changed = target != (d.Which == TWhich::Shp ? o.Files.Shp : d.Which == TWhich::Shx ? o.Files.Shx : o.Files.Dbf);
    // Only root reads a file without the read right; it reads the valid file.
    const bool unreadable = d.Kind == TKind::Folder || (d.Kind == TKind::NoRight && !karbo::test::RootReadsAll());

    const TRead shp = readShp(names[0]);
    if (!shp.Opened) {
        EXPECT_FALSE(shp.Error.isEmpty());
        EXPECT_TRUE(shp.Error.contains(QStringLiteral("spatny"))) << shp.Error.toStdString();
    } else {
        // The count is bounded by what the index can hold.
        EXPECT_LE(qint64(shp.Count), qint64(files.Shx.size()) / 8);
        EXPECT_LE(shp.Records.size(), shp.Count);
        if (!shp.Failed) {
            EXPECT_EQ(shp.Records.size(), shp.Count);
        }
    }
    QString dbfError;
    bool dbfOpened = false;
    const QList<QStringList> rows = readDbf(names[2], dbfError, dbfOpened);
    if (!dbfOpened) {
        EXPECT_TRUE(dbfError.contains(QStringLiteral("spatny.dbf"))) << dbfError.toStdString();
    }
    // No more rows than the file can hold.
    EXPECT_LE(qint64(rows.size()), qint64(files.Dbf.size()));
    const bool nothingThere = unreadable || d.Kind == TKind::Empty;
    if (d.Which != TWhich::Dbf) {
        EXPECT_EQ(rows, o.Rows);
    }
    if (d.Which != TWhich::Dbf && nothingThere) {
        EXPECT_FALSE(shp.Opened);
        EXPECT_FALSE(shp.Error.isEmpty());
    }
    if (d.Which == TWhich::Dbf && nothingThere) {
        EXPECT_FALSE(dbfOpened);
    }
    if (!changed && d.Kind != TKind::Folder && d.Kind != TKind::NoRight)
        return;
    if (d.Kind == TKind::Cut || (d.Kind == TKind::NoRight && !unreadable)) {
        // What a cut file gives is the valid file's own, record by record.
        for (int i = 0; i < shp.Records.size() && i < o.Shp.Records.size(); ++i)
            EXPECT_EQ(shp.Records[i], o.Shp.Records[i]) << "record " << i + 1;
        EXPECT_LE(shp.Records.size(), o.Shp.Records.size());
        for (int i = 0; i < rows.size() && i < o.Rows.size(); ++i)
            EXPECT_EQ(rows[i], o.Rows[i]) << "row " << i + 1;
        EXPECT_LE(rows.size(), o.Rows.size());
        // Fewer records than the valid file are never a silent success.
        if (shp.Records.size() < o.Shp.Records.size()) {
            EXPECT_TRUE(!shp.Opened || shp.Failed);
        }
        if (rows.size() < o.Rows.size()) {
            EXPECT_FALSE(dbfError.isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ShpDamaged, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<TDamage>& i) { return i.param.Name; });

} // namespace

} // namespace shpdamagedtest
