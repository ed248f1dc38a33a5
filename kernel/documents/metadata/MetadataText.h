#pragma once
// Text helpers that the photo-metadata readers share: XML text and CDATA
// that stay well formed whatever the picture holds, and dates read from
// fixed character positions.
#include "kernel/base/DateTime.h"

#include <QString>

// At most 50 characters, control characters shown as dots.
QString MakePrintable(const QString& Text);
// Markup characters escaped; characters XML does not allow shown as dots.
QString MetadataXmlText(const QString& Text);
// A CDATA section of Text, a "]]>" inside split over two sections.
QString MetadataCData(const QString& Text);
// The date and time of Text whose year, month, day, hour, minute and second
// start at the given positions (4 digits for the year, 2 for the others);
// 0 for anything that is no date.
TDateTime MetadataDigitsToDateTime(const QString& Text, const int (&Starts)[6]);
