// The conversion of a document store of the older layout (version 2.7) into
// the current store with its link table. The new store is built beside the
// old one under "_V30_" + B; only when every row is through are the tables
// renamed, all in one transaction of the database, so that a failure or an
// interruption leaves the older store whole and in use.
#include "kernel/documents/store/DocumentStoreLinks.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/documents/store/DocumentReads.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <climits>

// The default picker returns an empty string when the user cancels, and ConvertStorage relies on
// that to tell a refusal from a chosen folder. Assigning another function replaces the dialog for
// whatever conversion runs afterwards.
std::function<QString(const QString& Title)> DocumentStorageFolderPicker = [](const QString& Title) {
    return QFileDialog::getExistingDirectory(nullptr, Title);
};

namespace {

// The messages and captions hold Czech letters outside Latin-1, so the literals must be decoded as
// UTF-8.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}


// Names are decoded as Latin-1 and captions as UTF-8, because only the captions carry accented
// letters. Size and Mode stand last so that a plain stored field can leave both out.
TidaField F(const char* Name, const char* OldName, TidaFieldType Type, const char* Caption, uint16_t Size = 0,
            TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString::fromLatin1(OldName), Type, Size, Mode,
                           QString::fromUtf8(Caption));
}

// Fields is the semicolon-separated key, from the most significant field to the least. The two
// literal flags passed on to Make are the same for every index of the older layout.
TidaIndex X(const char* Name, const char* Fields, const char* Caption, bool Primary = false, bool Descending = false)
{
    return TidaIndex::Make(QString::fromLatin1(Name), QString::fromLatin1(Fields), QString::fromUtf8(Caption), Primary,
                           true, false, Descending);
}

// One head row of the older layout, read into memory. GrfIdt and DocId together make its key, so
// the number alone does not identify a document. What Link holds depends on DocSite: a source name
// for dsBlob, a path below the storage folder for dsStorage, an address for dsUrl.
struct TDocumentSiteRecV27
{
    TGrfIdt GrfIdt;
    int32_t DocId = 0;
    TDocumentType DocType = dtUnknown;
    QString Name;
    TDateTime AcquisitionDate = 0;
    uint8_t DocSite = dsBlob;
    QString Link;
    int64_t Size = 0;
    IStreamPtr SecondaryData;
    QString Comment;
    THistoryRec History;
};

TGrfIdt IdtOf(IidaDataSource& T, const void* Rec)
{
    TGrfIdt i;
    i.Kind = uint8_t(T.GetValue(Rec, QStringLiteral("Kind")).toUInt());
    i.Level = uint16_t(T.GetValue(Rec, QStringLiteral("Level")).toUInt());
    i.Specif = T.GetValue(Rec, QStringLiteral("Specif")).toInt();
    i.Number = T.GetValue(Rec, QStringLiteral("Number")).toInt();
    return i;
}

// Fetches the values by field name, so the field order in the table does not matter here, but the
// names must match DocumentSiteFieldsV27. The calculated fields are not read.
TDocumentSiteRecV27 HeadOf(IidaDataSource& T, const void* Rec)
{
    TDocumentSiteRecV27 r;
    r.GrfIdt = IdtOf(T, Rec);
    r.DocId = T.GetValue(Rec, QStringLiteral("DocId")).toInt();
    // The raw number is compared before the cast, so a type this program does not know becomes
    // dtUnknown and never an enum value outside its range.
    const uint32_t type = T.GetValue(Rec, QStringLiteral("DocType")).toUInt();
    r.DocType = type < uint32_t(DocumentTypeCount) ? TDocumentType(type) : dtUnknown;
    r.Name = T.GetValue(Rec, QStringLiteral("Name")).toString();
    r.AcquisitionDate = T.GetValue(Rec, QStringLiteral("AcquisitionDate")).toDouble();
    // Kept as the raw byte, not as the enum: ConvertRow reports a value it does not know in its
    // default branch.
    r.DocSite = uint8_t(T.GetValue(Rec, QStringLiteral("DocSite")).toUInt());
    r.Link = T.GetValue(Rec, QStringLiteral("Link")).toString();
    r.Size = T.GetValue(Rec, QStringLiteral("Size")).toLongLong();
    r.SecondaryData = T.GetValue(Rec, QStringLiteral("SecondaryData")).value<IStreamPtr>();
    r.Comment = T.GetValue(Rec, QStringLiteral("Comment")).toString();
    r.History.CreationTime = T.GetValue(Rec, QStringLiteral("CreationTime")).toDouble();
    r.History.CreationUser = T.GetValue(Rec, QStringLiteral("CreationUser")).toUInt();
    r.History.UpdateTime = T.GetValue(Rec, QStringLiteral("UpdateTime")).toDouble();
    r.History.UpdateUser = T.GetValue(Rec, QStringLiteral("UpdateUser")).toUInt();
    return r;
}

