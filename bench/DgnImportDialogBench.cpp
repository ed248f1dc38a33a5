// The design-file import into the active file as a user runs it, against
// the controller alone on the same drawing (DgnImportBench's path: the
// drawing pre-read, then imported, with the identifier method the wizard
// offers), in the same run (DialogBench.h):
// "Nástroje → Aktivní soubor → Importovat → grafiku ze souboru formátu DGN
// ...".
//
// 20 000 elements (GRFBENCH_OBJECTS sets another count) of DgnImportBench's
// drawing: line strings of 2 to 300 vertices, closed rings and lines of no
// length, which give no object.
#include "DgnBenchDrawing.h"
#include "DialogBench.h"

#include <QFileInfo>

#include <random>

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("design-file import");
    b.SourceName = QStringLiteral("vykres.dgn");
    b.Units = QStringLiteral("elements");
    b.Menu = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
              QStringLiteral("grafiku ze souboru formátu DGN ...")};
    b.WizardTitle = QStringLiteral("Import z DGN do aktivního souboru");
    b.LevelName = QStringLiteral("Místní data\\Výkres");
    b.Count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
    // Every third element, from the third on, is a line of no length.
    b.Expected = b.Count - b.Count / 3;
    b.Make = [](const QString& Path, int Count) {
        std::mt19937 random(225);
        return grfbench::MakeDgnDrawing(QFileInfo(Path).absolutePath(), Path, Count, random);
    };
    b.Typed = [](const QString& Source, const QString&) {
        return QList<std::pair<QString, QString>>{{QStringLiteral("cbeSourceFileName"), Source}};
    };
    b.Controller = [](const QString& Path, const QString&, const IGrfFilePtr&) {
        int written = 0;
        return grfbench::ImportDgnIntoActiveFile(Path, written, nimUnique) ? written : -1;
    };
    return RunDialogBench(argc, argv, b);
}
