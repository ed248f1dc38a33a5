// The document store's meeting with files on disk and document streams:
// loading files into a topic, pasting the documents of a stream, saving one
// document to a file.
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/documents/metadata/ImageMetadata.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <climits>

namespace {

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

const QString cTerminate = u("Chcete skutečně přerušit průběh?");

// Each question gives these answers its own meaning through the captions passed with it:
// csOverwrite replaces a document of the same name, but takes the original in place of a
// duplicate.
const TCollisionSolutions AllAnswers{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll};
// For questions of yes or no, such as shrinking a picture or deleting the source file; the code
// after them has no csInsert case.
const TCollisionSolutions TwoAnswers{csAbort, csOverwrite, csSkip, csOverwriteAll, csSkipAll};

// Without a map or its configuration the default settings apply.
TDocumentCfg DocumentSettings()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDocument() : TDocumentCfg();
}

// The quality used when LoadDocInternal shrinks a picture; 85 when no configuration can be
// reached.
TJpegQuality JpegQuality()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetJpegQuality() : TJpegQuality(85);
}

// A question or its preset answer; "none" (the dialog closed) counts as
// abort.
TCollisionSolution Ask(const QString& Caption, const QString& TableName, const QString& Info,
                       TCollisionSolutions Enabled, const QStringList& Names, TTriStateCollision Preset)
{
    const TCollisionSolution answer = CollisionQuestion(Caption, TableName, Info, Enabled, Names, Preset);
    return answer == csNone ? csAbort : answer;
}

// The extension with its dot, from the last dot of the name alone, so dots in folder names do not
// count: "a.tar.gz" gives ".gz", "README" an empty string, and "name." a lone dot.
QString FileExtension(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Cuts off just what FileExtension returns: "a.tar.gz" becomes "a.tar", and ".profile" an empty
// string.
QString NameWithoutExtension(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    return name.left(name.size() - FileExtension(name).size());
}

} // namespace

// ---------------------------------------------------------------- loading

TReadResult TDocumentSiteFile::LoadDocs(int32_t Topic, const QString& Caption, const QString& Comment,
                                        TDateTime AcquisitionDate, const QStringList& Files, QList<int32_t>& DocIds,
                                        TDocumentTypesMask DocTypes, TProgressMode ProgressMode,
                                        const QString& ProgressCaption, TTriStateCollision Overwrite,
                                        TTwoStateCollision Resize, TTriStateCollision AllowDuplicity,
                                        TTwoStateCollision DeleteSource)
{
    DocIds.clear();
    ProgressInit(ProgressMode, int(Files.size()), ProgressCaption, cTerminate);
    TProgressDoneGuard done;
    for (const QString& file : Files) {
        const TDocumentType type = DocumentTypeOfFile(file);
        // A file of a type the caller did not ask for is only warned about; it still counts as one
        // step of the progress below.
        if (!(DocTypes & DocumentTypeBit(type))) {
            ProgressWarning(u("Nepodporovaný typ dokumentu ") + file);
        } else {
            int32_t id = 0;
            const TReadResult r = LoadDoc(Topic, Caption, Comment, AcquisitionDate, file, id, ProgressMode,
                                          ProgressCaption, Overwrite, Resize, AllowDuplicity, DeleteSource);
            // An id of 0 means that no document came of the file, for instance when a duplicate
            // was skipped. Two files can also end in one document, when the second is replaced by
            // the original it duplicates, and its id is listed once.
            if (r == lrOK && id != 0 && !DocIds.contains(id))
                DocIds << id;
            // An lrError goes on to the next file, while lrAbort ends the batch; the ids gathered
            // so far stay in DocIds.
            if (r == lrAbort)
                return lrOK;
        }
        ProgressIncrement(1);
        // Asked between files, so the file just handled is finished before the loop stops.
        if (ProgressInterrupted())
            return lrAbort;
    }
    return lrOK;
}

TReadResult TDocumentSiteFile::LoadDoc(int32_t Topic, const QString& Caption, const QString& Comment,
                                       TDateTime AcquisitionDate, const QString& FileName, int32_t& DocId,
                                       TProgressMode ProgressMode, const QString& ProgressCaption,
                                       TTriStateCollision Overwrite, TTwoStateCollision Resize,
                                       TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource)
{
    // Stays 0 on each return that comes before a document is found or stored.
    DocId = 0;
    return LoadDocInternal(Topic, Caption, Comment, AcquisitionDate, FileName, DocId, ProgressMode, ProgressCaption,
                           Overwrite, Resize, AllowDuplicity, DeleteSource);
}

