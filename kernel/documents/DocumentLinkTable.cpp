/*
 * Keeps the links between objects and documents as table rows, under two indexes that hold the
 * same six key fields, one led by the object and the other by the document. Readers set a range
 * over one of the indexes and copy the rows out, while writers change rows and hand their before
 * and after images to the archive. Changes run through InTransaction collect their rows first and
 * archive them only after the commit. A second table, the base name with the suffix L, lists the
 * link sites; it is read at the first lookup into FLinkTable, and FLinkCache follows it entry by
 * entry. Methods that touch the rows take a guard from Work or WorkInRange first and test FTable
 * under it.
 */
#include "kernel/documents/DocumentLinkTable.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/documents/ArchiveMemory.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaTypes.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLinkTable.h"

#include <QElapsedTimer>

#include <climits>

namespace {

const QString RegistryCaller = QStringLiteral("TDocumentLinkFile.Attach");
const QString IdtIndex = QStringLiteral("Idt");
// These names serve the field definitions, RecToRecord and SourceToRec. The index definitions
// spell the same names out in their field lists, so a renamed field has to change in both places.
const QString cKind = QStringLiteral("Kind"), cLevel = QStringLiteral("Level"), cSpecif = QStringLiteral("Specif"),
              cNumber = QStringLiteral("Number"), cDocSite = QStringLiteral("DocSite"),
              cDocId = QStringLiteral("DocId"), cCreationTime = QStringLiteral("CreationTime"),
              cCreationUser = QStringLiteral("CreationUser"), cUpdateTime = QStringLiteral("UpdateTime"),
              cUpdateUser = QStringLiteral("UpdateUser");

// Only the string fields pass a Size; numbers and times leave it at 0. Captions are decoded as
// UTF-8 because they contain letters outside ASCII.
TidaField F(const QString& Name, TidaFieldType Type, const char* Caption, uint16_t Size = 0)
{
    return TidaField::Make(Name, QString(), Type, Size, fmData, QString::fromUtf8(Caption));
}

// The key of a link of the object: its identifier, then the site and number.
QVariantList LinkKey(const TGrfIdt& Idt, const QString& Site, int32_t Id)
{
    // The values follow the field list of the index Idt, so this key fits only while that index is
    // active. Kind and Level are widened to uint32_t, the same type RecToRecord writes.
    return {uint32_t(Idt.Kind), uint32_t(Idt.Level), Idt.Specif, Idt.Number, Site, Id};
}

// The bounds of every link: the empty site's lowest number and the last
// site's highest.
const QString HighestSite = QStringLiteral("ŽŽŽ");

// The bounds of every object identifier.
TGrfIdt LowestIdt()
{
    // The signed parts start at -2147483647, which is INT_MIN + 1, so the lower bound mirrors
    // INT_MAX in HighestIdt.
    TGrfIdt i;
    i.Kind = 0;
    i.Level = 0;
    i.Specif = -2147483647;
    i.Number = -2147483647;
    return i;
}
TGrfIdt HighestIdt()
{
    TGrfIdt i;
    // 255 and 65535 are the largest values of the uint8_t and uint16_t to which SourceToRec
    // narrows Kind and Level, so no stored object sorts above this bound.
    i.Kind = 255;
    i.Level = 65535;
    i.Specif = INT_MAX;
    i.Number = INT_MAX;
    return i;
}

// The key of a document's link over the index "Doc".
QVariantList DocKey(const TDocumentLink& Doc, const TGrfIdt& Idt)
{
    // The same six values as LinkKey, with the document in front. Holding the document fixed and
    // running Idt from LowestIdt to HighestIdt therefore covers one unbroken stretch of rows.
    return {Doc.Site, int32_t(Doc.Id), uint32_t(Idt.Kind), uint32_t(Idt.Level), Idt.Specif, Idt.Number};
}

TidaTableInfo StoreInfo(TidaFileType Type, TVersion Version, int32_t RecordSize)
{
    TidaTableInfo info = TidaTableInfo::Make(Type, Version, RecordSize);
    // Owner and application name are filled in only when an Asc is there; otherwise they stay as
    // Make left them.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
    }
    return info;
}

const QString cName = QStringLiteral("Name"), cDatabaseName = QStringLiteral("DatabaseName"),
              cTableName = QStringLiteral("TableName"), cPassword = QStringLiteral("Password");

// Without an installed conversion a head table of the current layout
// passes and an older one is refused.
bool NoConversion(const QString& SessionName, const QString& DatabaseName, const QString& BaseName, QString& ErrorText,
                  const QString& Password)
{
    // An empty text together with a false result makes the caller refuse the table without showing
    // a message.
    ErrorText.clear();
    // Map and its Ida are used here without a test because DocumentLinkOpenOptions calls this only
    // after CheckMapInterfaces has passed for cmiIda.
    const IidaTablePtr head = Map->GetIda()->TableOpen(SessionName, DatabaseName, BaseName, Password);
    if (!head)
        return false;
    const TVersion version = head->GetTableInfo().Version;
    head->Close();
    // Major and minor are packed into one number so that a single comparison orders them: 2.7
    // gives 519 and is refused, 2.8 gives 520 and passes, 3.0 gives 768 and passes.
    return version.Major * 256 + version.Minor > 2 * 256 + 7;
}

