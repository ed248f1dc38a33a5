// Paste from the clipboard and duplication of the objects in hand:
//   AppPaste / GrfPaste / Duplicate (the application's consent, the objects
//   gathered and accepted, the rectangle around them measured) - the
//   transformation mode in its duplicate mode, where the user places the
//   copies - AppPasteDone / GrfPasteDone / DuplicateSave (each copy
//   transformed, given a new identifier and to the application, and
//   stored).
// Each copy's writes (the application's record through DbAdmin, the graphic
// file, its document links) run in one transaction of the work database, as
// a save point of the commit groups of TStepGroup: a failed step rolls back
// alone, so that no record or link is left behind for a copy that was not
// stored. Copies are selected and drawn once their group is committed.
// Without an active map window nothing is gathered: the copies are placed
// in the window. Messages are mark-up: names and the application's texts are
// escaped. Main thread only.
#include "kernel/layers/grf/LayerGrfTranModes.h"

#include "kernel/base/DocumentCfg.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/grf/LayerGrfPending.h"

#include <QScopeGuard>

#include <optional>
#include <utility>

using namespace grfedit;

namespace {

const QString PasteCaption = QStringLiteral("Vkládání objektů");
const QString BreakQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString OldSpecifKey = QStringLiteral("OldSpecif");
const QString OldNumberKey = QStringLiteral("OldNumber");
const QString OldLevelKey = QStringLiteral("OldLevel");
const QString DocumentsKey = QStringLiteral("Documents");

// The kinds of map objects that a paste or a duplication stores.
bool PlacedKind(uint8_t Kind)
{
    return Kind >= 1 && Kind <= 9;
}

QString UndefinedLevel(uint16_t Level, const QString& TableName)
{
    return QStringLiteral("Vrstva ") + QString::number(Level) + QStringLiteral(" +  neexistuje v souboru ") +
           Html(TableName) + QLatin1Char('!');
}

TDocumentCfg DocumentCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDocument() : TDocumentCfg();
}

// The identifier the copy had before it got a new one, for the application.
void SetOldIdt(IGrfObject& Obj)
{
    Obj.SetAppData(OldSpecifKey, QString::number(Obj.GetIdt().Specif));
    Obj.SetAppData(OldNumberKey, QString::number(Obj.GetIdt().Number));
}

void ClearOldIdt(IGrfObject& Obj)
{
    Obj.SetAppData(OldSpecifKey, QString());
    Obj.SetAppData(OldNumberKey, QString());
    Obj.SetAppData(OldLevelKey, QString());
}

// While the copies are stored, the work file held for them is the one that
// WorkFile hands out (the new identifiers are numbered in it): opening the
// file anew for every copy would cost more than storing the copy.
[[nodiscard]] auto HoldForStoring(IGrfFilePtr& Held, QString& HeldTable, const IGrfFilePtr& File,
                                  const QString& Table)
{
    Held = File;
    HeldTable = Table;
    return qScopeGuard([&Held, &HeldTable] {
        Held.reset();
        HeldTable.clear();
    });
}

// The new numbers of the copies, reserved in File for all of them at once:
// numbering each copy by itself would write the file's identifier lock once
// per copy. The application still numbers every copy (MakeNewIdt), the
// kernel's numbering from the reservation. Made and given back inside the
// groups of steps, it commits with them; a group whose commit failed took
// the reservation back with it, and the remaining copies are numbered one
// at a time.
class TReservedNumbers
{
public:
    TReservedNumbers(const IGrfFilePtr& File, const IMapObjects& Objects) : FFile(File)
    {
        TGrfIdts idts;
        idts.reserve(Objects.GetCount());
        for (int i = 0; i < Objects.GetCount(); ++i) {
            const IMapObjectPtr obj = Objects.GetObject(i);
            if (obj && PlacedKind(obj->GetKind()))
                idts.append(obj->GetIdt());
        }
        FFile->ReserveIdtNumbers(idts);
    }
    ~TReservedNumbers() { Release(); }
    TReservedNumbers(const TReservedNumbers&) = delete;
    TReservedNumbers& operator=(const TReservedNumbers&) = delete;
    // Gives back what no copy took; once.
    void Release()
    {
        if (const IGrfFilePtr file = std::exchange(FFile, nullptr))
            file->ReleaseIdtNumbers();
    }

private:
    IGrfFilePtr FFile;
};

} // namespace

// --- gathering ----------------------------------------------------------------

void TLayerGRF::GatherTranObject(const IGrfObjectPtr& Obj, IMapProjection* Pr)
{
    TranObjs->Add(Obj);
    if (Pr)
        TranRect = UnionRectF(TranRect, Obj->ContourRect(*Pr, TranCfg, TranRect.Angle));
}