void TDocumentSiteFile::DropWrittenDoc(int32_t DocId)
{
    // Takes back a document that WriteDoc has just stored and that proved to be a duplicate. The
    // archive's memory is returned to its mark before the document is cleared; with no archive, or
    // one without marks, only the clearing is done.
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (auto* marks = dynamic_cast<IArchiveMarks*>(archive.get()))
        marks->MemoryBackToMark();
    ClearDoc(DocId);
}

QString TDocumentSiteFile::DuplicateText(const QString& Name, const TDocumentSiteRec& Existing)
{
    // Names the existing document by its topic and source name, joined with a backslash, and by
    // its id.
    return Format(u("Obsah dokumentu %s je shodný s %s (%s)!"),
                  {Name, ConcatWithSep(ReadTopic(Existing.Topic, QString()), Existing.SourceName, QStringLiteral("\\")),
                   FloatToStrGrouped(3, false, Existing.DocId)});
}

TReadResult TDocumentSiteFile::LoadDocInternal(int32_t Topic, const QString& Caption, const QString& Comment,
                                               TDateTime AcquisitionDate, const QString& FileName, int32_t& DocId,
                                               TProgressMode ProgressMode, const QString& ProgressCaption,
                                               TTriStateCollision Overwrite, TTwoStateCollision Resize,
                                               TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource)
{
    // One file's way into the store: open it, fill a head, settle a clash of names, read a
    // picture's date and perhaps shrink it, check the size, write, look for a duplicate, and last
    // ask about the source file. No document is written before ModifyDoc or WriteDoc, so the
    // returns above them have nothing to drop.
    const QFileInfo info(FileName);
    if (!info.exists() || !info.isFile()) {
        ProgressError(Format(u("Dokument %s nenalezen!"), {FileName}));
        return lrOK;
    }
    auto* file = new QFile(FileName);
    IStreamPtr content;
    if (!file->open(QIODevice::ReadOnly)) {
        // The stream that is to own the file does not exist yet, so the file is deleted by hand.
        delete file;
        ProgressError(Format(u("Dokument %s nelze otevřít!"), {FileName}));
        return lrError;
    }
    // From here the stream owns the open file, which is let go when content is replaced or reset.
    content = std::make_shared<TStreamAdapter2>(file, TStreamAdapter2::soOwned);

    TDocumentSiteRec head;
    // A fresh id to begin with. An answer to overwrite replaces it with the existing document's
    // id, and the Exists test further down tells the two cases apart.
    head.DocId = UniqueDocId();
    head.Topic = Topic;
    head.DocType = DocumentTypeOfFile(FileName);
    head.SourceName = DocumentSourceName(FileName);
    head.Caption = Caption.isEmpty() ? NameWithoutExtension(FileName) : Caption;
    head.Comment = Comment;
    head.Size = info.size();
    // The weakest of three dates: the date in a picture's metadata replaces it, and an
    // AcquisitionDate given by the caller replaces both.
    head.AcquisitionDate = QDateTimeToDateTime(info.lastModified());
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        head.History.CreationTime = asc->ServerTime();
    if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
        head.History.CreationUser = admin->ActiveUser();

    // This check and the one of the extension come before the search for the same name, so a
    // refused file does not bring up the overwrite question.
    if (head.Size == 0) {
        ProgressWarning(Format(u("Dokument %s je prázdný!"), {FileName}));
        return lrError;
    }
    // Kept as a substring test: ".b", ".co" and a lone dot are refused too.
    const QString ext = FileExtension(FileName).toLower();
    if (!ext.isEmpty() && QStringLiteral("*.exe;*.com;*.bat").contains(ext)) {
        ProgressWarning(Format(u("Dokument %s je zakázaného typu!"), {FileName}));
        return lrError;
    }

    TDocumentSiteRec existing;
    if (FindDoc(Topic, head.SourceName, existing)) {
        switch (Ask(u("Přepsat dokument"), GetTableName(), u("Přepsat dokument ") + existing.SourceName + u("?"),
                    AllAnswers, {u("Přepsat"), u("Připojit původní"), u("Přidat jako nový")}, Overwrite)) {
        case csOverwrite:
            // Taking over the id is what sends the file to ModifyDoc instead of WriteDoc.
            head.DocId = existing.DocId;
            break;
        case csSkip:
            // The caller gets the id of the document already in the topic, and the file's content
            // is not stored.
            DocId = existing.DocId;
            return lrOK;
        case csInsert:
            // The new id is kept and only the name changes, so both documents stand side by side
            // in the topic.
            head.SourceName = UniqueDocName(Topic, head.SourceName);
            break;
        default:
            return lrAbort;
        }
    }

    const TDocumentCfg cfg = DocumentSettings();
    if (head.DocType == dtPicture) {
        // A damaged picture (or its metadata) is stored as it is, with the
        // file's date: one bad photo does not end a whole batch.
        bool decoded = false;
        try {
            TGdiPicture picture;
            picture.LoadFromFile(FileName);
            // Metafiles count as decoded even when the picture reports itself empty.
            if (!picture.IsEmpty() || picture.ImageType() == itWmf || picture.ImageType() == itEmf) {
                decoded = true;
                tImgMetaData meta;
                TDateTime original = 0;
                if (meta.ProcessFile(FileName))
                    original = meta.GetOrigDateTime();
                // A date of 0 means that the metadata gave none, and the file's date stays.
                if (original != 0)
                    head.AcquisitionDate = original;
                const TImagePictureType type = picture.ImageType();
                const int longest = std::max(picture.Width(), picture.Height());
                // Metafiles, icons and pictures of type itExif keep their size whatever the limit,
                // and a limit of 0 turns the question off.
                if (type != itWmf && type != itEmf && type != itExif && type != itIcon && cfg.MaxPictureSize > 0
                    && longest > int(cfg.MaxPictureSize)) {
                    switch (Ask(u("Upravit obrázek"), GetTableName(),
                                u("Upravit přiliš veliký obrázek ") + head.SourceName + u("?"), TwoAnswers,
                                {u("Zmenšit"), u("Nechat")}, Resize)) {
                    case csOverwrite: {
                        // The factor brings the longer side to the limit: with a limit of 2000, a
                        // 4000 x 3000 picture is scaled by 0.5 to 2000 x 1500.
                        picture.Resize(double(cfg.MaxPictureSize) / double(longest), type, JpegQuality());
                        const QByteArray bytes = picture.SaveToBytes();
                        // If the shrunk picture gives no bytes, the stream of the original file
                        // and its size stay in use. Size and content have to change together,
                        // since the size check below goes by head.Size.
                        if (!bytes.isEmpty()) {
                            content = NewMemoryIStream(bytes);
                            head.Size = bytes.size();
                        }
                        break;
                    }
                    case csSkip:
                        break;
                    default:
                        return lrAbort;
                    }
                }
            }
        } catch (const std::exception&) {
            // An exception can also come after decoded was set, from the metadata or the resizing,
            // so the flag is taken back.
            decoded = false;
        }
        if (!decoded) {
            // The date may already have been taken from the metadata before the failure, so it is
            // set back to the file's.
            head.AcquisitionDate = QDateTimeToDateTime(info.lastModified());
            ProgressWarning(Format(u("Dokument %s nelze otevřít!"), {FileName}));
        }
    }
    if (AcquisitionDate != 0)
        head.AcquisitionDate = AcquisitionDate;
    // The limit is in units of 1024 bytes: 2048 allows 2097152 bytes. It is widened to 64 bits
    // before the multiplication, which could overflow in 32. A picture shrunk above is measured by
    // its new size and may pass where the original would not.
    if (cfg.MaxDocumentSize > 0 && head.Size > int64_t(cfg.MaxDocumentSize) * 1024) {
        ProgressWarning(u("Dokument ") + FileName + u(" je příliš veliký a nebude připojen"));
        return lrError;
    }

    if (Exists(head.DocId)) {
        switch (ModifyDoc(head, content, ProgressMode, ProgressCaption)) {
        case lrOK:
            DocId = head.DocId;
            break;
        case lrAbort:
            return lrAbort;
        case lrError:
            ProgressError(u("Chyba při přepisování dokumentu ") + head.SourceName);
            return lrError;
        }
    } else {
        switch (WriteDoc(head, content, ProgressMode, ProgressCaption)) {
        case lrOK:
            break;
        case lrAbort:
            return lrAbort;
        case lrError:
            ProgressError(u("Chyba při ukládání dokumentu ") + FileName);
            return lrError;
        }
        DocId = head.DocId;
        TDocumentSiteRec stored, duplicate;
        // The head filled here carries no checksum, so it is read back from the stored document.
        // That is why a duplicate is found only after the write, and why the answers that refuse
        // it must drop the new document.
        if (ReadHead(head.DocId, stored) && FindDuplicate(stored.DocId, stored.Crc, duplicate)) {
            switch (Ask(u("Duplicitní dokument"), GetTableName(), DuplicateText(FileName, duplicate), AllAnswers,
                        {u("Původní"), u("Přeskočit"), u("Zdvojit")}, AllowDuplicity)) {
            case csOverwrite:
                DropWrittenDoc(head.DocId);
                // The original takes the place of the new document, and the load goes on to the
                // question about the source file.
                DocId = duplicate.DocId;
                break;
            case csSkip:
                DropWrittenDoc(head.DocId);
                DocId = 0;
                // Returns before the source file is offered for deletion, unlike the answer that
                // takes the original.
                return lrOK;
            case csInsert:
                break;
            default:
                DropWrittenDoc(head.DocId);
                DocId = 0;
                return lrAbort;
            }
        }
    }

    // Asked last, when the content is in the store or an equal document has been taken for it.
    switch (Ask(u("vymazat dokument"), info.absolutePath(),
                u("Chcete vymazat dokument ") + info.fileName() + u(" z původního umístění?"), TwoAnswers,
                {u("Smazat"), u("Nechat")}, DeleteSource)) {
    case csOverwrite: {
        // The stream may still hold the source file open, and an open file cannot be removed on
        // Windows.
        content.reset();
        // Another process may hold the file for a moment, so removal is tried up to eleven times
        // with ten waits of 100 ms, about a second in all. A file that is already gone ends the
        // loop too.
        for (int waited = 0; !QFile::remove(FileName) && QFile::exists(FileName) && waited < 1000; waited += 100)
            Sleep(100);
        // A file that could not be removed is only reported; the document stays loaded and the
        // result is lrOK.
        if (QFile::exists(FileName))
            ProgressError(u("Soubor ") + FileName + u(" se nepodařilo vymazat"));
        break;
    }
    case csSkip:
        break;
    default:
        return lrAbort;
    }
    return lrOK;
}

