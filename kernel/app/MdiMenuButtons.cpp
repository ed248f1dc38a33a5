/*
 * Puts two corner widgets on a menu bar for the maximised sub-window of an MDI area and takes them
 * off again. Activation, the filtered window events and the destruction of a watched window lead
 * to Follow, which picks Show or Remove. Show builds the widgets anew when the window changes, and
 * Remove detaches them and clears the pointers. The members are QPointers, so a bar, area or
 * window destroyed first reads as null.
 */
#include "kernel/app/MdiMenuButtons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

namespace {

const char* const cWatched = "MdiMenuButtonsWatched";

QToolButton* NewButton(QWidget* Parent, const QString& Name, QStyle::StandardPixmap Icon, const QString& Hint)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setIcon(b->style()->standardIcon(Icon, nullptr, b));
    b->setToolTip(Hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TMdiMenuButtons::TMdiMenuButtons(QMenuBar* MenuBar, QMdiArea* Area) : QObject(MenuBar), FMenuBar(MenuBar), FArea(Area)
{
    if (!FArea)
        return;
    connect(FArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* Window) {
        Watch(Window);
        Follow();
    });
    for (QMdiSubWindow* w : FArea->subWindowList())
        Watch(w);
    Follow();
}

// The buttons are the bar's children and go with it.
TMdiMenuButtons::~TMdiMenuButtons() = default;

// Runs for the windows present at construction and again at each activation, so the mark on the
// window keeps connections from piling up: without it, five activations would queue five Follow
// calls at the window's end. The queued delivery lets Follow ask the area only after the window's
// destruction has finished.
void TMdiMenuButtons::Watch(QMdiSubWindow* Window)
{
    if (!Window || Window->property(cWatched).toBool())
        return;
    Window->setProperty(cWatched, true);
    Window->installEventFilter(this);
    // A closed window may leave no other to activate.
    connect(Window, &QObject::destroyed, this, [this] { Follow(); }, Qt::QueuedConnection);
}

bool TMdiMenuButtons::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Hide:
    case QEvent::Show:
        if (qobject_cast<QMdiSubWindow*>(Watched))
            Follow();
        break;
    default:
        break;
    }
    // The filter only looks on: the base class answers false, so the window still handles the
    // event itself.
    return QObject::eventFilter(Watched, Event);
}

// May be called repeatedly: Show returns early for an unchanged window, and Remove copes with
// nothing being shown.
void TMdiMenuButtons::Follow()
{
    if (!FMenuBar || !FArea) {
        Remove();
        return;
    }
    // The current window, also while the program is not the active one.
    QMdiSubWindow* w = FArea->currentSubWindow();
    if (w && w->isMaximized() && w->isVisible())
        Show(w);
    else
        Remove();
}

void TMdiMenuButtons::Show(QMdiSubWindow* Window)
{
    if (FShown == Window && FSystem && FRight)
        return;
    Remove();
    FShown = Window;
    FSystem = NewButton(FMenuBar, QStringLiteral("MdiSystemButton"), QStyle::SP_TitleBarMenuButton,
                        Window->windowTitle());
    if (!Window->windowIcon().isNull())
        FSystem->setIcon(Window->windowIcon());
    FSystem->setMenu(Window->systemMenu());
    FSystem->setPopupMode(QToolButton::InstantPopup);
    FMenuBar->setCornerWidget(FSystem, Qt::TopLeftCorner);

    // A menu bar corner holds one widget, so the three buttons share a container.
    FRight = new QWidget(FMenuBar);
    FRight->setObjectName(QStringLiteral("MdiWindowButtons"));
    auto* layout = new QHBoxLayout(FRight);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMinimise = NewButton(FRight, QStringLiteral("MdiMinimiseButton"), QStyle::SP_TitleBarMinButton,
                          QStringLiteral("Minimalizovat"));
    FRestore = NewButton(FRight, QStringLiteral("MdiRestoreButton"), QStyle::SP_TitleBarNormalButton,
                         QStringLiteral("Obnovit"));
    FClose = NewButton(FRight, QStringLiteral("MdiCloseButton"), QStyle::SP_TitleBarCloseButton,
                       QStringLiteral("Zavřít"));
    for (QToolButton* b : {FMinimise.data(), FRestore.data(), FClose.data()})
        layout->addWidget(b);
    // The window may be gone by the time a button is pressed.
    const QPointer<QMdiSubWindow> window = Window;
    connect(FMinimise, &QToolButton::clicked, this, [window] {
        if (window)
            window->showMinimized();
    });
    connect(FRestore, &QToolButton::clicked, this, [window] {
        if (window)
            window->showNormal();
    });
    connect(FClose, &QToolButton::clicked, this, [window] {
        if (window)
            window->close();
    });
    FMenuBar->setCornerWidget(FRight, Qt::TopRightCorner);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    FSystem->show();
    FRight->show();
}

// Can run inside a button's own click: restoring the window changes its state, which comes back
// here through eventFilter and Follow. Hence deleteLater, as a direct delete would free the button
// while it is still emitting its signal.
void TMdiMenuButtons::Remove()
{
    FShown = nullptr;
    if (FMenuBar) {
        // The corner is emptied only while it still holds this object's widget, so one set there
        // by other code stays.
        if (FSystem && FMenuBar->cornerWidget(Qt::TopLeftCorner) == FSystem)
            FMenuBar->setCornerWidget(nullptr, Qt::TopLeftCorner);
        if (FRight && FMenuBar->cornerWidget(Qt::TopRightCorner) == FRight)
            FMenuBar->setCornerWidget(nullptr, Qt::TopRightCorner);
    }
    // The system menu belongs to its window, not to the button.
    if (FSystem) {
        FSystem->setMenu(nullptr);
        FSystem->hide();
        FSystem->deleteLater();
    }
    if (FRight) {
        FRight->hide();
        FRight->deleteLater();
    }
    // The widgets live on until the event loop deletes them, so the QPointers would not be null
    // yet and the accessors would still hand them out.
    FSystem = nullptr;
    FRight = nullptr;
    FMinimise = nullptr;
    FRestore = nullptr;
    FClose = nullptr;
}
