// The municipality layer drawing the whole country: 6 300 municipalities
// (boundary rings of 160 vertices and a label each) and 206 areas of the
// municipalities with extended powers (rings of 640 vertices and a label),
// generated over 490 × 280 km of S-JTSK in a pile of tiles of 2, 10 and
// 50 km, into a 1920 × 1080 offscreen image, once over the full extent and
// once over a district-sized view of 40 km. Against it, in the same run, a
// loop over the same TPileFile.ReadRect (levels, kinds, pixel size and
// rectangle) whose callback only lets each element draw itself with one
// fixed pen and font: what the layer's checks, per-level styles, object
// brackets and progress cost over reading and painting alone. The full
// extent lies above the layer's default range (1:600 000), so the range is
// opened for the run. Three rounds, the two sides one after the other so
// that they meet the same load; prints the medians and their ratio (the aim
// is within 1.2x).
#include "DrawAgainstRead.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PilePoint.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {

using namespace admintables;

constexpr int Columns = 90;
constexpr int Rows = 70;          // 6 300 municipalities
constexpr int EcColumns = 15;
constexpr int EcRows = 14;        // 210 cells, 206 of them used
constexpr int EcCount = 206;
constexpr int VillageVertices = 160;
constexpr int EcVertices = 640;
constexpr double Y0 = 430000, X0 = 930000;
constexpr double SizeY = 490000, SizeX = 280000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 3;
const QString SysDb = QStringLiteral("SysDb");

// A ring round the cell's centre, its radius jittered as a boundary is.
TDynCoordFArray jaggedRing(std::mt19937& Random, double CY, double CX, double RY, double RX, int Vertices)
{
    std::uniform_real_distribution<double> jitter(0.85, 1.0);
    TDynCoordFArray ring;
    for (int v = 0; v < Vertices; ++v) {
        const double a = 2 * std::numbers::pi * v / Vertices;
        const double r = jitter(Random);
        ring << TMapCoordF(CY + RY * r * std::cos(a), CX + RX * r * std::sin(a));
    }
    ring << ring.first();
    return ring;
}

class TBench : public TPileLayerBench
{
public:
    bool Start() override
    {
        if (!LogIn(SysDb))
            return false;
        RegisterGrfObjectClasses();
        RegisterLayerAdminClasses();
        if (!WritePile())
            return false;
        Vlg = std::dynamic_pointer_cast<TLayerVlg>(CreateLayer(ltVlg));
        if (!Vlg || !Vlg->PileFileExists())
            return false;
        const auto cfg = std::dynamic_pointer_cast<TLayerVlgCfg>(Vlg->Cfg());
        cfg->SetScaleRange({5000, 0});
        // Labels of both classes too: the full work of the layer.
        for (int c : {TLayerVlgCfg::ckVillageLabelDraw, TLayerVlgCfg::ckEcLabelDraw})
            cfg->SetCheck(c, 0, true);
        return true;
    }

    bool WritePile()
    {
        TIdaError error;
        const IidaSessionPtr session = World.Ida->GetSession(World.Session);
        const IPileFilePtr pile = TPileFile::Open(session, SysDb, VillagePileTable, QString(), true, error);
        if (!pile || !pile->Clear({TPileReducedLevel{2000, 0, 0.0}, TPileReducedLevel{10000, 0, 20},
                                   TPileReducedLevel{50000, 0, 200}}))
            return false;
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        std::mt19937 random(230);
        const double cellY = SizeY / Columns, cellX = SizeX / Rows;
        int number = 0;
        const auto add = [&](uint16_t Level, int32_t Number, const TDynCoordFArray& Ring, const TMapCoordF& Centre) {
            auto line = std::make_shared<TPileLine>();
            line->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
            line->SetDescription(Ring);
            auto text = std::make_shared<TPileText>();
            text->SetIdt(TGrfIdt::Make(4, Level, 0, Number));
            text->SetOrigin(Centre);
            text->SetText(QStringLiteral("Obec %1").arg(Number));
            return pile->Write(line) && pile->Write(text);
        };
        for (int c = 0; c < Columns; ++c)
            for (int r = 0; r < Rows; ++r) {
                const TMapCoordF centre(Y0 + (c + 0.5) * cellY, X0 + (r + 0.5) * cellX);
                if (!add(VillageLevel, ++number,
                         jaggedRing(random, centre.Y, centre.X, cellY / 2, cellX / 2, VillageVertices), centre))
                    return false;
            }
        const double ecY = SizeY / EcColumns, ecX = SizeX / EcRows;
        for (int i = 0; i < EcCount; ++i) {
            const int c = i / EcRows, r = i % EcRows;
            const TMapCoordF centre(Y0 + (c + 0.5) * ecY, X0 + (r + 0.5) * ecX);
            if (!add(VillageEcLevel, i + 1, jaggedRing(random, centre.Y, centre.X, ecY / 2, ecX / 2, EcVertices),
                     centre))
                return false;
        }
        return FinishPile(*pile);
    }

    int Draw() override { return DrawLayer(*Vlg); }

    // The same reads; every element draws itself with one fixed pen and font.
    long ReadAndPaint() override
    {
        Canvas->Pen()->SetDashStyle(dsSolid);
        Canvas->Pen()->SetWidth(TMapSize{3, muDynamic});
        Canvas->Pen()->SetColor(0xFF112233u);
        Canvas->Font()->Assign(QStringLiteral("Arial"), TMapSize{30, muDynamic}, {}, {jhCenter, jvCenter},
                               0xFF112233u);
        return TPileLayerBench::ReadAndPaint(*Vlg->PileFile(), {VillageLevel, VillageEcLevel}, {2, 5});
    }

    std::shared_ptr<TLayerVlg> Vlg;
};

} // namespace

int main(int argc, char** argv)
{
    TBench bench;
    return RunDrawAgainstRead(argc, argv, bench, "the municipalities",
                              {{"full extent", TMapCoordF(Y0 + SizeY / 2, X0 + SizeX / 2), SizeY * 1.05},
                               {"district view", TMapCoordF(Y0 + SizeY / 3, X0 + SizeX / 3), 40000}},
                              "TLayerVlg.Draw against ReadRect + fixed pen and font", Rounds, DrawsPerRound);
}
