/*
 * Creates, configures, starts and stops the map's layers, and keeps the order in which each map
 * window draws them. Creators registered by layer type must be in place before CreateLayers, which
 * fills the layer table and the set of running types that the other steps walk. A stored draw
 * order is kept as given and is filtered and completed when read, so configuration, display tree
 * and drawing can share it. Creation, activation and shutdown catch failures layer by layer, so
 * one broken layer is logged and the rest go on. The display tree is built from the layers'
 * configurations and writes a changed order back through SetDrawOrder.
 */
#include "kernel/layers/LayerMgr.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/NavigationMgr.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <map>

namespace {

// Holds the draw order lists themselves and is also the parent of each layer's own section.
const QString kLayersSection = QStringLiteral("Layers");
// The entries of a window's order in its display tree after the layers.
const QStringList kFixedOrderEntries = {QStringLiteral("Grid"), QStringLiteral("Location"), QStringLiteral("Rose"),
                                        QStringLiteral("Scale"), QStringLiteral("DrawingReport")};

// The map is made at the first call, so a registration that runs during static initialisation of
// another source file finds it ready, whatever the order of initialisation.
std::map<TLayerType, TLayerCreator>& Creators()
{
    static std::map<TLayerType, TLayerCreator> creators;
    return creators;
}

// Window is the index of the window, counted from 0, not its TWinID; the first window's key is
// DrawOrder0.
QString DrawOrderKey(int Window)
{
    return QStringLiteral("DrawOrder") + QString::number(Window);
}

} // namespace

// Indexed by TLayerType, so the entries must follow the order of that enumeration. An empty name
// means that CreateLayers makes the layer without asking for a configured database.
const std::array<QString, LayerTypeCount> LayerTypeDatabases = {
    QString(),          QStringLiteral("Dig"), QStringLiteral("Par"), QStringLiteral("Sys"), QStringLiteral("Sys"),
    QStringLiteral("Sys"), QStringLiteral("Dat"), QString(),          QStringLiteral("Ref"), QStringLiteral("Ras"),
    QStringLiteral("Sys"), QStringLiteral("Sys"), QStringLiteral("Sys"), QStringLiteral("Sys"), QStringLiteral("Sys"),
    QStringLiteral("Sys"), QStringLiteral("Sys"), QStringLiteral("Sys"), QStringLiteral("Sys"), QStringLiteral("Sys"),
    QStringLiteral("Sys"), QStringLiteral("Sys"), QString(),          QStringLiteral("Dsp"), QString()};

// Completes a window's stored order in GetDrawOrder. A type missing both here and in the stored
// order would not be returned there and would get no branch in the display tree, so a new layer
// type needs a place in this list.
const TLayerArray DefaultDrawOrder = {ltNone, ltRas, ltWms, ltWtr, ltGrn, ltDig, ltDsp, ltPar, ltVlg,
                                      ltTws,  ltReg, ltCad, ltDst, ltSec, ltCnt, ltStn, ltRdn, ltVid,
                                      ltLgt,  ltAdr, ltRef, ltSgf, ltSap, ltGrf, ltMsh};

const TLayerSet AreaLayerTypes = {ltDst, ltCad, ltMsh, ltWtr, ltGrn, ltCnt, ltSec, ltReg, ltTws, ltVlg};

// Registering a type again replaces its creator, and an empty creator withdraws it. Layers already
// made are not touched.
void RegisterLayerClass(TLayerType Layer, const TLayerCreator& Creator)
{
    if (Creator)
        Creators()[Layer] = Creator;
    else
        Creators().erase(Layer);
}

// Looks up with find, because operator[] would add an empty entry for each type asked about.
TLayerCreator LayerClassOf(TLayerType Layer)
{
    const auto it = Creators().find(Layer);
    return it == Creators().end() ? TLayerCreator() : it->second;
}

// A layer whose sign is GRF gets the section Layers\GRF. Loading, saving and registering all use
// this path, so a changed sign would lose the stored settings.
QString TLayerMgr::LayerSection(TLayerType Layer)
{
    return kLayersSection + QLatin1Char('\\') + LayerTypeSigns[Layer];
}

