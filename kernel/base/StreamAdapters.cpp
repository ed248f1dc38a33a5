/*
 * Bridges Qt devices and COM-like streams in both directions: TStreamAdapter2 offers a QIODevice
 * as a stream, and TIStreamAdapter offers a stream as a QIODevice. Device failures are raised as
 * EInOutError, while Stat and Clone catch every exception and return a result code instead. The
 * helpers work on the stream interface alone; those that measure or compare move the position and
 * put it back, so a stream must not be used by another thread meanwhile.
 */
#include "kernel/base/StreamAdapters.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"

#include <QBuffer>
#include <QFileDevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kCompareChunk = 5120;

// Reads the device's error text, so call it directly after the failing operation. A null device is
// allowed.
[[noreturn]] void streamError(const QIODevice* device, const char* what)
{
    throw EInOutError(QStringLiteral("Stream %1 failed: %2")
                          .arg(QLatin1String(what), device ? device->errorString() : QStringLiteral("no stream")));
}

} // namespace

// ---- TStreamAdapter2 ----

TStreamAdapter2::TStreamAdapter2(QIODevice* Stream, TStreamOwnership Ownership)
    : FStream(Stream), FOwnership(Ownership)
{
    if (!FStream)
        throw EArgumentException(QStringLiteral("TStreamAdapter2 needs a stream"));
}

TStreamAdapter2::~TStreamAdapter2()
{
    // Without soOwned the caller keeps the device and must let it outlive the adapter.
    if (FOwnership == soOwned)
        delete FStream;
}

int64_t TStreamAdapter2::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    // A short count is passed on as it is, and 0 means that nothing was read; only a negative
    // result becomes an exception.
    const qint64 n = FStream->read(static_cast<char*>(Buffer), Count);
    if (n < 0)
        streamError(FStream, "read");
    return n;
}

int64_t TStreamAdapter2::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const qint64 n = FStream->write(static_cast<const char*>(Buffer), Count);
    if (n < 0)
        streamError(FStream, "write");
    return n;
}

int64_t TStreamAdapter2::Seek(int64_t Offset, TStreamSeek Origin)
{
    // The base stays 0 for STREAM_SEEK_SET. With a size of 100, an offset of -10 from
    // STREAM_SEEK_END leads to 90.
    int64_t base = 0;
    if (Origin == STREAM_SEEK_CUR)
        base = FStream->pos();
    else if (Origin == STREAM_SEEK_END)
        base = FStream->size();
    const int64_t target = base + Offset;
    if (target < 0 || !FStream->seek(target))
        streamError(FStream, "seek");
    return FStream->pos();
}

void TStreamAdapter2::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        throw EInOutError(QStringLiteral("A stream cannot have a negative size"));
    const qint64 pos = FStream->pos();
    // QIODevice has no resize of its own, so the device type decides: a buffer's byte array is
    // resized directly, a file through QFileDevice, and other devices are refused.
    if (auto* buffer = qobject_cast<QBuffer*>(FStream)) {
        buffer->buffer().resize(qsizetype(NewSize));
    } else if (auto* file = qobject_cast<QFileDevice*>(FStream)) {
        if (!file->resize(NewSize))
            streamError(FStream, "resize");
    } else {
        throw EInOutError(QStringLiteral("This stream cannot change its size"));
    }
    // Shrinking may leave the old position behind the end: position 80 becomes 50 when the size
    // drops to 50, while position 20 stays.
    FStream->seek(std::min<qint64>(pos, NewSize));
}

int64_t TStreamAdapter2::GetSize() { return FStream->size(); }
int64_t TStreamAdapter2::GetPosition() { return FStream->pos(); }
void TStreamAdapter2::SetPosition(int64_t Position) { Seek(Position, STREAM_SEEK_SET); }

