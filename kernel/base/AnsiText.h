#pragma once
// The system's 8-bit "ANSI" text and its text comparisons, decided once here:
//  - the ANSI code page is windows-1250 from a table of our own, never the
//    process locale; every ANSI conversion of the program goes through here;
//  - "without regard to case" folds case per code point, without a locale;
//  - names for people sort by the Czech collation ("ch" after "h").
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// ---- windows-1250 --------------------------------------------------------

// The character that byte B stands for. Every byte has one: the five bytes
// that windows-1250 leaves undefined stand for the C1 controls of the same value.
char16_t AnsiByteToChar(unsigned char b);
// The byte that stands for code point C, or '?' when windows-1250 has none;
// *ok (when given) tells which.
unsigned char CharToAnsiByte(char32_t c, bool* ok = nullptr);
// True when every character of S has its own byte.
bool IsAnsiText(QStringView s);

// S as windows-1250 bytes, one byte per code point ('?' where there is none).
QByteArray AnsiEncode(QStringView s);
// The bytes as text, one character per byte (a NUL byte gives a NUL character).
QString AnsiDecode(QByteArrayView bytes);
// The UTF-8 of AnsiDecode(Bytes), without the text between: what a store
// keeping UTF-8 holds of that text. Bytes of ASCII alone are their own
// UTF-8 and come back shared.
QByteArray AnsiDecodedUtf8(const QByteArray& Bytes);
// Text of an outside source that names no encoding (photo tags, say): UTF-8
// when the bytes are well-formed UTF-8, as today's cameras and tools write
// them, otherwise windows-1250 byte by byte as AnsiDecode.
QString Utf8OrAnsiDecode(QByteArrayView bytes);

// ---- case ------------------------------------------------------------------
// The Ansi... forms fold every letter of Unicode; the plain forms fold only the
// ASCII letters, for keys and names that are ASCII by nature.

QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);
bool AnsiSameText(QStringView a, QStringView b);

QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
bool SameText(QStringView a, QStringView b);
// ASCII letters folded to upper case, then UTF-16 order: negative, 0 or positive.
int CompareText(QStringView a, QStringView b);

// ---- Czech collation ------------------------------------------------------
// The linguistic order of Czech for texts that people read: a á b c č d ď e é ě
// f g h ch i í ... r ř s š t ť u ú ů ... z ž. Letters are compared first
// (č, ř, š, ž and "ch" are letters of their own; other accents only decide
// between otherwise equal texts), then accents, then case (small before
// capital). Non-letters come before digits and digits before letters.
// Results are -1, 0 or 1.
int CzechCompare(QStringView a, QStringView b, Qt::CaseSensitivity cs);

// The run time's names for the linguistic comparison: ignoring case, and with it.
inline int AnsiCompareText(QStringView a, QStringView b)
{
    return CzechCompare(a, b, Qt::CaseInsensitive);
}
inline int AnsiCompareStr(QStringView a, QStringView b)
{
    return CzechCompare(a, b, Qt::CaseSensitive);
}
