// Selection sets: reading the selected objects out of the graphic file, the
// extent of a set, and the calculated columns of the selection table.
#include "kernel/grffiles/SelectFile.h"
#include "kernel/grffiles/GrfRows.h"
#include "kernel/grffiles/GrfSpatialIndex.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaAreaRead.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The limit holds for one ExecQuery call; ReadJoin repeats the call, so a failing statement can
// take several times as long.
constexpr int SqlTimeout = 60000;
constexpr int JoinAttempts = 6;
// The two block sizes go to ForEachRow: this one for ReadIdts, which needs just the identifier and
// clip of a row, the larger one for ReadJoin and OutOfBounds.
constexpr int IdtBlock = 500;
constexpr int RowBlock = 1000;
// The kind of the levels table among the definitions of a graphic file.
constexpr uint8_t LevelsKind = 128;

// Column positions in the selection table, from 0 for "Id" to 5 for "Clip", as GetTrueValue takes
// them. They fit rows of FFile only; rows of the graphic file go through TGrfFile::RowToRec. A
// change in the order of the table's fields must be repeated here.
enum : int { fId, fKind, fLevel, fSpecif, fNumber, fClip };

bool IsGrfKind(uint Kind) { return Kind >= 1 && Kind <= 9; }

// Map units to stored thousandths, to the nearest, halves to even.
qint64 Thousandths(double v) { return qint64(std::nearbyint(v * 1000)); }

// Both rectangles axis-parallel with P1 the lower corner; edges count.
bool Meets(const TMapRectF& a, const TMapRectF& b)
{
    // Two intervals meet when each one ends no earlier than the other begins, tested for Y and for
    // X. With a.P2.X = 10 and b.P1.X = 10 the rectangles meet; with b.P1.X = 10.001 they do not.
    return a.P2.Y >= b.P1.Y && a.P1.Y <= b.P2.Y && a.P2.X >= b.P1.X && a.P1.X <= b.P2.X;
}

// A rectangle of four zero coordinates names no place to read.
bool RectIsNull(const TMapRectF& R)
{
    // All four coordinates must be zero within a tolerance smaller than the stored thousandth, so
    // a rectangle from 0, 0 to 10, 10 still counts as a place.
    return std::abs(R.P1.Y) < 1e-4 && std::abs(R.P1.X) < 1e-4 && std::abs(R.P2.Y) < 1e-4 && std::abs(R.P2.X) < 1e-4;
}

// The selected rows of a view that one read holds before handing them on;
// a view with more is read pair by pair, handing each row on as it comes.
constexpr int ViewTogetherMost = 8000;

// Row must be a row of the selection table, read through the source that supplied it, because the
// columns are taken by this table's positions.
TGrfIdt RowIdt(IidaDataSource& Source, const void* Row)
{
    return TGrfIdt::Make(uint8_t(Source.GetTrueValue(Row, fKind).toUInt()), uint16_t(Source.GetTrueValue(Row, fLevel).toUInt()),
                         Source.GetTrueValue(Row, fSpecif).toInt(), Source.GetTrueValue(Row, fNumber).toInt());
}

QString UserName(uint32_t User)
{
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    const QString name = sysAdmin ? sysAdmin->GetUserName(User) : QString();
    // Without the users' names the stored number is shown.
    return name.isEmpty() ? QString::number(User) : name;
}

// Each link of the chain may be missing, and the result is then null; the "Specif" column in
// StoredProcedure treats that as mode 0 and stays empty.
IGrfAppInterfacePtr AppInterface()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

