#pragma once
// Keyboard shortcuts in their stored form: a 16-bit number of a Windows
// virtual-key code in the low byte and the modifiers 0x2000 Shift, 0x4000
// Ctrl and 0x8000 Alt. Settings keep this form; actions take a QKeySequence.
// This is the one place where the two meet.
#include <QKeySequence>
#include <cstdint>

using TShortCut = uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The key sequence of a shortcut; empty for 0 and for a key code that names
// no key.
QKeySequence ShortCutToKeySequence(TShortCut ShortCut);
// The shortcut of the first key of a sequence; 0 when it has no key with a
// virtual-key code.
TShortCut KeySequenceToShortCut(const QKeySequence& Sequence);
