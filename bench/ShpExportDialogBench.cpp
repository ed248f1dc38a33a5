// The shapefile export of the active file as a user runs it, against the
// controller alone exporting the same objects, in the same run
// (DialogBench.h): the lines brought into the active file first, untimed
// (through the import's wizard on the user's side, through its controller
// on the other), then "Nástroje → Aktivní soubor → Exportovat → do souboru
// shapefile ..." with the parameters the wizard offers and a new folder's
// file typed in. Both sides must write a record for every line; ogr2ogr
// converting the same shapefile into a GeoPackage is the baseline.
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count).
#include "ExportedRows.h"
#include "DialogBenchLines.h"
#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("shapefile export of the active file");
    b.Menu = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
              QStringLiteral("do souboru shapefile ...")};
    b.WizardTitle = QStringLiteral("Export do souboru formátu shapefile");
    dialogbench::LinesFirst(b, 100);
    b.Typed = [](const QString&, const QString& Folder) {
        return QList<std::pair<QString, QString>>{{QStringLiteral("cbeDestFileName"), Folder + QStringLiteral("/silnice")}};
    };
    b.Written = DbfRecordsIn;
    b.Controller = [](const QString&, const QString& Folder, const IGrfFilePtr& File) {
        TidaDBFSession::RegisterDriver();
        TExportShpController controller(File->GetDatabaseName(), File->GetTableName(), QString());
        controller.SetDestFileName(Folder + QStringLiteral("/silnice.shp"));
        controller.SetClearDestFile(true);
        return controller.PerformProcessing() ? DbfRecordsIn(Folder) : -1;
    };
    return RunDialogBench(argc, argv, b);
}
