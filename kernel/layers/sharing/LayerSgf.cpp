/*
 * Draws, identifies and browses the graphic files of several sharings as one layer. Activation
 * fills FInfo from the sharings table, gives the layer to its configuration and subscribes to the
 * change message; the position of a sharing in FInfo is the index by which the configuration and
 * the browser refer to it. Drawing and identification share one walk, ReadSharings, which prepares
 * the executive for a file and leaves the reading to a callback. The find menu takes another path:
 * Localize calls BrowseFile, which puts the file into FBrowsedFile for Browser. A change message
 * reloads FInfo first, then the settings, the display and the menu built from it.
 */
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/ScaleRange.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/sharing/SgfAppInterface.h"
#include "kernel/layers/sharing/SgfInfoFile.h"
#include "platform/engine/SqlLiterals.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>

namespace {

using layerscale::InScaleRange;
constexpr auto DrawingReport = &AddToDrawingReport;

// The definition kind that Browser requests for the preview. It lies above the limit of the filter
// "Kind<127", so records of this kind are not offered for choice.
constexpr uint8_t LevelsKind = 128;
// Names the section in the temporary storage of OnUpdateInfo. Saving and loading there must use
// the same name, or the settings would not be found again.
const QString ScratchSection = QStringLiteral("Sgf");

} // namespace

// The layer starts with a default application interface; SetApp may replace it, also by null,
// which ObjectName allows for.
TLayerSgf::TLayerSgf() : TLayerComm(ltSgf), FApp(std::make_shared<TSgfAppInterface>()) {}

TLayerSgf::~TLayerSgf() = default;

ILayerConfigPtr TLayerSgf::CreateLayerConfig()
{
    auto cfg = TLayerSgfCfg::Create();
    // The lock gives null while no shared_ptr owns the layer. The configuration then looks the
    // layer up through the layer manager, see TLayerSgfCfg::Layer.
    cfg->SetLayer(std::dynamic_pointer_cast<ILayerSgf>(weak_from_this().lock()));
    return cfg;
}

void TLayerSgf::Activate()
{
    // Has to come first: SharingsChanged and the action module started at the end both read the
    // sharings from FInfo.
    LoadInfoTable();
    // The user's settings may have been loaded before the sharings were.
    if (const auto cfg = std::dynamic_pointer_cast<TLayerSgfCfg>(Cfg())) {
        // Set before SharingsChanged, which asks this layer for the count, names and definitions
        // of the sharings.
        cfg->SetLayer(std::dynamic_pointer_cast<ILayerSgf>(weak_from_this().lock()));
        cfg->SharingsChanged();
    }
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        // The handler holds the layer weakly, so the registration does not keep it alive, and a
        // message that arrives after the layer's end does nothing.
        const std::weak_ptr<TLayerComm> self = weak_from_this();
        asc->SetReceiveMessage(mtUpdateSharing, [self](uint32_t Sender, const QString& Data) {
            if (const auto layer = std::dynamic_pointer_cast<TLayerSgf>(self.lock()))
                layer->OnUpdateInfo(int32_t(Sender), Data);
        });
        // Remembers that the handler was really installed; without the map or its message service
        // the flag stays false and the layer works without change messages.
        FReceiving = true;
    }
    // Runs after the sharings are loaded, because the action module asks the layer at its own
    // activation to fill the find menu.
    RunModuleAndFrameCreators(QStringLiteral("TLayerSgf.Activate"), ActionModuleClass, IdentFrameClass, ltSgf);
}

void TLayerSgf::Deactivate()
{
    // The handler is removed only if Activate installed it, so a layer that never subscribed does
    // not clear the message's handler.
    if (FReceiving)
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            asc->SetReceiveMessage(mtUpdateSharing, nullptr);
    FReceiving = false;
}

// ---- the sharings --------------------------------------------------------------------

void TLayerSgf::LoadInfoTable()
{
    // Emptied before the table is opened: if the opening fails, the layer has no sharings instead
    // of outdated ones.
    FInfo.clear();
    const TSgfInfoFilePtr table = TSgfInfoFile::OpenOrReport(false);
    if (!table)
        return;
    // The rows are copied to memory and the table closed before the definitions are made, so it
    // stays open only for the read.
    TSgfInfoArray rows;
    table->ReadAll(rows);
    table->Close();
    // Rows not in use are left out and take no index: with A in use, B not and C in use, A gets
    // index 0 and C index 1. An index is therefore no row number of the table.
    for (const TSgfInfo& row : rows)
        if (row.Use)
            FInfo.push_back(TInfo{row.SharingName, TSgfInfoFile::DefinitionOf(row)});
}

