/*
 * Shifts bytes in as unsigned, folding the top four bits back, keeping results below 2^28.
 */
#include "kernel/base/ElfHash.h"

uint32_t ElfHash(const QByteArray& Bytes)
{
    uint32_t h = 0;
    for (char c : Bytes) {
        h = (h << 4) + static_cast<unsigned char>(c);
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}
