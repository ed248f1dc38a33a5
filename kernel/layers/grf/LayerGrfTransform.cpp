// Transformation and alignment of the objects in hand:
//   Transformation / Align (each object accepted by the application and
//   locked, the rectangles around them measured) - the transformation or the
//   align mode - TranSave / AlignSave (each object transformed, given to the
//   application and written in one transaction of the work database, then
//   its lock released) or, when the user cancelled, UnlockTranObjects.
// Every lock taken is released on every path: when the walk is broken off
// or fails, when the dispatcher refuses or the mode does not run, and after
// each object's write, whether it was written or not; a lock is never given
// back before its object is stored, so that nobody else takes it between.
// Messages are mark-up: names and the application's texts are escaped. Main
// thread only.
#include "kernel/layers/grf/LayerGrfTranModes.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrfPending.h"

#include <QScopeGuard>

#include <cmath>

using namespace grfedit;

namespace {

const QString UnlockCaption = QStringLiteral("Odemykám objekty");

IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}


// Whether each coordinate of the rectangle is below a tenth of a millimetre.
bool EmptyRect(const TMapRectF& R)
{
    // The test looks at the position, not at the size: it recognises a rectangle still at the zero
    // corners that BeginTranRects gives it. Corners (0, 0) and (0.00005, 0) count as empty, while
    // a single point at (5, 5) does not.
    constexpr double Small = 0.0001;
    return std::fabs(R.P1.X) < Small && std::fabs(R.P1.Y) < Small && std::fabs(R.P2.X) < Small &&
           std::fabs(R.P2.Y) < Small;
}

} // namespace

void RedrawAllSelect()
{
    if (const IMapWindowsPtr windows = Windows())
        for (int id = 0; id < WinIDCount; ++id)
            if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
                window->RedrawSelect();
}

// Compares the count of the whole work selection, not of the objects actually locked. With a limit
// of 100 and 120 objects in hand the answer is false even if only 30 were accepted. Without a
// drawing configuration it is false as well.
bool TLayerGRF::TranDrawSingly()
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    return cfg && WorkCount() <= cfg->GetMaxDrawEditedCount();
}

void TLayerGRF::DrawTran(const IGrfObjectPtr& Obj)
{
    const IMapWindowsPtr windows = Windows();
    if (!windows || !Obj)
        return;
    const ILayerConfigPtr cfg = Cfg();
    const TLayerRenderQuality quality = cfg ? cfg->GetRenderQuality() : lrqCommon;
    // The drawing function gets its own copy of the configuration and a share of the object, so it
    // does not depend on TranCfg, which EndTran resets.
    const TGrfDrawCfg drawCfg = TranCfg;
    for (int id = 0; id < WinIDCount; ++id)
        if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
            window->DrawObject([Obj, drawCfg](IMapCanvas& MC) { Obj->Draw(MC, drawCfg, dmNormal); }, ocIdentifiable,
                               quality, true);
}

// AppName selects the name in the warning: the layer's ObjectName when true, the object's own name
// when false. A failed release is only reported, and the caller goes on. Without a lock manager
// there is nothing to release, just as StartTranMode then takes no lock.
void TLayerGRF::ReleaseTranLock(const IGrfObjectPtr& Obj, bool AppName)
{
    const ILockMgrPtr locks = LockMgr();
    if (locks && !locks->Release(WorkDatabaseName(), WorkTableName(), Obj->GetIdt()))
        ProgressWarning(Html(AppName ? ObjectName(Obj) : Obj->GetObjectName()) + QLatin1Char(' ') +
                        Html(locks->LastMsg()));
}

// Must come after the last unlocking or saving step, because DrawTran still reads TranCfg there;
// reset earlier, the objects would be drawn with a default configuration.
void TLayerGRF::EndTran()
{
    TranCfg = TGrfDrawCfg();
    ReleaseHeld();
    RedrawAllSelect();
}

