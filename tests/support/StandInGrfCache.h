/*
 * Answers the calls of the graphic-file cache interface with zeros, null pointers or no action. It
 * keeps no state, so calls may come in any order and none affects a later one.
 */
#pragma once
// A graphic-file cache that holds nothing, for tests of code that only needs
// the registry's slot filled (the cache itself lives above kernel/base).
#include "kernel/base/MapServices.h"

class TStandInGrfCache : public IGRFCache
{
public:
    int GetMaxObjects() override { return 0; }
    // Setters drop their value: after SetMaxObjects(50), GetMaxObjects() still returns 0. A test
    // cannot check a setting through this class.
    void SetMaxObjects(int) override {}
    int GetActualTime() override { return 0; }
    void SetActualTime(int) override {}
    // The one number here that is not 0.
    int GetMaxOpenFiles() override { return 1; }
    void SetMaxOpenFiles(int) override {}
    int GetFilesCount() override { return 0; }
    int GetCacheHits() override { return 0; }
    int GetCacheMiss() override { return 0; }
    int GetCount() override { return 0; }
    void SetReleaseFileTime(int) override {}
    int GetReleaseFileTime() override { return 0; }
    int GetFileHits() override { return 0; }
    int GetFileMiss() override { return 0; }
    std::shared_ptr<INVObject> GetPreviewDef() override { return nullptr; }
    void SetPreviewDef(const std::shared_ptr<INVObject>&) override {}
    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    // The storage is not touched, so a null pointer will do, and saving writes nothing.
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    // Both overloads return null whatever the arguments, so the code under test must cope with
    // getting no definition.
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const QString&, const QString&, const QString&, uint8_t,
                                                int32_t, int32_t, bool) override
    {
        return nullptr;
    }
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName&, uint8_t, int32_t, int32_t,
                                                bool) override
    {
        return nullptr;
    }
    void DeleteDefinition(const QString&, const QString&, uint8_t, int32_t, int32_t) override {}
    void UpdateDefinition(const QString&, const QString&, uint8_t, int32_t, int32_t) override {}
    void EmptyFiles() override {}
    void EmptyCache() override {}
    void Clear() override {}
};
