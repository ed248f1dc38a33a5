// The two tables of an older graphic file, the entities read from and
// written to their rows, and the system entities (levels, palette, table of
// definition files).
#include "kernel/grffiles/FF1GrfFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <climits>
#include <vector>

#include "kernel/base/AnsiText.h"

namespace {

// The column names serve both to define the tables and to reach their values, so a changed name
// must fit the existing tables too: opening compares them.
const QString FDruh = QStringLiteral("ID_DRUH");
const QString FVrstva = QStringLiteral("ID_VRSTVA");
const QString FSpecif = QStringLiteral("ID_SPECIF");
const QString FCislo = QStringLiteral("ID_CISLO");
const QString FPoradi = QStringLiteral("PORADI");
const QString FPocetPopis = QStringLiteral("POCETPOPIS");
const QString FPopis = QStringLiteral("POPIS");
const QString FMezeXK = QStringLiteral("MEZE_XK");
const QString FMezeYK = QStringLiteral("MEZE_YK");
const QString FMezeXP = QStringLiteral("MEZE_XP");
const QString FMezeYP = QStringLiteral("MEZE_YP");
const QString FPocZazObj = QStringLiteral("POCZAZOBJ");
const QString IndexKod = QStringLiteral("KOD");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The upper end of the key ranges that take in all rows of an entity. The encoder numbers rows
// from 0 to 394 at most, far below it.
constexpr int MaxPoradi = 32767;
// One code byte and four name bytes.
constexpr int LevelEntrySize = 5;
// Two single bytes and two counted strings of 1 + 31 bytes: 2 + 32 + 32.
constexpr int LinkEntrySize = 66;
constexpr int PaletteOffset = 618;
constexpr int PaletteColors = 255;
// The 255 colours end at 618 + 4 × 255 = 1638, so a body of the greatest accepted length still has
// four bytes after them.
constexpr int PaletteMaxBody = 1642;

// Null while there is no Map; Open reports that as ffOpen.
std::shared_ptr<IidaManager> ida() { return Map ? Map->GetIda() : nullptr; }

// The values must follow the order of the columns in the KOD index. Callers also build shorter
// keys, of the leading columns alone, to cover a whole kind or level.
QVariantList idKey(const tIdHdr& Idt)
{
    return {uint(Idt.Druh), uint(Idt.Vrstva), Idt.Specif, int(Idt.Cislo)};
}

QVariantList rowKey(const tIdHdr& Idt, int Poradi)
{
    QVariantList key = idKey(Idt);
    key << uint(Poradi);
    return key;
}

// System entities have level 0, an empty Specif and number 0, so the kind alone tells them apart.
tIdHdr systemIdt(uint8_t Kind)
{
    tIdHdr id;
    id.Druh = Kind;
    return id;
}

// These kinds have data rows but no row in the index table. Reading, writing and deleting all
// branch on this.
bool isSystemKind(uint8_t Kind) { return Kind <= 6; }

int32_t le32(const QByteArray& B, int Pos)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(uint8_t(B[Pos + i])) << (8 * i);
    return int32_t(u);
}

uint16_t le16(const QByteArray& B, int Pos) { return uint16_t(uint8_t(B[Pos]) | (uint8_t(B[Pos + 1]) << 8)); }

void putLe32(QByteArray& B, int Pos, int32_t V)
{
    for (int i = 0; i < 4; ++i)
        B[Pos + i] = char((uint32_t(V) >> (8 * i)) & 0xFF);
}

// The packed file date and time of 1 January 1980 (date in the high word).
constexpr uint32_t DosEpoch = (0u << 9 | 1u << 5 | 1u) << 16;