// The common beginning of Transformation and Align. A non-null result means the mode runs and the
// locks of everything in TranObjs are still held, to be given back by TranSave or AlignSave. On
// null no lock taken here is left for the caller to release.
std::shared_ptr<IOperatingMode> TLayerGRF::StartTranMode(TDBAction Action, TOperatingModeType Mode,
                                                          const QString& LockReason)
{
    QString msg;
    if (!ActionPrepared(Action))
        return nullptr;
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return nullptr;
    TranDb = WorkDatabase();
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    const bool ignoreOwn = IgnoreOwnLock();
    const ILockMgrPtr locks = LockMgr();
    // A single object to transform is tested before the walk, so that a foreign lock is told in a
    // message and the operation ends at once. With several objects a locked one is only skipped
    // with a progress warning.
    if (Action == dbaTran && WorkCount() == 1) {
        const TGrfIdt idt = WorkFirstIdt();
        if (!ObjectUnlocked(database, table, idt, [this, &table, &idt] { return ObjectName(table, idt); }, ignoreOwn,
                            msg)) {
            MessageWarningFmt(QStringLiteral("%s"), {Html(msg)});
            ReleaseHeld();
            return nullptr;
        }
    }
    // Receives only the objects that pass both the acceptance and the locking below, so
    // UnlockTranObjects later releases none that were refused.
    TranObjs = std::make_shared<TMapObjects>();
    const IMapProjectionPtr pr = BeginTranRects();
    const float angle = TranRect.Angle;
    const bool singly = TranDrawSingly();
    const TReadResult walked = WorkObjects(
        pmProgress, QStringLiteral("Zamykám objekty"),
        [&](const IGrfObjectPtr& Obj) {
            if (!ObjectAccepted(Action, *Obj))
                return;
            // Acceptance comes first, so a refused object never takes a lock. Without a lock
            // manager the object goes on unlocked.
            if (locks && !locks->Acquire(database, table, Obj->GetIdt(), LockReason, ignoreOwn)) {
                ProgressWarning(Html(ObjectName(Obj)) + QLatin1Char(' ') + Html(locks->LastMsg()));
                return;
            }
            TranObjs->Add(Obj);
            if (pr) {
                if (Action == dbaAlign) {
                    // Overwritten at each object, so it ends as the rectangle of the last one. For
                    // objects A, B and C the first rectangle stays that of A, the last becomes
                    // that of C, and TranRect covers all three.
                    TranRectLast = LinesRect(Obj->Contour(*pr, TranCfg), angle);
                    if (EmptyRect(TranRectFirst))
                        TranRectFirst = TranRectLast;
                    TranRect = UnionRectF(TranRect, TranRectLast);
                } else
                    TranRect = UnionRectF(TranRect, Obj->ContourRect(*pr, TranCfg, angle));
            }
            if (singly) {
                DrawTran(Obj);
                JustEditedObjectAdd(Obj->GetIdt());
            }
        },
        false);
    // Whatever does not reach the running mode gives back every lock taken.
    auto abandon = qScopeGuard([this] {
        JustEditedObjectClear();
        UnlockTranObjects();
        EndTran();
    });
    // A walk that was broken off or failed is abandoned whole: the objects locked so far are not
    // offered to the mode as a partial selection.
    if (walked != lrOK || TranObjs->GetCount() == 0)
        return nullptr;
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(BreakableModes()))
        return nullptr;
    omd->ModeActivate(Mode, Action);
    // The requested mode must really have become the active one. Once the guard is dismissed, the
    // finishing call of the mode answers for the locks.
    std::shared_ptr<IOperatingMode> running = omd->ActiveMode() == Mode ? omd->GetRunningMode(Mode) : nullptr;
    if (running)
        abandon.dismiss();
    return running;
}

