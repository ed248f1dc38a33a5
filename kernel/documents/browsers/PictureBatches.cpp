/*
 * Edits stored documents one at a time: a document's content is read into memory, changed by a
 * callback and written back together with its head. ModifyOneDocument carries that cycle;
 * ModifyOnePicture adds the decoding and encoding of a picture to it, and EditWebLinkDocument the
 * replacing of an address in text. RunPictureCommand turns a menu command into a step built by one
 * of the factory functions and hands it to the caller's Modify. PutHeadRow and SetHeadFields copy
 * a document's head into a row of a browser's table.
 */
#include "kernel/documents/browsers/PictureBatches.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"

#include "kernel/ida/IdaRecordBuffer.h"

#include <QFileInfo>

namespace {

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// Without a map or a user administration a change is signed with user 0.
uint32_t ActiveUser()
{
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

// The preset for the question in ModifyOneDocument; without a configuration it is to overwrite
// all.
TTwoStateCollision ModifyPreset()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDocument().ModifyPictures : gcsOverwriteAll;
}

// Both arrays are indexed by the same tag, so their order must match. Entry 0 only fills the
// place, as the tags start at 1.
const char* const TargetExts[] = {"", ".jpg", ".bmp", ".gif", ".png"};
const TImagePictureType Targets[] = {itUnknown, itJpeg, itBmp, itGif, itPng};

} // namespace

// Change works on a copy of the head. A document that is aborted, skipped or declined by Change
// therefore leaves the caller's Head as it was.
TPictureStepResult ModifyOneDocument(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head,
                                     const QString& Caption, const QString& QuestionTable,
                                     const std::function<bool(TDocumentSiteRec& Head, QByteArray& Data)>& Change,
                                     bool Ask)
{
    const IStreamPtr stream = NewMemoryIStream();
    // The content is read before the question, so an unreadable document ends as psReadError
    // without asking anything.
    const TReadResult read = Store->ReadDocData(Head.DocId, stream, pmProgress, Head.SourceName, nullptr);
    if (read == lrAbort)
        return psAbort;
    if (read != lrOK)
        return psReadError;
    const TCollisionSolution answer = !Ask ? csOverwrite :
        CollisionQuestion(Caption, QuestionTable, Head.SourceName, {csAbort, csOverwrite, csSkip, csOverwriteAll, csSkipAll},
                          {u("Provést"), u("Přeskočit")}, ModifyPreset());
    // No answer (csNone) counts as an abort. Anything else but csOverwrite leaves this document as
    // it is.
    if (answer == csAbort || answer == csNone)
        return psAbort;
    if (answer != csOverwrite)
        return psSkipped;
    QByteArray data = stream->AsMemory()->Data();
    TDocumentSiteRec head = Head;
    if (!Change(head, data))
        return psUnchanged;
    // The size is known only after Change, and the update stamp may move only when there is
    // something to store.
    head.Size = data.size();
    head.History.UpdateTime = Now();
    head.History.UpdateUser = ActiveUser();
    const TReadResult written = Store->ModifyDoc(head, NewMemoryIStream(data), pmProgress, head.SourceName);
    if (written == lrAbort)
        return psAbort;
    if (written != lrOK) {
        // Change may have renamed the document, say from a.bmp to a.png; the caller gets the name
        // under which the write failed, while the other fields of Head keep their old values.
        Head.SourceName = head.SourceName;
        return psWriteError;
    }
    // Head is read back from the store, so the caller holds the stored head and not the copy made
    // here.
    Store->ReadHead(head.DocId, Head);
    return psChanged;
}

TPictureStepResult ModifyOnePicture(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head,
                                    const QString& Caption, const QString& QuestionTable,
                                    const TModifyPictureProc& Proc)
{
    return ModifyOneDocument(Store, Head, Caption, QuestionTable, [&](TDocumentSiteRec& H, QByteArray& Data) {
        IGdiPicturePtr picture = TGdiPicture::Create();
        picture->LoadFromStream(NewMemoryIStream(Data));
        // Content that gives no picture is refused before Proc sees it, and the document ends as
        // psUnchanged.
        if (picture->IsEmpty() || !Proc(H, picture))
            return false;
        // Data is replaced only once the encoding has given a memory stream; otherwise false keeps
        // the stored content.
        const IStreamPtr saved = picture->SaveToStream();
        if (!saved || !saved->AsMemory())
            return false;
        Data = saved->AsMemory()->Data();
        return true;
    });
}