// The packed date of the epoch plus Days.
uint32_t dosDatePlusDays(int Days)
{
    const QDate d = QDate(1980, 1, 1).addDays(Days);
    // The year takes seven bits counted from 1980, so 2107 is the last one that fits. A 16-bit day
    // count reaches beyond it, and such days give the epoch. Day 366 is 1 January 1981: (1 << 9 |
    // 1 << 5 | 1) << 16.
    if (d.year() < 1980 || d.year() > 2107)
        return DosEpoch;
    const uint32_t date = uint32_t((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    return date << 16;
}

// A counted string of at most Max characters at Pos, in the system's code
// page; the length byte is trusted no further than Max and the bytes there.
QString countedString(const QByteArray& B, int Pos, int Max)
{
    if (Pos >= B.size())
        return QString();
    const int n = std::min<int>({uint8_t(B[Pos]), Max, int(B.size()) - Pos - 1});
    return AnsiToWideStr(B.mid(Pos + 1, n));
}

// The text is cut to Max bytes after the conversion, so the length byte counts stored bytes. B
// must already have room for Pos + 1 + Max bytes.
void putCountedString(QByteArray& B, int Pos, int Max, const QString& Text)
{
    const QByteArray bytes = StrToAnsiBytes(Text).left(Max);
    B[Pos] = char(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        B[Pos + 1 + i] = bytes[i];
}

// Names are compared in order and without regard to case. Further columns behind the expected ones
// are allowed; types are not compared. Reading values by column position relies on this check.
bool columnsAre(const IidaTablePtr& Table, const TidaFields& Fields)
{
    if (Table->GetFieldCount() < int(Fields.size()))
        return false;
    for (int i = 0; i < int(Fields.size()); ++i)
        if (Table->GetFields(i).Name.compare(Fields[size_t(i)].Name, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// Carries the error code from the failing step to the handler in Open, which passes it to the
// caller together with the logged text.
class TFF1OpenError : public Exception
{
public:
    TFF1OpenError(tFF1Error Code, const QString& Text) : Exception(Text), FCode(Code) {}
    tFF1Error Code() const { return FCode; }

private:
    tFF1Error FCode;
};

} // namespace

// Records of a table read ahead in blocks from where the table stands, in
// its reading direction.
class TFF1Batch
{
public:
    // The table must already stand on its first record to be read, with its index and range set,
    // because reading starts from there. The batch copies neither the table nor its position, so
    // nobody else may move the table meanwhile.
    TFF1Batch(const IidaTablePtr& Table, bool Forward)
        : FTable(Table), FSize(Table->GetRecordSize()), FForward(Forward), FBuffer(size_t(Block * FSize), 0)
    {
    }
    ~TFF1Batch() { Release(); }
    TFF1Batch(const TFF1Batch&) = delete;
    TFF1Batch& operator=(const TFF1Batch&) = delete;

    // The current record; null at the end.
    const void* Current()
    {
        // The pointer leads into the shared buffer. It holds until a call that has to fetch the
        // next block, so values must be taken out of a record before moving on.
        if (FPos >= FCount && !Fill())
            return nullptr;
        return FBuffer.data() + size_t(FPos) * size_t(FSize);
    }
    void Advance() { ++FPos; }

private:
    static constexpr int Block = 500;
    bool Fill()
    {
        // Once the end is reached it stays reached, and the table is not asked again.
        if (FEnded)
            return false;
        // The records of the last block give up their dynamic fields before the buffer is written
        // over; afterwards nothing would point to them.
        Release();
        FPos = 0;
        FCount = 0;
        // A failed read and an empty block both end the batch. FCount goes back to 0 so that
        // Release does not touch records that are not there.
        if (!FTable->RecordsRead(FBuffer.data(), Block, FCount, false, FForward ? rdForward : rdBackward) ||
            FCount <= 0) {
            FEnded = true;
            FCount = 0;
            return false;
        }
        return true;
    }
    void Release()
    {
        for (int i = 0; i < FCount; ++i)
            FTable->RecordNullDynFields(FBuffer.data() + size_t(i) * size_t(FSize));
        FCount = 0;
    }

    IidaTablePtr FTable;
    // Must stay declared before FBuffer: members are initialised in the order of declaration, and
    // the buffer's size is computed from this one.
    int FSize;
    bool FForward;
    std::vector<char> FBuffer;
    int FPos = 0;
    int FCount = 0;
    bool FEnded = false;
};


// "LINK12" and " 12 " give 12. A name without a number, or with one that does not fit a byte such
// as "LINK300", gives 1.
int FF1LinkCode(const QString& LinkName)
{
    QString digits = LinkName.trimmed();
    if (digits.startsWith(QStringLiteral("LINK"), Qt::CaseInsensitive))
        digits = digits.mid(4);
    bool ok = false;
    const int code = digits.toInt(&ok);
    return ok && code >= 0 && code <= 255 ? code : 1;
}

QString FF1ErrorText(tFF1Error Error)
{
    switch (Error) {
    case ffOK: return QStringLiteral("OK");
    case ffNotGr: return QStringLiteral("soubor není grafický");
    case ffNotIdx: return QStringLiteral("chybí indexový soubor");
    case ffOpen: return QStringLiteral("chyba otevření");
    }
    return QString();
}

// The directory and the last extension are dropped: "plan.old.dat" gives "plan.old_".
QString FF1IndexTableName(const QString& TableName)
{
    return QFileInfo(TableName.trimmed()).completeBaseName().trimmed() + QLatin1Char('_');
}

// The order is part of the contract. IdtOfRow reads the columns 0 to 3 and ReadMerged the columns
// 4 to 6 by position. The count column is one byte wide, enough for the 132 bytes of a full row.
const TidaFields& TFF1GrfFile::DataFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FDruh, QString(), idaByte, 0, fmData, QStringLiteral("Druh")),
        TidaField::Make(FVrstva, QString(), idaByte, 0, fmData, QStringLiteral("Vrstva")),
        TidaField::Make(FSpecif, QString(), idaAnsiString, 5, fmData, QStringLiteral("Specifikace")),
        TidaField::Make(FCislo, QString(), idaInt32, 0, fmData, QStringLiteral("Číslo")),
        TidaField::Make(FPoradi, QString(), idaWord16, 0, fmData, QStringLiteral("Pořadí věty")),
        TidaField::Make(FPocetPopis, QString(), idaByte, 0, fmData, QStringLiteral("Počet bajtů v popisu")),
        TidaField::Make(FPopis, QString(), idaByteArray, FF1RowSize, fmData, QStringLiteral("Popis")),
    });
    return fields;
}

// PORADI comes last in the key, so the rows of one entity lie next to each other in their order
// and can be read with Next after finding row 0.
const TidaIndices& TFF1GrfFile::DataIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexKod, QStringLiteral("ID_DRUH;ID_VRSTVA;ID_SPECIF;ID_CISLO;PORADI"), QStringLiteral("ID"),
                        true, true, true, false),
    });
    return indices;
}

// One row for each entity that is not a system one: identifier, bounds and the number of its data
// rows. The first four columns match those of the data table, which lets IdtOfRow serve both.
const TidaFields& TFF1GrfFile::IndexFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FDruh, QString(), idaByte, 0, fmData, QStringLiteral("Druh")),
        TidaField::Make(FVrstva, QString(), idaByte, 0, fmData, QStringLiteral("Vrstva")),
        TidaField::Make(FSpecif, QString(), idaAnsiString, 5, fmData, QStringLiteral("Specifikace")),
        TidaField::Make(FCislo, QString(), idaInt32, 0, fmData, QStringLiteral("Číslo")),
        TidaField::Make(FMezeXK, QString(), idaInt32, 0, fmData, QStringLiteral("Meze X - konec")),
        TidaField::Make(FMezeYK, QString(), idaInt32, 0, fmData, QStringLiteral("Meze Y - konec")),
        TidaField::Make(FMezeXP, QString(), idaInt32, 0, fmData, QStringLiteral("Meze X - počátek")),
        TidaField::Make(FMezeYP, QString(), idaInt32, 0, fmData, QStringLiteral("Meze Y - počátek")),
        TidaField::Make(FPocZazObj, QString(), idaInt16, 0, fmData, QStringLiteral("Počet vět objektu")),
    });
    return fields;
}

// KOD sorts as the data table's KOD does apart from the row number, and the merged walk depends on
// that. MEZE orders the entities of a level by their lower corner and may repeat.
const TidaIndices& TFF1GrfFile::IndexIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexKod, QStringLiteral("ID_DRUH;ID_VRSTVA;ID_SPECIF;ID_CISLO"), QStringLiteral("ID"), true,
                        true, true, false),
        TidaIndex::Make(QStringLiteral("MEZE"), QStringLiteral("ID_DRUH;ID_VRSTVA;MEZE_XP;MEZE_YP"),
                        QStringLiteral("Meze"), false, false, false, false),
    });
    return indices;
}

