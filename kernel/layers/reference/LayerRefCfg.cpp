#include "kernel/layers/reference/LayerRefCfg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/layers/AttachedFilesCfg.h"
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

const QString FilePrefix = QStringLiteral("File-");
const QString StylesTable = QStringLiteral("Styles");
const TMapScaleRange DefaultScaleRange{0, 20000};

constexpr uint8_t LevelsKind = 128;
constexpr uint8_t PaletteKind = 130;
constexpr uint8_t LinkTableKind = 133;
constexpr uint32_t FileErrorColor = 0xFFFF0000;
const QString MissingLevelsText = QStringLiteral("chybí vrstvy!");

// The window of a number whose high bit marks something else.
int windowOf(TWinID WinID) { return int(WinID & 0x7F); }

bool validWindow(TWinID WinID) { return windowOf(WinID) < int(WinIDCount); }

bool named(const IldItemPtr& Item, const char* Name)
{
    return Item && SameText(Item->Name(), QString::fromLatin1(Name));
}

QString fileSection(const QString& Section, const QString& TableName)
{
    return Section + QLatin1Char('\\') + FilePrefix + TableName;
}

} // namespace

TLayerRefCfg::TLayerRefCfg() : TLayerConfig(ltRef) {}

QString TLayerRefCfg::LayerDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRef) : QString();
}

// ---- the layer's own switches ---------------------------------------------------------

bool TLayerRefCfg::GetDraw(TWinID WinID) { return validWindow(WinID) && FDraw[size_t(windowOf(WinID))]; }

void TLayerRefCfg::SetDraw(TWinID WinID, bool Value)
{
    if (validWindow(WinID))
        FDraw[size_t(windowOf(WinID))] = Value;
}

bool TLayerRefCfg::GetIdent(TWinID WinID) { return validWindow(WinID) && FIdent[size_t(windowOf(WinID))]; }

void TLayerRefCfg::SetIdent(TWinID WinID, bool Value)
{
    if (validWindow(WinID))
        FIdent[size_t(windowOf(WinID))] = Value;
}

TLayerRenderQuality TLayerRefCfg::GetRenderQuality()
{
    return FRenderQuality <= lrqBest ? TLayerRenderQuality(FRenderQuality) : lrqCommon;
}

// ---- the file list ------------------------------------------------------------------------

TLayerRefCfg::TFileRec TLayerRefCfg::makeFile(bool Use, const QString& TableName, const QString& Password,
                                              const IMapCfgStoragePtr& Store, const QString& Sub) const
{
    const QString database = LayerDatabase();
    TFileRec rec;
    rec.Use = Use;
    rec.Cfg = CreateGrfFileCfg(ltRef, database, TableName, Password, database, StylesTable, QString());
    if (Store)
        rec.Cfg->LoadConfiguration(Store, Sub);
    rec.ReadCache = TGrfFile::PublicAttach(ltRef, database, TableName, Password);
    if (Use)
        rec.Cfg->Update();
    return rec;
}

void TLayerRefCfg::closeReadCaches()
{
    for (TFileRec& f : FFiles)
        CloseAndNil(f.ReadCache);
}

IGrfFileCfgPtr TLayerRefCfg::GetFileCfg(int Index) const
{
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].Cfg : nullptr;
}

bool TLayerRefCfg::GetFileUse(int Index) const { return Index >= 0 && Index < FFiles.size() && FFiles[Index].Use; }

void TLayerRefCfg::SetFileUse(int Index, bool Value)
{
    ConfigurationChanged();
    if (Index < 0 || Index >= FFiles.size())
        return;
    FFiles[Index].Use = Value;
    if (Value)
        FFiles[Index].Cfg->Update();
}

IGrfFilePtr TLayerRefCfg::GetFileReadCache(int Index) const
{
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].ReadCache : nullptr;
}

int TLayerRefCfg::GetFileIndex(const QString& TableName) const
{
    for (int i = 0; i < FFiles.size(); ++i)
        if (SameText(FFiles[i].Cfg->GetTableName(), TableName))
            return i;
    return -1;
}

QString TLayerRefCfg::FilePassword(const QString& TableName) const
{
    const int i = GetFileIndex(TableName);
    return i >= 0 ? FFiles[i].Cfg->GetPassword() : QString();
}

void TLayerRefCfg::FileAdd(bool Use, const QString& TableName, const QString& Password)
{
    ConfigurationChanged();
    FFiles.append(makeFile(Use, TableName, Password));
}

