/*
 * Keeps the process-wide hooks through which document link tables are attached or opened, along
 * with the display settings, all guarded by one mutex. Attaching and opening copy the installed
 * hook under the lock and call it outside, falling back to a table without documents. The rest is
 * helper code without shared state: a running Adler-32 sum, sorting of document records, and two
 * round-trip forms of a clip list. The text form is split on separators, while the binary form is
 * read by a reader that tracks the bytes left.
 */
#include "kernel/grffiles/DocumentLinkFile.h"

#include "kernel/base/AnsiText.h"

#include "kernel/base/HeapSort.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// The link table while no documents subsystem is installed: it has no
// documents.
class TNoDocumentLinkFile : public IDocumentLinkFile
{
public:
    // AnyDoc in the interface asks CountDocs, so it answers false here as well.
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
};

// Guards the three variables below; it is not recursive, so no hook may be called while it is
// held.
std::mutex AttachLock;
TDocumentLinkFile::TAttachProc InstalledAttach;
TDocumentLinkFile::TOpenProc InstalledOpen;
TDocumentShowCfg InstalledShowCfg;

} // namespace

IDocumentLinkFilePtr TDocumentLinkFile::Attach(const QString& SessionName, const QString& DatabaseName,
                                               const QString& TableName, const QString& Password)
{
    // The copy lets the attacher run after the lock is released: it may itself call SetAttach or
    // ShowCfg without deadlock, and a replacement made meanwhile does not destroy the function
    // being run.
    TAttachProc attach;
    {
        std::lock_guard guard(AttachLock);
        attach = InstalledAttach;
    }
    IDocumentLinkFilePtr file = attach ? attach(SessionName, DatabaseName, TableName, Password) : nullptr;
    // An attacher that returns null ends up here too, so callers need no null check.
    return file ? file : std::make_shared<TNoDocumentLinkFile>();
}

TDocumentLinkFile::TAttachProc TDocumentLinkFile::SetAttach(TAttachProc Proc)
{
    std::lock_guard guard(AttachLock);
    // After the swap Proc holds the previous attacher; passing the returned value to a later
    // SetAttach restores it.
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
    // Cleared first, so a caller's old error does not survive on the path through Attach, which
    // has no error to report.
    Error = TIdaError();
    // A null from the opener is passed on as it is, unlike in Attach. CanCreate matters only on
    // this path.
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
    // The copy is made before the guard is released, so a concurrent SetShowCfg cannot change it
    // halfway.
    return InstalledShowCfg;
}

void TDocumentLinkFile::SetShowCfg(const TDocumentShowCfg& Value)
{
    std::lock_guard guard(AttachLock);
    InstalledShowCfg = Value;
}

uint32_t CalcAdler32(uint32_t Start, const char* Buffer, qsizetype Size)
{
    // Leaves the running sum unchanged for a null buffer; the overload below would answer 1 and
    // lose it.
    if (!Buffer || Size <= 0)
        return Start;
    return CalcAdler32(Start, Buffer, Size, 0);
}

uint32_t CalcAdler32(uint32_t Adler, const void* Buffer, qsizetype Length, uint8_t Method)
{
    // The largest block whose sums cannot overflow 32 bits before they are
    // reduced (zlib's NMAX rounded down to whole steps of sixteen).
    constexpr uint32_t Base = 65521;
    constexpr qsizetype Block = 3854;
    // Tested before the buffer, so an unknown method answers 0 even when the buffer is null.
    if (Method > 1)
        return 0;
    if (!Buffer)
        return 1;
    // The low half is the sum of the bytes, the high half the sum of those sums. From 0, the bytes
    // 1 and 2 give a = 1, b = 1, then a = 3, b = 4, so the result is 0x00040003.
    uint32_t a = Adler & 0xFFFF, b = (Adler >> 16) & 0xFFFF;
    const auto* p = static_cast<const unsigned char*>(Buffer);
    while (Length > 0) {
        qsizetype n = std::min(Length, Block);
        Length -= n;
        if (Method == 1) {
            for (; n >= 16; n -= 16, p += 16)
                for (int k = 0; k < 16; ++k) {
                    a += p[k];
                    b += a;
                }
        }
        // Takes the whole block for method 0 and the remainder for method 1: a block of 3854
        // leaves 14 bytes after 240 steps of sixteen.
        for (; n > 0; --n, ++p) {
            a += *p;
            b += a;
        }
        // Brings both sums below 65521, so each fits its 16-bit half when they are joined.
        a %= Base;
        b %= Base;
    }
    return (b << 16) | a;
}

