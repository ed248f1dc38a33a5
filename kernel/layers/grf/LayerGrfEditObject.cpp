// Graphic editing of one existing object of the top work file:
//   GrfEditation (lock "grafická editace", the edit mode of the kind, the
//   work entry "GrfEditation", the stored picture without the object) -
//   the mode - GrfEditationDone - the application's BeforeDatabaseUpdate -
//   DatabaseUpdate (localisation, DbAdmin and the replace in one
//   transaction of the work database, unlock, redraw).
// The lock is given back on every path that does not reach the mode, and on
// every path after it: a refusal of the dispatcher, an object without mode,
// a detached file, a refused or failed write, the layer's Deactivate.
// Messages are mark-up: names and the application's texts are escaped. Main
// thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObject.h"

#include <QScopeGuard>

#include <optional>

using namespace grfedit;

namespace {

const QString EditWorkName = QStringLiteral("GrfEditation");

// Shows the object's label when the work file draws labels in the active
// window and the labels of the object's level there.
void SetEditLabelDraw(TLayerGRF& Layer, IGrfObject& Obj)
{
    const IMapWindowPtr window = ActiveWindow();
    const IGrfFileCfgPtr cfg = Layer.WorkFileCfg();
    const TWinID w = window ? window->GetWinID() : 0;
    Obj.SetLabelDraw(window && cfg && cfg->GetLabelDraw(w) && cfg->GetLevelCfg(Obj.GetLevel(), w, lcLabelDraw));
}

} // namespace

void TLayerGRF::GrfEditation()
{
    const IMapWindowPtr window = ActiveWindow();
    if (!window) {
        MessageWarning(QStringLiteral("Není aktivní mapové okno pro tvorbu!"));
        return;
    }
    QString msg;
    if (!ActionPrepared(dbaGrfEdit))
        return;
    if (FPending)
        EndPendingStep();
    const TGrfIdt idt = WorkFirstIdt();
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return;
    TranDb = WorkDatabase();
    // Until the mode holds the object, every way out gives the lock back and
    // closes the file.
    auto step = std::make_shared<TPendingStep>();
    auto abandon = qScopeGuard([this, &step] {
        FPending = step;
        EndPendingStep();
    });
    const IGrfObjectPtr obj = TranGrf->ObjectReadGrf(idt, msg);
    if (!obj) {
        ShowError(Html(msg));
        return;
    }
    if (!FAppInterface->AcceptObject(dbaGrfEdit, *obj, msg)) {
        ShowWarning(Html(msg));
        return;
    }
    const ILockMgrPtr locks = Locks();
    step->Obj = obj;
    step->LockDatabase = TranGrf->GetDatabaseName();
    step->LockTable = TranGrf->GetTableName();
    step->LockIdt = obj->GetIdt();
    if (locks && !locks->Acquire(step->LockDatabase, step->LockTable, step->LockIdt,
                                 QStringLiteral("grafická editace"), IgnoreOwnLock())) {
        ShowWarning(Html(ObjectName(obj)) + QLatin1Char(' ') + Html(locks->LastMsg()));
        return;
    }
    step->Locked = locks != nullptr;
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(BreakableModes()))
        return;
    const uint8_t kind = obj->GetIdt().Kind;
    const TOperatingModeType mode = EditModeOfKind(kind);
    if (mode == omNone) {
        ShowError(QStringLiteral("Editace druhu ") + GrfKindNames[kind] + QStringLiteral(" není implementována!"));
        return;
    }
    omd->ModeActivate(mode, dbaGrfEdit);
    SetEditLabelDraw(*this, *obj);
    const TOperatingModeType top = omd->ActiveMode();
    const IOperatingModePtr running =
        (top >= omEditPoint && top <= omEditGroup) || top == omSelectArea ? omd->GetRunningMode(top) : nullptr;
    IOMEdit* edit = dynamic_cast<IOMEdit*>(running.get());
    if (!edit)
        return;
    const TGrfAppLevelRec level = FAppInterface->GetLevel(obj->GetLevel());
    edit->SetGrfObject(obj);
    edit->SetCallBack([this](TDBAction A, bool Ok, const IGrfObjectPtr& O) { GrfEditationDone(A, Ok, O); });
    edit->StartMemory();
    if (kind == 8)
        edit->SelectAll();
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const int32_t theme = cfg ? cfg->GetActiveStyleTheme() : 0;
    edit->SetAllowEditAttributes(level.AllowEditAttributes || !FAppInterface->GetStyleThemeExists(theme));
    edit->SetAllowEditParams(level.AllowEditParams);
    edit->SetAllowMoreElements(level.AllowMoreElements);
    edit->SetAllowAcceptObject(true);
    JustEditedObjectAdd(obj->GetIdt());
    FAppInterface->ModifyOMGrfEditation(edit->GetGrfObject(), running);
    abandon.dismiss();
    step->WorkName = EditWorkName;
    FPending = step;
    WorkActivate(EditWorkName, TranGrf->GetTableName(), TranGrf->GetPassword(), obj->GetIdt());
    DrawObject(obj, dmErase, true);
}

