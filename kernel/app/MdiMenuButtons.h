#pragma once
// The buttons of a maximised map window on the main menu bar: while the
// active window of the client area is maximised, the bar shows that window's
// system menu on its left and its minimise, restore and close buttons on its
// right; nothing while no window is maximised. It follows the activation of
// the windows and their changes of state. Main thread only.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QToolButton>

class TMdiMenuButtons : public QObject
{
    Q_OBJECT

public:
    TMdiMenuButtons(QMenuBar* MenuBar, QMdiArea* Area);
    ~TMdiMenuButtons() override;

    // The window whose buttons the bar shows; null when none.
    QMdiSubWindow* Shown() const { return FShown; }
    QToolButton* SystemButton() const { return FSystem; }
    QToolButton* MinimiseButton() const { return FMinimise; }
    QToolButton* RestoreButton() const { return FRestore; }
    QToolButton* CloseButton() const { return FClose; }

    // Shows or removes the buttons for the area's active window now.
    void Follow();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Watch(QMdiSubWindow* Window);
    void Show(QMdiSubWindow* Window);
    void Remove();

    QPointer<QMenuBar> FMenuBar;
    QPointer<QMdiArea> FArea;
    QPointer<QMdiSubWindow> FShown;
    QPointer<QToolButton> FSystem;
    QPointer<QWidget> FRight;
    QPointer<QToolButton> FMinimise;
    QPointer<QToolButton> FRestore;
    QPointer<QToolButton> FClose;
};
