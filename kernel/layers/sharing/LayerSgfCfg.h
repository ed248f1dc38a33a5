#pragma once
// The per-user settings of the sharing layer: per map window whether the
// layer and each sharing draw and identify, the drawing order of the
// sharings, the view-scale range and the render quality; and, taken from the
// definitions rather than from the user, the display settings of every
// graphic file of every sharing. The flags and orders are stored by a number
// made from the sharing's name, so that they follow a sharing whatever its
// index. Main thread only.
#include "kernel/base/WindowChecks.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/sharing/LayerSgfIntf.h"
#include "kernel/layers/LayerCfgBase.h"

#include <array>
#include <functional>

class ICfgUniFrame;
class ICfgDrawIdentTreeFrame;

struct TLayerSgfSharingCfg
{
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    QList<IGrfFileCfgPtr> FileCfg;
};

struct TLayerSgfCfgRec
{
    TMapScaleRange ScaleRange{0, 20000};
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TLayerRenderQuality RenderQuality = lrqCommon;
    QList<TLayerSgfSharingCfg> Sharing;
    std::array<QList<int>, 4> Order;
};

class TLayerSgfCfg : public TSwitchedRecordCfg<TLayerSgfCfgRec>,
                     public virtual ILayerSgfCfg,
                     public std::enable_shared_from_this<TLayerSgfCfg>
{
public:
    static std::shared_ptr<TLayerSgfCfg> Create() { return TLayerConfig::Create<TLayerSgfCfg>(); }

    static inline const QString SharingSub = QStringLiteral("Sharing");
    static inline const QString SharingsDescription = QStringLiteral("Jednotlivá sdílení");

    // The sharings the configuration belongs to; without it the layer the
    // layer manager holds for ltSgf.
    void SetLayer(const std::weak_ptr<ILayerSgf>& Layer) { FLayer = Layer; }

    // ---- TLayerConfig ---------------------------------------------------
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerSgfCfg ---------------------------------------------------
    TMapScaleRange GetScaleRange() const override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FCfg.ScaleRange = Value; }
    bool GetSharingDraw(int Sharing, TWinID WinID) const override;
    bool GetSharingIdent(int Sharing, TWinID WinID) const override;
    QList<int> GetSharingOrder(TWinID WinID) const override;
    void SetSharingOrder(TWinID WinID, const QList<int>& Order) override;
    void SetSharingDraw(int Sharing, TWinID WinID, bool Value) override;
    void SetSharingIdent(int Sharing, TWinID WinID, bool Value) override;
    int GetSharingIndex(const QString& Name) const override;
    IGrfFileCfgPtr GetSharingFileCfg(int Sharing, int File) const override;
    int GetSharingFileIndex(int Sharing, const QString& TableName) const override;
    bool FindFile(const QString& SharingName, const QString& TableName, int& FileIndex,
                  int& SharingIndex) const override;

    // Builds the per-sharing settings again for the layer's current list
    // from the stored flags and orders last loaded (the layer may read its
    // sharings after the user's settings were loaded).
    void SharingsChanged();

    // The pages' fillers and the display tree's handlers by item.
    void ConfigurationActivated(ICfgUniFrame& Frame);
    void SharingsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    TWdaOrder WDALoadOrder(const IldItemPtr& Item, TWinID WinID);
    void WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order);

protected:
    TLayerSgfCfg() : TSwitchedRecordCfg(ltSgf) {}
    friend class TLayerConfig;

private:
    ILayerSgfPtr Layer() const;
    TLayerSgfSharingCfg* SharingAt(int Sharing);
    const TLayerSgfSharingCfg* SharingAt(int Sharing) const;

    std::weak_ptr<ILayerSgf> FLayer;
    // The stored per-sharing flags and the orders of whole keys.
    TWindowCheckArray FStoredDraw, FStoredIdent;
    std::array<TIntegerDynArray, 4> FStoredOrder;
};
using TLayerSgfCfgPtr = std::shared_ptr<TLayerSgfCfg>;
