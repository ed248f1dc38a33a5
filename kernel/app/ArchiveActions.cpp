/*
 * Puts commands over a two-table archive, one table of actions and one of their changes, into the
 * tools menu. The constructor makes the actions, Activate arranges them in the submenu,
 * RefreshRights and UpdateActions decide what shows and what can be clicked, and the Execute
 * methods ask Allowed again before they touch anything. Viewing ends in Browse, which hands a base
 * name to a browser made by class name; moving ends in MoveActions. Table names tie the parts
 * together: a base name with "_Act" or "_Db" added names a table, and the popup takes such names
 * apart again.
 */
#include "kernel/app/ArchiveActions.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

// Looking at an archive, live or deferred, asks for this right; packing, deleting and moving ask
// for AdminRight. Neither includes the other here, so a user may hold just one of them.
const QStringList TArchiveActions::ShowRight = {QStringLiteral("Tools"), QStringLiteral("DbArchive"),
                                                QStringLiteral("Show")};
const QStringList TArchiveActions::AdminRight = {QStringLiteral("Tools"), QStringLiteral("DbArchive"),
                                                 QStringLiteral("Admin")};
// The browsers are known here by name alone: the same strings serve to require the class, to test
// whether it is registered and to create it, so they must match the registered names exactly.
const QString TArchiveActions::ActBrowserClass = QStringLiteral("TArchiveActDlg");
const QString TArchiveActions::DbBrowserClass = QStringLiteral("TArchiveDbDlg");
const QString TArchiveActions::ArchiveSession = QStringLiteral("applic");

namespace {

const QString cCategory = QStringLiteral("Nástroje");
// The base name under which the browsers find the live archive.
const QString cLiveArchive = QStringLiteral("Archive");
const QString cNoShowAct = QStringLiteral("Nemáte právo prohlížet archiv akcí");
const QString cNoShowDb = QStringLiteral("Nemáte právo prohlížet archiv změn");
const QString cNoAdmin = QStringLiteral("Nemáte právo provádět administraci archivu akcí");
const QString cInterruptQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

// Without the separator the whole text comes back, so a bare "Archive" is recognised as the live
// archive just like "Archive_Act".
QString BeforeFirst(const QString& S, QChar C)
{
    const qsizetype i = S.indexOf(C);
    return i < 0 ? S : S.left(i);
}

// The last separator counts, because a base name may hold underscores itself: "Old_2_Act" gives
// "Act". Without a separator the whole text is the answer.
QString AfterLast(const QString& S, QChar C)
{
    const qsizetype i = S.lastIndexOf(C);
    return i < 0 ? S : S.mid(i + 1);
}

// The counterpart of AfterLast: "Old_2_Act" gives "Old_2". Unlike the other two it answers empty
// when the separator is missing, since then no base name stands before a suffix.
QString BeforeLast(const QString& S, QChar C)
{
    const qsizetype i = S.lastIndexOf(C);
    return i < 0 ? QString() : S.left(i);
}

} // namespace

TArchiveActions::TArchiveActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("ArchiveActions"));
    A_ArchiveAct = AddAction(QStringLiteral("A_ArchiveAct"), cCategory, QStringLiteral("Archiv akcí ..."),
                             QStringLiteral("Seznam akcí archivu databázových změn"), 467, 0);
    A_ArchiveDb = AddAction(QStringLiteral("A_ArchiveDb"), cCategory, QStringLiteral("Archiv změn ..."),
                            QStringLiteral("Seznam elementárních databázových změn"), -1, 0);
    A_ArchivePack = AddAction(QStringLiteral("A_ArchivePack"), cCategory, QStringLiteral("Pakování archivu"),
                              QStringLiteral("Zmenší fyzickou velikost archivního souboru\n"
                                             "Je účinné po odložení části archivu do jiného souboru"),
                              464, 0);
    A_ArchiveClear = AddAction(QStringLiteral("A_ArchiveClear"), cCategory, QStringLiteral("Vymazání archivu"),
                               QStringLiteral("Vyprázdní archivní soubor bez možnosti návratu"), 39, 0);
    A_ArchiveMove = AddAction(QStringLiteral("A_ArchiveMove"), cCategory, QStringLiteral("Vyjmutí akcí do jiné tabulky"),
                              QStringLiteral("Přesunutí archivních akcí do jiné tabulky"), 136, 0);
    A_OldArchives = AddAction(QStringLiteral("A_OldArchives"), cCategory, QStringLiteral("Odložené archivy"),
                              QStringLiteral("Staré odložené archivy"), -1, 0);
    // A_OldArchives gets no handler, because it only carries a submenu; Activate gives it a popup
    // callback that fills the list.
    connect(A_ArchiveAct, &QAction::triggered, this, &TArchiveActions::A_ArchiveActExecute);
    connect(A_ArchiveDb, &QAction::triggered, this, &TArchiveActions::A_ArchiveDbExecute);
    connect(A_ArchivePack, &QAction::triggered, this, &TArchiveActions::A_ArchivePackExecute);
    connect(A_ArchiveClear, &QAction::triggered, this, &TArchiveActions::A_ArchiveClearExecute);
    connect(A_ArchiveMove, &QAction::triggered, this, &TArchiveActions::A_ArchiveMoveExecute);
    // The browsers of the archive are pieces of their own.
    RequireClass(A_ArchiveAct, ActBrowserClass);
    RequireClass(A_ArchiveDb, DbBrowserClass);
    // Handed over as a function, not as a value worked out here, so the answer can follow the
    // state of Map and the server client after construction.
    const auto database = [] { return Map && Map->GetIda() && !ArchiveDatabase().isEmpty(); };
    const QString noDatabase = QStringLiteral("Databáze archivu není k dispozici");
    for (QAction* a : {A_ArchivePack, A_ArchiveClear, A_ArchiveMove, A_OldArchives})
        RequirePiece(a, database, noDatabase);
}

