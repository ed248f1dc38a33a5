/*
 * Stores documents in three tables: heads, the contents cut into numbered parts, and topics. An
 * operation normally loads the head, derives the number of parts from its Size, and walks the
 * parts while progress is shown and can be interrupted. Writers work on one document at a time
 * inside a transaction and an archive mark; the mark is kept only after the commit. Changes are
 * told to the archive as pairs of old and new records. The cursors are shared by the methods, so
 * each lookup chooses its index first, and those that leave the primary one put it back.
 */
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/documents/store/DocumentReads.h"
#include "kernel/documents/store/DocumentStoreLinks.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/documents/ArchiveMemory.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaTypes.h"
#include "platform/engine/SqlLiterals.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <climits>
#include <vector>

namespace {

// The captions and messages are Czech literals in UTF-8, so they are decoded explicitly here
// instead of relying on a default conversion.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

const QString cTerminate = u("Chcete skutečně přerušit průběh?");
const QString cApplic = QStringLiteral("applic");
const QString cPrimary = QStringLiteral("DocId");
const int cQueryTimeout = 60000;

// One constant serves each stored column in the table definitions and in the record conversions,
// so a name changed here changes in both. DocId and Crc occur in the head table and in the part
// table alike.
const QString fDocId = QStringLiteral("DocId"), fTopic = QStringLiteral("Topic"),
              fSourceName = QStringLiteral("SourceName"), fDocType = QStringLiteral("DocType"),
              fCaption = QStringLiteral("Caption"), fAcquisitionDate = QStringLiteral("AcquisitionDate"),
              fSize = QStringLiteral("Size"), fCrc = QStringLiteral("Crc"), fComment = QStringLiteral("Comment"),
              fCreationTime = QStringLiteral("CreationTime"), fCreationUser = QStringLiteral("CreationUser"),
              fUpdateTime = QStringLiteral("UpdateTime"), fUpdateUser = QStringLiteral("UpdateUser"),
              fPart = QStringLiteral("Part"), fCompress = QStringLiteral("Compress"), fData = QStringLiteral("Data"),
              fCode = QStringLiteral("Code"), fText = QStringLiteral("Text");

TidaField F(const QString& Name, const char* OldName, TidaFieldType Type, const char* Caption, uint16_t Size = 0,
            TidaFieldMode Mode = fmData)
{
    return TidaField::Make(Name, QString::fromUtf8(OldName), Type, Size, Mode, u(Caption));
}

// Key lists the columns of the index separated by semicolons. The fixed false passed on between
// Unique and Descending is the same for all indices of the store.
TidaIndex I(const char* Name, const char* Key, const char* Caption, bool Primary, bool Unique,
            bool Descending = false)
{
    return TidaIndex::Make(QString::fromUtf8(Name), QString::fromUtf8(Key), u(Caption), Primary, Unique, false,
                           Descending);
}

// Only DocId varies, so a head and all parts of its document reach the archive under one identity.
TGrfIdt DocIdt(int32_t DocId)
{
    return TGrfIdt::Make(DocumentArchiveKind, 0, 0, DocId);
}

// Gives null when there is no Map, no archive, or an archive that does not implement the marks;
// the two helpers below then do nothing. The result is a plain pointer without ownership, meant to
// be used at once.
IArchiveMarks* ArchiveMarks()
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    return dynamic_cast<IArchiveMarks*>(archive.get());
}

void ArchiveMark()
{
    if (IArchiveMarks* marks = ArchiveMarks())
        marks->MemoryMark();
}

void ArchiveBackToMark()
{
    if (IArchiveMarks* marks = ArchiveMarks())
        marks->MemoryBackToMark();
}

// Marks the archive for the work of one document and takes it back to the
// mark on every way out but Keep: an error, an abort, an answer to skip.
class TArchiveMarkGuard
{
public:
    TArchiveMarkGuard() { ArchiveMark(); }
    ~TArchiveMarkGuard()
    {
        // Runs during stack unwinding too, so archive records made for a document that failed
        // halfway are taken back along with it.
        if (!FKept)
            ArchiveBackToMark();
    }
    TArchiveMarkGuard(const TArchiveMarkGuard&) = delete;
    TArchiveMarkGuard& operator=(const TArchiveMarkGuard&) = delete;
    // Call it last, after the commit has succeeded. A commit that throws then still leaves the
    // guard to take the archive back.
    void Keep() { FKept = true; }

private:
    bool FKept = false;
};

// Being noreturn, it may end a function that has a result, as in ReadPartDownloading, without a
// return statement after it.
[[noreturn]] void Raise(const QString& Fmt, const TVarRecs& Args = {})
{
    throw Exception(Format(Fmt, Args));
}

// The program's own exceptions carry their text as a QString, which is taken unchanged; for others
// the bytes of what() are read as UTF-8.
QString CurrentMessage(const std::exception& E)
{
    if (const auto* e = dynamic_cast<const Exception*>(&E))
        return e->Message();
    return QString::fromUtf8(E.what());
}

// The bytes of a stored blob.
QByteArray StreamBytes(const IStreamPtr& Stream)
{
    if (!Stream)
        return {};
    // A memory stream hands over its bytes directly, whatever its current position. Other streams
    // are measured by seeking to the end and then read from the start.
    if (TMemoryIStream* m = Stream->AsMemory())
        return m->Data();
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    // A negative size, as from a failed seek, becomes zero. The buffer is not initialised, which
    // is why the next steps must cut it to what was really read.
    QByteArray bytes(qsizetype(std::max<int64_t>(0, size)), Qt::Uninitialized);
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    // A short read leaves undefined bytes behind the data and a failed one may return a negative
    // count; the first are cut off and the second gives an empty array.
    bytes.truncate(qsizetype(std::max<int64_t>(0, Stream->Read(bytes.data(), bytes.size()))));
    return bytes;
}

// Measures by seeking to the end and then restores the position, so the caller's place in the
// stream is not lost. A null stream counts as empty, which the writers refuse.
int64_t StreamSize(const IStreamPtr& Stream)
{
    if (!Stream)
        return 0;
    const int64_t here = Stream->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    Stream->Seek(here, IStream::STREAM_SEEK_SET);
    return size;
}

// A transaction of the store's database for one document: rolled back on
// every way out but Commit. Inside a transaction of the caller's, the
// caller's decides.
class TDocTransaction
{
public:
    explicit TDocTransaction(IidaDatabasePtr Db) : FDb(std::move(Db))
    {
        // Without a database, or inside a transaction already running, the object owns nothing,
        // and Commit and Rollback then have no effect. Callers ask Own to learn whether a rollback
        // will really undo their work.
        if (!FDb || FDb->TransactionInProgress())
            return;
        // Throwing here happens before FOwn is set, and a destructor does not run for an object
        // whose constructor threw, so no rollback of a transaction that never started is tried.
        if (!FDb->TransactionStart(false))
            throw Exception(FDb->GetLastErrorText());
        FOwn = true;
    }
    ~TDocTransaction() { Rollback(); }
    TDocTransaction(const TDocTransaction&) = delete;
    TDocTransaction& operator=(const TDocTransaction&) = delete;

    void Commit()
    {
        if (!FOwn)
            return;
        // Ownership is dropped before the attempt, so the destructor does not roll back a second
        // time after the failure branch below has done it.
        FOwn = false;
        if (!FDb->TransactionCommit()) {
            // The text is fetched before the rollback, because a further database operation could
            // replace the last error.
            const QString error = FDb->GetLastErrorText();
            if (FDb->TransactionInProgress())
                FDb->TransactionRollback();
            throw Exception(error);
        }
    }
    void Rollback()
    {
        // May be called more than once: the first call clears FOwn, so the destructor that follows
        // an explicit rollback finds nothing to do.
        if (FOwn && FDb->TransactionInProgress())
            FDb->TransactionRollback();
        FOwn = false;
    }
    bool Own() const { return FOwn; }

private:
    IidaDatabasePtr FDb;
    bool FOwn = false;
};

// All three tables carry the same DocumentSiteTableVersion and differ in type and record size.
// Owner and application name stay as Make left them when there is no Asc.
TidaTableInfo StoreTableInfo(TidaFileType Type, int32_t RecordSize)
{
    TidaTableInfo info = TidaTableInfo::Make(Type, DocumentSiteTableVersion, RecordSize);
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
    }
    return info;
}

// Reads through the general data source by field name, so it serves both rows of the head table
// and rows of the query in ReadDocsSel. The calculated fields are not read.
TDocumentSiteRec HeadFrom(IidaDataSource& Table, const void* Rec)
{
    TDocumentSiteRec r;
    r.DocId = Table.GetValue(Rec, fDocId).toInt();
    r.Topic = Table.GetValue(Rec, fTopic).toInt();
    r.SourceName = Table.GetValue(Rec, fSourceName).toString();
    // A stored number at or above DocumentTypeCount becomes the last type, so the cast cannot
    // yield a value outside the known ones.
    r.DocType = TDocumentType(std::min<uint>(Table.GetValue(Rec, fDocType).toUInt(), DocumentTypeCount - 1));
    r.Caption = Table.GetValue(Rec, fCaption).toString();
    r.AcquisitionDate = Table.GetValue(Rec, fAcquisitionDate).toDouble();
    r.Size = Table.GetValue(Rec, fSize).toLongLong();
    r.Crc = Table.GetValue(Rec, fCrc).toUInt();
    r.Comment = Table.GetValue(Rec, fComment).toString();
    r.History.CreationTime = Table.GetValue(Rec, fCreationTime).toDouble();
    r.History.CreationUser = Table.GetValue(Rec, fCreationUser).toUInt();
    r.History.UpdateTime = Table.GetValue(Rec, fUpdateTime).toDouble();
    r.History.UpdateUser = Table.GetValue(Rec, fUpdateUser).toUInt();
    return r;
}

} // namespace

