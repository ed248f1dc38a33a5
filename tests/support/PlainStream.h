#pragma once
// Bytes in memory behind a stream that readers reach only through the
// stream's own calls (Read, Seek, ...), one at a time: what a reader gives
// from a stream in memory, read in place, is compared with what it gives
// from this one.
#include "kernel/base/IStream.h"

namespace karbo::test {

class TPlainStream : public IStream
{
public:
    explicit TPlainStream(const QByteArray& Data = QByteArray()) : FInner(Data) {}
    int64_t Read(void* Buffer, int64_t Count) override { return FInner.Read(Buffer, Count); }
    int64_t Write(const void* Buffer, int64_t Count) override { return FInner.Write(Buffer, Count); }
    int64_t Seek(int64_t Offset, TStreamSeek Origin) override { return FInner.Seek(Offset, Origin); }
    void SetSize(int64_t NewSize) override { FInner.SetSize(NewSize); }

private:
    TMemoryIStream FInner;
};

} // namespace karbo::test