// Leaves DocId unset, since the number in the old row counts for the older layout only;
// ConvertBlob puts in the new one before adding the part. Data is taken over as stored, together
// with its Compress flag and running checksum, so nothing is unpacked or packed again.
TDocumentPartRec PartOf(IidaDataSource& T, const void* Rec)
{
    TDocumentPartRec p;
    p.Part = T.GetValue(Rec, QStringLiteral("Part")).toInt();
    p.Compress = T.GetValue(Rec, QStringLiteral("Compress")).toBool();
    p.Crc = T.GetValue(Rec, QStringLiteral("Crc")).toUInt();
    p.Data = T.GetValue(Rec, QStringLiteral("Data")).value<IStreamPtr>();
    return p;
}

// The values must follow the order of the part table's "Id" index: Kind, Level, Specif, Number,
// DocId, Part. The same list serves for finding one part and for both ends of a range.
QVariantList PartKey(const TDocumentSiteRecV27& Head, int32_t Part)
{
    return {uint32_t(Head.GrfIdt.Kind), uint32_t(Head.GrfIdt.Level), Head.GrfIdt.Specif, Head.GrfIdt.Number,
            Head.DocId, Part};
}

// A null stream counts as empty. The test leaves the stream positioned at its end, so whoever
// reads it afterwards has to seek back to the start first.
bool HasData(const IStreamPtr& Stream)
{
    return Stream && Stream->Seek(0, IStream::STREAM_SEEK_END) > 0;
}

// A stored file's path inside the storage folder: relative and without a
// step up, so that it cannot name a file outside the folder.
bool InsideFolder(const QString& Link)
{
    // Backslashes are turned into slashes first, so that the tests below see one kind of
    // separator. An empty path is refused, and so is a drive letter such as "C:x", which QDir does
    // not take for absolute on every platform.
    const QString path = QString(Link).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('/'))
        || (path.size() > 1 && path[1] == QLatin1Char(':')))
        return false;
    // Whole steps are compared, not substrings: "a/../b" splits into "a", "..", "b" and is
    // refused, while "a..b/c" has no step equal to ".." and passes.
    const QStringList steps = path.split(QLatin1Char('/'));
    return !steps.contains(QStringLiteral(".."));
}

// Carries one conversion from start to end. Run opens the old tables, builds the new store under
// FNewBase, hands the head rows one by one to ConvertRow, closes both stores and lets Rename swap
// the names. A row that cannot be converted is reported with ProgressWarning and the run goes on;
// a failed open, an interruption, an exception or a failed renaming ends it. The members hold the
// state of that single run, so an instance is used once.
class TConversion
{
public:
    // For the base name "Doc" the new store is built as "_V30_Doc" and the old head table ends up
    // as "_V27_Doc".
    TConversion(const QString& SessionName, const QString& DatabaseName, const QString& BaseName,
                const QString& Password)
        : FSession(SessionName), FDatabase(DatabaseName), FBase(BaseName), FPassword(Password),
          FNewBase(QStringLiteral("_V30_") + BaseName), FOldBase(QStringLiteral("_V27_") + BaseName)
    {
    }

