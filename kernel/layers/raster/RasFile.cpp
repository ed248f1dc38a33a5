/*
 * Keeps a raster image as keyed picture tiles in a database table, with the level list and area as
 * XML in the table's comment. Opening the table loads that description; the setters change the
 * copy in memory and mark it, and the mark stops a reopened table from overwriting it and has it
 * saved before destruction. ReadRect turns a map rectangle into rows and columns of tile keys,
 * tries a ring cache before the table and hands the pictures found to a callback. Methods that use
 * the table first take the guard from Work and then test FTable for null.
 */
#include "kernel/layers/raster/RasFile.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The corners are in metres, Y first: 800 km along Y and 500 km along X.
const TMapRectF TRasFile::DefaultArea = {TMapCoordF(140000, 900000), TMapCoordF(940000, 1400000), 0};

namespace {

// These values are used as column numbers, so their order must match the order of the fields in
// Fields().
enum TRasColumn { rcLevel, rcY, rcX, rcParentY, rcParentX, rcTile, rcClip, rcClipes };

const QString IndexRect = QStringLiteral("Rect");
const QString IndexParent = QStringLiteral("Parent");
// How many records ReadByParent fetches in one batch.
constexpr int ReadBlock = 100;

// Whole millimetres of a coordinate, rounded to nearest (ties to even) and
// kept inside the unsigned range of the stored keys.
uint64_t toMillimetres(double Metres)
{
    const double mm = std::nearbyint(Metres * 1000.0);
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(mm > 0))
        return 0;
    if (mm >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint64_t(mm);
}

bool sameKey(const TRasFileRec& A, uint8_t Level, int32_t Y, int32_t X)
{
    return A.Level == Level && A.Y == Y && A.X == X;
}

// Throws when there is no manager. Open turns the exception into its Error, while Attach lets it
// pass to the caller.
IidaSessionPtr defaultSession(const std::shared_ptr<IidaManager>& Ida)
{
    if (!Ida)
        throw EidaException(TIdaError(idaSessNotFound));
    return Ida->GetSession(Ida->GetDefaultSession());
}

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& TRasFile::Fields()
{
    // Built once, at the first call. A field added or moved here needs the same change in
    // TRasColumn, RecordToTile and TileToRecord.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make(QStringLiteral("Level"), QString(), idaByte, 0, fmData, QStringLiteral("Vrstva")),
        TidaField::Make(QStringLiteral("Y"), QString(), idaWord32, 0, fmData, QStringLiteral("Y")),
        TidaField::Make(QStringLiteral("X"), QString(), idaWord32, 0, fmData, QStringLiteral("X")),
        TidaField::Make(QStringLiteral("ParentY"), QString(), idaWord32, 0, fmData, QStringLiteral("Nadřaz. Y")),
        TidaField::Make(QStringLiteral("ParentX"), QString(), idaWord32, 0, fmData, QStringLiteral("Nadřaz. X")),
        TidaField::Make(QStringLiteral("Tile"), QString(), idaPicture, 0, fmData, QStringLiteral("Obrázek")),
        TidaField::Make(QStringLiteral("Clip"), QString(), idaBoolean, 0, fmData, QStringLiteral("Oříznout")),
        TidaField::Make(QStringLiteral("Clipes"), QString(), idaBlob, 0, fmData, QStringLiteral("Ořezy")),
    });
    return f;
}

const TidaIndices& TRasFile::Indices()
{
    // The key of Rect is what FindTile fills in to look up one tile; Parent is the index that
    // ReadByParent walks.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make(IndexRect, QStringLiteral("Level;Y;X"), QString(), true, true, false, false),
        TidaIndex::Make(IndexParent, QStringLiteral("Level;ParentY;ParentX"), QString(), false, false, false, false),
    });
    return i;
}

TidaTableInfo TRasFile::TableInfo()
{
    return TidaTableInfo::Make(ftRas, TableVersion, TableRecordSize);
}

