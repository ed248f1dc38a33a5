#pragma once
// TLayerVidCfg: the per-user settings of the video passport layer
// ("Layers\VID"): which video manager is active, how the track objects are
// drawn and identified, how the video viewer behaves and how the video mark
// of the video mode looks. It loads and saves itself, registers its five
// pages and declares the layer's item of the layer-display tree. Main
// thread only.
#include "kernel/base/services/LayerVID.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/video/VidObjPointCfg.h"
#include "kernel/layers/LayerCfgBase.h"

#include <memory>

class ICfgUniFrame;

// The mark's point look and definition: only the defaults are kept here;
// the live settings are those of the mark configuration.
struct TVidPointCfg
{
    int32_t DefNumber = 0;
    TPointCfg PointCfg;
};

struct tLayerVidCfgRec
{
    TMapScaleRange ScaleRange;
    TLayerRenderQuality RenderQuality = lrqCommon;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    QString ActVidMgrName;
    TVideoViewer VideoViewer;
    TVidPointCfg MarkAttr;
    tVideoAttribute VideoAttribute;
    bool AutoShiftView = false;
    int32_t MarkRefreshRate = 0;
};

class TLayerVidCfg : public TSwitchedRecordCfg<tLayerVidCfgRec>,
                     public virtual ILayerVidCfg,
                     public std::enable_shared_from_this<TLayerVidCfg>
{
public:
    static std::shared_ptr<TLayerVidCfg> Create() { return TLayerConfig::Create<TLayerVidCfg>(); }
    // The one default record: loading, the pages and the mark take it.
    static const tLayerVidCfgRec& Defaults();
    static inline const QString Caption = QStringLiteral("Videopasport");
    static inline const QString LayerItem = QStringLiteral("Layer");
    // The bounds of the mark's refresh period on its page, which loading
    // keeps a stored value within.
    static constexpr int32_t MinMarkRefreshRate = 1;
    static constexpr int32_t MaxMarkRefreshRate = 1000;

    // ---- ILayerConfig ------------------------------------------------------
    // The empty configuration of Table with the palette of "VIDEO_DEF" and,
    // for a named table, its link table; SharingName is not used.
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerVidCfg ------------------------------------------------------
    QString GetActVidMgrName() override { return FCfg.ActVidMgrName; }
    void SetActVidMgrName(const QString& Value) override { FCfg.ActVidMgrName = Value; }
    TVideoViewer GetVideoViewer() override { return FCfg.VideoViewer; }
    void SetVideoViewer(const TVideoViewer& Value) override { FCfg.VideoViewer = Value; }
    std::shared_ptr<IVidObjPointCfg> GetMarkCfg() override { return FMarkCfg; }
    tVideoAttribute GetVideoAttribute() override { return FCfg.VideoAttribute; }
    void SetVideoAttribute(const tVideoAttribute& Value) override { FCfg.VideoAttribute = Value; }
    bool GetAutoShiftView() override { return FCfg.AutoShiftView; }
    void SetAutoShiftView(bool Value) override { FCfg.AutoShiftView = Value; }
    int32_t GetMarkRefreshRate() override { return FCfg.MarkRefreshRate; }
    void SetMarkRefreshRate(int32_t Value) override { FCfg.MarkRefreshRate = Value; }
    TMapScaleRange GetScaleRange() override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FCfg.ScaleRange = Value; }

    // ---- the pages ----------------------------------------------------------
    void BaseConfigurationActivate(ICfgUniFrame& Frame);
    void VideoViewerActivate(ICfgUniFrame& Frame);
    void VideoAttribLineActivate(ICfgUniFrame& Frame);
    void VideoAttribPointActivate(ICfgUniFrame& Frame);

    // ---- the layer-display tree ---------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

    std::shared_ptr<TVidObjPointCfg> MarkCfg() const { return FMarkCfg; }

protected:
    TLayerVidCfg() : TSwitchedRecordCfg(ltVid) {}
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    std::shared_ptr<TVidObjPointCfg> FMarkCfg;
};
using TLayerVidCfgPtr = std::shared_ptr<TLayerVidCfg>;
