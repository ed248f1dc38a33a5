#pragma once
// The own position: when the computer has a location sensor, where it is is
// drawn as a mark in the map windows the user switched it on for, the active
// window can follow the position, and the view tool bar can centre on it.
// Positions arrive as WGS84 latitude and longitude and are kept in national
// grid coordinates. Without a sensor the manager stays silent: no settings
// page, no item in the display tree, nothing drawn. Settings in
// "Paint\Location"; main thread only (the sensor's reports arrive there).
#include "kernel/base/CanvasTypes.h"
#include "kernel/display/OverlayMgr.h"

#include <array>
#include <functional>

class QGeoPositionInfoSource;

// Where positions come from. Positions are WGS84 degrees, delivered on the
// main thread.
class ILocationSource
{
public:
    using THandler = std::function<void(double Latitude, double Longitude)>;
    virtual ~ILocationSource() = default;
    // Binds Handler and starts reporting; False when the source cannot start
    // (Handler stays bound).
    virtual bool Start(const THandler& Handler) = 0;
    // Unbinds the handler and stops reporting.
    virtual void Stop() = 0;
};
using ILocationSourcePtr = std::shared_ptr<ILocationSource>;

// The machine's default position source (Qt Positioning); null when it has
// none or asking for it fails.
ILocationSourcePtr CreateSystemLocationSource();
// A source over a Qt position source, which it owns from then on; null for null.
ILocationSourcePtr CreateLocationSource(QGeoPositionInfoSource* Source);

struct TLocationCfgRec
{
    TWindowCheck Draw{};
    // Re-centre the active window when the position leaves it.
    bool AutoFollow = false;
    TMapSize Size;
    uint32_t Color = 0;
    // Label a mark drawn on the window's border with the distance.
    bool ShowDistance = false;
    // The scales at which the view tool bar shows the position.
    TMapScaleRange ViewScaleRange;
    friend bool operator==(const TLocationCfgRec&, const TLocationCfgRec&) = default;
};

// The factory settings: no window, 16 points, blue, distances shown, 1:100
// to 1:2000.
extern const TLocationCfgRec LocationCfgDefault;

class ILocationMgr : public IOverlayMgr
{
public:
    virtual bool GetSensorExists() const = 0;
    virtual bool GetSensorActive() const = 0;
    virtual bool GetWindowDraw(TWinID Index) const = 0;
    // Starts the sensor when an open window wants the mark, stops it with the last.
    virtual void SetWindowDraw(TWinID Index, bool Value) = 0;
    virtual bool GetAutoFollow() const = 0;
    virtual void SetAutoFollow(bool Value) = 0;
    virtual TMapSize GetSize() const = 0;
    virtual uint32_t GetColor() const = 0;
    virtual bool GetShowDistance() const = 0;
    virtual TMapScaleRange GetViewScaleRange() const = 0;
    // Zero while the position is unknown.
    virtual TMapCoordF GetPosition() const = 0;
    // Where the mark was drawn on the border of that window at its last
    // paint; zero when it was not drawn on the border.
    virtual TMapCoordF GetBorderPosition(TWinID Index) const = 0;
};
using ILocationMgrPtr = std::shared_ptr<ILocationMgr>;

class TLocationMgr : public ILocationMgr, public std::enable_shared_from_this<TLocationMgr>
{
public:
    // Source null: the machine has no sensor.
    static std::shared_ptr<TLocationMgr> Create(const ILocationSourcePtr& Source);
    explicit TLocationMgr(const ILocationSourcePtr& Source);
    ~TLocationMgr() override;
    TLocationMgr(const TLocationMgr&) = delete;
    TLocationMgr& operator=(const TLocationMgr&) = delete;

    bool GetSensorExists() const override { return FSensorExists; }
    bool GetSensorActive() const override { return FSensorActive; }
    bool GetWindowDraw(TWinID Index) const override;
    void SetWindowDraw(TWinID Index, bool Value) override;
    bool GetAutoFollow() const override { return FCfg.AutoFollow; }
    void SetAutoFollow(bool Value) override { FCfg.AutoFollow = Value; }
    TMapSize GetSize() const override { return FCfg.Size; }
    uint32_t GetColor() const override { return FCfg.Color; }
    bool GetShowDistance() const override { return FCfg.ShowDistance; }
    TMapScaleRange GetViewScaleRange() const override { return FCfg.ViewScaleRange; }
    TMapCoordF GetPosition() const override { return FPosition; }
    TMapCoordF GetBorderPosition(TWinID Index) const override;

    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Moje poloha", only when the machine has a sensor.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);
    void WDADefine(const IldItemPtr& RootItem) override;
    void Draw(TWinID WinID, IMapCanvas& MC) override;

    const TLocationCfgRec& Cfg() const { return FCfg; }

    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID) const;
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    // Starts or stops the sensor by whether an open window wants the mark.
    void UpdateSensor();
    // A new position from the sensor.
    void LocationChanged(double Latitude, double Longitude);

private:
    bool StartLocationSensor();
    void StopLocationSensor();

    ILocationSourcePtr FSource;
    bool FSensorExists = false;
    bool FSensorActive = false;
    TLocationCfgRec FCfg = LocationCfgDefault;
    TMapCoordF FPosition;
    std::array<TMapCoordF, WinIDCount> FBorderPosition{};
};
