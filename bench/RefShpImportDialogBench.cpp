// The shapefile import into a new reference file as a user runs it, against
// the controller alone on the same shapefile, in the same run
// (DialogBench.h): "Nástroje → Referenční soubory ...", in its table
// "Soubor → Importovat → ze souboru formátu Shapefile ...", the shapefile
// and the new file's name typed in, the parameters the wizard offers, the
// summary confirmed and the file attached to the table as the program
// offers; timed from the click on "Dokončit" until the wizard has answered
// it with the summary. The controller's path is RefShpImportBench's with the
// wizard's parameters. Both sides must store every point in the new file.
//
// 20 000 points with five attribute fields (GRFBENCH_OBJECTS sets another count).
#include "DialogBench.h"
#include "RefBenchPoints.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/reference/ImportShpToRefController.h"

#include <random>

namespace {

const QString FileName = QStringLiteral("body");

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("shapefile import into a new reference file");
    b.SourceName = QStringLiteral("body.shp");
    b.Units = QStringLiteral("points with five attribute fields");
    b.WizardTitle = QStringLiteral("Import ze souboru formátu Shapefile");
    b.Count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
    b.Expected = b.Count;
    b.Make = [](const QString& Path, int Count) {
        std::mt19937 random(339);
        return grfbench::WriteRefPoints(Path, Count, random);
    };
    b.Command = [](journey::TJourney& J, QString Source, QString, QStringList* Messages,
                   double* Ms) -> journey::TScript {
        return dialogbench::ReferenceImport(
            J, QStringLiteral("ze souboru formátu Shapefile ..."), QStringLiteral("Import ze souboru formátu Shapefile"),
            {{QStringLiteral("cbeSourceFileName"), Source}, {QStringLiteral("cbeDestFileName"), FileName}}, Messages, Ms);
    };
    b.Written = [](const QString&) { return dialogbench::ReferenceObjects(FileName); };
    b.Controller = [](const QString& Source, const QString&, const IGrfFilePtr&) {
        TidaDBFSession::RegisterDriver();
        TImportShpToRefController controller;
        controller.SetSourceFileName(Source);
        controller.SetDestTableName(FileName);
        controller.Import();
        return controller.LastResult() == lrOK ? controller.DestCount() : -1;
    };
    return RunDialogBench(argc, argv, b);
}
