/*
 * Adds a page of export parameters to the base export dialog, and collision and password controls
 * to its destination page. The options are kept in the controller: LoadOptions copies them into
 * the widgets of one page and SaveOptions writes them back, with pages recognised by comparing
 * PageIndex with IndexOfPage. Saving the destination page checks the path first, in the order
 * folder, table name, source table, and only then opens the destination, since opening can create
 * it.
 */
#include "kernel/exchange/grf/ExportToGrfDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/ida/IdaIntf.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

const QString TfrmExportToGrf::Caption = QStringLiteral("Export do souboru interního formátu");
const QString TfrmExportToGrf::MsgBadName =
    QStringLiteral("Název cílového grafického souboru obsahuje nepovolené znaky! <BR>Název nesmí obsahovat "
                   "diakritické znaky a podtržítko! <BR>Zadejte prosím název znovu.");

namespace {

// Serves both as the object name and as the key for registration, so Register and Unregister must
// go on using the same constant.
const QString ClassName = QStringLiteral("TfrmExportToGrf");

// Whether the session "local" takes the name as a table name.
bool validTableName(const QString& Name)
{
    // The underscore is ruled out before the engine is asked, so "plan_1" fails whatever
    // ValidTableName would answer.
    if (Name.isEmpty() || Name.contains(u'_'))
        return false;
    // Without a map, a manager or a session the name cannot be checked and counts as not valid.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(TExportGrfController::LocalSession) : nullptr;
    return session && session->ValidTableName(Name);
}

} // namespace

TfrmExportToGrf::TfrmExportToGrf(QWidget* Owner) : TfrmExport(Owner)
{
    setObjectName(ClassName);
    setWindowTitle(Caption);
    svdDestFile->SetFilter(QStringLiteral("NexusDB database files (*.nx3)|*.nx3|All files (*.*)|*.*"));
    svdDestFile->SetDefaultExt(QStringLiteral("nx3"));

    crPage3 = AddPage(QStringLiteral("crPage3"));
    crPage3->SetPageIndex(1);
    {
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        lblExport = new QLabel(QStringLiteral("Exportovat - "), page);
        lblExport->setObjectName(QStringLiteral("lblExport"));
        sttParameters = PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Paramentry exportu"), page);
        chbExportInternalDB = new TcrCheckBox(QStringLiteral("Interní databáze"), page);
        chbExportInternalDB->setObjectName(QStringLiteral("chbExportInternalDB"));
        chbExportDocuments = new TcrCheckBox(QStringLiteral("Dokumentaci objektu"), page);
        chbExportDocuments->setObjectName(QStringLiteral("chbExportDocuments"));
        chbExportUserInfoFile = new TcrCheckBox(QStringLiteral("Informační soubor uživatelů (existující přepsat)"), page);
        chbExportUserInfoFile->setObjectName(QStringLiteral("chbExportUserInfoFile"));
        layout->addWidget(sttParameters);
        layout->addWidget(lblExport);
        layout->addWidget(chbExportInternalDB);
        layout->addWidget(chbExportDocuments);
        layout->addWidget(chbExportUserInfoFile);
        layout->addStretch(1);
    }
    {
        QWidget* page = crPage2->widget();
        // The layout belongs to the inherited page. If it is not a QVBoxLayout the cast gives
        // null; the controls are then still created as children of the page, so later code can use
        // them, but they are not placed.
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        lblCollision = new QLabel(QStringLiteral("Existující objekty :"), page);
        lblCollision->setObjectName(QStringLiteral("lblCollision"));
        rbtRequest = new TcrRadioButton(QStringLiteral("Dotázat se při výskytu"), page);
        rbtRequest->setObjectName(QStringLiteral("rbtRequest"));
        rbtOverwriteAll = new TcrRadioButton(QStringLiteral("Přepsat vše"), page);
        rbtOverwriteAll->setObjectName(QStringLiteral("rbtOverwriteAll"));
        rbtSkipAll = new TcrRadioButton(QStringLiteral("Přeskočit vše"), page);
        rbtSkipAll->setObjectName(QStringLiteral("rbtSkipAll"));
        rbtRenumberAll = new TcrRadioButton(QStringLiteral("Přečíslovat vše"), page);
        rbtRenumberAll->setObjectName(QStringLiteral("rbtRenumberAll"));
        // The group makes these four buttons exclusive among themselves, apart from other radio
        // buttons on the same page.
        auto* group = new QButtonGroup(page);
        for (TcrRadioButton* b : {rbtRequest, rbtOverwriteAll, rbtSkipAll, rbtRenumberAll})
            group->addButton(b);
        rbtRequest->setChecked(true);
        lblPassword = new QLabel(QStringLiteral("Heslo přístupu k souboru"), page);
        lblPassword->setObjectName(QStringLiteral("lblPassword"));
        edtPassword = new TcrEdit(page);
        edtPassword->setObjectName(QStringLiteral("edtPassword"));
        edtPassword->setEchoMode(QLineEdit::Password);
        // Insertion starts before the last item, which therefore stays last. With 5 items in the
        // layout, the seven widgets take positions 4 to 10 and the old last item moves to 11.
        int at = layout ? layout->count() - 1 : 0;
        for (QWidget* w : std::initializer_list<QWidget*>{lblCollision, rbtRequest, rbtOverwriteAll, rbtSkipAll,
                                                          rbtRenumberAll, lblPassword, edtPassword})
            if (layout)
                layout->insertWidget(at++, w);
    }
    // Enabling or disabling the clear box emits no toggled signal, so edits of the path refresh
    // the collision controls as well.
    connect(cbeDestFileName, &QLineEdit::textChanged, this, [this] { UpdateCollision(); });
    connect(chbClearDestFile, &QCheckBox::toggled, this, [this] { UpdateCollision(); });
}

