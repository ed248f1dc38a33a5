#pragma once
// Free routines around graphic identifiers: their text, equality and order,
// in the forms that messages, information panels and application data use
// everywhere in the program. Pure functions; any thread.
#include "kernel/base/GrfIdt.h"

#include <QString>

// The identifier's text: "Font 3" for the numbered definition kinds 131, 132,
// 134, 135, 136 and 143; the kind name alone for the single tables 128, 129,
// 130, 133, 137 and 142; otherwise "Linie 12/0/4711" (a kind without a name
// leaves only the blank in front of the numbers).
QString GrfIdtToStr(const TGrfIdt& Idt);
// All four fields equal.
bool SameGrfIdt(const TGrfIdt& A, const TGrfIdt& B);
// -1, 0 or 1 by Kind, then Level, then Specif, then Number: a true
// lexicographic order (TGrfIdt's operator> is not one).
int CompareGrfIdt(const TGrfIdt& A, const TGrfIdt& B);