std::shared_ptr<TRasFile> TRasFile::Open(const std::shared_ptr<IidaManager>& Ida, const TIdaFullName& Table,
                                         bool CanCreate, TIdaError& Error)
{
    Error = TIdaError();
    try {
        // Restructuring an older table is allowed on each open, creating a missing one just when
        // the caller asks for it.
        TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
        if (CanCreate)
            options.Include(ooCanCreate);
        return TIdaFile::Open<TRasFile>(defaultSession(Ida), Table.DatabaseName, Table.TableName, Table.Password,
                                        Fields(), Indices(), TableInfo(), options, Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

std::shared_ptr<TRasFile> TRasFile::Attach(const std::shared_ptr<IidaManager>& Ida, const QString& DatabaseName,
                                           const QString& TableName, const QString& Password)
{
    return TIdaFile::Attach<TRasFile>(defaultSession(Ida), DatabaseName, TableName, Password, Fields(), Indices(),
                                      TableInfo(), IdaTableChecks());
}

// For example, 1234.567 m with 500 m tiles is 1234567 mm; divided by 500000 this gives 2, so the
// corner is 1000. A negative coordinate counts as 0, and a tile size of 0 answers 0 instead of
// dividing by it.
int64_t TRasFile::TileCorner(double Coord, uint32_t TileSize)
{
    if (TileSize == 0)
        return 0;
    // Widened before multiplying, because a tile side above 4294967 m would overflow 32 bits in
    // millimetres.
    const uint64_t t = uint64_t(TileSize) * 1000;
    return int64_t(toMillimetres(Coord) / t) * int64_t(TileSize);
}

// ---------------------------------------------------------------- RasInfo

QString TRasFile::RasInfoToXml(const TRasLevels& Levels, const TMapRectF& Rect)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(InfoRoot);
    const IXmlNodePtr root = doc->DocumentElement();
    // The nodes follow the list order, and RasInfoFromXml reads them back in that order;
    // GetPixelSize relies on it by taking the first level.
    for (const TRasLevel& level : Levels) {
        const IXmlNodePtr node = root->Write(QStringLiteral("Level"), QVariant());
        node->WriteInteger(QStringLiteral("LevelId"), level.LevelId);
        // The stored name keeps its historical spelling; the text is written
        // with "." whatever the locale.
        node->WriteStr(QStringLiteral("PixleSize"), QString::number(level.PixelSize, 'f', 3));
        node->WriteInteger(QStringLiteral("TileSize"), level.TileSize);
    }
    XmlWriteRect(root, QStringLiteral("Rect"), Rect, QString());
    return doc->Text();
}

bool TRasFile::RasInfoFromXml(const QString& Text, TRasLevels& Levels, TMapRectF& Rect)
{
    // Blank text is a valid description of a table with no levels and an empty area, so it
    // succeeds and clears both outputs.
    if (Text.trimmed().isEmpty()) {
        Levels.clear();
        Rect = TMapRectF{};
        return true;
    }
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Text);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (!root || root->Name() != InfoRoot) {
        WriteLogLine(mtErr, QStringLiteral("TRasFile.LoadRasInfo: RasInfo nelze načíst (neplatné XML)"));
        return false;
    }
    TRasLevels levels;
    for (int i = 0; i < root->ChildCount(); ++i) {
        const IXmlNodePtr node = root->GetChildNodes(i);
        if (!node || node->Name() != QStringLiteral("Level"))
            continue;
        TRasLevel level;
        // Clamped before the cast to a byte: 300 becomes 255, where a bare cast would give 44.
        level.LevelId = uint8_t(std::clamp<qint64>(node->ReadInteger(QStringLiteral("LevelId"), 0, 0), 0, 255));
        QString pixel = node->ReadStr(QStringLiteral("PixleSize"), 0, QString()).trimmed();
        // A decimal comma is accepted as well, so "0,5" reads as 0.5.
        pixel.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double size = pixel.toDouble(&ok);
        // Text that is no finite number gives a pixel size of 0, and the level itself is kept.
        level.PixelSize = ok && std::isfinite(size) ? size : 0;
        qint64 tile = node->ReadInteger(QStringLiteral("TileSize"), 0, 0);
        // A missing or zero TileSize falls back to the TileWidth value.
        if (tile == 0)
            tile = node->ReadInteger(QStringLiteral("TileWidth"), 0, 0);
        level.TileSize = uint32_t(std::clamp<qint64>(tile, 0, std::numeric_limits<uint32_t>::max()));
        levels << level;
    }
    Levels = levels;
    Rect = XmlReadRect(root, QStringLiteral("Rect"), 0, TMapRectF{});
    return true;
}

bool TRasFile::LoadRasInfo()
{
    // The guard is taken before FTable is tested, since an attached table opens at its first use;
    // FTable may still be null afterwards.
    const auto work = Work();
    if (!FTable)
        return false;
    return RasInfoFromXml(FTable->GetTableInfo().Comment, FLevels, FRect);
}

bool TRasFile::SaveRasInfo()
{
    const auto work = Work();
    if (!FTable)
        return false;
    // Starts from the table's present information, so that replacing the comment leaves its other
    // values as they are.
    TidaTableInfo info = FTable->GetTableInfo();
    info.Comment = RasInfoToXml(FLevels, FRect);
    if (!FTable->SetTableInfo(info)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TRasFile: RasInfo tabulky %s nelze uložit: %s"),
                        {FTableName, FTable->GetLastErrorText()});
        return false;
    }
    // Cleared after a successful store; a failed save keeps the mark, so BeforeDestruction tries
    // again.
    FChanged = false;
    return true;
}