// ---------------------------------------------------------------- pasting

bool TDocumentSiteFile::WriteDocStream(const QList<int32_t>& DocIds, const IStreamPtr& Data)
{
    FLastErrorStr.clear();
    if (!FTable || !Data)
        return false;
    TStreamWriter w = IdaStreamWriter(*Data);
    // The layout PasteDocs reads back: a 32-bit count, then for each document its head as a table
    // record, a 64-bit length and that many bytes. A change on one side needs the same on the
    // other. The count is written first, so a false returned later leaves an incomplete stream
    // behind.
    w.I32(int32_t(DocIds.size()));
    for (int32_t id : DocIds) {
        TDocumentSiteRec head;
        if (!ReadHead(id, head))
            return false;
        TidaRecordBuffer rec(FTable);
        HeadToRecord(head, rec.Data());
        FTable->RecordToStream(rec.Data(), Data, true);
        const IStreamPtr content = NewMemoryIStream();
        // A document of size 0 is not read at all; its length is written as 0 with no bytes after
        // it.
        if (head.Size > 0 && ReadDocData(id, content, pmNone, QString(), nullptr) != lrOK)
            return false;
        const QByteArray bytes = content->AsMemory()->Data();
        TStreamWriter body = IdaStreamWriter(*Data);
        body.I64(bytes.size());
        body.Bytes(bytes);
    }
    return true;
}

