#pragma once
// Adapters between the two stream models of the program: IStream (the
// counted stream interface of stored contents) and QIODevice (Qt's stream
// class, which the XML model and file code read and write), plus small
// IStream helpers. The clipboard transfer is in kernel/base/gui/Clipboard.h.
#include "kernel/base/IStream.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>

// What Stat reports of a stream.
struct TStatStg
{
    QString Name;              // never filled: no name is returned
    uint32_t Type = 0;         // STGTY_STREAM for streams
    uint64_t Size = 0;
    int64_t ModificationTime = 0;  // FILETIME counts (DateTimeToFileTimeLocal)
    int64_t CreationTime = 0;
    int64_t AccessTime = 0;
    uint32_t LocksSupported = 0;
};
constexpr uint32_t STGTY_STREAM = 2;
constexpr uint32_t LOCK_WRITE = 1;

// Results of the stream operations that report instead of raising.
using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);

// An IStream over a QIODevice, with the underlying stream's size and position
// at hand and the two operations that report instead of raising.
class IStreamAdapter : public IStream
{
public:
    virtual int64_t GetSize() = 0;
    virtual int64_t GetPosition() = 0;
    virtual void SetPosition(int64_t Position) = 0;
    virtual QIODevice* GetStream() = 0;
    // Fills *statstg (when given) with the stream's type, size, times and
    // locks; E_UNEXPECTED when anything fails.
    virtual HRESULT Stat(TStatStg* statstg, uint32_t grfStatFlag) = 0;
    // A new adapter over a copy of the whole content in memory; both streams
    // end at their end. E_UNEXPECTED (and no stream) when anything fails.
    virtual HRESULT Clone(std::shared_ptr<IStreamAdapter>& stm) = 0;
};
using IStreamAdapterPtr = std::shared_ptr<IStreamAdapter>;

// IStreamAdapter over a QIODevice, owned (freed with the adapter) or not. The
// device must be open and random access.
class TStreamAdapter2 : public IStreamAdapter
{
public:
    enum TStreamOwnership { soReference, soOwned };
    TStreamAdapter2(QIODevice* Stream, TStreamOwnership Ownership = soReference);
    ~TStreamAdapter2() override;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TStreamSeek Origin) override;
    void SetSize(int64_t NewSize) override;

    int64_t GetSize() override;
    int64_t GetPosition() override;
    void SetPosition(int64_t Position) override;
    QIODevice* GetStream() override { return FStream; }
    HRESULT Stat(TStatStg* statstg, uint32_t grfStatFlag) override;
    HRESULT Clone(std::shared_ptr<IStreamAdapter>& stm) override;

private:
    QIODevice* FStream;
    TStreamOwnership FOwnership;
};

// A new adapter over an owned, empty (or Data-filled) memory stream at 0.
IStreamAdapterPtr NewMemoryStreamAdapter(const QByteArray& Data = QByteArray());

// A QIODevice over an IStream, for code that reads and writes Qt streams.
// Opened read-write on creation; reads, writes and seeks go to the IStream.
class TIStreamAdapter : public QIODevice
{
    Q_OBJECT

public:
    explicit TIStreamAdapter(IStreamPtr Stream);
    ~TIStreamAdapter() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 Pos) override;
    // Sets the size of the underlying stream.
    void SetSize(int64_t NewSize);
    const IStreamPtr& Stream() const { return FStream; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override;
    qint64 writeData(const char* Data, qint64 MaxSize) override;

private:
    IStreamPtr FStream;
};

// The 4 bytes of Value, little endian.
void IStreamWriteInteger(IStream& Stream, int32_t Value);
// 4 bytes read as a little-endian integer; bytes a short read misses are 0.
int32_t IStreamReadInteger(IStream& Stream);
// One byte; 0 when none is read.
uint8_t IStreamReadByte(IStream& Stream);
// The size found by seeking to the end and back; 0 for no stream.
int64_t GetIStreamSize(IStream* Stream);
inline int64_t GetIStreamSize(const IStreamPtr& Stream) { return GetIStreamSize(Stream.get()); }

// -1, 0 or 1: the first differing byte (unsigned) decides, else the shorter is smaller.
int CompareBuffers(const void* A, const void* B, int64_t LengthA, int64_t LengthB);
// -1, 0 or 1 by content; both positions are kept. The same stream (no stream
// on both sides included) is 0, no A is -1, no B is 1.
int CompareIStreams(IStream* A, IStream* B);
inline int CompareIStreams(const IStreamPtr& A, const IStreamPtr& B) { return CompareIStreams(A.get(), B.get()); }

// The FILETIME count (100-nanosecond steps since 1 January 1601) of a
// date-time taken as it is, without a time-zone conversion.
int64_t DateTimeToFileTimeLocal(double DateTime);
