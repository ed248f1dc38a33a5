// The parcel layer's searches that end on the map or in the cadastre
// information: a label or a parcel boundary chosen from a browser and
// localised, an entitled subject chosen, a parcel's information shown in
// the public viewer or from the layer's own cadastre data, and the default
// street hooks, installed when the rights are registered at login.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/gui/BrIsknOpsub.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/ParInfoUrl.h"
#include "kernel/objects/ObjGroup.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// Null while there is no map, no layer manager or no street layer; the callers take that as having
// no streets.
std::shared_ptr<ILayerStn> StreetLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

void LocalizeObject(const std::shared_ptr<IGrfObject>& Obj)
{
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        localization->Localize(Obj);
}

} // namespace

// A false result of Browser ends the search silently, while a true one with no label means the
// chosen record has no graphic object, which is worth a warning.
void TLayerPar::FindDefPoint()
{
    std::shared_ptr<IGrfObject> label;
    if (!Browser(label))
        return;
    if (label)
        LocalizeObject(label);
    else
        MessageWarning(QStringLiteral("Grafický objekt nenalezen!"));
}

// Returns true only when a record was chosen and handed to Chosen. Chosen runs while the parcel
// file is still open and its record lives in a local buffer, so it has to copy out whatever it
// needs and keep neither pointer.
bool TLayerPar::ChooseIsknPlot(const QString& Caption, bool HideSelection, bool AlwaysReturn, bool ShowSelected,
                               const QString& Filter, const std::function<void(IIsknParFile&, IidaDataSource&, const void*)>& Chosen)
{
    return BrowseParFile(QString(), {ooReadOnly, ooCanRestructure, ooTestType}, QStringLiteral("soubor parcel"),
                         TIsknParFile::ParTableName, [&](IIsknParFile& File, const IidaDataSourcePtr& Source) {
        TWizardFields columns = File.GetParColumns();
        if (HideSelection)
            for (TWizardField& c : columns)
                if (c.DataType == wtSelect) {
                    // Only the first selection column is hidden; the loop stops there.
                    c.Visible = wvNever;
                    break;
                }
        if (!Filter.isEmpty())
            Source->FilterApply(QStringLiteral("BrowserIskn"), Filter);
        TidaRecordBuffer rec(Source);
        if (!TfrmBrIsknPar::Select(Source, columns, GetLayerTypeSign() + QStringLiteral("_PAR"), Caption, rec.Data(),
                                   AlwaysReturn, ShowSelected))
            return false;
        Chosen(File, *Source, rec.Data());
        return true;
    });
}

void TLayerPar::FindPlot()
{
    int32_t number = 0;
    // Only the number is taken out of the record here. The localisation waits until ChooseIsknPlot
    // has returned and closed the parcel file.
    if (!ChooseIsknPlot(FindPlotCaption, false, false, true, QString(), [&](IIsknParFile&, IidaDataSource& T, const void* Rec) {
            number = T.GetTrueValue(Rec, QStringLiteral("Id_Ent")).toInt();
        }))
        return;
    LocalizePlot(number);
}

bool TLayerPar::FindIsknSub(tOpSubBase& aRec)
{
    // Opened just to count the stored fields, because both the field list and the browser columns
    // are built from that count. It is closed before the table is opened again with the calculated
    // fields.
    const IidaTablePtr probe = OpenIsknTable(btOPSUB, 0, false);
    if (!probe) {
        MessageError(QStringLiteral("Chyba otevření souboru: ") + BlockTypeToStr(btOPSUB) + QStringLiteral(" !"));
        return false;
    }
    const int count = probe->GetFieldCount();
    probe->Close();
    const auto target = std::make_shared<TStoredProcTarget>();
    const IidaTablePtr table = OpenIsknBrowseTable(btOPSUB, GetOpsubFields(count), NewStoredProc(target));
    if (!table)
        return false;
    // The value hook can be called from the moment the table opens, but it leaves values alone
    // until the target names the table.
    target->Table = table;
    // Runs after codeTables is released, being declared before it. The target lets go of the table
    // first, so the hook cannot reach a closed one.
    const auto close = qScopeGuard([&] {
        target->Table.reset();
        table->Close();
    });
    const TIsknTablesScope codeTables(*this, {btCHAROS});
    // The browser opens at the subject handed in, found by its key.
    TidaRecordBuffer rec(table);
    rec.Set(QStringLiteral("ID"), aRec.Id);
    TfrmBrIsknOpsub form;
    if (!form.InternalSelect(table, GetOpsubColumns(count), GetLayerTypeSign() + QStringLiteral("_OPSUB_FIND"),
                             QString(), QStringLiteral("Seznam oprávnených subjektů"), rec.Data()))
        return false;
    // Written only after a choice, so a cancelled browser leaves the caller's subject as it was.
    aRec = OpSubFromRecord(*table, rec.Data());
    return true;
}

