#pragma once
// Radix-50 names (DEC's 40-character set, three characters a 16-bit word)
// and single bits of byte buffers: what the design files and the older
// graphic-file format store their cell names and flag fields in.
#include <QChar>
#include <QString>
#include <cstdint>

// "A".."Z" 1-26 (lower case folded), "$" 27, "." 28, "0".."9" 30-39; every
// other character, the blank included, 29.
int CharToRadix50(QChar C);
// 0 and 40 upwards a blank, 29 "_".
QChar Radix50ToChar(int Code);
// At most the first six characters, the first in the high word; the 32-bit
// pattern as a signed value.
int32_t StrToRadix50(const QString& Name);
// The value taken as unsigned, its codes up to the first code 0.
QString Radix50ToStr(int32_t Value);

// Bit Bit (bit Bit mod 8 of byte Bit div 8, least significant first) of a
// buffer whose last byte index is LastIndex; bits outside it are ignored
// when set and read as 0.
void SetBufferBit(uint8_t* Buffer, int LastIndex, int Bit, bool Value);
bool GetBufferBit(const uint8_t* Buffer, int LastIndex, int Bit);
