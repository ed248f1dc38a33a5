#pragma once
// Drawings laid byte by byte for the reader and the imports: element headers
// with their ranges stored high word first and offset by 2^31, display
// headers, vertices, and the bodies of lines, line strings, shapes, complex
// chains and shapes, cells, texts and an element without a class; the colour
// table and level names come from the element classes' own writers. A
// drawing begins with the program's seed (its type control block sets one
// unit of resolution to a millimetre) and ends with the end-of-design word
// and 510 zero bytes of padding. GDAL's drawings (ogr2ogr of gdal-bin) are
// made here too, when it is installed.
#include "DgnTestFiles.h"

#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnLineElements.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace dgnfixtures {

inline void word(QByteArray& Out, int W)
{
    Out.append(char(W & 0xFF));
    Out.append(char((W >> 8) & 0xFF));
}

// High word first, each word least significant byte first.
inline void long32(QByteArray& Out, uint32_t V)
{
    word(Out, int(V >> 16));
    word(Out, int(V & 0xFFFF));
}

inline void point(QByteArray& Out, int X, int Y)
{
    long32(Out, uint32_t(X));
    long32(Out, uint32_t(Y));
}

struct TPt
{
    int X = 0;
    int Y = 0;
};

struct TElementOpts
{
    int Level = 0;
    bool Complex = false;
    bool Deleted = false;
    int Color = 0;
};

// The 28-byte header for a whole element of Size bytes (even, at least 4).
inline QByteArray header(int Kind, int Size, const TElementOpts& O, TPt Low, TPt High)
{
    QByteArray out;
    out.append(char((O.Level & 0x3F) | (O.Complex ? 0x80 : 0)));
    out.append(char((Kind & 0x7F) | (O.Deleted ? 0x80 : 0)));
    word(out, Size / 2 - 2);
    for (int v : {Low.X, Low.Y, 0, High.X, High.Y, 0})
        long32(out, uint32_t(v) + 0x80000000u);
    return out;
}

inline QByteArray display(int AttrIndex, int Color, bool Hole = false)
{
    QByteArray out;
    word(out, 0);         // graphic group
    word(out, AttrIndex); // words to the linkages
    word(out, Hole ? 0x8000 : 0);
    out.append(char(0)); // style and weight
    out.append(char(Color));
    return out;
}

inline void range(const QList<TPt>& P, TPt& Low, TPt& High)
{
    Low = High = P.isEmpty() ? TPt{} : P.first();
    for (const TPt& p : P) {
        Low = {std::min(Low.X, p.X), std::min(Low.Y, p.Y)};
        High = {std::max(High.X, p.X), std::max(High.Y, p.Y)};
    }
}

inline QByteArray Line(TPt A, TPt B, const TElementOpts& O = {})
{
    TPt lo, hi;
    range({A, B}, lo, hi);
    QByteArray body = display(10, O.Color);
    point(body, A.X, A.Y);
    point(body, B.X, B.Y);
    return header(3, 28 + int(body.size()), O, lo, hi) + body;
}

// A line string (4), a shape (6) or a curve (11).
inline QByteArray Vertices(int Kind, const QList<TPt>& P, const TElementOpts& O = {})
{
    TPt lo, hi;
    range(P, lo, hi);
    QByteArray body = display(3 + 4 * int(P.size()), O.Color);
    word(body, int(P.size()));
    for (const TPt& p : P)
        point(body, p.X, p.Y);
    return header(Kind, 28 + int(body.size()), O, lo, hi) + body;
}

// A complex chain (12) or shape (14) followed by its components, each a
// line string with the complex flag.
inline QByteArray ComplexOf(int Kind, const QList<QList<TPt>>& Parts, const TElementOpts& O = {})
{
    QByteArray parts;
    QList<TPt> all;
    for (const QList<TPt>& p : Parts) {
        TElementOpts c = O;
        c.Complex = true;
        parts += Vertices(4, p, c);
        all += p;
    }
    TPt lo, hi;
    range(all, lo, hi);
    QByteArray body = display(0, O.Color);
    // Words after the total-length word: the rest of this header (two
    // words and eight bytes) and the components.
    word(body, (2 + 8 + int(parts.size())) / 2);
    word(body, int(Parts.size()));
    body += QByteArray(8, '\0');
    return header(Kind, 28 + int(body.size()), O, lo, hi) + body + parts;
}

