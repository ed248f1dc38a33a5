#pragma once
// Small routines over widget trees.
class QWidget;

// Sets Enabled on every child widget of Control in order; with Recursive also
// on the children of those children, all the way down.
void EnableChildren(QWidget* Control, bool Enabled, bool Recursive);

// Brings a shown top-level window within the available area of its screen:
// narrowed and lowered as far as its smallest size allows, then moved in.
// Nothing for a hidden, minimised or full-screen window.
void KeepWindowOnScreen(QWidget& Window);
// The widest a window of this frame may be on its screen (no limit, INT_MAX,
// without a screen).
int ScreenRoomWidth(const QWidget& Window);
