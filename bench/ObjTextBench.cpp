// Text objects against the canvas's own text routines, in the same run:
// drawing 50 000 one-line texts beside the canvas writing the same strings
// at the same places with the same font, and measuring 100 000 texts
// (GetBoundPolygon, on the measuring canvas of its thread) beside
// StringBoundPolygon of the same strings on one measuring canvas. Prints the
// ratios (medians of three rounds).
#include "BenchDrawServices.h"
#include "BenchTiming.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/ObjText.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <random>

namespace {

// Creates the texts once and uses them in two parts. The first lets the objects and then the
// canvas write the first DrawCount texts on the same image and ends the program with 1 if the
// pictures differ. The second measures all the texts, with the view's projection passed to the
// measuring canvas so that both sides work at the same scale. DrawCount must not exceed
// MeasureCount, because the drawing loops index into the list made with the latter.
const int DrawCount = BenchSize(50000, 500);
const int MeasureCount = BenchSize(100000, 1000);
constexpr int Rounds = 3;

const QStringList Words{QStringLiteral("Náměstí Míru"), QStringLiteral("Řečice"), QStringLiteral("Hlavní"),
                        QStringLiteral("U Žluté lávky"), QStringLiteral("Sokolovská 12"), QStringLiteral("D1")};

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    StartDrawServices();
    // No palette: every text draws in the canvas's error colour, and so
    // does the baseline.
    TGrfDrawCfg cfg;
    cfg.Obj.LineZoom = 1;

    std::mt19937 random(57);
    std::uniform_real_distribution<double> at(10, 990), angle(0, 2 * M_PI);
    // Both ends of this distribution are included, hence the minus one: six words give indexes 0
    // to 5.
    std::uniform_int_distribution<int> word(0, int(Words.size()) - 1);
    std::vector<std::shared_ptr<TObjText>> texts;
    for (int i = 0; i < MeasureCount; ++i) {
        auto text = NewMapObject<TObjText>();
        text->SetOrigin(TMapCoordF(at(random), at(random)));
        text->SetRotation(float(angle(random)));
        text->SetText(Words[word(random)]);
        text->SetHeight(TMapSize{3, muMeter});
        // A label would be drawn by the object only, and the pictures would no longer match.
        text->SetLabelDraw(false);
        texts.push_back(text);
    }

    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> drawn, written;
    for (int round = 0; round < Rounds; ++round) {
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(0.0254, {500, 500}, 1, 0);
        image.fill(Qt::white);
        drawn.push_back(Millis([&] {
            for (int i = 0; i < DrawCount; ++i)
                texts[i]->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        // Both sides must really write: a text that failed would be fast.
        const QImage byObjects = image.copy();
        // The copy above has its own pixels, so the image can be cleared and the baseline starts
        // from the same white ground.
        image.fill(Qt::white);
        const uint32_t color = canvas->ErrorColor();
        written.push_back(Millis([&] {
            for (int i = 0; i < DrawCount; ++i) {
                const TObjText& t = *texts[i];
                const TTextDisplay d = t.GetDisplay();
                // Set anew for every string, so that the baseline includes the font set-up as well
                // as the writing.
                canvas->Font()->Assign(d.FontName, d.Height, d.FontStyles, d.Justification, d.OutlineWidth, color,
                                       color);
                canvas->DrawString(t.GetDescription().Origin, t.GetRotation(), d.Proportion, d.Skew, t.GetText());
            }
            return 0;
        }));
        // Compares the pixels of both pictures; one that differs is enough to stop before a ratio
        // is printed.
        if (byObjects != image.copy()) {
            std::fprintf(stderr, "the texts and the canvas drew different pictures\n");
            return 1;
        }
    }
    std::printf("Draw %d one-line texts: canvas writes the strings %8.1f ms  texts draw %8.1f ms  ratio %.2f\n",
                DrawCount, Median(written), Median(drawn), Median(drawn) / Median(written));

    auto view = TMapProjection::Create(1000, 1000);
    view->SetProjection(0.0254, {500, 500}, 1, 0);
    QImage small(10, 10, QImage::Format_ARGB32_Premultiplied);
    // Nothing is drawn in this part; the small image is there because CreateFromImage needs one.
    auto measure = TMapCanvasGdi::CreateFromImage(&small);
    measure->Projection()->SetProjection(*view);
    std::vector<double> bounds, plain;
    // Takes in a number from every polygon, so that the measured work has a result; DoNotOptimize
    // below keeps the compiler from dropping it.
    double sink = 0;
    for (int round = 0; round < Rounds; ++round) {
        bounds.push_back(Millis([&] {
            for (const auto& t : texts)
                sink += t->GetBoundPolygon(*view, cfg).first().Y;
            return 0;
        }));
        plain.push_back(Millis([&] {
            for (const auto& t : texts) {
                const TTextDisplay d = t->GetDisplay();
                // Only the polygon counts here, so the colours are fixed, and the outline width is
                // zero instead of d.OutlineWidth.
                measure->Font()->Assign(d.FontName, d.Height, d.FontStyles, d.Justification, TMapSize{0, muMeter},
                                        0xFF000000u, 0xFF000000u);
                sink += measure->StringBoundPolygon(t->GetDescription().Origin, t->GetRotation(), d.Proportion,
                                                    d.Skew, t->GetText())
                            .first()
                            .Y;
            }
            return 0;
        }));
    }
    benchmark::DoNotOptimize(sink);
    std::printf("Measure %d texts: StringBoundPolygon on one canvas %8.1f ms  GetBoundPolygon %8.1f ms  ratio %.2f\n",
                MeasureCount, Median(plain), Median(bounds), Median(bounds) / Median(plain));
    Map.reset();
    return 0;
}