TReadResult TDocumentSiteFile::PasteDocs(int32_t Topic, const QString& Caption, const QString& Comment,
                                         TDateTime AcquisitionDate, const IStreamPtr& Data, QList<int32_t>& DocIds,
                                         TDocumentTypesMask DocTypes, TProgressMode ProgressMode,
                                         const QString& ProgressCaption, TTwoStateCollision Overwrite)
{
    DocIds.clear();
    FLastErrorStr.clear();
    if (!FTable || !Data) {
        FLastErrorStr = u("Chyba při čtení obsahu dokumentu  %1").arg(0);
        return lrError;
    }
    // The stream comes from the clipboard: every count is checked against
    // what the stream still holds before anything is taken.
    TStreamReader in = IdaStreamReader(*Data);
    int32_t count = 0;
    try {
        count = in.I32();
        // Every document takes at least one byte, so a count above the bytes left cannot be true:
        // 1000 documents in 400 bytes are refused before the progress starts. The exception thrown
        // here is caught just below, together with those of the reader.
        if (count < 0 || int64_t(count) > in.Left())
            throw Exception(QString());
    } catch (const std::exception&) {
        FLastErrorStr = u("Poškozený proud dokumentů");
        WriteLogLineFmt(mtWrn, QStringLiteral("TDocumentSiteFile.PasteDocs: %s"), {FLastErrorStr});
        return lrError;
    }
    ProgressInit(ProgressMode, count, ProgressCaption, cTerminate);
    TProgressDoneGuard done;
    for (int32_t n = 0; n < count; ++n) {
        TDocumentSiteRec head;
        IStreamPtr content;
        try {
            TidaRecordBuffer rec(FTable);
            // The record is read straight from Data and the length after it through the reader, so
            // both must follow the order of writing.
            if (!FTable->RecordFromStream(rec.Data(), Data))
                throw Exception(QString());
            head = RecordToHead(rec.Data());
            const int64_t length = in.I64();
            if (length < 0 || length > in.Left())
                throw Exception(QString());
            // The length was compared with the bytes left before they are taken. A length of 0
            // leaves content null, and the write below gets no stream.
            if (length > 0)
                content = NewMemoryIStream(in.Bytes(length));
        } catch (const std::exception&) {
            FLastErrorStr = u("Poškozený proud dokumentů");
            WriteLogLineFmt(mtWrn, QStringLiteral("TDocumentSiteFile.PasteDocs: %s"), {FLastErrorStr});
            // Without a readable length the start of the next document is unknown, so the whole
            // paste ends here. Documents pasted before stay stored, with their ids in DocIds.
            return lrError;
        }
        // The topic is replaced in any case; caption, comment and date keep the values from the
        // stream unless the caller gives others.
        head.Topic = Topic;
        if (!Caption.isEmpty())
            head.Caption = Caption;
        if (!Comment.isEmpty())
            head.Comment = Comment;
        if (AcquisitionDate != 0)
            head.AcquisitionDate = AcquisitionDate;
        ProgressIncrement(1);
        if (ProgressInterrupted())
            return lrOK;
        // Tested after the content was taken from the stream, so that continue finds the reader at
        // the next document.
        if (!(DocTypes & DocumentTypeBit(head.DocType))) {
            ProgressWarning(Format(u("Nepodporovaný typ dokumentu dokumentu %s!"), {head.SourceName}));
            continue;
        }
        TDocumentSiteRec stored;
        // The head keeps the id it had in the stream, so a clash here is one of ids, not of names
        // as in LoadDocInternal.
        if (ReadHead(head.DocId, stored)) {
            switch (Ask(u("Přepsat dokument"), GetTableName(), u("Přepsat dokument ") + stored.SourceName + u("?"),
                        TwoAnswers, {u("Přepsat"), u("Ponechat")}, Overwrite)) {
            case csAbort:
                return lrAbort;
            case csOverwrite:
                switch (ModifyDoc(head, content, ProgressMode, head.SourceName)) {
                case lrAbort:
                    return lrAbort;
                case lrError:
                    // The failure is reported and its id left out of DocIds, and the paste goes on
                    // with the next document.
                    ProgressError(Format(u("Chyba při změně dokumentu %s: %s"), {head.SourceName, FLastErrorStr}));
                    break;
                case lrOK:
                    DocIds << head.DocId;
                    break;
                }
                break;
            default:
                // The document stays as stored, but its id is still returned to the caller.
                DocIds << head.DocId;
                break;
            }
            continue;
        }
        switch (WriteDoc(head, content, ProgressMode, head.SourceName)) {
        case lrAbort:
            return lrAbort;
        case lrError:
            ProgressError(Format(u("Chyba při zápisu dokumentu %s (%s)!"),
                                 {FloatToStrGrouped(3, false, head.DocId), FLastErrorStr}));
            continue;
        case lrOK:
            break;
        }
        int32_t id = head.DocId;
        TDocumentSiteRec written, duplicate;
        // As in a load, the checksum is known only after the write. Here nobody is asked: the new
        // document is dropped, and the id of the one with the same content is returned in its
        // place.
        if (ReadHead(head.DocId, written) && FindDuplicate(written.DocId, written.Crc, duplicate)) {
            ProgressWarning(DuplicateText(head.SourceName, duplicate));
            DropWrittenDoc(head.DocId);
            id = duplicate.DocId;
        }
        DocIds << id;
    }
    return lrOK;
}

