/*
 * Keeps application data rows for graphic objects in a table keyed by Kind, Level, Specif and
 * Number. Opening goes through OpenWith, which checks the layout, finds the session, lets a maker
 * build the file and turns failures into an error with a null result. Row methods activate an
 * index, look the key up and, once the table has taken a single-row change or a batch insert, hand
 * old and new rows to the archive; clearing a range skips the archive. StoredProcedure replaces
 * stored values by display texts, and ShownByValue tells which of them follow from the value
 * alone.
 */
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfColumns.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfLayerQuery.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/WizardDecode.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <cstring>
#include <vector>

namespace {

// Time-out of the counting statement, in milliseconds.
constexpr int CountSelTimeoutMs = 60000;
// LayoutError demands an index of this name, so the row methods can activate it by name and search
// with the key values in its column order.
const QString IdtIndex = QStringLiteral("Idt");

// A row buffer of the table, its references released on every path.
class TRowBuffer
{
public:
    // Zero-filled so that the destructor's RecordNull finds no stray references, even when no row
    // was ever read into the buffer.
    explicit TRowBuffer(const IidaTablePtr& Table) : FTable(Table), FBytes(size_t(Table->GetRecordSize()), 0) {}
    ~TRowBuffer() { FTable->RecordNull(Data()); }
    TRowBuffer(const TRowBuffer&) = delete;
    TRowBuffer& operator=(const TRowBuffer&) = delete;
    void* Data() { return FBytes.data(); }

private:
    // A shared pointer of its own: the destructor still needs the table, even if the file has
    // dropped it meanwhile.
    IidaTablePtr FTable;
    std::vector<char> FBytes;
};

// The order must stay that of the index, Kind;Level;Specif;Number. Kind 2, Level 15, Specif 0,
// Number 731 gives the list 2, 15, 0, 731.
QVariantList IdtKey(const TGrfIdt& Idt)
{
    return {QVariant(uint(Idt.Kind)), QVariant(uint(Idt.Level)), QVariant(Idt.Specif), QVariant(Idt.Number)};
}

// An empty name means the default session. A null result comes with Error filled:
// idaNotImplemented without a manager, otherwise the manager's last error or, if it has none,
// idaSessNotFound.
IidaSessionPtr SessionByName(const QString& Name, TIdaError& Error)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida) {
        Error = TIdaError(idaNotImplemented);
        return nullptr;
    }
    const IidaSessionPtr session = ida->SessionOpen(Name.isEmpty() ? ida->GetDefaultSession() : Name);
    if (!session)
        Error = ida->GetLastError().Number != idaNone ? ida->GetLastError() : TIdaError(idaSessNotFound);
    return session;
}

} // namespace

// ---------------------------------------------------------------- opening

TidaTableInfo TDbFile::TableInfo(TVersion Version, int RecordSize)
{
    TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, Version, RecordSize);
    // Without a server client the three values stay as Make left them, so a header can be built in
    // a program that has no such client.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
        info.Created = asc->ServerTime();
    }
    return info;
}

QString TDbFile::LayoutError(const TidaFields& Fields, const TidaIndices& Indices)
{
    // The widths are part of the check: 1 + 2 + 4 + 4 bytes put the identifier into the first 11
    // bytes of a row.
    static const struct
    {
        const char* Name;
        TidaFieldType Type;
    } key[] = {{"Kind", idaByte}, {"Level", idaWord16}, {"Specif", idaInt32}, {"Number", idaInt32}};
    // The size test comes first, so a list of fewer than four columns is refused instead of being
    // indexed past its end. Columns after the fourth are the application's own and are not looked
    // at.
    for (int i = 0; i < 4; ++i)
        if (i >= Fields.size() || !SameText(Fields[i].Name, QString::fromLatin1(key[i].Name)) ||
            Fields[i].DataType != key[i].Type || Fields[i].Mode != fmData)
            return QStringLiteral("tabulka musí začínat sloupci Kind, Level, Specif a Number");
    for (const TidaIndex& index : Indices)
        if (SameText(index.Name, IdtIndex)) {
            // Spaces are dropped before comparing, so "Kind; Level; Specif; Number" passes as well
            // as the form without them.
            QString definition = index.Definition;
            definition.remove(u' ');
            if (index.Primary && SameText(definition, QStringLiteral("Kind;Level;Specif;Number")))
                return QString();
            // The first index named Idt decides; if it is not primary or runs over other columns,
            // the layout is refused without looking further.
            break;
        }
    return QStringLiteral("primárním indexem tabulky musí být Idt nad Kind;Level;Specif;Number");
}

