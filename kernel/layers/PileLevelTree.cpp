/*
 * Keeps the levels and groups of a pile table as one flat list ordered by Id, levels in front and
 * groups behind, each entry pointing to its parent by Id. Build fills the list from code file
 * records and finds the parents from the backslash paths in the names; the per-window checks are
 * read into the entries afterwards. Lookups, visibility questions, drawing order, level styles and
 * the display tree all work on that list, so it has to be built before any of them gives a useful
 * answer.
 */
#include "kernel/layers/PileLevelTree.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/PileAttrIntf.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/objects/PileTypes.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

using namespace layercfg;

const QChar Sep = QLatin1Char('\\');

// Without a separator the whole name is the segment: "A\B\x" gives "x", and "x" gives "x".
QString lastSegment(const QString& Name)
{
    const qsizetype at = Name.lastIndexOf(Sep);
    return at < 0 ? Name : Name.mid(at + 1);
}

// Empty for a name at the top, which Build takes as having no parent group: "A\B\x" gives "A\B".
QString groupPath(const QString& Name)
{
    const qsizetype at = Name.lastIndexOf(Sep);
    return at < 0 ? QString() : Name.left(at);
}

} // namespace

// Entries and level count go together, since the count marks where the groups begin in FNodes.
// FRules is left as it is.
void TPileLevelTree::Clear()
{
    FNodes.clear();
    FLevelCount = 0;
}

// Takes both lists by value because it sorts them. Every entry starts under the root (Parent equal
// to GroupOffset) and checked for all windows, so earlier checks are lost and ReadChecks must come
// after.
void TPileLevelTree::Build(TCodeFileRecs Levels, TCodeFileRecs Groups)
{
    Clear();
    const auto byNumber = [](const TCodeFileRec& A, const TCodeFileRec& B) { return A.Number < B.Number; };
    std::sort(Levels.begin(), Levels.end(), byNumber);
    std::sort(Groups.begin(), Groups.end(), byNumber);
    for (const TCodeFileRec& r : Levels)
        FNodes << TPileLevelNode{r.Number, r.Name, GroupOffset, AllWindows, AllWindows};
    FLevelCount = int32_t(Levels.size());
    // Group numbers are shifted by GroupOffset so that they cannot meet level numbers in one list.
    // The list stays ascending by Id, which Index relies on, as long as level numbers lie below
    // GroupOffset.
    for (const TCodeFileRec& r : Groups)
        FNodes << TPileLevelNode{r.Number + GroupOffset, r.Name, GroupOffset, AllWindows, AllWindows};
    // Group names folded once, so that a tree of many levels is not
    // quadratic in case folding.
    QHash<QString, int32_t> groupOf;
    // Runs backwards because a later insert replaces an earlier one: with groups 3 and 7 of the
    // same name, 7 goes in first and 3 then takes its place, so the lowest number wins, as in
    // GroupNumber.
    for (auto it = Groups.crbegin(); it != Groups.crend(); ++it)
        groupOf.insert(AnsiUpperCase(it->Name), it->Number + GroupOffset);
    for (TPileLevelNode& node : FNodes) {
        const QString path = groupPath(node.Name);
        // The whole path must be the name of a group, compared without case. For "A\B\x" that is
        // "A\B"; when no such group exists the entry hangs on the root, even if "A" does exist.
        if (!path.isEmpty())
            node.Parent = groupOf.value(AnsiUpperCase(path), GroupOffset);
    }
}

void TPileLevelTree::Read(ICodeFile& Codes, const QString& LevelsCode, const QString& GroupsCode)
{
    TCodeFileRecs levels, groups;
    Codes.ReadAll(LevelsCode, levels);
    Codes.ReadAll(GroupsCode, groups);
    Build(std::move(levels), std::move(groups));
}

// Answers a position in FNodes, not an Id, or -1 when the Id is absent. A position holds only
// until the next Build.
int TPileLevelTree::Index(int32_t Id) const
{
    const auto it = std::lower_bound(FNodes.cbegin(), FNodes.cend(), Id,
                                     [](const TPileLevelNode& N, int32_t V) { return N.Id < V; });
    return it != FNodes.cend() && it->Id == Id ? int(it - FNodes.cbegin()) : -1;
}

// An entry counts as shown in a window when it and every group above it are checked there; the
// first unchecked one ends the climb with false. A level 5 in top group 2 asks Id 5, then 2 +
// GroupOffset, and answers true there because that group's parent is the root.
bool TPileLevelTree::Flag(int32_t Id, TWinID WinID, bool Ident) const
{
    // Each step goes to a parent; a code list whose names make a group its
    // own ancestor cannot loop for longer than the tree has entries.
    for (int depth = 0; depth <= FNodes.size(); ++depth) {
        const int i = Index(Id);
        if (i < 0)
            return FRules.UnknownFlag;
        const TPileLevelNode& node = FNodes[i];
        if (!WindowChecked(Ident ? node.Ident : node.Draw, int(WinID)))
            return false;
        if (node.Parent == GroupOffset || node.Parent == node.Id)
            return true;
        Id = node.Parent;
    }
    // Every entry of a circle has been asked by now and answered shown:
    // the chain never reaches the root, as if it left the tree.
    return FRules.UnknownFlag;
}