    // True also when the store turns out to be in a later layout and nothing had to be done. False
    // with an empty ErrorText means that the user interrupted the run.
    bool Run(QString& ErrorText);

private:
    // True with both old tables open. False with Newer set is no failure: the store is past this
    // layout already, and Run passes that on as success.
    bool OpenOld(QString& ErrorText, bool& Newer);
    void ConvertRow(const TDocumentSiteRecV27& Row);
    void ConvertBlob(const TDocumentSiteRecV27& Row);
    void ConvertStorage(const TDocumentSiteRecV27& Row);
    void ConvertUrl(const TDocumentSiteRecV27& Row);
    void WriteCalibration(const TDocumentSiteRecV27& Row, const QString& SourceName);
    bool Rename(QString& ErrorText);

    QString FSession, FDatabase, FBase, FPassword, FNewBase, FOldBase;
    IidaTablePtr FOldHeads, FOldParts;
    // The new link file, and its own store in FStore. Rows go in through both: ConvertBlob writes
    // parts and heads straight into FStore and links them through FLinks, while Load and Write of
    // FLinks do both at once.
    std::shared_ptr<TDocumentStoreLinks> FLinks;
    IDocumentSiteFilePtr FStore;
    // Asked at the first stored file: the folder with a trailing "/", or
    // "skip" when the user gave none.
    QString FBasePath;
};

bool TConversion::OpenOld(QString& ErrorText, bool& Newer)
{
    const IidaManagerPtr ida = Map->GetIda();
    // A head table of a later layout is no old store. It is told apart by
    // its version first: the checked open below would refuse it with a
    // warning in the log ("verze tabulky je novější") at every start.
    if (const IidaTablePtr head = ida->TableOpen(FSession, FDatabase, FBase, FPassword)) {
        const TVersion version = head->GetTableInfo().Version;
        head->Close();
        // Major and minor are packed into one number for the comparison: 2.7 gives 2 * 256 + 7 =
        // 519, a 3.0 table gives 768 and counts as newer. An equal version is not greater and goes
        // on to the checked open.
        if (version.Major * 256 + version.Minor > DocumentSiteVersionV27.Major * 256 + DocumentSiteVersionV27.Minor) {
            Newer = true;
            return false;
        }
    }
    const TidaTableOpenOptions options{ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields};
    FOldHeads = ida->TableOpen(FSession, FDatabase, FBase, FPassword, DocumentSiteFieldsV27(), DocumentSiteIndicesV27(),
                               TidaTableInfo::Make(ftDocumentSite, DocumentSiteVersionV27, DocumentSiteRecordSizeV27), options,
                               nullptr, nullptr);
    if (!FOldHeads) {
        // A refusal because of the version is again taken as a newer layout, and ErrorText stays
        // empty. Any other failure, a missing head table included, is reported as an error.
        Newer = ida->GetLastError().Number == idaTblTestVersionProgramFailed;
        if (!Newer)
            ErrorText = u("chyba při otevření starého souboru hlaviček - ") + ida->GetLastErrorText();
        return false;
    }
    // The part table is tested for its indices too: ConvertBlob finds and ranges the parts by the
    // full key, which needs the "Id" index in the expected order.
    FOldParts = ida->TableOpen(FSession, FDatabase, DocumentTableName(FBase, QStringLiteral("P")), FPassword,
                               DocumentPartFieldsV27(), DocumentPartIndicesV27(),
                               TidaTableInfo::Make(ftDocumentPart, DocumentPartVersionV27, DocumentPartRecordSizeV27),
                               options + TidaTableOpenOptions{ooTestIndices}, nullptr, nullptr);
    if (!FOldParts) {
        ErrorText = u("chyba při otevření starého souboru dílů - ") + ida->GetLastErrorText();
        return false;
    }
    return true;
}