bool TLayerGRF::StartPlacing(TDBAction Action, const TGrfTranCallBack& Done)
{
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return false;
    omd->ModeActivate(omGrfTran, Action);
    const std::shared_ptr<IOperatingMode> running =
        omd->ActiveMode() == omGrfTran ? omd->GetRunningMode(omGrfTran) : nullptr;
    if (!running)
        return false;
    if (!AssignTranMode(*running, tmDuplicate, Done)) {
        // A mode of another make cannot finish the operation.
        omd->ModeDeactivate(omGrfTran);
        return false;
    }
    RedrawAllSelect();
    return true;
}

bool TLayerGRF::BeginPlacing(TDBAction Action)
{
    if (!ActionPrepared(Action))
        return false;
    if (!ActiveWindow()) {
        ShowWarning(QStringLiteral("Není aktivní mapové okno!"));
        return false;
    }
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return false;
    TranDb = WorkDatabase();
    TranDoc = OpenWorkDocLinks();
    return true;
}

IObjLevelsPtr TLayerGRF::BeginPaste(TDBAction Action, TMapObjects& Pasted)
{
    if (!BeginPlacing(Action))
        return nullptr;
    const IObjLevelsPtr levels = std::dynamic_pointer_cast<IObjLevels>(TranGrf->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
    if (!levels) {
        ShowError(QStringLiteral("V aktivním grafickém souboru není objekt vrstev!"));
        return nullptr;
    }
    if (Action == dbaGrfPaste) {
        const IGrfFileCfgPtr fileCfg = WorkFileCfg();
        const uint16_t active = fileCfg ? fileCfg->GetActiveLevel() : 0;
        if (!levels->GetLevelExists(active)) {
            ShowError(UndefinedLevel(active, TranGrf->GetTableName()));
            return nullptr;
        }
    }
    const IMapOMDPtr omd = Omd();
    if (omd && !omd->ModesDeactivate(BreakableModes()))
        return nullptr;
    QString logText;
    if (!Pasted.PasteFromClipBoard(logText)) {
        ShowError(Html(logText));
        return nullptr;
    }
    return levels;
}

void TLayerGRF::GatherPasted(TDBAction Action)
{
    // Whatever does not reach the running mode lets the held files go.
    auto abandon = qScopeGuard([this] {
        TranObjs.reset();
        EndTran();
    });
    TMapObjects pasted;
    const IObjLevelsPtr levels = BeginPaste(Action, pasted);
    if (!levels)
        return;
    TranObjs = std::make_shared<TMapObjects>();
    const IMapProjectionPtr pr = BeginTranRects();
    const IGrfFileCfgPtr fileCfg = WorkFileCfg();
    const uint16_t active = fileCfg ? fileCfg->GetActiveLevel() : 0;
    const bool appLevel = Action == dbaGrfPaste && FAppInterface->GetLevelExists(active);
    const TDroKinds activeKinds = appLevel ? FAppInterface->GetLevel(active).Kinds : TDroKinds();
    const QString table = TranGrf->GetTableName();
    bool placing = true;
    {
        ProgressInit(pmProgress, pasted.GetCount(), PasteCaption, BreakQuestion);
        TProgressDoneGuard done;
        QString logText;
        for (int i = 0; i < pasted.GetCount() && placing; ++i) {
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                placing = false;
                break;
            }
            const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(pasted.GetObject(i));
            if (!obj || !PlacedKind(obj->GetKind()))
                continue;
            if (Action == dbaAppPaste && !levels->GetLevelExists(obj->GetLevel())) {
                ProgressError(UndefinedLevel(obj->GetLevel(), table));
                placing = false;
                break;
            }
            if (Action == dbaGrfPaste) {
                if (appLevel && !activeKinds.Contains(obj->GetKind())) {
                    ProgressWarning(QStringLiteral("Do aktivní vrstvy není povoleno vložit druh ") +
                                    GrfKindNames[obj->GetKind()]);
                    continue;
                }
                obj->SetAppData(OldLevelKey, QString::number(obj->GetLevel()));
                obj->SetLevel(active);
            }
            if (!FAppInterface->AcceptObject(Action, *obj, logText)) {
                ProgressWarning(Html(logText));
                continue;
            }
            GatherTranObject(obj, pr.get());
        }
    }
    if (!placing || TranObjs->GetCount() == 0)
        return;
    const auto done = [this, Action](TDBAction, bool Ok, const TTransformation& Tran) {
        if (Action == dbaAppPaste)
            AppPasteDone(Action, Ok, Tran);
        else
            GrfPasteDone(Action, Ok, Tran);
    };
    if (StartPlacing(Action, done))
        abandon.dismiss();
}

void TLayerGRF::AppPaste()
{
    GatherPasted(dbaAppPaste);
}