// The selected rows of a view through one read by area for all its pairs of
// kind and level: every search of the spatial index meets the rows of all
// pairs in the view, so that a search for each pair would cost as many
// times the view. The rows are handed on pair by pair in the order of Levels
// and Kinds, within a pair in the order of the index Rect, as the reads pair
// by pair give them. False, nothing handed on, when the view covers much
// of a pair's objects (the store walks the pair then, not its spatial
// index) or holds ViewTogetherMost selected rows or more.
bool ReadViewTogether(IGrfFile& Grf, const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                      const TMapSpread& Spread, const QString& Selected, const TSelectRecProc& ReadProc,
                      TReadResult& Result)
{
    // The area read belongs to IidaTable, and the extents of the pairs come from the system info.
    // Without either of them the caller is told to read pair by pair.
    const IGrfSystemInfoPtr info = Grf.GetSystemInfo();
    const auto table = std::dynamic_pointer_cast<IidaTable>(Grf.GetDataSource());
    if (!info || !table)
        return false;
    // The pairs in the order of hand-on: level by level, kind by kind.
    struct TPair
    {
        uint8_t Kind;
        uint16_t Level;
        // Rows arrive from the shared read in an order that need not follow the pairs, so they are
        // gathered here and handed on only when all are sorted.
        QList<TGrfFileRec> Recs;
    };
    // A pair is added together with its pass in read.Passes, so the two lists cover the same kinds
    // and levels.
    std::vector<TPair> pairs;
    TidaAreaRead read;
    read.Spatial = GrfRectIndexDesc();
    read.OrderIndex = QStringLiteral("Rect");
    read.Order = aoIndex;
    read.Filter = Selected;
    for (const uint16_t level : Levels)
        for (const uint8_t kind : Kinds) {
            // Points (kind 1) and texts (kind 4) have spreads of their own, and the other kinds
            // use that of the line style. With Spread.Point = 5 a view from 100 to 200 is searched
            // from 95 to 205 for kind 1.
            const double spread = kind == 1 ? Spread.Point : kind == 4 ? Spread.Text : Spread.LineStyle;
            const TMapRectF r = InflateRectF(Rect, spread, spread);
            // The extent of all objects of this kind and level. When the widened view misses it,
            // no pass is added and the pair costs nothing.
            const TMapRectF extent = info->GetObjRect(kind, level);
            if (!Meets(r, extent))
                continue;
            // The store takes a pair's rows from its spatial index only when
            // the view covers little of them; else the pairs go one by one.
            if (!GrfRectCoversLittle(r, extent))
                return false;
            // Passes are in stored thousandths, X before Y: an edge at 12.3456 becomes 12346. A
            // pass must use the widened rectangle r, not Rect, or objects whose drawing reaches
            // into the view from outside would be lost.
            pairs.push_back({kind, level, {}});
            read.Passes.push_back({{kind, level}, Thousandths(r.P1.X), Thousandths(r.P1.Y), Thousandths(r.P2.X),
                                   Thousandths(r.P2.Y), true, false});
        }
    // Opened even though nothing is shown, because the loop at the end counts and asks for an
    // interruption. The guard closes it on every return, so after a false result the caller's next
    // read starts with its own progress.
    ProgressInit(pmNone, 0, QString(), AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    // No pair reaches into the view. That is a complete answer, so the result is true and the
    // caller does not read again.
    if (pairs.empty()) {
        Result = lrOK;
        return true;
    }
    IidaTable& t = *table;
    // Set up before the opening, so that the area read is closed on each way out, including the
    // fall-back below. The guard uses t, which table keeps alive until after the guard has run.
    const auto close = qScopeGuard([&] { t.AreaReadClose(); });
    // A failure here or in the read below is final: true with lrError stops the caller from trying
    // pair by pair.
    if (!t.AreaReadOpen(read)) {
        Result = lrError;
        return true;
    }
    TRowsAtOnce rows(t, ViewTogetherMost);
    if (!rows.Read(rdForward)) {
        Result = lrError;
        return true;
    }
    // Falling back is possible only while ReadProc has not been called; after the first record
    // handed on, a second read would deliver the same objects twice. Exactly ViewTogetherMost rows
    // already count as full.
    if (rows.Full())
        return false;
    for (int k = 0; k < rows.Count(); ++k) {
        TGrfFileRec rec = TGrfFile::RowToRec(t, rows.Row(k));
        for (TPair& p : pairs)
            if (p.Kind == rec.Idt.Kind && p.Level == rec.Idt.Level) {
                // The record is moved into its pair, so the search must stop here: a further
                // comparison would look at a record already given away.
                p.Recs << std::move(rec);
                break;
            }
    }
    Result = lrOK;
    for (const TPair& p : pairs)
        for (const TGrfFileRec& rec : p.Recs) {
            // The interruption is asked for after a record has been handed on, so on lrAbort the
            // receiver already has all records up to and including the last one counted.
            ReadProc(rec);
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                Result = lrAbort;
                return true;
            }
        }
    return true;
}

} // namespace

