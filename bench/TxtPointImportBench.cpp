// Importing surveyed points from a text file into a new graphic file: 100 000
// lines of identifier and two coordinates, each made a labelled point
// through the import dialog's run (its reading, its numbering, one insert a
// point), against inserting the same points with ObjectInsert alone into
// another new file, in the same run. GRFBENCH_OBJECTS sets another count.
// Three rounds; prints the medians and their ratio (target within 2×).
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "kernel/base/AnsiText.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/exchange/txt/ImportGrfFromTxtDlg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;

int pointCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(100000, 300);
}

// The destination with its one level, which the dialog lists.
class TTxtBenchLayer : public grfbench::TBenchLayer
{
public:
    std::shared_ptr<IObjLevels> ActiveLevelObj() override
    {
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(1, QStringLiteral("Body"));
        return levels;
    }
};

class TTxtBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TTxtBenchLayer> Grf = std::make_shared<TTxtBenchLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchTxtImport"));
    RegisterGrfObjectClasses();
    // The identifier lock that the numbering keeps.
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    auto layers = std::make_shared<TTxtBenchLayers>();
    layers->Grf->Db = store.Db;
    Map->SetLayers(layers);

    const int count = pointCount();
    QTemporaryDir work;
    const QString input = work.filePath(QStringLiteral("body.txt"));
    std::vector<TMapCoordF> points;
    {
        std::mt19937 random(142);
        std::uniform_real_distribution<double> at(0, 60000);
        QString text;
        for (int i = 0; i < count; ++i) {
            const TMapCoordF p(700000 + at(random), 1000000 + at(random));
            points.push_back(TMapCoordF(std::round(p.Y * 100) / 100, std::round(p.X * 100) / 100));
            text += QStringLiteral("B%1 %2 %3\n").arg(i).arg(points.back().Y, 0, 'f', 2).arg(points.back().X, 0, 'f', 2);
        }
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(AnsiEncode(text)) < 0) {
            std::fprintf(stderr, "the input could not be written\n");
            return 1;
        }
    }

    std::vector<double> imports, inserts;
    for (int round = 0; round < Rounds; ++round) {
        const IGrfFilePtr direct = store.Open(QStringLiteral("Prime%1").arg(round));
        inserts.push_back(Millis([&] {
            int n = 0;
            for (int i = 0; i < count; ++i) {
                auto point = NewMapObject<TObjPoint>();
                point->SetLayerType(ltGrf);
                point->SetIdt(TGrfIdt::Make(1, 1, 0, i + 1));
                point->SetLabelText(0, QStringLiteral("B%1").arg(i));
                point->SetOrigin(points[size_t(i)]);
                n += direct->ObjectInsert(point, true) ? 1 : 0;
            }
            return n;
        }));
        layers->Grf->File = store.Open(QStringLiteral("Cil%1").arg(round));
        uint32_t created = 0;
        imports.push_back(Millis([&] {
            TImportGrfFromTxtDlg dlg;
            dlg.FormStorage.Section.clear();
            dlg.show();
            dlg.fneVstup->setText(input);
            dlg.cmbLevel->setCurrentIndex(1);
            dlg.btnStartClick();
            created = dlg.TvorBodu;
            return created;
        }));
        layers->Grf->File.reset();
        if (created != uint32_t(count)) {
            std::fprintf(stderr, "the import created %u of %d points\n", created, count);
            return 1;
        }
    }
    const double import = Median(imports), base = Median(inserts);
    std::printf("import of %d surveyed points from a text file: %.1f ms; ObjectInsert of the same points: %.1f ms; "
                "ratio %.2f (target 2)\n",
                count, import, base, import / base);
    return 0;
}