// Prepares the drawing configuration and three empty rectangles, turned against the window: a
// rotation of 30 gives the angle -30. Without an active window the angle is 0 and the result null,
// and StartTranMode then measures nothing.
IMapProjectionPtr TLayerGRF::BeginTranRects()
{
    TranCfg = TGrfDrawCfg();
    if (const ILayerConfigPtr cfg = Cfg())
        cfg->GetDrawCfg(QString(), WorkTable(), TranCfg);
    const IMapWindowPtr window = ActiveWindow();
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    const float angle = pr ? -pr->Rotation() : 0.0f;
    TranRect = TMapRectF{{}, {}, angle};
    TranRectFirst = TMapRectF{{}, {}, angle};
    TranRectLast = TMapRectF{{}, {}, angle};
    return pr;
}

bool TLayerGRF::AssignTranMode(IOperatingMode& Running, TTranMode TranMode, const TGrfTranCallBack& Done)
{
    auto* mode = dynamic_cast<IOMGrfTran*>(&Running);
    if (!mode)
        return false;
    mode->SetTranMode(TranMode);
    mode->SetCallBack(Done);
    mode->Assign(TranObjs, TranCfg, TranRect);
    mode->SetAllowAcceptObject(true);
    return true;
}

void TLayerGRF::Transformation()
{
    const std::shared_ptr<IOperatingMode> running = StartTranMode(dbaTran, omGrfTran, QStringLiteral("grafická trasformace"));
    if (!running)
        return;
    if (!AssignTranMode(*running, tmTransformation,
                        [this](TDBAction A, bool Ok, const TTransformation& T) { TranSave(A, Ok, T); })) {
        // A mode of another make cannot finish the operation.
        Omd()->ModeDeactivate(omGrfTran);
        // The guard of StartTranMode is already dismissed, so the cancelled path has to be called
        // here to release the locks and end the operation.
        TranSave(dbaTran, false, TTransformation());
        return;
    }
    RedrawAllSelect();
}

void TLayerGRF::Align()
{
    const std::shared_ptr<IOperatingMode> running =
        StartTranMode(dbaAlign, omGrfAlign, QStringLiteral("grafické zarovnání/zormístění"));
    if (!running)
        return;
    auto* mode = dynamic_cast<IOMGrfAlign*>(running.get());
    if (!mode) {
        Omd()->ModeDeactivate(omGrfAlign);
        AlignSave(dbaAlign, false, TGrfAlign());
        return;
    }
    mode->SetCallBack([this](TDBAction A, bool Ok, const TGrfAlign& G) { AlignSave(A, Ok, G); });
    mode->Assign(TranObjs, TranCfg, TranRect, TranRectFirst, TranRectLast);
    mode->SetAllowAcceptObject(true);
    RedrawAllSelect();
}

void TLayerGRF::SaveTranObjects(TDBAction Action, const QString& ArchiveCaption, const QString& ProgressCaption,
                                const std::function<TTransformation(const IGrfObjectPtr&)>& Tran)
{
    if (!TranGrf) {
        TranGrf = WorkFile(true);
        TranDb = WorkDatabase();
    }
    const bool singly = TranDrawSingly();
    // Declared before the group, so it outlives it and spans every write and commit below.
    TEditOperation operation(*this, Action, ArchiveCaption);
    if (!TranObjs)
        return;
    // The steps share the commits of a group; an object's lock goes back
    // once its write is committed, or when its step or its group failed and
    // the object stays as stored.
    TStepGroup group(TranDb, [this, singly](bool Committed, const QList<IGrfObjectPtr>& Objects) {
        // These are the transformed copies passed to Written, so the redraw shows the new
        // geometry. The lock is released whether the commit succeeded or not.
        for (const IGrfObjectPtr& obj : Objects) {
            if (!Committed)
                ProgressError(Html(ObjectName(obj)) + QStringLiteral(" nelze zapsat!"));
            else if (singly)
                DrawTran(obj);
            ReleaseTranLock(obj, true);
        }
    });
    const int count = TranObjs->GetCount();
    int stepped = 0;
    TranObjs->ForObjects(pmProgress, ProgressCaption, [&](const IMapObjectPtr& M) {
        // The last group ends while the progress list can still name what a
        // failed commit kept.
        const auto last = qScopeGuard([&] {
            // The guard is the first local of the step, so it runs last and on every return. With
            // three objects the group ends after the third step, even if that one was skipped.
            if (++stepped == count)
                group.End();
        });
        const IGrfObjectPtr O = std::dynamic_pointer_cast<IGrfObject>(M);
        if (!O)
            return;
        group.Next();
        // The work is done on a duplicate, which leaves O as stored, ready to be redrawn when the
        // write fails.
        IGrfObjectPtr C = std::dynamic_pointer_cast<IGrfObject>(O->Duplicate());
        if (!C || !TranGrf) {
            ReleaseTranLock(O, true);
            return;
        }
        C->Transformation(Tran(C));
        bool written = false;
        {
            // The block closes the transaction before any lock is released below. If no
            // transaction was started, a successful ObjectReplace alone counts as written.
            TWriteTransaction transaction(TranDb);
            QString msg;
            if (!FAppInterface->DbAdmin(Action, C, msg))
                ProgressWarning(Html(msg));
            else if (TranGrf->ObjectReplace(C, true) && (!transaction.Started() || transaction.Commit()))
                written = true;
            else
                ProgressError(Html(ObjectName(C)) + QStringLiteral(" nelze zapsat!"));
        }
        if (written) {
            // The lock is kept here: the group's callback releases it when the outcome of the
            // commit is known.
            group.Written(C);
            return;
        }
        // The step is rolled back: the object stays as stored.
        if (singly)
            DrawTran(O);
        ReleaseTranLock(O, true);
    });
    // Ends the group also when the guard never reached the count, as with an empty list.
    group.End();
}

