#pragma once
// Routines over the operating-mode dispatcher that its users share.
#include "kernel/base/services/MapOMD.h"

// Identification only reads the map: a command that writes ends it before
// it starts instead of being refused. False when the identification runs on
// top and would not end.
inline bool EndIdentification(IMapOMD& Omd)
{
    return Omd.ActiveMode() != omIdent || Omd.ModeDeactivate(omIdent);
}
