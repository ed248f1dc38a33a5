/*
 * Loads the table of setice names and origins into a sorted list in memory and answers the
 * rectangle, name and position lookups from it. AfterOpen fills the list; IndexOf then finds an
 * origin in it by binary search for ReadRect and CentName, while CentPos walks it by name. Rows
 * hold whole kilometres but callers pass metres, so the two origin lookups first round to whole
 * millimetres and then divide as integers. Each lookup takes Work() before it touches the table or
 * the list.
 */
#include "kernel/layers/mapsheets/MSHFile.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Indices() declares the indexes under these names, Wizards() refers to them and AfterOpen selects
// one, so all three must keep using the same text.
const QString IndexName = QStringLiteral("Name");
const QString IndexCoord = QStringLiteral("Coord");

// Positions in the order of Fields(). AfterOpen reads values by these numbers, so a field moved
// there has to move here too.
enum TMshColumn { mcName, mcY, mcX };

// A setice origin lies on whole multiples of these, in millimetres.
constexpr uint64_t SeticeCellY = 25000000;
constexpr uint64_t SeticeCellX = 20000000;
// The same cell in the kilometres that the rows hold: cell 29 along Y has its origin at 29 * 25 =
// 725.
constexpr int64_t SeticeKmY = 25;
constexpr int64_t SeticeKmX = 20;

// Unsigned whole millimetres of a coordinate value: a negative value is no
// place of the grid and counts as 0 rather than wrapping round.
uint64_t Millimetres(double Value)
{
    const double mm = std::round(Value * 1000);
    // Written as a negated test so that NaN, which fails every comparison, also ends as 0.
    if (!(mm > 0))
        return 0;
    // The cap of about 4 295 km also bounds ReadRect: at most 172 by 215 cells, so its count fits
    // an int.
    if (mm >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint64_t(mm);
}

// The sort in AfterOpen and the search in IndexOf must share this order; lower_bound finds nothing
// reliable in a list sorted otherwise.
bool CacheLess(const TMshFileRec& A, const TMshFileRec& B)
{
    return A.Y != B.Y ? A.Y < B.Y : A.X < B.X;
}

} // namespace

const TidaFields& TMSHFile::Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make(QStringLiteral("Name"), QString(), idaAnsiString, 20, fmData, QStringLiteral("Název")),
        TidaField::Make(QStringLiteral("Y"), QString(), idaInt16, 0, fmData, QStringLiteral("Y [km]")),
        TidaField::Make(QStringLiteral("X"), QString(), idaInt16, 0, fmData, QStringLiteral("X [km]")),
    });
    return f;
}

const TidaIndices& TMSHFile::Indices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make(IndexName, QStringLiteral("Name"), QStringLiteral("Název"), true, true, false, false),
        TidaIndex::Make(IndexCoord, QStringLiteral("Y;X"), QStringLiteral("Umístění"), false, true, false, false),
    });
    return i;
}

const TWizardFields& TMSHFile::Wizards()
{
    static const TWizardFields w = MakeWizardFields({
        TWizardField::Make(QStringLiteral("Name"), wtUnchanged, QString(), wvShow, IndexName, false, QString(), 200,
                           waDefault, agList, 0, false, wfStartText, false, QString()),
        TWizardField::Make(QStringLiteral("Y"), wtUnchanged, QString(), wvHide, IndexCoord, false, QString(), 50,
                           waDefault, agInterval, 0, false, wfNone, false, QString()),
        TWizardField::Make(QStringLiteral("X"), wtUnchanged, QString(), wvHide, QString(), false, QString(), 50,
                           waDefault, agInterval, 0, false, wfNone, false, QString()),
    });
    return w;
}

TidaTableInfo TMSHFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftMsh, TableVersion, TableRecordSize, Owner, AppName);
}

namespace {

TidaTableOpenOptions MshOpenOptions()
{
    return IdaTableChecks({ooCanRestructure});
}

} // namespace