// ---------------------------------------------------------------- tables

const TidaFields& DocumentSiteFields()
{
    // Built on the first call, so the list does not depend on the order in which global objects of
    // different source files are initialised. The length 64 of SourceName is the same limit that
    // UniqueDocName keeps to. The fields marked fmCalculated are neither written by HeadToRecord
    // nor read by HeadFrom.
    static const TidaFields fields{
        F(fDocId, "Order", idaInt32, "Číslo dokumentu"),
        F(fTopic, "", idaInt32, "Téma"),
        F(fSourceName, "Link", idaAnsiString, "Jméno souboru", 64),
        F(fDocType, "", idaByte, "Typ dokumentu"),
        F(fCaption, "Name", idaAnsiString, "Popis", 100),
        F(fAcquisitionDate, "ConversionDate", idaDateTime, "Datum zpracování"),
        F(fSize, "", idaInt64, "Velikost [B]"),
        F(fCrc, "", idaWord32, "CRC"),
        F(fComment, "", idaAnsiText, "Poznámka"),
        F(fCreationTime, "", idaDateTime, "Datum založení"),
        F(fCreationUser, "", idaWord32, "Založil"),
        F(fUpdateTime, "", idaDateTime, "Datum aktualizace"),
        F(fUpdateUser, "", idaWord32, "Aktualizoval"),
        F(QStringLiteral("FullName"), "", idaAnsiString, "Plné jméno", 0, fmCalculated),
        F(QStringLiteral("ObjectCount"), "", idaWord32, "Připojené objekty", 0, fmCalculated),
        F(QStringLiteral("Select"), "", idaBoolean, "Výběr", 0, fmCalculated),
        F(QStringLiteral("Picture"), "", idaPicture, "Obrázek", 0, fmCalculated)};
    return fields;
}

const TidaIndices& DocumentSiteIndices()
{
    // The Crc and SourceName indices are not unique: different contents may share a checksum, and
    // a topic may hold one name twice. The unique sorting indices end in DocId, which tells apart
    // documents with equal captions, types or dates. The two date indices are descending.
    static const TidaIndices indices{
        I("DocId", "DocId", "Číslo", true, true),
        I("Crc", "Crc", "Kontrolní součet", false, false),
        I("SourceName", "Topic;SourceName", "Jméno souboru", false, false),
        I("Caption", "Caption;DocId", "Popis", false, true),
        I("Type", "DocType;DocId", "Typ dokumentu", false, true),
        I("Date", "AcquisitionDate;DocId", "Zpracování dokumentu", false, true, true),
        I("TopicCaption", "Topic;Caption;DocId", "Popis", false, true),
        I("TopicType", "Topic;DocType;DocId", "Typ dokumentu", false, true),
        I("TopicDate", "Topic;AcquisitionDate;DocId", "Zpracování dokumentu", false, true, true)};
    return indices;
}

const TidaFields& DocumentPartFields()
{
    // Compress is kept for every part on its own, and Crc is a running checksum from part 0 up to
    // and including this part, not one of this part alone.
    static const TidaFields fields{F(fDocId, "Order", idaInt32, "Dokument"), F(fPart, "", idaInt32, "Část"),
                                   F(fCompress, "", idaBoolean, "Komprimováno"), F(fCrc, "", idaWord32, "CRC"),
                                   F(fData, "", idaBlob, "Data")};
    return fields;
}

const TidaIndices& DocumentPartIndices()
{
    // The key makes the parts of one document neighbours in ascending order, which ClearDoc uses
    // to delete them as one range. It also forbids two parts with the same number in a document.
    static const TidaIndices indices{I("DocId", "DocId;Part", "Pořadí", true, true)};
    return indices;
}

const TidaFields& DocumentTopicFields()
{
    // Text holds the whole path of a topic with levels parted by backslashes, so the 255
    // characters must be enough for the path and not just for its last level.
    static const TidaFields fields{F(fCode, "", idaInt32, "Číslo"), F(fText, "", idaAnsiString, "Název", 255)};
    return fields;
}

const TidaIndices& DocumentTopicIndices()
{
    // The unique Text index allows each path once and is what FindTopicRec searches. The primary
    // order by Code lets WriteTopic find the highest code at the end.
    static const TidaIndices indices{I("Code", "Code", "Kód", true, true), I("Text", "Text", "Text", false, true)};
    return indices;
}

// Asked only when parts are written. Reading goes by the Compress flag of each part, so a change
// to this list leaves contents already stored readable.
bool DocumentTypeCompressed(TDocumentType Type)
{
    switch (Type) {
    case dtUnknown: case dtDoc: case dtXls: case dtPdf: case dtTxt: case dtRtf: case dtHtml: case dtCalibration:
        return true;
    default:
        return false;
    }
}

int DocumentPartCount(int64_t Size)
{
    // Rounds up: one byte gives 1 part, exactly DocumentPartSize bytes still give 1, and one byte
    // more gives 2. Zero and negative sizes give 0, so loops over the parts of an emptied head do
    // not run.
    return Size <= 0 ? 0 : int((Size - 1) / DocumentPartSize + 1);
}

// The wait between questions to the server goes through this replaceable function, so the pause
// can be exchanged without touching the loop in ReadPartDownloading.
std::function<void(int)> TDocumentSiteFile::Sleep = [](int Milliseconds) { QThread::msleep(ulong(Milliseconds)); };
// Empty by default. ModifyDoc calls it, when set, at the point where the old document is gone and
// the new parts still lie under their temporary number.
std::function<void()> TDocumentSiteFile::AfterOldDocRemoved;

// ---------------------------------------------------------------- opening

IDocumentSiteFilePtr TDocumentSiteFile::Open(const QString& SessionName, const QString& DatabaseName,
                                             const QString& TableName, const QString& Password, bool CanCreate,
                                             TIdaError& Error)
{
    return Open(SessionName, MakeIdaFullName(DatabaseName, TableName, Password), CanCreate, Error);
}

// Opens the head table first, because only its failure can lead to a conversion of the whole
// store, and then the part and topic tables. On null, Error holds the reason, except for an empty
// table name. Tables opened before a later failure are closed by the destructor of the half-built
// object.
IDocumentSiteFilePtr TDocumentSiteFile::Open(const QString& SessionName, const TIdaFullName& Table, bool CanCreate,
                                             TIdaError& Error)
{
    // Set in advance as the answer for a failed interface check; after the check it is reset to
    // the default state, which is also what an empty table name returns.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TDocumentSiteFile.Open"), cmiIda))
        return nullptr;
    Error = TIdaError();
    if (Table.TableName.isEmpty())
        return nullptr;
    const IidaManagerPtr ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    // Restructuring is allowed in every session but the one named applic, compared without regard
    // to case; there it is allowed only when the database is a proxy. The same flag decides below
    // whether an older store may be converted.
    const bool restructure = SessionName.compare(cApplic, Qt::CaseInsensitive) != 0
                             || (asc && asc->IsProxy(Table.DatabaseName));
    TidaTableOpenOptions options{ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
    if (restructure)
        options.Include(ooCanRestructure);
    if (CanCreate)
        options.Include(ooCanCreate);
    // A name beginning with an angle bracket stands for a table that lives in memory and is
    // temporary.
    if (Table.TableName.startsWith(QLatin1Char('<'))) {
        options.Include(ooInMemory);
        options.Include(ooTemporary);
    }
    // Binds what the three tables have in common, so that they are opened with the same session,
    // password and options.
    const auto open = [&](const QString& Name, const TidaFields& Fields, const TidaIndices& Indices,
                          TidaFileType Type, int32_t Size) {
        return ida->TableOpen(SessionName, Table.DatabaseName, Name, Table.Password, Fields, Indices,
                              StoreTableInfo(Type, Size), options, nullptr, nullptr);
    };
    auto file = std::make_shared<TDocumentSiteFile>();
    file->FSessionName = SessionName;
    file->FName = Table;
    file->FTable = open(Table.TableName, DocumentSiteFields(), DocumentSiteIndices(), ftDocumentSite,
                        DocumentSiteRecordSize);
    // Only two error numbers lead to the conversion: a failed restructure and a failed version
    // test. Anything else, or a session that must not restructure, returns the error as it is,
    // with the tables left alone.
    if (!file->FTable) {
        const TIdaError last = ida->GetLastError();
        if (!restructure
            || (last.Number != idaTblRestructureFailed && last.Number != idaTblTestVersionProgramFailed)) {
            Error = last;
            return nullptr;
        }
        QString message;
        // The conversion reports its cause in message; when that stays empty, no box is shown and
        // the caller learns of the failure from Error alone.
        if (!ConvertOlderStore(SessionName, Table.DatabaseName, Table.TableName, Table.Password, message)) {
            if (!message.isEmpty())
                MessageErrorFmt(u("Restrukturalizace dokumentace %s/%s:<br>%s"),
                                {Table.DatabaseName, Table.TableName, message});
            Error = TIdaError(idaTblTestVersionDataFailed);
            return nullptr;
        }
        // The conversion only prepares the tables, so the head table has to be opened again before
        // going on.
        file->FTable = open(Table.TableName, DocumentSiteFields(), DocumentSiteIndices(), ftDocumentSite,
                            DocumentSiteRecordSize);
        if (!file->FTable) {
            Error = ida->GetLastError();
            return nullptr;
        }
    }
    file->FPartTable = open(DocumentTableName(Table.TableName, QStringLiteral("P")), DocumentPartFields(),
                            DocumentPartIndices(), ftDocumentPart, DocumentPartRecordSize);
    // The topic table is tried only after the part table opened; otherwise GetLastError below
    // would tell of the topic table and hide the first cause.
    if (file->FPartTable)
        file->FTopicTable = open(DocumentTableName(Table.TableName, QStringLiteral("T")), DocumentTopicFields(),
                                 DocumentTopicIndices(), ftDocumentTopic, DocumentTopicRecordSize);
    if (!file->FPartTable || !file->FTopicTable) {
        Error = ida->GetLastError();
        return nullptr;
    }
    // The links are attached last, when all three tables of the store are open.
    file->FDocLinkFile = TDocumentLinkFile::Attach(SessionName, Table.DatabaseName, Table.TableName, Table.Password);
    return file;
}

bool TDocumentSiteFile::ConvertOlderStore(const QString& SessionName, const QString& DatabaseName,
                                          const QString& TableName, const QString& Password, QString& Message)
{
    // The converter takes Message before Password, the reverse of this method's own order. Both
    // are QStrings, so the compiler may not notice them exchanged.
    return ConvertDocumentStoreV27(SessionName, DatabaseName, TableName, Message, Password);
}

TDocumentSiteFile::~TDocumentSiteFile()
{
    Close();
}

namespace {

// The order of the names is fixed: TableRename pairs the old and the new list by position. The
// link table, which has the suffix X, does not belong to the list.
QStringList StoreTables(const QString& TableName)
{
    return {TableName, DocumentTableName(TableName, QStringLiteral("P")),
            DocumentTableName(TableName, QStringLiteral("T"))};
}

} // namespace

bool TDocumentSiteFile::TableDelete(const QString& SessionName, const QString& DatabaseName,
                                    const QString& TableName)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    // One clock serves all three tables, so the time left for retries is shared and not granted
    // anew to each.
    QElapsedTimer started;
    started.start();
    for (const QString& table : StoreTables(TableName)) {
        // Absent tables are passed over, so after a false result the call can be repeated and goes
        // on with the tables that remain.
        if (!ida->TableExists(SessionName, DatabaseName, table))
            continue;
        // A table another cursor is just letting go of may refuse for a
        // moment: retried for 3 ms from the start.
        while (!ida->TableDelete(SessionName, DatabaseName, table))
            if (started.elapsed() > 3)
                return false;
    }
    return true;
}

