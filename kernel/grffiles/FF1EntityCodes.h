#pragma once
// The Specif codes of entities of the older graphic files: at most five
// characters of the system's code page, which the current graphic files
// keep as a 32-bit number beside the text itself for the application.
#include <QString>
#include <cstdint>
#include <functional>

// The number a caller of a read may give for a Specif code text.
using tEncodeGrSpecif = std::function<int32_t(const QString& Specif)>;

// The text as its character count and each character's code, every number
// in decimal with at least three digits ("abc" gives "003097098099").
QString FF1SavedSpecif(const QString& Specif);
// Only the characters an old Specif code may carry: * + - . / digits @
// A-Z _ a-z and the Czech and Slovak letters.
QString FF1OldSpecif(const QString& Specif);
// A number stored as five characters: four big-endian bytes with the top
// bit inverted, the bytes below 32 raised by 31 and flagged in the fifth
// character (31 + the flags).
QString FF1EncodeNumberSpecif(int32_t Number);
int32_t FF1DecodeNumberSpecif(const QString& Specif);
// The first four bytes (missing ones 0) big-endian with the top bit
// inverted, as street-network lines keep their section.
int32_t FF1StreetSpecif(const QString& Specif);

// The Specif code number of an entity of Kind: a street-network line's
// four bytes; the caller's encoding when given; the encoded number when the
// entity says so; a text of digits its value; any other text its ELF hash.
// OldSpecif gets the filtered text where the number does not hold the text
// itself, else it is emptied.
int32_t FF1SpecifNumber(uint8_t Kind, bool EncodedNumber, const QString& Specif, const tEncodeGrSpecif& Encode,
                        QString& OldSpecif);
