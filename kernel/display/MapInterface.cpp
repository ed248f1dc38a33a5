#include "kernel/display/MapInterface.h"

TMapInterface::~TMapInterface()
{
    Release(FIDA);
    Release(FLayers);
    Release(FPaint);
    Release(FIdent);
    Release(FDbTools);
    Release(FArchive);
    Release(FGRFCache);
    Release(FCfg);
    Release(FSysAdmin);
    Release(FProcessControl);
    Release(FLocalization);
    Release(FViewControl);
    Release(FGUI);
    Release(FOMD);
    Release(FPrint);
    Release(FSnap);
    Release(FSound);
    Release(FASC);
}

void TMapInterface::FreeInterfaces()
{
    // Services that lean on others go before them: the cache and the user
    // interface first, the application-server client before the database
    // manager it is built over, the database manager last.
    Release(FGRFCache);
    Release(FGUI);
    Release(FOMD);
    Release(FPrint);
    Release(FSnap);
    Release(FSound);
    Release(FLocalization);
    Release(FProcessControl);
    Release(FSysAdmin);
    Release(FCfg);
    Release(FDbTools);
    Release(FArchive);
    Release(FIdent);
    Release(FPaint);
    Release(FLayers);
    Release(FASC);
    Release(FIDA);
}

void TMapInterface::RefreshCfg()
{
    if (const IMapGUIPtr gui = FGUI)
        gui->RefreshCfg();
    if (const IMapOMDPtr omd = FOMD)
        omd->RefreshCfg();
}
