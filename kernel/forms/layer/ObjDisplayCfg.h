#pragma once
// The four display attribute sets of a layer configuration: how a layer that
// draws its own data shows its points, texts, lines and areas. A layer
// configuration makes one set per kind of element it draws, with its built-in
// defaults, loads and saves it inside its own section and registers its page
// in the configuration tree.
//
// Each set keeps its current values and the defaults it was made with; every
// key missing from a section reads as that default, and so does a stored
// number outside its enumeration (with one WRN line), so that a hand-edited
// store never yields an invalid value. The pages declare the defaults, never
// the current values. A page's colours are the palette that the owning layer
// (found through the layer manager by its type) draws the set's table with;
// without that layer the palette is empty.
//
// The sets sit here, below the layers, because the graphic-file display
// configuration embeds text sets too; a set made for a type no layer has
// works on its own. Main thread only. Every set is owned by a shared_ptr
// (Create): its registered page refers to it.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/Set.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/DisplayCfgRecords.h"
#include "kernel/objects/GrfTypes.h"

#include <QString>
#include <memory>

class ICfgReg;
class ICfgUniFrame;

// Rows of the text page that a set does not offer.
enum TObjTextHide : uint8_t { thHideMove, thHideRotation };
using TObjTextHidden = TSet<TObjTextHide, 8>;

class IObjPointCfg
{
public:
    virtual ~IObjPointCfg() = default;
    virtual void SetColor(TPaletteColor Value) = 0;
    virtual void SetRotation(TSymbolRotation Value) = 0;
    virtual void SetOpacity(TOpacity Value) = 0;
    virtual void SetHeight(const TMapSize& Value) = 0;
    virtual TPaletteColor GetColor() const = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual TSymbolRotation GetRotation() const = 0;
    virtual TMapSize GetHeight() const = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
};
using IObjPointCfgPtr = std::shared_ptr<IObjPointCfg>;

class IObjTextCfg
{
public:
    virtual ~IObjTextCfg() = default;
    virtual TSymbolRotation GetRotation() const = 0;
    virtual QString GetFontName() const = 0;
    virtual TPaletteColor GetColor() const = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual TMapFontStyles GetFontStyle() const = 0;
    virtual TJustification GetJustification() const = 0;
    virtual TTextCfg GetDisplay() const = 0;
    virtual TMapSize GetHeight() const = 0;
    virtual void SetRotation(TSymbolRotation Value) = 0;
    virtual void SetFontName(const QString& Value) = 0;
    virtual void SetColor(TPaletteColor Value) = 0;
    virtual void SetOpacity(TOpacity Value) = 0;
    virtual void SetFontStyle(const TMapFontStyles& Value) = 0;
    virtual void SetHeight(const TMapSize& Value) = 0;
    virtual void SetJustification(const TJustification& Value) = 0;
    virtual void SetDisplay(const TTextCfg& Value) = 0;
    virtual double GetMoveY() const = 0;
    virtual void SetMoveY(double Value) = 0;
    virtual double GetMoveX() const = 0;
    virtual void SetMoveX(double Value) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    // Caption heads the page: the caller names what the texts are.
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Caption, const QString& Description) = 0;
};
using IObjTextCfgPtr = std::shared_ptr<IObjTextCfg>;

class IObjLineCfg
{
public:
    virtual ~IObjLineCfg() = default;
    virtual TLineCfg GetDisplay() const = 0;
    virtual TMCDashStyle GetDashStyle() const = 0;
    virtual TPaletteColor GetColor() const = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual TMapSize GetWidth() const = 0;
    virtual void SetDisplay(const TLineCfg& Value) = 0;
    virtual void SetDashStyle(TMCDashStyle Value) = 0;
    virtual void SetColor(TPaletteColor Value) = 0;
    virtual void SetOpacity(TOpacity Value) = 0;
    virtual void SetWidth(const TMapSize& Value) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
};
using IObjLineCfgPtr = std::shared_ptr<IObjLineCfg>;

class IObjAreaCfg
{
public:
    virtual ~IObjAreaCfg() = default;
    virtual TAreaCfg GetDisplay() const = 0;
    virtual TPaletteColor GetFgColor() const = 0;
    virtual TOpacity GetFgOpacity() const = 0;
    virtual float GetHatchAngle() const = 0;
    virtual TMapSize GetHatchSize() const = 0;
    virtual TMCHatchStyle GetHatchStyle() const = 0;
    virtual void SetDisplay(const TAreaCfg& Value) = 0;
    virtual void SetFgColor(TPaletteColor Value) = 0;
    virtual void SetFgOpacity(TOpacity Value) = 0;
    virtual TPaletteColor GetBgColor() const = 0;
    virtual TOpacity GetBgOpacity() const = 0;
    virtual void SetBgColor(TPaletteColor Value) = 0;
    virtual void SetBgOpacity(TOpacity Value) = 0;
    virtual void SetHatchAngle(float Value) = 0;
    virtual void SetHatchSize(const TMapSize& Value) = 0;
    virtual void SetHatchStyle(TMCHatchStyle Value) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
};
using IObjAreaCfgPtr = std::shared_ptr<IObjAreaCfg>;