// Without a main menu or its tools item nothing is added; the actions still exist, so the other
// methods can go on using them.
void TArchiveActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    if (!tools)
        return;
    const IMapMenuItemPtr archive = tools->Add(mikItem, QString(), 0.8);
    archive->SetCaption(QStringLiteral("Archiv"));
    archive->Add(mikItem)->SetAction(A_ArchiveAct);
    archive->Add(mikItem)->SetAction(A_ArchiveDb);
    const IMapMenuItemPtr old = archive->Add(mikItem);
    old->SetAction(A_OldArchives);
    // The list is read when the menu opens, not here, so tables created by a later move appear
    // without building the menu again.
    old->SetOnPopup([this](QMenu* Menu) { OnOldArchivePopup(Menu); });
    archive->Add(mikSeparator);
    archive->Add(mikItem)->SetAction(A_ArchiveMove);
    archive->Add(mikItem)->SetAction(A_ArchiveClear);
    archive->Add(mikItem)->SetAction(A_ArchivePack);
}

void TArchiveActions::UpdateActions()
{
    // The product of the two sets is their intersection: one running mode that belongs to the
    // editing modes is enough to block the commands. Without a mode manager no editing is assumed.
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const bool editing = omd && !(omd->RunningModes() * EditingOperatingModes).IsEmpty();
    const bool free = !IsAppState(asProcess) && !editing;
    // Visibility comes from RefreshRights, so a command hidden for lack of a right is also kept
    // disabled here. Rights must therefore be refreshed before this result means anything.
    for (QAction* a : {A_ArchiveAct, A_ArchiveDb, A_ArchiveMove, A_ArchiveClear, A_ArchivePack})
        a->setEnabled(free && a->isVisible());
}

// Without a rights manager both flags are false and all six actions vanish.
void TArchiveActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const bool show = Rights && Rights->HasRight(ShowRight);
    const bool admin = Rights && Rights->HasRight(AdminRight);
    A_ArchiveAct->setVisible(show);
    A_ArchiveDb->setVisible(show);
    A_OldArchives->setVisible(show);
    A_ArchivePack->setVisible(admin);
    A_ArchiveClear->setVisible(admin);
    A_ArchiveMove->setVisible(admin);
}

// An empty answer is the sign for "no archive to work on". The commands that change tables and the
// popup test for it and stop before they reach the data manager.
QString TArchiveActions::ArchiveDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

// Asked at the moment of execution, independent of what the menu shows. A missing administration
// service or rights manager counts as a refusal, and the user is told so with the text given.
bool TArchiveActions::Allowed(const QStringList& Right, const QString& Refusal)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    if (rights && rights->HasRight(Right))
        return true;
    MessageWarning(Refusal);
    return false;
}

// TableName is the base name without its suffix, such as "Archive" or "Old_2"; the class chosen
// tells which table of the pair is meant. The change browser alone also gets a GroupId.
void TArchiveActions::Browse(const QString& ClassName, const QString& TableName)
{
    QVariantMap params;
    params[QStringLiteral("DatabaseName")] = ArchiveDatabase();
    params[QStringLiteral("TableName")] = TableName;
    if (ClassName == DbBrowserClass)
        params[QStringLiteral("GroupId")] = 0;
    RunClassCreator(ClassName, params, QStringLiteral("TArchiveActions"));
}

