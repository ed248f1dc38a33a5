#pragma once
// TOmDropper: the attribute dropper of the graphic-file layer (omDropper).
// A click on an object of a graphic file, a shared graphic file or the
// reference layer picks its display attributes up as the creation
// attributes of its kind; a click with Shift (or the right button, the mode
// has no pop-up menu) on a graphic-file object whose level permits the
// dropper gives it the attributes picked last. The mode only finds the
// object and guides the user with cursor and hint; the layer copies
// (DropperDrop, DropperFill). The gesture itself is TOmDropperBase's.
//
// Created by the dispatcher for omDropper (RegisterDropperModeClass makes
// the class known by its name). Main thread only.
#include "kernel/display/OmDropperBase.h"

class TOmDropper : public TOmDropperBase
{
public:
    TOmDropper(TOperatingModeType ModeType, TDBAction Action);

    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;

    // What lies under RP: an object to pick from (no Shift) or to fill
    // (Shift), with the hint that names it.
    TFound FindDropperObject(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift,
                             TSnapInfo& Info) override;

protected:
    void DropperPick(const TSnapInfo& Info) override;
    void DropperFill(const TSnapInfo& Info) override;
};

// Registers the mode's class by its name: the graphic-file layer's
// activation then registers it with the dispatcher for omDropper.
void RegisterDropperModeClass();
