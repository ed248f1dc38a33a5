/*
 * Moves the settings of an import between the wizard's first and destination pages, the dialog's
 * fields and the controller. Open has to run first: it creates the controller and decides whether
 * the destination is fixed, and the other hooks go by both. InitOptions then fills the controls,
 * LoadOptions prepares the destination page on entry, SaveOptions checks a page and hands it to
 * the controller, and PerformProcessing starts the run. The destination lives in FDatabaseName and
 * FTableName; the text in its edit is only derived from them and is not read back.
 */
#include "kernel/exchange/import/ImportDlg.h"

#include "kernel/base/DbActions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/objects/MapObject.h"


#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

const QString TfrmImport::SectionKnown = QStringLiteral("KnownDestFileName");
const QString TfrmImport::SectionUnknown = QStringLiteral("UnknownDestFileName");
const QString TfrmImport::MsgNoSource = QStringLiteral("Zadejte prosím umístění a název zdrojového souboru.");
const QString TfrmImport::MsgSourceMissing = QStringLiteral("Zdrojový soubor <I>%s</I> neexistuje.");
const QString TfrmImport::MsgInvalidTable =
    QStringLiteral("Název cílové tabulky obsahuje nepovolené znaky. <BR>Zadejte prosím název znovu.");
const QString TfrmImport::MsgNoDestination = QStringLiteral("Zadejte prosím databázi a název cílové tabulky.");
const QString TfrmImport::MsgNoDatabase = QStringLiteral("Neexistuje cílová databáze!");

