#include "kernel/documents/DocumentLinkTable.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/documents/ArchiveMemory.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaTypes.h"

#include <climits>

namespace {

const QString RegistryCaller = QStringLiteral("TDocumentLinkFile.Attach");
const QString IdtIndex = QStringLiteral("Idt");
const QString cKind = QStringLiteral("Kind"), cLevel = QStringLiteral("Level"), cSpecif = QStringLiteral("Specif"),
              cNumber = QStringLiteral("Number"), cDocSite = QStringLiteral("DocSite"),
              cDocId = QStringLiteral("DocId"), cCreationTime = QStringLiteral("CreationTime"),
              cCreationUser = QStringLiteral("CreationUser"), cUpdateTime = QStringLiteral("UpdateTime"),
              cUpdateUser = QStringLiteral("UpdateUser");

TidaField F(const QString& Name, TidaFieldType Type, const char* Caption, uint16_t Size = 0)
{
    return TidaField::Make(Name, QString(), Type, Size, fmData, QString::fromUtf8(Caption));
}

// The key of a link of the object: its identifier, then the site and number.
QVariantList LinkKey(const TGrfIdt& Idt, const QString& Site, int32_t Id)
{
    return {uint32_t(Idt.Kind), uint32_t(Idt.Level), Idt.Specif, Idt.Number, Site, Id};
}

// The bounds of every link: the empty site's lowest number and the last
// site's highest.
const QString HighestSite = QStringLiteral("ŽŽŽ");

TidaTableInfo LinkTableInfo()
{
    TidaTableInfo info = TidaTableInfo::Make(ftDocumentLink, DocumentLinkTableVersion, DocumentLinkRecordSize);
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
    }
    return info;
}

bool InMemory(const QString& BaseName)
{
    return BaseName.startsWith(QLatin1Char('<'));
}

} // namespace

const TidaFields& DocumentLinkFields()
{
    static const TidaFields fields{F(cKind, idaByte, "Druh"),
                                   F(cLevel, idaWord16, "Vrstva"),
                                   F(cSpecif, idaInt32, "Specifikace"),
                                   F(cNumber, idaInt32, "Objekt"),
                                   F(cDocSite, idaAnsiString, "Úložište", 16),
                                   F(cDocId, idaInt32, "Dokument"),
                                   F(cCreationTime, idaDateTime, "Datum založení"),
                                   F(cCreationUser, idaWord32, "Založil"),
                                   F(cUpdateTime, idaDateTime, "Datum aktualizace"),
                                   F(cUpdateUser, idaWord32, "Aktualizoval")};
    return fields;
}

const TidaIndices& DocumentLinkIndices()
{
    static const TidaIndices indices{
        TidaIndex::Make(IdtIndex, QStringLiteral("Kind;Level;Specif;Number;DocSite;DocId"), QStringLiteral("Objekt"),
                        true, true, false, false),
        TidaIndex::Make(QStringLiteral("Doc"), QStringLiteral("DocSite;DocId;Kind;Level;Specif;Number"),
                        QStringLiteral("Dokumenty"), false, true, false, false)};
    return indices;
}

QString DocumentLinkTableName(const QString& BaseName)
{
    if (InMemory(BaseName) && BaseName.endsWith(QLatin1Char('>')))
        return BaseName.left(BaseName.size() - 1) + QStringLiteral("X>");
    return BaseName + QLatin1Char('X');
}

// ---------------------------------------------------------------- opening

std::shared_ptr<TDocumentLinkTable> TDocumentLinkTable::Open(const QString& SessionName,
                                                             const QString& DatabaseName, const QString& BaseName,
                                                             const QString& Password, bool CanCreate,
                                                             TIdaError& Error)
{
    Error = TIdaError();
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    TidaTableOpenOptions options = IdaTableChecks();
    if (CanCreate)
        options.Include(ooCanCreate);
    if (InMemory(BaseName)) {
        options.Include(ooInMemory);
        options.Include(ooTemporary);
    } else {
        // In the application's own session only the application's proxy
        // databases are restructured.
        const IAscPtr asc = Map->GetAsc();
        if (!(SessionName.compare(QStringLiteral("applic"), Qt::CaseInsensitive) == 0 && asc
              && !asc->IsProxy(DatabaseName)))
            options.Include(ooCanRestructure);
    }
    return TIdaFile::Open<TDocumentLinkTable>(Map->GetIda()->GetSession(SessionName), DatabaseName,
                                              DocumentLinkTableName(BaseName), Password, DocumentLinkFields(),
                                              DocumentLinkIndices(), LinkTableInfo(), options, Error);
}

