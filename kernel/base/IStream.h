#pragma once
// IStream: the stream interface of stored contents (blob fields, exchange
// forms, named table streams): a counted reference to a seekable byte stream,
// held by std::shared_ptr. TMemoryIStream is the stream over memory that
// readers hand out.
#include <QByteArray>
#include <QMetaType>
#include <cstdint>
#include <memory>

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
};
using IStreamPtr = std::shared_ptr<IStream>;
Q_DECLARE_METATYPE(IStreamPtr)

class TMemoryIStream : public IStream
{
public:
    explicit TMemoryIStream(const QByteArray& Data = QByteArray()) : FData(Data) {}

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TStreamSeek Origin) override;
    void SetSize(int64_t NewSize) override;

    const QByteArray& Data() const { return FData; }
    int64_t Position() const { return FPosition; }

private:
    QByteArray FData;
    int64_t FPosition = 0;
};

// A new memory stream holding Data, positioned at 0.
inline IStreamPtr NewMemoryIStream(const QByteArray& Data = QByteArray())
{
    return std::make_shared<TMemoryIStream>(Data);
}
