#pragma once
// The server that runs inside the program, as the client sees it: a library
// with a version, an initialisation, a transport-handler text for each
// connection and a finalisation. The executable (and a test) installs it; the
// kernel never names its implementation. Loaded once per process and counted
// by the clients that connect through it.
#include "kernel/base/Records.h"

#include <QString>
#include <functional>

struct TAscServerLibrary
{
    // The library's version; it must equal the client protocol version.
    TVersion Version;
    // Starts the server; false cancels the connect, with the text of
    // LastError when it gives one, else silently.
    std::function<bool()> Init;
    std::function<QString()> LastError;
    // The host text of one new in-process connection.
    std::function<QString()> GetTransportHandler;
    // Ends the server after its last client has gone.
    std::function<void()> Done;
    // A server over another data folder, for a client that names one (a
    // central server beside this installation's own): the host text of a
    // new connection to it, the server started at its first client; false
    // with Error. Empty: the library serves one folder only.
    std::function<bool(const QString& DataPath, QString& Host, QString& Error)> AcquireAt;
    // A client of the folder's server has gone; the last one ends it.
    std::function<void(const QString& DataPath)> ReleaseAt;
};

// Installs the library (a value without Init removes it). A library in use
// stays loaded until its last client disconnects.
void SetAscServerLibrary(const TAscServerLibrary& Library);
// How many connections use the loaded library (0: not loaded).
int AscServerLibraryUseCount();
