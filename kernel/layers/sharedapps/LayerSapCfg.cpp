#include "kernel/layers/sharedapps/LayerSapCfg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/layers/AttachedFilesCfg.h"
#include "kernel/layers/AttachedFilesTree.h"
#include "kernel/layers/LayerCfgBase.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <algorithm>

const QString LayerSapCaption = QStringLiteral("Sdílené aplikace");

namespace {

const QString FilePrefix = QStringLiteral("File-");
const QString StylesTable = QStringLiteral("Styles");
const TMapScaleRange DefaultScaleRange{0, 20000};

constexpr uint8_t LevelsKind = 128;
constexpr uint8_t PaletteKind = 130;
constexpr uint8_t StylesKind = 132;
constexpr uint8_t LinkTableKind = 133;
constexpr uint8_t StyleThemesKind = 140;
constexpr uint8_t LabelThemesKind = 141;

constexpr uint32_t FileErrorColor = 0xFFFF0000;
const QString MissingLevelsText = QStringLiteral("chybí vrstvy!");

QString fileSection(const QString& Section, int Index)
{
    return Section + QLatin1Char('\\') + FilePrefix + QString::number(Index);
}

bool named(const IldItemPtr& Item, const char* Name) { return Item && SameText(Item->Name(), QString::fromLatin1(Name)); }

IGRFCachePtr grfCache() { return Map ? Map->GetGRFCache() : nullptr; }

std::shared_ptr<INVObject> definition(TLayerType Layer, const TIdaFullName& Of, uint8_t Kind, int32_t Specif)
{
    const IGRFCachePtr cache = grfCache();
    return cache ? cache->CreateDefinition(Layer, Of, Kind, Specif, 0, true) : nullptr;
}

// The tags of the children of Item in tree order, a group's followed by
// those of its own children.
void collectLevelTags(const IldItemPtr& Item, TIntegerDynArray& Tags)
{
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr child = Item->Items(i);
        Tags.append(child->Tag().toInt());
        if (named(child, "Groupe"))
            collectLevelTags(child, Tags);
    }
}

using THandlers = TAttachedItemHandlers;
constexpr auto addItem = &AddAttachedItem;

// The levels under Container, nested into groups by the parts of their
// names before each "\". A part names the group whose text it equals,
// letter case aside; where several children match, the last one counts.
void addLevels(const IldItemPtr& Container, const IObjLevels& Levels, bool Labels, const THandlers& Handlers)
{
    const QString groupName = Labels ? QStringLiteral("LabelGroupe") : QStringLiteral("Groupe");
    const QString levelName = Labels ? QStringLiteral("Label") : QStringLiteral("Level");
    for (const uint16_t number : Levels.LevelOrder(lsGroupeNumber)) {
        QString name = Levels.GetLevelName(number);
        IldItemPtr parent = Container;
        QString path;
        for (int cut = name.indexOf(QLatin1Char('\\')); cut >= 0; cut = name.indexOf(QLatin1Char('\\'))) {
            const QString part = name.left(cut);
            name = name.mid(cut + 1);
            path += QLatin1Char('\\') + part;
            IldItemPtr group;
            for (int c = 0; c < parent->ItemCount(); ++c)
                if (AnsiSameText(parent->Items(c)->Text(), part))
                    group = parent->Items(c);
            if (!group) {
                group = Handlers.Values(addItem(parent, groupName,
                                                GrfGroupIdBase + int32_t(Levels.GetGroupNumber(path.mid(1))), part,
                                                true, !Labels, false, !Labels));
                if (!Labels)
                    Handlers.Orders(group);
            }
            parent = group;
        }
        Handlers.Values(addItem(parent, levelName, int32_t(number), QString::number(number) + QLatin1Char(' ') + name,
                                true, !Labels, false, !Labels));
    }
}

} // namespace

TLayerSapCfg::TLayerSapCfg() : TFilesLayerCfgOf(ltSap, false)
{
    FScaleRange = DefaultScaleRange;
    FDraw.fill(true);
    FIdent.fill(true);
}

QString TLayerSapCfg::EncipherPassword(const QString& Database, const QString& Table, const QString& User,
                                       const QString& Password)
{
    return EncipherStoredPassword(Database + QLatin1Char('\\') + Table, User, Password);
}

QString TLayerSapCfg::DecipherPassword(const QString& Database, const QString& Table, const QString& User,
                                       const QString& Stored)
{
    return DecipherStoredPassword(Database + QLatin1Char('\\') + Table, User, Stored);
}

// ---- the file list ------------------------------------------------------------------------

void TLayerSapCfg::SetFileUse(int Index, bool Value)
{
    if (Index < 0 || Index >= FFiles.size())
        return;
    FFiles[Index].Use = Value;
    if (Value)
        FFiles[Index].Cfg->Update();
}