inline QByteArray Text(TPt At, const QByteArray& Chars, const TElementOpts& O = {})
{
    QByteArray body = display(0, O.Color);
    body.append(char(1)); // font
    body.append(char(0)); // justification
    long32(body, 2000);   // length multiplier
    long32(body, 3000);   // height multiplier
    long32(body, 0);      // rotation
    point(body, At.X, At.Y);
    body.append(char(Chars.size()));
    body.append(char(0));
    body += Chars;
    if (Chars.size() % 2)
        body.append(char(0));
    return header(17, 28 + int(body.size()), O, At, {At.X + 2000, At.Y + 3000}) + body;
}

// A cell header (type 2) followed by its components.
inline QByteArray Cell(const QByteArray& Components, const QByteArray& Name, const TElementOpts& O = {})
{
    QByteArray body = display(0, O.Color);
    word(body, int(Components.size()) / 2 + 27); // total length: from byte 38 to the cell's end
    const int32_t code = StrToRadix50(QString::fromLatin1(Name));
    long32(body, uint32_t(code));
    word(body, 0);                   // class
    body += QByteArray(8, char(0xFF)); // levels used
    body += QByteArray(16, '\0');    // range about the origin
    for (int v : {1, 0, 0, 1})
        long32(body, uint32_t(v));
    point(body, 0, 0);
    return header(2, 28 + int(body.size()), O, {0, 0}, {0, 0}) + body + Components;
}

// An element of a type no class reads.
inline QByteArray Unknown(int Kind, const TElementOpts& O = {})
{
    return header(Kind, 40, O, {0, 0}, {0, 0}) + QByteArray(12, '\x11');
}

inline QByteArray ColourTable(const tDGNColor& Colour1)
{
    tDgnColorPalette p;
    for (int i = 1; i < 256; ++i)
        p.PaletteRef()[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    p.PaletteRef()[1] = Colour1;
    p.ElementHdrRef().Level = 1;
    dgntestfiles::TMemoryDgn m;
    QString error;
    EXPECT_TRUE(p.SaveToFile(m.Save(), error)) << error.toStdString();
    return m.Data;
}

inline QByteArray LevelNames(const QList<QPair<int, QString>>& Levels)
{
    tDgnLevelName n;
    for (const auto& l : Levels)
        n.AddLevel(uint16_t(l.first), l.second);
    dgntestfiles::TMemoryDgn m;
    QString error;
    EXPECT_TRUE(n.SaveToFile(m.Save(), error)) << error.toStdString();
    return m.Data;
}

// A shared cell definition (type 34) of two line strings about its origin,
// written by the element class's own writer.
inline QByteArray SharedCellDefinition(const QString& Name, int Size)
{
    static tDgnSettings units = dgntestfiles::Millimetres();
    tDgnCellHdr2d cell;
    cell.SetSettings(&units);
    for (const tDgnPoints& p : {tDgnPoints{{-Size, -Size}, {Size, Size}}, tDgnPoints{{-Size, Size}, {Size, -Size}}}) {
        auto l = std::make_unique<tDgnLineString2d>();
        l->SetSettings(&units);
        l->SetPoints(p);
        l->InitDisplayHdr();
        l->ElementHdrRef().Range = PointsRange(p);
        cell.AddComponent(std::move(l));
    }
    cell.SetCellName(Name);
    EXPECT_TRUE(cell.LoadGrfObject(nullptr));
    dgntestfiles::TMemoryDgn m;
    m.Wire(cell);
    QString error;
    EXPECT_TRUE(cell.SaveToFile(m.Save(), error)) << error.toStdString();
    return m.Data;
}

inline void le32(QByteArray& Out, int32_t V)
{
    for (int i = 0; i < 4; ++i)
        Out.append(char((uint32_t(V) >> (8 * i)) & 0xFF));
}

// A shared cell instance (type 35): the definition Name placed at At.
inline QByteArray SharedCell(const QString& Name, TPt At, const TElementOpts& O = {})
{
    QByteArray body = display(0, O.Color);
    body += QByteArray(6, '\0');
    word(body, 0);                // class
    body += QByteArray(8, '\0');  // levels used
    body += QByteArray(24, '\0'); // range about the origin
    for (double v : {1.0, 0.0, 0.0, 1.0})
        body += DoubleToVax(v);
    body += QByteArray(40, '\0');
    le32(body, At.X);
    le32(body, At.Y);
    le32(body, 0);
    le32(body, StrToRadix50(Name));
    QByteArray name = Name.toLatin1().left(16);
    name.resize(16, '\0');
    body += name;
    return header(35, 28 + int(body.size()), O, At, At) + body;
}

// The program's seed: the type control block and the digitizer setup.
inline QByteArray Seed()
{
    static const QByteArray seed = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seed.dgn"));
        {
            dgntestfiles::TDiskDgn f(path);
            EXPECT_TRUE(f.Ok);
            EXPECT_TRUE(f.Close());
        }
        QByteArray all = dgntestfiles::ReadAll(path);
        all.chop(2); // the end-of-design word
        return all;
    }();
    return seed;
}

