#pragma once
// The users list behind the system administration's choice of a user, the
// user-information list and the name dialog behind their seams. Installed
// once at start-up on the main thread.
void InstallUsersBrowser();
