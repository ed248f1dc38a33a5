/*
 * Finds, reads and writes table records keyed by the identity of a graphic object, and helps to
 * describe and open such tables. Each record operation takes the work bracket before it looks at
 * FTable, and answers false when there is no table. Writing rests on seeking: the outcome of
 * RecordExist decides between replacing and adding.
 */
#include "kernel/exchange/shp/IdtRecordFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaIntf.h"

const QString TIdtRecordFile::IdtIndexName = QStringLiteral("Idt");

bool TIdtRecordFile::RecordExist(const void* aRec)
{
    const auto work = Work();
    return FTable && !FTable->GetActiveIndex().isEmpty() && FTable->Seek(aRec, true, 0, rdForward);
}

bool TIdtRecordFile::RecordExist(const TGrfIdt& aIdt)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // Idt stays active after the call, so a later seek with a whole record uses it too.
    FTable->SetActiveIndex(IdtIndexName);
    return FTable->SeekF({int(aIdt.Kind), int(aIdt.Level), aIdt.Specif, aIdt.Number}, true);
}

bool TIdtRecordFile::RecordRead(void* aRec)
{
    const auto work = Work();
    return FTable && FTable->RecordRead(aRec, true);
}

bool TIdtRecordFile::RecordWrite(const void* aRec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // A successful seek leaves the table on the record that RecordModify then replaces. Without an
    // active index RecordExist is false, so the record is added.
    return RecordExist(aRec) ? FTable->RecordModify(aRec, true) : FTable->RecordAdd(aRec);
}

bool TIdtRecordFile::RecordsAdd(const void* aRecs, int Count)
{
    const auto work = Work();
    return FTable && FTable->RecordsAdd(aRecs, Count);
}

bool TIdtRecordFile::Clear()
{
    const auto work = Work();
    return FTable && FTable->Clear();
}

TidaTableInfo TIdtRecordFile::ExternalTableInfo(const QString& Comment)
{
    TidaTableInfo info;
    info.FileType = ftExternalDatabase;
    info.Version = TVersion::Make(1, 0);
    info.Comment = Comment;
    if (Map)
        if (const IAscPtr asc = Map->GetAsc()) {
            info.Owner = asc->GetAppOwner();
            info.AppName = asc->GetAppName();
            info.Created = asc->ServerTime();
        }
    return info;
}

bool TIdtRecordFile::HasField(const TidaFields& Fields, const QString& Name)
{
    for (const TidaField& f : Fields)
        if (f.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TIdtRecordFile::HasIndex(const TidaIndices& Indices, const QString& Name)
{
    for (const TidaIndex& i : Indices)
        if (i.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

IidaSessionPtr TIdtRecordFile::SessionOf(const QString& SessionName)
{
    const IidaSessionPtr session = Map && Map->GetIda() ? Map->GetIda()->GetSession(SessionName) : nullptr;
    // A missing Map or database manager ends here too, so callers never receive a null session.
    if (!session)
        throw EidaException(idaSessNotFound, 0, SessionName);
    return session;
}

void TIdtRecordFile::ActivateIdt()
{
    const IidaDataSourcePtr ds = GetDataSource();
    // A table without the index keeps whatever index was active.
    if (ds && HasIndex(ds->GetIndexList(), IdtIndexName))
        ds->SetActiveIndex(IdtIndexName);
}
