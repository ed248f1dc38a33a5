/*
 * Keeps the last reported position in grid coordinates and paints it as a mark in the windows it
 * is switched on for. A report enters through the source's handler into LocationChanged, which
 * stores the position, asks for an overlay redraw and may move the active window; Draw later reads
 * the stored position and the settings. The sensor runs only on demand, so the paths here that
 * change the draw flags, loading settings and switching a window, end in UpdateSensor. The manager
 * must be owned by a shared_ptr, because both the sensor handler and the display tree item are
 * built from it.
 */
#include "kernel/display/LocationMgr.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"

#include <QGeoPositionInfoSource>
#include <cmath>

// The values follow the member order of TLocationCfgRec, so a field inserted there needs its value
// at the same place here. This record also initialises FCfg and feeds the defaults of the settings
// page.
const TLocationCfgRec LocationCfgDefault = {{}, false, {16, muPoint}, 0xFF0080FF, true, {100, 2000}};

namespace {

const QString KeyDraw = QStringLiteral("Draw");
const QString KeyAutoFollow = QStringLiteral("AutoFollow");
const QString KeySize = QStringLiteral("Size");
const QString KeyColor = QStringLiteral("Color");
const QString KeyShowDistance = QStringLiteral("ShowDistance");
const QString KeyViewScaleRange = QStringLiteral("ViewScaleRange");

using R = TLocationCfgRec;
// Both loading and saving walk this table, so a setting without a row here is neither read nor
// stored. The settings page uses the same key constants, which keeps it on the same stored values.
const TCfgKey<R> LocationKeys[] = {
    {{}, KeyDraw, &R::Draw},
    {{}, KeyAutoFollow, &R::AutoFollow},
    {{}, KeySize, &R::Size},
    {{}, KeyColor, &R::Color},
    {{}, KeyShowDistance, &R::ShowDistance},
    {{}, KeyViewScaleRange, &R::ViewScaleRange},
};

// The caption and icon under which a followed position enters the view memory.
const QString AutoFollowCaption = QStringLiteral("automatická lokace");
constexpr int AutoFollowIcon = 547;

class TQtLocationSource : public ILocationSource
{
public:
    explicit TQtLocationSource(QGeoPositionInfoSource* Source) : FSource(Source) {}
    // The body runs before the members are destroyed, so Stop still finds a live FSource.
    ~TQtLocationSource() override { Stop(); }

    bool Start(const THandler& Handler) override
    {
        // Start may be called again; without this a second connection would deliver each report
        // twice. On the first call the connection is empty and disconnecting it does nothing.
        QObject::disconnect(FConnection);
        FConnection = QObject::connect(FSource.get(), &QGeoPositionInfoSource::positionUpdated, FSource.get(),
                                       [Handler](const QGeoPositionInfo& Info) {
                                           // An invalid report is dropped, so the last good
                                           // position stays.
                                           if (Info.isValid())
                                               Handler(Info.coordinate().latitude(), Info.coordinate().longitude());
                                       });
        FSource->startUpdates();
        // startUpdates returns no result, so True means only that updates were requested.
        return true;
    }

    void Stop() override
    {
        // Disconnected first, so nothing emitted while stopping reaches the handler.
        QObject::disconnect(FConnection);
        FSource->stopUpdates();
    }

private:
    std::unique_ptr<QGeoPositionInfoSource> FSource;
    QMetaObject::Connection FConnection;
};

// Both coordinates must be near zero: (0, 0) is unknown, (0, 500) is a position.
bool PositionUnknown(const TMapCoordF& p)
{
    return std::fabs(p.Y) < 1e-4 && std::fabs(p.X) < 1e-4;
}

IMapWindowsPtr MapWindows()
{
    if (!Map)
        return nullptr;
    const IMapGUIPtr gui = Map->GetGUI();
    return gui ? gui->GetMapWindows() : nullptr;
}

} // namespace

ILocationSourcePtr CreateLocationSource(QGeoPositionInfoSource* Source)
{
    if (!Source)
        return nullptr;
    return std::make_shared<TQtLocationSource>(Source);
}

