/*
 * Keeps the list of attached reference files in FFiles and turns it into stored keys, drawing
 * settings and a branch of the display tree. Loading reads the layer's own keys and then the
 * files, which take their database from LayerDatabase(). GetDrawCfg() answers for one table by
 * looking it up in the list. WDADefine() builds the tree from the files in use, and WDALoadValue()
 * and WDASaveValue() later serve its nodes: the layer node from the window switches, the nodes
 * below it from the configuration of their file.
 */
#include "kernel/layers/reference/LayerRefCfg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/layers/AttachedFilesCfg.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/AttachedFilesTree.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

const QString LayerRefCaption = QStringLiteral("Referenční soubory");

namespace {

// Serves both as the fallback when the keys are loaded and as the default of the configuration
// page; the two have to agree.
const TMapScaleRange DefaultScaleRange{0, 20000};

constexpr uint8_t PaletteKind = 130;
constexpr uint8_t LinkTableKind = 133;

// A null item matches no name, so callers need not test for it first.
bool named(const IldItemPtr& Item, const char* Name)
{
    return Item && SameText(Item->Name(), QString::fromLatin1(Name));
}

} // namespace

TLayerRefCfg::TLayerRefCfg() : TFilesLayerCfgOf(ltRef, true) {}

// Empty without a map or an application-server client. Files added or loaded at such a time are
// given that empty name.
QString TLayerRefCfg::LayerDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRef) : QString();
}

// ---- the file list ------------------------------------------------------------------------

void TLayerRefCfg::SetFileUse(int Index, bool Value)
{
    ConfigurationChanged();
    if (Index < 0 || Index >= FFiles.size())
        return;
    FFiles[Index].Use = Value;
    // Only switching a file on refreshes its configuration; switching it off just clears the flag.
    if (Value)
        FFiles[Index].Cfg->Update();
}

void TLayerRefCfg::FileAdd(bool Use, const QString& TableName, const QString& Password)
{
    ConfigurationChanged();
    FFiles.append(makeFileRec(Use, LayerDatabase(), TableName, Password));
}

void TLayerRefCfg::FileDelete(int Index)
{
    ConfigurationChanged();
    if (Index < 0 || Index >= FFiles.size())
        return;
    // The read handle is reached through the list entry, so it has to be closed before the entry
    // is removed.
    CloseAndNil(FFiles[Index].ReadCache);
    FFiles.removeAt(Index);
}

void TLayerRefCfg::FileClear() { FFiles.clear(); }

void TLayerRefCfg::Deactivate()
{
    // Closing goes first: once the list is empty, the handles can no longer be reached through it.
    closeReadCaches();
    FFiles.clear();
}

// ---- the stored form --------------------------------------------------------------------------

void TLayerRefCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    loadLayerKeys(Cfg, Section, DefaultScaleRange);

    // The database is asked for at each load and passed in for the files of the list.
    loadTableFiles(Cfg, Section, LayerDatabase());
}

void TLayerRefCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    saveLayerKeys(Cfg, Section);
    saveTableFiles(Cfg, Section);
}

void TLayerRefCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    layercfg::RegisterPage(*this, *Cfg, Section, Description, LayerRefCaption);
    registerTableFiles(Cfg, Section, Description);
}

void TLayerRefCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    addLayerControls(Frame, DefaultScaleRange);
}

// ---- the drawing configuration --------------------------------------------------------------------

void TLayerRefCfg::GetDrawCfg(const QString&, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // Starting from the empty configuration keeps values from an earlier use of the caller's
    // structure out of this one.
    Cfg = EmptyGrfDrawCfg;
    Cfg.Table = Table;
    // Without a cache the palette and the link table keep what EmptyGrfDrawCfg gave them. A
    // definition of another type ends up as null through the cast.
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr) {
        Cfg.Palette =
            std::dynamic_pointer_cast<IObjPalette>(cache->CreateDefinition(ltRef, Table, PaletteKind, 0, 0, true));
        Cfg.LinkTable =
            std::dynamic_pointer_cast<IObjLinkTable>(cache->CreateDefinition(ltRef, Table, LinkTableKind, 0, 0, true));
    }
    Cfg.StylesPalette = nullptr;
    Cfg.StylesLinkTable = nullptr;
    Cfg.Styles = nullptr;
    Cfg.DefaultStyles = nullptr;
    // GetFileIndex() gives -1 for a table that is not attached; when no file configuration comes
    // back, the default object settings are used.
    const IGrfFileCfgPtr file = GetFileCfg(GetFileIndex(Table.TableName));
    Cfg.Obj = file ? file->GetObjectCfg() : TGrfFileCfg::DefaultObjectCfg();
}

