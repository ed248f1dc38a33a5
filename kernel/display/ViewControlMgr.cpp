/*
 * Keeps the zoom and view settings in step between storage, memory and the settings page, and fits
 * the active window to what the running mode works on. Loading, saving and the page share the same
 * keys, and loading and the page also share one set of defaults, so a setting has to be changed in
 * all of these places together. The page works with keys and defaults and does not touch the
 * loaded settings here. ViewActive takes just the view scale range from them, so the configuration
 * has to be loaded before its limits count.
 */
#include "kernel/display/ViewControlMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

#include <cmath>

// The values are positional and follow the field order of TViewControlCfg; a field inserted in the
// struct shifts them. The view range {200, 0} has 0 as its upper end, the value ViewActive also
// uses for a range without a limit.
const TViewControlCfg ViewControlCfgDefault{{1, 500000}, 2.0, true, false, {200, 0}, 20, true};

namespace {

// These texts are the stored names of the settings. Renaming one makes existing configurations
// miss it, and the setting then falls back to its default.
const QString KeyZoomScaleRange = QStringLiteral("ZoomScaleRange");
const QString KeyZoomKoef = QStringLiteral("ZoomKoef");
const QString KeyIntelligentUnzoom = QStringLiteral("IntelligentUnzoom");
const QString KeyZoomDestination = QStringLiteral("ZoomDestination");
const QString KeyViewScaleRange = QStringLiteral("ViewScaleRange");
const QString KeyMemorySteps = QStringLiteral("MemorySteps");
const QString KeyMemoryPictures = QStringLiteral("MemoryPictures");

// A view is fitted with this much room around the rectangle.
constexpr double ViewMargin = 1.05;
// The caption, icon and memory mark of the recorded view.
const QString ViewCaption = QStringLiteral("vybrané objekty");
constexpr int ViewIcon = 31;
// The resolution of a screen when no paint manager says otherwise.
constexpr double ScreenDpi = 96;

// Looks at the position of the corners, not at the size: both must lie within 0.0001 of the origin
// on each axis. The angle plays no part.
bool IsEmptyRect(const TMapRectF& R)
{
    return std::fabs(R.P1.Y) < 0.0001 && std::fabs(R.P1.X) < 0.0001 && std::fabs(R.P2.Y) < 0.0001 &&
           std::fabs(R.P2.X) < 0.0001;
}

} // namespace

// Overwrites every field, so nothing of an earlier load remains. Cfg must not be null, unlike in
// RegisterConfiguration, which accepts null and then does nothing.
void TViewControlMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const TViewControlCfg& d = ViewControlCfgDefault;
    FCfg.ZoomScaleRange = Cfg->ReadMapScaleRange(Section, KeyZoomScaleRange, d.ZoomScaleRange);
    FCfg.ZoomKoef = Cfg->ReadFloat(Section, KeyZoomKoef, d.ZoomKoef);
    FCfg.IntelligentUnzoom = Cfg->ReadBoolean(Section, KeyIntelligentUnzoom, d.IntelligentUnzoom);
    FCfg.ZoomDestination = Cfg->ReadBoolean(Section, KeyZoomDestination, d.ZoomDestination);
    FCfg.ViewScaleRange = Cfg->ReadMapScaleRange(Section, KeyViewScaleRange, d.ViewScaleRange);
    FCfg.MemorySteps = Cfg->ReadInteger(Section, KeyMemorySteps, d.MemorySteps);
    FCfg.MemoryPictures = Cfg->ReadBoolean(Section, KeyMemoryPictures, d.MemoryPictures);
}

