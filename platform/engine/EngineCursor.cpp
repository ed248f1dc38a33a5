// Cursors of the engine layer. A cursor holds no open statement between two
// calls: its place is the key of the record it stands on (or of the gap it
// stands in), and every move asks the store for the rows after or before that
// key in the order of the active index. The rows after a key are read as a
// series of segments, each an equality on a leading part of the key and one
// comparison on the next column, so that every segment is one index range and
// rows with NULL keys are neither skipped nor met twice.
#include "platform/engine/Engine.h"
#include "platform/engine/EngineGuard.h"
#include "platform/engine/SqlQuery.h"

#include <QFile>
#include <QSet>
#include <QScopeGuard>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

template <typename F>
TnxResult Guarded(F&& f)
{
    return EngineGuarded(std::forward<F>(f));
}

QString JoinAnd(const QStringList& parts)
{
    return parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
}

// Whether a condition may answer differently for the same row at another
// moment: it asks the clock or chance. A word that only looks so (a column
// named "Date" called like a function, a text) merely costs reading ahead.
bool IsVolatileSql(const QString& sql)
{
    static const QSet<QString> calls = {
        QStringLiteral("random"),      QStringLiteral("randomblob"),        QStringLiteral("date"),
        QStringLiteral("time"),        QStringLiteral("datetime"),          QStringLiteral("julianday"),
        QStringLiteral("strftime"),    QStringLiteral("unixepoch"),         QStringLiteral("timediff"),
        QStringLiteral("changes"),     QStringLiteral("total_changes"),     QStringLiteral("last_insert_rowid"),
        QStringLiteral("karbo_current_date"), QStringLiteral("karbo_current_time"),
        QStringLiteral("karbo_current_timestamp")};
    static const QSet<QString> words = {QStringLiteral("current_date"), QStringLiteral("current_time"),
                                        QStringLiteral("current_timestamp")};
    const int n = sql.size();
    for (int i = 0; i < n;) {
        if (!(sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$')) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && (sql[end].isLetterOrNumber() || sql[end] == u'_' || sql[end] == u'$'))
            ++end;
        const QString word = sql.mid(i, end - i).toLower();
        if (words.contains(word))
            return true;
        int k = end;
        while (k < n && (sql[k].isSpace() || sql[k] == u'"' || sql[k] == u'`' || sql[k] == u']'))
            ++k;
        if (k < n && sql[k] == u'(' && calls.contains(word))
            return true;
        i = end;
    }
    return false;
}

// Binds the key values of a plan's step and the range and filter values
// after them; gives the number of the parameter that follows (the limit).
template <typename TStep>
int BindPlanStep(IBackendStatement& s, const TStep& step, const TnxValues& key, const TnxValues& extra)
{
    int p = 1;
    for (int k : step.KeyIdx)
        s.Bind(p++, key[k]);
    for (const TnxValue& v : extra)
        s.Bind(p++, v);
    return p;
}

// Reading ahead starts small, for a cursor that takes a record or two, and
// grows while a scan goes on in one direction.
constexpr int AheadFirst = 16;
constexpr int AheadMost = 256;
// The most values that ReplaceValues takes in its one statement (two
// parameters each, within what every store allows in one statement).
constexpr size_t ReplaceValuesMost = 2000;

} // namespace

TnxResult TEngineDatabase::CursorOpen(const QString& name, const QString& password, TnxOpenMode mode,
                                      TnxShareMode share, int timeoutMs, std::unique_ptr<TEngineCursor>& out)
{
    out.reset();
    return Guarded([&] {
        TTableEntry t = LoadTable(name);
        const QString opening = OpeningPassword(t, password);
        if (mode == omReadWrite && FReadOnly)
            RaiseEngine(nxeReadOnly, name);
        std::unique_ptr<TEngineCursor> c(new TEngineCursor);
        c->FPassword = opening;
        c->FDb = shared_from_this();
        c->FTable = t;
        c->FKey = LockKey(t);
        c->FPhysical = Physical(t);
        c->FMode = mode;
        c->FTimeout = timeoutMs;
        quint64 id = TEngine::Instance().NewCursorId();
        if (TnxResult r = TEngine::Instance().RegisterOpen(c->FKey, id, share))
            RaiseEngine(r, name);
        c->FId = id;
        for (int i = 0; i < t.Dict.Fields.size(); ++i)
            if (t.Dict.Fields[i].Type == nxtAutoInc) {
                c->FAutoIncField = i;
                break;
            }
        for (const TnxFieldDesc& f : t.Dict.Fields)
            if (IsBlobFieldType(f.Type))
                c->FHasBlobFields = true;
        // What another connection of the process does to a table in memory
        // leaves no trace in the store file's state.
        c->FAheadAllowed = t.Schema.isEmpty();
        c->FIndex = t.Dict.DefaultIndex;
        c->BuildKeyCols();
        out = std::move(c);
    });
}

TEngineCursor::~TEngineCursor()
{
    LetGoStanding();
    if (FId)
        TEngine::Instance().ForgetCursor(FKey, FId);
}

void TEngineCursor::BuildKeyCols()
{
    FKeyCols.clear();
    IBackendConnection& b = FDb->Backend();
    if (FIndex > 0) {
        const TnxIndexDesc& x = FTable.Dict.Indexes[FIndex - 1];
        for (const TnxKeyField& k : x.Fields) {
            int f = FTable.Dict.FieldIndex(k.Field);
            TKeyCol c;
            c.Field = f;
            c.Desc = k.Descending;
            c.Expr = b.QuoteIdent(FTable.Dict.Fields[f].Name);
            if (IsTextFieldType(FTable.Dict.Fields[f].Type))
                c.Expr += b.Collation(k.IgnoreCase);
            FKeyCols.push_back(c);
        }
    }
    TKeyCol rid;
    rid.Expr = b.QuoteIdent(EngineRidColumn);
    FKeyCols.push_back(rid);
}

TnxResult TEngineCursor::SwitchToIndex(const QString& name)
{
    int n = FTable.Dict.IndexNumber(name);
    if (n < 0) {
        SetLastEngineMessage(EngineResultText(nxeNoSuchIndex) + QStringLiteral(" (") + name + QLatin1Char(')'));
        return nxeNoSuchIndex;
    }
    return SwitchToIndex(n);
}

TnxResult TEngineCursor::SwitchToIndex(int number)
{
    if (number < 0 || number > FTable.Dict.Indexes.size()) {
        SetLastEngineMessage(EngineResultText(nxeNoSuchIndex));
        return nxeNoSuchIndex;
    }
    FIndex = number;
    BuildKeyCols();
    FRange = TRange();
    RangeChanged();
    FPos = TPosition();
    return nxOK;
}

void TEngineCursor::SetToBegin()
{
    FPos = TPosition();
    FPos.Kind = pkBegin;
}

void TEngineCursor::SetToEnd()
{
    FPos = TPosition();
    FPos.Kind = pkEnd;
}

QString TEngineCursor::SelectList(bool withBlobs, const QStringList& blobFields) const
{
    IBackendConnection& b = FDb->Backend();
    QStringList cols;
    for (int i = 0; i < FTable.Dict.Fields.size(); ++i) {
        const TnxFieldDesc& f = FTable.Dict.Fields[i];
        QString q = b.QuoteIdent(f.Name);
        if (FReadFields && !(*FReadFields)[i])
            cols << QStringLiteral("NULL");
        else if (IsBlobFieldType(f.Type) && !withBlobs && !blobFields.contains(f.Name, Qt::CaseInsensitive))
            cols << QStringLiteral("(%1 IS NOT NULL)").arg(q);
        else
            cols << q;
    }
    cols << b.QuoteIdent(EngineRidColumn);
    return cols.join(QStringLiteral(", "));
}

TnxValues TEngineCursor::RowFrom(IBackendStatement& s, bool withBlobs, const QStringList& blobFields, qint64& rid)
{
    TnxValues row;
    RowInto(s, withBlobs, blobFields, row, rid);
    return row;
}

void TEngineCursor::RowInto(IBackendStatement& s, bool withBlobs, const QStringList& blobFields, TnxValues& row,
                            qint64& rid)
{
    const int n = FTable.Dict.Fields.size();
    row.resize(n);
    for (int i = 0; i < n; ++i) {
        const TnxFieldDesc& f = FTable.Dict.Fields[i];
        if (FReadFields && !(*FReadFields)[i])
            row[i] = TnxValue();
        else if (IsBlobFieldType(f.Type)) {
            bool read = withBlobs || blobFields.contains(f.Name, Qt::CaseInsensitive);
            if (!read) {
                row[i] = s.ColumnInt(i) ? TnxValue::Int(1) : TnxValue();
                continue;
            }
            TnxValue v = s.Column(i);
            ResolveBlobLink(f, v);
            row[i] = std::move(v);
        } else
            row[i] = s.Column(i);
    }
    rid = s.ColumnInt(n);
}

TnxValues TEngineCursor::KeyValues(const TnxValues& rec, int count) const
{
    TnxValues k;
    k.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        const TKeyCol& c = FKeyCols[i];
        k.append(c.Field >= 0 && c.Field < rec.size() ? rec[c.Field] : TnxValue());
    }
    return k;
}

void TEngineCursor::StandOnPartial(const TnxValues& row, qint64 rid)
{
    QStringList missing;
    for (const TKeyCol& c : FKeyCols)
        if (c.Field >= 0 && !(*FReadFields)[c.Field])
            missing << FDb->Backend().QuoteIdent(FTable.Dict.Fields[c.Field].Name);
    if (missing.isEmpty()) {
        StandOn(row, rid);
        return;
    }
    IBackendConnection& b = FDb->Backend();
    IBackendStatement& s = b.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                         .arg(missing.join(QStringLiteral(", ")), FPhysical,
                                              b.QuoteIdent(EngineRidColumn)));
    TStatementUse u(s);
    s.Bind(1, TnxValue::Int(rid));
    if (!s.Step())
        RaiseEngine(nxeRecordNotFound);
    TnxValues full = row;
    int column = 0;
    for (const TKeyCol& c : FKeyCols)
        if (c.Field >= 0 && !(*FReadFields)[c.Field])
            full[c.Field] = s.Column(column++);
    StandOn(full, rid);
}

void TEngineCursor::StandOn(const TnxValues& row, qint64 rid)
{
    // The key of the last position is filled again in place: a cursor that
    // moves from record to record allocates no key for each.
    TnxValues key = std::move(FPos.Key);
    FPos = TPosition();
    key.resize(static_cast<qsizetype>(FKeyCols.size()));
    for (size_t i = 0; i < FKeyCols.size(); ++i) {
        const int f = FKeyCols[i].Field;
        key[static_cast<qsizetype>(i)] = f >= 0 ? row[f] : TnxValue::Int(rid);
    }
    FPos.Kind = pkKey;
    FPos.Key = std::move(key);
    FPos.OnRecord = true;
    FPos.Rid = rid;
}

