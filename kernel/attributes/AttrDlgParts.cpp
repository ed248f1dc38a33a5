/*
 * Small helpers that reach the message box and two services through the map or the graphic-file
 * layer, giving null when a link of the chain is absent.
 */
#include "kernel/attributes/AttrDlgParts.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"

namespace attrdlg {

// The text goes in as an argument, so a percent sign in it is shown as written.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }

std::shared_ptr<ILockMgr> Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

std::shared_ptr<IGrfAppInterface> App()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

} // namespace attrdlg
