#pragma once
// TLocalizationMgr: the registry's location search ("Localization" slot).
// Localising an object brings it into view in the active map window (a new
// window when none is active): centred at a fixed or limited scale when it
// is a point, else fitted with a margin; the view enters the window's view
// memory and the object flashes. Depending on the setting "Memory" the
// object is remembered among the found objects, which every repaint of a
// map window draws over the map; without remembering it is drawn once into
// the window. On top of that: a point of the national grid or of WGS84
// typed by the user, and a text searched in the map layers. Settings in
// "Modes\Localization", the last typed point in the user's "Forms\LocCoord".
//
// It uses map objects, map windows, the layers and the input dialog, so it
// lives in a library of its own above the layers; start-up creates it by
// its class name. Main thread only.
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/MapWindowDrawIntf.h"

#include <array>
#include <memory>
#include <optional>

class ICfgUniFrame;
class IGrfObject;
class IMapObjects;
class IMapProjection;
class IObjLine;

struct TLocalizationCfg
{
    TLocalizationMemory Memory = lmNone;
    TMapScaleRange ScaleRange;
    TLayerSet FindLayers;
    int32_t FindTextMax = 0;
};

// The captions of the remembering choices, in the order of the enumeration.
extern const std::array<QString, lmAll + 1> LocalizationMemoryNames;
// The layer types whose layers search texts, in layer-type order: the only
// ones offered in the settings and asked by FindText.
extern const std::array<TLayerType, 14> TextSearchLayers;

// A point typed as text, the cross's label and the caption of its view.
struct TTypedPoint
{
    TMapCoordF Point;
    QString Label;
    QString Caption;
};

class TLocalizationMgr : public ILocalizationMgr, public ILocalizationSearch, public ILocalizationDraw
{
public:
    // The list of remembered objects is empty; the settings stay zero until
    // LoadConfiguration.
    TLocalizationMgr();

    // ---- ILocalizationMgr ------------------------------------------------------------
    std::shared_ptr<IMapObjects> GetObj() override { return FObj; }
    std::shared_ptr<IGrfObject> GetLastObj() override { return FLastObj; }
    TLocalizationMemory GetMemory() override { return FCfg.Memory; }
    void SetMemory(TLocalizationMemory Value) { FCfg.Memory = Value; }
    TMapScaleRange GetScaleRange() override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) { FCfg.ScaleRange = Value; }
    TLayerSet GetFindLayers() const { return FCfg.FindLayers; }
    int32_t GetFindTextMax() override { return FCfg.FindTextMax; }
    void ExcludeLayer(TLayerType Layer) override { FExcluded.Include(Layer); }
    TLayerSet ExcludedLayers() override { return FExcluded; }
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    // A stored "Memory" outside the choices reads as lmNone. "FindLayers" is
    // written for other readers but never read back: the per-layer keys
    // "FindLayer" + sign (default on) decide.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Vyhledat".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);

    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override;
    void Localize(const QString& Caption4p, const std::shared_ptr<IGrfObject>& GrfObj) override;
    // Every remembered object in one view at the window's rotation; no
    // flashing.
    void ShowLocalized() override;
    // A point outside the working rectangle is refused with a warning: the
    // grid search ends, the WGS84 one asks again.
    void LocateJtsk() override;
    void LocateWgs84() override;
    // A point of the national grid ("743000 1043000": Y and X in metres, in
    // either order, with or without minus signs, a decimal comma or point)
    // or of WGS84 ("50,0875 14,4213", "50°5'15'' 14°25'16''", latitude
    // first or last) typed as one text; empty for any other text. Two whole
    // numbers below the grid's are no point: they are searched as text.
    static std::optional<TTypedPoint> ReadTypedPoint(const QString& Text);
    // Shows the point Text names in the active map window under its cross,
    // or warns that it lies outside the working rectangle; false when Text
    // names no point.
    bool LocateText(const QString& Text) override;
    // The layers of the window's drawing order from the topmost down, those
    // not chosen in "FindLayer…" skipped, until one answers lrAbort. An
    // error of a layer is shown and what was found before it is returned.
    // The cursor and the process are put back on every way out.
    std::shared_ptr<IMapObjects> FindText(TWinID WinID, const QString& Text) override;
    // Each remembered object in the located mode, one process step each,
    // until the process is aborted.
    void Draw(IMapCanvas& MC) override;

    // ---- ILocalizationSearch: a map object that is no graphic object is
    // only forgotten as the last one ----------------------------------------------------
    void Localize(const std::shared_ptr<IMapObject>& MapObject) override;

    // ---- ILocalizationDraw ----------------------------------------------------------------
    bool HasFoundObjects() override;
    void DrawFoundObjects(TWinID WinID, IMapCanvas& MapCanvas) override;

    // The cross that marks a typed point: two 10 m strokes through P, the
    // label Label (lines broken by "\r") moved by (0, 2), on the work table
    // of the graphic-file layer when there is one.
    static std::shared_ptr<IObjLine> NewMarker(const TMapCoordF& P, const QString& Label);

private:
    // Sets the view of Projection on Rect as localising does: a point is
    // centred at the lowest scale of the range (or the current scale held
    // within it), anything larger fitted with a margin of 5 %.
    void ShowRect(IMapProjection& Projection, const TMapRectF& Rect) const;

    TLocalizationCfg FCfg;
    TLayerSet FExcluded;
    std::shared_ptr<IMapObjects> FObj;
    std::shared_ptr<IGrfObject> FLastObj;
};
