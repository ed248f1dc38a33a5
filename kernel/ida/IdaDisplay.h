#pragma once
// The text users see for a field value (the data sources' GetValueAsString).
#include "kernel/ida/IdaTypes.h"

#include <QString>
#include <QVariant>

// Null gives ""; Booleans "ano"/"ne"; numbers with 3 decimals grouped by
// three; dates in the Czech form (the date 0 as ""); byte arrays "<pole>";
// blobs "<data N B>", pictures "<obr N B>"; texts with CR LF shown as "¶".
// A text value of a column of another type (given by a value hook) is shown
// as it is.
QString IdaValueToDisplay(TidaFieldType Type, const QVariant& Value);
