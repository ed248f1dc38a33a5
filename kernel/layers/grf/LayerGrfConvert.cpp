// Conversion of the objects in hand into groups of the simple objects their
// drawing consists of, and the information about the objects in hand: the
// report of one object, the analysis of several, the history of an object's
// database record.
//
// A conversion replaces each object by its group in one transaction of the
// work database: the group's insert, the object's delete and the move of
// its document links stand or fall together, so that the object and its
// group never both remain. The report's lines are the object's own texts:
// each is escaped before it becomes mark-up. Main thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/ObjGroup.h"

#include <QScopeGuard>

using namespace grfedit;

namespace {

// What the analysis of several objects sums and aggregates.
const QString AnalyseRecipe = QStringLiteral(
    "<?xml version=\"1.0\"?><Analyse><Agregate><Level Sort=\"True\"></Level><Kind Sort=\"True\"></Kind></Agregate>"
    "<Sum><RectY1 Sort=\"False\"></RectY1><RectX1 Sort=\"False\"></RectX1><RectY2 Sort=\"False\"></RectY2>"
    "<RectX2 Sort=\"False\"></RectX2>  <CreationTime Sort=\"False\"></CreationTime>"
    "<CreationUser Sort=\"False\"></CreationUser>  <UpdateTime Sort=\"False\"></UpdateTime>"
    "<UpdateUser Sort=\"False\"></UpdateUser>  <LineLength Sort=\"False\"></LineLength>"
    "<AreaSize Sort=\"False\"></AreaSize></Sum></Analyse>");

// An empty result covers a missing map, a missing manager and a manager without a default session
// alike, so the callers pass the text on without a check of their own.
QString DefaultSession()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetDefaultSession() : QString();
}

} // namespace

// Turns one line of an object's report into one paragraph. An empty line gets a non-breaking
// space, because a paragraph without content takes no height in HTML and the gap would be lost.
QString TLayerGRF::InfoLineHtml(const QString& Line)
{
    if (Line.isEmpty())
        return QStringLiteral("<p>&nbsp;</p>");
    // Escaping must come before the spaces are replaced: the other way round the ampersand of each
    // inserted entity would itself be escaped. For example, "a  <b" becomes "a&nbsp;&nbsp;&lt;b",
    // which keeps both spaces visible.
    return QStringLiteral("<p>") + Line.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")) +
           QStringLiteral("</p>");
}


// --- conversion ---------------------------------------------------------------

void TLayerGRF::Convert()
{
    if (!ActionPrepared(dbaConvert))
        return;
    // The projection is needed by ConvertedGroup to take an object's drawing apart, so its absence
    // ends the conversion before the user is asked anything and before the work file is held.
    const IMapWindowPtr window = ActiveWindow();
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr) {
        ShowWarning(QStringLiteral("Pro konvertování objektu musí být aktivní alespoň jedno mapové okno!"));
        return;
    }
    if (!ConfirmWorkObjects(QStringLiteral("Konvertovat")))
        return;
    if (!HoldWorkFile(false))
        return;
    // Collects the identifiers of the groups while ConvertObject runs. It is kept apart from
    // FSelectFile until the reading has ended, so that after a read error the former selection
    // remains in force.
    TranSelect = TSelectFile::Create();
    TranSelect->Assign(DefaultSession(), WorkDatabaseName(), WorkTableName(), WorkPassword(), false);
    // Declared only once HoldWorkFile has succeeded, so each later return gives back what was
    // held. Resetting TranSelect drops just this reference; a selection already handed to
    // FSelectFile lives on there.
    const auto release = qScopeGuard([this] {
        ReleaseHeld();
        TranSelect.reset();
    });
    TReadResult read = lrOK;
    {
        // The inner block makes the edit operation end before the error message and the redraw,
        // and before the guard above releases the held file.
        TEditOperation operation(*this, dbaConvert, QStringLiteral("konverze objektu"));
        read = WorkObjects(
            pmProgress, QStringLiteral("Konverze objektů"), [&](const IGrfObjectPtr& O) { ConvertObject(O, *pr); },
            false);
    }
    if (read == lrError) {
        MessageError(QStringLiteral("Chyba při čtení objektů"));
        return;
    }
    FSelectFile = TranSelect;
    if (const IMapWindowsPtr windows = Map && Map->GetGUI() ? Map->GetGUI()->GetMapWindows() : nullptr)
        windows->RedrawSelect();
}