namespace {

// The first %s takes the class name of the dialog, the second the text of the exception.
const QString msgUnexpected = QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s");

// A name the user may have meant as a file: not empty and free of the
// characters no file name holds.
bool validFileName(const QString& Name)
{
    // Slashes, backslashes and colons are left out of the set on purpose of use: a full path such
    // as "C:\data\town.txt" has to pass.
    static const QString forbidden = QStringLiteral("<>\"[]|");
    if (Name.isEmpty())
        return false;
    for (QChar c : Name)
        if (forbidden.contains(c))
            return false;
    return true;
}

std::shared_ptr<IidaManager> ida()
{
    return Map ? Map->GetIda() : nullptr;
}

IidaSessionPtr defaultSession()
{
    const std::shared_ptr<IidaManager> m = ida();
    return m ? m->GetSession(m->GetDefaultSession()) : nullptr;
}

bool tableExists(const QString& Database, const QString& Table)
{
    // Empty names are answered here with false, so the manager is asked only about a complete
    // database and table.
    const std::shared_ptr<IidaManager> m = ida();
    return m && !Database.isEmpty() && !Table.isEmpty() && m->TableExists(m->GetDefaultSession(), Database, Table);
}

IGrfAppInterfacePtr grfApp()
{
    // Any link of this chain may be missing; the result is then null and the callers have to test
    // it.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

// Dialog comes by reference, so typeid gives the class of the concrete dialog and not QObject.
void showUnexpected(const QObject& Dialog, const std::exception& E)
{
    MessageErrorFmt(msgUnexpected, {ClassNameOf(typeid(Dialog)), ExceptionText(E)});
}

} // namespace

TfrmImport::TfrmImport(QWidget* Owner) : TfrmProcessing(Owner)
{
    {
        QWidget* page = crPage1->widget();
        auto* layout = new QVBoxLayout(page);
        sttSourceFileName =
            PageTitle(QStringLiteral("sttSourceFileName"), QStringLiteral("Volba zdrojového souboru"), page);
        cbeSourceFileName = new TcrComboEdit(page);
        cbeSourceFileName->setObjectName(QStringLiteral("cbeSourceFileName"));
        cbeSourceFileName->SetAllowUserInput(true);
        layout->addWidget(sttSourceFileName);
        layout->addWidget(cbeSourceFileName);
        layout->addStretch(1);
    }
    {
        const TDestinationPage dest =
            AddDestinationPage(QStringLiteral("sttDestFileName"), QStringLiteral("Vyprázdnit soubor před importem"),
                               QStringLiteral("Odstraní všechny objekty z cílového grafického souboru"));
        crPage2 = dest.Page;
        sttDestFileName = dest.Title;
        cbeDestFileName = dest.FileName;
        // The destination is chosen with the button; the text only shows it.
        cbeDestFileName->SetAllowUserInput(false);
        chbClearDestFile = dest.Clear;
    }
    // The dialog is made without an owner and adopted afterwards. Qt's setParent with a parent
    // alone would clear the window flags and turn it into an embedded child, so its own flags are
    // passed back in.
    opdSourceFile = new TFileDialog(QFileDialog::AcceptOpen, TOpenOptions{ofFileMustExist, ofPathMustExist});
    opdSourceFile->setParent(this, opdSourceFile->windowFlags());
    opdSourceFile->setObjectName(QStringLiteral("opdSourceFile"));
    opdSourceFile->SetFilter(QStringLiteral("All files (*.*)|*.*"));

    cbeSourceFileName->OnButtonClick = [this](QObject*) { cbeSourceFileNameButtonClick(); };
    cbeDestFileName->OnButtonClick = [this](QObject*) { cbeDestFileNameButtonClick(); };
}

TfrmImport::~TfrmImport() = default;

void TfrmImport::Open(TLayerType aLayerType, const QString& aDatabaseName, const QString& aTableName)
{
    const TImportControllerClass create = ControllerClass();
    // Without a controller class FController stays null, which is why the later hooks test it
    // before use.
    if (create)
        FController = create(aLayerType);
    FKnownDestFileName = false;
    FChangeDestFileName = false;
    // A section set beforehand is respected. Otherwise the name of the concrete class is taken, so
    // two kinds of import do not share their settings.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = ClassNameOf(typeid(*this));
    // Both names are needed; one alone counts as an unknown destination and is not taken over.
    if (!aDatabaseName.isEmpty() && !aTableName.isEmpty()) {
        // The suffix is appended to what the section already holds, so Open belongs once to a
        // dialog: "Import" becomes "Import\KnownDestFileName".
        FormStorage.Section += QLatin1Char('\\') + SectionKnown;
        FDatabaseName = aDatabaseName;
        FTableName = aTableName;
        FKnownDestFileName = true;
    } else {
        FormStorage.Section += QLatin1Char('\\') + SectionUnknown;
    }
}

TcrPage* TfrmImport::AddImportPage(const QString& Name)
{
    TcrPage* page = AddPage(Name);
    // The new page takes the index of the destination page and pushes it back by one. Pages added
    // in turn thus keep their order: with A and then B the wizard runs source, A, B, destination.
    page->SetPageIndex(pgcProcessingOptions->IndexOfPage(crPage2));
    return page;
}

QString TfrmImport::DefaultDestTableName()
{
    // Only the last extension goes: "D:/in/town.2020.txt" proposes "town.2020". The name comes
    // from the controller, so the source page must have been saved first.
    return FController ? QFileInfo(FController->GetSourceFileName()).completeBaseName() : QString();
}

int TfrmImport::LastPageIndex()
{
    // This counts on the destination page being the last one. With four pages it has index 3, and
    // the wizard finishes on index 2.
    if (FKnownDestFileName)
        return pgcProcessingOptions->PageCount() - 2;
    return TfrmProcessing::LastPageIndex();
}

void TfrmImport::ShowDestFileName()
{
    // The ".nx3" is for display only; FTableName is kept without it.
    cbeDestFileName->setText(FDatabaseName + QStringLiteral("->") + FTableName + QStringLiteral(".nx3"));
}

void TfrmImport::EnableClearDestFile()
{
    // The enabled state is more than looks: SaveOptions passes the tick on only while the box is
    // enabled.
    chbClearDestFile->setEnabled(tableExists(FDatabaseName, FTableName));
}

void TfrmImport::ReadPermitLevels()
{
    // The list is emptied first, so a destination that cannot be had or has no readable level
    // table leaves no permitted levels. The caller must have checked FController.
    FPermitLevels.clear();
    const IGrfFilePtr dest = FController->GetDestFile();
    if (!dest)
        return;
    auto levels = NewMapObject<TObjLevels>();
    if (!dest->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels))
        return;
    const IGrfAppInterfacePtr app = grfApp();
    for (int i = 0; i < levels->LevelCount(); ++i) {
        const tGrfLevelRec level = levels->GetLevelRec(i);
        // With no application interface there is nobody to ask, and the level is taken as
        // permitted.
        if (!app) {
            FPermitLevels.append(level);
            continue;
        }
        QString logText;
        // Both the right to the action on the level and the access to this table are required. A
        // refused level is left out silently; the reason in logText is dropped.
        if (app->GetActionLevelPermited(dbaGrfImport, level.Number) &&
            app->FileAccessAction(FTableName, level.Number, dbaGrfImport, logText))
            FPermitLevels.append(level);
    }
}

void TfrmImport::InitOptions()
{
    if (!FController)
        return;
    const QString source = FController->GetSourceFileName();
    // A stored name that could not be a file leaves the edit untouched.
    if (validFileName(source))
        cbeSourceFileName->setText(source);
    if (FKnownDestFileName) {
        // The controller needs the names before ReadPermitLevels, which asks it for the
        // destination file. Emptying is switched off here because a known destination has no page
        // on which the user could decline it.
        FController->SetDestDatabaseName(FDatabaseName);
        FController->SetDestTableName(FTableName);
        FController->SetClearDestFile(false);
        ReadPermitLevels();
        return;
    }
    // With an unknown destination the dialog starts from what the controller holds.
    FDatabaseName = FController->GetDestDatabaseName();
    FTableName = FController->GetDestTableName();
    if (!FTableName.isEmpty())
        ShowDestFileName();
    EnableClearDestFile();
    chbClearDestFile->setChecked(FController->GetClearDestFile());
}

