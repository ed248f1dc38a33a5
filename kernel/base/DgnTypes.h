#pragma once
// Names of the element types of DGN drawings, shown with objects and pile
// elements imported from them.
#include <QString>
#include <array>

// The Czech names of the DGN element types 0 to 255 ("Uknown" as the program
// spells it); types without a name have the empty text.
extern const std::array<QString, 256> DgnElementTypeNames;