HRESULT TStreamAdapter2::Stat(TStatStg* statstg, uint32_t /*grfStatFlag: no name is ever returned*/)
{
    // A null target counts as success and nothing is written.
    if (!statstg)
        return S_OK;
    try {
        *statstg = TStatStg{};
        statstg->Type = STGTY_STREAM;
        statstg->Size = uint64_t(GetSize());
        // The device is not asked for its times; one reading of the current time serves for all
        // three, so they are equal.
        const int64_t now = DateTimeToFileTimeLocal(Now());
        statstg->ModificationTime = now;
        statstg->CreationTime = now;
        statstg->AccessTime = now;
        statstg->LocksSupported = LOCK_WRITE;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TStreamAdapter2::Clone(std::shared_ptr<IStreamAdapter>& stm)
{
    // Cleared first and assigned only after a complete copy, so a failure leaves the caller with a
    // null pointer and not a partial stream.
    stm.reset();
    try {
        auto copy = NewMemoryStreamAdapter();
        Seek(0, STREAM_SEEK_SET);
        // Measuring restores the position, so the reading below still begins at 0.
        int64_t left = GetIStreamSize(this);
        std::vector<char> chunk(64 * 1024);
        while (left > 0) {
            const int64_t n = Read(chunk.data(), std::min<int64_t>(left, int64_t(chunk.size())));
            if (n <= 0)
                break;
            // A short write is raised here and reaches the caller as E_UNEXPECTED.
            if (copy->Write(chunk.data(), n) != n)
                streamError(copy->GetStream(), "write");
            left -= n;
        }
        stm = std::move(copy);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

IStreamAdapterPtr NewMemoryStreamAdapter(const QByteArray& Data)
{
    auto* buffer = new QBuffer;
    // The data must be set before the buffer is opened, because QBuffer ignores setData while
    // open. The stream starts at position 0, so a first write overwrites and does not append.
    buffer->setData(Data);
    buffer->open(QIODevice::ReadWrite);
    return std::make_shared<TStreamAdapter2>(buffer, TStreamAdapter2::soOwned);
}

// ---- TIStreamAdapter ----

TIStreamAdapter::TIStreamAdapter(IStreamPtr Stream) : FStream(std::move(Stream))
{
    if (!FStream)
        throw EArgumentException(QStringLiteral("TIStreamAdapter needs a stream"));
    // Unbuffered keeps QIODevice from reading ahead, which would move the wrapped stream past the
    // position this device reports.
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    // Takes over the stream's present position: a stream standing at 40 makes pos() start at 40.
    QIODevice::seek(FStream->Seek(0, IStream::STREAM_SEEK_CUR));
}

TIStreamAdapter::~TIStreamAdapter() = default;

qint64 TIStreamAdapter::size() const { return GetIStreamSize(FStream.get()); }

bool TIStreamAdapter::seek(qint64 Pos)
{
    if (Pos < 0)
        return false;
    // The wrapped stream moves first, then the base class is told where it really arrived; any
    // other place than Pos counts as failure.
    const int64_t reached = FStream->Seek(Pos, IStream::STREAM_SEEK_SET);
    return QIODevice::seek(reached) && reached == Pos;
}

void TIStreamAdapter::SetSize(int64_t NewSize) { FStream->SetSize(NewSize); }

qint64 TIStreamAdapter::readData(char* Data, qint64 MaxSize) { return FStream->Read(Data, MaxSize); }

qint64 TIStreamAdapter::writeData(const char* Data, qint64 MaxSize) { return FStream->Write(Data, MaxSize); }

// ---- helpers ----

void IStreamWriteInteger(IStream& Stream, int32_t Value)
{
    uchar bytes[4];
    // Fixes the byte order whatever the processor: 258 is written as 02 01 00 00.
    qToLittleEndian(Value, bytes);
    Stream.Write(bytes, 4);
}

int32_t IStreamReadInteger(IStream& Stream)
{
    // The zeros stand in for bytes that a short read does not deliver: a lone 05 gives 5, and an
    // empty stream gives 0.
    uchar bytes[4] = {0, 0, 0, 0};
    Stream.Read(bytes, 4);
    return qFromLittleEndian<int32_t>(bytes);
}

uint8_t IStreamReadByte(IStream& Stream)
{
    uint8_t b = 0;
    // A result of 0 means either a stored zero or the end of the stream.
    if (Stream.Read(&b, 1) != 1)
        return 0;
    return b;
}

int64_t GetIStreamSize(IStream* Stream)
{
    if (!Stream)
        return 0;
    // The size is found by seeking to the end, hence the position is remembered and restored.
    const int64_t pos = Stream->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    Stream->Seek(pos, IStream::STREAM_SEEK_SET);
    return size;
}

int CompareBuffers(const void* A, const void* B, int64_t LengthA, int64_t LengthB)
{
    // The common part decides first and the length only on a tie: "b" is greater than "abc", and
    // "ab" is less than "abc".
    const int64_t common = std::max<int64_t>(0, std::min(LengthA, LengthB));
    if (common > 0) {
        const int r = std::memcmp(A, B, size_t(common));
        if (r != 0)
            return r < 0 ? -1 : 1;
    }
    return LengthA < LengthB ? -1 : (LengthA > LengthB ? 1 : 0);
}

int CompareIStreams(IStream* A, IStream* B)
{
    // The same stream equals itself without being read; a null stream sorts before any other.
    if (A == B)
        return 0;
    if (!A)
        return -1;
    if (!B)
        return 1;
    const int64_t posA = A->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t posB = B->Seek(0, IStream::STREAM_SEEK_CUR);
    A->Seek(0, IStream::STREAM_SEEK_SET);
    B->Seek(0, IStream::STREAM_SEEK_SET);
    std::vector<char> bufA(kCompareChunk), bufB(kCompareChunk);
    int result = 0;
    for (;;) {
        const int64_t nA = A->Read(bufA.data(), kCompareChunk);
        const int64_t nB = B->Read(bufB.data(), kCompareChunk);
        result = CompareBuffers(bufA.data(), bufB.data(), nA, nB);
        // A chunk that is not full counts as the end of its stream. Two equal streams of 10240
        // bytes take two full chunks and a third, empty one to finish.
        if (result != 0 || nA < kCompareChunk || nB < kCompareChunk)
            break;
    }
    A->Seek(posA, IStream::STREAM_SEEK_SET);
    B->Seek(posB, IStream::STREAM_SEEK_SET);
    return result;
}

int64_t DateTimeToFileTimeLocal(double DateTime)
{
    // A date time is exact to the millisecond: whole days, then the time of day
    // (counted forward from the start of the day also before 1899-12-30).
    // Rounding the milliseconds first keeps float noise out of the ticks.
    constexpr int64_t ticksPerMSec = 10000;
    // For -1.25 the whole part is -1 and the fraction counts forward as 0.25, giving 06:00 on
    // 1899-12-29.
    const double whole = std::trunc(DateTime);
    const int64_t msOfDay = std::llround(std::fabs(DateTime - whole) * double(MSecsPerDay));
    // 109205 is the number of days from 1601-01-01, where file times begin, to 1899-12-30, day 0
    // of a date time. A fraction that rounds up to a full day carries into the next one. No time
    // zone is applied.
    const int64_t ms = (int64_t(whole) + 109205) * int64_t(MSecsPerDay) + msOfDay;
    return ms * ticksPerMSec;
}
