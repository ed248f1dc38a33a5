/*
 * Switches child widgets on or off and fits windows to the free area of their screen, counting the
 * frame around them. The routines keep no state of their own.
 */
#include "kernel/controls/Controls.h"

#include <QScreen>
#include <QWidget>

#include <climits>

void EnableChildren(QWidget* Control, bool Enabled, bool Recursive)
{
    if (!Control)
        return;
    const auto children = Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->setEnabled(Enabled);
        if (Recursive)
            EnableChildren(child, Enabled, true);
    }
}

void KeepWindowOnScreen(QWidget& Window)
{
    const QScreen* shownOn = Window.screen();
    if (!shownOn || !Window.isVisible() || Window.isMinimized() || Window.isFullScreen())
        return;
    const QRect avail = shownOn->availableGeometry();
    const QRect frame = Window.frameGeometry();
    if (avail.contains(frame))
        return;
    // What the frame adds: 816 by 639 around 800 by 600 gives 16 by 39. The minimum sizes are
    // applied last below, so they win over the screen's room.
    const QSize margins = frame.size() - Window.size();
    const QSize fit = Window.size()
                          .boundedTo(avail.size() - margins)
                          .expandedTo(Window.minimumSizeHint())
                          .expandedTo(Window.minimumSize());
    if (fit != Window.size())
        Window.resize(fit);
    const QRect now = Window.frameGeometry();
    QPoint at = now.topLeft();
    // For an area from 0 to 1919 and a frame 800 wide, x is at most 1120. The qMax keeps the upper
    // bound from falling below the lower one; a frame too wide starts at the left edge.
    at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() + 1 - now.width())));
    at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() + 1 - now.height())));
    if (at != now.topLeft())
        Window.move(at);
}

int ScreenRoomWidth(const QWidget& Window)
{
    const QScreen* shownOn = Window.screen();
    if (!shownOn)
        return INT_MAX;
    return shownOn->availableGeometry().width() - (Window.frameGeometry().width() - Window.width());
}
