#pragma once
// The identification manager: finds the map objects within a rectangle of a
// map window by asking each chosen layer of the window, topmost first, to
// add its objects to one list, as a tracked process (or within the one that
// runs). It also keeps the scales at which a map window shows quick
// information about the drawing under the pointer. Settings in
// "Modes\Ident"; main thread only.
//
// A library of its own above the map objects, whose object list it hands out.
#include "kernel/base/MapServices.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QImage>

class ICfgUniFrame;

struct TIdentCfg
{
    TMapScaleRange QuickInfoRange;
};

class TIdentMgr : public IIdentMgr
{
public:
    // The range is 0 to 0 until the configuration is loaded.
    TIdentMgr() = default;

    TMapScaleRange GetQuickInfoRange() const override { return FCfg.QuickInfoRange; }
    // Never null. An empty set of layers gives an empty list without a
    // process; an error inside a layer is shown and the list keeps what was
    // found before it. The cursor, the process and the hidden canvas are
    // always put back.
    std::shared_ptr<IMapObjects> Ident(TWinID WinID, const std::shared_ptr<IMapProjection>& Pr,
                                       const TMapRectF& Rect, const TLayerSet& Layers) override;
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    // A missing key gives 0 to 2000.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Identifikace".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);

private:
    TIdentCfg FCfg;
    // The hidden picture, kept for the next identification while the
    // window's size holds; busy while an identification draws on it.
    QImage FPicture;
    bool FPictureBusy = false;
};