// Each call opens the graphic file by the set's current names and password. A null result leaves
// the cause in Error: the rectangle reads show it in a message and GetObject keeps it as text,
// while ReadIndex and OutOfBounds do not pass it on.
IGrfFilePtr TSelectFile::OpenGrfFile(TIdaError& Error) const
{
    return TGrfFile::Open(FDatabaseName, FGrfTableName, FGrfPassword, false, Error);
}

// ---------------------------------------------------------------- reads

TReadResult TSelectFile::ReadIdts(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                  const TSelectReadProc& ReadProc)
{
    // A set without table is an error here, unlike in ReadRecordsInternal and the rectangle reads,
    // which ask Count first and return lrOK for an empty set.
    if (!FFile)
        return lrError;
    const QString filterName = QStringLiteral("Filter");
    // The guard stands before the change of index and filter, so a filter that cannot be applied,
    // an interruption and an exception all leave the table unfiltered and on its primary index.
    const auto restore = qScopeGuard([&] {
        if (!Filter.isEmpty())
            FFile->FilterRemove(filterName);
        FFile->ActivatePrimaryIndex();
    });
    // The index "Id" is what gives the order of insertion; the primary index would give another
    // order.
    FFile->SetActiveIndex(QStringLiteral("Id"));
    if (!Filter.isEmpty() && !FFile->FilterApply(filterName, Filter))
        return lrError;
    // Counted after the filter has been applied, since the filter is part of what the progress
    // runs over.
    ProgressInit(Progress, FFile->GetRecordCount(), ProgressCaption, AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    IidaDataSource& t = *FFile;
    // The callback returns false to stop the walk, and ForEachRow then reports that not all rows
    // were visited, which becomes lrAbort. Rows of other kinds are not handed on but still count
    // in the progress.
    const bool all = ForEachRow(t, IdtBlock, false, [&](void* Row) {
        const TGrfIdt idt = RowIdt(t, Row);
        if (IsGrfKind(idt.Kind) && ReadProc)
            ReadProc(idt, t.GetTrueValue(Row, fClip).toDouble());
        ProgressIncrement(1);
        return !ProgressInterrupted();
    });
    return all ? lrOK : lrAbort;
}

// Walks the selection by ReadIdts and looks each object up by its key in the graphic file. This
// keeps the order of insertion without an SQL statement; the clip value is not used.
TReadResult TSelectFile::ReadIndex(TProgressMode Progress, const QString& ProgressCaption, const TRowProc& ReadProc)
{
    TIdaError error;
    const IGrfFilePtr grf = OpenGrfFile(error);
    const IidaDataSourcePtr source = grf ? grf->GetDataSource() : nullptr;
    if (!source)
        return lrError;
    // One buffer serves all rows, so the pointer given to ReadProc holds its content only during
    // that call. Whoever needs the row later must copy it, as RowToRec does into a record.
    std::vector<char> row(size_t(source->GetRecordSize()), 0);
    return ReadIdts(Progress, ProgressCaption, QString(), [&](const TGrfIdt& Idt, double) {
        // A selected identifier without a row in the graphic file is passed over in silence, in
        // agreement with the join, which drops such rows by its WHERE clause.
        if (source->RecordFindF(TGrfFile::IdtKeyOf(Idt), row.data(), true)) {
            ReadProc(*source, row.data());
            source->RecordNullDynFields(row.data());
        }
    });
}

// Filter must not be empty, since it is placed between brackets after AND. ReadRecordsInternal
// sends an empty filter to ReadIndex instead, and ReadRectInternal builds a condition for each
// pair.
TReadResult TSelectFile::ReadJoin(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                  const TRowProc& ReadProc)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !FFile)
        return lrError;
    try {
        // The brackets keep an OR of the filter together: "source.Kind=1 or source.Kind=2" narrows
        // the join instead of widening it. All three texts go into one call of arg, which replaces
        // in a single pass, so a "%1" inside the filter stays as it is; chained calls would
        // replace it.
        const QString sql =
            QStringLiteral("SELECT source.* FROM %1 AS sel LEFT JOIN %2 AS source ON (source.Kind = sel.Kind) AND "
                           "(source.Level = sel.Level) AND (source.Specif = sel.Specif) AND (source.Number = "
                           "sel.Number) WHERE (not source.Kind is null) %3 ORDER BY sel.Id")
                .arg(SqlQuotedIdent(FFile->GetName()), SqlQuotedIdent(FGrfTableName),
                     QStringLiteral("AND (") + Filter + QLatin1Char(')'));
        IidaQueryPtr q;
        int attempt = 0;
        // A null query is tried again, up to JoinAttempts times in all. An exception is not
        // repeated; it leaves the loop for the handler below.
        while (!q && attempt < JoinAttempts) {
            ++attempt;
            q = ida->ExecQuery(FSessionName, FDatabaseName, FGrfPassword, sql, SqlTimeout);
        }
        if (!q) {
            MessageErrorFmt(QStringLiteral("TSelectFile.ReadObjects: Chyba v sestavení SQL! (%s)"), {sql});
            return lrError;
        }
        if (attempt > 1)
            WriteLogLineFmt(mtDbg, QStringLiteral("TSelectFile.ReadObjects: Opakovaný pokus při sestavování SQL tabulky (%d)"),
                            {attempt});
        // Under ReadRectInternal this progress lies inside the one that counts the pairs, so each
        // ProgressInit needs its own ProgressDone, also when ReadProc throws.
        ProgressInit(Progress, q->GetRecordCount(), ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        // Rows have the layout of the query q, not of the graphic file's table, so q is handed on
        // with each row to decode it.
        const bool all = ForEachRow(*q, RowBlock, true, [&](void* Row) {
            ReadProc(*q, Row);
            ProgressIncrement(1);
            return !ProgressInterrupted();
        });
        return all ? lrOK : lrAbort;
    } catch (const std::exception& e) {
        // ReadProc runs inside the try block, so a std::exception thrown by the receiver is logged
        // here too and comes back as lrError.
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadObjects (FF: %s; Exception: %s) [%s]"),
                        {QStringLiteral("TSelectFile"), ida->GetLastErrorText(), QString::fromUtf8(e.what()),
                         FGrfTableName});
        return lrError;
    }
}

