#pragma once
// The run time's Format routine and the float-to-text conversions, with the
// fixed regional settings of a Czech Windows installation.
#include "kernel/base/Exceptions.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Regional settings. They never come from the process locale: FormatSettings()
// is the Czech set that every display form uses; InvariantFormatSettings() has
// "." as decimal separator and no grouping, for stored forms.
struct TFormatSettings
{
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QString CurrencyString;
    int CurrencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;    // 0..15 as the run time numbers them
    int CurrencyDecimals = 2;
    QChar DateSeparator;
    QChar TimeSeparator;
    QChar ListSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QString ShortMonthNames[12];
    QString LongMonthNames[12];
    QString ShortDayNames[7];  // index 0 is Sunday
    QString LongDayNames[7];
};

const TFormatSettings& FormatSettings();
const TFormatSettings& InvariantFormatSettings();

// One argument of Format, like the run time's TVarRec: the kind it was made
// from decides which conversions accept it.
class TVarRec
{
public:
    enum Kind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtPointer, vtBoolean };

    TVarRec(int v) : FKind(vtInteger), FInt(v) {}
    TVarRec(unsigned v) : FKind(vtInt64), FInt(static_cast<int64_t>(v)) {}
    TVarRec(long v) : FKind(vtInt64), FInt(v) {}
    TVarRec(long long v) : FKind(vtInt64), FInt(v) {}
    TVarRec(unsigned long v) : FKind(vtInt64), FInt(static_cast<int64_t>(v)) {}
    TVarRec(unsigned long long v) : FKind(vtInt64), FInt(static_cast<int64_t>(v)) {}
    TVarRec(short v) : FKind(vtInteger), FInt(v) {}
    TVarRec(unsigned short v) : FKind(vtInteger), FInt(v) {}
    TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
    TVarRec(float v) : FKind(vtExtended), FFloat(v) {}
    TVarRec(long double v) : FKind(vtExtended), FFloat(static_cast<double>(v)) {}
    TVarRec(const QString& v) : FKind(vtString), FStr(v) {}
    TVarRec(QStringView v) : FKind(vtString), FStr(v.toString()) {}
    TVarRec(QLatin1StringView v) : FKind(vtString), FStr(v) {}
    TVarRec(const char* v) : FKind(vtString), FStr(QString::fromUtf8(v)) {}
    TVarRec(const char16_t* v) : FKind(vtString), FStr(QString::fromUtf16(v)) {}
    TVarRec(QChar v) : FKind(vtChar), FStr(v) {}
    TVarRec(char v) : FKind(vtChar), FStr(QChar::fromLatin1(v)) {}
    TVarRec(bool v) : FKind(vtBoolean), FInt(v ? 1 : 0) {}
    TVarRec(std::nullptr_t) : FKind(vtPointer), FInt(0) {}
    template <typename T>
    TVarRec(T* p) : FKind(vtPointer), FInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)))
    {
    }

    Kind kind() const { return FKind; }
    int64_t asInt() const { return FInt; }
    double asFloat() const { return FFloat; }
    const QString& asString() const { return FStr; }

private:
    Kind FKind;
    int64_t FInt = 0;
    double FFloat = 0;
    QString FStr;
};

using TVarRecs = QList<TVarRec>;

// Delphi's Format: %[index:][-][width][.precision]type with the types
// d u e f g n m p s x, "*" for width, precision or index, and %% for a
// percent sign. A format that does not fit its arguments raises EConvertError.
QString Format(const QString& fmt, const TVarRecs& args, const TFormatSettings& fs = FormatSettings());
inline QString Format(const QString& fmt, std::initializer_list<TVarRec> args,
                      const TFormatSettings& fs = FormatSettings())
{
    return Format(fmt, TVarRecs(args), fs);
}

// FloatToStrF with the run time's rules: digits rounded half away from zero on
// the exact binary value, at most 18 significant digits.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs = FormatSettings());
// The general form with 15 significant digits.
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());

// Decimal digits of |value| rounded half away from zero: at most `significant`
// significant digits and, when decimals >= 0, no digit beyond `decimals` places
// after the point. Digits holds no trailing zeros (empty for zero); the value is
// 0.Digits x 10^Exponent.
struct TFloatDigits
{
    QString Digits;
    int Exponent = 0;
    bool Negative = false;
    bool Nan = false;
    bool Infinite = false;
};
TFloatDigits FloatToDecimal(double value, int significant, int decimals = -1);