bool TfrmImport::LoadOptions(int PageIndex, bool& SkipPage)
{
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPage2))
        return true;
    if (FKnownDestFileName) {
        SkipPage = true;
        return true;
    }
    try {
        // Until the user picks a table with the button, the proposal is made anew on every entry
        // to the page, so it follows a source changed by going back. The database is not touched.
        if (!FChangeDestFileName) {
            FTableName = DefaultDestTableName();
            if (!FTableName.isEmpty())
                ShowDestFileName();
        }
        EnableClearDestFile();
        chbClearDestFile->setChecked(FController && FController->GetClearDestFile());
    } catch (const std::exception& e) {
        // The error is shown, yet the page still opens, so the user can choose a destination by
        // hand.
        showUnexpected(*this, e);
    }
    return true;
}

bool TfrmImport::SaveOptions(int PageIndex, bool GoForward)
{
    (void)GoForward;
    try {
        if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
            const QString source = cbeSourceFileName->text();
            // isFile also turns down a folder, which exists but cannot be imported.
            if (!source.isEmpty() && QFileInfo(source).isFile()) {
                if (FController)
                    FController->SetSourceFileName(source);
                return true;
            }
            // A name that leads nowhere is told apart from no name at all.
            if (!source.isEmpty())
                MessageWarning(Format(MsgSourceMissing, {source}));
            else
                MessageWarning(MsgNoSource);
            return false;
        }
        if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
            const IidaSessionPtr session = defaultSession();
            // The session is tested first because the database check goes through it. An empty
            // table name is caught here, so the next check sees only real names.
            if (!session || FDatabaseName.isEmpty() || !session->DatabaseExists(FDatabaseName) ||
                FTableName.isEmpty()) {
                MessageWarning(MsgNoDestination);
                return false;
            }
            if (!session->ValidTableName(FTableName)) {
                MessageWarning(MsgInvalidTable);
                return false;
            }
            if (!FController)
                return false;
            // Names and password go in before GetDestFile below, which has to work with the new
            // destination.
            FController->SetDestTableName(FTableName);
            FController->SetDestDatabaseName(FDatabaseName);
            FController->SetDestPassword(FPassword);
            // When the box is disabled, the controller keeps the value it had.
            if (chbClearDestFile->isEnabled())
                FController->SetClearDestFile(chbClearDestFile->isChecked());
            try {
                // The file itself is not used. Asking for it here lets a destination that raises
                // an error be reported while the user is still on the page that can correct it.
                FController->GetDestFile();
            } catch (const Exception& e) {
                // Shown as it stands, percent signs included.
                MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
                return false;
            }
            return true;
        }
    } catch (const std::exception& e) {
        showUnexpected(*this, e);
    }
    // Reached for a page not handled above and after an exception; both keep the settings from
    // counting as saved.
    return false;
}

bool TfrmImport::PerformProcessing()
{
    return FController && RunShowingErrors([this] {
               FController->PerformProcessing(pmProgress);
               // A run that its user broke off, or whose source was
               // unreadable, is not reported as done.
               const auto* base = dynamic_cast<const TImportController*>(FController.get());
               // A controller not derived from TImportController cannot tell whether it completed,
               // so returning without an exception counts as done.
               return !base || base->Completed();
           });
}

void TfrmImport::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // The dialog stores nothing of its own here; the controller reads and writes the settings
    // under the given section.
    if (FController)
        FController->LoadConfiguration(Cfg, Section);
}

void TfrmImport::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (FController)
        FController->SaveConfiguration(Cfg, Section);
}

void TfrmImport::cbeSourceFileNameButtonClick()
{
    opdSourceFile->SetFileName(cbeSourceFileName->text());
    // Cancelling leaves the typed text as it was.
    if (opdSourceFile->Execute())
        cbeSourceFileName->setText(opdSourceFile->FileName());
}

void TfrmImport::cbeDestFileNameButtonClick()
{
    // The table dialog starts from a database, so an empty name is refused before it opens.
    if (FDatabaseName.isEmpty()) {
        MessageError(MsgNoDatabase);
        return;
    }
    const std::shared_ptr<IidaManager> m = ida();
    if (!TOpenTableDlg::Execute(m ? m->GetDefaultSession() : QString(), FDatabaseName, FTableName, FPassword, true,
                                TidaFileTypes{ftGrf}, true, true))
        return;
    ShowDestFileName();
    EnableClearDestFile();
    // Set only after a confirmed choice: from now on LoadOptions stops replacing the table with
    // the name of the source.
    FChangeDestFileName = true;
}
