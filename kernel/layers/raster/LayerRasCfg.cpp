/*
 * Holds the raster layer's switches and its list of attached tables, moves both between memory and
 * a configuration section, and offers them to the settings dialog and the layer display tree.
 * FFiles is the centre: each entry pairs a file's settings with the store its tiles are read from.
 * Window orders refer to files by position in that list, while the dialog sections and the tree
 * refer to them by table name, so the methods translate between the two. Loading replaces the
 * list, and the orders are read after it.
 */
#include "kernel/layers/raster/LayerRasCfg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/layers/AttachedFilesCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

// Indexed by TRasQuality, so the texts must keep the order of that enumeration.
const QString RasQualityNames[rqHigh + 1] = {QStringLiteral("rychlé"), QStringLiteral("normální"),
                                             QStringLiteral("kvalitní")};

// The factor scales the screen pixel in ChooseLevel: for a pixel of 4 units the limits are 8, 6
// and 4 for fast, normal and high, and a smaller limit leads to an equal or finer level. A value
// outside the enumeration counts as normal.
double RasQualityFactor(TRasQuality Quality)
{
    switch (Quality) {
    case rqFast:
        return 2.0;
    case rqHigh:
        return 1.0;
    case rqNormal:
        break;
    }
    return 1.5;
}

namespace {

// These keys name values in stored configurations and the same values in the dialog frame;
// changing one would orphan what users have saved.
const QString KeyDraw = QStringLiteral("Draw");
const QString KeyScaleRange = QStringLiteral("ScaleRange");
const QString KeyQuality = QStringLiteral("Quality");
const QString KeyFileOrder = QStringLiteral("FileOrder");
const QString KeyUse = QStringLiteral("Use");

QString fileSection(const QString& Section, const QString& TableName)
{
    // LoadConfiguration and RegisterConfiguration undo this by cutting FilePrefix off the
    // subsection name, so both sides must use the same prefix.
    return Section + QLatin1Char('\\') + TLayerRasCfg::FilePrefix + TableName;
}

bool named(const IldItemPtr& Item, const char* Name)
{
    // A null item matches no name, so callers need no check of their own. Case does not matter.
    return Item && SameText(Item->Name(), QString::fromLatin1(Name));
}

} // namespace

TLayerRasCfg::TLayerRasCfg() : TLayerConfig(ltRas) {}

QString TLayerRasCfg::LayerDatabase()
{
    // Empty when there is no map or no service to ask. It is asked anew on each call, not
    // remembered.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRas) : QString();
}

// ---- the layer's own switches ---------------------------------------------------------

bool TLayerRasCfg::GetDraw(TWinID WinID)
{
    // A window number out of range reads as not drawn, and SetDraw ignores it, so the array is
    // never indexed beyond its end.
    return WinID < WinIDCount && FCfg.Draw[WinID];
}

void TLayerRasCfg::SetDraw(TWinID WinID, bool Value)
{
    if (WinID < WinIDCount)
        FCfg.Draw[WinID] = Value;
}

// ---- the file list ------------------------------------------------------------------------

TLayerRasCfg::TFileRec TLayerRasCfg::makeFile(bool Use, const QString& TableName, const QString& Password) const
{
    const QString database = LayerDatabase();
    TFileRec rec;
    rec.Use = Use;
    // The settings must exist for each entry, since other methods use Cfg unchecked; only
    // ReadCache may be null.
    rec.Cfg = TRasFileCfg::Create(database, TableName, Password);
    try {
        rec.ReadCache = TRasFile::Attach(Map ? Map->GetIda() : nullptr, database, TableName, Password);
    } catch (const std::exception&) {
        // Without the database manager the file has no store; the layer
        // reports it as a file without levels.
        rec.ReadCache = nullptr;
    }
    return rec;
}

IRasFileCfgPtr TLayerRasCfg::GetFileCfg(int Index) const
{
    // The range check also takes the -1 of GetFileIndex, so a lookup by name can be passed
    // straight in and yields null for an unknown table.
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].Cfg : nullptr;
}

