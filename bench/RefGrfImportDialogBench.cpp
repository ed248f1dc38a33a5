// The import of a graphic file into a new reference file as a user runs it,
// against the controller alone on the same source, in the same run
// (DialogBench.h): the source is a reference file of the user's own, made
// first (untimed) from a shapefile of points through the reference table's
// shapefile wizard (by its controller on the other side); then "Nástroje →
// Referenční soubory ...", in its table "Soubor → Importovat → ze souboru v
// interním formátu ...", the network connection chosen and the source typed
// as its database and file, on the parameters page all levels chosen
// through the tree's menu, the new file's name typed, the summary confirmed
// and the file attached as the program offers; timed from the click on
// "Dokončit" until the wizard has answered it with the summary. The
// controller's path is RefGrfImportBench's (every kind, the source's levels,
// no documents, no style); its baseline, as there, the source's objects
// read by ReadObjects and written by ObjectInsert alone into another empty
// file. Every side must write every point.
//
// RefShpImportBench's points with five attribute fields, 20 000
// (GRFBENCH_OBJECTS sets another count).
#include "DialogBench.h"
#include "RefBenchPoints.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/reference/ImportGrfToRefController.h"
#include "kernel/layers/reference/ImportShpToRefController.h"
#include "kernel/layers/reference/RefImportDest.h"

#include <QComboBox>
#include <QMenu>

#include <random>

namespace {

const QString SourceName = QStringLiteral("body");
const QString FileName = QStringLiteral("kopie");
const QString WizardTitle = QStringLiteral("Import grafiky ze souboru interního formátu");

// The source's levels, read once it is made.
QList<uint16_t> SourceLevels;

QString SourceAddress()
{
    return RefImportDestDatabaseName() + QStringLiteral("->") + SourceName;
}

IGrfFilePtr OpenReference(const QString& Name, bool Create)
{
    TIdaError error;
    return TGrfFile::Open(RefImportDestDatabaseName(), Name, QString(), Create, error);
}

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("graphic-file import into a new reference file");
    b.SourceName = QStringLiteral("body.shp");
    b.Units = QStringLiteral("points with five attribute fields");
    b.Count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
    b.Expected = b.Count;
    b.Make = [](const QString& Path, int Count) {
        std::mt19937 random(339);
        return grfbench::WriteRefPoints(Path, Count, random);
    };
    b.Before = [](journey::TJourney& J, QString Source) -> journey::TScript {
        QStringList messages;
        double ms = -1;
        auto made = dialogbench::ReferenceImport(
            J, QStringLiteral("ze souboru formátu Shapefile ..."), QStringLiteral("Import ze souboru formátu Shapefile"),
            {{QStringLiteral("cbeSourceFileName"), Source}, {QStringLiteral("cbeDestFileName"), SourceName}}, &messages,
            &ms);
        co_await made;
    };
    b.Command = [](journey::TJourney& J, QString, QString, QStringList* Messages, double* Ms) {
        auto levelsChosen = std::make_shared<bool>(false);
        return dialogbench::ReferenceImport(
            J, QStringLiteral("ze souboru v interním formátu ..."), WizardTitle,
            {{QStringLiteral("cbeSourceFileName"), SourceAddress()}, {QStringLiteral("cbeDestFileName"), FileName}},
            Messages, Ms,
            [](QWidget* Wizard) {
                if (auto* connection = Wizard->findChild<QComboBox*>(QStringLiteral("cmbSourceConnectionType")))
                    connection->setCurrentIndex(1);
            },
            [levelsChosen](QWidget* Wizard) {
                QWidget* levels = journey::TJourney::Control(Wizard, QStringLiteral("trvSelectedLevels"));
                auto* menu = Wizard->findChild<QMenu*>(QStringLiteral("pmnSelectedLevels"));
                if (*levelsChosen || !levels || !levels->isVisible() || !menu)
                    return;
                for (QAction* a : menu->actions())
                    if (a->text() == QStringLiteral("Vybrat vše"))
                        a->trigger();
                *levelsChosen = true;
            });
    };
    b.Written = [](const QString&) { return dialogbench::ReferenceObjects(FileName); };
    b.ControllerBefore = [](const QString& Source) {
        TidaDBFSession::RegisterDriver();
        TImportShpToRefController controller;
        controller.SetSourceFileName(Source);
        controller.SetDestTableName(SourceName);
        controller.Import();
        const IGrfFilePtr source = OpenReference(SourceName, false);
        if (controller.LastResult() != lrOK || !source)
            return false;
        source->ReadObjects(pmNone, QString(), [](const IGrfObjectPtr& O) {
            if (!SourceLevels.contains(O->GetIdt().Level))
                SourceLevels << O->GetIdt().Level;
        });
        source->Close();
        return true;
    };
    b.Controller = [](const QString&, const QString&, const IGrfFilePtr&) {
        TImportGrfToRefController controller;
        controller.SetSourceConnectionType(ctTCP);
        controller.SetSourceFileName(SourceAddress());
        controller.SetSelectedKinds(TDroKinds{1, 2, 3, 4, 5});
        controller.SetSelectedLevels(SourceLevels);
        controller.SetImportDocuments(false);
        controller.SetApplyStyle(false);
        controller.SetDestTableName(FileName);
        controller.Import();
        return controller.LastResult() == lrOK ? controller.DestCount() : -1;
    };
    b.BaselineName = QStringLiteral("ReadObjects and ObjectInsert alone into another empty file");
    b.Baseline = [](const QString&, const QString&, const IGrfFilePtr&) {
        const IGrfFilePtr source = OpenReference(SourceName, false);
        const IGrfFilePtr dest = OpenReference(QStringLiteral("smycka"), true);
        if (!source || !dest)
            return -1;
        int copied = 0;
        TImportRun::Run(dest, {}, [&] {
            return source->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
                copied += dest->ObjectInsert(O, false) ? 1 : 0;
            });
        });
        dest->Close();
        source->Close();
        return copied;
    };
    return RunDialogBench(argc, argv, b);
}
