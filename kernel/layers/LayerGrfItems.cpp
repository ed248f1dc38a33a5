// The graphic-file layer's branch of the layer display tree: the layer, its
// used files and, per file, vertices, themes, draw masks, labels, levels and
// kinds, with the handlers that map the tree's switches and orders onto the
// layer configuration and the files' display configurations.
#include "kernel/layers/LayerGrfCfg.h"

#include "kernel/layers/AttachedFilesCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

// The definition kind of a file's levels.
constexpr uint8_t LevelsKind = 128;
// The colour of the error shown after a file without levels: opaque red.
constexpr uint32_t FileErrorColor = 0xFFFF0000;
const QString MissingLevelsText = QStringLiteral("chybí vrstvy!");

bool named(const IldItemPtr& Item, const char* Name) { return Item && SameText(Item->Name(), QString::fromLatin1(Name)); }

// The tags of the children of Item and of the subtrees of its groups, in
// pre-order, each once.
void collectLevelTags(const IldItemPtr& Item, TIntegerDynArray& Tags)
{
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr child = Item->Items(i);
        const int32_t tag = child->Tag().toInt();
        if (!Tags.contains(tag))
            Tags.append(tag);
        if (named(child, "Groupe"))
            collectLevelTags(child, Tags);
    }
}

using TItemHandlers = TAttachedFilesHandlers;
constexpr auto addItem = &AttachedFilesAddItem;

// The levels of a definition under Container, each inside the groups its
// name's folders make (GroupName items, tagged with the group number +
// 100000), as LevelName items tagged with the level number. The groups and
// levels of the "Levels" tree switch drawing and identification, may be
// reordered and levels be made active; those of the "Labels" tree switch
// drawing only.
void addLevelTree(const IldItemPtr& Container, const IObjLevels& Levels, const QString& GroupName,
                  const QString& LevelName, const TItemHandlers& Handlers)
{
    const bool labels = GroupName == QStringLiteral("LabelGroupe");
    for (const uint16_t number : Levels.LevelOrder(lsGroupeNumber)) {
        const QStringList parts = Levels.GetLevelName(number).split(QLatin1Char('\\'));
        IldItemPtr parent = Container;
        QString path;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            path = p == 0 ? parts[p] : path + QLatin1Char('\\') + parts[p];
            IldItemPtr group;
            for (int c = 0; c < parent->ItemCount() && !group; ++c)
                if (SameText(parent->Items(c)->Name(), GroupName) && AnsiSameText(parent->Items(c)->Text(), parts[p]))
                    group = parent->Items(c);
            if (!group) {
                group = Handlers.Values(addItem(parent, GroupName, int32_t(Levels.GetGroupNumber(path)) + GrfGroupIdBase,
                                                parts[p], true, !labels, false, !labels));
                if (!labels)
                    Handlers.Orders(group);
            }
            parent = group;
        }
        Handlers.Values(addItem(parent, LevelName, int32_t(number),
                                QString::number(number) + QLatin1Char(' ') + parts.last(), true, !labels, !labels,
                                !labels));
    }
}

} // namespace

int TLayerGrfCfg::ItemFileIndex(const IldItemPtr& Item) const
{
    const std::optional<QString> table = AttachedFileItemTable(Item);
    return table ? GetFileIndex(*table) : -1;
}

void TLayerGrfCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const TItemHandlers handlers = TItemHandlers::Of(weak_from_this());
    const auto withValues = [&](const IldItemPtr& Item) { return handlers.Values(Item); };
    const auto withOrders = [&](const IldItemPtr& Item) { return handlers.Orders(Item); };

    const IldItemPtr layerItem = withOrders(withValues(
        addItem(RootItem, QStringLiteral("Layer"), LayerTypeCodes[ltGrf], LayerGrfCaption, true, true, false, true)));
    layerItem->SetTextStyle({fsBold});
    layerItem->SetCfgFrame(GetCfgSection());

    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<IObjStyleThemes> styleThemes = layer ? layer->StyleThemeObj() : nullptr;
    const std::shared_ptr<IObjLabelThemes> labelThemes = layer ? layer->LabelThemeObj() : nullptr;
    const QStringList savedSelections = layer ? layer->ActiveSavedSele() : QStringList();

    for (const TFileRec& f : FFiles) {
        if (!f.Use)
            continue;
        const QString table = f.Cfg->GetTableName();
        const IldItemPtr file = layerItem->AddItem(QStringLiteral("File"), table);
        file->SetText(table);
        file->SetCfgFrame(GetCfgSection() + QStringLiteral("\\File-") + table);
        const std::shared_ptr<IObjLevels> fileLevels =
            f.ReadCache ? std::dynamic_pointer_cast<IObjLevels>(f.ReadCache->ObjectRead(TGrfIdt{LevelsKind, 0, 0, 0}))
                        : nullptr;
        if (!fileLevels) {
            const TIdaError error = f.ReadCache ? f.ReadCache->GetOpenResult() : TIdaError();
            file->SetStaticText(error.Number != idaNone ? IdaErrorToStr(error) : MissingLevelsText);
            file->SetStaticTextColor(FileErrorColor);
            continue;
        }
        file->SetDrawVisible(true);
        file->SetIdentVisible(true);
        file->SetActiveVisible(true);
        file->SetChangeOrderEnabled(true);
        withValues(file);

        withValues(addItem(file, QStringLiteral("Vertices"), QVariant(), QStringLiteral("Vrcholy"), true, false, false,
                           false));
        const auto addThemes = [&](const std::shared_ptr<IObjStyleThemes>& Themes, const char* Container,
                                   const char* Item, const QString& Text) {
            if (!Themes || Themes->ThemeCount() <= 1)
                return;
            const IldItemPtr c = addItem(file, QString::fromLatin1(Container), QVariant(), Text, false, false, false,
                                         false);
            for (int t = 0; t < Themes->ThemeCount(); ++t) {
                const TGrfThemeRec rec = Themes->GetThemeRec(t);
                withValues(addItem(c, QString::fromLatin1(Item), rec.Number,
                                   QString::number(rec.Number) + QLatin1Char(' ') + rec.Name, false, false, true,
                                   false));
            }
        };
        addThemes(styleThemes, "StyleThemes", "StyleTheme", QStringLiteral("Témata stylů"));
        addThemes(labelThemes, "LabelThemes", "LabelTheme", QStringLiteral("Témata popisek"));
        if (!savedSelections.isEmpty()) {
            const IldItemPtr masks = addItem(file, QStringLiteral("DrawMask"), QVariant(),
                                             QStringLiteral("Maska kresby"), false, false, false, false);
            withValues(addItem(masks, QStringLiteral("ClearMask"), 1, QStringLiteral("vypnuto"), false, false, true,
                               false));
            for (const QString& name : savedSelections)
                withValues(addItem(masks, QStringLiteral("Mask"), 0, name, false, false, true, false));
        }
        const IldItemPtr labels = withValues(
            addItem(file, QStringLiteral("Labels"), QVariant(), QStringLiteral("Popisky"), true, false, false, false));
        addLevelTree(labels, *fileLevels, QStringLiteral("LabelGroupe"), QStringLiteral("Label"), handlers);
        const IldItemPtr levels = withOrders(
            addItem(file, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), false, false, false, false));
        addLevelTree(levels, *fileLevels, QStringLiteral("Groupe"), QStringLiteral("Level"), handlers);
        const IldItemPtr kinds = withOrders(
            addItem(file, QStringLiteral("Kinds"), QVariant(), QStringLiteral("Druhy"), false, false, false, false));
        for (int k = 1; k <= GrfKindCount; ++k)
            withValues(addItem(kinds, QStringLiteral("Kind"), k, GrfKindNames[size_t(k)], true, true, true, true));
    }
    if (layer)
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->WDADefine(RootItem);
}

bool TLayerGrfCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    bool result = false;
    const int index = ItemFileIndex(Item);
    const IGrfFileCfgPtr f = GetFileCfg(index);
    const int32_t tag = Item->Tag().toInt();
    if (named(Item, "Layer")) {
        result = ActionType == atDraw ? GetDraw(WinID) : ActionType == atIdent ? GetIdent(WinID) : false;
    } else if (f) {
        if (named(Item, "File"))
            result = ActionType == atDraw    ? f->GetDraw(WinID)
                     : ActionType == atIdent ? f->GetIdent(WinID)
                                             : index == FActiveFileIndex;
        else if (named(Item, "Vertices"))
            result = ActionType == atDraw && f->GetVerticesDraw(WinID);
        else if (named(Item, "StyleTheme"))
            result = ActionType == atActive && f->GetActiveStyleTheme() == tag;
        else if (named(Item, "LabelTheme"))
            result = ActionType == atActive && f->GetActiveLabelTheme() == tag;
        else if (named(Item, "ClearMask"))
            result = ActionType == atActive && f->GetActiveDrawMask().isEmpty();
        else if (named(Item, "Mask"))
            result = ActionType == atActive && SameText(f->GetActiveDrawMask(), Item->Text());
        else if (named(Item, "Labels"))
            result = ActionType == atDraw && f->GetLabelDraw(WinID);
        else if (named(Item, "Label") || named(Item, "LabelGroupe"))
            result = ActionType == atDraw && f->GetGroupeCfg(tag, WinID, lcLabelDraw);
        else if (named(Item, "Level") || named(Item, "Groupe"))
            result = ActionType == atDraw    ? f->GetGroupeCfg(tag, WinID, lcDraw)
                     : ActionType == atIdent ? f->GetGroupeCfg(tag, WinID, lcIdent)
                                             : f->GetActiveLevel() == tag;
        else if (named(Item, "Kind"))
            result = ActionType == atDraw    ? f->GetKindDraw(uint8_t(tag), WinID)
                     : ActionType == atIdent ? f->GetKindIdent(uint8_t(tag), WinID)
                                             : f->GetActiveKind() == tag;
    }
    // The application hears of every question; its answer does not count.
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->WDALoadValue(ActionType, Item, WinID);
    return result;
}

void TLayerGrfCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    const int index = ItemFileIndex(Item);
    const IGrfFileCfgPtr f = GetFileCfg(index);
    const int32_t tag = Item->Tag().toInt();
    const bool activeFile = f && index == FActiveFileIndex;
    if (named(Item, "Layer")) {
        if (ActionType == atDraw)
            SetDraw(WinID, Value);
        else if (ActionType == atIdent)
            SetIdent(WinID, Value);
    } else if (f) {
        if (named(Item, "File")) {
            if (ActionType == atDraw)
                f->SetDraw(WinID, Value);
            else if (ActionType == atIdent)
                f->SetIdent(WinID, Value);
            else if (Value)
                SetActiveFileIndex(index);
        } else if (named(Item, "Vertices")) {
            if (ActionType == atDraw)
                f->SetVerticesDraw(WinID, Value);
        } else if (named(Item, "StyleTheme")) {
            if (ActionType == atActive)
                activeFile ? SetActiveStyleTheme(tag) : f->SetActiveStyleTheme(tag);
        } else if (named(Item, "LabelTheme")) {
            if (ActionType == atActive)
                activeFile ? SetActiveLabelTheme(tag) : f->SetActiveLabelTheme(tag);
        } else if (named(Item, "Mask") || named(Item, "ClearMask")) {
            if (ActionType == atActive) {
                f->SetActiveDrawMask(named(Item, "Mask") ? Item->Text() : QString());
                if (const auto& hook = LayerGrfToolBarHooks().ActiveDrawMaskUpdateControls)
                    hook();
            }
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
            else
                activeFile ? SetActiveLevel(uint16_t(tag)) : f->SetActiveLevel(uint16_t(tag));
        } else if (named(Item, "Kind")) {
            if (ActionType == atDraw)
                f->SetKindDraw(uint8_t(tag), WinID, Value);
            else if (ActionType == atIdent)
                f->SetKindIdent(uint8_t(tag), WinID, Value);
            else
                activeFile ? SetActiveKind(uint8_t(tag)) : f->SetActiveKind(uint8_t(tag));
        }
    }
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->WDASaveValue(ActionType, Item, Value, WinID);
}

TWdaOrder TLayerGrfCfg::WDALoadOrder(const IldItemPtr& Item, TWinID WinID)
{
    TWdaOrder order;
    if (named(Item, "Layer")) {
        for (int32_t i : GetWindowFileOrder(WinID))
            order.append(FFiles[i].Cfg->GetTableName());
        return order;
    }
    const IGrfFileCfgPtr f = GetFileCfg(ItemFileIndex(Item));
    if (!f)
        return order;
    if (named(Item, "Kinds")) {
        for (auto kind : f->GetKindOrder(WinID))
            order.append(int(kind));
    } else if (named(Item, "Levels") || named(Item, "Groupe")) {
        for (int32_t id : f->GetLevelOrder(WinID))
            if (Item->Find(QStringLiteral("Level"), id) || Item->Find(QStringLiteral("Groupe"), id))
                order.append(id);
    }
    return order;
}

void TLayerGrfCfg::WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (named(Item, "Layer")) {
        TIntegerDynArray indices;
        for (const QVariant& name : Order)
            indices.append(GetFileIndex(name.toString()));
        SetWindowFileOrder(WinID, indices);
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
        Item->SortByOrder(Order);
        TIntegerDynArray collected;
        if (!Order.isEmpty()) {
            IldItemPtr levels = Item;
            while (levels && named(levels, "Groupe"))
                levels = levels->Parent();
            if (levels)
                collectLevelTags(levels, collected);
        }
        f->SetLevelOrder(WinID, collected);
    }
}
