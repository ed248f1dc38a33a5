/*
 * Answers whether the calling thread can use a service, reading its registry anew on each call and
 * taking an empty registry or slot as a no. The state flags stand apart: they share one
 * process-wide byte behind a common range check. Nothing here fills the registry.
 */
#include "kernel/base/MapInterface.h"

#include "kernel/base/Log.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/Asc.h"

thread_local IMapInterfacePtr Map;

uint8_t AppState = 0;

std::shared_ptr<ILayerGRF> GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

namespace {

constexpr int AppStateFlagCount = 8;

bool ValidFlag(int Flag)
{
    // Guards the shifts in the callers: flag 3 gives mask 8, but a negative shift count would be
    // undefined.
    return Flag >= 0 && Flag < AppStateFlagCount;
}

} // namespace

bool IsAppState(int Flag)
{
    return ValidFlag(Flag) && (AppState & (1u << Flag)) != 0;
}

void SetAppState(int Flag)
{
    if (ValidFlag(Flag))
        AppState = static_cast<uint8_t>(AppState | (1u << Flag));
}

void ResetAppState(int Flag)
{
    if (ValidFlag(Flag))
        AppState = static_cast<uint8_t>(AppState & ~(1u << Flag));
}

bool CheckMapInterfaces(const QString& Caller, uint8_t Flags)
{
    const auto missing = [&Caller](const char* Reason) {
        WriteLogLine(mtErr, Caller + QString::fromUtf8(Reason));
        return false;
    };
    if (!Map)
        return missing(": není naalokováno globální rozhraní Map!");
    // A service is looked up only if its bit is set: Flags 3 tests Ida, then Asc; 0 needs just the
    // registry.
    if ((Flags & cmiIda) && !Map->GetIda())
        return missing(": není naalokováno rozhraní Map.Ida!");
    if ((Flags & cmiAsc) && !Map->GetAsc())
        return missing(": není naalokováno rozhraní Map.Asc!");
    if ((Flags & cmiPaint) && !Map->GetPaint())
        return missing(": není naalokováno rozhraní Map.Paint!");
    if ((Flags & cmiGRFCache) && !Map->GetGRFCache())
        return missing(": není naalokováno rozhraní Map.GRFCache!");
    return true;
}

bool LayerExists(TLayerType LayerType)
{
    if (!Map)
        return false;
    const ILayerMgrPtr layers = Map->GetLayers();
    return layers && layers->GetLayer(LayerType) != nullptr;
}

bool IsMgrDocEnabled()
{
    // The order of the && tests keeps GetAppvar off a null Asc.
    return Map && Map->GetAsc() &&
           Map->GetAsc()->GetAppvar(QStringLiteral("MgrDoc")).compare(QStringLiteral("true"), Qt::CaseInsensitive) ==
               0 &&
           LayerExists(ltGrf);
}
