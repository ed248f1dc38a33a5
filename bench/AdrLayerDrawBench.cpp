// The address-point layer drawing 200 000 address points (a point symbol and
// a "1234/5b"-style label each, on level 70 of the pile "Address_Pile",
// spread over 20 × 10 km) into a 1920 × 1080 offscreen image over the full
// extent. Against it, in the same run, the same TPileFile.ReadRect (level,
// kinds, pixel size and the view's rectangle) whose callback only lets each
// element draw itself on the same canvas with one fixed pen and font: what
// the layer's canvas set-up, object brackets, label cuts and progress cost
// over reading and painting alone. The full extent lies above the layer's
// default range (1:5 000), so the range is opened for the run. Three rounds,
// the two sides one after the other; prints the medians and their ratio
// (aim: within 1.3x).
#include "BenchSize.h"
#include "DrawAgainstRead.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/layers/address/LayerAdr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PilePoint.h"

#include <random>

namespace {

const int Addresses = BenchSize(200000, 200);
constexpr double Y0 = 700000, X0 = 1040000;
constexpr double SizeY = 20000, SizeX = 10000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 1;
const QString AdrDb = QStringLiteral("AdrDb");

class TBench : public TPileLayerBench
{
public:
    bool Start() override
    {
        if (!LogIn(AdrDb))
            return false;
        RegisterGrfObjectClasses();
        RegisterLayerAdrClass();
        if (!WritePile())
            return false;
        Adr = std::dynamic_pointer_cast<TLayerAdr>(CreateLayer(ltAdr));
        if (!Adr || !Adr->PileExists())
            return false;
        std::dynamic_pointer_cast<TLayerAdrCfg>(Adr->Cfg())->SetScaleRange({0, 0});
        return true;
    }

    bool WritePile()
    {
        TIdaError error;
        const IidaSessionPtr session = World.Ida->GetSession(TLayerAdr::SessionName);
        const IPileFilePtr pile = TPileFile::Open(session, AdrDb, TLayerAdr::PileTableName, QString(), true, error);
        if (!pile)
            return false;
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        std::mt19937 random(252);
        std::uniform_real_distribution<double> y(Y0, Y0 + SizeY), x(X0, X0 + SizeX);
        for (int32_t n = 1; n <= Addresses; ++n) {
            const TMapCoordF at(y(random), x(random));
            auto point = std::make_shared<TPilePoint>();
            point->SetIdt(TGrfIdt::Make(1, TLayerAdr::AddressLevel, 0, n));
            point->SetOrigin(at);
            point->SetDefNumber(1);
            auto text = std::make_shared<TPileText>();
            text->SetIdt(TGrfIdt::Make(1, TLayerAdr::AddressLevel, 0, n));
            text->SetOrigin(at);
            text->SetText(QStringLiteral("%1/%2b").arg(1 + n % 3000).arg(1 + n % 90));
            if (!pile->Write(point) || !pile->Write(text))
                return false;
        }
        return FinishPile(*pile);
    }

    int Draw() override { return DrawLayer(*Adr); }

    long ReadAndPaint() override
    {
        Canvas->Pen()->SetDashStyle(dsSolid);
        Canvas->Pen()->SetWidth(TMapSize{0.15, muDynamic});
        Canvas->Pen()->SetColor(0xFF112233u);
        Canvas->Brush()->AssignSolid(0x40112233u);
        Canvas->Font()->Assign(QStringLiteral("Arial"), TMapSize{3, muDynamic}, {}, {jhCenter, jvTop}, 0xFF112233u);
        return TPileLayerBench::ReadAndPaint(*Adr->PileFile(), {TLayerAdr::AddressLevel},
                                             {TLayerAdr::PointKind, TLayerAdr::TextKind});
    }

    std::shared_ptr<TLayerAdr> Adr;
};

} // namespace

int main(int argc, char** argv)
{
    TBench bench;
    return RunDrawAgainstRead(argc, argv, bench, "the address points",
                              {{"full extent", TMapCoordF(Y0 + SizeY / 2, X0 + SizeX / 2), SizeY * 1.05}},
                              "TLayerAdr.Draw against ReadRect + fixed pen and font", Rounds, DrawsPerRound);
}
