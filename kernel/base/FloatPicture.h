#pragma once
// Numbers written by a picture, as the run time's FormatFloat writes them,
// in the fixed Czech regional settings of Format.h.
#include "kernel/base/Format.h"

// The run time's FormatFloat for plain number pictures such as "#,##0.###":
// "0" places always show a digit, "#" places only a significant one, a ","
// before the point groups thousands, and the places after "." say how many
// decimals show at least ("0") and at most ("0" and "#"); the last digit is
// rounded half away from zero, and a point without decimals is left out.
// Other picture characters raise EConvertError.
QString FormatFloat(const QString& picture, double value, const TFormatSettings& fs = FormatSettings());