inline QByteArray EndOfDesign()
{
    return QByteArray(2, char(0xFF)) + QByteArray(510, '\0');
}

// One element of a drawing as the reader should deliver it.
struct TPlaced
{
    int Offset = 0;
    int Kind = 0;
    QString What;
};

// The standard drawing: seed, then (in millimetres about 1 km from the
// origin) a line and a line string on level 5, a shape on level 7, a
// complex chain of three components on level 5, a complex shape of two on
// level 7, a cell of two shapes and a text whose header is on level 0, a
// colour table, level names for levels 5 and 7, a deleted line, an element
// of type 37 and the end of the design.
struct TDrawing
{
    QByteArray Data;
    QList<TPlaced> Placed;
    void add(int Kind, const QString& What, const QByteArray& E)
    {
        Placed.append({int(Data.size()), Kind, What});
        Data += E;
    }
    int offsetOf(const QString& What) const
    {
        for (const TPlaced& p : Placed)
            if (p.What == What)
                return p.Offset;
        return -1;
    }
    // Where the end-of-design word begins.
    int EndOfDesign = 0;
};

inline TDrawing StandardDrawing()
{
    TDrawing d;
    d.Data = Seed();
    const int x = 1000000, y = 2000000;
    d.add(3, QStringLiteral("line"), Line({x, y}, {x + 5000, y + 1000}, {.Level = 5, .Color = 3}));
    d.add(4, QStringLiteral("linestring"),
          Vertices(4, {{x, y}, {x + 1000, y + 2000}, {x + 3000, y + 2500}}, {.Level = 5, .Color = 4}));
    d.add(6, QStringLiteral("shape"),
          Vertices(6, {{x, y}, {x + 4000, y}, {x + 4000, y + 4000}, {x, y + 4000}, {x, y}}, {.Level = 7, .Color = 1}));
    d.add(12, QStringLiteral("chain"),
          ComplexOf(12,
                    {{{x, y}, {x + 1000, y}}, {{x + 1000, y}, {x + 2000, y + 500}}, {{x + 2000, y + 500}, {x + 2500, y + 3000}}},
                    {.Level = 5}));
    d.add(14, QStringLiteral("complexshape"),
          ComplexOf(14, {{{x, y}, {x + 3000, y}, {x + 3000, y + 3000}}, {{x + 3000, y + 3000}, {x, y + 3000}, {x, y}}},
                    {.Level = 7}));
    const QByteArray parts =
        Vertices(6, {{x, y}, {x + 500, y}, {x + 500, y + 500}, {x, y}}, {.Level = 9, .Complex = true}) +
        Vertices(6, {{x + 100, y + 100}, {x + 200, y + 100}, {x + 200, y + 200}, {x + 100, y + 100}},
                 {.Level = 9, .Complex = true}) +
        Text({x + 50, y + 50}, "Most", {.Level = 3, .Complex = true});
    d.add(2, QStringLiteral("cell"), Cell(parts, "MOST"));
    d.add(5, QStringLiteral("colours"), ColourTable({10, 20, 30}));
    d.add(66, QStringLiteral("levels"), LevelNames({{5, QStringLiteral("Silnice")}, {7, QStringLiteral("Budovy")}}));
    d.add(3, QStringLiteral("deleted"), Line({x, y}, {x + 1, y + 1}, {.Level = 5, .Deleted = true}));
    d.add(37, QStringLiteral("unknown"), Unknown(37, {.Level = 5}));
    d.EndOfDesign = int(d.Data.size());
    d.Data += EndOfDesign();
    return d;
}

