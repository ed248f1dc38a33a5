/*
 * Implements date-times held as a double, with whole days counted from 30 December 1899 and the
 * time of day as the fraction, plus their arithmetic, formatting and parsing. The current moment
 * comes from a replaceable clock and a replaceable time zone, whose offset is cached between zone
 * transitions. Calculations pass through TStamp, a day with its milliseconds, or through a linear
 * millisecond count, because the fraction of a negative value still counts forward from the start
 * of its day. Formatting interprets a pattern letter by letter, and parsing moves a cursor over
 * the text. Mutexes guard the shared clock, zone, caches and pause procedure.
 */
#include "kernel/base/DateTime.h"

#include <QThread>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>

namespace {

// Julian day number of 30 December 1899, day 0 of TDateTime.
constexpr qint64 JulianDayOfZero = 2415019;
// 1 January 0001 and 31 December 9999 as TDateTime day numbers.
constexpr qint64 FirstDay = 1 - DateDelta;
constexpr qint64 LastDay = 2958465;

// Guards clockSlot, zoneSlot and zoneGeneration, which must be touched only while it is held. Like
// the slots, it is a local static, so it exists at first use even during the start-up of other
// static objects.
std::mutex& seamMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<IClock>& clockSlot()
{
    static std::shared_ptr<IClock> clock;
    return clock;
}

std::optional<QTimeZone>& zoneSlot()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

// Counts the zones pinned through the seam, so that what was learnt of the
// previous zone is not used for the next one.
quint64& zoneGeneration()
{
    static quint64 generation = 0;
    return generation;
}

// Falls back to UTC, so callers always get a valid zone.
QTimeZone askSystemZone()
{
    QTimeZone z = QTimeZone::systemTimeZone();
    return z.isValid() ? z : QTimeZone::utc();
}

// The machine's zone is asked of the system once per value of TZ (which the
// user's environment and the tests choose, and which a process may change);
// without TZ the system's own setting is asked again after a minute, so that
// a change of the machine's zone still shows in a running program. Asking
// costs a look at the environment, the zone files and their rules, which
// every reading of the time would otherwise pay.
constexpr qint64 SystemZoneRecheckMSecs = 60000;

// TzSet is kept beside Tz because an unset variable and one set to nothing both read as empty
// bytes, yet they are different settings.
struct TSystemZoneCache
{
    std::mutex Lock;
    bool Known = false;
    bool TzSet = false;
    QByteArray Tz;
    qint64 AskedAt = 0;
    QTimeZone Zone;
    quint64 Generation = 0;
};

TSystemZoneCache& systemZoneCache()
{
    static TSystemZoneCache cache;
    return cache;
}

qint64 steadyMSecs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The zone, and with Generation the count of its changes, which tells
// whoever learnt something of an earlier zone that it no longer holds.
QTimeZone systemZone(quint64* Generation = nullptr)
{
    const bool tzSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray tz = tzSet ? qgetenv("TZ") : QByteArray();
    // Taken before the lock, so another thread may meanwhile have stored a later AskedAt; the test
    // now >= c.AskedAt covers that case.
    const qint64 now = steadyMSecs();
    TSystemZoneCache& c = systemZoneCache();
    std::lock_guard<std::mutex> lock(c.Lock);
    const bool same = c.Known && c.TzSet == tzSet && c.Tz == tz &&
                      (tzSet || (now >= c.AskedAt && now - c.AskedAt < SystemZoneRecheckMSecs));
    if (!same) {
        // Asked under the lock, so threads that find the entry stale together wait for one
        // another. The count rises only when the zone really differs; a recheck that finds the
        // same zone leaves the cached offset usable.
        const QTimeZone asked = askSystemZone();
        if (!c.Known || asked != c.Zone)
            ++c.Generation;
        c.Zone = asked;
        c.Known = true;
        c.TzSet = tzSet;
        c.Tz = tz;
        c.AskedAt = now;
    }
    if (Generation)
        *Generation = c.Generation;
    return c.Zone;
}

// The zone's offset from UTC over the span of instants around the last one
// asked, up to the zone's next transition: within it an instant's local time
// is the instant plus the offset, without asking the zone's rules again.
struct TOffsetCache
{
    // The entry holds for instants from From up to but not including To, and only for the zone
    // identified by Pinned and the two generation counts.
    std::mutex Lock;
    bool Valid = false;
    bool Pinned = false;
    quint64 Generation = 0;
    quint64 SystemGeneration = 0;
    qint64 From = 0;
    qint64 To = 0; // exclusive; the greatest value when the offset holds for good
    int Offset = 0;
};

TOffsetCache& offsetCache()
{
    static TOffsetCache cache;
    return cache;
}

// Seconds to add to the UTC instant (milliseconds since the epoch) to get the
// local time of the zone in use.
int localOffsetAt(qint64 UtcMSecs)
{
    std::optional<QTimeZone> pinned;
    quint64 generation = 0;
    {
        // The zone and its generation are copied under one lock so that they belong together. The
        // lock is released before the caches take theirs, so no two of these locks are held at
        // once.
        std::lock_guard<std::mutex> lock(seamMutex());
        pinned = zoneSlot();
        generation = zoneGeneration();
    }
    quint64 systemGeneration = 0;
    const QTimeZone zone = pinned ? *pinned : systemZone(&systemGeneration);
    TOffsetCache& c = offsetCache();
    std::lock_guard<std::mutex> lock(c.Lock);
    // The system's count matters only without a pinned zone. An instant before From misses the
    // entry even if its offset is the same, which happens when the clock is set back; the entry is
    // then replaced.
    if (c.Valid && c.Pinned == bool(pinned) && c.Generation == generation &&
        (pinned || c.SystemGeneration == systemGeneration) && UtcMSecs >= c.From && UtcMSecs < c.To)
        return c.Offset;
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(UtcMSecs, QTimeZone::utc());
    c.Offset = zone.offsetFromUtc(instant);
    // For example, an instant in July in a zone with summer time stores the summer offset, good
    // until the autumn transition.
    c.From = UtcMSecs;
    c.To = std::numeric_limits<qint64>::max();
    if (zone.hasTransitions()) {
        const QTimeZone::OffsetData next = zone.nextTransition(instant);
        // Without a known next transition the offset is asked at every reading.
        c.To = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : UtcMSecs + 1;
    }
    c.Valid = true;
    c.Pinned = bool(pinned);
    c.Generation = generation;
    c.SystemGeneration = systemGeneration;
    return c.Offset;
}

// A date-time as a day number and the milliseconds of its time of day, rounded
// to the millisecond first so that 23:59:59.9999 becomes the next day's 0:00.
struct TStamp
{
    qint64 Day = 0;   // TDateTime day number (may be negative)
    qint64 MSecs = 0; // 0 .. MSecsPerDay - 1
    bool Valid = false;
};

// Splits the value after rounding: -1.25 is -108000000 ms, which gives Day -1 and MSecs 21600000,
// that is 6:00 on 29 December 1899. The limit of 1e7 days keeps the product far inside qint64;
// values beyond it and non-finite ones come back with Valid false and zeros.
TStamp toStamp(TDateTime value)
{
    TStamp s;
    if (!std::isfinite(value) || std::fabs(value) > 1e7)
        return s;
    const qint64 ms = std::llround(value * MSecsPerDay);
    s.Day = ms / MSecsPerDay;
    s.MSecs = std::llabs(ms) % MSecsPerDay;
    s.Valid = true;
    return s;
}

// The reverse of toStamp: a negative day has its time subtracted, so day -1 at 6:00 becomes -1.25,
// not -0.75.
TDateTime fromStamp(qint64 day, qint64 msecs)
{
    const double t = static_cast<double>(msecs) / MSecsPerDay;
    return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Milliseconds on a line that runs forward through the negative values too
// (whose fraction counts forward from the start of their day).
qint64 toLinear(TDateTime value)
{
    // -1.75 is 18:00 and -1.25 is 6:00 of the same day, so plain doubles order them backwards;
    // here the later time has the greater count. A value that toStamp refuses counts as day 0 at
    // 0:00.
    const TStamp s = toStamp(value);
    return (s.Day + DateDelta) * MSecsPerDay + s.MSecs;
}

TDateTime fromLinear(qint64 linear)
{
    qint64 day = linear / MSecsPerDay;
    qint64 ms = linear % MSecsPerDay;
    // Division truncates towards zero, so a negative remainder is moved into the day before: -1
    // becomes day -1 with 86399999 ms.
    if (ms < 0) {
        ms += MSecsPerDay;
        --day;
    }
    return fromStamp(day - DateDelta, ms);
}

// Gives an invalid date outside the years 1 to 9999, which callers take as the sign that the value
// has no calendar date.
QDate dayToQDate(qint64 day)
{
    if (day < FirstDay || day > LastDay)
        return {};
    return QDate::fromJulianDay(JulianDayOfZero + day);
}

QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------------------
// Seams

qint64 TSystemClock::UtcMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The system clock is created at the first request, also after SetClock was given null. The shared
// pointer is returned by value, so the caller's clock lives on when another thread replaces it.
std::shared_ptr<IClock> Clock()
{
    std::lock_guard<std::mutex> lock(seamMutex());
    if (!clockSlot())
        clockSlot() = std::make_shared<TSystemClock>();
    return clockSlot();
}

// Returns the clock in force before, for a later call to restore. It is null when none had been
// set or requested yet, and passing null back brings the system clock again.
std::shared_ptr<IClock> SetClock(std::shared_ptr<IClock> clock)
{
    std::lock_guard<std::mutex> lock(seamMutex());
    std::shared_ptr<IClock> previous = clockSlot();
    clockSlot() = std::move(clock);
    return previous;
}

QTimeZone TimeZone()
{
    {
        std::lock_guard<std::mutex> lock(seamMutex());
        if (zoneSlot())
            return *zoneSlot();
    }
    // Reached after the lock has been released, since asking the system may take time and uses a
    // lock of its own.
    return systemZone();
}

// An invalid zone removes the pinned one and returns to the system's. The result is likewise
// invalid when none was pinned, so handing it back restores the earlier state.
QTimeZone SetTimeZone(const QTimeZone& zone)
{
    std::lock_guard<std::mutex> lock(seamMutex());
    QTimeZone previous = zoneSlot() ? *zoneSlot() : QTimeZone();
    // Raised even when the same zone is pinned again; this costs one fresh look at the offset and
    // never leaves a stale one in use.
    ++zoneGeneration();
    if (zone.isValid())
        zoneSlot() = zone;
    else
        zoneSlot().reset();
    return previous;
}

// ---------------------------------------------------------------------------
// The current moment

qint64 CurrentMSecs()
{
    return Clock()->UtcMSecsSinceEpoch();
}

QDateTime CurrentDateTimeUtc()
{
    return QDateTime::fromMSecsSinceEpoch(CurrentMSecs(), QTimeZone::utc());
}

TDateTime Now()
{
    // The same as reading CurrentDateTimeUtc() in TimeZone(), without
    // building the local date and time through the zone's rules every time.
    const qint64 utc = CurrentMSecs();
    const qint64 local = utc + qint64(localOffsetAt(utc)) * MSecsPerSec;
    // Rounds the day downwards, so moments before 1970 also get a time of day of 0 or more. At UTC
    // 0 with an offset of 3600 seconds the result is UnixDateDelta plus 1/24.
    qint64 day = local / MSecsPerDay;
    qint64 ms = local % MSecsPerDay;
    if (ms < 0) {
        ms += MSecsPerDay;
        --day;
    }
    return fromStamp(day + UnixDateDelta, ms);
}

// Date and Time each read the clock, so a pair of calls may fall on two sides of midnight; take
// one Now() and split it when both parts must match.
TDateTime Date()
{
    return DateOf(Now());
}

TDateTime Time()
{
    return TimeOf(Now());
}

TDateTime NowUTC()
{
    const QDateTime utc = CurrentDateTimeUtc();
    // The plain sum fits days from 0 onwards, where the fraction is added.
    return QDateToDateTime(utc.date()) + QTimeToDateTime(utc.time());
}

int CurrentUtcOffsetSeconds()
{
    return localOffsetAt(CurrentMSecs());
}

// ---------------------------------------------------------------------------
// Encoding and decoding

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// A month outside 1 to 12 gives 0 days, so no day can be valid in it.
int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    // 1 January 1900 has Julian day 2415021 and so becomes 2. On failure the result is left
    // untouched.
    result = static_cast<double>(QDate(year, month, day).toJulianDay() - JulianDayOfZero);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    // 24:00 and second 60 are refused, so the fraction stays below 1.
    if (hour < 0 || hour >= HoursPerDay || min < 0 || min >= MinsPerHour || sec < 0 || sec >= SecsPerMin ||
        msec < 0 || msec >= MSecsPerSec)
        return false;
    const qint64 ms = ((qint64(hour) * MinsPerHour + min) * SecsPerMin + sec) * MSecsPerSec + msec;
    result = static_cast<double>(ms) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r = 0;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& result)
{
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t))
        return false;
    // The time moves away from zero for a negative day: 29 December 1899 at 6:00 is -1 - 0.25 =
    // -1.25. Both parts are encoded into locals first, so a failure leaves the result as it was.
    result = d >= 0 ? d + t : d - t;
    return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    TDateTime r = 0;
    if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