int TLayerSapCfg::GetUsedFilesCount() const
{
    return int(std::count_if(FFiles.begin(), FFiles.end(), [](const TFileRec& f) { return f.Use; }));
}

int TLayerSapCfg::GetFileIndex(const QString& DatabaseName, const QString& TableName) const
{
    for (int i = 0; i < FFiles.size(); ++i)
        if (AnsiSameText(FFiles[i].Cfg->GetDatabaseName(), DatabaseName) &&
            AnsiSameText(FFiles[i].Cfg->GetTableName(), TableName))
            return i;
    return -1;
}

void TLayerSapCfg::FileClear()
{
    closeReadCaches();
    FFiles.clear();
}

void TLayerSapCfg::FileAdd(bool Use, const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    ConfigurationChanged();
    FFiles.append(makeFileRec(Use, DatabaseName, TableName, Password));
}

void TLayerSapCfg::FileDelete(int Index)
{
    ConfigurationChanged();
    if (Index < 0 || Index >= FFiles.size())
        return;
    if (FFiles[Index].ReadCache)
        FFiles[Index].ReadCache->Close();
    FFiles.removeAt(Index);
}

// ---- the stored form --------------------------------------------------------------------------

void TLayerSapCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    loadLayerKeys(Cfg, Section, DefaultScaleRange);

    FileClear();
    // The store lists sub-sections sorted as text ("File-10" before
    // "File-2"); the stored window orders count positions, so the files
    // are taken in the order of their numbers. A name without a number
    // goes after the numbered ones, in the store's order.
    QList<std::pair<qint64, QString>> subs;
    qint64 unnumbered = std::numeric_limits<int>::max();
    for (const QString& name : Cfg->GetSubSections(Section, FilePrefix, false)) {
        bool ok = false;
        const int n = name.mid(FilePrefix.size()).toInt(&ok);
        subs.append({ok && n >= 0 ? qint64(n) : ++unnumbered, name});
    }
    std::stable_sort(subs.begin(), subs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const QString user = AttachedFilesUserName();
    for (const auto& [number, name] : subs) {
        const QString sub = Section + QLatin1Char('\\') + name;
        const QString database = Cfg->ReadString(sub, QStringLiteral("DatabaseName"), QString());
        const QString table = Cfg->ReadString(sub, QStringLiteral("TableName"), QString());
        const QString password =
            DecipherPassword(database, table, user, Cfg->ReadString(sub, QStringLiteral("BPassword"), QString()));
        FFiles.append(makeFileRec(Cfg->ReadBoolean(sub, QStringLiteral("Use"), false), database, table, password,
                               [&](IGrfFileCfg& File) { File.LoadConfiguration(Cfg, sub); }));
    }
}

void TLayerSapCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    saveLayerKeys(Cfg, Section);
    const QString user = AttachedFilesUserName();
    for (int n = 0; n < FFiles.size(); ++n) {
        const TFileRec& f = FFiles[n];
        const QString sub = fileSection(Section, n);
        const QString database = f.Cfg->GetDatabaseName();
        const QString table = f.Cfg->GetTableName();
        Cfg->WriteBoolean(sub, QStringLiteral("Use"), f.Use);
        Cfg->WriteString(sub, QStringLiteral("DatabaseName"), database);
        Cfg->WriteString(sub, QStringLiteral("TableName"), table);
        Cfg->WriteString(sub, QStringLiteral("BPassword"),
                         EncipherPassword(database, table, user, f.Cfg->GetPassword()));
        f.Cfg->SaveConfiguration(Cfg, sub);
    }
}

void TLayerSapCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    layercfg::RegisterPage(*this, *Cfg, Section, Description, LayerSapCaption);
    registerFiles(Cfg, Description, [&](int n) { return fileSection(Section, n); });
}

void TLayerSapCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    addLayerControls(Frame, DefaultScaleRange);
}

// ---- the drawing configuration --------------------------------------------------------------------

void TLayerSapCfg::GetDrawCfg(const QString&, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    Cfg = EmptyGrfDrawCfg;
    Cfg.Table = Table;
    Cfg.Palette = std::dynamic_pointer_cast<IObjPalette>(definition(ltSap, Table, PaletteKind, 0));
    Cfg.LinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(ltSap, Table, LinkTableKind, 0));
    const TIdaFullName styles = MakeIdaFullName(Table.DatabaseName, StylesTable, QString());
    Cfg.StylesPalette = std::dynamic_pointer_cast<IObjPalette>(definition(ltSap, styles, PaletteKind, 0));
    Cfg.StylesLinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(ltSap, styles, LinkTableKind, 0));
    const auto own = NewMapObject<TObjStyles>();
    own->SetTable(styles);
    Cfg.Styles = own;
    const IGrfFileCfgPtr file = GetFileCfg(GetFileIndex(Table.DatabaseName, Table.TableName));
    const int32_t theme = file ? file->GetActiveStyleTheme() : 0;
    Cfg.LabelTheme = file ? file->GetActiveLabelTheme() : 0;
    Cfg.StyleTheme = theme;
    Cfg.DefaultStyles = std::dynamic_pointer_cast<IObjStyles>(definition(ltGrf, styles, StylesKind, theme));
    Cfg.Obj = file ? file->GetObjectCfg() : TGrfFileCfg::DefaultObjectCfg();
}

