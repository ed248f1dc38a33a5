/*
 * Creates the kernel's application interface through a replaceable factory; between Activate and
 * Deactivate, the map's server client empties its file-access cache on update messages.
 */
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/grffiles/DbFile.h"

namespace {

TGrfAppInterfaceFactory& Factory()
{
    // Built on the first call, so a factory can be set even during another unit's static
    // initialisation.
    static TGrfAppInterfaceFactory factory;
    return factory;
}

} // namespace

TClassDbFile TClassDbFile::DbFile()
{
    return Of<TDbFile>();
}

TGrfAppInterface::TGrfAppInterface() : CDbFile(TClassDbFile::DbFile())
{
    // The array's ints start indeterminate, and 0 would mean the first position in FLevels.
    FLevelIndex.fill(-1);
    StyleThemesClear();
    LabelThemesClear();
}

void TGrfAppInterface::Activate()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    // The server client may outlive this object: the receiver holds it weakly.
    const std::weak_ptr<TGrfAppInterface> self = weak_from_this();
    asc->SetReceiveMessage(mtUpdateFileAccess, [self](uint32_t, const QString&) {
        if (const std::shared_ptr<TGrfAppInterface> app = self.lock())
            app->FileAccessClear();
    });
}

void TGrfAppInterface::Deactivate()
{
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->SetReceiveMessage(mtUpdateFileAccess, TReceiveMessageEvent());
}

void SetGrfAppInterfaceFactory(const TGrfAppInterfaceFactory& Factory_)
{
    Factory() = Factory_;
}

IGrfLayerAppPtr NewGrfAppInterface()
{
    // An empty factory, or one that returns null, falls through to the kernel's class.
    if (Factory())
        if (IGrfLayerAppPtr app = Factory()())
            return app;
    // Shared ownership is what lets Activate's weak_from_this lock later.
    return std::make_shared<TGrfAppInterface>();
}