IMapCfgStoragePtr TLayerSgf::GetInfoCfg(int Index)
{
    // The range is tested before the cast to size_t; an index of -1, the usual answer for an
    // unknown name, gives null here instead of a huge position.
    return Index >= 0 && Index < GetInfoCount() ? FInfo[size_t(Index)].Cfg : nullptr;
}

QString TLayerSgf::GetInfoName(int Index)
{
    return Index >= 0 && Index < GetInfoCount() ? FInfo[size_t(Index)].Name : QString();
}

int TLayerSgf::GetInfoIndex(const QString& Name)
{
    // Names are compared without regard to case and the first match wins; -1 means that no loaded
    // sharing has the name.
    const QString upper = AnsiUpperCase(Name);
    for (int i = 0; i < GetInfoCount(); ++i)
        if (AnsiUpperCase(FInfo[size_t(i)].Name) == upper)
            return i;
    return -1;
}

void TLayerSgf::OnUpdateInfo(int32_t Sender, const QString& Params)
{
    (void)Sender, (void)Params;
    // The settings are stored by the sharings' names: saved and loaded back
    // around the reload they follow each sharing to its new index.
    const ILayerConfigPtr cfg = Cfg();
    // Carries the settings over the reload. Suppose A, B and C are loaded and A is removed: B
    // moves from index 1 to 0, yet its switches return to it because they are looked up by the key
    // of its name.
    const auto scratch = TMapCfgStorage::Create();
    // Must happen before LoadInfoTable. Saving asks the layer for the name at each index, and
    // after the reload these names could belong to other sharings than the switches.
    if (cfg)
        cfg->SaveConfiguration(scratch, ScratchSection);
    LoadInfoTable();
    if (cfg)
        cfg->LoadConfiguration(scratch, ScratchSection);
    // The display and the menu come last, when names and settings already match the new table.
    TTwLayerDisplay::Redefine();
    UpdateLocalizationActions();
}

// ---- drawing and identification ------------------------------------------------------

