/*
 * Converts between shortcut numbers, a virtual-key code in the low byte combined with modifier
 * flags, and Qt key sequences. One table serves both directions; digits and capital letters bypass
 * it because their codes are the same on both sides. Some keys stand in the table twice, once for
 * the keypad and once for the main keyboard, and Qt's keypad modifier tells them apart.
 */
#include "kernel/controls/ShortCuts.h"

#include <array>
#include <utility>

namespace {

// Windows virtual-key codes of the keys that are not letters or digits.
constexpr std::array<std::pair<uint8_t, Qt::Key>, 43> cKeys = {{
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},      {0x0D, Qt::Key_Return},   {0x1B, Qt::Key_Escape},
    {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp},   {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},     {0x26, Qt::Key_Up},       {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert},   {0x2E, Qt::Key_Delete},   {0x6A, Qt::Key_Asterisk},
    {0x6B, Qt::Key_Plus},      {0x6D, Qt::Key_Minus},    {0x6E, Qt::Key_Period},   {0x6F, Qt::Key_Slash},
    {0x70, Qt::Key_F1},        {0x71, Qt::Key_F2},       {0x72, Qt::Key_F3},       {0x73, Qt::Key_F4},
    {0x74, Qt::Key_F5},        {0x75, Qt::Key_F6},       {0x76, Qt::Key_F7},       {0x77, Qt::Key_F8},
    {0x78, Qt::Key_F9},        {0x79, Qt::Key_F10},      {0x7A, Qt::Key_F11},      {0x7B, Qt::Key_F12},
    {0x13, Qt::Key_Pause},     {0x2C, Qt::Key_Print},    {0xBA, Qt::Key_Semicolon}, {0xBB, Qt::Key_Equal},
    {0xBC, Qt::Key_Comma},     {0xBD, Qt::Key_Minus},    {0xBE, Qt::Key_Period},   {0xBF, Qt::Key_Slash},
    {0xC0, Qt::Key_QuoteLeft}, {0xDB, Qt::Key_BracketLeft}, {0xDD, Qt::Key_BracketRight},
}};

Qt::Key KeyOf(uint8_t Vk)
{
    // A code that is neither here nor in the table, 0 included, gives Key_unknown.
    if ((Vk >= '0' && Vk <= '9') || (Vk >= 'A' && Vk <= 'Z'))
        return Qt::Key(Vk);
    for (const auto& [vk, key] : cKeys)
        if (vk == Vk)
            return key;
    return Qt::Key_unknown;
}

uint8_t VkOf(Qt::Key Key)
{
    if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z))
        return uint8_t(Key);
    // The main keyboard's code before the keypad's; a key that only the
    // keypad has (plus, asterisk) keeps the keypad's code.
    uint8_t keypad = 0;
    for (const auto& [vk, key] : cKeys)
        if (key == Key) {
            // Key_Minus meets 0x6D first but goes on to 0xBD; Key_Asterisk has only 0x6A, which is
            // remembered and returned after the loop.
            if (vk < 0x6A || vk > 0x6F)
                return vk;
            if (!keypad)
                keypad = vk;
        }
    return keypad;
}

// The numeric keypad's codes: their keys come with the keypad modifier, as
// the keypad sends them, so that they do not fire on the main keyboard's.
bool IsKeypadVk(uint8_t Vk)
{
    return Vk >= 0x6A && Vk <= 0x6F;
}

uint8_t KeypadVkOf(Qt::Key Key)
{
    for (const auto& [vk, key] : cKeys)
        if (key == Key && IsKeypadVk(vk))
            return vk;
    return 0;
}

} // namespace

QKeySequence ShortCutToKeySequence(TShortCut ShortCut)
{
    const Qt::Key key = KeyOf(uint8_t(ShortCut & 0xFF));
    // The shortcut 0, meaning none, ends here as an empty sequence, and the way back turns that
    // into 0 again.
    if (key == Qt::Key_unknown)
        return QKeySequence();
    Qt::KeyboardModifiers mods;
    // Code 0x6D becomes keypad minus and 0xBD plain minus, so both survive the way there and back.
    if (IsKeypadVk(uint8_t(ShortCut & 0xFF)))
        mods |= Qt::KeypadModifier;
    if (ShortCut & scShift)
        mods |= Qt::ShiftModifier;
    if (ShortCut & scCtrl)
        mods |= Qt::ControlModifier;
    if (ShortCut & scAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, key));
}

TShortCut KeySequenceToShortCut(const QKeySequence& Sequence)
{
    if (Sequence.isEmpty())
        return 0;
    // Only the first combination of a multi-step sequence is converted.
    const QKeyCombination c = Sequence[0];
    const uint8_t keypad = c.keyboardModifiers() & Qt::KeypadModifier ? KeypadVkOf(c.key()) : 0;
    // A keypad modifier on a key without a keypad code falls back to the ordinary one: Left with
    // that modifier gives 0x25.
    const uint8_t vk = keypad ? keypad : VkOf(c.key());
    // A key without a code yields 0 as a whole, never modifier flags on their own.
    if (vk == 0)
        return 0;
    TShortCut result = vk;
    if (c.keyboardModifiers() & Qt::ShiftModifier)
        result |= scShift;
    if (c.keyboardModifiers() & Qt::ControlModifier)
        result |= scCtrl;
    if (c.keyboardModifiers() & Qt::AltModifier)
        result |= scAlt;
    return result;
}
