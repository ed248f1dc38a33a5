// The graphic object preview frame repainting a point whose symbol has 2 000
// parts, nothing changed between the paints, against copying an image of the
// frame's size as many times, in the same run: 200 paint events of the shown
// frame (offscreen) and 200 copies of a 481 x 226 image onto another. Also
// prints one drawing of the sample, which every paint would cost if paints
// drew. Prints the ratio (medians of fifteen rounds).
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "tests/support/StandInGrfCache.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const int PartCount = BenchSize(2000, 20);
constexpr int Paints = 200;
constexpr int Rounds = 15;

class TBenchPaint : public IPaintMgr
{};

// The symbol and the palette of the sample's table.
class TSymbolCache : public TStandInGrfCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName&, uint8_t Kind, int32_t, int32_t,
                                                bool) override
    {
        if (Kind == 134)
            return Symbol;
        if (Kind == 130)
            return Palette;
        return nullptr;
    }
    std::shared_ptr<tObjPointDef> Symbol = NewMapObject<tObjPointDef>();
    std::shared_ptr<TObjPalette> Palette = NewMapObject<TObjPalette>();
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Map = TMapInterface::Create();
    Map->SetIda(std::make_shared<TidaManager>());
    Map->SetPaint(std::make_shared<TBenchPaint>());
    const auto cache = std::make_shared<TSymbolCache>();
    Map->SetGRFCache(cache);
    for (const uint32_t c : {0xFF000000u, 0xFFFF0000u, 0xFF00A000u})
        cache->Palette->ColorAdd(c, QString());

    // A star of 2 000 strokes, 20 m across.
    auto& symbol = *cache->Symbol;
    symbol.SetNumber(1);
    symbol.SetLeft(10);
    symbol.SetRight(10);
    symbol.SetTop(10);
    symbol.SetBottom(10);
    for (int k = 0; k < PartCount; ++k) {
        const double a = 2 * M_PI * k / PartCount;
        const double r = 4 + 6 * (k % 7) / 6.0;
        auto line = NewMapObject<TObjLine>();
        line->SetElements({{TMapCoordF(DefOrigin.Y, DefOrigin.X),
                            TMapCoordF(DefOrigin.Y + r * std::sin(a), DefOrigin.X + r * std::cos(a))}});
        line->SetLineColor(TPaletteColor(k % 3));
        line->SetLineWidth({1, muPixel});
        symbol.ObjectAdd(line);
    }
    auto point = NewMapObject<TObjPoint>();
    point->SetTable(TIdaFullName::Make(QStringLiteral("DB"), QStringLiteral("Defs"), QString()));
    point->SetDefNumber(1);

    std::unique_ptr<TGrfPreviewFrame> frame(TxFrame::Create<TGrfPreviewFrame>(nullptr));
    frame->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Bench"));
    frame->show();
    QApplication::processEvents();
    frame->Preview(point);
    const QSize size = frame->Bitmap().size();

    QImage source(size, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xFFE8E8E8u);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> repaints, copies, draws;
    for (int round = 0; round < Rounds; ++round) {
        repaints.push_back(Millis([&] {
            for (int i = 0; i < Paints; ++i)
                frame->Paint->repaint();
            return 0;
        }));
        copies.push_back(Millis([&] {
            for (int i = 0; i < Paints; ++i) {
                QPainter painter(&target);
                painter.drawImage(0, 0, source);
            }
            return target.constBits()[0];
        }));
        draws.push_back(Millis([&] {
            frame->Repaint();
            return 0;
        }));
    }
    const double repaint = Median(repaints), copy = Median(copies), draw = Median(draws);
    std::printf("%d repaints of a %d-part symbol (%dx%d): %.2f ms\n", Paints, PartCount, size.width(),
                size.height(), repaint);
    std::printf("%d copies of a %dx%d image: %.2f ms\n", Paints, size.width(), size.height(), copy);
    std::printf("ratio repaints / copies: %.2f (target within 2)\n", repaint / copy);
    std::printf("one drawing of the sample: %.2f ms (%d of them: %.1f times the repaints)\n", draw, Paints,
                draw * Paints / repaint);
    frame.reset();
    Map.reset();
    return 0;
}
