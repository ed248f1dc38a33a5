/*
 * Holds one TPileAttr in memory and gives it out whole or value by value, with separate calls to
 * move it to and from a configuration storage. The interfaces let a user of the look depend on
 * neither the class nor its page. Getters and setters work on the memory copy only, so a changed
 * value lasts beyond the object only after SaveConfiguration. An object is made through Create,
 * given its values by LoadConfiguration and announced by RegisterConfiguration. The selection's
 * variant adds one number, which the parcel selection reads before each checked insertion.
 */
#pragma once
// The look of area-like pile elements of the parcel layer (buildings,
// selected parcels): an outline, a filling and a text zoom and colour, all in
// one TPileAttr. Which of the three groups an object handles is fixed when it
// is made; only those are loaded, saved and offered on its page, so that a
// set without texts never leaves text keys in the user's configuration.
// The selection's variant also keeps how many parcels a selection may hold.
// Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QString>
#include <cstdint>
#include <memory>

// These two appear here only by reference or inside a shared_ptr, so a forward declaration is
// enough and users of the look need not include the forms.
class ICfgReg;
class ICfgUniFrame;

// The look as its users see it. A setter changes one value and leaves the others as they are;
// SetCfg is the way to replace them together.
class IPileAttribCfg
{
public:
    virtual ~IPileAttribCfg() = default;
    virtual TPileAttr GetCfg() const = 0;
    virtual void SetCfg(const TPileAttr& Value) = 0;
    virtual TMCDashStyle GetLineStyle() const = 0;
    virtual TPaletteColor GetLineColor() const = 0;
    virtual TOpacity GetLineOpacity() const = 0;
    virtual TMapSize GetLineWidth() const = 0;
    virtual void SetLineStyle(TMCDashStyle Value) = 0;
    virtual void SetLineColor(TPaletteColor Value) = 0;
    virtual void SetLineOpacity(TOpacity Value) = 0;
    virtual void SetLineWidth(const TMapSize& Value) = 0;
    virtual bool GetFillingUse() const = 0;
    virtual TPaletteColor GetFillingBgColor() const = 0;
    virtual TOpacity GetFillingBgOpacity() const = 0;
    virtual TPaletteColor GetFillingFgColor() const = 0;
    virtual TOpacity GetFillingFgOpacity() const = 0;
    virtual float GetFillingAngle() const = 0;
    virtual TMapSize GetFillingSize() const = 0;
    virtual TMCHatchStyle GetFillingStyle() const = 0;
    virtual void SetFillingUse(bool Value) = 0;
    virtual void SetFillingBgColor(TPaletteColor Value) = 0;
    virtual void SetFillingBgOpacity(TOpacity Value) = 0;
    virtual void SetFillingFgColor(TPaletteColor Value) = 0;
    virtual void SetFillingFgOpacity(TOpacity Value) = 0;
    virtual void SetFillingSize(const TMapSize& Value) = 0;
    virtual void SetFillingAngle(float Value) = 0;
    virtual void SetFillingStyle(TMCHatchStyle Value) = 0;
    virtual float GetTextZoom() const = 0;
    virtual TPaletteColor GetTextColor() const = 0;
    virtual TOpacity GetTextOpacity() const = 0;
    virtual void SetTextZoom(float Value) = 0;
    virtual void SetTextColor(TPaletteColor Value) = 0;
    virtual void SetTextOpacity(TOpacity Value) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
};
using IPileAttribCfgPtr = std::shared_ptr<IPileAttribCfg>;

// The base is inherited virtually because TPileAttribSeleCfg reaches IPileAttribCfg on two paths,
// through TPileAttribCfg and through this interface. With plain inheritance it would hold two of
// them, and the getters written in TPileAttribCfg would leave this one's pure methods without a
// body.
class IPileAttribSeleCfg : public virtual IPileAttribCfg
{
public:
    virtual uint32_t GetMaxSelePlots() const = 0;
    virtual void SetMaxSelePlots(uint32_t Value) = 0;
};
using IPileAttribSeleCfgPtr = std::shared_ptr<IPileAttribSeleCfg>;

// shared_from_this works only on an object already owned by a shared_ptr, so objects belong in
// Create and not on the stack or in a plain member.
class TPileAttribCfg : public virtual IPileAttribCfg, public std::enable_shared_from_this<TPileAttribCfg>
{
public:
    // Public because std::make_shared constructs the object from outside the class; callers use
    // Create.
    TPileAttribCfg(const TPileAttr& Default, const QString& TableName, TLayerType LayerType,
                   const TPileTypes& Types);
    static std::shared_ptr<TPileAttribCfg> Create(const TPileAttr& Default, const QString& TableName,
                                                  TLayerType LayerType, const TPileTypes& Types)
    {
        return std::make_shared<TPileAttribCfg>(Default, TableName, LayerType, Types);
    }

    // The caption of the page.
    static inline const QString PageCaption = QStringLiteral("Atributy zobrazení ploch");