std::shared_ptr<TDocumentLinkTable> TDocumentLinkTable::Attach(const QString& SessionName,
                                                               const QString& DatabaseName, const QString& BaseName,
                                                               const QString& Password)
{
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    return TIdaFile::Attach<TDocumentLinkTable>(Map->GetIda()->GetSession(SessionName), DatabaseName,
                                                DocumentLinkTableName(BaseName), Password, DocumentLinkFields(),
                                                DocumentLinkIndices(), LinkTableInfo(), IdaTableChecks());
}

void TDocumentLinkTable::Install()
{
    TDocumentLinkFile::SetAttach([](const QString& SessionName, const QString& DatabaseName,
                                    const QString& TableName, const QString& Password) -> IDocumentLinkFilePtr {
        return Attach(SessionName, DatabaseName, TableName, Password);
    });
    TDocumentLinkFile::SetOpen([](const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                  const QString& Password, bool CanCreate, TIdaError& Error) -> IDocumentLinkFilePtr {
        return Open(SessionName, DatabaseName, TableName, Password, CanCreate, Error);
    });
}

// ---------------------------------------------------------------- rows

void TDocumentLinkTable::RecToRecord(const TDocumentLinkRec& Rec, void* Record) const
{
    FTable->SetValue(Record, cKind, uint32_t(Rec.Idt.Kind));
    FTable->SetValue(Record, cLevel, uint32_t(Rec.Idt.Level));
    FTable->SetValue(Record, cSpecif, Rec.Idt.Specif);
    FTable->SetValue(Record, cNumber, Rec.Idt.Number);
    FTable->SetValue(Record, cDocSite, Rec.Doc.Site);
    FTable->SetValue(Record, cDocId, int32_t(Rec.Doc.Id));
    FTable->SetValue(Record, cCreationTime, Rec.History.CreationTime);
    FTable->SetValue(Record, cCreationUser, Rec.History.CreationUser);
    FTable->SetValue(Record, cUpdateTime, Rec.History.UpdateTime);
    FTable->SetValue(Record, cUpdateUser, Rec.History.UpdateUser);
}

TDocumentLinkRec TDocumentLinkTable::RecordToRec(const void* Record) const
{
    TDocumentLinkRec r;
    r.Idt.Kind = uint8_t(FTable->GetValue(Record, cKind).toUInt());
    r.Idt.Level = uint16_t(FTable->GetValue(Record, cLevel).toUInt());
    r.Idt.Specif = FTable->GetValue(Record, cSpecif).toInt();
    r.Idt.Number = FTable->GetValue(Record, cNumber).toInt();
    r.Doc.Site = FTable->GetValue(Record, cDocSite).toString();
    r.Doc.Id = FTable->GetValue(Record, cDocId).toInt();
    r.History.CreationTime = FTable->GetValue(Record, cCreationTime).toDouble();
    r.History.CreationUser = FTable->GetValue(Record, cCreationUser).toUInt();
    r.History.UpdateTime = FTable->GetValue(Record, cUpdateTime).toDouble();
    r.History.UpdateUser = FTable->GetValue(Record, cUpdateUser).toUInt();
    return r;
}

bool TDocumentLinkTable::ApplyObjectRange(const TGrfIdt& Idt)
{
    FTable->SetActiveIndex(IdtIndex);
    return FTable->RangeApplyF(LinkKey(Idt, QString(), INT_MIN), LinkKey(Idt, HighestSite, INT_MAX));
}

TDocumentLinkRecs TDocumentLinkTable::ReadRange(bool& Ok)
{
    TDocumentLinkRecs recs;
    Ok = ReadCountedRecords(FTable->GetRecordCount(), [&](const void* Rec) { recs << RecordToRec(Rec); });
    return recs;
}

