// The graphic-file layer's branch of the layer display tree: the layer, its
// used files and, per file, vertices, themes, draw masks, labels, levels and
// kinds, with the handlers that map the tree's switches and orders onto the
// layer configuration and the files' display configurations.
#include "kernel/layers/LayerGrfCfg.h"

#include "kernel/layers/AttachedFilesCfg.h"
#include "kernel/layers/AttachedFilesTree.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

// A null item matches no name. The names compared are the ones WDADefine gives its items, so a
// renamed item must be changed in both places.
bool named(const IldItemPtr& Item, const char* Name) { return Item && SameText(Item->Name(), QString::fromLatin1(Name)); }

} // namespace

// Builds the branch from the state at the time of the call; a null root builds nothing. The name
// and tag put on each item are what WDALoadValue and WDASaveValue later use to tell what a switch
// stands for.
void TLayerGrfCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // weak_from_this() adds no owner, so the configuration's lifetime does not hang on this
    // pointer. It is empty unless a shared_ptr already owns the object.
    const TAttachedItemHandlers handlers = TAttachedItemHandlers::Of(weak_from_this());
    const auto withValues = [&](const IldItemPtr& Item) { return handlers.Values(Item); };
    const auto withOrders = [&](const IldItemPtr& Item) { return handlers.Orders(Item); };

    const IldItemPtr layerItem = withOrders(withValues(
        AddAttachedItem(RootItem, QStringLiteral("Layer"), LayerTypeCodes[ltGrf], LayerGrfCaption, true, true, false, true)));
    layerItem->SetTextStyle({fsBold});
    layerItem->SetCfgFrame(GetCfgSection());

    // Without the layer both theme lists are null and there are no saved selections. Those
    // containers are then left out, while the files, levels and kinds are still built.
    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<IObjStyleThemes> styleThemes = layer ? layer->StyleThemeObj() : nullptr;
    const std::shared_ptr<IObjLabelThemes> labelThemes = layer ? layer->LabelThemeObj() : nullptr;
    const QStringList savedSelections = layer ? layer->ActiveSavedSele() : QStringList();

    // Files come in the order of attachment, not in a window's drawing order, and files not in use
    // get no item.
    for (const TFileRec& f : FFiles) {
        if (!f.Use)
            continue;
        const QString table = f.Cfg->GetTableName();
        const IldItemPtr file = layerItem->AddItem(QStringLiteral("File"), table);
        file->SetText(table);
        // With a section of Layers\GRF and a table named ROADS the frame is Layers\GRF\File-ROADS.
        file->SetCfgFrame(GetCfgSection() + QStringLiteral("\\File-") + table);
        // The file's item is already in the tree here. Without levels it keeps its text and frame
        // but gets none of the switches and sub-branches below.
        const std::shared_ptr<IObjLevels> fileLevels = fileLevelsShown(f, file);
        if (!fileLevels)
            continue;
        file->SetDrawVisible(true);
        file->SetIdentVisible(true);
        file->SetActiveVisible(true);
        file->SetChangeOrderEnabled(true);
        withValues(file);

        withValues(AddAttachedItem(file, QStringLiteral("Vertices"), QVariant(), QStringLiteral("Vrcholy"), true, false, false,
                           false));
        // One theme leaves nothing to choose, so a list of one gives no container, and a list of
        // three gives a container with three items. The tag is the theme's own number, not its
        // position t, because the handlers compare and store that number.
        const auto addThemes = [&](const std::shared_ptr<IObjStyleThemes>& Themes, const char* Container,
                                   const char* Item, const QString& Text) {
            if (!Themes || Themes->ThemeCount() <= 1)
                return;
            const IldItemPtr c = AddAttachedItem(file, QString::fromLatin1(Container), QVariant(), Text, false, false, false,
                                         false);
            for (int t = 0; t < Themes->ThemeCount(); ++t) {
                const TGrfThemeRec rec = Themes->GetThemeRec(t);
                withValues(AddAttachedItem(c, QString::fromLatin1(Item), rec.Number,
                                   QString::number(rec.Number) + QLatin1Char(' ') + rec.Name, false, false, true,
                                   false));
            }
        };
        addThemes(styleThemes, "StyleThemes", "StyleTheme", QStringLiteral("Témata stylů"));
        addThemes(labelThemes, "LabelThemes", "LabelTheme", QStringLiteral("Témata popisek"));
        // A mask is identified by its text, not by its tag: WDASaveValue stores Item->Text() as
        // the mask and WDALoadValue compares with it. The caption must therefore stay the bare
        // name of the selection.
        if (!savedSelections.isEmpty()) {
            const IldItemPtr masks = AddAttachedItem(file, QStringLiteral("DrawMask"), QVariant(),
                                             QStringLiteral("Maska kresby"), false, false, false, false);
            withValues(AddAttachedItem(masks, QStringLiteral("ClearMask"), 1, QStringLiteral("vypnuto"), false, false, true,
                               false));
            for (const QString& name : savedSelections)
                withValues(AddAttachedItem(masks, QStringLiteral("Mask"), 0, name, false, false, true, false));
        }
        const IldItemPtr labels = withValues(
            AddAttachedItem(file, QStringLiteral("Labels"), QVariant(), QStringLiteral("Popisky"), true, false, false, false));
        AddAttachedLevelTree(labels, *fileLevels, QStringLiteral("LabelGroupe"), QStringLiteral("Label"), handlers,
                             true);
        const IldItemPtr levels = withOrders(
            AddAttachedItem(file, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), false, false, false, false));
        AddAttachedLevelTree(levels, *fileLevels, QStringLiteral("Groupe"), QStringLiteral("Level"), handlers, true);
        const IldItemPtr kinds = withOrders(
            AddAttachedItem(file, QStringLiteral("Kinds"), QVariant(), QStringLiteral("Druhy"), false, false, false, false));
        // Kinds count from 1, and k serves both as the tag that becomes the active kind and as the
        // index of the name, so GrfKindNames needs an entry at GrfKindCount itself.
        for (int k = 1; k <= GrfKindCount; ++k)
            withValues(AddAttachedItem(kinds, QStringLiteral("Kind"), k, GrfKindNames[size_t(k)], true, true, true, true));
    }
    // The application gets the root, not layerItem, and is asked once after all files, also when
    // no file is in use.
    if (layer)
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->WDADefine(RootItem);
}

