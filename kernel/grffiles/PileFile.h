#pragma once
// Pile files: the drawing of a map layer kept as pile elements in one table,
// cut into square tiles and stored once per generalised level. Level 0 holds
// full detail in small tiles; each further level a thinned copy in larger
// tiles for coarser scales, so that a window reads little at any scale.
//
// One record per tile and level: the key (Level, Y, X) in whole metres and a
// data block with the tile's elements grouped into parts by kind and object
// level. Three table streams hold what concerns the whole file: "GLOB-INFO",
// "PALETTE" and "POINT-DEFS". Writes collect in a write cache of tiles
// holding only what was written since the tile was last stored; the tiles
// reach the table together, in key order and in one transaction, when the
// file is flushed or the cache outgrows its budget, each merged there with
// its stored elements in one look-up. Reads by rectangle go through a cache
// of the last 64 blocks (missing tiles included).
//
// Stored blocks are read as untrusted input: counts and offsets are checked
// against the block, parts of kinds without an element class are skipped
// with a log line, and nothing read from a block is trusted to index memory.
//
// Main thread only: the caches and flags are not locked.
#include "kernel/base/IStream.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaKeyBlob.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PileInfo.h"
#include "kernel/objects/PilePoint.h"

#include <QByteArray>
#include <QHash>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// One entry of a block's part table (11 bytes as stored).
struct TPileHeadPart
{
    uint8_t Kind = 0;
    uint16_t Level = 0;
    int32_t OffSet = 0;
    int32_t Count = 0;
    bool operator==(const TPileHeadPart&) const = default;
};
using TPileHeadTable = QList<TPileHeadPart>;

// Reading hands every procedure one element object per kind and block,
// cleared and refilled for each element: a caller that keeps one keeps a
// Duplicate.
using TPileElementProc = std::function<void(const IPileElementPtr& Element)>;
// Read comes in True; False skips the part.
using TPileBeforeLevelProc = std::function<void(uint16_t Level, uint8_t Kind, bool& Read)>;
// Stop comes in False; True ends the read.
using TPileAfterLevelProc = std::function<void(uint16_t Level, uint8_t Kind, bool& Stop)>;
// Changed comes in False; True marks the element (changed in place) as changed.
using TPileModifyProc = std::function<void(const IPileElementPtr& Element, bool& Changed)>;
// Delete comes in False; True drops the element.
using TPileDeleteProc = std::function<void(const IPileElementPtr& Element, bool& Delete)>;

// The kinds given, in the same order.
TPileKindArray MakePileKindArray(std::initializer_list<uint8_t> Kinds);

class IPileFile : public virtual IidaFile
{
public:
    virtual TPileFileGlobalInfo GetGlobalInfo() = 0;
    // Every block of the level chosen by PixelSize that touches MapRect.
    virtual TReadResult Read(TProgressMode Progress, const QString& ProgressCaption, double PixelSize,
                             const TMapRectF& MapRect, const TPileBeforeLevelProc& BeforeLevelProc,
                             const TPileElementProc& ElementProc, const TPileAfterLevelProc& AfterLevelProc) = 0;
    // The tiles of the chosen level over MapRect through the read cache; the
    // parts of Levels and Kinds in their order; with Clip only elements whose
    // rectangle meets MapRect.
    virtual TReadResult ReadRect(TProgressMode Progress, const QString& ProgressCaption,
                                 const QList<uint16_t>& Levels, const TPileKindArray& Kinds, double PixelSize,
                                 const TMapRectF& MapRect, const TPileBeforeLevelProc& BeforeLevelProc,
                                 const TPileElementProc& ElementProc, const TPileAfterLevelProc& AfterLevelProc,
                                 bool Clip) = 0;
    // Adds the element to every generalised level (tiled, clipped, thinned);
    // False when the element is refused. A store of the write cache that
    // fails meanwhile keeps the element there for the next one; Flush tells
    // whether everything reached the table.
    virtual bool Write(const IPileElementPtr& Element) = 0;
    virtual TReadResult Modify(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                               const TPileModifyProc& Proc) = 0;
    virtual TReadResult Delete(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                               const TPileDeleteProc& Proc) = 0;
    virtual TPalette GetPalette() = 0;
    virtual bool SetPalette(const TPalette& Value) = 0;
    virtual TPilePointDefs GetPointDefs() = 0;
    // Sorts Value by definition number, in place.
    virtual bool SetPointDefs(TPilePointDefs& Value) = 0;
    virtual bool Flush() = 0;
    // Forgets every write not yet stored and reads the file's streams
    // again: after the caller's transaction that held the file's writes
    // rolled back, so that nothing of them is stored later, on a flush or
    // the close.
    virtual void Discard() = 0;
    virtual bool Clear(const TPileReducedLevels& ReducedLevels) = 0;
    virtual TReadResult RecalcGlobalInfo(TProgressMode Progress, const QString& ProgressCaption) = 0;
};
using IPileFilePtr = std::shared_ptr<IPileFile>;

class TPileFile : public TIdaFile, public virtual IPileFile
{
public:
    using TIdaFile::TIdaFile;

