#pragma once
// TSnapMgr: snaps a pointer position to the map as it was drawn. It never
// asks the layers for data at snap time: while a map window redraws, every
// object drawn registers itself (ObjectAdd) and the polylines of its shape
// (OutlineAdd), and a snap is a search over those plain coordinates. The
// manager also starts and finishes the intersection and interpolation
// constructions and finds the edges that the follow-contour construction
// walks along. Its settings live in the section the configuration manager
// gives ("Modes\Snap"). Main thread only.
#include "kernel/base/MapServices.h"

#include <array>
#include <vector>

struct TSnapCfg
{
    // The standing mode.
    TSnapMode SnapMode = smPoint;
    // The mode of the next snap.
    TSnapMode SnapOnce = smPoint;
    TSnapDismountDef DismountDef;
    // The outlines offered by the running modes take part in snapping.
    bool OperatingModes = true;
};

class ICfgUniFrame;

class TSnapMgr : public ISnapMgr
{
public:
    // Entries a window's memory holds at most.
    static constexpr int MaxOutlines = 200000;
    // The texts of the modes, in their order.
    static const std::array<QString, SnapModeCount>& SnapModeCaptions();
    static void CfgActivate(ICfgUniFrame& Frame);

    TSnapMgr();
    TSnapMgr(const TSnapMgr&) = delete;
    TSnapMgr& operator=(const TSnapMgr&) = delete;

    void SetSnapMode(TSnapMode Mode) override;
    TSnapMode GetSnapMode() override { return FCfg.SnapMode; }
    TSnapMode GetSnapOnce() override { return FCfg.SnapOnce; }
    void SetSnapOnce(TSnapMode Mode) override;
    // Definition kinds other than the three answer true.
    bool GetDismountDef(uint8_t Def) override;
    TSnapDismountDef GetDismountDefs() override { return FCfg.DismountDef; }
    bool GetOperatingModes() override { return FCfg.OperatingModes; }
    bool GetOutlineReduced(TWinID WinId) override;
    void SetOutlineReduced(TWinID WinId, bool Value) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;

    bool Snap(TWinID WinId, const std::shared_ptr<IMapProjection>& Projection, const TMapCoordF& RP,
              TSnapInfo& Info, TMapCoordF& Snapped) override;
    void OutlineClear(TWinID WinId) override;
    // The window number is not used.
    void ObjectAdd(TWinID WinId, const TSnapInfo& Info) override;
    // Ignored without an active object and when the memory is full.
    void OutlineAdd(TWinID WinId, const TDynCoordIArray& Line, bool AutoClose) override;
    int OutlineCount(TWinID WinId) override;
    void ObjectDelete(TWinID WinId, const TSnapInfo& Info) override;
    bool NearOutline(TWinID WinId, const TMapCoordF& P, TAbscissa& A) override;
    bool FollowEdge(TWinID WinId, const TAbscissa& A, TAbscisses& Lines, double& Len) override;

    // The info of the object whose outlines are being registered.
    const TSnapInfo& ActiveInfo() const { return FActiveInfo; }

private:
    // One registered polyline: Count vertices from First in the window's
    // coordinate buffer; AutoClose joins the last to the first.
    struct TOutlineEntry
    {
        TSnapInfo Info;
        int First = 0;
        int Count = 0;
        bool AutoClose = false;
    };
    // A window's memory: the entries in registration order over one flat
    // buffer of millimetre coordinates, so that a redraw fills two arrays
    // and a snap walks them without allocating.
    struct TOutline
    {
        std::vector<TOutlineEntry> Entries;
        std::vector<TMapCoordI> Coords;
        bool Reduced = false;
    };
    struct TFound
    {
        int Entry = -1;
        TMapCoordF P1;
        TMapCoordF P2;
        double D = 0;
        double E = 0;
    };
    class TIdentCache;

    // The memory of a valid window; null (and a log line naming Operation)
    // for a number that names no window.
    TOutline* Window(TWinID WinId, const char* Operation);
    const TOutline* Window(TWinID WinId, const char* Operation) const
    {
        return const_cast<TSnapMgr*>(this)->Window(WinId, Operation);
    }
    bool NearPoint(const TOutline& O, TIdentCache& Ident, const TMapCoordF& Mouse, double Limit,
                   TFound& Found) const;
    bool NearAbscissa(const TOutline& O, TIdentCache& Ident, const TMapCoordF& Mouse, double Limit,
                      TFound& Found) const;
    bool NearCross(const TOutline& O, TIdentCache& Ident, const TMapCoordF& Mouse, const TAbscissa& S,
                   double Limit, TMapCoordF& X) const;
    // Adds the running modes' outlines as the pseudo-object "OMD".
    void AddModeOutlines(TWinID WinId);
    void RemoveModeOutlines(TWinID WinId);
    bool SnapBy(TWinID WinId, TOutline& O, const std::shared_ptr<IMapProjection>& Projection, const TMapCoordF& Mouse,
                double Tol, TSnapInfo& Info, TMapCoordF& Snapped);

    TSnapCfg FCfg;
    TSnapInfo FActiveInfo;
    std::array<TOutline, WinIDCount> FOutline;
};
using TSnapMgrPtr = std::shared_ptr<TSnapMgr>;
