#pragma once
// Choosing cadastral areas from the cadastre's KATUZE in the table browsers:
// one area, or any number of them marked in the multi-selection browser.
// Both forms keep their state under the parcel layer's browser names.
//
// Main thread only.
#include "kernel/layers/parcels/IsknTables.h"

inline const QString KatuzeBrowserCaption = QStringLiteral("Seznam katastrů ( ISKN )");

// The browser names: the parcel layer's sign and "_KATUZE" or
// "_KATUZE_MULTI".
QString KatuzeBrowserName();
QString KatuzeMultiBrowserName();

// True with the area the user picked; false when KATUZE cannot be opened or
// the user cancelled.
bool SelectKatuze(tKatuze& Katuze);
// True with the areas the user marked (in the order of their codes) when
// the user confirmed and every mark was read; Katuzes is emptied first.
bool SelectKatuzes(tKatuzeRecs& Katuzes);