std::vector<TEngineCursor::TSegment> TEngineCursor::Segments(const TnxValues& key, bool forward, bool inclusive) const
{
    std::vector<TSegment> segs;
    const int m = key.size();
    auto eqPrefix = [&](int upTo, QStringList& parts, QVector<int>& binds) {
        for (int j = 0; j < upTo; ++j) {
            if (key[j].IsNull())
                parts << FKeyCols[j].Expr + QStringLiteral(" IS NULL");
            else {
                parts << FKeyCols[j].Expr + QStringLiteral(" = ?");
                binds << j;
            }
        }
    };
    if (inclusive) {
        TSegment s;
        QStringList parts;
        eqPrefix(m, parts, s.Binds);
        s.Where = JoinAnd(parts);
        s.Pinned = m;
        segs.push_back(s);
    }
    for (int i = m - 1; i >= 0; --i) {
        const TKeyCol& c = FKeyCols[i];
        const bool null = key[i].IsNull();
        // The comparisons that put a value of this column beyond key[i] in the
        // direction of travel; NULL sorts before every value.
        QStringList tails;
        bool bindTail = false;
        if (forward != c.Desc) { // moving towards greater values
            if (null)
                tails << c.Expr + QStringLiteral(" IS NOT NULL");
            else {
                tails << c.Expr + QStringLiteral(" > ?");
                bindTail = true;
            }
        } else { // moving towards smaller values, NULL last
            if (!null) {
                tails << c.Expr + QStringLiteral(" < ?") << c.Expr + QStringLiteral(" IS NULL");
                bindTail = true;
            }
        }
        for (int t = 0; t < tails.size(); ++t) {
            TSegment s;
            QStringList parts;
            eqPrefix(i, parts, s.Binds);
            parts << tails[t];
            if (bindTail && t == 0)
                s.Binds << i;
            s.Where = JoinAnd(parts);
            s.Pinned = i;
            segs.push_back(s);
        }
    }
    return segs;
}

QString TEngineCursor::CompareExpr(const TnxValues& key, bool greater, TnxValues& binds, int from) const
{
    // The rows whose leading key.size() key columns come at or after (greater)
    // or at or before the key, as one condition.
    const int m = key.size();
    QString expr = QStringLiteral("1=1");
    for (int i = m - 1; i >= from; --i) {
        const TKeyCol& c = FKeyCols[i];
        const bool null = key[i].IsNull();
        QString strict;
        TnxValues strictBinds;
        if (greater != c.Desc) { // towards greater values
            if (null)
                strict = c.Expr + QStringLiteral(" IS NOT NULL");
            else {
                strict = c.Expr + QStringLiteral(" > ?");
                strictBinds << key[i];
            }
        } else {
            if (null)
                strict = QStringLiteral("0=1");
            else {
                strict = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(c.Expr);
                strictBinds << key[i];
            }
        }
        QString eq = null ? c.Expr + QStringLiteral(" IS NULL") : c.Expr + QStringLiteral(" = ?");
        // Binds are collected later in textual order; keep a list per level.
        expr = QStringLiteral("(%1 OR (%2 AND %3))").arg(strict, eq, expr);
        TnxValues level = strictBinds;
        if (!null)
            level << key[i];
        binds = level + binds;
    }
    return expr;
}

TnxResult TEngineCursor::SetRange(const TnxValues* low, int lowCount, const TnxValues* high, int highCount)
{
    return Guarded([&] {
        if (FIndex == 0)
            RaiseEngine(nxeNoSuchIndex, QStringLiteral("rozsah bez indexu"));
        const int keyFields = static_cast<int>(FKeyCols.size()) - 1;
        TRange r;
        QStringList parts;
        TnxValues lo, hi;
        if (low)
            lo = KeyValues(*low, lowCount <= 0 ? keyFields : std::min(lowCount, keyFields));
        if (high)
            hi = KeyValues(*high, highCount <= 0 ? keyFields : std::min(highCount, keyFields));
        // Where both bounds hold the same values, the records between them
        // hold them too: plain equalities, through which the store seeks
        // straight to the range instead of testing every record of the
        // index against both bounds.
        int same = 0;
        while (low && high && same < lo.size() && same < hi.size() && lo[same] == hi[same]) {
            const TKeyCol& c = FKeyCols[size_t(same)];
            if (lo[same].IsNull())
                parts << c.Expr + QStringLiteral(" IS NULL");
            else {
                parts << c.Expr + QStringLiteral(" = ?");
                r.Binds << lo[same];
            }
            ++same;
        }
        // A plain bound on the next column lets the store seek to the range.
        const int k = same;
        const bool loBound = lo.size() > k && !lo[k].IsNull(), hiBound = hi.size() > k && !hi[k].IsNull();
        // The same bounds for a read that holds the column equal anyway: in
        // SQLite a unary plus keeps the column's collation (and the binds
        // are of the column's type) but takes the term out of the seek.
        // PostgreSQL's planner needs no such help (nor has a plus for text).
        QStringList pinnedParts = parts;
        const bool unseekable = !FDb->Backend().SpeaksPostgres();
        if (k < keyFields) {
            const TKeyCol& c = FKeyCols[size_t(k)];
            const auto bound = [&](const QString& Op, const TnxValue& V) {
                parts << c.Expr + Op;
                pinnedParts << (unseekable ? QStringLiteral("+") : QString()) + c.Expr + Op;
                r.Binds << V;
                if (unseekable)
                    r.SeekCol = k;
            };
            if (loBound && !c.Desc)
                bound(QStringLiteral(" >= ?"), lo[k]);
            if (hiBound && c.Desc)
                bound(QStringLiteral(" >= ?"), hi[k]);
            if (loBound && hiBound)
                bound(QStringLiteral(" <= ?"), c.Desc ? lo[k] : hi[k]);
        }
        // The rest of each bound after the values they share.
        if (lo.size() > same) {
            TnxValues b;
            parts << CompareExpr(lo, true, b, same);
            pinnedParts << parts.back();
            r.Binds += b;
        }
        if (hi.size() > same) {
            TnxValues b;
            parts << CompareExpr(hi, false, b, same);
            pinnedParts << parts.back();
            r.Binds += b;
        }
        r.Active = low || high;
        r.Where = JoinAnd(parts);
        r.WherePinned = JoinAnd(pinnedParts);
        FRange = r;
        RangeChanged();
        SetToBegin();
    });
}

void TEngineCursor::ResetRange()
{
    FRange = TRange();
    RangeChanged();
    SetToBegin();
}

QString TEngineCursor::OrderBy(bool forward) const
{
    IBackendConnection& b = FDb->Backend();
    QStringList terms;
    for (const TKeyCol& c : FKeyCols)
        terms << b.OrderTerm(c.Expr, c.Desc == forward);
    return terms.join(QStringLiteral(", "));
}

QString TEngineCursor::ExtraWhere(TnxValues& binds, int Pinned) const
{
    QStringList parts;
    if (FRange.Active) {
        const bool pinned = FRange.SeekCol >= 0 && Pinned > FRange.SeekCol;
        parts << QLatin1Char('(') + (pinned ? FRange.WherePinned : FRange.Where) + QLatin1Char(')');
        binds += FRange.Binds;
    }
    for (const TFilter& f : FFilters)
        parts << QLatin1Char('(') + f.Condition + QLatin1Char(')');
    return parts.join(QStringLiteral(" AND "));
}

const std::vector<TEngineCursor::TPlanStep>& TEngineCursor::Plan(const TPosition& from, bool forward, bool withBlobs,
                                                                 const QStringList& blobFields, bool equalOnly)
{
    // A read left standing runs one of the plans' statements.
    LetGoStanding();
    IBackendConnection& b = FDb->Backend();
    if (FPlanGeneration != b.Generation()) {
        FPlans.clear();
        FOncePlan.clear();
        FOncePlanStatements.clear();
        FPlanStatements.clear();
        FPlanGeneration = b.Generation();
    }
    // The statements depend only on the shape of the key: its length, which
    // of its values are NULL, the direction and the kind of gap.
    const bool inclusive = equalOnly || (forward ? from.NextIncl : from.PriorIncl);
    if (FReadFields && *FReadFields != FPlanFields) {
        // Plans of other fields would read the wrong columns.
        ClearPlans();
        FPlanFields = *FReadFields;
    }
    quint64 sig = static_cast<quint64>(from.Kind) | (forward ? 4u : 0u) | (inclusive ? 8u : 0u) |
                  (withBlobs ? 16u : 0u) | (equalOnly ? 32u : 0u);
    if (FReadFields)
        sig |= quint64(1) << 60;
    if (from.Kind == pkKey) {
        sig |= static_cast<quint64>(from.Key.size()) << 6;
        for (int i = 0; i < from.Key.size() && i < 40; ++i)
            if (from.Key[i].IsNull())
                sig |= quint64(1) << (12 + i);
    }
    const bool cacheable = blobFields.isEmpty();
    if (cacheable && FPlans.size() > 16 && !FPlans.count(RangeKey()))
        ClearPlans();
    auto& plans = FPlans[RangeKey()];
    if (cacheable) {
        auto it = plans.find(sig);
        if (it != plans.end()) {
            // The statements are the range's shape; its values bind anew
            // (the filters bind none).
            FPlanExtraBinds = FRange.Active ? FRange.Binds : TnxValues();
            return it->second;
        }
    }
    const std::vector<TSegment> segs = PlanSegments(from, forward, equalOnly);
    TnxValues extraBinds;
    const QString select = SelectList(withBlobs, blobFields);
    const QString order = OrderBy(forward);
    std::vector<TPlanStep> plan;
    std::vector<std::unique_ptr<IBackendStatement>> owned;
    for (const TSegment& seg : segs) {
        // Every form binds the same values.
        extraBinds.clear();
        const QString extra = ExtraWhere(extraBinds, seg.Pinned);
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 ORDER BY %5 LIMIT ?")
                          .arg(select, FPhysical, seg.Where,
                               extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra, order);
        // Statements with a filter's text are the cursor's own and go with
        // its plans: the connection keeps only those that recur.
        if (FFilters.empty())
            plan.push_back({&b.Prepare(sql), seg.Binds});
        else {
            owned.push_back(b.PrepareData(sql));
            plan.push_back({owned.back().get(), seg.Binds});
        }
    }
    FPlanExtraBinds = extraBinds;
    if (!cacheable) {
        FOncePlan = std::move(plan);
        FOncePlanStatements = std::move(owned);
        return FOncePlan;
    }
    for (auto& o : owned)
        FPlanStatements.push_back(std::move(o));
    return plans.emplace(sig, std::move(plan)).first->second;
}

std::vector<TEngineCursor::TSegment> TEngineCursor::PlanSegments(const TPosition& from, bool forward,
                                                                 bool equalOnly) const
{
    std::vector<TSegment> segs;
    if (from.Kind == pkBegin) {
        if (forward)
            segs.push_back({QStringLiteral("1=1"), {}});
    } else if (from.Kind == pkEnd) {
        if (!forward)
            segs.push_back({QStringLiteral("1=1"), {}});
    } else {
        const bool inclusive = equalOnly || (forward ? from.NextIncl : from.PriorIncl);
        segs = Segments(from.Key, forward, inclusive);
        if (equalOnly)
            segs.resize(1);
    }
    return segs;
}

