/*
 * Keeps the files attached to a graphic layer together with the layer's settings for each map
 * window, and moves both between memory and a configuration store. FFiles joins each file's
 * display configuration with its read cache and use flag, while FFileOrder holds positions in that
 * list for each window. Window IDs pass through slot before they index an array. The methods with
 * Table in their names find files by table name; layerOrder, setLayerOrder and registerFiles leave
 * the naming to callbacks.
 */
#include "kernel/layers/GrfFilesLayerCfg.h"

#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/layers/AttachedFilesCfg.h"
#include "kernel/layers/AttachedFilesTree.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {
const QString StylesTable = QStringLiteral("Styles");
// Both written and cut off again by this prefix: a changed value would leave files stored before
// unfound.
const QString FilePrefix = QStringLiteral("File-");
// The definition kind of a file's levels.
constexpr uint8_t LevelsKind = 128;
// The colour of the error shown after a file without levels: opaque red.
constexpr uint32_t FileErrorColor = 0xFFFF0000;
const QString MissingLevelsText = QStringLiteral("chybí vrstvy!");
} // namespace

TGrfFilesLayerCfg::TGrfFilesLayerCfg(TLayerType Type, bool SecondaryWindows)
    : TLayerConfig(Type), FType(Type), FSecondaryWindows(SecondaryWindows)
{
}

// Array index of a window, or -1 for none. With FSecondaryWindows the bit 0x80 is dropped, so 0x83
// becomes 3 and shares its settings with window 3; otherwise 0x83 stays 131 and has to be below
// WinIDCount to count.
int TGrfFilesLayerCfg::slot(TWinID WinID) const
{
    const int w = FSecondaryWindows ? int(WinID & 0x7F) : int(WinID);
    return w >= 0 && w < int(WinIDCount) ? w : -1;
}

bool TGrfFilesLayerCfg::GetDraw(TWinID WinID)
{
    const int w = slot(WinID);
    // A window without a slot reads as not drawn, and SetDraw ignores it; the Ident pair does the
    // same.
    return w >= 0 && FDraw[size_t(w)];
}

void TGrfFilesLayerCfg::SetDraw(TWinID WinID, bool Value)
{
    if (const int w = slot(WinID); w >= 0)
        FDraw[size_t(w)] = Value;
}

bool TGrfFilesLayerCfg::GetIdent(TWinID WinID)
{
    const int w = slot(WinID);
    return w >= 0 && FIdent[size_t(w)];
}

void TGrfFilesLayerCfg::SetIdent(TWinID WinID, bool Value)
{
    if (const int w = slot(WinID); w >= 0)
        FIdent[size_t(w)] = Value;
}

TLayerRenderQuality TGrfFilesLayerCfg::GetRenderQuality()
{
    // The stored byte may lie above the known qualities; it then reads as lrqCommon, but
    // FRenderQuality keeps it and saveLayerKeys writes it back unchanged.
    return FRenderQuality <= lrqBest ? TLayerRenderQuality(FRenderQuality) : lrqCommon;
}

IGrfFileCfgPtr TGrfFilesLayerCfg::fileCfg(int Index) const
{
    // Callers pass on the -1 of a failed search, so an index out of range is a normal case and
    // gives null.
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].Cfg : nullptr;
}

bool TGrfFilesLayerCfg::fileUse(int Index) const { return Index >= 0 && Index < FFiles.size() && FFiles[Index].Use; }

IGrfFilePtr TGrfFilesLayerCfg::fileReadCache(int Index) const
{
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].ReadCache : nullptr;
}

TIntegerDynArray TGrfFilesLayerCfg::windowFileOrder(TWinID WinID) const
{
    const int w = slot(WinID);
    if (w < 0)
        return TIntegerDynArray();
    // The order to use now, worked out from the stored one, the number of files and their use
    // flags; storedFileOrder returns the bare stored one.
    return AttachedFilesWindowOrder(FFileOrder[size_t(w)], int(FFiles.size()), [this](int i) { return FFiles[i].Use; });
}

void TGrfFilesLayerCfg::setWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order)
{
    if (const int w = slot(WinID); w >= 0)
        FFileOrder[size_t(w)] = Order;
}

TIntegerDynArray TGrfFilesLayerCfg::storedFileOrder(TWinID WinID) const
{
    const int w = slot(WinID);
    return w >= 0 ? FFileOrder[size_t(w)] : TIntegerDynArray();
}

TGrfFilesLayerCfg::TFileRec TGrfFilesLayerCfg::makeFileRec(bool Use, const QString& Database, const QString& Table,
                                                           const QString& Password,
                                                           const std::function<void(IGrfFileCfg&)>& Prepare) const
{
    TFileRec rec;
    rec.Use = Use;
    rec.Cfg = CreateGrfFileCfg(FType, Database, Table, Password, Database, StylesTable, QString());
    // Before Update below, so that a used file is updated with its loaded settings and not with
    // the defaults.
    if (Prepare)
        Prepare(*rec.Cfg);
    rec.ReadCache = TGrfFile::PublicAttach(FType, Database, Table, Password);
    // A file not in use is spared the update, though its read cache is attached all the same.
    if (Use)
        rec.Cfg->Update();
    return rec;
}

