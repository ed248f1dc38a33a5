#include "kernel/modes/EditModeSupport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"

#include <cmath>

namespace EditModeSupport {

TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    return unsigned(s) < SmallSizes.size() ? s : isNormal;
}

std::shared_ptr<IXORCanvas> XorCanvasOf(const std::shared_ptr<IMapWindow>& MapWin)
{
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    return window ? window->GetXorCanvas() : nullptr;
}

int16_t Cursor(const char* Name)
{
    return MapCursor(QString::fromLatin1(Name));
}

bool SameCoord(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::fabs(A.Y - B.Y) < GeomTolerance && std::fabs(A.X - B.X) < GeomTolerance;
}

bool Exists(const TLines& Elements, int E)
{
    return E >= 0 && E < Elements.size();
}

QString LengthText(double Length)
{
    return FloatToStrGrouped(1, false, Length) + QStringLiteral(" m");
}

TCoordFormat CoordFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetCoordFormat() : cfJTSKmm;
}

} // namespace EditModeSupport
