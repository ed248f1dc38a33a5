/*
 * Supplies those neutral answers of the application interface that build a record, show a message
 * or throw. Level lookup goes through the virtual index and record methods, so a derived
 * application's own levels are used first and the default record only when they yield nothing.
 * Hooks that need the application's knowledge report an error through a shared helper and return
 * an empty or false result.
 */
#include "kernel/base/GrfAppInterfaceIntf.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"

TGrfAppLevelRec GrfAppDefaultLevelRec(uint16_t Number)
{
    TGrfAppLevelRec rec;
    rec.Number = Number;
    for (uint8_t kind = 1; kind <= 9; ++kind)
        rec.Kinds.Include(kind);
    rec.AllowEditAttributes = true;
    rec.AllowEditParams = false;
    rec.AllowEditLabelText = true;
    rec.AllowMoreElements = true;
    // The kernel's own editing, exchange and information actions; none that
    // ties objects to the networks or to database records, and none of the
    // application's.
    for (const TDBAction action :
         {dbaCreate, dbaAutoCreate, dbaPresetCreate, dbaDropper, dbaGrfEdit, dbaEquidistant, dbaDuplicate, dbaTran,
          dbaAlign, dbaPlaceLabel, dbaCut, dbaCopy, dbaAppPaste, dbaGrfPaste, dbaDelete, dbaGroup, dbaUngroup,
          dbaConvert, dbaLots, dbaListLots, dbaReduce, dbaArchive, dbaInfo, dbaExternalDbShow, dbaDocumentsShow,
          dbaDocumentsEdit, dbaAppImport, dbaGrfImport, dbaShpImport, dbaDgnImport, dbaGrfExport, dbaShpExport,
          dbaDgnExport, dbaLock, dbaUnlock, dbaShowREM, dbaEditREM})
        rec.PermitActions.Include(action);
    return rec;
}

TGrfAppLevelRec IGrfAppInterface::GetLevel(uint16_t Level)
{
    TGrfAppLevelRec rec;
    const int index = GetLevelIndex(Level);
    // A position alone is not enough: if reading the record fails, rec is dropped and the default
    // record carrying Level is returned, so callers get a usable record either way.
    if (index >= 0 && GetLevelRec(index, rec))
        return rec;
    return GrfAppDefaultLevelRec(Level);
}

TGrfAppDatabaseRec IGrfAppInterface::GetDatabaseRec(int Index)
{
    // The base class reports a database count of 0, so no index is valid here. A derived class
    // that reports databases has to override this together with GetDatabaseCount.
    throw ERangeError(QStringLiteral("GetDatabaseRec: index %1 out of range (0 databases)").arg(Index));
}

// ---------------------------------------------------------------- hooks only an application answers

namespace {

// The error of a hook that the running application should have answered.
void NotImplemented(const char* Hook)
{
    MessageError(QStringLiteral("Aplikace neimplementovala funkci ") + QLatin1String(Hook) + QLatin1Char('!'));
}

} // namespace

QString IGrfAppInterface::GrfSpecifAsText(int64_t Specif)
{
    (void)Specif;
    NotImplemented("GrfSpecifAsText");
    return QString();
}

bool IGrfAppInterface::SelectGrfSpecif(int32_t& Specif)
{
    (void)Specif;
    // Specif keeps the value it came in with; false tells the caller that nothing was chosen.
    NotImplemented("SelectGrfSpecif");
    return false;
}

QList<TSpecialFilter> IGrfAppInterface::RegisterSpecialFiltres(const QString& FieldName)
{
    (void)FieldName;
    TSpecialFilter equal;
    equal.Symbol = QStringLiteral("Equal");
    equal.Text = QStringLiteral("= %VDS%");
    equal.Filter = QStringLiteral("%FDS%=%VDS%");
    // FieldName plays no part, so every field gets this same single filter, with WideText left
    // empty.
    return {equal};
}

QString IGrfAppInterface::SpecialDescription(const QString& FieldName, const QString& Key, const QString& Value)
{
    (void)FieldName, (void)Key, (void)Value;
    NotImplemented("SpecialDescription");
    return QString();
}

bool IGrfAppInterface::SelectSpecial(const QString& FieldName, const QString& Params, const QString& Symbol,
                                     QString& Value)
{
    (void)FieldName, (void)Params, (void)Symbol, (void)Value;
    NotImplemented("SelectSpecial");
    return false;
}

bool IGrfAppInterface::ShareAppMethod(const QString& MethodName, QString& Params)
{
    (void)Params;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Either Map or the object it hands out may be null; the message then carries an empty
    // application name. Params is left unchanged.
    MessageErrorFmt(QStringLiteral("Chyba sdílení: metoda %s není implementována v aplikaci %s"),
                    {MethodName, asc ? asc->GetAppName() : QString()});
    return false;
}