std::shared_ptr<ILayerComm> TLayerMgr::GetLayer(TLayerType Layer)
{
    return Layer < LayerTypeCount ? FLayers[Layer] : nullptr;
}

// A type out of range is ignored. The set of running types stays as it is, so a layer put in this
// way joins the draw order only if CreateLayers had included its type.
void TLayerMgr::SetLayer(TLayerType Layer, const std::shared_ptr<ILayerComm>& Value)
{
    if (Layer < LayerTypeCount)
        Put(Layer, Value);
}

// Writes to the table go through here to keep FGrf in step with the ltGrf slot. Writing the slot
// directly would leave GetGrf returning the former layer and keep that layer alive.
void TLayerMgr::Put(int Layer, const std::shared_ptr<ILayerComm>& Value)
{
    FLayers[size_t(Layer)] = Value;
    if (Layer == ltGrf)
        FGrf = std::dynamic_pointer_cast<ILayerGRF>(Value);
}

// Returns the cast kept by Put, while the two getters below cast at each call. All three give null
// when the slot is empty or its layer lacks the interface.
std::shared_ptr<ILayerGRF> TLayerMgr::GetGrf()
{
    return FGrf;
}

std::shared_ptr<ILayerStn> TLayerMgr::GetStn()
{
    return std::dynamic_pointer_cast<ILayerStn>(FLayers[ltStn]);
}

std::shared_ptr<ILayerDsps> TLayerMgr::GetDsp()
{
    return std::dynamic_pointer_cast<ILayerDsps>(FLayers[ltDsp]);
}

// Gives the stored order for reading or changing in place, or null for an unknown window. Caller
// serves only the log line.
TLayerArray* TLayerMgr::DrawOrderOf(TWinID WinID, const char* Caller)
{
    int index = 0;
    if (!WinIDIndex(WinID, index)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerMgr.%s: no map window %d"),
                        {QString::fromLatin1(Caller), int(WinID)});
        return nullptr;
    }
    return &FDrawOrder[size_t(index)];
}

// The order as drawn: running layers of the stored order first, then the running ones it lacks, in
// default order. With ltRas, ltDig and ltGrf running and a stored order of ltGrf, ltRas, ltGrf,
// the result is ltGrf, ltRas, ltDig. An unknown window gives an empty order.
TLayerArray TLayerMgr::GetDrawOrder(TWinID WinID)
{
    TLayerArray result;
    const TLayerArray* configured = DrawOrderOf(WinID, "GetDrawOrder");
    if (!configured)
        return result;
    const auto append = [&](const TLayerArray& Order) {
        for (const TLayerType t : Order)
            if (FLayerSet.Contains(t) && IndexOfLayerType(t, result) < 0)
                result.push_back(t);
    };
    append(*configured);
    append(DefaultDrawOrder);
    return result;
}

// Stored unfiltered, so types that are not running may be in it; GetDrawOrder leaves them out when
// reading.
void TLayerMgr::SetDrawOrder(TWinID WinID, const TLayerArray& NewOrder)
{
    if (TLayerArray* configured = DrawOrderOf(WinID, "SetDrawOrder"))
        *configured = NewOrder;
}