bool TConversion::Run(QString& ErrorText)
{
    bool newer = false;
    // Returning newer rather than false makes an already converted store come out as success, so
    // the conversion can be run at every opening.
    if (!OpenOld(ErrorText, newer))
        return newer;
    const QString applic = QStringLiteral("applic");
    // An interrupted or failed run leaves its "_V30_" tables behind. They are dropped here,
    // without a look at the result; the Clear calls below empty whatever may still be there, so no
    // row of an earlier attempt gets into this one.
    TDocumentSiteFile::TableDelete(applic, FDatabase, FNewBase);
    TDocumentLinkTable::TableDelete(applic, FDatabase, FNewBase);
    TIdaError error;
    FLinks = TDocumentStoreLinks::Open(applic, FDatabase, FNewBase, FPassword, true, error);
    FStore = FLinks ? FLinks->GetDocSite() : nullptr;
    if (!FLinks || !FStore) {
        // The link file opened but its store did not, so the reason has to be fetched from the
        // link file. The empty site name stands for the own store, as it does in the links written
        // below.
        if (FLinks)
            error = FLinks->GetLinkSiteResult(QString());
        ErrorText = u("chyba při otevření nového souboru ") + FNewBase + QStringLiteral(" - ") + IdaErrorToStr(error);
        return false;
    }
    FLinks->Clear();
    FStore->Clear();
    {
        ProgressInit(pmProgress, FOldHeads->GetRecordCount(),
                     u("Konverze dokumentů ") + FDatabase + QStringLiteral("/") + FBase,
                     u("Chcete skutečně přerušit průběh?"));
        // Ends the progress display on every way out of this block: the normal end, the
        // interruption and an exception thrown from a row.
        TProgressDoneGuard done;
        // Rows come ordered by object and then by DocId, so the documents of one object are
        // converted together and in their old order.
        FOldHeads->ActivatePrimaryIndex();
        bool interrupted = false;
        // Returning false from the callback stops the reading. The interruption is tested before
        // the row is converted, so no row is left half done.
        ReadBatches(FOldHeads, 100, [&](const void* Rec) {
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                interrupted = true;
                return false;
            }
            ConvertRow(HeadOf(*FOldHeads, Rec));
            return true;
        });
        // The old tables have only been read so far, so leaving here changes nothing for the user.
        // ErrorText stays empty, because an interruption is no error.
        if (interrupted)
            return false;
    }
    // Rename changes the names of the tables of both stores, so none of them may still be held
    // open. FStore is let go before FLinks->Close(), which closes the own store together with the
    // link table.
    FOldHeads->Close();
    FOldParts->Close();
    FOldHeads.reset();
    FOldParts.reset();
    FStore.reset();
    FLinks->Close();
    FLinks.reset();
    return Rename(ErrorText);
}

void TConversion::ConvertRow(const TDocumentSiteRecV27& Row)
{
    switch (Row.DocSite) {
    case dsBlob:
        ConvertBlob(Row);
        break;
    case dsStorage:
        ConvertStorage(Row);
        break;
    case dsUrl:
        ConvertUrl(Row);
        break;
    // The row gets no document in the new store, but the run goes on. It can still be found in the
    // old head table, kept under the "_V27_" name.
    default:
        ProgressWarning(u("Neznámé umístění dokumentu ") + Row.Link + u(" u objektu ") + GrfIdtToStr(Row.GrfIdt));
        break;
    }
}

