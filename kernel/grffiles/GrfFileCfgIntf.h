#pragma once
// IGrfFileCfg: how one graphic file is shown and read in the map. Which map
// windows draw, identify and label it, in which scale ranges, which levels,
// level groups and object kinds are drawn and identified per window and in
// which order, the active level, kind, themes and draw mask, how its objects
// are drawn and how their vertices are highlighted.
//
// One configuration exists per graphic file attached to a layer; the layer
// owns it through a shared_ptr. It keeps its settings in a section of the
// user's configuration store, registers its pages in the configuration tree
// and answers the layer's questions while the layer draws and identifies.
// Main thread only; nothing is locked.
//
// Levels and groups share one numbering: a level's identifier is its number
// (0 .. 65535), a group's its number + GrfGroupIdBase. GrfGroupIdBase alone
// is the "no group" parent.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class ICfgReg;

// The identifier of group 0, also the parent of an entry outside any group.
inline constexpr int32_t GrfGroupIdBase = 100000;
// Object kinds run from 1 to GrfKindCount.
inline constexpr int GrfKindCount = 9;
// The kind order every stored order is completed with.
inline const TGrfKinds GrfDefaultKindOrder{8, 7, 3, 5, 2, 9, 6, 4, 1};

// The three per-window switches of a level or group.
enum TGrfLevelCfgType : uint8_t { lcDraw, lcIdent, lcLabelDraw };
inline constexpr int GrfLevelCfgTypeCount = lcLabelDraw + 1;
// Which walk a sequence is for: drawing, or identification (reversed).
enum TGrfSequenceType : uint8_t { stDraw, stIdent };

// One level or level group with its switches.
struct TGrfLevelGroupeCfgRec
{
    int32_t Id = 0;
    QString Name;
    int32_t Parent = GrfGroupIdBase;
    std::array<TWindowCheck, GrfLevelCfgTypeCount> Cfg{};
    friend bool operator==(const TGrfLevelGroupeCfgRec&, const TGrfLevelGroupeCfgRec&) = default;
};
// Sorted ascending by Id.
using TGrfLevelGroupeCfg = QList<TGrfLevelGroupeCfgRec>;

struct TGrfKindCfgRec
{
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    friend bool operator==(const TGrfKindCfgRec&, const TGrfKindCfgRec&) = default;
};
// Kind K at index K - 1.
using TGrfKindsCfg = std::array<TGrfKindCfgRec, GrfKindCount>;

// Per window, the order of levels and groups and the order of kinds.
using TGrfLevelOrders = std::array<TIntegerDynArray, WinIDCount>;
using TGrfKindOrders = std::array<TGrfKinds, WinIDCount>;

struct TGrfFileCfgRec
{
    int32_t ActiveStyleTheme = 0;
    int32_t ActiveLabelTheme = 0;
    QString ActiveDrawMask;
    bool DrawMasked = false;
    uint16_t ActiveLevel = 0;
    uint8_t ActiveKind = 1;
    TMapScaleRange ScaleRange;
    TMapScaleRange LabelScaleRange;
    TSpreadCfg Spread;
    TGrfReadingOrder ReadingOrder = roLevel;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck LabelDraw{};
    TGrfLevelGroupeCfg Levels;
    TGrfLevelOrders LevelOrder;
    TGrfKindsCfg Kinds{};
    TGrfKindOrders KindOrder;
    bool AcceptExpiried = false;
    friend bool operator==(const TGrfFileCfgRec&, const TGrfFileCfgRec&) = default;
};

// How the vertices of objects are highlighted.
struct TGrfVerticesCfgRec
{
    TWindowCheck Draw{};
    TMapScaleRange ScaleRange;
    TPointType Symbol = ptFullCircle;
    TPointSize Size = ps3;
    TPaletteColor Color = 0;
    TOpacity Opacity = 255;
    friend bool operator==(const TGrfVerticesCfgRec&, const TGrfVerticesCfgRec&) = default;
};

// A node of the level tree an order is built from: a group with its
// contents, or a level (no items).
struct TLevelsTree
{
    int32_t Number = 0;
    QString Name;
    QList<TLevelsTree> Items;
};

class IGrfFileCfg
{
public:
    virtual ~IGrfFileCfg() = default;

    // The file's table and the style table its styles and themes come from.
    virtual TIdaFullName GetTable() const = 0;
    virtual QString GetDatabaseName() const = 0;
    virtual QString GetTableName() const = 0;
    virtual QString GetPassword() const = 0;
    virtual void SetPassword(const QString& Value) = 0;
    virtual void SetTableName(const QString& Value) = 0;
    virtual TIdaFullName GetStyle() const = 0;
    virtual QString GetStyleDatabaseName() const = 0;
    virtual QString GetStyleTableName() const = 0;
    virtual QString GetStylePassword() const = 0;
    virtual void SetStyle(const TIdaFullName& Value) = 0;

