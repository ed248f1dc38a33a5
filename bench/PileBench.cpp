// Pile lines against the plain ways of doing their work, in the same run:
// - 1 000 000 lines of 10 points written and read back through their stored
//   form, against QDataStream writing and reading the same bytes;
// - 200 000 lines drawn on a raster canvas, against the canvas's own DrawLine
//   of the same points;
// - 1 000 000 lines tested against a small rectangle, against the test of
//   their extent alone.
// Prints the three ratios.
#include "BenchTiming.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/objects/PileElement.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QImage>

#include <cstdio>
#include <random>

namespace {

// The second figure is the size of the test command's small run.
const int StoredLines = BenchSize(1000000, 1000);
const int DrawnLines = BenchSize(200000, 200);
constexpr int Points = 10;

// The seed is fixed, so both calls follow the same random sequence, the drawing set over a smaller
// extent. A line starts within 0 to Extent and moves by up to 5 per coordinate and step; ten
// points have nine steps between them, so it may end up to 45 outside that range.
std::vector<std::shared_ptr<TPileLine>> MakeLines(int Count, double Extent)
{
    std::mt19937 random(53);
    std::uniform_real_distribution<double> at(0, Extent), step(-5, 5);
    std::vector<std::shared_ptr<TPileLine>> lines;
    lines.reserve(size_t(Count));
    for (int i = 0; i < Count; ++i) {
        TDynCoordFArray points;
        TMapCoordF p(at(random), at(random));
        for (int k = 0; k < Points; ++k) {
            points.append(p);
            p = TMapCoordF(p.Y + step(random), p.X + step(random));
        }
        auto line = std::make_shared<TPileLine>();
        line->SetDescription(points);
        // Colours cycle through 0, 1 and 2, the indices of the three-entry palette used for
        // drawing; a fourth colour here needs a fourth entry there.
        line->SetColor(TPaletteColor(i % 3));
        lines.push_back(line);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Rounds = 3;
    const auto stored = MakeLines(StoredLines, 100000);

    // Stored form.
    std::vector<double> pileWrite, pileRead, rawWrite, rawRead;
    size_t readBack = 0;
    for (int round = 0; round < Rounds; ++round) {
        // A new stream each round lets the writes start from an empty one, so its growth is timed
        // in every round alike.
        TMemoryIStream data;
        pileWrite.push_back(Millis([&] {
            for (const auto& line : stored)
                line->WriteToData(data);
            return data.Data().size();
        }));
        pileRead.push_back(Millis([&] {
            data.Seek(0, IStream::STREAM_SEEK_SET);
            size_t n = 0;
            // One object takes all the lines in turn, so no object creation per line is timed; the
            // raw side reuses one point array likewise.
            TPileLine line;
            for (int i = 0; i < StoredLines; ++i)
                n += line.ReadFromData(data, PileElementVersion);
            readBack = n;
            return n;
        }));
        // The same bytes field by field through QDataStream.
        QByteArray bytes;
        rawWrite.push_back(Millis([&] {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            // QDataStream is big-endian unless told otherwise. The reader must be set to the same
            // order, or a count of 10 would come back as 2560.
            out.setByteOrder(QDataStream::LittleEndian);
            for (const auto& line : stored) {
                // The layout is a one-byte tag, a two-byte count, the points as Y then X, and a
                // closing byte 254. The reading loop has to take the fields in the same order and
                // widths.
                out << quint8(1) << quint16(line->Points().size());
                for (const TMapCoordI& p : line->Points())
                    out << p.Y << p.X;
                out << quint8(254);
            }
            return bytes.size();
        }));
        rawRead.push_back(Millis([&] {
            QDataStream in(bytes);
            in.setByteOrder(QDataStream::LittleEndian);
            size_t n = 0;
            TDynCoordIArray points;
            for (int i = 0; i < StoredLines; ++i) {
                quint8 tag;
                quint16 count;
                in >> tag >> count;
                points.resize(count);
                for (TMapCoordI& p : points)
                    in >> p.Y >> p.X;
                in >> tag;
                n += points.size();
            }
            return n;
        }));
    }

    // Drawing.
    const auto drawn = MakeLines(DrawnLines, 1000);
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    const TPalette palette{{0xFF0000FF, ""}, {0xFF00FF00, ""}, {0xFFFF0000, ""}};
    std::vector<double> pileDraw, rawDraw;
    for (int round = 0; round < Rounds; ++round) {
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(0.0254, {500, 500}, 1, 0);
        pileDraw.push_back(Millis([&] {
            for (const auto& line : drawn)
                line->Draw(*canvas, palette);
            return 0;
        }));
        rawDraw.push_back(Millis([&] {
            for (const auto& line : drawn) {
                // The colour changes from line to line, so the pen is set before each DrawLine and
                // its cost counts towards the baseline.
                canvas->Pen()->Assign(dsSolid, TMapSize{0.3, muPoint}, palette[line->GetColor()].Color, lcNone,
                                      lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
                                      lcsCenter, dcFlat);
                canvas->DrawLine(line->Points());
            }
            return 0;
        }));
    }

    // Each round overwrites readBack, so the check sees the count of the last one.
    BenchCheck(readBack == size_t(StoredLines), "%zu of %d lines read back from their stored form", readBack,
               StoredLines);
    // Rectangle test.
    const TMapRectF small{{50000, 50000}, {50100, 50100}, 0};
    std::vector<double> pileIn, rawIn;
    for (int round = 0; round < Rounds; ++round) {
        pileIn.push_back(Millis([&] {
            size_t n = 0;
            for (const auto& line : stored)
                n += line->InRect(small, nullptr);
            return n;
        }));
        rawIn.push_back(Millis([&] {
            size_t n = 0;
            for (const auto& line : stored) {
                const TMapRectF r = line->Rect();
                // The extents must overlap in both Y and X. Borders count, so a line whose largest
                // Y is exactly 50 000 still passes in Y.
                n += r.P2.Y >= small.P1.Y && r.P1.Y <= small.P2.Y && r.P2.X >= small.P1.X && r.P1.X <= small.P2.X;
            }
            return n;
        }));
    }

    // Ratios are pile over baseline: 120 ms against 100 ms prints 1.20, and below 1 the pile was
    // faster.
    std::printf("WriteToData %d lines: QDataStream %8.1f ms  pile %8.1f ms  ratio %.2f\n", StoredLines,
                Median(rawWrite), Median(pileWrite), Median(pileWrite) / Median(rawWrite));
    std::printf("ReadFromData %d lines: QDataStream %8.1f ms  pile %8.1f ms  ratio %.2f\n", StoredLines,
                Median(rawRead), Median(pileRead), Median(pileRead) / Median(rawRead));
    std::printf("Draw %d lines: DrawLine %8.1f ms  pile %8.1f ms  ratio %.2f\n", DrawnLines, Median(rawDraw),
                Median(pileDraw), Median(pileDraw) / Median(rawDraw));
    std::printf("InRect %d lines: extent test %8.1f ms  pile %8.1f ms  ratio %.2f\n", StoredLines, Median(rawIn),
                Median(pileIn), Median(pileIn) / Median(rawIn));
    return 0;
}