TReadResult TSelectFile::ReadRecordsInternal(TProgressMode Progress, const QString& ProgressCaption,
                                             const QString& Filter, const TRowProc& ReadProc)
{
    // Count comes first because it drops the table of an empty set; past this point the set has
    // rows to read.
    if (Count() == 0)
        return lrOK;
    const QString f = Filter.trimmed();
    // The filter is trimmed and compared without regard to case, so "", " TRUE " and "true" all
    // take the way by key, and only a real condition costs a join. Both ways deliver in the order
    // of insertion.
    if (f.isEmpty() || f.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return ReadIndex(Progress, ProgressCaption, ReadProc);
    return ReadJoin(Progress, ProgressCaption, Filter, ReadProc);
}

TReadResult TSelectFile::ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                     const TRecReadProc& ReadProc)
{
    return ReadRecordsInternal(Progress, ProgressCaption, Filter,
                               [&](IidaDataSource&, void* Row) { ReadProc(Row); });
}

TSelectFile::TRowProc TSelectFile::ObjectReader(const TGrfReadProc& ReadProc) const
{
    // The table's name and ReadProc are copied into the returned function, which therefore depends
    // neither on this set nor on the caller's variables.
    const TIdaFullName table = MakeIdaFullName(FDatabaseName, FGrfTableName, FGrfPassword);
    return [ReadProc, table](IidaDataSource& Source, void* Row) {
        const TGrfFileRec rec = TGrfFile::RowToRec(Source, Row);
        if (!IsGrfKind(rec.Idt.Kind))
            return;
        const IMapObjectPtr obj = CreateMapObjectByKind(rec.Idt.Kind);
        QString message;
        // Layer type and table are set before the object is handed on, so the receiver gets an
        // object that knows where it comes from.
        if (obj && obj->LoadFromData(rec, message)) {
            obj->SetLayerType(ltGrf);
            obj->SetTable(table);
            if (const IGrfObjectPtr g = std::dynamic_pointer_cast<IGrfObject>(obj)) {
                ReadProc(g);
                return;
            }
        }
        // An object that cannot be created or loaded is reported with its identifier and the read
        // goes on; the result can still be lrOK.
        ProgressError(GrfIdtToStr(rec.Idt) + QLatin1Char(' ') + message);
    };
}

TReadResult TSelectFile::ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                     const TGrfReadProc& ReadProc)
{
    return ReadRecordsInternal(Progress, ProgressCaption, Filter, ObjectReader(ReadProc));
}

