#pragma once
// TOmGrfAlign: the align mode (omGrfAlign). The user chooses one horizontal
// and one vertical rule on the align tool bar; the mode shows the objects of
// the graphic-file layer's working set where the rules put them and, once
// accepted (each moved copy passed by the application when its starter asks
// for it), hands the rules back through the end callback. The layer moves
// and stores the objects with the same computation (GrfAlign.h). The mode
// never changes the objects it is given.
//
// Created by the dispatcher for omGrfAlign (RegisterGrfAlignModeClass makes
// the class known by its name). Main thread only.
#include "kernel/display/MapOperatingMode.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "kernel/objects/GrfAlign.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <memory>

class TOmGrfAlign : public TOperatingMode, public IOMGrfAlign
{
public:
    // The colour of the frame and the marks while another mode runs above.
    static constexpr uint32_t InactiveColor = 0x78808080;

    TOmGrfAlign(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMGrfAlign -----------------------------------------------------------------
    void SetCallBack(const TGrfAlignCallBack& Value) override { FCallBack = Value; }
    TGrfAlignCallBack GetCallBack() const override { return FCallBack; }
    void Assign(const IMapObjectsPtr& Objects, const TGrfDrawCfg& Cfg, const TMapRectF& Rect,
                const TMapRectF& RectFirst, const TMapRectF& RectLast) override;
    void SetAllowAcceptObject(bool Value) override { FAllowAcceptObject = Value; }
    bool GetAllowAcceptObject() const override { return FAllowAcceptObject; }
    TGrfHorzAlign GetHorzAlign() const override { return FAlign.HorzAlign; }
    // The rule in force chosen again switches it off.
    void SetHorzAlign(TGrfHorzAlign Value) override;
    TGrfVertAlign GetVertAlign() const override { return FAlign.VertAlign; }
    void SetVertAlign(TGrfVertAlign Value) override;

    // ---- the mode ----------------------------------------------------------------------
    bool CanFinish() override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return true; }
    TMapCoordF ActiveCoord() override { return {}; }
    bool CanAccept() override;
    bool CanClear() override { return !AlignIsNone(FAlign); }
    void Accept() override;
    void Clear() override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for tests ----------------------------------------------------------------
    const TGrfAlign& Align() const { return FAlign; }
    bool Active() const { return FActive; }
    bool Ok() const { return FOk; }
    // Whether more objects are held than the layer draws one by one: a
    // count text stands in for them.
    bool AboveDrawLimit() const;

private:
    uint32_t ActiveColor(uint32_t Color) const { return FActive ? Color : InactiveColor; }

    bool FActive = false;
    TGrfAlignCallBack FCallBack;
    bool FOk = false;
    TGrfAlign FAlign;
    IMapObjectsPtr FObj;
    TGrfDrawCfg FCfg;
    bool FAllowAcceptObject = false;
};

// Registers the mode's class by its name: the graphic-file layer's
// activation then registers it with the dispatcher for omGrfAlign.
void RegisterGrfAlignModeClass();
