/*
 * Opens a shapefile's attribute table with the structure it should have. A table that exists is
 * first opened for reading to learn its fields and indices, then closed and opened again through
 * OpenTable with exactly those; for a missing one the fields come from NewTableFields and, if
 * allowed, the indices from a merged list. Exceptions stop at Open, which turns them into aError
 * and a nil result.
 */
#include "kernel/exchange/shp/ShpDbFile.h"

#include "kernel/exchange/ShpTypes.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"

TidaFields TShpDbFile::NewTableFields(const TidaFields& aUserDefFields)
{
    TidaFields fields = ShpAttrFields();
    for (TidaField f : aUserDefFields) {
        // The loop variable is a copy, so the caller's list keeps its names. The name is made safe
        // before the lookup: two user fields whose names become equal give one column, and the
        // first of them stays.
        f.Name = StrToSafeAscii(f.Name);
        if (!HasField(fields, f.Name))
            fields.append(f);
    }
    return fields;
}

IShpDbFilePtr TShpDbFile::Open(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                               const TidaFields& aUserDefFields, const TidaIndices& aUserDefIndexes,
                               bool aCanCreate, bool aCanCreateIndex, TIdaError& aError, tCodePageShp aCodePage)
{
    aError = TIdaError(idaError);
    const TidaTableInfo info = ExternalTableInfo(aCodePage == tCodePageShp::cpLatin2
                                                     ? QStringLiteral("LanguageId=Latin2")
                                                     : QStringLiteral("LanguageId=Ascii"));
    TidaTableOpenOptions options{ooCanRestructure, ooTestType, ooTestVersion};
    if (aCanCreate)
        options.Include(ooCanCreate);
    try {
        const IidaSessionPtr session = SessionOf(aSessionName);
        TidaFields fields;
        TidaIndices indices;
        const IidaDatabasePtr db = session->DatabaseOpen(aDatabaseName);
        // A nil db goes the same way as a missing table, with the structure of a new one.
        if (db && db->TableExists(aTableName)) {
            // A table that exists is read as it is.
            const IidaTablePtr table =
                db->TableOpen(aTableName, QString(), {}, {}, TidaTableInfo(), {ooReadOnly}, nullptr, nullptr);
            if (!table)
                throw EidaException(db->GetLastError());
            fields = table->GetFieldList();
            indices = table->GetIndexList();
            // Closed before OpenTable opens the same table, which may then need more than read
            // access.
            table->Close();
            // One that may not be made is only read: it is neither
            // restructured nor written.
            if (!aCanCreate)
                options = {ooReadOnly, ooTestType, ooTestVersion};
        } else {
            fields = NewTableFields(aUserDefFields);
            if (aCanCreateIndex) {
                // Without aCanCreateIndex the caller's indices are ignored too and the list stays
                // empty.
                indices = ShpAttrIndices();
                for (const TidaIndex& i : aUserDefIndexes)
                    if (!HasIndex(indices, i.Name))
                        indices.append(i);
            }
        }
        const auto file =
            OpenTable<TShpDbFile>(session, aDatabaseName, aTableName, fields, indices, info, options);
        aError = TIdaError();
        return file;
    } catch (const std::exception& e) {
        aError = ExceptionToIdaError(e);
        return nullptr;
    }
}

IShpDbFilePtr TShpDbFile::Open(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                               const TidaFields& aUserDefFields, bool aCanCreate, bool aCanCreateIndex,
                               TIdaError& aError, tCodePageShp aCodePage)
{
    return Open(aSessionName, aDatabaseName, aTableName, aUserDefFields, {}, aCanCreate, aCanCreateIndex, aError,
                aCodePage);
}
