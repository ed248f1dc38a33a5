#include "kernel/layers/reference/RefImportDest.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaIntf.h"

QString RefImportDestSessionName()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetDefaultSession() : QString();
}

QString RefImportDestDatabaseName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRef) : QString();
}

IGrfFilePtr RefImportDestFile(const QString& TableName, const QString& Password, TIdaError& Error)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return TGrfFile::FreeOpen(ltRef, RefImportDestSessionName(), RefImportDestDatabaseName(), TableName, Password,
                              asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                              IdaTableChecks({ooCanCreate}), Error);
}