QString TPileLevelTree::Name(uint16_t Level, const QString& Default, const QString& Separator, bool WithNumber,
                             bool LongName) const
{
    const int i = Index(Level);
    // An Id found behind the levels belongs to a group and does not count as a held level.
    const bool held = i >= 0 && i < FLevelCount;
    if (!held && !FRules.DecorateDefault)
        return Default;
    QString name = !held ? Default : LongName ? FNodes[i].Name : lastSegment(FNodes[i].Name);
    if (WithNumber)
        name = FloatToStrGrouped(0, false, Level) + QLatin1Char(' ') + name;
    // Comes last, so a default name that is being decorated also has its backslashes replaced. A
    // held level's short name has none left.
    if (Separator != QString(Sep))
        name.replace(Sep, Separator);
    return name;
}

// Despite the name, the answer is a position in FNodes. Groups are sorted by number, so positions
// rise with the numbers and serve as order keys.
int TPileLevelTree::GroupNumber(const QString& GroupName) const
{
    for (int i = FLevelCount; i < FNodes.size(); ++i)
        if (AnsiSameText(FNodes[i].Name, GroupName))
            return i;
    return -1;
}

// The key lists the position of each enclosing group from the outside in, then the largest int64
// as end mark, then the level. With "A" at position 10 and "A\B" at 12, level 7 "A\B\x" gives 10,
// 12, end, 7 and level 3 "A\y" gives 10, end, 3; since 12 is below the end mark, level 7 comes
// first. A path without a group gives -1 and sorts ahead of known groups; an unknown level is
// keyed like one at the top.
QList<int64_t> TPileLevelTree::OrderKey(uint16_t Level) const
{
    QList<int64_t> key;
    const int i = Index(Level);
    const QString name = i >= 0 && i < FLevelCount ? FNodes[i].Name : QString();
    const QStringList segments = name.split(Sep);
    QString path;
    for (int s = 0; s + 1 < segments.size(); ++s) {
        path = s == 0 ? segments[s] : path + Sep + segments[s];
        key << GroupNumber(path);
    }
    key << std::numeric_limits<int64_t>::max() << Level;
    return key;
}

QList<uint16_t> TPileLevelTree::DrawOrder(QList<uint16_t> Levels) const
{
    // Keys compared element by element are a strict weak ordering, which
    // std::sort needs; a level deeper in groups meets a group position where
    // the other has its end mark, and so comes first.
    QList<std::pair<QList<int64_t>, uint16_t>> keyed;
    keyed.reserve(Levels.size());
    for (uint16_t level : Levels)
        keyed.append({OrderKey(level), level});
    // Keys end with the level, so only repeated levels compare equal, and they stay in the result.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) {
        return std::lexicographical_compare(A.first.cbegin(), A.first.cend(), B.first.cbegin(), B.first.cend());
    });
    Levels.clear();
    for (const auto& entry : keyed)
        Levels << entry.second;
    return Levels;
}

QList<uint16_t> TPileLevelTree::Sequence(const QList<uint16_t>& Levels, const std::function<bool(uint16_t)>& Shown,
                                         bool Backwards) const
{
    // The order is turned round before filtering, so Shown is asked in the order of the result.
    QList<uint16_t> sorted = DrawOrder(Levels);
    if (Backwards)
        std::reverse(sorted.begin(), sorted.end());
    QList<uint16_t> result;
    for (uint16_t level : sorted)
        if (Shown(level))
            result << level;
    return result;
}

QList<uint8_t> PileKindSequence(const QList<uint8_t>& Kinds, const std::function<bool(TPileType)>& Shown,
                                bool Backwards)
{
    QList<uint8_t> result;
    const auto take = [&](uint8_t Kind) {
        // The range check must stand first, as it guards the index into PileKindTypes. Kinds
        // outside the range are dropped without asking Shown.
        if (Kind < PileKindCount && Shown(PileKindTypes[Kind]))
            result << Kind;
    };
    if (Backwards)
        std::for_each(Kinds.crbegin(), Kinds.crend(), take);
    else
        std::for_each(Kinds.cbegin(), Kinds.cend(), take);
    return result;
}

QStringList TPileLevelTree::Items() const
{
    QStringList items;
    for (const TPileLevelNode& node : FNodes)
        items << QString::number(node.Id) + QLatin1Char('=') + node.Name;
    return items;
}

