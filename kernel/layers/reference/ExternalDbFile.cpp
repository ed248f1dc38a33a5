/*
 * Opens an external table twice: a plain first open yields its fields and indices, and a second
 * one adds the calculated check-mark field and makes the object handed out. BuildWizards derives
 * one browser column per field, in the same order, which lets StoredProcedure pick its conversion
 * by field index alone. That method replaces kind and level numbers with names, and takes the
 * level names from the graphic table whose name and password Open stored in the file.
 */
#include "kernel/layers/reference/ExternalDbFile.h"

#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

constexpr uint8_t LevelsKind = 128;

TidaTableInfo externalTableInfo()
{
    TidaTableInfo info;
    info.FileType = ftExternalDatabase;
    info.Version = TVersion::Make(1, 0);
    // Without a map or its Asc service the owner and application name keep their defaults; type
    // and version are set in any case.
    if (Map)
        if (const IAscPtr asc = Map->GetAsc()) {
            info.Owner = asc->GetAppOwner();
            info.AppName = asc->GetAppName();
        }
    return info;
}

// Read-only both times: browsing must never change an external table.
TidaTableOpenOptions openOptions() { return TidaTableOpenOptions{ooReadOnly, ooTestType, ooTestVersion}; }

} // namespace

TWizardFields TExternalDbFile::BuildWizards(const TidaFields& Fields, const TidaIndices& Indices)
{
    TWizardFields result;
    for (const TidaField& f : Fields) {
        TWizardField w;
        w.Name = f.Name;
        // Names are matched exactly, case included: a field called "kind" gets wtUnchanged and
        // shows its raw number.
        w.DataType = f.Name == QStringLiteral("Kind")     ? wtGrfKind
                     : f.Name == QStringLiteral("Level")  ? wtGrfLevel
                     : f.Name == QStringLiteral("Specif") ? wtGrfSpecif
                     : f.Name == QStringLiteral("Number") ? wtGrfNumber
                                                          : wtUnchanged;
        for (const TidaIndex& index : Indices) {
            // An index belongs to the field that is its last key: "Level;Kind" links to Kind, not
            // to Level. When several indices end in the same field, the last one in the list wins.
            const QStringList keys = index.Definition.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (!keys.isEmpty() && keys.last().trimmed() == f.Name)
                w.LinkIndex = index.Name;
        }
        result.append(w);
    }
    // The last column becomes the check-mark column whatever its name, so the caller must put
    // SelectField at the end of Fields. An empty list gives no columns.
    if (!result.isEmpty()) {
        TWizardField& select = result.last();
        select.DataType = wtSelect;
        select.Width = 20;
        select.Agregation = agCase;
        select.Position = 1;
        select.ReadOnly = true;
    }
    return result;
}

IExternalDbFilePtr TExternalDbFile::Open(TLayerType LayerType, const QString& Database, TIdaError& Error,
                                         const QString& Password, const QString& Table, const QString& GrfPassword,
                                         const QString& GrfTable)
{
    Error = TIdaError();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const TidaTableInfo info = externalTableInfo();
    std::shared_ptr<TExternalDbFile> file;
    try {
        const std::shared_ptr<TIdaFile> probe =
            TIdaFile::Open(session, Database, Table, Password, TidaFields(), TidaIndices(), info, openOptions(), Error);
        if (!probe)
            return nullptr;
        const IidaDataSourcePtr source = probe->GetDataSource();
        // The open result is the more exact reason when it holds an error; otherwise the file's
        // last error is reported.
        if (!source) {
            Error = probe->GetOpenResult().Number != idaNone ? probe->GetOpenResult() : probe->GetLastError();
            return nullptr;
        }
        // Both lists are copied while the probe is still open. The indices are needed later for
        // the columns, because the second open is given an empty index list.
        TidaFields fields = source->GetFieldList();
        const TidaIndices indices = source->GetIndexList();
        probe->Close();
        // Appended last, which is where BuildWizards expects it.
        fields.append(TidaField::Make(SelectField, QString(), idaBoolean, 0, fmCalculated, QStringLiteral("Výběr")));
        file = TIdaFile::Open<TExternalDbFile>(session, Database, Table, Password, fields, TidaIndices(), info,
                                               openOptions(), Error);
        if (!file)
            return nullptr;
        // Until FWizards is filled, StoredProcedure leaves every value alone, as no index passes
        // its bound test on an empty list.
        file->FLayerType = LayerType;
        file->FGrfTableName = GrfTable;
        file->FGrfPassword = GrfPassword;
        file->FWizards = BuildWizards(fields, indices);
    } catch (const std::exception& e) {
        // Exceptions do not leave this method; the caller sees null and Error, as for an ordinary
        // failed open.
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
    return file;
}

void TExternalDbFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)Rec;
    (void)FieldName;
    if (FieldIndex < 0 || FieldIndex >= FWizards.size())
        return;
    switch (FWizards[FieldIndex].DataType) {
    case wtGrfKind:
        // The mask keeps the index between 0 and 255 whatever the table holds: 260 gives 4 and -1
        // gives 255.
        Value = GrfKindNames[size_t(Value.toInt() & 0xFF)];
        return;
    case wtGrfLevel: {
        // Levels are 16 bits wide, so 65537 would be looked up as 1; a value that is not a number
        // becomes level 0.
        const uint16_t level = uint16_t(Value.toUInt());
        const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
        const auto levels = cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                                        FLayerType, MakeIdaFullName(FDatabaseName, FGrfTableName, FGrfPassword),
                                        LevelsKind, 0, 0, false))
                                  : nullptr;
        // When the map, its cache or the level table is missing, the column shows the plain number
        // as text.
        Value = levels ? levels->GetLevelShortName(level, QString::number(level), false) : QString::number(level);
        return;
    }
    // Specif and Number have column types of their own but keep their values unchanged here.
    default:
        return;
    }
}