void TArchiveActions::A_ArchiveActExecute()
{
    if (Allowed(ShowRight, cNoShowAct))
        Browse(ActBrowserClass, cLiveArchive);
}

void TArchiveActions::A_ArchiveDbExecute()
{
    if (Allowed(ShowRight, cNoShowDb))
        Browse(DbBrowserClass, cLiveArchive);
}

// Packs the action table first, then the change table. A failure of the first does not keep the
// second from being tried, but either failure suppresses the closing success message.
void TArchiveActions::A_ArchivePackExecute()
{
    if (!Allowed(AdminRight, cNoAdmin))
        return;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const QString database = ArchiveDatabase();
    if (!ida || database.isEmpty())
        return;
    const IidaSessionPtr session = ida->SessionOpen(ArchiveSession);
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db) {
        MessageError(QStringLiteral("Databázi archivu nelze otevřít: ") + ida->GetLastErrorText());
        return;
    }
    // Declared outside the block because the block ends the progress display, and the success
    // message must come after that.
    bool packed = false;
    {
        ProgressInit(pmProgress, 2, QStringLiteral("Stlačení archivu"), cInterruptQuestion);
        // The guard closes the display on every way out of the block, the return after an
        // interruption included.
        const auto done = qScopeGuard([] { ProgressDone(); });
        packed = db->TablePack(cArchiveActTable, QString());
        if (!packed)
            ProgressError(QStringLiteral("Chyba při stlačení Archive_Act - ") + db->GetLastErrorText());
        ProgressIncrement(1);
        // The interruption is looked at only between the two tables. The first table stays packed
        // then, and no success message is shown.
        if (ProgressInterrupted())
            return;
        if (!db->TablePack(cArchiveDbTable, QString())) {
            packed = false;
            ProgressError(QStringLiteral("Chyba při stlačení Archive_Db - ") + db->GetLastErrorText());
        }
        ProgressIncrement(1);
    }
    // The errors stay in the progress display; a clean run says so itself.
    if (packed)
        MessageInfo(QStringLiteral("Archiv byl stlačen."));
}

void TArchiveActions::A_ArchiveClearExecute()
{
    if (!Allowed(AdminRight, cNoAdmin))
        return;
    // The question comes after the right is checked and before anything is looked up; a refusal
    // leaves both tables as they were.
    if (!MessageQuestion(QStringLiteral("Opravdu vymazat soubory archivu bez možnosti obnovy?<br>"
                                        "(Tabulky archivu nesmí používat nikdo jiný)")))
        return;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const QString database = ArchiveDatabase();
    if (!ida || database.isEmpty())
        return;
    // The tables are deleted one by one with no transaction around them. An error on the action
    // table is reported and the change table is still tried, so one of them may remain.
    for (const QString& table : {cArchiveActTable, cArchiveDbTable})
        if (!ida->TableDelete(ArchiveSession, database, table))
            MessageError(QStringLiteral("Chyba při mazání tabulky ") + table + QStringLiteral(": ") +
                         ida->GetLastErrorText());
}