IGrfFilePtr TLayerSgf::OpenFile(const Sgf::TSgfTableRef& File, TIdaError& Error)
{
    // An exception is turned into an error value and null, so callers handle one kind of failure:
    // ReadSharings skips the file, BrowseFile shows the error to the user.
    try {
        return TGrfFile::PublicOpen(ltSgf, File.DatabaseName, File.TableName, File.Password, Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// Called through the callback set in BindExecutive. It relies on ReadSharings having already given
// the executive the sharing name and the file's configuration.
void TLayerSgf::LoadRecord(TSgfExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data,
                           IGrfObjectPtr& Obj)
{
    const IGrfFileCfgPtr& fileCfg = Executive.Cfg();
    // A kind outside 1 to 9 has no object slot: reported like a failed load.
    if (!Executive.LoadSlot(Data, Obj))
        return;
    // The executive reuses one object per kind for record after record, so these values are set on
    // every load; otherwise an object could still carry the sharing or table of an earlier file.
    Obj->SetLayerType(ltSgf);
    Obj->SetSharingName(Executive.SharingName());
    if (fileCfg)
        Obj->SetTable(fileCfg->GetTable());
    Obj->SetLabelDraw(Executive.LabelShown(TargetId, Data.Idt.Level));
}

void TLayerSgf::BindExecutive(TSgfExecutive& Executive, TTargetID TargetId, IMapCanvas& MapCanvas)
{
    // The executive receives the address of the canvas, so the canvas must outlive it. Draw and
    // Ident ensure this by keeping the executive as a local variable.
    Executive.SetTargetId(TargetId);
    Executive.SetMapCanvas(&MapCanvas);
    // The callback captures the layer as a plain pointer, which suffices for an executive that
    // lives only during one call. The static_cast holds because this method binds nothing but a
    // TSgfExecutive.
    Executive.SetOnLoadData([this](TCommExecutive& Sender, TTargetID Target, const TGrfFileRec& Data,
                                   IGrfObjectPtr& Obj) { LoadRecord(static_cast<TSgfExecutive&>(Sender), Target, Data, Obj); });
}

void TLayerSgf::ReadSharings(TSgfExecutive& Executive, ILayerSgfCfg& Cfg, TWinID WinID, double Scale,
                             TGrfSequenceType Sequence, const TReadSharingFile& Read)
{
    // The sequence picks the set of switches: stIdent tests the identification switches of the
    // sharing and the file, any other value the drawing switches.
    const bool ident = Sequence == stIdent;
    // Contains each configured sharing once. With the order 2, 0, 1 sharing 1 is drawn last, so
    // identification asks 1, 0, 2.
    QList<int> order = Cfg.GetSharingOrder(WinID);
    // Identification asks the sharing drawn last, on top, first.
    if (ident)
        std::reverse(order.begin(), order.end());
    for (const int sharing : order) {
        if (!(ident ? Cfg.GetSharingIdent(sharing, WinID) : Cfg.GetSharingDraw(sharing, WinID)))
            continue;
        const IMapCfgStoragePtr def = GetInfoCfg(sharing);
        if (!def)
            continue;
        const QString sharingName = GetInfoName(sharing);
        // Set once for all files of the sharing; LoadRecord copies it to each object.
        Executive.SetSharingName(sharingName);
        const int files = Sgf::GraphicFileCount(*def);
        for (int f = 0; f < files; ++f) {
            const IGrfFileCfgPtr fileCfg = Cfg.GetSharingFileCfg(sharing, f);
            // All tests that need no open file come first, so a file switched off or out of scale
            // costs no opening. The test for null also covers an index that the configuration does
            // not have.
            if (!fileCfg || !(ident ? fileCfg->GetIdent(WinID) : fileCfg->GetDraw(WinID)) ||
                !InScaleRange(fileCfg->GetScaleRange(), Scale))
                continue;
            // The file's settings and drawing configuration must be in place before Read, as the
            // executive handles records while the read is still running.
            Executive.SetCfg(fileCfg);
            TGrfDrawCfg drawCfg;
            Cfg.GetDrawCfg(sharingName, fileCfg->GetTable(), drawCfg);
            Executive.SetDrawCfg(drawCfg);
            TIdaError error;
            const IGrfFilePtr file =
                OpenFile({fileCfg->GetDatabaseName(), fileCfg->GetTableName(), fileCfg->GetPassword()}, error);
            if (!file)
                continue;
            // Closes the file at the end of the pass, also after a break or an exception, so the
            // walk holds at most one file open at a time.
            const auto close = qScopeGuard([&file] { file->Close(); });
            if (!Read(*fileCfg, *file))
                break;
        }
    }
}

TReadResult TLayerSgf::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const ILayerSgfCfgPtr cfg = GetSgfCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    // The layer's own switch and scale range stand above those of the sharings. Having nothing to
    // draw counts as success. The projection is tested for null before its scale is used.
    if (!cfg || !projection || !cfg->GetDraw(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
        return lrOK;
    const double scale = projection->Scale();
    TSgfExecutive executive;
    BindExecutive(executive, TTargetID{Target, WinID}, MapCanvas);
    // Null when the canvas is no window; the closing call below is then left out.
    auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
    const TMapRectF view = projection->BoundingRect();
    // Holds the result of the file read last and stays lrOK when no file was read.
    TReadResult result = lrOK;
    ReadSharings(executive, *cfg, WinID, scale, stDraw, [&](IGrfFileCfg& FileCfg, IGrfFile& File) {
        const QString filter = executive.ExpiryFilter();
        executive.BeginVertices(window, MapCanvas, WinID, scale);
        // Ends the vertices begun above for every file, even when the read throws.
        const auto endMarks = qScopeGuard([window] {
            if (window)
                window->VerticesEnd();
        });
        // The spread is converted with the projection of this drawing, so its size in map units
        // follows the current scale. Records are passed to the executive one by one as they are
        // read.
        result = File.ReadFileRecsRectToDraw(FileCfg.GetKindSequence(stDraw, WinID),
                                             FileCfg.GetLevelSequence(stDraw, WinID), FileCfg.GetReadingOrder(), view,
                                             filter, SpreadToMapUnits(FileCfg.GetSpread(), *projection),
                                             [&executive](const TGrfFileRec& Rec) { executive.RecExecute(Rec); });
        // An abort leaves this sharing's other files; the next sharing is drawn.
        return result != lrAbort;
    });
    return result;
}

TReadResult TLayerSgf::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const ILayerSgfCfgPtr cfg = GetSgfCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !cfg->GetIdent(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
        return lrOK;
    TSgfExecutive executive;
    BindExecutive(executive, TTargetID{twIdent, WinID}, MapCanvas);
    executive.SetRect(Rect);
    // The executive appends to the caller's list, which it does not own.
    executive.SetObjects(IMapObjectsPtr(std::shared_ptr<void>(), &Objects));
    // The file is read by the bounds, while the executive has the rectangle as it was given; the
    // two need not be equal.
    const TMapRectF readRect = GetRectBounds(Rect);
    // Reading backward continues the reversed order of the sharings inside a file: records read
    // last when going forward are met first.
    ReadSharings(executive, *cfg, WinID, projection->Scale(), stIdent, [&](IGrfFileCfg& FileCfg, IGrfFile& File) {
        // An abort of one read does not end the identification.
        File.ReadIdentRecsRect(FileCfg.GetKindSequence(stIdent, WinID), FileCfg.GetLevelSequence(stIdent, WinID),
                               FileCfg.GetReadingOrder(), readRect, QString(),
                               SpreadToMapUnits(FileCfg.GetSpread(), *projection), rdBackward,
                               [&executive](const TGrfFileRec& Rec) { executive.RecExecute(Rec); });
        return true;
    });
    // The findings are in Objects; the return value does not tell whether anything was found.
    return lrOK;
}

bool TLayerSgf::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerSgfCfgPtr cfg = GetSgfCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return false;
    // The text is split at its first and last backslash. "Roads\Pipes" gives sharing "Roads" and
    // table "Pipes"; in "Roads\X\Pipes" the middle part is dropped. Without a backslash the
    // sharing name is empty and the whole text is the table.
    const QString& text = Info.TableName;
    const qsizetype first = text.indexOf(QLatin1Char('\\'));
    const QString sharingName = first < 0 ? QString() : text.left(first);
    const QString tableName = first < 0 ? text : text.mid(text.lastIndexOf(QLatin1Char('\\')) + 1);
    int file = -1, sharing = -1;
    if (!cfg->FindFile(sharingName, tableName, file, sharing))
        return false;
    const IGrfFileCfgPtr fileCfg = cfg->GetSharingFileCfg(sharing, file);
    // The switches of the file, the kind and the level must all be on; the layer's own switch was
    // tested at the start.
    return fileCfg && fileCfg->GetIdent(WinID) && fileCfg->GetKindIdent(Info.Idt.Kind, WinID) &&
           fileCfg->GetLevelCfg(Info.Idt.Level, WinID, lcIdent);
}

QString TLayerSgf::ObjectName(const IMapObject& MapObject)
{
    return FApp ? FApp->ObjectName(MapObject) : TLayerComm::ObjectName(MapObject);
}

// ---- the localisation menu -----------------------------------------------------------

void TLayerSgf::UpdateLocalizationActions()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr find = menu ? menu->GetItem(QStringLiteral("LocalizationMnu")) : nullptr;
    const IMapMenuItemPtr item = find ? find->GetItem(LocalizationTag) : nullptr;
    // Without the menu or its item there is nothing to fill; the action module calls this method
    // again when it activates.
    if (!item)
        return;
    // The entries as they would be: the menu is built again only when they
    // change, as building replaces the menus of the whole menu bar.
    QStringList shape;
    for (int i = 0; i < GetInfoCount(); ++i) {
        const IMapCfgStoragePtr def = GetInfoCfg(i);
        for (int f = 0; def && f < Sgf::GraphicFileCount(*def); ++f)
            shape << GetInfoName(i) + QLatin1Char('\\') + Sgf::GraphicFile(*def, f).TableName;
    }
    // An item without its own action already serves as a submenu, prepared here or by the action
    // module.
    const bool taken = !item->Action();
    // The item itself is compared too: a newly created menu item is still empty although the list
    // of files is the same, and has to be filled. The weak reference lets the menu destroy its
    // item at will.
    if (taken && shape == FLocalizationShape && FLocalizationItem.lock() == item)
        return;
    FLocalizationShape = shape;
    FLocalizationItem = item;
    // Taking the action away turns the command into a submenu; an item that already has entries
    // keeps its action.
    if (!taken && item->ItemCount() == 0)
        item->SetAction(nullptr);
    // The menu entries go before the actions, since they hold plain pointers to the actions that
    // FActions owns. The other order would leave entries pointing to deleted objects.
    item->Clear();
    FActions.clear();
    const auto addAction = [this](const IMapMenuItemPtr& Parent, const QString& Caption, const QString& Sharing,
                                  int File) {
        auto action = std::make_unique<QAction>(Caption);
        QAction* raw = action.get();
        // The connection ends with the action, and FActions ends with the layer, so the captured
        // pointers stay valid for it. The sharing is captured by name because its index may change
        // with a reload.
        QObject::connect(raw, &QAction::triggered, raw, [this, Sharing, File, raw] { Localize(Sharing, File, raw); });
        Parent->Add(mikItem, QString(), -1)->SetAction(raw);
        FActions.push_back(std::move(action));
    };
    for (int i = 0; i < GetInfoCount(); ++i) {
        const IMapCfgStoragePtr def = GetInfoCfg(i);
        const int files = def ? Sgf::GraphicFileCount(*def) : 0;
        const QString name = GetInfoName(i);
        // One file makes a direct entry such as "Roads (Pipes)"; several make a submenu "Roads"
        // with one entry per table. A sharing without files or definition gets no entry.
        if (files == 1) {
            addAction(item, QStringLiteral("%1 (%2)").arg(name, Sgf::GraphicFile(*def, 0).TableName), name, 0);
        } else if (files > 1) {
            const IMapMenuItemPtr sub = item->Add(mikItem, QString(), -1);
            sub->SetCaption(name);
            for (int f = 0; f < files; ++f)
                addAction(sub, Sgf::GraphicFile(*def, f).TableName, name, f);
        }
    }
    // The item stores this handler, so a strong pointer inside it would be a cycle that keeps the
    // item alive forever.
    const std::weak_ptr<IMapMenuItem> weakItem = item;
    item->SetOnVisible([weakItem] {
        const IMapMenuItemPtr shown = weakItem.lock();
        return shown && shown->ItemCount() > 0;
    });
    // Built once the current event is done: a menu being shown is not
    // destroyed under it.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // The menu is asked for again when the queued call runs, as it may no longer exist by
            // then.
            if (IMapMainMenu* shown = MapMainMenu()) {
                shown->Build();
                shown->UpdateVisibility();
            }
        },
        Qt::QueuedConnection);
}

