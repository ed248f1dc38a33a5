#include "kernel/layers/grf/LayerGrfExecutive.h"

#include "kernel/objects/ObjectFactory.h"

const IGrfObjectPtr& TGrfExecutive::GetObj(uint8_t Kind)
{
    static const IGrfObjectPtr None;
    if (Kind < 1 || Kind > 9)
        return None;
    IGrfObjectPtr& obj = FObj[Kind - 1];
    if (!obj) {
        try {
            obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        } catch (const std::exception& e) {
            WriteLogLineFmt(mtErr, QStringLiteral("TGrfExecutive.GetObj(%d): %s"), {int(Kind), LayerExceptionText(e)});
        }
    }
    return obj;
}

bool TGrfExecutive::ReleaseObj(const IGrfObjectPtr& Obj)
{
    for (IGrfObjectPtr& slot : FObj)
        if (Obj && slot == Obj) {
            slot.reset();
            return true;
        }
    return false;
}
