// Arcs and ellipses drawing themselves against the canvas drawing the same
// shapes directly, in the same run:
// - 50 000 arcs: Draw of each arc against the canvas's DrawArc with the same
//   pen and parameters;
// - 50 000 filled and outlined ellipses and sectors: Draw of each ellipse
//   against the canvas's FillEllipse and DrawEllipse with the same brush, pen
//   and parameters.
// Prints the two ratios (medians of three rounds); the target is within 2.
#include "BenchImage.h"
#include "BenchDrawServices.h"
#include "BenchTiming.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "tests/kernel/objects/FakeTables.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <numbers>
#include <random>

namespace {

const int ShapeCount = BenchSize(50000, 500);
constexpr int Rounds = 3;

void AssignPen(IMCPen& Pen, uint32_t Color)
{
    Pen.Assign(dsSolid, TMapSize{0.6, muPoint}, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
               lcwStandard, lchStandard, lcsCenter, dcFlat);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    StartDrawServices();
    TGrfDrawCfg cfg;
    // Three colours, so the indices taken modulo 3 below are always in range. The pointer is kept
    // because the direct loops look up their colours in the same palette as the objects.
    const auto palette =
        std::make_shared<TFakePalette>(QList<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u});
    cfg.Palette = palette;
    cfg.Obj.LineZoom = 1;
    cfg.Obj.HatchZoom = 1;

    // A fixed seed gives the same shapes on every run with the same library, so runs can be
    // compared.
    std::mt19937 random(103);
    std::uniform_real_distribution<double> at(0, 1000), axis(1, 12), angle(0, 2 * std::numbers::pi);
    std::vector<std::shared_ptr<tObjArc>> arcs;
    std::vector<std::shared_ptr<tObjEllipse>> ellipses;
    for (int i = 0; i < ShapeCount; ++i) {
        // One description serves both the arc and the ellipse of this pass, so the two
        // measurements work on the same geometry.
        TArcDescription d;
        d.Origin = TMapCoordF(at(random), at(random));
        d.AxisB = axis(random);
        d.AxisA = axis(random);
        d.Rotation = angle(random);
        d.StartAngle = angle(random);
        // Every third a whole curve.
        d.EndAngle = i % 3 == 0 ? d.StartAngle : angle(random);
        d.LockAxes = false;
        auto arc = NewMapObject<tObjArc>();
        arc->SetArcDescription(d);
        arc->SetLineColor(TPaletteColor(i % 3));
        arcs.push_back(arc);
        auto ellipse = NewMapObject<tObjEllipse>();
        ellipse->SetArcDescription(d);
        ellipse->SetFillingMode(dmStandard);
        // The outline is one colour further than the filling, so they never coincide: for i = 2
        // the filling is 2 and the outline 0.
        ellipse->SetFillingFgColor(TPaletteColor(i % 3));
        ellipse->SetOutlineColor(TPaletteColor((i + 1) % 3));
        ellipses.push_back(ellipse);
    }

    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> arcDraw, arcRaw, ellipseDraw, ellipseRaw;
    for (int round = 0; round < Rounds; ++round) {
        // Cleared in each round, so the check after the arcs cannot pass on what an earlier round
        // painted.
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        // The centre is the middle of the 0 to 1000 range from which the origins come.
        canvas->Projection()->SetProjection(25.4, {500, 500}, 1000, 0);
        arcDraw.push_back(Millis([&] {
            for (const auto& arc : arcs)
                arc->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        // Checked before the direct loop paints the same arcs, which would hide objects that drew
        // nothing.
        BenchCheck(BenchPainted(image), "the arcs drew nothing");
        arcRaw.push_back(Millis([&] {
            for (const auto& arc : arcs) {
                // Parameters and colour are read back from the object, including Density, which
                // the setup leaves alone. The pen is set for every arc, as the colour changes with
                // each.
                const TArcDescription d = arc->GetArcDescription();
                AssignPen(*canvas->Pen(), palette->GetColor(arc->GetLineColor()));
                canvas->DrawArc(d.Origin, d.AxisB, d.AxisA, d.Rotation, d.StartAngle, d.EndAngle, d.Density);
            }
            return 0;
        }));
        ellipseDraw.push_back(Millis([&] {
            for (const auto& ellipse : ellipses)
                ellipse->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        ellipseRaw.push_back(Millis([&] {
            for (const auto& ellipse : ellipses) {
                const TArcDescription d = ellipse->GetArcDescription();
                // The filling goes first and the outline over it; the other way round the filling
                // would cover the inner part of the line.
                canvas->Brush()->AssignSolid(palette->GetColor(ellipse->GetFillingFgColor()));
                canvas->FillEllipse(d.Origin, d.AxisB, d.AxisA, d.Rotation, d.StartAngle, d.EndAngle, d.Density);
                AssignPen(*canvas->Pen(), palette->GetColor(ellipse->GetOutlineColor()));
                canvas->DrawEllipse(d.Origin, d.AxisB, d.AxisA, d.Rotation, d.StartAngle, d.EndAngle, d.Density);
            }
            return 0;
        }));
    }
    // Above 1 the ratio is what the objects cost on top of the bare canvas calls.
    std::printf("Draw %d arcs: DrawArc %8.1f ms  objects %8.1f ms  ratio %.2f\n", ShapeCount, Median(arcRaw),
                Median(arcDraw), Median(arcDraw) / Median(arcRaw));
    std::printf("Draw %d ellipses: FillEllipse+DrawEllipse %8.1f ms  objects %8.1f ms  ratio %.2f\n", ShapeCount,
                Median(ellipseRaw), Median(ellipseDraw), Median(ellipseDraw) / Median(ellipseRaw));
    Map.reset();
    return 0;
}
