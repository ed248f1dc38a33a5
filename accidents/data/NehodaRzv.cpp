#include "accidents/data/NehodaRzv.h"

#include "accidents/data/RedNetRecords.h"
#include "accidents/data/RowValues.h"
#include "kernel/documents/ArchiveMemory.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"

namespace {

const QString cIdtIndex = QStringLiteral("Idt");
const QString cIdNehIndex = QStringLiteral("IDNEH");
const QString cExportIndex = QStringLiteral("DAT_EXPORT");

QVariantList IdtKey(const TGrfIdt& Idt)
{
    QVariantList key;
    rowvalues::AddIdt(key, Idt);
    return key;
}

// Opens the table of a class, creating it first when it is missing and may
// be made; an existing table of an older version is restructured.
template <class T, class TIntf>
std::shared_ptr<TIntf> OpenTable(const IidaSessionPtr& Session, const QString& DatabaseName,
                                 const QString& TableName, bool CanCreate, const TidaFields& Fields,
                                 const TidaIndices& Indices, TVersion Version, int RecordSize,
                                 const QString& Comment, const QString& CreateParams, TIdaError& Error)
{
    Error = TIdaError();
    if (!Session) {
        Error = TIdaError(idaSessNotFound);
        return nullptr;
    }
    try {
        TidaTableInfo info = TDbFile::TableInfo(Version, RecordSize);
        info.Comment = Comment;
        const IidaDatabasePtr db = Session->DatabaseOpen(DatabaseName);
        if (!db) {
            Error = Session->GetLastError();
            return nullptr;
        }
        TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
        if (!db->TableExists(TableName)) {
            if (!CanCreate) {
                Error = TIdaError(idaTblOpened);
                return nullptr;
            }
            if (!db->TableCreate(TableName, QString(), Fields, Indices, info, false, CreateParams)) {
                Error = TIdaError(idaTblCreate, 0, db->GetLastErrorText());
                return nullptr;
            }
            options = IdaTableChecks();
        }
        return TIdaFile::Open<T>(Session, DatabaseName, TableName, QString(), Fields, Indices, info, options, Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// Adds Rec as a new row of T and tells the archive.
template <class TRec>
bool AddArchived(const IidaTablePtr& T, const TidaFields& Fields, const TRec& Rec, const TGrfIdt& Idt)
{
    TidaRecordBuffer rec(T);
    if (!WriteRow(Fields, Rec, rec.Data()) || !T->RecordAdd(rec.Data()))
        return false;
    ArchiveMemoryDb(T, Idt, nullptr, rec.Data());
    return true;
}

// Rewrites the row of Key in Index with Rec, telling the archive the old
// row and the new one, or adds Rec when there is no such row. The caller
// holds the table in one work bracket for all of it.
template <class TRec>
bool WriteArchived(const IidaTablePtr& T, const TidaFields& Fields, const QString& Index, const QVariantList& Key,
                   const TRec& Rec, const TGrfIdt& Idt)
{
    T->SetActiveIndex(Index);
    TidaRecordBuffer old(T);
    if (!T->RecordFindF(Key, old.Data(), true))
        return AddArchived(T, Fields, Rec, Idt);
    TidaRecordBuffer rec(T);
    if (!WriteRow(Fields, Rec, rec.Data()) || !T->RecordModify(rec.Data(), true))
        return false;
    ArchiveMemoryDb(T, Idt, old.Data(), rec.Data());
    return true;
}

bool SeekKey(const IidaTablePtr& T, const QString& Index, const QVariantList& Key)
{
    T->SetActiveIndex(Index);
    return T->SeekF(Key, true);
}

} // namespace

// ---------------------------------------------------------------- collision places

INehodaRZVPtr TNehodaRZV::Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate, TIdaError& Error)
{
    return OpenTable<TNehodaRZV, INehodaRZV>(Session, DatabaseName, TableName, CanCreate, tNehodaRzvDef::Fields(),
                                             tNehodaRzvDef::Indices(), cNehodaRzvVersion, cNehodaRzvRecordSize,
                                             cNehodaRzvComment, QString(), Error);
}

bool TNehodaRZV::RecordAdd(const TNehodaRzvRec& aRec)
{
    const auto work = Work();
    return FTable && AddArchived(FTable, FFields, aRec, aRec.Idt);
}

bool TNehodaRZV::RecordWrite(const TNehodaRzvRec& aRec)
{
    const auto work = Work();
    return FTable && WriteArchived(FTable, FFields, cIdtIndex, IdtKey(aRec.Idt), aRec, aRec.Idt);
}

bool TNehodaRZV::WriteExportDate(const TGrfIdt& Idt, TDateTime aDate)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cIdtIndex);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(IdtKey(Idt), rec.Data(), true))
        return false;
    rec.Set(QStringLiteral("Dat_Export"), aDate);
    return FTable->RecordModify(rec.Data(), true);
}

bool TNehodaRZV::ExistsMS(const QString& IDNeh)
{
    const auto work = Work();
    return FTable && SeekKey(FTable, cIdNehIndex, {IDNeh});
}

uint32_t TNehodaRZV::NotExportCount()
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(cExportIndex);
    if (!FTable->RangeApplyF({TDateTime(0)}, {TDateTime(0)}))
        return 0;
    return uint32_t(FTable->GetRecordCount());
}

// ---------------------------------------------------------------- descriptions

INehodaPopisPtr TNehodaPopis::Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                   const QString& TableName, bool CanCreate, TIdaError& Error)
{
    return OpenTable<TNehodaPopis, INehodaPopis>(Session, DatabaseName, TableName, CanCreate,
                                                 tNehodaPopisDef::Fields(), tNehodaPopisDef::Indices(),
                                                 cNehodaPopisVersion, cNehodaPopisRecordSize, cNehodaPopisComment,
                                                 cNehodaPopisCreateParams, Error);
}

bool TNehodaPopis::AccidentExists(const QString& aIdNeh)
{
    const auto work = Work();
    return FTable && SeekKey(FTable, cIdNehIndex, {aIdNeh});
}

bool TNehodaPopis::RecordRead(const QString& aIdNeh, tNehodaPopisRec& aRec)
{
    aRec = tNehodaPopisRec();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cIdNehIndex);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({aIdNeh}, rec.Data(), true))
        return false;
    return ReadRow(FFields, rec.Data(), aRec);
}

// A description belongs to no graphic object: the archive gets the empty identifier.
bool TNehodaPopis::RecordAdd(const tNehodaPopisRec& aRec)
{
    const auto work = Work();
    return FTable && AddArchived(FTable, FFields, aRec, TGrfIdt());
}

bool TNehodaPopis::RecordWrite(const tNehodaPopisRec& aRec)
{
    const auto work = Work();
    return FTable && WriteArchived(FTable, FFields, cIdNehIndex, {aRec.IdNeh}, aRec, TGrfIdt());
}