void TEngineCursor::Fetch(const TPosition& from, bool forward, int max, bool withBlobs, const QStringList& blobFields,
                          std::vector<TnxValues>& rows, std::vector<qint64>& rids, bool equalOnly,
                          TBatchBudget* budget)
{
    // The rows already in Rows are filled again: a caller that keeps its
    // vector from batch to batch allocates no row twice.
    size_t used = 0;
    rids.clear();
    rids.reserve(static_cast<size_t>(std::clamp(max, 1, 4096)));
    const auto trim = qScopeGuard([&] { rows.resize(used); });
    const std::vector<TPlanStep>& plan = Plan(from, forward, withBlobs, blobFields, equalOnly);
    for (const TPlanStep& step : plan) {
        int remaining = max - static_cast<int>(used);
        if (remaining <= 0)
            break;
        IBackendStatement& s = *step.Stmt;
        TStatementUse u(s);
        s.Bind(BindPlanStep(s, step, from.Key, FPlanExtraBinds), TnxValue::Int(remaining));
        while (s.Step()) {
            if (used == rows.size())
                rows.emplace_back();
            qint64 rid;
            RowInto(s, withBlobs, blobFields, rows[used], rid);
            rids.push_back(rid);
            const TnxValues& row = rows[used++];
            if (budget && !budget->Admit(row))
                return;
        }
    }
}

quint64 TEngineCursor::StandingStamp()
{
    // Statements with a filter are the cursor's own (Plan), so no other
    // cursor runs them meanwhile. One that reads a store of other
    // connections (a table in memory) would keep their writers waiting
    // while it stands.
    if (!FAheadAllowed || FVolatileFilter || FFilters.empty() ||
        std::any_of(FFilters.begin(), FFilters.end(), [](const TFilter& f) { return f.ReachesOut; }))
        return 0;
    return FDb->Backend().ReadStamp(false);
}

void TEngineCursor::LetGoStanding()
{
    if (!FStanding.Stmt)
        return;
    FDb->Backend().LetGoRead(*FStanding.Stmt);
    FStanding.Stmt->Reset();
    FStanding = TStanding();
}

void TEngineCursor::StandingAt()
{
    if (!FStanding.Stmt)
        return;
    FStanding.Placed = true;
    FStanding.Rid = FPos.Rid;
    FStanding.Key = FPos.Key;
}

bool TEngineCursor::BatchRows(bool forward, bool withBlobs, int most,
                              const std::function<bool(IBackendStatement&)>& take)
{
    IBackendConnection& b = FDb->Backend();
    const quint64 stamp = StandingStamp();
    const QVector<bool> fields = FReadFields ? *FReadFields : QVector<bool>();
    const std::vector<TPlanStep>* plan = nullptr;
    size_t step = 0;
    TnxValues fromKey;
    // The first statement stands on its next row already.
    bool standing = false;
    if (FStanding.Stmt && stamp && FStanding.Stamp == stamp && FStanding.Placed && FStanding.Forward == forward &&
        FStanding.WithBlobs == withBlobs && FStanding.Fields == fields && FStanding.Generation == b.Generation() &&
        FPos.Kind == pkKey && FPos.OnRecord && FPos.Rid == FStanding.Rid && FPos.Key == FStanding.Key) {
        plan = FStanding.Plan;
        step = FStanding.Step;
        fromKey = std::move(FStanding.FromKey);
        b.LetGoRead(*FStanding.Stmt);
        FStanding = TStanding();
        standing = true;
    } else {
        plan = &Plan(FPos, forward, withBlobs, {}, false);
        fromKey = FPos.Key;
    }
    int taken = 0;
    for (; step < plan->size(); ++step, standing = false) {
        if (!stamp && taken >= most)
            break;
        const TPlanStep& p = (*plan)[step];
        IBackendStatement& s = *p.Stmt;
        bool stands = false;
        const auto reset = qScopeGuard([&] {
            if (!stands)
                s.Reset();
        });
        // A read that may stand asks for every row after the key (no
        // limit): it goes on with them in the next batch.
        if (!standing)
            s.Bind(BindPlanStep(s, p, fromKey, FPlanExtraBinds), TnxValue::Int(stamp ? -1 : most - taken));
        for (bool row = standing || s.Step(); row; row = s.Step()) {
            if (take(s)) {
                ++taken;
                continue;
            }
            if (stamp) {
                stands = true;
                b.HoldRead(s);
                FStanding = TStanding{.Stmt = &s,
                                      .Plan = plan,
                                      .Step = step,
                                      .FromKey = std::move(fromKey),
                                      .Stamp = stamp,
                                      .Forward = forward,
                                      .WithBlobs = withBlobs,
                                      .Fields = fields,
                                      .Generation = b.Generation(),
                                      .Placed = false,
                                      .Rid = 0,
                                      .Key = {}};
            }
            return true;
        }
    }
    return false;
}

void TEngineCursor::RunOff(bool forward)
{
    if (forward)
        SetToEnd();
    else
        SetToBegin();
    RaiseEngine(forward ? nxeEOF : nxeBOF);
}

quint64 TEngineCursor::AheadStamp()
{
    if (!FAheadAllowed || FVolatileFilter)
        return 0;
    // A filter may read other stores (a selection in memory), whose changes
    // between two snapshots the store file's state does not show.
    const quint64 stamp = FDb->Backend().ReadStamp(FFilters.empty());
    if (stamp != FAhead.Stamp)
        FAhead.Stamp = 0;
    return stamp;
}

int TEngineCursor::AheadIndex(qint64 rid) const
{
    if (!FAhead.Stamp)
        return -1;
    const int n = static_cast<int>(FAhead.Rids.size());
    if (FAhead.At >= 0 && FAhead.At < n && FAhead.Rids[size_t(FAhead.At)] == rid)
        return FAhead.At;
    for (int i = 0; i < n; ++i)
        if (FAhead.Rids[size_t(i)] == rid)
            return i;
    return -1;
}

void TEngineCursor::StandOnAhead(int i)
{
    StandOn(FAhead.Rows[size_t(i)], FAhead.Rids[size_t(i)]);
    FAhead.At = i;
}

void TEngineCursor::StepAhead(bool forward, quint64 stamp)
{
    // The rows read ahead lie next to each other in the cursor's order, so
    // the neighbour of one in either direction is the row the store gives.
    const int i = FPos.Kind == pkKey && FPos.OnRecord ? AheadIndex(FPos.Rid) : -1;
    if (i < 0 && FAhead.FromGap && FAhead.Stamp == stamp && forward == FAhead.Forward && !FAhead.Rows.empty() &&
        FPos.Kind == pkKey && !FPos.OnRecord && FPos.NextIncl && FPos.Key == FAhead.GapKey) {
        StandOnAhead(0);
        FAhead.FromGap = false;
        return;
    }
    bool goesOn = false;
    if (i >= 0) {
        const int j = forward == FAhead.Forward ? i + 1 : i - 1;
        if (j >= 0 && j < static_cast<int>(FAhead.Rows.size())) {
            StandOnAhead(j);
            return;
        }
        if (forward == FAhead.Forward) {
            if (FAhead.Complete)
                RunOff(forward);
            goesOn = true;
        }
    }
    const int want = goesOn ? std::min(FAhead.Next * 2, AheadMost) : AheadFirst;
    FAhead.Stamp = 0;
    FAhead.At = -1;
    FAhead.FromGap = false;
    Fetch(FPos, forward, want, false, {}, FAhead.Rows, FAhead.Rids);
    if (FAhead.Rows.empty())
        RunOff(forward);
    FAhead.Forward = forward;
    FAhead.Complete = static_cast<int>(FAhead.Rows.size()) < want;
    FAhead.Next = want;
    FAhead.Stamp = stamp;
    StandOnAhead(0);
}

TnxResult TEngineCursor::Step(bool forward)
{
    return Guarded([&] {
        if (const quint64 stamp = AheadStamp()) {
            StepAhead(forward, stamp);
            return;
        }
        std::vector<TnxValues> rows;
        std::vector<qint64> rids;
        Fetch(FPos, forward, 1, false, {}, rows, rids);
        if (rows.empty())
            RunOff(forward);
        StandOn(rows[0], rids[0]);
    });
}

TnxResult TEngineCursor::RecordGet(TnxValues& rec, bool withBlobs, const QStringList& blobFields)
{
    return Guarded([&] {
        if (FPos.Kind != pkKey || !FPos.OnRecord)
            RaiseEngine(nxeRecordNotFound);
        // The rows read ahead hold no blob contents.
        if (blobFields.isEmpty() && (!withBlobs || !FHasBlobFields) && AheadStamp()) {
            const int i = AheadIndex(FPos.Rid);
            if (i >= 0) {
                rec = FAhead.Rows[size_t(i)];
                return;
            }
        }
        IBackendConnection& b = FDb->Backend();
        IBackendStatement& s = b.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(SelectList(withBlobs, blobFields), FPhysical,
                                                  b.QuoteIdent(EngineRidColumn)));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(FPos.Rid));
        if (!s.Step())
            RaiseEngine(nxeRecordNotFound);
        qint64 rid;
        rec = RowFrom(s, withBlobs, blobFields, rid);
    });
}

void TEngineCursor::FetchEqual(const TnxValues& key, bool withBlobs, std::vector<TnxValues>& rows,
                               std::vector<qint64>& rids)
{
    // The first segment after a key, taken inclusively, holds exactly the
    // records equal to it (by the index's collation).
    TPosition p;
    p.Kind = pkKey;
    p.Key = key;
    p.NextIncl = true;
    Fetch(p, true, 1, withBlobs, {}, rows, rids, true);
}

TnxResult TEngineCursor::SetToKey(TnxSearchKeyAction action, const TnxValues& key, int fieldCount)
{
    bool found = true;
    const TnxResult r = Guarded([&] {
        const int keyFields = static_cast<int>(FKeyCols.size()) - 1;
        if (keyFields == 0)
            RaiseEngine(nxeNoSuchIndex, QStringLiteral("hledání bez indexu"));
        int c = fieldCount <= 0 ? keyFields : std::min(fieldCount, keyFields);
        TnxValues k = KeyValues(key, c);
        std::vector<TnxValues> rows;
        std::vector<qint64> rids;
        if (action == skaEqual || action == skaEqualLast) {
            FetchEqual(k, false, rows, rids);
            if (rows.empty()) {
                found = false;
                return;
            }
        }
        TPosition p;
        p.Kind = pkKey;
        p.Key = k;
        switch (action) {
        case skaEqual:
        case skaGreaterEqual:
        case skaLess:
            p.NextIncl = true;
            break;
        case skaEqualLast:
        case skaGreater:
        case skaLessEqual:
            p.PriorIncl = true;
            break;
        }
        FPos = p;
        // The record found is the one the next step forward stands on: while
        // the store holds still that step takes it from here.
        if (action == skaEqual) {
            if (const quint64 stamp = AheadStamp()) {
                FAhead.Rows.resize(1);
                FAhead.Rows[0] = std::move(rows[0]);
                FAhead.Rids.assign(1, rids[0]);
                FAhead.Forward = true;
                FAhead.Complete = false;
                FAhead.At = -1;
                FAhead.Next = AheadFirst / 2;
                FAhead.FromGap = true;
                FAhead.GapKey = FPos.Key;
                FAhead.Stamp = stamp;
            }
        }
    });
    if (r != nxOK || found)
        return r;
    // A key not found is an everyday answer of a look-up (a record to write
    // that is new), not worth an exception.
    SetLastEngineMessage(EngineResultText(nxeRecordNotFound));
    return nxeRecordNotFound;
}

