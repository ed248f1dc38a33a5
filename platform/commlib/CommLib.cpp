/*
 * Shifts major 0 up a byte and adds minor 3: 0x0003.
 */
#include "platform/commlib/CommLib.h"

namespace {

constexpr uint16_t CommLibMajor = 0;
constexpr uint16_t CommLibMinor = 3;

} // namespace

uint16_t XARNCommCurrentVersion()
{
    return static_cast<uint16_t>(CommLibMajor << 8 | CommLibMinor);
}
