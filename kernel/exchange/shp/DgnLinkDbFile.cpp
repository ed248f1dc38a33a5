/*
 * Puts together the columns of a link table and opens the table with them. Open takes the list
 * from Fields, adds one index over the four identity columns and passes both to OpenTable. A
 * std::exception raised on the way becomes aError and a null result, so callers test the pointer.
 */
#include "kernel/exchange/shp/DgnLinkDbFile.h"

TidaFields TDgnLinkDbFile::Fields(const TidaFields& aUserDefFields)
{
    TidaFields fields = MakeIdaFields({
        TidaField::Make(QStringLiteral("Kind"), QString(), idaByte, 0, fmData, QString()),
        TidaField::Make(QStringLiteral("Level"), QString(), idaWord16, 0, fmData, QString()),
        TidaField::Make(QStringLiteral("Specif"), QString(), idaInt32, 0, fmData, QString()),
        TidaField::Make(QStringLiteral("Number"), QString(), idaInt32, 0, fmData, QString()),
    });
    // The test runs against the growing list, so user fields are also compared with those before
    // them: LEVEL, Name, NAME add just Name.
    for (const TidaField& f : aUserDefFields)
        if (!HasField(fields, f.Name))
            fields.append(f);
    return fields;
}

IDgnLinkDbFilePtr TDgnLinkDbFile::Open(const QString& aSessionName, const QString& aDatabaseName,
                                       const QString& aTableName, const TidaFields& aUserDefFields, bool aCanCreate,
                                       TIdaError& aError)
{
    // Every import creates its link tables: the open always may.
    (void)aCanCreate;
    // Starts as a failure and is cleared after OpenTable has returned, so no error is reported as
    // success by default.
    aError = TIdaError(idaError);
    const TidaTableInfo info = ExternalTableInfo(QString());
    try {
        const TidaFields fields = Fields(aUserDefFields);
        const TidaIndices indices = MakeIdaIndices({
            TidaIndex::Make(IdtIndexName, QStringLiteral("Kind;Level;Specif;Number"), QStringLiteral("Číslo"), true,
                            true, false, false),
        });
        const TidaTableOpenOptions options{ooCanCreate, ooCanRestructure, ooTestType, ooTestVersion};
        const auto file = OpenTable<TDgnLinkDbFile>(SessionOf(aSessionName), aDatabaseName, aTableName, fields,
                                                    indices, info, options);
        aError = TIdaError();
        return file;
    } catch (const std::exception& e) {
        aError = ExceptionToIdaError(e);
        return nullptr;
    }
}
