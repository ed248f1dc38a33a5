/*
 * Grows, resizes and moves within the buffer of the memory stream, with one position shared by
 * reads and writes.
 */
#include "kernel/base/IStream.h"

#include <algorithm>
#include <cstring>

int64_t TMemoryIStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    if (FPosition + Count > FData.size())
        FData.resize(qsizetype(FPosition + Count));
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition += Count;
    return Count;
}

int64_t TMemoryIStream::Seek(int64_t Offset, TStreamSeek Origin)
{
    int64_t base = 0;
    if (Origin == STREAM_SEEK_CUR)
        base = FPosition;
    else if (Origin == STREAM_SEEK_END)
        base = FData.size();
    // Only the start bounds the position: with 10 bytes, Seek(5, STREAM_SEEK_END) gives 15, and no
    // byte is added until a Write.
    FPosition = std::max<int64_t>(0, base + Offset);
    return FPosition;
}

void TMemoryIStream::SetSize(int64_t NewSize)
{
    FData.resize(qsizetype(std::max<int64_t>(0, NewSize)));
    FPosition = std::min<int64_t>(FPosition, FData.size());
}