void TLayerGRF::TranSave(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    JustEditedObjectClear();
    if (Ok)
        SaveTranObjects(dbaTran, QStringLiteral("přesunout/transformovat"), QStringLiteral("Transformuji objekty"),
                        [&Tran](const IGrfObjectPtr&) { return Tran; });
    else
        UnlockTranObjects();
    EndTran();
}

void TLayerGRF::AlignSave(TDBAction Action, bool Ok, const TGrfAlign& Align)
{
    (void)Action;
    JustEditedObjectClear();
    if (Ok) {
        // Numbers the objects in the order in which SaveTranObjects asks for their transformation:
        // 0 for the first, 1 for the second. Each result thus depends on the position in the walk,
        // unlike in TranSave.
        TranIndex = 0;
        const IMapWindowPtr window = ActiveWindow();
        const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
        const int count = WorkCount();
        SaveTranObjects(dbaAlign, QStringLiteral("zarovnat/rozmístit"), QStringLiteral("Zarovnávám/rozmisťuji objekty"),
                        [&](const IGrfObjectPtr& C) {
                            const TTransformation t = CalcAlignTransformation(C, Align, TranIndex, count, pr, TranCfg);
                            ++TranIndex;
                            return t;
                        });
    } else
        UnlockTranObjects();
    EndTran();
}

// The way out when nothing is to be written: the objects in TranObjs were never changed, so
// redrawing them shows the stored state. It needs TranObjs and TranCfg intact and therefore runs
// before EndTran.
void TLayerGRF::UnlockTranObjects()
{
    if (!TranObjs)
        return;
    const bool singly = TranDrawSingly();
    TranObjs->ForObjects(pmProgress, UnlockCaption, [&](const IMapObjectPtr& M) {
        const IGrfObjectPtr O = std::dynamic_pointer_cast<IGrfObject>(M);
        if (!O)
            return;
        ReleaseTranLock(O, false);
        if (singly)
            DrawTran(O);
    });
}

// The same release for the objects held in FModeObjects, which are read one by one through
// ReadObjects. It neither clears FModeObjects nor calls EndTran; both are left to the caller.
void TLayerGRF::UnlockModeObjects()
{
    if (!FModeObjects)
        return;
    const bool singly = TranDrawSingly();
    FModeObjects->ReadObjects(pmProgress, UnlockCaption, QString(), [&](const IGrfObjectPtr& O) {
        ReleaseTranLock(O, false);
        if (singly)
            DrawTran(O);
    });
}