bool TDocumentSiteFile::TableRename(const QString& SessionName, const QString& DatabaseName,
                                    const QString& TableName, const QString& NewName)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    const QStringList from = StoreTables(TableName), to = StoreTables(NewName);
    // Stops at the first refusal; tables renamed before it keep their new names, and the caller
    // gets false.
    for (qsizetype i = 0; i < from.size(); ++i)
        if (!ida->TableRename(SessionName, DatabaseName, from[i], to[i]))
            return false;
    return true;
}

bool TDocumentSiteFile::ChangePassword(const QString& SessionName, const QString& DatabaseName,
                                       const QString& TableName, const QString& OldPassword,
                                       const QString& NewPassword)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    // The tables share one password, since Open passes the same one to each of them. The first
    // refusal ends the loop, and tables already changed keep the new password.
    for (const QString& table : StoreTables(TableName))
        if (!ida->TableChangePassword(SessionName, DatabaseName, table, OldPassword, NewPassword))
            return false;
    return true;
}

void TDocumentSiteFile::Close()
{
    CloseAndNil(FTable);
    CloseAndNil(FPartTable);
    CloseAndNil(FTopicTable);
}

// Opens the same tables again, so the copy has cursors, indices and filters of its own and can be
// read while this object is in use. Nothing is created; null is returned on failure. The error
// text of this object is set in either case.
IDocumentSiteFilePtr TDocumentSiteFile::Duplicate()
{
    TIdaError error;
    IDocumentSiteFilePtr copy = Open(FSessionName, FName, false, error);
    FLastErrorStr = IdaErrorToStr(error);
    return copy;
}

TIdaFullName TDocumentSiteFile::GetFullName()
{
    return FName;
}
QString TDocumentSiteFile::GetSessionName()
{
    return FSessionName;
}
QString TDocumentSiteFile::GetDatabaseName()
{
    return FName.DatabaseName;
}
QString TDocumentSiteFile::GetTableName()
{
    return FName.TableName;
}
QString TDocumentSiteFile::GetPassword()
{
    return FName.Password;
}

int TDocumentSiteFile::Count()
{
    return FTable ? FTable->GetRecordCount() : 0;
}

QString TDocumentSiteFile::AppName()
{
    return FTable ? FTable->GetTableInfo().AppName : QString();
}

// Null once the head table is closed; a TDocTransaction built on null owns nothing and does
// nothing.
IidaDatabasePtr TDocumentSiteFile::Database() const
{
    return FTable ? FTable->GetDatabase() : nullptr;
}

// ---------------------------------------------------------------- records

void TDocumentSiteFile::HeadToRecord(const TDocumentSiteRec& Rec, void* Record) const
{
    // Sets every stored field of the head. This matters because the callers start from a new
    // buffer: a field left out here would be lost whenever a head is modified.
    FTable->SetValue(Record, fDocId, Rec.DocId);
    FTable->SetValue(Record, fTopic, Rec.Topic);
    FTable->SetValue(Record, fSourceName, Rec.SourceName);
    FTable->SetValue(Record, fDocType, uint(Rec.DocType));
    FTable->SetValue(Record, fCaption, Rec.Caption);
    FTable->SetValue(Record, fAcquisitionDate, Rec.AcquisitionDate);
    // The cast names the exact type: int64_t may be long on some platforms, which fits none of the
    // QVariant constructors without ambiguity.
    FTable->SetValue(Record, fSize, qlonglong(Rec.Size));
    FTable->SetValue(Record, fCrc, Rec.Crc);
    FTable->SetValue(Record, fComment, Rec.Comment);
    FTable->SetValue(Record, fCreationTime, Rec.History.CreationTime);
    FTable->SetValue(Record, fCreationUser, Rec.History.CreationUser);
    FTable->SetValue(Record, fUpdateTime, Rec.History.UpdateTime);
    FTable->SetValue(Record, fUpdateUser, Rec.History.UpdateUser);
}

TDocumentSiteRec TDocumentSiteFile::RecordToHead(const void* Record) const
{
    return HeadFrom(*FTable, Record);
}

void TDocumentSiteFile::PartToRecord(const TDocumentPartRec& Rec, void* Record) const
{
    FPartTable->SetValue(Record, fDocId, Rec.DocId);
    FPartTable->SetValue(Record, fPart, Rec.Part);
    FPartTable->SetValue(Record, fCompress, Rec.Compress);
    FPartTable->SetValue(Record, fCrc, Rec.Crc);
    // A part without a stream is stored with an empty one, so that the blob column receives a
    // stream in every case.
    FPartTable->SetValue(Record, fData, QVariant::fromValue(Rec.Data ? Rec.Data : NewMemoryIStream()));
}

TDocumentPartRec TDocumentSiteFile::RecordToPart(const void* Record) const
{
    TDocumentPartRec r;
    r.DocId = FPartTable->GetValue(Record, fDocId).toInt();
    r.Part = FPartTable->GetValue(Record, fPart).toInt();
    r.Compress = FPartTable->GetValue(Record, fCompress).toBool();
    r.Crc = FPartTable->GetValue(Record, fCrc).toUInt();
    const QVariant data = FPartTable->GetValue(Record, fData);
    // When the column has no value, Data stays null, which PartBytes treats as an unreadable part,
    // unlike a stream of length zero.
    if (data.isValid())
        r.Data = data.value<IStreamPtr>();
    return r;
}

void TDocumentSiteFile::TopicToRecord(const TDocumentTopicRec& Rec, void* Record) const
{
    FTopicTable->SetValue(Record, fCode, Rec.Code);
    FTopicTable->SetValue(Record, fText, Rec.Name);
}

TDocumentTopicRec TDocumentSiteFile::RecordToTopic(const void* Record) const
{
    return {FTopicTable->GetValue(Record, fCode).toInt(), FTopicTable->GetValue(Record, fText).toString()};
}

// ---------------------------------------------------------------- heads

TReadResult TDocumentSiteFile::Failed(const std::exception& E, const char* Operation)
{
    // Called from the catch blocks of the reading, writing, deleting and copying methods: the
    // exception ends there as a text in FLastErrorStr, a warning in the log and the result
    // lrError.
    FLastErrorStr = CurrentMessage(E);
    WriteLogLineFmt(mtWrn, QStringLiteral("%s: %s"), {QString::fromLatin1(Operation), FLastErrorStr});
    return lrError;
}

// The quiet lookup beneath ReadHead and StoredHead: no message and no log, and Rec is left
// unchanged when nothing is found. The table stays on its primary index afterwards.
bool TDocumentSiteFile::FindHead(int32_t DocId, TDocumentSiteRec& Rec)
{
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({DocId}, rec.Data(), false))
        return false;
    Rec = RecordToHead(rec.Data());
    return true;
}