// The basis of the part functions below. A value whose day lies outside the calendar still gets
// its time parts, while one that toStamp refuses keeps the initial parts.
TDateTimeParts DecodeDateTime(TDateTime value)
{
    TDateTimeParts p;
    const TStamp s = toStamp(value);
    if (!s.Valid)
        return p;
    const QDate d = dayToQDate(s.Day);
    if (d.isValid()) {
        p.Year = d.year();
        p.Month = d.month();
        p.Day = d.day();
    }
    // Peels off the smallest unit first: 45296789 ms leaves 789, then 56 seconds, 34 minutes and
    // 12 hours.
    qint64 ms = s.MSecs;
    p.MilliSecond = static_cast<int>(ms % MSecsPerSec);
    ms /= MSecsPerSec;
    p.Second = static_cast<int>(ms % SecsPerMin);
    ms /= SecsPerMin;
    p.Minute = static_cast<int>(ms % MinsPerHour);
    p.Hour = static_cast<int>(ms / MinsPerHour);
    return p;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const TDateTimeParts p = DecodeDateTime(value);
    year = p.Year;
    month = p.Month;
    day = p.Day;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    const TDateTimeParts p = DecodeDateTime(value);
    hour = p.Hour;
    min = p.Minute;
    sec = p.Second;
    msec = p.MilliSecond;
}