TfrmExportToGrf::~TfrmExportToGrf() = default;

void TfrmExportToGrf::Register()
{
    RegisterExportDialog<TfrmExportToGrf>(ClassName, QStringLiteral("Tools\\Grf\\ActiveFile\\Export\\Grf"));
}

void TfrmExportToGrf::Unregister() { RegisterExchangeDialog(ClassName, nullptr); }

IExportGrfControllerPtr TfrmExportToGrf::GrfController() const
{
    // IExportController is a virtual base, so only a dynamic cast can go down from it. The result
    // is null when there is no controller or it is of another kind.
    return std::dynamic_pointer_cast<IExportGrfController>(Controller());
}

IExportControllerPtr TfrmExportToGrf::CreateController(const QString& aDatabaseName, const QString& aTableName,
                                                       const QString& aPassword)
{
    // SaveOptions casts the controller back to TExportGrfController to call IsSourcePath, so the
    // object made here must be of that class or derived from it.
    return std::make_shared<TExportGrfController>(aDatabaseName, aTableName, aPassword);
}

bool TfrmExportToGrf::DestFileExists(const QString& FileName) const
{
    // For C:/maps/town.nx3 the table is "town" and the database is the folder C:/maps.
    const QString table = TExportGrfController::TableOfPath(FileName);
    const QString database = TExportGrfController::DatabaseOfPath(FileName);
    // Asked as the name is typed: a folder without a store gets none.
    if (table.isEmpty() || !QFileInfo(database).isDir() || !TExportGrfController::HoldsStore(database))
        return false;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida && ida->TableExists(TExportGrfController::LocalSession, database, table);
}

void TfrmExportToGrf::UpdateCollision()
{
    // How to treat existing objects matters only if the destination keeps them, so the choice is
    // open just while the clear box is enabled and unchecked. The password stays editable in both
    // cases, because opening the file needs it either way.
    const bool enabled = chbClearDestFile->isEnabled() && !chbClearDestFile->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCollision, rbtRequest, rbtOverwriteAll, rbtSkipAll, rbtRenumberAll})
        w->setEnabled(enabled);
}

