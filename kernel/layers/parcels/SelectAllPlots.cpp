/*
 * Turns a browser's filter, area and row limit into one INSERT ... SELECT and runs it on the
 * selection's table. SelectAllPlots leads: it checks the count, has SelectAllCondition translate
 * the filter, empties the selection, then runs the text from SelectAllStatement. Each failure ends
 * the run with a message in the result, and Done is set only after the statement has succeeded.
 */
#include "kernel/layers/parcels/SelectAllPlots.h"

#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqlLiterals.h"
#include "platform/engine/SqlTokenizer.h"

namespace {

constexpr int StatementTimeout = 60000;

} // namespace

bool SelectAllCondition(const QString& Filter, QString& Condition, QString& Reason)
{
    Condition.clear();
    Reason.clear();
    if (Filter.trimmed().isEmpty())
        return true;
    try {
        TSqlTranslation info;
        Condition = TranslateSqlCondition(Filter, info);
        // A filter that is not blank but translates to nothing is refused, with Reason left empty;
        // accepting it would select without the restriction asked for.
        return !Condition.trimmed().isEmpty();
    } catch (const std::exception& e) {
        Reason = QString::fromUtf8(e.what());
        Condition.clear();
        return false;
    }
}

QString SelectAllStatement(const QString& SelectTable, const QString& ParTable, const QString& ObjTable, int Top,
                           const QString& Condition, uint32_t Area)
{
    // There is no column list, so the values go in by position and must follow the selection
    // table's field order, with 0 for the leading Id. The LEFT JOIN keeps a parcel that has no
    // object row; its rectangle is then null.
    QString sql = Format(QStringLiteral("INSERT INTO %s SELECT %s 0,a.id_ent,a.id,a.katuze_kod,a.kmenove_cislo_par,"
                                        "a.poddeleni_cisla_par,a.dil_parcely,a.druh_cislovani_par,"
                                        "b.recty1,b.rectx1,b.recty2,b.rectx2 FROM %s as a LEFT JOIN %s as b ON "
                                        "(b.kind=%d) and (b.level=%d) and (b.specif=%d) and (b.number = a.Id_ent)"),
                         {SqlQuotedIdent(SelectTable), Top > 0 ? Format(QStringLiteral("TOP %d"), {Top}) : QString(),
                          SqlQuotedIdent(ParTable), SqlQuotedIdent(ObjTable), 3, 3, 0});
    sql += QStringLiteral(" WHERE (ID_ENT > 0)");
    if (!Condition.isEmpty())
        sql += QStringLiteral(" and (") + Condition + QLatin1Char(')');
    if (Area != 0)
        sql += Format(QStringLiteral(" and (KATUZE_KOD=%d)"), {int64_t(Area)});
    return sql;
}

TSelectAllResult SelectAllPlots(ISelectPlotFile& Selection, const QString& ParTable, const QString& ObjTable,
                                int RecordCount, int Limit, const QString& Filter, uint32_t Area)
{
    TSelectAllResult r;
    if (RecordCount < 0) {
        r.Error = SelectAllCountError;
        return r;
    }
    QString condition;
    QString reason;
    if (!SelectAllCondition(Filter, condition, reason)) {
        r.Error = SelectAllFillError;
        return r;
    }
    // With Limit 200, 500 rows give TOP 200 and 200 rows give 0, meaning no TOP.
    const int top = Limit > 0 && RecordCount > Limit ? Limit : 0;
    // The checks above fail with the old selection intact. Empty also opens a missing table, so
    // its name is asked for only afterwards.
    if (!Selection.Empty()) {
        r.Error = Format(SelectAllEmptyError, {Selection.LastError()});
        return r;
    }
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida) {
        r.Error = SelectAllFillError;
        return r;
    }
    const QString sql = SelectAllStatement(Selection.TableName(), ParTable, ObjTable, top, condition, Area);
    try {
        if (!ida->ExecQuery(ida->GetDefaultSession(), Selection.DatabaseName(), QString(), sql, StatementTimeout)) {
            r.Error = SelectAllFillError;
            return r;
        }
    } catch (const std::exception&) {
        r.Error = SelectAllFillError;
        return r;
    }
    r.Done = true;
    r.Limited = top > 0;
    return r;
}
