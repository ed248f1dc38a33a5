#pragma once
// Dates and times as the run time keeps them: TDateTime is a double of days
// since 30 December 1899, the fraction being the time of day. "Now" and the
// time zone come through two seams (the clock and the zone) so that tests can
// pin them; nothing here reads the process locale.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerHour = 60;
constexpr int SecsPerMin = 60;
constexpr int MSecsPerSec = 1000;
constexpr int MinsPerDay = HoursPerDay * MinsPerHour;
constexpr int SecsPerDay = MinsPerDay * SecsPerMin;
constexpr int MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days from 1 January 0001 to 30 December 1899.
constexpr int DateDelta = 693594;
// Days from 30 December 1899 to 1 January 1970.
constexpr int UnixDateDelta = 25569;

// ---------------------------------------------------------------------------
// The clock seam

// The source of the current instant.
class IClock
{
public:
    virtual ~IClock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual qint64 UtcMSecsSinceEpoch() const = 0;
};

// The machine's real clock.
class TSystemClock : public IClock
{
public:
    qint64 UtcMSecsSinceEpoch() const override;
};

// A clock that shows a set instant; with a step it moves on by that many
// milliseconds after every reading (so loops that wait for the time to change end).
class TFixedClock : public IClock
{
public:
    explicit TFixedClock(qint64 utcMSecs = 0, qint64 stepMSecs = 0) : FNow(utcMSecs), FStep(stepMSecs) {}
    explicit TFixedClock(const QDateTime& instant, qint64 stepMSecs = 0)
        : FNow(instant.toMSecsSinceEpoch()), FStep(stepMSecs)
    {
    }
    qint64 UtcMSecsSinceEpoch() const override { return FNow.fetch_add(FStep); }
    void Set(qint64 utcMSecs) { FNow = utcMSecs; }
    void Set(const QDateTime& instant) { FNow = instant.toMSecsSinceEpoch(); }
    void Advance(qint64 msecs) { FNow += msecs; }

private:
    mutable std::atomic<qint64> FNow;
    qint64 FStep;
};

// The clock in use (the system clock unless one was set).
std::shared_ptr<IClock> Clock();
// Installs a clock (nullptr restores the system clock); returns the previous one.
std::shared_ptr<IClock> SetClock(std::shared_ptr<IClock> clock);

// The sleep seam: a plain pause of the calling thread for Ms milliseconds
// (the thread's events are not processed). Tests install a pause that moves
// a fixed clock on instead of waiting.
using TPauseProc = std::function<void(int Ms)>;
void PauseMs(int Ms);
// Installs a pause (empty: the real one); returns the previous one.
TPauseProc SetPauseProc(TPauseProc Proc);

// The time zone in which local times are read (the system's unless one was set).
QTimeZone TimeZone();
// Installs a zone (an invalid zone restores the system's); returns the previous one.
QTimeZone SetTimeZone(const QTimeZone& zone);

// Pins the clock for the life of the object and puts the previous one back after.
class TScopedClock
{
public:
    explicit TScopedClock(std::shared_ptr<IClock> clock) : FPrevious(SetClock(std::move(clock))) {}
    // A fixed clock at the instant given (a local QDateTime is read in its own zone).
    explicit TScopedClock(const QDateTime& instant, qint64 stepMSecs = 0)
        : TScopedClock(std::make_shared<TFixedClock>(instant, stepMSecs))
    {
    }
    ~TScopedClock() { SetClock(FPrevious); }
    TScopedClock(const TScopedClock&) = delete;
    TScopedClock& operator=(const TScopedClock&) = delete;

private:
    std::shared_ptr<IClock> FPrevious;
};

// Pins the time zone for the life of the object.
class TScopedTimeZone
{
public:
    explicit TScopedTimeZone(const QTimeZone& zone) : FPrevious(SetTimeZone(zone)) {}
    explicit TScopedTimeZone(const char* ianaId) : TScopedTimeZone(QTimeZone(QByteArray(ianaId))) {}
    ~TScopedTimeZone() { SetTimeZone(FPrevious); }
    TScopedTimeZone(const TScopedTimeZone&) = delete;
    TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

private:
    QTimeZone FPrevious;
};

