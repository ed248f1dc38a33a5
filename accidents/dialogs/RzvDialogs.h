#pragma once
// Registers the dialogs of the collision places from police protocols: the
// collision-place record dialog (level 11), the accident descriptions and
// the connection dialogs of the outside databases.
void RegisterRzvDialogs();
