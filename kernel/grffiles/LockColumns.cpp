/*
 * Turns the stored numbers of a lock row into the text a browser displays, one cell per call.
 * LockColumns builds the hook and LockColumnValue does the work: it compares the column name,
 * reads what it needs from the row through Stored and overwrites Value only where it has something
 * better to show. Columns that describe the locked object first need the layer, then the row's
 * table name and the identifier that RowIdt puts together. A column that matches no branch keeps
 * its value, and an exception ends as an error text in the cell.
 */
#include "kernel/grffiles/LockColumns.h"
#include "kernel/grffiles/GrfColumns.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/LockTypes.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

bool Is(const QString& Name, const char* Column)
{
    return Name.compare(QLatin1String(Column), Qt::CaseInsensitive) == 0;
}

// A column the table lacks gives an invalid QVariant, which the callers' conversions turn into 0
// or an empty string instead of an error.
QVariant Stored(IidaDataSource& T, const void* Row, const char* Column)
{
    const int field = T.FieldIndex(QLatin1String(Column));
    return field >= 0 ? T.GetTrueValue(Row, field) : QVariant();
}

TGrfIdt RowIdt(IidaDataSource& T, const void* Row)
{
    return TGrfIdt::Make(uint8_t(Stored(T, Row, "Kind").toUInt()), uint16_t(Stored(T, Row, "Level").toUInt()),
                         Stored(T, Row, "Specif").toInt(), Stored(T, Row, "Number").toInt());
}

// The levels of the graphic file TableName, with the layer's password when
// the file is the layer's active one.
std::shared_ptr<IObjLevels> LevelsOf(ILayerGRF& Layer, const QString& DatabaseName, const QString& TableName)
{
    const QString password =
        SameText(Layer.ActiveTableName(), TableName) ? Layer.ActivePassword() : QString();
    return GrfCachedLevels(ltGrf, DatabaseName, TableName, password);
}

} // namespace

void LockColumnValue(const QString& DatabaseName, IidaDataSource& T, const void* Row, const QString& FieldName,
                     QVariant& Value)
{
    // Without a row there is nothing to look up, so Value stays as it came.
    if (!Row)
        return;
    try {
        if (Is(FieldName, "Kind")) {
            const QString& name = GrfKindNames[uint8_t(Stored(T, Row, "Kind").toUInt())];
            if (!name.isEmpty())
                Value = name;
        } else if (Is(FieldName, "ExpireTime")) {
            // The date that stands for "no end" is no date to the user.
            if (Stored(T, Row, "ExpireTime").toDouble() >= PermanentLockNoExpiry)
                Value = QString();
        } else if (Is(FieldName, "LockUser")) {
            const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
            const QString name = sysAdmin ? sysAdmin->GetUserName(Stored(T, Row, "LockUser").toUInt()) : QString();
            if (!name.isEmpty())
                Value = name;
        } else if (Is(FieldName, "Level") || Is(FieldName, "Specif") || Is(FieldName, "ObjName") ||
                   Is(FieldName, "Select")) {
            const ILayerGRFPtr layer = GrfLayer();
            if (!layer)
                return;
            const QString table = Stored(T, Row, "TableName").toString();
            const TGrfIdt idt = RowIdt(T, Row);
            if (Is(FieldName, "Level")) {
                if (const auto levels = LevelsOf(*layer, DatabaseName, table)) {
                    const QString name = levels->GetLevelName(idt.Level);
                    Value = name.isEmpty() ? QStringLiteral("??? (%1)").arg(idt.Level) : name;
                }
            } else if (Is(FieldName, "Specif")) {
                if (const IGrfAppInterfacePtr app = layer->GetApp()) {
                    switch (app->GrfSpecifMode()) {
                    case 0: Value = QString(); break;
                    case 1: Value = QString::number(idt.Specif); break;
                    default: Value = app->GrfSpecifAsText(idt.Specif); break;
                    }
                }
            } else if (Is(FieldName, "ObjName"))
                Value = layer->ObjectName(table, idt);
            else {
                // The layer's selection holds objects of its own file only.
                const ISelectFilePtr sel = GrfActiveSelection();
                // The result is a plain true or false. Table and database are compared before
                // Exists, because the identifier alone could equally belong to an object of
                // another file.
                Value = sel && SameText(sel->GetGrfTableName(), table) &&
                        SameText(sel->GetDatabaseName(), DatabaseName) && sel->Exists(idt);
            }
        }
    } catch (const std::exception& e) {
        // A cell that cannot be shown must not take the browser down.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("LockColumnValue: Chyba při konverzi položky ") + FieldName +
                                QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
}

TidaStoredProcedure LockColumns(const QString& DatabaseName, const std::shared_ptr<IidaDataSource>& T)
{
    // The hook is meant to be set on T itself, so a shared pointer captured here would make T own
    // itself. The weak pointer is locked for one call at a time, and once the table is gone the
    // hook does nothing.
    std::weak_ptr<IidaDataSource> table = T;
    return [DatabaseName, table](const void* Rec, int, const QString& FieldName, QVariant& Value) {
        if (const auto t = table.lock())
            LockColumnValue(DatabaseName, *t, Rec, FieldName, Value);
    };
}