void TLayerSgf::Localize(const QString& SharingName, int FileIndex, QAction* Action)
{
    // The name is turned back into the current index. A sharing that is no longer loaded leaves -1
    // and the command does nothing.
    int sharing = -1;
    for (int i = 0; i < GetInfoCount() && sharing < 0; ++i)
        if (GetInfoName(i) == SharingName)
            sharing = i;
    if (sharing < 0)
        return;
    // Set before browsing, so the command becomes the active one even if the user then chooses no
    // object.
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveFind(Action);
    IGrfObjectPtr obj;
    if (BrowseFile(sharing, FileIndex, obj))
        if (const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr)
            location->Localize(obj);
}

bool TLayerSgf::BrowseFile(int Sharing, int FileIndex, IGrfObjectPtr& GrfObj)
{
    GrfObj.reset();
    const IMapCfgStoragePtr def = GetInfoCfg(Sharing);
    if (!def)
        return false;
    const Sgf::TSgfTableRef ref = Sgf::GraphicFile(*def, FileIndex);
    TIdaError error;
    const IGrfFilePtr file = OpenFile(ref, error);
    if (!file) {
        MessageOpenError(QStringLiteral("sdílený grafický soubor"), ref.DatabaseName, ref.TableName, error);
        return false;
    }
    // Browser takes no file as a parameter and looks for it here. With the member set it goes
    // straight to the records instead of asking for a file again.
    FBrowsedFile = file;
    // Runs on every way out, so the file is closed and the next general command again finds no
    // file held.
    const auto clear = qScopeGuard([this] {
        if (FBrowsedFile)
            FBrowsedFile->Close();
        FBrowsedFile.reset();
    });
    if (!Browser(GrfObj) || !GrfObj)
        return false;
    // The object was read directly, not through LoadRecord, so its layer type and sharing name are
    // added here.
    GrfObj->SetLayerType(ltSgf);
    GrfObj->SetSharingName(GetInfoName(Sharing));
    return true;
}