// Opens the data table, checks its columns, then does the same for the index table. Each failing
// step throws with its own code, so the caller can tell a wrong table (ffNotGr) from an absent
// index table (ffNotIdx) and from other failures (ffOpen). The result is null whenever Error is
// not ffOK.
IFF1GrfFilePtr TFF1GrfFile::Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                 bool CanCreate, tFF1Error& Error)
{
    Error = ffOK;
    try {
        const std::shared_ptr<IidaManager> manager = ida();
        if (!manager)
            throw TFF1OpenError(ffOpen, QStringLiteral("databázová vrstva není k dispozici"));
        const TidaTableOpenOptions options = CanCreate ? TidaTableOpenOptions{ooCanCreate} : TidaTableOpenOptions{};
        auto open = [&](const QString& Name, const TidaFields& Fields, const TidaIndices& Indices) {
            return manager->TableOpen(SessionName, DatabaseName, Name, QString(), Fields, Indices,
                                      TidaTableInfo::Make(ftGrf, TVersion(), 0), options, nullptr, nullptr);
        };
        // The file owns its tables from the start: when a later step throws, its destructor closes
        // what was already opened.
        std::shared_ptr<TFF1GrfFile> file(new TFF1GrfFile());
        file->FFGrf = open(TableName, DataFields(), DataIndices());
        if (!file->FFGrf)
            throw TFF1OpenError(ffOpen, manager->GetLastErrorText());
        if (!columnsAre(file->FFGrf, DataFields()))
            throw TFF1OpenError(ffNotGr, FF1ErrorText(ffNotGr));
        file->FFGrfIdx = open(FF1IndexTableName(TableName), IndexFields(), IndexIndices());
        if (!file->FFGrfIdx) {
            file->FIdxCount = -1;
            throw TFF1OpenError(ffNotIdx, manager->GetLastErrorText());
        }
        // Kept as the total for the progress display.
        file->FIdxCount = file->FFGrfIdx->GetRecordCount();
        file->FFGrfIdx->SetActiveIndex(IndexKod);
        if (!columnsAre(file->FFGrfIdx, IndexFields()))
            throw TFF1OpenError(ffNotGr, FF1ErrorText(ffNotGr));
        file->FFGrf->SetActiveIndex(IndexKod);
        return file;
    } catch (const TFF1OpenError& e) {
        Error = e.Code();
        WriteLogLineFmt(mtWrn, QStringLiteral("TFF1GrfFile.Open failed (%s:%s->%s; %s)"),
                        {SessionName, DatabaseName, TableName, QString(FF1ErrorText(Error) + QStringLiteral(": ") + e.Message())});
    } catch (const std::exception& e) {
        Error = ffOpen;
        WriteLogLineFmt(mtWrn, QStringLiteral("TFF1GrfFile.Open failed (%s:%s->%s; %s)"),
                        {SessionName, DatabaseName, TableName, QString::fromUtf8(e.what())});
    }
    return nullptr;
}

// Either table may be missing after a failed opening. Exceptions are swallowed because one leaving
// a destructor would end the program.
TFF1GrfFile::~TFF1GrfFile()
{
    try {
        if (FFGrfIdx)
            FFGrfIdx->Close();
        if (FFGrf)
            FFGrf->Close();
    } catch (...) {
    }
}

QString TFF1GrfFile::GetTableName() const { return FFGrf ? FFGrf->GetName() : QString(); }

QString TFF1GrfFile::GetDatabaseName() const
{
    const IidaDatabasePtr db = FFGrf ? FFGrf->GetDatabase() : nullptr;
    return db ? db->GetName() : QString();
}

// ---------------------------------------------------------------- reading

bool TFF1GrfFile::ReadDataRows(const tIdHdr& Idt, int Count, QList<TFF1Row>& Rows)
{
    // Finds row 0 by its full key and steps on from there. The row numbers are not compared here;
    // FF1DecodeRows does that. After a failure Rows may hold the rows read so far.
    Rows.clear();
    if (Count < 1 || Count > FF1MaxRows)
        return false;
    FFGrf->SetActiveIndex(IndexKod);
    TidaRecordBuffer rec(FFGrf);
    if (!FFGrf->RecordFindF(rowKey(Idt, 0), rec.Data(), false))
        return false;
    for (int i = 0; i < Count; ++i) {
        if (i > 0) {
            if (!FFGrf->Next() || !FFGrf->RecordRead(rec.Data(), false))
                return false;
            // Next does not stop at the end of an entity. When fewer rows exist than the count
            // says, it arrives at the next entity, and this comparison notices it.
            if (uint(rec.Get(FDruh).toUInt()) != Idt.Druh || uint(rec.Get(FVrstva).toUInt()) != Idt.Vrstva ||
                rec.Get(FSpecif).toString() != Idt.Specif || rec.Get(FCislo).toInt() != Idt.Cislo)
                return false;
        }
        const int poradi = rec.Get(FPoradi).toInt();
        const int used = rec.Get(FPocetPopis).toInt();
        const QByteArray popis = rec.Get(FPopis).toByteArray();
        // Row 0 counts only its body bytes, after the header.
        const int length = poradi == 0 ? FF1HeaderSize + used : used;
        if (length > popis.size())
            return false;
        Rows << TFF1Row{uint16_t(poradi), popis.left(length)};
    }
    return true;
}

