/*
 * Wraps a record change in one archive undo step and obtains the log into which renumbered codes
 * are written. The undo step lasts as long as its object: the constructor opens it and the
 * destructor closes it. The log question loops through name, check and opening, then asks about
 * overwriting when the log already holds changes. The caller's pointer is set just before a
 * successful return.
 */
#include "kernel/browsers/gui/CodeChangesLog.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaManager.h"

namespace {

const QString ChangesPrefix = QStringLiteral("_CHG_");
constexpr int cLogNameWidth = 160;

// A name for the change log: letters, digits and "_" only, as a table name
// the session accepts; the name becomes part of a table name.
bool ValidChangesName(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    for (const QChar c : Name)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    // The session judges the prefixed name, not the typed one: for ABC it is asked about _CHG_ABC.
    // Without a session no name passes.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    return session && session->ValidTableName(ChangesPrefix + Name);
}

} // namespace

// The step keeps its own reference to the archive, so the end reaches the same archive as the
// beginning even if Map hands out another one meanwhile.
TBrowserUndoStep::TBrowserUndoStep(const QString& Caption, const QString& DatabaseName)
    : FArchive(Map ? Map->GetArchive() : nullptr)
{
    if (FArchive)
        FArchive->MemoryBegin(Caption, {DatabaseName}, 0, 0);
}

TBrowserUndoStep::~TBrowserUndoStep()
{
    if (FArchive)
        FArchive->MemoryEnd();
}

bool AskCodeChangesLog(ICodeChangesPtr& Changes)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const std::shared_ptr<ICodeBookMgr> books = tools ? tools->GetCodeBook() : nullptr;
    const QString database = books ? books->GetDatabaseName() : QString();
    for (;;) {
        QString name;
        {
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("Soubor změn"), cLogNameWidth, name, 0, ipRequired);
            if (!dlg.Execute(QStringLiteral("Nahrát změny kódů do souboru?")))
                return false;
        }
        if (!ValidChangesName(name)) {
            MessageWarningFmt(QStringLiteral("Název souboru změn <I>%s</I> není platný!<BR>Použijte jen písmena, "
                                             "číslice a znak \"_\"."),
                              {name});
            continue;
        }
        const QString table = ChangesPrefix + name;
        TIdaError error;
        const ICodeChangesPtr changes =
            TCodeChanges::Open(QStringLiteral("applic"), database, table, QString(), true, error);
        if (!changes) {
            MessageOpenTableError(database, table, error);
            return false;
        }
        const int count = changes->RecordCount();
        // An empty log has nothing to overwrite, so the second question is skipped.
        if (count == 0) {
            Changes = changes;
            return true;
        }
        bool overwrite = true;
        bool append = false;
        TInputEditDlg dlg;
        dlg.AddRadio(QStringLiteral("nalezeno %1 změn").arg(count), 0, overwrite, QStringLiteral("Přepsat?"), 0);
        dlg.AddRadio(QString(), 0, append, QStringLiteral("Přidat?"), 0);
        if (!dlg.Execute(QStringLiteral("Soubor ") + name))
            continue;
        // Clearing waits until the choice is confirmed; if it fails, the caller's pointer still
        // holds its previous log.
        if (overwrite && !changes->Clear()) {
            MessageOpenTableError(database, table, changes->GetLastError());
            return false;
        }
        Changes = changes;
        return true;
    }
}
