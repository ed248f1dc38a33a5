#pragma once
// The services that the kernel's own libraries below the start-up provide,
// registered with the start-up's creators under their class names: the
// database manager, the application-server client made with that manager,
// the system administration over both, the cache of the graphic files'
// definitions, the configuration manager and the database tools.
void RegisterKernelStartupPieces();
