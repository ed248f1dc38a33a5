/*
 * Supplies the parts of a table that need no engine of their own, built on the calls a driver
 * implements: named values kept in the table comment, write-or-add of a record, clearing of table
 * streams and a second cursor. It also adds rows given as values, directly where the table is an
 * IidaValuesAddTarget and otherwise through a temporary block of records. The query part only
 * records the statement, the passwords and a name.
 */
#include "kernel/ida/IdaTable.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaValuesAdd.h"

#include <QScopeGuard>
#include <vector>

// ---- TidaTable ------------------------------------------------------------------

TidaTable::TidaTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
                     const TidaStoredProcedure& StoredProc)
{
    FDatabase = Database;
    FName = Name;
    FPassword = Password;
    FStoredProc = StoredProc;
}

QString TidaTable::GetComment() { return GetTableInfo().Comment; }

void TidaTable::SetComment(const QString& Value)
{
    // The whole information is read and written back with one member changed, so that the kind,
    // version, owner and the rest survive.
    TidaTableInfo info = GetTableInfo();
    info.Comment = Value;
    SetTableInfo(info);
}

namespace {
// Splits a comment at CRLF or LF and drops empty lines, so blank lines of a comment are lost once
// SetCommentValue has rewritten it.
QStringList commentLines(const QString& comment)
{
    QString c = comment;
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return c.split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

QString TidaTable::GetCommentValue(const QString& Name)
{
    for (const QString& line : commentLines(GetComment())) {
        // Only the first '=' parts name and value: "a=b=c" gives the value "b=c" for "a". Lines
        // without '=' are free text and are skipped.
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && SameText(line.left(eq), Name))
            return line.mid(eq + 1);
    }
    return QString();
}

void TidaTable::SetCommentValue(const QString& Name, const QString& Value)
{
    QStringList lines = commentLines(GetComment());
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const int eq = lines[i].indexOf(u'=');
        if (eq >= 0 && SameText(lines[i].left(eq), Name)) {
            found = i;
            break;
        }
    }
    // An empty value removes the entry, which GetCommentValue then answers with an empty string as
    // for any missing name. Other lines keep their order.
    if (Value.isEmpty()) {
        if (found >= 0)
            lines.removeAt(found);
    } else if (found >= 0) {
        lines[found] = Name + u'=' + Value;
    } else {
        lines.append(Name + u'=' + Value);
    }
    SetComment(lines.join(QStringLiteral("\r\n")));
}

bool IdaRecordsAddValues(IidaTable& Table, const QList<QVariantList>& Rows)
{
    if (auto* target = dynamic_cast<IidaValuesAddTarget*>(&Table))
        return target->RecordsAddValues(Rows);
    const TidaFieldsInfo& fields = Table.GetFieldsInfo();
    qsizetype stored = 0;
    for (const TidaFieldInfo& f : fields)
        stored += f.Def.Mode == fmData ? 1 : 0;
    const size_t size = size_t(Table.GetRecordSize());
    // One zeroed block holds all records back to back: with a record size of 40, the third row
    // starts at byte 80. The extra byte keeps the block non-empty even without rows.
    std::vector<char> recs(size * size_t(Rows.size()) + 1, 0);
    qsizetype filled = 0;
    // Runs on every way out, including a false return or an exception, and clears each record
    // begun so that what its fields hold is released before the block goes.
    const auto release = qScopeGuard([&] {
        for (qsizetype i = 0; i < filled; ++i)
            Table.RecordNull(recs.data() + size * size_t(i));
    });
    for (const QVariantList& row : Rows) {
        if (row.size() != stored)
            return false;
        // The record is counted before its values are set, so a throw halfway through still has it
        // released.
        char* rec = recs.data() + size * size_t(filled++);
        // k moves on only at stored fields: for fields stored, calculated, stored, a row has two
        // values and row[1] goes to the third field.
        qsizetype k = 0;
        for (const TidaFieldInfo& f : fields)
            if (f.Def.Mode == fmData)
                SetIdaFieldValue(f.Def, rec + f.LogOffset, row[k++]);
    }
    // The table is first touched here, after every row has passed the count check. No rows at all
    // count as success without a call.
    return Rows.isEmpty() || Table.RecordsAdd(recs.data(), int(Rows.size()));
}