void TLayerRefCfg::FileDelete(int Index)
{
    ConfigurationChanged();
    if (Index < 0 || Index >= FFiles.size())
        return;
    CloseAndNil(FFiles[Index].ReadCache);
    FFiles.removeAt(Index);
}

void TLayerRefCfg::FileClear() { FFiles.clear(); }

void TLayerRefCfg::Deactivate()
{
    closeReadCaches();
    FFiles.clear();
}

TIntegerDynArray TLayerRefCfg::GetWindowFileOrder(TWinID WinID) const
{
    if (!validWindow(WinID))
        return TIntegerDynArray();
    return AttachedFilesWindowOrder(FFileOrder[size_t(windowOf(WinID))], int(FFiles.size()),
                                    [this](int i) { return FFiles[i].Use; });
}

void TLayerRefCfg::SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order)
{
    if (validWindow(WinID))
        FFileOrder[size_t(windowOf(WinID))] = Order;
}

TIntegerDynArray TLayerRefCfg::GetStoredFileOrder(TWinID WinID) const
{
    return validWindow(WinID) ? FFileOrder[size_t(windowOf(WinID))] : TIntegerDynArray();
}

// ---- the stored form --------------------------------------------------------------------------

void TLayerRefCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FScaleRange = Cfg->ReadMapScaleRange(Section, QStringLiteral("ScaleRange"), DefaultScaleRange);
    FDraw = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Draw"), true);
    FIdent = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Ident"), true);
    for (int w = 0; w < int(WinIDCount); ++w)
        FFileOrder[size_t(w)] =
            Cfg->ReadLongintArray(Section, QStringLiteral("FileOrder") + QString::number(w), TIntegerDynArray());
    FRenderQuality = Cfg->ReadByte(Section, QStringLiteral("RenderQuality"), 0);

    closeReadCaches();
    FFiles.clear();
    const QString user = AttachedFilesUserName();
    for (const QString& name : Cfg->GetSubSections(Section, FilePrefix, false)) {
        const QString table = name.mid(FilePrefix.size());
        const QString sub = fileSection(Section, table);
        const QString password = ReadAttachedFilePassword(Cfg, sub, table, user);
        FFiles.append(makeFile(Cfg->ReadBoolean(sub, QStringLiteral("Use"), false), table, password, Cfg, sub));
    }
}

void TLayerRefCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteMapScaleRange(Section, QStringLiteral("ScaleRange"), FScaleRange);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Draw"), FDraw);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Ident"), FIdent);
    for (int w = 0; w < int(WinIDCount); ++w)
        Cfg->WriteLongintArray(Section, QStringLiteral("FileOrder") + QString::number(w), FFileOrder[size_t(w)]);
    Cfg->WriteByte(Section, QStringLiteral("RenderQuality"), FRenderQuality);
    const QString user = AttachedFilesUserName();
    for (const TFileRec& f : FFiles) {
        const QString table = f.Cfg->GetTableName();
        const QString sub = fileSection(Section, table);
        Cfg->WriteBoolean(sub, QStringLiteral("Use"), f.Use);
        WriteAttachedFilePassword(Cfg, sub, table, user, f.Cfg->GetPassword());
        f.Cfg->SaveConfiguration(Cfg, sub);
    }
}

void TLayerRefCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    const std::weak_ptr<TLayerRefCfg> self = weak_from_this();
    Cfg->RegisterFrame(
        Section, Description,
        TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
            if (const auto cfg = self.lock())
                cfg->ConfigurationActivated(Frame);
        }),
        LayerRefCaption);
    for (const TFileRec& f : FFiles)
        if (f.Use)
            f.Cfg->RegisterConfiguration(Cfg, fileSection(Section, f.Cfg->GetTableName()),
                                         Description + QStringLiteral("\\Soubor ") + f.Cfg->GetTableName());
}

void TLayerRefCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení"), QString(), true);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikace"), QString(), true);
    Frame.ScaleRange(1, 0, QStringLiteral("ScaleRange"), QStringLiteral("Zobrazovat v rozsahu"), QString(),
                     DefaultScaleRange);
    Frame.Combo(2, 0, QStringLiteral("RenderQuality"), QStringLiteral("Kvalita kresby"), QString(),
                {LayerRenderQualityNames[0], LayerRenderQualityNames[1], LayerRenderQualityNames[2]}, 80, 0);
}

// ---- the drawing configuration --------------------------------------------------------------------

void TLayerRefCfg::GetDrawCfg(const QString&, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    Cfg = EmptyGrfDrawCfg;
    Cfg.Table = Table;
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
    const IGrfFileCfgPtr file = GetFileCfg(GetFileIndex(Table.TableName));
    Cfg.Obj = file ? file->GetObjectCfg() : TGrfFileCfg::DefaultObjectCfg();
}

