// Creation along the street network and equidistant lines:
//   CreationByStn (the street-network layer, the active window, the work
//   file, the application and the level's kinds are checked) - the
//   creation-by-network mode, which calls CreationByStnSave for each object
//   it makes (new identifier, acceptance, the application's record and the
//   object's insert in one transaction of the work database) and
//   CreationByStnDelete for the objects the user removes (after a question,
//   each with its documents and reminder links, the network around it
//   redrawn, its crossings' symbols at the network's size);
//   Equidistant - the equidistant-line mode - EquidistantDone, which sends
//   each new line through the creation chain.
// Messages are mark-up: names and the application's texts are escaped. Main
// thread only.
#include "kernel/layers/grf/LayerGrfTranModes.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/objects/ObjPoint.h"

#include <QScopeGuard>

#include <optional>

using namespace grfedit;

namespace {

const QString DeleteQuestionId = QStringLiteral("Tvorba podle liniové sítě\\Mazání objektu(ů)");

// The application data of a localisation that the object does not keep.
const QStringList LocalisationData{QStringLiteral("StreetNumber"),    QStringLiteral("Crossing1"),
                                   QStringLiteral("Crossing2"),       QStringLiteral("GID"),
                                   QStringLiteral("Locate.District"), QStringLiteral("Locate.Cadaster"),
                                   QStringLiteral("Locate.Sector")};

std::shared_ptr<ILayerStn> StnLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

// The modes that creation along the network stops before it starts.
TOperatingModeTypes ByStnBreakableModes()
{
    TOperatingModeTypes modes;
    for (const TOperatingModeType mode :
         {omGrfSelect, omZoom, omMoveView, omRotateView, omScaleView, omSkewView, omMeasureDistance, omIdent,
          omFollowContour, omGeodetic, omGrfTran, omGrfAlign, omVideo})
        modes.Include(mode);
    return modes;
}

// The running top mode as the interface T; null when Mode is not on top.
template <class T>
T* RunningAs(TOperatingModeType Mode, std::shared_ptr<IOperatingMode>& Running)
{
    const IMapOMDPtr omd = Omd();
    Running = omd && omd->ActiveMode() == Mode ? omd->GetRunningMode(Mode) : nullptr;
    return dynamic_cast<T*>(Running.get());
}

// Gives a crossing's symbol the size at which the network draws crossings of
// its type, so that the redrawn crossing matches the rest of the network; a
// configuration without that size leaves the symbol as the layer gave it.
void SizeCrossingSymbol(ILayerStn& Stn, IGrfObject& Crossing)
{
    auto* point = dynamic_cast<IObjPoint*>(&Crossing);
    const auto symbols = std::dynamic_pointer_cast<IStnCrossingSymbolCfg>(Stn.Cfg());
    TMapSize size;
    if (!point || !symbols || !symbols->GetCrossingSymbolSize(Crossing.GetStore1(), size))
        return;
    point->SetZoomWidth(float(size.Size));
    point->SetZoomHeight(float(size.Size));
    point->SetUnits(size.Units);
}

} // namespace

void TLayerGRF::CreationByStn()
{
    if (!StnLayer()) {
        MessageError(QStringLiteral("Mapová vrstva uliční sítě není aktivní!"));
        return;
    }
    if (!ActiveWindow()) {
        MessageError(QStringLiteral("Není aktivní mapové okno!"));
        return;
    }
    if (const IGrfFilePtr file = WorkFile(true))
        file->Close();
    else
        return;
    if (!ActionPrepared(dbaCreateByStn))
        return;
    const IGrfFileCfgPtr fileCfg = WorkFileCfg();
    const uint16_t level = fileCfg ? fileCfg->GetActiveLevel() : 0;
    const uint8_t kind = fileCfg ? fileCfg->GetActiveKind() : 0;
    const TGrfAppLevelRec levelRec = FAppInterface->GetLevel(level);
    if (kind > 15 || !levelRec.Kinds.Contains(kind)) {
        ShowWarning(QStringLiteral("Vrstva č. ") + QString::number(level) +
                    QStringLiteral(" nedovoluje tvorbu objektu druhu ") + GrfKindNames[kind] + QLatin1Char('!'));
        return;
    }
    const IGrfObjectPtr obj = FAppInterface->ObjectForCreation(dbaCreateByStn, kind, level);
    if (!obj)
        return;
    SetupDrawingForCreation(obj->GetLevel(), obj->GetIdt().Kind);
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    // The modes that will not end only stay under the new one.
    omd->ModesDeactivate(ByStnBreakableModes());
    omd->ModeActivate(omCreateByStn, dbaCreateByStn);
    std::shared_ptr<IOperatingMode> running;
    IOMCreateByStn* mode = RunningAs<IOMCreateByStn>(omCreateByStn, running);
    if (!mode)
        return;
    mode->SetGrfObject(obj);
    mode->SetOnDatabaseCreation([this](const IGrfObjectPtr& O, QString& M) { return CreationByStnSave(O, M); });
    mode->SetOnDeleteObjects([this](const TGrfIdts& Idts) { CreationByStnDelete(Idts); });
}

