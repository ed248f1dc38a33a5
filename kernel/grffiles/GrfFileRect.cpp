// Reads of a graphic file by area: pair by pair of kind and level, each
// through the table's spatial index (GrfSpatialIndex.h).
#include "kernel/grffiles/GrfFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QMap>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int ReadBlock = 1000;
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

// Map units to stored thousandths, to the nearest, halves to even.
qint64 Thousandths(double v)
{
    return qint64(std::nearbyint(v * 1000));
}

bool NearZero(const TMapRectF& r)
{
    return std::abs(r.P1.Y) < 1e-4 && std::abs(r.P1.X) < 1e-4 && std::abs(r.P2.Y) < 1e-4 && std::abs(r.P2.X) < 1e-4;
}

// Both rectangles axis-parallel with P1 the lower corner; edges count.
bool Meets(const TMapRectF& a, const TMapRectF& b)
{
    return a.P2.Y >= b.P1.Y && a.P1.Y <= b.P2.Y && a.P2.X >= b.P1.X && a.P1.X <= b.P2.X;
}

// A batch read that answers false ran off the end of its rows, was told to
// stop, or failed in the store.
bool ReadFailed(const IidaTable& Table)
{
    const TidaErrorNumber e = Table.GetLastError().Number;
    return e != idaNone && e != idaTblEof && e != idaTblBof;
}

// Whether the rectangle covers a small part of the extent of a pair's
// objects, so that the spatial index yields few of them.

bool CoversLittle(const TMapRectF& r, const TMapRectF& extent)
{
    const double w = extent.P2.X - extent.P1.X, h = extent.P2.Y - extent.P1.Y;
    if (!(w > 0 && h > 0))
        return false;
    const double iw = std::min(r.P2.X, extent.P2.X) - std::max(r.P1.X, extent.P1.X);
    const double ih = std::min(r.P2.Y, extent.P2.Y) - std::max(r.P1.Y, extent.P1.Y);
    return iw <= 0 || ih <= 0 || iw * ih < 0.25 * w * h;
}

// The rows of a pair that a rectangle may hold, assuming they spread evenly
// over the pair's extent.
double ExpectedRows(const TMapRectF& r, const TMapRectF& extent, int32_t count)
{
    const double w = extent.P2.X - extent.P1.X, h = extent.P2.Y - extent.P1.Y;
    if (!(w > 0 && h > 0))
        return count;
    const double iw = std::min(r.P2.X, extent.P2.X) - std::max(r.P1.X, extent.P1.X);
    const double ih = std::min(r.P2.Y, extent.P2.Y) - std::max(r.P1.Y, extent.P1.Y);
    return iw <= 0 || ih <= 0 ? 0 : count * (iw * ih) / (w * h);
}

// Reads expected to stay this small take all their pairs in one statement.
constexpr double FewRows = 200;
// The rows such a read holds at most; a spot more crowded than that is read
// pair by pair.
constexpr int AtOnceRows = 8000;

} // namespace

