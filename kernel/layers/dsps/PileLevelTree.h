#pragma once
// TPileLevelTree: the levels of a pile layer with their level groups, as two
// code lists give them, with per-window draw and identification flags. A
// level's entry carries its code, a group's entry the group's code plus
// GroupOffset; every entry's name is a path of segments separated by "\",
// the segments before the last naming its group. Entries are ascending by
// identifier (levels, then groups) and found by halving.
//
// The flags of a level count only when its groups are shown too; the
// drawing order puts the levels of a subgroup before those of its group,
// groups by their code, levels of one group by their number and levels
// without a group last.
#include "kernel/base/MapTypes.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TPileLevelNode
{
    int32_t Id = 0;
    QString Name;
    int32_t Parent = 0;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
};

class TPileLevelTree
{
public:
    static constexpr int32_t GroupOffset = 100000;

    // Rebuilds the entries from the two code lists (any order), every flag
    // set.
    void Build(TCodeFileRecs Levels, TCodeFileRecs Groups);
    void Clear();

    const QList<TPileLevelNode>& Nodes() const { return FNodes; }
    QList<TPileLevelNode>& Nodes() { return FNodes; }
    int32_t LevelCount() const { return FLevelCount; }

    // The position of the entry of that identifier; -1 when none.
    int Index(int32_t Id) const;
    // The entry's own flag and those of its groups up to the root; false
    // for an unknown entry or window.
    bool Flag(int32_t Id, TWinID WinID, bool Ident) const;
    // Default for an unknown level; the last segment, or the whole path with
    // LongName; the number grouped by three in front with WithNumber; every
    // "\" replaced by Separator.
    QString Name(uint16_t Level, const QString& Default, const QString& Separator, bool WithNumber,
                 bool LongName) const;
    // The position of the group of that full name (compared as the kernel
    // folds case); -1 when none.
    int GroupNumber(const QString& GroupName) const;
    // Levels in drawing order.
    QList<uint16_t> DrawOrder(QList<uint16_t> Levels) const;
    // "Id=Name" per entry, for the configuration pages.
    QStringList Items() const;

    // The two window-check texts "Draw" and "Ident" of Section, one entry
    // per node keyed by its identifier; a node without an entry is shown.
    void ReadChecks(const IMapCfgStorage& Cfg, const QString& Section);
    void WriteChecks(IMapCfgStorage& Cfg, const QString& Section) const;

    // Adds the tree under LevelsItem: one item "Level" per path segment, the
    // entry's own item numbered by its position and tagged with its
    // identifier, groups before levels.
    void AddDisplayItems(const IldItemPtr& LevelsItem, const TWdaLoadValueEvent& Load,
                         const TWdaSaveValueEvent& Save) const;
    // Group items before level items, then ascending tag.
    static int OnWdaCompare(const IldItemPtr& Item1, const IldItemPtr& Item2);

private:
    // The positions of the level's groups from the outside in, then a mark
    // after every position, then the level's number.
    QList<int64_t> OrderKey(uint16_t Level) const;

    QList<TPileLevelNode> FNodes;
    int32_t FLevelCount = 0;
};