TnxResult TEngineCursor::FindKey(const TnxValues& key, int fieldCount, TnxValues& rec, bool withBlobs)
{
    bool found = false;
    const TnxResult r = Guarded([&] {
        const int keyFields = static_cast<int>(FKeyCols.size()) - 1;
        if (keyFields == 0)
            RaiseEngine(nxeNoSuchIndex, QStringLiteral("hledání bez indexu"));
        int c = fieldCount <= 0 ? keyFields : std::min(fieldCount, keyFields);
        // One row of the segment equal to the key (FetchEqual), read into
        // the caller's record: a caller that keeps it from look-up to look-up
        // allocates no row for each.
        TPosition p;
        p.Kind = pkKey;
        p.Key = KeyValues(key, c);
        p.NextIncl = true;
        const TPlanStep& step = Plan(p, true, withBlobs, {}, true).front();
        IBackendStatement& s = *step.Stmt;
        TStatementUse u(s);
        s.Bind(BindPlanStep(s, step, p.Key, FPlanExtraBinds), TnxValue::Int(1));
        if (!s.Step())
            return;
        qint64 rid;
        try {
            RowInto(s, withBlobs, {}, rec, rid);
        } catch (...) {
            // No record half read.
            rec = TnxValues();
            throw;
        }
        StandOn(rec, rid);
        found = true;
    });
    if (r != nxOK || found)
        return r;
    // A key not found is an everyday answer of a look-up (a tile of a map
    // that holds nothing), not worth an exception.
    SetLastEngineMessage(EngineResultText(nxeRecordNotFound));
    return nxeRecordNotFound;
}

TnxResult TEngineCursor::LocateKey(const TnxValues& key)
{
    // A range or a filter narrows what a look-up may find, and the position
    // takes its key from a whole record: FindKey knows the rest.
    if (FRange.Active || !FFilters.empty() || key.size() != FTable.Dict.Fields.size()) {
        TnxValues row;
        return FindKey(key, 0, row, false);
    }
    bool found = false;
    const TnxResult r = Guarded([&] {
        const int keyFields = static_cast<int>(FKeyCols.size()) - 1;
        if (keyFields == 0)
            RaiseEngine(nxeNoSuchIndex, QStringLiteral("hledání bez indexu"));
        LetGoStanding();
        IBackendConnection& b = FDb->Backend();
        if (FLocateGeneration != b.Generation()) {
            FLocatePlans.clear();
            FLocateGeneration = b.Generation();
        }
        TPosition p;
        p.Kind = pkKey;
        p.Key = KeyValues(key, keyFields);
        p.NextIncl = true;
        quint64 sig = quint64(FIndex) << 41;
        for (int i = 0; i < p.Key.size() && i < 40; ++i)
            if (p.Key[i].IsNull())
                sig |= quint64(1) << i;
        auto it = FLocatePlans.find(sig);
        if (it == FLocatePlans.end()) {
            const TSegment seg = PlanSegments(p, true, true).front();
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                                    .arg(b.QuoteIdent(EngineRidColumn), FPhysical, seg.Where, OrderBy(true));
            it = FLocatePlans.emplace(sig, TPlanStep{&b.Prepare(sql), seg.Binds}).first;
        }
        IBackendStatement& s = *it->second.Stmt;
        TStatementUse u(s);
        BindPlanStep(s, it->second, p.Key, {});
        if (!s.Step())
            return;
        // The position's key is the caller's: the record holds it.
        StandOn(key, s.ColumnInt(0));
        found = true;
    });
    if (r != nxOK || found)
        return r;
    SetLastEngineMessage(EngineResultText(nxeRecordNotFound));
    return nxeRecordNotFound;
}

TnxResult TEngineCursor::AddFilter(const QString& condition, quint32& id)
{
    return Guarded([&] {
        // The condition is in the system's dialect; translated, it must
        // compile on its own, read only, as one expression.
        const QString sql = EngineFilterSql(condition, FDb->Backend().SpeaksPostgres());
        IBackendConnection& b = FDb->Backend();
        // A condition that a user may have written reads the data only.
        // Other tables that it reads are held to their passwords; the
        // cursor's own was opened with its password.
        IBackendConnection::TUserSqlReach reach;
        auto s = FDb->PrepareUserSqlChecked(QStringLiteral("SELECT 1 FROM %1 WHERE (%2)").arg(FPhysical, sql) + b.Limit(0),
                                            reach, &FTable);
        if (!s->IsReadOnly())
            RaiseEngine(nxeInvalidFilter, condition);
        const bool reachesOut =
            std::any_of(reach.Tables.begin(), reach.Tables.end(), [](const auto& t) {
                return t.Schema.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0;
            });
        id = FNextFilter++;
        FFilters.push_back({id, sql, reachesOut});
        FVolatileFilter = FVolatileFilter || IsVolatileSql(sql);
        ClearPlans();
    });
}

TnxResult TEngineCursor::RemoveFilter(quint32 id)
{
    if (id == 0) {
        FFilters.clear();
        FVolatileFilter = false;
        ClearPlans();
        return nxOK;
    }
    auto it = std::find_if(FFilters.begin(), FFilters.end(), [&](const TFilter& f) { return f.Id == id; });
    if (it == FFilters.end()) {
        SetLastEngineMessage(EngineResultText(nxeInvalidParameter));
        return nxeInvalidParameter;
    }
    FFilters.erase(it);
    FVolatileFilter = std::any_of(FFilters.begin(), FFilters.end(),
                                  [](const TFilter& f) { return IsVolatileSql(f.Condition); });
    ClearPlans();
    return nxOK;
}

TnxResult TEngineCursor::RecordCount(qint64& count)
{
    count = 0;
    return Guarded([&] {
        TnxValues binds;
        QString extra = ExtraWhere(binds);
        const QString sql = QStringLiteral("SELECT count(*) FROM %1%2")
                                .arg(FPhysical, extra.isEmpty() ? QString() : QStringLiteral(" WHERE ") + extra);
        IBackendConnection& b = FDb->Backend();
        // A filter's text runs as user SQL does (Plan).
        std::unique_ptr<IBackendStatement> filtered = FFilters.empty() ? nullptr : b.PrepareData(sql);
        IBackendStatement& s = filtered ? *filtered : b.Prepare(sql);
        TStatementUse u(s);
        int i = 1;
        for (const TnxValue& v : binds)
            s.Bind(i++, v);
        if (s.Step())
            count = s.ColumnInt(0);
    });
}

void TEngineCursor::CheckWrite(int rows)
{
    if (FMode == omReadOnly || FDb->IsReadOnly())
        RaiseEngine(nxeReadOnly, FTable.Name);
    FDb->GuardWrites(FKey);
    if (!TEngine::Instance().MayWrite(FKey, FId))
        RaiseEngine(nxeTableLocked, FTable.Name);
    FDb->NoteRowsWritten(FKey, FTable, rows);
}

void TEngineCursor::CheckRecordWrite()
{
    if (FMode == omReadOnly || FDb->IsReadOnly())
        RaiseEngine(nxeReadOnly, FTable.Name);
    FDb->GuardWrites(FKey);
    // Where no other cursor holds any lock of the table, one question
    // answers both of the checks below.
    TEngine& e = TEngine::Instance();
    const bool free = e.MayWriteAny(FKey, FId);
    if (!free && !e.MayWrite(FKey, FId))
        RaiseEngine(nxeTableLocked, FTable.Name);
    if (FPos.Kind != pkKey || !FPos.OnRecord)
        RaiseEngine(nxeRecordNotFound);
    if (!free && e.RecordLockPresent(FKey, FPos.Rid, FId) == lpYesByAnother)
        RaiseEngine(nxeRecordLocked);
    FDb->NoteRowsWritten(FKey, FTable, 1);
}

namespace {
constexpr char cBlobLinkMarker[] = "\0nx$link\0";
constexpr int cBlobLinkMarkerSize = sizeof cBlobLinkMarker - 1;
} // namespace

QByteArray BlobLinkStored(const QString& fileName)
{
    return QByteArray(cBlobLinkMarker, cBlobLinkMarkerSize) + fileName.toUtf8();
}

bool IsBlobLinkStored(const char* p, int size)
{
    return size > cBlobLinkMarkerSize && std::memcmp(p, cBlobLinkMarker, cBlobLinkMarkerSize) == 0;
}

void ResolveBlobLink(const TnxFieldDesc& field, TnxValue& value)
{
    if (field.Type != nxtBlob && field.Type != nxtBlobGraphic)
        return;
    QString name;
    if (value.IsText())
        name = value.TextRef();
    else if (value.IsBytes() && IsBlobLinkStored(value.BytesRef().constData(), int(value.BytesRef().size())))
        name = QString::fromUtf8(value.BytesRef().mid(cBlobLinkMarkerSize));
    else
        return;
    // A blob linked to an outside file reads as the file's content. A link
    // whose file is gone is an error: empty content would pass for data.
    QFile file(name);
    if (!file.exists())
        RaiseEngine(nxeNoSuchFile, name);
    if (!file.open(QIODevice::ReadOnly))
        RaiseEngine(nxeIoError, name + QStringLiteral(": ") + file.errorString());
    value = TnxValue::Bytes(file.readAll());
    if (file.error() != QFileDevice::NoError)
        RaiseEngine(nxeIoError, name + QStringLiteral(": ") + file.errorString());
}

namespace {
// What a blob read adds to a record in a batch reply: its length and content.
qint64 BlobBytes(const TnxFieldDesc& f, const TnxValue& v)
{
    if (v.IsBytes())
        return 4 + v.BytesRef().size();
    if (v.IsText())
        return 4 + v.TextRef().size() * (f.Type == nxtBlobWideMemo ? 2 : 1);
    return 0;
}
} // namespace

qint64 EngineBatchRecordBytes(const TnxDictionary& dict, const TnxValues& row)
{
    qint64 n = 4;
    for (int i = 0; i < dict.Fields.size(); ++i) {
        const TnxFieldDesc& f = dict.Fields[i];
        n += EngineFieldLength(f.Type, f.Units);
        if (IsBlobFieldType(f.Type) && i < row.size())
            n += BlobBytes(f, row[i]);
    }
    return n;
}

TBatchBudget::TBatchBudget(const TnxDictionary& dict, qint64 maxBytes) : FDict(dict), FMax(maxBytes)
{
    // The nominal layout is the same for every record; only blobs differ.
    FFixed = 4;
    for (int i = 0; i < dict.Fields.size(); ++i) {
        FFixed += EngineFieldLength(dict.Fields[i].Type, dict.Fields[i].Units);
        if (IsBlobFieldType(dict.Fields[i].Type))
            FBlobs.push_back(i);
    }
}

bool TBatchBudget::Admit(const TnxValues& row)
{
    qint64 blobs = 0;
    if (FMax > 0)
        for (int i : FBlobs)
            if (i < row.size())
                blobs += BlobBytes(FDict.Fields[i], row[i]);
    return AdmitBytes(blobs);
}

bool TBatchBudget::AdmitBytes(qint64 blobBytes)
{
    if (FMax > 0 && FUsed >= FMax)
        return false;
    if (FMax > 0)
        FUsed += FFixed + blobBytes;
    ++FAdmitted;
    return true;
}