// Closes the caches but leaves the pointers in the records; loadTableFiles drops those by clearing
// FFiles.
void TGrfFilesLayerCfg::closeReadCaches()
{
    for (const TFileRec& f : FFiles)
        if (f.ReadCache)
            f.ReadCache->Close();
}

void TGrfFilesLayerCfg::loadLayerKeys(const IMapCfgStoragePtr& Cfg, const QString& Section,
                                      const TMapScaleRange& DefaultScaleRange)
{
    FScaleRange = Cfg->ReadMapScaleRange(Section, QStringLiteral("ScaleRange"), DefaultScaleRange);
    // Without a stored key the layer is drawn and identified in the windows.
    FDraw = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Draw"), true);
    FIdent = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Ident"), true);
    // One key a window: FileOrder0, FileOrder1 and so on. saveLayerKeys has to use the same names.
    for (int w = 0; w < int(WinIDCount); ++w)
        FFileOrder[size_t(w)] =
            Cfg->ReadLongintArray(Section, QStringLiteral("FileOrder") + QString::number(w), TIntegerDynArray());
    FRenderQuality = Cfg->ReadByte(Section, QStringLiteral("RenderQuality"), 0);
}

void TGrfFilesLayerCfg::saveLayerKeys(const IMapCfgStoragePtr& Cfg, const QString& Section) const
{
    Cfg->WriteMapScaleRange(Section, QStringLiteral("ScaleRange"), FScaleRange);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Draw"), FDraw);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Ident"), FIdent);
    for (int w = 0; w < int(WinIDCount); ++w)
        Cfg->WriteLongintArray(Section, QStringLiteral("FileOrder") + QString::number(w), FFileOrder[size_t(w)]);
    Cfg->WriteByte(Section, QStringLiteral("RenderQuality"), FRenderQuality);
}

void TGrfFilesLayerCfg::registerFiles(const std::shared_ptr<ICfgReg>& Cfg, const QString& Description,
                                      const std::function<QString(int)>& FileSection) const
{
    // FileSection gets the position in FFiles, with unused files counted: if only the second of
    // three is unused, it is called with 0 and 2.
    for (int n = 0; n < FFiles.size(); ++n)
        if (FFiles[n].Use)
            FFiles[n].Cfg->RegisterConfiguration(Cfg, FileSection(n),
                                                 Description + QStringLiteral("\\Soubor ") +
                                                     FFiles[n].Cfg->GetTableName());
}

TWdaOrder TGrfFilesLayerCfg::layerOrder(TWinID WinID, const std::function<QString(const TFileRec&)>& Tag) const
{
    TWdaOrder order;
    // The positions index FFiles without a check, so windowFileOrder may give only those of files
    // in the list.
    for (int32_t i : windowFileOrder(WinID))
        order.append(Tag(FFiles[i]));
    return order;
}

void TGrfFilesLayerCfg::setLayerOrder(TWinID WinID, const TWdaOrder& Order,
                                      const std::function<int(const QString&)>& IndexOf)
{
    TIntegerDynArray indices;
    // With files A, B and C, the order C, A is stored as 2, 0. A tag that IndexOf does not know
    // goes in as whatever it returns, -1 in the case of tableIndex.
    for (const QVariant& tag : Order)
        indices.append(IndexOf(tag.toString()));
    setWindowFileOrder(WinID, indices);
}

void TGrfFilesLayerCfg::addLayerControls(ICfgUniFrame& Frame, const TMapScaleRange& DefaultScaleRange)
{
    layercfg::SwitchAndRangeRows(Frame, true, true, DefaultScaleRange);
    layercfg::RenderQualityRow(Frame, 2, lrqCommon);
}

int TGrfFilesLayerCfg::tableIndex(const QString& TableName) const
{
    // Case does not matter, and the first match wins. FFiles is searched afresh each time, so the
    // result is good only until the list changes.
    for (int i = 0; i < FFiles.size(); ++i)
        if (SameText(FFiles[i].Cfg->GetTableName(), TableName))
            return i;
    return -1;
}

QString TGrfFilesLayerCfg::tablePassword(const QString& TableName) const
{
    const int i = tableIndex(TableName);
    // An empty result means either an unknown table or a file with an empty password; tableIndex
    // tells them apart.
    return i >= 0 ? FFiles[i].Cfg->GetPassword() : QString();
}

int TGrfFilesLayerCfg::tableItemIndex(const IldItemPtr& Item) const
{
    const std::optional<QString> table = AttachedFileItemTable(Item);
    return table ? tableIndex(*table) : -1;
}