bool TfrmExportToGrf::LoadOptions(int PageIndex, bool& SkipPage)
{
    const IExportGrfControllerPtr c = GrfController();
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage3)) {
        if (c) {
            chbExportInternalDB->setChecked(c->GetExportInternalDB());
            chbExportDocuments->setChecked(c->GetExportDocuments());
            chbExportUserInfoFile->setChecked(c->GetExportUserInfoFile());
        }
        return true;
    }
    // The base goes first so that UpdateCollision sees the clear box in the state the base leaves
    // it in.
    const bool handled = TfrmExport::LoadOptions(PageIndex, SkipPage);
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage2)) {
        UpdateCollision();
        // With no controller, or with a value not listed here, the dialog falls back to asking at
        // each collision.
        switch (c ? c->GetGlobalCollision() : gcsRequest) {
        case gcsOverwriteAll:
            rbtOverwriteAll->setChecked(true);
            break;
        case gcsSkipAll:
            rbtSkipAll->setChecked(true);
            break;
        case gcsInsertAll:
            rbtRenumberAll->setChecked(true);
            break;
        default:
            rbtRequest->setChecked(true);
            break;
        }
        if (c)
            edtPassword->setText(c->GetDestPassword());
    }
    return handled;
}

bool TfrmExportToGrf::SaveOptions(int PageIndex, bool GoForward)
{
    const IExportGrfControllerPtr c = GrfController();
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage3)) {
        if (c) {
            c->SetExportInternalDB(chbExportInternalDB->isChecked());
            c->SetExportDocuments(chbExportDocuments->isChecked());
            c->SetExportUserInfoFile(chbExportUserInfoFile->isChecked());
        }
        return true;
    }
    // GoForward matters only to the base; the checks below run in both directions. The base is not
    // called for crPage2, so this branch has to store the path and the clear flag itself.
    if (PageIndex != pgcProcessingOptions->IndexOfPage(crPage2))
        return TfrmExport::SaveOptions(PageIndex, GoForward);
    const QString name = cbeDestFileName->text();
    const QFileInfo info(name);
    // A path ending in a slash has an empty file name and is refused. A bare "town.nx3" passes, as
    // its folder is the current directory.
    if (name.isEmpty() || !info.dir().exists() || info.fileName().isEmpty()) {
        MessageWarning(MsgNoDestination);
        cbeDestFileName->setFocus();
        return false;
    }
    // completeBaseName cuts only the last extension: "town.v2.nx3" is checked as "town.v2".
    if (!validTableName(info.completeBaseName())) {
        MessageWarning(MsgBadName);
        cbeDestFileName->setFocus();
        return false;
    }
    if (!c)
        return false;
    // Emptying the source before reading it would lose its objects.
    if (std::dynamic_pointer_cast<TExportGrfController>(c)->IsSourcePath(name)) {
        MessageWarning(TExportGrfController::MsgSameAsSource);
        cbeDestFileName->setFocus();
        return false;
    }
    // Path and password must be set before GetDestFile, which opens the destination they describe.
    // Both stay in the controller even if opening fails.
    c->SetDestFileName(name);
    c->SetDestPassword(edtPassword->text());
    TIdaError error;
    // Opening now reports a failure while the user can still correct the path or password. The
    // controller keeps the opened file for later calls with the same table.
    if (!c->GetDestFile(error)) {
        MessageOpenTableError(c->GetDestDatabaseName(), c->GetDestTableName(), error);
        return false;
    }
    // While the box is disabled, its check mark is ignored and the controller keeps its earlier
    // setting.
    if (chbClearDestFile->isEnabled())
        c->SetClearDestFile(chbClearDestFile->isChecked());
    // The choice is stored even when the buttons are disabled. Renumbering is held as
    // gcsInsertAll, the same pairing LoadOptions uses.
    if (rbtOverwriteAll->isChecked())
        c->SetGlobalCollision(gcsOverwriteAll);
    else if (rbtSkipAll->isChecked())
        c->SetGlobalCollision(gcsSkipAll);
    else if (rbtRenumberAll->isChecked())
        c->SetGlobalCollision(gcsInsertAll);
    else
        c->SetGlobalCollision(gcsRequest);
    return true;
}
