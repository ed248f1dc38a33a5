#pragma once
// What the application interface's writes to stored tables share: the
// question to the synchronisation of local databases, the archived change
// that frames a write, and the definitions of a graphic file read through
// the graphic-file cache and written back. Main thread only.
#include "kernel/base/Records.h"

#include <QString>
#include <cstdint>
#include <memory>

class IArchiveMgr;
class ILayerGrfCfg;
class IGrfFile;
class IMapObject;
class INVObject;

// Whether the table may be changed under the synchronisation of local
// databases; true without a server client. A refusal is silent.
bool GrfAppTableWritable(const QString& DatabaseName, const QString& TableName);

// One change of the archive of changes for one database, open while the
// object lives; nothing without an archive. The change closes also when
// the work inside it raises.
class TGrfAppArchiveChange
{
public:
    TGrfAppArchiveChange(const QString& Caption, const QString& DatabaseName);
    ~TGrfAppArchiveChange();
    TGrfAppArchiveChange(const TGrfAppArchiveChange&) = delete;
    TGrfAppArchiveChange& operator=(const TGrfAppArchiveChange&) = delete;

private:
    std::shared_ptr<IArchiveMgr> FArchive;
};

// The definition (Kind, 0, Specif, Number) of a graphic table from the
// graphic-file cache, an empty one when the table has none; null without a
// cache. The cache shares what it hands out: change a copy.
std::shared_ptr<INVObject> GrfAppCachedDefinition(const QString& DatabaseName, const QString& TableName,
                                                  const QString& Password, uint8_t Kind, int32_t Specif,
                                                  int32_t Number);
// Stores the definition Obj under its identifier in File (replacing the
// record there, else inserting it, stamped as updated) and drops the
// cache's copies of it everywhere; false when the file refused the write.
bool GrfAppWriteDefinition(IGrfFile& File, const std::shared_ptr<IMapObject>& Obj);

// The configuration of the graphic-file layer; null without the layer or
// with a configuration of another kind.
std::shared_ptr<ILayerGrfCfg> GrfAppLayerCfg();
