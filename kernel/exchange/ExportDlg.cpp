/*
 * Fills the two standard pages of an export wizard and carries their values to and from the export
 * controller. Open has to come before the wizard runs: InitOptions then counts the objects once,
 * LoadOptions shows a page, SaveOptions checks it and hands its values over, and PerformProcessing
 * exports with what was handed over. The counts and the active-source flag decide which choices
 * and buttons are enabled. Without a controller the pages still load, but nothing is stored and
 * the work answers false.
 */
#include "kernel/exchange/ExportDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/grffiles/SelectFile.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

const QString TfrmExport::MsgNoDestination = QStringLiteral("Zadejte prosím umístění a název cílového souboru.");

namespace {

// A count as the choices show it: " (1 234)".
QString countSuffix(int Count)
{
    return QStringLiteral(" (") + FloatToStrGrouped(0, false, Count) + QLatin1Char(')');
}

// The folder part of a typed file name, as the user wrote it; empty when the
// name has none.
QString folderOf(const QString& FileName)
{
    // Only the forward slash separates folders here: "/data/a.shp" gives "/data" and "a.shp" gives
    // an empty string.
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // For "/a.shp" the slash is at 0 and left(0) would be empty, which reads as no folder, so the
    // root is named outright.
    return slash == 0 ? QStringLiteral("/") : FileName.left(slash);
}

bool fileExists(const QString& FileName)
{
    // A folder of that name answers false, so it is not taken for a file that could be emptied.
    return !FileName.isEmpty() && QFileInfo(FileName).isFile();
}

} // namespace

TfrmExport::TfrmExport(QWidget* Owner) : TfrmProcessing(Owner)
{
    {
        QWidget* page = crPage1->widget();
        auto* layout = new QVBoxLayout(page);
        sttSourceTable = PageTitle(QStringLiteral("sttSourceTable"), QStringLiteral("Volba zdrojových dat"), page);
        rbtSelectedObjects = new TcrRadioButton(QStringLiteral("Vybrané objekty "), page);
        rbtSelectedObjects->setObjectName(QStringLiteral("rbtSelectedObjects"));
        rbtAllObjects = new TcrRadioButton(QStringLiteral("Všechny objekty "), page);
        rbtAllObjects->setObjectName(QStringLiteral("rbtAllObjects"));
        auto* group = new QButtonGroup(page);
        group->addButton(rbtSelectedObjects);
        group->addButton(rbtAllObjects);
        rbtSelectedObjects->setChecked(true);
        layout->addWidget(sttSourceTable);
        layout->addWidget(rbtSelectedObjects);
        layout->addWidget(rbtAllObjects);
        layout->addStretch(1);
    }
    {
        const TDestinationPage dest =
            AddDestinationPage(QStringLiteral("sttDestFile"), QStringLiteral("Vyprázdnit soubor před exportem"),
                               QStringLiteral("Odstraní všechny objekty z cílového souboru"));
        crPage2 = dest.Page;
        sttDestFile = dest.Title;
        cbeDestFileName = dest.FileName;
        // Names may be typed without the save dialog, which is why SaveOptions checks the folder
        // itself.
        cbeDestFileName->SetAllowUserInput(true);
        chbClearDestFile = dest.Clear;
    }
    svdDestFile = new TFileDialog(QFileDialog::AcceptSave, TOpenOptions{ofPathMustExist});
    // The window flags are passed on because setParent with a parent alone drops the window type,
    // and the dialog would become a widget inside this form.
    svdDestFile->setParent(this, svdDestFile->windowFlags());
    svdDestFile->setObjectName(QStringLiteral("svdDestFile"));

    cbeDestFileName->OnButtonClick = [this](QObject*) { DestFileNameButtonClick(); };
    // textChanged also fires for setText, so a name chosen in the save dialog updates the check
    // box as a typed one does.
    connect(cbeDestFileName, &QLineEdit::textChanged, this, [this] { DestFileNameChange(); });
}

TfrmExport::~TfrmExport() = default;

void TfrmExport::Open(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword)
{
    // When CreateController raises, the assignment does not happen and the exception goes on to
    // the caller.
    FController = CreateController(aDatabaseName, aTableName, aPassword);
}

