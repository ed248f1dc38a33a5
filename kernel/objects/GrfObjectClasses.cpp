#include "kernel/objects/GrfObjectClasses.h"

#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

void RegisterGrfObjectClasses()
{
    RegisterObjLine();
    RegisterObjArea();
}
