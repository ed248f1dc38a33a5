#pragma once
// The screen cursor of the whole application (what the run time calls
// Screen.Cursor) and keeping the user interface alive during long loops.
#include <QCursor>
#include <cstdint>

// Cursor numbers: the standard ones are negative; the program's own cursors
// get positive numbers when they are registered.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

namespace Screen {
// The cursor shown over every window of the application.
TCursor Cursor();
// Shows Cursor over every window (crDefault lets each widget show its own).
void SetCursor(TCursor Cursor);
// The picture of a cursor number; the program's own cursors are registered here.
QCursor CursorImage(TCursor Cursor);
void RegisterCursor(TCursor Cursor, const QCursor& Image);
} // namespace Screen

// Shows Cursor over every window while the object lives and the cursor that
// was there before when it goes, however the scope is left.
class TScreenCursorScope
{
public:
    explicit TScreenCursorScope(TCursor Cursor) : FSaved(Screen::Cursor()) { Screen::SetCursor(Cursor); }
    ~TScreenCursorScope() { Screen::SetCursor(FSaved); }
    TScreenCursorScope(const TScreenCursorScope&) = delete;
    TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;

private:
    TCursor FSaved;
};

// Cursor -1 restores the remembered screen cursor; any other value remembers
// the current screen cursor and shows Cursor (one level only).
void SetScreenCursor(TCursor Cursor);

// Processes the pending events of the application when more than
// Milliseconds have passed since it last did so.
void ProcessMessagesPeriodically(int Milliseconds);
