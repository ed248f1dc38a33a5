#pragma once
// What the text and the dimension modes ask of the program around them: the
// graphic-file layer's application, the pointer tolerance of a window, the
// sound, the shift state of a pointer event and the main window's status
// line. Only for the modes' own sources.
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/SoundMgr.h"

#include <cmath>

namespace editsupport {

// The null coordinate: both values below the geometry's tolerance.
inline bool Unset(const TMapCoordF& P)
{
    return std::fabs(P.Y) < GeomTolerance && std::fabs(P.X) < GeomTolerance;
}

inline IGrfAppInterfacePtr App()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? grf->GetApp() : nullptr;
}

// The dispatcher's sensitivity in pixels of MapWin, as a map length.
inline double Tolerance(const IMapWindowPtr& MapWin)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    return SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (pr ? pr->OnePixelSize() : 0);
}

inline void Beep(TBeepType Type)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Type);
}

inline TShiftState ShiftState(bool Shift)
{
    TShiftState state;
    if (Shift)
        state.Keys = Qt::ShiftModifier;
    return state;
}

inline void ShowStatus(const QString& Text)
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

} // namespace editsupport
