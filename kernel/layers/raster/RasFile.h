#pragma once
// TRasFile: one raster image of the map background, kept as a table of square
// picture tiles at several resolutions ("levels") over one fixed map area. The
// description of the levels and of the area ("RasInfo") lives as XML in the
// Comment of the table's information record. The file finds the tiles of a
// level that cover a map rectangle and hands each to a callback, reads and
// writes single tiles and empties the store.
//
// Drawing asks for the same tiles at every repaint, so ReadRect keeps the last
// 64 looked-up keys (tiles with their streams, or known to be missing) in a
// ring overwritten oldest first; writing a tile or clearing the store keeps
// the ring true. All tile arithmetic is in whole millimetres and metres.
// Main thread only.
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class IidaManager;

// One level of the pyramid: its identifier as stored, the size of one
// picture pixel in metres and the side of a tile in metres.
struct TRasLevel
{
    uint8_t LevelId = 0;
    double PixelSize = 0;
    uint32_t TileSize = 0;
    bool operator==(const TRasLevel&) const = default;
};
// From the finest level to the coarsest.
using TRasLevels = QList<TRasLevel>;

// One tile as the store reads and writes it.
struct TRasFileRec
{
    // The position of the tile's level in the level list.
    uint8_t Level = 0;
    // The lower corner in whole metres, a multiple of the level's tile size.
    int32_t Y = 0;
    int32_t X = 0;
    int32_t ParentY = 0;
    int32_t ParentX = 0;
    // The picture (null for a missing tile).
    IStreamPtr Tile;
    // The picture is drawn only inside the polygons of Clipes.
    bool Clip = false;
    IStreamPtr Clipes;
};

// What a read hands on for each tile.
using TRasReadProc = std::function<void(const TRasFileRec& Tile)>;

class IRasFile : public virtual IidaFile
{
public:
    virtual TRasLevels GetLevels() = 0;
    virtual void SetLevels(const TRasLevels& Value) = 0;
    // The pixel size of the first level; 0 without levels.
    virtual double GetPixelSize() = 0;
    virtual TMapRectF GetRect() const = 0;
    virtual void SetRect(const TMapRectF& Value) = 0;
    // Every existing tile of Level (whose tiles are TileSize metres wide)
    // that covers Rect, row by row upwards, each row from the lowest X.
    virtual TReadResult ReadRect(TProgressMode Progress, const QString& ProgressCaption, uint8_t Level,
                                 uint32_t TileSize, const TMapRectF& Rect, const TRasReadProc& ReadProc) = 0;
    // Every tile of Level in the order of the Parent index.
    virtual TReadResult ReadByParent(TProgressMode Progress, const QString& ProgressCaption, uint8_t Level,
                                     const TRasReadProc& ReadProc) = 0;
    // The one tile of that key with its streams, past the read cache.
    virtual bool ReadTile(uint8_t Level, int32_t Y, int32_t X, TRasFileRec& Tile) = 0;
    // Inserts or replaces the tile. A tile to be clipped without clip
    // polygons is refused.
    virtual bool WriteTile(const TRasFileRec& Tile) = 0;
    virtual void ClearReadCache() = 0;
    // Reads RasInfo from the table again; false when the table is not open
    // or its RasInfo is unreadable (levels and area then stay).
    virtual bool LoadRasInfo() = 0;
};
using IRasFilePtr = std::shared_ptr<IRasFile>;

class TRasFile : public TIdaFile, public IRasFile
{
public:
    using TIdaFile::TIdaFile;

    static constexpr TVersion TableVersion{1, 4}; // 4.1 (Minor first)
    static constexpr int32_t TableRecordSize = 26;
    static constexpr int CacheSize = 64;
    static inline const QString InfoRoot = QStringLiteral("RasInfo");
    static inline const QString ProgressQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
    // The area a table older than 4.1 is given when it is restructured.
    static const TMapRectF DefaultArea;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo();

    // Opens the table on the manager's default session at once; null with
    // Error filled when it cannot.
    static std::shared_ptr<TRasFile> Open(const std::shared_ptr<IidaManager>& Ida, const TIdaFullName& Table,
                                          bool CanCreate, TIdaError& Error);
    // The file in attach mode: the table opens at the first use and closes
    // after a pause; it is neither created nor restructured.
    static std::shared_ptr<TRasFile> Attach(const std::shared_ptr<IidaManager>& Ida, const QString& DatabaseName,
                                            const QString& TableName, const QString& Password);

    // The tile key that holds the map point (Y, X) at tiles of TileSize
    // metres: the corner rounded down to a multiple of the tile size.
    static int64_t TileCorner(double Coord, uint32_t TileSize);

    // RasInfo as text and back (the Comment of the information record).
    static QString RasInfoToXml(const TRasLevels& Levels, const TMapRectF& Rect);
    // False (one log line) when the text is no RasInfo; Levels and Rect stay.
    static bool RasInfoFromXml(const QString& Text, TRasLevels& Levels, TMapRectF& Rect);

    // ---- IRasFile ------------------------------------------------------------
    TRasLevels GetLevels() override;
    void SetLevels(const TRasLevels& Value) override;
    double GetPixelSize() override;
    TMapRectF GetRect() const override { return FRect; }
    void SetRect(const TMapRectF& Value) override;
    TReadResult ReadRect(TProgressMode Progress, const QString& ProgressCaption, uint8_t Level, uint32_t TileSize,
                         const TMapRectF& Rect, const TRasReadProc& ReadProc) override;
    TReadResult ReadByParent(TProgressMode Progress, const QString& ProgressCaption, uint8_t Level,
                             const TRasReadProc& ReadProc) override;
    bool ReadTile(uint8_t Level, int32_t Y, int32_t X, TRasFileRec& Tile) override;
    bool WriteTile(const TRasFileRec& Tile) override;
    // Deletes every tile and forgets levels and area (and the read cache).
    bool Clear() override;
    void ClearReadCache() override;
    bool LoadRasInfo() override;

    // For tests and diagnostics: how many tiles were looked up in the table
    // by ReadRect (cache misses) and how many keys went into the cache.
    uint64_t TableReads() const { return FTableReads; }
    uint64_t ReadCacheCount() const { return FReadCacheCount; }
    bool Changed() const { return FChanged; }

    // Saves RasInfo when levels or area changed, then releases the table
    // (run by the last reference).
    void BeforeDestruction() override;

protected:
    void AfterOpen() override;
    void TableRestructured(IidaTablePtr& Table) override;

private:
    struct TCacheSlot
    {
        bool Valid = false;
        TRasFileRec Rec;
    };
    bool SaveRasInfo();
    // Reads the record of the tile's key from the table into Tile.
    bool FindTile(TRasFileRec& Tile);
    // The same into the caller's record buffer, emptied again afterwards.
    bool FindTile(TRasFileRec& Tile, void* Rec);
    void RecordToTile(void* Rec, TRasFileRec& Tile);
    void TileToRecord(const TRasFileRec& Tile, void* Rec);

    TRasLevels FLevels;
    TMapRectF FRect{};
    bool FChanged = false;
    std::array<TCacheSlot, CacheSize> FReadCache{};
    uint64_t FReadCacheCount = 0;
    uint64_t FTableReads = 0;
};
using TRasFilePtr = std::shared_ptr<TRasFile>;