void TLayerGRF::GrfEditationDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    JustEditedObjectClear();
    const std::shared_ptr<TPendingStep> step = FPending;
    // The work entry of the mode goes when this call ends, however it ends.
    const auto pop = qScopeGuard([this, &step] {
        if (!step || step->WorkName.isEmpty())
            return;
        const QString name = std::exchange(step->WorkName, QString());
        const QStringList names = WorkNames();
        if (!names.isEmpty() && names.last() == name)
            WorkDeactivate(name);
    });
    if (Ok && Obj) {
        try {
            FAppInterface->BeforeDatabaseUpdate(Action, Obj);
        } catch (...) {
            // Nothing was written: the stored object keeps its lock no longer.
            if (FPending == step)
                EndPendingStep();
            throw;
        }
        return;
    }
    if (!TranGrf) {
        EndPendingStep();
        return;
    }
    QString msg;
    const TGrfIdt idt = Obj ? Obj->GetIdt() : step ? step->LockIdt : TGrfIdt();
    const IGrfObjectPtr stored = TranGrf->ObjectReadGrf(idt, msg);
    if (!stored) {
        ShowError(Html(msg));
        EndPendingStep();
        return;
    }
    SetEditLabelDraw(*this, *stored);
    if (step)
        ReleaseStepLock(*step, ObjectName(stored));
    DrawObject(stored, dmNormal, true);
    FPending.reset();
    ReleaseHeld();
}

void TLayerGRF::DatabaseUpdate(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    if (!Obj)
        return;
    const std::shared_ptr<TPendingStep> step = FPending ? FPending : std::make_shared<TPendingStep>();
    // Whatever happens below, the object's lock goes back and the file
    // closes; the work entry is the finishing call's.
    const auto finishing = qScopeGuard([this, &step] {
        if (step->Locked)
            ReleaseStepLock(*step, ObjectName(step->Obj));
        if (FPending == step)
            FPending.reset();
        ReleaseHeld();
    });
    ILayerGrfFiles* files = Files();
    const QString table = Obj->GetTable().TableName;
    if (!files || files->GetFileIndex(table) < 0) {
        ShowError(Html(ObjectName(Obj)) + QStringLiteral(" nelze uložit. Soubor ") + Html(table) +
                  QStringLiteral(" není v tabulce připojených souborů!"));
        return;
    }
    if (!TranGrf) {
        TranGrf = WorkFile(true);
        if (!TranGrf)
            return;
        TranDb = WorkDatabase();
    }
    std::optional<TEditOperation> operation;
    operation.emplace(*this, dbaGrfEdit, QStringLiteral("editace grafiky objektu"));
    IGrfObjectPtr obj = Obj;
    bool written = false;
    bool writeRefused = false;
    if (Ok) {
        SaveCreationAttribs(obj);
        if (const std::shared_ptr<ILayerStnLocation> stn = StnLocation()) {
            const TGrfAppStreetLap lap = FAppInterface->GetLevel(obj->GetLevel()).StreetLap;
            TStreetLapInfo info;
            if ((lap == rlAuto || lap == rlAutoCross) && stn->FindLocation(obj, lap == rlAutoCross, info))
                WriteStreetLocation(*obj, info);
            if (lap == rlNearAuto || lap == rlNearAutoCross) {
                // A network that cannot be searched leaves the object unwritten.
                Ok = NearStreetLocation(*stn, obj, lap == rlNearAutoCross, info);
                if (Ok && info.StreetNumber != 0)
                    WriteStreetLocation(*obj, info);
            }
        }
    }
    if (Ok) {
        operation->MarkArchive();
        TWriteTransaction transaction(TranDb);
        QString msg;
        Ok = FAppInterface->DbAdmin(dbaGrfEdit, obj, msg);
        if (!Ok)
            ShowWarning(Html(msg));
        else {
            if (!msg.isEmpty())
                MessageInfoFmt(QStringLiteral("%s"), {Html(msg)});
            ClearStreetLocation(*obj);
            const bool replaced = TranGrf->ObjectReplace(obj, true);
            // The commit's own reason: the rollback after it answers for
            // itself, and the file's last error is the replace's.
            QString why;
            written = replaced && (!transaction.Started() || transaction.Commit(&why));
            writeRefused = !written;
            if (!written) {
                // The application's record goes back with the object, and
                // the archive's records of them with both.
                operation->ArchiveBackToMark();
                if (!replaced)
                    ShowError(Html(ObjectName(obj)) + QStringLiteral(" nelze přepsat. (") +
                              Html(TranGrf->GetLastErrorStr()) + QLatin1Char(')'));
                else
                    ShowError(Html(ObjectName(obj)) + QStringLiteral(" nelze uložit, zápis do databáze se nezdařil (") +
                              Html(why) +
                              QStringLiteral("). Úprava nebyla uložena, objekt zůstává, jak byl uložen dříve."));
            }
        }
    }
    if (!written) {
        // Refused, cancelled or not written: the stored object is shown again.
        QString msg;
        obj = TranGrf->ObjectReadGrf(Obj->GetIdt(), msg);
        if (!obj) {
            // An object that another user removed meanwhile was named by the
            // refused write already.
            if (!writeRefused)
                ShowError(Html(msg));
            return;
        }
    }
    ReleaseStepLock(*step, ObjectName(obj));
    SetEditLabelDraw(*this, *obj);
    DrawObject(obj, dmNormal, true);
    operation.reset();
    ReleaseHeld();
    if (written)
        FAppInterface->AfterDatabaseUpdate(Action, obj);
}