void TfrmExport::UpdateButtons()
{
    TfrmProcessing::UpdateButtons();
    // Runs after the base, which sets the captions and "Zpět"; this decides "Další" on every page,
    // the last one included.
    sbtNext->setEnabled(FObjectCount != 0 || FSelectedCount != 0);
}

void TfrmExport::InitOptions()
{
    // Cleared first, so that without a controller both counts stay 0 and "Další" stays disabled.
    FSelectedCount = 0;
    FObjectCount = 0;
    FSourceIsActive = false;
    if (!FController)
        return;
    // A null anywhere in this chain only means that the source is not the active file.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    // The same file exactly, as the layer names it: the selection belongs to it.
    FSourceIsActive = grf && grf->ActiveDatabaseName() == FController->GetSourceDatabaseName() &&
                      grf->ActiveTableName() == FController->GetSourceTableName();
    if (FSourceIsActive) {
        const ISelectFilePtr selection = grf->SelectFile();
        FSelectedCount = selection ? selection->Count() : 0;
        rbtSelectedObjects->setText(rbtSelectedObjects->text() + countSuffix(FSelectedCount));
    }
    if (const IGrfFilePtr source = FController->GetSourceFile())
        FObjectCount = source->GetDroCount();
    rbtAllObjects->setText(rbtAllObjects->text() + countSuffix(FObjectCount));
}

bool TfrmExport::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        // The counts decide the choice, not the controller: 5 selected objects tick the first
        // button, 0 disable it and tick the second.
        const bool selected = FSourceIsActive && FSelectedCount > 0;
        rbtSelectedObjects->setEnabled(selected);
        (selected ? rbtSelectedObjects : rbtAllObjects)->setChecked(true);
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
        const QString name = FController ? FController->GetDestFileName() : QString();
        cbeDestFileName->setText(name);
        // Set here as well as in DestFileNameChange, because setText emits no textChanged when the
        // text stays the same, such as an empty name in an empty edit.
        chbClearDestFile->setEnabled(DestFileExists(name));
        chbClearDestFile->setChecked(FController && FController->GetClearDestFile());
        return true;
    }
    return false;
}

bool TfrmExport::SaveOptions(int PageIndex, bool GoForward)
{
    (void)GoForward;
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        if (FController)
            FController->SetSelectFileUse(rbtSelectedObjects->isChecked());
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
        const QString name = cbeDestFileName->text();
        // The name needs an existing folder and a file part: "a.shp" has no folder and "/out/" no
        // file, so both are refused.
        const QString folder = folderOf(name);
        // A folder alone names no file to write.
        if (folder.isEmpty() || !QFileInfo(folder).isDir() || QFileInfo(name).fileName().isEmpty()) {
            MessageWarning(MsgNoDestination);
            cbeDestFileName->setFocus();
            return false;
        }
        if (FController) {
            FController->SetDestFileName(name);
            // A disabled box means that there is no file to empty; the controller then keeps the
            // setting it had.
            if (chbClearDestFile->isEnabled())
                FController->SetClearDestFile(chbClearDestFile->isChecked());
        }
        return true;
    }
    return false;
}

bool TfrmExport::PerformProcessing()
{
    // RunShowingErrors turns an exception into a shown message and false, since none may leave
    // this hook.
    return FController && RunShowingErrors([this] { return FController->PerformProcessing(); });
}

void TfrmExport::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Called before InitOptions and the first LoadOptions, so the pages show the restored options.
    if (FController)
        FController->LoadConfiguration(Cfg, Section);
}

void TfrmExport::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (FController)
        FController->SaveConfiguration(Cfg, Section);
}

void TfrmExport::DestFileNameButtonClick()
{
    svdDestFile->SetFileName(cbeDestFileName->text());
    // A cancelled dialog leaves the typed name alone.
    if (svdDestFile->Execute())
        cbeDestFileName->setText(svdDestFile->FileName());
}

bool TfrmExport::DestFileExists(const QString& FileName) const
{
    return fileExists(FileName);
}

void TfrmExport::DestFileNameChange()
{
    // Only the enabling changes, not the tick; SaveOptions looks at the enabling before it stores
    // the tick.
    chbClearDestFile->setEnabled(DestFileExists(cbeDestFileName->text()));
}
