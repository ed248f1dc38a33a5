#pragma once
// Small text routines used throughout the system: positions, padding,
// separator-delimited token lists, amounts in Czech words and the Czech
// 8-bit code pages of imported and exported files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// 1-based position of the last occurrence of Sub in S; 0 when absent or Sub is empty.
int LastPos(const QString& Sub, const QString& S);
// 1-based position of the first occurrence of Sub in S at or after position
// Offset (1-based); 0 when absent, when Sub is empty, or when Offset lies
// outside S.
int PosFrom(const QString& Sub, const QString& S, int Offset);
// S preceded by as many Ch as make it Length long; S itself when not shorter.
QString PadLeft(const QString& S, int Length, QChar Ch);
// Value with at least Digits digits, zero-padded (the sign before the zeros).
QString IntToStrZeros(int64_t Value, int Digits);
// A + Sep + B when both are non-empty, else A + B.
QString ConcatWithSep(const QString& A, const QString& B, const QString& Sep);

// Token lists: parts of S separated by Sep (case-sensitive). Empty S has no
// part; a trailing separator opens no part; a leading one gives an empty first
// part. An empty Sep leaves a non-empty S as one part.
int TokenCount(const QString& S, const QString& Sep);
// All parts of S, as TokenCount counts them.
QStringList Tokens(const QString& S, const QString& Sep);
// The part at 0-based Index; empty when there is none.
QString GetToken(const QString& S, int Index, const QString& Sep);
// S without the part at Index, the other parts joined by Sep (an Index beyond
// the parts joins them all again, dropping a trailing empty part).
QString DeleteToken(const QString& S, int Index, const QString& Sep);
// True when a part (not trimmed) equals Token without regard to case.
bool TokenExists(const QString& Token, const QString& S, const QString& Sep);

// The comma text of a string list, as the run time's string lists write and
// read it (stored lists, table information, driver parameters): items joined
// by ","; an item that is empty or holds a control character, a blank, a
// comma or a double quote is enclosed in double quotes, inner quotes doubled.
// Reading skips blanks between items; an unquoted item ends at a blank or a
// comma, so "a b" is two items; a quoted item ends at its closing quote, and
// what follows it before the next comma is an item of its own; a trailing
// comma opens one last empty item. ListToCommaText of any list reads back as
// the same list.
QString ListToCommaText(const QStringList& List);
QStringList CommaTextToList(const QString& Text);

// The amount in Czech crowns and hellers in words, for printed reports. With
// WithSpaces false the number words run together. Amounts outside
// ±999 999 999 999 give the Czech error text instead. Raises EConvertError for
// a value that is not a number.
QString CurrencyToWords(bool WithSpaces, double Amount);

// The form of a Czech noun that follows a count: One after 1, Few after 2 to
// 4, Many after 0 and after 5 and more; the sign does not count.
QString CzechPluralForm(int64_t Count, const QString& One, const QString& Few, const QString& Many);
// The count and that form after a blank: "1 soubor", "3 soubory", "5 souborů".
QString CzechCount(int64_t Count, const QString& One, const QString& Few, const QString& Many);

// The 8-bit Czech code pages that ConvertCodePage knows, by their numbers.
enum TCzechCodePage {
    cpKamenicky = 0,      // KEYBCS2
    cpWin1250Plain = 1,   // Windows-1250 letters, other signs as ASCII
    cpWin1250 = 2,        // Windows-1250, the system's own 8-bit text
    cpIso8859_2 = 3,
    cpPcLatin2 = 4,       // CP852
    cpPcLatinUS = 5,      // CP437
    cpAsciiLetters = 6,   // letters without diacritics, other signs kept
    cpAscii = 7,          // letters without diacritics, other signs as ASCII
    cpMacCE = 8,          // Macintosh Central European
    CzechCodePageCount = 9
};

// S converted from code page FromCP to ToCP (numbers above). Bytes below 128,
// and bytes that FromCP does not know, stay as they are. Raises
// EArgumentException for an unknown code page number.
QByteArray ConvertCodePage(const QByteArray& S, int FromCP, int ToCP);
// 8-bit text in the system ANSI code page as a string.
QString AnsiToWideStr(const QByteArray& S);