// Writes the fields as they stand; called before the first load it would store zeros instead of
// the defaults.
void TViewControlMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteMapScaleRange(Section, KeyZoomScaleRange, FCfg.ZoomScaleRange);
    Cfg->WriteFloat(Section, KeyZoomKoef, FCfg.ZoomKoef);
    Cfg->WriteBoolean(Section, KeyIntelligentUnzoom, FCfg.IntelligentUnzoom);
    Cfg->WriteBoolean(Section, KeyZoomDestination, FCfg.ZoomDestination);
    Cfg->WriteMapScaleRange(Section, KeyViewScaleRange, FCfg.ViewScaleRange);
    Cfg->WriteInteger(Section, KeyMemorySteps, FCfg.MemorySteps);
    Cfg->WriteBoolean(Section, KeyMemoryPictures, FCfg.MemoryPictures);
}

void TViewControlMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                            const QString& Description)
{
    // The page callback is static, so the registration holds no reference to this manager.
    if (Cfg)
        Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                           QStringLiteral("Ovládání výřezu"));
}

void TViewControlMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TViewControlCfg& d = ViewControlCfgDefault;
    UniFrame.ScaleRange(0, 0, KeyZoomScaleRange, QStringLiteral("Maximální rozsah měřítka"), QString(),
                        d.ZoomScaleRange);
    UniFrame.Float(1, 0, KeyZoomKoef, QStringLiteral("Koeficient zvětšení lupy"), QString(), 1.01, 9.99, 0.1, 2, 80,
                   QStringLiteral("x"), d.ZoomKoef);
    UniFrame.Check(2, 0, KeyIntelligentUnzoom, QStringLiteral("Inteligentní zmenšení"), QString(),
                   d.IntelligentUnzoom);
    UniFrame.Check(3, 0, KeyZoomDestination, QStringLiteral("Vynucení zadání cílového okna pro zoom"), QString(),
                   d.ZoomDestination);
    UniFrame.ScaleRange(4, 0, KeyViewScaleRange, QStringLiteral("Rozsah měřítka pro přesun výřezu"), QString(),
                        d.ViewScaleRange);
    UniFrame.Numeric(5, 0, KeyMemorySteps, QStringLiteral("Počet zapamatovaných výřezů"), QString(), 0, 1000, 5, 60,
                     QString(), d.MemorySteps);
    UniFrame.Check(6, 0, KeyMemoryPictures, QStringLiteral("Zapamatovávat náhledy"), QString(), d.MemoryPictures);
}

void TViewControlMgr::ViewActive()
{
    if (!Map)
        return;
    const IMapOMDPtr omd = Map->GetOMD();
    const IOperatingModePtr mode = omd ? omd->GetRunningMode(omd->ActiveMode()) : nullptr;
    if (!mode)
        return;
    const IMapGUIPtr gui = Map->GetGUI();
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    // A projection here implies that gui and window were found as well, because a miss at any step
    // turns the later ones null. The code below uses both without another test.
    if (!pr)
        return;
    // The mode is asked for its rectangle at the opposite of the window's rotation, and the sign
    // is turned back in the result. With a window at 30 the question is -30, and an answer with
    // angle -30 becomes 30.
    TMapRectF rect = mode->ActiveRect(-pr->Rotation());
    rect.Angle = -rect.Angle;
    if (IsEmptyRect(rect))
        return;
    // Enlarged after the empty test, on the sides of the rectangle: 200 by 100 becomes 210 by 105.
    rect = ScaleRectF(rect, ViewMargin);
    // The definition editor shows its definitions at any scale.
    TMapScaleRange range = gui->GUIKind() != 0 ? TMapScaleRange{0, 0} : FCfg.ViewScaleRange;
    // The lower end is raised in the local copy, not in the settings: {0, 0} becomes {1, 0}, while
    // {200, 0} stays as it is.
    if (range.Min < 1)
        range.Min = 1;
    const IPaintMgrPtr paint = Map->GetPaint();
    // The projection has to be changed before the redraw, which otherwise would still show the old
    // cut-out.
    pr->SetProjection(paint ? paint->GetMonitorResolution() : ScreenDpi, rect, range);
    window->RedrawMap();
    window->Memory(ViewCaption, ViewIcon, wzClear);
}