int YearOf(TDateTime value) { return DecodeDateTime(value).Year; }
int MonthOf(TDateTime value) { return DecodeDateTime(value).Month; }
int DayOf(TDateTime value) { return DecodeDateTime(value).Day; }
int HourOf(TDateTime value) { return DecodeDateTime(value).Hour; }
int MinuteOf(TDateTime value) { return DecodeDateTime(value).Minute; }
int SecondOf(TDateTime value) { return DecodeDateTime(value).Second; }
int MilliSecondOf(TDateTime value) { return DecodeDateTime(value).MilliSecond; }

// Qt counts Monday 1 to Sunday 7; the remainder turns this into Sunday 1 to Saturday 7. A value
// without a date gives 0.
int DayOfWeek(TDateTime value)
{
    const QDate d = DateTimeToQDate(value);
    return d.isValid() ? d.dayOfWeek() % 7 + 1 : 0;
}

int DayOfTheWeek(TDateTime value)
{
    const QDate d = DateTimeToQDate(value);
    return d.isValid() ? d.dayOfWeek() : 0;
}

// DateOf and TimeOf use the same rounded stamp and therefore agree: a moment within half a
// millisecond of midnight gives the next day and time 0.
TDateTime DateOf(TDateTime value)
{
    return static_cast<double>(toStamp(value).Day);
}