    // A bound of 0 leaves that side open.
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual TMapScaleRange GetLabelScaleRange() const = 0;

    // A number naming no window answers false and is not written.
    virtual bool GetDraw(TWinID WinID) const = 0;
    virtual bool GetIdent(TWinID WinID) const = 0;
    virtual void SetDraw(TWinID WinID, bool Value) = 0;
    virtual void SetIdent(TWinID WinID, bool Value) = 0;

    virtual int32_t GetActiveStyleTheme() const = 0;
    virtual void SetActiveStyleTheme(int32_t Value) = 0;
    virtual int32_t GetActiveLabelTheme() const = 0;
    virtual void SetActiveLabelTheme(int32_t Value) = 0;
    virtual uint16_t GetActiveLevel() const = 0;
    virtual void SetActiveLevel(uint16_t Value) = 0;
    // The stored kind when the active level allows it; otherwise the
    // smallest enabled kind, which is stored.
    virtual uint8_t GetActiveKind() = 0;
    virtual void SetActiveKind(uint8_t Value) = 0;

    // The whole settings record, a deep copy either way.
    virtual void SetCfg(const TGrfFileCfgRec& Value) = 0;
    virtual TGrfFileCfgRec GetCfg() const = 0;

    virtual QString GetActiveDrawMask() const = 0;
    virtual void SetActiveDrawMask(const QString& Value) = 0;
    virtual bool GetDrawMasked() const = 0;
    virtual void SetDrawMasked(bool Value) = 0;
    virtual TSpreadCfg GetSpread() const = 0;
    virtual TGrfReadingOrder GetReadingOrder() const = 0;

    // Kinds 1 to 9; another kind answers false and is not written.
    virtual bool GetKindDraw(uint8_t Kind, TWinID WinID) const = 0;
    virtual bool GetKindIdent(uint8_t Kind, TWinID WinID) const = 0;
    virtual TGrfKinds GetKindOrder(TWinID WinID) const = 0;
    virtual void SetKindDraw(uint8_t Kind, TWinID WinID, bool Value) = 0;
    virtual void SetKindIdent(uint8_t Kind, TWinID WinID, bool Value) = 0;
    // Stores Order completed with the kinds of the default order it lacks.
    virtual void SetKindOrder(TWinID WinID, const TGrfKinds& Order) = 0;
    virtual TGrfKinds GetKindSequence(TGrfSequenceType SequenceType, TWinID WinID) const = 0;

    // An entry's own switch (a level number or a group identifier); an
    // unknown identifier answers true and is not written.
    virtual bool GetGroupeCfg(int32_t Id, TWinID WinID, TGrfLevelCfgType CfgType) const = 0;
    virtual void SetGroupeCfg(int32_t Id, TWinID WinID, TGrfLevelCfgType CfgType, bool Value) = 0;
    // The effective switch: the entry's and every enclosing group's. Setting
    // it on switches the whole group chain on, off the entry alone.
    virtual bool GetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType) const = 0;
    virtual void SetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType, bool Value) = 0;

    // Every level and group of the file once, each group directly followed
    // by its contents; the given identifiers first among their siblings.
    virtual TIntegerDynArray GetLevelOrder(TWinID WinID) const = 0;
    virtual void SetLevelOrder(TWinID WinID, const TIntegerDynArray& Order) = 0;
    // The levels to read, in the window's order (reversed for stIdent);
    // never level 0 nor a group.
    virtual TWordDynArray GetLevelSequence(TGrfSequenceType SequenceType, TWinID WinID) const = 0;

    virtual bool GetLabelDraw(TWinID WinID) const = 0;
    virtual void SetLabelDraw(TWinID WinID, bool Value) = 0;

    // The kinds the active level allows (all while groups are edited).
    virtual TDroKinds GetEnableKinds() const = 0;
    virtual TGrfObjectCfg GetObjectCfg() const = 0;
    // Also sets the label texts' attributes to Value.LabelCfg.
    virtual void SetObjectCfg(const TGrfObjectCfg& Value) = 0;
    virtual bool GetAcceptExpiried() const = 0;
    virtual void SetAcceptExpiried(bool Value) = 0;
    virtual TGrfVerticesCfgRec GetVertices() const = 0;
    virtual bool GetVerticesDraw(TWinID WinID) const = 0;
    virtual void SetVerticesDraw(TWinID WinID, bool Value) = 0;

    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
    // Binds the switches to the file's current level definition and
    // completes every window's orders.
    virtual void Update() = 0;
};
using IGrfFileCfgPtr = std::shared_ptr<IGrfFileCfg>;

// A new configuration with every default; the graphic-file layer passes
// ltGrf, its database, the table and its password, the same database,
// "Styles" and an empty password.
IGrfFileCfgPtr CreateGrfFileCfg(TLayerType LayerType, const QString& DatabaseName, const QString& TableName,
                                const QString& Password, const QString& StyleDatabaseName,
                                const QString& StyleTableName, const QString& StylePassword);