TModifyPictureProc ResizePictureProc(int Width, int Height, bool KeepAspect, TPictureResizeUnits Unit,
                                     TJpegQuality Quality)
{
    // The values are captured by copy, because the step runs after this function has returned.
    return [=](TDocumentSiteRec& Head, IGdiPicturePtr& Picture) {
        if (TfrmPictureResize::Resize(*Picture, Width, Height, KeepAspect, Unit, Quality))
            return true;
        ProgressWarning(u("Obrázek ") + Head.SourceName + u(" by měl nulový rozměr"));
        return false;
    };
}

namespace {

// The shared guard of rotations and flips. It tests the type of the decoded picture and not the
// extension, so a JPEG picture named x.bmp is still transformed.
TModifyPictureProc JpegTransform(const std::function<void(IGdiPicture&)>& Transform)
{
    return [=](TDocumentSiteRec& Head, IGdiPicturePtr& Picture) {
        // Only a JPEG picture turns without loss.
        if (Picture->ImageType() != itJpeg) {
            ProgressWarning(u("Typ obrázku ") + Head.SourceName + u(" neumožňuje transformaci"));
            return false;
        }
        Transform(*Picture);
        return true;
    };
}

} // namespace

TModifyPictureProc RotatePictureProc(int Tag)
{
    // Every tag other than 1 and 2 turns by 270°.
    return JpegTransform([Tag](IGdiPicture& P) {
        if (Tag == 1)
            P.Transform_Rotate90();
        else if (Tag == 2)
            P.Transform_Rotate180();
        else
            P.Transform_Rotate270();
    });
}

TModifyPictureProc FlipPictureProc(int Tag)
{
    return JpegTransform([Tag](IGdiPicture& P) {
        if (Tag == 1)
            P.Transform_FlipHorizontal();
        else
            P.Transform_FlipVertical();
    });
}

TModifyPictureProc FormatPictureProc(int Tag, TJpegQuality Quality)
{
    // Keeps the tag inside both arrays: 0 becomes 1 (JPEG) and 9 becomes 4 (PNG).
    const int tag = std::clamp(Tag, 1, 4);
    return [=](TDocumentSiteRec& Head, IGdiPicturePtr& Picture) {
        const TImagePictureType type = Picture->ImageType();
        // An icon is accepted as a source, although no tag converts to one.
        if (type != itBmp && type != itPng && type != itGif && type != itJpeg && type != itIcon) {
            ProgressWarning(u("Typ obrázku ") + Head.SourceName + u(" neumožňuje změnu formátu"));
            return false;
        }
        const QFileInfo name(Head.SourceName);
        // A picture already of the target type is left alone only if its name has an extension. A
        // JPEG picture called scan goes on with tag 1 and becomes scan.jpg.
        if (type == Targets[tag] && !name.suffix().isEmpty())
            return false;
        Picture->Convert(Targets[tag], Quality);
        // Only the last extension is cut, together with its dot: plan.v2.bmp has 11 characters, 11
        // - 3 - 1 = 7 are kept, and tag 4 makes it plan.v2.png.
        const QString base = name.suffix().isEmpty() ? Head.SourceName
                                                     : Head.SourceName.left(Head.SourceName.size() - name.suffix().size() - 1);
        Head.SourceName = base + QString::fromLatin1(TargetExts[tag]);
        return true;
    };
}

void RunPictureCommand(TPictureCommand Command, int Tag,
                       const std::function<void(const QString& Caption, const TModifyPictureProc& Proc)>& Modify)
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    // Only the resize and format steps take the quality; it is 85 without a configuration.
    const TJpegQuality quality = cfg ? cfg->GetJpegQuality() : 85;
    switch (Command) {
    case pcResize: {
        int width = 0, height = 0;
        bool keep = true;
        TPictureResizeUnits unit = pruPixel;
        if (TfrmPictureResize::Execute(width, height, keep, unit))
            Modify(u("změna rozměrů obrázků"), ResizePictureProc(width, height, keep, unit, quality));
        break;
    }
    case pcRotate:
        Modify(u("natočení obrázků"), RotatePictureProc(Tag));
        break;
    case pcFlip:
        Modify(u("převrácení obrázků"), FlipPictureProc(Tag));
        break;
    case pcFormat:
        Modify(u("změna formátu obrázků"), FormatPictureProc(Tag, quality));
        break;
    }
}

