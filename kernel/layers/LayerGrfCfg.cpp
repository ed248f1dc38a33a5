/*
 * Keeps the settings of the graphic layer: the list of its files, the order of files per window,
 * the index of the active file, and how edited objects are shown. The active kind, level and
 * themes are not held here; they are read from and written to the configuration of the active
 * file, found by its index. Changes by the setters of active values are refused while an editing
 * mode runs, whereas loading and the repair after a deletion set the index directly. Changes to
 * the file list end by telling the layer to update its work. GetDrawCfg gathers palettes, link
 * tables, styles and object settings for drawing one table.
 */
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/layers/AttachedFilesCfg.h"
#include "kernel/layers/LayerCfgBase.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <algorithm>

const QString LayerGrfCaption = QStringLiteral("Aplikační soubory");
// Indexed by the TDrawEditedObject value, so the names must stay in the order of that enumeration;
// ConfigurationActivated offers them in the same order.
const QString DrawEditedObjectNames[deoHide + 1] = {QStringLiteral("plná kresba"), QStringLiteral("průhledná kresba"),
                                                    QStringLiteral("kreslit pouze tvar")};

// While one of these modes runs, editingAllows refuses to change the active file, kind, level or
// theme. A new mode that relies on the active file staying put has to be added here.
const QList<TOperatingModeType> LayerGrfEditingModes = {
    omEditPoint, omEditLine,  omEditArea,   omEditText,    omEditArc,       omEditEllipse,
    omEditDimension, omEditPicture, omGrfTran, omGrfAlign, omStnConnect,    omAdrConnect,
    omRdnConnect, omLgtConnect, omGrfLabel,  omCreateByStn, omConnect,       omJumper,
    omContent,   omMonitoring, omQxuLap,    omSelectArea,  omDbUpdate,
};

namespace {

// Joined to the layer's section by a backslash: for section "X" the application's keys lie under
// "X\App". Loading, saving and registration must build the same path.
const QString AppSection = QStringLiteral("App");
const QString StylesTable = QStringLiteral("Styles");
const QString PrivateStylesTable = QStringLiteral("PrivateStyles");

// The defaults of the stored keys.
const TMapScaleRange DefaultScaleRange{0, 20000};
// These defaults serve both LoadConfiguration and the settings page, so a change here keeps the
// two in step.
constexpr bool DefaultIgnoreOwnLock = true;
constexpr bool DefaultAutoActiveFileChange = true;
constexpr int32_t DefaultMaxDrawEditedCount = 100;

// Definition kinds of a graphic file.
constexpr uint8_t PaletteKind = 130;
// Definitions of this kind are asked for by theme and by user number, with user 0 standing for the
// shared styles; palettes and link tables are asked for with zeros in both places.
constexpr uint8_t StylesKind = 132;
constexpr uint8_t LinkTableKind = 133;

// What the active values read when the layer has no active file.
constexpr uint8_t NoFileKind = 1;

// Null without a graphic layer, so callers test the result before use.
IGrfAppInterfacePtr application()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

bool layerHasActiveFile()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer && layer->IsActiveFile();
}

QString runningModes()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->RunningModesStr() : QString();
}

// A hook that nobody has set is passed over, so the configuration also works without the tool
// bars.
void runHook(const std::function<void()>& Hook)
{
    if (Hook)
        Hook();
}

} // namespace

// The one set of hooks, made at the first call and shared by all callers. It is returned by
// reference, so a hook assigned through it takes effect for later calls.
TLayerGrfToolBarHooks& LayerGrfToolBarHooks()
{
    static TLayerGrfToolBarHooks hooks;
    return hooks;
}

TLayerGrfCfg::TLayerGrfCfg() : TTableFilesLayerCfg(ltGrf, false) {}

// Read afresh at each use instead of being stored; empty without a map or its database access.
QString TLayerGrfCfg::LayerDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

// ---- the file list ------------------------------------------------------------------------