TDocumentLinkRecs TDocumentLinkTable::ReadDocRecs(const TGrfIdt& Idt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return {};
    bool ok = false;
    TDocumentLinkRecs recs = ReadRange(ok);
    return ok ? recs : TDocumentLinkRecs();
}

bool TDocumentLinkTable::AddLink(const TGrfIdt& Idt, const TDocumentLink& Doc, const THistoryRec& History)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    RecToRecord({Idt, Doc, History}, rec.Data());
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    ArchiveMemoryDb(FTable, Idt, nullptr, rec.Data());
    return true;
}

// ---------------------------------------------------------------- the object's documents

int TDocumentLinkTable::CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic)
{
    if (DocTypes != AllDocumentTypes || Topic != QStringLiteral("*"))
        return 0;
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return 0;
    return FTable->GetRecordCount();
}

TDocumentObjectRecs TDocumentLinkTable::ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&)
{
    // The heads of the documents are kept by the stores.
    return {};
}

bool TDocumentLinkTable::AnyDoc(const TGrfIdt& Idt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return false;
    return FTable->GetRecordCount() > 0;
}

bool TDocumentLinkTable::DeleteDocLinks(const TGrfIdt& Idt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return false;
    bool ok = false;
    const TDocumentLinkRecs old = ReadRange(ok);
    if (!ok || (!old.isEmpty() && !FTable->Clear()))
        return false;
    for (const TDocumentLinkRec& r : old) {
        TidaRecordBuffer rec(FTable);
        RecToRecord(r, rec.Data());
        ArchiveMemoryDb(FTable, Idt, rec.Data(), nullptr);
    }
    return true;
}

bool TDocumentLinkTable::MoveDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt)
{
    return RekeyDocLinks(OldIdt, NewIdt, false);
}

bool TDocumentLinkTable::CopyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt)
{
    return RekeyDocLinks(OldIdt, NewIdt, true);
}

bool TDocumentLinkTable::RekeyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt, bool Keep)
{
    FError.clear();
    const auto work = WorkInRange();
    if (!FTable) {
        FError = TIdaFile::GetLastErrorStr();
        return false;
    }
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db || !db->TransactionStart(false)) {
        FError = db ? db->GetLastErrorText() : FTable->GetLastErrorText();
        return false;
    }
    bool ok = ApplyObjectRange(OldIdt);
    TDocumentLinkRecs links = ok ? ReadRange(ok) : TDocumentLinkRecs();
    if (ok && !Keep && !links.isEmpty())
        ok = FTable->Clear();
    FTable->RangeClear();
    for (qsizetype i = 0; ok && i < links.size(); ++i) {
        TidaRecordBuffer rec(FTable);
        TDocumentLinkRec moved = links[i];
        moved.Idt = NewIdt;
        RecToRecord(moved, rec.Data());
        ok = FTable->RecordAdd(rec.Data());
    }
    if (!ok)
        FError = FTable->GetLastErrorText();
    if (ok && !db->TransactionCommit()) {
        ok = false;
        FError = db->GetLastErrorText();
    }
    if (!ok) {
        if (db->TransactionInProgress())
            db->TransactionRollback();
        if (FError.isEmpty())
            FError = Keep ? QStringLiteral("Odkazy dokumentů se nepodařilo zkopírovat")
                          : QStringLiteral("Odkazy dokumentů se nepodařilo přesunout");
        return false;
    }
    // The change stands: the old rows went as one (unless kept), the new
    // ones came one by one.
    for (const TDocumentLinkRec& r : links) {
        TidaRecordBuffer old(FTable), moved(FTable);
        RecToRecord(r, old.Data());
        RecToRecord({NewIdt, r.Doc, r.History}, moved.Data());
        if (!Keep)
            ArchiveMemoryDb(FTable, OldIdt, old.Data(), nullptr);
        ArchiveMemoryDb(FTable, NewIdt, nullptr, moved.Data());
    }
    return true;
}

QString TDocumentLinkTable::GetLastErrorStr() const
{
    return FError;
}