bool TLayerRasCfg::GetFileUse(int Index) const
{
    return Index >= 0 && Index < FFiles.size() && FFiles[Index].Use;
}

void TLayerRasCfg::SetFileUse(int Index, bool Value)
{
    ConfigurationChanged();
    if (Index >= 0 && Index < FFiles.size())
        FFiles[Index].Use = Value;
}

IRasFilePtr TLayerRasCfg::GetFileReadCache(int Index) const
{
    // Null means either a bad index or a file that could not be attached; Draw reports the second
    // case and goes on.
    return Index >= 0 && Index < FFiles.size() ? FFiles[Index].ReadCache : nullptr;
}

int TLayerRasCfg::GetFileIndex(const QString& TableName) const
{
    // Names are compared without regard to case, and the first match is the one found.
    for (int i = 0; i < FFiles.size(); ++i)
        if (SameText(FFiles[i].Cfg->GetTable().TableName, TableName))
            return i;
    return -1;
}

void TLayerRasCfg::FileAdd(bool Use, const QString& TableName, const QString& Password)
{
    ConfigurationChanged();
    // Appending leaves the positions of the existing files, and with them the stored window
    // orders, as they were.
    FFiles.append(makeFile(Use, TableName, Password));
}

void TLayerRasCfg::FileDelete(const QString& TableName)
{
    ConfigurationChanged();
    const int i = GetFileIndex(TableName);
    if (i < 0)
        return;
    // Others may still hold the shared store, so it is closed explicitly instead of relying on its
    // last reference to go.
    if (FFiles[i].ReadCache)
        FFiles[i].ReadCache->Close();
    FFiles.removeAt(i);
}

QString TLayerRasCfg::FilePassword(const QString& TableName) const
{
    const int i = GetFileIndex(TableName);
    return i >= 0 ? FFiles[i].Cfg->GetPassword() : QString();
}

// ---- window orders ------------------------------------------------------------------------

TIntegerDynArray TLayerRasCfg::GetWindowFileOrder(TWinID WinID) const
{
    if (WinID >= WinIDCount)
        return TIntegerDynArray();
    // The order is worked out on each call from the stored one, the number of files and their Use
    // flags, so a change of Use takes effect without rewriting FFileOrder.
    return AttachedFilesWindowOrder(FFileOrder[WinID], int(FFiles.size()), [this](int i) { return FFiles[i].Use; });
}

void TLayerRasCfg::SetWindowFileOrder(TWinID WinID, const TIntegerDynArray& Order)
{
    if (WinID < WinIDCount)
        FFileOrder[WinID] = Order;
}

// ---- the stored form --------------------------------------------------------------------------

void TLayerRasCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // A default record supplies the fallback for the scale range and the quality.
    const TRasLayerCfgRec d;
    FCfg.Draw = Cfg->ReadMapWindowCheck(Section, KeyDraw, false);
    FCfg.ScaleRange = Cfg->ReadMapScaleRange(Section, KeyScaleRange, d.ScaleRange);
    const uint8_t quality = Cfg->ReadByte(Section, KeyQuality, d.Quality);
    // The byte is checked before the cast: a stored 7, for example, lies above rqHigh and becomes
    // the default quality.
    FCfg.Quality = quality <= rqHigh ? TRasQuality(quality) : d.Quality;

    // The old stores are closed before the list is dropped, as a holder elsewhere could otherwise
    // keep them open.
    for (const TFileRec& f : FFiles)
        if (f.ReadCache)
            f.ReadCache->Close();
    FFiles.clear();
    const QString user = AttachedFilesUserName();
    for (const QString& name : Cfg->GetSubSections(Section, FilePrefix, false)) {
        const QString table = name.mid(FilePrefix.size());
        const QString sub = fileSection(Section, table);
        // The password has to be known before makeFile, which attaches the file with it.
        const QString password = ReadAttachedFilePassword(Cfg, sub, table, user);
        // Files that are not in use are listed as well, only with Use false, so that saving writes
        // them back. A section without the key counts as not in use.
        TFileRec rec = makeFile(Cfg->ReadBoolean(sub, KeyUse, false), table, password);
        rec.Cfg->LoadConfiguration(Cfg, sub);
        FFiles.append(rec);
    }
    // Each window has its own key, the base name followed by its number: FileOrder0, FileOrder1
    // and so on.
    for (int w = 0; w < WinIDCount; ++w)
        FFileOrder[size_t(w)] = Cfg->ReadLongintArray(Section, KeyFileOrder + QString::number(w), TIntegerDynArray());

    // A configuration that names no file starts with the default table, switched on, but only if
    // that table exists in the layer's database. Without a manager or database name the list stays
    // empty.
    if (FFiles.isEmpty()) {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const QString database = LayerDatabase();
        if (ida && !database.isEmpty() && ida->TableExists(ida->GetDefaultSession(), database, DefaultTableName))
            FileAdd(true, DefaultTableName, QString());
    }
}

void TLayerRasCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteMapWindowCheck(Section, KeyDraw, FCfg.Draw);
    Cfg->WriteMapScaleRange(Section, KeyScaleRange, FCfg.ScaleRange);
    Cfg->WriteByte(Section, KeyQuality, uint8_t(FCfg.Quality));
    const QString user = AttachedFilesUserName();
    for (const TFileRec& f : FFiles) {
        const QString table = f.Cfg->GetTable().TableName;
        const QString sub = fileSection(Section, table);
        Cfg->WriteBoolean(sub, KeyUse, f.Use);
        // The password is stored through the helper together with the table and user names, the
        // same three that loading passes to read it back.
        WriteAttachedFilePassword(Cfg, sub, table, user, f.Cfg->GetPassword());
        f.Cfg->SaveConfiguration(Cfg, sub);
    }
    // The numbers written are positions in FFiles, so they have meaning only together with the
    // file sequence that loading builds.
    for (int w = 0; w < WinIDCount; ++w)
        Cfg->WriteLongintArray(Section, KeyFileOrder + QString::number(w), FFileOrder[size_t(w)]);
}

void TLayerRasCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The callback captures nothing and calls a static method, so the page does not depend on this
    // object staying alive.
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([](ICfgUniFrame& Frame) {
                           ConfigurationActivated(Frame);
                       }),
                       TRasFileCfg::LayerCaption);
    // The pages follow the files of the store the dialog edits.
    const IMapCfgStoragePtr store = Cfg->GetCfg();
    // Without a store to edit, the pages come from the files in memory. Otherwise FFiles is
    // ignored, because the store being edited may list other files than the layer has loaded.
    if (!store) {
        for (const TFileRec& f : FFiles)
            if (f.Use)
                f.Cfg->RegisterConfiguration(Cfg, fileSection(Section, f.Cfg->GetTable().TableName),
                                             Description + QStringLiteral("\\Soubor ") + f.Cfg->GetTable().TableName);
        return;
    }
    const QString user = AttachedFilesUserName();
    const QString database = LayerDatabase();
    for (const QString& name : store->GetSubSections(Section, FilePrefix, false)) {
        const QString table = name.mid(FilePrefix.size());
        const QString sub = fileSection(Section, table);
        const QString password = ReadAttachedFilePassword(store, sub, table, user);
        if (!store->ReadBoolean(sub, KeyUse, false))
            continue;
        // A settings object is made just for this page, as a file found in the store need not have
        // an entry in FFiles.
        TRasFileCfg::Create(database, table, password)
            ->RegisterConfiguration(Cfg, sub, Description + QStringLiteral("\\Soubor ") + table);
    }
}

void TLayerRasCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    // The keys and defaults match those LoadConfiguration reads, except that the quality default
    // is given here as rqNormal directly.
    const TRasLayerCfgRec d;
    Frame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Zobrazovat"), QString(), false);
    Frame.ScaleRange(1, 0, KeyScaleRange, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    Frame.Radio(2, 0, KeyQuality, QStringLiteral("Typ zobrazení"), QString(),
                {RasQualityNames[0], RasQualityNames[1], RasQualityNames[2]}, rqNormal);
}