bool TFF1GrfFile::ReadEntity(const tIdHdr& Idt, int RowCount, const QByteArray& IndexBounds, tObjectVarRec& aObj)
{
    // The upper corner's eight bytes hold other data here: three display bytes, PocetBodu at 3,
    // flags at 5 and a 16-bit value at 6. The lower corner follows at 8 and 12 as usual.
    if (Idt.Druh == 253 && RowCount < 1) {
        // A raster point without rows: its index row carries everything.
        if (IndexBounds.size() < 16)
            return false;
        aObj = tObjectVarRec();
        aObj.Id = Idt;
        aObj.Meze.Xp = le32(IndexBounds, 8);
        aObj.Meze.Yp = le32(IndexBounds, 12);
        aObj.Meze.Xk = aObj.Meze.Xp + 1;
        aObj.Meze.Yk = aObj.Meze.Yp + 1;
        aObj.DispHdr = tDispHdr{uint8_t(IndexBounds[0]), uint8_t(IndexBounds[1]), uint8_t(IndexBounds[2])};
        aObj.PocetBodu = le16(IndexBounds, 3);
        const uint8_t flags = uint8_t(IndexBounds[5]);
        // The three lowest flags keep their places; 8, 16 and 32 go to the Status bits 6, 7 and
        // 15. Flags of 41 (32 + 8 + 1) set the bits 0, 6 and 15.
        for (int b = 0; b < 3; ++b)
            aObj.SetStatusBit(b, flags & (1 << b));
        aObj.SetStatusBit(6, flags & 8);
        aObj.SetStatusBit(7, flags & 16);
        aObj.SetStatusBit(15, flags & 32);
        const uint16_t value = le16(IndexBounds, 6);
        // The same 16 bits have two meanings: with the description-data flag they are two of the
        // description's stored bytes, otherwise a count of days for DTime.
        if (flags & 1) {
            aObj.TextPopisData = QByteArray(16, '\0');
            aObj.TextPopisData[12] = char(value & 0xFF);
            aObj.TextPopisData[13] = char(value >> 8);
        } else {
            aObj.DTime = dosDatePlusDays(value);
        }
        return true;
    }
    QList<TFF1Row> rows;
    if (!ReadDataRows(Idt, RowCount, rows))
        return false;
    return FF1DecodeRows(Idt, rows, aObj);
}

bool TFF1GrfFile::ReadByIndexRow(const void* IndexRec, tObjectVarRec& aObj)
{
    const tIdHdr id = IdtOfRow(FFGrfIdx, IndexRec);
    // The four columns are laid out in the order of the header's bounds, so that ReadEntity can
    // pick single bytes out of them for a raster point without rows.
    QByteArray bounds(16, '\0');
    putLe32(bounds, 0, FFGrfIdx->GetValue(IndexRec, FMezeXK).toInt());
    putLe32(bounds, 4, FFGrfIdx->GetValue(IndexRec, FMezeYK).toInt());
    putLe32(bounds, 8, FFGrfIdx->GetValue(IndexRec, FMezeXP).toInt());
    putLe32(bounds, 12, FFGrfIdx->GetValue(IndexRec, FMezeYP).toInt());
    // The column is a signed 16-bit number. A count below 1 has a meaning for kind 253 and makes
    // the read fail for other kinds.
    const int n = int16_t(FFGrfIdx->GetValue(IndexRec, FPocZazObj).toInt());
    return ReadEntity(id, n, bounds, aObj);
}

// System entities have no index row to tell their row count, so it is counted over the key range.
// The range must be cleared after counting, or later searches would see this entity alone. When it
// cannot be applied the count is 0, and the read that follows fails.
int TFF1GrfFile::DataRowCount(const tIdHdr& Idt)
{
    FFGrf->SetActiveIndex(IndexKod);
    if (!FFGrf->RangeApplyF(rowKey(Idt, 0), rowKey(Idt, MaxPoradi)))
        return 0;
    const int n = FFGrf->GetRecordCount();
    FFGrf->RangeClear();
    return n;
}

bool TFF1GrfFile::ReadSystemEntity(uint8_t Kind, tObjectVarRec& aObj)
{
    const tIdHdr id = systemIdt(Kind);
    return ReadEntity(id, DataRowCount(id), QByteArray(), aObj);
}

// System entities go straight to the data table; for the others the index row comes first, as it
// holds the row count. Exceptions of the database layer become false, as they do in the other
// public single-entity calls.
bool TFF1GrfFile::ObjectRead(const tIdHdr& Idt, tObjectVarRec& aObj)
{
    try {
        if (isSystemKind(Idt.Druh))
            return ReadEntity(Idt, DataRowCount(Idt), QByteArray(), aObj);
        TidaRecordBuffer rec(FFGrfIdx);
        FFGrfIdx->SetActiveIndex(IndexKod);
        if (!FFGrfIdx->RecordFindF(idKey(Idt), rec.Data(), false))
            return false;
        return ReadByIndexRow(rec.Data(), aObj);
    } catch (const std::exception&) {
        return false;
    }
}

void TFF1GrfFile::ReadHoles(const tObjectVarRec& Area, tObjPtrs& Diry)
{
    Diry.clear();
    // The holes of an area are entities of kind 239 with the same level and Specif, numbered from
    // its number times 1000: area 12 has 12000 to 12999. The product is made in 64 bits because
    // area 2147483 would already need numbers above INT32_MAX; such an area gets no holes.
    const int64_t first = int64_t(Area.Id.Cislo) * 1000;
    if (first < INT32_MIN || first + 999 > INT32_MAX)
        return;
    tIdHdr from = Area.Id, to = Area.Id;
    from.Druh = to.Druh = 239;
    from.Cislo = int32_t(first);
    to.Cislo = int32_t(first + 999);
    QList<QByteArray> keys;
    QList<tIdHdr> ids;
    FFGrfIdx->SetActiveIndex(IndexKod);
    if (!FFGrfIdx->RangeApplyF(idKey(from), idKey(to)))
        return;
    // Clears the range on every way out, exceptions included, since the lookups by identifier use
    // the same table.
    auto clear = qScopeGuard([&] { FFGrfIdx->RangeClear(); });
    // The hole rows first, then their entities: reading moves the tables.
    std::vector<std::vector<char>> recs;
    TidaRecordBuffer rec(FFGrfIdx);
    for (bool ok = FFGrfIdx->First(); ok; ok = FFGrfIdx->Next()) {
        if (!FFGrfIdx->RecordRead(rec.Data(), false))
            break;
        auto hole = std::make_shared<tObjectVarRec>();
        // A hole that cannot be read is left out, and the rest are still collected.
        if (ReadByIndexRow(rec.Data(), *hole))
            Diry << hole;
        FFGrfIdx->RecordNull(rec.Data());
    }
}