// ---- the layer display tree ------------------------------------------------------------------------

int TLayerSapCfg::fileIndexOfTag(const QString& Tag) const
{
    const int first = Tag.indexOf(QLatin1Char('\\'));
    const int last = Tag.lastIndexOf(QLatin1Char('\\'));
    if (first < 0)
        return -1;
    return GetFileIndex(Tag.left(first), Tag.mid(last + 1));
}

int TLayerSapCfg::ItemFileIndex(const IldItemPtr& Item) const
{
    const std::optional<QString> tag = AttachedFileItemTable(Item);
    return tag ? fileIndexOfTag(*tag) : -1;
}

void TLayerSapCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerSapCfg> self = weak_from_this();
    const THandlers h = THandlers::Of(self);
    const IldItemPtr layerItem =
        h.Orders(h.Values(addItem(RootItem, QStringLiteral("Layer"), LayerTypeCodes[ltSap], LayerSapCaption, true,
                                  true, false, true)));
    layerItem->SetTextStyle({fsBold});
    layerItem->SetCfgFrame(GetCfgSection());

    for (const TFileRec& f : FFiles) {
        if (!f.Use)
            continue;
        const QString database = f.Cfg->GetDatabaseName();
        const QString table = f.Cfg->GetTableName();
        const IldItemPtr file =
            layerItem->AddItem(QStringLiteral("File"), QString(database + QLatin1Char('\\') + table));
        file->SetText(table);
        file->SetCfgFrame(GetCfgSection() + QStringLiteral("\\file-") + table);
        TIdaError error;
        const IGrfFilePtr open = TGrfFile::PublicOpen(ltSap, database, table, f.Cfg->GetPassword(), error);
        if (!open) {
            file->SetStaticText(IdaErrorMessage(error.Number));
            file->SetStaticTextColor(FileErrorColor);
            continue;
        }
        const std::shared_ptr<IObjLevels> levels =
            std::dynamic_pointer_cast<IObjLevels>(open->ObjectRead(TGrfIdt{LevelsKind, 0, 0, 0}));
        if (!levels) {
            file->SetStaticText(MissingLevelsText);
            file->SetStaticTextColor(FileErrorColor);
            continue;
        }
        file->SetDrawVisible(true);
        file->SetIdentVisible(true);
        file->SetChangeOrderEnabled(true);
        h.Values(file);
        h.Values(addItem(file, QStringLiteral("Vertices"), QVariant(), QStringLiteral("Vrcholy"), true, false, false,
                         false));
        const TIdaFullName styles = MakeIdaFullName(database, StylesTable, QString());
        const auto addThemes = [&](uint8_t Kind, const char* Container, const char* Item, const QString& Text) {
            const auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(definition(ltSap, styles, Kind, 0));
            if (!themes || themes->ThemeCount() <= 1)
                return;
            const IldItemPtr c =
                addItem(file, QString::fromLatin1(Container), QVariant(), Text, false, false, false, false);
            for (int t = 0; t < themes->ThemeCount(); ++t) {
                const TGrfThemeRec rec = themes->GetThemeRec(t);
                h.Values(addItem(c, QString::fromLatin1(Item), rec.Number,
                                 QString::number(rec.Number) + QLatin1Char(' ') + rec.Name, false, false, true, false));
            }
        };
        addThemes(StyleThemesKind, "StyleThemes", "StyleTheme", QStringLiteral("Témata stylů"));
        addThemes(LabelThemesKind, "LabelThemes", "LabelTheme", QStringLiteral("Témata popisek"));
        const IldItemPtr labels = h.Values(
            addItem(file, QStringLiteral("Labels"), QVariant(), QStringLiteral("Popisky"), true, false, false, false));
        addLevels(labels, *levels, true, h);
        const IldItemPtr levelItems = h.Orders(
            addItem(file, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), false, false, false, false));
        addLevels(levelItems, *levels, false, h);
        const IldItemPtr kinds = h.Orders(
            addItem(file, QStringLiteral("Kinds"), QVariant(), QStringLiteral("Druhy"), false, false, false, false));
        for (int k = 1; k <= GrfKindCount; ++k)
            h.Values(addItem(kinds, QStringLiteral("Kind"), k, GrfKindNames[size_t(k)], true, true, false, true));
    }
}

