// Importing surveyed points from a text file into a new graphic file: 100 000
// lines of identifier and two coordinates, each made a labelled point
// through the import dialog's run (its reading, its numbering, one insert a
// point), against inserting the same points with ObjectInsert alone into
// another new file, in the same run. GRFBENCH_OBJECTS sets another count.
// Three rounds; prints the medians and their ratio (target within 2×).
// "controller FILE" and "insert FILE" run one side once over a store of
// their own on the points of FILE and print "<side> <ms> <points written>"
// (TxtPointImportDialogBench's sides beside the user's).
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "TxtPoints.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/exchange/txt/ImportGrfFromTxtDlg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <cstdio>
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

// The surveyed points inserted by ObjectInsert alone into File.
int insertPoints(const IGrfFilePtr& File, const std::vector<std::pair<QString, TMapCoordF>>& Points)
{
    int n = 0;
    for (size_t i = 0; i < Points.size(); ++i) {
        auto point = NewMapObject<TObjPoint>();
        point->SetLayerType(ltGrf);
        point->SetIdt(TGrfIdt::Make(1, 1, 0, int32_t(i + 1)));
        point->SetLabelText(0, Points[i].first);
        point->SetOrigin(Points[i].second);
        n += File->ObjectInsert(point, true) ? 1 : 0;
    }
    return n;
}

// The dialog's run over the layers' active file as it is left by default,
// the level of the list chosen: the points it created.
int importPoints(const QString& Input)
{
    TImportGrfFromTxtDlg dlg;
    dlg.FormStorage.Section.clear();
    dlg.show();
    dlg.fneVstup->setText(Input);
    dlg.cmbLevel->setCurrentIndex(1);
    dlg.btnStartClick();
    return int(dlg.TvorBodu);
}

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

    if (argc == 3 && (QByteArray(argv[1]) == "controller" || QByteArray(argv[1]) == "insert")) {
        const QString input = QString::fromLocal8Bit(argv[2]);
        int written = -1;
        double ms = -1;
        if (QByteArray(argv[1]) == "insert") {
            const auto points = grfbench::ReadTxtPoints(input);
            const IGrfFilePtr direct = store.Open(QStringLiteral("Prime"));
            ms = Millis([&] { return written = insertPoints(direct, points); });
        } else {
            layers->Grf->File = store.Open(QStringLiteral("Cil"));
            ms = Millis([&] { return written = importPoints(input); });
            layers->Grf->File.reset();
        }
        std::printf("%s %.1f %d\n", argv[1], ms, written);
        return 0;
    }

    const int count = pointCount();
    QTemporaryDir work;
    const QString input = work.filePath(QStringLiteral("body.txt"));
    if (!grfbench::WriteTxtPoints(input, count)) {
        std::fprintf(stderr, "the input could not be written\n");
        return 1;
    }
    const auto points = grfbench::ReadTxtPoints(input);

    std::vector<double> imports, inserts;
    for (int round = 0; round < Rounds; ++round) {
        const IGrfFilePtr direct = store.Open(QStringLiteral("Prime%1").arg(round));
        inserts.push_back(Millis([&] { return insertPoints(direct, points); }));
        layers->Grf->File = store.Open(QStringLiteral("Cil%1").arg(round));
        int created = 0;
        imports.push_back(Millis([&] { return created = importPoints(input); }));
        layers->Grf->File.reset();
        if (created != count) {
            std::fprintf(stderr, "the import created %d of %d points\n", created, count);
            return 1;
        }
    }
    const double import = Median(imports), base = Median(inserts);
    std::printf("import of %d surveyed points from a text file: %.1f ms; ObjectInsert of the same points: %.1f ms; "
                "ratio %.2f (target 2)\n",
                count, import, base, import / base);
    return 0;
}