bool TFF1GrfFile::ObjectRead(const tIdHdr& Idt, tObjectVarRec& aObj, tObjPtrs& Diry)
{
    Diry.clear();
    if (!ObjectRead(Idt, aObj))
        return false;
    try {
        // The index table is searched for holes when Status announces them, which spares the range
        // for other entities. An exception on the way empties the list but does not fail the read:
        // the area itself is already in aObj.
        if (aObj.StatusBit(ff1sbHasHoles))
            ReadHoles(aObj, Diry);
    } catch (const std::exception&) {
        Diry.clear();
    }
    return true;
}

bool TFF1GrfFile::ObjectRead(const tIdHdr& Idt, IMapObjectPtr& aObj)
{
    aObj.reset();
    // The entity is read into a local record first, and aObj stays null unless an object could be
    // made from it.
    tObjectVarRec e;
    if (!ObjectRead(Idt, e))
        return false;
    try {
        aObj = GetGrfObj(&e);
    } catch (const std::exception&) {
        aObj.reset();
    }
    return aObj != nullptr;
}

bool TFF1GrfFile::ObjectExists(const tIdHdr& Idt)
{
    try {
        // A system entity exists when its row 0 does, any other when its index row does.
        // ObjectWrite chooses between inserting and replacing by this answer.
        if (isSystemKind(Idt.Druh)) {
            FFGrf->SetActiveIndex(IndexKod);
            return FFGrf->SeekF(rowKey(Idt, 0), true);
        }
        FFGrfIdx->SetActiveIndex(IndexKod);
        return FFGrfIdx->SeekF(idKey(Idt), true);
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- writing

bool TFF1GrfFile::InsertRows(const tObjectVarRec& GrfObj)
{
    // Encoding comes first, so an entity that cannot be stored fails before anything is written.
    // There is no transaction in here: a false after the first added record leaves part of the
    // rows written, and callers must not commit then.
    QList<TFF1Row> rows;
    if (!FF1EncodeRows(GrfObj, rows))
        return false;
    if (!isSystemKind(GrfObj.Id.Druh)) {
        TidaRecordBuffer idx(FFGrfIdx);
        idx.Set(FDruh, uint(GrfObj.Id.Druh));
        idx.Set(FVrstva, uint(GrfObj.Id.Vrstva));
        idx.Set(FSpecif, GrfObj.Id.Specif);
        idx.Set(FCislo, int(GrfObj.Id.Cislo));
        idx.Set(FMezeXK, int(GrfObj.Meze.Xk));
        idx.Set(FMezeYK, int(GrfObj.Meze.Yk));
        idx.Set(FMezeXP, int(GrfObj.Meze.Xp));
        idx.Set(FMezeYP, int(GrfObj.Meze.Yp));
        // Reading takes this count as the number of rows to fetch, so it has to equal the number
        // of data rows added below.
        idx.Set(FPocZazObj, int(rows.size()));
        if (!FFGrfIdx->RecordAdd(idx.Data()))
            return false;
    }
    TidaRecordBuffer rec(FFGrf);
    for (const TFF1Row& row : rows) {
        rec.Set(FDruh, uint(GrfObj.Id.Druh));
        rec.Set(FVrstva, uint(GrfObj.Id.Vrstva));
        rec.Set(FSpecif, GrfObj.Id.Specif);
        rec.Set(FCislo, int(GrfObj.Id.Cislo));
        rec.Set(FPoradi, uint(row.Poradi));
        // The header is not counted in row 0: 132 bytes are stored there as 80. ReadDataRows and
        // ReadMerged add the 52 again.
        rec.Set(FPocetPopis, uint(row.Poradi == 0 ? row.Popis.size() - FF1HeaderSize : row.Popis.size()));
        rec.Set(FPopis, row.Popis);
        if (!FFGrf->RecordAdd(rec.Data()))
            return false;
    }
    return true;
}

// The transaction is opened on the data table and is committed after both the index row and the
// data rows are in.
bool TFF1GrfFile::ObjectInsert(const tObjectVarRec& GrfObj)
{
    try {
        TWriteTransaction transaction(FFGrf);
        if (!transaction.Started() || !InsertRows(GrfObj))
            return false;
        return transaction.Commit();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TFF1GrfFile.ObjectInsert: %s [%s]"),
                        {QString::fromUtf8(e.what()), GetTableName()});
        return false;
    }
}

// Deletes everything between the two keys, both included. An empty range counts as success.
bool TFF1GrfFile::DeleteRange(const IidaTablePtr& Table, const QVariantList& From, const QVariantList& To)
{
    Table->SetActiveIndex(IndexKod);
    if (!Table->RangeApplyF(From, To))
        return false;
    auto clear = qScopeGuard([&] { Table->RangeClear(); });
    // The count is taken before the first deletion. Each pass deletes the first record of the
    // range, whereupon the next one becomes the first, so no position has to survive a deletion.
    for (int n = Table->GetRecordCount(); n > 0; --n)
        if (!Table->First() || !Table->RecordDelete())
            return false;
    return true;
}

// The index row goes first, then all data rows whatever their number; the count in the index row
// is not consulted. Like InsertRows it needs the caller's transaction.
bool TFF1GrfFile::DeleteRows(const tIdHdr& Idt)
{
    if (!isSystemKind(Idt.Druh) && !DeleteRange(FFGrfIdx, idKey(Idt), idKey(Idt)))
        return false;
    return DeleteRange(FFGrf, rowKey(Idt, 0), rowKey(Idt, MaxPoradi));
}

bool TFF1GrfFile::ObjectDelete(const tIdHdr& Idt)
{
    try {
        TWriteTransaction transaction(FFGrf);
        if (!transaction.Started() || !DeleteRows(Idt))
            return false;
        return transaction.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

// The old rows are deleted and new ones added instead of updating them, because the new body may
// need a different number of rows. Both happen in one transaction: when the new entity cannot be
// encoded, the deletion is not committed either.
bool TFF1GrfFile::ObjectReplace(const tObjectVarRec& GrfObj)
{
    try {
        TWriteTransaction transaction(FFGrf);
        if (!transaction.Started() || !DeleteRows(GrfObj.Id) || !InsertRows(GrfObj))
            return false;
        return transaction.Commit();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TFF1GrfFile.ObjectReplace: %s [%s]"),
                        {QString::fromUtf8(e.what()), GetTableName()});
        return false;
    }
}

// The existence test runs before the transaction that the chosen method opens for itself.
bool TFF1GrfFile::ObjectWrite(const tObjectVarRec& GrfObj)
{
    return ObjectExists(GrfObj.Id) ? ObjectReplace(GrfObj) : ObjectInsert(GrfObj);
}

bool TFF1GrfFile::DeleteObjects()
{
    try {
        TWriteTransaction transaction(FFGrf);
        // The commit is reached after both tables have been cleared; a failure of either stops the
        // chain before it.
        return transaction.Started() && FFGrf->Clear() && FFGrfIdx->Clear() && transaction.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

// The identifiers are compared in the order of the KOD index, so the range may span kinds and
// levels. The data range runs from row 0 of the first identifier to the last possible row of the
// second, and so covers the same entities.
bool TFF1GrfFile::DeleteObjects(const tIdHdr& Idt1, const tIdHdr& Idt2, const QString& Filter)
{
    (void)Filter;
    try {
        TWriteTransaction transaction(FFGrf);
        if (!transaction.Started() || !DeleteRange(FFGrfIdx, idKey(Idt1), idKey(Idt2)))
            return false;
        return DeleteRange(FFGrf, rowKey(Idt1, 0), rowKey(Idt2, MaxPoradi)) && transaction.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

// By kind and level alone: a range that ended at ("yyyyy", 0) would keep the
// Specif codes that sort after it and every number above 0 of "yyyyy".
bool TFF1GrfFile::DeleteObjects(uint8_t aLevel)
{
    try {
        TWriteTransaction transaction(FFGrf);
        if (!transaction.Started())
            return false;
        // A key of two columns matches every Specif and number of that kind and level. Kinds below
        // 243 are left alone, the system entities among them. All kinds share one transaction, so
        // a failure at one of them commits nothing.
        for (int kind = 243; kind <= 255; ++kind) {
            const QVariantList key{uint(kind), uint(aLevel)};
            if (!DeleteRange(FFGrfIdx, key, key) || !DeleteRange(FFGrf, key, key))
                return false;
        }
        return transaction.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

// One more than the highest number in use for the kind, level and Specif of Idt; its own number is
// not looked at. Gaps are not filled: with 1, 2 and 7 in use the answer is 8. It is 1 when there
// is none yet or when reading fails.
int32_t TFF1GrfFile::GetFreeIdtNumber(const tIdHdr& Idt)
{
    try {
        FFGrfIdx->SetActiveIndex(IndexKod);
        const QVariantList key{uint(Idt.Druh), uint(Idt.Vrstva), Idt.Specif};
        if (!FFGrfIdx->RangeApplyF(key, key))
            return 1;
        auto clear = qScopeGuard([&] { FFGrfIdx->RangeClear(); });
        // The number is the last column of the key, so the last record of the range has the
        // highest one.
        if (!FFGrfIdx->Last())
            return 1;
        TidaRecordBuffer rec(FFGrfIdx);
        if (!FFGrfIdx->RecordRead(rec.Data(), false))
            return 1;
        const int32_t highest = rec.Get(FCislo).toInt();
        // Stops at INT32_MAX, where adding one would overflow.
        return highest == INT32_MAX ? INT32_MAX : highest + 1;
    } catch (const std::exception&) {
        return 1;
    }
}

// ---------------------------------------------------------------- reading all

// The walk goes over a table of its own, so that the reads of holes and
// members on the way keep neither its place nor its range.
IidaTablePtr TFF1GrfFile::IndexWalker(const QString& Index)
{
    // Throws when the copy is not a table that can be walked; the callers turn that into lrError.
    // An empty index name means the order of the identifiers.
    const auto walker = std::dynamic_pointer_cast<IidaTable>(FFGrfIdx->Duplicate());
    if (!walker)
        throw Exception(QStringLiteral("TFF1GrfFile: the index table cannot be walked"));
    walker->SetActiveIndex(Index.isEmpty() ? IndexKod : Index);
    return walker;
}

// By position: opening made sure both tables begin with the identifier's
// four columns in their order.
tIdHdr TFF1GrfFile::IdtOfRow(const IidaTablePtr& Table, const void* Rec)
{
    tIdHdr id;
    id.Druh = uint8_t(Table->GetValue(Rec, 0).toUInt());
    id.Vrstva = uint8_t(Table->GetValue(Rec, 1).toUInt());
    id.Specif = Table->GetValue(Rec, 2).toString();
    id.Cislo = Table->GetValue(Rec, 3).toInt();
    return id;
}

// The data rows of the entity of an index row, taken from a walk over the
// data table in the same key order: the rows of keys before it (system
// entities, rows without an index row) are passed over.
bool TFF1GrfFile::ReadMerged(const void* IndexRec, TFF1Batch& Data, tObjectVarRec& aObj)
{
    // Both walks move forward only. On return Data normally stands on the first row of a later
    // key, ready for the next index row. After an early false it may still stand on rows of this
    // entity; the next call passes over them because their key is lower.
    const int n = int16_t(FFGrfIdx->GetValue(IndexRec, FPocZazObj).toInt());
    const tIdHdr id = IdtOfRow(FFGrfIdx, IndexRec);
    if (id.Druh == 253 && n < 1)
        return ReadByIndexRow(IndexRec, aObj);
    if (n < 1 || n > FF1MaxRows)
        return false;
    // The comparison has to order the rows as the KOD index does, column by column and the Specif
    // by Czech collation. With another order the loop below could run past rows that are still
    // needed.
    const auto compare = [&](const void* Row) {
        const tIdHdr d = IdtOfRow(FFGrf, Row);
        if (d.Druh != id.Druh)
            return d.Druh < id.Druh ? -1 : 1;
        if (d.Vrstva != id.Vrstva)
            return d.Vrstva < id.Vrstva ? -1 : 1;
        if (const int c = CzechCompare(d.Specif, id.Specif, Qt::CaseSensitive))
            return c;
        return d.Cislo < id.Cislo ? -1 : d.Cislo > id.Cislo ? 1 : 0;
    };
    const void* row = nullptr;
    while ((row = Data.Current()) && compare(row) < 0)
        Data.Advance();
    QList<TFF1Row> rows;
    while ((row = Data.Current()) && compare(row) == 0) {
        // Rows beyond the announced count are stepped over but not kept. Their values are taken
        // out of the record before Advance, since row points into the batch's buffer.
        if (rows.size() < n) {
            const int poradi = FFGrf->GetValue(row, 4).toInt();
            const int used = FFGrf->GetValue(row, 5).toInt();
            const QByteArray popis = FFGrf->GetValue(row, 6).toByteArray();
            const int length = poradi == 0 ? FF1HeaderSize + used : used;
            if (length > popis.size())
                return false;
            rows << TFF1Row{uint16_t(poradi), popis.left(length)};
        }
        Data.Advance();
    }
    // Fewer rows than announced fail here, before decoding.
    return rows.size() == n && FF1DecodeRows(id, rows, aObj);
}

TReadResult TFF1GrfFile::ReadIndexRows(const IidaTablePtr& Walker, const TMapReadProc& MapRead,
                                       const tEncodeGrSpecif& EncodeGrSpecif, TProgressMode Progress,
                                       const QString& ProgressCaption, bool Ascending, const QVariantList& DataFrom,
                                       const QVariantList& DataTo)
{
    // The caller's encoding is held in the object for the length of this walk; the guard drops it
    // on every way out, so it cannot leak into a later read.
    FEncodeSpec = EncodeGrSpecif;
    FPosIdx = 0;
    auto done = qScopeGuard([&] { FEncodeSpec = nullptr; });
    // The total is the whole index table, also when a range is read, so a range can finish before
    // the display is full. A negative count is shown as 0.
    ProgressInit(Progress, std::max(FIdxCount, 0), ProgressCaption, AbortQuestion);
    auto progressDone = qScopeGuard([] { ProgressDone(); });
    try {
        // In the order of the identifiers the data rows come in the same
        // order: one walk over each table reads them all.
        IidaTablePtr data;
        // In any other order the data rows would have to be reached by jumps, so there each entity
        // is looked up on its own. The same happens when the data table cannot be duplicated.
        if (Ascending && Walker->GetActiveIndex().compare(IndexKod, Qt::CaseInsensitive) == 0) {
            data = std::dynamic_pointer_cast<IidaTable>(FFGrf->Duplicate());
            if (data) {
                data->SetActiveIndex(IndexKod);
                // Limits the data walk to the same identifiers as the index walk; without it, all
                // rows before the range would be read just to be passed over.
                if (!DataFrom.isEmpty() && !data->RangeApplyF(DataFrom, DataTo))
                    return lrError;
                data->First();
            }
        }
        std::unique_ptr<TFF1Batch> dataRows = data ? std::make_unique<TFF1Batch>(data, true) : nullptr;
        // The batch starts where the table stands, so a descending walk has to begin at the last
        // record.
        if (Ascending)
            Walker->First();
        else
            Walker->Last();
        TFF1Batch indexRows(Walker, Ascending);
        for (const void* rec; (rec = indexRows.Current()); indexRows.Advance()) {
            tObjectVarRec e;
            // An entity that cannot be read is not handed over, but it is counted and the walk
            // goes on.
            if (dataRows ? ReadMerged(rec, *dataRows, e) : ReadByIndexRow(rec, e))
                MapRead(GetGrfObj(&e));
            ++FPosIdx;
            ProgressIncrement(1);
            // Asked after the entity has been delivered, so an interruption falls between two
            // entities.
            if (ProgressInterrupted())
                return lrAbort;
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TFF1GrfFile.ReadObjects: %s [%s]"),
                        {QString::fromUtf8(e.what()), GetTableName()});
        return lrError;
    }
}

// With no receiver there is nothing to do, which counts as success. ActInd names the index to walk
// by, such as MEZE; the empty data keys at the end mean that no range is set on the data table.
TReadResult TFF1GrfFile::ReadObjects(const TMapReadProc& MapRead, const tEncodeGrSpecif& EncodeGrSpecif,
                                     TProgressMode Progress, const QString& ProgressCaption, const QString& ActInd,
                                     bool Ascending)
{
    if (!MapRead)
        return lrOK;
    IidaTablePtr walker;
    try {
        walker = IndexWalker(ActInd);
    } catch (const std::exception&) {
        return lrError;
    }
    return ReadIndexRows(walker, MapRead, EncodeGrSpecif, Progress, ProgressCaption, Ascending, {}, {});
}

TReadResult TFF1GrfFile::ReadObjectsByRange(const TMapReadProc& MapRead, const tIdHdr& Idt1, const tIdHdr& Idt2,
                                            const tEncodeGrSpecif& EncodeGrSpecif, TProgressMode Progress,
                                            const QString& ProgressCaption, bool Ascending)
{
    if (!MapRead)
        return lrOK;
    IidaTablePtr walker;
    try {
        walker = IndexWalker(IndexKod);
        // The range is set on the walker's own copy, so FFGrfIdx keeps its full view while objects
        // are read.
        if (!walker->RangeApplyF(idKey(Idt1), idKey(Idt2)))
            return lrError;
    } catch (const std::exception&) {
        return lrError;
    }
    return ReadIndexRows(walker, MapRead, EncodeGrSpecif, Progress, ProgressCaption, Ascending,
                         rowKey(Idt1, 0), rowKey(Idt2, MaxPoradi));
}

// ---------------------------------------------------------------- system entities

IObjLevelsPtr TFF1GrfFile::ReadLevels()
{
    // Null when the file has no such entity or it cannot be read. A level list without levels is a
    // different answer: the entity was there but named none.
    tObjectVarRec e;
    try {
        if (!ReadSystemEntity(1, e))
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    auto levels = std::make_shared<TObjLevels>();
    // Whole entries that are both announced and present, at most 255. A body of 12 bytes gives 2
    // levels, and the 2 bytes left over are ignored.
    const int count = std::min<int>({e.PocetBodu / LevelEntrySize, 255, int(e.BodyObj.size()) / LevelEntrySize});
    for (int i = 0; i < count; ++i) {
        const uint8_t code = uint8_t(e.BodyObj[i * LevelEntrySize]);
        // Code 0 marks an entry without a level.
        if (code == 0)
            continue;
        // The four name bytes held a reference into the old program's
        // memory, never the name itself: every level is named by its code.
        levels->AddLevel(code, QString::number(code));
    }
    return levels;
}

// An absent or empty list writes nothing and returns true, so a list already stored stays as it
// is.
bool TFF1GrfFile::WriteLevels(const IObjLevelsPtr& IObj)
{
    if (!IObj || IObj->LevelCount() == 0)
        return true;
    tObjectVarRec e;
    e.Id = systemIdt(1);
    QByteArray body;
    for (int i = 0; i < IObj->LevelCount() && i < 255; ++i) {
        const tGrfLevelRec level = IObj->GetLevelRec(i);
        // The code is stored in one byte, and ReadLevels passes over 0, so other codes cannot be
        // kept.
        if (level.Number == 0 || level.Number > 255)
            continue;
        QByteArray entry(LevelEntrySize, '\0');
        entry[0] = char(level.Number);
        // The name is converted from Windows-1250 to the Kamenický code page and then cut to the
        // four bytes of the entry. A shorter name leaves zeros behind it.
        const QByteArray name = ConvertCodePage(StrToAnsiBytes(level.Name), cpWin1250, cpKamenicky).left(4);
        for (int k = 0; k < name.size(); ++k)
            entry[1 + k] = name[k];
        body += entry;
    }
    e.BodyObj = body;
    // For this kind PocetBodu counts bytes, not levels: three levels give 15.
    e.PocetBodu = uint16_t(body.size());
    return ObjectWrite(e);
}

// A body longer than the accepted size is refused as a whole and gives null, while one that is too
// short still gives a palette.
IObjPalettePtr TFF1GrfFile::ReadPalette()
{
    tObjectVarRec e;
    try {
        if (!ReadSystemEntity(0, e) || e.PocetBodu > PaletteMaxBody)
            return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    auto palette = std::make_shared<TObjPalette>();
    palette->SetColorCount(PaletteColors);
    bool shortBody = false;
    for (int i = 0; i < PaletteColors; ++i) {
        const int pos = PaletteOffset + 4 * i;
        // Every colour is set, also where the body ends early: the missing ones become opaque
        // black. The loop goes on, so the warning below is written once and not for each colour.
        if (pos + 4 > e.BodyObj.size()) {
            shortBody = true;
            palette->SetColor(i, 0xFF000000u);
            continue;
        }
        // A colour reference: red in the low byte.
        const uint32_t ref = uint32_t(le32(e.BodyObj, pos));
        // Red and blue change places, and the top byte is replaced by full opacity: the bytes 10
        // 20 30 00 (hexadecimal) read as 00302010 and become FF102030.
        const uint32_t r = ref & 0xFF, g = (ref >> 8) & 0xFF, b = (ref >> 16) & 0xFF;
        palette->SetColor(i, 0xFF000000u | r << 16 | g << 8 | b);
    }
    if (shortBody)
        WriteLogLineFmt(mtWrn, QStringLiteral("TFF1GrfFile.ReadPalette: short palette (%d bytes) [%s]"),
                        {int(e.BodyObj.size()), GetTableName()});
    return palette;
}

IObjLinkTablePtr TFF1GrfFile::ReadLinkTable()
{
    // The table comes from two sources: the stored system entity 5 and the mere presence of
    // entities of kind 247. Either is enough for a result; null means neither was found or reading
    // threw.
    tObjectVarRec e;
    bool haveEntity = false, specialPoints = false;
    try {
        haveEntity = ReadSystemEntity(5, e);
        FFGrfIdx->SetActiveIndex(IndexKod);
        // A key of the kind alone covers all levels, Specif codes and numbers of it.
        const QVariantList key{uint(247)};
        if (FFGrfIdx->RangeApplyF(key, key)) {
            specialPoints = FFGrfIdx->GetRecordCount() > 0;
            // Without this the index table would go on showing kind 247 alone to later reads.
            FFGrfIdx->RangeClear();
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!haveEntity && !specialPoints)
        return nullptr;
    auto links = std::make_shared<tObjLinkTable>();
    if (haveEntity) {
        // Entries cut off at the end of the body are not read: 140 bytes hold 2 of them.
        const int count = std::min<int>(e.PocetBodu, int(e.BodyObj.size())) / LinkEntrySize;
        for (int i = 0; i < count; ++i) {
            const int pos = i * LinkEntrySize;
            // The first byte of the entry is skipped. The two counted strings start at 2 and 34,
            // each with its length byte in front.
            const int kod = uint8_t(e.BodyObj[pos + 1]);
            const QString alias = countedString(e.BodyObj, pos + 2, 31);
            const QString jmeno = countedString(e.BodyObj, pos + 34, 31);
            links->LinkAdd(QStringLiteral("LINK") + QString::number(kod), alias, jmeno, QString());
        }
    }
    // Entities of kind 247 get a link of a fixed name to their definitions, added after the stored
    // ones.
    if (specialPoints)
        links->LinkAdd(QStringLiteral("BodSpec"), QString(), QStringLiteral("BodSpec_Def"), QString());
    return links;
}

// As with the levels, an absent or empty table writes nothing and returns true.
bool TFF1GrfFile::WriteLinkTable(const IObjLinkTablePtr& IObj)
{
    if (!IObj || IObj->GetLinkCount() == 0)
        return true;
    tObjectVarRec e;
    e.Id = systemIdt(5);
    QByteArray body;
    for (int i = 0; i < IObj->GetLinkCount(); ++i) {
        // Typ, Kod, then Alias and Jmeno as counted strings of 31 characters.
        QByteArray entry(LinkEntrySize, '\0');
        // The first byte stays 0. The code is what ReadLinkTable later builds the name from, so
        // "link7" comes back as "LINK7".
        entry[1] = char(FF1LinkCode(IObj->GetLinkName(i)));
        putCountedString(entry, 2, 31, IObj->GetLinkDatabaseName(i));
        // This string ends exactly with the entry: 34 + 1 + 31 = 66.
        putCountedString(entry, 34, 31, IObj->GetLinkTableName(i));
        body += entry;
    }
    e.BodyObj = body;
    e.PocetBodu = uint16_t(body.size());
    return ObjectWrite(e);
}
