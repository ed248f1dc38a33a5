#pragma once
// The services under which the drawing benchmarks draw map objects: the
// database manager, a paint service without highlight settings and a
// graphic-file cache without definitions, in a GUI application that shows
// no window (texts need it). Call at the start of main, after the
// application exists.
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "tests/support/StandInGrfCache.h"

#include <QByteArray>

class TBenchPaint : public IPaintMgr
{};

// Before the application is made: no window system is needed.
inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void StartDrawServices()
{
    Map = TMapInterface::Create();
    Map->SetIda(std::make_shared<TidaManager>());
    Map->SetPaint(std::make_shared<TBenchPaint>());
    Map->SetGRFCache(std::make_shared<TStandInGrfCache>());
}