bool TLayerGRF::CreationByStnSave(const IGrfObjectPtr& Obj, QString& Msg)
{
    Msg.clear();
    if (!Obj)
        return false;
    const QString table = WorkTableName();
    {
        TIdaError error;
        if (TranGrf)
            TranGrf->Close();
        TranGrf = TGrfFile::Open(GrfDatabaseName(), table, WorkPassword(), false, error);
        if (!TranGrf) {
            Msg = Html(ObjectName(Obj)) + QStringLiteral(" nelze uložit. Soubor ") + Html(table) +
                  QStringLiteral(" nelze otevřít (") + Html(IdaErrorToStr(error)) + QLatin1Char(')');
            return false;
        }
        TranDb = WorkDatabase();
    }
    if (!FAppInterface->MakeNewIdt(dbaCreateByStn, *Obj, Msg))
        return false;
    if (!FAppInterface->AcceptChanges(dbaCreateByStn, *Obj, Msg))
        return false;
    IGrfObjectPtr obj = Obj;
    std::optional<TEditOperation> operation;
    operation.emplace(*this, dbaCreateByStn, QStringLiteral("tvorba objektu"));
    {
        // The application's record and the object are stored together or
        // not at all.
        TWriteTransaction transaction(TranDb);
        if (!FAppInterface->DbAdmin(dbaCreateByStn, obj, Msg))
            return false;
        for (const QString& name : LocalisationData)
            obj->SetAppData(name, QString());
        if (!TranGrf->ObjectInsert(obj, true) || (transaction.Started() && !transaction.Commit())) {
            Msg = Html(ObjectName(obj)) + QStringLiteral(" nelze zapsat. (") + Html(TranGrf->GetLastErrorStr()) +
                  QLatin1Char(')');
            return false;
        }
    }
    operation.reset();
    DrawObject(obj, dmNormal, true);
    FAppInterface->AfterDatabaseCreation(dbaCreateByStn, obj);
    return true;
}

void TLayerGRF::CreationByStnDelete(const TGrfIdts& Idts)
{
    if (!HoldWorkFile(true))
        return;
    const auto release = qScopeGuard([this] {
        ReleaseHeld();
        RedrawAllSelect();
    });
    if (Idts.isEmpty())
        return;
    QString question;
    if (Idts.size() == 1)
        question = QStringLiteral("Vymazat objekt ") + Html(ObjectName(WorkTableName(), Idts.first())) + QLatin1Char('?');
    else
        question = QStringLiteral("Vymazat vybrané objekty (") + QString::number(Idts.size()) + QStringLiteral(")?");
    if (!ShowOptionalQuestion(DeleteQuestionId, question, false))
        return;
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    TEditOperation operation(*this, dbaDelete, QStringLiteral("vymazat"));
    ProgressInit(pmProgress, int(Idts.size()), QStringLiteral("Mazání objektů"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto done = qScopeGuard([] { ProgressDone(); });
    for (const TGrfIdt& idt : Idts) {
        if (idt == TGrfIdt())
            continue;
        QString msg;
        const IGrfObjectPtr obj = TranGrf->ObjectReadGrf(idt, msg);
        if (!obj) {
            ProgressError(Html(msg));
            continue;
        }
        if (DeleteWorkObject(obj, msg) && FSelectFile)
            FSelectFile->Delete(idt);
        if (ProgressInterrupted())
            break;
        if (stn) {
            // The network under the removed object shows again.
            IGrfObjectPtr part;
            if (stn->StreetLapObj(TStreetLap{obj->GetStore1(), obj->GetStore2()}, part) && part) {
                part->SetLabelDraw(false);
                DrawObject(part, dmNormal, false);
            }
            for (const int32_t crossing : {obj->GetStore1(), obj->GetStore2()})
                if (stn->CrossingObj(crossing, part) && part) {
                    SizeCrossingSymbol(*stn, *part);
                    part->SetLabelDraw(false);
                    DrawObject(part, dmNormal, false);
                }
        }
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
}

void TLayerGRF::Equidistant()
{
    QString msg;
    if (!ActionPrepared(dbaEquidistant))
        return;
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    const auto close = qScopeGuard([&file] { file->Close(); });
    const TGrfIdt idt = WorkFirstIdt();
    if (FAppInterface->GetLevel(idt.Level).StreetLap != rlNone && !StnLayer()) {
        ShowWarning(QStringLiteral("Mapová vrstva liniové sítě není aktivní!"));
        return;
    }
    const IGrfObjectPtr obj = file->ObjectReadGrf(idt, msg);
    if (!obj) {
        ShowError(Html(msg));
        return;
    }
    if (!FAppInterface->AcceptObject(dbaEquidistant, *obj, msg)) {
        ShowWarning(Html(msg));
        return;
    }
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    omd->ModeActivate(omEquidistantLine, dbaEquidistant);
    std::shared_ptr<IOperatingMode> running;
    IOMEquidistantLine* mode = RunningAs<IOMEquidistantLine>(omEquidistantLine, running);
    if (!mode)
        return;
    mode->SetSourceObject(obj);
    mode->SetCallBack([this](TDBAction A, bool Ok, const IGrfObjectPtr& O) { EquidistantDone(A, Ok, O); });
    mode->SetAllowAcceptObject(true);
}

void TLayerGRF::EquidistantDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    if (!Ok || !Obj)
        return;
    QString msg;
    if (!FAppInterface->MakeNewIdt(Action, *Obj, msg)) {
        ShowWarning(Html(msg));
        return;
    }
    StnConnectCreate(Action, true, Obj);
}
