// Reading a million polyline records of a shapefile into graphic objects
// against shapelib reading the same records, in the same run. Shapelib
// writes the file (two parts of five points each per record, S-JTSK in the
// signed east-north form); the element side takes the main file's bytes from
// memory as the file reader hands them over (header, element by shape type,
// LoadFromData) and converts each record with SaveToGrf; the baseline is
// SHPReadObject of every record from the file (in the page cache by then).
// The ratio is the figure to watch (target within 2×).
#include "BenchTiming.h"
#include "kernel/exchange/ShpElement.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <shapefil.h>

#include <cstdio>
#include <random>

namespace {

const int Records = BenchSize(1000000, 1000);
constexpr int Parts = 2;
constexpr int PointsPerPart = 5;
constexpr int Rounds = 3;
// The main file's header before the first record.
constexpr qsizetype FileHeaderBytes = 100;
constexpr qsizetype RecordHeaderBytes = 8;

void WriteFile(const QByteArray& Path)
{
    SHPHandle shp = SHPCreate(Path.constData(), SHPT_ARC);
    std::mt19937 random(157);
    std::uniform_real_distribution<double> at(0, 50000), step(-20, 20);
    const int starts[Parts] = {0, PointsPerPart};
    double x[Parts * PointsPerPart], y[Parts * PointsPerPart];
    for (int r = 0; r < Records; ++r) {
        double px = -700000 - at(random), py = -1100000 - at(random);
        for (int k = 0; k < Parts * PointsPerPart; ++k) {
            x[k] = px;
            y[k] = py;
            px += step(random);
            py += step(random);
        }
        SHPObject* obj = SHPCreateObject(SHPT_ARC, -1, Parts, starts, nullptr, Parts * PointsPerPart, x, y, nullptr,
                                         nullptr);
        SHPWriteObject(shp, -1, obj);
        SHPDestroyObject(obj);
    }
    SHPClose(shp);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("lines")));
    const double writeMs = Millis([&] {
        WriteFile(path);
        return 0;
    });

    QFile main(dir.filePath(QStringLiteral("lines.shp")));
    if (!main.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the written file\n");
        return 1;
    }
    const QByteArray bytes = main.readAll();

    const auto elements = [&] {
        int64_t points = 0;
        qsizetype at = FileHeaderBytes;
        while (at + RecordHeaderBytes + 4 <= bytes.size()) {
            TShpElmHdrRec hdr;
            TShpElmHdrRec::FromBytes(QByteArray::fromRawData(bytes.constData() + at, TShpElmHdrRec::Size), hdr);
            const IShpElementPtr e = ShpElementByType(hdr.ShpKind, ctJTSK, uomtMetre);
            e->SetHdr(hdr);
            const qsizetype content = at + TShpElmHdrRec::Size;
            e->LoadFromData(QByteArray::fromRawData(bytes.constData() + content, e->GetCntLength()));
            if (const IGrfObjectPtr o = e->SaveToGrf())
                points += o->BasicContour().value(0).size();
            at = content + e->GetCntLength();
        }
        return points;
    };
    const auto shapelib = [&] {
        SHPHandle shp = SHPOpen(path.constData(), "rb");
        int64_t points = 0;
        for (int r = 0; r < Records; ++r) {
            SHPObject* obj = SHPReadObject(shp, r);
            points += obj->panPartStart[1];
            SHPDestroyObject(obj);
        }
        SHPClose(shp);
        return points;
    };

    // Both sides count the points of every record's first part.
    if (elements() != shapelib()) {
        std::fprintf(stderr, "the two readers disagree\n");
        return 1;
    }
    std::vector<double> ours, theirs;
    for (int round = 0; round < Rounds; ++round) {
        theirs.push_back(Millis(shapelib));
        ours.push_back(Millis(elements));
    }
    std::printf("%d polyline records (%d parts of %d points), written by shapelib in %.0f ms:\n", Records, Parts,
                PointsPerPart, writeMs);
    std::printf("  element LoadFromData + SaveToGrf %.0f ms, shapelib SHPReadObject %.0f ms, %.2fx\n", Median(ours),
                Median(theirs), Median(ours) / Median(theirs));
    return 0;
}
