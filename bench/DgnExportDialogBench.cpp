// The design-file export of the active file as a user runs it, against the
// controller alone exporting the same objects, in the same run
// (DialogBench.h): the lines brought into the active file first, untimed
// (through the shapefile import's wizard on the user's side, through its
// controller on the other), then "Nástroje → Aktivní soubor → Exportovat →
// do souboru DGN ...": all objects, on the level page all levels chosen
// and put onto design-file level 9 through the page's menu (the file's level
// 100 has no design-file level of its own), the further pages as offered,
// a new folder's file typed in; timed from the click on "Dokončit" until the
// wizard has answered it with its message. Both sides must write a
// design-file element for every line, as GDAL's ogrinfo counts the file's
// features; DgnExportBench's baseline, the same objects read by
// ReadObjects alone, must read every line.
//
// 20 000 lines of 2 to 300 vertices (GRFBENCH_OBJECTS sets another count).
#include "DialogBenchLines.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/dgn/export/ExportDGNController.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>


namespace {

const uint16_t GrfLevel = 100;
const uint16_t DgnLevel = 9;
const QString FileName = QStringLiteral("silnice.dgn");
const QString WizardTitle = QStringLiteral("Export do souboru formátu DGN");

// The features of the design file in Folder as ogrinfo counts them; -1
// when it cannot read it.
int FeaturesIn(const QString& Folder)
{
    QProcess p;
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
                                        QDir(Folder).filePath(FileName)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

journey::TScript userExports(journey::TJourney& J, QString Folder, QStringList* Messages, double* Ms)
{
    using journey::TJourney;
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru DGN ...")});
    auto shown = J.Window(WizardTitle);
    QWidget* wizard = co_await shown;
    QPointer<QWidget> guard(wizard);
    auto* pages = wizard->findChild<TcrCustomPageControl*>();
    J.Click(wizard, QStringLiteral("rbtAllObjects"));
    J.Click(wizard, QStringLiteral("sbtNext"));
    auto onLevels = J.UntilTrue(QStringLiteral("the level page"),
                                [&] { return !guard || (pages && pages->ActivePageIndex() == 1); });
    co_await onLevels;
    auto levelsOnto = journey::ExportLevelsOnto(J, guard, DgnLevel);
    co_await levelsOnto;
    // The rest as RunWizard goes through it: the destination typed where it
    // shows, "Dokončit" timed.
    auto exported = TimedWizard(J, WizardTitle, {{QStringLiteral("cbeDestFileName"), QDir(Folder).filePath(FileName)}},
                                Messages, Ms);
    co_await exported;
}

} // namespace

int main(int argc, char** argv)
{
    TDialogBench b;
    b.What = QStringLiteral("design-file export of the active file");
    dialogbench::LinesFirst(b, GrfLevel);
    b.Command = [](journey::TJourney& J, QString, QString Folder, QStringList* Messages, double* Ms) {
        return userExports(J, Folder, Messages, Ms);
    };
    b.Written = FeaturesIn;
    b.Controller = [](const QString&, const QString& Folder, const IGrfFilePtr& File) {
        TExportDGNController controller(File->GetDatabaseName(), File->GetTableName(), QString());
        controller.SetDestFileName(QDir(Folder).filePath(FileName));
        controller.SetMakeDbLink(false);
        TLevelLinkRec link;
        link.GrfLevel.Number = GrfLevel;
        link.GrfLevel.Name = QStringLiteral("Linie");
        link.DGNLevelNumber = DgnLevel;
        controller.SetLevelLinks({link});
        return controller.PerformProcessing() ? FeaturesIn(Folder) : -1;
    };
    b.BaselineName = QStringLiteral("ReadObjects alone");
    b.Baseline = [](const QString&, const QString&, const IGrfFilePtr& File) {
        int read = 0;
        return File->ReadObjects(pmNone, QString(), [&read](const IGrfObjectPtr&) { ++read; }) == lrOK ? read : -1;
    };
    return RunDialogBench(argc, argv, b);
}
