// The shapefile import into the active file as a user runs it, against the
// controller alone on the same shapefile (ShpImportBench's path, with the
// identifier method the wizard offers), in the same run
// (DialogBench.h): "Nástroje → Aktivní soubor → Importovat → grafiku
// ze souboru formátu Shapefile ...".
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count).
#include "DialogBench.h"
#include "RandomShapefile.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"

#include <random>

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("shapefile import");
    b.SourceName = QStringLiteral("linie.shp");
    b.Units = QStringLiteral("lines of 2 to 300 vertices");
    b.Menu = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
              QStringLiteral("grafiku ze souboru formátu Shapefile ...")};
    b.WizardTitle = QStringLiteral("Import ze Shapefile do aktivního souboru");
    b.LevelName = QStringLiteral("Místní data\\Linie");
    b.Count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
    b.Expected = b.Count;
    b.Make = [](const QString& Path, int Count) {
        std::mt19937 random(337);
        return grfbench::WriteRandomShapefile(Path, SHPT_ARC, Count, random);
    };
    b.Typed = [](const QString& Source, const QString&) {
        return QList<std::pair<QString, QString>>{{QStringLiteral("cbeSourceFileName"), Source}};
    };
    b.Controller = [](const QString& Path, const QString&, const IGrfFilePtr&) {
        TImportShpToGrfController controller;
        controller.SetSourceFileName(Path);
        controller.SetGrfLevel(1);
        controller.Import();
        return controller.LastResult() == lrOK ? controller.DestCount() : -1;
    };
    return RunDialogBench(argc, argv, b);
}