QVariant TidaAddValue::ToVariant() const
{
    // The tests are on pointers, not contents, so the integer 0 or an empty text still gives its
    // own value; only a value of no kind ends as an invalid variant.
    if (const qint64* i = IfInt())
        return qlonglong(*i);
    if (const QString* t = IfText())
        return *t;
    if (const QVariant* v = IfVariant())
        return *v;
    if (const QByteArray* b = IfAnsiBytes())
        return AnsiDecode(*b);
    return QVariant();
}

bool IdaRecordsAddRows(IidaTable& Table, const std::vector<TidaAddRow>& Rows)
{
    if (auto* target = dynamic_cast<IidaValuesAddTarget*>(&Table))
        return target->RecordsAddRows(Rows);
    QList<QVariantList> values;
    values.reserve(qsizetype(Rows.size()));
    for (const TidaAddRow& row : Rows) {
        QVariantList& v = values.emplace_back();
        v.reserve(qsizetype(row.size()));
        for (const TidaAddValue& value : row)
            v << value.ToVariant();
    }
    // The counts of values are not checked here; IdaRecordsAddValues does it for the converted
    // rows.
    return IdaRecordsAddValues(Table, values);
}

bool TidaTable::RecordWrite(const void* Rec)
{
    if (Seek(Rec, true, 0, rdForward))
        return RecordModify(Rec, true);
    return RecordAdd(Rec);
}

void TidaTable::TableStreamClear()
{
    // The names are gathered in full first, so that no stream is deleted while the list is still
    // being made.
    QStringList names;
    TableStreamList(names);
    for (const QString& n : names)
        TableStreamDelete(n);
}

IidaDataSourcePtr TidaTable::Duplicate()
{
    FLastError = TIdaError();
    // The calls that make and count a table belong to TidaDatabase, not to the interface, so
    // another kind of database is answered with idaNotSupported.
    auto* db = dynamic_cast<TidaDatabase*>(FDatabase.get());
    if (!db) {
        FLastError = TIdaError(idaNotSupported);
        return nullptr;
    }
    try {
        // Only these three states carry over. An exclusive original gives a copy opened without
        // ooExclusive, and creation or restructuring is not asked for again.
        TidaTableOpenOptions options;
        if (FStateOptions.Contains(soReadOnly))
            options.Include(ooReadOnly);
        if (FStateOptions.Contains(soInMemory))
            options.Include(ooInMemory);
        if (FStateOptions.Contains(soTemporary))
            options.Include(ooTemporary);
        IidaTablePtr copy = db->NewTable(FName, FPassword, GetFieldList(), GetIndexList(),
                                         TidaTableInfo(), options, FStoredProc, nullptr);
        // The copy closes like any table: count it so the database stays listed.
        db->ReferenceOpen();
        copy->SetActiveIndex(FActiveIndex);
        if (auto* source = dynamic_cast<TidaDataSource*>(copy.get()))
            source->SetConcealedFields(ConcealedFields());
        for (const TidaFilterInfo& f : FFilters)
            copy->FilterApply(f.Name, f.Definition);
        return copy;
    } catch (...) {
        // The database's own error is preferred; the exception in flight is converted only when
        // the database reports none, which must happen inside this handler.
        FLastError = db->GetLastError();
        if (FLastError.Number == idaNone)
            FLastError = CurrentExceptionToIdaError();
        return nullptr;
    }
}

// ---- TidaQuery ------------------------------------------------------------------

TidaQuery::TidaQuery(const IidaDatabasePtr& Database, const QString& Passwords, const QString& Query,
                     int)
    : FQuery(Query)
{
    FDatabase = Database;
    // The object's address makes the name unique among the queries alive at one time; a later
    // query may get the same name again.
    FName = QStringLiteral("TidaQuery(") + QString::number(reinterpret_cast<quintptr>(this)) + u')';
    FPassword = Passwords;
}
