#pragma once
// One level of a web map service: one layer of the service's capabilities,
// with its sub-levels, its per-window drawing and identification flags and
// per-window order of its sub-levels. A level's tag is its path from the
// service's top level, the names joined by "\" (the top level's tag is its
// name); it is worked out from the parent each time, so it follows a
// renamed level and every level below it.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TWmsLevel;
using TWmsLevelPtr = std::shared_ptr<TWmsLevel>;

class TWmsLevel : public std::enable_shared_from_this<TWmsLevel>
{
public:
    // A level without a parent (a service's top level). Every field is
    // empty or off; loading gives missing keys their defaults.
    static TWmsLevelPtr Create();
    // Appends a new sub-level and gives it.
    TWmsLevelPtr AddLevel();

    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    QString Tag() const;
    bool Group() const { return FGroup; }
    void SetGroup(bool Value) { FGroup = Value; }
    bool Identifiable() const { return FIdentifiable; }
    void SetIdentifiable(bool Value) { FIdentifiable = Value; }
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }
    bool GetDraw(TWinID WinID) const;
    void SetDraw(TWinID WinID, bool Value);
    bool GetIdent(TWinID WinID) const;
    void SetIdent(TWinID WinID, bool Value);
    // The window's order of the sub-levels as their tags: the stored tags
    // that name a sub-level, each once, then the others in their own order.
    QStringList GetOrder(TWinID WinID) const;
    void SetOrder(TWinID WinID, const QStringList& Tags);
    TMapScaleRange ScaleRange() const { return FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) { FScaleRange = Value; }

    int ChildCount() const { return int(FLevels.size()); }
    // Null outside 0..ChildCount-1.
    TWmsLevelPtr GetChildLevel(int Index) const;
    // The index of the direct sub-level with this tag; -1 when none.
    int GetChildLevelIndex(const QString& Tag) const;
    // This level or the first below it, depth first, with this tag; null.
    TWmsLevelPtr FindByTag(const QString& Tag);

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) const;

    // The level or some level below it is identifiable.
    bool HasAnyIdentifiable() const;
    // Whether a request for window WinID names any level here; with
    // DrawNodeLevel a named level with sub-levels stands for itself when
    // none of them is drawn.
    bool HasAnyDraw(TWinID WinID, bool DrawNodeLevel) const;
    // The names a map request for window WinID asks for, joined by ",".
    QString DrawNames(TWinID WinID, bool DrawNodeLevel) const;
    bool HasAnyIdent(TWinID WinID) const;
    // The names a feature-information request asks for, joined by ",".
    QString IdentNames(TWinID WinID) const;

private:
    TWmsLevel() = default;
    // The sub-levels in the window's order.
    std::vector<TWmsLevelPtr> ordered(TWinID WinID) const;

    std::weak_ptr<TWmsLevel> FParent;
    std::vector<TWmsLevelPtr> FLevels;
    QString FName;
    QString FCaption;
    QString FDescription;
    bool FGroup = false;
    bool FIdentifiable = false;
    bool FOpaque = false;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    std::array<QStringList, WinIDCount> FOrder;
    TMapScaleRange FScaleRange;
};
