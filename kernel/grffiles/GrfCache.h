#pragma once
// TGrfCache: the registry's cache of graphic-file definition records (levels,
// palette, styles, link tables, point, line and hatch definitions, ...) and of
// the files they are read from.
//
// Definitions are kept in a list, most recently read first: a new read goes
// to the front and drops the last entry when the list is full, a hit moves
// its entry one place towards the front, and entries older than ActualTime
// seconds go at the next tick (every 10 s). Beside the list a hash index on
// database, table, kind, specif code and number finds an entry without
// scanning; names compare without regard to case (every Unicode letter).
// Files stay open until ReleaseFileTime seconds without use; when more than
// MaxOpenFiles would be open, the least recently used one closes. A file that
// did not open is remembered with its error, so that it is not tried again
// until it goes the same way.
//
// When a client changes a definition it calls UpdateDefinition, which tells
// every other client through the application server (mtUpdateCache) to
// forget its copy.
//
// Main thread only: the timer and the message receiver run there.
#include "kernel/base/MapServices.h"
#include "kernel/base/TimerEx.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/NVObject.h"

class ICfgUniFrame;

#include <memory>
#include <unordered_map>
#include <vector>

// One cached definition.
struct TGrfCacheObjectRec
{
    QString DatabaseName;
    QString TableName;
    uint8_t Kind = 0;
    int32_t Specif = 0;
    int32_t Number = 0;
    INVObjectPtr Nvo; // null when the file had none
    TDateTime ReadTime = 0;
    size_t Hash = 0;
};

// One open file, or one that did not open (F null, Error why).
struct TGrfCacheFileRec
{
    IGrfFilePtr F;
    TDateTime LastUse = 0;
    TIdaError Error;
    QString DatabaseName;
    QString TableName;
};

class TGrfCache : public IGRFCache, public std::enable_shared_from_this<TGrfCache>
{
public:
    // The limits before Activate: those of Activate.
    static constexpr int DefaultMaxObjects = 500;
    static constexpr int DefaultMaxOpenFiles = 20;
    static constexpr int DefaultActualTime = 300;
    static constexpr int DefaultReleaseFileTime = 5;
    static constexpr uint32_t TimerInterval = 10000;

    static std::shared_ptr<TGrfCache> Create();
    TGrfCache();
    ~TGrfCache() override;

    int GetMaxObjects() override { return FMaxObjects; }
    void SetMaxObjects(int Value) override;
    int GetActualTime() override { return FActualTime; }
    void SetActualTime(int Value) override { FActualTime = Value; }
    int GetMaxOpenFiles() override { return FMaxOpenFiles; }
    void SetMaxOpenFiles(int Value) override;
    int GetFilesCount() override { return int(FFiles.size()); }
    int GetCacheHits() override { return FCacheHits; }
    int GetCacheMiss() override { return FCacheMiss; }
    int GetCount() override { return FCount; }
    void SetReleaseFileTime(int Value) override { FReleaseFileTime = Value; }
    int GetReleaseFileTime() override { return FReleaseFileTime; }
    int GetFileHits() override { return FFileHits; }
    int GetFileMiss() override { return FFileMiss; }
    INVObjectPtr GetPreviewDef() override { return FPreviewDef; }
    void SetPreviewDef(const INVObjectPtr& Value) override { FPreviewDef = Value; }
    void Activate() override;
    void Deactivate() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Vyrovnávací paměť" of the four limits.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    // Fills that page. The page needs nothing of a cache, so a registration
    // stays valid whichever lives longer.
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);
    INVObjectPtr CreateDefinition(TLayerType LayerType, const QString& Database, const QString& Table,
                                  const QString& Password, uint8_t Kind, int32_t Specif, int32_t Number,
                                  bool CanCreate) override;
    INVObjectPtr CreateDefinition(TLayerType LayerType, const TIdaFullName& FullName, uint8_t Kind, int32_t Specif,
                                  int32_t Number, bool CanCreate) override;
    void DeleteDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                          int32_t Number) override;
    void UpdateDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                          int32_t Number) override;
    void EmptyFiles() override;
    void EmptyCache() override;
    void Clear() override;

    // The tick: definitions past their age go, then files unused too long.
    void OnTimer();
    // Another client changed a definition: the comma text of DatabaseName,
    // TableName, Kind, Specif and Number.
    void ReceiveMessage(uint32_t Sender, const QString& Msg);

    // The cached definitions in list order (front first).
    std::vector<TGrfCacheObjectRec> Objects() const;
    // The files held, in list order.
    const std::vector<TGrfCacheFileRec>& Files() const { return FFiles; }
    bool TimerEnabled() const { return FTimer.Enabled(); }
    // Why the last read from a file gave no definition (empty when it gave one).
    QString LastReadReason() const { return FLastReadReason; }

    // The message data of a changed definition.
    static QString UpdateMessage(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                 int32_t Number);

private:
    size_t KeyHash(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif, int32_t Number) const;
    // The list position of a definition; -1 when it is not held.
    int Find(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif, int32_t Number,
             size_t Hash) const;
    TGrfCacheObjectRec& At(int Position);
    const TGrfCacheObjectRec& At(int Position) const;
    // The list refilled with Entries (front first), cut to the capacity.
    void Refill(std::vector<TGrfCacheObjectRec> Entries);
    void InsertFront(TGrfCacheObjectRec Entry);
    void SwapWithPrevious(int Position);
    void ForgetIndex(size_t Hash, int64_t Seq);
    void PurgeObjects();
    void ReleaseFiles();
    void EvictFile();
    void CloseFile(size_t Index);
    IGrfFilePtr GetFile(TLayerType LayerType, const TIdaFullName& FullName, TIdaError& Error);
    INVObjectPtr ReadDefinition(TLayerType LayerType, const TIdaFullName& FullName, uint8_t Kind, int32_t Specif,
                                int32_t Number);
    bool AgeOver(TDateTime Since, int Seconds, TDateTime NowTime) const;

    int FMaxObjects = DefaultMaxObjects;
    int FActualTime = DefaultActualTime;
    int FMaxOpenFiles = DefaultMaxOpenFiles;
    int FCount = 0;
    int FReleaseFileTime = DefaultReleaseFileTime;
    int FCacheHits = 0;
    int FCacheMiss = 0;
    int FFileHits = 0;
    int FFileMiss = 0;
    std::vector<TGrfCacheFileRec> FFiles;
    // The list as a ring of FMaxObjects places: the entry at list position p
    // has the sequence number FHead + p and lives in the place of that number
    // modulo the capacity, so a new front entry moves nothing.
    std::vector<TGrfCacheObjectRec> FObjects;
    int64_t FHead = 0;
    // Key hash -> sequence number of the entry.
    std::unordered_multimap<size_t, int64_t> FIndex;
    TTimerEx FTimer;
    INVObjectPtr FPreviewDef;
    // The last names hashed and their part of the key hash.
    mutable QString FHashedDatabase, FHashedTable;
    mutable size_t FNamesHash = 0;
    QString FLastReadReason;
};
