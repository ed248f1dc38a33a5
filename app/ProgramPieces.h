#pragma once
// The whole program composed: every library registers with the start-up the
// pieces it gives (servers, layers, modes, dialogs, browsers, the accident
// application). The executable and the user journeys run the entry after it.

// Registers every piece once per process, before the program's entry runs.
void RegisterProgramPieces();