void TRasFile::AfterOpen()
{
    // Levels or area changed and not yet saved stay: a table reopened after
    // a pause must not take back what the caller set.
    if (!FChanged)
        LoadRasInfo();
}

void TRasFile::TableRestructured(IidaTablePtr& Table)
{
    const TVersion now = Table->GetTableInfo().Version;
    const TVersion before = Table->GetAuthenticVersion();
    MessageInfo(QStringLiteral("Soubor ") + FTableName + QStringLiteral(" zrestrukturalizován na verzi ") +
                QStringLiteral("%1.%2").arg(now.Major).arg(now.Minor));
    // Tables from before 4.1 keep their levels but have their area replaced. A failed save is
    // noted as a pending repair.
    if (before < TVersion::Make(4, 1)) {
        // Must come before the save, which writes levels and area together; without it the levels
        // in the old comment would be overwritten by those in memory.
        LoadRasInfo();
        FRect = DefaultArea;
        if (!SaveRasInfo())
            KeepRepairPending();
    }
}

void TRasFile::BeforeDestruction()
{
    // The save has to precede the base call, which releases the table. An exception is logged and
    // held here so that the release still takes place.
    if (FChanged) {
        try {
            SaveRasInfo();
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, QStringLiteral("TRasFile.Destroy: ") + QString::fromUtf8(e.what()));
        }
    }
    TIdaFile::BeforeDestruction();
}

// ---------------------------------------------------------------- properties

TRasLevels TRasFile::GetLevels()
{
    // The levels come from the table's comment through AfterOpen, so the guard is taken before
    // they are copied.
    const auto work = Work();
    return FLevels;
}

void TRasFile::SetLevels(const TRasLevels& Value)
{
    FLevels = Value;
    // The change stays in memory until SaveRasInfo runs; until then the mark also keeps AfterOpen
    // from loading the old levels over it.
    FChanged = true;
}

double TRasFile::GetPixelSize()
{
    const TRasLevels levels = GetLevels();
    return levels.isEmpty() ? 0 : levels.first().PixelSize;
}

void TRasFile::SetRect(const TMapRectF& Value)
{
    FRect = Value;
    FChanged = true;
}

// ---------------------------------------------------------------- records

void TRasFile::RecordToTile(void* Rec, TRasFileRec& Tile)
{
    // Callers hold the work guard and have tested FTable; it is not tested again here.
    IidaDataSource& t = *FTable;
    Tile.Level = uint8_t(t.GetTrueValue(Rec, rcLevel).toUInt());
    // Coordinates are stored as unsigned 32-bit values. The cast undoes the one in TileToRecord,
    // so -1 is stored as 4294967295 and comes back as -1.
    Tile.Y = int32_t(t.GetTrueValue(Rec, rcY).toUInt());
    Tile.X = int32_t(t.GetTrueValue(Rec, rcX).toUInt());
    Tile.ParentY = int32_t(t.GetTrueValue(Rec, rcParentY).toUInt());
    Tile.ParentX = int32_t(t.GetTrueValue(Rec, rcParentX).toUInt());
    Tile.Tile = t.GetTrueValue(Rec, rcTile).value<IStreamPtr>();
    Tile.Clip = t.GetTrueValue(Rec, rcClip).toBool();
    Tile.Clipes = t.GetTrueValue(Rec, rcClipes).value<IStreamPtr>();
}

void TRasFile::TileToRecord(const TRasFileRec& Tile, void* Rec)
{
    IidaDataSource& t = *FTable;
    t.SetValue(Rec, rcLevel, uint(Tile.Level));
    // Goes through uint32_t to keep the bit pattern that RecordToTile turns back into a signed
    // value.
    t.SetValue(Rec, rcY, uint(uint32_t(Tile.Y)));
    t.SetValue(Rec, rcX, uint(uint32_t(Tile.X)));
    t.SetValue(Rec, rcParentY, uint(uint32_t(Tile.ParentY)));
    t.SetValue(Rec, rcParentX, uint(uint32_t(Tile.ParentX)));
    t.SetValue(Rec, rcTile, QVariant::fromValue(Tile.Tile));
    t.SetValue(Rec, rcClip, Tile.Clip);
    t.SetValue(Rec, rcClipes, QVariant::fromValue(Tile.Clipes));
}

