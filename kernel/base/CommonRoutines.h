#pragma once
// The text forms that the whole system shares. Two families are stored forms
// and never follow regional settings: the ISO dates and the "dot" numbers; a
// value written by one of them reads back with its twin. The others are
// display forms with the Czech settings and Czech unit words.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Set.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <initializer_list>

// ---- dates (ISO 8601 subset) ------------------------------------------------

// yyyy-mm-ddThh:nn:ss and the offset of the current time zone at this moment
// (+01:00 in a Prague winter, whatever the date written); empty text for a
// value within a millisecond of 0.
QString DateTimeToIso(TDateTime Value);
// yyyy-mm-dd; empty text under the same condition.
QString DateToIso(TDateTime Value);
// The first nineteen characters yyyy-mm-ddThh:nn:ss as local time; the rest
// (the zone suffix) is ignored. 0 for empty text; on a malformed or impossible
// date 0 and an error line in the log.
TDateTime IsoToDateTime(const QString& Text);
TDateTime IsoToDate(const QString& Text);

// ---- numbers -----------------------------------------------------------------

// Text as a number with the given decimal separator and no grouping: blanks
// around, a sign, digits, decimals, an exponent. False when it is none.
bool TryTextToFloat(QStringView Text, double& Value, QChar DecimalSeparator);

// Value rounded to Decimals places (halves to even), in the general form with
// up to 15 significant digits and "." as decimal separator: 2.5 -> "2",
// 0.1 + 0.2 -> "0.3", 1e20 -> "1E20".
QString FloatToStrDot(uint8_t Decimals, double Value);
// Every "," read as "."; Default when the text is no number.
double StrToFloatDefDot(const QString& Text, double Default);
// Value rounded to Decimals places with the Czech decimal comma and the whole
// part grouped by three with blanks; PadZeros fills the decimals up.
QString FloatToStrGrouped(int Decimals, bool PadZeros, double Value);
// FloatToStrGrouped with 3 decimals and each blank written "&nbsp".
QString FloatToHtml(double Value);
// Decimal integers only: Default for empty text, for hexadecimal notations
// ("$", "x", "X") and for anything else that is not a number of the range.
int32_t StrToIntDefDec(const QString& Text, int32_t Default);
int64_t StrToInt64DefDec(const QString& Text, int64_t Default);
// 0 when |A - B| < Epsilon, else -1 when A < B and 1 otherwise.
int CompareFloat(double A, double B, double Epsilon);
// Fraction x 100 rounded (halves to even) and "%": 0.25 -> "25%".
QString PercentToStr(double Fraction);
// ZeroText below 1e-8 in absolute value, else by the sign.
QString SignToStr(const QString& ZeroText, const QString& PositiveText, const QString& NegativeText, double Value);

// ---- lengths and durations (display) ---------------------------------------

// A length in metres with the unit that suits it: "12 km", "1,2 km", "15 m",
// "1,5 m", "50 cm", "5,5 cm".
QString LengthToStr(double Metres);
// A duration in days down to the unit that Precision names: 4 days, 3 hours,
// 2 minutes, 1 whole seconds, 0 seconds with hundredths; larger units below 1
// are left out ("1 hod 30 min ").
QString DurationToStr(int Precision, double Days);
// Only the largest unit: "3 d", "5 hod", "12 min", "7 sec".
QString DurationToShortStr(double Days);

// ---- Booleans --------------------------------------------------------------------

QString BoolToAnoNe(bool Value);
// "Ano" and "Ne" in any case; Default otherwise.
bool AnoNeToBool(const QString& Text, bool Default);
QString BoolToXmlStr(bool Value);
// "true"/"-1" and "false"/"0" in any case; Default otherwise.
bool XmlStrToBool(const QString& Text, bool Default);

// ---- binary data as Base64 (RFC 4648, one line) ------------------------------
// Decoding skips characters outside the alphabet (line breaks, blanks) and
// does not insist on the padding.