TDateTime TimeOf(TDateTime value)
{
    return static_cast<double>(toStamp(value).MSecs) / MSecsPerDay;
}

TDateTime StartOfTheDay(TDateTime value)
{
    return DateOf(value);
}

// The last whole millisecond of the day, 23:59:59.999, not the start of the next one.
TDateTime EndOfTheDay(TDateTime value)
{
    return fromStamp(toStamp(value).Day, MSecsPerDay - 1);
}

TDateTime IncMilliSecond(TDateTime value, qint64 msecs)
{
    return fromLinear(toLinear(value) + msecs);
}

TDateTime IncDay(TDateTime value, int days)
{
    // Plain addition is right only while both ends are at or above 0. From -1.25 two days on is
    // 1.25, which the linear count gives, whereas the sum would be 0.75.
    if (value >= 0 && value + days >= 0)
        return value + days;
    return fromLinear(toLinear(value) + qint64(days) * MSecsPerDay);
}

TDateTime IncMonth(TDateTime value, int months)
{
    const TDateTimeParts p = DecodeDateTime(value);
    if (p.Year == 0)
        return value;
    // Counts months from year 0 with January as 0, so that division gives the year and the
    // remainder the month. January 2023 plus one is 24277, that is 2023 and remainder 1, February.
    qint64 m = qint64(p.Year) * 12 + (p.Month - 1) + months;
    const int year = static_cast<int>(m / 12);
    const int month = static_cast<int>(m % 12) + 1;
    // A day missing in the target month becomes its last one, so 31 January 2023 goes to 28
    // February. A year or month out of range passes through here and is refused by TryEncodeDate.
    const int day = std::min(p.Day, DaysInAMonth(year, month));
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return fromStamp(static_cast<qint64>(d), toStamp(value).MSecs);
}

// Inherits the shortening of the day: 29 February plus one year is 28 February.
TDateTime IncYear(TDateTime value, int years)
{
    return IncMonth(value, years * 12);
}

TDateTime IncHour(TDateTime value, qint64 hours)
{
    return IncMilliSecond(value, hours * MinsPerHour * SecsPerMin * MSecsPerSec);
}

TDateTime IncMinute(TDateTime value, qint64 minutes)
{
    return IncMilliSecond(value, minutes * SecsPerMin * MSecsPerSec);
}

TDateTime IncSecond(TDateTime value, qint64 seconds)
{
    return IncMilliSecond(value, seconds * MSecsPerSec);
}

// The order of the arguments does not matter; the linear count keeps the distance right when one
// value is before day 0 and the other after it.
qint64 MilliSecondsBetween(TDateTime a, TDateTime b)
{
    return std::llabs(toLinear(a) - toLinear(b));
}

