#pragma once
// How a record browser lays out its columns when nothing is stored: which
// fields show, in what order, how wide and aligned. The browser control and
// the HTML report of a browser's records use the same rules.
#include "kernel/base/IdaDefs.h"

#include <QList>

// The alignment a column gets: the wizard's own, or by the field's type when
// the wizard leaves it to default (texts, dates and blobs left, numbers
// right). Never waDefault.
TWizardAlignment IdaColumnAlignment(const TidaField& Field, const TWizardField* Wizard);

// The width in pixels: the wizard's own when set; else short strings 10
// pixels per character, longer ones 200, every other type 60.
int IdaColumnWidth(const TidaField& Field, const TWizardField* Wizard);

// The field numbers 0 .. FieldCount-1 in display order: natural order, then
// each column with a wizard position (1-based) moved there, lowest position
// first; of two columns with the same position the later one wins it.
QList<int> IdaColumnOrder(int FieldCount, const TWizardFields& Wizards);
