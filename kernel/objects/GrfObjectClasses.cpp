/*
 * Calls the registration functions of nine object classes one after another, each class having its
 * own header. A new class needs both its include and its call added here.
 */
#include "kernel/objects/GrfObjectClasses.h"

#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

void RegisterGrfObjectClasses()
{
    RegisterObjLine();
    RegisterObjArea();
    RegisterObjPoint();
    RegisterObjText();
    RegisterObjPicture();
    RegisterObjGroup();
    RegisterObjDimension();
    RegisterObjArc();
    RegisterObjEllipse();
}