qint64 SecondsBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / MSecsPerSec; }
qint64 MinutesBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / (qint64(SecsPerMin) * MSecsPerSec); }
qint64 HoursBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / (qint64(SecsPerMin) * MinsPerHour * MSecsPerSec); }
// Counts full 24-hour spans, not changes of date: 23:00 to 1:00 the next day is 0 days. SameDate
// answers the calendar question.
qint64 DaysBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / MSecsPerDay; }

bool SameDate(TDateTime a, TDateTime b)
{
    return toStamp(a).Day == toStamp(b).Day;
}

// Equal to the millisecond counts as equal, so tiny differences of the doubles do not matter.
int CompareDateTime(TDateTime a, TDateTime b)
{
    const qint64 la = toLinear(a), lb = toLinear(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Qt and Unix forms

QDate DateTimeToQDate(TDateTime value)
{
    const TStamp s = toStamp(value);
    return s.Valid ? dayToQDate(s.Day) : QDate();
}

QTime DateTimeToQTime(TDateTime value)
{
    const TStamp s = toStamp(value);
    return s.Valid ? QTime::fromMSecsSinceStartOfDay(static_cast<int>(s.MSecs)) : QTime();
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const QDate d = DateTimeToQDate(value);
    if (!d.isValid())
        return {};
    // The value is read as local time of the zone in use; QDateTimeToDateTime converts into that
    // same zone on the way back.
    return QDateTime(d, DateTimeToQTime(value), TimeZone());
}

TDateTime QDateToDateTime(const QDate& date)
{
    // An invalid date gives 0, which is also the number of 30 December 1899, so callers who must
    // tell them apart check first.
    if (!date.isValid())
        return 0;
    return static_cast<double>(date.toJulianDay() - JulianDayOfZero);
}

TDateTime QTimeToDateTime(const QTime& time)
{
    if (!time.isValid())
        return 0;
    return static_cast<double>(time.msecsSinceStartOfDay()) / MSecsPerDay;
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    const QDateTime local = value.toTimeZone(TimeZone());
    const qint64 day = local.date().toJulianDay() - JulianDayOfZero;
    return fromStamp(day, local.time().msecsSinceStartOfDay());
}

qint64 DateTimeToUnix(TDateTime value)
{
    // No zone is applied: the value must already be in UTC to give a true Unix time, and
    // UnixToDateTime returns UTC in the same way. Half a second before the epoch gives -(1499 /
    // 1000) = -1.
    const qint64 linear = toLinear(value) - (qint64(UnixDateDelta) + DateDelta) * MSecsPerDay;
    // Whole seconds towards minus infinity, as a time stamp counts them.
    return linear >= 0 ? linear / MSecsPerSec : -((-linear + MSecsPerSec - 1) / MSecsPerSec);
}

TDateTime UnixToDateTime(qint64 seconds)
{
    return fromLinear((qint64(UnixDateDelta) + DateDelta) * MSecsPerDay + seconds * MSecsPerSec);
}

// ---------------------------------------------------------------------------
// FormatDateTime

namespace {

// Expands one pattern for one value. The parts are decoded once, and Append writes to FOut,
// calling itself for specifiers that stand for a whole pattern of the settings. The settings are
// held by reference and must outlive the object.
class TDateFormatter
{
public:
    TDateFormatter(TDateTime value, const TFormatSettings& fs) : FParts(DecodeDateTime(value)), FFs(fs)
    {
        const QDate d = DateTimeToQDate(value);
        FDayOfWeek = d.isValid() ? d.dayOfWeek() % 7 : 0; // 0 = Sunday
    }

    QString Run(const QString& format)
    {
        Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
        return FOut;
    }

private:
    // The level bounds the nesting: a settings pattern may itself contain a specifier such as "c"
    // that leads back to it, and from level 2 on these specifiers add nothing.
    void Append(const QString& f, int level)
    {
        QChar lastToken = QLatin1Char(' ');
        const int n = f.size();
        int i = 0;
        while (i < n) {
            const QChar starter = f[i];
            QChar token = starter.toUpper();
            if (token >= QLatin1Char('A') && token <= QLatin1Char('Z') && starter.unicode() < 128) {
                // An M whose last preceding letter specifier was an hour means minutes. In
                // "dd.mm.yyyy hh:mm" the first mm is the month and the second the minutes; the
                // colon between does not disturb this, as only letters are remembered.
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            ++i;
            // The run of the same letter (either case) that makes a specifier.
            auto count = [&]() {
                int c = 1;
                while (i < n && f[i].toUpper() == starter.toUpper()) {
                    ++i;
                    ++c;
                }
                return c;
            };
            switch (token.unicode()) {
            case 'Y': {
                const int c = count();
                // One or two letters give two digits, three or more give four: 2024 prints as 24
                // or 2024.
                FOut += c <= 2 ? pad(FParts.Year % 100, 2) : pad(FParts.Year, 4);
                break;
            }
            case 'M': {
                const int c = count();
                // The run length serves as the width, so March is 3 or 03. Names need a month of
                // at least 1, since a value without a date would index before the table.
                if (c <= 2)
                    FOut += pad(FParts.Month, c);
                else if (FParts.Month >= 1)
                    FOut += c == 3 ? FFs.ShortMonthNames[FParts.Month - 1] : FFs.LongMonthNames[FParts.Month - 1];
                break;
            }
            case 'D': {
                const int c = count();
                if (c <= 2)
                    FOut += pad(FParts.Day, c);
                else if (c == 3)
                    FOut += FFs.ShortDayNames[FDayOfWeek];
                else if (c == 4)
                    FOut += FFs.LongDayNames[FDayOfWeek];
                else if (level < 2)
                    Append(c == 5 ? FFs.ShortDateFormat : FFs.LongDateFormat, level + 1);
                break;
            }
            case 'H': {
                const int c = count();
                int h = FParts.Hour;
                // The search starts after the hour letters, so only a marker further on switches
                // to 12 hours. Then 0 becomes 12, 12 stays and 13 becomes 1.
                if (TwelveHourClock(f, i)) {
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                FOut += pad(h, c == 1 ? 1 : 2);
                break;
            }
            case 'N': {
                const int c = count();
                FOut += pad(FParts.Minute, c == 1 ? 1 : 2);
                break;
            }
            case 'S': {
                const int c = count();
                FOut += pad(FParts.Second, c == 1 ? 1 : 2);
                break;
            }
            case 'Z': {
                const int c = count();
                // 7 ms prints as 7 for one letter and as 007 for more.
                FOut += pad(FParts.MilliSecond, c == 1 ? 1 : 3);
                break;
            }
            case 'T': {
                const int c = count();
                if (level < 2)
                    Append(c == 1 ? FFs.ShortTimeFormat : FFs.LongTimeFormat, level + 1);
                break;
            }
            case 'C': {
                count();
                if (level < 2) {
                    Append(FFs.ShortDateFormat, level + 1);
                    // Midnight prints the date alone; milliseconds are not looked at, so half a
                    // second after midnight does too.
                    if (FParts.Hour != 0 || FParts.Minute != 0 || FParts.Second != 0) {
                        FOut += QLatin1Char(' ');
                        Append(FFs.LongTimeFormat, level + 1);
                    }
                }
                break;
            }
            case 'A': {
                // Steps back one place because i already stands behind the A. For the same reason
                // the skips below are one less than the length of the marker.
                const QStringView rest = QStringView(f).mid(i - 1);
                const bool pm = FParts.Hour >= 12;
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
                    // The letters are copied from the pattern and keep its case: "AM/PM" gives PM
                    // and "am/pm" gives pm. The form "ampm" takes the texts of the settings
                    // instead.
                    FOut += rest.mid(pm ? 3 : 0, 2);
                    i += 4;
                } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
                    FOut += rest.mid(pm ? 2 : 0, 1);
                    i += 2;
                } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
                    FOut += pm ? FFs.TimePMString : FFs.TimeAMString;
                    i += 3;
                } else {
                    FOut += starter;
                }
                break;
            }
            case 'G':
            case 'E':
                count(); // no eras in the Gregorian calendar of these settings
                break;
            case '/':
                FOut += FFs.DateSeparator;
                break;
            case ':':
                FOut += FFs.TimeSeparator;
                break;
            case '\'':
            case '"': {
                const int end = f.indexOf(starter, i);
                // A quote that is never closed makes the rest of the pattern literal text.
                if (end < 0) {
                    FOut += f.mid(i);
                    i = n;
                } else {
                    FOut += f.mid(i, end - i);
                    i = end + 1;
                }
                break;
            }
            default:
                FOut += starter;
                break;
            }
        }
    }

    // Whether an am/pm marker follows in the format, which makes hours 1..12.
    static bool TwelveHourClock(const QString& f, int from)
    {
        const int n = f.size();
        for (int i = from; i < n; ++i) {
            const QChar ch = f[i];
            // Quoted text is skipped as a whole, so the letters in "h 'a/p'" do not count as a
            // marker; after an unclosed quote nothing can.
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
                const int end = f.indexOf(ch, i + 1);
                if (end < 0)
                    return false;
                i = end;
                continue;
            }
            if (ch == QLatin1Char('a') || ch == QLatin1Char('A')) {
                const QStringView rest = QStringView(f).mid(i);
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive) || rest.startsWith(u"a/p", Qt::CaseInsensitive) ||
                    rest.startsWith(u"ampm", Qt::CaseInsensitive))
                    return true;
            }
        }
        return false;
    }

    TDateTimeParts FParts;
    const TFormatSettings& FFs;
    int FDayOfWeek = 0;
    QString FOut;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& fs)
{
    return TDateFormatter(value, fs).Run(format);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(QStringLiteral("c"), value, fs);
}