void TLayerGrfCfg::workUpdate()
{
    if (const ILayerGRFPtr layer = GrfLayer())
        layer->WorkUpdate();
}

// An index outside the list, such as the -1 of no active file, gives an empty name instead of
// reading past the list.
QString TLayerGrfCfg::GetFileTableName(int Index) const
{
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].Cfg->GetTableName() : QString();
}

QString TLayerGrfCfg::GetFilePassword(int Index) const
{
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].Cfg->GetPassword() : QString();
}

void TLayerGrfCfg::SetFileUse(int Index, bool Value)
{
    ConfigurationChanged();
    if (Index < 0 || Index >= FFiles.size())
        return;
    // The former state is kept so that the file's configuration is updated only on the step from
    // unused to used; switching on a file already in use does not repeat it.
    const bool was = FFiles[Index].Use;
    FFiles[Index].Use = Value;
    if (Value && !was)
        FFiles[Index].Cfg->Update();
    workUpdate();
}

void TLayerGrfCfg::FileAdd(bool Use, const QString& TableName, const QString& Password)
{
    ConfigurationChanged();
    // Appending leaves the indexes of the earlier files as they were, so the windows' orders and
    // the active index need no correction.
    FFiles.append(makeFileRec(Use, LayerDatabase(), TableName, Password));
    workUpdate();
}

void TLayerGrfCfg::FileDelete(const QString& TableName)
{
    ConfigurationChanged();
    const int index = GetFileIndex(TableName);
    if (index < 0)
        return;
    // Closed while the record is still in the list; after removeAt the index names the next file
    // or nothing.
    if (FFiles[index].ReadCache)
        FFiles[index].ReadCache->Close();
    FFiles.removeAt(index);
    // The later files move down one place: the windows' orders and the
    // active file follow them, so that edits keep going to the same file.
    for (TIntegerDynArray& order : FFileOrder) {
        TIntegerDynArray kept;
        // With index 1 deleted, an order of 3, 1, 0 becomes 2, 0: the deleted file drops out, 3
        // moves down to 2, and 0 stays.
        for (int32_t i : order)
            if (i != index)
                kept.append(i > index ? i - 1 : i);
        order = kept;
    }
    if (FActiveFileIndex == index) {
        // After the removal the old index names the file that followed. Without this reset
        // UpdateActiveFile could find that file in use and keep it, instead of looking for the
        // first used file from the start of the list.
        FActiveFileIndex = -1;
        UpdateActiveFile();
    } else if (FActiveFileIndex > index) {
        // The same file stays active under its new number, so the application is not told of a
        // change.
        --FActiveFileIndex;
    }
    workUpdate();
}

void TLayerGrfCfg::FileSetTable(int Index, const QString& TableName, const QString& Password)
{
    if (Index < 0 || Index >= FFiles.size())
        return;
    TFileRec& rec = FFiles[Index];
    // The old table's cache is closed before the record gets the new one. The record keeps its
    // place, so orders and the active index still point to it.
    if (rec.ReadCache)
        rec.ReadCache->Close();
    rec.Cfg->SetTableName(TableName);
    rec.Cfg->SetPassword(Password);
    rec.ReadCache = TGrfFile::PublicAttach(ltGrf, LayerDatabase(), TableName, Password);
    workUpdate();
}

void TLayerGrfCfg::FileClear()
{
    // Must precede clear, which drops the records through which the caches are reached.
    closeReadCaches();
    FFiles.clear();
    workUpdate();
}

void TLayerGrfCfg::Deactivate()
{
    // As in FileClear, the caches go first; here the layer is not asked to update its work.
    closeReadCaches();
    FFiles.clear();
}

// ---- window orders and the active file ------------------------------------------------------

IGrfFileCfgPtr TLayerGrfCfg::GetActiveFileCfg() const { return GetFileCfg(FActiveFileIndex); }