TReadResult TSelectFile::ReadRectInternal(TProgressMode Progress, const QString& ProgressCaption,
                                          const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                          const TMapSpread& Spread, const TRowProc& ReadProc)
{
    if (Count() == 0)
        return lrOK;
    // Tested after Count, so an empty set returns lrOK even for a rectangle of zeros.
    if (RectIsNull(Rect)) {
        WriteLogLine(mtErr, QStringLiteral("TSelectFile.ReadObjectsRect: RectIsNull(Rect)"));
        return lrError;
    }
    TIdaError error;
    const IGrfFilePtr grf = OpenGrfFile(error);
    if (!grf) {
        MessageOpenError(QStringLiteral("Grafický soubor"), FDatabaseName, FGrfTableName, error);
        return lrError;
    }
    // One step for each pair of kind and level: 3 kinds on 4 levels give 12. Pairs that are
    // skipped count as well, so the progress reaches its end.
    ProgressInit(Progress, int(Kinds.size() * Levels.size()), ProgressCaption, AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    const IGrfSystemInfoPtr info = grf->GetSystemInfo();
    // The widest of the three spreads gives a rectangle that contains the search rectangle of
    // every kind. If even this one misses the extent of the whole file, no pair can match and no
    // query is needed.
    const double most = std::max({Spread.Point, Spread.Text, Spread.LineStyle});
    if (!info || !Meets(InflateRectF(Rect, most, most), info->GetGlobalRect()))
        return lrOK;
    // A join runs for one pair at a time, so the order of insertion holds within a kind and level
    // but not across the whole result.
    for (const uint16_t level : Levels)
        for (const uint8_t kind : Kinds) {
            const double spread = kind == 1 ? Spread.Point : kind == 4 ? Spread.Text : Spread.LineStyle;
            const TMapRectF r = InflateRectF(Rect, spread, spread);
            // The condition compares stored thousandths. For kind 1 on level 5 with r from X 10, Y
            // 30 to X 20, Y 40 it asks for RectX2>=10000, RectY2>=30000, RectX1<=20000 and
            // RectY1<=40000, so an object that ends exactly at X 10 is read.
            if (Meets(r, info->GetObjRect(kind, level))) {
                // Objects that touch the search rectangle are read, as the
                // graphic file's own reads by area read them.
                const QString filter =
                    QStringLiteral("(Source.Kind=%1)and(Source.Level=%2)and").arg(kind).arg(level) +
                    QStringLiteral("(Source.RectX2>=%1)and(Source.RectY2>=%2)and(Source.RectX1<=%3)and(Source.RectY1<=%4)")
                        .arg(Thousandths(r.P1.X))
                        .arg(Thousandths(r.P1.Y))
                        .arg(Thousandths(r.P2.X))
                        .arg(Thousandths(r.P2.Y));
                const TReadResult result =
                    ReadJoin(Progress,
                             QStringLiteral("vrstva č. ") + QString::number(level) + QStringLiteral(" / ") +
                                 GrfKindNames[kind],
                             filter, ReadProc);
                // An error or interruption in one pair ends the whole read; the objects of earlier
                // pairs have been handed on by then.
                if (result != lrOK)
                    return result;
            }
            ProgressIncrement(1);
            if (ProgressInterrupted())
                return lrAbort;
        }
    return lrOK;
}

TReadResult TSelectFile::ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption,
                                         const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                         const TMapSpread& Spread, const TRecReadProc& ReadProc)
{
    return ReadRectInternal(Progress, ProgressCaption, Kinds, Levels, Rect, Spread,
                            [&](IidaDataSource&, void* Row) { ReadProc(Row); });
}

TReadResult TSelectFile::ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption,
                                         const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                         const TMapSpread& Spread, const TGrfReadProc& ReadProc)
{
    return ReadRectInternal(Progress, ProgressCaption, Kinds, Levels, Rect, Spread, ObjectReader(ReadProc));
}

TReadResult TSelectFile::ReadFileRecs(TProgressMode Progress, const QString& ProgressCaption,
                                      const TSelectRecProc& ReadProc)
{
    // The source comes with each row because the row may stem from the graphic file or from a
    // query; RowToRec needs the one it belongs to.
    return ReadRecordsInternal(Progress, ProgressCaption, QString(), [&](IidaDataSource& Source, void* Row) {
        ReadProc(TGrfFile::RowToRec(Source, Row));
    });
}