// ---- the layer display tree ----------------------------------------------------------------------

void TLayerRefCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The handlers get a weak pointer, so the tree does not keep the configuration alive. It also
    // means this object must be owned by a shared_ptr, otherwise the pointer is empty.
    const TAttachedItemHandlers handlers = TAttachedItemHandlers::Of(weak_from_this());
    const IldItemPtr layerItem = handlers.Orders(handlers.Values(
        AddAttachedItem(RootItem, QStringLiteral("Layer"), LayerTypeCodes[ltRef], LayerRefCaption, true, true, false,
                        true)));
    layerItem->SetTextStyle({fsBold});
    layerItem->SetCfgFrame(GetCfgSection());

    for (const TFileRec& f : FFiles) {
        // A file switched off gets no node at all; it appears again when the tree is next defined
        // with the flag set.
        if (!f.Use)
            continue;
        const QString table = f.Cfg->GetTableName();
        const IldItemPtr file =
            handlers.Values(AddAttachedItem(layerItem, QStringLiteral("File"), table, table, true, true, false, true));
        // Each file has its own page below the layer's section: with the section "Layers\REF" and
        // the table "roads" the path is "Layers\REF\file-roads".
        file->SetCfgFrame(GetCfgSection() + QStringLiteral("\\file-") + table);
        // Without levels the file keeps its single node and gets no vertices, labels, levels or
        // kinds below it.
        const std::shared_ptr<IObjLevels> fileLevels = fileLevelsShown(f, file);
        if (!fileLevels)
            continue;
        handlers.Values(
            AddAttachedItem(file, QStringLiteral("Vertices"), QVariant(), QStringLiteral("Vrcholy"), true, false, false,
                            false));
        const IldItemPtr labels = handlers.Values(
            AddAttachedItem(file, QStringLiteral("Labels"), QVariant(), QStringLiteral("Popisky"), true, false, false,
                            false));
        // The same levels are listed twice, here for labels and below for the levels themselves.
        // The differing node names keep the two branches apart.
        AddAttachedLevelTree(labels, *fileLevels, QStringLiteral("LabelGroupe"), QStringLiteral("Label"), handlers,
                             false);
        const IldItemPtr levels = handlers.Orders(
            AddAttachedItem(file, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), false, false, false,
                            false));
        AddAttachedLevelTree(levels, *fileLevels, QStringLiteral("Groupe"), QStringLiteral("Level"), handlers, false);
        const IldItemPtr kinds = handlers.Orders(
            AddAttachedItem(file, QStringLiteral("Kinds"), QVariant(), QStringLiteral("Druhy"), false, false, false,
                            false));
        // Kinds count from 1 and the number is also the index into the names, so GrfKindNames
        // needs GrfKindCount + 1 elements.
        for (int k = 1; k <= GrfKindCount; ++k)
            handlers.Values(AddAttachedItem(kinds, QStringLiteral("Kind"), k, GrfKindNames[size_t(k)], true, true,
                                            false, true));
    }
}

bool TLayerRefCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    // The active state is not kept here: it reads as false, and WDASaveValue() ignores it.
    if (ActionType == atActive)
        return false;
    if (named(Item, "Layer"))
        return ActionType == atDraw ? GetDraw(WinID) : GetIdent(WinID);
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    // An item without a file, or one the file's configuration has no value for, reads as switched
    // off.
    const std::optional<bool> value = f ? AttachedFileLoadValue(*f, ActionType, Item, WinID) : std::nullopt;
    return value.value_or(false);
}

void TLayerRefCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (ActionType == atActive)
        return;
    if (named(Item, "Layer")) {
        // Mirrors WDALoadValue(): atDraw goes to the draw switch, what remains after atActive to
        // the identification switch. Both methods have to split the actions alike.
        ActionType == atDraw ? SetDraw(WinID, Value) : SetIdent(WinID, Value);
        return;
    }
    if (const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item)))
        AttachedFileSaveValue(*f, ActionType, Item, WinID, Value);
}