QString DateToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}

QString TimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}

// ---------------------------------------------------------------------------
// Parsing

namespace {

// A cursor over the text; each reading method skips blanks first, so "24. 12. 2024" reads like
// "24.12.2024". A failed method may leave the cursor moved, so another attempt needs a new
// scanner. Text and settings are held by reference and must outlive it.
class TDateScanner
{
public:
    TDateScanner(const QString& s, const TFormatSettings& fs) : S(s), Fs(fs) {}

    bool AtEnd()
    {
        SkipBlanks();
        return Pos >= S.size();
    }

    void SkipBlanks()
    {
        while (Pos < S.size() && S[Pos] == QLatin1Char(' '))
            ++Pos;
    }

    bool Char(QChar c)
    {
        SkipBlanks();
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }

    bool Word(const QString& w)
    {
        SkipBlanks();
        // An empty word must not match, as it would otherwise be found at every position.
        if (!w.isEmpty() && QStringView(S).mid(Pos).startsWith(w, Qt::CaseInsensitive)) {
            Pos += w.size();
            return true;
        }
        return false;
    }

    bool Number(int& value, int& length)
    {
        SkipBlanks();
        const int start = Pos;
        qint64 v = 0;
        while (Pos < S.size() && S[Pos] >= QLatin1Char('0') && S[Pos] <= QLatin1Char('9')) {
            // Nine digits always fit an int; a tenth makes the number unreadable. The length is
            // reported because the date reading needs the digits of the year and the time reading
            // those of the fraction.
            if (Pos - start >= 9)
                return false;
            v = v * 10 + (S[Pos].unicode() - '0');
            ++Pos;
        }
        length = Pos - start;
        value = static_cast<int>(v);
        return length > 0;
    }