QString WebLinkAddress(const QByteArray& Content)
{
    // Splitting at the line feed and trimming accepts both CR LF and plain LF line ends. The first
    // matching line wins, and without one the result is a null string.
    for (const QString& line : AnsiDecode(Content).split(u'\n')) {
        const QString l = line.trimmed();
        if (l.startsWith(QLatin1String("URL="), Qt::CaseInsensitive))
            return l.mid(4);
    }
    return QString();
}

QByteArray WebLinkWithAddress(const QByteArray& Content, const QString& Address)
{
    QStringList lines = AnsiDecode(Content).split(QStringLiteral("\r\n"));
    bool found = false;
    for (QString& line : lines)
        if (line.trimmed().startsWith(QLatin1String("URL="), Qt::CaseInsensitive)) {
            line = QStringLiteral("URL=") + Address;
            found = true;
        }
    if (!found) {
        // Content with a blank first line is replaced by the section header, so empty content
        // becomes [InternetShortcut] and the URL= line. Otherwise the address goes after the last
        // line.
        if (lines.isEmpty() || lines.first().trimmed().isEmpty())
            lines = {QStringLiteral("[InternetShortcut]")};
        lines << QStringLiteral("URL=") + Address;
    }
    return StrToAnsiBytes(lines.join(QStringLiteral("\r\n")));
}

void SetHeadFields(IidaDataSource& Table, void* Rec, const TDocumentSiteRec& Head)
{
    // Fields the table lacks are passed over, which lets tables with fewer columns share this
    // code.
    const auto set = [&](const char* Field, const QVariant& Value) {
        if (Table.FieldIndex(QString::fromLatin1(Field)) >= 0)
            Table.SetValue(Rec, QString::fromLatin1(Field), Value);
    };
    set("DocId", Head.DocId);
    set("Topic", Head.Topic);
    set("SourceName", Head.SourceName);
    set("DocType", uint(Head.DocType));
    set("Caption", Head.Caption);
    set("AcquisitionDate", Head.AcquisitionDate);
    set("Size", qlonglong(Head.Size));
    set("Crc", Head.Crc);
    set("Comment", Head.Comment);
    set("CreationTime", Head.History.CreationTime);
    set("CreationUser", Head.History.CreationUser);
    set("UpdateTime", Head.History.UpdateTime);
    set("UpdateUser", Head.History.UpdateUser);
}

bool PutHeadRow(const IidaTablePtr& Table, const QVariantList& Key, const TDocumentSiteRec& Head, bool Add,
                const std::function<void(void* Rec)>& Extra)
{
    if (!Table)
        return false;
    TidaRecordBuffer row(Table);
    Table->ActivatePrimaryIndex();
    // The search goes over the primary index, so Key must hold that index's fields. Its result
    // decides below between modifying and adding.
    const bool exists = Table->RecordFindF(Key, row.Data(), true);
    if (!exists && !Add)
        return false;
    SetHeadFields(*Table, row.Data(), Head);
    // Extra runs after the head's fields are set, so its values win where both write the same
    // field.
    if (Extra)
        Extra(row.Data());
    return exists ? Table->RecordModify(row.Data(), true) : Table->RecordAdd(row.Data());
}

TPictureStepResult EditWebLinkDocument(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head,
                                       const QString& Caption, const QString& QuestionTable,
                                       const std::function<bool(QString& Address)>& Ask)
{
    // ModifyOneDocument reports any refused change as psUnchanged, so this flag is what tells a
    // cancelled address apart. The collision question is switched off there, since Ask already
    // stops for the user.
    bool cancelled = false;
    const TPictureStepResult r = ModifyOneDocument(
        Store, Head, Caption, QuestionTable,
        [&](TDocumentSiteRec&, QByteArray& Data) {
            QString address = WebLinkAddress(Data);
            if (!Ask(address)) {
                cancelled = true;
                return false;
            }
            Data = WebLinkWithAddress(Data, address);
            return true;
        },
        false);
    // A cancelled address ends the whole run.
    return cancelled ? psAbort : r;
}