// ---------------------------------------------------------------------------
// The current moment

// The current instant as UTC.
QDateTime CurrentDateTimeUtc();
// Local date and time (in the seam's zone) of the current instant.
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime NowUTC();
// Milliseconds since the epoch from the clock: a time stamp for measuring intervals.
qint64 CurrentMSecs();
// Seconds to add to UTC to get local time, now (+3600 in Prague in winter).
int CurrentUtcOffsetSeconds();

// ---------------------------------------------------------------------------
// Encoding and decoding

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// Raise EConvertError for impossible values (month 13, 30 February, hour 24).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& result);

// The parts of a date-time rounded to the millisecond; the fraction of a
// negative value counts from the start of its day as well.
struct TDateTimeParts
{
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
TDateTimeParts DecodeDateTime(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);

int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
int SecondOf(TDateTime value);
int MilliSecondOf(TDateTime value);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);
// 1 = Monday ... 7 = Sunday (ISO).
int DayOfTheWeek(TDateTime value);

TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime StartOfTheDay(TDateTime value);
TDateTime EndOfTheDay(TDateTime value);

TDateTime IncDay(TDateTime value, int days = 1);
// The same day of another month, the day cut to the month's length; the time kept.
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncHour(TDateTime value, qint64 hours = 1);
TDateTime IncMinute(TDateTime value, qint64 minutes = 1);
TDateTime IncSecond(TDateTime value, qint64 seconds = 1);
TDateTime IncMilliSecond(TDateTime value, qint64 msecs = 1);

// Whole units between two moments, never negative.
qint64 DaysBetween(TDateTime a, TDateTime b);
qint64 HoursBetween(TDateTime a, TDateTime b);
qint64 MinutesBetween(TDateTime a, TDateTime b);
qint64 SecondsBetween(TDateTime a, TDateTime b);
qint64 MilliSecondsBetween(TDateTime a, TDateTime b);

bool SameDate(TDateTime a, TDateTime b);
// Equal when within a millisecond: -1, 0 or 1.
int CompareDateTime(TDateTime a, TDateTime b);

// ---------------------------------------------------------------------------
// Qt and Unix forms

QDate DateTimeToQDate(TDateTime value);
QTime DateTimeToQTime(TDateTime value);
// The wall-clock value in the seam's time zone.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateToDateTime(const QDate& date);           // 0 for an invalid date
TDateTime QTimeToDateTime(const QTime& time);           // 0 for an invalid time
// The local wall-clock value of the instant (read in the seam's zone); 0 when invalid.
TDateTime QDateTimeToDateTime(const QDateTime& value);
// Unix seconds, taking the TDateTime as UTC.
qint64 DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(qint64 seconds);

// ---------------------------------------------------------------------------
// Text forms (the regional settings default to the fixed Czech ones)

// The run time's FormatDateTime: c d dd ddd dddd ddddd dddddd m mm mmm mmmm
// yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm / : and quoted literals,
// letters case-insensitive; "m" right after an hour means minutes.
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& fs = FormatSettings());
QString DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());

// Parsing in the order of the short date format (day, month, year for Czech);
// a two-digit year lies within 50 years of the current one, a missing year is
// the current one; the time is h[:n[:s[,zzz]]] with an optional am/pm marker.
bool TryStrToDate(const QString& text, TDateTime& result, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(const QString& text, TDateTime& result, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(const QString& text, TDateTime& result, const TFormatSettings& fs = FormatSettings());
// Raise EConvertError when the text is not a date / time / date and time.
TDateTime StrToDate(const QString& text, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(const QString& text, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(const QString& text, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateDef(const QString& text, TDateTime def, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTimeDef(const QString& text, TDateTime def, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTimeDef(const QString& text, TDateTime def, const TFormatSettings& fs = FormatSettings());