IDbFilePtr TDbFile::Open(const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                         const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                         const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate,
                         TIdaError& Error)
{
    return Open(QString(), Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards, Version,
                RecordSize, OpenOptions(CanCreate), Error);
}

TidaTableOpenOptions TDbFile::OpenOptions(bool CanCreate)
{
    TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure, ooTestApp});
    if (CanCreate)
        options.Include(ooCanCreate);
    return options;
}

IDbFilePtr TDbFile::Open(const QString& SessionName, const QString& Database, const QString& GrfTableName,
                         const QString& DbTableName, const QString& Password, const TidaFields& Fields,
                         const TidaIndices& Indices, const TWizardFields& Wizards, TVersion Version, int RecordSize,
                         TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    return OpenWith(MakerOf<TDbFile>(), SessionName, Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards, Version, RecordSize,
        OpenOptions, Error);
}

IDbFilePtr TDbFile::OpenWith(const TMakeDbFile& Make, const QString& SessionName, const QString& Database,
                             const QString& GrfTableName, const QString& DbTableName, const QString& Password,
                             const TidaFields& Fields, const TidaIndices& Indices, const TWizardFields& Wizards,
                             TVersion Version, int RecordSize, TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    // Cleared first, so an error left by an earlier call is not taken for the result of this one.
    // The layout is checked before a session is asked for, so a wrong definition never creates or
    // restructures a table.
    Error = TIdaError();
    const QString layout = LayoutError(Fields, Indices);
    if (!layout.isEmpty()) {
        Error = TIdaError(idaError, 0, layout);
        return nullptr;
    }
    // Exceptions from the session, the maker or the table end as Error and null, so the caller has
    // one kind of failure to handle.
    try {
        const IidaSessionPtr session = SessionByName(SessionName, Error);
        if (!session)
            return nullptr;
        const auto file = Make(session, MakeIdaFullName(Database, DbTableName, Password), Fields, Indices,
                               TableInfo(Version, RecordSize), OpenOptions, GrfTableName, Wizards);
        if (!file) {
            Error = TIdaError(idaError, 0, QStringLiteral("neznámá chyba"));
            return nullptr;
        }
        // The maker can return an object whose table did not open; the reason is in its open
        // result, and the object is let go here.
        if (file->GetOpenResult().Number != idaNone) {
            Error = file->GetOpenResult();
            return nullptr;
        }
        return file;
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

void TDbFile::AttachDocFile()
{
    // The links belong to the graphic file, not to this table: for a graphic table "Roads" the
    // name is "Roads_Doc". FDocFile may stay null, which StoredProcedure allows for.
    FDocFile = TDocumentLinkFile::Attach(GetSessionName(), FDatabaseName, FGrfTableName + QStringLiteral("_Doc"),
                                         FPassword);
}

void TDbFile::Close()
{
    FDocFile.reset();
    TIdaFile::Close();
}

// ---------------------------------------------------------------- rows

TGrfIdt TDbFile::RowIdt(const void* Rec)
{
    if (!FTable)
        return TGrfIdt();
    return TGrfFile::RowIdt(*FTable, Rec);
}

void TDbFile::SetRowIdt(void* Rec, const TGrfIdt& Idt)
{
    TGrfFile::IdtToRow(*FTable, Idt, Rec);
}

int32_t TDbFile::GetStreet(const void* Rec)
{
    // Runs backwards so that the last matching column wins: with a street in column 4 and a street
    // number in column 7, column 7 is read. The position in FWizards serves as the field index, so
    // both lists must keep the same order.
    for (int i = int(FWizards.size()) - 1; i >= 0; --i)
        if (FWizards[i].DataType == wtStreet || FWizards[i].DataType == wtStreetNumber) {
            const auto work = Work();
            return FTable ? FTable->GetTrueValue(Rec, i).toInt() : 0;
        }
    return 0;
}

// A null OldRec stands for an added row, a null NewRec for a deleted one. StreetRec is the row
// that supplies the street: the new one on a write, the old one on a delete. Call it after the
// table has accepted the change, or the archive would record something that never happened.
void TDbFile::Archive(const TGrfIdt& Idt, const void* OldRec, const void* NewRec, const void* StreetRec)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (!archive)
        return;
    archive->MemoryDb(FTable, Idt, OldRec, NewRec);
    archive->MemoryStreet(FDatabaseName, GetStreet(StreetRec));
}

bool TDbFile::Exists(const TGrfIdt& Idt)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IdtIndex);
    return FTable->SeekF(IdtKey(Idt), true);
}