bool TRasFile::FindTile(TRasFileRec& Tile)
{
    // A buffer for a single look-up; ReadRect uses the other overload to share one buffer among
    // many.
    TidaRecordBuffer rec(FTable);
    return FindTile(Tile, rec.Data());
}

bool TRasFile::FindTile(TRasFileRec& Tile, void* Rec)
{
    FTable->SetValue(Rec, rcLevel, uint(Tile.Level));
    FTable->SetValue(Rec, rcY, uint(uint32_t(Tile.Y)));
    FTable->SetValue(Rec, rcX, uint(uint32_t(Tile.X)));
    const bool found = FTable->RecordFind(Rec, true, 3);
    // On a miss Tile keeps the key and the empty picture it came with, which is what ReadRect
    // stores to remember a missing tile.
    if (found)
        RecordToTile(Rec, Tile);
    // Done after the values are copied out, and on a miss too, so the next look-up in the same
    // buffer starts without old values.
    FTable->RecordNull(Rec);
    return found;
}

// ---------------------------------------------------------------- reading

TReadResult TRasFile::ReadRect(TProgressMode Progress, const QString& ProgressCaption, uint8_t Level,
                               uint32_t TileSize, const TMapRectF& Rect, const TRasReadProc& ReadProc)
{
    // A turned request is read by the bounds of its four corners.
    const TMapRectF request = GetRectBounds(Rect);
    const TMapRectF covered = GetRectBounds(FRect);
    if (!RectIntersect(request, covered))
        return lrOK;
    try {
        const auto work = Work();
        if (!FTable)
            return lrError;
        if (TileSize == 0) {
            WriteLogLineFmt(mtErr, QStringLiteral("TRasFile.ReadRect: vrstva %d tabulky %s má nulovou velikost dlaždice"),
                            {int(Level), FTableName});
            return lrError;
        }
        // Limiting the request to the stored area keeps a far larger window from looking up keys
        // where no tiles are expected.
        const TMapRectF area = GetRectIntersection(request, covered);
        const double y1 = area.P1.Y, x1 = area.P1.X, y2 = area.P2.Y, x2 = area.P2.X;
        // Rows and columns are counted in tile sides of this many millimetres. With 500 m tiles, Y
        // from 1200 to 1700 gives rows 2 to 3. Both ends are included, so an area ending exactly
        // at 1500 also asks for row 3.
        const uint64_t t = uint64_t(TileSize) * 1000;
        const uint64_t row1 = toMillimetres(std::min(y1, y2)) / t, row2 = toMillimetres(std::max(y1, y2)) / t;
        const uint64_t col1 = toMillimetres(std::min(x1, x2)) / t, col2 = toMillimetres(std::max(x1, x2)) / t;
        const uint64_t steps = (row2 - row1 + 1) * (col2 - col1 + 1);
        // A step count too large for int is passed as 0.
        ProgressInit(Progress, steps > uint64_t(std::numeric_limits<int>::max()) ? 0 : int(steps), ProgressCaption,
                     ProgressQuestion);
        TProgressDoneGuard done;
        // One record buffer for every look-up of the window.
        TidaRecordBuffer rec(FTable);
        for (uint64_t row = row1; row <= row2; ++row)
            for (uint64_t col = col1; col <= col2; ++col) {
                // The key is the tile's corner in whole metres: row 2 of 500 m tiles is 1000.
                // Since toMillimetres stops at 4294967295, the product is at most 4294967 and fits
                // the signed type.
                const int32_t y = int32_t(row * TileSize);
                const int32_t x = int32_t(col * TileSize);
                TRasFileRec tile;
                bool cached = false;
                // The cache is keyed by level and corner, and a hit may be a tile known to be
                // missing.
                for (const TCacheSlot& slot : FReadCache)
                    if (slot.Valid && sameKey(slot.Rec, Level, y, x)) {
                        tile = slot.Rec;
                        cached = true;
                        break;
                    }
                if (!cached) {
                    tile.Level = Level;
                    tile.Y = y;
                    tile.X = x;
                    // A missing tile is cached as well: its picture stays empty.
                    ++FTableReads;
                    FindTile(tile, rec.Data());
                    // The running count picks the slot: the 65th key goes to slot 0 again and
                    // replaces the oldest. The slot is touched after the look-up, so an exception
                    // there leaves the cache as it was.
                    TCacheSlot& slot = FReadCache[size_t(FReadCacheCount % CacheSize)];
                    slot.Valid = true;
                    slot.Rec = tile;
                    ++FReadCacheCount;
                }
                // A tile without a picture is not handed on but still counts as a progress step,
                // as the total includes it.
                if (tile.Tile && ReadProc)
                    ReadProc(tile);
                ProgressIncrement(1);
                if (ProgressInterrupted())
                    return lrAbort;
            }
        return lrOK;
    } catch (const std::exception& e) {
        // This also catches what ReadProc throws, so a failing callback ends the read with
        // lrError.
        WriteLogLine(mtErr, QStringLiteral("TRasFile.ReadRect:") + QString::fromUtf8(e.what()));
        return lrError;
    }
}