// A leading '<' marks a table held in memory. The test for restructuring in
// DocumentLinkOpenOptions is wider and reacts to a '<' anywhere in the name.
bool InMemory(const QString& BaseName)
{
    return BaseName.startsWith(QLatin1Char('<'));
}

bool IsApplic(const QString& SessionName)
{
    return SessionName.compare(QStringLiteral("applic"), Qt::CaseInsensitive) == 0;
}

} // namespace

const TidaFields& DocumentLinkFields()
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid. The record size is given separately, as DocumentLinkRecordSize in
    // DocumentLinkTableInfo, so a change of fields concerns that constant as well.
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
    // Both indexes list all six key fields, only in a different order. ExistLink relies on this to
    // look up a complete link through whichever of them is active.
    static const TidaIndices indices{
        TidaIndex::Make(IdtIndex, QStringLiteral("Kind;Level;Specif;Number;DocSite;DocId"), QStringLiteral("Objekt"),
                        true, true, false, false),
        TidaIndex::Make(QStringLiteral("Doc"), QStringLiteral("DocSite;DocId;Kind;Level;Specif;Number"),
                        QStringLiteral("Dokumenty"), false, true, false, false)};
    return indices;
}

const TidaFields& DocumentLinkSiteFields()
{
    // The site name has the same length, 16, as the DocSite field of a link row, so a name that
    // fits here fits there too.
    static const TidaFields fields{F(cName, idaAnsiString, "Úložiště", 16),
                                   F(cDatabaseName, idaAnsiString, "Databáze", 64),
                                   F(cTableName, idaAnsiString, "Tabulka", 250),
                                   F(cPassword, idaAnsiString, "Heslo", 64)};
    return fields;
}

const TidaIndices& DocumentLinkSiteIndices()
{
    static const TidaIndices indices{TidaIndex::Make(cName, cName, QString::fromUtf8("Úložiště"), true, true, false,
                                                     false)};
    return indices;
}

QString DocumentStoreTableName(const QString& BaseName, const QString& Suffix)
{
    // The suffix goes inside the closing bracket, so the result still counts as a memory table:
    // "<Docs>" with "X" becomes "<DocsX>", while a plain "Docs" becomes "DocsX".
    if (InMemory(BaseName) && BaseName.endsWith(QLatin1Char('>')))
        return BaseName.left(BaseName.size() - 1) + Suffix + QLatin1Char('>');
    return BaseName + Suffix;
}

QString DocumentLinkTableName(const QString& BaseName)
{
    return DocumentStoreTableName(BaseName, QStringLiteral("X"));
}

TidaTableInfo DocumentLinkTableInfo()
{
    return StoreInfo(ftDocumentLink, DocumentLinkTableVersion, DocumentLinkRecordSize);
}

// While this is empty, DocumentLinkOpenOptions falls back to NoConversion.
TDocumentStoreConverter TDocumentLinkTable::Converter;
// Called, when set, inside the transaction after the old rows are gone and before the new ones are
// added. A std::exception thrown from it ends in a rollback of the whole change.
std::function<void()> TDocumentLinkTable::BeforeRowsAdded;

// Decides whether the table may be opened and with which options. It returns false with Error
// still at its default when the interfaces are missing, and with idaTblTestVersionDataFailed when
// the conversion refuses; Options is filled only on success.
bool DocumentLinkOpenOptions(const QString& SessionName, const QString& DatabaseName, const QString& BaseName,
                             const QString& Password, bool CanCreate, TidaTableOpenOptions& Options,
                             TIdaError& Error)
{
    Error = TIdaError();
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return false;
    const IidaManagerPtr ida = Map->GetIda();
    // In the application's own session only the application's proxy
    // databases are restructured (and converted).
    bool restructure = !BaseName.contains(QLatin1Char('<'));
    // For other sessions, and when there is no Asc to ask, the answer taken from the name stands.
    if (restructure && IsApplic(SessionName))
        if (const IAscPtr asc = Map->GetAsc())
            restructure = asc->IsProxy(DatabaseName);
    // A conversion is due only when the head table exists and its link table does not. Once the X
    // table is there the converter is not called again, and a database with neither table has
    // nothing to convert.
    if (restructure && !ida->TableExists(SessionName, DatabaseName, DocumentLinkTableName(BaseName))
        && ida->TableExists(SessionName, DatabaseName, BaseName)) {
        QString text;
        const TDocumentStoreConverter convert = TDocumentLinkTable::Converter ? TDocumentLinkTable::Converter
                                                                              : NoConversion;
        if (!convert(SessionName, DatabaseName, BaseName, text, Password)) {
            if (!text.isEmpty())
                MessageErrorFmt(QStringLiteral("Restrukturalizace dokumentace %s/%s:<br>%s"),
                                {DatabaseName, BaseName, text});
            Error = TIdaError(idaTblTestVersionDataFailed);
            return false;
        }
    }
    // Creating and restructuring are granted separately: CanCreate comes from the caller,
    // restructuring from the tests above.
    Options = IdaTableChecks();
    if (CanCreate)
        Options.Include(ooCanCreate);
    if (restructure)
        Options.Include(ooCanRestructure);
    if (InMemory(BaseName)) {
        Options.Include(ooInMemory);
        Options.Include(ooTemporary);
    }
    return true;
}

