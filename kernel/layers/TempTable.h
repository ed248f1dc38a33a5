#pragma once
// A layer's temporary table: an in-memory table of the given layout under a
// free name "<TablePrefix...>" of the database DatabaseName, opened on the
// database service's default session and made there. Never raises: a
// failure is in Error (idaNotImplemented without the registry's database
// service) with a null result. Main thread only: it reads the thread's
// service registry.
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRoutines.h"

#include <QString>
#include <memory>

// Info gives the table's description; it is asked only once the service is
// known to be there.
template <class T, class TInfo>
std::shared_ptr<T> OpenTempTable(const QString& Caller, const QString& DatabaseName, const QString& TablePrefix,
                                 const TidaFields& Fields, const TidaIndices& Indices, const TInfo& Info,
                                 TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Caller, cmiIda))
        return nullptr;
    Error = TIdaError(idaError);
    try {
        IidaSessionPtr session;
        const QString name = TIdaFile::UniqueTempTableName(*Map->GetIda(), DatabaseName, TablePrefix, session, Error);
        if (name.isEmpty())
            return nullptr;
        return TIdaFile::Open<T>(session, DatabaseName, name, QString(), Fields, Indices, Info(),
                                 {ooInMemory, ooCanCreate, ooTemporary, ooTestType, ooTestVersion, ooTestRecordSize,
                                  ooTestFields, ooTestIndices},
                                 Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}
