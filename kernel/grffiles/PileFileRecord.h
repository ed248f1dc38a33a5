#pragma once
// The pile table's record as the table lays it out in memory: Level (1
// byte), Y (4), X (4), the block's stream handle (4). Only the pile file's
// own sources use it.
#include "kernel/base/IStream.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStreams.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace PileRecord {

constexpr int OffY = 1;
constexpr int OffX = 5;
constexpr int OffData = 9;

struct TKey
{
    uint8_t Level;
    uint32_t Y;
    uint32_t X;
};

inline void PutKey(void* Rec, uint8_t Level, uint32_t Y, uint32_t X)
{
    auto* p = static_cast<char*>(Rec);
    p[0] = char(Level);
    std::memcpy(p + OffY, &Y, 4);
    std::memcpy(p + OffX, &X, 4);
}

inline TKey Key(const void* Rec)
{
    const auto* p = static_cast<const char*>(Rec);
    TKey k{uint8_t(p[0]), 0, 0};
    std::memcpy(&k.Y, p + OffY, 4);
    std::memcpy(&k.X, p + OffX, 4);
    return k;
}

// The block of a record read with its blobs; empty when it has none.
inline QByteArray Block(const void* Rec)
{
    uint32_t handle = 0;
    std::memcpy(&handle, static_cast<const char*>(Rec) + OffData, 4);
    if (!handle)
        return QByteArray();
    const IStreamPtr stream = IdaRefs::Stream(handle);
    // A block read from the store arrives in a memory stream: its bytes are
    // shared rather than copied once more.
    if (const auto* memory = dynamic_cast<const TMemoryIStream*>(stream.get()))
        return memory->Data();
    return IdaStreamContent(stream);
}

inline QVariantList KeyValues(uint8_t Level, uint32_t Y, uint32_t X)
{
    return {QVariant(uint(Level)), QVariant(uint(Y)), QVariant(uint(X))};
}

} // namespace PileRecord
