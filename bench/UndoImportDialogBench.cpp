// The undo of a large import as a user takes it back, against the archive's
// undo alone on the same import, in the same run (DialogBench.h): the lines
// brought into the user's own file first, untimed, through the shapefile
// import's wizard (the archive as a fresh installation configures it
// records the import as one step); then "Úpravy → Zpět ..." naming the
// import and its question answered "Ano"; timed from the click on "Ano"
// until the edit menu offers the import again ("Znovu ..."). The
// controller's path is UndoImportBench's: the same lines imported by the
// controller with the archive recording (untimed), then the whole step taken
// back from the archive; its baseline, as there, that import itself. Every
// side must take back (or, the baseline, write) every line.
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count).
#include "BenchDialogSide.h"
#include "DialogBenchLines.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/server/ArchiveMgr.h"

#include <QAbstractButton>
#include <QAction>

namespace {

const uint16_t GrfLevel = 100;

std::shared_ptr<TArchiveMgr> Archive;
int Imported = -1;

QString undoCaption(const QString& Item)
{
    const QAction* a = journey::EditMenuItem(Item);
    return a && a->isEnabled() && journey::TJourney::Plain(a->text()) != Item ? journey::TJourney::Plain(a->text())
                                                                               : QString();
}

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("undo of the shapefile import");
    dialogbench::LinesFirst(b, GrfLevel);
    b.Command = [](journey::TJourney& J, QString, QString, QStringList* Messages, double* Ms) -> journey::TScript {
        auto offered = J.UntilTrue(QStringLiteral("the undo item naming the import"),
                                   [] { return !undoCaption(QStringLiteral("Zpět")).isEmpty(); });
        co_await offered;
        J.ChooseMenu({QStringLiteral("Úpravy"), undoCaption(QStringLiteral("Zpět"))});
        auto asked = J.Message(QStringLiteral("Zpět"));
        QWidget* box = co_await asked;
        *Messages << journey::TJourney::MessageText(box);
        auto clock = std::make_shared<QElapsedTimer>();
        if (auto* yes = qobject_cast<QAbstractButton*>(journey::TJourney::Control(box, QStringLiteral("Ano"))))
            new TClickClock(yes, clock);
        J.Click(box, QStringLiteral("Ano"));
        auto back = J.UntilTrue(QStringLiteral("the redo item naming the import"),
                                [] { return !undoCaption(QStringLiteral("Znovu")).isEmpty(); }, 600000);
        back.Prompt = true;
        co_await back;
        if (clock->isValid())
            *Ms = double(clock->nsecsElapsed()) / 1e6;
        *Messages << undoCaption(QStringLiteral("Znovu"));
    };
    const int count = b.Count;
    b.Written = [count](const QString&) { return count - journey::ActiveObjectCount(); };
    const auto importLines = b.ControllerBefore;
    b.ControllerBefore = [importLines](const QString& Source) {
        Archive = std::make_shared<TArchiveMgr>();
        Map->SetArchive(Archive);
        Archive->Activate();
        // The baseline is the import itself.
        if (QCoreApplication::arguments().value(1) == u"baseline")
            return true;
        if (!importLines(Source) || Archive->Steps().isEmpty() || Archive->Steps().last().Db.isEmpty())
            return false;
        Imported = grfbench::ObjectsIn(GrfLayer()->ActiveFile(false));
        return true;
    };
    b.Controller = [](const QString&, const QString&, const IGrfFilePtr& File) {
        const TArchiveMemoryDb step = Archive->Steps().last().Db.first();
        Archive->ArchiveUndo(aaUndo, QStringLiteral("zpět Import grafiky z Shp"), step.DatabaseName, step.GroupId, 0);
        return Imported - grfbench::ObjectsIn(File);
    };
    b.BaselineName = QStringLiteral("the import itself with the archive recording");
    b.Baseline = [](const QString& Source, const QString&, const IGrfFilePtr&) {
        TImportShpToGrfController controller;
        controller.SetSourceFileName(Source);
        controller.SetGrfLevel(GrfLevel);
        controller.Import();
        return controller.LastResult() == lrOK ? controller.DestCount() : -1;
    };
    const int code = RunDialogBench(argc, argv, b);
    Archive.reset();
    return code;
}
