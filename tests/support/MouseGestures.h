#pragma once
// Mouse events delivered straight to a widget, in its own coordinates, with
// the held buttons that a drag carries; the offscreen platform has no real
// pointer to move.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace karbo::test {

inline void SendMouse(QWidget* W, QEvent::Type Type, QPoint Local, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                      Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    QMouseEvent e(Type, QPointF(Local), QPointF(W->mapToGlobal(Local)), Button, Buttons, Mods);
    QApplication::sendEvent(W, &e);
}
inline void Press(QWidget* W, QPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    SendMouse(W, QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton, Mods);
}
inline void MoveHeld(QWidget* W, QPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    SendMouse(W, QEvent::MouseMove, P, Qt::NoButton, Qt::LeftButton, Mods);
}
inline void Release(QWidget* W, QPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    SendMouse(W, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton, Mods);
}
// Press, one move and release.
inline void Drag(QWidget* W, QPoint From, QPoint To, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    Press(W, From, Mods);
    MoveHeld(W, To, Mods);
    Release(W, To, Mods);
}

} // namespace karbo::test