// Builds the group in memory only and writes nothing. The group has no identifier of its own yet:
// ConvertObject must call MakeNewIdt on it before the insert.
IObjGroupPtr TLayerGRF::ConvertedGroup(const IGrfObjectPtr& O, IMapProjection& Projection)
{
    auto group = NewMapObject<tObjGroup>();
    group->SetLayerType(O->GetLayerType());
    group->SetTable(O->GetTable());
    group->SetLevel(O->GetLevel());
    group->SetSpecif(O->GetSpecif());
    for (const IGrfObjectPtr& part : O->ContourObjects(Projection, true, false))
        group->ObjectAdd(part);
    // The object's past identifiers go in first and its present one after them. An object C with
    // the history A, B gives its group the history A, B, C, so the group can be traced back to the
    // object it replaces.
    group->AddIdtHistory(O->GetIdtHistory());
    group->AddIdtHistory(O->GetIdt());
    group->SetLabels(O->GetLabels());
    group->SetStyles(O->GetStyles());
    // Cleared before the copying, so that the group ends up with just the object's entries, in
    // their index order.
    group->AppDataClear();
    for (int i = 0; i < O->GetAppDataCount(); ++i)
        group->AppDataAdd(O->GetAppDataFromIndex(i));
    return group;
}

// Converts one object of the run. It returns no result to the caller: a refusal or a failure
// becomes a progress message, and only a group that was really written reaches the screen and
// TranSelect.
void TLayerGRF::ConvertObject(const IGrfObjectPtr& O, IMapProjection& Projection)
{
    QString logText;
    if (!FAppInterface->AcceptObject(dbaConvert, *O, logText)) {
        if (!logText.isEmpty())
            ProgressWarning(Html(ObjectName(O)) + QLatin1Char(' ') + Html(logText));
        return;
    }
    // The lock is taken and released under the old object's identifier. These values are kept
    // aside because the group gets an identifier of its own below.
    const QString database = TranGrf->GetDatabaseName();
    const QString table = TranGrf->GetTableName();
    const TGrfIdt idt = O->GetIdt();
    const ILockMgrPtr locks = LockMgr();
    if (locks && !locks->Acquire(database, table, idt, QStringLiteral("konverze druhu objektu"), false)) {
        ProgressWarning(Html(ObjectName(O)) + QLatin1Char(' ') + Html(locks->LastMsg()));
        return;
    }
    IGrfObjectPtr G = ConvertedGroup(O, Projection);
    // Because it is declared before the transaction, this guard runs after it: the lock goes back
    // only when the change has been committed or dropped. G is captured by reference, so the
    // message names the group as it stands at that moment.
    const auto unlock = qScopeGuard([&] {
        if (locks && !locks->Release(database, table, idt))
            ProgressWarning(Html(ObjectName(G)) + QLatin1Char(' ') + Html(locks->LastMsg()));
    });
    // An empty text from the application means a silent refusal: the object is left as it is and
    // no message appears.
    const auto refused = [&](const QString& Name) {
        if (!logText.isEmpty())
            ProgressWarning(Html(Name) + QLatin1Char(' ') + Html(logText));
    };
    if (!FAppInterface->MakeNewIdt(dbaConvert, *G, logText)) {
        refused(ObjectName(O));
        return;
    }
    bool done = false;
    {
        TWriteTransaction transaction(TranDb);
        // Both calls stand inside the transaction, so whatever DbAdmin writes to the work database
        // is dropped with it when the application refuses the group here.
        if (!FAppInterface->AcceptChanges(dbaConvert, *G, logText) ||
            !FAppInterface->DbAdmin(dbaConvert, G, logText)) {
            refused(ObjectName(G));
            return;
        }
        // Each branch is tried only when the one before it succeeded, and the commit comes last.
        // Any failure leaves done false and the block ends without a commit. A missing TranDoc
        // skips the move of links, and a transaction that was not started needs no commit to count
        // as done.
        if (!TranGrf->ObjectInsert(G, true))
            ProgressError(Html(ObjectName(G)) + QStringLiteral(" nelze zapsat!"));
        else if (!TranGrf->ObjectDelete(idt))
            // The group goes back with the transaction: never both.
            ProgressError(Html(ObjectName(G)) + QStringLiteral(" nelze vymazat!"));
        else if (TranDoc && !TranDoc->MoveDocLinks(idt, G->GetIdt()))
            ProgressError(Html(ObjectName(G)) + QLatin1Char(' ') + Html(TranDoc->GetLastErrorStr()));
        else if (!transaction.Started() || transaction.Commit())
            done = true;
        else
            ProgressError(Html(ObjectName(G)) + QStringLiteral(" nelze zapsat!"));
    }
    if (!done)
        return;
    // Drawn only after the transaction has ended well, so the map never shows a group that was not
    // stored. The object is erased first, since the group covers the same place and would be
    // damaged by a later erase.
    DrawObject(O, dmErase, false);
    DrawObject(G, dmNormal, true);
    TranSelect->Insert(G->GetIdt(), 1.0);
}

