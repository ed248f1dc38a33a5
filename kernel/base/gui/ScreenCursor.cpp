/*
 * Keeps one cursor number for the whole application and shows it as a single Qt override cursor,
 * and lets long loops process events at intervals. SetScreenCursor adds one remembered cursor on
 * top of Screen::SetCursor. The state lies in plain globals without a lock, so the calls belong on
 * the GUI thread.
 */
#include "kernel/base/gui/ScreenCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>

namespace {

TCursor gScreenCursor = crDefault;
TCursor gRememberedCursor = crDefault;
bool gOverrideSet = false;
qint64 gLastProcessed = 0;

QHash<TCursor, QCursor>& registeredCursors()
{
    static QHash<TCursor, QCursor> cursors;
    return cursors;
}

Qt::CursorShape standardShape(TCursor c)
{
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// A monotonic millisecond count that starts above zero, so that the first
// call of ProcessMessagesPeriodically after start always finds time passed.
qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1000000;
}

} // namespace

namespace Screen {

TCursor Cursor() { return gScreenCursor; }

void SetCursor(TCursor Cursor)
{
    if (Cursor == gScreenCursor)
        return;
    gScreenCursor = Cursor;
    // Without a GUI application there is nothing to show, but the number is already stored, so
    // Cursor still returns it.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // One override level of our own: ours goes before the next is set.
    if (gOverrideSet)
        QGuiApplication::restoreOverrideCursor();
    gOverrideSet = Cursor != crDefault;
    if (gOverrideSet)
        QGuiApplication::setOverrideCursor(CursorImage(Cursor));
}

// A registered picture wins over the standard shape of the same number, and a number known to
// neither gives the arrow.
QCursor CursorImage(TCursor Cursor)
{
    const auto& cursors = registeredCursors();
    const auto it = cursors.constFind(Cursor);
    if (it != cursors.constEnd())
        return *it;
    return QCursor(standardShape(Cursor));
}

void RegisterCursor(TCursor Cursor, const QCursor& Image) { registeredCursors().insert(Cursor, Image); }

} // namespace Screen

// Since -1 means restore, crNone cannot be shown this way. A second call overwrites the first
// memory: from crDefault, crHourGlass then crCross then -1 ends at crHourGlass.
void SetScreenCursor(TCursor Cursor)
{
    if (Cursor == -1) {
        Screen::SetCursor(gRememberedCursor);
        return;
    }
    gRememberedCursor = Screen::Cursor();
    Screen::SetCursor(Cursor);
}

void ProcessMessagesPeriodically(int Milliseconds)
{
    const qint64 now = monotonicMs();
    if (now - gLastProcessed <= Milliseconds)
        return;
    QCoreApplication::processEvents();
    // This is the time from before the events ran, so the time their handlers took counts towards
    // the next interval.
    gLastProcessed = now;
}