// Copies the parts and the head by hand instead of calling FLinks->Write, so that the parts go
// over as stored and the head and the link keep the history of the old row.
void TConversion::ConvertBlob(const TDocumentSiteRecV27& Row)
{
    // The old DocId is part of a key that starts with the object, so two objects may use the same
    // number. The new store numbers its documents across objects, hence a fresh number.
    const int32_t newId = FStore->UniqueDocId();
    TDocumentSiteRec head;
    head.DocId = newId;
    head.Topic = 0;
    head.SourceName = Row.Link;
    head.DocType = Row.DocType;
    head.Caption = Row.Name;
    head.AcquisitionDate = Row.AcquisitionDate;
    head.Size = Row.Size;
    head.Comment = Row.Comment;
    head.History = Row.History;
    // An empty content has no last part to look up, and the head then keeps its default checksum.
    if (Row.Size > 0) {
        // The last part's running checksum is the whole content's.
        TidaRecordBuffer last(FOldParts);
        // Parts count from 0. Subtracting 1 before the division keeps a content that exactly fills
        // its parts on the right one: with Size equal to DocumentPartSize the result is part 0,
        // and one byte more gives part 1.
        if (FOldParts->RecordFindF(PartKey(Row, int32_t((Row.Size - 1) / DocumentPartSize)), last.Data(), false))
            head.Crc = FOldParts->GetValue(last.Data(), QStringLiteral("Crc")).toUInt();
    }
    // Written first and compared then: a content the store holds already,
    // byte for byte, is linked there and written once; a short checksum
    // alone is shared by contents that differ.
    FOldParts->ActivatePrimaryIndex();
    // The range from part 0 to INT_MAX under the same object and DocId takes in the parts of this
    // document and of no other, without knowing their number.
    if (FOldParts->RangeApplyF(PartKey(Row, 0), PartKey(Row, INT_MAX))) {
        ReadBatches(FOldParts, 4, [&](const void* Rec) {
            TDocumentPartRec part = PartOf(*FOldParts, Rec);
            // Without the new number the parts would not belong to the head written below.
            part.DocId = newId;
            if (!FStore->AddPart(part))
                ProgressWarning(u("Chyba při zapsání dílu dokumentu ") + head.SourceName + QStringLiteral("\\")
                                + QString::number(part.Part));
            return true;
        });
    }
    // The table stays open for the following rows, so the range of this document must not remain
    // on it.
    FOldParts->RangeClear();
    if (!FStore->AddHead(head))
        ProgressWarning(u("Chyba při zapsání hlavičky dokumentu ") + head.SourceName);
    TDocumentSiteRec existing;
    // The comparison needs the new document complete, which is why it comes after the parts and
    // the head.
    const bool duplicate = FStore->FindDuplicate(newId, head.Crc, existing);
    int32_t id = newId;
    if (duplicate) {
        // Say the first object's content went in as document 1 and the same content arrives again
        // as document 2: document 2 is removed, its head included, and the second object is linked
        // to document 1.
        FStore->ClearDoc(newId);
        id = existing.DocId;
    }
    // The empty site name makes this a link into the own store. It takes over the history of the
    // old row, also when it points to an existing document.
    if (!FLinks->AddLink(Row.GrfIdt, {QString(), id}, Row.History))
        ProgressWarning(u("Chyba při zapsání odkazu na dokument ") + head.SourceName + u(" u objektu ")
                        + GrfIdtToStr(Row.GrfIdt) + QStringLiteral(" ")
                        + (duplicate ? u("  (duplicitní dokument)") : QString()));
    if (HasData(Row.SecondaryData))
        WriteCalibration(Row, Row.Link);
}