namespace {

// Brings a value to the form the store keeps for the field.
TnxValue StoredForm(const TnxFieldDesc& f, const TnxValue& v)
{
    if (v.IsNull())
        return v;
    switch (f.Type) {
    case nxtBlob: case nxtBlobGraphic:
        if (v.IsText()) {
            // A link to an outside file: its name, absolute, so that it
            // means the same file whatever the working folder of a reader.
            if (v.TextRef().trimmed().isEmpty())
                RaiseEngine(nxeInvalidParameter, QStringLiteral("odkaz na soubor bez jména v poli ") + f.Name);
            return TnxValue::Bytes(BlobLinkStored(QFileInfo(v.TextRef()).absoluteFilePath()));
        }
        return v;
    case nxtBoolean:
        return TnxValue::Int(v.AsInt() != 0 ? 1 : 0);
    case nxtByte: case nxtWord16: case nxtWord32: case nxtInt8: case nxtInt16:
    case nxtInt32: case nxtInt64: case nxtAutoInc:
        return v.IsInt() ? v : TnxValue::Int(v.AsInt());
    case nxtDate:
        return v.IsInt() ? v : TnxValue::Int(v.AsInt());
    case nxtSingle: case nxtDouble: case nxtExtended: case nxtCurrency: case nxtTime: case nxtDateTime:
        return v.IsFloat() ? v : TnxValue::Float(v.AsFloat());
    case nxtChar: case nxtWideChar: {
        QString s = v.AsText();
        return TnxValue::Text(s.left(1));
    }
    case nxtShortString: case nxtNullString: case nxtWideString: {
        QString s = v.AsText();
        return TnxValue::Text(f.Units > 0 ? s.left(f.Units) : s);
    }
    case nxtBlobMemo: case nxtBlobWideMemo:
        return v.IsText() ? v : TnxValue::Text(v.AsText());
    case nxtByteArray: {
        QByteArray b = v.AsBytes();
        return TnxValue::Bytes(f.Units > 0 ? b.left(f.Units) : b);
    }
    default:
        return v;
    }
}

// Whether StoredForm would give V back as it is: nearly every value a
// record brings, which is then bound without being copied.
bool StoredAsIs(const TnxFieldDesc& f, const TnxValue& v)
{
    if (v.IsNull())
        return true;
    switch (f.Type) {
    case nxtBlob: case nxtBlobGraphic:
        return !v.IsText();
    case nxtBoolean:
        return v.IsInt() && (v.AsInt() == 0 || v.AsInt() == 1);
    case nxtByte: case nxtWord16: case nxtWord32: case nxtInt8: case nxtInt16:
    case nxtInt32: case nxtInt64: case nxtAutoInc: case nxtDate:
        return v.IsInt();
    case nxtSingle: case nxtDouble: case nxtExtended: case nxtCurrency: case nxtTime: case nxtDateTime:
        return v.IsFloat();
    case nxtChar: case nxtWideChar:
        return v.IsText() && v.TextRef().size() <= 1;
    case nxtShortString: case nxtNullString: case nxtWideString:
        return v.IsText() && (f.Units <= 0 || v.TextRef().size() <= f.Units);
    case nxtBlobMemo: case nxtBlobWideMemo:
        return v.IsText();
    case nxtByteArray:
        return v.IsBytes() && (f.Units <= 0 || v.BytesRef().size() <= f.Units);
    default:
        return true;
    }
}

// Brings V, a value of field F, to its stored form in place, unless it is in
// that form already.
const TnxValue& ToStoredForm(const TnxFieldDesc& f, TnxValue& v)
{
    if (!StoredAsIs(f, v))
        v = StoredForm(f, v);
    return v;
}

} // namespace

void TEngineCursor::InsertOne(TnxValues& rec, bool standOn)
{
    const TnxDictionary& d = FTable.Dict;
    if (rec.size() != d.Fields.size())
        RaiseEngine(nxeInvalidParameter, QStringLiteral("počet polí záznamu"));
    IBackendConnection& b = FDb->Backend();
    for (int i = 0; i < rec.size(); ++i)
        ToStoredForm(d.Fields[i], rec[i]);
    if (FAutoIncField >= 0) {
        qint64 counter = 0;
        {
            IBackendStatement& s = b.Prepare(QStringLiteral("SELECT autoinc FROM %1 WHERE id = ?1")
                                                 .arg(FDb->DictTable(FTable.Schema, "nx$tables")));
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int(FTable.Id));
            if (s.Step())
                counter = s.ColumnInt(0);
        }
        TnxValue& v = rec[FAutoIncField];
        if (v.IsNull() || v.AsInt() == 0) {
            v = TnxValue::Int(counter + 1);
            counter += 1;
        } else
            counter = std::max(counter, v.AsInt());
        IBackendStatement& s = b.Prepare(QStringLiteral("UPDATE %1 SET autoinc = ?2 WHERE id = ?1")
                                             .arg(FDb->DictTable(FTable.Schema, "nx$tables")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(FTable.Id));
        s.Bind(2, TnxValue::Int(counter));
        s.Step();
    }
    // The statement is looked up by its text once, and again only after the
    // connection dropped its cached statements.
    if (!FInsertStmt || FInsertGeneration != b.Generation()) {
        QStringList cols, params;
        for (int i = 0; i < d.Fields.size(); ++i) {
            cols << b.QuoteIdent(d.Fields[i].Name);
            params << QStringLiteral("?");
        }
        FInsertStmt = &b.Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(FPhysical, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        FInsertGeneration = b.Generation();
    }
    IBackendStatement& s = *FInsertStmt;
    TStatementUse u(s);
    for (int i = 0; i < rec.size(); ++i)
        s.Bind(i + 1, rec[i]);
    s.Step();
    if (standOn)
        StandOn(rec, b.LastInsertId());
}

TnxResult TEngineCursor::Insert(TnxValues& rec)
{
    return Guarded([&] {
        CheckWrite(1);
        TnxValues stored = rec;
        // The counter and the record go together; a lone INSERT is atomic anyway.
        if (FAutoIncField >= 0)
            FDb->InTransaction([&] { InsertOne(stored); });
        else
            InsertOne(stored);
        if (FAutoIncField >= 0)
            rec[FAutoIncField] = stored[FAutoIncField];
    });
}

namespace {

// Records per statement of a batch without a counter: the statement's
// parameters stay within what the backend admits (MaxParameters). Rows of
// 170 fields went 5 to a statement under the old limit of 999 and now go 50;
// statements of more rows than 50 measured no faster.
int InsertRunLength(int fields, int maxParameters)
{
    return std::clamp(maxParameters / std::max(fields, 1), 1, 50);
}

} // namespace

TnxResult TEngineCursor::InsertBatch(std::vector<TnxValues>& recs)
{
    return Guarded([&] {
        CheckWrite(int(std::min<size_t>(recs.size(), INT_MAX)));
        FDb->InTransaction([&] {
            const TnxDictionary& d = FTable.Dict;
            const int fields = int(d.Fields.size());
            const size_t run = size_t(InsertRunLength(fields, FDb->Backend().MaxParameters()));
            // Without a counter to number, runs of records go in one statement
            // each: the store's work per statement outweighs its work per row.
            // The last row a statement adds is the last record, on which the
            // cursor then stands.
            if (FAutoIncField < 0 && run > 1 && recs.size() > 1) {
                IBackendConnection& b = FDb->Backend();
                QStringList cols, params;
                for (int f = 0; f < fields; ++f) {
                    cols << b.QuoteIdent(d.Fields[f].Name);
                    params << QStringLiteral("?");
                }
                const QString row = QStringLiteral("(%1)").arg(params.join(QStringLiteral(", ")));
                const auto prepare = [&](size_t n) -> IBackendStatement& {
                    QStringList rows;
                    for (size_t r = 0; r < n; ++r)
                        rows << row;
                    return b.Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                         .arg(FPhysical, cols.join(QStringLiteral(", ")), rows.join(QStringLiteral(", "))));
                };
                // The statement of a whole run is looked up once per batch:
                // its text is long, and building and finding it per run
                // would cost more than binding its values.
                IBackendStatement* full = nullptr;
                for (size_t i = 0; i < recs.size();) {
                    const size_t n = std::min(run, recs.size() - i);
                    if (n == run && !full)
                        full = &prepare(run);
                    IBackendStatement& s = n == run ? *full : prepare(n);
                    TStatementUse u(s);
                    int p = 1;
                    for (size_t r = i; r < i + n; ++r) {
                        TnxValues& rec = recs[r];
                        if (rec.size() != fields)
                            RaiseEngine(nxeInvalidParameter, QStringLiteral("počet polí záznamu"));
                        for (int f = 0; f < fields; ++f)
                            s.Bind(p++, ToStoredForm(d.Fields[f], rec[f]));
                    }
                    s.Step();
                    i += n;
                }
                StandOn(recs.back(), b.LastInsertId());
                return;
            }
            for (size_t i = 0; i < recs.size(); ++i)
                InsertOne(recs[i], i + 1 == recs.size());
        });
    });
}