bool TDbFile::Read(const TGrfIdt& Idt, void* Rec, bool WithBlobs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    const size_t size = size_t(FTable->GetRecordSize());
    // Overwrites Rec without releasing anything, so a caller reusing a buffer must first release
    // the references of the row it held.
    std::memset(Rec, 0, size);
    FTable->SetActiveIndex(IdtIndex);
    if (FTable->RecordFindF(IdtKey(Idt), Rec, WithBlobs))
        return true;
    // The search left its key in the buffer.
    FTable->RecordNull(Rec);
    std::memset(Rec, 0, size);
    return false;
}

bool TDbFile::Write(const void* Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IdtIndex);
    const TGrfIdt idt = RowIdt(Rec);
    // The old row is read whole, blobs included, because RewriteFound compares and archives it; it
    // is released when the method ends.
    TRowBuffer old(FTable);
    // The search also leaves the cursor on the found row, which RewriteFound relies on.
    if (FTable->RecordFindF(IdtKey(idt), old.Data(), true))
        return RewriteFound(old.Data(), Rec);
    if (!FTable->RecordAdd(Rec))
        return false;
    Archive(idt, nullptr, Rec, Rec);
    return true;
}

bool TDbFile::Rewrite(const void* OldRec, const void* NewRec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    const TGrfIdt idt = RowIdt(NewRec);
    // With a changed identifier OldRec is no longer the predecessor of NewRec. If object 5 is
    // rewritten as object 6, row 6 is replaced or added and row 5 stays stored.
    if (!(RowIdt(OldRec) == idt))
        return Write(NewRec);
    FTable->SetActiveIndex(IdtIndex);
    // OldRec stands in for a fresh read, both for finding the row and as the archive's old state,
    // so it must be exactly what was stored.
    if (FTable->RecordModifyByKey(OldRec, NewRec, true)) {
        Archive(idt, OldRec, NewRec, NewRec);
        return true;
    }
    // A write the table refused keeps its reason for the caller: the row is
    // there (the look-up would clear the reason).
    if (FTable->GetLastError().Number == idaTblCannotWriteRecord)
        return false;
    // A row gone since the caller read it is added, as Write adds it.
    return !Exists(idt) && Write(NewRec);
}

// Nothing may move the table's cursor between the caller's search and this call, or another row
// would be overwritten.
bool TDbFile::RewriteFound(const void* OldRec, const void* NewRec)
{
    if (!FTable->RecordModifyChanged(OldRec, NewRec, true))
        return false;
    Archive(RowIdt(NewRec), OldRec, NewRec, NewRec);
    return true;
}

