// Grouping of the objects in hand into one new group object of the work file
// and dissolving of the groups in hand into separate objects, on the frame of
// the layer's edit operations (question, held work file, archive step and
// application bracket, per-object acceptance and lock test).
//
// What is lost if a write fails is what these operations guard against. A
// grouping deletes the members and writes the group in one transaction of
// the work database: when the application refuses the group's record or the
// group cannot be written, the members come back as they were, with their
// records and document links. An ungrouping writes the members of one group
// and rewrites (or deletes) the group in one transaction, so that an object
// never exists both as a member and as a separate object.
//
// Messages are mark-up: names and the application's texts are escaped. Main
// thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/ObjGroup.h"

#include <QScopeGuard>

#include <optional>
#include <unordered_set>

using namespace grfedit;

namespace {

constexpr uint8_t GroupKind = 8;
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

void RedrawSelections()
{
    if (const IMapWindowsPtr windows = Windows())
        windows->RedrawSelect();
}

// Whether the level record lets objects of the kind be made there.
bool LevelAllows(const TGrfAppLevelRec& Level, uint8_t Kind)
{
    return Kind <= 15 && Level.Kinds.Contains(Kind);
}

bool IsGroup(const IGrfObjectPtr& Obj)
{
    return Obj && Obj->GetIdt().Kind == GroupKind && std::dynamic_pointer_cast<IObjGroup>(Obj);
}

// The archive forgets what a rolled-back transaction recorded, when it keeps
// marks; MarkArchive sets the mark before the transaction begins.
IArchiveMarks* ArchiveMarks()
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    return dynamic_cast<IArchiveMarks*>(archive.get());
}

void MarkArchive()
{
    if (IArchiveMarks* marks = ArchiveMarks())
        marks->MemoryMark();
}

void ArchiveBackToMark()
{
    if (IArchiveMarks* marks = ArchiveMarks())
        marks->MemoryBackToMark();
}

// A name, a blank and the application's text (nothing after the name when
// the text is empty).
QString NameAndText(const QString& Name, const QString& Text)
{
    return Text.isEmpty() ? Html(Name) : Html(Name) + QLatin1Char(' ') + Html(Text);
}

} // namespace

void TLayerGRF::AutoStreetLocation(const IGrfObjectPtr& Obj, const IGrfObjectPtr& DistanceSource)
{
    const std::shared_ptr<ILayerStnLocation> stn = StnLocation();
    if (!stn || !Obj)
        return;
    const TGrfAppStreetLap lap = FAppInterface->GetLevel(Obj->GetLevel()).StreetLap;
    TStreetLapInfo info;
    switch (lap) {
    case rlAuto:
    case rlAutoCross:
        if (stn->FindLocation(Obj, lap == rlAutoCross, info))
            WriteStreetLocation(*Obj, info);
        break;
    case rlNearAuto:
    case rlNearAutoCross:
        // A network that cannot be searched places nothing; the reason was
        // shown already.
        if (DistanceSource && NearStreetLocation(*stn, DistanceSource, lap == rlNearAutoCross, info) &&
            info.StreetNumber != 0)
            WriteStreetLocation(*Obj, info);
        break;
    default:
        break;
    }
}

// --- grouping -----------------------------------------------------------------

