#pragma once
// The coordinate grid: points or lines of a regular grid over the map of a
// window, fixed to the terrain (cells Width by Height metres, turned by
// Rotation about Origin), and the snapping of a map point to the nearest grid
// node. Drawing and snapping are switched per window, in the settings
// ("Paint\Grid") and in the layer display tree ("Mřížka").
#include "kernel/base/Transformation.h"
#include "kernel/display/OverlayMgr.h"

enum TGridStyle : uint8_t { gsDot, gsLine };

struct TGridCfgRec
{
    TWindowCheck Draw{};
    TWindowCheck Snap{};
    // Cell sizes along the map's Y and X axes, metres.
    double Width = 0;
    double Height = 0;
    // The map point of grid node (0, 0).
    TMapCoordF Origin;
    // Radians about Origin.
    float Rotation = 0;
    uint32_t Color = 0;
    // A stored value outside TGridStyle draws nothing.
    uint8_t Style = gsDot;
};

// The factory settings: no window, 2 x 2 m, grey dots.
extern const TGridCfgRec GridCfgDefault;

class IGridMgr : public IOverlayMgr
{
public:
    virtual bool GetWindowDraw(TWinID Index) const = 0;
    virtual bool GetWindowSnap(TWinID Index) const = 0;
    virtual TMapCoordF GetOrigin() const = 0;
    virtual uint32_t GetColor() const = 0;
    virtual float GetRotation() const = 0;
    virtual double GetWidth() const = 0;
    virtual double GetHeight() const = 0;
    // The writers store the value and do nothing else (no repaint).
    virtual void SetWindowDraw(TWinID Index, bool Value) = 0;
    virtual void SetWindowSnap(TWinID Index, bool Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual void SetColor(uint32_t Value) = 0;
    virtual void SetRotation(float Value) = 0;
    virtual void SetWidth(double Value) = 0;
    virtual void SetHeight(double Value) = 0;
    // The grid node nearest to Point (halves to the even node), whatever the
    // windows' switches.
    virtual TMapCoordF Snap(const TMapCoordF& Point) const = 0;
};
using IGridMgrPtr = std::shared_ptr<IGridMgr>;

class TGridMgr : public IGridMgr, public std::enable_shared_from_this<TGridMgr>
{
public:
    // Every setting zero until the first LoadConfiguration.
    TGridMgr() = default;

    bool GetWindowDraw(TWinID Index) const override;
    bool GetWindowSnap(TWinID Index) const override;
    TMapCoordF GetOrigin() const override { return FCfg.Origin; }
    uint32_t GetColor() const override { return FCfg.Color; }
    float GetRotation() const override { return FCfg.Rotation; }
    double GetWidth() const override { return FCfg.Width; }
    double GetHeight() const override { return FCfg.Height; }
    void SetWindowDraw(TWinID Index, bool Value) override;
    void SetWindowSnap(TWinID Index, bool Value) override;
    void SetOrigin(const TMapCoordF& Value) override { FCfg.Origin = Value; }
    void SetColor(uint32_t Value) override { FCfg.Color = Value; }
    void SetRotation(float Value) override { FCfg.Rotation = Value; }
    void SetWidth(double Value) override { FCfg.Width = Value; }
    void SetHeight(double Value) override { FCfg.Height = Value; }

    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Mřížka".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);
    void WDADefine(const IldItemPtr& RootItem) override;
    void Draw(TWinID WinID, IMapCanvas& MC) override;
    TMapCoordF Snap(const TMapCoordF& Point) const override;

    const TGridCfgRec& Cfg() const { return FCfg; }
    void SetStyle(uint8_t Value) { FCfg.Style = Value; }

    // Drawing by atDraw, snapping by atIdent.
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID) const;
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

    // Grid coordinates (cells along Y, along X) to the map.
    TTransformation GridTransformation() const;

private:
    TGridCfgRec FCfg;
};
