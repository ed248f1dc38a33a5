#pragma once
// What the layers' per-user configurations store alike: the names of the
// keys every layer writes ("Draw", "Ident", "ScaleRange", "RenderQuality"),
// the section of a part of the configuration, the switch of every map window
// and, for a configuration that keeps its "Draw" and "Ident" switches in its
// own record, the answers of ILayerConfig over them. Main thread only.
#include "kernel/base/WindowChecks.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/layer/LayerConfig.h"

#include <QString>
#include <memory>

namespace layercfg {

inline const QString DrawKey = QStringLiteral("Draw");
inline const QString IdentKey = QStringLiteral("Ident");
inline const QString ScaleRangeKey = QStringLiteral("ScaleRange");
inline const QString RenderQualityKey = QStringLiteral("RenderQuality");
inline constexpr TWindowCheck AllWindows = {true, true, true, true};

// Section\Sub, also for an empty Sub (unlike CfgKeySection): the layers
// have always stored their parts so.
inline QString sub(const QString& Section, const QString& Sub)
{
    return Section + QLatin1Char('\\') + Sub;
}

// Registers the layer's one page under Section: Self's
// ConfigurationActivated fills it while Self lives.
template <class TSelf>
void RegisterPage(TSelf& Self, ICfgReg& Cfg, const QString& Section, const QString& Description,
                  const QString& Caption)
{
    const std::weak_ptr<TSelf> self = Self.weak_from_this();
    Cfg.RegisterFrame(Section, Description,
                      TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                          if (const auto cfg = self.lock())
                              cfg->ConfigurationActivated(Frame);
                      }),
                      Caption);
}

} // namespace layercfg

// A configuration whose "Draw" and "Ident" switches of the map windows sit
// in its own record: it names them, the base answers for them.
class TSwitchedLayerCfg : public TLayerConfig
{
public:
    bool GetDraw(TWinID WinID) override { return WindowChecked(DrawSwitches(), WinID); }
    void SetDraw(TWinID WinID, bool Value) override { SetWindowChecked(DrawSwitches(), WinID, Value); }
    bool GetIdent(TWinID WinID) override { return WindowChecked(IdentSwitches(), WinID); }
    void SetIdent(TWinID WinID, bool Value) override { SetWindowChecked(IdentSwitches(), WinID, Value); }

protected:
    using TLayerConfig::TLayerConfig;
    virtual TWindowCheck& DrawSwitches() = 0;
    virtual TWindowCheck& IdentSwitches() = 0;
};
