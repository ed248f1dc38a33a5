/*
 * Gathers five registration calls into one entry point, which has to run before the layer asks for
 * these classes by name.
 */
#include "kernel/layers/roads/forms/RdnForms.h"

#include "kernel/layers/roads/forms/LayerRdnActions.h"
#include "kernel/layers/roads/forms/RdnIdentFrame.h"
#include "kernel/layers/roads/gui/RdnBrowsers.h"
#include "kernel/layers/roads/gui/RdnRecordDlgs.h"
#include "kernel/layers/roads/layer/OmRdnConnect.h"

void RegisterRdnForms()
{
    RegisterLayerRdnActions();
    RegisterRdnIdentFrame();
    RegisterRdnConnectModeClass();
    RegisterRdnBrowsers();
    RegisterRdnRecordDialogs();
}