    static constexpr TidaFileType TableType = ftPile;
    static constexpr TVersion TableVersion{0, 1}; // 1.0 (Minor first)
    static constexpr int32_t TableRecordSize = 13;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const QString GlobInfoStreamName;
    static const QString PaletteStreamName;
    static const QString PointDefsStreamName;
    // The highest block and point-definition version understood; written so.
    static constexpr uint16_t BlockVersion = 2;
    // The tiles that one element may cover at one level; an element beyond
    // it is refused rather than cut into a number of pieces that would hold
    // the program for minutes (a 50 km square at 100 m tiles).
    static constexpr int64_t MaxTilesPerElement = 250000;
    // The largest coordinate that thousandths in 32 bits can hold.
    static constexpr double MaxCoord = 4294967.295;
    // The write cache's default budget: the heap its tiles take (their
    // elements' stored forms) before a write stores every tile. A bulk write (an import)
    // visits a tile again and again; each visit after the tile was stored
    // costs a read and a rewrite of the whole tile.
    static constexpr int64_t WriteCacheBudget = int64_t(256) << 20;
    static constexpr int ReadCacheSize = 64;

    static IPileFilePtr Attach(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               const QString& Password, bool CanCreate);
    static IPileFilePtr Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                             const QString& Password, bool CanCreate, TIdaError& Error);

    // The two levels of a file without "GLOB-INFO": tiles of 100 m at full
    // detail and of 250 m at 0.5 m a pixel.
    static TPileReducedLevels DefaultReducedLevels();
    // The coarsest level whose pixel size does not exceed PixelSize (0 when
    // none does); of equal pixel sizes the lower index.
    static int ChooseLevel(const TPileReducedLevels& Levels, double PixelSize);

    // ---- block coding (public for its tests) ----------------------------------
    // Sorts, removes duplicate lines, joins touching lines of one object
    // (each removed element lowers Count) and codes the block. Raises
    // EPileWriteError for more than 65535 parts or an element that cannot be
    // stored. Forms, when given, holds the stored form of each element as
    // handed in (empty where not known): an element that packing leaves as
    // it is takes those bytes instead of being coded again.
    static QByteArray PackBlock(TPileElements& Elements, int64_t& Count,
                                const std::vector<QByteArrayView>* Forms = nullptr);
    // The block of one element of Kind and Level whose stored form is
    // Element from From on: what PackBlock makes of that element alone.
    static QByteArray OneElementBlock(uint8_t Kind, uint16_t Level, const QByteArray& Element, qsizetype From);
    // The part table of a block, checked against its size; raises for a
    // version above BlockVersion or a table that does not fit the block.
    static TPileHeadTable ReadHeadTable(const QByteArray& Block, uint16_t& Version);
    // Decodes Block. With Levels, the parts of each level of Levels and in
    // it of each kind of Kinds, in their order; without, every part in table
    // order. An AfterLevelProc asking to stop ends the decoding and, with
    // UseProgress, breaks the progress run off; with UseProgress an
    // interrupted run stops it too. Raises for a block that cannot be decoded.
    static void ReadBlock(const QByteArray& Block, const QList<uint16_t>* Levels, const TPileKindArray& Kinds,
                          const TPileBeforeLevelProc& BeforeLevelProc, const TPileElementProc& ElementProc,
                          const TPileAfterLevelProc& AfterLevelProc, const TPilePointDefs& PointDefs,
                          bool UseProgress = true);
    static QByteArray PointDefsBytes(const TPilePointDefs& Defs);

    // ---- IPileFile ----------------------------------------------------------
    TPileFileGlobalInfo GetGlobalInfo() override;
    TReadResult Read(TProgressMode Progress, const QString& ProgressCaption, double PixelSize,
                     const TMapRectF& MapRect, const TPileBeforeLevelProc& BeforeLevelProc,
                     const TPileElementProc& ElementProc, const TPileAfterLevelProc& AfterLevelProc) override;
    TReadResult ReadRect(TProgressMode Progress, const QString& ProgressCaption, const QList<uint16_t>& Levels,
                         const TPileKindArray& Kinds, double PixelSize, const TMapRectF& MapRect,
                         const TPileBeforeLevelProc& BeforeLevelProc, const TPileElementProc& ElementProc,
                         const TPileAfterLevelProc& AfterLevelProc, bool Clip) override;
    bool Write(const IPileElementPtr& Element) override;
    TReadResult Modify(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                       const TPileModifyProc& Proc) override;
    TReadResult Delete(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                       const TPileDeleteProc& Proc) override;
    TPalette GetPalette() override;
    bool SetPalette(const TPalette& Value) override;
    TPilePointDefs GetPointDefs() override;
    bool SetPointDefs(TPilePointDefs& Value) override;
    bool Flush() override;
    void Discard() override;
    bool Clear(const TPileReducedLevels& ReducedLevels) override;
    using TIdaFile::Clear;
    TReadResult RecalcGlobalInfo(TProgressMode Progress, const QString& ProgressCaption) override;
    void Close() override;

    // For tests: tiles held by the write cache and blocks held by the read cache.
    int WriteCacheCount() const { return int(FCache.size()); }
    // The estimated heap that the write cache takes.
    int64_t WriteCacheBytes() const { return FCacheBytes; }
    // Another budget for the write cache (at least one element is held).
    void SetWriteCacheBudget(int64_t Bytes) { FCacheBudget = Bytes; }
    int ReadCacheUsed() const;
    // Forgets the blocks read (a flush that wrote and Close do it too).
    void ClearReadCache();

    // Run by the last reference (TIdaFile::Create): what was written
    // reaches the table also when nobody closed the file.
    void BeforeDestruction() override;