// Unlike Open, this catches nothing: an exception raised while attaching goes on to the caller.
IMSHFilePtr TMSHFile::Attach()
{
    if (!CheckMapInterfaces(QStringLiteral("TMshFile.Open"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return TIdaFile::Attach<TMSHFile>(ida->GetSession(ida->GetDefaultSession()), asc->GetDbProxy(ltMsh), TableName,
                                      QString(), Fields(), Indices(),
                                      TableInfo(asc->GetAppOwner(), asc->GetAppName()), MshOpenOptions());
}

IMSHFilePtr TMSHFile::Open(TIdaError& Error)
{
    // Set before the check so that the early return already carries its reason, and cleared below
    // once the services are known to be there.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TMshFile.Open"), cmiAsc | cmiIda))
        return nullptr;
    Error = TIdaError();
    try {
        const IAscPtr asc = Map->GetAsc();
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        return OpenedOrNull(TIdaFile::Open<TMSHFile>(ida->GetSession(ida->GetDefaultSession()),
                                                     asc->GetDbProxy(ltMsh), TableName, QString(), Fields(),
                                                     Indices(), TableInfo(asc->GetAppOwner(), asc->GetAppName()),
                                                     MshOpenOptions(), Error),
                            Error, idaNotImplemented);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

void TMSHFile::AfterOpen()
{
    auto work = Work();
    // Emptied before the table is tested, so that a missing or empty table leaves no rows of an
    // earlier open behind.
    FReadCache.clear();
    if (!FTable)
        return;
    FTable->RangeClear();
    FTable->SetActiveIndex(IndexCoord);
    const int count = FTable->GetRecordCount();
    // An empty table has no first record to stand on.
    if (count <= 0)
        return;
    FReadCache.reserve(count);
    TidaRecordBuffer rec(FTable);
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        // A row that cannot be read stops the load with an exception; skipping it would make its
        // setice look absent.
        if (!FTable->RecordRead(rec.Data(), true))
            throw Exception(QStringLiteral("TMSHFile: %1").arg(FTable->GetLastErrorText()));
        TMshFileRec r;
        r.Name = FTable->GetTrueValue(rec.Data(), mcName).toString();
        r.Y = int16_t(FTable->GetTrueValue(rec.Data(), mcY).toInt());
        r.X = int16_t(FTable->GetTrueValue(rec.Data(), mcX).toInt());
        FReadCache << r;
        // One buffer serves all rows, so it is reset before the next read.
        FTable->RecordNull(rec.Data());
    }
    // The lookups search the cache by halves: its order must not hang on
    // how the engine orders the index.
    std::stable_sort(FReadCache.begin(), FReadCache.end(), CacheLess);
}

int TMSHFile::IndexOf(int64_t Y, int64_t X) const
{
    // Tested before the casts below, because a wrapped value could match a wrong row: 65 561 would
    // turn into 25.
    if (Y < std::numeric_limits<int16_t>::min() || Y > std::numeric_limits<int16_t>::max() ||
        X < std::numeric_limits<int16_t>::min() || X > std::numeric_limits<int16_t>::max())
        return -1;
    TMshFileRec key;
    key.Y = int16_t(Y);
    key.X = int16_t(X);
    // The search stops at the first row not below the key, which may be another origin, hence the
    // comparison that follows. Of several rows with one origin the first is taken.
    const auto it = std::lower_bound(FReadCache.begin(), FReadCache.end(), key, CacheLess);
    if (it == FReadCache.end() || it->Y != key.Y || it->X != key.X)
        return -1;
    return int(it - FReadCache.begin());
}

// Walks the grid cells under the rectangle, not the rows: the origin of each cell is looked up
// with IndexOf. A row whose origin is off the 25 by 20 km grid is therefore not reported.
TReadResult TMSHFile::ReadRect(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                               const TRecReadProc& ReadProc)
{
    if (!ReadProc)
        return lrError;
    TReadResult result = lrOK;
    try {
        auto work = Work();
        if (!FTable)
            return lrError;
        uint64_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
        // A turned rectangle leaves all four bounds at 0. The corners may come in either order, as
        // min and max sort them out.
        if (AngleIsNull(MapRect.Angle)) {
            y1 = Millimetres(std::min(MapRect.P1.Y, MapRect.P2.Y));
            x1 = Millimetres(std::min(MapRect.P1.X, MapRect.P2.X));
            y2 = Millimetres(std::max(MapRect.P1.Y, MapRect.P2.Y));
            x2 = Millimetres(std::max(MapRect.P1.X, MapRect.P2.X));
        }
        // Both end cells count. For Y from 30 000 to 60 000 m the cells run from 30 000 000 / 25
        // 000 000 = 1 to 60 000 000 / 25 000 000 = 2, the origins 25 and 50 km.
        const uint64_t cy1 = y1 / SeticeCellY, cy2 = y2 / SeticeCellY;
        const uint64_t cx1 = x1 / SeticeCellX, cx2 = x2 / SeticeCellX;
        const int count = int((cy2 - cy1 + 1) * (cx2 - cx1 + 1));
        ProgressInit(Progress, count, ProgressCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
        // A local object, so its destructor runs after a full pass, an abort and an exception
        // alike.
        TProgressDoneGuard done;
        for (uint64_t cy = cy1; cy <= cy2 && result == lrOK; ++cy)
            for (uint64_t cx = cx1; cx <= cx2; ++cx) {
                const int i = IndexOf(int64_t(cy) * SeticeKmY, int64_t(cx) * SeticeKmX);
                if (i >= 0) {
                    // A copy: the callback may reach the table and reopen it.
                    TMshFileRec rec = FReadCache[i];
                    ReadProc(&rec);
                }
                ProgressIncrement(1);
                if (ProgressInterrupted()) {
                    // The break leaves the inner loop only; the outer one ends because result is
                    // no longer lrOK.
                    result = lrAbort;
                    break;
                }
            }
    } catch (const std::exception& e) {
        // An exception thrown by the callback lands here too, after earlier setices may already
        // have been handed over.
        WriteLogLineFmt(mtWrn, QStringLiteral("TMSHFile.ReadRect: %s"), {ExceptionText(e)});
        result = lrError;
    }
    return result;
}

QString TMSHFile::CentName(const TMapCoordF& Coord, const QString& Default)
{
    QString result = Default;
    auto work = Work();
    if (!FTable)
        return NotOpenName;
    // Rounding to millimetres first keeps 24 999.9999999 m at 25 km instead of cutting it to 24.
    // The rest of a kilometre is dropped, so 25 000.7 m still finds origin 25, while 26 000 m
    // gives 26 and finds no setice of the grid.
    const int i = IndexOf(int64_t(Millimetres(Coord.Y) / 1000000), int64_t(Millimetres(Coord.X) / 1000000));
    if (i >= 0)
        result = FReadCache[i].Name;
    return result;
}

// A linear search, since the list is ordered by origin and not by name. Among equal names the one
// with the lowest Y, then X, is returned.
TMapCoordF TMSHFile::CentPos(const QString& CentName)
{
    auto work = Work();
    for (const TMshFileRec& r : std::as_const(FReadCache))
        if (r.Name.compare(CentName, Qt::CaseInsensitive) == 0)
            return TMapCoordF(r.Y * 1000.0, r.X * 1000.0);
    return TMapCoordF();
}