namespace {

// The value of Column as a copy into Target puts it (see TnxCopyForm). The
// column holds what its affinity lets it: an integer or real field no
// numeric text, a text field no number. NULL and the blobs sort before and
// after every number and text, which plain comparisons tell apart without
// calling a function for every value.
QString CopyExpr(const TnxCopyField& c, const TnxFieldDesc& target, const QString& x)
{
    const QString notNumber = QStringLiteral("%1 IS NULL OR %1 >= ''").arg(x);
    switch (c.Form) {
    case cfNull:
        return QStringLiteral("NULL");
    case cfInteger: {
        if (c.Bits <= 0 || c.Bits >= 64)
            return QStringLiteral("CASE WHEN %1 THEN 0 ELSE CAST(%2 AS INTEGER) END").arg(notNumber, x);
        // Narrower integers wrap round as the program's own do.
        const qint64 span = qint64(1) << c.Bits;
        const qint64 low = c.Unsigned ? 0 : -(span / 2);
        const qint64 high = low + span - 1;
        const QString wrapped = c.Unsigned ? QStringLiteral("(CAST(%1 AS INTEGER) & %2)").arg(x).arg(span - 1)
                                           : QStringLiteral("(((CAST(%1 AS INTEGER) + %2) & %3) - %2)")
                                                 .arg(x).arg(span / 2).arg(span - 1);
        return QStringLiteral("CASE WHEN %1 BETWEEN %2 AND %3 THEN CAST(%1 AS INTEGER) WHEN %4 THEN 0 ELSE %5 END")
            .arg(x).arg(low).arg(high).arg(notNumber, wrapped);
    }
    case cfBoolean:
        return QStringLiteral("CASE WHEN %1 THEN 0 WHEN CAST(%2 AS INTEGER) <> 0 THEN 1 ELSE 0 END").arg(notNumber, x);
    case cfFloat:
        return QStringLiteral("CASE WHEN %1 THEN 0.0 ELSE CAST(%2 AS REAL) END").arg(notNumber, x);
    case cfDate:
        return QStringLiteral("CASE WHEN %1 OR CAST(%2 AS INTEGER) = 0 THEN NULL ELSE CAST(%2 AS INTEGER) END")
            .arg(notNumber, x);
    case cfDateTime:
        return QStringLiteral("CASE WHEN %1 OR CAST(%2 AS REAL) = 0 THEN NULL ELSE CAST(%2 AS REAL) END")
            .arg(notNumber, x);
    case cfText: {
        // The store's own limit of the target field applies as well.
        int limit = c.MaxChars;
        int units = 0;
        switch (target.Type) {
        case nxtChar: case nxtWideChar: units = 1; break;
        case nxtShortString: case nxtNullString: case nxtWideString: units = target.Units; break;
        default: break;
        }
        if (units > 0)
            limit = limit > 0 ? std::min(limit, units) : units;
        const QString text = limit > 0 ? QStringLiteral("CASE WHEN length(%1) > %2 THEN substr(%1, 1, %2) ELSE %1 END")
                                             .arg(x).arg(limit)
                                       : x;
        return QStringLiteral("CASE WHEN %1 < X'' THEN %2 ELSE '' END").arg(x, text);
    }
    }
    return QStringLiteral("NULL");
}

// CopyExpr on the database server, whose columns hold values of their own
// type only: a text column is "no number" whatever it holds, a number
// column only where it is NULL. The values are those CopyExpr gives.
QString CopyExprServer(const TnxCopyField& c, const TnxFieldDesc& target, TnxFieldType source, const QString& x)
{
    const bool text = IsTextFieldType(source) || source == nxtBlobMemo || source == nxtBlobWideMemo;
    const bool real = IsFloatFieldType(source) || source == nxtTime || source == nxtDateTime;
    // The value as a whole number, as SQLite's CAST cuts a real off.
    const QString whole = real ? QStringLiteral("CAST(trunc(%1) AS bigint)").arg(x) : QStringLiteral("CAST(%1 AS bigint)").arg(x);
    switch (c.Form) {
    case cfNull:
        return QStringLiteral("NULL");
    case cfInteger: {
        if (text)
            return QStringLiteral("0");
        if (c.Bits <= 0 || c.Bits >= 64)
            return QStringLiteral("COALESCE(%1, 0)").arg(whole);
        const qint64 span = qint64(1) << c.Bits;
        const qint64 low = c.Unsigned ? 0 : -(span / 2);
        const qint64 high = low + span - 1;
        const QString wrapped = c.Unsigned ? QStringLiteral("(%1 & %2)").arg(whole).arg(span - 1)
                                           : QStringLiteral("(((%1 + %2) & %3) - %2)").arg(whole).arg(span / 2).arg(span - 1);
        return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 WHEN %1 BETWEEN %2 AND %3 THEN %4 ELSE %5 END")
            .arg(x).arg(low).arg(high).arg(whole, wrapped);
    }
    case cfBoolean:
        return text ? QStringLiteral("0") : QStringLiteral("CASE WHEN %1 <> 0 THEN 1 ELSE 0 END").arg(whole);
    case cfFloat:
        return text ? QStringLiteral("0.0") : QStringLiteral("COALESCE(CAST(%1 AS double precision), 0.0)").arg(x);
    case cfDate:
        return text ? QStringLiteral("NULL") : QStringLiteral("NULLIF(%1, 0)").arg(whole);
    case cfDateTime:
        return text ? QStringLiteral("NULL") : QStringLiteral("NULLIF(CAST(%1 AS double precision), 0)").arg(x);
    case cfText: {
        int limit = c.MaxChars;
        int units = 0;
        switch (target.Type) {
        case nxtChar: case nxtWideChar: units = 1; break;
        case nxtShortString: case nxtNullString: case nxtWideString: units = target.Units; break;
        default: break;
        }
        if (units > 0)
            limit = limit > 0 ? std::min(limit, units) : units;
        const QString value = text ? x : QStringLiteral("CAST(%1 AS text)").arg(x);
        return QStringLiteral("COALESCE(%1, '')").arg(limit > 0 ? QStringLiteral("left(%1, %2)").arg(value).arg(limit) : value);
    }
    }
    return QStringLiteral("NULL");
}

} // namespace

TnxResult TEngineCursor::DeferIndexes()
{
    return Guarded([&] {
        CheckWrite();
        IBackendConnection& b = FDb->Backend();
        if (b.TransactionLevel() == 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("indexy mimo transakci"));
        const QString schema = FTable.Schema.isEmpty() ? QString() : b.QuoteIdent(FTable.Schema) + QLatin1Char('.');
        FDb->InTransaction([&] {
            for (int i = 0; i < FTable.Dict.Indexes.size(); ++i)
                if (FTable.Dict.Indexes[i].AllowDups)
                    b.Exec(QStringLiteral("DROP INDEX IF EXISTS %1%2")
                               .arg(schema, b.QuoteIdent(QStringLiteral("nx$i%1_%2").arg(FTable.Id).arg(i + 1))));
        });
    });
}

TnxResult TEngineCursor::RebuildIndexes()
{
    return Guarded([&] {
        CheckWrite();
        if (FDb->Backend().TransactionLevel() == 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("indexy mimo transakci"));
        FDb->InTransaction([&] { FDb->CreateIndexes(FTable.Schema, FTable.Name, FTable.Id, FTable.Dict, true); });
    });
}

TnxResult TEngineCursor::CopyBatch(TEngineCursor& target, int max, bool forward,
                                   const std::vector<TnxCopyField>& fields, int& copied, bool& atEnd)
{
    copied = 0;
    atEnd = true;
    return Guarded([&] {
        target.CheckWrite();
        IBackendConnection& b = FDb->Backend();
        const TnxDictionary& from = FTable.Dict;
        const TnxDictionary& to = target.FTable.Dict;
        // A table copied into itself would meet its own copies further on.
        if (&target.FDb->Backend() != &b || target.FKey.Key == FKey.Key || target.FAutoIncField >= 0 ||
            target.FHasBlobFields ||
            fields.size() != size_t(to.Fields.size()))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("kopie záznamů do tabulky ") + target.FTable.Name);
        QStringList cols, values;
        for (int i = 0; i < to.Fields.size(); ++i) {
            const TnxCopyField& c = fields[size_t(i)];
            const bool none = c.Form == cfNull;
            if (none != (c.From < 0) || c.From >= from.Fields.size() ||
                (!none && IsBlobFieldType(from.Fields[c.From].Type)))
                RaiseEngine(nxeInvalidParameter, QStringLiteral("kopie pole ") + to.Fields[i].Name);
            cols << b.QuoteIdent(to.Fields[i].Name);
            const QString x = none ? QString() : b.QuoteIdent(from.Fields[c.From].Name);
            values << (b.SpeaksPostgres() && !none ? CopyExprServer(c, to.Fields[i], from.Fields[c.From].Type, x)
                                                   : CopyExpr(c, to.Fields[i], x));
        }
        if (max <= 0)
            return;
        TnxValues extraBinds;
        // Every segment's form of the range binds the same values.
        const auto whereOf = [&](const TSegment& Seg) {
            extraBinds.clear();
            const QString extra = ExtraWhere(extraBinds, Seg.Pinned);
            return extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra;
        };
        const QString order = OrderBy(forward);
        const std::vector<TSegment> segs = PlanSegments(FPos, forward, false);
        // A filter's text makes statements the connection need not keep.
        std::vector<std::unique_ptr<IBackendStatement>> owned;
        const auto prepare = [&](const QString& sql) -> IBackendStatement& {
            if (FFilters.empty())
                return b.Prepare(sql);
            owned.push_back(b.PrepareData(sql));
            return *owned.back();
        };
        const auto bindSegment = [&](IBackendStatement& s, const TSegment& seg) {
            int p = 1;
            for (int k : seg.Binds)
                s.Bind(p++, FPos.Key[k]);
            for (const TnxValue& v : extraBinds)
                s.Bind(p++, v);
            return p;
        };
        QVector<bool> keys(from.Fields.size(), false);
        for (const TKeyCol& k : FKeyCols)
            if (k.Field >= 0)
                keys[k.Field] = true;
        size_t done = 0;
        TnxValues last;
        qint64 lastRid = 0;
        bool more = false;
        FDb->InTransaction([&] {
            // The segments in turn, as a batch read takes them.
            size_t at = 0, inLast = 0;
            for (size_t i = 0; i < segs.size() && done < size_t(max); ++i) {
                IBackendStatement& s = prepare(
                    QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5%6 ORDER BY %7 LIMIT ?")
                        .arg(target.FPhysical, cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                             FPhysical, segs[i].Where, whereOf(segs[i]), order));
                TStatementUse u(s);
                s.Bind(bindSegment(s, segs[i]), TnxValue::Int(qint64(size_t(max) - done)));
                s.Step();
                const size_t n = size_t(b.Changes());
                if (n > 0) {
                    at = i;
                    inLast = n;
                    done += n;
                }
            }
            if (done == 0)
                RunOff(forward);
            // The key of the last row copied, and whether any row follows it.
            FReadFields = &keys;
            const auto all = qScopeGuard([this] { FReadFields = nullptr; });
            {
                IBackendStatement& s = prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 ORDER BY %5 LIMIT 2 OFFSET ?")
                                                   .arg(SelectList(false, {}), FPhysical, segs[at].Where, whereOf(segs[at]), order));
                TStatementUse u(s);
                s.Bind(bindSegment(s, segs[at]), TnxValue::Int(qint64(inLast) - 1));
                if (!s.Step())
                    RaiseEngine(nxeRecordNotFound);
                RowInto(s, false, {}, last, lastRid);
                more = s.Step();
            }
            for (size_t i = at + 1; i < segs.size() && !more; ++i) {
                IBackendStatement& s = prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2%3 LIMIT 1")
                                                   .arg(FPhysical, segs[i].Where, whereOf(segs[i])));
                TStatementUse u(s);
                bindSegment(s, segs[i]);
                more = s.Step();
            }
        });
        StandOn(last, lastRid);
        atEnd = !more;
        copied = int(done);
    });
}