TWdaOrder TGrfFilesLayerCfg::tableFilesLoadOrder(const IldItemPtr& Item, TWinID WinID) const
{
    // The item named Layer orders the files among themselves; another item belongs to one file and
    // orders what is inside it. An item of no known file gives an empty order.
    if (Item && SameText(Item->Name(), QStringLiteral("Layer")))
        return layerOrder(WinID, [](const TFileRec& File) { return File.Cfg->GetTableName(); });
    const IGrfFileCfgPtr f = fileCfg(tableItemIndex(Item));
    return f ? AttachedFileLoadOrder(*f, Item, WinID) : TWdaOrder();
}

void TGrfFilesLayerCfg::tableFilesSaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (Item && SameText(Item->Name(), QStringLiteral("Layer")))
        setLayerOrder(WinID, Order, [this](const QString& Name) { return tableIndex(Name); });
    else if (const IGrfFileCfgPtr f = fileCfg(tableItemIndex(Item)))
        AttachedFileSaveOrder(*f, Item, WinID, Order);
}

QString TGrfFilesLayerCfg::tableFileSection(const QString& Section, const QString& TableName)
{
    // Section "Map\Layer" and table "Roads" give "Map\Layer\File-Roads".
    return Section + QLatin1Char('\\') + FilePrefix + TableName;
}

void TGrfFilesLayerCfg::loadTableFiles(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Database)
{
    // Has to come before the clearing, which drops the pointers through which the caches are
    // closed.
    closeReadCaches();
    FFiles.clear();
    const QString user = AttachedFilesUserName();
    for (const QString& name : Cfg->GetSubSections(Section, FilePrefix, false)) {
        // The names come with the prefix: "File-Roads" gives the table "Roads".
        const QString table = name.mid(FilePrefix.size());
        const QString sub = tableFileSection(Section, table);
        // Read ahead of the other settings because makeFileRec needs it to create the
        // configuration and to attach the read cache.
        const QString password = ReadAttachedFilePassword(Cfg, sub, table, user);
        FFiles.append(makeFileRec(Cfg->ReadBoolean(sub, QStringLiteral("Use"), false), Database, table, password,
                                  [&](IGrfFileCfg& File) { File.LoadConfiguration(Cfg, sub); }));
    }
}

void TGrfFilesLayerCfg::saveTableFiles(const IMapCfgStoragePtr& Cfg, const QString& Section) const
{
    const QString user = AttachedFilesUserName();
    // Writes the present files but deletes no section. As loadTableFiles takes up each File-
    // section it finds, Cfg must not still hold one of a file removed since.
    for (const TFileRec& f : FFiles) {
        const QString table = f.Cfg->GetTableName();
        const QString sub = tableFileSection(Section, table);
        Cfg->WriteBoolean(sub, QStringLiteral("Use"), f.Use);
        WriteAttachedFilePassword(Cfg, sub, table, user, f.Cfg->GetPassword());
        f.Cfg->SaveConfiguration(Cfg, sub);
    }
}

void TGrfFilesLayerCfg::registerTableFiles(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                           const QString& Description) const
{
    registerFiles(Cfg, Description,
                  [&](int n) { return tableFileSection(Section, FFiles[n].Cfg->GetTableName()); });
}

std::shared_ptr<IObjLevels> TGrfFilesLayerCfg::fileLevelsShown(const TFileRec& File, const IldItemPtr& FileItem)
{
    // Read through the file's own read cache, so the levels can be newer than those File.Cfg
    // knows. Stays null without a cache or when the object read is no IObjLevels.
    const std::shared_ptr<IObjLevels> levels =
        File.ReadCache ? std::dynamic_pointer_cast<IObjLevels>(File.ReadCache->ObjectRead(TGrfIdt{LevelsKind, 0, 0, 0}))
                       : nullptr;
    if (levels) {
        // Another program may have added a level since the file's display
        // configuration took the levels from the definitions cache: that
        // copy goes, so that the configuration orders and draws it too.
        const TIntegerDynArray known = File.Cfg->GetLevelOrder(0);
        bool stale = false;
        // One unknown number is enough: known 1, 2, 3 against read 1, 2, 4 is stale at 4. A level
        // that has only gone from the file is not noticed here.
        for (int l = 0; l < levels->LevelCount() && !stale; ++l)
            stale = !known.contains(int32_t(levels->GetLevelRec(l).Number));
        const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
        if (stale && cache) {
            // Deleted before Update, which would otherwise meet the outdated copy in the cache
            // again.
            cache->DeleteDefinition(File.Cfg->GetDatabaseName(), File.Cfg->GetTableName(), LevelsKind, 0, 0);
            File.Cfg->Update();
        }
    } else {
        const TIdaError error = File.ReadCache ? File.ReadCache->GetOpenResult() : TIdaError();
        // An open error is shown in its own words; a file that opened without one but has no
        // levels gets the general text.
        FileItem->SetStaticText(error.Number != idaNone ? IdaErrorToStr(error) : MissingLevelsText);
        FileItem->SetStaticTextColor(FileErrorColor);
    }
    // Null tells the caller that the item now carries an error text in place of levels.
    return levels;
}