bool TLayerSgf::BrowseChosenFile(IGrfObjectPtr& GrfObj)
{
    QStringList items;
    // Runs parallel to items: with two files in the first sharing and one in the second it holds
    // (0,0), (0,1), (1,0), so the choice 2 means file 0 of sharing 1.
    QList<QPair<int, int>> files;
    for (int i = 0; i < GetInfoCount(); ++i) {
        const IMapCfgStoragePtr def = GetInfoCfg(i);
        for (int f = 0; def && f < Sgf::GraphicFileCount(*def); ++f) {
            items << QStringLiteral("%1 (%2)").arg(GetInfoName(i), Sgf::GraphicFile(*def, f).TableName);
            files << qMakePair(i, f);
        }
    }
    if (items.isEmpty()) {
        MessageInfo(NoSharedFileInfo);
        return false;
    }
    int32_t chosen = 0;
    // A single file is taken without asking; chosen is already 0.
    if (items.size() > 1) {
        if (ChooseFile) {
            if (!ChooseFile(items, chosen))
                return false;
        } else {
            TInputEditDlg dialog;
            dialog.AddCombo(QStringLiteral("Sdílený soubor"), 250, chosen, items, 0);
            if (!dialog.Execute(LayerTypeCaptions[ltSgf]))
                return false;
        }
    }
    // The answer comes from a dialog or a replaceable function, so it is checked before it is used
    // as an index.
    if (chosen < 0 || chosen >= files.size())
        return false;
    // Leads back to Browser, this time with FBrowsedFile set, so the two methods do not call each
    // other endlessly.
    return BrowseFile(files[chosen].first, files[chosen].second, GrfObj);
}