void TPileLevelTree::ReadChecks(const IMapCfgStorage& Cfg, const QString& Section)
{
    TWindowCheckArray draw, ident;
    StrToWindowChecks(Cfg.ReadString(Section, QStringLiteral("Draw"), QString()), true, draw);
    StrToWindowChecks(Cfg.ReadString(Section, QStringLiteral("Ident"), QString()), true, ident);
    // Both checks of every entry are set anew, so nothing from an earlier load remains. Checks are
    // matched by Id, not by position, and so survive changes in the code lists' length.
    for (TPileLevelNode& node : FNodes) {
        node.Draw = FindWindowCheck(draw, node.Id, true);
        node.Ident = FindWindowCheck(ident, node.Id, true);
    }
}

void TPileLevelTree::WriteChecks(IMapCfgStorage& Cfg, const QString& Section) const
{
    TWindowCheckArray draw, ident;
    for (const TPileLevelNode& node : FNodes) {
        draw << TWindowCheckRec{node.Id, node.Draw};
        ident << TWindowCheckRec{node.Id, node.Ident};
    }
    Cfg.WriteString(Section, QStringLiteral("Draw"), WindowChecksToStr(draw));
    Cfg.WriteString(Section, QStringLiteral("Ident"), WindowChecksToStr(ident));
}

// Answers one style per level, in step with the front part of FNodes; groups have none. Without
// PileAttrServices every level gets Default.
QList<TPileAttr> TPileLevelTree::ReadStyles(const IMapCfgStoragePtr& Cfg, const QString& Section,
                                            const TPileAttr& Default) const
{
    QList<TPileAttr> styles;
    for (int i = 0; i < FLevelCount; ++i) {
        TPileAttr style = Default;
        if (PileAttrServices)
            PileAttrServices->ReadPileAttrFromCfg(Cfg, Section, QStringLiteral("Style") + QString::number(FNodes[i].Id),
                                                  style, Default);
        styles << style;
    }
    return styles;
}

void TPileLevelTree::WriteStyles(const IMapCfgStoragePtr& Cfg, const QString& Section,
                                 const QList<TPileAttr>& Styles) const
{
    if (!PileAttrServices)
        return;
    // Styles are matched by position, so the tree must be the one they were read with. Keys carry
    // the level's number, "Style12" for level 12; a shorter list leaves the remaining levels
    // unwritten, and surplus styles are ignored.
    for (int i = 0; i < FLevelCount && i < Styles.size(); ++i)
        PileAttrServices->WritePileAttrToCfg(Cfg, Section, QStringLiteral("Style") + QString::number(FNodes[i].Id),
                                             Styles[i]);
}

void TPileLevelTree::AddDisplayItems(const IldItemPtr& LevelsItem, const TWdaLoadValueEvent& Load,
                                     const TWdaSaveValueEvent& Save) const
{
    if (!LevelsItem)
        return;
    // A level's item text gets its number in front, but later entries find
    // the item by its segment.
    QHash<const IldItem*, QString> segmentOf;
    for (int i = 0; i < FNodes.size(); ++i) {
        const TPileLevelNode& node = FNodes[i];
        IldItemPtr current = LevelsItem;
        const QStringList segments = node.Name.split(Sep);
        for (const QString& segment : segments) {
            // Searches the children of the current item only, so equal segments under different
            // groups stay separate items.
            IldItemPtr found;
            for (int c = 0; c < current->ItemCount() && !found; ++c)
                if (AnsiSameText(segmentOf.value(current->Items(c).get()), segment))
                    found = current->Items(c);
            if (!found) {
                found = current->AddItem(QStringLiteral("Level"), 0);
                found->SetText(segment);
                found->SetActiveVisible(false);
                // A segment of no entry of its own has no switches.
                found->SetDrawVisible(false);
                found->SetIdentVisible(false);
                segmentOf.insert(found.get(), segment);
            }
            current = found;
        }
        // The item's Id is the position in FNodes and its Tag the entry's Id. Levels are visited
        // first, so group items usually exist already as bare segments, and get their switches and
        // handlers here when the group's own turn comes.
        current->SetId(i);
        current->SetTag(node.Id);
        current->SetDrawVisible(true);
        current->SetIdentVisible(true);
        current->SetOnLoadValue(Load);
        current->SetOnSaveValue(Save);
        if (node.Id < GroupOffset)
            current->SetText(FloatToStrGrouped(0, false, node.Id) + QLatin1Char(' ') + segments.last());
    }
    // Sorted only after the loop, since the comparison needs the tags set there.
    LevelsItem->Sort(&TPileLevelTree::OnWdaCompare, true);
}

// Groups come before levels, and within each sort the lower tag comes first. A null item counts as
// tag 0.
int TPileLevelTree::OnWdaCompare(const IldItemPtr& Item1, const IldItemPtr& Item2)
{
    const int32_t a = Item1 ? Item1->Tag().toInt() : 0;
    const int32_t b = Item2 ? Item2->Tag().toInt() : 0;
    const bool groupA = a >= GroupOffset;
    const bool groupB = b >= GroupOffset;
    if (groupA != groupB)
        return groupA ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}
