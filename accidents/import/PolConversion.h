#pragma once
// The rules by which the police import turns the texts of a police row into
// the values of the accident tables: numbers, the decimal number of the
// kilometre, the time and its precision, the two-digit years, the node and
// locality rules of the reduced network and the point of the accident.
// Plain routines without state; today's date comes from the kernel's clock,
// so that a test pins the century of a two-digit year. Any thread.
#include "accidents/data/NehodaPolDefs.h"
#include "kernel/base/MapTypes.h"

#include <QString>
#include <cstdint>
#include <functional>

struct TNehodaPolRec;

// A police item as a whole number: the text read as a decimal integer; a
// text that is no integer of 32 bits, and 2147483647 itself (the police's
// "no value"), give 0.
int32_t ParseInt(const QString& Text);
// ParseInt narrowed to a field of 16 bits: a value the field cannot hold is
// no value either and gives 0, never a number wrapped into another code (the
// check pass refuses such rows: PolFitsInt16).
int16_t ParseInt16(const QString& Text);
// False when Text is a whole number of 64 bits that a 16-bit field cannot
// hold (the police's "no value" and texts that are no number fit: they read
// as 0).
bool PolFitsInt16(const QString& Text);
// A police amount stored in hundredths (the damages): ParseInt times 100, 0
// when the product does not fit 32 bits (the check pass refuses such rows).
int32_t ParseHundredths(const QString& Text);
// A decimal number written with "," or "." as its separator; "NULL" (any
// case) and a text that is no number give 0. Never the process locale.
double ParseFloat(const QString& Text);
// The greatest kilometre its field keeps (the greatest coordinate a point of
// the graphic file keeps is the kernel's MaxStoredMapCoord).
extern const double cPolMaxKilometre;
// Whether a decimal item is a number ParseFloat reads as itself, no larger
// than Limit either way; empty and "NULL" give no value and fit. What does
// not would be stored as 0 (no point at all) or as a value no field holds.
bool PolDecimalFits(const QString& Text, double Limit);
// A two-digit year in the century that does not lie ahead: above the last
// two digits of this year the previous century, else this one (in 2024: 30
// is 1930, 24 is 2024, 0 is 2000).
int TwoDigitYear(int Value);
// The year of birth or of make of a detail item: TwoDigitYear of the
// integer, 0 for a text that is no integer (OrZero) or the year of 0 (not).
uint16_t PolYear(const QString& Text, bool EmptyIsZero);

// The single file's time item "čas" (hhmm, 2560 for unknown) added to the
// day Date: 2560, any hour beyond the day, a negative time and a text that
// is no integer keep midnight; minutes of 60 and more give the hour alone.
double SingleFileTime(double Date, const QString& Text);
// The detail files' time item "p2b" applied to Cas (the day) and Precision:
// cpDen for an unknown time ("NULL", no integer, a zero day, hours above
// 23), cpHodina with the minutes dropped for minutes of 60 and more (the
// police's "only the hour"), cpMinuta otherwise.
void ParseTime(const QString& Text, double& Cas, tCasPresnost& Precision);

// The detail files' node rule: an accident at a node (road kind 4) given
// with the node in Red1 only carries it in Red2.
void ApplyNodeRule(TNehodaPolRec& R);
// The locality of a localised accident: 2 (outside the town) for a node
// number above 6999, 1 otherwise, the node being Red2 unless it is 0. An
// accident on no node keeps P5a when the grid has that column (HasP5a), or
// what it had.
void ApplyLocalityRule(TNehodaPolRec& R, bool HasP5a, int16_t P5a);

// The point of a detail-file accident from its coordinate columns: |f|,|g|;
// where one of them is exactly 0 the columns d,e that exist replace both,
// then likewise a,b. Value gives the text of a column, Has whether the grid
// has it.
TMapCoordF PolDetailPoint(const std::function<QString(const char*)>& Value,
                          const std::function<bool(const char*)>& Has);
// Whether a point counts as having no coordinates: both below 0.0001.
bool PolNoPoint(const TMapCoordF& P);