    bool Date(TDateTime& result)
    {
        // The first D, M or Y in the short date pattern decides the order of the numbers; day
        // first is assumed when none occurs.
        enum { doDMY, doMDY, doYMD } order = doDMY;
        for (QChar c : Fs.ShortDateFormat) {
            const QChar u = c.toUpper();
            if (u == QLatin1Char('D'))
                break;
            if (u == QLatin1Char('M')) {
                order = doMDY;
                break;
            }
            if (u == QLatin1Char('Y')) {
                order = doYMD;
                break;
            }
        }
        int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
        if (!(Number(n1, l1) && Char(Fs.DateSeparator) && Number(n2, l2)))
            return false;
        int y = 0, m = 0, d = 0;
        if (Char(Fs.DateSeparator) && Number(n3, l3)) {
            int yearLength = l3;
            switch (order) {
            case doDMY: y = n3; m = n2; d = n1; break;
            case doMDY: y = n3; m = n1; d = n2; break;
            case doYMD: y = n1; m = n2; d = n3; yearLength = l1; break;
            }
            if (yearLength <= 2) {
                // Two-digit years lie within fifty years of the current one.
                const int centuryBase = YearOf(Now()) - 50;
                // If the current year is 2024, the base is 1974: 80 becomes 1980, while 30 becomes
                // 1930, lies below the base and moves to 2030.
                y += centuryBase / 100 * 100;
                if (y < centuryBase)
                    y += 100;
            }
        } else {
            // A separator with no year after it is still a day and a month.
            y = YearOf(Now());
            if (order == doMDY) {
                m = n1;
                d = n2;
            } else {
                d = n1;
                m = n2;
            }
        }
        SkipBlanks();
        return TryEncodeDate(y, m, d, result);
    }

