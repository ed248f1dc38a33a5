// The public-lighting layer drawing 100 000 devices (a point symbol chosen
// by the device type and an inventory-number label each, on level 60 of the
// pile "Lighting_Pile", spread over 20 × 10 km) into a 1920 × 1080 offscreen
// image, over the full extent and over a street-sized view of 400 m.
// Against it, in the same run, the same TPileFile.ReadRect (level, kinds,
// pixel size and the view's rectangle) whose callback only lets each element
// draw itself with the canvas's attributes: what the layer's canvas set-up,
// object brackets, element preparation and progress cost over reading and
// painting alone. The full extent lies above the layer's default range
// (1:5 000), so the range is opened for the run. Three rounds, the two sides
// one after the other; prints the medians and their ratio (aim: within 1.2x).
#include "BenchSize.h"
#include "DrawAgainstRead.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/layers/lighting/LayerLgt.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PilePoint.h"

#include <random>

namespace {

const int Devices = BenchSize(100000, 10000); // enough for a street view to hold some
constexpr double Y0 = 700000, X0 = 1040000;
constexpr double SizeY = 20000, SizeX = 10000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 1;
const QString LgtDb = QStringLiteral("LgtDb");

class TBench : public TPileLayerBench
{
public:
    bool Start() override
    {
        if (!LogIn(LgtDb))
            return false;
        RegisterGrfObjectClasses();
        RegisterLayerLgtClass();
        if (!WritePile())
            return false;
        Lgt = std::dynamic_pointer_cast<TLayerLgt>(CreateLayer(ltLgt));
        if (!Lgt || !Lgt->ExistsPileFile())
            return false;
        std::dynamic_pointer_cast<TLayerLgtCfg>(Lgt->Cfg())->SetScaleRange({0, 0});
        return true;
    }

    bool WritePile()
    {
        TIdaError error;
        const IidaSessionPtr session = World.Ida->GetSession(TLayerLgt::SessionName);
        const IPileFilePtr pile = TPileFile::Open(session, LgtDb, TLayerLgt::PileTableName, QString(), true, error);
        if (!pile)
            return false;
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        std::mt19937 random(281);
        std::uniform_real_distribution<double> y(Y0, Y0 + SizeY), x(X0, X0 + SizeX);
        for (int32_t n = 1; n <= Devices; ++n) {
            const TMapCoordF at(y(random), x(random));
            auto point = std::make_shared<TPilePoint>();
            point->SetIdt(TLayerLgt::DeviceIdt(n));
            point->SetOrigin(at);
            point->SetDefNumber(1 + n % 5);
            auto text = std::make_shared<TPileText>();
            text->SetIdt(TLayerLgt::DeviceIdt(n));
            text->SetOrigin(at);
            text->SetText(QStringLiteral("SZ-%1").arg(n, 6, 10, QLatin1Char('0')));
            if (!pile->Write(point) || !pile->Write(text))
                return false;
        }
        return FinishPile(*pile);
    }

    int Draw() override { return DrawLayer(*Lgt); }

    long ReadAndPaint() override
    {
        Canvas->Pen()->SetDashStyle(dsSolid);
        Canvas->Pen()->SetWidth(TMapSize{0.15, muDynamic});
        Canvas->Pen()->SetColor(0xFF112233u);
        Canvas->Brush()->AssignSolid(0xFF112233u);
        Canvas->Font()->Assign(QStringLiteral("Arial"), TMapSize{3, muDynamic}, {}, {jhCenter, jvTop}, 0xFF112233u);
        return TPileLayerBench::ReadAndPaint(*Lgt->PileFile(), {TLayerLgt::LightingLevel},
                                             {TLayerLgt::PointKind, TLayerLgt::TextKind});
    }

    std::shared_ptr<TLayerLgt> Lgt;
};

} // namespace

int main(int argc, char** argv)
{
    TBench bench;
    return RunDrawAgainstRead(argc, argv, bench, "the lighting devices",
                              {{"full extent", TMapCoordF(Y0 + SizeY / 2, X0 + SizeX / 2), SizeY * 1.05},
                               {"street view", TMapCoordF(Y0 + SizeY / 3, X0 + SizeX / 3), 400}},
                              "TLayerLgt.Draw against ReadRect + the canvas's attributes", Rounds, DrawsPerRound);
}
