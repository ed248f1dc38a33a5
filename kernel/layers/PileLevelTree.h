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
// without a group last. The map base and the DSPS layer both keep their
// levels so; they differ only in what a level the tree does not hold is
// (TPileLevelRules).
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct TPileLevelNode
{
    int32_t Id = 0;
    QString Name;
    int32_t Parent = 0;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
};

// Where the layers keeping a level tree part ways.
struct TPileLevelRules
{
    // What the flags of an entry the tree does not hold answer, and so those
    // of an entry whose chain of groups leaves the tree: shown (the map
    // base) or hidden (the DSPS layer).
    bool UnknownFlag = false;
    // Whether the default name of such a level gets the number in front and
    // the separator, as a held level's name does (the map base), or is
    // given as it is (the DSPS layer).
    bool DecorateDefault = false;
};

class TPileLevelTree
{
public:
    static constexpr int32_t GroupOffset = 100000;

    explicit TPileLevelTree(TPileLevelRules Rules = {}) : FRules(Rules) {}

    // Rebuilds the entries from the two code lists (any order), every flag
    // set.
    void Build(TCodeFileRecs Levels, TCodeFileRecs Groups);
    // Rebuilds them from the code lists LevelsCode and GroupsCode of Codes.
    void Read(ICodeFile& Codes, const QString& LevelsCode, const QString& GroupsCode);
    void Clear();

    const QList<TPileLevelNode>& Nodes() const { return FNodes; }
    QList<TPileLevelNode>& Nodes() { return FNodes; }
    int32_t LevelCount() const { return FLevelCount; }
    const TPileLevelRules& Rules() const { return FRules; }
    // The entries as a list: levels first, then groups.
    qsizetype size() const { return FNodes.size(); }
    const TPileLevelNode& operator[](qsizetype I) const { return FNodes[I]; }
    TPileLevelNode& operator[](qsizetype I) { return FNodes[I]; }
    QList<TPileLevelNode>::const_iterator begin() const { return FNodes.cbegin(); }
    QList<TPileLevelNode>::const_iterator end() const { return FNodes.cend(); }
    QList<TPileLevelNode>::iterator begin() { return FNodes.begin(); }
    QList<TPileLevelNode>::iterator end() { return FNodes.end(); }

    // The position of the entry of that identifier; -1 when none.
    int Index(int32_t Id) const;
    // The entry's own flag and those of its groups up to the root; false
    // for a window that is none; the rules' UnknownFlag for an unknown
    // entry or group.
    bool Flag(int32_t Id, TWinID WinID, bool Ident) const;
    // The last segment, or the whole path with LongName; the number grouped
    // by three in front with WithNumber; every "\" replaced by Separator.
    // An unknown level is named Default, decorated so only when the rules
    // say.
    QString Name(uint16_t Level, const QString& Default, const QString& Separator, bool WithNumber,
                 bool LongName) const;
    // The position of the group of that full name (compared as the kernel
    // folds case); -1 when none.
    int GroupNumber(const QString& GroupName) const;
    // Levels in drawing order.
    QList<uint16_t> DrawOrder(QList<uint16_t> Levels) const;
    // Those of Levels that Shown lets through, in drawing order or, with
    // Backwards, the other way round (the identification order).
    QList<uint16_t> Sequence(const QList<uint16_t>& Levels, const std::function<bool(uint16_t)>& Shown,
                             bool Backwards) const;
    // "Id=Name" per entry, for the configuration pages.
    QStringList Items() const;

    // The two window-check texts "Draw" and "Ident" of Section, one entry
    // per node keyed by its identifier; a node without an entry is shown.
    void ReadChecks(const IMapCfgStorage& Cfg, const QString& Section);
    void WriteChecks(IMapCfgStorage& Cfg, const QString& Section) const;
    // One style per level (groups have none), stored as "Style" and the
    // level's code in Section through the pile-attribute routines; Default
    // where a level has none stored or the routines are not installed.
    QList<TPileAttr> ReadStyles(const IMapCfgStoragePtr& Cfg, const QString& Section, const TPileAttr& Default) const;
    void WriteStyles(const IMapCfgStoragePtr& Cfg, const QString& Section, const QList<TPileAttr>& Styles) const;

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

    TPileLevelRules FRules;
    QList<TPileLevelNode> FNodes;
    int32_t FLevelCount = 0;
};

// Those of a layer's pile kinds whose element type Shown lets through, in
// the layer's order or, with Backwards, the other way round.
QList<uint8_t> PileKindSequence(const QList<uint8_t>& Kinds, const std::function<bool(TPileType)>& Shown,
                                bool Backwards);
