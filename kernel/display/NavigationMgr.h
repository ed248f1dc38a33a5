#pragma once
// The north arrow (the direction rose) and the scale bar over every map
// window: each switched per window and placed in a corner of the window,
// whatever the view's rotation, with its size, line width and the opacity of
// its white underlay. The settings are kept in "Rose" and "Scale" below the
// paint section; the display tree has one item for each.
#include "kernel/base/DisplayTypes.h"
#include "kernel/display/OverlayMgr.h"

enum TNavigationPosition : uint8_t { npLeftTop, npRightTop, npLeftBottom, npRightBottom };
extern const QString NavigationPositionNames[npRightBottom + 1];
extern const QString RoseNorthNames[rnAstronomical + 1];

struct TNavigationCfgRec
{
    TWindowCheck RoseDraw{};
    // A stored position or north outside its type draws no rose.
    uint8_t RosePosition = npLeftTop;
    uint8_t RoseNorth = rnJTSK;
    TMapSize RoseSize;
    TMapSize RosePenWidth;
    TOpacity RoseShadeOpacity = 0;
    TWindowCheck ScaleDraw{};
    uint8_t ScalePosition = npLeftTop;
    TMapSize ScaleWidth;
    TMapSize ScaleHeight;
    TMapSize ScalePenWidth;
    TMapSize ScaleFontSize;
    TOpacity ScaleShadeOpacity = 0;
    friend bool operator==(const TNavigationCfgRec&, const TNavigationCfgRec&) = default;
};

// The factory settings: in every window, the rose top right (60 points), the
// bar bottom right (120 x 30 points).
extern const TNavigationCfgRec NavigationCfgDefault;

class INavigationMgr : public IOverlayMgr
{
public:
    virtual bool GetRoseDraw(TWinID Index) const = 0;
    virtual TNavigationPosition GetRosePosition() const = 0;
    virtual TRoseNorth GetRoseNorth() const = 0;
    virtual TOpacity GetRoseShadeOpacity() const = 0;
    virtual TMapSize GetRoseSize() const = 0;
    virtual bool GetScaleDraw(TWinID Index) const = 0;
    virtual TMapSize GetScaleHeight() const = 0;
    virtual TNavigationPosition GetScalePosition() const = 0;
    virtual TOpacity GetScaleShadeOpacity() const = 0;
    virtual TMapSize GetScaleWidth() const = 0;
    virtual TMapSize GetRosePenWidth() const = 0;
    virtual TMapSize GetScalePenWidth() const = 0;
    virtual TMapSize GetScaleFontSize() const = 0;
};
using INavigationMgrPtr = std::shared_ptr<INavigationMgr>;

class TNavigationMgr : public INavigationMgr, public std::enable_shared_from_this<TNavigationMgr>
{
public:
    // Nothing is drawn until the first LoadConfiguration.
    TNavigationMgr() = default;

    bool GetRoseDraw(TWinID Index) const override;
    TNavigationPosition GetRosePosition() const override { return TNavigationPosition(FCfg.RosePosition); }
    TRoseNorth GetRoseNorth() const override { return TRoseNorth(FCfg.RoseNorth); }
    TOpacity GetRoseShadeOpacity() const override { return FCfg.RoseShadeOpacity; }
    TMapSize GetRoseSize() const override { return FCfg.RoseSize; }
    bool GetScaleDraw(TWinID Index) const override;
    TMapSize GetScaleHeight() const override { return FCfg.ScaleHeight; }
    TNavigationPosition GetScalePosition() const override { return TNavigationPosition(FCfg.ScalePosition); }
    TOpacity GetScaleShadeOpacity() const override { return FCfg.ScaleShadeOpacity; }
    TMapSize GetScaleWidth() const override { return FCfg.ScaleWidth; }
    TMapSize GetRosePenWidth() const override { return FCfg.RosePenWidth; }
    TMapSize GetScalePenWidth() const override { return FCfg.ScalePenWidth; }
    TMapSize GetScaleFontSize() const override { return FCfg.ScaleFontSize; }

    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    // Section is the paint section; the keys are in its "Rose" and "Scale".
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The pages "Mapová růžice" and "Měřítko", in the sub-sections "Rose"
    // and "Scale" of Section.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void RoseConfigurationActivated(ICfgUniFrame& UniFrame);
    static void ScaleConfigurationActivated(ICfgUniFrame& UniFrame);
    void WDADefine(const IldItemPtr& RootItem) override;
    void Draw(TWinID WinID, IMapCanvas& MC) override;

    const TNavigationCfgRec& Cfg() const { return FCfg; }
    void SetCfg(const TNavigationCfgRec& Value) { FCfg = Value; }

    // By the item's tag "Rose" or "Scale", whatever the action.
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID) const;
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

    // Where the figures go in a view, in map coordinates: the rose's centre
    // and the top-right corner of the scale bar's frame. False for a stored
    // position outside the four corners.
    static bool RoseCenter(const IMapProjection& Projection, uint8_t Position, const TMapSize& Size,
                           TMapCoordF& Center);
    static bool ScaleAnchor(const IMapProjection& Projection, uint8_t Position, const TMapSize& Width,
                            const TMapSize& Height, TMapCoordF& Anchor);

private:
    TNavigationCfgRec FCfg;
};