QString EncodeBinToText(const void* Buffer, int Length);
QString EncodeBinToText(const QByteArray& Bytes);
// The whole stream, read from its start; the stream is left at its end.
QString EncodeStreamToText(QIODevice& Stream);
// The same for a stored-content stream (nil gives empty text).
QString EncodeIStreamToText(const IStreamPtr& Stream);
// Every byte of Stream from its start; empty for a null stream.
QByteArray IStreamToBytes(const IStreamPtr& Stream);
// The text's UTF-16LE bytes.
QString EncodeUniStrToText(const QString& Text);
// The text's bytes in the ANSI code page.
QString EncodeStrToText(const QString& Text);
// Decodes into the caller's buffer: Size is its capacity on entry and the
// number of bytes on return. Data longer than the capacity raises Exception
// "Data too small in DecodeTextToBin" and leaves the buffer untouched.
void DecodeTextToBin(const QString& Text, void* Buffer, int& Size);
QByteArray DecodeTextToBytes(const QString& Text);
// Writes the bytes at the stream's current position.
void DecodeTextToStream(const QString& Text, QIODevice& Stream);
void DecodeTextToIStream(const QString& Text, const IStreamPtr& Stream);
// The bytes read as UTF-16LE (an odd last byte is dropped).
QString DecodeTextToUniStr(const QString& Text);
// The bytes read in the ANSI code page, every NUL but a last one a carriage return.
QString DecodeTextToStr(const QString& Text);

// ---- sets of up to 256 members ------------------------------------------------

// The names at the positions of the members, in position order; members
// beyond the names are left out.
template <typename E, unsigned N>
QString SetToNames(const TSet<E, N>& Set, const QStringList& Names, const QString& Separator)
{
    QStringList parts;
    for (unsigned i = 0; i < N && i < static_cast<unsigned>(Names.size()); ++i)
        if (Set.Contains(static_cast<E>(i)))
            parts.append(Names[i]);
    return parts.join(Separator);
}

template <typename E, unsigned N>
QString SetToNumbers(const TSet<E, N>& Set, const QString& Separator)
{
    QStringList parts;
    for (unsigned i = 0; i < N; ++i)
        if (Set.Contains(static_cast<E>(i)))
            parts.append(QString::number(i));
    return parts.join(Separator);
}

// The positions of the names found among the parts of Text (trimmed, ASCII
// case ignored). Positions 0 .. Names.size() - 1 are cleared first; members
// beyond the names stay.
QList<int> NamePositions(const QString& Text, const QStringList& Names, const QString& Separator);

template <typename E, unsigned N>
void NamesToSet(const QString& Text, TSet<E, N>& Set, const QStringList& Names, const QString& Separator)
{
    for (unsigned i = 0; i < N && i < static_cast<unsigned>(Names.size()); ++i)
        Set.Exclude(static_cast<E>(i));
    for (int i : NamePositions(Text, Names, Separator))
        if (static_cast<unsigned>(i) < N)
            Set.Include(static_cast<E>(i));
}

// ---- other -------------------------------------------------------------------

// The run time's Trim: blanks and control characters (everything up to
// U+0020) cut from both ends.
QString Trim(const QString& S);

// The parts joined with "\" (an empty part in the middle doubles it): keys
// such as Settings\Cfg\Edit.
QString JoinPath(const QStringList& Parts);
inline QString JoinPath(std::initializer_list<QString> Parts)
{
    return JoinPath(QStringList(Parts));
}
// True at most once per Milliseconds for the whole process (and at the first
// call): throttles repaints of progress displays.
bool IntervalElapsed(int Milliseconds);
// A number made from the time of day: "2" + hhnnsszzz before 15:00, "1" +
// hhnnsszzz after; never Previous when Previous is not 0.
uint32_t GetUniqueNumber(uint32_t Previous);
// The text type whose MIME name is Text exactly, else ttUnknown.
TTextType StrToTextMimeType(const QString& Text);
bool IsTextMimeType(const QString& Text);
// The GUID written in the registry form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
// the null GUID otherwise.
QUuid StrToGUIDDef(const QString& Text);
[[noreturn]] void RaiseErrorMsg(const QString& Msg);
[[noreturn]] void RaiseErrorMsgFmt(const QString& Fmt, const TVarRecs& Args);
[[noreturn]] inline void RaiseErrorMsgFmt(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    RaiseErrorMsgFmt(Fmt, TVarRecs(Args));
}
