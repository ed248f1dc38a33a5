#pragma once
// Where the imports into reference files write: the default session of the
// database manager, the database the application-server client names for
// reference files (ltRef), and the destination reference file opened there,
// created when it does not exist, with the checks of type, version, record
// size, fields and indexes. Shared by the imports from design files, graphic
// files and shapefiles. Main thread only.
#include "kernel/grffiles/GrfFile.h"

QString RefImportDestSessionName();
QString RefImportDestDatabaseName();
// Null with Error when the file cannot be opened or created.
IGrfFilePtr RefImportDestFile(const QString& TableName, const QString& Password, TIdaError& Error);
