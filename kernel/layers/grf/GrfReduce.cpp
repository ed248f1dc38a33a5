// The reduction of vertices of the lines, areas and groups in hand: each
// object loses the vertices that change its length (lines) or its area
// (areas) by no more than the user's tolerances, optionally with its
// consecutive elements joined; an object that loses all its geometry is
// deleted with its documents. The tolerances come from the graphic editing
// tool bar (when one is registered, by class name) and go back to it once the
// user confirmed them; the layer keeps them, with the joining switch, for
// the next reduction.
//
// An object's writes (the application's record, the object, its documents)
// run in one transaction of the work database; an object that nothing
// changed writes nothing at all. Each object is locked for its step and
// released on every path. Main thread only.
#include "kernel/layers/grf/LayerGrfEditFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"

#include <QScopeGuard>

#include <cmath>

namespace {

const QString ReduceCaption = QStringLiteral("redukce vrcholů");
// The tool bar's tolerances, read and given back by class name: the
// parameters "AreaMaxResize" and "LineMaxResize" (doubles).
const QString ToolBarGet = QStringLiteral("TtbGrfEdit.GetMaxResize");
const QString ToolBarSet = QStringLiteral("TtbGrfEdit.SetMaxResize");
// Below this every coordinate of a rectangle counts as zero: the object has
// no geometry left.
constexpr double NoGeometry = 1e-4;

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

IMapWindowsPtr MapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

bool Empty(const TMapRectF& R)
{
    return std::abs(R.P1.X) < NoGeometry && std::abs(R.P1.Y) < NoGeometry && std::abs(R.P2.X) < NoGeometry &&
           std::abs(R.P2.Y) < NoGeometry;
}

} // namespace

void TLayerGRF::Reduce()
{
    QString logText;
    if (!ActionPrepared(dbaReduce))
        return;
    const IMapWindowsPtr windows = MapWindows();
    if (!windows || !windows->GetActiveWindow())
        return;
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return;
    const auto release = qScopeGuard([this, windows] {
        windows->RedrawSelect();
        ReleaseHeld();
    });
    TranDb = WorkDatabase();
    {
        const QString table = WorkTableName() + QStringLiteral("_Doc");
        TIdaError error;
        TranDoc = TDocumentLinkFile::Open(QStringLiteral("applic"), WorkDatabaseName(), table, WorkPassword(), true,
                                          error);
        if (!TranDoc)
            MessageOpenError(QStringLiteral("soubor dokumentace"), WorkDatabaseName(), table, error);
    }
    if (const TClassCreator get = FindClassCreator(ToolBarGet)) {
        QVariantMap params;
        if (get(params)) {
            FAreaMaxResize = params.value(QStringLiteral("AreaMaxResize"), FAreaMaxResize).toDouble();
            FLineMaxResize = params.value(QStringLiteral("LineMaxResize"), FLineMaxResize).toDouble();
        }
    }
    bool construct = FElementsConstruct;
    double areaMax = FAreaMaxResize;
    double lineMax = FLineMaxResize;
    {
        TInputEditDlg dlg;
        dlg.AddCheck(QStringLiteral("Spojit navazující elementy"), construct, 0);
        dlg.AddFloat(QStringLiteral("Max. změna plochy"), 60, areaMax, 2, 0, 0, 0, QStringLiteral("m2"), 0);
        dlg.AddFloat(QStringLiteral("Max. změna délky"), 60, lineMax, 3, 0, 0, 0, QStringLiteral("m"), 0);
        if (!dlg.Execute(QStringLiteral("Redukce bodů čáry")))
            return;
    }
    FElementsConstruct = construct;
    FAreaMaxResize = areaMax;
    FLineMaxResize = lineMax;
    if (const TClassCreator set = FindClassCreator(ToolBarSet)) {
        QVariantMap params{{QStringLiteral("AreaMaxResize"), FAreaMaxResize},
                           {QStringLiteral("LineMaxResize"), FLineMaxResize}};
        set(params);
    }
    const ILockMgrPtr locks = LockMgr();
    const QString database = TranGrf->GetDatabaseName();
    const QString table = TranGrf->GetTableName();
    const bool ignoreOwn = IgnoreOwnLock();
    TEditOperation operation(*this, dbaReduce, ReduceCaption);
    WorkObjects(
        pmProgress, QStringLiteral("Redukuji objekty"),
        [&](const IGrfObjectPtr& O) {
            const TGrfIdt idt = O->GetIdt();
            if (idt.Kind != 2 && idt.Kind != 3 && idt.Kind != 8)
                return;
            if (!ObjectAccepted(dbaReduce, *O))
                return;
            if (locks && !locks->Acquire(database, table, idt, ReduceCaption, ignoreOwn)) {
                ProgressWarning(Html(ObjectName(O)) + QLatin1Char(' ') + Html(locks->LastMsg()));
                return;
            }
            IGrfObjectPtr C = std::dynamic_pointer_cast<IGrfObject>(O->Duplicate());
            const auto unlock = qScopeGuard([&] {
                if (locks && !locks->Release(database, table, idt))
                    ProgressWarning(Html(ObjectName(C ? C : O)) + QLatin1Char(' ') + Html(locks->LastMsg()));
            });
            if (!C)
                return;
            if (auto* line = dynamic_cast<IObjLine*>(C.get()))
                line->Reduce(FElementsConstruct, FLineMaxResize);
            else if (auto* area = dynamic_cast<IObjArea*>(C.get()))
                area->Reduce(FElementsConstruct, FAreaMaxResize);
            else if (auto* group = dynamic_cast<IObjGroup*>(C.get()))
                group->Reduce(FElementsConstruct, FLineMaxResize, FAreaMaxResize);
            if (C->SameObject(*O))
                return;
            if (!FAppInterface->AcceptChanges(dbaReduce, *C, logText)) {
                ProgressWarning(Html(logText));
                return;
            }
            // A deleted object's documents go under its name from before the
            // application's step.
            const bool empty = Empty(C->Rect(0));
            const QString name = empty ? ObjectName(O) : QString();
            TWriteTransaction transaction(TranDb);
            if (!FAppInterface->DbAdmin(dbaReduce, C, logText)) {
                ProgressWarning(Html(logText));
                return;
            }
            if (!empty) {
                if (!TranGrf->ObjectReplace(C, true) || (transaction.Started() && !transaction.Commit()))
                    ProgressError(Html(ObjectName(C)) + QStringLiteral(" nejde zapsat!"));
                return;
            }
            if (!TranGrf->ObjectDelete(C->GetIdt())) {
                ProgressError(Html(ObjectName(C)) + QStringLiteral(" nejde smazat!"));
                return;
            }
            TReadResult docs = lrOK;
            if (TranDoc)
                docs = TranDoc->Delete(idt, pmProgress, name);
            // The object stays deleted whatever became of its documents.
            if (transaction.Started() && !transaction.Commit()) {
                ProgressError(Html(ObjectName(C)) + QStringLiteral(" nejde smazat!"));
                return;
            }
            if (FSelectFile)
                FSelectFile->Delete(idt);
            DrawObject(O, dmErase, false);
            if (docs == lrAbort)
                ProgressInterrupt();
            else if (docs == lrError)
                ProgressError(Html(name) + QStringLiteral(" chyba při mazání dokumentace!"));
        },
        false);
}