// --- information ----------------------------------------------------------------

void TLayerGRF::ObjectInfo(const IGrfObjectPtr& GrfObj, QStringList& Info)
{
    if (GrfObj)
        GrfObj->Info(Info, true);
}

// Reads the first work object and has the application accept it. ReadErrorAsWarning only chooses
// how a failed read is told; a refusal by the application is a warning in either case. Callers
// treat null as the end of their action.
IGrfObjectPtr TLayerGRF::ReadFirstWorkObject(TDBAction Action, bool ReadErrorAsWarning, bool LabelsAsShown,
                                             bool Administer)
{
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return nullptr;
    QString logText;
    IGrfObjectPtr obj = file->ObjectReadGrf(WorkFirstIdt(), logText);
    if (!obj) {
        if (ReadErrorAsWarning)
            WarningText(logText);
        else
            MessageErrorFmt(QStringLiteral("%s"), {Html(logText)});
        return nullptr;
    }
    // The qualified call is needed because the parameter hides the method of the same name. It
    // comes before the application's checks, so that these see the labels as displayed.
    if (LabelsAsShown)
        this->LabelsAsShown(*obj);
    if (!FAppInterface->AcceptObject(Action, *obj, logText) ||
        (Administer && !FAppInterface->DbAdmin(Action, obj, logText))) {
        WarningText(logText);
        return nullptr;
    }
    return obj;
}

void TLayerGRF::Info()
{
    if (!ActionPrepared(dbaInfo))
        return;
    // One object gets a report of its own texts; any other count goes to the analysis dialog,
    // which sums over the selection.
    if (WorkCount() == 1) {
        const IGrfObjectPtr obj = ReadFirstWorkObject(dbaInfo, false);
        if (!obj)
            return;
        const QString name = ObjectName(obj);
        THtmlReport report(QStringLiteral("Objekt ") + name);
        report.Add(QStringLiteral("<h1>Objekt ") + Html(name) + QStringLiteral("</h1>"));
        report.Add(QStringLiteral("<p>Soubor: ") + Html(WorkTableName()) + QStringLiteral("</p>"));
        QStringList lines;
        ObjectInfo(obj, lines);
        for (const QString& line : lines)
            report.Add(InfoLineHtml(line));
        report.Show();
        return;
    }
    THtmlReport report(QStringLiteral("Vybrané objekty"));
    report.Add(QStringLiteral("<h1>Vybrané objekty - ") + Html(WorkTableName()) + QStringLiteral("</h1>"));
    const ISelectFilePtr select = SelectFile();
    // The dialog receives the bare address of a report that lives on this method's stack. It may
    // use the pointer only until this method returns; the report is shown after the dialog has had
    // its turn.
    QVariantMap params{{QStringLiteral("Report"), QVariant::fromValue(static_cast<void*>(&report))},
                       {QStringLiteral("Session"), select ? select->GetSessionName() : DefaultSession()},
                       {QStringLiteral("Database"), select ? select->GetDatabaseName() : WorkDatabaseName()},
                       {QStringLiteral("Table"), select ? select->GetTableName() : QString()},
                       {QStringLiteral("GrfTable"), WorkTableName()},
                       {QStringLiteral("Recipe"), AnalyseRecipe}};
    RunClassCreator(QStringLiteral("TAnalyseWizardDlg"), params, QStringLiteral("TLayerGRF.Info"));
    report.Show();
}

void TLayerGRF::DbHistory()
{
    if (!ActionPrepared(dbaDbHistory))
        return;
    // The object itself is dropped: only whether it can be read and is accepted matters, as the
    // dialog is given the identifier and not the object.
    if (!ReadFirstWorkObject(dbaDbHistory, true))
        return;
    const TGrfIdt idt = WorkFirstIdt();
    // The identifier travels as a list whose order is part of the contract with the dialog: kind,
    // level, specif, number.
    QVariantMap params{{QStringLiteral("Session"), DefaultSession()},
                       {QStringLiteral("Database"), WorkDatabaseName()},
                       {QStringLiteral("Table"), WorkTableName()},
                       {QStringLiteral("Password"), WorkPassword()},
                       {QStringLiteral("Idt"), QVariantList{int(idt.Kind), int(idt.Level), idt.Specif, idt.Number}}};
    RunClassCreator(QStringLiteral("TDbHistoryDlg"), params, QStringLiteral("TLayerGRF.DbHistory"));
}
