// The design-file import into a new reference file as a user runs it,
// against the controller alone on the same drawing, in the same run
// (DialogBench.h): "Nástroje → Referenční soubory ...", in its table
// "Soubor → Importovat → ze souboru formátu DGN ...", the drawing and the
// new file's name typed in, the parameters the wizard offers, the summary
// confirmed and the file attached to the table as the program offers; timed
// from the click on "Dokončit" until the wizard has answered it with the
// summary. The controller's path is RefDgnImportBench's (pre-read and
// import); its baseline, as there, the same drawing imported into a graphic
// file by its controller. The user's side counts the objects stored in the
// new file; every side must write the drawing's elements of some length.
//
// DgnImportBench's drawing of 20 000 elements (GRFBENCH_OBJECTS sets another
// count), of which the lines of no length give no object.
#include "DgnBenchDrawing.h"
#include "DialogBench.h"

#include <QFileInfo>

#include <random>

namespace {

const QString FileName = QStringLiteral("vykres");

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("design-file import into a new reference file");
    b.SourceName = QStringLiteral("vykres.dgn");
    b.Units = QStringLiteral("elements");
    b.WizardTitle = QStringLiteral("Import ze souboru formátu DGN");
    b.Count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
    // Every third element, from the third on, is a line of no length.
    b.Expected = b.Count - b.Count / 3;
    b.Make = [](const QString& Path, int Count) {
        std::mt19937 random(277);
        return grfbench::MakeDgnDrawing(QFileInfo(Path).absolutePath(), Path, Count, random);
    };
    b.Command = [](journey::TJourney& J, QString Source, QString, QStringList* Messages, double* Ms) {
        return dialogbench::ReferenceImport(
            J, QStringLiteral("ze souboru formátu DGN ..."), QStringLiteral("Import ze souboru formátu DGN"),
            {{QStringLiteral("cbeSourceFileName"), Source}, {QStringLiteral("cbeDestFileName"), FileName}}, Messages, Ms);
    };
    b.Written = [](const QString&) { return dialogbench::ReferenceObjects(FileName); };
    b.Controller = [](const QString& Source, const QString&, const IGrfFilePtr&) {
        int written = 0;
        return grfbench::ImportDgnIntoReferenceFile(Source, FileName, written, QStringLiteral("RefDgnImportBench"))
                   ? written
                   : -1;
    };
    b.BaselineName = QStringLiteral("the same drawing into a graphic file by its controller");
    b.Baseline = [](const QString& Source, const QString&, const IGrfFilePtr&) {
        int written = 0;
        return grfbench::ImportDgnIntoActiveFile(Source, written) ? written : -1;
    };
    return RunDialogBench(argc, argv, b);
}