TReadResult TRasFile::ReadByParent(TProgressMode Progress, const QString& ProgressCaption, uint8_t Level,
                                   const TRasReadProc& ReadProc)
{
    // The function given to Work undoes the range and the Parent index set below, so that later
    // look-ups by key see the whole table through the primary index. It tests FTable because the
    // table may not have opened.
    const auto work = Work([this] {
        if (FTable) {
            FTable->RangeClear();
            FTable->ActivatePrimaryIndex();
        }
    });
    if (!FTable)
        return lrError;
    FTable->SetActiveIndex(IndexParent);
    // The level is fixed while both parent keys run from 0 to the largest int32_t, the type they
    // have in TRasFileRec.
    const uint maxKey = 2147483647u;
    if (!FTable->RangeApplyF({uint(Level), 0u, 0u}, {uint(Level), maxKey, maxKey}))
        return lrError;
    ProgressInit(Progress, FTable->GetRecordCount(), ProgressCaption, ProgressQuestion);
    TProgressDoneGuard done;
    const size_t size = size_t(FTable->GetRecordSize());
    std::vector<char> buffer(size * ReadBlock, 0);
    FTable->First();
    int count = 0;
    while (FTable->RecordsRead(buffer.data(), ReadBlock, count, true, rdForward) && count > 0) {
        // The whole batch is copied out and the raw records are emptied before the first callback,
        // so an abort in the middle leaves no values in the buffer and the next batch can reuse
        // it.
        std::vector<TRasFileRec> tiles(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            RecordToTile(rec, tiles[size_t(i)]);
            FTable->RecordNull(rec);
        }
        for (const TRasFileRec& tile : tiles) {
            // Unlike ReadRect, this also hands on records that have no picture.
            if (ReadProc)
                ReadProc(tile);
            ProgressIncrement(1);
            if (ProgressInterrupted())
                return lrAbort;
        }
    }
    return lrOK;
}

bool TRasFile::ReadTile(uint8_t Level, int32_t Y, int32_t X, TRasFileRec& Tile)
{
    const auto work = Work();
    // Reset first, so after a failed look-up the caller's tile holds just the key and no streams
    // from earlier use.
    Tile = TRasFileRec{};
    Tile.Level = Level;
    Tile.Y = Y;
    Tile.X = X;
    return FTable && FindTile(Tile);
}

bool TRasFile::WriteTile(const TRasFileRec& Tile)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // A tile to be clipped without its polygons would be drawn unclipped.
    if (Tile.Clip && !Tile.Clipes)
        return false;
    TidaRecordBuffer rec(FTable);
    TileToRecord(Tile, rec.Data());
    const bool written = FTable->RecordWrite(rec.Data());
    // The slot is dropped whether or not the write succeeded, so the next ReadRect asks the table
    // again. This matters for new tiles too, because the key may be cached as missing.
    for (TCacheSlot& slot : FReadCache)
        if (slot.Valid && sameKey(slot.Rec, Tile.Level, Tile.Y, Tile.X)) {
            slot.Valid = false;
            slot.Rec = TRasFileRec{};
        }
    return written;
}

bool TRasFile::Clear()
{
    const auto work = Work();
    // Levels, area and cache are left alone unless the table was really emptied.
    if (!FTable || !FTable->Clear())
        return false;
    FLevels.clear();
    FRect = TMapRectF{};
    // Marks the empty description for saving; until that happens the table's comment still holds
    // the old one, which AfterOpen must not load again.
    FChanged = true;
    ClearReadCache();
    return true;
}

void TRasFile::ClearReadCache()
{
    // Emptying the slots also lets go of their tile streams. FReadCacheCount runs on, so filling
    // continues at the slot after the last one used.
    for (TCacheSlot& slot : FReadCache)
        slot = TCacheSlot{};
}