ILocationSourcePtr CreateSystemLocationSource()
{
    // A failed query ends as null just like an absent sensor, and the manager then treats the
    // machine as having none.
    try {
        return CreateLocationSource(QGeoPositionInfoSource::createDefaultSource(nullptr));
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<TLocationMgr> TLocationMgr::Create(const ILocationSourcePtr& Source)
{
    return std::make_shared<TLocationMgr>(Source);
}

// Nothing is started here: weak_from_this is still empty during construction, so a handler bound
// now could never reach the manager. FSensorExists is settled here for good.
TLocationMgr::TLocationMgr(const ILocationSourcePtr& Source) : FSource(Source), FSensorExists(Source != nullptr) {}

TLocationMgr::~TLocationMgr()
{
    StopLocationSensor();
}

bool TLocationMgr::StartLocationSensor()
{
    // The manager holds the source and the source holds the handler; a shared pointer in the
    // handler would close a cycle and keep both alive.
    const std::weak_ptr<TLocationMgr> self = weak_from_this();
    try {
        return FSource->Start([self](double Latitude, double Longitude) {
            if (const auto mgr = self.lock())
                mgr->LocationChanged(Latitude, Longitude);
        });
    } catch (...) {
        // A throw counts as not started, so FSensorActive stays false and the next UpdateSensor
        // tries again.
        return false;
    }
}

// Also runs from the destructor, hence the null test and the catch: an exception leaving a
// destructor would end the program.
void TLocationMgr::StopLocationSensor()
{
    if (!FSource)
        return;
    try {
        FSource->Stop();
    } catch (...) {
        // A sensor that fails to stop has nothing more to report to us.
    }
}

bool TLocationMgr::GetWindowDraw(TWinID Index) const
{
    int w = 0;
    return WinIDIndex(Index, w) && FCfg.Draw[w];
}

void TLocationMgr::SetWindowDraw(TWinID Index, bool Value)
{
    int w = 0;
    if (!WinIDIndex(Index, w))
        return;
    // Stored before UpdateSensor, which reads the flags. Repainting is left to the caller, as
    // WDASaveValue does.
    FCfg.Draw[w] = Value;
    UpdateSensor();
}

TMapCoordF TLocationMgr::GetBorderPosition(TWinID Index) const
{
    int w = 0;
    return WinIDIndex(Index, w) ? FBorderPosition[w] : TMapCoordF();
}

// Acts only when the wanted state differs from the running one. With the mark on in two open
// windows, switching one off leaves wanted true and the sensor untouched; switching off the second
// stops it. With no window list wanted is false, so a running sensor stops.
void TLocationMgr::UpdateSensor()
{
    if (!FSensorExists)
        return;
    bool wanted = false;
    if (const IMapWindowsPtr windows = MapWindows())
        for (int w = 0; w < WinIDCount && !wanted; ++w)
            wanted = FCfg.Draw[w] && windows->GetWindow(TWinID(w));
    if (wanted == FSensorActive)
        return;
    if (wanted)
        FSensorActive = StartLocationSensor();
    else {
        StopLocationSensor();
        FSensorActive = false;
    }
}

void TLocationMgr::LocationChanged(double Latitude, double Longitude)
{
    // Outside the conversion's area the position becomes zero: unknown.
    Wgs84ToJtsk(FPosition, Latitude, Longitude);
    // The position is already stored, so a later Draw uses it even when there is nothing to
    // repaint now.
    if (!Map || !Map->GetGUI())
        return;
    RedrawMapOverlays();
    // An unknown position is no place to move the view to.
    if (!FCfg.AutoFollow || PositionUnknown(FPosition))
        return;
    const IMapWindowsPtr windows = MapWindows();
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    // While the position lies in the view scaled to 95 percent the view stays put, so the map does
    // not shift with every report.
    if (CoordInRect(FPosition, ScaleRectF(pr->Rect(), 0.95)))
        return;
    // Only the centre changes; resolution, scale and rotation are handed back as they were.
    pr->SetProjection(pr->ClientDpi(), FPosition, pr->Scale(), pr->Rotation());
    window->RedrawMap();
    window->Memory(AutoFollowCaption, AutoFollowIcon, wzIgnore);
}

void TLocationMgr::Draw(TWinID WinID, IMapCanvas& MC)
{
    int w = 0;
    if (!WinIDIndex(WinID, w))
        return;
    // Cleared before any return, so a mark that is switched off, unknown or inside the view leaves
    // no border point from an earlier paint.
    FBorderPosition[w] = TMapCoordF();
    if (!FCfg.Draw[w] || PositionUnknown(FPosition))
        return;
    const IMapProjection& pr = *MC.Projection();
    const double m = pr.MapSize(FCfg.Size);
    // The view is shrunk by the mark's size in map units, which keeps a border mark clear of the
    // edge. With a view from 0 to 1000 and m = 50 the inner range is 50 to 950, so a position at
    // 970 already gets a border mark.
    const TMapRectF inner = InflateRectF(pr.Rect(), -m, -m);
    if (CoordInRect(FPosition, inner)) {
        DrawLocationMark(MC, FPosition, FCfg.Size, 0, 0, FCfg.Color, FCfg.ShowDistance);
        return;
    }
    const TMapCoordF b = RectBorderPoint(inner, FPosition);
    FBorderPosition[w] = b;
    const float direction = DirectionAngle(b, FPosition, true);
    // Measured from the border point, not from the view's centre: with b at 950 and the position
    // at 1250 on the same line it is 300.
    double distance = CoordDistance(b, FPosition);
    if (distance < 1e-4)
        distance = 0;
    DrawLocationMark(MC, b, FCfg.Size, direction, distance, FCfg.Color, FCfg.ShowDistance);
}

void TLocationMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    LoadCfgKeys<R>(*Cfg, Section, LocationKeys, LocationCfgDefault, FCfg);
    // The loaded draw flags may differ from the previous ones, so the sensor has to be
    // reconsidered.
    UpdateSensor();
}

void TLocationMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCfgKeys<R>(*Cfg, Section, LocationKeys, FCfg);
}

void TLocationMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    // The callback is a static function, so the registration does not depend on this object's
    // lifetime.
    if (Cfg && FSensorExists)
        Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                           QStringLiteral("Moje poloha"));
}

void TLocationMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    // The page takes its defaults from the factory record, not from the current settings.
    const TLocationCfgRec& d = LocationCfgDefault;
    UniFrame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Zobrazit"), QString(), false);
    UniFrame.Check(1, 0, KeyAutoFollow, QStringLiteral("Centrovat"),
                   QStringLiteral("Automaticky vycentrovat mapové okno podle polohy, když se nalézá mimo výřez"),
                   d.AutoFollow);
    UniFrame.MapSize(2, 0, KeySize, QStringLiteral("Velikost značky"), QString(), msrPositive, d.Size);
    UniFrame.McColor(3, 0, KeyColor, QStringLiteral("Barva"), QString(), d.Color, true);
    UniFrame.Check(4, 0, KeyShowDistance, QStringLiteral("Zobrazit text"), QString(), d.ShowDistance);
    UniFrame.ScaleRange(5, 0, KeyViewScaleRange, QStringLiteral("Rozsah měřítek"),
                        QStringLiteral("Rozsah měřítek při vyhledání mojí polohy"), d.ViewScaleRange);
}

void TLocationMgr::WDADefine(const IldItemPtr& RootItem)
{
    // shared_from_this throws when the manager is not owned by a shared_ptr.
    if (FSensorExists)
        AddOverlayItem(shared_from_this(), RootItem, QStringLiteral("Location"), QStringLiteral("Poloha"),
                       QStringLiteral("paint\\location"), false);
}

bool TLocationMgr::WDALoadValue(TWdaActionType ActionType, const IldItemPtr&, TWinID WinID) const
{
    return ActionType == atDraw && GetWindowDraw(WinID);
}

void TLocationMgr::WDASaveValue(TWdaActionType ActionType, const IldItemPtr&, TWinID WinID, bool Value)
{
    if (ActionType != atDraw)
        return;
    SetWindowDraw(WinID, Value);
    // Comes after the flag is stored, so the repaint already shows or drops the mark.
    RedrawMapOverlays();
}