// ---------------------------------------------------------------- opening

std::shared_ptr<TDocumentLinkTable> TDocumentLinkTable::Open(const QString& SessionName,
                                                             const QString& DatabaseName, const QString& BaseName,
                                                             const QString& Password, bool CanCreate,
                                                             TIdaError& Error)
{
    return OpenAs<TDocumentLinkTable>(SessionName, DatabaseName, BaseName, Password, CanCreate, Error);
}

std::shared_ptr<TDocumentLinkTable> TDocumentLinkTable::Attach(const QString& SessionName,
                                                               const QString& DatabaseName, const QString& BaseName,
                                                               const QString& Password)
{
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    return AttachAs<TDocumentLinkTable>(SessionName, DatabaseName, BaseName, Password);
}

bool TDocumentLinkTable::TableDelete(const QString& SessionName, const QString& DatabaseName,
                                     const QString& BaseName)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    QElapsedTimer started;
    started.start();
    // The X table goes first, then the site list L; the head table BaseName is left alone, and a
    // missing table counts as deleted. The clock is not restarted between the two, so if the first
    // took the whole 3 ms, the second gets one attempt and its first refusal ends the method.
    for (const QString& table : {DocumentLinkTableName(BaseName), DocumentStoreTableName(BaseName, QStringLiteral("L"))})
        // A table another cursor is just letting go of may refuse for a
        // moment: retried for 3 ms from the start.
        while (ida->TableExists(SessionName, DatabaseName, table))
            if (!ida->TableDelete(SessionName, DatabaseName, table) && started.elapsed() >= 3)
                return false;
    return true;
}

void TDocumentLinkTable::Install()
{
    InstallAs<TDocumentLinkTable>();
}

IDocumentLinkFilePtr TDocumentLinkTable::Duplicate()
{
    // The copy opens the same table under the same session and password, with CanCreate false so
    // that it cannot bring a new table into being. The error stays local and its reason is not
    // passed on.
    TIdaError error;
    return OpenAs<TDocumentLinkTable>(GetSessionName(), GetDatabaseName(), FBaseName, GetPassword(), false, error);
}

// Stamps the creation and the update with the same user and time. Without a SysAdmin the user is
// 0, the value AddLink takes as not filled in; without an Asc the time comes from Now().
THistoryRec TDocumentLinkTable::NewHistory()
{
    THistoryRec h;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    h.CreationUser = h.UpdateUser = admin ? admin->ActiveUser() : 0;
    h.CreationTime = h.UpdateTime = asc ? asc->ServerTime() : Now();
    return h;
}

// ---------------------------------------------------------------- rows

void TDocumentLinkTable::RecToRecord(const TDocumentLinkRec& Rec, void* Record) const
{
    // This and SourceToRec must cover the same fields. Moved, copied and archived rows are rebuilt
    // from TDocumentLinkRec, so a field handled in only one of the two would be lost on the way.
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
    return SourceToRec(*FTable, Record);
}

// Takes the source as a parameter and uses no member, so it can read a record of any data source
// that has the ten link fields.
TDocumentLinkRec TDocumentLinkTable::SourceToRec(IidaDataSource& Source, const void* Record)
{
    TDocumentLinkRec r;
    r.Idt.Kind = uint8_t(Source.GetValue(Record, cKind).toUInt());
    r.Idt.Level = uint16_t(Source.GetValue(Record, cLevel).toUInt());
    r.Idt.Specif = Source.GetValue(Record, cSpecif).toInt();
    r.Idt.Number = Source.GetValue(Record, cNumber).toInt();
    r.Doc.Site = Source.GetValue(Record, cDocSite).toString();
    r.Doc.Id = Source.GetValue(Record, cDocId).toInt();
    r.History.CreationTime = Source.GetValue(Record, cCreationTime).toDouble();
    r.History.CreationUser = Source.GetValue(Record, cCreationUser).toUInt();
    r.History.UpdateTime = Source.GetValue(Record, cUpdateTime).toDouble();
    r.History.UpdateUser = Source.GetValue(Record, cUpdateUser).toUInt();
    return r;
}

bool TDocumentLinkTable::ApplyObjectRange(const TGrfIdt& Idt)
{
    // The index is set before the range because the key values are given in its order. With the
    // object fixed, the bounds run from the empty site and INT_MIN to HighestSite and INT_MAX.
    // Index and range both stay in force afterwards, and callers count, read or clear within them.
    FTable->SetActiveIndex(IdtIndex);
    return FTable->RangeApplyF(LinkKey(Idt, QString(), INT_MIN), LinkKey(Idt, HighestSite, INT_MAX));
}

bool TDocumentLinkTable::ApplyDocRange(const TDocumentLink& Doc)
{
    // For document 5 of site A the range runs from (A, 5, 0, 0, ...) to (A, 5, 255, 65535, ...),
    // which takes in the rows of the objects linked to it and no other document.
    FTable->SetActiveIndex(QStringLiteral("Doc"));
    return FTable->RangeApplyF(DocKey(Doc, LowestIdt()), DocKey(Doc, HighestIdt()));
}

TDocumentLinkRecs TDocumentLinkTable::ReadRange(bool& Ok)
{
    TDocumentLinkRecs recs;
    // The record count covers only the range in force, so the caller has to apply one first. Rows
    // read before a failure are still returned, which is why callers must look at Ok before using
    // them.
    Ok = ReadCountedRecords(FTable->GetRecordCount(), [&](const void* Rec) { recs << RecordToRec(Rec); });
    return recs;
}