void TLayerGRF::Group()
{
    if (!ActiveWindow()) {
        ShowError(QStringLiteral("Není aktivní mapové okno!"));
        return;
    }
    QString logText;
    if (!ActionPrepared(dbaGroup))
        return;
    const IGrfFileCfgPtr fileCfg = WorkFileCfg();
    const uint16_t level = fileCfg ? fileCfg->GetActiveLevel() : 0;
    if (!LevelAllows(FAppInterface->GetLevel(level), GroupKind)) {
        ShowWarning(QStringLiteral("Vrstva č. ") + QString::number(level) +
                    QStringLiteral(" nedovoluje tvorbu objektu druhu ") + Html(GrfKindNames[GroupKind]) +
                    QLatin1Char('!'));
        return;
    }
    const IObjGroupPtr group =
        std::dynamic_pointer_cast<IObjGroup>(FAppInterface->ObjectForCreation(dbaGroup, GroupKind, level));
    if (!group)
        return;
    if (!FAppInterface->MakeNewIdt(dbaGroup, *group, logText)) {
        // Nothing is written before the group has its identifier.
        const QString told =
            Html(logText) + QStringLiteral("<BR>Skupina nebyla vytvořena, objekty zůstávají beze změny.");
        MessageWarningFmt(QStringLiteral("%s"), {told});
        return;
    }
    if (!ShowOptionalQuestion(QStringLiteral("Tvorba/editace\\Seskupení"),
                              QStringLiteral("Seskupit objekty (") + QString::number(WorkCount()) +
                                  QStringLiteral(") do skupiny?"),
                              true))
        return;
    SetupDrawingForCreation(group->GetLevel(), GroupKind);
    if (!HoldWorkFile(false))
        return;
    const auto release = qScopeGuard([this] { ReleaseHeld(); });
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    const bool ignoreOwn = IgnoreOwnLock();
    const TReadResult read = WorkObjects(
        pmProgress, QStringLiteral("Seskupení objektů"),
        [&](const IGrfObjectPtr& Obj) {
            if (!ObjectAccepted(dbaGroup, *Obj))
                return;
            QString msg;
            if (!ObjectUnlocked(database, table, Obj->GetIdt(), [&] { return ObjectName(Obj); }, ignoreOwn, msg)) {
                ProgressWarning(msg);
                return;
            }
            group->ObjectAdd(Obj);
        },
        false);
    if (read == lrError) {
        MessageError(QStringLiteral("Chyba při čtení objektů"));
        return;
    }
    if (group->GetObjectCount() == 0 || !FAppInterface->AcceptChanges(dbaGroup, *group, logText))
        return;
    bool dissolve = false;
    const TGrfObjects members = group->GetObjects();
    for (const IGrfObjectPtr& M : members)
        if (IsGroup(M)) {
            dissolve = !ShowOptionalQuestion(QStringLiteral("Tvorba/editace\\Rozpouštění podskupin"),
                                             QStringLiteral("Zachovat skupiny slučovaných objektů?"), false);
            break;
        }
    TEditOperation operation(*this, dbaGroup, QStringLiteral("seskupení objektů"));
    group->SetObjectCount(0);
    // The members leave the file only together with the group's arrival.
    MarkArchive();
    std::optional<TWriteTransaction> transaction(std::in_place, TranDb);
    IGrfObjectPtr last;
    int taken = 0;
    ProgressInit(pmProgress, int(members.size()), QStringLiteral("Vytváření skupiny"), AbortQuestion);
    {
        const auto done = qScopeGuard([] { ProgressDone(); });
        for (IGrfObjectPtr M : members) {
            if (!M)
                continue;
            const QString name = ObjectName(M);
            M->AddIdtHistory(M->GetIdt());
            {
                // The application's part for one member stands or falls alone.
                TWriteTransaction step(TranDb);
                if (!FAppInterface->DbAdmin(dbaGroup, M, logText)) {
                    ProgressWarning(Html(logText));
                    continue;
                }
                // The application may have handed back another object.
                const TGrfIdt idt = M->GetIdt();
                if (!TranGrf->ObjectDelete(idt))
                    ProgressError(Html(name) + QStringLiteral(" - nejde smazat!"));
                if (TranDoc && !TranDoc->MoveDocLinks(idt, group->GetIdt()))
                    ProgressError(Html(name) + QLatin1Char(' ') + Html(TranDoc->GetLastErrorStr()));
                if (step.Started())
                    step.Commit();
            }
            const IObjGroupPtr sub = dissolve && IsGroup(M) ? std::dynamic_pointer_cast<IObjGroup>(M) : nullptr;
            if (sub)
                for (const IGrfObjectPtr& S : sub->GetObjects()) {
                    if (!S)
                        continue;
                    S->AddIdtHistory(M->GetIdt());
                    group->ObjectAdd(S);
                }
            else
                group->ObjectAdd(M);
            group->AddIdtHistory(M->GetIdtHistory());
            ++taken;
            last = M;
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
    }
    const auto rollBack = [&] {
        transaction.reset();
        ArchiveBackToMark();
    };
    if (group->GetObjectCount() == 0) {
        rollBack();
        return;
    }
    AutoStreetLocation(group, last);
    IGrfObjectPtr written = group;
    if (!FAppInterface->DbAdmin(dbaGroup, written, logText)) {
        rollBack();
        return;
    }
    ClearStreetLocation(*written);
    // A failed commit (a full disk) has its reason from the database, not
    // from the group's write, which succeeded.
    QString error;
    const bool inserted = TranGrf->ObjectInsert(written, true);
    if (!inserted)
        error = TranGrf->GetLastErrorStr();
    if (!inserted || (transaction->Started() && !transaction->Commit(&error))) {
        rollBack();
        MessageError(QStringLiteral("Skupina nelze zapsat. (") + Html(error) +
                     QStringLiteral(")<BR>Nic z této změny nebylo uloženo, objekty zůstávají, jak byly uloženy "
                                    "dříve (počet: ") +
                     QString::number(taken) + QStringLiteral(")."));
        return;
    }
    transaction.reset();
    if (const ISelectFilePtr select = FSelectFile) {
        select->Clear();
        select->Insert(written->GetIdt(), 1.0);
    }
    DrawObject(written, dmNormal, false);
    RedrawSelections();
}

// --- ungrouping ---------------------------------------------------------------

void TLayerGRF::Ungroup()
{
    if (!ActionPrepared(dbaUngroup))
        return;
    if (!ConfirmWorkObjects(QStringLiteral("Rozložit")))
        return;
    if (!HoldWorkFile(false))
        return;
    const auto release = qScopeGuard([this] { ReleaseHeld(); });
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const ISelectFilePtr select = TSelectFile::Create();
    select->Assign(ida ? ida->GetDefaultSession() : QString(), ActiveDatabaseName(), ActiveTableName(),
                   ActivePassword(), false);
    TReadResult read = lrOK;
    {
        TEditOperation operation(*this, dbaUngroup, QStringLiteral("rozpuštění skupiny"));
        read = WorkObjects(
            pmProgress, QStringLiteral("Rozložení objektů"),
            [&](const IGrfObjectPtr& Obj) {
                if (const IObjGroupPtr G = IsGroup(Obj) ? std::dynamic_pointer_cast<IObjGroup>(Obj) : nullptr)
                    UngroupObject(G, *select);
            },
            false);
    }
    if (read == lrError) {
        MessageError(QStringLiteral("Chyba při čtení objektů"));
        return;
    }
    FSelectFile = select;
    RedrawSelections();
}

bool TLayerGRF::ConfirmWorkObjects(const QString& Verb)
{
    const int count = WorkCount();
    QString question;
    if (count == 1) {
        const QString table = WorkTableName();
        const TGrfIdt first = WorkFirstIdt();
        const QString name = ObjectName(table, first);
        QString msg;
        if (!ObjectUnlocked(WorkDatabaseName(), table, first, name, IgnoreOwnLock(), msg)) {
            MessageWarningFmt(QStringLiteral("%s"), {msg});
            return false;
        }
        question = Verb + QStringLiteral(" objekt ") + Html(name) + QLatin1Char('?');
    } else
        question = Verb + QStringLiteral(" vybrané objekty (") + FloatToStrGrouped(3, false, count) +
                   QStringLiteral(") ?");
    return MessageQuestion(question);
}

void TLayerGRF::UngroupObject(const IObjGroupPtr& G, ISelectFile& Select)
{
    const QString database = TranGrf->GetDatabaseName();
    const QString table = TranGrf->GetTableName();
    const TGrfIdt groupIdt = G->GetIdt();
    const QString groupName = G->GetObjectName();
    const ILockMgrPtr locks = LockMgr();
    if (locks && !locks->Acquire(database, table, groupIdt, QStringLiteral("rozpuštění skupiny"), IgnoreOwnLock())) {
        ProgressWarning(Html(groupName) + QLatin1Char(' ') + Html(locks->LastMsg()));
        return;
    }
    const auto unlock = qScopeGuard([&] {
        if (locks && !locks->Release(database, table, groupIdt))
            ProgressWarning(Html(groupName) + QLatin1Char(' ') + Html(locks->LastMsg()));
    });
    QString logText;
    if (!FAppInterface->AcceptObject(dbaUngroup, *G, logText)) {
        if (!logText.isEmpty())
            ProgressWarning(NameAndText(groupName, logText));
        return;
    }
    TGrfObjects members = G->GetObjects();
    if (std::any_of(members.cbegin(), members.cend(), IsGroup) &&
        !ProgressQuestion(QStringLiteral("UngroupObject"), QStringLiteral("Zachovat podskupiny slučovaných objektů?"))) {
        // One level deep: each subgroup's place takes its members in order.
        for (qsizetype i = members.size() - 1; i >= 0; --i)
            if (const IObjGroupPtr sub = IsGroup(members[i]) ? std::dynamic_pointer_cast<IObjGroup>(members[i])
                                                             : nullptr) {
                const TGrfObjects inner = sub->GetObjects();
                members.removeAt(i);
                for (qsizetype k = 0; k < inner.size(); ++k)
                    members.insert(i + k, inner[k]);
            }
        G->SetObjects(members);
    }
    // A member written back carries its own trail, which it kept inside the
    // group, and the group's own; the group's history also holds the trails
    // of all its members, which are theirs: carried by each of thousands of
    // members they would make the ungrouping run for hours and store each
    // member with thousands of identifiers that were never its own.
    std::unordered_set<TGrfIdt, TGrfIdtHash> membersTrails;
    for (const IGrfObjectPtr& M : G->GetObjects())
        if (M) {
            membersTrails.insert(M->GetIdt());
            for (const TGrfIdt& idt : M->GetIdtHistory())
                membersTrails.insert(idt);
        }
    TGrfIdts groupTrail;
    for (const TGrfIdt& idt : G->GetIdtHistory())
        if (!membersTrails.contains(idt))
            groupTrail << idt;
    // The members written and the group's change stand or fall together.
    MarkArchive();
    std::optional<TWriteTransaction> transaction(std::in_place, TranDb);
    const auto rollBack = [&] {
        transaction.reset();
        ArchiveBackToMark();
    };
    QList<IGrfObjectPtr> written;
    ProgressInit(pmProgress, G->GetObjectCount(), groupName, AbortQuestion);
    {
        const auto done = qScopeGuard([] { ProgressDone(); });
        members = G->GetObjects();
        for (qsizetype i = members.size() - 1; i >= 0; --i) {
            if (!members[i])
                continue;
            IGrfObjectPtr M = members[i]->DuplicateGrf();
            M->SetLayerType(ltGrf);
            M->SetTable(WorkTable());
            M->SetLevel(G->GetLevel());
            M->SetSpecif(G->GetSpecif());
            M->SetDefinition(gdObject);
            if (!LevelAllows(FAppInterface->GetLevel(M->GetLevel()), M->GetIdt().Kind)) {
                ProgressWarning(Html(ObjectName(M)) + QStringLiteral(" vrstva neumožňuje tvorbu tohoto druhu!"));
                continue;
            }
            if (!FAppInterface->MakeNewIdt(dbaUngroup, *M, logText)) {
                ProgressWarning(NameAndText(ObjectName(M), logText));
                continue;
            }
            AutoStreetLocation(M, M);
            {
                // The member's record and its write stand or fall together.
                TWriteTransaction step(TranDb);
                if (!FAppInterface->AcceptChanges(dbaUngroup, *M, logText) ||
                    !FAppInterface->DbAdmin(dbaUngroup, M, logText)) {
                    ProgressWarning(NameAndText(ObjectName(M), logText));
                    continue;
                }
                M->AddIdtHistory(groupTrail);
                M->AddIdtHistory(groupIdt);
                ClearStreetLocation(*M);
                if (!TranGrf->ObjectInsert(M, true) || (step.Started() && !step.Commit())) {
                    ProgressError(Html(ObjectName(M)) + QStringLiteral(" nelze zapsat!"));
                    continue;
                }
            }
            if (TranDoc && !TranDoc->CopyDocLinks(groupIdt, M->GetIdt()))
                ProgressError(Html(ObjectName(M)) + QLatin1Char(' ') + Html(TranDoc->GetLastErrorStr()));
            written << M;
            G->ObjectDelete(int(i));
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
    }
    IGrfObjectPtr group = G;
    if (!FAppInterface->AcceptChanges(dbaUngroup, *group, logText) ||
        !FAppInterface->DbAdmin(dbaUngroup, group, logText)) {
        ProgressWarning(NameAndText(groupName, logText));
        rollBack();
        return;
    }
    const IObjGroupPtr rest = std::dynamic_pointer_cast<IObjGroup>(group);
    if (!rest || rest->GetObjectCount() == 0) {
        if (!TranGrf->ObjectDelete(groupIdt)) {
            ProgressError(Html(groupName) + QStringLiteral(" Skupina nelze smazat!"));
            rollBack();
            return;
        }
        if (TranDoc && !TranDoc->DeleteDocLinks(groupIdt)) {
            ProgressError(Html(groupName) + QLatin1Char(' ') + Html(TranDoc->GetLastErrorStr()));
            rollBack();
            return;
        }
    } else if (!TranGrf->ObjectReplace(group, true)) {
        ProgressError(Html(groupName) + QStringLiteral(" Skupina nelze přepsat!"));
        rollBack();
        return;
    }
    if (transaction->Started() && !transaction->Commit()) {
        ProgressError(Html(groupName) + QStringLiteral(" nelze zapsat!"));
        rollBack();
        return;
    }
    transaction.reset();
    if (!rest || rest->GetObjectCount() == 0)
        DrawObject(G, dmErase, false);
    for (const IGrfObjectPtr& M : written) {
        DrawObject(M, dmNormal, false);
        Select.Insert(M->GetIdt(), 1.0);
    }
}