// What the four sets share: the owning layer's type and the table whose
// palette the pages offer.
class TObjDisplayCfgBase : public std::enable_shared_from_this<TObjDisplayCfgBase>
{
public:
    TObjDisplayCfgBase(TLayerType LayerType, const QString& TableName)
        : FLayerType(LayerType), FTableName(TableName)
    {
    }
    virtual ~TObjDisplayCfgBase() = default;
    TLayerType LayerType() const { return FLayerType; }
    QString TableName() const { return FTableName; }
    // The palette of the owning layer for the table; empty without that layer.
    TPalette Palette() const;

protected:
    const TLayerType FLayerType;
    const QString FTableName;
};

// A set's current values (FCfg) and the defaults it was made with (FDef),
// which every missing key reads as and the page declares.
template <class TRec>
class TObjDisplayCfgOf : public TObjDisplayCfgBase
{
public:
    TObjDisplayCfgOf(const TRec& Default, TLayerType LayerType, const QString& TableName)
        : TObjDisplayCfgBase(LayerType, TableName), FCfg(Default), FDef(Default)
    {
    }
    const TRec& Current() const { return FCfg; }
    const TRec& Default() const { return FDef; }

protected:
    TRec FCfg;
    const TRec FDef;
};

class TObjPointCfg : public TObjDisplayCfgOf<TPointCfg>, public IObjPointCfg
{
public:
    TObjPointCfg(const TPointCfg& Default, TLayerType LayerType, const QString& TableName)
        : TObjDisplayCfgOf(Default, LayerType, TableName)
    {
    }
    static std::shared_ptr<TObjPointCfg> Create(const TPointCfg& Default, TLayerType LayerType,
                                                const QString& TableName = QString())
    {
        return std::make_shared<TObjPointCfg>(Default, LayerType, TableName);
    }

    void SetColor(TPaletteColor Value) override { FCfg.Color = Value; }
    void SetRotation(TSymbolRotation Value) override { FCfg.Rotation = Value; }
    void SetOpacity(TOpacity Value) override { FCfg.Opacity = Value; }
    void SetHeight(const TMapSize& Value) override { FCfg.Height = Value; }
    TPaletteColor GetColor() const override { return FCfg.Color; }
    TOpacity GetOpacity() const override { return FCfg.Opacity; }
    TSymbolRotation GetRotation() const override { return FCfg.Rotation; }
    TMapSize GetHeight() const override { return FCfg.Height; }
    // A layer that derives its own point set extends these four.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Atributy zobrazení bodů" at the tree path Description.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    virtual void ConfigurationActivated(ICfgUniFrame& UniFrame);
};

class TObjTextCfg : public TObjDisplayCfgOf<TTextCfg>, public IObjTextCfg
{
public:
    TObjTextCfg(const TTextCfg& Default, TLayerType LayerType, const TObjTextHidden& Hidden,
                const QString& TableName)
        : TObjDisplayCfgOf(Default, LayerType, TableName), FHidden(Hidden)
    {
    }
    static std::shared_ptr<TObjTextCfg> Create(const TTextCfg& Default, TLayerType LayerType,
                                               const TObjTextHidden& Hidden = {},
                                               const QString& TableName = QString())
    {
        return std::make_shared<TObjTextCfg>(Default, LayerType, Hidden, TableName);
    }

    TSymbolRotation GetRotation() const override { return FCfg.Rotation; }
    QString GetFontName() const override { return FCfg.FontName; }
    TPaletteColor GetColor() const override { return FCfg.Color; }
    TOpacity GetOpacity() const override { return FCfg.Opacity; }
    TMapFontStyles GetFontStyle() const override { return FCfg.FontStyles; }
    TJustification GetJustification() const override { return FCfg.Justification; }
    TTextCfg GetDisplay() const override { return FCfg; }
    TMapSize GetHeight() const override { return FCfg.Height; }
    void SetRotation(TSymbolRotation Value) override { FCfg.Rotation = Value; }
    void SetFontName(const QString& Value) override { FCfg.FontName = Value; }
    void SetColor(TPaletteColor Value) override { FCfg.Color = Value; }
    void SetOpacity(TOpacity Value) override { FCfg.Opacity = Value; }
    void SetFontStyle(const TMapFontStyles& Value) override { FCfg.FontStyles = Value; }
    void SetHeight(const TMapSize& Value) override { FCfg.Height = Value; }
    void SetJustification(const TJustification& Value) override { FCfg.Justification = Value; }
    void SetDisplay(const TTextCfg& Value) override { FCfg = Value; }
    double GetMoveY() const override { return FCfg.MoveY; }
    void SetMoveY(double Value) override { FCfg.MoveY = Value; }
    double GetMoveX() const override { return FCfg.MoveX; }
    void SetMoveX(double Value) override { FCfg.MoveX = Value; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section, const QString& Caption,
                               const QString& Description) override;
    virtual void ConfigurationActivated(ICfgUniFrame& UniFrame);

