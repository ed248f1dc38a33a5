#pragma once
// The definition editor's dropper (omDropper while the editor is open):
// the droppers' gesture over the objects of the edited definition. A pick
// keeps the object's attributes as the creation attributes of its kind; a
// fill (with Shift) gives the object those of the kind picked last, as one
// step of the editor's undo memory. Main thread only.
#include "kernel/display/OmDropperBase.h"

class TOmMyDropper : public TOmDropperBase
{
public:
    using TOmDropperBase::TOmDropperBase;

protected:
    TFound FindDropperObject(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift,
                             TSnapInfo& Info) override;
    // The editor's window holds only the definition's objects.
    TSnapInfo ObjectAt(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Fill) override;
    void DropperPick(const TSnapInfo& Info) override;
    void DropperFill(const TSnapInfo& Info) override;
};

// Registers the class "TOmMyDropper", which the definition editor runs with
// "Mode" for its own dropper.
void RegisterMyDropperModeClass();