    bool Time(TDateTime& result)
    {
        // The marker may stand before or after the time, and -1 means none was found. The fixed AM
        // and PM are accepted beside the texts of the settings. Only the hour is required, so "14"
        // is 14:00.
        int baseHour = -1;
        if (Word(Fs.TimeAMString) || Word(QStringLiteral("AM")))
            baseHour = 0;
        else if (Word(Fs.TimePMString) || Word(QStringLiteral("PM")))
            baseHour = 12;
        int hour = 0, min = 0, sec = 0, msec = 0, len = 0;
        if (!Number(hour, len))
            return false;
        if (Char(Fs.TimeSeparator)) {
            if (!Number(min, len))
                return false;
            if (Char(Fs.TimeSeparator)) {
                if (!Number(sec, len))
                    return false;
                if (Char(Fs.DecimalSeparator)) {
                    // Digits after the separator are a fraction of a second.
                    int frac = 0;
                    if (!Number(frac, len) || len > 3)
                        return false;
                    // Scales by the digits typed: ",5" is 500 ms, ",05" is 50 ms and ",005" is 5
                    // ms where the comma is the decimal separator.
                    msec = frac * (len == 1 ? 100 : len == 2 ? 10 : 1);
                }
            }
        }
        if (baseHour < 0) {
            if (Word(Fs.TimeAMString) || Word(QStringLiteral("AM")))
                baseHour = 0;
            else if (Word(Fs.TimePMString) || Word(QStringLiteral("PM")))
                baseHour = 12;
        }
        if (baseHour >= 0) {
            // With a marker only 1 to 12 are hours. Taking 12 as 0 before adding the base makes 12
            // AM 0:00 and 12 PM 12:00.
            if (hour == 0 || hour > 12)
                return false;
            if (hour == 12)
                hour = 0;
            hour += baseHour;
        }
        SkipBlanks();
        return TryEncodeTime(hour, min, sec, msec, result);
    }

    const QString& S;
    const TFormatSettings& Fs;
    int Pos = 0;
};

} // namespace

bool TryStrToDate(const QString& text, TDateTime& result, const TFormatSettings& fs)
{
    TDateScanner sc(text, fs);
    TDateTime d = 0;
    // Text left over after the date is an error, and the result is written only on success.
    if (!sc.Date(d) || !sc.AtEnd())
        return false;
    result = d;
    return true;
}

bool TryStrToTime(const QString& text, TDateTime& result, const TFormatSettings& fs)
{
    TDateScanner sc(text, fs);
    TDateTime t = 0;
    if (!sc.Time(t) || !sc.AtEnd())
        return false;
    result = t;
    return true;
}

bool TryStrToDateTime(const QString& text, TDateTime& result, const TFormatSettings& fs)
{
    {
        TDateScanner sc(text, fs);
        TDateTime d = 0, t = 0;
        // A date alone keeps t at 0. When this reading fails, the text is tried from its start as
        // a time alone, so "8:30" gives a value on day 0.
        if (sc.Date(d) && (sc.AtEnd() || (sc.Time(t) && sc.AtEnd()))) {
            result = d >= 0 ? d + t : d - t;
            return true;
        }
    }
    return TryStrToTime(text, result, fs);
}

// The three functions from here raise EConvertError with the offending text; the Def variants
// further down return the given default instead.
TDateTime StrToDate(const QString& text, const TFormatSettings& fs)
{
    TDateTime r = 0;
    if (!TryStrToDate(text, r, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return r;
}

TDateTime StrToTime(const QString& text, const TFormatSettings& fs)
{
    TDateTime r = 0;
    if (!TryStrToTime(text, r, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return r;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& fs)
{
    TDateTime r = 0;
    if (!TryStrToDateTime(text, r, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return r;
}

TDateTime StrToDateDef(const QString& text, TDateTime def, const TFormatSettings& fs)
{
    TDateTime r = def;
    return TryStrToDate(text, r, fs) ? r : def;
}

TDateTime StrToTimeDef(const QString& text, TDateTime def, const TFormatSettings& fs)
{
    TDateTime r = def;
    return TryStrToTime(text, r, fs) ? r : def;
}

TDateTime StrToDateTimeDef(const QString& text, TDateTime def, const TFormatSettings& fs)
{
    TDateTime r = def;
    return TryStrToDateTime(text, r, fs) ? r : def;
}

namespace {

std::mutex& pauseLock()
{
    static std::mutex m;
    return m;
}

TPauseProc& pauseProc()
{
    static TPauseProc proc;
    return proc;
}

} // namespace

// The procedure is copied under the lock but called after its release: it may run long or call
// SetPauseProc itself, which would otherwise wait for a lock its own thread holds.
void PauseMs(int Ms)
{
    TPauseProc proc;
    {
        const std::lock_guard<std::mutex> lock(pauseLock());
        proc = pauseProc();
    }
    // A set procedure receives every request, even 0 or a negative one; the real sleep needs a
    // positive number, because a negative one would turn into a huge unsigned wait.
    if (proc)
        proc(Ms);
    else if (Ms > 0)
        QThread::msleep(static_cast<unsigned long>(Ms));
}

// After the swap, Proc holds the former procedure, which the caller can set again later. An empty
// one brings back the real sleep.
TPauseProc SetPauseProc(TPauseProc Proc)
{
    const std::lock_guard<std::mutex> lock(pauseLock());
    std::swap(pauseProc(), Proc);
    return Proc;
}
