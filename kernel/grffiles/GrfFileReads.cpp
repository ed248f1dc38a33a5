// Reads of a graphic file by identifier range, specif code and SQL.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfRows.h"

#include "kernel/base/Log.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/SqlLiterals.h"
#include "platform/engine/SqlTokenizer.h"

#include <QScopeGuard>

namespace {

// Rows asked of ForEachRow at a time.
constexpr int ReadBlock = 1000;
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

bool IsGrfKind(uint8_t Kind)
{
    return Kind >= 1 && Kind <= 9;
}

// Words that would make the query anything but one statement that reads.
bool OnlyReads(const QString& Clause)
{
    // One statement that begins with SELECT can hold no other statement;
    // the words are refused as well so that no clause smuggles one in
    // however the engine's dialect might read it.
    static const char* const refused[] = {"INSERT", "UPDATE", "DELETE", "CREATE",   "DROP",      "ALTER",
                                          "BEGIN",  "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"};
    try {
        for (const TSqlToken& t : SqlTokenize(Clause)) {
            // A semicolon is refused wherever it stands as a token, even at the very end of the
            // condition.
            if (t.IsSymbol(QLatin1StringView(";")))
                return false;
            for (const char* w : refused)
                if (t.IsWord(QLatin1StringView(w)))
                    return false;
        }
        return true;
    } catch (const std::exception&) {
        // A condition that cannot be split into tokens is refused as well.
        return false;
    }
}

} // namespace

// Builds the object of one row, or null. An unknown kind is passed over silently, while data that
// fails to load is reported under the row's identifier. The reading loops here take null as a row
// to skip and go on with the next.
IMapObjectPtr TGrfFile::LoadRow(IidaDataSource& Source, const void* Row)
{
    const TGrfFileRec rec = RowToRec(Source, Row);
    const IMapObjectPtr obj = CreateMapObjectByKind(rec.Idt.Kind);
    if (!obj)
        return nullptr;
    QString reason;
    if (!obj->LoadFromData(rec, reason)) {
        ProgressError(GrfIdtToStr(rec.Idt) + QStringLiteral(": ") + reason);
        return nullptr;
    }
    // The layer type and table name come from this file, not from the row, so they are set after
    // loading.
    obj->SetLayerType(FLayerType);
    obj->SetTable(GetFullName());
    return obj;
}

// The loop shared by reads of the table and of an SQL query. Each of the three readers may be
// empty: RecProc gets every raw row, MapProc every object that loads, GrfProc only graphic ones.
// The caller chooses the index beforehand, since an identifier range needs the primary one, and
// this method does not set it.
TReadResult TGrfFile::ReadRecordsInternal_A(const IidaDataSourcePtr& Source, TProgressMode Progress,
                                            const QString& ProgressCaption, const TRecReadProc& RecProc,
                                            const TMapReadProc& MapProc, const TGrfReadProc& GrfProc,
                                            const QString& Filter, const TGrfIdt& Idt1, const TGrfIdt& Idt2)
{
    const QString filterName = QStringLiteral("ReadRecordsInternal_A");
    // Range and filter are taken off the source however the read ends; the source itself stays the
    // caller's to close.
    const auto restore = qScopeGuard([&] {
        Source->RangeClear();
        Source->FilterRemove(filterName);
    });
    try {
        // Two null identifiers mean no range. If only one is null, the range is still applied.
        if (!(Idt1.IsNull() && Idt2.IsNull()) && !Source->RangeApplyF(IdtKeyOf(Idt1), IdtKeyOf(Idt2)))
            return lrError;
        if (!Filter.isEmpty() && !Source->FilterApply(filterName, Filter))
            return lrError;
        // Started after the range and filter, so the total is the number of rows that will really
        // be passed. The guard below follows it, so ProgressDone runs only for a progress that was
        // begun.
        ProgressInit(Progress, Source->GetRecordCount(), ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        const bool all = ForEachRow(*Source, ReadBlock, true, [&](void* Row) {
            if (RecProc)
                RecProc(Row);
            // A reader of graphic objects alone needs no other row loaded.
            const bool graphic = MapProc || IsGrfKind(RowKind(*Source, Row));
            if ((MapProc || GrfProc) && graphic)
                if (const IMapObjectPtr obj = LoadRow(*Source, Row)) {
                    if (MapProc)
                        MapProc(obj);
                    // The kind is tested again because with MapProc set, rows of every kind are
                    // loaded and reach this point.
                    if (GrfProc && IsGrfKind(obj->GetKind()))
                        if (const IGrfObjectPtr g = std::dynamic_pointer_cast<IGrfObject>(obj))
                            GrfProc(g);
                }
            // Rows that were skipped or failed to load count too, else the progress would never
            // reach its total. The interruption is tested after the readers have run, so a reader
            // that asks to stop still finishes its row.
            ProgressIncrement(1);
            return !ProgressInterrupted();
        });
        return all ? lrOK : lrAbort;
    } catch (const std::exception& e) {
        // An exception thrown by a reader ends here as well: the rest of the rows is not read and
        // the caller sees lrError.
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsInternal_A (NX: %s) [%s]"),
                        {QStringLiteral("TGrfFile"), QString::fromUtf8(e.what()), FTableName});
        return lrError;
    }
}

