/*
 * Fills the object factory with the classes of the definition tables, each tied to its kind
 * number. ReadDefsDocument and TObjDef later ask the same factory for objects by kind, so their
 * loads depend on the entries made here.
 */
#include "kernel/definitions/DefinitionClasses.h"

#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjIdtLockTable.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/objects/ObjectFactory.h"

void RegisterDefinitionClasses()
{
    // The number comes from the class's own Kind constant, so it is written down in one place. A
    // new definition table needs its include and its line here before it can be created by kind.
    RegisterMapObjectClass<TObjLevels>(TObjLevels::Kind);
    RegisterMapObjectClass<TObjPalette>(TObjPalette::Kind);
    RegisterMapObjectClass<TObjStyles>(TObjStyles::Kind);
    RegisterMapObjectClass<TObjStyleThemes>(TObjStyleThemes::Kind);
    RegisterMapObjectClass<TObjLabelThemes>(TObjLabelThemes::Kind);
    RegisterMapObjectClass<tObjPointDef>(tObjPointDef::Kind);
    RegisterMapObjectClass<TObjLineDef>(TObjLineDef::Kind);
    RegisterMapObjectClass<TObjHatchDef>(TObjHatchDef::Kind);
    RegisterMapObjectClass<TObjIdtLock>(TObjIdtLock::Kind);
    RegisterMapObjectClass<tObjLinkTable>(tObjLinkTable::Kind);
    RegisterMapObjectClass<TObjLinkDbTable>(TObjLinkDbTable::Kind);
    RegisterMapObjectClass<TObjLinkDocSite>(TObjLinkDocSite::Kind);
    RegisterMapObjectClass<TObjFileAccess>(TObjFileAccess::Kind);
}
