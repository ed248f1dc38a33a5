#pragma once
// Shapefile elements made from their bytes, and shapefiles and dBase tables
// as GDAL (Debian's gdal-bin, installed by
// scripts/setup.sh) reads them: the independent reader of the shapefile
// tests. Shared by the tests of the shapefile folder.
#include "kernel/exchange/ShpElement.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <vector>

#include <gtest/gtest.h>

namespace karbo::test {

struct TGdalRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

inline TGdalRun RunGdal(const QString& Program, const QStringList& Args)
{
    TGdalRun run;
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << Program.toStdString() << " (gdal-bin) did not start: scripts/setup.sh installs it";
        return run;
    }
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << Program.toStdString() << " did not finish";
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.ExitCode = p.exitCode();
    run.Out = QString::fromUtf8(p.readAllStandardOutput());
    run.Err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// ogrinfo -al of a file: read without a warning or an error, with the
// feature count given; the output for further checks.
inline QString ExpectGdalReads(const QString& Path, int FeatureCount)
{
    const TGdalRun run = RunGdal(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), Path});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QString all = run.Out + run.Err;
    EXPECT_FALSE(all.contains(QStringLiteral("Warning"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("ERROR"))) << all.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Feature Count: %1\n").arg(FeatureCount))) << run.Out.toStdString();
    return run.Out;
}

inline QByteArray FileBytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFileBytes(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// Little-endian values appended as a shapefile's content holds them.
inline void putF64(QByteArray& B, double V)
{
    char b[8];
    qToLittleEndian(V, b);
    B.append(b, 8);
}
inline void putI32(QByteArray& B, int32_t V)
{
    char b[4];
    qToLittleEndian(V, b);
    B.append(b, 4);
}

// An element of Kind (S-JTSK in metres) holding Content, its header's
// length to match.
inline IShpElementPtr ShpTestElement(TShpKind Kind, const QByteArray& Content)
{
    IShpElementPtr e = ShpElementByType(Kind, ctJTSK, uomtMetre);
    TShpElmHdrRec hdr = e->GetHdr();
    hdr.CntLength.SetValue(int32_t((4 + Content.size()) / 2));
    e->SetHdr(hdr);
    EXPECT_TRUE(e->LoadFromData(Content));
    return e;
}

inline IShpElementPtr ShpTestPoint(double X, double Y)
{
    QByteArray c;
    putF64(c, X);
    putF64(c, Y);
    return ShpTestElement(skPoint, c);
}

// A big-endian 32-bit value of a file's bytes.
inline int32_t be32(const QByteArray& B, int At) { return qFromBigEndian<int32_t>(B.constData() + At); }

struct TShpDamage
{
    QString Name;
    QByteArray Shp;
    QByteArray Shx;
};

// Every way of damaging a shapefile of three polylines (its main file and
// index) that a reader meets: files cut short, counts, part starts, index
// offsets and lengths out of range, records of another shape type.
inline QList<TShpDamage> ShpDamages(const QByteArray& Shp, const QByteArray& Shx)
{
    QList<TShpDamage> out;
    for (int n = 0; n < Shp.size(); ++n)
        out.append({QStringLiteral("shp cut to %1").arg(n), Shp.left(n), Shx});
    for (int n = 0; n < Shx.size(); ++n)
        out.append({QStringLiteral("shx cut to %1").arg(n), Shp, Shx.left(n)});
    for (int r = 0; r < 3; ++r) {
        const int offset = 2 * be32(Shx, 100 + 8 * r);
        for (int field : {44, 48}) { // part count, point count after the 8-byte record header
            QByteArray b = Shp;
            qToLittleEndian<int32_t>(0x7FFFFFFF, b.data() + offset + field);
            out.append({QStringLiteral("record %1 count at %2 huge").arg(r + 1).arg(field), b, Shx});
        }
        QByteArray first = Shp;
        qToLittleEndian<int32_t>(0x7FFFFFFF, first.data() + offset + 52);
        out.append({QStringLiteral("record %1 part start huge").arg(r + 1), first, Shx});
        for (int32_t words : {int32_t(Shp.size() / 2 + 10), int32_t(0x7FFFFFFF), int32_t(0)}) {
            QByteArray x = Shx;
            qToBigEndian<int32_t>(words, x.data() + 100 + 8 * r);
            out.append({QStringLiteral("index %1 offset %2").arg(r + 1).arg(words), Shp, x});
        }
        QByteArray len = Shx;
        qToBigEndian<int32_t>(0x7FFFFFFF, len.data() + 104 + 8 * r);
        out.append({QStringLiteral("index %1 length huge").arg(r + 1), Shp, len});
        for (int32_t type : {1, 5, 8, 31, 99}) {
            QByteArray b = Shp;
            qToLittleEndian<int32_t>(type, b.data() + offset + 8);
            out.append({QStringLiteral("record %1 of type %2").arg(r + 1).arg(type), b, Shx});
        }
    }
    return out;
}

// A shapefile of one point at file coordinates X, Y whose .prj names a
// coordinate system, as GDAL writes it for an EPSG code; the one for the
// imports' tables of coordinate systems.
struct TPrjCase
{
    const char* Name;
    int Epsg;
    double X, Y;
    // Imported (its map point in the national grid), or refused with this
    // name of the system in the message.
    const char* RefusedName;
};
inline void PrintTo(const TPrjCase& c, std::ostream* os) { *os << c.Name; }

inline std::vector<TPrjCase> PrjCases()
{
    return {
        {"sjtskEastNorth", 5514, -740000.5, -1045000.25, nullptr},
        {"sjtskFerroSouthWest", 2065, 740000.5, 1045000.25, nullptr},
        {"wgs84", 4326, 16.6068, 49.1951, nullptr},
        // GDAL names WGS84 for every GeoJSON it converts: over coordinates
        // that are no degrees the .prj is no guide, the file goes in as chosen.
        {"wgs84PrjOverGridCoordinates", 4326, -740000.5, -1045000.25, nullptr},
        {"nad27", 4267, -74.0, 40.7, "GCS_North_American_1927"},
        {"utm33n", 32633, 600000, 5450000, "WGS_1984_UTM_Zone_33N"},
        {"usStatePlaneFeet", 2263, 1000000, 200000, "NAD_1983_StatePlane_New_York_Long_Island_FIPS_3104_Feet"},
    };
}

// Writes the point of Case as Path (.shp, .shx, .dbf with one field
// "Name", .prj); Csv is a scratch file.
inline bool WritePrjShp(const TPrjCase& Case, const QString& Path, const QString& Csv)
{
    QFile f(Csv);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("WKT,Name\n\"POINT (%1 %2)\",a\n").arg(Case.X, 0, 'f', 4).arg(Case.Y, 0, 'f', 4).toUtf8());
    f.close();
    const TGdalRun run = RunGdal(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), Path,
                                                            Csv, QStringLiteral("-a_srs"),
                                                            QStringLiteral("EPSG:%1").arg(Case.Epsg)});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return run.ExitCode == 0;
}

} // namespace karbo::test