// For callers that cannot go on without the head. It throws, so it must be used inside a try block
// like those of ReadDocData and ModifyDoc.
TDocumentSiteRec TDocumentSiteFile::StoredHead(int32_t DocId)
{
    TDocumentSiteRec head;
    if (!FindHead(DocId, head))
        Raise(u("Nenalezena hlavička dokumentu %s"), {QString::number(DocId)});
    return head;
}

// Collects the heads before a run starts, so that the progress total is known. Numbers without a
// head are skipped without an error. With Size 1 for one document and DocumentPartSize + 1 for
// another, Parts becomes 1 + 2 = 3.
TDocumentSiteRecs TDocumentSiteFile::StoredHeads(const QList<int32_t>& Docs, int& Parts)
{
    TDocumentSiteRecs heads;
    Parts = 0;
    for (int32_t id : Docs) {
        TDocumentSiteRec head;
        if (FindHead(id, head)) {
            heads << head;
            Parts += DocumentPartCount(head.Size);
        }
    }
    return heads;
}

bool TDocumentSiteFile::ReadHead(int32_t DocId, TDocumentSiteRec& Rec)
{
    FLastErrorStr.clear();
    if (FindHead(DocId, Rec))
        return true;
    FLastErrorStr = Format(u("Nenalezena hlavička dokumentu %s"), {QString::number(DocId)});
    WriteLogLineFmt(mtWrn, QStringLiteral("TDocumentSiteFile.ReadHead: %s"), {FLastErrorStr});
    return false;
}

bool TDocumentSiteFile::Exists(int32_t DocId)
{
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    // Seeking moves the cursor of the head table, so a place held in it before the call is lost.
    return FTable->SeekF({DocId}, true);
}

int32_t TDocumentSiteFile::UniqueDocId()
{
    for (;;) {
        // The upper bound is exclusive, so the numbers run from 1 to INT_MAX - 1, never zero or
        // negative. Only heads are checked and nothing is reserved, which is why ModifyDoc clears
        // parts that may still lie under the number it gets.
        const int32_t id = QRandomGenerator::global()->bounded(1, INT_MAX);
        if (!Exists(id))
            return id;
    }
}

// Looks a document up by its topic code and file name. The same name in another topic does not
// match, because Topic comes first in the index.
bool TDocumentSiteFile::FindDoc(int32_t Topic, const QString& SourceName, TDocumentSiteRec& Rec)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(QStringLiteral("SourceName"));
    TidaRecordBuffer rec(FTable);
    const bool found = FTable->RecordFindF({Topic, SourceName}, rec.Data(), false);
    // Put back at once, for found and missing records alike. The record was already copied into
    // the buffer, so decoding it afterwards does not depend on the index.
    FTable->ActivatePrimaryIndex();
    if (found)
        Rec = RecordToHead(rec.Data());
    return found;
}

QString TDocumentSiteFile::UniqueDocName(int32_t Topic, const QString& SourceName)
{
    // Splits at the last dot: plan.pdf gives the base plan and the extension .pdf, which leaves 64
    // - 4 = 60 characters for the numbered base. Without a dot the whole name is the base.
    const qsizetype dot = SourceName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : SourceName.mid(dot);
    QString base = SourceName.left(SourceName.size() - ext.size());
    TDocumentSiteRec found;
    // The name is numbered at least once, even if the given one is free, and then again until the
    // topic does not contain it.
    do
        base = NextNumberedName(base, int(64 - ext.size()));
    while (FindDoc(Topic, base + ext, found));
    return base + ext;
}

bool TDocumentSiteFile::FindDuplicate(int32_t DocId, uint32_t Crc, TDocumentSiteRec& Rec)
{
    if (!FTable)
        return false;
    TDocumentSiteRec own;
    // Whether DocId is stored decides the method: a stored document is compared by content, while
    // for a new one the checksum alone must do, as there are no stored parts to compare.
    const bool stored = FindHead(DocId, own);
    TDocumentSiteRecs candidates;
    {
        // Restores the primary index on every way out of the block, including the early return and
        // an exception. The block ends before the contents are compared, so the scan is over by
        // then.
        struct TPrimaryAgain
        {
            IidaTable& Table;
            ~TPrimaryAgain() { Table.ActivatePrimaryIndex(); }
        } again{*FTable};
        FTable->SetActiveIndex(QStringLiteral("Crc"));
        if (!FTable->SeekF({Crc}, true))
            return false;
        TidaRecordBuffer rec(FTable);
        // The heads of one checksum follow one another in the index.
        do {
            if (!FTable->RecordRead(rec.Data(), false))
                break;
            const TDocumentSiteRec head = RecordToHead(rec.Data());
            if (head.Crc != Crc)
                break;
            // The document has the checksum searched for itself and would otherwise be found as
            // its own twin.
            if (head.DocId != DocId)
                candidates << head;
        } while (stored && FTable->Next());
    }
    // A short checksum is shared by contents that differ (two digits of a
    // name swapped give the same one): a stored document is the twin only
    // of a document whose bytes are its own.
    for (const TDocumentSiteRec& head : candidates)
        if (!stored || SameContent(own, head)) {
            // Rec is written only on a hit; after false it still holds what the caller had in it.
            Rec = head;
            return true;
        }
    return false;
}

// Gives the raw bytes of a part, decompressed if its own flag says so. The limit passed on is
// DocumentPartSize, since no part holds more than that before compression.
QByteArray TDocumentSiteFile::PartBytes(const TDocumentPartRec& Part)
{
    if (!Part.Data)
        Raise(u("Chyba při čtení obsahu dokumentu  %d"), {Part.DocId});
    QByteArray bytes = StreamBytes(Part.Data);
    if (Part.Compress && !DecompressStreamInPlace(bytes, DocumentPartSize))
        Raise(u("Chyba při dekompresi části dokumentu  %d"), {Part.DocId});
    return bytes;
}

bool TDocumentSiteFile::SameContent(const TDocumentSiteRec& A, const TDocumentSiteRec& B)
{
    // The heads are compared first, which settles most differences without reading any part. Equal
    // sizes also mean equal numbers of parts, so one index can run over both documents.
    if (A.Size != B.Size || A.Crc != B.Crc)
        return false;
    try {
        // Decompressed bytes are compared, so equal contents match even if one document was stored
        // compressed and the other was not.
        for (int i = 0; i < DocumentPartCount(A.Size); ++i)
            if (PartBytes(ReadPartDownloading(A.DocId, i)) != PartBytes(ReadPartDownloading(B.DocId, i)))
                return false;
    } catch (const std::exception&) {
        // A part that cannot be read proves nothing equal.
        return false;
    }
    return true;
}

namespace {

// One record added, changed or deleted by its primary key, and told to the
// archive when the table took it.
bool AddArchived(const IidaTablePtr& Table, const TGrfIdt& Idt, const std::function<void(void*)>& Fill)
{
    if (!Table)
        return false;
    TidaRecordBuffer rec(Table);
    Fill(rec.Data());
    if (!Table->RecordAdd(rec.Data()))
        return false;
    // The archive is told only after the table accepted the record, so it holds no change that did
    // not happen. A null old record stands for an addition; in DeleteArchived a null new one
    // stands for a deletion.
    ArchiveMemoryDb(Table, Idt, nullptr, rec.Data());
    return true;
}

bool ModifyArchived(const IidaTablePtr& Table, const TGrfIdt& Idt, const QVariantList& Key,
                    const std::function<void(void*)>& Fill)
{
    if (!Table)
        return false;
    Table->ActivatePrimaryIndex();
    // Two buffers are needed because the archive wants the record before and after the change.
    // Finding the old one also sets the cursor on the record that RecordModify then replaces.
    TidaRecordBuffer old(Table), rec(Table);
    if (!Table->RecordFindF(Key, old.Data(), true))
        return false;
    // Fills a new buffer and not a copy of the old record, so Fill has to set every field that is
    // to survive.
    Fill(rec.Data());
    if (!Table->RecordModify(rec.Data(), false))
        return false;
    ArchiveMemoryDb(Table, Idt, old.Data(), rec.Data());
    return true;
}

bool DeleteArchived(const IidaTablePtr& Table, const TGrfIdt& Idt, const QVariantList& Key)
{
    if (!Table)
        return false;
    Table->ActivatePrimaryIndex();
    TidaRecordBuffer rec(Table);
    // The record is read before it is deleted, because its old contents are needed for the archive
    // afterwards. A missing record gives false and nothing is recorded.
    if (!Table->RecordFindF(Key, rec.Data(), true) || !Table->RecordDelete())
        return false;
    ArchiveMemoryDb(Table, Idt, rec.Data(), nullptr);
    return true;
}

} // namespace

bool TDocumentSiteFile::AddHead(const TDocumentSiteRec& Rec)
{
    return AddArchived(FTable, DocIdt(Rec.DocId), [&](void* R) { HeadToRecord(Rec, R); });
}

bool TDocumentSiteFile::ModifyHead(const TDocumentSiteRec& Rec)
{
    // The key is taken from the same Rec that supplies the new values, so this can change
    // everything in a head but its number.
    return ModifyArchived(FTable, DocIdt(Rec.DocId), {Rec.DocId}, [&](void* R) { HeadToRecord(Rec, R); });
}

// ---------------------------------------------------------------- parts

