#pragma once
// The services of the map display that the start-up creates by name (the
// paint manager, the identification manager, the process control and the
// view control) and the progress tool window that the login puts into the
// GUI registry, with the tool bars of the main window (the main menu, the
// main tool bar, the find tool bar and the display's own).
void RegisterDisplayStartupPieces();
