// The DSPS layer drawing 50 000 survey elements (five-point lines of ten
// actions, all checked, on five levels in two level groups, in the pile "DSPS", spread over
// 10 × 5 km) into a 1920 × 1080 offscreen image, over the full extent and
// over a street-sized view of 400 m. Against it, in the same run, the same
// TPileFile.ReadRect (levels, kind, pixel size and the view's rectangle)
// whose callback only lets each element draw itself with one pen: what the
// layer's level order, level styles, drawn flags of actions, object brackets
// and progress cost over reading and painting alone. The full extent lies
// above the layer's default range (1:8 000), so the range is opened for the
// run. Three rounds, the two sides one after the other; prints the medians
// and their ratio.
#include "BenchSize.h"
#include "DrawAgainstRead.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/layers/dsps/LayerDspCfg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PileElement.h"

#include <random>

namespace {

const int Elements = BenchSize(50000, 500);
constexpr int Actions = 10;
constexpr double Y0 = 700000, X0 = 1040000;
constexpr double SizeY = 10000, SizeX = 5000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 1;
const QString DspDb = QStringLiteral("DspDb");
const QList<uint16_t> Levels = {1, 2, 3, 4, 5};

class TBench : public TPileLayerBench
{
public:
    bool Start() override
    {
        if (!LogIn(DspDb))
            return false;
        RegisterGrfObjectClasses();
        InstallPileAttrServices();
        RegisterLayerDspClass();
        const QString database = Map->GetAsc()->GetDbProxy(ltDsp);
        if (!WriteCodes(database) || !WriteActions(database) || !WritePile(database))
            return false;
        Dsp = std::dynamic_pointer_cast<TLayerDsp>(CreateLayer(ltDsp));
        if (!Dsp || !Dsp->ExistsObjFile())
            return false;
        const auto cfg = std::dynamic_pointer_cast<TLayerDspCfg>(Dsp->Cfg());
        if (!cfg)
            return false;
        cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\DSP"));
        cfg->Rec().ScaleRange = {0, 0};
        // Every action drawn, so that both sides paint the same elements.
        return cfg->ActionDrawCount() == Actions;
    }

    static bool WriteCodes(const QString& Database)
    {
        TIdaError error;
        const ICodeFilePtr codes = TCodeFile::Open(ftDspCodeFile, Database, dspstables::CodeTable, true, error);
        if (!codes)
            return false;
        bool ok = codes->Write({TLayerDspCfg::GroupsCodeName, QStringLiteral("Skupiny"), 1, QStringLiteral("Sítě")}) &&
                  codes->Write({TLayerDspCfg::GroupsCodeName, QStringLiteral("Skupiny"), 2,
                                QStringLiteral("Sítě\\Voda")});
        for (uint16_t level : Levels)
            ok = codes->Write({TLayerDspCfg::LevelsCodeName, QStringLiteral("Vrstvy"), level,
                               (level % 2 ? QStringLiteral("Sítě\\Voda\\") : QStringLiteral("Sítě\\")) +
                                   QString::number(level)}) &&
                 ok;
        codes->Close();
        return ok;
    }

    static bool WriteActions(const QString& Database)
    {
        TIdaError error;
        const IDspsDatFilePtr dat = TDspsDatFile::Open(Database, dspstables::DatTable, error, true);
        if (!dat)
            return false;
        bool ok = true;
        for (int32_t n = 1; n <= Actions; ++n) {
            TDspsDatRec r;
            r.Id = n;
            r.Ec = QString::number(n);
            r.Nazev = QStringLiteral("Akce %1").arg(n);
            ok = dat->RecordWrite(r) && ok;
        }
        dat->Close();
        return ok;
    }

    bool WritePile(const QString& Database)
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(QStringLiteral("applic")), Database,
                                                  dspstables::PileTable, QString(), true, error);
        if (!pile)
            return false;
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        std::mt19937 random(283);
        std::uniform_real_distribution<double> y(Y0, Y0 + SizeY), x(X0, X0 + SizeX), step(-15, 15);
        for (int n = 0; n < Elements; ++n) {
            auto line = std::make_shared<TPileLine>();
            // Consecutive elements mostly share their action, as an import writes them.
            line->SetIdt(TGrfIdt::Make(2, Levels[n % Levels.size()], 0, 1 + (n * Actions) / Elements));
            TDynCoordFArray coords{TMapCoordF(y(random), x(random))};
            for (int p = 1; p < 5; ++p)
                coords << TMapCoordF(coords.last().Y + step(random), coords.last().X + step(random));
            line->SetDescription(coords);
            if (!pile->Write(line))
                return false;
        }
        return FinishPile(*pile);
    }

    int Draw() override { return DrawLayer(*Dsp); }

    long ReadAndPaint() override
    {
        Canvas->Pen()->SetDashStyle(dsSolid);
        Canvas->Pen()->SetWidth(TMapSize{0.2, muPoint});
        Canvas->Pen()->SetColor(0xFF112233u);
        Canvas->Brush()->AssignSolid(0x00FFFFFFu);
        return TPileLayerBench::ReadAndPaint(*Dsp->PileFile(), Levels, {2});
    }

    std::shared_ptr<TLayerDsp> Dsp;
};

} // namespace

int main(int argc, char** argv)
{
    TBench bench;
    return RunDrawAgainstRead(argc, argv, bench, "the DSPS elements",
                              {{"full extent", TMapCoordF(Y0 + SizeY / 2, X0 + SizeX / 2), SizeY * 1.05},
                               {"street view", TMapCoordF(Y0 + SizeY / 3, X0 + SizeX / 3), 400}},
                              "TLayerDsp.Draw against ReadRect + one pen", Rounds, DrawsPerRound);
}