bool TDocumentSiteFile::AddPart(const TDocumentPartRec& Part)
{
    return AddArchived(FPartTable, DocIdt(Part.DocId), [&](void* R) { PartToRecord(Part, R); });
}

bool TDocumentSiteFile::DeletePart(int32_t DocId, int32_t Part)
{
    return DeleteArchived(FPartTable, DocIdt(DocId), {DocId, Part});
}

// Removes the head and all parts without telling the archive; callers that need the removal
// archived record it themselves beforehand. A document that is not there, or parts left without a
// head, are both handled.
void TDocumentSiteFile::ClearDoc(int32_t DocId)
{
    if (FTable) {
        FTable->ActivatePrimaryIndex();
        if (FTable->SeekF({DocId}, true))
            FTable->RecordDelete();
    }
    if (FPartTable) {
        FPartTable->ActivatePrimaryIndex();
        // Limits the table to the parts of this document, from 0 up to the highest possible
        // number. Clear must run while the range is in force, and the range must be lifted
        // afterwards, since later reads use the same cursor.
        if (FPartTable->RangeApplyF({DocId, 0}, {DocId, INT_MAX})) {
            if (FPartTable->GetRecordCount() > 0)
                FPartTable->Clear();
            FPartTable->RangeClear();
        }
    }
}

void TDocumentSiteFile::Clear()
{
    // Empties the three tables without archive records and regardless of the documents in them;
    // the links are not touched.
    for (const IidaTablePtr& table : {FTable, FPartTable, FTopicTable})
        if (table)
            table->Clear();
}

bool TDocumentSiteFile::ReadPartRec(int32_t DocId, int32_t Part, TDocumentPartRec& Rec)
{
    FPartTable->ActivatePrimaryIndex();
    TidaRecordBuffer rec(FPartTable);
    if (!FPartTable->RecordFindF({DocId, Part}, rec.Data(), true))
        return false;
    Rec = RecordToPart(rec.Data());
    return true;
}

// Tries the local table first and turns to the server only when the part is missing. It either
// returns a part or throws; callers need no test for an absent one.
TDocumentPartRec TDocumentSiteFile::ReadPartDownloading(int32_t DocId, int32_t Part)
{
    TDocumentPartRec rec;
    if (ReadPartRec(DocId, Part, rec))
        return rec;
    // A store in a local replica of a server's database receives its
    // parts when they are first read.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (asc) {
        for (;;) {
            // Preset for each question: if the call returns false without setting another type, it
            // is simply asked again.
            TMsgType type = mtInf;
            QString message;
            if (asc->SyncDownloadDocPart(FPartTable->GetDatabase() ? FPartTable->GetDatabase()->GetName()
                                                                   : FName.DatabaseName,
                                         FPartTable->GetName(), DocId, Part, type, message))
                break;
            // Errors and warnings end the waiting with the message received. For other types the
            // loop goes on until the download succeeds or the user interrupts.
            if (type == mtErr || type == mtWrn)
                Raise(u("Synchronizace: ") + message);
            // This answer asks for a pause: 2000 ms taken as 20 steps of 100, so that an
            // interruption is noticed within a tenth of a second and not only after the whole
            // wait.
            if (type == mtDbg)
                for (int waited = 0; waited < 2000; waited += 100) {
                    Sleep(100);
                    // Zero adds nothing to the count, as waiting is not a finished part; the
                    // caller advances the progress when the part has arrived.
                    ProgressIncrement(0);
                    if (ProgressInterrupted())
                        Raise(u("Čekání na server přerušeno uživatelem"));
                }
            else if (ProgressInterrupted())
                Raise(u("Čekání na server přerušeno uživatelem"));
        }
        // The download puts the part into the table and does not return it, so it is read again
        // from there.
        if (ReadPartRec(DocId, Part, rec))
            return rec;
    }
    // Reached without an Asc, or when the part is still missing after a successful download.
    Raise(u("Chyba pří čtení dílu dokumentu %d"), {DocId});
}

// ---------------------------------------------------------------- reading contents

TReadResult TDocumentSiteFile::ReadDocData(int32_t DocId, const IStreamPtr& Data, TProgressMode ProgressMode,
                                           const QString& ProgressCaption,
                                           const TDocumentProgressProc& ProgressProc)
{
    FLastErrorStr.clear();
    // Tells the catch block whether the progress had been started, so that it is closed exactly
    // once and not at all after an earlier error.
    bool open = false;
    try {
        const TDocumentSiteRec head = StoredHead(DocId);
        if (!FPartTable)
            Raise(u("Nenalezena hlavička dokumentu %s"), {QString::number(DocId)});
        if (head.Size <= 0)
            Raise(u("Dokument %d je prázdný"), {DocId});
        const int parts = DocumentPartCount(head.Size);
        ProgressInit(ProgressMode, parts, ProgressCaption, cTerminate);
        open = true;
        // The running checksum has to start from the same 0 as in WriteParts and take the parts in
        // the same order, or no stored value would match.
        uint32_t crc = 0;
        for (int i = 0; i < parts; ++i) {
            const TDocumentPartRec part = ReadPartDownloading(DocId, i);
            const QByteArray bytes = PartBytes(part);
            crc = CalcAdler32(crc, bytes.constData(), bytes.size(), 0);
            // Each part is written before its checksum is tested and nothing is taken back, so
            // after an error or an abort Data holds the beginning of the document.
            Data->Write(bytes.constData(), bytes.size());
            // A stored 0 means no checksum to test. Otherwise the value covers all bytes up to
            // this part, so a difference shows at the first damaged part and not only at the end.
            if (part.Crc != 0 && part.Crc != crc)
                Raise(u("Chyba kontrolního součtu dokumentu %d"), {DocId});
            ProgressIncrement(1);
            bool abort = ProgressInterrupted();
            // Called after the part has been written and counted, with its index from 0 and the
            // total.
            if (ProgressProc)
                ProgressProc(i, parts, abort);
            if (abort) {
                ProgressDone();
                return lrAbort;
            }
        }
        ProgressDone();
        return lrOK;
    } catch (const std::exception& e) {
        if (open)
            ProgressDone();
        return Failed(e, "TDocumentSiteFile.Read");
    }
}

// ---------------------------------------------------------------- writing contents

bool TDocumentSiteFile::WriteParts(int32_t StoreId, int32_t ArchiveId, TDocumentType Type, const IStreamPtr& Data,
                                   const std::function<QString(const QString&)>& InsertError, int64_t& Size,
                                   uint32_t& Crc)
{
    // Stores the parts under StoreId but tells the archive of them under ArchiveId. The two differ
    // only in ModifyDoc, where new parts wait under a temporary number that the archive must not
    // see. A refused record throws; false means the user interrupted.
    Size = 0;
    Crc = 0;
    const bool compress = DocumentTypeCompressed(Type);
    // Reading starts at the beginning wherever the caller left the stream.
    Data->Seek(0, IStream::STREAM_SEEK_SET);
    QByteArray bytes;
    for (int32_t i = 0;; ++i) {
        // Needed in every round, because truncating and compressing may have changed the length of
        // the buffer in the round before.
        bytes.resize(DocumentPartSize);
        const int64_t read = Data->Read(bytes.data(), DocumentPartSize);
        if (read <= 0)
            break;
        bytes.truncate(qsizetype(read));
        Size += read;
        // Taken over the raw bytes before compression and continued from part to part: with three
        // parts, part 0 holds the checksum of its own bytes, part 1 that of parts 0 and 1, and
        // part 2 that of everything, which is also the Crc of the head.
        Crc = CalcAdler32(Crc, bytes.constData(), bytes.size(), 0);
        TDocumentPartRec part;
        part.DocId = StoreId;
        part.Part = i;
        part.Crc = Crc;
        // The flag is set only when the type asks for compression and the compression succeeded;
        // otherwise the part is stored raw. It must come before the stream is made, because it
        // rewrites bytes in place.
        part.Compress = compress && CompressStreamInPlace(bytes);
        part.Data = NewMemoryIStream(bytes);
        TidaRecordBuffer rec(FPartTable);
        PartToRecord(part, rec.Data());
        if (!FPartTable->RecordAdd(rec.Data()))
            throw Exception(InsertError(FPartTable->GetLastErrorText()));
        // The row is already stored, so this changes only the buffer, which then shows the archive
        // the final number of the document.
        if (ArchiveId != StoreId)
            FPartTable->SetValue(rec.Data(), fDocId, ArchiveId);
        ArchiveMemoryDb(FPartTable, DocIdt(ArchiveId), nullptr, rec.Data());
        ProgressIncrement(1);
        // Tested after every part, the last one included, so an interruption at the very end still
        // discards the document.
        if (ProgressInterrupted())
            return false;
    }
    return true;
}