TWizardFields TLayerSgf::BrowserColumns()
{
    TWizardFields columns = TGrfFile::WizardFields();
    // The columns are hidden, not removed, so their number and order stay those of the graphic
    // file.
    for (TWizardField& c : columns)
        if (c.DataType == wtLock || c.DataType == wtSelect)
            c.Visible = wvNever;
    return columns;
}

bool TLayerSgf::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    // Cleared first, so the caller does not keep an old object when the browse is cancelled or
    // fails.
    GrfObj.reset();
    // The find menu's general command of the layer holds no file yet.
    if (!FBrowsedFile)
        return BrowseChosenFile(GrfObj);
    const IidaDataSourcePtr source = FBrowsedFile->GetDataSource();
    if (!source)
        return false;
    const QString table = FBrowsedFile->GetTableName();
    // Graphic objects only: the definition records stay out of the list.
    const QString filterName = QStringLiteral("Kind");
    source->FilterApply(filterName, QStringLiteral("Kind<127"));
    // The cache serves only the preview; without it the browser still opens.
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (cache)
        cache->SetPreviewDef(cache->CreateDefinition(ltSgf, FBrowsedFile->GetDatabaseName(), table,
                                                     FBrowsedFile->GetPassword(), LevelsKind, 0, 0, false));
    // Undoes the preview definition and the filter on every way out, so neither outlasts the
    // browse.
    const auto restore = qScopeGuard([&] {
        if (cache)
            cache->SetPreviewDef(nullptr);
        source->FilterRemove(filterName);
    });
    TidaRecordBuffer rec(source);
    const QString caption = QStringLiteral("Sdílený soubor %1").arg(table);
    // Both ways write the chosen row into the same buffer, but they take the caption and the table
    // in opposite order.
    const bool chosen = SelectRecord ? SelectRecord(source, BrowserColumns(), caption, table, rec.Data())
                                     : TBrowserDlg::Select(source, BrowserColumns(), LocalizationTag, table, caption,
                                                           rec.Data());
    if (!chosen)
        return false;
    // The row only supplies the identification; the object itself is read from the file, which
    // must therefore still be open.
    GrfObj = FBrowsedFile->ObjectReadGrf(TGrfFile::RowIdt(*source, rec.Data()));
    return GrfObj != nullptr;
}

void RegisterLayerSgfClass()
{
    // The layer has to be created by make_shared: weak_from_this, used for the configuration and
    // the message handler, gives nothing without a shared owner.
    RegisterLayerClass(ltSgf, [] { return std::make_shared<TLayerSgf>(); });
}