// The name becomes the front part of two table names, so the rules are strict. "Old_2" passes;
// "Archive_2" is refused because its part before the first underscore is the live base, while
// "Archive2" passes.
QString TArchiveActions::DeferredNameError(const QString& Name)
{
    if (Name.isEmpty())
        return QStringLiteral("Jméno souboru není zadáno");
    // isDigit and isLetter also accept characters of other scripts and letters with diacritics, so
    // each is paired with the ASCII limit. "č" is a letter, but its code 269 is not below 128, so
    // it is refused.
    for (QChar c : Name)
        if (!(c.isDigit() && c.unicode() < 128) && !(c.isLetter() && c.unicode() < 128) && c != QLatin1Char('_'))
            return QStringLiteral("Jméno souboru smí obsahovat jen písmena bez diakritiky, číslice a znak _");
    // Tables of that base would be the live archive or hidden among it.
    if (BeforeFirst(Name, QLatin1Char('_')).compare(cLiveArchive, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Jméno Archive patří aktuálnímu archivu");
    return QString();
}

// Example at 14:30 today: choosing today gives 14:30, so everything up to this moment moves;
// choosing yesterday gives yesterday 0:00, so what was updated during yesterday stays.
TDateTime TArchiveActions::MoveLimit(TDateTime Day, TDateTime Now)
{
    return DateOf(Day) == DateOf(Now) ? Now : DateOf(Day);
}

bool TArchiveActions::MoveActions(const IidaDatabasePtr& Database, const IArchiveActFilePtr& Src,
                                  const IArchiveDbFilePtr& DbSrc, const IArchiveActFilePtr& Dst,
                                  const IArchiveDbFilePtr& DbDst, TDateTime Limit, int& Moved, QString& Error)
{
    // Both results are reset first, so the caller gets a count of 0 and a meaningful Error even
    // when the call stops before the walk.
    Moved = 0;
    Error.clear();
    if (!Database || !Src || !DbSrc || !Dst || !DbDst) {
        Error = QStringLiteral("Tabulky archivu nejsou otevřeny");
        return false;
    }
    // The numbers first: the walk then changes the table it came from.
    QList<int32_t> groups;
    const IidaDataSourcePtr source = Src->GetDataSource();
    const int groupField = source ? source->FieldIndex(QStringLiteral("GroupId")) : -1;
    if (groupField < 0) {
        Error = QStringLiteral("Tabulku Archive_Act nelze číst");
        return false;
    }
    // Only the group numbers are collected; the full record is read again when its turn comes. The
    // limit itself is included, and an empty result is no error: the walk then has nothing to do
    // and the answer is true.
    const TReadResult read =
        Src->ReadRecords(pmNone, QString(), QStringLiteral("UpdateTime<=") + DateTimeToSqlStr(Limit), false,
                         rdBackward, [&](void* Rec) { groups << source->GetTrueValue(Rec, groupField).toInt(); });
    if (read == lrError) {
        Error = QStringLiteral("Tabulku Archive_Act nelze číst: ") + Src->GetLastErrorStr();
        return false;
    }
    ProgressInit(pmProgress, int(groups.size()), QStringLiteral("Přesouvání archivních záznamů"), cInterruptQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    for (int32_t old : groups) {
        // Interruption is checked between actions, outside any transaction. It ends the walk with
        // the answer true, and Moved tells how far it came.
        if (ProgressInterrupted())
            break;
        TArchiveActRec act;
        if (!Src->Read(old, act))
            continue; // gone meanwhile
        // The number is asked for anew for each action, after the previous one was committed, so
        // that it takes account of the groups already written to Dst.
        const int32_t fresh = Dst->FreeGroupId();
        TArchiveActRec copy = act;
        copy.GroupId = fresh;
        // A number of 0 or less means none could be had. It is tested first, so no transaction is
        // left open when the method returns here.
        if (fresh <= 0 || !Database->TransactionStart(false)) {
            Error = QStringLiteral("Akci %1 nelze přesunout: ").arg(old) + Database->GetLastErrorText();
            return false;
        }
        // The order matters: each step runs only if the one before it succeeded, so the source
        // record is deleted last, after its copy and its changes are in the target. ActMove
        // renumbers the changes from old to fresh to match the copy.
        const bool ok = Dst->Write(copy) && DbSrc->ActMove(old, fresh, DbDst) && Src->Delete(old);
        if (!ok || !Database->TransactionCommit()) {
            // The text is taken before the rollback, which is a database call of its own and might
            // replace it. The rollback is made only while a transaction is still open, since a
            // failed commit may have ended it.
            const QString why = Database->GetLastErrorText();
            if (Database->TransactionInProgress())
                Database->TransactionRollback();
            Error = QStringLiteral("Akci %1 nelze přesunout: ").arg(old) + why;
            return false;
        }
        ++Moved;
        ProgressIncrement(1);
    }
    return true;
}

void TArchiveActions::A_ArchiveMoveExecute()
{
    if (!Allowed(AdminRight, cNoAdmin))
        return;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString database = ArchiveDatabase();
    if (!ida || !asc || database.isEmpty())
        return;
    QString name;
    // Taken once and used both as the suggested day and as Now for MoveLimit. Actions recorded
    // while the dialog is open are later than this moment and stay in the live archive.
    const TDateTime now = Now();
    TDateTime day = now;
    // The dialog returns until the name is acceptable or the user cancels. name and day live
    // outside the loop, so a refused entry is offered again for correction.
    for (;;) {
        TInputEditDlg dlg(MapMainForm());
        dlg.AddString(QStringLiteral("Jméno souboru"), 200, name, 56, ipRequired);
        dlg.AddDate(QStringLiteral("Pouze starší než"), day, 0);
        if (!dlg.Execute(QStringLiteral("Přesunout archivní záznamy")))
            return;
        name = name.trimmed();
        const QString refusal = DeferredNameError(name);
        if (refusal.isEmpty())
            break;
        MessageWarning(refusal);
    }
    const IidaSessionPtr session = ida->SessionOpen(ArchiveSession);
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db) {
        MessageError(QStringLiteral("Databázi archivu nelze otevřít: ") + ida->GetLastErrorText());
        return;
    }
    const QString app = asc->GetAppName();
    const uint32_t owner = asc->GetAppOwner();
    const IArchiveActFilePtr src = TArchiveActFile::Open(session, database, cArchiveActTable, app, owner, true);
    if (!src)
        return;
    const IArchiveDbFilePtr dbSrc = TArchiveDbFile::Open(session, database, cArchiveDbTable, app, owner, true);
    if (!dbSrc)
        return;
    // The entered name is only the base: "Old" leads to "Old_Act" and "Old_Db", the endings by
    // which DeferredArchiveTables later finds them.
    const IArchiveActFilePtr dst =
        TArchiveActFile::Open(session, database, name + QStringLiteral("_Act"), app, owner, true);
    if (!dst)
        return;
    const IArchiveDbFilePtr dbDst =
        TArchiveDbFile::Open(session, database, name + QStringLiteral("_Db"), app, owner, true);
    if (!dbDst)
        return;
    int moved = 0;
    QString error;
    if (!MoveActions(db, src, dbSrc, dst, dbDst, MoveLimit(day, now), moved, error)) {
        WriteLogLine(mtWrn, QStringLiteral("Archiv: ") + error);
        // The count belongs in the error message too, because actions committed before the failure
        // stay moved.
        MessageError(error + QStringLiteral("<br>Přesunuto akcí: ") + QString::number(moved));
        return;
    }
    MessageInfo(QStringLiteral("Přesunuto akcí: ") + QString::number(moved));
}

// From "Archive_Act", "Old_2_Act", "Old_2_Db" and "Users" the middle two are kept. Letter case is
// ignored in both tests.
QStringList TArchiveActions::DeferredArchiveTables(const QStringList& List)
{
    QStringList kept;
    for (const QString& table : List) {
        if (BeforeFirst(table, QLatin1Char('_')).compare(cLiveArchive, Qt::CaseInsensitive) == 0)
            continue;
        const QString suffix = AfterLast(table, QLatin1Char('_'));
        if (suffix.compare(QStringLiteral("Act"), Qt::CaseInsensitive) == 0 ||
            suffix.compare(QStringLiteral("Db"), Qt::CaseInsensitive) == 0)
            kept << table;
    }
    return kept;
}

void TArchiveActions::OnOldArchivePopup(QMenu* Menu)
{
    if (!Menu)
        return;
    Menu->clear();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const QString database = ArchiveDatabase();
    if (!ida || database.isEmpty())
        return;
    QStringList tables;
    ida->TableList(ArchiveSession, database, tables);
    // Map needs no test here: a non-null ida could only have come from it.
    const ICfgMgrPtr cfg = Map->GetCfg();
    const int size = cfg ? cfg->GetControlSize() : 100;
    for (const QString& table : DeferredArchiveTables(tables)) {
        QAction* item = Menu->addAction(table);
        QFont font = item->font();
        // A font set in pixels reports a point size of -1 and is left as it is. Otherwise the size
        // is a percentage: 10 points at 120 become 12.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * size / 100.0);
        item->setFont(font);
        const bool act = AfterLast(table, QLatin1Char('_')).compare(QStringLiteral("Act"), Qt::CaseInsensitive) == 0;
        const QString browser = act ? ActBrowserClass : DbBrowserClass;
        // The item leads nowhere while its browser is missing: it says why.
        if (!IsClassRegistered(browser)) {
            item->setEnabled(false);
            item->setToolTip(MissingClassReason(browser));
            item->setStatusTip(item->toolTip());
        }
        // The table name is captured by value, since the loop variable is gone by the time the
        // item is clicked.
        connect(item, &QAction::triggered, this, [this, table] { OnOldArchiveShow(table); });
    }
}

// Splits at the last underscore: "Old_2_Db" opens the change browser on "Old_2". A name with
// another ending opens nothing.
void TArchiveActions::OnOldArchiveShow(const QString& TableName)
{
    const QString suffix = AfterLast(TableName, QLatin1Char('_'));
    const QString base = BeforeLast(TableName, QLatin1Char('_'));
    if (suffix.compare(QStringLiteral("Act"), Qt::CaseInsensitive) == 0)
        Browse(ActBrowserClass, base);
    else if (suffix.compare(QStringLiteral("Db"), Qt::CaseInsensitive) == 0)
        Browse(DbBrowserClass, base);
}

// Only a maker is registered here; the module is created when that maker runs, and it is skipped
// if there is no GUI at that time.
void RegisterArchiveActions()
{
    RegisterLoginGuiPiece(QStringLiteral("TArchiveActions"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TArchiveActions>();
    });
}
