// The import from one graphic file into the active file as a user runs it,
// against the controller alone on the same source, in the same run
// (DialogBench.h). The source is the user's own file: the lines brought into
// it first, untimed (through the shapefile import's wizard on the user's
// side, through its controller on the other); then a second file of his own
// made active with the same level, "Nástroje → Aktivní soubor → Importovat
// → grafiku ze souboru v interním formátu ...", the network connection
// chosen and the first file typed as its database and file, every level
// chosen through the tree's menu, the rest as the wizard offers it (the
// levels linked by their numbers); timed from the click on "Dokončit" until
// the wizard has answered it with the run's end. The controller's path is
// GrfImportBench's, with what the wizard offers; its baseline, as there, the
// same source read and each object written unchanged by ObjectWrite in one
// transaction into another new file. Every side must write every line.
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count).
#include "DialogBenchLines.h"
#include "kernel/exchange/import/ImportGrfToGrfController.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/ida/IdaRoutines.h"

#include <QComboBox>

namespace {

const uint16_t GrfLevel = 100;
const QString SourceFile = QStringLiteral("IMPORT");
const QString WizardTitle = QStringLiteral("Import z interního formátu do aktivního souboru");

// A new file Name beside File of the bench store, made the layer's active
// file when Active.
IGrfFilePtr besideFile(const IGrfFilePtr& File, const QString& Name, bool Active)
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(File->GetDatabaseName(), Name, QString(), true, error);
    if (file && Active)
        if (auto layer = std::dynamic_pointer_cast<grfbench::TBenchLayer>(Map->GetLayers()->GetGrf()))
            layer->File = file;
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("graphic-file import into the active file");
    dialogbench::LinesFirst(b, GrfLevel);
    b.Command = [](journey::TJourney& J, QString, QString, QStringList* Messages, double* Ms) -> journey::TScript {
        const QString database = GrfLayer()->ActiveDatabaseName();
        auto created = journey::CreateGraphicFile(J, QStringLiteral("KOPIE"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, GrfLevel, QStringLiteral("Místní data\\Linie"));
        co_await levelAdded;
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                      QStringLiteral("grafiku ze souboru v interním formátu ...")});
        auto shown = J.Window(WizardTitle);
        QWidget* wizard = co_await shown;
        // The source lies in the program's own database: the network connection.
        if (auto* connection = wizard->findChild<QComboBox*>(QStringLiteral("cmbSourceConnectionType")))
            connection->setCurrentIndex(1);
        auto levelsChosen = std::make_shared<bool>(false);
        auto run = TimedWizard(
            J, WizardTitle, {{QStringLiteral("cbeSourceFileName"), FormatIdaName(database, SourceFile)}}, Messages, Ms,
            [levelsChosen](QWidget* Wizard) {
                QWidget* levels = journey::TJourney::Control(Wizard, QStringLiteral("trvSelectedLevels"));
                if (*levelsChosen || !levels || !levels->isVisible())
                    return;
                for (QAction* a : levels->actions())
                    if (journey::TJourney::Plain(a->text()) == QStringLiteral("Vybrat vše"))
                        a->trigger();
                *levelsChosen = true;
            });
        co_await run;
    };
    b.Controller = [](const QString&, const QString&, const IGrfFilePtr& File) {
        const QString source = FormatIdaName(File->GetDatabaseName(), File->GetTableName());
        const IGrfFilePtr dest = besideFile(File, QStringLiteral("Kopie"), true);
        if (!dest)
            return -1;
        TImportGrfToGrfController controller;
        controller.SetSourceConnectionType(ctTCP);
        controller.SetSourceFileName(source);
        controller.SetSelectedLevels({GrfLevel});
        controller.SetLevelLinks({TGrfLevelLinkRec{GrfLevel, GrfLevel, QStringLiteral("Linie")}});
        controller.Import();
        return controller.LastResult() == lrOK ? controller.DestCount() : -1;
    };
    b.BaselineName = QStringLiteral("ReadObjects and ObjectWrite unchanged in one transaction into another new file");
    b.Baseline = [](const QString&, const QString&, const IGrfFilePtr& File) {
        const IGrfFilePtr dest = besideFile(File, QStringLiteral("Prime"), false);
        if (!dest)
            return -1;
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(dest->GetDataSource())->GetDatabase();
        int written = 0;
        db->TransactionStart(false);
        File->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { written += dest->ObjectWrite(O, true) ? 1 : 0; });
        db->TransactionCommit();
        dest->Close();
        return written;
    };
    return RunDialogBench(argc, argv, b);
}