// Each type is made on its own: a missing class, a missing database or an exception skips that
// type and the loop goes on. ltNone has no creator and no place in the set; its slot is set to
// null.
void TLayerMgr::CreateLayers(const TLayerSet& ValidLayers, const std::shared_ptr<ILayerMgr>& MainMap)
{
    FLayerSet = TLayerSet();
    for (int i = 0; i < LayerTypeCount; ++i) {
        const auto type = TLayerType(i);
        if (!ValidLayers.Contains(type))
            continue;
        // A kind whose library is not in the program is skipped quietly: the
        // login offers every kind, and a missing piece is not a failure.
        const TLayerCreator creator = type != ltNone ? LayerClassOf(type) : TLayerCreator();
        if (type != ltNone && !creator) {
            WriteLogLineFmt(mtInf, QStringLiteral("TLayerMgr.CreateLayers: vrstva %s není k dispozici"),
                            {LayerTypeSigns[type]});
            continue;
        }
        try {
            // A missing connection is reported to the user rather than just logged, since the
            // layer is known but has no database set.
            if (!LayerTypeDatabases[type].isEmpty()) {
                const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
                if (!asc || asc->GetDbProxy(type).isEmpty()) {
                    MessageError(QStringLiteral("Není nastavena databáze pro mapovou vrstvu \"") +
                                 LayerTypeCaptions[type] + QStringLiteral("\"!"));
                    continue;
                }
            }
            TLayerCommPtr layer;
            if (type != ltNone) {
                layer = creator();
                if (!layer)
                    throw Exception(QStringLiteral("the layer class made no layer"));
                // A main map without this kind gives nothing to share: the
                // layer gets a configuration of its own then.
                const std::shared_ptr<ILayerComm> main = MainMap ? MainMap->GetLayer(type) : nullptr;
                const ILayerConfigPtr shared = main ? main->Cfg() : nullptr;
                layer->SetCfg(shared ? shared : layer->CreateLayerConfig());
                // Reached after the layer has its configuration. An exception before this point
                // leaves the type out of the set and its slot unchanged.
                FLayerSet.Include(type);
            }
            Put(type, layer);
        } catch (const std::exception& e) {
            WriteLogLineFmt(mtErr, QStringLiteral("Layer init failed (%s, %s)"),
                            {LayerTypeSigns[type], LayerExceptionText(e)});
        }
    }
}

void TLayerMgr::FreeLayers()
{
    // Emptied first, so GetDrawOrder already gives no layers while they are being shut down.
    FLayerSet = TLayerSet();
    for (int i = 0; i < LayerTypeCount; ++i) {
        if (!FLayers[i])
            continue;
        try {
            // The layer is still in the table while it deactivates, so code it calls can find it.
            // If it throws, Put is skipped and the slot keeps the layer.
            FLayers[i]->Deactivate();
            Put(i, nullptr);
        } catch (const std::exception& e) {
            WriteLogLineFmt(mtErr, QStringLiteral("Layer done failed (%s, %s)"),
                            {LayerTypeSigns[i], LayerExceptionText(e)});
        }
    }
}

// Activates in the order of the enumeration, not in draw order. A layer that fails to start is
// logged and stays in the table and the set.
void TLayerMgr::InitLayers()
{
    for (int i = 0; i < LayerTypeCount; ++i) {
        if (!FLayers[i])
            continue;
        try {
            FLayers[i]->Activate();
        } catch (const std::exception& e) {
            WriteLogLineFmt(mtErr, QStringLiteral("TLayerMgr.InitLayers (%s): %s"),
                            {LayerTypeSigns[i], LayerExceptionText(e)});
        }
    }
}

// Nothing is caught here, so an exception from one layer ends the loop and reaches the caller.
void TLayerMgr::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    for (const auto& layer : FLayers)
        if (layer)
            layer->RegisterRights(Rights);
}

void TLayerMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg)
{
    if (!Cfg)
        return;
    for (int w = 0; w < WinIDCount; ++w) {
        QStringList signs;
        Cfg->ReadList(kLayersSection, DrawOrderKey(w), signs);
        TLayerArray order;
        order.reserve(size_t(signs.size()));
        for (const QString& sign : signs)
            order.push_back(SignToType(sign));
        // Replaces the window's order as a whole. An empty list is valid and makes GetDrawOrder
        // fall back on the default order.
        FDrawOrder[size_t(w)] = std::move(order);
    }
    for (int i = 0; i < LayerTypeCount; ++i)
        if (const ILayerConfigPtr cfg = FLayers[i] ? FLayers[i]->Cfg() : nullptr)
            cfg->LoadConfiguration(Cfg, LayerSection(TLayerType(i)));
}

void TLayerMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg)
{
    SaveConfiguration(Cfg, FLayerSet);
}

