/*
 * Builds the level tree of an attached file and carries switches and orders between tree items and
 * the file's display configuration. An item's name selects the setting and its tag the level,
 * group or kind, so the names given at building must match those tested by the load and save
 * functions. Levels and groups share one number space, with groups shifted by GrfGroupIdBase,
 * which lets one setting call and one order list serve both. The tree's own arrangement matters
 * too: saving a level order sorts the items first and then reads the whole sequence back from
 * them.
 */
#include "kernel/layers/AttachedFilesTree.h"

#include "kernel/base/AnsiText.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

// A null item matches no name, so callers may pass one.
bool named(const IldItemPtr& Item, const char* Name)
{
    return Item && SameText(Item->Name(), QString::fromLatin1(Name));
}

// The tags of the children of Item and of the subtrees of its groups, in
// pre-order, each once.
void collectLevelTags(const IldItemPtr& Item, TIntegerDynArray& Tags)
{
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr child = Item->Items(i);
        const int32_t tag = child->Tag().toInt();
        // A group's tag goes in before those of its content. Group 100003 with levels 5 and 7,
        // followed by level 2, gives 100003, 5, 7, 2.
        if (!Tags.contains(tag))
            Tags.append(tag);
        if (named(child, "Groupe"))
            collectLevelTags(child, Tags);
    }
}

} // namespace

// Returns the reference it was given so that calls can be nested. With a temporary argument the
// result must be copied within the same statement, as AddAttachedLevelTree does.
const IldItemPtr& TAttachedItemHandlers::Values(const IldItemPtr& Item) const
{
    Item->SetOnLoadValue(Load);
    Item->SetOnSaveValue(Save);
    return Item;
}

const IldItemPtr& TAttachedItemHandlers::Orders(const IldItemPtr& Item) const
{
    Item->SetOnLoadOrder(LoadOrder);
    Item->SetOnSaveOrder(SaveOrder);
    return Item;
}

IldItemPtr AddAttachedItem(const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                           bool Draw, bool Ident, bool Active, bool Movable)
{
    IldItemPtr item = Parent->AddItem(Name, Tag);
    item->SetText(Text);
    item->SetDrawVisible(Draw);
    item->SetIdentVisible(Ident);
    item->SetActiveVisible(Active);
    item->SetChangeOrderEnabled(Movable);
    return item;
}

void AddAttachedLevelTree(const IldItemPtr& Container, const IObjLevels& Levels, const QString& GroupName,
                          const QString& LevelName, const TAttachedItemHandlers& Handlers, bool LevelsActive)
{
    // This comparison is exact, unlike the others here: a different letter case would give the
    // label tree the switches of a level tree.
    const bool labels = GroupName == QStringLiteral("LabelGroupe");
    for (const uint16_t number : Levels.LevelOrder(lsGroupeNumber)) {
        // Level 12 named "Roads\Main\Axis" becomes group "Roads", inside it group "Main", and
        // there the item "12 Axis". A name without a backslash is a single part and goes straight
        // into Container.
        const QStringList parts = Levels.GetLevelName(number).split(QLatin1Char('\\'));
        IldItemPtr parent = Container;
        QString path;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            // The group number is asked for the whole path, so "A\X" and "B\X" are looked up as
            // different groups although both show "X".
            path = p == 0 ? parts[p] : path + QLatin1Char('\\') + parts[p];
            IldItemPtr group;
            // Only children of the current parent are searched, so equal folder names in different
            // branches stay apart. The first match is reused.
            for (int c = 0; c < parent->ItemCount() && !group; ++c)
                if (SameText(parent->Items(c)->Name(), GroupName) && AnsiSameText(parent->Items(c)->Text(), parts[p]))
                    group = parent->Items(c);
            if (!group) {
                group = Handlers.Values(AddAttachedItem(parent, GroupName,
                                                        int32_t(Levels.GetGroupNumber(path)) + GrfGroupIdBase,
                                                        parts[p], true, !labels, false, !labels));
                if (!labels)
                    Handlers.Orders(group);
            }
            parent = group;
        }
        Handlers.Values(AddAttachedItem(parent, LevelName, int32_t(number),
                                        QString::number(number) + QLatin1Char(' ') + parts.last(), true, !labels,
                                        !labels && LevelsActive, !labels));
    }
}