void TLayerGRF::GrfPaste()
{
    GatherPasted(dbaGrfPaste);
}

void TLayerGRF::Duplicate()
{
    auto abandon = qScopeGuard([this] {
        TranObjs.reset();
        EndTran();
    });
    if (!BeginPlacing(dbaDuplicate))
        return;
    TranObjs = std::make_shared<TMapObjects>();
    const IMapProjectionPtr pr = BeginTranRects();
    QString logText;
    const TReadResult result = WorkObjects(
        pmProgress, QStringLiteral("Inicializuji objekty"),
        [&](const IGrfObjectPtr& Obj) {
            if (!FAppInterface->AcceptObject(dbaDuplicate, *Obj, logText))
                ProgressWarning(Html(logText));
            else
                GatherTranObject(Obj, pr.get());
        },
        false);
    if (result != lrOK || TranObjs->GetCount() == 0)
        return;
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(BreakableModes()))
        return;
    if (StartPlacing(dbaDuplicate,
                     [this](TDBAction A, bool Ok, const TTransformation& T) { DuplicateSave(A, Ok, T); }))
        abandon.dismiss();
}

// --- storing --------------------------------------------------------------------

void TLayerGRF::PlacedObjects(TDBAction Action, bool Committed, const QList<IGrfObjectPtr>& Objects)
{
    // The selection of the work file takes the copies' rows under one commit
    // instead of one each.
    const bool together = Committed && FSelectFile && TranDb &&
                          FSelectFile->GetDatabaseName().compare(WorkDatabaseName(), Qt::CaseInsensitive) == 0;
    TWriteTransaction selecting(together ? TranDb : IidaDatabasePtr());
    for (const IGrfObjectPtr& obj : Objects) {
        if (!Committed) {
            const QString name = Html(ObjectName(obj));
            ProgressError(Action == dbaDuplicate
                              ? name + QStringLiteral(" nelze zapsat!")
                              : QString(QStringLiteral("Objekt ") + name + QStringLiteral(" se nepodařilo zapsat!")));
            continue;
        }
        if (FSelectFile)
            FSelectFile->Insert(obj->GetIdt(), 1.0);
        DrawObject(obj, dmNormal, false);
        if (Action != dbaDuplicate)
            SetupDrawingForCreation(obj->GetLevel(), obj->GetKind());
    }
    if (selecting.Started())
        selecting.Commit();
}

bool TLayerGRF::StorePastedObject(TDBAction Action, const IGrfObjectPtr& Obj, const TTransformation& Tran,
                                  const TDocumentCfg& DocCfg, TStepGroup& Group)
{
    Obj->SetLayerType(ltGrf);
    Obj->SetTable(WorkTable());
    Obj->Transformation(Tran);
    SetOldIdt(*Obj);
    QString logText;
    if (!FAppInterface->MakeNewIdt(Action, *Obj, logText)) {
        ProgressWarning(Html(logText));
        return false;
    }
    TWriteTransaction transaction(TranDb);
    IGrfObjectPtr obj = Obj;
    if (!FAppInterface->DbAdmin(Action, obj, logText)) {
        ProgressWarning(Html(logText));
        return false;
    }
    ClearOldIdt(*obj);
    // The clips name documents of the source: they never go into the store
    // with the object.
    const QString clips = obj->GetAppData(DocumentsKey);
    obj->SetAppData(DocumentsKey, QString());
    if (!TranGrf->ObjectInsert(obj, true)) {
        ProgressError(QStringLiteral("Objekt ") + Html(ObjectName(obj)) + QStringLiteral(" se nepodařilo zapsat!"));
        return false;
    }
    if (TranDoc && !clips.isEmpty() && FAppInterface->GetActionLevelPermited(dbaDocumentsEdit, obj->GetLevel())) {
        // The object stays stored without the documents that could not be
        // pasted; the user learns which.
        if (TranDoc->PasteClips(obj->GetIdt(), StrToDocumentClips(clips), pmProgress,
                                QStringLiteral("Dokumentace ") + obj->GetObjectName(), DocCfg.PasteLink,
                                DocCfg.PasteCopy) == lrError)
            ProgressWarning(QStringLiteral("Dokumentaci objektu ") + Html(ObjectName(obj)) +
                            QStringLiteral(" se nepodařilo vložit: ") + Html(TranDoc->GetLastErrorStr()));
    }
    if (transaction.Started() && !transaction.Commit()) {
        ProgressError(QStringLiteral("Objekt ") + Html(ObjectName(obj)) + QStringLiteral(" se nepodařilo zapsat!"));
        return false;
    }
    Group.Written(obj);
    return true;
}

