#pragma once
// The embedded engine's name and library version ("SQLite: 3.40.1"), for
// the program's about dialog; the engine's library stays behind the backend.
#include <QString>

QString SqliteBackendVersion();