std::optional<bool> AttachedFileLoadValue(IGrfFileCfg& File, TWdaActionType ActionType, const IldItemPtr& Item,
                                          TWinID WinID)
{
    // No value means that the file does not answer at all, which differs from false. Vertices and
    // labels answer identification with false, as they can only be drawn.
    if (ActionType != atDraw && ActionType != atIdent)
        return std::nullopt;
    const bool draw = ActionType == atDraw;
    const int32_t tag = Item->Tag().toInt();
    if (named(Item, "File"))
        return draw ? File.GetDraw(WinID) : File.GetIdent(WinID);
    if (named(Item, "Vertices"))
        return draw && File.GetVerticesDraw(WinID);
    if (named(Item, "Labels"))
        return draw && File.GetLabelDraw(WinID);
    if (named(Item, "Label") || named(Item, "LabelGroupe"))
        return draw && File.GetGroupeCfg(tag, WinID, lcLabelDraw);
    if (named(Item, "Level") || named(Item, "Groupe"))
        return File.GetGroupeCfg(tag, WinID, draw ? lcDraw : lcIdent);
    // The tag is cut to eight bits, so a kind's tag has to lie between 0 and 255.
    if (named(Item, "Kind"))
        return draw ? File.GetKindDraw(uint8_t(tag), WinID) : File.GetKindIdent(uint8_t(tag), WinID);
    return std::nullopt;
}

bool AttachedFileSaveValue(IGrfFileCfg& File, TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID,
                           bool Value)
{
    if (ActionType != atDraw && ActionType != atIdent)
        return false;
    const bool draw = ActionType == atDraw;
    const int32_t tag = Item->Tag().toInt();
    if (named(Item, "File")) {
        draw ? File.SetDraw(WinID, Value) : File.SetIdent(WinID, Value);
    } else if (named(Item, "Vertices")) {
        // Switching identification here stores nothing, yet the function still returns true: the
        // item belongs to the file, which has no such switch. The label branches do the same.
        if (draw)
            File.SetVerticesDraw(WinID, Value);
    } else if (named(Item, "Labels")) {
        if (draw)
            File.SetLabelDraw(WinID, Value);
    } else if (named(Item, "Label") || named(Item, "LabelGroupe")) {
        if (draw)
            File.SetGroupeCfg(tag, WinID, lcLabelDraw, Value);
    } else if (named(Item, "Level") || named(Item, "Groupe")) {
        File.SetGroupeCfg(tag, WinID, draw ? lcDraw : lcIdent, Value);
    } else if (named(Item, "Kind")) {
        draw ? File.SetKindDraw(uint8_t(tag), WinID, Value) : File.SetKindIdent(uint8_t(tag), WinID, Value);
    } else {
        return false;
    }
    return true;
}

TWdaOrder AttachedFileLoadOrder(IGrfFileCfg& File, const IldItemPtr& Item, TWinID WinID)
{
    TWdaOrder order;
    if (named(Item, "Kinds")) {
        for (auto kind : File.GetKindOrder(WinID))
            order.append(int(kind));
    } else if (named(Item, "Levels") || named(Item, "Groupe")) {
        // The stored order covers the whole file, so ids not found under this item are dropped.
        // With 5, 2, 9 stored and children 2, 5, 7, the result is 5, 2 and then 7 from the loop
        // below.
        for (int32_t id : File.GetLevelOrder(WinID))
            if (Item->Find(QStringLiteral("Level"), id) || Item->Find(QStringLiteral("Groupe"), id))
                order.append(id);
        // The tree lists the levels the file holds now; the stored order
        // may be older than one of them (another program added it since):
        // such a level follows the ordered ones, where it stands in the file.
        for (int i = 0; i < Item->ItemCount(); ++i) {
            const QVariant tag = Item->Items(i)->Tag();
            if (!order.contains(tag))
                order.append(tag);
        }
    }
    return order;
}

void AttachedFileSaveOrder(IGrfFileCfg& File, const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (named(Item, "Kinds")) {
        TGrfKinds kinds;
        for (const QVariant& k : Order)
            kinds.append(uint8_t(k.toInt()));
        File.SetKindOrder(WinID, kinds);
    } else if (named(Item, "Levels") || named(Item, "Groupe")) {
        // Order names only the children of this item, while the file keeps one sequence for the
        // whole tree. Sorting must come first, since the tags are then collected from the items'
        // positions.
        Item->SortByOrder(Order);
        TIntegerDynArray collected;
        if (!Order.isEmpty()) {
            IldItemPtr levels = Item;
            // Climbs from a nested group to the item that holds the whole tree. If group 100001 is
            // reordered to 4, 3 and level 8 follows it, the stored order is 100001, 4, 3, 8.
            while (levels && named(levels, "Groupe"))
                levels = levels->Parent();
            if (levels)
                collectLevelTags(levels, collected);
        }
        // An empty Order, or a group without an enclosing levels item, stores an empty list.
        File.SetLevelOrder(WinID, collected);
    }
}
