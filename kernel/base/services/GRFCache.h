#pragma once
// The cache of graphic-file definitions and open files.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/Records.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/MapCfgService.h"

#include <QString>
#include <cstdint>
#include <memory>

class ICfgReg;
class IRightsReg;
class INVObject;

// Cache of graphic-file definition records and open files. The definitions
// it hands out are shared: callers read them and never change them.
class IGRFCache : public IMapCfgService
{
public:
    virtual ~IGRFCache() = default;
    // How many definitions it holds at most.
    virtual int GetMaxObjects() = 0;
    virtual void SetMaxObjects(int Value) = 0;
    // Seconds a definition stays valid.
    virtual int GetActualTime() = 0;
    virtual void SetActualTime(int Value) = 0;
    // How many files it keeps open at most (at least 1).
    virtual int GetMaxOpenFiles() = 0;
    virtual void SetMaxOpenFiles(int Value) = 0;
    virtual int GetFilesCount() = 0;
    // Definition requests answered from memory and not.
    virtual int GetCacheHits() = 0;
    virtual int GetCacheMiss() = 0;
    // How many definitions it holds.
    virtual int GetCount() = 0;
    // Seconds an unused file stays open.
    virtual void SetReleaseFileTime(int Value) = 0;
    virtual int GetReleaseFileTime() = 0;
    // File requests answered by an open file and not.
    virtual int GetFileHits() = 0;
    virtual int GetFileMiss() = 0;
    // A definition under preview in the definition editor: handed out for
    // every request of its kind and number while it is set.
    virtual std::shared_ptr<INVObject> GetPreviewDef() = 0;
    virtual void SetPreviewDef(const std::shared_ptr<INVObject>& Value) = 0;
    // After login: the defaults, the timer and the receiver of other
    // clients' changes; before logout: the files closed and the receiver gone.
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description) = 0;
    // The definition (Kind, 0, Specif, Number) of a graphic file; null when
    // the file has none, unless CanCreate asks for a new empty one (which is
    // not cached).
    virtual std::shared_ptr<INVObject> CreateDefinition(TLayerType LayerType, const QString& Database,
                                                        const QString& Table, const QString& Password, uint8_t Kind,
                                                        int32_t Specif, int32_t Number, bool CanCreate) = 0;
    virtual std::shared_ptr<INVObject> CreateDefinition(TLayerType LayerType, const TIdaFullName& FullName,
                                                        uint8_t Kind, int32_t Specif, int32_t Number,
                                                        bool CanCreate)
    {
        (void)LayerType, (void)FullName, (void)Kind, (void)Specif, (void)Number, (void)CanCreate;
        return nullptr;
    }
    // Forgets a definition here; Update also tells every other client.
    virtual void DeleteDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                  int32_t Number) = 0;
    virtual void UpdateDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                  int32_t Number) = 0;
    // Closes the files; forgets the definitions; both.
    virtual void EmptyFiles() {}
    virtual void EmptyCache() = 0;
    virtual void Clear() = 0;
};
using IGRFCachePtr = std::shared_ptr<IGRFCache>;
