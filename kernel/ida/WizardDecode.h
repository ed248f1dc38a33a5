#pragma once
// The display form of a stored value by its browser column: the value hooks
// of table wrappers call DecodeWizardValue for the columns they do not
// answer themselves. The decoding asks services of many subsystems above
// the database layer (code books, companies, users, layers), so it installs
// itself here at start-up; until one is installed values stay as stored.
#include "kernel/base/IdaDefs.h"

#include <QVariant>
#include <functional>

using TWizardDecodeProc = std::function<void(const TWizardField& Field, QVariant& Value)>;

// Replaces Value by its display form for Field (or leaves it).
void DecodeWizardValue(const TWizardField& Field, QVariant& Value);
// Installs the decoding; an empty one leaves values as stored. Returns the
// one it replaces.
TWizardDecodeProc SetWizardDecoder(TWizardDecodeProc Proc);