bool TDbFile::Insert(const void* Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IdtIndex);
    // There is no search beforehand; a row with the same identifier is turned away by the primary
    // index, and then nothing is archived.
    if (!FTable->RecordAdd(Rec))
        return false;
    Archive(RowIdt(Rec), nullptr, Rec, Rec);
    return true;
}

bool TDbFile::InsertMany(const void* Recs, int Count)
{
    // An empty batch succeeds even when no table is open.
    if (Count <= 0)
        return true;
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IdtIndex);
    if (!FTable->RecordsAdd(Recs, Count))
        return false;
    const char* rec = static_cast<const char*>(Recs);
    const qsizetype size = FTable->GetRecordSize();
    // Runs only after the whole batch was accepted, so a refused batch leaves no archive entries.
    // With a record size of 20 and three rows, the rows start at bytes 0, 20 and 40.
    for (int k = 0; k < Count; ++k, rec += size)
        Archive(RowIdt(rec), nullptr, rec, rec);
    return true;
}

bool TDbFile::Delete(const TGrfIdt& Idt)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IdtIndex);
    TRowBuffer old(FTable);
    // RecordDelete removes the row the cursor stands on, so it must not run when the search
    // failed. The search also saves the old row with its blobs, since it cannot be read for the
    // archive after the deletion.
    if (!FTable->RecordFindF(IdtKey(Idt), old.Data(), true) || !FTable->RecordDelete())
        return false;
    Archive(Idt, old.Data(), nullptr, old.Data());
    return true;
}

bool TDbFile::Clear(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    if (!FTable->RangeApplyF(IdtKey(MinIdt), IdtKey(MaxIdt)))
        return false;
    // Set only once the range is in force, and run on every exit, exceptions included; a range
    // left behind would hide the rows outside it from later work on the table.
    const auto restore = qScopeGuard([this] { FTable->RangeClear(); });
    return FTable->Clear();
}

QString TDbFile::ReadXml(const TGrfIdt& Idt)
{
    const auto work = Work();
    if (!FTable)
        return QString();
    // A fresh zeroed buffer meets Read's condition that Rec holds no references; it is released
    // after the text has been made.
    TRowBuffer row(FTable);
    if (!Read(Idt, row.Data(), true))
        return QString();
    return FTable->RecordToXMLText(row.Data(), true, false);
}

// ---------------------------------------------------------------- selections

QString TDbFile::CountSelSql(const QString& TableName, const QString& SelName)
{
    // The join keeps rows whose four key columns occur in both tables: a selection of three
    // objects, two of them with a row here, counts 2. Both names go into one arg call, so a "%2"
    // inside the first name is not taken for a placeholder.
    return QStringLiteral("SELECT COUNT(*) FROM %1 JOIN %2 USING (Kind, Level, Specif, Number)")
        .arg(SqlQuotedIdent(TableName), SqlQuotedIdent(SelName));
}

int TDbFile::RecordCountSel(const QString& SelName)
{
    const auto work = Work();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!FTable || !ida)
        return 0;
    const IidaQueryPtr q =
        ida->ExecQuery(GetSessionName(), FDatabaseName, FPassword, CountSelSql(FTableName, SelName), CountSelTimeoutMs);
    if (!q || !q->First())
        return 0;
    // Sized by the query's record, not the table's, and released through the query as well. The
    // count is its only column, number 0, and is taken out before the release.
    std::vector<char> rec(size_t(q->GetRecordSize()), 0);
    if (!q->RecordRead(rec.data(), false))
        return 0;
    const int count = q->GetTrueValue(rec.data(), 0).toInt();
    q->RecordNull(rec.data());
    return count;
}

