#pragma once
// IStream: the stream interface of stored contents (blob fields, exchange
// forms, named table streams): a counted reference to a seekable byte stream,
// held by std::shared_ptr. TMemoryIStream is the stream over memory that
// readers hand out.
#include <QByteArray>
#include <QMetaType>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

class TMemoryIStream;

class IStream
{
public:
    // Origins of Seek, numbered as the platform's structured-storage streams.
    enum TStreamSeek { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

    virtual ~IStream() = default;
    // Bytes actually read (0 at the end).
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    // Bytes actually written.
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // The new position.
    virtual int64_t Seek(int64_t Offset, TStreamSeek Origin) = 0;
    virtual void SetSize(int64_t NewSize) = 0;
    // The stream as a memory stream, whose bytes a reader may take without
    // a call through this interface per value; null for any other stream.
    virtual TMemoryIStream* AsMemory() { return nullptr; }
};
using IStreamPtr = std::shared_ptr<IStream>;
Q_DECLARE_METATYPE(IStreamPtr)

// Final: readers take its bytes directly (AsMemory), past any override.
class TMemoryIStream final : public IStream
{
public:
    explicit TMemoryIStream(const QByteArray& Data = QByteArray()) : FData(Data) {}

    int64_t Read(void* Buffer, int64_t Count) override { return ReadHere(Buffer, Count); }
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TStreamSeek Origin) override;
    void SetSize(int64_t NewSize) override;
    TMemoryIStream* AsMemory() override { return this; }

    const QByteArray& Data() const { return FData; }
    int64_t Position() const { return FPosition; }
    // Bytes from the position to the end.
    int64_t Left() const { return std::max<int64_t>(0, FData.size() - FPosition); }

    // Read without the virtual call: the same bytes, count and position.
    int64_t ReadHere(void* Buffer, int64_t Count)
    {
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(Count, FData.size() - FPosition));
        if (n > 0)
            std::memcpy(Buffer, FData.constData() + FPosition, size_t(n));
        FPosition += n;
        return n;
    }
    // The next Count bytes, passed over, when the stream holds them all;
    // else (a position past the end too) null and the position stays.
    const char* Take(int64_t Count)
    {
        if (Count < 0 || FPosition > FData.size() || FData.size() - FPosition < Count)
            return nullptr;
        const char* p = FData.constData() + FPosition;
        FPosition += Count;
        return p;
    }
    // Passes over Count bytes (at least 0, at most what is left).
    void Pass(int64_t Count) { FPosition += std::clamp<int64_t>(Count, 0, Left()); }

    // Trades the stream's bytes for Other's and goes to the start: a stream
    // handed out for one buffer after another without being made anew.
    void SwapData(QByteArray& Other)
    {
        FData.swap(Other);
        FPosition = 0;
    }

private:
    QByteArray FData;
    int64_t FPosition = 0;
};

// One memory stream lent out over one buffer after another, as a read hands
// its records on: the stream lent before serves again when nobody kept it,
// else a new one is made, so that a stream somebody holds never changes.
class TMemoryIStreamLender
{
public:
    // A stream at position 0 holding Bytes' buffer, which Bytes gives up
    // until Return.
    const std::shared_ptr<TMemoryIStream>& Lend(QByteArray& Bytes)
    {
        if (!FStream || FStream.use_count() != 1)
            FStream = std::make_shared<TMemoryIStream>();
        FStream->SwapData(Bytes);
        return FStream;
    }
    // Gives the buffer back into Bytes once the stream is no longer held
    // elsewhere; a stream still held keeps it, and Bytes holds none of it.
    void Return(QByteArray& Bytes)
    {
        if (FStream && FStream.use_count() == 1)
            FStream->SwapData(Bytes);
        else
            FStream.reset();
    }
    // Lend and Return through a slot the stream is moved into and back out
    // of, which takes no reference to it: with a second thread running
    // every reference counts atomically, and a read lends a stream per row.
    void LendInto(QByteArray& Bytes, IStreamPtr& Slot)
    {
        Lend(Bytes);
        Slot = std::move(FStream);
    }
    void ReturnFrom(QByteArray& Bytes, IStreamPtr& Slot)
    {
        FStream = std::static_pointer_cast<TMemoryIStream>(std::move(Slot));
        Return(Bytes);
    }

private:
    std::shared_ptr<TMemoryIStream> FStream;
};

// A new memory stream holding Data, positioned at 0.
inline IStreamPtr NewMemoryIStream(const QByteArray& Data = QByteArray())
{
    return std::make_shared<TMemoryIStream>(Data);
}