// aLayers limits which layers save their sections; the draw orders of all windows are written in
// any case.
void TLayerMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const TLayerSet& aLayers)
{
    if (!Cfg)
        return;
    for (int w = 0; w < WinIDCount; ++w) {
        QStringList signs;
        // Writes the stored order, not the completed one from GetDrawOrder, so types that are not
        // running keep their place for a later session.
        for (const TLayerType t : FDrawOrder[size_t(w)])
            signs.append(LayerTypeSigns[t]);
        Cfg->WriteList(kLayersSection, DrawOrderKey(w), signs);
    }
    for (int i = 0; i < LayerTypeCount; ++i)
        if (aLayers.Contains(TLayerType(i)))
            if (const ILayerConfigPtr cfg = FLayers[i] ? FLayers[i]->Cfg() : nullptr)
                cfg->SaveConfiguration(Cfg, LayerSection(TLayerType(i)));
}

void TLayerMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg)
{
    // The connection dialog before login has no per-user configuration.
    if (!MapGuiAvailable)
        return;
    for (int i = 0; i < LayerTypeCount; ++i)
        if (const ILayerConfigPtr cfg = FLayers[i] ? FLayers[i]->Cfg() : nullptr)
            cfg->RegisterConfiguration(Reg, LayerSection(TLayerType(i)),
                                       QStringLiteral("Mapové vrstvy\\") + LayerTypeCaptions[i]);
}

// The active-layers text comes from the set and the layer elements from the table, so a layer put
// in by SetLayer alone shows up among the elements but not in the text.
std::shared_ptr<IXmlDocument> TLayerMgr::LayerInfo()
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("layer-info"));
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteStr(QStringLiteral("active-layers"), LayerTypesToStr(FLayerSet));
    for (int i = 0; i < LayerTypeCount; ++i) {
        if (!FLayers[i])
            continue;
        const IXmlNodePtr layer = TXmlNode::Create(QStringLiteral("layer"));
        layer->WriteStr(QStringLiteral("name"), LayerTypeCaptions[i]);
        layer->WriteStr(QStringLiteral("sign"), LayerTypeSigns[i]);
        root->Add(layer);
    }
    return doc;
}

// Makes a new tree at each call. WinID decides only the order in which the layers add their
// branches; the order handlers use the window they are asked about.
void TLayerMgr::BuildDisplaySettings(TWinID WinID)
{
    const IldItemPtr root = TldItem::CreateRoot();
    // The manager keeps the root and the root keeps these handlers, so a strong pointer here would
    // form a cycle that is not freed. Each handler locks the pointer and copes with a manager that
    // is gone.
    const std::weak_ptr<TLayerMgr> self = weak_from_this();
    root->SetOnLoadOrder([self](const IldItemPtr&, TWinID Win) {
        TWdaOrder order;
        if (const auto mgr = self.lock())
            for (const TLayerType t : mgr->GetDrawOrder(Win))
                order.append(LayerTypeSigns[t]);
        // The fixed entries follow the layers, and are all that is returned once the manager is
        // gone.
        for (const QString& entry : kFixedOrderEntries)
            order.append(entry);
        return order;
    });
    root->SetOnSaveOrder([self](const IldItemPtr&, TWinID Win, const TWdaOrder& Value) {
        const auto mgr = self.lock();
        if (!mgr)
            return;
        TLayerArray order;
        // Entries that equal no layer sign are dropped, so an order of ltGrf's sign, Grid and
        // ltRas's sign is stored as ltGrf, ltRas. The fixed entries therefore come back behind the
        // layers at the next load, wherever they had been moved.
        for (const QVariant& entry : Value) {
            const QString text = entry.toString();
            for (int t = 0; t < LayerTypeCount; ++t)
                if (text == LayerTypeSigns[t]) {
                    order.push_back(TLayerType(t));
                    break;
                }
        }
        mgr->SetDrawOrder(Win, order);
    });
    FDisplaySettings = root;
    for (const TLayerType t : GetDrawOrder(WinID))
        if (const ILayerConfigPtr cfg = FLayers[t] ? FLayers[t]->Cfg() : nullptr)
            cfg->WDADefine(root);
    // Without Map or its paint manager the tree holds just the layers' branches; each part that is
    // missing is skipped on its own.
    if (const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr) {
        if (const auto grid = paint->GetGrid())
            grid->WDADefine(root);
        if (const auto location = paint->GetLocation())
            location->WDADefine(root);
        if (const auto report = paint->GetDrawingReport())
            report->WDADefine(root);
        if (const auto navigation = paint->GetNavigation())
            navigation->WDADefine(root);
    }
}
