#include "kernel/grffiles/DocumentLinkFile.h"

#include "kernel/base/AnsiText.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

// The link table while no documents subsystem is installed: it has no
// documents.
class TNoDocumentLinkFile : public IDocumentLinkFile
{
public:
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
};

std::mutex AttachLock;
TDocumentLinkFile::TAttachProc InstalledAttach;
TDocumentLinkFile::TOpenProc InstalledOpen;
TDocumentShowCfg InstalledShowCfg;

} // namespace

IDocumentLinkFilePtr TDocumentLinkFile::Attach(const QString& SessionName, const QString& DatabaseName,
                                               const QString& TableName, const QString& Password)
{
    TAttachProc attach;
    {
        std::lock_guard guard(AttachLock);
        attach = InstalledAttach;
    }
    IDocumentLinkFilePtr file = attach ? attach(SessionName, DatabaseName, TableName, Password) : nullptr;
    return file ? file : std::make_shared<TNoDocumentLinkFile>();
}

TDocumentLinkFile::TAttachProc TDocumentLinkFile::SetAttach(TAttachProc Proc)
{
    std::lock_guard guard(AttachLock);
    std::swap(InstalledAttach, Proc);
    return Proc;
}

IDocumentLinkFilePtr TDocumentLinkFile::Open(const QString& SessionName, const QString& DatabaseName,
                                             const QString& TableName, const QString& Password, bool CanCreate,
                                             TIdaError& Error)
{
    TOpenProc open;
    {
        std::lock_guard guard(AttachLock);
        open = InstalledOpen;
    }
    Error = TIdaError();
    if (open)
        return open(SessionName, DatabaseName, TableName, Password, CanCreate, Error);
    return Attach(SessionName, DatabaseName, TableName, Password);
}

TDocumentLinkFile::TOpenProc TDocumentLinkFile::SetOpen(TOpenProc Proc)
{
    std::lock_guard guard(AttachLock);
    std::swap(InstalledOpen, Proc);
    return Proc;
}

TDocumentShowCfg TDocumentLinkFile::ShowCfg()
{
    std::lock_guard guard(AttachLock);
    return InstalledShowCfg;
}

void TDocumentLinkFile::SetShowCfg(const TDocumentShowCfg& Value)
{
    std::lock_guard guard(AttachLock);
    InstalledShowCfg = Value;
}

uint32_t CalcAdler32(uint32_t Start, const char* Buffer, qsizetype Size)
{
    // zlib answers 1 for a null buffer whatever the start; an empty
    // update leaves the sum as it was.
    if (!Buffer || Size <= 0)
        return Start;
    uLong sum = Start;
    const auto* p = reinterpret_cast<const Bytef*>(Buffer);
    while (Size > 0) {
        const uInt n = uInt(std::min<qsizetype>(Size, std::numeric_limits<uInt>::max()));
        sum = adler32(sum, p, n);
        p += n;
        Size -= n;
    }
    return uint32_t(sum);
}

void SortDocsByPrefferedTopic(TDocumentObjectRecs& Docs, const QString& Topic)
{
    if (Topic.isEmpty())
        return;
    std::stable_partition(Docs.begin(), Docs.end(),
                          [&](const TDocumentObjectRec& Doc) { return SameText(Doc.TopicName, Topic); });
}

QString DocumentClipsToStr(const TDocumentClips& Clips)
{
    QStringList parts;
    parts.reserve(Clips.size());
    for (const TDocumentClip& c : Clips)
        parts << c.Table.DatabaseName + QLatin1Char(';') + c.Table.TableName + QLatin1Char(';') + c.Table.Password +
                     QLatin1Char(';') + QString::number(c.Id);
    return parts.join(QLatin1Char('\\'));
}

TDocumentClips StrToDocumentClips(const QString& Text)
{
    TDocumentClips clips;
    if (Text.isEmpty())
        return clips;
    for (const QString& part : Text.split(QLatin1Char('\\'))) {
        const QStringList fields = part.split(QLatin1Char(';'));
        TDocumentClip c;
        c.Table.DatabaseName = fields.value(0);
        c.Table.TableName = fields.size() > 1 ? fields.value(1) : QString();
        c.Table.Password = fields.size() > 2 ? fields.value(2) : QString();
        c.Id = fields.last().toInt();
        clips << c;
    }
    return clips;
}
