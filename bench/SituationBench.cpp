// The situation picture of an object on a graphic file of 1 000 000 lines
// and areas: TLayerGRF::MakeSituation at 1:1 000 (a page of 2 244 × 2 835
// pixels at 300 dpi, the layers drawn for print, the object marked, the
// JPEG of quality 50, its checksum and the store of the document) against
// the same layers' Draw for print into an image of the same size plus the
// same JPEG encoding, in the same run, at the same places. The documents are
// kept by a link table in memory that stores every picture written, so that
// each run writes one. Three rounds of ten places; prints the median times
// and their ratio.
#include "BenchTiming.h"
#include "GrfBenchGui.h"
#include "kernel/display/MapCanvasGdi.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <vector>

namespace {

constexpr int Places = 10;
constexpr double PageScale = 1000;
constexpr int PageWidth = 2244, PageHeight = 2835;

// Keeps the written pictures' sizes; no object has a stored picture, so
// every run writes its picture.
class TMemoryDocs : public IDocumentLinkFile
{
public:
    qint64 Written = 0;
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    TReadResult Write(const TGrfIdt&, const QString&, const QString&, const QString&, const QString&, uint8_t,
                      const QDateTime&, const IStreamPtr& Stream, TProgressMode, const QString&) override
    {
        char block[65536];
        for (int64_t n; (n = Stream->Read(block, sizeof block)) > 0;)
            Written += n;
        return lrOK;
    }
};

struct TBench
{
    const grfbench::TDrawnViews Drawn;
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Drawn.Objects, 71};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    grfbench::TGuiScope Gui;
    std::shared_ptr<TMemoryDocs> Docs = std::make_shared<TMemoryDocs>();
    std::vector<IGrfObjectPtr> Objects;

    TBench()
    {
        TDocumentLinkFile::SetOpen([this](const QString&, const QString&, const QString&, const QString&, bool,
                                          TIdaError&) { return std::static_pointer_cast<IDocumentLinkFile>(Docs); });
        // The objects nearest the places' centres: any object of the file.
        const IGrfFilePtr file = Layer.Cfg->GetFileReadCache(0);
        for (int i = 0; i < Places; ++i)
            Objects.push_back(file->ObjectReadGrf(Store.Idts[size_t(i) * Store.Idts.size() / Places]));
        Layer.Grf->WorkActivate(QStringLiteral("bench"), grfbench::DrawnTable, QString(), Store.Idts.front());
    }
    ~TBench()
    {
        TDocumentLinkFile::SetOpen({});
    }

    double Situation(const IGrfObjectPtr& Obj)
    {
        Layer.Grf->MakeSituation(Obj, QStringLiteral("Situace"), Obj->GetOrigin(), PageScale, 0);
        return double(Docs->Written);
    }

    // The same layers drawn for print on a page of the same size, and the
    // same encoding.
    double DrawAndEncode(const IGrfObjectPtr& Obj)
    {
        QImage page(PageWidth, PageHeight, QImage::Format_ARGB32);
        {
            const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&page);
            canvas->Projection()->SetProjection(300, Obj->GetOrigin(), PageScale, 0);
            canvas->Clear(0xFFFFFFFF);
            Layer.Grf->Draw(twPrint, 0, *canvas);
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(50);
        writer.write(page);
        return double(jpeg.size());
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    {
        // Once: both sides make a picture of every place.
        long pictures = 0, encoded = 0;
        for (const IGrfObjectPtr& o : bench.Objects) {
            const qint64 before = bench.Docs->Written;
            bench.Situation(o);
            pictures += bench.Docs->Written > before ? 1 : 0;
            encoded += bench.DrawAndEncode(o) > 0 ? 1 : 0;
        }
        std::printf("pictures stored %ld, pages encoded %ld of %d places\n", pictures, encoded, Places);
        BenchCheck(pictures == Places && encoded == Places, "%ld pictures stored, %ld pages encoded of %d places",
                   pictures, encoded, Places);
    }
    constexpr int Rounds = 3;
    std::vector<double> situation, baseline;
    for (int round = 0; round < Rounds; ++round) {
        double s = 0, b = 0;
        // Place by place, both sides one after the other.
        for (const IGrfObjectPtr& o : bench.Objects) {
            b += Millis([&] { return bench.DrawAndEncode(o); });
            s += Millis([&] { return bench.Situation(o); });
        }
        situation.push_back(s);
        baseline.push_back(b);
        std::printf("round %d: MakeSituation %.1f ms, Draw + JPEG %.1f ms\n", round + 1, s, b);
    }
    std::printf("%d objects, %d places at 1:%.0f, %dx%d pixels\n", bench.Drawn.Objects, Places, PageScale,
                PageWidth, PageHeight);
    std::printf("%-46s %9.1f ms against %9.1f ms draw + JPEG: %.2fx\n", "TLayerGRF.MakeSituation", Median(situation),
                Median(baseline), Median(situation) / Median(baseline));
    return 0;
}