namespace {

// The 1-based place of "\" + Topic + "\" in "\" + Preferred + "\", 1000
// when it is not there.
int TopicRank(const QString& Topic, const QString& Preferred)
{
    // The added separators make only whole path parts match. With Preferred "Docs\Maps", the topic
    // "Docs" ranks 1 and "Maps" ranks 6, while "Map" is not found and ranks 1000.
    const QString path = QLatin1Char('\\') + Preferred + QLatin1Char('\\');
    const qsizetype at = path.indexOf(QLatin1Char('\\') + Topic + QLatin1Char('\\'), 0, Qt::CaseInsensitive);
    return at < 0 ? 1000 : int(at) + 1;
}

} // namespace

int CompareDocDatesNewestFirst(TDateTime A, TDateTime B)
{
    // Dates less than one second apart are the same date.
    constexpr double OneSecond = 1.0 / 86400.0;
    if (std::abs(A - B) < OneSecond)
        return 0;
    return A > B ? -1 : 1;
}

void SortDocsWithTies(TDocumentObjectRecs& Docs, const std::function<int(const TDocumentObjectRec&, const TDocumentObjectRec&)>& Compare)
{
    // The positions are sorted, not the records: the original place is the
    // last tie, so that documents equal in everything keep their order.
    std::vector<int> order(size_t(Docs.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The callbacks receive places in order, which change with each swap; the records in Docs stay
    // where they are until the sort is done.
    HeapSort(
        int(order.size()), [&](int I, int J) { std::swap(order[size_t(I)], order[size_t(J)]); },
        [&](int I, int J) {
            const int x = order[size_t(I)], y = order[size_t(J)];
            const TDocumentObjectRec& a = Docs[x];
            const TDocumentObjectRec& b = Docs[y];
            if (const int c = Compare(a, b))
                return c;
            if (const int c = CzechCompare(a.Site, b.Site, Qt::CaseSensitive))
                return c;
            // Compared rather than subtracted, since the difference of two 32-bit numbers can
            // overflow.
            if (a.Head.DocId != b.Head.DocId)
                return a.Head.DocId < b.Head.DocId ? -1 : 1;
            return x < y ? -1 : (x > y ? 1 : 0);
        });
    TDocumentObjectRecs sorted;
    sorted.reserve(Docs.size());
    // An order of 2, 0, 1 puts the third record first, then the first and the second.
    for (int i : order)
        sorted << Docs[i];
    Docs = std::move(sorted);
}

void SortDocsByPrefferedTopic(TDocumentObjectRecs& Docs, const QString& Topic)
{
    SortDocsWithTies(Docs, [&](const TDocumentObjectRec& A, const TDocumentObjectRec& B) {
        const int ra = TopicRank(A.TopicName, Topic), rb = TopicRank(B.TopicName, Topic);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        return CompareDocDatesNewestFirst(A.Head.AcquisitionDate, B.Head.AcquisitionDate);
    });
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
    // Splitting an empty text yields one empty part, which would become a blank clip.
    if (Text.isEmpty())
        return clips;
    for (const QString& part : Text.split(QLatin1Char('\\'))) {
        const QStringList fields = part.split(QLatin1Char(';'));
        TDocumentClip c;
        c.Table.DatabaseName = fields.value(0);
        c.Table.TableName = fields.size() > 1 ? fields.value(1) : QString();
        c.Table.Password = fields.size() > 2 ? fields.value(2) : QString();
        // The number is taken from the last field, not the fourth: "db;tbl;a;b;7" gives the
        // password "a" and the number 7. A split has at least one field, so last() is valid.
        c.Id = fields.last().toInt();
        clips << c;
    }
    return clips;
}

namespace {

void PutInt32(QByteArray& Out, int32_t Value)
{
    char b[4];
    qToLittleEndian<int32_t>(Value, b);
    Out.append(b, 4);
}

void PutText(QByteArray& Out, const QString& Text)
{
    // The length counts UTF-16 units, so a character outside the basic plane counts as two. "ab"
    // is written as 02 00 00 00 61 00 62 00.
    PutInt32(Out, int32_t(Text.size()));
    for (const QChar c : Text) {
        char b[2];
        qToLittleEndian<uint16_t>(c.unicode(), b);
        Out.append(b, 2);
    }
}

// Reads from a stream that may be short or hostile: every length is checked
// against what is left before anything is taken.
class TClipReader
{
public:
    explicit TClipReader(IStream& Stream) : FStream(Stream)
    {
        // The current position is taken before seeking to the end and restored afterwards, so
        // reading starts where the caller left the stream.
        const int64_t here = Stream.Seek(0, IStream::STREAM_SEEK_CUR);
        const int64_t end = Stream.Seek(0, IStream::STREAM_SEEK_END);
        Stream.Seek(here, IStream::STREAM_SEEK_SET);
        FLeft = std::max<int64_t>(0, end - here);
    }
    bool Int32(int32_t& Value)
    {
        char b[4];
        // A short read may already have moved the stream, so reading must end at the first false.
        if (FLeft < 4 || FStream.Read(b, 4) != 4)
            return false;
        FLeft -= 4;
        Value = qFromLittleEndian<int32_t>(b);
        return true;
    }
    bool Text(QString& Value)
    {
        int32_t length = 0;
        // Widened to 64 bits because doubling a large length would overflow 32. The test comes
        // before the allocation, so a false length cannot demand a huge buffer.
        if (!Int32(length) || length < 0 || int64_t(length) * 2 > FLeft)
            return false;
        QByteArray bytes(qsizetype(length) * 2, Qt::Uninitialized);
        if (FStream.Read(bytes.data(), bytes.size()) != bytes.size())
            return false;
        FLeft -= bytes.size();
        Value.resize(length);
        for (int32_t i = 0; i < length; ++i)
            Value[i] = QChar(qFromLittleEndian<uint16_t>(bytes.constData() + 2 * i));
        return true;
    }
    int64_t Left() const { return FLeft; }

private:
    // Only a reference: the stream must outlive the reader.
    IStream& FStream;
    int64_t FLeft = 0;
};

} // namespace

IStreamPtr DocumentClipsToStream(const TDocumentClips& Clips)
{
    QByteArray out;
    PutInt32(out, int32_t(Clips.size()));
    for (const TDocumentClip& c : Clips) {
        // The order of the fields must match StreamToDocumentClips, as nothing in the stream names
        // them.
        PutText(out, c.Table.DatabaseName);
        PutText(out, c.Table.TableName);
        PutText(out, c.Table.Password);
        PutInt32(out, c.Id);
    }
    return NewMemoryIStream(out);
}

TDocumentClips StreamToDocumentClips(const IStreamPtr& Stream)
{
    if (!Stream)
        return {};
    TClipReader in(*Stream);
    int32_t count = 0;
    // Each clip takes at least four counts of four bytes.
    if (!in.Int32(count) || count < 0 || int64_t(count) * 16 > in.Left())
        return {};
    TDocumentClips clips;
    // The count was checked against the bytes left, which bounds this reservation: 40 remaining
    // bytes admit at most 2 clips.
    clips.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        TDocumentClip c;
        // One unreadable field discards the clips already read as well, so the caller gets the
        // whole list or none. Bytes after the last clip are not looked at.
        if (!in.Text(c.Table.DatabaseName) || !in.Text(c.Table.TableName) || !in.Text(c.Table.Password)
            || !in.Int32(c.Id))
            return {};
        clips << c;
    }
    return clips;
}
