// The drawing frame of graphic objects: Draw of 100 000 minimal objects
// (a two-point line with a cross-out and a label) on the GDI canvas, against
// the same lines and texts drawn straight through the same canvas. The
// baseline is what the objects themselves drew: one pass on a recording
// canvas keeps every call with the pen, brush or font in force, and the
// baseline replays those calls. Prints the ratio (median of three rounds);
// the target is 1.5x.
#include "BenchImage.h"
#include "BenchDrawServices.h"
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjLine.h"
#include "tests/kernel/objects/FakeTables.h"
#include "tests/support/StandInGrfCache.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>
#include <variant>

namespace {

// Makes random line objects, draws them once through TRecordingCanvas to collect a list of TCall
// records, and then in each round times Draw of the objects and Replay of the records on one new
// canvas. The recording pass has to run before the rounds, with the same objects, configuration
// and projection, because the baseline stands for the objects only while both issue the same
// calls. The records hold their own geometry and tool data, so replaying needs nothing from the
// objects.
const int ObjectCount = BenchSize(100000, 100);
constexpr int Rounds = 3;

struct TLinesCall
{
    TLines Lines;
    // The pen's data as they were at the call; the canvas's pen may be set anew before the next
    // one.
    TMCPenData Pen;
};
struct TLineCall
{
    TMapCoordF P1, P2;
    TMCPenData Pen;
};
struct TTextCall
{
    TMapCoordF Pos;
    float Rotation, Proportion, Skew;
    QString Text;
    TMCFontData Font;
};
struct TFillCall
{
    TLines Rings;
    TMCBrushData Brush;
};
using TCall = std::variant<TLinesCall, TLineCall, TTextCall, TFillCall>;

// Draws like the GDI canvas and keeps every call.
class TRecordingCanvas : public TMapCanvasGdi
{
public:
    explicit TRecordingCanvas(QImage* Image) : TMapCanvasGdi(Image->width(), Image->height())
    {
        Attach(new QPainter(Image), true);
    }
    void DrawLines(const TLines& Lines) override
    {
        Calls.push_back(TLinesCall{Lines, Pen()->Data()});
        TMapCanvasGdi::DrawLines(Lines);
    }
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override
    {
        Calls.push_back(TLineCall{P1, P2, Pen()->Data()});
        TMapCanvasGdi::DrawLine(P1, P2);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Calls.push_back(TTextCall{Pos, Rotation, Proportion, Skew, Text, Font()->Data()});
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    void FillPolygons(const TLines& Rings) override
    {
        Calls.push_back(TFillCall{Rings, Brush()->Data()});
        TMapCanvasGdi::FillPolygons(Rings);
    }
    // One list for all four kinds of call, in drawing order, so that a replay puts texts and lines
    // over each other as the objects did.
    std::vector<TCall> Calls;
};

// Sets the pen, font or brush before each call, even where it equals the previous one, so every
// record stands alone and the baseline carries the cost of setting the tool.
void Replay(IMapCanvas& MC, const std::vector<TCall>& Calls)
{
    for (const TCall& c : Calls) {
        if (const auto* l = std::get_if<TLinesCall>(&c)) {
            MC.Pen()->SetData(l->Pen);
            MC.DrawLines(l->Lines);
        } else if (const auto* s = std::get_if<TLineCall>(&c)) {
            MC.Pen()->SetData(s->Pen);
            MC.DrawLine(s->P1, s->P2);
        } else if (const auto* t = std::get_if<TTextCall>(&c)) {
            MC.Font()->SetData(t->Font);
            MC.DrawString(t->Pos, t->Rotation, t->Proportion, t->Skew, t->Text);
        } else if (const auto* f = std::get_if<TFillCall>(&c)) {
            MC.Brush()->SetData(f->Brush);
            MC.FillPolygons(f->Rings);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    StartDrawServices();

    TGrfDrawCfg cfg;
    // Three colours, so the indexes used below, i % 3 and (i + 1) % 3, stay within 0 to 2.
    cfg.Palette = std::make_shared<TFakePalette>(QList<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u});
    cfg.Obj.LineZoom = 1;
    cfg.Obj.HatchZoom = 1;
    cfg.Obj.LabelCfg = DefaultLabelDisplay;

    std::mt19937 random(49);
    std::uniform_real_distribution<double> at(0, 1000), step(-8, 8);
    std::vector<std::shared_ptr<TObjLine>> objects;
    for (int i = 0; i < ObjectCount; ++i) {
        const TMapCoordF p(at(random), at(random));
        auto o = NewMapObject<TObjLine>();
        o->SetIdt(TGrfIdt::Make(2, 1, 0, i + 1));
        // TMapCoordF takes Y before X. With step between -8 and 8, the second point lies at most 8
        // units from the first along each axis.
        o->ElementAdd({p, TMapCoordF(p.Y + step(random), p.X + step(random))});
        o->SetLineColor(TPaletteColor(i % 3));
        TCrossOut cross = DefaultCrossOut;
        cross.Kind = ckCross;
        // One further than the line's colour and so never the same: object 2 has line colour 2 and
        // cross colour 0.
        cross.LineColor = TPaletteColor((i + 1) % 3);
        o->SetCrossOut(cross);
        o->SetLabelText(0, QStringLiteral("%1").arg(i % 1000));
        objects.push_back(o);
    }

    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::vector<TCall> calls;
    {
        // The block destroys the recorder before the rounds open another canvas on the same image.
        TRecordingCanvas recorder(&image);
        recorder.Projection()->SetProjection(0.0254, {500, 500}, 1, 0);
        for (const auto& o : objects)
            o->Draw(recorder, cfg, dmNormal);
        calls = std::move(recorder.Calls);
    }

    std::vector<double> draw, straight;
    for (int round = 0; round < Rounds; ++round) {
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(0.0254, {500, 500}, 1, 0);
        draw.push_back(Millis([&] {
            for (const auto& o : objects)
                o->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        // Has to stand before the replay: the image is not cleared in between, so afterwards the
        // paint could come from the baseline.
        BenchCheck(BenchPainted(image), "the objects drew nothing");
        straight.push_back(Millis([&] {
            Replay(*canvas, calls);
            return 0;
        }));
    }
    std::printf("Draw %d minimal objects (%zu canvas calls): straight %8.1f ms  objects %8.1f ms  ratio %.2f\n",
                ObjectCount, calls.size(), Median(straight), Median(draw), Median(draw) / Median(straight));
    // Releases the global services while app still exists, not during static destruction after
    // main.
    Map.reset();
    return 0;
}
