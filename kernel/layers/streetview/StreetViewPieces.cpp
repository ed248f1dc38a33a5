/*
 * Registers the Street View parts in one call: the picture resources, the log opener, the key
 * dialog, the map mode and the tool window.
 */
#include "kernel/layers/streetview/StreetViewPieces.h"

#include "kernel/layers/streetview/OmStreetView.h"
#include "kernel/layers/streetview/StreetViewAccess.h"
#include "kernel/layers/streetview/StreetViewApiKeyDlg.h"
#include "kernel/layers/streetview/TwStreetView.h"

void RegisterStreetViewPieces()
{
    EnsureStreetViewResources();
    InstallStreetViewAccessOpener();
    RegisterStreetViewApiKeyDlg();
    RegisterStreetViewModeClass();
    RegisterStreetViewToolWindowClass();
}