protected:
    void AfterOpen() override;

private:
    struct TCacheEntry
    {
        uint8_t Level = 0;
        uint32_t Y = 0;
        uint32_t X = 0;
        int32_t Count = 0;
        // Written since the tile was last stored, one element after
        // another as its kind (1 byte), its level (2) and its stored form;
        // the stored elements join them when the tile is stored again. A
        // piece so held takes a fraction of the heap of an element object.
        QByteArray Data;
    };
    // An empty slot has Valid false; a valid slot with an empty block is a
    // tile known not to exist.
    struct TReadSlot
    {
        bool Valid = false;
        uint8_t Level = 0;
        uint32_t Y = 0;
        uint32_t X = 0;
        QByteArray Data;
    };
    void ResetGlobalInfo();
    void LoadStreams();
    // False when the table has no stream of that name.
    bool ReadStream(const QString& Name, QByteArray& Bytes);
    bool WriteStream(const QString& Name, const QByteArray& Bytes);
    // The stored block of a key; empty when there is none.
    QByteArray FindBlock(uint8_t Level, uint32_t Y, uint32_t X);
    // As FindBlock, telling whether the record exists; the cursor stands on
    // the record found.
    bool FindBlock(uint8_t Level, uint32_t Y, uint32_t X, QByteArray& Block);
    // The block of the key as the read cache holds it (empty for a tile
    // known not to exist); false when the cache does not know the tile.
    bool CachedBlock(uint8_t Level, uint32_t Y, uint32_t X, QByteArray& Block) const;
    // Fetches the block of the key and keeps it in the read cache, a
    // missing tile too.
    QByteArray FetchBlock(uint8_t Level, uint32_t Y, uint32_t X);
    // Stores Block under the key through Table's cursor: an empty block
    // deletes the record.
    static bool StoreBlock(uint8_t Level, uint32_t Y, uint32_t X, const IidaTablePtr& Table, const QByteArray& Block);
    // The index of the write-cache entry of the key, made empty when missing.
    int TileFind(uint8_t Level, uint32_t Y, uint32_t X);
    // Generalises Element for pixel size P, in place, and appends its
    // stored form to the tile of the key.
    void AddToTile(uint8_t Level, uint32_t Y, uint32_t X, const IPileElementPtr& Element, double P);
    // Appends the elements that Entry holds to Elements, as they came, and
    // the stored form of each to Forms.
    void CachedElements(const TCacheEntry& Entry, TPileElements& Elements, std::vector<QByteArrayView>& Forms) const;
    // Stores every tile of the write cache, merged with its stored
    // elements, in key order and in one transaction; on failure nothing is
    // stored and every entry stays as it was.
    bool FlushCache();
    // Adds Element to the tiles of one generalised level.
    void WriteLevel(uint8_t Level, const TPileReducedLevel& Reduced, const IPileElementPtr& Element,
                    const TMapRectF& Bounds);
    TReadResult Change(bool Deleting, TProgressMode Progress, const QString& ProgressCaption,
                       const TMapRectF& MapRect, const std::function<void(const IPileElementPtr&, bool&)>& Proc);
    // Applies the index range and X filter of a read of Bounds at Level.
    void ApplyRange(uint8_t Level, uint32_t TileSize, const TMapRectF& Bounds);
    void RemoveRange();

    struct TCacheKey
    {
        uint64_t YX;
        uint8_t Level;
        bool operator==(const TCacheKey&) const = default;
        friend size_t qHash(const TCacheKey& K, size_t Seed = 0) { return qHashMulti(Seed, K.YX, K.Level); }
    };

    TPileFileGlobalInfo FGlobalInfo;
    TPalette FPalette;
    TPilePointDefs FPointDefs;
    bool FChanged = false;
    QList<TCacheEntry> FCache;
    int64_t FCacheBytes = 0;
    int64_t FCacheBudget = WriteCacheBudget;
    // After a failed store the next try waits for another budget's worth.
    int64_t FCacheRetryAt = 0;
    QHash<TCacheKey, int> FCacheIndex;
    // The entry that TileFind answered last (checked by its key, so that a
    // cache emptied since answers nothing wrong).
    int FLastTile = -1;
    // An element's stored form on its way into the write cache.
    TMemoryIStream FPieceStream;
    std::array<TReadSlot, ReadCacheSize> FReadCache;
    int64_t FReadCacheCount = 0;
    // The key record of FindBlock's look-ups, kept from one to the next.
    std::vector<char> FFindRec;
    TidaKeyBlobLookup FFindBlob{QStringLiteral("Data")};
};
