/*
 * Fills the lookup table of DGN element type names while the program starts, so code that runs in
 * another source file's static initialisation may find it not yet built.
 */
#include "kernel/base/DgnTypes.h"

#include <utility>

const std::array<QString, 256> DgnElementTypeNames = [] {
    std::array<QString, 256> names;
    const std::pair<int, const char*> named[] = {
        {0, "Uknown"},         {1, "LibCellHead"},   {2, "Skupina"},       {3, "Čára"},
        {4, "Linie"},          {5, "Paleta"},        {6, "Plocha"},        {7, "Text vrcholu"},
        {8, "TableSetData"},   {9, "GraphSettings"}, {10, "GraphElm"},     {11, "Křivka"},
        {12, "Složená linie"}, {14, "Složená plocha"}, {15, "Elipsa"},     {16, "Oblouk"},
        {17, "Text"},          {21, "B-spline"},     {22, "Bodová linie"}, {34, "DefineCell"},
        {35, "Sdílená buňka"}, {36, "Multilinie"},   {37, "Data štítku"},  {66, "FileHeader / Popis vrstev"},
    };
    // Numbers missing from the list, such as 13, keep the default empty QString, so the table can
    // be indexed with any byte value.
    for (const auto& [type, name] : named)
        names[size_t(type)] = QString::fromUtf8(name);
    return names;
}();