// ---------------------------------------------------------------- reading links

TDocumentLinkRecs TDocumentLinkTable::ReadDocRecs(const TGrfIdt& Idt)
{
    // The guard is held in a named local so that it lasts until the method returns; an unnamed one
    // would end with this statement.
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return {};
    bool ok = false;
    TDocumentLinkRecs recs = ReadRange(ok);
    // A reading that breaks off yields no rows instead of some of them. An empty list can
    // therefore mean no links, a closed table or a failed reading.
    return ok ? recs : TDocumentLinkRecs();
}

TDocumentLinks TDocumentLinkTable::ReadDocLinks(const TGrfIdt& Idt)
{
    TDocumentLinks links;
    for (const TDocumentLinkRec& r : ReadDocRecs(Idt))
        links << r.Doc;
    return links;
}

QList<TGrfIdt> TDocumentLinkTable::ReadObjectLinks(const TDocumentLink& Doc)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyDocRange(Doc))
        return {};
    bool ok = false;
    QList<TGrfIdt> idts;
    // ReadRange runs once, before the first pass, so ok is already settled when the loop begins
    // and is judged after it.
    for (const TDocumentLinkRec& r : ReadRange(ok))
        idts << r.Idt;
    return ok ? idts : QList<TGrfIdt>();
}

TDocumentClips TDocumentLinkTable::ReadClips(const TGrfIdt& Idt)
{
    TDocumentClips clips;
    // The site names are resolved after ReadDocRecs has returned. A site missing from the list
    // still gives a clip, with an empty table name.
    for (const TDocumentLinkRec& r : ReadDocRecs(Idt))
        clips << TDocumentClip{GetLinkSiteTableName(r.Doc.Site), int32_t(r.Doc.Id)};
    return clips;
}

bool TDocumentLinkTable::ExistLink(const TGrfIdt& Idt, const TDocumentLink& Doc)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // Both indexes hold the six fields, each in its own order.
    const bool byDoc = FTable->GetActiveIndex().compare(QStringLiteral("Doc"), Qt::CaseInsensitive) == 0;
    // Whichever key is chosen, it is complete and names a single link. The active index is left as
    // found, and any index other than Doc gets the key in the order of Idt.
    return FTable->SeekF(byDoc ? DocKey(Doc, Idt) : LinkKey(Idt, Doc.Site, int32_t(Doc.Id)), true);
}

bool TDocumentLinkTable::AnyDoc(const TGrfIdt& Idt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return false;
    return FTable->GetRecordCount() > 0;
}

bool TDocumentLinkTable::AnyObject(const TDocumentLink& Doc)
{
    return CountObjects(Doc) > 0;
}

int TDocumentLinkTable::Count()
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    // A range left from an earlier call would limit the count to its own rows, so it is dropped
    // first.
    FTable->RangeClear();
    return FTable->GetRecordCount();
}

int TDocumentLinkTable::CountObjects(const TDocumentLink& Doc)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyDocRange(Doc))
        return 0;
    return FTable->GetRecordCount();
}

// ---------------------------------------------------------------- writing links

bool TDocumentLinkTable::AddLink(const TGrfIdt& Idt, const TDocumentLink& Doc, const THistoryRec& History)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // A history of users 0 is this user's now; a copied one stays as it is.
    THistoryRec history = History;
    const THistoryRec now = NewHistory();
    // Creation and update are judged apart, and the time always goes with its user. A history with
    // CreationUser 7 and UpdateUser 0 keeps its creation pair and takes only the update pair from
    // now.
    if (history.CreationUser == 0) {
        history.CreationUser = now.CreationUser;
        history.CreationTime = now.CreationTime;
    }
    if (history.UpdateUser == 0) {
        history.UpdateUser = now.UpdateUser;
        history.UpdateTime = now.UpdateTime;
    }
    TidaRecordBuffer rec(FTable);
    RecToRecord({Idt, Doc, history}, rec.Data());
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    // The archive takes the old image first and the new one second; a null old image means an
    // added row, a null new one a deleted row. A row the table refused never gets here.
    ArchiveMemoryDb(FTable, Idt, nullptr, rec.Data());
    return true;
}

// Expects the caller to hold the guard and to have tested FTable. All rows of one call share one
// stamp, and a refused row is skipped without stopping the rest; the result counts the rows really
// added.
int TDocumentLinkTable::AddStamped(const TGrfIdt& Idt, const TDocumentLinks& Docs)
{
    const THistoryRec history = NewHistory();
    int added = 0;
    for (const TDocumentLink& d : Docs) {
        TidaRecordBuffer rec(FTable);
        RecToRecord({Idt, d, history}, rec.Data());
        if (!FTable->RecordAdd(rec.Data()))
            continue;
        ArchiveMemoryDb(FTable, Idt, nullptr, rec.Data());
        ++added;
    }
    return added;
}

bool TDocumentLinkTable::WriteDocLinks(const TGrfIdt& Idt, const TDocumentLinks& Docs)
{
    const auto work = Work();
    // One added row is enough: of three documents with one refused, two are added and the result
    // is true. An empty list, or one refused throughout, gives false.
    return FTable && AddStamped(Idt, Docs) > 0;
}