TReadResult TDocumentSiteFile::WriteDoc(TDocumentSiteRec Rec, const IStreamPtr& Data, TProgressMode ProgressMode,
                                        const QString& ProgressCaption)
{
    FLastErrorStr.clear();
    try {
        if (!FTable || !FPartTable)
            Raise(u("chyba při zápisu hlavičky dokumentu %d "), {Rec.DocId});
        // Only new documents are written here; replacing the contents of a stored one is the task
        // of ModifyDoc.
        if (Exists(Rec.DocId))
            Raise(u("dokument %d je již obsazen"), {Rec.DocId});
        const int64_t size = StreamSize(Data);
        if (size <= 0)
            Raise(u("obsah dokumentu %d je prázdný"), {Rec.DocId});
        ProgressInit(ProgressMode, DocumentPartCount(size), ProgressCaption, cTerminate);
        TProgressDoneGuard done;
        // Declared outside the block of the transaction, so on an error the database is rolled
        // back first and the archive afterwards.
        TArchiveMarkGuard mark;
        {
            TDocTransaction transaction(Database());
            // No head exists at this point, but parts without one may, and they would collide with
            // the new parts on the key DocId;Part.
            ClearDoc(Rec.DocId);
            TDocumentSiteRec empty = Rec;
            empty.Size = 0;
            empty.Crc = 0;
            // Inside the store's own transaction nobody sees the head
            // before the parts: it is written once, whole, at the end, and
            // the archive still records its coming empty and being filled.
            TidaRecordBuffer emptyRec(FTable);
            HeadToRecord(empty, emptyRec.Data());
            // Inside a caller's transaction the empty head really goes into the table and is
            // changed when the parts are complete; until then Size 0 marks the document as empty.
            if (transaction.Own())
                ArchiveMemoryDb(FTable, DocIdt(Rec.DocId), nullptr, emptyRec.Data());
            else if (!AddHead(empty))
                Raise(u("chyba při zápisu hlavičky dokumentu %d "), {Rec.DocId});
            int64_t written = 0;
            uint32_t crc = 0;
            bool whole = false;
            try {
                whole = WriteParts(
                    Rec.DocId, Rec.DocId, Rec.DocType, Data,
                    [](const QString& Error) { return Format(u("záznam nelze přidat (%s)"), {Error}); }, written, crc);
            } catch (const std::exception&) {
                Raise(u("chyba při zápisu obsahu dokumentu %d "), {Rec.DocId});
            }
            if (!whole) {
                // Asked before the rollback, which clears the ownership. In a caller's transaction
                // nothing was undone, so the head and the parts written so far are removed by
                // hand.
                const bool own = transaction.Own();
                transaction.Rollback();
                if (!own)
                    ClearDoc(Rec.DocId);
                return lrAbort;
            }
            TDocumentSiteRec full = empty;
            // The size and checksum come from the bytes really stored and not from the Rec given
            // by the caller.
            full.Size = written;
            full.Crc = crc;
            if (transaction.Own()) {
                TidaRecordBuffer fullRec(FTable);
                HeadToRecord(full, fullRec.Data());
                if (!FTable->RecordAdd(fullRec.Data()))
                    Raise(u("chyba při zápisu hlavičky dokumentu %d "), {Rec.DocId});
                // The table sees one addition, while the archive gets a change from the empty head
                // to the full one, which continues the addition recorded at the start.
                ArchiveMemoryDb(FTable, DocIdt(Rec.DocId), emptyRec.Data(), fullRec.Data());
            } else if (!ModifyHead(full))
                Raise(u("chyba při změně hlavičky dokumentu %d "), {Rec.DocId});
            transaction.Commit();
            mark.Keep();
        }
        return lrOK;
    } catch (const std::exception& e) {
        return Failed(e, "TDocumentSiteFile.WriteInternal");
    }
}

// Replaces head and contents of a stored document. The new parts are first written under a
// temporary number, then the old document is removed and the parts are moved to its number, so an
// interruption up to that removal leaves the old document as it was.
TReadResult TDocumentSiteFile::ModifyDoc(const TDocumentSiteRec& Head, const IStreamPtr& Data,
                                         TProgressMode ProgressMode, const QString& ProgressCaption)
{
    FLastErrorStr.clear();
    try {
        if (!FTable || !FPartTable)
            Raise(u("Nenalezena hlavička dokumentu %s"), {QString::number(Head.DocId)});
        const int64_t size = StreamSize(Data);
        if (size <= 0)
            Raise(u("obsah dokumentu %s je prázdný"), {Head.SourceName});
        const TDocumentSiteRec old = StoredHead(Head.DocId);
        const int32_t temporary = UniqueDocId();
        const int oldParts = DocumentPartCount(old.Size);
        // Old parts are counted too, since each is read for the archive: 3 old and 2 new parts
        // make 5 steps.
        ProgressInit(ProgressMode, oldParts + DocumentPartCount(size), ProgressCaption, cTerminate);
        TProgressDoneGuard done;
        TArchiveMarkGuard mark;
        {
            TDocTransaction transaction(Database());
            ClearDoc(temporary);
            TDocumentSiteRec emptied = old;
            emptied.Size = 0;
            emptied.Crc = 0;
            {
                // Only the archive learns that the old head was emptied; the table keeps it until
                // ClearDoc.
                TidaRecordBuffer before(FTable), after(FTable);
                HeadToRecord(old, before.Data());
                HeadToRecord(emptied, after.Data());
                ArchiveMemoryDb(FTable, DocIdt(old.DocId), before.Data(), after.Data());
            }
            // Both places that use this lie before the old document is removed, so in a caller's
            // transaction only the temporary parts have to be cleared.
            const auto aborted = [&] {
                const bool own = transaction.Own();
                transaction.Rollback();
                if (!own)
                    ClearDoc(temporary);
                return lrAbort;
            };
            // Records the removal of every old part with its contents before it happens. Parts not
            // yet present locally are downloaded for it, and one that cannot be read ends the
            // whole change with an error.
            for (int i = 0; i < oldParts; ++i) {
                const TDocumentPartRec part = ReadPartDownloading(old.DocId, i);
                TidaRecordBuffer rec(FPartTable);
                PartToRecord(part, rec.Data());
                ArchiveMemoryDb(FPartTable, DocIdt(old.DocId), rec.Data(), nullptr);
                ProgressIncrement(1);
                if (ProgressInterrupted())
                    return aborted();
            }
            int64_t written = 0;
            uint32_t crc = 0;
            const QString insertError = Format(u("chyba při zápisu části dokumentu %s"), {Head.SourceName});
            // Compression goes by the type of the old head and not by that of Head. As every part
            // carries its own flag, the parts read correctly even if the type changes.
            if (!WriteParts(
                    temporary, Head.DocId, old.DocType, Data, [&](const QString&) { return insertError; }, written,
                    crc))
                return aborted();
            // Must come before the UPDATE: old parts still stored under this number would collide
            // with the moved ones on the primary key.
            ClearDoc(Head.DocId);
            if (AfterOldDocRemoved)
                AfterOldDocRemoved();
            // Moves all parts in one statement. For document 7 and temporary number 912 it ends in
            // SET DocId=7 WHERE (DocId=912).
            const QString sql = QStringLiteral("UPDATE ") + SqlQuotedIdent(FPartTable->GetName())
                                + Format(QStringLiteral(" SET DocId=%d WHERE (DocId=%d)"), {Head.DocId, temporary});
            const IidaManagerPtr ida = Map->GetIda();
            const IidaQueryPtr query =
                ida->ExecQuery(FSessionName, FName.DatabaseName, FName.Password, sql, cQueryTimeout);
            // A missing query and an error number are both taken as failure, as either would leave
            // the parts under the temporary number.
            if (!query || ida->GetLastError().Number != idaNone)
                Raise(u("chyba SQL při přesouvání částí dokumentu %s"), {Head.SourceName});
            TDocumentSiteRec fresh = Head;
            fresh.Size = written;
            fresh.Crc = crc;
            // With an Asc, the update is stamped with the server's time and the active user, or 0
            // without an administration. Without one, the values that came in Head stay.
            if (Map->GetAsc()) {
                fresh.History.UpdateTime = Map->GetAsc()->ServerTime();
                const ISysAdminMgrPtr admin = Map->GetSysAdmin();
                fresh.History.UpdateUser = admin ? admin->ActiveUser() : 0;
            }
            TidaRecordBuffer before(FTable), after(FTable);
            HeadToRecord(emptied, before.Data());
            HeadToRecord(fresh, after.Data());
            // An addition and not a modification, because ClearDoc removed the old head along with
            // its parts. The archive is told of a change from the emptied head instead, matching
            // its first record.
            if (!FTable->RecordAdd(after.Data()))
                Raise(u("chyba při zápisu hlavičky dokumentu %s"), {Head.SourceName});
            ArchiveMemoryDb(FTable, DocIdt(Head.DocId), before.Data(), after.Data());
            transaction.Commit();
            mark.Keep();
        }
        return lrOK;
    } catch (const std::exception& e) {
        return Failed(e, "TDocumentSiteFile.ModifyDoc");
    }
}

// ---------------------------------------------------------------- deleting

TReadResult TDocumentSiteFile::DeleteDoc(int32_t Doc, TProgressMode ProgressMode, const QString& ProgressCaption)
{
    return DeleteDocs({Doc}, ProgressMode, ProgressCaption);
}