bool TLayerSapCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (named(Item, "Layer"))
        return ActionType == atDraw ? GetDraw(WinID) : ActionType == atIdent && GetIdent(WinID);
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    if (!f)
        return false;
    const int32_t tag = Item->Tag().toInt();
    if (named(Item, "File"))
        return ActionType == atDraw ? f->GetDraw(WinID) : ActionType == atIdent && f->GetIdent(WinID);
    if (named(Item, "StyleTheme"))
        return ActionType == atActive && f->GetActiveStyleTheme() == tag;
    if (named(Item, "LabelTheme"))
        return ActionType == atActive && f->GetActiveLabelTheme() == tag;
    if (named(Item, "Labels"))
        return ActionType == atDraw && f->GetLabelDraw(WinID);
    if (named(Item, "Label") || named(Item, "LabelGroupe"))
        return ActionType == atDraw && f->GetGroupeCfg(tag, WinID, lcLabelDraw);
    if (named(Item, "Level") || named(Item, "Groupe"))
        return ActionType == atDraw    ? f->GetGroupeCfg(tag, WinID, lcDraw)
               : ActionType == atIdent && f->GetGroupeCfg(tag, WinID, lcIdent);
    if (named(Item, "Kind"))
        return ActionType == atDraw    ? f->GetKindDraw(uint8_t(tag), WinID)
               : ActionType == atIdent && f->GetKindIdent(uint8_t(tag), WinID);
    if (named(Item, "Vertices"))
        return ActionType == atDraw && f->GetVerticesDraw(WinID);
    return false;
}

void TLayerSapCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (named(Item, "Layer")) {
        if (ActionType == atDraw)
            SetDraw(WinID, Value);
        else if (ActionType == atIdent)
            SetIdent(WinID, Value);
        return;
    }
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    if (!f)
        return;
    const int32_t tag = Item->Tag().toInt();
    if (named(Item, "File")) {
        if (ActionType == atDraw)
            f->SetDraw(WinID, Value);
        else if (ActionType == atIdent)
            f->SetIdent(WinID, Value);
    } else if (named(Item, "StyleTheme")) {
        if (ActionType == atActive)
            f->SetActiveStyleTheme(tag);
    } else if (named(Item, "LabelTheme")) {
        if (ActionType == atActive)
            f->SetActiveLabelTheme(tag);
    } else if (named(Item, "Labels")) {
        if (ActionType == atDraw)
            f->SetLabelDraw(WinID, Value);
    } else if (named(Item, "Label") || named(Item, "LabelGroupe")) {
        if (ActionType == atDraw)
            f->SetGroupeCfg(tag, WinID, lcLabelDraw, Value);
    } else if (named(Item, "Level") || named(Item, "Groupe")) {
        if (ActionType == atDraw)
            f->SetGroupeCfg(tag, WinID, lcDraw, Value);
        else if (ActionType == atIdent)
            f->SetGroupeCfg(tag, WinID, lcIdent, Value);
    } else if (named(Item, "Kind")) {
        if (ActionType == atDraw)
            f->SetKindDraw(uint8_t(tag), WinID, Value);
        else if (ActionType == atIdent)
            f->SetKindIdent(uint8_t(tag), WinID, Value);
    } else if (named(Item, "Vertices")) {
        if (ActionType == atDraw)
            f->SetVerticesDraw(WinID, Value);
    }
}

TWdaOrder TLayerSapCfg::WDALoadOrder(const IldItemPtr& Item, TWinID WinID)
{
    if (named(Item, "Layer"))
        return layerOrder(WinID, [](const TFileRec& File) -> QString {
            return File.Cfg->GetDatabaseName() + QLatin1Char('\\') + File.Cfg->GetTableName();
        });
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    return f ? AttachedFileLoadOrder(*f, Item, WinID) : TWdaOrder();
}

void TLayerSapCfg::WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (named(Item, "Layer")) {
        setLayerOrder(WinID, Order, [this](const QString& Tag) { return fileIndexOfTag(Tag); });
        return;
    }
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    if (!f)
        return;
    if (named(Item, "Kinds")) {
        TGrfKinds kinds;
        for (const QVariant& k : Order)
            kinds.append(uint8_t(k.toInt()));
        f->SetKindOrder(WinID, kinds);
    } else if (named(Item, "Levels") || named(Item, "Groupe")) {
        TIntegerDynArray collected;
        if (!Order.isEmpty()) {
            IldItemPtr top = Item;
            while (top->Parent() && named(top->Parent(), "Groupe"))
                top = top->Parent();
            collectLevelTags(top, collected);
        }
        f->SetLevelOrder(WinID, collected);
    }
}
