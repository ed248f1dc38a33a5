#include "kernel/base/GrfAppInterfaceIntf.h"

#include "kernel/base/Exceptions.h"

TGrfAppLevelRec GrfAppDefaultLevelRec(uint16_t Number)
{
    TGrfAppLevelRec rec;
    rec.Number = Number;
    for (uint8_t kind = 1; kind <= 9; ++kind)
        rec.Kinds.Include(kind);
    rec.AllowEditAttributes = true;
    rec.AllowEditParams = false;
    rec.AllowEditLabelText = true;
    rec.AllowMoreElements = true;
    // The kernel's own editing, exchange and information actions; none that
    // ties objects to the networks or to database records, and none of the
    // application's.
    for (const TDBAction action :
         {dbaCreate, dbaAutoCreate, dbaPresetCreate, dbaDropper, dbaGrfEdit, dbaEquidistant, dbaDuplicate, dbaTran,
          dbaAlign, dbaPlaceLabel, dbaCut, dbaCopy, dbaAppPaste, dbaGrfPaste, dbaDelete, dbaGroup, dbaUngroup,
          dbaConvert, dbaLots, dbaListLots, dbaReduce, dbaArchive, dbaInfo, dbaExternalDbShow, dbaDocumentsShow,
          dbaDocumentsEdit, dbaAppImport, dbaGrfImport, dbaShpImport, dbaDgnImport, dbaGrfExport, dbaShpExport,
          dbaDgnExport, dbaLock, dbaUnlock, dbaShowREM, dbaEditREM})
        rec.PermitActions.Include(action);
    return rec;
}

TGrfAppLevelRec IGrfAppInterface::GetLevel(uint16_t Level)
{
    TGrfAppLevelRec rec;
    const int index = GetLevelIndex(Level);
    if (index >= 0 && GetLevelRec(index, rec))
        return rec;
    return GrfAppDefaultLevelRec(Level);
}

TGrfAppDatabaseRec IGrfAppInterface::GetDatabaseRec(int Index)
{
    throw ERangeError(QStringLiteral("GetDatabaseRec: index %1 out of range (0 databases)").arg(Index));
}