TReadResult TDocumentSiteFile::DeleteDocs(const QList<int32_t>& Docs, TProgressMode ProgressMode,
                                          const QString& ProgressCaption)
{
    FLastErrorStr.clear();
    try {
        int parts = 0;
        const TDocumentSiteRecs heads = StoredHeads(Docs, parts);
        // When none of the numbers has a head there is nothing to delete, and that counts as
        // success.
        if (heads.isEmpty())
            return lrOK;
        ProgressInit(ProgressMode, parts, ProgressCaption, cTerminate);
        TProgressDoneGuard done;
        for (const TDocumentSiteRec& head : heads) {
            // Every document has its own mark and transaction, so an abort or error undoes the
            // current one only; those finished before stay deleted unless a transaction of the
            // caller's is rolled back.
            TArchiveMarkGuard mark;
            {
                TDocTransaction transaction(Database());
                // The archive gets the steps in the order head emptied, parts removed, head
                // removed, which is the reverse of how WriteDoc records a new document.
                TDocumentSiteRec emptied = head;
                emptied.Size = 0;
                TidaRecordBuffer before(FTable), after(FTable);
                HeadToRecord(head, before.Data());
                HeadToRecord(emptied, after.Data());
                ArchiveMemoryDb(FTable, DocIdt(head.DocId), before.Data(), after.Data());
                for (int i = 0; i < DocumentPartCount(head.Size); ++i) {
                    TDocumentPartRec part;
                    try {
                        part = ReadPartDownloading(head.DocId, i);
                    } catch (const std::exception&) {
                        // A part that cannot be read does not stop the deletion; it is only left
                        // out of the archive.
                        part.Data.reset();
                    }
                    if (part.Data) {
                        TidaRecordBuffer rec(FPartTable);
                        PartToRecord(part, rec.Data());
                        ArchiveMemoryDb(FPartTable, DocIdt(head.DocId), rec.Data(), nullptr);
                    }
                    ProgressIncrement(1);
                    if (ProgressInterrupted()) {
                        // Nothing has left the tables yet, because ClearDoc runs after this loop.
                        // Even within a caller's transaction the document therefore remains
                        // complete.
                        transaction.Rollback();
                        return lrAbort;
                    }
                }
                ArchiveMemoryDb(FTable, DocIdt(head.DocId), after.Data(), nullptr);
                ClearDoc(head.DocId);
                transaction.Commit();
                mark.Keep();
            }
        }
        return lrOK;
    } catch (const std::exception& e) {
        return Failed(e, "TDocumentSiteFile.Delete");
    }
}

// ---------------------------------------------------------------- copying

TReadResult TDocumentSiteFile::CopyDocTo(const IDocumentSiteFilePtr& DestFile, const QString& DestTopic, int32_t Doc,
                                         TProgressMode ProgressMode, const QString& ProgressCaption,
                                         TTwoStateCollision Overwrite)
{
    return CopyDocsTo(DestFile, DestTopic, {Doc}, ProgressMode, ProgressCaption, Overwrite);
}

TReadResult TDocumentSiteFile::CopyDocsTo(const IDocumentSiteFilePtr& DestFile, const QString& DestTopic,
                                          const QList<int32_t>& Docs, TProgressMode ProgressMode,
                                          const QString& ProgressCaption, TTwoStateCollision Overwrite)
{
    FLastErrorStr.clear();
    try {
        // The message names the first document asked for, or 0 when the list is empty.
        if (!DestFile)
            Raise(u("chyba při zápisu hlavičky dokumentu %d "), {Docs.value(0)});
        int parts = 0;
        const TDocumentSiteRecs heads = StoredHeads(Docs, parts);
        ProgressInit(ProgressMode, parts, ProgressCaption, cTerminate);
        TProgressDoneGuard done;
        // Null when the destination is another implementation of the interface; the copy then runs
        // without a transaction of its own and without the detailed cause of a failed part.
        const auto* dest = dynamic_cast<TDocumentSiteFile*>(DestFile.get());
        // Taken by value, because Topic is replaced by the code valid in the destination.
        for (TDocumentSiteRec head : heads) {
            const int count = DocumentPartCount(head.Size);
            // An asterisk keeps the topic of each document, and any other text puts them all into
            // that topic. The name is carried over and not the code, since each store numbers its
            // topics itself.
            const QString topic = DestTopic == QStringLiteral("*") ? ReadTopic(head.Topic, QString()) : DestTopic;
            TArchiveMarkGuard mark;
            {
                TDocTransaction transaction(dest ? dest->Database() : nullptr);
                head.Topic = DestFile->WriteTopic(topic);
                TDocumentSiteRec existing;
                // Becomes false when the destination already holds the same contents, and then no
                // part is read or written.
                bool content = true;
                if (DestFile->Exists(head.DocId)) {
                    const TCollisionSolution answer = CollisionQuestion(
                        u("Přepsat dokument"), DestFile->GetTableName(), u("Přepsat dokument ") + head.Caption + u("?"),
                        {csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll},
                        {u("Přepsat"), u("Přeskočit"), u("Přejmenovat")}, Overwrite);
                    if (answer == csAbort || answer == csNone) {
                        // The abort ends the whole run, but documents copied in earlier rounds
                        // were committed and stay.
                        transaction.Rollback();
                        return lrAbort;
                    }
                    if (answer == csSkip) {
                        // Committed even though the document is skipped, because WriteTopic may
                        // have added topics in this transaction.
                        transaction.Commit();
                        mark.Keep();
                        // Skipped parts are counted as done, so that the progress still reaches
                        // its total.
                        ProgressIncrement(count);
                        continue;
                    }
                    DestFile->ReadHead(head.DocId, existing);
                    // Compared after the topic was replaced, so the same document in another topic
                    // is not equal here and falls to the next case, where only its head is
                    // rewritten.
                    if (existing == head) {
                        content = false;
                    } else if (existing.Crc == head.Crc && existing.Size == head.Size) {
                        if (!DestFile->ModifyHead(head))
                            Raise(u("chyba při přepisu hlavičky dokumentu %d"), {head.DocId});
                        content = false;
                    } else {
                        // Different contents: the old parts must go before new ones can be added
                        // under the same keys, and the emptied head marks the document as
                        // incomplete until the last step. The number of parts to delete comes from
                        // the old head, which may have more of them than the new one.
                        TDocumentSiteRec emptied = existing;
                        emptied.Size = 0;
                        emptied.Crc = 0;
                        if (!DestFile->ModifyHead(emptied))
                            Raise(u("chyba při modifikaci hlavičky dokumentu %d"), {head.DocId});
                        for (int i = 0; i < DocumentPartCount(existing.Size); ++i)
                            DestFile->DeletePart(head.DocId, i);
                    }
                    if (!content)
                        ProgressIncrement(count);
                } else {
                    // A new document starts with an empty head too, so both ways end in the same
                    // ModifyHead once all parts are in.
                    TDocumentSiteRec emptied = head;
                    emptied.Size = 0;
                    emptied.Crc = 0;
                    if (!DestFile->AddHead(emptied))
                        Raise(u("chyba při zápisu hlavičky dokumentu %d"), {head.DocId});
                }
                if (content) {
                    for (int i = 0; i < count; ++i) {
                        // The part is handed on as stored, with its Compress flag and running
                        // checksum, so nothing is decompressed or calculated again.
                        if (!DestFile->AddPart(ReadPartDownloading(head.DocId, i)))
                            // The destination's own cause (a full disk) is
                            // what the user can mend.
                            Raise(u("chyba při zápisu těla dokumentu %d (%s)"),
                                  {head.DocId, dest ? dest->PartTable()->GetLastErrorText() : QString()});
                        ProgressIncrement(1);
                        if (ProgressInterrupted()) {
                            const bool own = transaction.Own();
                            transaction.Rollback();
                            // Without an own transaction the rollback did nothing, and the
                            // incomplete document is removed from the destination by hand.
                            if (!own)
                                DestFile->ClearDoc(head.DocId);
                            return lrAbort;
                        }
                    }
                    if (!DestFile->ModifyHead(head))
                        Raise(u("chyba při přepisu hlavičky dokumentu %d"), {head.DocId});
                }
                transaction.Commit();
                mark.Keep();
            }
        }
        return lrOK;
    } catch (const std::exception& e) {
        return Failed(e, "TDocumentSiteFile.CopyTo");
    }
}

// ---------------------------------------------------------------- reading many records

namespace {

// Applies Filter under Name for the scope.
class TFilterScope
{
public:
    TFilterScope(const IidaTablePtr& Table, const QString& Name, const QString& Filter, bool Strict)
        : FTable(Table), FName(Name)
    {
        // An empty filter applies nothing, and the destructor then has nothing to remove.
        if (Filter.isEmpty())
            return;
        FApplied = FTable->FilterApply(Name, Filter);
        // Strict makes a refused filter an error; otherwise the read goes on over the unfiltered
        // table.
        if (!FApplied && Strict)
            Raise(u("chyba při použítí filtru %s"), {Filter});
    }
    ~TFilterScope()
    {
        if (FApplied)
            FTable->FilterRemove(FName);
    }
    TFilterScope(const TFilterScope&) = delete;
    TFilterScope& operator=(const TFilterScope&) = delete;

private:
    IidaTablePtr FTable;
    QString FName;
    bool FApplied = false;
};

// The source of a read and the filter applied to it for the read's scope.
struct TReadSource
{
    IidaDataSourcePtr Source;
    // Declared after Source, so it is destroyed first, and the filter is taken off while the
    // source is still held.
    std::unique_ptr<TFilterScope> Filter;
};

// The read loop of many records: a progress run over the source's count,
// interruptible after each record; an error is logged under LogName.
template <class TOpen, class TEach>
TReadResult ReadLoop(QString& Error, const char* LogName, TProgressMode Mode, const QString& Caption, int Batch,
                     const TOpen& Open, const TEach& Each)
{
    Error.clear();
    try {
        // Opened inside the try, so a refused filter or query ends as lrError with its text. The
        // object has to live until the last record, as it holds the filter.
        const TReadSource read = Open();
        ProgressInit(Mode, read.Source->GetRecordCount(), Caption, cTerminate);
        TProgressDoneGuard done;
        bool aborted = false;
        // Returning false from the callback stops the batches. The record being handled is still
        // passed to Each and counted before the interruption is looked at.
        ReadBatches(read.Source, Batch, [&](const void* Rec) {
            Each(*read.Source, Rec);
            ProgressIncrement(1);
            aborted = ProgressInterrupted();
            return !aborted;
        });
        return aborted ? lrAbort : lrOK;
    } catch (const std::exception& e) {
        Error = CurrentMessage(e);
        WriteLogLineFmt(mtErr, QStringLiteral("%s: %s"), {QString::fromLatin1(LogName), Error});
        return lrError;
    }
}

} // namespace