inline bool WriteFile(const QString& Path, const QByteArray& Data)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Data) == Data.size();
}

inline bool HaveOgr2Ogr()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty();
}

// A GeoJSON in S-JTSK (east-north, negative) of a 150-vertex line, a
// two-point line, a polygon with a hole, a point and an ASCII label on
// levels 1 to 5 in turn, and a point on GDAL's default level 0,
// converted to a design file by GDAL with its origin at -750000, -1050000
// and a millimetre a unit of resolution. Empty when ogr2ogr fails.
inline QString GdalDrawing(const QString& Folder, bool ThreeD = false)
{
    QString line;
    for (int i = 0; i < 150; ++i)
        line += QStringLiteral("%1[%2,%3]")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(-750000.0 + i * 2.0, 0, 'f', 3)
                    .arg(-1050000.0 + (i % 5) * 1.5, 0, 'f', 3);
    const QString json =
        QString::fromLatin1(
            R"j({"type":"FeatureCollection","features":[)j"
            R"j({"type":"Feature","properties":{"Level":1},"geometry":{"type":"LineString","coordinates":[%1]}},)j"
            R"j({"type":"Feature","properties":{"Level":2},"geometry":{"type":"LineString","coordinates":[[-749000,-1049000],[-748900,-1048950]]}},)j"
            R"j({"type":"Feature","properties":{"Level":3},"geometry":{"type":"Polygon","coordinates":[)j"
            R"j([[-749500,-1049500],[-749400,-1049500],[-749400,-1049400],[-749500,-1049400],[-749500,-1049500]],)j"
            R"j([[-749480,-1049480],[-749420,-1049480],[-749420,-1049420],[-749480,-1049480]]]}},)j"
            R"j({"type":"Feature","properties":{"Level":4},"geometry":{"type":"Point","coordinates":[-749300,-1049300]}},)j"
            R"j({"type":"Feature","properties":{"Level":5,"OGR_STYLE":"LABEL(t:\"Silnice\",s:2g)"},"geometry":{"type":"Point","coordinates":[-749200,-1049200]}},)j"
            R"j({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[-749100,-1049100]}}]})j")
            .arg(line);
    const QString in = QDir(Folder).filePath(QStringLiteral("gdal.geojson"));
    const QString out = QDir(Folder).filePath(ThreeD ? QStringLiteral("gdal3d.dgn") : QStringLiteral("gdal.dgn"));
    if (!WriteFile(in, json.toUtf8()))
        return QString();
    QStringList args{QStringLiteral("-f"), QStringLiteral("DGN"), QStringLiteral("-dsco"),
                     QStringLiteral("ORIGIN=-750000,-1050000,0"), QStringLiteral("-dsco"),
                     QStringLiteral("UOR_PER_SUB_UNIT=1"), QStringLiteral("-dsco"),
                     QStringLiteral("SUB_UNITS_PER_MASTER_UNIT=1000")};
    if (ThreeD)
        args << QStringLiteral("-dsco") << QStringLiteral("3D=YES");
    args << out << in;
    QProcess p;
    p.start(QStringLiteral("ogr2ogr"), args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return out;
}

} // namespace dgnfixtures