    // Returns a copy: changing the result does nothing to the object until it is handed back
    // through SetCfg.
    TPileAttr GetCfg() const override { return FCfg; }
    // Overwrites every value, also those of groups outside FTypes. Neither this nor the single
    // setters look at the handled groups.
    void SetCfg(const TPileAttr& Value) override { FCfg = Value; }
    TMCDashStyle GetLineStyle() const override { return FCfg.LineStyle; }
    TPaletteColor GetLineColor() const override { return FCfg.LineColor; }
    TOpacity GetLineOpacity() const override { return FCfg.LineOpacity; }
    TMapSize GetLineWidth() const override { return FCfg.LineWidth; }
    void SetLineStyle(TMCDashStyle Value) override { FCfg.LineStyle = Value; }
    void SetLineColor(TPaletteColor Value) override { FCfg.LineColor = Value; }
    void SetLineOpacity(TOpacity Value) override { FCfg.LineOpacity = Value; }
    void SetLineWidth(const TMapSize& Value) override { FCfg.LineWidth = Value; }
    bool GetFillingUse() const override { return FCfg.FillingUse; }
    TPaletteColor GetFillingBgColor() const override { return FCfg.FillingBgColor; }
    TOpacity GetFillingBgOpacity() const override { return FCfg.FillingBgOpacity; }
    TPaletteColor GetFillingFgColor() const override { return FCfg.FillingFgColor; }
    TOpacity GetFillingFgOpacity() const override { return FCfg.FillingFgOpacity; }
    float GetFillingAngle() const override { return FCfg.FillingAngle; }
    TMapSize GetFillingSize() const override { return FCfg.FillingSize; }
    TMCHatchStyle GetFillingStyle() const override { return FCfg.FillingStyle; }
    // Switches the filling without touching its colours, style, angle or size, so they are still
    // there when it is switched on again.
    void SetFillingUse(bool Value) override { FCfg.FillingUse = Value; }
    void SetFillingBgColor(TPaletteColor Value) override { FCfg.FillingBgColor = Value; }
    void SetFillingBgOpacity(TOpacity Value) override { FCfg.FillingBgOpacity = Value; }
    void SetFillingFgColor(TPaletteColor Value) override { FCfg.FillingFgColor = Value; }
    void SetFillingFgOpacity(TOpacity Value) override { FCfg.FillingFgOpacity = Value; }
    void SetFillingSize(const TMapSize& Value) override { FCfg.FillingSize = Value; }
    void SetFillingAngle(float Value) override { FCfg.FillingAngle = Value; }
    void SetFillingStyle(TMCHatchStyle Value) override { FCfg.FillingStyle = Value; }
    float GetTextZoom() const override { return FCfg.TextZoom; }
    TPaletteColor GetTextColor() const override { return FCfg.TextColor; }
    TOpacity GetTextOpacity() const override { return FCfg.TextOpacity; }
    void SetTextZoom(float Value) override { FCfg.TextZoom = Value; }
    void SetTextColor(TPaletteColor Value) override { FCfg.TextColor = Value; }
    void SetTextOpacity(TOpacity Value) override { FCfg.TextOpacity = Value; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // One universal page "Atributy zobrazení ploch" at the tree path Description.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    // The page builder: the editors of the handled groups, the defaults those
    // the object was made with.
    virtual void ConfigurationActivated(ICfgUniFrame& Frame);

    // A reference into the object, valid as long as the object lives. What it refers to never
    // changes, whatever the setters do to the current values.
    const TPileAttr& Default() const { return FDef; }
    TPileTypes Types() const { return FTypes; }

protected:
    // The current values, which the getters read and the setters write; protected, so a derived
    // variant can reach them directly.
    TPileAttr FCfg;
    // The const members here and below fix what the object is for its lifetime. They also rule out
    // assigning one object to another; a look is carried over with GetCfg and SetCfg.
    const TPileAttr FDef;
    const TPileTypes FTypes;
    const TLayerType FLayerType;
    const QString FTableName;
};

// Loading, saving and the page are overridden so that the limit can travel with the look; the
// single getters and setters are inherited unchanged.
class TPileAttribSeleCfg : public TPileAttribCfg, public virtual IPileAttribSeleCfg
{
public:
    TPileAttribSeleCfg(const TPileAttr& Default, const QString& TableName, TLayerType LayerType,
                       const TPileTypes& Types, uint32_t DefMaxSelePlots);
    // Hides the base class's Create: called through this class, the default limit has to be given
    // as well.
    static std::shared_ptr<TPileAttribSeleCfg> Create(const TPileAttr& Default, const QString& TableName,
                                                      TLayerType LayerType, const TPileTypes& Types,
                                                      uint32_t DefMaxSelePlots)
    {
        return std::make_shared<TPileAttribSeleCfg>(Default, TableName, LayerType, Types, DefMaxSelePlots);
    }

    // 0 until the first load, so that a selection made before the user's
    // settings are read refuses rather than guesses.
    uint32_t GetMaxSelePlots() const override { return FMaxSelePlots; }
    // Takes the number as it is, 0 included, which makes the selection refuse every checked
    // insertion. The selection asks for the limit anew each time, so a new value acts from the
    // next insertion; records already selected stay, even when there are more of them than the new
    // limit.
    void SetMaxSelePlots(uint32_t Value) override { FMaxSelePlots = Value; }
    // The default, not the limit in force: an object made with 500 answers 500 here and 0 from
    // GetMaxSelePlots until a value is loaded or set.
    uint32_t DefMaxSelePlots() const { return FDefMaxSelePlots; }

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void ConfigurationActivated(ICfgUniFrame& Frame) override;

private:
    // Kept apart from FMaxSelePlots so that the default survives whatever is loaded or set later.
    const uint32_t FDefMaxSelePlots;
    uint32_t FMaxSelePlots = 0;
};