TReadResult TDocumentSiteFile::ReadDocs(TProgressMode ProgressMode, const QString& ProgressCaption,
                                        const QString& Filter, const TDocumentSiteProc& Proc)
{
    return ReadLoop(
        FLastErrorStr, "TDocumentSiteFile.ReadDocs", ProgressMode, ProgressCaption, 1000,
        [&] {
            FTable->ActivatePrimaryIndex();
            return TReadSource{FTable, std::make_unique<TFilterScope>(FTable, QStringLiteral("Filter"), Filter, true)};
        },
        [&](IidaDataSource&, const void* Rec) { Proc(RecordToHead(Rec)); });
}

TReadResult TDocumentSiteFile::ReadParts(TProgressMode ProgressMode, const QString& ProgressCaption,
                                         const QString& Filter, const TDocumentPartProc& Proc)
{
    return ReadLoop(
        FLastErrorStr, "TDocumentSiteFile.ReadParts", ProgressMode, ProgressCaption, 100,
        [&] {
            FPartTable->ActivatePrimaryIndex();
            // Parts are fetched in batches of 100 against 1000 for heads, as each record carries
            // its data. This is the one read whose filter is not strict.
            return TReadSource{FPartTable,
                               std::make_unique<TFilterScope>(FPartTable, QStringLiteral("filter"), Filter, false)};
        },
        [&](IidaDataSource&, const void* Rec) { Proc(RecordToPart(Rec)); });
}

TReadResult TDocumentSiteFile::ReadTopics(TProgressMode ProgressMode, const QString& ProgressCaption,
                                          const QString& Filter, const TDocumentTopicProc& Proc)
{
    // Topics come in name order; the code's order is put back afterwards.
    struct TPrimaryAgain
    {
        // Its destructor runs after ReadLoop has returned, when the filter is already removed, and
        // also when the read failed or was interrupted.
        IidaTable* Table;
        ~TPrimaryAgain()
        {
            if (Table)
                Table->ActivatePrimaryIndex();
        }
    } again{FTopicTable.get()};
    return ReadLoop(
        FLastErrorStr, "TDocumentSiteFile.ReadTopic", ProgressMode, ProgressCaption, 1000,
        [&] {
            FTopicTable->SetActiveIndex(fText);
            return TReadSource{FTopicTable,
                               std::make_unique<TFilterScope>(FTopicTable, QStringLiteral("Filter"), Filter, true)};
        },
        [&](IidaDataSource&, const void* Rec) { Proc(RecordToTopic(Rec)); });
}

TReadResult TDocumentSiteFile::ReadDocsSel(TProgressMode ProgressMode, const QString& ProgressCaption,
                                           const QString& SelectFileName, const QString& Filter,
                                           const TDocumentSiteProc& Proc)
{
    // Reads the documents linked to the objects listed in the table SelectFileName. The selection
    // is joined to the link table by Kind, Level, Specif and Number; since the result serves only
    // as an IN list, a document linked to several selected objects comes once.
    return ReadLoop(
        FLastErrorStr, "TDocumentSiteFile.ReadDocsSel", ProgressMode, ProgressCaption, 1000,
        [&] {
            // The filter is the caller's SQL condition; the names are quoted.
            const QString sql =
                QStringLiteral("SELECT source.* FROM ") + SqlQuotedIdent(FTable->GetName())
                + QStringLiteral(" as source WHERE (") + (Filter.isEmpty() ? QStringLiteral("true") : Filter)
                + QStringLiteral(") and (DocId in (SELECT link.DocId FROM ") + SqlQuotedIdent(SelectFileName)
                + QStringLiteral(" AS sel LEFT JOIN ")
                + SqlQuotedIdent(DocumentTableName(FName.TableName, QStringLiteral("X")))
                + QStringLiteral(" AS link ON (sel.Kind = link.Kind) AND (sel.Level = link.Level) AND "
                                 "(sel.Specif = link.Specif) AND (sel.Number = link.Number) AND"
                                 "(link.DocSite = '')))");
            const IidaQueryPtr query =
                Map->GetIda()->ExecQuery(FSessionName, FName.DatabaseName, FName.Password, sql, cQueryTimeout);
            if (!query)
                Raise(u("Chyba v sestavení SQL!"));
            // No filter object is needed because the condition is part of the statement. The
            // records belong to the query, so the callback decodes them with HeadFrom and not with
            // RecordToHead, which is bound to the head table.
            return TReadSource{query, nullptr};
        },
        [&](IidaDataSource& Source, const void* Rec) { Proc(HeadFrom(Source, Rec)); });
}

// ---------------------------------------------------------------- topics

bool TDocumentSiteFile::FindTopicRec(const QString& Name, TDocumentTopicRec& Rec)
{
    // Expects an open topic table; the callers test that first. Name is the complete path and not
    // a single level.
    FTopicTable->SetActiveIndex(fText);
    TidaRecordBuffer rec(FTopicTable);
    const bool found = FTopicTable->RecordFindF({Name}, rec.Data(), false);
    FTopicTable->ActivatePrimaryIndex();
    if (found)
        Rec = RecordToTopic(rec.Data());
    return found;
}

// Returns the code of a topic path and adds the levels that are missing. For Plans\2020 it looks
// for Plans and then for Plans\2020, each being a row of its own, and returns the code of the
// last. The result 0 means no topic, for an empty name as well as for a failed addition.
int32_t TDocumentSiteFile::WriteTopic(const QString& Name)
{
    if (Name.isEmpty() || !FTopicTable)
        return 0;
    const QStringList levels = Name.split(QLatin1Char('\\'));
    int32_t code = 0;
    QString path;
    for (const QString& level : levels) {
        path = path.isEmpty() ? level : path + QLatin1Char('\\') + level;
        TDocumentTopicRec topic;
        if (FindTopicRec(path, topic)) {
            code = topic.Code;
            continue;
        }
        // In the primary order the last record has the highest code, so the new one is that plus
        // one: 8 after 7, and 1 in an empty table. The lookup just before left the cursor
        // elsewhere, hence the explicit move to the end.
        FTopicTable->ActivatePrimaryIndex();
        int32_t next = 1;
        TidaRecordBuffer last(FTopicTable);
        if (FTopicTable->Last() && FTopicTable->RecordRead(last.Data(), false))
            next = RecordToTopic(last.Data()).Code + 1;
        // Topics belong to no document, so the archive gets an empty identity. If the addition
        // fails, levels added in earlier rounds stay.
        if (!AddArchived(FTopicTable, TGrfIdt(), [&](void* R) { TopicToRecord({next, path}, R); }))
            return 0;
        code = next;
    }
    return code;
}

QString TDocumentSiteFile::ReadTopic(int32_t Topic, const QString& DefaultName)
{
    // Code 0 is a document without a topic and gives an empty name, while DefaultName is for a
    // code that cannot be found.
    if (Topic == 0)
        return QString();
    if (!FTopicTable)
        return DefaultName;
    FTopicTable->ActivatePrimaryIndex();
    TidaRecordBuffer rec(FTopicTable);
    if (!FTopicTable->RecordFindF({Topic}, rec.Data(), false))
        return DefaultName;
    return RecordToTopic(rec.Data()).Name;
}

bool TDocumentSiteFile::ModifyTopic(int32_t Topic, const QString& NewName)
{
    // Rewrites only the row of this code. Documents refer to the code and follow the new name;
    // rows of deeper levels keep the path stored in their own text.
    return ModifyArchived(FTopicTable, TGrfIdt(), {Topic}, [&](void* R) { TopicToRecord({Topic, NewName}, R); });
}

bool TDocumentSiteFile::ExistsTopic(int32_t Topic)
{
    if (!FTopicTable)
        return false;
    FTopicTable->ActivatePrimaryIndex();
    return FTopicTable->SeekF({Topic}, true);
}

bool TDocumentSiteFile::ExistsTopic(const QString& Name)
{
    TDocumentTopicRec topic;
    return FTopicTable && FindTopicRec(Name, topic);
}

// Tells three cases apart: 0 for an empty name, -1 for a name that is not stored, and otherwise
// the code. Unlike WriteTopic it adds nothing.
int32_t TDocumentSiteFile::FindTopic(const QString& Name)
{
    if (Name.isEmpty())
        return 0;
    TDocumentTopicRec topic;
    return FTopicTable && FindTopicRec(Name, topic) ? topic.Code : -1;
}

bool TDocumentSiteFile::DeleteTopic(int32_t Topic)
{
    // Heads that carry this code are not changed; ReadTopic answers for them with its DefaultName
    // from then on.
    return DeleteArchived(FTopicTable, TGrfIdt(), {Topic});
}
