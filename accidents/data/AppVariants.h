#pragma once
// The application variables that switch the accident application's
// variants. The server delivers them with the application record; every test
// asks the client of the calling thread's registry afresh and compares the
// value without regard to case. A variable the client cannot give (no
// registry, no client, not set) matches nothing. Main thread, like the
// registry it reads.
#include <QString>

extern const QString cAppVarRzv;    // "rzv"
extern const QString cAppVarZefu;   // "zefu"
extern const QString cAppVarExport; // "export"

// True when the variable Name holds Value (case ignored); never when
// either text is empty.
bool AppVarIs(const QString& Name, const QString& Value);
// "zefu" = "true": the reduced-network captions and the level set of that variant.
bool AppVariantZefu();
// "rzv" = "true": RZV collision places, sketches and their tool bar.
bool AppVariantRzv();
// "export" = "slope": the slope export of sections.
bool AppVariantSlopeExport();
// The application server runs in this process: the client's address is
// "<dll>" (case ignored).
bool AppServerInProcess();