// An empty ID or a missing configuration ends this without a message; otherwise the configured
// source decides between the public viewer and the layer's own data.
void TLayerPar::ShowParInfo(const QString& ID)
{
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    if (ID.isEmpty() || !cfg)
        return;
    switch (cfg->GetSourceInfoPar()) {
    case siINTERNET:
        if (!OpenParInfoUrl(cfg->GetInfoParURL(), ID))
            MessageError(QStringLiteral("Chyba při vyvolávání informace o parcele !"));
        return;
    case siDATA: {
        if (!FIsknParExist) {
            MessageWarning(QStringLiteral("Informační data parcel nejsou k dipozici !"));
            return;
        }
        const IIsknParFilePtr file = TIsknParFile::Open3(Database());
        const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
        if (!source) {
            MessageWarning(QStringLiteral("Chyba otevření souboru parcel !"));
            return;
        }
        const auto close = qScopeGuard([&file] { file->Close(); });
        // The open file only gives the buffer its record layout; the record itself is fetched by
        // GetParBufById.
        TidaRecordBuffer rec(source);
        if (!GetParBufById(ID, rec.Data())) {
            MessageWarning(QStringLiteral("Záznam parcely nebyl nalezen !"));
            return;
        }
        TfrmIskn::Execute(rec.Data(), GetIsknDataDate(), true);
        return;
    }
    default:
        return;
    }
}

void TLayerPar::ShowParInfo(const tPlotID& ID)
{
    // Looks the parcel up in the dcPozemkova numbering only; a number without a cadastre key shows
    // nothing.
    const QString id = GetISKNPlotID(ID, dcPozemkova);
    if (!id.isEmpty())
        ShowParInfo(id);
}

void TLayerPar::LocalizePlot(int32_t Id_Ent)
{
    // Zero stands for a parcel without a map object, which is what a browser record without Id_Ent
    // gives.
    if (Id_Ent == 0)
        return;
    const std::shared_ptr<IGrfObject> area = GetObject(tSelectPlotFile::PlotIdt(Id_Ent));
    if (!area)
        return;
    const auto group = NewMapObject<tObjGroup>();
    group->SetLayerType(ltPar);
    group->ObjectAdd(area);
    // Events still waiting, such as repaints after a closed browser, are handled before the map
    // moves. Handlers can run here, and the shared pointer keeps the group alive through them.
    QCoreApplication::processEvents();
    LocalizeObject(group);
}

void TLayerPar::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    // The base class registers first. The street hooks are set only if a street layer exists at
    // this moment; each hook still looks the layer up again when called.
    TLayerComm::RegisterRights(Rights);
    if (!StreetLayer())
        return;
    SetPlotStreetNumber(&TLayerPar::PlotStreetOfArea);
    SetPlotStreetName(&TLayerPar::PlotStreetNameOf);
}

// A street that FindLocation gives for the area wins; otherwise the nearest one is sought from the
// area's origin with Distance. Zero means no street, and PlotStreetNameOf turns it into an empty
// name.
int32_t TLayerPar::PlotStreetOfArea(const std::shared_ptr<IGrfObject>& AreaObj, double Distance)
{
    const std::shared_ptr<ILayerStn> streets = StreetLayer();
    if (!streets || !AreaObj)
        return 0;
    TStreetLapInfo info;
    if (streets->FindLocation(AreaObj, false, info))
        return info.StreetNumber;
    TStreetLapInfo nearest;
    if (streets->NearStreetLap(AreaObj->GetOrigin(), Distance, nearest))
        return nearest.StreetNumber;
    return 0;
}

QString TLayerPar::PlotStreetNameOf(int32_t StreetNumber)
{
    if (StreetNumber == 0)
        return QString();
    const std::shared_ptr<ILayerStn> streets = StreetLayer();
    return streets ? streets->StreetName(StreetNumber, QString()) : QString();
}
