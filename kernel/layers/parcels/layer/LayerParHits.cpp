// The parcels one map object hits, listed from the cadastre: the hit
// parcels looked up in "PAR" (a placeholder for one the cadastre does not
// know) in a temporary parcel table that lives as long as its browser, and
// the parcels the user then selects given back as their area objects.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"

#include <QScopeGuard>

namespace {

const QString HitsCaption = QStringLiteral("Vyhledávání zasažených parcel");
const QString NoHitsText = QStringLiteral("Parcely zasažené objektem nebyly nalezeny.");
const QString HitsBrowserCaption = QStringLiteral("Parcely zasažené objektem:  ");

std::shared_ptr<ILayerGRF> HitsGrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

IGrfAppInterfacePtr GrfApp()
{
    const std::shared_ptr<ILayerGRF> grf = HitsGrfLayer();
    return grf ? grf->GetApp() : nullptr;
}

} // namespace

bool TLayerPar::FindHitParcel(const tSelPlotID& Hit, void* Rec)
{
    if (!Hit.ISKNID.isEmpty())
        return GetParBufById(Hit.ISKNID, Rec);
    if (Hit.PlotID.CadNumber <= 0)
        return false;
    return GetParBufByPlotID(Hit.PlotID, Rec, DruhCislovaniParToInt(dcPozemkova), false) ||
           GetParBufByPlotID(Hit.PlotID, Rec, DruhCislovaniParToInt(dcStavebni), false);
}

bool TLayerPar::SetTmpParFile(const tSelPlotIds& Lots, IIsknParFilePtr& Table, QString& TableName)
{
    Table.reset();
    TableName.clear();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(Database()) : nullptr;
    if (!db)
        return false;
    const QString name = db->GetUniqueTableName(QStringLiteral("<") + BlockTypeToStr(btPAR), QStringLiteral(">"));
    const auto target = std::make_shared<TStoredProcTarget>();
    TIdaError error;
    // The fields the stored parcel table has, so that its records copy over.
    const IIsknParFilePtr file = TIsknParFile::Open2(Database(), error, TIsknParFile::GetFieldsDef(Database()),
                                                     NewStoredProc(target), name,
                                                     {ooInMemory, ooCanCreate, ooTemporary, ooTestType});
    const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
    const auto table = std::dynamic_pointer_cast<IidaTable>(source);
    if (!table) {
        MessageOpenError(QStringLiteral("dočasný soubor parcel"), Database(), name, error);
        return false;
    }
    target->Table = source;
    {
        const TScreenCursorScope wait(crHourGlass);
        TidaRecordBuffer rec(source);
        for (int i = 0; i < Lots.size(); ++i) {
            const tSelPlotID& hit = Lots[i];
            table->RecordNull(rec.Data());
            if (!FindHitParcel(hit, rec.Data())) {
                table->RecordNull(rec.Data());
                rec.Set(QStringLiteral("ID"), QString::number(i));
                rec.Set(QStringLiteral("KATUZE_KOD"), hit.PlotID.CadNumber);
                rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), hit.PlotID.PlotNumber.Tribe);
                rec.Set(QStringLiteral("PODDELENI_CISLA_PAR"), hit.PlotID.PlotNumber.Sap);
                rec.Set(QStringLiteral("DIL_PARCELY"), hit.PlotID.PlotNumber.Part);
            }
            rec.Set(QStringLiteral("ID_ENT"), hit.Number);
            rec.Set(QStringLiteral("DEFINICNI_BOD_PAR"), QString::number(hit.Number));
            table->RecordAdd(rec.Data());
        }
    }
    target->Table.reset();
    if (table->GetRecordCount() <= 0) {
        file->Close();
        ida->TableDelete(session->GetName(), db->GetName(), name);
        return false;
    }
    Table = file;
    TableName = name;
    return true;
}

bool TLayerPar::BrowseObjectLots(const std::shared_ptr<IGrfObject>& Obj)
{
    tSelPlotIds lots;
    GetObjectLots(Obj, lots, pmProgress, HitsCaption);
    if (lots.isEmpty()) {
        MessageInfo(NoHitsText);
        return false;
    }
    IIsknParFilePtr table;
    QString name;
    if (!SetTmpParFile(lots, table, name))
        return false;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // The list goes with its browser, also when the browser fails.
    const auto drop = qScopeGuard([&] {
        table->Close();
        table.reset();
        ida->TableDelete(ida->GetDefaultSession(), Database(), name);
    });
    BrowserIsknPlot(name, HitsBrowserCaption + GrfIdtToStr(Obj->GetIdt()));
    return true;
}

void TLayerPar::FindObjectLots(const TGrfIdt& Idt)
{
    const IGrfAppInterfacePtr app = GrfApp();
    if (!app || !app->GetActionLevelPermited(dbaLots, Idt.Level)) {
        MessageWarning(QStringLiteral("Nemáte povoleno zjišťovat parcely objektu!"));
        return;
    }
    const std::shared_ptr<ILayerGRF> grf = HitsGrfLayer();
    const IGrfFilePtr work = grf ? grf->WorkFile(false) : nullptr;
    const IGrfObjectPtr obj = work ? work->ObjectReadGrf(Idt) : nullptr;
    if (!obj) {
        MessageError(QStringLiteral("Záznam gr. objektu nebyl nalezen !"));
        return;
    }
    BrowseObjectLots(obj);
}

bool TLayerPar::SelectObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                                 bool aTestLevelRights)
{
    aPlotObjs.Clear();
    if (aTestLevelRights) {
        const IGrfAppInterfacePtr app = GrfApp();
        if (!app || !app->GetActionPermited(dbaLots)) {
            MessageWarning(QStringLiteral("Nemáte právo zjišťovat parcely objektu !"));
            return false;
        }
    }
    if (!aObj || !BrowseObjectLots(aObj))
        return false;
    if (!FSelePlotFile || FSelePlotFile->Count() <= 0)
        return false;
    const TReadResult read = FSelePlotFile->ReadObjectsRect(
        [&](const IGrfObjectPtr& Obj, void*, bool&) {
            if (Obj)
                aPlotObjs.Add(Obj);
        },
        nullptr, TMapRectF());
    return read == lrOK && aPlotObjs.GetCount() > 0;
}

double TLayerPar::PlotOverlapArea(IGrfObject& Obj, IGrfObject& PlotObj, int32_t& Street)
{
    Street = 0;
    const TLines object = Obj.BasicContour();
    // The cheap share test first: most hits of a large object are whole or
    // none, and the intersection is the costly part.
    const double share = PlotObj.InArea(object);
    if (share <= 0)
        return share;
    const TLines overlap = IntersectAreas(object, PlotObj.BasicContour(), iaoIntersection);
    // A positive share whose intersection yields no contour counts as no
    // overlap, so that the pair is not listed with an area it does not have.
    if (overlap.empty())
        return 0;
    const double area = GetAreasSize(overlap);
    if (area > 0 && FGetStreetPlot) {
        const auto shape = NewMapObject<tObjArea>();
        shape->SetLayerType(ltGrf);
        shape->SetElements(overlap);
        Street = FGetStreetPlot(shape, StreetSearchDistance);
    }
    return area;
}