// ---- the layer display tree ----------------------------------------------------------------------

int TLayerRefCfg::ItemFileIndex(const IldItemPtr& Item) const
{
    const std::optional<QString> table = AttachedFileItemTable(Item);
    return table ? GetFileIndex(*table) : -1;
}

void TLayerRefCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const TAttachedItemHandlers handlers = TAttachedItemHandlers::Of(weak_from_this());
    const IldItemPtr layerItem = handlers.Orders(handlers.Values(
        AddAttachedItem(RootItem, QStringLiteral("Layer"), LayerTypeCodes[ltRef], LayerRefCaption, true, true, false,
                        true)));
    layerItem->SetTextStyle({fsBold});
    layerItem->SetCfgFrame(GetCfgSection());

    for (const TFileRec& f : FFiles) {
        if (!f.Use)
            continue;
        const QString table = f.Cfg->GetTableName();
        const IldItemPtr file =
            handlers.Values(AddAttachedItem(layerItem, QStringLiteral("File"), table, table, true, true, false, true));
        file->SetCfgFrame(GetCfgSection() + QStringLiteral("\\file-") + table);
        const std::shared_ptr<IObjLevels> fileLevels =
            f.ReadCache ? std::dynamic_pointer_cast<IObjLevels>(f.ReadCache->ObjectRead(TGrfIdt{LevelsKind, 0, 0, 0}))
                        : nullptr;
        if (!fileLevels) {
            const TIdaError error = f.ReadCache ? f.ReadCache->GetOpenResult() : TIdaError();
            file->SetStaticText(error.Number != idaNone ? IdaErrorToStr(error) : MissingLevelsText);
            file->SetStaticTextColor(FileErrorColor);
            continue;
        }
        handlers.Values(
            AddAttachedItem(file, QStringLiteral("Vertices"), QVariant(), QStringLiteral("Vrcholy"), true, false, false,
                            false));
        const IldItemPtr labels = handlers.Values(
            AddAttachedItem(file, QStringLiteral("Labels"), QVariant(), QStringLiteral("Popisky"), true, false, false,
                            false));
        AddAttachedLevelTree(labels, *fileLevels, QStringLiteral("LabelGroupe"), QStringLiteral("Label"), handlers,
                             false);
        const IldItemPtr levels = handlers.Orders(
            AddAttachedItem(file, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), false, false, false,
                            false));
        AddAttachedLevelTree(levels, *fileLevels, QStringLiteral("Groupe"), QStringLiteral("Level"), handlers, false);
        const IldItemPtr kinds = handlers.Orders(
            AddAttachedItem(file, QStringLiteral("Kinds"), QVariant(), QStringLiteral("Druhy"), false, false, false,
                            false));
        for (int k = 1; k <= GrfKindCount; ++k)
            handlers.Values(AddAttachedItem(kinds, QStringLiteral("Kind"), k, GrfKindNames[size_t(k)], true, true,
                                            false, true));
    }
}

bool TLayerRefCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (ActionType == atActive)
        return false;
    if (named(Item, "Layer"))
        return ActionType == atDraw ? GetDraw(WinID) : GetIdent(WinID);
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    const std::optional<bool> value = f ? AttachedFileLoadValue(*f, ActionType, Item, WinID) : std::nullopt;
    return value.value_or(false);
}

void TLayerRefCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (ActionType == atActive)
        return;
    if (named(Item, "Layer")) {
        ActionType == atDraw ? SetDraw(WinID, Value) : SetIdent(WinID, Value);
        return;
    }
    if (const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item)))
        AttachedFileSaveValue(*f, ActionType, Item, WinID, Value);
}

TWdaOrder TLayerRefCfg::WDALoadOrder(const IldItemPtr& Item, TWinID WinID)
{
    TWdaOrder order;
    if (named(Item, "Layer")) {
        for (int32_t i : GetWindowFileOrder(WinID))
            order.append(FFiles[i].Cfg->GetTableName());
        return order;
    }
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    return f ? AttachedFileLoadOrder(*f, Item, WinID) : order;
}

void TLayerRefCfg::WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (named(Item, "Layer")) {
        TIntegerDynArray indices;
        for (const QVariant& name : Order)
            indices.append(GetFileIndex(name.toString()));
        SetWindowFileOrder(WinID, indices);
        return;
    }
    if (const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item)))
        AttachedFileSaveOrder(*f, Item, WinID, Order);
}