TReadResult TSelectFile::ReadFileRecsRect(TProgressMode Progress, const QString& ProgressCaption,
                                          const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                          const TMapSpread& Spread, const TSelectRecProc& ReadProc)
{
    if (Count() == 0)
        return lrOK;
    if (RectIsNull(Rect)) {
        WriteLogLine(mtErr, QStringLiteral("TSelectFile.ReadFileRecsRect: RectIsNull(Rect)"));
        return lrError;
    }
    TIdaError error;
    const IGrfFilePtr grf = OpenGrfFile(error);
    const IidaDataSourcePtr source = grf ? grf->GetDataSource() : nullptr;
    if (!source) {
        MessageOpenError(QStringLiteral("Grafický soubor"), FDatabaseName, FGrfTableName, error);
        return lrError;
    }
    // The store keeps the selected rows itself, probing the selection
    // table's index of identifiers for each row of the view: most rows of a
    // view are not selected. The graphic file's columns are compared as
    // expressions (+0), so that no index of the graphic file serves them:
    // else the store may start from the selection and look every selected
    // object up, whatever the view holds.
    const QString selected =
        QStringLiteral("(Kind+0, Level+0, Specif+0, Number+0) IN (SELECT Kind, Level, Specif, Number FROM %1)")
            .arg(SqlQuotedIdent(FFile->GetName()));
    // The common read shows no progress of its own, so it serves only callers that want none. When
    // it returns false it has handed nothing on, and the read by pairs below can start from the
    // beginning.
    if (Progress == pmNone) {
        TReadResult result = lrOK;
        if (ReadViewTogether(*grf, Kinds, Levels, Rect, Spread, selected, ReadProc, result))
            return result;
    }
    // The rows of the read below belong to the graphic file's own source, so they are decoded
    // through it and not through the selection table.
    IidaDataSource& s = *source;
    return grf->ReadRecordsRect(Progress, ProgressCaption, Kinds, Levels, roLevel, Rect, selected, Spread, rdForward,
                                [&](void* Row) { ReadProc(TGrfFile::RowToRec(s, Row)); });
}

TMapRectF TSelectFile::Rect(float Angle)
{
    TMapRectF result;
    result.Angle = Angle;
    if (Count() == 0)
        return result;
    const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr;
    if (process) {
        process->Start(QStringLiteral("Výpočet mezí obdélníku"));
        process->StartLayer(QStringLiteral("Meze objektů"));
    }
    // Ends the process display on every way out, including an exception from the read.
    const auto stop = qScopeGuard([&] {
        if (process)
            process->Stop();
    });
    // Every object is loaded and measured in the turned frame, because turning a finished extent
    // gives too much: a line from 0, 0 to 10, 10 has no width at 45 degrees, while its upright 10
    // by 10 box is about 14.14 wide there. Objects that cannot be loaded add nothing.
    ReadObjects(pmNone, QString(), QString(),
                [&](const IGrfObjectPtr& Obj) { result = UnionRectF(result, Obj->Rect(Angle)); });
    return result;
}

