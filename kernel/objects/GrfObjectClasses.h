#pragma once
// Registers the graphic object classes of this library in the object
// factory. The program calls it at start-up: a static library drops a
// registration that nothing references.
void RegisterGrfObjectClasses();