// Answers whether a switch is on. The layer's item is answered from the layer's window switches;
// an item under a file goes first to AttachedFileLoadValue, and what that leaves open is settled
// here for atActive alone.
bool TLayerGrfCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    bool result = false;
    const int index = ItemFileIndex(Item);
    const IGrfFileCfgPtr f = GetFileCfg(index);
    // An item without a tag, such as a container, reads as 0 here.
    const int32_t tag = Item->Tag().toInt();
    if (named(Item, "Layer")) {
        result = ActionType == atDraw ? GetDraw(WinID) : ActionType == atIdent ? GetIdent(WinID) : false;
    } else if (f) {
        // The optional separates an answer of false from no answer: false ends the search, while
        // an empty optional lets the name tests below run.
        if (const std::optional<bool> own = AttachedFileLoadValue(*f, ActionType, Item, WinID))
            result = *own;
        else if (ActionType != atActive)
            result = false;
        else if (named(Item, "File"))
            result = index == FActiveFileIndex;
        else if (named(Item, "StyleTheme"))
            result = f->GetActiveStyleTheme() == tag;
        else if (named(Item, "LabelTheme"))
            result = f->GetActiveLabelTheme() == tag;
        else if (named(Item, "ClearMask"))
            result = f->GetActiveDrawMask().isEmpty();
        else if (named(Item, "Mask"))
            result = SameText(f->GetActiveDrawMask(), Item->Text());
        else if (named(Item, "Level") || named(Item, "Groupe"))
            result = f->GetActiveLevel() == tag;
        else if (named(Item, "Kind"))
            result = f->GetActiveKind() == tag;
    }
    // The application hears of every question; its answer does not count.
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->WDALoadValue(ActionType, Item, WinID);
    return result;
}

// The counterpart of WDALoadValue, with the same split between layer, shared file switches and
// active choices.
void TLayerGrfCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    const int index = ItemFileIndex(Item);
    const IGrfFileCfgPtr f = GetFileCfg(index);
    const int32_t tag = Item->Tag().toInt();
    // Choices for the active file go through the layer's own setters, which refuse them during an
    // editing mode. Another file's choices are written straight to its configuration.
    const bool activeFile = f && index == FActiveFileIndex;
    if (named(Item, "Layer")) {
        if (ActionType == atDraw)
            SetDraw(WinID, Value);
        else if (ActionType == atIdent)
            SetIdent(WinID, Value);
    } else if (f && !AttachedFileSaveValue(*f, ActionType, Item, WinID, Value) && ActionType == atActive) {
        // Switching the active mark off is ignored; the index moves when another file's mark is
        // switched on.
        if (named(Item, "File")) {
            if (Value)
                SetActiveFileIndex(index);
        } else if (named(Item, "StyleTheme")) {
            activeFile ? SetActiveStyleTheme(tag) : f->SetActiveStyleTheme(tag);
        } else if (named(Item, "LabelTheme")) {
            activeFile ? SetActiveLabelTheme(tag) : f->SetActiveLabelTheme(tag);
        } else if (named(Item, "Mask") || named(Item, "ClearMask")) {
            // ClearMask stores an empty mask, which WDALoadValue reads back as ClearMask being
            // active. The mask is written directly for the active file too, since the layer has no
            // setter for it, and the tool bar is then refreshed through its hook.
            f->SetActiveDrawMask(named(Item, "Mask") ? Item->Text() : QString());
            if (const auto& hook = LayerGrfToolBarHooks().ActiveDrawMaskUpdateControls)
                hook();
        } else if (named(Item, "Level") || named(Item, "Groupe")) {
            // The tag is narrowed to 16 bits for a level and to 8 bits for a kind below, so level
            // tags must stay within 0 to 65535 and kind tags within 0 to 255.
            activeFile ? SetActiveLevel(uint16_t(tag)) : f->SetActiveLevel(uint16_t(tag));
        } else if (named(Item, "Kind")) {
            activeFile ? SetActiveKind(uint8_t(tag)) : f->SetActiveKind(uint8_t(tag));
        }
    }
    // The application is told after the layer's own handling, whether or not that changed
    // something. Its method takes Value before WinID, the reverse of the order here.
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->WDASaveValue(ActionType, Item, Value, WinID);
}

