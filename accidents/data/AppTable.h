#pragma once
// How the accident application's own tables open and write their rows: the
// table is created when it is missing and may be made, restructured when it
// is older, and every change of a row is told to the archive of changes.
// Internal to accidents/data.
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/RowValues.h"
#include "kernel/documents/ArchiveMemory.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"

namespace apptable {

inline QVariantList IdtKey(const TGrfIdt& Idt)
{
    QVariantList key;
    rowvalues::AddIdt(key, Idt);
    return key;
}

// Opens the table of a class, creating it first when it is missing and may
// be made; an existing table of an older version is restructured. Null with
// Error when it cannot be opened.
template <class T, class TIntf>
std::shared_ptr<TIntf> OpenTable(const IidaSessionPtr& Session, const QString& DatabaseName,
                                 const QString& TableName, const QString& Password, bool CanCreate,
                                 const TidaFields& Fields, const TidaIndices& Indices, TVersion Version,
                                 int RecordSize, const QString& Comment, const QString& CreateParams,
                                 TIdaError& Error)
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
            if (!db->TableCreate(TableName, Password, Fields, Indices, info, false, CreateParams)) {
                Error = TIdaError(idaTblCreate, 0, db->GetLastErrorText());
                return nullptr;
            }
            options = IdaTableChecks();
        }
        return TIdaFile::Open<T>(Session, DatabaseName, TableName, Password, Fields, Indices, info, options, Error);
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

// Adds Recs as new rows of T by a few statements of many rows each, and
// tells the archive each; the same rows AddArchived of each would add. All
// of them or, when the store refuses one, none (inside the caller's
// transaction: a save point of its own). IdtOf gives a record's identifier.
template <class TRec, class TIdtOf>
bool AddArchivedAll(const IidaTablePtr& T, const TidaFields& Fields, const QList<TRec>& Recs, TIdtOf IdtOf)
{
    if (Recs.isEmpty())
        return true;
    TidaRecordArray rows(T, int(Recs.size()));
    for (int k = 0; k < Recs.size(); ++k)
        if (!WriteRow(Fields, Recs[k], rows.At(k)))
            return false;
    if (!T->RecordsAdd(rows.Data(), int(Recs.size())))
        return false;
    for (int k = 0; k < Recs.size(); ++k)
        ArchiveMemoryDb(T, IdtOf(Recs[k]), nullptr, rows.At(k));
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

// Deletes the row of Key in Index, telling the archive the row deleted;
// false when there is none or the store refuses. The caller holds the work
// bracket.
inline bool DeleteArchived(const IidaTablePtr& T, const QString& Index, const QVariantList& Key, const TGrfIdt& Idt)
{
    T->SetActiveIndex(Index);
    TidaRecordBuffer old(T);
    if (!T->RecordFindF(Key, old.Data(), true) || !T->RecordDelete())
        return false;
    ArchiveMemoryDb(T, Idt, old.Data(), nullptr);
    return true;
}

// The row of Key in Index read into Rec with its text columns; false, with
// Rec empty, when there is none. The caller holds the work bracket.
template <class TRec>
bool ReadByKey(const IidaTablePtr& T, const TidaFields& Fields, const QString& Index, const QVariantList& Key,
               TRec& Rec)
{
    Rec = TRec();
    T->SetActiveIndex(Index);
    TidaRecordBuffer rec(T);
    if (T->RecordFindF(Key, rec.Data(), true) && ReadRow(Fields, rec.Data(), Rec))
        return true;
    Rec = TRec();
    return false;
}

} // namespace apptable