void TConversion::ConvertStorage(const TDocumentSiteRecV27& Row)
{
    if (FBasePath.isEmpty()) {
        // The user is asked once per run, at the first row that needs the folder. A chosen folder
        // always gets a closing "/", so the mark "skip" cannot be mistaken for one.
        const QString folder = DocumentStorageFolderPicker(u("Cesta pro dokumenty z úložiště"));
        FBasePath = folder.isEmpty() ? QStringLiteral("skip")
                                     : (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    }
    // Without a folder each stored document is reported and left out, while rows of the other
    // kinds are still converted.
    if (FBasePath == QStringLiteral("skip")) {
        ProgressWarning(u("nezadána cesta na úložiště pro dokument ") + Row.Link);
        return;
    }
    const QString readError = u("Chyba při čtení dokumentu z úložište") + FBasePath + Row.Link;
    // A stored path is joined to the chosen folder: one that leaves it
    // (absolute, or with a step up) is not read.
    if (!InsideFolder(Row.Link)) {
        ProgressWarning(readError);
        return;
    }
    // The folder part of the path becomes the topic. "a/b/c.pdf" turns into "a\b\c.pdf", which
    // gives the file name "c.pdf" and the topic "Úložiště\a\b". A bare "c.pdf" has cut = -1, so
    // mid(0) takes the whole name and the topic is "Úložiště" alone.
    const QString link = QString(Row.Link).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype cut = link.lastIndexOf(QLatin1Char('\\'));
    const QString folderPart = cut < 0 ? QString() : link.left(cut);
    const QString fileName = link.mid(cut + 1);
    const QString topicPath = folderPart.isEmpty() ? u("Úložiště") : u("Úložiště\\") + folderPart;
    const int32_t topic = FStore->WriteTopic(topicPath);
    TDocumentSiteRec found;
    // Several old rows may name the same stored file. Once it has been loaded under its topic, a
    // further row gets a link to that document and the file is not read again.
    if (FStore->FindDoc(topic, fileName, found)) {
        if (!FLinks->AddLink(Row.GrfIdt, {QString(), found.DocId}, Row.History))
            ProgressWarning(u("Chyba při zapsání odkazu dokumentu z úložište ") + Row.Link + u(" u objektu ")
                            + GrfIdtToStr(Row.GrfIdt));
        return;
    }
    // The stored files stay where they are: the older store keeps using
    // them until the conversion stands.
    const QString file = FBasePath + QString(link).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The closing gcsSkipAll is the DeleteSource answer and keeps Load from removing the file.
    // Load also writes the link to the object, so none is added here.
    if (FLinks->Load(Row.GrfIdt, topicPath, QString(), file, pmProgress, Row.Link, gcsRequest, gcsRequest, gcsRequest,
                     gcsSkipAll)
        != lrOK) {
        ProgressWarning(readError);
        return;
    }
    if (HasData(Row.SecondaryData))
        WriteCalibration(Row, Row.Link);
}

// The address serves twice: as the source name of the head and as the base of the content, which
// DocumentUrlContent builds. Write stores the document and links it to the object in one call.
void TConversion::ConvertUrl(const TDocumentSiteRecV27& Row)
{
    const QString address = Row.Link.contains(QStringLiteral("http://")) ? Row.Link : QStringLiteral("http://") + Row.Link;
    const IStreamPtr content = NewMemoryIStream(DocumentUrlContent(address));
    if (FLinks->Write(Row.GrfIdt, QString(), Row.Name, address, Row.Comment, dtUrl, Row.AcquisitionDate, content, pmNone,
                      QString())
        != lrOK)
        ProgressWarning(u("Chyba při zapsání odkazu na url ") + address + u(" u objektu ") + GrfIdtToStr(Row.GrfIdt));
}

// Stores the secondary data of a row as a document of its own, of type dtCalibration, linked to
// the same object. The caller must have checked the stream with HasData, since it is used here
// without a null test.
void TConversion::WriteCalibration(const TDocumentSiteRecV27& Row, const QString& SourceName)
{
    const qsizetype slash = std::max(SourceName.lastIndexOf(QLatin1Char('\\')), SourceName.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = SourceName.lastIndexOf(QLatin1Char('.'));
    // The extension is cut only when the last dot lies behind the last separator. "dir\clip.avi"
    // gives "dir\clip.cal"; in "v1.2\clip" the dot at 2 comes before the separator at 4, so the
    // name stays whole and becomes "v1.2\clip.cal". With neither dot nor separator both are -1,
    // and ".cal" is simply appended.
    const QString name = (dot > slash ? SourceName.left(dot) : SourceName) + QStringLiteral(".cal");
    // HasData left the stream at its end; without going back to the start there would be nothing
    // left to read.
    Row.SecondaryData->Seek(0, IStream::STREAM_SEEK_SET);
    if (FLinks->Write(Row.GrfIdt, QString(), Row.Name, name, QString(), dtCalibration, Row.AcquisitionDate,
                      Row.SecondaryData, pmNone, QString())
        != lrOK)
        ProgressWarning(u("Chyba při zapsání kalibrace videa ") + SourceName + u(" u objektu ")
                        + GrfIdtToStr(Row.GrfIdt));
}

// Runs after both stores are closed. The renaming goes through the caller's session, while the new
// store was built in the "applic" session.
bool TConversion::Rename(QString& ErrorText)
{
    const IidaSessionPtr session = Map->GetIda()->GetSession(FSession);
    const IidaDatabasePtr db = session ? session->GetDatabase(FDatabase) : nullptr;
    if (!db || !db->TransactionStart(false)) {
        ErrorText = db ? db->GetLastErrorText() : u("databáze ") + FDatabase + u(" nenalezena");
        return false;
    }
    const auto table = [](const QString& Base, const char* Suffix) {
        return DocumentTableName(Base, QString::fromLatin1(Suffix));
    };
    // One step of the renaming: on failure everything goes back to the
    // older layout, the "_V30_" tables left for the next attempt.
    const auto step = [&](bool Ok, const char* Text) {
        if (Ok)
            return true;
        // A failed step, the commit above all, may have ended the transaction already, so the
        // rollback is issued only while one is still open.
        if (db->TransactionInProgress())
            db->TransactionRollback();
        ErrorText = u(Text);
        return false;
    };
    // "_V27_" tables kept from an earlier conversion would block the names needed next. They are
    // deleted inside the transaction, so a later failed step brings them back as well.
    for (const QString& leftover : {FOldBase, table(FOldBase, "P")})
        if (db->TableExists(leftover) && !step(db->TableDelete(leftover), "starý soubor nelze smazat"))
            return false;
    // The order matters: the old tables have to give up their names before the new ones can take
    // them. The chain stops at the first failed step, which has then rolled back and set
    // ErrorText. The topic and link tables, "T" and "X", have no forerunner in the older layout,
    // so nothing is moved aside for them.
    if (!step(db->TableRename(FBase, FOldBase), "starý soubor hlaviček nelze přejmenovat")
        || !step(db->TableRename(table(FBase, "P"), table(FOldBase, "P")), "starý soubor dílů nelze přejmenovat")
        || !step(db->TableRename(FNewBase, FBase), "nový soubor hlaviček nelze přejmenovat")
        || !step(db->TableRename(table(FNewBase, "P"), table(FBase, "P")), "nový soubor dílů nelze přejmenovat")
        || !step(db->TableRename(table(FNewBase, "T"), table(FBase, "T")), "nový soubor témat nelze přejmenovat")
        || !step(db->TableRename(table(FNewBase, "X"), table(FBase, "X")), "nový soubor odkazů nelze přejmenovat"))
        return false;
    return step(db->TransactionCommit(), "přejmenování souborů nelze potvrdit");
}

} // namespace

// Describes the table as it lies in existing databases. The checked open compares the fields
// against this list, so a change here would make real old stores unreadable for the conversion.
// The last four are calculated and hold no stored data.
const TidaFields& DocumentSiteFieldsV27()
{
    static const TidaFields fields{F("Kind", "", idaByte, "Druh"),
                                   F("Level", "", idaWord16, "Vrstva"),
                                   F("Specif", "", idaInt32, "Specifikace"),
                                   F("Number", "", idaInt32, "Objekt"),
                                   F("DocId", "Order", idaInt32, "Dokument"),
                                   F("DocType", "", idaByte, "Typ dokumentu"),
                                   F("Name", "", idaAnsiString, "Název", 100),
                                   F("AcquisitionDate", "ConversionDate", idaDateTime, "Datum zpracování"),
                                   F("DocSite", "", idaByte, "Umístění"),
                                   F("Link", "SourceName", idaAnsiString, "Odkaz", 255),
                                   F("Size", "", idaInt64, "Velikost [B]"),
                                   F("SecondaryData", "Content", idaBlob, "Další údaje"),
                                   F("Comment", "", idaAnsiText, "Poznámka"),
                                   F("CreationTime", "", idaDateTime, "Datum založení"),
                                   F("CreationUser", "", idaWord32, "Založil"),
                                   F("UpdateTime", "", idaDateTime, "Datum aktualizace"),
                                   F("UpdateUser", "", idaWord32, "Aktualizoval"),
                                   F("IsSecondary", "", idaAnsiString, "Další údaje", 3, fmCalculated),
                                   F("Select", "", idaBoolean, "Výběr", 0, fmCalculated),
                                   F("ObjectName", "", idaAnsiString, "Název objektu", 32, fmCalculated),
                                   F("Picture", "", idaPicture, "Obrázek", 0, fmCalculated)};
    return fields;
}

// Run reads the heads through "Id", the one primary index. The others repeat the object and DocId
// after their leading field, so rows with equal names, types or dates still have a fixed order.
const TidaIndices& DocumentSiteIndicesV27()
{
    static const TidaIndices indices{
        X("Id", "Kind;Level;Specif;Number;DocId", "Pořadí", true),
        X("Level", "Level;Kind;Specif;Number;DocId", "Vrstva"),
        X("BrwName", "Name;Kind;Level;Specif;Number;DocId", "Název"),
        X("BrwDocType", "DocType;Kind;Level;Specif;Number;DocId", "Typ dokumentu"),
        X("BrwDate", "AcquisitionDate;Kind;Level;Specif;Number;DocId", "Datum dokumentu", false, true),
        X("ObjName", "Kind;Level;Specif;Number;Name;DocId", "Název"),
        X("ObjDocType", "Kind;Level;Specif;Number;DocType;DocId", "Typ dokumentu"),
        X("ObjDate", "Kind;Level;Specif;Number;AcquisitionDate;DocId", "Datum dokumentu", false, true)};
    return indices;
}

// A part has no link to its head other than the repeated key: the first five fields are the same
// as in the head table, and Part numbers the pieces within the document.
const TidaFields& DocumentPartFieldsV27()
{
    static const TidaFields fields{F("Kind", "", idaByte, "Druh"),
                                   F("Level", "", idaWord16, "Vrstva"),
                                   F("Specif", "", idaInt32, "Specifikace"),
                                   F("Number", "", idaInt32, "Objekt"),
                                   F("DocId", "Order", idaInt32, "Dokument"),
                                   F("Part", "", idaInt32, "Část"),
                                   F("Compress", "", idaBoolean, "Komprimováno"),
                                   F("Crc", "", idaWord32, "CRC"),
                                   F("Data", "", idaBlob, "Data")};
    return fields;
}

// PartKey builds its values in exactly this order; the two must be changed together.
const TidaIndices& DocumentPartIndicesV27()
{
    static const TidaIndices indices{X("Id", "Kind;Level;Specif;Number;DocId;Part", "Pořadí", true)};
    return indices;
}

bool ConvertDocumentStoreV27(const QString& SessionName, const QString& DatabaseName, const QString& BaseName,
                             QString& ErrorText, const QString& Password)
{
    // Cleared first, so that a false result with an empty text can be told from one with a
    // message.
    ErrorText.clear();
    // A "<" in the base name marks a table held in memory, which is refused before anything is
    // opened.
    if (BaseName.contains(QLatin1Char('<'))) {
        ErrorText = u("nelze restrukturalizovat soubor v paměti");
        return false;
    }
    if (!CheckMapInterfaces(QStringLiteral("ConvertDocumentStoreV27"), cmiIda))
        return false;
    // An exception leaves as false with its text and does not reach the caller. The temporary
    // TConversion is destroyed on the way out and lets go of the tables it holds.
    try {
        return TConversion(SessionName, DatabaseName, BaseName, Password).Run(ErrorText);
    } catch (const std::exception& e) {
        ErrorText = ExceptionText(e);
        return false;
    }
}
