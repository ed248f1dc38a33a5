/*
 * Resolves where an import writes by asking the global Map for its services on each call, so
 * nothing is cached here and a missing service gives an empty name or a null pointer. The same
 * session and database names feed the file opening, the existence test, the table chooser and the
 * transaction, which keeps them on one database. A run starts with RefImportDestMaking, opens its
 * files with RefImportDestFile and ends with RefImportDestCommit.
 */
#include "kernel/layers/reference/RefImportDest.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/exchange/Processing.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/import/ImportDlg.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"

#include <QVBoxLayout>

QString RefImportDestSessionName()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetDefaultSession() : QString();
}

QString RefImportDestDatabaseName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRef) : QString();
}

IGrfFilePtr RefImportDestFile(const QString& TableName, const QString& Password, TIdaError& Error)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // ooCanCreate lets the open make a missing table, so even a mere check through this function
    // can create one.
    return TGrfFile::FreeOpen(ltRef, RefImportDestSessionName(), RefImportDestDatabaseName(), TableName, Password,
                              asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                              IdaTableChecks({ooCanCreate}), Error);
}

IidaDatabasePtr RefImportDestDatabase()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(RefImportDestSessionName()) : nullptr;
    return session ? session->DatabaseOpen(RefImportDestDatabaseName()) : nullptr;
}

std::unique_ptr<TWriteTransaction> RefImportDestMaking()
{
    return std::make_unique<TWriteTransaction>(RefImportDestDatabase());
}

void RefImportDestCommit(TWriteTransaction& Making, const QString& Table)
{
    // Commit is tried only on a started transaction; one that never started leaves quietly, as a
    // successful commit does.
    if (!Making.Started() || Making.Commit())
        return;
    // The database is fetched again just for its error text; when that fails, the exception is
    // still raised, with an empty reason.
    const IidaDatabasePtr db = RefImportDestDatabase();
    throw EMsg(TImportRun::MsgCommitFailed, {RefImportDestDatabaseName(), Table, db ? db->GetLastErrorText() : QString()});
}

bool RefImportDestExists(const QString& Table)
{
    const IidaDatabasePtr db = RefImportDestDatabase();
    // A database that cannot be opened counts as holding no table.
    return db && !Table.isEmpty() && db->TableExists(Table);
}

bool RefImportBrowseDest(QString& Table, QString& Password)
{
    // The dialog works on copies, so cancelling leaves the caller's table and password untouched.
    QString database = RefImportDestDatabaseName();
    QString table = Table;
    QString password = Password;
    if (!TOpenTableDlg::Execute(RefImportDestSessionName(), database, table, password, true, TidaFileTypes{ftGrf},
                                true, true))
        return false;
    Table = table;
    Password = password;
    return true;
}

bool RefImportDestAccepted(const QString& Table, const std::function<void(TIdaError&, IGrfFilePtr&)>& Open)
{
    if (Table.isEmpty()) {
        MessageWarning(QStringLiteral("Zadejte prosím název cílové tabulky."));
        return false;
    }
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(RefImportDestSessionName()) : nullptr;
    // Without a session the name cannot be judged, so both cases end in the same warning.
    if (!session || !session->ValidTableName(Table)) {
        MessageWarning(TfrmImport::MsgInvalidTable);
        return false;
    }
    TIdaError error;
    IGrfFilePtr file;
    Open(error, file);
    if (!file) {
        MessageOpenTableError(RefImportDestDatabaseName(), Table, error);
        return false;
    }
    // Only the success of opening matters here; the run opens the file again itself.
    file->Close();
    return true;
}

QVBoxLayout* RefImportSourcePage(QWidget* Owner, QWidget* Page, TcrComboEdit*& Edit, TFileDialog*& Dialog,
                                 const QString& Filter, const std::function<void()>& Browse)
{
    auto* layout = new QVBoxLayout(Page);
    layout->addWidget(TfrmProcessing::PageTitle(QStringLiteral("sttSourceFileName"),
                                                QStringLiteral("Volba zdrojového souboru"), Page));
    Edit = new TcrComboEdit(Page);
    Edit->setObjectName(QStringLiteral("cbeSourceFileName"));
    Edit->SetAllowUserInput(true);
    // Browse is captured by value because the click comes long after this call's reference has
    // ended.
    Edit->OnButtonClick = [Browse](QObject*) { Browse(); };
    layout->addWidget(Edit);
    Dialog = new TFileDialog(QFileDialog::AcceptOpen, TOpenOptions{ofFileMustExist});
    // The window flags are passed along because setParent with the parent alone would reset them
    // and embed the dialog in Owner as a plain child widget.
    Dialog->setParent(Owner, Dialog->windowFlags());
    Dialog->setObjectName(QStringLiteral("odlSourceFile"));
    Dialog->SetFilter(Filter);
    return layout;
}