bool TDocumentLinkTable::WriteDocLinks(const TGrfIdt& Idt, const QString& DocSite, const QList<int32_t>& Docs)
{
    TDocumentLinks links;
    for (const int32_t id : Docs)
        links << TDocumentLink{DocSite, id};
    return WriteDocLinks(Idt, links);
}

bool TDocumentLinkTable::WriteObjectLinks(const TDocumentLink& Doc, const QList<TGrfIdt>& Idts)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The counts are not examined here, so true says that the table was open and not that every
    // row was added.
    for (const TGrfIdt& idt : Idts)
        AddStamped(idt, {Doc});
    return true;
}

// Runs Change between start and commit and turns a false result, a std::exception or a failed
// commit into a rollback. After a failure FError is never empty: it holds the text of the table,
// database or exception, or else FailureText.
bool TDocumentLinkTable::InTransaction(const std::function<bool()>& Change, const QString& FailureText)
{
    FError.clear();
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (!db || !db->TransactionStart(false)) {
        FError = db ? db->GetLastErrorText() : TIdaFile::GetLastErrorStr();
        if (FError.isEmpty())
            FError = FailureText;
        return false;
    }
    bool ok = false;
    try {
        ok = Change();
        // The table's error text is taken at once, before the rollback below works on the same
        // database.
        if (!ok)
            FError = FTable->GetLastErrorText();
    } catch (const std::exception& e) {
        FError = ExceptionText(e);
    }
    if (ok && !db->TransactionCommit()) {
        ok = false;
        FError = db->GetLastErrorText();
    }
    if (!ok) {
        // After a failed commit the transaction may already have ended, so the rollback is made
        // only if one is still in progress.
        if (db->TransactionInProgress())
            db->TransactionRollback();
        if (FError.isEmpty())
            FError = FailureText;
    }
    return ok;
}

bool TDocumentLinkTable::UpdateDocLinks(const TGrfIdt& Idt, const QString& Topic, const QString& DocSite,
                                        const QList<int32_t>& Docs)
{
    // The documents within the topic come from the stores, before the
    // change starts.
    const TDocumentObjectRecs current = ReadDocs(Idt, AllDocumentTypes, Topic);
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    // The lookups below use full keys of the index Idt and must see the whole table, so no older
    // range may remain.
    FTable->RangeClear();
    FTable->SetActiveIndex(IdtIndex);
    // Filled inside the transaction and archived only after the commit, so a change that was
    // rolled back leaves nothing in the archive.
    TDocumentLinkRecs deleted, added;
    const bool ok = InTransaction(
        [&] {
            // Only documents found within the topic can lose their link; links outside it stay.
            // With current documents 1, 2, 3 and wanted 2, 4, all of one site, 1 and 3 are
            // deleted, 2 keeps its row and 4 is added.
            for (const TDocumentObjectRec& d : current) {
                if (Docs.contains(int32_t(d.Head.DocId)))
                    continue;
                TidaRecordBuffer rec(FTable);
                // The find also places the table on the row that RecordDelete then removes, so
                // nothing may move the position between the two. A document with no link row of
                // its own is passed over.
                if (!FTable->RecordFindF(LinkKey(Idt, d.Site, d.Head.DocId), rec.Data(), true))
                    continue;
                const TDocumentLinkRec row = RecordToRec(rec.Data());
                if (!FTable->RecordDelete())
                    return false;
                deleted << row;
            }
            if (BeforeRowsAdded)
                BeforeRowsAdded();
            const THistoryRec history = NewHistory();
            for (const int32_t id : Docs) {
                const TDocumentLinkRec row{Idt, {DocSite, id}, history};
                // An existing link keeps its row with the old history, and a number repeated in
                // Docs is added only once.
                if (FTable->SeekF(LinkKey(Idt, DocSite, id), true) || added.contains(row))
                    continue;
                TidaRecordBuffer rec(FTable);
                RecToRecord(row, rec.Data());
                // Unlike in AddStamped, one refused row fails the whole change and takes back the
                // deletions as well.
                if (!FTable->RecordAdd(rec.Data()))
                    return false;
                added << row;
            }
            return true;
        },
        QStringLiteral("Odkazy dokumentů se nepodařilo aktualizovat"));
    if (!ok)
        return false;
    for (const TDocumentLinkRec& r : deleted) {
        TidaRecordBuffer rec(FTable);
        RecToRecord(r, rec.Data());
        ArchiveMemoryDb(FTable, Idt, rec.Data(), nullptr);
    }
    for (const TDocumentLinkRec& r : added) {
        TidaRecordBuffer rec(FTable);
        RecToRecord(r, rec.Data());
        ArchiveMemoryDb(FTable, Idt, nullptr, rec.Data());
    }
    return true;
}