TReadResult TGrfFile::ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                      const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder,
                                      const TMapRectF& Rect, const QString& Filter, const TMapSpread& Spread,
                                      TidaTableReadingDirection Direction, const TRecReadProc& ReadProc)
{
    const IGrfSystemInfoPtr info = GetSystemInfo();
    if (!info)
        return lrError;
    if (Kinds.isEmpty() || Levels.isEmpty() || NearZero(Rect))
        return lrOK;
    const double most = std::max({Spread.Point, Spread.Text, Spread.LineStyle});
    if (!Meets(InflateRectF(Rect, most, most), info->GetGlobalRect()))
        return lrOK;
    try {
        ProgressInit(Progress, int(Kinds.size() * Levels.size()), ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        // The pairs in their order, each with its widened rectangle; those
        // over a small part of their objects' extent go through the spatial
        // index, whose conditions are made for all of them at once.
        struct TPair
        {
            uint8_t Kind;
            uint16_t Level;
            TMapRectF R;
            bool Meets;
            int Spatial;  // the index of its spatial condition, or -1
        };
        std::vector<TPair> pairs;
        std::vector<TEngineDatabase::TSpatialArea> areas;
        const int outer = int(ReadingOrder == roLevel ? Levels.size() : Kinds.size());
        const int inner = int(ReadingOrder == roLevel ? Kinds.size() : Levels.size());
        for (int i = 0; i < outer; ++i)
            for (int j = 0; j < inner; ++j) {
                const uint8_t kind = ReadingOrder == roLevel ? Kinds[j] : Kinds[i];
                const uint16_t level = ReadingOrder == roLevel ? Levels[i] : Levels[j];
                const double spread = kind == 1 ? Spread.Point : kind == 4 ? Spread.Text : Spread.LineStyle;
                const TMapRectF r = InflateRectF(Rect, spread, spread);
                const TMapRectF extent = info->GetObjRect(kind, level);
                TPair p{kind, level, r, Meets(r, extent), -1};
                if (p.Meets && CoversLittle(r, extent)) {
                    const qint64 group = GrfRectIndexGroup(kind, level);
                    p.Spatial = int(areas.size());
                    areas.push_back({group, group, Thousandths(r.P1.X), Thousandths(r.P1.Y), Thousandths(r.P2.X),
                                     Thousandths(r.P2.Y)});
                }
                pairs.push_back(p);
            }
        // Reads the meeting pairs through one statement: the spatial index
        // over their groups and the union of their rectangles narrows the
        // candidates, and each pair's own kind, levels and rectangle select
        // the rows. Within a pair the rows come in the index Rect's order, as
        // a read of the pair alone gives them. False, nothing handed on, when
        // the rows are more than AtOnceRows: the reads pair by pair
        // take over.
        const auto readAtOnce = [&](TReadResult& Result) {
            TEngineDatabase::TSpatialArea all{std::numeric_limits<qint64>::max(), 0, 0, 0, 0, 0};
            TMapRectF bounds{};
            bool first = true;
            QMap<uint8_t, QList<uint16_t>> levelsOf;
            QMap<uint8_t, TMapRectF> rectOf;
            for (const TPair& p : pairs) {
                if (!p.Meets)
                    continue;
                const qint64 group = GrfRectIndexGroup(p.Kind, p.Level);
                all.Group1 = std::min(all.Group1, group);
                all.Group2 = std::max(all.Group2, group);
                bounds = first ? p.R : UnionRectF(bounds, p.R);
                first = false;
                levelsOf[p.Kind].append(p.Level);
                rectOf[p.Kind] = p.R;
            }
            all.X1 = Thousandths(bounds.P1.X);
            all.Y1 = Thousandths(bounds.P1.Y);
            all.X2 = Thousandths(bounds.P2.X);
            all.Y2 = Thousandths(bounds.P2.Y);
            const auto work = Work();
            QStringList spatial;
            auto* nx = FTable ? dynamic_cast<TidaNexusDatabase*>(FTable->GetDatabase().get()) : nullptr;
            if (!nx || nx->GetEngineDatabase().SpatialConditions(FTableName, FPassword, {all}, GrfRectIndexOffset,
                                                                 spatial) != nxOK ||
                spatial.size() != 1)
                return false;
            QStringList perKind;
            for (auto it = levelsOf.cbegin(); it != levelsOf.cend(); ++it) {
                QStringList levels;
                for (const uint16_t l : it.value())
                    levels << QString::number(l);
                const TMapRectF& r = rectOf[it.key()];
                perKind << QStringLiteral("((Kind+0=%1) and (Level+0 in (%2)) and (RectY2>=%3) and (RectY1<=%4) and "
                                          "(RectX2>=%5) and (RectX1<=%6))")
                               .arg(it.key())
                               .arg(levels.join(u','))
                               .arg(Thousandths(r.P1.Y))
                               .arg(Thousandths(r.P2.Y))
                               .arg(Thousandths(r.P1.X))
                               .arg(Thousandths(r.P2.X));
            }
            QString condition = QLatin1Char('(') + perKind.join(QStringLiteral(" or ")) + QStringLiteral(") and ") +
                                spatial[0];
            if (!Filter.isEmpty())
                condition += QStringLiteral(" and (") + Filter + u')';
            const QString filterName = QStringLiteral("Rect");
            const auto restore = qScopeGuard([&] {
                FTable->ActivatePrimaryIndex();
                FTable->RangeClear();
                FTable->FilterRemove(filterName);
            });
            FTable->SetActiveIndex(QStringLiteral("Rect"));
            if (!FTable->FilterApply(filterName, condition)) {
                Result = lrError;
                return true;
            }
            const int size = FTable->GetRecordSize();
            // All rows in one batch: a batch that goes on from where the last
            // one stopped runs a statement per column of the index's key,
            // each searching the spatial index again.
            std::vector<char> rows(size_t(AtOnceRows) * size_t(size) + 1, '\0');
            int count = 0;
            const auto rowAt = [&](int k) { return rows.data() + size_t(k) * size_t(size); };
            const auto release = qScopeGuard([&] {
                for (int k = 0; k < count; ++k)
                    FTable->RecordNull(rowAt(k));
            });
            if (Direction == rdForward)
                FTable->First();
            else
                FTable->Last();
            // A batch may also end early at the size the session takes in
            // one answer: the next one goes on; after the last, the table
            // answers false at once.
            while (count < AtOnceRows) {
                int read = 0;
                if (!FTable->RecordsRead(rowAt(count), AtOnceRows - count, read, true, Direction)) {
                    if (ReadFailed(*FTable)) {
                        Result = lrError;
                        return true;
                    }
                    break;
                }
                if (read <= 0)
                    break;
                count += read;
            }
            if (count >= AtOnceRows)
                return false;
            // The rows of each pair, in the order read.
            std::vector<std::vector<int>> rowsOf(pairs.size());
            for (int k = 0; k < count; ++k) {
                const void* row = rowAt(k);
                const auto kind = uint8_t(FTable->GetTrueValue(row, 0).toUInt());
                const auto level = uint16_t(FTable->GetTrueValue(row, 1).toUInt());
                for (size_t i = 0; i < pairs.size(); ++i)
                    if (pairs[i].Meets && pairs[i].Kind == kind && pairs[i].Level == level) {
                        rowsOf[i].push_back(k);
                        break;
                    }
            }
            Result = lrOK;
            for (size_t i = 0; i < pairs.size() && Result == lrOK; ++i) {
                for (const int k : rowsOf[i]) {
                    ReadProc(rowAt(k));
                    ProgressIncrement(1);
                    if (ProgressInterrupted()) {
                        Result = lrAbort;
                        break;
                    }
                }
                if (Result == lrOK) {
                    ProgressIncrement(1);
                    if (ProgressInterrupted())
                        Result = lrAbort;
                }
            }
            return true;
        };
        // A small read over several pairs (an identification, a pick)
        // takes all of them in one statement and hands the rows on pair by
        // pair: each statement of its own would cost more than its rows.
        if (Progress == pmNone && !areas.empty()) {
            int meeting = 0;
            double expected = 0;
            bool little = true;
            for (const TPair& p : pairs)
                if (p.Meets) {
                    ++meeting;
                    little = little && p.Spatial >= 0;
                    expected += ExpectedRows(p.R, info->GetObjRect(p.Kind, p.Level), info->GetObjCount(p.Kind, p.Level));
                }
            TReadResult r = lrOK;
            if (meeting > 1 && little && expected <= FewRows && readAtOnce(r))
                return r;
        }
        QStringList spatial;
        if (!areas.empty()) {
            const auto work = Work();
            if (auto* nx = FTable ? dynamic_cast<TidaNexusDatabase*>(FTable->GetDatabase().get()) : nullptr)
                if (nx->GetEngineDatabase().SpatialConditions(FTableName, FPassword, areas, GrfRectIndexOffset,
                                                              spatial) != nxOK)
                    spatial.clear();
        }
        for (const TPair& p : pairs) {
            TReadResult r = lrOK;
            if (p.Meets) {
                const QString level = QStringLiteral("vrstva č. ") + QString::number(p.Level);
                const QString caption = ReadingOrder == roLevel
                                            ? level + QStringLiteral(" / ") + GrfKindNames[p.Kind]
                                            : GrfKindNames[p.Kind] + QStringLiteral(" / ") + level;
                r = ReadRecordsInternal_B(Progress, caption, p.Kind, p.Level, p.R, Filter, Direction, ReadProc,
                                          p.Spatial >= 0 && p.Spatial < spatial.size() ? spatial[p.Spatial]
                                                                                        : QString());
            }
            if (r != lrOK)
                return r;
            ProgressIncrement(1);
            if (ProgressInterrupted())
                return lrAbort;
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Exception in Read (text: %s) [%s]"),
                        {QStringLiteral("TGrfFile"), QString::fromUtf8(e.what()), FTableName});
        return lrError;
    }
}

TReadResult TGrfFile::ReadRecordsInternal_B(TProgressMode Progress, const QString& ProgressCaption, uint8_t Kind,
                                            uint16_t Level, const TMapRectF& R, const QString& Filter,
                                            TidaTableReadingDirection Direction, const TRecReadProc& ReadProc,
                                            const QString& Spatial)
{
    const auto work = Work();
    if (!FTable)
        return lrError;
    const QString filterName = QStringLiteral("Rect");
    const auto restore = qScopeGuard([&] {
        FTable->ActivatePrimaryIndex();
        FTable->RangeClear();
        FTable->FilterRemove(filterName);
    });
    const qint64 y1 = Thousandths(R.P1.Y), y2 = Thousandths(R.P2.Y), x1 = Thousandths(R.P1.X),
                 x2 = Thousandths(R.P2.X);
    // The comparisons on the columns select the rows; the spatial index only
    // narrows the candidates. With its condition, Kind and Level are
    // compared as expressions (+0), which no index serves: the store then
    // starts from the spatial index's few candidates instead of walking the
    // index Rect through every object of the pair below Y2. A rectangle over
    // much of the extent takes most of the pair anyway: the walk along Rect
    // serves it best, and the spatial index would only be searched again for
    // every block read. The rows and their order are the same either way.
    const QString plain = Spatial.isEmpty() ? QString() : QStringLiteral("+0");
    QString condition = QStringLiteral("(Kind%7=%1) and (Level%7=%2) and (RectY2>=%3) and (RectY1<=%4) and "
                                       "(RectX2>=%5) and (RectX1<=%6)")
                            .arg(Kind)
                            .arg(Level)
                            .arg(y1)
                            .arg(y2)
                            .arg(x1)
                            .arg(x2)
                            .arg(plain);
    if (!Spatial.isEmpty())
        condition += QStringLiteral(" and ") + Spatial;
    if (!Filter.isEmpty())
        condition += QStringLiteral(" and (") + Filter + u')';
    try {
        FTable->SetActiveIndex(QStringLiteral("Rect"));
        if (!FTable->FilterApply(filterName, condition))
            return lrError;
        ProgressInit(Progress, Progress == pmProgress ? FTable->GetRecordCount() : 0, ProgressCaption,
                     AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        const int size = FTable->GetRecordSize();
        std::vector<char> buffer(size_t(ReadBlock) * size_t(size) + 1, '\0');
        if (Direction == rdForward)
            FTable->First();
        else
            FTable->Last();
        int count = 0;
        for (;;) {
            if (!FTable->RecordsRead(buffer.data(), ReadBlock, count, true, Direction)) {
                if (!ReadFailed(*FTable))
                    break;
                WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsInternal_B (NX: %s) [%s]"),
                                {QStringLiteral("TGrfFile"), FTable->GetLastErrorText(), FTableName});
                return lrError;
            }
            if (count <= 0)
                break;
            int i = 0;
            const auto release = qScopeGuard([&] {
                for (int k = 0; k < count; ++k)
                    FTable->RecordNull(buffer.data() + size_t(k) * size);
            });
            for (; i < count; ++i) {
                ReadProc(buffer.data() + size_t(i) * size);
                ProgressIncrement(1);
                if (ProgressInterrupted())
                    return lrAbort;
            }
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsInternal_B (NX: %s; Exception: %s) [%s]"),
                        {QStringLiteral("TGrfFile"), FTable->GetLastErrorText(), QString::fromUtf8(e.what()),
                         FTableName});
        return lrError;
    }
}

TReadResult TGrfFile::ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                      const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder,
                                      const TMapRectF& Rect, const QString& Filter, const TMapSpread& Spread,
                                      const TGrfReadProc& ReadProc)
{
    return ReadRecordsRect(
        Progress, ProgressCaption, Kinds, Levels, ReadingOrder, Rect, Filter, Spread, rdForward, [&](void* Row) {
            const uint8_t kind = RowKind(*FTable, Row);
            if (kind >= 1 && kind <= 9)
                if (const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(LoadRow(*FTable, Row)))
                    ReadProc(obj);
        });
}