void TLayerGRF::StorePasted(TDBAction Action, const TTransformation& Tran)
{
    if (!TranObjs || !TranGrf)
        return;
    FAppInterface->ActionObjectsSort(TranObjs);
    const auto storing = HoldForStoring(FStoringFile, FStoringTable, TranGrf, WorkTableName());
    TEditOperation operation(*this, Action, QStringLiteral("vložit ze schránky"));
    const int count = TranObjs->GetCount();
    const TDocumentCfg docCfg = DocumentCfg();
    ProgressInit(pmProgress, count, PasteCaption, BreakQuestion);
    TProgressDoneGuard done;
    if (FSelectFile)
        FSelectFile->Clear();
    std::optional<TReservedNumbers> numbers;
    TStepGroup group(TranDb, [this, Action, &numbers](bool Committed, const QList<IGrfObjectPtr>& Objects) {
        if (!Committed && numbers)
            numbers->Release();
        PlacedObjects(Action, Committed, Objects);
    });
    numbers.emplace(TranGrf, *TranObjs);
    for (int i = 0; i < count; ++i) {
        const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(TranObjs->GetObject(i));
        if (obj && PlacedKind(obj->GetKind())) {
            group.Next();
            StorePastedObject(Action, obj, Tran, docCfg, group);
        }
        ProgressIncrement(1);
        // The user's interruption keeps what is stored so far.
        if (ProgressInterrupted())
            break;
    }
    // The last group ends while the progress list can still name what a
    // failed commit kept.
    numbers->Release();
    group.End();
}

void TLayerGRF::AppPasteDone(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    const auto release = qScopeGuard([this] {
        TranObjs.reset();
        EndTran();
    });
    if (Ok)
        StorePasted(dbaAppPaste, Tran);
}

void TLayerGRF::GrfPasteDone(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    const auto release = qScopeGuard([this] {
        TranObjs.reset();
        EndTran();
    });
    if (Ok)
        StorePasted(dbaGrfPaste, Tran);
}

bool TLayerGRF::DuplicateObject(const IGrfObjectPtr& Obj, const TTransformation& Tran, TStepGroup& Group)
{
    const TGrfIdt oldIdt = Obj->GetIdt();
    Obj->Transformation(Tran);
    Obj->IdtHistoryClear();
    SetOldIdt(*Obj);
    QString logText;
    // A refused identifier means no copy, without a word.
    if (!FAppInterface->MakeNewIdt(dbaDuplicate, *Obj, logText))
        return false;
    TWriteTransaction transaction(TranDb);
    IGrfObjectPtr obj = Obj;
    if (!FAppInterface->DbAdmin(dbaDuplicate, obj, logText)) {
        ProgressWarning(Html(logText));
        return false;
    }
    ClearOldIdt(*obj);
    // The links follow the stored copy in its step, never before: a copy
    // that is not stored leaves none.
    bool written = TranGrf->ObjectInsert(obj, true);
    if (written && TranDoc && FAppInterface->GetActionLevelPermited(dbaDocumentsEdit, obj->GetLevel()))
        written = TranDoc->CopyDocLinks(oldIdt, obj->GetIdt());
    if (!written || (transaction.Started() && !transaction.Commit())) {
        ProgressError(Html(ObjectName(obj)) + QStringLiteral(" nelze zapsat!"));
        return false;
    }
    Group.Written(obj);
    return true;
}

void TLayerGRF::DuplicateSave(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    const auto release = qScopeGuard([this] {
        TranObjs.reset();
        EndTran();
    });
    if (!Ok || !TranObjs || !TranGrf)
        return;
    if (FSelectFile)
        FSelectFile->Clear();
    FAppInterface->ActionObjectsSort(TranObjs);
    const auto storing = HoldForStoring(FStoringFile, FStoringTable, TranGrf, WorkTableName());
    TEditOperation operation(*this, dbaDuplicate, QStringLiteral("duplikovat"));
    std::optional<TReservedNumbers> numbers;
    TStepGroup group(TranDb, [this, &numbers](bool Committed, const QList<IGrfObjectPtr>& Objects) {
        if (!Committed && numbers)
            numbers->Release();
        PlacedObjects(dbaDuplicate, Committed, Objects);
    });
    numbers.emplace(TranGrf, *TranObjs);
    const int count = TranObjs->GetCount();
    int stepped = 0;
    TranObjs->ForObjects(pmProgress, QStringLiteral("Duplikuji objekty"), [&](const IMapObjectPtr& M) {
        const auto last = qScopeGuard([&] {
            if (++stepped == count) {
                numbers->Release();
                group.End();
            }
        });
        const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(M);
        if (!obj)
            return;
        group.Next();
        DuplicateObject(obj, Tran, group);
    });
    numbers->Release();
    group.End();
}