bool TDocumentLinkTable::EditLink(const TGrfIdt& Idt, const TDocumentLink& OldDoc, const TDocumentLink& NewDoc)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->RangeClear();
    FTable->SetActiveIndex(IdtIndex);
    TidaRecordBuffer old(FTable);
    if (!FTable->RecordFindF(LinkKey(Idt, OldDoc.Site, int32_t(OldDoc.Id)), old.Data(), true))
        return false;
    // Starting from the stored row keeps the creation user and time; only the document and the
    // update stamp are replaced. The old buffer is left unchanged because the archive needs it as
    // the before image.
    TDocumentLinkRec row = RecordToRec(old.Data());
    row.Doc = NewDoc;
    const THistoryRec now = NewHistory();
    row.History.UpdateUser = now.UpdateUser;
    row.History.UpdateTime = now.UpdateTime;
    TidaRecordBuffer changed(FTable);
    RecToRecord(row, changed.Data());
    if (!FTable->RecordModify(changed.Data(), true))
        return false;
    ArchiveMemoryDb(FTable, Idt, old.Data(), changed.Data());
    return true;
}

bool TDocumentLinkTable::DeleteLink(const TGrfIdt& Idt, const TDocumentLink& Doc)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->RangeClear();
    FTable->SetActiveIndex(IdtIndex);
    TidaRecordBuffer rec(FTable);
    // The order matters: the find fills the buffer and positions the table, and the delete removes
    // that row. The buffer still holds the values for the archive afterwards.
    if (!FTable->RecordFindF(LinkKey(Idt, Doc.Site, int32_t(Doc.Id)), rec.Data(), true) || !FTable->RecordDelete())
        return false;
    ArchiveMemoryDb(FTable, Idt, rec.Data(), nullptr);
    return true;
}

namespace {

// The rows as records of Table, for the archive.
class TRecordsOf
{
public:
    TRecordsOf(const IidaDataSourcePtr& Table, int Count) : FTable(Table)
    {
        for (int i = 0; i < Count; ++i)
            FRecs.push_back(std::make_unique<TidaRecordBuffer>(Table));
    }
    void* operator[](qsizetype I) { return FRecs[size_t(I)]->Data(); }
    // The pointers lead into buffers owned by this object and hold only while it lives.
    QList<const void*> Pointers() const
    {
        QList<const void*> p;
        for (const auto& r : FRecs)
            p << r->Data();
        return p;
    }

private:
    // Declared before FRecs, so on destruction the buffers go first and this hold on the table is
    // released after them.
    IidaDataSourcePtr FTable;
    std::vector<std::unique_ptr<TidaRecordBuffer>> FRecs;
};

} // namespace

bool TDocumentLinkTable::DeleteDocLinks(const TGrfIdt& Idt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(Idt))
        return false;
    bool ok = false;
    const TDocumentLinkRecs old = ReadRange(ok);
    // Clear works within the range set above; without it the table would lose the links of every
    // object. The rows are read beforehand because the archive needs them after they are gone, and
    // an empty range skips the deletion.
    if (!ok || (!old.isEmpty() && !FTable->Clear()))
        return false;
    if (old.isEmpty())
        return true;
    TRecordsOf recs(FTable, int(old.size()));
    for (qsizetype i = 0; i < old.size(); ++i)
        RecToRecord(old[i], recs[i]);
    ArchiveMemoryDbArray(FTable, Idt, recs.Pointers(), {});
    return true;
}

bool TDocumentLinkTable::DeleteObjectLinks(const TDocumentLink& Doc)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyDocRange(Doc))
        return false;
    bool ok = false;
    const TDocumentLinkRecs old = ReadRange(ok);
    if (!ok || (!old.isEmpty() && !FTable->Clear()))
        return false;
    // Archived one by one, since each row belongs to a different object and an archive call takes
    // a single identifier.
    for (const TDocumentLinkRec& r : old) {
        TidaRecordBuffer rec(FTable);
        RecToRecord(r, rec.Data());
        ArchiveMemoryDb(FTable, r.Idt, rec.Data(), nullptr);
    }
    return true;
}

void TDocumentLinkTable::ClearLinks(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt)
{
    const auto work = WorkInRange();
    if (!FTable)
        return;
    // The bounds compare as whole keys, Kind first. From Kind 1, Level 5 to Kind 2, Level 0 the
    // range also takes in Kind 1, Level 9. The rows go without an archive entry, and the caller
    // gets no result.
    FTable->SetActiveIndex(IdtIndex);
    if (FTable->RangeApplyF(LinkKey(MinIdt, QString(), INT_MIN), LinkKey(MaxIdt, HighestSite, INT_MAX))
        && FTable->GetRecordCount() > 0)
        FTable->Clear();
}

// ---------------------------------------------------------------- the object's documents