    TObjTextHidden Hidden() const { return FHidden; }

    // The stored form of font styles: "B", "I", "U", "S" of the styles
    // present, in that order, joined by ", ".
    static QString FontStylesToStr(const TMapFontStyles& Styles);
    // The reverse: split at ",", trimmed, letters matched without regard to
    // case; anything else is ignored.
    static TMapFontStyles StrToFontStyles(const QString& Text);

protected:
    const TObjTextHidden FHidden;
};

class TObjLineCfg : public TObjDisplayCfgOf<TLineCfg>, public IObjLineCfg
{
public:
    TObjLineCfg(const TLineCfg& Default, TLayerType LayerType, const QString& TableName)
        : TObjDisplayCfgOf(Default, LayerType, TableName)
    {
    }
    static std::shared_ptr<TObjLineCfg> Create(const TLineCfg& Default, TLayerType LayerType,
                                               const QString& TableName = QString())
    {
        return std::make_shared<TObjLineCfg>(Default, LayerType, TableName);
    }

    TLineCfg GetDisplay() const override { return FCfg; }
    TMCDashStyle GetDashStyle() const override { return FCfg.DashStyle; }
    TPaletteColor GetColor() const override { return FCfg.Color; }
    TOpacity GetOpacity() const override { return FCfg.Opacity; }
    TMapSize GetWidth() const override { return FCfg.Width; }
    void SetDisplay(const TLineCfg& Value) override { FCfg = Value; }
    void SetDashStyle(TMCDashStyle Value) override { FCfg.DashStyle = Value; }
    void SetColor(TPaletteColor Value) override { FCfg.Color = Value; }
    void SetOpacity(TOpacity Value) override { FCfg.Opacity = Value; }
    void SetWidth(const TMapSize& Value) override { FCfg.Width = Value; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Atributy zobrazení čar".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    virtual void ConfigurationActivated(ICfgUniFrame& UniFrame);
};

class TObjAreaCfg : public TObjDisplayCfgOf<TAreaCfg>, public IObjAreaCfg
{
public:
    TObjAreaCfg(const TAreaCfg& Default, TLayerType LayerType, const QString& TableName)
        : TObjDisplayCfgOf(Default, LayerType, TableName)
    {
    }
    static std::shared_ptr<TObjAreaCfg> Create(const TAreaCfg& Default, TLayerType LayerType,
                                               const QString& TableName = QString())
    {
        return std::make_shared<TObjAreaCfg>(Default, LayerType, TableName);
    }

    TAreaCfg GetDisplay() const override { return FCfg; }
    TPaletteColor GetFgColor() const override { return FCfg.FgColor; }
    TOpacity GetFgOpacity() const override { return FCfg.FgOpacity; }
    float GetHatchAngle() const override { return FCfg.HatchAngle; }
    TMapSize GetHatchSize() const override { return FCfg.HatchSize; }
    TMCHatchStyle GetHatchStyle() const override { return FCfg.HatchStyle; }
    void SetDisplay(const TAreaCfg& Value) override { FCfg = Value; }
    void SetFgColor(TPaletteColor Value) override { FCfg.FgColor = Value; }
    void SetFgOpacity(TOpacity Value) override { FCfg.FgOpacity = Value; }
    TPaletteColor GetBgColor() const override { return FCfg.BgColor; }
    TOpacity GetBgOpacity() const override { return FCfg.BgOpacity; }
    void SetBgColor(TPaletteColor Value) override { FCfg.BgColor = Value; }
    void SetBgOpacity(TOpacity Value) override { FCfg.BgOpacity = Value; }
    void SetHatchAngle(float Value) override { FCfg.HatchAngle = Value; }
    void SetHatchSize(const TMapSize& Value) override { FCfg.HatchSize = Value; }
    void SetHatchStyle(TMCHatchStyle Value) override { FCfg.HatchStyle = Value; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Atributy zobrazení ploch".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    virtual void ConfigurationActivated(ICfgUniFrame& UniFrame);
};
