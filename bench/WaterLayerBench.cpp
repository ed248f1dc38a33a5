// The water layer drawing a river basin: 25 000 water areas (rings of 24
// vertices, rivers, brooks and lakes in turn, a third of them covered) with
// a label each, 50 000 elements, generated over 60 × 40 km of S-JTSK in a
// pile of tiles of 100 m, 250 m and 2 km, into a 1920 × 1080 offscreen
// image, once over the whole basin (75 km across, so that its 40 km from
// south to north fit the height) and once over a town-sized view of 5 km.
// Against it, in the same run, a loop over the same TPileFile.ReadRect
// (levels, kinds, pixel size and rectangle) whose callback only lets each
// element draw itself with one fixed brush and font: what the layer's
// checks, per-level styles, label rotation, object brackets and progress
// cost over reading and painting alone. Three rounds, the two sides one
// after the other so that they meet the same load; prints the medians and
// their ratio (the aim is within 1.2x).
#include "DrawAgainstRead.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/layers/thematic/LayerWtr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {

const int Columns = BenchSize(250, 25);
const int Rows = BenchSize(100, 10); // 25 000 areas and as many labels
constexpr int Vertices = 24;
constexpr double Y0 = 700000, X0 = 1040000;
constexpr double SizeY = 60000, SizeX = 40000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 3;
const QString WaterDb = QStringLiteral("WaterDb");

TLines jaggedRing(std::mt19937& Random, double CY, double CX, double RY, double RX)
{
    std::uniform_real_distribution<double> jitter(0.7, 1.0);
    TDynCoordFArray ring;
    for (int v = 0; v < Vertices; ++v) {
        const double a = 2 * std::numbers::pi * v / Vertices;
        const double r = jitter(Random);
        ring << TMapCoordF(CY + RY * r * std::cos(a), CX + RX * r * std::sin(a));
    }
    ring << ring.first();
    return {ring};
}

class TBench : public TPileLayerBench
{
public:
    bool Start() override
    {
        if (!LogIn(WaterDb))
            return false;
        RegisterGrfObjectClasses();
        RegisterLayerThematicClasses();
        if (!WritePile())
            return false;
        Wtr = std::dynamic_pointer_cast<TLayerWtr>(CreateLayer(ltWtr));
        return Wtr && Wtr->ExistsPileFile();
    }

    bool WritePile()
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), WaterDb,
                                                  QStringLiteral("Water_Pile"), QString(), true, error);
        if (!pile || !pile->Clear({TPileReducedLevel{100, 0, 0.0}, TPileReducedLevel{250, 0, 0.5},
                                   TPileReducedLevel{2000, 0, 5}}))
            return false;
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        std::mt19937 random(237);
        const double cellY = SizeY / Columns, cellX = SizeX / Rows;
        int number = 0;
        for (int c = 0; c < Columns; ++c)
            for (int r = 0; r < Rows; ++r) {
                ++number;
                const TMapCoordF centre(Y0 + (c + 0.5) * cellY, X0 + (r + 0.5) * cellX);
                // Rivers, brooks and lakes in turn; every third one covered.
                const uint16_t level = uint16_t(20 + number % 3 + (number % 9 < 3 ? 3 : 0));
                auto area = std::make_shared<TPileArea>();
                area->SetIdt(TGrfIdt::Make(1, level, number, 0));
                area->SetDescription(jaggedRing(random, centre.Y, centre.X, cellY * 0.4, cellX * 0.4));
                auto text = std::make_shared<TPileText>();
                text->SetIdt(TGrfIdt::Make(5, level, number, 0));
                text->SetOrigin(centre);
                text->SetText(QStringLiteral("Rybník %1").arg(number));
                if (!pile->Write(area) || !pile->Write(text))
                    return false;
            }
        return FinishPile(*pile);
    }

    int Draw() override { return DrawLayer(*Wtr); }

    // Every element draws itself with one fixed brush and font.
    long ReadAndPaint() override
    {
        Canvas->Brush()->AssignSolid(0x800000AAu);
        Canvas->Font()->Assign(QStringLiteral("Arial"), TMapSize{10, muDynamic}, {fsItalic}, {jhCenter, jvCenter},
                               TMapSize{0, muDynamic}, 0x00FFFFFFu, 0xFF0000AAu);
        return TPileLayerBench::ReadAndPaint(*Wtr->PileFile(), {20, 23, 21, 24, 22, 25}, {1, 5});
    }

    std::shared_ptr<TLayerWtr> Wtr;
};

} // namespace

int main(int argc, char** argv)
{
    TBench bench;
    return RunDrawAgainstRead(argc, argv, bench, "the water areas",
                              {{"whole basin", TMapCoordF(Y0 + SizeY / 2, X0 + SizeX / 2), 75000},
                               {"town view", TMapCoordF(Y0 + SizeY / 3, X0 + SizeX / 3), 5000}},
                              "TLayerWtr.Draw against ReadRect + fixed brush and font", Rounds, DrawsPerRound);
}