TnxResult TEngineCursor::Modify(const TnxValues& rec, const QVector<bool>& write)
{
    return Guarded([&] {
        CheckRecordWrite();
        const TnxDictionary& d = FTable.Dict;
        if (rec.size() != d.Fields.size())
            RaiseEngine(nxeInvalidParameter, QStringLiteral("počet polí záznamu"));
        IBackendConnection& b = FDb->Backend();
        QVector<bool> fields(d.Fields.size(), false);
        TnxValues binds;
        binds.reserve(d.Fields.size() + 1);
        qint64 autoInc = 0;
        // Whether the record keeps the key the cursor stands at: then the
        // position needs no read of the row after the update.
        bool keyKept = FPos.Key.size() == qsizetype(FKeyCols.size());
        for (int i = 0; i < d.Fields.size(); ++i) {
            if (!write.isEmpty() && (i >= write.size() || !write[i]))
                continue;
            TnxValue v = StoredForm(d.Fields[i], rec[i]);
            if (i == FAutoIncField) {
                // 0 keeps the number the record has.
                if (v.IsNull() || v.AsInt() == 0)
                    continue;
                autoInc = v.AsInt();
            }
            for (size_t k = 0; keyKept && k < FKeyCols.size(); ++k)
                if (FKeyCols[k].Field == i && !(FPos.Key[qsizetype(k)] == v))
                    keyKept = false;
            fields[i] = true;
            binds << std::move(v);
        }
        // The statements are looked up by their text when the set of fields
        // is new, and again only after the connection dropped its cache.
        if (!FModifyReadStmt || FModifyGeneration != b.Generation()) {
            FModifyStmts.clear();
            FModifyReadStmt = &b.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(SelectList(false, {}), FPhysical, b.QuoteIdent(EngineRidColumn)));
            FModifyGeneration = b.Generation();
        }
        // A row number from the hints is written only where the row holds the key.
        TPosition checked;
        quint64 check = 0;
        if (FModifyKeyCheck) {
            checked.Kind = pkKey;
            checked.Key = KeyValues(*FModifyKeyCheck, static_cast<int>(FKeyCols.size()) - 1);
            checked.NextIncl = true;
            check = quint64(1) << 63 | quint64(FIndex) << 41;
            for (int i = 0; i < checked.Key.size() && i < 40; ++i)
                if (checked.Key[i].IsNull())
                    check |= quint64(1) << i;
        }
        auto known = std::find_if(FModifyStmts.begin(), FModifyStmts.end(),
                                  [&](const TModifyStmt& m) { return m.Fields == fields && m.Check == check; });
        if (known == FModifyStmts.end()) {
            QStringList sets;
            for (int i = 0; i < d.Fields.size(); ++i)
                if (fields[i])
                    sets << b.QuoteIdent(d.Fields[i].Name) + QStringLiteral(" = ?");
            TModifyStmt m;
            m.Fields = fields;
            m.Check = check;
            QString where = b.QuoteIdent(EngineRidColumn) + QStringLiteral(" = ?");
            if (check) {
                const TSegment seg = PlanSegments(checked, true, true).front();
                where += QStringLiteral(" AND ") + seg.Where;
                m.Binds = seg.Binds;
            }
            m.Stmt = sets.isEmpty() ? nullptr
                                    : &b.Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                     .arg(FPhysical, sets.join(QStringLiteral(", ")), where));
            constexpr size_t kept = 8;
            if (FModifyStmts.size() >= kept)
                FModifyStmts.erase(FModifyStmts.begin());
            FModifyStmts.push_back(std::move(m));
            known = FModifyStmts.end() - 1;
        }
        IBackendStatement* const modifyStmt = known->Stmt;
        const QVector<int> checkBinds = known->Binds;
        const qint64 rid = FPos.Rid;
        const auto update = [&] {
            if (modifyStmt) {
                IBackendStatement& s = *modifyStmt;
                TStatementUse u(s);
                int p = 1;
                for (const TnxValue& v : binds)
                    s.Bind(p++, v);
                s.Bind(p++, TnxValue::Int(rid));
                for (int k : checkBinds)
                    s.Bind(p++, checked.Key[k]);
                s.Step();
                if (b.Changes() == 0)
                    RaiseEngine(nxeRecordNotFound);
            }
            if (autoInc > 0) {
                IBackendStatement& s = b.Prepare(QStringLiteral("UPDATE %1 SET autoinc = ?2 WHERE id = ?1 AND autoinc < ?2")
                                                     .arg(FDb->DictTable(FTable.Schema, "nx$tables")));
                TStatementUse u(s);
                s.Bind(1, TnxValue::Int(FTable.Id));
                s.Bind(2, TnxValue::Int(autoInc));
                s.Step();
            }
        };
        // One statement is whole by itself; with the counter there are two.
        if (autoInc > 0)
            FDb->InTransaction(update);
        else
            update();
        // The cursor stays on the record, at its new key.
        if (keyKept) {
            FPos.NextIncl = FPos.PriorIncl = false;
            return;
        }
        IBackendStatement& s = *FModifyReadStmt;
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(rid));
        if (s.Step()) {
            qint64 r;
            TnxValues row = RowFrom(s, false, {}, r);
            StandOn(row, r);
        }
    });
}

TnxResult TEngineCursor::ModifyByKey(const TnxValues& key, const TnxValues& rec, const QVector<bool>& write)
{
    TEngineDatabase::TRowHints& hints = FDb->RowHints();
    const int keyFields = static_cast<int>(FKeyCols.size()) - 1;
    // Only a unique index names one row by its key, the one LocateKey finds.
    const bool unique = FIndex > 0 && FIndex <= FTable.Dict.Indexes.size() &&
                        !FTable.Dict.Indexes[FIndex - 1].AllowDups && !FRange.Active && FFilters.empty() &&
                        key.size() == FTable.Dict.Fields.size();
    if (unique && (hints.Table != FKey.Key || hints.Index != FIndex)) {
        hints = TEngineDatabase::TRowHints();
        hints.Table = FKey.Key;
        hints.Index = FIndex;
    }
    qint64 rid = 0;
    if (unique && !hints.Keys.empty()) {
        const TnxValues k = KeyValues(key, keyFields);
        // A run writes the records in the order it read them: the next few
        // hints are the ones asked.
        constexpr size_t looked = 4;
        for (size_t n = 0; n < looked && n < hints.Keys.size(); ++n) {
            const size_t i = (hints.At + n) % hints.Keys.size();
            if (hints.Keys[i] == k) {
                rid = hints.Rids[i];
                hints.At = i + 1;
                break;
            }
        }
    }
    if (rid > 0) {
        TnxResult r = Guarded([&] {
            LetGoStanding();
            StandOn(key, rid);
        });
        if (r == nxOK) {
            FModifyKeyCheck = &key;
            r = Modify(rec, write);
            FModifyKeyCheck = nullptr;
        }
        // A hint that no longer holds (the row gone or changed since it was
        // read), or a failure of its write, leaves the write to the look-up.
        if (r == nxOK)
            return r;
    }
    const TnxResult located = LocateKey(key);
    return located != nxOK ? located : Modify(rec, write);
}

TnxResult TEngineCursor::ReplaceValues(int field, const std::vector<std::pair<TnxValue, TnxValue>>& values,
                                       qint64& changed, qint64 expected)
{
    changed = 0;
    return Guarded([&] {
        if (FMode == omReadOnly || FDb->IsReadOnly())
            RaiseEngine(nxeReadOnly, FTable.Name);
        TEngine& e = TEngine::Instance();
        if (!e.MayWriteAny(FKey, FId))
            RaiseEngine(e.MayWrite(FKey, FId) ? nxeRecordLocked : nxeTableLocked, FTable.Name);
        const TnxDictionary& d = FTable.Dict;
        if (field < 0 || field >= d.Fields.size() || field == FAutoIncField || IsBlobFieldType(d.Fields[field].Type))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("pole k nahrazení hodnot"));
        // One statement takes the whole mapping: statements one after
        // another would carry a value that one changes into another's old one.
        if (values.size() > ReplaceValuesMost)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("počet nahrazovaných hodnot"));
        const TnxFieldDesc& f = d.Fields[field];
        IBackendConnection& b = FDb->Backend();
        QString column = b.QuoteIdent(f.Name);
        if (IsTextFieldType(f.Type))
            column += b.Collation(false);
        qint64 n = 0;
        if (!values.empty()) {
            QString cases, olds;
            for (size_t i = 0; i < values.size(); ++i) {
                const QString from = QStringLiteral("?") + QString::number(2 * i + 1);
                cases += QStringLiteral(" WHEN %1 THEN ?%2").arg(from).arg(2 * i + 2);
                olds += (i ? QStringLiteral(", ") : QString()) + from;
            }
            const std::unique_ptr<IBackendStatement> s = b.PrepareOnce(
                QStringLiteral("UPDATE %1 SET %2 = CASE %3%4 END WHERE %3 IN (%5)")
                    .arg(FPhysical, b.QuoteIdent(f.Name), column, cases, olds));
            FDb->InTransaction([&] {
                TStatementUse u(*s);
                int p = 1;
                for (const auto& [from, to] : values) {
                    s->Bind(p++, StoredForm(f, from));
                    s->Bind(p++, StoredForm(f, to));
                }
                s->Step();
                n = b.Changes();
                if (expected >= 0 && n != expected)
                    RaiseEngine(nxeRecordNotFound, QStringLiteral("změněno %1 záznamů místo %2").arg(n).arg(expected));
            });
        } else if (expected > 0)
            RaiseEngine(nxeRecordNotFound);
        changed = n;
        // A key of the cursor may have changed under it.
        SetToBegin();
    });
}

TnxResult TEngineCursor::Delete()
{
    return Guarded([&] {
        CheckRecordWrite();
        IBackendConnection& b = FDb->Backend();
        IBackendStatement& s = b.Prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                             .arg(FPhysical, b.QuoteIdent(EngineRidColumn)));
        {
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int(FPos.Rid));
            s.Step();
        }
        if (b.Changes() == 0)
            RaiseEngine(nxeRecordNotFound);
        // The cursor stays in the gap the record leaves.
        FPos.OnRecord = false;
        FPos.NextIncl = false;
        FPos.PriorIncl = false;
    });
}

TnxResult TEngineCursor::DeleteAll()
{
    return Guarded([&] {
        CheckWrite();
        // Only the records of the current range go, as the cursor sees them;
        // without a range every record.
        FDb->InTransaction([&] {
            if (!FRange.Active) {
                FDb->Backend().Exec(QStringLiteral("DELETE FROM ") + FPhysical);
                return;
            }
            IBackendStatement& s = FDb->Backend().Prepare(
                QStringLiteral("DELETE FROM %1 WHERE (%2)").arg(FPhysical, FRange.Where));
            TStatementUse u(s);
            int i = 1;
            for (const TnxValue& v : FRange.Binds)
                s.Bind(i++, v);
            s.Step();
        });
        SetToBegin();
    });
}

TnxResult TEngineCursor::ReadBatch(int max, bool forward, bool withBlobs, std::vector<TnxValues>& recs, bool& atEnd,
                                    qint64 maxBytes)
{
    atEnd = true;
    if (max <= 0) {
        recs.clear();
        return nxOK;
    }
    const TnxResult r = Guarded([&] {
        // The rows already in Recs are filled again: a caller that keeps its
        // vector from batch to batch allocates no row twice.
        size_t used = 0;
        qint64 rid = 0;
        TBatchBudget budget(FTable.Dict, maxBytes);
        // The rows' numbers for a cursor of the table that writes records by
        // their keys (ModifyByKey).
        TEngineDatabase::TRowHints& hints = FDb->RowHints();
        const bool hinting = !FReadFields && hints.Index == FIndex && FIndex > 0 && hints.Table == FKey.Key;
        std::vector<qint64> rids;
        const bool more = BatchRows(forward, withBlobs, max + 1, [&](IBackendStatement& s) {
            // One record more than the batch takes tells whether it reached the end.
            if (used >= size_t(max))
                return false;
            if (used == recs.size())
                recs.emplace_back();
            qint64 rowRid = 0;
            RowInto(s, withBlobs, {}, recs[used], rowRid);
            if (budget.Limited() && !budget.Admit(recs[used]))
                return false;
            ++used;
            rid = rowRid;
            if (hinting)
                rids.push_back(rowRid);
            return true;
        });
        recs.resize(used);
        if (hinting) {
            const int keyFields = static_cast<int>(FKeyCols.size()) - 1;
            hints.Keys.resize(used);
            for (size_t i = 0; i < used; ++i)
                hints.Keys[i] = KeyValues(recs[i], keyFields);
            hints.Rids = std::move(rids);
            hints.Rids.resize(used);
            hints.At = 0;
        }
        if (recs.empty())
            RunOff(forward);
        atEnd = !more;
        if (FReadFields)
            StandOnPartial(recs.back(), rid);
        else
            StandOn(recs.back(), rid);
        StandingAt();
    });
    if (r != nxOK)
        recs.clear();
    return r;
}