// ---------------------------------------------------------------- saving

TReadResult TDocumentSiteFile::SaveDoc(int32_t DocId, const QString& FileName, TProgressMode ProgressMode,
                                       const QString& ProgressCaption, const TDocumentProgressProc& ProgressProc,
                                       TTriStateCollision Overwrite)
{
    TDocumentSiteRec head;
    if (!ReadHead(DocId, head))
        return lrError;
    QString target = FileName;
    QFileInfo info(target);
    if (info.exists()) {
        switch (Ask(u("Přepsat dokument"), info.absolutePath(), u("Přepsat dokument ") + info.fileName() + u("?"),
                    AllAnswers, {u("Přepsat"), u("Přeskočit"), u("Přejmenovat")}, Overwrite)) {
        case csOverwrite: {
            // The same content saved before: the date within two hours
            // (the file's clock against the local one), the same length.
            const TDateTime written = QDateTimeToDateTime(info.lastModified());
            // Dates are counted in days, so 1.0 / 12.0 is two hours: a difference of 90 minutes is
            // 0.0625 and passes, while three hours is 0.125 and does not. The bytes themselves are
            // not compared.
            if (std::abs(written - head.AcquisitionDate) <= 1.0 / 12.0 && info.size() == head.Size)
                return lrOK;
            break;
        }
        case csSkip:
            return lrOK;
        case csInsert:
            // Draws names in the same folder until one is free, so no existing file is replaced.
            do
                target = QDir(info.absolutePath()).filePath(RandomFileName(FileName));
            while (QFileInfo::exists(target));
            break;
        default:
            return lrAbort;
        }
    }
    const QString folder = QFileInfo(target).absolutePath();
    // mkpath succeeds for a folder that is already there; the second test makes sure that the path
    // really is a folder.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        FLastErrorStr = u("Chyba při založení adresáře ") + QLatin1Char('"') + folder + QLatin1Char('"');
        return lrError;
    }
    // Written beside the target and put in its place only when the whole
    // content came: an abort or an error leaves an existing file as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        FLastErrorStr = file.errorString();
        return lrError;
    }
    // The stream only refers to the file, which lives on the stack and is still needed for the
    // cancel or commit after the reading.
    const IStreamPtr stream = std::make_shared<TStreamAdapter2>(&file, TStreamAdapter2::soReference);
    const TReadResult result = ReadDocData(DocId, stream, ProgressMode, ProgressCaption, ProgressProc);
    if (result != lrOK) {
        // Gives up the temporary file, so that nothing reaches the target.
        file.cancelWriting();
        return result;
    }
    if (!CommitWritten(file)) {
        FLastErrorStr = file.errorString();
        return lrError;
    }
    // The document's date is set as the file's clock value, unconverted.
    QFile written(target);
    // Done after the commit, when the target holds the new content. If the file cannot be opened
    // again, only its time stays as it is, and the save still counts as lrOK.
    if (written.open(QIODevice::ReadWrite))
        written.setFileTime(QDateTime::fromMSecsSinceEpoch(qint64(DateTimeToUnix(head.AcquisitionDate)) * 1000, QTimeZone::utc()),
                            QFileDevice::FileModificationTime);
    return lrOK;
}