int TSelectFile::OutOfBounds(const TMapRectF& BoundRect)
{
    if (Count() == 0)
        return 0;
    // A rotated bound is not compared: every object counts as outside the
    // all-zero rectangle.
    const bool rotated = BoundRect.Angle != 0;
    // The bound is brought to thousandths, the unit in which the records of the file hold their
    // rectangles, so the comparison below runs on whole numbers.
    const qint64 by1 = rotated ? 0 : Thousandths(BoundRect.P1.Y), bx1 = rotated ? 0 : Thousandths(BoundRect.P1.X);
    const qint64 by2 = rotated ? 0 : Thousandths(BoundRect.P2.Y), bx2 = rotated ? 0 : Thousandths(BoundRect.P2.X);
    TIdaError error;
    const IGrfFilePtr grf = OpenGrfFile(error);
    const IidaDataSourcePtr source = grf ? grf->GetDataSource() : nullptr;
    if (!source)
        return 0;
    int count = 0;
    try {
        ProgressInit(pmCursor, 0, QString(), AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        // The walk below needs the index "Id"; the guard puts the primary index back even when the
        // walk throws.
        const auto restore = qScopeGuard([this] { FFile->ActivatePrimaryIndex(); });
        FFile->SetActiveIndex(QStringLiteral("Id"));
        std::vector<char> row(size_t(source->GetRecordSize()), 0);
        IidaDataSource& t = *FFile;
        ForEachRow(t, RowBlock, false, [&](void* Rec) {
            const TGrfIdt idt = RowIdt(t, Rec);
            // Only objects found in the graphic file can count as outside; an identifier without a
            // row there is left out.
            if (IsGrfKind(idt.Kind) && source->RecordFindF(TGrfFile::IdtKeyOf(idt), row.data(), false)) {
                const TGrfFileRec r = TGrfFile::RowToRec(*source, row.data());
                source->RecordNullDynFields(row.data());
                // One strict comparison is enough to lie wholly outside. With an upper bound of 5,
                // thus 5000, an object starting at 5000 touches and is inside, one starting at
                // 5001 is counted.
                if (qint64(r.Rect.P1.Y) > by2 || qint64(r.Rect.P1.X) > bx2 || qint64(r.Rect.P2.Y) < by1 ||
                    qint64(r.Rect.P2.X) < bx1)
                    ++count;
            }
            return true;
        });
    } catch (const std::exception& e) {
        // After an exception the objects counted up to then are returned.
        WriteLogLineFmt(mtErr, QStringLiteral("TSelectFile.OutOfBounds: %s"), {QString::fromUtf8(e.what())});
    }
    return count;
}

// ---------------------------------------------------------------- calculated columns

IGrfObjectPtr TSelectFile::GetObject(const void* Rec)
{
    const TGrfIdt idt = RowIdt(*FFile, Rec);
    // Upper case makes names that differ only in case one file, and the line break keeps the two
    // names apart, so "AB" with "C" differs from "A" with "BC".
    const QString key = FDatabaseName.toUpper() + QLatin1Char('\n') + FGrfTableName.toUpper();
    // The table asks column by column, so one row leads to many calls with the same identifier;
    // all but the first are answered from here. A failed read is remembered too and is not
    // repeated for each column. The key is compared as well, since the same identifier may exist
    // in another graphic file.
    if (FStoredRead && idt == FStoredIdt && key == FStoredFileKey)
        return FStoredObject;
    if (!FStoredFile || key != FStoredFileKey) {
        TIdaError error;
        FStoredFile = OpenGrfFile(error);
        // Stored before the result is tested, so that a failed opening is also recognised by the
        // test above. For another identifier the opening is tried again, because FStoredFile is
        // still null.
        FStoredFileKey = key;
        if (!FStoredFile) {
            FStoredRead = true;
            FStoredIdt = idt;
            FStoredObject.reset();
            FStoredLogText = IdaErrorToStr(error);
            return nullptr;
        }
    }
    FStoredRead = true;
    FStoredIdt = idt;
    FStoredLogText.clear();
    FStoredObject = FStoredFile->ObjectReadGrf(idt, FStoredLogText);
    // A reason is needed even when the read gives none, since StoredProcedure shows this text in
    // the column "ObjectName".
    if (!FStoredObject && FStoredLogText.isEmpty())
        FStoredLogText = QStringLiteral("Objekt %1 nelze načíst").arg(GrfIdtToStr(idt));
    return FStoredObject;
}

void TSelectFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    // Without a table there is no row to decode, and Value keeps what the caller put in.
    if (!FFile)
        return;
    auto is = [&](const char* Name) { return FieldName.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
    IidaDataSource& t = *FFile;
    // Kind, level, specification and clip are answered from the selection row alone, so they are
    // shown even when the object itself cannot be read.
    if (is("Kind")) {
        const uint kind = t.GetTrueValue(Rec, fKind).toUInt();
        const QString name = kind < GrfKindNames.size() ? GrfKindNames[kind] : QString();
        Value = name.isEmpty() ? QStringLiteral("???") : name;
        return;
    }
    if (is("Level")) {
        const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
        if (!cache) {
            Value = QString();
            return;
        }
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(
            cache->CreateDefinition(ltGrf, FDatabaseName, FGrfTableName, FGrfPassword, LevelsKind, 0, 0, false));
        const QString name = levels ? levels->GetLevelName(uint16_t(t.GetTrueValue(Rec, fLevel).toUInt())) : QString();
        Value = name.isEmpty() ? QStringLiteral("???") : name;
        return;
    }
    if (is("Specif")) {
        const IGrfAppInterfacePtr app = AppInterface();
        const int mode = app ? app->GrfSpecifMode() : 0;
        const int64_t specif = t.GetTrueValue(Rec, fSpecif).toLongLong();
        // Mode 2 can only have come from app itself, as a missing app gives mode 0, so app is not
        // null where it is used here.
        Value = mode == 1 ? QString::number(specif) : mode == 2 ? app->GrfSpecifAsText(specif) : QString();
        return;
    }
    if (is("Clip")) {
        // Shown in per cent: a whole object is "100 %".
        Value = QString(FloatToStrGrouped(1, false, t.GetTrueValue(Rec, fClip).toDouble() * 100) + QStringLiteral(" %"));
        return;
    }
    if (is("Sample"))
        return;
    // This list decides whether an object is read at all: a name not in it returns with Value
    // unchanged and without opening the graphic file. A new column of the object must be entered
    // both here and in the chain below.
    const bool objectColumn =
        is("RectY1") || is("RectX1") || is("RectY2") || is("RectX2") || is("CreationTime") || is("UpdateTime") ||
        is("CreationUser") || is("UpdateUser") || is("ExpireTime") || is("Version") || is("Store1") ||
        is("Store2") || is("ObjectName") || is("Gid") || is("Text") || is("Position") || is("LineLength") ||
        is("AreaSize") || is("Select") || is("Lock");
    if (!objectColumn)
        return;
    const IGrfObjectPtr obj = GetObject(Rec);
    if (!obj) {
        // The name column carries the reason of the failure; the other columns become null values,
        // not zeros or empty texts.
        Value = is("ObjectName") ? QVariant(FStoredLogText) : QVariant();
        return;
    }
    const THistoryRec history = obj->GetHistory();
    if (is("RectY1") || is("RectX1") || is("RectY2") || is("RectX2")) {
        // The rectangle at angle 0, upright and in map units, as the object computes it.
        const TMapRectF r = obj->Rect(0);
        Value = is("RectY1") ? r.P1.Y : is("RectX1") ? r.P1.X : is("RectY2") ? r.P2.Y : r.P2.X;
    } else if (is("CreationTime"))
        Value = history.CreationTime != 0 ? DateTimeToStr(history.CreationTime) : QString();
    else if (is("UpdateTime"))
        Value = history.UpdateTime != 0 ? DateTimeToStr(history.UpdateTime) : QString();
    else if (is("CreationUser"))
        Value = UserName(history.CreationUser);
    else if (is("UpdateUser"))
        Value = UserName(history.UpdateUser);
    else if (is("ExpireTime")) {
        const TDateTime expire = obj->GetExpireTime();
        if (expire < NeverExpireTime) {
            // The server's clock decides whether an object has expired, and the local one only
            // when no server time is to be had. An expired object shows its time with "x " in
            // front.
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            const TDateTime now = asc ? asc->ServerTime() : Now();
            Value = QString((expire < now ? QStringLiteral("x ") : QString()) + DateTimeToStr(expire));
        } else
            Value = QStringLiteral("neomezeně");
    } else if (is("Version")) {
        const TVersion v = obj->GetVersion();
        Value = QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
    } else if (is("Store1"))
        Value = obj->GetStore1();
    else if (is("Store2"))
        Value = obj->GetStore2();
    else if (is("ObjectName"))
        Value = obj->GetObjectName();
    else if (is("Gid"))
        Value = qlonglong(obj->GetGid());
    else if (is("Text"))
        Value = obj->GetLabelText(0);
    else if (is("Position")) {
        // The coordinate format comes from the configuration, with cfJTSKmm when there is none.
        const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
        Value = FormatCoord(obj->GetOrigin(), cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]"));
    } else if (is("LineLength"))
        Value = obj->LineLength();
    else if (is("AreaSize"))
        Value = obj->AreaSize();
    else if (is("Select"))
        // The current selection belongs to the graphic-file layer, which
        // has none to offer yet.
        Value = false;
    else if (is("Lock")) {
        const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
        const ILockMgrPtr lock = tools ? tools->GetLock() : nullptr;
        // True only when a lock manager exists and reports the object as not unlocked; without one
        // the column shows false.
        Value = lock && !lock->Unlocked(FDatabaseName, FGrfTableName, obj->GetIdt(), false);
    }
}