// Needs both the layer's word that a file is active and a configuration at the index. A null
// result makes the getters below return their fallback values and the setters do nothing.
IGrfFileCfgPtr TLayerGrfCfg::layerActiveFile() const { return layerHasActiveFile() ? GetActiveFileCfg() : nullptr; }

bool TLayerGrfCfg::editingAllows(const QString& MsgId)
{
    // Without a manager of operating modes no mode can be found running, so the change is allowed.
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return true;
    for (TOperatingModeType mode : LayerGrfEditingModes)
        if (omd->GetRunningMode(mode)) {
            // MsgId is both the key of the optional notice and the beginning of its text. The
            // first listed mode found running ends the search, so the user gets one notice, though
            // its text names the running modes together.
            OptionalNoticeMsg(MsgId, MsgId + QStringLiteral(" během režimu ") + runningModes() +
                                         QLatin1Char('!'));
            return false;
        }
    return true;
}

void TLayerGrfCfg::SetActiveFileIndex(int32_t Value)
{
    // Tested first, so choosing the file that is already active neither shows a notice nor asks
    // the application.
    if (Value == FActiveFileIndex)
        return;
    const QString msgId = QStringLiteral("Aktivní soubor nelze měnit");
    if (!editingAllows(msgId))
        return;
    const IGrfAppInterfacePtr app = application();
    if (app) {
        // The application may veto the change. It can do so silently: with an empty reason the
        // index stays as it was and no notice appears.
        QString reason;
        if (!app->AcceptActiveFileChange(GetFileCfg(Value), reason)) {
            if (!reason.isEmpty())
                OptionalNoticeMsg(msgId, reason);
            return;
        }
    }
    // Assigned before any of the calls below, because they refresh displays that read the active
    // file back from here. Past this point the change is no longer refused.
    FActiveFileIndex = Value;
    workUpdate();
    TLayerGrfToolBarHooks& hooks = LayerGrfToolBarHooks();
    runHook(hooks.MainMenuUpdateVisibility);
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr) {
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            windows->RedrawModes();
        // The status bar names the active file: it follows at once.
        if (IMapMainForm* form = gui->GetMainForm())
            form->UpdateStatus();
    }
    if (app)
        app->AfterActiveFileChange();
    TTwLayerDisplay::UpdateData();
    runHook(hooks.ActiveLevelUpdateData);
    runHook(hooks.ActiveStyleThemeUpdateData);
    runHook(hooks.ActiveLabelThemeUpdateData);
    runHook(hooks.ActiveDrawMaskUpdateData);
}

void TLayerGrfCfg::UpdateActiveFile()
{
    // Repairs the index without asking the running modes or the application's consent. A file in
    // use stays active; otherwise the first used one is taken, so uses of off, off, on give index
    // 2, and a list with none in use gives -1.
    if (!GetFileUse(FActiveFileIndex)) {
        FActiveFileIndex = -1;
        for (int i = 0; i < FFiles.size(); ++i)
            if (FFiles[i].Use) {
                FActiveFileIndex = i;
                break;
            }
    }
    // Called even when the index did not change, so the application's handler must bear being told
    // of the same file again.
    if (const IGrfAppInterfacePtr app = application())
        app->AfterActiveFileChange();
}

// ---- the active file's level, kind and themes ----------------------------------------------------

uint8_t TLayerGrfCfg::GetActiveKind()
{
    // Without an active file the kind reads as 1, while the level and the themes read as 0.
    const IGrfFileCfgPtr f = layerActiveFile();
    return f ? f->GetActiveKind() : NoFileKind;
}

uint16_t TLayerGrfCfg::GetActiveLevel()
{
    const IGrfFileCfgPtr f = layerActiveFile();
    return f ? f->GetActiveLevel() : 0;
}

int32_t TLayerGrfCfg::GetActiveStyleTheme() const
{
    const IGrfFileCfgPtr f = layerActiveFile();
    return f ? f->GetActiveStyleTheme() : 0;
}