TReadResult TDbFile::ReadRecordsSel(TProgressMode Progress, const QString& ProgressCaption,
                                    const ISelectFilePtr& SeleF, const QString& Filter, bool WithBlobs,
                                    const TRecReadProc& ReadProc)
{
    const auto work = Work();
    if (!FTable || !SeleF)
        return lrError;
    FTable->ActivatePrimaryIndex();
    TRowBuffer row(FTable);
    // One buffer serves all rows: each pass releases the references of the row before, and the
    // destructor those of the last. ReadProc must therefore copy whatever it wants to keep after
    // it returns.
    return SeleF->ReadIdts(Progress, ProgressCaption, Filter, [&](const TGrfIdt& Idt, double) {
        FTable->RecordNull(row.Data());
        if (FTable->RecordFindF(IdtKey(Idt), row.Data(), WithBlobs))
            ReadProc(row.Data());
    });
}

// ---------------------------------------------------------------- display values

uint64_t TDbFile::ShownByValue(int FieldIndex)
{
    // Under these conditions StoredProcedure leaves the value as it is, so a constant is enough.
    if (FWizards.isEmpty() || FieldIndex < 0 || FieldIndex >= FWizards.size())
        return 1;
    // The columns answered with 0 are those whose text StoredProcedure takes from the row's
    // identifier or from other data, so equal values may look different. A new case of that sort
    // there needs its label here too.
    switch (FWizards[FieldIndex].DataType) {
    // The level's name, the row's documents, lock, selection and name.
    case wtGrfLevel: case wtDocuments: case wtDocumentsName: case wtLock: case wtSelect: case wtObjectName:
        return 0;
    default: {
        // A stamp of 0 is passed on unmixed; combined with the address it would become nonzero and
        // lose its meaning.
        const uint64_t stamp = WizardShownStamp(FWizards[FieldIndex]);
        // Columns given anew are another column's forms.
        return stamp == 0 ? 0 : stamp ^ (uint64_t(quintptr(FWizards.constData())) << 1);
    }
    }
}

// Value arrives as stored and is replaced by what is shown. Where a source is absent, such as the
// document links or the level list, the stored value stays.
void TDbFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    if (FWizards.isEmpty() || !FTable || !Rec || FieldIndex < 0 || FieldIndex >= FWizards.size())
        return;
    const TWizardField& column = FWizards[FieldIndex];
    try {
        switch (column.DataType) {
        case wtGrfLevel:
            if (const auto levels = GrfCachedLevels(ltGrf, FDatabaseName, FGrfTableName, FPassword))
                Value = levels->GetLevelShortName(uint16_t(Value.toUInt()), QString(), false);
            break;
        case wtDocuments:
            if (FDocFile)
                Value = GrfDocumentCount(*FDocFile, RowIdt(Rec));
            break;
        case wtDocumentsName:
            if (FDocFile)
                Value = GrfDocumentNames(*FDocFile, RowIdt(Rec));
            break;
        case wtLock:
            if (const auto text = GrfLockText(FDatabaseName, FGrfTableName, RowIdt(Rec)))
                Value = *text;
            break;
        case wtSelect: {
            const ISelectFilePtr sel = GrfActiveSelectionOf(FGrfTableName);
            // Always assigned, unlike the cases around it: without an active selection the row
            // shows as not selected.
            Value = sel && sel->Exists(RowIdt(Rec));
            break;
        }
        case wtObjectName:
            if (const IGrfLayerQueryPtr layer = GrfLayerQuery())
                Value = layer->ObjectName(FGrfTableName, RowIdt(Rec));
            break;
        default:
            DecodeWizardValue(column, Value);
            break;
        }
    } catch (const std::exception& e) {
        // The exception stops here, so one bad value spoils a single cell and not the whole
        // display; the log line names the column and the table.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("TDbFile.StoredProcedure: Chyba při konverzi položky ") + FieldName +
                                QStringLiteral(" v souboru ") + FTableName + QStringLiteral(" - ") +
                                QString::fromUtf8(e.what()));
    }
}
