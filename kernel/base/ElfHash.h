#pragma once
// The PJW hash of the System V object-file format. Identifiers that must stay
// the same from one run of the program to the next (layer display items,
// groups, server identifiers) are this hash of a text's windows-1250 bytes.
#include <QByteArray>
#include <cstdint>

uint32_t ElfHash(const QByteArray& Bytes);