int32_t TLayerGrfCfg::GetActiveLabelTheme() const
{
    const IGrfFileCfgPtr f = layerActiveFile();
    return f ? f->GetActiveLabelTheme() : 0;
}

TDroKinds TLayerGrfCfg::GetEnableKinds()
{
    const IGrfFileCfgPtr f = layerActiveFile();
    return f ? f->GetEnableKinds() : TDroKinds();
}

void TLayerGrfCfg::SetActiveStyleTheme(int32_t Value)
{
    // The file is tested before the modes, so that without an active file the call ends quietly,
    // with no notice. The value is not compared with the current one, unlike for the kind and the
    // level.
    const IGrfFileCfgPtr f = layerActiveFile();
    if (!f || !editingAllows(QStringLiteral("Aktivní téma stylu nelze měnit")))
        return;
    f->SetActiveStyleTheme(Value);
    runHook(LayerGrfToolBarHooks().ActiveStyleThemeUpdateControls);
}

void TLayerGrfCfg::SetActiveLabelTheme(int32_t Value)
{
    const IGrfFileCfgPtr f = layerActiveFile();
    if (!f || !editingAllows(QStringLiteral("Aktivní téma popisky nelze měnit")))
        return;
    f->SetActiveLabelTheme(Value);
    runHook(LayerGrfToolBarHooks().ActiveLabelThemeUpdateControls);
}

void TLayerGrfCfg::SetActiveKind(uint8_t Value)
{
    const IGrfFileCfgPtr f = layerActiveFile();
    // The order of the tests matters: setting the kind that is already active returns before
    // editingAllows, which would otherwise show a notice for a change that is none.
    if (!f || f->GetActiveKind() == Value || !editingAllows(QStringLiteral("Aktivní druh nelze měnit")))
        return;
    f->SetActiveKind(Value);
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void TLayerGrfCfg::SetActiveLevel(uint16_t Value)
{
    const IGrfFileCfgPtr f = layerActiveFile();
    // As for the kind, an unchanged level returns before the running modes are asked.
    if (!f || f->GetActiveLevel() == Value || !editingAllows(QStringLiteral("Aktivní vrstvu nelze měnit")))
        return;
    f->SetActiveLevel(Value);
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void TLayerGrfCfg::UpdateActiveStyleTheme()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->IsActiveFile()) {
        SetActiveStyleTheme(0);
        return;
    }
    const std::shared_ptr<IObjStyleThemes> themes = layer->StyleThemeObj();
    const int32_t active = GetActiveStyleTheme();
    // A theme that still exists is kept. Otherwise the first one listed is taken: with 7 active
    // and themes 2 and 5 left, 2 becomes active, and with no themes 0. The choice goes through the
    // setter, so a running editing mode leaves the old number in place.
    if (!themes || !themes->ThemeExists(active))
        SetActiveStyleTheme(themes && themes->ThemeCount() > 0 ? themes->GetThemeRec(0).Number : 0);
}

void TLayerGrfCfg::UpdateActiveLabelTheme()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->IsActiveFile()) {
        SetActiveLabelTheme(0);
        return;
    }
    const std::shared_ptr<IObjLabelThemes> themes = layer->LabelThemeObj();
    const int32_t active = GetActiveLabelTheme();
    if (!themes || !themes->ThemeExists(active))
        SetActiveLabelTheme(themes && themes->ThemeCount() > 0 ? themes->GetThemeRec(0).Number : 0);
}

void TLayerGrfCfg::UpdateActiveLevel()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->IsActiveFile())
        return;
    const std::shared_ptr<IObjLevels> levels = layer->ActiveLevelObj();
    // With level 4 active and only levels 1 and 3 present, 1 is chosen if listed first; with no
    // levels it becomes 0. SetActiveLevel may still refuse during editing.
    if (!levels || !levels->GetLevelExists(GetActiveLevel()))
        SetActiveLevel(levels && levels->LevelCount() > 0 ? levels->GetLevelRec(0).Number : 0);
}

// ---- the stored form --------------------------------------------------------------------------

void TLayerGrfCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const IGrfAppInterfacePtr app = application();
    const QString appSection = Section + QLatin1Char('\\') + AppSection;
    // Without the map's user interface the layer's own keys are left unread and just the
    // application's part is loaded; SaveConfiguration mirrors this, so it does not overwrite the
    // layer's keys with values that were never loaded.
    if (!MapGuiAvailable) {
        if (app)
            app->LoadConfiguration(Cfg, appSection);
        return;
    }
    loadLayerKeys(Cfg, Section, DefaultScaleRange);
    FIgnoreOwnLock = Cfg->ReadBoolean(Section, QStringLiteral("IgnoreOwnLock"), DefaultIgnoreOwnLock);
    FAutoActiveFileChange =
        Cfg->ReadBoolean(Section, QStringLiteral("AutoActiveFileChange"), DefaultAutoActiveFileChange);
    const uint8_t edited = Cfg->ReadByte(Section, QStringLiteral("DrawEditedObject"), deoBasic);
    // The stored byte may lie outside the enumeration; a value above deoHide falls back to
    // deoBasic before the cast.
    FDrawEditedObject = edited <= deoHide ? TDrawEditedObject(edited) : deoBasic;
    FMaxDrawEditedCount =
        Cfg->ReadInteger(Section, QStringLiteral("MaxDrawEditedCount"), DefaultMaxDrawEditedCount);

    loadTableFiles(Cfg, Section, LayerDatabase());
    // The active file is stored by table name, not by index, so it is found again when the list
    // has changed its order. The files must be loaded before this search. The index is set
    // directly, without the notices and the veto of SetActiveFileIndex.
    FActiveFileIndex = GetFileIndex(Cfg->ReadString(Section, QStringLiteral("ActiveFile"), QString()));
    // The application loads after the file list and the active index are in place, and the layer
    // updates its work after both.
    if (app)
        app->LoadConfiguration(Cfg, appSection);
    workUpdate();
}

void TLayerGrfCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const IGrfAppInterfacePtr app = application();
    const QString appSection = Section + QLatin1Char('\\') + AppSection;
    if (!MapGuiAvailable) {
        if (app)
            app->SaveConfiguration(Cfg, appSection);
        return;
    }
    saveLayerKeys(Cfg, Section);
    Cfg->WriteBoolean(Section, QStringLiteral("IgnoreOwnLock"), FIgnoreOwnLock);
    Cfg->WriteBoolean(Section, QStringLiteral("AutoActiveFileChange"), FAutoActiveFileChange);
    Cfg->WriteByte(Section, QStringLiteral("DrawEditedObject"), uint8_t(FDrawEditedObject));
    Cfg->WriteInteger(Section, QStringLiteral("MaxDrawEditedCount"), FMaxDrawEditedCount);
    saveTableFiles(Cfg, Section);
    if (app)
        app->SaveConfiguration(Cfg, appSection);
    // Written just when the layer has an active file; otherwise this key is not touched.
    if (const ILayerGRFPtr layer = GrfLayer(); layer && layer->IsActiveFile())
        Cfg->WriteString(Section, QStringLiteral("ActiveFile"), layer->ActiveTableName());
}

void TLayerGrfCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The layer's page is registered first, then those of its files and of the application, whose
    // sections and descriptions extend the layer's own.
    layercfg::RegisterPage(*this, *Cfg, Section, Description, LayerGrfCaption);
    registerTableFiles(Cfg, Section, Description);
    if (const IGrfAppInterfacePtr app = application())
        app->RegisterConfiguration(Cfg, Section + QLatin1Char('\\') + AppSection,
                                   Description + QStringLiteral("\\Aplikace"));
}

void TLayerGrfCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    if (!MapGuiAvailable)
        return;
    // The keys used for the controls below must match those in LoadConfiguration and
    // SaveConfiguration letter for letter, or a control would edit a value the layer does not
    // read.
    addLayerControls(Frame, DefaultScaleRange);
    Frame.Check(3, 0, QStringLiteral("AutoActiveFileChange"), QStringLiteral("Automatická změna aktivního souboru"),
                QString(), DefaultAutoActiveFileChange);
    Frame.Combo(4, 0, QStringLiteral("DrawEditedObject"), QStringLiteral("Zobrazovat editovaný objekt"), QString(),
                {DrawEditedObjectNames[0], DrawEditedObjectNames[1], DrawEditedObjectNames[2]}, 250, deoBasic);
    Frame.Numeric(5, 0, QStringLiteral("MaxDrawEditedCount"), QStringLiteral("Max. zobrazeno při transformaci"),
                  QStringLiteral("Maximální počet zobrazovaných objektů při transformaci, duplikaci a zarovnání"), 1,
                  10000, 10, 60, QStringLiteral("obj"), DefaultMaxDrawEditedCount);
    Frame.Check(6, 0, QStringLiteral("IgnoreOwnLock"), QStringLiteral("Ignorovat vlastní zámky"), QString(),
                DefaultIgnoreOwnLock);
}

// ---- the drawing configuration --------------------------------------------------------------------

void TLayerGrfCfg::GetDrawCfg(const QString&, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // Starts from the empty configuration, so nothing set by the caller for another table survives
    // in fields not filled below.
    Cfg = EmptyGrfDrawCfg;
    Cfg.Table = Table;
    const QString database = LayerDatabase();
    const TIdaFullName styles = MakeIdaFullName(database, StylesTable, QString());
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const TIdaFullName privateStyles =
        MakeIdaFullName(asc ? asc->GetCfgDbName() : QString(), PrivateStylesTable, QString());
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    // Gives null without a cache, and the casts below turn a null or a definition of another type
    // into null. Users of Cfg must therefore reckon with missing palettes, link tables and styles.
    const auto definition = [&](const TIdaFullName& Of, uint8_t Kind, int32_t Specif, int32_t Number) {
        return cache ? cache->CreateDefinition(ltGrf, Of, Kind, Specif, Number, true) : nullptr;
    };
    // The file's own palette and link table come from the drawn table; the pair after them comes
    // from the common Styles table, because shared styles refer to their own colours and links.
    Cfg.Palette = std::dynamic_pointer_cast<IObjPalette>(definition(Table, PaletteKind, 0, 0));
    Cfg.LinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(Table, LinkTableKind, 0, 0));
    Cfg.StylesPalette = std::dynamic_pointer_cast<IObjPalette>(definition(styles, PaletteKind, 0, 0));
    Cfg.StylesLinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(styles, LinkTableKind, 0, 0));
    // The file is looked up by table name alone. A table that is not in the layer's list is still
    // drawn, with style theme 0 and the default object settings.
    const int index = GetFileIndex(Table.TableName);
    const IGrfFileCfgPtr file = GetFileCfg(index);
    const int32_t theme = file ? file->GetActiveStyleTheme() : 0;
    if (file)
        Cfg.LabelTheme = file->GetActiveLabelTheme();
    Cfg.StyleTheme = theme;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // The user's own styles: the same theme number as the shared ones, but from the private table
    // and under the active user's number, which is 0 without a system administration.
    Cfg.Styles = std::dynamic_pointer_cast<IObjStyles>(
        definition(privateStyles, StylesKind, theme, int32_t(admin ? admin->ActiveUser() : 0)));
    // The private styles are also given the name of the shared Styles table, which differs from
    // the table they were asked for under.
    if (Cfg.Styles)
        Cfg.Styles->SetTable(styles);
    // The shared styles of the same theme, under user number 0, are kept beside the private ones
    // in a separate field.
    Cfg.DefaultStyles = std::dynamic_pointer_cast<IObjStyles>(definition(styles, StylesKind, theme, 0));
    Cfg.Obj = file ? file->GetObjectCfg() : TGrfFileCfg::DefaultObjectCfg();
}