int TDocumentLinkTable::CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic)
{
    // A narrower type mask or topic can be judged only from the documents themselves, so it goes
    // through ReadDocs. The unrestricted question is answered from the number of link rows alone.
    if (DocTypes != AllDocumentTypes || Topic != QStringLiteral("*"))
        return int(ReadDocs(Idt, DocTypes, Topic).size());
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
    // Declared outside the lambda because the rows are needed again for the archive once the
    // transaction is over.
    TDocumentLinkRecs links;
    const bool ok = InTransaction(
        [&] {
            bool done = ApplyObjectRange(OldIdt);
            // ReadRange writes its success back into done, so a failed reading stops the steps
            // that follow.
            links = done ? ReadRange(done) : TDocumentLinkRecs();
            if (done && !Keep && !links.isEmpty())
                done = FTable->Clear();
            // Must come after Clear, which is meant to remove only the old object's rows, and
            // before the adding, since the new rows belong outside that range.
            FTable->RangeClear();
            if (done && BeforeRowsAdded)
                BeforeRowsAdded();
            for (qsizetype i = 0; done && i < links.size(); ++i) {
                TidaRecordBuffer rec(FTable);
                // Only the identifier changes; the document and its history travel with the row,
                // for a copy as well as for a move.
                TDocumentLinkRec moved = links[i];
                moved.Idt = NewIdt;
                RecToRecord(moved, rec.Data());
                done = FTable->RecordAdd(rec.Data());
            }
            return done;
        },
        Keep ? QStringLiteral("Odkazy dokumentů se nepodařilo zkopírovat")
             : QStringLiteral("Odkazy dokumentů se nepodařilo přesunout"));
    if (!ok)
        return false;
    // The change stands: the old rows went as one (unless kept), the new
    // ones came one by one.
    if (!Keep && !links.isEmpty()) {
        TRecordsOf old(FTable, int(links.size()));
        for (qsizetype i = 0; i < links.size(); ++i)
            RecToRecord(links[i], old[i]);
        ArchiveMemoryDbArray(FTable, OldIdt, old.Pointers(), {});
    }
    for (const TDocumentLinkRec& r : links) {
        TidaRecordBuffer moved(FTable);
        RecToRecord({NewIdt, r.Doc, r.History}, moved.Data());
        ArchiveMemoryDb(FTable, NewIdt, nullptr, moved.Data());
    }
    return true;
}

QString TDocumentLinkTable::GetLastErrorStr() const
{
    // Only InTransaction, RekeyDocLinks and WriteLinkTable set this text. The other methods leave
    // it alone, so after one of them it may still describe an earlier call.
    return FError;
}

// ---------------------------------------------------------------- link sites

IidaTablePtr TDocumentLinkTable::OpenSiteTable(bool Create)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return nullptr;
    TidaTableOpenOptions options = IdaTableChecks();
    if (InMemory(FBaseName)) {
        options.Include(ooInMemory);
        options.Include(ooTemporary);
    } else {
        options.Include(ooCanRestructure);
    }
    // Reading passes false, so looking up a site does not create a missing list; WriteLinkTable
    // passes true.
    if (Create)
        options.Include(ooCanCreate);
    return ida->TableOpen(GetSessionName(), GetDatabaseName(), DocumentStoreTableName(FBaseName, QStringLiteral("L")),
                          GetPassword(), DocumentLinkSiteFields(), DocumentLinkSiteIndices(),
                          StoreInfo(ftDocumentLinkTable, DocumentLinkTableVersion, DocumentLinkSiteRecordSize),
                          options, nullptr, nullptr);
}

namespace {

struct TSiteRows
{
    QList<TIdaFullName> Tables;
    QStringList Names;
};

// Every row of an open link-site table in the order of the names.
bool ReadSiteRows(const IidaTablePtr& Table, TSiteRows& Rows)
{
    const int count = Table->GetRecordCount();
    if (count <= 0)
        return true;
    const size_t size = size_t(Table->GetRecordSize());
    // One zeroed block holds all the records back to back. With a record size of 400, record 2
    // starts at byte 800.
    std::vector<char> buffer(size * size_t(count), 0);
    // The table has a single index, over Name, and this is what gives the rows their order.
    Table->ActivatePrimaryIndex();
    Table->First();
    const bool ok = Table->RecordsReadAll(buffer.data(), count, true, rdForward);
    for (int i = 0; i < count; ++i) {
        void* rec = buffer.data() + size * size_t(i);
        if (ok) {
            Rows.Names << Table->GetValue(rec, cName).toString();
            Rows.Tables << MakeIdaFullName(Table->GetValue(rec, cDatabaseName).toString(),
                                           Table->GetValue(rec, cTableName).toString(),
                                           Table->GetValue(rec, cPassword).toString());
        }
        // Done for each record, after a failed reading too. The values wanted have been copied
        // into Rows by then.
        Table->RecordNull(rec);
    }
    return ok;
}

} // namespace

std::shared_ptr<IObjLinkTable> TDocumentLinkTable::ReadLinkTable()
{
    const auto list = NewMapObject<TObjLinkDocSite>();
    // The list carries the name of its own base and is returned even when the site table cannot be
    // opened or read, then without links. LinkSiteIndex counts on this and uses the result without
    // a null test.
    list->SetTable(MakeIdaFullName(GetDatabaseName(), FBaseName, GetPassword()));
    const IidaTablePtr table = OpenSiteTable(false);
    if (!table)
        return list;
    TSiteRows rows;
    if (ReadSiteRows(table, rows)) {
        // The count is set first because the setters below address the entries by position.
        list->SetLinkCount(int(rows.Names.size()));
        for (int i = 0; i < rows.Names.size(); ++i) {
            list->SetLinkName(i, rows.Names[i]);
            list->SetLinkDatabaseName(i, rows.Tables[i].DatabaseName);
            list->SetLinkTableName(i, rows.Tables[i].TableName);
            list->SetLinkPassword(i, rows.Tables[i].Password);
        }
    }
    table->Close();
    return list;
}

