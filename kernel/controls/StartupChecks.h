#pragma once
// The two checks the start-up runs before it creates the application resource
// module: that the communication library is the version the program was built
// for, and that the fonts the dialogs are drawn with are there. Main thread.
#include "kernel/base/Records.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The file name the version messages give the communication library.
inline const QString CommLibraryFileName = QStringLiteral("XarnComm3.dll");
// The version of the communication library this program was built for.
TVersion RequiredCommLibraryVersion();

// Compares the library's version (major in the high byte, minor in the low
// byte) with the required one. Another major version: an error message and
// false, the program cannot run with it. Another minor version: a warning and
// true. The message says whether the library is older ("starší") or newer
// ("novější") and gives the library's version first, the program's second.
bool CheckCommLibraryVersion(uint16_t LibVersion);

// Checks that the comma-separated fonts are on the machine. A missing one is
// replaced, for as long as the program runs, by the system's sans font, and
// the replacement is logged in one line; nothing is installed and nothing is
// asked. True when every font is there or replaced; when no replacement font
// exists either, an error message names the missing fonts and the result is
// false.
bool InstallMissingFonts(const QString& FontNames);

// The font families of the machine. Tests replace the reader to pretend a
// machine with other fonts; the previous reader is returned.
using TFontFamiliesReader = std::function<QStringList()>;
TFontFamiliesReader SetFontFamiliesReader(TFontFamiliesReader Reader);
