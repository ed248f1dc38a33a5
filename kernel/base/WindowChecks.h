#pragma once
// Lists of per-window switches keyed by a number (an object kind, a code):
// the layer configurations keep the draw and identification switches of
// their items in them and store them as one compact text,
//   "0" then per entry "," + the number in six digits + "=" + four
//   characters, "1".."4" for each window 0..3 that is set, "0" where not
// ("0,000042=1030": item 42 drawn in windows 0 and 2).
#include "kernel/base/MapTypes.h"

#include <QList>
#include <QString>
#include <cstdint>

struct TWindowCheckRec
{
    int32_t Id = 0;
    TWindowCheck Check{};
    friend bool operator==(const TWindowCheckRec&, const TWindowCheckRec&) = default;
};
using TWindowCheckArray = QList<TWindowCheckRec>;

// The numbers the six digits of the text can hold.
constexpr int32_t WindowCheckIdMin = 0;
constexpr int32_t WindowCheckIdMax = 999999;

// The text of the list, in list order. An entry whose Id does not fit six
// digits is left out with an ERR line in the log (written as its six lowest
// digits it would read back as another entry and overwrite that one).
QString WindowChecksToStr(const TWindowCheckArray& List);
// Reads the text into List (emptied first; an empty text leaves it empty).
// A text that cannot be read writes "StrToWindowChecks: <error> (<text>)" to
// the log and keeps the entries read so far, the rest zero; it never raises.
// With Sort the list is then ordered by Id ascending.
void StrToWindowChecks(const QString& Text, bool Sort, TWindowCheckArray& List);
// The switches of Id in a list sorted by Id; all four windows Default when
// the list has no such entry.
TWindowCheck FindWindowCheck(const TWindowCheckArray& List, int32_t Id, bool Default);

// The switch of window WinID (0..3, the high bit of a secondary map ignored);
// false for any other number.
inline bool WindowChecked(const TWindowCheck& Check, int WinID)
{
    int i = 0;
    return WinIDIndex(WinID, i) && Check[size_t(i)];
}
// Sets it; false, with Check unchanged, for a number outside the windows.
inline bool SetWindowChecked(TWindowCheck& Check, int WinID, bool Value)
{
    int i = 0;
    if (!WinIDIndex(WinID, i))
        return false;
    Check[size_t(i)] = Value;
    return true;
}