// ---- the layer display tree -----------------------------------------------------------------

int TLayerRasCfg::ItemFileIndex(const IldItemPtr& Item) const
{
    const std::optional<QString> table = AttachedFileItemTable(Item);
    // An item that names no table and a table no longer attached both give -1, which GetFileCfg
    // turns into null.
    return table ? GetFileIndex(*table) : -1;
}

bool TLayerRasCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    // Only drawing has a switch in this layer; other actions read as off and are ignored when
    // saved.
    if (ActionType != atDraw)
        return false;
    if (named(Item, "Layer"))
        return GetDraw(WinID);
    if (named(Item, "File")) {
        const IRasFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
        return f && f->GetDraw(WinID);
    }
    return false;
}

void TLayerRasCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (ActionType != atDraw)
        return;
    if (named(Item, "Layer"))
        SetDraw(WinID, Value);
    else if (named(Item, "File"))
        if (const IRasFileCfgPtr f = GetFileCfg(ItemFileIndex(Item)))
            f->SetDraw(WinID, Value);
}

TWdaOrder TLayerRasCfg::WDALoadOrder(const IldItemPtr& Item, TWinID WinID)
{
    TWdaOrder order;
    if (!named(Item, "Layer"))
        return order;
    // The tree receives table names instead of positions. FFiles is indexed unchecked here, so
    // GetWindowFileOrder must return valid positions only.
    for (int32_t i : GetWindowFileOrder(WinID))
        order << FFiles[i].Cfg->GetTable().TableName;
    return order;
}

void TLayerRasCfg::WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (!named(Item, "Layer"))
        return;
    TIntegerDynArray indices;
    // The names are turned back into positions in FFiles as it stands at this moment.
    for (const QVariant& name : Order)
        indices << GetFileIndex(name.toString());
    SetWindowFileOrder(WinID, indices);
}

void TLayerRasCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The tree's callbacks get a weak pointer, so a tree that outlives the configuration does not
    // keep it alive. The object must be owned by a shared pointer for this to work.
    const std::weak_ptr<TLayerRasCfg> self = weak_from_this();
    // The layer's item and all file items share these two handlers, which tell them apart by the
    // item names Layer and File; those names must match the ones compared in the WDA methods.
    const TWdaLoadValueEvent load = WdaLoadValueOf(self);
    const TWdaSaveValueEvent save = WdaSaveValueOf(self);
    const IldItemPtr layer = RootItem->AddItem(QStringLiteral("Layer"), LayerTypeCodes[ltRas]);
    layer->SetText(TRasFileCfg::LayerCaption);
    layer->SetTextStyle({fsBold});
    layer->SetDrawVisible(true);
    layer->SetIdentVisible(false);
    layer->SetChangeOrderEnabled(true);
    layer->SetOnLoadValue(load);
    layer->SetOnSaveValue(save);
    layer->SetOnLoadOrder(WdaLoadOrderOf(self));
    layer->SetOnSaveOrder(WdaSaveOrderOf(self));
    layer->SetCfgFrame(GetCfgSection());
    for (const TFileRec& f : FFiles) {
        // Unused files get no item, just as they get no settings page.
        if (!f.Use)
            continue;
        const QString table = f.Cfg->GetTable().TableName;
        const IldItemPtr file = layer->AddItem(QStringLiteral("File"), table);
        file->SetText(table);
        file->SetDrawVisible(true);
        file->SetChangeOrderEnabled(true);
        file->SetOnLoadValue(load);
        file->SetOnSaveValue(save);
        // This path has to equal the section that fileSection builds for the file, or the item
        // would not lead to the file's page.
        file->SetCfgFrame(GetCfgSection() + QStringLiteral("\\file-") + table);
    }
}