bool TDocumentLinkTable::WriteLinkTable(const std::shared_ptr<IObjLinkTable>& Value)
{
    FError.clear();
    const IidaTablePtr table = OpenSiteTable(true);
    if (!table) {
        const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
        FError = ida ? ida->GetLastErrorText() : QString();
        return false;
    }
    const IidaDatabasePtr db = table->GetDatabase();
    TSiteRows old;
    std::vector<std::unique_ptr<TidaRecordBuffer>> oldRecs, newRecs;
    bool ok = db && db->TransactionStart(false);
    try {
        // The old rows are read before they are cleared, as they later serve as the before image.
        // The steps are chained, so none runs after an earlier one has failed.
        ok = ok && ReadSiteRows(table, old) && (old.Names.isEmpty() || table->Clear());
        if (ok && BeforeRowsAdded)
            BeforeRowsAdded();
        // A null Value adds nothing, so the call leaves an empty list behind.
        for (int i = 0; ok && Value && i < Value->GetLinkCount(); ++i) {
            newRecs.push_back(std::make_unique<TidaRecordBuffer>(table));
            void* rec = newRecs.back()->Data();
            table->SetValue(rec, cName, Value->GetLinkName(i));
            table->SetValue(rec, cDatabaseName, Value->GetLinkDatabaseName(i));
            table->SetValue(rec, cTableName, Value->GetLinkTableName(i));
            table->SetValue(rec, cPassword, Value->GetLinkPassword(i));
            ok = table->RecordAdd(rec);
        }
        if (!ok)
            FError = table->GetLastErrorText();
        if (ok && !db->TransactionCommit()) {
            ok = false;
            FError = db->GetLastErrorText();
        }
    } catch (const std::exception& e) {
        ok = false;
        FError = ExceptionText(e);
    }
    if (!ok) {
        if (db && db->TransactionInProgress())
            db->TransactionRollback();
        if (FError.isEmpty())
            FError = QStringLiteral("Seznam úložišť se nepodařilo zapsat");
        table->Close();
        return false;
    }
    // The old rows are turned back into records only after the commit, since only the archive
    // needs them; the new ones are still in the buffers they were added from.
    QList<const void*> oldPointers, newPointers;
    for (qsizetype i = 0; i < old.Names.size(); ++i) {
        oldRecs.push_back(std::make_unique<TidaRecordBuffer>(table));
        void* rec = oldRecs.back()->Data();
        table->SetValue(rec, cName, old.Names[i]);
        table->SetValue(rec, cDatabaseName, old.Tables[i].DatabaseName);
        table->SetValue(rec, cTableName, old.Tables[i].TableName);
        table->SetValue(rec, cPassword, old.Tables[i].Password);
        oldPointers << rec;
    }
    for (const auto& r : newRecs)
        newPointers << r->Data();
    // The site list belongs to no single object, so a default identifier stands in its place.
    ArchiveMemoryDbArray(table, TGrfIdt(), oldPointers, newPointers);
    // The buffers were made for this table, so they are released before it is closed.
    newRecs.clear();
    oldRecs.clear();
    table->Close();
    return true;
}

int TDocumentLinkTable::LinkSiteIndex(const QString& Site)
{
    if (!FLinkTable) {
        // The list and the cache are made together with one entry for each link, so an index from
        // LinkIndex fits both. A name that is not in the list gives a negative index, which
        // callers must test.
        FLinkTable = ReadLinkTable();
        FLinkCache = QList<TLinkCacheEntry>(FLinkTable->GetLinkCount());
    }
    return FLinkTable->LinkIndex(Site);
}

std::shared_ptr<IDocumentSiteFile> TDocumentLinkTable::CachedLinkSite(int Index)
{
    // The index must come from LinkSiteIndex, which fills the cache. An opening is tried once: a
    // store stays in Site, and a failure stays in Result and blocks further attempts until
    // ReleaseLinkSites.
    TLinkCacheEntry& entry = FLinkCache[Index];
    if (!entry.Site && entry.Result.Number == idaNone)
        entry.Site = OpenSiteStore(FLinkTable->GetLinks(Index).Table, entry.Result);
    return entry.Site;
}

std::shared_ptr<IDocumentSiteFile> TDocumentLinkTable::OpenSiteStore(const TIdaFullName&, TIdaError& Error)
{
    // CachedLinkSite stores this error in the entry, so the site is not asked for again.
    Error = TIdaError(idaNotImplemented);
    return nullptr;
}

TIdaFullName TDocumentLinkTable::GetLinkSiteTableName(const QString& Site)
{
    // An empty site name means this table's own base, so the site list is not read at all.
    if (Site.isEmpty())
        return MakeIdaFullName(GetDatabaseName(), FBaseName, GetPassword());
    const int i = LinkSiteIndex(Site);
    return i < 0 ? TIdaFullName() : FLinkTable->GetLinks(i).Table;
}

TIdaError TDocumentLinkTable::GetLinkSiteResult(const QString& Site)
{
    if (Site.isEmpty())
        return FDocResult;
    const int i = LinkSiteIndex(Site);
    // Reports what the entry holds without opening the site; an unknown name gives idaError.
    return i < 0 ? TIdaError(idaError) : FLinkCache[i].Result;
}

void TDocumentLinkTable::ReleaseLinkSites()
{
    // Both go together, as cache entries have meaning only beside the list they were made for. The
    // next lookup reads the list again, and with it the changes made by WriteLinkTable.
    FLinkCache.clear();
    FLinkTable.reset();
}
