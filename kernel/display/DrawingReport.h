#pragma once
// The drawing report: a block of messages over the top-left corner of a map
// window. Problems met while drawing (a layer that failed) stay on the map
// until the window empties the report before its next redraw. The last 20
// messages are kept; the block is switched per window, in the settings
// ("Paint\DrawingReport") and in the layer display tree ("Zprávy").
#include "kernel/display/OverlayMgr.h"

#include <array>

struct TDrawingReportCfgRec
{
    TWindowCheck Draw{};
    uint32_t Color = 0;
    TMapSize Height;
    // A halo in the map's background colour behind the text.
    bool Shade = false;
    friend bool operator==(const TDrawingReportCfgRec&, const TDrawingReportCfgRec&) = default;
};

// The factory settings: every window, red, 10 points, shaded.
extern const TDrawingReportCfgRec DrawingReportCfgDefault;

class IDrawingReportMgr : public IOverlayMgr
{
public:
    // A message of one or more lines separated by "<BR>".
    virtual void Add(const QString& aMessage) = 0;
    virtual void Clear() = 0;
};
using IDrawingReportMgrPtr = std::shared_ptr<IDrawingReportMgr>;

class TDrawingReportMgr : public IDrawingReportMgr, public std::enable_shared_from_this<TDrawingReportMgr>
{
public:
    static constexpr int MessagesMax = 20;

    TDrawingReportMgr() = default;

    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Zprávy".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);
    void WDADefine(const IldItemPtr& RootItem) override;
    void Draw(TWinID WinID, IMapCanvas& MC) override;
    void Add(const QString& aMessage) override;
    void Clear() override { FMessagesCount = 0; }

    const TDrawingReportCfgRec& Cfg() const { return FCfg; }
    void SetCfg(const TDrawingReportCfgRec& Value) { FCfg = Value; }
    // Messages added since the last Clear (may exceed MessagesMax).
    int MessagesCount() const { return FMessagesCount; }
    // The rows the block shows, top first: the count of the dropped
    // messages when there are any, then the lines of the kept ones.
    QStringList Rows() const;

    // The drawing switch of a window.
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID) const;
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

private:

    std::array<QString, MessagesMax> FMessages;
    int FMessagesCount = 0;
    TDrawingReportCfgRec FCfg = DrawingReportCfgDefault;
};