TReadResult TGrfFile::ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TMapReadProc& ReadProc)
{
    // Null identifiers and no filter read the whole file.
    return ReadObjects(Progress, ProgressCaption, TGrfIdt(), TGrfIdt(), QString(), ReadProc);
}

TReadResult TGrfFile::ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                                  const TGrfIdt& Idt2, const QString& Filter, const TMapReadProc& ReadProc)
{
    return ReadRangeInternal(Progress, ProgressCaption, Idt1, Idt2, Filter, ReadProc, nullptr);
}

TReadResult TGrfFile::ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfReadProc& ReadProc)
{
    return ReadObjects(Progress, ProgressCaption, TGrfIdt(), TGrfIdt(), QString(), ReadProc);
}

TReadResult TGrfFile::ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                                  const TGrfIdt& Idt2, const QString& Filter, const TGrfReadProc& ReadProc)
{
    return ReadRangeInternal(Progress, ProgressCaption, Idt1, Idt2, Filter, nullptr, ReadProc);
}

TReadResult TGrfFile::ReadRangeInternal(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                                        const TGrfIdt& Idt2, const QString& Filter, const TMapReadProc& MapProc,
                                        const TGrfReadProc& GrfProc)
{
    // Held for the whole read, so the readers run while the table is in work.
    const auto work = Work();
    if (!FTable)
        return lrError;
    // The range is given as an identifier key, which fits the primary index only.
    FTable->ActivatePrimaryIndex();
    return ReadRecordsInternal_A(FTable, Progress, ProgressCaption, nullptr, MapProc, GrfProc, Filter, Idt1, Idt2);
}

TReadResult TGrfFile::ReadObjectsSpecif(TProgressMode Progress, const QString& ProgressCaption, int32_t Specif,
                                        uint16_t Level, const QString& Filter, const TGrfReadProc& ReadProc)
{
    const auto work = Work();
    if (!FTable)
        return lrError;
    const QString filterName = QStringLiteral("ReadObjectsSpecif");
    // The range belongs to the index Specif, so it is cleared before the primary index comes back.
    // Later users of the table expect that index and no filter.
    const auto restore = qScopeGuard([&] {
        FTable->RangeClear();
        FTable->FilterRemove(filterName);
        FTable->ActivatePrimaryIndex();
    });
    try {
        FTable->SetActiveIndex(QStringLiteral("Specif"));
        const QVariantList low{QVariant(Specif), QVariant(uint(Level))};
        // As in CountSpecif, level 0 spans all levels: code 7 gives (7, 0) to (7, 65535).
        const QVariantList high{QVariant(Specif), QVariant(uint(Level == 0 ? 65535 : Level))};
        if (!FTable->RangeApplyF(low, high))
            return lrError;
        if (!Filter.isEmpty() && !FTable->FilterApply(filterName, Filter))
            return lrError;
        ProgressInit(Progress, FTable->GetRecordCount(), ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        const bool all = ForEachRow(*FTable, ReadBlock, true, [&](void* Row) {
            // Rows of other kinds may carry the same code; they are counted in the progress but
            // neither loaded nor handed on.
            if (IsGrfKind(RowKind(*FTable, Row)))
                if (const IGrfObjectPtr g = std::dynamic_pointer_cast<IGrfObject>(LoadRow(*FTable, Row)))
                    ReadProc(g);
            ProgressIncrement(1);
            return !ProgressInterrupted();
        });
        return all ? lrOK : lrAbort;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TGrfFile.ReadObjectsSpecif: Error %s [%s]"),
                        {QString::fromUtf8(e.what()), FTableName});
        return lrError;
    }
}

