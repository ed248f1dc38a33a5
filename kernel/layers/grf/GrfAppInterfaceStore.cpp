/*
 * Gives the application interface its common steps for changing a stored definition. A caller asks
 * whether the table may be written, reads the cached definition, and then writes within the
 * lifetime of a TGrfAppArchiveChange. GrfAppWriteDefinition stores the object and then tells the
 * cache, so later readers do not get the old one. The managers are reached through Map and may be
 * absent.
 */
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/NVObject.h"

bool GrfAppTableWritable(const QString& DatabaseName, const QString& TableName)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return true;
    QString why;
    return asc->SyncTableAccess(DatabaseName, TableName, false, why);
}

TGrfAppArchiveChange::TGrfAppArchiveChange(const QString& Caption, const QString& DatabaseName)
    : FArchive(Map ? Map->GetArchive() : nullptr)
{
    if (FArchive)
        FArchive->MemoryBegin(Caption, {DatabaseName}, 0, 0);
}

TGrfAppArchiveChange::~TGrfAppArchiveChange()
{
    if (!FArchive)
        return;
    // A destructor must not let an exception out, as that would end the program, so a failed close
    // is only logged.
    try {
        FArchive->MemoryEnd();
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TGrfAppInterface: ") + QString::fromUtf8(e.what()));
    }
}

std::shared_ptr<INVObject> GrfAppCachedDefinition(const QString& DatabaseName, const QString& TableName,
                                                  const QString& Password, uint8_t Kind, int32_t Specif,
                                                  int32_t Number)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    return cache ? cache->CreateDefinition(ltGrf, DatabaseName, TableName, Password, Kind, Specif, Number, true)
                 : nullptr;
}

bool GrfAppWriteDefinition(IGrfFile& File, const std::shared_ptr<IMapObject>& Obj)
{
    const TGrfIdt idt = Obj->GetIdt();
    const bool written = File.ObjectExists(idt) ? File.ObjectReplace(Obj, true) : File.ObjectInsert(Obj, true);
    // The cache is told only after a successful write; after a refusal its copies still match the
    // file.
    if (written)
        if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
            cache->UpdateDefinition(File.GetDatabaseName(), File.GetTableName(), idt.Kind, idt.Specif, idt.Number);
    return written;
}

std::shared_ptr<ILayerGrfCfg> GrfAppLayerCfg()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
}
