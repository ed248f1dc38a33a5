// The export of the active file into another graphic file as a user runs
// it, against the controller alone exporting the same objects, in the same
// run (DialogBench.h): the lines brought into the active file first,
// untimed (through the shapefile import's wizard on the user's side,
// through its controller on the other), then "Nástroje → Aktivní soubor →
// Exportovat → do souboru v interním formátu ..." with the parameters the
// wizard offers and a file of a new folder typed in; timed from the click
// on "Dokončit" until the wizard has answered it with its message. Both
// sides must write every line into the new file (the user's side counted in
// the file it wrote); GrfExportBench's baseline, the same objects read and
// inserted by ObjectInsert alone into another empty file, must insert every
// line.
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count).
#include "DialogBenchLines.h"
#include "kernel/exchange/grf/ExportGrfController.h"

#include <QDir>


namespace {

const uint16_t GrfLevel = 100;
const QString FileName = QStringLiteral("Cil");

// The objects of the graphic file the user's export wrote into Folder; -1
// when it cannot be opened.
int ObjectsIn(const QString& Folder)
{
    TIdaError error;
    const IGrfFilePtr out =
        TGrfFile::FreeOpen(ltGrf, QStringLiteral("local"), Folder, FileName, QString(), 0, QString(), {}, error);
    if (!out)
        return -1;
    int objects = 0;
    out->ReadObjects(pmNone, QString(), [&objects](const IGrfObjectPtr&) { ++objects; });
    out->Close();
    return objects;
}

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("export of the active file into another graphic file");
    b.Menu = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
              QStringLiteral("do souboru v interním formátu ...")};
    b.WizardTitle = QStringLiteral("Export do souboru interního formátu");
    dialogbench::LinesFirst(b, GrfLevel);
    b.Typed = [](const QString&, const QString& Folder) {
        return QList<std::pair<QString, QString>>{
            {QStringLiteral("cbeDestFileName"), QDir(Folder).filePath(FileName + QStringLiteral(".nx3"))}};
    };
    b.Written = ObjectsIn;
    b.Controller = [](const QString&, const QString& Folder, const IGrfFilePtr& File) {
        TExportGrfController controller(File->GetDatabaseName(), File->GetTableName(), QString());
        controller.SetDestFileName(QDir(Folder).filePath(FileName + QStringLiteral(".nx3")));
        controller.SetClearDestFile(false);
        controller.SetExportDocuments(false);
        controller.SetExportInternalDB(false);
        if (!controller.PerformProcessing())
            return -1;
        TIdaError error;
        const IGrfFilePtr dest = controller.GetDestFile(error);
        return dest ? int(dest->GetDroCount()) : -1;
    };
    b.BaselineName = QStringLiteral("ReadObjects and ObjectInsert alone into another empty file");
    b.Baseline = [](const QString&, const QString&, const IGrfFilePtr& File) {
        TIdaError error;
        const IGrfFilePtr direct = TGrfFile::Open(File->GetDatabaseName(), QStringLiteral("Prime"), QString(), true, error);
        if (!direct)
            return -1;
        int inserted = 0;
        File->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { inserted += direct->ObjectInsert(O, true) ? 1 : 0; });
        direct->Close();
        return inserted;
    };
    return RunDialogBench(argc, argv, b);
}