// Gives the query text, or an empty one when the condition is refused; ReadSqlInternal takes the
// empty text as an error and runs nothing.
QString TGrfFile::ReadSqlText(const QString& Table, const QString& SQLCondition, int Limit)
{
    if (!OnlyReads(SQLCondition))
        return QString();
    return SqlSelectTopFrom(Limit, QStringLiteral("source"), Table, SQLCondition);
}

// Runs the query and passes its rows to the shared loop. Of the three readers the public methods
// set just one.
TReadResult TGrfFile::ReadSqlInternal(TProgressMode Progress, const QString& ProgressCaption,
                                      const QString& SQLCondition, int Limit, int TimeOut,
                                      const TRecReadProc& RecProc, const TMapReadProc& MapProc,
                                      const TGrfReadProc& GrfProc)
{
    // Declared outside the block because the query is read after Work() has been released.
    IidaQueryPtr query;
    {
        const auto work = Work();
        const QString text = ReadSqlText(FTableName, SQLCondition, Limit);
        const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
        if (db && !text.isEmpty())
            query = db->ExecQuery(FPassword, text, TimeOut);
        // Three causes meet here: a refused condition, no table or database, and a query that
        // failed. The log tells them apart by testing the text first, then the database's own
        // error; without a database the reason stays blank.
        if (!query) {
            WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadObjectsSQL (Ida: %s; Table: %s)"),
                            {QStringLiteral("TGrfFile"),
                             text.isEmpty() ? QStringLiteral("the condition is not one statement that only reads")
                             : db          ? db->GetLastErrorText()
                                           : QString(),
                             FTableName});
            return lrError;
        }
    }
    // Runs after the shared loop has returned and taken its range and filter off the query, so the
    // query is closed last.
    const auto close = qScopeGuard([&] { CloseAndNil(query); });
    // No range or filter is passed: the condition is already part of the query.
    return ReadRecordsInternal_A(query, Progress, ProgressCaption, RecProc, MapProc, GrfProc, QString(), TGrfIdt(),
                                 TGrfIdt());
}

TReadResult TGrfFile::ReadRecordsSQL(TProgressMode Progress, const QString& ProgressCaption,
                                     const QString& SQLCondition, int Limit, int TimeOut,
                                     const TRecReadProc& ReadProc)
{
    // The reader gets raw rows of any kind; no object is built for them.
    return ReadSqlInternal(Progress, ProgressCaption, SQLCondition, Limit, TimeOut, ReadProc, nullptr, nullptr);
}

TReadResult TGrfFile::ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption,
                                     const QString& SQLCondition, int Limit, int TimeOut,
                                     const TMapReadProc& ReadProc)
{
    return ReadSqlInternal(Progress, ProgressCaption, SQLCondition, Limit, TimeOut, nullptr, ReadProc, nullptr);
}

TReadResult TGrfFile::ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption,
                                     const QString& SQLCondition, int Limit, int TimeOut,
                                     const TGrfReadProc& ReadProc)
{
    return ReadSqlInternal(Progress, ProgressCaption, SQLCondition, Limit, TimeOut, nullptr, nullptr, ReadProc);
}

namespace {

// Wraps a callback with a cookie and an abort flag into the plain reader the loops call. The
// callback is copied, but Cookie is kept as a bare pointer, so what it points to must live as long
// as the reader is used.
template <class O, class C>
std::function<void(const O&)> Adapter(void* Cookie, const C& CallBack)
{
    return [Cookie, CallBack](const O& Obj) {
        // Flag and text are new for each object, so nothing carries over from the one before.
        bool abort = false;
        QString logText;
        CallBack(Obj, Cookie, abort, logText);
        ProgressMessage(logText);
        // The reader returns nothing, so a stop goes through the progress: the loops ask
        // ProgressInterrupted after each row and then end with lrAbort.
        if (abort)
            ProgressBreak();
    };
}

} // namespace

TMapReadProc MapReadAdapter(void* Cookie, const TAdapterMapCallBack& CallBack)
{
    // Only the object type is named; the callback's type is deduced from the argument.
    return Adapter<IMapObjectPtr>(Cookie, CallBack);
}

TGrfReadProc GrfReadAdapter(void* Cookie, const TAdapterGrfCallBack& CallBack)
{
    return Adapter<IGrfObjectPtr>(Cookie, CallBack);
}