TnxResult TEngineCursor::ReadBatchFields(int max, bool forward, const QVector<bool>& fields,
                                         std::vector<TnxValues>& recs, bool& atEnd, qint64 maxBytes)
{
    if (fields.size() != FTable.Dict.Fields.size()) {
        atEnd = true;
        recs.clear();
        SetLastEngineMessage(EngineResultText(nxeInvalidParameter));
        return nxeInvalidParameter;
    }
    FReadFields = &fields;
    const auto all = qScopeGuard([this] { FReadFields = nullptr; });
    return ReadBatch(max, forward, false, recs, atEnd, maxBytes);
}

const char* TnxStoredRow::Bytes(int field, int& size) const
{
    if (field >= 0 && size_t(field) < FIsLinked.size() && FIsLinked[size_t(field)]) {
        const QByteArray& b = FLinked[size_t(field)];
        size = static_cast<int>(b.size());
        return b.constData();
    }
    if (const TBlobSeen* b = Seen(field)) {
        size = b->Size;
        return b->Data;
    }
    return FS.ColumnBytes(field, size);
}

TnxResult TEngineCursor::ReadBatchStored(int max, bool forward, const std::function<void(const TnxStoredRow&)>& take,
                                         int& count, bool& atEnd, qint64 maxBytes, const QVector<bool>* fields)
{
    count = 0;
    atEnd = true;
    if (max <= 0)
        return nxOK;
    const TnxDictionary& d = FTable.Dict;
    const int n = d.Fields.size();
    if (fields && fields->size() != n) {
        SetLastEngineMessage(EngineResultText(nxeInvalidParameter));
        return nxeInvalidParameter;
    }
    // The key's fields are read whatever was asked: the cursor stands on
    // the last record by them.
    QVector<bool> read;
    if (fields) {
        read = *fields;
        for (const TKeyCol& c : FKeyCols)
            if (c.Field >= 0)
                read[c.Field] = true;
        FReadFields = &read;
    }
    const auto all = qScopeGuard([this] { FReadFields = nullptr; });
    return Guarded([&] {
        std::vector<int> blobs;
        for (int i = 0; i < n; ++i)
            if (IsBlobFieldType(d.Fields[i].Type) && (!fields || read[i]))
                blobs.push_back(i);
        TBatchBudget budget(d, maxBytes);
        // The key of the last record handed, for the cursor to stand on.
        TnxValues key;
        qint64 rid = 0;
        // The blobs of the row as looked at for the budget, for the row to
        // give without asking the store again.
        std::vector<TnxStoredRow::TBlobSeen> seen;
        seen.reserve(blobs.size());
        // One record more than the batch takes tells whether it reached the end.
        const bool more = BatchRows(forward, true, max + 1, [&](IBackendStatement& s) {
            if (count >= max)
                return false;
            TnxStoredRow row(s, n);
            seen.clear();
            qint64 blobBytes = 0;
            for (const int b : blobs) {
                const TnxFieldDesc& f = d.Fields[b];
                // Each of the store's answers is asked for once: a row of
                // many small records pays for every call.
                const bool null = s.ColumnIsNull(b);
                bool linked = false;
                const char* bytes = nullptr;
                int size = 0;
                bool fetched = false;
                if ((f.Type == nxtBlob || f.Type == nxtBlobGraphic) && !null) {
                    linked = s.ColumnIsText(b);
                    if (!linked) {
                        bytes = s.ColumnBytes(b, size);
                        fetched = true;
                        linked = bytes && IsBlobLinkStored(bytes, size);
                    }
                }
                if (linked) {
                    TnxValue v = s.Column(b);
                    ResolveBlobLink(f, v);
                    row.FIsLinked.resize(size_t(n), false);
                    row.FLinked.resize(size_t(n));
                    row.FIsLinked[size_t(b)] = true;
                    row.FLinked[size_t(b)] = v.IsBytes() ? v.BytesRef() : QByteArray();
                    blobBytes += 4 + row.FLinked[size_t(b)].size();
                } else if (null) {
                    seen.push_back({b, true, nullptr, 0});
                } else {
                    if (!fetched)
                        bytes = s.ColumnBytes(b, size);
                    seen.push_back({b, false, bytes, size});
                    blobBytes += 4 + size;
                }
            }
            row.FSeen = seen.data();
            row.FSeenCount = static_cast<int>(seen.size());
            if (!budget.AdmitBytes(blobBytes))
                return false;
            take(row);
            ++count;
            key.resize(static_cast<qsizetype>(FKeyCols.size()));
            rid = s.ColumnInt(n);
            for (size_t i = 0; i < FKeyCols.size(); ++i) {
                const int f = FKeyCols[i].Field;
                key[static_cast<qsizetype>(i)] = f >= 0 ? s.Column(f) : TnxValue::Int(rid);
            }
            return true;
        });
        if (count == 0)
            RunOff(forward);
        atEnd = !more;
        FPos = TPosition();
        FPos.Kind = pkKey;
        FPos.Key = std::move(key);
        FPos.OnRecord = true;
        FPos.Rid = rid;
        StandingAt();
    });
}

TnxResult TEngineCursor::GetBookmark(QByteArray& bookmark)
{
    bookmark.clear();
    if (FPos.Kind != pkKey || !FPos.OnRecord) {
        SetLastEngineMessage(EngineResultText(nxeRecordNotFound));
        return nxeRecordNotFound;
    }
    bookmark.resize(8);
    qToLittleEndian<qint64>(FPos.Rid, bookmark.data());
    return nxOK;
}

TnxResult TEngineCursor::SetToBookmark(const QByteArray& bookmark)
{
    return Guarded([&] {
        if (bookmark.size() != 8)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("záložka"));
        qint64 rid = qFromLittleEndian<qint64>(bookmark.constData());
        if (AheadStamp()) {
            const int i = AheadIndex(rid);
            if (i >= 0) {
                StandOnAhead(i);
                return;
            }
        }
        IBackendConnection& b = FDb->Backend();
        IBackendStatement& s = b.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(SelectList(false, {}), FPhysical, b.QuoteIdent(EngineRidColumn)));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(rid));
        if (!s.Step())
            RaiseEngine(nxeRecordNotFound);
        qint64 r;
        TnxValues row = RowFrom(s, false, {}, r);
        StandOn(row, r);
    });
}

TnxResult TEngineCursor::StreamList(QStringList& names)
{
    names.clear();
    return Guarded([&] {
        names << QStringLiteral("DICT");
        IBackendStatement& s = FDb->Backend().Prepare(
            QStringLiteral("SELECT name FROM %1 WHERE table_id = ?1 ORDER BY name").arg(FDb->DictTable(FTable.Schema, "nx$streams")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(FTable.Id));
        while (s.Step())
            names << s.Column(0).AsText();
    });
}

TnxResult TEngineCursor::StreamRead(const QString& name, QByteArray& data)
{
    data.clear();
    return Guarded([&] {
        if (name.compare(QStringLiteral("DICT"), Qt::CaseInsensitive) == 0) {
            data = EngineDictionaryText(FTable.Dict).toUtf8();
            return;
        }
        IBackendStatement& s = FDb->Backend().Prepare(
            QStringLiteral("SELECT data FROM %1 WHERE table_id = ?1 AND name = ?2").arg(FDb->DictTable(FTable.Schema, "nx$streams")));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Int(FTable.Id));
        s.Bind(2, TnxValue::Text(name));
        if (!s.Step())
            RaiseEngine(nxeRecordNotFound, QStringLiteral("proud ") + name);
        data = s.Column(0).AsBytes();
    });
}

TnxResult TEngineCursor::StreamWrite(const QString& name, const QByteArray& data)
{
    return Guarded([&] {
        CheckWrite();
        if (name.isEmpty() || name.compare(QStringLiteral("DICT"), Qt::CaseInsensitive) == 0)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("proud ") + name);
        IBackendConnection& b = FDb->Backend();
        if (b.ServerDefines(FTable.Schema)) {
            FDb->Define(QStringLiteral("stream_put"), FTable.Schema,
                        {{QStringLiteral("id"), QString::number(FTable.Id)},
                         {QStringLiteral("password"), FPassword},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}});
            return;
        }
        const QString streams = FDb->DictTable(FTable.Schema, "nx$streams");
        // A stream of that name is replaced, else one is added: one step of its own.
        FDb->InTransaction([&] {
            IBackendStatement& update =
                b.Prepare(QStringLiteral("UPDATE %1 SET data = ?3 WHERE table_id = ?1 AND name = ?2").arg(streams));
            TStatementUse u(update);
            update.Bind(1, TnxValue::Int(FTable.Id));
            update.Bind(2, TnxValue::Text(name));
            update.Bind(3, TnxValue::Bytes(data));
            update.Step();
            if (b.Changes() > 0)
                return;
            IBackendStatement& insert =
                b.Prepare(QStringLiteral("INSERT INTO %1 (table_id, name, data) VALUES (?1, ?2, ?3)").arg(streams));
            TStatementUse i(insert);
            insert.Bind(1, TnxValue::Int(FTable.Id));
            insert.Bind(2, TnxValue::Text(name));
            insert.Bind(3, TnxValue::Bytes(data));
            insert.Step();
        });
    });
}

TnxResult TEngineCursor::StreamDelete(const QString& name)
{
    return Guarded([&] {
        CheckWrite();
        IBackendConnection& b = FDb->Backend();
        if (b.ServerDefines(FTable.Schema)) {
            if (FDb->Define(QStringLiteral("stream_delete"), FTable.Schema,
                            {{QStringLiteral("id"), QString::number(FTable.Id)},
                             {QStringLiteral("password"), FPassword},
                             {QStringLiteral("name"), name}}) == 0)
                RaiseEngine(nxeRecordNotFound, QStringLiteral("proud ") + name);
            return;
        }
        IBackendStatement& s = b.Prepare(QStringLiteral("DELETE FROM %1 WHERE table_id = ?1 AND name = ?2")
                                             .arg(FDb->DictTable(FTable.Schema, "nx$streams")));
        {
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int(FTable.Id));
            s.Bind(2, TnxValue::Text(name));
            s.Step();
        }
        if (b.Changes() == 0)
            RaiseEngine(nxeRecordNotFound, QStringLiteral("proud ") + name);
    });
}

TnxResult TEngineCursor::TableLockAcquire(TnxLockType type)
{
    return TEngine::Instance().TableLock(FKey, FId, type);
}

TnxResult TEngineCursor::TableLockReleaseAll()
{
    TEngine::Instance().TableUnlockAll(FKey, FId);
    return nxOK;
}

TnxLockPresent TEngineCursor::TableLockPresent(TnxLockType type)
{
    return TEngine::Instance().TableLockPresent(FKey, FId, type);
}

TnxResult TEngineCursor::RecordLockAcquire()
{
    TnxValues rec;
    if (TnxResult r = RecordGet(rec, false))
        return r;
    return TEngine::Instance().RecordLock(FKey, FPos.Rid, FId);
}

TnxResult TEngineCursor::RecordLockReleaseAll()
{
    TEngine::Instance().RecordUnlockAll(FKey, FId);
    return nxOK;
}

TnxLockPresent TEngineCursor::RecordLockPresent()
{
    if (FPos.Kind != pkKey || !FPos.OnRecord)
        return lpNotAtAll;
    return TEngine::Instance().RecordLockPresent(FKey, FPos.Rid, FId);
}

TnxResult TEngineCursor::ChangePassword(const QString& newPassword)
{
    // The cursor was opened with the table's password, so the old one is known.
    return Guarded([&] {
        CheckWrite();
        FDb->SetTablePassword(FTable, FPassword, newPassword);
    });
}
