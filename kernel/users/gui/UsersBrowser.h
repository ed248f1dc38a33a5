#pragma once
// The browser form behind the single choice of a user: the system
// administration asks through UsersBrowserSelect, which this installs.
// Installed once at start-up on the main thread.
void InstallUsersBrowser();
