// The parcel layer drawing a 2 km view over 20 000 parcels: squares of 20 m
// in a grid of 142 × 141 (2.8 km), each with its area element (land use by
// its number), its boundary line and its number in the parcel list, into a
// 1920 × 1080 offscreen image. Against it, in the same run, the pile's own
// TPileFile.ReadRect of the same levels, kinds, pixel size and rectangle
// whose callback lets each element draw itself with one fixed pen and
// brush, plus the same parcel list's numbers read over the view and drawn
// with one fixed font: what the layer's settings, land-use styles, object
// brackets and progress cost over reading and painting alone. The layer's
// ranges are opened so that the numbers are drawn at this scale. Three
// rounds, the two sides one after the other; prints the medians and their
// ratio.
#include "BenchSize.h"
#include "DrawAgainstRead.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PilePoint.h"

namespace {

constexpr int Columns = 142;
constexpr int Rows = 141;
const int Parcels = BenchSize(20000, 12000); // the 2 km view about the middle holds some
constexpr double Side = 20;
constexpr double Y0 = 700000, X0 = 1040000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 3;
const QString SysDb = QStringLiteral("SysDb");

TDynCoordFArray square(int I)
{
    const double y = Y0 + (I / Rows) * Side, x = X0 + (I % Rows) * Side;
    return {{y, x}, {y + Side, x}, {y + Side, x + Side}, {y, x + Side}, {y, x}};
}

class TBench : public TPileLayerBench
{
public:
    bool Start() override
    {
        if (!LogIn(SysDb))
            return false;
        RegisterGrfObjectClasses();
        RegisterLayerParClass();
        if (!WritePile() || !WriteList())
            return false;
        Par = std::dynamic_pointer_cast<TLayerPar>(CreateLayer(ltPar));
        if (!Par || !Par->GetExistsPileFile() || !Par->ExistsLstFile())
            return false;
        const auto cfg = std::dynamic_pointer_cast<TLayerParCfg>(Par->Cfg());
        // The settings a login loads for a new user: the defaults.
        cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\PAR"));
        cfg->SetScaleRange({0, 0});
        cfg->SetNumScaleRange({0, 0});
        cfg->SetLineScaleRange({0, 0});
        cfg->SetAreaScaleRange({0, 0});
        cfg->SetBuildingScaleRange({0, 0});
        return true;
    }

    bool WritePile()
    {
        TIdaError error;
        const IidaSessionPtr session = World.Ida->GetSession(TLayerPar::PileSession);
        const IPileFilePtr pile = TPileFile::Open(session, SysDb, TLayerPar::PileTableName, QString(), true, error);
        if (!pile)
            return false;
        TPalette palette;
        SetDefaultPalette(palette);
        pile->SetPalette(palette);
        for (int i = 0; i < Parcels; ++i) {
            const TDynCoordFArray ring = square(i);
            auto area = std::make_shared<TPileArea>();
            area->SetIdt(TGrfIdt::Make(3, 3, 0, i + 1));
            area->SetTemp1(i % ParLandUseCount);
            area->SetDescription({ring});
            auto line = std::make_shared<TPileLine>();
            line->SetIdt(TGrfIdt::Make(2, 2, 0, i + 1));
            line->SetDescription(ring);
            if (!pile->Write(area) || !pile->Write(line))
                return false;
        }
        return FinishPile(*pile);
    }

    bool WriteList()
    {
        if (!World.Ida->TableCreate(World.Session, SysDb, PlotLstTableName, QString(), PlotLstFields(),
                                    PlotLstIndices(), TParFile::TableInfo(), false, QString()))
            return false;
        TIdaError error;
        const IPARFilePtr list = TParFile::Open(SysDb, PlotLstTableName, error, {});
        if (!list)
            return false;
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(list->GetDataSource());
        const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
        if (db)
            db->TransactionStart(false);
        bool ok = true;
        for (int i = 0; i < Parcels && ok; ++i) {
            const TDynCoordFArray ring = square(i);
            tPlotRec r;
            r.PlotID = tPlotID{11, TPlotNumber::Make(uint32_t(i + 1), uint16_t(i % 7), 0)};
            r.ISKN_ID = QString::number(1000000 + i);
            r.Point = TMapCoordI(uint32_t((ring[0].Y + Side / 2) * 1000), uint32_t((ring[0].X + Side / 2) * 1000));
            ok = list->RecordWrite(r);
        }
        if (db)
            ok = db->TransactionCommit() && ok;
        list->Close();
        return ok;
    }

    int Draw() override { return DrawLayer(*Par); }

    // The same pile reads with one pen and brush, and the numbers over the
    // view with one font.
    long ReadAndPaint() override
    {
        Canvas->Pen()->SetDashStyle(dsSolid);
        Canvas->Pen()->SetWidth(TMapSize{0.5, muPoint});
        Canvas->Pen()->SetColor(0xFF112233u);
        Canvas->Brush()->AssignSolid(0xFFCCDDEEu);
        long count = TPileLayerBench::ReadAndPaint(*Par->ParPileFile(), {2, 4, 3}, {1, 2});
        Canvas->Font()->Assign(QStringLiteral("Arial"), TMapSize{2.5, muDynamic}, {}, {jhCenter, jvCenter},
                               0xFF112233u);
        Par->GetParLstFile()->ReadRecords(pmNone, QString(), Canvas->Projection()->BoundingRect(), [&](void* Rec) {
            const auto* r = static_cast<const tPlotRec*>(Rec);
            Canvas->DrawString(TMapCoordF(r->Point.Y / 1000.0, r->Point.X / 1000.0), 0, 1, 0,
                               r->PlotID.PlotNumber.ToString());
            ++count;
        });
        return count;
    }

    std::shared_ptr<TLayerPar> Par;
};

} // namespace

int main(int argc, char** argv)
{
    TBench bench;
    return RunDrawAgainstRead(argc, argv, bench, "the parcels",
                              {{"2 km view", TMapCoordF(Y0 + Columns * Side / 2, X0 + Rows * Side / 2), 2000}},
                              "TLayerPar.Draw against ReadRect + fixed pen, brush and font", Rounds, DrawsPerRound);
}
